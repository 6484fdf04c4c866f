#pragma once

// Installs the dialogs the declaration modules ask for (the review of a
// computed table, the choice of annexes to save). Every program that runs
// the declarations calls it once at start-up.
void InstallDeclarationWindows();
