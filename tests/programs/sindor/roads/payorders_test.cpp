// The month's pay orders from Sindor's menus on the demo: the confirmed
// cards' unpaid sums made into one order per person, the cards then paid in
// full to the cent; one order opened from the list, changed into a new
// version, recalculated, confirmed with its journal entry, and written to a
// PDF file by the list.

#include "programs/sindor/mainwin/fmainpalk.h"

#include "common/shell/owncontrols.h"
#include "tests/programs/sindor/roads/sindorroads.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sindorroad::payordersroad
{
namespace
{

// Two tests work the program through its menus and windows and check the results in the company
// database with SQL. The first is one long chain: cards are computed and confirmed, orders are
// made from them, and one order is changed, confirmed and printed, so a step needs the rows that
// earlier steps left. Answers to message boxes are queued before the command that raises them, and
// pending() afterwards tells whether they were used up. The chain ends by putting the month back
// with direct SQL. The second test compares the number of orders before and after a new one is
// abandoned.
const QString kMonthCards = QStringLiteral("FROM PALGA_AK_HEAD H JOIN PALGA_PERIOODID P ON P.P_PER_ID = "
                                           "H.P_PER_ID WHERE P.P_PER_ALGUS = '2026-12-01' "
                                           "AND H.STATE = 0");

// Reads the first column of the first row. No row at all, or a SUM over nothing, comes back as 0,
// so a check for 0 means something only after the same query has given more than 0, as it does for
// the unpaid sum below.
double value(road::Sindor &sindor, const QString &sql)
{
    return sindor.companyRows(sql).value(0).value(0).toDouble();
}

// As value(), for counts and ids: an id of 0 means that no row was found.
int number(road::Sindor &sindor, const QString &sql)
{
    return sindor.companyRows(sql).value(0).value(0).toInt();
}

// Looks for the text in the column under the caption. Cells are trimmed but must otherwise match
// in full, and the first match wins; -1 means no such row, which callers check before they type
// into it.
int rowOf(QAbstractItemView &grid, const QString &caption, const QString &text)
{
    const QStringList shown = road::column(grid, caption);
    for (int i = 0; i < shown.size(); ++i)
        if (shown[i].trimmed() == text) return i;
    return -1;
}

} // namespace

TEST(SindorRoad, TheMonthsCardsBecomePayOrdersThatAreChangedConfirmedAndPrinted)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));

    // The month's cards computed and confirmed from the card list.
    sindor.boxes().answer(QStringLiteral("OK"), thenRunsSummary(sindor, choosePeriod(sindor, kOpenMonth)));
    sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Palgaperioodid"),
        QStringLiteral("Arvuta perioodi arvestuskaardid") });
    // Zero pending shows that the period's box did appear and took its answer; without the
    // computed cards nothing below has anything to work on.
    ASSERT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    // kMonthCards starts at FROM and ends inside its WHERE, so a caller puts the SELECT before it
    // and may add further AND conditions after it.
    const int cards = number(sindor, QStringLiteral("SELECT COUNT(*) ") + kMonthCards);
    ASSERT_GT(cards, 1);
    // The id is looked up by the period's first day; the card list's filter, the orders' query and
    // the clean-up at the end all use it.
    const int period = number(
        sindor, QStringLiteral("SELECT P_PER_ID FROM PALGA_PERIOODID WHERE P_PER_ALGUS = '2026-12-01'"));
    sindor.boxes().answer(QStringLiteral("OK"));
    sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Palgaperioodid"),
        QStringLiteral("Kinnita palga arvestuskaardid") });
    QWidget *cardList = sindor.activeWindow();
    ASSERT_TRUE(cardList);
    // The list is narrowed to this period before everything in it is confirmed, because the
    // clean-up reopens the cards of this period alone.
    road::clickInto(*cardList, QStringLiteral("Periood"));
    road::type(QString::number(period));
    road::click(*cardList, QStringLiteral("Otsi"));
    sindor.boxes().clearSeen();
    sindor.boxes().answer(QStringLiteral("OK"));
    road::click(*cardList, QStringLiteral("Kinnita kõik"));
    ASSERT_EQ(
        number(sindor,
            QStringLiteral("SELECT COUNT(*) ") + kMonthCards + QStringLiteral(" AND H.KINNITATUD IS NULL")),
        0)
        << seen(sindor).toStdString();
    road::closeWindow(*cardList);
    // What was calculated less what has been paid, over the month's cards. It is kept as text
    // because it runs three times: before the orders, after them, and after one order's new
    // version.
    const QString unpaid
        = QStringLiteral("SELECT SUM(K.ARVESTATUD_VAL - K.MAKSTUD_VAL) FROM PALGA_AK_KOOND K "
                         "JOIN PALGA_AK_HEAD H ON H.PALGA_AK_HEAD_ID = K.PALGA_AK_HEAD_ID "
                         "JOIN PALGA_PERIOODID P ON P.P_PER_ID = H.P_PER_ID "
                         "WHERE P.P_PER_ALGUS = '2026-12-01' AND H.STATE = 0");
    const double toPay = value(sindor, unpaid);
    ASSERT_GT(toPay, 0);

    // Every unpaid sum of the currency paid from its total line.
    sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Tasude väljamaksmine"),
        QStringLiteral("Koosta palgaorderid") });
    QWidget *making = sindor.activeWindow();
    ASSERT_TRUE(making);
    EXPECT_EQ(making->windowTitle(), QStringLiteral("Palgaorderite koostamine"));
    QAbstractItemView *lines = road::firstView(*making);
    ASSERT_TRUE(lines);
    const int total = rowOf(*lines, QStringLiteral("Isik"), QStringLiteral("KOKKU:"));
    ASSERT_GE(total, 0) << road::column(*lines, QStringLiteral("Isik")).join('|').toStdString();
    // The word typed on the total line stands for every unpaid sum, so the cell must then show the
    // same amount as the cards' unpaid sum. The tolerance of 0.001 lets floating-point noise
    // through but not a difference of one cent.
    road::typeCell(*lines, total, QStringLiteral("Maksame"), QStringLiteral("kõik"));
    EXPECT_NEAR(
        road::shownAmount(road::column(*lines, QStringLiteral("Maksame")).value(total)), toPay, 0.001);
    sindor.boxes().clearSeen();
    // The dates are filled in while the dialog is open. A failed ASSERT in here leaves the lambda
    // and not the test.
    sindor.boxes().answer(QStringLiteral("OK"), [](QWidget &dialog) {
        auto *payDay = dialog.findChild<QLineEdit *>(QStringLiteral("edMAKSE_KUUP"));
        auto *docDay = dialog.findChild<QLineEdit *>(QStringLiteral("edDOK_KUUP"));
        ASSERT_TRUE(payDay && docDay);
        docDay->setText(QStringLiteral("31.12.2026"));
        payDay->setText(QStringLiteral("31.12.2026"));
    });
    // The second answer is for the message with the number of orders made, whose text is compared
    // below.
    sindor.boxes().answer(QStringLiteral("OK"));
    road::click(*making, QStringLiteral("Koosta"));
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    // Persons are counted, not cards: someone with two cards in the month still gets one order, so
    // 13 cards of 12 persons would make 12 orders.
    EXPECT_EQ(lastSeen(sindor),
        QStringLiteral("Koostatud palgaordereid: %1")
            .arg(number(sindor, QStringLiteral("SELECT COUNT(DISTINCT H.I_K_ID) ") + kMonthCards)));
    // Built like kMonthCards, to be continued with AND. The STATE = 0 condition leaves one row per
    // person even after an order has been changed into a new version.
    const QString orders
        = QStringLiteral("FROM PALGAORDERI_HEAD O WHERE O.P_PER_ID = %1 AND O.STATE = 0").arg(period);
    EXPECT_EQ(number(sindor, QStringLiteral("SELECT COUNT(*) ") + orders),
        number(sindor, QStringLiteral("SELECT COUNT(DISTINCT H.I_K_ID) ") + kMonthCards))
        << seen(sindor).toStdString();
    // To the cent: the orders pay what the cards had left, and nothing is
    // left on the cards.
    EXPECT_NEAR(
        value(sindor,
            QStringLiteral("SELECT SUM(R.SUM_PALGA_AK_VAL) FROM PALGAORDERI_READ R JOIN PALGAORDERI_HEAD O "
                           "ON O.PALGAORDERI_HEAD_ID = R.PALGAORDERI_HEAD_ID WHERE O.P_PER_ID = %1 AND "
                           "O.STATE = 0")
                .arg(period)),
        toPay, 0.001);
    EXPECT_NEAR(value(sindor, unpaid), 0, 0.001);

    // Kadri's order of the month from the list (her order of the demo's
    // month stands there too), changed into a new version and recalculated.
    const int nr = number(
        sindor, QStringLiteral("SELECT O.PALGAORDERI_NR ") + orders + QStringLiteral(" AND O.I_K_ID = 3"));
    sindor.menu(
        { QStringLiteral("Tööprotsess"), QStringLiteral("Palgaorderid"), QStringLiteral("Ava (otsi)") });
    QWidget *list = sindor.activeWindow();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Palgaorderid"));
    QAbstractItemView *grid = road::firstView(*list);
    ASSERT_TRUE(grid);
    // The row is picked by the order's number, since her name stands on more than one row of the
    // list.
    ASSERT_TRUE(road::standOn(*grid, QStringLiteral("Orderi nr"), QString::number(nr)))
        << road::headers(*grid).join('|').toStdString();
    road::click(*list, QStringLiteral("Ava"));
    // The order may take a moment to open; the wait ends as soon as a window other than the list
    // is active, or after three seconds.
    road::waitFor([&] { return sindor.activeWindow() != list; }, 3000);
    QWidget *order = sindor.activeWindow();
    ASSERT_TRUE(order);
    EXPECT_TRUE(order->windowTitle().contains(QStringLiteral("Kadri Kuusk")))
        << order->windowTitle().toStdString();
    EXPECT_TRUE(order->windowTitle().contains(QStringLiteral("nr. %1").arg(nr)))
        << order->windowTitle().toStdString();
    QAbstractItemView *rows = road::firstView(*order);
    ASSERT_TRUE(rows);
    EXPECT_TRUE(road::headers(*rows).contains(QStringLiteral("Tasuliigi nimetus")))
        << road::headers(*rows).join('|').toStdString();
    EXPECT_FALSE(road::column(*rows, QStringLiteral("Tasuliigi nimetus")).value(0).trimmed().isEmpty());
    road::showEachTab(*order);
    // Read before the change, to be compared with the new version's sum further down.
    const double net = value(
        sindor, QStringLiteral("SELECT O.VALJA_MAKSTA ") + orders + QStringLiteral(" AND O.I_K_ID = 3"));
    EXPECT_GT(net, 0);
    sindor.boxes().clearSeen();
    road::click(*order, QStringLiteral("Muuda"));
    road::windowMenu(*order, { QStringLiteral("Dokument"), QStringLiteral("Arvuta üle") });
    road::click(*order, QStringLiteral("Salvesta"));
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    // The same query now finds version 2, so the new version has taken over STATE = 0 from the
    // first one.
    EXPECT_EQ(
        number(sindor, QStringLiteral("SELECT O.VERSIOON ") + orders + QStringLiteral(" AND O.I_K_ID = 3")),
        2)
        << seen(sindor).toStdString();
    // The new version pays the cards as the old one did.
    EXPECT_NEAR(value(sindor, unpaid), 0, 0.001);
    // Nothing that the pay depends on was altered, so recalculating must give the same sum to pay
    // out.
    EXPECT_NEAR(value(sindor,
                    QStringLiteral("SELECT O.VALJA_MAKSTA ") + orders + QStringLiteral(" AND O.I_K_ID = 3")),
        net, 0.001);

    // Paid in cash with its payout document, as the payout would mark it,
    // then confirmed from the window: the entry is there.
    road::companySql(
        QStringLiteral("UPDATE PALGAORDERI_HEAD SET MAKSE_SEISUND = 2, MAKSE_YLEK_SULAS = 1, "
                       "VM_DOK_NIMI = 'Kassa väljaminek', VM_DOK_NR = '17', VM_DOK_KUUP = '2026-12-31' "
                       "WHERE P_PER_ID = %1 AND STATE = 0 AND I_K_ID = 3")
            .arg(period));
    // The row was changed by SQL behind the open window, so the window has to read it again before
    // the order is confirmed from there.
    road::windowMenu(*order, { QStringLiteral("Dokument"), QStringLiteral("Värskenda") });
    sindor.boxes().clearSeen();
    road::click(*order, QStringLiteral("Kinnita"));
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    // One row is counted only if the order is confirmed and its KANDE_HEAD_ID leads to a journal
    // entry that exists with STATE 0; a confirmation without an entry gives 0.
    EXPECT_EQ(
        number(sindor,
            QStringLiteral("SELECT COUNT(*) ") + orders
                + QStringLiteral(" AND O.I_K_ID = 3 AND O.KINNITATUD IS NOT NULL AND EXISTS (SELECT 1 FROM "
                                 "KANDE_HEAD K WHERE K.HEAD_ID = O.KANDE_HEAD_ID AND K.STATE = 0)")),
        1)
        << seen(sindor).toStdString();
    // A confirmed order is not changed.
    sindor.boxes().clearSeen();
    sindor.boxes().answer(QStringLiteral("OK"));
    road::click(*order, QStringLiteral("Muuda"));
    EXPECT_TRUE(seen(sindor).contains(QStringLiteral("Dokument on kinnitatud, ei saa muuta!")))
        << seen(sindor).toStdString();
    road::closeWindow(*order);

    // Kadri's order to a PDF file of the rule's name in the chosen folder.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The menu command saves the active document, so the list has to stand on her row again.
    ASSERT_TRUE(road::standOn(*grid, QStringLiteral("Orderi nr"), QString::number(nr)));
    sindor.boxes().clearSeen();
    sindor.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, folder.path()); });
    road::windowMenu(*list,
        { QStringLiteral("Dokument"), QStringLiteral("Salvesta PDF"), QStringLiteral("Aktiivne dokument") });
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    const QStringList files = QDir(folder.path()).entryList(QDir::Files);
    // The folder was made empty for this step, so its single file comes from the command just
    // given.
    ASSERT_EQ(files.size(), 1) << seen(sindor).toStdString();
    // The name is built from the company, the person with an underscore for the space, the
    // 31.12.2026 typed when the orders were made, and the number: order 7 would end in
    // 20261231-nr-7.pdf.
    EXPECT_EQ(files.first(), QStringLiteral("Tasumakseorder-Demo1-Kadri_Kuusk-20261231-nr-%1.pdf").arg(nr));
    const QString text = road::pdfText(QDir(folder.path()).filePath(files.first()));
    EXPECT_TRUE(text.contains(QStringLiteral("PALGAORDER"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Kadri Kuusk"))) << text.toStdString();
    // Her month's salary as money, named.
    EXPECT_TRUE(text.contains(QStringLiteral("Kuupalk"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1 800,00"))) << text.toStdString();

    // The demo stays as the other roads expect it: no orders of the month,
    // its cards open.
    road::closeWindow(*list);
    // There is no STATE condition here, so the replaced first version of the changed order goes as
    // well.
    road::companySql(QStringLiteral("DELETE FROM PALGAORDERI_HEAD WHERE P_PER_ID = %1").arg(period));
    // With the paid sums at 0 the cards' whole calculated amounts count as unpaid again.
    road::companySql(
        QStringLiteral("UPDATE PALGA_AK_KOOND SET MAKSTUD_VAL = 0 WHERE PALGA_AK_HEAD_ID IN (SELECT "
                       "PALGA_AK_HEAD_ID FROM PALGA_AK_HEAD WHERE P_PER_ID = %1)")
            .arg(period));
    road::companySql(
        QStringLiteral("UPDATE PALGA_AK_HEAD SET KINNITATUD = NULL, KANDE_HEAD_ID = NULL WHERE P_PER_ID = %1")
            .arg(period));
}

TEST(SindorRoad, ANewBlankPayOrderIsOpenedAndLeavesNothingWhenLeftUnsaved)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const QString count = QStringLiteral("SELECT COUNT(*) FROM PALGAORDERI_HEAD");
    // The demo has orders of its own, so the count is compared with itself and not with 0.
    const int before = number(sindor, count);
    sindor.menu(
        { QStringLiteral("Tööprotsess"), QStringLiteral("Palgaorderid"), QStringLiteral("Uus tühi order") });
    QWidget *order = sindor.activeWindow();
    ASSERT_TRUE(order);
    EXPECT_TRUE(order->windowTitle().startsWith(QStringLiteral("Palgaorder")))
        << order->windowTitle().toStdString();
    EXPECT_TRUE(order->windowTitle().endsWith(QStringLiteral(" - UUS")))
        << order->windowTitle().toStdString();
    // Closing the unsaved order raises a question; the answer no must leave no row behind.
    sindor.boxes().answer(QStringLiteral("Ei"));
    road::closeWindow(*order);
    EXPECT_EQ(number(sindor, count), before);
}

} // namespace sindorroad::payordersroad
