#pragma once

#include <QString>

namespace db
{
class Transaction;
}

// The links between employee cards and their sub-accounts (ISIKU_AK_SEOS).
// Each runs in the caller's transaction, started when it is not active and
// then left running: committing belongs to the caller's unit of work.
namespace finders
{

// The card linked to the sub-account in the group: its I_K_ID, 0 when none
// (or when the number or the group is not positive). Cards that are valid
// or under correction come before deleted ones; other states do not count.
// The optional outputs receive the card's version, its state and the
// person's first name and surname joined by a blank.
int FindAllkontoIsikud(int subAccount, int group, db::Transaction &transaction, int *version = nullptr,
    int *state = nullptr, QString *personName = nullptr);

// Links the card's person to the sub-account in the group: the person's
// earlier sub-account of the group is let go, and another person's link to
// the same sub-account goes. Errors of the database reach the caller.
void SetIsikuAkSeos(int cardId, int group, db::Transaction &transaction, int subAccount);

} // namespace finders
