#include "programs/tolvar-admin/demoworkingtime.h"

#include "programs/tolvar-admin/demorows.h"

#include <QTime>
#include <QVariant>

namespace admin
{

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
    insertDemoRows(t, QStringLiteral("TG_KIRJELDUSE_READ"),
        { QStringLiteral("TG_KIRJELDUSE_READ_ID"), QStringLiteral("TG_KIRJELDUS_ID"),
            QStringLiteral("TG_KIRJELDUSE_READ_PAEVAD"), QStringLiteral("TOO_ALGUS"),
            QStringLiteral("TOO_LOPP"), QStringLiteral("TGKR_VABAD_PAEVAD") },
        { { 1, 1, QStringLiteral("1;2;3;4;5"), QTime(8, 0), QTime(17, 0), 0 },
            { 2, 1, QStringLiteral("6;7"), QVariant(), QVariant(), 1 } });
    insertDemoRows(t, QStringLiteral("TG_KIRJELDUSE_PAUSID"),
        { QStringLiteral("TG_KIRJELDUSE_PAUSID_ID"), QStringLiteral("TG_KIRJELDUSE_READ_ID"),
            QStringLiteral("PAUSI_NIMI"), QStringLiteral("PAUSI_ALGUS"), QStringLiteral("PAUSI_LOPP") },
        { { 1, 1, QStringLiteral("Lõuna"), QTime(12, 0), QTime(13, 0) } });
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
    execDemo(t, QStringLiteral("UPDATE ISIKU_KAARDID SET EXT_I_K_ID = 'MTA' WHERE I_K_ID = 1"));
    execDemo(t, QStringLiteral("UPDATE ISIKU_KAARDID SET EXT_I_K_ID = 'JKA' WHERE I_K_ID = 2"));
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

} // namespace admin
