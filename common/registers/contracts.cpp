/*
 * Lists contracts for searching, choosing and editing, and supplies a small dialog for a
 * contract's id and name. A search runs in steps that depend on one another: BuildQuery copies the
 * search texts into members and writes the SQL, SetQueryParams binds those copies, and
 * AfterRunQuery gives the opened query its row refresh statement. Whether the leasing program's
 * contracts are in use decides which table supplies partner and reference, which editor opens and
 * whether rows can be struck out. List and dialog work on the finance module's quLeping unless the
 * dialog is handed another dataset, so an edit in the dialog acts on the list's own current row.
 */
#include "common/registers/contracts.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/registers/gridcolumns.h"
#include "common/registers/listparts.h"
#include "common/registers/registerdata.h"
#include "common/registers/registerlinks.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QStyleOptionViewItem>

// --- TfmLepingudList ----------------------------------------------------------------------

TfmLepingudList::TfmLepingudList(QWidget *owner)
    : TfmListTransBaas(owner)
{
    build();
}

TfmLepingudList::TfmLepingudList(QWidget *owner, int readOnly, bool listMode, db::Transaction *transaction)
    : TfmListTransBaas(owner, transaction, listMode, readOnly)
{
    build();
}

void TfmLepingudList::build()
{
    setObjectName(QStringLiteral("fmLepingudList"));
    setWindowTitle(_(QStringLiteral("Lepingud")));

    const auto add = [this](QLabel *&label, const char *labelName, const QString &caption, QLineEdit *&edit,
                         const char *editName) {
        edit = registers::AddSearchEdit(*this, SearchArea(), label, caption, labelName, editName);
    };
    add(Label1, "Label1", _(QStringLiteral("ID:")), edID, "edID");
    edID->setMaximumWidth(70);
    add(Label2, "Label2", _(QStringLiteral("Nimi:")), edNimi, "edNimi");
    add(Label3, "Label3", _(QStringLiteral("Partneri nimi:")), edPartNimi, "edPartNimi");
    add(lbViiteNumber, "lbViiteNumber", _(QStringLiteral("Viitenumber:")), edViiteNumber, "edViiteNumber");
    lbViiteNumber->setVisible(true);
    edViiteNumber->setVisible(true);

    SetDataSet(&registers::MainDataModule().Finance->quLeping);
    registers::StyleGridCells(*this, [this](QStyleOptionViewItem &option, const QModelIndex &index) {
        DBGrid1DrawColumnCell(option, index);
    });
    registers::SetGridColumns(*this,
        { { QStringLiteral("LEPING_ID"), QStringLiteral("ID") }, { QStringLiteral("NIMI"), QString(), 180 },
            { QStringLiteral("PART_NIMI"), QStringLiteral("PARTNER") },
            { QStringLiteral("VIITE_NR"), QString(), 62 },
            { QStringLiteral("SOLMITUD"), QStringLiteral("Sõlmitud") },
            { QStringLiteral("LOPETATUD"), QStringLiteral("Lõpetatud") } });
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Answers false while there is no main data module. BuildQuery, GetEditFormClass and the cell
// drawing each ask again, so nothing here keeps a copy of the answer.
bool TfmLepingudList::leasing()
{
    return dmTolvarMainData && dmTolvarMainData->HasContracts;
}

void TfmLepingudList::BuildQuery(QStringList &sqlLines)
{
    const bool withLeasing = leasing();
    // The table that holds a contract's partner and reference.
    const QString t = withLeasing ? QStringLiteral("LEPING_ISE") : QStringLiteral("LEPING");
    QStringList head;
    head << QStringLiteral("select LEPING.LEPING_ID, LEPING.MADE, LEPING.MADE_BY, LEPING.NIMI, "
                           "LEPING.MAKSE_T_ID, LEPING.HK_ID, LEPING.TARNE_T_ID, LEPING.ARVE_YLEMPIIR")
         << QStringLiteral(", %1.PART_ID, %1.VIITE_NR").arg(t)
         << QStringLiteral(", PARTNER.FULL_NAME AS PART_NIMI");
    // The leasing dates are renamed to SOLMITUD and LOPETATUD so that the one set of grid columns
    // made in build() fits both statements. STATE is selected in this branch only; the cell
    // drawing looks for it and does nothing without it.
    if (withLeasing)
        head << QStringLiteral(", LEPING_ISE.JOUST_KUUP AS SOLMITUD, LEPING_ISE.TYHIST_KUUP AS LOPETATUD")
             << QStringLiteral(", LEPING_ISE.STATE");
    else
        head << QStringLiteral(", LEPING.SOLMITUD, LEPING.LOPETATUD, LEPING.LEP_KOMMENT, LEPING.OSTU_VIIDE");
    head << QStringLiteral("from LEPING");
    // The STATE test belongs in the join, not in a where clause: a contract with no LEPING_ISE row
    // in these states still appears, with empty partner, reference and dates. As a where condition
    // it would drop such contracts from the list.
    if (withLeasing)
        head << QStringLiteral("left join LEPING_ISE on LEPING_ISE.LEPING_ID=LEPING.LEPING_ID AND "
                               "LEPING_ISE.STATE IN(0, 4, 2)");
    head << QStringLiteral("left join PARTNER on PARTNER.PART_ID=%1.PART_ID").arg(t);
    // Built from the head before any search condition is added, so a stored row can be read back
    // even if its new name no longer matches the search. It must select the same columns as the
    // list, hence the shared head.
    m_refreshSql = head.join(QLatin1Char('\n')) + QStringLiteral("\nwhere LEPING.LEPING_ID = :LEPING_ID");
    sqlLines << head;

    // The texts are kept in members because SetQueryParams runs later and must bind exactly the
    // values for which conditions were written here, even if an edit has changed in between.
    m_id = edID->text().trimmed();
    m_name = edNimi->text().trimmed();
    m_partnerName = edPartNimi->text().trimmed();
    m_reference = edViiteNumber->text().trimmed();
    m_partnerFilter = PartnerFilter;
    QStringList conditions;
    if (!m_id.isEmpty()) conditions << QStringLiteral("LEPING.LEPING_ID = :LEPING_ID");
    if (!m_name.isEmpty())
        conditions << registers::ContainingCondition(
            QStringLiteral("LEPING.NIMI"), GetDataSet(), SqlTextParam(QStringLiteral("NIMI"), m_name));
    if (!m_partnerName.isEmpty())
        conditions << registers::ContainingCondition(QStringLiteral("PARTNER.FULL_NAME"), GetDataSet(),
            SqlTextParam(QStringLiteral("PART_NIMI"), m_partnerName));
    if (!m_reference.isEmpty())
        conditions << t + QStringLiteral(".VIITE_NR = ")
                + SqlTextParam(QStringLiteral("VIITE_NR"), m_reference);
    // Zero or less means no filter. With PartnerFilter 15 the list shows contracts of partner 15
    // and those without a partner, but none of partner 20. In leasing mode a contract without a
    // joined LEPING_ISE row has a null PART_ID and so passes too.
    if (m_partnerFilter > 0)
        conditions << QStringLiteral("(%1.PART_ID = :PART_FILTER OR %1.PART_ID IS NULL)").arg(t);
    registers::AppendConditions(sqlLines, conditions);
    // With a partner filter the partner's own contracts come before those of
    // no partner.
    sqlLines << (m_partnerFilter > 0 ? QStringLiteral("ORDER BY %1.PART_ID DESC, LEPING.LEPING_ID").arg(t)
                                     : QStringLiteral("ORDER BY LEPING.LEPING_ID"));
}

// Each test mirrors the one in BuildQuery that added the condition, so a parameter is set only
// when the statement contains it. A new search field needs its condition there and its value here.
void TfmLepingudList::SetQueryParams(db::Query &query)
{
    // A typed id that is no whole number fails the search as any query error.
    if (!m_id.isEmpty()) query.ParamByName(QStringLiteral("LEPING_ID")).setAsInteger(StrToIntChecked(m_id));
    if (!m_name.isEmpty()) query.ParamByName(QStringLiteral("NIMI")).setAsString(m_name);
    if (!m_partnerName.isEmpty()) query.ParamByName(QStringLiteral("PART_NIMI")).setAsString(m_partnerName);
    if (!m_reference.isEmpty()) query.ParamByName(QStringLiteral("VIITE_NR")).setAsString(m_reference);
    if (m_partnerFilter > 0) query.ParamByName(QStringLiteral("PART_FILTER")).setAsInteger(m_partnerFilter);
}

void TfmLepingudList::AfterRunQuery()
{
    // The data module's update statements are set at every opening; the row
    // a post stores is read back with the list's own columns.
    if (auto *q = dynamic_cast<db::Query *>(GetDataSet()); q && q->Active() && !m_refreshSql.isEmpty())
        q->Update.RefreshSQL = m_refreshSql;
}

// With no open dataset or no rows, only the base class's part is done.
void TfmLepingudList::StoreSelection()
{
    TfmListTransBaas::StoreSelection();
    const db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    const int partner = ds->FieldByName(QStringLiteral("PART_ID"))->AsInteger();
    // With filter 15, a contract of partner 15 or one whose partner reads as 0 is accepted, while
    // one of partner 20 throws before ResultCode, ResultName and PartnerFilter are changed here.
    if (PartnerFilter > 0 && partner > 0 && partner != PartnerFilter)
        throw EAppError(_(QStringLiteral("Ei ole sobiv leping")));
    ResultCode = ds->FieldByName(QStringLiteral("LEPING_ID"))->AsString();
    ResultName = ds->FieldByName(QStringLiteral("NIMI"))->AsString();
    // The filter doubles as a result: the caller reads the chosen contract's partner from it.
    // Choosing a partnerless contract under filter 15 leaves 0, so a later search of the same list
    // would run unfiltered.
    PartnerFilter = partner;
}

void TfmLepingudList::RegisterSortSettings()
{
    AddSaveControl(edID, QStringLiteral("NUMBER"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
    AddSaveControl(edPartNimi, QStringLiteral("PART_NIMI"), QString());
    AddSaveControl(edViiteNumber, QStringLiteral("VIITE_NR"), QString());
}

// The check box is read at each call, so a changed option counts from the next call on.
QString TfmLepingudList::GetSettingsSection()
{
    if (fmEelistused && fmEelistused->cbSalvestaLeping->isChecked())
        return QStringLiteral("ALEPINGUD_OTSING");
    return QString();
}

TfmListTransBaas::EditFormClass TfmLepingudList::GetEditFormClass()
{
    // The leasing program keeps the rest of a leasing contract: here only its
    // id and name are edited.
    if (!leasing()) {
        // The link is captured by value, so the returned function keeps its own copy of the
        // editor. It also captures this and must not be called after the list is gone. Without a
        // linked editor the small dialog below serves here as well.
        if (const auto &warehouseEditor = registers::Links().LepinguAndmedLadu)
            return [this, warehouseEditor] { return warehouseEditor(this, ReplacingPartner); };
    }
    return [this] { return new TfmLepinguAndmed(this, GetDataSet()); };
}

// Remembers the form for ShowEditForm to dispose of. A new contract starts with the name typed in
// the search; the Insert test keeps that text from overwriting the name of an existing contract.
void TfmLepingudList::PrepareEditForm(QDialog *form)
{
    m_preparedForm = form;
    db::DataSet *ds = GetDataSet();
    const QString name = edNimi->text().trimmed();
    if (ds && ds->State() == db::DataSetState::Insert && !name.isEmpty())
        ds->FieldByName(QStringLiteral("NIMI"))->setAsString(name);
}

int TfmLepingudList::ShowEditForm()
{
    // Cleared first so that, if the base prepares no form this time, no pointer from an earlier
    // call is deleted below. A form the base still holds as EditForm is left alone.
    m_preparedForm = nullptr;
    const int result = TfmListTransBaas::ShowEditForm();
    // The base keeps no data edit form once it has closed: it goes here.
    if (m_preparedForm && m_preparedForm.data() != EditForm) delete m_preparedForm.data();
    m_preparedForm = nullptr;
    return result;
}

void TfmLepingudList::DBGrid1DrawColumnCell(QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!leasing() || !index.isValid()) return;
    const db::DataSet *ds = GetDataSet();
    const db::Field *state = ds && ds->Active() ? ds->FindField(QStringLiteral("STATE")) : nullptr;
    if (!state) return;
    // Read by the painted row's number, not from the current record, because painting covers rows
    // other than the current one. State 2 is struck out; 0, 4 and null stay plain.
    const QVariant value = ds->valueAt(index.row(), state->Index());
    if (value.isValid() && !value.isNull() && value.toInt() == 2) option.font.setStrikeOut(true);
}

// --- TfmLepinguAndmed ------------------------------------------------------------------------

TfmLepinguAndmed::TfmLepinguAndmed(QWidget *owner, db::DataSet *dataSet)
    : TfmDataEditForm(owner, dataSet ? dataSet : &registers::MainDataModule().Finance->quLeping)
{
    setObjectName(QStringLiteral("fmLepinguAndmed"));
    setWindowTitle(_(QStringLiteral("Leping")));

    Label1 = new QLabel(_(QStringLiteral("ID:")), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    DBEdit1 = new TDBEdit(Panel1);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    // The id is shown but can't be typed over, which is why the focus goes to the name at the end.
    DBEdit1->setEnabled(false);
    Label2 = new QLabel(_(QStringLiteral("Nimi:")), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    DBEdit2 = new TDBEdit(Panel1);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit2->setMinimumWidth(300);
    Label1->setBuddy(DBEdit1);
    Label2->setBuddy(DBEdit2);
    auto *layout = new QFormLayout(Panel1);
    layout->addRow(Label1, DBEdit1);
    layout->addRow(Label2, DBEdit2);

    DBEdit1->setDataSource(MainDataSource);
    DBEdit1->setDataField(QStringLiteral("LEPING_ID"));
    DBEdit2->setDataSource(MainDataSource);
    DBEdit2->setDataField(QStringLiteral("NIMI"));
    DBEdit2->setFocus();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}
