#pragma once

// The asset reports and the resource windows as the main window opens them.
// This library stands below the main window, so the window hands in what
// the reports need of it.

#include <functional>

class QWidget;
namespace db
{
class DataSet;
}

namespace pvaruanded
{

// What the windows of this library ask of the main window.
struct TPvAruHost {
    // Shows a made MDI window among the main window's children.
    std::function<void(QWidget *)> ShowMdiChild;
    // Opens the asset card on the row's PV_ID and PV_KOMP_ID.
    std::function<void(db::DataSet &)> AvaPvKaart;
    // The calendar for a date edit.
    std::function<bool(QWidget *)> PickDate;
};

// "Põhivarade nimekiri": the date dialog, then the report window.
void ShowPvKompList(const TPvAruHost &host);
// "Põhivarade amortisatsioon perioodil": the period dialog, then the report.
void ShowPvAmortPer(const TPvAruHost &host);
// "Põhivara ressursi ühikud": the unit register, modal.
void ShowPvResursiYhikud(int readOnly);
// "Põhivara ressursi kulu": the one meter-reading window, made once and
// brought forward after that.
void ShowPvResursiKasutused(const TPvAruHost &host);
// The open meter-reading window, or none: the depreciation run closes it.
QWidget *PvResursiKasutusedWindow();

// The unit register as the finder's choice of lookup kind 66. Called once
// at start-up.
void InstallPvResursiChoosers();

} // namespace pvaruanded
