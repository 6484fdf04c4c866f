#include "common/dbcore/inifiles.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/passworddialog.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/testsupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(PasswordDialog, ControlsAndCaptions)
{
    ui::setApplicationTitle(QStringLiteral("Tolvar Finants"));
    TfPassword base;
    EXPECT_EQ(base.windowTitle(), QStringLiteral("Parool: Tolvar Finants"));
    for (const char *name : { "edNimi", "edPassword", "edAdminParool" })
        EXPECT_NE(base.findChild<QLineEdit *>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(base.edPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(base.edAdminParool->echoMode(), QLineEdit::Password);
    EXPECT_EQ(base.lbAdminParool->text(), QStringLiteral("Admin parool:"));
    EXPECT_EQ(base.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->text(), QStringLiteral("OK"));
    EXPECT_NE(base.findChild<QPushButton *>(QStringLiteral("BitBtn2")), nullptr);
    EXPECT_FALSE(base.edAdminParool->isHidden());

    TfTolvarPasword login;
    EXPECT_EQ(login.windowTitle(), QStringLiteral("Login: Tolvar Finants"));
    EXPECT_TRUE(login.edAdminParool->isHidden());
    EXPECT_TRUE(login.lbAdminParool->isHidden());
    ui::setApplicationTitle(QString());
}

TEST(PasswordDialog, OwnWindowWhileTheMainWindowIsHidden)
{
    QMainWindow main;
    EXPECT_EQ(TfTolvarPasword(&main).parentWidget(), nullptr);
    EXPECT_EQ(TfTolvarPasword(nullptr).parentWidget(), nullptr);
    main.show();
    EXPECT_EQ(TfTolvarPasword(&main).parentWidget(), &main);
}

TEST(PasswordDialog, EnterWalksTheVisibleEditsAndEndsWithOk)
{
    for (const bool withAdmin : { true, false }) {
        std::unique_ptr<TfPassword> d
            = withAdmin ? std::make_unique<TfPassword>() : std::make_unique<TfTolvarPasword>();
        d->show();
        d->activateWindow();
        d->edNimi->setFocus();
        d->edNimi->setText(QStringLiteral("mari"));

        // Enter with Shift, Ctrl or Alt is not the plain Enter.
        QTest::keyClick(d->edNimi, Qt::Key_Return, Qt::ShiftModifier);
        EXPECT_EQ(d->focusWidget(), d->edNimi);
        QTest::keyClick(d->edNimi, Qt::Key_Return);
        EXPECT_EQ(d->focusWidget(), d->edPassword);
        d->edPassword->setText(QStringLiteral("saladus"));
        QTest::keyClick(d->edPassword, Qt::Key_Enter, Qt::KeypadModifier);
        if (withAdmin) {
            EXPECT_EQ(d->focusWidget(), d->edAdminParool);
            EXPECT_TRUE(d->isVisible());
            QTest::keyClick(d->edAdminParool, Qt::Key_Return);
        }
        EXPECT_FALSE(d->isVisible()) << withAdmin;
        EXPECT_EQ(d->result(), QDialog::Accepted) << withAdmin;
        // The key itself never reached the edits.
        EXPECT_EQ(d->edNimi->text(), QStringLiteral("mari"));
    }
}

TEST(PasswordDialog, OkNeedsNameAndPasswordBeyondBlanks)
{
    const struct {
        const char *name;
        const char *password;
        bool closes;
    } cases[] = {
        { "   ", "saladus", false },
        { "mari", "  ", false },
        { "", "", false },
        { " mari ", " s ", true },
    };
    for (const auto &c : cases) {
        TfTolvarPasword d;
        d.show();
        d.edNimi->setText(QString::fromLatin1(c.name));
        d.edPassword->setText(QString::fromLatin1(c.password));
        d.BitBtn1->click();
        EXPECT_EQ(!d.isVisible(), c.closes) << c.name << "/" << c.password;
        // Enter in the password edit is the same OK.
        if (!c.closes) {
            QTest::keyClick(d.edPassword, Qt::Key_Return);
            EXPECT_TRUE(d.isVisible());
        }
    }
}

TEST(PasswordDialog, CancelEndsTheRoundAndFailedTriesAreCounted)
{
    testsupport::TempDir dir;
    SetExeDir(dir.path()); // no settings file: every try answers 3
    TdmTolvarMainData dm;
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    auto type = [](QDialog &d) {
        auto &dialog = static_cast<TfTolvarPasword &>(d);
        // What was typed before is still there on the next try.
        if (dialog.edNimi->text().isEmpty()) dialog.edNimi->setText(QStringLiteral("mari"));
        dialog.edPassword->setText(QStringLiteral("x"));
        dialog.BitBtn1->click();
    };

    boxes->answerModal(type).answer(ui::mrOk).answerModal(ui::mrCancel);
    EXPECT_FALSE(ExecuteSignIn(dm));
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->messages()[0].title, QStringLiteral("Viga"));
    EXPECT_EQ(boxes->messages()[0].text, QStringLiteral("andmebaasi tee määramata"));
    EXPECT_EQ(dm.UserName, QStringLiteral("MARI"));
    EXPECT_EQ(boxes->pendingAnswers(), 0u);

    boxes->clearShown();
    for (int i = 0; i < 3; ++i)
        boxes->answerModal(type).answer(ui::mrOk);
    EXPECT_FALSE(ExecuteSignIn(dm, nullptr, 3));
    EXPECT_EQ(boxes->messages().size(), 3u);
    EXPECT_EQ(boxes->pendingAnswers(), 0u);
    SetExeDir(QString());
}
