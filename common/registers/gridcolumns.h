#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TfmListBaas;

namespace registers
{

// One column of a register list's grid: the field it shows, its title
// (empty: the field's own label) and its width in pixels (0: as the grid
// makes it).
struct TGridColumn {
    QString field;
    QString title {};
    int width = 0;
};

// The grid of the list shows only these fields, in this order, titled and
// sized as given. Every opening of a dataset makes its fields anew and the
// grid forgets its column layout, so the layout is applied again whenever
// the grid's rows are rebuilt. A later call replaces the earlier columns.
void SetGridColumns(TfmListBaas &list, const QList<TGridColumn> &columns);
// The same for fields titled by their own labels and sized by the grid.
void SetGridColumns(TfmListBaas &list, const QStringList &fields);

} // namespace registers
