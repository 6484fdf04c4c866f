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
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
        [model](const QModelIndex &current) {
            db::DataSet *ds = model->dataSet();
            if (!ds || !ds->Active() || !current.isValid() || ds->RecNo() == current.row()) return;
            try {
                ds->setRecNo(current.row());
            } catch (...) {
                ui::showCurrentException();
            }
        });
    return grid;
}
