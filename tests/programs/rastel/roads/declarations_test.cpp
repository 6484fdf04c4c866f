// Roads of a bookkeeper who makes the demo company's monthly tax returns:
// the income and social tax return, the VAT return and the EU sales list,
// each asked for its month first.

#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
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

// The empty month, as the user picks it from the top of the list.
void chooseNoMonth(QWidget &dialog)
{
    road::clickInto(dialog, QStringLiteral("Kuu"));
    road::press(Qt::Key_Home);
}

void typeYear(QWidget &dialog, const QString &year)
{
    road::clickInto(dialog, QStringLiteral("Aasta"));
    road::press(Qt::Key_A, Qt::ControlModifier);
    road::type(year);
}

} // namespace

TEST(RastelRoad, TheTsdDialogRefusesAMissingTypeAndKeepsItsChoicesForTheRun)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const QStringList command { QStringLiteral("Aruanded"), QStringLiteral("TSD (elektrooniline)") };

    QString title;
    rastel.boxes().handle([&](QWidget &dialog) {
        title = dialog.windowTitle();
        expectPreviousMonth(dialog);
        road::click(dialog, QStringLiteral("Ok"));
        typeYear(dialog, QStringLiteral("2017"));
        road::click(dialog, QStringLiteral("Loobu"));
    });
    rastel.boxes().answer(QStringLiteral("OK"));
    rastel.menu(command);
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(title, "TSD (elektrooniline)");
    EXPECT_TRUE(rastel.boxes().seenTexts().join('\n').contains(QStringLiteral("Aruande tüüp valimata")))
        << rastel.boxes().seenTexts().join('\n').toStdString();

    // The same dialog comes back with the year typed before.
    QString year;
    rastel.boxes().answer(
        QStringLiteral("Loobu"), [&](QWidget &dialog) { year = shownText(dialog, QStringLiteral("Aasta")); });
    rastel.menu(command);
    EXPECT_EQ(year, "2017");
    EXPECT_TRUE(rastel.windows().isEmpty());
}

TEST(RastelRoad, TheVatReturnAsksItsMonthWithTheAnnexThreshold)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const bool hasForm
        = !road::Rastel::commonRows(QStringLiteral("SELECT KMD_ARU_TYYP_ID FROM KMD_ARU_TYYP")).isEmpty();

    QString title, threshold;
    bool currencyShown = true;
    rastel.boxes().answer(QStringLiteral("Ok"), [&](QWidget &dialog) {
        title = dialog.windowTitle();
        expectPreviousMonth(dialog);
        if (auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("cbNaita"))) threshold = box->text();
        currencyShown = road::field(dialog, QStringLiteral("Esitusval")) != nullptr;
    });
    if (!hasForm) rastel.boxes().answer(QStringLiteral("OK"));
    rastel.menu({ QStringLiteral("Aruanded"), QStringLiteral("KMD") });
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(title, "KMD");
    EXPECT_EQ(threshold, "INF: alates 1000 EUR");
    EXPECT_FALSE(currencyShown);
    if (!hasForm) {
        EXPECT_TRUE(rastel.windows().isEmpty());
        EXPECT_TRUE(rastel.boxes().seenTexts().join('\n').contains(
            QStringLiteral("Aruandeperioodil kehtivat KMD aruande kirjeldust ei leitud")))
            << rastel.boxes().seenTexts().join('\n').toStdString();
    }
}

} // namespace declarationsroadtest
