// The demo company's own sales and purchase invoices as Norvic shows them:
// each found in the warehouse finder and opened from "Dokumendid →
// Laodokument → Ava", its totals panel showing what the head holds, which
// is what the window sums from the document's rows by VAT rate.

#include "tests/programs/norvic/roads/ldokroad.h"
#include "tests/support/road/road.h"
#include "warehouse/docfinders/ldokfinder.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/documents/ldokwindow.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

#include <cmath>

namespace norvicroad::demodocsroad
{
namespace
{

QString ddSeen(road::Norvic &norvic)
{
    return norvic.boxes().seenTexts().join(QLatin1Char('\n'));
}

TfmOtsiLDokList *ddFinder()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *finder = qobject_cast<TfmOtsiLDokList *>(w); finder && finder->isVisible()) return finder;
    return nullptr;
}

// The document of the kind and number, found in the finder and opened.
TfmLDokMDI *ddOpen(road::Norvic &norvic, const QString &kind, const QString &number)
{
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Laodokument"), QStringLiteral("Ava") });
    road::settle(50);
    TfmOtsiLDokList *finder = ddFinder();
    if (!finder) return nullptr;
    road::click(*finder, QStringLiteral("Puhasta"));
    road::clickInto(*finder, QStringLiteral("Dok.teh.liik"));
    if (auto *edit = qobject_cast<QLineEdit *>(road::focused())) edit->selectAll();
    road::type(kind);
    road::click(*finder, QStringLiteral("Otsi"));
    road::settle(50);
    if (!road::standOn(*finder->DBGrid1, QStringLiteral("Dok.nr."), number)) return nullptr;
    road::click(*finder, QStringLiteral("Ava"));
    road::settle(50);
    return qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
}

// The amount the totals panel shows for the field, in the document's
// currency or, where the panel leaves that out for a document in the base
// currency, in the base currency; NaN when it shows none.
double ddShown(TfmLDokMDI &window, const char *field)
{
    QString name = QLatin1String(field);
    for (const QString &shown : { name + QStringLiteral("_VAL"), name }) {
        auto *label = window.findChild<QLabel *>(QStringLiteral("dblb") + shown);
        if (label && label->isVisible() && !label->text().trimmed().isEmpty())
            return ldokroad::amount(label->text());
    }
    return std::nan("");
}

} // namespace

TEST(NorvicRoad, TheDemoInvoicesShowTheTotalsTheirRowsGive)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    // A sale of the gift goods, a sale across the border at 0 % and a
    // purchase of coffee and tea.
    for (const char *number : { "KINK-M-KOTT", "IS-1001", "KT-2" }) {
        SCOPED_TRACE(number);
        const auto heads = norvic.companyRows(QStringLiteral(
            "SELECT L_DOK_HEAD_ID, DOK_NR, TRIM(TEH_LIIK_KOOD), KAUBAD_KOKKU_VAL, KAIBEMAKS_VAL, "
            "KOIK_KOKKU_VAL FROM L_DOK_HEAD WHERE DOK_TEG_NR = '%1' AND STATE = 0")
                                                  .arg(QLatin1String(number)));
        ASSERT_EQ(heads.size(), 1);
        const double net = heads[0][3].toDouble(), tax = heads[0][4].toDouble(),
                     total = heads[0][5].toDouble();
        EXPECT_GT(net, 0);
        EXPECT_NEAR(total, net + tax, 1e-9);

        TfmLDokMDI *window = ddOpen(norvic, heads[0][2].toString(), heads[0][1].toString());
        ASSERT_TRUE(window) << ddSeen(norvic).toStdString();
        ASSERT_EQ(window->HeadId(), heads[0][0].toInt());
        EXPECT_NEAR(ddShown(*window, "KAUBAD_KOKKU"), net, 0.005);
        EXPECT_NEAR(ddShown(*window, "KAIBEMAKS"), tax, 0.005);
        EXPECT_NEAR(ddShown(*window, "KOIK_KOKKU"), total, 0.005);

        // What the window sums from the rows it shows.
        const warehouse::TdmLDokDesktop &desktop = *window->Desktop();
        EXPECT_NEAR(desktop.ReaSummad.SUM_KAUBAD_KOKKU_VAL, net, 0.005);
        double rowsTax = 0;
        for (const warehouse::TKMMaksustatav &group : desktop.KMGrupid)
            rowsTax += group.KmMaksustVal * group.Maar / 100;
        EXPECT_NEAR(std::round(rowsTax * 100) / 100, tax, 0.005);

        QPointer<QWidget> frame = window->FrameWindow();
        frame->close();
        road::settle(50);
        EXPECT_TRUE(frame.isNull());
    }
    EXPECT_EQ(norvic.boxes().pending(), 0) << ddSeen(norvic).toStdString();
}

} // namespace norvicroad::demodocsroad
