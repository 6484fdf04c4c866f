#include "programs/tolvar-admin/demopayposting.h"

#include "programs/tolvar-admin/demodeclarations.h"
#include "programs/tolvar-admin/demorows.h"

#include "common/docdesc/descbuilders.h"
#include "common/docdesc/vardata.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QVariant>

namespace admin
{

namespace
{
// Apart from the names of the other demo sources, which share one unit.
namespace paypostingrows
{

using namespace declarationaccounts;

// The person's own sub-account on the payroll accounts, which keep one per
// employee; nothing when the person has none, so that the row still goes to
// the account.
const QString PersonSubAccount = QStringLiteral("$IF(ISIKU_ALLKONTO_NR;ISIKU_ALLKONTO_NR;'')");

// A pay card books what it accrued: per total of a pay kind, its expense
// against the pay owed to the person, on the last day of the card's period.
QByteArray cardPosting()
{
    ContDesc desc;
    desc.Name = QStringLiteral("Palgaarvestus");
    desc.DokTyypKood = QStringLiteral("PALK");
    desc.TehLiikKood = QStringLiteral("PALK");
    desc.Header.KandeKuupVar = QStringLiteral("P_PER_LOPP_USE");
    desc.Header.DokKuupVar = QStringLiteral("P_PER_LOPP_USE");
    desc.Header.DokTegNrVar = QStringLiteral("PALGA_AK_NR");
    desc.Header.DefVal = QStringLiteral("EUR");
    desc.Header.KandeSelgitus = QStringLiteral("Palgaarvestus: <#ISIK_KOGUNIMI#>");
    ContVarGroup *head = AddGroup(desc, HeaderGroupName);
    AddVar(*head, QStringLiteral("P_PER_LOPP_USE"), vtDate);
    AddVar(*head, QStringLiteral("PALGA_AK_NR"), vtInt);
    AddVar(*head, QStringLiteral("ISIK_KOGUNIMI"), vtText);
    AddVar(*head, QStringLiteral("ISIKU_ALLKONTO_NR"), vtInt);
    AddVar(*head, QStringLiteral("OBJKL_KOOD"), vtText);
    for (const char *name : { "PROJEKT_ID", "LEPING_ID" })
        AddVar(*head, QLatin1String(name), vtInt);

    ContVarGroup *totals = AddGroup(desc, QStringLiteral("PALGA_AK_KOOND"));
    const QString amount = QStringLiteral("PALGA_AK_KOOND_ARVESTATUD_VAL");
    AddVar(*totals, amount, vtFloat);
    for (const char *name : { "PALGA_AK_KOOND_VAL_KOOD", "PALGA_AK_KOOND_TOOTASU_LIIGID_NIMI",
             "PALGA_AK_KOOND_TTLS_KULUKONTO", "PALGA_AK_KOOND_TTLS_VOLAKONTO", "PALGA_AK_KOOND_OBJKL_KOOD" })
        AddVar(*totals, QLatin1String(name), vtText);
    for (const char *name : { "PALGA_AK_KOOND_PROJEKT_ID", "PALGA_AK_KOOND_LEPING_ID" })
        AddVar(*totals, QLatin1String(name), vtInt);
    TRowDesc *d
        = AddRow(*totals, QStringLiteral("Kulu"), QStringLiteral("<#PALGA_AK_KOOND_TTLS_KULUKONTO#>"));
    d->Dsumma = amount;
    TRowDesc *c
        = AddRow(*totals, QStringLiteral("Kohustus"), QStringLiteral("<#PALGA_AK_KOOND_TTLS_VOLAKONTO#>"));
    c->Ksumma = amount;
    for (TRowDesc *row : { d, c }) {
        row->UseCond = amount;
        row->Allkonto = PersonSubAccount;
        row->ValVar = QStringLiteral("<#PALGA_AK_KOOND_VAL_KOOD#>");
        row->ReaString = QStringLiteral("<#PALGA_AK_KOOND_TOOTASU_LIIGID_NIMI#>");
        // A total's own dimension, else the card's (the person's when the
        // card was made).
        row->ObjKlass = QStringLiteral(
            "$IF($STRLEN(PALGA_AK_KOOND_OBJKL_KOOD;3);PALGA_AK_KOOND_OBJKL_KOOD;OBJKL_KOOD)");
        row->ProjektVar
            = QStringLiteral("$IF(PALGA_AK_KOOND_PROJEKT_ID;PALGA_AK_KOOND_PROJEKT_ID;PROJEKT_ID)");
        row->LepingVar = QStringLiteral("$IF(PALGA_AK_KOOND_LEPING_ID;PALGA_AK_KOOND_LEPING_ID;LEPING_ID)");
    }
    return desc.SaveToBytes();
}

// The taxes of a pay order by the codes of the demo's tax kinds: what the
// person's pay bears comes off the pay owed to the person, what the
// employer pays on top is the employer's expense.
const struct {
    const char *code;
    const char *name;
    const char *debit;
    bool fromPay;
    const char *credit;
} kOrderTaxes[] = {
    { "0001", "Tulumaks", WagesDue, true, IncomeTaxDue },
    { "0003", "Töötuskindlustusmakse (töötaja)", WagesDue, true, UnemploymentPersonDue },
    { "0004", "Kohustuslik kogumispension", WagesDue, true, PensionDue },
    { "0005", "Sotsiaalmaks", SocialTaxCost, false, SocialTaxDue },
    { "0009", "Töötuskindlustusmakse (tööandja)", UnemploymentCost, false, UnemploymentEmployerDue },
};

// A pay order is confirmed once it is paid: the sum paid out leaves the
// bank (or the till, paid in cash) against the pay owed, and each tax goes
// to its liability. A deduction stays on the pay owed until it reaches its
// receiver; a tax kind of no row here is not booked. Every row comes in a
// pair, so the entry balances whatever the order holds.
QByteArray orderPosting()
{
    ContDesc desc;
    desc.Name = QStringLiteral("Palgaorder");
    desc.DokTyypKood = QStringLiteral("PALK");
    desc.TehLiikKood = QStringLiteral("PALGAORD");
    desc.Header.KandeKuupVar = QStringLiteral("MAKSE_KUUP");
    desc.Header.DokKuupVar = QStringLiteral("DOK_KUUP");
    desc.Header.DokTegNrVar = QStringLiteral("PALGAORDERI_NR");
    desc.Header.ValVar = QStringLiteral("VAL_KOOD");
    desc.Header.DefVal = QStringLiteral("EUR");
    desc.Header.KandeSelgitus = QStringLiteral("Palgaorder: <#ISIK_KOGUNIMI#>");
    ContVarGroup *head = AddGroup(desc, HeaderGroupName);
    for (const char *date : { "MAKSE_KUUP", "DOK_KUUP" })
        AddVar(*head, QLatin1String(date), vtDate);
    AddVar(*head, QStringLiteral("PALGAORDERI_NR"), vtInt);
    AddVar(*head, QStringLiteral("MAKSE_YLEK_SULAS"), vtInt);
    AddVar(*head, QStringLiteral("VALJA_MAKSTA"), vtFloat);
    for (const char *text : { "VAL_KOOD", "ISIK_KOGUNIMI", "ISIKU_OBJKL_KOOD" })
        AddVar(*head, QLatin1String(text), vtText);
    const QString paid = QStringLiteral("VALJA_MAKSTA");
    TRowDesc *owed = AddRow(*head, QStringLiteral("Väljamakse"), QLatin1String(WagesDue));
    owed->Dsumma = paid;
    owed->Allkonto = PersonSubAccount;
    TRowDesc *money
        = AddRow(*head, QStringLiteral("Raha"), QStringLiteral("$IF(MAKSE_YLEK_SULAS;'1000';'1020')"));
    money->Ksumma = paid;
    const QString currency = QStringLiteral("<#VAL_KOOD#>");
    for (TRowDesc *row : { owed, money }) {
        row->UseCond = paid;
        row->ValVar = currency;
        row->ReaString = QStringLiteral("Väljamakse");
    }

    ContVarGroup *taxes = AddGroup(desc, QStringLiteral("PALGAORDERI_MAKSUD"));
    const QString tax = QStringLiteral("PALGAORDERI_MAKSUD_SUM_VAL");
    AddVar(*taxes, QStringLiteral("PALGAORDERI_MAKSUD_ML_KOOD"), vtText);
    AddVar(*taxes, tax, vtFloat);
    for (const auto &t : kOrderTaxes) {
        const QString name = QString::fromUtf8(t.name);
        const QString condition = QStringLiteral("$AND($SAMETEXT(PALGAORDERI_MAKSUD_ML_KOOD;'%1');%2)")
                                      .arg(QLatin1String(t.code), tax);
        TRowDesc *d = AddRow(*taxes, name + QStringLiteral(" D"), QLatin1String(t.debit));
        d->Dsumma = tax;
        // The employer's expense falls where the person works.
        if (t.fromPay)
            d->Allkonto = PersonSubAccount;
        else
            d->ObjKlass = QStringLiteral("<#ISIKU_OBJKL_KOOD#>");
        TRowDesc *c = AddRow(*taxes, name + QStringLiteral(" K"), QLatin1String(t.credit));
        c->Ksumma = tax;
        // The income and social tax return reads each tax per person from
        // the person's own sub-account of its liability.
        c->Allkonto = PersonSubAccount;
        for (TRowDesc *row : { d, c }) {
            row->UseCond = condition;
            row->ValVar = currency;
            row->ReaString = name;
        }
    }

    // The tax-free income an order used moves no money, yet the income and
    // social tax return declares it per person: it is kept on the memo
    // account that the TSD kind names, on the person's sub-account, against
    // a memo contra account of no person.
    ContVarGroup *tsdPay = AddGroup(desc, QStringLiteral("PALGAORDERI_TASUD_TSD"));
    const QString taxFree = QStringLiteral("PALGAORDERI_TASUD_TSD_MAKSUVABA_TULU");
    const QString taxFreeAccount = QStringLiteral("PALGAORDERI_TASUD_TSD_TMV_MIN_KONTO");
    AddVar(*tsdPay, taxFree, vtFloat);
    AddVar(*tsdPay, taxFreeAccount, vtText);
    TRowDesc *used
        = AddRow(*tsdPay, QStringLiteral("Maksuvaba tulu"), QStringLiteral("<#%1#>").arg(taxFreeAccount));
    used->Dsumma = taxFree;
    used->Allkonto = PersonSubAccount;
    TRowDesc *contra
        = AddRow(*tsdPay, QStringLiteral("Maksuvaba tulu vastaskonto"), QLatin1String(TaxFreeIncomeContra));
    contra->Ksumma = taxFree;
    for (TRowDesc *row : { used, contra }) {
        row->UseCond = QStringLiteral("$AND($STRLEN(%1;3);%2)").arg(taxFreeAccount, taxFree);
        row->ValVar = currency;
        row->ReaString = QStringLiteral("Maksuvaba tulu");
    }
    return desc.SaveToBytes();
}

} // namespace paypostingrows
} // namespace

void fillDemoPayPosting(db::Transaction &t)
{
    using namespace paypostingrows;
    const struct {
        const char *kind;
        const char *name;
        QByteArray description;
    } postings[] = {
        { "PALK", "Palgaarvestus", cardPosting() },
        { "PALGAORD", "Palgaorder", orderPosting() },
    };
    for (const auto &p : postings) {
        // A kind keeps one description: one that an earlier fill gave it is
        // written over rather than doubled.
        const int present
            = demoValue(t, QStringLiteral("SELECT KONT_ID FROM TEH_LIIK WHERE TEH_LIIK_KOOD = :P0"),
                { QLatin1String(p.kind) })
                  .toInt();
        if (present > 0) {
            execDemo(t,
                QStringLiteral(
                    "UPDATE KONTEERINGUD SET KONTO_NIMI = :P1, KONT_SISU = :P2 WHERE KONT_ID = :P0"),
                { present, QString::fromUtf8(p.name), p.description });
            continue;
        }
        const int id = int(db::GenId(t, QStringLiteral("KONT_ID_GEN")));
        execDemo(t,
            QStringLiteral(
                "INSERT INTO KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU) VALUES (:P0, :P1, :P2)"),
            { id, QString::fromUtf8(p.name), p.description });
        // A payroll document is posted when it is confirmed, never on saving.
        execDemo(t,
            QStringLiteral("UPDATE TEH_LIIK SET KONT_ID = :P0, KONT_OMA = 2 WHERE TEH_LIIK_KOOD = :P1"),
            { id, QLatin1String(p.kind) });
    }
}

} // namespace admin
