#pragma once

#include <functional>

class QWidget;
class TdmTolvarMainData;
class TdmPohiVarad;
class TdmOtsija;
struct TPvAmortParams;

namespace pvamort
{

// "Arvuta amortisatsioon" of the main menu: the dialog, the run, the
// removal of the acts it left empty and, when there was anything to say,
// the warnings and errors asset by asset. sulgeAknad closes the windows
// that could change assets, acts or usage meanwhile and tells whether
// they all went; the run does not start while one stays.
void ArvutaAmortKask(QWidget *owner, TdmTolvarMainData &dm, TdmPohiVarad &pv, TdmOtsija *otsija,
    const std::function<bool()> &sulgeAknad);

// The dialog's values, kept for the rest of the program run.
TPvAmortParams &Params();

} // namespace pvamort
