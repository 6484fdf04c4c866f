/*
 * Builds the cash-flow class lists on one shared base: the company's own list, the general list it
 * picks from, and the small form that renames a class. A search runs from the two edits through
 * BuildQuery, which collects the conditions, to SetQueryParams, which binds the chart kind that
 * the general list alone is narrowed to. Adding in the company's list opens the general list
 * modally, takes over its code and name, posts a new row and searches again for that code. Each
 * constructor level calls its own non-virtual build, so the base's edits exist before a derived
 * list sets its title, its dataset and its buttons. Two helpers at the end serve searches by code:
 * one places the cursor, the other writes a prefix condition.
 */
#include "common/registers/cashflowlists.h"

#include "common/dbcore/accounts.h"
#include "common/dbcore/country.h"
#include "common/dbcore/eelistused.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/registers/listparts.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

// --- TfmKlassifListBaas -------------------------------------------------------------

TfmKlassifListBaas::TfmKlassifListBaas(QWidget *owner)
    : TfmListTransBaas(owner)
{
    build();
}

TfmKlassifListBaas::TfmKlassifListBaas(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
{
    build();
}

// Members are destroyed after this body but before the base class, which still holds the dataset
// pointer, so the detaching has to happen here.
TfmKlassifListBaas::~TfmKlassifListBaas()
{
    // The edit form and the grid may still point at a dataset of the list's
    // own; they let go of it before it goes.
    FreeEditForm();
    // UseDataSet leaves m_ownDataSet null, so a shared dataset is not taken off here.
    if (m_ownDataSet) SetDataSet(nullptr);
}

void TfmKlassifListBaas::build()
{
    edID = registers::AddSearchEdit(*this, SearchArea(), lbID, _(QStringLiteral("Nr:")), "lbID", "edID");
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), lbNimi, _(QStringLiteral("Nimi:")), "lbNimi", "edNimi");
}

// The binding is made before the list gets the dataset, and it is kept as a member so that it ends
// with the list.
void TfmKlassifListBaas::UseDataSet(db::Query &dataSet)
{
    m_binding = std::make_unique<registers::TSharedDataSetBinding>(dataSet);
    SetDataSet(&dataSet);
}

// Ownership moves into the member first; the list itself receives only a plain pointer, which the
// destructor takes back.
void TfmKlassifListBaas::UseOwnDataSet(std::unique_ptr<db::Query> dataSet)
{
    m_ownDataSet = std::move(dataSet);
    SetDataSet(m_ownDataSet.get());
}

void TfmKlassifListBaas::RegisterSortSettings()
{
    AddSaveControl(edID, QStringLiteral("NUMBER"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

QString TfmKlassifListBaas::GetSettingsSection()
{
    return QString();
}

void TfmKlassifListBaas::AddRecord()
{
}

void TfmKlassifListBaas::edIDChange()
{
    SearchChanged(sender());
}

// Works as a pair with SetQueryParams: both test IsFirmaList, so the parameter is bound exactly
// when the condition naming it is in the SQL. A change to one test needs the same change in the
// other. The chart kind, once taken, stays for the later queries of this list.
void TfmKlassifListBaas::AddChartKindCondition(QStringList &conditions)
{
    if (IsFirmaList) return;
    if (KPlaanId.isEmpty()) KPlaanId = registers::MainDataModule().ChartId.trimmed();
    conditions << QStringLiteral("KPLAAN_ID=:KPLAAN_ID");
}

void TfmKlassifListBaas::SetQueryParams(db::Query &query)
{
    if (!IsFirmaList) query.ParamByName(QStringLiteral("KPLAAN_ID")).setAsString(KPlaanId);
}

// An administrator in a list with ReadOnlyMode 1, for example, sees the export button but neither
// change nor delete; with ReadOnlyMode 0 all three show. The add button is left as the base rule
// set it.
void TfmKlassifListBaas::UpdateCompanyButtons()
{
    // Named with its class on purpose: a derived UpdateButtons calls this method, so a virtual
    // call here would come back without end.
    TfmListTransBaas::UpdateButtons();
    const bool admin = registers::MainDataModule().CompanyRole.trimmed() == QLatin1String("ADMINN");
    btEkspordi->setEnabled(admin);
    btEkspordi->setVisible(admin);
    const bool changes = admin && ReadOnlyMode == 0;
    for (QPushButton *b : { btMuuda, btKustuta }) {
        b->setEnabled(changes);
        b->setVisible(changes);
    }
}

void TfmKlassifListBaas::HideGeneralButtons()
{
    btPrint->setVisible(false);
    btEkspordi->setVisible(false);
}

bool TfmKlassifListBaas::ChooseFromGeneralList(TfmKlassifListBaas &general)
{
    general.edID->setText(edID->text());
    general.edNimi->setText(edNimi->text());
    return ui::execModal(&general) == ui::mrOk;
}

// Looks for the code twice, first among the rows now shown and then after a search for that code
// alone, because the current search may be hiding a class that exists. Only when both fail is a
// row inserted. An overwritten row keeps its key and gets just the new name.
void TfmKlassifListBaas::CopyGeneralClass(const QString &code, const QString &name, const QString &keyField,
    const QString &nameField, const QString &existsText)
{
    db::DataSet *ds = GetDataSet();
    // Active is tested first, so Locate is not called on a closed dataset.
    const auto found = [&] { return ds->Active() && ds->Locate(keyField, code); };
    if (!found()) {
        ClearSearch();
        edID->setText(code);
        RunQuery(false);
    }
    if (found()) {
        // The closing apostrophe after the name is added here, so existsText brings the opening
        // one.
        const QString question = existsText + ds->FieldByName(nameField)->AsString()
            + QStringLiteral("' on juba olemas.") + QLatin1Char('\n') + QStringLiteral("Kas kirjutame üle?");
        // Any answer but yes leaves the row as it was; the search may by then be narrowed to the
        // code.
        if (ui::messageBox(ui::mtConfirmation, windowTitle(), question, ui::mbYesNo) != ui::mrYes) return;
        ds->Edit();
    } else {
        if (!InsertRecord()) return;
        ds->FieldByName(keyField)->setAsString(code);
    }
    try {
        ds->FieldByName(nameField)->setAsString(name.trimmed());
        PostAndCommit();
    } catch (...) {
        // Takes the row out of its edit or insert state before the error goes on to the caller.
        CancelEdit();
        throw;
    }
    // The name edit is emptied as well, since an old name text could filter out the class just
    // written.
    edID->setText(code.trimmed());
    edNimi->clear();
    RunQuery(false);
}

// --- TfmRVKlassListBaas -------------------------------------------------------------

TfmRVKlassListBaas::TfmRVKlassListBaas(QWidget *owner)
    : TfmKlassifListBaas(owner)
{
    build();
    // staticMetaObject here is this class's own, not that of the object's final type, so each
    // level makes this call for itself once its build is done.
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmRVKlassListBaas::TfmRVKlassListBaas(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmKlassifListBaas(owner, transaction, registerMode, readOnly)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmRVKlassListBaas::~TfmRVKlassListBaas() = default;

void TfmRVKlassListBaas::build()
{
    setObjectName(QStringLiteral("fmRVKlassListBaas"));
    setWindowTitle(_(QStringLiteral("Rahavoogude klassifikaatorid")));
}

void TfmRVKlassListBaas::StoreSelection()
{
    db::DataSet *ds = GetDataSet();
    ResultCode = ds->FieldByName(QStringLiteral("RVK_ID"))->AsString().trimmed();
    ResultName = ds->FieldByName(QStringLiteral("NIMI"))->AsString().trimmed();
}

// The typed texts go into the SQL as quoted literals: 12 in the number edit gives RVK_ID='12'. The
// chart kind is the only parameter, and the company's list has none.
void TfmRVKlassListBaas::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QStringLiteral("select RVK_ID, NIMI from RV_KLASS");
    QStringList conditions;
    AddChartKindCondition(conditions);
    if (!edID->text().isEmpty()) conditions << QStringLiteral("RVK_ID=") + db::QuoteLiteral(edID->text());
    if (!edNimi->text().isEmpty())
        conditions << registers::ContainingCondition(
            QStringLiteral("NIMI"), GetDataSet(), db::QuoteLiteral(edNimi->text()));
    registers::AppendConditions(sqlLines, conditions);
    sqlLines << QStringLiteral("order by RVK_ID");
}

void TfmRVKlassListBaas::AfterRunQuery()
{
    if (db::DataSet *ds = GetDataSet(); ds && ds->Active())
        db::SetDisplayLabels(
            *ds, { { "RVK_ID", _(QStringLiteral("Nr")) }, { "NIMI", _(QStringLiteral("Nimi")) } });
}

// --- TfmRVKlassListFirma ------------------------------------------------------------

TfmRVKlassListFirma::TfmRVKlassListFirma(QWidget *owner)
    : TfmRVKlassListBaas(owner)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmRVKlassListFirma::TfmRVKlassListFirma(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmRVKlassListBaas(owner, transaction, registerMode, readOnly)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmRVKlassListFirma::build()
{
    setObjectName(QStringLiteral("fmRVKlassListFirma"));
    setWindowTitle(_(QStringLiteral("Rahavoo klassifikaatorid")));
    // Set before any query runs, because it decides whether the KPLAAN_ID condition and its
    // parameter are used.
    IsFirmaList = true;
    UseDataSet(registers::MainDataModule().Finance->quFRVKlass);
    // The base constructor set the buttons before this list's rule existed.
    UpdateButtons();
}

// The tick is read at each call, and the preferences form is tested for null first.
QString TfmRVKlassListFirma::GetSettingsSection()
{
    if (fmEelistused && fmEelistused->cbFirmaRahaVoog->isChecked()) return QStringLiteral("FIRMA_RV_OTSING");
    return QString();
}

// Choosing happens in the main database and writing in the list's own dataset. The general list
// therefore lives in an inner block: its code and name are copied out and it is destroyed before
// the new row is begun.
void TfmRVKlassListFirma::AddRecord()
{
    TdmTolvarMainData &dm = registers::MainDataModule();
    db::Database &mainDatabase = dm.dbMainData;
    db::Transaction &generalTransaction = dm.Accounts->trValiKonto;
    // What this command opens it closes again, also after an error.
    const bool connects = !mainDatabase.Connected();
    // A connection opened here needs its transaction started too. If the database was connected
    // with the transaction already active, both flags are false and the guard leaves both as they
    // were.
    const bool starts = connects || !generalTransaction.Active();
    // Set up before connecting, so that a failing StartTransaction still closes the connection.
    // The transaction ends before its connection does, and a rollback is enough because the
    // general classes are only read here.
    const auto restore = rtl::onScopeExit([&] {
        try {
            if (starts && generalTransaction.Active()) generalTransaction.Rollback();
            if (connects && mainDatabase.Connected()) mainDatabase.Disconnect();
        } catch (...) {
            // Closing what is gone anyway; the command's own error matters.
        }
    });
    if (connects) mainDatabase.Connect();
    if (starts) generalTransaction.StartTransaction();

    QString code, name;
    {
        std::unique_ptr<TfmRVKlassListYld> general(NewList<TfmRVKlassListYld>(this));
        general->SetReadOnly(1);
        // On cancel the list goes first and the guard runs after it.
        if (!ChooseFromGeneralList(*general)) return;
        code = general->ResultCode;
        name = general->ResultName;
        if (db::DataSet *ds = general->GetDataSet()) ds->Close();
    }

    db::DataSet *ds = GetDataSet();
    // A row can be appended only to an open dataset, and the list may not have been searched yet.
    // If the query leaves it closed, nothing is added.
    if (!ds->Active()) RunQuery(false);
    if (!ds->Active()) return;
    ds->Append();
    try {
        ds->FieldByName(QStringLiteral("RVK_ID"))->setAsString(code.trimmed());
        ds->FieldByName(QStringLiteral("NIMI"))->setAsString(name.trimmed());
        PostAndCommit();
    } catch (...) {
        CancelEdit();
        throw;
    }
    // Narrows the list to the new class; a name text left over from before could hide it.
    edID->setText(code.trimmed());
    edNimi->clear();
    RunQuery(false);
}

// The form gets the list's own dataset, so it edits the row the list stands on.
TfmListTransBaas::EditFormClass TfmRVKlassListFirma::GetEditFormClass()
{
    return [this] { return new TfmRVKlass(this, GetDataSet()); };
}

void TfmRVKlassListFirma::UpdateButtons()
{
    UpdateCompanyButtons();
}

// --- TfmRVKlassListYld --------------------------------------------------------------

TfmRVKlassListYld::TfmRVKlassListYld(QWidget *owner)
    : TfmRVKlassListBaas(owner)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmRVKlassListYld::TfmRVKlassListYld(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmRVKlassListBaas(owner, transaction, registerMode, readOnly)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmRVKlassListYld::build()
{
    setObjectName(QStringLiteral("fmRVKlassListYld"));
    setWindowTitle(_(QStringLiteral("Vali lisamiseks rahavoo klassifikaator")));
    IsFirmaList = false;
    // Needed besides UpdateButtons, because while the base constructors run, a virtual call does
    // not reach this class's override.
    for (QPushButton *b : { btLias, btKustuta, btMuuda })
        b->setVisible(false);
    HideGeneralButtons();
    UseDataSet(registers::MainDataModule().Finance->quValiRVKlass);
}

QString TfmRVKlassListYld::GetSettingsSection()
{
    if (fmEelistused && fmEelistused->cbYldRahaVoog->isChecked()) return QStringLiteral("YLD_RV_OTSING");
    return QString();
}

// The base rule is not called, so it cannot bring these buttons back when the list's state
// changes.
void TfmRVKlassListYld::UpdateButtons()
{
    // Only chooses, whatever the read-only level.
    for (QPushButton *b : { btLias, btKustuta, btMuuda }) {
        b->setVisible(false);
        b->setEnabled(false);
    }
}

// --- TfmRVKlass ---------------------------------------------------------------------

TfmRVKlass::TfmRVKlass(QWidget *owner, db::DataSet *dataSet)
    : TfmSimpleEditBaas(owner, dataSet ? dataSet : &registers::MainDataModule().Finance->quFRVKlass)
{
    setObjectName(QStringLiteral("fmRVKlass"));
    setWindowTitle(_(QStringLiteral("Rahavoo klassifikaator")));
    lbID = new QLabel(_(QStringLiteral("Nr:")), Panel1);
    lbID->setObjectName(QStringLiteral("lbID"));
    edID = new TDBEdit(Panel1);
    edID->setObjectName(QStringLiteral("edID"));
    lbNimi = new QLabel(_(QStringLiteral("Nimi:")), Panel1);
    lbNimi->setObjectName(QStringLiteral("lbNimi"));
    edNimi = new TDBEdit(Panel1);
    edNimi->setObjectName(QStringLiteral("edNimi"));
    edNimi->setMinimumWidth(300);
    lbID->setBuddy(edID);
    lbNimi->setBuddy(edNimi);
    auto *layout = new QFormLayout(Panel1);
    layout->addRow(lbID, edID);
    layout->addRow(lbNimi, edNimi);

    // The number is the class's key: shown, never changed.
    edID->setEnabled(false);
    edID->setDataSource(MainDataSource);
    edID->setDataField(QStringLiteral("RVK_ID"));
    edNimi->setDataSource(MainDataSource);
    edNimi->setDataField(QStringLiteral("NIMI"));
    // The number edit is disabled, so typing starts in the name.
    edNimi->setFocus();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// --- what the classifier lists share --------------------------------------------------

namespace registers
{

// Typed " ab " over the rows AB1 and AB: row 0 differs, row 1 matches after trimming and without
// regard to case, and the cursor moves to row 1. A closed dataset, a blank text or fewer than two
// rows leave the cursor where it is.
void StandOnTypedCode(db::DataSet &dataSet, const QString &codeField, const QString &typed)
{
    const QString code = typed.trimmed();
    if (!dataSet.Active() || code.isEmpty()) return;
    // Without this the count below could cover only the rows fetched so far, and a match further
    // down would be missed.
    dataSet.FetchAll();
    if (dataSet.RecordCount() < 2) return;
    const int field = dataSet.FieldByName(codeField)->Index();
    for (int row = 0; row < dataSet.RecordCount(); ++row) {
        // Values are read by row number, so the cursor moves once, at the match, and not through
        // every row. Rows count from 0 here and in setRecNo.
        if (dataSet.valueAt(row, field).toString().trimmed().compare(code, Qt::CaseInsensitive) == 0) {
            dataSet.setRecNo(row);
            return;
        }
    }
    dataSet.First();
}

// With the field KOOD, the text " ab" and no collation this gives UPPER(KOOD) STARTING WITH 'AB'.
// The collation stands inside UPPER, so it applies to the field before its letters are raised.
// STARTING WITH knows no wildcards, so a typed % or _ stands for itself.
QString CodePrefixCondition(const QString &field, const db::DataSet *dataSet, const QString &text)
{
    const QString collate = GetCollateClause(dataSet);
    return QStringLiteral("UPPER(") + field + (collate.isEmpty() ? QString() : QLatin1Char(' ') + collate)
        + QStringLiteral(") STARTING WITH ") + db::QuoteLiteral(text.trimmed().toUpper());
}

} // namespace registers
