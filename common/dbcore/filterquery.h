#pragma once

#include "platform/db/query.h"

#include <functional>
#include <vector>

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

// A query with calculated fields: columns that the select does not have,
// worked out for every row as it is fetched, before the filter sees the row.
class TCalcQuery : public TFilterQuery
{
public:
    using TFilterQuery::TFilterQuery;

    // Added after the select's columns (a column of the same name in the
    // select stands in for one).
    std::vector<db::FieldDef> CalcFields;
    // Reads the fetched row through the fields and gives the calculated ones
    // their values with SetCalcValue; they are null otherwise.
    std::function<void(TCalcQuery &)> OnCalcFields;
    void SetCalcValue(const QString &name, const QVariant &value);

protected:
    void internalOpen(std::vector<db::FieldDef> &defs) override;
    bool internalFetch(db::Row &row) override;

private:
    db::Row *m_calcRow = nullptr;
};
