#pragma once

// The company's own bank account chosen for a payment file.

class TDBLookupComboBox;

namespace db
{
class Query;
}

namespace payments
{

// The list of the company's bank accounts that payments may be made from,
// each with its bank, named "<account or IBAN>, <bank>" in PKONTO_NIMI.
void SetupOwnAccounts(db::Query &accounts);

// The account chosen in the box, read afresh from its list (the account may
// have changed since the list opened): its PKONTO_ID, 0 for none or for one
// gone from the list (the box is then cleared), with the bank's code in
// bankCode (0 when that is not a number).
int ReadChosenOwnAccount(TDBLookupComboBox &box, db::Query &accounts, int &bankCode);

} // namespace payments
