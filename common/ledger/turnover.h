#pragma once

// The turnover sheet "Käibeandmik": per account of a period the opening
// balance, the debit and credit turnover, the period and closing balances,
// with the entry rows of the chosen account below and the totals over all
// accounts under them.

#include "common/ledger/balancereport.h"
#include "common/ledger/turnoverdata.h"

class QSplitter;

// "Käibeandmik": the accounts above, the rows of the current account below,
// the totals under them.
class TfmKaibmik : public ledger::TBalanceWindow
{
    Q_OBJECT
public:
    explicit TfmKaibmik(QWidget *owner = nullptr);
    ~TfmKaibmik() override;

    ledger::TLedgerGrid *dsKaibmikPais = nullptr;
    ledger::TLedgerGrid *dsKaibmikRead = nullptr;

    // The period balances are checked to sum to zero only for a sheet of
    // the whole ledger: a period and nothing else.
    bool CheckBalance = false;

    TdmKaibmik *DataModule() const { return m_dm.get(); }

    // Takes the module over, binds the grids, restates the filter and
    // decides CheckBalance; null only lets the module go.
    virtual void SetData(TdmKaibmik *dataModule);

    bool ExportPdf(const QString &fileName, bool forMail) override;
    void Refresh() override;
    void FormClose() override;

protected:
    std::unique_ptr<TfmBaasQReport> NewReport(TfmDetPrint &setup) override;
    // Enables what a summary print left disabled.
    virtual void EnableAfterPrint();
    // Closes the rows (and in a derived sheet the further detail) before
    // the accounts run again, and opens them after.
    virtual void CloseDetails();
    virtual void OpenDetails();

    QSplitter *m_splitter = nullptr;
    std::unique_ptr<TdmKaibmik> m_dm;
};
