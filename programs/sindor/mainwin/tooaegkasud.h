#pragma once

#include "payroll/paydata/palgaperparams.h"

// Installs the main window's working-time commands (the working-time lists
// and registers, the period's schedules, working times from schedules, the
// totals run) and the finder's list of schedule descriptions. Called by the
// main window before it builds its menus.
void InstallTooAegKasud();

// The record of the main window's period commands: the last choices stay
// for the next command, until another company opens.
TPalgaPerArvutParams &PerioodiKasudeParams();
