// Roads of a bookkeeper who computes a designed statement of the demo
// company for a year with a comparison year, looks into the detail of a row
// and keeps the statement as text.

#include "common/dbcore/maindata.h"
#include "common/statements/aruanne.h"
#include "common/statements/kujuaru.h"
#include "common/statements/kujuaruvorm.h"
#include "common/statements/maaraaru.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace statementsroadtest
{
namespace
{

constexpr qint32 kStatementId = 9101;

// The demo carries no statement descriptions yet: the company gets one as
// the designer stores it, a balance row of the money accounts grouped by
// account and a total.
void storeDescription()
{
    TAruanne aru;
    aru.AruNimi = QStringLiteral("Tee bilanss");
    aru.AruTiitel = QStringLiteral("Bilanss (tee)");
    auto *cash = static_cast<TAruMasterRida *>(aru.CreateRow());
    cash->ReaNr = 10;
    cash->ReaString = QStringLiteral("Raha");
    cash->Sum(1) = QStringLiteral("LoppsaldoBPK");
    cash->Sum(2) = QStringLiteral("VPLoppSaldoBPK");
    cash->Konto = QStringLiteral("1000..1099");
    cash->GRAlus = 1;
    cash->Bold = 1;
    aru.InsertRow(cash);
    auto *total = static_cast<TAruMasterRida *>(aru.CreateRow());
    total->ReaNr = 20;
    total->ReaString = QStringLiteral("Kokku");
    total->Sum(1) = QStringLiteral("R10:Sum1");
    total->Sum(2) = QStringLiteral("R10:Sum2");
    aru.InsertRow(total);

    db::Transaction tr(&dmTolvarMainData->dbFirma);
    tr.StartTransaction();
    db::SqlStatement s(&tr);
    s.setSQL(QStringLiteral("update or insert into ARU_TIITEL (ARU_ID, ARU_BIN, ARU_NIMI, ARU_TIITEL) "
                            "values (:ID, :BIN, :NIMI, :TIITEL) matching (ARU_ID)"));
    s.ParamByName(QStringLiteral("ID")).setAsInteger(kStatementId);
    s.ParamByName(QStringLiteral("BIN")).setAsBytes(aru.SaveToBytes());
    s.ParamByName(QStringLiteral("NIMI")).setAsString(aru.AruNimi);
    s.ParamByName(QStringLiteral("TIITEL")).setAsString(aru.AruTiitel);
    s.ExecQuery();
    tr.Commit();
}

// Types the text into the dialog's edit of that name as the keyboard would.
void typeInto(QWidget &dialog, const char *edit, const QString &text)
{
    auto *line = dialog.findChild<QLineEdit *>(QLatin1String(edit));
    ASSERT_TRUE(line) << edit;
    line->setFocus(Qt::MouseFocusReason);
    line->selectAll();
    road::type(text);
}

// The events of a double click as the window system sends them.
void doubleClick(QWidget &target, const QPoint &at)
{
    const QPointF local(at);
    const QPointF global(target.mapToGlobal(at));
    for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
             QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease }) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, global, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(&target, &event);
    }
    road::settle();
}

} // namespace

TEST(RastelRoad, AStatementComputesForAYearWithItsComparisonYearAndGoesOutAsText)
{
    testsupport::TempDir folder;
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    ASSERT_NO_FATAL_FAILURE(storeDescription());

    // The chooser: the company's own descriptions, the one the road stored.
    QStringList offered;
    rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &box) {
        auto *chooser = qobject_cast<TfmMaaraAru *>(&box);
        ASSERT_TRUE(chooser) << box.metaObject()->className();
        EXPECT_LE(chooser->width(), 1366);
        chooser->PageControl1->setCurrentIndex(1);
        QTableView &grid = *chooser->DBGridFirma;
        offered = road::column(grid, QStringLiteral("Aruande nimi"));
        const int row = offered.indexOf(QStringLiteral("Tee bilanss"));
        ASSERT_GE(row, 0);
        grid.setFocus();
        grid.setCurrentIndex(grid.model()->index(row, 0));
    });
    // The parameters: the year 2026 against 2025.
    QString parametersTitle;
    rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &dialog) {
        parametersTitle = dialog.windowTitle();
        EXPECT_LE(dialog.height(), 768);
        typeInto(dialog, "edPerAlg", QStringLiteral("01.01.2026"));
        typeInto(dialog, "edPerLopp", QStringLiteral("31.12.2026"));
        auto *comparison = dialog.findChild<QCheckBox *>(QStringLiteral("cbVordlusPeriood"));
        ASSERT_TRUE(comparison);
        // On the box itself: the row beside its caption takes no click.
        if (!comparison->isChecked())
            QTest::mouseClick(comparison, Qt::LeftButton, {}, QPoint(4, comparison->height() / 2));
        EXPECT_TRUE(comparison->isChecked());
        typeInto(dialog, "edVPAlg", QStringLiteral("01.01.2025"));
        typeInto(dialog, "edVPLopp", QStringLiteral("31.12.2025"));
    });
    rastel.menu({ QStringLiteral("Aruanded"), QStringLiteral("Bilansid, kasumiaruanded, XBRL") });
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
    EXPECT_TRUE(offered.contains(QStringLiteral("Tee bilanss"))) << offered.join(',').toStdString();
    EXPECT_EQ(parametersTitle, "Tee bilanss");

    auto *window = rastel.active<TfmKujuAruVorm>();
    ASSERT_TRUE(window) << rastel.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(window->Caption(), "Bilanss (tee)");
    EXPECT_LE(window->FrameWindow()->width(), 1366);
    EXPECT_TRUE(window->lbPeriood->text().contains(QStringLiteral("31.12.2026")))
        << window->lbPeriood->text().toStdString();
    EXPECT_TRUE(window->lbVPeriood->text().contains(QStringLiteral("31.12.2025")))
        << window->lbVPeriood->text().toStdString();
    QTableWidget &grid = *window->StringGrid1;
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.item(0, 1)->text(), "Raha");
    EXPECT_EQ(grid.item(1, 1)->text(), "Kokku");
    // The year's money is there, and the total carries it.
    const QString money = grid.item(0, 2)->text();
    EXPECT_FALSE(money.isEmpty());
    EXPECT_NE(money, QStringLiteral("0,00"));
    EXPECT_EQ(grid.item(1, 2)->text(), money);

    // A double click on the grouped row opens its detail rows.
    const QRect cell = grid.visualRect(grid.model()->index(0, 1));
    doubleClick(*grid.viewport(), cell.center());
    auto *drill = rastel.active<TfmKujuAruVorm>();
    ASSERT_TRUE(drill);
    EXPECT_NE(drill, window);
    EXPECT_FALSE(drill->ShowsOwnStatement());
    // One line per money account that has entries.
    EXPECT_GT(drill->StringGrid1->rowCount(), 0);
    EXPECT_EQ(drill->Caption(), "Bilanss (tee)");
    QPointer<TfmKujuAruVorm> openDrill(drill);

    // The statement as text, with the detail rows asked for.
    const QString file = folder.filePath(QStringLiteral("bilanss.txt"));
    rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &setup) {
        auto *name = setup.findChild<QLineEdit *>(QStringLiteral("edDestFileName"));
        ASSERT_TRUE(name);
        name->setText(file);
    });
    rastel.boxes().answer(QStringLiteral("Jah"));
    road::windowMenu(*window, { QStringLiteral("Dokument"), QStringLiteral("Ekspordi...") });
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly)) << rastel.boxes().seenTexts().join('\n').toStdString();
    const QString written = QString::fromUtf8(text.readAll());
    EXPECT_TRUE(written.contains(QStringLiteral("10\tRaha\t"))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("20\tKokku\t"))) << written.toStdString();

    // And on paper, as a PDF file.
    const QString pdf = folder.filePath(QStringLiteral("bilanss.pdf"));
    rastel.boxes().whenever(QStringLiteral("Printimise seaded"), QStringLiteral("OK"));
    rastel.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, pdf); });
    road::windowMenu(
        *window, { QStringLiteral("Dokument"), QStringLiteral("PDF"), QStringLiteral("Salvesta PDF...") });
    ASSERT_TRUE(road::waitFor([&] { return QFile::exists(pdf); }, 10000))
        << rastel.boxes().seenTexts().join('\n').toStdString();
    const QString printed = road::pdfText(pdf);
    for (const char *expected : { "Bilanss (tee)", "Raha", "Kokku", "31.12.2025" })
        EXPECT_TRUE(printed.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                   << printed.toStdString();

    // Closing the statement closes the detail window opened from it.
    ASSERT_TRUE(openDrill);
    rastel.closeWindow(*window);
    EXPECT_TRUE(openDrill.isNull());
    for (QWidget *w : rastel.windows())
        EXPECT_FALSE(qobject_cast<TfmKujuAruVorm *>(w)) << w->windowTitle().toStdString();
}

} // namespace statementsroadtest
