#pragma once

#include <QPushButton>
#include <QString>
#include <QWidget>
#include <functional>

class QStyleOptionViewItem;
class QTableView;
namespace db
{
class DataSet;
class DataSetModel;
} // namespace db

namespace warehouse
{

// A grid over a detail dataset with its small navigator (add, delete, save,
// cancel). The grid's selected row is the dataset's current row and follows
// it. Add runs onInsert when given (the caller then inserts itself), else
// the dataset's Append; every button's error is shown in the "Viga" box.
class TDetailGrid : public QWidget
{
    Q_OBJECT
public:
    TDetailGrid(QWidget *parent, db::DataSet *dataSet, const QString &name);
    ~TDetailGrid() override;

    QTableView *Grid = nullptr;
    db::DataSetModel *Model = nullptr;
    QPushButton *btLisa = nullptr;
    QPushButton *btKustuta = nullptr;
    QPushButton *btSalvesta = nullptr;
    QPushButton *btTyhista = nullptr;
    std::function<void()> OnInsert;
    // The ellipsis of a cell (Ctrl+Enter or a double click): the column's
    // field name.
    std::function<void(const QString &field)> OnEditButton;
    // How a row is drawn (its font, above all); the row is the dataset's.
    std::function<void(QStyleOptionViewItem &option, int row)> OnStyleRow;

    db::DataSet *DataSet() const { return m_dataSet; }
    void Insert();
    // The grid's current cell on the field's column.
    void FocusField(const QString &field);
    // A read-only grid shows the rows and offers no buttons.
    void SetReadOnly(bool readOnly);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followDataSet();
    db::DataSet *m_dataSet;
    int m_observer = 0;
    bool m_syncing = false;
};

} // namespace warehouse
