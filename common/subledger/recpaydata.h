#pragma once

// The receivables and payables report's data: per account and sub-account
// of a period the opening balance, the debit and credit turnover, the
// period and closing balances; the entry rows of the current head; and, in
// the currency variant, the current head per currency between them. The
// windows are in recpay.h, the prints in recpayprint.h.

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

namespace db
{
class Query;
class Transaction;
}

// The heads on KONTO_ALLKONTO_RESK_L and the rows of the current head on
// READ_RESKONTRALE_L, the rows following the heads. The opening command
// fills the parameters of every query (SetParam) before the window's first
// refresh.
class TdmReskontra : public QObject
{
    Q_OBJECT
public:
    explicit TdmReskontra(QObject *owner = nullptr);
    ~TdmReskontra() override;

    std::unique_ptr<db::Transaction> trAruTrans;
    std::unique_ptr<db::Query> quResPais;
    std::unique_ptr<db::Query> quResRead;
    // True while a print runs over the heads: the rows then stay where they
    // are as the print moves from head to head.
    bool Printing = false;
    // The state-accounting filter line: the window builds it, the prints
    // print it.
    QString RRmtpFiltText;

    // Every query of the module, the heads first.
    virtual QList<db::Query *> Queries() const;
    // Sets the parameter in every query that has it; an empty value is NULL.
    // The account and sub-account ranges reach only the heads, and P_KONTO
    // and P_AK are the module's own.
    void SetParam(const QString &name, const QVariant &value);

    // The current head moved (or the heads came anew).
    virtual void dsResPaisDataChange();

protected:
    virtual void quResPaisBeforeOpen();
    virtual void quResPaisAfterClose();
    virtual void quResReadBeforeOpen();
    // Binds the current head's account and sub-account to a query of one
    // head; trimmed: the currency variant's habit.
    void bindHead(db::Query &query, bool trimmed) const;

private:
    int m_headObserver = 0;
};

// The currency variant: quResVal on VAL_RESK_L splits the current head by
// the rows' currency and the rows follow the current currency. The command
// leaves P_VAL_KOOD NULL, so that the heads and the split cover every
// currency.
class TdmReskontraVal : public TdmReskontra
{
    Q_OBJECT
public:
    explicit TdmReskontraVal(QObject *owner = nullptr);
    ~TdmReskontraVal() override;

    std::unique_ptr<db::Query> quResVal;

    QList<db::Query *> Queries() const override;
    void dsResPaisDataChange() override;
    // The current currency line moved.
    void dsResValDataChange();

protected:
    void quResPaisBeforeOpen() override;
    void quResPaisAfterClose() override;
    void quResReadBeforeOpen() override;
    void quResValBeforeOpen();

private:
    int m_currencyObserver = 0;
};
