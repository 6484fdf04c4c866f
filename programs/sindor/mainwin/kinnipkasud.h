#pragma once

// Installs the main window's command of the deduction descriptions. Called
// by the main window before it builds its menus.
void InstallKinniPidamisteKasud();
