#pragma once

#include "payroll/paydata/palgaperparams.h"

// Installs the main window's "Aruanded" -> "Väljamakstud tasude koond".
void InstallMakstudKasud();

// The record the pay summary reports share: the last choices stay for the
// next report, until another company opens.
TPalgaPerArvutParams &TasudeAruanneteParams();
