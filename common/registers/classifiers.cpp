/*
 * Lists and edits the fixed-asset and equity classes, and lets other windows pick a cash-flow
 * class. Each of the two families has a base that builds the search query and reads the chosen
 * row, a company list, and a general list read from the main database. Adding in a company list
 * opens the general list modally and hands the chosen code and name to CopyGeneralClass(). Every
 * class here that has a build() runs its own after the base's constructor has finished, so a
 * derived list replaces the names and titles it sets again. InstallClassifierWindows() puts the
 * cash-flow chooser behind Links().
 */
#include "common/registers/classifiers.h"

#include "common/dbcore/accounts.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/registers/listparts.h"
#include "common/registers/registerlinks.h"
#include "common/shell/baaskoodnimi.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/tablesql.h"
#include "platform/ui/uiservice.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{

// Every character of the trimmed text is a decimal digit (and there is one).
bool classifierTextIsDigits(const QString &text)
{
    // Only the digits 0 to 9 count: "12" and " 12 " pass, while "-12", "1.2" and "12a" do not.
    const QString t = text.trimmed();
    // A blank text would otherwise run through the loop with nothing to refuse it and pass as a
    // number.
    if (t.isEmpty()) return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// A class dataset of a list's own: the company's rows with its insert,
// modify and delete statements keyed by the code, or the general rows of
// the main database, only read, on the transaction the general lists read in.
std::unique_ptr<db::Query> classifierDataSet(bool company, const QString &name, const QString &table,
    const QString &keyField, const QString &nameField)
{
    TdmTolvarMainData &dm = registers::MainDataModule();
    // The general rows are read in trValiKonto, the transaction that AddRecord() of the company
    // lists also gives the general list window, so the window and its dataset work in the same
    // one.
    auto query = company ? std::make_unique<db::Query>(&dm.dbFirma, &dm.trBaasAndmed)
                         : std::make_unique<db::Query>(&dm.dbMainData, &dm.Accounts->trValiKonto);
    query->Name = name;
    // The key column fills %1 in both places. For PV_KLASS the text becomes "select PVK_KOOD,
    // PVK_NIMI from PV_KLASS order by PVK_KOOD".
    query->setSQL(QStringLiteral("select %1, %2 from %3 order by %1").arg(keyField, nameField, table));
    if (company)
        finance::MakeEditable(*query, table, { keyField, nameField }, { keyField });
    else
        query->ReadOnly = true;
    return query;
}

} // namespace

// --- TfmPVKlassListBaas -------------------------------------------------------------

TfmPVKlassListBaas::TfmPVKlassListBaas(QWidget *owner)
    : TfmKlassifListBaas(owner)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmPVKlassListBaas::TfmPVKlassListBaas(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmKlassifListBaas(owner, transaction, registerMode, readOnly)
{
    build();
    // Here staticMetaObject is that of the class whose constructor is running, not of the finished
    // object, so when a derived list is created each level reports itself after its own build().
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmPVKlassListBaas::build()
{
    setObjectName(QStringLiteral("fmPVKlassListBaas"));
    setWindowTitle(_(QStringLiteral("Põhivara klassifikaatorid")));
}

// Takes the code and name from the row the dataset stands on. Surrounding blanks are dropped, so
// callers can compare and store the results as they are.
void TfmPVKlassListBaas::StoreSelection()
{
    db::DataSet *ds = GetDataSet();
    ResultCode = ds->FieldByName(QStringLiteral("PVK_KOOD"))->AsString().trimmed();
    ResultName = ds->FieldByName(QStringLiteral("PVK_NIMI"))->AsString().trimmed();
}

// Writes the select in SQL's order: the columns, the collected conditions, then the sorting. An
// empty search box adds no condition. The code is compared whole, so a typed 12 finds the class 12
// but not 120.
void TfmPVKlassListBaas::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QStringLiteral("select PVK_KOOD, PVK_NIMI from PV_KLASS");
    QStringList conditions;
    AddChartKindCondition(conditions);
    if (!edID->text().isEmpty()) conditions << QStringLiteral("PVK_KOOD=") + db::QuoteLiteral(edID->text());
    if (!edNimi->text().isEmpty())
        conditions << registers::ContainingCondition(
            QStringLiteral("PVK_NIMI"), GetDataSet(), db::QuoteLiteral(edNimi->text()));
    registers::AppendConditions(sqlLines, conditions);
    sqlLines << QStringLiteral("order by PVK_KOOD");
}

// --- TfmPVKlassListFirma ------------------------------------------------------------

TfmPVKlassListFirma::TfmPVKlassListFirma(QWidget *owner)
    : TfmPVKlassListBaas(owner)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmPVKlassListFirma::TfmPVKlassListFirma(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmPVKlassListBaas(owner, transaction, registerMode, readOnly)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmPVKlassListFirma::build()
{
    // Replaces the object name set by the base's build(). The window title is not set again, so
    // this list keeps the base's.
    setObjectName(QStringLiteral("fmPVKlassListFirma"));
    IsFirmaList = true;
    // This is the finance module's own query, not one made for the window. TfmPVKlass falls back
    // to the same query when it is given no dataset.
    UseDataSet(registers::MainDataModule().Finance->quPVKlassFir);
    // The base constructor set the buttons before this list's rule existed.
    UpdateButtons();
}

void TfmPVKlassListFirma::AddRecord()
{
    // Declared outside the block because the general list is destroyed at its end, before the
    // class is copied.
    QString code, name;
    {
        // The list has this window as its Qt parent and a unique_ptr as its owner. Deleting it at
        // the end of the block also takes it off the parent's child list, so it is not deleted
        // twice.
        std::unique_ptr<TfmPVKlassListYld> general(
            NewList<TfmPVKlassListYld>(this, &registers::MainDataModule().Accounts->trValiKonto, false, 1));
        // When nothing is chosen, the company's classes stay untouched.
        if (!ChooseFromGeneralList(*general)) return;
        code = general->ResultCode;
        name = general->ResultName;
    }
    CopyGeneralClass(code, name, QStringLiteral("PVK_KOOD"), QStringLiteral("PVK_NIMI"),
        QStringLiteral("Põhivara klassifikaator '"));
}

TfmListTransBaas::EditFormClass TfmPVKlassListFirma::GetEditFormClass()
{
    // The dataset is asked for when the form is created, not when this function runs, so the form
    // edits whatever dataset the list has at that moment. The returned function holds a bare
    // pointer to the list and must not outlive it.
    return [this] { return new TfmPVKlass(this, GetDataSet()); };
}

void TfmPVKlassListFirma::UpdateButtons()
{
    UpdateCompanyButtons();
}

// --- TfmPVKlassListYld --------------------------------------------------------------

TfmPVKlassListYld::TfmPVKlassListYld(QWidget *owner)
    : TfmPVKlassListBaas(owner)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmPVKlassListYld::TfmPVKlassListYld(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmPVKlassListBaas(owner, transaction, registerMode, readOnly)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmPVKlassListYld::build()
{
    setObjectName(QStringLiteral("fmPVKlassListYld"));
    setWindowTitle(_(QStringLiteral("Vali lisamiseks põhivara klassifikaator")));
    IsFirmaList = false;
    HideGeneralButtons();
    // The query is handed over to the list as a unique_ptr, so nothing here has to free it. The
    // false asks for the read-only query on the main database.
    UseOwnDataSet(classifierDataSet(false, QStringLiteral("quPVKlassYld"), QStringLiteral("PV_KLASS"),
        QStringLiteral("PVK_KOOD"), QStringLiteral("PVK_NIMI")));
}

// --- TfmPVKlass ---------------------------------------------------------------------

TfmPVKlass::TfmPVKlass(QWidget *owner, db::DataSet *dataSet)
    : TfmSimpleEditBaas(owner, dataSet ? dataSet : &registers::MainDataModule().Finance->quPVKlassFir)
{
    setObjectName(QStringLiteral("fmPVKlass"));
    setWindowTitle(_(QStringLiteral("Põhivara klassifikaator")));
    lbKood = new QLabel(_(QStringLiteral("Kood:")), Panel1);
    lbKood->setObjectName(QStringLiteral("lbKood"));
    edKood = new TDBEdit(Panel1);
    edKood->setObjectName(QStringLiteral("edKood"));
    lbNimi = new QLabel(_(QStringLiteral("Nimi:")), Panel1);
    lbNimi->setObjectName(QStringLiteral("lbNimi"));
    edNimi = new TDBEdit(Panel1);
    edNimi->setObjectName(QStringLiteral("edNimi"));
    edNimi->setMinimumWidth(300);
    lbKood->setBuddy(edKood);
    lbNimi->setBuddy(edNimi);
    auto *layout = new QFormLayout(Panel1);
    layout->addRow(lbKood, edKood);
    layout->addRow(lbNimi, edNimi);

    // The code is the class's key: shown, never changed.
    edKood->setEnabled(false);
    // Both boxes are tied to the form's MainDataSource, so they show and edit the current row of
    // the dataset given to the constructor.
    edKood->setDataSource(MainDataSource);
    edKood->setDataField(QStringLiteral("PVK_KOOD"));
    edNimi->setDataSource(MainDataSource);
    edNimi->setDataField(QStringLiteral("PVK_NIMI"));
    // The name is the only box that can take the focus, since a disabled widget is passed over.
    edNimi->setFocus();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// --- TfmOmaKapitKlassListBaas -------------------------------------------------------

TfmOmaKapitKlassListBaas::TfmOmaKapitKlassListBaas(QWidget *owner)
    : TfmKlassifListBaas(owner)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmOmaKapitKlassListBaas::TfmOmaKapitKlassListBaas(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmKlassifListBaas(owner, transaction, registerMode, readOnly)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmOmaKapitKlassListBaas::build()
{
    setObjectName(QStringLiteral("fmOmaKapitKlassListBaas"));
    setWindowTitle(_(QStringLiteral("Omakapitali klassifikaatorid")));
    // These three names have to be set before a derived build() calls UseClassDataSet(), which
    // reads them. The order holds because this class's constructor ends before the derived one
    // begins.
    TableName = QStringLiteral("OMAKAPIT_KLASS");
    KeyField = QStringLiteral("OMAKAPIT_KOOD");
    NameField = QStringLiteral("OMAKAPIT_NIMI");
}

// The two variants differ in their query name, database and transaction, while the table and
// columns are the same. The list takes over the new query.
void TfmOmaKapitKlassListBaas::UseClassDataSet(bool company)
{
    UseOwnDataSet(classifierDataSet(company,
        company ? QStringLiteral("quOmaKapitKl") : QStringLiteral("quYldOmaKapitKl"), TableName, KeyField,
        NameField));
}

void TfmOmaKapitKlassListBaas::StoreSelection()
{
    db::DataSet *ds = GetDataSet();
    ResultCode = ds->FieldByName(KeyField)->AsString().trimmed();
    ResultName = ds->FieldByName(NameField)->AsString().trimmed();
}

void TfmOmaKapitKlassListBaas::BuildQuery(QStringList &sqlLines)
{
    // With both boxes empty and no chart-kind condition the text is "SELECT OMAKAPIT_KOOD,
    // OMAKAPIT_NIMI FROM OMAKAPIT_KLASS" and then "order by OMAKAPIT_KOOD".
    sqlLines << QStringLiteral("SELECT ") + KeyField + QStringLiteral(", ") + NameField
            + QStringLiteral(" FROM ") + TableName;
    QStringList conditions;
    AddChartKindCondition(conditions);
    // The prefix helper is given the typed text itself, while the name helper below is given a
    // literal already quoted. Keep the two apart when changing either call.
    if (!edID->text().isEmpty())
        conditions << registers::CodePrefixCondition(KeyField, GetDataSet(), edID->text());
    if (!edNimi->text().isEmpty())
        conditions << registers::ContainingCondition(
            NameField, GetDataSet(), db::QuoteLiteral(edNimi->text()));
    registers::AppendConditions(sqlLines, conditions);
    sqlLines << QStringLiteral("order by ") + KeyField;
}

void TfmOmaKapitKlassListBaas::AfterRunQuery()
{
    // The prefix search can bring longer codes along with the one typed: 31 also finds 310. The
    // typed code is therefore passed on to pick the row to stand on.
    if (db::DataSet *ds = GetDataSet()) registers::StandOnTypedCode(*ds, KeyField, edID->text());
}

// --- TfmOmaKapitKlassListFirma ------------------------------------------------------

TfmOmaKapitKlassListFirma::TfmOmaKapitKlassListFirma(QWidget *owner)
    : TfmOmaKapitKlassListBaas(owner)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmOmaKapitKlassListFirma::TfmOmaKapitKlassListFirma(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmOmaKapitKlassListBaas(owner, transaction, registerMode, readOnly)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmOmaKapitKlassListFirma::build()
{
    setObjectName(QStringLiteral("fmOmaKapitKlassListFirma"));
    IsFirmaList = true;
    UseClassDataSet(true);
    // The base constructor set the buttons before this list's rule existed.
    UpdateButtons();
}

void TfmOmaKapitKlassListFirma::AddRecord()
{
    QString code, name;
    {
        // Opened outside register mode and with read-only level 1, in the transaction its own
        // dataset reads in.
        std::unique_ptr<TfmOmaKapitKlassListYld> general(NewList<TfmOmaKapitKlassListYld>(
            this, &registers::MainDataModule().Accounts->trValiKonto, false, 1));
        if (!ChooseFromGeneralList(*general)) return;
        code = general->ResultCode;
        name = general->ResultName;
    }
    CopyGeneralClass(code, name, KeyField, NameField, QStringLiteral("Omakapitali klassifikaator '"));
}

TfmListTransBaas::EditFormClass TfmOmaKapitKlassListFirma::GetEditFormClass()
{
    // The form is created without a dataset. PrepareEditForm() gives it one, so it has to run
    // before the form is of use.
    return [this] { return new TfmBaasKoodNimi(this); };
}

void TfmOmaKapitKlassListFirma::PrepareEditForm(QDialog *form)
{
    // A form of another type is left as it is.
    auto *edit = qobject_cast<TfmBaasKoodNimi *>(form);
    if (!edit) return;
    edit->SetDataSource(GetDataSet(), KeyField, NameField);
    // The code keys the update and delete statements of the company's dataset, so a changed code
    // would no longer match its row. The box is therefore closed to typing and to the focus.
    edit->DBEdit2->setReadOnly(true);
    edit->DBEdit2->setEnabled(false);
    edit->DBEdit2->setFocusPolicy(Qt::NoFocus);
    edit->setWindowTitle(windowTitle());
}

void TfmOmaKapitKlassListFirma::UpdateButtons()
{
    UpdateCompanyButtons();
}

// --- TfmOmaKapitKlassListYld --------------------------------------------------------

TfmOmaKapitKlassListYld::TfmOmaKapitKlassListYld(QWidget *owner)
    : TfmOmaKapitKlassListBaas(owner)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmOmaKapitKlassListYld::TfmOmaKapitKlassListYld(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmOmaKapitKlassListBaas(owner, transaction, registerMode, readOnly)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmOmaKapitKlassListYld::build()
{
    setObjectName(QStringLiteral("fmOmaKapitKlassListYld"));
    setWindowTitle(_(QStringLiteral("Vali lisamiseks omakapitali klassifikaator")));
    IsFirmaList = false;
    HideGeneralButtons();
    UseClassDataSet(false);
}

// --- the cash-flow class chooser ----------------------------------------------------

namespace registers
{

QString ChooseRVKlass(const QString &text, db::Transaction *transaction, int readOnly)
{
    // The window has no parent, so the unique_ptr alone frees it, on every way out of the
    // function.
    std::unique_ptr<TfmRVKlassListFirma> list(TfmListBaas::NewList<TfmRVKlassListFirma>(nullptr));
    list->SetReadOnly(readOnly);
    // Set before the search below, so that the search already runs in the caller's transaction.
    // Without one the list keeps the transaction it was created with.
    if (transaction) list->SetTransaction(transaction);
    const QString typed = text.trimmed();
    if (!typed.isEmpty()) {
        const bool digits = classifierTextIsDigits(typed);
        // "1200" goes to the number box, while "Laen" and "12a" go to the name box. The other box
        // is cleared, because anything left in it would narrow the search as well.
        QLineEdit *filled = digits ? list->edID : list->edNimi;
        (digits ? list->edNimi : list->edID)->clear();
        filled->setText(typed);
        filled->setFocus();
        list->RunQuery(false);
    }
    const bool chosen = ui::execModal(list.get()) == ui::mrOk;
    // The dataset is closed whether a class was chosen or not. The answer below comes from the
    // window's ResultCode, which does not need an open dataset.
    if (db::DataSet *ds = list->GetDataSet()) ds->Close();
    return chosen ? list->ResultCode : QString();
}

void InstallClassifierWindows()
{
    // The link passes no read-only level, so a list opened through it gets the default of 0.
    Links().ChooseRVKlass = [](const QString &current, db::Transaction *transaction) {
        return ChooseRVKlass(current, transaction);
    };
}

} // namespace registers
