/*
 * Edits articles through the register query and checks the field handlers, the checks made on
 * saving and the rows left in the database. A test opens the register on chosen articles, puts it
 * in edit or insert state, sets fields as typed text and ends with Post or Cancel; scalar() then
 * reads the tables directly. Settings on md->Articles steer the register and have to be in place
 * before the step they affect: DefaultStocked and CopySourceArtId before Append,
 * OnArticleCodeExists before a code or barcode is typed. Message boxes are caught by a
 * ScriptedScope, which has to exist before the box appears.
 */
#include "common/masterdata/articles.h"
#include "common/masterdata/articlevat.h"
#include "common/shell/helperfun.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/common/masterdata/articles/articlesite.h"
#include "tests/support/apperror.h"

#include <QDate>

namespace
{

class ArticleRegister : public ArticlesSuite
{
protected:
    TFilterQuery &articles() { return md->Articles->quArtiklid; }
    db::Field &art(const char *name) { return field(articles(), name); }

    // Opens the register on one article and starts editing it.
    void editArticle(const QString &code)
    {
        // Leaves the register in edit state on that one row; the caller finishes the edit.
        openArticles(QStringLiteral("A.ART_ID = '%1'").arg(code));
        ASSERT_FALSE(articles().IsEmpty());
        articles().Edit();
    }

    // A new article with the least a save needs.
    void startNewArticle(const QString &code)
    {
        // The filter on '-' opens the register without any of the articles the tests work on. A
        // register already open is kept as it is, so a test can start several articles one after
        // another.
        if (!articles().Active()) openArticles(QStringLiteral("A.ART_ID = '-'"));
        articles().Append();
        art("ART_ID").setText(code);
        art("NIMI").setText(QStringLiteral("Uus artikkel"));
    }

    QString errorOf(const std::function<void()> &run) { return testsupport::appErrorOf(run, QString()); }
};

} // namespace

TEST_F(ArticleRegister, ANewArticleTakesTheDefaultsOfTheCompany)
{
    // A positive setting gives 1, so 5 also ends as 1; 0 gives 0, and a negative one leaves the
    // field empty.
    const struct {
        int defaultStocked;
        QVariant stocked;
    } cases[] = { { 1, 1 }, { 5, 1 }, { 0, 0 }, { -1, QVariant() } };
    openArticles(QStringLiteral("A.ART_ID = '-'"));
    for (const auto &c : cases) {
        // Set before Append, because that is when the new row takes its defaults.
        md->Articles->DefaultStocked = c.defaultStocked;
        articles().Append();
        EXPECT_EQ(art("LADUSTATUD").Value(), c.stocked) << c.defaultStocked;
        articles().Cancel();
    }

    articles().Append();
    for (const char *zero : { "BAASARTIKKEL", "ART_KASUTUS", "MAHUB_PAKIAUTOMAATI", "VAJAB_ERITRANSPORTI",
             "PARTII_KOHUSTUSLIK", "VALI_ALATI_PARTII" })
        EXPECT_EQ(art(zero).Value(), QVariant(0)) << zero;
    EXPECT_EQ(art("ON_AKTIIVNE").AsInteger(), 1);
    EXPECT_EQ(art("ART_AVALIK").AsInteger(), 1);
    EXPECT_EQ(art("VAL_KOOD").AsString(), QStringLiteral("EUR"));
    EXPECT_EQ(art("KM_ID").AsInteger(), 1); // the company's default rate
    EXPECT_EQ(art("TEGEVUSALA_KOOD").AsString(), QStringLiteral("47"));
    EXPECT_EQ(art("EMTAK_KOOD").AsString(), QStringLiteral("4759"));
}

TEST_F(ArticleRegister, TheRegistersOwnStatementsPrepare)
{
    // The register's type keeps it out of the module-wide list of prepared
    // datasets: its stored select and edit statements are checked here.
    TArticlesQuery &register_ = md->Articles->quArtiklid;
    register_.Prepare();
    // Prepare has the server check a statement against the tables without running it, so the
    // insert, update and delete statements here change no data.
    for (const QString &sql : { register_.Update.InsertSQL, register_.Update.ModifySQL,
             register_.Update.DeleteSQL, register_.Update.RefreshSQL }) {
        db::SqlStatement statement(&dm->trBaasAndmed);
        statement.setSQL(sql);
        EXPECT_NO_THROW(statement.Prepare()) << sql.toStdString();
    }
}

TEST_F(ArticleRegister, TheRegisterReadsNamesLastPurchaseCostAndTodaysRate)
{
    // The three rows left out have later dates and higher costs than row 2, so any of them would
    // show at once if let in. Each fails on one point: row 3 has STATE 1, row 4 a source warehouse
    // in LAHTE_LADU, row 5 a negative KOGUS. Of the two that count, March with 70 beats January
    // with 60.
    for (const char *row :
        {
            // The newest confirmed purchase with a cost counts.
            "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID, DOK_TYYP_KOOD, DOK_KUUP, PART_ID, "
            "SIHT_LADU, STATE, MUUDAB_LADU, KOGUS, SOETUS_SISSE) VALUES (1, 10, 'LAUD', 'OAR', '2024-01-10', "
            "5, 1, 0, 1, "
            "2, 60)",
            "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID, DOK_TYYP_KOOD, DOK_KUUP, PART_ID, "
            "SIHT_LADU, STATE, MUUDAB_LADU, KOGUS, SOETUS_SISSE) VALUES (2, 11, 'LAUD', 'OAR', '2024-03-01', "
            "5, 1, 0, 1, "
            "1, 70)",
            // Not confirmed, a move between warehouses, a return: left out.
            "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID, DOK_TYYP_KOOD, DOK_KUUP, PART_ID, "
            "SIHT_LADU, STATE, MUUDAB_LADU, KOGUS, SOETUS_SISSE) VALUES (3, 12, 'LAUD', 'OAR', '2024-05-01', "
            "5, 1, 1, 1, "
            "1, 90)",
            "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID, DOK_TYYP_KOOD, DOK_KUUP, PART_ID, "
            "LAHTE_LADU, SIHT_LADU, STATE, MUUDAB_LADU, KOGUS, SOETUS_SISSE) VALUES (4, 13, 'LAUD', 'OAR', "
            "'2024-05-02', 5, 2, 1, 0, 1, 1, 91)",
            "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID, DOK_TYYP_KOOD, DOK_KUUP, PART_ID, "
            "SIHT_LADU, STATE, MUUDAB_LADU, KOGUS, SOETUS_SISSE) VALUES (5, 14, 'LAUD', 'OAR', '2024-05-03', "
            "5, 1, 0, 1, "
            "-1, 92)",
        })
        scalar(QString::fromLatin1(row));
    openArticles(QStringLiteral("A.ART_ID = 'LAUD'"));
    EXPECT_DOUBLE_EQ(art("VIIMANE_OSTU_SOETUS").AsFloat(), 70);
    EXPECT_EQ(art("ART_G_NIMI").AsString(), QStringLiteral("Mööbel"));
    EXPECT_EQ(art("ART_SUB_NIMI").AsString(), QStringLiteral("Lauad"));
    EXPECT_EQ(art("CN8_NIMI").AsString(), QStringLiteral("Puidust kontorimööbel"));
    EXPECT_EQ(art("KM_ID").AsInteger(), 1);
    // 100 with the 20 percent of rate 1 gives 120. The shown texts differ in precision: two
    // decimals with VAT, four for the base price.
    EXPECT_DOUBLE_EQ(art("BAASHIND_KM").AsFloat(), 120);
    EXPECT_EQ(art("BAASHIND_KM").Text(), QStringLiteral("120,00"));
    EXPECT_EQ(art("BAASHIND").Text(), QStringLiteral("100,0000"));
}

TEST_F(ArticleRegister, ATypedCodeIsNormalisedAndMustBeFree)
{
    // Runs of blanks and tabs inside the code shrink to one space and the ends are trimmed, so the
    // first two inputs give the same 'UUS KOOD'. Blanks alone count as no code.
    const struct {
        const char *typed;
        QVariant stored;
    } cases[] = {
        { "  UUS\t\tKOOD \r\n", QStringLiteral("UUS KOOD") },
        { "UUS  \t KOOD", QStringLiteral("UUS KOOD") },
        { " \t ", QVariant() },
    };
    openArticles(QStringLiteral("A.ART_ID = '-'"));
    articles().Append();
    for (const auto &c : cases) {
        art("ART_ID").setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(art("ART_ID").Value(), c.stored) << c.typed;
    }

    // Another article's code is refused and the field keeps its value.
    art("ART_ID").setText(QStringLiteral("UUS"));
    // The message names 'TOOL' without the blanks, so the code is normalised before it is looked
    // up.
    EXPECT_EQ(errorOf([&] { art("ART_ID").setText(QStringLiteral(" TOOL ")); }),
        QStringLiteral("Artikkel koodiga 'TOOL' on juba olemas"));
    EXPECT_EQ(art("ART_ID").AsString(), QStringLiteral("UUS"));
    articles().Cancel();

    // An edited article keeps its own code, and takes no other's.
    editArticle(QStringLiteral("LAUD"));
    // Typing the article's own code again must pass, so the check for a taken code has to leave
    // out the article being edited.
    art("ART_ID").setText(QStringLiteral("LAUD"));
    EXPECT_EQ(art("ART_ID").AsString(), QStringLiteral("LAUD"));
    EXPECT_FALSE(errorOf([&] { art("ART_ID").setText(QStringLiteral("TOOL")); }).isEmpty());
    art("ART_ID").setText(QStringLiteral("LAUD-2"));
    articles().Post();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from ARTIKKEL where ART_ID = 'LAUD-2'")).toInt(), 1);
    // Its VAT rate follows the renamed article.
    EXPECT_EQ(scalar(QStringLiteral("select KM_KOOD from ART_KM_MAARAD where ART_ID = 'LAUD-2'")).toString(),
        QStringLiteral("20"));
}

TEST_F(ArticleRegister, TheCardIsToldOfATakenCodeAndNothingIsStored)
{
    struct Call {
        QString code;
        bool isError;
        QString barcode;
    };
    std::vector<Call> calls;
    // With this hook set, a taken code is reported to it instead of raising the error expected in
    // the test above. Returning true does not let the code in: the field still ends as 'UUS'.
    md->Articles->OnArticleCodeExists
        = [&calls](db::DataSet &, const QString &code, bool isError, const QString &barcode) {
              calls.push_back({ code, isError, barcode });
              return true;
          };
    startNewArticle(QStringLiteral("UUS"));
    art("ART_ID").setText(QStringLiteral("TOOL"));
    // Fatal, since calls[0] is read next. The single call also shows that the free code 'UUS' was
    // not reported.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].code, QStringLiteral("TOOL"));
    EXPECT_TRUE(calls[0].isError);
    EXPECT_TRUE(calls[0].barcode.isEmpty());
    EXPECT_EQ(art("ART_ID").AsString(), QStringLiteral("UUS"));
}

TEST_F(ArticleRegister, ABarcodeOfAnotherArticleIsWarnedOfOrLeftToTheCard)
{
    const QString taken = QStringLiteral("4740000000024"); // TOOL's
    // Without a hook the barcode is stored and a warning box appears. With one, its answer decides
    // and no box is shown: true stores the barcode, false keeps the old one. Unlike a taken
    // article code, a shared barcode is not reported as an error.
    const struct {
        int hook; // -1 none, 0 refuses, 1 accepts
        bool stored;
        bool warned;
    } cases[] = { { -1, true, true }, { 1, true, false }, { 0, false, false } };
    for (const auto &c : cases) {
        ui::ScriptedScope boxes;
        QString toldCode, toldBarcode;
        // Starts as true, so that the false expected later can come only from the hook.
        bool toldError = true;
        md->Articles->OnArticleCodeExists = nullptr;
        if (c.hook >= 0)
            md->Articles->OnArticleCodeExists
                = [&, c](db::DataSet &, const QString &code, bool isError, const QString &barcode) {
                      toldCode = code;
                      toldError = isError;
                      toldBarcode = barcode;
                      return c.hook == 1;
                  };
        editArticle(QStringLiteral("LAUD"));
        art("JOON_KOOD").setText(QStringLiteral(" ") + taken + QStringLiteral(" "));
        EXPECT_EQ(art("JOON_KOOD").AsString(), c.stored ? taken : QStringLiteral("4740000000017")) << c.hook;
        if (c.hook >= 0) {
            EXPECT_EQ(toldCode, QStringLiteral("TOOL"));
            EXPECT_FALSE(toldError);
            EXPECT_EQ(toldBarcode, taken);
        }
        ASSERT_EQ(boxes->messages().size(), c.warned ? 1u : 0u) << c.hook;
        if (c.warned) {
            EXPECT_EQ(boxes->last().title, QStringLiteral("Hoiatus"));
            EXPECT_EQ(boxes->last().text,
                QStringLiteral("Artikkel joonkoodiga '4740000000024' on juba olemas (artiklikood 'TOOL')"));
        }
        articles().Post();
        // A refused barcode is not stored anywhere.
        EXPECT_EQ(scalar(QStringLiteral("select JOON_KOOD from ARTIKKEL where ART_ID = 'LAUD'")).toString(),
            c.stored ? taken : QStringLiteral("4740000000017"))
            << c.hook;
        articles().Close();
        // Puts LAUD's own barcode back for the next case, after the register is closed, so that
        // editArticle() reads the row afresh.
        scalar(QStringLiteral("update ARTIKKEL set JOON_KOOD = '4740000000017' where ART_ID = 'LAUD'"));
    }

    // A free barcode, the article's own and an empty one ask nobody.
    ui::ScriptedScope boxes;
    editArticle(QStringLiteral("LAUD"));
    art("JOON_KOOD").setText(QStringLiteral("4740000000017"));
    art("JOON_KOOD").setText(QStringLiteral("4749999999999"));
    EXPECT_EQ(art("JOON_KOOD").AsString(), QStringLiteral("4749999999999"));
    art("JOON_KOOD").setText(QStringLiteral("  "));
    EXPECT_TRUE(art("JOON_KOOD").IsNull());
    EXPECT_TRUE(boxes->messages().empty());
}

TEST_F(ArticleRegister, ThePriceWithVatAndTheBasePriceFollowEachOther)
{
    // Rate 1 is 20 percent, 2 is 9 and 4 is 24. A price with VAT is divided back: 10.90 / 1.09 =
    // 10. In the other direction the result is rounded to cents: 9.99 * 1.09 = 10.8891 becomes
    // 10.89. '2*6' is worked out to 12 first, and without a rate both prices are equal.
    const struct {
        int vatRate; // 0: none
        const char *field;
        const char *typed;
        double basePrice;
        double withVat;
    } cases[] = {
        { 1, "BAASHIND", "10", 10, 12 },
        { 1, "BAASHIND_KM", "12,00", 10, 12 },
        { 1, "BAASHIND_KM", "2*6", 10, 12 },
        { 2, "BAASHIND_KM", "10.90", 10, 10.9 },
        { 2, "BAASHIND", "9,99", 9.99, 10.89 },
        { 0, "BAASHIND_KM", "10", 10, 10 },
        { 4, "BAASHIND", "1", 1, 1.24 },
    };
    startNewArticle(QStringLiteral("HIND"));
    for (const auto &c : cases) {
        // The rate is set before the price, so that the typed price is converted with the rate of
        // its own case.
        if (c.vatRate > 0)
            art("KM_ID").setAsInteger(c.vatRate);
        else
            art("KM_ID").Clear();
        art(c.field).setText(QString::fromUtf8(c.typed));
        // The base price may come from a division, so it gets a small tolerance; the price with
        // VAT is expected to match its two decimals.
        EXPECT_NEAR(art("BAASHIND").AsFloat(), c.basePrice, 1e-9) << c.field << " " << c.typed;
        EXPECT_DOUBLE_EQ(art("BAASHIND_KM").AsFloat(), c.withVat) << c.field << " " << c.typed;
    }

    // Clearing the price clears its currency; a price gets today's currency.
    art("BAASHIND").setText(QString());
    EXPECT_TRUE(art("BAASHIND_KM").IsNull());
    EXPECT_TRUE(art("VAL_KOOD").IsNull());
    // Emptying the price took VAL_KOOD with it, so the 'EUR' can only have been filled in again by
    // this entry.
    art("BAASHIND_KM").setText(QStringLiteral("24"));
    EXPECT_EQ(art("VAL_KOOD").AsString(), QStringLiteral("EUR"));
    art("BAASHIND_KM").setText(QStringLiteral("  "));
    EXPECT_TRUE(art("BAASHIND").IsNull());
    EXPECT_ANY_THROW(art("BAASHIND").setText(QStringLiteral("kümme")));
}

TEST_F(ArticleRegister, ABasePriceNeedsACurrencyAndARepeatedMinimumIsNotStored)
{
    startNewArticle(QStringLiteral("HIND"));
    art("BAASHIND").setText(QStringLiteral("5"));
    art("VAL_KOOD").Clear();
    EXPECT_EQ(errorOf([&] { articles().Post(); }), QStringLiteral("Baashinna valuuta on kohustustuslik"));
    // The refused Post keeps the row in insert state, so the same article is completed and saved
    // below.
    EXPECT_EQ(articles().State(), db::DataSetState::Insert);

    // An own minimum of 0 without per-warehouse minimums goes empty.
    art("VAL_KOOD").setAsString(QStringLiteral("EUR"));
    art("MIN_KOGUS").setText(QStringLiteral("0"));
    articles().Post();
    EXPECT_TRUE(scalar(QStringLiteral("select MIN_KOGUS from ARTIKKEL where ART_ID = 'HIND'")).isNull());
    articles().Edit();
    // Here the 3 must survive, to show that the emptying is tied to the 0.
    art("MIN_KOGUS").setText(QStringLiteral("3"));
    articles().Post();
    EXPECT_DOUBLE_EQ(
        scalar(QStringLiteral("select MIN_KOGUS from ARTIKKEL where ART_ID = 'HIND'")).toDouble(), 3);
}

TEST_F(ArticleRegister, PerWarehouseMinimumsStandForTheArticlesOwn)
{
    scalar(QStringLiteral("INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (1, 'Pood')"));
    scalar(QStringLiteral("INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (2, 'Ladu')"));
    scalar(QStringLiteral("INSERT INTO ART_LADU_KOGUS (ART_LADU_KOGUS_ID, ART_ID, OMA_LADU_ID, MIN_KOGUS) "
                          "VALUES (1, 'LAUD', 1, 2)"));
    scalar(QStringLiteral("INSERT INTO ART_LADU_KOGUS (ART_LADU_KOGUS_ID, ART_ID, OMA_LADU_ID, MIN_KOGUS) "
                          "VALUES (2, 'LAUD', 2, 3.5)"));
    // Both articles get an own minimum of 4, but only LAUD has warehouse rows, so the pair covers
    // both ways the field is displayed.
    scalar(QStringLiteral("update ARTIKKEL set MIN_KOGUS = 4 where ART_ID in ('LAUD', 'TOOL')"));

    openArticles(QStringLiteral("A.ART_ID in ('LAUD', 'TOOL')"));
    ASSERT_EQ(art("ART_ID").AsString(), QStringLiteral("LAUD"));
    // The text adds up the warehouses, 2 + 3.5 = 5.5, while the field's own value stays 4.
    EXPECT_EQ(art("MIN_KOGUS").Text(), QStringLiteral("5,5"));
    articles().Edit();
    art("MIN_KOGUS").setText(QStringLiteral("9"));
    EXPECT_DOUBLE_EQ(art("MIN_KOGUS").AsFloat(), 4); // typing is ignored
    articles().Cancel();

    articles().Next();
    ASSERT_EQ(art("ART_ID").AsString(), QStringLiteral("TOOL"));
    EXPECT_EQ(art("MIN_KOGUS").Text(), QStringLiteral("4"));
    articles().Edit();
    // TOOL has no warehouse rows, so the entry counts and is worked out: 2*3 gives 6.
    art("MIN_KOGUS").setText(QStringLiteral("2*3"));
    EXPECT_EQ(art("MIN_KOGUS").Text(), QStringLiteral("6"));
    art("MIN_KOGUS").Clear();
    EXPECT_EQ(art("MIN_KOGUS").Text(), QString());
}

TEST_F(ArticleRegister, AnArticleMadeInactiveStaysInViewUntilAnotherIsSaved)
{
    openArticles();
    EXPECT_FALSE(
        articles().Locate(QStringLiteral("ART_ID"), QStringLiteral("VANA"))); // inactive: filtered out
    ASSERT_TRUE(articles().Locate(QStringLiteral("ART_ID"), QStringLiteral("TOOL")));
    articles().Edit();
    art("ON_AKTIIVNE").setAsInteger(0);
    articles().Post();
    EXPECT_EQ(art("ART_ID").AsString(), QStringLiteral("TOOL"));
    // The rows are read again with inactive articles filtered out; TOOL stays because it is the
    // article saved last.
    articles().Refresh();
    EXPECT_TRUE(articles().Locate(QStringLiteral("ART_ID"), QStringLiteral("TOOL")));

    ASSERT_TRUE(articles().Locate(QStringLiteral("ART_ID"), QStringLiteral("LAUD")));
    articles().Edit();
    art("NIMI").setText(QStringLiteral("Kirjutuslaud"));
    // This save makes LAUD the article saved last, so the next refresh drops TOOL.
    articles().Post();
    articles().Refresh();
    EXPECT_FALSE(articles().Locate(QStringLiteral("ART_ID"), QStringLiteral("TOOL")));

    // The choice list hides inactive articles only while filtered.
    TFilterQuery &lookup = md->Articles->quArtiklidLU;
    lookup.setSQL(TArticlesModule::ArticleSelectSql(QString(), false));
    lookup.Open();
    EXPECT_TRUE(lookup.Locate(QStringLiteral("ART_ID"), QStringLiteral("VANA")));
    lookup.setFiltered(true);
    EXPECT_FALSE(lookup.Locate(QStringLiteral("ART_ID"), QStringLiteral("VANA")));
}

TEST_F(ArticleRegister, ANewCopyTakesTheSourcesPackagingRatesAndExemptions)
{
    // These rows give LAUD a second VAT rate, a packaging and a tax exemption for the copy to take
    // over. The packaging has a start date, which the copy must come without.
    for (const char *row : {
             "INSERT INTO PAK_MAT (PAK_MAT_ID, PAK_MAT_NIMI) VALUES (1, 'Papp')",
             "INSERT INTO MYYGI_PAKENDID (MY_P_ID, ART_ID, PAK_MAT_ID, MY_P_KOGUS, MY_P_ALATES_KUUP) "
             "VALUES (1, 'LAUD', 1, 0.5, '2020-01-01')",
             "INSERT INTO ART_KM_MAARAD (ART_KM_MAARAD_ID, ART_ID, KM_KOOD, ART_KM_ALATES_KUUP) "
             "VALUES (100, 'LAUD', 'FI24', '2012-01-01')",
             "INSERT INTO MYYGIMAKSUD (MM_KOOD, MM_NIMI, MM_MAAR) VALUES ('LINN', 'Linna müügimaks', 1)",
             "INSERT INTO ART_MM_VABAST (ART_MM_VABAST_ID, ART_ID, MM_KOOD) VALUES (1, 'LAUD', 'LINN')",
         })
        scalar(QString::fromUtf8(row));

    // A copy started and cancelled copies nothing, and the next new
    // article is no copy.
    openArticles(QStringLiteral("A.ART_ID = '-'"));
    // Named before Append, and emptied again by Cancel as well as by a successful Post.
    md->Articles->CopySourceArtId = QStringLiteral("LAUD");
    articles().Append();
    articles().Cancel();
    EXPECT_TRUE(md->Articles->CopySourceArtId.isEmpty());
    startNewArticle(QStringLiteral("POLE-KOOPIA"));
    articles().Post();
    // A plain new article gets one rate row, for its default rate; a copy of LAUD would have had
    // two.
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from ART_KM_MAARAD where ART_ID = 'POLE-KOOPIA'")).toInt(), 1);
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from MYYGI_PAKENDID where ART_ID = 'POLE-KOOPIA'")).toInt(),
        0);

    md->Articles->CopySourceArtId = QStringLiteral("LAUD");
    startNewArticle(QStringLiteral("KOOPIA"));
    articles().Post();
    EXPECT_TRUE(md->Articles->CopySourceArtId.isEmpty());
    // The quantity 0.5 is copied but the start date 2020-01-01 is not, whereas the copied VAT rate
    // below keeps its date.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from MYYGI_PAKENDID where ART_ID = 'KOOPIA' "
                                    "and MY_P_ALATES_KUUP is null and MY_P_KOGUS = 0.5"))
                  .toInt(),
        1);
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from ART_MM_VABAST where ART_ID = 'KOOPIA'")).toInt(), 1);
    // The source's two rates; the default rate chosen for the copy is one of
    // them, so no third row is written.
    EXPECT_EQ(scalar(QStringLiteral(
                         "select list(KM_KOOD || ':' || coalesce(cast(ART_KM_ALATES_KUUP as varchar(10)), "
                         "''), ',') from "
                         "(select KM_KOOD, ART_KM_ALATES_KUUP from ART_KM_MAARAD where ART_ID = 'KOOPIA' "
                         "order by KM_KOOD)"))
                  .toString(),
        QStringLiteral("20:,FI24:2012-01-01"));
    EXPECT_EQ(art("KM_ID").AsInteger(), 1);
}

TEST_F(ArticleRegister, AnArticleMadeFromABaseArticleTakesItsGroups)
{
    editArticle(QStringLiteral("LAUD"));
    // LAUD starts in 1/11; naming the base article replaces both ids and their names with those of
    // BAAS, 2/21.
    art("BAAS_ART_ID").setText(QStringLiteral("BAAS"));
    EXPECT_EQ(art("ART_G_ID").AsInteger(), 2);
    EXPECT_EQ(art("ART_G_NIMI").AsString(), QStringLiteral("Teenused"));
    EXPECT_EQ(art("ART_SUB_ID").AsInteger(), 21);
    EXPECT_EQ(art("ART_SUB_NIMI").AsString(), QStringLiteral("Paigaldus"));

    // A base article without groups clears them; a group change clears the
    // sub-group, and a sub-group is taken only under a group.
    art("BAAS_ART_ID").setText(QStringLiteral("KAPP"));
    EXPECT_TRUE(art("ART_G_ID").IsNull());
    EXPECT_TRUE(art("ART_SUB_ID").IsNull());
    // The group was just emptied, so the entry is dropped without an error.
    art("ART_SUB_ID").setText(QStringLiteral("11"));
    EXPECT_TRUE(art("ART_SUB_ID").IsNull());
    // The group goes first, because the same sub-group 11 that was dropped above is accepted once
    // its group is set.
    art("ART_G_ID").setText(QStringLiteral("1"));
    art("ART_SUB_ID").setText(QStringLiteral("11"));
    EXPECT_EQ(art("ART_SUB_ID").AsInteger(), 11);
    art("ART_G_ID").setText(QStringLiteral("2"));
    EXPECT_TRUE(art("ART_SUB_ID").IsNull());
}

TEST_F(ArticleRegister, CodedFieldsShowTheirWords)
{
    // A table in memory with just the two fields is enough, as the text functions are static and
    // take only a field.
    db::MemTable t;
    t.addField(QStringLiteral("ART_KASUTUS"), db::FieldType::SmallInt);
    t.addField(QStringLiteral("ARVESTUS_MEETOD"), db::FieldType::SmallInt);
    t.CreateDataSet();
    t.Append();
    db::Field &use = field(t, "ART_KASUTUS");
    db::Field &method = field(t, "ARVESTUS_MEETOD");
    // The first column has words for 0 to 2, the second for 0 and 1; a number without a word is
    // shown as itself, so 2 is 'Ainult ost' in one and '2' in the other. -1 is not written to the
    // fields: it stands for Clear().
    const struct {
        int value; // -1: empty
        const char *use;
        const char *method;
    } cases[] = {
        { -1, "", "" },
        { 0, "(vaba)", "Läbi lao" },
        { 1, "Ainult müük", "Otse kuluks" },
        { 2, "Ainult ost", "2" },
        { 7, "7", "7" },
    };
    for (const auto &c : cases) {
        for (db::Field *f : { &use, &method })
            c.value < 0 ? f->Clear() : f->setAsInteger(c.value);
        EXPECT_EQ(TArticlesModule::quArtiklidART_KASUTUSGetText(use, true), QString::fromUtf8(c.use));
        EXPECT_EQ(
            TArticlesModule::quArtiklidARVESTUS_MEETODGetText(method, true), QString::fromUtf8(c.method));
        // For editing the plain number is given instead of the word, and an empty field stays
        // empty.
        const QString edited = c.value < 0 ? QString() : QString::number(c.value);
        EXPECT_EQ(TArticlesModule::quArtiklidART_KASUTUSGetText(use, false), edited);
        EXPECT_EQ(TArticlesModule::quArtiklidARVESTUS_MEETODGetText(method, false), edited);
    }
}
