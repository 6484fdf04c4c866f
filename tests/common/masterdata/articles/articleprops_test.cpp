/*
 * Sets property fields the way typing would and checks what the fields then show and what reaches
 * the database. The fixture can insert a fixed set of property types, choice values and uses; a
 * test opens the register on an article, opens the query under test and sets fields. The field
 * handlers convert, round, clear or refuse the input, and scalar() reads back the rows that Post
 * wrote. Order matters: property rows go in before the queries open, and a view's parameters are
 * set before its Open.
 */
#include "common/masterdata/articleprops.h"
#include "common/masterdata/articles.h"
#include "common/shell/helperfun.h"
#include "platform/db/field.h"
#include "tests/common/masterdata/articles/articlesite.h"
#include "tests/support/apperror.h"

#include <QSet>

namespace
{

// Holds the data and helpers the tests share and reaches the property module through the suite's
// md. A test that needs the property rows has to call addProperties() itself.
class ArticleProps : public ArticlesSuite
{
protected:
    TArticlePropsModule &props() { return *md->ArticleProps; }
    db::Query &values() { return props().quArtVarValues; }

    // Types: 1 'Värv' text, 2 'Kaal' number with 2 decimals, 3 'Vastupidav'
    // yes/no, 4 'Materjal' choice, 5 'Kirjeldus' long text. Choice values of
    // 4: 1 'Tamm' general, 2 'Kask' of group 2, 3 'Pärn' of base article
    // BAAS, 4 'Mänd' of sub-group 21. Uses of 1: 1 general, 2 group 1,
    // 3 sub-group 11, 4 sub-group 12, 5 group 2, 6 base article BAAS (2/21),
    // 7 base article LAUD (1/11).
    void addProperties()
    {
        // The ids are fixed because the expected results name rows by them. Types go in before the
        // values and uses that refer to them. A row's scope lies in the columns it fills, none
        // meaning general. Uses 6 and 7 carry group and sub-group besides the base article, so
        // they also fall within the scope of those groups.
        for (const char *row :
            {
                "INSERT INTO ART_VAR_TYYBID (ART_VAR_TYYP_ID, ART_VAR_TYYP_NIMI, ART_VAR_TYPE) VALUES (1, "
                "'Värv', 0)",
                "INSERT INTO ART_VAR_TYYBID (ART_VAR_TYYP_ID, ART_VAR_TYYP_NIMI, ART_VAR_TYPE, "
                "ART_VAR_DECIMALS) "
                "VALUES (2, 'Kaal', 1, 2)",
                "INSERT INTO ART_VAR_TYYBID (ART_VAR_TYYP_ID, ART_VAR_TYYP_NIMI, ART_VAR_TYPE) "
                "VALUES (3, 'Vastupidav', 2)",
                "INSERT INTO ART_VAR_TYYBID (ART_VAR_TYYP_ID, ART_VAR_TYYP_NIMI, ART_VAR_TYPE) VALUES (4, "
                "'Materjal', 3)",
                "INSERT INTO ART_VAR_TYYBID (ART_VAR_TYYP_ID, ART_VAR_TYYP_NIMI, ART_VAR_TYPE) "
                "VALUES (5, 'Kirjeldus', 4)",
                "INSERT INTO ART_VAR_VAR (ART_VAR_VAR_ID, ART_VAR_TYYP_ID, ART_VAR_VAR_VALUE_0) VALUES (1, "
                "4, 'Tamm')",
                "INSERT INTO ART_VAR_VAR (ART_VAR_VAR_ID, ART_VAR_TYYP_ID, ART_VAR_VAR_VALUE_0, ART_G_ID) "
                "VALUES (2, 4, 'Kask', 2)",
                "INSERT INTO ART_VAR_VAR (ART_VAR_VAR_ID, ART_VAR_TYYP_ID, ART_VAR_VAR_VALUE_0, BAAS_ART_ID) "
                "VALUES (3, 4, 'Pärn', 'BAAS')",
                "INSERT INTO ART_VAR_VAR (ART_VAR_VAR_ID, ART_VAR_TYYP_ID, ART_VAR_VAR_VALUE_0, ART_SUB_ID) "
                "VALUES (4, 4, 'Mänd', 21)",
                "INSERT INTO ART_VAR_USE (ART_VAR_USE_ID, ART_VAR_TYYP_ID) VALUES (1, 1)",
                "INSERT INTO ART_VAR_USE (ART_VAR_USE_ID, ART_VAR_TYYP_ID, ART_G_ID) VALUES (2, 1, 1)",
                "INSERT INTO ART_VAR_USE (ART_VAR_USE_ID, ART_VAR_TYYP_ID, ART_SUB_ID) VALUES (3, 1, 11)",
                "INSERT INTO ART_VAR_USE (ART_VAR_USE_ID, ART_VAR_TYYP_ID, ART_SUB_ID) VALUES (4, 1, 12)",
                "INSERT INTO ART_VAR_USE (ART_VAR_USE_ID, ART_VAR_TYYP_ID, ART_G_ID) VALUES (5, 1, 2)",
                "INSERT INTO ART_VAR_USE (ART_VAR_USE_ID, ART_VAR_TYYP_ID, ART_G_ID, ART_SUB_ID, "
                "BAAS_ART_ID) "
                "VALUES (6, 1, 2, 21, 'BAAS')",
                "INSERT INTO ART_VAR_USE (ART_VAR_USE_ID, ART_VAR_TYYP_ID, ART_G_ID, ART_SUB_ID, "
                "BAAS_ART_ID) "
                "VALUES (7, 1, 1, 11, 'LAUD')",
            })
            scalar(QString::fromUtf8(row));
    }

    // A new value row of the current article for the type, as the finder
    // leaves it when the property is chosen.
    void appendValue(int typeId, int kind, int decimals = 0)
    {
        // The row stays in insert state, and the caller ends it with Post or Cancel. Setting the
        // kind has effects of its own: it empties the value columns, and kind 2 starts with the
        // value 1, so a test sets its value after this helper.
        values().Append();
        field(values(), "ART_VAR_TYYP_ID").setAsInteger(typeId);
        field(values(), "ART_VAR_DECIMALS").setAsInteger(decimals);
        field(values(), "ART_VAR_TYPE").setAsInteger(kind);
    }

    // "use id:origin" of every row of a view.
    QSet<QString> rowsOf(db::Query &view)
    {
        // A set leaves row order out of the comparison. The scan ends past the last row, so
        // callers use Locate before they edit.
        QSet<QString> rows;
        for (view.First(); !view.Eof(); view.Next())
            rows
                << QStringLiteral("%1:%2").arg(view.Fields(0)->AsInteger()).arg(field(view, "YLDINE").Text());
        return rows;
    }

    // Gives the text of the application error that the call raises; the tests compare it with an
    // empty string where the call is expected to go through.
    QString errorOf(const std::function<void()> &run) { return testsupport::appErrorOf(run, QString()); }
};

} // namespace

TEST_F(ArticleProps, ATypesKindDecidesWhichSwitchesItKeeps)
{
    // The switches are all turned on before the kind is set, so a 0 here is a switch that the kind
    // takes away. Kinds 1 and 2 lose the permission for several values, kind 4 loses all three
    // switches.
    const struct {
        int kind;
        int several, searchable, highlighted;
    } cases[] = {
        { 0, 1, 1, 1 },
        { 1, 0, 1, 1 },
        { 2, 0, 1, 1 },
        { 3, 1, 1, 1 },
        { 4, 0, 0, 0 },
    };
    db::Query &types = props().quArtVarTyybid;
    types.Open();
    // The web shop is not in use: its switches are hidden.
    EXPECT_FALSE(field(types, "ART_VAR_IS_SEARCHABLE").Visible);
    for (const auto &c : cases) {
        types.Append();
        EXPECT_EQ(field(types, "ART_VAR_IS_SEARCHABLE").AsInteger(), 1);
        EXPECT_EQ(field(types, "ART_VAR_IS_HIGHLIGHT").AsInteger(), 0);
        EXPECT_EQ(field(types, "ART_VAR_TYYP_LUBA_MITU").AsInteger(), 0);
        field(types, "ART_VAR_TYYP_NIMI").setText(QStringLiteral("  Omadus ") + QString::number(c.kind));
        for (const char *flag : { "ART_VAR_IS_SEARCHABLE", "ART_VAR_IS_HIGHLIGHT", "ART_VAR_TYYP_LUBA_MITU" })
            field(types, flag).setText(QStringLiteral("jah"));
        field(types, "ART_VAR_TYPE").setAsInteger(c.kind);
        // Checked before Post, so setting the kind must itself have cleared the switch: with kind
        // 1 it falls from 1 to 0 here.
        EXPECT_EQ(field(types, "ART_VAR_TYYP_LUBA_MITU").AsInteger(), c.several) << c.kind;
        // Saving applies the rule again to a switch set after the kind.
        field(types, "ART_VAR_IS_SEARCHABLE").setText(QStringLiteral("1"));
        types.Post();
        const QString name = QStringLiteral("Omadus ") + QString::number(c.kind);
        EXPECT_EQ(field(types, "ART_VAR_TYYP_NIMI").AsString(), name);
        // The || joins the three switches into one text, so kind 1 reads '011' and kind 4 '000',
        // although the searchable switch was set to 1 again just before Post.
        EXPECT_EQ(
            scalar(QStringLiteral("select ART_VAR_TYYP_LUBA_MITU || ART_VAR_IS_SEARCHABLE || "
                                  "ART_VAR_IS_HIGHLIGHT from ART_VAR_TYYBID where ART_VAR_TYYP_NIMI = '%1'")
                       .arg(name))
                .toString(),
            QStringLiteral("%1%2%3").arg(c.several).arg(c.searchable).arg(c.highlighted))
            << c.kind;
        EXPECT_EQ(field(types, "ART_VAR_TYPE").Text(), TArticlePropsModule::ArtVarTypeText(c.kind));
    }
    EXPECT_EQ(TArticlePropsModule::ArtVarTypeText(9), QStringLiteral("9"));
}

TEST_F(ArticleProps, ANumberValueIsRoundedToItsTypesDecimals)
{
    addProperties();
    // 1.005 has no exact binary form and lies slightly below the half, so plain rounding of the
    // double would give 1.00; the expected 1.01 asks for decimal rounding. Halves go away from
    // zero: 2.5 becomes 3 and -2,5 becomes -3. Point and comma both work as decimal sign.
    const struct {
        int decimals;
        const char *typed;
        double stored;
        const char *shown;
        const char *edited;
    } cases[] = {
        { 2, "1.005", 1.01, "1,01", "1,01" },
        { 2, "1,005", 1.01, "1,01", "1,01" },
        { 0, "2.5", 3, "3", "3" },
        { 0, "-2,5", -3, "-3", "-3" },
        { 6, "1.1234567", 1.1235, "1,1235", "1,1235" }, // the column keeps 4
        { 2, "1234.5", 1234.5, "1 234,50", "1234,5" },
    };
    openArticles(QStringLiteral("A.ART_ID = 'TOOL'"));
    values().Open();
    for (const auto &c : cases) {
        appendValue(2, 1, c.decimals);
        field(values(), "ART_VAR_VALUE_IO").setText(QString::fromUtf8(c.typed));
        db::Field &number = field(values(), "ART_VAR_VALUE_1");
        EXPECT_DOUBLE_EQ(number.AsFloat(), c.stored) << c.typed;
        EXPECT_EQ(field(values(), "ART_VAR_VALUE_IO").Text(), QString::fromUtf8(c.shown)) << c.typed;
        // Text(false) is the text for editing: 1234.5 is shown with a thousands gap and two
        // decimals but edited as '1234,5'.
        EXPECT_EQ(number.Text(false), QString::fromUtf8(c.edited)) << c.typed;
        values().Cancel();
    }
    appendValue(2, 1, 2);
    EXPECT_ANY_THROW(field(values(), "ART_VAR_VALUE_IO").setText(QStringLiteral("palju")));
    EXPECT_TRUE(field(values(), "ART_VAR_VALUE_1").IsNull());
}

TEST_F(ArticleProps, AValueIsTypedInTheColumnOfItsKind)
{
    addProperties();
    // One input field, ART_VAR_VALUE_IO, takes the text, and the kind of the row decides which
    // column receives it. The typed 'ei' becomes 0 and is shown as 'Ei'. For a choice the text
    // lands in ART_VAR_VAR_VALUE_0, while the link that is saved is ART_VAR_VAR_ID.
    const struct {
        int typeId, kind;
        const char *typed;
        const char *valueField;
        QVariant stored;
        const char *shown;
    } cases[] = {
        { 1, 0, "Punane", "ART_VAR_VALUE_0", QStringLiteral("Punane"), "Punane" },
        { 3, 2, "ei", "ART_VAR_VALUE_2", 0, "Ei" },
        { 3, 2, "Jah", "ART_VAR_VALUE_2", 1, "Jah" },
        { 4, 3, "Tamm", "ART_VAR_VAR_VALUE_0", QStringLiteral("Tamm"), "Tamm" },
        { 5, 4, "Esimene rida\nteine rida", "ART_VAR_VALUE_4", QStringLiteral("Esimene rida\nteine rida"),
            "Esimene rida\nteine rida" },
    };
    openArticles(QStringLiteral("A.ART_ID = 'TOOL'"));
    values().Open();
    for (const auto &c : cases) {
        appendValue(c.typeId, c.kind);
        field(values(), "ART_VAR_VALUE_IO").setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(field(values(), c.valueField).Value(), c.stored) << c.typed;
        EXPECT_EQ(field(values(), "ART_VAR_VALUE_IO").Text(), QString::fromUtf8(c.shown)) << c.typed;
        if (c.kind == 3) field(values(), "ART_VAR_VAR_ID").setAsInteger(1); // as the finder chose it
        values().Post();
    }
    // The test does not set ART_VAR_VALUE_TYPE; it is filled from the kind. The inner select
    // orders the rows by id before list() joins them, so 0,2,2,3,4 matches the cases from top to
    // bottom.
    EXPECT_EQ(
        scalar(QStringLiteral("select list(ART_VAR_VALUE_TYPE, ',') from (select ART_VAR_VALUE_TYPE from "
                              "ART_VAR_VALUES where ART_ID = 'TOOL' order by ART_VAR_VALUE_ID)"))
            .toString(),
        QStringLiteral("0,2,2,3,4"));
    EXPECT_EQ(
        scalar(QStringLiteral("select ART_VAR_VAR_ID from ART_VAR_VALUES where ART_VAR_TYYP_ID = 4")).toInt(),
        1);
    // Saved while the web shop is not in use: the article list is told.
    EXPECT_TRUE(props().ArtVarValuesChanged);

    // The other languages are a text's only.
    appendValue(2, 1, 2);
    // The row is of kind 1, so the text is dropped without an error; the same text is kept below
    // on a row of kind 0.
    field(values(), "ART_VAR_VALUE_0_2").setText(QStringLiteral("Red"));
    EXPECT_TRUE(field(values(), "ART_VAR_VALUE_0_2").IsNull());
    values().Cancel();
    appendValue(1, 0);
    field(values(), "ART_VAR_VALUE_0_2").setText(QStringLiteral("Red"));
    EXPECT_EQ(field(values(), "ART_VAR_VALUE_0_2").AsString(), QStringLiteral("Red"));
}

TEST_F(ArticleProps, AKindChangeClearsTheValueAndANewYesNoStartsAsYes)
{
    addProperties();
    openArticles(QStringLiteral("A.ART_ID = 'TOOL'"));
    values().Open();
    appendValue(3, 2);
    EXPECT_EQ(field(values(), "ART_VAR_VALUE_2").AsInteger(), 1);
    EXPECT_EQ(field(values(), "ART_VAR_VALUE_IO").Text(), QStringLiteral("Jah"));

    // Two changes in a row, 2 to 0 and 0 to 1, so both a yes/no and a typed text have to
    // disappear. Without 'Sinine' in between, the check of ART_VAR_VALUE_0 would prove nothing.
    field(values(), "ART_VAR_TYPE").setAsInteger(0);
    field(values(), "ART_VAR_VALUE_IO").setText(QStringLiteral("Sinine"));
    field(values(), "ART_VAR_TYPE").setAsInteger(1);
    EXPECT_TRUE(field(values(), "ART_VAR_VALUE_0").IsNull());
    EXPECT_TRUE(field(values(), "ART_VAR_VALUE_2").IsNull());
    EXPECT_EQ(field(values(), "ART_VAR_VALUE_IO").Text(), QString());

    // A value left empty is not saved.
    EXPECT_EQ(errorOf([&] { values().Post(); }), QStringLiteral("Lisaomaduse väärtus määramata"));
    EXPECT_EQ(values().State(), db::DataSetState::Insert);
}

TEST_F(ArticleProps, ADerivedArticleShowsItsBaseArticlesValuesButCannotChangeThem)
{
    addProperties();
    // Three values on three articles: KAPP is made from BAAS and shows the first two, while LAUD's
    // shows that other articles stay out.
    scalar(QStringLiteral(
        "INSERT INTO ART_VAR_VALUES (ART_VAR_VALUE_ID, ART_ID, ART_VAR_TYYP_ID, ART_VAR_VALUE_TYPE, "
        "ART_VAR_VALUE_0) VALUES (1, 'BAAS', 1, 0, 'Valge')"));
    scalar(QStringLiteral(
        "INSERT INTO ART_VAR_VALUES (ART_VAR_VALUE_ID, ART_ID, ART_VAR_TYYP_ID, ART_VAR_VALUE_TYPE, "
        "ART_VAR_VALUE_1) VALUES (2, 'KAPP', 2, 1, 12.5)"));
    scalar(QStringLiteral(
        "INSERT INTO ART_VAR_VALUES (ART_VAR_VALUE_ID, ART_ID, ART_VAR_TYYP_ID, ART_VAR_VALUE_TYPE, "
        "ART_VAR_VALUE_0) VALUES (3, 'LAUD', 1, 0, 'Pruun')"));
    openArticles(QStringLiteral("A.ART_ID = 'KAPP'"));
    values().Open();
    QStringList shown;
    for (values().First(); !values().Eof(); values().Next())
        shown << field(values(), "ART_ID").AsString() + QLatin1Char(' ')
                + field(values(), "ART_VAR_TYYP_NIMI").AsString() + QLatin1Char(' ')
                + field(values(), "ART_VAR_VALUE_IO").Text();
    EXPECT_EQ(shown, (QStringList { QStringLiteral("KAPP Kaal 12,50"), QStringLiteral("BAAS Värv Valge") }));

    ASSERT_TRUE(values().Locate(QStringLiteral("ART_ID"), QStringLiteral("BAAS")));
    EXPECT_EQ(errorOf([&] { values().Edit(); }), QStringLiteral("Baasartikli omadus: ei saa siin muuta"));
    EXPECT_EQ(errorOf([&] { values().Delete(); }), QStringLiteral("Baasartikli omadus: ei saa siin muuta"));
    EXPECT_EQ(values().State(), db::DataSetState::Browse);

    ASSERT_TRUE(values().Locate(QStringLiteral("ART_ID"), QStringLiteral("KAPP")));
    values().Edit();
    field(values(), "ART_VAR_VALUE_IO").setText(QStringLiteral("13"));
    values().Post();
    values().Delete();
    // Row 2 is gone and rows 1 and 3 remain, so the delete took KAPP's own value and left the base
    // article's alone.
    EXPECT_EQ(scalar(QStringLiteral("select list(ART_VAR_VALUE_ID, ',') from (select ART_VAR_VALUE_ID from "
                                    "ART_VAR_VALUES order by 1)"))
                  .toString(),
        QStringLiteral("1,3"));
}

TEST_F(ArticleProps, EachViewShowsTheRowsThatReachItAndChangesOnlyItsOwn)
{
    addProperties();
    db::Query &groupView = props().quArtGVarUse;
    groupView.ParamByName(QStringLiteral("ART_G_ID")).setAsInteger(1);
    groupView.Open();
    // Uses 5 and 6 are missing because they belong to group 2. The text after the colon names the
    // wider or narrower level a row comes from and is empty for the view's own rows.
    EXPECT_EQ(rowsOf(groupView),
        (QSet<QString> { QStringLiteral("1:Üldine"), QStringLiteral("2:"), QStringLiteral("3:Allgrupp"),
            QStringLiteral("4:Allgrupp"), QStringLiteral("7:Baasartikkel") }));

    db::Query &subGroupView = props().quArtAllGVarUse;
    subGroupView.ParamByName(QStringLiteral("ART_G_ID")).setAsInteger(1);
    subGroupView.ParamByName(QStringLiteral("ART_SUB_ID")).setAsInteger(11);
    subGroupView.Open();
    // Use 4 drops out, as it belongs to sub-group 12; use 2 now comes from above and gets the
    // label of its group.
    EXPECT_EQ(rowsOf(subGroupView),
        (QSet<QString> { QStringLiteral("1:Üldine"), QStringLiteral("2:Grupp"), QStringLiteral("3:"),
            QStringLiteral("7:Baasartikkel") }));

    // The test gives baseView no parameters: it follows the article the register stands on, so
    // LAUD has to be opened first.
    openArticles(QStringLiteral("A.ART_ID = 'LAUD'"));
    db::Query &baseView = props().quBaasArtVarUse;
    baseView.Open();
    EXPECT_EQ(rowsOf(baseView),
        (QSet<QString> { QStringLiteral("1:Üldine"), QStringLiteral("2:Grupp"), QStringLiteral("3:Alamgrupp"),
            QStringLiteral("7:") }));

    const QString general = QStringLiteral("Üldine omadus, ei saa siin muuta!");
    const QString ofGroup = QStringLiteral("Artikligrupi omadus, ei saa siin muuta!");
    // A view may change rows of its own level and of narrower ones, but not those it inherits. So
    // use 3, of sub-group 11, is free in the views of the group and the sub-group and refused in
    // the base article's, and the general use 1 is refused in all three.
    const struct {
        db::Query *view;
        int use;
        QString error; // empty: the row can be changed
    } cases[] = {
        { &groupView, 1, general },
        { &groupView, 2, QString() },
        { &groupView, 3, QString() },
        { &groupView, 7, QString() },
        { &subGroupView, 1, general },
        { &subGroupView, 2, ofGroup },
        { &subGroupView, 3, QString() },
        { &subGroupView, 7, QString() },
        { &baseView, 1, general },
        { &baseView, 2, ofGroup },
        { &baseView, 3, ofGroup },
        { &baseView, 7, QString() },
    };
    for (const auto &c : cases) {
        // Located anew for each case, since rowsOf() and the case before have moved the cursor.
        ASSERT_TRUE(c.view->Locate(QStringLiteral("ART_VAR_USE_ID"), c.use));
        EXPECT_EQ(errorOf([&] { c.view->Edit(); }), c.error) << c.view->Name.toStdString() << " " << c.use;
        if (c.error.isEmpty()) {
            field(*c.view, "ART_VAR_REQUIRED").setText(QStringLiteral("jah"));
            c.view->Post();
        } else {
            EXPECT_EQ(errorOf([&] { c.view->Delete(); }), c.error);
        }
    }
    // Uses 3 and 7 were posted from several views and still appear once; use 1 is missing because
    // its changes were refused, uses 4 to 6 because no case touched them.
    EXPECT_EQ(
        scalar(QStringLiteral("select list(ART_VAR_USE_ID, ',') from (select ART_VAR_USE_ID from ART_VAR_USE "
                              "where ART_VAR_REQUIRED = 1 order by 1)"))
            .toString(),
        QStringLiteral("2,3,7"));
}

TEST_F(ArticleProps, NewRowsOfAViewTakeItsScope)
{
    addProperties();
    openArticles(QStringLiteral("A.ART_ID = 'LAUD'"));
    db::Query &uses = props().quBaasArtVarUse;
    uses.Open();
    uses.Append();
    field(uses, "ART_VAR_TYYP_ID").setAsInteger(2);
    // Group 1, sub-group 11 and the article's code come from LAUD; the test itself sets only the
    // type.
    EXPECT_EQ(field(uses, "ART_G_ID").AsInteger(), 1);
    EXPECT_EQ(field(uses, "ART_SUB_ID").AsInteger(), 11);
    EXPECT_EQ(field(uses, "BAAS_ART_ID").AsString(), QStringLiteral("LAUD"));
    EXPECT_EQ(field(uses, "ART_VAR_REQUIRED").AsInteger(), 0);
    uses.Post();

    // A value of the base article's property: the article alone.
    ASSERT_TRUE(uses.Locate(QStringLiteral("ART_VAR_USE_ID"), 7));
    // The choices follow the current row of uses. Use 7 is of type 1, so the new value gets type 1
    // and not the 2 of the row posted above.
    db::Query &choices = props().quBaasArtVarVar;
    choices.Open();
    choices.Append();
    EXPECT_EQ(field(choices, "ART_VAR_TYYP_ID").AsInteger(), 1);
    EXPECT_EQ(field(choices, "BAAS_ART_ID").AsString(), QStringLiteral("LAUD"));
    EXPECT_TRUE(field(choices, "ART_G_ID").IsNull());
    EXPECT_TRUE(field(choices, "ART_SUB_ID").IsNull());
    field(choices, "ART_VAR_VAR_VALUE_0").setText(QStringLiteral(" Pruun "));
    choices.Post();
    EXPECT_EQ(field(choices, "ART_VAR_VAR_VALUE_0").AsString(), QStringLiteral("Pruun"));
    EXPECT_EQ(field(choices, "YLDINE").Text(), QString());

    // A sub-group's value keeps its group empty; closing the uses closes
    // the values.
    db::Query &subGroupUses = props().quArtAllGVarUse;
    subGroupUses.ParamByName(QStringLiteral("ART_G_ID")).setAsInteger(2);
    subGroupUses.ParamByName(QStringLiteral("ART_SUB_ID")).setAsInteger(21);
    subGroupUses.Open();
    ASSERT_TRUE(subGroupUses.Locate(QStringLiteral("ART_VAR_USE_ID"), 6));
    db::Query &subGroupValues = props().quArtAllGVarVar;
    subGroupValues.Open();
    subGroupValues.Append();
    EXPECT_EQ(field(subGroupValues, "ART_SUB_ID").AsInteger(), 21);
    EXPECT_TRUE(field(subGroupValues, "ART_G_ID").IsNull());
    subGroupValues.Cancel();
    subGroupUses.Close();
    EXPECT_FALSE(subGroupValues.Active());

    // Closing the article closes its property views.
    md->Articles->quArtiklid.Close();
    EXPECT_FALSE(uses.Active());
}

TEST_F(ArticleProps, AnArticleChoosesAmongTheValuesThatReachIt)
{
    addProperties();
    // Tamm is general and reaches all three. KAPP has no group and gets Pärn through its base
    // article. BAAS itself gets Kask from group 2 and Mänd from sub-group 21 but not Pärn, since a
    // base article's values go to the articles made from it. LAUD, in 1/11, matches no scope but
    // the general one.
    const struct {
        const char *article;
        QStringList offered;
    } cases[] = {
        { "KAPP", { QStringLiteral("Pärn"), QStringLiteral("Tamm") } }, // made from BAAS, no group
        { "BAAS", { QStringLiteral("Kask"), QStringLiteral("Mänd"), QStringLiteral("Tamm") } }, // in 2/21
        { "LAUD", { QStringLiteral("Tamm") } },
    };
    db::Query &choices = props().quValiArtVarVar;
    for (const auto &c : cases) {
        // Closed first, so that the new parameters take effect with the next Open.
        choices.Close();
        choices.ParamByName(QStringLiteral("ART_VAR_TYYP_ID")).setAsInteger(4);
        choices.ParamByName(QStringLiteral("ART_ID")).setAsString(QLatin1String(c.article));
        choices.Open();
        QStringList offered;
        for (; !choices.Eof(); choices.Next())
            offered << field(choices, "ART_VAR_VAR_VALUE_0").AsString();
        // Sorted here, so the test does not depend on the order the query returns.
        offered.sort();
        EXPECT_EQ(offered, c.offered) << c.article;
    }
}
