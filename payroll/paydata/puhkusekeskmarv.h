#pragma once

#include <QDate>
#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <optional>

// The arithmetic of a person's vacation balance and average day pays,
// without the database: what the payroll module reads is handed in as
// plain rows, and the public holidays as a counter and a test. Dates are
// whole days; an invalid end date is an open end.

// Public holidays from the first date to the second, both included; 0 when
// the second is before the first.
using TPyhadeArv = std::function<int(const QDate &, const QDate &)>;
// Whether the day is a public holiday.
using TOnPyha = std::function<bool(const QDate &)>;

// A contract suspension with the flags of its kind.
struct TPuhkPeatumine {
    QDate algus;
    QDate lopp; // invalid: still open
    int tegelikPuhkusId = 0; // the vacation that made it, 0 for none
    bool peatabPuhkuse = false; // interrupts a vacation it overlaps
    bool kogubPuhkust = true; // its days earn vacation
    bool lahebPuhkusearvestusse = true; // its days stay in the vacation-pay base
    bool lahebKeskmiseArvestusse = true; // its days stay in the average-pay base
};

struct TTegelikPuhkus {
    int id = 0;
    QDate algus;
    QDate lopp; // invalid: not ended
    bool korraline = false;
    bool tasustatud = false;
};

struct TPlaneeritudPuhkus {
    QDate algus;
    QDate lopp;
    bool korraline = false;
};

// One row of the person's yearly base vacation, valid from its date.
struct TPohipuhkuseRida {
    QDate alates;
    int paevi = 0;
};

// Days taken up to the calculation end: all kinds, annual, paid, both.
struct TVoetudPaevad {
    int ttp = 0;
    int ttkp = 0;
    int kmp = 0;
    int kmkp = 0;
};

// Vacation days taken from the count start to the calculation end, less
// public holidays and the days another interrupting suspension covers.
TVoetudPaevad ArvutaVoetudPaevad(const QVector<TTegelikPuhkus> &puhkused,
    const QVector<TPuhkPeatumine> &peatumised, const QDate &loenduseAlgus, const QDate &arvutuseLopp,
    const TPyhadeArv &pyhad);

struct TPohipuhkuseLoik {
    QDate algus;
    QDate lopp;
    int paevi = 0;
};

// Vacation earned over the count window by the base vacation rows.
struct TValjateenitud {
    bool pohipuhkusOlemas = false; // some row is valid by the calculation end
    bool loikudeKaupa = false; // the rows' lengths differ
    int pohipuhkus = 0; // the one length, when they do not differ
    QVector<TPohipuhkuseLoik> loigud; // the validity segments, when they do
    double paevadeKaupa = 0; // earned to the day
    int aluskuud = 0; // whole months of the window
    double kuudeKaupa = 0; // earned by whole months
};

// rows: the person's rows in date order, later ones included (they end the
// earlier ones). Only the suspensions that earn no vacation count.
TValjateenitud ArvutaValjateenitud(const QVector<TPohipuhkuseRida> &read,
    const QVector<TPuhkPeatumine> &peatumised, const QDate &loenduseAlgus, const QDate &arvutuseLopp);

// The whole months of a window: the part months counted as fractions, and
// their remainder as one more month when it reaches, on average, fifteen
// days of the part months.
int ArvutaAluskuud(const QVector<TPuhkPeatumine> &peatumised, const QDate &algus, const QDate &lopp);

// Planned days after the calculation end: all kinds and annual ones.
struct TPlaneeritudPaevad {
    int ppp = 0;
    int ppk = 0;
};
TPlaneeritudPaevad ArvutaPlaneeritud(
    const QVector<TPlaneeritudPuhkus> &plaanid, const QDate &arvutuseLopp, const TPyhadeArv &pyhad);

// --- the base of average pay

struct TAlusPeriood {
    QDate algus;
    QDate lopp; // before algus when the window holds no day of a pay card
    int algsaldoKuud = 0; // months of the opening balance inside the base, 0 to 6
};

// The six calendar months before the month of the calculation end (the
// month of the end included when kaasaKuu is set), cut at the count start.
TAlusPeriood ArvutaAlusPeriood(const QDate &arvutuseLopp, bool kaasaKuu, const QDate &loenduseAlgus);

// Day counts of one month row of the base.
struct TKuuPaevad {
    int kalp = 0; // calendar days
    int rp = 0; // public holidays
    int kaltp = 0; // working days
    int tp = 0; // working days in the vacation-pay base
    int tlptp = 0; // working days a suspension keeps out of it
    int tlpkal = 0; // calendar days a suspension keeps out of the average base
    int j = 0; // days of the vacation-pay base
    int k = 0; // days of the average-pay base
};

// Day counts of the base period.
struct TAlusPaevad {
    int j = 0; // days of the vacation-pay base
    int k = 0; // days of the average-pay base
    int l = 0; // working days of the vacation-pay base
    int pyhad = 0;
    int tlpPuhkPaevad = 0; // days kept out of the vacation-pay base
    int tlpTooPaevad = 0; // of them working days
    int tlpKeskmPaevad = 0; // days kept out of the average base
};

// kuuLopud: the last days of the month rows in their order; each row gets
// the days since the row before it (a month without a row counts into the
// next one). Rows ending on the same day after the first get nothing.
TAlusPaevad ArvutaAlusPaevad(const QDate &algus, const QDate &lopp, const QVector<TPuhkPeatumine> &peatumised,
    const TOnPyha &onPyha, const QVector<QDate> &kuuLopud = {}, QVector<TKuuPaevad> *kuud = nullptr);

// An average day pay: the sum over the days, to the cent; 0 without days.
double KeskminePaevatasu(double summa, int paevi);

// One month of the opening balance, in the base currency. Its average-base
// figures are optional: left empty they are the vacation-base figures.
struct TAlgsaldoKuu {
    double tasu = 0;
    int paevi = 0;
    double keskmTasu = 0;
    int keskmPaevi = 0;
    QString tasuliik;
};
// The stored month, its amounts times the rate of its currency to the
// base currency.
TAlgsaldoKuu AlgsaldoKuuBaasis(double tasu, int paevi, std::optional<double> keskmTasu,
    std::optional<int> keskmPaevi, double kurss, const QString &tasuliik = QString());

// The opening balance's months 1..kuid (month 1 the latest) added onto
// the sums given, month by month, so that the cards' sums with them come
// out as they always did to the last bit.
struct TAlgsaldoSumma {
    double tasu = 0;
    int paevi = 0;
    double keskmTasu = 0;
    int keskmPaevi = 0;
};
TAlgsaldoSumma LiidaAlgsaldo(const std::array<TAlgsaldoKuu, 6> &kuud, int kuid, TAlgsaldoSumma summa = {});
