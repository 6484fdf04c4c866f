#include "programs/tolvar-admin/demounpaid.h"
#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/demorows.h"

#include "platform/db/transaction.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace admin
{

namespace
{

// Sales invoices are due two weeks after their date.
constexpr int kTermDays = 14;
// The box invoice's buyer paid half of it a week after the sale.
const QDate kHalfReceived(2026, 2, 20);
const QDate kSupplierInvoice(2026, 2, 2);
const QDate kSupplierPaid(2026, 2, 10);

int nextId(db::Transaction &t, const char *sequence)
{
    return demoValue(
        t, QStringLiteral("SELECT NEXT VALUE FOR %1 FROM RDB$DATABASE").arg(QLatin1String(sequence)))
        .toInt();
}

int receipt(db::Transaction &t, int resOpt, int partId, const QDate &day, double amount, const QString &nr,
    const QString &name)
{
    const int id = nextId(t, "RES_LAEK_ID_GEN");
    execDemo(t,
        QStringLiteral("INSERT INTO RES_LAEK (RES_LAEK_ID, DOK_KUUP, RES_KUUP, DOK_KOKKU_SUMMA, DOK_SUMMA, "
                       "VAL_KOOD, RES_OPT, DOK_TEG_NR, DOK_TEG_NIMI, PART_ID) VALUES (:P0, :P1, :P1, :P2, "
                       ":P2, 'EUR', :P3, :P4, :P5, :P6)"),
        { id, day, amount, resOpt, nr, name, partId });
    return id;
}

void allocate(db::Transaction &t, int debt, int receiptId, double amount)
{
    execDemo(t,
        QStringLiteral("INSERT INTO RES_JAGUNEMINE (RES_V_ID, RES_LAEK_ID, KATTEKS_SUMMA, KASUTATUD_SUMMA) "
                       "VALUES (:P0, :P1, :P2, :P2)"),
        { debt, receiptId, amount });
}

} // namespace

void fillDemoUnpaid(db::Transaction &t)
{
    // Every posted sales invoice with a buyer owes its total, as the
    // invoice's posting writes it.
    execDemo(t,
        QStringLiteral(
            "INSERT INTO RES_VOLAD (DOK_KUUP, RES_KUUP, DOK_KOKKU_SUMMA, DOK_SUMMA, ALUSDOK_LIIK, "
            "ALUSDOK_ID, "
            "VAL_KOOD, RES_OPT, DOK_TEG_NR, DOK_TEG_NIMI, SELGITUS, PART_ID) "
            "SELECT H.DOK_KUUP, COALESCE(H.MAKSETAHTAEG, DATEADD(:P0 DAY TO H.DOK_KUUP)), H.KOIK_KOKKU, "
            "H.KOIK_KOKKU, 2, H.L_DOK_HEAD_ID, COALESCE(H.VAL_KOOD, 'EUR'), 2, H.DOK_TEG_NR, 'Müügiarve', "
            "H.SELGITUS, H.PART_ID FROM L_DOK_HEAD H JOIN TEH_LIIK K ON K.TEH_LIIK_KOOD = H.TEH_LIIK_KOOD "
            "WHERE K.DOK_TYYP_KOOD = 'MYA' AND H.STATE = 0 AND H.PART_ID IS NOT NULL AND H.KOIK_KOKKU > 0 "
            "AND H.TAHAB_LAEKUMIST = 1 AND NOT EXISTS (SELECT 1 FROM RES_VOLAD V WHERE V.ALUSDOK_LIIK = 2 "
            "AND V.ALUSDOK_ID = H.L_DOK_HEAD_ID) ORDER BY H.L_DOK_HEAD_ID"),
        { kTermDays });
    // The heads know their rows, as a posting writes them back.
    execDemo(t,
        QStringLiteral(
            "UPDATE L_DOK_HEAD H SET H.RES_OPT = 2, H.RES_V_ID = (SELECT V.RES_V_ID FROM RES_VOLAD V "
            "WHERE V.ALUSDOK_LIIK = 2 AND V.ALUSDOK_ID = H.L_DOK_HEAD_ID) WHERE EXISTS (SELECT 1 "
            "FROM RES_VOLAD V WHERE V.ALUSDOK_LIIK = 2 AND V.ALUSDOK_ID = H.L_DOK_HEAD_ID)"));

    const QVariant box = demoValue(t,
        QStringLiteral(
            "SELECT FIRST 1 RES_V_ID FROM RES_VOLAD WHERE RES_OPT = 2 AND DOK_TEG_NR = 'KINK-M-KARP'"));
    if (!box.isNull()) {
        const int debt = box.toInt();
        const double half = demoValue(
            t, QStringLiteral("SELECT DOK_SUMMA / 2 FROM RES_VOLAD WHERE RES_V_ID = :P0"), { debt })
                                .toDouble();
        const int partId
            = demoValue(t, QStringLiteral("SELECT PART_ID FROM RES_VOLAD WHERE RES_V_ID = :P0"), { debt })
                  .toInt();
        allocate(t, debt,
            receipt(
                t, 4, partId, kHalfReceived, half, QStringLiteral("KINK-L-1"), QStringLiteral("Laekumine")),
            half);
    }

    // A supplier's invoice typed into the subledger, 100.00 of it paid.
    const QVariant supplier = demoValue(
        t, QStringLiteral("SELECT FIRST 1 PART_ID FROM PARTNER WHERE HANKIJA = 1 ORDER BY PART_ID"));
    if (supplier.isNull()) return;
    const int debt = nextId(t, "RES_V_ID_GEN");
    execDemo(t,
        QStringLiteral(
            "INSERT INTO RES_VOLAD (RES_V_ID, DOK_KUUP, RES_KUUP, DOK_KOKKU_SUMMA, DOK_SUMMA, "
            "VAL_KOOD, RES_OPT, DOK_TEG_NR, DOK_TEG_NIMI, SELGITUS, PART_ID) VALUES (:P0, :P1, :P2, "
            "250, 250, 'EUR', 1, 'H-2026-07', 'Ostuarve', 'Kinkekarbid', :P3)"),
        { debt, kSupplierInvoice, kSupplierInvoice.addDays(kTermDays), supplier });
    allocate(t, debt,
        receipt(t, 3, supplier.toInt(), kSupplierPaid, 100, QStringLiteral("M-2026-03"),
            QStringLiteral("Tasumine")),
        100);
}

} // namespace admin
