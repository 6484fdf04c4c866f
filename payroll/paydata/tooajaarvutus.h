#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVector>
#include <functional>
#include <optional>

// Working-time arithmetic that needs no database: the shifts a schedule
// description gives a person, the split of worked time into day, evening
// and night hours, and the date counts and pay spreading of vacation and
// average pay. Date-times here are wall-clock times (kept as Qt::UTC), so that a
// night shift over a clock change is as long as the clock says.

// --- schedule descriptions

enum TgKirjelduseLiik {
    TgNadalapaevad = 1, // day numbers are weekdays of the cycle's weeks
    TgPerioodiline = 2, // day numbers count the days of the cycle
};

struct TgKirjelduseRidaPaus {
    QTime algus;
    QTime lopp;
};

struct TgKirjelduseRida {
    int id = 0;
    QString paevad; // day numbers separated by ";"
    QTime algus; // invalid on a free-day row
    QTime lopp;
    QVector<TgKirjelduseRidaPaus> pausid;
};

struct TgKirjeldus {
    int liik = TgNadalapaevad;
    bool riigipyhadVabad = true;
    QVector<TgKirjelduseRida> read;
};

struct GraafikuPaus {
    QDateTime algus;
    QDateTime lopp;
};

struct GraafikuVahetus {
    QDateTime algus;
    QDateTime lopp;
    int readId = 0;
    QVector<GraafikuPaus> pausid;
};

// Whether a date is a public holiday, and then how many hours shorter the
// working day before it is.
using PyhaOtsija = std::function<std::optional<double>(const QDate &)>;

// The day numbers a row lists, each once; an item that is not a whole
// number above 0 gives nothing.
QVector<int> TgReaPaevad(const QString &paevad);
// Kind 1 cycles are whole weeks.
int TgTsykliPikkus(int liik, int suurimPaev);

// The shifts of a description from the date of start to the date of end,
// the cycle counted from the anchor. When counting (not writing) hours a
// shift that starts the evening before start is included, since its
// morning lies in the interval; a cycle anchored after start then runs
// backwards so that the days before the anchor are counted too.
QVector<GraafikuVahetus> LooGraafikKirjeldusest(const TgKirjeldus &kirjeldus, const QDate &algus,
    const QDate &lopp, const QDate &ankur, bool arvutus, const PyhaOtsija &pyhad);

// Seconds two intervals share; touching intervals share none.
qint64 VahemikeKattuvus(const QDateTime &a1, const QDateTime &l1, const QDateTime &a2, const QDateTime &l2);
// Hours of the shifts less their pauses within the window.
double VahetusteTunnid(
    const QVector<GraafikuVahetus> &vahetused, const QDateTime &akenAlgus, const QDateTime &akenLopp);

// A typed time of day: "8", "830", "08:30", "8.30" or with seconds;
// "24:00" is midnight. Nothing when the text is no time.
std::optional<QTime> TgKellaaeg(const QString &text);

// --- day, evening and night hours

struct PaevaTunnid {
    QDate paev;
    double paevane = 0; // day hours
    double ohtu = 0; // evening hours
    double oo = 0; // night hours
};

// Splits worked time at each midnight and at the day, evening and night
// starts of the regulation country (night runs from its start until the
// day starts next morning). One entry per calendar day touched.
QVector<PaevaTunnid> JaotaOhtuOoPaev(const QDateTime &algus, const QDateTime &lopp, const QTime &paevaAlgus,
    const QTime &ohtuAlgus, const QTime &ooAlgus);

// --- dates and spreading

// Whole months from b to a: the calendar months between them, one more
// when a's day of month is more than half a month later than b's, one
// fewer when it is more than half a month earlier.
int KuudeVahe(const QDate &a, const QDate &b);
// Days from start to end, both included; 0 when the end is before the start.
int PaevadeArv(const QDate &lopp, const QDate &algus);
// 29 February days from start to end, both included.
int CountLiigaaastaPaevad(const QDate &algus, const QDate &lopp);

// The amounts of one month of an interval spread over its months.
struct PerTasu {
    int isik = 0;
    QDate perAlgus;
    QDate perLopp;
    QString valuuta;
    double pSumma = 0;
    double kSumma = 0;
    double kokku = 0;
};

// Spreads three amounts of an interval over its calendar months by days,
// adding to the person's existing row of the same dates (whatever its
// currency) or appending one. Each month's share is rounded to the cent and
// the month with the most days takes the rest, so that the months add up to
// the amounts. An interval without days (reversed) spreads nothing.
void JaotaKuudeKaupa(QVector<PerTasu> &tasud, int isik, const QString &valuuta, const QDate &algus,
    const QDate &lopp, double kokku, double pSumma, double kSumma);
