#pragma once

class TdmMainData;

// What the shell's windows and printing read of the running program: the
// open company's line in the page header of reports, where the print
// confirmation keeps its copy counts (the preferences window's choices and
// settings files), the windows' settings file and whether the company allows
// PDF and mail, the signed-in user, the company's documents folder and the
// company database that simple reports read. The main data module installs
// it when it is made and takes it back when it goes; it answers from the module's open company at
// the time of printing, so opening, closing and editing the company need
// nothing more.
void InstallPrintEnvironment(TdmMainData *dm);
// Clears what the module installed; another module's installation stays.
void RemovePrintEnvironment(const TdmMainData *dm);
