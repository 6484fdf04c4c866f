#include "programs/tolvar-admin/demosaleschannels.h"

namespace admin
{

void fillDemoPurchaseNeeds(db::Transaction &)
{
}

} // namespace admin
