#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// What the trading company's agent and cost-check reports have to show:
// customers of the two sales agents and one without an agent, birthdays of
// customers and of their contact persons over the year (one in late
// December and one in early January), and the old-style sales invoices
// (document type MYA) of two gift articles of their own: one sold past its
// stock, one whose stored cost is not what the stock gives. The invoices
// carry their agent, so the agents' invoice sums show too. Company
// database, after the agents and the documents.
void fillDemoAgents(db::Transaction &t);

} // namespace admin
