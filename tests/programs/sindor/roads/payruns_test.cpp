// The runs of a pay month say what they did, on the demo's open month: the
// computation tells the cards it made, the empty one among them and, run
// again, the persons it left because their cards were confirmed; the card
// list's "Kinnita kõik" counts what it confirmed and confirms the empty
// card without an entry; "Koosta" with nothing to pay makes nothing and
// says so, an amount typed into "Maksame" or a word chosen from its list
// is taken on Enter, and the orders made are counted.

#include "tests/programs/sindor/roads/sindorroads.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace sindorroad::payrunsroad
{
namespace
{

const QStringList kCompute = { QStringLiteral("Tööprotsess"), QStringLiteral("Palgaperioodid"),
    QStringLiteral("Arvuta perioodi arvestuskaardid") };
const QString kMonthCards = QStringLiteral("FROM PALGA_AK_HEAD H JOIN PALGA_PERIOODID P ON P.P_PER_ID = "
                                           "H.P_PER_ID WHERE P.P_PER_ALGUS = '2026-12-01' "
                                           "AND H.STATE = 0 AND H.LISAKAART = 0");
// Liis Mets, paid by the hour: without her package in December her card
// gets no row at all.
const int kLiis = 5;

int number(road::Sindor &sindor, const QString &sql)
{
    return sindor.companyRows(sql).value(0).value(0).toInt();
}

int rowOf(QAbstractItemView &grid, const QString &caption, const QString &text, int from = 0)
{
    const QStringList shown = road::column(grid, caption);
    for (int i = from; i < shown.size(); ++i)
        if (shown[i].trimmed() == text) return i;
    return -1;
}

// A click on the cell and F2, as the user opens it for typing.
void openCell(QAbstractItemView &view, int row, const QString &caption)
{
    const int col = int(road::headers(view).indexOf(caption));
    ASSERT_GE(col, 0);
    const QModelIndex cell = view.model()->index(row, col);
    view.scrollTo(cell);
    view.setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.visualRect(cell).center());
    road::settle(0);
    if (!qobject_cast<QLineEdit *>(QApplication::focusWidget())) road::press(Qt::Key_F2);
    ASSERT_TRUE(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
}

// The demo as the other roads know it: her package open, the month's cards
// unconfirmed and without orders.
struct Restore {
    explicit Restore(int period)
        : period(period)
    {
    }
    ~Restore()
    {
        road::companySql(
            QStringLiteral("UPDATE ISIKU_PALGAPAKETT SET KEHTIB_KUNI = NULL WHERE I_K_ID = %1").arg(kLiis));
        road::companySql(QStringLiteral("DELETE FROM PALGAORDERI_HEAD WHERE P_PER_ID = %1").arg(period));
        road::companySql(
            QStringLiteral("UPDATE PALGA_AK_KOOND SET MAKSTUD_VAL = 0 WHERE PALGA_AK_HEAD_ID IN (SELECT "
                           "PALGA_AK_HEAD_ID FROM PALGA_AK_HEAD WHERE P_PER_ID = %1)")
                .arg(period));
        road::companySql(QStringLiteral(
            "UPDATE PALGA_AK_HEAD SET KINNITATUD = NULL, KANDE_HEAD_ID = NULL WHERE P_PER_ID = %1")
                             .arg(period));
    }
    int period;
};

} // namespace

TEST(SindorRoad, EachRunOfThePayMonthSaysWhatItDid)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const int period = number(
        sindor, QStringLiteral("SELECT P_PER_ID FROM PALGA_PERIOODID WHERE P_PER_ALGUS = '2026-12-01'"));
    ASSERT_GT(period, 0);
    Restore restore(period);
    road::companySql(
        QStringLiteral("UPDATE ISIKU_PALGAPAKETT SET KEHTIB_KUNI = '2026-11-30' WHERE I_K_ID = %1")
            .arg(kLiis));

    // The run is told she has no package, goes on, and ends naming her
    // card as the one without any amount.
    sindor.boxes().answer(QStringLiteral("OK"), thenRunsSummary(sindor, choosePeriod(sindor, kOpenMonth), 1));
    sindor.menu(kCompute);
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    EXPECT_TRUE(seen(sindor).contains(QStringLiteral("5: Liis Mets"))) << seen(sindor).toStdString();
    EXPECT_EQ(lastSeen(sindor),
        QStringLiteral("Arvutatud palgaarvestuskaarte: 12\n"
                       "Neist ilma ühegi summata (tööaeg või palgapakett puudub): 1\n* Liis Mets"));
    const QString liisCard = QStringLiteral(" AND H.I_K_ID = %1").arg(kLiis);
    ASSERT_EQ(number(sindor, QStringLiteral("SELECT COUNT(*) ") + kMonthCards + liisCard), 1);
    EXPECT_EQ(
        number(sindor,
            QStringLiteral("SELECT COUNT(*) FROM PALGA_AK_READ R JOIN PALGA_AK_HEAD H ON "
                           "H.PALGA_AK_HEAD_ID = R.PALGA_AK_HEAD_ID WHERE H.STATE = 0 AND H.P_PER_ID = %1 "
                           "AND H.I_K_ID = %2")
                .arg(period)
                .arg(kLiis)),
        0);

    // "Kinnita kõik" confirms all twelve; hers holds nothing to post and is
    // confirmed without an entry, the others each with their own.
    sindor.boxes().clearSeen();
    sindor.boxes().answer(QStringLiteral("OK"));
    sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Palgaperioodid"),
        QStringLiteral("Kinnita palga arvestuskaardid") });
    QWidget *list = sindor.activeWindow();
    ASSERT_TRUE(list);
    road::clickInto(*list, QStringLiteral("Periood"));
    road::type(QString::number(period));
    road::click(*list, QStringLiteral("Otsi"));
    sindor.boxes().clearSeen();
    sindor.boxes().answer(QStringLiteral("OK"));
    road::click(*list, QStringLiteral("Kinnita kõik"));
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    const int liisNr = number(sindor, QStringLiteral("SELECT H.PALGA_AK_NR ") + kMonthCards + liisCard);
    EXPECT_EQ(lastSeen(sindor),
        QStringLiteral("Kinnitatud kaarte: 12\nNeist ilma kandeta, kaardil pole ühtki summat:\n"
                       "kaart nr %1 (Liis Mets)")
            .arg(liisNr));
    EXPECT_EQ(number(sindor,
                  QStringLiteral("SELECT COUNT(*) ") + kMonthCards + liisCard
                      + QStringLiteral(" AND H.KINNITATUD IS NOT NULL AND H.KANDE_HEAD_ID IS NULL")),
        1);
    EXPECT_EQ(number(sindor,
                  QStringLiteral("SELECT COUNT(*) ") + kMonthCards
                      + QStringLiteral(" AND H.KINNITATUD IS NOT NULL AND EXISTS (SELECT 1 FROM KANDE_HEAD K "
                                       "WHERE K.HEAD_ID = H.KANDE_HEAD_ID AND K.STATE = 0)")),
        11);
    road::closeWindow(*list);

    // Run again over the confirmed month: nothing computed, everybody named.
    sindor.boxes().clearSeen();
    sindor.boxes().answer(QStringLiteral("OK"), thenRunsSummary(sindor, choosePeriod(sindor, kOpenMonth), 1));
    sindor.menu(kCompute);
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    EXPECT_TRUE(lastSeen(sindor).startsWith(
        QStringLiteral("Arvutatud palgaarvestuskaarte: 0\n\nJärgmiste isikute palgaarvestuskaardid on juba "
                       "kinnitatud, neid ei saanud üle arvutada!\n* Mari Tamm\n")))
        << lastSeen(sindor).toStdString();
    EXPECT_TRUE(lastSeen(sindor).contains(QStringLiteral("\n* Liis Mets"))) << lastSeen(sindor).toStdString();

    // "Koosta" before any amount is chosen: nothing is made, and it says so.
    sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Tasude väljamaksmine"),
        QStringLiteral("Koosta palgaorderid") });
    QWidget *making = sindor.activeWindow();
    ASSERT_TRUE(making);
    QAbstractItemView *lines = road::firstView(*making);
    ASSERT_TRUE(lines);
    sindor.boxes().clearSeen();
    sindor.boxes().answer(QStringLiteral("OK"));
    road::click(*making, QStringLiteral("Koosta"));
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    EXPECT_EQ(lastSeen(sindor),
        QStringLiteral("Midagi pole välja maksta valitud: kirjutage veergu \"Maksame\" summa, \"kõik\" või "
                       "\"ei maksa\"."));
    const QString orders
        = QStringLiteral("FROM PALGAORDERI_HEAD O WHERE O.P_PER_ID = %1 AND O.STATE = 0").arg(period);
    EXPECT_EQ(number(sindor, QStringLiteral("SELECT COUNT(*) ") + orders), 0);

    // Mari's total: 100 typed and Enter pressed, the cell still the current
    // one. The amount is taken at once and the editor is closed.
    const int mari = rowOf(*lines, QStringLiteral("Tasuliik"), QStringLiteral("KOKKU:"));
    ASSERT_GE(mari, 0) << road::column(*lines, QStringLiteral("Tasuliik")).join('|').toStdString();
    ASSERT_EQ(rowOf(*lines, QStringLiteral("Isik"), QStringLiteral("Mari Tamm")), 0);
    road::typeCell(*lines, mari, QStringLiteral("Maksame"), QStringLiteral("100"));
    EXPECT_FALSE(qobject_cast<QLineEdit *>(QApplication::focusWidget())) << "the cell's editor stays open";
    EXPECT_NEAR(road::shownAmount(road::column(*lines, QStringLiteral("Maksame")).value(mari)), 100, 0.001);
    double lines100 = 0;
    const QStringList paid = road::column(*lines, QStringLiteral("Maksame"));
    for (int i = 0; i < mari; ++i)
        if (!paid[i].trimmed().isEmpty()) lines100 += road::shownAmount(paid[i]);
    EXPECT_NEAR(lines100, 100, 0.001) << "her sum lines share the amount";

    // A word of the cell's list is taken on Enter too, picked with Down or
    // typed whole while the list shows: Jaan's total, all he has left; then
    // "ei maksa" takes him out of the orders again.
    const int jaan = rowOf(*lines, QStringLiteral("Tasuliik"), QStringLiteral("KOKKU:"), mari + 1);
    ASSERT_GT(jaan, mari);
    const double jaanLeft = road::shownAmount(road::column(*lines, QStringLiteral("Maksmata")).value(jaan));
    ASSERT_GT(jaanLeft, 0);
    const auto maksame
        = [&] { return road::shownAmount(road::column(*lines, QStringLiteral("Maksame")).value(jaan)); };
    openCell(*lines, jaan, QStringLiteral("Maksame"));
    for (const auto &[typed, pick] : { std::pair { "kõ", true }, std::pair { "kõik", false } }) {
        SCOPED_TRACE(typed);
        auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(line && line->completer());
        line->selectAll();
        road::type(QString::fromUtf8(typed));
        // The list holds the keyboard while it shows, as the window system
        // gives it to the list.
        QWidget *words = line->completer()->popup();
        ASSERT_TRUE(words->isVisible());
        if (pick) QTest::keyClick(words, Qt::Key_Down);
        QTest::keyClick(words, Qt::Key_Return);
        road::settle(20);
        EXPECT_FALSE(qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            << "the cell's editor stays open";
        EXPECT_NEAR(maksame(), jaanLeft, 0.001);
        // The cell, still the current one, opened again with F2.
        road::press(Qt::Key_F2);
        line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(line);
        line->selectAll();
        road::type(QStringLiteral("ei maksa"));
        road::press(Qt::Key_Return);
        EXPECT_NEAR(maksame(), 0, 0.001);
        road::press(Qt::Key_F2);
    }
    road::press(Qt::Key_Escape);

    // Made: one order, of that amount, and the count told.
    sindor.boxes().clearSeen();
    sindor.boxes().answer(QStringLiteral("OK"), [](QWidget &dialog) {
        auto *payDay = dialog.findChild<QLineEdit *>(QStringLiteral("edMAKSE_KUUP"));
        auto *docDay = dialog.findChild<QLineEdit *>(QStringLiteral("edDOK_KUUP"));
        ASSERT_TRUE(payDay && docDay);
        docDay->setText(QStringLiteral("31.12.2026"));
        payDay->setText(QStringLiteral("31.12.2026"));
    });
    sindor.boxes().answer(QStringLiteral("OK"));
    road::click(*making, QStringLiteral("Koosta"));
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    EXPECT_EQ(lastSeen(sindor), QStringLiteral("Koostatud palgaordereid: 1"));
    EXPECT_EQ(
        number(sindor, QStringLiteral("SELECT COUNT(*) ") + orders + QStringLiteral(" AND O.I_K_ID = 1")), 1);
    EXPECT_NEAR(sindor
                    .companyRows(QStringLiteral("SELECT SUM(R.SUM_PALGA_AK_VAL) FROM PALGAORDERI_READ R JOIN "
                                                "PALGAORDERI_HEAD O ON O.PALGAORDERI_HEAD_ID = "
                                                "R.PALGAORDERI_HEAD_ID WHERE O.P_PER_ID = %1 AND O.STATE = 0")
                                     .arg(period))
                    .value(0)
                    .value(0)
                    .toDouble(),
        100, 0.001);
}

} // namespace sindorroad::payrunsroad
