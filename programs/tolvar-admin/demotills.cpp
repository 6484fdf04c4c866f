#include "programs/tolvar-admin/demotills.h"

#include "programs/tolvar-admin/demorows.h"

#include "platform/db/transaction.h"

#include <QVariant>

namespace admin
{

namespace
{

} // namespace

void fillDemoTills(db::Transaction &t)
{
    // The shared catalogue's own warehouses; whichever filler comes first
    // writes the same rows.
    const QString warehouse = QStringLiteral(
        "UPDATE OR INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI, AADR, RIIGI_KOOD) VALUES (:P0, :P1, :P2, 'EE') "
        "MATCHING (OMA_LADU_ID)");
    execDemo(
        t, warehouse, { 1, QStringLiteral("Põhiladu"), QStringLiteral("Peterburi tee 46, 11415 Tallinn") });
    execDemo(t, warehouse, { 2, QStringLiteral("Tartu ladu"), QStringLiteral("Ringtee 35, 50105 Tartu") });
    passDemoSequence(t, "OMA_LADU_ID_GEN", 2);

    execDemo(t,
        QStringLiteral(
            "UPDATE OR INSERT INTO OMA_KASSAD (KASSA_ID, KASSA_NIMI, KAS_KOOD) VALUES (1, :P0, :P1) "
            "MATCHING (KASSA_ID)"),
        { QStringLiteral("Poe kassa"), QStringLiteral("ADMIN") });
    passDemoSequence(t, "KASSA_ID_GEN", 1);

    // The till's own price list, apart from the lists of the price-list
    // demo; empty, so the report of missing articles lists every article
    // that is for sale.
    execDemo(t,
        QStringLiteral("UPDATE OR INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD) VALUES (90, :P0, 'EUR') "
                       "MATCHING (HK_ID)"),
        { QStringLiteral("Poe hinnakiri") });
    passDemoSequence(t, "HK_ID_GEN", 90);

    execDemo(t,
        QStringLiteral(
            "UPDATE OR INSERT INTO KASSAAPARAADID (KASSA_AP_KOOD, KAUPLUSE_NIMI, KASSA_AP_KIRJELDUS, "
            "KASSA_ID, "
            "OMA_LADU_ID, HK_ID, VAL_KOOD, YMARDUSTAPSUS, YMARDUSTAPSUSSULA, TEHLIIK_MYYK, LAEK_TEHLIIK, "
            "ART_HIND_MUUDETAV, MAX_SOODUSTUS, KINNITATUD_DOK_MUUDETAV_MIN) "
            "VALUES ('POOD1', :P0, :P1, 1, 1, 90, 'EUR', 0.01, 0.05, 'MYYK', 'KSIS', 0, 10, 15) "
            "MATCHING (KASSA_AP_KOOD)"),
        { QStringLiteral("Peterburi tee kauplus"), QStringLiteral("Kassa 1") });
}

} // namespace admin
