#pragma once

// Installs the pay card windows and their commands, before the main window
// builds its menus: the card window kind of the openers, the single card
// list, the services the windows ask of the main window, and the commands
// "Palga arvestuskaardid" -> "Ava (otsi)" / "Uus tühi kaart" and
// "Tööprotsess" -> "Kinnita palga arvestuskaardid".
void InstallPalgaAkKasud();
