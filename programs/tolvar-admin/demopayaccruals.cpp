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
// compensation accounted, as wage expense against the reserve, on the
// period's last day.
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
    for (const char *text : { "VAL_KOOD", "ISIK_KOGUNIMI" })
        AddVar(*head, QLatin1String(text), vtText);

    ContVarGroup *rows = AddGroup(desc, QStringLiteral("RIDA"));
    const QString amount = QStringLiteral("RIDA_PUHK_RES_ARVEST");
    AddVar(*rows, amount, vtFloat);
    AddVar(*rows, QStringLiteral("RIDA_TOOTASU_LIIGID_NIMI"), vtText);
    TRowDesc *d = AddRow(*rows, QStringLiteral("Kulu"), QLatin1String(declarationaccounts::Wages));
    d->Dsumma = amount;
    TRowDesc *c = AddRow(*rows, QStringLiteral("Reserv"), QStringLiteral("2360"));
    c->Ksumma = amount;
    for (TRowDesc *row : { d, c }) {
        row->UseCond = amount;
        row->ValVar = QStringLiteral("<#VAL_KOOD#>");
        row->ReaString = QStringLiteral("Puhkusetasu reserv: <#RIDA_TOOTASU_LIIGID_NIMI#>");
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
