#pragma once

// Installs the pay order windows and their commands, before the main window
// builds its menus: the order window kind of the openers, the single order
// list, the making of orders from pay cards, the services the windows ask
// of the main window, and the commands "Tasude väljamaksmine" -> "Koosta
// palgaorderid" and "Palgaorderid" -> "Ava (otsi)" / "Uus tühi order".
void InstallPalgaOrderKasud();
