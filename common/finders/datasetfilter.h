#pragma once

#include <QString>
#include <memory>
#include <vector>

class QTableView;
namespace db
{
class DataSet;
} // namespace db

// --- filtering and sorting a dataset by rewriting its select ---------------------
//
// A list filters its rows by putting an extra condition at the head of its
// select's WHERE, and sorts them by giving the select a new ORDER BY. Every
// rewrite starts from the select as it stood before the first one, so a
// filter keeps the sort and a sort keeps the filter. What was applied to a
// dataset stays known for the rest of the run: a list opened again reads its
// user's last filter texts back.
//
// Conditions are SQL made by the program (FilterTextToSQL for what a user
// typed), never typed text itself; sort columns are field names of the
// dataset or plain names and numbers.

// One named condition: key is the caller's name for it (as a rule the field
// filtered), text what the user typed, description a second text kept with
// it, condition the SQL (may be empty: the text is kept, no row is hidden).
struct MYSQLFILTERATOM {
    QString Key;
    QString Text;
    QString Description;
    QString Condition;
};
using TFilterAtoms = std::vector<std::unique_ptr<MYSQLFILTERATOM>>;

// What one dataset was given: its designed select, the condition and the
// sort in force, the named conditions behind the condition (applied) and
// those collected for the next Apply (pending).
class TMySQLDataSetFilter
{
public:
    TMySQLDataSetFilter(const QString &key, db::DataSet *dataSet);
    TMySQLDataSetFilter(const TMySQLDataSetFilter &) = delete;
    TMySQLDataSetFilter &operator=(const TMySQLDataSetFilter &) = delete;

    QString Key;
    db::DataSet *DataSet = nullptr; // not owned
    QString BaseStatement;
    bool BaseSaved = false;
    QString SortField;
    bool SortDescending = false;
    bool SortByColumnNumber = false;
    QString Condition;
    std::unique_ptr<TFilterAtoms> AppliedConditions;
    std::unique_ptr<TFilterAtoms> PendingConditions;
    bool Changed = false;

    // Sets (or adds at the end) the pending condition of the key.
    void SetCondition(
        const QString &key, const QString &text, const QString &description, const QString &condition);
    // The text and description of an applied condition; false, both
    // untouched, when none has the key. Pending ones are not seen.
    bool GetCondition(const QString &key, QString &text, QString &description) const;
    // Starts collecting anew: an Apply with nothing set removes every
    // condition.
    void ResetConditions();
    void ClearPending();
    // Puts the pending conditions in force (joined by AND). False when the
    // database refused the select: the dataset, the pending and the applied
    // conditions stay as they were.
    bool Apply();

    // The atom of the key, in list order; with create a missing key gets a
    // new empty atom at the end. None for an absent list.
    static MYSQLFILTERATOM *FindAtom(TFilterAtoms *atoms, const QString &key, bool create);

    // The dataset is still the one the object was made or last bound for.
    bool Serves(const db::DataSet *dataSet) const;
    void Rebind(db::DataSet *dataSet);

private:
    std::weak_ptr<const void> m_life;
};

// The filter object of the dataset, made and registered at the first call.
// The key is the dataset's name; a dataset that took the place of a gone one
// of the same name gets that one's object with the applied conditions (the
// list reads them back) but starts from its own select.
TMySQLDataSetFilter *GetDataSetFilter(db::DataSet *dataSet);
// Frees every filter object (at program end).
void FreeDataSetFilters();

// The non-empty conditions in list order joined by " AND "; empty for none.
QString JoinAtomConditions(const TFilterAtoms *atoms);
void FreeAtoms(TFilterAtoms *atoms);

// The dataset with the condition (empty: none) at the head of its WHERE,
// keeping its sort. False when it is no database query or the database
// refused the new select (shown in the "SQL Error" box; the old one is back).
bool SetDataSetWhere(db::DataSet *dataSet, const QString &condition);
// The dataset sorted by a field (or a sort text of plain names and
// numbers), keeping its condition; with toggle the same field again turns
// the direction.
bool SortDataSetByField(
    db::DataSet *dataSet, const QString &fieldName, bool descending, bool byColumnNumber, bool toggle);
// The grid's dataset sorted by the field of a column (-1: the grid's
// selected one); no field to sort by shows "Ühtegi välja pole valitud !".
bool SortGridByColumn(QTableView *grid, int column, bool descending, bool byColumnNumber, bool toggle);
// The select is a union (of any depth): its columns are best named by
// number.
bool DataSetHasUnion(const db::DataSet *dataSet);
// The rewrite itself, from the filter's base select (saved at the first
// call).
bool RewriteDataSetSQL(db::DataSet *dataSet, const QString &condition, const QString &sortField,
    TMySQLDataSetFilter &filter, bool byColumnNumber, bool descending);

// The 1-based position of the first occurrence of the keyword ("WHERE",
// "ORDER BY": words in any letter case, separated by any white space) that
// stands outside parentheses, quotes and comments, searched from the 0-based
// position from; 0 when there is none. end gets the 0-based position behind
// its last word.
int FindTopLevelKeyword(const QString &statement, const QString &keyword, int from = 0, int *end = nullptr);

// The database lists and reports of the shell sort their grids through
// SortGridByColumn; the program installs this at start-up.
void InstallDataSetGridSorting();
void RemoveDataSetGridSorting();
