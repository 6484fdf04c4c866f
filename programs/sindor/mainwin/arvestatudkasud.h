#pragma once

#include "payroll/paydata/palgaperparams.h"

// Installs the main window's accrued pay summary report ("Aruanded" ->
// "Arvestatud tasude koond").
void InstallArvestatudKasud();

// The record the main window's summary reports share: the last choices
// stay for the next report, until another company opens.
TPalgaPerArvutParams &TasudeAruanneteParams();
