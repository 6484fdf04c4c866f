/*
 * Runs a real TfmMain with no database behind it and checks what it does for its child windows:
 * unfinished-work guards, MDI placement, finding open cards and entry windows, closing, and the
 * saved window placement. Small fakes take the part of the modules and implement interfaces nested
 * in TfmMain. The fixture points the program and link folders at a temporary directory before it
 * builds the window, and resets them once the window is gone. Dialogs are answered by a
 * ScriptedScope, whose answer has to be queued before the call that opens the box, since that call
 * returns only when the box is closed.
 */
#include "programs/rastel/mainwin/fmain.h"

#include "common/shell/inifiles.h"
#include "common/shell/linkmessenger.h"
#include "common/shell/savecomplist.h"
#include "platform/ui/scripteduiservice.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>

namespace
{

// A module with work that may be unfinished.
class FakeModule : public QObject
{
public:
    bool busy = false;
    QString name;
};

class FakeCard : public QWidget, public TfmMain::TPersonCardWindow
{
public:
    FakeCard(int id, int key)
        : id(id)
        , key(key)
    {
    }
    bool ShowsPerson(int personId, int cardKey) const override { return personId == id && cardKey == key; }
    int id, key;
};

class FakeEntry : public QWidget, public TfmMain::TEntryWindow
{
public:
    FakeEntry(int head, int corrects)
        : head(head)
        , corrects(corrects)
    {
    }
    int EntryHeadId() const override { return head; }
    int CorrectedHeadId() const override { return corrects; }
    void RefreshEntryHead() override { ++refreshed; }
    // refreshed counts the calls, so a test can tell which window was refreshed and how often.
    int head, corrects, refreshed = 0;
};

// A child that will not be closed.
class Stubborn : public QWidget
{
protected:
    // An ignored close event makes QWidget::close() return false, and the QMdiSubWindow around the
    // widget then stays open too.
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

// The window without a database: its services need none. The program's
// settings file and link folder are the test's own.
class Services : public testing::Test
{
protected:
    void SetUp() override
    {
        // Both paths are process-wide, so they are set before the window is made.
        SetExeDir(m_dir.path());
        TMessageSenderKelTs::SetLinkFolder(m_dir.path() + "/links");
        m_main = std::make_unique<TfmMain>();
    }
    void TearDown() override
    {
        // The window goes while both paths still point into m_dir; the empty strings then keep the
        // next test from inheriting a deleted folder.
        m_main.reset();
        TMessageSenderKelTs::SetLinkFolder(QString());
        SetExeDir(QString());
    }

    // The frame owns the widget. Closing the frame only schedules its deletion, so a test has to
    // deliver the DeferredDelete events before it counts the children.
    QMdiSubWindow *addChild(QWidget *widget)
    {
        QMdiSubWindow *frame = m_main->MdiArea->addSubWindow(widget);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->show();
        return frame;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TfmMain> m_main;
};

TEST_F(Services, UnfinishedWorkIsNamedByTheFirstModuleThatHasIt)
{
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    auto idle = std::make_unique<FakeModule>();
    auto importing = std::make_unique<FakeModule>();
    auto posting = std::make_unique<FakeModule>();
    // The pointer is captured by value, so each guard asks its own module after the loop has moved
    // on.
    for (FakeModule *m : { idle.get(), importing.get() })
        TfmMain::RegisterWorkGuard(m, TfmMain::TWorkKind::EntryImport, [m](QString &name) {
            name = m->name;
            return m->busy;
        });
    TfmMain::RegisterWorkGuard(posting.get(), TfmMain::TWorkKind::StatementPosting,
        [m = posting.get()](QString &) { return m->busy; });

    EXPECT_FALSE(m_main->HasUnfinishedWork(true));
    importing->busy = true;
    importing->name = "Pank jaanuar";
    posting->busy = true;
    // With false the answer is the same, but no box appears.
    EXPECT_TRUE(m_main->HasUnfinishedWork(false));
    EXPECT_TRUE(boxes->shown().empty());
    boxes->answer(ui::mrOk);
    EXPECT_TRUE(m_main->HasUnfinishedWork(true));
    // Two modules are busy, yet only one box is shown: idle is passed over and importing,
    // registered before posting, supplies the name.
    EXPECT_EQ(boxes->texts(), QStringList { "Impordisessioon 'Pank jaanuar' lõpetamata!" });

    // The guard goes with its module.
    importing.reset();
    boxes->clearShown();
    boxes->answer(ui::mrOk);
    EXPECT_TRUE(m_main->HasUnfinishedWork(true));
    EXPECT_EQ(boxes->texts(), QStringList { "Pangaväljavõtte konteerimine on käimas !" });
    posting.reset();
    EXPECT_FALSE(m_main->HasUnfinishedWork(true));
}

TEST_F(Services, ANewChildTakesTheStateOfTheCurrentOne)
{
    m_main->show();
    QMdiSubWindow *current = addChild(new QWidget);
    m_main->MdiArea->setActiveSubWindow(current);
    current->showMaximized();
    auto *second = new QWidget;
    m_main->ShowMDIChild(second);
    ASSERT_TRUE(second->parentWidget());
    EXPECT_TRUE(second->parentWidget()->isMaximized());

    m_main->Sulgekik1Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(m_main->MdiArea->subWindowList().isEmpty());
    current = addChild(new QWidget);
    m_main->MdiArea->setActiveSubWindow(current);
    current->showMinimized();
    ASSERT_EQ(m_main->MdiArea->currentSubWindow(), current);
    auto *third = new QWidget;
    m_main->ShowMDIChild(third);
    // Only the maximized state is handed on. A child opened over a minimized one starts at normal
    // size.
    EXPECT_FALSE(third->parentWidget()->isMaximized());
    EXPECT_FALSE(third->parentWidget()->isMinimized());
    EXPECT_EQ(m_main->MdiArea->subWindowList().size(), 2);
}

TEST_F(Services, AnOpenPersonCardIsBroughtForwardInsteadOfASecondOne)
{
    int made = 0;
    TfmMain::PersonCardFactory = [&](int id, int key) -> QWidget * {
        ++made;
        return new FakeCard(id, key);
    };
    m_main->OpenPersonCard(5, 2);
    m_main->OpenPersonCard(5, 3);
    m_main->OpenPersonCard(5, 2);
    // The factory is static and refers to the local counter, so it is emptied before the test
    // ends.
    TfmMain::PersonCardFactory = {};
    // Three requests make two cards: (5, 2) and (5, 3) are new, and the second (5, 2) finds the
    // first. Person and key must both match.
    EXPECT_EQ(made, 2);
    EXPECT_EQ(m_main->MdiArea->subWindowList().size(), 2);
    QWidget *card = m_main->FindMDIChild(5, 2);
    ASSERT_TRUE(card);
    EXPECT_EQ(m_main->MdiArea->currentSubWindow()->widget(), card);
    EXPECT_EQ(m_main->FindMDIChild(6, 2), nullptr);
}

TEST_F(Services, EntryWindowsAreFoundByTheirHeadAndTheHeadTheyCorrect)
{
    auto *plain = new FakeEntry(10, 0);
    auto *reversal = new FakeEntry(11, 10);
    addChild(new QWidget);
    addChild(plain);
    // Entry windows may also be windows of their own.
    std::unique_ptr<FakeEntry> own(reversal);
    // This window is never put into the MDI area, so a search through the area's children alone
    // would miss it.
    own->show();

    EXPECT_EQ(m_main->FindEntryWindow(10), plain);
    EXPECT_EQ(m_main->FindEntryWindow(11), reversal);
    EXPECT_EQ(m_main->FindEntryWindow(12), nullptr);
    EXPECT_EQ(m_main->FindCorrectingEntryWindow(10), reversal);
    EXPECT_EQ(m_main->FindCorrectingEntryWindow(11), nullptr);
    EXPECT_EQ(m_main->FindCorrectingEntryWindow(0), nullptr); // 0: corrects nothing
    m_main->RefreshEntryWindow(10);
    m_main->RefreshEntryWindow(99);
    // Only the head itself counts: reversal corrects 10 but has head 11, so it is left alone. Head
    // 99 matches no window and changes nothing.
    EXPECT_EQ(plain->refreshed, 1);
    EXPECT_EQ(reversal->refreshed, 0);
}

TEST_F(Services, CloseAllLeavesOnlyTheChildThatRefuses)
{
    addChild(new QWidget);
    // The refusing child stands between two willing ones, which shows that closing goes on past a
    // refusal.
    auto *stubborn = new Stubborn;
    addChild(stubborn);
    addChild(new QWidget);
    m_main->Sulgekik1Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<QMdiSubWindow *> left = m_main->MdiArea->subWindowList();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0]->widget(), stubborn);
}

TEST_F(Services, InfoShowsTheInformationWindow)
{
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    boxes->answerModal(ui::mrOk);
    m_main->mnuInfoAbout1Click();
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].title, "Info");
    EXPECT_EQ(boxes->shown()[0].dialogClass, "TAboutBox");
}

TEST_F(Services, ClosingSavesThePlacement)
{
    m_main->resize(640, 480);
    m_main->FormClose();
    TIniFile ini(GetIniFileName());
    const QString section = MainWindowPlacementSection();
    EXPECT_EQ(section, "MainWindow_test_programs");
    // The defaults "?" and 0 differ from the expected values, so a key that was not written fails
    // the test.
    EXPECT_EQ(ini.ReadString(section, "Maximized", "?"), "0");
    EXPECT_EQ(ini.ReadInteger(section, "Width", 0), 640);
    EXPECT_EQ(ini.ReadInteger(section, "Height", 0), 480);
}

TEST_F(Services, TheActiveFormGetsTheDesktopFontAndModalFormsAreRemembered)
{
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    dialog.activateWindow();
    QApplication::setActiveWindow(&dialog);
    m_main->OnActiveFormChange();
    EXPECT_EQ(m_main->FLastModalForm, &dialog);
    EXPECT_TRUE(dialog.property("DesktopFont").isValid());
    dialog.hide();
    m_main->show();
    QApplication::setActiveWindow(m_main.get());
    m_main->OnActiveFormChange();
    // The remembered pointer is dropped once a non-modal window is active; the dialog is a local
    // that soon ceases to exist.
    EXPECT_EQ(m_main->FLastModalForm, nullptr);
}

} // namespace
