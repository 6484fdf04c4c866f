#pragma once

#include "common/shell/programframe.h"

class TCommandRegistry;

// What a program's main window takes from the main data module: the choice,
// opening and closing of a company through dmTolvarMainData and the company
// chooser, and the window's colour that the preferences compare a typed one
// with, both for the window's life.
void AttachMainData(TProgramFrame &frame);

// The company parts on dmTolvarMainData; each answers no while there is none.
TCompanyParts MainDataCompanyParts();

// Registers "Eelistused1Click": the preferences, after which the frame
// paints its new background and takes the desktop font.
void RegisterMainDataCommands(TCommandRegistry &commands);
