#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/demodocwriter.h"
#include "programs/tolvar-admin/demorows.h"
#include "programs/tolvar-admin/demosaleschannels.h"

#include "common/docdesc/postingdesc.h"
#include "common/docdesc/screenform.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QVariant>

namespace admin
{

namespace
{
// Apart from the names of the other demo sources, which share one unit.
namespace orderrows
{

// The order kinds: a customer order and its delivery, a purchase order and
// its receipt. Orders move no stock and want no payment; the deliveries do
// both, with the posting of the sales or purchase kind they copy.
const struct {
    const char *kind;
    const char *name;
    const char *model; // the kind whose form (and posting) it takes
    int menuGroup;
    int tellOpt;
    bool movesStock;
    bool posts;
} kOrderKinds[] = {
    { "MYYKTELL", "Müügitellimus", "MYYK", 3, 1, false, false },
    { "MYYKTARNE", "Müügitarne", "MYYK", 3, 2, true, true },
    { "OSTTELL", "Ostutellimus", "OST", 2, 3, false, false },
    { "OSTTARNE", "Ostutarne", "OST", 2, 4, true, true },
};

struct OrderRow {
    const char *article;
    double quantity;
    double price;
    int orderRow = 0; // the row of the order (1-based) a delivery row fulfils
};

void orMakeKinds(db::Transaction &t)
{
    for (const auto &k : kOrderKinds) {
        const QString model = QString::fromLatin1(k.model), name = QString::fromUtf8(k.name);
        const QByteArray formBytes = demoValue(t,
            QStringLiteral("SELECT E.VORM_SISU FROM EKRAANIVORMID E JOIN TEH_LIIK T ON T.EKR_VORMI_ID = "
                           "E.VORM_ID WHERE T.TEH_LIIK_KOOD = :P0"),
            { model })
                                         .toByteArray();
        if (formBytes.isEmpty())
            throw AdminError(QStringLiteral("The demo's kind %1 has no form for the orders").arg(model));
        const int formId = storeDemoScreenForm(t, formBytes, name, [&k](LDokForm &form) {
            form.MuudabLadu = k.movesStock;
            form.TahabLaekumist = k.movesStock && k.tellOpt == 2;
            form.TahabTasumist = k.movesStock && k.tellOpt == 4;
        });

        QVariant postingId;
        if (k.posts) {
            ContDesc posting;
            posting.LoadFromBytes(demoValue(t,
                QStringLiteral("SELECT K.KONT_SISU FROM KONTEERINGUD K JOIN TEH_LIIK T ON T.KONT_ID = "
                               "K.KONT_ID WHERE T.TEH_LIIK_KOOD = :P0"),
                { model })
                                      .toByteArray());
            posting.Name = name;
            posting.TehLiikKood = QLatin1String(k.kind);
            postingId = int(db::GenId(t, QStringLiteral("KONT_ID_GEN")));
            execDemo(t,
                QStringLiteral(
                    "INSERT INTO KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU) VALUES (:P0, :P1, :P2)"),
                { postingId, name, posting.SaveToBytes() });
        }
        // A delivery posts the receivable or payable of the kind it copies,
        // so it keeps that kind's row in the subledger too: what the ledger
        // says the partner owes, the subledger shows.
        const QVariant resOpt = k.posts
            ? demoValue(
                t, QStringLiteral("SELECT RES_OPT FROM TEH_LIIK WHERE TEH_LIIK_KOOD = :P0"), { model })
            : QVariant();
        execDemo(t,
            QStringLiteral(
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, DOK_MENYYGRUPP_ID, "
                "AKTIIVNE, EKR_VORMI_ID, EKR_OMA, KONT_ID, KONT_OMA, KONTEERI_KOHE, TELL_OPT, RES_OPT) "
                "VALUES "
                "(:P0, :P1, 'LADU', :P2, 1, :P3, 2, :P4, :P5, :P6, :P7, :P8)"),
            { QLatin1String(k.kind), name, k.menuGroup, formId, postingId, k.posts ? QVariant(2) : QVariant(),
                k.posts ? 1 : 0, k.tellOpt, resOpt });
    }
}

// A confirmed document of the kind with its rows; delivery rows name the
// order row they fulfil. The head id.
int orDocument(db::Transaction &t, const char *kind, const QDate &date, int partner, int fromWarehouse,
    int toWarehouse, const QString &docNr, const QList<OrderRow> &rows, int orderHead = 0)
{
    DemoDocument d;
    d.kind = QLatin1String(kind);
    d.date = date;
    d.partner = partner;
    d.from = fromWarehouse;
    d.to = toWarehouse;
    d.number = docNr;
    d.extra = { { QStringLiteral("TARNETAHTAEG"), date.addDays(14) } };
    for (const OrderRow &r : rows) {
        DemoDocRow row { QLatin1String(r.article), r.quantity, r.price };
        if (r.orderRow > 0 && orderHead > 0)
            row.extra = { { QStringLiteral("TELL_REA_NUM"),
                demoValue(t,
                    QStringLiteral(
                        "SELECT L_DOK_REA_NUM FROM L_DOK_READ WHERE L_DOK_HEAD_ID = :P0 AND REA_NR = :P1"),
                    { orderHead, r.orderRow }) } };
        d.rows.append(row);
    }
    return writeDemoDocument(t, d);
}

} // namespace orderrows
} // namespace

// Two customers have ordered grinders, nails and boards from the main
// warehouse: the first one's order was partly delivered, the second one's
// waits whole. A purchase order of nails and boards from the first supplier
// came in part. The orders are dated before the end of the year, the deliveries
// after them.
void fillDemoOrders(db::Transaction &t)
{
    using namespace orderrows;
    orMakeKinds(t);

    QList<int> customers;
    {
        db::SqlStatement s(&t);
        s.setSQL(QStringLiteral(
            "SELECT FIRST 2 PART_ID FROM PARTNER WHERE KLIENT = 1 AND RIIGI_KOOD = 'EE' ORDER BY PART_ID"));
        for (s.ExecQuery(); !s.Eof(); s.Next())
            customers << s.AsInteger(0);
        s.Close();
    }
    if (customers.size() < 2) throw AdminError(QStringLiteral("The demo has fewer than two customers"));
    const int supplier = demoValue(t,
        QStringLiteral(
            "SELECT FIRST 1 PART_ID FROM PARTNER WHERE HANKIJA = 1 AND TYYP_KOOD = 1 ORDER BY PART_ID"))
                             .toInt();
    if (supplier <= 0) throw AdminError(QStringLiteral("The demo has no supplier"));

    // The stock of timber and drills in the main warehouse stays as the
    // opening stock left it; the orders move nails, boards and grinders.
    const int first = orDocument(t, "MYYKTELL", QDate(2026, 12, 7), customers[0], 1, 0,
        QStringLiteral("MT-1"), { { "LIHV125", 4, 69.90 }, { "NAEL70", 50, 4.20 }, { "LAUD22", 20, 12.50 } });
    orDocument(t, "MYYKTARNE", QDate(2026, 12, 9), customers[0], 1, 0, QStringLiteral("MTA-1"),
        { { "LIHV125", 2, 69.90, 1 }, { "NAEL70", 20, 4.20, 2 } }, first);
    orDocument(t, "MYYKTELL", QDate(2026, 12, 10), customers[1], 1, 0, QStringLiteral("MT-2"),
        { { "LAUD22", 30, 12.50 }, { "KRUVI45", 5, 9.80 } });

    orDocument(t, "OSTTELL", QDate(2026, 12, 2), supplier, 0, 1, QStringLiteral("OT-1"),
        { { "NAEL70", 500, 2.95 }, { "LAUD22", 100, 8.60 } });
    orDocument(t, "OSTTARNE", QDate(2026, 12, 9), supplier, 0, 1, QStringLiteral("OTA-1"),
        { { "NAEL70", 300, 2.95 } });
}

} // namespace admin
