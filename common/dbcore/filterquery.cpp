#include "common/dbcore/filterquery.h"

void TFilterQuery::setFiltered(bool on)
{
    if (on == m_filtered) return;
    m_filtered = on;
    if (Active()) {
        Close();
        Open();
    }
}

bool TFilterQuery::accepts(const db::Row &row)
{
    if (!m_filtered || !OnFilterRecord) return true;
    RowProbe probe(*this, &row);
    return OnFilterRecord(*this);
}

bool TFilterQuery::internalFetch(db::Row &row)
{
    while (db::Query::internalFetch(row))
        if (accepts(row)) return true;
    return false;
}

void TFilterQuery::rowPosted(int row)
{
    db::Query::rowPosted(row);
    if (!m_filtered || row < 0 || row >= int(rows().size()) || accepts(rows()[size_t(row)])) return;
    // The buffer is replaced whole, so every row must be here first.
    FetchAll();
    std::vector<db::Row> kept;
    kept.reserve(rows().size());
    for (size_t i = 0; i < rows().size(); ++i)
        if (int(i) != row) kept.push_back(rows()[i]);
    replaceRows(std::move(kept), row);
}
