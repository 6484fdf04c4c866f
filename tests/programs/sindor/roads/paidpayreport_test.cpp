// The paid pay summary of the demo's month from Sindor's menu: the month's
// cards computed and confirmed and made into orders from the menus, then
// "Aruanded" → "Väljamakstud tasude koond" for the month with the tax kinds
// as columns: one line per person on the payment day, the totals and each
// tax kind's column as the orders hold them, and the taxes of the line the
// bookkeeper stands on.

#include "common/shell/owncontrols.h"
#include "programs/sindor/mainwin/fmainpalk.h"

#include "tests/programs/sindor/roads/sindorroads.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace sindorroad::paidpayreportroad
{
namespace
{

// The caption must match in full, so "ei" never picks "ei (orderid eraldi)". A caption that is not
// there is recorded as a failure without stopping the caller: the dialog then goes on with the
// choice it had.
void chooseRadio(QWidget &dialog, const QString &caption)
{
    for (QRadioButton *b : dialog.findChildren<QRadioButton *>())
        if (b->text() == caption) {
            // A click rather than setChecked, so that the dialog also gets the clicked signal a
            // user's choice sends.
            b->click();
            return;
        }
    ADD_FAILURE() << "no choice " << caption.toStdString();
}

// The first cell of the first row as a number. No row and a null both give 0, so a SUM over
// nothing compares as zero; ids and counts are read through it too and cast to int by the caller.
double value(road::Sindor &sindor, const QString &sql)
{
    return sindor.companyRows(sql).value(0).value(0).toDouble();
}

// Adds up the amounts as the grid shows them, not as its model holds them, so the callers also
// check the formatting. Blank cells count as nothing.
double columnSum(QAbstractItemView &grid, const QString &caption)
{
    double sum = 0;
    for (const QString &text : road::column(grid, caption))
        if (!text.trimmed().isEmpty()) sum += road::shownAmount(text);
    return sum;
}

// The user's double click on a cell of the row.
void doubleClick(QTableView &grid, int row, int column)
{
    // A heading that is not found comes in as -1 from indexOf; the first column is then clicked
    // instead.
    const QPoint at = grid.visualRect(grid.model()->index(row, qMax(0, column))).center();
    // The sequence Qt delivers for a real double click: the second press arrives as the DblClick
    // event, and each of the two is followed by its release.
    for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
             QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease }) {
        // The buttons argument is the state after the event: none is held once the left one is
        // released, while the button that caused the event stays the left one in all four.
        QMouseEvent event(type, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        // An item view takes its mouse events through the viewport, and the point is in the
        // viewport's coordinates. sendEvent handles the event before it returns, so the event can
        // live on the stack.
        QApplication::sendEvent(grid.viewport(), &event);
    }
    road::settle(100);
}

} // namespace

// The steps build on each other: orders need confirmed cards, and the report needs orders. The
// report is run twice, first grouped by payment day with tax columns, then order by order without
// them. What it shows is compared with sums taken straight from the order tables, so no amount is
// fixed here. The period's orders and confirmations are undone at the end.
TEST(SindorRoad, ThePaidPaySummaryOfTheMonthShowsEachPersonsOrdersAndTaxes)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const int period = int(value(
        sindor, QStringLiteral("SELECT P_PER_ID FROM PALGA_PERIOODID WHERE P_PER_ALGUS = '2026-12-01'")));

    // The month's cards computed, confirmed and paid in full by orders paid
    // on its last day.
    computeAndConfirmCards(
        sindor, period, [&](QWidget &dialog) { chooseListedPeriod(sindor, dialog, kOpenMonth); });
    sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Tasude väljamaksmine"),
        QStringLiteral("Koosta palgaorderid") });
    QWidget *making = sindor.activeWindow();
    ASSERT_TRUE(making);
    QAbstractItemView *sums = road::firstView(*making);
    ASSERT_TRUE(sums);
    const QStringList persons = road::column(*sums, QStringLiteral("Isik"));
    // "KOKKU:" in the person column marks the total of everybody; "kõik" typed there pays all
    // persons in one round.
    const int total = int(persons.indexOf(QStringLiteral("KOKKU:")));
    ASSERT_GE(total, 0) << persons.join('|').toStdString();
    road::typeCell(*sums, total, QStringLiteral("Maksame"), QStringLiteral("kõik"));
    // Both answers are queued before the click on "Koosta" that brings up the boxes: the first
    // sets the dates, the second takes the message after it. The check for nothing pending then
    // proves that both came.
    sindor.boxes().answer(QStringLiteral("OK"), [](QWidget &dialog) {
        auto *payDay = dialog.findChild<QLineEdit *>(QStringLiteral("edMAKSE_KUUP"));
        auto *docDay = dialog.findChild<QLineEdit *>(QStringLiteral("edDOK_KUUP"));
        // A failed assertion here leaves only this handler, not the test.
        ASSERT_TRUE(payDay && docDay);
        docDay->setText(QStringLiteral("31.12.2026"));
        payDay->setText(QStringLiteral("31.12.2026"));
    });
    sindor.boxes().answer(QStringLiteral("OK"));
    road::click(*making, QStringLiteral("Koosta"));
    ASSERT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    road::closeWindow(*making);
    // Begins at FROM and ends inside the WHERE, so a select list can be put before it and a
    // further AND after it. The selects must use the alias O.
    const QString orders
        = QStringLiteral("FROM PALGAORDERI_HEAD O WHERE O.P_PER_ID = %1 AND O.STATE IN (0, 4)").arg(period);
    // Persons, not orders, are counted: grouped by payment day, and with one day for all, the
    // report has to show one line for each person.
    const int people = int(value(sindor, QStringLiteral("SELECT COUNT(DISTINCT O.I_K_ID) ") + orders));
    // With a single person the totals below could not tell a sum from one line's amount.
    ASSERT_GT(people, 1);

    // The report of the month, the tax kinds by their codes.
    sindor.boxes().clearSeen();
    sindor.boxes().answer(QStringLiteral("OK"), [&](QWidget &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Väljamakstud tasude koond"));
        EXPECT_TRUE(road::button(dialog, QStringLiteral("Kõik perioodid")));
        chooseListedPeriod(sindor, dialog, kOpenMonth);
        chooseRadio(dialog, QStringLiteral("Maksekuupäev"));
        // This choice makes the codes, such as "0005", the headings of the tax columns looked for
        // below.
        chooseRadio(dialog, QStringLiteral("Maksuliigi kood"));
    });
    sindor.menu({ QStringLiteral("Aruanded"), QStringLiteral("Väljamakstud tasude koond") });
    ASSERT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    QWidget *report = sindor.activeWindow();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->windowTitle(), QStringLiteral("Väljamakstud tasude koond"));
    auto *params = report->findChild<QListWidget *>(QStringLiteral("lbAruParams"));
    ASSERT_TRUE(params);
    QStringList lines;
    for (int i = 0; i < params->count(); ++i)
        lines << params->item(i)->text();
    // The whole list is compared, so an additional parameter line fails as well. No payment period
    // was chosen, hence "kogu".
    EXPECT_EQ(lines,
        (QStringList {
            QStringLiteral("Palgaperiood: ") + kOpenMonth, QStringLiteral("Makseperiood: kogu") }));

    auto *grid = report->findChild<QTableView *>(QStringLiteral("DBGrid1"));
    ASSERT_TRUE(grid);
    // The result of the wait is not checked: a grid still empty after three seconds fails at the
    // row count below.
    road::waitFor([&] { return grid->model() && grid->model()->rowCount() > 0; }, 3000);
    const QStringList headers = road::headers(*grid);
    for (const char *caption : { "Isiku nimi", "Valuuta", "Maksekuupäev", "Makse seisund", "Tasud kokku",
             "Kinnipeetud maksud", "Väljamakstud", "Maksud kokku", "0001", "0005" })
        EXPECT_TRUE(headers.contains(QString::fromUtf8(caption)))
            << caption << ": " << headers.join('|').toStdString();
    // The road's orders, made and not yet paid out; the demo's of the
    // month before are not of this period.
    const QStringList days = road::column(*grid, QStringLiteral("Maksekuupäev"));
    const QStringList states = road::column(*grid, QStringLiteral("Makse seisund"));
    // The size and the two counts belong together: only when all three equal the number of persons
    // does every line carry this day and this state.
    EXPECT_EQ(days.size(), people);
    EXPECT_EQ(days.count(QStringLiteral("31.12.2026")), people) << days.join('|').toStdString();
    EXPECT_EQ(states.count(QStringLiteral("Pole makstud")), people) << states.join('|').toStdString();
    // Half a cent of tolerance absorbs the rounding of floating-point sums, while a difference of
    // one cent, 0.01, still fails.
    EXPECT_NEAR(columnSum(*grid, QStringLiteral("Väljamakstud")),
        value(sindor, QStringLiteral("SELECT SUM(O.VALJA_MAKSTA) ") + orders), 0.005);
    EXPECT_NEAR(columnSum(*grid, QStringLiteral("Tasud kokku")),
        value(sindor, QStringLiteral("SELECT SUM(O.TASUD_KOKKU) ") + orders), 0.005);
    for (const char *code : { "0001", "0005" })
        EXPECT_NEAR(columnSum(*grid, QLatin1String(code)),
            value(sindor,
                QStringLiteral(
                    "SELECT SUM(M.SUM_VAL) FROM PALGAORDERI_MAKSUD M JOIN PALGAORDERI_HEAD O ON "
                    "O.PALGAORDERI_HEAD_ID = M.PALGAORDERI_HEAD_ID WHERE O.P_PER_ID = %1 AND O.STATE IN "
                    "(0, 4) AND M.ML_KOOD = '%2'")
                    .arg(period)
                    .arg(QLatin1String(code))),
            0.005)
            << code;

    // Kadri's line: her taxes per kind on the first tab.
    ASSERT_TRUE(road::standOn(*grid, QStringLiteral("Isiku nimi"), QStringLiteral("Kadri Kuusk")));
    road::showEachTab(*report);
    auto *taxes = report->findChild<QTableView *>(QStringLiteral("DBGrid2"));
    ASSERT_TRUE(taxes);
    // The query names no tax kind, so the tab has to list all kinds of her orders, not just the
    // two checked as columns.
    EXPECT_NEAR(columnSum(*taxes, QStringLiteral("Maksu summa")),
        value(sindor,
            QStringLiteral(
                "SELECT SUM(M.SUM_VAL) FROM PALGAORDERI_MAKSUD M JOIN PALGAORDERI_HEAD O ON "
                "O.PALGAORDERI_HEAD_ID = M.PALGAORDERI_HEAD_ID WHERE O.P_PER_ID = %1 AND O.STATE IN (0, 4) "
                "AND O.I_K_ID = 3")
                .arg(period)),
        0.005);
    EXPECT_TRUE(road::column(*taxes, QStringLiteral("Maksuliik")).contains(QStringLiteral("0001")));
    // With no lines value(0) gives an empty text, so the check fails instead of reading past the
    // end.
    EXPECT_FALSE(road::column(*taxes, QStringLiteral("Maksuliigi nimi")).value(0).trimmed().isEmpty());
    road::closeWindow(*report);

    // Each order apart, with the card it paid; a double click on Kadri's
    // opens her order. The dialog remembers the period.
    sindor.boxes().answer(QStringLiteral("OK"), [&](QWidget &dialog) {
        auto *edit = dialog.findChild<TEditBtn *>(QStringLiteral("edPalgaPerFilt"));
        ASSERT_TRUE(edit);
        // The field holds the period's id, not its month. This handler chooses no period, so the
        // second report covers December only through what the dialog kept.
        EXPECT_EQ(edit->text(), QString::number(period));
        chooseRadio(dialog, QStringLiteral("ei (orderid eraldi)"));
        chooseRadio(dialog, QStringLiteral("ei"));
    });
    sindor.menu({ QStringLiteral("Aruanded"), QStringLiteral("Väljamakstud tasude koond") });
    ASSERT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    report = sindor.activeWindow();
    ASSERT_TRUE(report);
    grid = report->findChild<QTableView *>(QStringLiteral("DBGrid1"));
    ASSERT_TRUE(grid);
    road::waitFor([&] { return grid->model() && grid->model()->rowCount() > 0; }, 3000);
    EXPECT_FALSE(road::headers(*grid).contains(QStringLiteral("0001"))) << "no tax columns asked";
    const QStringList names = road::column(*grid, QStringLiteral("Isiku nimi"));
    // The row found here is used for every other column below, so the grid must not be sorted or
    // refreshed in between.
    const int kadri = int(names.indexOf(QStringLiteral("Kadri Kuusk")));
    ASSERT_GE(kadri, 0) << names.join('|').toStdString();
    // Her order's id, its number and the card it paid. MAX brings the order's lines down to one
    // card number.
    const QVariantList order
        = sindor
              .companyRows(QStringLiteral("SELECT O.PALGAORDERI_HEAD_ID, O.PALGAORDERI_NR, "
                                          "(SELECT MAX(R.PALGA_AK_NR) FROM PALGAORDERI_READ R "
                                          "WHERE R.PALGAORDERI_HEAD_ID = O.PALGAORDERI_HEAD_ID) ")
                  + orders + QStringLiteral(" AND O.I_K_ID = 3"))
              .value(0);
    // No order gives an empty list; the indexes 0 to 2 below need all three fields.
    ASSERT_EQ(order.size(), 3);
    EXPECT_EQ(
        road::column(*grid, QStringLiteral("Palgaorderi nr")).value(kadri).trimmed(), order[1].toString());
    EXPECT_EQ(road::column(*grid, QStringLiteral("Palgaarvestuskaardid")).value(kadri).trimmed(),
        order[2].toString());
    doubleClick(*grid, kadri, int(road::headers(*grid).indexOf(QStringLiteral("Isiku nimi"))));
    // The window is looked up by the order's id, not by the number shown in the grid. A failure
    // does not end the test, so the clearing up below still runs.
    EXPECT_TRUE(
        road::waitFor([&] { return sindor.main().FindPalgaOrderWindow(order[0].toInt()) != nullptr; }, 3000))
        << seen(sindor).toStdString();
    if (QWidget *window = sindor.main().FindPalgaOrderWindow(order[0].toInt())) road::closeWindow(*window);
    road::closeWindow(*report);

    // The demo stays as the other roads expect it: no orders of the month,
    // its cards open.
    road::companySql(QStringLiteral("DELETE FROM PALGAORDERI_HEAD WHERE P_PER_ID = %1").arg(period));
    // The paid amounts are kept with the cards and have to be set back too, or the cards would
    // still count as paid with their orders gone.
    road::companySql(
        QStringLiteral("UPDATE PALGA_AK_KOOND SET MAKSTUD_VAL = 0 WHERE PALGA_AK_HEAD_ID IN (SELECT "
                       "PALGA_AK_HEAD_ID FROM PALGA_AK_HEAD WHERE P_PER_ID = %1)")
            .arg(period));
    // This opens all cards of the period and takes off their links to the entries.
    road::companySql(
        QStringLiteral("UPDATE PALGA_AK_HEAD SET KINNITATUD = NULL, KANDE_HEAD_ID = NULL WHERE P_PER_ID = %1")
            .arg(period));
}

} // namespace sindorroad::paidpayreportroad
