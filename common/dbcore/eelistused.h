#pragma once

// The preferences window "Eelistused". It lives with the database core, not
// with the shell, because it reads the open company, its role and its
// settings file from the main data module.

#include <QColor>
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TmunLanguage;
class TSaveCompList;
class TEditBtn;

// The card-terminal settings that the warehouse program's own preferences
// window answers. The finance window answers "no terminal".
class IKaardiTerminaliSeaded
{
public:
    virtual ~IKaardiTerminaliSeaded() = default;
    virtual bool KaardiTerminalOlemas() = 0;
    virtual QString GetPosXMLURL() = 0;
    virtual bool PosXMLTrace() = 0;
    virtual bool KviitungTshekiPrinteriga() = 0;
};

// The user's preferences. The controls are the preferences: the rest of the
// program reads their state directly through fmEelistused (isChecked() of
// the check boxes, text() of the edits), so each control keeps the name that
// readers and the settings files know it by.
//
// Two lists keep them in section "PREFERENCES": the user list in the shared
// settings file, the company list in the open company's file. A key is the
// control's object name, except the documents root ("Firmadok_juurkataloog"),
// the company's documents and invoice folders ("Firmadok_kataloog",
// "Arvefailide_kataloog"), the hidden desktop-font box ("UseDesktopFont")
// and the main window's background ("BkColor_", "BkImageFile_",
// "BkImagePosition_", each followed by the program file's name without
// extension, so that every program of the suite keeps its own).
//
// Made once at start-up and kept hidden to the end; the menu command
// "Eelistused" shows it modally (Execute). OK saves both lists (the company
// list only while a company is open; its controls are disabled otherwise);
// Cancel puts the stored values back into the controls.
class TfmEelistused : public QDialog, public IKaardiTerminaliSeaded
{
    Q_OBJECT
public:
    explicit TfmEelistused(QWidget *owner = nullptr);
    ~TfmEelistused() override;

    // --- tab "Otsingute salvestamine"
    QCheckBox *cbOtsingFirmadEraldi, *cbAllkonto, *cbViide, *cbSalvestaKonto, *cbSalvestaProjekt,
        *cbSalvestaIsik, *cbSalvestaLeping, *cbSalvestaValuuta, *cbSalvestaKanne, *cbSaveImpSess,
        *cbSalvestaDokType, *cbSalvRDokOtsing, *cbSalvLDokOtsing, *cbYldRahaVoog, *cbFirmaRahaVoog,
        *cbSalvestaInvAktiOtsing, *cbSalvInvAktiTrykiSeaded, *cbKandeTasakaal, *cbRVTasakaal,
        *cbRVKassifikaatoriteKasutus;

    // --- tab "Aruandetingimuste salvestamine": save switches and their
    // "separately" switches
    QCheckBox *cbAruFirmaEraldi;
    QCheckBox *cbPaevaraamat, *cbPaevaraamatEraldi, *cbPearaamat, *cbPearaamatEraldi, *cbKaibeandmik,
        *cbKaibeandmikEraldi, *cbReskontra, *cbReskontraEraldi, *cbOstureskontra, *cbOstureskontraEraldi,
        *cbMyygireskontra, *cbMyygireskontraEraldi, *cbSalvestaEttemaksuOtsing, *cbEttemaksudEraldi,
        *cbLaoAruanded, *cbLaoAruandedEraldi, *cbSalvestaRVParam, *cbRVEraldi, *cbSalvestaMKResk,
        *cbSalvestaMKReskEraldi, *cbSalvestaKMAruParam, *cbKMAruEraldi, *cbSalvestaLepAruParam,
        *cbLepAruEraldi, *cbSalvestaProjAruParam, *cbProjAruEraldi, *cbSalvestaPVAruParam, *cbPVAruEraldi,
        *cbSalvestaRRmtpKaibmikParam, *cbRRmtpKaibmikEraldi, *cbSalvestaRiikideAruParam, *cbRiikideAruEraldi,
        *cbSalvestaOkklAruParam, *cbOkklAruEraldi, *cbSalvestaObklAruParam, *cbObklAruEraldi,
        *cbSalvestaTaklAruParam, *cbTaklAruEraldi, *cbSalvestaEMTAKAruParam, *cbEMTAKAruEraldi;
    QCheckBox *cbSalvKujAru, *cbSaldoTeatisteOtsing, *cbKandeStatistika;

    // --- tab "Üldist"
    QLineEdit *edDateSep; // date separators of date input
    QLineEdit *edPaevi; // warning days
    QLineEdit *edPvvPartnNimiKordus; // partner-name repetitions
    QLineEdit *edFirmaDokRootDir; // "Firmadok_juurkataloog", with a folder button
    QCheckBox *cbAutoSelgitus, *cbEmptyWhenPasted, *cbSalvestaKorrKanded, *cbSalvestaKorrKandedEraldi,
        *cbAvaKanneOnTop, *cbAvaKanneAsMDI, *cbSelgitusLopust, *cbAlatiKandePartner, *cbKanneSobibDefault,
        *cbTasakaalValesti, *cbFirmaTrykkEraldi, *cbTehLiikTrykkEraldi, *cbAjatamineIgaPaev;
    QGroupBox *gbProbleemsedVolglased;
    QLineEdit *edMurdepunktid, *edProbViiviseMaar;
    TEditBtn *edMainBkColor; // "0x" + the colour; its button chooses a colour
    TEditBtn *edMainBkImageFile; // its button chooses a picture
    QComboBox *cbMainBkImagePosition; // "Center", "Tile", "Stretch"
    QCheckBox *cbUseDesktopFont; // hidden
    QCheckBox *cbAadrAnalyysiJupitaKohe, *cbAadrAnalyysiJupitaKoheEE, *cbAadrJupitamineKohustuslik;
    QPushButton *btMuudaParool; // "Kasutaja parooli muutmine"
    QLineEdit *edFirmaDokDir; // company list: "Firmadok_kataloog"

    // --- tab "Ladu"
    QCheckBox *cbLDokSobibDefault, *cbRDokSobibDefault, *cbAvaLDokOnTop, *cbAvaRDokOnTop, *cbAvaLDokAsMDI,
        *cbInteraktPartAK, *cbInventuurisArtikkelAnnabVea;
    TEditBtn *edLadu, *edDefKassa; // company list; their buttons ask the finder
    QLineEdit *edArveFailideKataloog; // company list: "Arvefailide_kataloog"
    QCheckBox *cbLDokRidaArtMuutOtsiHind; // company list
    QGroupBox *gbLDokFailiNimi; // warehouse-document file names: not kept here

    // --- tab "Liising"
    QCheckBox *cbAvaLepingFront, *cbAvaProjektFront, *cbVolgKohe, *cbGraafikKoge, *cbRahastLepingFront;

    // --- tab "Tehnilist"
    QCheckBox *cbKPAP, *cbLdPAP, *cbIgMK, *cbRdPAP;
    QWidget *panValineLink; // "Väline link:", for the company's "ADMINN" only; not stored
    QComboBox *edExternalProgramLink;
    QPushButton *btAva;
    QGroupBox *gbKaardimakseTerminal; // hidden in the finance program
    QPushButton *btTerminalTest, *btSetXMLECRName;

    QTabWidget *PageControl1;
    QPushButton *btOK, *btCancel;
    TmunLanguage *munLanguage1 = nullptr;

    // Set when the main window's background colour, picture or picture
    // position was changed here; the main window clears it after it has
    // repainted its background.
    bool BackgroundChanged = false;

    // --- used by the rest of the program
    // Shows the window modally; true on OK.
    bool Execute();
    // The shared settings file, and the open company's one (empty while no
    // company is open).
    static QString GetUserSettingsFile();
    static QString GetCompanySettingsFile();
    // The number in edPaevi: 0 for an empty text or a negative number; a
    // text that is no number raises EConvertError.
    int GetReminderDays() const;
    // The day count of the entry-date question: -1 when it is off.
    int DateCheckDays() const;
    // The number in edPvvPartnNimiKordus; 3 for a text that is no number or
    // a value below 1.
    int GetIntSetting() const;
    // The company list again from the company file (after each company
    // opening); shows the administrators' panel for the role "ADMINN" only.
    // The warehouse program's window loads its own company values too.
    virtual void LoadSettings();
    // Each "separately" switch of the dependent pairs enabled exactly when
    // its save switch is checked.
    void ApplyReportSwitches();

    // The running program's file name without extension: the suffix of the
    // background keys.
    static QString ProgramSuffix();

    // --- card terminal (none in the finance program)
    bool KaardiTerminalOlemas() override { return false; }
    QString GetPosXMLURL() override { return QString(); }
    bool PosXMLTrace() override { return false; }
    bool KviitungTshekiPrinteriga() override { return false; }

    // --- handlers
    // Leaving a number edit: the text trimmed; false after the message when
    // it still holds anything but digits (the edit keeps the text and the
    // focus).
    bool edPaeviExit();
    bool edPvvPartnNimiKordusExit();
    void edMainBkColorChange();
    void edMainBkColorBtnClick();
    void edMainBkImageFileBtnClick();
    void edFirmaDokRootDirBtnClick();
    void edFirmaDokDirBtnClick();
    void edArveFailideKataloogBtnClick();
    void edLaduBtnClick();
    void edDefKassaBtnClick();
    void btAvaClick();
    void btMuudaParoolClick();
    virtual void btTerminalTestClick() { }
    virtual void btSetXMLECRNameClick() { }
    virtual void FormShow() { }

    void accept() override; // OK
    void reject() override; // Cancel, Esc, closing the window

    // --- what lies above the database core, handed in by the programs.
    // The main window's background colour now and as designed; without
    // them both are the palette's dark colour (the MDI area's own).
    static inline std::function<QColor()> MainWindowColor;
    static inline std::function<QColor()> MainWindowDesignedColor;
    // The finder (lookup kind, typed text -> code and name); true when a
    // record was chosen. Without it the finder buttons do nothing.
    static inline std::function<bool(int kind, const QString &text, QString &code, QString &name)> FindByKind;
    // Opens a program, file or address as the desktop opens it.
    static inline std::function<void(const QString &target)> OpenExternal;

    // Lookup kinds of the two finder edits.
    static constexpr int LaduLookupKind = 8;
    static constexpr int KassaLookupKind = 13;

protected:
    void showEvent(QShowEvent *event) override;
    // OK's storing of both lists; false, with nothing stored, while a number
    // edit holds what the readers cannot use.
    bool SavePreferenceLists();
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void buildSearchPage();
    void buildReportPage();
    void buildGeneralPage();
    void buildWarehousePage();
    void buildLeasingPage();
    void buildTechnicalPage();
    void connectHandlers();
    // Keeps ProgramPreferences() equal to the controls that data modules follow.
    void publishPreferences();
    void registerUserList();
    void registerCompanyList();
    void loadUserList();
    void keepOneAddressSearch();
    // The company's preferences can be edited only while a company is open.
    void enableCompanyControls();
    bool checkNumberEdit(QLineEdit *edit);
    void chooseFolder(QLineEdit *edit, const QString &caption, bool companyDocsWhenEmpty);
    void findInto(QLineEdit *edit, int kind);
    QColor currentMainColor() const;
    QColor designedMainColor() const;

    std::unique_ptr<TSaveCompList> FUserList;
    std::unique_ptr<TSaveCompList> FCompanyList;
};

// The window while it exists.
extern TfmEelistused *fmEelistused;

// Where the register lists and search windows keep their last search
// conditions, and the report filter windows theirs: the open company's
// file when the window says "igale firmale eraldi" (cbOtsingFirmadEraldi,
// cbAruFirmaEraldi), else the shared file. The shared file also while no
// company is open or the window does not exist.
QString GetSearchSettingsFile();
QString GetReportSettingsFile();

// Colours are stored as the old programs stored them, 0x00BBGGRR, so that
// settings files already in use keep their colours.
QColor ColorFromStoredNumber(quint32 value);
quint32 StoredNumberFromColor(const QColor &color);
// "0x1F", "$1F" or decimal; false for anything else.
bool ParseColorNumber(const QString &text, quint32 &value);
