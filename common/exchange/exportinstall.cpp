#include "common/exchange/exportmodules.h"
#include "common/exchange/exportsetup.h"
#include "common/shell/printconfirm.h"
#include "common/shell/simpledynreport.h"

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
    void ApplyTableChoice() override { m_dialog->lbGroupsClickCheck(); }
    void SetInitialDir(const QString &folder) override { m_dialog->InitialDir = folder; }
    bool ShowModal() override { return ui::execModal(m_dialog.get()) == ui::mrOk; }

    std::vector<int> TickedGroups() const override
    {
        std::vector<int> groups;
        for (int row = 0; row < m_dialog->GroupCount(); ++row)
            if (m_dialog->GroupTicked(row)) groups.push_back(m_dialog->GroupIndexAt(row));
        return groups;
    }
    std::vector<Column> Columns() const override
    {
        std::vector<Column> columns;
        for (const TfmBaasTxtExportSetup::ColumnChoice &c : m_dialog->Columns())
            columns.push_back({ c.Info->Caption, c.Info->FieldName, c.Info->DisplayName, c.Info->GroupIndex,
                c.Ticked, c.Enabled });
        return columns;
    }

protected:
    std::unique_ptr<Dialog> m_dialog;
};

class TextSetupAdapter : public SetupDialogAdapter<TfmTxtExportSetup>
{
public:
    using SetupDialogAdapter::SetupDialogAdapter;

    bool GroupLineBreaks() const override { return m_dialog->cbGroupLineBreaks->isChecked(); }
    bool CopyToClipboard() const override { return m_dialog->cbCopyToClipBoard->isChecked(); }
    QString DestFileName() const override { return m_dialog->edDestFileName->text().trimmed(); }
    bool AddToFileEnd() const override { return m_dialog->cbAddToFileEnd->isChecked(); }
};

class PrintSetupAdapter : public SetupDialogAdapter<TfmTxtPrintExportSetup>
{
public:
    using SetupDialogAdapter::SetupDialogAdapter;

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

} // namespace

void InstallTxtExportModules()
{
    SetTxtExportFactories(
        [] {
            return std::make_unique<TdmTxtExport>(
                [](TdmTxtExport &module) -> std::unique_ptr<TExportSetupDialog> {
                    return std::make_unique<TextSetupAdapter>(
                        std::make_unique<TfmTxtExportSetup>(nullptr, &module));
                },
                [](TTxtExpSepSettings &settings) { return EditTxtExpSeparators(nullptr, settings); });
        },
        [] {
            return std::make_unique<TdmTxtPrintExport>([]() -> std::unique_ptr<TExportSetupDialog> {
                return std::make_unique<PrintSetupAdapter>(std::make_unique<TfmTxtPrintExportSetup>());
            });
        });
}
