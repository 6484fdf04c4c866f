#include "programs/tolvar-admin/democashorders.h"

#include "programs/tolvar-admin/demoldocs.h"
#include "programs/tolvar-admin/demorows.h"

#include "common/docdesc/descbuilders.h"
#include "common/docdesc/postingdesc.h"
#include "common/docdesc/screenform.h"
#include "common/docdesc/vardata.h"
#include "platform/db/transaction.h"

#include <QBuffer>

namespace admin
{

// The cash orders of the trading company: a receipt into the shop's till
// ("Poe kassa", cash desk 1) and a payment out of it, each with its screen
// form and a posting description that is posted at once. A receipt comes
// from the partner, so it names no source desk; a payment names no target.
// A cash document has no rows to tax: a receipt is the customer paying
// what he owes, on his sub-account of the receivables, and goes into the
// subledger as a receipt to us; a sale over the counter is a sales
// document of its own.
void fillDemoRDocs(db::Transaction &t)
{
    const struct {
        const char *kind;
        const char *name;
        const char *hidden; // the cash desk the kind does not use
        const char *debit; // account and row text of each side
        const char *debitText;
        const char *credit;
        const char *creditText;
        bool paysReceivable; // the credit side is the partner's receivable
        int resOpt; // RES_OPT
    } kinds[] = {
        { "KSIS", "Kassa sissetulek", "LAHTE_KASSA", "1000", "Kassasse", "1200", "Laekumine ostjalt", true,
            4 },
        { "KVAL", "Kassa väljaminek", "SIHT_KASSA", "6000", "Kassast makstud kulu", "1000", "Kassast", false,
            0 },
    };
    for (const auto &k : kinds) {
        const QString name = QString::fromUtf8(k.name);
        RDokForm form;
        form.MakeDefault();
        form.Name = name;
        form.Caption = name;
        form.Sularaha = true;
        if (TFormControlDesc *c = form.FindControl(QLatin1String(k.hidden))) c->Visible = c->Enabled = false;
        QBuffer screen;
        screen.open(QIODevice::WriteOnly);
        form.SaveToStream(screen);

        ContDesc posting;
        posting.Name = name;
        posting.DokTyypKood = QStringLiteral("KASSA");
        posting.TehLiikKood = QLatin1String(k.kind);
        posting.Header.KandeKuupVar = QStringLiteral("DOK_KUUP");
        posting.Header.DokKuupVar = QStringLiteral("DOK_KUUP");
        posting.Header.ValVar = QStringLiteral("VAL_KOOD");
        posting.Header.DefVal = QStringLiteral("EUR");
        posting.Header.KandeSelgitus = name + QStringLiteral(" nr <#DOK_NR#>");
        ContVarGroup *head = AddGroup(posting, HeaderGroupName);
        AddVar(*head, QStringLiteral("DOK_KUUP"), vtDate);
        AddVar(*head, QStringLiteral("DOK_NR"), vtInt);
        AddVar(*head, QStringLiteral("VAL_KOOD"), vtText);
        AddVar(*head, QStringLiteral("SUMMA"), vtFloat);
        TRowDesc *debit = AddRow(*head, QString::fromUtf8(k.debitText), QLatin1String(k.debit));
        debit->ReaString = QString::fromUtf8(k.debitText);
        debit->Dsumma = QStringLiteral("SUMMA");
        TRowDesc *credit = AddRow(*head, QString::fromUtf8(k.creditText), QLatin1String(k.credit));
        credit->ReaString = QString::fromUtf8(k.creditText);
        credit->Ksumma = QStringLiteral("SUMMA");
        if (k.paysReceivable) {
            AddVar(*head, QStringLiteral("PART_ID"), vtInt);
            AddVar(*head, QStringLiteral("VIITENUMBER"), vtText);
            credit->Allkonto = QStringLiteral("<#PART_ID.PART_AK#>");
            // The invoice whose reference number the customer pays with;
            // without one the receipt is an open item of its own.
            credit->UseCond = QStringLiteral("$STRLEN(VIITENUMBER)");
            credit->ViideVar = QStringLiteral("$LEIA_VIITE_ARVE(VIITENUMBER;PART_ID)");
            TRowDesc *unnamed = AddRow(*head, QString::fromUtf8(k.creditText) + QStringLiteral(" (viiteta)"),
                QLatin1String(k.credit));
            unnamed->ReaString = credit->ReaString;
            unnamed->Ksumma = credit->Ksumma;
            unnamed->Allkonto = credit->Allkonto;
            unnamed->UseCond = QStringLiteral("$IF($STRLEN(VIITENUMBER);0;1)");
            unnamed->ViiteOtsing = 4;
            unnamed->ViideVar = QStringLiteral("<#PART_ID.PART_AK#>-KSIS-<#DOK_NR#>");
        }

        const int formId = insertDemoDescription(t, "VORM_ID_GEN",
            QStringLiteral("INSERT INTO EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES "
                           "(:ID, 1, :NIMI, :SISU)"),
            name, screen.data());
        const int postingId = insertDemoDescription(t, "KONT_ID_GEN",
            QStringLiteral(
                "INSERT INTO KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU) VALUES (:ID, :NIMI, :SISU)"),
            name, posting.SaveToBytes());
        execDemo(t,
            QStringLiteral(
                "UPDATE TEH_LIIK SET EKR_VORMI_ID = :P0, EKR_OMA = 2, KONT_ID = :P1, KONT_OMA = 2, "
                "KONTEERI_KOHE = 1, RES_OPT = :P3 WHERE TEH_LIIK_KOOD = :P2"),
            { formId, postingId, QLatin1String(k.kind), k.resOpt });
    }
}
} // namespace admin
