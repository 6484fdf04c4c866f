/*
 * Opens the principle list, the group list and the settings dialog, and does nothing while the
 * company database is not connected. The same two lists also serve the finder through one
 * template, which needs a list type to have edKood, edNimi, ResultCode, ResultName and
 * ResultExtra.
 */
#include "fixedassets/registers/pvregistrid.h"

#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/registers/registerdata.h"
#include "fixedassets/registers/amordipohim.h"
#include "fixedassets/registers/pvgrupid.h"
#include "fixedassets/registers/pvseaded.h"
#include "platform/ui/uiservice.h"

#include <QLineEdit>
#include <memory>

namespace
{

bool digitsOnly(const QString &text)
{
    for (const QChar c : text)
        if (!c.isDigit()) return false;
    return !text.isEmpty();
}

// The shared search of both choice lists: the code first, then the name.
template <class L> QString chooseFrom(finders::TChooserCall &call)
{
    std::unique_ptr<L> list(TfmListBaas::NewList<L>(nullptr, call.transaction, false, call.readOnly ? 1 : 0));
    const QString text = call.text.trimmed();
    bool found = false;
    // A found code skips the name search. With "12" and no such code, the text moves to the name
    // edit and the list is searched again; an empty text goes straight to an unfiltered search.
    if (!text.isEmpty() && (call.byCode || digitsOnly(text))) {
        list->edKood->setText(text);
        list->DoSearch(list->edKood);
        found = list->HasRecords();
        if (found) list->edKood->setFocus();
    }
    if (!text.isEmpty() && !found) {
        // The code edit is cleared because the list joins both edits' conditions, and the
        // unmatched code would keep the name search empty.
        list->edKood->clear();
        list->edNimi->setText(text);
        list->edNimi->setFocus();
    }
    if (!found) list->DoSearch(list->edNimi);
    if (ui::execModal(list.get()) != ui::mrOk) return QString();
    call.name = list->ResultName;
    call.extraOut1 = list->ResultExtra;
    return list->ResultCode;
}

} // namespace

void pvregisters::ShowAmordiPohimList(int readOnly)
{
    TdmTolvarMainData &dm = registers::MainDataModule();
    if (!dm.dbFirma.Connected()) return;
    ShowListForm<TfmAmordiPohimList>(&dm.trBuild, true, readOnly, true, true);
}

void pvregisters::ShowPohivaraGrupid(int readOnly)
{
    TdmTolvarMainData &dm = registers::MainDataModule();
    if (!dm.dbFirma.Connected()) return;
    ShowListForm<TfmPohivaraGrupid>(&dm.trBuild, true, readOnly, true, true);
}

void pvregisters::ShowPvSetupParams(QWidget *owner, bool readOnly)
{
    TdmTolvarMainData &dm = registers::MainDataModule();
    if (!dm.dbFirma.Connected()) return;
    TdlgPvSetupParams dialog(owner, readOnly);
    ui::execModal(&dialog);
}

void pvregisters::InstallPvRegisterChoosers()
{
    finders::InstallChooser(64, &chooseFrom<TfmAmordiPohimList>);
    finders::InstallChooser(65, &chooseFrom<TfmPohivaraGrupid>);
}
