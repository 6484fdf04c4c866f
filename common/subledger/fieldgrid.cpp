#include "common/subledger/fieldgrid.h"

#include "common/shell/datasetgrid.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QHeaderView>
#include <QLayout>
#include <QScopeGuard>
#include <QTableView>

namespace subledger
{

TFieldTitles::TFieldTitles(db::DataSetModel *source, QObject *parent)
    : QIdentityProxyModel(parent)
    , m_source(source)
{
    setSourceModel(source);
}

QVariant TFieldTitles::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        if (const db::Field *f = m_source->fieldOfColumn(section)) {
            const QString title = Titles.value(f->FieldName().toUpper());
            if (!title.isEmpty()) return title;
        }
    return QIdentityProxyModel::headerData(section, orientation, role);
}

void TFieldGrid::arrange()
{
    arranging = true;
    const auto done = qScopeGuard([this] { arranging = false; });
    QHeaderView *header = view->horizontalHeader();
    int visual = 0;
    for (const QString &name : fields)
        for (int column = 0; column < model->columnCount(); ++column) {
            const db::Field *f = model->fieldOfColumn(column);
            if (f && f->FieldName().compare(name, Qt::CaseInsensitive) == 0) {
                header->moveSection(header->visualIndex(column), visual++);
                break;
            }
        }
    for (int column = 0; column < model->columnCount(); ++column) {
        const db::Field *f = model->fieldOfColumn(column);
        view->setColumnHidden(column, !f || !f->Visible || !fields.contains(f->FieldName().toUpper()));
    }
}

void TFieldGrid::addColumn(const QString &field, const QString &title)
{
    fields << field.toUpper();
    if (!title.isEmpty()) titled->Titles.insert(field.toUpper(), title);
}

TFieldGrid *TFieldGrid::Make(
    QTableView *&view, const char *name, QWidget *parent, const QList<QPair<QString, QString>> &columns)
{
    view = new TDataSetGrid(parent);
    view->setObjectName(QString::fromLatin1(name));
    parent->layout()->addWidget(view);
    auto *grid = new TFieldGrid;
    grid->view = view;
    grid->model = new db::DataSetModel(nullptr, view);
    grid->titled = new TFieldTitles(grid->model, view);
    for (const auto &column : columns)
        grid->addColumn(column.first, column.second);
    view->setModel(grid->titled);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    QObject::connect(grid->titled, &QAbstractItemModel::modelReset, view, [grid] { grid->arrange(); });
    QObject::connect(grid->titled, &QAbstractItemModel::columnsInserted, view, [grid] { grid->arrange(); });
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
        [grid](const QModelIndex &current) {
            db::DataSet *ds = grid->model->dataSet();
            if (!ds || !ds->Active() || !current.isValid() || ds->RecNo() == current.row()) return;
            try {
                ds->setRecNo(current.row());
            } catch (...) {
                ui::showCurrentException();
            }
        });
    return grid;
}

void TFieldGrid::Release(TFieldGrid *grid)
{
    grid->model->setDataSet(nullptr);
    grid->titled->disconnect(grid->view);
    grid->view->selectionModel()->disconnect(grid->view);
    delete grid;
}

} // namespace subledger
