/*
 * Drives a TfmMDIBaasL window through its buttons and checks the record state, the enabled
 * buttons, the questions asked and the order of module calls. The fake module holds a state number
 * that the tests read back through RecordState: 0 browsing, 2 deleted, 3 editing, 5 new. Module
 * and window append to one list owned by the fixture, so joining it gives the calls of both in the
 * order they happened.
 */
#include "common/shell/mdibaasl.h"
#include "platform/db/memtable.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/testsupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace
{

// A module whose operations are written down; the test decides what Save
// and BeginChange answer.
class FakeModule : public TLBaasDataModule
{
public:
    // Belongs to the fixture. It must be set before the first operation, because the operations
    // write through it directly.
    QStringList *log = nullptr;
    int state = 0;
    bool saveOk = true;
    bool changeOk = true;
    db::MemTable table;

    FakeModule()
    {
        table.addField(QStringLiteral("NIMI"), db::FieldType::String, 20);
        table.CreateDataSet();
    }
    bool New() override
    {
        *log << "New";
        state = 5;
        return true;
    }
    bool BeginChange() override
    {
        *log << "BeginChange";
        if (changeOk) state = 3;
        return changeOk;
    }
    bool Save() override
    {
        *log << "Save";
        // A refused save leaves the state as it was, so a record in state 3 stays in 3.
        if (saveOk) state = 0;
        return saveOk;
    }
    bool Cancel() override
    {
        *log << "Cancel";
        // Just an edit goes back to browsing. A new record keeps state 5 after Cancel, so its
        // window cannot take a return to 0 as the sign to close.
        if (state == 3) state = 0;
        return true;
    }
    bool Delete(bool restore) override
    {
        *log << (restore ? "Restore" : "Delete");
        state = restore ? 0 : 2;
        return true;
    }
    int GetState() override { return state; }
    db::DataSet *GetMainDataSet() override { return &table; }
    db::Transaction *GetTransaction() override { return nullptr; }
};

class TfmProovKaart : public TfmMDIBaasL
{
    Q_OBJECT
public:
    TfmProovKaart(bool isNew, QStringList *log, int openState = 0)
        : TfmMDIBaasL(nullptr, isNew)
        , m_log(log)
        , m_openState(openState)
    {
        setWindowTitle(QStringLiteral("Töötaja kaart"));
        btKustuta->setVisible(true);
        RefreshRecord();
    }
    // The cast holds because CreateDataModule installs no other type.
    FakeModule *module() const { return static_cast<FakeModule *>(DataModule()); }

    void CreateDataModule() override
    {
        // A repeated call keeps the module in place, along with the state and answers a test has
        // set on it.
        if (DataModule()) return;
        auto m = std::make_unique<FakeModule>();
        m->log = m_log;
        m->state = m_openState;
        SetDataModule(std::move(m));
    }
    bool OpenData(bool) override
    {
        *m_log << "Open";
        MasterDataSource = DataModule()->GetMainDataSet();
        return true;
    }

private:
    QStringList *m_log;
    int m_openState;
};

class MdiBaasLTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The function captures the fixture, so TearDown has to replace the environment before the
        // fixture goes.
        MDIBaasEnvironment().SettingsFile = [this] { return tmp.filePath(QStringLiteral("tolvarini.ini")); };
        area.show();
    }
    void TearDown() override
    {
        // Windows go first, while the log and the settings path they may use still exist; the
        // environment is reset last.
        area.closeAllSubWindows();
        flush();
        MDIBaasEnvironment() = TMDIBaasEnvironment();
    }
    // deleteLater only posts an event, and no event loop runs here. Sending those events by hand
    // destroys closed windows at once, which the isNull checks rely on.
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    TfmProovKaart *open(bool isNew, int openState = 0)
    {
        auto *w = new TfmProovKaart(isNew, &log, openState);
        w->ShowInMdiArea(&area);
        return w;
    }
    // One digit per button in the order change, OK, cancel, delete: "1001" means change and delete
    // are enabled while OK and cancel are not.
    static QString enabledButtons(TfmProovKaart *w)
    {
        QString s;
        for (QPushButton *b : { w->btMuuda, w->btOk, w->btCancel, w->btKustuta })
            s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }

    testsupport::TempDir tmp;
    QMdiArea area;
    // Declared last and so destroyed first, before the area; windows holding its address must be
    // gone by then.
    QStringList log;
};

TEST_F(MdiBaasLTest, ChangeSaveAndCancelFollowTheModule)
{
    auto *w = open(false);
    EXPECT_EQ(w->RecordState(), 0);
    EXPECT_EQ(enabledButtons(w), "1001");

    w->btMuuda->click();
    EXPECT_EQ(w->RecordState(), 3);
    EXPECT_EQ(enabledButtons(w), "0110");
    EXPECT_FALSE(w->mnuMuuda->isEnabled());
    EXPECT_TRUE(w->mnuSalvesta->isEnabled());

    // A refused save keeps the window editing.
    w->module()->saveOk = false;
    w->btOk->click();
    EXPECT_EQ(w->RecordState(), 3);
    EXPECT_EQ(enabledButtons(w), "0110");
    w->module()->saveOk = true;
    w->btOk->click();
    EXPECT_EQ(w->RecordState(), 0);

    w->btMuuda->click();
    w->btCancel->click();
    EXPECT_EQ(w->RecordState(), 0);

    // A refused change leaves it browsing.
    w->module()->changeOk = false;
    w->btMuuda->click();
    EXPECT_EQ(w->RecordState(), 0);
    // One entry for each call that reached the module, refused ones included: the first Save was
    // refused, the second accepted, and the last BeginChange was refused.
    EXPECT_EQ(log.join(',').toStdString(), "Open,BeginChange,Save,Save,BeginChange,Cancel,BeginChange");
}

TEST_F(MdiBaasLTest, DeleteAndRestoreAskFirst)
{
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    auto *w = open(false);
    // One answer for each click below: No leaves state 0, the first Yes deletes and gives 2, the
    // second Yes restores and gives 0.
    boxes->answer(ui::mrNo).answer(ui::mrYes).answer(ui::mrYes);
    w->btKustuta->click();
    EXPECT_EQ(w->RecordState(), 0);
    w->btKustuta->click();
    EXPECT_EQ(w->RecordState(), 2);
    EXPECT_EQ(boxes->last().text, "Kustutame dokumendi ?");
    EXPECT_EQ(boxes->last().title, "Töötaja kaart");
    EXPECT_EQ(enabledButtons(w), "0001");
    EXPECT_EQ(w->btKustuta->text(), "&Taasta");
    EXPECT_EQ(w->mnuKustuta->text(), "&Taasta");

    w->btKustuta->click();
    EXPECT_EQ(boxes->last().text, "Taastame kustutatud dokumendi kehtivuse ?");
    EXPECT_EQ(w->RecordState(), 0);
    EXPECT_EQ(w->btKustuta->text(), "&Kustuta");
    // The question answered with No left no entry, so the module is not called until the user
    // agrees.
    EXPECT_EQ(log.join(',').toStdString(), "Open,Delete,Restore");
}

TEST_F(MdiBaasLTest, NewRecordDroppedClosesTheWindowWithoutQuestion)
{
    for (bool byDelete : { false, true }) {
        log.clear();
        // A QPointer turns null when its window is destroyed, so it can still be asked after
        // flush, where a plain pointer would dangle.
        QPointer<TfmProovKaart> w = open(true);
        EXPECT_EQ(w->RecordState(), 5);
        EXPECT_EQ(enabledButtons(w), "0110");
        // The delete button is disabled then; its handler is reached by
        // derived windows all the same.
        if (byDelete)
            w->btKustutaClick();
        else
            w->btCancel->click();
        flush();
        EXPECT_TRUE(w.isNull()) << "byDelete " << byDelete;
        // Both ways give the same calls. Even the delete handler reaches Cancel and not Delete, as
        // the new record was never saved.
        EXPECT_EQ(log.join(',').toStdString(), "Open,New,Cancel");
    }
}

TEST_F(MdiBaasLTest, ClosingAnEditedRecordAsks)
{
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    QPointer<TfmProovKaart> w = open(false);
    // Closing goes through the frame, the way a user closes an MDI child.
    QWidget *frame = w->FrameWindow();
    w->btMuuda->click();

    // Yes with a failing save keeps the window open in its state.
    w->module()->saveOk = false;
    boxes->answer(ui::mrYes);
    frame->close();
    flush();
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->RecordState(), 3);
    EXPECT_EQ(boxes->last().text, "Andmeid on muudetud, kas salvestada ?");

    // The Cancel answer calls neither Save nor Cancel on the module; it just stops the closing.
    boxes->answer(ui::mrCancel);
    frame->close();
    flush();
    ASSERT_FALSE(w.isNull());

    boxes->answer(ui::mrNo);
    frame->close();
    flush();
    EXPECT_TRUE(w.isNull());
    // Save comes from the Yes answer and Cancel from the No answer.
    EXPECT_EQ(log.join(',').toStdString(), "Open,BeginChange,Save,Cancel");
    EXPECT_EQ(boxes->messages().size(), 3u);

    // A browsing window closes without a question.
    QPointer<TfmProovKaart> quiet = open(false);
    quiet->FrameWindow()->close();
    flush();
    EXPECT_TRUE(quiet.isNull());
    EXPECT_EQ(boxes->messages().size(), 3u);
}

} // namespace

#include "mdibaasl_test.moc"
