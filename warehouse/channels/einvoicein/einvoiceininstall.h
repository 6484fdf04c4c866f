#pragma once

// Received e-invoices in the warehouse program: the import module makes
// warehouse documents, and "E-arvete import" opens the warehouse's list.
// Run once as the program starts.

class TfmEArveImpListLadu;
class TLaduFrame;

namespace warehouse
{

void InstallLaduEArveImport();
// "E-arvete import": the one list window, made on first use and brought
// forward later.
TfmEArveImpListLadu *ShowLaduEArveImport(TLaduFrame &main);

} // namespace warehouse
