#include "programs/tolvar-admin/demosaleschannels.h"

#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/demodocwriter.h"
#include "programs/tolvar-admin/demoldocs.h"
#include "programs/tolvar-admin/demorows.h"

#include "common/docdesc/builtinforms.h"
#include "common/docdesc/postingdesc.h"
#include "common/docdesc/screenform.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QBuffer>
#include <QDate>
#include <QVariant>

namespace admin
{
namespace
{

// The kind of the shop's invoices to business customers: a document type
// of its own (MYA), which is what goes out as an e-invoice.
const char kEioKind[] = "ARVE";

int eioDemoValue(db::Transaction &t, const QString &sql, const QVariantList &values = {})
{
    db::SqlStatement s(&t);
    s.setSQL(sql);
    for (int i = 0; i < values.size(); ++i)
        s.ParamByName(QStringLiteral("P%1").arg(i)).setValue(values[i]);
    s.ExecQuery();
    const int value = s.Eof() || s.IsNull(0) ? -1 : s.AsInteger(0);
    s.Close();
    return value;
}

// The sales kind's form under the invoice's own title: its totals, VAT and
// amount to pay follow from the rows by the same formulas. Typed in from
// the menu with no delivery note before it, the invoice hands the goods
// over itself, so it moves stock.
int eioDemoScreenForm(db::Transaction &t, const QByteArray &salesForm)
{
    return storeDemoScreenForm(t, salesForm, QStringLiteral("Müügiarve"), [](LDokForm &form) {
        form.MuudabLadu = true;
        form.MuudabBronni = false;
        form.TahabLaekumist = true;
        form.TahabTasumist = false;
    });
}

} // namespace

// Made after the sales kind has its form and posting description, which
// this kind copies.
void fillDemoEInvoiceOut(db::Transaction &t)
{
    const DemoSalesDescriptions sales = demoSalesDescriptions(t);
    const QByteArray &salesForm = sales.form, &salesPosting = sales.posting;

    execDemo(t,
        QStringLiteral("INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, TEKITAB_TASU, DOK_KLASS) "
                       "VALUES ('MYA', :P0, 0, 2)"),
        { QStringLiteral("Müügiarve") });
    const int form = eioDemoScreenForm(t, salesForm);
    // Posted as a sale: the customer owes the total, the net is revenue and
    // the tax is owed by rate.
    ContDesc posting;
    posting.LoadFromBytes(salesPosting);
    posting.Name = QStringLiteral("Müügiarve (e-arve)");
    posting.DokTyypKood = QStringLiteral("MYA");
    posting.TehLiikKood = QLatin1String(kEioKind);
    const int postingId = int(db::GenId(t, QStringLiteral("KONT_ID_GEN")));
    execDemo(t,
        QStringLiteral("INSERT INTO KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU) VALUES (:P0, :P1, :P2)"),
        { postingId, posting.Name, posting.SaveToBytes() });
    // In the sales menu group. What it bills the customer owes us
    // (subledger option 2) until a payment covers it; a confirmed invoice is
    // posted at once, so its entry is there to see.
    execDemo(t,
        QStringLiteral(
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, DOK_MENYYGRUPP_ID, "
            "AKTIIVNE, EKR_VORMI_ID, EKR_OMA, KONT_ID, KONT_OMA, KONTEERI_KOHE, RES_OPT) VALUES (:P0, :P1, "
            "'MYA', 3, 1, :P2, 2, :P3, 2, 1, 2)"),
        { QLatin1String(kEioKind), QStringLiteral("Müügiarve"), form, postingId });
}

void fillDemoEInvoiceOutInvoices(db::Transaction &t)
{
    // One confirmed invoice to a customer with a registry code and a parsed
    // address, on no payment term (so neither cash nor card), with a row at
    // a discount; the company's own account is printed on its invoices.
    const int partner = eioDemoValue(t,
        QStringLiteral("SELECT FIRST 1 PART_ID FROM PARTNER WHERE KLIENT = 1 AND RIIGI_KOOD = 'EE' "
                       "AND REGNR IS NOT NULL AND AADR_PARSED_OK = 1 ORDER BY PART_ID DESC"));
    if (partner <= 0) return;
    // What the invoice bills is posted as the sales invoices are.
    postDemoKindAs(t, QLatin1String(kEioKind), QStringLiteral("MYYK"));
    const QDate day(2026, 10, 20);
    DemoDocument invoice;
    invoice.type = QStringLiteral("MYA");
    invoice.kind = QLatin1String(kEioKind);
    invoice.date = day;
    invoice.due = day.addDays(14);
    // The type's first document, numbered as the shop numbers its invoices.
    invoice.documentNumber = 1;
    invoice.number = QStringLiteral("1");
    invoice.partner = partner;
    invoice.from = 1;
    invoice.name = QStringLiteral("Müügiarve");
    invoice.text = QStringLiteral("Saematerjal ehitusele");
    invoice.rows = { { QStringLiteral("PRUSS50"), 10, 3.5, 0, QStringLiteral("24") },
        { QStringLiteral("LAUD22"), 4, 12.5, 10, QStringLiteral("24") } };
    writeDemoDocument(t, invoice);
}

} // namespace admin
