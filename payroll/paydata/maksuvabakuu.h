#pragma once

#include <QDate>

// The monthly tax-free income as one function, so that a pay order and the
// net-to-gross calculator give the same cent for the same gross.

// The monthly bounds of the tax-free income in the monthly mode, each a
// twelfth of its yearly tax constant, and what the person may use at most
// this month (the application's limit, at most the minimum).
struct TKuuMvtPiirid {
    double Miinimum = 0; // AASTA_TMV_MIN / 12
    double Alampiir = 0; // AASTA_TMV_VAH / 12
    double Ylempiir = 0; // AASTA_TMV_NULL / 12
    double Saadaval = 0;
};

// A twelfth in extended precision, as the yearly constants are divided.
double KuuOsa(double yearly);

// The person's tax-free income of the month for the month's gross s and
// tax-free-minimum base t: the minimum up to the lower bound, falling to
// nothing at the upper one, never above what the person may use nor above
// the base, with the sign of the gross, rounded once to the cent. Bounds
// without a width cannot shape anything: they raise EPalgaKonstViga naming
// both constants, the person and the day.
double KuuMaksuvabaTulu(const TKuuMvtPiirid &piirid, double s, double t, int personId, const QDate &date);
