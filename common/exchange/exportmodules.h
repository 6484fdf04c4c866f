#pragma once

// The program's text and print export modules: they keep what a window
// registers for export, let the user choose tables and columns in a setup
// dialog, and write the choice as delimited text or print it as a columnar
// report.

#include "common/exchange/expseparators.h"
#include "common/exchange/textexport.h"
#include "common/shell/txtexport.h"
#include "platform/ui/uiservice.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TfmSimpleDynQReport;

// The separators the user chose for the text export: one record for the
// program run, shared by the text modules. A character 0 keeps what the
// writer would write by itself. The separators dialog edits it through the
// installer, which keeps the dialog out of this module.
struct TTxtExpSeparators : TTxtExpSepSettings {
    // Quoted by default: without it a value holding a TAB or a line break
    // could not be exported at all.
    TTxtExpSeparators() { StringSep = u'"'; }
};

// The columnar report a print run fills, made by the installer over the
// program's report; the module only says which datasets and fields go in.
class TExportReport
{
public:
    virtual ~TExportReport() = default;
    virtual TfmSimpleDynQReport *Report() const = 0;
    virtual void SetTitles(const QString &title, const QString &params) = 0;
    // The first band added is the master, bound to the report's records
    // when asked; every further one a detail band. No fields: the band
    // shows no columns.
    virtual void AddBand(db::DataSet *dataSet, const std::vector<int> &fields, bool bindAsMaster) = 0;
    virtual void Output(bool preview) = 0;
    virtual std::unique_ptr<TfmSimpleDynQReport> Release() = 0;
};

// What a module fills in its setup dialog and reads back from it. The
// modules never see the dialog itself: the program's installer adapts the
// real dialogs to this, tests may hand in their own.
class TExportSetupDialog
{
public:
    virtual ~TExportSetupDialog() = default;

    virtual void ClearLists() = 0;
    virtual void AddGroup(const QString &title, int groupIndex, bool ticked, bool enabled) = 0;
    virtual void AddColumn(const QString &caption, const QString &fieldName, const QString &displayName,
        int groupIndex, bool ticked)
        = 0;
    // The table-choice rule, once after filling.
    virtual void ApplyTableChoice() = 0;
    virtual void SetInitialDir(const QString &folder) = 0;
    // True when the user confirmed.
    virtual bool ShowModal() = 0;

    // The choices, read after the user confirmed.
    struct Column {
        QString Caption;
        QString FieldName;
        QString DisplayName;
        int GroupIndex = 0;
        bool Ticked = false;
        bool Enabled = false;
    };
    // Group indexes of the ticked tables.
    virtual std::vector<int> TickedGroups() const = 0;
    // The column items in the dialog's order.
    virtual std::vector<Column> Columns() const = 0;

    // Text dialog only.
    virtual bool GroupLineBreaks() const { return false; }
    virtual bool CopyToClipboard() const { return false; }
    virtual QString DestFileName() const { return QString(); }
    virtual bool AddToFileEnd() const { return false; }
    // Print dialog only: the report whose printer the dialog's "Printer"
    // button sets up; none hides the button.
    virtual void AttachReport(TfmSimpleDynQReport *report) { (void)report; }
};

// One registered dataset.
struct TExpDataSetInfo {
    db::DataSet *DataSet = nullptr;
    std::weak_ptr<const void> DataSetLife;
    QPointer<QTableView> Grid;
    bool VisibleColumnsOnly = false;
    bool Enabled = true;
    QString Title;
    bool Ticked = true;
    bool AllColumnsTicked = false;
    // "FIELD=Title" lines offered instead of the dataset's visible fields.
    QStringList Columns;

    // Null once the dataset is gone.
    db::DataSet *dataSet() const { return DataSetLife.expired() ? nullptr : DataSet; }
};

class TdmBaasTxtExport : public virtual TBaasTxtExport
{
public:
    TdmBaasTxtExport();
    ~TdmBaasTxtExport() override;

    void AddDataSet(db::DataSet *dataSet, const QString &title, bool enabled = true, bool ticked = true,
        bool allColumnsTicked = false) override;
    void AddGrid(QTableView *grid, const QString &title, bool enabled = true, bool ticked = true,
        bool allColumnsTicked = false, bool visibleColumnsOnly = true) override;
    void SetColumnTitles(db::DataSet *dataSet, const QString &fieldName, const QString &title) override;
    bool SetForm(QWidget *form) override;
    void ForgetForm(QWidget *form) override;
    void Execute() override;

    const std::vector<TExpDataSetInfo> &Registrations() const { return m_entries; }
    int Count() const { return int(m_entries.size()); }
    QWidget *Form() const { return m_form; }
    const QString &FormCaption() const { return m_formCaption; }
    TExportSetupDialog *SetupDialog() const { return m_dialog.get(); }

    virtual void ClearRegistrations();

protected:
    virtual std::unique_ptr<TExportSetupDialog> CreateSetupDialog() { return nullptr; }
    virtual void DoExport();
    virtual void BeforeSetupDialog() { }
    virtual void AfterSetupDialog(bool confirmed) { (void)confirmed; }

    // The lowest and highest group index of the tables ticked in the dialog;
    // with none ticked, the last entry and entry 0.
    std::pair<int, int> ChosenRange() const;
    // The busy cursor of a confirmed run goes back to what it was.
    void RestoreCursor() { m_busy.reset(); }

private:
    // The grid the window shows its main data in, when it registered none.
    QTableView *chooseGrid() const;
    void fillDialog();

    std::vector<TExpDataSetInfo> m_entries;
    QPointer<QWidget> m_form;
    QString m_formCaption;
    bool m_refill = true;
    std::unique_ptr<TExportSetupDialog> m_dialog;
    std::optional<ui::CursorGuard> m_busy;
};

class TdmTxtExport : public TdmBaasTxtExport
{
public:
    using DialogFactory = std::function<std::unique_ptr<TExportSetupDialog>(TdmTxtExport &)>;
    using SeparatorsEditor = std::function<bool(TTxtExpSeparators &)>;

    explicit TdmTxtExport(DialogFactory makeDialog = {}, SeparatorsEditor editSeparators = {});

    THDataTxtExport HDataTxtExport1;

    // Shared by every text module of the program run.
    static TTxtExpSeparators &SepSettings();

    // Lets the user change the separators (the setup dialog's "Eraldajad").
    void EditSeparators();
    void ClearRegistrations() override;

    // Brings a number or a date the component rendered to the separators the
    // user chose.
    void HDataTxtExport1WriteColText(db::Field *field, QString &text) const;

protected:
    std::unique_ptr<TExportSetupDialog> CreateSetupDialog() override;
    void DoExport() override;

private:
    DialogFactory m_makeDialog;
    SeparatorsEditor m_editSeparators;
};

class TdmTxtPrintExport : public TdmBaasTxtExport, public TBaasTxtPrintExport
{
public:
    using DialogFactory = std::function<std::unique_ptr<TExportSetupDialog>()>;
    using ReportFactory = std::function<std::unique_ptr<TExportReport>()>;

    TdmTxtPrintExport(DialogFactory makeDialog = {}, ReportFactory makeReport = {});
    ~TdmTxtPrintExport() override;

    void Print() override;
    void Preview() override;
    std::unique_ptr<TfmSimpleDynQReport> MakeReport() override;

protected:
    std::unique_ptr<TExportSetupDialog> CreateSetupDialog() override;
    void DoExport() override;
    void BeforeSetupDialog() override;
    void AfterSetupDialog(bool confirmed) override;

private:
    DialogFactory m_makeDialog;
    ReportFactory m_makeReport;
    bool m_preview = false;
    bool m_reportOnly = false;
    std::unique_ptr<TExportReport> m_report;
};

// Installs the factories of the program's two modules over the real setup
// dialogs.
void InstallTxtExportModules();
