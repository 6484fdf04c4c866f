#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// The trading company's two price lists, calculated: "Jaehinnad", the
// default list in euros (building materials at 1.35, tools at 1.5 and
// services at 1.0 times the base price), and "Ehitajate hinnakiri", a
// discount list 10% below it. Company database, after the shared catalogue
// of articles.
void fillDemoPriceLists(db::Transaction &t);

} // namespace admin
