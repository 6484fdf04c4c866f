#pragma once

class QTableView;
class QWidget;

namespace db
{
class DataSetModel;
}

// A read-only grid of whole rows over a dataset model: choosing a row moves
// the dataset to it, so the window's buttons work on the row the user sees.
// An error while moving is shown, not raised out of the selection signal.
QTableView *MakeDataSetGrid(QWidget *parent, const char *name, db::DataSetModel *model);

// The same row following for a grid made elsewhere: the dataset moves with
// the grid's current row, whichever dataset the model shows at the time.
void FollowDataSetRow(QTableView *grid);
