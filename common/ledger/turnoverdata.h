#pragma once

// The turnover sheet's data: per account of a period the opening balance,
// the debit and credit turnover, the period and closing balances, and the
// entry rows of the current account. The window is in turnover.h.

#include "common/ledger/generalledgerdata.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

// The data module: the accounts query on KONTOD_KAIBMIKULE_K_L and the rows
// of the current account on READ_KAIBMIKULE_K_L, the rows following the
// accounts as their detail. The caller fills the parameters of every query
// (SetParam) before the window's first refresh.
class TdmKaibmik : public QObject
{
    Q_OBJECT
public:
    explicit TdmKaibmik(QObject *owner = nullptr);
    ~TdmKaibmik() override;

    std::unique_ptr<db::Transaction> trAruTrans;
    std::unique_ptr<db::Query> quKaibmikPais;
    std::unique_ptr<db::Query> quKaibmikRead;
    QString RRmtpFiltText;

    // Every query of the module, the accounts query first.
    virtual QList<db::Query *> Queries() const;
    // Sets the parameter in every query that has it; an empty value is NULL.
    // The accounts' range (P_KONTO_ALG, P_KONTO_LOPP) reaches only the
    // accounts query, and P_KONTO is the module's own.
    void SetParam(const QString &name, const QVariant &value);
    // The current account moved (or its rows came anew).
    virtual void AccountChanged();

protected:
    // Before the rows query opens: the account (and currency) it reads.
    virtual void BeforeRowsOpen();
    void reopenRows();

private:
    int m_accountObserver = 0;
};
