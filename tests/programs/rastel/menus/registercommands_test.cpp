// The register commands of "Baasa&ndmed": each item opens its register list
// over the base-data transaction in register mode, searched, with the
// read-only level of the item's rule, in the company menu and in the reader
// menu alike.

#include "common/dbcore/financecompanies.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/masterdata/ladumaindata.h"
#include "common/registers/banks.h"
#include "common/registers/chartlist.h"
#include "common/registers/contracts.h"
#include "common/registers/faultysubaccounts.h"
#include "common/registers/partnerlist.h"
#include "common/registers/partnernotes.h"
#include "common/registers/personcardedit.h"
#include "common/registers/personcardlist.h"
#include "common/registers/personcards.h"
#include "common/registers/registerlinks.h"
#include "common/registers/simplelists.h"
#include "common/shell/helperfun.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "programs/rastel/mainwin/fmain.h"

#include "tests/support/installation/installation.h"
#include "tests/support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>
#include <typeinfo>

using companytest::Installation;

namespace
{

// A signed-in user with the company open in the main window and the master
// data module made, as the program has them when a menu is used.
class RegisterCommands : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        inst = new Installation;
        inst->addCompany(QStringLiteral("AAA"), QStringLiteral("aaa.fdb"));
        // This single project is what the projects register case expects to read back, so another
        // project added to the shared company would change that case's result.
        inst->companySql(
            QStringLiteral("aaa.fdb"), QStringLiteral("INSERT INTO PROJEKT (NIMI) VALUES ('Menüü projekt')"));
    }
    static void TearDownTestSuite()
    {
        delete inst;
        inst = nullptr;
    }
    void SetUp() override
    {
        // The order matters here: the sign-in yields the main data module, the other two modules
        // are built on it, and the main window comes last, when the global pointer is already set.
        dm = inst->signIn();
        dm->UserPassword = QStringLiteral("x");
        // The global is a plain pointer to the module that dm owns. TearDown has to clear it, or
        // it would dangle between two cases.
        dmTolvarMainData = dm.get();
        md = std::make_unique<TdmLaduMainData>(*dm);
        cards = std::make_unique<TdmIsikuKaardid>(*dm);
        main = std::make_unique<TfmMain>();
        // Any box shown while the company is being opened goes to this scope instead of waiting
        // for a user.
        ui::ScriptedScope boxes;
        ASSERT_TRUE(main->SelectCompany(QString(), true));
        // The master data module is told about the company only once SelectCompany has succeeded;
        // the assertion above ends SetUp otherwise.
        md->CompanyOpened();
    }
    void TearDown() override
    {
        // The objects go in the reverse order of their making. The window goes first, then the two
        // modules that were constructed from *dm, and dm itself after them.
        main.reset();
        cards.reset();
        md.reset();
        dm.reset();
        dmTolvarMainData = nullptr;
    }

    static Installation *inst;
    std::unique_ptr<TdmTolvarMainData> dm;
    std::unique_ptr<TdmLaduMainData> md;
    std::unique_ptr<TdmIsikuKaardid> cards;
    std::unique_ptr<TfmMain> main;
};

Installation *RegisterCommands::inst = nullptr;

// What Open saw while the dialog was on screen, copied out because the dialog may be gone once the
// trigger returns. The defaults stand for "not seen": readOnly stays -1 for a dialog that is not a
// TfmListTransBaas, so it matches neither an expected 0 nor an expected 1.
struct TOpened {
    int count = 0;
    QString title;
    QString className;
    int readOnly = -1;
    bool registerMode = false;
    bool searched = false;
    db::Transaction *transaction = nullptr;
};

// Triggers the item and records the list it shows, closing it unchanged.
TOpened Open(QAction *item)
{
    TOpened opened;
    ui::ScriptedScope boxes;
    // The script runs inside the trigger below and writes to opened by reference, which is sound
    // because opened lives until the function returns.
    boxes->answerModal([&](QDialog &dialog) {
        ++opened.count;
        opened.title = dialog.windowTitle();
        // The name comes from the meta-object, so the case tables can hold class names as plain
        // strings without a cast for each class.
        opened.className = QString::fromLatin1(dialog.metaObject()->className());
        if (auto *list = dynamic_cast<TfmListTransBaas *>(&dialog)) {
            opened.readOnly = list->ReadOnlyMode;
            opened.registerMode = list->RegisterMode;
            opened.transaction = list->GetTransaction();
            // A list counts as searched when its dataset is already active at the moment the
            // dialog appears, before anyone could have pressed a search button.
            opened.searched = list->GetDataSet() && list->GetDataSet()->Active();
        }
        // Rejecting ends the modal loop; without it the trigger would not return.
        dialog.reject();
    });
    item->trigger();
    // No answer may be left over. A leftover means that the item showed no dialog, and this
    // reports it even where a caller does not look at count.
    EXPECT_EQ(boxes->pendingAnswers(), 0u);
    // An error or question box beside the list fails the case here, with its text in the message.
    for (const auto &shown : boxes->shown())
        EXPECT_EQ(shown.call, ui::ScriptedUiService::Call::Modal) << shown.text.toStdString();
    return opened;
}

} // namespace

TEST_F(RegisterCommands, EachItemOpensItsRegisterInRegisterMode)
{
    // Titles hold Estonian letters and are therefore compared through fromUtf8, while the item and
    // class names are plain ASCII and go through QLatin1String.
    const struct {
        const char *item;
        const char *readerItem; // the same command in the reader menu, or none
        const char *className;
        const char *title;
    } cases[] = {
        { "Lepingud1", "MenuItem11", "TfmLepingudList", "Lepingud" },
        { "Projektid1", "MenuItem13", "TfmProjektidList", "Projektid" },
        { "Kontoplaan1", "MenuItem14", "TfmKontoplaanListAK", "Kontoplaan" },
        { "Dokumenditbid1", "Dokumenditbid2", "TfmDokTypesList", "Dokumenditüübid" },
        { "Partnerid", "mnuPartnerid2", "TfmPartneridList", "Partnerid" },
        { "Pangad1", nullptr, "TfmPangad", "Pangad" },
        { "mnuSoiduAutod", nullptr, "TfmSoiduAutodList", "Sõiduautod" },
        { "Haigedallkontod1", nullptr, "TfmHaigedAllkontod", "Probleemsed allkontod" },
        { "Rahavoogudeklassifikaatorid1", nullptr, "TfmRVKlassListFirma", "Rahavoo klassifikaatorid" },
        { "mnuPohivaraKlassifList", nullptr, "TfmPVKlassListFirma", "Põhivara klassifikaatorid" },
        { "Omakapitaliklassifikaatorid1", nullptr, "TfmOmaKapitKlassListFirma",
            "Omakapitali klassifikaatorid" },
        { "Objekti1", nullptr, "TfmObjKlList", "Objekti klassifikaatorid" },
        { "Tegevusalaklassifikaatorid1", nullptr, "TfmFirTegevusalad", "Tegevusala klassifikaatorid" },
        { "EMTAKklassifikaatorid1", nullptr, "TfmFirEMTAKID", "EMTAKid" },
        { "mnuOmaFirmagaSeotudPartnerid", nullptr, "TfmSeotudPartnList", "Oma firmaga seotud partnerid" },
        { "Arved1", "MenuItem10", "TfmArvedList", "Viited" },
    };
    // Not a register of the base-data transaction: the employee cards list
    // works in its module's own.
    main->FReadOnly = 0;
    const TOpened persons = Open(main->Item(QStringLiteral("mnuAvaOtsiIsikuKaart")));
    EXPECT_EQ(persons.className, QStringLiteral("TfmIsikuKaardidList"));
    // Comparing addresses tells the very transaction object the list works in, not just one that
    // is set up alike.
    EXPECT_EQ(persons.transaction, &cards->trIsikuKaardid);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        QAction *item = main->Item(QLatin1String(c.item));
        EXPECT_TRUE(item->isEnabled());
        // An enabled item is not enough: its name must also be absent from the window's list of
        // pending items.
        EXPECT_FALSE(main->PendingMenuItems().contains(QLatin1String(c.item)));
        // The level is set before each trigger, so a row does not depend on what the previous
        // command left in the field.
        main->FReadOnly = 0;
        const TOpened opened = Open(item);
        EXPECT_EQ(opened.count, 1);
        EXPECT_EQ(opened.className, QLatin1String(c.className));
        EXPECT_EQ(opened.title, QString::fromUtf8(c.title));
        // Writable has to be exactly 0 here. The -1 of a dialog that is no transaction list fails
        // as well, so this line also confirms the base class.
        EXPECT_EQ(opened.readOnly, 0);
        EXPECT_TRUE(opened.registerMode);
        EXPECT_TRUE(opened.searched);
        // trBaasAndmed belongs to the main data module, so these lists share one transaction
        // instead of each starting its own.
        EXPECT_EQ(opened.transaction, &dm->trBaasAndmed);
    }
}

// The expected level depends on three things: the FReadOnly field, the item's own rule and
// FClientManager. The flags are changed from part to part, so the order of the parts matters; the
// window is new in each case, so nothing carries over to the next one.
TEST_F(RegisterCommands, ReaderGetsReadOnlyListsUnlessTheRuleSaysOtherwise)
{
    main->FReadOnly = 1;
    const struct {
        const char *item;
        int readOnly;
    } cases[] = {
        // The reader level.
        { "MenuItem11", 1 },
        { "MenuItem13", 1 },
        { "MenuItem14", 1 },
        { "Dokumenditbid2", 1 },
        { "mnuPartnerid2", 1 },
        { "mnuSoiduAutod", 1 },
        { "Haigedallkontod1", 1 },
        // Banks are always writable.
        { "Pangad1", 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        // The level is read from the list while it is shown. MenuItem11 gives 1 for a reader,
        // whereas Pangad1 gives 0 with the same FReadOnly of 1.
        EXPECT_EQ(Open(main->Item(QLatin1String(c.item))).readOnly, c.readOnly);
    }
    // The state-accounting codes are read-only browses for everyone.
    main->FReadOnly = 0;
    // FReadOnly is 0 at this point, so the level of 1 expected below can only come from the rule
    // of these items, not from the user.
    for (const char *name : { "Allikad1", "Tegevusalad1", "Rahavookoodid1", "Tehingupartnerid1" }) {
        SCOPED_TRACE(name);
        const TOpened opened = Open(main->Item(QLatin1String(name)));
        EXPECT_EQ(opened.readOnly, 1);
        EXPECT_TRUE(opened.searched);
        // The four lists have different classes with a common beginning to their names, so the
        // prefix is compared in place of four full names.
        EXPECT_TRUE(opened.className.startsWith(QStringLiteral("TfmRRmtp")));
    }
    main->FReadOnly = 1;
    // A client manager edits partners even from the reader menu.
    main->FClientManager = 1;
    // The same item gave 1 in the table above. With FReadOnly still 1 and only FClientManager
    // changed, it must now give 0.
    EXPECT_EQ(Open(main->Item(QStringLiteral("mnuPartnerid2"))).readOnly, 0);
}

// These windows are checked by count and class name alone. They need not be transaction lists, so
// the level, mode and transaction fields of TOpened are left out of the comparison.
TEST_F(RegisterCommands, CompanyWindowsOpenFromTheSystemAndBaseDataMenus)
{
    main->FReadOnly = 0;
    const struct {
        const char *item;
        const char *className;
    } cases[] = {
        { "Firmaandmed1", "TfmAktiivneFirma" },
        { "Pangakontod1", "TfmFirPangaKontod" },
        { "mnuPerioodideLukustamine", "TfmFirPerLukust" },
        { "mnuKMMaarad", "TfmKMMaaradList" },
        { "Riigid1", "TfmRiigid" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        QAction *item = main->Item(QLatin1String(c.item));
        EXPECT_TRUE(item->isEnabled());
        const TOpened opened = Open(item);
        EXPECT_EQ(opened.count, 1);
        EXPECT_EQ(opened.className, QLatin1String(c.className));
    }
}

TEST_F(RegisterCommands, TransactionKindsWindowIsOneForTheRunAndOpensTheEditors)
{
    QAction *item = main->Item(QStringLiteral("Tehinguliigidjakonteeringud1"));
    ASSERT_TRUE(item->isEnabled());
    ui::ScriptedScope boxes;
    item->trigger();
    // The window is looked up in the MDI area because it is not modal: the trigger returns while
    // it stays open.
    const auto kinds = main->MdiArea->subWindowList();
    ASSERT_EQ(kinds.size(), 1);
    EXPECT_STREQ(kinds.front()->widget()->metaObject()->className(), "TfmFirmaTehingudMDI");
    // The second trigger must find the open window again. A count of 2 here would mean that a
    // second copy had been made.
    item->trigger();
    EXPECT_EQ(main->MdiArea->subWindowList().size(), 1);

    // Only cash and warehouse documents have screen forms, and only the
    // classes with printer data have print forms; a description that is
    // not there leaves no window.
    EXPECT_FALSE(main->EditFirmaTehingEkrVorm(2, 1, 3));
    EXPECT_FALSE(main->OpenFormDesigner(2, 1, 5));
    // An mrOk is queued ahead of each of the next two calls, so a message shown by either is
    // answered and does not hold up the test.
    boxes->answer(ui::mrOk);
    EXPECT_TRUE(main->OpenFormDesigner(2, 999, 1));
    boxes->answer(ui::mrOk);
    EXPECT_FALSE(main->EditFirmaTehingKonteering(2, 999));
    // The count is still 1, the kinds window itself, so none of the four editor calls above has
    // left a window in the area.
    EXPECT_EQ(main->MdiArea->subWindowList().size(), 1);
}

TEST_F(RegisterCommands, NewEntryOpensTheEntryWindowExceptForAReader)
{
    QAction *item = main->Item(QStringLiteral("Uus1"));
    ASSERT_TRUE(item->isEnabled());
    // The reader goes first, while the area is empty. After the writer's turn an entry window
    // would be there and the check for an empty area would mean nothing.
    main->FReadOnly = 1;
    item->trigger();
    EXPECT_TRUE(main->MdiArea->subWindowList().isEmpty());
    main->FReadOnly = 0;
    item->trigger();
    const auto windows = main->MdiArea->subWindowList();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_STREQ(windows.front()->widget()->metaObject()->className(), "TfmKanne");
    // The scope is opened before the close, so a question that the entry window asks on closing
    // goes to the script and not to the screen.
    ui::ScriptedScope boxes;
    windows.front()->widget()->close();
}

// Two routes lead to the same entry, by its number 77 and by its HEAD_ID 501. The case checks that
// both end in one window, and that the number lookup reports its result separately from whether a
// window was opened.
TEST_F(RegisterCommands, AnEntryOpensOnceAndNotForAPlainReader)
{
    // HEAD_ID and KANDE_NR differ on purpose of the check: a mix-up of the two keys would look for
    // an entry that does not exist.
    inst->companySql(QStringLiteral("aaa.fdb"),
        QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP, VAL_KOOD) "
                       "VALUES (501, 77, 1, 0, '2026-01-05', 'EUR')"));
    TdmOtsija finder(*dm);
    // The count is taken anew at each call and looks at TfmKanne windows only, so other windows in
    // the area do not disturb it.
    auto entryWindows = [this] {
        int n = 0;
        for (QMdiSubWindow *frame : main->MdiArea->subWindowList())
            if (frame->widget()->inherits("TfmKanne")) ++n;
        return n;
    };
    main->FReadOnly = 1;
    main->FClientManager = 0;
    // The result is true although no window opens for the reader. It says that the number was
    // found, as the false for the missing number 78 shows further down.
    EXPECT_TRUE(main->OpenEntryByNumber(77));
    EXPECT_EQ(entryWindows(), 0);
    main->FReadOnly = 0;
    EXPECT_FALSE(main->OpenEntryByNumber(78));
    EXPECT_TRUE(main->OpenEntryByNumber(77));
    // The argument is the HEAD_ID this time. The window opened by number just before is already
    // showing that entry, so the count has to stay at 1.
    main->OpenEntryWindow(501);
    EXPECT_EQ(entryWindows(), 1);
    ui::ScriptedScope boxes;
    main->MdiArea->closeAllSubWindows();
}

TEST_F(RegisterCommands, StatementDescriptionsOpenInTheDesigner)
{
    // A new description opens empty; the company's list is offered to
    // choose from, and nothing opens when it is cancelled.
    main->Item(QStringLiteral("mnuUusAruandeKirjeldus"))->trigger();
    auto designers = [this] {
        int n = 0;
        for (QMdiSubWindow *frame : main->MdiArea->subWindowList())
            if (frame->widget()->inherits("TfmDesignTP")) ++n;
        return n;
    };
    EXPECT_EQ(designers(), 1);
    // Open rejects the chooser, which is the cancel of the case. The count below then stays at the
    // one designer opened for the new description.
    const TOpened chooser = Open(main->Item(QStringLiteral("Avafirmabaasist1")));
    EXPECT_EQ(chooser.className, QStringLiteral("TfmValiAru"));
    EXPECT_EQ(designers(), 1);
    // The empty description is still open, so whatever its closing may ask is left to this scope.
    ui::ScriptedScope boxes;
    main->MdiArea->closeAllSubWindows();
}

TEST_F(RegisterCommands, EntrySearchIsOneWindowForTheRun)
{
    QAction *item = main->Item(QStringLiteral("Ava1"));
    ASSERT_TRUE(item->isEnabled());
    // The search window is a top-level widget, not a window of the MDI area, so it is counted
    // among the application's own. Hidden ones are passed over, because a closed window may still
    // exist as an object.
    auto searches = [] {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits("TfmOtsiKanneList")) ++n;
        return n;
    };
    item->trigger();
    EXPECT_EQ(searches(), 1);
    item->trigger();
    EXPECT_EQ(searches(), 1);
    // The window does not belong to the area, so closing the subwindows would not reach it; it is
    // closed here by its class name.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("TfmOtsiKanneList")) w->close();
    // Events posted by the close are handled now, while the modules that TearDown destroys are
    // still alive.
    QApplication::processEvents();
}

TEST_F(RegisterCommands, ProjectsRegisterFromTheMenuListsTheCompanysProjects)
{
    ui::ScriptedScope boxes;
    QStringList names;
    boxes->answerModal([&](QDialog &dialog) {
        auto *list = dynamic_cast<TfmProjektidList *>(&dialog);
        ASSERT_NE(list, nullptr);
        db::DataSet *projects = list->GetDataSet();
        // The rows are read inside the script, because the dataset belongs to a list that exists
        // for certain only while the dialog is open.
        for (projects->First(); !projects->Eof(); projects->Next())
            names << projects->FieldByName(QStringLiteral("NIMI"))->AsString();
        dialog.reject();
    });
    main->Item(QStringLiteral("Projektid1"))->trigger();
    // The whole list is compared, so an extra or a repeated project fails the case just as a
    // missing one does.
    EXPECT_EQ(names, QStringList { QStringLiteral("Menüü projekt") });
}

// The command borrows a transaction that others may be using. The case runs it twice, first with
// the transaction idle and then with it already started, and compares the state afterwards:
// whoever started the transaction is the one to end it.
TEST_F(RegisterCommands, PartnerLinkingRunsInTheNameLookupTransactionAndEndsIt)
{
    db::Transaction &lookup = dm->FinanceCompanies->trNameLookup;
    // The first half proves something only if the transaction is idle at the start, so a running
    // one stops the case at once.
    ASSERT_FALSE(lookup.InTransaction());
    ui::ScriptedScope boxes;
    int opened = 0;
    boxes->answerModal([&](QDialog &dialog) {
        ++opened;
        EXPECT_NE(dynamic_cast<TfmSeostamataPartnerid *>(&dialog), nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Seostamata partnerid/allkontod"));
        // This is checked from within the dialog, the only moment when a transaction started by
        // the command itself can be observed.
        EXPECT_TRUE(lookup.InTransaction());
        dialog.accept();
    });
    main->Item(QStringLiteral("mnuPartneriteSeostamine1"))->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(lookup.InTransaction());
    // The list's query must be closed along with the transaction it was read in.
    EXPECT_FALSE(dm->FinanceCompanies->quSeostamataNimed.Active());

    // A transaction already running is kept, its work committed.
    lookup.StartTransaction();
    // The scope is still the first one, and its earlier answer has been used up, so the second run
    // needs another. Rejecting this time covers the cancel path too.
    boxes->answerModal([&](QDialog &dialog) { dialog.reject(); });
    main->Item(QStringLiteral("mnuPartneriteSeostamine1"))->trigger();
    EXPECT_TRUE(lookup.InTransaction());
    // The case started this transaction itself, so it ends it before the modules are destroyed.
    lookup.Rollback();
}

TEST_F(RegisterCommands, NewEmployeeCardOpensItsEditorForWritersOnly)
{
    QAction *newCard = main->Item(QStringLiteral("mnuUusIsikuKaart"));
    EXPECT_TRUE(newCard->isEnabled());
    main->FReadOnly = 1;
    // The item remains enabled for a reader; the command itself has to refuse, which is why the
    // check is on the empty area and not on the item.
    newCard->trigger();
    EXPECT_TRUE(main->MdiArea->subWindowList().isEmpty());

    main->FReadOnly = 0;
    newCard->trigger();
    ASSERT_EQ(main->MdiArea->subWindowList().size(), 1);
    auto *editor = qobject_cast<TfmIsikuKaartEdit *>(main->MdiArea->subWindowList().first()->widget());
    ASSERT_NE(editor, nullptr);
    // "Isikukaart" has ten letters, and left(10) compares just those, so whatever follows in the
    // caption is free to vary.
    EXPECT_EQ(editor->windowTitle().left(10), QStringLiteral("Isikukaart"));
    // The register windows' card links reach the same editor.
    ASSERT_TRUE(registers::Links().OpenPersonCard);
    ASSERT_TRUE(registers::Links().NewPersonCard);
}

TEST_F(RegisterCommands, StandardEntriesMenuListsTheMarkedTransactionKinds)
{
    QMenu *menu = main->Item(QStringLiteral("TyyplausendidMenu1"))->menu();
    // The menu pointer is taken once and used again after the rebuild, so the rebuild has to
    // refill this same QMenu and not put another in its place.
    ASSERT_NE(menu, nullptr);
    // The demo-free company has no kind marked: the submenu waits disabled.
    EXPECT_TRUE(menu->actions().isEmpty());
    EXPECT_FALSE(main->Item(QStringLiteral("TyyplausendidMenu1"))->isEnabled());

    inst->companySql(QStringLiteral("aaa.fdb"),
        QStringLiteral(
            "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI) VALUES ('MEMO', 'Memoriaalorder')"));
    // MAN_TYYPLAUSEND is 1 here, which marks the kind for the menu. The document type MEMO was
    // inserted just before, since its name becomes the first half of the item's text.
    inst->companySql(QStringLiteral("aaa.fdb"),
        QStringLiteral("INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, MAN_TYYPLAUSEND) "
                       "VALUES ('PALK', 'Palgakanne', 'MEMO', 1)"));
    // The unmarked kind is the counterexample: it has the same document type and a 0, and it must
    // not become a second item.
    inst->companySql(QStringLiteral("aaa.fdb"),
        QStringLiteral("INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, MAN_TYYPLAUSEND) "
                       "VALUES ('MUU', 'Muu', 'MEMO', 0)"));
    // A saved description announces the change; the menu follows.
    main->OnTyypLausendidChanged();
    ASSERT_EQ(menu->actions().size(), 1);
    // The text joins DOK_TYYP_NIMI and TEH_LIIK_NIMI with " - ", so 'Memoriaalorder' and
    // 'Palgakanne' give "Memoriaalorder - Palgakanne".
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Memoriaalorder - Palgakanne"));
    // The codes are kept in a list beside the menu, and a click passes an index. Index 0 stands
    // for PALK, so the list and the menu items have to keep the same order.
    EXPECT_EQ(main->FTyypLausendidCodes, QStringList { QStringLiteral("PALK") });
    EXPECT_TRUE(main->Item(QStringLiteral("TyyplausendidMenu1"))->isEnabled());

    // A reader's menu is not rebuilt, and its item does nothing.
    main->FReadOnly = 1;
    // Index 0 is valid by now, so it is the reader's level that keeps the window from opening and
    // not a missing item.
    main->TyyplausendidMenuItemClick(0);
    EXPECT_TRUE(main->MdiArea->subWindowList().isEmpty());
}
