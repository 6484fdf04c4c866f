#pragma once

// Installs the main window's "Aruanded" -> "Väljamakstud tasude koond".
void InstallMakstudKasud();
