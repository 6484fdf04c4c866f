#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// The demo company's print form of pay calculation cards, linked to the
// pay card transaction kind "PALK": the card's number and person above,
// a line per row below.
void fillDemoPayCardForm(db::Transaction &t);

} // namespace admin
