/*
 * Checks the main master-data module: its lifetime, its parsing of numbers and names, the
 * variables it supplies to price formulas, the account classes of articles, and what it loads when
 * a company opens. Field handlers are tried on small in-memory tables, and the price tests swap in
 * one-row selects, so neither needs real articles. Account classes live in the common database and
 * are therefore set up with SQL inside their own test. The remaining tests use the seeded company
 * or none at all.
 */
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partners.h"
#include "common/masterdata/pricelists.h"
#include "common/masterdata/vatrates.h"
#include "common/shell/evaluator.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/rtl/formatsettings.h"
#include "tests/support/installation/masterdatasuite.h"

#include <gtest/gtest.h>

namespace
{

// One installation for the suite: company LADU on the Estonian chart.
class MasterDataFrame : public companytest::MasterDataSuite<MasterDataFrame>
{
public:
    static void makeCompanies()
    {
        // The three seed rows serve the company-opening test: a single VAT rate, partner 77 whose
        // SYSNIMI ties it to the signed-in user, and the parameter that makes the activity code
        // required.
        addCompany({ .code = QStringLiteral("LADU"),
            .file = QStringLiteral("ladu.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .seed = { QStringLiteral("INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD, KM_LIIK) "
                                     "VALUES (901, 22, 'Käibemaks 22%', 'T22', 'EE', 0)"),
                QStringLiteral("INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, SYSNIMI) "
                               "VALUES (77, 'Agent Admin', 2, 'ADMIN')"),
                QStringLiteral("INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_INT_VALUE) "
                               "VALUES ('PART_EMTAK_KOHUSTUSLIK', 1)") } });
    }

protected:
    void SetUp() override
    {
        // The expected values below count on the decimal comma, so it does not depend on the
        // machine's own settings.
        rtl::formatSettings().DecimalSeparator = QLatin1Char(',');
        MasterDataSuite::SetUp();
    }

    rtl::FormatSettingsGuard formats;
};

} // namespace

TEST_F(MasterDataFrame, TheModuleIsTheOneInstanceWhileItLives)
{
    EXPECT_EQ(dmLaduMainData, md.get());
    EXPECT_EQ(md->Main, dm.get());
    // Destroying the module must clear the global pointer, or later users would follow it to a
    // dead object.
    md.reset();
    EXPECT_EQ(dmLaduMainData, nullptr);
}

TEST_F(MasterDataFrame, NumericTextIsACalculationOrAPlainNumber)
{
    // Both comma and point work as the decimal sign: 2*3,5 and 2*3.5 are 7. An empty text counts
    // as 0, a space may separate thousands, and a leading minus may start a calculation, so -4+1
    // is -3.
    const struct {
        const char *text;
        double value;
    } cases[] = {
        { "", 0 },
        { "2*3,5", 7 },
        { "2*3.5", 7 },
        { "12*1,2", 14.4 },
        { "(100-5)/2", 47.5 },
        { "1 234,5", 1234.5 },
        { ",5", 0.5 },
        { "-4+1", -3 },
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(md->EvalNumericText(QString::fromUtf8(c.text)), c.value) << c.text;
    // A word is an error, not 0.
    EXPECT_ANY_THROW(md->EvalNumericText(QStringLiteral("kaks")));
}

TEST_F(MasterDataFrame, NumericFieldTakesACalculationAndAnEmptyTextGoesToTheMainHandler)
{
    db::MemTable t;
    t.addField(QStringLiteral("HIND"), db::FieldType::Float);
    t.CreateDataSet();
    t.Append();
    db::Field &price = *t.FieldByName(QStringLiteral("HIND"));
    // The table is local to the test, so the handler and the this it captures are gone before the
    // fixture is.
    price.OnSetText = [this](db::Field &f, const QString &text) { md->OnNumericFieldSetText(f, text); };
    price.setText(QStringLiteral("2*3,5"));
    EXPECT_DOUBLE_EQ(price.AsFloat(), 7);
    price.setText(QString());
    // An empty text clears the field to null here, whereas EvalNumericText makes 0 of it.
    EXPECT_TRUE(price.IsNull());
    EXPECT_ANY_THROW(price.setText(QStringLiteral("x")));
}

TEST_F(MasterDataFrame, NamesAreCleanedAtBothEndsAndInside)
{
    // Runs of blanks and tabs inside a name shrink to one space, and those at the ends go. Two
    // no-break spaces shrink to one that stays a no-break space.
    const struct {
        const char *text;
        const char *cleaned;
    } cases[] = {
        { "  Mets OÜ  ", "Mets OÜ" },
        { "\tMets\t\tOÜ\r\n", "Mets OÜ" },
        { "Mets  \t OÜ", "Mets OÜ" },
        { "Mets\u00a0\u00a0OÜ", "Mets\u00a0OÜ" },
        { " \t\r\n", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(TdmLaduMainData::CleanNameText(QString::fromUtf8(c.text)), QString::fromUtf8(c.cleaned))
            << c.text;

    db::MemTable t;
    t.addField(QStringLiteral("NIMI"), db::FieldType::String, 40);
    t.CreateDataSet();
    t.Append();
    db::Field &name = *t.FieldByName(QStringLiteral("NIMI"));
    // The handler is assigned as a plain function, so it needs no module object.
    name.OnSetText = &TdmLaduMainData::OnAsjaNimiSetText;
    name.setText(QStringLiteral("  Kask  AS "));
    EXPECT_EQ(name.AsString(), QStringLiteral("Kask AS"));
    name.setText(QStringLiteral("   "));
    // A name of nothing but blanks is stored as null, not as an empty text.
    EXPECT_TRUE(name.IsNull());
}

TEST_F(MasterDataFrame, PriceVariablesReadTheRuleArticleAndTheListCurrency)
{
    // Starts as true so that the false checked below can only have been written by the call.
    bool found = true;
    EXPECT_EQ(md->GetPriceVariable(QStringLiteral("BAASHIND"), found), 0);
    EXPECT_FALSE(found); // the articles are not open

    db::Query &articles = md->PriceLists->quArtiklidHinnakirjale;
    // RDB$DATABASE always has exactly one row in Firebird, so the select yields one made-up
    // article without touching the article tables.
    articles.setSQL(QStringLiteral(
        "select cast(12.5 as numeric(18,4)) as BAASHIND, 'EUR' as VAL_KOOD from RDB$DATABASE"));
    articles.Open();
    db::Query &head = md->PriceLists->quHKPais;
    // The list has the same currency as the article, EUR, which is why VAL_KURSS is expected to be
    // 1 further down.
    head.setSQL(QStringLiteral("select 'EUR' as VAL_KOOD from RDB$DATABASE"));
    head.Open();

    EXPECT_DOUBLE_EQ(md->GetPriceVariable(QStringLiteral("BAASHIND"), found), 12.5);
    EXPECT_TRUE(found);
    // BAASHIND and BAAS_HIND are two spellings of one variable.
    EXPECT_DOUBLE_EQ(md->GetPriceVariable(QStringLiteral("BAAS_HIND"), found), 12.5);
    EXPECT_TRUE(found);
    // Names are matched by case, so the lower-case spelling is unknown. An unknown name gives 0
    // with found set to false, and only found tells it from a real 0.
    EXPECT_EQ(md->GetPriceVariable(QStringLiteral("baashind"), found), 0);
    EXPECT_FALSE(found);
    EXPECT_DOUBLE_EQ(md->GetPriceVariable(QStringLiteral("VAL_KURSS"), found), 1);
    EXPECT_TRUE(found);
    EXPECT_EQ(md->GetPriceVariable(QStringLiteral("MUU"), found), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(md->GetPriceFunction(QStringLiteral("MAX"), nullptr, 0, found), 0);
    EXPECT_FALSE(found);
    EXPECT_FALSE(md->GetPriceCondition(QStringLiteral("ON"), found));
    EXPECT_FALSE(found);
    // Both queries are closed before the transaction they read in is rolled back.
    articles.Close();
    head.Close();
    dm->trBaasAndmed.Rollback();
}

TEST_F(MasterDataFrame, ArticleAccountClassesByIdAndByDefaultFlag)
{
    // Starts from an empty table so that only the two classes added below can be found.
    site->commonSql(QStringLiteral("DELETE FROM ART_KONT_KLASSID"));
    EXPECT_EQ(md->GetDefaultArticleAccountClass(true), 0); // no class at all
    // The lookup above has read the empty table; closing the query makes the next lookup read the
    // new rows.
    md->quArtKontKlassid.Close();
    site->commonSql(QStringLiteral(
        "INSERT INTO ART_KONT_KLASSID (ART_KONT_KLASS_ID, ART_KONT_KLASS_NIMI, ART_KULUKONTO, ART_LAOKONTO, "
        "ART_TULUKONTO, ART_TULUKONTO_EKSP, ART_TULUKONTO_EL, ART_TULUKONTO_EIKMKR, VAIKIMISI_LADUSTATUD, "
        "VAIKIMISI_MITTELADUST) VALUES (1, 'Kaubad', '4000', '2000', '3000', '3010', '3020', '3030', 0, 0)"));
    site->commonSql(
        QStringLiteral("INSERT INTO ART_KONT_KLASSID (ART_KONT_KLASS_ID, ART_KONT_KLASS_NIMI, ART_TULUKONTO, "
                       "VAIKIMISI_LADUSTATUD, VAIKIMISI_MITTELADUST) VALUES (2, 'Teenused', '3100', 1, 0)"));

    // Class 2 has VAIKIMISI_LADUSTATUD set and is the default for true. No class has
    // VAIKIMISI_MITTELADUST set, so asking with false gives 0.
    EXPECT_EQ(md->GetDefaultArticleAccountClass(true), 2);
    EXPECT_EQ(md->GetDefaultArticleAccountClass(false), 0); // none marked for other articles
    EXPECT_EQ(md->GetArticleAccountClassName(1), QStringLiteral("Kaubad"));
    EXPECT_EQ(md->GetArticleExpenseAccount(1), QStringLiteral("4000"));
    EXPECT_EQ(md->GetArticleStockAccount(1), QStringLiteral("2000"));
    EXPECT_EQ(md->GetArticleIncomeAccount(2), QStringLiteral("3100"));
    EXPECT_EQ(md->GetArticleExportIncomeAccount(1), QStringLiteral("3010"));
    EXPECT_EQ(md->GetArticleEuIncomeAccount(1), QStringLiteral("3020"));
    EXPECT_EQ(md->GetArticleIncomeAccountWithoutVatNumber(1), QStringLiteral("3030"));
    // An unknown class gives an empty name rather than an error, and zero or negative ids are
    // simply not found.
    EXPECT_TRUE(md->GetArticleAccountClassName(3).isEmpty());
    EXPECT_FALSE(md->FindArticleAccountClass(0));
    EXPECT_FALSE(md->FindArticleAccountClass(-1));
}

TEST_F(MasterDataFrame, ReopenQueryEnablesTheControlsAlsoWhenItFails)
{
    db::Query q(&dm->dbFirma, &dm->trBaasAndmed);
    q.setSQL(QStringLiteral("select 1 as A from RDB$DATABASE"));
    md->ReopenQuery(q);
    EXPECT_TRUE(q.Active());
    EXPECT_FALSE(q.ControlsDisabled());
    q.Close();
    // There is no such column, so opening fails. The controls must be enabled again on that path
    // too, or views bound to the query would stop updating.
    q.setSQL(QStringLiteral("select PUUDUB from RDB$DATABASE"));
    EXPECT_THROW(md->ReopenQuery(q), db::DbError);
    EXPECT_FALSE(q.ControlsDisabled());
    dm->trBaasAndmed.Rollback();
}

// What the main window has the module do once a company is open: the
// company's VAT rates, the signed-in user's agent and the activity-code switch.
TEST_F(MasterDataFrame, ACompanyOpeningLoadsRatesAgentAndActivitySwitch)
{
    // Shows that the agent is set by CompanyOpened and not already by making the module.
    EXPECT_EQ(md->Partners->CurrentAgentId, 0);
    md->CompanyOpened();
    // Asserted because the next line goes through the pointer.
    ASSERT_TRUE(md->Vat->VatRates);
    EXPECT_EQ(md->Vat->VatRates->Count(), 1);
    EXPECT_EQ(md->Partners->CurrentAgentId, 77);
    EXPECT_EQ(md->Partners->CurrentAgentName, QStringLiteral("Agent Admin"));
    EXPECT_TRUE(md->Partners->PartnerEmtakRequired);
}

// Every program makes the module right after the sign-in, before any
// company is open: making it and letting it go touches no database.
TEST_F(MasterDataFrame, IsMadeAndGoesBeforeACompanyIsOpen)
{
    // The fixture's module goes first, as the global pointer has room for only one instance.
    md.reset();
    auto signedIn = site->signIn();
    // The case means nothing if signing in has already opened a company.
    ASSERT_FALSE(signedIn->CompanyOpen);
    {
        // The inner block ends the module's life before the last check, which looks at the pointer
        // after the destructor has run.
        TdmLaduMainData module(*signedIn);
        EXPECT_EQ(dmLaduMainData, &module);
        EXPECT_FALSE(signedIn->trBaasAndmed.InTransaction());
    }
    EXPECT_EQ(dmLaduMainData, nullptr);
}
