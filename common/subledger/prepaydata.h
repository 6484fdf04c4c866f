#pragma once

// The prepayments' data: for one account the balances per sub-account and
// currency (and per reference when asked) that stand on the side the user
// chose up to an end date, and the journal rows of the current balance.
// The window and its filter are in prepay.h, the print in prepayprint.h.

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QObject>
#include <QString>

class TdmEttemaksud : public QObject
{
    Q_OBJECT
public:
    explicit TdmEttemaksud(QObject *owner = nullptr);
    ~TdmEttemaksud() override;

    // Report queries: committed data, no waiting.
    db::Transaction trAruTrans;
    // The balances; moving in it reopens the rows of the current one.
    db::Query quHead;
    // The rows of a balance: of its reference, or without one when the
    // balances are per reference and the balance has none.
    db::Query quRead;
    db::Query quReadNull;

    // --- the selection, filled by the opener before BuildQuery; an empty
    // text is no condition
    QString AlgKuup; // rows from this date; the balances count every row
    QString LoppKuup; // balances and rows up to this date
    QString Konto;
    // One sub-account each, or both a range.
    QString AkAlg;
    QString AkLopp;
    QString ValKood;
    int KusSaldo = 0; // the side of the balance: 0 debit, 1 credit
    bool ArvedEraldi = false; // balances per reference as well

    // Writes the three statements from the selection; a selection value that
    // cannot be what its column holds is refused before anything runs.
    void BuildQuery();
    // The rows dataset of the current balance (quRead or quReadNull).
    db::Query *dsRead() const { return m_read; }
    // The current balance moved: its rows are opened anew.
    void dsHeadDataChange();
    // Commits and restarts the transaction so that committed work shows,
    // and opens the balances; false when there are none.
    bool OpenHead();
    void CloseAll();

signals:
    // The rows dataset changed between quRead and quReadNull.
    void dsReadChanged(db::DataSet *dataSet);

private:
    QString rowsSql(bool withoutReference) const;

    db::Query *m_read = nullptr;
    int m_headObserver = 0;
    QDate m_algKuup;
    QDate m_loppKuup;
};
