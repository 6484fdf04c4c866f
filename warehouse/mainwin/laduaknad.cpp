/*
 * Builds two register windows of the warehouse program, the agents and the distance-selling VAT
 * registrations by country, each with the form that edits its rows. Both constructors of a list
 * end in build(), which gives the base class its dataset; BuildQuery then supplies the search
 * text, and StoreSelection leaves the chosen row in ResultCode and ResultName. The edit forms get
 * the list's own dataset, so list and form work on the same rows. The free functions at the end
 * open windows or register the agents chooser and the link settings with the shared libraries,
 * which has to happen before those are asked for them.
 */
#include "warehouse/mainwin/laduaknad.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/periodlocks.h"
#include "common/finders/otsija.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/vatrates.h"
#include "common/registers/listparts.h"
#include "common/registers/periodlocks.h"
#include "common/registers/registerdata.h"
#include "common/registers/registerlinks.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include <memory>

namespace
{

// For captions with letters outside ASCII, such as "Süsteemi nimi:"; read as Latin-1, each such
// letter would come out as two wrong characters.
QString utf8Text(const char *text)
{
    return QString::fromUtf8(text);
}

// Adds one captioned row bound to a column of the form's MainDataSource. The object name is "ed"
// plus the column, so JUHT_NIMI gives "edJUHT_NIMI", not the name of the member that holds the
// edit. Panel1 is the parent of both widgets and deletes them; the returned pointer does not own.
TDBEdit *addField(TfmDataEditForm &form, QFormLayout *layout, const char *caption, const char *field)
{
    auto *edit = new TDBEdit(form.Panel1);
    edit->setObjectName(QStringLiteral("ed") + QLatin1String(field));
    edit->setDataSource(form.MainDataSource);
    edit->setDataField(QLatin1String(field));
    auto *label = new QLabel(_(utf8Text(caption)), form.Panel1);
    label->setBuddy(edit);
    layout->addRow(label, edit);
    return edit;
}

// Turns a missing data module into a readable error instead of a null dereference; the exception
// passes out of the constructor of the list that asked.
TdmLaduMainData &laduData()
{
    if (!dmLaduMainData) throw EAppError(_(QStringLiteral("Laoandmete moodul puudub")));
    return *dmLaduMainData;
}

// The 16 PARTNER columns handed to MakeEditable. BuildQuery selects these and one more,
// ISIK_KOGUNIMI, which comes from the joined ISIKUTE_POHI and so must stay out of this list. A new
// editable column has to be added both here and in the select.
const QStringList AgentColumns = { QStringLiteral("PART_ID"), QStringLiteral("NIMI"),
    QStringLiteral("JUHT_NIMI"), QStringLiteral("JUHT_PERE"), QStringLiteral("AADR"),
    QStringLiteral("POSTAADR"), QStringLiteral("E_POST"), QStringLiteral("TEL"), QStringLiteral("TEL2"),
    QStringLiteral("FAX"), QStringLiteral("EVREGNR"), QStringLiteral("KOMMENT"), QStringLiteral("SYSNIMI"),
    QStringLiteral("AMET"), QStringLiteral("TYYP_KOOD"), QStringLiteral("I_K_ID") };

// The agents list as the finder's chooser of kind 15: a text of digits is
// the agent to stand on, any other text searches the first names and
// surnames. The chosen agent's PART_ID, empty when cancelled.
QString ChooseAgent(finders::TChooserCall &call)
{
    db::Transaction *transaction
        = call.transaction ? call.transaction : &registers::MainDataModule().trBaasAndmed;
    std::unique_ptr<TfmAgendidList> list(
        TfmListBaas::NewList<TfmAgendidList>(nullptr, transaction, false, call.readOnly ? 1 : 0));
    const QString text = call.text.trimmed();
    // "125" is taken as a key, while "Mari" and "12a" are names. Empty text is neither and simply
    // opens the list.
    const bool byKey = !text.isEmpty() && IsDigitsOnly(text);
    if (!text.isEmpty() && !byKey) {
        list->edNimi->setText(text);
        list->edNimi->setFocus();
    }
    // The search comes before the Locate below, which needs open rows to move in.
    list->DoSearch(list->edNimi);
    if (byKey) {
        bool ok = false;
        // A number above 2147483647 does not fit an int: ok turns false and the Locate is skipped.
        const int key = text.toInt(&ok);
        db::DataSet *ds = list->GetDataSet();
        // No such agent, or digits no PART_ID can hold, leave the list on its
        // first row.
        if (ok && ds && ds->Active() && !ds->IsEmpty()) ds->Locate(QStringLiteral("PART_ID"), key);
    }
    // On cancel call.name keeps what the caller had put there; only the returned code is empty.
    if (ui::execModal(list.get()) != ui::mrOk) return QString();
    call.name = list->ResultName;
    return list->ResultCode;
}

} // namespace

// --- TfmLaduListBaas ------------------------------------------------------------------------

int TfmLaduListBaas::ShowEditForm()
{
    // Cleared before and after the base call, so that a form left from an earlier run is never
    // taken for this one's.
    m_preparedForm = nullptr;
    const int result = TfmListTransBaas::ShowEditForm();
    // A prepared form that did not become EditForm is deleted here. When the two are the same it
    // must be left alone, or EditForm would point to a deleted object.
    if (m_preparedForm && m_preparedForm.data() != EditForm) delete m_preparedForm.data();
    m_preparedForm = nullptr;
    return result;
}

// --- TfmAgendidList -------------------------------------------------------------------------

TfmAgendidList::TfmAgendidList(QWidget *owner)
    : TfmLaduListBaas(owner)
{
    build();
}

TfmAgendidList::TfmAgendidList(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmLaduListBaas(owner, transaction, registerMode, readOnly)
{
    build();
}

void TfmAgendidList::build()
{
    setObjectName(QStringLiteral("fmAgendidList"));
    setWindowTitle(_(QStringLiteral("Agendid")));
    TdmTolvarMainData &dm = registers::MainDataModule();
    quAgendid.Name = QStringLiteral("quAgendid");
    quAgendid.setDatabase(&dm.dbFirma);
    quAgendid.setTransaction(&dm.trBaasAndmed);
    finance::MakeEditable(quAgendid, QStringLiteral("PARTNER"), AgentColumns, { QStringLiteral("PART_ID") });
    finance::KeyFromGenerator(quAgendid, QStringLiteral("PART_ID"), QStringLiteral("PART_ID_GEN"));
    // The 2 matches the TYYP_KOOD condition in BuildQuery; without it a newly added agent would be
    // missing from the list at the next search.
    quAgendid.OnNewRecord
        = [](db::DataSet &ds) { ds.FieldByName(QStringLiteral("TYYP_KOOD"))->setAsInteger(2); };
    // Set on opening, when the fields can be looked up by name. Only the first name and surname
    // stay visible, but the hidden fields are still needed: TfmAgent edits them and StoreSelection
    // reads PART_ID and NIMI. NIMI is required although the list does not show it.
    quAgendid.AfterOpen = [](db::DataSet &ds) {
        db::Field *name = ds.FieldByName(QStringLiteral("NIMI"));
        name->Required = true;
        ds.FieldByName(QStringLiteral("JUHT_NIMI"))->DisplayLabel = _(QStringLiteral("Eesnimi"));
        ds.FieldByName(QStringLiteral("JUHT_PERE"))->DisplayLabel = _(QStringLiteral("Perekonnanimi"));
        for (int i = 0; i < ds.FieldCount(); ++i) {
            db::Field *f = ds.Fields(i);
            f->Visible = f->FieldName() == QLatin1String("JUHT_NIMI")
                || f->FieldName() == QLatin1String("JUHT_PERE");
        }
    };
    // Despite its caption the box does not search the column NIMI; BuildQuery compares it with
    // JUHT_NIMI and JUHT_PERE.
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), Label1, _(QStringLiteral("Nimi:")), "Label1", "edNimi");
    SetDataSet(&quAgendid);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmAgendidList::BuildQuery(QStringList &sqlLines)
{
    // The left join keeps agents whose I_K_ID has no row in ISIKUTE_POHI; an inner join would drop
    // them.
    sqlLines << QStringLiteral(
        "select PARTNER.AADR, PARTNER.E_POST, PARTNER.EVREGNR, PARTNER.FAX, PARTNER.JUHT_NIMI, "
        "PARTNER.JUHT_PERE, "
        "PARTNER.KOMMENT, PARTNER.NIMI, PARTNER.PART_ID, PARTNER.POSTAADR, PARTNER.TEL, PARTNER.TEL2, "
        "PARTNER.TYYP_KOOD, PARTNER.SYSNIMI, PARTNER.I_K_ID, ISIKUTE_POHI.ISIK_KOGUNIMI, PARTNER.AMET")
             << QStringLiteral("from PARTNER left join ISIKUTE_POHI on ISIKUTE_POHI.I_K_ID = PARTNER.I_K_ID")
             << QStringLiteral("where PARTNER.TYYP_KOOD = 2");
    // Kept in a member so that SetQueryParams binds the same text this query was built for, even
    // if the box changes in between.
    m_name = edNimi->text().trimmed();
    // The parentheses hold the two name conditions together. AND binds tighter than OR, so without
    // them a matching surname would also bring in partners of other types.
    if (!m_name.isEmpty())
        sqlLines << QStringLiteral("AND (")
                + registers::ContainingCondition(QStringLiteral("PARTNER.JUHT_NIMI"), GetDataSet(),
                    SqlTextParam(QStringLiteral("EESNIMI"), m_name))
                + QStringLiteral(" OR ")
                + registers::ContainingCondition(QStringLiteral("PARTNER.JUHT_PERE"), GetDataSet(),
                    SqlTextParam(QStringLiteral("PERENIMI"), m_name))
                + QStringLiteral(")");
    sqlLines << QStringLiteral("order by PARTNER.JUHT_PERE, PARTNER.JUHT_NIMI");
}

// Relies on BuildQuery having run first: EESNIMI and PERENIMI are in the text only when m_name is
// not empty. Both get the same value, so one word finds an agent by either name.
void TfmAgendidList::SetQueryParams(db::Query &query)
{
    if (m_name.isEmpty()) return;
    query.ParamByName(QStringLiteral("EESNIMI")).setAsString(m_name);
    query.ParamByName(QStringLiteral("PERENIMI")).setAsString(m_name);
}

// With no row to stand on, the results stay as the base class left them. The name returned is
// NIMI, not the first name and surname seen in the list.
void TfmAgendidList::StoreSelection()
{
    TfmLaduListBaas::StoreSelection();
    const db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    ResultCode = ds->FieldByName(QStringLiteral("PART_ID"))->AsString().trimmed();
    ResultName = ds->FieldByName(QStringLiteral("NIMI"))->AsString().trimmed();
}

void TfmAgendidList::RegisterSortSettings()
{
    TfmLaduListBaas::RegisterSortSettings();
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

// The maker captures this list, so it may be called only while the list exists.
TfmListTransBaas::EditFormClass TfmAgendidList::GetEditFormClass()
{
    return [this] { return new TfmAgent(this, GetDataSet()); };
}

// Shows 13 of the 16 editable columns. The other three have no field here: PART_ID comes from the
// generator, TYYP_KOOD from OnNewRecord, and I_K_ID cannot be changed in this form.
TfmAgent::TfmAgent(QWidget *owner, db::DataSet *agents)
    : TfmDataEditForm(owner, agents)
{
    setObjectName(QStringLiteral("fmAgent"));
    setWindowTitle(_(QStringLiteral("Agendi andmed")));
    auto *layout = new QFormLayout(Panel1);
    edNimi = addField(*this, layout, "Nimi:", "NIMI");
    edNimi->setMinimumWidth(300);
    edJuhtNimi = addField(*this, layout, "Eesnimi:", "JUHT_NIMI");
    edJuhtPere = addField(*this, layout, "Perekonnanimi:", "JUHT_PERE");
    edAmet = addField(*this, layout, "Amet:", "AMET");
    edTel = addField(*this, layout, "Telefon:", "TEL");
    edTel2 = addField(*this, layout, "Telefon 2:", "TEL2");
    edFax = addField(*this, layout, "Faks:", "FAX");
    edEPost = addField(*this, layout, "E-post:", "E_POST");
    edAadr = addField(*this, layout, "Aadress:", "AADR");
    edPostAadr = addField(*this, layout, "Postiaadress:", "POSTAADR");
    edEvRegNr = addField(*this, layout, "Reg.nr:", "EVREGNR");
    edSysNimi = addField(*this, layout, "Süsteemi nimi:", "SYSNIMI");
    edKomment = addField(*this, layout, "Kommentaar:", "KOMMENT");
    edNimi->setFocus();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// --- TfmKaugMyykKmRegList -----------------------------------------------------------------------

TfmKaugMyykKmRegList::TfmKaugMyykKmRegList(QWidget *owner)
    : TfmLaduListBaas(owner)
{
    build();
}

TfmKaugMyykKmRegList::TfmKaugMyykKmRegList(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmLaduListBaas(owner, transaction, registerMode, readOnly)
{
    build();
}

void TfmKaugMyykKmRegList::build()
{
    setObjectName(QStringLiteral("fmKaugMyykKmRegList"));
    setWindowTitle(_(utf8Text("Kaugmüügipiirkonnnad kmkr")));
    // Nothing to search by: the registrations are few.
    Panel1->hide();
    // Unlike quAgendid, this query belongs to the warehouse data module and outlives the window,
    // so whatever is changed on it here remains for its other users.
    SetDataSet(&laduData().Vat->quKaugMyykKmReg);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmKaugMyykKmRegList::BuildQuery(QStringList &sqlLines)
{
    // Passed on unchanged, since with the search panel hidden there is no condition to add.
    sqlLines << DesignSQL;
}

// The name returned is the registration number KMREGNR, not the country's name. Both values are
// given as stored, without the trimming the agents list does.
void TfmKaugMyykKmRegList::StoreSelection()
{
    TfmLaduListBaas::StoreSelection();
    const db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    ResultCode = ds->FieldByName(QStringLiteral("RIIGI_KOOD"))->AsString();
    ResultName = ds->FieldByName(QStringLiteral("KMREGNR"))->AsString();
}

TfmListTransBaas::EditFormClass TfmKaugMyykKmRegList::GetEditFormClass()
{
    return [this] { return new TfmKaugMyykKmRegEdit(this, GetDataSet()); };
}

TfmKaugMyykKmRegEdit::TfmKaugMyykKmRegEdit(QWidget *owner, db::DataSet *registrations)
    : TfmDataEditForm(owner, registrations)
{
    setObjectName(QStringLiteral("fmKaugMyykKmRegEdit"));
    setWindowTitle(_(utf8Text("Kaugmüügipiirkond kmkr")));
    auto *layout = new QFormLayout(Panel1);
    edRiigiKood = addField(*this, layout, "Riigi kood", "RIIGI_KOOD");
    edRiigiNimi = addField(*this, layout, "Riigi nimi", "RIIGI_NIMI");
    edRiigiNimi->setReadOnly(true);
    // Read-only alone would still let Tab stop in the field; this takes it out of the tab order as
    // well.
    edRiigiNimi->setFocusPolicy(Qt::NoFocus);
    edKmRegNr = addField(*this, layout, "KM.reg.nr", "KMREGNR");
    edKmRegKuup = addField(*this, layout, "KM.reg.kuup", "KMREG_KUUP");
    edKmRegKustutKuup = addField(*this, layout, "KM.reg.kustut.kuup", "KMREG_KUSTUT_KUUP");
    edRiigiKood->setFocus();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void ShowKaugMyykKmRegList(int readOnly)
{
    ShowListForm<TfmKaugMyykKmRegList>(nullptr, true, readOnly, true, true);
}

// Errors from making the form and from running it are both shown here, so the caller gets no
// exception and no sign of failure.
void ShowFirPerLukustLadu(QWidget *owner)
{
    try {
        TfmFirPerLukust form(owner, nullptr, LockModuleWarehouse);
        ui::execModal(&form);
    } catch (...) {
        ui::showCurrentException();
    }
}

void InstallLaduChoosers()
{
    finders::InstallChooser(15, ChooseAgent);
}

void InstallLaduRegisterLinks()
{
    registers::TRegisterLinks &links = registers::Links();
    // The pointer is tested at each call, not at installation, so this may run before fmEelistused
    // is made; until then the answer is false.
    links.KaardiTerminalOlemas = [] { return fmEelistused && fmEelistused->KaardiTerminalOlemas(); };
    // The person cards belong to the finance program.
    links.NoPersonCards = true;
}
