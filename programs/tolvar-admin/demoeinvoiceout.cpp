#include "programs/tolvar-admin/demosaleschannels.h"

#include "programs/tolvar-admin/admin.h"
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
    const QByteArray salesForm = demoValue(t,
        QStringLiteral(
            "SELECT E.VORM_SISU FROM EKRAANIVORMID E JOIN TEH_LIIK T ON T.EKR_VORMI_ID = E.VORM_ID "
            "WHERE T.TEH_LIIK_KOOD = 'MYYK'"))
                                     .toByteArray();
    const QByteArray salesPosting = demoValue(t,
        QStringLiteral("SELECT K.KONT_SISU FROM KONTEERINGUD K JOIN TEH_LIIK T ON T.KONT_ID = K.KONT_ID "
                       "WHERE T.TEH_LIIK_KOOD = 'MYYK'"))
                                        .toByteArray();
    if (salesForm.isEmpty() || salesPosting.isEmpty())
        throw AdminError(QStringLiteral("The demo's sales kind has no form or posting description"));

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
    const int vat = eioDemoValue(t, QStringLiteral("SELECT FIRST 1 KM_ID FROM KM_MAARAD WHERE KOOD = '24'"));
    if (partner <= 0 || vat <= 0) return;
    const int head = eioDemoValue(
        t, QStringLiteral("SELECT HEAD_ID FROM UUS_L_DOK(0, 'MYA', 0, :P0)"), { QLatin1String(kEioKind) });
    if (head <= 0) return;

    const struct {
        const char *article;
        double quantity, price, sum, discounted;
    } rows[] = {
        { "PRUSS50", 10, 3.5, 35, 35 },
        { "LAUD22", 4, 12.5, 50, 45 },
    };
    double net = 0;
    int rowNo = 0;
    for (const auto &r : rows) {
        execDemo(t,
            QStringLiteral(
                "INSERT INTO L_DOK_READ (L_DOK_HEAD_ID, REA_NR, ART_ID, LISASTR, KM_ID, KOGUS, HIND, "
                "HIND_VAL, "
                "KOKKU, KOKKU_VAL, KOKKU_SOOD, KOKKU_SOOD_VAL, KM_MAKSUST, KM_MAKSUST_VAL, LAHTE_LADU) "
                "SELECT :P0, :P1, A.ART_ID, A.NIMI, :P2, :P3, :P4, :P4, :P5, :P5, :P6, :P6, :P6, :P6, 1 "
                "FROM ARTIKKEL A WHERE A.ART_ID = :P7"),
            { head, ++rowNo, vat, r.quantity, r.price, r.sum, r.discounted, QLatin1String(r.article) });
        net += r.discounted;
    }
    const double tax = net * 24 / 100, total = net + tax;
    execDemo(t,
        QStringLiteral(
            "INSERT INTO L_DOK_KM (L_DOK_HEAD_ID, KM_ID, ALUNE_SUMMA, MAKSU_SUMMA) VALUES (:P0, :P1, "
            ":P2, :P3)"),
        { head, vat, net, tax });
    const QDate day(2026, 10, 20);
    execDemo(t,
        QStringLiteral(
            "UPDATE L_DOK_HEAD SET DOK_KUUP = :P1, MAKSUSTAMIS_KUUP = :P1, MAKSETAHTAEG = :P2, PART_ID = "
            ":P3, "
            "LAHTE_LADU = 1, DOK_TEG_NIMI = :P4, SELGITUS = :P5, VAL_KOOD = 'EUR', PVAL_KOOD = 'EUR', "
            "MUUDAB_LADU = 0, MUUDAB_BRONNI = 0, TAHAB_LAEKUMIST = 1, TAHAB_TASUMIST = 0, YMARDA = 1, "
            "KAUBAD_KOKKU = :P6, KAUBAD_KOKKU_VAL = :P6, KOKKU_KM_TA = :P6, KOKKU_KM_TA_VAL = :P6, "
            "KAIBEMAKS = :P7, KAIBEMAKS_VAL = :P7, KOIK_KOKKU = :P8, KOIK_KOKKU_VAL = :P8, "
            "DOK_TASUMISELE_KUULUB = :P8, DOK_TASUMISELE_KUULUB_VAL = :P8 WHERE L_DOK_HEAD_ID = :P0"),
        { head, day, day.addDays(14), partner, QStringLiteral("Müügiarve"),
            QStringLiteral("Saematerjal ehitusele"), net, tax, total });
    if (eioDemoValue(t, QStringLiteral("EXECUTE PROCEDURE POST_L_DOK(:P0)"), { head }) != 0)
        throw AdminError(QStringLiteral("The demo's e-invoice sales invoice was not confirmed"));
}

} // namespace admin
