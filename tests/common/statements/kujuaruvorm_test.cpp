/*
 * Checks the window around a computed statement: its grid, the drill-down, the export to a file
 * and to the clipboard, the choice of report and the copying of a cell. computed() fills a module
 * without running the engine, and the window takes the module over, so a test that needs it later
 * keeps a raw pointer. Dialogs and questions are answered by a script, which must be queued before
 * the action that raises them. The last export answers live in static members of the window class,
 * shared by all windows, and SetUp() resets them.
 */
#include "common/exchange/exportsetup.h"
#include "common/statements/kujuaru.h"
#include "common/statements/kujuaruvorm.h"
#include "common/statements/kujuqr.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/computedstatement.h"
#include "tests/support/testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTableWidget>
#include <QTemporaryDir>

namespace kujuaruvormtest
{
namespace
{

// The statement as the engine leaves it, in a module of its own.
std::unique_ptr<TdmKujuAru> computed(const QString &detailSums = QStringLiteral("LoppsaldoBPK"))
{
    // detailSums names the default sums of the detail rows. An empty string means there are none,
    // which changes the export: it then asks one question instead of two.
    auto module = std::make_unique<TdmKujuAru>(nullptr);
    statementtest::fillComputed(module->Statement(), detailSums);
    return module;
}

// Goes through the model because that also answers for a column without a header item, where
// horizontalHeaderItem() would return null.
QStringList titles(const QTableWidget &grid)
{
    QStringList texts;
    for (int c = 0; c < grid.columnCount(); ++c)
        texts.append(grid.model()->headerData(c, Qt::Horizontal).toString());
    return texts;
}

// Splits at CR LF only, so a file with bare line feeds comes back as one line and fails the size
// checks. A leading byte order mark is dropped, and so is the empty piece after the final line
// break: "a\r\nb\r\n" gives two lines. A file that cannot be opened gives one marker line, which
// shows up in the failure text.
QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return { QStringLiteral("<no file>") };
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}

class StatementWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        boxes = std::make_unique<ui::ScriptedScope>();
        (*boxes)->setFailureHandler([](const QString &what) { ADD_FAILURE() << what.toStdString(); });
        // These outlive a window, so without the reset the default buttons checked below would
        // depend on which test ran before.
        TfmKujuAruVorm::LastWantedDetails = false;
        TfmKujuAruVorm::LastWantedAllSums = false;
    }
    void TearDown() override { boxes.reset(); }
    ui::ScriptedUiService &script() { return **boxes; }

    // "Ekspordi..." into a file of the temporary folder, the questions
    // answered in this order.
    void exportToFile(TfmKujuAruVorm &window, const QString &path, std::initializer_list<int> answers = {})
    {
        // Queued ahead of the click, since the setup dialog is modal and is answered while
        // Ekspordi2Click() is still running. The cast to a reference throws if some other dialog
        // appears.
        script().answerModal([path](QDialog &dialog) {
            auto &setup = dynamic_cast<TfmTxtExportSetup &>(dialog);
            EXPECT_TRUE(setup.panColumns->isHidden());
            setup.edDestFileName->setText(path);
            setup.accept();
        });
        for (int answer : answers)
            script().answer(answer);
        window.Ekspordi2Click();
    }

    std::unique_ptr<ui::ScriptedScope> boxes;
    QTemporaryDir dir;
};

} // namespace

TEST(StatementCells, SumsGoRightAndTextsLeftWithAMarkerWhereTheyAreCut)
{
    struct Case {
        int column;
        const char *text;
        int cellWidth, textWidth;
        const char *shown;
        bool left;
        // 0 means no marker and is compared with a null QChar.
        char marker;
    };
    // Columns 0 and 1 are texts and go left, the later ones are sums and go right. A leading
    // apostrophe makes a sum cell a text: it is taken off and the rest goes left. The marker
    // appears when the text is wider than the cell, on the side where it is cut: 90 in 50 gives
    // '>' for a text, 80 in 30 gives '<' for a sum. An empty text gets none, even at 50 in 10.
    const Case cases[] = {
        { 0, "10", 40, 12, "10", true, 0 },
        { 1, "Raha ja pangakontod", 50, 90, "Raha ja pangakontod", true, '>' },
        { 2, "1 250,00", 100, 40, "1 250,00", false, 0 },
        { 3, "123 456 789,00", 30, 80, "123 456 789,00", false, '<' },
        { 2, "'vaata lisa", 100, 40, "vaata lisa", true, 0 },
        { 2, "'", 100, 0, "", true, 0 },
        { 4, "", 10, 50, "", false, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const TKujuCellLook look
            = KujuCellLook(c.column, QString::fromUtf8(c.text), c.cellWidth, c.textWidth);
        EXPECT_EQ(look.Text, QString::fromUtf8(c.shown));
        EXPECT_EQ(look.Left, c.left);
        EXPECT_EQ(look.Marker, c.marker ? QChar(QLatin1Char(c.marker)) : QChar());
    }
}

TEST_F(StatementWindow, TheGridShowsTheRowsInTheirStylesUnderTheHeaderTexts)
{
    auto module = computed();
    // Taken before the move below empties the unique_ptr; it stays valid while the window holds
    // the module.
    TdmKujuAru *dm = module.get();
    TfmKujuAruVorm window(nullptr, nullptr, std::move(module));
    EXPECT_EQ(window.Caption(), dm->Statement().GetAruTitle());
    EXPECT_EQ(window.lbPeriood->text(), dm->Statement().GetPeriood());
    EXPECT_TRUE(window.ShowsOwnStatement());
    QTableWidget &grid = *window.StringGrid1;
    ASSERT_EQ(grid.rowCount(), 2);
    ASSERT_EQ(grid.columnCount(), 3);
    // The statement's headings are its rows: the title row stays empty.
    EXPECT_EQ(titles(grid), QStringList({ "", "", "" }));
    EXPECT_EQ(grid.item(0, 1)->text(), "Raha");
    // The grid item keeps the apostrophe; it is KujuCellLook() that removes it from the text to be
    // shown.
    EXPECT_EQ(grid.item(1, 2)->text(), "'vaata lisa");
    // RowStyle() counts the title row as 0, so 1 and 2 are the grid's item rows 0 and 1.
    EXPECT_EQ(window.RowStyle(0), 0);
    EXPECT_EQ(window.RowStyle(1), 1);
    EXPECT_EQ(window.RowStyle(2), 2);
    EXPECT_LE(window.width(), 1366);

    // A statement without shown rows: the title row alone.
    TfmKujuAruVorm empty(nullptr, nullptr, std::make_unique<TdmKujuAru>(nullptr));
    EXPECT_EQ(empty.StringGrid1->rowCount(), 0);
}

TEST_F(StatementWindow, ADrillDownWindowShowsTheDetailsAndClosesWithItsStatement)
{
    TfmKujuAruVorm *window = ShowKujuAruVorm(computed(), nullptr);
    QPointer<TfmKujuAruVorm> guard(window);
    // Not to be used after the window is closed, because closing frees the module.
    TdmKujuAru *module = window->Module();
    window->StringGrid1DblClick(2); // not grouped
    EXPECT_EQ(module->AdoptedWindowCount(), 0);
    window->StringGrid1DblClick(1);
    ASSERT_EQ(module->AdoptedWindowCount(), 1);
    // The drill-down is found among the top-level windows as the other one on the same module. The
    // QPointer turns null when that window is deleted, which is how its end is checked below.
    QPointer<TfmKujuAruVorm> drill;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *w = qobject_cast<TfmKujuAruVorm *>(top); w && w != window && w->Module() == module)
            drill = w;
    ASSERT_TRUE(drill);
    EXPECT_FALSE(drill->ShowsOwnStatement());
    EXPECT_EQ(drill->StringGrid1->rowCount(), 2);
    EXPECT_EQ(titles(*drill->StringGrid1).value(4), "LõppsaldoBPK");
    // A double click there opens nothing further.
    drill->StringGrid1DblClick(1);
    EXPECT_EQ(module->AdoptedWindowCount(), 1);

    // Exporting the details asks nothing and writes every column.
    const QString path = dir.filePath(QStringLiteral("detail.txt"));
    exportToFile(*drill, path);
    EXPECT_EQ(script().messages().size(), 0u);
    // The title line and the two detail rows.
    EXPECT_EQ(fileLines(path).size(), 3);
    EXPECT_EQ(fileLines(path).value(1).split('\t').size(), drill->StringGrid1->columnCount());

    // Closing the statement frees its module and its drill-down windows.
    window->close();
    EXPECT_TRUE(drill.isNull());
    EXPECT_EQ(window->Module(), nullptr);
    delete guard.data();
}

TEST_F(StatementWindow, TheExportAsksForDetailRowsAndRemembersTheAnswer)
{
    TfmKujuAruVorm window(nullptr, nullptr, computed());
    const QString path = dir.filePath(QStringLiteral("bilanss.txt"));

    // Details with the default sums only.
    exportToFile(window, path, { ui::mrYes, ui::mrNo });
    // The first answer takes the detail rows along, the second declines all their sums. The second
    // question comes only because this statement has default sums.
    ASSERT_EQ(script().messages().size(), 2u);
    EXPECT_EQ(script().messages()[0].text, "Kas soovite eksportida ka aruande detailridu?");
    EXPECT_EQ(script().messages()[0].title, "Bilanss 2026");
    EXPECT_EQ(script().messages()[0].defaultButton, ui::mbNo);
    QStringList lines = fileLines(path);
    // Three lines for the statement itself plus two detail rows. The default sum fits into the
    // existing columns, so each line still has three.
    ASSERT_EQ(lines.size(), 5) << lines.join('|').toStdString();
    EXPECT_EQ(lines[2].split('\t').mid(0, 2), QStringList({ "0", "Kassa" }));
    EXPECT_EQ(lines[2].split('\t').size(), 3);

    // The next question offers the answers given last.
    script().clearShown();
    exportToFile(window, path, { ui::mrNo });
    // After a No to the details there is nothing to ask about sums, so one answer is enough. The
    // offered button is Yes because the export before was answered so.
    ASSERT_EQ(script().messages().size(), 1u);
    EXPECT_EQ(script().messages()[0].defaultButton, ui::mbYes);
    EXPECT_EQ(fileLines(path).size(), 3);

    // Without default sums only the detail question comes, and all sums go.
    TfmKujuAruVorm plain(nullptr, nullptr, computed(QString()));
    script().clearShown();
    exportToFile(plain, path, { ui::mrYes });
    EXPECT_EQ(script().messages().size(), 1u);
    lines = fileLines(path);
    // With all sums the same statement gives 6 lines instead of 5, and a detail line has 8 columns
    // instead of 3.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[3].split('\t').size(), 8);

    // "Kopeeri lõikelauale": the statement alone, to the clipboard.
    script().clearShown();
    window.Ekspordi1->trigger();
    EXPECT_TRUE(script().shown().empty());
    // The statement's title row is empty, so the text starts with two bare tabs for its three
    // columns.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("\t\t\r\n10\tRaha")));
}

TEST_F(StatementWindow, EightColumnsPrintUprightAndNineAcrossThePage)
{
    for (const int lastSum : { 6, 7 }) {
        SCOPED_TRACE(lastSum);
        auto module = computed();
        // A filled sum widens the grid: two leading columns come before the sums, so sum 6 makes 8
        // columns and sum 7 makes 9, the first width that needs landscape.
        module->Statement().CalcRow(1)->Sum(lastSum) = QStringLiteral("'lõpp");
        TfmKujuAruVorm window(nullptr, nullptr, std::move(module));
        ASSERT_EQ(window.StringGrid1->columnCount(), lastSum + 2);
        script().answerModal(ui::mrOk);
        std::unique_ptr<TfmBaasQReport> report = window.CreateReport();
        ASSERT_TRUE(report);
        EXPECT_EQ(script().last().dialogClass, "TfmBaasPrintSetup");
        // The landscape report also passes the cast to the portrait class in the next check, so
        // only this cast tells the two apart.
        EXPECT_EQ(dynamic_cast<TfmKujuQRLandscape *>(report.get()) != nullptr, lastSum == 7);
        EXPECT_TRUE(dynamic_cast<TfmKujuQRPortrait *>(report.get()));
    }
    // A refused setup prints nothing.
    TfmKujuAruVorm window(nullptr, nullptr, computed());
    script().answerModal(ui::mrCancel);
    EXPECT_EQ(window.CreateReport(), nullptr);
}

TEST_F(StatementWindow, ARightClickOnACellWithTextOffersItsCopy)
{
    TfmKujuAruVorm window(nullptr, nullptr, computed());
    window.show();
    QTableWidget &grid = *window.StringGrid1;
    const QPoint text = grid.visualRect(grid.model()->index(0, 1)).center();
    // Only a plain right click counts. With Ctrl held, or with the left button, the remembered
    // cell must stay empty.
    window.StringGrid1MouseUp(Qt::RightButton, Qt::ControlModifier, text);
    EXPECT_TRUE(window.LastClickedCell().isEmpty());
    window.StringGrid1MouseUp(Qt::LeftButton, Qt::NoModifier, text);
    EXPECT_TRUE(window.LastClickedCell().isEmpty());
    window.StringGrid1MouseUp(Qt::RightButton, Qt::NoModifier, text);
    EXPECT_EQ(window.LastClickedCell(), "Raha");
    EXPECT_TRUE(window.popGrid->isVisible());
    window.popGrid->hide();
    // The menu is already hidden, so the copy has to work from the text remembered at the click.
    window.mnuCopyCellValueClick();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Raha");
}

} // namespace kujuaruvormtest
