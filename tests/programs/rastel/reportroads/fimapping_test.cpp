// Roads of an administrator who maps the financial supervisor's report rows
// of a leasing company to the sums of a designed statement.

#include "common/shell/linkmessenger.h"
#include "common/statements/fimappingwin.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"

#include <QMimeData>
#include <QTableView>
#include <gtest/gtest.h>

namespace fimappingroadtest
{
namespace
{

// Plays one drag and drop from menu to database: the command opens the mapping window, a link text
// built by MakeLinkText is dropped on a formula cell of its grid, and the short formula the cell
// then shows is compared with the row stored after saving. The row symbol read from the grid at
// the start ties that stored row to the row dropped on. The command is then run again to count the
// windows it leaves.
TEST(RastelRoad, AnAdministratorDropsAStatementSumOnAReportRowAndSavesIt)
{
    // The demo's second company leases: its administrator sees the command.
    road::Rastel rastel;
    rastel.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO2"));
    const QStringList command { QStringLiteral("Süsteem"), QStringLiteral("FI aruandesummade mappingud") };
    rastel.boxes().clearSeen();
    rastel.menu(command);
    auto *window = rastel.active<TfmFI_AruFirEdit>();
    ASSERT_TRUE(window);
    QTableView &grid = *window->FI_AruMainFirMuutGrid;
    const QStringList symbols = road::column(grid, QString::fromUtf8("Rea tähis"));
    ASSERT_GE(symbols.size(), 3);
    const int row = 2;

    // The designer drags this text out of sum 2 of row 40 of the general
    // statement 5.
    const QString link
        = MakeLinkText(QStringLiteral("rastel"), QStringLiteral("<#FIR_KOOD#>"), QStringLiteral("KUJUARU"),
            QStringLiteral(
                "OMA_YLD=0&ARU_ID=5&!REA_SUM_KOOD=R40:Sum2&_SKIP_PARAMS_DIALOG=1&edPerAlg=<#PER_ALG#>&"),
            true);
    // The position in the header list serves as the model column; indexOf gives -1 for a missing
    // title, which would make the cell index invalid.
    const QStringList headers = road::headers(grid);
    const int column = headers.indexOf(QStringLiteral("FORMULA_STRING_FIRMA"));
    ASSERT_GE(column, 0) << headers.join(',').toStdString();
    const QModelIndex cell = grid.model()->index(row, column);
    grid.scrollTo(cell);
    const QPoint at = grid.visualRect(cell).center();
    // The drag events carry only a point, so a cell outside the viewport would send the drop
    // elsewhere.
    ASSERT_TRUE(grid.viewport()->rect().contains(at))
        << at.x() << "," << at.y() << " in " << grid.viewport()->width() << "x" << grid.viewport()->height();
    // One payload serves all three events. ARU_ID=5 and R40:Sum2 in the link come out as
    // Yld5:R40:Sum2 in the cell.
    QMimeData data;
    data.setText(link);
    testsupport::sendDrag(grid.viewport(), QEvent::DragEnter, at, data);
    EXPECT_TRUE(testsupport::sendDrag(grid.viewport(), QEvent::DragMove, at, data).accepted);
    EXPECT_TRUE(testsupport::sendDrag(grid.viewport(), QEvent::Drop, at, data).accepted);
    EXPECT_EQ(road::column(grid, QStringLiteral("FORMULA_STRING_FIRMA")).value(row), "Yld5:R40:Sum2");

    road::click(*window, QStringLiteral("Salvesta"));
    EXPECT_TRUE(rastel.boxes().seen().isEmpty()) << rastel.boxes().seenTexts().join('\n').toStdString();
    const QList<QVariantList> stored = road::Rastel::commonRows(QStringLiteral(
        "select m.ROW_SYMBOL, f.FORMULA_STRING from FI_ARU_MAIN_FIRMA f "
        "join FI_ARU_MAIN m on m.FI_ARU_MAIN_ID = f.FI_ARU_MAIN_ID where f.FIR_KOOD = 'DEMO2'"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0][0].toString().trimmed(), symbols[row]);
    EXPECT_EQ(stored[0][1].toString(), "Yld5:R40:Sum2");

    // The command again opens one window.
    rastel.menu(command);
    // The second run meets an open window even if saving had closed the earlier one.
    rastel.menu(command);
    int open = 0;
    for (QWidget *w : rastel.windows())
        open += qobject_cast<TfmFI_AruFirEdit *>(w) != nullptr;
    EXPECT_EQ(open, 1);
}

} // namespace
} // namespace fimappingroadtest
