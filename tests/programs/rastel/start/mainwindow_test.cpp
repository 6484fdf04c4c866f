#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/desktop/entrysearch.h"
#include "common/desktop/entrywindow.h"
#include "common/journal/kanne.h"
#include "common/shell/inifiles.h"
#include "platform/ui/scripteduiservice.h"
#include "programs/rastel/mainwin/fmain.h"
#include "tests/support/installation/installation.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <gtest/gtest.h>

namespace
{

using companytest::Installation;

TEST(MainWindowBackground, StretchKeepsProportionsAndCutsTheOverflow)
{
    struct Case {
        QRect area;
        QSize picture;
        QRect expected;
    } cases[] = {
        // Wider picture: the right edge moves out.
        { QRect(0, 0, 100, 100), QSize(200, 100), QRect(QPoint(0, 0), QPoint(200, 99)) },
        // Taller picture: the bottom edge moves down.
        { QRect(0, 0, 100, 100), QSize(100, 400), QRect(QPoint(0, 0), QPoint(99, 400)) },
        // Same proportions: unchanged.
        { QRect(10, 10, 50, 25), QSize(100, 50), QRect(10, 10, 50, 25) },
        // An area with no height (status bar taller than the client area).
        { QRect(QPoint(0, 0), QPoint(99, -5)), QSize(100, 50), QRect(QPoint(0, 0), QPoint(99, -5)) },
        // An empty picture.
        { QRect(0, 0, 100, 100), QSize(0, 10), QRect(0, 0, 100, 100) },
    };
    for (const Case &c : cases)
        EXPECT_EQ(BackgroundStretchRect(c.area, c.picture), c.expected)
            << c.picture.width() << "x" << c.picture.height();
}

TEST(MainWindowBackground, CentreUsesIntegerHalvesTowardsZero)
{
    EXPECT_EQ(BackgroundCentreRect(QRect(0, 0, 101, 50), QSize(50, 20)), QRect(25, 15, 50, 20));
    // A picture larger than the area starts left of and above it.
    EXPECT_EQ(BackgroundCentreRect(QRect(0, 0, 10, 10), QSize(15, 13)).topLeft(), QPoint(-2, -1));
}

TEST(MainWindowBackground, SettingsCarryTheProgramName)
{
    testsupport::TempDir dir;
    SetExeDir(dir.path());
    const QString suffix = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    const QString picture = dir.filePath(QStringLiteral("bg.png"));
    QPixmap pixmap(8, 4);
    pixmap.fill(Qt::red);
    ASSERT_TRUE(pixmap.save(picture));
    {
        TIniFile ini(GetIniFileName());
        ini.WriteInteger(QStringLiteral("PREFERENCES"), QStringLiteral("BkColor_") + suffix, 0);
        ini.WriteString(QStringLiteral("PREFERENCES"), QStringLiteral("BkImageFile_") + suffix, picture);
        ini.WriteInteger(QStringLiteral("PREFERENCES"), QStringLiteral("BkImagePosition_") + suffix, 1);
        // Another program's settings beside ours change nothing here.
        ini.WriteInteger(QStringLiteral("PREFERENCES"), QStringLiteral("BkImagePosition_norvic"), 0);
    }
    TfmMain main;
    const QColor own = main.MdiArea->background().color();
    main.LoadBackground();
    EXPECT_EQ(main.MdiArea->Picture.size(), QSize(8, 4));
    EXPECT_EQ(main.MdiArea->Position, 1);
    // A stored colour of 0 keeps the window's own colour.
    EXPECT_EQ(main.MdiArea->background().color(), own);
    {
        TIniFile ini(GetIniFileName());
        ini.WriteInteger(QStringLiteral("PREFERENCES"), QStringLiteral("BkColor_") + suffix, 0x00FF0000);
        ini.WriteString(QStringLiteral("PREFERENCES"), QStringLiteral("BkImageFile_") + suffix, QString());
    }
    main.LoadBackground();
    EXPECT_EQ(main.MdiArea->background().color(), QColor(0, 0, 255));
    EXPECT_TRUE(main.MdiArea->Picture.isNull());
    SetExeDir(QString());
}

// A signed-in main data module over a small installation, and the window.
class MainWindowCompany : public ::testing::Test
{
protected:
    void SetUp() override
    {
        inst.addCompany(QStringLiteral("AAA"), QStringLiteral("aaa.fdb"));
        dm = inst.signIn();
        dmTolvarMainData = dm.get();
        dm->UserPassword = QStringLiteral("x");
        main = std::make_unique<TfmMain>();
    }
    void TearDown() override
    {
        main.reset();
        dm.reset();
    }

    bool visible(const QString &item) const { return main->Item(item)->isVisible(); }

    Installation inst;
    std::unique_ptr<TdmTolvarMainData> dm;
    std::unique_ptr<TfmMain> main;
};

TEST_F(MainWindowCompany, SingleCompanyOpensWithoutTheChooserAndShowsTheFullMenu)
{
    ui::ScriptedScope boxes;
    ASSERT_TRUE(main->SelectCompany(QString(), true));
    EXPECT_TRUE(boxes->shown().empty());
    EXPECT_EQ(main->ActiveMainMenu(), &main->mnFirManu);
    EXPECT_EQ(main->StatusText(0), dm->Company.FIR_KOGUNIMI);
    EXPECT_EQ(main->windowTitle(),
        QStringLiteral("AAA-") + dm->Company.FIR_KOGUNIMI + QStringLiteral(" :: ") + TfmMain::FBaseTitle);
    EXPECT_EQ(main->FReadOnly, 0);
    // ADMIN works there under ADMINN, role "2".
    EXPECT_TRUE(main->FAdminRole);
    EXPECT_TRUE(visible(QStringLiteral("mnuAllkontodKontota")));
    EXPECT_TRUE(visible(QStringLiteral("mnuUusAruandeKirjeldus")));
    EXPECT_TRUE(visible(QStringLiteral("mnuLoendaDokumendiRead3")));
}

TEST_F(MainWindowCompany, ReaderAndClientManagerGetTheReadOnlyMenu)
{
    struct Case {
        int reader, clientManager;
        bool onlyPartners;
    } cases[] = { { 1, 0, false }, { 0, 1, true } };
    for (const Case &c : cases) {
        inst.commonSql(QStringLiteral("UPDATE KAS_FIRMAD SET LUGEJA = %1, KLIENDIHALDUR = %2")
                           .arg(c.reader)
                           .arg(c.clientManager));
        dm->CloseCompany();
        ui::ScriptedScope boxes;
        ASSERT_TRUE(main->SelectCompany(QStringLiteral("aaa"), false));
        EXPECT_EQ(main->ActiveMainMenu(), &main->mnLugejaMenyy);
        EXPECT_EQ(main->FReadOnly, 1);
        QMenu *base = main->Item(QStringLiteral("mnuBaasAndmed2"))->menu();
        ASSERT_NE(base, nullptr);
        for (QAction *item : base->actions()) {
            if (item->isSeparator()) continue;
            EXPECT_EQ(
                item->isVisible(), !c.onlyPartners || item->objectName() == QLatin1String("mnuPartnerid2"))
                << item->objectName().toStdString();
        }
        EXPECT_EQ(visible(QStringLiteral("mnuProbleemsedVolglased2")), c.clientManager > 0);
    }
}

TEST_F(MainWindowCompany, SwitchClosesTheChildrenAndTheCompanyThenChoosesAgain)
{
    {
        ui::ScriptedScope boxes;
        ASSERT_TRUE(main->SelectCompany(QString(), true));
    }
    auto *child = main->MdiArea->addSubWindow(new QWidget);
    child->show();
    ui::ScriptedScope boxes;
    boxes->answerModal(ui::mrCancel);
    main->Valifirma1Click();
    EXPECT_TRUE(main->MdiArea->subWindowList().isEmpty());
    EXPECT_FALSE(dm->CompanyOpen);
    EXPECT_EQ(main->ActiveMainMenu(), &main->mnAlgMenu);
    EXPECT_EQ(main->StatusText(0), QStringLiteral("firma pole aktiivne"));
    EXPECT_EQ(main->windowTitle(), TfmMain::FBaseTitle);
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].dialogClass, QStringLiteral("TfmValiFirma"));
}

TEST_F(MainWindowCompany, ClosingAsksAndNoKeepsTheWindow)
{
    main->show();
    ui::ScriptedScope boxes;
    boxes->answer(ui::mrNo);
    EXPECT_FALSE(main->close());
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->messages()[0].text, QStringLiteral("Kas soovid töö lõpetada?"));
    EXPECT_EQ(boxes->messages()[0].title, QStringLiteral("Kinnita"));
    boxes->answer(ui::mrYes);
    EXPECT_TRUE(main->close());
}

// An entry being typed is never lost by closing the program: its window asks
// first, and an answer that keeps it keeps the program open.
TEST_F(MainWindowCompany, ClosingAsksEveryUnsavedEntryFirst)
{
    {
        ui::ScriptedScope boxes;
        ASSERT_TRUE(main->SelectCompany(QString(), true));
    }
    main->show();
    QPointer<TfmKanne> entry = desktop::OpenNewEntryWindow(*dm, main->MdiArea);
    ASSERT_TRUE(entry);
    const QString question = QStringLiteral("Andmeid on muudetud, kas salvestame");
    ui::ScriptedScope boxes;

    // Cancel, and Yes with a save that fails, keep the entry and the program
    boxes->answer(ui::mrCancel);
    EXPECT_FALSE(main->close());
    EXPECT_EQ(boxes->texts(), QStringList { question });
    boxes->clearShown();
    boxes->answer(ui::mrYes);
    EXPECT_FALSE(main->close());
    EXPECT_EQ(boxes->texts(), (QStringList { question, QStringLiteral("Kandel puuduvad read") }));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->GetState(), ksUus);

    // No lets the entry go; then the program asks whether to end
    boxes->clearShown();
    boxes->answer(ui::mrNo).answer(ui::mrYes);
    EXPECT_TRUE(main->close());
    EXPECT_EQ(boxes->texts(), (QStringList { question, QString::fromUtf8("Kas soovid töö lõpetada?") }));
}

// The one entry search of the run comes back on "Ava (otsi)" after it was
// put away.
TEST_F(MainWindowCompany, EntrySearchComesBackOnTheNextCommand)
{
    ui::ScriptedScope boxes;
    ASSERT_TRUE(main->SelectCompany(QString(), true));
    main->Item(QStringLiteral("Ava1"))->trigger();
    QPointer<QWidget> search = main->FEntrySearchForm;
    ASSERT_TRUE(search);
    EXPECT_TRUE(search->isVisible());
    static_cast<TfmOtsiKanneList *>(search.data())->CancelSelection();
    EXPECT_FALSE(search->isVisible());
    main->Item(QStringLiteral("Ava1"))->trigger();
    EXPECT_EQ(main->FEntrySearchForm, search);
    ASSERT_TRUE(search);
    EXPECT_TRUE(search->isVisible());
    EXPECT_FALSE(search->isMinimized());
    search->close();
}

// A search window of another style than the preferences now ask for is
// closed on "Ava (otsi)" and one of the asked style opens in its place; one
// that matches comes back.
TEST_F(MainWindowCompany, EntrySearchFollowsThePreferredStyle)
{
    ui::ScriptedScope boxes;
    ASSERT_TRUE(main->SelectCompany(QString(), true));
    main->show();
    TfmEelistused preferences;
    struct Step {
        bool asChild, onTop;
        bool same; // the window of the step before comes back
    };
    const Step steps[] = {
        { false, false, false },
        { false, false, true },
        { false, true, false },
        { false, true, true },
        { true, false, false }, // the preferences keep the two apart
        { true, false, true },
        { false, true, false },
    };
    QPointer<QWidget> before;
    for (const Step &step : steps) {
        const int n = int(&step - steps);
        preferences.cbAvaKanneAsMDI->setChecked(step.asChild);
        preferences.cbAvaKanneOnTop->setChecked(step.onTop);
        main->Item(QStringLiteral("Ava1"))->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QPointer<QWidget> search = main->FEntrySearchForm;
        ASSERT_TRUE(search) << n;
        EXPECT_EQ(search == before, step.same) << n;
        if (!step.same) {
            EXPECT_FALSE(before) << n << ": the old window is gone";
        }
        EXPECT_EQ(search->inherits("TfmOtsiKanneListMDI"), step.asChild) << n;
        EXPECT_EQ(qobject_cast<QMdiSubWindow *>(search->parentWidget()) != nullptr, step.asChild) << n;
        EXPECT_EQ(search->windowFlags().testFlag(Qt::WindowStaysOnTopHint), step.onTop && !step.asChild) << n;
        EXPECT_TRUE(search->isVisible()) << n;
        before = search;
    }
    before->close();

    // The user closes the child search by its frame; the next "Ava" makes a new one.
    preferences.cbAvaKanneAsMDI->setChecked(true);
    main->Item(QStringLiteral("Ava1"))->trigger();
    QPointer<QWidget> child = main->FEntrySearchForm;
    ASSERT_TRUE(child);
    QPointer<QWidget> frame = child->parentWidget();
    ASSERT_TRUE(qobject_cast<QMdiSubWindow *>(frame));
    EXPECT_TRUE(frame->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(child);
    EXPECT_FALSE(frame);
    EXPECT_FALSE(main->FEntrySearchForm);
}

} // namespace
