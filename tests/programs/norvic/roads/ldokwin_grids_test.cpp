// The rows and VAT-row grids of the warehouse document window, driven from
// Norvic's menus on a new demo sale: the hints under the rows, the row
// commands, the article list's several choices, ordering by a column title
// and the VAT panel's buttons on a VAT grid filled by hand.

#include "tests/programs/norvic/roads/ldokroad.h"
#include "tests/support/road/road.h"
#include "warehouse/documents/applygriddesc.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/documents/ldokwindow.h"

#include "common/docdesc/screenform.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/listbaas.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "warehouse/mainwin/docrouter.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace norvicroad::gridsroad
{
namespace
{

const QString kDokument = QStringLiteral("Dokument");

int gridsColumn(QTableView &grid, const char *field)
{
    auto *model = qobject_cast<warehouse::TDocGridModel *>(grid.model());
    if (!model) return -1;
    for (int i = 0; i < model->columns().size(); ++i)
        if (model->columns()[i].FieldName.compare(QLatin1String(field), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The user's click into the cell, which also gives the grid the focus.
void clickCell(QTableView &grid, int row, const char *field)
{
    const int column = gridsColumn(grid, field);
    ASSERT_GE(column, 0) << field;
    const QModelIndex cell = grid.model()->index(row, column);
    grid.scrollTo(cell);
    grid.setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.visualRect(cell).center());
    road::settle(0);
}

QPoint titleCentre(QHeaderView &titles, int section)
{
    return QPoint(
        titles.sectionViewportPosition(section) + titles.sectionSize(section) / 2, titles.height() / 2);
}

void clickTitle(QTableView &grid, int section)
{
    QHeaderView &titles = *grid.horizontalHeader();
    QTest::mouseClick(titles.viewport(), Qt::LeftButton, Qt::NoModifier, titleCentre(titles, section));
    road::settle(20);
}

// A new sale from the menu, in the active main window as the user has it.
TfmLDokMDI *newSale(road::Norvic &norvic)
{
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Laodokument"), QStringLiteral("Uus"),
        QString::fromUtf8("Müük"), QString::fromUtf8("Müük") });
    road::settle(50);
    auto *window = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
    if (window) {
        QWidget *top = window->window();
        top->activateWindow();
        QApplication::setActiveWindow(top);
        road::settle(0);
    }
    return window;
}

QStringList gridsSeen(road::Norvic &norvic)
{
    return norvic.boxes().seenTexts().filter(QStringLiteral("Kustutame"));
}

QStringList rowArticles(TfmLDokMDI &window)
{
    return road::column(*window.grRead, ldokroad::columnCaption(*window.grRead, "ART_ID"));
}

} // namespace

// A new document's empty rows grid takes typing at once: the first key
// starts the first row, in its article, with no Insert before it.
TEST(NorvicRoad, TypingIntoANewSalesEmptyGridStartsItsFirstRow)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TfmLDokMDI *window = newSale(norvic);
    ASSERT_TRUE(window) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    QTableView &rows = *window->grRead;
    ASSERT_EQ(rows.model()->rowCount(), 0);
    QTest::mouseClick(rows.viewport(), Qt::LeftButton);
    rows.setFocus(Qt::MouseFocusReason);
    road::type(QStringLiteral("PRUSS50"));
    road::press(Qt::Key_Tab);
    road::settle(20);
    ASSERT_EQ(rows.model()->rowCount(), 1);
    EXPECT_EQ(window->Desktop()->quLDokRead.FieldByName(QStringLiteral("ART_ID"))->AsString().trimmed(),
        QStringLiteral("PRUSS50"));
    EXPECT_EQ(norvic.boxes().pending(), 0);
}

// "Lisa rida" starts a row in the article column; the hints follow the
// column the user stands on; "Kustuta &rida" deletes only on Yes.
TEST(NorvicRoad, TheSaleRowsGridHintsItsColumnsAndAddsAndDeletesRows)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TfmLDokMDI *window = newSale(norvic);
    ASSERT_TRUE(window) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    QTableView &rows = *window->grRead;
    db::Query &rowsDs = window->Desktop()->quLDokRead;
    EXPECT_TRUE(window->Lisarida1->isEnabled());
    EXPECT_TRUE(window->Kustutarida1->isEnabled());

    road::windowMenu(*window, { kDokument, QStringLiteral("Lisa rida") });
    EXPECT_EQ(rowsDs.State(), db::DataSetState::Insert);
    EXPECT_EQ(rows.model()->rowCount(), 1);
    EXPECT_EQ(rows.currentIndex().column(), gridsColumn(rows, "ART_ID"));
    EXPECT_EQ(window->lbInfo1->text(), QStringLiteral("Artikkel, sisesta kood, joonkood või nime osa"));
    EXPECT_EQ(
        window->lbInfo2->text(), QStringLiteral("otsimiseks/vaatamiseks vajuta Alt+O, laojäägid: Ctrl+J"));

    // The demo's sale is no invoice type: its price column has no hint of
    // the price list. As a sales invoice, which prices from the list, it has.
    road::typeCell(rows, 0, ldokroad::columnCaption(rows, "ART_ID"), QStringLiteral("PRUSS50"), Qt::Key_Tab);
    road::settle(20);
    clickCell(rows, 0, "HIND_VAL");
    EXPECT_TRUE(window->lbInfo1->text().isEmpty()) << window->lbInfo1->text().toStdString();
    EXPECT_TRUE(window->lbInfo2->text().isEmpty());
    db::DataSet &head = window->Desktop()->quLDokHead;
    db::Field &type = *head.FieldByName(QStringLiteral("DOK_TYYP_KOOD"));
    const QString demoType = type.AsString();
    if (!head.Editing()) head.Edit();
    type.setAsString(QStringLiteral("MYA"));
    clickCell(rows, 0, "KM_ID");
    clickCell(rows, 0, "HIND_VAL");
    EXPECT_EQ(window->lbInfo1->text(), QStringLiteral("Artikli hind"));
    EXPECT_EQ(
        window->lbInfo2->text(), QStringLiteral("hinnakirjast otsimiseks/väärtustamiseks vajuta Ctrl+N"));
    type.setAsString(demoType);
    clickCell(rows, 0, "KM_ID");
    EXPECT_EQ(window->lbInfo1->text(), QStringLiteral("Käibemaks, sisesta kood, määr või nime osa"));
    // Leaving the grid empties the hints.
    road::clickInto(*window, QStringLiteral("Partner"));
    road::settle(0);
    EXPECT_TRUE(window->lbInfo1->text().isEmpty());
    EXPECT_TRUE(window->lbInfo2->text().isEmpty());

    ASSERT_EQ(rowArticles(*window), QStringList { QStringLiteral("PRUSS50") });
    norvic.boxes().answer(QStringLiteral("Ei"));
    road::windowMenu(*window, { kDokument, QStringLiteral("Kustuta rida") });
    EXPECT_EQ(rowArticles(*window).size(), 1);
    norvic.boxes().answer(QStringLiteral("Jah"));
    road::windowMenu(*window, { kDokument, QStringLiteral("Kustuta rida") });
    EXPECT_TRUE(rowArticles(*window).isEmpty());
    EXPECT_EQ(gridsSeen(norvic),
        (QStringList { QStringLiteral("Kinnita: Kustutame dokumendi rea? "),
            QStringLiteral("Kinnita: Kustutame dokumendi rea? ") }));
    EXPECT_EQ(norvic.boxes().pending(), 0);
}

// Alt+O on the article column of a new row, its cell open: three articles
// chosen in the list fill the row and two more, each saved, and the grid
// stands on the row it stood on. A title click then orders the rows, the click that ends a
// column's drag does not.
TEST(NorvicRoad, TheSaleRowsTakeSeveralChosenArticlesAndOrderByATitle)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TfmLDokMDI *window = newSale(norvic);
    ASSERT_TRUE(window) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    QTableView &rows = *window->grRead;
    warehouse::TdmLDokDesktop &module = *window->Desktop();

    road::windowMenu(*window, { kDokument, QStringLiteral("Lisa rida") });
    ASSERT_EQ(rows.currentIndex().column(), gridsColumn(rows, "ART_ID"));
    QStringList chosen;
    norvic.boxes().handle([&](QWidget &box) {
        auto *list = qobject_cast<TfmListBaas *>(&box);
        ASSERT_TRUE(list) << box.metaObject()->className();
        road::settle(20);
        db::DataSet *articles = list->GetDataSet();
        ASSERT_TRUE(articles && articles->RecordCount() >= 3);
        QAbstractItemModel *model = list->DBGrid1->model();
        list->DBGrid1->setCurrentIndex(model->index(0, 0));
        list->DBGrid1->selectionModel()->select(QItemSelection(model->index(0, 0), model->index(2, 0)),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        for (int r = 0; r < 3; ++r) {
            articles->setRecNo(r);
            chosen << articles->FieldByName(QStringLiteral("ART_ID"))->AsString().trimmed();
        }
        articles->setRecNo(0);
        road::click(box, QStringLiteral("OK"));
    });
    // The user has begun typing into the cell: the choice replaces that.
    road::type(QStringLiteral("X"));
    ASSERT_TRUE(rows.isAncestorOf(road::focused()));
    road::press(Qt::Key_O, Qt::AltModifier);
    road::settle(20);
    ASSERT_EQ(chosen.size(), 3);
    EXPECT_EQ(rowArticles(*window), chosen);
    EXPECT_EQ(module.quLDokRead.State(), db::DataSetState::Browse);
    EXPECT_EQ(module.quLDokRead.RecNo(), 0);
    EXPECT_EQ(norvic.boxes().pending(), 0);
    EXPECT_TRUE(norvic.boxes().seenTexts().filter(QStringLiteral("Viga")).isEmpty())
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();

    // A drag: the press on the title, the column moved, the release on it.
    QHeaderView &titles = *rows.horizontalHeader();
    const int article = gridsColumn(rows, "ART_ID");
    QTest::mousePress(titles.viewport(), Qt::LeftButton, Qt::NoModifier, titleCentre(titles, article));
    titles.moveSection(titles.visualIndex(article), titles.visualIndex(article) + 1);
    QTest::mouseRelease(titles.viewport(), Qt::LeftButton, Qt::NoModifier, titleCentre(titles, article));
    road::settle(20);
    EXPECT_EQ(module.RowOrderField, QStringLiteral("REA_NR"));
    EXPECT_EQ(rowArticles(*window), chosen);

    clickTitle(rows, article);
    EXPECT_EQ(module.RowOrderField, QStringLiteral("ART_ID"));
    clickTitle(rows, article);
    QStringList descending = chosen;
    std::sort(descending.begin(), descending.end(), std::greater<QString>());
    EXPECT_EQ(rowArticles(*window), descending);
}

// A sale's VAT rows are computed from its rows: no lookup writes into them
// and the VAT panel's buttons stay off, as a rows column the form closes.
// With the form's VAT grid filled by hand the buttons add and delete.
TEST(NorvicRoad, TheVatPanelWorksOnlyOnAVatGridFilledByHand)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TfmLDokMDI *window = newSale(norvic);
    ASSERT_TRUE(window) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    warehouse::TdmLDokDesktop &module = *window->Desktop();
    EXPECT_FALSE(window->btLisaKaibemaks->isEnabled());
    EXPECT_FALSE(window->btKustutaKaibemaks->isEnabled());

    road::windowMenu(*window, { kDokument, QStringLiteral("Lisa rida") });
    road::typeCell(
        *window->grRead, 0, ldokroad::columnCaption(*window->grRead, "ART_ID"), QStringLiteral("PRUSS50"));
    road::settle(20);
    ASSERT_TRUE(module.quKMStatic.Active());
    db::Field &rowRate = *module.quLDokRead.FieldByName(QStringLiteral("KM_ID"));
    EXPECT_FALSE(window->CanEditGridField(
        *module.quKMStatic.FieldByName(QStringLiteral("KM_ID")), QStringLiteral("L_DOK_KM")));
    EXPECT_TRUE(window->CanEditGridField(rowRate, QStringLiteral("L_DOK_READ")));
    module.quLDokRead.Post();
    TDocDesc &desc = window->Desc();
    TGridColDesc *rateColumn = dynamic_cast<TDocFormDescGrids &>(warehouse::ScreenFormOf(desc))
                                   .FindGrid(QStringLiteral("L_DOK_READ"))
                                   ->FindColumn(QStringLiteral("KM_ID"));
    ASSERT_TRUE(rateColumn);
    rateColumn->Enabled = false;
    EXPECT_FALSE(window->CanEditGridField(rowRate, QStringLiteral("L_DOK_READ")));
    EXPECT_EQ(module.quLDokRead.State(), db::DataSetState::Browse);
    rateColumn->Enabled = true;

    TGridDesc *vat = dynamic_cast<TDocFormDescGrids &>(warehouse::ScreenFormOf(desc))
                         .FindGrid(QStringLiteral("L_DOK_KM"));
    ASSERT_TRUE(vat);
    vat->GridEnabled = true;
    vat->SQL.clear();
    TfmLDokMDI *byHand = newSale(norvic);
    ASSERT_TRUE(byHand && byHand != window);
    ASSERT_TRUE(byHand->btLisaKaibemaks->isVisibleTo(byHand));
    EXPECT_TRUE(byHand->btLisaKaibemaks->isEnabled());
    db::Query &vatRows = byHand->Desktop()->quLDokKM;
    QTest::mouseClick(byHand->btLisaKaibemaks, Qt::LeftButton);
    road::settle(0);
    EXPECT_EQ(vatRows.State(), db::DataSetState::Insert);
    EXPECT_EQ(byHand->grKaibemaksud->model()->rowCount(), 1);
    norvic.boxes().answer(QStringLiteral("Ei"));
    QTest::mouseClick(byHand->btKustutaKaibemaks, Qt::LeftButton);
    road::settle(20);
    EXPECT_EQ(byHand->grKaibemaksud->model()->rowCount(), 1);
    norvic.boxes().answer(QStringLiteral("Jah"));
    QTest::mouseClick(byHand->btKustutaKaibemaks, Qt::LeftButton);
    road::settle(20);
    EXPECT_EQ(byHand->grKaibemaksud->model()->rowCount(), 0);
    EXPECT_EQ(gridsSeen(norvic),
        (QStringList { QString::fromUtf8("Kinnita: Kustutame käibemaksurea?"),
            QString::fromUtf8("Kinnita: Kustutame käibemaksurea?") }));
}

} // namespace norvicroad
