/*
 * Builds the list windows and edit forms for data that hangs on a partner: contact persons, the
 * places of a partner given by id, relations to the own firm, contract discounts, and partner
 * groups with their subgroups. Apart from the places list, a list borrows a query from the shared
 * partner master data in build(), puts a binding on it and hands it to the base window. BuildQuery
 * then writes the statement from the search fields, and SetQueryParams fills the parameters, so
 * the two must test the same fields in the same way. The edit forms work on the query object of
 * their list, so they share its current row and its insert or edit state.
 */
#include "common/registers/partnersatellites.h"

#include "common/dbcore/country.h"
#include "common/dbcore/datepickers.h"
#include "common/dbcore/maindata.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partnercontacts.h"
#include "common/masterdata/partnerprices.h"
#include "common/masterdata/partners.h"
#include "common/registers/gridcolumns.h"
#include "common/registers/listparts.h"
#include "common/registers/persondataform.h"
#include "common/registers/registerdata.h"
#include "common/registers/registerlinks.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace partnersat
{

// The transaction a data set runs in, found by a cast because only db::Query is asked for one
// here. A null pointer or a data set of another kind gives null, so callers must be able to pass
// null on.
db::Transaction *TransactionOf(db::DataSet *dataSet)
{
    auto *query = dynamic_cast<db::Query *>(dataSet);
    return query ? query->transaction() : nullptr;
}

// A labelled data-aware edit on the next line of the grid.
template <class T>
T *AddEdit(QGridLayout *grid, QWidget *parent, db::DataSet *dataSet, const char *name, const char *field,
    const char *caption)
{
    // The widget belongs to parent, so the caller keeps only a plain pointer. T has to offer
    // setDataSource and setDataField, as TDBEdit and TDBEditBtn do.
    auto *edit = new T(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDataSource(dataSet);
    edit->setDataField(QLatin1String(field));
    auto *label = new QLabel(_(QString::fromUtf8(caption)), parent);
    label->setBuddy(edit);
    // The row is read once, before anything is added: placing the label raises rowCount(), and a
    // second reading would put the edit one line below its caption. An empty QGridLayout already
    // reports one row, so the first pair lands in row 1 and row 0 stays empty.
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

// "Teises keeles" with the name in the second language.
QGroupBox *SecondLanguageGroup(
    QGridLayout *grid, QWidget *parent, db::DataSet *dataSet, const char *field, TDBEdit *&edit)
{
    auto *box = new QGroupBox(_(QStringLiteral("Teises keeles")), parent);
    box->setObjectName(QStringLiteral("gbTeisesKeeles"));
    // The box gets a grid of its own, so its rows are counted apart from those of the outer grid.
    // The edit goes back through the reference parameter, as the box is the return value.
    edit = AddEdit<TDBEdit>(new QGridLayout(box), box, dataSet,
        "dbed"
        "NIMI_2",
        field, "Nimi:");
    // Replaces the name given just above with one made from the field, so forms with different
    // fields get different object names: PART_G_NIMI_2 gives dbedPART_G_NIMI_2.
    edit->setObjectName(QStringLiteral("dbed") + QLatin1String(field));
    // Spans both columns, caption and edit, below the rows already filled.
    grid->addWidget(box, grid->rowCount(), 0, 1, 2);
    return box;
}

// The typed text of a search edit, or empty for blanks only: a search of
// blanks finds every row.
QString Typed(const QLineEdit *edit)
{
    // BuildQuery and SetQueryParams both read the fields through here, so they agree on what
    // counts as blank: "  12 " is searched as "12", and three spaces as nothing.
    return edit->text().trimmed();
}

} // namespace partnersat

// --- TfmKontaktisikudList ----------------------------------------------------------------------

TfmKontaktisikudList::TfmKontaktisikudList(QWidget *owner)
    : TfmListTransBaas(owner)
{
    build();
    // Comes after build(), when the controls exist and have their object names. The
    // staticMetaObject passed is that of this class, whichever derived window is being
    // constructed.
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmKontaktisikudList::TfmKontaktisikudList(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// The query stays with the master data module; what ends with the window is the binding the list
// holds on it.
TfmKontaktisikudList::~TfmKontaktisikudList() = default;

// Shared by both constructors, so a window opened on its own and one opened with a transaction get
// the same controls, query and columns.
void TfmKontaktisikudList::build()
{
    setObjectName(QStringLiteral("fmKontaktisikudList"));
    setWindowTitle(_(QStringLiteral("Kontaktisikud")));
    TdmLaduMainData &md = registers::PartnerMasterData();

    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), lblNimi, _(QStringLiteral("Nimi või e-post:")), "lblNimi", "edNimi");
    edIsikuKood = registers::AddSearchEdit(
        *this, SearchArea(), lblIsikuKood, _(QStringLiteral("Isikukood:")), "lblIsikuKood", "edIsikuKood");

    btSeotudPartnerid = new QPushButton(_(QStringLiteral("Seotud partnerid")), Panel2);
    btSeotudPartnerid->setObjectName(QStringLiteral("btSeotudPartnerid"));
    // In a QDialog a push button is auto-default, and Enter in a search field could press it; this
    // keeps Enter away from the button.
    btSeotudPartnerid->setAutoDefault(false);
    // Index 0 puts the button before those the base has placed. The static cast is unchecked, so
    // the layout of Panel2 has to be a QHBoxLayout.
    static_cast<QHBoxLayout *>(Panel2->layout())->insertWidget(0, btSeotudPartnerid);
    connect(btSeotudPartnerid, &QPushButton::clicked, this,
        [this] { Guarded([this] { btSeotudPartneridClick(); }); });

    // A pointer to a member of the master data module, not a copy: other users of quKontIsikud
    // work with the same object, its statement and its current row.
    m_query = &md.PartnerContacts->quKontIsikud;
    m_binding = std::make_unique<registers::TSharedDataSetBinding>(*m_query,
        registers::TSharedDataSetBinding::KeepTransaction | registers::TSharedDataSetBinding::KeepSelect);
    SetDataSet(m_query);

    // Where contact persons are partners the person has one full name.
    QList<registers::TGridColumn> columns { { QStringLiteral("ISIK_ID"), _(QStringLiteral("ID")), 60 } };
    // With ContactsArePartners set the grid has five columns, with one name column on KOGUNIMI;
    // otherwise it has six, with first and last name apart. The setting is read once, when the
    // window is built.
    if (md.Main->ContactsArePartners)
        columns << registers::TGridColumn { QStringLiteral("KOGUNIMI"), _(QStringLiteral("Nimi")), 200 };
    else
        columns << registers::TGridColumn { QStringLiteral("EESNIMI"), _(QStringLiteral("Eesnimi")), 120 }
                << registers::TGridColumn { QStringLiteral("PERENIMI"), _(QStringLiteral("Perekonnanimi")),
                       140 };
    columns << registers::TGridColumn { QStringLiteral("E_POST"), _(QStringLiteral("E-post")), 160 }
            << registers::TGridColumn { QStringLiteral("TEL"), _(QStringLiteral("Telefon")), 100 }
            << registers::TGridColumn { QStringLiteral("ISIKUKOOD"), _(QStringLiteral("Isikukood")), 100 };
    registers::SetGridColumns(*this, columns);
}

// An edit in a search field only notifies the base window through SearchChanged; the statement
// itself is written in BuildQuery.
void TfmKontaktisikudList::edNimiChange(QObject *sender)
{
    SearchChanged(sender);
}

void TfmKontaktisikudList::BuildQuery(QStringList &sqlLines)
{
    // The select list has to hold the fields read elsewhere by name: ISIK_ID, EESNIMI and PERENIMI
    // for StoreSelection, and those of the grid columns. The same row also feeds the edit form, so
    // dropping a column here affects more than the grid.
    sqlLines << QStringLiteral(
        "select AADRESS, E_POST, EESNIMI, PERENIMI, KOGUNIMI, FAX, ISIK_ID, KOMMENT,POSTAADR, TEL, TEL2,")
             << QStringLiteral("SYNNI_PAEV, SYNNI_KUU, SYNNI_AASTA, ISIKUKOOD, DOK_NR, DOK_VALJASTATUD, "
                               "RIIGI_KOOD, KASUTA_TEIST_KEELT,ISIKU_TYYP, AGENT_ID, AGENT_NIMI")
             << QStringLiteral("from ISIKUD_VIEW");
    QStringList conditions;
    const QString name = partnersat::Typed(edNimi);
    if (!name.isEmpty()) {
        // One parameter serves all the alternatives: the returned text is put into each condition,
        // and SetQueryParams sets NIMI_TEXT once.
        const QString text = SqlTextParam(QStringLiteral("NIMI_TEXT"), name);
        QStringList any;
        // The joined columns let a full name match in either order: "Mari Tamm" is found by the
        // third expression and "Tamm Mari" by the fourth. The single columns are still needed,
        // because in SQL a join with a NULL part is NULL and would miss a person with only one of
        // the names.
        for (const char *column :
            { "EESNIMI", "PERENIMI", "(EESNIMI || ' ' || PERENIMI)", "(PERENIMI || ' ' || EESNIMI)" })
            any << registers::ContainingCondition(QLatin1String(column), m_query, text);
        any << QStringLiteral("E_POST CONTAINING ") + text;
        // The brackets keep the alternatives together as one condition. AND binds tighter than OR,
        // so without them a name match could bypass the personal code condition.
        conditions << QStringLiteral("(") + any.join(QStringLiteral(" OR ")) + QStringLiteral(")");
    }
    // The personal code is compared as a whole, unlike the name, so part of a code finds nothing.
    const QString code = partnersat::Typed(edIsikuKood);
    if (!code.isEmpty())
        conditions << QStringLiteral("ISIKUKOOD = ") + SqlTextParam(QStringLiteral("ISIKUKOOD_TEXT"), code);
    // The list is empty when both fields are blank, and no row is then filtered out.
    registers::AppendConditions(sqlLines, conditions);
    sqlLines << QStringLiteral("order by EESNIMI, PERENIMI");
}

// Sets a parameter only under the test that put it into the statement. A blank field leaves no
// such parameter, so a change to a condition in BuildQuery has to be made here too.
void TfmKontaktisikudList::SetQueryParams(db::Query &query)
{
    const QString name = partnersat::Typed(edNimi);
    if (!name.isEmpty()) query.ParamByName(QStringLiteral("NIMI_TEXT")).setAsString(name);
    const QString code = partnersat::Typed(edIsikuKood);
    if (!code.isEmpty()) query.ParamByName(QStringLiteral("ISIKUKOOD_TEXT")).setAsString(code);
}

void TfmKontaktisikudList::StoreSelection()
{
    // The id goes out as text, trimmed so that padding in the field doesn't become part of the
    // code.
    ResultCode = m_query->FieldByName(QStringLiteral("ISIK_ID"))->AsString().trimmed();
    const QString first = m_query->FieldByName(QStringLiteral("EESNIMI"))->AsString();
    const QString last = m_query->FieldByName(QStringLiteral("PERENIMI"))->AsString();
    ResultName = first;
    // The space is added only between two present names: "Mari" and "Tamm" give "Mari Tamm", an
    // empty first name gives "Tamm" with no leading space, and an empty last name gives "Mari".
    if (!last.isEmpty()) ResultName += (first.isEmpty() ? QString() : QStringLiteral(" ")) + last;
}

void TfmKontaktisikudList::RegisterSortSettings()
{
    // The search fields are registered with the base under their own keys; renaming a key would
    // part the field from what was stored under it.
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
    AddSaveControl(edIsikuKood, QStringLiteral("ISIKUKOOD"), QString());
}

QString TfmKontaktisikudList::GetSettingsSection()
{
    return QString();
}

TfmListTransBaas::EditFormClass TfmKontaktisikudList::GetEditFormClass()
{
    // Returns a maker, not a form: a new form is created at each call, with this list as its owner
    // and its query as the data set. The lambda holds this, so it must not be called after the
    // list is gone.
    return [this]() -> QDialog * { return new TfmIsikuAndmedL(this, m_query); };
}

void TfmKontaktisikudList::btSeotudPartneridClick()
{
    // Without a row there is no person to look up. The whole query is passed on, so the person
    // meant is the one on its current row.
    if (!HasRecords()) return;
    registers::PartnerMasterData().Partners->ShowPersonRelatedPartners(*m_query, nullptr, nullptr);
}

// --- TfmPartneriKohadListID --------------------------------------------------------------------

TfmPartneriKohadListID::TfmPartneriKohadListID(QWidget *owner, db::Transaction *transaction,
    bool registerMode, int readOnly, int partnerId, const QString &partnerName)
    : TfmPartneriKohadList(owner, readOnly, registerMode, transaction)
    , PartnerId(partnerId)
    , m_partnerName(partnerName)
{
    // The base constructor has already run build() under its own object name; this replaces it
    // with the name of the derived window.
    setObjectName(QStringLiteral("fmPartneriKohadListID"));
    db::DataSet *places = GetDataSet();
    // The token tells the destructor whether the place set still exists, as the window doesn't own
    // it.
    m_placesLife = places->lifeToken();
    // Has to be remembered before the first BuildQuery, which detaches the master; read later, it
    // would be null and the destructor could not restore the link.
    m_foundMaster = places->master();
    // The caption is hidden because showPartner() writes "Partner: " and the name into the one
    // remaining label.
    lblPartner->setVisible(false);
    showPartner();
}

// The token is tested first because the place set may be destroyed before this window, and
// GetDataSet() would then lead to an object that no longer exists.
TfmPartneriKohadListID::~TfmPartneriKohadListID()
{
    // The place set follows the partner set again for the next window.
    if (!m_placesLife.expired()) GetDataSet()->setMaster(m_foundMaster);
}

void TfmPartneriKohadListID::showPartner()
{
    // Falls back to the id when no name was given: partner 42 without a name is shown as "Partner:
    // 42".
    lblPartnerNimi->setText(
        QStringLiteral("Partner: ") + (m_partnerName.isEmpty() ? QString::number(PartnerId) : m_partnerName));
}

void TfmPartneriKohadListID::BuildQuery(QStringList &sqlLines)
{
    // The partner of this window is fixed by its id and need not be the current row of the partner
    // set, so the place set must not follow that row while this list is open.
    GetDataSet()->setMaster(nullptr);
    AppendPlaceSelect(sqlLines);
    // Stands between the two shared parts because the select list has to come before the where
    // clause, and the search with its order after it. The id is an int, so it can go into the text
    // as digits without a parameter.
    sqlLines << QStringLiteral("where PART_ID = ") + QString::number(PartnerId);
    AppendPlaceFilter(sqlLines);
}

void TfmPartneriKohadListID::PrepareEditForm(QDialog *form)
{
    TfmPartneriKohadList::PrepareEditForm(form);
    db::DataSet *places = GetDataSet();
    // Only a new row gets a partner; a row being changed keeps the one it has.
    if (places->State() != db::DataSetState::Insert) return;
    db::Field *partner = places->FieldByName(QStringLiteral("PART_ID"));
    // With the master detached, the new place gets its partner from this window. A value already
    // in the field is kept.
    if (partner->IsNull()) partner->setAsInteger(PartnerId);
}

void TfmPartneriKohadListID::AfterRunQuery()
{
    // Writes the label from this window's own partner and doesn't call the places list's version,
    // which works from the partner set.
    showPartner();
}

void TfmPartneriKohadListID::showEvent(QShowEvent *event)
{
    // Past the places list, which would show the partner set's partner.
    TfmListTransBaas::showEvent(event);
    // Repeated on show, so the label is right even before a query has run.
    showPartner();
}

// --- TfmSeotudPartnList ------------------------------------------------------------------------

TfmSeotudPartnList::TfmSeotudPartnList(QWidget *owner)
    : TfmListTransBaas(owner)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmSeotudPartnList::TfmSeotudPartnList(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmSeotudPartnList::~TfmSeotudPartnList() = default;

void TfmSeotudPartnList::build()
{
    setObjectName(QStringLiteral("fmSeotudPartnList"));
    setWindowTitle(_(QStringLiteral("Oma firmaga seotud partnerid")));
    // There is nothing to search by in this list, so the search panel is hidden and BuildQuery
    // adds no conditions.
    Panel1->setVisible(false);
    m_query = &registers::PartnerMasterData().PartnerContacts->quSeotudPartnerid;
    // The binding is made without the Keep flags that the other bindings in these lists are given,
    // so don't copy the flags from them without checking what DesignSQL relies on.
    m_binding = std::make_unique<registers::TSharedDataSetBinding>(*m_query);
    SetDataSet(m_query);
    registers::SetGridColumns(*this,
        QList<registers::TGridColumn> { { QStringLiteral("PART_NIMI"), _(QStringLiteral("Partner")), 200 },
            { QStringLiteral("SEOTUSELIIK_NIMI"), _(QStringLiteral("Seotuse liik")), 150 },
            { QStringLiteral("SEOTUD_ALATES"), _(QStringLiteral("Alates")), 80 },
            { QStringLiteral("SEOTUD_KUNI"), _(QStringLiteral("Kuni")), 80 },
            { QStringLiteral("OSALUSE_MAAR"), _(QStringLiteral("Osalus %")), 70 },
            { QStringLiteral("TEGEVUSALA"), _(QStringLiteral("Tegevusala")), 150 } });
}

void TfmSeotudPartnList::StoreSelection()
{
    // The result is the id of the relation row, not of the partner. The name is cleared, so none
    // is left over from an earlier choice.
    ResultCode = m_query->FieldByName(QStringLiteral("PART_SEOTUS_ID"))->AsString().trimmed();
    ResultName.clear();
}

QString TfmSeotudPartnList::GetSettingsSection()
{
    return QString();
}

TfmListTransBaas::EditFormClass TfmSeotudPartnList::GetEditFormClass()
{
    return [this]() -> QDialog * { return new TfmSeotudPartnEdit(this, m_query); };
}

void TfmSeotudPartnList::BuildQuery(QStringList &sqlLines)
{
    // The statement is taken whole from DesignSQL. The field names used by the columns, by
    // StoreSelection and by the edit form have to exist in it.
    sqlLines << DesignSQL;
}

// --- TfmSeotudPartnEdit ------------------------------------------------------------------------

TfmSeotudPartnEdit::TfmSeotudPartnEdit(QWidget *owner, db::DataSet *relations)
    : TfmDataEditForm(owner, relations)
{
    setObjectName(QStringLiteral("fmSeotudPartnEdit"));
    setWindowTitle(_(QStringLiteral("Partneri seotus oma firmaga")));
    auto *grid = new QGridLayout(Panel1);
    QWidget *p = Panel1;
    using partnersat::AddEdit;
    DBEdit1 = AddEdit<TDBEdit>(grid, p, relations, "DBEdit1", "PART_ID", "Partneri ID");
    DBEdit2 = AddEdit<TDBEditBtn>(grid, p, relations, "DBEdit2", "PART_NIMI", "Partneri nimi");
    DBEdit3 = AddEdit<TDBEditBtn>(grid, p, relations, "DBEdit3", "SEOTUSELIIK_ID", "Seotuse liik ID");
    DBEdit4 = AddEdit<TDBEdit>(grid, p, relations, "DBEdit4", "SEOTUSELIIK_NIMI", "Seotuse liigi nimi");
    // The name of the relation kind is only shown; the kind is chosen on DBEdit3, which is bound
    // to its id.
    DBEdit4->setReadOnlyLink(true);
    dbedSEOTUD_ALATES
        = AddEdit<TDBEditBtn>(grid, p, relations, "dbedSEOTUD_ALATES", "SEOTUD_ALATES", "Alates.kuup");
    dbedSEOTUD_KUNI = AddEdit<TDBEditBtn>(grid, p, relations, "dbedSEOTUD_KUNI", "SEOTUD_KUNI", "Kuni.kuup");
    dbedOSALUSE_MAAR
        = AddEdit<TDBEdit>(grid, p, relations, "dbedOSALUSE_MAAR", "OSALUSE_MAAR", "OsaluseMäär %");
    dbedTEGEVUSALA = AddEdit<TDBEdit>(grid, p, relations, "dbedTEGEVUSALA", "TEGEVUSALA", "Tegevusala");
    dbedTEGEVUSALA->setMinimumWidth(250);

    // Both buttons share one handler, which tells them apart by the edit it is given. The pointer
    // is captured by value, because the loop variable is gone when the click comes.
    for (TDBEditBtn *lookup : { DBEdit2, DBEdit3 })
        lookup->OnBtnClick
            = [this, lookup](QObject *) { registers::Guarded([this, lookup] { DBEdit2BtnClick(lookup); }); };
    // The same pattern for the two dates: the clicked edit itself is passed, so the picker works
    // on the start or the end date as needed.
    for (TDBEditBtn *date : { dbedSEOTUD_ALATES, dbedSEOTUD_KUNI })
        date->OnBtnClick = [this, date](QObject *) {
            registers::Guarded([this, date] { dbedSEOTUD_ALATESBtnClick(date); });
        };
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmSeotudPartnEdit::DBEdit2BtnClick(TDBEditBtn *sender)
{
    // An edit without a bound field does nothing. Otherwise the field decides what is looked up:
    // PART_NIMI from DBEdit2, SEOTUSELIIK_ID from DBEdit3.
    db::Field *field = sender ? sender->Field() : nullptr;
    if (!field) return;
    // Require gets the lookup link with its display name and hands back what is called here. The
    // lookup receives the transaction of the query being edited, or null when the data source is
    // no db::Query.
    registers::Require(registers::Links().LookupField, "Valikuloend")(
        *field, QString(), partnersat::TransactionOf(MainDataSource), true);
}

void TfmSeotudPartnEdit::dbedSEOTUD_ALATESBtnClick(TDBEditBtn *sender)
{
    if (sender) registers::PartnerMasterData().Main->DatePickers->PickDateForDBEdit(sender);
}

// --- TfmPartLepSoodustList ---------------------------------------------------------------------

TfmPartLepSoodustList::TfmPartLepSoodustList(QWidget *owner)
    : TfmListTransBaas(owner)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmPartLepSoodustList::TfmPartLepSoodustList(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmPartLepSoodustList::~TfmPartLepSoodustList() = default;

void TfmPartLepSoodustList::build()
{
    setObjectName(QStringLiteral("fmPartLepSoodustList"));
    setWindowTitle(_(QStringLiteral("Partneri soodustuse %")));
    registers::AddPartnerCaption(SearchArea(), lblPartner, lblPartnerNimi);
    // This list has no search fields, only the partner's name in the search area, so the search
    // and clear buttons are hidden.
    btOtsi->setVisible(false);
    btPuhasta->setVisible(false);
    m_query = &registers::PartnerMasterData().SpecialPrices->quPartLepSoodust;
    m_binding = std::make_unique<registers::TSharedDataSetBinding>(*m_query,
        registers::TSharedDataSetBinding::KeepTransaction | registers::TSharedDataSetBinding::KeepSelect);
    SetDataSet(m_query);
    registers::SetGridColumns(*this,
        QList<registers::TGridColumn> { { QStringLiteral("LEPING_ID"), _(QStringLiteral("LepingID")), 70 },
            { QStringLiteral("LEPING_NIMI"), _(QStringLiteral("LepingNimi")), 200 },
            { QStringLiteral("SOODUSTUS"), _(QStringLiteral("Soodustuse %")), 80 },
            { QStringLiteral("KEHTIV_ALATES"), _(QStringLiteral("KehtivAlatesKuup")), 90 },
            { QStringLiteral("KEHTIV_KUNI"), _(QStringLiteral("KehtivKuniKuup")), 90 } });
}

void TfmPartLepSoodustList::BuildQuery(QStringList &sqlLines)
{
    // The list sets no :PART_ID itself; the value is left to the link with the partner set. It is
    // linked again at each build, in case another user of the shared query has changed the master.
    m_query->setMaster(&registers::PartnerMasterData().Partners->quPartner);
    // The left join keeps a discount whose contract row isn't found; its LEPING_NIMI is then NULL.
    // LEPING_ID is in both tables, so it has to carry the table name.
    sqlLines << QStringLiteral(
        "select PART_LEP_SOODUST_ID, PART_LEP_SOODUST.PART_ID, PART_LEP_SOODUST.LEPING_ID, LEPING.NIMI AS "
        "LEPING_NIMI, SOODUSTUS, KEHTIV_ALATES, KEHTIV_KUNI from PART_LEP_SOODUST left join LEPING on "
        "LEPING.LEPING_ID=PART_LEP_SOODUST.LEPING_ID where PART_LEP_SOODUST.PART_ID = :PART_ID");
}

void TfmPartLepSoodustList::AfterRunQuery()
{
    // Read again after each run, since the partner set may stand on another partner by then;
    // without a row the label is empty.
    lblPartnerNimi->setText(registers::PartnerNameOnRow(&registers::PartnerMasterData().Partners->quPartner));
}

// Choosing a row leaves ResultCode and ResultName as they were, so a caller can't learn the chosen
// discount from them.
void TfmPartLepSoodustList::StoreSelection()
{
}

void TfmPartLepSoodustList::RegisterSortSettings()
{
    // There is no search field to register; this call gives the two labels the window's font as it
    // is at that moment.
    lblPartner->setFont(font());
    lblPartnerNimi->setFont(font());
}

QString TfmPartLepSoodustList::GetSettingsSection()
{
    return QString();
}

TfmListTransBaas::EditFormClass TfmPartLepSoodustList::GetEditFormClass()
{
    return [this]() -> QDialog * { return new TfmPartLepSoodustEdit(this, m_query); };
}

// --- TfmPartLepSoodustEdit ---------------------------------------------------------------------

TfmPartLepSoodustEdit::TfmPartLepSoodustEdit(QWidget *owner, db::DataSet *discounts)
    : TfmSimpleEditBaas(owner, discounts)
{
    setObjectName(QStringLiteral("fmPartLepSoodustEdit"));
    setWindowTitle(_(QStringLiteral("Partneri soodustuse %")));
    auto *grid = new QGridLayout(Panel1);
    QWidget *p = Panel1;
    using partnersat::AddEdit;
    dbedLEPING_ID = AddEdit<TDBEdit>(grid, p, discounts, "dbedLEPING_ID", "LEPING_ID", "LepingID");
    // The contract is looked up from its name, while LEPING_ID beside it is a plain edit on the
    // key.
    dbedLEPING_NIMI = AddEdit<TDBEditBtn>(grid, p, discounts, "dbedLEPING_NIMI", "LEPING_NIMI", "LepingNimi");
    dbedLEPING_NIMI->setMinimumWidth(250);
    dbedKEHTIV_ALATES
        = AddEdit<TDBEdit>(grid, p, discounts, "dbedKEHTIV_ALATES", "KEHTIV_ALATES", "KehtivAlatesKuup");
    dbedKEHTIV_KUNI
        = AddEdit<TDBEdit>(grid, p, discounts, "dbedKEHTIV_KUNI", "KEHTIV_KUNI", "KehtivKuniKuup");
    dbedSOODUSTUS = AddEdit<TDBEdit>(grid, p, discounts, "dbedSOODUSTUS", "SOODUSTUS", "Soodustuse %");
    dbedLEPING_NIMI->OnBtnClick
        = [this](QObject *) { registers::Guarded([this] { dbedLEPING_NIMIBtnClick(); }); };
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// The finder's own lookup of the contract: the master data module's partner
// choice would write a partner's id into the contract.
void TfmPartLepSoodustEdit::dbedLEPING_NIMIBtnClick()
{
    // Without a bound field the click does nothing. The transaction passed is null here, unlike in
    // the relation form, which hands over that of its query.
    if (db::Field *field = dbedLEPING_NIMI->Field())
        registers::Require(registers::Links().LookupField, "Valikuloend")(*field, QString(), nullptr, true);
}

// --- TfmPartGrupList ---------------------------------------------------------------------------

TfmPartGrupList::TfmPartGrupList(QWidget *owner)
    : TfmListTransBaas(owner)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmPartGrupList::TfmPartGrupList(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmPartGrupList::~TfmPartGrupList() = default;

// Runs before OwnerLevelLoaded in both constructors, since the controls have to exist by then.
void TfmPartGrupList::build()
{
    setObjectName(QStringLiteral("fmPartGrupList"));
    setWindowTitle(_(QStringLiteral("Partnerite grupid")));
    edKood = registers::AddSearchEdit(
        *this, SearchArea(), lblKood, _(QStringLiteral("Kood:")), "lblKood", "edKood");
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), lblNimi, _(QStringLiteral("Nimi:")), "lblNimi", "edNimi");
    // The ampersand makes Alt+A press the button, so a translated caption needs its own.
    BitBtn1 = new QPushButton(_(QStringLiteral("&Allgrupid")), Panel2);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    static_cast<QHBoxLayout *>(Panel2->layout())->insertWidget(0, BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Guarded([this] { BitBtn1Click(); }); });

    m_query = &registers::PartnerMasterData().Partners->quPartGrupp;
    m_binding = std::make_unique<registers::TSharedDataSetBinding>(*m_query,
        registers::TSharedDataSetBinding::KeepTransaction | registers::TSharedDataSetBinding::KeepSelect);
    SetDataSet(m_query);
    registers::SetGridColumns(*this,
        QList<registers::TGridColumn> { { QStringLiteral("PART_G_KOOD"), _(QStringLiteral("Kood")), 80 },
            { QStringLiteral("PART_G_NIMI"), _(QStringLiteral("Nimi")), 200 },
            { QStringLiteral("PART_G_NIMI_2"), _(QStringLiteral("Nimi 2")), 200 } });
}

void TfmPartGrupList::edKoodChange(QObject *sender)
{
    SearchChanged(sender);
}

void TfmPartGrupList::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QStringLiteral("select * from PART_GRUPP");
    QStringList conditions;
    const QString code = partnersat::Typed(edKood);
    // The code must match in full, while the name may match in part and in either language. A
    // typed "01" finds group 01 but not 010.
    if (!code.isEmpty())
        conditions << QStringLiteral("PART_G_KOOD=") + SqlTextParam(QStringLiteral("KOOD_TEXT"), code);
    const QString name = partnersat::Typed(edNimi);
    if (!name.isEmpty()) {
        const QString text = SqlTextParam(QStringLiteral("NIMI_TEXT"), name);
        // Bracketed so that a match in the second language still has to meet the code condition;
        // both columns use the one NIMI_TEXT parameter.
        conditions << QStringLiteral("(")
                + registers::ContainingCondition(QStringLiteral("PART_G_NIMI"), m_query, text)
                + QStringLiteral(" OR ")
                + registers::ContainingCondition(QStringLiteral("PART_G_NIMI_2"), m_query, text)
                + QStringLiteral(")");
    }
    registers::AppendConditions(sqlLines, conditions);
    sqlLines << QStringLiteral("order by PART_G_KOOD");
}

void TfmPartGrupList::SetQueryParams(db::Query &query)
{
    // KOOD_TEXT and NIMI_TEXT are in the statement only when their field isn't blank, so each is
    // set under that same test.
    const QString code = partnersat::Typed(edKood);
    if (!code.isEmpty()) query.ParamByName(QStringLiteral("KOOD_TEXT")).setAsString(code);
    const QString name = partnersat::Typed(edNimi);
    if (!name.isEmpty()) query.ParamByName(QStringLiteral("NIMI_TEXT")).setAsString(name);
}

void TfmPartGrupList::StoreSelection()
{
    // The group code is itself the result, trimmed because it is compared as a key by those who
    // receive it.
    ResultCode = m_query->FieldByName(QStringLiteral("PART_G_KOOD"))->AsString().trimmed();
    ResultName = m_query->FieldByName(QStringLiteral("PART_G_NIMI"))->AsString();
}

void TfmPartGrupList::RegisterSortSettings()
{
    AddSaveControl(edKood, QStringLiteral("KOOD"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

QString TfmPartGrupList::GetSettingsSection()
{
    return QString();
}

TfmListTransBaas::EditFormClass TfmPartGrupList::GetEditFormClass()
{
    return [this]() -> QDialog * { return new TfmPartGrupEdit(this, m_query); };
}

void TfmPartGrupList::BitBtn1Click()
{
    // Without a group on the current row there is nothing whose subgroups could be shown.
    // ReadOnlyMode is passed on, so the subgroup window opens in the mode of this one.
    if (!HasRecords()) return;
    ShowListForm([] { return new TfmPartAlamGrupList(); }, &registers::PartnerMasterData().Main->trBaasAndmed,
        true, ReadOnlyMode, true, true);
}

// --- TfmPartGrupEdit ---------------------------------------------------------------------------

TfmPartGrupEdit::TfmPartGrupEdit(QWidget *owner, db::DataSet *groups)
    : TfmDataEditForm(owner, groups)
{
    setObjectName(QStringLiteral("fmPartGrupEdit"));
    setWindowTitle(_(QStringLiteral("Partneri grupp")));
    auto *grid = new QGridLayout(Panel1);
    using partnersat::AddEdit;
    dbedPART_G_KOOD = AddEdit<TDBEdit>(grid, Panel1, groups, "dbedPART_G_KOOD", "PART_G_KOOD", "Kood:");
    dbedPART_G_NIMI = AddEdit<TDBEdit>(grid, Panel1, groups, "dbedPART_G_NIMI", "PART_G_NIMI", "Nimi:");
    dbedPART_G_NIMI->setMinimumWidth(250);
    // The call returns the box and fills dbedPART_G_NIMI_2 through its last argument, so both
    // members are set here.
    gbTeisesKeeles
        = partnersat::SecondLanguageGroup(grid, Panel1, groups, "PART_G_NIMI_2", dbedPART_G_NIMI_2);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// --- TfmPartAlamGrupList -----------------------------------------------------------------------

TfmPartAlamGrupList::TfmPartAlamGrupList(QWidget *owner)
    : TfmListTransBaas(owner)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmPartAlamGrupList::TfmPartAlamGrupList(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmPartAlamGrupList::~TfmPartAlamGrupList() = default;

void TfmPartAlamGrupList::build()
{
    setObjectName(QStringLiteral("fmPartAlamGrupList"));
    setWindowTitle(_(QStringLiteral("Partnerite alamgrupid")));
    edKood = registers::AddSearchEdit(
        *this, SearchArea(), lblKood, _(QStringLiteral("Kood:")), "lblKood", "edKood");
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), lblNimi, _(QStringLiteral("Nimi:")), "lblNimi", "edNimi");
    // No columns are set in build(), because they depend on AllGroups, which can still change
    // after construction; AfterRunQuery sets them.
    m_query = &registers::PartnerMasterData().Partners->quPartAllGrupp;
    m_binding = std::make_unique<registers::TSharedDataSetBinding>(*m_query,
        registers::TSharedDataSetBinding::KeepTransaction | registers::TSharedDataSetBinding::KeepSelect);
    SetDataSet(m_query);
}

void TfmPartAlamGrupList::edKoodChange(QObject *sender)
{
    SearchChanged(sender);
}

void TfmPartAlamGrupList::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QStringLiteral("select * from PART_ALAMGRUPP");
    QStringList conditions;
    // Three cases: with AllGroups on there is no group condition; with GroupCode "A1" the group is
    // compared with the parameter GRUPP_TEXT; with an empty GroupCode the statement holds
    // :PART_G_KOOD, which SetQueryParams doesn't fill.
    if (!AllGroups)
        conditions << QStringLiteral("PART_G_KOOD =\n")
                + (GroupCode.isEmpty() ? QStringLiteral(":PART_G_KOOD")
                                       : SqlTextParam(QStringLiteral("GRUPP_TEXT"), GroupCode));
    const QString code = partnersat::Typed(edKood);
    if (!code.isEmpty())
        conditions << QStringLiteral("PART_SUB_KOOD=") + SqlTextParam(QStringLiteral("KOOD_TEXT"), code);
    const QString name = partnersat::Typed(edNimi);
    if (!name.isEmpty()) {
        const QString text = SqlTextParam(QStringLiteral("NIMI_TEXT"), name);
        // A name in either language is enough, but the brackets keep the group and code conditions
        // in force for both.
        conditions << QStringLiteral("(")
                + registers::ContainingCondition(QStringLiteral("PART_SUB_NIMI"), m_query, text)
                + QStringLiteral(" OR ")
                + registers::ContainingCondition(QStringLiteral("PART_SUB_NIMI_2"), m_query, text)
                + QStringLiteral(")");
    }
    registers::AppendConditions(sqlLines, conditions);
    sqlLines << QStringLiteral("order by PART_SUB_KOOD");
}

void TfmPartAlamGrupList::SetQueryParams(db::Query &query)
{
    // GRUPP_TEXT exists only in the case of a given group code, so both halves of the test are
    // needed.
    if (!AllGroups && !GroupCode.isEmpty())
        query.ParamByName(QStringLiteral("GRUPP_TEXT")).setAsString(GroupCode);
    const QString code = partnersat::Typed(edKood);
    if (!code.isEmpty()) query.ParamByName(QStringLiteral("KOOD_TEXT")).setAsString(code);
    const QString name = partnersat::Typed(edNimi);
    if (!name.isEmpty()) query.ParamByName(QStringLiteral("NIMI_TEXT")).setAsString(name);
}

void TfmPartAlamGrupList::AfterRunQuery()
{
    // The columns are set anew after each run to follow AllGroups: four with the group code in
    // front when subgroups of all groups are listed, three when the group is already known.
    QList<registers::TGridColumn> columns;
    if (AllGroups)
        columns << registers::TGridColumn { QStringLiteral("PART_G_KOOD"), _(QStringLiteral("Grupp")), 80 };
    columns << registers::TGridColumn { QStringLiteral("PART_SUB_KOOD"), _(QStringLiteral("Kood")), 80 }
            << registers::TGridColumn { QStringLiteral("PART_SUB_NIMI"), _(QStringLiteral("Nimi")), 200 }
            << registers::TGridColumn { QStringLiteral("PART_SUB_NIMI_2"), _(QStringLiteral("Nimi 2")), 200 };
    registers::SetGridColumns(*this, columns);
}

void TfmPartAlamGrupList::StoreSelection()
{
    ResultCode = m_query->FieldByName(QStringLiteral("PART_SUB_KOOD"))->AsString().trimmed();
    ResultName = m_query->FieldByName(QStringLiteral("PART_SUB_NIMI"))->AsString();
    // In a list of all groups the subgroup code alone doesn't tell the group, so the group of the
    // chosen row is left in GroupCode for the caller. The search isn't narrowed by it, as
    // BuildQuery ignores GroupCode while AllGroups is on.
    if (AllGroups) GroupCode = m_query->FieldByName(QStringLiteral("PART_G_KOOD"))->AsString().trimmed();
}

void TfmPartAlamGrupList::RegisterSortSettings()
{
    AddSaveControl(edKood, QStringLiteral("KOOD"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

QString TfmPartAlamGrupList::GetSettingsSection()
{
    return QString();
}

TfmListTransBaas::EditFormClass TfmPartAlamGrupList::GetEditFormClass()
{
    return [this]() -> QDialog * { return new TfmPartAlamGrupEdit(this, m_query); };
}

void TfmPartAlamGrupList::PrepareEditForm(QDialog *form)
{
    // The base prepares the form first, and the group is written into the new row after that.
    TfmListTransBaas::PrepareEditForm(form);
    // An existing subgroup keeps its group, and without a GroupCode the field is left as it is. A
    // row in insert state gets GroupCode even if the field already holds a value.
    if (m_query->State() != db::DataSetState::Insert || GroupCode.isEmpty()) return;
    m_query->FieldByName(QStringLiteral("PART_G_KOOD"))->setAsString(GroupCode);
}

// --- TfmPartAlamGrupEdit -----------------------------------------------------------------------

TfmPartAlamGrupEdit::TfmPartAlamGrupEdit(QWidget *owner, db::DataSet *subGroups)
    : TfmDataEditForm(owner, subGroups)
{
    setObjectName(QStringLiteral("fmPartAlamGrupEdit"));
    setWindowTitle(_(QStringLiteral("Partneri alamgrupp")));
    auto *grid = new QGridLayout(Panel1);
    using partnersat::AddEdit;
    dbedPART_G_KOOD = AddEdit<TDBEdit>(grid, Panel1, subGroups, "dbedPART_G_KOOD", "PART_G_KOOD", "Grupp:");
    // The group can't be typed here: the field only shows what the row holds, which for a new row
    // is the code set in PrepareEditForm.
    dbedPART_G_KOOD->setReadOnlyLink(true);
    dbedPART_G_KOOD->setEnabled(false);
    dbedPART_SUB_KOOD
        = AddEdit<TDBEdit>(grid, Panel1, subGroups, "dbedPART_SUB_KOOD", "PART_SUB_KOOD", "Kood:");
    dbedPART_SUB_NIMI
        = AddEdit<TDBEdit>(grid, Panel1, subGroups, "dbedPART_SUB_NIMI", "PART_SUB_NIMI", "Nimi:");
    dbedPART_SUB_NIMI->setMinimumWidth(250);
    gbTeisesKeeles
        = partnersat::SecondLanguageGroup(grid, Panel1, subGroups, "PART_SUB_NIMI_2", dbedPART_SUB_NIMI_2);
    // Last in the constructor, once the edits and the second-language box have been created and
    // named.
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}
