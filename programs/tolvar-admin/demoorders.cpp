#include "programs/tolvar-admin/demosaleschannels.h"

namespace admin
{

void fillDemoOrders(db::Transaction &)
{
}

} // namespace admin
