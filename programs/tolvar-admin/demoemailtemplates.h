#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// One e-mail template, the sales invoices' (kind MYALADU): subject and
// body with the document's, the company's and the user's tags, and an
// English subject for partners of the second language. Company database,
// after the agents' invoice kind.
void fillDemoEmailTemplates(db::Transaction &t);

} // namespace admin
