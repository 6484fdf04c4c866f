/*
 * Fills the demo's debts and one receipt with three SQL statements whose order matters: the second
 * and third read the RES_VOLAD rows that the first inserts.
 */
#include "programs/tolvar-admin/demosubledger.h"

#include "programs/tolvar-admin/demorows.h"

#include <QString>
#include <QVariant>

namespace admin
{

void fillDemoSubledger(db::Transaction &t)
{
    // Sorting newest first before FIRST 3 is what picks the latest invoices; each falls due 14
    // days after its date. RES_V_ID is left out here, so the database has to assign it before the
    // update below copies it into the heads.
    execDemo(t,
        QStringLiteral(
            "INSERT INTO RES_VOLAD (DOK_KUUP, RES_KUUP, DOK_SUMMA, DOK_KOKKU_SUMMA, VAL_KOOD, RES_OPT, "
            "ALUSDOK_LIIK, ALUSDOK_ID, PART_ID, DOK_TEG_NR, DOK_TEG_NIMI, VIIVISE_MAAR, ARVUTAME_VIIVISEID) "
            "SELECT FIRST 3 H.DOK_KUUP, H.DOK_KUUP + 14, H.KOIK_KOKKU_VAL, H.KOIK_KOKKU_VAL, "
            "COALESCE(H.VAL_KOOD, 'EUR'), 2, 2, H.L_DOK_HEAD_ID, H.PART_ID, "
            "COALESCE(H.DOK_TEG_NR, CAST(H.DOK_NR AS VARCHAR(25))), COALESCE(H.DOK_TEG_NIMI, 'Arve'), 0, 0 "
            "FROM L_DOK_HEAD H WHERE H.TEH_LIIK_KOOD = 'MYYK' AND H.STATE = 0 AND H.PART_ID IS NOT NULL "
            "AND H.KOIK_KOKKU_VAL > 0 ORDER BY H.DOK_KUUP DESC, H.L_DOK_HEAD_ID DESC"));
    // The heads know their rows, as a posting writes them back.
    execDemo(t,
        QStringLiteral(
            "UPDATE L_DOK_HEAD H SET H.RES_OPT = 2, H.RES_V_ID = (SELECT V.RES_V_ID FROM RES_VOLAD V "
            "WHERE V.ALUSDOK_LIIK = 2 AND V.ALUSDOK_ID = H.L_DOK_HEAD_ID) WHERE EXISTS (SELECT 1 "
            "FROM RES_VOLAD V WHERE V.ALUSDOK_LIIK = 2 AND V.ALUSDOK_ID = H.L_DOK_HEAD_ID)"));
    // Takes the earliest row of all RES_VOLAD, the lower id on a shared date. A debt of 100.00
    // gives a receipt of 50.00 dated seven days after the invoice, with no source document.
    execDemo(t,
        QStringLiteral(
            "INSERT INTO RES_LAEK (DOK_KUUP, RES_KUUP, DOK_SUMMA, DOK_KOKKU_SUMMA, VAL_KOOD, RES_OPT, "
            "ALUSDOK_LIIK, ALUSDOK_ID, PART_ID, DOK_TEG_NR, SELGITUS, TULEMUSPALGA_ALUS) "
            "SELECT FIRST 1 V.DOK_KUUP + 7, V.DOK_KUUP + 7, ROUND(V.DOK_SUMMA / 2, 2), ROUND(V.DOK_SUMMA / "
            "2, 2), "
            "V.VAL_KOOD, 4, 0, 0, V.PART_ID, 'PANK-1', 'Osaline tasumine', 1 FROM RES_VOLAD V "
            "ORDER BY V.DOK_KUUP, V.RES_V_ID"));
}

} // namespace admin
