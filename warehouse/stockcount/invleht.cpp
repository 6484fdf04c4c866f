#include "warehouse/stockcount/invleht.h"

#include "common/shell/reportbase.h"

std::unique_ptr<TfmBaasQReport> CreateInvCountSheet(TdmInvAktData &, const QString &, QWidget *)
{
    return nullptr;
}
