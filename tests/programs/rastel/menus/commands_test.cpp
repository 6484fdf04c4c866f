// What the menu items run: which work now and which wait for their window,
// the read-only argument of the register lists, the count commands, the user
// guides, the top-level "Välju" and the window menu.

#include "common/dbcore/maindata.h"
#include "common/shell/inifiles.h"
#include "common/shell/kuupvahe.h"
#include "common/shell/owncontrols.h"
#include "common/shell/smalldialogs.h"
#include "common/shell/smallwindows.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/scripteduiservice.h"
#include "programs/rastel/mainwin/fmain.h"
#include "programs/rastel/mainwin/mainmenus.h"

#include "tests/support/installation/installation.h"
#include "tests/support/testsupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

using companytest::Installation;

namespace
{

// A main window over an empty program folder, no company open.
class MenuCommands : public ::testing::Test
{
protected:
    // The program folder is set before the window is built, and TearDown resets it only after the
    // window is destroyed, because SetExeDir changes state shared by the whole process.
    void SetUp() override
    {
        SetExeDir(dir.path());
        main = std::make_unique<TfmMain>();
    }
    void TearDown() override
    {
        main.reset();
        SetExeDir(QString());
    }
    QAction *item(const char *name) const { return main->Item(QLatin1String(name)); }

    testsupport::TempDir dir;
    std::unique_ptr<TfmMain> main;
};

// Compares the object name of the action in the bar, not its visible text. The result is null when
// no top item has that name, and also when the item is a plain command without a menu.
QMenu *TopMenu(const TMainMenu &menu, const QString &name)
{
    for (QAction *top : menu.TopItems)
        if (top->objectName() == name) return top->menu();
    return nullptr;
}

// Picks out the entries that stand for open children by their mdiChildEntry property. Separators
// are dropped even if they carry the mark, and the menu's order is kept, so callers may index the
// result. Call it again after each aboutToShow, which brings the entries up to date.
QList<QAction *> ChildEntries(QMenu *menu)
{
    QList<QAction *> entries;
    for (QAction *action : menu->actions())
        if (action->property("mdiChildEntry").toBool() && !action->isSeparator()) entries << action;
    return entries;
}

} // namespace

// --- working and waiting items ------------------------------------------------------

TEST_F(MenuCommands, ItemsWhoseCommandWorksAreEnabledTheOthersWait)
{
    for (const char *name : { "Valifirma1", "MenuItem2", "MenuItem5", "Vlju1", "MenuItem3", "MenuItem37",
             "Eelistused1", "MenuItem7", "Krvuti1", "MenuItem34", "mnuAknadKohakuti", "mnuAknadKohakuti2",
             "Hunnikusse1", "MenuItem35", "mnuKasutajaJuhendidAlg", "mnuKasutajaJuhendidFir",
             "mnuKasutajaJuhendidLugeja", "mnuLoendaDokumendiRead3", "Seaded1", "mnuKMMaarad", "Riigid1",
             "Pangakontod1", "Firmaandmed1", "mnuPerioodideLukustamine", "Arved1", "MenuItem10", "Ava1",
             "Uus1", "Uusvaluutakorrektsioonkanne1", "mnuTeeEekEurYleminekuKanded",
             "mnuTulevikuKandedEekToEur", "mnuTeeEekEurKoik", "Otsisamadokkanded1", "Kibeandmik1",
             "MenuItem27", "Pevaraamat1", "MenuItem24", "Pearaamat1", "KMaruanne1",
             "Rahavoogudeglobaalnelevaade1", "Impordisessioonid1", "mnuRiigiRmtpKontoKaibmik",
             "mnuFI_AruFirEdit", "TSDelektrooniline1", "mnuKMD_INF", "mnuVDAru", "mnuMyygiMaksudAru",
             "mnuRMSAruSaksaRun", "mnuRMSAruSaksaSetup", "mnuFI_Aru_Liis", "mnuEArveteImport" }) {
        // Hidden actions are disabled while hidden; shown, these work.
        item(name)->setVisible(true);
        EXPECT_TRUE(item(name)->isEnabled()) << name;
        // The action's data is true for a working command. It is checked beside isEnabled()
        // because an item can be disabled for other reasons than waiting.
        EXPECT_TRUE(item(name)->data().toBool()) << name;
    }
    const QStringList pending = main->PendingMenuItems();
    // Every waiting item is disabled, and no working one waits.
    for (const QString &name : pending) {
        EXPECT_FALSE(main->Item(name)->isEnabled()) << name.toStdString();
        EXPECT_FALSE(main->Item(name)->data().toBool()) << name.toStdString();
    }
    // Disabled by design: the place of the active child's document menu.
    EXPECT_FALSE(item("Dokument1")->isEnabled());
    EXPECT_FALSE(item("MenuItem8")->isEnabled());
    // Dokument1 is disabled and still not pending, so the pending list is more than a list of the
    // disabled actions.
    EXPECT_FALSE(pending.contains(QStringLiteral("Dokument1")));
    // Menus that only hold items stay usable.
    EXPECT_TRUE(item("Registrid1")->isEnabled());
    EXPECT_TRUE(item("ImpordidMenu1")->isEnabled());
}

TEST_F(MenuCommands, PasswordChangeItemDoesNothing)
{
    QAction *password = item("Kasutajaparoolimuutmine1");
    EXPECT_TRUE(password->isEnabled());
    // The item is enabled and not listed as waiting, so its doing nothing is the settled
    // behaviour: no box opens and the start menu stays active.
    EXPECT_FALSE(main->PendingMenuItems().contains(password->objectName()));
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    password->trigger();
    EXPECT_TRUE(boxes->shown().empty());
    EXPECT_EQ(main->ActiveMainMenu(), &main->mnAlgMenu);
}

// --- read-only rules of the register lists ------------------------------------------

TEST(ListReadOnlyRules, EachListGetsItsOwnRule)
{
    const QString admin = QStringLiteral("ADMINN");
    const QString accountant = QStringLiteral("ACCOUNTANT");
    // Each row is one user's rights and the level expected for one handler, where 1 means
    // read-only and 0 writable. The role refers to one of the two strings above, which outlive the
    // table.
    const struct {
        const char *handler;
        int readOnly, clientManager;
        const QString &role;
        bool ownEmployee, sqlAdmin;
        int expected;
    } cases[] = {
        // Never read-only, even for a reader.
        { "mnuKMMaaradClick", 1, 0, admin, false, true, 0 },
        { "Pangad1Click", 1, 0, admin, false, true, 0 },
        { "Rahavoogudeklassifikaatorid1Click", 1, 0, admin, false, true, 0 },
        { "Pangavljavttepartnerid1Click", 1, 0, admin, false, true, 0 },
        { "Konteerimiseprobleemid1Click", 1, 0, admin, false, true, 0 },
        // The reader level.
        { "mnuPohivaraKlassifListClick", 1, 0, admin, false, true, 1 },
        { "Omakapitaliklassifikaatorid1Click", 1, 0, admin, false, true, 1 },
        { "Objekti1Click", 1, 0, admin, false, true, 1 },
        { "Tegevusalaklassifikaatorid1Click", 1, 0, admin, false, true, 1 },
        { "EMTAKklassifikaatorid1Click", 1, 0, admin, false, true, 1 },
        { "mnuAvaOtsiIsikuKaartClick", 1, 0, admin, false, true, 1 },
        { "Arved1Click", 1, 0, admin, false, true, 1 },
        { "Dokumenditbid1Click", 1, 0, admin, false, true, 1 },
        { "Haigedallkontod1Click", 1, 0, admin, false, true, 1 },
        { "mnuSoiduAutodClick", 1, 0, admin, false, true, 1 },
        { "Objekti1Click", 0, 0, accountant, false, false, 0 },
        // Related partners and own bank accounts: forced read-only without
        // company rights, unless the user is an own employee.
        { "mnuOmaFirmagaSeotudPartneridClick", 0, 0, accountant, false, true, 1 },
        { "mnuOmaFirmagaSeotudPartneridClick", 0, 0, accountant, true, true, 0 },
        { "mnuOmaFirmagaSeotudPartneridClick", 0, 0, admin, false, false, 0 },
        { "mnuOmaFirmagaSeotudPartneridClick", 1, 0, admin, true, true, 1 },
        { "Pangakontod1Click", 0, 0, accountant, false, true, 1 },
        { "Pangakontod1Click", 0, 0, accountant, true, true, 0 },
        { "Pangakontod1Click", 1, 0, admin, false, true, 1 },
        // A client manager may edit partners in the reader menu.
        { "PartneridClick", 1, 1, admin, false, true, 0 },
        { "PartneridClick", 1, 0, admin, false, true, 1 },
        { "PartneridClick", 0, 0, accountant, false, false, 0 },
        // Debt groups: the reader level, or the connection's SQL role.
        { "mnuKontodeVolaGrupidClick", 0, 0, admin, false, true, 0 },
        { "mnuKontodeVolaGrupidClick", 0, 0, admin, false, false, 1 },
        { "mnuKontodeVolaGrupidClick", 1, 0, admin, false, true, 1 },
        // Settings: the SQL role alone decides.
        { "Seaded1Click", 0, 0, admin, false, false, 1 },
        { "Seaded1Click", 1, 0, accountant, false, true, 0 },
        // Not a register list of the table: never more than the reader level allows.
        { "NoSuchHandler", 1, 0, admin, false, true, 1 },
        { "NoSuchHandler", 0, 0, admin, false, true, 0 },
    };
    for (const auto &c : cases) {
        // A fresh set of rights for each row, with the five fields filled in, so nothing carries
        // over from the row before.
        TListRights rights;
        rights.ReadOnly = c.readOnly;
        rights.ClientManager = c.clientManager;
        rights.CompanyRole = c.role;
        rights.OwnEmployee = c.ownEmployee;
        rights.SqlAdmin = c.sqlAdmin;
        // A handler without a row in the menu table gives null and falls back to the rule None.
        // NoSuchHandler therefore returns the reader level unchanged: 1 gives 1, and 0 gives 0.
        const TMenuItem *row = FindMenuHandler(QLatin1String(c.handler));
        // The same handler can give both results. Pangakontod1Click with readOnly 0 and the
        // accountant role gives 1, because company rights are missing; with ownEmployee set it
        // gives 0.
        EXPECT_EQ(ListReadOnlyFor(row ? TListReadOnly(row->Rule) : TListReadOnly::None, rights), c.expected)
            << c.handler << " readOnly=" << c.readOnly << " clientManager=" << c.clientManager
            << " role=" << c.role.toStdString() << " own=" << c.ownEmployee << " sqlAdmin=" << c.sqlAdmin;
    }
    // A padded role from a CHAR column still counts.
    TListRights padded;
    // The other fields keep their defaults. Trailing spaces must not make the role unknown, or an
    // administrator would be forced to read-only here.
    padded.CompanyRole = QStringLiteral("ADMINN   ");
    EXPECT_EQ(ListReadOnlyFor(TListReadOnly::ReaderOrNoCompanyRights, padded), 0);
}

TEST_F(MenuCommands, ListReadOnlyTakesTheRightsOfTheSignedInUser)
{
    TdmTolvarMainData dm;
    // The main window takes the user's rights from this global pointer, which now refers to a
    // local object. It has to be cleared before the test returns, since the fixture's window lives
    // on until TearDown.
    dmTolvarMainData = &dm;
    dm.UserName = QStringLiteral("RAAMAT");
    dm.SignedInAsAccountant = true;
    dm.CompanyRole = QStringLiteral("ACCOUNTANT");
    main->FReadOnly = 0;
    // An accountant sign-in counts as lacking the SQL role, so debt groups are read-only although
    // FReadOnly is 0. Clearing SignedInAsAccountant further down turns the same call to 0.
    EXPECT_EQ(main->ListReadOnly(QStringLiteral("mnuKontodeVolaGrupidClick")), 1);
    EXPECT_EQ(main->ListReadOnly(QStringLiteral("Pangakontod1Click")), 1);
    // The rights are read at each call, so changing the data module is enough; the window need not
    // be rebuilt.
    dm.UserIsOwnEmployee = true;
    EXPECT_EQ(main->ListReadOnly(QStringLiteral("Pangakontod1Click")), 0);
    dm.SignedInAsAccountant = false;
    EXPECT_EQ(main->ListReadOnly(QStringLiteral("mnuKontodeVolaGrupidClick")), 0);
    main->FReadOnly = 1;
    // Both flags are set, and the client manager's exception reaches only the partner list:
    // partners give 0 while Arved1Click keeps the reader level 1.
    main->FClientManager = 1;
    EXPECT_EQ(main->ListReadOnly(QStringLiteral("PartneridClick")), 0);
    EXPECT_EQ(main->ListReadOnly(QStringLiteral("Arved1Click")), 1);
    dmTolvarMainData = nullptr;
}

// --- "Seaded" ---------------------------------------------------------------------------

TEST(SettingsCommand, OpensTheParameterEditorWritableOnlyUnderTheAdminRole)
{
    Installation inst;
    inst.addCompany(QStringLiteral("AAA"), QStringLiteral("aaa.fdb"));
    // Puts a known row into this company's own table. The editor is later asked to find it, which
    // shows that it reads the table of the opened company.
    inst.companySql(QStringLiteral("aaa.fdb"),
        QStringLiteral("INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_INT_VALUE) VALUES ('MENUU_TEST', 7)"));
    const struct {
        const char *user;
        const char *role;
        bool readOnly;
    } cases[] = { { "ADMIN", "ADMINN", false }, { "RAAMAT", "ACCOUNTANT", true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        auto dm = inst.signIn(QLatin1String(c.user), QLatin1String(c.role));
        // The flag is set to match the role by hand, because the read-only rule for settings
        // follows the flag, as the ListReadOnly test above shows.
        dm->SignedInAsAccountant = QLatin1String(c.role) == QLatin1String("ACCOUNTANT");
        dm->UserPassword = QStringLiteral("x");
        dmTolvarMainData = dm.get();
        {
            // The window lives in an inner block, so it is gone before the global pointer is
            // cleared and before dm is destroyed at the end of the round.
            TfmMain main;
            ui::ScriptedScope boxes;
            ASSERT_TRUE(main.SelectCompany(QString(), true));
            QAction *settings = main.Item(QStringLiteral("Seaded1"));
            EXPECT_TRUE(settings->isEnabled());
            EXPECT_EQ(main.ListReadOnly(QStringLiteral("Seaded1Click")), c.readOnly ? 1 : 0);

            int opened = 0;
            // The function runs inside trigger(), while the editor is open. A failed ASSERT leaves
            // only this function, not the test, which is why opened is raised after the cast and
            // checked outside: a dialog of another class leaves it at 0.
            boxes->answerModal([&](QDialog &dialog) {
                auto *editor = dynamic_cast<TfmSetupParams *>(&dialog);
                ASSERT_NE(editor, nullptr);
                ++opened;
                EXPECT_EQ(editor->windowTitle(), QStringLiteral("Parameetrid"));
                ASSERT_TRUE(editor->quSetupParams);
                // Compares the addresses, so the query must use the data module's own company
                // connection and not a second one to the same file.
                EXPECT_EQ(editor->quSetupParams->database(), &dm->dbFirma);
                EXPECT_TRUE(editor->quSetupParams->Locate(
                    QStringLiteral("PARAM_NAME"), QStringLiteral("MENUU_TEST")));
                // The rule has to reach both buttons and the query. For ADMIN the buttons are
                // enabled and ReadOnly is false; for RAAMAT it is the reverse.
                EXPECT_EQ(editor->btLisa->isEnabled(), !c.readOnly);
                EXPECT_EQ(editor->btKustuta->isEnabled(), !c.readOnly);
                EXPECT_EQ(editor->quSetupParams->ReadOnly, c.readOnly);
                dialog.reject();
            });
            settings->trigger();
            EXPECT_EQ(opened, 1);
            // Nothing is left in the queue, so the prepared answer was really used by a dialog.
            EXPECT_EQ(boxes->pendingAnswers(), 0u);
        }
        dmTolvarMainData = nullptr;
    }
}

// --- "Loenda perioodi kanded / read" -------------------------------------------------

TEST(PeriodCounts, ProposesLastMonth)
{
    // The dates cover the month ends that go wrong easily. February has 29 days in 2024 and 28 in
    // 2023, 31 March must not lead to a 31 February, and 10 January 2025 goes back to December
    // 2024.
    const struct {
        QDate today, first, last;
    } cases[] = {
        { QDate(2024, 3, 15), QDate(2024, 2, 1), QDate(2024, 2, 29) },
        { QDate(2023, 3, 15), QDate(2023, 2, 1), QDate(2023, 2, 28) },
        { QDate(2024, 3, 1), QDate(2024, 2, 1), QDate(2024, 2, 29) },
        { QDate(2024, 3, 31), QDate(2024, 2, 1), QDate(2024, 2, 29) },
        { QDate(2025, 1, 10), QDate(2024, 12, 1), QDate(2024, 12, 31) },
        { QDate(2024, 5, 31), QDate(2024, 4, 1), QDate(2024, 4, 30) },
    };
    for (const auto &c : cases) {
        QDate first, last;
        // The period comes back through the last two arguments, as the first and the last day of
        // the month before today, both included.
        ProposeLastMonth(c.today, first, last);
        EXPECT_EQ(first, c.first) << c.today.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(last, c.last) << c.today.toString(Qt::ISODate).toStdString();
    }
}

TEST(PeriodCounts, AsksForThePeriodAndOpensTheReportForIt)
{
    testsupport::TempDir dir;
    SetExeDir(dir.path());
    QList<std::pair<QDate, QDate>> opened;
    // The report is reached through a global function that may be empty. It is set before the
    // window is made, because the menu item is enabled only when there is a report to open. It
    // refers to the local list, so it is emptied again further down.
    ShowTehtudKandeidRidu = [&](const QDate &first, const QDate &last) { opened.append({ first, last }); };
    {
        TfmMain main;
        QAction *count = main.Item(QStringLiteral("mnuLoendaPerioodiKandedRead"));
        ASSERT_TRUE(count->isEnabled());

        QDate first, last;
        // The expected period comes from the same function as the proposal, so the test doesn't
        // depend on the day it runs. The dates themselves are checked in ProposesLastMonth.
        ProposeLastMonth(QDate::currentDate(), first, last);
        ui::ScriptedScope boxes;
        boxes->answerModal([&](QDialog &dialog) {
            auto *ask = dynamic_cast<TfmAskPeriood *>(&dialog);
            ASSERT_NE(ask, nullptr);
            EXPECT_EQ(ask->windowTitle(), QStringLiteral("Määra periood"));
            // The expected text goes through DateToText, so the test holds whatever date format is
            // in use.
            EXPECT_EQ(ask->edKuup->text(), DateToText(rtl::toDateTime(first)));
            EXPECT_EQ(ask->edKuup2->text(), DateToText(rtl::toDateTime(last)));
            // The dialog is accepted with its fields untouched, so the proposed dates are the ones
            // that must reach the report.
            dialog.accept();
        });
        count->trigger();
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].first, first);
        EXPECT_EQ(opened[0].second, last);

        // Cancel ends without a report.
        boxes->answerModal(ui::mrCancel);
        count->trigger();
        // The count stays at 1 from the first run; a report after Cancel would make it 2.
        EXPECT_EQ(opened.size(), 1);
        EXPECT_EQ(boxes->pendingAnswers(), 0u);
    }
    ShowTehtudKandeidRidu = nullptr;
    {
        // Without the report the item waits for it.
        TfmMain main;
        EXPECT_FALSE(main.Item(QStringLiteral("mnuLoendaPerioodiKandedRead"))->isEnabled());
        EXPECT_TRUE(main.PendingMenuItems().contains(QStringLiteral("mnuLoendaPerioodiKandedRead")));
    }
    SetExeDir(QString());
}

// --- "Loenda dokumendiread" -----------------------------------------------------------

TEST(DocumentCounts, MessageText)
{
    EXPECT_EQ(DocumentCountText(5, 12, 3400),
        QStringLiteral("Lisandunud dokumendiridu:\nSee kuu: 5\nEelmine kuu: 12\nVarem kokku: 3400"));
    // Counts of 0 are printed like the others, so the message has the same four lines for a
    // company with no documents.
    EXPECT_EQ(DocumentCountText(0, 0, 0),
        QStringLiteral("Lisandunud dokumendiridu:\nSee kuu: 0\nEelmine kuu: 0\nVarem kokku: 0"));
}

TEST(DocumentCounts, CountsOfTheOpenCompanyInAPlainBox)
{
    Installation inst;
    inst.addCompany(QStringLiteral("AAA"), QStringLiteral("aaa.fdb"));
    auto dm = inst.signIn();
    dmTolvarMainData = dm.get();
    // As in the settings test, the window is kept in an inner block so that it ends before the
    // global pointer is cleared.
    dm->UserPassword = QStringLiteral("x");
    {
        TfmMain main;
        ui::ScriptedScope boxes;
        ASSERT_TRUE(main.SelectCompany(QString(), true));

        // What the company's view says, read on a connection of the test's own.
        const QList<QVariantList> rows = testsupport::selectRows(dm->dbFirma,
            QStringLiteral("select SEE_KUU_COUNT, EELM_KUU_COUNT, VAREM_COUNT from LOENDA_DOK_READ_3"));
        // One row is needed because the values are taken from rows[0]. Its columns stand in the
        // order in which DocumentCountText takes them: this month, last month, earlier.
        ASSERT_EQ(rows.size(), 1);
        int expected[3] = {};
        for (int i = 0; i < 3; ++i)
            expected[i] = rows[0][i].toInt();
        // Opening the company may have shown boxes of its own. Clearing them makes the single
        // message below the one from the count.
        boxes->clearShown();
        boxes->answer(ui::mrOk);
        main.Item(QStringLiteral("mnuLoendaDokumendiRead3"))->trigger();
        ASSERT_EQ(boxes->messages().size(), 1u);
        const auto box = boxes->messages().front();
        EXPECT_EQ(box.text, DocumentCountText(expected[0], expected[1], expected[2]));
        EXPECT_EQ(box.title, ui::applicationTitle());
        // Exactly one button: there is nothing to choose, the box only tells the numbers.
        EXPECT_EQ(box.buttons, ui::Buttons(ui::mbOK));
        // The hourglass is gone afterwards.
        EXPECT_EQ(boxes->cursorDepth(), 0);
    }
    dmTolvarMainData = nullptr;
}

// --- user guides ------------------------------------------------------------------------

TEST_F(MenuCommands, UserGuidesOpenTheAddressOfTheSettings)
{
    QList<QUrl> opened;
    // The replacement function reads succeed through a reference, so the same function first plays
    // a working browser and later a failing one.
    bool succeed = true;
    // The opener and the product settings are shared by the whole process. Their old values are
    // kept here and put back at the end, so later tests don't open the example address.
    const auto previous = OpenUserGuidesUrl;
    OpenUserGuidesUrl = [&](const QUrl &url) {
        opened << url;
        return succeed;
    };
    const QString productAddress = ProductSettings().ManualsUrl;
    ProductSettings().ManualsUrl = QStringLiteral("https://juhendid.example.ee/");
    ui::ScriptedScope boxes;
    boxes->setStrict(true);

    // The product's address while the settings name none; every menu's item.
    item("mnuKasutajaJuhendidAlg")->setVisible(true);
    // A hidden action is disabled, and trigger() does nothing on a disabled action, so the start
    // menu's item was made visible first. Three items give three openings of the same address.
    for (const char *name :
        { "mnuKasutajaJuhendidAlg", "mnuKasutajaJuhendidFir", "mnuKasutajaJuhendidLugeja" })
        item(name)->trigger();
    ASSERT_EQ(opened.size(), 3);
    for (const QUrl &url : opened)
        EXPECT_EQ(url, QUrl(QStringLiteral("https://juhendid.example.ee/")));

    // An installation may point at its own copy.
    {
        // The ini object ends with this block, before the next click looks up the address.
        TIniFile ini(GetIniFileName());
        ini.WriteString(QStringLiteral("Main"), QStringLiteral("UserGuidesUrl"),
            QStringLiteral("file:///srv/juhendid/index.html"));
    }
    item("mnuKasutajaJuhendidFir")->trigger();
    // The window was built before the setting was written and still uses it, so the address is
    // looked up at the click and not kept from the start. The installation's own value wins over
    // the product's.
    EXPECT_EQ(opened.last(), QUrl(QStringLiteral("file:///srv/juhendid/index.html")));
    EXPECT_TRUE(boxes->shown().empty());

    // A failed opening is told, with the address to open by hand.
    succeed = false;
    // The answer is queued only now, as the successful openings above must show no box at all.
    boxes->answer(ui::mrOk);
    item("mnuKasutajaJuhendidLugeja")->trigger();
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->messages().front().kind, ui::mtWarning);
    EXPECT_TRUE(boxes->messages().front().text.endsWith(QStringLiteral("file:///srv/juhendid/index.html")));

    OpenUserGuidesUrl = previous;
    ProductSettings().ManualsUrl = productAddress;
}

// --- top-level "Välju" --------------------------------------------------------------------

TEST_F(MenuCommands, TopLevelExitAsksToEndInEveryMenu)
{
    // The window has to be visible first, or isVisible() below could not tell a refused exit from
    // a finished one. The menu bar also needs its layout for the click further down.
    main->show();
    ui::ScriptedScope boxes;
    for (const char *name : { "Vlju1", "MenuItem3", "MenuItem37" }) {
        boxes->clearShown();
        // One answer for each round. "No" must leave the window open, which also lets the loop go
        // on to the next menu's item.
        boxes->answer(ui::mrNo);
        item(name)->trigger();
        ASSERT_EQ(boxes->messages().size(), 1u) << name;
        EXPECT_EQ(boxes->messages().front().text, QStringLiteral("Kas soovid töö lõpetada?"));
        EXPECT_TRUE(main->isVisible()) << name;
    }
    // A command on the menu bar itself: no menu to open or to land on.
    EXPECT_EQ(item("MenuItem3")->menu(), nullptr);

    // A click on it in the menu bar of the start menu.
    QMenuBar *bar = main->menuBar();
    const QPoint at = bar->actionGeometry(item("Vlju1")).center();
    // An action without a place in the bar has an empty rectangle, whose centre comes out as (0,
    // 0). The check stops the test before it clicks on nothing.
    ASSERT_FALSE(at.isNull());
    boxes->clearShown();
    boxes->answer(ui::mrNo);
    // A click needs both halves: the press picks the item under the pointer and the release runs
    // it. The button state follows a real mouse, with the left button held during the press and
    // none held after the release.
    QMouseEvent press(
        QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &press);
    QMouseEvent release(
        QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &release);
    // Lets anything the click has queued run before the boxes are counted.
    QCoreApplication::processEvents();
    // One box and not two: the click must not run the command at the press and again at the
    // release.
    EXPECT_EQ(boxes->messages().size(), 1u);
    EXPECT_TRUE(main->isVisible());
}

// --- the window menu -------------------------------------------------------------------------

TEST_F(MenuCommands, WindowMenuListsTheOpenChildrenAndArrangesThem)
{
    main->resize(800, 600);
    main->show();
    QMdiSubWindow *first = main->MdiArea->addSubWindow(new QLabel(QStringLiteral("a")));
    first->setWindowTitle(QStringLiteral("Päevaraamat"));
    first->show();
    QMdiSubWindow *second = main->MdiArea->addSubWindow(new QLabel(QStringLiteral("b")));
    second->setWindowTitle(QStringLiteral("Pearaamat"));
    second->show();
    main->MdiArea->setActiveSubWindow(second);

    // The company menu and the reader menu each have a window menu under a name of its own, and
    // both have to list the same children.
    for (const auto &[menu, name] :
        { std::pair { &main->mnFirManu, "miAknad" }, std::pair { &main->mnLugejaMenyy, "MenuItem33" } }) {
        QMenu *windows = TopMenu(*menu, QLatin1String(name));
        ASSERT_NE(windows, nullptr) << name;
        // The second round shows that opening the menu again replaces the entries. If they were
        // added each time, there would be 4 instead of 2.
        for (int round = 0; round < 2; ++round) {
            emit windows->aboutToShow();
            QCoreApplication::processEvents();
            const QList<QAction *> entries = ChildEntries(windows);
            ASSERT_EQ(entries.size(), 2) << name;
            // The text is the child's number and its window title. The & makes the digit the key
            // that picks the entry, so &1 answers to 1.
            EXPECT_EQ(entries[0]->text(), QStringLiteral("&1 Päevaraamat"));
            EXPECT_EQ(entries[1]->text(), QStringLiteral("&2 Pearaamat"));
        }
        // The round for the first menu ends with the first child active, so the second is made
        // active again before the check mark is looked at.
        main->MdiArea->setActiveSubWindow(second);
        emit windows->aboutToShow();
        EXPECT_TRUE(ChildEntries(windows)[1]->isChecked());
        // Running an entry activates its child: entry 0 belongs to the first window, although the
        // second was active until now.
        ChildEntries(windows)[0]->trigger();
        EXPECT_EQ(main->MdiArea->activeSubWindow(), first);
    }

    // The reader menu's "Kõrvuti" puts the children side by side.
    item("MenuItem34")->trigger();
    // Side by side means a common top edge and different left edges. The check after
    // mnuAknadKohakuti2 is the reverse.
    EXPECT_EQ(first->geometry().top(), second->geometry().top());
    EXPECT_NE(first->geometry().left(), second->geometry().left());
    // "Kohakuti" one above the other.
    item("mnuAknadKohakuti2")->trigger();
    EXPECT_EQ(first->geometry().left(), second->geometry().left());
    EXPECT_NE(first->geometry().top(), second->geometry().top());

    // A closed child leaves the list.
    delete second;
    QMenu *windows = TopMenu(main->mnFirManu, QStringLiteral("miAknad"));
    emit windows->aboutToShow();
    EXPECT_EQ(ChildEntries(windows).size(), 1);

    // "Sulge kõik" of the reader menu closes the rest.
    item("Sulgekik2")->trigger();
    // Closing only schedules the deletion of the frames. Without an event loop they would still be
    // waiting, so the deletions are delivered here before the list is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main->MdiArea->subWindowList().isEmpty());
}

TEST_F(MenuCommands, InfoOpensTheInformationWindowFromEveryMenu)
{
    ui::ScriptedScope boxes;
    for (const char *name : { "mnuInfoAbout1", "mnuInfoAbout2", "mnuInfoAbout3" }) {
        // Queued before the click, because the window is modal and trigger() returns only after it
        // has been answered.
        boxes->answerModal(ui::mrOk);
        item(name)->trigger();
        ASSERT_FALSE(boxes->shown().empty()) << name;
        // The list of shown boxes is not cleared between rounds and grows with each menu, so the
        // newest entry is the one to look at.
        EXPECT_EQ(boxes->last().dialogClass, QStringLiteral("TAboutBox")) << name;
    }
}
