#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace db
{
class DataSet;
class Transaction;
}

namespace warehouse
{

// What the opener of the Intrastat window sets before a run.
struct TIntrastatSettings {
    int suund = 0; // 0 both flows, 1 dispatches only, 2 arrivals only
    QDate perAlgus; // null: open end
    QDate perLopp;
    bool tehLiikOk = false; // only rows that carry an Intrastat transaction kind
    QString esitusVal; // presentation currency of the cost
    bool koikLiikumised = false; // the goods dispatches and arrivals report
    int partId = 0; // only with koikLiikumised
    // Stands in for any warehouse or partner without a country; a company
    // without one counts as "EE".
    QString companyCountry;
};

// An Estonian message when the settings cannot be run, else empty.
QString CheckIntrastatSettings(const TIntrastatSettings &settings);

// The report statement: one SELECT per flow and source joined by UNION ALL.
QString BuildIntrastatQuery(const TIntrastatSettings &settings);

// One summed row of the report.
struct TIntrastatRow {
    QString voog; // "L" or "S"
    QString tehLiik;
    QString incoterm;
    QString incotermKoht;
    int transpLiik = 0;
    QString lahteRiik;
    QString sihtRiik;
    QString paritoluRiik;
    QString cn8;
    QString cn8Nimi;
    QString valKood;
    double kokkuSoodVal = 0;
    double netokaal = 0;
    double kogus = 0;
    QString knYhik;
    double soetusSumma = 0;
    // The country of the company's side: departure for a dispatch, else
    // destination.
    QString OwnCountry() const { return voog == QLatin1String("L") ? lahteRiik : sihtRiik; }
};

// One flow header: a flow and the company's side country.
struct TIntrastatHeader {
    QString voog;
    QString voogNimi; // "Lähetamine" or "Saabumine"
    QString omaRiik;
};

struct TIntrastatResult {
    std::vector<TIntrastatHeader> headers;
    std::vector<TIntrastatRow> rows;
    // The rows of one header, in load order.
    std::vector<const TIntrastatRow *> RowsOf(const TIntrastatHeader &header) const;
};

// Adds the rows to the result and their headers in order of first
// appearance. In the Intrastat report a row passes only when both countries
// are EU countries by isEu; the goods movements report takes every row.
void AddIntrastatRows(TIntrastatResult &result, const std::vector<TIntrastatRow> &rows, bool koikLiikumised,
    const std::function<bool(const QString &)> &isEu);

// The document rows behind one summed row, in date order. The summed row's
// fields VOOG, VAL_KOOD, ISTAT_TEH_LIIK_KOOD, INCOTERM_KOOD, INCOTERM_KOHT,
// TRANSP_LIIK_ID, ART_RIIGI_KOOD_P, CN8, KN_YHIK_KOOD, LAHTE_RIIK and
// SIHT_RIIK enter as parameters of the same names.
QString BuildIntrastatDetailQuery(const TIntrastatSettings &settings);

// The rows of an open report statement, from its first row.
std::vector<TIntrastatRow> ReadIntrastatRows(db::DataSet &query);

// Runs the report in the transaction and loads its result.
TIntrastatResult RunIntrastat(const TIntrastatSettings &settings, db::Transaction &transaction,
    const std::function<bool(const QString &)> &isEu);

// The parameter lines of the window and its caption.
QStringList IntrastatParamLines(const TIntrastatSettings &settings);
QString IntrastatCaption(const TIntrastatSettings &settings);

// Which codes of a row are not in the public code lists of the declaration
// (transaction nature, Incoterms, mode of transport); empty codes are not
// reported, the declaration's own checks ask for those.
QStringList IntrastatCodeProblems(const TIntrastatRow &row);
bool IsIntrastatTransactionNature(const QString &code);
bool IsIncotermCode(const QString &code);
bool IsIntrastatTransportMode(int code);

} // namespace warehouse
