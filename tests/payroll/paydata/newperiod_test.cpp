/*
 * Drives the new-period dialog through its own widgets: one test reads what a fresh dialog shows,
 * one clicks OK on unusable dates, and one goes through AskNewPayPeriod, which hands the dates
 * back in its arguments. Where boxes or a modal run are expected, a ui::ScriptedScope stands in
 * for the user and must exist before the click. The tests first reset the global format settings,
 * because the date texts depend on them.
 */
#include "payroll/periodwin/newperiod.h"

#include "common/shell/owncontrols.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace newperiodtest
{
namespace
{

TEST(NewPayPeriodDialog, ShowsTheProposal)
{
    rtl::formatSettings() = rtl::FormatSettings();
    TdlgUusPalgaPeriood dialog(nullptr, QDate(2026, 2, 1), QDate());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Uus palgaperiood"));
    EXPECT_EQ(dialog.edPPerAlgus->text(), QStringLiteral("01.02.2026"));
    EXPECT_TRUE(dialog.edPPerLopp->text().isEmpty());
    EXPECT_TRUE(dialog.btOk->isDefault());
}

// Each refusal keeps the dialog open and says why, in the order the checks
// run.
TEST(NewPayPeriodDialog, RefusesWhatIsNoPeriod)
{
    rtl::formatSettings() = rtl::FormatSettings();
    const struct {
        const char *start, *end, *title, *message;
    } cases[] = {
        { " ", "31.01.2026", "", "Perioodi alguskuupäev on kohustuslik!" },
        { "", "", "", "Perioodi alguskuupäev on kohustuslik!" },
        { "01.01.2026", "  ", "", "Perioodi lõpukuupäev on kohustuslik!" },
        { "32.01.2026", "31.01.2026", "Viga", "32.01.2026 ei ole sobiv kuupäev" },
        { "01.01.2026", "jaanuar", "Viga", "jaanuar ei ole sobiv kuupäev" },
        { "01.02.2026", "31.01.2026", "", "Perioodi alguskuupäev ei saa olla lõpukuupäevast suurem!" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.start) + " / " + c.end);
        ui::ScriptedScope boxes;
        TdlgUusPalgaPeriood dialog(nullptr, QDate(), QDate());
        dialog.edPPerAlgus->setText(QString::fromUtf8(c.start));
        dialog.edPPerLopp->setText(QString::fromUtf8(c.end));
        dialog.btOk->click();
        // A QDialog starts out with the result Rejected, so this fails only if OK accepted the
        // dates.
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << "still open";
        ASSERT_EQ(boxes->messages().size(), 1U);
        EXPECT_EQ(boxes->last().text, QString::fromUtf8(c.message));
        // An empty title in the table means that the title is not compared.
        if (*c.title) {
            EXPECT_EQ(boxes->last().title, QString::fromUtf8(c.title));
        }
    }
}

TEST(NewPayPeriodDialog, GivesTheTypedDates)
{
    rtl::formatSettings() = rtl::FormatSettings();
    ui::ScriptedScope boxes;
    // The answer is queued before the call, because AskNewPayPeriod returns only after its modal
    // dialog has ended. The start field is left alone, so its proposal of 15.01.2026 must come
    // back unchanged.
    boxes->answerModal([](QDialog &d) {
        auto &dialog = static_cast<TdlgUusPalgaPeriood &>(d);
        dialog.edPPerLopp->setText(QStringLiteral("14.2.2026"));
        dialog.btOk->click();
    });
    QDate start(2026, 1, 15), end;
    ASSERT_TRUE(AskNewPayPeriod(nullptr, start, end));
    EXPECT_EQ(start, QDate(2026, 1, 15));
    EXPECT_EQ(end, QDate(2026, 2, 14));
    EXPECT_TRUE(boxes->messages().empty());

    boxes->answerModal(ui::mrCancel);
    EXPECT_FALSE(AskNewPayPeriod(nullptr, start, end));
}

} // namespace
} // namespace newperiodtest
