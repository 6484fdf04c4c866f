#pragma once

// The monthly VAT return "KMD" with its INF annex: the sales (part A) and
// purchase (part B) invoices per partner gathered from the journal by fixed
// account and VAT-code rules, the main part valued through value links into
// designed statements, and the declaration file.

#include "common/finders/filtertext.h"
#include "common/shell/lihtarubaas.h"
#include "platform/xml/xmldom.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QTabWidget;
class TAruMasterRida;
class TAruanne;
class TdmMainData;

namespace db
{
class DataSet;
class MemTable;
class Transaction;
}

// The INF annex lists a partner only from this total of a month on; a
// general parameter of the chart of accounts may set another.
inline constexpr double KMDInfPiirSumma = 1000;
// "KMD_INF_PIIRSUMMA" of the company's chart, KMDInfPiirSumma when it is
// empty or no number.
double KmdInfPiirSumma(TdmMainData &dm);
// The parameter's text read as the threshold: a point or a comma as the
// decimal separator; KMDInfPiirSumma when it is empty or no number.
double KmdInfPiirSummaOf(const QString &text);

// Which journal rows the annex reads: conditions over the row R (or X, a
// row of the same entry, and XK, its account in the chart) of the sales
// and purchase lists. The annex lists the invoices behind the main part's
// lines, so the rules come from the statement rows those lines read; a
// form whose lines read no journal rows leaves the fixed accounts of the
// standard chart.
struct KmdAnnexRules {
    // The line of the return a sales row stands on: 1 the standard rates,
    // 2 the reduced ones, 3 the zero rate, 0 none.
    QString salesLine;
    // Sales rows of the special arrangements, and rows that count without
    // their sum.
    QString specialSales;
    QString withoutSum;
    // On X: the rows that name the buyer's or the seller's sub-account.
    QString receivables;
    QString payables;
    // Input VAT rows, and those of the reverse charge.
    QString inputVat;
    QString reverseCharge;
    // On X: the invoice's total with VAT is credit less debit of these rows,
    // plus those of the reverse charge's VAT when the entry has rows of
    // acquisitions.
    QString purchaseTotal;
    QString reverseChargeTotal;
    QString acquisitions;
    // The values of the filters, bound when the lists open.
    QList<TFilterParam> params;
};
KmdAnnexRules KmdFixedAnnexRules();
// The rules of a form whose lines 1, 2, 3 and 5 read these statement rows;
// a line without its row (null) or whose row filters no journal rows adds
// nothing. A side none of whose lines reads journal rows keeps the fixed
// rules.
KmdAnnexRules KmdAnnexRulesOf(const TAruMasterRida *standard, const TAruMasterRida *reduced,
    const TAruMasterRida *zero, const TAruMasterRida *inputVat);
// The same where a kind of line is several lines of the form, one per rate
// (24 %, 22 %, 20 % are all standard rates): a journal row counts on the
// kind when any of its rows reads it.
using KmdRowList = QList<const TAruMasterRida *>;
KmdAnnexRules KmdAnnexRulesOf(const KmdRowList &standard, const KmdRowList &reduced, const KmdRowList &zero,
    const KmdRowList &inputVat);
// Which kind of line a main-part symbol is for the annex: 1 a standard
// rate, 2 a reduced rate, 3 the zero rate, 5 the input VAT, 0 none. The
// file's elements and the form's lines that the file has no element for
// ("1¹", "2²") both count.
int KmdAnnexLineOf(const QString &symbol);
// The statement row a main-part line's value link names in the company's
// or the common database; null when it names none. The description goes
// to the holder.
const TAruMasterRida *KmdLinkedRow(TdmMainData &dm, const QString &link, std::unique_ptr<TAruanne> &holder);
// Below this rate a VAT rate is a reduced one.
inline constexpr double KmdReducedRateBelow = 20;

// The sales and purchase lists, one row per invoice, with :PER_ALGUS and
// :PER_LOPP; and the partner list as one statement that embeds them as
// derived tables, with :PIIRSUMMA too when the threshold applies, for a
// reader that has not the lists at hand (the window sums the lists it read).
// The sales list carries, per side, the taxable sums of each rate of lines
// 1 and 2 as "rate=sum" items joined by ";" (ARVED_MAARAD, KREEDIT_MAARAD),
// so that an invoice at two rates of one line is filed at each of them.
QString KmdMyygidSql(const KmdAnnexRules &rules = KmdFixedAnnexRules());
struct KmdRateSum {
    double rate = 0;
    double sum = 0;
};
// The items of such a text, the highest rate first.
QList<KmdRateSum> KmdRateSumsOf(const QString &text);
QString KmdOstudSql(const KmdAnnexRules &rules = KmdFixedAnnexRules());
QString KmdPartnerSql(const QString &salesSql, const QString &purchasesSql, bool threshold);
// The partner list of KmdPartnerSql made from the lists' rows: the same
// rows, columns and order, the sums to the fourth decimal as the statement
// gives them. The partners' register columns and the names of the
// sub-accounts without a partner are read through the transaction.
void KmdFillPartnerList(db::MemTable &partners, db::DataSet &sales, db::DataSet &purchases, bool threshold,
    double piirsumma, db::Transaction &tr);

// An amount of the file: a point, no thousands separator, at most two
// decimals with trailing zeros dropped ("1234.5", "-25", "1000").
QString KmdAmountText(double value);
// The main-part elements of the file in their order.
const QStringList &KmdPohiOsaElements();
// The line of the tax board's form that a main-part element fills ("1",
// "5.1"); a symbol that is no element of the file stays as it is.
QString KmdPohiOsaLine(const QString &symbol);

// "KMD-FIRMA1-2018-03_D_A_B.xml".
QString KmdProposedFileName(
    const QString &companyCode, int year, int month, bool pohiOsa, bool infA, bool infB);

class TfmKMD_INF : public TfmLihtAruBaas
{
    Q_OBJECT
public:
    explicit TfmKMD_INF(QWidget *owner = nullptr);
    ~TfmKMD_INF() override;

    // What the period dialog's command hands over before RunReport: the
    // threshold switch is the dialog's "INF: alates ..." box, the currency
    // only named in texts, the form the KMD_ARU_TYYP_ID.
    void SetReportParams(int year, int month, bool threshold, const QString &currency, int kmdAruTyypId);

    int Aasta = 0;
    int Kuu = 0;
    bool PiirsummaKasutusel = true;
    QString ValuutaText;
    int KmdAruTyypId = 0;
    QDate PerAlgus, PerLopp;
    // Read when the report runs.
    double Piirsumma = KMDInfPiirSumma;
    KmdAnnexRules AnnexRules;

    std::unique_ptr<db::Query> quMyygid;
    std::unique_ptr<db::Query> quOstud;
    // The partner list the report's grid shows, summed from the lists: the
    // lists are read once, not again inside a statement of the partners.
    std::unique_ptr<db::MemTable> tamAruanne;
    // The lists as the grids show them: the queries' rows, filtered on the
    // client by the current partner.
    std::unique_ptr<db::MemTable> tamMyygid;
    std::unique_ptr<db::MemTable> tamOstud;
    std::unique_ptr<db::MemTable> tamPohiOsa;

    QSplitter *Splitter2 = nullptr;
    QSplitter *Splitter3 = nullptr;
    QWidget *panPohiOsa = nullptr;
    QTableView *dgrPohiOsa = nullptr;
    QWidget *Panel2 = nullptr;
    QTabWidget *pcDetailPages = nullptr;
    QWidget *tabMyygid = nullptr;
    QWidget *tabOstud = nullptr;
    QTableView *DBGrid2 = nullptr;
    QTableView *DBGrid3 = nullptr;
    QAction *SalvestaXML1 = nullptr;

    void RestoreFormPos() override;
    bool PrepareExport(TBaasTxtExport &exporter) override;
    void Refresh() override;
    void RunReport() override;
    void SetParams() override;

    // Reads the lists and makes the partner list of them.
    void ReadLists();
    void quAruanneBeforeClose();
    void quMyygidBeforeOpen(db::Query &query);
    bool quMyygidFilterRecord(db::DataSet &row);
    void quAruanneAfterScroll();
    void DBGrid2DblClick(QTableView *grid);
    QString quAruannePART_NIMIGetText(const db::Field &field);
    QString quAruanneISIKU_TYYPGetText(const db::Field &field);
    void SalvestaXML1Click();

    void FillPohiOsa();
    // The annex's rules from the statement rows of the form's lines.
    KmdAnnexRules ReadAnnexRules();
    bool IsAnnexPartner();
    bool CheckPartners();
    // The main-part lines that the file would carry but whose value link
    // found nothing, "form line - SELGITUS" a line.
    QStringList MissingPohiOsaLines();
    // The entries of the chosen annexes' invoices that have no number.
    QList<int> UnnumberedInvoices(bool infA, bool infB);
    bool SaveXml(const QString &fileName, bool pohiOsa, bool infA, bool infB);

    // The file (kmdxml.cpp).
    bool WriteXml(
        const QString &fileName, bool pohiOsa, bool infA, bool infB, bool myygidOlemas, bool ostudOlemas);
    IXMLDocument BuildXml(bool pohiOsa, bool infA, bool infB, bool myygidOlemas, bool ostudOlemas);
    void WritePohiOsaValue(const QString &name, const IXMLNode &parent, int decimals);
    void WriteSaleLine(const IXMLNode &annex, const QString &taxRate, double invoiceSum, double taxableSum,
        const QString &comment);
    void WritePurchaseLine(const IXMLNode &annex, const QString &comment, double totalWithVat, double vat);

private:
    // Calls visit on each partner of the list that the annex takes, in the
    // list's order and standing on it, with its rows of the sales and of the
    // purchase list as positions in the lists unfiltered, in which the lists
    // stand meanwhile: each list is walked once, not once a partner.
    void forEachAnnexPartner(
        const std::function<void(const std::vector<int> &sales, const std::vector<int> &purchases)> &visit);
    void buildWindow();
    void setUpPartnerFields(db::DataSet &ds);
    void setUpDetailFields(db::DataSet &ds);
    void refilterDetails();
    // The partner's name as the list shows it.
    QString partnerDisplayName();
    bool m_filling = false;
};
