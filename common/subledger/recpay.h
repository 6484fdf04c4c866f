#pragma once

// The receivables and payables report "Reskontra": the heads per account and
// sub-account above, the entry rows of the current head below, the totals
// over all heads between them; the currency variant puts the current head's
// split by currency between heads and rows.

#include "common/ledger/balancereport.h"
#include "common/subledger/recpaydata.h"

class QSplitter;

class TfmReskontra : public ledger::TBalanceWindow
{
    Q_OBJECT
public:
    explicit TfmReskontra(QWidget *owner = nullptr);
    // Takes the module over (the window frees it on close).
    TfmReskontra(QWidget *owner, TdmReskontra *dataModule);
    ~TfmReskontra() override;

    QSplitter *Splitter1 = nullptr;
    ledger::TLedgerGrid *dsResPais = nullptr;
    ledger::TLedgerGrid *dsResRead = nullptr;

    TdmReskontra *DataModule() const { return m_dm.get(); }

    // Binds the grids and restates the filter; null only lets the module go.
    virtual void SetDataModule(TdmReskontra *dataModule);
    // The report's own name for opening the current row's entry.
    void OpenEntry() { OpenCurrentEntry(); }

    void Refresh() override;
    void RestoreFormPos() override;
    void FormClose() override;

protected:
    std::unique_ptr<TfmBaasQReport> NewReport(TfmDetPrint &setup) override;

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
