/*
 * Fills in three list windows and a small edit window over queries that the finance data module
 * holds and the windows share. Each list constructor takes the shared query by reference, lets
 * build() name the window, add any search fields and hand the query over, and applies the language
 * last. A search gets its select from BuildQuery. The project list also has a parameter, filled by
 * SetQueryParams, so those two must agree on when it exists. The document type list writes its
 * conditions out as literals, and the car list repeats the select its query came with.
 */
#include "common/registers/simplelists.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/registers/listparts.h"
#include "common/registers/registerlinks.h"
#include "common/registers/subaccountname.h"
#include "common/shell/conversions.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

// --- TfmProjektiAndmed ------------------------------------------------------------

TfmProjektiAndmed::TfmProjektiAndmed(QWidget *owner)
    : TfmBaasKoodNimi(owner)
{
    setObjectName(QStringLiteral("fmProjektiAndmed"));
    setWindowTitle(_(QStringLiteral("Projekt")));
    // The number is the table's: shown, never typed.
    DBEdit2->setEnabled(false);
    // In a constructor staticMetaObject is this class's own, even when the window being made is of
    // a derived class.
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// --- TfmProjektidList -------------------------------------------------------------

TfmProjektidList::TfmProjektidList(QWidget *owner)
    : TfmListTransBaas(owner)
    , DataSet(registers::MainDataModule().Finance->quProjekt)
    , m_binding(DataSet)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// DataSet is a reference and m_binding is made from it, so DataSet must stay declared before
// m_binding in the class: members are initialised in the order of declaration, not in the order of
// this list.
TfmProjektidList::TfmProjektidList(
    QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
    , DataSet(registers::MainDataModule().Finance->quProjekt)
    , m_binding(DataSet)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmProjektidList::build()
{
    setObjectName(QStringLiteral("fmProjektidList"));
    setWindowTitle(_(QStringLiteral("Projektid")));
    edID = registers::AddSearchEdit(*this, SearchArea(), lbID, _(QStringLiteral("ID:")), "lbID", "edID");
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), lbNimi, _(QStringLiteral("Nimi:")), "lbNimi", "edNimi");
    // Comes after both search fields are made: BuildQuery reads them without a null check.
    SetDataSet(&DataSet);
}

void TfmProjektidList::StoreSelection()
{
    ResultCode = DataSet.FieldByName(QStringLiteral("PROJEKT_ID"))->AsString();
    ResultName = DataSet.FieldByName(QStringLiteral("NIMI"))->AsString();
}

void TfmProjektidList::RegisterSortSettings()
{
    AddSaveControl(edID, QStringLiteral("KOOD"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

QString TfmProjektidList::GetSettingsSection()
{
    // An empty section, the same answer the document type list gives while its search is not to be
    // kept.
    return QString();
}

TfmListTransBaas::EditFormClass TfmProjektidList::GetEditFormClass()
{
    // The form is made only when the returned function is called. The function holds this list's
    // pointer, so it must not be called after the list is gone.
    return [this] { return new TfmProjektiAndmed(this); };
}

void TfmProjektidList::PrepareEditForm(QDialog *form)
{
    // The form works on the list's own query, not on a copy of the row. A form of another class is
    // left as it is.
    if (auto *edit = qobject_cast<TfmProjektiAndmed *>(form))
        edit->SetDataSource(&DataSet, QStringLiteral("PROJEKT_ID"), QStringLiteral("NIMI"));
}

// Asks for a name, starting from the one searched for, inserts it, commits and then searches for
// it. Any result but OK leaves before the database is touched.
void TfmProjektidList::AddRecord()
{
    TfmAllkontoNimi dialog(this);
    dialog.setWindowTitle(_(QStringLiteral("Projekti nimi")));
    dialog.EmptyNameMessage = _(QStringLiteral("Projektil peab olema nimi!"));
    dialog.edNimi->setText(edNimi->text());
    if (ui::execModal(&dialog) != ui::mrOk) return;
    const QString name = dialog.edNimi->text();

    db::SqlStatement &insert = registers::MainDataModule().Finance->sqLisaProjekt;
    // A list without a transaction of its own inserts in the statement's, and then the switch
    // below changes nothing.
    db::Transaction *listTransaction = GetTransaction();
    if (!listTransaction) listTransaction = insert.transaction();
    {
        db::Transaction *designed = insert.transaction();
        // The insert statement belongs to the shared data module, so it is only lent to the list's
        // transaction. The guard is made before the switch and puts the old transaction back at
        // the end of the block, also when ExecQuery throws; otherwise the next user of the
        // statement would insert in this list's transaction.
        const auto restore = rtl::onScopeExit([&insert, designed] { insert.setTransaction(designed); });
        insert.setTransaction(listTransaction);
        listTransaction->ensureStarted();
        insert.ParamByName(QStringLiteral("NIMI")).setAsString(name);
        insert.ExecQuery();
    }
    // As every change of the list: committed at once.
    listTransaction->CommitRetaining();

    // The new number is not known here, so the name has to find the row. A number left from an
    // earlier search would narrow the result to that other project. As the name is matched by
    // part, longer names containing it may be listed too.
    edID->clear();
    edNimi->setText(name);
    RunQuery(false);
}

void TfmProjektidList::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QStringLiteral("select MADE, MADE_BY, NIMI, PROJEKT_ID from PROJEKT");
    QStringList conditions;
    // The parameter enters the text under the same test, trimmed and not empty, by which
    // SetQueryParams sets it. If only one of the two changed, a parameter would stay unset or an
    // absent one would be asked for. Typing " 12 " gives the condition and the value 12; blanks
    // alone give neither.
    if (!edID->text().trimmed().isEmpty()) conditions << QStringLiteral("PROJEKT_ID = :PROJEKT_ID");
    if (!edNimi->text().isEmpty())
        conditions << registers::ContainingCondition(
            QStringLiteral("NIMI"), &DataSet, db::QuoteLiteral(edNimi->text()));
    registers::AppendConditions(sqlLines, conditions);
    sqlLines << QStringLiteral("ORDER BY PROJEKT_ID");
}

void TfmProjektidList::SetQueryParams(db::Query &query)
{
    // Not a whole number: the conversion error is the search's error.
    const QString id = edID->text().trimmed();
    if (!id.isEmpty()) query.ParamByName(QStringLiteral("PROJEKT_ID")).setAsInteger(StrToIntChecked(id));
}

void TfmProjektidList::edIDChange()
{
    // Qt knows the sender only while a signal is being delivered to this object; a direct call
    // would pass null on.
    SearchChanged(sender());
}

// --- TfmDokTypesList --------------------------------------------------------------

TfmDokTypesList::TfmDokTypesList(QWidget *owner, bool showTransactionKinds)
    : TfmListTransBaas(owner)
    , DataSet(registers::MainDataModule().Finance->quDokTypes)
    , m_binding(DataSet)
{
    build(showTransactionKinds);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmDokTypesList::TfmDokTypesList(
    QWidget *owner, bool showTransactionKinds, int readOnly, bool registerMode, db::Transaction *transaction)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
    , DataSet(registers::MainDataModule().Finance->quDokTypes)
    , m_binding(DataSet)
{
    build(showTransactionKinds);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmDokTypesList::build(bool showTransactionKinds)
{
    setObjectName(QStringLiteral("fmDokTypesList"));
    setWindowTitle(_(QStringLiteral("Dokumenditüübid")));
    edKood = registers::AddSearchEdit(
        *this, SearchArea(), lbKood, _(QStringLiteral("Kood:")), "lbKood", "edKood");
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), lbNimi, _(QStringLiteral("Nimi:")), "lbNimi", "edNimi");

    // Only chooses: no adding or deleting, whatever the read-only level.
    btLias->setVisible(false);
    btKustuta->setVisible(false);
    // The edit button is reused under another caption, so its old hint is cleared. Without
    // showTransactionKinds it is both hidden and disabled.
    btMuuda->setText(_(QStringLiteral("&Tehinguliigid")));
    btMuuda->setToolTip(QString());
    btMuuda->setVisible(showTransactionKinds);
    btMuuda->setEnabled(showTransactionKinds);
    SetDataSet(&DataSet);
}

void TfmDokTypesList::StoreSelection()
{
    // The code goes out without surrounding blanks, so the caller can compare it directly; the
    // name is passed as it stands.
    ResultCode = DataSet.FieldByName(QStringLiteral("DOK_TYYP_KOOD"))->AsString().trimmed();
    ResultName = DataSet.FieldByName(QStringLiteral("DOK_TYYP_NIMI"))->AsString();
}

void TfmDokTypesList::RegisterSortSettings()
{
    AddSaveControl(edKood, QStringLiteral("KOOD"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

QString TfmDokTypesList::GetSettingsSection()
{
    // The box is read at each call, so a changed preference counts from the next one. With no
    // preferences window the pointer is null and the answer is the same as for an unticked box.
    if (fmEelistused && fmEelistused->cbSalvestaDokType->isChecked())
        return QStringLiteral("DOKTYYBI_OTSING");
    return QString();
}

void TfmDokTypesList::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QStringLiteral("SELECT DOK_TYYP_KOOD, DOK_TYYP_NIMI, TEKITAB_TASU, DOK_KLASS FROM DOK_TYYP");
    QStringList conditions;
    // The code must match whole and the name in part: "ar" as the code finds AR but not ARV, while
    // "ar" as the name becomes '%ar%' and finds both "Arve" and "Kassaarve".
    if (!edKood->text().isEmpty())
        conditions << QStringLiteral("UPPER(DOK_TYYP_KOOD)=UPPER(")
                + db::QuoteLiteral(edKood->text().trimmed()) + QLatin1Char(')');
    if (!edNimi->text().isEmpty())
        conditions << QStringLiteral("UPPER(DOK_TYYP_NIMI) LIKE UPPER(")
                + db::QuoteLiteral(QLatin1Char('%') + edNimi->text() + QLatin1Char('%')) + QLatin1Char(')');
    // Read when the select is built, so the caller sets DokKlass before running the search; 1 adds
    // "DOK_KLASS =1".
    if (DokKlass != 0) conditions << QStringLiteral("DOK_KLASS =") + QString::number(DokKlass);
    registers::AppendConditions(sqlLines, conditions);
    sqlLines << QStringLiteral("ORDER BY DOK_TYYP_KOOD");
}

void TfmDokTypesList::UpdateButtons()
{
    // The buttons keep what the constructor gave them.
}

void TfmDokTypesList::edKoodChange()
{
    SearchChanged(sender());
}

// --- TfmSoiduAutodList ------------------------------------------------------------

TfmSoiduAutodList::TfmSoiduAutodList(QWidget *owner)
    : TfmListTransBaas(owner)
    , DataSet(registers::MainDataModule().Finance->quSoiduAutod)
    , m_select(DataSet.sqlText())
    , m_binding(DataSet)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// m_select copies the query's text as it is at this moment, before BuildQuery has supplied
// anything. It too depends on DataSet being declared first.
TfmSoiduAutodList::TfmSoiduAutodList(
    QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
    , DataSet(registers::MainDataModule().Finance->quSoiduAutod)
    , m_select(DataSet.sqlText())
    , m_binding(DataSet)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmSoiduAutodList::build()
{
    setObjectName(QStringLiteral("fmSoiduAutodList"));
    setWindowTitle(_(QStringLiteral("Sõiduautod")));
    SetDataSet(&DataSet);
}

void TfmSoiduAutodList::StoreSelection()
{
    // Only the code is stored; ResultName is not touched, so a caller cannot count on a name from
    // this list.
    ResultCode = DataSet.FieldByName(QStringLiteral("SOIDUAUTOD_ID"))->AsString();
}

TfmListTransBaas::EditFormClass TfmSoiduAutodList::GetEditFormClass()
{
    return [this]() -> QDialog * {
        // The link is looked up when a form is wanted, not when the list opens, so the list can be
        // made before the edit form is installed. The form gets the query here, and this class
        // needs no PrepareEditForm of its own.
        return registers::Require(registers::Links().SoiduAutodEdit, "Sõiduauto vorm")(this, DataSet);
    };
}

void TfmSoiduAutodList::BuildQuery(QStringList &sqlLines)
{
    // The same text goes back unchanged at every search, without conditions, so the shared query
    // keeps its select for the next window.
    sqlLines << m_select;
}
