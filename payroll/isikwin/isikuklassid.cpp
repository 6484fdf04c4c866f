/*
 * Builds the list of person classes and offers the same list to the finder as its way to choose a
 * class. Both uses share one description of query and columns and one dataset, the class query of
 * the payroll company module, so that module must be open before a list is made. The chooser runs
 * the list modally and hands the picked code and name back through the call it was given.
 */
#include "payroll/isikwin/isikuklassid.h"

#include "common/finders/otsija.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "payroll/finder/otsijapalk.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QLineEdit>
#include <memory>

namespace
{

TPalkRegistriKirjeldus isikuKlassid()
{
    TPalkRegistriKirjeldus d;
    d.objectName = "fmIsikuKaardiKlassid";
    d.caption = "Isikukaartide klassifikaatorid";
    d.select = QStringLiteral("select I_K_KLASS_ID, I_K_KLASS_NIMI from I_K_KLASSID");
    // A code that is no whole number names no class.
    d.codeColumn = d.resultCode = QStringLiteral("I_K_KLASS_ID");
    d.byId = true;
    d.nameColumn = d.resultName = QStringLiteral("I_K_KLASS_NIMI");
    d.orderLine = QStringLiteral("order by I_K_KLASS_NIMI");
    d.saveSearch = false;
    d.columns = { { QStringLiteral("I_K_KLASS_ID"), QStringLiteral("ID") },
        { QStringLiteral("I_K_KLASS_NIMI"), QStringLiteral("Isikute klass") } };
    return d;
}

db::Query &klassideList()
{
    // The constructor calls this while setting up its base class, so without the payroll module
    // the list fails with this message before its window is built.
    if (!dmTooPalkFirma) throw EAppError(_(QStringLiteral("Palgaandmed ei ole avatud!")));
    return dmTooPalkFirma->quIsiku_K_Klassid;
}

} // namespace

TfmIsikuKaardiKlassid::TfmIsikuKaardiKlassid(QWidget *owner, db::Transaction *transaction, int readOnly)
    : TfmPalkRegistriList(owner, transaction, readOnly, klassideList(), isikuKlassid())
{
    edKood->setMaximumWidth(80);
}

TfmListTransBaas::EditFormClass TfmIsikuKaardiKlassid::GetEditFormClass()
{
    // The returned maker holds this list's address and asks it for the dataset on each call, so it
    // must not outlive the list.
    return [this] {
        QDialog *form
            = NewPalkRegistriEdit(this, GetDataSet(), _(QStringLiteral("Isikukaardi klassifikaator")),
                { { QStringLiteral("I_K_KLASS_ID"), _(QStringLiteral("ID:")) },
                    { QStringLiteral("I_K_KLASS_NIMI"), _(QStringLiteral("Nimi:")) } });
        if (auto *id = form->findChild<TDBEdit *>(QStringLiteral("edI_K_KLASS_ID"))) {
            id->setReadOnly(true);
            id->setFocusPolicy(Qt::NoFocus);
        }
        return form;
    };
}

void InstallIsikuKlassiValija(std::function<int()> readOnly)
{
    finders::InstallChooser(TdmOtsijaPalk::IsikuKaardiKlass, [readOnly](finders::TChooserCall &call) {
        std::unique_ptr<TfmIsikuKaardiKlassid> list(TfmListBaas::NewList<TfmIsikuKaardiKlassid>(nullptr,
            call.transaction ? call.transaction : klassideList().transaction(), readOnly ? readOnly() : 0));
        const QString text = call.text.trimmed();
        bool found = false;
        if (!text.isEmpty() && call.byCode) {
            list->edKood->setText(text);
            list->RunQuery(false);
            found = list->HasRecords();
        }
        if (!found) {
            // A code that finds nothing is tried again as a name: "12" first looks for class 12,
            // then for names with "12" in them. The code box is emptied first, or it would still
            // narrow the second search.
            list->edKood->clear();
            list->edNimi->setText(text);
            list->RunQuery(false);
        }
        if (ui::execModal(list.get()) != ui::mrOk) return QString();
        call.name = list->ResultName;
        return list->ResultCode;
    });
}
