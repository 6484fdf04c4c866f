#pragma once

// The turnover sheet split by currency: between an account and its entry
// rows, one line per currency of the account with the amounts both in the
// books' (or the presentation) currency and in the currency itself: its
// window and its printed summary and details. The data module is in
// turnovercurrencydata.h.

#include "common/ledger/turnover.h"
#include "common/ledger/turnovercurrencydata.h"
#include "common/ledger/turnoverprint.h"

class TfmKaibmikVal : public TfmKaibmik
{
    Q_OBJECT
public:
    explicit TfmKaibmikVal(QWidget *owner = nullptr);
    ~TfmKaibmikVal() override;

    QTableView *grValRead = nullptr;
    ledger::TLedgerGrid *dsKaibmikVal = nullptr;

    void SetData(TdmKaibmik *dataModule) override;
    QTableView *GetExtraGrid(QString *title = nullptr) override;

protected:
    std::unique_ptr<TfmDetPrint> NewPrintSetup() override;
    std::unique_ptr<TfmBaasQReport> NewReport(TfmDetPrint &setup) override;
    void EnableAfterPrint() override;
    void CloseDetails() override;
    void OpenDetails() override;
};

// The summary with the currency lines under each account.
class TfmKaibmikKoondVal : public TfmKaibmikKoond
{
    Q_OBJECT
public:
    explicit TfmKaibmikKoondVal(QObject *owner = nullptr);
    ~TfmKaibmikKoondVal() override;

    report::Band *qrbValuutaHeader = nullptr;
    report::Band *qrbValuutaRida = nullptr;
    QList<report::Label *> CurrencyTitles;
    QList<report::DBText *> CurrencyTexts;

    void SetData(TdmKaibmik *dataModule) override;
    void SetArchivePrint(bool value) override;

protected:
    // Here the accounts move freely, so that each account reads its
    // currencies, and the currencies are held instead: the rows need not
    // follow them.
    void holdAccounts() override;
    void releaseAccounts() override;

private:
    bool m_heldCurrencies = false;
};

// The details with the currency lines of each account, each followed by
// its rows.
class TfmKaibmikDetRepVal : public TfmKaibmikDetRep
{
    Q_OBJECT
public:
    explicit TfmKaibmikDetRepVal(QObject *owner = nullptr);

    report::Band *QRSubDetail2 = nullptr;
    QList<report::DBText *> CurrencyTexts;
    report::Label *qrlDeebet = nullptr;
    report::Label *qrlKreedit = nullptr;
    report::Label *qrlSaldo = nullptr;

    void SetData(TdmKaibmik *dataModule) override;
    // The rows print their amounts in their own currency.
    void UseCurrencyAmounts();
};
