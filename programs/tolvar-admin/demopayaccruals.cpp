#include "programs/tolvar-admin/demopayaccruals.h"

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
namespace payaccrualrows
{

// The reserve grows by what the period charged to it per base pay kind:
// the change in the value of the untaken days plus the vacation pay and
// compensation accounted, as wage expense on the person's sub-account
// against the reserve, and the employer's taxes that the days will cost
// when paid (the social tax at the tax rate, the unemployment insurance at
// the pay rate of the day) as expenses of the person's object class, on
// the period's last day.
QByteArray accrualPosting()
{
    ContDesc desc;
    desc.Name = QStringLiteral("Puhkusetasu eraldis");
    desc.DokTyypKood = QStringLiteral("PALK");
    desc.TehLiikKood = QStringLiteral("PUHKERALD");
    desc.Header.KandeKuupVar = QStringLiteral("P_PER_LOPP");
    desc.Header.DokKuupVar = QStringLiteral("P_PER_LOPP");
    desc.Header.DokTegNrVar = QStringLiteral("PUHK_TASU_ERALD_ID");
    desc.Header.ValVar = QStringLiteral("VAL_KOOD");
    desc.Header.DefVal = QStringLiteral("EUR");
    desc.Header.KandeSelgitus = QStringLiteral("Puhkusetasu eraldis: <#ISIK_KOGUNIMI#>");
    ContVarGroup *head = AddGroup(desc, HeaderGroupName);
    AddVar(*head, QStringLiteral("P_PER_LOPP"), vtDate);
    AddVar(*head, QStringLiteral("PUHK_TASU_ERALD_ID"), vtInt);
    AddVar(*head, QStringLiteral("ISIKU_ALLKONTO_NR"), vtInt);
    for (const char *text : { "VAL_KOOD", "ISIK_KOGUNIMI", "ISIKU_OBJKL_KOOD" })
        AddVar(*head, QLatin1String(text), vtText);

    ContVarGroup *rows = AddGroup(desc, QStringLiteral("RIDA"));
    const QString amount = QStringLiteral("RIDA_PUHK_RES_ARVEST");
    AddVar(*rows, amount, vtFloat);
    AddVar(*rows, QStringLiteral("RIDA_TOOTASU_LIIGID_NIMI"), vtText);
    TRowDesc *d = AddRow(*rows, QStringLiteral("Kulu"), QLatin1String(declarationaccounts::Wages));
    d->Dsumma = amount;
    d->Allkonto = QStringLiteral("$IF(ISIKU_ALLKONTO_NR;ISIKU_ALLKONTO_NR;'')");
    TRowDesc *c = AddRow(*rows, QStringLiteral("Reserv"), QStringLiteral("2360"));
    c->Ksumma = amount;
    for (TRowDesc *row : { d, c }) {
        row->UseCond = amount;
        row->ValVar = QStringLiteral("<#VAL_KOOD#>");
        row->ReaString = QStringLiteral("Puhkusetasu reserv: <#RIDA_TOOTASU_LIIGID_NIMI#>");
    }
    const struct {
        const char *name, *expense, *sum;
    } taxes[] = {
        { "Sotsiaalmaks", declarationaccounts::SocialTaxCost,
            "RIDA_PUHK_RES_ARVEST*MAKSU_MAAR_SOTSMAKSU_MAAR" },
        { "Töötuskindlustusmakse (tööandja)", declarationaccounts::UnemploymentCost,
            "RIDA_PUHK_RES_ARVEST*PALGA_MAAR_TOOTUSKINDL_TOOANDJA" },
    };
    for (const auto &t : taxes) {
        const QString name = QString::fromUtf8(t.name);
        TRowDesc *td = AddRow(*rows, name + QStringLiteral(" D"), QLatin1String(t.expense));
        td->Dsumma = QLatin1String(t.sum);
        td->ObjKlass = QStringLiteral("<#ISIKU_OBJKL_KOOD#>");
        TRowDesc *tc = AddRow(*rows, name + QStringLiteral(" K"), QStringLiteral("2360"));
        tc->Ksumma = QLatin1String(t.sum);
        for (TRowDesc *row : { td, tc }) {
            row->UseCond = amount;
            row->ValVar = QStringLiteral("<#VAL_KOOD#>");
            row->ReaString = QStringLiteral("Puhkusetasu reserv: ") + name;
        }
    }
    return desc.SaveToBytes();
}

} // namespace payaccrualrows
} // namespace

void fillDemoPayAccruals(db::Transaction &t)
{
    const int id = int(db::GenId(t, QStringLiteral("KONT_ID_GEN")));
    execDemo(t,
        QStringLiteral("INSERT INTO KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU) VALUES (:P0, :P1, :P2)"),
        { id, QStringLiteral("Puhkusetasu eraldis"), payaccrualrows::accrualPosting() });
    // An accrual is posted from its window, never on saving.
    execDemo(t,
        QStringLiteral("UPDATE TEH_LIIK SET KONT_ID = :P0, KONT_OMA = 2 WHERE TEH_LIIK_KOOD = 'PUHKERALD'"),
        { id });
}

} // namespace admin
