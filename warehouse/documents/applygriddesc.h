#pragma once

// A document window's grid laid out by a grid description of the kind's
// screen form: which fields it shows, in which order, under which titles,
// how wide and aligned, and which of them the user may type into.
//
//   grid->setModel(new db::DataSetModel(&rows, grid));
//   warehouse::ApplyGridDesc(*grid, *form.FindGrid("L_DOK_READ"));

#include <QAbstractProxyModel>
#include <QColor>
#include <QList>
#include <QString>

class QTableView;
class TGridDesc;

namespace db
{
class DataSetModel;
}

namespace warehouse
{

// One column as the description lays it out.
struct TDocGridColumn {
    QString FieldName;
    QString Title;
    int Width = 64;
    Qt::Alignment Alignment = Qt::AlignLeft;
    bool ReadOnly = false;
    // Painted in the colour of button faces: a column closed to typing in a
    // grid the user fills.
    bool Shaded = false;
};

// The columns of the grid over the dataset model's rows. A column names a
// field by name; a field the model does not show leaves its column empty.
class TDocGridModel : public QAbstractProxyModel
{
    Q_OBJECT
public:
    explicit TDocGridModel(db::DataSetModel *source, QObject *parent = nullptr);

    db::DataSetModel *dataSetModel() const { return m_source; }
    const QList<TDocGridColumn> &columns() const { return m_columns; }
    // Replaces every column; readOnly closes the whole grid to typing.
    void setColumns(QList<TDocGridColumn> columns, bool readOnly, const QColor &shade);
    bool readOnly() const { return m_readOnly; }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    // The source column of each column, -1 for a field the source does not
    // show; found again whenever the source's columns change.
    void mapColumns();
    int sourceColumnOf(int column) const;

    db::DataSetModel *m_source;
    QList<TDocGridColumn> m_columns;
    QList<int> m_sourceColumns;
    bool m_readOnly = false;
    QColor m_shade;
};

// Lays the grid out anew from the description: its columns are the visible
// column descriptions in their order, with their width, field, title and
// alignment (0 left, 1 centre, 2 right, for the cells and the title alike); a
// column the description does not mark usable is read-only, and in a grid
// filled by hand it takes the colour of button faces; a grid not filled by
// hand is read-only as a whole. The view's model is a TDocGridModel, or a
// dataset model that one is put over; raises EAppError for any other.
void ApplyGridDesc(QTableView &grid, const TGridDesc &gridDesc);

} // namespace warehouse
