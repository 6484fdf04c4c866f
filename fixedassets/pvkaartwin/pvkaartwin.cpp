#include "fixedassets/pvkaartwin/pvkaartwin.h"

#include "common/finders/otsija.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "fixedassets/pvkaartwin/pvimportwin.h"
#include "fixedassets/pvkaartwin/pvkaart.h"
#include "fixedassets/pvkaartwin/pvlist.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QLineEdit>
#include <memory>

namespace
{

pvkaartwin::TTeenused &services()
{
    static pvkaartwin::TTeenused s;
    return s;
}

bool digitsOnly(const QString &text)
{
    for (const QChar c : text)
        if (!c.isDigit()) return false;
    return !text.isEmpty();
}

// The asset search: the text as an id first (an asset hidden by "Ainult
// aktiivsed" is found once the box is cleared), else as a part of the name.
QString chooseAsset(finders::TChooserCall &call)
{
    std::unique_ptr<TfmOtsiPohiVaraMod> list(
        TfmListBaas::NewList<TfmOtsiPohiVaraMod>(nullptr, call.transaction, false, 1));
    const QString text = call.text.trimmed();
    bool found = false;
    if (!text.isEmpty() && (call.byCode || digitsOnly(text))) {
        list->edKood->setText(text);
        list->DoSearch(list->edKood);
        found = list->HasRecords();
        if (!found && list->cbAinultKehtivad->isChecked()) {
            list->cbAinultKehtivad->setChecked(false);
            list->DoSearch(list->edKood);
            found = list->HasRecords();
        }
        if (found) list->edKood->setFocus();
    }
    if (!text.isEmpty() && !found) {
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

void pvkaartwin::Paigalda(TTeenused teenused)
{
    services() = std::move(teenused);
}

const pvkaartwin::TTeenused &pvkaartwin::Teenused()
{
    return services();
}

QWidget *pvkaartwin::LooPvKaart(int pvId, bool readOnly)
{
    Q_UNUSED(readOnly); // a reader opens no card
    return new TfmPohiVaraKaart(nullptr, false, pvId);
}

void pvkaartwin::AvaPohiVaradList()
{
    if (TfmPohiVaradList::Instance) {
        // Asked for again, the list shows what the acts made meanwhile.
        TfmPohiVaradList::Instance->RunQuery();
        TfmPohiVaradList::Instance->BringToFront();
        return;
    }
    auto *list = new TfmPohiVaradList(nullptr);
    list->ShowInMdiArea(services().Ala ? services().Ala() : nullptr);
}

bool pvkaartwin::PohiVaradListAvatud()
{
    return TfmPohiVaradList::Instance && dmPohiVarad && dmPohiVarad->quOtsiPohiVara.Active();
}

void pvkaartwin::UuendaPohiVaradList()
{
    if (PohiVaradListAvatud()) dmPohiVarad->quOtsiPohiVara.Refresh();
}

bool pvkaartwin::UuendaPohiVaraRida(int pvId)
{
    if (!PohiVaradListAvatud()) return false;
    db::Query &list = dmPohiVarad->quOtsiPohiVara;
    if (!list.Locate(QStringLiteral("PV_ID"), pvId)) return false;
    list.Refresh();
    return true;
}

void pvkaartwin::InstallPohiVaraChooser()
{
    finders::InstallChooser(67, &chooseAsset);
}

bool pvkaartwin::ImpordiPohivarad(QWidget *owner)
{
    TdlgPohivaradImport dialog(owner);
    ui::execModal(&dialog);
    return dialog.Loodud > 0;
}
