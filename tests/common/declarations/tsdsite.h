#pragma once

// One company (code ABC) whose March 2017 journal holds what the income and
// social tax return's cells pick from, and a return form in the common
// database (TSD_ARU_TYYP 1, class 1) whose cells read it. The suites of the
// return derive from TsdSite and share the installation.
//
// Journal (one head per row, amounts in euros unless said):
//   5000  costs: 100 D (head without origin), 1000 D origin 6, 2000 D
//         origin 7, 4000 D on a corrected row (STATE 1), 30 K origin 2;
//         outside March 8000 D (April) and 16000 D (February); 5 D in 2014
//   5100  10 D equity code A1, 20 D equity code B2
//   5900  three rows of 1.00 D: in dollars at 3 euros a dollar (the rate
//         of 31 March; 0.8 on 1 March) each is 0.333.., together 1.00
//   2530  person sub-accounts: 21 (card 1, tax-free income application
//         from 15 March) 200 K on 10 March and 300 K on 20 March; 22 (card
//         2, application ended in February) 400 K; no sub-account 50 K
//   2540  partner sub-accounts: 31 Alfa OÜ (EE, 25.5 % holding) 500 K and
//         100 K on 5 March, 50 K on 25 March; 32 Beta Oy (FI) 70 K on 10
//         March; 33 belongs to no partner, 999 K
//
// Cells of form 1: R4000 '5000'; R4010 '5000' credit; R4020 empty filter;
// R4030 with two detail rows (the cell's filter / '5100' debit, income kind
// O'1, equity A1); R4060 '5000' (never queried); R5000 '5100'; R5020
// '5000' (never queried); R6010 '5000'; R6011 '5000' (never queried); R6030
// '5000'; R7010 '5000'; R7020 '5000'; R7100 '5000' (never queried); R7250
// and R7270 '2540'; R13060 '2540' credit; R13070 with a detail row of
// income kind X1 on '2540' credit; R2530 '2530'.

#include "tests/support/installation/companysuite.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace tsdtest
{

struct JournalRow {
    int id;
    const char *date;
    const char *account;
    int subAccount; // 0: none
    double debit, credit;
    int origin; // -1: none
    int state;
    const char *equity; // "" none
};

inline const JournalRow kJournal[] = {
    { 1, "2017-03-05", "5000", 0, 100, 0, -1, 0, "" },
    { 2, "2017-03-06", "5000", 0, 1000, 0, 6, 0, "" },
    { 3, "2017-03-07", "5000", 0, 2000, 0, 7, 0, "" },
    { 4, "2017-03-08", "5000", 0, 4000, 0, 1, 1, "" },
    { 5, "2017-03-09", "5000", 0, 0, 30, 2, 0, "" },
    { 6, "2017-04-01", "5000", 0, 8000, 0, -1, 0, "" },
    { 7, "2017-02-28", "5000", 0, 16000, 0, -1, 0, "" },
    { 8, "2017-03-10", "5100", 0, 10, 0, -1, 0, "A1" },
    { 9, "2017-03-11", "5100", 0, 20, 0, -1, 0, "B2" },
    { 10, "2017-03-12", "5900", 0, 1, 0, -1, 0, "" },
    { 11, "2017-03-13", "5900", 0, 1, 0, -1, 0, "" },
    { 12, "2017-03-14", "5900", 0, 1, 0, -1, 0, "" },
    { 13, "2017-03-10", "2530", 21, 0, 200, -1, 0, "" },
    { 14, "2017-03-20", "2530", 21, 0, 300, -1, 0, "" },
    { 15, "2017-03-20", "2530", 22, 0, 400, -1, 0, "" },
    { 16, "2017-03-20", "2530", 0, 0, 50, -1, 0, "" },
    { 17, "2017-03-05", "2540", 31, 0, 500, -1, 0, "" },
    { 18, "2017-03-05", "2540", 31, 0, 100, -1, 0, "" },
    { 19, "2017-03-25", "2540", 31, 0, 50, -1, 0, "" },
    { 20, "2017-03-10", "2540", 32, 0, 70, -1, 0, "" },
    { 21, "2017-03-10", "2540", 33, 0, 999, -1, 0, "" },
    { 22, "2014-06-30", "5000", 0, 5, 0, -1, 0, "" },
};

inline QStringList companySeed()
{
    QStringList out = {
        QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'Euro')"),
        QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('USD', 'Dollar')"),
        QStringLiteral(
            "INSERT INTO VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K) VALUES ('USD', '2017-03-01', 0.8)"),
        QStringLiteral("INSERT INTO VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K) VALUES ('USD', '2017-03-31', 3)"),
        QStringLiteral("INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP, REGNR, RIIGI_KOOD, AADR) "
                       "VALUES (1, 'Alfa OÜ', 1, 0, '10000001', 'EE', 'Tartu mnt 1')"),
        QStringLiteral("INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP, REGNR, RIIGI_KOOD, AADR) "
                       "VALUES (2, 'Beta Oy', 1, 0, 'FI123', 'FI', 'Helsinki 1')"),
        QStringLiteral("INSERT INTO PART_SEOTUS (PART_SEOTUS_ID, PART_ID, SEOTUSELIIK_ID, SEOTUD_ALATES, "
                       "OSALUSE_MAAR) VALUES (1, 1, 1, '2017-01-01', 25.5)"),
        QStringLiteral("INSERT INTO PART_SEOTUS (PART_SEOTUS_ID, PART_ID, SEOTUSELIIK_ID, SEOTUD_KUNI, "
                       "OSALUSE_MAAR) VALUES (2, 2, 1, '2016-12-31', 40)"),
        QStringLiteral("INSERT INTO ISIKU_AK_SEOS (I_K_ID, AKG_ID, ALLKONTO_NR) VALUES (1, 0, 21)"),
        QStringLiteral("INSERT INTO ISIKU_AK_SEOS (I_K_ID, AKG_ID, ALLKONTO_NR) VALUES (2, 0, 22)"),
        QStringLiteral("INSERT INTO ISIKU_MV_TULU (I_K_ID, ALATES_KUUP) VALUES (1, '2017-03-15')"),
        QStringLiteral("INSERT INTO ISIKU_MV_TULU (I_K_ID, ALATES_KUUP, KUNI_KUUP) VALUES (2, '2017-01-01', "
                       "'2017-02-28')"),
    };
    for (const char *account : { "5000", "5100", "5900", "2530" })
        out << QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('%1', 'Konto %1')")
                   .arg(QLatin1String(account));
    out << QStringLiteral(
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2540', 'Hankijad', 1)");
    for (int sub : { 21, 22 })
        out << QStringLiteral(
            "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2530', %1, "
            "'Isik %1')")
                   .arg(sub);
    for (int sub : { 31, 32, 33 })
        out << QStringLiteral(
            "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2540', %1, "
            "'Partner %1')")
                   .arg(sub);
    out << QStringLiteral("INSERT INTO PART_AK_VAST (AKG_ID, ALLKONTO_NR, PART_ID) VALUES (1, 31, 1)")
        << QStringLiteral("INSERT INTO PART_AK_VAST (AKG_ID, ALLKONTO_NR, PART_ID) VALUES (1, 32, 2)");
    const auto orNull
        = [](bool present, const QString &value) { return present ? value : QStringLiteral("NULL"); };
    for (const JournalRow &r : kJournal) {
        out << QStringLiteral(
            "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, KANDE_KUUP, PARITOLU) VALUES (%1, %1, "
            "'%2', %3)")
                   .arg(r.id)
                   .arg(QLatin1String(r.date), orNull(r.origin >= 0, QString::number(r.origin)));
        out << QStringLiteral(
            "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, STATE, KANDE_KUUP, KONTO_NR, ALLKONTO_NR, "
            "PVAL_KOOD, VAL_KOOD, D_SUM, K_SUM, OMAKAPIT_KOOD) VALUES (%1, %1, %2, '%3', '%4', "
            "%5, 'EUR', 'EUR', %6, %7, %8)")
                   .arg(r.id)
                   .arg(r.state)
                   .arg(QLatin1String(r.date), QLatin1String(r.account),
                       orNull(r.subAccount != 0, QString::number(r.subAccount)))
                   .arg(r.debit)
                   .arg(r.credit)
                   .arg(orNull(*r.equity, QStringLiteral("'%1'").arg(QLatin1String(r.equity))));
    }
    return out;
}

struct Cell {
    int id;
    int code;
    const char *filter;
    int amountKind; // -1: null
};

inline const Cell kCells[] = {
    { 1, 4000, "5000", -1 },
    { 2, 4010, "5000", 2 },
    { 3, 4020, "", -1 },
    { 4, 4030, "5000", -1 },
    { 5, 4060, "5000", -1 },
    { 6, 5000, "5100", -1 },
    { 7, 5020, "5000", -1 },
    { 8, 6010, "5000", -1 },
    { 9, 6011, "5000", -1 },
    { 10, 6030, "5000", -1 },
    { 11, 7010, "5000", -1 },
    { 12, 7020, "5000", -1 },
    { 13, 7100, "5000", -1 },
    { 14, 7250, "2540", -1 },
    { 15, 7270, "2540", -1 },
    { 16, 13060, "2540", 2 },
    { 17, 13070, "2540", 2 },
    { 18, 2530, "2530", -1 },
};

inline QStringList commonSeed()
{
    QStringList out = { QStringLiteral(
        "INSERT INTO TSD_ARU_TYYP (TSD_ARU_TYYP_ID, TSD_ARU_NIMI, KASUTUSEL_ALATES, TSD_ARU_KLASS) "
        "VALUES (1, 'TSD alates 2015', '2015-01-01', 1)") };
    for (const Cell &c : kCells)
        out << QStringLiteral(
            "INSERT INTO TSD_MAIN (TSD_MAIN_ID, TSD_ARU_TYYP_ID, ROW_SYMBOL, FORMULA_STRING, D_K) "
            "VALUES (%1, 1, 'R%2', '%3', %4)")
                   .arg(c.id)
                   .arg(c.code)
                   .arg(QLatin1String(c.filter),
                       c.amountKind < 0 ? QStringLiteral("NULL") : QString::number(c.amountKind));
    out << QStringLiteral(
        "INSERT INTO TSD_MAIN_DET (TSD_MAIN_DET_ID, TSD_MAIN_ID, TULULIIK_KOOD, FORMULA_STRING, "
        "OMAKAPIT_KOOD_FILT, D_K) VALUES (1, 4, NULL, '  ', NULL, NULL)")
        << QStringLiteral(
               "INSERT INTO TSD_MAIN_DET (TSD_MAIN_DET_ID, TSD_MAIN_ID, TULULIIK_KOOD, FORMULA_STRING, "
               "OMAKAPIT_KOOD_FILT, D_K) VALUES (2, 4, 'O''1', '5100', 'A1', 1)")
        << QStringLiteral(
               "INSERT INTO TSD_MAIN_DET (TSD_MAIN_DET_ID, TSD_MAIN_ID, TULULIIK_KOOD, FORMULA_STRING, "
               "OMAKAPIT_KOOD_FILT, D_K) VALUES (3, 17, 'X1', NULL, NULL, NULL)");
    return out;
}

// The suites of the return derive from it: each test has the company ABC
// open as the program has it, its boxes answered from a script.
class TsdSite : public companytest::ProgramSuite<TsdSite>
{
public:
    static void makeCompanies()
    {
        addCompany(
            { .code = QStringLiteral("ABC"), .file = QStringLiteral("tsdabc.fdb"), .seed = companySeed() });
        for (const QString &sql : commonSeed())
            commonSql(sql);
    }
};

} // namespace tsdtest
