#pragma once

// The "Otsekorraldused" commands of the warehouse main window: importing
// and checking the contracts, exporting the claims, and who has a contract.
// Run once as the program starts.

class TdmOtseKorraldused;

namespace warehouse
{

void InstallDirectDebits();

// The module the commands share, made on the first command; null before.
TdmOtseKorraldused *DirectDebitModule();

} // namespace warehouse
