// Pay periods from Sindor's menu on the demo company: a new period proposed
// after the last one, an overlapping one refused, and a period confirmed and
// un-confirmed through the period list.

#include "common/dbcore/maindata.h"
#include "programs/sindor/mainwin/fmainpalk.h"

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QDate>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace sindorroad::periodroad
{

// Drives the pay period commands by queueing replies first and choosing the menu command after, so
// that the replies run while the command is at work. The helpers build those replies: one types
// dates into the new period dialog, the other picks a row in the period list, and both hand back
// what they saw through pointers. The tests then compare that with rows read from PALGA_PERIOODID.
// The order of queueing has to follow the order in which the windows appear.
const QStringList kNewPeriod
    = { QStringLiteral("Tööprotsess"), QStringLiteral("Palgaperioodid"), QStringLiteral("Uus palgaperiood") };
const QStringList kConfirm = { QStringLiteral("Tööprotsess"), QStringLiteral("Palgaperioodid"),
    QStringLiteral("Kinnita palgaperiood") };
const QStringList kUnconfirm = { QStringLiteral("Tööprotsess"), QStringLiteral("Palgaperioodid"),
    QStringLiteral("Võta palgaperioodi kinnitus maha") };

QString Text(QWidget &form, const char *name)
{
    auto *edit = form.findChild<QLineEdit *>(QLatin1String(name));
    // A missing field gives a text such as "<no edPPerAlgus>" instead of a null dereference, so
    // the comparison of the proposal fails and names the field.
    return edit ? edit->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// The two dates typed over the dialog's own, then OK.
road::Boxes::Fill TypePeriod(const QString &start, const QString &end, QString *proposed = nullptr)
{
    // The reply runs later, inside sindor.menu, when the caller's temporary date strings are gone,
    // so the strings are captured by copy. Of proposed only the pointer is copied: the QString
    // behind it has to outlive the menu call.
    return [=](QWidget &dialog) {
        // Read before the loop, because afterwards the fields hold the test's dates.
        if (proposed) *proposed = Text(dialog, "edPPerAlgus") + QLatin1Char('-') + Text(dialog, "edPPerLopp");
        for (const auto &[label, text] :
            { std::pair { "Perioodi algus", start }, std::pair { "Perioodi lõpp", end } }) {
            road::clickInto(dialog, QString::fromUtf8(label));
            auto *edit = qobject_cast<QLineEdit *>(road::focused());
            // With the whole text selected, the typed date replaces the proposed one instead of
            // mixing with it.
            if (edit) edit->selectAll();
            road::type(text);
        }
    };
}

int PeriodCount(road::Sindor &sindor)
{
    return sindor.companyRows(QStringLiteral("SELECT COUNT(*) FROM PALGA_PERIOODID"))
        .value(0)
        .value(0)
        .toInt();
}

TEST(SindorRoad, ANewPeriodFollowsTheLastAndOneThatOverlapsIsRefused)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const int before = PeriodCount(sindor);
    // On an empty table MAX is NULL and lastEnd an invalid date, which would spoil each date
    // derived from it below.
    ASSERT_GT(before, 0);
    const QDate lastEnd = sindor.companyRows(QStringLiteral("SELECT MAX(P_PER_LOPP) FROM PALGA_PERIOODID"))
                              .value(0)
                              .value(0)
                              .toDate();
    const QDate next = lastEnd.addDays(1);
    const auto dateText = [](const QDate &d) { return d.toString(QStringLiteral("dd.MM.yyyy")); };

    // Reaching into the last period: the database refuses it.
    QString proposed;
    sindor.boxes().answer(
        QStringLiteral("OK"), TypePeriod(dateText(lastEnd), dateText(next.addDays(30)), &proposed));
    // Answers the refusal, which comes up after the dialog's own OK.
    sindor.boxes().answer(QStringLiteral("OK"));
    sindor.menu(kNewPeriod);
    // The proposal ends with the month it starts in. If the last period ends on 30.11.2026, next
    // is 01.12.2026; one month on is 01.01.2027, less a day 31.12.2026, so "01.12.2026-31.12.2026"
    // is expected. The dates typed over it, 30.11.2026 to 31.12.2026, share one day with the last
    // period.
    EXPECT_EQ(proposed,
        dateText(next) + QLatin1Char('-')
            + dateText(QDate(next.year(), next.month(), 1).addMonths(1).addDays(-1)));
    EXPECT_TRUE(sindor.boxes().seenTexts().join('\n').contains(
        QStringLiteral("Kattumine olemasoleva palgaperioodiga!")))
        << sindor.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(PeriodCount(sindor), before);

    // The proposal taken as it is.
    sindor.boxes().answer(QStringLiteral("OK"));
    sindor.menu(kNewPeriod);
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    const auto added
        = sindor.companyRows(QStringLiteral("SELECT P_PER_LOPP, P_PER_LOPETATUD FROM PALGA_PERIOODID "
                                            "WHERE P_PER_ALGUS = '%1'")
                                 .arg(next.toString(Qt::ISODate)));
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0][0].toDate(), QDate(next.year(), next.month(), 1).addMonths(1).addDays(-1));
    EXPECT_EQ(added[0][1].toInt(), 0);
    // While this row stays, MAX(P_PER_LOPP) returns its end, and a further run would start from
    // the month after.
    road::companySql(QStringLiteral("DELETE FROM PALGA_PERIOODID WHERE P_PER_ALGUS = '%1'")
                         .arg(next.toString(Qt::ISODate)));
}

// The period list as the command shows it: its caption and periods, and the
// period of the name chosen with OK.
road::Boxes::Fill ChoosePeriod(const QString &name, QString *caption, QStringList *listed)
{
    // An ASSERT in here leaves only this reply, not the test, and OK is then not clicked. Caption
    // and rows are read before OK, while the list is still open.
    return [=](QWidget &list) {
        *caption = list.windowTitle();
        QAbstractItemView *view = road::firstView(list);
        ASSERT_TRUE(view);
        *listed = road::column(*view, QStringLiteral("Periood"));
        ASSERT_TRUE(road::standOn(*view, QStringLiteral("Periood"), name));
        road::click(list, QStringLiteral("OK"));
    };
}

TEST(SindorRoad, APeriodIsConfirmedAndUnconfirmedThroughThePeriodList)
{
    road::Sindor sindor;
    // The administrator may move the payroll lock that confirming set.
    sindor.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    const auto first = sindor.companyRows(QStringLiteral(
        "SELECT FIRST 1 P_PER_ID, P_PER_ALGUS, P_PER_LOPP FROM PALGA_PERIOODID ORDER BY P_PER_ALGUS"));
    ASSERT_EQ(first.size(), 1);
    const int id = first[0][0].toInt();
    // Has to equal the text in the Periood column, two dates joined by a hyphen such as
    // "01.11.2026-30.11.2026", because the row is found by it.
    const QString name = first[0][1].toDate().toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('-')
        + first[0][2].toDate().toString(QStringLiteral("dd.MM.yyyy"));
    // Queries the database at each call, so it shows the state after each command. A missing row
    // would also read as 0, which the size check on first rules out.
    const auto confirmed = [&] {
        return sindor
            .companyRows(
                QStringLiteral("SELECT P_PER_LOPETATUD FROM PALGA_PERIOODID WHERE P_PER_ID = %1").arg(id))
            .value(0)
            .value(0)
            .toInt();
    };
    ASSERT_EQ(confirmed(), 0);
    // Counted before anything is confirmed, as the list of unconfirmed periods is compared with it
    // below.
    const int open
        = sindor.companyRows(QStringLiteral("SELECT COUNT(*) FROM PALGA_PERIOODID WHERE P_PER_LOPETATUD = 0"))
              .value(0)
              .value(0)
              .toInt();

    // Cancelling the list asks nothing.
    sindor.boxes().answer(QStringLiteral("Loobu"));
    sindor.menu(kConfirm);
    EXPECT_EQ(sindor.boxes().pending(), 0);
    EXPECT_EQ(confirmed(), 0);

    QString caption;
    QStringList listed;
    // Drops the texts of the cancelled round, so the question found below belongs to this one.
    sindor.boxes().clearSeen();
    sindor.boxes().handle(ChoosePeriod(name, &caption, &listed));
    sindor.boxes().answer(QStringLiteral("OK"));
    sindor.menu(kConfirm);
    EXPECT_EQ(caption, QStringLiteral("Palgaperioodid: kinnitamata"));
    EXPECT_EQ(listed.size(), open);
    EXPECT_TRUE(sindor.boxes().seenTexts().join('\n').contains(
        QStringLiteral("Kinnitame palgaperioodi %1?").arg(name)))
        << sindor.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(confirmed(), 1);

    // Only the confirmed period is offered back; the payroll lock it moved
    // asks the administrator why.
    sindor.boxes().clearSeen();
    sindor.boxes().handle(ChoosePeriod(name, &caption, &listed));
    sindor.boxes().answer(QStringLiteral("OK"));
    // The third reply, after the list and the question: it types the reason into whatever has the
    // focus, then presses OK.
    sindor.boxes().answer(QStringLiteral("OK"), [](QWidget &) { road::type(QStringLiteral("Parandus")); });
    sindor.menu(kUnconfirm);
    EXPECT_EQ(caption, QStringLiteral("Palgaperioodid: kinnitatud"));
    // Holds only if the demo starts with no confirmed period of its own.
    EXPECT_EQ(listed, QStringList { name });
    EXPECT_TRUE(sindor.boxes().seenTexts().join('\n').contains(
        QStringLiteral("Võtame palgaperioodi %1 kinnitatuse maha?").arg(name)));
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(confirmed(), 0);
}

} // namespace sindorroad::periodroad
