#include "programs/tolvar-admin/demowarehouseinvoices.h"

#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/demodeclarations.h"
#include "programs/tolvar-admin/demodocwriter.h"
#include "programs/tolvar-admin/demogroup.h"
#include "programs/tolvar-admin/demoldocs.h"
#include "programs/tolvar-admin/demonotes.h"
#include "programs/tolvar-admin/demoregisters.h"
#include "programs/tolvar-admin/demorows.h"
#include "programs/tolvar-admin/demotrade.h"

#include "common/docdesc/descbuilders.h"
#include "common/docdesc/postingdesc.h"
#include "common/docdesc/screenform.h"
#include "common/docdesc/vardata.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QMap>

#include <cmath>

namespace admin
{

namespace
{

// What leaves the warehouse is costed by the kind that moves it: a delivery
// note posts its goods' cost and the invoice that gathers it bills without
// one, so that neither the cost nor the stock moves twice or not at all.
void dropCostRows(ContDesc &posting)
{
    for (ContVarGroup *group : posting.Groups)
        for (int i = group->Rows.Count() - 1; i >= 0; --i) {
            const TRowDesc *row = group->Rows[i];
            const QString account = row->Konto.trimmed();
            if (account != QLatin1String("1510") && account != QLatin1String("5000")) continue;
            group->Rows.Remove(i);
            delete row;
        }
}

QByteArray deliveryNotePosting()
{
    ContDesc desc;
    ContVarGroup *head = demoPostingHead(desc, QStringLiteral("SAATL"), QStringLiteral("Saateleht"));
    desc.Header.KandeSelgitus = QStringLiteral("Saateleht nr <#DOK_TEG_NR#>: <#PART_ID.PART_NIMI#>");
    AddVar(*head, QStringLiteral("PART_ID"), vtInt);
    AddVar(*head, QStringLiteral("KAUBA_SOETUS"), vtFloat);
    TRowDesc *cost = AddRow(*head, QStringLiteral("Müüdud kauba soetusmaksumus"), QStringLiteral("5000"));
    TRowDesc *goods = AddRow(*head, QStringLiteral("Laokaup"), QStringLiteral("1510"));
    for (TRowDesc *row : { cost, goods }) {
        row->ReaString = QStringLiteral("Saatelehe kaup");
        row->UseCond = QStringLiteral("KAUBA_SOETUS");
        row->ValVar = QStringLiteral("$POHI_VAL(DOK_KUUP)");
    }
    cost->Dsumma = goods->Ksumma = QStringLiteral("KAUBA_SOETUS");
    return desc.SaveToBytes();
}

} // namespace

// Consolidated invoices: the delivery note "Saateleht" hands goods out of
// the main warehouse to a customer and posts their cost; its documents wait
// to be gathered per customer into the invoice "Koondarve", the sales form
// and posting without a second movement of stock or its cost. Two customers
// have notes waiting: the first two, the second one.
void fillDemoKoondArved(db::Transaction &t)
{
    const DemoSalesDescriptions sales = demoSalesDescriptions(t);
    const QByteArray &salesForm = sales.form, &salesPosting = sales.posting;

    const auto storeForm = [&](const QString &name, bool movesStock, bool wantsPayment) {
        return storeDemoScreenForm(t, salesForm, name, [&](LDokForm &form) {
            form.MuudabLadu = movesStock;
            form.TahabLaekumist = wantsPayment;
            // A delivery note is paid by its invoice: only that gets a
            // reference number.
            if (!wantsPayment)
                if (TFormControlDesc *reference = form.FindControl(QStringLiteral("VIITENUMBER")))
                    reference->CalcFormula.clear();
        });
    };
    const int noteForm = storeForm(QStringLiteral("Saateleht"), true, false);
    const int invoiceForm = storeForm(QStringLiteral("Koondarve"), false, true);
    ContDesc posting;
    posting.LoadFromBytes(salesPosting);
    posting.Name = QStringLiteral("Koondarve");
    posting.TehLiikKood = QStringLiteral("KOONDARVE");
    dropCostRows(posting);
    const int postingId = int(db::GenId(t, QStringLiteral("KONT_ID_GEN")));
    execDemo(t,
        QStringLiteral("INSERT INTO KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU) VALUES (:P0, :P1, :P2)"),
        { postingId, posting.Name, posting.SaveToBytes() });
    const int notePostingId = int(db::GenId(t, QStringLiteral("KONT_ID_GEN")));
    execDemo(t,
        QStringLiteral("INSERT INTO KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU) VALUES (:P0, :P1, :P2)"),
        { notePostingId, QStringLiteral("Saateleht"), deliveryNotePosting() });
    // What it bills the customer owes (subledger option 2).
    execDemo(t,
        QStringLiteral(
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, DOK_MENYYGRUPP_ID, "
            "AKTIIVNE, EKR_VORMI_ID, EKR_OMA, KONT_ID, KONT_OMA, KONTEERI_KOHE, RES_OPT) VALUES "
            "('KOONDARVE', 'Koondarve', 'LADU', 3, 1, :P0, 2, :P1, 2, 1, 2)"),
        { invoiceForm, postingId });
    execDemo(t,
        QStringLiteral(
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, DOK_MENYYGRUPP_ID, "
            "AKTIIVNE, EKR_VORMI_ID, EKR_OMA, KONT_ID, KONT_OMA, KONTEERI_KOHE, KOONDAB_TEH_LIIK) VALUES "
            "('SAATL', 'Saateleht', 'LADU', 3, 1, :P0, 2, :P1, 2, 1, 'KOONDARVE')"),
        { noteForm, notePostingId });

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
    const struct {
        int customer;
        QDate date;
        const char *article;
        double quantity, price;
    } notes[] = {
        { 0, QDate(2026, 12, 3), "NAEL70", 30, 4.20 },
        { 0, QDate(2026, 12, 8), "LAUD22", 12, 12.50 },
        { 1, QDate(2026, 12, 5), "KRUVI45", 6, 9.80 },
    };
    int number = 0;
    for (const auto &n : notes) {
        DemoDocument note;
        note.kind = QStringLiteral("SAATL");
        note.date = n.date;
        note.partner = customers[n.customer];
        note.from = 1;
        note.number = QStringLiteral("SL-%1").arg(++number);
        note.rows = { { QLatin1String(n.article), n.quantity, n.price } };
        writeDemoDocument(t, note);
    }
}

namespace
{

int demoPartnerId(db::Transaction &t, const DemoInvoice &inv)
{
    const QVariant id = demoValue(t,
        QStringLiteral("SELECT FIRST 1 PART_ID FROM PART_AK_VAST WHERE AKG_ID = 1 AND ALLKONTO_NR = :P0"),
        { partnerSubAccount(inv.partner) });
    if (id.isNull()) throw AdminError(QStringLiteral("The demo's invoice %1 has no partner").arg(inv.number));
    return id.toInt();
}

QString demoRateCode(db::Transaction &t, int percent)
{
    return demoValue(
        t, QStringLiteral("SELECT FIRST 1 KOOD FROM KM_MAARAD WHERE MAAR = :P0 ORDER BY KM_ID"), { percent })
        .toString()
        .trimmed();
}

// The goods of a purchase into stock, on the main warehouse: most of it
// in a stocked article of the catalogue at its usual cost, the rest in one
// of the group's power tools at the price of a quantity that divides a
// hundred, so that the unit cost the stock keeps to four decimals gives the
// invoice's net exactly and the catalogue's goods keep their costs.
QList<DemoDocRow> purchaseRows(const DemoInvoice &inv, int n)
{
    static const struct {
        const char *article;
        double cost;
    } bulk[] = { { "PRUSS50", 2.35 }, { "LAUD22", 8.60 }, { "KRUVI45", 6.10 }, { "NAEL70", 2.95 } },
      tools[] = { { "TR-100", 87.72 }, { "TR-200", 50.66 } };
    const auto &b = bulk[n % std::size(bulk)];
    const auto &tool = tools[n % std::size(tools)];
    const qint64 bulkCents = std::llround(b.cost * 100);
    const qint64 quantity = inv.netCents * 85 / 100 / bulkCents;
    const qint64 rest = inv.netCents - quantity * bulkCents;
    int toolQuantity = 1;
    for (int q : { 1, 2, 4, 5, 10 })
        if (std::abs(rest / 100.0 / q - tool.cost) < std::abs(rest / 100.0 / toolQuantity - tool.cost))
            toolQuantity = q;
    QList<DemoDocRow> rows { { QLatin1String(b.article), double(quantity), b.cost } };
    rows.append({ QLatin1String(tool.article), double(toolQuantity), rest / 100.0 / toolQuantity });
    rows.last().cost = std::round(rest * 100.0 / toolQuantity) / 10000;
    return rows;
}

// The head of the warehouse document of an invoice the books hold, paid as
// the books say.
DemoDocument invoiceDocument(
    db::Transaction &t, const DemoInvoice &inv, const QString &kind, const QString &name)
{
    DemoDocument d;
    d.kind = kind;
    d.documentNumber = inv.document;
    d.date = inv.date;
    d.due = inv.due;
    d.partner = demoPartnerId(t, inv);
    d.number = inv.number;
    d.name = name;
    d.text = invoiceTitle(inv);
    d.paidInBooks = true;
    return d;
}

} // namespace

// The invoices the warehouse posts: each becomes its document, posted by
// its kind, paid as the books say; then the goods the company sells
// abroad, at its shops and at the main till, each on its own sales kind.
void fillDemoWarehouseInvoices(db::Transaction &t, bool groupSales)
{
    QList<DemoInvoice> sales, purchases, euSales;
    for (const DemoInvoice &inv : demoInvoices()) {
        if (goodsSale(inv)) sales << inv;
        if (stockPurchase(inv)) purchases << inv;
        if (euGoodsSale(inv)) euSales << inv;
    }
    const auto byDate = [](const DemoInvoice &a, const DemoInvoice &b) {
        return a.date != b.date ? a.date < b.date : a.document < b.document;
    };
    std::stable_sort(sales.begin(), sales.end(), byDate);
    std::stable_sort(purchases.begin(), purchases.end(), byDate);
    std::stable_sort(euSales.begin(), euSales.end(), byDate);
    // A month at a time, each month's goods as the group reporting reads
    // them.
    if (groupSales) {
        QMap<QDate, QList<DemoGoodsSale>> byMonth;
        for (const DemoInvoice &inv : sales)
            byMonth[QDate(inv.date.year(), inv.date.month(), 1)].append({ inv.document, inv.number, inv.date,
                inv.due, demoPartnerId(t, inv), euros(inv.netCents), inv.vatPercent });
        for (const QList<DemoGoodsSale> &month : byMonth)
            fillDemoGroupSales(t, month);
    }
    int n = 0;
    for (const DemoInvoice &inv : purchases) {
        DemoDocument d = invoiceDocument(t, inv, QStringLiteral("OST"), QStringLiteral("Ostuarve"));
        d.to = 1;
        const QString rate = demoRateCode(t, inv.vatPercent);
        for (DemoDocRow row : purchaseRows(inv, n++)) {
            row.vatCode = rate;
            d.rows.append(row);
        }
        writeDemoDocument(t, d);
    }
    // The supplies to other member states: the sales kind's invoice with
    // the revenue, its 0% code and the buyer's country on their own
    // account, which the return and the EU sales list read apart.
    addDemoSalesKind(t,
        { QStringLiteral("MYYKEL"), QStringLiteral("Müük EL-i"),
            QString::fromLatin1(declarationaccounts::EuGoodsSales), QString(), QString(), true, QString(), 0,
            QString() });
    for (const DemoInvoice &inv : euSales) {
        DemoDocument d = invoiceDocument(t, inv, QStringLiteral("MYYKEL"), QStringLiteral("Müügiarve"));
        d.from = 1;
        d.rows = demoGoodsRows(t, inv.netCents, QStringLiteral("TR-100"), QStringLiteral("OT-001"),
            demoRateCode(t, inv.vatPercent));
        writeDemoDocument(t, d);
    }
    fillDemoShopAndExportSales(t);
    // A sale at the main warehouse's till each month, paid in cash.
    addDemoSalesKind(t,
        { QStringLiteral("KASSAMYYK"), QStringLiteral("Sularahamüük"), QStringLiteral("4000"),
            QStringLiteral("1000"), QStringLiteral("Kassasse"), false, QString(), 1,
            QStringLiteral("Sularahamüük kassast") });
    const QVariant customer = demoValue(t, QStringLiteral("SELECT PART_ID FROM PARTNER WHERE NIMI = :P0"),
        { QString::fromLatin1(kRetailCustomer) });
    for (int month = 9; month <= 12; ++month) {
        DemoDocument d;
        d.kind = QStringLiteral("KASSAMYYK");
        d.date = demoDay(month, 15);
        d.partner = customer.toInt();
        d.from = 1;
        d.number = QStringLiteral("KM-%1").arg(month);
        d.name = QStringLiteral("Kassatšekk");
        d.text = QStringLiteral("Sularahamüük kassast");
        d.rows = demoGoodsRows(
            t, 9500 + month * 1150, QStringLiteral("EM-010"), QStringLiteral("EM-020"), demoRateCode(t, 24));
        writeDemoDocument(t, d);
    }
}
} // namespace admin
