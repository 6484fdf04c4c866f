// Outstanding orders from Norvic's "Aruanded" on the demo company: the two
// customers' orders of the main warehouse are listed, "Arved kõigile" with
// "Kinnita tehtud arved" makes and confirms a delivery for each of them and
// ends with the summary; the deliveries are deleted afterwards so that the
// demo is left as it was. The purchase orders' window lists the partly
// delivered purchase order.

#include "programs/norvic/mainwin/fmainladu.h"
#include "tests/support/road/road.h"
#include "warehouse/channels/orders/volastellimused.h"
#include "warehouse/documents/invoiceoptions.h"
#include "warehouse/mainwin/docrouter.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace norvicroads::customerordersroad
{
namespace
{

// Confirmed deliveries (STATE = 0) of one day, as pairs of head id and partner id in the order of
// their ids. The date goes into the SQL as text in ISO form, so the 21.12.2026 typed in the dialog
// is asked for here as 2026-12-21.
QList<QVariantList> deliveriesOn(road::Norvic &norvic, const QString &isoDate)
{
    return norvic.companyRows(
        QStringLiteral("SELECT L_DOK_HEAD_ID, PART_ID FROM L_DOK_HEAD WHERE TEH_LIIK_KOOD = "
                       "'MYYKTARNE' AND STATE = 0 AND DOK_KUUP = '%1' ORDER BY L_DOK_HEAD_ID")
            .arg(isoDate));
}

void searchMainWarehouse(TfmVolasTellimused &window)
{
    road::clickInto(window, QStringLiteral("Ladu"));
    // The text already in the field is selected so that the typed "1" replaces it; otherwise the
    // two could run together into another warehouse's number.
    window.edLadu->selectAll();
    road::type(QStringLiteral("1"));
    road::click(window, QStringLiteral("Otsi"));
    road::settle(50);
}

} // namespace

TEST(NorvicRoad, CustomerOrdersBecomeConfirmedDeliveriesAndPurchaseOrdersAreListed)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    norvic.menu({ QStringLiteral("Aruanded"), QStringLiteral("Võlas müügitellimused") });
    road::settle(50);
    auto *window = qobject_cast<TfmVolasTellimused *>(norvic.activeWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Võlas müügitellimused"));
    searchMainWarehouse(*window);
    QStringList customers = road::column(*window->dgrUlemine, QStringLiteral("KliendiNimi"));
    // Two customers are the base of the later counts (two invoices in the summary, two deliveries
    // in the table), so the test stops here when the list differs.
    ASSERT_EQ(customers.size(), 2) << customers.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(road::column(*window->dgrKeskmine, QStringLiteral("MüügiVõlg")).isEmpty());

    // A click toggles the box, hence the check first: one already ticked would be cleared.
    if (!window->cbLubaOsitiTarne->isChecked()) window->cbLubaOsitiTarne->click();
    // Both answers are queued before the click that opens the dialogs: this one fills in the date
    // and the confirmation, the next closes the summary.
    norvic.boxes().answer(QStringLiteral("OK"), [](QWidget &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Arvete koostamine"));
        road::clickInto(dialog, QStringLiteral("Arve kuupäev"));
        road::type(QStringLiteral("21.12.2026"));
        for (QCheckBox *box : dialog.findChildren<QCheckBox *>())
            if (box->text() == QStringLiteral("Kinnita tehtud arved") && !box->isChecked()) box->click();
    });
    norvic.boxes().answer(QStringLiteral("OK"));
    road::click(*window, QStringLiteral("Arved kõigile"));
    // The run is over only when the window is enabled again and no longer busy; the summary and
    // the new rows are read after that.
    ASSERT_TRUE(road::waitFor([&] { return window->isEnabled() && !window->Busy(); }));
    road::settle(50);
    // The summary is the last box seen. With no box at all the index is -1, for which value()
    // gives an empty entry, and the check below fails without reading outside the list.
    const QString summary = norvic.boxes().seen().value(norvic.boxes().seen().size() - 1).text;
    EXPECT_TRUE(summary.startsWith(QStringLiteral("Koostatud arveid: 2"))) << summary.toStdString();
    const QList<QVariantList> made = deliveriesOn(norvic, QStringLiteral("2026-12-21"));
    EXPECT_EQ(made.size(), 2);
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();

    // The demo as it was.
    for (const QVariantList &d : made)
        EXPECT_TRUE(norvic.main().DocRouter().DeleteLDok(d[0].toInt(), false)) << d[0].toInt();
    road::settle(20);
    EXPECT_TRUE(deliveriesOn(norvic, QStringLiteral("2026-12-21")).isEmpty());
    window->FrameWindow()->close();
    road::settle(20);

    norvic.menu({ QStringLiteral("Aruanded"), QStringLiteral("Võlas ostutellimused") });
    road::settle(50);
    auto *purchases = qobject_cast<TfmVolasTellimused *>(norvic.activeWindow());
    ASSERT_NE(purchases, nullptr);
    EXPECT_EQ(purchases->windowTitle(), QStringLiteral("Võlas ostutellimused"));
    searchMainWarehouse(*purchases);
    EXPECT_EQ(road::column(*purchases->dgrUlemine, QStringLiteral("HankijaNimi")).size(), 1);
    QStringList owed = road::column(*purchases->dgrKeskmine, QStringLiteral("OstuVõlg"));
    // Sorted as text, so that the check doesn't depend on the order of the grid's rows.
    owed.sort();
    EXPECT_EQ(owed, (QStringList { QStringLiteral("100"), QStringLiteral("200") }));
    EXPECT_FALSE(road::column(*purchases->dgrAruRead, QStringLiteral("Võlg")).isEmpty());
    EXPECT_EQ(norvic.boxes().pending(), 0);
    purchases->FrameWindow()->close();
    road::settle(20);
}

} // namespace norvicroads::customerordersroad
