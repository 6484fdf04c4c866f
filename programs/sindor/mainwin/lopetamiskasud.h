#pragma once

// Installs the main window's end-of-employment commands ("Isiku töölepingu
// lõpetamine: lõpparve", "Töölepingu lõpetamise liigid").
void InstallLopetamiseKasud();
