#pragma once

// The receivables and payables report "Reskontra": the heads per account and
// sub-account above, the entry rows of the current head below, the totals
// over all heads between them; the currency variant puts the current head's
// split by currency between heads and rows.

#include "common/ledger/generalledger.h"
#include "common/subledger/recpaydata.h"

class QSplitter;
class QTableView;
class TfmDetPrint;

class TfmReskontra : public TfmMDIBaas
{
    Q_OBJECT
public:
    explicit TfmReskontra(QWidget *owner = nullptr);
    // Takes the module over (the window frees it on close).
    TfmReskontra(QWidget *owner, TdmReskontra *dataModule);
    ~TfmReskontra() override;

    QLabel *lbEsitusVal = nullptr;
    QLabel *lbKuupaev = nullptr;
    QLabel *lbKonto = nullptr;
    QLabel *lbAllkonto = nullptr;
    QLabel *lbProjekt = nullptr;
    QLabel *lbValuuta = nullptr;
    QLabel *lbLeping = nullptr;
    QLabel *lbRiik = nullptr;
    QLabel *lbKMKood = nullptr;
    QLabel *lblRRmtpFilt = nullptr;
    QLabel *lbPVKlass = nullptr;
    QLabel *lbOBJKL = nullptr;
    QLabel *lbOMAKAPIT = nullptr;
    QLabel *lbTEGEVUSALA = nullptr;
    QLabel *lbEMTAK = nullptr;
    QTableView *grHead = nullptr;
    QTableView *grRead = nullptr;
    QSplitter *Splitter1 = nullptr;
    ledger::TLedgerGrid *dsResPais = nullptr;
    ledger::TLedgerGrid *dsResRead = nullptr;
    QLabel *lbASKokku = nullptr;
    QLabel *lbASPluss = nullptr;
    QLabel *lbASMiinus = nullptr;
    QLabel *lbDSum = nullptr;
    QLabel *lbKSum = nullptr;
    QLabel *lbPSKokku = nullptr;
    QLabel *lbPSPluss = nullptr;
    QLabel *lbPSMiinus = nullptr;
    QLabel *lbLSKokku = nullptr;
    QLabel *lbLSPluss = nullptr;
    QLabel *lbLSMiinus = nullptr;
    QAction *mnuAvaKanne = nullptr;

    // The "Miinus" totals are the negated sums, so never below 0.
    double ASPluss = 0;
    double ASMiinus = 0;
    double PSPluss = 0;
    double PSMiinus = 0;
    double LSPluss = 0;
    double LSMiinus = 0;
    double DSum = 0;
    double KSum = 0;

    TdmReskontra *DataModule() const { return m_dm.get(); }

    // Binds the grids and restates the filter; null only lets the module go.
    virtual void SetDataModule(TdmReskontra *dataModule);
    // The grid between heads and rows, with its export title.
    virtual QTableView *GetExtraGrid(QString *title = nullptr);
    // Opens the entry of the current row; other rows do nothing.
    void OpenEntry();

    void Refresh() override;
    std::unique_ptr<TfmBaasQReport> CreateReport() override;
    void RestoreFormPos() override;
    bool PrepareExport(TTxtExporter &exporter) override;
    void FormClose() override;
    QString GetDokTyyp() override;
    QString GetTehLiik() override;
    bool AskCopies() override;

protected:
    virtual std::unique_ptr<TfmDetPrint> NewPrintSetup();
    virtual std::unique_ptr<TfmBaasQReport> NewReport(TfmDetPrint &setup);

    std::unique_ptr<TdmReskontra> m_dm;
};

class TfmReskontraVal : public TfmReskontra
{
    Q_OBJECT
public:
    explicit TfmReskontraVal(QWidget *owner = nullptr);
    TfmReskontraVal(QWidget *owner, TdmReskontraVal *dataModule);
    ~TfmReskontraVal() override;

    QTableView *grValRead = nullptr;
    QSplitter *Splitter2 = nullptr;
    ledger::TLedgerGrid *dsResVal = nullptr;

    void SetDataModule(TdmReskontra *dataModule) override;
    QTableView *GetExtraGrid(QString *title = nullptr) override;
    void RestoreFormPos() override;

protected:
    std::unique_ptr<TfmDetPrint> NewPrintSetup() override;
    std::unique_ptr<TfmBaasQReport> NewReport(TfmDetPrint &setup) override;

private:
    void build();
};
