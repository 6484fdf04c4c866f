// Consolidated invoices from Norvic's "Dokumendid → Koondarvete koostamine"
// on the demo company: the delivery notes of two customers wait, "Arved
// kõigile" without confirming shows each customer's invoice in its window
// in turn; the first is cancelled in its window and frees its notes, which
// are offered again, the second is left standing and holds its notes until
// it too is cancelled in its window, so the demo is left as it was.

#include "programs/norvic/mainwin/fmainladu.h"
#include "tests/support/road/road.h"
#include "warehouse/documents/koondarve.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/documents/ldokwindow.h"
#include "warehouse/mainwin/docrouter.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <gtest/gtest.h>

namespace norvicroad::koondarveroad
{
namespace
{

// The notes waiting for a consolidated invoice: partner and head id.
QList<QVariantList> waitingNotes(road::Norvic &norvic)
{
    return norvic.companyRows(QStringLiteral(
        "SELECT H.PART_ID, H.L_DOK_HEAD_ID FROM L_DOK_HEAD H JOIN TEH_LIIK T ON T.TEH_LIIK_KOOD = "
        "H.TEH_LIIK_KOOD WHERE H.STATE = 0 AND H.KOONDAV_DOK IS NULL AND T.KOONDAB_TEH_LIIK > '' "
        "ORDER BY H.PART_ID, H.L_DOK_HEAD_ID"));
}

int takenBy(road::Norvic &norvic, int noteId)
{
    return norvic
        .companyRows(
            QStringLiteral("SELECT COALESCE(KOONDAV_DOK, 0) FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1")
                .arg(noteId))
        .value(0)
        .value(0)
        .toInt();
}

} // namespace

TEST(NorvicRoad, ConsolidatedInvoicesAreShownInTurnAndACancelledOneFreesItsNotes)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const QList<QVariantList> before = waitingNotes(norvic);
    ASSERT_EQ(before.size(), 3) << "the demo's delivery notes";

    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Koondarvete koostamine") });
    road::settle(50);
    auto *window = qobject_cast<TfmKoondArveteKoostamine *>(norvic.activeWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Koondarvete koostamine"));
    road::click(*window, QStringLiteral("Otsi"));
    road::settle(50);
    QAbstractItemView *groups = window->DBGrid1;
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(road::column(*groups, QStringLiteral("Dokumente")),
        (QStringList { QStringLiteral("2"), QStringLiteral("1") }));
    EXPECT_EQ(road::column(*groups, QStringLiteral("KMS_Erikord")),
        (QStringList { QStringLiteral("Ei"), QStringLiteral("Ei") }));

    // The options: the invoice date typed, nothing confirmed.
    norvic.boxes().answer(QStringLiteral("OK"), [](QWidget &dialog) {
        road::clickInto(dialog, QStringLiteral("Arve kuupäev"));
        road::type(QStringLiteral("18.12.2026"));
        for (QCheckBox *box : dialog.findChildren<QCheckBox *>())
            if (box->isChecked()) box->click();
    });
    road::click(*window, QStringLiteral("Arved kõigile"));
    road::settle(100);

    // The first customer's invoice is cancelled in its window: the run asks
    // whether to stop, and goes on with the next customer.
    auto *first = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
    ASSERT_NE(first, nullptr);
    const int firstPartner = first->Desktop()->quLDokHead.FieldByName(QStringLiteral("PART_ID"))->AsInteger();
    const int firstCount = firstPartner == before[0][0].toInt() ? 2 : 1;
    EXPECT_EQ(first->Desktop()->TehLiikKood.trimmed(), QStringLiteral("KOONDARVE"));
    EXPECT_EQ(first->Desktop()->quLDokRead.RecordCount(), firstCount);
    EXPECT_FALSE(window->isEnabled()) << "the run is going on";
    norvic.boxes().answer(QStringLiteral("Ei"));
    road::click(*first, QStringLiteral("Tühista"));
    // The next customer's invoice comes up once the cancelled one is gone,
    // which a busy machine takes longer over.
    road::waitFor([&] {
        auto *shown = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
        return shown && shown != first;
    });
    EXPECT_EQ(norvic.boxes().seen().value(norvic.boxes().seen().size() - 1).text,
        QStringLiteral("Kas soovite koondarvete koostamist katkestada ?"));

    // The second customer's invoice is left standing: closing its window
    // counts it, and the run ends with the last group.
    auto *second = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    const int secondInvoice = second->HeadId();
    const int secondPartner
        = second->Desktop()->quLDokHead.FieldByName(QStringLiteral("PART_ID"))->AsInteger();
    EXPECT_NE(secondPartner, firstPartner);
    EXPECT_EQ(second->Desktop()->quLDokRead.RecordCount(), 3 - firstCount);
    norvic.boxes().answer(QStringLiteral("Jah")); // close a new document
    norvic.boxes().answer(QStringLiteral("OK"));
    second->FrameWindow()->close();
    ASSERT_TRUE(road::waitFor([&] { return window->isEnabled(); }));
    road::settle(50);
    EXPECT_EQ(norvic.boxes().seen().value(norvic.boxes().seen().size() - 1).text,
        QStringLiteral("Koostatud arveid: 1"));

    // The cancelled invoice's notes wait again and are offered again; the
    // standing invoice holds the other customer's.
    for (const QVariantList &n : before) {
        const int partner = n[0].toInt(), note = n[1].toInt();
        EXPECT_EQ(takenBy(norvic, note), partner == secondPartner ? secondInvoice : 0) << note;
    }
    EXPECT_EQ(
        road::column(*groups, QStringLiteral("Dokumente")), QStringList { QString::number(firstCount) });

    // Cancelling the standing invoice in its window frees its notes too.
    auto *again = dynamic_cast<TfmLDokMDI *>(norvic.main().DocRouter().OpenLDok(secondInvoice));
    ASSERT_NE(again, nullptr);
    road::click(*again, QStringLiteral("Tühista"));
    road::settle(100);
    EXPECT_EQ(waitingNotes(norvic), before);
    EXPECT_TRUE(
        norvic.companyRows(QStringLiteral("SELECT 1 FROM L_DOK_HEAD WHERE TEH_LIIK_KOOD = 'KOONDARVE'"))
            .isEmpty());
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    window->FrameWindow()->close();
    road::settle(20);
}

} // namespace norvicroad::koondarveroad
