#include "common/shell/datasetgrid.h"

#include "platform/db/dataset.h"
#include "platform/db/datasetmodel.h"
#include "platform/ui/uiservice.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

QTableView *MakeDataSetGrid(QWidget *parent, const char *name, db::DataSetModel *model)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    FollowDataSetRow(grid);
    return grid;
}

void FollowDataSetRow(QTableView *grid)
{
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
        [grid](const QModelIndex &current) {
            auto *model = qobject_cast<db::DataSetModel *>(grid->model());
            db::DataSet *ds = model ? model->dataSet() : nullptr;
            if (!ds || !ds->Active() || !current.isValid() || ds->RecNo() == current.row()) return;
            try {
                ds->setRecNo(current.row());
            } catch (...) {
                ui::showCurrentException();
            }
        });
}
