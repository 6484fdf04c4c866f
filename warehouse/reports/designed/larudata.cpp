/*
 * Builds the ten named level queries on one shared read-only transaction and maps between a query,
 * its name and its level number.
 */
#include "warehouse/reports/designed/larudata.h"

#include "common/dbcore/maindata.h"

TdmLaruData::TdmLaruData(TdmTolvarMainData &mainData)
    : trAruanne(&mainData.dbFirma)
{
    // A report only reads; a read-only transaction keeps a shared or
    // hand-edited description from changing anything.
    trAruanne.Params = db::ReadCommittedNoWait();
    trAruanne.Params << QStringLiteral("read");
    for (int i = 0; i < MaxLevels; ++i) {
        m_levels[i] = std::make_unique<db::Query>(&mainData.dbFirma, &trAruanne);
        m_levels[i]->Name = QStringLiteral("QU") + QString::number(i);
    }
}

TdmLaruData::~TdmLaruData()
{
    // The queries go first because they work in trAruanne: once none is left, the rollback below
    // ends a transaction nobody reads from.
    for (auto &q : m_levels)
        q.reset();
    if (trAruanne.InTransaction()) trAruanne.Rollback();
}

db::Query *TdmLaruData::Level(int level) const
{
    return level >= 0 && level < MaxLevels ? m_levels[level].get() : nullptr;
}

db::Query *TdmLaruData::FindLevel(const QString &name) const
{
    for (const auto &q : m_levels)
        if (q->Name == name) return q.get();
    return nullptr;
}

int TdmLaruData::LevelOf(const db::DataSet &query) const
{
    // Matches by address, so a query of another run gives -1 even when it has the same name.
    for (int i = 0; i < MaxLevels; ++i)
        if (m_levels[i].get() == &query) return i;
    return -1;
}
