/*
 * Turns the computed VAT return into an XML tree: a short header, then the main part and the two
 * annexes as the flags ask. WriteXml calls BuildXml and saves its document; BuildXml fills the
 * main part through WritePohiOsaValue and the annexes through WriteSaleLine and WritePurchaseLine.
 * Those line writers take invoice and partner details from the current records of tamMyygid,
 * tamOstud and tamAruanne, so the record must be set before they are called. The table of
 * main-part elements decides both the order of the body and the form line shown for a symbol.
 */
#include "common/declarations/kmdinf.h"

#include "common/dbcore/maindata.h"
#include "common/payments/ibanhelpers.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"

namespace
{

// The element is added even when the text is empty, so a caller that wants it left out must test
// the value first.
IXMLNode kmdAppend(const IXMLNode &parent, const char *name, const QString &text)
{
    IXMLNode child = parent->AddChild(QLatin1String(name));
    child->SetText(text);
    return child;
}

// A null rate gives an empty text, which stays distinct from a rate of 0.
QString kmdRate(const db::DataSet &ds, const char *name)
{
    const db::Field *field = ds.FieldByName(QLatin1String(name));
    return field->IsNull() ? QString() : payments::FloatToXmlStr(field->AsFloat(), 2, false);
}

// Gives year, month and day with leading zeros, so 5 March 2024 becomes 2024-03-05; a null date
// gives an empty text.
QString kmdDate(const db::DataSet &ds, const char *name)
{
    const db::Field *field = ds.FieldByName(QLatin1String(name));
    return field->IsNull() ? QString() : field->AsDate().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// Uses the same format as kmdRate, so a tax rate reads alike whether it comes from a rate list or
// from a rate column.
QString KmdAmountText(double value)
{
    return payments::FloatToXmlStr(value, 2, false);
}

namespace
{

// The main-part elements in the file's order, each with its line on the
// tax board's form; the two car counts stand beside their VAT lines.
const struct {
    // Serves as XML element name and as ROW_SYMBOL key in tamPohiOsa, so a change here must be
    // matched in the rows of that table.
    const char *element;
    // Kept as text because values such as "3.1.1" and "5.3 arv" are not numbers.
    const char *line;
} kPohiOsaLines[] = {
    { "transactions20", "1" },
    { "selfSupply20", "1.1" },
    { "transactions9", "2" },
    { "selfSupply9", "2.1" },
    { "transactionsZeroVat", "3" },
    { "euSupplyInclGoodsAndServicesZeroVat", "3.1" },
    { "euSupplyGoodsZeroVat", "3.1.1" },
    { "exportZeroVat", "3.2" },
    { "salePassengersWithReturnVat", "3.2.1" },
    { "inputVatTotal", "5" },
    { "importVat", "5.1" },
    { "fixedAssetsVat", "5.2" },
    { "carsVat", "5.3" },
    { "numberOfCars", "5.3 arv" },
    { "carsPartialVat", "5.4" },
    { "numberOfCarsPartial", "5.4 arv" },
    { "euAcquisitionsGoodsAndServicesTotal", "6" },
    { "euAcquisitionsGoods", "6.1" },
    { "acquisitionOtherGoodsAndServicesTotal", "7" },
    { "acquisitionImmovablesAndScrapMetalAndGold", "7.1" },
    { "supplyExemptFromTax", "8" },
    { "supplySpecialArrangements", "9" },
    { "adjustmentsPlus", "10" },
    { "adjustmentsMinus", "11" },
};

} // namespace

// The list is built on the first call and kept for the life of the program, so callers may hold
// the reference.
const QStringList &KmdPohiOsaElements()
{
    static const QStringList names = [] {
        QStringList list;
        for (const auto &line : kPohiOsaLines)
            list << QString::fromLatin1(line.element);
        return list;
    }();
    return names;
}

// The match is exact, case included: "exportZeroVat" gives "3.2", while an unknown symbol comes
// back unchanged.
QString KmdPohiOsaLine(const QString &symbol)
{
    for (const auto &line : kPohiOsaLines)
        if (symbol == QLatin1String(line.element)) return QString::fromLatin1(line.line);
    return symbol;
}

// With an empty fileName the tree is still built, which moves the datasets' records, but nothing
// is saved.
bool TfmKMD_INF::WriteXml(
    const QString &fileName, bool pohiOsa, bool infA, bool infB, bool myygidOlemas, bool ostudOlemas)
{
    IXMLDocument document = BuildXml(pohiOsa, infA, infB, myygidOlemas, ostudOlemas);
    if (!fileName.isEmpty()) document->SaveToFile(fileName);
    return true;
}

// Elements appear in the order they are added here: header, body, sales annex, purchases annex.
// The run moves the current records of tamMyygid and tamOstud and does not put them back.
IXMLDocument TfmKMD_INF::BuildXml(bool pohiOsa, bool infA, bool infB, bool myygidOlemas, bool ostudOlemas)
{
    IXMLDocument document = TXMLDocument::Create();
    document->Options = doNodeAutoCreate | doNodeAutoIndent;
    IXMLNode root = document->GetDocBinding(
        QStringLiteral("vatDeclaration"), [] { return std::make_unique<TXMLNode>(); });
    kmdAppend(root, "taxPayerRegCode", dmMainData ? dmMainData->Company.REGNR : QString());
    kmdAppend(root, "year", QString::number(Aasta));
    kmdAppend(root, "month", QString::number(Kuu));
    kmdAppend(root, "declarationType", QStringLiteral("1"));

    if (pohiOsa) {
        IXMLNode body = root->AddChild(QStringLiteral("declarationBody"));
        const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
        // The flags are turned round: sales present gives noSales "false". They follow the data
        // and not infA or infB, so noSales can be "false" with the sales annex left out.
        kmdAppend(body, "noSales", flag(!myygidOlemas));
        kmdAppend(body, "noPurchases", flag(!ostudOlemas));
        kmdAppend(body, "sumPerPartnerSales", flag(false));
        kmdAppend(body, "sumPerPartnerPurchases", flag(false));
        // Car counts are written without decimals, the sums with two.
        for (const QString &name : KmdPohiOsaElements()) {
            const bool count
                = name == QLatin1String("numberOfCars") || name == QLatin1String("numberOfCarsPartial");
            WritePohiOsaValue(name, body, count ? 0 : 2);
        }
    }

    // An annex with nothing on its side is left out, not written empty.
    IXMLNode sales, purchases;
    // A node left null marks its side as not wanted, and the partner loop tests it.
    if (infA && myygidOlemas) sales = root->AddChild(QStringLiteral("salesAnnex"));
    if (infB && ostudOlemas) purchases = root->AddChild(QStringLiteral("purchasesAnnex"));
    if (!sales && !purchases) return document;

    // Called with one partner's rows, which are record numbers in tamMyygid and tamOstud. The line
    // writers take the partner from tamAruanne, which has to stand on that partner meanwhile.
    forEachAnnexPartner([&](const std::vector<int> &salesRows, const std::vector<int> &purchaseRows) {
        if (sales) {
            for (int row : salesRows) {
                // Must come before the column reads below, which all take the current record.
                tamMyygid->setRecNo(row);
                const QString comment
                    = db::col::number(*tamMyygid, "ERISUS_3") > 0 ? QStringLiteral("03") : QString();
                // Invoices and credit notes of one row go through the same steps, differing only
                // in the columns read.
                const struct {
                    const char *sum, *at20, *at9, *rates;
                } sides[] = { { "ARVED_SUM", "ARVED_SUM_KM_MAKSUST_20", "ARVED_SUM_KM_MAKSUST_9",
                                  "ARVED_MAARAD" },
                    { "KREEDIT_SUM", "KREEDIT_SUM_MAKSUST_20", "KREEDIT_SUM_MAKSUST_9", "KREEDIT_MAARAD" } };
                // The rate the invoice was taxed at on each line, as the
                // register gives it: 24 for a sale at 24 %.
                const QString standardRate = kmdRate(*tamMyygid, "KM_MAAR_20");
                const QString reducedRate = kmdRate(*tamMyygid, "KM_MAAR_9");
                for (const auto &side : sides) {
                    const double sum = db::col::number(*tamMyygid, side.sum);
                    // A side without a sum gets no lines at all, the "02" lines included.
                    if (sum == 0) continue;
                    // Each rate has its own line, also two rates of one
                    // line of the return (24 % and 22 %, 9 % and 13 %).
                    const db::Field *rates = tamMyygid->FindField(QLatin1String(side.rates));
                    // A missing or null column leaves the list empty, and the two fixed rate
                    // columns are used instead.
                    const QList<KmdRateSum> taxed
                        = rates && !rates->IsNull() ? KmdRateSumsOf(rates->AsString()) : QList<KmdRateSum> {};
                    // Every line repeats the whole invoice sum: 600 at 24 % and 400 at 22 % on an
                    // invoice sum of 1000 give two lines, both with invoiceSum 1000, and taxable
                    // sums of 600 and 400.
                    for (const KmdRateSum &t : taxed)
                        WriteSaleLine(sales, KmdAmountText(t.rate), sum, t.sum, comment);
                    // Runs only without a rate list, otherwise the same sales would be written
                    // twice. It gives at most two lines, one for each non-zero column.
                    if (taxed.isEmpty()) {
                        if (const double at20 = db::col::number(*tamMyygid, side.at20); at20 != 0)
                            WriteSaleLine(sales, standardRate, sum, at20, comment);
                        if (const double at9 = db::col::number(*tamMyygid, side.at9); at9 != 0)
                            WriteSaleLine(sales, reducedRate, sum, at9, comment);
                    }
                    // Rows on the special sales accounts are reported by kind,
                    // without a taxable sum.
                    if (db::col::number(*tamMyygid, "ERISUS_2_20") > 0)
                        WriteSaleLine(sales, standardRate, sum, 0, QStringLiteral("02"));
                    // These lines come on top of the taxed ones and carry "02" even where the
                    // row's own comment is "03".
                    if (db::col::number(*tamMyygid, "ERISUS_2_9") > 0)
                        WriteSaleLine(sales, reducedRate, sum, 0, QStringLiteral("02"));
                    // No rate belongs to this kind, so taxRate is written as an empty element.
                    if (db::col::number(*tamMyygid, "ERISUS_2_MUUD") > 0)
                        WriteSaleLine(sales, QString(), sum, 0, QStringLiteral("02"));
                }
            }
        }
        if (purchases) {
            for (int row : purchaseRows) {
                tamOstud->setRecNo(row);
                // One code is given for a row: when both columns are positive, "11" wins over
                // "12".
                const QString comment = db::col::number(*tamOstud, "ERISUS_1") > 0 ? QStringLiteral("11")
                    : db::col::number(*tamOstud, "ERISUS_2") > 0                   ? QStringLiteral("12")
                                                                                   : QString();
                // Unlike sales, purchases are not split by rate: VAT of 240 in the first column
                // and 9 in the second gives one line with 249.
                if (const double total = db::col::number(*tamOstud, "ARVED_KOKKU_KMGA"); total != 0)
                    WritePurchaseLine(purchases, comment, total,
                        db::col::number(*tamOstud, "ARVED_KM_SUM_20")
                            + db::col::number(*tamOstud, "ARVED_KM_SUM_9"));
                // Tested apart from the invoice total, so one row can give both an invoice line
                // and a credit line.
                if (const double total = db::col::number(*tamOstud, "KREEDIT_KOKKU_KMGA"); total != 0)
                    WritePurchaseLine(purchases, comment, total,
                        db::col::number(*tamOstud, "KREEDIT_KM_SUM_20")
                            + db::col::number(*tamOstud, "KREEDIT_KM_SUM_9"));
            }
        }
    });
    return document;
}

// The name is both the row looked up and the element written. An inactive table, a missing row, a
// null or a zero all leave the element out.
void TfmKMD_INF::WritePohiOsaValue(const QString &name, const IXMLNode &parent, int decimals)
{
    if (!tamPohiOsa->Active()) return;
    if (!tamPohiOsa->Locate(QStringLiteral("ROW_SYMBOL"), name)) return;
    const db::Field *sum = tamPohiOsa->FieldByName(QStringLiteral("SUMMA"));
    if (sum->IsNull() || sum->AsFloat() == 0) return;
    parent->AddChild(name)->SetText(payments::FloatToXmlStr(sum->AsFloat(), decimals, false));
}

// The invoice number and date come from the current record of tamMyygid, the buyer from that of
// tamAruanne; only the sums, rate and comment are passed in.
void TfmKMD_INF::WriteSaleLine(const IXMLNode &annex, const QString &taxRate, double invoiceSum,
    double taxableSum, const QString &comment)
{
    IXMLNode line = annex->AddChild(QStringLiteral("saleLine"));
    const QString regNr = tamAruanne->FieldByName(QStringLiteral("REGNR"))->AsString();
    // The buyer is given by code or by name, not both; a code of blanks counts as none.
    if (!regNr.trimmed().isEmpty())
        kmdAppend(line, "buyerRegCode", regNr);
    else
        kmdAppend(line, "buyerName", partnerDisplayName());
    kmdAppend(line, "invoiceNumber", tamMyygid->FieldByName(QStringLiteral("DOK_TEG_NR"))->AsString());
    kmdAppend(line, "invoiceDate", kmdDate(*tamMyygid, "DOK_KUUP"));
    kmdAppend(line, "invoiceSum", KmdAmountText(invoiceSum));
    kmdAppend(line, "taxRate", taxRate);
    // The "02" lines pass 0 to have this element left out. A negative sum, as a credit may have,
    // is written.
    if (taxableSum != 0) kmdAppend(line, "sumForRateInPeriod", KmdAmountText(taxableSum));
    if (!comment.isEmpty()) kmdAppend(line, "comments", comment);
}

// Works as WriteSaleLine does, but with tamOstud as the source of the invoice number and date.
void TfmKMD_INF::WritePurchaseLine(
    const IXMLNode &annex, const QString &comment, double totalWithVat, double vat)
{
    IXMLNode line = annex->AddChild(QStringLiteral("purchaseLine"));
    const QString regNr = tamAruanne->FieldByName(QStringLiteral("REGNR"))->AsString();
    if (!regNr.trimmed().isEmpty())
        kmdAppend(line, "sellerRegCode", regNr);
    else
        kmdAppend(line, "sellerName", partnerDisplayName());
    kmdAppend(line, "invoiceNumber", tamOstud->FieldByName(QStringLiteral("DOK_TEG_NR"))->AsString());
    kmdAppend(line, "invoiceDate", kmdDate(*tamOstud, "DOK_KUUP"));
    kmdAppend(line, "invoiceSumVat", KmdAmountText(totalWithVat));
    // Written even when it is 0, unlike the taxable sum of a sale line.
    kmdAppend(line, "vatInPeriod", KmdAmountText(vat));
    if (!comment.isEmpty()) kmdAppend(line, "comments", comment);
}
