#pragma once

#include "platform/db/dataset.h"

#include <functional>

namespace db
{

// A table held in memory with the same field access as a query: report
// totals, client-side lists, copies of query results. Rows can be sorted by
// one or several fields and filtered by a predicate on the current row.
class MemTable : public DataSet
{
public:
    MemTable();
    ~MemTable() override;

    // Columns are given before the first Open; Open of a table without
    // columns raises.
    std::vector<FieldDef> FieldDefs;
    void addField(const QString &name, FieldType type, int size = 0, int scale = 0);

    // Opens empty (keeping the columns) and drops all rows. Close drops the
    // rows too; Refresh keeps them.
    void CreateDataSet();
    void EmptyTable();

    // Columns (when none are given) and every row of another dataset, from
    // its first row; the source's position is restored.
    void CopyFrom(DataSet &source);

    // "NAME;DATE" sorts ascending by NAME then DATE; a field followed by
    // " DESC" sorts it descending. Texts compare with the locale's collation.
    // Empty keeps the order in which rows were added.
    void setSortFields(const QString &fields);
    QString sortFields() const;

    // Rows for which the predicate is false are hidden while Filtered is on.
    // The predicate reads the row through the dataset's fields.
    void setFilter(std::function<bool(DataSet &)> predicate);
    void setFiltered(bool on);
    bool Filtered() const;

protected:
    void internalOpen(std::vector<FieldDef> &defs) override;
    bool internalFetch(Row &row) override;
    void internalClose() override;
    void internalPost(const Row &oldRow, Row &newRow, bool inserting) override;
    void internalDelete(const Row &row) override;
    bool fetchesAllOnOpen() const override;
    int rowExtraCells() const override { return 1; } // the row id after the columns
    void rowPosted(int row) override;

private:
    std::vector<Row> chooseRows();
    void rebuild(qlonglong keepId, int fallbackRow);
    void rebuildKeepingCurrent();

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace db
