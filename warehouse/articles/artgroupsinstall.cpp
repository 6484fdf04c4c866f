/*
 * Hooks the article-group registers into the program by registering callbacks, which the main
 * frame runs by command name and the finder by chooser number. A menu command opens its list as a
 * register on the master data module's transaction. A chooser builds a new list on the transaction
 * it is given, runs it modally through choose(), returns the chosen key and puts the name into the
 * call. An empty key means that nothing was chosen.
 */
#include "warehouse/articles/artgroupsinstall.h"

#include "common/finders/otsija.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/helperfun.h"
#include "platform/db/dataset.h"
#include "platform/ui/uiservice.h"
#include "warehouse/articles/artgroups.h"
#include "warehouse/articles/artladukogused.h"
#include "warehouse/articles/omaladu.h"
#include "warehouse/mainwin/laduframe.h"

#include <QApplication>
#include <QLineEdit>
#include <memory>

namespace warehouse
{

namespace
{

template <class List> void openRegister(TLaduFrame &main)
{
    // The list borrows the module's transaction, so without the module the command does nothing.
    if (!dmLaduMainData) return;
    ShowListForm<List>(&dmLaduMainData->Main->trBaasAndmed, true, main.FReadOnly ? 1 : 0, true, true);
}

// Whether a list of the class is open anywhere in the program.
template <class List> bool listOpen()
{
    // Hidden lists do not count, so a list that was closed but not yet deleted blocks nothing.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<List *>(w) && w->isVisible()) return true;
    return false;
}

// The chooser procedure of the register lists: the typed text goes into
// the name field (or the code field when the finder says it is a code), a
// key named by the text is stood on, and OK gives the list's key and name.
template <class List>
QString choose(finders::TChooserCall &call, List &list, QLineEdit *nameEdit, QLineEdit *codeEdit = nullptr)
{
    // byKey is tested first. A text marked as a code falls through to the name field when the list
    // has no code edit, as for chooser 10.
    QString standOn;
    if (call.byKey)
        standOn = call.text;
    else if (call.byCode && codeEdit)
        codeEdit->setText(call.text);
    else if (!call.text.isEmpty())
        nameEdit->setText(call.text);
    // Must come after the edits are filled, so that the first result is already narrowed by the
    // typed text.
    list.RunQuery(false);
    if (!standOn.isEmpty()) {
        db::DataSet *ds = list.GetDataSet();
        if (ds && ds->Active()) {
            // The scan covers loaded rows, so everything is fetched first. A key that is not found
            // leaves the list where the query put it.
            ds->FetchAll();
            for (int row = 0; row < ds->RecordCount(); ++row)
                if (ds->textAt(row, ds->FieldByName(list.KeyColumn)->Index(), false).trimmed() == standOn) {
                    ds->setRecNo(row);
                    break;
                }
        }
    }
    if (ui::execModal(&list) != ui::mrOk) return QString();
    call.name = list.ResultName;
    return list.ResultCode.trimmed();
}

template <class List, class... Args> std::unique_ptr<List> makeChooser(Args &&...args)
{
    // The list is made without a Qt parent and the pointer owns it, so its results have to be read
    // before the chooser returns.
    return std::unique_ptr<List>(TfmListBaas::NewList<List>(std::forward<Args>(args)...));
}

// The lists name their key column for the chooser procedure.
template <class Base> struct Keyed : Base {
    using Base::Base;
    // Set before choose() runs, which looks the field up by this name.
    QString KeyColumn;
};

} // namespace

void InstallArticleGroups()
{
    TLaduFrame::InstallCommand(QStringLiteral("Artikligrupid1Click"), &openRegister<TfmArtGrupList>);
    TLaduFrame::InstallCommand(QStringLiteral("mnuArtikliGrupid2Click"), &openRegister<TfmArtGrup2List>);
    TLaduFrame::InstallCommand(QStringLiteral("mnuArtikliGrupid3Click"), &openRegister<TfmArtGrup3List>);
    TLaduFrame::InstallCommand(QStringLiteral("Omalaod1Click"), &openRegister<TfmOmaLaodList>);
    TLaduFrame::InstallCommand(QStringLiteral("Artikkelladukogused1Click"),
        [](TLaduFrame &main) { ShowArtLaduKogused(main.FReadOnly ? 1 : 0); });

    finders::InstallChooser(8, [](finders::TChooserCall &call) {
        auto list
            = makeChooser<Keyed<TfmOmaLaodList>>(nullptr, call.transaction, false, call.readOnly ? 1 : 0);
        list->KeyColumn = QStringLiteral("OMA_LADU_ID");
        return choose(call, *list, list->edNimi);
    });
    finders::InstallChooser(10, [](finders::TChooserCall &call) {
        // With a group list already visible the chooser answers as if nothing was chosen.
        if (listOpen<TfmArtGrupList>()) return QString();
        auto list
            = makeChooser<Keyed<TfmArtGrupList>>(nullptr, call.transaction, false, call.readOnly ? 1 : 0);
        list->KeyColumn = QStringLiteral("ART_G_ID");
        return choose(call, *list, list->edNimi);
    });
    finders::InstallChooser(11, [](finders::TChooserCall &call) {
        if (listOpen<TfmArtAllGrupList>()) return QString();
        auto list
            = makeChooser<Keyed<TfmArtAllGrupList>>(nullptr, call.readOnly ? 1 : 0, false, call.transaction);
        list->KeyColumn = QStringLiteral("ART_SUB_ID");
        // intKey goes in as the group filter, which must be set before choose() runs the first
        // query. It comes back as the chosen row's group, and stays unchanged on cancel.
        list->GroupFilter = call.intKey;
        const QString key = choose(call, *list, list->edNimi);
        if (!key.isEmpty()) call.intKey = list->ResultGroup;
        return key;
    });
    finders::InstallChooser(94, [](finders::TChooserCall &call) {
        auto list
            = makeChooser<Keyed<TfmArtGrup2List>>(nullptr, call.transaction, false, call.readOnly ? 1 : 0);
        list->KeyColumn = QStringLiteral("ART_G_ID_2");
        return choose(call, *list, list->edNimi, list->edKood);
    });
    finders::InstallChooser(95, [](finders::TChooserCall &call) {
        auto list
            = makeChooser<Keyed<TfmArtGrup3List>>(nullptr, call.transaction, false, call.readOnly ? 1 : 0);
        list->KeyColumn = QStringLiteral("ART_G_ID_3");
        return choose(call, *list, list->edNimi, list->edKood);
    });
}

} // namespace warehouse
