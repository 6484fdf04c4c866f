/*
 * Checks the tax notice from due-date arithmetic up to the printed PDF, mostly against one seeded
 * company and the month of March 2024. Parameters go into P, Run sums journal rows into the lines
 * in tamAruPais, their tax kinds in tamAruRead and the collector totals in tamKokku, and Payment
 * reads the total that tamKokku stands on. The dialog tests check how those parameters are
 * entered, saved and loaded, and the window tests drive the same data through the payment file,
 * the print, service registration and the opening command. Tests that change the common or company
 * tables put the values back themselves, because the expected sums and numbers depend on the seed.
 */
#include "common/shell/datasetfun.h"
#include "common/shell/datekeywords.h"
#include "common/shell/helperfun.h"
#include "common/shell/owncontrols.h"
#include "common/shell/printconfirm.h"
#include "common/subledger/taxnoticedata.h"
#include "common/subledger/taxnoticeparams.h"
#include "common/subledger/taxnoticewindow.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/report/formdef.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace
{

// Due dates: the day of the following month, on past weekends and holidays.
TEST(TaxNoticeDueDate, FollowingMonthPastWeekendsAndHolidays)
{
    // The single holiday is a Monday that directly follows a weekend, so the case for the 13th has
    // to step over three days in a row.
    const auto holiday = [](const QDate &d) { return d == QDate(2024, 4, 15); };
    // Month and year are those of the tax period; the expected date lies in the month after it.
    struct Case {
        const char *day;
        int month, year;
        QDate expected;
    };
    // The shortened dates 30.04.2024, 29.02.2024 and 28.02.2023 are all working days, so those
    // cases test the cut to the month's last day without a weekend shift on top. Blanks around the
    // number are accepted, while empty text, letters, zero and negative numbers give an invalid
    // QDate, meaning no due date, and not an error.
    const Case cases[] = {
        { "10", 12, 2023, QDate(2024, 1, 10) }, // December: January of the next year
        { "13", 3, 2024, QDate(2024, 4, 16) }, // Saturday, Sunday, holiday Monday
        { "31", 3, 2024, QDate(2024, 4, 30) }, // beyond a 30-day month: its last day
        { "31", 1, 2024, QDate(2024, 2, 29) }, // and a leap February's
        { "30", 1, 2023, QDate(2023, 2, 28) },
        { " 5 ", 3, 2024, QDate(2024, 4, 5) },
        { "", 3, 2024, QDate() },
        { "x", 3, 2024, QDate() },
        { "0", 3, 2024, QDate() },
        { "-3", 3, 2024, QDate() },
    };
    for (const Case &c : cases) {
        // Adds the day text to a failure message, since the assertion is shared by all the cases.
        SCOPED_TRACE(c.day);
        EXPECT_EQ(taxnotice::DueDate(QString::fromLatin1(c.day), c.month, c.year, holiday), c.expected);
    }
}

// A sign code selects how debit and credit are combined, so an unknown one has to stop the query
// from being built instead of yielding some default sum.
TEST(TaxNoticeSql, SignCodesOutsideTheSixAreRefused)
{
    // The valid codes are 0 to 5; these two are the nearest values on either side, which catches a
    // bound that is off by one.
    for (int code : { -1, 6 }) {
        taxnotice::TAmountDef def;
        def.accounts = QStringLiteral("2400");
        def.signCode = code;
        QList<taxnotice::TBoundValue> params;
        // Caught by hand and not with EXPECT_THROW because the message is examined as well: it
        // must name the refused code. A call that returns normally reaches ADD_FAILURE.
        try {
            taxnotice::AmountSql(def, QStringLiteral("P"), params);
            ADD_FAILURE() << code;
        } catch (const EAppError &e) {
            EXPECT_TRUE(e.message().contains(QString::number(code))) << e.message().toStdString();
        }
    }
}

// Company TN (chart EE) with three tax-kind groups of notice group KUU:
//   KM  Käibemaks, collector Maksuamet, due day 20, account 2400
//   TM  Tulumaks,  collector Maksuamet, due day 10, account 2410 (and TM2 without accounts)
//   XX  collector "Maksu'amet O'Brien", account 2490
// KM and TM share payment data, so they make one collector total.
// Journal (EUR): 2400 K 100 on 15.02, K 200 on 10.03, D 100 on 20.03, D 50 on
// 05.04; 2410 K 80 on 31.03; 2490 K 30 on 15.03; 1500 D 40 on 01.03.
// 20.04.2024 is a Saturday and 22.04.2024 a holiday in PYHAD.
class TaxNotices : public companytest::CompanySuite<TaxNotices>
{
public:
    // The journal and chart go into the company through its seed, while tax groups, kinds,
    // calculations and holidays go through commonSql. Every expected figure in the tests below is
    // derived from these rows, so changing one amount or date here changes several of them.
    static void makeCompanies()
    {
        QStringList seed;
        for (const char *account : { "1500", "2400", "2410", "2490" })
            seed << QStringLiteral(
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('%1', 'Maks', 0)")
                        .arg(QLatin1String(account));
        int id = 0;
        // One running number serves as row, head and entry number, so each call makes a separate
        // entry. The amounts are written twice, into the plain and the _VAL columns, which agree
        // because the currency is EUR throughout.
        const auto row = [&](const char *date, const char *account, double debit, double credit) {
            ++id;
            seed << QStringLiteral(
                "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, STATE, KANDE_NR, VERSIOON, KANDE_KUUP, KONTO_NR, "
                "VAL_KOOD, PVAL_KOOD, D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL) VALUES (%1, %1, 0, %1, 1, '%2', "
                "'%3', 'EUR', 'EUR', %4, %5, %4, %5)")
                        .arg(id)
                        .arg(QLatin1String(date), QLatin1String(account))
                        .arg(debit)
                        .arg(credit);
        };
        // The dates of the 2400 rows lie before, within and after March. The February 100 counts
        // in the running total but not in the period sum, and the debit of 50 on 05.04 counts in
        // neither, only as paid afterwards when the balance date is 05.04 or later.
        row("2024-02-15", "2400", 0, 100);
        row("2024-03-10", "2400", 0, 200);
        row("2024-03-20", "2400", 100, 0);
        row("2024-04-05", "2400", 50, 0);
        row("2024-03-31", "2410", 0, 80);
        row("2024-03-15", "2490", 0, 30);
        row("2024-03-01", "1500", 40, 0);
        // A row of another version counts nowhere.
        seed << QStringLiteral("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, STATE, KANDE_NR, VERSIOON, "
                               "KANDE_KUUP, KONTO_NR, VAL_KOOD, "
                               "PVAL_KOOD, D_SUM, K_SUM) VALUES (99, 99, 1, 99, 1, '2024-03-10', '2400', "
                               "'EUR', 'EUR', 0, 1000)");
        addCompany(
            { QStringLiteral("TN"), QStringLiteral("tn.fdb"), QStringLiteral("KPLAAN_ID = 'EE'"), {}, seed });

        // KM and TM carry identical collector, account, IBAN and bank, and further down the same
        // reference numbers, which is what lets them form one total. XX gets no FIRMA_MAKSULIIGID
        // row and so has no reference number of its own. LV1 sits in the same notice group under
        // another country and must not appear as a line. The doubled apostrophes are SQL escapes;
        // the stored collector name has single ones.
        for (const char *sql : {
                 "INSERT INTO MAKSUTEATE_GRUPID (MK_TEATE_GR_KOOD, MK_TEATE_GR_NIMI, RIIGI_KOOD) "
                 "VALUES ('KUU', 'Kuu maksud', 'EE')",
                 "INSERT INTO MAKSU_LIIGI_GR (ML_GR_KOOD, ML_GR_NIMI, RIIGI_KOOD, MK_TEATE_GR_KOOD, "
                 "KOGUJA_NIMI, "
                 "MAKSUAEG, MAKSE_KONTO_1, IBAN_1, PANK_1) "
                 "VALUES ('KM', 'Käibemaks', 'EE', 'KUU', 'Maksuamet', '20', '111', 'EE11', 'Pank')",
                 "INSERT INTO MAKSU_LIIGI_GR (ML_GR_KOOD, ML_GR_NIMI, RIIGI_KOOD, MK_TEATE_GR_KOOD, "
                 "KOGUJA_NIMI, "
                 "MAKSUAEG, MAKSE_KONTO_1, IBAN_1, PANK_1) "
                 "VALUES ('TM', 'Tulumaks', 'EE', 'KUU', 'Maksuamet', '10', '111', 'EE11', 'Pank')",
                 "INSERT INTO MAKSU_LIIGI_GR (ML_GR_KOOD, ML_GR_NIMI, RIIGI_KOOD, MK_TEATE_GR_KOOD, "
                 "KOGUJA_NIMI, "
                 "MAKSUAEG, IBAN_1) VALUES ('XX', 'Muu', 'EE', 'KUU', 'Maksu''amet O''Brien', '31', 'EE22')",
                 "INSERT INTO MAKSU_LIIGI_GR (ML_GR_KOOD, ML_GR_NIMI, RIIGI_KOOD, MK_TEATE_GR_KOOD, "
                 "KOGUJA_NIMI) "
                 "VALUES ('LV1', 'Läti', 'LV', 'KUU', 'VID')",
                 "INSERT INTO MAKSU_LIIGID (ML_KOOD, RIIGI_KOOD, ML_NIMI, ML_GR_KOOD) VALUES ('KM', 'EE', "
                 "'KM', 'KM')",
                 "INSERT INTO MAKSU_LIIGID (ML_KOOD, RIIGI_KOOD, ML_NIMI, ML_GR_KOOD) VALUES ('TM', 'EE', "
                 "'TM', 'TM')",
                 "INSERT INTO MAKSU_LIIGID (ML_KOOD, RIIGI_KOOD, ML_NIMI, ML_GR_KOOD) VALUES ('TM2', 'EE', "
                 "'TM2', 'TM')",
                 "INSERT INTO MAKSU_LIIGID (ML_KOOD, RIIGI_KOOD, ML_NIMI, ML_GR_KOOD) VALUES ('XX1', 'EE', "
                 "'XX', 'XX')",
                 "INSERT INTO MAKSU_LIIGID (ML_KOOD, RIIGI_KOOD, ML_NIMI, ML_GR_KOOD) VALUES ('LV1', 'LV', "
                 "'LV', 'LV1')",
                 "INSERT INTO MAKSU_LIIGI_ARVUTUS (ML_KOOD, KPLAAN_ID, KONTOD_PER, D_K_PER, KONTOD_KOKKU, "
                 "D_K_KOKKU, "
                 "KONTOD_KOKKU_2, D_K_KOKKU_2) VALUES ('KM', 'EE', '2400', 3, '2400', 0, '2400', 0)",
                 "INSERT INTO MAKSU_LIIGI_ARVUTUS (ML_KOOD, KPLAAN_ID, KONTOD_PER, D_K_PER, KONTOD_KOKKU, "
                 "D_K_KOKKU, "
                 "KONTOD_KOKKU_2, D_K_KOKKU_2) VALUES ('TM', 'EE', '2410', 3, '2410', 0, '2410', 0)",
                 "INSERT INTO MAKSU_LIIGI_ARVUTUS (ML_KOOD, KPLAAN_ID) VALUES ('TM2', 'EE')",
                 "INSERT INTO MAKSU_LIIGI_ARVUTUS (ML_KOOD, KPLAAN_ID, KONTOD_PER, D_K_PER, KONTOD_KOKKU, "
                 "D_K_KOKKU) "
                 "VALUES ('XX1', 'EE', '2490', 3, '2490', 0)",
                 "INSERT INTO MAKSU_LIIGI_ARVUTUS (ML_KOOD, KPLAAN_ID, KONTOD_PER) VALUES ('LV1', 'EE', "
                 "'2400')",
                 "INSERT INTO MAKSU_ETTEM_ARVUT (KPLAAN_ID, MAKSUKOGUJA_KOOD, MAKSUKOGUJA_NIMI, KONTOD, D_K) "
                 "VALUES ('EE', 'MA', 'Maksuamet', '1500', 0)",
                 "INSERT INTO MAKSU_ETTEM_ARVUT (KPLAAN_ID, MAKSUKOGUJA_KOOD, MAKSUKOGUJA_NIMI, KONTOD, D_K) "
                 "VALUES ('EE', 'OB', 'Maksu''amet O''Brien', '2490', 0)",
                 "INSERT INTO FIRMA_MAKSULIIGID (FIRMA_ML_ID, FIR_KOOD, ML_GR_KOOD, MAKSU_VIITENUMBER, "
                 "VIIVISE_VIITENUMBER) VALUES (1, 'TN', 'KM', '10001', '10002')",
                 "INSERT INTO FIRMA_MAKSULIIGID (FIRMA_ML_ID, FIR_KOOD, ML_GR_KOOD, MAKSU_VIITENUMBER, "
                 "VIIVISE_VIITENUMBER) VALUES (2, 'TN', 'TM', '10001', '10002')",
                 "INSERT INTO PYHAD (RIIGI_KOOD, KUUPAEV) VALUES ('EE', '2024-04-22')",
             })
            commonSql(QString::fromUtf8(sql));
    }

protected:
    // Prepares a notice without running it, so that a test can still change P before it calls Run.
    // The balance date of 10.04 lies after the period end and takes in the payment of 05.04.
    // Country stays unset, and the prepayment is left out unless asked for.
    std::unique_ptr<TdmMaksuTeatis> notice(bool prepayment = false)
    {
        auto n = std::make_unique<TdmMaksuTeatis>(*dm);
        n->P.Month = 3;
        n->P.Year = 2024;
        n->P.GroupCode = QStringLiteral("KUU");
        n->P.Name = QStringLiteral("Kuu maksud");
        n->P.TaxBalanceDate = QDate(2024, 4, 10);
        n->P.PrepaymentWanted = prepayment;
        n->P.Currency = QStringLiteral("EUR");
        return n;
    }

    // code|per|total|after|balance|due date of each line, in order.
    static QStringList lines(TdmMaksuTeatis &n)
    {
        // The walk leaves tamAruPais at its end, so a caller that needs a current line afterwards
        // has to move it again. The sums are whole numbers and print without decimals, which makes
        // the text comparison exact; a missing due date would print as an empty last part.
        QStringList out;
        db::MemTable &t = n.tamAruPais;
        for (t.First(); !t.Eof(); t.Next())
            out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(t.FieldByName("ML_GR_KOOD")->AsString())
                       .arg(t.FieldByName("PER_SUMMA")->AsFloat())
                       .arg(t.FieldByName("KOKKU_SUMMA")->AsFloat())
                       .arg(t.FieldByName("PEALE_PER_SUMMA")->AsFloat())
                       .arg(t.FieldByName("MAKSU_JAAK")->AsFloat())
                       .arg(t.FieldByName("MAKSUAEG_KUUP")->AsDate().toString(Qt::ISODate));
        return out;
    }
};

// The period sum is credit minus debit and the running total is debit minus credit, so the same
// debt shows as positive in the first and negative in the second. The balance is the total plus
// what was paid after the period: for KM -200 + 50 = -150.
TEST_F(TaxNotices, LinesSumTheirAccountsAndTotalsJoinSharedPaymentData)
{
    auto n = notice();
    n->Run();
    // KM: March K-D 200-100; up to the end D-K 100-300; paid after it 50.
    // 20.04 is Saturday and 22.04 a holiday: due on Tuesday 23.04.
    // XX's day 31 in April is the 30th.
    EXPECT_EQ(lines(*n),
        (QStringList {
            "KM|100|-200|50|-150|2024-04-23", "TM|80|-80|0|-80|2024-04-10", "XX|30|-30|0|-30|2024-04-30" }));

    // TM2 has no accounts for the chart: only the kinds that sum.
    QStringList kinds;
    // tamAruRead is normally filtered to the kinds of the current line, so the filter has to come
    // off before the kinds of the whole notice can be listed.
    n->tamAruRead.setFiltered(false);
    for (n->tamAruRead.First(); !n->tamAruRead.Eof(); n->tamAruRead.Next())
        kinds << n->tamAruRead.FieldByName("ML_KOOD")->AsString();
    EXPECT_EQ(kinds, (QStringList { "KM", "TM", "XX1" }));
    n->FollowCurrentLine();
    // lines() left tamAruPais at its end. It goes back to KM first and the kinds are matched to it
    // afterwards; in the other order they would still belong to the earlier line. KM has a single
    // kind, hence one record, and the reference number checked next is also KM's.
    n->tamAruPais.First();
    n->FollowCurrentLine();
    EXPECT_EQ(n->tamAruRead.RecordCount(), 1);

    EXPECT_EQ(n->tamAruPais.FieldByName("MAKSU_VIITENUMBER")->AsString(), "10001");
    ASSERT_TRUE(n->TotalsShown);
    // Three lines give two totals: KM and TM together with -150 - 80 = -230, and XX alone with
    // -30.
    ASSERT_EQ(n->tamKokku.RecordCount(), 2);
    n->tamKokku.First();
    EXPECT_EQ(n->tamKokku.FieldByName("KOGUJA_NIMI")->AsString(), "Maksuamet");
    EXPECT_DOUBLE_EQ(n->tamKokku.FieldByName("MAKSU_JAAK")->AsFloat(), -230);
    // Differing due days leave the total without one.
    EXPECT_TRUE(n->tamKokku.FieldByName("MAKSUAEG")->IsNull());
    EXPECT_TRUE(n->tamKokku.FieldByName("MAKSUAEG_KUUP")->IsNull());

    // Payment works on the total that tamKokku stands on, here the first. The debt of -230 turns
    // into a positive amount to pay, and because the joined lines fall due on different days the
    // payment carries no value date.
    const TMaksuTeatisPayment pay = n->Payment();
    EXPECT_EQ(pay.Payee, "Maksuamet");
    EXPECT_DOUBLE_EQ(pay.Amount, 230);
    EXPECT_EQ(pay.Reference, "10001");
    EXPECT_EQ(pay.Explanation, "Kuu maksud 03/2024");
    EXPECT_FALSE(pay.ValueDate.isValid());

    // The three groups hold two different accounts between them, EE11 shared by KM and TM and EE22
    // for XX, and a shared one is listed once.
    EXPECT_EQ(n->MAKSUKOGUJA_PANGAKONTOD.RecordCount(), 2);
}

// A prepayment balance is debit minus credit on the accounts described for the collector, so the
// debit of 40 on 1500 is money available, while the credit of 30 on 2490 gives -30. Subtracting
// that negative figure would raise the second payment to 60; the expected 30 shows that it is
// ignored.
TEST_F(TaxNotices, PrepaymentsBindTheCollectorsNameAndLowerThePayment)
{
    auto n = notice(true);
    n->Run();
    ASSERT_TRUE(n->PrepaymentOn);
    // Maksuamet has 40 prepaid: 230 - 40. O'Brien's balance is negative and
    // pays nothing off its 30.
    n->tamKokku.First();
    EXPECT_DOUBLE_EQ(n->tamKokku.FieldByName("ETTEM_KONTO_JAAK")->AsFloat(), 40);
    EXPECT_DOUBLE_EQ(n->Payment().Amount, 190);
    n->tamKokku.Next();
    EXPECT_EQ(n->tamKokku.FieldByName("KOGUJA_NIMI")->AsString(), "Maksu'amet O'Brien");
    EXPECT_DOUBLE_EQ(n->tamKokku.FieldByName("ETTEM_KONTO_JAAK")->AsFloat(), -30);
    EXPECT_DOUBLE_EQ(n->Payment().Amount, 30);
    // The collector's name and the account numbers must travel as bound parameters and stay out of
    // the SQL text. Pasted in, the apostrophes in this name would end the string literal early and
    // break the statement.
    EXPECT_FALSE(n->quEttemaksuKontoJaak.SQL.join(' ').contains("Brien"));
    EXPECT_FALSE(n->quAruanne.SQL.join(' ').contains("2400"));
}

TEST_F(TaxNotices, CountryTaxDateAndRefresh)
{
    // Rows of another country count nothing; rows without one are the company's.
    auto lv = notice();
    // The country narrows the journal rows that are summed and not the list of lines. The seeded
    // rows name no country, so they count as Estonian and all drop out here, yet the three lines
    // remain with zero totals.
    lv->P.Country = QStringLiteral("LV");
    lv->Run();
    EXPECT_EQ(lv->tamAruPais.RecordCount(), 3);
    for (lv->tamAruPais.First(); !lv->tamAruPais.Eof(); lv->tamAruPais.Next())
        EXPECT_EQ(lv->tamAruPais.FieldByName("KOKKU_SUMMA")->AsFloat(), 0);

    // Without a tax balance date nothing after the period counts.
    auto n = notice();
    n->P.Country = QStringLiteral("EE");
    // With a null balance date the debit of 05.04 is left out, so KM's balance equals its total of
    // -200 instead of -150.
    n->P.TaxBalanceDate = QDate();
    n->Run();
    EXPECT_EQ(lines(*n).first(), "KM|100|-200|0|-200|2024-04-23");

    // A refresh reads new rows into the same lines.
    companySql(QStringLiteral(
        "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, STATE, KANDE_NR, VERSIOON, KANDE_KUUP, KONTO_NR, VAL_KOOD, "
        "PVAL_KOOD, D_SUM, K_SUM) VALUES (50, 50, 0, 50, 1, '2024-03-25', '2400', 'EUR', 'EUR', 0, 5)"));
    // Ends the transaction that Run read in, so that Refresh starts a new one and can see the row
    // inserted meanwhile.
    n->trAruanne.Commit();
    n->Refresh();
    // The new credit of 5 moves both sums: 205 - 100 = 105 for the period and 100 - 305 = -205 in
    // total. The unchanged count of three below shows that a refresh replaces the lines and does
    // not append to them.
    EXPECT_EQ(lines(*n).first(), "KM|105|-205|0|-205|2024-04-23");
    EXPECT_EQ(n->tamAruPais.RecordCount(), 3);
    // Other tests sum account 2400 and expect the journal without this row. The checks above are
    // EXPECTs, which do not leave the test on failure, so this cleanup is still reached.
    companySql(QStringLiteral("DELETE FROM KANDE_READ WHERE REA_ID = 50"));
}

// A general number on the company overrides the numbers kept per tax group: KM and TM lose their
// 10001 and 10002, and XX, which has none, receives one. The same number is used for the tax and
// for the interest.
TEST_F(TaxNotices, GeneralReferenceNumberServesEveryLine)
{
    // The blanks around the number are deliberate; the lines must hold it trimmed.
    commonSql(QStringLiteral("UPDATE FIRMAD SET MAKSU_VIITENR_YLDINE = ' 777 ' WHERE FIR_KOOD = 'TN'"));
    auto n = notice();
    n->Run();
    // Can be cleared before the checks because Run has already put the number into the in-memory
    // lines.
    commonSql(QStringLiteral("UPDATE FIRMAD SET MAKSU_VIITENR_YLDINE = NULL WHERE FIR_KOOD = 'TN'"));
    for (n->tamAruPais.First(); !n->tamAruPais.Eof(); n->tamAruPais.Next()) {
        EXPECT_EQ(n->tamAruPais.FieldByName("MAKSU_VIITENUMBER")->AsString(), "777");
        EXPECT_EQ(n->tamAruPais.FieldByName("VIIVISE_VIITENUMBER")->AsString(), "777");
    }
}

// Two ways to fail: a group without any calculation, and a calculation whose sign code is out of
// range. Both must throw EAppError and leave the query closed, so no half-filled notice remains
// open.
TEST_F(TaxNotices, UndescribedOrFaultyCalculationsStopWithAMessage)
{
    auto none = notice();
    none->P.GroupCode = QStringLiteral("EIOLE");
    try {
        none->Run();
        ADD_FAILURE();
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), "Aruande arvutus kirjeldamata");
    }
    EXPECT_FALSE(none->quAruanne.Active());
    EXPECT_TRUE(none->tamAruPais.IsEmpty());

    // 7 lies outside the sign codes 0 to 5, so building the sum for TM fails although the other
    // kinds in the group are in order.
    commonSql(QStringLiteral("UPDATE MAKSU_LIIGI_ARVUTUS SET D_K_KOKKU = 7 WHERE ML_KOOD = 'TM'"));
    auto faulty = notice();
    EXPECT_THROW(faulty->Run(), EAppError);
    commonSql(QStringLiteral("UPDATE MAKSU_LIIGI_ARVUTUS SET D_K_KOKKU = 0 WHERE ML_KOOD = 'TM'"));
    EXPECT_FALSE(faulty->quAruanne.Active());
}

// --- the parameter dialog ------------------------------------------------------------

// A dialog for March 2024, notice group KUU, nothing else filled in.
std::unique_ptr<TfmMaksuTeatAruPar> marchDialog()
{
    // Every field that the checks look at is set or emptied here, so a case depends on nothing but
    // its own change. Entry 0 of the month list is the empty choice, which makes index 3 March.
    // The result passes CheckParams as it stands.
    auto d = std::make_unique<TfmMaksuTeatAruPar>();
    d->dblMaksuTeatGr->setKeyValue(QStringLiteral("KUU"));
    d->cbKuu->setCurrentIndex(3);
    d->AastaUpDown->setValue(2024);
    d->edMaksuSaldoKuup->clear();
    d->edIntrSaldoKuup->clear();
    d->edEttemKontoJaagiKuup->clear();
    d->edRIIGI_KOOD->clear();
    d->rbIntressEiNaita->setChecked(true);
    d->cbKoikMaksuTeatGr->setChecked(false);
    d->cbEttemaksuKontoJaak->setChecked(false);
    return d;
}

TEST_F(TaxNotices, ParameterChecksStopAtTheFirstFault)
{
    // Each case changes a fresh dialog and names the one message it must give. A message that ends
    // in a colon and a blank is just a prefix, to be followed by the date check's own text.
    struct Case {
        const char *what;
        std::function<void(TfmMaksuTeatAruPar &)> set;
        const char *message; // empty: accepted
    };
    // The dates are measured against the period end, 31.03.2024: the day itself is accepted and
    // the day before is refused. The interest date is reported as missing when the balance date is
    // empty too, as it otherwise falls back on that one.
    const Case cases[] = {
        { "no group", [](auto &d) { d.dblMaksuTeatGr->setKeyValue(QVariant()); },
            "Maksuteatise liik väärtustamata" },
        { "all groups need none",
            [](auto &d) {
                d.dblMaksuTeatGr->setKeyValue(QVariant());
                d.cbKoikMaksuTeatGr->setChecked(true);
            },
            "" },
        { "empty month", [](auto &d) { d.cbKuu->setCurrentIndex(0); }, "Periood väärtustamata" },
        { "year 0", [](auto &d) { d.AastaUpDown->setValue(0); }, "Periood väärtustamata" },
        { "balance on the period end", [](auto &d) { d.edMaksuSaldoKuup->setText("31.03.2024"); }, "" },
        { "balance a day earlier", [](auto &d) { d.edMaksuSaldoKuup->setText("30.03.2024"); },
            "Maksusaldo kuupäev ei saa olla väiksem perioodi lõpust" },
        { "balance no date", [](auto &d) { d.edMaksuSaldoKuup->setText("31.13.2024"); },
            "Maksusaldo seisuga: " },
        { "interest date from nothing", [](auto &d) { d.rbIntressIntrKuup->setChecked(true); },
            "Intressikuupäev väärtustamata" },
        { "interest date before the end",
            [](auto &d) {
                d.rbIntressIntrKuup->setChecked(true);
                d.edIntrSaldoKuup->setText("01.03.2024");
            },
            "Intressikuupäev ei saa olla väiksem perioodi lõpust" },
        { "prepayment without a date", [](auto &d) { d.cbEttemaksuKontoJaak->setChecked(true); },
            "Määrake ettemaksukonto seisu kuupäev" },
        { "prepayment before the end",
            [](auto &d) {
                d.cbEttemaksuKontoJaak->setChecked(true);
                d.edEttemKontoJaagiKuup->setText("15.03.2024");
            },
            "Ettemaksukonto seisu kuupäev ei saa olla väiksem perioodi lõpust" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto d = marchDialog();
        c.set(*d);
        QString message;
        // The right side is true for an empty message, so CheckParams must return true exactly in
        // the cases that expect no text.
        EXPECT_EQ(d->CheckParams(message), *c.message == 0);
        // A text that is no date is told by the date check, after the label.
        const QString expected = QString::fromUtf8(c.message);
        // The extra length test makes sure that something follows the label; the bare label would
        // otherwise pass as a match.
        if (expected.endsWith(QLatin1String(": ")))
            EXPECT_TRUE(message.startsWith(expected) && message.size() > expected.size())
                << message.toStdString();
        else
            EXPECT_EQ(message, expected);
    }
}

TEST_F(TaxNotices, PassedParametersBecomeTheNoticesOwn)
{
    auto d = marchDialog();
    d->edMaksuSaldoKuup->setText("10.04.2024");
    d->rbIntressIntrKuup->setChecked(true); // no interest date: the balance date's
    d->edRIIGI_KOOD->setText(" ee");
    d->cbEttemaksuKontoJaak->setChecked(true);
    d->edEttemKontoJaagiKuup->setText("05.04.2024");
    QString message;
    // CheckParams also tidies the dialog: it trims and capitalises the country and turns the
    // chosen radio button into IntrOpt. That is why it runs before NoticeParams collects the
    // values.
    ASSERT_TRUE(d->CheckParams(message)) << message.toStdString();
    EXPECT_EQ(d->edRIIGI_KOOD->text(), "EE");
    EXPECT_EQ(d->IntrOpt, "2");
    const TMaksuTeatisParams p = d->NoticeParams();
    EXPECT_EQ(p.PeriodEnd(), QDate(2024, 3, 31));
    EXPECT_EQ(p.GroupCode, "KUU");
    EXPECT_EQ(p.InterestOption, 2);
    EXPECT_EQ(p.InterestDate, QDate(2024, 4, 10));
    EXPECT_EQ(p.PrepaymentDate, QDate(2024, 4, 5));
    EXPECT_EQ(p.Country, "EE");

    // Ticking all groups wins over the group still selected in the list: the code comes out empty
    // and the notice gets a fixed collective name.
    d->cbKoikMaksuTeatGr->setChecked(true);
    ASSERT_TRUE(d->CheckParams(message));
    EXPECT_EQ(d->NoticeParams().Name, "Koondmaksuteatis");
    EXPECT_TRUE(d->NoticeParams().GroupCode.isEmpty());
}

TEST_F(TaxNotices, LoadedParametersFillTheDatesTheyLack)
{
    // Pins the current day to 12.04.2024, so that the default balance date, the day before, is a
    // known 11.04.2024.
    const TodayOverride today(QDate(2024, 4, 12));
    QStringList lines;
    {
        auto d = marchDialog();
        d->cbEttemaksuKontoJaak->setChecked(true);
        // Set directly, since marchDialog has chosen the button that shows no interest and
        // CheckParams is not called here. What SaveParams writes is this field.
        d->IntrOpt = QStringLiteral("2");
        d->SaveParams(&lines);
    }
    // Saved without dates: the balance date is yesterday, and option 2 takes it.
    TfmMaksuTeatAruPar d;
    d.LoadParams(&lines);
    EXPECT_EQ(d.GetMonth(), 3);
    EXPECT_EQ(d.GetYear(), 2024);
    EXPECT_EQ(d.GetGroupId(), "KUU");
    // Compared as a date, so the check does not depend on how the field formats it.
    EXPECT_EQ(rtl::dateFromText(d.edMaksuSaldoKuup->text()), QDate(2024, 4, 11));
    EXPECT_TRUE(d.rbIntressIntrKuup->isChecked());
    EXPECT_EQ(d.edIntrSaldoKuup->text(), d.edMaksuSaldoKuup->text());
    EXPECT_TRUE(d.edIntrSaldoKuup->isEnabled());
    EXPECT_TRUE(d.edEttemKontoJaagiKuup->isEnabled());

    // Any other option clears the interest date.
    lines.replaceInStrings(QStringLiteral("INTR_OPT=2"), QStringLiteral("INTR_OPT=x"));
    // Loaded into the same dialog on purpose: the earlier option 2 has to be undone, with its date
    // emptied and the field disabled. An unknown option ends up as no interest.
    d.LoadParams(&lines);
    EXPECT_TRUE(d.rbIntressEiNaita->isChecked());
    EXPECT_TRUE(d.edIntrSaldoKuup->text().isEmpty());
    EXPECT_FALSE(d.edIntrSaldoKuup->isEnabled());
}

// --- the window: payment file and print ---------------------------------------------------

class TaxNoticeWindow : public TaxNotices
{
protected:
    // The parameters, including the service article, are filled in before RunReport, which takes
    // its figures from them. The window therefore comes back already showing the three lines for
    // March.
    std::unique_ptr<TfmMaksuTeatisedAru> window()
    {
        auto w = std::make_unique<TfmMaksuTeatisedAru>(*dm);
        w->P() = notice()->P;
        w->P().ArticleId = QStringLiteral("TEENUS");
        w->RunReport();
        return w;
    }
};

TEST_F(TaxNoticeWindow, ThePaymentFileOffersOnlyThePayeesAccounts)
{
    auto w = window();
    {
        // Without an installed payment dialog the command has to end in an error and not do
        // nothing silently.
        ui::ScriptedScope boxes;
        EXPECT_THROW(w->mnuLooMakseFailClick(), EAppError); // nothing installed
    }
    QStringList offered;
    TMaksuTeatisMakseFail got;
    // The dialog is a replaceable handler shared by the whole program, and installing one returns
    // the one before. This one captures local variables by reference, so it must be taken out
    // again before the test ends.
    const auto previous = taxnotice::SetPaymentFileDialog(
        [&](QWidget *, const TMaksuTeatisMakseFail &payment, db::DataSet &accounts) {
            got = payment;
            for (accounts.First(); !accounts.Eof(); accounts.Next())
                offered << accounts.FieldByName("KOGUJA_NIMI")->AsString();
        });
    // The totals are shown: the first collector total pays 230.
    w->Data().tamKokku.First();
    // Which payee is paid follows from the current total. During the call the accounts are
    // narrowed to that collector, and the checks at the end show the narrowing lifted again: both
    // accounts are back and CollectorFilter is empty.
    w->mnuLooMakseFailClick();
    taxnotice::SetPaymentFileDialog(previous);
    EXPECT_EQ(offered, QStringList { "Maksuamet" });
    EXPECT_EQ(got.Payee, "Maksuamet");
    EXPECT_EQ(got.Amount, db::formatFloat(QStringLiteral("#,##0.00"), 230)); // the user's separators
    EXPECT_EQ(got.Currency, "EUR");
    EXPECT_EQ(got.Reference, "10001");
    // Empty because KM falls due on 23.04 and TM on 10.04, so the joined payment has no single
    // date.
    EXPECT_EQ(got.ValueDate, "");
    EXPECT_EQ(w->Data().MAKSUKOGUJA_PANGAKONTOD.RecordCount(), 2);
    EXPECT_TRUE(w->Data().CollectorFilter.isEmpty());
}

// Builds the smallest form that shows the nesting: a title with the notice name, a detail band for
// each line, and under it a sub-detail band for the line's tax kinds. The serialised result is
// what the test stores as the form's content.
QByteArray noticeForm()
{
    const auto text = [](const char *dataSet, const char *field, int left) {
        report::FormItem item;
        item.Kind = report::FormItemKind::DBText;
        item.DataSet = QString::fromLatin1(dataSet);
        item.DataField = QString::fromLatin1(field);
        item.Left = left;
        item.Width = 200;
        return item;
    };
    report::FormDefinition form;
    // The form's main data set drives the detail band; the sub-detail band names its own data set
    // and is repeated within each detail row.
    form.DataSet = QStringLiteral("DOKUMENDI_READ");
    report::FormBand title;
    title.Name = QStringLiteral("Pais");
    title.Type = report::BandType::Title;
    title.Height = 20;
    title.Items = { text("DOKUMENDI_PAIS", "NIMI", 0) };
    report::FormBand detail;
    detail.Name = QStringLiteral("Read");
    detail.Type = report::BandType::Detail;
    detail.Height = 20;
    detail.Items = { text("DOKUMENDI_READ", "ML_GR_NIMI", 0) };
    report::FormBand kinds;
    kinds.Name = QStringLiteral("Liigid");
    kinds.Type = report::BandType::SubDetail;
    kinds.DataSet = QStringLiteral("DOKUMENDI_REA_DETAILID");
    kinds.Height = 20;
    kinds.Items = { text("DOKUMENDI_REA_DETAILID", "ML_NIMI", 40) };
    form.Bands = { title, detail, kinds };
    return form.Save();
}

TEST_F(TaxNoticeWindow, PrintsThroughTheStoredFormAndKeepsTheWindowsRows)
{
    auto w = window();
    ui::ScriptedScope boxes;
    // No form is stored yet, so the print is refused with a message box and a false result, not
    // with an exception.
    EXPECT_FALSE(w->PrintNotice(taxnotice::PrintOption::Preview));
    EXPECT_EQ(boxes->texts(), QStringList { "Trükivorm kirjeldamata !" });

    commonSql(QStringLiteral("INSERT INTO TRYKIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES "
                             "(901, 9, 'Maksuteatis', %1)")
                  .arg(db::QuoteLiteral(QString::fromUtf8(noticeForm()))));
    // A guard and not a closing statement, because a failed ASSERT or the skip further down
    // returns from the test early and the form would stay in the common table.
    const auto removeForm
        = rtl::onScopeExit([] { commonSql(QStringLiteral("DELETE FROM TRYKIVORMID WHERE VORM_ID = 901")); });

    // The window stands on its second line.
    w->Data().tamAruPais.setRecNo(1);
    // Cancelling the print setup is an ordinary outcome and returns false, whereas the blank file
    // name further down throws once the setup has been accepted.
    boxes->answerModal(ui::mrCancel);
    EXPECT_FALSE(w->ExportPdf(QStringLiteral("x.pdf"), false));

    boxes->answerModal([](QDialog &dialog) {
        auto &setup = static_cast<TfmBaasPrintSetup &>(dialog);
        EXPECT_EQ(setup.cbArhiiviRtykk->text(), "Kasuta teist keelt");
        EXPECT_TRUE(setup.cbSelgitusMitmelReal->isHidden());
        dialog.accept();
    });
    EXPECT_THROW(w->ExportPdf(QStringLiteral(" "), false), EAppError);

    testsupport::TempDir dir;
    const QString target = dir.filePath(QStringLiteral("teatis.pdf"));
    boxes->answerModal([](QDialog &dialog) {
        static_cast<TfmBaasPrintSetup &>(dialog).cbArhiiviRtykk->setChecked(true);
        dialog.accept();
    });
    ASSERT_TRUE(w->ExportPdf(target, false));
    // Printing has to walk through all the lines, so the window's position is checked afterwards:
    // record numbers count from 0, and 1 is TM. The kinds must be filtered to TM again as well,
    // which leaves one, since TM2 has no accounts.
    EXPECT_EQ(w->Data().tamAruPais.RecNo(), 1);
    EXPECT_EQ(w->Data().tamAruPais.FieldByName("ML_GR_KOOD")->AsString(), "TM");
    EXPECT_EQ(w->Data().tamAruRead.RecordCount(), 1);

    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), target, QStringLiteral("-") });
    // waitForFinished also returns false when the program could not be started, so a machine
    // without pdftotext skips the text checks after the earlier ones have run.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) GTEST_SKIP() << "pdftotext is not available";
    const QString printed = QString::fromUtf8(p.readAllStandardOutput());
    // Every line with its own tax kinds, whatever line the window showed.
    for (const char *expected : { "Kuu maksud", "Käibemaks", "Tulumaks", "Muu", "KM", "TM", "XX" })
        EXPECT_TRUE(printed.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                   << printed.toStdString();
    EXPECT_EQ(printed.count(QStringLiteral("TM2")), 0);
}

// The registration takes its code and trimmed name from the notice's article, a quantity of one,
// the current day and not the period's, and the window caption as its description.
TEST_F(TaxNoticeWindow, APrintRegistersTheNoticesService)
{
    auto w = window();
    TServiceRegistration job;
    w->P().ArticleName = QStringLiteral(" Maksuteatis ");
    ASSERT_TRUE(w->FillServiceRegistration(job));
    EXPECT_EQ(job.Code, "TEENUS");
    EXPECT_EQ(job.Name, "Maksuteatis");
    EXPECT_EQ(job.Quantity, 1.0);
    EXPECT_EQ(job.Date, Today());
    EXPECT_EQ(job.Description, w->Caption());
    EXPECT_EQ(w->Caption(), "Kuu maksud 03/2024");
    // Without an article there is nothing to charge, and the false result tells the caller so.
    w->P().ArticleId.clear();
    TServiceRegistration none;
    EXPECT_FALSE(w->FillServiceRegistration(none));
}

// Reads the extra details of the notice group: its second name and its service article, whose name
// is looked up in the company's own article table. The code is stored with a trailing blank and
// still has to find article MT.
TEST_F(TaxNotices, TheNoticeGroupGivesItsSecondNameAndService)
{
    commonSql(QStringLiteral("UPDATE MAKSUTEATE_GRUPID SET MK_TEATE_GR_NIMI_2 = 'Monthly', TEATE_ART_ID = "
                             "'MT ' WHERE MK_TEATE_GR_KOOD = 'KUU'"));
    companySql(
        QStringLiteral("INSERT INTO ARTIKKEL (ART_ID, NIMI) VALUES ('MT', 'Maksuteatise koostamine')"));
    auto n = notice();
    // The result is kept and judged after both tables are restored, because ASSERT_TRUE would
    // leave the test before the cleanup.
    const bool found = n->ReadNoticeGroup();
    commonSql(QStringLiteral("UPDATE MAKSUTEATE_GRUPID SET MK_TEATE_GR_NIMI_2 = NULL, TEATE_ART_ID = NULL "
                             "WHERE MK_TEATE_GR_KOOD = 'KUU'"));
    companySql(QStringLiteral("DELETE FROM ARTIKKEL WHERE ART_ID = 'MT'"));
    ASSERT_TRUE(found);
    EXPECT_EQ(n->P.Name2, "Monthly");
    EXPECT_EQ(n->P.ArticleId, "MT");
    EXPECT_EQ(n->P.ArticleName, "Maksuteatise koostamine");
    n->P.GroupCode = QStringLiteral("kuu"); // codes are exact
    EXPECT_FALSE(n->ReadNoticeGroup());
}

TEST_F(TaxNoticeWindow, TheCommandAsksTheParametersAndOpensTheNotice)
{
    // Declared before the windows opened on it, so it is destroyed after them.
    QWidget mainWindow;
    ui::ScriptedScope boxes;
    // A cancelled parameter dialog opens no window, and the command returns null.
    boxes->answerModal(ui::mrCancel);
    EXPECT_EQ(taxnotice::OpenTaxNotices(*dm, &mainWindow, nullptr), nullptr);

    // The answer fills in the real dialog and presses its OK handler, so the parameters pass
    // through the dialog's own checks. Setting the group and month explicitly keeps the result
    // independent of what the dialog starts with.
    boxes->answerModal([](QDialog &dialog) {
        auto &d = static_cast<TfmMaksuTeatAruPar &>(dialog);
        d.cbKoikMaksuTeatGr->setChecked(false);
        d.dblMaksuTeatGr->setKeyValue(QStringLiteral("KUU"));
        d.cbKuu->setCurrentIndex(3);
        d.AastaUpDown->setValue(2024);
        d.edMaksuSaldoKuup->setText(QStringLiteral("10.04.2024"));
        d.cbEttemaksuKontoJaak->setChecked(false);
        d.btOkClick();
    });
    std::unique_ptr<TfmMaksuTeatisedAru> w(taxnotice::OpenTaxNotices(*dm, &mainWindow, nullptr));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Caption(), "Kuu maksud 03/2024");
    EXPECT_EQ(w->Data().tamAruPais.RecordCount(), 3);
    EXPECT_EQ(w->LinkCommand, "MAKSUTEATIS");

    // The window's link keys repeat the run.
    const QStringList keys = w->GetTsKeys();
    // This time the dialog is accepted untouched, so the group, period and balance date checked
    // below have to come from the link keys.
    boxes->answerModal(ui::mrOk);
    std::unique_ptr<TfmMaksuTeatisedAru> again(taxnotice::OpenTaxNotices(*dm, &mainWindow, nullptr, &keys));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->P().GroupCode, "KUU");
    EXPECT_EQ(again->P().PeriodEnd(), QDate(2024, 3, 31));
    EXPECT_EQ(again->P().TaxBalanceDate, QDate(2024, 4, 10));
}

} // namespace
