#pragma once

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <array>
#include <memory>

class TdmTolvarMainData;

// The queries of one designed report run: level n always uses query n, so a
// run has at most ten levels. All of them read the company database in the
// run's own read-only transaction.
class TdmLaruData
{
public:
    static constexpr int MaxLevels = 10;

    explicit TdmLaruData(TdmTolvarMainData &mainData);
    ~TdmLaruData();
    TdmLaruData(const TdmLaruData &) = delete;
    TdmLaruData &operator=(const TdmLaruData &) = delete;

    // "QU0" to "QU9"; null outside 0 to 9.
    db::Query *Level(int level) const;
    db::Query *FindLevel(const QString &name) const;
    // The level of one of the module's queries, else -1.
    int LevelOf(const db::DataSet &query) const;

    db::Transaction trAruanne;

private:
    std::array<std::unique_ptr<db::Query>, MaxLevels> m_levels;
};
