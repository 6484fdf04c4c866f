#pragma once

#include "platform/db/query.h"

#include <functional>

// A query whose rows can be hidden by a predicate on the row, as registers
// filter by country: rows the predicate refuses are skipped while they are
// fetched, and a posted row that no longer passes leaves the buffer.
// Switching the filter on or off reads the rows again when the query is open.
class TFilterQuery : public db::Query
{
public:
    using db::Query::Query;

    // The predicate reads the row through the query's fields.
    std::function<bool(db::DataSet &)> OnFilterRecord;
    void setFiltered(bool on);
    bool Filtered() const { return m_filtered; }

protected:
    bool internalFetch(db::Row &row) override;
    void rowPosted(int row) override;

private:
    bool accepts(const db::Row &row);
    bool m_filtered = false;
};
