#pragma once

// The subledger window by references: under the heads the references of the
// current head, under them the open-item rows of the current reference. The
// modules are in subrefsdata.h, the print in subrefsprint.h.

#include "common/subledger/subledger.h"

class TfmOMResRef : public TfmOMReskontra
{
    Q_OBJECT
public:
    explicit TfmOMResRef(QWidget *owner = nullptr);
    // The module is a TdmOResRef or a TdmMyResRef; the window owns it.
    TfmOMResRef(QWidget *owner, TdmOMResBaas *dataModule);
    ~TfmOMResRef() override;

    QSplitter *Splitter2 = nullptr;
    QTableView *DBGrid1 = nullptr;
    subledger::TSubledgerGrid *dsRefRead = nullptr;

    void SetDataModule(TdmOMResBaas *dataModule) override;
    void RestoreFormPos() override;
    bool PrepareExport(TBaasTxtExport &exporter) override;
    std::unique_ptr<TfmBaasQReport> CreateReport() override;
    void FormClose() override;

private:
    void buildReferences();
    void unbindReferences();

    db::DataSet *m_refs = nullptr;
    int m_refObserver = 0;
};
