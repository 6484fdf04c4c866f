#pragma once

// The printed list of an asset report. The generated grid print squeezes
// every column into the width of a portrait page whatever it holds, so
// amounts lose their leading digits; the asset reports lay their columns out
// again from what the rows hold.

#include <QStringList>

class TfmSimpleDynQReport;
namespace db
{
class DataSet;
}

// Lays out the generated report of the rows: every column as wide as its
// caption and its widest text (names may wrap at their blanks), on a
// landscape page when a portrait one cannot hold them; the parameter lines
// each on a line of its own under the title; the totals row of the totals
// dataset (its first text field the caption, its amounts under their
// columns) after the last row. The current rows of both datasets are kept.
void PvAruTrykiPaigutus(
    TfmSimpleDynQReport &report, db::DataSet &rows, db::DataSet *totals, const QStringList &paramLines);
