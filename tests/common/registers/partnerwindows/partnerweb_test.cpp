/*
 * Checks a partner's web account at two levels: the hash function of the partners module called
 * directly, and the dialog for the user id and password driven through its buttons. The dialog
 * gets the partners query itself, so its effects are read from WEB_UID and WEB_PW of the current
 * record, which has to be located or appended first. Message boxes are answered from a queue, so a
 * reply must be scripted before the click that brings the box.
 */
#include "common/dbcore/inifiles.h"
#include "common/masterdata/partners.h"
#include "common/registers/partnerweb.h"
#include "common/shell/helperfun.h"
#include "common/shell/inifiles.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "tests/common/registers/partnerwindows/partnerwindowsite.h"
#include "tests/support/testsupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace
{

class PartnerWebAccount : public PartnerWindowsSuite
{
protected:
    db::Query &partners() { return md->Partners->quPartner; }
    QString field(const char *name) { return partners().FieldByName(QLatin1String(name))->AsString(); }
    void setUserId(const QString &id)
    {
        // Edit is called from Browse alone, so a record already being edited keeps its pending
        // changes. The id stays unposted, which is enough for the dialog because it works on the
        // same query.
        if (partners().State() == db::DataSetState::Browse) partners().Edit();
        partners().FieldByName(QStringLiteral("WEB_UID"))->setAsString(id);
    }
    // Types the new password twice (as given) into a dialog in password mode.
    static void typePassword(TdlgPartWebUidPw &dialog, const QString &first, const QString &second)
    {
        // Password mode comes first and needs a user id: without one this click brings a message
        // box and the mode stays off. Saving is left to the caller.
        dialog.btMuudaParooli->click();
        dialog.edUusParool1->setText(first);
        dialog.edUusParool2->setText(second);
    }
};

} // namespace

// Expected values are SHA-1 sums of the joined texts computed apart from
// the program (printf '%s' ... | sha1sum).
TEST_F(PartnerWebAccount, ThePasswordHashIsTheSha1OfTheAsciiTextInLowerCaseHex)
{
    // The first two rows differ in the last digit of the user id alone, yet their sums differ, so
    // the id is part of what is hashed.
    const struct {
        const char *userId, *password, *salt1, *salt2, *hash;
    } cases[] = {
        { "12-3456", "abc123", "kR2087", "/qmx wTp", "e3e0da6996b4e339a65d69a4ce12672ddddad87b" },
        { "12-3457", "abc123", "kR2087", "/qmx wTp", "c48d897c341c2c272957650debc9dc7e12a6596c" },
        { "uid", "pw", "A", "B", "e29c6578fe802898c4c26a814f64b3b1bf952f8b" },
        // A letter outside ASCII is one "?", one outside the basic plane two.
        { "77-0001", "Õun12", "kR2087", "/qmx wTp", "082cd7472c4e8304271e826c2d154c70ab71eb05" },
        { "x",
            "\xF0\x9F\x98\x80"
            "1",
            "a", "a", "3cd1a6477c3598402c2015d0b810caf7ae4dd391" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(TPartnersModule::MakeWebPasswordHash(QString::fromUtf8(c.userId),
                      QString::fromUtf8(c.password), QString::fromUtf8(c.salt1), QString::fromUtf8(c.salt2)),
            QLatin1String(c.hash))
            << c.userId << " " << c.password;
}

TEST_F(PartnerWebAccount, TheSaltsComeFromTheInstallationsSettingsWithTheirDefaults)
{
    testsupport::TempDir folder;
    // The new folder holds no settings yet, so the first hash must come from the default salts; it
    // equals the first row of the table above, which passes its salts explicitly.
    SetExeDir(folder.path());
    const QString withDefaults
        = TPartnersModule::MakeWebPasswordHash(QStringLiteral("12-3456"), QStringLiteral("abc123"));
    // Written after the first hash was made: the second one must pick up the new salts, so they
    // may not be kept from the earlier call.
    TIniFile ini(GetIniFileName());
    ini.WriteString(IniSectionWebAccounts, IniKeyWebPasswordSalt1, QStringLiteral("A"));
    ini.WriteString(IniSectionWebAccounts, IniKeyWebPasswordSalt2, QStringLiteral("B"));
    const QString withSettings
        = TPartnersModule::MakeWebPasswordHash(QStringLiteral("uid"), QStringLiteral("pw"));
    SetExeDir(site->dir());
    EXPECT_EQ(withDefaults, QStringLiteral("e3e0da6996b4e339a65d69a4ce12672ddddad87b"));
    EXPECT_EQ(withSettings, QStringLiteral("e29c6578fe802898c4c26a814f64b3b1bf952f8b"));
}

TEST_F(PartnerWebAccount, GeneratesAUserIdAndDeletesItWithThePassword)
{
    const int partner = addPartner(QStringLiteral("Kati Karu"), 1);
    showPartner(partner);
    TdlgPartWebUidPw dialog(nullptr, &partners());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Veebilehe kasutajatunnus"));
    EXPECT_EQ(dialog.lblUusParool1->text(), QStringLiteral("Uus parool (vähemalt 6 sümbolit)"));

    // A password needs a user id first.
    boxes->answer(ui::mrOk);
    dialog.btMuudaParooli->click();
    EXPECT_EQ(shownBoxes(), QStringList { QStringLiteral("Teade|Määra kõigepealt kasutajatunnus") });
    EXPECT_FALSE(dialog.ChangingPassword());

    partners().Edit();
    // Any text will do as an old password; it is there so that the null check below proves that
    // generating an id clears it.
    partners().FieldByName(QStringLiteral("WEB_PW"))->setAsString(QString(40, QLatin1Char('a')));
    dialog.btGenereeriWebUid->click();
    // For partner 17 the pattern takes 17-0042 but not 17-42.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^%1-\\d{4}$").arg(partner)).match(field("WEB_UID")).hasMatch())
        << field("WEB_UID").toStdString();
    EXPECT_EQ(dialog.dbedWEB_UID->text(), field("WEB_UID"));
    EXPECT_TRUE(partners().FieldByName(QStringLiteral("WEB_PW"))->IsNull()); // a new id has no password yet
    // The partner window saves the record, not the dialog.
    EXPECT_EQ(partners().State(), db::DataSetState::Edit);
    EXPECT_TRUE(
        value(QStringLiteral("select WEB_UID from PARTNER where PART_ID = %1").arg(partner)).isNull());

    typePassword(dialog, QStringLiteral("abc123"), QStringLiteral("abc123"));
    dialog.btSalvestaUusParool->click();
    EXPECT_FALSE(field("WEB_PW").isEmpty());
    dialog.btDelWebUid->click();
    EXPECT_TRUE(partners().FieldByName(QStringLiteral("WEB_UID"))->IsNull());
    EXPECT_TRUE(partners().FieldByName(QStringLiteral("WEB_PW"))->IsNull());

    // "Sulge" and Esc close with the dialog's own result.
    dialog.reject();
    EXPECT_EQ(dialog.result(), TdlgPartWebUidPw::CloseResult);
}

TEST_F(PartnerWebAccount, ANewPasswordFollowsTheRulesAndIsStoredAsItsHash)
{
    showPartner(addPartner(QStringLiteral("Peeter Paju"), 1));
    setUserId(QStringLiteral("12-3456"));
    TdlgPartWebUidPw dialog(nullptr, &partners());

    // Password mode: only the new-password part works; "Salvesta" waits for both texts.
    dialog.btMuudaParooli->click();
    EXPECT_TRUE(dialog.ChangingPassword());
    EXPECT_TRUE(dialog.edUusParool1->isEnabled());
    EXPECT_FALSE(dialog.btGenereeriWebUid->isEnabled());
    EXPECT_FALSE(dialog.btSalvestaUusParool->isEnabled());
    dialog.edUusParool1->setText(QStringLiteral("x"));
    EXPECT_FALSE(dialog.btSalvestaUusParool->isEnabled());
    dialog.edUusParool2->setText(QStringLiteral("y"));
    EXPECT_TRUE(dialog.btSalvestaUusParool->isEnabled());
    dialog.btCancelUusParool->click();
    EXPECT_FALSE(dialog.ChangingPassword());
    EXPECT_TRUE(dialog.edUusParool1->text().isEmpty());

    // Refused rows come before the accepted ones, so WEB_PW is still empty in all of them. "abc12"
    // has five characters and fails on length; "123456" passes that but has no letter; "ab 12 " is
    // accepted because its two blanks bring it to six.
    const struct {
        const char *first, *second;
        const char *refusal; // empty: stored
    } cases[] = {
        { "abc12", "abc12", "Parooli minimaalne pikkus on 6 sümbolit" },
        { "123456", "123456", "Parool peab sisaldama nii tähti kui ka numbreid" },
        { "abcdef", "abcdef", "Parool peab sisaldama nii tähti kui ka numbreid" },
        { "abc123", "abc124", "Parool ja kordusparool erinevad" },
        { "abc123", "abc123 ", "Parool ja kordusparool erinevad" }, // compared as typed
        { "ab 12 ", "ab 12 ", "" }, // blanks count as characters and as non-digits
        { "abc123", "abc123", "" },
    };
    // One hash for each accepted row, in the same order, because the index moves on only when a
    // row is accepted; a new accepted row needs its hash at the matching place.
    const char *const expectedHashes[]
        = { "62d01e0f40a56cb1eec032f2cc4479985b53e66b", "e3e0da6996b4e339a65d69a4ce12672ddddad87b" };
    int stored = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        const QString before = field("WEB_PW");
        typePassword(dialog, QString::fromUtf8(c.first), QString::fromUtf8(c.second));
        // Boxes pile up over the loop; cleared here, the list compared below holds this row's box
        // alone.
        boxes->clearShown();
        // A reply queued for an accepted row would stay unused and fail TearDown, and a box that
        // came up for one would fail as unscripted.
        if (*c.refusal) boxes->answer(ui::mrOk);
        dialog.btSalvestaUusParool->click();
        if (*c.refusal) {
            EXPECT_EQ(shownBoxes(), QStringList { QStringLiteral("Viga|") + QString::fromUtf8(c.refusal) });
            EXPECT_EQ(field("WEB_PW"), before);
            EXPECT_TRUE(dialog.ChangingPassword());
            dialog.btCancelUusParool->click();
        } else {
            EXPECT_EQ(field("WEB_PW"), QLatin1String(expectedHashes[stored++]));
            EXPECT_FALSE(dialog.ChangingPassword());
        }
    }

    // Another user id gives another hash of the same password.
    setUserId(QStringLiteral("12-3457"));
    // The same dialog stays open, so the hash has to use the id the record has at saving, not the
    // one it had when the dialog was made.
    typePassword(dialog, QStringLiteral("abc123"), QStringLiteral("abc123"));
    dialog.btSalvestaUusParool->click();
    EXPECT_EQ(field("WEB_PW"), QStringLiteral("c48d897c341c2c272957650debc9dc7e12a6596c"));
}

TEST_F(PartnerWebAccount, APartnerWithoutATypeOrAsACompanyGetsNoAccount)
{
    // Not a private person on the card and no user id yet: refused.
    showPartner(addPartner(QStringLiteral("Firma")));
    boxes->answer(ui::mrOk);
    TdlgPartWebUidPw::Execute(nullptr, partners(), false);
    // Dialogs are recorded in shown() too, so a count of one means that the refusal came instead
    // of the account dialog.
    EXPECT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->last().text, QStringLiteral("Veebilehe kasutajakonto saab olla ainult eraisikul"));
    // One that has an id keeps its account.
    setUserId(QStringLiteral("5-0001"));
    boxes->answerModal(ui::mrCancel);
    TdlgPartWebUidPw::Execute(nullptr, partners(), false);
    EXPECT_EQ(boxes->last().dialogClass, QStringLiteral("TdlgPartWebUidPw"));
    EXPECT_EQ(boxes->last().result, TdlgPartWebUidPw::CloseResult);
    partners().Cancel();

    // A partner whose type is not known gets no user id.
    const int unknown = addPartner(QStringLiteral("Teadmata"), -1);
    showPartner(unknown);
    TdlgPartWebUidPw dialog(nullptr, &partners());
    boxes->answer(ui::mrOk);
    dialog.btGenereeriWebUid->click();
    EXPECT_EQ(shownBoxes().last(), QStringLiteral("Viga|Partneri tüüp määramata"));
    EXPECT_TRUE(field("WEB_UID").isEmpty());

    // A new private person is saved first, then given an id.
    partners().Append();
    partners().FieldByName(QStringLiteral("EESNIMI"))->setAsString(QStringLiteral("Uku"));
    partners().FieldByName(QStringLiteral("PERENIMI"))->setAsString(QStringLiteral("Uus"));
    partners().FieldByName(QStringLiteral("ISIKU_TYYP"))->setAsInteger(1);
    partners().FieldByName(QStringLiteral("RIIGI_KOOD"))->setAsString(QStringLiteral("EE"));
    // The record is still being inserted. The user id begins with PART_ID, so the row must get its
    // key before the id can be made.
    EXPECT_TRUE(md->Partners->MakePartnerWebUser(partners()));
    const int id = partners().FieldByName(QStringLiteral("PART_ID"))->AsInteger();
    EXPECT_GT(id, 0);
    EXPECT_TRUE(field("WEB_UID").startsWith(QString::number(id) + QLatin1Char('-')));
    // NIMI was not set above: saving put it together from EESNIMI and PERENIMI.
    EXPECT_EQ(pendingValue(QStringLiteral("select NIMI from PARTNER where PART_ID = %1").arg(id)).toString(),
        QStringLiteral("Uku Uus"));
}
