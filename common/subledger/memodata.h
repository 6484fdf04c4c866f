#pragma once

// Problem memos: a dated snapshot of a collection case with its contracts,
// collateral, sureties, unpaid invoices and latest receipts, kept in the
// memo tables of the company database. The module holds a generated memo
// uncommitted in its own transaction until the user saves or discards it.

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

// What the credit-control window hands to the generation of a memo.
struct TProblMemoGenData {
    int ProblemId = 0;
    int PartnerId = 0;
    int SubAccount = 0;
    QString PartnerName;
    QString AccountNr;
    QDateTime MemoDate;
    int AgentId = 0;
    QString AgentName;
    QString Comments;
    QString ActionPlan;
};

// Turns the company parameter `name`, a list of accounts, into a condition on
// KANDE_READ.KONTO_NR. A plain list ("1210;1215") is checked item by item:
// every item must be a whole account number, and the numbers are written as
// literals of the program's own making, so that nothing typed into the setup
// reaches the statement. Comparisons and ranges go through the filter
// translation. A missing parameter raises (raise) or shows its message; false
// then. An empty value gives an empty condition and true.
bool GetAccountParamCondition(const QString &name, QString &condition, const QString &prefix, bool raise);

class TdmProblMemoL : public QObject
{
public:
    explicit TdmProblMemoL(QObject *owner = nullptr);
    TdmProblMemoL(QObject *owner, bool isNew, int id);
    ~TdmProblMemoL() override;

    db::Transaction trTrans;
    db::Query quProblMemoHead;
    db::Query quProblMemoKohust;
    db::Query quProblMemoTagatis;
    db::Query quProblMemoKaendus;
    db::Query quProblMemoArved;
    db::Query quProblMemoLaekum;
    db::Query quKokku;
    db::Query quVolaPaevadCalc;
    db::Query quVolasArvedCalc;
    db::Query quViimaneLaek;
    db::Query quPartnKaendab;
    db::Query quPartnLepingud;
    db::Query quLepObjektid;
    db::Query quLepKaendused;

    QString DebitSumSql, CreditSumSql, BalanceSql;
    bool IsNewMemo = false;
    bool HasPostedChanges = false;

    bool OpenMemo(int id);
    void NewMemo(const TProblMemoGenData *data, bool save);
    void SaveMemo();
    void CancelMemo();
    void DeleteMemo();
    int GetMemoId() const;

    void GenerateMemo(const TProblMemoGenData &data);
    // Whole days overdue of the debt, counted from the oldest due date the
    // debt reaches when laid on the newest debits first.
    int CalcDebtDays(int contractId, const QString &condition, double debt, const QDate &date);
    // Appends the invoices that make up the debt, newest first; what no entry
    // covers becomes one more row. Gives the uncovered remainder.
    double AddUnpaidInvoices(
        int contractId, const QString &contractNr, const QString &condition, double debt, const QDate &date);

    // The leasing tables are optional in a company database: without them
    // the contract part of a memo (obligations with collateral and sureties)
    // is left out and the memo has invoices and receipts only.
    bool HasLeasing();

private:
    void build();
    void buildMemoDatasets();
    void buildDetailDatasets();
    void linkMemoDatasets();
    void setExpressions(const QString &currency);
    void generateContracts(
        const QString &loans, const QString &overdue, const QString &invoiced, const QDate &date);
    static void setSqlIfChanged(db::Query &query, const QString &sql);
    int m_leasing = -1;
};
