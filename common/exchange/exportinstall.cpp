/*
 * Plugs the real setup dialogs, the separators editor and the printed report into the export
 * modules, which know them only through interfaces. InstallTxtExportModules registers two
 * factories, one for the text module and one for the print module, and each gives its module the
 * callbacks that build its adapters. A module calls back for its dialog at its first run and for a
 * new report before each showing of the dialog. From then on the module talks to the adapters,
 * which pass the calls on to the forms they own.
 */
#include "common/exchange/exportmodules.h"
#include "common/exchange/exportsetup.h"
#include "common/shell/printconfirm.h"
#include "common/shell/simpledynreport.h"
#include "platform/report/report.h"

#include <QCheckBox>
#include <QLineEdit>

namespace
{

// The module's view of one of the real setup dialogs, which it keeps for
// its life so that the user's ticks and column order stay between runs.
template <typename Dialog> class SetupDialogAdapter : public TExportSetupDialog
{
public:
    explicit SetupDialogAdapter(std::unique_ptr<Dialog> dialog)
        : m_dialog(std::move(dialog))
    {
    }

    Dialog &dialog() const { return *m_dialog; }

    void ClearLists() override { m_dialog->ClearLists(); }
    void AddGroup(const QString &title, int groupIndex, bool ticked, bool enabled) override
    {
        m_dialog->AddGroup(title, groupIndex, ticked, enabled);
    }
    void AddColumn(const QString &caption, const QString &fieldName, const QString &displayName,
        int groupIndex, bool ticked) override
    {
        m_dialog->AddColumn(caption, fieldName, displayName, groupIndex, ticked);
    }
    // Called by fillDialog after the last column has been added, so the handler sees complete
    // lists.
    void ApplyTableChoice() override { m_dialog->lbGroupsClickCheck(); }
    void SetInitialDir(const QString &folder) override { m_dialog->InitialDir = folder; }
    // Only mrOk counts as a confirmation; any other way of closing the dialog makes Execute skip
    // the export.
    bool ShowModal() override { return ui::execModal(m_dialog.get()) == ui::mrOk; }

    // Returns group indexes, not list rows. The two differ because fillDialog adds the highest
    // index first.
    std::vector<int> TickedGroups() const override
    {
        std::vector<int> groups;
        for (int row = 0; row < m_dialog->GroupCount(); ++row)
            if (m_dialog->GroupTicked(row)) groups.push_back(m_dialog->GroupIndexAt(row));
        return groups;
    }
    // The values are matched by position, so their order here must follow the members of Column.
    std::vector<Column> Columns() const override
    {
        std::vector<Column> columns;
        for (const TfmBaasTxtExportSetup::ColumnChoice &c : m_dialog->Columns())
            columns.push_back({ c.Info->Caption, c.Info->FieldName, c.Info->DisplayName, c.Info->GroupIndex,
                c.Ticked, c.Enabled });
        return columns;
    }

protected:
    // Protected so that the text adapter can destroy the dialog ahead of its own members.
    std::unique_ptr<Dialog> m_dialog;
};

// The text setup's "Eraldajad" button asks the module that made it.
class SeparatorsOfModule : public TTxtExportSetupModule
{
public:
    explicit SeparatorsOfModule(TdmTxtExport &module)
        : m_module(module)
    {
    }
    // Goes through the module and not straight to the editor, because the module must also copy
    // the new separators into its exporter.
    void EditSeparators() override { m_module.EditSeparators(); }

private:
    TdmTxtExport &m_module;
};

class TextSetupAdapter : public SetupDialogAdapter<TfmTxtExportSetup>
{
public:
    // The forwarder outlives the dialog that points at it.
    TextSetupAdapter(std::unique_ptr<SeparatorsOfModule> module)
        : SetupDialogAdapter(std::make_unique<TfmTxtExportSetup>(nullptr, module.get()))
        , m_module(std::move(module))
    {
    }
    // Members of a derived class are destroyed before those of its base, so without this reset
    // m_module would go while the dialog still pointed at it.
    ~TextSetupAdapter() override { m_dialog.reset(); }

    bool GroupLineBreaks() const override { return m_dialog->cbGroupLineBreaks->isChecked(); }
    bool CopyToClipboard() const override { return m_dialog->cbCopyToClipBoard->isChecked(); }
    // A name of spaces only comes out empty.
    QString DestFileName() const override { return m_dialog->edDestFileName->text().trimmed(); }
    bool AddToFileEnd() const override { return m_dialog->cbAddToFileEnd->isChecked(); }

private:
    std::unique_ptr<SeparatorsOfModule> m_module;
};

class PrintSetupAdapter : public SetupDialogAdapter<TfmTxtPrintExportSetup>
{
public:
    using SetupDialogAdapter::SetupDialogAdapter;

    // The callback keeps plain pointers to the dialog and the report, so a null report must be
    // attached before the current one is destroyed.
    void AttachReport(TfmSimpleDynQReport *report) override
    {
        if (!report) {
            m_dialog->ReportPrinterSetup = nullptr;
            return;
        }
        TfmTxtPrintExportSetup *owner = m_dialog.get();
        m_dialog->ReportPrinterSetup
            = [owner, report] { ::ReportPrinterSetup(owner, report->QuickRep1->PrinterSettings); };
    }
};

class SimpleReport : public TExportReport
{
public:
    TfmSimpleDynQReport *Report() const override { return m_report.get(); }
    void SetTitles(const QString &title, const QString &params) override
    {
        m_report->QuickRep1->ReportTitle = title;
        m_report->qrlAruParams->Caption = params;
    }
    // The first call sets the top level and later calls add details under it, so bands must come
    // from master down to detail. bindAsMaster matters only in that first call. Fields {2, 5} give
    // a count of 2, an empty list gives -1.
    void AddBand(db::DataSet *dataSet, const std::vector<int> &fields, bool bindAsMaster) override
    {
        // A count of 0 would show every visible field.
        const int count = fields.empty() ? -1 : int(fields.size());
        if (m_report->LevelCount == 0)
            m_report->SetDataEx(dataSet, fields.data(), count, bindAsMaster, false, true, false);
        else
            m_report->AddDetail(dataSet, fields.data(), count, true);
    }
    void Output(bool preview) override
    {
        if (preview)
            m_report->QuickRep1->Preview();
        else
            m_report->QuickRep1->Print();
    }
    // Leaves m_report null, so no other method may be used afterwards.
    std::unique_ptr<TfmSimpleDynQReport> Release() override { return std::move(m_report); }

private:
    std::unique_ptr<TfmSimpleDynQReport> m_report = std::make_unique<TfmSimpleDynQReport>();
};

bool editSeparators(TTxtExpSeparators &separators)
{
    return EditTxtExpSeparators(nullptr, separators);
}

} // namespace

// Nothing is built at this point: the outer lambdas run when a module is wanted, the inner ones
// when that module needs its dialog or report.
void InstallTxtExportModules()
{
    SetTxtExportFactories(
        [] {
            return std::make_unique<TdmTxtExport>(
                [](TdmTxtExport &module) -> std::unique_ptr<TExportSetupDialog> {
                    return std::make_unique<TextSetupAdapter>(std::make_unique<SeparatorsOfModule>(module));
                },
                editSeparators);
        },
        [] {
            return std::make_unique<TdmTxtPrintExport>(
                []() -> std::unique_ptr<TExportSetupDialog> {
                    return std::make_unique<PrintSetupAdapter>(std::make_unique<TfmTxtPrintExportSetup>());
                },
                []() -> std::unique_ptr<TExportReport> { return std::make_unique<SimpleReport>(); });
        });
}
