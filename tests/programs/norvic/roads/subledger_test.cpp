// Norvic's "Dokumendid" > "Reskontrad" on the demo company: the sales side
// lists a partner's debt and receipt, the proposal covers what the receipt
// can, and the user's click allocates it; the purchase side and the
// settled-up-to dates open too. The rows the road adds are removed again.

#include "common/shell/conversions.h"
#include "tests/support/road/road.h"
#include "warehouse/subledger/reskontrawin.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

namespace norvicroads::subledgerroad
{
namespace
{

// A debt of 100 and a receipt of 60 of one demo partner, gone with the test.
class TRoadRows
{
public:
    // Old rows with these document numbers go first, so TEE-VOLG and TEE-LAEK name one row each
    // once the inserts are done. The allocation query in the test joins on those numbers and
    // expects a single row.
    explicit TRoadRows(road::Norvic &norvic)
    {
        // The lowest PART_ID with a name, so the same demo data gives the same partner on each
        // run. If nobody qualifies, the empty result reads as 0 and partId is 0, which the test
        // refuses right after construction.
        const auto partner = norvic.companyRows(QStringLiteral(
            "SELECT FIRST 1 PART_ID, TRIM(NIMI) FROM PARTNER WHERE NIMI IS NOT NULL ORDER BY PART_ID"));
        partId = partner.value(0).value(0).toInt();
        name = partner.value(0).value(1).toString();
        clear();
        // The amounts and dates fix what the test expects later: 60 received against 100 owed uses
        // up the receipt and leaves 40, and the ten days from 1 to 11 March come back as
        // YLE_PAEVI.
        road::companySql(
            QStringLiteral("INSERT INTO RES_VOLAD (DOK_KUUP, RES_KUUP, DOK_SUMMA, VAL_KOOD, RES_OPT, "
                           "PART_ID, DOK_TEG_NR) VALUES ('2026-03-01', '2026-03-01', 100, 'EUR', 2, "
                           "%1, 'TEE-VOLG')")
                .arg(partId));
        road::companySql(
            QStringLiteral("INSERT INTO RES_LAEK (DOK_KUUP, RES_KUUP, DOK_SUMMA, VAL_KOOD, RES_OPT, "
                           "PART_ID, DOK_TEG_NR) VALUES ('2026-03-11', '2026-03-11', 60, 'EUR', 4, "
                           "%1, 'TEE-LAEK')")
                .arg(partId));
    }
    ~TRoadRows()
    {
        // An exception leaving a destructor would end the whole test program, so an SQL error
        // stays here. The constructor's own clear() deletes the same rows when it next runs.
        try {
            clear();
        } catch (...) {
        }
    }
    // Goes by the document numbers and not by ids, so it works before anything is inserted and can
    // be repeated.
    void clear()
    {
        road::companySql(QStringLiteral("DELETE FROM RES_VOLAD WHERE DOK_TEG_NR = 'TEE-VOLG'"));
        road::companySql(QStringLiteral("DELETE FROM RES_LAEK WHERE DOK_TEG_NR = 'TEE-LAEK'"));
    }
    int partId = 0;
    QString name;
};

TEST(NorvicRoad, AReceiptCoversASalesDebtThroughTheSubledgerWindow)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    // Declared after norvic and so destroyed before it: the rows are deleted while the program
    // object still exists, also when a failed ASSERT leaves the test early.
    TRoadRows rows(norvic);
    ASSERT_NE(rows.partId, 0);

    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Reskontrad"),
        QStringLiteral("Müügireskontra / võlad meile") });
    road::settle(100);
    auto *window = qobject_cast<TfmReskontraKanneMitmele *>(norvic.activeWindow());
    ASSERT_NE(window, nullptr) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Müügireskontra"));
    EXPECT_TRUE(window->mnuKoostaPartnerileMk->isVisible());
    // The demo's confirmed sales invoices owe their totals.
    const auto demoDebts = norvic.companyRows(QStringLiteral(
        "SELECT COUNT(*) FROM RES_VOLAD V JOIN L_DOK_HEAD H ON H.L_DOK_HEAD_ID = V.ALUSDOK_ID "
        "WHERE V.ALUSDOK_LIIK = 2 AND H.RES_V_ID = V.RES_V_ID AND V.DOK_SUMMA = H.KOIK_KOKKU_VAL"));
    // Counts the debts linked both ways, ALUSDOK_ID to the invoice and the invoice's RES_V_ID
    // back, with an amount equal to the invoice's total. It shows that there are such debts, not
    // that every invoice has one.
    EXPECT_GT(demoDebts.value(0).value(0).toInt(), 0);
    EXPECT_FALSE(road::column(*window->grFirmad, QStringLiteral("Nimi")).isEmpty());

    // The partner found by its id.
    road::clickInto(*window, QStringLiteral("ID"));
    road::type(QString::number(rows.partId));
    road::press(Qt::Key_Return);
    road::settle(100);
    const QStringList partners = road::column(*window->grFirmad, QStringLiteral("Nimi"));
    ASSERT_EQ(partners.size(), 1) << partners.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(partners[0].trimmed(), rows.name);

    TfrReskontraVormiSisu &body = *window->frReskontraVormiSisu1;
    // The proposal is made for the pair of current rows, so both the debt and the receipt must be
    // stood on before the amounts are read. It is the smaller of the two: 60 out of 100 and 60.
    ASSERT_TRUE(road::standOn(*body.grVolad, QStringLiteral("Dok. nr."), QStringLiteral("TEE-VOLG")));
    ASSERT_TRUE(road::standOn(*body.grMaksed, QStringLiteral("Dok. nr."), QStringLiteral("TEE-LAEK")));
    road::settle(50);
    // The expected text goes through FloatToText as well, so the check does not depend on how
    // decimals are written.
    EXPECT_EQ(body.edKatteks->text(), FloatToText(60));
    EXPECT_EQ(body.edLaekumisestMaha->text(), FloatToText(60));
    EXPECT_NEAR(body.Covered(), 60, 1e-9);
    EXPECT_NEAR(body.Used(), 60, 1e-9);
    road::click(body, QStringLiteral("Moodusta jagunemine"));
    road::settle(100);

    // Read from the tables and not from the window, so it shows that the click stored the
    // allocation. KATMATA is not set by the inserts above, yet must now be 100 - 60 = 40.
    const auto allocation = norvic.companyRows(QStringLiteral(
        "SELECT J.KATTEKS_SUMMA, J.KASUTATUD_SUMMA, J.YLE_PAEVI, V.KATMATA FROM RES_JAGUNEMINE J "
        "JOIN RES_VOLAD V ON V.RES_V_ID = J.RES_V_ID JOIN RES_LAEK L ON L.RES_LAEK_ID = "
        "J.RES_LAEK_ID WHERE V.DOK_TEG_NR = 'TEE-VOLG' AND L.DOK_TEG_NR = 'TEE-LAEK'"));
    ASSERT_EQ(allocation.size(), 1) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_NEAR(allocation[0][0].toDouble(), 60, 1e-9);
    EXPECT_NEAR(allocation[0][1].toDouble(), 60, 1e-9);
    EXPECT_EQ(allocation[0][2].toInt(), 10);
    EXPECT_NEAR(allocation[0][3].toDouble(), 40, 1e-9);
    // The window shows what is left; nothing more to propose.
    EXPECT_EQ(road::column(*body.grJagunemised, QStringLiteral("Katteks summa")).size(), 1);
    EXPECT_FALSE(body.btMoodusta->isEnabled());

    // A debt with an allocation keeps its amount: the dialog says why.
    norvic.boxes().answer(QStringLiteral("Loobu"), [&](QWidget &dialog) {
        // This answer is queued before the click into the amount, because that click brings up the
        // message about the allocation. Loobu then closes the dialog itself.
        norvic.boxes().answer(QStringLiteral("OK"));
        road::clickInto(dialog, QStringLiteral("Summa"));
        road::settle(50);
    });
    ASSERT_TRUE(road::standOn(*body.grVolad, QStringLiteral("Dok. nr."), QStringLiteral("TEE-VOLG")));
    road::click(body, QStringLiteral("Muuda võlga tekitava dokumendi rida"));
    road::settle(100);
    EXPECT_TRUE(
        norvic.boxes().seenTexts().join(QLatin1Char('\n')).contains(QStringLiteral("seotud jagunemine")))
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    // An answer still pending would mean that an expected box never came up, and it would be given
    // to some later box instead.
    EXPECT_EQ(norvic.boxes().pending(), 0);

    // The receipt's own dialog opens on its row and, cancelled, changes nothing.
    QString receiptTitle;
    // The title is copied while the dialog is open. It stays empty if no dialog appears, so the
    // comparison below fails.
    norvic.boxes().answer(
        QStringLiteral("Loobu"), [&](QWidget &dialog) { receiptTitle = dialog.windowTitle(); });
    ASSERT_TRUE(road::standOn(*body.grMaksed, QStringLiteral("Dok. nr."), QStringLiteral("TEE-LAEK")));
    road::click(body, QStringLiteral("Muuda maksedokumendi rida"));
    road::settle(100);
    EXPECT_EQ(receiptTitle, QStringLiteral("Muuda laekumise andmeid"));
    EXPECT_EQ(norvic.boxes().pending(), 0);
    window->FrameWindow()->close();
    road::settle(50);

    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Reskontrad"),
        QStringLiteral("Ostureskontra / meie võlad") });
    road::settle(100);
    // The sales and the purchase side are the same class, so the cast alone cannot tell them
    // apart. The title does, and so does the mnuKoostaPartnerileMk action, which is visible on the
    // sales side only.
    auto *purchases = qobject_cast<TfmReskontraKanneMitmele *>(norvic.activeWindow());
    ASSERT_NE(purchases, nullptr);
    EXPECT_EQ(purchases->windowTitle(), QStringLiteral("Ostureskontra"));
    EXPECT_FALSE(purchases->mnuKoostaPartnerileMk->isVisible());
    purchases->FrameWindow()->close();
    road::settle(50);

    QString title;
    norvic.boxes().answer(QStringLiteral("Sulge"), [&](QWidget &dialog) { title = dialog.windowTitle(); });
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Reskontrad"),
        QStringLiteral("Reskontra korrastatuse kuupäevad") });
    road::settle(100);
    EXPECT_EQ(title, QStringLiteral("Reskontrad korrastatud kuupaevani"));
}

} // namespace
} // namespace norvicroads::subledgerroad
