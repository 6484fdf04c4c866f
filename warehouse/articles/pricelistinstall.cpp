/*
 * Registers two menu commands and a finder chooser for price lists. The handlers run later, on a
 * click or a lookup, so the commands check the data module at that time.
 */
#include "warehouse/articles/pricelistinstall.h"

#include "common/finders/otsija.h"
#include "common/masterdata/ladumaindata.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"
#include "warehouse/articles/pricelistwin.h"
#include "warehouse/mainwin/laduframe.h"

#include <QLineEdit>
#include <memory>

namespace warehouse
{

void InstallPriceLists()
{
    TLaduFrame::InstallCommand(QStringLiteral("Hinnakirjad1Click"), [](TLaduFrame &) {
        if (!dmLaduMainData) return;
        ShowListForm<TfmHinnakirjadBaasList>(&dmLaduMainData->Main->trBaasAndmed, true, 1, true, true);
    });
    TLaduFrame::InstallCommand(QStringLiteral("Hinnakirjadeseaded1Click"), [](TLaduFrame &main) {
        if (!dmLaduMainData) return;
        ShowListForm<TfmHinnakirjaKujunduseList>(
            &dmLaduMainData->Main->trBaasAndmed, true, main.FReadOnly ? 1 : 0, true, true);
    });

    // The price-list chooser: read-only; the typed text searches by name
    // unless the caller's current list is stood on.
    finders::InstallChooser(16, [](finders::TChooserCall &call) {
        // The list has no parent, so the unique_ptr deletes it on every way out.
        std::unique_ptr<TfmHinnakirjadBaasList> list(
            TfmListBaas::NewList<TfmHinnakirjadBaasList>(nullptr, call.transaction, false, 1));
        const int current = call.intKey;
        // The typed text filters only when there is no current key, as it could otherwise hide the
        // list to be located.
        if (current == 0) {
            list->edNimi->setText(call.text);
            list->edNimi->setFocus();
        }
        list->RunQuery(false);
        if (current != 0) {
            // Locate needs the rows, so it comes after RunQuery.
            if (db::DataSet *ds = list->GetDataSet(); ds && ds->Active())
                ds->Locate(QStringLiteral("HK_ID"), current);
        }
        // Cancelling returns an empty string and leaves call.name unchanged.
        if (ui::execModal(list.get()) != ui::mrOk) return QString();
        call.name = list->ResultName;
        return list->ResultCode.trimmed();
    });
}

} // namespace warehouse
