#pragma once

#include "common/dbcore/maindata.h"
#include "tests/support/installation/installation.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

namespace ratestest
{

// One installation for the whole program, made on first use:
//
// common database
//   VALUUTAD  EUR, EEK, USD, GBP, SEK (0.05), JPY (step 1, no rates)
//   VAL_KURSS USD 2010-06-01 12.0, 2010-12-31 11.8 (kroons),
//             USD 2011-01-10 0.75, GBP 2011-01-10 1.2, SEK 2011-01-03 10.5 per 100 (euros)
//   FIR_VAL_KURSS RAT: USD 2011-01-11 0.80
//   PYHAD     EE: 2023-03-18 (eve -3 h), 2023-03-22 (eve -3 h); FI: 2023-03-08
//   RIIGID    EE, GR, US
//   KPLAAN_TYYP EST with PROBLEEMI_KONTOD and KONTO_KORR rows
//   MAKSU_KONSTANDID MIN_PALK (EUR, from 2023-01-01 and 2023-07-01),
//             SM_MAAR (no currency), EEK_PIIR (EEK)
//   PV_ARVELE_ALAMPIIR RAT: 10000 EEK from 2010-01-01, 2000 EUR from 2012-01-01
// companies
//   RAT  rat.fdb, chart EST; VALUUTAD EUR ("  euro  "), USD; DOK_TYYP ARVE 2
//   FIN  fin.fdb, regulation country FI; DOK_TYYP ARVE 5
companytest::Installation &Site();

// Signed in as ADMIN; the company opened when a code is given.
std::unique_ptr<TdmTolvarMainData> SignIn(const QString &companyCode = QString());

inline QDate D(int y, int m, int d)
{
    return QDate(y, m, d);
}

} // namespace ratestest
