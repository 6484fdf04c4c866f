/*
 * Builds and runs the preferences window and publishes its values to the rest of the program.
 * Static tables describe the check boxes: the page builders create the boxes from them, and the
 * register methods hand the same entries to two saved lists, one for the user's file and one for
 * the open company's. Loading a list sets the controls, whose signals keep dependent and exclusive
 * boxes in step and, once the constructor has connected them, refresh the shared preferences. OK
 * checks the number edits and then writes the lists; Cancel reloads them from the files.
 */
#include "common/dbcore/eelistused.h"

#include "common/dbcore/changepassword.h"
#include "common/dbcore/inifiles.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/passwords.h"
#include "common/dbcore/preferences.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/inifiles.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "platform/ui/uiservice.h"

#include "platform/rtl/hooks.h"
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <climits>

// The window that the free settings functions and publishPreferences go by. The constructor sets
// it and the destructor clears it, so it is null while no window exists and readers have to test
// it first.
TfmEelistused *fmEelistused = nullptr;

namespace
{

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

const QString TrueText = QStringLiteral("true");

// One check box of the user list: where it is kept, its name (also its key),
// its caption and its default.
struct CheckDef {
    // A pointer to member, not to a box: the tables are constant data that exist before any window
    // does, and makeListCheck fills the member in when the box is made.
    QCheckBox *TfmEelistused::*member;
    const char *name;
    const char *caption;
    const char *def;
};
// The member's name is turned into text by #n and serves as object name and as key in the settings
// file. Renaming a member therefore changes its key, and a value stored under the old name is no
// longer found.
#define TF_CHECK(n, caption, def)                                                                            \
    {                                                                                                        \
        &TfmEelistused::n, #n, caption, def                                                                  \
    }

// The order of the entries is both the order on the page and the order of registration. The first
// box also decides, through GetSearchSettingsFile, whether search settings go to the company's
// file or the user's.
const CheckDef SearchChecks[] = {
    TF_CHECK(cbOtsingFirmadEraldi, "Salvesta otsingute parameetrid igale firmale eraldi", "true"),
    TF_CHECK(cbAllkonto, "Salvesta allkonto otsing", ""),
    TF_CHECK(cbViide, "Salvesta viite otsing", ""),
    TF_CHECK(cbSalvestaKonto, "Salvesta konto otsing", ""),
    TF_CHECK(cbSalvestaProjekt, "Salvesta projekti otsing", ""),
    TF_CHECK(cbSalvestaIsik, "Salvesta isiku otsing", ""),
    TF_CHECK(cbSalvestaLeping, "Salvesta lepingu otsing", ""),
    TF_CHECK(cbSalvestaValuuta, "Salvesta valuuta otsing", ""),
    TF_CHECK(cbSalvestaKanne, "Salvesta kande otsing", "true"),
    TF_CHECK(cbSaveImpSess, "Salvesta impordisessiooni otsing", ""),
    TF_CHECK(cbSalvestaDokType, "Salvesta dokumenditüübi otsing", ""),
    TF_CHECK(cbSalvRDokOtsing, "Salvesta kassadokumendi otsing", "true"),
    TF_CHECK(cbSalvLDokOtsing, "Salvesta laodokumendi otsing", "true"),
    TF_CHECK(cbYldRahaVoog, "Salvesta üldise rahavoo klassifikaatori otsing", ""),
    TF_CHECK(cbFirmaRahaVoog, "Salvesta firma rahavoo klassifikaatori otsing", ""),
    TF_CHECK(cbSalvestaInvAktiOtsing, "Salvesta inv.akti otsing", "true"),
    TF_CHECK(cbSalvInvAktiTrykiSeaded, "Salvesta inv.akti trükiseaded", "true"),
    TF_CHECK(cbKandeTasakaal, "Salvesta tasakaalust väljas kannete otsing", ""),
    TF_CHECK(cbRVTasakaal, "Salvesta tasakaalust väljas rahavoogude otsing", ""),
    TF_CHECK(cbRVKassifikaatoriteKasutus, "Salvesta rahavoogude klassifikaatori vale kasutuse otsing", ""),
};

// Kept out of the tables because it stands alone above the grid of pairs. GetReportSettingsFile
// reads this box to choose between the company's file and the user's.
const CheckDef ReportFirstCheck
    = TF_CHECK(cbAruFirmaEraldi, "Salvesta aruannete parameetrid igale firmale eraldi", "true");

// A report's save switch and its "separately" switch.
struct PairDef {
    CheckDef save;
    CheckDef separately;
};

// Each entry becomes one grid row, the save switch in column 0 and the other in column 1. A pair
// listed here gets no enabling rule by itself: that takes an entry in DependentPairs too.
const PairDef ReportPairs[] = {
    { TF_CHECK(cbPaevaraamat, "Salvesta päevaraamatu parameetrid", "true"),
        TF_CHECK(cbPaevaraamatEraldi, "Salvesta päevaraamat eraldi", "true") },
    { TF_CHECK(cbPearaamat, "Salvesta pearaamatu parameetrid", "true"),
        TF_CHECK(cbPearaamatEraldi, "Salvesta pearaamat eraldi", "true") },
    { TF_CHECK(cbKaibeandmik, "Salvesta käibeandmiku parameetrid", "true"),
        TF_CHECK(cbKaibeandmikEraldi, "Salvesta käibeandmik eraldi", "true") },
    { TF_CHECK(cbReskontra, "Salvesta reskontra parameetrid", "true"),
        TF_CHECK(cbReskontraEraldi, "Salvesta reskontra eraldi", "true") },
    { TF_CHECK(cbOstureskontra, "Salvesta ostureskontra parameetrid", "true"),
        TF_CHECK(cbOstureskontraEraldi, "Salvesta ostureskontra eraldi", "true") },
    { TF_CHECK(cbMyygireskontra, "Salvesta müügireskontra parameetrid", "true"),
        TF_CHECK(cbMyygireskontraEraldi, "Salvesta müügireskontra eraldi", "true") },
    { TF_CHECK(cbSalvestaEttemaksuOtsing, "Salvesta ettemaksude otsing", "true"),
        TF_CHECK(cbEttemaksudEraldi, "Ettemaksude otsing eraldi", "true") },
    { TF_CHECK(cbLaoAruanded, "Salvesta lao aruannete parameetrid", "true"),
        TF_CHECK(cbLaoAruandedEraldi, "Lao aruande(tüübi)d eraldi", "") },
    { TF_CHECK(cbSalvestaRVParam, "Salvesta rahavoogude aruande parameetrid", "true"),
        TF_CHECK(cbRVEraldi, "Salvesta rahavoogude aruanne eraldi", "true") },
    { TF_CHECK(cbSalvestaMKResk, "Salvesta mitme kontoga reskontra parameetrid", "true"),
        TF_CHECK(cbSalvestaMKReskEraldi, "Salvesta mitme kontoga reskontra parameetrid eraldi", "true") },
    { TF_CHECK(cbSalvestaKMAruParam, "Salvesta KM aruande parameetrid", "true"),
        TF_CHECK(cbKMAruEraldi, "Salvesta KM aruanne eraldi", "true") },
    { TF_CHECK(cbSalvestaLepAruParam, "Salvesta lepingute aruande parameetrid", "true"),
        TF_CHECK(cbLepAruEraldi, "Salvesta lepingute aruanne eraldi", "true") },
    { TF_CHECK(cbSalvestaProjAruParam, "Salvesta projektide aruande parameetrid", "true"),
        TF_CHECK(cbProjAruEraldi, "Salvesta projektide aruanne eraldi", "true") },
    { TF_CHECK(cbSalvestaPVAruParam, "Salvesta põhivara aruande parameetrid", "true"),
        TF_CHECK(cbPVAruEraldi, "Salvesta põhivara aruanne eraldi", "true") },
    { TF_CHECK(cbSalvestaRRmtpKaibmikParam, "Salvesta riigi kontokäibmiku parameetrid", "true"),
        TF_CHECK(cbRRmtpKaibmikEraldi, "Salvesta riigi kontokäibmik eraldi", "true") },
    { TF_CHECK(cbSalvestaRiikideAruParam, "Salvesta riikide aruande parameetrid", "true"),
        TF_CHECK(cbRiikideAruEraldi, "Salvesta riikide aruanne eraldi", "true") },
    { TF_CHECK(cbSalvestaOkklAruParam, "Salvesta omakapitali aruande parameetrid", "true"),
        TF_CHECK(cbOkklAruEraldi, "Salvesta omakapitali aruanne eraldi", "true") },
    { TF_CHECK(cbSalvestaObklAruParam, "Salvesta objektide aruande parameetrid", "true"),
        TF_CHECK(cbObklAruEraldi, "Salvesta objektide aruanne eraldi", "true") },
    { TF_CHECK(cbSalvestaTaklAruParam, "Salvesta tegevusala aruande parameetrid", "true"),
        TF_CHECK(cbTaklAruEraldi, "Salvesta tegevusala aruanne eraldi", "true") },
    { TF_CHECK(cbSalvestaEMTAKAruParam, "Salvesta EMTAK aruande parameetrid", "true"),
        TF_CHECK(cbEMTAKAruEraldi, "Salvesta EMTAK aruanne eraldi", "true") },
};

const CheckDef ReportSingleChecks[] = {
    TF_CHECK(cbSalvKujAru, "Salvesta kujundatud aruannete tingimused", "true"),
    TF_CHECK(cbSaldoTeatisteOtsing, "Salvesta saldoteatiste otsing", ""),
    TF_CHECK(cbKandeStatistika, "Salvesta kandestatistika parameetrid", "true"),
};

const CheckDef GeneralChecks[] = {
    TF_CHECK(cbAutoSelgitus, "Moodusta automaatselt selgitus", "true"),
    TF_CHECK(cbEmptyWhenPasted, "Tühjenda lõikelaud pärast asetamist", "true"),
    TF_CHECK(cbSalvestaKorrKanded, "Salvesta valuutakursside korrektsioonkande tingimused", "true"),
    TF_CHECK(cbSalvestaKorrKandedEraldi,
        "Salvesta valuutakursside korrektsioonkande tingimused igale firmale eraldi", "true"),
    TF_CHECK(cbAvaKanneOnTop, "Hoia \"Ava kanne\" vorm pidevalt esiplaanil", ""),
    TF_CHECK(cbAvaKanneAsMDI, "Hoia \"Ava kanne\" vorm mittemodaalsena avatud", ""),
    TF_CHECK(cbSelgitusLopust, "Alusta selgitust lõpust", "true"),
    TF_CHECK(cbAlatiKandePartner, "Allkonto otsimisel kasuta alati kande partnerit", "true"),
    TF_CHECK(cbKanneSobibDefault, "Kande vormil \"Sobib\" nupp vaikimisi aktiivne", ""),
    TF_CHECK(cbTasakaalValesti, "Kande tasakaalusumma valel pool.", ""),
    TF_CHECK(cbFirmaTrykkEraldi, "Salvesta trükieksemplaride arv firmade kaupa eraldi", ""),
    TF_CHECK(cbTehLiikTrykkEraldi, "Salvesta trükieksemplaride arv tehinguliikide kaupa eraldi", ""),
    TF_CHECK(cbAjatamineIgaPaev, "Lubatud ajatamiskanded igal päeval", ""),
};

// After the background settings, in this order: the Estonian address search
// is registered after the general one, so that loading a file that has both
// on ends with the Estonian one.
const CheckDef AddressChecks[] = {
    TF_CHECK(cbAadrAnalyysiJupitaKohe, "Automaatne aadressiotsing: kõik partnerid / kõik riigid", "false"),
    TF_CHECK(cbAadrAnalyysiJupitaKoheEE, "Automaatne Maa-ameti aadressiotsing Eesti partnerile", "false"),
    TF_CHECK(cbAadrJupitamineKohustuslik, "Partneri aadressiosade eraldamine kohustuslik", "false"),
};

const CheckDef WarehouseChecks[] = {
    TF_CHECK(cbLDokSobibDefault, "Laodokumendi vormil \"Sobib\" nupp vaikimisi aktiivne", ""),
    TF_CHECK(cbRDokSobibDefault, "Kassadokumendi vormil \"Sobib\" nupp vaikimisi aktiivne", ""),
    TF_CHECK(cbAvaLDokOnTop, "Hoia \"Ava laodokument\" vorm pidevalt esiplaanil", ""),
    TF_CHECK(cbAvaRDokOnTop, "Hoia \"Ava kassadokument\" vorm pidevalt esiplaanil", ""),
    TF_CHECK(cbAvaLDokAsMDI, "Hoia \"Ava laodokument\" vorm mittemodaalsena avatud", ""),
    TF_CHECK(cbInteraktPartAK, "Partneri lisamisel interaktiivne allkonto otsing", "false"),
    TF_CHECK(cbInventuurisArtikkelAnnabVea, "Inventuuris artikli korral veateade (hoiatus)", ""),
};

const CheckDef LeasingChecks[] = {
    TF_CHECK(cbAvaLepingFront, "Hoia \"Kliendilepingu otsing\"vorm pidevalt esiplaanil", ""),
    TF_CHECK(cbAvaProjektFront, "Hoia \"Otsi liisinguprojekt\" vorm pidevalt esiplaanil", ""),
    TF_CHECK(cbVolgKohe, "Arvuta kliendi võlg kohe", ""),
    TF_CHECK(cbGraafikKoge, "Ava graafik lepingu avamisel", ""),
    TF_CHECK(cbRahastLepingFront, "Hoia \"Rahastamislepingu otsing\"vorm pidevalt esiplaanil", ""),
};

const CheckDef TechnicalChecks[] = {
    TF_CHECK(cbKPAP, "KPAP", ""),
    TF_CHECK(cbLdPAP, "LdPAP", ""),
    TF_CHECK(cbIgMK, "IgMK", ""),
    TF_CHECK(cbRdPAP, "RdPAP", ""),
};

// Shown on the warehouse page but left out of WarehouseChecks, since every box in that table is
// registered in the user's list. This one belongs to the company's file.
const CheckDef CompanyCheck
    = TF_CHECK(cbLDokRidaArtMuutOtsiHind, "Artikli määramisel otsi hinnakirjast hind", "");

#undef TF_CHECK

// The pairs whose "separately" switch makes sense only while the report's
// settings are saved at all.
using CheckMember = QCheckBox *TfmEelistused::*;
// The first box of a pair enables the second, see ApplyReportSwitches. That runs on toggles of the
// save boxes in ReportPairs and of cbSalvestaKorrKanded, which is connected by hand; a new pair
// whose first box is in neither place needs its own connection, or the second box follows only at
// the next reload.
const std::pair<CheckMember, CheckMember> DependentPairs[] = {
    { &TfmEelistused::cbPaevaraamat, &TfmEelistused::cbPaevaraamatEraldi },
    { &TfmEelistused::cbPearaamat, &TfmEelistused::cbPearaamatEraldi },
    { &TfmEelistused::cbKaibeandmik, &TfmEelistused::cbKaibeandmikEraldi },
    { &TfmEelistused::cbReskontra, &TfmEelistused::cbReskontraEraldi },
    { &TfmEelistused::cbOstureskontra, &TfmEelistused::cbOstureskontraEraldi },
    { &TfmEelistused::cbMyygireskontra, &TfmEelistused::cbMyygireskontraEraldi },
    { &TfmEelistused::cbSalvestaKorrKanded, &TfmEelistused::cbSalvestaKorrKandedEraldi },
    { &TfmEelistused::cbSalvestaEttemaksuOtsing, &TfmEelistused::cbEttemaksudEraldi },
    { &TfmEelistused::cbLaoAruanded, &TfmEelistused::cbLaoAruandedEraldi },
};

// Boxes of which at most one may be checked.
const std::pair<CheckMember, CheckMember> ExclusivePairs[] = {
    { &TfmEelistused::cbAvaKanneAsMDI, &TfmEelistused::cbAvaKanneOnTop },
    { &TfmEelistused::cbAvaLDokAsMDI, &TfmEelistused::cbAvaLDokOnTop },
    { &TfmEelistused::cbAadrAnalyysiJupitaKohe, &TfmEelistused::cbAadrAnalyysiJupitaKoheEE },
};

// Handlers run from signals: an error is shown, never let into Qt's loop.
template <class F> auto guarded(F f)
{
    // The closure keeps its own copy of the callable, because it runs long after this call has
    // returned. It is not mutable, so the callable must be callable as const; lambdas without
    // mutable and std::function both are.
    return [f]() {
        try {
            f();
        } catch (...) {
            ui::showCurrentException();
        }
    };
}

// An edit with a "..." button beside it; the button is named after the edit.
QLineEdit *buttonEdit(QWidget *parent, const char *name, QWidget *&row, std::function<void()> onClick)
{
    // Two widgets come back: the edit as the result and its container through row. Forms take the
    // container, while enableCompanyControls reaches it again as the edit's parentWidget to grey
    // out edit and button together, so the edit must stay a direct child of row.
    row = new QWidget(parent);
    auto *lay = new QHBoxLayout(row);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    auto *edit = new QLineEdit(row);
    edit->setObjectName(QLatin1String(name));
    auto *button = new QToolButton(row);
    button->setObjectName(QLatin1String(name) + QStringLiteral("Btn"));
    button->setText(QStringLiteral("..."));
    button->setFocusPolicy(Qt::NoFocus);
    QObject::connect(button, &QToolButton::clicked, row, guarded(std::move(onClick)));
    lay->addWidget(edit, 1);
    lay->addWidget(button);
    return edit;
}

// The system's own edit with its button inside the frame.
TEditBtn *ownButtonEdit(QWidget *parent, const char *name, std::function<void()> onClick)
{
    auto *edit = new TEditBtn(parent);
    edit->setObjectName(QLatin1String(name));
    auto handler = guarded(std::move(onClick));
    edit->OnBtnClick = [handler](QObject *) { handler(); };
    return edit;
}

void openWithDesktop(const QString &target)
{
    // A program is started directly, anything else goes to the desktop's own opener. The target
    // may be a name on the search path, such as winecfg.exe, or a path to an executable file;
    // isFile is tested as well because a folder can carry the executable permission too. The whole
    // target is taken as the program, so text with arguments after the name is not split.
    const QString program = QStandardPaths::findExecutable(target);
    const QFileInfo info(target);
    if (!program.isEmpty() || (info.isFile() && info.isExecutable())) {
        QProcess::startDetached(program.isEmpty() ? info.absoluteFilePath() : program, {});
        return;
    }
    QDesktopServices::openUrl(QUrl::fromUserInput(target));
}

} // namespace

// --- colours -----------------------------------------------------------------

QColor ColorFromStoredNumber(quint32 value)
{
    // The high byte marked system colours; they have no fixed value here.
    if (value >> 24) return QColor();
    // Red sits in the lowest byte and blue in the third. For 0x00FF8000 the masks give red 0,
    // green 128 and blue 255.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

quint32 StoredNumberFromColor(const QColor &color)
{
    // The inverse of ColorFromStoredNumber: red 255, green 128, blue 0 becomes 0x000080FF. The
    // high byte stays zero, so the result reads back as a fixed colour; an alpha value is dropped.
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}

bool ParseColorNumber(const QString &text, quint32 &value)
{
    // Accepts 0x or $ before hexadecimal digits, otherwise decimal: 0xFF, $FF and 255 all give
    // 255. An empty text fails the conversion and gives false, with value left as it was.
    const QString t = text.trimmed();
    bool ok = false;
    qlonglong n = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        n = t.mid(2).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1Char('$')))
        n = t.mid(1).toLongLong(&ok, 16);
    else
        n = t.toLongLong(&ok, 10);
    // The range takes in signed and unsigned 32-bit numbers, which is why the conversion runs in
    // 64 bits. A negative number wraps to its unsigned form: -16777201 becomes 0xFF00000F, whose
    // high byte makes ColorFromStoredNumber return an invalid colour.
    if (!ok || n < INT_MIN || n > qlonglong(UINT_MAX)) return false;
    value = quint32(n);
    return true;
}

// --- settings files ------------------------------------------------------------

QString TfmEelistused::GetUserSettingsFile()
{
    return dmMainData ? dmMainData->GetIniFileName() : GetIniFileName();
}

QString TfmEelistused::GetCompanySettingsFile()
{
    return dmMainData ? dmMainData->GetCompanyIniFileName() : QString();
}

QString TfmEelistused::ProgramSuffix()
{
    // Part of the background keys, so programs that share a settings file keep separate
    // backgrounds. completeBaseName cuts at the last dot only: abc.v2.exe gives abc.v2. The path
    // is asked for only when an application object exists, as Qt needs one for it.
    return QCoreApplication::instance()
        ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
        : QString();
}

static QString settingsFileBy(QCheckBox *TfmEelistused::*perCompany)
{
    // The box is read from the live window, so a click counts before OK is pressed. Three cases
    // fall back to the user's file: no window yet, the box off, or an empty company file name,
    // which is what comes back without the data module.
    if (fmEelistused && (fmEelistused->*perCompany)->isChecked()) {
        const QString companyFile = TfmEelistused::GetCompanySettingsFile();
        if (!companyFile.isEmpty()) return companyFile;
    }
    return TfmEelistused::GetUserSettingsFile();
}

QString GetSearchSettingsFile()
{
    return settingsFileBy(&TfmEelistused::cbOtsingFirmadEraldi);
}
QString GetReportSettingsFile()
{
    return settingsFileBy(&TfmEelistused::cbAruFirmaEraldi);
}

// --- construction ----------------------------------------------------------------

TfmEelistused::TfmEelistused(QWidget *owner)
    : QDialog(owner)
{
    // Set before anything else, since publishPreferences returns at once for a window that is not
    // the current one.
    fmEelistused = this;
    setObjectName(QStringLiteral("fmEelistused"));
    munLanguage1 = new TmunLanguage(this, &staticMetaObject);
    buildWindow();

    // Both lists get the function that finds the file, not a path, and registration needs the
    // controls that buildWindow has just made. The user's list is loaded here; the company's is
    // only registered and waits for LoadSettings, which reads it when a company is open.
    FUserList = std::make_unique<TSaveCompList>(&TfmEelistused::GetUserSettingsFile, this);
    FCompanyList = std::make_unique<TSaveCompList>(&TfmEelistused::GetCompanySettingsFile, this);
    registerUserList();
    loadUserList();
    registerCompanyList();
    gbKaardimakseTerminal->hide();
    // Published once by hand before the signals are connected, so that loading the user's list
    // does not rebuild the preferences for each control. From here on the connections below do it,
    // also when LoadSettings fills the company's edits.
    publishPreferences();
    for (QCheckBox *box :
        { cbAadrJupitamineKohustuslik, cbAadrAnalyysiJupitaKohe, cbAadrAnalyysiJupitaKoheEE, cbKPAP, cbLdPAP,
            cbRdPAP, cbInventuurisArtikkelAnnabVea, cbAutoSelgitus, cbTasakaalValesti, cbEmptyWhenPasted })
        connect(box, &QCheckBox::toggled, this, &TfmEelistused::publishPreferences);
    for (QLineEdit *edit : { edDateSep, static_cast<QLineEdit *>(edLadu),
             static_cast<QLineEdit *>(edDefKassa), edPvvPartnNimiKordus, edPaevi })
        connect(edit, &QLineEdit::textChanged, this, &TfmEelistused::publishPreferences);
    LoadSettings();
    ApplyReportSwitches();
    // The buttons' handlers read this property back to tell FindByKind what to look for.
    edLadu->setProperty("LookupKind", LaduLookupKind);
    edDefKassa->setProperty("LookupKind", KassaLookupKind);

    SetDesktopFont(this);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmEelistused::~TfmEelistused()
{
    // If another window has been constructed since, it has taken over the pointer and published
    // its own values, and these must survive the end of this one.
    if (fmEelistused == this) {
        fmEelistused = nullptr;
        ProgramPreferences().reset();
    }
}

void TfmEelistused::publishPreferences()
{
    if (fmEelistused != this) return;
    // The whole set is built afresh and stored in one assignment, so a value that was not read
    // here would fall back to its default on the next signal. A new preference needs a line here
    // and, if it should take effect while the window is open, a connection in the constructor.
    TPreferences preferences;
    preferences.DateSeparators = edDateSep->text();
    preferences.AddressSplitRequired = cbAadrJupitamineKohustuslik->isChecked();
    preferences.SplitAddressAtOnce = cbAadrAnalyysiJupitaKohe->isChecked();
    preferences.SplitAddressAtOnceEE = cbAadrAnalyysiJupitaKoheEE->isChecked();
    preferences.CommitEntries = cbKPAP->isChecked();
    preferences.CommitWarehouseDocuments = cbLdPAP->isChecked();
    preferences.CommitCashDocuments = cbRdPAP->isChecked();
    preferences.DefaultWarehouse = edLadu->text();
    preferences.DefaultCashDesk = edDefKassa->text();
    preferences.PvvConfirmations = GetIntSetting();
    preferences.StockCountArticleIsError = cbInventuurisArtikkelAnnabVea->isChecked();
    preferences.SaveStockCountSearch = cbSalvestaInvAktiOtsing->isChecked();
    preferences.SaveStockCountPrintSetup = cbSalvInvAktiTrykiSeaded->isChecked();
    preferences.AutoExplanation = cbAutoSelgitus->isChecked();
    // DateCheckDays, not GetReminderDays: this runs on each keystroke in edPaevi, and a half-typed
    // text such as 12a must give -1 here, not an exception out of a signal handler.
    preferences.DateCheckDays = DateCheckDays();
    preferences.BalanceOnShortSide = cbTasakaalValesti->isChecked();
    preferences.EmptyBufferWhenPasted = cbEmptyWhenPasted->isChecked();
    ProgramPreferences() = preferences;
}

namespace
{

QWidget *addScrolledPage(QTabWidget *tabs, const char *name, const char *caption)
{
    // The tab holds the scroll area, which takes ownership of the inner page. Callers get the
    // page, because that is where their layout and controls go.
    auto *scroll = new QScrollArea(tabs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    page->setObjectName(QLatin1String(name));
    scroll->setWidget(page);
    tabs->addTab(scroll, u8(caption));
    return page;
}

QCheckBox *makeListCheck(TfmEelistused &window, QWidget *parent, const CheckDef &def)
{
    auto *cb = new QCheckBox(u8(def.caption), parent);
    cb->setObjectName(QLatin1String(def.name));
    // Fills the member the table entry points to. Every entry has to pass through here before
    // connectHandlers and the register methods run, since they use these pointers without a test.
    window.*def.member = cb;
    return cb;
}

void addListChecks(
    TfmEelistused &window, QWidget *parent, QBoxLayout *lay, const CheckDef *defs, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        lay->addWidget(makeListCheck(window, parent, defs[i]));
}

QLabel *buddyLabel(QWidget *parent, const char *text, QWidget *buddy)
{
    auto *l = new QLabel(u8(text), parent);
    l->setBuddy(buddy);
    return l;
}

} // namespace

void TfmEelistused::buildWindow()
{
    setWindowTitle(QStringLiteral("Eelistused"));
    auto *main = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    main->addWidget(PageControl1, 1);
    buildSearchPage();
    buildReportPage();
    buildGeneralPage();
    buildWarehousePage();
    buildLeasingPage();
    buildTechnicalPage();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btOK = new QPushButton(ui::buttonText(ui::mbOK), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btCancel = new QPushButton(ui::buttonText(ui::mbCancel), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    main->addLayout(buttons);
    // Last, because the connections need the controls of all pages and both buttons.
    connectHandlers();
}

void TfmEelistused::buildSearchPage()
{
    QWidget *page = addScrolledPage(PageControl1, "tsOtsingud", "Otsingute salvestamine");
    auto *lay = new QVBoxLayout(page);
    addListChecks(*this, page, lay, SearchChecks, std::size(SearchChecks));
    lay->addStretch(1);
}

void TfmEelistused::buildReportPage()
{
    QWidget *page = addScrolledPage(PageControl1, "tsAruanded", "Aruandetingimuste salvestamine");
    auto *lay = new QVBoxLayout(page);
    lay->addWidget(makeListCheck(*this, page, ReportFirstCheck));
    auto *grid = new QGridLayout;
    int row = 0;
    for (const PairDef &pair : ReportPairs) {
        grid->addWidget(makeListCheck(*this, page, pair.save), row, 0);
        grid->addWidget(makeListCheck(*this, page, pair.separately), row, 1);
        ++row;
    }
    lay->addLayout(grid);
    addListChecks(*this, page, lay, ReportSingleChecks, std::size(ReportSingleChecks));
    lay->addStretch(1);
}

void TfmEelistused::buildGeneralPage()
{
    QWidget *page = addScrolledPage(PageControl1, "tsYldist", "Üldist");
    auto *lay = new QVBoxLayout(page);
    auto *form = new QFormLayout;
    lay->addLayout(form);
    edDateSep = new QLineEdit(page);
    edDateSep->setObjectName(QStringLiteral("edDateSep"));
    form->addRow(buddyLabel(page, "Lubatud kuupäevaeraldajad:", edDateSep), edDateSep);
    edPaevi = new QLineEdit(page);
    edPaevi->setObjectName(QStringLiteral("edPaevi"));
    form->addRow(buddyLabel(page, "Hoiatuse päevade arv:", edPaevi), edPaevi);
    edPvvPartnNimiKordus = new QLineEdit(page);
    edPvvPartnNimiKordus->setObjectName(QStringLiteral("edPvvPartnNimiKordus"));
    form->addRow(
        buddyLabel(page, "Partnerinime korduste arv (Pvv):", edPvvPartnNimiKordus), edPvvPartnNimiKordus);
    QWidget *row = nullptr;
    edFirmaDokRootDir = buttonEdit(page, "edFirmaDokRootDir", row, [this] { edFirmaDokRootDirBtnClick(); });
    form->addRow(buddyLabel(page, "Üldine firmadokumentide juurkataloog:", edFirmaDokRootDir), row);
    edFirmaDokDir = buttonEdit(page, "edFirmaDokDir", row, [this] { edFirmaDokDirBtnClick(); });
    form->addRow(
        buddyLabel(page, "Aktiivse firma dokumentide kataloog (kui erineb üldisest):", edFirmaDokDir), row);
    addListChecks(*this, page, lay, GeneralChecks, std::size(GeneralChecks));
    gbProbleemsedVolglased = new QGroupBox(u8("Probleemsete võlglaste käsitlemine"), page);
    gbProbleemsedVolglased->setObjectName(QStringLiteral("gbProbleemsedVolglased"));
    auto *debtors = new QFormLayout(gbProbleemsedVolglased);
    edMurdepunktid = new QLineEdit(gbProbleemsedVolglased);
    edMurdepunktid->setObjectName(QStringLiteral("edMurdepunktid"));
    debtors->addRow(
        buddyLabel(gbProbleemsedVolglased, "Murdepunktid (15;30):", edMurdepunktid), edMurdepunktid);
    edProbViiviseMaar = new QLineEdit(gbProbleemsedVolglased);
    edProbViiviseMaar->setObjectName(QStringLiteral("edProbViiviseMaar"));
    debtors->addRow(buddyLabel(gbProbleemsedVolglased, "Viivisemäär:", edProbViiviseMaar), edProbViiviseMaar);
    lay->addWidget(gbProbleemsedVolglased);
    auto *background = new QFormLayout;
    lay->addLayout(background);
    edMainBkColor = ownButtonEdit(page, "edMainBkColor", [this] { edMainBkColorBtnClick(); });
    background->addRow(buddyLabel(page, "Peaakna taustavärv:", edMainBkColor), edMainBkColor);
    edMainBkImageFile = ownButtonEdit(page, "edMainBkImageFile", [this] { edMainBkImageFileBtnClick(); });
    background->addRow(buddyLabel(page, "Peaakna taustapilt:", edMainBkImageFile), edMainBkImageFile);
    cbMainBkImagePosition = new QComboBox(page);
    cbMainBkImagePosition->setObjectName(QStringLiteral("cbMainBkImagePosition"));
    cbMainBkImagePosition->addItems(
        { QStringLiteral("Center"), QStringLiteral("Tile"), QStringLiteral("Stretch") });
    // Index 2 is Stretch, counted from 0, the same number registerUserList gives as default.
    // Putting an entry before it would change what the number means.
    cbMainBkImagePosition->setCurrentIndex(2);
    background->addRow(QString(), cbMainBkImagePosition);
    cbUseDesktopFont = new QCheckBox(u8("Kasuta Windows'i vaikmisi fonti (tekstistiili)"), page);
    cbUseDesktopFont->setObjectName(QStringLiteral("cbUseDesktopFont"));
    cbUseDesktopFont->hide();
    lay->addWidget(cbUseDesktopFont);
    addListChecks(*this, page, lay, AddressChecks, std::size(AddressChecks));
    btMuudaParool = new QPushButton(u8("Kasutaja parooli muutmine"), page);
    btMuudaParool->setObjectName(QStringLiteral("btMuudaParool"));
    lay->addWidget(btMuudaParool, 0, Qt::AlignLeft);
    lay->addStretch(1);
}

void TfmEelistused::buildWarehousePage()
{
    QWidget *page = addScrolledPage(PageControl1, "tsLadu", "Ladu");
    auto *lay = new QVBoxLayout(page);
    addListChecks(*this, page, lay, WarehouseChecks, std::size(WarehouseChecks));
    auto *form = new QFormLayout;
    lay->addLayout(form);
    QWidget *row = nullptr;
    // This edit, the cash desk, the invoice folder and the box below are stored per company,
    // unlike the checks above; enableCompanyControls greys them out while no company is open.
    edLadu = ownButtonEdit(page, "edLadu", [this] { edLaduBtnClick(); });
    form->addRow(buddyLabel(page, "Töökoha vaikimisi ladu:", edLadu), edLadu);
    edDefKassa = ownButtonEdit(page, "edDefKassa", [this] { edDefKassaBtnClick(); });
    form->addRow(buddyLabel(page, "Töökoha vaikimisi kassa:", edDefKassa), edDefKassa);
    edArveFailideKataloog
        = buttonEdit(page, "edArveFailideKataloog", row, [this] { edArveFailideKataloogBtnClick(); });
    form->addRow(buddyLabel(page,
                     "Aktiivse firma arvefailide sihtkataloog (kui erineb üldisest):", edArveFailideKataloog),
        row);
    lay->addWidget(makeListCheck(*this, page, CompanyCheck));
    gbLDokFailiNimi = new QGroupBox(
        u8("Laodokumendi failinime seaded (kõigile aktiivse firma kasutajatele ühised)"), page);
    gbLDokFailiNimi->setObjectName(QStringLiteral("gbLDokFailiNimi"));
    lay->addWidget(gbLDokFailiNimi);
    lay->addStretch(1);
}

void TfmEelistused::buildLeasingPage()
{
    QWidget *page = addScrolledPage(PageControl1, "tsLiising", "Liising");
    auto *lay = new QVBoxLayout(page);
    addListChecks(*this, page, lay, LeasingChecks, std::size(LeasingChecks));
    lay->addStretch(1);
}

void TfmEelistused::buildTechnicalPage()
{
    QWidget *page = addScrolledPage(PageControl1, "tsTehnilist", "Tehnilist");
    auto *lay = new QVBoxLayout(page);
    auto *note = new QLabel(u8("Siin lehel on tehnilise iseloomuga seadeparameetrid, mida kasutajal "
                               "üldjuhul ei ole vaja muuta."),
        page);
    note->setObjectName(QStringLiteral("lbTehnilist"));
    note->setWordWrap(true);
    lay->addWidget(note);
    addListChecks(*this, page, lay, TechnicalChecks, std::size(TechnicalChecks));
    panValineLink = new QWidget(page);
    panValineLink->setObjectName(QStringLiteral("panValineLink"));
    auto *link = new QHBoxLayout(panValineLink);
    link->setContentsMargins(0, 0, 0, 0);
    edExternalProgramLink = new QComboBox(panValineLink);
    edExternalProgramLink->setObjectName(QStringLiteral("edExternalProgramLink"));
    edExternalProgramLink->setEditable(true);
    edExternalProgramLink->addItem(QStringLiteral("winecfg.exe"));
    // With no index selected the editable box starts empty, and winecfg.exe is offered as a
    // suggestion only.
    edExternalProgramLink->setCurrentIndex(-1);
    btAva = new QPushButton(QStringLiteral("Ava"), panValineLink);
    btAva->setObjectName(QStringLiteral("btAva"));
    link->addWidget(buddyLabel(panValineLink, "Väline link:", edExternalProgramLink));
    link->addWidget(edExternalProgramLink, 1);
    link->addWidget(btAva);
    // Administrators' only: shown by LoadSettings for the role "ADMINN".
    panValineLink->hide();
    lay->addWidget(panValineLink);
    gbKaardimakseTerminal = new QGroupBox(QStringLiteral("Kaardimakse terminal"), page);
    gbKaardimakseTerminal->setObjectName(QStringLiteral("gbKaardimakseTerminal"));
    auto *terminal = new QHBoxLayout(gbKaardimakseTerminal);
    btTerminalTest = new QPushButton(QStringLiteral("Test"), gbKaardimakseTerminal);
    btTerminalTest->setObjectName(QStringLiteral("btTerminalTest"));
    btSetXMLECRName = new QPushButton(QStringLiteral("Set XMLECRName"), gbKaardimakseTerminal);
    btSetXMLECRName->setObjectName(QStringLiteral("btSetXMLECRName"));
    terminal->addWidget(btTerminalTest);
    terminal->addWidget(btSetXMLECRName);
    lay->addWidget(gbKaardimakseTerminal);
    lay->addStretch(1);
}

void TfmEelistused::connectHandlers()
{
    connect(btOK, &QPushButton::clicked, this, &TfmEelistused::accept);
    connect(btCancel, &QPushButton::clicked, this, &TfmEelistused::reject);
    connect(btAva, &QPushButton::clicked, this, guarded([this] { btAvaClick(); }));
    connect(btMuudaParool, &QPushButton::clicked, this, guarded([this] { btMuudaParoolClick(); }));
    connect(btTerminalTest, &QPushButton::clicked, this, guarded([this] { btTerminalTestClick(); }));
    connect(btSetXMLECRName, &QPushButton::clicked, this, guarded([this] { btSetXMLECRNameClick(); }));
    connect(edMainBkColor, &QLineEdit::textChanged, this, [this] { edMainBkColorChange(); });
    connect(edMainBkImageFile, &QLineEdit::textChanged, this, [this] { BackgroundChanged = true; });
    // activated comes only from a choice by the user, so loading a list does not raise the flag
    // here, whereas textChanged of the two edits above does fire on loading; LoadSettings clears
    // the flag afterwards.
    connect(cbMainBkImagePosition, &QComboBox::activated, this, [this] { BackgroundChanged = true; });
    // The filter sees the reason for the focus change, which eventFilter needs to tell leaving the
    // edit from a mere switch of windows.
    edPaevi->installEventFilter(this);
    edPvvPartnNimiKordus->installEventFilter(this);

    for (const PairDef &pair : ReportPairs)
        connect(this->*pair.save.member, &QCheckBox::toggled, this, [this] { ApplyReportSwitches(); });
    connect(cbSalvestaKorrKanded, &QCheckBox::toggled, this, [this] { ApplyReportSwitches(); });
    for (const auto &[first, second] : ExclusivePairs) {
        // Checking one box clears its partner. That in turn emits toggled(false), which both
        // handlers ignore, so the exchange ends there: with cbAvaKanneOnTop on, checking
        // cbAvaKanneAsMDI switches the first off and nothing more. Both may be off. The lambdas
        // capture plain pointers by value, which stay good after the loop's variables are gone.
        QCheckBox *a = this->*first;
        QCheckBox *b = this->*second;
        connect(a, &QCheckBox::toggled, this, [b](bool on) {
            if (on) b->setChecked(false);
        });
        connect(b, &QCheckBox::toggled, this, [a](bool on) {
            if (on) a->setChecked(false);
        });
    }
}

void TfmEelistused::registerUserList()
{
    // Registers each control with its key and default in page order, which is also the order
    // AddressChecks relies on for loading. The keys are names in users' files: changing one loses
    // the stored value.
    auto add = [this](const CheckDef &def) {
        FUserList->AddControl(this->*def.member, QLatin1String(def.name), QLatin1String(def.def));
    };
    for (const CheckDef &def : SearchChecks)
        add(def);
    add(ReportFirstCheck);
    for (const PairDef &pair : ReportPairs) {
        add(pair.save);
        add(pair.separately);
    }
    for (const CheckDef &def : ReportSingleChecks)
        add(def);

    FUserList->AddControl(edDateSep, QStringLiteral("edDateSep"), QStringLiteral(".:/-,"));
    FUserList->AddControl(edPaevi, QStringLiteral("edPaevi"), QStringLiteral("365"));
    FUserList->AddControl(edPvvPartnNimiKordus, QStringLiteral("edPvvPartnNimiKordus"), QStringLiteral("3"));
    FUserList->AddControl(edFirmaDokRootDir, IniKeyFirmadokJuurkataloog, QString());
    for (const CheckDef &def : GeneralChecks)
        add(def);
    FUserList->AddControl(edMurdepunktid, QStringLiteral("edMurdepunktid"), QStringLiteral("30;60;90;180"));
    FUserList->AddControl(edProbViiviseMaar, QStringLiteral("edProbViiviseMaar"), QStringLiteral("0.5"));
    const QString program = ProgramSuffix();
    FUserList->AddControl(edMainBkColor, QStringLiteral("BkColor_") + program, QString());
    FUserList->AddControl(edMainBkImageFile, QStringLiteral("BkImageFile_") + program, QString());
    FUserList->AddControl(
        cbMainBkImagePosition, QStringLiteral("BkImagePosition_") + program, QStringLiteral("2"));
    // The default is whatever DesktopFontSetting returns at registration, not a fixed text as for
    // the other controls.
    FUserList->AddControl(cbUseDesktopFont, QStringLiteral("UseDesktopFont"),
        DesktopFontSetting() ? TrueText : QStringLiteral("false"));
    for (const CheckDef &def : AddressChecks)
        add(def);

    for (const CheckDef &def : WarehouseChecks)
        add(def);
    for (const CheckDef &def : LeasingChecks)
        add(def);
    for (const CheckDef &def : TechnicalChecks)
        add(def);
}

void TfmEelistused::registerCompanyList()
{
    // The same five controls are listed in enableCompanyControls; a control added to one belongs
    // in the other, or it could be edited with no company open to store it.
    FCompanyList->AddControl(edLadu, QStringLiteral("edLadu"), QString());
    FCompanyList->AddControl(edDefKassa, QStringLiteral("edDefKassa"), QString());
    FCompanyList->AddControl(edFirmaDokDir, IniKeyFirmadokKataloog, QString());
    FCompanyList->AddControl(edArveFailideKataloog, IniKeyArvefailideKataloog, QString());
    FCompanyList->AddControl(
        cbLDokRidaArtMuutOtsiHind, QLatin1String(CompanyCheck.name), QLatin1String(CompanyCheck.def));
}

void TfmEelistused::loadUserList()
{
    FUserList->LoadFromIni(IniSectionPreferences, GetUserSettingsFile());
    keepOneAddressSearch();
}

void TfmEelistused::keepOneAddressSearch()
{
    // If both boxes are on, the Estonian search wins; with one or none on, nothing changes.
    if (cbAadrAnalyysiJupitaKoheEE->isChecked()) cbAadrAnalyysiJupitaKohe->setChecked(false);
}

// --- operations ------------------------------------------------------------------

bool TfmEelistused::Execute()
{
    // Cancel, Esc and closing the window all come back as something other than mrOk and give
    // false. The values are already saved when true is returned, as accept writes them before
    // closing.
    return ui::execModal(this) == ui::mrOk;
}

void TfmEelistused::LoadSettings()
{
    // Called by the constructor and again by reject, and fit to be repeated: it sets the company's
    // controls from the file when a company is open and otherwise leaves their values alone.
    enableCompanyControls();
    if (dmMainData && dmMainData->CompanyOpen) {
        FCompanyList->LoadFromIni(IniSectionPreferences, GetCompanySettingsFile());
        gbLDokFailiNimi->hide();
        // Outer blanks are ignored but case is not: " ADMINN " shows the panel, "adminn" keeps it
        // hidden.
        panValineLink->setVisible(dmMainData->CompanyRole.trimmed() == QLatin1String("ADMINN"));
    }
    // Loading the edits ran their change handlers.
    BackgroundChanged = false;
}

void TfmEelistused::ApplyReportSwitches()
{
    // Only the enabled state changes. The second box keeps its check mark while greyed out, so
    // switching the save box on again brings back the earlier choice, and the mark is still part
    // of the saved list.
    for (const auto &[save, separately] : DependentPairs)
        (this->*separately)->setEnabled((this->*save)->isChecked());
}

int TfmEelistused::GetReminderDays() const
{
    // For "30", "", "-5" and "12a" this gives 30, 0, 0 and an EConvertError, where DateCheckDays
    // gives 30, 0, -1 and -1. Callers of this one must be ready for the exception.
    const QString text = edPaevi->text().trimmed();
    if (text.isEmpty()) return 0;
    bool ok = false;
    const int days = text.toInt(&ok);
    if (!ok)
        throw EConvertError(
            _(QStringLiteral("'%s' ei ole sobiv täisarv")).replace(QLatin1String("%s"), text));
    return days < 0 ? 0 : days;
}

int TfmEelistused::DateCheckDays() const
{
    // An empty text asks for every other day; a negative number, or a text
    // that is no number, switches the question off.
    const QString text = edPaevi->text().trimmed();
    if (text.isEmpty()) return 0;
    bool ok = false;
    const int days = text.toInt(&ok);
    // Zero has to stay apart from failure: toInt leaves 0 for a bad text, and 0 would mean the
    // question is asked, so ok is tested first.
    return ok && days >= 0 ? days : -1;
}

int TfmEelistused::GetIntSetting() const
{
    bool ok = false;
    const int n = edPvvPartnNimiKordus->text().trimmed().toInt(&ok);
    // Never below 1: an empty text, 0, a negative number or a non-number gives 3, the same as the
    // registered default.
    return ok && n >= 1 ? n : 3;
}

// --- OK and Cancel -------------------------------------------------------------------

bool TfmEelistused::SavePreferenceLists()
{
    // A number the readers cannot use is never stored.
    if (!edPaeviExit() || !edPvvPartnNimiKordusExit()) return false;
    // Both edits have been checked before the first write, so a refused number leaves both files
    // untouched. The checks stop at the first bad edit, and one message is shown.
    FUserList->SaveToIni(IniSectionPreferences, GetUserSettingsFile());
    // Without an open company there is no file for the company's values:
    // the shared file would take them and the next opening would drop them.
    const QString companyFile = GetCompanySettingsFile();
    if (!companyFile.isEmpty()) FCompanyList->SaveToIni(IniSectionPreferences, companyFile);
    return true;
}

void TfmEelistused::accept()
{
    if (SavePreferenceLists()) QDialog::accept();
}

void TfmEelistused::enableCompanyControls()
{
    const bool open = dmMainData && dmMainData->CompanyOpen;
    // The folder edits sit in a row with their button.
    for (QWidget *w :
        { static_cast<QWidget *>(edLadu), static_cast<QWidget *>(edDefKassa), edFirmaDokDir->parentWidget(),
            edArveFailideKataloog->parentWidget(), static_cast<QWidget *>(cbLDokRidaArtMuutOtsiHind) })
        w->setEnabled(open);
}

void TfmEelistused::reject()
{
    BackgroundChanged = false;
    try {
        // Reading the files again is what undoes the user's changes; setting the controls fires
        // their signals, so the shared preferences go back too. The steps mirror the constructor:
        // user's list, company's list, then the enabled states.
        loadUserList();
        LoadSettings();
        ApplyReportSwitches();
    } catch (...) {
        // A file that cannot be read is reported, but the window still closes.
        ui::showCurrentException();
    }
    QDialog::reject();
}

// --- number edits ----------------------------------------------------------------------

bool TfmEelistused::checkNumberEdit(QLineEdit *edit)
{
    if (edit->text().isEmpty()) return true;
    const QString text = edit->text().trimmed();
    if (text != edit->text()) edit->setText(text);
    if (IsDigitsOnly(text)) return true;
    ui::ShowError(_(QStringLiteral("'%s' ei ole sobiv täisarv")).replace(QLatin1String("%s"), text));
    // Put off until the current event is done: this can run inside the FocusOut event, when the
    // focus is still on its way to another control and would override a call made now. The edit as
    // context drops the timer if the edit is destroyed first.
    QTimer::singleShot(0, edit, [edit] {
        edit->setFocus();
        edit->selectAll();
    });
    return false;
}

bool TfmEelistused::edPaeviExit()
{
    return checkNumberEdit(edPaevi);
}
bool TfmEelistused::edPvvPartnNimiKordusExit()
{
    return checkNumberEdit(edPvvPartnNimiKordus);
}

bool TfmEelistused::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && (watched == edPaevi || watched == edPvvPartnNimiKordus)) {
        // Leaving towards another control of this window only: a box of our
        // own or another window taking the focus is no leaving, and Cancel
        // throws the text away anyway.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        const bool leaving = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
            || reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason
            || reason == Qt::OtherFocusReason;
        // When FocusOut arrives, Qt already names the new focus widget, so this comparison sees
        // where the focus is going. The cast holds because the two watched objects are line edits.
        if (leaving && QApplication::focusWidget() != btCancel)
            checkNumberEdit(static_cast<QLineEdit *>(watched));
    }
    return QDialog::eventFilter(watched, event);
}

// --- background ------------------------------------------------------------------------

QColor TfmEelistused::currentMainColor() const
{
    if (MainWindowColor) return MainWindowColor();
    return QGuiApplication::palette().color(QPalette::Dark);
}

QColor TfmEelistused::designedMainColor() const
{
    if (MainWindowDesignedColor) return MainWindowDesignedColor();
    return QGuiApplication::palette().color(QPalette::Dark);
}

void TfmEelistused::edMainBkColorChange()
{
    // Shows the typed number as the edit's own background. Text that is no number gives the
    // designed colour, 0 the current one, and the rest is decoded by ColorFromStoredNumber.
    quint32 number = 0;
    QColor color;
    if (!ParseColorNumber(edMainBkColor->text(), number))
        color = designedMainColor();
    else if (number == 0)
        color = currentMainColor();
    else
        color = ColorFromStoredNumber(number);
    if (!color.isValid()) color = designedMainColor();
    QPalette palette = edMainBkColor->palette();
    palette.setColor(QPalette::Base, color);
    edMainBkColor->setPalette(palette);
    // The flag is raised here but not lowered: going back to the old colour leaves it set until
    // LoadSettings or reject clears it.
    if (color != currentMainColor()) BackgroundChanged = true;
}

void TfmEelistused::edMainBkColorBtnClick()
{
    QColorDialog dialog(edMainBkColor->palette().color(QPalette::Base), this);
    if (ui::execModal(&dialog) != ui::mrOk) return;
    // selectedColor is filled when the dialog accepts by itself; if it is still invalid, the
    // colour last shown in the dialog is taken.
    const QColor chosen = dialog.selectedColor().isValid() ? dialog.selectedColor() : dialog.currentColor();
    // Eight digits with leading zeros, upper case after a lower-case 0x: red 255, green 128, blue
    // 0 gives 0x000080FF. Setting the text runs edMainBkColorChange, which paints the edit and
    // raises the flag if the colour differs.
    edMainBkColor->setText(QStringLiteral("0x")
        + QStringLiteral("%1").arg(StoredNumberFromColor(chosen), 8, 16, QLatin1Char('0')).toUpper());
}

void TfmEelistused::edMainBkImageFileBtnClick()
{
    ui::FileRequest request;
    request.mode = ui::FileRequest::Open;
    request.caption = _(QStringLiteral("Peaakna taustapilt"));
    const QFileInfo current(edMainBkImageFile->text());
    // For an empty text QFileInfo would give the working directory, so the request keeps its own
    // defaults then.
    if (!edMainBkImageFile->text().isEmpty()) {
        request.folder = current.absolutePath();
        request.fileName = current.fileName();
    }
    request.filter = _(QStringLiteral("Pildid"))
        + QStringLiteral(" (*.bmp;*.jpg;*.jpeg;*.png;*.gif)|"
                         "*.bmp;*.jpg;*.jpeg;*.png;*.gif|")
        + _(QStringLiteral("Kõik failid")) + QStringLiteral(" (*.*)|*.*");
    const ui::FileChoice choice = ui::chooseFile(request);
    if (choice.accepted && !choice.files.isEmpty()) edMainBkImageFile->setText(choice.files.first());
}

// --- folders, finder, link, password ----------------------------------------------------

void TfmEelistused::chooseFolder(QLineEdit *edit, const QString &caption, bool companyDocsWhenEmpty)
{
    // folder goes in as the starting point and comes back as the choice; the edit is changed on
    // success only. An empty edit starts in the company's document folder if the caller asks for
    // it and a company is open, without that folder being written to the edit on Cancel.
    QString folder = edit->text();
    if (folder.isEmpty() && companyDocsWhenEmpty && dmMainData && dmMainData->CompanyOpen)
        folder = dmMainData->GetCompanyDocDir(false);
    if (ui::GetFolder(caption, folder)) edit->setText(folder);
}

void TfmEelistused::edFirmaDokRootDirBtnClick()
{
    chooseFolder(edFirmaDokRootDir, _(QStringLiteral("Üldkataloogi valik")), false);
}

void TfmEelistused::edFirmaDokDirBtnClick()
{
    chooseFolder(edFirmaDokDir, _(QStringLiteral("Firma dokumentide kataloogi valik")), true);
}

void TfmEelistused::edArveFailideKataloogBtnClick()
{
    chooseFolder(edArveFailideKataloog, _(QStringLiteral("Arvefailide sihtkataloogi valik")), true);
}

void TfmEelistused::findInto(QLineEdit *edit, int kind)
{
    // Without the hook the button does nothing. The edit's text is the search's starting value,
    // and an empty code counts as no choice, so the old value stays. A chosen code triggers
    // publishPreferences through textChanged; the name is kept as tool tip.
    if (!FindByKind) return;
    QString code;
    QString name;
    if (FindByKind(kind, edit->text(), code, name) && !code.isEmpty()) {
        edit->setText(code);
        edit->setToolTip(name);
    }
}

void TfmEelistused::edLaduBtnClick()
{
    findInto(edLadu, edLadu->property("LookupKind").toInt());
}
void TfmEelistused::edDefKassaBtnClick()
{
    findInto(edDefKassa, edDefKassa->property("LookupKind").toInt());
}

void TfmEelistused::btAvaClick()
{
    const QString target = edExternalProgramLink->currentText().trimmed();
    if (target.isEmpty()) return;
    if (OpenExternal)
        OpenExternal(target);
    else
        openWithDesktop(target);
}

void TfmEelistused::btMuudaParoolClick()
{
    // The dialog gathers both passwords under the module's rules for length and content; the
    // change on the servers is made only after it returns true. Without the data module there is
    // no user to change, and the button does nothing.
    if (!dmMainData) return;
    QString oldPassword;
    QString newPassword;
    if (TdlgChangePassw::Execute(this, dmMainData->UserName, dmMainData->PasswordMinLength,
            dmMainData->PasswordNeedsLettersAndDigits, oldPassword, newPassword))
        dmMainData->Passwords->ChangePasswordOnAllServers(oldPassword, newPassword);
}

void TfmEelistused::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Repeated at each show, because a company can be opened or closed while the window is hidden.
    // It runs before FormShow, so that finds the controls already enabled or greyed out.
    enableCompanyControls();
    FormShow();
}

// The main window and the finder give the preferences these as a program
// starts; without them the colour would be guessed and the finder buttons
// would do nothing.
static const rtl::THookList preferencesHooks(QStringLiteral("dbcore"),
    { { "TfmEelistused::MainWindowColor", [] { return bool(TfmEelistused::MainWindowColor); } },
        { "TfmEelistused::FindByKind", [] { return bool(TfmEelistused::FindByKind); } } });
