/*
 * Drives the real password dialog through a scripted UI service that answers modal dialogs and
 * records message boxes. A test registers its answer first, then calls Execute, and the answer
 * types and clicks while Execute is waiting. The tests cover the look of the form, the rules for a
 * new password and their order, the Enter key, and the global pointer to the open dialog. Refused
 * input must leave the dialog open and hand no password back.
 */
#include "common/dbcore/changepassword.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/testsupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// What one run of the dialog left behind. The passwords start empty, so text in them can only have
// come from Execute.
struct DialogRun {
    bool ok = false;
    QString oldPassword;
    QString newPassword;
    QStringList errors; // texts of the "Viga" boxes, in order
    QStringList otherBoxes;
    bool stayedOpen = false; // still shown after OK
};

// Types the passwords, presses OK and closes the dialog with Cancel when OK
// left it open.
DialogRun runDialog(const QString &new1, const QString &new2, int minLength = 5, bool lettersAndDigits = true)
{
    DialogRun run;
    ui::ScriptedScope boxes;
    // Has to be registered before Execute, which does not return until the dialog is closed.
    boxes->answerModal([&](QDialog &dialog) {
        // Casting to a reference throws if some other dialog turns up, instead of going on with a
        // null pointer.
        auto &dlg = dynamic_cast<TdlgChangePassw &>(dialog);
        dlg.edVanaParool->setText(QStringLiteral("vana1"));
        dlg.edUusParool1->setText(new1);
        dlg.edUusParool2->setText(new2);
        QTest::mouseClick(dlg.bOK, Qt::LeftButton);
        // Read straight after the click, as the Cancel below would hide the dialog.
        run.stayedOpen = dlg.isVisible();
        if (run.stayedOpen) QTest::mouseClick(dlg.bCancel, Qt::LeftButton);
    });
    run.ok = TdlgChangePassw::Execute(
        nullptr, QStringLiteral("MARI"), minLength, lettersAndDigits, run.oldPassword, run.newPassword);
    for (const auto &box : boxes->messages()) {
        // Both the title and the kind must fit. An error box with another title lands in
        // otherBoxes, which the tests expect to be empty.
        if (box.title == QStringLiteral("Viga") && box.kind == ui::mtError)
            run.errors << box.text;
        else
            run.otherBoxes << box.title + QStringLiteral(": ") + box.text;
    }
    return run;
}

} // namespace

TEST(PasswordDialog, ShowsTheUserWithThePartsNamedAsTheFormNamesThem)
{
    ui::ScriptedScope boxes;
    boxes->answerModal([](QDialog &dialog) {
        // The parts are looked up by object name and not through the members, so renaming one in
        // the form breaks this test.
        for (const char *name : { "Panel1", "panMuudaParooli" })
            EXPECT_NE(dialog.findChild<QWidget *>(QLatin1String(name)), nullptr) << name;
        auto *user = dialog.findChild<QLineEdit *>(QStringLiteral("edKasTunnus"));
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(user->text(), QStringLiteral("MARI"));
        EXPECT_TRUE(user->isReadOnly());
        for (const char *name : { "edVanaParool", "edUusParool1", "edUusParool2" }) {
            auto *edit = dialog.findChild<QLineEdit *>(QLatin1String(name));
            ASSERT_NE(edit, nullptr) << name;
            EXPECT_EQ(edit->echoMode(), QLineEdit::Password) << name;
        }
        EXPECT_NE(dialog.findChild<QPushButton *>(QStringLiteral("bOK")), nullptr);
        QStringList labels;
        for (auto *label : dialog.findChildren<QLabel *>())
            labels << label->text();
        for (const char *text : { "Praegune parool:", "Kasutajatunnus:", "Uus parool:", "Korda parooli:" })
            EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
        dialog.findChild<QPushButton *>(QStringLiteral("bCancel"))->click();
    });
    // A filler text tells a variable left alone from one that was overwritten with an empty
    // string.
    QString oldPassword = QStringLiteral("untouched"), newPassword = QStringLiteral("untouched");
    EXPECT_FALSE(
        TdlgChangePassw::Execute(nullptr, QStringLiteral("MARI"), 5, true, oldPassword, newPassword));
    // Exactly one dialog and no message box: Cancel asks nothing.
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].title, QStringLiteral("Kasutaja parooli muutmine"));
    EXPECT_EQ(boxes->shown()[0].dialogClass, QStringLiteral("TdlgChangePassw"));
    EXPECT_EQ(boxes->shown()[0].result, ui::mrCancel);
    // Cancel hands nothing back.
    EXPECT_EQ(oldPassword, QStringLiteral("untouched"));
    EXPECT_EQ(newPassword, QStringLiteral("untouched"));
}

TEST(PasswordDialog, RulesOfTheNewPassword)
{
    const QString tooShort = QStringLiteral("Parooli minimaalne pikkus on 5 sümbolit");
    const QString mismatch = QStringLiteral("Parool ja kordusparool erinevad!");
    const QString accents = QStringLiteral("Täpitähed ja erisümbolid ei ole paroolis lubatud");
    const QString mixed = QStringLiteral("Parool peab sisaldama nii tähti kui ka numbreid");
    // The checks run in the order length, repetition, forbidden characters, then letters with
    // digits, and the first broken one gives the message. So "abõ" is too short although õ is
    // forbidden too. The QString() temporaries bound to the reference member live as long as the
    // array, because it is initialised with plain braces; a constructor in the struct would end
    // that.
    const struct {
        const char *new1;
        const char *new2;
        const QString &error; // empty: accepted
    } cases[] = {
        { "abc12", "abc12", QString() }, // exactly the minimum
        { "abc1", "abc1", tooShort },
        { "a", "a", tooShort },
        { "abc12", "abc13", mismatch },
        { "abc12", "", mismatch },
        { "12345", "12345", mixed }, // digits only
        { "abcde", "abcde", mixed }, // letters only
        { "!-+*9", "!-+*9", QString() }, // punctuation counts as a letter
        { "abõ12", "abõ12", accents },
        { "ÄÖÜ12a", "ÄÖÜ12a", accents },
        { "abc12€", "abc12€", accents },
        { "abõ12", "abc12", mismatch }, // the repetition is checked first
        { "abõ", "abõ", tooShort }, // and the length before everything
        { "pass wo'rd1", "pass wo'rd1", QString() },
    };
    for (const auto &c : cases) {
        // Decoded from UTF-8 so that length counts characters: "abõ12" is 5 characters but 6
        // bytes, and "abõ" is 3 characters.
        const QString new1 = QString::fromUtf8(c.new1);
        const DialogRun run = runDialog(new1, QString::fromUtf8(c.new2));
        if (c.error.isEmpty()) {
            EXPECT_TRUE(run.ok) << c.new1;
            EXPECT_TRUE(run.errors.isEmpty())
                << c.new1 << ": " << run.errors.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(run.newPassword, new1) << c.new1;
            EXPECT_EQ(run.oldPassword, QStringLiteral("vana1")) << c.new1;
        } else {
            EXPECT_FALSE(run.ok) << c.new1;
            EXPECT_TRUE(run.stayedOpen) << c.new1;
            // Comparing the whole list also proves that a single message was shown, even where
            // several rules are broken.
            EXPECT_EQ(run.errors, QStringList { c.error }) << c.new1;
            EXPECT_TRUE(run.newPassword.isEmpty()) << c.new1;
        }
        EXPECT_TRUE(run.otherBoxes.isEmpty()) << c.new1;
    }
}

TEST(PasswordDialog, EmptyNewPasswordDoesNothing)
{
    // Unlike "a", which is reported as too short, an empty password draws no message. OK simply
    // leaves the dialog open.
    const DialogRun run = runDialog(QString(), QString());
    EXPECT_TRUE(run.stayedOpen);
    EXPECT_FALSE(run.ok);
    EXPECT_TRUE(run.errors.isEmpty());
    EXPECT_TRUE(run.otherBoxes.isEmpty());
}

TEST(PasswordDialog, TheCallersRulesDecide)
{
    // Without the letters-and-digits rule, digits alone are fine.
    EXPECT_TRUE(runDialog(QStringLiteral("12345"), QStringLiteral("12345"), 5, false).ok);
    // The same holds for letters alone, which the rule would have refused.
    EXPECT_TRUE(runDialog(QStringLiteral("abcde"), QStringLiteral("abcde"), 5, false).ok);
    // Characters above 127 stay forbidden.
    EXPECT_EQ(runDialog(QStringLiteral("ab\u00e412"), QStringLiteral("ab\u00e412"), 5, false).errors,
        QStringList { QStringLiteral("Täpitähed ja erisümbolid ei ole paroolis lubatud") });
    // The length message names the minimum in force.
    EXPECT_EQ(runDialog(QStringLiteral("abc1234"), QStringLiteral("abc1234"), 8, true).errors,
        QStringList { QStringLiteral("Parooli minimaalne pikkus on 8 sümbolit") });
    // Eight characters are exactly the minimum of 8, so the limit itself is accepted.
    EXPECT_TRUE(runDialog(QStringLiteral("abc12345"), QStringLiteral("abc12345"), 8, true).ok);
}

TEST(PasswordDialog, EnterMovesThroughTheEditsAndLastActsAsOk)
{
    ui::ScriptedScope boxes;
    // Shows after Execute that the answer really got past its ASSERT and through the focus checks.
    bool sawMoves = false;
    boxes->answerModal([&](QDialog &dialog) {
        auto &dlg = dynamic_cast<TdlgChangePassw &>(dialog);
        dlg.activateWindow();
        // A widget has the focus only in an active window, so every hasFocus check below depends
        // on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        // Typing can start at once, with the old password.
        EXPECT_TRUE(dlg.edVanaParool->hasFocus());
        QTest::keyClicks(dlg.edVanaParool, QStringLiteral("vana1"));
        QTest::keyClick(dlg.edVanaParool, Qt::Key_Return);
        EXPECT_TRUE(dlg.edUusParool1->hasFocus());
        QTest::keyClicks(dlg.edUusParool1, QStringLiteral("uus12"));
        // Key_Enter is the key of the number pad; it must act like Return.
        QTest::keyClick(dlg.edUusParool1, Qt::Key_Enter);
        EXPECT_TRUE(dlg.edUusParool2->hasFocus());
        sawMoves = true;
        // A mismatch keeps the dialog open with the focus on the repetition.
        QTest::keyClicks(dlg.edUusParool2, QStringLiteral("uus1"));
        QTest::keyClick(dlg.edUusParool2, Qt::Key_Return);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_TRUE(dlg.edUusParool2->hasFocus());
        // Adding "2" to the "uus1" already there gives "uus12", so the refused text was neither
        // cleared nor selected.
        QTest::keyClicks(dlg.edUusParool2, QStringLiteral("2"));
        QTest::keyClick(dlg.edUusParool2, Qt::Key_Return);
    });
    QString oldPassword, newPassword;
    EXPECT_TRUE(TdlgChangePassw::Execute(nullptr, QStringLiteral("MARI"), 5, true, oldPassword, newPassword));
    EXPECT_TRUE(sawMoves);
    EXPECT_EQ(oldPassword, QStringLiteral("vana1"));
    EXPECT_EQ(newPassword, QStringLiteral("uus12"));
    // One message in all: the second try went through without any.
    ASSERT_EQ(boxes->texts(), QStringList { QStringLiteral("Parool ja kordusparool erinevad!") });
}

TEST(PasswordDialog, GlobalReferenceLivesWithTheDialog)
{
    QString oldPassword, newPassword;
    {
        ui::ScriptedScope boxes;
        boxes->answerModal([](QDialog &dialog) {
            // While the dialog is open, the global pointer leads to this very object.
            EXPECT_EQ(dlgChangePassw, &dialog);
            dialog.reject();
        });
        TdlgChangePassw::Execute(nullptr, QStringLiteral("MARI"), 5, true, oldPassword, newPassword);
    }
    // An object released with deleteLater goes away only when its event is delivered, and no event
    // loop runs here, so the event is pushed through before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dlgChangePassw, nullptr);
}
