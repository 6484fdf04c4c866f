#pragma once

// The data of the turnover sheet split by currency: between an account and
// its entry rows, one line per currency of the account with the amounts
// both in the books' (or the presentation) currency and in the currency
// itself. The window and its prints are in turnovercurrency.h.

#include "common/ledger/turnoverdata.h"

// The module with the currency lines of the current account on
// VALUUTAD_KAIBMIKULE_K_L: the accounts lead the currencies, the currencies
// lead the rows. The command leaves P_VAL_KOOD NULL, so that every currency
// is read; the rows take the current line's currency.
class TdmKaibmikVal : public TdmKaibmik
{
    Q_OBJECT
public:
    explicit TdmKaibmikVal(QObject *owner = nullptr);
    ~TdmKaibmikVal() override;

    std::unique_ptr<db::Query> quKaibmikVal;

    QList<db::Query *> Queries() const override;
    void AccountChanged() override;
    // The current currency line moved.
    void CurrencyChanged();

protected:
    void BeforeRowsOpen() override;

private:
    int m_currencyObserver = 0;
};
