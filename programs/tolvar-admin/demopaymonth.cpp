#include "programs/tolvar-admin/demopaymonth.h"

#include "programs/tolvar-admin/demorows.h"

#include <QVariant>

namespace admin
{

void fillDemoPayMonth(db::Transaction &t)
{
    // The pay of a month is paid on the 10th of the next one.
    execDemo(t,
        QStringLiteral("UPDATE OR INSERT INTO SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_INT_VALUE) "
                       "VALUES (GEN_ID(PARAM_ID_GEN, 1), 'PALGA_MAKSEAEG_PAEVI', 10) MATCHING (PARAM_NAME)"));

    // The pay month and the month after it, which the bookkeeper computes
    // next: its working times are in by its last day.
    for (const QDate &start : { DemoPayMonth(), DemoPayMonth().addMonths(1) }) {
        const QDate end = start.addMonths(1).addDays(-1);
        const int period = demoValue(t,
            QStringLiteral(
                "SELECT P_PER_ID FROM PALGA_PERIOODID WHERE P_PER_ALGUS = :P0 AND P_PER_LOPP = :P1"),
            { start, end })
                               .toInt();
        // Both months have 21 working days: November no public holiday,
        // December its 23 weekdays less Christmas Eve and Christmas Day, and
        // the days before Christmas Eve and New Year three hours shorter, so
        // November's norm is 168 hours and December's 162. The monthly paid
        // work their norm; the warehouse workers, paid by the hour, a little
        // less or more.
        const double norm = start.month() == 12 ? 21 * 8 - 2 * 3 : 21 * 8;
        const struct {
            int person;
            double worked;
        } hours[] = { { 1, norm }, { 2, norm }, { 3, norm }, { 4, norm }, { 5, 152 }, { 6, 160 }, { 7, 172 },
            { 8, norm }, { 9, norm }, { 10, 120 }, { 11, norm }, { 12, 164 } };
        for (const auto &h : hours) {
            const double over = h.worked - norm;
            demoValue(t,
                QStringLiteral(
                    "SELECT TOOAEG_KOKKU_ID FROM TOOAEG_KOKKU_INS_UPD(:P0, :P1, :P2, :P2, :P3, :P4, 0, 0, "
                    "0, 0, :P3, :P5)"),
                { h.person, period, norm, h.worked, over, over > 0 ? over : 0.0 });
        }
        execDemo(
            t, QStringLiteral("UPDATE TOOAEG_KOKKU SET TA_KASITSI_OK = 1 WHERE P_PER_ID = :P0"), { period });

        // Picked orders, counted in pieces of the product unit that stands
        // for the work unit of picking; the period computation carries them
        // over. A pack is six orders' worth.
        const struct {
            int person;
            const char *unit;
            double count;
        } picked[] = { { 5, "TK", 40 }, { 6, "TK", 55 }, { 7, "TK", 38 }, { 7, "PAKK", 5 }, { 10, "TK", 21 },
            { 12, "TK", 47 } };
        for (const auto &p : picked)
            execDemo(t,
                QStringLiteral(
                    "INSERT INTO TEHTUD_TOOTEID (TOOTE_YHIK_KOOD, I_K_ID, TT_KOGUS, TT_SELGITUS, P_PER_ID) "
                    "VALUES (:P0, :P1, :P2, 'Komplekteeritud tellimused', :P3)"),
                { QLatin1String(p.unit), p.person, p.count, period });
    }
}

} // namespace admin
