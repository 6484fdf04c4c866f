#pragma once

// The reports a leasing or consumer-credit institution sends to the
// financial supervisor: the balance sheet and income statement valued through
// the FI row mappings, the four consumer-credit reports from the contracts
// and their journal rows, and the XML file of each. Data only: the window
// that shows them lives elsewhere.

#include "platform/xml/xmldom.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace fireports
{

// The report codes of the supervisor.
inline const QString kBilanss = QStringLiteral("6101");
inline const QString kKasumiaruanne = QStringLiteral("6102");
inline const QString kKaibed = QStringLiteral("6103");
inline const QString kJaagid = QStringLiteral("6104");
inline const QString kTarbijad = QStringLiteral("6105");
inline const QString kMahakNouded = QStringLiteral("6106");

// The company parameters the consumer-credit reports are built from.
struct TFiParams {
    QString lepingujaagid; // LEPINGUJAAGID
    QString laenuAndmineRvkl; // LAENU_ANDMINE_RVKL
    QString pohiosaYleAja; // POHIOSA_YLE_AJA
    QString intressidYleAja; // INTRESSID_YLE_AJA
    QString sissenoudmisKontod; // FI_SISSENOUDMISKULUD_KONTOD
    QString sissenoudmisSuund; // FI_SISSENOUDMISKULUD_SUUND
    QDate sissenoudmisAlates; // FI_SISSENOUDMISKULUD_ALATES_KUUP
    QString mahakandmineKontod; // LAENU_MAHAKANDMINE_KONTOD
    QString mahakandmineSuund; // LAENU_MAHAKANDMINE_SUUND
};
// The parameters of the open company.
TFiParams ReadFiParams();

// How the amounts of the journal rows add up; a value outside the four
// gives the fallback.
QString FiDirection(const QString &value, const QString &fallback);

// One amount of a contract: a sub-select over the contract's journal rows.
struct TFiJournalSum {
    QString direction; // "D-K", "D", "K" or "K-D"
    bool fromStart = false; // from :PER_ALGUS, else everything to :PER_LOPP
    QDate fromDate; // a fixed start instead (when valid)
    int overdueDays = 0; // only rows due more than this many days before the period end
    bool matchSubAccount = false;
    QString accountParam; // the parameter the account filter came from, for the refusal
    QString accountFilter;
    QString cashFlowFilter;
};
// The sub-select, reading the contract as LI and the presentation currency
// as given. An empty account filter is refused: without it every journal row
// of the contract would count.
QString FiJournalSumSql(const TFiJournalSum &sum, const QString &currency);

// The SQL of the four consumer-credit queries, built from the parameters;
// they take :PER_ALGUS and :PER_LOPP.
struct TFiQueries {
    QString kaibed, jaagid, tarbijad, mahakNouded;
};
TFiQueries BuildFiQueries(const TFiParams &params, const QString &currency);

// One row of the balance sheet or the income statement; a row whose formula
// gave no value has no sum.
struct TFiStatementRow {
    QString rowSymbol;
    QString selgitus;
    QString formula;
    std::optional<double> summa;
};

// An FI report type and its rows as the mapping module holds them.
struct TFiRowSource {
    QString rowSymbol;
    QString selgitus;
    QString generalFormula;
    QString companyFormula;
};
struct TFiTypeSource {
    int typeId = 0;
    QString code;
    QDate alates; // invalid = no start
    QDate kuni; // invalid = open-ended
};
// The first type of the code whose use covers the day, or -1.
int FindFiType(const std::vector<TFiTypeSource> &types, const QString &code, const QDate &day);

// Values a formula: found false when the link names nothing computable.
using TFiValuer = std::function<double(const QString &formula, bool &found)>;
std::vector<TFiStatementRow> FillFiStatement(const std::vector<TFiRowSource> &rows, const TFiValuer &value);

// The statement of the code for the period end from the mapping module and
// the statement cache; the cache must exist.
std::vector<TFiStatementRow> ComputeFiStatement(const QString &code, const QDate &perLopp);

// The statement cache's parameters of a run.
struct TFiPeriod {
    QDate perAlgus, perLopp;
    bool vordlus = false;
    QDate vpAlgus, vpLopp;
    int ymardus = 0; // 0 "0,01", 1 "1,00", 2 "1 000"
    QString esitusVal;
};
QStringList FiCacheParams(const TFiPeriod &period);

// The writer of the files and the user the files name.
struct TFiSender {
    QString from; // FI_ARUANDESUBJEKTI_KOOD
    QString name; // first and last name
    QString mail;
    QString phone;
};

// A table of a consumer-credit report: its columns in order, whether each is
// a fixed-point column with its decimals (0 for any other), and its rows.
struct TFiTable {
    QStringList columns;
    std::vector<int> fixedDecimals;
    std::vector<std::vector<QVariant>> rows;
};

// The file name of a report, as "ABC-2015-12-31-FI-6101.xml".
QString FiReportFileName(
    const QString &firKood, const QString &code, const QDate &perAlgus, const QDate &perLopp);

// The document of the balance sheet or the income statement. A row without
// a value refuses the file with the rows named: a missing value must not
// reach the supervisor as 0.
IXMLDocument FiStatementXml(const QString &code, const QDate &perLopp, const TFiSender &sender,
    const QDateTime &now, const std::vector<TFiStatementRow> &rows);
// The document of a consumer-credit report.
IXMLDocument FiTableXml(const QString &code, const QDate &perLopp, const TFiSender &sender,
    const QDateTime &now, const TFiTable &table);

} // namespace fireports
