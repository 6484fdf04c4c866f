#pragma once

namespace warehouse
{

// The menu commands "Hinnakirjad" (always read-only) and "Hinnakirjade
// seaded", and the finder's chooser of kind 16 (price lists). Once, at the
// program's start.
void InstallPriceLists();

} // namespace warehouse
