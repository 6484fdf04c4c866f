/*
 * Runs the memo window and the memo list against a seeded company, with scripted answers in place
 * of message boxes. The fixture owns an MDI area in which the windows are shown, and points the
 * global main data module at the suite's own for as long as the database is open. A listener
 * window in the same area records what the memo windows announce, while SQL reads check what
 * reached the table. Windows go by deferred deletion, so a test must flush before it looks at
 * whether one is gone.
 */
#include "common/dbcore/maindata.h"
#include "common/finders/datasetfilter.h"
#include "common/masterdata/reminders.h"
#include "common/shell/owncontrols.h"
#include "common/subledger/memodata.h"
#include "common/subledger/memowin.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

namespace
{

// Company MEW: partner 61 with memo 1 (live, problem 5) and memo 2 (deleted
// by KASUTAJA) on 01.06.2024 and 01.07.2024; the list's own pair, untouched
// by the window tests, is memo 11 (live) and 12 (deleted) in 2025.
class MemoWindows : public companytest::MasterDataSuite<MemoWindows>
{
public:
    // Memos 1 and 2 carry LAEK_PROB_ID 5, the problem number the listener checks expect; 11 and 12
    // have none. NewMemoDiscarded counts these four rows. Deleting a saved memo marks its row and
    // leaves it in the table, so that count holds after the other tests too.
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("MEW"),
            .file = QStringLiteral("mew.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .seed = {
                QStringLiteral(
                    "INSERT INTO PARTNER (PART_ID, KOOD, NIMI, FULL_NAME) VALUES (61, 'V', 'Võlgnik', "
                    "'Võlgnik OÜ')"),
                QStringLiteral("INSERT INTO LAEK_PROB_MEMO_HEAD (LAEK_PROB_MEM_HEAD_ID, KUUPAEV, PART_ID, "
                               "LAEK_PROB_ID, KOMMENTAARID) VALUES (1, '2024-06-01', 61, 5, 'algne')"),
                QStringLiteral("INSERT INTO LAEK_PROB_MEMO_HEAD (LAEK_PROB_MEM_HEAD_ID, KUUPAEV, PART_ID, "
                               "LAEK_PROB_ID, DELETED, DELETED_BY) VALUES (2, '2024-07-01', 61, 5, "
                               "'2024-07-02 10:00', 'KASUTAJA')"),
                QStringLiteral("INSERT INTO LAEK_PROB_MEMO_HEAD (LAEK_PROB_MEM_HEAD_ID, KUUPAEV, PART_ID) "
                               "VALUES (11, '2025-06-01', 61)"),
                QStringLiteral("INSERT INTO LAEK_PROB_MEMO_HEAD (LAEK_PROB_MEM_HEAD_ID, KUUPAEV, PART_ID, "
                               "DELETED, DELETED_BY) VALUES (12, '2025-07-01', 61, '2025-07-02 10:00', "
                               "'KASUTAJA')"),
            } });
    }

protected:
    void SetUp() override
    {
        // The scripted answers are in place before the base set-up and go after the base
        // tear-down, so a question asked during either still meets the script.
        boxes = std::make_unique<ui::ScriptedScope>();
        ASSERT_NO_FATAL_FAILURE(MasterDataSuite::SetUp());
    }
    void TearDown() override
    {
        // The area takes the windows left open with it, and the flush finishes pending deletions,
        // both before the base tear-down.
        area.reset();
        flush();
        MasterDataSuite::TearDown();
        boxes.reset();
    }
    void opened() override
    {
        MasterDataSuite::opened();
        // The suite keeps ownership; the global is a plain pointer, cleared in closing() before
        // the base does its own closing.
        dmTolvarMainData = dm.get();
    }
    void closing() override
    {
        dmTolvarMainData = nullptr;
        MasterDataSuite::closing();
    }

    // deleteLater() takes effect when an event loop gets control, and the tests run none between
    // their steps. Sending the DeferredDelete events by hand destroys the waiting objects here.
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    TfmProblMemoL *openMemo(int id)
    {
        // A negative id asks for a new memo: openMemo(-1) passes true and -1, openMemo(1) passes
        // false and 1. Callers that close the window hold the result in a QPointer, as the window
        // deletes itself.
        auto *window = new TfmProblMemoL(nullptr, nullptr, id < 0, id);
        window->ShowInMdiArea(area.get());
        return window;
    }

    QString text(const char *sql) { return value(QString::fromLatin1(sql)).toString(); }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<QMdiArea> area = std::make_unique<QMdiArea>();
};

// A credit-control window that lists memos.
class Listener : public TfmMDIBaas, public TProblMemoListener
{
public:
    struct Call {
        int problem, memo;
        bool deleted;
        // Lets EXPECT_EQ compare whole call lists, so an extra or missing announcement fails as
        // well as a wrong one.
        bool operator==(const Call &) const = default;
    };
    QList<Call> calls;
    void MemoChanged(int problemId, int memoId, bool deleted) override
    {
        calls << Call { problemId, memoId, deleted };
    }
};

} // namespace

// A saved memo: keeping it unchanged changes nothing, an edit enables the
// save, the save commits and is announced, the delete marks the row, is
// announced and closes the window.
TEST_F(MemoWindows, SavedMemoLifecycle)
{
    auto *listener = new Listener;
    listener->ShowInMdiArea(area.get());
    QPointer<TfmProblMemoL> window = openMemo(1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Probleemi memo: Võlgnik, 01.06.2024"));
    EXPECT_FALSE(window->btSalvesta->isEnabled());
    EXPECT_FALSE(window->btJata->isEnabled());
    // Memo 2 is in the table but has no window, so the lookup goes by open windows and not by
    // rows.
    EXPECT_EQ(FindProblMemoWindow(area.get(), 1), window.data());
    EXPECT_EQ(FindProblMemoWindow(area.get(), 2), nullptr);

    window->btJataClick();
    // Had the click scheduled a deletion, it would happen here; the window surviving the flush is
    // the proof that it stays.
    flush();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Probleemi memo: Võlgnik, 01.06.2024"));

    db::Query &head = window->Module()->quProblMemoHead;
    // Entering edit state is enough to enable both buttons, before a field has changed. Post()
    // then ends the row's edit but not the pending save, so btSalvesta stays enabled until its
    // click.
    head.Edit();
    EXPECT_TRUE(window->btSalvesta->isEnabled());
    EXPECT_TRUE(window->btJata->isEnabled());
    head.FieldByName(QStringLiteral("TEGEVUSKAVA"))->setAsString(QStringLiteral("helistada"));
    head.Post();
    EXPECT_TRUE(window->btSalvesta->isEnabled());
    window->btSalvestaClick();
    EXPECT_FALSE(window->btSalvesta->isEnabled());
    EXPECT_EQ(text("SELECT TEGEVUSKAVA FROM LAEK_PROB_MEMO_HEAD WHERE LAEK_PROB_MEM_HEAD_ID = 1"),
        QStringLiteral("helistada"));
    // One entry in all: problem 5, memo 1, not deleted. Edit() and Post() before the save
    // announced nothing.
    EXPECT_EQ(listener->calls, (QList<Listener::Call> { { 5, 1, false } }));

    // The answer must be queued before the click, because the question is asked and answered
    // inside it.
    boxes->get()->answer(ui::mrYes);
    window->mnuKustutaClick();
    EXPECT_EQ((*boxes)->last().text, QStringLiteral("Kustutame dokumendi?"));
    EXPECT_EQ((*boxes)->last().title, QStringLiteral("Probleemi memo: Võlgnik, 01.06.2024"));
    flush();
    EXPECT_FALSE(window);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LAEK_PROB_MEMO_HEAD WHERE LAEK_PROB_MEM_HEAD_ID = 1 "
                                   "AND DELETED IS NOT NULL"))
                  .toInt(),
        1);
    EXPECT_EQ(listener->calls.size(), 2);
    // value() gives a default Call when the index is out of range, so a missing second
    // announcement fails the comparison without a crash.
    EXPECT_EQ(listener->calls.value(1), (Listener::Call { 5, 1, true }));
}

// A new memo is marked as new; keeping it or deleting it discards it, closes
// the window and announces nothing.
TEST_F(MemoWindows, NewMemoDiscarded)
{
    auto *listener = new Listener;
    listener->ShowInMdiArea(area.get());
    // One listener serves both rounds, so the empty list at the end covers both ways of
    // discarding.
    for (bool viaDelete : { false, true }) {
        SCOPED_TRACE(viaDelete ? "Kustuta" : "Jäta");
        QPointer<TfmProblMemoL> window = openMemo(-1);
        EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" - UUS")));
        EXPECT_TRUE(window->btSalvesta->isEnabled());
        if (viaDelete) {
            boxes->get()->answer(ui::mrYes);
            window->mnuKustutaClick();
        } else {
            window->btJataClick();
        }
        flush();
        EXPECT_FALSE(window);
        // The four seeded rows: the new memo left none behind.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LAEK_PROB_MEMO_HEAD")).toInt(), 4);
    }
    EXPECT_TRUE(listener->calls.isEmpty());
}

// Closing a changed memo asks: Cancel keeps the window, Yes saves and
// announces.
TEST_F(MemoWindows, CloseQuestion)
{
    auto *listener = new Listener;
    listener->ShowInMdiArea(area.get());
    QPointer<TfmProblMemoL> window = openMemo(1);
    db::Query &head = window->Module()->quProblMemoHead;
    head.Edit();
    // No Post() follows, so the close meets a row still in edit state.
    head.FieldByName(QStringLiteral("KOMMENTAARID"))->setAsString(QStringLiteral("uus"));

    boxes->get()->answer(ui::mrCancel);
    window->FrameWindow()->close();
    flush();
    ASSERT_TRUE(window);
    EXPECT_EQ((*boxes)->last().text, QStringLiteral("Andmeid on muudetud, kas salvestada ?"));

    boxes->get()->answer(ui::mrYes);
    window->FrameWindow()->close();
    flush();
    EXPECT_FALSE(window);
    EXPECT_EQ(text("SELECT KOMMENTAARID FROM LAEK_PROB_MEMO_HEAD WHERE LAEK_PROB_MEM_HEAD_ID = 1"),
        QStringLiteral("uus"));
    // A single entry shows that the cancelled close announced nothing and the second one announced
    // its save once.
    EXPECT_EQ(listener->calls, (QList<Listener::Call> { { 5, 1, false } }));
}

// The list: one instance; only live memos unless told otherwise, the
// deleted one with who deleted it; its conditions outlive the window; a
// memo opens once.
TEST_F(MemoWindows, MemoList)
{
    // Conditions are kept beyond a window's life, as the end of this test shows, so those left by
    // an earlier list are dropped first.
    FreeDataSetFilters();
    const auto count = [](db::DataSet *ds) {
        // Going to the last row makes the query fetch them all before they are counted. It also
        // leaves the cursor there, and the DELETED_BY check below relies on that to read memo 12.
        ds->Last();
        return ds->RecordCount();
    };
    QPointer<TfmProblMemodL> list = subledger::ShowProblMemoList(area.get());
    EXPECT_EQ(subledger::ShowProblMemoList(area.get()), list.data());
    db::DataSet *rows = list->MasterDataSet();
    ASSERT_TRUE(rows->Active());
    // The range keeps 11 and 12 and leaves out the 2024 pair; 12 is deleted, so one row remains.
    list->edKuupFilt->setText(QStringLiteral("01.01.2025..31.12.2025"));
    ASSERT_TRUE(list->ApplyFilter());
    EXPECT_EQ(count(rows), 1);

    list->bAinultKehtivadFilt->setChecked(false);
    ASSERT_TRUE(list->ApplyFilter());
    ASSERT_EQ(count(rows), 2);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("DELETED_BY"))->AsString(), QStringLiteral("KASUTAJA"));
    EXPECT_FALSE(rows->FieldByName(QStringLiteral("DELETED"))->IsNull());

    list->edKuupFilt->setText(QStringLiteral("01.06.2025"));
    ASSERT_TRUE(list->ApplyFilter());
    ASSERT_EQ(count(rows), 1);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("LAEK_PROB_MEM_HEAD_ID"))->AsInteger(), 11);

    ASSERT_TRUE(list->OpenCurrent());
    TfmProblMemoL *memo = FindProblMemoWindow(area.get(), 11);
    ASSERT_NE(memo, nullptr);
    ASSERT_TRUE(list->OpenCurrent());
    // The list and memo 11: the second OpenCurrent() added no window.
    EXPECT_EQ(area->subWindowList().size(), 2);

    list->FrameWindow()->close();
    flush();
    EXPECT_FALSE(list);
    EXPECT_EQ(TfmProblMemodL::Instance, nullptr);
    list = subledger::ShowProblMemoList(area.get());
    EXPECT_EQ(list->edKuupFilt->text(), QStringLiteral("01.06.2025"));
    EXPECT_FALSE(list->bAinultKehtivadFilt->isChecked());
    // With deleted memos allowed and no date, all four would show; one row means the kept date was
    // applied on reopening, not just written back into the edit.
    EXPECT_EQ(count(list->MasterDataSet()), 1);
}
