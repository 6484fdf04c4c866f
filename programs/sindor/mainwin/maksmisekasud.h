#pragma once

// Installs the main window's payout of pay orders ("Tasude väljamaksmine" ->
// "Palgaorderite väljamaksmine"), one window at a time.
void InstallMaksmiseKasud();
