#include "programs/tolvar-admin/demopaycardkind.h"

#include "programs/tolvar-admin/demodeclarations.h"

#include "programs/tolvar-admin/demopartnerprices.h"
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

// The class of the payroll document type of the demo.
constexpr int kPayDocClass = 0;
constexpr char kPayCardFormName[] = "Palgaarvestuskaart";

QByteArray payCardPosting()
{
    using namespace declarationaccounts;
    ContDesc desc;
    desc.Name = QStringLiteral("Palgaarvestuskaart");
    desc.DokTyypKood = QStringLiteral("PALK");
    desc.TehLiikKood = QStringLiteral("PALK");
    desc.Header.KandeKuupVar = QStringLiteral("P_PER_LOPP");
    desc.Header.DokKuupVar = QStringLiteral("P_PER_LOPP");
    desc.Header.DefVal = QStringLiteral("EUR");
    desc.Header.KandeSelgitus = QStringLiteral("Palgaarvestus: <#ISIK_KOGUNIMI#>");
    ContVarGroup *head = AddGroup(desc, HeaderGroupName);
    AddVar(*head, QStringLiteral("P_PER_LOPP"), vtDate);
    AddVar(*head, QStringLiteral("ISIK_KOGUNIMI"), vtText);
    ContVarGroup *rows = AddGroup(desc, QStringLiteral("PALGA_AK_READ"));
    AddVar(*rows, QStringLiteral("PALGA_AK_READ_SUM_VAL"), vtFloat);
    TRowDesc *r = AddRow(*rows, QStringLiteral("Arvestatud töötasu"), QLatin1String(Wages));
    r->Dsumma = QStringLiteral("PALGA_AK_READ_SUM_VAL");
    r = AddRow(*AddGroup(desc, SummaryGroupName), QStringLiteral("Töötasu võlg"), QLatin1String(WagesDue));
    r->Ksumma = QStringLiteral("$Y$_TOTAL_D");
    return desc.SaveToBytes();
}

} // namespace

void fillDemoPayCardKind(db::Transaction &t)
{
    const int posting = int(db::GenId(t, QStringLiteral("KONT_ID_GEN")));
    execDemo(t,
        QStringLiteral("INSERT INTO KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU) VALUES (:P0, :P1, :P2)"),
        { posting, QStringLiteral("Palgaarvestuskaart"), payCardPosting() });
    execDemo(t,
        QStringLiteral("UPDATE TEH_LIIK SET KONT_ID = :P0, KONT_OMA = 2 WHERE TEH_LIIK_KOOD = 'PALK'"),
        { posting });
    insertDemoPrintForm(t, kPayDocClass, QString::fromUtf8(kPayCardFormName),
        demoTableForm(QStringLiteral("Palgaarvestuskaart"), QStringLiteral("PALGAARVESTUSKAART"),
            QStringLiteral(
                "'Nr ' + DOKUMENDI_PAIS.PALGA_AK_NR + '  ' + DOKUMENDI_PAIS.ISIK_KOGUNIMI + '  ' + "
                "DOKUMENDI_PAIS.PER_ALGUS + ' - ' + DOKUMENDI_PAIS.PER_LOPP"),
            QStringLiteral("DOKUMENDI_READ"),
            { { "Tasuliik", "TOOTASU_LIIGID_KOOD", 70 }, { "Selgitus", "SELGITUS", 250 },
                { "Summa", "SUM_VAL", 80 }, { "Valuuta", "VAL_KOOD", 50 } }));
    execDemo(t,
        QStringLiteral("UPDATE TEH_LIIK SET TRYKIVORM_ID = (SELECT MAX(VORM_ID) FROM TRYKIVORMID "
                       "WHERE DOK_KLASS = :P0 AND VORM_NIMI = :P1), TRYKIVORM_OMA = 2 "
                       "WHERE TEH_LIIK_KOOD = 'PALK'"),
        { kPayDocClass, QString::fromUtf8(kPayCardFormName) });
}

} // namespace admin
