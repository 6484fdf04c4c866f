#pragma once

#include <QDialog>
#include <QSpinBox>
#include <QString>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TSaveCompList;
class TfmBaasQReport;
class TmunLanguage;

namespace report
{
class Report;
struct PrinterSettings;
}

// What the print confirmation asks of the running program: the preferences
// and the settings files live with the database core, above the shell, which
// fills these in. Unset entries answer as a program without preferences: one
// count per document type, in the common settings file.
struct TPrintConfirmEnvironment {
    // "Salvesta trükieksemplaride arv tehinguliikide kaupa eraldi"
    std::function<bool()> CopiesPerTransKind;
    // "Salvesta trükieksemplaride arv firmade kaupa eraldi"
    std::function<bool()> CopiesPerCompany;
    // The open company's settings file, empty while none is open.
    std::function<QString()> CompanySettingsFile;
    // The common settings file; unset: GetIniFileName().
    std::function<QString()> UserSettingsFile;
};
TPrintConfirmEnvironment &PrintConfirmEnvironment();

// The printer setup of a designed print form's printer dialog, as the print
// confirmation sees it: the printer dialog of the print-form modules, which
// lie above the shell, offers it.
class IReportPrinterSetup
{
public:
    virtual ~IReportPrinterSetup() = default;
    // Shows the printer setup of the form; true when accepted.
    virtual bool PrinterSetup(QWidget *owner) = 0;
};

// The spin button tied to an edit: stepping starts from the number typed in
// the edit, and a number typed there moves the button along (held within
// its range), so the value the settings list keeps is the one last typed.
class TUpDown : public QSpinBox
{
    Q_OBJECT
public:
    explicit TUpDown(QWidget *parent = nullptr);
    QLineEdit *Associate() const { return m_associate; }
    void SetAssociate(QLineEdit *edit);
    void stepBy(int steps) override;

private:
    void associateEdited(const QString &text);
    QLineEdit *m_associate = nullptr;
};

// The printer setup of a report: the printer, the copies, two-sided
// printing and the pages to print, written into the report's printer
// settings on OK.
class TfmReportPrinterSetup : public QDialog
{
    Q_OBJECT
public:
    TfmReportPrinterSetup(QWidget *owner, report::PrinterSettings &settings);

    QComboBox *cbPrinter = nullptr; // first entry: the default printer
    QSpinBox *edCopies = nullptr;
    QCheckBox *cbDuplex = nullptr;
    QSpinBox *edFirstPage = nullptr; // 0: from the first
    QSpinBox *edLastPage = nullptr; // 0: to the last
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;

    void accept() override;

private:
    report::PrinterSettings &m_settings;
};
// Shows the printer setup modally; true when accepted.
bool ReportPrinterSetup(QWidget *owner, report::PrinterSettings &settings);

// Asks how many copies of each document to print and remembers the answer
// per document type, optionally per transaction kind and per company, under
// "COPY_COUNT". Made per print command, shown modally, freed by the caller.
class TfmPrintConfirm : public QDialog
{
    Q_OBJECT
public:
    TfmPrintConfirm(QWidget *owner, const QString &dokTyyp, const QString &tehLiik, const QString &caption,
        const QString &message);
    ~TfmPrintConfirm() override;

    QLabel *_lblMessage = nullptr;
    QLabel *Label2 = nullptr; // "Igast dokumendist "
    QLineEdit *Edit1 = nullptr; // the count, "1" at first
    TUpDown *UpDown1 = nullptr; // 1 to 5
    QLabel *Label3 = nullptr; // "eksemplari"
    QPushButton *BitBtn1 = nullptr; // OK, the default button
    QPushButton *BitBtn2 = nullptr; // cancel
    TmunLanguage *munLanguage1 = nullptr;

    const QString DokTyyp;
    const QString TehLiik;
    TSaveCompList *SaveCompList() const { return m_params.get(); }

    // --- virtual operations, in slot order. The constructor loads through
    // them; a class that overrides them loads again with LoadParams from
    // its own constructor.
    // UpDown1 under "COPY_COUNT", no default.
    virtual void RegisterParamControls();
    // The section: "PRINT_" and the document type, followed by the
    // transaction kind when the counts are kept per transaction kind.
    virtual QString GetParamsEntry();
    // The file: the company's when the counts are kept per company (and a
    // company is open), else the common one.
    virtual QString GetParamsSection();

    void LoadParams();
    // 0 for an empty count; a text that is no integer raises EConvertError.
    int GetCopies() const;

    // OK: a count of digits (blanks and digit-group separators aside; empty
    // counts) is saved and closes the dialog; anything else is refused with
    // "'%s' ei ole sobiv täisarv" and the dialog stays.
    void BitBtn1Click();

protected:
    QVBoxLayout *m_layout = nullptr;
    QHBoxLayout *m_buttons = nullptr;

private:
    std::unique_ptr<TSaveCompList> m_params;
};

// The confirmation of a report or of a designed print form, with the button
// that opens its printer setup.
class TfmPrintConfirmQR : public TfmPrintConfirm
{
    Q_OBJECT
public:
    // Document type "DOK", transaction kind "T_LIIK", no caption or message.
    explicit TfmPrintConfirmQR(QWidget *owner);
    TfmPrintConfirmQR(QWidget *owner, const QString &dokTyyp, const QString &tehLiik,
        report::Report *quickRep, const QString &caption, const QString &message);
    TfmPrintConfirmQR(QWidget *owner, const QString &dokTyyp, const QString &tehLiik,
        IReportPrinterSetup *printerDialog, const QString &caption, const QString &message);

    QPushButton *btPrinter = nullptr; // "Printer"
    report::Report *QuickRep = nullptr; // not owned
    IReportPrinterSetup *PrinterDialog = nullptr; // not owned

    void btPrinterClick();

private:
    void addPrinterButton();
};

// The base of every report's "Printimise seaded": the printer of the report
// about to be printed, archive print and explanations on several lines.
// Report windows derive their own setup dialogs and put their options into
// OptionsLayout.
class TfmBaasPrintSetup : public QDialog
{
    Q_OBJECT
public:
    explicit TfmBaasPrintSetup(QWidget *owner = nullptr);
    ~TfmBaasPrintSetup() override;

    QPushButton *BitBtn1 = nullptr; // OK
    QPushButton *BitBtn2 = nullptr; // cancel
    QCheckBox *cbArhiiviRtykk = nullptr; // "Arhiivitrükk"
    QPushButton *btPrinter = nullptr; // "Printer"
    QCheckBox *cbSelgitusMitmelReal = nullptr; // "Selgitus mitmerealisena"
    QVBoxLayout *OptionsLayout = nullptr;
    TmunLanguage *munLanguage1 = nullptr;

    // The caller's report form, set before the dialog is shown; not owned.
    TfmBaasQReport *Report = nullptr;
    // Made the first time GetReport needs it; freed with the dialog.
    std::unique_ptr<TfmBaasQReport> DefaultReport;

    // The report whose printer is set up: Report's, else DefaultReport's.
    report::Report *GetReport();
    // Carries the printer chosen here into a report made after the dialog
    // closed: printer, copies, two-sided printing, page range and output
    // bin. Nothing for no report or for GetReport's own.
    void CopyPrinterSettings(report::Report *target);

    void btPrinterClick();
    // Explanations on several lines can be chosen only without archive
    // print, which prints them whole anyway.
    void cbArhiiviRtykkClick();

protected:
    void showEvent(QShowEvent *event) override;
};
