#pragma once

// Received e-invoices in the warehouse program: the import module makes
// warehouse documents, and "E-arvete import" opens the warehouse's list.
// Run once as the program starts.

namespace warehouse
{

void InstallLaduEArveImport();

} // namespace warehouse
