/*
 * Runs the article group, warehouse and warehouse quantity lists against a seeded company database
 * and checks both what they show and what they store. A test builds a list, fills its search
 * fields and calls RunQuery, then compares one column or reads the tables back with SQL. Dialog
 * answers are queued in boxes before the call that opens the dialog, because that call returns
 * only when the dialog is done. SetUp puts the tables these tests change back to known rows and
 * restarts the number sequences, so the expected codes hold in whatever order the tests run.
 */
#include "common/masterdata/articlegroups.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "warehouse/articles/artgroups.h"
#include "warehouse/articles/artladukogused.h"
#include "warehouse/articles/omaladu.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// Groups 1 and 5 with a sub-group each; extra groups whose codes and names
// overlap; three warehouses, the one at a partner's place named to sort
// first; articles whose codes share beginnings, with quantity rows in two
// warehouses.
class ArtGroups : public companytest::MasterDataSuite<ArtGroups>
{
public:
    static void makeCompanies()
    {
        // The expected values below are worked out from these rows. Sequences restart above the
        // seeded numbers so that generated ids do not meet them.
        const char *const seed[] = {
            "INSERT INTO ART_GRUPP (ART_G_ID, NIMI, NIMI_2) VALUES (1, 'Ehitus', 'Building')",
            "INSERT INTO ART_GRUPP (ART_G_ID, NIMI, NIMI_2) VALUES (5, 'Tööriistad', 'Tools')",
            "INSERT INTO ART_ALAMGRUPP (ART_SUB_ID, ART_G_ID, NIMI) VALUES (11, 1, 'Puit')",
            "INSERT INTO ART_ALAMGRUPP (ART_SUB_ID, ART_G_ID, NIMI) VALUES (40, 5, 'Akutööriistad')",
            "INSERT INTO ART_GRUPP_2 (ART_G_ID_2, NIMI) VALUES ('AB', 'Alfa')",
            "INSERT INTO ART_GRUPP_2 (ART_G_ID_2, NIMI, NIMI_2) VALUES ('ABC', 'Beeta', 'Second AB')",
            "INSERT INTO ART_GRUPP_3 (ART_G_ID_3, NIMI) VALUES ('AB', 'Kolmas')",
            "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD) VALUES (801, 'Konsignant', 1)",
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (1, 'Tallinn')",
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI, REALIS_PART_ID) VALUES (2, 'Aardla konsignatsioon', "
            "801)",
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI, USE_IN_WEBSHOP) VALUES (3, 'Tartu', 1)",
            "ALTER SEQUENCE OMA_LADU_ID_GEN RESTART WITH 10",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('A1', 'Alfa üks', 'tk')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('A12', 'Alfa kaks', 'kg')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('B1', 'Beeta', 'tk')",
            "INSERT INTO ART_LADU_KOGUS (ART_LADU_KOGUS_ID, ART_ID, OMA_LADU_ID, MIN_KOGUS) VALUES (1, 'A1', "
            "1, 10)",
            "INSERT INTO ART_LADU_KOGUS (ART_LADU_KOGUS_ID, ART_ID, OMA_LADU_ID, OSTU_KOGUS) VALUES (2, "
            "'A12', 1, 7)",
            "INSERT INTO ART_LADU_KOGUS (ART_LADU_KOGUS_ID, ART_ID, OMA_LADU_ID, MIN_KOGUS, OSTU_KOGUS) "
            "VALUES (3, 'B1', 2, 3, 4)",
            "ALTER SEQUENCE GEN_ART_LADU_KOGUS_ID RESTART WITH 10",
        };
        QStringList rows;
        for (const char *sql : seed)
            rows << QString::fromUtf8(sql);
        addCompany({ .code = QStringLiteral("AG"),
            .file = QStringLiteral("ag.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1"),
            .seed = rows });
    }

protected:
    // Every test starts from the seed: what an earlier one added goes, and
    // the numbering starts again.
    void SetUp() override
    {
        // Rows that point to others go first: quantities before warehouses, sub-groups before
        // groups. The two group sequences restart at 0 so that the first generated number is 1.
        // The quantity rows are rebuilt whole because the tests change and delete the seeded ones
        // as well.
        const char *const reset[] = {
            "DELETE FROM ART_LADU_KOGUS",
            "INSERT INTO ART_LADU_KOGUS (ART_LADU_KOGUS_ID, ART_ID, OMA_LADU_ID, MIN_KOGUS) VALUES (1, 'A1', "
            "1, 10)",
            "INSERT INTO ART_LADU_KOGUS (ART_LADU_KOGUS_ID, ART_ID, OMA_LADU_ID, OSTU_KOGUS) VALUES (2, "
            "'A12', 1, 7)",
            "INSERT INTO ART_LADU_KOGUS (ART_LADU_KOGUS_ID, ART_ID, OMA_LADU_ID, MIN_KOGUS, OSTU_KOGUS) "
            "VALUES (3, 'B1', 2, 3, 4)",
            "DELETE FROM ART_ALAMGRUPP WHERE ART_SUB_ID NOT IN (11, 40)",
            "DELETE FROM ART_GRUPP WHERE ART_G_ID NOT IN (1, 5)",
            "DELETE FROM ART_GRUPP_3 WHERE ART_G_ID_3 <> 'AB'",
            "DELETE FROM OMA_LADU WHERE OMA_LADU_ID > 3",
            "ALTER SEQUENCE OMA_LADU_ID_GEN RESTART WITH 10",
            "ALTER SEQUENCE GEN_ART_LADU_KOGUS_ID RESTART WITH 10",
            "ALTER SEQUENCE GEN_ART_GRUPP_ID RESTART WITH 0",
            "ALTER SEQUENCE GEN_ART_ALAMGRUPP_ID RESTART WITH 0",
        };
        // Done ahead of the suite's own SetUp, so that anything read there already finds the seed.
        for (const char *sql : reset)
            site->companySql(companyFile(), QString::fromUtf8(sql));
        MasterDataSuite::SetUp();
    }

    // The test owns the list NewList returns, and the list goes at the end of the scope even when
    // an ASSERT leaves the test early.
    template <class L, class... Args> std::unique_ptr<L> make(Args &&...args)
    {
        return std::unique_ptr<L>(TfmListBaas::NewList<L>(std::forward<Args>(args)...));
    }
    // Gives one field of every row in list order, so a comparison checks the sorting too. A list
    // without an open data set gives an empty result, the same as a search that finds nothing.
    static QStringList column(TfmListBaas &list, const char *field)
    {
        QStringList out;
        db::DataSet *ds = list.GetDataSet();
        if (!ds || !ds->Active()) return out;
        // RecordCount is used as the loop's bound, so the remaining rows have to be fetched first.
        ds->FetchAll();
        const int index = ds->FieldByName(QLatin1String(field))->Index();
        for (int r = 0; r < ds->RecordCount(); ++r)
            out << ds->valueAt(r, index).toString().trimmed();
        return out;
    }
    // The fixed order by article and warehouse lets the tests write their expected rows out as a
    // literal. The condition goes into the SQL as it stands; the default keeps every row.
    QList<QVariantList> quantities(const char *where = "1 = 1") const
    {
        return rows(
            QStringLiteral("SELECT ART_ID, OMA_LADU_ID, MIN_KOGUS, OSTU_KOGUS FROM ART_LADU_KOGUS WHERE %1 "
                           "ORDER BY ART_ID, OMA_LADU_ID")
                .arg(QLatin1String(where)));
    }

    // Holds the queued answers and remembers the last window or message shown, which tests read
    // through last().
    ui::ScriptedScope boxes;
};

TEST_F(ArtGroups, GroupCodesComeFromTheDatabaseByEitherMethod)
{
    auto groups = make<TfmArtGrupList>(nullptr, &dm->trBaasAndmed, false, 0);
    groups->RunQuery(true);
    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmArtGrupp &>(d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Artikligrupp"));
        // The level's next free number passes over the taken 1.
        form.btGenereeri->click();
        // The sequence gives 1, which the seeded group has, and then 2, which is free.
        EXPECT_EQ(form.edKood->text(), QStringLiteral("2"));
        form.btMaxPlus1->click();
        // The other method ignores the gaps: the highest code is 5, so it offers 6. It replaces
        // the 2 in the field, and 6 is the code that gets saved.
        EXPECT_EQ(form.edKood->text(), QStringLiteral("6"));
        form.edNimi->setText(QStringLiteral("Uus grupp"));
        form.btOk->click();
    });
    groups->AddRecord();
    EXPECT_EQ(value(QStringLiteral("SELECT NIMI FROM ART_GRUPP WHERE ART_G_ID = 6")), QVariant("Uus grupp"));

    // A sub-group list of a fixed group gives the group to the new row;
    // the sub-groups are numbered apart from the groups.
    auto subGroups = make<TfmArtAllGrupList>(nullptr, 0, false, &dm->trBaasAndmed);
    // A positive filter fixes the group. Only 40 belongs to group 5, and a row added here gets
    // group 5 without being asked.
    subGroups->GroupFilter = 5;
    subGroups->RunQuery(true);
    EXPECT_EQ(column(*subGroups, "ART_SUB_ID"), QStringList { "40" });
    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmArtAllGrupp &>(d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Artikli alamgrupp"));
        form.btGenereeri->click();
        // 1 is taken among the groups but free among the sub-groups, whose codes are 11 and 40.
        // The highest plus one is 41.
        EXPECT_EQ(form.edKood->text(), QStringLiteral("1"));
        form.btMaxPlus1->click();
        EXPECT_EQ(form.edKood->text(), QStringLiteral("41"));
        form.edNimi->setText(QStringLiteral("Uus alamgrupp"));
        form.btOk->click();
    });
    subGroups->AddRecord();
    EXPECT_EQ(rows(QStringLiteral("SELECT ART_G_ID, NIMI FROM ART_ALAMGRUPP WHERE ART_SUB_ID = 41")),
        (QList<QVariantList> { { 5, QStringLiteral("Uus alamgrupp") } }));
}

TEST_F(ArtGroups, ASubGroupOfAllGroupsTakesTheCurrentGroupWhenSaved)
{
    db::Query &groups = md->ArticleGroups->quArtGrupp;
    groups.Open();
    // The shared group query's current row is an input of this test: it decides the group of the
    // new sub-group below and what the following list shows.
    ASSERT_TRUE(groups.Locate(QStringLiteral("ART_G_ID"), 1));
    auto subGroups = make<TfmArtAllGrupList>(nullptr, 0, false, &dm->trBaasAndmed);
    // -1 shows the sub-groups of all groups. There is then no single main group to name, so its
    // panel is hidden.
    subGroups->GroupFilter = -1;
    subGroups->RunQuery(true);
    EXPECT_EQ(column(*subGroups, "ART_SUB_ID"), (QStringList { "11", "40" }));
    EXPECT_TRUE(subGroups->panPohiGrupp->isHidden());
    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmArtAllGrupp &>(d);
        form.btMaxPlus1->click();
        form.edNimi->setText(QStringLiteral("Liim"));
        form.btOk->click();
    });
    subGroups->AddRecord();
    // Nothing in the dialog named a group; the 1 comes from the row the group query stands on.
    EXPECT_EQ(value(QStringLiteral("SELECT ART_G_ID FROM ART_ALAMGRUPP WHERE ART_SUB_ID = 41")), QVariant(1));

    // The list that follows the group list shows the current group's only.
    auto following = make<TfmArtAllGrupList>(nullptr, 0, false, &dm->trBaasAndmed);
    // 0 follows the group query's current row. It still stands on group 1, which by now has the
    // seeded 11 and the added 41, while 40 belongs to group 5.
    following->GroupFilter = 0;
    following->RunQuery(true);
    EXPECT_EQ(column(*following, "ART_SUB_ID"), (QStringList { "11", "41" }));
    EXPECT_EQ(following->lbPohiGrupp->text(), QStringLiteral("Ehitus"));
    following->StoreSelection();
    // The selection is the row the list stands on, the first one after a search, and its group is
    // returned along with it.
    EXPECT_EQ(following->ResultCode, QStringLiteral("11"));
    EXPECT_EQ(following->ResultGroup, 1);
}

TEST_F(ArtGroups, GroupListsSearchNamesWhileExtraGroupsMatchTheCodeExactly)
{
    auto groups = make<TfmArtGrupList>(nullptr, &dm->trBaasAndmed, false, 0);
    // Group 5 is found by its second name, "Tools". A quote typed in the field is matched as text,
    // so the last case finds nothing instead of every group.
    const struct {
        const char *name;
        QStringList expected;
    } groupCases[] = {
        { "", { "1", "5" } },
        { "tools", { "5" } }, // the second language, any case
        { "5", {} }, // names only, never the code
        { "x' or '1'='1", {} },
    };
    for (const auto &c : groupCases) {
        groups->edNimi->setText(QString::fromUtf8(c.name));
        groups->RunQuery(true);
        EXPECT_EQ(column(*groups, "ART_G_ID"), c.expected) << c.name;
    }

    auto extras = make<TfmArtGrup2List>(nullptr, &dm->trBaasAndmed, false, 0);
    EXPECT_EQ(extras->windowTitle(), QStringLiteral("Artikli lisagrupid 2"));
    // Code and name must both match when both are given: ABC exists, but neither of its names
    // holds "alfa". The name search ignores case and finds "ab" in "Second AB"; the code search
    // minds it, so "ab" does not find AB.
    const struct {
        const char *code, *name;
        QStringList expected;
    } extraCases[] = {
        { "", "", { "AB", "ABC" } },
        { "AB", "", { "AB" } }, // exact, not a beginning
        { "ab", "", {} },
        { "", "ab", { "ABC" } }, // the second name holds it
        { "ABC", "alfa", {} },
    };
    for (const auto &c : extraCases) {
        extras->edKood->setText(QString::fromUtf8(c.code));
        extras->edNimi->setText(QString::fromUtf8(c.name));
        extras->RunQuery(true);
        EXPECT_EQ(column(*extras, "ART_G_ID_2"), c.expected) << c.code << "/" << c.name;
    }
    extras->edKood->setText(QStringLiteral("AB"));
    // The last case left "alfa" in the name field, and the search would combine it with the code.
    extras->edNimi->clear();
    extras->RunQuery(true);
    extras->StoreSelection();
    EXPECT_EQ(extras->ResultCode, QStringLiteral("AB"));
    EXPECT_EQ(extras->ResultName, QStringLiteral("Alfa"));

    auto third = make<TfmArtGrup3List>(nullptr, &dm->trBaasAndmed, false, 0);
    third->RunQuery(true);
    // Each level has a table of its own, so the code AB also exists here, under another name.
    EXPECT_EQ(column(*third, "ART_G_ID_3"), QStringList { "AB" });
    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmArtGrup3Edit &>(d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Artikli lisagrupp 3"));
        form.edKood->setText(QStringLiteral("UUS"));
        form.edNimi->setText(QStringLiteral("Uus lisagrupp"));
        form.btOk->click();
    });
    third->AddRecord();
    EXPECT_EQ(value(QStringLiteral("SELECT NIMI FROM ART_GRUPP_3 WHERE ART_G_ID_3 = 'UUS'")),
        QVariant("Uus lisagrupp"));
}

TEST_F(ArtGroups, OwnWarehousesComeBeforeConsignmentOnesAndAreFoundByAnyPartOfTheName)
{
    auto list = make<TfmOmaLaodList>(nullptr, &dm->trBaasAndmed, false, 0);
    // By name alone "Aardla konsignatsioon" would lead. It is expected last because it has a
    // partner, after Tallinn and Tartu. "AR" is found inside both Tartu and Aardla, and since no
    // name holds a percent sign, "%" finds all three as a wildcard.
    const struct {
        const char *name;
        QStringList expected;
    } cases[] = {
        { "", { "1", "3", "2" } },
        { "AR", { "3", "2" } },
        { "linn", { "1" } },
        { "%", { "1", "3", "2" } },
        { "x' or '1'='1", {} },
    };
    for (const auto &c : cases) {
        list->edNimi->setText(QString::fromUtf8(c.name));
        list->RunQuery(true);
        EXPECT_EQ(column(*list, "OMA_LADU_ID"), c.expected) << c.name;
    }
    list->edNimi->clear();
    list->RunQuery(true);
    // The consignment warehouse stands last, so the last row's partner name has to be that of
    // partner 801.
    EXPECT_EQ(column(*list, "REALIS_PART_NIMI").last(), QStringLiteral("Konsignant"));

    // The web shop is off here: its box is hidden and its value kept.
    ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("OMA_LADU_ID"), 3));
    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmOmaLadu &>(d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Oma lao andmed"));
        // Warehouse 3 is the one seeded with USE_IN_WEBSHOP = 1. Saving the form with the box
        // hidden must not write 0 over it, which the query after the edit checks.
        EXPECT_TRUE(form.cbVeebipood->isHidden());
        form.edTel->setText(QStringLiteral("555 1234"));
        form.btOk->click();
    });
    list->EditRecord();
    EXPECT_EQ(rows(QStringLiteral("SELECT TEL, USE_IN_WEBSHOP FROM OMA_LADU WHERE OMA_LADU_ID = 3")),
        (QList<QVariantList> { { QStringLiteral("555 1234"), 1 } }));

    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmOmaLadu &>(d);
        form.edNimi->setText(QStringLiteral("Pärnu"));
        form.btOk->click();
    });
    list->AddRecord();
    // The sequence was restarted with 10, and the first number a new warehouse gets from it is 11.
    EXPECT_EQ(value(QStringLiteral("SELECT OMA_LADU_ID FROM OMA_LADU WHERE NIMI = 'Pärnu'")), QVariant(11));
}

TEST_F(ArtGroups, QuantityRowsAreFilteredByCodeWarehouseAndQuantity)
{
    auto list = make<TfmArtLaduKogused>(nullptr, &dm->trBaasAndmed, false, 0);
    // The seed has A1 in warehouse 1 with minimum 10, A12 in warehouse 1 with none and B1 in
    // warehouse 2 with 3. So ">5" leaves A1, and "<1" leaves A12, whose empty minimum is compared
    // as 0. "A1;B1" does not bring A12, because codes in such a list have to match whole.
    const struct {
        const char *code, *warehouse, *minimum;
        QStringList expected;
    } cases[] = {
        { "", "", "", { "A1", "A12", "B1" } },
        { "a1", "", "", { "A1", "A12" } }, // a beginning, any case
        { "A%", "", "", { "A1", "A12" } },
        { "A1;B1", "", "", { "A1", "B1" } }, // a filter: whole codes
        { "", "1", "", { "A1", "A12" } },
        { "", "", ">5", { "A1" } },
        { "", "", "<1", { "A12" } }, // an empty minimum counts as 0
        { "x' or '1'='1", "", "", {} },
    };
    for (const auto &c : cases) {
        list->edArtKood->setText(QString::fromUtf8(c.code));
        list->edOmaLadu->setText(QString::fromUtf8(c.warehouse));
        list->edMinKogus->setText(QString::fromUtf8(c.minimum));
        list->RunQuery(true);
        EXPECT_EQ(column(*list, "ART_ID"), c.expected) << c.code << "/" << c.warehouse << "/" << c.minimum;
    }
    list->edArtKood->clear();
    list->edMinKogus->clear();
    // The warehouse field takes the number, not the name. The other two fields are cleared first
    // so that this text alone can cause the error.
    list->edOmaLadu->setText(QStringLiteral("Tallinn"));
    EXPECT_ANY_THROW(list->RunQuery(true));
}

TEST_F(ArtGroups, AddingManyFillsOnlyWhatIsEmptyAndChangingAllOverwritesOnlyWhatIsGiven)
{
    auto list = make<TfmArtLaduKogused>(nullptr, &dm->trBaasAndmed, false, 0);
    list->RunQuery(true);

    // No warehouse: nothing but the message.
    list->ChooseArticles = [](int, QList<TfmArtLaduKogused::TChosenArticle> &) -> bool {
        ADD_FAILURE() << "chooser opened without a warehouse";
        return false;
    };
    list->btLisaMituClick();
    EXPECT_EQ(boxes->last().text, QStringLiteral("Ladu määramata"));

    list->edOmaLadu->setText(QStringLiteral("1"));
    int askedFor = 0;
    // A1 already has a row in warehouse 1 and B1 has one only in warehouse 2, so one choice covers
    // both filling an existing row and adding a new one.
    list->ChooseArticles = [&](int warehouse, QList<TfmArtLaduKogused::TChosenArticle> &chosen) {
        askedFor = warehouse;
        chosen << TfmArtLaduKogused::TChosenArticle { QStringLiteral("A1"), QStringLiteral("Alfa üks") }
               << TfmArtLaduKogused::TChosenArticle { QStringLiteral("B1"), QStringLiteral("Beeta") };
        return true;
    };
    boxes->answerModal([](QDialog &d) {
        auto &ask = dynamic_cast<TfmArtLaduKysiKogused &>(d);
        ask.edMinKogus->setText(QStringLiteral("5"));
        ask.edOstuKogus->setText(QStringLiteral("8"));
        ask.btOk->click();
    });
    list->btLisaMituClick();
    EXPECT_EQ(askedFor, 1);
    // A1 keeps its minimum of 10 and gets only the missing purchase quantity, 8. B1 gets a new row
    // in warehouse 1 with 5 and 8. A12 was not chosen, and B1's row in warehouse 2 is out of
    // reach, so both stay as seeded.
    EXPECT_EQ(quantities(),
        (QList<QVariantList> { { QStringLiteral("A1"), 1, 10.0, 8.0 },
            { QStringLiteral("A12"), 1, QVariant(), 7.0 }, { QStringLiteral("B1"), 1, 5.0, 8.0 },
            { QStringLiteral("B1"), 2, 3.0, 4.0 } }));

    // The warehouse's rows get the minimum; the purchase quantities stay.
    boxes->answerModal([](QDialog &d) {
        auto &ask = dynamic_cast<TfmArtLaduKysiKogused &>(d);
        // A decimal comma is accepted. The purchase field stays blank, which means leave it alone,
        // not set it to 0.
        ask.edMinKogus->setText(QStringLiteral("2,5"));
        ask.btOk->click();
    });
    list->btMuudaKoikClick();
    // Unlike adding, changing writes over a minimum that is already there: A1 goes from 10 to 2.5
    // and B1 from 5 to 2.5. Warehouse 2 is outside the filter and keeps 3.
    EXPECT_EQ(quantities(),
        (QList<QVariantList> { { QStringLiteral("A1"), 1, 2.5, 8.0 }, { QStringLiteral("A12"), 1, 2.5, 7.0 },
            { QStringLiteral("B1"), 1, 2.5, 8.0 }, { QStringLiteral("B1"), 2, 3.0, 4.0 } }));

    // Cancel changes nothing.
    boxes->answerModal(ui::mrCancel);
    list->btMuudaKoikClick();
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM ART_LADU_KOGUS WHERE MIN_KOGUS = 2.5")), QVariant(3));

    // Only what the filters show is deleted.
    list->edArtKood->setText(QStringLiteral("A%"));
    // Together with warehouse 1, still in its field, the code filter leaves A1 and A12. B1
    // survives in both warehouses.
    list->RunQuery(true);
    boxes->answer(ui::mrYes);
    list->btKustutaKoikClick();
    // The question must have No as its default, so that pressing Enter by habit deletes nothing.
    EXPECT_EQ(boxes->last().defaultButton, ui::mbNo);
    EXPECT_EQ(quantities(),
        (QList<QVariantList> {
            { QStringLiteral("B1"), 1, 2.5, 8.0 }, { QStringLiteral("B1"), 2, 3.0, 4.0 } }));
}

TEST_F(ArtGroups, TheQuantityQuestionStaysOpenOnATextThatIsNoNumber)
{
    TfmArtLaduKysiKogused ask;
    ask.edMinKogus->setText(QStringLiteral("viis"));
    // The handler is called directly and not through a click, so the exception comes straight to
    // the test.
    EXPECT_ANY_THROW(ask.btOkClick());
    EXPECT_NE(ask.result(), QDialog::Accepted);

    // Spaces around the number are ignored and the comma is read as the decimal sign. The same
    // dialog object is used again, so a refused text does not spoil a later OK.
    ask.edMinKogus->setText(QStringLiteral(" 1,25 "));
    ask.edOstuKogus->clear();
    ask.btOkClick();
    EXPECT_EQ(ask.result(), QDialog::Accepted);
    EXPECT_TRUE(ask.Quantities().hasMin);
    EXPECT_DOUBLE_EQ(ask.Quantities().min, 1.25);
    // A blank field is reported as not given, which the callers need to tell from a quantity of 0.
    EXPECT_FALSE(ask.Quantities().hasPurchase);
}

TEST_F(ArtGroups, OneArticlesListShowsItsRowsAndSumsTheirMinimumsOnOk)
{
    auto list = make<TfmArtLaduKogused>(nullptr, &dm->trBaasAndmed, false, 0);
    // SetArticle ties the list to one article and fills it; no RunQuery is needed before reading
    // the column. Adding many articles makes no sense here, so that button is off.
    list->SetArticle(QStringLiteral("B1"), QStringLiteral("Beeta"), QStringLiteral("tk"));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Artikkel-Ladu kogused - B1 - Beeta"));
    EXPECT_FALSE(list->btLisaMitu->isEnabled());
    EXPECT_EQ(column(*list, "ART_ID"), QStringList { "B1" });

    boxes->answerModal([](QDialog &d) {
        auto &edit = dynamic_cast<TfmArtLaduKogusEdit &>(d);
        // The new row takes its article from the list, and the code field is locked so that the
        // row cannot end up under another article.
        EXPECT_EQ(edit.edArtKood->text(), QStringLiteral("B1"));
        EXPECT_FALSE(edit.edArtKood->isEnabled());
        // The warehouse is written to the field directly, which leaves the warehouse chooser out
        // of the test.
        edit.MainDataSource->FieldByName(QStringLiteral("OMA_LADU_ID"))->setAsInteger(1);
        edit.edMinKogus->setText(QStringLiteral("6"));
        edit.btOk->click();
    });
    list->AddRecord();
    EXPECT_EQ(
        value(QStringLiteral("SELECT MIN_KOGUS FROM ART_LADU_KOGUS WHERE ART_ID = 'B1' AND OMA_LADU_ID = 1")),
        QVariant(6.0));
    list->StoreSelection();
    // The sum covers all rows of the article: 3 from the seeded row in warehouse 2 and 6 from the
    // row just added in warehouse 1.
    EXPECT_DOUBLE_EQ(list->MinQuantitySum, 9.0);
}

} // namespace
