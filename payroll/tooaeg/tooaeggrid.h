#pragma once

#include "common/shell/picklist.h"

#include <QStringList>
#include <functional>

class QTableView;
namespace db
{
class DataSetModel;
class Field;
class Transaction;
} // namespace db

// The cells of a working-time grid edited in place: what is typed goes into
// the row's field (a looked-up column through the finder), and the row stays
// in its edit until the window's save posts it, so that a row needing
// several columns is whole before the database sees it. A looked-up column
// has a button that opens the finder's list; a column without a lookup may
// take the calendar instead, and a column with a pick list offers its texts.
class TTooAegGridDelegate : public TPickListDelegate
{
public:
    TTooAegGridDelegate(QTableView *grid, db::DataSetModel *model, db::Transaction *transaction);

    QStringList LookupColumns;
    // Columns the user reads but never types into (the keys the database
    // gives), drawn in the button-face colour.
    QStringList ReadOnlyColumns;
    // Columns whose button opens the calendar when the finder knows no list
    // for them.
    QStringList CalendarColumns;
    // Rows drawn struck out (and grey unless focused).
    std::function<bool(int row)> StruckOut;
    // The calendar of a date field; false when nothing was chosen.
    std::function<bool(db::Field &field)> PickDate;
    // A column's own choice in place of the finder's list; true when it
    // served the button.
    std::function<bool(db::Field &field)> OwnChoice;

    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The button of a looked-up cell: the finder's list for the field, or
    // the calendar.
    void ChooseFor(db::Field &field) const;
    // Text typed into the field of the current row, the dataset put in edit.
    void WriteText(db::Field &field, const QString &text) const;

private:
    db::Field *fieldAt(const QModelIndex &index) const;

    QTableView *m_grid;
    db::DataSetModel *m_model;
    db::Transaction *m_transaction;
};
