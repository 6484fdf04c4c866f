/*
 * Builds the card-terminal and document-file-name parts of the preferences window and moves their
 * values between the controls and three stores: the company's settings file, the user settings
 * file and the company settings behind GetLDokFailiNimeSeade. The constructor creates the controls
 * before the first LoadSettings, because loading writes straight into them. OK saves the shared
 * lists, then the terminal settings, then the file-name settings, and closes only when no step
 * failed. Cancel puts the stored terminal values back before it closes. The getters answer from
 * the controls, so a value typed but not yet saved is already what they return.
 */
#include "warehouse/mainwin/eelistusedladu.h"

#include "common/dbcore/inifiles.h"
#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/inifiles.h"
#include "platform/ui/uiservice.h"
#include "warehouse/mainwin/ldokfailinimi.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <exception>
#include <memory>

namespace
{

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// For plain ASCII names only. Captions with Estonian letters go through u8, since Latin-1 would
// split each of their UTF-8 letters into two characters.
QString key(const char *name)
{
    return QLatin1String(name);
}

// The company file while a company is open; empty otherwise.
std::unique_ptr<TUTF8IniFile> companyIni()
{
    const QString file = TfmEelistused::GetCompanySettingsFile();
    if (file.isEmpty()) return nullptr;
    return std::make_unique<TUTF8IniFile>(file);
}

// Ids follow the position in items, and the id is the number that gets stored: in { "(ei)", "Oma
// firma kood", "Oma firma nimi" } the last button has id 2. Reordering the items or inserting one
// changes the meaning of values companies have already stored. The button group is a child of the
// box and is deleted with it.
QButtonGroup *radioGroup(QWidget *parent, QBoxLayout *into, const char *name, const char *caption,
    std::initializer_list<const char *> items)
{
    auto *box = new QGroupBox(u8(caption), parent);
    box->setObjectName(QLatin1String(name));
    auto *lay = new QVBoxLayout(box);
    auto *group = new QButtonGroup(box);
    group->setObjectName(QLatin1String(name));
    int id = 0;
    for (const char *item : items) {
        auto *radio = new QRadioButton(u8(item), box);
        group->addButton(radio, id++);
        lay->addWidget(radio);
    }
    into->addWidget(box);
    return group;
}

void setIndex(QButtonGroup *group, int index)
{
    if (QAbstractButton *b = group->button(index)) {
        b->setChecked(true);
        return;
    }
    // A stored value no item shows: none checked, and nothing is stored.
    group->setExclusive(false);
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for this loop and restored after it.
    for (QAbstractButton *b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

} // namespace

TfmEelistusedLadu::TfmEelistusedLadu(QWidget *owner)
    : TfmEelistused(owner)
{
    buildTerminalGroup();
    buildFileNameGroup();
    // Shown by LoadSettings once a company is open.
    gbLDokFailiNimi->hide();
    // Attached once the controls exist, because the settings getters read them, and before
    // LoadSettings, which may send the register name to the address held in those controls.
    if (AttachTerminal) AttachTerminal(this);
    LoadSettings();
    ApplyReportSwitches();
}

TfmEelistusedLadu::~TfmEelistusedLadu()
{
    // The controller must not ask a window that is gone.
    if (AttachTerminal) AttachTerminal(nullptr);
}

void TfmEelistusedLadu::buildTerminalGroup()
{
    gbKaardimakseTerminal->show();
    // The group, its layout and the two terminal buttons come from the base class. The layout has
    // to be a QBoxLayout: for another kind the cast yields null.
    auto *lay = qobject_cast<QBoxLayout *>(gbKaardimakseTerminal->layout());
    lay->setDirection(QBoxLayout::TopToBottom);
    cbKaardiTerminalOlemas = new QCheckBox(u8("Kaardimakse terminal olemas"), gbKaardimakseTerminal);
    cbKaardiTerminalOlemas->setObjectName(QStringLiteral("cbKaardiTerminalOlemas"));
    edPosXMLURL = new QLineEdit(gbKaardimakseTerminal);
    edPosXMLURL->setObjectName(QStringLiteral("edPosXMLURL"));
    edPosXMLURL->setToolTip(u8("Vaikimisi port on 4445. Mingi teise pordi kasutamisel lisada see aadressi "
                               "lõppu, eraldajaks koolon (:)"));
    cbPosXMLTrace = new QCheckBox(QStringLiteral("Trace"), gbKaardimakseTerminal);
    cbPosXMLTrace->setObjectName(QStringLiteral("cbPosXMLTrace"));
    cbKaardiKviitungRullPrinteriga
        = new QCheckBox(u8("Trüki kaardimakse kviitung kassa tshekiprinteriga"), gbKaardimakseTerminal);
    cbKaardiKviitungRullPrinteriga->setObjectName(QStringLiteral("cbKaardiKviitungRullPrinteriga"));
    btTshekiPrinteriSeaded = new QPushButton(u8("Tšekiprinteri seaded..."), gbKaardimakseTerminal);
    btTshekiPrinteriSeaded->setObjectName(QStringLiteral("btTshekiPrinteriSeaded"));
    // Exceptions must not leave a slot and enter Qt's event loop, so they are shown here. The "not
    // available" error of the click handler reaches the user this way.
    connect(btTshekiPrinteriSeaded, &QPushButton::clicked, this, [this] {
        try {
            btTshekiPrinteriSeadedClick();
        } catch (...) {
            ui::showCurrentException();
        }
    });
    // The receipt switch with its printer's setup beside it, the terminal's
    // two buttons in a row under the address they act on.
    auto *receipt = new QHBoxLayout;
    receipt->addWidget(cbKaardiKviitungRullPrinteriga, 1);
    receipt->addWidget(btTshekiPrinteriSeaded);
    auto *buttons = new QHBoxLayout;
    // Both buttons leave the outer layout before the row takes them, as a widget may sit in one
    // layout only. Removing does not delete them.
    lay->removeWidget(btTerminalTest);
    lay->removeWidget(btSetXMLECRName);
    buttons->addWidget(btTerminalTest);
    buttons->addWidget(btSetXMLECRName);
    buttons->addStretch(1);
    // Counting from 0 puts the switch at 0, the address at 1, the button row at 2, the trace at 3
    // and the receipt row at 4. Whatever the base class left in the layout moves below them.
    int at = 0;
    for (QWidget *w : { static_cast<QWidget *>(cbKaardiTerminalOlemas), static_cast<QWidget *>(edPosXMLURL) })
        lay->insertWidget(at++, w);
    lay->insertLayout(at++, buttons);
    lay->insertWidget(at++, cbPosXMLTrace);
    lay->insertLayout(at++, receipt);
}

void TfmEelistusedLadu::buildFileNameGroup()
{
    // A widget holds one layout, so gbLDokFailiNimi has to arrive here without any.
    auto *outer = new QVBoxLayout(gbLDokFailiNimi);
    outer->setContentsMargins(0, 0, 0, 0);
    grLDokFailiNimeSeaded = new QWidget(gbLDokFailiNimi);
    grLDokFailiNimeSeaded->setObjectName(QStringLiteral("grLDokFailiNimeSeaded"));
    outer->addWidget(grLDokFailiNimeSeaded);
    auto *lay = new QVBoxLayout(grLDokFailiNimeSeaded);
    // Two columns, so that the tab fits a small screen.
    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    lay->addLayout(columns);
    rgLisaOmaFirmaInfo = radioGroup(grLDokFailiNimeSeaded, left, "rgLisaOmaFirmaInfo", "Lisa oma firma info",
        { "(ei)", "Oma firma kood", "Oma firma nimi" });
    rgLisaPartnInfo = radioGroup(grLDokFailiNimeSeaded, left, "rgLisaPartnInfo", "Lisa partneri info",
        { "(ei)", "Partneri kood või nimi", "Partneri nimi" });
    cbKasutaDokTegNimi = new QCheckBox(u8("Kasuta dokumendi tegelikku nime"), grLDokFailiNimeSeaded);
    cbKasutaDokTegNimi->setObjectName(QStringLiteral("cbKasutaDokTegNimi"));
    cbKasutaDokTegNimi->setToolTip(u8("Kas kasutatakse dokumendi tegelikku nime või dok.tüübi koodi"));
    left->addWidget(cbKasutaDokTegNimi);
    rgLisaAltTrykivormNimi = radioGroup(grLDokFailiNimeSeaded, right, "rgLisaAltTrykivormNimi",
        "Alternatiivse trükivormi nimi", { "(ei)", "Lisatakse failinime lõppu", "Asendab dokumendi nime " });
    rgDokNimiAlguses = radioGroup(grLDokFailiNimeSeaded, right, "rgDokNimiAlguses", "Järjestus",
        { "Oma firma / Partner / Dok.nimi / Dok.nr", "Dok.nimi / Oma firma / Partner / Dok.nr",
            "Dok.nimi / Dok.nr / Oma firma / Partner" });
}

// --- the card-terminal settings ----------------------------------------------------

bool TfmEelistusedLadu::KaardiTerminalOlemas()
{
    return cbKaardiTerminalOlemas->isChecked();
}
QString TfmEelistusedLadu::GetPosXMLURL()
{
    // Returned as typed, outer spaces included. Trimming is done when the address is saved or
    // compared.
    return edPosXMLURL->text();
}
bool TfmEelistusedLadu::PosXMLTrace()
{
    return cbPosXMLTrace->isChecked();
}
bool TfmEelistusedLadu::KviitungTshekiPrinteriga()
{
    return cbKaardiKviitungRullPrinteriga->isChecked();
}

// The empty address stands for the one in the settings, which means this window's controls, so
// callers fill the controls first.
void TfmEelistusedLadu::sendEcrName()
{
    TMyHourGlass wait;
    if (SetTerminalEcrName) SetTerminalEcrName(QString());
}

void TfmEelistusedLadu::LoadPosXMLSettings()
{
    TUTF8IniFile common(GetUserSettingsFile());
    const std::unique_ptr<TUTF8IniFile> company = companyIni();
    bool changed = false;
    if (company) {
        // Compared before setChecked overwrites the control, which until then still shows the
        // previous state. The address below follows the same order.
        const bool present = company->ReadBool(IniSectionPreferences, key(IniKeyPosXML), false);
        changed = present != cbKaardiTerminalOlemas->isChecked();
        cbKaardiTerminalOlemas->setChecked(present);
    }
    const QString address = common.ReadString(IniSectionMain, key(IniKeyPosXMLURL), QString());
    changed = changed || address != edPosXMLURL->text().trimmed();
    edPosXMLURL->setText(address);
    cbPosXMLTrace->setChecked(common.ReadBool(IniSectionMain, key(IniKeyPosXMLTrace), false));
    cbKaardiKviitungRullPrinteriga->setChecked(
        common.ReadBool(IniSectionMain, key(IniKeyKviitungRullPrinteriga), false));
    // Asked after the controls are set, so the newly loaded state counts. If the terminal was just
    // marked absent, changed is true but nothing is sent. On the first load a stored address
    // differs from the empty field and does cause a send.
    if (KaardiTerminalOlemas() && changed) {
        // Loading never stops on the terminal: it may simply be switched off.
        try {
            sendEcrName();
        } catch (...) {
        }
    }
    if (ReloadReceiptPrinter) ReloadReceiptPrinter();
}

// Both files are written first and the terminal is contacted last, so a terminal that does not
// answer cannot lose the settings. Only a changed address causes a send here; marking the terminal
// present under the same address does not.
void TfmEelistusedLadu::SavePosXMLSettings()
{
    TUTF8IniFile common(GetUserSettingsFile());
    if (const std::unique_ptr<TUTF8IniFile> company = companyIni())
        company->WriteBool(IniSectionPreferences, key(IniKeyPosXML), cbKaardiTerminalOlemas->isChecked());
    const QString address = edPosXMLURL->text().trimmed();
    // Has to be read before WriteString below, otherwise the old address is gone and no change
    // would ever be seen.
    const bool changed = common.ReadString(IniSectionMain, key(IniKeyPosXMLURL), QString()) != address;
    common.WriteString(IniSectionMain, key(IniKeyPosXMLURL), address);
    common.WriteBool(IniSectionMain, key(IniKeyPosXMLTrace), cbPosXMLTrace->isChecked());
    common.WriteBool(
        IniSectionMain, key(IniKeyKviitungRullPrinteriga), cbKaardiKviitungRullPrinteriga->isChecked());
    if (KaardiTerminalOlemas() && changed) {
        try {
            sendEcrName();
        } catch (const std::exception &e) {
            // EAppError carries its text as a QString, while other exceptions offer only the bytes
            // of what(), read as UTF-8. BitBtn1Click shows the error and keeps the window open. A
            // second OK finds the address already stored, sends nothing and can close.
            const auto *app = dynamic_cast<const EAppError *>(&e);
            throw EAppError(u8("Kaarditerminali ühenduse viga:\r\n")
                + (app ? app->message() : QString::fromUtf8(e.what())));
        }
    }
    if (ReloadReceiptPrinter) ReloadReceiptPrinter();
}

// --- the company's file-name settings ------------------------------------------------

bool TfmEelistusedLadu::fileNameSettingsEditable() const
{
    // The role is trimmed so that a value padded with blanks still matches.
    return dmMainData && dmMainData->CompanyOpen
        && dmMainData->CompanyRole.trimmed() == QLatin1String("ADMINN");
}

void TfmEelistusedLadu::loadFileNameSettings()
{
    using S = TLDokFailiNimeSeade;
    setIndex(rgLisaOmaFirmaInfo, GetLDokFailiNimeSeade(S::LisaOmaFirmaInfo, true));
    setIndex(rgLisaPartnInfo, GetLDokFailiNimeSeade(S::LisaPartnInfo, true));
    // Only the value 1 ticks the box. Any other number shows it clear, and an OK by an
    // administrator then stores 0.
    cbKasutaDokTegNimi->setChecked(GetLDokFailiNimeSeade(S::KasutaDokTegNimi, true) == 1);
    setIndex(rgLisaAltTrykivormNimi, GetLDokFailiNimeSeade(S::LisaAltTrykivormNimi, true));
    setIndex(rgDokNimiAlguses, GetLDokFailiNimeSeade(S::DokNimiAlguses, true));
}

void TfmEelistusedLadu::storeFileNameSettings()
{
    using S = TLDokFailiNimeSeade;
    const auto store = [](S seade, int value) {
        // A group that setIndex left without a checked button reports -1. Skipping it keeps a
        // stored number this window cannot show, such as 7, from being overwritten.
        if (value >= 0) SetLDokFailiNimeSeade(seade, value);
    };
    store(S::LisaOmaFirmaInfo, rgLisaOmaFirmaInfo->checkedId());
    store(S::LisaPartnInfo, rgLisaPartnInfo->checkedId());
    store(S::KasutaDokTegNimi, cbKasutaDokTegNimi->isChecked() ? 1 : 0);
    store(S::LisaAltTrykivormNimi, rgLisaAltTrykivormNimi->checkedId());
    store(S::DokNimiAlguses, rgDokNimiAlguses->checkedId());
}

void TfmEelistusedLadu::LoadSettings()
{
    TfmEelistused::LoadSettings();
    if (dmMainData && dmMainData->CompanyOpen) {
        gbLDokFailiNimi->show();
        loadFileNameSettings();
        const bool editable = fileNameSettingsEditable();
        // The enabled state is more than looks: BitBtn1Click tests it to decide whether the
        // file-name settings may be stored.
        gbLDokFailiNimi->setEnabled(editable);
        grLDokFailiNimeSeaded->setEnabled(editable);
        LoadPosXMLSettings();
    }
    // Eelistused1Click reloads the background when this flag is set, and values that were merely
    // loaded are no change by the user.
    BackgroundChanged = false;
}

// --- OK, Cancel and the buttons ----------------------------------------------------------

void TfmEelistusedLadu::BitBtn1Click()
{
    // False keeps the window open, with none of the terminal or file-name settings written.
    if (!SavePreferenceLists()) return;
    try {
        SavePosXMLSettings();
        // isHidden() is asked instead of isVisible(): a group on a tab that is not in front is not
        // visible, yet it is not hidden either, and its settings must still be stored.
        if (gbLDokFailiNimi->isEnabled() && !gbLDokFailiNimi->isHidden()) storeFileNameSettings();
    } catch (...) {
        ui::showCurrentException();
        return;
    }
    // Called on QDialog by name, because accept() of this class leads back to BitBtn1Click and
    // would recurse without end.
    QDialog::accept();
}

void TfmEelistusedLadu::btCancelClick()
{
    BackgroundChanged = false;
    try {
        // The getters read the controls, so abandoned edits must be replaced by the stored values.
        // A failure is shown but does not stop the closing.
        LoadPosXMLSettings();
    } catch (...) {
        ui::showCurrentException();
    }
    // The shared lists, LoadSettings and the report switches, and closing.
    TfmEelistused::reject();
}

void TfmEelistusedLadu::btTestPosXMLClick()
{
    // Uses the address as typed, so it can be tried before it is saved.
    if (TestTerminalConnection) TestTerminalConnection(edPosXMLURL->text());
}

void TfmEelistusedLadu::btSetPosXMLEcrNameClick()
{
    if (SetTerminalEcrName) SetTerminalEcrName(edPosXMLURL->text());
}

void TfmEelistusedLadu::btTshekiPrinteriSeadedClick()
{
    // The other hooks are passed over silently when unset; here the user pressed a button and gets
    // an answer.
    if (!SetupReceiptPrinter) throw EAppError(u8("Tšekiprinter ei ole saadaval"));
    SetupReceiptPrinter();
}

void TfmEelistusedLadu::FormShow()
{
    // Runs at every show and also covers the time when no company is open, for which LoadSettings
    // leaves the terminal settings out.
    LoadPosXMLSettings();
}
