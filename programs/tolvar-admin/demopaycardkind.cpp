/*
 * Stores two print forms, one for pay cards and one for pay orders, and links each to its
 * transaction kind in TEH_LIIK. Each form is inserted first and then found again by class and
 * name, since the insert returns no id. The updates only change existing rows, so the kinds PALK
 * and PALGAORD must already be there.
 */
#include "programs/tolvar-admin/demopaycardkind.h"

#include "programs/tolvar-admin/demopartnerprices.h"
#include "programs/tolvar-admin/demorows.h"

#include "payroll/orderwin/ordervorm.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QVariant>

namespace admin
{

namespace
{

// The class of the payroll document type of the demo.
constexpr int kPayDocClass = 0;
// Used both to store the form and to find it again; if the two differed, the subselect would give
// NULL and the kind would lose its form.
constexpr char kPayCardFormName[] = "Palgaarvestuskaart";
constexpr char kPayOrderFormName[] = "Palgaorder";

} // namespace

void fillDemoPayCardKind(db::Transaction &t)
{
    insertDemoPrintForm(t, kPayDocClass, QString::fromUtf8(kPayCardFormName),
        demoTableForm(QStringLiteral("Palgaarvestuskaart"), QStringLiteral("PALGAARVESTUSKAART"),
            QStringLiteral(
                "'Nr ' + DOKUMENDI_PAIS.PALGA_AK_NR + '  ' + DOKUMENDI_PAIS.ISIK_KOGUNIMI + '  ' + "
                "DOKUMENDI_PAIS.PER_ALGUS + ' - ' + DOKUMENDI_PAIS.PER_LOPP"),
            QStringLiteral("DOKUMENDI_READ"),
            { { "Tasuliik", "TOOTASU_LIIGID_KOOD", 70 }, { "Selgitus", "SELGITUS", 250 },
                { "Summa", "SUM_VAL", 80, "#,##0.00" }, { "Valuuta", "VAL_KOOD", 50 } }));
    // MAX picks the newest form when several share the class and name, so the one just inserted is
    // linked.
    execDemo(t,
        QStringLiteral("UPDATE TEH_LIIK SET TRYKIVORM_ID = (SELECT MAX(VORM_ID) FROM TRYKIVORMID "
                       "WHERE DOK_KLASS = :P0 AND VORM_NIMI = :P1), TRYKIVORM_OMA = 2 "
                       "WHERE TEH_LIIK_KOOD = 'PALK'"),
        { kPayDocClass, QString::fromUtf8(kPayCardFormName) });
    // The pay order prints the whole computation of its net.
    insertDemoPrintForm(
        t, kPayDocClass, QString::fromUtf8(kPayOrderFormName), orderwin::PalgaorderiTrykivorm());
    // Both forms have the same class, so only the name keeps this lookup from taking the card's
    // form.
    execDemo(t,
        QStringLiteral("UPDATE TEH_LIIK SET TRYKIVORM_ID = (SELECT MAX(VORM_ID) FROM TRYKIVORMID "
                       "WHERE DOK_KLASS = :P0 AND VORM_NIMI = :P1), TRYKIVORM_OMA = 2 "
                       "WHERE TEH_LIIK_KOOD = 'PALGAORD'"),
        { kPayDocClass, QString::fromUtf8(kPayOrderFormName) });
}

} // namespace admin
