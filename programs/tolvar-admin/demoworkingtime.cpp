/*
 * Sets up working time for a demo company in two stages. The first writes the person register, one
 * weekly schedule and the codes of a rostering system straight into the tables, in the caller's
 * transaction. The second opens the finished company on its own and gives that schedule to the
 * employees through the payroll program's own list. It relies on the first stage being committed,
 * because it finds employees through the person register and names the schedule by its fixed id 1.
 */
#include "programs/tolvar-admin/demoworkingtime.h"

#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/democompany.h"
#include "programs/tolvar-admin/demorows.h"

#include "common/dbcore/maindata.h"
#include "payroll/paydata/toograafikud.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"

#include <QDateTime>
#include <QTime>
#include <QVariant>

namespace admin
{

// People already in the register are skipped, and the joined name is cut to 100 characters.
void fillDemoWorkingTime(db::Transaction &t)
{
    // Schedules and working times name the person register, which the card
    // procedures keep; the demo's cards are written directly.
    execDemo(t,
        QStringLiteral(
            "INSERT INTO ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI)\n"
            "SELECT K.I_K_ID, K.VERSIOON, SUBSTRING(K.EESNIMI || ' ' || K.PERENIMI FROM 1 FOR 100)\n"
            "FROM ISIKU_KAARDID K WHERE K.STATE = 0\n"
            "AND NOT EXISTS (SELECT 1 FROM ISIKUTE_POHI P WHERE P.I_K_ID = K.I_K_ID)"));
    insertDemoRows(t, QStringLiteral("TOOGRAAFIKU_KIRJELDUS"),
        { QStringLiteral("TG_KIRJELDUS_ID"), QStringLiteral("TG_KIRJELDUS_NIMI"),
            QStringLiteral("TG_RIIGIPYHAD_VABAD"), QStringLiteral("TG_KIRJELDUSE_LIIK") },
        { { 1, QStringLiteral("Tööpäevad E-R 8-17"), 1, 1 } });
    // Both rows belong to description 1: days 1 to 5 carry working hours, while days 6 and 7 have
    // no times and are marked free.
    insertDemoRows(t, QStringLiteral("TG_KIRJELDUSE_READ"),
        { QStringLiteral("TG_KIRJELDUSE_READ_ID"), QStringLiteral("TG_KIRJELDUS_ID"),
            QStringLiteral("TG_KIRJELDUSE_READ_PAEVAD"), QStringLiteral("TOO_ALGUS"),
            QStringLiteral("TOO_LOPP"), QStringLiteral("TGKR_VABAD_PAEVAD") },
        { { 1, 1, QStringLiteral("1;2;3;4;5"), QTime(8, 0), QTime(17, 0), 0 },
            { 2, 1, QStringLiteral("6;7"), QVariant(), QVariant(), 1 } });
    // The pause hangs on row 1, the weekdays only: 8 to 17 is nine hours, less one for lunch
    // leaves eight a day.
    insertDemoRows(t, QStringLiteral("TG_KIRJELDUSE_PAUSID"),
        { QStringLiteral("TG_KIRJELDUSE_PAUSID_ID"), QStringLiteral("TG_KIRJELDUSE_READ_ID"),
            QStringLiteral("PAUSI_NIMI"), QStringLiteral("PAUSI_ALGUS"), QStringLiteral("PAUSI_LOPP") },
        { { 1, 1, QStringLiteral("Lõuna"), QTime(12, 0), QTime(13, 0) } });
    // The numbers are the highest ids written above and must follow when a row is added.
    passDemoSequence(t, "GEN_TOOGRAAFIKU_KIRJELDUS_ID", 1);
    passDemoSequence(t, "GEN_TG_KIRJELDUSE_READ_ID", 2);
    passDemoSequence(t, "GEN_TG_KIRJELDUSE_PAUSID_ID", 1);

    // The company takes the performed work of its two warehouse workers
    // from a rostering system, which names them and its kinds of work by
    // codes of its own.
    execDemo(t,
        QStringLiteral(
            "UPDATE OR INSERT INTO SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_INT_VALUE) "
            "VALUES (GEN_ID(PARAM_ID_GEN, 1), 'PALK_TOOYHIKUTE_IMP_SKEEM', 1) MATCHING (PARAM_NAME)"));
    // There is no condition on the version, so every version of the person's card gets the code.
    execDemo(t, QStringLiteral("UPDATE ISIKU_KAARDID SET EXT_I_K_ID = 'MTA' WHERE I_K_ID = 1"));
    execDemo(t, QStringLiteral("UPDATE ISIKU_KAARDID SET EXT_I_K_ID = 'JKA' WHERE I_K_ID = 2"));
    // VALVERP stands ahead of VALVE, whose TOO_YHIK_KOOD_RP names it.
    insertDemoRows(t, QStringLiteral("TOO_YHIKUD"),
        { QStringLiteral("TOO_YHIK_KOOD"), QStringLiteral("TOO_YHIK_NIMI"), QStringLiteral("TOO_YHIK_LYHEND"),
            QStringLiteral("EXT_TOO_YHIK_KOOD"), QStringLiteral("TOO_YHIK_KOOD_RP") },
        { { QStringLiteral("VALVERP"), QStringLiteral("Valve riigipühal"), QStringLiteral("h"), QVariant(),
              QVariant() },
            { QStringLiteral("VALVE"), QStringLiteral("Valve"), QStringLiteral("h"), QStringLiteral("BLH"),
                QStringLiteral("VALVERP") },
            { QStringLiteral("OOVALVE"), QStringLiteral("Öövalve"), QStringLiteral("h"),
                QStringLiteral("NightDuty"), QVariant() } });
}

QString fillDemoSchedules(const QString &commonPath, const QString &folder, const QString &companyCode)
{
    // Collects the texts of the modules' message boxes, which are read after the posting to tell
    // whether a row was refused.
    ui::ScriptedScope boxes;
    TdmTolvarMainData dm;
    openDemoCompany(dm, commonPath, folder, companyCode, QStringLiteral("schedules"));
    // The payroll modules reach the open company through the program's
    // globals, as in Sindor; they are taken back whatever happens.
    TdmTolvarMainData *const mainBefore = dmTolvarMainData;
    // Both globals will point at objects local to this function, so the former values are kept for
    // the normal way out and for the failing one.
    TdmTooPalkFirma *const palkBefore = dmTooPalkFirma;
    dmTolvarMainData = &dm;
    int given = 0;
    try {
        TdmTooPalkFirma palk(dm);
        dmTooPalkFirma = &palk;
        TdmTooGraafikud tooajad(palk);
        db::Transaction &t = palk.trTooPalkFirma;
        if (!t.Active()) t.StartTransaction();
        struct Employee {
            int id;
            QDate from;
        };
        // The employees are read to the end and the query closed before anything is posted, so no
        // cursor is open while the posts commit.
        QList<Employee> employees;
        {
            db::SqlStatement q(&t);
            // Takes the card version the register names, and only people with a first working day
            // and no schedule yet. A second run therefore finds nobody and reports 0 employees.
            q.setSQL(QStringLiteral(
                "SELECT P.I_K_ID, K.TOOSUHE_ALATES FROM ISIKUTE_POHI P\n"
                "JOIN ISIKU_KAARDID K ON K.I_K_ID = P.I_K_ID AND K.VERSIOON = P.I_K_VERSIOON\n"
                "WHERE K.TOOSUHE_ALATES IS NOT NULL\n"
                "AND NOT EXISTS (SELECT 1 FROM ISIKU_TOOGRAAFIKUD G WHERE G.I_K_ID = P.I_K_ID)\n"
                "ORDER BY P.I_K_ID"));
            for (q.ExecQuery(); !q.Eof(); q.Next())
                employees.append({ q.AsInteger(0), q.AsDate(1) });
            q.Close();
        }
        // The list posts each row as the bookkeeper's save does, and its
        // post commits: a refused row stops the demo rather than leave some
        // employee without a schedule.
        db::DataSet &rows = tooajad.quIsikuTooGraafikud;
        rows.Open();
        for (const Employee &e : employees) {
            rows.Append();
            rows.FieldByName(QStringLiteral("I_K_ID"))->setAsInteger(e.id);
            rows.FieldByName(QStringLiteral("TG_KIRJELDUS_ID"))->setAsInteger(1);
            // Valid from midnight of the first working day; no end is set, which leaves the
            // schedule open-ended.
            rows.FieldByName(QStringLiteral("KEHTIV_ALATES"))->setAsDateTime(QDateTime(e.from, QTime(0, 0)));
            rows.Post();
            ++given;
        }
        rows.Close();
        // A refusal can show up as a message instead of an exception, so any text at all counts as
        // failure. The throw lands in the handler below, which restores the globals and closes the
        // company.
        if (!boxes->texts().isEmpty())
            throw AdminError(QStringLiteral("The demo's schedules failed: %1")
                                 .arg(boxes->texts().join(QStringLiteral("; "))));
        // The posts may already have ended the transaction, hence the test.
        if (t.Active()) t.Commit();
    } catch (...) {
        // The same clean-up as on the normal way out; the error then goes on to the caller
        // unchanged.
        dmTooPalkFirma = palkBefore;
        dmTolvarMainData = mainBefore;
        dm.CloseCompany();
        throw;
    }
    dmTooPalkFirma = palkBefore;
    dmTolvarMainData = mainBefore;
    // The payroll modules lived in the try block and are gone by now, so the company closes after
    // them.
    dm.CloseCompany();
    return QStringLiteral("Gave %1 employees of %2 the working week from their first day")
        .arg(given)
        .arg(companyCode);
}

} // namespace admin
