/*
 * Tests the small registers around a partner: contact persons, places, notes, groups with
 * sub-groups, related partners and contract discounts. Rows are inserted with plain SQL, a list is
 * built and its query run, and the rows of the dataset behind it are compared with what should be
 * found. Edit forms open inside the click on a list's button, so their script is queued before the
 * click and has finished when it returns. Lists that follow the current partner need showPartner
 * first. StoreSelection then turns the current row into the result a caller would read.
 */
#include "common/masterdata/partnercontacts.h"
#include "common/masterdata/partnerprices.h"
#include "common/masterdata/partners.h"
#include "common/registers/partneredit.h"
#include "common/registers/partnernotes.h"
#include "common/registers/partnersatellites.h"
#include "common/registers/registerlinks.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "tests/common/registers/partnerforms/formsite.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

namespace satellitetest
{

// The fields a grid shows, in the order it shows them.
QStringList ShownColumns(QTableView *grid)
{
    // The cast is unchecked, so the grid must be one that shows a dataset through DataSetModel.
    auto *model = static_cast<db::DataSetModel *>(grid->model());
    QHeaderView *header = grid->horizontalHeader();
    QStringList out;
    for (int visual = 0; visual < header->count(); ++visual) {
        // Columns can be moved, so the place on the screen is turned into the model's column
        // first. If column 2 stands leftmost, place 0 gives 2, and its field comes first in the
        // result.
        const int column = header->logicalIndex(visual);
        if (!grid->isColumnHidden(column)) out << model->fieldOfColumn(column)->FieldName();
    }
    return out;
}

// Builds a list and runs its query at once, so anything the query depends on must be set before. A
// list that needs a property of its own filled in first has to be made with NewList directly. The
// returned pointer owns the list, which ends with the test body, before TearDown.
template <class T> std::unique_ptr<T> RegisterList(db::Transaction *transaction, int readOnly = 0)
{
    std::unique_ptr<T> list(TfmListBaas::NewList<T>(nullptr, transaction, true, readOnly));
    list->RunQuery(false);
    return list;
}

} // namespace satellitetest

using satellitetest::RegisterList;
using satellitetest::ShownColumns;

// --- contact persons --------------------------------------------------------------------------

TEST_F(PartnerFormsSuite, ContactPersonsAreFoundByEitherNameOrderAnEmailFragmentOrTheirCode)
{
    // Only Mari has a personal code, and the two differ in both names and in the mail's domain, so
    // each search below can be met by one person at most.
    const int mari = addPartner(QStringLiteral("Mari Maasikas"), 1,
        QStringLiteral("EESNIMI, PERENIMI, E_POST, ISIKUKOOD"),
        QStringLiteral("'Mari', 'Maasikas', 'mari@kala.ee', '48001010000'"));
    addPartner(QStringLiteral("Jaan Tamm"), 1, QStringLiteral("EESNIMI, PERENIMI, E_POST"),
        QStringLiteral("'Jaan', 'Tamm', 'jaan@puu.ee'"));
    // With this switch off the grid has a column for each of the two names; the end of the test
    // turns it on and expects the single KOGUNIMI instead.
    dm->ContactsArePartners = false;
    auto list = RegisterList<TfmKontaktisikudList>(&dm->trBaasAndmed);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Kontaktisikud"));
    EXPECT_EQ(ShownColumns(list->DBGrid1),
        (QStringList { QStringLiteral("ISIK_ID"), QStringLiteral("EESNIMI"), QStringLiteral("PERENIMI"),
            QStringLiteral("E_POST"), QStringLiteral("TEL"), QStringLiteral("ISIKUKOOD") }));
    auto &persons = md->PartnerContacts->quKontIsikud;

    // The names match in either order and in any case, and "KALA.e" is found in the middle of the
    // mail address. When both edits are filled both must fit, so Jaan with Mari's code finds
    // nobody. The apostrophe in O'Brien must give an empty result and not a broken statement.
    const struct {
        const char *name, *code;
        QStringList found;
    } searches[] = {
        { "Mari Maasikas", "", { QStringLiteral("Maasikas") } },
        { "maasikas mari", "", { QStringLiteral("Maasikas") } },
        { "KALA.e", "", { QStringLiteral("Maasikas") } },
        { "", "48001010000", { QStringLiteral("Maasikas") } },
        { "Jaan", "48001010000", {} },
        { "O'Brien", "", {} },
    };
    for (const auto &s : searches) {
        SCOPED_TRACE(s.name + std::string("|") + s.code);
        // Both edits are set in every round, also to empty, so that nothing is left over from the
        // case before.
        list->edNimi->setText(QString::fromUtf8(s.name));
        list->edIsikuKood->setText(QString::fromUtf8(s.code));
        list->btOtsi->click();
        EXPECT_EQ(PartnerFormsSuite::columnValues(persons, "PERENIMI"), s.found);
    }

    // The fragment leaves one row, which makes it certain whose data StoreSelection takes: the
    // partner's id as text, and the first and last name joined with a space.
    list->edNimi->setText(QStringLiteral("mari@"));
    list->edIsikuKood->clear();
    list->btOtsi->click();
    list->StoreSelection();
    EXPECT_EQ(list->ResultCode, QString::number(mari));
    EXPECT_EQ(list->ResultName, QStringLiteral("Mari Maasikas"));

    dm->ContactsArePartners = true;
    // A new list is built because the first one already has its columns from the other setting.
    auto partnersList = RegisterList<TfmKontaktisikudList>(&dm->trBaasAndmed);
    EXPECT_TRUE(ShownColumns(partnersList->DBGrid1).contains(QStringLiteral("KOGUNIMI")));
    EXPECT_FALSE(ShownColumns(partnersList->DBGrid1).contains(QStringLiteral("EESNIMI")));
}

// --- the places of a given partner -------------------------------------------------------------

TEST_F(PartnerFormsSuite, ThePlacesOfAGivenPartnerAreListedAndAddedForIt)
{
    // The partner set will stand on one partner while the list is opened for the other. Each has a
    // place, so a list that followed the current partner would show 'Pood' instead of 'Ladu'.
    const int shown = addPartner(QStringLiteral("Näidatud"));
    const int given = addPartner(QStringLiteral("Antud"));
    run(QStringLiteral(
        "insert into PARTNER_KOHT (PART_KOHT_ID, PART_ID, NIMI, AADR) values (9001, %1, 'Ladu', 'Tartu')")
            .arg(given));
    run(QStringLiteral(
        "insert into PARTNER_KOHT (PART_KOHT_ID, PART_ID, NIMI, AADR) values (9002, %1, 'Pood', 'Elva')")
            .arg(shown));
    showPartner(shown);
    db::Query &places = md->PartnerContacts->quPartneriKoht;
    // Kept for comparison at the end: the list works on the shared place set but for a partner of
    // its own, and must leave the set tied to its former master.
    db::DataSet *master = places.master();
    {
        std::unique_ptr<TfmPartneriKohadListID> list(TfmListBaas::NewList<TfmPartneriKohadListID>(
            nullptr, &dm->trBaasAndmed, true, 0, given, QString()));
        list->RunQuery(false);
        // No name was passed, so the caption shows the id. The list made further down is given a
        // name and shows that.
        EXPECT_EQ(list->lblPartnerNimi->text(), QStringLiteral("Partner: %1").arg(given));
        EXPECT_TRUE(list->lblPartner->isHidden());
        EXPECT_EQ(PartnerFormsSuite::columnValues(places, "NIMI"), QStringList { QStringLiteral("Ladu") });

        boxes->answerModal([](QDialog &d) {
            auto &form = dynamic_cast<TfmPartneriKoht &>(d);
            QTest::keyClicks(form.dbedNIMI, QStringLiteral("Kontor"));
            form.btOk->click();
        });
        // The form is given nothing but a name, so the partner of the new row can come only from
        // the list. It has to be the given one, not the one the partner set stands on.
        list->btLias->click();
        EXPECT_EQ(
            value(QStringLiteral("select PART_ID from PARTNER_KOHT where NIMI = 'Kontor'")).toInt(), given);
        // The new place comes first although it was added last: the rows are in the order of their
        // names.
        EXPECT_EQ(PartnerFormsSuite::columnValues(places, "NIMI"),
            (QStringList { QStringLiteral("Kontor"), QStringLiteral("Ladu") }));

        std::unique_ptr<TfmPartneriKohadListID> named(TfmListBaas::NewList<TfmPartneriKohadListID>(
            nullptr, &dm->trBaasAndmed, true, 0, given, QStringLiteral("Antud")));
        EXPECT_EQ(named->lblPartnerNimi->text(), QStringLiteral("Partner: Antud"));
    }
    // Both lists were destroyed at the end of the block, so this sees what they leave behind.
    EXPECT_EQ(places.master(), master) << "the place set follows the partner set again";
}

// --- notes -------------------------------------------------------------------------------------

TEST_F(PartnerFormsSuite, TheNotesOfTheCurrentPartnerAreListedAndAdded)
{
    const int id = addPartner(QStringLiteral("Puu"));
    const int other = addPartner(QStringLiteral("Mets"));
    // The later note is inserted first, with the lower id. 'Esimene' before 'Teine' can then only
    // come from sorting by date, and the third note, of another partner, must not appear at all.
    run(QStringLiteral("insert into PART_NOTES (PART_NOTE_ID, PART_ID, KUUPAEV, NOTE_TEXT) values "
                       "(501, %1, '2024-02-01', 'Teine')")
            .arg(id));
    run(QStringLiteral("insert into PART_NOTES (PART_NOTE_ID, PART_ID, KUUPAEV, NOTE_TEXT) values "
                       "(502, %1, '2024-01-01', 'Esimene')")
            .arg(id));
    run(QStringLiteral("insert into PART_NOTES (PART_NOTE_ID, PART_ID, KUUPAEV, NOTE_TEXT) values "
                       "(503, %1, '2024-01-01', 'Võõras')")
            .arg(other));
    showPartner(id);
    registers::InstallPartnerWindows();
    db::Query &notes = md->Partners->quPartnerNotes;
    // Queued for the list that the link opens further down. It refers to locals of the test, which
    // is fine because the list is opened and closed within that call.
    boxes->answerModal([&](QDialog &d) {
        auto &list = dynamic_cast<TfmPartnerNotesList &>(d);
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Märkused"));
        EXPECT_TRUE(list.Panel1->isHidden());
        EXPECT_EQ(list.ReadOnlyMode, 1);
        EXPECT_EQ(PartnerFormsSuite::columnValues(notes, "NOTE_TEXT"),
            (QStringList { QStringLiteral("Esimene"), QStringLiteral("Teine") }));
        // A read-only list shows its notes read-only.
        std::unique_ptr<QDialog> form(list.GetEditFormClass()());
        // The form was made by the list's own factory and is never run; preparing it is enough to
        // pass the list's read-only mode on to the form and its text.
        list.PrepareEditForm(form.get());
        auto &note = dynamic_cast<TfmPartnerNoteEdit &>(*form);
        EXPECT_TRUE(note.ReadOnly());
        EXPECT_TRUE(note.dbmKommentaarid->isReadOnly());
        d.reject();
    });
    // Opened through the link, as other windows do it, with 1 for read-only. The call returns when
    // the script has rejected the list.
    registers::Links().PartnerNotesList(&dm->trBaasAndmed, 1);

    // The same list once more, now writable, since RegisterList passes 0 unless told otherwise.
    auto list = RegisterList<TfmPartnerNotesList>(&dm->trBaasAndmed);
    boxes->answerModal([](QDialog &d) {
        auto &note = dynamic_cast<TfmPartnerNoteEdit &>(d);
        EXPECT_FALSE(note.ReadOnly());
        note.dbmKommentaarid->setPlainText(QStringLiteral("Kolmas"));
        note.btOk->click();
    });
    list->btLias->click();
    // Only the text was entered in the form, so the partner comes from the set that showPartner
    // placed on 'Puu'.
    EXPECT_EQ(value(QStringLiteral("select PART_ID from PART_NOTES where NOTE_TEXT = 'Kolmas'")).toInt(), id);
    list->StoreSelection();
    EXPECT_FALSE(list->ResultCode.isEmpty());
    // A note has no name to hand back: the caller gets a code and an empty name.
    EXPECT_TRUE(list->ResultName.isEmpty());
}

// --- groups and sub-groups ---------------------------------------------------------------------

namespace satellitetest
{

// Gives each test the same two groups, A and B, with one sub-group each, so that the expected
// lists can be written out in full.
class PartnerGroups : public PartnerFormsSuite
{
protected:
    void SetUp() override
    {
        PartnerFormsSuite::SetUp();
        // A fatal failure in the base SetUp only returns from that function. Without this check
        // the statements below would run although the company may not be open.
        if (HasFatalFailure()) return;
        // Whatever groups the company already has are removed, the sub-groups first because they
        // refer to their group by PART_G_KOOD.
        run(QStringLiteral("delete from PART_ALAMGRUPP"));
        run(QStringLiteral("delete from PART_GRUPP"));
        run(QStringLiteral("insert into PART_GRUPP (PART_G_KOOD, PART_G_NIMI, PART_G_NIMI_2) values ('A', "
                           "'Aktiivsed', 'Active')"));
        // This group has no second name, so the search by either name also meets an empty one.
        run(QStringLiteral("insert into PART_GRUPP (PART_G_KOOD, PART_G_NIMI) values ('B', 'Boonus')"));
        run(QStringLiteral("insert into PART_ALAMGRUPP (PART_G_KOOD, PART_SUB_KOOD, PART_SUB_NIMI) values "
                           "('A', 'A1', 'Esimene')"));
        run(QStringLiteral("insert into PART_ALAMGRUPP (PART_G_KOOD, PART_SUB_KOOD, PART_SUB_NIMI) values "
                           "('B', 'B1', 'Teine')"));
    }
    db::Query &groups() const { return md->Partners->quPartGrupp; }
    db::Query &subGroups() const { return md->Partners->quPartAllGrupp; }
};

} // namespace satellitetest

using satellitetest::PartnerGroups;

TEST_F(PartnerGroups, GroupsAreSearchedByCodeAndByEitherName)
{
    auto list = RegisterList<TfmPartGrupList>(&dm->trBaasAndmed);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Partnerite grupid"));
    // "bOON" is found inside 'Boonus' whatever the case, and "activ" occurs only in the second
    // name 'Active', since the first is 'Aktiivsed'. Blanks alone do not narrow the search. Code
    // and name must both fit, so B with "akt" finds nothing.
    const struct {
        const char *code, *name;
        QStringList found;
    } searches[] = {
        { "A", "", { QStringLiteral("A") } },
        { "", "bOON", { QStringLiteral("B") } },
        { "", "activ", { QStringLiteral("A") } },
        { "", "   ", { QStringLiteral("A"), QStringLiteral("B") } },
        { "B", "akt", {} },
    };
    for (const auto &s : searches) {
        SCOPED_TRACE(std::string(s.code) + "|" + s.name);
        list->edKood->setText(QString::fromUtf8(s.code));
        list->edNimi->setText(QString::fromUtf8(s.name));
        list->btOtsi->click();
        EXPECT_EQ(PartnerFormsSuite::columnValues(groups(), "PART_G_KOOD"), s.found);
    }
    // The last search left the list empty, and without a row there must be no result code.
    list->StoreSelection();
    EXPECT_TRUE(list->ResultCode.isEmpty());
}

TEST_F(PartnerGroups, TheSubGroupButtonListsTheSubGroupsOfTheCurrentGroup)
{
    auto list = RegisterList<TfmPartGrupList>(&dm->trBaasAndmed);
    // The button goes by the current row, so the set is put on B; on the first group the list
    // would show A1.
    ASSERT_TRUE(groups().Locate(QStringLiteral("PART_G_KOOD"), QStringLiteral("B")));
    boxes->answerModal([this](QDialog &d) {
        auto &subs = dynamic_cast<TfmPartAlamGrupList &>(d);
        EXPECT_EQ(subs.windowTitle(), QStringLiteral("Partnerite alamgrupid"));
        EXPECT_EQ(PartnerFormsSuite::columnValues(subGroups(), "PART_SUB_KOOD"),
            QStringList { QStringLiteral("B1") });
        // All rows belong to one group here, so its code is not repeated in the grid. In the mode
        // for all groups that column comes first.
        EXPECT_FALSE(ShownColumns(subs.DBGrid1).contains(QStringLiteral("PART_G_KOOD")));
        d.reject();
    });
    list->BitBtn1->click();
}

TEST_F(PartnerGroups, AllGroupsModeListsEverySubGroupAndTellsTheChosenOnesGroup)
{
    std::unique_ptr<TfmPartAlamGrupList> list(
        TfmListBaas::NewList<TfmPartAlamGrupList>(nullptr, &dm->trBaasAndmed, false, 0));
    // The mode must be set between building the list and running its query, so RegisterList, which
    // runs it at once, cannot be used.
    list->AllGroups = true;
    list->RunQuery(false);
    EXPECT_EQ(PartnerFormsSuite::columnValues(subGroups(), "PART_SUB_KOOD"),
        (QStringList { QStringLiteral("A1"), QStringLiteral("B1") }));
    EXPECT_EQ(ShownColumns(list->DBGrid1).value(0), QStringLiteral("PART_G_KOOD"));
    list->edNimi->setText(QStringLiteral("  "));
    list->btOtsi->click();
    // Blanks in the name count as no condition, and both sub-groups are still listed.
    EXPECT_EQ(PartnerFormsSuite::columnValues(subGroups(), "PART_SUB_KOOD").size(), 2);
    ASSERT_TRUE(subGroups().Locate(QStringLiteral("PART_SUB_KOOD"), QStringLiteral("B1")));
    list->StoreSelection();
    EXPECT_EQ(list->ResultCode, QStringLiteral("B1"));
    EXPECT_EQ(list->ResultName, QStringLiteral("Teine"));
    // GroupCode is filled from the chosen row here. A sub-group picked from among all groups would
    // otherwise not tell the caller which group it belongs to.
    EXPECT_EQ(list->GroupCode, QStringLiteral("B"));
}

TEST_F(PartnerGroups, InGroupModeANewSubGroupGetsTheGroup)
{
    std::unique_ptr<TfmPartAlamGrupList> list(
        TfmListBaas::NewList<TfmPartAlamGrupList>(nullptr, &dm->trBaasAndmed, true, 0));
    // Here GroupCode is given to the list and not read from it. It limits the query to the
    // sub-groups of A and is also the group that a new row gets.
    list->GroupCode = QStringLiteral("A");
    list->RunQuery(false);
    EXPECT_EQ(
        PartnerFormsSuite::columnValues(subGroups(), "PART_SUB_KOOD"), QStringList { QStringLiteral("A1") });
    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmPartAlamGrupEdit &>(d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Partneri alamgrupp"));
        // The group is filled in before the user types anything and cannot be changed, so a
        // sub-group added here cannot end up under another group.
        EXPECT_EQ(form.dbedPART_G_KOOD->text(), QStringLiteral("A"));
        EXPECT_FALSE(form.dbedPART_G_KOOD->isEnabled());
        QTest::keyClicks(form.dbedPART_SUB_KOOD, QStringLiteral("A2"));
        QTest::keyClicks(form.dbedPART_SUB_NIMI, QStringLiteral("Teine A"));
        form.btOk->click();
    });
    list->btLias->click();
    EXPECT_EQ(
        value(QStringLiteral("select PART_G_KOOD from PART_ALAMGRUPP where PART_SUB_KOOD = 'A2'")).toString(),
        QStringLiteral("A"));
}

// --- related partners and contract discounts ---------------------------------------------------

TEST_F(PartnerFormsSuite, TheRelatedPartnersListKeepsItsOwnSelectAndItsFormAsksTheFinder)
{
    // The relation stores only the partner's id; the name checked below has to be joined in by the
    // list's own select.
    const int id = addPartner(QStringLiteral("Tütar"));
    run(QStringLiteral("insert into PART_SEOTUS (PART_SEOTUS_ID, PART_ID, SEOTUSELIIK_ID) values (71, %1, 1)")
            .arg(id));
    auto list = RegisterList<TfmSeotudPartnList>(&dm->trBaasAndmed);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Oma firmaga seotud partnerid"));
    EXPECT_TRUE(list->Panel1->isHidden());
    auto &relations = md->PartnerContacts->quSeotudPartnerid;
    EXPECT_EQ(
        PartnerFormsSuite::columnValues(relations, "PART_NIMI"), QStringList { QStringLiteral("Tütar") });
    list->StoreSelection();
    EXPECT_EQ(list->ResultCode, QStringLiteral("71"));

    QStringList asked;
    // Notes the field, the text and the choice flag of each request and sets nothing in the field,
    // so the form stays as it was opened.
    registers::Links().LookupField = [&asked](db::Field &field, const QString &text, db::Transaction *,
                                         bool choose) {
        asked << field.FieldName() + QLatin1Char('|') + text + QLatin1Char('|') + QString::number(choose);
    };
    // Both buttons must ask with an empty text and the choice list, which gives PART_NIMI||1 and
    // SEOTUSELIIK_ID||1. Rejecting the form leaves the row unchanged.
    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmSeotudPartnEdit &>(d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Partneri seotus oma firmaga"));
        EXPECT_TRUE(form.DBEdit4->isReadOnly());
        form.DBEdit2->ClickButton();
        form.DBEdit3->ClickButton();
        d.reject();
    });
    list->btMuuda->click();
    EXPECT_EQ(asked, (QStringList { QStringLiteral("PART_NIMI||1"), QStringLiteral("SEOTUSELIIK_ID||1") }));
}

TEST_F(PartnerFormsSuite, TheDiscountsAreThoseOfTheCurrentPartnerAndTheContractIsChosenThroughTheFinder)
{
    const int id = addPartner(QStringLiteral("Soodne"));
    // The second partner has a discount too, without a contract. If the list did not follow the
    // current partner, there would be two rows and one of them would have an empty contract name.
    const int other = addPartner(QStringLiteral("Teine"));
    run(QStringLiteral("insert into LEPING (LEPING_ID, NIMI, PART_ID) values (41, 'Raamleping', %1)")
            .arg(id));
    run(QStringLiteral(
        "insert into PART_LEP_SOODUST (PART_LEP_SOODUST_ID, PART_ID, LEPING_ID, SOODUSTUS) values "
        "(61, %1, 41, 5)")
            .arg(id));
    run(QStringLiteral(
        "insert into PART_LEP_SOODUST (PART_LEP_SOODUST_ID, PART_ID, SOODUSTUS) values (62, %1, 7)")
            .arg(other));
    // The list takes both its rows and its caption from the current partner, so the set is placed
    // before the list is built.
    showPartner(id);
    auto list = RegisterList<TfmPartLepSoodustList>(&dm->trBaasAndmed);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Partneri soodustuse %"));
    EXPECT_EQ(list->lblPartnerNimi->text(), QStringLiteral("Soodne"));
    EXPECT_TRUE(list->btOtsi->isHidden());
    auto &discounts = md->SpecialPrices->quPartLepSoodust;
    EXPECT_EQ(PartnerFormsSuite::columnValues(discounts, "LEPING_NIMI"),
        QStringList { QStringLiteral("Raamleping") });
    list->StoreSelection();
    // There is a current row and still no code: a discount is not something another window picks
    // from this list.
    EXPECT_TRUE(list->ResultCode.isEmpty());

    QStringList asked;
    registers::Links().LookupField = [&asked](db::Field &field, const QString &text, db::Transaction *,
                                         bool choose) {
        asked << field.FieldName() + QLatin1Char('|') + text + QLatin1Char('|') + QString::number(choose);
    };
    // The contract is chosen by its name field, LEPING_NIMI, though the row stores LEPING_ID. The
    // form is rejected after the one request, so nothing is saved.
    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmPartLepSoodustEdit &>(d);
        form.dbedLEPING_NIMI->ClickButton();
        d.reject();
    });
    list->btMuuda->click();
    EXPECT_EQ(asked, QStringList { QStringLiteral("LEPING_NIMI||1") });
}
