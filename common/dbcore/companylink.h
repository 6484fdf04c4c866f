#pragma once

// The partner data that the company link answers for a partner
// sub-account, and the module's own answer when the company has no link
// library (TFinanceCompaniesModule::FindPartnerDataForSubAccount, declared in
// maindata.h).

// Empties the twelve fields of a partner-data record of fieldLength UTF-16
// units each.
void ClearFirDataRecord(char16_t *record, int fieldLength);
