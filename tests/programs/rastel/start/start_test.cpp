/*
 * Runs StartFinanceProgram from the sign-in dialog to the returned program, with scripted answers
 * in place of a user. The fixture writes the settings file before each test; a test then queues
 * its answers in a ScriptedScope and only afterwards makes the call, because the dialogs come and
 * go inside it. What is checked is the returned pointer, the boxes shown and the global pointers
 * such as fmEelistused, which tell how far the start got.
 */
#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/passworddialog.h"
#include "common/dbcore/programstart.h"
#include "common/shell/inifiles.h"
#include "platform/ui/scripteduiservice.h"
#include "programs/rastel/mainwin/fmain.h"
#include "programs/rastel/mainwin/rastelstart.h"
#include "tests/support/installation/installation.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

namespace
{

using companytest::Installation;

// An installation whose settings file lets the programs sign in: the common
// database by path (embedded), no update check.
class FinanceStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first because the settings text below takes its database path and data folder from
        // it.
        inst = std::make_unique<Installation>();
        QFile ini(GetIniFileName());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral(
            "[Main]\nEncodedDbNames=0\nCheckUpdates=0\nMainCS=UTF8\nMainDatabase=%1\nDataDir=%2\n")
                      .arg(inst->commonPath(), inst->dir())
                      .toUtf8());
    }

    // The sign-in dialog filled with the user and closed with OK.
    static ui::ScriptedUiService::DialogScript signInAs(const QString &user)
    {
        // The user name is captured by value: the script runs when the dialog appears, long after
        // signInAs has returned.
        return [user](QDialog &dialog) {
            // A cast to a reference throws if some other dialog comes up, so the script cannot
            // fill in the wrong one.
            auto &d = dynamic_cast<TfTolvarPasword &>(dialog);
            d.edNimi->setText(user);
            d.edPassword->setText(QStringLiteral("x"));
            d.BitBtn1->click();
        };
    }

    std::unique_ptr<Installation> inst;
};

TEST_F(FinanceStart, CancelEndsWithoutAnyBoxOrModule)
{
    ui::ScriptedScope boxes;
    boxes->answerModal(ui::mrCancel);
    EXPECT_EQ(StartFinanceProgram(), nullptr);
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].dialogClass, QStringLiteral("TfTolvarPasword"));
    EXPECT_EQ(dmTolvarMainData, nullptr);
    EXPECT_EQ(fmMain, nullptr);
    EXPECT_EQ(fmEelistused, nullptr);
}

TEST_F(FinanceStart, TenFailedTriesEndTheProgramAndTheTenthMaySucceed)
{
    // A database user that the users register does not know: the view is
    // empty for him.
    inst->commonSql(QStringLiteral("GRANT ACCOUNTANT TO NOBODY"));
    {
        ui::ScriptedScope boxes;
        // Each try uses two answers, the dialog script and then OK for the error message, so ten
        // tries queue twenty.
        for (int i = 0; i < 10; ++i)
            boxes->answerModal(signInAs(QStringLiteral("NOBODY"))).answer(ui::mrOk);
        EXPECT_EQ(StartFinanceProgram(), nullptr);
        EXPECT_EQ(boxes->messages().size(), 10u);
        for (const auto &m : boxes->messages()) {
            EXPECT_EQ(m.title, QStringLiteral("Viga"));
            EXPECT_EQ(m.text, QStringLiteral("tundmatu kasutaja"));
        }
        // Together with the ten messages this shows that the start gave up neither earlier nor
        // later than the tenth try.
        EXPECT_EQ(boxes->pendingAnswers(), 0u);
        EXPECT_EQ(fmEelistused, nullptr);
    }
    ui::ScriptedScope boxes;
    for (int i = 0; i < 9; ++i)
        boxes->answerModal(signInAs(QStringLiteral("NOBODY"))).answer(ui::mrOk);
    // No OK follows this script, since a successful sign-in shows no message: nine failures leave
    // nine messages.
    boxes->answerModal(signInAs(QStringLiteral("ADMIN")));
    auto program = StartFinanceProgram();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(boxes->messages().size(), 9u);
    // First name, a blank and the last name.
    EXPECT_EQ(RastelFrame(*program).StatusText(0), QStringLiteral("Eesnimi ADMIN"));
    EXPECT_EQ(fmEelistused, program->Preferences.get());
    EXPECT_FALSE(fmEelistused->isVisible());
    EXPECT_EQ(RastelFrame(*program).ActiveMainMenu(), &RastelFrame(*program).mnAlgMenu);
}

TEST_F(FinanceStart, ModulesAfterSignInAreMadeInStepOrder)
{
    // Registered for the rest of the process: the list outlives the test.
    static QStringList made;
    // Registered out of order on purpose: 1, 3, 6 in the result can then come only from sorting by
    // step, not from the order of registration.
    for (int step : { 6, 1, 3 })
        RegisterSignedInModule(step, [step]() {
            // The suffix records whether the preferences window existed at that moment: step 1
            // runs before it is made, steps 3 and 6 after.
            made << QStringLiteral("%1%2").arg(step).arg(fmEelistused ? "+prefs" : "");
            return std::unique_ptr<QObject>();
        });
    ui::ScriptedScope boxes;
    boxes->answerModal(signInAs(QStringLiteral("ADMIN")));
    auto program = StartFinanceProgram();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(
        made, (QStringList { QStringLiteral("1"), QStringLiteral("3+prefs"), QStringLiteral("6+prefs") }));
}

} // namespace
