// Vacations and contract suspensions from Sindor's menus on the demo
// company: every window opens from its command, a bookkeeper records an
// employee's vacation in "Tegelikud puhkused" and the books hold it with its
// suspension, which the suspension list shows as the vacation's own.

#include "programs/sindor/mainwin/fmainpalk.h"

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDialog>
#include <QMdiArea>
#include <QPushButton>
#include <gtest/gtest.h>

namespace sindorroad::vacationsroad
{

// The captions are decoded as UTF-8, so names with letters such as "ö" and "ä" reach the menu as
// the QStrings it is asked for.
QStringList Path(std::initializer_list<const char *> captions)
{
    QStringList path;
    for (const char *caption : captions)
        path << QString::fromUtf8(caption);
    return path;
}

// Runs the menu command, then polls until the active window holds a view. The pointer returned is
// what the last poll saw and can be null, so callers assert it before use.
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

TEST(SindorRoad, EveryVacationAndSuspensionWindowOpensFromItsCommand)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    struct Expected {
        // The list only refers to its strings' array. That array lives as long as `windows`
        // because each entry is brace-initialized in place; a list copied out of here must not
        // outlive it.
        std::initializer_list<const char *> path;
        const char *title;
    };
    const Expected windows[] = {
        { { "Tööprotsess", "Puhkusegraafikud" }, "Puhkusegraafikud" },
        { { "Tööprotsess", "Tegelikud puhkused" }, "Tegelikud puhkused" },
        { { "Tööprotsess", "Väljateenitud puhkuste korrektsioonid" },
            "Väljateenitud puhkuste korrektsioonid" },
        { { "Tööprotsess", "Töölepingu peatumised" }, "Töölepingu peatumised" },
        { { "Tööprotsess", "Palgaperioodid", "Sisesta perioodi andmed",
              "Sisesta muud töölepingu peatumised" },
            "Töölepingu peatumised" },
    };
    for (const Expected &expected : windows) {
        // Names the expected title in any failure below, since the same checks run for every
        // entry.
        SCOPED_TRACE(expected.title);
        QWidget *window = OpenWindow(sindor, expected.path);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(expected.title));
    }
    // Five commands leave four windows: "Töölepingu peatumised" is reached by two paths, and the
    // second must bring up the window already open rather than add another.
    EXPECT_EQ(sindor.main().MdiArea->subWindowList().size(), 4);
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
}

TEST(SindorRoad, ABookkeeperRecordsAVacationAndTheBooksHoldItsSuspension)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    // Parenthesized so that it can be spliced into a larger query as a single value, as both
    // selects below do.
    const QString mari
        = QStringLiteral("(SELECT I_K_ID FROM ISIKUTE_POHI WHERE ISIK_KOGUNIMI = 'Mari Tamm')");

    QWidget *window = OpenWindow(sindor, { "Tööprotsess", "Tegelikud puhkused" });
    ASSERT_TRUE(window);
    QAbstractItemView *grid = road::firstView(*window);
    ASSERT_TRUE(grid);
    road::click(*window, QStringLiteral("Lisa"));
    road::settle(20);
    // The new row is recognized by its empty "Isik" cell, so it has to be found before the name is
    // typed. An empty string equals QString() here, and -1 means that no such row exists.
    const int row = int(road::column(*grid, QStringLiteral("Isik")).indexOf(QString()));
    ASSERT_GE(row, 0) << "no new row";
    // The finder's lists answer the typed name and code.
    sindor.boxes().answer(QStringLiteral("OK"));
    road::typeCell(*grid, row, QStringLiteral("Isik"), QStringLiteral("Tamm"));
    // Each answer is queued ahead of the typing that brings up its list; the pending count after
    // saving shows that both were used.
    sindor.boxes().answer(QStringLiteral("OK"));
    road::typeCell(*grid, row, QStringLiteral("Puhkuseliik"), QStringLiteral("POHI"));
    road::typeCell(*grid, row, QStringLiteral("Algus"), QStringLiteral("06.07.2026"));
    road::typeCell(*grid, row, QStringLiteral("Lõpp"), QStringLiteral("19.07.2026"));
    road::typeCell(*grid, row, QStringLiteral("Alus"), QStringLiteral("Avaldus"));
    road::click(*window, QStringLiteral("Salvesta"));
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();

    const auto vacations = sindor.companyRows(
        QStringLiteral("SELECT TEGELIK_PUHKUS_ID, PUHKUSE_LIIK_KOOD, T_P_ALGUS, T_P_LOPP FROM TEGELIK_PUHKUS "
                       "WHERE I_K_ID = ")
        + mari);
    // One row exactly: this also requires that Mari had no recorded vacation before the test.
    ASSERT_EQ(vacations.size(), 1);
    const int vacation = vacations[0][0].toInt();
    EXPECT_EQ(vacations[0][1].toString().trimmed(), QStringLiteral("POHI"));
    EXPECT_EQ(vacations[0][2].toDate(), QDate(2026, 7, 6));
    EXPECT_EQ(vacations[0][3].toDate(), QDate(2026, 7, 19));
    // The suspension is looked up by the vacation's id, not by person. The last column compares
    // its I_K_ID with Mari's inside the query, so it comes back as a truth value.
    const auto suspensions = sindor.companyRows(
        QStringLiteral("SELECT TL_P_ALGUS, TL_P_LOPP, TRIM(TL_PEAT_LIIK_KOOD), TL_P_KOMMENT, I_K_ID = ")
        + mari + QStringLiteral(" FROM TL_PEATUMISED WHERE TEGELIK_PUHKUS_ID = ")
        + QString::number(vacation));
    ASSERT_EQ(suspensions.size(), 1);
    EXPECT_EQ(suspensions[0][0].toDate(), QDate(2026, 7, 6));
    EXPECT_EQ(suspensions[0][1].toDate(), QDate(2026, 7, 19));
    EXPECT_EQ(suspensions[0][2].toString(), QStringLiteral("PUHKUS"));
    // The text typed as the vacation's "Alus" arrives as the suspension's comment.
    EXPECT_EQ(suspensions[0][3].toString(), QStringLiteral("Avaldus"));
    EXPECT_TRUE(suspensions[0][4].toBool());
    // Only the code POHI was typed; the grid has to show the name belonging to it.
    const QStringList kinds = road::column(*grid, QStringLiteral("Puhkuseliigi nimi"));
    EXPECT_TRUE(kinds.contains(QStringLiteral("Põhipuhkus"))) << kinds.join('|').toStdString();

    // The suspension list shows the row as the vacation's own.
    QWidget *suspensionList = OpenWindow(sindor, { "Tööprotsess", "Töölepingu peatumised" });
    ASSERT_TRUE(suspensionList);
    QAbstractItemView *rows = road::firstView(*suspensionList);
    road::waitFor(
        [&] {
            return road::column(*rows, QStringLiteral("Alus: puhkus")).contains(QString::number(vacation));
        },
        3000);
    // The wait's result is not used, so the column is read again here, and this is the check that
    // can fail the test.
    EXPECT_TRUE(road::column(*rows, QStringLiteral("Alus: puhkus")).contains(QString::number(vacation)));

    // Its form answers a change with where the row is changed; the demo's
    // kinds need no register entry, so the flag stays disabled.
    ASSERT_TRUE(road::standOn(*rows, QStringLiteral("Alus: puhkus"), QString::number(vacation)));
    // Both start as true so that a control missing from the form fails the checks below instead of
    // passing as disabled.
    bool flagEnabled = true, exportEnabled = true;
    const QString lockText
        = QStringLiteral("Töölepingu peatumise aluseks on puhkuse rida id=%1. Muutmine käib "
                         "tabelis 'Tegelikud puhkused'!")
              .arg(vacation);
    // Registered before the click on "Muuda" that opens the form. It captures locals by reference,
    // and the flags it sets are read after that click returns.
    sindor.boxes().handle([&](QWidget &form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Töölepingu peatumine"));
        if (auto *flag = form.findChild<QCheckBox *>(QStringLiteral("cbTorKanne")))
            flagEnabled = flag->isEnabled();
        if (auto *exportButton = form.findChild<QPushButton *>(QStringLiteral("btTeeTorKanne")))
            exportEnabled = exportButton->isEnabled();
        // Queued before the keystroke, because typing into the comment is what brings up the lock
        // message.
        sindor.boxes().answer(QStringLiteral("OK"));
        road::clickInto(form, QStringLiteral("Kommentaar"));
        road::type(QStringLiteral("x"));
        road::settle(20);
        // Rejecting closes the form without saving the typed "x". The cast requires the form to be
        // a QDialog.
        static_cast<QDialog &>(form).reject();
    });
    road::click(*suspensionList, QStringLiteral("Muuda"));
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    // The filter matches substrings, so the message is found even if the box's text holds more
    // around it.
    EXPECT_FALSE(sindor.boxes().seenTexts().filter(lockText).isEmpty())
        << sindor.boxes().seenTexts().join('\n').toStdString();
    EXPECT_FALSE(flagEnabled);
    EXPECT_FALSE(exportEnabled);
    // The stored comment is still the vacation's text, so neither the typing nor closing the form
    // changed the row.
    EXPECT_EQ(
        sindor
            .companyRows(QStringLiteral("SELECT TL_P_KOMMENT FROM TL_PEATUMISED WHERE TEGELIK_PUHKUS_ID = ")
                + QString::number(vacation))
            .value(0)
            .value(0)
            .toString(),
        QStringLiteral("Avaldus"));

    // The vacation goes, and its suspension with it; the demo is as it was.
    sindor.menu(Path({ "Tööprotsess", "Tegelikud puhkused" }));
    // The grid pointer dates from the start of the test, so the vacation window must have stayed
    // open since then. The row stood on here is the one "Kustuta" removes.
    ASSERT_TRUE(road::standOnText(*grid, QStringLiteral("Mari Tamm")));
    // The confirmation is queued before the click that asks for it.
    sindor.boxes().answer(QStringLiteral("Jah"));
    road::click(*window, QStringLiteral("Kustuta"));
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    EXPECT_TRUE(sindor
                    .companyRows(QStringLiteral("SELECT 1 FROM TEGELIK_PUHKUS WHERE TEGELIK_PUHKUS_ID = ")
                        + QString::number(vacation))
                    .isEmpty());
    // Only the vacation was deleted by hand; its suspension must have gone along with it. The id
    // saved earlier is needed, as the vacation row can no longer supply it.
    EXPECT_TRUE(sindor
                    .companyRows(QStringLiteral("SELECT 1 FROM TL_PEATUMISED WHERE TEGELIK_PUHKUS_ID = ")
                        + QString::number(vacation))
                    .isEmpty());
}

} // namespace sindorroad::vacationsroad
