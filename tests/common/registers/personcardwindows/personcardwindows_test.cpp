/*
 * Tests the person card window and the dialogs around it by clicking real widgets, then comparing
 * window state, dataset fields and database rows. The first two tests need no database; the others
 * run on the PersonCardWindows fixture, whose seeded company holds cards 901 to 905. A fixture
 * test queues its answers in a ScriptedScope before the click that raises a question, because a
 * modal dialog runs to its end inside that click. Edits travel from widget to dataset field to
 * table, and the tests look at each stage. Tests that save use a card of their own, so none relies
 * on rows another one left behind.
 */
#include "common/registers/personcard.h"
#include "common/registers/personcardedit.h"
#include "common/registers/personcards.h"
#include "common/registers/personcardwindows.h"
#include "common/registers/registerlinks.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/mdibaas.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/personcardsuite.h"
#include "tests/support/testsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <memory>

namespace
{

// --- the change-reason dialog, on its own ---------------------------------------------------

TEST(PersonCardReasonDialog, OkWaitsForAChoiceAndCancelWritesNothing)
{
    // The start value 7 is neither of the reasons used here (1 and 2), so a write before any
    // choice would show up as a changed number.
    int reason = 7;
    TfmIsikuKaardiMuutmPohjus dialog(nullptr, &reason);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Isikukaart"));
    EXPECT_EQ(dialog.ItemIndex(), -1);
    dialog.show();
    // With ItemIndex still -1, OK neither closes the dialog nor touches the caller's variable. The
    // same click succeeds once a radio button is set.
    dialog.btOk->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(reason, 7);
    dialog.rbVeaparandus->click();
    dialog.btOk->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(reason, 2);

    // The error correction button stands for 2, so starting from 1 shows that Cancel drops even a
    // choice already made.
    int untouched = 1;
    TfmIsikuKaardiMuutmPohjus cancelled(nullptr, &untouched);
    cancelled.show();
    cancelled.rbVeaparandus->click();
    cancelled.btLoobu->click();
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    EXPECT_EQ(untouched, 1);
}

// Only documents and pictures reach the desktop.
TEST(PersonCardFiles, OnlyDocumentAndPictureNamesAreViewable)
{
    // The last extension decides, whatever its case: "Pass.JPG" passes and "arve.pdf.exe" does
    // not. A trailing dot or blank also refuses the name, and so does a bare ".pdf" with nothing
    // before the dot.
    const std::pair<const char *, bool> cases[] = {
        { "leping.pdf", true },
        { "/tmp/kaust/Pass.JPG", true },
        { "avaldus.docx", true },
        { "leping.bdoc", true },
        { "skript.exe", false },
        { "arve.pdf.exe", false },
        { "run.sh", false },
        { "leht.html", false },
        { "pilt.svg", false },
        { "otsetee.lnk", false },
        { "leping.pdf.", false },
        { "leping.pdf ", false },
        { "ilma_laiendita", false },
        { ".pdf", false },
        { "", false },
    };
    for (const auto &[name, viewable] : cases)
        EXPECT_EQ(TfmIsikuKaartEdit::IsViewableFileName(QString::fromUtf8(name)), viewable) << name;
}

// --- the windows over a company ------------------------------------------------------------

// Card 901 has three versions (the second an error correction), 902 to 905
// one valid version each; all are linked to sub-accounts of 2520.
QStringList savedCard(int id, const char *surname, int versions = 1)
{
    // The function just builds the statements; they run when the company is seeded. Surnames are
    // pasted in unescaped through successive arg() calls, so they must be plain ASCII without
    // quotes or percent signs.
    QStringList sql;
    for (int v = 1; v <= versions; ++v) {
        // Only the last version is valid: STATE 0 and no reason. For three versions the rows get
        // state and reason 1/1, 1/2 and 0/NULL. Reason 2 on version 2 is what makes the history
        // treat it as an error correction.
        const bool last = v == versions;
        sql << QStringLiteral(
            "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, ISIKUKOOD, "
            "TOOSUHE_ALATES, MUUDAT_JOUST_ALATES, MUUDAT_KIRJELDUS, MUUDAT_POHJUS) VALUES "
            "(%1, %2, %3, 'Mari', '%4', '48001010001', '2024-03-01', '2024-03-01', 'Leping', %5)")
                   .arg(id)
                   .arg(v)
                   .arg(last ? 0 : 1)
                   .arg(QLatin1String(surname))
                   .arg(last ? QStringLiteral("NULL") : QString::number(v == 2 ? 2 : 1));
    }
    // There is one such row per person, however many versions exist, and it points at the highest
    // one: card 901 gets version 3.
    sql << QStringLiteral(
        "INSERT INTO ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) VALUES (%1, %2, 'Mari %3')")
               .arg(id)
               .arg(versions)
               .arg(QLatin1String(surname));
    // The sub-account number follows from the card id, so 901 gets 501 and 905 gets 505. The
    // read-only test relies on that 505, and the new card test takes 801 to stay clear of the
    // range.
    sql << QStringLiteral("INSERT INTO ISIKU_AK_SEOS (I_K_ID, AKG_ID, ALLKONTO_NR) VALUES (%1, 7, %2)")
               .arg(id)
               .arg(id - 400);
    return sql;
}

// Fixture for the windows over one seeded company. It passes itself to the base template, which
// lets the base reach the static makeCompanies(). Card 905 serves two tests because neither saves
// it: one cancels its change, the other just prints.
class PersonCardWindows : public PersonCardSuite<PersonCardWindows>
{
public:
    static void makeCompanies()
    {
        // AKG_ID 7 ties this account to the sub-account links written by savedCard() and to the
        // link the new card test adds by hand. The number has to stay the same in all three
        // places.
        QStringList seed {
            QStringLiteral(
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2520', 'Töötajad', 7)"),
        };
        // The kinds of personal documents are shared by the companies.
        commonSql(QStringLiteral("INSERT INTO ISIK_DOK_LIIGID VALUES ('ID', 'ID-kaart')"));
        commonSql(QStringLiteral("INSERT INTO ISIK_DOK_LIIGID VALUES ('PASS', 'Pass')"));
        // The doubled quote is SQL escaping, so the stored code is O'K. The document kinds test
        // counts on exactly these three rows, with "kaart" in one name only; another kind would
        // change its expected counts.
        commonSql(QStringLiteral("INSERT INTO ISIK_DOK_LIIGID VALUES ('O''K', 'Ülakomaga kood')"));
        seed << savedCard(901, "Ajalugu", 3) << savedCard(902, "Muutja") << savedCard(903, "Kustutaja")
             << savedCard(904, "Failid") << savedCard(905, "Lugeja");
        addCompany({ .code = QStringLiteral("IKA"),
            .file = QStringLiteral("ika.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .seed = seed });
    }

protected:
    // The base goes first, then the settings path is pointed into the temporary directory so that
    // window settings stay out of a real user's file.
    void opened() override
    {
        PersonCardSuite::opened();
        MDIBaasEnvironment().SettingsFile = [this] { return tmp.filePath(QStringLiteral("tolvarini.ini")); };
        // A child widget reports isVisible() only when its ancestors are shown too. With the area
        // hidden, the check that the delete button is invisible would pass whatever the window
        // did.
        area.show();
    }
    void closing() override
    {
        // Closing only schedules the deletion of windows, so flush() has to follow while the
        // things the base set up are still there for their destructors.
        area.closeAllSubWindows();
        flush();
        PersonCardSuite::closing();
        // The settings hook captured this fixture; a fresh environment drops it before the fixture
        // is destroyed.
        MDIBaasEnvironment() = TMDIBaasEnvironment();
        // The opener is static and outlives the test. The files test replaces it with a lambda
        // that refers to a local list, which is gone once the test body ends.
        TfmIsikuKaartEdit::OpenWithDesktop = savedOpener;
    }
    // No event loop runs between the steps of a test, so objects waiting for deleteLater() would
    // linger. A null receiver delivers the pending deletions for every object.
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    TfmIsikuKaartEdit *open(
        int id, int version, bool isNew = false, const QString &name = QString(), int readOnly = 0)
    {
        // The test does not own the returned window and must not delete it. After the window
        // closes and flush() runs, the pointer dangles; use a QPointer to watch that happen.
        auto *w = new TfmIsikuKaartEdit(nullptr, id, version, isNew, name, readOnly);
        w->ShowInMdiArea(&area);
        return w;
    }
    static db::Field &field(TfmIsikuKaartEdit *w, const char *name)
    {
        // This reads the card's dataset rather than a widget, so it shows whether typed text
        // really arrived. The name must be a field of the dataset, since the result is
        // dereferenced unchecked.
        return *w->Card()->quIsikuKaart.FieldByName(QLatin1String(name));
    }
    // Types into an edit of the card and leaves it, as a user would.
    static void type(TfmIsikuKaartEdit *w, const char *fieldName, const QString &text)
    {
        TDBEdit *edit = w->Edits.at(QLatin1String(fieldName));
        // Setting the text changes just the widget. UpdateRecord() stands in for leaving the edit
        // and passes the value on, which the window title and the pension options react to.
        edit->setText(text);
        edit->UpdateRecord();
    }
    // The scripted change-reason answer: the item, then OK.
    static ui::ScriptedUiService::DialogScript reason(int item)
    {
        // The item is captured by value because the script runs later, after reason() has
        // returned. Casting to a reference throws if another dialog opens, so a wrong dialog
        // cannot pass unnoticed. Item 2 is an error correction; any other number picks the
        // ordinary change.
        return [item](QDialog &d) {
            auto &dialog = dynamic_cast<TfmIsikuKaardiMuutmPohjus &>(d);
            (item == 2 ? dialog.rbVeaparandus : dialog.rbMuutumine)->click();
            dialog.btOk->click();
        };
    }
    // What saving a change needs besides the change itself.
    static void describeChange(TfmIsikuKaartEdit *w)
    {
        // Call this between starting a change and pressing OK. Changes that end in Cancel do
        // without it.
        type(w, "MUUDAT_JOUST_ALATES", QStringLiteral("01.05.2024"));
        w->dbmMUUDAT_KIRJELDUS->setPlainText(QStringLiteral("Avaldus"));
    }
    QString tempFile(const QString &name, const QByteArray &bytes)
    {
        // The file is closed when the function returns, so its bytes are on disk before the caller
        // hands the path to a chooser.
        const QString path = tmp.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    // Members are destroyed in reverse order, so the area and any windows left in it go before the
    // directory that holds their settings file.
    testsupport::TempDir tmp;
    QMdiArea area;
    // Taken when the fixture is constructed, before a test body can replace the opener; closing()
    // puts it back.
    std::function<bool(const QString &)> savedOpener = TfmIsikuKaartEdit::OpenWithDesktop;
};

// A new card starts with the typed first name, saves with what the card
// needs and becomes the valid version; without a name EESNIMI stays empty.
TEST_F(PersonCardWindows, ANewCardIsFilledAndSaved)
{
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    TfmIsikuKaartEdit *w = open(-1, -1, true, QStringLiteral("Kati"));
    // States seen in these tests: 5 is a new unsaved card, 3 a card being changed, 0 a valid one
    // and 2 a deleted one.
    EXPECT_EQ(w->RecordState(), 5);
    EXPECT_EQ(field(w, "EESNIMI").AsString(), QStringLiteral("Kati"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Isikukaart - Kati - UUS"));
    EXPECT_EQ(w->_lblTegevus->text(), QStringLiteral("Tegevus: Andmete täiendamine"));

    type(w, "PERENIMI", QStringLiteral("Kuusk"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Isikukaart - Kati Kuusk - UUS"));
    type(w, "ISIKUKOOD", QStringLiteral("48002020002"));
    type(w, "TOOSUHE_ALATES", QStringLiteral("01.04.2024"));
    w->dbmMUUDAT_KIRJELDUS->setPlainText(QStringLiteral("Tööleping 5"));

    // Without a sub-account the card refuses and stays new.
    boxes->answer(ui::mrOk);
    w->btOk->click();
    EXPECT_EQ(boxes->last().text, QStringLiteral("VIGA: Allkontoga seostamine on nõutav!"));
    EXPECT_EQ(w->RecordState(), 5);

    // The link is posted to the card's own dataset. The refused save kept everything typed so far,
    // so this row is all the second OK needs.
    TdmIsikuKaart &card = *w->Card();
    card.quIsikuAllkVast.Append();
    card.quIsikuAllkVast.FieldByName(QStringLiteral("AKG_ID"))->setAsInteger(7);
    card.quIsikuAllkVast.FieldByName(QStringLiteral("ALLKONTO_NR"))->setAsInteger(801);
    card.quIsikuAllkVast.Post();
    w->btOk->click();
    EXPECT_EQ(w->RecordState(), 0);
    // The window was opened with id -1, so the real id is known only after saving. It is looked up
    // by surname, which therefore must not occur among the seeded cards.
    const int id = value(QStringLiteral("select I_K_ID from ISIKU_KAARDID where PERENIMI = 'Kuusk'")).toInt();
    EXPECT_EQ(field(w, "I_K_ID").AsInteger(), id);
    // The pair is state and change reason: valid, with reason 1. The list is empty when the
    // version does not exist, which other tests use to show that nothing was saved.
    EXPECT_EQ(version(id, 1), (QVariantList { 0, 1 }));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Isikukaart - Kati Kuusk"));
    EXPECT_TRUE(w->ShowsPerson(id, 1));
    EXPECT_FALSE(w->ShowsPerson(id, 2));

    TfmIsikuKaartEdit *empty = open(-1, -1, true);
    EXPECT_TRUE(field(empty, "EESNIMI").IsNull());
    EXPECT_EQ(empty->windowTitle(), QStringLiteral("Isikukaart - UUS"));
    // Dropping the unsaved card closes its window.
    QPointer<TfmIsikuKaartEdit> dropped = empty;
    // Cancel on a card that was never saved has no valid version to return to, so the window goes
    // away. The QPointer turns null only after flush() has carried out the deletion.
    empty->btCancel->click();
    flush();
    EXPECT_TRUE(dropped.isNull());
}

// "&Muuda" asks the reason; a cancelled question changes nothing, an error
// correction is saved as a new version marked so, and a cancelled change
// brings the valid version back.
TEST_F(PersonCardWindows, AChangeAsksTheReasonAndSavesOrCancels)
{
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    TfmIsikuKaartEdit *w = open(902, 1);
    EXPECT_EQ(w->RecordState(), 0);
    EXPECT_EQ(w->_lblTegevus->text(), QString());
    EXPECT_FALSE(w->btSeostaAllkontoga->isEnabled());

    // Cancelling the question leaves state 0, and no version 2 appears in the table.
    boxes->answerModal(ui::mrCancel);
    w->btMuuda->click();
    EXPECT_EQ(w->RecordState(), 0);
    EXPECT_EQ(boxes->last().dialogClass, QStringLiteral("TfmIsikuKaardiMuutmPohjus"));
    EXPECT_TRUE(version(902, 2).isEmpty());

    boxes->answerModal(reason(2));
    w->btMuuda->click();
    EXPECT_EQ(w->RecordState(), 3);
    // The next version number is assigned as soon as the change starts, before anything is saved.
    EXPECT_EQ(field(w, "VERSIOON").AsInteger(), 2);
    EXPECT_EQ(w->_lblTegevus->text(), QStringLiteral("Tegevus: Veaparandus"));
    EXPECT_TRUE(w->btSeostaAllkontoga->isEnabled());
    type(w, "TEL", QStringLiteral("5551234"));
    describeChange(w);
    w->btOk->click();
    EXPECT_EQ(w->RecordState(), 0);
    // The corrected version is the faulty one now.
    EXPECT_EQ(version(902, 2).value(0).toInt(), 0);
    // Version 1 went from state 0 to 1, and reason 2 is written on it, the replaced row, rather
    // than on its successor.
    EXPECT_EQ(version(902, 1), (QVariantList { 1, 2 }));
    // A missing row would also read as state 0 above, so this query is what proves that version 2
    // was stored, with the typed phone number.
    EXPECT_EQ(
        value(QStringLiteral("select TEL from ISIKU_KAARDID where I_K_ID = 902 and VERSIOON = 2")).toString(),
        QStringLiteral("5551234"));
    EXPECT_EQ(w->_lblTegevus->text(), QString());

    boxes->answerModal(reason(1));
    w->btMuuda->click();
    EXPECT_EQ(field(w, "VERSIOON").AsInteger(), 3);
    type(w, "TEL", QStringLiteral("000"));
    // Cancel drops version 3 together with the phone "000". The window falls back to version 2
    // with 5551234, and the table never keeps a row for 3.
    w->btCancel->click();
    EXPECT_EQ(w->RecordState(), 0);
    EXPECT_EQ(field(w, "VERSIOON").AsInteger(), 2);
    EXPECT_EQ(field(w, "TEL").AsString(), QStringLiteral("5551234"));
    EXPECT_TRUE(version(902, 3).isEmpty());
}

// Deleting and restoring go through the menu item, which reads "&Taasta"
// for a deleted card; the base's delete button stays hidden.
TEST_F(PersonCardWindows, DeleteAndRestoreThroughTheMenu)
{
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    TfmIsikuKaartEdit *w = open(903, 1);
    EXPECT_FALSE(w->btKustuta->isVisible());
    boxes->answer(ui::mrYes);
    w->mnuKustuta->trigger();
    EXPECT_EQ(boxes->last().text, QStringLiteral("Kustutame dokumendi ?"));
    // Deleting keeps the row and sets its state to 2, which is why the same version can come back
    // later.
    EXPECT_EQ(w->RecordState(), 2);
    EXPECT_EQ(version(903, 1).value(0).toInt(), 2);
    EXPECT_EQ(w->mnuKustuta->text(), QStringLiteral("&Taasta"));
    EXPECT_FALSE(w->btMuuda->isEnabled());

    boxes->answer(ui::mrYes);
    // The same action restores now, because what it does depends on the card's state. Version 1
    // returns to state 0 without a new version being made.
    w->mnuKustuta->trigger();
    EXPECT_EQ(w->RecordState(), 0);
    EXPECT_EQ(version(903, 1).value(0).toInt(), 0);
    EXPECT_EQ(w->mnuKustuta->text(), QStringLiteral("&Kustuta"));
}

// The history lists the versions newest first, without the error
// corrections unless asked; choosing another version asks the main window
// to open it, choosing the shown one opens nothing.
TEST_F(PersonCardWindows, TheHistoryOpensAnotherVersion)
{
    QList<QPair<int, int>> opened;
    // The recorder takes the place of the main window: it notes each requested id and version in
    // order and opens nothing.
    registers::Links().OpenPersonCard = [&opened](int id, int v) { opened.append({ id, v }); };
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    TfmIsikuKaartEdit *w = open(901, 3);

    const auto versions = [](TfmIsikuKaardiAjalugu &list) {
        QList<int> out;
        db::DataSet &ds = *list.GetDataSet();
        // All rows are fetched before counting, so that the loop covers the whole list.
        ds.FetchAll();
        for (int r = 0; r < ds.RecordCount(); ++r)
            out << ds.valueAt(r, ds.FieldByName(QStringLiteral("VERSIOON"))->Index()).toInt();
        return out;
    };
    const auto choose = [&versions](int version, bool onlyValid, QList<int> *seen) {
        // The script runs when the dialog opens, so its arguments are copied. The result pointer
        // and the versions helper are only referred to and must outlive the click.
        return [=, &versions](QDialog &d) {
            auto &list = dynamic_cast<TfmIsikuKaardiAjalugu &>(d);
            EXPECT_EQ(list.windowTitle(), QStringLiteral("Isikukaardi ajalugu"));
            // This holds at every opening, even after the previous one unticked the box: the
            // filter does not carry over.
            EXPECT_TRUE(list.cbAinultOiged->isChecked());
            EXPECT_TRUE(list.btOtsi->isHidden());
            if (!onlyValid) list.cbAinultOiged->click();
            *seen = versions(list);
            db::DataSet &ds = *list.GetDataSet();
            // Finds the row by version number instead of a fixed position, since the filter shifts
            // rows: version 1 is at index 1 in the short list and index 2 in the full one. The
            // open button then acts on the current row.
            for (int r = 0; r < ds.RecordCount(); ++r)
                if (ds.valueAt(r, ds.FieldByName(QStringLiteral("VERSIOON"))->Index()).toInt() == version)
                    ds.setRecNo(r);
            list.btAva->click();
        };
    };
    QList<int> seen;
    boxes->answerModal(choose(1, true, &seen));
    w->btAjalugu->click();
    // Version 2 is left out because savedCard() gave it reason 2.
    EXPECT_EQ(seen, (QList<int> { 3, 1 }));
    EXPECT_EQ(opened, (QList<QPair<int, int>> { { 901, 1 } }));

    boxes->answerModal(choose(2, false, &seen));
    w->btAjalugu->click();
    EXPECT_EQ(seen, (QList<int> { 3, 2, 1 }));
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.last(), (QPair<int, int> { 901, 2 }));

    // The newest row is the first: the list may ask whether the first match
    // is meant, which Enter confirms.
    boxes->setStrict(false);
    boxes->answerModal(choose(3, true, &seen));
    w->btAjalugu->click();
    // The window already shows version 3, so the count stays at two.
    EXPECT_EQ(opened.size(), 2);
    // The shared history dataset has its own statement back.
    EXPECT_TRUE(
        cards->quIsikuKaardiAjalugu.SQL.join(QLatin1Char(' ')).contains(QStringLiteral("order by VERSIOON")));
}

// A code with a quote stays one string; a name of blanks still adds its
// condition; the chosen row gives code and name.
TEST_F(PersonCardWindows, TheDocumentKindsListSearchesAndChooses)
{
    std::unique_ptr<TfmIsikuDokLiigid> list(TfmListBaas::NewList<TfmIsikuDokLiigid>(nullptr, nullptr, 1));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Isikute dokumentide liigid"));
    list->edKood->setText(QStringLiteral("O'K"));
    list->RunQuery(true);
    // This stops the test when no row was found, because StoreSelection() takes code and name from
    // the current row.
    ASSERT_EQ(list->DataSet().RecordCount(), 1);
    list->StoreSelection();
    // Trimmed so that blanks padding the stored code do not matter.
    EXPECT_EQ(list->ResultCode.trimmed(), QStringLiteral("O'K"));
    EXPECT_EQ(list->ResultName, QStringLiteral("Ülakomaga kood"));

    list->edKood->clear();
    list->edNimi->setText(QStringLiteral("kaart"));
    list->RunQuery(true);
    ASSERT_EQ(list->DataSet().RecordCount(), 1);
    list->StoreSelection();
    EXPECT_EQ(list->ResultCode.trimmed(), QStringLiteral("ID"));

    list->edNimi->setText(QStringLiteral("   "));
    list->RunQuery(true);
    list->DataSet().FetchAll();
    EXPECT_EQ(list->DataSet().RecordCount(), 3);
    // Three rows would also come from a query with no name condition at all, so the statement text
    // is checked as well.
    QStringList sql;
    list->BuildQuery(sql);
    EXPECT_TRUE(sql.join(QLatin1Char(' ')).contains(QStringLiteral("CONTAINING ''")));
}

// Files go into the card only while it is changed, come out through the
// save chooser, and reach the desktop only when they are documents or
// pictures; other files are written out but not opened.
TEST_F(PersonCardWindows, FilesAreStoredWrittenOutAndOpenedOnlyWhenViewable)
{
    QStringList handed;
    // Returning true reports a successful start, while the list shows which files would have
    // reached the desktop.
    TfmIsikuKaartEdit::OpenWithDesktop = [&handed](const QString &file) {
        handed << file;
        return true;
    };
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    TfmIsikuKaartEdit *w = open(904, 1);

    // Browsing: adding does nothing, opening a missing picture does nothing.
    w->edDokumendiFail->ClickButton();
    w->btAvaPildiFail->click();
    EXPECT_TRUE(boxes->shown().empty());

    boxes->answerModal(reason(1));
    w->btMuuda->click();
    ASSERT_EQ(w->RecordState(), 3);
    const QByteArray pdf("%PDF-1.4 passikoopia");
    boxes->answerFile(tempFile(QStringLiteral("passikoopia.pdf"), pdf));
    w->edDokumendiFail->ClickButton();
    EXPECT_EQ(boxes->last().title, QStringLiteral("Faili lisamine andmebaasi"));
    // Only the bare file name is stored, without the directory it came from; the contents go into
    // a field of their own.
    EXPECT_EQ(field(w, "ISIK_DOK_FAILINIMI").AsString(), QStringLiteral("passikoopia.pdf"));
    EXPECT_EQ(field(w, "ISIK_DOK_FAIL").AsBytes(), pdf);

    const QByteArray script("#!/bin/sh\necho oops\n");
    describeChange(w);
    boxes->answerFile(tempFile(QStringLiteral("pilt.sh"), script));
    // The menu serves both file edits and uses PopupComponent to tell which one it was opened on.
    // Triggering the action directly skips the popup, so it is set by hand.
    w->PopupComponent = w->edPildiFail;
    w->mnuLisaFail->trigger();
    // Any kind of file may be stored, even in the picture field. The check of the name comes
    // later, when the file is opened.
    EXPECT_EQ(field(w, "ISIK_PILT_FAILINIMI").AsString(), QStringLiteral("pilt.sh"));

    w->btOk->click();
    EXPECT_EQ(w->RecordState(), 0);

    const QString outPdf = tmp.filePath(QStringLiteral("valja.pdf"));
    boxes->answerFile(outPdf);
    w->btAvaDokumendiFail->click();
    EXPECT_EQ(boxes->last().title, QStringLiteral("Faili salvestamine andmebaasist kettale"));
    // The stored name is offered as the default, but the file goes where the user chooses, here
    // valja.pdf, and that path is handed on.
    EXPECT_EQ(boxes->last().value, QStringLiteral("passikoopia.pdf"));
    EXPECT_TRUE(boxes->last().save);
    EXPECT_EQ(testsupport::readAll(outPdf), pdf);
    EXPECT_EQ(handed, QStringList { outPdf });

    const QString outScript = tmp.filePath(QStringLiteral("valja.sh"));
    // Two answers are queued in the order they are used: the save chooser first, then the notice
    // that the file was written but not opened.
    boxes->answerFile(outScript).answer(ui::mrOk);
    w->btAvaPildiFail->click();
    EXPECT_EQ(testsupport::readAll(outScript), script);
    EXPECT_EQ(handed.size(), 1);
    EXPECT_TRUE(boxes->last().text.startsWith(
        QStringLiteral("Fail on salvestatud, kuid seda ei avata: avatakse ainult dokumente ja pilte.")));

    // A stored document renamed to a program on the way out is not opened.
    const QString renamed = tmp.filePath(QStringLiteral("passikoopia.exe"));
    // The name on disk decides, not the stored one: passikoopia.pdf saved as passikoopia.exe is
    // refused.
    boxes->answerFile(renamed).answer(ui::mrOk);
    w->btAvaDokumendiFail->click();
    EXPECT_EQ(handed.size(), 1);

    // Removing needs a change as well.
    w->PopupComponent = w->edPildiFail;
    w->mnuEemaldaFail->trigger();
    EXPECT_EQ(field(w, "ISIK_PILT_FAILINIMI").AsString(), QStringLiteral("pilt.sh"));
}

// A read-only window shows the card but offers no change; the pension
// options follow their start date.
TEST_F(PersonCardWindows, ReadOnlyWindowAndThePensionOptions)
{
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    TfmIsikuKaartEdit *r = open(905, 1, false, QString(), 1);
    // The state is 0, as for any valid card, so the disabled buttons below come from the read-only
    // flag.
    EXPECT_EQ(r->RecordState(), 0);
    EXPECT_FALSE(r->btMuuda->isEnabled());
    EXPECT_FALSE(r->mnuMuuda->isEnabled());
    EXPECT_FALSE(r->mnuKustuta->isEnabled());
    EXPECT_FALSE(r->btSeostaAllkontoga->isEnabled());
    EXPECT_FALSE(r->mnuLisaFail->isEnabled());
    // The history stays available, as looking at versions changes nothing.
    EXPECT_TRUE(r->btAjalugu->isEnabled());
    EXPECT_EQ(r->dbedALLKONTO_NR->text(), QStringLiteral("505"));
    EXPECT_FALSE(r->dbcbKOG_PENS_ERI_1->isEnabled());
    EXPECT_FALSE(r->dbedKOG_PENS_KUNI->isEnabled());
    // The read-only window is closed and deleted before the same card is opened for changing.
    r->FrameWindow()->close();
    flush();

    TfmIsikuKaartEdit *w = open(905, 1);
    boxes->answerModal(reason(1));
    w->btMuuda->click();
    ASSERT_EQ(w->RecordState(), 3);
    type(w, "KOG_PENS_ALATES", QStringLiteral("01.01.2024"));
    EXPECT_TRUE(w->dbcbKOG_PENS_ERI_1->isEnabled());
    EXPECT_TRUE(w->dbcbKOG_PENS_ERI_2->isEnabled());
    EXPECT_TRUE(w->dbedKOG_PENS_KUNI->isEnabled());
    // Clearing the date switches the options off at once, without saving.
    type(w, "KOG_PENS_ALATES", QString());
    EXPECT_FALSE(w->dbcbKOG_PENS_ERI_1->isEnabled());
    EXPECT_FALSE(w->dbedKOG_PENS_KUNI->isEnabled());

    // The printout waits for the report engine.
    EXPECT_THROW(w->CreateReport(), std::exception);
    boxes->setStrict(false);
    w->btCancel->click();
    EXPECT_EQ(w->RecordState(), 0);
}

// The printout takes each box of its setup into its own part, and a
// cancelled setup prints nothing.
TEST_F(PersonCardWindows, ThePrintSetupChoosesThePartsOfThePrintout)
{
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    TfmIsikuKaartEdit *w = open(905, 1);
    boxes->answerModal(ui::mrCancel);
    // A cancelled setup yields a null pointer, not an empty report.
    EXPECT_FALSE(PrintIsikuKaart(w, *w->Card()));

    using Box = QCheckBox *TfmIsikuKaartPrintSetup::*;
    using Part = bool TfmIsikuKaartReport::*;
    // Each pair ties a setup box to the report flag it must control. Member pointers let one loop
    // test all nine; a new part needs a row here to be covered.
    const std::pair<Box, Part> parts[] = {
        { &TfmIsikuKaartPrintSetup::cbPohiAndmed, &TfmIsikuKaartReport::PrintPohiAndmed },
        { &TfmIsikuKaartPrintSetup::cbMvTuluArvest, &TfmIsikuKaartReport::PrintMvTuluArvest },
        { &TfmIsikuKaartPrintSetup::cbAmetid, &TfmIsikuKaartReport::PrintAmetid },
        { &TfmIsikuKaartPrintSetup::cbYlalPeetavad, &TfmIsikuKaartReport::PrintYlalPeetavad },
        { &TfmIsikuKaartPrintSetup::cbHaridusTee, &TfmIsikuKaartReport::PrintHaridusTee },
        { &TfmIsikuKaartPrintSetup::cbTLPeatamised, &TfmIsikuKaartReport::PrintTLPeatamised },
        { &TfmIsikuKaartPrintSetup::cbLepingud, &TfmIsikuKaartReport::PrintLepingud },
        { &TfmIsikuKaartPrintSetup::cbVarad, &TfmIsikuKaartReport::PrintVarad },
        { &TfmIsikuKaartPrintSetup::cbMakstudTasud, &TfmIsikuKaartReport::PrintMakstudTasud },
    };
    for (const auto &[only, part] : parts) {
        // The explicit copy is needed because a structured binding cannot be captured by name
        // before C++20. Each round ticks one box and clears the other eight.
        boxes->answerModal([&parts, only = only](QDialog &d) {
            auto &setup = dynamic_cast<TfmIsikuKaartPrintSetup &>(d);
            for (const auto &[box, shown] : parts)
                (setup.*box)->setChecked(box == only);
            setup.BitBtn1->click();
        });
        std::unique_ptr<TfmBaasQReport> printed = PrintIsikuKaart(w, *w->Card());
        // The unique_ptr keeps ownership and this pointer only borrows the report. It is null for
        // another report type, so the assertion comes before any flag is read.
        auto *report = dynamic_cast<TfmIsikuKaartReport *>(printed.get());
        ASSERT_TRUE(report);
        // All nine flags are compared in every round, so two boxes wired to each other's parts
        // would fail as surely as a missing one.
        for (const auto &[shownBox, other] : parts)
            EXPECT_EQ(report->*other, other == part);
    }
}

} // namespace
