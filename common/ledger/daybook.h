#pragma once

// The day book "Päevaraamat": the entries of a period under a restatement of
// the filter; opens an entry, prints the entries with their rows and totals.

#include "common/ledger/daybookdata.h"
#include "common/shell/mdibaas.h"

#include <memory>

class QAction;
class QLabel;
class QTableView;

namespace db
{
class DataSetModel;
}

class TfmPaevaraamat : public TfmMDIBaas
{
    Q_OBJECT
public:
    TfmPaevaraamat(QWidget *owner, std::unique_ptr<TdmPaevaraamat> module);
    ~TfmPaevaraamat() override;

    QWidget *Panel1 = nullptr;
    QLabel *lbKuupaev = nullptr;
    QLabel *lbKandeNr = nullptr;
    QLabel *lbDokTyyp = nullptr;
    QLabel *lbDokNr = nullptr;
    QLabel *lbProjekt = nullptr;
    QLabel *lbKoostatud = nullptr;
    QLabel *lbKoostaja = nullptr;
    QLabel *lbLeping = nullptr;
    QLabel *lbKMKood = nullptr;
    QLabel *lbRiik = nullptr;
    QLabel *lblRRmtpFilt = nullptr;
    QLabel *lbPVKlass = nullptr;
    QLabel *lbEsitusVal = nullptr;
    QLabel *lbKonto = nullptr;
    QTableView *DBGrid1 = nullptr;
    QAction *mnuAvaAlusDok = nullptr;

    // Binds the window to the module (it owns it from now on) and restates
    // the filter; none unbinds and frees the one it had.
    void SetData(std::unique_ptr<TdmPaevaraamat> module);
    TdmPaevaraamat *DataModule() const { return m_module.get(); }

    // The entry under the grid's cursor in the entry window.
    virtual void OpenCurrentEntry();
    void DBGrid1DblClick();
    void mnuAvaAlusDokClick();

    std::unique_ptr<TfmBaasQReport> CreateReport() override;
    void Print(int copies) override;
    void Preview() override;
    bool ExportPdf(const QString &fileName, bool forMail) override;
    bool PrepareExport(TBaasTxtExport &exporter) override;
    void Refresh() override;
    void FormClose() override;

private:
    void fillLabels();
    void forgetModule();
    // Runs a print operation with the rows and totals open.
    template <class F> auto withDetails(F &&operation);

    std::unique_ptr<TdmPaevaraamat> m_module;
    db::DataSetModel *m_model = nullptr;
};
