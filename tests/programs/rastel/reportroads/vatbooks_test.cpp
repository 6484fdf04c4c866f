// The demo company's books against its VAT returns, month by month, as a
// bookkeeper checks them before filing: every row on a VAT account carries
// its VAT code, and the return that the return's own window makes reads
// every one of them, its annex every invoice behind its lines.

#include "tests/support/road/road.h"

#include "common/dbcore/maindata.h"
#include "common/declarations/kmdinf.h"
#include "common/declarations/vdaru.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"

#include <QDate>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace vatbooksroadtest
{
namespace
{

// The demo chart's VAT accounts: the output VAT and the input VAT of home
// purchases, also on the standard chart's account that books taken over
// from it use.
const QString kVatAccounts = QStringLiteral("'1560', '21161', '2210'");
const QString kOutputVat = QStringLiteral("2210");

qint64 cents(double amount)
{
    return std::llround(amount * 100);
}

double number(const QVariant &value)
{
    return value.isNull() ? 0 : value.toDouble();
}

// The rate of each VAT code that taxes (a rate above 0); the other codes
// (0%, exempt, no turnover) leave no VAT to declare.
std::map<QString, double> taxingRates(road::Rastel &rastel)
{
    std::map<QString, double> rates;
    for (const QVariantList &r : rastel.companyRows(
             QStringLiteral("SELECT TRIM(KOOD), MAAR FROM KM_MAARAD WHERE MAAR > 0 AND RIIGI_KOOD = 'EE'")))
        rates[r[0].toString()] = r[1].toDouble();
    return rates;
}

// The return of a month as the window makes it from the menu's command.
std::unique_ptr<TfmKMD_INF> openReturn(int year, int month, bool threshold)
{
    const auto types = road::Rastel::commonRows(
        QStringLiteral("SELECT KMD_ARU_TYYP_ID FROM KMD_ARU_TYYP WHERE KPLAAN_ID = 'EE' ORDER BY 1"));
    auto w = std::make_unique<TfmKMD_INF>();
    w->SetReportParams(year, month, threshold, QStringLiteral("EUR"), types.value(0).value(0).toInt());
    w->RunReport();
    return w;
}

// The main part's values by element.
std::map<QString, double> mainPart(TfmKMD_INF &w)
{
    std::map<QString, double> lines;
    db::MemTable &t = *w.tamPohiOsa;
    for (t.First(); !t.Eof(); t.Next())
        lines[t.FieldByName(QStringLiteral("ROW_SYMBOL"))->AsString().trimmed()]
            = t.FieldByName(QStringLiteral("SUMMA"))->IsNull()
            ? 0
            : t.FieldByName(QStringLiteral("SUMMA"))->AsFloat();
    return lines;
}

// Every invoice of an annex list, whichever partner the window stands on.
QList<QVariantMap> annexRows(db::MemTable &list)
{
    list.setFiltered(false);
    QList<QVariantMap> rows;
    for (list.First(); !list.Eof(); list.Next()) {
        QVariantMap row;
        for (const char *name : { "KANDE_NR", "DOK_TEG_NR", "ARVED_SUM_KM_MAKSUST_20",
                 "ARVED_SUM_KM_MAKSUST_9", "KREEDIT_SUM_MAKSUST_20", "KREEDIT_SUM_MAKSUST_9", "KM_MAAR_20",
                 "KM_MAAR_9", "ARVED_MAARAD", "KREEDIT_MAARAD" }) {
            const db::Field *f = list.FindField(QLatin1String(name));
            if (f) row.insert(QLatin1String(name), f->IsNull() ? QVariant() : f->Value());
        }
        rows << row;
    }
    return rows;
}

QStringList partnerNames(TfmKMD_INF &w)
{
    QStringList names;
    db::DataSet &q = *w.tamAruanne;
    for (q.First(); !q.Eof(); q.Next())
        names << q.FieldByName(QStringLiteral("PART_NIMI"))->AsString().trimmed();
    return names;
}

} // namespace

// For every month with VAT: each standard-rate and reduced-rate sale's VAT
// on the output VAT account is its taxable sum in the annex at its rate,
// the return's lines 1 and 2 are the annex's taxable sums, and line 5 is
// the month's input VAT on the VAT accounts, all to the cent; no row of the
// books on a VAT account or on a revenue account is left without a code,
// and the annex of every month passes its partner check.
TEST(RastelRoad, EachMonthsVatReturnReadsEveryRowOnTheVatAccountsByItsCode)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));

    const auto uncoded = rastel.companyRows(QStringLiteral(
        "SELECT H.KANDE_NR, TRIM(R.KONTO_NR) FROM KANDE_READ R JOIN KANDE_HEAD H ON H.HEAD_ID = R.HEAD_ID "
        "WHERE R.STATE = 0 AND R.KM_KOOD IS NULL AND (R.KONTO_NR IN (%1) OR R.KONTO_NR STARTING WITH '4')")
                                                .arg(kVatAccounts));
    for (const QVariantList &r : uncoded)
        ADD_FAILURE() << "entry " << r[0].toInt() << " has a row on " << r[1].toString().toStdString()
                      << " without a VAT code";

    const std::map<QString, double> rates = taxingRates(rastel);
    ASSERT_FALSE(rates.empty());
    QStringList taxing;
    for (const auto &[code, rate] : rates)
        taxing << QLatin1Char('\'') + code + QLatin1Char('\'');
    const QString taxingCodes = taxing.join(QStringLiteral(", "));

    const auto months = rastel.companyRows(
        QStringLiteral("SELECT DISTINCT EXTRACT(YEAR FROM KANDE_KUUP), EXTRACT(MONTH FROM KANDE_KUUP) FROM "
                       "KANDE_READ WHERE STATE = 0 AND KONTO_NR IN (%1) ORDER BY 1, 2")
            .arg(kVatAccounts));
    ASSERT_GE(months.size(), 12);
    for (const QVariantList &m : months) {
        const int year = m[0].toInt(), month = m[1].toInt();
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(month).arg(year).toStdString());
        const QDate first(year, month, 1);
        const QString period
            = QStringLiteral("R.STATE = 0 AND R.KANDE_KUUP BETWEEN '%1' AND '%2'")
                  .arg(first.toString(Qt::ISODate), first.addMonths(1).addDays(-1).toString(Qt::ISODate));

        // The books: the output VAT of each entry and the month's input VAT,
        // at the codes that tax.
        std::map<int, qint64> outputVat;
        for (const QVariantList &r : rastel.companyRows(
                 QStringLiteral("SELECT H.KANDE_NR, SUM(COALESCE(R.K_SUM, 0) - COALESCE(R.D_SUM, 0)) FROM "
                                "KANDE_READ R JOIN KANDE_HEAD H ON H.HEAD_ID = R.HEAD_ID WHERE %1 AND "
                                "R.KONTO_NR = '%2' AND R.KM_KOOD IN (%3) GROUP BY 1")
                     .arg(period, kOutputVat, taxingCodes)))
            outputVat[r[0].toInt()] = cents(r[1].toDouble());
        const qint64 inputVat = cents(number(
            rastel
                .companyRows(QStringLiteral("SELECT SUM(COALESCE(R.D_SUM, 0) - COALESCE(R.K_SUM, 0)) FROM "
                                            "KANDE_READ R WHERE %1 AND R.KONTO_NR IN (%2) AND R.KONTO_NR <> "
                                            "'%3' AND R.KM_KOOD IN (%4)")
                                 .arg(period, kVatAccounts, kOutputVat, taxingCodes))
                .value(0)
                .value(0)));

        auto w = openReturn(year, month, false);
        const std::map<QString, double> lines = mainPart(*w);
        const auto line = [&lines](const char *symbol) {
            const auto found = lines.find(QString::fromUtf8(symbol));
            return found == lines.end() ? 0 : cents(found->second);
        };
        EXPECT_EQ(line("inputVatTotal"), inputVat);

        // The annex: one row per sales invoice with its taxable sum on each
        // line and the rate it was taxed at there.
        qint64 standard = 0, reduced = 0;
        std::set<int> annexed;
        for (const QVariantMap &r : annexRows(*w->tamMyygid)) {
            const int entry = r.value(QStringLiteral("KANDE_NR")).toInt();
            SCOPED_TRACE(r.value(QStringLiteral("DOK_TEG_NR")).toString().toStdString());
            const double at20 = number(r.value(QStringLiteral("ARVED_SUM_KM_MAKSUST_20")))
                + number(r.value(QStringLiteral("KREEDIT_SUM_MAKSUST_20")));
            const double at9 = number(r.value(QStringLiteral("ARVED_SUM_KM_MAKSUST_9")))
                + number(r.value(QStringLiteral("KREEDIT_SUM_MAKSUST_9")));
            standard += cents(at20);
            reduced += cents(at9);
            // Each rate of a line with its own taxable sum.
            qint64 vat = 0;
            for (const char *side : { "ARVED_MAARAD", "KREEDIT_MAARAD" })
                for (const KmdRateSum &t : KmdRateSumsOf(r.value(QLatin1String(side)).toString()))
                    vat += std::llround(t.sum * t.rate);
            EXPECT_EQ(outputVat[entry], vat) << "entry " << entry;
            annexed.insert(entry);
        }
        for (const auto &[entry, vat] : outputVat)
            EXPECT_TRUE(vat == 0 || annexed.count(entry))
                << "entry " << entry << " books VAT beside the return";
        // The standard rates of their time share line 1, the file's one
        // standard element; each reduced rate has a line of its own.
        EXPECT_EQ(line("transactions20"), standard);
        EXPECT_EQ(line("transactions9") + line("2¹") + line("2²"), reduced);
        // Line 4 is the VAT charged as the books hold it; 12 and 13 what is
        // payable or refundable after the input VAT.
        qint64 charged = 0;
        for (const auto &[entry, vat] : outputVat)
            charged += vat;
        EXPECT_EQ(line("4"), charged);
        EXPECT_EQ(line("12"), std::max<qint64>(charged - inputVat, 0));
        EXPECT_EQ(line("13"), std::max<qint64>(inputVat - charged, 0));
        // Each month's return can be filed: every partner of its annex is
        // known, or a natural person whom the annex leaves out.
        auto filed = openReturn(year, month, true);
        EXPECT_TRUE(filed->CheckPartners()) << rastel.boxes().seenTexts().join('\n').toStdString();
    }
}

// November 2026, the month before the demo's last: its sales and purchases
// are all in the return. The annex with its threshold lists the home buyers
// and sellers whose month reaches it, the 0% turnover is on line 3 with the
// supplies to other member states on 3.1 (their goods on 3.1.1) and the
// export on 3.2; the EU sales list holds the same supplies.
TEST(RastelRoad, TheVatReturnOfNovember2026ShowsEverySaleAndPurchaseOfTheMonth)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const auto partnerOf = [&](const char *invoice) {
        return rastel
            .companyRows(
                QStringLiteral("SELECT TRIM(P.FULL_NAME) FROM KANDE_HEAD H JOIN KANDE_READ R ON "
                               "R.HEAD_ID = H.HEAD_ID JOIN PART_AK_VAST V ON V.ALLKONTO_NR = "
                               "R.ALLKONTO_NR AND V.AKG_ID = 1 JOIN PARTNER P ON P.PART_ID = V.PART_ID "
                               "WHERE H.STATE = 0 AND H.DOK_TEG_NR = '%1' AND R.ALLKONTO_NR IS NOT NULL")
                    .arg(QLatin1String(invoice)))
            .value(0)
            .value(0)
            .toString();
    };
    // The revenue of the month's entries that the condition on the head
    // names, on the accounts the condition on the row names.
    const auto revenue = [&](const QString &heads, const QString &accounts) {
        return cents(
            number(rastel
                       .companyRows(QStringLiteral(
                           "SELECT SUM(COALESCE(R.K_SUM, 0) - COALESCE(R.D_SUM, 0)) FROM KANDE_READ R "
                           "JOIN KANDE_HEAD H ON H.HEAD_ID = R.HEAD_ID WHERE R.STATE = 0 AND "
                           "R.KANDE_KUUP BETWEEN '2026-11-01' AND '2026-11-30' AND (%1) AND (%2)")
                                        .arg(heads, accounts))
                       .value(0)
                       .value(0)));
    };

    auto w = openReturn(2026, 11, true);
    const QStringList listed = partnerNames(*w);
    for (const char *invoice : { "1120", "1122", "1124", "HU-3025", "TO-3060" }) {
        const QString partner = partnerOf(invoice);
        EXPECT_FALSE(partner.isEmpty()) << invoice;
        EXPECT_TRUE(listed.contains(partner)) << invoice << " " << partner.toStdString() << " not in "
                                              << listed.join(QStringLiteral(", ")).toStdString();
    }
    QStringList bought;
    for (const QVariantMap &r : annexRows(*w->tamOstud))
        bought << r.value(QStringLiteral("DOK_TEG_NR")).toString().trimmed();
    // The printer paid by card at once is there beside the invoices on
    // credit, and its seller reaches the threshold with it.
    for (const char *invoice : { "TO-3060", "BA-3046", "HU-3025", "VA-3053", "KO-3032", "KO-K261117" })
        EXPECT_TRUE(bought.contains(QLatin1String(invoice))) << invoice;
    EXPECT_TRUE(listed.contains(QStringLiteral("Kontoritarbed OÜ")))
        << listed.join(QStringLiteral(", ")).toStdString();
    QStringList sold;
    for (const QVariantMap &r : annexRows(*w->tamMyygid))
        sold << r.value(QStringLiteral("DOK_TEG_NR")).toString().trimmed();
    for (const char *invoice : { "1120", "1121", "1122", "1123", "1124", "1125", "1126", "1129" })
        EXPECT_TRUE(sold.contains(QLatin1String(invoice))) << invoice;

    const std::map<QString, double> lines = mainPart(*w);
    const auto line = [&lines](const char *symbol) {
        const auto found = lines.find(QString::fromUtf8(symbol));
        return found == lines.end() ? 0 : cents(found->second);
    };
    const QString euInvoices = QStringLiteral("H.DOK_TEG_NR IN ('261104', '261105', '1127', '1128')");
    const QString exports = QStringLiteral("H.TEH_LIIK = 'EKSPORT'");
    const QString onRevenue = QStringLiteral("R.KONTO_NR STARTING WITH '4'");
    const qint64 eu = revenue(euInvoices, onRevenue);
    const qint64 exported = revenue(exports, onRevenue);
    EXPECT_GT(eu, 0);
    EXPECT_GT(exported, 0);
    EXPECT_EQ(line("euSupplyInclGoodsAndServicesZeroVat"), eu);
    EXPECT_EQ(line("euSupplyGoodsZeroVat"), revenue(euInvoices, QStringLiteral("R.KONTO_NR = '4010'")));
    EXPECT_EQ(line("exportZeroVat"), exported);
    EXPECT_EQ(line("transactionsZeroVat"), eu + exported);

    // The EU sales list of the month, in cents, holds the same supplies,
    // every buyer known.
    ASSERT_TRUE(dmTolvarMainData);
    TdmVDAru list(*dmTolvarMainData);
    list.Kuu = 11;
    list.Aasta = 2026;
    list.EsitusValuuta = QStringLiteral("EUR");
    list.RoundMode = 0;
    list.Calculate();
    EXPECT_EQ(list.ProblemCount, 0);
    EXPECT_EQ(cents(list.KaupKokku), line("euSupplyGoodsZeroVat"));
    EXPECT_EQ(cents(list.KaupKokku + list.TeenusKokku), eu);
}

} // namespace vatbooksroadtest
