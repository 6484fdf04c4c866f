#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// What the pay card transaction kind "PALK" of the demo company prints: the
// card's number and person above and a line per row below. Its posting is
// demopayposting.h's.
void fillDemoPayCardKind(db::Transaction &t);

} // namespace admin
