// Web-shop orders from Norvic's "Dokumendid → Veebipoe tellimused" on the
// demo company: an order the shop sent becomes its goods issue in a document
// window, the order takes the document and the state "Täidetud" only when
// the document is confirmed there, and asking for the goods issue again
// offers the document made instead of a second one.

#include "platform/db/field.h"
#include "tests/support/road/road.h"
#include "warehouse/channels/webshop/veebipoetellimused.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/documents/ldokwindow.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <gtest/gtest.h>

namespace norvicroad::webshoproad
{
namespace
{

QString utf8(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

// The road needs order 2601 still new and no earlier sale carrying that number, because the count
// at the end runs over the whole document table.
TEST(NorvicRoad, AWebShopOrderBecomesOneGoodsIssueConfirmedInItsWindow)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Veebipoe tellimused") });
    road::settle(50);
    auto *window = qobject_cast<TfmVeebiPoeTellimused *>(norvic.activeWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Veebipoe tellimused"));
    EXPECT_FALSE(window->btKaubaValjastus->isEnabled()) << "the window opens with an empty list";

    // The list stays empty until this search runs, so neither the orders nor the goods issue
    // button can be used before it.
    road::click(*window, QStringLiteral("Otsi"));
    road::settle(50);
    QAbstractItemView *orders = window->grTellimused;
    EXPECT_EQ(road::column(*orders, QStringLiteral("Nr")),
        (QStringList { QStringLiteral("2601"), QStringLiteral("2602"), QStringLiteral("2603") }));
    EXPECT_EQ(road::column(*orders, QStringLiteral("Seisund")),
        (QStringList { QStringLiteral("Uus"), QStringLiteral("Uus"), QStringLiteral("Ettemaksu ootel") }));
    EXPECT_LE(window->FrameWindow()->minimumSizeHint().width(), 1366);
    EXPECT_LE(window->FrameWindow()->minimumSizeHint().height(), 768);
    // Standing on the order sets the current row. The article grid read next and the goods issue
    // button both work on that row, so this has to come before them.
    ASSERT_TRUE(road::standOn(*orders, QStringLiteral("Nr"), QStringLiteral("2601")));
    EXPECT_EQ(road::column(*window->grRead, QStringLiteral("Artikkel")),
        (QStringList { QStringLiteral("KRUVI45"), QStringLiteral("NAEL70") }));
    EXPECT_EQ(window->btKaubaValjastus->toolTip(), utf8("Koosta / ava 'Müük'"));

    road::click(*window, utf8("Kauba väljastus"));
    road::settle(100);
    auto *document = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
    ASSERT_NE(document, nullptr);
    // Taken while the document is open, to be compared later with the id that the order row
    // receives.
    const int headId = document->HeadId();
    // This is a reference into the window's own data set, not a copy. The reference number is read
    // through it after the confirmation, so the document window has to stay open until then.
    db::DataSet &head = document->Desktop()->quLDokHead;
    EXPECT_EQ(document->Desktop()->TehLiikKood.trimmed(), QStringLiteral("MYYK"));
    // The shop's number goes into the document's own number field, so the
    // explanation does not repeat it.
    EXPECT_EQ(head.FieldByName(QStringLiteral("DOK_TEG_NR"))->AsString().trimmed(), QStringLiteral("2601"));
    EXPECT_EQ(head.FieldByName(QStringLiteral("SELGITUS"))->AsString(),
        utf8("Palun helistada enne toomist. Transport: Pakiautomaat Pakiautomaat Viljandi Uku"));
    EXPECT_EQ(document->Desktop()->quLDokRead.RecordCount(), 2);
    // The rows keep the shop's prices and the totals follow them.
    EXPECT_DOUBLE_EQ(head.FieldByName(QStringLiteral("KAUBAD_KOKKU_VAL"))->AsFloat(), 4 * 8.50 + 2 * 4.10);
    EXPECT_FALSE(window->isEnabled()) << "the orders wait for the document";
    // The query finds the order if it has either a document id or a state other than 0. An empty
    // result therefore shows that both are still untouched.
    EXPECT_TRUE(norvic
                    .companyRows(QStringLiteral("SELECT 1 FROM W_ORDER_HEAD WHERE DOK_NR = 2601 "
                                                "AND (L_DOK_HEAD_ID IS NOT NULL OR ORDER_STATE <> 0)"))
                    .isEmpty())
        << "nothing is recorded before the document is confirmed";

    // The answer is set up before "Sobib" is clicked, since the warning would come up while the
    // click is still being handled.
    norvic.boxes().whenever(QStringLiteral("Hoiatus"), QStringLiteral("OK"));
    road::click(*document, QStringLiteral("Sobib"));
    road::settle(100);
    // The orders window is enabled again when the document is done with. The database is read only
    // after that, so the check does not run ahead of the confirmation.
    ASSERT_TRUE(road::waitFor([&] { return window->isEnabled(); }));
    // One row is expected, with the document's id, state 2 and its reference number. COALESCE
    // turns a missing number into an empty text, so it compares equal with an empty field in the
    // document.
    EXPECT_EQ(norvic.companyRows(
                  QStringLiteral("SELECT L_DOK_HEAD_ID, ORDER_STATE, COALESCE(TRIM(ADDITIONAL_ID), '') FROM "
                                 "W_ORDER_HEAD WHERE DOK_NR = 2601")),
        (QList<QVariantList> {
            { headId, 2, head.FieldByName(QStringLiteral("VIITENUMBER"))->AsString().trimmed() } }));
    ASSERT_TRUE(road::standOn(*orders, QStringLiteral("Nr"), QStringLiteral("2601")));
    // Order 2601 is the first row of the list, so value(0) reads its state. With no rows value(0)
    // gives an empty text, and the check fails without a crash.
    EXPECT_EQ(road::column(*orders, QStringLiteral("Seisund")).value(0), utf8("Täidetud"));
    EXPECT_FALSE(road::column(*orders, utf8("Kauba väljastus")).value(0).isEmpty());
    EXPECT_FALSE(window->btAraJaanud->isEnabled()) << "a done order with its goods issue stays done";

    // Asked again, the window offers the document it made.
    norvic.boxes().answer(QStringLiteral("Loobu"));
    road::click(*window, utf8("Kauba väljastus"));
    road::settle(50);
    // The last box seen is the question just answered. If no box had come the index would be -1,
    // for which value() gives an empty element, and the texts would differ.
    EXPECT_EQ(norvic.boxes().seen().value(norvic.boxes().seen().size() - 1).text,
        utf8("Kauba väljastus on juba koostatud, avame dokumendi?"));
    // Distinct document numbers are counted, so a second goods issue under a number of its own
    // would give 2.
    EXPECT_EQ(norvic
                  .companyRows(QStringLiteral("SELECT COUNT(DISTINCT DOK_NR) FROM L_DOK_HEAD WHERE "
                                              "TEH_LIIK_KOOD = 'MYYK' AND DOK_TEG_NR = '2601'"))
                  .value(0)
                  .value(0)
                  .toInt(),
        1);
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    // The document goes first and the orders window it was made from after it. From here on the
    // head data set is not used any more.
    document->FrameWindow()->close();
    window->FrameWindow()->close();
    road::settle(20);
}

} // namespace norvicroad::webshoproad
