/*
 * Lists the company's warehouses and edits one of them, both over the quOmaLaod dataset of the
 * master data module. BuildQuery writes the select and keeps the search text in m_name.
 * SetQueryParams binds that same text, so it relies on BuildQuery having run before it.
 * AfterRunQuery then picks the visible columns, and StoreSelection takes the key and name from the
 * current row. The edit form works on the list's own dataset, so its bound edits depend on the
 * column names in WarehouseListSelect.
 */
#include "warehouse/articles/omaladu.h"

#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/masterdata/warehouses.h"
#include "common/registers/listparts.h"
#include "common/registers/registerdata.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"
#include "warehouse/articles/artgroups.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace
{

// For captions held as plain char literals, some with letters outside ASCII such as "Müügimaksu
// liik:". QLatin1String would turn each such letter into two wrong characters.
QString ladUtf8(const char *text)
{
    return QString::fromUtf8(text);
}

// Makes an edit owned by parent and bound to one field of the form's data source. The object name
// comes from the field, not from the member: "NIMI" gives "edNIMI", while the member is edNimi.
template <class Edit> Edit *boundEdit(TfmDataEditForm &form, QWidget *parent, const char *field)
{
    auto *edit = new Edit(parent);
    edit->setObjectName(QStringLiteral("ed") + QLatin1String(field));
    edit->setDataSource(form.MainDataSource);
    edit->setDataField(QLatin1String(field));
    return edit;
}

// The joins are left joins so that a warehouse without a tax kind, partner or partner place still
// gets a row. The aliases REALIS_PART_NIMI and REALIS_PART_KOHT_NIMI are used as field names by
// AfterRunQuery and the edit form, so a rename here has to be made there too. The text ends
// without a where clause because BuildQuery adds the filter and the order.
const char *const WarehouseListSelect
    = "select OMA_LADU.OMA_LADU_ID, OMA_LADU.NIMI, OMA_LADU.AADR, OMA_LADU.POSTAADR, OMA_LADU.TEL, "
      "OMA_LADU.TEL2, OMA_LADU.FAX, OMA_LADU.E_POST, OMA_LADU.JUHT_NIMI, OMA_LADU.JUHT_PERE, "
      "OMA_LADU.RAAMV_NIMI, OMA_LADU.RAAMV_PERE, OMA_LADU.REGNR, OMA_LADU.KMREGNR, OMA_LADU.KMREG_KUUP, "
      "OMA_LADU.KMREG_KUSTUT_KUUP, OMA_LADU.RIIGI_KOOD, OMA_LADU.KOMMENT, OMA_LADU.SOETRUSE_ARVESTUS, "
      "OMA_LADU.TULEVIKUOSTUD_SOETUSES, OMA_LADU.TOLLITSOONIS, OMA_LADU.MM_KOOD, MYYGIMAKSUD.MM_NIMI, "
      "OMA_LADU.REALIS_PART_ID, PARTNER.FULL_NAME as REALIS_PART_NIMI, OMA_LADU.REALIS_PART_KOHT_ID, "
      "PARTNER_KOHT.NIMI as REALIS_PART_KOHT_NIMI, OMA_LADU.USE_IN_WEBSHOP\n"
      "from OMA_LADU\n"
      "left join MYYGIMAKSUD on MYYGIMAKSUD.MM_KOOD = OMA_LADU.MM_KOOD\n"
      "left join PARTNER on PARTNER.PART_ID = OMA_LADU.REALIS_PART_ID\n"
      "left join PARTNER_KOHT on PARTNER_KOHT.PART_KOHT_ID = OMA_LADU.REALIS_PART_KOHT_ID";

} // namespace

// --- TfmOmaLaodList -------------------------------------------------------------------------

TfmOmaLaodList::TfmOmaLaodList(QWidget *owner)
    : TfmLaduListBaas(owner)
{
    build();
}

TfmOmaLaodList::TfmOmaLaodList(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmLaduListBaas(owner, transaction, registerMode, readOnly)
{
    build();
}

// Shared by both constructors. It creates edNimi, which BuildQuery and RegisterSortSettings use
// without a null check, so no query may run before it.
void TfmOmaLaodList::build()
{
    setObjectName(QStringLiteral("fmOmaLaodList"));
    setWindowTitle(_(QStringLiteral("Oma laod")));
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), Label1, _(QStringLiteral("Otsitav nimi:")), "Label1", "edNimi");
    // The dataset belongs to the master data module, not to this window. The list only points at
    // it, and the edit form is later given the same object.
    SetDataSet(&ArticleMasterData().Warehouses->quOmaLaod);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// The trimmed search text is stored in m_name rather than read again when binding, so the where
// clause and its parameter agree even if the edit changes in between.
void TfmOmaLaodList::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QLatin1String(WarehouseListSelect);
    m_name = edNimi->text().trimmed();
    // A blank search adds neither the clause nor the parameter, and all warehouses are listed. The
    // text given to SqlTextParam is as long as the one bound later: for "abc", both "abc%%" and
    // "%abc%" have five characters.
    if (!m_name.isEmpty())
        sqlLines << QStringLiteral("where UPPER(OMA_LADU.NIMI) LIKE UPPER(")
                + SqlTextParam(QStringLiteral("NIMI"), m_name + QStringLiteral("%%")) + QStringLiteral(")");
    // The case gives 0 without a consignment partner and 1 with one, and the name decides only
    // within each group. A warehouse "Tartu" without a partner therefore comes before "Aia" with
    // one.
    sqlLines << QStringLiteral(
        "ORDER BY (case when OMA_LADU.REALIS_PART_ID is null then 0 else 1 end), OMA_LADU.NIMI");
}

// Must return early under the same condition as BuildQuery, since without a search text the select
// has no NIMI parameter. The percent signs on both sides find the text anywhere in the name:
// "ladu" is bound as "%ladu%" and matches "Pealadu 2".
void TfmOmaLaodList::SetQueryParams(db::Query &query)
{
    if (m_name.isEmpty()) return;
    query.ParamByName(QStringLiteral("NIMI")).setAsString(QLatin1Char('%') + m_name + QLatin1Char('%'));
}

// Hides every field first and then shows the five in the table, so a column newly added to the
// select stays hidden until it is listed here. The labels are read as Latin-1, so they have to
// stay within ASCII.
void TfmOmaLaodList::AfterRunQuery()
{
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active()) return;
    const struct {
        const char *field;
        const char *label;
    } shown[] = {
        { "OMA_LADU_ID", "Id" },
        { "NIMI", "Nimi" },
        { "AADR", "Aadress" },
        { "REALIS_PART_NIMI", "Realisatsiooniladu: Partner" },
        { "REALIS_PART_KOHT_NIMI", "-tegevuskoht" },
    };
    for (int i = 0; i < ds->FieldCount(); ++i)
        ds->Fields(i)->Visible = false;
    for (const auto &s : shown) {
        db::Field *f = ds->FieldByName(QLatin1String(s.field));
        f->Visible = true;
        f->DisplayLabel = _(QLatin1String(s.label));
    }
}

// With no open dataset or no rows, ResultCode and ResultName stay as the base class call left
// them.
void TfmOmaLaodList::StoreSelection()
{
    TfmLaduListBaas::StoreSelection();
    const db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    ResultCode = ds->FieldByName(QStringLiteral("OMA_LADU_ID"))->AsString().trimmed();
    ResultName = ds->FieldByName(QStringLiteral("NIMI"))->AsString();
}

void TfmOmaLaodList::RegisterSortSettings()
{
    TfmLaduListBaas::RegisterSortSettings();
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

// Returns a factory, not a form. The dataset is asked for when the factory is called, and the
// captured list becomes the form's owner, so the factory must not be used after the list is gone.
TfmListTransBaas::EditFormClass TfmOmaLaodList::GetEditFormClass()
{
    return [this] { return new TfmOmaLadu(this, GetDataSet()); };
}

// --- TfmOmaLadu -----------------------------------------------------------------------------

TfmOmaLadu::TfmOmaLadu(QWidget *owner, db::DataSet *warehouses)
    : TfmDataEditForm(owner, warehouses)
{
    setObjectName(QStringLiteral("fmOmaLadu"));
    setWindowTitle(_(QStringLiteral("Oma lao andmed")));
    // Two columns: the warehouse and its people on the left, its taxes,
    // places and ways of costing on the right, so the form fits a screen's
    // height.
    auto *sides = new QHBoxLayout(Panel1);
    auto *column = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    sides->addLayout(column, 1);
    sides->addLayout(right, 1);
    auto *top = new QFormLayout;
    column->addLayout(top);
    // Adds a translated caption and its edit as one row of the given layout. The buddy link lets a
    // shortcut letter in a caption move the focus to the edit.
    const auto row = [&](QFormLayout *layout, const char *caption, QWidget *edit) {
        auto *label = new QLabel(_(ladUtf8(caption)), Panel1);
        label->setBuddy(edit);
        layout->addRow(label, edit);
    };

    edId = boundEdit<TDBEdit>(*this, Panel1, "OMA_LADU_ID");
    // The key is shown for information only: it can't be typed over, and neither Tab nor a click
    // gives it the focus.
    edId->setReadOnly(true);
    edId->setFocusPolicy(Qt::NoFocus);
    row(top, "ID:", edId);
    edNimi = boundEdit<TDBEdit>(*this, Panel1, "NIMI");
    edNimi->setMinimumWidth(380);
    row(top, "Nimi:", edNimi);
    edAadr = boundEdit<TDBEdit>(*this, Panel1, "AADR");
    row(top, "Aadress:", edAadr);
    edPostAadr = boundEdit<TDBEdit>(*this, Panel1, "POSTAADR");
    row(top, "Postiaadr:", edPostAadr);

    // Manager, contact and the means of reaching them side by side.
    auto *people = new QHBoxLayout;
    column->addLayout(people);
    // Adds a titled box to the people row and returns it with its layout. The edits inside take
    // the box as parent, not Panel1, so they belong to the group they are shown in.
    const auto group = [&](const char *caption) {
        auto *box = new QGroupBox(_(ladUtf8(caption)), Panel1);
        auto *layout = new QFormLayout(box);
        people->addWidget(box);
        return std::make_pair(box, layout);
    };
    auto [manager, managerLayout] = group("Juht");
    edJuhtNimi = boundEdit<TDBEdit>(*this, manager, "JUHT_NIMI");
    managerLayout->addRow(_(QStringLiteral("Eesnimi")), edJuhtNimi);
    edJuhtPere = boundEdit<TDBEdit>(*this, manager, "JUHT_PERE");
    managerLayout->addRow(_(QStringLiteral("Perenimi")), edJuhtPere);
    auto [contact, contactLayout] = group("Kontakt");
    edRaamvNimi = boundEdit<TDBEdit>(*this, contact, "RAAMV_NIMI");
    contactLayout->addRow(_(QStringLiteral("Eesnimi")), edRaamvNimi);
    edRaamvPere = boundEdit<TDBEdit>(*this, contact, "RAAMV_PERE");
    contactLayout->addRow(_(QStringLiteral("Perenimi")), edRaamvPere);
    auto [means, meansLayout] = group("Sidevahendid");
    edTel = boundEdit<TDBEdit>(*this, means, "TEL");
    meansLayout->addRow(_(QStringLiteral("Tel 1:")), edTel);
    edTel2 = boundEdit<TDBEdit>(*this, means, "TEL2");
    meansLayout->addRow(_(QStringLiteral("Tel 2:")), edTel2);
    edFax = boundEdit<TDBEdit>(*this, means, "FAX");
    meansLayout->addRow(_(QStringLiteral("Fax:")), edFax);
    edEPost = boundEdit<TDBEdit>(*this, means, "E_POST");
    meansLayout->addRow(_(QStringLiteral("e-mail:")), edEPost);

    column->addStretch(1);

    auto *middle = new QFormLayout;
    right->addLayout(middle);
    meKomment = new TDBMemo(Panel1);
    meKomment->setObjectName(QStringLiteral("meKomment"));
    meKomment->setDataSource(MainDataSource, QStringLiteral("KOMMENT"));
    meKomment->setFixedHeight(50);
    row(middle, "Komment", meKomment);
    edKmRegNr = boundEdit<TDBEdit>(*this, Panel1, "KMREGNR");
    row(middle, "KM.reg.nr:", edKmRegNr);
    edKmRegKuup = boundEdit<TDBEdit>(*this, Panel1, "KMREG_KUUP");
    row(middle, "KM.reg.kp:", edKmRegKuup);
    edKmRegKustutKuup = boundEdit<TDBEdit>(*this, Panel1, "KMREG_KUSTUT_KUUP");
    row(middle, "KM.reg.kustut.kp:", edKmRegKustutKuup);

    // Each entry holds a reference to the member pointer, so the loop below fills edRiigiKood and
    // the others through the table. All four edits show a field of the dataset and open the finder
    // for that same field.
    const struct {
        TDBEditBtn *&edit;
        const char *caption;
        const char *field;
    } lookups[] = {
        { edRiigiKood, "Riik:", "RIIGI_KOOD" },
        { edMmNimi, "Müügimaksu liik:", "MM_NIMI" },
        { edRealisPartNimi, "Realisatsiooniladu: Partner", "REALIS_PART_NIMI" },
        { edRealisPartKohtNimi, "Partneri tegevuskoht", "REALIS_PART_KOHT_NIMI" },
    };
    for (const auto &l : lookups) {
        l.edit = boundEdit<TDBEditBtn>(*this, Panel1, l.field);
        // Copied into locals because the button handler runs long after this table and the loop
        // variable are gone. The copied field pointer stays valid, as it points to a string
        // literal.
        TDBEditBtn *edit = l.edit;
        const char *field = l.field;
        edit->OnBtnClick = [this, edit, field](QObject *) { LookupButton(edit, field); };
        row(middle, l.caption, edit);
    }

    auto *choices = new QHBoxLayout;
    right->addLayout(choices);
    rgSoetus = new TDBRadioGroup(_(QStringLiteral("Soetushinna arvutusmeetod")),
        { QStringLiteral("FIFO"), _(QStringLiteral("Keskmine")), QStringLiteral("LIFO") }, {}, Panel1);
    rgSoetus->setObjectName(QStringLiteral("rgSoetus"));
    rgSoetus->setDataSource(MainDataSource, QStringLiteral("SOETRUSE_ARVESTUS"));
    choices->addWidget(rgSoetus);
    rgTollitsoon = new TDBRadioGroup(_(QStringLiteral("Asub tollitsoonis")),
        { _(QStringLiteral("ei")), _(QStringLiteral("tollilaos")), _(QStringLiteral("laeval")),
            _(QStringLiteral("lennukis")) },
        {}, Panel1);
    rgTollitsoon->setObjectName(QStringLiteral("rgTollitsoon"));
    rgTollitsoon->setDataSource(MainDataSource, QStringLiteral("TOLLITSOONIS"));
    choices->addWidget(rgTollitsoon);

    cbTulevikuOstud = new TDBCheckBox(
        _(QStringLiteral("Soetushinna arvutuses lubatud tulevikuostude arvestamine")), Panel1);
    cbTulevikuOstud->setObjectName(QStringLiteral("cbTulevikuOstud"));
    cbTulevikuOstud->setDataSource(MainDataSource, QStringLiteral("TULEVIKUOSTUD_SOETUSES"));
    right->addWidget(cbTulevikuOstud);
    cbVeebipood = new TDBCheckBox(_(QStringLiteral("Kasutusel veebipoes")), Panel1);
    cbVeebipood->setObjectName(QStringLiteral("cbVeebipood"));
    cbVeebipood->setDataSource(MainDataSource, QStringLiteral("USE_IN_WEBSHOP"));
    right->addWidget(cbVeebipood);
    right->addStretch(1);
    // The stored value stays whatever the switch says.
    cbVeebipood->setVisible(registers::MainDataModule().WebShopEnabled);

    // The name is the first edit that can take the focus, since the ID above it refuses it.
    edNimi->setFocus();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Passes the finder the bound field together with the text now in the edit, which may differ from
// the stored value. For the tax kind that is the field MM_NIMI and whatever was typed there.
// Without a finder, a data source or such a field, the button does nothing.
void TfmOmaLadu::LookupButton(TDBEditBtn *edit, const char *field)
{
    try {
        if (!dmOtsija || !MainDataSource) return;
        db::Field *f = MainDataSource->FindField(QLatin1String(field));
        if (!f) return;
        dmOtsija->LookupField(*f, edit->text(), true, nullptr);
    } catch (...) {
        // This runs from a button's click, and Qt does not support exceptions passing through its
        // event handling, so errors are shown here and go no further.
        ui::showCurrentException();
    }
}
