/*
 * Lists sub-accounts whose names disagree within an account group and leads the user to the
 * chooser where one is renamed. Both constructors go through build(), which points the
 * double-click at EditRecord; that method opens the chooser and runs the query of BuildQuery again
 * after a choice. The window hands no selection to its caller: StoreSelection is empty, and
 * AcceptSelection only finishes an open edit and the window's own transaction.
 */
#include "common/registers/faultysubaccounts.h"

#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/registers/accountchoosers.h"
#include "common/registers/registerdata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QPushButton>
#include <QTableView>

namespace
{

} // namespace

TfmHaigedAllkontod::TfmHaigedAllkontod(QWidget *owner)
    : TfmListTransBaas(owner)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmHaigedAllkontod::TfmHaigedAllkontod(
    QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmHaigedAllkontod::build()
{
    setObjectName(QStringLiteral("fmHaigedAllkontod"));
    setWindowTitle(QStringLiteral("Probleemsed allkontod"));
    Panel1->setVisible(false);
    btMuuda->setText(QStringLiteral("&Paranda"));
    btMuuda->setToolTip(QString());
    // A double-click repairs in every mode: a read-only user still sees the
    // choice, where nothing can be renamed.
    disconnect(DBGrid1, &QTableView::doubleClicked, this, nullptr);
    // The disconnect before this drops the window's earlier handlers of the signal, so a
    // double-click runs EditRecord alone.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { Guarded([this] { EditRecord(); }); });
    SetDataSet(&registers::MainDataModule().Finance->quHaigedAllkontod);
    UpdateButtons();
}

void TfmHaigedAllkontod::StoreSelection()
{
}

void TfmHaigedAllkontod::AcceptSelection()
{
    db::DataSet *ds = GetDataSet();
    // The order matters: an open edit is posted before the dataset closes, and both come before
    // the commit. A transaction that the window does not own is left running for its owner.
    if (db::IsEditing(ds)) ds->Post();
    if (ds && RegisterMode) ds->Close();
    if (db::Transaction *t = GetTransaction(); OwnTransaction && t && t->Active()) t->Commit();
    SetModalResult(ui::mrOk);
}

void TfmHaigedAllkontod::RegisterSortSettings()
{
}

QString TfmHaigedAllkontod::GetSettingsSection()
{
    return QString();
}

int TfmHaigedAllkontod::EditRecord()
{
    if (!HasRecords()) return 0;
    db::DataSet *ds = GetDataSet();
    const QString account = ds->FieldByName(QStringLiteral("KONTO_NR"))->AsString().trimmed();
    const QString number = ds->FieldByName(QStringLiteral("ALLKONTO_NR"))->AsString();
    QString name;
    const QString chosen = registers::ChooseAllkonto(number, &registers::MainDataModule().trBaasAndmed,
        account, true, &name, QString(), true, ReadOnlyMode);
    // An empty answer means that nothing was chosen, so the rows are kept. Otherwise they are all
    // read again, because one rename can clear several rows at once.
    if (!chosen.isEmpty()) RunQuery(false);
    return 0;
}

int TfmHaigedAllkontod::ShowEditForm()
{
    return 0;
}

void TfmHaigedAllkontod::BuildQuery(QStringList &sqlLines)
{
    sqlLines.clear();
    // If number 17 is "Alfa" on one account of a group and "Beeta" on another, both rows are
    // listed, as each finds the other in the EXISTS; with equal names neither is. Accounts with
    // group 0 are left out on both sides.
    sqlLines << QStringLiteral("SELECT KP4.AKG_ID, AK1.KONTO_NR, AK1.ALLKONTO_NR, AK1.ALLKONTO_NIMI ")
             << QStringLiteral("FROM ALLKONTOD AK1 JOIN KONTOPLAAN KP4 ON KP4.KONTO_NR = AK1.KONTO_NR ")
             << QStringLiteral("WHERE KP4.AKG_ID <> 0 ") << QStringLiteral("AND EXISTS( ")
             << QStringLiteral("SELECT KP2.AKG_ID, AK2.KONTO_NR, AK2.ALLKONTO_NR, AK2.ALLKONTO_NIMI ")
             << QStringLiteral("FROM ALLKONTOD AK2 JOIN KONTOPLAAN KP2 ON KP2.KONTO_NR = AK2.KONTO_NR ")
             << QStringLiteral("WHERE KP2.AKG_ID <> 0 ") << QStringLiteral("AND KP2.AKG_ID = KP4.AKG_ID ")
             << QStringLiteral("AND AK2.ALLKONTO_NR = AK1.ALLKONTO_NR ")
             << QStringLiteral("AND AK2.ALLKONTO_NIMI <>AK1.ALLKONTO_NIMI ") << QStringLiteral(") ")
             << QStringLiteral("ORDER BY KP4.AKG_ID, AK1.ALLKONTO_NR, AK1.ALLKONTO_NIMI ");
}

void TfmHaigedAllkontod::UpdateButtons()
{
    btLias->setVisible(false);
    btLias->setEnabled(false);
    btKustuta->setVisible(false);
    btKustuta->setEnabled(false);
    ShowEditButton(btMuuda);
}
