/*
 * Shows the versions of one journal entry in a modal list and hands back the head id of the
 * version picked. ChooseEntryVersion creates the list, runs its query and opens it; accepting a
 * row goes through StoreSelection, which fills HeadId. The rows sit in a data set shared through
 * the main data module, and the binding member holds it for as long as the window exists.
 */
#include "common/desktop/entryhistory.h"

#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/registers/gridcolumns.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QPushButton>

#include <memory>

TfmKandeAjalugu::TfmKandeAjalugu(
    QWidget *owner, bool readOnly, int entryNumber, int listMode, db::Transaction *transaction)
    // A double click accepts: the base edits on it only in register mode.
    : TfmListTransBaas(owner, transaction, false, readOnly ? 1 : 0)
    , EntryNumber(entryNumber)
    , m_binding(registers::MainDataModule().Finance->quKandeAjalugu,
          registers::TSharedDataSetBinding::KeepTransaction | registers::TSharedDataSetBinding::KeepSelect)
    , m_readOnly(readOnly)
{
    (void)listMode;
    setObjectName(QStringLiteral("fmKandeAjalugu"));
    setWindowTitle(_(QStringLiteral("Kande ajalugu")));
    btOk->setText(_(QStringLiteral("&Näita")));
    btCancel->setText(_(QStringLiteral("&Lõpeta")));
    Panel1->hide();
    SetDataSet(&registers::MainDataModule().Finance->quKandeAjalugu);
    registers::SetGridColumns(*this,
        { { QStringLiteral("VERSIOON"), _(QStringLiteral("Ver.")) },
            { QStringLiteral("STATE_STR"), _(QStringLiteral("Seisund")) },
            { QStringLiteral("MADE"), _(QStringLiteral("Koostatud")) },
            { QStringLiteral("MADE_BY"), _(QStringLiteral("Koostaja")) },
            { QStringLiteral("DELETED"), _(QStringLiteral("Kustutatud")) },
            { QStringLiteral("DELETED_BY"), _(QStringLiteral("Kustutaja")) } });
    UpdateButtons();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmKandeAjalugu::~TfmKandeAjalugu() = default;

void TfmKandeAjalugu::BuildQuery(QStringList &sqlLines)
{
    // The procedure takes any head of the entry and lists all its versions;
    // it gives the state only as text, so a reader's filter reads the
    // state from the head itself.
    sqlLines << QStringLiteral("SELECT A.HEAD_ID, A.VERSIOON, A.STATE_STR, A.MADE_BY, A.MADE, A.DELETED_BY, "
                               "A.DELETED FROM KANDE_AJALUGU((SELECT FIRST 1 HEAD_ID FROM KANDE_HEAD "
                               "WHERE KANDE_NR = :KANDE_NR)) A");
    // Versions whose head is in state 3 or 5 drop out for a reader. The outer HEAD_ID ties the
    // test to each listed version, not to the entry as a whole.
    if (m_readOnly)
        sqlLines << QStringLiteral("WHERE NOT EXISTS (SELECT 1 FROM KANDE_HEAD H WHERE H.HEAD_ID = A.HEAD_ID "
                                   "AND H.STATE IN (3, 5))");
}

void TfmKandeAjalugu::SetQueryParams(db::Query &query)
{
    // The name must stay the same as the :KANDE_NR placeholder in BuildQuery.
    query.ParamByName(QStringLiteral("KANDE_NR")).setAsInteger(EntryNumber);
}

void TfmKandeAjalugu::StoreSelection()
{
    TfmListTransBaas::StoreSelection();
    const db::DataSet *ds = GetDataSet();
    // With no row to choose from, HeadId keeps its value, so accepting an empty new list still
    // returns -1 to the caller.
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    HeadId = ds->FieldByName(QStringLiteral("HEAD_ID"))->AsInteger();
    ResultCode = QString::number(HeadId);
}

int TfmKandeAjalugu::ShowEditForm()
{
    // There is no edit form here, so a request for one ends as if it had been cancelled.
    return ui::mrCancel;
}

// Overridden so that a button refresh leaves the three buttons hidden and disabled in this
// choose-only list.
void TfmKandeAjalugu::UpdateButtons()
{
    for (QPushButton *b : { btLias, btKustuta, btMuuda }) {
        b->setVisible(false);
        b->setEnabled(false);
    }
}

namespace desktop
{

int ChooseEntryVersion(QWidget *owner, bool readOnly, int entryNumber, db::Transaction *transaction)
{
    std::unique_ptr<TfmKandeAjalugu> list(
        TfmListBaas::NewList<TfmKandeAjalugu>(owner, readOnly, entryNumber, 1, transaction));
    // Run before the window is shown, so the dialog opens with its rows in place.
    list->RunQuery(true);
    if (ui::execModal(list.get()) != ui::mrOk) return -1;
    return list->HeadId;
}

} // namespace desktop
