/*
 * Lays out a list's grid from a given set of columns and keeps that layout in force.
 * SetGridColumns hands the layout to two lambdas connected to the model's reset and column
 * insertion, then applies it once straight away. Each pass runs in a fixed order: captions go on
 * the fields, unlisted columns are hidden, and the listed ones are moved and sized.
 */
#include "common/registers/gridcolumns.h"

#include "common/shell/language.h"
#include "common/shell/listbaas.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"

#include <QHeaderView>
#include <QTableView>

namespace registers
{

namespace
{

const char *const LayoutHolderName = "registerGridColumns";

void applyGridColumns(TfmListBaas &list, const QList<TGridColumn> &columns)
{
    db::DataSetModel *model = list.DBGrid1Model;
    QHeaderView *header = list.DBGrid1->horizontalHeader();
    // A key the layout names is a column only once it has its caption.
    if (db::DataSet *ds = model->dataSet(); ds && ds->Active()) {
        for (const TGridColumn &c : columns)
            if (db::Field *field = ds->FindField(c.field); field && !c.title.isEmpty())
                field->DisplayLabel = _(c.title);
        model->syncColumns();
    }
    const int count = model->columnCount();
    for (int column = 0; column < count; ++column) {
        const db::Field *field = model->fieldOfColumn(column);
        // Names match whatever their case; a column without a field matches nothing and is hidden.
        bool wanted = false;
        for (const TGridColumn &c : columns)
            wanted = wanted || (field && field->FieldName().compare(c.field, Qt::CaseInsensitive) == 0);
        list.DBGrid1->setColumnHidden(column, !wanted);
    }
    // Counts the places filled so far, so a listed field without a column leaves no gap: with A,
    // B, C listed and B absent, A goes to place 0 and C to place 1.
    int visual = 0;
    for (const TGridColumn &c : columns) {
        for (int column = 0; column < count; ++column) {
            db::Field *field = model->fieldOfColumn(column);
            if (!field || field->FieldName().compare(c.field, Qt::CaseInsensitive) != 0) continue;
            if (!c.title.isEmpty()) field->DisplayLabel = _(c.title);
            // moveSection() takes visual positions, and each move shifts other sections, so the
            // column's present place is asked for anew.
            if (header->visualIndex(column) != visual)
                header->moveSection(header->visualIndex(column), visual);
            if (c.width > 0) list.DBGrid1->setColumnWidth(column, c.width);
            ++visual;
            break;
        }
    }
}

} // namespace

void SetGridColumns(TfmListBaas &list, const QList<TGridColumn> &columns)
{
    // The holder is the context of the connection: replacing it drops the
    // earlier layout's connection with it.
    delete list.findChild<QObject *>(QLatin1String(LayoutHolderName), Qt::FindDirectChildrenOnly);
    auto *holder = new QObject(&list);
    holder->setObjectName(QLatin1String(LayoutHolderName));
    // The lambda holds its own copy of the columns but only a reference to the list; the holder is
    // the list's child, so the connection ends with the list.
    QObject::connect(list.DBGrid1Model, &QAbstractItemModel::modelReset, holder,
        [&list, columns] { applyGridColumns(list, columns); });
    QObject::connect(list.DBGrid1Model, &QAbstractItemModel::columnsInserted, holder,
        [&list, columns] { applyGridColumns(list, columns); });
    applyGridColumns(list, columns);
}

void SetGridColumns(TfmListBaas &list, const QStringList &fields)
{
    QList<TGridColumn> columns;
    for (const QString &field : fields)
        columns << TGridColumn { field };
    SetGridColumns(list, columns);
}

} // namespace registers
