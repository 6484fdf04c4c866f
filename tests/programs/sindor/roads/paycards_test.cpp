// The month's pay cards from Sindor's menus on the demo: computed, listed
// with Estonian captions, one opened with its rows and totals, all
// confirmed with their journal entries, one un-confirmed and confirmed
// again from its window, and one written to a PDF file by the list; and a
// new blank card opened for the person and period chosen.

#include "programs/sindor/mainwin/fmainpalk.h"

#include "common/shell/owncontrols.h"
#include "tests/programs/sindor/roads/sindorroads.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace sindorroad::paycardsroad
{
namespace
{

// Menu captions from the outermost inwards, in the form sindor.menu() takes; they have to match
// the Estonian menu texts exactly.
const QStringList kCompute = { QStringLiteral("Tööprotsess"), QStringLiteral("Palgaperioodid"),
    QStringLiteral("Arvuta perioodi arvestuskaardid") };
const QStringList kConfirmCards = { QStringLiteral("Tööprotsess"), QStringLiteral("Palgaperioodid"),
    QStringLiteral("Kinnita palga arvestuskaardid") };
// Starts at FROM and ends inside the WHERE clause, so users put their own SELECT in front and may
// append further " AND ..." conditions. They rely on the aliases H and P. The date is written out
// here while the period is picked by kOpenMonth, so both must mean the same month.
const QString kMonthCards = QStringLiteral("FROM PALGA_AK_HEAD H JOIN PALGA_PERIOODID P ON P.P_PER_ID = "
                                           "H.P_PER_ID WHERE P.P_PER_ALGUS = '2026-12-01' "
                                           "AND H.STATE = 0");

int number(road::Sindor &sindor, const QString &sql)
{
    // value(0) on an empty list gives a default value, so a query without rows yields 0, the same
    // as a NULL or a real zero.
    return sindor.companyRows(sql).value(0).value(0).toInt();
}

double sum(const QStringList &shown)
{
    // Adds the amounts as the grid displays them, so the comparison covers what the user sees.
    // Blank cells are skipped, and a column without rows gives 0.
    double total = 0;
    for (const QString &text : shown)
        if (!text.trimmed().isEmpty()) total += road::shownAmount(text);
    return total;
}

// Kadri's card opened from the list with "Ava".
QWidget *openKadri(road::Sindor &sindor, QWidget &list)
{
    QAbstractItemView *grid = road::firstView(list);
    // "Ava" acts on the row stood on, so the row is chosen first. Without a grid or a row for her
    // the result is null, which callers assert against.
    if (!grid || !road::standOn(*grid, QStringLiteral("Isik"), QStringLiteral("Kadri Kuusk"))) return nullptr;
    road::click(list, QStringLiteral("Ava"));
    // Waits until some window other than the list is active. If that never happens, the window
    // active at the end of the wait is returned, so a non-null result alone does not prove that
    // the card opened.
    road::waitFor([&] { return sindor.activeWindow() != &list; }, 3000);
    return sindor.activeWindow();
}

} // namespace

TEST(SindorRoad, TheMonthsPayCardsAreConfirmedPostedAndPrinted)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    // Answers are queued before the menu call that raises the box. The pending() check afterwards
    // fails if one was left unused.
    sindor.boxes().answer(QStringLiteral("OK"), thenRunsSummary(sindor, choosePeriod(sindor, kOpenMonth)));
    sindor.menu(kCompute);
    ASSERT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    // The count is asserted because later checks build on it: the rows in the list, the number in
    // the summary message and the number of posted cards.
    const int cards = number(sindor, QStringLiteral("SELECT COUNT(*) ") + kMonthCards);
    ASSERT_EQ(cards, 12);
    const int period = number(
        sindor, QStringLiteral("SELECT P_PER_ID FROM PALGA_PERIOODID WHERE P_PER_ALGUS = '2026-12-01'"));

    // The list, told to be filtered, narrowed to the month.
    sindor.boxes().clearSeen();
    // The boxes seen so far were cleared just before, so the text checked below can only come from
    // a box raised by this step.
    sindor.boxes().answer(QStringLiteral("OK"));
    sindor.menu(kConfirmCards);
    EXPECT_TRUE(seen(sindor).contains(QStringLiteral("Valige filtriga sobivad kaardid")))
        << seen(sindor).toStdString();
    QWidget *list = sindor.activeWindow();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Palga arvestuskaardid"));
    // road::type() names no widget, so the field has to be clicked first to receive the keys. The
    // filter takes the period's id, not its date.
    road::clickInto(*list, QStringLiteral("Periood"));
    road::type(QString::number(period));
    road::click(*list, QStringLiteral("Otsi"));
    QAbstractItemView *grid = road::firstView(*list);
    ASSERT_TRUE(grid);
    const QStringList captions = road::headers(*grid);
    for (const char *caption : { "Kaardi nr", "Isik", "Perioodi algus", "Seisund", "Arvestatud" })
        EXPECT_TRUE(captions.contains(QString::fromUtf8(caption))) << captions.join('|').toStdString();
    // A caption made only of capitals and underscores is a bare database column name: "P_PER_ID"
    // would match and fail, while "Kaardi nr" passes because of its small letters.
    for (const QString &caption : captions)
        EXPECT_FALSE(QRegularExpression(QStringLiteral("^[A-Z_]+$")).match(caption).hasMatch())
            << caption.toStdString();
    EXPECT_EQ(road::column(*grid, QStringLiteral("Isik")).size(), cards);

    // Kadri's card: its rows, and its totals that add up to them.
    const int kadriNr = number(
        sindor, QStringLiteral("SELECT H.PALGA_AK_NR ") + kMonthCards + QStringLiteral(" AND H.I_K_ID = 3"));
    // The subquery is closed by the parenthesis added after kMonthCards, and as it is compared
    // with "=", it must find a single card for person 3 in the month.
    const double kadriGross
        = sindor
              .companyRows(QStringLiteral("SELECT SUM(R.SUM_VAL) FROM PALGA_AK_READ R WHERE "
                                          "R.PALGA_AK_HEAD_ID = (SELECT H.PALGA_AK_HEAD_ID ")
                  + kMonthCards + QStringLiteral(" AND H.I_K_ID = 3)"))
              .value(0)
              .value(0)
              .toDouble();
    // Without this, a card with no rows would pass the sums below, as an empty column also adds up
    // to 0.
    ASSERT_GT(kadriGross, 0);
    QWidget *card = openKadri(sindor, *list);
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->windowTitle().contains(QStringLiteral("Kadri Kuusk")))
        << card->windowTitle().toStdString();
    EXPECT_TRUE(card->windowTitle().contains(QStringLiteral("nr. %1").arg(kadriNr)));
    QAbstractItemView *rows = road::firstView(*card);
    ASSERT_TRUE(rows);
    EXPECT_TRUE(road::headers(*rows).contains(QStringLiteral("Tasuliik")))
        << road::headers(*rows).join('|').toStdString();
    // The tolerance absorbs floating point rounding but is far below a cent, so a difference of
    // 0.01 still fails.
    EXPECT_NEAR(sum(road::column(*rows, QStringLiteral("Summa"))), kadriGross, 0.001);
    // The tab is brought up before the views are collected, and the first view found is then taken
    // as the totals grid.
    ASSERT_TRUE(road::showTab(*card, QStringLiteral("Kokku")));
    QList<QAbstractItemView *> totals = road::views(*card);
    ASSERT_FALSE(totals.isEmpty());
    EXPECT_NEAR(sum(road::column(*totals.first(), QStringLiteral("Arvestatud"))), kadriGross, 0.001)
        << road::headers(*totals.first()).join('|').toStdString();
    // The list is worked with next, and openKadri() later waits for the active window to change
    // away from it.
    road::closeWindow(*card);

    // Every card confirmed, each with its valid entry, and the list says so.
    sindor.boxes().clearSeen();
    sindor.boxes().answer(QStringLiteral("OK"));
    road::click(*list, QStringLiteral("Kinnita kõik"));
    EXPECT_EQ(sindor.boxes().pending(), 0);
    EXPECT_EQ(lastSeen(sindor), QStringLiteral("Kinnitatud kaarte: %1").arg(cards));
    EXPECT_EQ(
        number(sindor,
            QStringLiteral("SELECT COUNT(*) ") + kMonthCards + QStringLiteral(" AND H.KINNITATUD IS NULL")),
        0);
    // Counts a card only if it is confirmed and its KANDE_HEAD_ID leads to an entry with STATE 0.
    // It is used three times: 12 after confirming all, 11 once Kadri's card is un-confirmed, 12
    // again after the last confirmation.
    const QString postedCards = QStringLiteral("SELECT COUNT(*) ") + kMonthCards
        + QStringLiteral(
            " AND H.KINNITATUD IS NOT NULL AND EXISTS (SELECT 1 FROM KANDE_HEAD K WHERE K.HEAD_ID = "
            "H.KANDE_HEAD_ID AND K.STATE = 0)");
    EXPECT_EQ(number(sindor, postedCards), cards);

    // Kadri's card un-confirmed from its window: its entry goes; confirmed
    // again, it has one.
    card = openKadri(sindor, *list);
    ASSERT_TRUE(card);
    sindor.boxes().clearSeen();
    road::windowMenu(*card, { QStringLiteral("Dokument"), QStringLiteral("Kinnitus maha") });
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    EXPECT_EQ(number(sindor, postedCards), cards - 1) << seen(sindor).toStdString();
    // The count above shows that exactly one card lost its entry; this shows that it is hers.
    EXPECT_EQ(number(sindor,
                  QStringLiteral("SELECT COUNT(*) ") + kMonthCards
                      + QStringLiteral(" AND H.I_K_ID = 3 AND H.KINNITATUD IS NULL")),
        1);
    road::click(*card, QStringLiteral("Kinnita"));
    EXPECT_EQ(number(sindor, postedCards), cards) << seen(sindor).toStdString();

    // Its versions, newest first, with Estonian captions.
    QString historyTitle;
    QStringList historyCaptions;
    int versions = 0;
    // The handler fills the locals above by reference while the history window is open, and they
    // are checked after the click returns. A failed ASSERT in here leaves only the lambda, so the
    // outer checks would then meet empty captions and 0 versions.
    sindor.boxes().handle([&](QWidget &history) {
        historyTitle = history.windowTitle();
        QAbstractItemView *view = road::firstView(history);
        ASSERT_TRUE(view);
        historyCaptions = road::headers(*view);
        versions = view->model()->rowCount();
        road::click(history, QStringLiteral("Loobu"));
    });
    road::click(*card, QStringLiteral("Ajalugu"));
    EXPECT_EQ(historyTitle, QStringLiteral("Palgaarvestuskaardi nr.%1 ajalugu").arg(kadriNr));
    EXPECT_TRUE(historyCaptions.contains(QStringLiteral("Versioon")))
        << historyCaptions.join('|').toStdString();
    EXPECT_GE(versions, 1);
    road::closeWindow(*card);

    // Kadri's card to a PDF file of the rule's name in the chosen folder.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // "Aktiivne dokument" is meant for the row stood on, so the list is put on Kadri again after
    // the work in her card's window.
    ASSERT_TRUE(road::standOn(*grid, QStringLiteral("Isik"), QStringLiteral("Kadri Kuusk")));
    sindor.boxes().clearSeen();
    // Only the folder is given; the file name is the program's own. For a card number 7 it would
    // have to be Tasuarvestuskaart-Demo1-Kadri_Kuusk-202612-nr-7.pdf, with 202612 for December
    // 2026.
    sindor.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, folder.path()); });
    road::windowMenu(*list,
        { QStringLiteral("Dokument"), QStringLiteral("Salvesta PDF"), QStringLiteral("Aktiivne dokument") });
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    const QString pdf
        = QDir(folder.path())
              .filePath(QStringLiteral("Tasuarvestuskaart-Demo1-Kadri_Kuusk-202612-nr-%1.pdf").arg(kadriNr));
    const QString text = road::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("PALGAARVESTUSKAART")))
        << QDir(folder.path()).entryList().join('|').toStdString() << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Kadri Kuusk"))) << text.toStdString();
    // One file in the fresh folder shows that the other cards in the list were not written too.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);

    // The demo stays as the other roads expect it: the month's cards open.
    road::companySql(
        QStringLiteral("UPDATE PALGA_AK_HEAD SET KINNITATUD = NULL, KANDE_HEAD_ID = NULL WHERE P_PER_ID = %1")
            .arg(period));
}

TEST(SindorRoad, ANewBlankCardIsOpenedForThePersonAndPeriodChosen)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    // Runs inside the handling of the parameters dialog, so a second handler, for the persons'
    // list, is queued from within the first. It must be in place before ClickButton() opens that
    // list.
    const auto choosePerson = [&sindor](QWidget &dialog) {
        auto *person = dialog.findChild<TEditBtn *>(QStringLiteral("edIsik"));
        ASSERT_TRUE(person);
        sindor.boxes().handle([](QWidget &list) {
            QAbstractItemView *grid = road::firstView(list);
            ASSERT_TRUE(grid);
            // The list may still be without a model or rows when the handler gets it, so rows are
            // awaited before one is looked for.
            road::waitFor([&] { return grid->model() && grid->model()->rowCount() > 0; }, 3000);
            EXPECT_TRUE(road::standOnText(*grid, QStringLiteral("Kadri Kuusk")));
            road::click(list, QStringLiteral("OK"));
        });
        person->ClickButton();
    };
    sindor.boxes().answer(QStringLiteral("OK"), [&](QWidget &dialog) {
        choosePeriod(sindor, kOpenMonth)(dialog);
        choosePerson(dialog);
    });
    sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Palga arvestuskaardid"),
        QStringLiteral("Uus tühi kaart") });
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    QWidget *card = sindor.activeWindow();
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->windowTitle().contains(QStringLiteral("Kadri Kuusk")))
        << card->windowTitle().toStdString();
    EXPECT_TRUE(card->windowTitle().endsWith(QStringLiteral(" - UUS"))) << card->windowTitle().toStdString();

    // A row's pay kind chosen from the pay kinds' list: the row takes the
    // kind and shows its name, and nothing is refused.
    road::windowMenu(*card, { QStringLiteral("Dokument"), QStringLiteral("Lisa rida") });
    auto *rows = card->findChild<QAbstractItemView *>(QStringLiteral("ReadDBGrid"));
    ASSERT_TRUE(rows);
    // QApplication::focusWidget() below and the key presses depend on the active window and its
    // focus, so both are set explicitly.
    QApplication::setActiveWindow(rows->window());
    rows->setFocus(Qt::MouseFocusReason);
    // indexOf() gives -1 for a missing caption, which the next check catches before the position
    // is used as the model column.
    const int kindColumn = int(road::headers(*rows).indexOf(QStringLiteral("Tasuliik")));
    ASSERT_GE(kindColumn, 0) << road::headers(*rows).join('|').toStdString();
    const QModelIndex kindCell = rows->model()->index(0, kindColumn);
    // visualRect() is in viewport coordinates, so the click goes to the viewport and not to the
    // grid itself.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, rows->visualRect(kindCell).center());
    road::settle(0);
    // The click may already have opened the cell's editor; F2 is pressed only if it has not.
    if (!qobject_cast<TEditBtn *>(QApplication::focusWidget())) road::press(Qt::Key_F2);
    ASSERT_TRUE(qobject_cast<TEditBtn *>(QApplication::focusWidget())) << "the pay kind cell has no chooser";
    sindor.boxes().clearSeen();
    sindor.boxes().handle([](QWidget &list) {
        QAbstractItemView *kinds = road::firstView(list);
        ASSERT_TRUE(kinds);
        road::waitFor([&] { return road::showsText(*kinds, QStringLiteral("KUUPALK")); }, 3000);
        ASSERT_TRUE(road::standOnText(*kinds, QStringLiteral("KUUPALK")));
        road::click(list, QStringLiteral("OK"));
    });
    // Alt+Down opens the chooser of the focused editor, so the handler for the pay kinds' list has
    // to be queued before it.
    road::press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    // The one box seen is the pay kinds' list itself; a refusal shown in a box would make it two.
    EXPECT_EQ(sindor.boxes().seen().size(), 1) << seen(sindor).toStdString();
    EXPECT_EQ(road::column(*rows, QStringLiteral("Tasuliik")).value(0).trimmed(), QStringLiteral("KUUPALK"));
    EXPECT_FALSE(road::column(*rows, QStringLiteral("Tasuliigi nimetus")).value(0).trimmed().isEmpty())
        << road::column(*rows, QStringLiteral("Tasuliigi nimetus")).join('|').toStdString();

    // Left unsaved, it leaves no card behind.
    const int before
        = number(sindor, QStringLiteral("SELECT COUNT(*) FROM PALGA_AK_HEAD WHERE LISAKAART = 1"));
    // "Ei" declines the question raised on closing. The count is compared with the one taken
    // before, not with 0, so other cards with LISAKAART = 1 in the demo do not disturb the check.
    sindor.boxes().answer(QStringLiteral("Ei"));
    road::closeWindow(*card);
    EXPECT_EQ(
        number(sindor, QStringLiteral("SELECT COUNT(*) FROM PALGA_AK_HEAD WHERE LISAKAART = 1")), before);
}

} // namespace sindorroad::paycardsroad
