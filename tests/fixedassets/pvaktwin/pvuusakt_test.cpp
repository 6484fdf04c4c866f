/*
 * Drives the dialog that takes an act's day and its components: components are added with or
 * without a tick, a day is typed, OK is pressed, and the boxes shown, the result and the text left
 * in the field are compared. A second test runs the list's tick commands. The scripted boxes must
 * stand before OK is pressed, as a refusal raises one.
 */
#include "common/shell/owncontrols.h"
#include "fixedassets/pvaktwin/pvaktidlist.h"
#include "platform/ui/scripteduiservice.h"

#include <QCheckBox>
#include <QListWidget>
#include <gtest/gtest.h>

namespace pvuusakttest
{

struct Case {
    const char *name;
    const char *day;
    bool ticked;
    QStringList messages;
    bool accepted;
    const char *shownDay;
};

class PvUusAkt : public ::testing::TestWithParam<Case>
{
};

// The day is asked before the components; a refused input keeps the dialog
// open with the day as it was completed.
TEST_P(PvUusAkt, AcceptsADayAndATickedComponentOnly)
{
    const Case &c = GetParam();
    ui::ScriptedScope boxes;
    TdlgPvUusAkt dialog;
    dialog.AddKomponent(QStringLiteral("Server (15.01.2026...)"), c.ticked);
    dialog.edKuup->setText(QString::fromUtf8(c.day));
    dialog.btOkClick();
    // The whole list is compared: EmptyDay lacks a tick too, yet expects the day's message alone,
    // and Accepted expects no box.
    EXPECT_EQ(boxes->texts(), c.messages);
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
    EXPECT_EQ(dialog.edKuup->text(), QString::fromUtf8(c.shownDay));
    if (c.accepted) {
        EXPECT_EQ(dialog.AktiKuup, QDate(2026, 5, 15));
    }
}

// The case name ends the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Inputs, PvUusAkt,
    ::testing::Values(
        Case { "EmptyDay", "  ", false, { QStringLiteral("Akti kuupäev on vajalik!") }, false, "  " },
        Case { "EmptyDayTicked", "", true, { QStringLiteral("Akti kuupäev on vajalik!") }, false, "" },
        Case { "NothingTicked", "15.05.2026", false,
            { QString::fromUtf8("Ühtegi komponenti ei ole valitud!") }, false, "15.05.2026" },
        Case { "Accepted", "15.05.2026", true, {}, true, "15.05.2026" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PvUusAktList, TheListsItemsTickAllNoneAndTheOpposite)
{
    TdlgPvUusAkt dialog;
    for (bool ticked : { true, false, true })
        dialog.AddKomponent(QStringLiteral("Komponent"), ticked);
    const auto ticks = [&dialog] {
        QList<bool> out;
        for (int i = 0; i < dialog.lbKomponendid->count(); ++i)
            out << dialog.Ticked(i);
        return out;
    };
    // The opposite comes first, while the ticks are mixed; after ticking all it would give the
    // same as ticking none.
    dialog.Valikvastupidiseks1Click();
    EXPECT_EQ(ticks(), (QList<bool> { false, true, false }));
    dialog.Valikik1Click();
    EXPECT_EQ(ticks(), (QList<bool> { true, true, true }));
    dialog.Eemaldakik1Click();
    EXPECT_EQ(ticks(), (QList<bool> { false, false, false }));
}

} // namespace pvuusakttest
