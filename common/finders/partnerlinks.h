#pragma once

#include <QString>

namespace db
{
class Transaction;
}

// The links between partners and their sub-accounts (PART_AK_VAST). Each
// runs in the caller's transaction, started when it is not active and then
// left running: committing belongs to the caller's unit of work.
namespace finders
{

// Links the partner to the sub-account in the group: the partner's earlier
// link of that group moves to it, and another partner's link to the same
// sub-account goes.
void SetPartAkSeos(int partnerId, int group, db::Transaction &transaction, int subAccount);

// Adds the partner's link to the sub-account in the sub-account group of
// the account. An account the chart does not know raises "Tundmatu konto",
// so that no link is written into a group that does not exist.
void AddPartAkSeos(int subAccount, int partnerId, db::Transaction &transaction, const QString &account);

// The sub-account of the partner's link in the partners' group 1; -1 when it
// has none.
int FindPartneriAllkonto(int partnerId, db::Transaction &transaction);

} // namespace finders
