/*
 * Hides rows of a query while they are fetched and works out columns that the select lacks. Each
 * raw row comes from db::Query::internalFetch; TCalcQuery fills its calculated columns, then the
 * predicate reads the row through a RowProbe, and a refused row gives way to the next one. The row
 * under work is kept in m_calcRow only while OnCalcFields runs, so SetCalcValue throws at other
 * times.
 */
#include "common/dbcore/filterquery.h"

#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/rtl/scopeguard.h"

#include <algorithm>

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
    // Nothing more happens with the filter off, for an index outside the buffer or for a row that
    // still passes.
    if (!m_filtered || row < 0 || row >= int(rows().size()) || accepts(rows()[size_t(row)])) return;
    // The buffer is replaced whole, so every row must be here first.
    FetchAll();
    std::vector<db::Row> kept;
    kept.reserve(rows().size());
    for (size_t i = 0; i < rows().size(); ++i)
        if (int(i) != row) kept.push_back(rows()[i]);
    replaceRows(std::move(kept), row);
}

// --- calculated fields -------------------------------------------------------------------------

void TCalcQuery::SetCalcValue(const QString &name, const QVariant &value)
{
    if (!m_calcRow) throw db::DbError(QStringLiteral("%1: SetCalcValue outside OnCalcFields").arg(Name));
    const db::Field *field = FieldByName(name);
    const size_t index = size_t(field->Index());
    if (m_calcRow->size() <= index) m_calcRow->resize(index + 1);
    (*m_calcRow)[index] = field->convert(value);
}

void TCalcQuery::internalOpen(std::vector<db::FieldDef> &defs)
{
    db::Query::internalOpen(defs);
    for (const db::FieldDef &calc : CalcFields) {
        const bool selected = std::any_of(defs.begin(), defs.end(),
            [&](const db::FieldDef &d) { return d.name.compare(calc.name, Qt::CaseInsensitive) == 0; });
        if (!selected) defs.push_back(calc);
    }
}

bool TCalcQuery::internalFetch(db::Row &row)
{
    for (;;) {
        // The base query is called past TFilterQuery's own fetch, whose predicate would see the
        // row before its calculated columns had values.
        if (!db::Query::internalFetch(row)) return false;
        // The select fills only its own columns; the added places belong to the calculated ones.
        row.resize(size_t(FieldCount()));
        if (OnCalcFields) {
            RowProbe probe(*this, &row);
            m_calcRow = &row;
            const auto done = rtl::onScopeExit([this] { m_calcRow = nullptr; });
            OnCalcFields(*this);
        }
        if (!Filtered() || !OnFilterRecord) return true;
        RowProbe probe(*this, &row);
        if (OnFilterRecord(*this)) return true;
    }
}
