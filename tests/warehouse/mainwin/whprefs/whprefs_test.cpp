/*
 * Drives the warehouse preferences window TfmEelistusedLadu through its real controls and checks
 * what ends up in the SETUP_PARAMS table, in the common and company ini files, and in the calls to
 * the card terminal and receipt printer. The devices are replaced by static function hooks on the
 * window class, which the fixture fills with recorders before a test builds a window and empties
 * afterwards. Tests prepare stored values first, because the window loads them while it is
 * constructed, then change controls inside a scripted modal run and compare the stores with the
 * controls. File name settings go to the database, terminal settings to the ini files.
 */
#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/inifiles.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "warehouse/mainwin/eelistusedladu.h"
#include "warehouse/mainwin/ldokfailinimi.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace
{

// Holds what the hooks recorded and the helpers that read the stores directly, so that an
// expectation does not depend on the window's own getters.
class WhPrefs : public companytest::ProgramSuite<WhPrefs>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("WP"),
            .file = QStringLiteral("wp.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'") });
    }

protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramSuite::SetUp());
        // Leftover rows would replace the defaults the tests count on, and would make a check for
        // "no row written" fail.
        companySql(
            QStringLiteral("DELETE FROM SETUP_PARAMS WHERE PARAM_NAME STARTING WITH 'L_DOK_FAILINIMI'"));
        // Both ini files are emptied of the sections the window uses, so a key read as "<missing>"
        // was not written during the current test.
        for (const QString &file : { dm->GetIniFileName(), dm->GetCompanyIniFileName() }) {
            TUTF8IniFile ini(file);
            ini.EraseSection(QStringLiteral("Main"));
            ini.EraseSection(QStringLiteral("PREFERENCES"));
        }
        // The hooks are static and capture this fixture. They must be set before a window is
        // constructed, since construction already calls AttachTerminal.
        TfmEelistusedLadu::AttachTerminal = [this](IKaardiTerminaliSeaded *s) { attached = s; };
        TfmEelistusedLadu::SetTerminalEcrName = [this](const QString &address) {
            // The address is recorded before the possible throw, so a failed attempt also counts
            // as one sent name.
            ecrNames << address;
            // Sampled during the call, because the cursor is expected to be restored by the time
            // the run returns.
            sawHourglass = script().cursorDepth() > 0;
            if (!terminalError.isEmpty()) throw EAppError(terminalError);
        };
        TfmEelistusedLadu::TestTerminalConnection = [this](const QString &address) { tests << address; };
        TfmEelistusedLadu::ReloadReceiptPrinter = [this] { ++printerReloads; };
    }
    void TearDown() override
    {
        // The lambdas hold a pointer to this fixture, so they must not outlive it; a window built
        // later would call into a destroyed object.
        TfmEelistusedLadu::AttachTerminal = nullptr;
        TfmEelistusedLadu::SetTerminalEcrName = nullptr;
        TfmEelistusedLadu::TestTerminalConnection = nullptr;
        TfmEelistusedLadu::ReloadReceiptPrinter = nullptr;
        ProgramSuite::TearDown();
    }

    // Shows the window and presses OK (or Cancel) after the changes; a
    // window that stays open after OK is closed with Cancel.
    bool run(TfmEelistusedLadu &w, const std::function<void()> &changes, bool ok = true)
    {
        // The answer is registered before Execute, which blocks while the dialog is open. The
        // callback runs inside that modal loop, so the changes are made on a shown window, as a
        // user would make them.
        script().answerModal([&, ok](QDialog &d) {
            changes();
            d.findChild<QPushButton *>(QLatin1String(ok ? "btOK" : "btCancel"))->click();
            // A refused OK leaves the dialog visible, and without the extra Cancel Execute would
            // not return. The result is then false, and stayedOpen tells this case from a plain
            // Cancel.
            if (d.isVisible() && ok) {
                stayedOpen = true;
                d.findChild<QPushButton *>(QStringLiteral("btCancel"))->click();
            }
        });
        return w.Execute();
    }

    // Tests use isValid() on the result to tell a setting without a row from one stored as 0.
    QVariant stored(const char *name) const
    {
        return value(QStringLiteral("SELECT PARAM_INT_VALUE FROM SETUP_PARAMS WHERE PARAM_NAME = '%1'")
                         .arg(QLatin1String(name)));
    }
    // The default text separates a key that was never written from one written as an empty string.
    QString commonKey(const char *k) const
    {
        return TUTF8IniFile(dm->GetIniFileName())
            .ReadString(QStringLiteral("Main"), QLatin1String(k), QStringLiteral("<missing>"));
    }
    QString companyKey(const char *k) const
    {
        return TUTF8IniFile(dm->GetCompanyIniFileName())
            .ReadString(QStringLiteral("PREFERENCES"), QLatin1String(k), QStringLiteral("<missing>"));
    }
    // Puts the terminal switch in the company's file and the address in the common one, as the
    // window itself does. A window that exists already sees the values only after loading again.
    void writeTerminal(bool present, const QString &address)
    {
        TUTF8IniFile(dm->GetCompanyIniFileName())
            .WriteBool(QStringLiteral("PREFERENCES"), QStringLiteral("PosXML"), present);
        TUTF8IniFile(dm->GetIniFileName())
            .WriteString(QStringLiteral("Main"), QStringLiteral("PosXML_URL"), address);
    }

    IKaardiTerminaliSeaded *attached = nullptr;
    QStringList ecrNames, tests;
    // When not empty, SetTerminalEcrName throws this text as an EAppError.
    QString terminalError;
    bool sawHourglass = false;
    bool stayedOpen = false;
    int printerReloads = 0;
};

TEST_F(WhPrefs, FileNameSettingsShowDefaultsAndAnAdministratorStoresOnlyWhatChanged)
{
    TfmEelistusedLadu w;
    // The window has not been shown yet, so isVisible() would be false for every control;
    // isHidden() tells whether this one was hidden explicitly.
    EXPECT_FALSE(w.gbLDokFailiNimi->isHidden());
    EXPECT_TRUE(w.grLDokFailiNimeSeaded->isEnabled());
    EXPECT_EQ(w.rgLisaOmaFirmaInfo->checkedId(), 2);
    EXPECT_EQ(w.rgLisaPartnInfo->checkedId(), 2);
    EXPECT_TRUE(w.cbKasutaDokTegNimi->isChecked());
    EXPECT_EQ(w.rgLisaAltTrykivormNimi->checkedId(), 1);
    EXPECT_EQ(w.rgDokNimiAlguses->checkedId(), 1);

    ASSERT_TRUE(run(w, [&] {
        // Three of the five settings leave their defaults: 2 becomes 0, checked becomes unchecked
        // and 1 becomes 2. The other two stay at 2 and 1 and must not get rows.
        w.rgLisaOmaFirmaInfo->button(0)->click();
        w.cbKasutaDokTegNimi->setChecked(false);
        w.rgDokNimiAlguses->button(2)->click();
    }));
    EXPECT_EQ(stored("L_DOK_FAILINIMI_LISA_OMA_FIRMA_INFO"), QVariant(0));
    EXPECT_EQ(stored("L_DOK_FAILINIMI_KASUTA_DOK_TEG_NIMI"), QVariant(0));
    EXPECT_EQ(stored("L_DOK_FAILINIMI_DOK_NIMI_ALGUSES"), QVariant(2));
    // Unchanged defaults get no row.
    EXPECT_FALSE(stored("L_DOK_FAILINIMI_LISA_PARTN_INFO").isValid());
    EXPECT_FALSE(stored("L_DOK_FAILINIMI_LISA_ALT_TRYKIVORM_NIMI").isValid());

    // Another user's change reaches the window when it loads again, past
    // what the getter kept.
    companySql(QStringLiteral("UPDATE SETUP_PARAMS SET PARAM_INT_VALUE = 1 "
                              "WHERE PARAM_NAME = 'L_DOK_FAILINIMI_DOK_NIMI_ALGUSES'"));
    // The row now holds 1 while the getter still answers the 2 saved by OK. LoadSettings then has
    // to bring the 1 into the radio group.
    EXPECT_EQ(GetLDokFailiNimeSeade(TLDokFailiNimeSeade::DokNimiAlguses), 2);
    w.LoadSettings();
    EXPECT_EQ(w.rgDokNimiAlguses->checkedId(), 1);
    EXPECT_EQ(w.rgLisaOmaFirmaInfo->checkedId(), 0);
    EXPECT_FALSE(w.cbKasutaDokTegNimi->isChecked());
}

TEST_F(WhPrefs, EachFileNameSettingIsStoredUnderItsOwnNameAndAnotherWindowShowsIt)
{
    {
        // The inner block destroys this window before the second one is built, so what that one
        // shows cannot come from these controls.
        TfmEelistusedLadu w;
        ASSERT_TRUE(run(w, [&] {
            // The choices 1, 0, unchecked, 2 and 0 all differ from the defaults 2, 2, checked, 1
            // and 1; a setting left at its default would get no row to check.
            w.rgLisaOmaFirmaInfo->button(1)->click();
            w.rgLisaPartnInfo->button(0)->click();
            w.cbKasutaDokTegNimi->setChecked(false);
            w.rgLisaAltTrykivormNimi->button(2)->click();
            w.rgDokNimiAlguses->button(0)->click();
        }));
    }
    // Pairs the stored name with the enum value, so two settings swapped in either the writing or
    // the reading show up as a wrong number.
    const struct {
        const char *name;
        TLDokFailiNimeSeade setting;
        int value;
    } expected[] = {
        { "L_DOK_FAILINIMI_LISA_OMA_FIRMA_INFO", TLDokFailiNimeSeade::LisaOmaFirmaInfo, 1 },
        { "L_DOK_FAILINIMI_LISA_PARTN_INFO", TLDokFailiNimeSeade::LisaPartnInfo, 0 },
        { "L_DOK_FAILINIMI_KASUTA_DOK_TEG_NIMI", TLDokFailiNimeSeade::KasutaDokTegNimi, 0 },
        { "L_DOK_FAILINIMI_LISA_ALT_TRYKIVORM_NIMI", TLDokFailiNimeSeade::LisaAltTrykivormNimi, 2 },
        { "L_DOK_FAILINIMI_DOK_NIMI_ALGUSES", TLDokFailiNimeSeade::DokNimiAlguses, 0 },
    };
    for (const auto &e : expected) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(stored(e.name), QVariant(e.value));
        EXPECT_EQ(GetLDokFailiNimeSeade(e.setting, true), e.value);
    }
    TfmEelistusedLadu again;
    EXPECT_EQ(again.rgLisaOmaFirmaInfo->checkedId(), 1);
    EXPECT_EQ(again.rgLisaPartnInfo->checkedId(), 0);
    EXPECT_FALSE(again.cbKasutaDokTegNimi->isChecked());
    EXPECT_EQ(again.rgLisaAltTrykivormNimi->checkedId(), 2);
    EXPECT_EQ(again.rgDokNimiAlguses->checkedId(), 0);
}

TEST_F(WhPrefs, WithoutTheAdministratorRoleTheFileNameSettingsAreShownButNeverStored)
{
    companySql(QStringLiteral("INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_INT_VALUE) "
                              "VALUES ('L_DOK_FAILINIMI_LISA_PARTN_INFO', 1)"));
    // The role and the row are set before construction, where the window decides what to enable
    // and what to show. The stored 1 differs from the default 2, which proves that it was read.
    dm->CompanyRole = QStringLiteral("ACCOUNTANT");
    TfmEelistusedLadu w;
    EXPECT_FALSE(w.gbLDokFailiNimi->isHidden());
    EXPECT_FALSE(w.gbLDokFailiNimi->isEnabled());
    EXPECT_FALSE(w.grLDokFailiNimeSeaded->isEnabled());
    EXPECT_EQ(w.rgLisaPartnInfo->checkedId(), 1);
    ASSERT_TRUE(run(w, [&] {
        // setChecked works on a disabled button, whereas click() would do nothing. The controls
        // therefore really differ from the stored values when OK is pressed, and only the role
        // keeps them from being written.
        w.rgLisaPartnInfo->button(0)->setChecked(true);
        w.rgLisaOmaFirmaInfo->button(1)->setChecked(true);
    }));
    EXPECT_EQ(stored("L_DOK_FAILINIMI_LISA_PARTN_INFO"), QVariant(1));
    EXPECT_FALSE(stored("L_DOK_FAILINIMI_LISA_OMA_FIRMA_INFO").isValid());
}

TEST_F(WhPrefs, WithoutACompanyTheFileNameGroupStaysHidden)
{
    close();
    // Declared before the window, so it is destroyed after it.
    TdmTolvarMainData idle;
    TfmEelistusedLadu w;
    EXPECT_TRUE(w.gbLDokFailiNimi->isHidden());
    w.LoadSettings();
    EXPECT_TRUE(w.gbLDokFailiNimi->isHidden());
    // The terminal's shared settings still load; the company's switch has
    // no file and keeps its state.
    EXPECT_FALSE(w.KaardiTerminalOlemas());
}

TEST_F(WhPrefs, TerminalSettingsAreStoredInTheirFilesAndAnsweredFromTheControls)
{
    TfmEelistusedLadu w;
    // The window hands itself over as the settings interface, so later calls through attached read
    // this window's controls.
    EXPECT_EQ(attached, &w);
    EXPECT_FALSE(w.gbKaardimakseTerminal->isHidden());
    EXPECT_FALSE(w.btTerminalTest->isHidden());
    EXPECT_FALSE(w.btSetXMLECRName->isHidden());
    EXPECT_FALSE(w.btTshekiPrinteriSeaded->isHidden());
    // The terminal's group with its buttons keeps the window on a small screen.
    EXPECT_LE(w.minimumSizeHint().width(), 1366);
    EXPECT_LE(w.minimumSizeHint().height(), 768 - 60);
    ASSERT_TRUE(run(w, [&] {
        w.cbKaardiTerminalOlemas->setChecked(true);
        // The surrounding spaces show the difference between the stores: the file gets the trimmed
        // address, while the control keeps the text as typed.
        w.edPosXMLURL->setText(QStringLiteral("  10.0.0.5:4446 "));
        w.cbPosXMLTrace->setChecked(true);
        w.cbKaardiKviitungRullPrinteriga->setChecked(true);
    }));
    EXPECT_EQ(companyKey("PosXML"), QStringLiteral("1"));
    EXPECT_EQ(commonKey("PosXML_URL"), QStringLiteral("10.0.0.5:4446"));
    EXPECT_EQ(commonKey("PosXML_Trace"), QStringLiteral("1"));
    EXPECT_EQ(commonKey("PosXML_KviitungRullPrinteriga"), QStringLiteral("1"));
    // The controls are the settings: untrimmed until the window loads again.
    EXPECT_TRUE(attached->KaardiTerminalOlemas());
    EXPECT_EQ(attached->GetPosXMLURL(), QStringLiteral("  10.0.0.5:4446 "));
    EXPECT_TRUE(attached->PosXMLTrace());
    EXPECT_TRUE(attached->KviitungTshekiPrinteriga());
    EXPECT_GE(printerReloads, 1);

    TfmEelistusedLadu again;
    EXPECT_TRUE(again.KaardiTerminalOlemas());
    EXPECT_EQ(again.GetPosXMLURL(), QStringLiteral("10.0.0.5:4446"));
}

TEST_F(WhPrefs, OnlyANewAddressOfAPresentTerminalIsSentToTheTerminal)
{
    writeTerminal(true, QStringLiteral("pos1"));
    TfmEelistusedLadu w;
    // Emptied after construction, so only names sent by the runs below are counted.
    ecrNames.clear();
    ASSERT_TRUE(run(w, [&] { w.cbPosXMLTrace->setChecked(true); }));
    EXPECT_TRUE(ecrNames.isEmpty());

    ASSERT_TRUE(run(w, [&] { w.edPosXMLURL->setText(QStringLiteral("pos2")); }));
    // An empty address: the controller takes the one of the settings.
    EXPECT_EQ(ecrNames, QStringList { QString() });
    EXPECT_TRUE(sawHourglass);
    EXPECT_EQ(script().cursorDepth(), 0);

    ecrNames.clear();
    // The address changes here too, from pos2 to pos3, but the terminal is switched off in the
    // same run, and that alone must prevent the call.
    ASSERT_TRUE(run(w, [&] {
        w.cbKaardiTerminalOlemas->setChecked(false);
        w.edPosXMLURL->setText(QStringLiteral("pos3"));
    }));
    EXPECT_TRUE(ecrNames.isEmpty());
}

TEST_F(WhPrefs, ATerminalErrorOnOkKeepsTheWindowOpenWithTheFilesWrittenAndTheFileNamesNot)
{
    writeTerminal(true, QStringLiteral("pos1"));
    TfmEelistusedLadu w;
    // Set after construction, so the failure belongs to OK and not to the first load.
    terminalError = QStringLiteral("Connection refused");
    script().clearShown();
    EXPECT_FALSE(run(w, [&] {
        w.edPosXMLURL->setText(QStringLiteral("pos9"));
        w.rgLisaPartnInfo->button(0)->click();
    }));
    EXPECT_TRUE(stayedOpen);
    ASSERT_FALSE(script().texts().isEmpty());
    EXPECT_EQ(
        script().texts().first(), QStringLiteral("Kaarditerminali ühenduse viga:\r\nConnection refused"));
    // This fixes the order of saving: ini files, then the terminal, then the database rows. The
    // error falls between the last two, so pos9 is stored while the changed file name setting has
    // no row.
    EXPECT_EQ(commonKey("PosXML_URL"), QStringLiteral("pos9"));
    EXPECT_FALSE(stored("L_DOK_FAILINIMI_LISA_PARTN_INFO").isValid());
    EXPECT_EQ(script().cursorDepth(), 0);
}

TEST_F(WhPrefs, LoadingSendsTheRegisterNameWhenTheStoredTerminalChangedAndIgnoresItsErrors)
{
    TfmEelistusedLadu w;
    EXPECT_TRUE(ecrNames.isEmpty());
    // Written behind the window's back, so the next load finds a terminal that differs from the
    // one it knew at construction.
    writeTerminal(true, QStringLiteral("pos1"));
    terminalError = QStringLiteral("Timeout");
    EXPECT_NO_THROW(w.LoadSettings());
    EXPECT_EQ(ecrNames.size(), 1);
    EXPECT_TRUE(w.KaardiTerminalOlemas());
    // Nothing changed since: no second message to the terminal.
    w.LoadPosXMLSettings();
    // The first attempt failed, yet the new values count as known: loading them again does not
    // retry.
    EXPECT_EQ(ecrNames.size(), 1);
}

TEST_F(WhPrefs, CancelPutsTheStoredTerminalSettingsBack)
{
    // The terminal is stored as absent, which keeps the register name out of this test.
    writeTerminal(false, QStringLiteral("pos1"));
    TfmEelistusedLadu w;
    EXPECT_FALSE(run(
        w,
        [&] {
            w.edPosXMLURL->setText(QStringLiteral("other"));
            w.cbPosXMLTrace->setChecked(true);
            w.rgDokNimiAlguses->button(0)->click();
        },
        false));
    // Cancel has to reload the controls, because other code reads the settings from them and would
    // otherwise use the discarded text.
    EXPECT_EQ(w.GetPosXMLURL(), QStringLiteral("pos1"));
    EXPECT_FALSE(w.PosXMLTrace());
    EXPECT_EQ(w.rgDokNimiAlguses->checkedId(), 1);
    EXPECT_EQ(commonKey("PosXML_Trace"), QStringLiteral("<missing>"));
}

TEST_F(WhPrefs, TheTerminalButtonsUseTheAddressAsTyped)
{
    TfmEelistusedLadu w;
    // Nothing is saved here. Both buttons pass on the text with its spaces, unlike OK, which sends
    // an empty address and leaves the choice to the settings.
    w.edPosXMLURL->setText(QStringLiteral(" pos7:1 "));
    w.btTerminalTest->click();
    w.btSetXMLECRName->click();
    EXPECT_EQ(tests, QStringList { QStringLiteral(" pos7:1 ") });
    EXPECT_EQ(ecrNames, QStringList { QStringLiteral(" pos7:1 ") });
}

// The receipt printer's setup is the printer's own dialog; without a
// printer, or when its setup fails, the user is told why.
TEST_F(WhPrefs, TheReceiptPrinterButtonOpensThePrintersSetup)
{
    TfmEelistusedLadu w;
    EXPECT_EQ(w.btTshekiPrinteriSeaded->text(), QString::fromUtf8("Tšekiprinteri seaded..."));
    script().clearShown();
    // SetUp leaves SetupReceiptPrinter unset, and that is the case of no available printer.
    w.btTshekiPrinteriSeaded->click();
    ASSERT_EQ(script().messages().size(), 1u);
    EXPECT_EQ(script().messages()[0].text, QString::fromUtf8("Tšekiprinter ei ole saadaval"));

    int setups = 0;
    QString failure;
    // The lambda refers to locals of this test, and TearDown does not clear this hook. It must be
    // reset below before the locals go, so the checks in between are EXPECT, which do not leave
    // the test early as ASSERT would.
    TfmEelistusedLadu::SetupReceiptPrinter = [&] {
        ++setups;
        if (!failure.isEmpty()) throw EAppError(failure);
    };
    script().clearShown();
    w.btTshekiPrinteriSeaded->click();
    EXPECT_EQ(setups, 1);
    EXPECT_TRUE(script().messages().empty());
    failure = QStringLiteral("Cannot open port /dev/ttyS9");
    w.btTshekiPrinteriSeaded->click();
    TfmEelistusedLadu::SetupReceiptPrinter = nullptr;
    EXPECT_EQ(setups, 2);
    // The list was last cleared before the successful click, so its single message comes from the
    // failing one.
    ASSERT_EQ(script().messages().size(), 1u);
    EXPECT_EQ(script().messages()[0].text, failure);
    EXPECT_EQ(script().messages()[0].kind, ui::mtError);
}

} // namespace
