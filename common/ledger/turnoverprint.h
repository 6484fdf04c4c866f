#pragma once

// The printed turnover sheet "Käibmik": the summary (one line per account
// and the window's totals) and the details (every account followed by its
// entry rows). Both read the window's data module and move its accounts.

#include "common/ledger/balancereport.h"

#include <QList>

class TdmKaibmik;

// What both printed sheets share: the filter lines of the page header and
// the module they read (not owned).
class TfmKaibmikPrintBase : public ledger::TBalancePrint
{
    Q_OBJECT
public:
    explicit TfmKaibmikPrintBase(QObject *owner = nullptr);

    TdmKaibmik *DataModule() const { return m_dm; }

protected:
    // Binds the report's records to the accounts and fills the header.
    void bindModule(TdmKaibmik *dataModule);
    // The current account's five amounts are all zero.
    bool accountAllZero() const;

    TdmKaibmik *m_dm = nullptr;
};

// The summary: one line per account, the totals the window computed.
class TfmKaibmikKoond : public TfmKaibmikPrintBase, public ledger::TPrintTotals
{
    Q_OBJECT
public:
    explicit TfmKaibmikKoond(QObject *owner = nullptr);
    ~TfmKaibmikKoond() override;

    QList<report::DBText *> RowTexts;
    report::Band *QRBand3 = nullptr;

    virtual void SetData(TdmKaibmik *dataModule);
    void SetArchivePrint(bool value) override;
    bool IsZeroRow() override;

protected:
    // The accounts' controls stay disabled while it prints, so that neither
    // the window's grids nor the rows follow each printed account.
    virtual void holdAccounts();
    virtual void releaseAccounts();
    bool m_accountPrinted = false;

private:
    bool m_heldAccounts = false;
};

// The details: each account with a non-zero amount and its entry rows.
class TfmKaibmikDetRep : public TfmKaibmikPrintBase
{
    Q_OBJECT
public:
    explicit TfmKaibmikDetRep(QObject *owner = nullptr);

    report::Band *QRSubDetail1 = nullptr;
    QList<report::DBText *> AccountTexts;
    QList<report::DBText *> RowTexts;

    virtual void SetData(TdmKaibmik *dataModule);
    void SetArchivePrint(bool value) override;
};
