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
#include <QListWidget>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace declarationsroadtest
{
namespace
{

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
    box->setFocus(Qt::TabFocusReason);
    road::press(Qt::Key_Home);
    for (int i = 0; i < month; ++i)
        road::press(Qt::Key_Down);
}

// The items of a choose-several dialog, all or only the ticked ones.
QStringList items(QWidget &choice, bool tickedOnly)
{
    QStringList out;
    if (auto *list = choice.findChild<QListWidget *>())
        for (int i = 0; i < list->count(); ++i)
            if (!tickedOnly || list->item(i)->checkState() == Qt::Checked) out << list->item(i)->text();
    return out;
}

void typeYear(QWidget &dialog, const QString &year)
{
    road::clickInto(dialog, QStringLiteral("Aasta"));
    road::press(Qt::Key_A, Qt::ControlModifier);
    road::type(year);
}

} // namespace

TEST(RastelRoad, TheTsdDialogRefusesAMissingMonthAndAnExpiredTypeAndKeepsItsChoicesForTheRun)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const QStringList command { QStringLiteral("Aruanded"), QStringLiteral("TSD (elektrooniline)") };

    // The demo's form is valid from 2015 on.
    QString title, type;
    rastel.boxes().handle([&](QWidget &dialog) {
        title = dialog.windowTitle();
        expectPreviousMonth(dialog);
        type = shownText(dialog, QStringLiteral("Aruande tüüp"));
        chooseMonth(dialog, 0);
        road::click(dialog, QStringLiteral("Ok"));
        chooseMonth(dialog, 1);
        typeYear(dialog, QStringLiteral("2010"));
        road::click(dialog, QStringLiteral("Ok"));
        road::click(dialog, QStringLiteral("Loobu"));
    });
    rastel.boxes().answer(QStringLiteral("OK"));
    rastel.boxes().answer(QStringLiteral("OK"));
    rastel.menu(command);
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
    EXPECT_EQ(month, "1");
    EXPECT_EQ(year, "2010");
    EXPECT_TRUE(rastel.windows().isEmpty());
}

// The demo keeps a month of wages in November 2025: the return computes,
// its annex 1 is shown for review, the annexes with amounts are offered
// ticked, and the chosen ones go to the file.
TEST(RastelRoad, TheTsdOfTheDemosWageMonthIsReviewedAndSavedWithItsAnnexes)
{
    testsupport::TempDir folder;
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    rastel.boxes().whenever(QStringLiteral("Kinnita"), QStringLiteral("Jah"));

    rastel.boxes().answer(QStringLiteral("Ok"), [&](QWidget &dialog) {
        chooseMonth(dialog, 11);
        typeYear(dialog, QStringLiteral("2025"));
    });
    QString reviewTitle;
    int persons = -1;
    rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &review) {
        reviewTitle = review.windowTitle();
        EXPECT_LE(review.width(), 1366);
        EXPECT_LE(review.height(), 768);
        if (const QList<QAbstractItemView *> grids = road::views(review); !grids.isEmpty())
            persons = grids.first()->model()->rowCount();
    });
    QString choiceTitle;
    QStringList ticked;
    rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &choice) {
        choiceTitle = choice.windowTitle();
        ticked = items(choice, true);
    });
    const QString file = folder.filePath(QStringLiteral("tsd.xml"));
    rastel.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, file); });
    rastel.menu({ QStringLiteral("Aruanded"), QStringLiteral("TSD (elektrooniline)") });
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();

    EXPECT_EQ(reviewTitle, "TSD: 11/2025: Lisa 1");
    EXPECT_EQ(persons, 2);
    EXPECT_EQ(choiceTitle, "TSD: 11/2025: salvesta faili");
    EXPECT_TRUE(ticked.contains(QStringLiteral("Lisa 1"))) << ticked.join(',').toStdString();
    ASSERT_TRUE(road::waitFor([&] { return QFile::exists(file); }, 10000));
    const QByteArray xml = testsupport::readAll(file);
    EXPECT_TRUE(xml.contains("<c108_Aasta>2025</c108_Aasta>")) << xml.constData();
    EXPECT_TRUE(xml.contains("<c109_Kuu>11</c109_Kuu>")) << xml.constData();
    EXPECT_EQ(xml.count("<tsd_L1_A_Isik>"), 2) << xml.constData();
}

TEST(RastelRoad, TheVatReturnOfLastMonthOpensWithItsMainPart)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));

    QString title, threshold;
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
    EXPECT_EQ(window->windowTitle(), QStringLiteral("KMD ") + last.toString(QStringLiteral("MM/yyyy")));
    // The main part: one line per line of the demo's form.
    auto *mainPart = window->findChild<QAbstractItemView *>(QStringLiteral("dgrPohiOsa"));
    ASSERT_TRUE(mainPart);
    EXPECT_GT(mainPart->model()->rowCount(), 0);

    // The annex lists the month's buyer and supplier above the threshold;
    // the return goes to the file with its main part and both annexes.
    auto *partners = window->findChild<QAbstractItemView *>(QStringLiteral("DBGrid1"));
    ASSERT_TRUE(partners);
    EXPECT_GE(partners->model()->rowCount(), 2);
    testsupport::TempDir folder;
    const QString file = folder.filePath(QStringLiteral("kmd.xml"));
    rastel.boxes().whenever(QStringLiteral("Kinnita"), QStringLiteral("Jah"));
    QStringList offered;
    rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &choice) { offered = items(choice, false); });
    rastel.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, file); });
    road::windowMenu(*window, { QStringLiteral("Dokument"), QStringLiteral("Salvesta XML") });
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(offered,
        QStringList({ QStringLiteral("Põhiosa"), QStringLiteral("INF A (müügid)"),
            QStringLiteral("INF B (ostud)") }));
    ASSERT_TRUE(road::waitFor([&] { return QFile::exists(file); }, 10000));
    const QByteArray xml = testsupport::readAll(file);
    EXPECT_TRUE(xml.contains("saleLine")) << xml.constData();
    EXPECT_TRUE(xml.contains("purchaseLine")) << xml.constData();
}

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
    rastel.closeWindow(*window);

    // Without the preview the month's rows, none of them faulty, go to a
    // file at once.
    const QString file = folder.filePath(QStringLiteral("vd.xml"));
    rastel.boxes().answer(QStringLiteral("Ok"), [&](QWidget &dialog) {
        auto *preview = dialog.findChild<QCheckBox *>(QStringLiteral("cbNaita"));
        ASSERT_TRUE(preview);
        EXPECT_TRUE(preview->isChecked());
        preview->setChecked(false);
    });
    rastel.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, file); });
    rastel.menu(command);
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
    EXPECT_TRUE(rastel.windows().isEmpty());
    ASSERT_TRUE(road::waitFor([&] { return QFile::exists(file); }, 10000));
    EXPECT_TRUE(testsupport::readAll(file).contains("<"));
}

} // namespace declarationsroadtest
