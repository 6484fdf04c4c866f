/*
 * Lets the user keep the company's own cash desks in a register, edit one of them, and choose one
 * for a finder field. The list turns its two search edits into SQL and parameters, runs them on
 * the one shared dataset quOmaKassa, and gives the chosen row back as id and name. BuildQuery must
 * run before SetQueryParams, because it stores the name text that the latter binds. The edit form
 * works on the row of the same dataset, so list and form show the same record. InstallCashDesks
 * connects both uses to the program.
 */
#include "warehouse/documents/cashdesks.h"

#include "common/finders/otsija.h"
#include "common/masterdata/cashdesks.h"
#include "common/masterdata/ladumaindata.h"
#include "common/registers/listparts.h"
#include "common/shell/datasetfun.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"
#include "warehouse/mainwin/laduframe.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <memory>

namespace
{

// Turns a main data module that is not there yet into a translated error instead of a null
// dereference. Both the list and the edit form reach their datasets through here.
TCashDesksModule &cashDeskData()
{
    if (!dmLaduMainData || !dmLaduMainData->CashDesks)
        throw EAppError(_(QStringLiteral("Andmemoodul puudub")));
    return *dmLaduMainData->CashDesks;
}

} // namespace

// --- TfmOmaKassadList -----------------------------------------------------------------------

TfmOmaKassadList::TfmOmaKassadList(QWidget *owner)
    : TfmLaduListBaas(owner)
{
    build();
}

TfmOmaKassadList::TfmOmaKassadList(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmLaduListBaas(owner, transaction, registerMode, readOnly)
{
    build();
}

// Shared by both constructors, so the list looks the same as a register and as a chooser. The
// translation call stands last, when the captioned controls already exist.
void TfmOmaKassadList::build()
{
    setObjectName(QStringLiteral("fmOmaKassadList"));
    setWindowTitle(_(QStringLiteral("Oma kassad")));
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), Label1, _(QStringLiteral("Nimi:")), "Label1", "edNimi");
    edKood = registers::AddSearchEdit(
        *this, SearchArea(), Label2, _(QStringLiteral("Kood:")), "Label2", "edKood");
    // textEdited reports typing only, not setText. The chooser can therefore fill an edit before
    // the first query without this counting as a change by the user.
    for (QLineEdit *edit : { edNimi, edKood })
        connect(edit, &QLineEdit::textEdited, this, [this] { edKoodChange(); });
    SetDataSet(&cashDeskData().quOmaKassa);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmOmaKassadList::edKoodChange()
{
    SearchChanged(edKood);
}

// Surrounding blanks are ignored: " 12 " gives 12. For "12a", an empty text or a number too large
// for an int the result is false and id is 0.
bool TfmOmaKassadList::codeNumber(int &id) const
{
    bool ok = false;
    id = edKood->text().trimmed().toInt(&ok);
    return ok;
}

// Each filled edit adds one condition, and two empty edits select all cash desks. SetQueryParams
// repeats the same tests, so a condition added here with a parameter needs its binding there.
void TfmOmaKassadList::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QStringLiteral("select KASSA_ID, KASSA_NIMI, KAS_KOOD from OMA_KASSAD");
    QStringList conditions;
    // The name is kept in a member so that the binding uses the text this SQL was built from. The
    // code is not kept: SetQueryParams reads it from the edit again.
    m_name = edNimi->text().trimmed();
    if (!m_name.isEmpty())
        conditions << QStringLiteral("UPPER(KASSA_NIMI) LIKE UPPER(")
                + SqlTextParam(QStringLiteral("KASSA_NIMI"), QLatin1Char('%') + m_name + QLatin1Char('%'))
                + QLatin1Char(')');
    // The code 12 gives KASSA_ID = :KASSA_ID, while 12a gives 1=0, which is valid SQL that returns
    // no rows and has no parameter to bind.
    int id = 0;
    // A code that is no whole number names no cash desk.
    if (!edKood->text().trimmed().isEmpty())
        conditions << (codeNumber(id) ? QStringLiteral("KASSA_ID = :KASSA_ID") : QStringLiteral("1=0"));
    registers::AppendConditions(sqlLines, conditions);
    sqlLines << QStringLiteral("order by KASSA_ID");
}

void TfmOmaKassadList::SetQueryParams(db::Query &query)
{
    // The pattern equals the one handed to SqlTextParam in BuildQuery, "%pea%" for the typed
    // "pea". Change the two together.
    if (!m_name.isEmpty())
        query.ParamByName(QStringLiteral("KASSA_NIMI"))
            .setAsString(QLatin1Char('%') + m_name + QLatin1Char('%'));
    int id = 0;
    // The parameter exists only when the code was a whole number, hence the second test.
    if (!edKood->text().trimmed().isEmpty() && codeNumber(id))
        query.ParamByName(QStringLiteral("KASSA_ID")).setAsInteger(id);
}

void TfmOmaKassadList::AfterRunQuery()
{
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active()) return;
    ds->FieldByName(QStringLiteral("KASSA_ID"))->DisplayLabel = _(QStringLiteral("Kood"));
    ds->FieldByName(QStringLiteral("KASSA_NIMI"))->DisplayLabel = _(QStringLiteral("Nimi"));
    // The user code is hidden but stays in the select, because the edit form's user combo is bound
    // to it.
    ds->FieldByName(QStringLiteral("KAS_KOOD"))->Visible = false;
}

// The base class stores its selection first and the two results are then replaced. With no open
// dataset or no rows, what the base stored stands.
void TfmOmaKassadList::StoreSelection()
{
    TfmLaduListBaas::StoreSelection();
    const db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    ResultCode = ds->FieldByName(QStringLiteral("KASSA_ID"))->AsString().trimmed();
    ResultName = ds->FieldByName(QStringLiteral("KASSA_NIMI"))->AsString();
}

void TfmOmaKassadList::RegisterSortSettings()
{
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
    AddSaveControl(edKood, QStringLiteral("ID"), QString());
}

QString TfmOmaKassadList::GetSettingsSection()
{
    return QString();
}

TfmListTransBaas::EditFormClass TfmOmaKassadList::GetEditFormClass()
{
    // The dataset is asked for when the form is made, not when the class is handed out. The
    // function holds this list, so it must not be used after the list is gone.
    return [this] { return new TfmOmaKassa(this, GetDataSet()); };
}

// --- TfmOmaKassa ----------------------------------------------------------------------------

TfmOmaKassa::TfmOmaKassa(QWidget *owner, db::DataSet *cashDesks)
    : TfmDataEditForm(owner, cashDesks)
{
    setObjectName(QStringLiteral("fmOmaKassa"));
    setWindowTitle(_(QStringLiteral("Kassa")));
    auto *layout = new QFormLayout(Panel1);
    edNimi = new TDBEdit(Panel1);
    edNimi->setObjectName(QStringLiteral("edNimi"));
    edNimi->setDataSource(MainDataSource);
    edNimi->setDataField(QStringLiteral("KASSA_NIMI"));
    edNimi->setMinimumWidth(320);
    auto *nameLabel = new QLabel(_(QStringLiteral("Nimi:")), Panel1);
    nameLabel->setBuddy(edNimi);
    layout->addRow(nameLabel, edNimi);

    // The users were read for the open company when the cash desks opened.
    cbKasutaja = new TDBLookupComboBox(Panel1);
    cbKasutaja->setObjectName(QStringLiteral("cbKasutaja"));
    db::Query &users = cashDeskData().quKassaKasutajaLU;
    // The combo is filled from the rows already read, so the rest are fetched first. A query that
    // is not open is left closed.
    if (users.Active()) users.FetchAll();
    cbKasutaja->ListSource = &users;
    // KAS_KOOD is both the key of a user row and the cash desk's field that receives it; the user
    // sees NIMI.
    cbKasutaja->KeyField = QStringLiteral("KAS_KOOD");
    cbKasutaja->ListField = QStringLiteral("NIMI");
    cbKasutaja->DataSource = MainDataSource;
    cbKasutaja->DataField = QStringLiteral("KAS_KOOD");
    // Comes after the source and its key and text columns are set, since the list is filled from
    // them.
    cbKasutaja->reloadList();
    auto *userLabel = new QLabel(_(QStringLiteral("Vastutav kasutaja:")), Panel1);
    userLabel->setBuddy(cbKasutaja);
    layout->addRow(userLabel, cbKasutaja);
    edNimi->setFocus();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// --- the menu command and the chooser -------------------------------------------------------

namespace warehouse
{

void InstallCashDesks()
{
    TLaduFrame::InstallCommand(QStringLiteral("Omakassad1Click"), [](TLaduFrame &main) {
        // The command does nothing until the main data module exists, as its transaction is needed
        // below.
        if (!dmLaduMainData) return;
        ShowListForm<TfmOmaKassadList>(
            &dmLaduMainData->Main->trBaasAndmed, true, main.FReadOnly ? 1 : 0, true, true);
    });
    // The list has no owner here, so the unique pointer deletes it on every way out. When the
    // dialog ends without OK, an empty text is returned and call.name is left as it was.
    finders::InstallChooser(13, [](finders::TChooserCall &call) {
        std::unique_ptr<TfmOmaKassadList> list(
            TfmListBaas::NewList<TfmOmaKassadList>(nullptr, call.transaction, false, call.readOnly ? 1 : 0));
        // A key or a code names the desk by its id; other text is a name.
        if (call.byKey || call.byCode)
            list->edKood->setText(call.text.trimmed());
        else
            list->edNimi->setText(call.text);
        // Runs before the dialog opens, so the user sees the rows that answer the finder's text at
        // once.
        list->RunQuery(false);
        if (ui::execModal(list.get()) != ui::mrOk) return QString();
        call.name = list->ResultName;
        return list->ResultCode.trimmed();
    });
}

} // namespace warehouse
