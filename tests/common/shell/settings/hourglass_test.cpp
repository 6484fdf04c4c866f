/*
 * Runs the cursor guards and the window hooks against a scripted UI. A guard puts its cursor on
 * when built and takes it off when destroyed, so ui::ScriptedScope, which records depth and
 * history, is created before the guard and outlives it. The hook tests derive small windows from
 * TfmMDIBaasHooks to look at the defaults and at the kept keys.
 */
#include "common/shell/hourglass.h"
#include "common/shell/mdihooks.h"
#include "platform/ui/scripteduiservice.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace hourglasstest
{

TEST(HourGlass, RestoresTheCursorAlsoWhenAnErrorLeavesTheScope)
{
    ui::ScriptedScope ui;
    try {
        TMyHourGlassSQL wait;
        EXPECT_EQ(ui->cursorDepth(), 1);
        throw std::runtime_error("query failed");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(ui->cursorDepth(), 0);
    EXPECT_EQ(ui->cursorHistory(), std::vector<Qt::CursorShape> { Qt::BusyCursor });
}

TEST(HourGlass, InnerGuardPutsBackTheOuterGuardsCursor)
{
    ui::ScriptedScope ui;
    {
        TMyHourGlass outer;
        {
            TMyHourGlassSQL inner;
            EXPECT_EQ(ui->cursorDepth(), 2);
        }
        // The hourglass of the outer guard is the cursor again.
        EXPECT_EQ(ui->cursorDepth(), 1);
    }
    EXPECT_EQ(ui->cursorDepth(), 0);
    EXPECT_EQ(ui->cursorHistory(), (std::vector<Qt::CursorShape> { Qt::WaitCursor, Qt::BusyCursor }));
}

namespace
{

struct PlainWindow : TfmMDIBaasHooks {
};

struct EntryWindow : TfmMDIBaasHooks {
    int filled = 0;
    void FillTsKeys(QStringList &keys) override
    {
        // The number in the key is the number of the call, so a second filling would show up as
        // KANDE_NR=2.
        ++filled;
        keys << QStringLiteral("KANDE_NR=%1").arg(filled);
    }
};

} // namespace

TEST(MdiHooks, DefaultsTakeNoPart)
{
    PlainWindow w;
    EXPECT_TRUE(w.GetTsKeys().isEmpty());
    EXPECT_EQ(w.GetTsDocState(), 0);
    EXPECT_TRUE(w.GetInfoText().isEmpty());
    EXPECT_FALSE(w.PdfSaveAsksFolder());
    EXPECT_TRUE(w.GetExportSubdir().isEmpty());
    // The two records differ only in Code, and that alone turns the default answer from false to
    // true.
    TServiceRegistration blank;
    EXPECT_FALSE(w.FillServiceRegistration(blank));
    TServiceRegistration named;
    named.Code = QStringLiteral("E-ARVE");
    EXPECT_TRUE(w.FillServiceRegistration(named));
}

TEST(MdiHooks, KeysAreFilledOnceAndKept)
{
    EntryWindow w;
    // GetTsKeys hands out the kept list itself, so a key appended by the caller is still there at
    // the next call.
    w.GetTsKeys() << QStringLiteral("PERIOOD=2024");
    EXPECT_EQ(w.GetTsKeys(), (QStringList { QStringLiteral("KANDE_NR=1"), QStringLiteral("PERIOOD=2024") }));
    EXPECT_EQ(w.filled, 1);
}

} // namespace hourglasstest
