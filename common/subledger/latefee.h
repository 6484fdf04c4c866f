#pragma once

// Late interest of one open debt: how many days of it are charged and what
// they come to. The subledger data module (subledgerdata.h) reads the rule
// from the company parameters, the debt from its rows and the stored
// progress from VIIVIS_ARVUTATUD, and books the result (latefee.cpp).

#include <QDate>

namespace subledger
{

struct TViivisReegel {
    double Maar = 0; // per day, as a fraction of the balance
    int AlatesYletPaevi = 0; // charged only from this many days overdue on
    int ArmuaegPaevi = 0; // the first days after the due date are never charged
};

// The interest, unrounded, of an open balance due on tahtaeg, computed up
// to kuni (inclusive) when interest was last computed up to the day before
// alates. Days are set whenever the debt is overdue enough to be charged
// at all; a balance that is not above 0 and a debt without a due date give
// nothing.
double ViiviseSumma(double saldo, const QDate &tahtaeg, const QDate &kuni, const QDate &alates,
    const TViivisReegel &reegel, int &paevi);

// The day before any stored progress: what alates is when none is stored.
QDate ViivisAlgusPaev();

} // namespace subledger
