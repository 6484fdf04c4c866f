#pragma once

// Installs the main window's period computation commands: the period's
// products as work units, the period's pay cards for the chosen persons and
// one person's card. Called by the main window before it builds its menus.
void InstallPerioodiKasud();
