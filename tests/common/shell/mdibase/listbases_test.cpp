/*
 * Drives a list window and a report window through their buttons, keys and grid titles and checks
 * what happens to the in-memory dataset that each window owns. Both window classes fill the same
 * three-row table, and the fixture adds a temporary settings file, recorders for exports and an
 * area whose windows are closed and deleted after each test. Message boxes and dialogs are
 * answered by a scripted service, so an answer is queued before the click that needs it. Finder
 * hooks and the quick-search callback outlive a single window, so a test that sets one puts it
 * back before it ends.
 */
#include "common/shell/helperfun.h"
#include "common/shell/lihtarubaas.h"
#include "common/shell/listbaas.h"
#include "common/shell/mdilistbaas.h"
#include "common/shell/owncontrols.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/testsupport.h"
#include "tests/support/txtexportrecorder.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// The rows are out of order by name and by age, so a sort on either column shows: Mari 40, Aadu
// 25, Toomas 33 becomes Aadu, Mari, Toomas by name and 25, 33, 40 by age. The field order counts
// too, since tests address these fields as columns 0, 1 and 2.
void fillPeople(db::MemTable &t)
{
    t.addField(QStringLiteral("NIMI"), db::FieldType::String, 20);
    t.addField(QStringLiteral("VANUS"), db::FieldType::Integer);
    t.addField(QStringLiteral("AKTIIVNE"), db::FieldType::Boolean);
    t.CreateDataSet();
    const std::tuple<const char *, int, bool> rows[]
        = { { "Mari", 40, true }, { "Aadu", 25, false }, { "Toomas", 33, true } };
    for (const auto &[name, age, active] : rows) {
        t.Append();
        t.FieldByName(QStringLiteral("NIMI"))->setAsString(QString::fromUtf8(name));
        t.FieldByName(QStringLiteral("VANUS"))->setValue(age);
        t.FieldByName(QStringLiteral("AKTIIVNE"))->setValue(active);
        t.Post();
    }
    t.First();
}

// Joins one field of the shown rows in display order, so one string comparison checks both content
// and sorting. No rows give an empty string.
QString column(db::DataSet &ds, const QString &field)
{
    QStringList values;
    for (int r = 0; r < ds.shownRowCount(); ++r)
        values << ds.textAt(r, ds.FieldByName(field)->Index());
    return values.join(',');
}

// List window over its own rows. ApplyFilter only counts its calls, which tells a test how often
// the filter was asked for.
class TfmProovNimekiri : public TfmMDIListBaas
{
    Q_OBJECT
public:
    TfmProovNimekiri()
    {
        setWindowTitle(QStringLiteral("Puudumised"));
        fillPeople(rows);
        SetMasterDataSet(&rows);
        // The in-place editing tests depend on this: with a read-only grid F2 leaves the dataset
        // in Browse.
        SetGridReadOnly(false);
        edFilter = new QLineEdit(panFilter);
        edFilter->setObjectName(QStringLiteral("edFilter"));
        AttachFilterEdit(edFilter);
    }
    bool ApplyFilter() override
    {
        ++filters;
        return false;
    }
    db::MemTable rows;
    QLineEdit *edFilter = nullptr;
    int filters = 0;
};

// Report window over the same rows. Its two parameter lines are expected in the printed report,
// and sortable lets a test switch title sorting off while the window is open.
class TfmProovAruanne : public TfmLihtAruBaas
{
    Q_OBJECT
public:
    TfmProovAruanne()
    {
        setWindowTitle(QStringLiteral("Kanded perioodis"));
        fillPeople(rows);
        SetReportDataSet(&rows);
        lbAruParams->addItem(QStringLiteral("Periood: 01.01.2024 - 31.01.2024"));
        lbAruParams->addItem(QStringLiteral("Konto: 1000"));
    }
    bool CanSortBy(QTableView *, const QString &) override { return sortable; }
    db::MemTable rows;
    bool sortable = true;
};

class ListBasesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The lambda reaches tmp through the fixture, so the environment has to be reset before
        // the fixture dies; TearDown does that.
        MDIBaasEnvironment().SettingsFile = [this] { return tmp.filePath(QStringLiteral("tolvarini.ini")); };
        area.resize(900, 700);
        area.show();
    }
    void TearDown() override
    {
        area.closeAllSubWindows();
        // No event loop runs here, so the deferred deletes of the closed windows are delivered by
        // hand, while the environment they were opened with is still in place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MDIBaasEnvironment() = TMDIBaasEnvironment();
    }
    // Members die in reverse order: the area goes before the recorders and the folder.
    testsupport::TempDir tmp;
    testsupport::TxtExportRecorders exports;
    QMdiArea area;
};

TEST_F(ListBasesTest, ListEditsRowsInPlace)
{
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    auto *w = new TfmProovNimekiri;
    w->ShowInMdiArea(&area);
    EXPECT_FALSE(w->mnuPDF->menuAction()->isVisible());
    EXPECT_TRUE(w->btMuuda->isEnabled());
    EXPECT_TRUE(w->btKustuta->isEnabled());
    EXPECT_FALSE(w->btSalvesta->isEnabled());

    w->btLisa->click();
    EXPECT_EQ(w->rows.State(), db::DataSetState::Insert);
    EXPECT_TRUE(w->btSalvesta->isEnabled());
    EXPECT_TRUE(w->btCancel->isEnabled());
    EXPECT_FALSE(w->btMuuda->isEnabled());
    w->rows.FieldByName(QStringLiteral("NIMI"))->setAsString(QStringLiteral("Uno"));
    w->btSalvesta->click();
    // Three filled rows plus the saved Uno.
    EXPECT_EQ(w->rows.shownRowCount(), 4);

    w->btMuuda->click();
    EXPECT_EQ(w->rows.State(), db::DataSetState::Edit);
    w->btCancel->click();
    EXPECT_EQ(w->rows.State(), db::DataSetState::Browse);

    // F2 edits only in a grid that is not read-only.
    w->DBGrid1KeyDown(Qt::Key_F2, Qt::NoModifier);
    EXPECT_EQ(w->rows.State(), db::DataSetState::Edit);
    // Back to Browse by hand, so that the second F2 is judged on its own: a leftover Edit state
    // would fail the check below.
    w->rows.Cancel();
    w->SetGridReadOnly(true);
    w->DBGrid1KeyDown(Qt::Key_F2, Qt::NoModifier);
    EXPECT_EQ(w->rows.State(), db::DataSetState::Browse);

    // Answers are used in the order queued: the first click gets No and the count stays 4, the
    // second gets Yes and it drops to 3.
    boxes->answer(ui::mrNo).answer(ui::mrYes);
    w->btKustuta->click();
    EXPECT_EQ(w->rows.shownRowCount(), 4);
    w->btKustuta->click();
    EXPECT_EQ(w->rows.shownRowCount(), 3);
    EXPECT_EQ(boxes->last().text, "Kustutame kirje?");
    EXPECT_EQ(boxes->last().title, "Puudumised");

    // An empty list asks nothing.
    w->rows.EmptyTable();
    w->btKustuta->click();
    // The two deletions above showed one box each, so a count still at 2 proves that this click
    // opened none.
    EXPECT_EQ(boxes->messages().size(), 2u);
    EXPECT_FALSE(w->btKustuta->isEnabled());
}

TEST_F(ListBasesTest, ListClosingWithPendingChangesAsks)
{
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    // QPointer turns null when the window is deleted, which tells a refused close from a completed
    // one.
    QPointer<TfmProovNimekiri> w = new TfmProovNimekiri;
    QMdiSubWindow *frame = w->ShowInMdiArea(&area);
    w->btLisa->click();
    w->rows.FieldByName(QStringLiteral("NIMI"))->setAsString(QStringLiteral("Uus"));
    // The first close gets Cancel and must leave the window open with its pending row; the second
    // gets Yes, saves the row and lets the window go.
    boxes->answer(ui::mrCancel).answer(ui::mrYes);
    frame->close();
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(boxes->last().text, "Andmeid on muudetud!\r\nKas salvestada ?");
    frame->close();
    // The close has only scheduled the deletion, so the window and its rows can be read until the
    // deferred deletes run below.
    EXPECT_EQ(w->rows.State(), db::DataSetState::Browse);
    EXPECT_EQ(column(w->rows, QStringLiteral("NIMI")).count(QStringLiteral("Uus")), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(ListBasesTest, ListFilterSortAndPrint)
{
    auto *w = new TfmProovNimekiri;
    w->ShowInMdiArea(&area);
    // Return with Shift must not run the filter; plain Return and the search button run it once
    // each, so the count goes 0, 1, 2.
    QTest::keyClick(w->edFilter, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(w->filters, 0);
    QTest::keyClick(w->edFilter, Qt::Key_Return);
    EXPECT_EQ(w->filters, 1);
    w->btOtsi->click();
    EXPECT_EQ(w->filters, 2);
    EXPECT_EQ(w->rows.shownRowCount(), 3) << "running the query again lost the in-memory rows";

    // A title click right after a column drag does not sort; the next does.
    w->rows.First();
    // The handlers are called directly here; dragThenClickSorts checks the same rule with real
    // mouse events.
    w->DBGrid1ColumnMoved();
    w->DBGrid1TitleClick(0);
    EXPECT_EQ(w->rows.sortFields(), QString());
    w->DBGrid1TitleClick(0);
    EXPECT_EQ(w->rows.sortFields(), "NIMI");
    EXPECT_EQ(column(w->rows, QStringLiteral("NIMI")).toStdString(), "Aadu,Mari,Toomas");

    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    // The preview opens as a modal dialog and is closed with Cancel; the recorder still holds what
    // the window registered for it.
    boxes->answerModal(ui::mrCancel);
    w->Vaata1->trigger();
    EXPECT_EQ(boxes->last().call, ui::ScriptedUiService::Call::Modal);
    ASSERT_EQ(exports.print().DataSetCount(), 1);
    // Compared by address: the window must hand over its own dataset, not a copy.
    EXPECT_EQ(exports.print().DataSetAt(0), &w->rows);
    EXPECT_EQ(exports.print().ReportTitle, "Puudumised");
    EXPECT_EQ(exports.print().titles, QStringList { QStringLiteral("Puudumised") });
}

// Drags NIMI by its title to the right of VANUS, then clicks its title: the
// drag must not sort, the click after it must.
template <class Window> void dragThenClickSorts(QMdiArea &area)
{
    auto *w = new Window;
    w->ShowInMdiArea(&area);
    // Section positions and mouse events need a window that is laid out, so the drag waits for the
    // area to be exposed. A failed ASSERT leaves just this helper, which must return void for
    // that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    QHeaderView *header = w->DBGrid1->horizontalHeader();
    // A header handles its mouse events in the viewport, so they are sent there, in viewport
    // coordinates.
    QWidget *titles = header->viewport();
    // Takes a logical column and looks its place up at each call, so after the drag centre(0)
    // points at NIMI in its new place. A section at 100 that is 80 wide gives x = 140.
    const auto centre = [header](int column) {
        return QPoint(
            header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    };

    // Two pixels inside the right edge of VANUS, well past its middle, so that NIMI is dropped
    // behind it.
    const QPoint target(
        header->sectionViewportPosition(1) + header->sectionSize(1) - 2, header->height() / 2);
    QTest::mousePress(titles, Qt::LeftButton, {}, centre(0));
    // The pointer travels in quarter steps, since a press and a release alone are no drag. Over
    // 120 pixels the steps are 30, 60, 90 and 120.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(titles, centre(0) + (target - centre(0)) * step / 4);
    QTest::mouseRelease(titles, Qt::LeftButton, {}, target);
    ASSERT_EQ(header->visualIndex(0), 1) << "the drag did not move the column";
    EXPECT_EQ(w->rows.sortFields(), QString()) << "the drag sorted";

    // NIMI is still logical column 0 but stands at visual place 1. Sorting by visual place would
    // pick VANUS, so the check below also proves that the logical index is used.
    QTest::mouseClick(titles, Qt::LeftButton, {}, centre(0));
    EXPECT_EQ(w->rows.sortFields(), "NIMI");
    EXPECT_EQ(column(w->rows, QStringLiteral("NIMI")).toStdString(), "Aadu,Mari,Toomas");
}

TEST_F(ListBasesTest, ListSortsByATitleClickAfterAColumnWasDragged)
{
    dragThenClickSorts<TfmProovNimekiri>(area);
}

TEST_F(ListBasesTest, ReportSortsByATitleClickAfterAColumnWasDragged)
{
    dragThenClickSorts<TfmProovAruanne>(area);
}

TEST_F(ListBasesTest, ReportSortsByTitleClicksAndCtrlA)
{
    auto *w = new TfmProovAruanne;
    w->ShowInMdiArea(&area);
    // A click and the VANUS order after it; the clicks build on one another. Column 1 goes
    // ascending, descending, ascending, then column 0 sorts by name, and Aadu, Mari, Toomas read
    // as 25,40,33.
    const std::pair<int, const char *> clicks[]
        = { { 1, "25,33,40" }, { 1, "40,33,25" }, { 1, "25,33,40" }, { 0, "25,40,33" } };
    for (const auto &[col, expected] : clicks) {
        w->DBGrid1TitleClick(col);
        EXPECT_EQ(column(w->rows, QStringLiteral("VANUS")).toStdString(), expected) << "column " << col;
    }
    // The sort is cleared first, so the order below can only come from Ctrl+A on the current
    // column, VANUS.
    w->rows.setSortFields(QString());
    w->DBGrid1->setCurrentIndex(w->ReportModel()->index(0, 1));
    QTest::keyClick(w->DBGrid1, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(column(w->rows, QStringLiteral("VANUS")).toStdString(), "25,33,40");

    // Sorting is off unless the window allows it.
    w->sortable = false;
    w->rows.setSortFields(QString());
    w->DBGrid1TitleClick(1);
    EXPECT_EQ(w->rows.sortFields(), QString());
}

TEST_F(ListBasesTest, ReportPdfHoldsTheGridAndItsParameters)
{
    auto *w = new TfmProovAruanne;
    w->ShowInMdiArea(&area);
    EXPECT_EQ(w->GetReportTitle(), "Kanded perioodis");
    EXPECT_EQ(w->GetDokTyyp(), " ARUANNE");
    EXPECT_FALSE(w->AskCopies());

    const QString target = tmp.filePath(QStringLiteral("aruanne.pdf"));
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    boxes->answerFile(target);
    w->SalvestaPDF1->trigger();
    QFile pdf(target);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    // Only the signature and a minimum size are checked, so the test does not depend on the exact
    // bytes.
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GT(bytes.size(), 1000);
    EXPECT_EQ(exports.print().ReportTitle, "Kanded perioodis");
    // The lines of lbAruParams in list order, joined with " & ".
    EXPECT_EQ(exports.print().ReportParams, "Periood: 01.01.2024 - 31.01.2024 & Konto: 1000");
    // The print set-up names the table by the report, never by its dataset.
    EXPECT_EQ(exports.print().titles, QStringList { QStringLiteral("Kanded perioodis") });

    // Without a report title the window caption stands in; an own title
    // goes to the report that the window makes itself.
    w->ReportTitle = QStringLiteral("Kanded");
    EXPECT_EQ(w->GetReportTitle(), "Kanded");
}

TEST_F(ListBasesTest, ReportOfAUnionSortsByPosition)
{
    auto *w = new TfmProovAruanne;
    // Here union stands between a newline and a tab and must be recognised; in the second text it
    // is just a piece of the table name A_UNION_B and must not be.
    w->quAruanne->setSQL(QStringLiteral("select NIMI from A\nunion\tselect NIMI from B"));
    w->SetReportDataSet(w->quAruanne.get());
    EXPECT_TRUE(w->SortByPosition(w->DBGrid1, QStringLiteral("NIMI")));
    w->quAruanne->setSQL(QStringLiteral("select NIMI from A_UNION_B"));
    EXPECT_FALSE(w->SortByPosition(w->DBGrid1, QStringLiteral("NIMI")));
    // This window was never put into the area, so closing the subwindows in TearDown would not
    // delete it.
    delete w;
}

} // namespace

// The finder button of a filter edit asks the finder for a code of the
// edit's lookup kind in the list's transaction; only a chosen code changes
// the edit. Without a finder the button refuses with a box.
TEST_F(ListBasesTest, ListFinderButtonPutsTheChosenCodeIntoTheEdit)
{
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    auto *w = new TfmProovNimekiri;
    w->ShowInMdiArea(&area);
    auto *edit = new TEditBtn(w->panFilter);
    w->AttachFinderEdit(edit, 14);
    // Both are built without a database: the test needs just the transaction's address, which the
    // button must pass on from the master dataset.
    db::Transaction tr(nullptr);
    db::Query query(nullptr, &tr);
    w->SetMasterDataSet(&query);

    struct Asked {
        int kind;
        QString text;
        db::Transaction *transaction;
    };
    std::vector<Asked> asked;
    QString answer = QStringLiteral("P-7 ");
    // Captures locals by reference, so the hook must be reset before they go out of scope. It
    // records each question and returns answer, which the test changes between clicks.
    ListFinderHooks().ChooseByKind = [&](int kind, const QString &text, db::Transaction *t, QString &name) {
        asked.push_back({ kind, text, t });
        name = QStringLiteral("Mari Maasikas");
        return answer;
    };
    edit->setText(QStringLiteral("Mari"));
    edit->ClickButton();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, 14);
    EXPECT_EQ(asked[0].text, "Mari");
    EXPECT_EQ(asked[0].transaction, &tr);
    // The trailing blank of the code must survive on its way into the edit.
    EXPECT_EQ(edit->text(), "P-7 ");
    EXPECT_EQ(edit->toolTip(), "Mari Maasikas");

    // Nothing chosen: the edit keeps its text and hint.
    answer.clear();
    edit->setText(QStringLiteral("Jüri"));
    edit->ClickButton();
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(edit->text(), "Jüri");
    EXPECT_EQ(edit->toolTip(), "Mari Maasikas");

    ListFinderHooks() = TListFinderHooks();
    boxes->answer(ui::mrOk);
    edit->ClickButton();
    EXPECT_EQ(boxes->last().text, "Otsija ei ole saadaval");
    EXPECT_EQ(edit->text(), "Jüri");
    // The query dies at the end of this test while the window lives until TearDown, so the window
    // is pointed back at its own rows first.
    w->SetMasterDataSet(&w->rows);
}

TEST_F(ListBasesTest, DateRangeConditionsComeFromTheFinder)
{
    auto *list = new TfmProovNimekiri;
    auto *report = new TfmProovAruanne;
    list->ShowInMdiArea(&area);
    report->ShowInMdiArea(&area);
    // No DateRangeToSQL hook is set yet, and both windows must throw rather than return a
    // condition.
    EXPECT_THROW(list->DateRangeCondition(QStringLiteral("D"), true, 1, 2), EAppError);
    EXPECT_THROW(report->DateRangeCondition(QStringLiteral("D"), true, 1, 2), EAppError);

    // Echoes its arguments, so that each can be seen to pass through unchanged; the flag true
    // prints as 1.
    ListFinderHooks().DateRangeToSQL
        = [](const QString &field, bool notNull, rtl::TDateTime from, rtl::TDateTime to) {
              return QStringLiteral("%1 %2 %3 %4").arg(field).arg(notNull).arg(from).arg(to);
          };
    EXPECT_EQ(list->DateRangeCondition(QStringLiteral("K.KUUP"), true, 45000, 45030), "K.KUUP 1 45000 45030");
    EXPECT_EQ(report->DateRangeCondition(QStringLiteral("K.KUUP"), false, 0, 45030), "K.KUUP 0 0 45030");
    EXPECT_EQ(report->FormatDateRange(QStringLiteral("X"), false, 45000, 0), "X 0 45000 0");
    ListFinderHooks() = TListFinderHooks();
}

// Typing on a report grid or a read-only list grid opens the quick search
// with the character, where the column's field takes it; a list grid
// edited in place keeps its keys, and so does every grid while no popup
// is installed.
TEST_F(ListBasesTest, TypingOnAGridOpensTheQuickSearch)
{
    auto *list = new TfmProovNimekiri;
    auto *report = new TfmProovAruanne;
    list->ShowInMdiArea(&area);
    report->ShowInMdiArea(&area);
    struct Opened {
        QWidget *owner;
        QString typed;
        QTableView *grid;
    };
    std::vector<Opened> opened;
    // The callback writes to a local vector, so it has to be removed before the test returns; the
    // last lines do so and check the effect.
    SetGridQuickSearch([&](QWidget *owner, const QString &typed, QTableView *grid) {
        opened.push_back({ owner, typed, grid });
    });

    struct Case {
        int column; // NIMI, VANUS, AKTIIVNE
        const char *typed;
        bool opens;
    };
    const Case cases[] = {
        { 0, "m", true }, { 0, " ", true }, { 0, "\x1b", false }, // a control character
        { 1, "4", true }, { 1, "-", true }, { 1, "x", false }, // a number field takes no letter
        { 2, "j", false }, // nor does a boolean one
    };
    for (const Case &c : cases) {
        // Emptied for each case, so the count below speaks of this key only.
        opened.clear();
        report->DBGrid1->setCurrentIndex(report->DBGrid1->model()->index(0, c.column));
        EXPECT_EQ(report->DBGrid1KeyPress(QString::fromUtf8(c.typed)), c.opens) << c.column << c.typed;
        ASSERT_EQ(opened.size(), c.opens ? 1u : 0u) << c.column << c.typed;
        if (!c.opens) continue;
        EXPECT_EQ(opened[0].owner, report);
        EXPECT_EQ(opened[0].typed, QString::fromUtf8(c.typed));
        EXPECT_EQ(opened[0].grid, report->DBGrid1);
    }

    // Through the keyboard: the key is taken, Ctrl+A still sorts.
    opened.clear();
    report->DBGrid1->setCurrentIndex(report->DBGrid1->model()->index(0, 0));
    QTest::keyClick(report->DBGrid1, Qt::Key_T);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].typed, "t");
    QTest::keyClick(report->DBGrid1, Qt::Key_A, Qt::ControlModifier);
    // Still 1: Ctrl+A sorted by the current column and opened no search.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(report->rows.sortFields(), "NIMI");

    list->DBGrid1->setCurrentIndex(list->DBGrid1->model()->index(0, 0));
    opened.clear();
    EXPECT_FALSE(list->DBGrid1KeyPress(QStringLiteral("m"))) << "a grid edited in place";
    // The same grid now takes the key, so the switch to read-only works on an open window.
    list->SetGridReadOnly(true);
    QTest::keyClick(list->DBGrid1, Qt::Key_M);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].owner, list);
    EXPECT_EQ(opened[0].grid, list->DBGrid1);

    SetGridQuickSearch(nullptr);
    EXPECT_FALSE(list->DBGrid1KeyPress(QStringLiteral("m")));
    EXPECT_FALSE(report->DBGrid1KeyPress(QStringLiteral("m")));
}

#include "listbases_test.moc"
