/*
 * Builds the statistics queries as two master-detail trees, one led by the list of months and one
 * by the run dates, and keeps the detail rows and the company sums of a run on the same company. A
 * move in either list reaches SyncStatisticsCursor through an observer, and the shared flag
 * StatisticsCoupled keeps that move from being answered by the other list. Posting a detail row
 * reads the sums again and then places them from the detail row. The document counts stand apart,
 * with a query and transaction of their own.
 */
#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"

#include "common/dbcore/usagestats.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/scopeguard.h"

// The hooks and observers set here keep a reference to dm, not a copy, so dm must live as long as
// they can fire.
void SetupStatisticsDatasets(TdmMainData &dm)
{
    dm.UsageStats->quKogutud.Name = QStringLiteral("quKogutud");
    dm.UsageStats->quKogutud.setSQL(
        QStringLiteral("SELECT AASTA, KUU FROM KOGUTUD ORDER BY AASTA DESC, KUU DESC"));

    // TEGEMISE_KUUP and KANDE_KUUP are worked out by the server with the sums.
    const QString activity = QStringLiteral(
        "SELECT %1,\n"
        "  CAST(SUM(COALESCE(KANDE_KUUP_SEES, 0)) AS INTEGER) AS KANDE_KUUP_SEES,\n"
        "  CAST(SUM(COALESCE(TEGEMISE_KUUP_SEES, 0)) AS INTEGER) AS TEGEMISE_KUUP_SEES,\n"
        "  CAST(SUM(COALESCE(MOLEMAD_SEES, 0)) AS INTEGER) AS MOLEMAD_SEES,\n"
        "  CAST(SUM(COALESCE(TEGEMISE_KUUP_SEES, 0) + COALESCE(MOLEMAD_SEES, 0)) AS INTEGER) AS "
        "TEGEMISE_KUUP,\n"
        "  CAST(SUM(COALESCE(KANDE_KUUP_SEES, 0) + COALESCE(MOLEMAD_SEES, 0)) AS INTEGER) AS KANDE_KUUP\n"
        "FROM FIR_KAS_ACT WHERE KUU = :KUU AND AASTA = :AASTA\n"
        "GROUP BY %1 ORDER BY %1");
    dm.UsageStats->quFirmaKokku.Name = QStringLiteral("quFirmaKokku");
    // arg replaces every %1, so one column name fills the select list, GROUP BY and ORDER BY
    // together. With KANDE_KUUP_SEES 3, TEGEMISE_KUUP_SEES 2 and MOLEMAD_SEES 4, TEGEMISE_KUUP is
    // 2 + 4 = 6 and KANDE_KUUP is 3 + 4 = 7; a null counts as 0.
    dm.UsageStats->quFirmaKokku.setSQL(activity.arg(QStringLiteral("FIR_KOOD")));
    dm.UsageStats->quFirmaKokku.setMaster(&dm.UsageStats->quKogutud);
    dm.UsageStats->quKasutajaKokku.Name = QStringLiteral("quKasutajaKokku");
    dm.UsageStats->quKasutajaKokku.setSQL(activity.arg(QStringLiteral("KAS_KOOD")));
    dm.UsageStats->quKasutajaKokku.setMaster(&dm.UsageStats->quKogutud);

    dm.UsageStats->KOOSTAMISED.Name = QStringLiteral("KOOSTAMISED");
    dm.UsageStats->KOOSTAMISED.setSQL(
        QStringLiteral("SELECT DISTINCT KOOSTATUD FROM F_K_STAT3 ORDER BY KOOSTATUD DESC"));
    dm.UsageStats->KOOSTAMISED.AfterOpen = [](db::DataSet &ds) { ds.FetchAll(); };

    dm.UsageStats->DETAILNE.Name = QStringLiteral("DETAILNE");
    dm.UsageStats->DETAILNE.setSQL(QStringLiteral(
        "SELECT F_K_STAT3_ID, FIR_KOOD, IMP_TYYP, KOOSTATUD, LISA, MADE_BY, POHI, REA_TYYP, TEGEMATA\n"
        "FROM F_K_STAT3 WHERE KOOSTATUD = :KOOSTATUD\n"
        "ORDER BY FIR_KOOD, MADE_BY, F_K_STAT3_ID"));
    // Sets TEGEMATA alone, in step with AfterOpen below, which makes every other field read-only.
    dm.UsageStats->DETAILNE.Update.ModifySQL
        = QStringLiteral("UPDATE F_K_STAT3 SET TEGEMATA = :TEGEMATA WHERE F_K_STAT3_ID = :OLD_F_K_STAT3_ID");
    dm.UsageStats->DETAILNE.setMaster(&dm.UsageStats->KOOSTAMISED);
    dm.UsageStats->DETAILNE.AfterOpen = [](db::DataSet &ds) {
        for (int i = 0; i < ds.FieldCount(); ++i)
            ds.Fields(i)->ReadOnly = ds.Fields(i)->FieldName() != QLatin1String("TEGEMATA");
    };
    dm.UsageStats->DETAILNE.AfterPost = [&dm](db::DataSet &ds) { dm.UsageStats->DETAILNEAfterPost(ds); };

    dm.UsageStats->FIRMA_KOKKU.Name = QStringLiteral("FIRMA_KOKKU");
    // KOOSTATUD is selected although the filter already fixes it, because FIRMA_IMPLIIK has this
    // query as its master and needs both KOOSTATUD and FIR_KOOD.
    dm.UsageStats->FIRMA_KOKKU.setSQL(
        QStringLiteral("SELECT KOOSTATUD, FIR_KOOD, CAST(SUM(POHI) AS INTEGER) AS POHI, "
                       "CAST(SUM(LISA) AS INTEGER) AS LISA,\n"
                       "  CAST(SUM(TEGEMATA) AS INTEGER) AS TEGEMATA\n"
                       "FROM F_K_STAT3 WHERE KOOSTATUD = :KOOSTATUD\n"
                       "GROUP BY KOOSTATUD, FIR_KOOD ORDER BY FIR_KOOD"));
    dm.UsageStats->FIRMA_KOKKU.setMaster(&dm.UsageStats->KOOSTAMISED);

    dm.UsageStats->KOKKU_IMPLIIK.Name = QStringLiteral("KOKKU_IMPLIIK");
    dm.UsageStats->KOKKU_IMPLIIK.setSQL(QStringLiteral(
        "SELECT IMP_TYYP, CAST(SUM(POHI) AS INTEGER) AS POHI, CAST(SUM(LISA) AS INTEGER) AS LISA,\n"
        "  CAST(SUM(TEGEMATA) AS INTEGER) AS TEGEMATA\n"
        "FROM F_K_STAT3 WHERE KOOSTATUD = :KOOSTATUD\n"
        "GROUP BY IMP_TYYP ORDER BY IMP_TYYP"));
    dm.UsageStats->KOKKU_IMPLIIK.setMaster(&dm.UsageStats->KOOSTAMISED);

    dm.UsageStats->FIRMA_IMPLIIK.Name = QStringLiteral("FIRMA_IMPLIIK");
    dm.UsageStats->FIRMA_IMPLIIK.setSQL(QStringLiteral(
        "SELECT IMP_TYYP, CAST(SUM(POHI) AS INTEGER) AS POHI, CAST(SUM(LISA) AS INTEGER) AS LISA,\n"
        "  CAST(SUM(TEGEMATA) AS INTEGER) AS TEGEMATA\n"
        "FROM F_K_STAT3 WHERE KOOSTATUD = :KOOSTATUD AND FIR_KOOD = :FIR_KOOD\n"
        "GROUP BY IMP_TYYP ORDER BY IMP_TYYP"));
    dm.UsageStats->FIRMA_IMPLIIK.setMaster(&dm.UsageStats->FIRMA_KOKKU);

    // A move to another row, not a change of one column, couples the lists.
    dm.UsageStats->FIRMA_KOKKU.addObserver([&dm](db::DataEvent e, int) {
        if (e == db::DataEvent::Scrolled || e == db::DataEvent::Opened)
            dm.UsageStats->dsStatFirKoondDataChange();
    });
    dm.UsageStats->DETAILNE.addObserver([&dm](db::DataEvent e, int) {
        if (e == db::DataEvent::Scrolled || e == db::DataEvent::Opened)
            dm.UsageStats->dsDetailneStatistikaDataChange();
    });

    dm.UsageStats->quLoendaDok.Name = QStringLiteral("quLoendaDok");
    dm.UsageStats->quLoendaDok.setSQL(
        QStringLiteral("SELECT SUM(SEE_KUU_COUNT) AS SEE_KUU_COUNT, SUM(EELM_KUU_COUNT) AS EELM_KUU_COUNT,\n"
                       "  SUM(VAREM_COUNT) AS VAREM_COUNT FROM LOENDA_DOK_READ_3"));
}

void TUsageStatsModule::SyncStatisticsCursor(db::DataSet &source, db::DataSet &target, const QString &column)
{
    // During a reopening one of the lists may still be closed, and then there is no row to match.
    if (!StatisticsCoupled || !source.Active() || !target.Active()) return;
    target.DisableControls();
    // Must be off before First and Next, whose scroll events would call back with the roles
    // swapped. Otherwise, stepping to the third detail row of a company would move the sums, and
    // they would throw the detail list back to that company's first row.
    StatisticsCoupled = false;
    // Controls first: their refresh must not couple back.
    const auto restore = rtl::onScopeExit([&] {
        target.EnableControls();
        // Runs on an exception too; left off, the flag would stop the lists from following each
        // other.
        StatisticsCoupled = true;
    });
    const QString wanted = source.IsEmpty() ? QString() : source.FieldByName(column)->AsString().trimmed();
    target.First();
    while (!target.Eof() && target.FieldByName(column)->AsString().trimmed() != wanted)
        target.Next();
}

void TUsageStatsModule::dsStatFirKoondDataChange()
{
    SyncStatisticsCursor(FIRMA_KOKKU, DETAILNE, QStringLiteral("FIR_KOOD"));
}

// Many detail rows can share a company, while the target is grouped to one row for each.
void TUsageStatsModule::dsDetailneStatistikaDataChange()
{
    SyncStatisticsCursor(DETAILNE, FIRMA_KOKKU, QStringLiteral("FIR_KOOD"));
}

// Changing TEGEMATA from 5 to 3 in a company whose sum was 12 must show 10, so the sums are
// queried anew. They share trYldStat with DETAILNE and thus see the posted row. DETAILNE itself
// stays open and keeps its position.
void TUsageStatsModule::DETAILNEAfterPost(db::DataSet &)
{
    {
        // Reopening FIRMA_KOKKU raises Opened, which would otherwise pull DETAILNE away from the
        // row just posted.
        StatisticsCoupled = false;
        const auto restore = rtl::onScopeExit([&] { StatisticsCoupled = true; });
        KOKKU_IMPLIIK.Close();
        FIRMA_IMPLIIK.Close();
        FIRMA_KOKKU.Close();
        FIRMA_KOKKU.Open();
        // The sums by import kind follow FIRMA_KOKKU because FIRMA_IMPLIIK takes its company from
        // the current row there.
        KOKKU_IMPLIIK.Open();
        FIRMA_IMPLIIK.Open();
    }
    // Stands outside the block because the guard has to switch the coupling on again first; inside
    // it, this call would return at once.
    SyncStatisticsCursor(DETAILNE, FIRMA_KOKKU, QStringLiteral("FIR_KOOD"));
}

void TUsageStatsModule::RefreshDocumentCounts(int &thisMonth, int &lastMonth, int &earlier)
{
    // Only a read: a transaction started for it ends committed on every way
    // out, also after an error.
    db::TransactionScope read(trLoendaDok, db::TransactionScope::Join);
    // Declared after read, so it is destroyed first and can still use it. The query is closed
    // before the commit ends its transaction, on the early return below as well.
    const auto finish = rtl::onScopeExit([this, &read] {
        quLoendaDok.Close();
        read.commit();
    });
    quLoendaDok.Open();
    if (quLoendaDok.IsEmpty()) return;
    thisMonth = quLoendaDok.FieldByName(QStringLiteral("SEE_KUU_COUNT"))->AsInteger();
    lastMonth = quLoendaDok.FieldByName(QStringLiteral("EELM_KUU_COUNT"))->AsInteger();
    earlier = quLoendaDok.FieldByName(QStringLiteral("VAREM_COUNT"))->AsInteger();
}
