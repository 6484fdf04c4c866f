#pragma once

#include "payroll/paydata/tooajaarvutus.h"

#include <QDateTime>
#include <QSet>
#include <QVector>

// The arithmetic of a person's working-time totals that needs no database:
// the norm a person's descriptions give a window of days, a shift split at
// its pauses, and worked time sorted into holiday, rest-day, night, evening
// and day time. Durations are whole seconds, so that sums over a month of
// shifts do not drift; the callers turn them into hours.

// A person's assignment of a description, as the norm reads it.
struct TgMaaramine {
    TgKirjeldus kirjeldus;
    QDate alates; // KEHTIV_ALATES, also day 1 of the cycle
    QDate kuni; // invalid: open
};

// The norm, in seconds, that the assignments (ordered by their start) give
// the days from windowStart to windowEnd: each assignment from its start
// (the first from the window's start, its cycle counted back from its
// anchor) to its end, and after the latest end the last description runs
// on to the window's end. Each day of the window counts once: a night shift
// that reached the window from a covered day is not taken again by the
// description that runs on, and nothing outside the window counts.
qint64 NormKirjeldustest(const QVector<TgMaaramine> &maaramised, const QDate &aknaAlgus,
    const QDate &aknaLopp, const PyhaOtsija &pyhad);

// Seconds of the shifts less their pauses within [algus, lopp).
qint64 VahetusteSekundid(
    const QVector<GraafikuVahetus> &vahetused, const QDateTime &algus, const QDateTime &lopp);

// A shift cut at its pauses, in the pauses' order: each pause that starts
// after the point reached ends a piece there and moves the point to its end;
// a pause at or before the point is passed over.
struct TooajaTykk {
    QDateTime algus;
    QDateTime lopp;
};
QVector<TooajaTykk> TykeldaPausidega(
    const QDateTime &algus, const QDateTime &lopp, QVector<GraafikuPaus> pausid);

// Worked time sorted by the day it falls on: a public holiday takes all of
// it, a schedule day splits it at the day, evening and night starts (night
// also before the day starts), any other day is rest-day time.
struct TooajaJaotus {
    qint64 pyhad = 0;
    qint64 puhkep = 0;
    qint64 oo = 0;
    qint64 ohtu = 0;
    qint64 paev = 0;
};
void JaotaTooaeg(const QDateTime &algus, const QDateTime &lopp, const PyhaOtsija &pyhad,
    const QSet<QDate> &graafikuPaevad, const QTime &paevaAlgus, const QTime &ohtuAlgus, const QTime &ooAlgus,
    TooajaJaotus &jaotus);
