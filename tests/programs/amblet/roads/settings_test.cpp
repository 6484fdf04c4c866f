// The fixed-asset module's settings from "Süsteem" → "Seaded": the company's
// administrator moves the module's start day with a short date; a
// bookkeeper sees the settings and cannot change them.

#include "tests/support/road/road.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace ambletroad
{

namespace
{

// Opens the same settings dialog under two roles and compares what it shows with what SETUP_PARAMS
// holds. In both tests look() copies the dialog's state into a SettingsLook before anything is
// typed or clicked, and the assertions read that copy once the menu call has returned. The
// administrator's test then changes the start day and confirms with OK, while the bookkeeper's
// leaves through "Loobu".
struct SettingsLook {
    bool opened = false;
    QString title, start, kind, period;
    bool okEnabled = false;
    bool startReadOnly = false;
};

void look(QWidget &dialog, SettingsLook &seen)
{
    seen.opened = true;
    seen.title = dialog.windowTitle();
    const auto text = [&](const char *name) {
        auto *edit = dialog.findChild<QLineEdit *>(QLatin1String(name));
        // A question mark stands for a field that was not found, which keeps it apart from a field
        // that is merely empty.
        return edit ? edit->text() : QStringLiteral("?");
    };
    seen.start = text("edPV_MOODUL_KASUTUSEL_ALATES");
    seen.kind = text("edPV_YH_DEFAULT_TEH_LIIK");
    seen.period = text("edPV_AMORDI_PER");
    if (auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("edPV_MOODUL_KASUTUSEL_ALATES")))
        seen.startReadOnly = edit->isReadOnly();
    if (auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("btOk"))) seen.okEnabled = ok->isEnabled();
}

} // namespace

TEST(AmbletRoad, TheAdministratorMovesTheModuleStartWithAShortDate)
{
    road::Amblet amblet;
    amblet.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    SettingsLook seen;
    amblet.boxes().handle([&](QWidget &dialog) {
        // Must come before the typing: seen.start is expected to be the old day, 01.01.2025, not
        // the new one.
        look(dialog, seen);
        road::clickInto(dialog, QString::fromUtf8("Mooduli kasutuselevõtu kuupäev"));
        // Selects the day already in the field, so that the typed text replaces it instead of
        // being added to it.
        road::press(Qt::Key_A, Qt::ControlModifier);
        road::type(QStringLiteral("1.2.25"));
        road::click(dialog, QStringLiteral("OK"));
    });
    amblet.menu({ QString::fromUtf8("Süsteem"), QStringLiteral("Seaded") });
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.title, QString::fromUtf8("Põhivaramooduli seadistused"));
    EXPECT_EQ(seen.start, QStringLiteral("01.01.2025"));
    EXPECT_EQ(seen.kind, QStringLiteral("PVYH"));
    EXPECT_EQ(seen.period, QStringLiteral("Kuu"));
    EXPECT_TRUE(seen.okEnabled);
    // "1.2.25" is read day first with a two-digit year, giving 1 February 2025; read month first
    // it would be 2 January.
    EXPECT_EQ(
        amblet.companyRows(QStringLiteral(
            "SELECT PARAM_DATE_VALUE FROM SETUP_PARAMS WHERE PARAM_NAME = 'PV_MOODUL_KASUTUSEL_ALATES'")),
        (QList<QVariantList> { { QDate(2025, 2, 1) } }));
    EXPECT_EQ(amblet.boxes().pending(), 0) << amblet.boxes().seenTexts().join('\n').toStdString();
}

TEST(AmbletRoad, ABookkeeperSeesTheModuleSettingsReadOnly)
{
    road::Amblet amblet;
    amblet.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    SettingsLook seen;
    amblet.boxes().handle([&](QWidget &dialog) {
        look(dialog, seen);
        road::click(dialog, QStringLiteral("Loobu"));
    });
    amblet.menu({ QString::fromUtf8("Süsteem"), QStringLiteral("Seaded") });
    // Stops here if the dialog never came, because the false defaults in SettingsLook would
    // otherwise satisfy the check on the OK button.
    ASSERT_TRUE(seen.opened);
    // The expected day is taken from the database rather than written out, so the test holds
    // whichever start day is stored.
    const auto stored = amblet.companyRows(QStringLiteral(
        "SELECT PARAM_DATE_VALUE FROM SETUP_PARAMS WHERE PARAM_NAME = 'PV_MOODUL_KASUTUSEL_ALATES'"));
    // Guards the stored[0][0] access in the next check.
    ASSERT_EQ(stored.size(), 1);
    // The field shows two-digit day and month with a full year: a stored 1 February 2025 has to
    // read 01.02.2025.
    EXPECT_EQ(seen.start, stored[0][0].toDate().toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_TRUE(seen.startReadOnly);
    EXPECT_FALSE(seen.okEnabled);
    EXPECT_EQ(amblet.boxes().pending(), 0) << amblet.boxes().seenTexts().join('\n').toStdString();
}

} // namespace ambletroad
