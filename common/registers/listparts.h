#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QModelIndex;
class QStyleOptionViewItem;
class QWidget;
class TfmListBaas;
class TfmListTransBaas;
namespace db
{
class DataSet;
}

// Pieces that the register windows build alike.
namespace registers
{

// A search edit of the list with its caption before it, both added to the
// search area (the list's SearchArea()); typing in it changes the search.
// A label without a name (nullptr) is left unnamed.
QLineEdit *AddSearchEdit(TfmListBaas &list, QWidget *area, QLabel *&label, const QString &caption,
    const char *labelName, const char *editName);

// What is typed into the edit is kept in capitals.
void TypeInUpperCase(QLineEdit *edit);

// Adds a record to a list whose rows all belong to one master row that the
// list does not follow (a fixed partner, say): the new row gets the key
// before its edit form opens; OK posts and commits, anything else cancels.
void AddKeyedRecord(TfmListTransBaas &list, db::DataSet &dataSet, const QString &keyField, int key);

// The conditions of a select: "WHERE " before the first, "AND " before the
// others.
void AppendConditions(QStringList &sqlLines, const QStringList &conditions);

// "COLUMN [collation ]CONTAINING value": a part of a text, compared in the
// collation of the dataset's database. The value is SQL already: a quoted
// literal or a parameter.
QString ContainingCondition(const QString &column, const db::DataSet *dataSet, const QString &value);

// Each cell of the list's grid is styled as usual, then by the styler.
void StyleGridCells(
    TfmListBaas &list, std::function<void(QStyleOptionViewItem &, const QModelIndex &)> styler);

} // namespace registers
