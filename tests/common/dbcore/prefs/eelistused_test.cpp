/*
 * Drives the preferences window through googletest, with a scripted UI service standing in for the
 * user and a temporary folder holding the settings files. One table ties a control to its key, its
 * default and the file it belongs to, and small helpers turn a row into the values to set and to
 * expect, so the default test and the round-trip test walk the same rows. The fixture sets the
 * folder up before a test body runs, and tests open a company by writing fields of the data
 * module. The window reads its files when it is built, on LoadSettings and on Cancel, and writes
 * them on OK. Opening another company is therefore followed by LoadSettings when an existing
 * window has to show it.
 */
#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/preferences.h"
#include "common/shell/conversions.h"
#include "common/shell/dateinput.h"
#include "common/shell/helperfun.h"
#include "common/shell/inifiles.h"
#include "common/shell/owncontrols.h"
#include "platform/ui/scripteduiservice.h"

#include "common/dbcore/financecompanies.h"
#include "tests/support/testsupport.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>
#include <ostream>

namespace eelistusedtest
{

namespace
{

// Decides which Qt class valueOf and setValue cast a control to: QCheckBox, QLineEdit or
// QComboBox.
enum class Kind { Check, Edit, Combo };
// User rows belong in the file named by GetIniFileName(), Company rows in the one
// GetCompanyIniFileName() gives for the open company's code.
enum class Store { User, Company };

// Every preference: the control that shows it, the key it is kept under
// ("@" stands for the program file's name without extension), its default.
struct Pref {
    const char *control;
    const char *key;
    Kind kind;
    // Read according to kind. For a check box just "true" means checked, so "" and "false" both
    // mean unchecked; for a combo box it is the index in decimal, where "2" is the entry
    // "Stretch".
    const char *def;
    // The initializer lets rows for the user's file leave this field out; company rows must name
    // it.
    Store store = Store::User;
};

// Builds a row for a check box whose key equals its control name and which lives in the user's
// file. A check box that breaks either rule, such as cbUseDesktopFont with its key UseDesktopFont,
// is written out in full.
#define CHECK_PREF(name, def)                                                                                \
    {                                                                                                        \
        name, name, Kind::Check, def                                                                         \
    }

// A row added here is picked up by the default test and the round-trip test without further code.
// Its control name must be the object name of exactly one child of the window, and an edit that
// refuses free text also needs its own case in changedValue.
const Pref AllPrefs[] = {
    // "Otsingute salvestamine"
    CHECK_PREF("cbOtsingFirmadEraldi", "true"),
    CHECK_PREF("cbAllkonto", ""),
    CHECK_PREF("cbViide", ""),
    CHECK_PREF("cbSalvestaKonto", ""),
    CHECK_PREF("cbSalvestaProjekt", ""),
    CHECK_PREF("cbSalvestaIsik", ""),
    CHECK_PREF("cbSalvestaLeping", ""),
    CHECK_PREF("cbSalvestaValuuta", ""),
    CHECK_PREF("cbSalvestaKanne", "true"),
    CHECK_PREF("cbSaveImpSess", ""),
    CHECK_PREF("cbSalvestaDokType", ""),
    CHECK_PREF("cbSalvRDokOtsing", "true"),
    CHECK_PREF("cbSalvLDokOtsing", "true"),
    CHECK_PREF("cbYldRahaVoog", ""),
    CHECK_PREF("cbFirmaRahaVoog", ""),
    CHECK_PREF("cbSalvestaInvAktiOtsing", "true"),
    CHECK_PREF("cbSalvInvAktiTrykiSeaded", "true"),
    CHECK_PREF("cbKandeTasakaal", ""),
    CHECK_PREF("cbRVTasakaal", ""),
    CHECK_PREF("cbRVKassifikaatoriteKasutus", ""),
    // "Aruandetingimuste salvestamine"
    CHECK_PREF("cbAruFirmaEraldi", "true"),
    CHECK_PREF("cbPaevaraamat", "true"),
    CHECK_PREF("cbPaevaraamatEraldi", "true"),
    CHECK_PREF("cbPearaamat", "true"),
    CHECK_PREF("cbPearaamatEraldi", "true"),
    CHECK_PREF("cbKaibeandmik", "true"),
    CHECK_PREF("cbKaibeandmikEraldi", "true"),
    CHECK_PREF("cbReskontra", "true"),
    CHECK_PREF("cbReskontraEraldi", "true"),
    CHECK_PREF("cbOstureskontra", "true"),
    CHECK_PREF("cbOstureskontraEraldi", "true"),
    CHECK_PREF("cbMyygireskontra", "true"),
    CHECK_PREF("cbMyygireskontraEraldi", "true"),
    CHECK_PREF("cbSalvestaEttemaksuOtsing", "true"),
    CHECK_PREF("cbEttemaksudEraldi", "true"),
    CHECK_PREF("cbLaoAruanded", "true"),
    CHECK_PREF("cbLaoAruandedEraldi", ""),
    CHECK_PREF("cbSalvestaRVParam", "true"),
    CHECK_PREF("cbRVEraldi", "true"),
    CHECK_PREF("cbSalvestaMKResk", "true"),
    CHECK_PREF("cbSalvestaMKReskEraldi", "true"),
    CHECK_PREF("cbSalvestaKMAruParam", "true"),
    CHECK_PREF("cbKMAruEraldi", "true"),
    CHECK_PREF("cbSalvestaLepAruParam", "true"),
    CHECK_PREF("cbLepAruEraldi", "true"),
    CHECK_PREF("cbSalvestaProjAruParam", "true"),
    CHECK_PREF("cbProjAruEraldi", "true"),
    CHECK_PREF("cbSalvestaPVAruParam", "true"),
    CHECK_PREF("cbPVAruEraldi", "true"),
    CHECK_PREF("cbSalvestaRRmtpKaibmikParam", "true"),
    CHECK_PREF("cbRRmtpKaibmikEraldi", "true"),
    CHECK_PREF("cbSalvestaRiikideAruParam", "true"),
    CHECK_PREF("cbRiikideAruEraldi", "true"),
    CHECK_PREF("cbSalvestaOkklAruParam", "true"),
    CHECK_PREF("cbOkklAruEraldi", "true"),
    CHECK_PREF("cbSalvestaObklAruParam", "true"),
    CHECK_PREF("cbObklAruEraldi", "true"),
    CHECK_PREF("cbSalvestaTaklAruParam", "true"),
    CHECK_PREF("cbTaklAruEraldi", "true"),
    CHECK_PREF("cbSalvestaEMTAKAruParam", "true"),
    CHECK_PREF("cbEMTAKAruEraldi", "true"),
    CHECK_PREF("cbSalvKujAru", "true"),
    CHECK_PREF("cbSaldoTeatisteOtsing", ""),
    CHECK_PREF("cbKandeStatistika", "true"),
    // "Üldist"
    { "edDateSep", "edDateSep", Kind::Edit, ".:/-," },
    { "edPaevi", "edPaevi", Kind::Edit, "365" },
    { "edPvvPartnNimiKordus", "edPvvPartnNimiKordus", Kind::Edit, "3" },
    { "edFirmaDokRootDir", "Firmadok_juurkataloog", Kind::Edit, "" },
    CHECK_PREF("cbAutoSelgitus", "true"),
    CHECK_PREF("cbEmptyWhenPasted", "true"),
    CHECK_PREF("cbSalvestaKorrKanded", "true"),
    CHECK_PREF("cbSalvestaKorrKandedEraldi", "true"),
    CHECK_PREF("cbAvaKanneOnTop", ""),
    CHECK_PREF("cbAvaKanneAsMDI", ""),
    CHECK_PREF("cbSelgitusLopust", "true"),
    CHECK_PREF("cbAlatiKandePartner", "true"),
    CHECK_PREF("cbKanneSobibDefault", ""),
    CHECK_PREF("cbTasakaalValesti", ""),
    CHECK_PREF("cbFirmaTrykkEraldi", ""),
    CHECK_PREF("cbTehLiikTrykkEraldi", ""),
    CHECK_PREF("cbAjatamineIgaPaev", ""),
    { "edMurdepunktid", "edMurdepunktid", Kind::Edit, "30;60;90;180" },
    { "edProbViiviseMaar", "edProbViiviseMaar", Kind::Edit, "0.5" },
    { "edMainBkColor", "BkColor_@", Kind::Edit, "" },
    { "edMainBkImageFile", "BkImageFile_@", Kind::Edit, "" },
    { "cbMainBkImagePosition", "BkImagePosition_@", Kind::Combo, "2" },
    { "cbUseDesktopFont", "UseDesktopFont", Kind::Check, "true" }, // the desktop font is on at start
    CHECK_PREF("cbAadrAnalyysiJupitaKohe", "false"),
    CHECK_PREF("cbAadrAnalyysiJupitaKoheEE", "false"),
    CHECK_PREF("cbAadrJupitamineKohustuslik", "false"),
    // "Ladu"
    CHECK_PREF("cbLDokSobibDefault", ""),
    CHECK_PREF("cbRDokSobibDefault", ""),
    CHECK_PREF("cbAvaLDokOnTop", ""),
    CHECK_PREF("cbAvaRDokOnTop", ""),
    CHECK_PREF("cbAvaLDokAsMDI", ""),
    CHECK_PREF("cbInteraktPartAK", "false"),
    CHECK_PREF("cbInventuurisArtikkelAnnabVea", ""),
    // "Liising"
    CHECK_PREF("cbAvaLepingFront", ""),
    CHECK_PREF("cbAvaProjektFront", ""),
    CHECK_PREF("cbVolgKohe", ""),
    CHECK_PREF("cbGraafikKoge", ""),
    CHECK_PREF("cbRahastLepingFront", ""),
    // "Tehnilist"
    CHECK_PREF("cbKPAP", ""),
    CHECK_PREF("cbLdPAP", ""),
    CHECK_PREF("cbIgMK", ""),
    CHECK_PREF("cbRdPAP", ""),
    // the company's file
    { "edLadu", "edLadu", Kind::Edit, "", Store::Company },
    { "edDefKassa", "edDefKassa", Kind::Edit, "", Store::Company },
    { "edFirmaDokDir", "Firmadok_kataloog", Kind::Edit, "", Store::Company },
    { "edArveFailideKataloog", "Arvefailide_kataloog", Kind::Edit, "", Store::Company },
    { "cbLDokRidaArtMuutOtsiHind", "cbLDokRidaArtMuutOtsiHind", Kind::Check, "", Store::Company },
};
#undef CHECK_PREF

// The first box of each pair of which only one may be checked: left as it
// is when everything is changed, since its partner is switched on.
const char *const ClearedByPartner[] = { "cbAvaKanneAsMDI", "cbAvaLDokAsMDI", "cbAadrAnalyysiJupitaKohe" };

// For a program file called prefs.test.exe the row "BkColor_@" gives "BkColor_prefs.test", because
// completeBaseName cuts at the last dot. Keys without "@" come back unchanged.
QString keyOf(const Pref &p)
{
    QString key = QString::fromLatin1(p.key);
    return key.replace(
        QLatin1Char('@'), QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
}

QString defaultOf(const Pref &p)
{
    // Folds "" and "false" into one spelling, so the result can be compared directly with what
    // valueOf returns for a check box.
    if (p.kind == Kind::Check) return QString::fromLatin1(p.def) == QLatin1String("true") ? "true" : "false";
    return QString::fromUtf8(p.def);
}

QWidget *controlOf(TfmEelistused &w, const Pref &p)
{
    // Searches the whole child tree by object name. A missing or duplicated name is reported
    // without ending the test: none found gives null, several give the first.
    const auto found = w.findChildren<QWidget *>(QString::fromLatin1(p.control));
    EXPECT_EQ(found.size(), 1) << p.control;
    return found.isEmpty() ? nullptr : found.first();
}

// Gives a control's state as text in the same spelling as defaultOf and changedValue. The control
// must exist and be of the class that kind names, since qobject_cast yields null otherwise and the
// result is dereferenced at once.
QString valueOf(QWidget *control, Kind kind)
{
    switch (kind) {
    case Kind::Check:
        return qobject_cast<QCheckBox *>(control)->isChecked() ? "true" : "false";
    case Kind::Edit:
        return qobject_cast<QLineEdit *>(control)->text();
    case Kind::Combo:
        return QString::number(qobject_cast<QComboBox *>(control)->currentIndex());
    }
    // Reached just for a value outside the enumerators. The switch has no default branch, so a
    // compiler can warn when a new Kind is not handled.
    return QString();
}

// A value that differs from the default and reads back as typed.
QString changedValue(const Pref &p)
{
    const QString name = QString::fromLatin1(p.control);
    switch (p.kind) {
    case Kind::Check:
        return defaultOf(p) == QLatin1String("true") ? "false" : "true";
    // The table's single combo box starts at index 2, so 0 is a real change.
    case Kind::Combo:
        return "0";
    case Kind::Edit:
        // OK refuses text that is not a whole number in these two edits, so they get numbers that
        // differ from their defaults of 365 and 3.
        if (name == QLatin1String("edPaevi")) return "30";
        if (name == QLatin1String("edPvvPartnNimiKordus")) return "5";
        if (name == QLatin1String("edMainBkColor")) return "0x00112233";
        // Building the value from the control's name makes it unique among the edits, so two keys
        // swapped by mistake would show up. The accented letters check that text survives being
        // written and read as UTF-8.
        return name + QStringLiteral(" õüä");
    }
    return QString();
}

// Uses the setters, which do not send the signals Qt keeps for user action: setChecked sends no
// clicked, and setCurrentIndex sends no activated. A test that depends on such a signal has to
// click or emit it itself.
void setValue(QWidget *control, Kind kind, const QString &value)
{
    switch (kind) {
    case Kind::Check:
        qobject_cast<QCheckBox *>(control)->setChecked(value == QLatin1String("true"));
        break;
    case Kind::Edit:
        qobject_cast<QLineEdit *>(control)->setText(value);
        break;
    case Kind::Combo:
        qobject_cast<QComboBox *>(control)->setCurrentIndex(value.toInt());
        break;
    }
}

bool clearedByPartner(const Pref &p)
{
    // Compares the characters, because equal string literals need not share one address.
    for (const char *name : ClearedByPartner)
        if (qstrcmp(name, p.control) == 0) return true;
    return false;
}

QPushButton *button(QDialog &d, const char *name)
{
    // Matches both the object name and the class, and gives null when no push button of that name
    // exists.
    return d.findChild<QPushButton *>(QLatin1String(name));
}

// googletest builds a new fixture object for each test, so the folder, the data module and the
// scripted answers start anew. State held in statics outlives that object and is reset in
// TearDown.
class Preferences : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come before the test body, where several tests expect that no settings file
        // exists yet.
        SetExeDir(dir.path());
        boxes->setStrict(true);
        // Turns problems reported by the scripted service into test failures. ADD_FAILURE does not
        // stop the test, so the steps after it still run.
        boxes->setFailureHandler([](const QString &what) { ADD_FAILURE() << what.toStdString(); });
    }
    void TearDown() override
    {
        // These hooks are static, and the tests fill them with lambdas that capture local
        // variables by reference. Left in place, they would be called by a later test after those
        // variables are gone.
        TfmEelistused::MainWindowColor = nullptr;
        TfmEelistused::MainWindowDesignedColor = nullptr;
        TfmEelistused::FindByKind = nullptr;
        TfmEelistused::OpenExternal = nullptr;
        SetExeDir(QString());
    }

    // Changes the data module's fields and nothing else. A window that already exists shows the
    // new company after LoadSettings, while the functions that return file names follow at once.
    // The default role keeps the external link panel hidden.
    void openCompany(const QString &code, const QString &role = QStringLiteral("ACCOUNTANT"))
    {
        dm.CompanyOpen = true;
        dm.CompanyCode = code;
        dm.CompanyRole = role;
    }
    void closeCompany()
    {
        dm.CompanyOpen = false;
        dm.CompanyCode.clear();
        dm.CompanyRole.clear();
    }
    QString read(const QString &file, const QString &key)
    {
        // Opens the file anew, so the answer is what was stored and not what a window holds. The
        // marker "<missing>" tells an absent key from one stored with an empty value.
        return TUTF8IniFile(file).ReadString(QStringLiteral("PREFERENCES"), key, QStringLiteral("<missing>"));
    }
    // Shows the window and presses OK (or Cancel) after the script's changes.
    bool runWindow(TfmEelistused &w, std::function<void(TfmEelistused &)> changes, bool ok = true)
    {
        // The answer is queued first because Execute does not return until the dialog is closed.
        // Capturing by reference is sound here: the lambda runs inside Execute, while the
        // parameters of runWindow still exist.
        boxes->answerModal([&](QDialog &d) {
            changes(w);
            button(d, ok ? "btOK" : "btCancel")->click();
        });
        // True after an accepted OK, false after Cancel; the tests assert on this result.
        return w.Execute();
    }

    // Declared first and so destroyed last: the folder outlasts the data module and the scripted
    // service.
    testsupport::TempDir dir;
    // Has no company open until a test calls openCompany; several tests rely on that starting
    // state.
    TdmTolvarMainData dm;
    ui::ScriptedScope boxes;
};

} // namespace

// Opens a company first so that the controls of its file take part in the check as well.
TEST_F(Preferences, FreshSettingsShowEveryDefault)
{
    openCompany(QStringLiteral("ABC"));
    TfmEelistused w;
    // The constructor publishes the window in this global pointer.
    EXPECT_EQ(fmEelistused, &w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Eelistused"));
    for (const Pref &p : AllPrefs) {
        QWidget *c = controlOf(w, p);
        // Ends the test before valueOf would dereference a missing control.
        ASSERT_TRUE(c) << p.control;
        EXPECT_EQ(valueOf(c, p.kind), defaultOf(p)) << p.control;
    }
    // The members that readers use are the named controls.
    EXPECT_EQ(w.cbSalvestaKanne->objectName(), QStringLiteral("cbSalvestaKanne"));
    EXPECT_EQ(w.edFirmaDokRootDir->objectName(), QStringLiteral("edFirmaDokRootDir"));
    EXPECT_EQ(w.cbMainBkImagePosition->currentText(), QStringLiteral("Stretch"));
    // Asks isHidden and not isVisible, since a child of a window that has not been shown is
    // invisible anyway. isHidden is true here just because the control was hidden explicitly.
    EXPECT_TRUE(w.cbUseDesktopFont->isHidden());
    EXPECT_TRUE(w.gbKaardimakseTerminal->isHidden());
    EXPECT_FALSE(w.BackgroundChanged);
    // Nothing is written before OK.
    EXPECT_FALSE(QFileInfo::exists(GetIniFileName()));
}

// With no UseDesktopFont key stored, the default comes from the program's switch at the moment the
// window is built. The first window stands in its own block so that it is gone before the second
// is made, and it is closed without OK, so it leaves no key behind.
TEST_F(Preferences, DesktopFontDefaultFollowsTheProgramSwitch)
{
    SetDesktopFontSetting(false);
    {
        TfmEelistused w;
        EXPECT_FALSE(w.cbUseDesktopFont->isChecked());
    }
    // Also leaves the switch on for later tests in the same process; the default table expects it
    // that way.
    SetDesktopFontSetting(true);
    TfmEelistused w;
    EXPECT_TRUE(w.cbUseDesktopFont->isChecked());
}

TEST_F(Preferences, OkWritesEveryChangedKeyToItsFileAndANewWindowReadsThemBack)
{
    openCompany(QStringLiteral("ABC"));
    const QString userFile = GetIniFileName();
    const QString companyFile = GetCompanyIniFileName(QStringLiteral("ABC"));
    {
        // The window lives in this inner block, so it is destroyed before the files are examined
        // and before the second window is built. What the second one shows must then come from the
        // files.
        auto w = std::make_unique<TfmEelistused>();
        ASSERT_TRUE(runWindow(*w, [](TfmEelistused &win) {
            // Boxes listed in ClearedByPartner are skipped because their partners are switched to
            // "true" in this loop and a pair cannot keep two checks.
            for (const Pref &p : AllPrefs)
                if (!clearedByPartner(p)) setValue(controlOf(win, p), p.kind, changedValue(p));
        }));
    }
    for (const Pref &p : AllPrefs) {
        const QString expected = clearedByPartner(p) ? defaultOf(p) : changedValue(p);
        const QString own = p.store == Store::User ? userFile : companyFile;
        const QString other = p.store == Store::User ? companyFile : userFile;
        // For a skipped box the test does not fix whether its key is written; it checks just that
        // the key stays out of the other file and that the new window shows the default.
        if (!clearedByPartner(p)) {
            EXPECT_EQ(read(own, keyOf(p)), expected) << p.control;
        }
        // Guards against a preference leaking into the wrong file, in both directions: a user key
        // in the company's file or a company key in the user's.
        EXPECT_EQ(read(other, keyOf(p)), QStringLiteral("<missing>")) << p.control;
    }

    TfmEelistused again;
    for (const Pref &p : AllPrefs) {
        const QString expected = clearedByPartner(p) ? defaultOf(p) : changedValue(p);
        EXPECT_EQ(valueOf(controlOf(again, p), p.kind), expected) << p.control;
    }
}

TEST_F(Preferences, CompanyListFollowsTheOpenCompany)
{
    openCompany(QStringLiteral("ABC"));
    TfmEelistused w;
    ASSERT_TRUE(runWindow(w, [](TfmEelistused &win) {
        win.edLadu->setText(QStringLiteral("L1"));
        win.edFirmaDokDir->setText(QStringLiteral("/docs/abc"));
        win.cbSalvestaKanne->setChecked(false);
    }));

    // Another company has its own file: its defaults come back, the user's
    // own preferences stay.
    openCompany(QStringLiteral("XYZW"));
    // Needed because openCompany only changed the data module; this call makes the window read the
    // file that belongs to the new code.
    w.LoadSettings();
    EXPECT_EQ(w.edLadu->text(), QString());
    EXPECT_EQ(w.edFirmaDokDir->text(), QString());
    // The default of this box is "true", so an unchecked box proves that the user's file was read
    // again and that the change of company did not reset it.
    EXPECT_FALSE(w.cbSalvestaKanne->isChecked());
    EXPECT_TRUE(QFileInfo::exists(GetCompanyIniFileName(QStringLiteral("ABC"))));
    // Loading must not create a file: company XYZW has none until something is stored for it.
    EXPECT_FALSE(QFileInfo::exists(GetCompanyIniFileName(QStringLiteral("XYZW"))));

    openCompany(QStringLiteral("ABC"));
    w.LoadSettings();
    EXPECT_EQ(w.edLadu->text(), QStringLiteral("L1"));
    // The main data module finds the company's documents folder there.
    EXPECT_EQ(dm.GetCompanyDocDir(false), QStringLiteral("/docs/abc"));
}

TEST_F(Preferences, WithoutAnOpenCompanyItsPreferencesAreNeitherEditableNorStored)
{
    TfmEelistused w;
    EXPECT_FALSE(w.edLadu->isEnabled());
    EXPECT_FALSE(w.edFirmaDokDir->isEnabled());
    EXPECT_FALSE(w.cbLDokRidaArtMuutOtsiHind->isEnabled());
    EXPECT_TRUE(w.edPaevi->isEnabled());
    // setText works on a disabled edit too, so the test can place text in edLadu and then prove
    // that OK drops it.
    ASSERT_TRUE(runWindow(w, [](TfmEelistused &win) {
        win.edLadu->setText(QStringLiteral("L1"));
        win.cbAllkonto->setChecked(true);
    }));
    EXPECT_EQ(read(GetIniFileName(), QStringLiteral("cbAllkonto")), QStringLiteral("true"));
    // Without a company there is no file for this key, and it must not fall back into the user's
    // file.
    EXPECT_EQ(read(GetIniFileName(), QStringLiteral("edLadu")), QStringLiteral("<missing>"));

    openCompany(QStringLiteral("ABC"));
    w.LoadSettings();
    EXPECT_TRUE(w.edLadu->isEnabled());
    EXPECT_TRUE(w.edFirmaDokDir->isEnabled());
    EXPECT_EQ(w.edLadu->text(), QString());
}

TEST_F(Preferences, CancelPutsTheStoredValuesBack)
{
    openCompany(QStringLiteral("ABC"));
    TfmEelistused w;
    // Stores 10 first, so that Cancel later has to bring back a stored value and not merely the
    // default of 365.
    ASSERT_TRUE(runWindow(w, [](TfmEelistused &win) { win.edPaevi->setText(QStringLiteral("10")); }));

    EXPECT_FALSE(runWindow(
        w,
        [](TfmEelistused &win) {
            win.edPaevi->setText(QStringLiteral("99"));
            win.cbAllkonto->setChecked(true);
            win.edLadu->setText(QStringLiteral("L9"));
            win.cbPaevaraamat->setChecked(false);
        },
        false));
    EXPECT_EQ(w.edPaevi->text(), QStringLiteral("10"));
    EXPECT_FALSE(w.cbAllkonto->isChecked());
    EXPECT_EQ(w.edLadu->text(), QString());
    EXPECT_TRUE(w.cbPaevaraamat->isChecked());
    // Clearing cbPaevaraamat disables this dependent box, so restoring the values must restore the
    // enabled state along with the check marks.
    EXPECT_TRUE(w.cbPaevaraamatEraldi->isEnabled());
    EXPECT_EQ(read(GetIniFileName(), QStringLiteral("edPaevi")), QStringLiteral("10"));
}

TEST_F(Preferences, NumberEditsAreTrimmedAndRefuseOtherCharacters)
{
    TfmEelistused w;
    w.edPaevi->setText(QStringLiteral("  12 "));
    // The exit check returns true when the text is acceptable and writes the trimmed text back. An
    // empty edit passes as well.
    EXPECT_TRUE(w.edPaeviExit());
    EXPECT_EQ(w.edPaevi->text(), QStringLiteral("12"));
    w.edPaevi->setText(QString());
    EXPECT_TRUE(w.edPaeviExit());

    // Refused text is still trimmed: " 1a" stays in the edit as "1a", and the message quotes the
    // trimmed form.
    w.edPvvPartnNimiKordus->setText(QStringLiteral(" 1a"));
    // The answer must be waiting before the call that shows the message.
    boxes->answer(ui::mrOk);
    EXPECT_FALSE(w.edPvvPartnNimiKordusExit());
    EXPECT_EQ(boxes->last().title, QStringLiteral("Viga"));
    EXPECT_EQ(boxes->last().text, QStringLiteral("'1a' ei ole sobiv täisarv"));
    EXPECT_EQ(w.edPvvPartnNimiKordus->text(), QStringLiteral("1a"));

    // Leaving the edit for another control runs the check; another window
    // taking the focus does not.
    w.edPaevi->setText(QStringLiteral("7x"));
    // No answer is queued at this point, since this event must not bring up a message.
    QFocusEvent toOtherWindow(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(w.edPaevi, &toOtherWindow);
    boxes->answer(ui::mrOk);
    QFocusEvent byTab(QEvent::FocusOut, Qt::TabFocusReason);
    // sendEvent delivers the event directly, so the message has been shown and answered by the
    // time it returns.
    QCoreApplication::sendEvent(w.edPaevi, &byTab);
    EXPECT_EQ(boxes->last().text, QStringLiteral("'7x' ei ole sobiv täisarv"));
    // Zero shows that the one queued answer was used up by the Tab event.
    EXPECT_EQ(boxes->pendingAnswers(), 0u);

    // OK does not store a number that readers cannot use; the window stays
    // open until the user mends it or cancels.
    boxes->answerModal([&](QDialog &d) {
        // A minus sign is refused like a letter. The message box opens on top of the preferences
        // dialog, which is why its answer is queued inside this handler, just before the click.
        w.edPaevi->setText(QStringLiteral("-5"));
        boxes->answer(ui::mrOk);
        button(d, "btOK")->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(boxes->last().text, QStringLiteral("'-5' ei ole sobiv täisarv"));
        // Still needed after the refused OK: the dialog is open, and Execute would not return
        // without it.
        button(d, "btCancel")->click();
    });
    EXPECT_FALSE(w.Execute());
    EXPECT_FALSE(QFileInfo::exists(GetIniFileName()));
}

// Feeds the same text to two readers that treat unusable numbers differently. For "", "0" and "-4"
// the reminder days become 0 and the repetitions become 3; " 7 " gives 7 in both because spaces
// are trimmed.
TEST_F(Preferences, ReminderDaysAndPartnerNameRepetitions)
{
    TfmEelistused w;
    const struct {
        const char *text;
        int days;
        int repetitions;
    } cases[] = {
        { "365", 365, 365 },
        { "", 0, 3 },
        { " 7 ", 7, 7 },
        { "0", 0, 3 },
        { "-4", 0, 3 },
        { "1", 1, 1 },
    };
    for (const auto &c : cases) {
        // setText does not run the exit check, so text that the edit would refuse, such as "-4",
        // reaches the readers.
        w.edPaevi->setText(QString::fromLatin1(c.text));
        w.edPvvPartnNimiKordus->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(w.GetReminderDays(), c.days) << c.text;
        EXPECT_EQ(w.GetIntSetting(), c.repetitions) << c.text;
    }
    w.edPaevi->setText(QStringLiteral("x1"));
    w.edPvvPartnNimiKordus->setText(QStringLiteral("x1"));
    // Text that is no number raises an error for the reminder days, while the repetitions quietly
    // fall back to 3.
    EXPECT_THROW(w.GetReminderDays(), EConvertError);
    EXPECT_EQ(w.GetIntSetting(), 3);
}

TEST_F(Preferences, BothAddressSearchesStoredLoadWithTheEstonianOneOnly)
{
    // The file is filled before the window is built, because the constructor reads it. ini still
    // exists at that moment, so the test relies on WriteString having reached the file already.
    TUTF8IniFile ini(GetIniFileName());
    ini.WriteString(
        QStringLiteral("PREFERENCES"), QStringLiteral("cbAadrAnalyysiJupitaKohe"), QStringLiteral("true"));
    ini.WriteString(
        QStringLiteral("PREFERENCES"), QStringLiteral("cbAadrAnalyysiJupitaKoheEE"), QStringLiteral("true"));
    TfmEelistused w;
    EXPECT_TRUE(w.cbAadrAnalyysiJupitaKoheEE->isChecked());
    EXPECT_FALSE(w.cbAadrAnalyysiJupitaKohe->isChecked());
}

TEST_F(Preferences, CheckingOneBoxOfAnExclusivePairClearsTheOther)
{
    TfmEelistused w;
    const std::pair<QCheckBox *, QCheckBox *> pairs[] = {
        { w.cbAvaKanneAsMDI, w.cbAvaKanneOnTop },
        { w.cbAvaLDokAsMDI, w.cbAvaLDokOnTop },
        { w.cbAadrAnalyysiJupitaKohe, w.cbAadrAnalyysiJupitaKoheEE },
    };
    for (const auto &[a, b] : pairs) {
        // Uses click and not setChecked, so the boxes go through the same signals as with a user.
        // Each round goes a on, b on and a off, a on and b off, and so ends with a checked.
        a->click();
        EXPECT_TRUE(a->isChecked());
        b->click();
        EXPECT_TRUE(b->isChecked());
        EXPECT_FALSE(a->isChecked()) << a->objectName().toStdString();
        a->click();
        EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
    }
    // Other boxes are independent.
    w.cbAvaRDokOnTop->click();
    // The loop's last click on this box left it checked. A click on cbAvaRDokOnTop, which belongs
    // to no pair, must leave that alone.
    EXPECT_TRUE(w.cbAvaLDokAsMDI->isChecked());
}

TEST_F(Preferences, SeparatelySwitchesFollowTheirSaveSwitch)
{
    TfmEelistused w;
    const std::pair<QCheckBox *, QCheckBox *> dependent[] = {
        { w.cbPaevaraamat, w.cbPaevaraamatEraldi },
        { w.cbPearaamat, w.cbPearaamatEraldi },
        { w.cbKaibeandmik, w.cbKaibeandmikEraldi },
        { w.cbReskontra, w.cbReskontraEraldi },
        { w.cbOstureskontra, w.cbOstureskontraEraldi },
        { w.cbMyygireskontra, w.cbMyygireskontraEraldi },
        { w.cbSalvestaKorrKanded, w.cbSalvestaKorrKandedEraldi },
        { w.cbSalvestaEttemaksuOtsing, w.cbEttemaksudEraldi },
        { w.cbLaoAruanded, w.cbLaoAruandedEraldi },
    };
    // The save boxes start checked, so the first click switches them off and the second on again.
    // What is tested is the enabled state and not the check mark: cbLaoAruandedEraldi is unchecked
    // by default and still starts enabled.
    for (const auto &[save, separately] : dependent) {
        EXPECT_TRUE(separately->isEnabled());
        save->click();
        EXPECT_FALSE(separately->isEnabled()) << separately->objectName().toStdString();
        save->click();
        EXPECT_TRUE(separately->isEnabled());
    }
    // This pair has similar names but no such link: cbRVEraldi stays enabled although its save box
    // has just been cleared.
    w.cbSalvestaRVParam->click();
    EXPECT_TRUE(w.cbRVEraldi->isEnabled());

    // A stored "off" disables its switch as soon as the window is made.
    TUTF8IniFile(GetIniFileName())
        .WriteString(QStringLiteral("PREFERENCES"), QStringLiteral("cbPearaamat"), "false");
    // The clicks on the first window were not stored, so this window depends on the file alone. It
    // shows that the enabled state is set from the loaded values and does not wait for a click.
    TfmEelistused again;
    EXPECT_FALSE(again.cbPearaamatEraldi->isEnabled());
}

TEST_F(Preferences, ExternalLinkPanelOnlyForTheAdministratorRole)
{
    TfmEelistused w;
    EXPECT_TRUE(w.panValineLink->isHidden()) << "no company open";
    const struct {
        const char *role;
        bool shown;
    } cases[] = { { "ADMINN", true }, { "ACCOUNTANT", false }, { "adminn", false }, { "ADMINN  ", true } };
    // The role is compared with regard to case, so "adminn" is refused, while trailing spaces are
    // ignored, so "ADMINN  " is accepted.
    for (const auto &c : cases) {
        openCompany(QStringLiteral("ABC"), QString::fromLatin1(c.role));
        // Works out the panel's visibility again from the new role; changing the role alone does
        // not inform the window.
        w.LoadSettings();
        EXPECT_EQ(!w.panValineLink->isHidden(), c.shown) << c.role;
        EXPECT_TRUE(w.gbLDokFailiNimi->isHidden());
    }

    QStringList opened;
    TfmEelistused::OpenExternal = [&](const QString &target) { opened << target; };
    w.edExternalProgramLink->setEditText(QStringLiteral("  winecfg.exe "));
    w.btAva->click();
    // Text of nothing but spaces must not reach the hook. The list compared below therefore holds
    // one entry, the trimmed "winecfg.exe".
    w.edExternalProgramLink->setEditText(QStringLiteral("   "));
    w.btAva->click();
    EXPECT_EQ(opened, QStringList { QStringLiteral("winecfg.exe") });
}

TEST_F(Preferences, BackgroundChangesSetTheFlagAndCancelClearsIt)
{
    const QColor current(10, 20, 30);
    const QColor designed(1, 2, 3);
    // Both hooks are set before the window is built, and the colours they return by reference
    // capture live until the test ends.
    TfmEelistused::MainWindowColor = [&] { return current; };
    TfmEelistused::MainWindowDesignedColor = [&] { return designed; };
    TfmEelistused w;
    EXPECT_FALSE(w.BackgroundChanged);

    // 0 and the current colour's own number are no change.
    w.edMainBkColor->setText(QStringLiteral("0"));
    EXPECT_FALSE(w.BackgroundChanged);
    EXPECT_EQ(w.edMainBkColor->palette().color(QPalette::Base), current);
    // The number has blue in its high byte: 1E is 30, 14 is 20 and 0A is 10, which makes red 10,
    // green 20, blue 30, the current colour.
    w.edMainBkColor->setText(QStringLiteral("0x001E140A"));
    EXPECT_FALSE(w.BackgroundChanged);
    // A text that is no number shows the designed colour.
    w.edMainBkColor->setText(QStringLiteral("sinine"));
    EXPECT_EQ(w.edMainBkColor->palette().color(QPalette::Base), designed);
    EXPECT_TRUE(w.BackgroundChanged);

    // The colour dialog writes "0x" and eight hex digits, blue first.
    w.BackgroundChanged = false;
    boxes->answerModal([](QDialog &d) {
        // The cast to a reference throws when the dialog is of another class, so a wrong dialog
        // cannot pass unnoticed.
        auto &colours = dynamic_cast<QColorDialog &>(d);
        colours.setCurrentColor(QColor(0x12, 0x34, 0x56));
        colours.accept();
    });
    w.edMainBkColor->ClickButton();
    // Red 12, green 34 and blue 56 are written in reverse order after a leading 00.
    EXPECT_EQ(w.edMainBkColor->text(), QStringLiteral("0x00563412"));
    EXPECT_EQ(w.edMainBkColor->palette().color(QPalette::Base), QColor(0x12, 0x34, 0x56));
    EXPECT_TRUE(w.BackgroundChanged);

    // Cancel: flag cleared, the stored colour back.
    EXPECT_FALSE(runWindow(
        w, [](TfmEelistused &win) { win.edMainBkImageFile->setText(QStringLiteral("/pilt.png")); }, false));
    // Restoring the values changes both edits once more, yet the flag has to end up cleared.
    EXPECT_FALSE(w.BackgroundChanged);
    EXPECT_EQ(w.edMainBkColor->text(), QString());
    EXPECT_EQ(w.edMainBkImageFile->text(), QString());

    // OK after a change keeps the flag for the main window.
    EXPECT_TRUE(runWindow(w, [](TfmEelistused &win) {
        win.cbMainBkImagePosition->setCurrentIndex(0);
        // Qt sends activated when a user picks an entry, not on setCurrentIndex, so the test sends
        // it to imitate the choice.
        emit win.cbMainBkImagePosition->activated(0);
    }));
    EXPECT_TRUE(w.BackgroundChanged);
    EXPECT_EQ(read(GetIniFileName(), QStringLiteral("BkImagePosition_") + TfmEelistused::ProgramSuffix()),
        QStringLiteral("0"));
}

// Accepts "0x" and "$" as hexadecimal prefixes, plain decimal digits, and spaces around the
// number. A prefix without digits, an empty text and "12a", which has a hexadecimal digit but no
// prefix, are refused.
TEST_F(Preferences, StoredColourNumbers)
{
    const struct {
        const char *text;
        bool ok;
        quint32 value;
    } cases[] = {
        { "0x00563412", true, 0x563412 },
        { "$FF", true, 0xFF },
        { "255", true, 255 },
        { " 16 ", true, 16 },
        { "", false, 0 },
        { "0x", false, 0 },
        { "12a", false, 0 },
    };
    for (const auto &c : cases) {
        quint32 v = 0;
        EXPECT_EQ(ParseColorNumber(QString::fromLatin1(c.text), v), c.ok) << c.text;
        // The parsed value is compared just on success, so the test lays down nothing about the
        // output after a refusal.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    // The low byte 12 is red, 34 is green and 56 is blue; the next check runs the same colour the
    // other way.
    EXPECT_EQ(ColorFromStoredNumber(0x563412), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(StoredNumberFromColor(QColor(0x12, 0x34, 0x56)), 0x563412u);
    EXPECT_FALSE(ColorFromStoredNumber(0xFF00000F).isValid()); // a system colour
}

TEST_F(Preferences, SearchAndReportSettingsFiles)
{
    const QString shared = GetIniFileName();
    // Must be callable before a window exists, and then falls back to the user's shared file.
    EXPECT_EQ(GetSearchSettingsFile(), shared) << "no window yet";
    TfmEelistused w;
    EXPECT_EQ(GetSearchSettingsFile(), shared) << "no company open";
    EXPECT_EQ(TfmEelistused::GetCompanySettingsFile(), QString());

    openCompany(QStringLiteral("ABCD"));
    const QString company = GetCompanyIniFileName(QStringLiteral("ABCD"));
    EXPECT_EQ(TfmEelistused::GetCompanySettingsFile(), company);
    // Follows the open company without LoadSettings, since the company is looked up when the
    // function is called.
    EXPECT_EQ(GetSearchSettingsFile(), company);
    EXPECT_EQ(GetReportSettingsFile(), company);
    // Takes effect without OK: the functions read the box as it stands. Searches and reports each
    // obey their own box, so the report file remains the company's until the second box is
    // cleared.
    w.cbOtsingFirmadEraldi->setChecked(false);
    EXPECT_EQ(GetSearchSettingsFile(), shared);
    EXPECT_EQ(GetReportSettingsFile(), company);
    w.cbAruFirmaEraldi->setChecked(false);
    EXPECT_EQ(GetReportSettingsFile(), shared);
}

TEST_F(Preferences, ButtonsOfTheWindow)
{
    openCompany(QStringLiteral("ABC"));
    // Written before the window is built, so that the constructor finds the folder under its
    // stored key.
    TUTF8IniFile(GetIniFileName())
        .WriteString(QStringLiteral("PREFERENCES"), QStringLiteral("Firmadok_juurkataloog"),
            QStringLiteral("/root/docs"));
    TfmEelistused w;
    EXPECT_EQ(w.edFirmaDokRootDir->text(), QStringLiteral("/root/docs"));

    // An empty company folder starts at the company's documents folder.
    boxes->answerFolder(QStringLiteral("/chosen"));
    w.findChild<QToolButton *>(QStringLiteral("edFirmaDokDirBtn"))->click();
    EXPECT_EQ(boxes->last().title, QStringLiteral("Firma dokumentide kataloogi valik"));
    EXPECT_EQ(boxes->last().value, QStringLiteral("/root/docs"));
    EXPECT_EQ(w.edFirmaDokDir->text(), QStringLiteral("/chosen"));

    // Cancelling the folder choice must leave the edit as it was, here empty.
    boxes->cancelFolder();
    w.findChild<QToolButton *>(QStringLiteral("edArveFailideKataloogBtn"))->click();
    EXPECT_EQ(boxes->last().title, QStringLiteral("Arvefailide sihtkataloogi valik"));
    EXPECT_EQ(w.edArveFailideKataloog->text(), QString());

    // The finder gets the edit's lookup kind and text; a code and its name come back.
    std::vector<std::pair<int, QString>> asked;
    TfmEelistused::FindByKind = [&](int kind, const QString &text, QString &code, QString &name) {
        asked.emplace_back(kind, text);
        // Finds something for kind 8, which edLadu passes, and fails for kind 13 from edDefKassa,
        // so both outcomes are covered. After a failure the typed text "K" stays.
        if (kind != 8) return false;
        code = QStringLiteral("LADU1");
        name = QStringLiteral("Keskladu");
        return true;
    };
    w.edLadu->setText(QStringLiteral("LA"));
    w.edLadu->ClickButton();
    w.edDefKassa->setText(QStringLiteral("K"));
    w.edDefKassa->ClickButton();
    // Stops the test before the vector is indexed if a button did not call the finder.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], std::make_pair(8, QStringLiteral("LA")));
    EXPECT_EQ(asked[1], std::make_pair(13, QStringLiteral("K")));
    EXPECT_EQ(w.edLadu->text(), QStringLiteral("LADU1"));
    EXPECT_EQ(w.edLadu->toolTip(), QStringLiteral("Keskladu"));
    EXPECT_EQ(w.edDefKassa->text(), QStringLiteral("K"));

    // "Kasutaja parooli muutmine" opens the change dialog; Cancel changes nothing.
    dm.UserName = QStringLiteral("MARI");
    dm.UserPassword = QStringLiteral("vana1");
    // Queues a plain result in place of a handler: the password dialog is closed with Cancel as
    // soon as it appears.
    boxes->answerModal(ui::mrCancel);
    w.btMuudaParool->click();
    EXPECT_EQ(boxes->last().dialogClass, QStringLiteral("TdlgChangePassw"));
    EXPECT_EQ(dm.UserPassword, QStringLiteral("vana1"));
}

// The data module takes its preferences from the live window, so unsaved changes count at once,
// and with no window it falls back on its own defaults.
TEST_F(Preferences, DataModulesFollowTheWindowWhileItExists)
{
    // Without a window: the modules' own defaults.
    EXPECT_FALSE(ProgramPreferences().has_value());
    EXPECT_FALSE(dm.FinanceCompanies->IsAddressSplitRequired());
    // Without a window both "/" and "-" are taken as separators, even mixed within one date.
    EXPECT_EQ(dm.ExpandDateText(QStringLiteral("5/3-2021")), QStringLiteral("5.3.2021"));
    {
        openCompany(QStringLiteral("ABC"));
        TfmEelistused w;
        ASSERT_TRUE(ProgramPreferences().has_value());
        w.cbAadrJupitamineKohustuslik->setChecked(true);
        w.cbAadrAnalyysiJupitaKoheEE->setChecked(true);
        w.edDateSep->setText(QStringLiteral("/"));
        EXPECT_TRUE(dm.FinanceCompanies->IsAddressSplitRequired());
        EXPECT_TRUE(dm.FinanceCompanies->SplitAddressAtOnceEE());
        // The two address boxes are reported separately: checking the Estonian one must not switch
        // on the general one.
        EXPECT_FALSE(dm.FinanceCompanies->SplitAddressAtOnce());
        EXPECT_EQ(ProgramPreferences()->DateSeparators, QStringLiteral("/"));
        EXPECT_EQ(dm.ExpandDateText(QStringLiteral("5/3/2021")),
            FilterDateText(QStringLiteral("5/3/2021"), QStringLiteral("/")));
        w.cbLdPAP->setChecked(true);
        EXPECT_TRUE(ProgramPreferences()->CommitWarehouseDocuments);
        EXPECT_FALSE(ProgramPreferences()->CommitEntries);
        // A box the user clears is followed at once, as the control was.
        w.cbAadrJupitamineKohustuslik->setChecked(false);
        EXPECT_FALSE(dm.FinanceCompanies->IsAddressSplitRequired());
    }
    // The window was destroyed at the end of the block without OK, so the boxes checked in it have
    // no effect any more.
    EXPECT_FALSE(ProgramPreferences().has_value());
    EXPECT_FALSE(dm.FinanceCompanies->SplitAddressAtOnceEE());
}

} // namespace eelistusedtest
