// The net-to-gross calculator from Sindor's menu on the demo company, giving
// back the Tax and Customs Board's gross of each year's net.

#include "programs/sindor/mainwin/fmainpalk.h"

#include "tests/programs/sindor/roads/sindorroads.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QDate>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace sindorroad::employeesroad
{
namespace
{

const QStringList kCalculator = { QStringLiteral("Aruanded"), QStringLiteral("Netost bruto kalkulaator") };

// A missing edit gives "<no ...>" with its name, which no check here expects, so a renamed edit
// shows up in the failure text.
QString text(QWidget &window, const char *name)
{
    auto *edit = window.findChild<QLineEdit *>(QLatin1String(name));
    return edit ? edit->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// The row whose column shows the text, chosen with the list's button.
road::Boxes::Fill chooseRow(const QString &column, const QString &value, const QString &button)
{
    // The arguments are copied into the function, which runs only when the chooser opens. If the
    // row is not found it returns without clicking the button, and the check of the edit's text
    // after the choice fails.
    return [=](QWidget &list) {
        QAbstractItemView *rows = road::firstView(list);
        ASSERT_TRUE(rows);
        ASSERT_TRUE(road::waitFor([&] { return rows->model()->rowCount() > 0; }, 5000));
        ASSERT_TRUE(road::standOn(*rows, column, value))
            << road::column(*rows, column).join(' ').toStdString();
        road::click(list, button);
    };
}

void retype(QWidget &window, const QString &label, const QString &value)
{
    road::clickInto(window, label);
    // Selecting the old text makes the typing replace it, which the calculator needs as one window
    // serves all the cases.
    if (auto *edit = qobject_cast<QLineEdit *>(road::focused())) edit->selectAll();
    road::type(value);
}

} // namespace

// One window is used throughout: first with nothing chosen, then for four nets in turn, then for a
// refused one. Closing it must drop everything that was entered.
TEST(SindorRoad, TheCalculatorGivesBackTheGrossOfEachYearsNet)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    road::Boxes &boxes = sindor.boxes();
    sindor.menu(kCalculator);
    QWidget *calculator = sindor.activeWindow();
    ASSERT_TRUE(calculator);
    EXPECT_EQ(calculator->windowTitle(), QStringLiteral("Netost bruto kalkulaator"));
    EXPECT_EQ(
        text(*calculator, "edMakseKuupaev"), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_EQ(text(*calculator, "edVarasemNetoSumma"), QStringLiteral("0,00"));

    // Nothing chosen: the person is asked for first.
    boxes.answer(QStringLiteral("OK"));
    // Clicked before anything is chosen, so the message about the missing person is the one to
    // come; its OK is already queued.
    road::click(*calculator, QStringLiteral("Arvuta"));
    EXPECT_TRUE(seen(sindor).contains(QStringLiteral("Isik on kohustuslik!"))) << seen(sindor).toStdString();

    boxes.handle(chooseRow(QStringLiteral("Perenimi"), QStringLiteral("Kuusk"), QStringLiteral("OK")));
    road::clickInto(*calculator, QStringLiteral("Isik"));
    road::press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(text(*calculator, "edIsik"), QStringLiteral("Kadri Kuusk")) << seen(sindor).toStdString();
    // The row is found by its code, KUUPALK, but the edit then shows the name, Kuupalk.
    boxes.handle(chooseRow(QStringLiteral("Kood"), QStringLiteral("KUUPALK"), QStringLiteral("OK")));
    road::clickInto(*calculator, QStringLiteral("Tasuliik"));
    road::press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(text(*calculator, "edTooTasuLiik"), QStringLiteral("Kuupalk")) << seen(sindor).toStdString();

    // The texts are compared as shown, decimal comma included. One net is typed with a point,
    // "1223.80", and has to be read the same way.
    struct Case {
        const char *day, *net, *gross, *taxFree;
    };
    // Kadri withholds 1.6 % and 2 %. 2025: 1,850.00 leaves 1,783.40 after
    // them; the allowance 654 - 650 * 654 / 900 = 181.67, the tax 22 % of
    // 1,601.73 = 352.38, the net 1,431.02, and the allowance shown is the
    // one the pay order computes on that gross.
    const Case cases[] = {
        { "31.01.2024", "763,18", "820,00", "654,00" },
        { "31.01.2025", "1223.80", "1\u00a0500,00", "436,00" },
        { "31.01.2025", "1431,02", "1\u00a0850,00", "181,67" },
        { "31.01.2026", "2033,80", "2\u00a0500,00", "700,00" },
    };
    // The person and the pay type stay chosen; only the day and the net change. For 2024, a gross
    // of 820.00 less 3.6 % is 790.48, less 654.00 leaves 136.48, and 20 % of that is 27.30, so the
    // net is 763.18.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.day);
        retype(*calculator, QStringLiteral("Maksekuupäev"), QLatin1String(c.day));
        retype(*calculator, QStringLiteral("Makse netosumma"), QLatin1String(c.net));
        road::click(*calculator, QStringLiteral("Arvuta"));
        EXPECT_EQ(boxes.pending(), 0) << seen(sindor).toStdString();
        // The expected gross holds a no-break space between the thousands, which takes two bytes
        // in UTF-8, so it is read with fromUtf8. The typed day and net are plain ASCII, where
        // Latin-1 does.
        EXPECT_EQ(text(*calculator, "edBrutoSumma"), QString::fromUtf8(c.gross))
            << seen(sindor).toStdString();
        EXPECT_EQ(text(*calculator, "edMVT"), QString::fromUtf8(c.taxFree));
    }

    // A negative net is refused and the last results stay.
    boxes.answer(QStringLiteral("OK"));
    retype(*calculator, QStringLiteral("Makse netosumma"), QStringLiteral("-1"));
    road::click(*calculator, QStringLiteral("Arvuta"));
    EXPECT_TRUE(seen(sindor).contains(QStringLiteral("Negatiivne summa ei ole toetatud!")));
    // This is the gross of the last case in the table, so a case added after it changes the text
    // expected here.
    EXPECT_EQ(text(*calculator, "edBrutoSumma"), QStringLiteral("2\u00a0500,00"));

    // Closed and chosen again: a fresh window.
    road::click(*calculator, QStringLiteral("Sulge"));
    // The old window has to be gone before the menu is used, or the active window could still be
    // that one with its results.
    road::settle();
    sindor.menu(kCalculator);
    QWidget *again = sindor.activeWindow();
    ASSERT_TRUE(again);
    // The gross starts empty, not as "0,00", and the person is not kept either, while the date is
    // today's again.
    EXPECT_EQ(text(*again, "edBrutoSumma"), QString());
    EXPECT_EQ(text(*again, "edIsik"), QString());
    EXPECT_EQ(text(*again, "edMakseKuupaev"), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
}

} // namespace sindorroad::employeesroad
