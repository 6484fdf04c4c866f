/*
 * Checks the tax notice, from a single due date up to a whole run over seeded books. The first two
 * tests call taxnotice::DueDate and taxnotice::AmountSql directly, with no fixture. The others
 * share TaxNotices: makeCompanies seeds the journal in the company and the tax setup in the common
 * data, notice() hands out an unrun TdmMaksuTeatis for March 2024, and Run fills the lines in
 * tamAruPais, their tax kinds in tamAruRead and the collector totals in tamKokku. Payment and
 * FollowCurrentLine work from the current row, so the tests position a table first. The stored
 * rows are shared too, so a test that changes them puts them back.
 */
#include "common/shell/helperfun.h"
#include "common/subledger/taxnoticedata.h"
#include "platform/db/field.h"
#include "tests/support/installation/companysuite.h"

#include <gtest/gtest.h>

namespace
{

// Due dates: the day of the following month, on past weekends and holidays.
TEST(TaxNoticeDueDate, FollowingMonthPastWeekendsAndHolidays)
{
    // Knows only Monday 15.04.2024, so DueDate has to recognise the weekend by itself: day 13
    // moves over Saturday 13 and Sunday 14 before this predicate stops it once more and it lands
    // on the 16th.
    const auto holiday = [](const QDate &d) { return d == QDate(2024, 4, 15); };
    struct Case {
        const char *day;
        int month, year;
        // An invalid date is the expected answer wherever the text gives no usable day: empty, not
        // a number, zero or negative. Blanks around a number do no harm, as the row with " 5 "
        // shows.
        QDate expected;
    };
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
        // Names the day text in a failure message, since all rows run through the same
        // expectation.
        SCOPED_TRACE(c.day);
        EXPECT_EQ(taxnotice::DueDate(QString::fromLatin1(c.day), c.month, c.year, holiday), c.expected);
    }
}

TEST(TaxNoticeSql, SignCodesOutsideTheSixAreRefused)
{
    // The values just outside either end of the range 0 to 5.
    for (int code : { -1, 6 }) {
        taxnotice::TAmountDef def;
        def.accounts = QStringLiteral("2400");
        def.signCode = code;
        QList<taxnotice::TBoundValue> params;
        try {
            taxnotice::AmountSql(def, QStringLiteral("P"), params);
            // Reached only when no exception came, which is the failure this test looks for.
            ADD_FAILURE() << code;
        } catch (const EAppError &e) {
            // The message has to carry the refused number, so that a wrong setup row can be found
            // from it.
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
    // The chart and journal go into the company's own seed, while the notice group, tax kinds,
    // calculations, reference numbers and holidays go into the common data through commonSql.
    static void makeCompanies()
    {
        QStringList seed;
        for (const char *account : { "1500", "2400", "2410", "2490" })
            seed << QStringLiteral(
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('%1', 'Maks', 0)")
                        .arg(QLatin1String(account));
        // One number serves as REA_ID, HEAD_ID and KANDE_NR, so each journal row is an entry of
        // its own with one side only. The extra row further down takes 99, and a later test 50, to
        // stay clear of these.
        int id = 0;
        // The arguments fill the placeholders from the lowest number up, so their order must
        // follow %1 to %5. %4 and %5 occur twice, which makes the currency sums equal to the EUR
        // sums.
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
        // The dates sort the 2400 rows into columns: 15.02 counts only in the total up to the
        // period's end, 10.03 and 20.03 count in both the period and the total, and 05.04 only in
        // what comes after the period.
        row("2024-02-15", "2400", 0, 100);
        row("2024-03-10", "2400", 0, 200);
        row("2024-03-20", "2400", 100, 0);
        row("2024-04-05", "2400", 50, 0);
        row("2024-03-31", "2410", 0, 80);
        // Account 2490 is both the tax account of XX and the prepayment account of the same
        // collector, so this credit gives a debt of 30 and a prepayment balance of -30.
        row("2024-03-15", "2490", 0, 30);
        row("2024-03-01", "1500", 40, 0);
        // A row of another version counts nowhere.
        seed << QStringLiteral("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, STATE, KANDE_NR, VERSIOON, "
                               "KANDE_KUUP, KONTO_NR, VAL_KOOD, "
                               "PVAL_KOOD, D_SUM, K_SUM) VALUES (99, 99, 1, 99, 1, '2024-03-10', '2400', "
                               "'EUR', 'EUR', 0, 1000)");
        addCompany(
            { QStringLiteral("TN"), QStringLiteral("tn.fdb"), QStringLiteral("KPLAAN_ID = 'EE'"), {}, seed });

        // In the calculations, code 3 comes out as credit minus debit and code 0 as debit minus
        // credit: for 2410 with K 80 that is 80 and -80. LV1 belongs to the same notice group and
        // points at 2400, but to another country, so it would show up as a fourth line if the
        // country were not respected.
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
    // The notice is returned before Run, so a test can still change its parameters. Country stays
    // unset here, which stands for the company's own.
    std::unique_ptr<TdmMaksuTeatis> notice(bool prepayment = false)
    {
        auto n = std::make_unique<TdmMaksuTeatis>(*dm);
        n->P.Month = 3;
        n->P.Year = 2024;
        n->P.GroupCode = QStringLiteral("KUU");
        n->P.Name = QStringLiteral("Kuu maksud");
        // Later than the payment of 05.04, so that the 50 counts as paid after the period.
        n->P.TaxBalanceDate = QDate(2024, 4, 10);
        n->P.PrepaymentWanted = prepayment;
        n->P.Currency = QStringLiteral("EUR");
        return n;
    }

    // code|per|total|after|balance|due date of each line, in order.
    static QStringList lines(TdmMaksuTeatis &n)
    {
        QStringList out;
        db::MemTable &t = n.tamAruPais;
        // Walks the notice's own table and leaves it at the end, so a caller that needs a current
        // line must move to it afterwards. Whole amounts print without decimals, and a missing
        // date as empty text.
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
    // tamAruRead normally shows only the kinds of the current line; the filter is lifted to see
    // those of all lines.
    n->tamAruRead.setFiltered(false);
    for (n->tamAruRead.First(); !n->tamAruRead.Eof(); n->tamAruRead.Next())
        kinds << n->tamAruRead.FieldByName("ML_KOOD")->AsString();
    EXPECT_EQ(kinds, (QStringList { "KM", "TM", "XX1" }));
    n->FollowCurrentLine();
    n->tamAruPais.First();
    // Called again after the move to KM, because the filter is set by this call. One of the three
    // kinds remains.
    n->FollowCurrentLine();
    EXPECT_EQ(n->tamAruRead.RecordCount(), 1);

    EXPECT_EQ(n->tamAruPais.FieldByName("MAKSU_VIITENUMBER")->AsString(), "10001");
    ASSERT_TRUE(n->TotalsShown);
    // Three lines give two totals: KM and TM together, XX alone. The checks below read these rows,
    // so the test stops here if the count differs.
    ASSERT_EQ(n->tamKokku.RecordCount(), 2);
    n->tamKokku.First();
    EXPECT_EQ(n->tamKokku.FieldByName("KOGUJA_NIMI")->AsString(), "Maksuamet");
    // KM's -150 and TM's -80.
    EXPECT_DOUBLE_EQ(n->tamKokku.FieldByName("MAKSU_JAAK")->AsFloat(), -230);
    // Differing due days leave the total without one.
    EXPECT_TRUE(n->tamKokku.FieldByName("MAKSUAEG")->IsNull());
    EXPECT_TRUE(n->tamKokku.FieldByName("MAKSUAEG_KUUP")->IsNull());

    // Taken from the current total, Maksuamet. A debt is negative in the balance but positive as
    // an amount to pay, so -230 becomes 230. With no common due date, the value date stays
    // invalid.
    const TMaksuTeatisPayment pay = n->Payment();
    EXPECT_EQ(pay.Payee, "Maksuamet");
    EXPECT_DOUBLE_EQ(pay.Amount, 230);
    EXPECT_EQ(pay.Reference, "10001");
    EXPECT_EQ(pay.Explanation, "Kuu maksud 03/2024");
    EXPECT_FALSE(pay.ValueDate.isValid());

    EXPECT_EQ(n->MAKSUKOGUJA_PANGAKONTOD.RecordCount(), 2);
}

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
    // Payment follows the move to the next total.
    n->tamKokku.Next();
    EXPECT_EQ(n->tamKokku.FieldByName("KOGUJA_NIMI")->AsString(), "Maksu'amet O'Brien");
    EXPECT_DOUBLE_EQ(n->tamKokku.FieldByName("ETTEM_KONTO_JAAK")->AsFloat(), -30);
    EXPECT_DOUBLE_EQ(n->Payment().Amount, 30);
    // The name holds apostrophes that would end an SQL literal early. It must travel as a bound
    // value and so never appear in the statement's text; the next check asks the same of the
    // account numbers.
    EXPECT_FALSE(n->quEttemaksuKontoJaak.SQL.join(' ').contains("Brien"));
    EXPECT_FALSE(n->quAruanne.SQL.join(' ').contains("2400"));
}

TEST_F(TaxNotices, CountryTaxDateAndRefresh)
{
    // Rows of another country count nothing; rows without one are the company's.
    auto lv = notice();
    // The lines still come from the company's setup, so there are three of them, each with a zero
    // total.
    lv->P.Country = QStringLiteral("LV");
    lv->Run();
    EXPECT_EQ(lv->tamAruPais.RecordCount(), 3);
    for (lv->tamAruPais.First(); !lv->tamAruPais.Eof(); lv->tamAruPais.Next())
        EXPECT_EQ(lv->tamAruPais.FieldByName("KOKKU_SUMMA")->AsFloat(), 0);

    // Without a tax balance date nothing after the period counts.
    auto n = notice();
    n->P.Country = QStringLiteral("EE");
    // The payment of 05.04 then drops out: KM's balance stays at its total of -200 instead of
    // -150.
    n->P.TaxBalanceDate = QDate();
    n->Run();
    EXPECT_EQ(lines(*n).first(), "KM|100|-200|0|-200|2024-04-23");

    // A refresh reads new rows into the same lines.
    companySql(QStringLiteral(
        "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, STATE, KANDE_NR, VERSIOON, KANDE_KUUP, KONTO_NR, VAL_KOOD, "
        "PVAL_KOOD, D_SUM, K_SUM) VALUES (50, 50, 0, 50, 1, '2024-03-25', '2400', 'EUR', 'EUR', 0, 5)"));
    // Ends the transaction the first run read in, since a snapshot older than the insert would not
    // show the new row.
    n->trAruanne.Commit();
    n->Refresh();
    // The extra credit of 5 moves the period to 205 - 100 = 105 and the total to 100 - 305 = -205.
    // The count below shows that the lines were replaced, not added again.
    EXPECT_EQ(lines(*n).first(), "KM|105|-205|0|-205|2024-04-23");
    EXPECT_EQ(n->tamAruPais.RecordCount(), 3);
    companySql(QStringLiteral("DELETE FROM KANDE_READ WHERE REA_ID = 50"));
}

TEST_F(TaxNotices, GeneralReferenceNumberServesEveryLine)
{
    // The blanks are there to be trimmed. The number must replace 10001 and 10002 on KM and TM,
    // and also serve XX, which has no reference numbers of its own.
    commonSql(QStringLiteral("UPDATE FIRMAD SET MAKSU_VIITENR_YLDINE = ' 777 ' WHERE FIR_KOOD = 'TN'"));
    auto n = notice();
    n->Run();
    // Can be cleared before the checks, because Run has already put the number into the lines in
    // memory.
    commonSql(QStringLiteral("UPDATE FIRMAD SET MAKSU_VIITENR_YLDINE = NULL WHERE FIR_KOOD = 'TN'"));
    for (n->tamAruPais.First(); !n->tamAruPais.Eof(); n->tamAruPais.Next()) {
        EXPECT_EQ(n->tamAruPais.FieldByName("MAKSU_VIITENUMBER")->AsString(), "777");
        EXPECT_EQ(n->tamAruPais.FieldByName("VIIVISE_VIITENUMBER")->AsString(), "777");
    }
}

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
    // A refused run leaves nothing half done: the query is closed and there are no lines.
    EXPECT_FALSE(none->quAruanne.Active());
    EXPECT_TRUE(none->tamAruPais.IsEmpty());

    // Only TM gets a code outside 0 to 5, yet the whole run must stop rather than give a notice
    // without it.
    commonSql(QStringLiteral("UPDATE MAKSU_LIIGI_ARVUTUS SET D_K_KOKKU = 7 WHERE ML_KOOD = 'TM'"));
    auto faulty = notice();
    EXPECT_THROW(faulty->Run(), EAppError);
    // Put back before the last check, as the other tests read the same calculation row.
    commonSql(QStringLiteral("UPDATE MAKSU_LIIGI_ARVUTUS SET D_K_KOKKU = 0 WHERE ML_KOOD = 'TM'"));
    EXPECT_FALSE(faulty->quAruanne.Active());
}

} // namespace
