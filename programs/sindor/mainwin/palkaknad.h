#pragma once

// Installs the windows that Sindor's employee-card commands and its
// net-to-gross calculator open, before the main window is made: the card
// list and the card editor as the payroll program builds them (with the
// main window told of every saved or deleted card), the card openers of the
// shared windows and the calculator of "Aruanded".
void InstallPalkAknad();
