#pragma once

// The general ledger's data: the module of its lines, and what every
// ledger report module shares: its read transaction, the binding of its
// parameters and their reading into the header lines that restate the
// filter.

#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

namespace db
{
class DataSet;
class Query;
class Transaction;
}

namespace ledger
{

// The amounts of the ledger reports, on screen and in print, rows and
// totals alike: two decimals, the thousands grouped by the user's
// separator.
inline QString AmountFormat()
{
    return QStringLiteral("#,##0.00");
}

// The header lines of a ledger report, as the window shows them and the
// printed reports print them. A line whose parameter the query lacks stays
// empty (the general ledger has no classifier ranges).
struct TFilterTexts {
    QString EsitusVal;
    QString Kuupaev;
    QString Konto;
    QString Allkonto;
    QString Projekt;
    QString Leping;
    QString Valuuta;
    QString KMKood;
    QString Riik;
    QString PVKlass;
    QString OBJKL;
    QString OMAKAPIT;
    QString TEGEVUSALA;
    QString EMTAK;
    // The four state-accounting codes, only for a company that keeps state
    // accounting.
    QString RRmtpFilt;
};

// The one reading of a ledger query's parameters into header lines.
TFilterTexts FilterTexts(db::Query *query, bool stateAccounting);

// The open company keeps state accounting.
bool CompanyStateAccounting();

// Sets a parameter of the query when the query has it: an empty text or an
// invalid value clears it to NULL, anything else is bound as it is.
void SetQueryParam(db::Query &query, const QString &name, const QVariant &value);

// The plus and minus sums of ALGSALDO, PER_SALDO and LOPPSALDO over a
// dataset's rows, and the sums of D_SUM and K_SUM. The dataset is left on
// its last row.
struct TBalanceTotals {
    double ASPluss = 0, ASMiinus = 0;
    double PSPluss = 0, PSMiinus = 0;
    double LSPluss = 0, LSMiinus = 0;
    double DSum = 0, KSum = 0;
};
TBalanceTotals SumBalanceTotals(db::DataSet &rows);

// A read-only transaction on the open company's database that sees
// committed data and never waits.
std::unique_ptr<db::Transaction> NewReportTransaction();

// Commits the report transaction when it runs and starts it again, so that
// a refresh sees what was committed meanwhile.
void RestartReportTransaction(db::Transaction &transaction);

} // namespace ledger

// The data module of the general ledger: its read transaction and the one
// query that gives PEARAAMAT_L's lines, with PEARAAMAT_L's parameters. A
// ledger filtered by nothing but accounts, dates and a presentation currency
// that every row is in already is read without the procedure, from one plain
// select and one sum of the openings. The caller fills the query's
// parameters before it hands the module to a window.
class TdmPearaamat : public QObject
{
    Q_OBJECT
public:
    explicit TdmPearaamat(QObject *owner = nullptr);
    ~TdmPearaamat() override;

    std::unique_ptr<db::Transaction> trAruTrans;
    std::unique_ptr<db::Query> quPearaamat;
    // The state-accounting filter line: the window builds it, the report
    // prints it.
    QString RRmtpFiltText;

    // The plain way for a command to set a P_... parameter.
    void SetParam(const QString &name, const QVariant &value);
};
