/*
 * Fills a demo company's web shop: the kind of order, the ways of paying and shipping, a link to a
 * manual, and three fixed orders with their rows, VAT and payments. Everything is written in the
 * caller's transaction, and nothing is committed here. The bank account, the VAT rate, the
 * customers and the articles must already be in the database, as the orders look them up instead
 * of making them. Amounts are worked out once in code and written to each table, so that head,
 * rows, VAT and payment agree to the cent.
 */
#include "programs/tolvar-admin/demosaleschannels.h"

#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/demorows.h"

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>

#include <cmath>
#include <iterator>

namespace admin
{

namespace
{
// Apart from the names of the other demo sources, which share one unit.
namespace webshoprows
{

// The shop's orders as its back end writes them: sold at the demo's
// standard rate, prices without VAT, shipped from the main warehouse.
struct DemoWebOrderRow {
    // A null article marks an unused slot of an order's three.
    const char *article;
    double quantity;
    double price;
};

// Ids must run from 1 without gaps, because the number of orders is later given to the head
// sequence as its last id. Filled rows come before empty ones: the sum skips an empty slot, but
// the writing of rows stops at the first.
const struct {
    int id;
    int number;
    QDate date;
    const char *customer; // PARTNER.NIMI
    int state; // 0 new, 1 waiting for the prepayment
    const char *explanation;
    const char *transportNotes;
    const char *reference; // empty: the shop sent none
    bool paid;
    DemoWebOrderRow rows[3];
} kOrders[] = {
    { 1, 2601, QDate(2026, 12, 10), "Kivi ja Puu", 0, "Palun helistada enne toomist",
        "Pakiautomaat Viljandi Uku", "", true,
        { { "KRUVI45", 4, 8.50 }, { "NAEL70", 2, 4.10 }, { nullptr, 0, 0 } } },
    { 2, 2602, QDate(2026, 12, 14), "Lõuna Aiandus", 0, "", "", "26020006", true,
        { { "TRELL18", 1, 129.00 }, { "LIHV125", 1, 69.00 }, { "KRUVI45", 2, 8.50 } } },
    { 3, 2603, QDate(2026, 12, 17), "Rakvere Pagar", 1, "Arve e-postiga", "", "", false,
        { { "LAUD22", 20, 11.90 }, { nullptr, 0, 0 }, { nullptr, 0, 0 } } },
};

const char kTransport[] = "PAKK";
const char kPaymentMethod[] = "PANK";
// In percent, and used twice: for the amounts, and as the text "24" that finds the rate's row in
// KM_MAARAD.
const double kVatRate = 24;

// Rounds to two decimals, halves away from zero: 10.128 becomes 10.13.
double cents(double amount)
{
    return std::round(amount * 100) / 100;
}

// An empty text becomes a null variant, so a field the shop did not send is told apart from text.
QVariant webText(const char *s)
{
    return s && *s ? QVariant(QString::fromUtf8(s)) : QVariant();
}

// The SQL must call its only parameter P0. A null result means either no row or a NULL in the
// first column; the callers treat both as missing.
QVariant firstValue(db::Transaction &t, const QString &sql, const QVariant &arg)
{
    db::SqlStatement s(&t);
    s.setSQL(sql);
    s.ParamByName(QStringLiteral("P0")).setValue(arg);
    s.ExecQuery();
    const QVariant v = s.Eof() || s.IsNull(0) ? QVariant() : s.Value(0);
    s.Close();
    return v;
}

} // namespace webshoprows
} // namespace

void fillDemoWebShop(db::Transaction &t)
{
    using namespace webshoprows;
    // The shop's orders become sales: the demo has no prepayment notice
    // kind, so that half of the type stays empty.
    execDemo(t,
        QStringLiteral(
            "INSERT INTO W_ORDER_TYPES (ORDER_TYPE, KASUTA_VAIKIMISI, TEH_LIIK_KOOD, TELL_NR_TO_DOK_NR, "
            "TELL_NR_TO_ETTEM_DOK_NR) VALUES ('POOD', 1, 'MYYK', 1, 0)"));
    // With several main accounts the one with the lowest id is taken, so the demo comes out the
    // same each time.
    const QVariant account = firstValue(t,
        QStringLiteral("SELECT FIRST 1 PKONTO_ID FROM PANGAKONTOD WHERE POHIKONTO = :P0 ORDER BY PKONTO_ID"),
        1);
    if (account.isNull()) throw AdminError(QStringLiteral("The demo company has no bank account"));
    execDemo(t,
        QStringLiteral("INSERT INTO W_PAYMENT_METHODS (PAYMENT_METHODS_ID, NAME, ON_AKTIIVNE, PKONTO_ID) "
                       "VALUES (:P0, :P1, 1, :P2)"),
        { QLatin1String(kPaymentMethod), QStringLiteral("Pangalink"), account });
    execDemo(t,
        QStringLiteral("INSERT INTO W_TRANSPORT_METHODS (W_TRANSPORT_METHODS_ID, NAME, ON_AKTIIVNE, ART_ID) "
                       "VALUES (:P0, :P1, 1, 'TRANSP')"),
        { QLatin1String(kTransport), QStringLiteral("Pakiautomaat") });

    // The drill's manual, which the shop shows with the article: a link, so
    // the demo keeps no file's bytes.
    execDemo(t,
        QStringLiteral(
            "INSERT INTO ITEM_INFO_FILES (ITEM_INFO_FILES_ID, ART_ID, FILE_TYPE, FILE_NAME, DESCRIPTION, "
            "TITLE) VALUES (NEXT VALUE FOR GEN_ITEM_INFO_FILES_ID, 'TRELL18', 1, :P0, :P1, :P2)"),
        { QStringLiteral("https://demo-kaubandus.example/juhendid/akutrell-18v.pdf"),
            QStringLiteral("Akutrelli kasutusjuhend"), QStringLiteral("Kasutusjuhend") });

    const QVariant vat = firstValue(
        t, QStringLiteral("SELECT FIRST 1 KM_ID FROM KM_MAARAD WHERE KOOD = :P0"), QString::number(kVatRate));
    if (vat.isNull()) throw AdminError(QStringLiteral("The demo has no standard VAT rate"));

    // These count on across all orders, as they are the keys of their tables; only the row number
    // starts again with each order.
    int itemId = 0, paymentId = 0, vatId = 0;
    for (const auto &o : kOrders) {
        const QVariant customer = firstValue(t,
            QStringLiteral("SELECT FIRST 1 PART_ID FROM PARTNER WHERE KLIENT = 1 AND NIMI = :P0"),
            QString::fromUtf8(o.customer));
        if (customer.isNull())
            throw AdminError(
                QStringLiteral("The demo has no customer %1").arg(QString::fromUtf8(o.customer)));
        // Each row is rounded before it is added, so the head's net equals the sum of the rows'
        // KOKKU. Order 1: 4 x 8.50 + 2 x 4.10 = 34.00 + 8.20 = 42.20.
        double net = 0;
        for (const DemoWebOrderRow &r : o.rows)
            if (r.article) net += cents(r.quantity * r.price);
        // Tax is taken from the whole net, not row by row: 42.20 x 24 / 100 = 10.128, stored as
        // 10.13, which makes a total of 52.33.
        const double tax = cents(net * kVatRate / 100);
        const double total = net + tax;
        // P5 fills two columns with the same net. MAKSTUD is the whole total or zero, and only an
        // order in state 1 asks for an invoice.
        execDemo(t,
            QStringLiteral(
                "INSERT INTO W_ORDER_HEAD (W_ORDER_HEAD_ID, DOK_NR, DOK_KUUP, ORDER_STATE, PART_ID, "
                "VAL_KOOD, "
                "KAUBAD_KOKKU, KOKKU_KM_TA, KAIBEMAKS, YMARDUS, KOIK_KOKKU, MAKSTUD, SELGITUS, "
                "W_TRANSPORT_METHODS_ID, TRANSPORT_NOTES, ADDITIONAL_ID, LAHTE_LADU, REA_HINNAD_KMGA, "
                "ORDER_SOURCE, INVOICE_REQUIRED, LAST_MODIFIED) "
                "VALUES (:P0, :P1, :P2, :P3, :P4, 'EUR', :P5, :P5, :P6, 0, :P7, :P8, :P9, :P10, :P11, :P12, "
                "1, 0, 'veebipood', :P13, :P14)"),
            { o.id, o.number, o.date, o.state, customer, net, tax, total, o.paid ? total : 0.0,
                webText(o.explanation), QLatin1String(kTransport), webText(o.transportNotes),
                webText(o.reference), o.state == 1 ? 1 : 0, QDateTime(o.date, QTime(10, 15)) });
        int rowNumber = 0;
        for (const DemoWebOrderRow &r : o.rows) {
            if (!r.article) break;
            const double sum = cents(r.quantity * r.price);
            // Gross comes from the row's sum, not from the rounded unit price with VAT: two at
            // 4.10 give 8.20 and then 10.17, while 2 x 5.08 would give 10.16.
            const double gross = cents(sum * (100 + kVatRate) / 100);
            // The article's name is copied from ARTIKKEL by the SELECT, which yields no row for an
            // unknown article, so each article in kOrders has to exist there.
            execDemo(t,
                QStringLiteral(
                    "INSERT INTO W_ORDER_ITEMS (W_ORDER_ITEM_ID, W_ORDER_HEAD_ID, REA_NR, ART_ID, LISASTR, "
                    "KOGUS, HIND, KOKKU, SOODUSTUS, KOKKU_SOOD, KM_MAKSUST, KM_ID, HIND_KM, KOKKU_KM, "
                    "KOKKU_SOOD_KM, LAHTE_LADU) "
                    "SELECT :P0, :P1, :P2, A.ART_ID, A.NIMI, :P3, :P4, :P5, 0, :P5, :P5, :P6, :P7, :P8, "
                    ":P8, 1 FROM ARTIKKEL A WHERE A.ART_ID = :P9"),
                { ++itemId, o.id, ++rowNumber, r.quantity, r.price, sum, vat,
                    cents(r.price * (100 + kVatRate) / 100), gross, QLatin1String(r.article) });
        }
        // One VAT row is enough for an order, since all its rows are sold at the same rate.
        execDemo(t,
            QStringLiteral(
                "INSERT INTO W_ORDER_VAT (W_ORDER_VAT_ID, W_ORDER_HEAD_ID, KM_ID, ALUNE_SUMMA, MAKSU_SUMMA) "
                "VALUES (:P0, :P1, :P2, :P3, :P4)"),
            { ++vatId, o.id, vat, net, tax });
        // The payment covers the full total, matching MAKSTUD in the head, and is timed three
        // minutes before the head's LAST_MODIFIED.
        if (o.paid)
            execDemo(t,
                QStringLiteral("INSERT INTO W_ORDER_PAYMENTS (W_ORDER_PAYMENTS_ID, W_ORDER_HEAD_ID, "
                               "PAYMENT_TIME, AMOUNT, VAL_KOOD, PAYMENT_METHODS_ID, BANK_REF) "
                               "VALUES (:P0, :P1, :P2, :P3, 'EUR', :P4, :P5)"),
                { ++paymentId, o.id, QDateTime(o.date, QTime(10, 12)), total, QLatin1String(kPaymentMethod),
                    QStringLiteral("LHV-%1").arg(o.number) });
    }
    // The rows above were written with fixed ids, so each sequence is given the last one used: 3
    // heads, 6 items, 2 payments and 3 VAT rows.
    passDemoSequence(t, "GEN_W_ORDER_HEAD_ID", int(std::size(kOrders)));
    passDemoSequence(t, "GEN_W_ORDER_ITEMS_ID", itemId);
    passDemoSequence(t, "GEN_W_ORDER_PAYMENTS_ID", paymentId);
    passDemoSequence(t, "GEN_W_ORDER_VAT_ID", vatId);
}

} // namespace admin
