// The article register's windows over a company with a small catalogue:
// the property types offered for one article, a choice value replaced
// everywhere, the article list's searches, and an article made on its card.

#include "common/masterdata/articleprops.h"
#include "common/masterdata/articles.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "warehouse/articles/articlecard.h"
#include "warehouse/articles/articlelist.h"
#include "warehouse/articles/artvartyybid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace artreg_test
{

// Types: 1 "Töötlus" (choice, required for sub-group 11), 2 "Kohvriga"
// (yes/no, for group 2), 3 "Märkus" (text, several values, general use),
// 4 "Vana" (no use). PRUSS50 (group 1/11) has a treatment; TRELL18 (2/21).
class ArticleRegister : public companytest::MasterDataSuite<ArticleRegister>
{
public:
    // KRUVI has a group but no sub-group, VANA1 is the one inactive article, and type 4 has no row
    // in ART_VAR_USE. The tests count on exactly these gaps, so a new article, type or use row
    // changes the expected lists in several of them.
    static void makeCompanies()
    {
        // Rows stand in the order of their references: groups before sub-groups, both before
        // articles, types before their choice values, uses and article values. The sequence
        // restarts at 100 so that generated ids stay clear of the value rows numbered 1 and 2 by
        // hand.
        const QStringList seed = {
            "INSERT INTO ART_GRUPP (ART_G_ID, NIMI) VALUES (1, 'Ehitusmaterjalid')",
            "INSERT INTO ART_GRUPP (ART_G_ID, NIMI) VALUES (2, 'Tööriistad')",
            "INSERT INTO ART_ALAMGRUPP (ART_SUB_ID, ART_G_ID, NIMI) VALUES (11, 1, 'Puitmaterjal')",
            "INSERT INTO ART_ALAMGRUPP (ART_SUB_ID, ART_G_ID, NIMI) VALUES (21, 2, 'Elektritööriistad')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, ART_G_ID, ART_SUB_ID, YHIK, BAASHIND, VAL_KOOD, LADUSTATUD, "
            "ON_AKTIIVNE) VALUES ('PRUSS50', 'Höövelpruss 50x100', 1, 11, 'jm', 3.2, 'EUR', 1, 1)",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, ART_G_ID, ART_SUB_ID, YHIK, BAASHIND, VAL_KOOD, LADUSTATUD, "
            "ON_AKTIIVNE) VALUES ('TRELL18', 'Akutrell 18 V', 2, 21, 'tk', 129, 'EUR', 1, 1)",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, ART_G_ID, YHIK, BAASHIND, VAL_KOOD, LADUSTATUD, "
            "ON_AKTIIVNE) "
            "VALUES ('KRUVI', 'O''Brieni kruvi', 1, 'pk', 8.5, 'EUR', 1, 1)",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, ART_G_ID, YHIK, BAASHIND, VAL_KOOD, LADUSTATUD, "
            "ON_AKTIIVNE) "
            "VALUES ('VANA1', 'Vana kruvi', 1, 'pk', 1, 'EUR', 1, 0)",
            "INSERT INTO ART_VAR_TYYBID (ART_VAR_TYYP_ID, ART_VAR_TYYP_NIMI, ART_VAR_TYPE, "
            "ART_VAR_TYYP_LUBA_MITU) "
            "VALUES (1, 'Töötlus', 3, 0)",
            "INSERT INTO ART_VAR_TYYBID (ART_VAR_TYYP_ID, ART_VAR_TYYP_NIMI, ART_VAR_TYPE) VALUES (2, "
            "'Kohvriga', 2)",
            "INSERT INTO ART_VAR_TYYBID (ART_VAR_TYYP_ID, ART_VAR_TYYP_NIMI, ART_VAR_TYPE, "
            "ART_VAR_TYYP_LUBA_MITU) "
            "VALUES (3, 'Märkus', 0, 1)",
            "INSERT INTO ART_VAR_TYYBID (ART_VAR_TYYP_ID, ART_VAR_TYYP_NIMI, ART_VAR_TYPE) VALUES (4, "
            "'Vana', 0)",
            "INSERT INTO ART_VAR_VAR (ART_VAR_VAR_ID, ART_VAR_TYYP_ID, ART_VAR_VAR_VALUE_0) VALUES (1, 1, "
            "'Immutatud')",
            "INSERT INTO ART_VAR_VAR (ART_VAR_VAR_ID, ART_VAR_TYYP_ID, ART_VAR_VAR_VALUE_0) VALUES (2, 1, "
            "'Immutamata')",
            "INSERT INTO ART_VAR_USE (ART_VAR_USE_ID, ART_VAR_TYYP_ID, ART_VAR_REQUIRED, ART_SUB_ID) VALUES "
            "(1, 1, 1, 11)",
            "INSERT INTO ART_VAR_USE (ART_VAR_USE_ID, ART_VAR_TYYP_ID, ART_VAR_REQUIRED, ART_G_ID) VALUES "
            "(2, 2, 0, 2)",
            "INSERT INTO ART_VAR_USE (ART_VAR_USE_ID, ART_VAR_TYYP_ID, ART_VAR_REQUIRED) VALUES (3, 3, 0)",
            "INSERT INTO ART_VAR_VALUES (ART_VAR_VALUE_ID, ART_ID, ART_VAR_TYYP_ID, ART_VAR_VALUE_TYPE, "
            "ART_VAR_VAR_ID) "
            "VALUES (1, 'PRUSS50', 1, 3, 1)",
            "INSERT INTO ART_VAR_VALUES (ART_VAR_VALUE_ID, ART_ID, ART_VAR_TYYP_ID, ART_VAR_VALUE_TYPE, "
            "ART_VAR_VALUE_0) "
            "VALUES (2, 'PRUSS50', 3, 0, 'sile')",
            "ALTER SEQUENCE GEN_ART_VAR_VALUES_ID RESTART WITH 100",
        };
        addCompany({ .code = QStringLiteral("AR"),
            .file = QStringLiteral("ar.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = seed });
    }

protected:
    // The unique_ptr takes over the pointer NewList returns. As a local of the test it is
    // destroyed before the fixture is torn down, so the list goes before the transaction it works
    // in.
    template <class L> std::unique_ptr<L> make()
    {
        return std::unique_ptr<L>(TfmListBaas::NewList<L>(nullptr, &dm->trBaasAndmed, true, 0));
    }
    // One column of the whole result in the order shown. FetchAll comes before RecordCount so that
    // the loop covers every row, and trimming keeps padding out of the comparisons. A missing or
    // closed data set gives an empty list, the same as a query without rows.
    static QStringList column(TfmListBaas &list, const char *field)
    {
        QStringList out;
        db::DataSet *ds = list.GetDataSet();
        if (!ds || !ds->Active()) return out;
        ds->FetchAll();
        const int index = ds->FieldByName(QLatin1String(field))->Index();
        for (int r = 0; r < ds->RecordCount(); ++r)
            out << ds->textAt(r, index, false).trimmed();
        return out;
    }

    // Answers are queued here before the call that asks for them, and the texts of the boxes can
    // be read back afterwards. GoogleTest builds a new fixture for each test, so every test has a
    // scope of its own.
    ui::ScriptedScope boxes;
};

// Goes from the unrestricted list to a target article, then to a choice, and back to the
// unrestricted list. The one list object is used throughout, so each part starts from the state
// the former left.
TEST_F(ArticleRegister, ForOneArticleOnlyTheTypesOfItsUsesAreOfferedAndOnlyThoseChosen)
{
    auto list = make<TfmArtVarTyybid>();
    list->RunQuery(true);
    // Kohvriga, Märkus, Töötlus, Vana: the order of the names gives the ids 2, 3, 1, 4.
    EXPECT_EQ(column(*list, "ART_VAR_TYYP_ID"), (QStringList { "2", "3", "1", "4" })); // by name

    // The required column runs parallel to the expected ids. PRUSS50 matches the uses of types 1
    // and 3 and has a value of both, but only type 3 allows several, so 3 remains. KRUVI has no
    // sub-group, so the use for sub-group 11 does not reach it.
    const struct {
        const char *article;
        QStringList expected;
        QStringList required;
    } cases[] = {
        // Its treatment is set and it takes one value; a note may come again.
        { "PRUSS50", { "3" }, { "0" } },
        // Group 2's case and the general note.
        { "TRELL18", { "2", "3" }, { "0", "0" } },
        { "KRUVI", { "3" }, { "0" } },
    };
    for (const auto &c : cases) {
        list->SetTargetArticle(QString::fromLatin1(c.article));
        // Setting a target must leave the box ticked. Unticked, the list would show all four types
        // and the comparisons below would test something else.
        ASSERT_TRUE(list->cbAinultLubatud->isChecked());
        list->RunQuery(true);
        EXPECT_EQ(column(*list, "ART_VAR_TYYP_ID"), c.expected) << c.article;
        EXPECT_EQ(column(*list, "ART_VAR_REQUIRED"), c.required) << c.article;
    }

    // A new article of sub-group 11 must have its treatment.
    pendingSql(QStringLiteral("INSERT INTO ARTIKKEL (ART_ID, NIMI, ART_G_ID, ART_SUB_ID, LADUSTATUD) VALUES "
                              "('UUS', 'Uus pruss', 1, 11, 1)"));
    // UUS shares the sub-group of PRUSS50 but has no values yet, so type 1 is still offered and
    // carries the required mark 1 from its use row. Type 3 comes first because Märkus sorts before
    // Töötlus.
    list->SetTargetArticle(QStringLiteral("UUS"));
    list->RunQuery(true);
    EXPECT_EQ(column(*list, "ART_VAR_TYYP_ID"), (QStringList { "3", "1" }));
    EXPECT_EQ(column(*list, "ART_VAR_REQUIRED"), (QStringList { "0", "1" }));
    // AcceptSelection takes the row the cursor stands on, hence the Locate first.
    list->GetDataSet()->Locate(QStringLiteral("ART_VAR_TYYP_ID"), 1);
    list->AcceptSelection();
    EXPECT_EQ(list->ResultCode, QStringLiteral("1"));
    // ChosenType is the kind of the property, 3 for a choice, and not its id, which is in
    // ResultCode.
    EXPECT_EQ(list->ChosenType, QStringLiteral("3"));

    // Unticked, every type is listed, and none can be chosen for the article.
    list->ResultCode.clear();
    // ResultCode still held "1" from the accepted row. It had to be emptied first, or the check
    // that nothing was chosen would see the old value.
    list->cbAinultLubatud->setChecked(false);
    list->RunQuery(true);
    EXPECT_EQ(column(*list, "ART_VAR_TYYP_ID").size(), 4);
    list->AcceptSelection();
    EXPECT_TRUE(list->ResultCode.isEmpty());

    // A typed name goes in bound.
    list->edNimi->setText(QStringLiteral("x' or '1'='1"));
    list->RunQuery(true);
    // Pasted into the SQL, the text would make the condition true for all four types. Bound, it is
    // just a name that no type has. The box is still unticked, so it is not the article that
    // empties the list.
    EXPECT_TRUE(column(*list, "ART_VAR_TYYP_ID").isEmpty());
    pendingSql(QStringLiteral("DELETE FROM ARTIKKEL WHERE ART_ID = 'UUS'"));
    // CommitRetaining writes the deletion but keeps the transaction context, which the list is
    // still using.
    dm->trBaasAndmed.CommitRetaining();
}

// One form is taken through all kinds in turn, so the flags must come back on as well as go off:
// several values are allowed for kind 0, not for 1 and 2, and again for 3.
TEST_F(ArticleRegister, TheTypeFormEnablesItsFlagsByKind)
{
    TArticlePropsModule &props = *md->ArticleProps;
    props.quArtVarTyybid.Open();
    ASSERT_TRUE(props.quArtVarTyybid.Locate(QStringLiteral("ART_VAR_TYYP_ID"), 3));
    TfmArtVarTyypEdit form(nullptr, &props.quArtVarTyybid);
    // Kinds 0, 2 and 3 are the text, yes/no and choice of the seeded types. Decimals belong to
    // kind 1 alone, and kind 4 leaves every flag disabled.
    const struct {
        int kind;
        bool decimals, searchable, several;
    } cases[] = { { 0, false, true, true }, { 1, true, true, false }, { 2, false, true, false },
        { 3, false, true, true }, { 4, false, false, false } };
    for (const auto &c : cases) {
        form.rgTyyp->ChooseItem(c.kind);
        EXPECT_EQ(form.edKomakohti->isEnabled(), c.decimals) << c.kind;
        EXPECT_EQ(form.cbOtsitav->isEnabled(), c.searchable) << c.kind;
        // The highlighting flag has no column of its own in the table: it is enabled for the same
        // kinds as the searchable flag.
        EXPECT_EQ(form.cbEsiletostetud->isEnabled(), c.searchable) << c.kind;
        EXPECT_EQ(form.cbLubaMitu->isEnabled(), c.several) << c.kind;
    }
    // The form works on the module's own query, standing on type 3. Cancel drops whatever the
    // kinds chosen above changed in that row.
    props.quArtVarTyybid.Cancel();
}

// Delete ends in db::Abort on every path here, the successful one included, so the exception does
// not tell the outcomes apart. The rows left in the tables and the last text shown do.
TEST_F(ArticleRegister, AChoiceValueDeletedWithAReplacementIsReplacedEverywhere)
{
    TArticlePropsModule &props = *md->ArticleProps;
    int chooserType = 0;
    // The chooser stands in for the window where the user picks the replacement. It returns the id
    // of the new value and hands its text back through the reference; that text appears in the
    // warning.
    TArticlePropsModule::SetReplacingValueChooser([&](int typeId, db::Transaction &, QString &text) {
        chooserType = typeId;
        text = QStringLiteral("Immutamata");
        return 2;
    });
    props.quArtVarTyybid.Open();
    // The cursors pick what is deleted: type 1 first, then its value 1, 'Immutatud'.
    ASSERT_TRUE(props.quArtVarTyybid.Locate(QStringLiteral("ART_VAR_TYYP_ID"), 1));
    props.quArtVarVar.Open();
    ASSERT_TRUE(props.quArtVarVar.Locate(QStringLiteral("ART_VAR_VAR_ID"), 1));

    // No at the first question, Cancel at the second, Cancel at the warning: nothing.
    for (int step = 0; step < 3; ++step) {
        // The answers queued per step are No; Yes, Cancel; and Yes, Yes, Cancel. Each step thus
        // gets one box further than the one before, and value 1 must survive all three.
        if (step == 0) boxes->answer(ui::mrNo);
        if (step >= 1) boxes->answer(ui::mrYes);
        if (step == 1) boxes->answer(ui::mrCancel);
        if (step == 2) boxes->answer(ui::mrYes).answer(ui::mrCancel);
        EXPECT_THROW(props.quArtVarVar.Delete(), db::Abort) << step;
        EXPECT_EQ(
            value(QStringLiteral("SELECT COUNT(*) FROM ART_VAR_VAR WHERE ART_VAR_VAR_ID = 1")).toInt(), 1);
    }
    // The texts of the cancelled attempts are dropped, so what is read below comes from this
    // deletion. The final warning is accepted with OK, not Yes.
    boxes->clearShown();
    boxes->answer(ui::mrYes).answer(ui::mrYes).answer(ui::mrOk);
    EXPECT_THROW(props.quArtVarVar.Delete(), db::Abort);
    EXPECT_EQ(chooserType, 1);
    EXPECT_EQ(boxes->texts().last(),
        QString::fromUtf8(
            "Kustutame lisaomaduse valikväärtuse 'Immutatud'\r\nja asendame igal pool väärtusega "
            "'Immutamata' ?\r\n\r\nNB! Kustutamine ei ole tagasi pööratav!"));
    EXPECT_EQ(rows(QStringLiteral("SELECT ART_VAR_VAR_ID FROM ART_VAR_VAR ORDER BY 1")),
        (QList<QVariantList> { { 2 } }));
    // The treatment of PRUSS50 pointed at value 1. Its row is kept and now points at value 2.
    EXPECT_EQ(
        value(QStringLiteral("SELECT ART_VAR_VAR_ID FROM ART_VAR_VALUES WHERE ART_VAR_VALUE_ID = 1")).toInt(),
        2);

    // The same value is refused.
    ASSERT_TRUE(props.quArtVarVar.Active());
    // Value 2 is the only one left, so the cursor stands on it and this chooser offers the value
    // as its own replacement. Two answers are enough, because the refusal comes before the warning
    // would be shown.
    TArticlePropsModule::SetReplacingValueChooser([](int, db::Transaction &, QString &) { return 2; });
    boxes->answer(ui::mrYes).answer(ui::mrYes);
    EXPECT_THROW(props.quArtVarVar.Delete(), db::Abort);
    EXPECT_EQ(
        boxes->texts().last(), QString::fromUtf8("Lisaomaduse valikväärtust ei saa iseendaga asendada!"));
    // The chooser is set through a static function and would outlast the test, so it is emptied
    // here.
    TArticlePropsModule::SetReplacingValueChooser({});
}

// Each search is tried alone, then the property filter, then the inactive articles and last the
// result for a caller that takes several rows.
TEST_F(ArticleRegister, TheListFindsByItsSearchesWithTypedValuesBound)
{
    auto list = make<TfmArtiklidList>();
    list->RunQuery(true);
    EXPECT_EQ(column(*list, "ART_ID"), (QStringList { "KRUVI", "PRUSS50", "TRELL18" })); // active only

    // A code without wildcards is matched from its start, while "%U%" brings its own and finds the
    // U inside KRUVI and PRUSS50. The group field takes a number, a range such as "1..2" with both
    // ends included, or part of the name.
    const struct {
        const char *code, *name, *group;
        QStringList expected;
    } cases[] = {
        { "pr", "", "", { "PRUSS50" } }, // a prefix in any case
        { "%U%", "", "", { "KRUVI", "PRUSS50" } },
        { "", "O'Brien", "", { "KRUVI" } }, // an apostrophe in a name
        { "", "x' or '1'='1", "", {} }, { "", "", "2", { "TRELL18" } }, // a number filter on the group
        { "", "", "1..2", { "KRUVI", "PRUSS50", "TRELL18" } },
        { "", "", "tööri", { "TRELL18" } }, // a word in the group's name
    };
    for (const auto &c : cases) {
        // The texts are read as UTF-8 because of "tööri"; read as Latin-1 each ö would turn into
        // two characters and match no group.
        list->edKood->setText(QString::fromUtf8(c.code));
        list->edNimi->setText(QString::fromUtf8(c.name));
        list->edArtGrupp->setText(QString::fromUtf8(c.group));
        list->RunQuery(true);
        EXPECT_EQ(column(*list, "ART_ID"), c.expected) << c.code << c.name << c.group;
    }
    // The last case left "tööri" in the group field. The searches are combined, so PRUSS50 of
    // group 1 would be missing from the next result.
    list->edKood->clear();
    list->edNimi->clear();
    list->edArtGrupp->clear();

    // The extra-property filter: the choice value, then "määramata".
    list->ShowVarFilter(true);
    // The type comes before the comparison and the value, since the value offered belongs to the
    // chosen type. Only PRUSS50 has the treatment 'Immutatud'.
    list->ChooseVarType(1);
    list->cbArtVarVordlusTehe->setCurrentText(QStringLiteral("="));
    list->cbArtVarValue->setCurrentText(QStringLiteral("Immutatud"));
    list->RunQuery(true);
    EXPECT_EQ(column(*list, "ART_ID"), (QStringList { "PRUSS50" }));
    // VANA1 has no property values, so the filter must be off again before the inactive articles
    // are looked for.
    list->ShowVarFilter(false);

    list->SetOnlyActive(false);
    list->RunQuery(true);
    EXPECT_TRUE(column(*list, "ART_ID").contains(QStringLiteral("VANA1")));

    // The chooser's result, several rows.
    QStringList chosen;
    // The list writes into the caller's string list through this pointer, one "code=unit" entry
    // per chosen row. With TRELL typed a single row is left, which gives TRELL18=tk.
    list->MultiChoice = &chosen;
    list->edKood->setText(QStringLiteral("TRELL"));
    list->RunQuery(true);
    list->StoreSelection();
    EXPECT_EQ(list->ChosenCode, QStringLiteral("TRELL18"));
    EXPECT_EQ(list->ChosenUnit, QStringLiteral("tk"));
    EXPECT_EQ(chosen, QStringList { QStringLiteral("TRELL18=tk") });
}

// The picture editor's list reads the database's view of the articles: the
// same searches find the same articles.
TEST_F(ArticleRegister, ThePictureEditorsListFindsThroughTheView)
{
    const QString user = dm->UserName;
    // The user name decides which source the list reads, so it is set before the list is made.
    dm->UserName = QStringLiteral("dovavivizarize");
    auto list = make<TfmArtiklidList>();
    const struct {
        const char *code, *group;
        QStringList expected;
    } cases[] = {
        { "", "", { "KRUVI", "PRUSS50", "TRELL18" } }, { "pr", "", { "PRUSS50" } },
        { "", "2", { "TRELL18" } },
        { "", "tööri", { "TRELL18" } }, // a word in the group's name, from the view
    };
    for (const auto &c : cases) {
        list->edKood->setText(QString::fromUtf8(c.code));
        list->edArtGrupp->setText(QString::fromUtf8(c.group));
        list->RunQuery(true);
        EXPECT_EQ(column(*list, "ART_ID"), c.expected) << c.code << c.group;
    }
    // The checks above are EXPECTs, which do not leave the test, so the former name is put back
    // after a failed comparison too.
    dm->UserName = user;
}

// The row is appended first and the card is then opened on it, which is how the card knows it has
// a new record. Saving ends that state, and only then are the property values added.
TEST_F(ArticleRegister, AnArticleMadeOnTheCardKeepsItsGroupsAndPropertyValues)
{
    auto list = make<TfmArtiklidList>();
    list->RunQuery(true);
    db::DataSet &articles = *list->GetDataSet();
    articles.Append();
    TfmArtikkel card(list.get(), &articles);
    card.SetArticleList(list.get());
    EXPECT_TRUE(card.NewRecord());
    // There is nothing saved to copy from yet, so the copy button is off.
    EXPECT_FALSE(card.btUusKoopia->isEnabled());
    articles.FieldByName(QStringLiteral("ART_ID"))->setText(QStringLiteral("LAUD22"));
    articles.FieldByName(QStringLiteral("NIMI"))->setText(QStringLiteral("Voodrilaud 22x120"));
    articles.FieldByName(QStringLiteral("ART_G_ID"))->setAsInteger(1);
    articles.FieldByName(QStringLiteral("ART_SUB_ID"))->setAsInteger(11);
    articles.FieldByName(QStringLiteral("LADUSTATUD"))->setAsInteger(1);
    card.SaveData();
    EXPECT_FALSE(card.NewRecord());

    db::Query &values = md->ArticleProps->quArtVarValues;
    if (!values.Active()) values.Open();
    // Pairs of type id and kind: the treatment as a choice, the case as yes/no. The loop sets no
    // ART_ID, yet the rows are later found under LAUD22, so they take the article from the module.
    for (const auto &[type, kind] : { std::pair { 1, 3 }, std::pair { 2, 2 } }) {
        values.Append();
        values.FieldByName(QStringLiteral("ART_VAR_TYYP_ID"))->setAsInteger(type);
        values.FieldByName(QStringLiteral("ART_VAR_TYPE"))->setAsInteger(kind);
        // The kind decides the column that holds the value: a choice stores the id of its value, a
        // yes/no stores 0 or 1 in ART_VAR_VALUE_2.
        if (kind == 3)
            values.FieldByName(QStringLiteral("ART_VAR_VAR_ID"))->setAsInteger(2);
        else
            values.FieldByName(QStringLiteral("ART_VAR_VALUE_2"))->setAsInteger(0);
        if (kind == 3)
            values.FieldByName(QStringLiteral("ART_VAR_VAR_VALUE_0"))
                ->setAsString(QStringLiteral("Immutamata"));
        values.Post();
    }
    dm->trBaasAndmed.CommitRetaining();

    EXPECT_EQ(
        rows(QStringLiteral("SELECT ART_G_ID, ART_SUB_ID, LADUSTATUD FROM ARTIKKEL WHERE ART_ID = 'LAUD22'")),
        (QList<QVariantList> { { 1, 11, 1 } }));
    // The kind set as ART_VAR_TYPE is read back as ART_VAR_VALUE_TYPE. The column of the other
    // kind stays null, and the answer "no" is stored as 0, which keeps it apart from a value never
    // given.
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT ART_VAR_TYYP_ID, ART_VAR_VALUE_TYPE, ART_VAR_VAR_ID, ART_VAR_VALUE_2 FROM "
                  "ART_VAR_VALUES WHERE ART_ID = 'LAUD22' ORDER BY 1")),
        (QList<QVariantList> { { 1, 3, 2, QVariant() }, { 2, 2, QVariant(), 0 } }));
    // Found again by its name.
    list->edNimi->setText(QStringLiteral("voodri"));
    // Lower-case "voodri" finds "Voodrilaud". The list still shows active articles only, so the
    // new one became active although the test never set ON_AKTIIVNE.
    list->RunQuery(true);
    EXPECT_EQ(column(*list, "ART_ID"), QStringList { QStringLiteral("LAUD22") });
}

// The ending decides, in any case of letters, so pilt.JPG opens. A name without an ending is
// refused, but a web address needs none. No company is required, hence the plain TEST.
TEST(ArticleCardDocuments, OnlyKnownKindsOfDocumentsAreOpened)
{
    const struct {
        const char *path;
        bool opens;
    } cases[] = { { "/tmp/kataloog.pdf", true }, { "/tmp/pilt.JPG", true }, { "https://pood.ee/a", true },
        { "/tmp/paigaldus.sh", false }, { "/tmp/programm", false }, { "/tmp/x.desktop", false },
        { "/tmp/skript.py", false } };
    for (const auto &c : cases)
        EXPECT_EQ(warehouse::IsOpenableDocument(QString::fromLatin1(c.path)), c.opens) << c.path;
}

} // namespace artreg_test
