#pragma once

#include <QString>

class QWidget;

namespace warehouse
{

struct TIntrastatResult;
struct TIntrastatSettings;

// Prints (kind 1), previews (kind 2) or writes to the PDF file (kind 3) the
// Intrastat window's result through a print form of document class 16 that
// the user picks in the print setup: every flow header, or only the header
// at currentHeader. False when the user gave up; errors reach the caller.
bool PrintIntrastatWithForm(QWidget *parent, const QString &reportCode, const TIntrastatSettings &settings,
    const TIntrastatResult &result, int currentHeader, int kind, const QString &fileName);

} // namespace warehouse
