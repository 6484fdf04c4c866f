#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// What the pay card transaction kind "PALK" of the demo company prints and
// posts: a print form with the card's number and person above and a line
// per row below, and a posting description with the gross of each row on
// the wages account against the wages due.
void fillDemoPayCardKind(db::Transaction &t);

} // namespace admin
