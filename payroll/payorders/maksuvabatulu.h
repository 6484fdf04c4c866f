#pragma once

#include "payroll/paydata/maksuvabakuu.h"

#include <QDate>
#include <QList>
#include <QString>

// The arithmetic of a pay order's tax-free income and of its tax
// roundings, apart from the database so that the pay order and the tests
// share one reading of the rules.

// One TSD code of the person's month: its gross and tax-free-minimum base
// in the month's orders, what those orders hold of the tax-free income
// now, and (out) what the code gets of the month's new total.
struct TKuuMvtRida {
    QString TsdKood;
    double Bruto = 0;
    double TmvAlus = 0;
    double Vana = 0;
    double Uus = 0;
};

// Shares the month's tax-free income e among the codes by their bases
// (total t), each share rounded to cents; the cents the rounding leaves
// over go to the largest share, so that the month's orders together hold
// exactly e.
void JaotaKuuMaksuvabaTulu(double e, double t, QList<TKuuMvtRida> &rows);

// The annual mode: the months with an application times the monthly
// minimum, less what earlier orders used net of the opening balance;
// never below 0, rounded to cents.
double AastaMaksuvabaTulu(int months, double monthlyMinimum, double usedNet);

// The rounding kind of a tax kind's total on an order: YMARDA (empty
// counts as 0) as the day and the currency allow. From 2011 the kroon is
// no longer paid: orders in another currency round to cents, and whole
// units of the base currency no longer apply to any order.
int MaksuYmardamiseLiik(int ymarda, const QDate &documentDate, const QString &currency);
// The total x rounded by kind: 0 to cents, 1 to whole units (halves away
// from zero), 2 to whole units of the base currency at rate f (cents when
// f is not above 0); any other kind leaves x as it is.
double YmardaMaks(double x, int kind, double f);

// The TSD tax rows are rounded to cents for orders paid from 2015 on.
bool TsdMaksudYmardatakse(const QDate &paymentDate);
