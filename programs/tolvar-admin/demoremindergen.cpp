/*
 * Adds a letter kind and then one debt for it to remind of, owed by an existing customer. The kind
 * is written first and stays even when there is no customer to owe anything.
 */
#include "programs/tolvar-admin/demoremindergen.h"

#include "programs/tolvar-admin/demorows.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace admin
{

void fillDemoReminderDebtors(db::Transaction &t)
{
    execDemo(t,
        QStringLiteral(
            "INSERT INTO RES_MK_LIIGID (RES_MK_LIIGID_ID, RES_MK_LIIGID_NIMI, RES_MK_LIIGID_NIMI_2, "
            "TEKST_KIRJAL, ALATES_VOLAS_ARVEID) VALUES ('MEELDETULETUS', :P0, 'Payment reminder', :P1, 0)"),
        { QStringLiteral("Meeldetuletus"),
            QString::fromUtf8("Meie andmetel on Teil tasumata järgmised arved. Palume need tasuda.") });
    // The customer with the lowest id, so that repeated runs over the same partners pick the same
    // one.
    const QVariant customer = demoValue(
        t, QStringLiteral("SELECT FIRST 1 PART_ID FROM PARTNER WHERE KLIENT = 1 ORDER BY PART_ID"));
    if (customer.isNull()) return;
    // Dated from the day the demo is made, so that it is overdue whenever
    // it is looked at.
    const QDate made = QDate::currentDate();
    // Invoiced 60 days ago and due 46 days ago, which is a term of 60 - 46 = 14 days.
    execDemo(t,
        QStringLiteral(
            "INSERT INTO RES_VOLAD (DOK_KUUP, RES_KUUP, DOK_KOKKU_SUMMA, DOK_SUMMA, VAL_KOOD, RES_OPT, "
            "PART_ID, DOK_TEG_NR, DOK_TEG_NIMI, SELGITUS) VALUES (:P0, :P1, 180, 180, 'EUR', 2, :P2, "
            "'MK-DEMO-1', 'Arve', :P3)"),
        { made.addDays(-60), made.addDays(-46), customer, QStringLiteral("Algsaldo") });
}

} // namespace admin
