// Intrastat from Norvic's "Aruanded" on the demo company: the dialog takes
// October 2026, the window heads the dispatches and arrivals by flow and own
// country, lists the timber and chairs sold to Finland but not what went to
// Norway, shows the document rows of a summed row and opens the document of
// one with a double click; the transfer to the Riga warehouse is an arrival
// in Latvia. "Kõik kauba lähetamised / saabumised" for the Norwegian buyer
// lists the sale Intrastat leaves out.

#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "programs/norvic/mainwin/fmainladu.h"
#include "tests/support/road/road.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/reports/intrastatwin.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QTableView>
#include <gtest/gtest.h>

namespace norvicroads::intrastatroad
{
namespace
{

// The dialog of the menu item filled with October 2026 (and the partner);
// the window it opens, or null.
TfmIntrastatAru *openReport(
    road::Norvic &norvic, const QString &item, const QString &title, const QString &partner = QString())
{
    bool partnerShown = false;
    norvic.boxes().answer(QStringLiteral("OK"), [&](QWidget &dialog) {
        EXPECT_EQ(dialog.windowTitle(), title);
        EXPECT_LE(dialog.height(), 768);
        road::clickInto(dialog, QStringLiteral("Periood"));
        road::type(QStringLiteral("01.10.2026"));
        road::clickInto(dialog, QStringLiteral("-"));
        road::type(QStringLiteral("31.10.2026"));
        partnerShown = road::field(dialog, QStringLiteral("Partner")) != nullptr;
        if (!partner.isEmpty()) {
            road::clickInto(dialog, QStringLiteral("Partner"));
            road::type(partner);
        }
    });
    norvic.menu({ QStringLiteral("Aruanded"), item });
    road::settle(50);
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(partnerShown, !partner.isEmpty()) << "only the goods movements ask for a partner";
    return qobject_cast<TfmIntrastatAru *>(norvic.activeWindow());
}

// "Selgitus OmaLaduRiik" of every header.
QStringList headerNames(TfmIntrastatAru &w)
{
    QStringList out;
    const QStringList flows = road::column(*w.dgrAruPais, QStringLiteral("Selgitus"));
    const QStringList countries = road::column(*w.dgrAruPais, QStringLiteral("OmaLaduRiik"));
    for (int i = 0; i < flows.size(); ++i)
        out << flows[i].trimmed() + QLatin1Char(' ') + countries.value(i).trimmed();
    return out;
}

// The user's click on a cell of the row (the second column's).
void clickRow(QTableView &grid, int row, bool twice = false)
{
    const QPoint at = grid.visualRect(grid.model()->index(row, 1)).center();
    QList<QEvent::Type> types { QEvent::MouseButtonPress, QEvent::MouseButtonRelease };
    if (twice) types << QEvent::MouseButtonDblClick;
    for (const QEvent::Type type : types) {
        QMouseEvent event(type, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &event);
    }
    road::settle(100);
}

// Two headers of a flow share the caption: the row is chosen by both
// columns.
bool standOnHeader(TfmIntrastatAru &w, const QString &name)
{
    const int row = int(headerNames(w).indexOf(name));
    if (row < 0) return false;
    clickRow(*w.dgrAruPais, row);
    return w.tamAruPais.RecNo() == row;
}

// "LähteRiik>SihtRiik CN8" of the rows the middle grid shows.
QStringList shownRows(TfmIntrastatAru &w)
{
    QStringList out;
    const QStringList from = road::column(*w.DBGrid1, QStringLiteral("LähteRiik"));
    const QStringList to = road::column(*w.DBGrid1, QStringLiteral("SihtRiik"));
    const QStringList cn8 = road::column(*w.DBGrid1, QStringLiteral("Kaubakood_CN8"));
    for (int i = 0; i < from.size(); ++i)
        out << from[i].trimmed() + QLatin1Char('>') + to.value(i).trimmed() + QLatin1Char(' ')
                + cn8.value(i).trimmed();
    return out;
}

} // namespace

TEST(NorvicRoad, IntrastatSumsTheBorderCrossingsAndGoodsMovementsNameTheRest)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));

    TfmIntrastatAru *w
        = openReport(norvic, QStringLiteral("Intrastat"), QStringLiteral("Intrastat aruande parameetrid"));
    ASSERT_NE(w, nullptr) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Intrastat 01.10.2026-31.10.2026"));
    EXPECT_LE(w->FrameWindow()->width(), 1366);
    const QStringList headers = headerNames(*w);
    for (const char *h : { "Lähetamine EE", "Saabumine EE", "Saabumine LV" })
        EXPECT_TRUE(headers.contains(QString::fromUtf8(h))) << h << " " << headers.join('|').toStdString();

    ASSERT_TRUE(standOnHeader(*w, QStringLiteral("Lähetamine EE")));
    const QStringList out = shownRows(*w);
    EXPECT_TRUE(out.contains(QStringLiteral("EE>FI 44071190"))) << out.join('|').toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("EE>FI 94016100"))) << out.join('|').toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("EE>LV 44071190"))) << out.join('|').toStdString();
    for (const QString &row : out)
        EXPECT_FALSE(row.contains(QStringLiteral(">NO"))) << "Norway is outside the EU";
    // The codes are named from the common database's registers.
    EXPECT_TRUE(road::column(*w->DBGrid1, QStringLiteral("TehinguLiikNimi"))
                    .contains(QStringLiteral("Ost/müük lõpliku omandiõiguse üleminekuga")));
    EXPECT_TRUE(road::column(*w->DBGrid1, QStringLiteral("TarneKlauselNimi"))
                    .contains(QStringLiteral("Kohaletoimetatult")));
    EXPECT_TRUE(road::column(*w->DBGrid1, QStringLiteral("TranspordiLiikNimi"))
                    .contains(QStringLiteral("Maanteetransport")));

    // The chairs sold to Finland: one document row, and its document opens
    // on a double click.
    ASSERT_TRUE(road::standOn(*w->DBGrid1, QStringLiteral("Kaubakood_CN8"), QStringLiteral("94016100")));
    road::settle(20);
    EXPECT_EQ(road::column(*w->dgrDetLiikumised, QStringLiteral("DokTegNr")), QStringList { "IS-1001" });
    EXPECT_EQ(road::column(*w->dgrDetLiikumised, QStringLiteral("PartNimi")).value(0).trimmed(),
        QStringLiteral("Helsingin Puutalo Oy"));
    const int head = w->quDetLiikumised->FieldByName(QStringLiteral("L_DOK_HEAD_ID"))->AsInteger();
    EXPECT_EQ(norvic.main().DocRouter().FindDocWindow(2, head, false), nullptr);
    clickRow(*w->dgrDetLiikumised, 0, true);
    EXPECT_NE(norvic.main().DocRouter().FindDocWindow(2, head, false), nullptr) << head;

    // The transfer comes into Latvia.
    ASSERT_TRUE(standOnHeader(*w, QStringLiteral("Saabumine LV")));
    EXPECT_EQ(shownRows(*w), QStringList { "EE>LV 44071190" });
    EXPECT_EQ(road::column(*w->dgrDetLiikumised, QStringLiteral("DokTegNr")), QStringList { "IS-L-1" });

    // The goods movements for the Norwegian buyer.
    const QList<QVariantList> buyer
        = norvic.companyRows(QStringLiteral("SELECT PART_ID FROM PARTNER WHERE NIMI = 'Bergen Trehus AS'"));
    ASSERT_EQ(buyer.size(), 1);
    const QString id = buyer[0][0].toString();
    TfmIntrastatAru *all = openReport(norvic, QStringLiteral("Kõik kauba lähetamised / saabumised"),
        QStringLiteral("Kauba lähetamised / saabumised"), id);
    ASSERT_NE(all, nullptr);
    ASSERT_NE(all, w);
    EXPECT_TRUE(all->windowTitle().startsWith(QStringLiteral("Kauba lähetamised / saabumised")));
    EXPECT_EQ(headerNames(*all), QStringList { "Lähetamine EE" });
    EXPECT_EQ(shownRows(*all), QStringList { "EE>NO 94016100" });
    EXPECT_EQ(road::column(*all->dgrDetLiikumised, QStringLiteral("DokTegNr")), QStringList { "IS-1002" });
    EXPECT_EQ(
        all->lbAruParams->item(all->lbAruParams->count() - 1)->text(), QStringLiteral("Partner: ") + id);
}

} // namespace norvicroads::intrastatroad
