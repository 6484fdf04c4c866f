#include "programs/tolvar-admin/demosaleschannels.h"

namespace admin
{

void fillDemoWebShop(db::Transaction &)
{
}

} // namespace admin
