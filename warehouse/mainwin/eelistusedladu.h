#pragma once

// The warehouse program's preferences window: the shared window with the card
// terminal's settings and the company's warehouse-document file-name settings.

#include "common/dbcore/eelistused.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

// Made once at start-up in place of the shared window (it sets fmEelistused).
//
// The terminal-present switch is kept in the open company's settings file
// (section "PREFERENCES", key "PosXML"); the terminal's address, its trace
// and the card receipt on the receipt printer in the shared file (section
// "Main": "PosXML_URL", "PosXML_Trace", "PosXML_KviitungRullPrinteriga").
// While no company is open the switch is neither read nor written: there is
// no file for it, and the shared file must not take a company's value.
//
// The file-name settings are company settings (SETUP_PARAMS), read afresh
// whenever the window loads its company values, and editable and stored only
// for the company role "ADMINN".
class TfmEelistusedLadu : public TfmEelistused
{
    Q_OBJECT
public:
    explicit TfmEelistusedLadu(QWidget *owner = nullptr);
    ~TfmEelistusedLadu() override;

    // --- group "Kaardimakse terminal"
    QCheckBox *cbKaardiTerminalOlemas;
    QLineEdit *edPosXMLURL;
    QCheckBox *cbPosXMLTrace;
    QCheckBox *cbKaardiKviitungRullPrinteriga;
    QPushButton *btTshekiPrinteriSeaded; // "Tšekiprinteri seaded..."

    // --- group gbLDokFailiNimi: the radio groups keep the item index as
    // their checked id.
    QButtonGroup *rgLisaOmaFirmaInfo, *rgLisaPartnInfo, *rgLisaAltTrykivormNimi, *rgDokNimiAlguses;
    QCheckBox *cbKasutaDokTegNimi;
    QWidget *grLDokFailiNimeSeaded; // the group's contents, enabled for "ADMINN"

    // --- the card-terminal settings, read from the controls as they stand
    bool KaardiTerminalOlemas() override;
    QString GetPosXMLURL() override;
    bool PosXMLTrace() override;
    bool KviitungTshekiPrinteriga() override;

    void LoadSettings() override;
    void LoadPosXMLSettings();
    // Raises EAppError "Kaarditerminali ühenduse viga:" and a line break
    // before the terminal's message when the changed address cannot be sent
    // to the terminal; the files are written by then.
    void SavePosXMLSettings();

    void BitBtn1Click(); // OK
    void btCancelClick();
    void btTestPosXMLClick();
    void btSetPosXMLEcrNameClick();
    void btTshekiPrinteriSeadedClick();
    void FormShow() override;

    void accept() override { BitBtn1Click(); }
    void reject() override { btCancelClick(); }
    void btTerminalTestClick() override { btTestPosXMLClick(); }
    void btSetXMLECRNameClick() override { btSetPosXMLEcrNameClick(); }

    // --- the card-terminal controller and the receipt printer, which live
    // above this window; the sales channels set them as the program starts.
    // Made with the window: takes the window as the controller's settings
    // source and clears the controller's paying document.
    static inline std::function<void(IKaardiTerminaliSeaded *settings)> AttachTerminal;
    // A status request to the terminal at the address, also when no terminal
    // is said to be present; errors reach the caller.
    static inline std::function<void(const QString &address)> TestTerminalConnection;
    // Sends the register name; an empty address means the one of the
    // settings. Errors reach the caller.
    static inline std::function<void(const QString &address)> SetTerminalEcrName;
    // Set while the receipt printer module exists: rereads its settings.
    static inline std::function<void()> ReloadReceiptPrinter;
    // The receipt printer's own setup dialog (its port, code page and
    // control sequences); errors reach the caller.
    static inline std::function<void()> SetupReceiptPrinter;

    static constexpr const char *IniKeyPosXML = "PosXML";
    static constexpr const char *IniKeyPosXMLURL = "PosXML_URL";
    static constexpr const char *IniKeyPosXMLTrace = "PosXML_Trace";
    static constexpr const char *IniKeyKviitungRullPrinteriga = "PosXML_KviitungRullPrinteriga";

private:
    void buildTerminalGroup();
    void buildFileNameGroup();
    void loadFileNameSettings();
    void storeFileNameSettings();
    bool fileNameSettingsEditable() const;
    void sendEcrName();
};
