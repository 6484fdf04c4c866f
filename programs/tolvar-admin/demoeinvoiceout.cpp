#include "programs/tolvar-admin/demosaleschannels.h"

namespace admin
{

void fillDemoEInvoiceOut(db::Transaction &)
{
}

} // namespace admin
