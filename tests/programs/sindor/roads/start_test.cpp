// Sindor started as its main starts it, on the demo: the sign-in, the
// company chosen in the chooser, the title and the menus of the open
// company, the payroll-module warning and a reader's menus.

#include "common/dbcore/maindata.h"
#include "platform/report/preview.h"
#include "platform/report/report.h"
#include "programs/sindor/mainwin/fmainpalk.h"

#include "tests/support/road/road.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace sindorroad
{

// Reads the menu bar's entries in their order from left to right and skips hidden ones, so a
// comparison with a list checks order and visibility at once. The captions keep their "&"
// accelerator marks: the open company's menu gives "&Süsteem", the menu without a company
// "Süsteem".
QStringList TopCaptions(const TfmMainPalk &main)
{
    QStringList captions;
    for (QAction *top : main.menuBar()->actions())
        if (top->isVisible()) captions << top->text();
    return captions;
}

// The literals are read as UTF-8, so that "ö" and "ü" match the menu's captions. The function has
// external linkage; the sick-leave roads keep theirs in a nested namespace, and a second one with
// this signature directly in sindorroad would clash when linked together.
QStringList Path(std::initializer_list<const char *> captions)
{
    QStringList path;
    for (const char *caption : captions)
        path << QString::fromUtf8(caption);
    return path;
}

// Whether the command is shown and can be chosen, with its path named when
// it is missing.
struct Command {
    // Only a view of the caption array, not a copy. The array lives as long as the call whose
    // braces it is written in, so a Command must not be stored for later use.
    std::initializer_list<const char *> path;
    // The expected isEnabled(). Visibility has no flag here, since a listed command is expected to
    // be visible either way.
    bool enabled;
};

// The ASSERT inside leaves this function only: after a missing command the rest of the list goes
// unchecked, while the calling test carries on with its next step.
void ExpectCommands(road::Sindor &sindor, std::initializer_list<Command> commands)
{
    for (const Command &command : commands) {
        const QStringList path = Path(command.path);
        // The trace lives for one turn of the loop, so a failure names the path of its own command
        // and no earlier one.
        SCOPED_TRACE(path.join(QStringLiteral(" → ")).toStdString());
        QAction *item = sindor.menuAction(path);
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->isVisible());
        EXPECT_EQ(item->isEnabled(), command.enabled);
    }
}

TEST(SindorRoad, SignsInOpensTheCompanyWithItsTitleAndTheFullMenu)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO2"));
    TfmMainPalk &main = sindor.main();

    EXPECT_EQ(main.ActiveMainMenu(), &main.mnFirManu);
    // Taken from the opened company's data, thus readable only after start(). Title and status
    // text are compared with it, so the demo company may be renamed without touching this test.
    const QString name = dmTolvarMainData->Company.FIR_KOGUNIMI;
    EXPECT_EQ(main.windowTitle(), QStringLiteral("DEMO2-") + name + QStringLiteral(" :: Tolvar Palk"));
    EXPECT_EQ(main.StatusText(1), name);
    EXPECT_FALSE(main.StatusText(0).trimmed().isEmpty());
    EXPECT_EQ(main.Lugeja, 0);
    EXPECT_EQ(TopCaptions(main),
        Path({ "&Süsteem", "&Dokument", "Baasa&ndmed", "&Isikud", "Tööprotsess", "Aruanded", "Aknad",
            "&Välju" }));

    // Every command is in its place; those whose windows are still to come
    // are there and cannot be chosen.
    ExpectCommands(sindor,
        {
            { { "Süsteem", "Vali firma" }, true },
            { { "Süsteem", "Seaded" }, true },
            { { "Süsteem", "Eelistused" }, true },
            { { "Süsteem", "Oma firma andmed" }, true },
            { { "Süsteem", "Pangad" }, true },
            { { "Süsteem", "Oma pangakontod" }, true },
            { { "Süsteem", "Info" }, true },
            { { "Dokument" }, false },
            { { "Baasandmed", "Riigipühad" }, true },
            { { "Baasandmed", "Tooteühikud" }, true },
            { { "Baasandmed", "Isikukaartide klassifikaatorid" }, true },
            { { "Baasandmed", "Töölepingu lõpetamise liigid" }, true },
            { { "Baasandmed", "Töögraafiku kirjeldused" }, true },
            { { "Isikud", "Isikukaardid", "Ava (otsi)" }, true },
            { { "Isikud", "Isikukaardid", "Uus" }, true },
            { { "Isikud", "Isikute kinnipidamiste kirjeldused" }, true },
            { { "Tööprotsess", "Palgaperioodid", "Uus palgaperiood" }, true },
            { { "Tööprotsess", "Palgaperioodid", "Kinnita palgaperiood" }, true },
            { { "Tööprotsess", "Palgaperioodid", "Genereeri perioodi töögraafikud" }, true },
            { { "Tööprotsess", "Palgaperioodid", "Sisesta perioodi andmed", "Sisesta tööajad" }, true },
            { { "Tööprotsess", "Palgaperioodid", "Arvuta perioodi arvestuskaardid" }, true },
            { { "Tööprotsess", "Palgaperioodid", "Arvuta perioodi puhkusetasu eraldised" }, true },
            { { "Tööprotsess", "Puhkusetasu eraldised" }, true },
            { { "Tööprotsess", "Palga arvestuskaardid", "Arvuta isikule perioodi kaart" }, true },
            { { "Tööprotsess", "Tasude väljamaksmine", "Koosta palgaorderid" }, true },
            { { "Tööprotsess", "Tasude väljamaksmine", "Palgaorderite väljamaksmine" }, true },
            { { "Tööprotsess", "Palga arvestuskaardid", "Ava (otsi)" }, true },
            { { "Tööprotsess", "Palgaorderid", "Uus tühi order" }, true },
            { { "Tööprotsess", "Palgaorderid", "Ava (otsi)" }, true },
            { { "Tööprotsess", "Töövõimetuslehed" }, true },
            { { "Tööprotsess", "Palgaperioodid", "Sisesta perioodi andmed", "Sisesta töövõimetuslehed" },
                true },
            { { "Tööprotsess", "Isiku puhkusele saatmine, puhkusetasu" }, true },
            { { "Tööprotsess", "Isiku töölepingu lõpetamine: lõpparve" }, true },
            { { "Aruanded", "Arvestatud tasude koond" }, true },
            { { "Aruanded", "Netost bruto kalkulaator" }, true },
            { { "Aruanded", "Väljamakstud tasude koond" }, true },
            { { "Aknad", "Kõrvuti" }, true },
            { { "Välju" }, true },
        });
    // Without a scheme the work-unit import stays out of sight.
    QAction *import = sindor.menuAction(Path({ "Tööprotsess", "Palgaperioodid", "Impordi perioodi andmed" }));
    // This item must exist and yet be hidden, which is why it is checked here by hand:
    // ExpectCommands would fail on an invisible one.
    ASSERT_TRUE(import);
    EXPECT_FALSE(import->isVisible());

    // The public holidays of the company's country.
    QString holidaysTitle;
    // The handler is queued before the menu command that brings up the list. It notes the title
    // first and then closes the list itself; had no list come, the title would stay empty and the
    // comparison below would fail.
    sindor.boxes().handle([&](QWidget &list) {
        holidaysTitle = list.windowTitle();
        list.close();
    });
    sindor.menu(Path({ "Baasandmed", "Riigipühad" }));
    EXPECT_EQ(holidaysTitle, QStringLiteral("Riigipühad"));

    // "Vali firma" closes the company and shows the chooser; cancelled, the
    // window waits without one.
    sindor.boxes().answer(QStringLiteral("Loobu"));
    sindor.menu(Path({ "Süsteem", "Vali firma" }));
    EXPECT_EQ(main.ActiveMainMenu(), &main.mnAlgMenu);
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Tolvar Palk"));
    EXPECT_EQ(main.StatusText(1), QStringLiteral("firma pole aktiivne"));
    EXPECT_EQ(TopCaptions(main), Path({ "Süsteem", "Välju" }));
    // Nothing pending means that the queued "Loobu" found its box. If one is left, the texts shown
    // so far are printed to tell what came instead.
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
}

TEST(SindorRoad, ACompanyWithoutThePayrollModuleOpensWithAWarning)
{
    road::Sindor sindor;
    // The administrator changes the company's modules.
    sindor.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO2"));
    road::commonSql(QStringLiteral("UPDATE FIRMAD SET KASUTA_PALK = 0 WHERE FIR_KOOD = 'DEMO2'"));
    // Switches the module back on however the test ends, an early return by an ASSERT included, as
    // the demo's common data is shared with other roads. Declared after sindor, it is destroyed
    // first, so the statement runs while sindor still exists.
    struct Restore {
        ~Restore()
        {
            road::commonSql(QStringLiteral("UPDATE FIRMAD SET KASUTA_PALK = 1 WHERE FIR_KOOD = 'DEMO2'"));
        }
    } restore;

    // Forgets the boxes of the first opening, so that the warning searched for below can only come
    // from this one.
    sindor.boxes().clearSeen();
    // The two answers are used in the order they are queued: this one picks the company by its
    // code in the chooser, the next one takes the warning that follows.
    sindor.boxes().answer(QStringLiteral("OK"), [](QWidget &box) {
        road::clickInto(box, QStringLiteral("Kood"));
        road::type(QStringLiteral("DEMO2"));
        road::press(Qt::Key_Return);
    });
    sindor.boxes().answer(QStringLiteral("OK"));
    sindor.menu(Path({ "Süsteem", "Vali firma" }));

    EXPECT_EQ(sindor.boxes().pending(), 0);
    EXPECT_TRUE(sindor.boxes().seenTexts().join('\n').contains(
        QStringLiteral("HOIATUS: Firma 'DEMO2' palgamoodul ei ole sisse lülitatud!")))
        << sindor.boxes().seenTexts().join('\n').toStdString();
    // The company stays open with its full menu.
    EXPECT_EQ(sindor.main().ActiveMainMenu(), &sindor.main().mnFirManu);
    EXPECT_TRUE(sindor.menuAction(Path({ "Tööprotsess" }))->isEnabled());
}

TEST(SindorRoad, AReaderKeepsTheFullMenuWithoutPersonsAndTheWorkProcess)
{
    road::Sindor sindor;
    // The reader may open one company: it opens on the first idle moment.
    sindor.start(QStringLiteral("LUGEJA"), QString());
    TfmMainPalk &main = sindor.main();
    // The company opens after start() has returned, so the test has to wait for its menu. It stops
    // here if the menu never comes, because the checks below read the open company's data.
    ASSERT_TRUE(road::waitFor([&] { return main.ActiveMainMenu() == &main.mnFirManu; }))
        << sindor.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(dmTolvarMainData->CompanyCode.trimmed(), QStringLiteral("DEMO1"));
    EXPECT_EQ(main.Lugeja, 1);
    ExpectCommands(sindor,
        {
            { { "Isikud" }, false },
            { { "Tööprotsess" }, false },
            { { "Baasandmed", "Riigipühad" }, true },
            { { "Süsteem", "Pangad" }, true },
            { { "Aruanded" }, true },
        });
}

} // namespace sindorroad

namespace sindorroad
{

TEST(SindorRoad, ALinkNamingNoDocumentSaysSoAndOneWithoutANumberDoesNothing)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TfmMainPalk &main = sindor.main();
    // One above the highest id in use, so no person can have it: with 12 as the highest it is 13,
    // and with an empty table COALESCE makes it 1.
    const int noPerson
        = sindor.companyRows(QStringLiteral("SELECT COALESCE(MAX(I_K_ID), 0) + 1 FROM ISIKUTE_POHI"))
              .value(0)
              .value(0)
              .toInt();

    struct Case {
        const char *command;
        QStringList params;
        QString shown; // empty: no box
    };
    // Three kinds of link: a number no document has gives an error naming it; a zero, a non-number
    // or an empty command shows nothing; an unknown command is echoed, its parameters after "?"
    // with a line break behind each, as in "MUU?A=1\nB=2\n".
    const Case cases[] = {
        { "ISIKU_KAART", { QStringLiteral("I_K_ID=%1").arg(noPerson) },
            QStringLiteral("Viga: Ei leia isikukaarti nr %1").arg(noPerson) },
        { "PALGA_AK", { QStringLiteral("PALGA_AK_NR=987654") },
            QStringLiteral("Viga: Ei leia palga arvestuskaarti nr 987654") },
        { "PALGAORDER", { QStringLiteral("PALGAORDERI_NR=987654") },
            QStringLiteral("Viga: Ei leia palgaorderit nr 987654") },
        { "PALGA_AK", { QStringLiteral("PALGA_AK_NR=0") }, QString() },
        { "PALGAORDER", { QStringLiteral("PALGAORDERI_NR=x") }, QString() },
        { "", { QStringLiteral("A=1") }, QString() },
        { "MUU", { QStringLiteral("A=1"), QStringLiteral("B=2") },
            QStringLiteral("TS: Message: MUU?A=1\nB=2\n") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        sindor.boxes().clearSeen();
        // Queued only where a box is due. An answer left over would fail the pending check and
        // could be taken by the next case's box.
        if (!c.shown.isEmpty()) sindor.boxes().answer(QStringLiteral("OK"));
        main.ExecuteLink(QString::fromLatin1(c.command), c.params);
        // Lets work that the link has posted run first, so that a late box is counted too.
        road::settle();
        EXPECT_EQ(sindor.boxes().pending(), 0);
        const QStringList seen = sindor.boxes().seenTexts();
        if (c.shown.isEmpty())
            EXPECT_EQ(seen, QStringList());
        else
            EXPECT_TRUE(seen.size() == 1 && seen[0].endsWith(c.shown)) << seen.join('\n').toStdString();
    }
    // None of the links, the echoed one included, may have left a window with a data view open.
    EXPECT_EQ(road::views(*main.MdiArea).size(), 0);
}

// The wheel over a print preview moves its page by 50 a notch, as the
// application hands the turn to the window under the pointer.
TEST(SindorRoad, TheWheelOverAPreviewMovesThePageByFifty)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    report::Report printed;
    printed.ShowProgress = false;
    printed.AddBand(report::BandType::Summary)->Add<report::Label>()->Caption = QStringLiteral("Kokku 1,00");
    printed.Prepare();
    report::PreviewWindow preview(printed);
    // Double size in a small window makes the page higher than its view. The scroll bar needs a
    // range of at least 100 here, as it clamps its value to its maximum.
    preview.SetZoom(200);
    preview.move(60, 60);
    preview.resize(500, 300);
    preview.show();
    road::settle();
    auto *area = preview.findChild<QScrollArea *>();
    ASSERT_TRUE(area);
    QWidget *page = area->widget();
    // A point of the view, which the page passes under as it moves.
    const QPoint at = area->viewport()->mapToGlobal(QPoint(40, 40));
    if (QApplication::widgetAt(at) != page) GTEST_SKIP() << "the platform finds no widget under a point";
    QScrollBar *bar = area->verticalScrollBar();
    bar->setValue(0);
    // A notch is 120 in Qt's angle units, negative when turned towards the user, which moves the
    // view down. The local position is worked out anew for each turn, because the page shifts
    // under the fixed point: after the first turn the same point lies 50 lower on the page.
    const auto turn = [&](bool towardsUser) {
        QWheelEvent wheel(page->mapFromGlobal(at), at, QPoint(), QPoint(0, towardsUser ? -120 : 120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(page, &wheel);
    };
    turn(true);
    EXPECT_EQ(bar->value(), 50);
    turn(true);
    EXPECT_EQ(bar->value(), 100);
    turn(false);
    EXPECT_EQ(bar->value(), 50);
    // The turns scrolled within the first page and did not leaf to another.
    EXPECT_EQ(preview.CurrentPage(), 0);
}

} // namespace sindorroad
