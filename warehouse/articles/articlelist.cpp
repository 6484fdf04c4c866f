/*
 * Turns the search fields of the article register into a select with named parameters and shows
 * the result, which lives in the dataset quArtiklid of the warehouse data module. BuildQuery
 * empties m_params, lets BuildBaseSelect choose the source, adds one condition per filled search
 * field and ends with the sort order; SetQueryParams then gives the collected values to the query
 * by name, so text and values must come from the same pass. The active-only choice is a filter on
 * the dataset and no part of the SQL. AfterRunQuery arranges the columns and looks for the exact
 * code. A confirmed choice leaves through StoreSelection, and DeleteRecord either deletes an
 * article or replaces it by another.
 */
#include "warehouse/articles/articlelist.h"

#include "common/dbcore/country.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/preferences.h"
#include "common/masterdata/articleprops.h"
#include "common/masterdata/articles.h"
#include "common/masterdata/ladumaindata.h"
#include "common/registers/listparts.h"
#include "common/registers/registerdata.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/columns.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"
#include "warehouse/articles/articlecard.h"
#include "warehouse/articles/articleusers.h"
#include "warehouse/finder/otsijaladu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

// Shared by all lists of the program: a list opened later starts with the property filter shown or
// hidden as it was last left.
bool TfmArtiklidList::s_varPanelShown = false;

namespace
{

// Throws instead of returning null, so callers use the reference without a check. Code that must
// not throw, such as the destructor, has to catch this.
TdmLaduMainData &articleData()
{
    if (!dmLaduMainData) throw EAppError(_(QStringLiteral("Laoandmete moodul puudub")));
    return *dmLaduMainData;
}

// The columns of the register's select from ARTIKKEL (as A), in the order
// the list gives them; the supplier's come from its main supplier (H).
const char *const kArticleSelect
    = "select A.ART_G_ID, A.ART_ID, A.ART_SUB_ID, A.BAASHIND, A.IMG_TYYP, A.JOON_KOOD, AKM.KM_ID, "
      "A.LADUSTATUD,\n"
      "  A.NIMI, A.ON_AKTIIVNE, A.PAKENDAB_ID, A.PAKENDAV_KOGUS, A.YHIK, H.PART_ID, A.MIN_KOGUS,\n"
      "  (select sum(LK.MIN_KOGUS) from ART_LADU_KOGUS LK where LK.ART_ID = A.ART_ID) as MIN_KOGUS_ALK,\n"
      "  H.MIN_TELLIMUS, H.TELL_KORDSUSE_KOGUS, A.LISAKULU_KONTO, A.LISAKULU_OPT, A.LISAKULU_POOL,\n"
      "  A.ART_KONT_KLASS_ID, A.ARVESTUS_MEETOD, A.CN8, A.YHIKU_NETOKAAL, A.YHIKU_BRUTOKAAL, A.NIMI_2, "
      "A.YHIK_2,\n"
      "  A.NIMI_3, A.YHIK_3, A.KIRJELDUS, A.KIRJELDUS_2, A.KIRJELDUS_3, A.PARTII_KOHUSTUSLIK,\n"
      "  A.VALI_ALATI_PARTII, A.TRYKI_KIRJELDUS, P.FULL_NAME as PART_NIMI, G.NIMI as ART_G_NIMI,\n"
      "  S.NIMI as ART_SUB_NIMI, CN.NIMI as CN8_NIMI, A.VAL_KOOD,\n"
      "  cast(A.BAASHIND * (1 + coalesce(AKM.KM_MAAR, 0) / 100.0) as numeric(18,2)) as BAASHIND_KM,\n"
      "  A.RIIGI_KOOD_P, H.PART_ART_ID, A.KN_YHIK_KOOD, A.KN_YHIK_KOEF, A.ART_KMS_ERI, "
      "AKM.ART_KM_MAARAD_ID,\n"
      "  A.ART_SAILIVUSAEG, A.TEGEVUSALA_KOOD, T.TEGEVUSALA_NIMI, A.EMTAK_KOOD, E.EMTAK_NIMI, A.AGENT_ID,\n"
      "  AG.NIMI as AGENT_NIMI, A.ART_KASUTUS, A.ART_AVALIK, A.MAHUB_PAKIAUTOMAATI, A.VAJAB_ERITRANSPORTI,\n"
      "  A.ART_G_ID_2, G2.NIMI as ART_G_NIMI_2, A.ART_G_ID_3, G3.NIMI as ART_G_NIMI_3, A.LEPING_ID,\n"
      "  L.NIMI as LEPING_NIMI, A.PROJEKT_ID, PR.NIMI as PROJEKT_NIMI, A.OBJKL_KOOD, OK.OBJKL_NIMI,\n"
      "  A.BAASARTIKKEL, A.BAAS_ART_ID, A.SELGITUS_OMALE, A.ART_TOOTJA_BRAND, AKM.KM_MAAR,\n"
      "  cast(null as varchar(15)) as KN_MOOTYHIK, cast(null as varchar(100)) as RIIGI_NIMI_P";
const char *const kArticleJoins
    = "from ARTIKKEL A\n"
      "left outer join ART_HANKIJAD H on H.ART_ID = A.ART_ID and H.POHIHANKIJA = 1\n"
      "left outer join PARTNER P on P.PART_ID = H.PART_ID\n"
      "left outer join PARTNER AG on AG.PART_ID = A.AGENT_ID\n"
      "left outer join ART_GRUPP G on G.ART_G_ID = A.ART_G_ID\n"
      "left outer join ART_ALAMGRUPP S on S.ART_SUB_ID = A.ART_SUB_ID\n"
      "left outer join ART_GRUPP_2 G2 on G2.ART_G_ID_2 = A.ART_G_ID_2\n"
      "left outer join ART_GRUPP_3 G3 on G3.ART_G_ID_3 = A.ART_G_ID_3\n"
      "left outer join CN8_KOOD CN on CN.CN8 = A.CN8\n"
      "left outer join TEGEVUSALAD T on T.TEGEVUSALA_KOOD = A.TEGEVUSALA_KOOD\n"
      "left outer join EMTAKID E on E.EMTAK_KOOD = A.EMTAK_KOOD\n"
      "left outer join LEPING L on L.LEPING_ID = A.LEPING_ID\n"
      "left outer join PROJEKT PR on PR.PROJEKT_ID = A.PROJEKT_ID\n"
      "left outer join OBJ_KLASS OK on OK.OBJKL_KOOD = A.OBJKL_KOOD\n"
      "left join GET_ART_KM_MAAR(A.ART_ID, :VAIKIMISI_RIIK, CURRENT_DATE) AKM on 1=1";

// The last purchase price and the base price in the base currency.
const char *const kPriceColumns
    = ",\n  (select first 1 ESITUS_SUM4(R.DOK_KUUP, R.PVAL_KOOD, :BAASVALUUTA, R.SOETUS_SISSE) from "
      "L_DOK_READ R\n"
      "    where R.ART_ID = %1.ART_ID and R.DOK_TYYP_KOOD = 'OAR' and R.PART_ID is not null\n"
      "      and R.LAHTE_LADU is null and R.SIHT_LADU is not null and R.STATE = 0 and R.MUUDAB_LADU = 1\n"
      "      and R.KOGUS > 0 and R.SOETUS_SISSE > 0\n"
      "    order by R.DOK_KUUP desc, R.L_DOK_HEAD_ID desc) as VIIMANE_OSTU_SOETUS,\n"
      "  ESITUS_SUM4(CURRENT_DATE, %1.VAL_KOOD, :BAASVALUUTA, %1.BAASHIND) as BAASHIND_PVAL";

// These texts are shown in the combo and, apart from the first two, pasted into the SQL as
// operators. The first two are states, recognised by their exact spelling in varFilterCondition,
// ChooseVarType, ClearSearch and the combo's handler, so a changed spelling has to be changed in
// all of them.
const char *const kOperators[] = { "määramata", "määratud", "=", "<>", ">=", ">", "<=", "<" };

} // namespace

TfmArtiklidList::TfmArtiklidList(QWidget *owner)
    : TfmLaduListBaas(owner)
{
    build();
}

TfmArtiklidList::TfmArtiklidList(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmLaduListBaas(owner, transaction, registerMode, readOnly)
{
    build();
}

// Closes the property types that ShowVarFilter opened, so the next list reads them afresh. The
// catch is needed because articleData() throws once the module is gone, and an exception leaving a
// destructor would end the program.
TfmArtiklidList::~TfmArtiklidList()
{
    try {
        db::Query &types = articleData().ArticleProps->quluArtVarTyybid;
        if (types.Active()) types.Close();
    } catch (...) {
        // Going away with the module; nothing to close.
    }
}

void TfmArtiklidList::build()
{
    setObjectName(QStringLiteral("fmArtiklidList"));
    setWindowTitle(_(QStringLiteral("Artiklid")));
    QWidget *area = SearchArea();
    QLabel *label = nullptr;
    edKood = registers::AddSearchEdit(*this, area, label, _(QStringLiteral("Kood:")), "lbKood", "edKood");
    edNimi = registers::AddSearchEdit(*this, area, label, _(QStringLiteral("Nimi:")), "lbNimi", "edNimi");
    edJoonKood = registers::AddSearchEdit(
        *this, area, label, _(QStringLiteral("Joonkood:")), "lbJoonKood", "edJoonKood");
    // Makes a search field with a finder button. The button hands the typed text to the finder
    // under the given kind and puts the chosen key into the field, with the name as its tooltip;
    // an empty key means no choice and leaves the field as it was.
    const auto buttonEdit = [&](const char *caption, const char *name, int kind) {
        auto *l = new QLabel(_(QString::fromUtf8(caption)), area);
        auto *e = new TEditBtn(area);
        e->setObjectName(QLatin1String(name));
        l->setBuddy(e);
        area->layout()->addWidget(l);
        area->layout()->addWidget(e);
        connect(e, &QLineEdit::textChanged, this, [this, e] { SearchChanged(e); });
        e->OnBtnClick = [this, e, kind](QObject *) {
            Guarded([&] {
                if (!dmOtsijaLadu) return;
                // The subgroup finder (kind 11) also gets the number in the group field. It is
                // read at the click, so it follows the present group; a name or an empty field
                // gives 0.
                int intKey = kind == 11 ? edArtGrupp->text().trimmed().toInt() : 0;
                QString name, x1, x2, x3;
                const QString key = dmOtsijaLadu->FindByKind(kind, e->text().trimmed(), GetTransaction(),
                    intKey, name, true, false, x1, x2, x3, nullptr, QString());
                if (key.isEmpty()) return;
                e->setText(key);
                e->setToolTip(name);
            });
        };
        return e;
    };
    edArtGrupp = buttonEdit("Artikligrupp:", "edArtGrupp", 10);
    edArtAllGrupp = buttonEdit("Art.allgrupp:", "edArtAllGrupp", 11);
    edHankija = buttonEdit("Hankija:", "edHankija", 14);

    auto *packLabel = new QLabel(_(QStringLiteral("Pakendimaterjal:")), area);
    dbcbPakendiMaterjal = new QComboBox(area);
    dbcbPakendiMaterjal->setObjectName(QStringLiteral("dbcbPakendiMaterjal"));
    packLabel->setBuddy(dbcbPakendiMaterjal);
    area->layout()->addWidget(packLabel);
    area->layout()->addWidget(dbcbPakendiMaterjal);
    // The item data steer BuildQuery: -2 sets no restriction, -1 asks for articles without a valid
    // package, and a positive number is a PAK_MAT_ID.
    dbcbPakendiMaterjal->addItem(QString(), -2);
    dbcbPakendiMaterjal->addItem(_(QStringLiteral("(kehtiv pakend puudub)")), -1);
    try {
        db::SqlStatement read(&registers::MainDataModule().trBaasAndmed);
        db::TransactionScope scope(registers::MainDataModule().trBaasAndmed, db::TransactionScope::Join);
        read.setSQL(QStringLiteral("select PAK_MAT_ID, PAK_MAT_NIMI from PAK_MAT order by PAK_MAT_NIMI"));
        read.ExecQuery();
        while (!read.Eof()) {
            dbcbPakendiMaterjal->addItem(read.AsString(1), read.AsInteger(0));
            read.Next();
        }
        read.Close();
        scope.commit();
    } catch (...) {
        // The picture editor works without the materials' list.
        if (!warehouse::IsPictureEditor()) throw;
    }
    connect(dbcbPakendiMaterjal, &QComboBox::currentIndexChanged, this,
        [this] { SearchChanged(dbcbPakendiMaterjal); });

    const auto check = [&](const char *caption, const char *name, QWidget *into) {
        auto *box = new QCheckBox(_(QString::fromUtf8(caption)), into);
        box->setObjectName(QLatin1String(name));
        into->layout()->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [this, box] { SearchChanged(box); });
        return box;
    };
    cbAinultAktiivsed = check("Näita ainult &aktiivseid artikleid", "cbAinultAktiivsed", area);
    cbAinultAktiivsed->setChecked(true);
    // Connected after the first tick was set, so building the form does not change the filter of
    // the shared dataset. BuildQuery brings the filter into line with the tick when a query is
    // made.
    connect(cbAinultAktiivsed, &QCheckBox::toggled, this, [this](bool on) { SetOnlyActive(on); });
    cbAinultRetseptid = check("Näita ainult retseptid", "cbAinultRetseptid", area);
    cbNaitaViimastOstuHinda = check("Näita viimast ostuhinda", "cbNaitaViimastOstuHinda", area);
    panPilt = new QWidget(area);
    panPilt->setObjectName(QStringLiteral("panPilt"));
    panPilt->setLayout(new QHBoxLayout);
    panPilt->layout()->setContentsMargins(0, 0, 0, 0);
    area->layout()->addWidget(panPilt);
    cbPiltOlemas = check("Pilt / dokument olemas", "cbPiltOlemas", panPilt);
    cbPiltPuudub = check("Pilt / dokument puudub", "cbPiltPuudub", panPilt);
    // Ticking either of the two boxes unticks the other, but both may be off. BuildQuery adds its
    // condition when exactly one of them is ticked.
    connect(cbPiltOlemas, &QCheckBox::toggled, this, [this](bool on) {
        if (on) cbPiltPuudub->setChecked(false);
    });
    connect(cbPiltPuudub, &QCheckBox::toggled, this, [this](bool on) {
        if (on) cbPiltOlemas->setChecked(false);
    });
    const bool pictures = registers::MainDataModule().WebShopEnabled || warehouse::IsPictureEditor();
    panPilt->setVisible(pictures);

    buildVarFilter();

    btLaojaak = new QPushButton(_(QStringLiteral("Laojääk")), Panel2);
    btLaojaak->setObjectName(QStringLiteral("btLaojaak"));
    btLaojaak->setToolTip(_(QStringLiteral("Artikli laojäägid  Ctrl + J")));
    btHinnad = new QPushButton(_(QStringLiteral("Hinnad")), Panel2);
    btHinnad->setObjectName(QStringLiteral("btHinnad"));
    btHinnad->setToolTip(_(QStringLiteral("Artikli hinnad")));
    if (auto *box = qobject_cast<QBoxLayout *>(Panel2->layout())) {
        box->insertWidget(0, btLaojaak);
        box->insertWidget(1, btHinnad);
    }
    connect(btLaojaak, &QPushButton::clicked, this, [this] { Guarded([this] { btLaojaakClick(); }); });
    connect(btHinnad, &QPushButton::clicked, this, [this] { Guarded([this] { btHinnadClick(); }); });

    // Base articles are drawn in italics.
    registers::StyleGridCells(*this, [this](QStyleOptionViewItem &option, const QModelIndex &index) {
        db::DataSet *ds = GetDataSet();
        // Cells are painted by row number through textAt, without moving the dataset's current
        // record. The row is checked against the record count because a paint request may still
        // carry an index from before the rows changed.
        if (!ds || !ds->Active() || index.row() >= ds->RecordCount()) return;
        const db::Field *base = ds->FindField(QStringLiteral("BAASARTIKKEL"));
        if (!base) return;
        if (ds->textAt(index.row(), base->Index(), false).toInt() > 0) option.font.setItalic(true);
    });

    // The dataset belongs to the data module and not to the form. Its rows, its filter and its
    // RefreshSQL are therefore visible to whatever else uses quArtiklid, a second article list
    // included.
    SetDataSet(&articleData().Articles->quArtiklid);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmArtiklidList::buildVarFilter()
{
    QWidget *area = SearchArea();
    btVeel = new QPushButton(_(QStringLiteral("Veel...")), area);
    btVeel->setObjectName(QStringLiteral("btVeel"));
    area->layout()->addWidget(btVeel);
    panArtVarFilter = new QWidget(area);
    panArtVarFilter->setObjectName(QStringLiteral("panArtVarFilter"));
    auto *layout = new QHBoxLayout(panArtVarFilter);
    layout->setContentsMargins(0, 0, 0, 0);
    cbArtVarFiltTyyp = new QComboBox(panArtVarFilter);
    cbArtVarFiltTyyp->setObjectName(QStringLiteral("cbArtVarFiltTyyp"));
    cbArtVarFiltTyyp->addItems({ _(QStringLiteral("Lisaomadus:")),
        _(QStringLiteral("Kohustuslik lisaomadus määramata")), _(QStringLiteral("Mõni lisaomadus määramata")),
        _(QStringLiteral("Kasutatud mittelubatud lisaomadust")) });
    dbcbArtVarTyyp = new QComboBox(panArtVarFilter);
    dbcbArtVarTyyp->setObjectName(QStringLiteral("dbcbArtVarTyyp"));
    dbcbArtVarTyyp->setMinimumWidth(160);
    btArtVarTyyp = new QPushButton(QStringLiteral("..."), panArtVarFilter);
    btArtVarTyyp->setObjectName(QStringLiteral("btArtVarTyyp"));
    cbArtVarVordlusTehe = new QComboBox(panArtVarFilter);
    cbArtVarVordlusTehe->setObjectName(QStringLiteral("cbArtVarVordlusTehe"));
    cbArtVarValue = new QComboBox(panArtVarFilter);
    cbArtVarValue->setObjectName(QStringLiteral("cbArtVarValue"));
    cbArtVarValue->setEditable(true);
    cbArtVarValue->setMinimumWidth(120);
    btPeida = new QPushButton(_(QStringLiteral("Peida")), panArtVarFilter);
    btPeida->setObjectName(QStringLiteral("btPeida"));
    for (QWidget *w : std::initializer_list<QWidget *> {
             cbArtVarFiltTyyp, dbcbArtVarTyyp, btArtVarTyyp, cbArtVarVordlusTehe, cbArtVarValue, btPeida })
        layout->addWidget(w);
    area->layout()->addWidget(panArtVarFilter);
    // Fills the operator combo and sets it to "määratud" before any of the handlers below is
    // connected.
    ChooseVarType(-1);

    connect(btVeel, &QPushButton::clicked, this, [this] { Guarded([this] { ShowVarFilter(true); }); });
    connect(btPeida, &QPushButton::clicked, this, [this] { Guarded([this] { ShowVarFilter(false); }); });
    connect(cbArtVarFiltTyyp, &QComboBox::currentIndexChanged, this, [this](int item) {
        // Type, operator and value count in the first mode only; varFilterCondition returns before
        // reading them in the other three, so they are disabled there.
        for (QWidget *w : std::initializer_list<QWidget *> {
                 dbcbArtVarTyyp, btArtVarTyyp, cbArtVarVordlusTehe, cbArtVarValue })
            w->setEnabled(item == 0);
        SearchChanged(cbArtVarFiltTyyp);
    });
    // The signal activated comes from the user's choice alone. ChooseVarType sets the combo's
    // index itself, and with currentIndexChanged it would be called again from within its own run.
    connect(dbcbArtVarTyyp, &QComboBox::activated, this,
        [this](int index) { Guarded([&] { ChooseVarType(dbcbArtVarTyyp->itemData(index).toInt()); }); });
    connect(btArtVarTyyp, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            if (!dmOtsijaLadu) return;
            QString unit, decimals, type, name;
            const QString key = dmOtsijaLadu->FindArtVarTyyp(
                QString(), GetTransaction(), QString(), &unit, &decimals, &type, &name);
            if (!key.isEmpty()) ChooseVarType(key.toInt());
        });
    });
    connect(cbArtVarVordlusTehe, &QComboBox::currentIndexChanged, this, [this] {
        const QString op = cbArtVarVordlusTehe->currentText();
        // Neither state needs a value. A value entered afterwards while "määratud" stands is
        // compared with "=" in varFilterCondition.
        if (op == QStringLiteral("määramata") || op == QStringLiteral("määratud"))
            cbArtVarValue->setCurrentText(QString());
        SearchChanged(cbArtVarVordlusTehe);
    });
    connect(cbArtVarValue, &QComboBox::currentTextChanged, this, [this] { SearchChanged(cbArtVarValue); });
    ShowVarFilter(s_varPanelShown);
}

// Shows or hides the property filter and remembers the state for later lists. Where AllowVarFilter
// says no, the panel stays hidden whatever was asked and the button that opens it is hidden too.
void TfmArtiklidList::ShowVarFilter(bool show)
{
    if (show && !AllowVarFilter()) show = false;
    s_varPanelShown = show;
    panArtVarFilter->setVisible(show);
    btVeel->setVisible(AllowVarFilter() && !show);
    if (!show) return;
    // The types' list of the combo.
    db::Query &types = articleData().ArticleProps->quluArtVarTyybid;
    // Opened at the first showing and left open until a list is destroyed, so showing the panel
    // again costs no new read.
    if (!types.Active()) types.Open();
    // The chosen type is remembered by its number because clear() drops the selection and the
    // refill may shift the rows.
    const int current = dbcbArtVarTyyp->currentData().toInt();
    dbcbArtVarTyyp->clear();
    for (int r = 0; r < types.RecordCount(); ++r) {
        const int id
            = types.textAt(r, types.FieldByName(QStringLiteral("ART_VAR_TYYP_ID"))->Index(), false).toInt();
        QString text = types.textAt(r, types.FieldByName(QStringLiteral("ART_VAR_TYYP_NIMI"))->Index());
        const QString note
            = types.textAt(r, types.FieldByName(QStringLiteral("ART_VAR_TYYP_SELGITUS"))->Index());
        if (!note.trimmed().isEmpty()) text += QStringLiteral(" - ") + note;
        dbcbArtVarTyyp->addItem(text, id);
    }
    // Needed even when the type is not found: adding to an empty combo selects its first entry,
    // and the -1 from findData takes that selection away again.
    dbcbArtVarTyyp->setCurrentIndex(dbcbArtVarTyyp->findData(current));
}

// Sets the filter up for one property type: it loads the values, decides whether the value may be
// typed freely, and offers the operators that fit. A typeId of 0 or less, or one that cannot be
// loaded, leaves the filter without a type.
void TfmArtiklidList::ChooseVarType(int typeId)
{
    bool isChoice = false;
    int type = -1;
    QString valueField;
    QList<TArticlePropsModule::TArtVarChoice> values;
    if (typeId <= 0
        || !articleData().ArticleProps->LoadArtVarValues(typeId, isChoice, type, valueField, &values)) {
        type = -1;
        typeId = -1;
    }
    // A value of -1 switches the property condition off in varFilterCondition, whatever entry the
    // type combo still shows.
    m_varType = type;
    const int at = dbcbArtVarTyyp->findData(typeId);
    if (at >= 0)
        dbcbArtVarTyyp->setCurrentIndex(at);
    else if (typeId > 0) {
        // The type may come from the finder while it is not among the combo's entries; it is then
        // added with its number as the text, so that currentData still delivers it to the query.
        dbcbArtVarTyyp->addItem(QString::number(typeId), typeId);
        dbcbArtVarTyyp->setCurrentIndex(dbcbArtVarTyyp->count() - 1);
    }
    cbArtVarValue->clear();
    cbArtVarValue->setEditable(!isChoice);
    for (const auto &v : values)
        cbArtVarValue->addItem(v.text, v.value);
    // Adding entries to an empty combo selects the first, which would count as a value to compare
    // with. A freely typed value therefore starts empty.
    if (!isChoice) cbArtVarValue->setCurrentText(QString());
    const QString previous = cbArtVarVordlusTehe->currentText();
    // The refill stays silent, since the operator's handler would run on the passing states and
    // could empty the value just set. The one SearchChanged at the end reports the whole change.
    cbArtVarVordlusTehe->blockSignals(true);
    cbArtVarVordlusTehe->clear();
    for (const char *op : kOperators) {
        const QString text = QString::fromUtf8(op);
        // A choice from a list has no order, so the comparisons by size are left out. "<>" also
        // begins with "<" and needs its exception; "määramata", "määratud", "=" and "<>" remain.
        if (isChoice && (text.startsWith(QLatin1Char('<')) || text.startsWith(QLatin1Char('>')))
            && text != QStringLiteral("<>"))
            continue;
        cbArtVarVordlusTehe->addItem(text);
    }
    // The operator survives a change of type if it is still offered: "=" is kept, while ">=" falls
    // back to "määratud" when the new type is a choice. At the first call there is no previous
    // text, which also gives "määratud".
    const int keep = cbArtVarVordlusTehe->findText(previous);
    cbArtVarVordlusTehe->setCurrentIndex(
        keep >= 0 ? keep : cbArtVarVordlusTehe->findText(QStringLiteral("määratud")));
    cbArtVarVordlusTehe->blockSignals(false);
    SearchChanged(dbcbArtVarTyyp);
}

QString TfmArtiklidList::CurrentArtId() const
{
    const db::DataSet *ds = GetDataSet();
    return ds && ds->Active() && !ds->IsEmpty() ? db::col::trimmed(*ds, "ART_ID") : QString();
}

// Answers from the dataset's filter and not from the check box; the two can differ until
// SetOnlyActive or BuildQuery aligns them.
bool TfmArtiklidList::OnlyActive() const
{
    return articleData().Articles->quArtiklid.Filtered();
}

// Keeps check box and dataset filter together and may be called from the box itself or from
// outside, as the finder's chooser does. No new query is run.
void TfmArtiklidList::SetOnlyActive(bool on)
{
    auto &articles = articleData().Articles->quArtiklid;
    if (cbAinultAktiivsed->isChecked() != on) {
        // Without the block the tick would call this method again through toggled and would also
        // be reported as a change of the search.
        cbAinultAktiivsed->blockSignals(true);
        cbAinultAktiivsed->setChecked(on);
        cbAinultAktiivsed->blockSignals(false);
    }
    if (articles.Filtered() == on) return;
    articles.setFiltered(on);
    // The filter changes which rows are seen, so the columns are arranged and the exact code is
    // looked for again, as after a query.
    if (articles.Active()) AfterRunQuery();
}

// --- the query ---------------------------------------------------------------------------

QString TfmArtiklidList::bind(const QString &name, const QVariant &value)
{
    // Records the value and returns the placeholder for the SQL: bind("P_GRUPP", 7) gives
    // ":P_GRUPP". The placeholder may stand in the text several times, but a name must be bound
    // once per query, because SetQueryParams sets values by name and a later one would overwrite
    // the first.
    m_params.append({ name, value });
    return QLatin1Char(':') + name;
}

// Writes the select and its joins, without a where clause, and returns the word that has to
// precede the first condition. The picture editor reads from a view, other users from the table;
// m_source remembers which, and the later steps derive the alias from it.
QString TfmArtiklidList::BuildBaseSelect(QStringList &sqlLines)
{
    TdmTolvarMainData &main = registers::MainDataModule();
    m_source = warehouse::IsPictureEditor() ? QStringLiteral("ARTIKLID_DOVAVIVIZARIZE_VIEW")
                                            : QStringLiteral("ARTIKKEL");
    const bool prices = cbNaitaViimastOstuHinda->isChecked();
    // The table is read under the alias A, the view under its own name. Conditions put this prefix
    // before the article's columns, so they fit both sources.
    const QString alias = m_source == QLatin1String("ARTIKKEL") ? QStringLiteral("A") : m_source;
    QString select;
    if (m_source == QLatin1String("ARTIKKEL")) {
        select = QString::fromUtf8(kArticleSelect);
        if (prices) select += QString::fromUtf8(kPriceColumns).arg(alias);
        select += QLatin1Char('\n') + QString::fromUtf8(kArticleJoins);
    } else {
        select = QStringLiteral("select %1.*, cast(%1.BAASHIND * (1 + coalesce(AKM.KM_MAAR, 0) / 100.0) as "
                                "numeric(18,2)) as BAASHIND_KM, AKM.KM_ID, AKM.ART_KM_MAARAD_ID")
                     .arg(m_source);
        if (prices) select += QString::fromUtf8(kPriceColumns).arg(m_source);
        select += QStringLiteral(
            "\nfrom %1\nleft join GET_ART_KM_MAAR(%1.ART_ID, :VAIKIMISI_RIIK, CURRENT_DATE) AKM on 1=1")
                      .arg(m_source);
    }
    // Both selects call GET_ART_KM_MAAR with this parameter, so it is always recorded. BAASVALUUTA
    // occurs in the price columns alone and is recorded only with them, so that no value is left
    // without a place in the text.
    m_params.append({ QStringLiteral("VAIKIMISI_RIIK"), main.GetCompanyCountryCode() });
    if (prices)
        m_params.append({ QStringLiteral("BAASVALUUTA"), main.GetBaseCurrency(QDate::currentDate()) });
    sqlLines << select;
    // Reading a single row again must bring the same columns as the list. The statement is
    // therefore derived from the same select and changes whenever the price columns are switched
    // on or off.
    const QString refresh = select + QStringLiteral("\nwhere %1.ART_ID = :ART_ID").arg(alias);
    auto &articles = articleData().Articles->quArtiklid;
    if (articles.Update.RefreshSQL != refresh) articles.Update.RefreshSQL = refresh;
    return QStringLiteral("WHERE");
}

// Lets one field search by number or by name: a text that IsNumericFilterText accepts, such as 12,
// becomes a condition on the key column, while one like "kruvid" looks for the text within the
// name column. The prefix names the parameters and has to differ from field to field.
QString TfmArtiklidList::numberOrName(
    const QString &text, const QString &keyColumn, const QString &nameColumn, const QString &prefix)
{
    if (IsNumericFilterText(text)) {
        QList<TFilterParam> params;
        const QString condition
            = FilterTextToParamSQL(text, keyColumn, false, fvkInteger, false, prefix, params);
        // FilterTextToParamSQL hands back its own parameters, possibly several, so they are
        // appended directly and do not go through bind.
        m_params += params;
        return QLatin1Char('(') + condition + QLatin1Char(')');
    }
    return registers::ContainingCondition(nameColumn, GetDataSet(),
        SqlTextParam(prefix, text).replace(QLatin1Char(':') + prefix, bind(prefix, text)));
}

// Builds the whole statement in the order select, conditions, sorting. Empty fields add nothing,
// so a search without input lists everything that the dataset's filter lets through.
void TfmArtiklidList::BuildQuery(QStringList &sqlLines)
{
    m_params.clear();
    QString connector = BuildBaseSelect(sqlLines);
    const QString s = m_source == QLatin1String("ARTIKKEL") ? QStringLiteral("A") : m_source;
    const bool table = m_source == QLatin1String("ARTIKKEL");
    // The first condition is joined with the connector from BuildBaseSelect, "WHERE", and the
    // later ones with "AND". A condition that contains "or" has to bring its own brackets.
    const auto add = [&](const QString &condition) {
        sqlLines << connector + QLatin1Char(' ') + condition;
        connector = QStringLiteral("AND");
    };
    // The replacement puts the same ":name" back that it finds, so the text does not change; the
    // call is there because bind records the value on the way.
    const auto textParam = [&](const QString &name, const QString &text) {
        return SqlTextParam(name, text).replace(QLatin1Char(':') + name, bind(name, text));
    };

    const QString name = edNimi->text().trimmed();
    if (!name.isEmpty()) {
        // One parameter serves all seven name and description columns: bind is called once, and
        // its placeholder is repeated in each part.
        const QString value = textParam(QStringLiteral("P_NIMI"), name);
        QStringList parts;
        for (const char *column :
            { "NIMI", "NIMI_2", "NIMI_3", "KIRJELDUS", "KIRJELDUS_2", "KIRJELDUS_3", "SELGITUS_OMALE" })
            parts << registers::ContainingCondition(
                s + QLatin1Char('.') + QLatin1String(column), GetDataSet(), value);
        add(QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    }
    // Kept in a member because AfterRunQuery uses it to find the row whose code is exactly what
    // was typed.
    m_codeSearch = edKood->text().trimmed();
    if (!m_codeSearch.isEmpty()) {
        const QString collate = GetCollateClause(GetDataSet());
        // A percent sign makes the text a pattern: "AB%C" is compared with LIKE, while "AB" finds
        // the codes beginning with AB. Both sides are upper-cased, so "ab" finds them as well.
        const QString op = m_codeSearch.contains(QLatin1Char('%')) ? QStringLiteral("LIKE")
                                                                   : QStringLiteral("STARTING WITH");
        add(QStringLiteral("UPPER(%1.ART_ID%2) %3 ")
                .arg(s, collate.isEmpty() ? QString() : QLatin1Char(' ') + collate, op)
            + textParam(QStringLiteral("P_KOOD"), m_codeSearch.toUpper()));
    }
    // Unlike the code, a barcode has to match as a whole; the beginning alone finds nothing unless
    // a percent sign is typed, as in "4740%".
    const QString barcode = edJoonKood->text().trimmed();
    if (!barcode.isEmpty())
        add(QStringLiteral("%1.JOON_KOOD %2 ")
                .arg(s, barcode.contains(QLatin1Char('%')) ? QStringLiteral("LIKE") : QStringLiteral("="))
            + textParam(QStringLiteral("P_JOONKOOD"), barcode));
    // For the table the names of group, subgroup and supplier come from the joined tables G, S and
    // P. The view carries them as columns of its own, hence the two spellings in this and the next
    // two conditions.
    const QString group = edArtGrupp->text().trimmed();
    if (!group.isEmpty())
        add(numberOrName(group, s + QStringLiteral(".ART_G_ID"),
            table ? QStringLiteral("G.NIMI") : s + QStringLiteral(".ART_G_NIMI"), QStringLiteral("P_GRUPP")));
    const QString subGroup = edArtAllGrupp->text().trimmed();
    if (!subGroup.isEmpty())
        add(numberOrName(subGroup, s + QStringLiteral(".ART_SUB_ID"),
            table ? QStringLiteral("S.NIMI") : s + QStringLiteral(".ART_SUB_NIMI"),
            QStringLiteral("P_ALAMGRUPP")));
    const QString supplier = edHankija->text().trimmed();
    if (!supplier.isEmpty())
        add(numberOrName(supplier, table ? QStringLiteral("H.PART_ID") : s + QStringLiteral(".PART_ID"),
            table ? QStringLiteral("P.FULL_NAME") : s + QStringLiteral(".PART_NIMI"),
            QStringLiteral("P_HANKIJA")));
    const int material = dbcbPakendiMaterjal->currentData().toInt();
    // 0 is what currentData gives without a selected entry and restricts nothing, just like -2.
    // The count covers packages without an end date or ending today or later: for material 5 it
    // must be above 0, for -1 it must be 0, so an article whose packages have all expired is found
    // by -1. The bracket opened in the count is closed by the last piece.
    if (material != 0 && material != -2) {
        QString count
            = QStringLiteral("(select count(*) from MYYGI_PAKENDID MP where MP.ART_ID = %1.ART_ID and "
                             "(MP.MY_P_KUNI_KUUP is null or MP.MY_P_KUNI_KUUP >= CURRENT_DATE)")
                  .arg(s);
        if (material > 0)
            count += QStringLiteral(" and MP.PAK_MAT_ID = ") + bind(QStringLiteral("P_PAKMAT"), material);
        add(count + (material > 0 ? QStringLiteral(") > 0") : QStringLiteral(") = 0")));
    }
    if (cbAinultRetseptid->isChecked())
        add(QStringLiteral("exists (select 1 from ART_RETSEPT R where R.ART_ID = %1.ART_ID)").arg(s));
    // 2 leaves the base articles, 1 the others, and any other value restricts nothing. The
    // coalesce makes a null BAASARTIKKEL count as an ordinary article.
    if (BaseArticleFilter == 2)
        add(s + QStringLiteral(".BAASARTIKKEL>0"));
    else if (BaseArticleFilter == 1)
        add(QStringLiteral("COALESCE(%1.BAASARTIKKEL, 0)=0").arg(s));
    // isVisible is true only while the form itself is on screen, so a query run before the form is
    // shown does not contain this condition.
    if (panPilt->isVisible() && cbPiltOlemas->isChecked() != cbPiltPuudub->isChecked()) {
        // Asks whether a file hangs on the given article key. For a base article every file
        // counts; for others a file tied to a property value counts only if the article or its
        // base article has that value, and a file without such a tie always does.
        const auto counting = [&](const QString &key) {
            return QStringLiteral(
                "exists (select 1 from ITEM_INFO_FILES F where F.ART_ID = %2 and (%1.BAASARTIKKEL > 0 "
                "or F.ART_VAR_VAR_ID is null or exists (select 1 from ART_VAR_VALUES VV where "
                "VV.ART_VAR_VAR_ID = F.ART_VAR_VAR_ID and (VV.ART_ID = %1.ART_ID or VV.ART_ID = "
                "%1.BAAS_ART_ID))))")
                .arg(s, key);
        };
        // A variant also has the files of its base article. "Present" is therefore met by either
        // key, while "missing" demands that both find nothing.
        const QString own = counting(s + QStringLiteral(".ART_ID"));
        const QString base = counting(s + QStringLiteral(".BAAS_ART_ID"));
        if (cbPiltOlemas->isChecked())
            add(QStringLiteral("(%1 or %2)").arg(own, base));
        else
            add(QStringLiteral("(not %1 and not %2)").arg(own, base));
    }
    const QString properties = varFilterCondition();
    if (!properties.isEmpty()) add(properties);
    // Further conditions go through the same add and so get the right connector, whether or not a
    // search field was filled before them.
    AddConditions(s, add);

    auto &articles = articleData().Articles->quArtiklid;
    // The filter sits on the shared dataset and may have been changed from elsewhere, so it is set
    // to this list's tick before the rows are read.
    if (articles.Filtered() != cbAinultAktiivsed->isChecked())
        articles.setFiltered(cbAinultAktiivsed->isChecked());
    // The sorting has to be the last piece of the statement; a condition added after it would be a
    // syntax error.
    AppendOrderBy(sqlLines);
    UpdateMultiSelect();
}

// Returns the condition of the property filter, or an empty string when the filter is not offered,
// is hidden, or has no type chosen. It works on three tables: ART_VAR_USE (U) says where a
// property applies, ART_VAR_VALUES (V) holds the values, and ART_VAR_TYYBID (T) gives the kind of
// value.
QString TfmArtiklidList::varFilterCondition()
{
    if (!AllowVarFilter()) return QString();
    if (!panArtVarFilter->isVisible() && !s_varPanelShown) return QString();
    if (!panArtVarFilter->isVisibleTo(this) && !s_varPanelShown) return QString();
    const QString s = m_source == QLatin1String("ARTIKKEL") ? QStringLiteral("A") : m_source;
    // Decides whether a rule of use applies to the article. A null column in the rule means no
    // restriction: a rule with ART_G_ID 3 and the other two null applies to every article of group
    // 3.
    const QString applies
        = QStringLiteral("(U.ART_G_ID is null or U.ART_G_ID = %1.ART_G_ID) and (U.ART_SUB_ID is null or "
                         "U.ART_SUB_ID = %1.ART_SUB_ID) and (U.BAAS_ART_ID is null or U.BAAS_ART_ID = "
                         "%1.BAAS_ART_ID)")
              .arg(s);
    // The kind of the property decides which column holds its value. Only null or not null matters
    // here, so the casts merely bring the branches to text, and one character of the long text is
    // enough.
    const QString filled
        = QStringLiteral("(case T.ART_VAR_TYPE when 0 then V.ART_VAR_VALUE_0 when 1 then "
                         "cast(V.ART_VAR_VALUE_1 as varchar(30)) when 2 then cast(V.ART_VAR_VALUE_2 as "
                         "varchar(5)) when 3 then cast(V.ART_VAR_VAR_ID as varchar(12)) when 4 then "
                         "substring(V.ART_VAR_VALUE_4 from 1 for 1) end) is not null");
    const int mode = cbArtVarFiltTyyp->currentIndex();
    // Finds articles for which some property applies but has no value. Mode 1 considers just the
    // required properties, mode 2 all that apply. The value must be the article's own; one on its
    // base article does not help here, unlike in the comparison further down.
    if (mode == 1 || mode == 2)
        return QStringLiteral(
            "exists (select 1 from ART_VAR_USE U where %1%2 and not exists (select 1 from "
            "ART_VAR_VALUES V join ART_VAR_TYYBID T on T.ART_VAR_TYYP_ID = V.ART_VAR_TYYP_ID "
            "where V.ART_ID = %3.ART_ID and V.ART_VAR_TYYP_ID = U.ART_VAR_TYYP_ID and %4))")
            .arg(applies, mode == 1 ? QStringLiteral(" and U.ART_VAR_REQUIRED = 1") : QString(), s, filled);
    // The reverse of the two modes above: the article has a value of a property for which no rule
    // of use fits its group, subgroup or base article.
    if (mode == 3)
        return QStringLiteral(
            "exists (select 1 from ART_VAR_VALUES V where V.ART_ID = %1.ART_ID and not exists "
            "(select 1 from ART_VAR_USE U where U.ART_VAR_TYYP_ID = V.ART_VAR_TYYP_ID and %2))")
            .arg(s, applies);
    const int typeId = dbcbArtVarTyyp->currentData().toInt();
    if (typeId <= 0 || m_varType < 0) return QString();
    const QString column = QStringLiteral("V.") + TArticlePropsModule::ArtVarValueFieldName(m_varType, true);
    const QString type = bind(QStringLiteral("P_VARTYYP"), typeId);
    // In the comparison by type a variant is also found through the value of its base article. The
    // type's placeholder is kept in a variable because the "määramata" condition needs it twice
    // while it is bound once.
    const QString ofArticle
        = QStringLiteral("V.ART_VAR_TYYP_ID = %1 and (V.ART_ID = %2.ART_ID or V.ART_ID = %2.BAAS_ART_ID)")
              .arg(type, s);
    const QString op = cbArtVarVordlusTehe->currentText();
    // Having no value is not enough: the property must also apply to the article. Without the
    // second part the list would fill with articles that have nothing to do with the property.
    if (op == QStringLiteral("määramata"))
        return QStringLiteral(
            "not exists (select 1 from ART_VAR_VALUES V where %1 and %2 is not null) and exists "
            "(select 1 from ART_VAR_USE U where U.ART_VAR_TYYP_ID = %3 and %4)")
            .arg(ofArticle, column, type, applies);
    QString valueText = cbArtVarValue->currentText().trimmed();
    QString compare;
    // For these two kinds the combo shows a text while the table holds a number, so the text is
    // translated through the entry's data. A text that matches no entry becomes empty and is
    // handled like a missing value.
    const bool listed = m_varType == 2 || m_varType == 3;
    if (listed) {
        const int at = cbArtVarValue->findText(valueText);
        valueText = at >= 0 ? cbArtVarValue->itemData(at).toString() : QString();
    }
    // "määratud" with a value asks for exactly that value.
    const QString realOp = op == QStringLiteral("määratud") ? QStringLiteral("=") : op;
    if (!valueText.isEmpty()) {
        QString x;
        if (listed)
            x = bind(QStringLiteral("P_VARVAL"), valueText.toInt());
        else if (m_varType == 1) {
            const double number = StrToFloatChecked(TdmLaduMainData::NormalizeDecimalText(valueText));
            x = QStringLiteral("cast(%1 as double precision)").arg(bind(QStringLiteral("P_VARVAL"), number));
        } else
            x = SqlTextParam(QStringLiteral("P_VARVAL"), valueText)
                    .replace(QStringLiteral(":P_VARVAL"), bind(QStringLiteral("P_VARVAL"), valueText));
        // The long text is compared as a varchar, for which its first 32000 characters are taken;
        // whatever follows them does not influence the result.
        const QString target = m_varType == 4
            ? QStringLiteral("cast(substring(%1 from 1 for 32000) as varchar(32000))").arg(column)
            : column;
        compare = QStringLiteral(" and %1 %2 %3").arg(target, realOp, x);
    } else if (op != QStringLiteral("määratud")) {
        // An empty value is treated as the lowest one: "=", "<=" and "<" find rows whose column is
        // null, "<>" and ">" those with content, and ">=" adds nothing, so any row of the property
        // will do. The same holds for "määratud" without a value.
        if (realOp == QStringLiteral("=") || realOp == QStringLiteral("<=") || realOp == QStringLiteral("<"))
            compare = QStringLiteral(" and %1 is null").arg(column);
        else if (realOp == QStringLiteral("<>") || realOp == QStringLiteral(">"))
            compare = QStringLiteral(" and %1 is not null").arg(column);
    }
    return QStringLiteral("exists (select 1 from ART_VAR_VALUES V where %1%2)").arg(ofArticle, compare);
}

// Translates the sorted grid field into a column that the chosen source knows. The direction is
// descending only for DESC, in any case of letters; everything else sorts ascending.
void TfmArtiklidList::AppendOrderBy(QStringList &sqlLines)
{
    const QString s = m_source == QLatin1String("ARTIKKEL") ? QStringLiteral("A") : m_source;
    const QString field = SortedField();
    const QString direction = SortOrder().compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0
        ? QStringLiteral(" DESC")
        : QString();
    // A sort column cannot be passed as a parameter and is pasted into the text, so anything but a
    // plain identifier falls back to the order by code.
    if (field.isEmpty() || !IsPlainSqlIdentifier(field)) {
        sqlLines << QStringLiteral("ORDER BY %1.ART_ID").arg(s);
        return;
    }
    // Joined names are sorted where they come from: ART_G_NIMI becomes G.NIMI and, for the table,
    // KM_ID becomes AKM.KM_ID. BAASHIND_KM is calculated, so the price before VAT stands in for
    // it. A field of the table select that the dataset does not have falls back to the code.
    QString key;
    const bool table = m_source == QLatin1String("ARTIKKEL");
    if (field == QLatin1String("VIIMANE_OSTU_SOETUS") || field == QLatin1String("BAASHIND_PVAL")) {
        // These two columns exist in the select only while the prices are ticked. After the tick
        // is removed the grid may still be sorted by them, and naming them would make the query
        // fail, so no order is given.
        if (!cbNaitaViimastOstuHinda->isChecked()) return;
        key = field;
    } else if (table && field == QLatin1String("PART_NIMI"))
        key = QStringLiteral("P.FULL_NAME");
    else if (table && field == QLatin1String("ART_G_NIMI"))
        key = QStringLiteral("G.NIMI");
    else if (table && field == QLatin1String("ART_SUB_NIMI"))
        key = QStringLiteral("S.NIMI");
    else if (table && field == QLatin1String("ART_G_NIMI_2"))
        key = QStringLiteral("G2.NIMI");
    else if (table && field == QLatin1String("ART_G_NIMI_3"))
        key = QStringLiteral("G3.NIMI");
    else if (field == QLatin1String("BAASHIND_KM"))
        key = s + QStringLiteral(".BAASHIND");
    else if (table && !GetDataSet()->FindField(field))
        key = s + QStringLiteral(".ART_ID");
    else
        key = (table && field.startsWith(QLatin1String("KM_"))) ? QStringLiteral("AKM.") + field
                                                                : s + QLatin1Char('.') + field;
    sqlLines << QStringLiteral("ORDER BY ") + key + direction;
}

// Called with each query rather than in the constructor, because callers such as the finder's
// chooser set MultiChoice after the form was made. With several rows to choose, whole rows are
// selected and cells cannot be edited, so a click or key serves the selection.
void TfmArtiklidList::UpdateMultiSelect()
{
    const bool multi = MultiChoice != nullptr;
    DBGrid1->setSelectionMode(
        multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    DBGrid1->setSelectionBehavior(multi ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    if (multi) DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// Must follow BuildQuery, which fills m_params; each name recorded there also stands in the text
// it wrote.
void TfmArtiklidList::SetQueryParams(db::Query &query)
{
    for (const TFilterParam &p : m_params)
        query.ParamByName(p.name).setValue(p.value);
}

// Runs after each query and again when the active-only filter changes, so it must give the same
// result when repeated.
void TfmArtiklidList::AfterRunQuery()
{
    TfmLaduListBaas::AfterRunQuery();
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active()) return;
    for (const char *name : { "VIIMANE_OSTU_SOETUS", "BAASHIND_PVAL" })
        if (db::Field *f = ds->FindField(QLatin1String(name))) {
            // With the prices unticked these fields are normally absent and the loop skips them; a
            // field that is still there is hidden. The label ends in the base currency,
            // "BaasHindEUR" for instance, and the first letter of the name tells the two columns
            // apart.
            f->Visible = cbNaitaViimastOstuHinda->isChecked();
            const QString currency = registers::MainDataModule().GetBaseCurrency(QDate::currentDate());
            f->DisplayLabel = QString::fromLatin1(name[0] == 'V' ? "ViimaneOstuHind" : "BaasHind") + currency;
        }
    ArrangeGridColumns();
    // A search by code also finds longer codes: for "12" the rows may be 120, 12 and 1200, and the
    // current row is set to 12. All rows are fetched first, since the exact one may not have been
    // read yet.
    if (ds->RecordCount() > 1 && !m_codeSearch.isEmpty()) {
        ds->FetchAll();
        const int column = ds->FieldByName(QStringLiteral("ART_ID"))->Index();
        for (int r = 0; r < ds->RecordCount(); ++r)
            if (ds->textAt(r, column, false).trimmed().compare(m_codeSearch, Qt::CaseInsensitive) == 0) {
                ds->setRecNo(r);
                break;
            }
    }
}

// Gives both the choice and the order of the visible columns; ArrangeGridColumns hides every field
// missing from here. A new column of the select needs its name in this list to appear, and a name
// the query does not bring is simply passed over.
QStringList TfmArtiklidList::GridColumns() const
{
    return { QStringLiteral("ART_ID"), QStringLiteral("NIMI"), QStringLiteral("YHIK"),
        QStringLiteral("BAASHIND"), QStringLiteral("VAL_KOOD"), QStringLiteral("BAASHIND_KM"),
        QStringLiteral("ON_AKTIIVNE"), QStringLiteral("ART_G_NIMI"), QStringLiteral("ART_SUB_NIMI"),
        QStringLiteral("PART_NIMI"), QStringLiteral("JOON_KOOD"), QStringLiteral("LADUSTATUD"),
        QStringLiteral("PARTII_KOHUSTUSLIK"), QStringLiteral("ART_KASUTUS"), QStringLiteral("ART_AVALIK"),
        QStringLiteral("ART_TOOTJA_BRAND"), QStringLiteral("ART_G_ID_2"), QStringLiteral("ART_G_NIMI_2"),
        QStringLiteral("ART_G_ID_3"), QStringLiteral("ART_G_NIMI_3"), QStringLiteral("BAASARTIKKEL"),
        QStringLiteral("BAAS_ART_ID"), QStringLiteral("VIIMANE_OSTU_SOETUS"),
        QStringLiteral("BAASHIND_PVAL") };
}

void TfmArtiklidList::ArrangeGridColumns()
{
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || !DBGrid1Model) return;
    for (const auto &[name, label] :
        { std::pair { "BAASHIND", "BaasHind" }, std::pair { "BAASHIND_KM", "BaasHind_KM-ga" },
            std::pair { "ON_AKTIIVNE", "Aktiivne" }, std::pair { "JOON_KOOD", "Joonkood" },
            std::pair { "LADUSTATUD", "Ladustatud" }, std::pair { "PARTII_KOHUSTUSLIK", "Partiiarvestus" } })
        if (db::Field *f = ds->FindField(QLatin1String(name))) f->DisplayLabel = _(QString::fromUtf8(label));
    QHeaderView *header = DBGrid1->horizontalHeader();
    const QStringList designed = GridColumns();
    int place = 0;
    // The place advances only when a field was found, so absent columns, such as the prices while
    // unticked, leave no gap.
    for (const QString &name : designed) {
        for (int column = 0; column < DBGrid1Model->columnCount(); ++column) {
            db::Field *f = DBGrid1Model->fieldOfColumn(column);
            if (!f || f->FieldName() != name) continue;
            // moveSection works with positions on screen. After the first move these differ from
            // the column numbers of the model, hence the translation through visualIndex.
            header->moveSection(header->visualIndex(column), place++);
            break;
        }
    }
    // Everything else the query brings stays out of sight.
    for (int column = 0; column < DBGrid1Model->columnCount(); ++column) {
        db::Field *f = DBGrid1Model->fieldOfColumn(column);
        DBGrid1->setColumnHidden(column, !f || !designed.contains(f->FieldName()));
    }
    // Arranging is no move of the user's: the next title click sorts.
    ColumnMoved = false;
}

// Hands the choice to the caller. The single result comes from the current row and is taken before
// the walk over the selected rows, which moves the dataset; with an empty dataset the earlier
// results stay untouched.
void TfmArtiklidList::StoreSelection()
{
    TfmLaduListBaas::StoreSelection();
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    ChosenCode = db::col::trimmed(*ds, "ART_ID");
    ChosenName = db::col::trimmed(*ds, "NIMI");
    ChosenUnit = db::col::trimmed(*ds, "YHIK");
    ChosenIsBase = db::col::trimmed(*ds, "BAASARTIKKEL").toInt() > 0;
    ResultCode = ChosenCode;
    ResultName = ChosenName;
    if (!MultiChoice) return;
    const int back = ds->RecNo();
    QList<int> rows;
    for (const QModelIndex &index : DBGrid1->selectionModel()->selectedRows())
        rows << index.row();
    // The current row counts as chosen even when it is not part of the selection, so at least one
    // article is returned.
    if (!rows.contains(back)) rows << back;
    // Selected rows arrive in the order of selecting; sorted, the articles are handed over in the
    // order of the grid.
    std::sort(rows.begin(), rows.end());
    for (int r : rows) {
        ds->setRecNo(r);
        // Each article is passed as code and unit in one string, "A100=tk" for example, the form
        // that callers with a selection have to take apart.
        MultiChoice->append(
            db::col::trimmed(*ds, "ART_ID") + QLatin1Char('=') + db::col::trimmed(*ds, "YHIK"));
    }
    ds->setRecNo(back);
}

TfmListTransBaas::EditFormClass TfmArtiklidList::GetEditFormClass()
{
    return [this] { return new TfmArtikkel(this, GetDataSet()); };
}

// Gives the card its way back to this list, which it returns from ArticleList().
void TfmArtiklidList::PrepareEditForm(QDialog *form)
{
    TfmLaduListBaas::PrepareEditForm(form);
    if (auto *card = qobject_cast<TfmArtikkel *>(form)) card->SetArticleList(this);
}

void TfmArtiklidList::AddRecord()
{
    TfmLaduListBaas::AddRecord();
    articleData().ClearArtFilter();
}

int TfmArtiklidList::EditRecord()
{
    // Read before the card opens, because the dataset may stand on another row or carry another
    // code afterwards. The other modules are told only when the card ended with OK.
    const QString code = CurrentArtId();
    const int result = TfmLaduListBaas::EditRecord();
    if (result == ui::mrOk) warehouse::AnnounceArticleChanged(code);
    articleData().ClearArtFilter();
    return result;
}

// Deletes the current article, either simply or by putting another in its place everywhere. While
// the row is being edited the call only cancels the edit, and each question answered with no or
// cancel before the final step leaves the article as it is.
void TfmArtiklidList::DeleteRecord()
{
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active()) return;
    if (ds->Editing()) {
        ds->Cancel();
        return;
    }
    if (ds->IsEmpty()) return;
    const QString code = db::col::trimmed(*ds, "ART_ID");
    const QString name = db::col::trimmed(*ds, "NIMI");
    if (ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")),
            _(QStringLiteral("Kas soovite artiklit '")) + code + QStringLiteral("' '") + name
                + QStringLiteral("' ") + _(QStringLiteral("kustutada?")),
            ui::mbYes | ui::mbNo, ui::mbNo)
        != ui::mrYes)
        return;
    const QString caption = _(QStringLiteral("Artikli kustutamine"));
    // Yes leads to the choice of a replacement, No deletes without one, and Cancel, the default,
    // ends the whole action.
    const int answer = ui::messageBox(ui::mtConfirmation, caption,
        _(QStringLiteral("Kas soovite valida asendava artikli (asendab kustutatava artikli igal pool)?")),
        ui::mbYesNoCancel, ui::mbCancel);
    db::Transaction *transaction = GetTransaction();
    if (answer == ui::mrNo) {
        // Runs after a failed delete as well, before the error is passed on. CommitRetaining ends
        // the unit of work but keeps the transaction's context, so the open list remains usable.
        const auto finish = [transaction] {
            if (transaction && transaction->Active()) transaction->CommitRetaining();
        };
        try {
            ds->Delete();
        } catch (...) {
            finish();
            throw;
        }
        finish();
        return;
    }
    if (answer != ui::mrYes || !dmOtsijaLadu) return;
    // A base article may be replaced only by a base article and an ordinary one by an ordinary
    // one; 2 and 1 are the same numbers that BaseArticleFilter uses.
    const bool base = db::col::trimmed(*ds, "BAASARTIKKEL").toInt() > 0;
    QString replacementName, unit;
    const QString replacement = dmOtsijaLadu->ChooseArticle(QString(), transaction, nullptr,
        _(QStringLiteral("Asendava artikli valik")), false, base ? 2 : 1, false, &unit, &replacementName);
    if (replacement.isEmpty()) return;
    if (replacement == code) {
        ui::ShowMessage(_(QStringLiteral("Artiklit ei saa iseendaga asendada!")));
        return;
    }
    // What tells the two apart.
    int stocked[2] = { 0, 0 }, extra[2] = { 0, 0 };
    {
        db::TransactionScope scope(*transaction, db::TransactionScope::Join);
        db::SqlStatement read(transaction);
        read.setSQL(
            QStringLiteral("select ART_ID, LADUSTATUD, LISAKULU_OPT from ARTIKKEL where ART_ID in (:A, :B)"));
        read.ParamByName(QStringLiteral("A")).setAsString(code);
        read.ParamByName(QStringLiteral("B")).setAsString(replacement);
        read.ExecQuery();
        while (!read.Eof()) {
            // The two rows may come in either order, so they are told apart by code: index 0 is
            // the article to be deleted, index 1 its replacement.
            const int i = read.AsString(0).trimmed() == code ? 0 : 1;
            stocked[i] = read.AsInteger(1);
            extra[i] = read.AsInteger(2);
            read.Next();
        }
        read.Close();
        scope.commit();
    }
    QString describe[2];
    static const char *const extraTexts[] = { "EI", "lisandub soetusele", "ei lisandu soetusele" };
    for (int i = 0; i < 2; ++i) {
        // Only differences are described. If the first article is stocked and the second is not,
        // the question shows "ladustatud: JAH (kaup)" beside the one and "ladustatud: EI (teenus)"
        // beside the other; if both are alike, nothing is added.
        if (stocked[0] != stocked[1])
            describe[i] = stocked[i] ? _(QStringLiteral("ladustatud: JAH (kaup)"))
                                     : _(QStringLiteral("ladustatud: EI (teenus)"));
        if (extra[0] != extra[1]) {
            if (!describe[i].isEmpty()) describe[i] += QStringLiteral(", ");
            // The clamp keeps a stored number outside 0 to 2 from reading past the three texts.
            describe[i] += _(QStringLiteral("lisakulu artikkel: "))
                + _(QString::fromUtf8(extraTexts[std::clamp(extra[i], 0, 2)]));
        }
        if (!describe[i].isEmpty()) describe[i] = QStringLiteral("\r\n(") + describe[i] + QLatin1Char(')');
    }
    if (!describe[0].isEmpty()) describe[0] += QStringLiteral("\r\n");
    // Ends the reading before the question, which may stay open for long. The rollback further
    // down then takes back the replacement alone.
    if (transaction->Active()) transaction->CommitRetaining();
    TMyHourGlass wait;
    if (ui::messageBox(ui::mtWarning, caption,
            _(QStringLiteral("Kustutame artikli '")) + code + QStringLiteral("' '") + name
                + QStringLiteral("'") + describe[0]
                + _(QStringLiteral("\r\nja asendame igal pool seostes artikliga '")) + replacement
                + QStringLiteral("' '") + replacementName + QStringLiteral("'") + describe[1]
                + QStringLiteral(" ?") + _(QStringLiteral("\r\n\r\nNB! Kustutamine ei ole tagasi pööratav!")),
            ui::mbOKCancel, ui::mbCancel)
        != ui::mrOk)
        return;
    // Success is committed and the query run again, so the list no longer shows the replaced
    // article. On false everything done since the last commit is taken back.
    if (registers::PartnerMasterData().Articles->ReplaceArticle(code, replacement, *transaction)) {
        if (transaction->Active()) transaction->CommitRetaining();
        RunQuery(false);
    } else if (transaction->Active()) {
        transaction->RollbackRetaining();
    }
}

void TfmArtiklidList::UpdateButtons()
{
    // The price button depends on two things: the list must be open as the register, not as a
    // chooser, and the user name must equal kPriceViewerUser, which has to be in capitals like the
    // name it is compared with.
    TfmLaduListBaas::UpdateButtons();
    btHinnad->setVisible(RegisterMode
        && registers::MainDataModule().UserName.trimmed().toUpper() == warehouse::kPriceViewerUser);
}

void TfmArtiklidList::ClearSearch()
{
    TfmLaduListBaas::ClearSearch();
    cbArtVarFiltTyyp->setCurrentIndex(0);
    // This keeps the operator if it is still offered, so the next line has to set it back to
    // "määratud" explicitly.
    ChooseVarType(-1);
    cbArtVarVordlusTehe->setCurrentIndex(cbArtVarVordlusTehe->findText(QStringLiteral("määratud")));
}

void TfmArtiklidList::RegisterSortSettings()
{
    TfmLaduListBaas::RegisterSortSettings();
    for (QObject *control : std::initializer_list<QObject *> { edNimi, edKood, edJoonKood, edArtGrupp,
             edArtAllGrupp, edHankija, dbcbPakendiMaterjal, cbNaitaViimastOstuHinda, cbArtVarFiltTyyp,
             dbcbArtVarTyyp, cbArtVarVordlusTehe, cbArtVarValue })
        AddSaveControl(control, control->objectName(), QString());
    // The active-only box is registered with "1", in keeping with the tick that build gives it;
    // the others get an empty text.
    AddSaveControl(cbAinultAktiivsed, cbAinultAktiivsed->objectName(), QStringLiteral("1"));
}

QString TfmArtiklidList::GetSettingsSection()
{
    // The search is not remembered between lists.
    return QString();
}

bool TfmArtiklidList::FormShortCut(QKeyEvent *key)
{
    // Takes Ctrl+J alone: with Shift or Alt held as well the key goes on to the base class. Other
    // modifiers, such as the keypad's, are masked out and do not matter.
    if (key->key() == Qt::Key_J
        && (key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier))
            == Qt::ControlModifier) {
        Guarded([this] { btLaojaakClick(); });
        return true;
    }
    return TfmLaduListBaas::FormShortCut(key);
}

void TfmArtiklidList::btLaojaakClick()
{
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty() || !dmOtsijaLadu) return;
    const QString code = db::col::trimmed(*ds, "ART_ID");
    // Articles that are not stocked, services for example, have no stock to show, so the user gets
    // a message instead of the window.
    if (db::col::trimmed(*ds, "LADUSTATUD").toInt() != 1) {
        ui::ShowMessage(_(QStringLiteral("Artikkel '")) + code + _(QStringLiteral("' ei ole ladustatav")));
        return;
    }
    bool ok = false;
    const int warehouse
        = ProgramPreferences() ? ProgramPreferences()->DefaultWarehouse.trimmed().toInt(&ok) : 0;
    // -1 stands for no default warehouse. It is passed when there are no preferences or their text
    // is not a number; a number in the text is passed on as it is.
    dmOtsijaLadu->ShowArtStock(code, *GetTransaction(), ok ? warehouse : -1);
}

void TfmArtiklidList::btHinnadClick()
{
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty() || !dmOtsijaLadu) return;
    dmOtsijaLadu->ShowArtPrices(db::col::trimmed(*ds, "ART_ID"), *GetTransaction());
}

void ShowArtiklidList(int readOnly)
{
    ShowListForm<TfmArtiklidList>(&registers::MainDataModule().trBaasAndmed, true, readOnly, true, true);
}
