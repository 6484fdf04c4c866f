#pragma once

// The order windows' menu commands. Run once as the program starts.

namespace warehouse
{

// "Võlas müügitellimused" and "Võlas ostutellimused".
void InstallVolasTellimused();
// "Vajalikud ostutellimused".
void InstallVajaOstuTellimused();

} // namespace warehouse
