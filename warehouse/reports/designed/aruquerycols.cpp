/*
 * Fits a level's query and its grid to the report description. CreateSumFields gives the query one
 * calculated float field per sum; SetupGrid then shows just the columns GridColumns names, with
 * their captions, widths and order.
 */
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "warehouse/reports/designed/aruanne.h"

#include <QHeaderView>
#include <QTableView>

void AruGrupp::CreateSumFields(db::Query &query)
{
    if (query.Active()) query.Close();
    query.Prepare();
    // SumCount is a last index, not a count, hence the inclusive loop: 2 adds fields for Sums[0],
    // Sums[1] and Sums[2].
    SumCount = LastSumIndex();
    for (int i = 0; i <= SumCount; ++i)
        query.AddCalcField(Sums[size_t(i)]->GetId(), db::FieldType::Float);
}

void AruGrupp::SetupGrid(db::DataSet &level, db::DataSetModel &model, QTableView &grid) const
{
    const std::vector<AruGridColumn> columns = GridColumns();
    // The query selects more than the level shows: the name parts before
    // NIMI, the grouped sort columns and the sum variables the formulas read.
    for (int i = 0; i < level.FieldCount(); ++i)
        level.Fields(i)->Visible = false;
    for (const AruGridColumn &column : columns) {
        db::Field *field = level.FindField(column.Field);
        if (!field) continue;
        field->Visible = true;
        field->DisplayLabel = column.Caption;
        // Integer division: a column width of 100 gives a display width of 16.
        field->DisplayWidth = column.Width / 6;
        if (field->IsCalculated()) field->DisplayFormat = QStringLiteral("#,##0.00");
    }
    model.setDataSet(&level);
    if (grid.model() != &model) grid.setModel(&model);
    QHeaderView *header = grid.horizontalHeader();
    int position = 0;
    for (const AruGridColumn &column : columns) {
        for (int c = 0; c < model.columnCount(); ++c) {
            const db::Field *field = model.fieldOfColumn(c);
            if (!field || field->FieldName().compare(column.Field, Qt::CaseInsensitive) != 0) continue;
            // Sections move by visual place, widths go by logical column. The visual index is
            // asked afresh because each earlier move shifts the rest; a column without a match
            // uses up no position.
            header->moveSection(header->visualIndex(c), position++);
            grid.setColumnWidth(c, column.Width);
            break;
        }
    }
}
