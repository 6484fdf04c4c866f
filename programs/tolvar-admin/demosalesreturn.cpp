#include "programs/tolvar-admin/demosalesreturn.h"

#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/demorows.h"

#include "common/docdesc/postingdesc.h"
#include "common/docdesc/screenform.h"
#include "platform/db/transaction.h"

#include <QVariant>

#include <utility>

namespace admin
{
namespace
{

const char kReturnKind[] = "MYYKTAG";

void hide(TDocFormDesc &form, const char *field)
{
    if (TFormControlDesc *c = form.FindControl(QLatin1String(field))) {
        c->Visible = c->Enabled = c->Required = false;
        c->CalcFormula.clear();
    }
}

// The sale's form with the warehouse the goods come back to in place of the
// one they left: the workstation's own, else the main warehouse (1), as a
// sale takes them out of. The goods come back at what they cost when they
// were sold to the customer, and that cost of the whole return is what the
// posting takes off the cost of goods sold.
int storeReturnForm(db::Transaction &t, const QByteArray &salesForm)
{
    return storeDemoScreenForm(t, salesForm, QStringLiteral("Müügi tagastus"), [](LDokForm &form) {
        form.MuudabLadu = true;
        form.MuudabBronni = false;
        form.TahabLaekumist = true;
        form.TahabTasumist = false;
        bool required = true;
        if (const TFormControlDesc *from = form.FindControl(QStringLiteral("LAHTE_LADU")))
            required = from->Required;
        hide(form, "LAHTE_LADU");
        if (TFormControlDesc *to = form.FindControl(QStringLiteral("SIHT_LADU"))) {
            to->Label = QStringLiteral("Sihtladu");
            to->Visible = to->Enabled = true;
            to->Required = required;
            to->CalcFormula = QStringLiteral("MAX($DEF_LADU(); 1)");
        }
        if (TFormControlDesc *cost = form.FindControl(QStringLiteral("KAUBA_SOETUS")))
            cost->CalcFormula = QStringLiteral("SUM_SS_KOKKU");
        if (TGridDesc *rows = form.FindGrid(QStringLiteral("L_DOK_READ"))) {
            // What is credited is what the customer was billed: the price
            // comes from the sale the return is made from, or is typed, and
            // the price list of the day of the return must not replace it
            // when a smaller quantity is typed in.
            if (TGridColDesc *price = rows->FindColumn(QStringLiteral("HIND_VAL")))
                price->CalcFormula.clear();
            if (TGridColDesc *vat = rows->FindColumn(QStringLiteral("KM_ID")))
                vat->CalcFormula.replace(QStringLiteral("LAHTE_LADU"), QStringLiteral("SIHT_LADU"));
            if (TGridColDesc *cost = rows->FindColumn(QStringLiteral("SOETUS_VALJA"))) {
                cost->CalcFormula.clear();
                cost->Visible = false;
            }
            if (TGridColDesc *cost = rows->FindColumn(QStringLiteral("SOETUS_SISSE")))
                // Until the customer is named there is nothing he bought to
                // cost the goods at: the division by zero leaves the cost
                // empty, so that no cost of 0 counts in the goods' average
                // (the row's own among them) meanwhile.
                cost->CalcFormula = QStringLiteral(
                    "PART_ID > 0 ? $LAO_TAGASTUS_HIND(ART_ID; DOK_KUUP; KOGUS; PART_ID) : 0 / 0");
        }
    });
}

// Every row of the sale's posting on the other side: the goods come back
// into stock and off the cost of goods sold at the cost the return gives
// them.
QByteArray returnPosting(const QByteArray &salesPosting)
{
    ContDesc posting;
    posting.LoadFromBytes(salesPosting);
    posting.Name = QStringLiteral("Müügi tagastus");
    posting.TehLiikKood = QLatin1String(kReturnKind);
    posting.Header.KandeSelgitus = QStringLiteral("Müügi tagastus nr <#DOK_TEG_NR#>: <#PART_ID.PART_NIMI#>");
    for (ContVarGroup *group : posting.Groups)
        for (TRowDesc *row : group->Rows) {
            std::swap(row->Dsumma, row->Ksumma);
            if (row->Konto.trimmed() == QLatin1String("5000"))
                row->ReaString = QStringLiteral("Tagastatud kauba soetusmaksumus");
        }
    return posting.SaveToBytes();
}

} // namespace

void fillDemoSalesReturn(db::Transaction &t)
{
    const DemoSalesDescriptions sales = demoSalesDescriptions(t);
    const QByteArray &salesForm = sales.form, &salesPosting = sales.posting;

    const int form = storeReturnForm(t, salesForm);
    const int posting = int(db::GenId(t, QStringLiteral("KONT_ID_GEN")));
    execDemo(t,
        QStringLiteral("INSERT INTO KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU) VALUES (:P0, :P1, :P2)"),
        { posting, QStringLiteral("Müügi tagastus"), returnPosting(salesPosting) });
    // What the return credits the customer is on the receipts' side of the
    // subledger (option 4) and covers what the customer owes.
    execDemo(t,
        QStringLiteral("UPDATE TEH_LIIK SET EKR_VORMI_ID = :P0, EKR_OMA = 2, KONT_ID = :P1, KONT_OMA = 2, "
                       "KONTEERI_KOHE = 1, RES_OPT = 4 WHERE TEH_LIIK_KOOD = :P2"),
        { form, posting, QLatin1String(kReturnKind) });
}

} // namespace admin
