// Working time from Sindor's menus on the demo company: every working-time
// window and register opens from its command; the demo's employees work by
// the demo's schedule description, and a bookkeeper generates a month's
// schedules, copies them into working times and sees the totals per
// person; a person's schedule is saved with the person chosen from the
// list; and the norm hours of 2026 follow the calendar and the holidays.

#include "common/shell/listtransbaas.h"
#include "common/shell/owncontrols.h"
#include "programs/sindor/mainwin/fmainpalk.h"

#include "tests/programs/sindor/roads/sindorroads.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace sindorroad::workingtimeroad
{

QStringList Path(std::initializer_list<const char *> captions)
{
    QStringList path;
    for (const char *caption : captions)
        path << QString::fromUtf8(caption);
    return path;
}

// The MDI list a command opened, once its grid shows.
QWidget *OpenWindow(road::Sindor &sindor, std::initializer_list<const char *> path)
{
    sindor.menu(Path(path));
    QWidget *window = nullptr;
    road::waitFor([&] {
        window = sindor.activeWindow();
        return window && road::firstView(*window);
    });
    return window;
}

int Count(road::Sindor &sindor, const QString &sql)
{
    return sindor.companyRows(sql).value(0).value(0).toInt();
}

TEST(SindorRoad, EveryWorkingTimeWindowOpensFromItsCommand)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    struct Expected {
        std::initializer_list<const char *> path;
        const char *title;
    };
    const Expected windows[] = {
        { { "Tööprotsess", "Töögraafikud" }, "Töögraafikud" },
        { { "Tööprotsess", "Tööajad" }, "Tööajad" },
        { { "Tööprotsess", "Tööajad kokku" }, "Tööajad kokku" },
        { { "Isikud", "Isikute töögraafiku kirjeldused" }, "Isikute töögraafiku kirjeldused" },
        { { "Tööprotsess", "Palgaperioodid", "Sisesta perioodi andmed", "Sisesta tööajad" }, "Tööajad" },
        { { "Tööprotsess", "Palgaperioodid", "Kontrolli / kinnita tööajad kokku" }, "Tööajad kokku" },
        { { "Tööprotsess", "Tehtud tööühikud" }, "Tehtud tööühikud" },
        { { "Tööprotsess", "Tehtud tooted" }, "Tehtud tooted" },
        { { "Tööprotsess", "Palgaperioodid", "Sisesta perioodi andmed", "Sisesta tehtud tööühikud" },
            "Tehtud tööühikud" },
        { { "Tööprotsess", "Palgaperioodid", "Sisesta perioodi andmed", "Sisesta tehtud tooted" },
            "Tehtud tooted" },
    };
    for (const Expected &expected : windows) {
        SCOPED_TRACE(expected.title);
        QWidget *window = OpenWindow(sindor, expected.path);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(expected.title));
    }
    // One window of each list: the second command brought the first back.
    EXPECT_EQ(sindor.main().MdiArea->subWindowList().size(), 6);

    // The register of descriptions lists the demo's, and its form shows the
    // rows of the working week.
    QStringList names, rowDays;
    QString rowTitle;
    sindor.boxes().handle([&](QWidget &list) {
        if (QAbstractItemView *grid = road::firstView(list)) {
            road::waitFor([&] { return grid->model() && grid->model()->rowCount() > 0; }, 3000);
            names = road::column(*grid, QStringLiteral("Nimetus"));
        }
        sindor.boxes().handle([&](QWidget &form) {
            if (auto *label = form.findChild<QLabel *>(QStringLiteral("lblReadTitle")))
                rowTitle = label->text();
            if (QAbstractItemView *rows = road::firstView(form))
                rowDays = road::column(*rows, QStringLiteral("Nädalapäevade numbrid"));
            static_cast<QDialog &>(form).reject();
        });
        road::click(list, QStringLiteral("Muuda"));
        list.close();
    });
    sindor.menu(Path({ "Baasandmed", "Töögraafiku kirjeldused" }));
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Tööpäevad E-R 8-17"))) << names.join('|').toStdString();
    EXPECT_TRUE(rowTitle.contains(QStringLiteral("nädalapäevade numbrid"))) << rowTitle.toStdString();
    EXPECT_EQ(rowDays, (QStringList { QStringLiteral("1;2;3;4;5"), QStringLiteral("6;7") }));
}

} // namespace sindorroad::workingtimeroad

namespace sindorroad::workingtimeroad
{

const QString kMarch = QStringLiteral("01.03.2026-31.03.2026");

// A period run from its menu command: the period chosen in its dialog, then
// the box that says what the run did, whose text is given back.
QString RunForPeriod(road::Sindor &sindor, std::initializer_list<const char *> path, const QString &period)
{
    sindor.boxes().clearSeen();
    // The period list that the dialog opens comes before the run's box.
    sindor.boxes().answer(
        QStringLiteral("OK"), [&sindor, choose = choosePeriodShown(sindor, period)](QWidget &dialog) {
            choose(dialog);
            sindor.boxes().answer(QStringLiteral("OK"));
        });
    sindor.menu(Path(path));
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    return sindor.boxes().seen().isEmpty() ? QString() : sindor.boxes().seen().last().text;
}

TEST(SindorRoad, ABookkeeperSchedulesTheMonthCopiesItIntoWorkingTimesAndSeesTheTotals)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const QString persons = QStringLiteral("(SELECT I_K_ID FROM ISIKUTE_POHI WHERE ISIK_KOGUNIMI IN "
                                           "('Mari Tamm', 'Jaan Kask'))");
    const int employees = Count(sindor,
        QStringLiteral("SELECT COUNT(*) FROM ISIKU_KAARDID K JOIN ISIKUTE_POHI "
                       "P ON P.I_K_ID = K.I_K_ID AND P.I_K_VERSIOON = "
                       "K.VERSIOON WHERE K.TOOSUHE_ALATES <= '2026-03-31' "
                       "AND (K.TOOSUHTE_LOPP IS NULL OR K.TOOSUHTE_LOPP >= "
                       "'2026-03-01')"));
    ASSERT_GT(employees, 2);

    // Every employee of the demo works by the demo's week.
    QWidget *assignments = OpenWindow(sindor, { "Isikud", "Isikute töögraafiku kirjeldused" });
    ASSERT_TRUE(assignments);
    const QStringList shown
        = road::column(*road::firstView(*assignments), QStringLiteral("Graafiku kirjeldus"));
    EXPECT_GE(shown.count(QStringLiteral("Tööpäevad E-R 8-17")), employees) << shown.join('|').toStdString();

    // March has 22 working days and no public holiday: a shift a day with
    // the lunch pause, for every employee and no question asked.
    const QString generated = RunForPeriod(
        sindor, { "Tööprotsess", "Palgaperioodid", "Genereeri perioodi töögraafikud" }, kMarch);
    EXPECT_EQ(generated,
        QStringLiteral("Töögraafikud genereeritud: isikuid %1, vahetusi %2.")
            .arg(employees)
            .arg(employees * 22))
        << seen(sindor).toStdString();
    const QString march = QStringLiteral(" AND TG_ALGUS >= '2026-03-01' AND TG_ALGUS < '2026-04-01'");
    EXPECT_EQ(
        Count(sindor, QStringLiteral("SELECT COUNT(*) FROM TOOGRAAFIK WHERE I_K_ID IN ") + persons + march),
        44);
    EXPECT_EQ(Count(sindor,
                  QStringLiteral("SELECT COUNT(*) FROM TOOGRAAFIKU_PAUSID P JOIN TOOGRAAFIK G ON "
                                 "G.TOOGRAFFIK_ID = P.TOOGRAFFIK_ID WHERE G.I_K_ID IN ")
                      + persons + march),
        44);
    QWidget *schedules = OpenWindow(sindor, { "Tööprotsess", "Töögraafikud" });
    ASSERT_TRUE(schedules);
    auto *shiftGrid = schedules->findChild<QAbstractItemView *>(QStringLiteral("DBGrid1"));
    ASSERT_TRUE(shiftGrid);
    QAbstractItemView &shifts = *shiftGrid;
    EXPECT_TRUE(road::waitFor([&] { return shifts.model()->rowCount() >= 44; }, 3000))
        << shifts.model()->rowCount();

    // Copied into working times, split at the lunch.
    sindor.boxes().answer(QStringLiteral("Jah"));
    const QString copied = RunForPeriod(sindor,
        { "Tööprotsess", "Palgaperioodid", "Sisesta perioodi andmed", "Kopeeri tööajad töögraafikust" },
        kMarch);
    EXPECT_TRUE(copied.startsWith(QStringLiteral("Tööajad kopeeritud töögraafikust: isikuid ")))
        << copied.toStdString();
    EXPECT_EQ(Count(sindor,
                  QStringLiteral("SELECT COUNT(*) FROM TOOAEG WHERE TA_ALGUS >= '2026-03-01' AND TA_ALGUS < "
                                 "'2026-04-01' AND I_K_ID IN ")
                      + persons),
        88);

    // The totals: 22 days of 8 hours, worked as planned, all of it day work.
    const QString totalled
        = RunForPeriod(sindor, { "Tööprotsess", "Palgaperioodid", "Arvuta tööajad kokku" }, kMarch);
    EXPECT_TRUE(totalled.startsWith(QStringLiteral("Tööajad kokku arvutatud: isikuid ")))
        << totalled.toStdString();
    const auto stored = sindor.companyRows(
        QStringLiteral(
            "SELECT TG_NORM_TUNDE, TG_KOKKU_TUNDE, TA_KOKKU_TUNDE, TA_YLE_TUNDE, TA_PAEV_TUNDE FROM "
            "TOOAEG_KOKKU K JOIN PALGA_PERIOODID P ON P.P_PER_ID = K.P_PER_ID WHERE P.P_PER_ALGUS = "
            "'2026-03-01' AND K.I_K_ID IN ")
        + persons);
    ASSERT_EQ(stored.size(), 2);
    for (const QVariantList &row : stored) {
        EXPECT_DOUBLE_EQ(row[0].toDouble(), 176);
        EXPECT_DOUBLE_EQ(row[1].toDouble(), 176);
        EXPECT_DOUBLE_EQ(row[2].toDouble(), 176);
        EXPECT_DOUBLE_EQ(row[3].toDouble(), 0);
        EXPECT_DOUBLE_EQ(row[4].toDouble(), 176);
    }
    QWidget *totals = OpenWindow(sindor, { "Tööprotsess", "Tööajad kokku" });
    ASSERT_TRUE(totals);
    QAbstractItemView &grid = *road::firstView(*totals);
    const QStringList names = road::column(grid, QStringLiteral("Isik"));
    const QStringList worked = road::column(grid, QStringLiteral("Töötatud tunde"));
    for (const char *name : { "Mari Tamm", "Jaan Kask" }) {
        SCOPED_TRACE(name);
        const int at = int(names.indexOf(QString::fromUtf8(name)));
        ASSERT_GE(at, 0) << names.join('|').toStdString();
        EXPECT_DOUBLE_EQ(road::shownAmount(worked.value(at)), 176);
    }

    // March is left as the demo had it.
    road::companySql(QStringLiteral("DELETE FROM TOOAEG_KOKKU WHERE P_PER_ID = (SELECT P_PER_ID FROM "
                                    "PALGA_PERIOODID WHERE P_PER_ALGUS = '2026-03-01')"));
    road::companySql(
        QStringLiteral("DELETE FROM TOOAEG WHERE TA_ALGUS >= '2026-03-01' AND TA_ALGUS < '2026-04-01'"));
    road::companySql(
        QStringLiteral("DELETE FROM TOOGRAAFIK WHERE TG_ALGUS >= '2026-03-01' AND TG_ALGUS < '2026-04-01'"));
}

} // namespace sindorroad::workingtimeroad

namespace sindorroad::workingtimeroad
{

// Totals of a person whose time is entered by hand wait for the
// bookkeeper's confirmation; the list keeps its filter when it opens again.
TEST(SindorRoad, HandEnteredTotalsAreConfirmedInTheTotalsList)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const int person
        = Count(sindor, QStringLiteral("SELECT I_K_ID FROM ISIKUTE_POHI WHERE ISIK_KOGUNIMI = 'Jaan Kask'"));
    ASSERT_GT(person, 0);
    const int period = Count(
        sindor, QStringLiteral("SELECT P_PER_ID FROM PALGA_PERIOODID WHERE P_PER_ALGUS = '2026-05-01'"));
    ASSERT_GT(period, 0);
    road::companySql(
        QStringLiteral("UPDATE ISIKU_KAARDID SET TOOAEG_KASITSI = 1 WHERE I_K_ID = %1").arg(person));
    road::companySql(QStringLiteral("UPDATE OR INSERT INTO TOOAEG_KOKKU (I_K_ID, P_PER_ID, TA_KOKKU_TUNDE, "
                                    "TA_KASITSI_OK) VALUES (%1, %2, 150, 0) MATCHING (I_K_ID, P_PER_ID)")
                         .arg(person)
                         .arg(period));

    QWidget *totals
        = OpenWindow(sindor, { "Tööprotsess", "Palgaperioodid", "Kontrolli / kinnita tööajad kokku" });
    ASSERT_TRUE(totals);
    auto *confirm = totals->findChild<QPushButton *>(QStringLiteral("btKinnita"));
    ASSERT_TRUE(confirm);
    // Only the rows still waiting, searched for by the person's name and the
    // period's number.
    road::click(*totals, QStringLiteral("Vajalik käsitsisisestus / kinnitamine"));
    // "Filter:" names the choice of persons or classes; the text follows it.
    road::clickInto(*totals, QStringLiteral("Filter"));
    road::press(Qt::Key_Tab);
    road::type(QStringLiteral("Kask"));
    road::clickInto(*totals, QStringLiteral("Periood"));
    road::type(QString::number(period));
    road::click(*totals, QStringLiteral("Otsi"));
    QAbstractItemView &grid = *totals->findChild<QAbstractItemView *>(QStringLiteral("DBGrid1"));
    ASSERT_TRUE(road::waitFor([&] { return grid.model()->rowCount() == 1; }, 3000))
        << grid.model()->rowCount();
    ASSERT_TRUE(road::standOn(grid, QStringLiteral("Isik"), QStringLiteral("Jaan Kask")));
    EXPECT_TRUE(confirm->isEnabled());
    road::click(*totals, QStringLiteral("Kinnita"));
    EXPECT_FALSE(confirm->isEnabled());
    EXPECT_EQ(Count(sindor,
                  QStringLiteral("SELECT TA_KASITSI_OK FROM TOOAEG_KOKKU WHERE I_K_ID = %1 AND P_PER_ID = %2")
                      .arg(person)
                      .arg(period)),
        1);
    // The confirmed row leaves the waiting list on the next search.
    road::click(*totals, QStringLiteral("Otsi"));
    EXPECT_TRUE(road::waitFor([&] { return grid.model()->rowCount() == 0; }, 3000))
        << grid.model()->rowCount();

    // Closed and opened again: the same filter.
    totals->close();
    road::settle(50);
    totals = OpenWindow(sindor, { "Tööprotsess", "Tööajad kokku" });
    ASSERT_TRUE(totals);
    auto *filter = totals->findChild<QLineEdit *>(QStringLiteral("edIsikKlassifFilt"));
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->text(), QStringLiteral("Kask"));
    road::companySql(
        QStringLiteral("UPDATE ISIKU_KAARDID SET TOOAEG_KASITSI = 0 WHERE I_K_ID = %1").arg(person));
}

} // namespace sindorroad::workingtimeroad

namespace sindorroad::workingtimeroad
{

// Work units typed into their list: the row whole before it is stored, and
// a sub-period outside the pay period refused.
TEST(SindorRoad, PerformedWorkUnitsAreTypedIntoTheirList)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const int period = Count(
        sindor, QStringLiteral("SELECT P_PER_ID FROM PALGA_PERIOODID WHERE P_PER_ALGUS = '2026-06-01'"));
    ASSERT_GT(period, 0);
    QWidget *window = OpenWindow(sindor, { "Tööprotsess", "Tehtud tööühikud" });
    ASSERT_TRUE(window);
    QAbstractItemView &grid = *window->findChild<QAbstractItemView *>(QStringLiteral("DBGrid1"));
    road::click(*window, QStringLiteral("Lisa"));
    road::settle(20);
    const int row = int(road::column(grid, QStringLiteral("Isik")).indexOf(QString()));
    ASSERT_GE(row, 0) << "no new row";
    sindor.boxes().answer(QStringLiteral("OK"));
    road::typeCell(grid, row, QStringLiteral("Isik"), QStringLiteral("Tamm"));
    sindor.boxes().answer(QStringLiteral("OK"));
    road::typeCell(grid, row, QStringLiteral("Tööühik"), QStringLiteral("TUND"));
    road::typeCell(grid, row, QStringLiteral("Kogus"), QStringLiteral("7,5"));
    sindor.boxes().answer(QStringLiteral("OK"));
    road::typeCell(grid, row, QStringLiteral("Periood"), QString::number(period));
    road::typeCell(grid, row, QStringLiteral("Eriperioodi algus"), QStringLiteral("31.05.2026"));
    // Outside June: refused, the row kept as typed.
    sindor.boxes().answer(QStringLiteral("OK"));
    road::click(*window, QStringLiteral("Salvesta"));
    EXPECT_TRUE(sindor.boxes().seenTexts().join('\n').contains(
        QStringLiteral("Eriperioodi alguskuupäev peab jääma palgaperioodi sisse")))
        << sindor.boxes().seenTexts().join('\n').toStdString();
    const QString stored = QStringLiteral("SELECT COUNT(*) FROM TEHTUD_TOOYHIKUID WHERE P_PER_ID = %1 AND "
                                          "TOO_YHIK_KOOD = 'TUND' AND TTY_KOGUS = 7.5")
                               .arg(period);
    EXPECT_EQ(Count(sindor, stored), 0);
    road::typeCell(grid, row, QStringLiteral("Eriperioodi algus"), QStringLiteral("01.06.2026"));
    road::click(*window, QStringLiteral("Salvesta"));
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(Count(sindor, stored), 1);
}

} // namespace sindorroad::workingtimeroad

namespace sindorroad::workingtimeroad
{

// A schedule given to a person in the list of the persons' descriptions:
// the description by its number (Tab moves on to the next cell and opens
// nothing), the first day, the person chosen from the person list by the
// cell's button, a click elsewhere in the grid, then saved.
TEST(SindorRoad, APersonsScheduleIsSavedWithThePersonChosenFromTheList)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const int person
        = Count(sindor, QStringLiteral("SELECT I_K_ID FROM ISIKUTE_POHI WHERE ISIK_KOGUNIMI = 'Jaan Kask'"));
    ASSERT_GT(person, 0);
    const QString saved = QStringLiteral("SELECT COUNT(*) FROM ISIKU_TOOGRAAFIKUD WHERE I_K_ID = %1 AND "
                                         "TG_KIRJELDUS_ID = 1 AND KEHTIV_ALATES = '2026-01-01'")
                              .arg(person);
    ASSERT_EQ(Count(sindor, saved), 0);
    sindor.boxes().clearSeen();

    QWidget *window = OpenWindow(sindor, { "Isikud", "Isikute töögraafiku kirjeldused" });
    ASSERT_TRUE(window);
    auto *view = window->findChild<QAbstractItemView *>(QStringLiteral("DBGrid1"));
    ASSERT_TRUE(view);
    QAbstractItemView &grid = *view;
    road::click(*window, QStringLiteral("Lisa"));
    road::settle(20);
    const int row = int(road::column(grid, QStringLiteral("Isik")).indexOf(QString()));
    ASSERT_GE(row, 0) << "no new row";

    road::typeCell(grid, row, QStringLiteral("Graafiku ID"), QStringLiteral("1"), Qt::Key_Tab);
    road::settle(50);
    EXPECT_TRUE(sindor.boxes().seen().isEmpty()) << sindor.boxes().seenTexts().join('\n').toStdString();
    const QStringList headers = road::headers(grid);
    EXPECT_EQ(grid.currentIndex().column(), headers.indexOf(QStringLiteral("Graafiku ID")) + 1)
        << "Tab moves to the next cell";
    EXPECT_EQ(road::column(grid, QStringLiteral("Graafiku kirjeldus")).value(row),
        QStringLiteral("Tööpäevad E-R 8-17"));
    road::typeCell(grid, row, QStringLiteral("Kehtiv alates"), QStringLiteral("01.01.2026"));

    // The person cell's button opens the person list; Jaan Kask is chosen.
    QString listTitle;
    sindor.boxes().handle([&listTitle](QWidget &list) {
        listTitle = list.windowTitle();
        QAbstractItemView *people = road::firstView(list);
        ASSERT_TRUE(people);
        road::waitFor([&] { return people->model() && people->model()->rowCount() > 0; }, 3000);
        ASSERT_TRUE(road::standOnText(*people, QStringLiteral("Kask")));
        road::click(list, QStringLiteral("OK"));
    });
    const int isik = int(headers.indexOf(QStringLiteral("Isik")));
    ASSERT_GE(isik, 0);
    const QModelIndex cell = grid.model()->index(row, isik);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.visualRect(cell).center());
    road::press(Qt::Key_F2);
    auto *edit = qobject_cast<TEditBtn *>(QApplication::focusWidget());
    ASSERT_TRUE(edit) << "the person cell opens with its button";
    road::press(Qt::Key_Down, Qt::AltModifier);
    road::settle(50);
    EXPECT_EQ(sindor.boxes().pending(), 0) << "no person list";
    EXPECT_FALSE(listTitle.isEmpty());

    // A click in another cell of the grid, then the save.
    const QModelIndex other = grid.model()->index(row, headers.indexOf(QStringLiteral("Graafiku liik")));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.visualRect(other).center());
    road::settle(20);
    road::click(*window, QStringLiteral("Salvesta"));
    road::settle(20);
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(Count(sindor, saved), 1) << sindor.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(road::column(grid, QStringLiteral("Isik")).value(grid.currentIndex().row()),
        QStringLiteral("Jaan Kask"));

    road::companySql(QStringLiteral("DELETE FROM ISIKU_TOOGRAAFIKUD WHERE I_K_ID = %1 AND KEHTIV_ALATES = "
                                    "'2026-01-01'")
                         .arg(person));
}

} // namespace sindorroad::workingtimeroad

namespace sindorroad::workingtimeroad
{

// "Aruanded" → "Isiku tööaeg kokku" for Mari Tamm over the range, as the
// user asks for it: the lines of the box it shows.
QStringList PersonReport(road::Sindor &sindor, const QDate &from, const QDate &to)
{
    sindor.boxes().clearSeen();
    sindor.boxes().answer(QStringLiteral("OK"), [from, to](QWidget &dialog) {
        for (const auto &[label, date] :
            { std::pair { "Alguskuupäev", from }, std::pair { "Lõpu kuupäev", to } }) {
            road::clickInto(dialog, QString::fromUtf8(label));
            road::press(Qt::Key_A, Qt::ControlModifier);
            road::type(date.toString(QStringLiteral("dd.MM.yyyy")));
        }
    });
    sindor.boxes().handle([](QWidget &list) {
        QAbstractItemView *view = road::firstView(list);
        ASSERT_TRUE(view);
        road::waitFor([&] { return view->model() && view->model()->rowCount() > 0; }, 3000);
        ASSERT_TRUE(road::standOnText(*view, QStringLiteral("Mari")));
        road::click(list, QStringLiteral("OK"));
    });
    sindor.boxes().answer(QStringLiteral("OK"));
    sindor.menu({ QStringLiteral("Aruanded"), QStringLiteral("Isiku tööaeg kokku") });
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    if (sindor.boxes().seen().isEmpty()) return {};
    QString text = sindor.boxes().seen().last().text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.split(QLatin1Char('\n'));
}

// The report's norm line: from the schedule rows, and from the schedule
// descriptions.
QString NormLine(const QStringList &report)
{
    for (const QString &line : report)
        if (line.startsWith(QStringLiteral("Normtööaeg graafikust:"))) return line;
    return report.join(QLatin1Char('|'));
}

// The norm hours of 2026 of a full-time 40-hour week, as Mari Tamm's
// working-time report gives them from her schedule description, month by
// month and for the year. Each month's figure is worked out here by hand
// from the calendar: its weekdays less the public holidays falling on
// them, 8 hours each, less 3 hours for every working day right before New
// Year, Independence Day, Victory Day or Christmas Eve.
TEST(SindorRoad, TheNormHoursOf2026FollowTheCalendarAndTheShortenedEves)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const struct {
        int month;
        int weekdays;
        int holidays; // on weekdays
        int shortened; // working days right before one of the four
        int hours; // (weekdays - holidays) * 8 - shortened * 3
    } months[] = {
        { 1, 22, 1, 0, 168 }, // 1.1 Thursday
        { 2, 20, 1, 1, 149 }, // 24.2 Tuesday; Monday 23.2 shortened
        { 3, 22, 0, 0, 176 }, { 4, 22, 1, 0, 168 }, // Good Friday 3.4; Easter Sunday 5.4
        { 5, 21, 1, 0, 160 }, // 1.5 Friday; Whit Sunday 24.5
        { 6, 22, 2, 1, 157 }, // 23.6 Tuesday, 24.6 Wednesday; Monday 22.6 shortened
        { 7, 23, 0, 0, 184 }, { 8, 21, 1, 0, 160 }, // 20.8 Thursday
        { 9, 22, 0, 0, 176 }, { 10, 22, 0, 0, 176 }, { 11, 21, 0, 0, 168 },
        { 12, 23, 2, 2, 162 }, // 24.12 Thursday, 25.12 Friday (26.12 Saturday);
                               // Wednesday 23.12 and Thursday 31.12, before 1.1.2027, shortened
    };
    int year = 0;
    for (const auto &m : months) {
        SCOPED_TRACE(m.month);
        ASSERT_EQ((m.weekdays - m.holidays) * 8 - m.shortened * 3, m.hours);
        year += m.hours;
        const QDate from(2026, m.month, 1);
        const QString line = NormLine(PersonReport(sindor, from, from.addMonths(1).addDays(-1)));
        EXPECT_TRUE(line.endsWith(QStringLiteral("graafikuliikidest: %1").arg(m.hours)))
            << line.toStdString();
    }
    EXPECT_EQ(year, 2004);
    const QString line = NormLine(PersonReport(sindor, QDate(2026, 1, 1), QDate(2026, 12, 31)));
    EXPECT_TRUE(line.endsWith(QStringLiteral("graafikuliikidest: 2004"))) << line.toStdString();
}

// December's schedules for everyone employed, with no one left out for
// want of a schedule: the shortened eves of Christmas Eve and of the New
// Year end at two, and the month's norm is the one worked out above.
TEST(SindorRoad, DecembersSchedulesAreGeneratedForEveryoneAndGiveItsNormHours)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const int employees = Count(sindor,
        QStringLiteral("SELECT COUNT(*) FROM ISIKU_KAARDID K JOIN ISIKUTE_POHI "
                       "P ON P.I_K_ID = K.I_K_ID AND P.I_K_VERSIOON = "
                       "K.VERSIOON WHERE K.TOOSUHE_ALATES <= '2026-12-31' "
                       "AND (K.TOOSUHTE_LOPP IS NULL OR K.TOOSUHTE_LOPP >= "
                       "'2026-12-01')"));
    const QString generated = RunForPeriod(
        sindor, { "Tööprotsess", "Palgaperioodid", "Genereeri perioodi töögraafikud" }, kOpenMonth);
    EXPECT_TRUE(
        generated.startsWith(QStringLiteral("Töögraafikud genereeritud: isikuid %1, ").arg(employees)))
        << seen(sindor).toStdString();
    EXPECT_FALSE(seen(sindor).contains(QStringLiteral("määramata"))) << seen(sindor).toStdString();

    const QString mari
        = QStringLiteral("(SELECT I_K_ID FROM ISIKUTE_POHI WHERE ISIK_KOGUNIMI = 'Mari Tamm')");
    EXPECT_EQ(
        Count(sindor,
            QStringLiteral("SELECT COUNT(*) FROM TOOGRAAFIK WHERE TG_ALGUS >= '2026-12-01' AND TG_ALGUS < "
                           "'2027-01-01' AND I_K_ID = ")
                + mari),
        21);
    const auto eves = sindor.companyRows(QStringLiteral(
        "SELECT CAST(TG_LOPP AS VARCHAR(24)) FROM TOOGRAAFIK WHERE I_K_ID = %1 AND CAST(TG_ALGUS "
        "AS DATE) IN ('2026-12-23', '2026-12-31') ORDER BY TG_ALGUS")
                                             .arg(mari));
    ASSERT_EQ(eves.size(), 2);
    EXPECT_TRUE(eves[0][0].toString().startsWith(QStringLiteral("2026-12-23 14:00")))
        << eves[0][0].toString().toStdString();
    EXPECT_TRUE(eves[1][0].toString().startsWith(QStringLiteral("2026-12-31 14:00")))
        << eves[1][0].toString().toStdString();

    const QStringList report = PersonReport(sindor, QDate(2026, 12, 1), QDate(2026, 12, 31));
    EXPECT_EQ(NormLine(report), QStringLiteral("Normtööaeg graafikust: 162, graafikuliikidest: 162"));
    EXPECT_TRUE(report.contains(QStringLiteral("Planeeritud tööaeg: 162"))) << report.join('|').toStdString();

    road::companySql(
        QStringLiteral("DELETE FROM TOOGRAAFIK WHERE TG_ALGUS >= '2026-12-01' AND TG_ALGUS < '2027-01-01'"));
}

} // namespace sindorroad::workingtimeroad
