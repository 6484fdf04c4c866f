#pragma once

#include "common/dbcore/maindata.h"

// Usage statistics of the installation. The main data module owns it (dmMainData->UsageStats) and
// keeps it as long as it lives; every dataset here works on the owner's connections.
class TUsageStatsModule
{
    TdmMainData *const dm; // the owner

public:
    explicit TUsageStatsModule(TdmMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, transactions and hooks of the datasets below; the owner
    // calls it once, when all its modules exist.
    void Build();

    // Usage statistics (usagestats.cpp). Monthly activity per company and
    // per user, details of the month list; TEGEMISE_KUUP and KANDE_KUUP
    // count the entries made in the month with those of both kinds added.
    db::Transaction trStatistikad { &dm->dbMainData };
    db::Query quKogutud { &dm->dbMainData, &trStatistikad };
    db::Query quFirmaKokku { &dm->dbMainData, &trStatistikad };
    db::Query quKasutajaKokku { &dm->dbMainData, &trStatistikad };
    // Statistics runs of F_K_STAT3: the run dates, the rows of a run (only
    // TEGEMATA is written), sums per company, per import kind, and per
    // import kind of the current company.
    db::Transaction trYldStat { &dm->dbMainData };
    db::Query KOOSTAMISED { &dm->dbMainData, &trYldStat };
    db::Query DETAILNE { &dm->dbMainData, &trYldStat };
    db::Query FIRMA_KOKKU { &dm->dbMainData, &trYldStat };
    db::Query KOKKU_IMPLIIK { &dm->dbMainData, &trYldStat };
    db::Query FIRMA_IMPLIIK { &dm->dbMainData, &trYldStat };
    // While on, DETAILNE and FIRMA_KOKKU follow each other's current company.
    bool StatisticsCoupled = true;
    // Moves the target to its first row whose trimmed column equals the
    // source's; to its end when none does. Only while coupled.
    void SyncStatisticsCursor(db::DataSet &source, db::DataSet &target, const QString &column);
    void DETAILNEAfterPost(db::DataSet &dataSet);
    void dsStatFirKoondDataChange();
    void dsDetailneStatistikaDataChange();
    // Document rows of the open company made this month, last month and
    // earlier; the outputs keep their values when the view gives no row.
    db::Transaction trLoendaDok { &dm->dbFirma };
    db::Query quLoendaDok { &dm->dbFirma, &trLoendaDok };
    void RefreshDocumentCounts(int &thisMonth, int &lastMonth, int &earlier);
};
