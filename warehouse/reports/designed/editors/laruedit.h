#pragma once

// The menu commands of the description editors. Run once as the program
// starts.

#include <memory>

class QWidget;
class TfmLaruDescBaas;

namespace warehouse
{

// "Süsteem" > "Aruandekirjeldused" > "Lao aruanded" and "Kassa aruanded".
void InstallDesignedReportEditorCommands();

// The editor of a kind (ARU_TYYP: 2 stock, 1 cash) with a new description
// of four levels and four sums each.
std::unique_ptr<TfmLaruDescBaas> NewDescriptionEditor(int kind);
// The chooser of the kind's stored descriptions in the company or the
// common database (read-only there for a user who is no administrator),
// and the chosen one read into its editor; none when cancelled or when the
// description does not read (its error has been shown).
std::unique_ptr<TfmLaruDescBaas> OpenDescriptionEditor(QWidget *owner, int kind, bool common);

} // namespace warehouse
