// A first-stage stock count from Norvic's "Dokumendid → Inventuurid → Ava"
// on the demo company: the finder opens the main warehouse's year-end
// count in its window, opening it again brings the same window forward,
// "kogus vale" narrows the rows to the differences, and a quantity typed
// into the grid is committed at once and taken back, so the demo is left
// as it was.

#include "platform/db/field.h"
#include "programs/norvic/mainwin/fmainladu.h"
#include "tests/support/road/road.h"
#include "warehouse/stockcount/invaktwindow.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <gtest/gtest.h>

namespace norvicroad::invakt1road
{
namespace
{

const char kActName[] = "Põhilao aastalõpu inventuur";

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// The act opened from the menus through the finder.
TfmInvAktMDIEsimene *openFromMenus(road::Norvic &norvic)
{
    norvic.boxes().answer(QStringLiteral("Ava"), [](QWidget &finder) {
        QAbstractItemView *grid = road::firstView(finder);
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(road::standOn(*grid, QStringLiteral("Inv.nimi"), utf8(kActName)));
    });
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Inventuurid"), QStringLiteral("Ava") });
    road::settle(100);
    return qobject_cast<TfmInvAktMDIEsimene *>(norvic.activeWindow());
}

QVariant countedOf(road::Norvic &norvic, int act, const char *article)
{
    return norvic
        .companyRows(
            QStringLiteral("SELECT LOET_KOGUS FROM INV_READ WHERE INV_PAIS_ID = %1 AND ART_ID = '%2'")
                .arg(act)
                .arg(QLatin1String(article)))
        .value(0)
        .value(0);
}

// The cell opened with F2, its text deleted and the cell left with Enter.
void clearCell(QAbstractItemView &view, int row, const QString &caption)
{
    int column = -1;
    for (int c = 0; c < view.model()->columnCount() && column < 0; ++c)
        if (view.model()->headerData(c, Qt::Horizontal).toString() == caption) column = c;
    ASSERT_GE(column, 0);
    view.setFocus();
    view.setCurrentIndex(view.model()->index(row, column));
    road::press(Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(road::focused());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    road::press(Qt::Key_Delete);
    road::press(Qt::Key_Return);
}

} // namespace

TEST(NorvicRoad, AFirstStageCountOpensFromTheMenusAndTakesWhatIsCounted)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));

    TfmInvAktMDIEsimene *window = openFromMenus(norvic);
    ASSERT_NE(window, nullptr);
    const int act = window->GetInvPaisId();
    EXPECT_TRUE(window->windowTitle().startsWith(utf8("Inventuuri lugemisakt - ") + utf8(kActName)))
        << window->windowTitle().toStdString();
    EXPECT_EQ(window->lblArtikliTingim->text(), utf8("Artiklid='aktiivsed'"));
    EXPECT_TRUE(window->btKinnitaTeeLaoDok->isEnabled());
    EXPECT_FALSE(window->btNaitaLaoDok->isEnabled());
    QAbstractItemView &rows = *window->ReadDBGrid;
    EXPECT_EQ(road::column(rows, QStringLiteral("ArtKood")),
        (QStringList { "KRUVI45", "LAUD22", "NAEL70", "PRUSS50" }));

    // Opening the act again brings its window forward; no second one.
    const int windowsBefore = norvic.main().MdiArea->subWindowList().size();
    EXPECT_EQ(openFromMenus(norvic), window);
    EXPECT_EQ(norvic.main().MdiArea->subWindowList().size(), windowsBefore);

    window->cbKogusVale->click();
    road::click(*window, QStringLiteral("Otsi"));
    road::settle(50);
    EXPECT_EQ(road::column(rows, QStringLiteral("ArtKood")), (QStringList { "LAUD22", "PRUSS50" }));
    window->cbKogusVale->click();
    road::click(*window, QStringLiteral("Otsi"));
    road::settle(50);

    // The screws were not counted: a quantity typed in is there for every
    // user at once, and the difference follows it.
    ASSERT_TRUE(countedOf(norvic, act, "KRUVI45").isNull());
    road::typeCell(rows, 0, QStringLiteral("Loet.kogus"), QStringLiteral("7"));
    road::settle(50);
    EXPECT_EQ(countedOf(norvic, act, "KRUVI45").toDouble(), 7.0);
    EXPECT_FALSE(road::column(rows, QStringLiteral("Koguste vahe")).value(0).isEmpty());

    // Emptied again, as the demo had it.
    clearCell(rows, 0, QStringLiteral("Loet.kogus"));
    road::settle(50);
    EXPECT_TRUE(countedOf(norvic, act, "KRUVI45").isNull());
    EXPECT_EQ(window->InvAktData->quInvPais.FieldByName(QStringLiteral("KINNITATUD"))->AsInteger(), 0);
}

} // namespace norvicroad::invakt1road
