#include "warehouse/reports/intrastatprint.h"

#include "warehouse/reports/intrastat.h"

namespace warehouse
{

bool PrintIntrastatWithForm(QWidget *, const QString &, const TIntrastatSettings &, const TIntrastatResult &,
    int, int, const QString &)
{
    return false;
}

} // namespace warehouse
