#pragma once

#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class TdmTolvarMainData;

namespace taxnotice
{

// The amount of one journal row that a sign code of the tax registers sums:
// 0 "D-K", 1 "D", 2 "K", 3 "K-D", 4 "-D", 5 "-K". Any other code is a
// register fault and raises, naming the code, rather than summing nothing.
QString SignedAmountSql(int signCode);

// The due date of a notice for the month: the day of MAKSUAEG in the
// following month, moved on past weekends and holidays. A day beyond the
// following month's length is that month's last day. Null when MAKSUAEG is
// empty, not a number, or not above 0.
QDate DueDate(
    const QString &dueDay, int month, int year, const std::function<bool(const QDate &)> &isHoliday);

// A named value of a statement the notice writes; nothing typed or read from
// the registers enters the statement's text.
struct TBoundValue {
    QString name;
    QVariant value;
};

// One amount expression: the sum of the rows of the accounts in the list,
// by the sign code, dated from..to (from null: up to to), converted into the
// presentation currency at to. Values go to params as :<prefix>_<n>.
struct TAmountDef {
    QString accounts;
    int signCode = 0;
    QDate from, to;
    QString country; // empty: every row
    QString companyCountry; // a row without a country counts as this one
    QString salesTaxCode; // empty: every row
    QString currency;
};
QString AmountSql(const TAmountDef &def, const QString &prefix, QList<TBoundValue> &params);

} // namespace taxnotice

// What the parameter dialog hands to the notice.
struct TMaksuTeatisParams {
    int Month = 0;
    int Year = 0;
    bool AllGroups = false;
    QString GroupCode;
    QString Name, Name2;
    QString ArticleId, ArticleName;
    QDate TaxBalanceDate; // null: payments after the period are not counted
    int InterestOption = 0; // 0 not shown, 1 at the period end, 2 at InterestDate
    QDate InterestDate;
    bool PrepaymentWanted = false;
    QDate PrepaymentDate;
    QString Country;
    QString Currency;

    QDate PeriodStart() const { return QDate(Year, Month, 1); }
    QDate PeriodEnd() const { return PeriodStart().addMonths(1).addDays(-1); }
    // "03/2018".
    QString PeriodText() const;
};

// The payment a notice line or a collector total asks for.
struct TMaksuTeatisPayment {
    QString Payee;
    QDate ValueDate;
    double Amount = 0;
    QString Reference;
    QString Explanation;
};

// The monthly tax payment notice: which tax-kind groups are its lines, what
// each tax kind sums on the company's journal rows, the collector totals and
// the collectors' bank accounts. The registers come from the common database,
// the sums from the company's. No windows: the notice window shows its tables.
class TdmMaksuTeatis
{
public:
    explicit TdmMaksuTeatis(TdmTolvarMainData &dm);
    ~TdmMaksuTeatis();
    TdmMaksuTeatis(const TdmMaksuTeatis &) = delete;
    TdmMaksuTeatis &operator=(const TdmMaksuTeatis &) = delete;

    TMaksuTeatisParams P;
    QDateTime KoostamAeg;

    db::Transaction trAruanne; // company database, reading
    db::Query quAruanne;
    db::Query quEttemaksuKontoJaak;
    db::Transaction trRegistrid; // common database, reading
    db::Query quMaksuLiigiGr;
    db::Query quMaksuLiigid;
    db::Query quMaksuLiigiArvut;
    db::Query quFirMaksuLiigid;
    db::Query quMaksuEttemArvut;
    db::Query quYldViitenr;

    db::MemTable tamAruPais; // one row per tax-kind group: the notice lines
    db::MemTable tamAruRead; // one row per tax kind
    db::MemTable tamKokku; // one row per collector and payment data
    db::MemTable MAKSUKOGUJA_PANGAKONTOD;

    // Collector totals are shown: two or more lines share a collector and its
    // payment data.
    bool TotalsShown = false;
    // Prepayment balances are computed (asked for, and some collector has a
    // prepayment account in the company's chart).
    bool PrepaymentOn = false;
    // Only this collector's bank accounts show while it is not empty.
    QString CollectorFilter;

    // Builds the lines and the statements and adds up. Raises "Aruande
    // arvutus kirjeldamata" and leaves no lines when no tax kind of the
    // chosen groups has accounts for the company's chart.
    void Run();
    // Reads the sums again with the same statements; the lines stay.
    void Refresh();
    // The payment of the current totals row while totals are shown, else of
    // the current line.
    TMaksuTeatisPayment Payment();
    // Shows only the tax kinds of the current line (all while filling).
    void FollowCurrentLine();
    // Takes the second-language name and the service article of the notice
    // group P.GroupCode (exact code) into P; false when there is no such group.
    bool ReadNoticeGroup();

    // The holiday test of the due dates; the company's holidays by default.
    std::function<bool(const QDate &)> IsHoliday;

private:
    void openTables();
    void buildLines();
    void addBankAccounts();
    void buildPrepaymentSql();
    void addUp();
    void computeBalances(db::DataSet &ds, bool withToPay);
    QDate dueDate(const QString &dueDay) const;

    TdmTolvarMainData &dm;
    QList<taxnotice::TBoundValue> m_params;
    QList<taxnotice::TBoundValue> m_prepaymentParams;
    bool m_busy = false;
};
