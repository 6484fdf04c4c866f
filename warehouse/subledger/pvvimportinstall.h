#pragma once

// The menu command of the bank-statement window. Run once as the program
// starts.

namespace warehouse
{

// "Dokumendid" > "Pangaväljavõtte import".
void InstallPvvImportResk();

} // namespace warehouse
