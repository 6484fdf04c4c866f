#pragma once

// A grid of the subledger windows over a dataset: the fields it lists, in
// their order and under its own titles, the others hidden; its current row
// moves the dataset's cursor so that the detail grids follow it.

#include <QHash>
#include <QIdentityProxyModel>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QTableView;
class QWidget;

namespace db
{
class DataSetModel;
}

namespace subledger
{

// The grid's own column titles over the dataset's fields.
class TFieldTitles : public QIdentityProxyModel
{
public:
    TFieldTitles(db::DataSetModel *source, QObject *parent);
    // By upper-case field name; a field without one keeps its label.
    QHash<QString, QString> Titles;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    db::DataSetModel *m_source;
};

struct TFieldGrid {
    QTableView *view = nullptr;
    db::DataSetModel *model = nullptr;
    TFieldTitles *titled = nullptr;
    // Upper-case field names, in the order shown.
    QStringList fields;
    // Moves of the grid's own making are no user's column moves.
    bool arranging = false;

    // Shows the listed fields in their order, hides the others and those
    // whose field is not visible.
    void arrange();
    void addColumn(const QString &field, const QString &title);

    // The grid over a new view of that name in the parent's layout, with
    // the columns (field, title) listed.
    static TFieldGrid *Make(
        QTableView *&view, const char *name, QWidget *parent, const QList<QPair<QString, QString>> &columns);
    // The grid goes before its view: the view is unbound and nothing of it
    // reaches the grid any more.
    static void Release(TFieldGrid *grid);
};

} // namespace subledger
