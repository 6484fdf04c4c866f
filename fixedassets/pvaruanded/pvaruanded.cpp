/*
 * Opens the asset report windows and the unit register. A report begins with its dialog; once that
 * is accepted, the chosen days are copied into a new window, its query runs, and the window is
 * shown only after that has succeeded. The unit register opens either as a list over dmPohiVarad's
 * transaction or as a lookup chooser within the caller's own transaction.
 */
#include "fixedassets/pvaruanded/pvaruanded.h"

#include "common/finders/otsija.h"
#include "fixedassets/pvaruanded/pvamortper.h"
#include "fixedassets/pvaruanded/pvkomplist.h"
#include "fixedassets/pvaruanded/pvresursid.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "platform/ui/uiservice.h"

#include <QLineEdit>
#include <memory>

namespace
{

// A report that fails to run is freed before its error goes on, so that no
// empty window is left behind.
void runAndShow(TfmPvAruBaas *window, const TPvAruHost &host)
{
    std::unique_ptr<TfmPvAruBaas> owned(window);
    window->Host = host;
    window->RunReport();
    owned.release();
    if (host.ShowMdiChild)
        host.ShowMdiChild(window);
    else
        window->show();
}

// Returns the chosen code and puts its name in call.name. An empty result means the list was
// cancelled, and call.name then keeps what it had.
QString chooseUnit(finders::TChooserCall &call)
{
    std::unique_ptr<TfmPvResursiYhikud> list(
        TfmListBaas::NewList<TfmPvResursiYhikud>(nullptr, call.transaction, false, call.readOnly ? 1 : 0));
    const QString text = call.text.trimmed();
    bool found = false;
    // A unit is a code first; a text no code matches goes into the name.
    if (!text.isEmpty()) {
        list->edKood->setText(text);
        list->DoSearch(list->edKood);
        found = list->HasRecords();
    }
    if (!text.isEmpty() && !found) {
        list->edKood->clear();
        list->edNimi->setText(text);
    }
    // Runs for a blank text as well. After a code match it is skipped, so that the rows found by
    // code stay in the list.
    if (!found) list->DoSearch(list->edNimi);
    if (ui::execModal(list.get()) != ui::mrOk) return QString();
    call.name = list->ResultName;
    return list->ResultCode;
}

} // namespace

namespace pvaruanded
{

void ShowPvKompList(const TPvAruHost &host)
{
    TfmPvKompListParams dialog(nullptr, host);
    if (ui::execModal(&dialog) != ui::mrOk) return;
    auto *window = new TfmPvKompListAru(nullptr);
    window->KuniKuup = dialog.P_KUUP_LOPP;
    runAndShow(window, host);
}

void ShowPvAmortPer(const TPvAruHost &host)
{
    TfmPvAmortPerParams dialog(nullptr, host);
    if (ui::execModal(&dialog) != ui::mrOk) return;
    auto *window = new TfmPvAmortPerAru(nullptr);
    window->AlatesKuup = dialog.P_KUUP_ALG;
    window->KuniKuup = dialog.P_KUUP_LOPP;
    runAndShow(window, host);
}

void ShowPvResursiYhikud(int readOnly)
{
    // The transaction handed to the list belongs to the data module, so without the module nothing
    // is opened.
    if (!dmPohiVarad) return;
    ShowListForm<TfmPvResursiYhikud>(&dmPohiVarad->trPohiVarad, true, readOnly, true, true);
}

void InstallPvResursiChoosers()
{
    finders::InstallChooser(66, &chooseUnit);
}

} // namespace pvaruanded
