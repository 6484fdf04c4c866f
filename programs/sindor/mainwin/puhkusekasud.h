#pragma once

// Installs the main window's vacation and suspension commands (the plans,
// the actual vacations, the corrections of the earned vacation and the
// contract suspensions) and how an actual vacation opens its pay card.
// Called by the main window before it builds its menus.
void InstallPuhkusteKasud();
