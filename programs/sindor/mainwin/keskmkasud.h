#pragma once

// Installs the main window's vacation and average-pay reports of a person
// ("Aruanded" -> "Isiku puhkuse seis", "Keskmise töötasu aruanne").
void InstallKeskmAruandeKasud();
