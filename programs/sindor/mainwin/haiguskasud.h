#pragma once

// Installs the main window's certificate command ("Töövõimetuslehed" and
// "Sisesta töövõimetuslehed" both) and how the sick benefit opens its pay
// card. Called by the main window before it builds its menus.
void InstallHaiguseKasud();
