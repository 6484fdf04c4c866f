#pragma once

// The asset windows: the asset card, the asset list with its search, and
// the import of an asset register. They live below the main window, which
// hands them what only it can do (opening acts and cards, its MDI area).

#include <QString>
#include <functional>

class QMdiArea;
class QWidget;
class TdmPohiVaraKaart;
namespace db
{
class DataSet;
}

namespace pvkaartwin
{

// What the windows ask of the main window; set once when it is made.
struct TTeenused {
    // The act's window of its kind; the row to turn to, or 0.
    std::function<void(int headId, int kind, int rowId)> AvaAkt;
    // A new act of the kind (1 to 4) for the card's asset, in its own window.
    std::function<void(int kind, TdmPohiVaraKaart *card)> UusAkt;
    // The card of the row's PV_ID, on its component PV_KOMP_ID when given.
    std::function<void(db::DataSet &row)> AvaKaart;
    // The main window's "Uue põhivara arvelevõtt".
    std::function<void()> UusSoetus;
    std::function<QMdiArea *()> Ala;
};
void Paigalda(TTeenused teenused);
const TTeenused &Teenused();

// The card window of an asset, not shown yet.
QWidget *LooPvKaart(int pvId, bool readOnly);
// The one asset list, made on first use, in front.
void AvaPohiVaradList();
// Whether the list is open, its rerun and a row refreshed in place: what
// the main window's notices reach.
bool PohiVaradListAvatud();
void UuendaPohiVaradList();
bool UuendaPohiVaraRida(int pvId);
// The finder's choice of an asset (lookup kind 67).
void InstallPohiVaraChooser();
// "Põhivara import": true when assets were created.
bool ImpordiPohivarad(QWidget *owner);

} // namespace pvkaartwin
