/*
 * Keeps a small journal as two plain lists and turns it into insert statements, so a test can work
 * out expected sums from the same data the window reads from the database. entries() and rows()
 * are joined by the entry number, and seed() writes both out. KmdSuite gives that seed to the
 * company and writes the forms to the common database; the first opened() stores the statements
 * that the forms' links name by number. A test then sets the threshold parameter if it needs one
 * and calls openWindow().
 */
#pragma once

// A company with months of sales and purchases for the VAT return, its
// partners and sub-accounts, a designed statement whose rows the main part's
// links read, and two return forms in the common database.

#include "common/declarations/kmdinf.h"
#include "common/shell/mdibaas.h"
#include "common/statements/arucache.h"
#include "common/statements/kujuarurun.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/support/computedstatement.h"
#include "tests/support/installation/companysuite.h"

#include <QDate>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace kmdtest
{

// The two names differ where the partner has to be found: entry 2 is stored as "BEETA AS" but
// listed as "Beeta AS", and entry 21 is stored as "Kappa" but listed under its sub-account's name,
// "Kappa klient". Only partNimi reaches the database; partner is what a test compares with.
struct JEntry {
    int nr;
    const char *date;
    const char *partNimi; // the entry's partner name
    const char *partner; // the name the partner list shows
    // seed() copies this to the head and to its rows. Entry 10 alone has 1, and the tests rely on
    // its 5000 staying out of Beeta's sums.
    int state = 0;
};

// One side of a row is always zero, and a credit note shows as the opposite side, not as a
// negative amount: entry 3 debits 3110 by 25. An entry need not balance, as entry 9 has a single
// row. konto and km must name an account and a VAT code that seed() inserts.
struct JRow {
    int nr;
    const char *konto;
    int ak; // 0: none
    double d, k;
    const char *km; // "": none
};

inline const std::vector<JEntry> &entries()
{
    // Numbers go in blocks by month: 1-13 March, 20-24 April, 30-32 January, February and May,
    // 40-47 July, 50-52 August. June has no entry, and a test opens it to get an empty list.
    static const std::vector<JEntry> list = {
        { 1, "2018-03-05", "Alfa OÜ", "Alfa OÜ" },
        { 2, "2018-03-06", "BEETA AS", "Beeta AS" },
        { 3, "2018-03-07", "Alfa OÜ", "Alfa OÜ" },
        { 4, "2018-03-08", "Gamma OÜ", "Gamma OÜ" },
        { 5, "2018-03-09", "Alfa OÜ", "Alfa OÜ" },
        { 6, "2018-03-10", "Beeta AS", "Beeta AS" },
        { 7, "2018-03-11", "Beeta AS", "Beeta AS" },
        { 8, "2018-03-12", "Mari Maasikas", "Mari Maasikas" },
        { 9, "2018-03-13", "Beeta AS", "Beeta AS" },
        { 10, "2018-03-14", "Beeta AS", "Beeta AS", 1 },
        { 11, "2018-03-15", "Delta OÜ", "Delta OÜ" },
        { 12, "2018-03-16", "Delta OÜ", "Delta OÜ" },
        { 13, "2018-03-31", "Delta OÜ", "Delta OÜ" },
        { 20, "2018-04-02", "Alfa OÜ", "Alfa OÜ" },
        { 21, "2018-04-03", "Kappa", "Kappa klient" },
        { 22, "2018-04-04", "Beeta AS", "Beeta AS" },
        { 23, "2018-04-05", "Gamma OÜ", "Gamma OÜ" },
        { 24, "2018-04-06", "Beeta AS", "Beeta AS" },
        { 30, "2018-01-10", "Eta OÜ", "Eta OÜ" },
        { 31, "2018-02-10", "Teeta OÜ", "Teeta OÜ" },
        { 32, "2018-05-10", "Tundmatu klient", "" },
        // July, on the accounts and codes of a form whose lines read the
        // journal.
        { 40, "2018-07-02", "Alfa OÜ", "Alfa OÜ" },
        { 41, "2018-07-03", "Alfa OÜ", "Alfa OÜ" },
        { 42, "2018-07-04", "Beeta AS", "Beeta AS" },
        { 43, "2018-07-05", "Gamma OÜ", "Gamma OÜ" },
        { 44, "2018-07-06", "Gamma OÜ", "Gamma OÜ" },
        { 45, "2018-07-09", "Beeta AS", "Beeta AS" },
        { 46, "2018-07-10", "Delta OÜ", "Delta OÜ" },
        { 47, "2018-07-11", "Delta OÜ", "Delta OÜ" },
        // August: two reduced rates on one invoice, a purchase paid at once
        // and a summary of purchases that names no seller.
        { 50, "2018-08-02", "Gamma OÜ", "Gamma OÜ" },
        { 51, "2018-08-03", "Delta OÜ", "Delta OÜ" },
        { 52, "2018-08-31", "", "" },
    };
    return list;
}

inline const std::vector<JRow> &rows()
{
    // Many amounts sit close to the threshold of 1000, and tests repeat totals made from them as
    // literals, so a changed amount can break a test that doesn't name the entry. Beeta's 1384.50
    // of March is 1234.50 from entry 2 plus 100 and 50 from entry 7; entries 6, 9 and 10 add
    // nothing, being at 0 % only, at a foreign rate and in state 1.
    static const std::vector<JRow> list = {
        // A sale at both rates.
        { 1, "1710", 101, 1800, 0, "" },
        { 1, "3110", 0, 0, 1000, "20-ee" },
        { 1, "3120", 0, 0, 500, "9-ee" },
        // Found by name, in other letters.
        { 2, "1710", 0, 1481.4, 0, "" },
        { 2, "3110", 0, 0, 1234.5, "20-ee" },
        // A credit note.
        { 3, "1710", 101, 0, 30, "" },
        { 3, "3110", 0, 25, 0, "20-ee" },
        { 4, "1710", 0, 1200, 0, "" },
        { 4, "3110", 0, 0, 999.99, "20-ee" },
        // Special sales rows beside an ordinary one: only they count.
        { 5, "1710", 101, 600, 0, "" },
        { 5, "3811", 0, 0, 300, "20-ee" },
        { 5, "3110", 0, 0, 200, "20-ee" },
        { 6, "1710", 0, 400, 0, "" },
        { 6, "3130", 0, 0, 400, "0-ee" },
        { 7, "1710", 0, 170, 0, "" },
        { 7, "3110", 0, 0, 100, "20-ee" },
        { 7, "3130", 0, 0, 50, "0-ee" },
        { 8, "1710", 0, 2400, 0, "" },
        { 8, "3110", 0, 0, 2000, "20-ee" },
        { 9, "3110", 0, 0, 700, "20-fi" },
        { 10, "3110", 0, 0, 5000, "20-ee" },
        // Purchases: an invoice, a credit note, a reverse charge.
        { 11, "2211", 105, 0, 1234567.891, "" },
        { 11, "21161", 0, 205761.32, 0, "20-ee" },
        { 11, "4000", 0, 1028806.571, 0, "" },
        { 12, "2211", 105, 120, 0, "" },
        { 12, "21161", 0, 0, 20, "20-ee" },
        { 13, "2211", 105, 0, 200, "" },
        { 13, "211661", 0, 40, 0, "20-ee" },
        // April, around the threshold.
        { 20, "1710", 101, 1199.99, 0, "" },
        { 20, "3110", 0, 0, 999.99, "20-ee" },
        { 21, "1710", 108, 1800, 0, "" },
        { 21, "3110", 0, 0, 1500, "20-ee" },
        { 22, "1710", 0, 1200, 0, "" },
        { 22, "3110", 0, 0, 1000, "20-ee" },
        { 23, "1710", 0, 0, 1200, "" },
        { 23, "3110", 0, 1000, 0, "20-ee" },
        // Receivables on two sub-accounts: the partner is found by name.
        { 24, "1710", 101, 600, 0, "" },
        { 24, "1710", 108, 600, 0, "" },
        { 24, "3110", 0, 0, 1000, "20-ee" },
        // Months whose partner fails the check.
        { 30, "3110", 0, 0, 2000, "20-ee" },
        { 31, "3110", 0, 0, 2000, "20-ee" },
        { 32, "3110", 0, 0, 2000, "20-ee" },
        // Alfa: two invoices of exactly 1000 together.
        { 40, "1200", 101, 744, 0, "" },
        { 40, "4000", 0, 0, 600, "24" },
        { 40, "2210", 0, 0, 144, "24" },
        { 41, "1200", 101, 496, 0, "" },
        { 41, "4100", 0, 0, 400, "24" },
        { 41, "2210", 0, 0, 96, "24" },
        // Beeta: 999.99 on the form's line, and a sale on an account the
        // line does not read.
        { 42, "1200", 0, 1239.99, 0, "" },
        { 42, "4000", 0, 0, 999.99, "24" },
        { 42, "2210", 0, 0, 240, "24" },
        { 45, "1200", 0, 2480, 0, "" },
        { 45, "4500", 0, 0, 2000, "24" },
        { 45, "2210", 0, 0, 480, "24" },
        // Gamma: an invoice at both lines' rates, and a credit note.
        { 43, "1200", 0, 1969, 0, "" },
        { 43, "4000", 0, 0, 1500, "24" },
        { 43, "4000", 0, 0, 100, "9" },
        { 43, "2210", 0, 0, 360, "24" },
        { 43, "2210", 0, 0, 9, "9" },
        { 44, "1200", 0, 0, 372, "" },
        { 44, "4000", 0, 300, 0, "24" },
        { 44, "2210", 0, 72, 0, "24" },
        // Delta: a purchase of exactly 1000 without VAT, and a sale at 13 %.
        { 46, "5000", 0, 1000, 0, "24" },
        { 46, "1560", 0, 240, 0, "24" },
        { 46, "2010", 105, 0, 1240, "" },
        { 47, "1200", 105, 1130, 0, "" },
        { 47, "4000", 0, 0, 1000, "13" },
        { 47, "2210", 0, 0, 130, "13" },
        { 50, "1200", 0, 1316, 0, "" },
        { 50, "4000", 0, 0, 1000, "9" },
        { 50, "4000", 0, 0, 200, "13" },
        { 50, "2210", 0, 0, 90, "9" },
        { 50, "2210", 0, 0, 26, "13" },
        { 51, "5000", 0, 500, 0, "24" },
        { 51, "1560", 0, 120, 0, "24" },
        { 51, "1000", 0, 0, 620, "" },
        { 52, "5000", 0, 100, 0, "24" },
        { 52, "1560", 0, 24, 0, "24" },
        { 52, "1000", 0, 0, 124, "" },
    };
    return list;
}

inline std::vector<JRow> rowsOf(int nr)
{
    std::vector<JRow> out;
    for (const JRow &r : rows())
        if (r.nr == nr) out.push_back(r);
    return out;
}

// The reference points into the static list, so it stays valid. An unknown number throws, which
// stops seed() at a row whose entry was never listed.
inline const JEntry &entryOf(int nr)
{
    for (const JEntry &e : entries())
        if (e.nr == nr) return e;
    throw std::out_of_range("entry");
}

inline QStringList seed()
{
    // The rate is in MAAR and the country in RIIGI_KOOD, so neither follows from the code's text:
    // '20-fi' is a 24 % rate of 'FI'. It keeps entry 9 out of the annex although its account,
    // 3110, is an ordinary sales account.
    QStringList out = {
        QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'euro')"),
        QStringLiteral("INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD) VALUES (1, 20, 'KM 20%', "
                       "'20-ee', 'EE')"),
        QStringLiteral("INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD) VALUES (2, 9, 'KM 9%', "
                       "'9-ee', 'EE')"),
        QStringLiteral("INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD) VALUES (3, 0, 'KM 0%', "
                       "'0-ee', 'EE')"),
        QStringLiteral("INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD) VALUES (4, 24, 'ALV "
                       "24%', '20-fi', 'FI')"),
        QStringLiteral("INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD) VALUES (5, 24, 'KM 24%', "
                       "'24', 'EE')"),
        QStringLiteral("INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD) VALUES (6, 9, 'KM 9%', "
                       "'9', 'EE')"),
        QStringLiteral("INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD) VALUES (7, 13, 'KM 13%', "
                       "'13', 'EE')"),
    };
    // These are the accounts whose rows may carry a sub-account, and they share AKG_ID 1, the
    // group the partner links below use. The accounts of the next list have no group. A new
    // account in rows() needs a place in one of the two.
    for (const char *account : { "1710", "2211", "1200", "2010" })
        out << QStringLiteral(
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('%1', 'Konto %1', 1)")
                   .arg(QLatin1String(account));
    for (const char *account :
        { "3110", "3120", "3130", "3811", "21161", "211661", "4000", "4100", "4500", "2210", "1560", "5000" })
        out << QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('%1', 'Konto %1')")
                   .arg(QLatin1String(account));
    out << QStringLiteral(
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, ON_RAHA_KONTO) VALUES ('1000', 'Kassa', 1)");
    // 108 gets no partner link below, so Kappa is known by its sub-account name alone. Entry 24
    // uses both 101 and 108, which leaves its name, Beeta, to decide the partner.
    out << QStringLiteral(
        "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('1710', 101, 'Alfa ostjad')")
        << QStringLiteral("INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2211', 105, "
                          "'Delta hankija')")
        << QStringLiteral("INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('1710', 108, "
                          "'Kappa klient')");
    const struct {
        int id;
        // regNr is ready SQL with its own quotes, so that Mari can have a real NULL. Eta's kind of
        // -1 and Teeta's number '0' are what make the partner check fail for January and February.
        const char *name, *regNr;
        int kind;
    } partners[] = { { 1, "Alfa OÜ", "'10000001'", 0 }, { 2, "Beeta AS", "'10000002'", 0 },
        { 3, "Mari Maasikas", "NULL", 1 }, { 4, "Gamma OÜ", "'  '", 0 }, { 5, "Delta OÜ", "'10000005'", 0 },
        { 6, "Eta OÜ", "'10000006'", -1 }, { 7, "Teeta OÜ", "'0'", 0 } };
    for (const auto &p : partners)
        out << QStringLiteral(
            "INSERT INTO PARTNER (PART_ID, NIMI, REGNR, ISIKU_TYYP, TYYP_KOOD) VALUES (%1, '%2', %3, %4, 1)")
                   .arg(p.id)
                   .arg(QString::fromUtf8(p.name), QLatin1String(p.regNr))
                   .arg(p.kind);
    // The link goes by group and not by account, so 101 means Alfa on 1710 in March and on 1200 in
    // July.
    out << QStringLiteral("INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (1, 1, 101)")
        << QStringLiteral("INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (5, 1, 105)");
    // HEAD_ID and KANDE_NR both take e.nr, so a test can compare an opened head and a listed entry
    // with the same number. The names go through fromUtf8 because Latin-1 would turn the two bytes
    // of "Ü" into two characters.
    for (const JEntry &e : entries())
        out << QStringLiteral(
            "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, STATE, KANDE_KUUP, DOK_KUUP, DOK_TYYP, "
            "DOK_TEG_NR, PART_NIMI, KANDE_SELGITUS) VALUES (%1, %1, %2, '%3', '%3', 'ARVE', 'A-%1', "
            "'%4', 'Arve %1')")
                   .arg(e.nr)
                   .arg(e.state)
                   .arg(QLatin1String(e.date), QString::fromUtf8(e.partNimi));
    int id = 0;
    for (const JRow &r : rows()) {
        // State and date are stored on the rows as well as on the head; taking both from the entry
        // keeps the two tables in step.
        const JEntry &e = entryOf(r.nr);
        // Amounts are written with four fixed decimals because the default format keeps six
        // significant digits and would turn 1234567.891 into 1.23457e+06. A sub-account of 0 and
        // an empty VAT code become NULL, not 0 or ''.
        out << QStringLiteral(
            "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KANDE_NR, STATE, KANDE_KUUP, KONTO_NR, "
            "ALLKONTO_NR, D_SUM, K_SUM, KM_KOOD, VAL_KOOD, PVAL_KOOD) VALUES (%1, %2, %2, %3, '%4', "
            "'%5', %6, %7, %8, %9, 'EUR', 'EUR')")
                   .arg(++id)
                   .arg(r.nr)
                   .arg(e.state)
                   .arg(QLatin1String(e.date), QLatin1String(r.konto),
                       r.ak ? QString::number(r.ak) : QStringLiteral("NULL"), QString::number(r.d, 'f', 4),
                       QString::number(r.k, 'f', 4),
                       *r.km ? QStringLiteral("'%1'").arg(QLatin1String(r.km)) : QStringLiteral("NULL"));
    }
    return out;
}

// These constants repeat the KMD_ARU_TYYP_ID values that makeCompanies() writes as literals, so
// both change together. Every link of type 1 finds its row in statement 71. A test uses 999 as a
// form that does not exist.
inline constexpr int MainType = 1;
// A form with a line whose link finds no row and one that is no link.
inline constexpr int FaultyType = 2;
// A form with a line that links a statement the company does not have.
inline constexpr int MissingStatementType = 3;
// A form whose lines read the journal by accounts and VAT codes: line 1
// the standard rates on 4000..4499, line 2 the reduced ones, line 5 the
// input VAT on 1560.
inline constexpr int JournalType = 4;

// Set-up comes in two steps: makeCompanies() writes plain records as SQL text, while the
// statements have to be serialised from TAruanne objects and wait for opened(), when dm is there
// to write them through. What a test changes in either database stays for the tests after it
// unless it puts it back.
class KmdSuite : public companytest::ProgramSuite<KmdSuite>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("KMD1"),
            .file = QStringLiteral("kmd1.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', REGNR = '12345678'"),
            .seed = seed() });
        commonSql(QStringLiteral("insert into VALUUTAD (VAL_KOOD, NIMI) values ('EUR', 'euro')"));
        commonSql(QStringLiteral("insert into KMD_ARU_TYYP (KMD_ARU_TYYP_ID, KMD_ARU_NIMI, KPLAAN_ID, "
                                 "KASUTUSEL_ALATES) values (1, 'KMD 2018', 'EE', '2017-01-01')"));
        commonSql(QStringLiteral("insert into KMD_ARU_TYYP (KMD_ARU_TYYP_ID, KMD_ARU_NIMI, KPLAAN_ID, "
                                 "KASUTUSEL_ALATES) values (2, 'KMD vigane', 'EE', '2017-01-01')"));
        commonSql(
            QStringLiteral("insert into KMD_ARU_TYYP (KMD_ARU_TYYP_ID, KMD_ARU_NIMI, KPLAAN_ID, "
                           "KASUTUSEL_ALATES) values (3, 'KMD puuduva aruandega', 'EE', '2017-01-01')"));
        commonSql(QStringLiteral("insert into KMD_ARU_TYYP (KMD_ARU_TYYP_ID, KMD_ARU_NIMI, KPLAAN_ID, "
                                 "KASUTUSEL_ALATES) values (4, 'KMD kannetest', 'EE', '2017-01-01')"));
        // Not in the file's order, and with a line the file has no element for.
        const struct {
            // A link names a statement and a row: "Oma71:R10:Sum1" reads row 10 of statement 71
            // and gives 1234.5. The numbers must agree with the ids and rows in storeStatement().
            // Three links fail on purpose: statement 71 has no row 99, "eksport" is no link, and
            // 72 must stay unused as the statement that is not there.
            int id, type;
            const char *symbol, *link, *text;
        } lines[] = {
            { 1, 1, "transactions20", "Oma71:R10:Sum1", "Maksustatav käive 20%" },
            { 2, 1, "numberOfCars", "Oma71:R40:Sum1", "Sõidukite arv" },
            { 3, 1, "carsVat", "Oma71:R50:Sum1", "Sõidukite sisendkäibemaks" },
            { 4, 1, "inputVatTotal", "Oma71:R30:Sum1", "Sisendkäibemaks kokku" },
            { 5, 1, "adjustmentsMinus", "Oma71:R20:Sum1", "Korrigeerimised miinus" },
            { 6, 1, "abirida", "Oma71:R10:Sum1", "Abirida" },
            { 7, 2, "transactions20", "Oma71:R10:Sum1", "Maksustatav käive 20%" },
            { 8, 2, "importVat", "Oma71:R99:Sum1", "Impordi käibemaks" },
            { 9, 2, "exportZeroVat", "eksport", "Eksport" },
            { 10, 3, "transactions20", "Oma71:R10:Sum1", "Maksustatav käive 20%" },
            { 11, 3, "importVat", "Oma72:R10:Sum1", "Impordi käibemaks" },
            { 12, 4, "transactions20", "Oma73:R10:Sum1", "Maksustatav käive standardmääraga" },
            { 13, 4, "transactions9", "Oma73:R20:Sum1", "Maksustatav käive vähendatud määraga" },
            { 14, 4, "transactionsZeroVat", "Oma73:R30:Sum1", "Käive 0%" },
            { 15, 4, "inputVatTotal", "Oma73:R60:Sum1", "Sisendkäibemaks kokku" },
        };
        for (const auto &l : lines)
            commonSql(QStringLiteral(
                "insert into KMD_MAIN (KMD_MAIN_ID, KMD_ARU_TYYP_ID, ROW_SYMBOL, FORMULA_STRING, "
                "SELGITUS) values (%1, %2, '%3', '%4', '%5')")
                          .arg(l.id)
                          .arg(l.type)
                          .arg(QLatin1String(l.symbol), QLatin1String(l.link), QString::fromUtf8(l.text)));
    }

protected:
    void opened() override
    {
        ProgramSuite::opened();
        // The lambda holds this fixture's pointer, so closing() has to clear it before the object
        // goes away.
        MDIBaasEnvironment().CompanyDatabase = [this] { return &dm->dbFirma; };
        dm->LoadPresentationCurrencies();
        InstallDesignedStatements();
        // The company's database outlives a single test, so a second insert would repeat ids 71
        // and 73. The flag is set only after storeStatement() returns; if that throws, the next
        // opened() tries again.
        if (!s_statementStored) {
            storeStatement();
            s_statementStored = true;
        }
    }
    void closing() override
    {
        // The cache and the database hook are dropped before the base closes what they were used
        // with, the reverse of opened().
        ClearKujuAruCache();
        MDIBaasEnvironment().CompanyDatabase = nullptr;
        ProgramSuite::closing();
    }

    // The statement of the main part's links: row 10 1234.5, 20 -25,
    // 30 1234567.891, 40 three cars, 50 nothing.
    void storeStatement()
    {
        // Constant formulas keep the main part independent of the journal and the period: the form
        // shows 1234.5 on its first line whichever month is opened.
        TAruanne aru;
        aru.AruNimi = QStringLiteral("KMD read");
        aru.AruTiitel = aru.AruNimi;
        statementtest::addCalcRow(aru, 10, QStringLiteral("Käive 20%"), QStringLiteral("1234.5"));
        statementtest::addCalcRow(aru, 20, QStringLiteral("Korrigeerimine"), QStringLiteral("-25"));
        statementtest::addCalcRow(aru, 30, QStringLiteral("Sisendkäibemaks"), QStringLiteral("1234567.891"));
        statementtest::addCalcRow(aru, 40, QStringLiteral("Sõidukid"), QStringLiteral("3"));
        statementtest::addCalcRow(aru, 50, QStringLiteral("Sõidukite KM"), QStringLiteral("0"));
        insertStatement(71, aru);

        // Rows that sum the journal's turnover by account and VAT code.
        TAruanne journal;
        journal.AruNimi = QStringLiteral("KMD kannetest");
        journal.AruTiitel = journal.AruNimi;
        // Credit less debit makes turnover positive and lets a credit note reduce it; the input
        // VAT row is turned round. For July, row 10 gives 600 + 400 + 999.99 + 1500 - 300 =
        // 3199.99, leaving out the 2000 on 4500, which is past 4499. Row 20 gives 100 + 1000 =
        // 1100 and row 60 gives 240. In the filters ".." makes a range and ";" a list.
        const struct {
            int nr;
            const char *accounts, *codes, *formula;
        } rows[] = { { 10, "4000..4499", "24;22;20", "KPerBPK-DPerBPK" },
            { 20, "4000..4999", "9;13", "KPerBPK-DPerBPK" }, { 30, "4000..4999", "0", "KPerBPK-DPerBPK" },
            { 60, "1560", "24;9;13", "DPerBPK-KPerBPK" } };
        for (const auto &r : rows) {
            // The pointer is to the row inside the statement, so the filters set through it are
            // there when insertStatement() serialises the whole.
            TCalcAruMasterRida *row = statementtest::addCalcRow(
                journal, r.nr, QStringLiteral("Rida %1").arg(r.nr), QLatin1String(r.formula));
            row->Konto = QLatin1String(r.accounts);
            row->KMKoodFilt = QLatin1String(r.codes);
        }
        insertStatement(73, journal);
    }

    void insertStatement(int id, const TAruanne &aru)
    {
        // The transaction is its own and is committed here, so that the window, reading through
        // other transactions, finds the statement.
        db::Transaction tr(&dm->dbFirma);
        tr.StartTransaction();
        db::SqlStatement s(&tr);
        s.setSQL(
            QStringLiteral("insert into ARU_TIITEL (ARU_ID, ARU_BIN, ARU_NIMI, ARU_TIITEL, KEHTIV_ALATES) "
                           "values (:ID, :BIN, :NIMI, :TIITEL, '2017-01-01')"));
        s.ParamByName(QStringLiteral("ID")).setAsInteger(id);
        s.ParamByName(QStringLiteral("BIN")).setAsBytes(aru.SaveToBytes());
        s.ParamByName(QStringLiteral("NIMI")).setAsString(aru.AruNimi);
        s.ParamByName(QStringLiteral("TIITEL")).setAsString(aru.AruTiitel);
        s.ExecQuery();
        tr.Commit();
    }

    // The chart's threshold parameter; an empty text removes it.
    void setThresholdParam(const QString &value)
    {
        // Deleting first leaves at most one value however often this is called. The text is stored
        // unchecked, which lets a test store "palju" and see the window fall back to 1000. A test
        // that sets a value must end with an empty one, or later tests inherit its threshold.
        commonSql(QStringLiteral("delete from YLD_PARAMS where PARAM_NAME = 'KMD_INF_PIIRSUMMA'"));
        if (!value.isEmpty())
            commonSql(QStringLiteral("insert into YLD_PARAMS (PARAM_NAME, KPLAAN_ID, PARAM_STR_VALUE) "
                                     "values ('KMD_INF_PIIRSUMMA', 'EE', '%1')")
                          .arg(value));
    }

    // The parameters must be set before RunReport(), which fills the window, so change the
    // threshold parameter or add partners before calling this. Without the threshold small
    // partners are listed too: Alfa's 999.99 of April shows only then. The caller owns the window.
    std::unique_ptr<TfmKMD_INF> openWindow(int year, int month, bool threshold, int type = MainType)
    {
        auto w = std::make_unique<TfmKMD_INF>();
        w->SetReportParams(year, month, threshold, QStringLiteral("EUR"), type);
        w->RunReport();
        return w;
    }

    QTemporaryDir tempDir;

private:
    // Static because each test gets a new fixture object; a plain member would be false again
    // every time.
    static inline bool s_statementStored = false;
};

} // namespace kmdtest
