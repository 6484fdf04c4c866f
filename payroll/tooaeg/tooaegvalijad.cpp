/*
 * Makes the schedule-description list the finder's chooser: it opens already searched by the text
 * in the cell and returns the chosen code, with the name put into the call.
 */
#include "payroll/tooaeg/tooaegvalijad.h"

#include "common/finders/otsija.h"
#include "payroll/finder/otsijapalk.h"
#include "payroll/tooaeg/tgkirjeldused.h"
#include "platform/db/dataset.h"
#include "platform/ui/uiservice.h"

#include <QLineEdit>
#include <memory>

void InstallTooAegValijad(std::function<int()> readOnly)
{
    // The closure keeps its own copy of readOnly and asks it at each opening, so the flag is that
    // of the moment; without a function it is 0.
    finders::InstallChooser(TdmOtsijaPalk::TooGraafikuKirjeldus, [readOnly](finders::TChooserCall &call) {
        std::unique_ptr<TfmTooGraafikuKirjeldused> list(TfmListBaas::NewList<TfmTooGraafikuKirjeldused>(
            nullptr, call.transaction, readOnly ? readOnly() : 0));
        // A typed id is looked for first, then the text as a part of a name.
        const QString text = call.text.trimmed();
        bool found = false;
        bool number = false;
        text.toInt(&number);
        if (number) {
            list->edKood->setText(text);
            list->RunQuery(false);
            const db::DataSet *ds = list->GetDataSet();
            found = ds && ds->Active() && !ds->IsEmpty();
        }
        if (!found) {
            // The id is cleared first, or it would go on narrowing the search by name.
            list->edKood->clear();
            list->edNimi->setText(text);
            list->RunQuery(false);
        }
        // An empty result means that nothing was chosen, and call.name is then left untouched.
        if (ui::execModal(list.get()) != ui::mrOk) return QString();
        call.name = list->ResultName;
        return list->ResultCode;
    });
}
