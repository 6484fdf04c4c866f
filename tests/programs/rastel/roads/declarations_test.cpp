// Roads of a bookkeeper who makes the demo company's monthly tax returns:
// the income and social tax return, the VAT return and the EU sales list,
// each asked for its month first.

#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace declarationsroadtest
{
namespace
{

// Picks the reading by the widget's type: a combo box gives its current item, a spin box its text.
// A label without a field, or a field of another type, gives an empty string, so the caller's
// comparison fails instead of the test crashing.
QString shownText(QWidget &dialog, const QString &label)
{
    QWidget *input = road::field(dialog, label);
    if (auto *box = qobject_cast<QComboBox *>(input)) return box->currentText();
    if (auto *spin = qobject_cast<QSpinBox *>(input)) return spin->text();
    return QString();
}

// What a period dialog proposes: the month before today's.
void expectPreviousMonth(QWidget &dialog)
{
    const QDate today = QDate::currentDate();
    // Going back one day from the first of this month also crosses the year: on 15 January 2026 it
    // gives 31 December 2025, so the dialog must show 12 and 2025.
    const QDate last = QDate(today.year(), today.month(), 1).addDays(-1);
    EXPECT_EQ(shownText(dialog, QStringLiteral("Kuu")), QString::number(last.month()));
    EXPECT_EQ(shownText(dialog, QStringLiteral("Aasta")), QString::number(last.year()));
    EXPECT_LE(dialog.width(), 1366);
    EXPECT_LE(dialog.height(), 768);
}

// A month by the keyboard: the list's first item is the empty month, each
// step down the next month. A click would open the list instead.
void chooseMonth(QWidget &dialog, int month)
{
    QWidget *box = road::field(dialog, QStringLiteral("Kuu"));
    ASSERT_TRUE(box);
    // The key presses name no widget, so the list must have the focus before them.
    box->setFocus(Qt::TabFocusReason);
    // Home drops whatever month the dialog proposed, so the steps count from the empty item: 0
    // leaves the month empty, 1 gives January, 12 December.
    road::press(Qt::Key_Home);
    for (int i = 0; i < month; ++i)
        road::press(Qt::Key_Down);
}

void typeYear(QWidget &dialog, const QString &year)
{
    road::clickInto(dialog, QStringLiteral("Aasta"));
    // Selects the proposed year so that the typed one replaces it instead of being added to its
    // digits.
    road::press(Qt::Key_A, Qt::ControlModifier);
    road::type(year);
}

} // namespace

// The first dialog is refused twice and then cancelled; the second is only read. Both must happen
// in one run of the program, because the kept choices are what the second reads.
TEST(RastelRoad, TheTsdDialogRefusesAMissingMonthAndAnExpiredTypeAndKeepsItsChoicesForTheRun)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const QStringList command { QStringLiteral("Aruanded"), QStringLiteral("TSD (elektrooniline)") };

    // The demo's form is valid from 2015 on.
    QString title, type;
    // Queued before the menu command, since the dialog is handled while that command runs. The two
    // OK answers queued after it serve the messages that the dialog's own Ok clicks bring up.
    rastel.boxes().handle([&](QWidget &dialog) {
        title = dialog.windowTitle();
        expectPreviousMonth(dialog);
        type = shownText(dialog, QStringLiteral("Aruande tüüp"));
        chooseMonth(dialog, 0);
        road::click(dialog, QStringLiteral("Ok"));
        // January 2010 has a month, so the first refusal no longer applies, but it lies before
        // 2015, so the form type is refused instead.
        chooseMonth(dialog, 1);
        typeYear(dialog, QStringLiteral("2010"));
        road::click(dialog, QStringLiteral("Ok"));
        road::click(dialog, QStringLiteral("Loobu"));
    });
    rastel.boxes().answer(QStringLiteral("OK"));
    rastel.boxes().answer(QStringLiteral("OK"));
    rastel.menu(command);
    // Nothing left in the queue means that both refusals really appeared and were answered.
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(title, "TSD (elektrooniline)");
    EXPECT_EQ(type, "TSD");
    const QString seen = rastel.boxes().seenTexts().join('\n');
    EXPECT_TRUE(seen.contains(QStringLiteral("Periood väärtustamata"))) << seen.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("Valitud aruandetüüp ei ole aruandeperioodil kehtiv")))
        << seen.toStdString();

    // The same dialog comes back with what was chosen before.
    QString month, year;
    rastel.boxes().answer(QStringLiteral("Loobu"), [&](QWidget &dialog) {
        month = shownText(dialog, QStringLiteral("Kuu"));
        year = shownText(dialog, QStringLiteral("Aasta"));
    });
    rastel.menu(command);
    // The values typed before the cancel, not the previous month proposed at first.
    EXPECT_EQ(month, "1");
    EXPECT_EQ(year, "2010");
    EXPECT_TRUE(rastel.windows().isEmpty());
}

TEST(RastelRoad, TheVatReturnOfLastMonthOpensWithItsMainPart)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));

    QString title, threshold;
    // Starts as true so that the check below fails if the dialog never came up.
    bool currencyShown = true;
    rastel.boxes().answer(QStringLiteral("Ok"), [&](QWidget &dialog) {
        title = dialog.windowTitle();
        expectPreviousMonth(dialog);
        if (auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("cbNaita"))) threshold = box->text();
        currencyShown = road::field(dialog, QStringLiteral("Esitusval")) != nullptr;
    });
    rastel.menu({ QStringLiteral("Aruanded"), QStringLiteral("KMD") });
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(title, "KMD");
    EXPECT_EQ(threshold, "INF: alates 1000 EUR");
    EXPECT_FALSE(currencyShown);

    QWidget *window = rastel.activeWindow();
    ASSERT_TRUE(window) << rastel.boxes().seenTexts().join('\n').toStdString();
    const QDate today = QDate::currentDate();
    const QDate last = QDate(today.year(), today.month(), 1).addDays(-1);
    // The title pads the month to two digits, as in "KMD 03/2026", while the dialog's list shows a
    // plain 3.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("KMD ") + last.toString(QStringLiteral("MM/yyyy")));
    // The main part: one line per line of the demo's form.
    auto *mainPart = window->findChild<QAbstractItemView *>(QStringLiteral("dgrPohiOsa"));
    ASSERT_TRUE(mainPart);
    EXPECT_GT(mainPart->model()->rowCount(), 0);
}

// Runs the same command twice in one program: first with the preview, which opens a window of
// rows, then without it, which asks for a file name instead.
TEST(RastelRoad, TheEuSalesListShowsItsRowsOrGoesStraightToAFile)
{
    testsupport::TempDir folder;
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const QStringList command { QStringLiteral("Aruanded"), QStringLiteral("VD") };
    rastel.boxes().whenever(QStringLiteral("Kinnita"), QStringLiteral("Jah"));

    QString title;
    rastel.boxes().answer(QStringLiteral("Ok"), [&](QWidget &dialog) {
        title = dialog.windowTitle();
        expectPreviousMonth(dialog);
        EXPECT_EQ(shownText(dialog, QStringLiteral("Esitusval")), "EUR");
    });
    rastel.menu(command);
    EXPECT_EQ(title, "VD");
    QWidget *window = rastel.activeWindow();
    ASSERT_TRUE(window) << rastel.boxes().seenTexts().join('\n').toStdString();
    const QList<QAbstractItemView *> grids = road::views(*window);
    ASSERT_FALSE(grids.isEmpty());
    EXPECT_GT(grids.first()->model()->rowCount(), 0);
    // Closed here so that the later check for no open windows speaks of the second run alone.
    rastel.closeWindow(*window);

    // Without the preview the month's rows, none of them faulty, go to a
    // file at once.
    const QString file = folder.filePath(QStringLiteral("vd.xml"));
    rastel.boxes().answer(QStringLiteral("Ok"), [&](QWidget &dialog) {
        auto *preview = dialog.findChild<QCheckBox *>(QStringLiteral("cbNaita"));
        ASSERT_TRUE(preview);
        EXPECT_TRUE(preview->isChecked());
        // Unticked before the queued Ok is pressed, which then leads to the file chooser handled
        // next.
        preview->setChecked(false);
    });
    rastel.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, file); });
    rastel.menu(command);
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
    EXPECT_TRUE(rastel.windows().isEmpty());
    // The file may appear only after the command has returned, so it is given up to ten seconds.
    ASSERT_TRUE(road::waitFor([&] { return QFile::exists(file); }, 10000));
    EXPECT_TRUE(testsupport::readAll(file).contains("<"));
}

} // namespace declarationsroadtest
