// The warehouse main window's three menus as built, offscreen: every caption
// in its place, the commands that work enabled and the rest disabled, and the
// items the open company's settings and the role show or hide.

#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/inifiles.h"
#include "platform/ui/uiservice.h"
#include "programs/norvic/mainwin/fmainladu.h"

#include "tests/support/testsupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QSet>
#include <gtest/gtest.h>

namespace norvicmenus
{

// One line per item, indented by depth: the caption, "(hidden)" when it
// starts hidden; a separator is "-".
void DumpCaptions(const QList<QAction *> &actions, int depth, QStringList &lines)
{
    // Recursion starts at depth 0 for the top items and adds two spaces per level, so "Süsteem"
    // has no indent, "Vali firma" has two spaces and "Lao aruanded" under "Aruandekirjeldused" has
    // four.
    for (QAction *action : actions) {
        QString line = QString(depth * 2, QLatin1Char(' '));
        // The separator test comes first, so a hidden separator also prints as a bare "-". Its
        // visibility cannot be read from the dump; CompanySettingsAndRoleShowTheirItems asks the
        // item itself.
        if (action->isSeparator())
            line += QLatin1Char('-');
        else
            line += action->text() + (action->isVisible() ? QString() : QStringLiteral(" (hidden)"));
        lines << line;
        // The submenu is walked even when its owner is hidden, and the mark is not passed down:
        // "Võla meenutuskirjale (hidden)" is followed by its three items without a mark.
        if (action->menu()) DumpCaptions(action->menu()->actions(), depth + 1, lines);
    }
}

std::string Captions(const TFrameMenu &menu)
{
    QStringList lines;
    DumpCaptions(menu.TopItems, 0, lines);
    // join puts breaks only between lines, so one more is added to match the expected raw strings,
    // which end with a line break before their closing bracket.
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toStdString();
}

// The leaf commands of a menu by their caption path ("Süsteem/Info").
void Leaves(const QList<QAction *> &actions, const QString &path, QHash<QString, QAction *> &leaves)
{
    // Entries are added to whatever the hash already holds, and a repeated path would replace the
    // earlier action. The full path keeps equal captions apart: "Uus" occurs in many places, but
    // "Dokumendid/Kassadokument/Uus" and "Dokumendid/Laodokument/Uus" are two keys. Mnemonic signs
    // are kept, as in "&Dokument".
    for (QAction *action : actions) {
        if (action->isSeparator()) continue;
        const QString here = path.isEmpty() ? action->text() : path + QLatin1Char('/') + action->text();
        // An action with a submenu contributes its children and no entry of its own, so its own
        // enabled state is not seen by a loop over the leaves.
        if (action->menu())
            Leaves(action->menu()->actions(), here, leaves);
        else
            leaves.insert(here, action);
    }
}

// The indents are part of the expected text, two spaces per level, as DumpCaptions writes them.
const char *const kStartMenu = R"(Süsteem
  Vali firma
  -
  Info
Välju
)";

const char *const kPictureMenu = R"(Süsteem
  Vali firma
  -
  Info
Baasandmed
  Artiklid
Välju
)";

// The state straight after construction, before ApplyCompanySwitches has run. The items marked
// here are those the window hides by itself; the settings and the role are tried in
// CompanySettingsAndRoleShowTheirItems.
const char *const kCompanyMenu = R"(Süsteem
  Vali firma
  Seaded
  Tehinguliigid ja konteeringud
  Aruandekirjeldused
    Lao aruanded
      Ava firma baasisit
      Ava keskbaasist
      Uus
    Kassa aruanded
      Ava firma baasist
      Ava keskbaasist
      Uus
  Muud trükivormid
    Hinnakirjale
      Ava firma baasist
      Ava keskbaasist
      Uus
    Partneri erihindadele
      Ava firma baasist
      Ava keskbaasist
      Uus
    Võla meenutuskirjale (hidden)
      Ava firma baasist
      Ava keskbaasist
      Uus
    Intrastat aruandele
      Ava firma baasist
      Ava keskbaasist
      Uus
  Laodok.rmtp.saldode arvutus
  -
  Võla meenutuskirjade liigid
  Võla seisundid
  Eelistused
  Laodokumendi e-kirja vormid
  Kasutajad (hidden)
  Käibemaksumäärad
  Lisakulu liigid
  Tarnetingimused
  Maksetingimused
  Hinnakirjade seaded
  Dokumendiliigid (hidden)
    Raha / arvelduste dokumendid
    Kauba / teenuste dokumendid
  Pangad
  Oma pangakontod
  Oma firma andmed
  Oma firmaga seotud partnerid
  Kaugmüügipiirkonnad kmkr
  KN koodid (CN8)
  Tegevusala klassifikaatorid
  EMTAK klassifikaatorid
  Objekti klassifikaatorid
  Veebipoe makseviisid
  Transpordiviisid
  Veebipoe tehinguliigid
  Artiklite lisaomaduste tüübid
  Perioodide lukustamine
  Hooldustoimingud
    Puhasta
  Loenda dokumendiread
  Info
&Dokument
Dokumendid
  Kassadokument
    Ava
    Uus
  Laodokument
    Ava
    Uus
  Koondarvete koostamine
  Reskontrad
    Müügireskontra / võlad meile
    Ostureskontra / meie võlad
    Reskontra korrastatuse kuupäevad
    Meenutuskirjad
    Genereeri võlglastele meenutuskirjad
  Pangaväljavõtte import
  -
  Inventuurid
    Ava
    Uus
  E-arvete import
  Veebipoe tellimused
  -
  Probleemsed
    Mitu kehtivat versiooni
    Konteerimise probleemid
Baasandmed
  Oma laod
  Oma kassad
  Partnerid
  Kontaktisikud
  Partnerite grupid
  Artiklid
  Artikli grupid
  Artikli lisagrupid 2
  Artikli lisagrupid 3
  Hinnakirjad
  Artikkel-Ladu kogused
  Agendid
  Projektid
  Lepingud
Aruanded
  Lao aruanded
  Kassa aruanded
  Reskontra aruanded
    Kõik klientidelt laekumata arved
    Kõik hankijatele tasumata arved
    Laekumata arved tähtajaga
    Tasumata arved tähtajaga
    Laekumata arved perioodil
    Tasumata arved perioodil
    Laekumata arved kuupäeval
    Tasumata arved kuupäeval
  Intrastat
  Kõik kauba lähetamised / saabumised
  Müügiarvete koond (üldkulud)
  Artiklite laojääk alla min.koguse
  Pakendiliikide kogused perioodil
  Artikli ajalugu
  Ladu müüdud miinusesse
  Müügisoetus erineb arvutuslikust
  Hinnahälbed
  Partnerite erihindade koond
  Partnerite ja kontaktisikute sünnipäevad
  Võlas müügitellimused
  Vajalikud ostutellimused
  Võlas ostutellimused
  Tänaste müükide pakkeleht
Otsekorraldused
  Näita kellel on
  Impordi / kontrolli lepingud
  Ekspordi maksenõuded
Tööprotsess
  Ülesanded
Aknad
  Kõrvuti
  Kohakuti
  Hunnikusse
  Sulge kõik
Kaupluste kassad
  Aparaatide seaded
  Hinnakirjadest puuduvad artiklid
  Tee kassamüükidest laodokumendid
Välju
)";

// Gives each test a newly built window over an empty temporary directory. The program directory,
// the application title and dmTolvarMainData are shared by the whole process, so TearDown puts
// them back for the next test.
class NorvicMenus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the window is made, so that settings are looked for in the temporary
        // directory. BackgroundComesFromTheSettingsFile later writes its tolvarini.ini there.
        SetExeDir(dir.path());
        title = ui::applicationTitle();
        // Has to precede the constructor: the first test expects this text as the window's caption
        // and nothing sets it afterwards.
        ui::setApplicationTitle(QStringLiteral("Tolvar Ladu"));
        main = std::make_unique<TfmMainLadu>();
    }
    void TearDown() override
    {
        // The window goes first, while the title and directory it was built with are still in
        // force.
        main.reset();
        // Some tests point this at an object on their own stack. Clearing it keeps the next test's
        // window from being built over an address that is no longer valid.
        dmTolvarMainData = nullptr;
        ui::setApplicationTitle(title);
        SetExeDir(QString());
    }

    // Declared before the window, so the directory is also destroyed after it, members being
    // destroyed in reverse order.
    testsupport::TempDir dir;
    QString title;
    std::unique_ptr<TfmMainLadu> main;
};

TEST_F(NorvicMenus, EveryCaptionSitsInItsMenu)
{
    // The three menus are told apart by name first; the dumps below then compare the whole text,
    // so a moved, renamed or newly hidden item shows up as a differing line.
    EXPECT_EQ(main->AlgMenu.Name, QStringLiteral("AlgMenu"));
    EXPECT_EQ(main->MainMenu1.Name, QStringLiteral("MainMenu1"));
    EXPECT_EQ(main->MainMenuDovavIvizarize.Name, QStringLiteral("MainMenuDovavIvizarize"));
    EXPECT_EQ(Captions(main->AlgMenu), kStartMenu);
    EXPECT_EQ(Captions(main->MainMenuDovavIvizarize), kPictureMenu);
    EXPECT_EQ(Captions(main->MainMenu1), kCompanyMenu);
    // Without a call to SetMainMenu the start menu is the active one.
    EXPECT_EQ(main->ActiveMainMenu(), &main->AlgMenu);
    // The caption is the application's title, which the company choice
    // builds on.
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Tolvar Ladu"));
    EXPECT_EQ(main->StatusText(2), QString());
    EXPECT_EQ(main->Item(QStringLiteral("Ava3"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    // An unknown name throws instead of giving null, which is why the tests use the result of Item
    // without checking it.
    EXPECT_THROW(main->Item(QStringLiteral("NoSuchItem")), EAppError);
}

// Only the commands the shared code already carries work; every other one
// is in its place and disabled, never hidden for it.
TEST_F(NorvicMenus, CommandsWithoutTheirWindowAreDisabled)
{
    // The entries are the full paths that Leaves builds, so a renamed caption or a moved command
    // has to be changed here as well as in kCompanyMenu.
    const QSet<QString> working = {
        QStringLiteral("Süsteem/Vali firma"),
        QStringLiteral("Süsteem/Info"),
        QStringLiteral("Süsteem/Seaded"),
        QStringLiteral("Süsteem/Eelistused"),
        QStringLiteral("Süsteem/Käibemaksumäärad"),
        QStringLiteral("Süsteem/Pangad"),
        QStringLiteral("Süsteem/Oma pangakontod"),
        QStringLiteral("Süsteem/Oma firma andmed"),
        QStringLiteral("Süsteem/Oma firmaga seotud partnerid"),
        QStringLiteral("Süsteem/Tegevusala klassifikaatorid"),
        QStringLiteral("Süsteem/EMTAK klassifikaatorid"),
        QStringLiteral("Süsteem/Objekti klassifikaatorid"),
        QStringLiteral("Süsteem/Loenda dokumendiread"),
        QStringLiteral("Süsteem/Võla seisundid"),
        QStringLiteral("Baasandmed/Partnerite grupid"),
        QStringLiteral("Baasandmed/Kontaktisikud"),
        QStringLiteral("Baasandmed/Partnerid"),
        QStringLiteral("Baasandmed/Projektid"),
        QStringLiteral("Baasandmed/Lepingud"),
        QStringLiteral("Tööprotsess/Ülesanded"),
        QStringLiteral("Süsteem/Kaugmüügipiirkonnad kmkr"),
        QStringLiteral("Süsteem/Perioodide lukustamine"),
        QStringLiteral("Süsteem/Hooldustoimingud/Puhasta"),
        QStringLiteral("Baasandmed/Agendid"),
        QStringLiteral("Aknad/Kõrvuti"),
        QStringLiteral("Aknad/Kohakuti"),
        QStringLiteral("Aknad/Hunnikusse"),
        QStringLiteral("Aknad/Sulge kõik"),
        QStringLiteral("Välju"),
    };
    QHash<QString, QAction *> leaves;
    Leaves(main->MainMenu1.TopItems, QString(), leaves);
    // This loop checks both directions for commands in the menu: an enabled one missing from the
    // list fails, and so does a listed one that is disabled. It cannot notice a listed path that
    // the menu no longer has, so the second loop looks for those.
    for (auto it = leaves.cbegin(); it != leaves.cend(); ++it)
        EXPECT_EQ(it.value()->isEnabled(), working.contains(it.key())) << it.key().toStdString();
    for (const QString &path : working)
        EXPECT_TRUE(leaves.contains(path)) << path.toStdString();
    // The document windows' own menu goes in "&Dokument"; the "Uus" lists
    // are empty before a company's kinds are read.
    EXPECT_FALSE(main->Item(QStringLiteral("mnuDokument"))->isEnabled());
    EXPECT_FALSE(main->Item(QStringLiteral("UusLaodokument"))->isEnabled());

    QHash<QString, QAction *> start, picture;
    Leaves(main->AlgMenu.TopItems, QString(), start);
    Leaves(main->MainMenuDovavIvizarize.TopItems, QString(), picture);
    // All leaves of the start menu work, whereas the picture menu has "Baasandmed/Artiklid" in
    // place but disabled.
    for (QAction *item : std::as_const(start))
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    EXPECT_FALSE(picture.value(QStringLiteral("Baasandmed/Artiklid"))->isEnabled());
    EXPECT_TRUE(picture.value(QStringLiteral("Süsteem/Vali firma"))->isEnabled());
}

// A warehouse library brings its command before the window is made:
// the item is then enabled and runs it.
TEST_F(NorvicMenus, AnInstalledCommandEnablesItsItem)
{
    int runs = 0;
    TLaduFrame *ranOn = nullptr;
    // The table of commands belongs to the class, not to a window, so an entry made here would
    // reach windows built by later tests too. The handler also holds references to this test's
    // locals and must not stay installed after it.
    TLaduFrame::InstallCommand(QStringLiteral("Artiklid1Click"), [&](TLaduFrame &window) {
        ++runs;
        ranOn = &window;
    });
    // A second window is needed because the fixture's own was built before the command was
    // installed.
    auto withCommands = std::make_unique<TfmMainLadu>();
    // Installing an empty function takes the command away, as RunsHandler confirms at the end.
    // Doing it before the trigger also shows that a window already built keeps the command it
    // found.
    TLaduFrame::InstallCommand(QStringLiteral("Artiklid1Click"), {});

    QHash<QString, QAction *> leaves;
    Leaves(withCommands->MainMenu1.TopItems, QString(), leaves);
    QAction *articles = leaves.value(QStringLiteral("Baasandmed/Artiklid"));
    ASSERT_TRUE(articles);
    EXPECT_TRUE(articles->isEnabled());
    // QAction ignores trigger while it is disabled, so the count of 1 also depends on the item
    // being enabled. The handler must receive the window whose item was chosen, not the fixture's
    // other one.
    articles->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, withCommands.get());
    EXPECT_FALSE(TLaduFrame::RunsHandler(QStringLiteral("Artiklid1Click")));
}

// The company's settings and the role show the items they rule; a reader's
// menu keeps its items but "Dokumendid" is no longer usable.
TEST_F(NorvicMenus, CompanySettingsAndRoleShowTheirItems)
{
    TdmTolvarMainData dm;
    dmTolvarMainData = &dm;
    // shown is the complete answer for a case: a name in ruled that is missing from it must be
    // hidden. A new item has to be added to ruled as well, or no case looks at it.
    struct Case {
        const char *what;
        std::function<void()> set;
        QStringList shown;
    };
    const QStringList ruled = { QStringLiteral("miReskontrad"), QStringLiteral("mnuReskontraAruanded"),
        QStringLiteral("mnuPvvImpVaheTabel"), QStringLiteral("mnuLResMkLiigid"),
        QStringLiteral("mnuTrykiVormLResVolaMeenutusKirjale"), QStringLiteral("mnuOtseKorraldused"),
        QStringLiteral("mnuKauplusteKassad"), QStringLiteral("mnuTehinguliigidJaKonteeringud"),
        QStringLiteral("mnuAruandeKirjeldused"), QStringLiteral("mnuMuudLaoTrykivormid"),
        QStringLiteral("mnuLDokSaldoArvutus"), QStringLiteral("msepDisainiAsjadAfter"),
        QStringLiteral("mnuHooldus"), QStringLiteral("mnuVeebiPoeTellimused"),
        QStringLiteral("mnuVeebiPoeMakseViisid"), QStringLiteral("miKontaktIsikud") };
    // Assigning a fresh TOpenCompany replaces just that base part of dm, so switches from the
    // previous case do not leak into the next. The role is kept in the window and is cleared
    // separately.
    const auto reset = [&] {
        static_cast<TOpenCompany &>(dm) = TOpenCompany();
        main->CompanyRole.clear();
    };
    const Case cases[] = {
        { "nothing set", [] {}, { QStringLiteral("miKontaktIsikud") } },
        { "subledger", [&] { dm.UsesSubledger = true; },
            { QStringLiteral("miReskontrad"), QStringLiteral("mnuReskontraAruanded"),
                QStringLiteral("mnuPvvImpVaheTabel"), QStringLiteral("mnuLResMkLiigid"),
                QStringLiteral("mnuTrykiVormLResVolaMeenutusKirjale"), QStringLiteral("miKontaktIsikud") } },
        { "direct debits and cash registers",
            [&] {
                // ContactsArePartners works the other way round: setting it hides
                // "miKontaktIsikud", which is therefore missing from this case's list.
                dm.DirectDebitAllowed = true;
                dm.HasCashRegisters = true;
                dm.ContactsArePartners = true;
            },
            { QStringLiteral("mnuOtseKorraldused"), QStringLiteral("mnuKauplusteKassad") } },
        { "administrator",
            [&] {
                // "mnuLDokSaldoArvutus" appears here because UsesInvoiceBalances is set too. The
                // later case with the same role but without that switch does not list it.
                main->CompanyRole = QStringLiteral("ADMINN");
                dm.UsesInvoiceBalances = true;
            },
            { QStringLiteral("mnuTehinguliigidJaKonteeringud"), QStringLiteral("mnuAruandeKirjeldused"),
                QStringLiteral("mnuMuudLaoTrykivormid"), QStringLiteral("mnuLDokSaldoArvutus"),
                QStringLiteral("msepDisainiAsjadAfter"), QStringLiteral("miKontaktIsikud") } },
        { "cleaning without the administrator", [&] { dm.DocumentCleanupAllowed = true; },
            { QStringLiteral("miKontaktIsikud") } },
        { "cleaning for the administrator",
            [&] {
                // "mnuHooldus" needs both the switch and the role: the case above sets the switch
                // alone and the item stays hidden.
                dm.DocumentCleanupAllowed = true;
                main->CompanyRole = QStringLiteral("ADMINN");
            },
            { QStringLiteral("mnuTehinguliigidJaKonteeringud"), QStringLiteral("mnuAruandeKirjeldused"),
                QStringLiteral("mnuMuudLaoTrykivormid"), QStringLiteral("msepDisainiAsjadAfter"),
                QStringLiteral("mnuHooldus"), QStringLiteral("miKontaktIsikud") } },
        { "web shop key without its tables", [&] { dm.WebShopEnabled = true; },
            { QStringLiteral("miKontaktIsikud") } },
        { "web shop",
            [&] {
                // Both flags are needed. With WebShopEnabled alone, as in the case before, neither
                // web shop item is shown.
                dm.WebShopEnabled = true;
                dm.HasWebShopOrders = true;
            },
            { QStringLiteral("mnuVeebiPoeTellimused"), QStringLiteral("mnuVeebiPoeMakseViisid"),
                QStringLiteral("miKontaktIsikud") } },
    };
    // One window goes through all cases, so ApplyCompanySwitches has to hide as well as show:
    // "mnuKauplusteKassad", shown in the third case, must be gone in the fourth. The order matters
    // too, as nothing set in dm is expected to show before the call.
    for (const Case &c : cases) {
        reset();
        c.set();
        main->ApplyCompanySwitches();
        for (const QString &name : ruled)
            EXPECT_EQ(main->Item(name)->isVisible(), c.shown.contains(name))
                << c.what << ": " << name.toStdString();
    }

    main->FReadOnly = false;
    main->SetMainMenu();
    EXPECT_EQ(main->ActiveMainMenu(), &main->MainMenu1);
    // The picture role decides over the company menu even though FReadOnly is still false.
    main->FPictureRole = true;
    main->SetMainMenu();
    EXPECT_EQ(main->ActiveMainMenu(), &main->MainMenuDovavIvizarize);
}

// Who may edit the company's own bank accounts and related partners.
TEST_F(NorvicMenus, AdminOrOwnEmployeeRule)
{
    TdmTolvarMainData dm;
    dmTolvarMainData = &dm;
    // The expected value is 1 for read-only and 0 for editable. An administrator may edit unless
    // the window is read-only; another role also needs UserIsOwnEmployee.
    struct Case {
        const char *role;
        bool ownEmployee;
        bool readOnly;
        int expected;
    } const cases[] = {
        { "ADMINN", false, false, 0 },
        { "ADMINN", false, true, 1 },
        { "ACCOUNTANT", true, false, 0 },
        { "ACCOUNTANT", false, false, 1 },
        { "ACCOUNTANT", false, true, 1 },
    };
    for (const Case &c : cases) {
        main->CompanyRole = QLatin1String(c.role);
        dm.UserIsOwnEmployee = c.ownEmployee;
        main->FReadOnly = c.readOnly;
        EXPECT_EQ(main->AdminOrOwnReadOnly(), c.expected)
            << c.role << ' ' << c.ownEmployee << ' ' << c.readOnly;
    }
}

// The background from the suite's settings file, under keys named after
// the program file.
TEST_F(NorvicMenus, BackgroundComesFromTheSettingsFile)
{
    // The key ends in the name of the running program, here the test binary, so it is computed
    // instead of written out. completeBaseName drops just the last extension.
    const QString suffix = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    // Each call writes the whole file anew and reloads, so keys from an earlier step are gone from
    // the file and what remains in the window is its own state.
    const auto write = [&](const QString &lines) {
        testsupport::writeAll(dir.filePath(QStringLiteral("tolvarini.ini")), lines.toUtf8());
        main->LoadBackground();
    };

    // 0x00BBGGRR; 0 keeps the colour in force.
    write(QStringLiteral("[PREFERENCES]\nBkColor_%1=255\n").arg(suffix));
    EXPECT_EQ(main->MdiArea->background().color(), QColor(255, 0, 0));
    write(QStringLiteral("[PREFERENCES]\nBkColor_%1=0\n").arg(suffix));
    EXPECT_EQ(main->MdiArea->background().color(), QColor(255, 0, 0));

    const QString picture = dir.filePath(QStringLiteral("taust.png"));
    // Width and height differ, so a picture with its sides swapped would not pass the size check.
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture));
    // The form of arg with two strings replaces both markers in one pass, so a percent sign in the
    // directory's path cannot be taken for a marker.
    write(QStringLiteral("[PREFERENCES]\nBkImageFile_%1=%2\nBkImagePosition_%1=1\n").arg(suffix, picture));
    EXPECT_EQ(main->MdiArea->Picture.size(), QSize(8, 4));
    EXPECT_EQ(main->MdiArea->Position, 1);

    // A file that is gone takes the picture away and leaves the position.
    write(QStringLiteral("[PREFERENCES]\nBkImageFile_%1=%2\nBkImagePosition_%1=0\n")
              .arg(suffix, dir.filePath(QStringLiteral("puudub.png"))));
    EXPECT_TRUE(main->MdiArea->Picture.isNull());
    EXPECT_EQ(main->MdiArea->Position, 1);
}

} // namespace norvicmenus
