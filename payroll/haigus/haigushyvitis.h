#pragma once

#include <QString>
#include <QVector>

// The arithmetic of the employer's sick benefit, apart from the database:
// which days of an illness each range of a benefit scheme pays and what
// the pay rows of a certificate come to.

// A day range of a benefit scheme: days alates..kuni of one illness, paid
// at koef of the average calendar-day pay.
struct THyvitiseVahemik {
    int alates = 0;
    int kuni = 0;
    double koef = 0;
};

// What one range pays of a certificate: its first paid day (moved past the
// days of the preceding certificates), the range's own last day and the
// number of days paid.
struct THyvitisePaevad {
    int esimene = 0;
    int viimane = 0;
    int paevi = 0;
    double koef = 0;
};

// The ranges that pay days of a certificate of paevi days after eelnevad
// days of directly preceding certificates, in the order of the ranges.
// A range wholly within the preceding days is passed over; the walk ends
// at the first range that starts after the illness's last day.
QVector<THyvitisePaevad> HyvitisePaevad(int paevi, int eelnevad, QVector<THyvitiseVahemik> vahemikud);

// What a range's days come to at the day pay, rounded to the cent: the
// amount the summary shows.
double HyvitiseSumma(const THyvitisePaevad &paevad, double paevatasu);

// A base pay kind of the average pay and the pay kind its benefit is paid
// in.
struct THyvitiseAlus {
    QString tasuliik;
    QString hyvitiseTasuliik;
    double kSumma = 0;
};

struct THyvitiseRida {
    QString tasuliik;
    QString alusTasuliik;
    THyvitisePaevad paevad;
    double summa = 0;
};

// One row per range and base pay kind: the kind's share of the average
// base over keskmPaevi days, for the range's days at its coefficient. Each
// range's rows are rounded one by one and then made to add up to the
// range's amount at the day pay (what the summary shows), the remainder on
// the largest row, so the card shows the same total to the cent. No
// average days: every amount is 0.
QVector<THyvitiseRida> HyvitiseRead(const QVector<THyvitisePaevad> &paevad,
    const QVector<THyvitiseAlus> &alused, double paevatasu, int keskmPaevi);
