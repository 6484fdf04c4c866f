#pragma once

// The subledger over several accounts at once: for one side (customers or
// suppliers), a set of accounts, partners, currencies and references, the
// balance of every partner and currency at an end date, its contracts and
// accounts, and for the current account the claims and payments matched
// first in, first out with days overdue, late interest and the open debt by
// age. The same module serves the credit-control window of problem debtors.
//
// A module is made for one use by one of its descendants, which make its
// windows; it frees itself when the last of its two windows lets it go.
// Every value the user typed reaches SQL as a bound parameter.

#include "common/shell/dynmas.h"
#include "common/subledger/probdebt.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

class TdmOMReskMitukontot;

// What the module asks of the windows it shows. The windows derive from it,
// so that the module reaches them without knowing their classes.
class TMitukontotVorm
{
public:
    virtual ~TMitukontotVorm() = default;
    // Shows the module's data, or lets it go (none).
    virtual void BindMitukontot(TdmOMReskMitukontot *module) = 0;
    // The debtor grid's loan-balance column follows the debtor list.
    virtual void ShowLoanBalanceColumn(bool visible) { (void)visible; }
};

// One age interval of the open debt, bounds in days overdue, both inclusive;
// 0 leaves that end open.
struct TVaheVolad {
    int PaeviAlates = 0;
    int PaeviKuni = 0;
    double Saldo = 0;
};

// The age intervals, in the order of their break points.
class VaheVoladMass : public TDyn_mas<TVaheVolad>
{
public:
    VaheVoladMass();
    void AddInterval(int from, int to);
    // The first interval that holds the days; none when no interval does.
    TVaheVolad *FindInterval(int days);
    void AddToInterval(int days, double amount);
    void ClearSums();
};

class TdmOMReskMitukontot : public QObject
{
    Q_OBJECT
public:
    explicit TdmOMReskMitukontot(QObject *owner = nullptr);
    ~TdmOMReskMitukontot() override;

    // Committed data, no waiting; restarted on every build.
    db::Transaction trAruanne;
    // Partner and currency rows, and their sortable copy with the derived
    // amounts.
    db::Query quPais;
    db::MemTable mdPais;
    // The contracts of the current partner row, the accounts of the current
    // contract, the claims and payments of the current account.
    db::Query quLepingud;
    db::Query quKontod;
    db::Query quKysimised;
    db::Query quMaksmised;
    db::MemTable mdReskLiikumised;
    db::MemTable mdKoond;
    db::SqlStatement quAllkontoNimi;
    // The problem accounts of the company's chart, in the common database.
    db::Query quProbleemiKontod;
    // Credit control: the problem debtors (the block and its sortable copy
    // that the window shows), the cases of the current debtor, all actions
    // and the chosen actions of the current case.
    db::Query quProbleemsedPartnerid;
    db::MemTable tamProbleemsedPartnerid;
    db::Query quProbleemid;
    db::Query quKoikTegevused;
    db::Query quValitudTegevused;
    // What the credit-control window chose; read only while it exists.
    TProbleemiValikud ProbleemiValikud;
    // The company keeps leasing contracts: the debtor list comes per
    // contract, with the contract behind the oldest debt, its debt handler,
    // the cooperation partner and, when asked, the loan balance.
    bool LeasingMode = false;
    // The last debtor list carries the loan balance.
    bool LoanBalanceInSql = false;

    // --- parameters; a text is stored trimmed
    void SetAccountFilter(const QString &value);
    void SetSubAccountFilter(const QString &value);
    void SetCurrencyFilter(const QString &value);
    void SetReferenceFilter(const QString &value);
    void SetStartDate(const QString &value);
    void SetEndDate(const QString &value);
    void SetDirection(int value);
    void SetSortOrder(int value);
    void SetDebtChoice(int value);
    void SetInterestRate(double value);
    // Rebuilds the summary rows and the age intervals.
    void SetBreakPoints(const QString &value);
    const QString &GetAccountFilter() const { return AccountFilter; }
    const QString &GetSubAccountFilter() const { return SubAccountFilter; }
    const QString &GetCurrencyFilter() const { return CurrencyFilter; }
    const QString &GetReferenceFilter() const { return ReferenceFilter; }
    const QString &GetStartDate() const { return StartDate; }
    const QString &GetEndDate() const { return EndDate; }
    // The dates; null when the text is empty. A text that is no date raises.
    QDate GetStartDateValue() const;
    QDate GetEndDateValue() const;
    int GetDirection() const { return Direction; }
    int GetSortOrder() const { return SortOrder; }
    int GetDebtChoice() const { return DebtChoice; }
    double GetInterestRate() const { return InterestRate; }
    const QString &GetBreakPoints() const { return BreakPoints; }
    const VaheVoladMass &GetVaheVolad() const { return VaheVolad; }
    const QString &GetBaseCurrency() const { return BaseCurrency; }
    void SetBaseCurrency(const QString &value) { BaseCurrency = value; }

    // The claimed and the paid column of an entry row for the direction.
    QString GetKysitudSumma() const;
    QString GetMakstudSumma() const;

    // --- virtual operations, in slot order
    virtual QString BuildProblemAccountFilter(bool quoted, const QString &field, const QString &extra);
    virtual QString GetPartnerExistsCondition(const QString &prefix);
    virtual QString GetProblemExtraCondition(const QString &prefix);
    virtual void BuildSubledgerQueries();
    virtual void SetParams(const QString &accounts, const QString &subAccounts, const QString &breakPoints,
        double interestRate, int debtChoice, int sortOrder, int direction, const QString &endDate,
        const QString &startDate, const QString &references, const QString &currencies);
    virtual void BuildMovementsSql(QStringList &lines, const QString &column);
    virtual void MatchAccountMovements();
    virtual int OpenSubledger();
    virtual TMitukontotVorm *InnerTeeReskontraVorm();
    virtual TMitukontotVorm *InnerTeeProbleemiVorm();
    virtual void RefreshProblems(int mode);
    virtual void ApplyPartnerFilter();

    // --- the windows
    TMitukontotVorm *GetReskontraVorm();
    TMitukontotVorm *GetProbleemiVorm();
    TMitukontotVorm *GetCurrentReskontraVorm() const { return ReskontraVorm; }
    TMitukontotVorm *GetKredProbForm() const { return ProbleemiVorm; }
    // A closing window sets none; the module goes when both are none.
    void SetReskontraVorm(TMitukontotVorm *vorm);
    void SetProbleemiVorm(TMitukontotVorm *vorm);
    bool ShowReskontraVorm();
    bool ShowProbleemiVorm();

    // --- matching
    void RecalcSummary();
    // Opens the problem accounts of the chart and direction once; reopen
    // reads them again.
    void OpenProblemAccounts(bool reopen);
    // Whether late interest is charged on the account.
    bool IsInterestAccount(const QString &account);

    // --- credit control
    QString GetProblemAccountCondition(const QString &field, const QString &extra);
    QString GetProblemAccountList();
    void BuildProblemQueries(int mode);
    // Shows or hides the loan balance of the debtor list and its column.
    void ShowLoanBalanceColumn(bool visible);
    // Opens a case for every partner with a balance on the problem accounts
    // and no open case in that sub-account group.
    void CollectNewProblems();
    // Finishes the current case and drops its actions not yet done.
    void CloseProblem();
    // The subledger of the current debtor on the problem accounts up to
    // today; only while the credit-control window exists.
    void ShowPartnerSubledger();

    bool IsBusy() const { return Busy; }

protected:
    void ReleaseIfNoWindows();
    void CopyMovementRow(db::DataSet &source);
    void FetchNextAmount(db::DataSet &query, bool &started, bool &hasRow, double &amount);

private:
    // The steps of BuildProblemQueries.
    struct DebtorSqlParts;
    DebtorSqlParts debtorSqlParts();
    QString problemCaseFilter();
    QStringList debtorLookupSql(const DebtorSqlParts &parts) const;
    QString debtorBlockSql(const DebtorSqlParts &parts) const;
    QString problemActionSql() const;
    // The filter conditions with their bound values, one line each; the
    // values go to every query that carries the line.
    struct TBoundFilter {
        QString line;
        QList<QPair<QString, QVariant>> values;
        bool isEmpty() const { return line.isEmpty(); }
    };
    TBoundFilter boundFilter(
        const QString &text, const QString &field, bool quoted, int kind, const QString &prefix) const;
    void bindFilters(db::Query &query, const QList<TBoundFilter> &filters) const;
    void bindDates(db::Query &query) const;
    QString amountColumns() const;
    QString havingLine() const;
    void movementsBeforeOpen(db::DataSet &dataSet);
    void loadPartners();
    void appendKoond(int kind, int from, int to);
    void addToKoond(int kind, int from, int to, double amount);
    void appendTotalRow(const QString &text, double amount, int kind);
    void setupProblemData();
    void closeProblemData();
    void bindProblemChoices();
    void loadProblemDebtors();

    QString AccountFilter;
    QString SubAccountFilter;
    QString CurrencyFilter;
    QString ReferenceFilter;
    QString StartDate;
    QString EndDate;
    int Direction = 0;
    int SortOrder = 0;
    int DebtChoice = 0;
    double InterestRate = 0;
    QString BreakPoints;
    VaheVoladMass VaheVolad;
    TMitukontotVorm *ReskontraVorm = nullptr;
    TMitukontotVorm *ProbleemiVorm = nullptr;
    QString BaseCurrency;
    bool Busy = false;
    bool SummaryMode = false;
    bool PartnerMoving = false;
    bool ProblemSqlBuilt = false;
    bool Released = false;
};
