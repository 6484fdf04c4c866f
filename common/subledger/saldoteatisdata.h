#pragma once

// Balance confirmations without a window: the partners that qualify on a
// calculation date and, for the current one, the balances per currency on
// the accounts of our debts and of their debts. The window and the filter
// are in saldoteatis.h, the print data in saldoteatisprintdata.h.

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

class TdmSaldoTeatis : public QObject
{
    Q_OBJECT
public:
    explicit TdmSaldoTeatis(QObject *owner = nullptr);
    ~TdmSaldoTeatis() override;

    // "Partnerite valik".
    enum PartnerChoice { pcKoik = 0, pcVolad = 1, pcEttemaksud = 2, pcVoladVoiEttemaksud = 3 };

    // --- the conditions, set before BuildQueries
    QString ArvestusKuup; // dd.mm.yyyy
    QString TagastusKuup; // dd.mm.yyyy
    QString MeieVolaKontod; // filter text of the liability accounts
    QString NendeVolaKontod; // filter text of the receivable accounts
    QString Allkontod; // filter text of sub-account numbers; empty: all
    int PartneriValik = pcKoik;
    int Sorteeri = 1; // 0 by number, 1 by name
    bool MeieVolg = true;
    bool NendeVolg = true;

    // Only reads; rolled back when the window closes.
    db::Transaction trAruTrans;
    // ALLKONTO_NR, ALLKONTO_NIMI.
    db::Query quPartnerid;
    // Per currency with a balance, by currency: SALDO (the debt: credit less
    // debit for ours, debit less credit for theirs; a prepayment is
    // negative), VAL_KOOD, NIMI, D_SUM_VAL, K_SUM_VAL.
    db::Query quMeieVolg;
    db::Query quNendeVolg;

    // The statements of the three queries from the conditions, every typed
    // value bound. Missing accounts of a side that is on, no side on, a
    // calculation date that is no date or a filter text that cannot be
    // read raise before anything is changed.
    void BuildQueries();
    // Reopens the partners and, for the first, the debts; false (and all
    // closed) when no partner qualifies. On a failure all are closed and
    // the error passes on.
    bool Open();
    void CloseAll();

    // The calculation date as a date; invalid before BuildQueries.
    QDate ArvestusDate() const { return m_arvestus; }

    // The partner moved: each side that is on is read anew for it.
    void dsPartneridDataChange();

private:
    void buildDebtQuery(db::Query &query, const QString &accounts, bool ours, const QString &prefix);
    void setDebtPartner(db::Query &query);
    QDate m_arvestus;
    int m_partnerObserver = 0;
};

// What keeps the conditions from making a query, one line each in the
// order the dialog shows them; empty when nothing does.
QStringList SaldoTeatisFaults(bool ours, bool theirs, const QString &ourAccounts,
    const QString &theirAccounts, const QString &calculationDate, const QString &returnDate);

// A typed date as dd.mm.yyyy: the text expanded by the main data module
// (when there is one) and normalised; an empty text stays empty, a text
// that is no date raises EConvertError.
QString SaldoTeatisDateText(const QString &typed);
