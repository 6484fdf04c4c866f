/*
 * Puts received purchase e-invoices into the company database, each stored both as table columns
 * and as the XML document itself. fillDemoEInvoiceIn looks up the seller first, then stores the
 * parameter naming the purchase kind, one import session and an invoice row per sample. invoiceXml
 * builds the document and hands back its total in cents, so the amount column and the XML come
 * from one calculation. A partner whose name starts with Hulgiladu must be in the database before
 * the call.
 */
#include "programs/tolvar-admin/demosaleschannels.h"

#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/demorows.h"

#include "common/einvoice/einvoice.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

namespace admin
{

namespace
{
// Apart from the names of the other demo sources, which share one unit.
namespace einvoiceindemo
{

// The wholesaler's invoices of goods the shop stocks, waiting to be
// received into the warehouse: the articles named by the shop's own codes.
struct Item {
    // Article and unit are read as Latin-1, the description as UTF-8, so only the description may
    // hold letters such as ö.
    const char *article;
    const char *description;
    const char *unit;
    double quantity;
    double price; // without VAT
};

struct Sample {
    const char *number;
    QDate date;
    QList<Item> items;
};

const QList<Sample> &samples()
{
    static const QList<Sample> list = {
        { "HL-26-3310", QDate(2026, 12, 10),
            { { "PRUSS50", "Höövelpruss 50x100", "jm", 300, 2.30 },
                { "LAUD22", "Voodrilaud 22x120", "m2", 80, 8.40 } } },
        { "HL-26-3324", QDate(2026, 12, 14), { { "KRUVI45", "Puidukruvid 4,5x45", "pk", 40, 5.95 } } },
    };
    return list;
}

// Whole percent, because the tax is worked out in integer cents; the same figure is printed as the
// rate, 24.00.
constexpr int kVatPercent = 24;
// The purchase kind of the warehouse documents (demoldocs.cpp).
const char kPurchaseKind[] = "OST";

QString money(qint64 cents)
{
    return QString::number(cents / 100.0, 'f', 2);
}

// Draws the next number with GEN_ID. Firebird generators stand outside transaction control, so a
// rollback leaves a gap and does not give the number back.
int nextId(db::Transaction &t, const char *sequence)
{
    db::SqlStatement s(&t);
    // A generator name cannot be a bound parameter, so it is pasted into the text; pass fixed
    // names only.
    s.setSQL(QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(QLatin1String(sequence)));
    s.ExecQuery();
    const int id = s.AsInteger(0);
    s.Close();
    return id;
}

// partnerId stays 0 when the query finds no partner, which is what fillDemoEInvoiceIn tests; the
// XML uses just the other two fields.
struct Seller {
    int partnerId = 0;
    QString registryCode;
    QString name;
};

// Totals are summed from the rounded rows, so the invoice adds up to the cent: HL-26-3310 has rows
// of 690.00 and 672.00, net 1362.00, VAT 165.60 + 161.28 = 326.88, total 1688.88. totalCents is
// overwritten, not added to.
QByteArray invoiceXml(const Sample &s, const Seller &seller, qint64 &totalCents)
{
    IXMLE_Invoice root = GetE_Invoice(TXMLDocument::Create());
    IXMLInvoice invoice = root->Get_Invoice()->Add();
    invoice->Set_invoiceId(QString::fromLatin1(s.number));
    invoice->Set_sellerRegnumber(seller.registryCode);
    IXMLBillPartyRecord party = invoice->Get_InvoiceParties()->Get_SellerParty();
    party->Set_Name(seller.name);
    party->Set_RegNumber(seller.registryCode);
    invoice->Get_InvoiceParties()->Get_BuyerParty()->Set_Name(QStringLiteral("Tolvar Demo AS"));
    IXMLInvoiceInformation information = invoice->Get_InvoiceInformation();
    information->Get_Type()->Set_type(QStringLiteral("DEB"));
    information->Set_DocumentName(QStringLiteral("Arve"));
    information->Set_InvoiceNumber(QString::fromLatin1(s.number));
    information->Set_InvoiceContentText(QStringLiteral("Kaup laole"));
    information->Set_InvoiceDate(s.date.toString(Qt::ISODate));
    information->Set_DueDate(s.date.addDays(21).toString(Qt::ISODate));

    qint64 net = 0, vat = 0;
    IXMLInvoiceItemGroup group = invoice->Get_InvoiceItem()->Get_InvoiceItemGroup()->Add();
    for (const Item &item : s.items) {
        // Rounded, not cast: a product of binary fractions can land just below the whole cent, and
        // a cast would then lose one.
        const qint64 sum = std::llround(item.quantity * item.price * 100);
        // Adding 50 before the division rounds half cents up for sums that are not negative: 5
        // cents give 120 + 50 = 170, so 1 cent.
        const qint64 tax = (sum * kVatPercent + 50) / 100;
        net += sum;
        vat += tax;
        IXMLItemEntry entry = group->Get_ItemEntry()->Add();
        entry->Set_BuyerProductId(QString::fromLatin1(item.article));
        entry->Set_Description(QString::fromUtf8(item.description));
        auto detail = entry->Get_ItemDetailInfo()->Add();
        detail->Set_ItemUnit(QString::fromLatin1(item.unit));
        detail->Set_ItemAmount(QString::number(item.quantity, 'f', 2));
        detail->Set_ItemPrice(QString::number(item.price, 'f', 4));
        entry->Set_ItemSum(money(sum));
        entry->Get_VAT()->Set_VATRate(QString::number(kVatPercent, 'f', 2));
        entry->Get_VAT()->Set_VATSum(money(tax));
        entry->Set_ItemTotal(money(sum + tax));
    }
    IXMLInvoiceSumGroup sums = invoice->Get_InvoiceSumGroup()->Add();
    sums->Set_InvoiceSum(money(net));
    sums->Set_TotalVATSum(money(vat));
    sums->Set_TotalSum(money(net + vat));
    sums->Set_TotalToPay(money(net + vat));
    sums->Set_Currency(QStringLiteral("EUR"));
    totalCents = net + vat;
    return invoice->XML();
}

} // namespace einvoiceindemo
} // namespace

void fillDemoEInvoiceIn(db::Transaction &t)
{
    using namespace einvoiceindemo;
    Seller seller;
    {
        db::SqlStatement s(&t);
        s.setSQL(QStringLiteral("SELECT FIRST 1 PART_ID, REGNR, NIMI FROM PARTNER WHERE TYYP_KOOD = 1 "
                                "AND NIMI STARTING WITH 'Hulgiladu' AND REGNR IS NOT NULL ORDER BY PART_ID"));
        s.ExecQuery();
        if (!s.Eof()) seller = { s.AsInteger(0), s.AsString(1).trimmed(), s.AsString(2).trimmed() };
        s.Close();
    }
    // Thrown before the first insert and before a sequence is advanced, so this step leaves
    // nothing behind.
    if (seller.partnerId == 0) throw AdminError(QStringLiteral("The demo has no wholesaler to invoice it"));

    insertDemoRows(t, QStringLiteral("SETUP_PARAMS"),
        { QStringLiteral("PARAM_NAME"), QStringLiteral("PARAM_STR_VALUE"), QStringLiteral("PARAM_COMMENT") },
        { { QStringLiteral("E_ARVE_XML_LAODOK_TEH_LIIK"), QString::fromLatin1(kPurchaseKind),
            QStringLiteral("E-arvetest tehtavate laodokumentide tehinguliik") } });

    // The session number is drawn first because its own row and the invoice rows below all carry
    // it.
    const int session = nextId(t, "IMP_SESS_ID_GEN");
    const QDateTime imported(QDate(2026, 12, 15), QTime(9, 0));
    insertDemoRows(t, QStringLiteral("IMP_SESS"),
        { QStringLiteral("IMP_SESS_ID"), QStringLiteral("STARTED"), QStringLiteral("FINISHED"),
            QStringLiteral("IMP_FILE_NAME"), QStringLiteral("IMP_TYYP") },
        { { session, imported, imported, QStringLiteral("hulgiladu-detsember.xml"), 1 } });

    QList<QVariantList> rows;
    for (const Sample &s : samples()) {
        qint64 total = 0;
        const QByteArray xml = invoiceXml(s, seller, total);
        // The values stand in the order of the column list passed with them below; moving one
        // means moving both. Those repeated in the XML (number, date, seller, total) must keep
        // matching it.
        rows.append({ nextId(t, "GEN_E_ARVE_IMP_ID"), QString::fromLatin1(s.number), seller.registryCode,
            QStringLiteral("Arve"), s.date, QString::fromLatin1(s.number), QStringLiteral("DEB"), seller.name,
            QStringLiteral("Kaup laole"), total / 100.0, QStringLiteral("EUR"), QString::fromUtf8(xml), 1,
            imported, session, 1 });
    }
    insertDemoRows(t, QStringLiteral("E_ARVE_IMP"),
        { QStringLiteral("E_ARVE_IMP_ID"), QStringLiteral("INVOICE_ID"), QStringLiteral("SELLER_REGNUMBER"),
            QStringLiteral("DOCUMENT_NAME"), QStringLiteral("INVOICE_DATE"), QStringLiteral("INVOICE_NUMBER"),
            QStringLiteral("INVOICE_TYPE"), QStringLiteral("SELLER_NAME"),
            QStringLiteral("INVOICE_CONTENT_TEXT"), QStringLiteral("TOTAL_SUM"), QStringLiteral("VAL_KOOD"),
            QStringLiteral("E_ARVE_XML"), QStringLiteral("SRC_TYPE_ID"), QStringLiteral("IMPORTED"),
            QStringLiteral("IMP_SESS_ID"), QStringLiteral("TEE_DOK_KANNE") },
        rows);
}

} // namespace admin
