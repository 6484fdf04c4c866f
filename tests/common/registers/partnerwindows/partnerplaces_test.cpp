/*
 * Tests the list of a partner's places of business, the form that edits one place, and deletion
 * with or without a replacement. The tests insert rows into PARTNER_KOHT, open the list in
 * register mode for the current partner, and check grid, table and message boxes after each step.
 * Services from outside, such as the choice list, the finder and the address parser, are reached
 * through registers::Links(), where a test installs a function of its own or leaves the link empty
 * to see the error box. Box answers are used in the order in which they were queued, so they must
 * match the order of the questions.
 */
#include "common/dbcore/preferences.h"
#include "common/masterdata/partnercontacts.h"
#include "common/masterdata/partners.h"
#include "common/registers/partnerplaces.h"
#include "common/registers/registerlinks.h"
#include "common/shell/datasetfun.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "tests/common/registers/partnerwindows/partnerwindowsite.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <memory>

namespace
{

// The fields a grid shows, in the order it shows them.
QStringList shownFields(QTableView *grid)
{
    // The cast is unchecked: the grid must run on a DataSetModel, as the list's own grid does.
    auto *model = static_cast<db::DataSetModel *>(grid->model());
    QHeaderView *header = grid->horizontalHeader();
    QStringList out;
    for (int visual = 0; visual < header->count(); ++visual) {
        // Position on the screen and column in the model may differ, so the position is translated
        // before the column is tested for being hidden.
        const int column = header->logicalIndex(visual);
        if (!grid->isColumnHidden(column)) out << model->fieldOfColumn(column)->FieldName();
    }
    return out;
}

// The NIMI of every row the list holds, in order.
QStringList placeNames(TfmPartneriKohadList &list)
{
    db::DataSet *ds = list.GetDataSet();
    QStringList out;
    // A closed set counts as one without rows, so the result does not tell the two apart.
    if (!ds->Active()) return out;
    // All rows are fetched first, so that the count used as the loop's bound is the full one.
    ds->FetchAll();
    const int name = ds->FieldByName(QStringLiteral("NIMI"))->Index();
    for (int row = 0; row < ds->RecordCount(); ++row)
        out << ds->textAt(row, name);
    return out;
}

// Adds to the common suite the places themselves and a scripted choice list, whose captions are
// collected for checking.
class PartnerPlacesWindow : public PartnerWindowsSuite
{
protected:
    // The name and the address are quoted by the statement, but postal is put in as an SQL
    // literal. It is either the word null or a text that brings its own quotes, such as 'Postkast
    // 7' with the apostrophes included.
    int addPlace(int partnerId, const QString &name, const QString &address,
        const QString &postal = QStringLiteral("null"))
    {
        // Drawn beforehand, because the tests need the key to locate the place and to count it
        // after deletion.
        const int id = int(db::GenId(dm->trBaasAndmed, QStringLiteral("PART_KOHT_ID_GEN")));
        run(QStringLiteral("insert into PARTNER_KOHT (PART_KOHT_ID, PART_ID, NIMI, AADR, POSTAADR) "
                           "values (%1, %2, '%3', '%4', %5)")
                .arg(id)
                .arg(partnerId)
                .arg(name, address, postal));
        return id;
    }
    // The place list of the partner, in register mode over the base-data
    // transaction, its query run.
    std::unique_ptr<TfmPartneriKohadList> openList(int partnerId, int readOnly = 0)
    {
        // The list takes no partner id, so the partner has to be made current before the list is
        // created.
        showPartner(partnerId);
        return std::unique_ptr<TfmPartneriKohadList>(
            TfmListBaas::NewList<TfmPartneriKohadList>(nullptr, readOnly, true, &dm->trBaasAndmed));
    }
    // The choice list of the deletion: moves the list's rows to the place
    // (0: cancelled) and remembers its caption.
    void chooseReplacement(const int &placeId)
    {
        // The function keeps a reference to the caller's variable, not its value. A test can
        // therefore change the answer between clicks by assigning to it, but must pass a variable
        // that lives as long as the link is used, never a temporary.
        registers::Links().LihtValikuList
            = [this, &placeId](const QString &caption, db::DataSet &list, const QString &keyField,
                  const QString &displayField, const QString &section, const QString &, db::DataSet *,
                  const QString *, QString &code, QString &name) {
                  // Noted before the answer is decided, so that a cancelled choice leaves its
                  // caption too. With an empty section the note ends in a bare bar.
                  choiceCaptions << caption + QLatin1Char('|') + section;
                  // Returning false means that nothing was chosen; code and name are then left
                  // untouched. A key that is not among the rows counts as cancelled as well.
                  if (placeId == 0 || !list.Locate(keyField, placeId)) return false;
                  code = list.FieldByName(keyField)->AsString();
                  name = list.FieldByName(displayField)->AsString();
                  return true;
              };
    }
    int placeCount(int placeId) const
    {
        // Gives 1 while the place exists and 0 once it is deleted, since the key names a single
        // row.
        return value(QStringLiteral("select count(*) from PARTNER_KOHT where PART_KOHT_ID = %1").arg(placeId))
            .toInt();
    }

    QStringList choiceCaptions;
};

} // namespace

TEST_F(PartnerPlacesWindow, ListsThePartnersPlacesSearchedByNameOrAddress)
{
    const int partner = addPartner(QStringLiteral("Kaubamaja"));
    const int other = addPartner(QStringLiteral("Teine"));
    // The postal address goes in with its own quotes, while the two texts before it are quoted by
    // addPlace.
    addPlace(partner, QStringLiteral("Kesklinna pood"), QStringLiteral("Narva mnt 5"),
        QStringLiteral("'Postkast 7'"));
    addPlace(partner, QStringLiteral("Ladu"), QStringLiteral("Tartu mnt 1"));
    addPlace(partner, QStringLiteral("Kontor"), QStringLiteral("Pärnu mnt 3"), QStringLiteral("'Riia 2'"));
    addPlace(other, QStringLiteral("Tartu ladu"), QStringLiteral("Tartu"));

    auto list = openList(partner);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Partneri tegevuskohad"));
    EXPECT_EQ(list->lblPartnerNimi->text(), QStringLiteral("Kaubamaja"));
    // The places come in order of name: Kontor was added last but stands before Ladu.
    EXPECT_EQ(placeNames(*list),
        (QStringList { QStringLiteral("Kesklinna pood"), QStringLiteral("Kontor"), QStringLiteral("Ladu") }));
    EXPECT_EQ(shownFields(list->DBGrid1),
        (QStringList { QStringLiteral("NIMI"), QStringLiteral("AADR"), QStringLiteral("TEL") }));

    // The postal address is searched although the grid has no column for it. The text tartu would
    // also fit the other partner's place, which must stay out. O'Brien holds an apostrophe and
    // must pass as plain text: no rows, and no broken statement.
    const struct {
        const char *text;
        QStringList found;
    } searches[] = {
        { "POOD", { QStringLiteral("Kesklinna pood") } }, // the name, any letter case
        { "tartu", { QStringLiteral("Ladu") } }, // the address, of this partner only
        { "riia", { QStringLiteral("Kontor") } }, // the postal address
        { "O'Brien", {} },
    };
    for (const auto &s : searches) {
        list->edNimi->setText(QString::fromUtf8(s.text));
        list->btOtsi->click();
        EXPECT_EQ(placeNames(*list), s.found) << s.text;
    }
    // The columns stay as they were after the query ran again.
    EXPECT_EQ(shownFields(list->DBGrid1).size(), 3);
}

// Takes one place through adding, changing and a cancelled change. After each step both the table
// and the notices sent to partner change listeners are checked.
TEST_F(PartnerPlacesWindow, AddsAndChangesAPlaceThroughItsFormAndTellsTheEntryModules)
{
    const int partner = addPartner(QStringLiteral("Lisaja"));
    auto list = openList(partner);
    QStringList told;
    // Turns a notice into one text, the kind and the key with a colon between them, so that a
    // whole series can be compared at once.
    md->Partners->AddPartnerChangeListener(
        [&told](int kind, const QString &key) { told << QString::number(kind) + QLatin1Char(':') + key; });

    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmPartneriKoht &>(d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Partneri tegevuskoht"));
        EXPECT_EQ(form.rgTOLLITSOONIS->ItemIndex(), 0); // a new place is in no customs zone
        form.dbedNIMI->setText(QStringLiteral("Sadam"));
        form.dbedAADR->setText(QStringLiteral("Sadama 1"));
        // The date is typed with the day first: 1.2.2024 must be stored as 1 February and not as 2
        // January.
        form.dbedKMREG_KUUP->setText(QStringLiteral("1.2.2024"));
        // The text is longer than the column on purpose. Of the 300 characters typed, 250 are
        // saved and the save does not fail.
        form.dbmKOMMENT->setPlainText(QString(300, QLatin1Char('k')));
        // The index of the chosen item is also the value stored: item 2 is read back as
        // TOLLITSOONIS 2.
        form.rgTOLLITSOONIS->ChooseItem(2);
        form.btOk->click();
    });
    list->btLias->click();
    const QList<QVariantList> added = rows(QStringLiteral(
        "select PART_KOHT_ID, PART_ID, NIMI, AADR, TOLLITSOONIS, char_length(KOMMENT), KMREG_KUUP "
        "from PARTNER_KOHT where PART_ID = %1")
                                               .arg(partner));
    // Stops here if the place was not saved, because its key is taken from the first row and used
    // in the rest of the test.
    ASSERT_EQ(added.size(), 1);
    const int place = added[0][0].toInt();
    EXPECT_EQ(added[0][2].toString(), QStringLiteral("Sadam"));
    EXPECT_EQ(added[0][3].toString(), QStringLiteral("Sadama 1"));
    EXPECT_EQ(added[0][4].toInt(), 2);
    EXPECT_EQ(added[0][5].toInt(), 250); // the memo holds what the column holds
    EXPECT_EQ(added[0][6].toDate(), QDate(2024, 2, 1));
    EXPECT_TRUE(told.isEmpty()); // a new place is nobody's cached record yet

    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmPartneriKoht &>(d);
        EXPECT_EQ(form.dbedNIMI->text(), QStringLiteral("Sadam"));
        form.dbedNIMI->setText(QStringLiteral("Vanasadam"));
        form.btOk->click();
    });
    list->btMuuda->click();
    EXPECT_EQ(
        value(QStringLiteral("select NIMI from PARTNER_KOHT where PART_KOHT_ID = %1").arg(place)).toString(),
        QStringLiteral("Vanasadam"));
    // The whole list is compared, so a second notice for the same save would fail just as a
    // missing one would.
    EXPECT_EQ(told, QStringList { QStringLiteral("18:") + QString::number(place) });

    // A change left with "Jäta" is neither saved nor told.
    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmPartneriKoht &>(d);
        form.dbedNIMI->setText(QStringLiteral("Unustatud"));
        form.btCancel->click();
    });
    list->btMuuda->click();
    EXPECT_EQ(
        value(QStringLiteral("select NIMI from PARTNER_KOHT where PART_KOHT_ID = %1").arg(place)).toString(),
        QStringLiteral("Vanasadam"));
    // Still the single notice of the saved change.
    EXPECT_EQ(told.size(), 1);
}

// Read-only hides the three buttons, and the double click, which could be a way round them, must
// not open the form either.
TEST_F(PartnerPlacesWindow, AReadOnlyListHasNoAddChangeOrDelete)
{
    const int partner = addPartner(QStringLiteral("Lugeja"));
    addPlace(partner, QStringLiteral("Ainus"), QStringLiteral("Tee 1"));
    auto list = openList(partner, 1);
    EXPECT_EQ(placeNames(*list), QStringList { QStringLiteral("Ainus") });
    for (QPushButton *b : { list->btLias, list->btKustuta, list->btMuuda })
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    list->DBGrid1DblClick(); // no edit form opens: the strict script would fail on one
}

// Deletion first asks whether to pick a replacement. Cancel ends it there, and No goes on to the
// ordinary question about deleting the record.
TEST_F(PartnerPlacesWindow, DeletingWithoutAReplacementIsTheBasesDeletion)
{
    const int partner = addPartner(QStringLiteral("Kustutaja"));
    const int place = addPlace(partner, QStringLiteral("Läheb"), QStringLiteral("Tee 2"));
    auto list = openList(partner);

    // One answer is enough here: after Cancel no second question may come, and the place stays.
    boxes->answer(ui::mrCancel);
    list->btKustuta->click();
    EXPECT_EQ(placeCount(place), 1);

    boxes->answer(ui::mrNo).answer(ui::mrYes);
    list->btKustuta->click();
    // Three boxes for two clicks: the first comes from the cancelled attempt, the other two from
    // the attempt that went through.
    EXPECT_EQ(shownBoxes(),
        (QStringList {
            QStringLiteral("Partneri tegevuskoha kustutamine|Kas soovite valida asendava tegevuskoha?"),
            QStringLiteral("Partneri tegevuskoha kustutamine|Kas soovite valida asendava tegevuskoha?"),
            QStringLiteral("Kinnita|Kas soovid kirjet kustutada?") }));
    EXPECT_EQ(placeCount(place), 0);

    // An empty list asks nothing.
    boxes->clearShown();
    // The boxes shown so far were cleared above, so the check covers this click alone. No answer
    // is queued either.
    list->btKustuta->click();
    EXPECT_TRUE(boxes->shown().empty());
}

// The contact points at the old place, so the reference has to be moved before that place can be
// deleted without losing the link.
TEST_F(PartnerPlacesWindow, ReplacingAPlaceMovesItsContactsBeforeItGoes)
{
    const int partner = addPartner(QStringLiteral("Asendaja"));
    const int person = addPartner(QStringLiteral("Mari Maasikas"), 1);
    const int oldPlace = addPlace(partner, QStringLiteral("Vana"), QStringLiteral("Narva mnt 5"));
    const int newPlace = addPlace(partner, QStringLiteral("Uus"), QStringLiteral("Tartu mnt 1"));
    // A contact bound to the old place, the reference that the replacement has to carry over.
    run(QStringLiteral("insert into PART_KONT (PK_ID, PART_ID, ISIK_ID, PART_KOHT_ID) "
                       "values (next value for PK_ID_GEN, %1, %2, %3)")
            .arg(partner)
            .arg(person)
            .arg(oldPlace));
    auto list = openList(partner);
    // The list is ordered by name, so Uus comes before Vana. The place to be deleted has to be
    // made current explicitly.
    ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("PART_KOHT_ID"), oldPlace));

    // A named variable, because the installed function keeps a reference to it.
    int choose = newPlace;
    chooseReplacement(choose);
    // The first Yes asks for a replacement, the second confirms it. The choice made between them
    // goes through the link and uses up no box answer.
    boxes->answer(ui::mrYes).answer(ui::mrYes);
    list->btKustuta->click();

    // A place is named by its name and address with a space between them: Vana and Narva mnt 5
    // give 'Vana Narva mnt 5'. The closing bar belongs to the note, whose section is empty.
    EXPECT_EQ(
        choiceCaptions, QStringList { QStringLiteral("Valige asendus tegevuskohale 'Vana Narva mnt 5'|") });
    EXPECT_EQ(shownBoxes().last(),
        QStringLiteral(
            "Kinnita|Kustutame tegevuskoha 'Vana Narva mnt 5' ja asendame kohaga 'Uus Tartu mnt 1'?"));
    // The window reports the place that took over, not the one deleted.
    EXPECT_EQ(list->ResultCode, QString::number(newPlace));
    EXPECT_EQ(placeCount(oldPlace), 0);
    EXPECT_EQ(
        value(QStringLiteral("select PART_KOHT_ID from PART_KONT where PART_ID = %1").arg(partner)).toInt(),
        newPlace);
    EXPECT_EQ(placeNames(*list), QStringList { QStringLiteral("Uus") }); // read again
}

// Four ways in which a wanted replacement comes to nothing: no choice list, a cancelled choice,
// the same place chosen, and No to the last question. Both places must still be there at the end.
TEST_F(PartnerPlacesWindow, AReplacementThatIsThePlaceItselfOrNoneDeletesNothing)
{
    const int partner = addPartner(QStringLiteral("Kahtleja"));
    const int place = addPlace(partner, QStringLiteral("Üks"), QStringLiteral("Tee 1"));
    const int second = addPlace(partner, QStringLiteral("Teine"), QStringLiteral("Tee 2"));
    auto list = openList(partner);
    ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("PART_KOHT_ID"), place));

    // Without the choice list installed the user learns why nothing happened.
    boxes->answer(ui::mrYes).answer(ui::mrOk);
    list->btKustuta->click();
    EXPECT_EQ(shownBoxes().last(), QStringLiteral("Viga|Valikuloend ei ole saadaval"));

    int choose = 0;
    chooseReplacement(choose);
    // A cancelled choice ends the deletion without a word, so the question about a replacement is
    // the only box to answer.
    boxes->answer(ui::mrYes);
    list->btKustuta->click(); // the choice is cancelled

    // The installed function sees the new value at once through its reference, so it need not be
    // installed again.
    choose = place;
    boxes->clearShown();
    boxes->answer(ui::mrYes).answer(ui::mrOk);
    list->btKustuta->click();
    // Compares the part after the bar, that is, the message without the box's title.
    EXPECT_EQ(shownBoxes().last().section(QLatin1Char('|'), 1),
        QStringLiteral("Tegevuskohta ei saa iseendaga asendada!"));

    // Declining the last question keeps both.
    choose = second;
    // The place to delete is located again, so that the step does not depend on where the earlier
    // attempts left the list.
    ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("PART_KOHT_ID"), place));
    boxes->answer(ui::mrYes).answer(ui::mrNo);
    list->btKustuta->click();
    EXPECT_EQ(placeCount(place), 1);
    EXPECT_EQ(placeCount(second), 1);
}

// Builds the place form straight over the place query, first with the links empty and default
// preferences, then with both links installed and address splitting required.
TEST_F(PartnerPlacesWindow, ThePlaceFormsButtonsUseTheFinderAndTheAddressParser)
{
    const int partner = addPartner(QStringLiteral("Nupud"));
    addPlace(partner, QStringLiteral("Koht"), QStringLiteral("Tee 1"));
    auto list = openList(partner);
    db::Query &places = md->PartnerContacts->quPartneriKoht;

    {
        // The inner block destroys this form before the second one is built over the same query
        // with other preferences.
        TfmPartneriKoht form(nullptr, &places);
        EXPECT_FALSE(form.dbedAADR->isReadOnly());
        // One answer for each of the two error boxes: the country button lacks the finder and the
        // address button lacks the parser.
        boxes->answer(ui::mrOk).answer(ui::mrOk);
        form.dbedRIIGI_KOOD->ClickButton();
        form.dbedAADR->ClickButton();
        EXPECT_EQ(shownBoxes(),
            (QStringList { QStringLiteral("Viga|Valikuloend ei ole saadaval"),
                QStringLiteral("Viga|Aadressi tükeldamine ei ole saadaval") }));
    }

    QStringList asked;
    registers::Links().LookupField = [&asked](db::Field &field, const QString &text, db::Transaction *,
                                         bool choose) {
        asked << field.FieldName() + QLatin1Char('|') + text + QLatin1Char('|') + (choose ? "choose" : "");
        // The record is put into edit state first if it is only being browsed, since the next line
        // writes to its field.
        if (field.dataSet()->State() == db::DataSetState::Browse) field.dataSet()->Edit();
        field.setAsString(QStringLiteral("EE"));
    };
    // Notes field, text and the two flags. It changes nothing in the record, so the check concerns
    // just what the form passes on.
    registers::Links().ParseAddressField
        = [&asked](db::Field &field, const QString &text, bool splitEE, bool split) {
              asked << field.FieldName() + QLatin1Char('|') + text + QLatin1Char('|') + (splitEE ? "EE" : "")
                      + QLatin1Char('|') + (split ? "all" : "");
          };
    // Where addresses must be split they are typed only into the parser.
    TPreferences preferences;
    // The preferences are set before the form is built, and the address boxes are found read-only
    // right after it.
    preferences.AddressSplitRequired = true;
    preferences.SplitAddressAtOnceEE = true;
    ProgramPreferences() = preferences;
    TfmPartneriKoht form(nullptr, &places);
    EXPECT_TRUE(form.dbedAADR->isReadOnly());
    EXPECT_TRUE(form.dbedPOSTAADR->isReadOnly());
    form.dbedRIIGI_KOOD->ClickButton();
    // The place was added without a postal address. The text is read from the box before the
    // click, so that the expected note is built from what the user would see.
    const QString shown = form.dbedPOSTAADR->text();
    form.dbedPOSTAADR->ClickButton();
    // The ending |EE| says that the first flag was on and the second off, which fits
    // SplitAddressAtOnceEE being set.
    EXPECT_EQ(asked,
        (QStringList { QStringLiteral("RIIGI_KOOD||choose"), QStringLiteral("POSTAADR|") + shown + "|EE|" }));
    EXPECT_EQ(form.dbedRIIGI_KOOD->text(), QStringLiteral("EE"));
    EXPECT_EQ(form.dbedRIIGI_NIMI->text(), QStringLiteral("Eesti"));
    // The finder left the record in edit state, so the form is left by Cancel and the country is
    // not kept.
    form.btCancel->click();
}
