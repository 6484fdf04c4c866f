/*
 * Looks up currencies, countries, document types, problem accounts, correction accounts, tax
 * constants and capitalisation limits through a data module and checks both the answers and what
 * stays cached. Most tests sign in to a prepared test database, while the blank-code test uses an
 * unconnected module to show that no query is made. A cache object is created by the first lookup
 * that needs it, so the tests read the cache pointers and record counts as well as the values.
 * Some tests write rows from outside the module between two lookups; an open read transaction is
 * rolled back first where the new company row must be seen. Closing a company and opening another
 * shows which answers belong to one company.
 */
#include "common/dbcore/generalchart.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/rates.h"
#include "common/dbcore/referencecaches.h"
#include "common/shell/helperfun.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/common/dbcore/rates/ratessite.h"

#include <gtest/gtest.h>

using ratestest::D;
using ratestest::SignIn;
using ratestest::Site;
using testsupport::ErrorText;

// The key is the trimmed code, so " EUR " and "EUR" reach one record. The record's Code field
// still holds the text of the first request, blanks included, and must not be taken for the key.
TEST(CurrencyCache, BlanksFindTheSameRecordWhichKeepsTheFirstCode)
{
    auto dm = SignIn(QStringLiteral("RAT"));
    TValInfo *first = dm->Caches->FindValInfo(QStringLiteral(" EUR "));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name, QStringLiteral("euro"));
    EXPECT_EQ(first->Code, QStringLiteral(" EUR "));
    EXPECT_DOUBLE_EQ(first->Precision, 0.01);
    // Comparing pointers proves that the second lookup was answered from the cache and did not
    // build another record.
    EXPECT_EQ(dm->Caches->FindValInfo(QStringLiteral("EUR")), first);
    EXPECT_EQ(dm->Caches->ValCache->Count(), 1);
    EXPECT_EQ(dm->Caches->GetCurrencyName(QStringLiteral("USD")), QStringLiteral("USA dollar"));
    EXPECT_DOUBLE_EQ(dm->GetRoundingPrecision(QStringLiteral("USD")), 0.01);
    // The name and the precision of USD come from one shared record, so the count goes from 1 to 2
    // and not to 3.
    EXPECT_EQ(dm->Caches->ValCache->Count(), 2);
    dm->CloseCompany();
}

TEST(CurrencyCache, EmptyCodeAsksNothing)
{
    TdmTolvarMainData dm; // not connected: any query would fail
    EXPECT_EQ(dm.Caches->FindValInfo(QStringLiteral("   ")), nullptr);
    EXPECT_EQ(dm.Caches->GetCurrencyName(QString()), QString());
    EXPECT_EQ(dm.Caches->FindCountryInfo(QString()), nullptr);
    EXPECT_EQ(dm.Caches->FindDokType(QStringLiteral(" ")), nullptr);
    // -1 stands for no class, and a blank code gets the same answer as a code the table does not
    // have.
    EXPECT_EQ(dm.Caches->GetDokTypeClass(QString()), -1);
    EXPECT_EQ(dm.Caches->GetProblemAccount(QStringLiteral(" "), 0, -1), nullptr);
    // The caches are still unset here: a blank code is turned away before the cache is created,
    // not merely before the query is run.
    EXPECT_FALSE(dm.Caches->ValCache);
    EXPECT_FALSE(dm.Caches->RiikCache);
    EXPECT_FALSE(dm.Caches->DokTyypCache);
    EXPECT_FALSE(dm.Caches->ProbleemiKontoCache);

    // Rounding without a currency warns and gives cents, as the base does.
    ui::ScriptedScope boxes;
    // The scripted boxes must be in place before this call, because the warning goes to them.
    EXPECT_DOUBLE_EQ(dm.GetRoundingPrecision(QString()), 0.01);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Hoiatus"));
}

// A miss must not be remembered. The same module is asked for NOK before the code exists, after
// the company gets it and after the common database gets it, and the last answer has to change
// without closing the company.
TEST(CurrencyCache, UnknownCurrencyIsReportedAndAskedAgain)
{
    auto dm = SignIn(QStringLiteral("RAT"));
    EXPECT_EQ(dm->Caches->FindValInfo(QStringLiteral("NOK")), nullptr);
    EXPECT_EQ(ErrorText([&] { dm->GetRoundingPrecision(QStringLiteral("NOK")); }),
        QStringLiteral("Tundmatu valuuta 'NOK'"));

    // Known to the company but not to the common database: still no precision.
    Site().companySql(QStringLiteral("rat.fdb"),
        QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('NOK', 'kroon')"));
    if (dm->trBaasAndmed.InTransaction()) dm->trBaasAndmed.Rollback(); // the next read sees the new row
    EXPECT_EQ(ErrorText([&] { dm->GetRoundingPrecision(QStringLiteral("NOK")); }),
        QStringLiteral("Tundmatu valuuta 'NOK'"));

    // With this row in the common table the precision is read from YMARDUSTAPSUS: 0.5, although
    // the same module has refused NOK twice before.
    Site().commonSql(
        QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI, YMARDUSTAPSUS) VALUES ('NOK', 'kroon', 0.5)"));
    EXPECT_DOUBLE_EQ(dm->GetRoundingPrecision(QStringLiteral("NOK")), 0.5);
    dm->CloseCompany();
}

// The name and the precision have different sources: the company's own table is enough for a name,
// while the precision has to come from the common table. One cached record serves both and may be
// only half filled.
TEST(CurrencyCache, ACurrencyOnlyTheCompanyKnowsHasANameButNoPrecision)
{
    auto dm = SignIn(QStringLiteral("RAT"));
    Site().companySql(QStringLiteral("rat.fdb"),
        QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('ISK', 'Islandi kroon')"));
    if (dm->trBaasAndmed.InTransaction()) dm->trBaasAndmed.Rollback(); // the next read sees the new row

    // The name does not depend on the common table's precision.
    EXPECT_EQ(ErrorText([&] { dm->Caches->GetCurrencyName(QStringLiteral(" ISK")); }), QString());
    EXPECT_EQ(dm->Caches->GetCurrencyName(QStringLiteral("ISK")), QStringLiteral("Islandi kroon"));
    const TValInfo *info = dm->Caches->FindValInfo(QStringLiteral("ISK"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Name, QStringLiteral("Islandi kroon"));
    // A precision of 0 in the record means that none is known. Code that reads the field directly
    // has to expect it, whereas GetRoundingPrecision raises an error instead of handing the 0 on.
    EXPECT_DOUBLE_EQ(info->Precision, 0);

    // The precision of that currency is still refused, every time it is asked.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(ErrorText([&] { dm->GetRoundingPrecision(QStringLiteral("ISK")); }),
            QStringLiteral("Tundmatu valuuta 'ISK'"));
    // The refused precision requests have not damaged or removed the record, so the name is still
    // found.
    EXPECT_EQ(dm->Caches->GetCurrencyName(QStringLiteral("ISK")), QStringLiteral("Islandi kroon"));

    // Once the common table has it, the cached record takes it.
    Site().commonSql(QStringLiteral(
        "INSERT INTO VALUUTAD (VAL_KOOD, NIMI, YMARDUSTAPSUS) VALUES ('ISK', 'Islandi kroon', 1)"));
    EXPECT_DOUBLE_EQ(dm->GetRoundingPrecision(QStringLiteral("ISK")), 1);
    // The record is completed in place. The pointer taken before the common row existed is still
    // the cached one, and its Precision goes from 0 to 1 for everyone who holds it.
    EXPECT_EQ(dm->Caches->FindValInfo(QStringLiteral("ISK")), info);
    EXPECT_DOUBLE_EQ(info->Precision, 1);
    // Both rows are taken out again so that ISK is unknown to whatever uses these databases next.
    Site().commonSql(QStringLiteral("DELETE FROM VALUUTAD WHERE VAL_KOOD = 'ISK'"));
    Site().companySql(
        QStringLiteral("rat.fdb"), QStringLiteral("DELETE FROM VALUUTAD WHERE VAL_KOOD = 'ISK'"));
    dm->CloseCompany();
}

TEST(CountryCache, NamesFlagsAndVatNumbers)
{
    auto dm = SignIn();
    // The second argument picks the name: for EE, 0 gives "Eesti" and 1 gives "Estonia". US asked
    // with 1 still answers with an Estonian text, so a caller cannot count on an English name.
    EXPECT_EQ(dm->Caches->GetCountryName(QStringLiteral("EE"), 0), QStringLiteral("Eesti"));
    EXPECT_EQ(dm->Caches->GetCountryName(QStringLiteral(" EE"), 1), QStringLiteral("Estonia"));
    EXPECT_EQ(dm->Caches->GetCountryName(QStringLiteral("US"), 1), QStringLiteral("Ameerika Ühendriigid"));
    // An unknown country is no error: its name is empty and its flags are false, unlike an unknown
    // currency, whose precision is refused with a message.
    EXPECT_EQ(dm->Caches->GetCountryName(QStringLiteral("XX"), 0), QString());
    EXPECT_TRUE(dm->Caches->IsEuCountry(QStringLiteral("EE")));
    EXPECT_TRUE(dm->Caches->IsSepaCountry(QStringLiteral("GR")));
    EXPECT_FALSE(dm->Caches->IsIbanCountry(QStringLiteral("US")));
    EXPECT_FALSE(dm->Caches->IsEuCountry(QStringLiteral("XX")));
    const TRiikInfo *ee = dm->Caches->FindCountryInfo(QStringLiteral("EE"));
    ASSERT_NE(ee, nullptr);
    EXPECT_EQ(ee->IsoKood3, QStringLiteral("EST"));
    EXPECT_EQ(ee->IsoNumber3, QStringLiteral("233"));

    // The country comes from the two leading letters, in either case, and has to be a known one.
    // Greek VAT numbers begin with EL while the country code is GR, so "EL094014201" must give
    // "GR". "XX123" has no known country and "E" is too short, and both give an empty text.
    const struct {
        const char *vat;
        const char *country;
    } cases[] = {
        { "EL094014201", "GR" },
        { "ee100200300", "EE" },
        { "US12", "US" },
        { "XX123", "" },
        { "E", "" },
        { "", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            dm->Caches->GetCountryOfVatNumber(QString::fromLatin1(c.vat)), QString::fromLatin1(c.country))
            << c.vat;
}

// An installed lookup replaces the database as the source of countries. EE, which the database
// knows, therefore has no name here, because the lookup returns false for it.
TEST(CountryCache, TheFindersLookupTakesOver)
{
    auto dm = SignIn();
    QStringList asked;
    // Returning true means that the record has been filled in, and returning false means that the
    // country is unknown. The lambda holds a reference to the local list of asked codes, so it
    // must not stay installed after this test.
    auto previous = rates::SetCountryLookup([&](const QString &code, TRiikInfo &info) {
        asked << code;
        if (code != QLatin1String("ZZ")) return false;
        info.Name = QStringLiteral("Kusagil");
        info.OnEu = true;
        return true;
    });
    EXPECT_EQ(dm->Caches->GetCountryName(QStringLiteral("ZZ"), 0), QStringLiteral("Kusagil"));
    EXPECT_TRUE(dm->Caches->IsEuCountry(QStringLiteral("ZZ")));
    EXPECT_EQ(dm->Caches->GetCountryName(QStringLiteral("EE"), 0), QString());
    // ZZ was needed twice, for its name and for its EU flag, but appears once: the second request
    // was answered from the cache.
    EXPECT_EQ(asked, (QStringList { QStringLiteral("ZZ"), QStringLiteral("EE") }));
    // The lookup is set for the whole program and not for this module, so the previous one has to
    // be put back.
    rates::SetCountryLookup(previous);
}

TEST(DocumentTypeCache, ReadAgainForTheNextCompany)
{
    auto dm = SignIn(QStringLiteral("RAT"));
    // The code is trimmed before the lookup, so " ARVE " finds class 2, the one that company RAT
    // gives it.
    EXPECT_EQ(dm->Caches->GetDokTypeClass(QStringLiteral(" ARVE ")), 2);
    ASSERT_NE(dm->Caches->FindDokType(QStringLiteral("ARVE")), nullptr);
    EXPECT_EQ(dm->Caches->FindDokType(QStringLiteral("ARVE"))->Code, QStringLiteral("ARVE"));
    EXPECT_EQ(dm->Caches->GetDokTypeClass(QStringLiteral("POLE")), -1);
    dm->CloseCompany();
    // Closing the company drops this cache. Were it kept, the next company would get class 2 for
    // ARVE instead of its own 5.
    EXPECT_FALSE(dm->Caches->DokTyypCache);

    dm->OpenCompany(QStringLiteral("FIN"), dm->UserName, QString(), QStringLiteral("ADMINN"), 0);
    ASSERT_TRUE(dm->CompanyOpen);
    EXPECT_EQ(dm->Caches->GetDokTypeClass(QStringLiteral("ARVE")), 5);
    dm->CloseCompany();
}

// The second argument has to match the record, and the third narrows the search further, with -1
// accepting whatever the record has there. 1210 is found with -1 and with 1 but not with 2; 2190
// is found under 1 and not under 0.
TEST(ProblemAccounts, ByFieldAndDirectionOfTheOpenChart)
{
    auto dm = SignIn(QStringLiteral("RAT"));
    const TProbleemiKontoInfo *any = dm->Caches->GetProblemAccount(QStringLiteral(" 1210"), 0, -1);
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(any->GetField(1), QStringLiteral("1290")); // not the other chart's 1299
    EXPECT_EQ(any->GetField(2), QStringLiteral("8300"));
    EXPECT_EQ(any->GetField(8), QStringLiteral("Ostjad"));
    EXPECT_EQ(dm->Caches->GetProblemAccount(QStringLiteral("1210"), 0, 1), any);
    EXPECT_EQ(dm->Caches->GetProblemAccount(QStringLiteral("1210"), 0, 2), nullptr);
    EXPECT_NE(dm->Caches->GetProblemAccount(QStringLiteral("2190"), 1, -1), nullptr);
    EXPECT_NE(dm->Caches->GetProblemAccount(QStringLiteral("2190"), 1, 2), nullptr);
    EXPECT_EQ(dm->Caches->GetProblemAccount(QStringLiteral("2190"), 0, -1), nullptr);
    // The lookups above, hits and misses alike, have added nothing: the cache holds the two
    // records it was loaded with.
    EXPECT_EQ(dm->Caches->ProbleemiKontoCache->Count(), 2);

    // Loaded once: the next company's chart does not replace them.
    dm->CloseCompany();
    dm->OpenCompany(QStringLiteral("FIN"), dm->UserName, QString(), QStringLiteral("ADMINN"), 0);
    EXPECT_EQ(dm->Caches->GetProblemAccount(QStringLiteral("1210"), 1, -1), nullptr);
    EXPECT_NE(dm->Caches->GetProblemAccount(QStringLiteral("1290"), 1, -1), nullptr);
    dm->CloseCompany();
}

TEST(CorrectionAccounts, MostUsedOfTheOpenChart)
{
    auto dm = SignIn();
    // While the lists are closed the answer is an empty text; asking does not open them.
    EXPECT_EQ(dm->GetCorrIncomeAccount(), QString());
    EXPECT_EQ(dm->GetCorrExpenseAccount(), QString());
    // The module makes the lists details of the chart kinds: they answer for
    // the current kind and follow it.
    for (db::Query *q :
        { &dm->Rates->quKorrKontodMain, &dm->Rates->quKorrKontodTulu, &dm->Rates->quKorrKontodKulu })
        EXPECT_EQ(q->master(), &dm->GeneralChart->quKPLiigid) << q->Name.toStdString();
    db::Query &kinds = dm->GeneralChart->quKPLiigid;
    kinds.Open();
    // Chart ids are CHAR(10).
    ASSERT_TRUE(kinds.Locate(QStringLiteral("KPLAAN_ID"), QStringLiteral("EST").leftJustified(10)));
    dm->Rates->quKorrKontodTulu.Open();
    dm->Rates->quKorrKontodKulu.Open();
    EXPECT_EQ(dm->GetCorrIncomeAccount(), QStringLiteral("8510"));
    EXPECT_EQ(dm->GetCorrExpenseAccount(), QStringLiteral("8600"));
    // Moving the master is enough. The open detail lists follow it without being reopened, and the
    // accounts change from 8510 and 8600 to 9998 and 9999.
    ASSERT_TRUE(kinds.Locate(QStringLiteral("KPLAAN_ID"), QStringLiteral("MUU").leftJustified(10)));
    EXPECT_EQ(dm->GetCorrIncomeAccount(), QStringLiteral("9998"));
    EXPECT_EQ(dm->GetCorrExpenseAccount(), QStringLiteral("9999"));
    dm->Rates->quKorrKontodTulu.Close();
    EXPECT_EQ(dm->GetCorrIncomeAccount(), QString());
    kinds.Close();
}

// A new row gets its chart from the current master row at Append, so the master must be open and
// positioned first. The account number is the caller's to fill in, and Post refuses the row
// without it.
TEST(CorrectionAccounts, NewRowTakesTheChartAndNeedsAnAccount)
{
    auto dm = SignIn();
    db::Query &kinds = dm->GeneralChart->quKPLiigid; // the module's master of the list
    kinds.Open();
    // Chart ids are CHAR(10).
    ASSERT_TRUE(kinds.Locate(QStringLiteral("KPLAAN_ID"), QStringLiteral("MUU").leftJustified(10)));
    dm->Rates->quKorrKontodMain.Open();
    EXPECT_EQ(dm->Rates->quKorrKontodMain.RecordCount(), 1);

    dm->Rates->quKorrKontodMain.Append();
    EXPECT_EQ(dm->Rates->quKorrKontodMain.FieldByName(QStringLiteral("KPLAAN_ID"))->AsString().trimmed(),
        QStringLiteral("MUU"));
    dm->Rates->quKorrKontodMain.FieldByName(QStringLiteral("VAL_TULU"))->setAsString(QStringLiteral("8500"));
    EXPECT_EQ(ErrorText([&] { dm->Rates->quKorrKontodMain.Post(); }),
        QStringLiteral("Välja >Konto number< väärtustamine on kohustuslik"));
    // The refused Post leaves the new row in editing, so the missing field can be set and the same
    // row posted again.
    dm->Rates->quKorrKontodMain.FieldByName(QStringLiteral("KONTO_NR"))->setAsString(QStringLiteral("2000"));
    dm->Rates->quKorrKontodMain.Post();
    // The commit is needed for the second module, which reads through its own transaction.
    dm->trDefault.Commit();

    auto dm2 = SignIn();
    db::SqlStatement q(&dm2->trDefault);
    q.setSQL(QStringLiteral("select KPLAAN_ID from KONTO_KORR where KONTO_NR = '2000'"));
    q.ExecQuery();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.AsString(0).trimmed(), QStringLiteral("MUU"));
    q.Close();
}

TEST(TaxConstants, ValidOnTheDayInTheAskedCurrency)
{
    auto dm = SignIn();
    // The row valid on the date decides: 654 in March 2023, 700 from 1 July, none on the last day
    // of 2022. EEK_PIIR is a sum in kroons, so asking in EUR converts it: 15646.6 / 15.6466 =
    // 1000. SM_MAAR is no sum of money and stays 33 whatever currency is asked.
    const struct {
        const char *code;
        QDate date;
        const char *currency;
        double value;
        bool found;
    } cases[] = {
        { "MIN_PALK", D(2023, 3, 15), "", 654, true },
        { "MIN_PALK", D(2023, 7, 1), "", 700, true },
        { "MIN_PALK", D(2022, 12, 31), "", 0, false },
        { "MIN_PALK", D(2023, 3, 15), "EUR", 654, true }, // same currency: not converted
        { "SM_MAAR", D(2023, 3, 15), "USD", 33, true }, // a plain number stays
        { "EEK_PIIR", D(2012, 1, 1), "EUR", 15646.6 * 0.06391164853706237, true },
        { "EEK_PIIR", D(2010, 1, 1), "EEK", 15646.6, true },
        { "POLE", D(2023, 3, 15), "", 0, false },
    };
    for (const auto &c : cases) {
        // The flag starts as the opposite of the expected answer, so a call that leaves it
        // untouched fails the check.
        bool found = !c.found;
        EXPECT_NEAR(dm->Caches->GetTaxConstantValue(
                        QString::fromLatin1(c.code), &found, c.date, QString::fromLatin1(c.currency)),
            c.value, 1e-9)
            << c.code << " " << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(found, c.found) << c.code;
    }
    // The found flag is optional and may be null.
    EXPECT_DOUBLE_EQ(
        dm->Caches->GetTaxConstantValue(QStringLiteral("MIN_PALK"), nullptr, D(2023, 8, 1), QString()), 700);
}

TEST(CapitalisationLimit, ValidRowInTheAskedCurrency)
{
    auto dm = SignIn(QStringLiteral("RAT"));
    // The row valid in June 2011 is still in kroons, so the limit in euros is 10000 / 15.6466,
    // about 639.12.
    EXPECT_NEAR(
        dm->Caches->GetAssetCapitalisationLimit(QStringLiteral("EUR"), D(2011, 6, 1)), 10000 / 15.6466, 1e-9);
    EXPECT_NEAR(dm->Caches->GetAssetCapitalisationLimit(QStringLiteral("EEK"), D(2010, 6, 1)), 10000, 1e-9);
    EXPECT_NEAR(dm->Caches->GetAssetCapitalisationLimit(QStringLiteral("EUR"), D(2013, 1, 1)), 2000, 1e-9);
    EXPECT_NEAR(
        dm->Caches->GetAssetCapitalisationLimit(QStringLiteral("USD"), D(2013, 1, 1)), 2000 / 0.75, 1e-9);
    // Before the first valid row the limit is 0, not an error.
    EXPECT_DOUBLE_EQ(dm->Caches->GetAssetCapitalisationLimit(QStringLiteral("EUR"), D(2009, 12, 31)), 0);
    // A quote in the currency stays inside its literal.
    EXPECT_NE(ErrorText([&] {
        // The code has to reach the currency check whole: the expected message names E'R, where a
        // quote that ended the literal early would give an SQL error instead.
        dm->Caches->GetAssetCapitalisationLimit(QStringLiteral("E'R"), D(2013, 1, 1));
    }).indexOf(QStringLiteral("Tundmatu valuuta 'E'R'")),
        -1);
    dm->CloseCompany();

    auto other = SignIn(QStringLiteral("FIN"));
    // The limits belong to the company: RAT gives 2000 for this currency and day, FIN has none and
    // gives 0.
    EXPECT_DOUBLE_EQ(other->Caches->GetAssetCapitalisationLimit(QStringLiteral("EUR"), D(2013, 1, 1)), 0);
    other->CloseCompany();
}
