/*
 * Makes the SQL text that fills a company's ledger; nothing is run here. ledgerSeed lists the
 * accounts, the customer's sub-account and invoice, and the dollar with its rates, then adds each
 * entry as a head followed by its rows, through entryHead and entryRow. The statements are meant
 * to run in list order, since later ones name the ids and codes of earlier ones.
 */
#pragma once

// Company LB: four valid entries in two currencies, and versions the books
// do not count. Amounts are in euros (PVAL_KOOD), the USD rows carry their
// dollars in D_SUM_VAL/K_SUM_VAL; a dollar is 0.9 euros from 1.2.2024 and
// 0.8 from 1.3.2024.
//
//   head nr state date        type  rows (account sub debit credit, extras)
//   10   1  0     01.03.2024  AB    1000 D 100 KM 20; 2110/5 K 100 KM 20, reference 4
//   20   2  0     15.02.2024  MK    1000 D 80 (100 USD); 2110/5 K 80 (100 USD)
//   30   3  2     02.03.2024  MEM   deleted
//   40   4  4     05.03.2024  MEM   1000 D 9; 3000 K 9 (valid while 41 is edited)
//   41   4  3     05.03.2024  MEM   the editing version
//   50   5  1     20.03.2024  AB    corrected by 51
//   51   5  0     20.03.2024  AB    1000 D 7 TP TP1; 3000 K 7

#include "tests/support/installation/companysuite.h"

#include <QStringList>

namespace ledgertest
{

// The date fills both KANDE_KUUP and DOK_KUUP, and docNr both DOK_NR and DOK_TEG_NR: 100 gives 100
// and 'D-100'. VERSIOON is fixed at 1, so two heads of one entry number differ by HEAD_ID and
// STATE. The text goes between quotes as it is, so an apostrophe in it must come doubled.
inline QString entryHead(int headId, int number, int state, const char *date, const char *docType, int docNr,
    const char *text, const char *madeBy)
{
    return QStringLiteral(
        "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP, DOK_KUUP, "
        "DOK_TYYP, DOK_NR, DOK_TEG_NR, KANDE_SELGITUS, MADE_BY, VAL_KOOD, PVAL_KOOD) VALUES "
        "(%1, %2, 1, %3, '%4', '%4', '%5', %6, 'D-%6', '%7', '%8', 'EUR', 'EUR')")
        .arg(headId)
        .arg(number)
        .arg(state)
        .arg(QLatin1String(date), QLatin1String(docType))
        .arg(docNr)
        .arg(QString::fromUtf8(text), QLatin1String(madeBy));
}

// One row of an entry, filled by position: to give a reference, the text, km and tp before it must
// be given too. The members that default to "NULL", and sub, go into the statement bare, so a
// string brings its own quotes ("'20'"), while account and currency get theirs from entryRow.
struct EntryRow {
    int id;
    const char *account;
    const char *sub; // SQL: a number or NULL
    const char *currency;
    // The first pair is in euros, the second in the row's currency; both are written as given and
    // no rate is applied.
    double debit, credit, debitVal, creditVal;
    const char *text = "NULL"; // SQL
    const char *km = "NULL";
    const char *tp = "NULL";
    const char *reference = "NULL";
};

// The amounts take Qt's default number form of six significant digits, which is enough for the
// whole numbers here; 12345.67 would come out as 12345.7.
inline QString entryRow(int headId, int number, int state, const char *date, const EntryRow &r)
{
    return QStringLiteral(
        "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, STATE, KANDE_NR, VERSIOON, KANDE_KUUP, KONTO_NR, "
        "ALLKONTO_NR, ARVE_ID, VAL_KOOD, PVAL_KOOD, D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL, REA_SELGITUS, "
        "KM_KOOD, "
        "R_TEH_PART_KOOD) VALUES (%1, %2, %3, %4, 1, '%5', '%6', %7, %8, '%9', 'EUR', %10, %11, %12, %13, "
        "%14, "
        "%15, %16)")
        .arg(r.id)
        .arg(headId)
        .arg(state)
        .arg(number)
        .arg(QLatin1String(date), QLatin1String(r.account), QLatin1String(r.sub), QLatin1String(r.reference),
            QLatin1String(r.currency))
        .arg(r.debit)
        .arg(r.credit)
        .arg(r.debitVal)
        .arg(r.creditVal)
        .arg(QString::fromUtf8(r.text), QLatin1String(r.km), QLatin1String(r.tp));
}

inline QStringList ledgerSeed()
{
    QStringList seed = {
        QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1000', 'Kassa', 0)"),
        QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2110', 'Ostjad', 1)"),
        QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('3000', 'Müük', 0)"),
        QStringLiteral(
            "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2110', 5, 'Ostja konto')"),
        QStringLiteral("INSERT INTO ARVE (ARVE_ID, NIMI, ALLKONTO_NR, AKG_ID) VALUES (4, 'Ostja OÜ', 5, 1)"),
        QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('USD', 'dollar')"),
        QStringLiteral(
            "INSERT INTO VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K, KURSS_J) VALUES ('USD', '2024-02-01', "
            "0.9, 1)"),
        QStringLiteral(
            "INSERT INTO VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K, KURSS_J) VALUES ('USD', '2024-03-01', "
            "0.8, 1)"),
    };
    // Rows take the state of their head except under state 4, where they are written as 0: head 40
    // has state 4 and its rows 0, while head 41 and its rows all have 3.
    const auto entry
        = [&seed](int headId, int number, int state, const char *date, const char *docType, int docNr,
              const char *text, const char *madeBy, std::initializer_list<EntryRow> rows) {
              seed << entryHead(headId, number, state, date, docType, docNr, text, madeBy);
              for (const EntryRow &r : rows)
                  seed << entryRow(headId, number, state == 4 ? 0 : state, date, r);
          };
    // The amounts differ from entry to entry, so a wrong total shows which entry slipped in. The
    // valid ones put 100 + 80 + 9 + 7 = 196 on the debit of 1000; counting the deleted entry 30 as
    // well would give 201.
    entry(10, 1, 0, "2024-03-01", "AB", 100, "Müük", "ANNA",
        { { 101, "1000", "NULL", "EUR", 100, 0, 100, 0, "NULL", "'20'" },
            { 102, "2110", "5", "EUR", 0, 100, 0, 100, "'Arve 1'", "'20'", "NULL", "4" } });
    entry(20, 2, 0, "2024-02-15", "MK", 200, "Makse USD", "MARI",
        { { 201, "1000", "NULL", "USD", 80, 0, 100, 0 }, { 202, "2110", "5", "USD", 0, 80, 0, 100 } });
    entry(30, 3, 2, "2024-03-02", "MEM", 300, "Kustutatud", "MARI",
        { { 301, "1000", "NULL", "EUR", 5, 0, 5, 0 }, { 302, "3000", "NULL", "EUR", 0, 5, 0, 5 } });
    entry(40, 4, 4, "2024-03-05", "MEM", 400, "Kehtiv", "MARI",
        { { 401, "1000", "NULL", "EUR", 9, 0, 9, 0 }, { 402, "3000", "NULL", "EUR", 0, 9, 0, 9 } });
    entry(41, 4, 3, "2024-03-05", "MEM", 400, "Pooleli", "MARI",
        { { 411, "1000", "NULL", "EUR", 90, 0, 90, 0 }, { 412, "3000", "NULL", "EUR", 0, 90, 0, 90 } });
    entry(50, 5, 1, "2024-03-20", "AB", 500, "Vana", "MARI",
        { { 501, "1000", "NULL", "EUR", 70, 0, 70, 0 }, { 502, "3000", "NULL", "EUR", 0, 70, 0, 70 } });
    entry(51, 5, 0, "2024-03-20", "AB", 500, "Uus", "MARI",
        { { 511, "1000", "NULL", "EUR", 7, 0, 7, 0, "NULL", "NULL", "'TP1'" },
            { 512, "3000", "NULL", "EUR", 0, 7, 0, 7 } });
    return seed;
}

} // namespace ledgertest
