#include "programs/tolvar-admin/demosaleschannels.h"

namespace admin
{

void fillDemoEInvoiceIn(db::Transaction &)
{
}

} // namespace admin
