/*
 * Writes two part-paid debts into the warehouse subledger, one owed by a buyer and one owed to a
 * supplier. Each payment takes two rows: receipt() inserts the payment and returns its id, then
 * allocate() ties that id to the debt's. Everything runs in the caller's transaction, and the
 * sales invoice must already be in RES_VOLAD to be found.
 */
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

// The supplier's invoice is due two weeks after its date.
constexpr int kTermDays = 14;
// The box invoice's buyer paid half of it a week after the sale.
const QDate kHalfReceived(2026, 2, 20);
const QDate kSupplierInvoice(2026, 2, 2);
// Falls before the due date, 2 February plus 14 days being 16 February.
const QDate kSupplierPaid(2026, 2, 10);

int nextId(db::Transaction &t, const char *sequence)
{
    // A sequence name can't be bound as a parameter, so it is pasted into the SQL; pass only fixed
    // names.
    return demoValue(
        t, QStringLiteral("SELECT NEXT VALUE FOR %1 FROM RDB$DATABASE").arg(QLatin1String(sequence)))
        .toInt();
}

int receipt(db::Transaction &t, int resOpt, int partId, const QDate &day, double amount, const QString &nr,
    const QString &name)
{
    const int id = nextId(t, "RES_LAEK_ID_GEN");
    // The one day fills both date columns and the one amount both sums.
    execDemo(t,
        QStringLiteral("INSERT INTO RES_LAEK (RES_LAEK_ID, DOK_KUUP, RES_KUUP, DOK_KOKKU_SUMMA, DOK_SUMMA, "
                       "VAL_KOOD, RES_OPT, DOK_TEG_NR, DOK_TEG_NIMI, PART_ID) VALUES (:P0, :P1, :P1, :P2, "
                       ":P2, 'EUR', :P3, :P4, :P5, :P6)"),
        { id, day, amount, resOpt, nr, name, partId });
    return id;
}

// The same amount goes into both sum columns, so the caller passes what the receipt itself
// carries.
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
    // The sales invoices owe their totals as their documents recorded them.
    const QVariant box = demoValue(t,
        QStringLiteral(
            "SELECT FIRST 1 RES_V_ID FROM RES_VOLAD WHERE RES_OPT = 2 AND DOK_TEG_NR = 'KINK-M-KARP'"));
    // Without this invoice only the buyer's half is skipped; the supplier's part still runs.
    if (!box.isNull()) {
        const int debt = box.toInt();
        const double half = demoValue(
            t, QStringLiteral("SELECT DOK_SUMMA / 2 FROM RES_VOLAD WHERE RES_V_ID = :P0"), { debt })
                                .toDouble();
        const int partId
            = demoValue(t, QStringLiteral("SELECT PART_ID FROM RES_VOLAD WHERE RES_V_ID = :P0"), { debt })
                  .toInt();
        // The receipt is an argument, so its row exists before the allocation that refers to it.
        allocate(t, debt,
            receipt(
                t, 4, partId, kHalfReceived, half, QStringLiteral("KINK-L-1"), QStringLiteral("Laekumine")),
            half);
    }

    // A supplier's invoice typed into the subledger, 100.00 of it paid.
    const QVariant supplier = demoValue(
        t, QStringLiteral("SELECT FIRST 1 PART_ID FROM PARTNER WHERE HANKIJA = 1 ORDER BY PART_ID"));
    if (supplier.isNull()) return;
    // Taken before the insert because the allocation needs the same id.
    const int debt = nextId(t, "RES_V_ID_GEN");
    execDemo(t,
        QStringLiteral(
            "INSERT INTO RES_VOLAD (RES_V_ID, DOK_KUUP, RES_KUUP, DOK_KOKKU_SUMMA, DOK_SUMMA, "
            "VAL_KOOD, RES_OPT, DOK_TEG_NR, DOK_TEG_NIMI, SELGITUS, PART_ID) VALUES (:P0, :P1, :P2, "
            "250, 250, 'EUR', 1, 'H-2026-07', 'Ostuarve', 'Kinkekarbid', :P3)"),
        { debt, kSupplierInvoice, kSupplierInvoice.addDays(kTermDays), supplier });
    // Leaves 150 of the 250 open.
    allocate(t, debt,
        receipt(t, 3, supplier.toInt(), kSupplierPaid, 100, QStringLiteral("M-2026-03"),
            QStringLiteral("Tasumine")),
        100);
}

} // namespace admin
