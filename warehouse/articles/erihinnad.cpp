/*
 * Shows the special prices agreed with partners as an editable list for one partner, with its
 * delivery terms and history, and as a read-only summary across partners. The list, terms and
 * history forms work on query objects owned by the special prices module, so forms opened over the
 * same query share its current row and state. In the list, BuildQuery turns the search fields into
 * SQL and collects the values that SetQueryParams binds afterwards, so it must run first. The
 * summary window owns its query and transaction, is reached through a static Instance pointer, and
 * builds its SQL with a free function that uses positional placeholders.
 */
#include "warehouse/articles/erihinnad.h"

#include "common/dbcore/country.h"
#include "common/dbcore/datepickers.h"
#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/maindata.h"
#include "common/finders/filtertext.h"
#include "common/finders/otsija.h"
#include "common/masterdata/partnerprices.h"
#include "common/masterdata/partners.h"
#include "common/registers/listparts.h"
#include "common/registers/registerlinks.h"
#include "common/shell/conversions.h"
#include "common/shell/datasetfun.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"
#include "warehouse/articles/artgroups.h"
#include "warehouse/articles/pricelistprint.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

// The fields a grid shows, in this order; the others are hidden.
void showOnly(db::DataSet &ds, const std::vector<std::pair<const char *, const char *>> &shown)
{
    // Everything is hidden first, so a column that is later added to a SELECT stays out of the
    // grid until it is named in the list. Only Visible and DisplayLabel are touched here; the
    // fields keep their indexes.
    for (int i = 0; i < ds.FieldCount(); ++i)
        ds.Fields(i)->Visible = false;
    for (const auto &[name, label] : shown) {
        db::Field *f = ds.FindField(QLatin1String(name));
        // A name the dataset does not have is passed over, so one list can serve a query that
        // lacks some of the columns.
        if (!f) continue;
        f->Visible = true;
        f->DisplayLabel = _(QString::fromUtf8(label));
    }
}

// Makes one data-bound edit and adds it to the layout as a captioned row. Edit may be any widget
// class with setDataSource and setDataField, which lets plain edits and edits with a button share
// the code. The object name is "ed" plus the field name, so ART_ID gives "edART_ID", not the name
// of the C++ member that holds the widget.
template <class Edit>
Edit *priceEdit(QDialog &form, db::DataSet *ds, QFormLayout *layout, const char *caption, const char *field)
{
    auto *edit = new Edit(&form);
    edit->setObjectName(QStringLiteral("ed") + QLatin1String(field));
    edit->setDataSource(ds);
    edit->setDataField(QLatin1String(field));
    layout->addRow(_(QString::fromUtf8(caption)), edit);
    return edit;
}

// The button of a lookup edit: the finder's list for the field, writing the
// key and the name.
void lookupFor(TDBEditBtn *edit, bool readOnly)
{
    // The edit has no field while it is not bound to a dataset column; there is then nothing to
    // look up or write to.
    db::Field *field = edit->Field();
    if (!field) return;
    db::DataSet &ds = *field->dataSet();
    // The chosen key and name are written into the record, so a dataset that is only browsing is
    // switched to editing first. A record already being edited or inserted keeps its state, and
    // with it the values typed so far.
    if (ds.State() == db::DataSetState::Browse && !readOnly) ds.Edit();
    // The lookup runs in the dataset's own transaction when the dataset is a Query. For another
    // kind of dataset the cast gives null and no transaction is passed on.
    auto *query = dynamic_cast<db::Query *>(&ds);
    registers::Require(registers::Links().LookupField, "Valikuloend")(
        *field, edit->text(), query ? query->transaction() : nullptr, true);
}

// The module is dereferenced without a test, so ArticleMasterData().SpecialPrices must be set
// before a form in this code is constructed. The reference is to shared queries: closing one or
// changing its SQL affects every form that uses it.
TSpecialPricesModule &specialPrices()
{
    return *ArticleMasterData().SpecialPrices;
}

} // namespace

// --- TfmPartneriEriHinnad ---------------------------------------------------------------------

TfmPartneriEriHinnad::TfmPartneriEriHinnad(QWidget *owner)
    : TfmLaduListBaas(owner)
{
    build();
}

TfmPartneriEriHinnad::TfmPartneriEriHinnad(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmLaduListBaas(owner, transaction, registerMode, readOnly)
{
    build();
}

// Shared by both constructors. It adds the three search fields and two extra buttons to what the
// base list has already created, redirects the print button, and attaches the dataset last, when
// the widgets exist.
void TfmPartneriEriHinnad::build()
{
    setObjectName(QStringLiteral("fmPartneriEriHinnad"));
    setWindowTitle(_(QStringLiteral("Partneri erihinnad")));
    edArtKood = registers::AddSearchEdit(
        *this, SearchArea(), lbArtKood, _(QStringLiteral("Art.kood:")), "lbArtKood", "edArtKood");
    edArtNimi = registers::AddSearchEdit(
        *this, SearchArea(), lbArtNimi, _(QStringLiteral("Art.nimi:")), "lbArtNimi", "edArtNimi");
    edKehtivKuup = registers::AddSearchEdit(*this, SearchArea(), lbKehtivKuup,
        _(QStringLiteral("Kehtivuskuup:")), "lbKehtivKuup", "edKehtivKuup");
    btTarneTing = new QPushButton(_(QStringLiteral("Ta&rnetingimused")), Panel2);
    btTarneTing->setObjectName(QStringLiteral("btTarneTing"));
    btAjalugu = new QPushButton(_(QStringLiteral("Ajalugu")), Panel2);
    btAjalugu->setObjectName(QStringLiteral("btAjalugu"));
    btAjalugu->setToolTip(_(QStringLiteral("Partneri erihindade ajalugu")));
    // Both buttons are inserted at position 0, so the one inserted last ends up leftmost:
    // btTarneTing, then btAjalugu, then the buttons that were there before.
    if (auto *row = qobject_cast<QBoxLayout *>(Panel2->layout())) {
        row->insertWidget(0, btAjalugu);
        row->insertWidget(0, btTarneTing);
    }
    connect(btTarneTing, &QPushButton::clicked, this, [this] { Guarded([this] { btTarneTingClick(); }); });
    connect(btAjalugu, &QPushButton::clicked, this, [this] { Guarded([this] { btAjaluguClick(); }); });
    btPrint->setVisible(true);
    // Drops every connection from the print button to this form before the new one is made.
    // Otherwise a handler connected by the base class would also run on the same click.
    disconnect(btPrint, nullptr, this, nullptr);
    connect(btPrint, &QPushButton::clicked, this, [this] { Guarded([this] { PrintSpecialPrices(0); }); });
    SetDataSet(&specialPrices().quPartnEriHinnad);
}

// The SELECT shared by the list and by the refresh of a single row, so both return the same
// columns. It ends without WHERE or ORDER BY because each user appends its own. HIND_KM is worked
// out in SQL from the article's rate on the current date, not on the date the price is valid;
// coalesce counts a missing rate as 0, which leaves HIND_KM equal to HIND. The procedure takes its
// input from the price row, hence the join condition 1 = 1, and the left join keeps prices for
// which it returns nothing.
QString TfmPartneriEriHinnad::BaseSelect(const QString &countryCode)
{
    return QStringLiteral(
        "select PART_ART_ERIHIND.PA_AR_ER_ID, PART_ART_ERIHIND.PART_ID, PART_ART_ERIHIND.ART_ID,\n"
        "  ARTIKKEL.NIMI as ART_NIMI, PART_ART_ERIHIND.VAL_KOOD, PART_ART_ERIHIND.HIND,\n"
        "  cast(PART_ART_ERIHIND.HIND * (1 + coalesce(AKM.KM_MAAR, 0) / 100) as numeric(18,4)) as "
        "HIND_KM,\n"
        "  PART_ART_ERIHIND.FIX_HIND, PART_ART_ERIHIND.SOODUSTUS, PART_ART_ERIHIND.KEHTIV_ALATES,\n"
        "  PART_ART_ERIHIND.KEHTIV_KUNI, PART_ART_ERIHIND.MAX_MAKSE_PAEVI, PART_ART_ERIHIND.MIN_KOGUS,\n"
        "  ARTIKKEL.YHIK, PART_ART_ERIHIND.MADE, PART_ART_ERIHIND.MADE_BY, AKM.KM_ID, "
        "ARTIKKEL.ON_AKTIIVNE,\n"
        "  PARTNER.NIMI as PART_NIMI\n"
        "from PART_ART_ERIHIND\n"
        "left join ARTIKKEL on ARTIKKEL.ART_ID = PART_ART_ERIHIND.ART_ID\n"
        "left join PARTNER on PARTNER.PART_ID = PART_ART_ERIHIND.PART_ID\n"
        "left join GET_ART_KM_MAAR(PART_ART_ERIHIND.ART_ID, %1, CURRENT_DATE) AKM on 1 = 1")
        .arg(db::QuoteLiteral(countryCode));
}

// Puts the statement together from the partner condition and whichever search fields are filled
// in. Every value a search field adds goes into m_params under the name used in the SQL, and
// SetQueryParams later binds them by that name, so the two must stay in step. :PART_ID is not
// among them; its value does not come from SetQueryParams.
void TfmPartneriEriHinnad::BuildQuery(QStringList &sqlLines)
{
    // Values from the previous run must go, since a search field that has been emptied no longer
    // has its parameter in the SQL.
    m_params.clear();
    TdmLaduMainData &md = ArticleMasterData();
    const QString select = BaseSelect(md.Main->GetCompanyCountryCode());
    db::Query &prices = specialPrices().quPartnEriHinnad;
    // The refresh statement rereads one row by its key. It is assigned only when the text differs,
    // so repeated searches leave the query's refresh statement alone.
    const QString refresh = select + QStringLiteral(" where PA_AR_ER_ID = :PA_AR_ER_ID");
    if (prices.Update.RefreshSQL != refresh) prices.Update.RefreshSQL = refresh;
    sqlLines << select << QStringLiteral("WHERE") << QStringLiteral(" PART_ART_ERIHIND.PART_ID=:PART_ID");

    const QString name = edArtNimi->text().trimmed();
    if (!name.isEmpty()) {
        sqlLines << QStringLiteral("AND ") + CollatedColumn(QStringLiteral("ARTIKKEL.NIMI"), &prices)
                + QStringLiteral(" CONTAINING ") + SqlTextParam(QStringLiteral("ART_NIMI"), name);
        m_params.append({ QStringLiteral("ART_NIMI"), name });
    }
    const QString code = edArtKood->text();
    // The filter text may yield several parameters, and each is carried over to m_params. The
    // parentheses keep the resulting condition a single term of the AND chain, even if it contains
    // an OR.
    if (!code.trimmed().isEmpty()) {
        QList<TFilterParam> params;
        sqlLines << QStringLiteral("AND (")
                + FilterTextToParamSQL(code, QStringLiteral("PART_ART_ERIHIND.ART_ID"), true, fvkText, true,
                    QStringLiteral("ART_ID"), params)
                + QStringLiteral(")");
        for (const TFilterParam &p : params)
            m_params.append({ p.name, p.value });
    }
    const QString day = edKehtivKuup->text().trimmed();
    // A missing start or end date means the price is open on that side, and both bounds are
    // inclusive: a price valid from 01.03 to 31.03 is found for either of those days. :KEHTIV_KUUP
    // stands twice in the SQL but is one named parameter, so it is added once.
    if (!day.isEmpty()) {
        const QString text = ::NormalizeDateText(md.NormalizeDateText(day));
        const QDate date = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
        sqlLines << QStringLiteral(
            "AND (PART_ART_ERIHIND.KEHTIV_ALATES is null or PART_ART_ERIHIND.KEHTIV_ALATES "
            "<= :KEHTIV_KUUP)")
                 << QStringLiteral("AND (PART_ART_ERIHIND.KEHTIV_KUNI is null or "
                                   "PART_ART_ERIHIND.KEHTIV_KUNI >= :KEHTIV_KUUP)");
        m_params.append({ QStringLiteral("KEHTIV_KUUP"), date });
    }
    sqlLines << QStringLiteral("ORDER BY PART_ART_ERIHIND.ART_ID");
}

// Binds what BuildQuery collected. Dates go through setAsDate so that they reach the database as
// dates; the other values are passed on as they are.
void TfmPartneriEriHinnad::SetQueryParams(db::Query &query)
{
    for (const TParam &p : m_params) {
        if (p.value.typeId() == QMetaType::QDate)
            query.ParamByName(p.name).setAsDate(p.value.toDate());
        else
            query.ParamByName(p.name).setValue(p.value);
    }
}

// Sets up the columns after each run. The base class goes first, and without an open dataset there
// are no fields to set up.
void TfmPartneriEriHinnad::AfterRunQuery()
{
    TfmLaduListBaas::AfterRunQuery();
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active()) return;
    showOnly(*ds,
        { { "ART_ID", "ArtKood" }, { "ART_NIMI", "ArtikliNimi" }, { "VAL_KOOD", "Val" }, { "HIND", "Hind" },
            { "HIND_KM", "Hind KM-ga" }, { "FIX_HIND", "FiksHind" }, { "SOODUSTUS", "Soodustus %" },
            { "KEHTIV_ALATES", "KehtivAlates" }, { "KEHTIV_KUNI", "KehtivKuni" },
            { "MAX_MAKSE_PAEVI", "MaxMaksePäevi" }, { "MIN_KOGUS", "MinKogus" }, { "YHIK", "Ühik" },
            { "MADE", "Lisatud" }, { "MADE_BY", "Kasutaja" }, { "ON_AKTIIVNE", "ArtikkelAktiivne" } });
    // Prices, discount and quantity are shown with four decimals, which matches the numeric(18,4)
    // cast of HIND_KM. FieldByName is used because BaseSelect returns these columns in every case.
    for (const char *name : { "HIND", "HIND_KM", "SOODUSTUS", "MIN_KOGUS" })
        ds->FieldByName(QLatin1String(name))->DisplayFormat = QStringLiteral("#,##0.0000");
}

void TfmPartneriEriHinnad::StoreSelection()
{
}

void TfmPartneriEriHinnad::RegisterSortSettings()
{
    TfmLaduListBaas::RegisterSortSettings();
    AddSaveControl(edArtKood, QStringLiteral("ART_ID"), QString());
    AddSaveControl(edArtNimi, QStringLiteral("ART_NIMI"), QString());
    AddSaveControl(edKehtivKuup, QStringLiteral("KEHTIV_KUUP"), QString());
}

// The returned function asks for the dataset when the edit form is made, not now. The form edits
// the list's own dataset, and so its current row.
TfmListTransBaas::EditFormClass TfmPartneriEriHinnad::GetEditFormClass()
{
    return [this] { return new TfmPartneriEriHindEdit(this, GetDataSet()); };
}

// The terms list works in this list's transaction and takes over its read-only mode, so a list
// opened for viewing does not lead to editable terms.
void TfmPartneriEriHinnad::btTarneTingClick()
{
    ShowListForm<TfmPartEriHinTarneTing>(GetTransaction(), true, ReadOnlyMode, true, true);
}

// Opens the history as a modal window, placed on the version that matches the current price. With
// no current row the id stays 0, Locate is skipped and the history opens where its query stands.
void TfmPartneriEriHinnad::btAjaluguClick()
{
    db::DataSet *ds = GetDataSet();
    int id = 0;
    QString article;
    if (ds && ds->Active() && !ds->IsEmpty()) {
        id = ds->FieldByName(QStringLiteral("PA_AR_ER_ID"))->AsInteger();
        article = ds->FieldByName(QStringLiteral("ART_ID"))->AsString();
    }
    TfmPartEriHindadeAjalugu *history = TfmListBaas::NewList<TfmPartEriHindadeAjalugu>(this);
    // The window is deleted on every way out, also when Locate or the modal run throws.
    const auto free = qScopeGuard([history] { delete history; });
    if (id > 0) history->Locate(id, article);
    ui::execModal(history);
}

// Prints for the partner of the current row; the list is filtered by one PART_ID, so any row gives
// the same partner. Returns false when printing is not allowed or there is no row to take the
// partner from. The call needs its namespace because this method has the same name and would hide
// the function.
bool TfmPartneriEriHinnad::PrintSpecialPrices(int option)
{
    if (!CanPrint()) return false;
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return false;
    return warehouse::PrintSpecialPrices(
        ds->FieldByName(QStringLiteral("PART_ID"))->AsInteger(), option, this);
}

// --- TfmPartneriEriHindEdit -------------------------------------------------------------------

TfmPartneriEriHindEdit::TfmPartneriEriHindEdit(QWidget *owner, db::DataSet *prices)
    : TfmSimpleEditBaas(owner, prices)
{
    setObjectName(QStringLiteral("fmPartneriEriHindEdit"));
    setWindowTitle(_(QStringLiteral("Partneri erihind")));
    auto *layout = new QFormLayout(Panel1);
    edArtId = priceEdit<TDBEdit>(*this, prices, layout, "ArtikliKood", "ART_ID");
    edArtNimi = priceEdit<TDBEditBtn>(*this, prices, layout, "ArtikliNimi", "ART_NIMI");
    // The name is picked from a list rather than just typed, since lookupFor writes the article's
    // key together with its name.
    edArtNimi->OnBtnClick = [this](QObject *) { lookupFor(edArtNimi, false); };
    edValKood = priceEdit<TDBEdit>(*this, prices, layout, "Valuuta", "VAL_KOOD");
    edHind = priceEdit<TDBEdit>(*this, prices, layout, "Hind", "HIND");
    edHindKm = priceEdit<TDBEdit>(*this, prices, layout, "Hind KMga", "HIND_KM");
    edSoodustus = priceEdit<TDBEdit>(*this, prices, layout, "Soodustuse %", "SOODUSTUS");
    edAlates = priceEdit<TDBEdit>(*this, prices, layout, "KehtivAlatesKuup", "KEHTIV_ALATES");
    edKuni = priceEdit<TDBEdit>(*this, prices, layout, "KehtivKuniKuup", "KEHTIV_KUNI");
    edMaksePaevi = priceEdit<TDBEdit>(*this, prices, layout, "MaxMaksepäevi", "MAX_MAKSE_PAEVI");
    edMinKogus = priceEdit<TDBEdit>(*this, prices, layout, "MinKogus", "MIN_KOGUS");
    cbFixHind = new TDBCheckBox(_(QStringLiteral("Fikseeritud hind")), this);
    cbFixHind->setObjectName(QStringLiteral("cbFixHind"));
    cbFixHind->setToolTip(_(QStringLiteral("Fikseeritud kokkuleppehind: üldhinnakirjast/soodushinnakirjast "
                                           "soodsama hinna otsimine ei ole lubatud")));
    cbFixHind->setDataSource(prices, QStringLiteral("FIX_HIND"));
    layout->addRow(QString(), cbFixHind);
    btTarneTing = new QPushButton(_(QStringLiteral("Tarnetingimused")), this);
    btTarneTing->setObjectName(QStringLiteral("btTarneTing"));
    layout->addRow(QString(), btTarneTing);
    // An error is shown here, because an exception must not leave a slot and pass through Qt's
    // event handling.
    connect(btTarneTing, &QPushButton::clicked, this, [this] {
        try {
            btTarneTingClick();
        } catch (...) {
            ui::showCurrentException();
        }
    });
}

// The terms open in the transaction of the edited price, so they see the price record as this
// form's dataset does. If the dataset is not a Query, no transaction is handed over.
void TfmPartneriEriHindEdit::btTarneTingClick()
{
    auto *query = dynamic_cast<db::Query *>(MainDataSource);
    ShowListForm<TfmPartEriHinTarneTing>(query ? query->transaction() : nullptr, true, 0, true, true);
}

// --- delivery terms ------------------------------------------------------------------------------

TfmPartEriHinTarneTing::TfmPartEriHinTarneTing(QWidget *owner)
    : TfmLaduListBaas(owner)
{
    build();
}

TfmPartEriHinTarneTing::TfmPartEriHinTarneTing(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmLaduListBaas(owner, transaction, registerMode, readOnly)
{
    build();
}

// The statement is taken from the module's query here, before the first run, and BuildQuery
// returns it unchanged each time. This list therefore adds no search conditions of its own.
void TfmPartEriHinTarneTing::build()
{
    setObjectName(QStringLiteral("fmPartEriHinTarneTing"));
    setWindowTitle(_(QStringLiteral("Partneri erihinna tarnetingimused")));
    Panel1->hide();
    m_select = specialPrices().quPartnEriHTarneTing.SQL;
    SetDataSet(&specialPrices().quPartnEriHTarneTing);
}

void TfmPartEriHinTarneTing::BuildQuery(QStringList &sqlLines)
{
    sqlLines << m_select;
}

void TfmPartEriHinTarneTing::AfterRunQuery()
{
    TfmLaduListBaas::AfterRunQuery();
    if (db::DataSet *ds = GetDataSet(); ds && ds->Active())
        showOnly(
            *ds, { { "TARNE_T_NIMI", "TarneTingimus" }, { "MADE", "Lisatud" }, { "MADE_BY", "Kasutaja" } });
}

TfmListTransBaas::EditFormClass TfmPartEriHinTarneTing::GetEditFormClass()
{
    return [this] { return new TfmPartEriHTarneTEdit(this, GetDataSet()); };
}

// Edits a single delivery term. Its one field is a lookup, so the term is chosen from a list and
// its key is written along with the name.
TfmPartEriHTarneTEdit::TfmPartEriHTarneTEdit(QWidget *owner, db::DataSet *terms)
    : TfmSimpleEditBaas(owner, terms)
{
    setObjectName(QStringLiteral("fmPartEriHTarneTEdit"));
    setWindowTitle(_(QStringLiteral("Erihinna tarnetingimus")));
    auto *layout = new QFormLayout(Panel1);
    edTarneTNimi = priceEdit<TDBEditBtn>(*this, terms, layout, "Tarnetingimus", "TARNE_T_NIMI");
    edTarneTNimi->setMinimumWidth(260);
    edTarneTNimi->OnBtnClick = [this](QObject *) { lookupFor(edTarneTNimi, false); };
}

// --- history ---------------------------------------------------------------------------------------

TfmPartEriHindadeAjalugu::TfmPartEriHindadeAjalugu(QWidget *owner)
    : TfmListBaas(owner)
{
    // The history query is shared and may still be open from before, so it is closed and opened
    // again to read the current rows. Its columns can be chosen only after Open, when the fields
    // exist. Both grids refuse editing, as the history is for viewing only.
    setObjectName(QStringLiteral("fmPartEriHindadeAjalugu"));
    setWindowTitle(_(QStringLiteral("Partneri erihindade ajalugu")));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    Panel1->hide();
    btPrint->setVisible(true);
    btEkspordi->setVisible(true);
    TSpecialPricesModule &sp = specialPrices();
    db::Query &history = sp.quPartnEriHinnadAjalugu;
    if (history.Active()) history.Close();
    history.Open();
    showOnly(history,
        { { "ART_ID", "ArtKood" }, { "ART_NIMI", "ArtikliNimi" }, { "VAL_KOOD", "Val" }, { "HIND", "Hind" },
            { "HIND_KM", "Hind KM-ga" }, { "FIX_HIND", "FiksHind" }, { "SOODUSTUS", "Soodustus %" },
            { "KEHTIV_ALATES", "KehtivAlates" }, { "KEHTIV_KUNI", "KehtivKuni" },
            { "MAX_MAKSE_PAEVI", "MaxMaksePäevi" }, { "MIN_KOGUS", "MinKogus" }, { "MADE", "Lisatud" },
            { "MADE_BY", "Kasutaja" }, { "DELETED", "Kustutatud" }, { "DELETED_BY", "Kustutaja" },
            { "KEHTIV", "Kehtiv" } });
    SetDataSet(&history);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // The delivery terms of the chosen version under the splitter.
    auto *lower = new QWidget(this);
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(new QLabel(_(QStringLiteral("   Erihinna tarnetingimuste ajalugu:")), lower));
    DBGrid2 = new TDataSetGrid(lower);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    db::Query &terms = sp.quPartnEriHTarneTingAjal;
    // This constructor does not open the terms query itself; its columns are set only if it is
    // active by now, after the history was opened.
    if (terms.Active())
        showOnly(terms,
            { { "TARNE_T_NIMI", "TarneTingimus" }, { "MADE", "Lisatud" }, { "MADE_BY", "Kasutaja" },
                { "DELETED", "Kustutatud" }, { "DELETED_BY", "Kustutaja" }, { "KEHTIV", "Kehtiv" } });
    DBGrid2Model = new db::DataSetModel(&terms, DBGrid2);
    DBGrid2->setModel(DBGrid2Model);
    lowerLayout->addWidget(DBGrid2);
    // The splitter takes the grid's place in the layout before the grid is moved into it. In the
    // other order the grid would already have left the layout and its position would be lost.
    if (QWidget *parent = DBGrid1->parentWidget(); parent && parent->layout()) {
        auto *splitter = new QSplitter(Qt::Vertical, parent);
        parent->layout()->replaceWidget(DBGrid1, splitter);
        splitter->addWidget(DBGrid1);
        splitter->addWidget(lower);
    }
}

// The query belongs to the module and outlives the form, so the form lets go of it first and then
// closes it. An exception that escaped a destructor would end the program, so an error from
// closing is dropped.
TfmPartEriHindadeAjalugu::~TfmPartEriHindadeAjalugu()
{
    SetDataSet(nullptr);
    try {
        specialPrices().quPartnEriHinnadAjalugu.Close();
    } catch (...) {
    }
}

// Moves to the row that is currently valid for the given price. Only rows with KEHTIV equal to 1
// count. A match on the price id wins at once; failing that, the first valid row of the same
// article is used. If row 2 has the article and row 5 the id, the result is row 5; without row 5
// it is row 2. With no match the current row stays.
void TfmPartEriHindadeAjalugu::Locate(int specialPriceId, const QString &articleId)
{
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active()) return;
    // The loop goes by RecordCount, so the remaining rows are fetched first; otherwise a match
    // further down could be missed.
    ds->FetchAll();
    // Column positions are looked up once, before the loop, and valueAt then reads the rows
    // without moving the current record.
    const int id = ds->FieldByName(QStringLiteral("PA_AR_ER_ID"))->Index();
    const int art = ds->FieldByName(QStringLiteral("ART_ID"))->Index();
    const int current = ds->FieldByName(QStringLiteral("KEHTIV"))->Index();
    int byArticle = -1;
    for (int row = 0; row < ds->RecordCount(); ++row) {
        if (ds->valueAt(row, current).toInt() != 1) continue;
        if (ds->valueAt(row, id).toInt() == specialPriceId) {
            ds->setRecNo(row);
            return;
        }
        if (byArticle < 0 && ds->valueAt(row, art).toString().trimmed() == articleId.trimmed())
            byArticle = row;
    }
    if (byArticle >= 0) ds->setRecNo(byArticle);
}

// Adds the lower grid to the export under its own title; the base class then adds its part, so the
// terms are registered first.
bool TfmPartEriHindadeAjalugu::FillExport(TBaasTxtExport &exporter)
{
    exporter.AddGrid(DBGrid2, _(QStringLiteral("Tarnetingimused")));
    return TfmListBaas::FillExport(exporter);
}

// --- the summary ------------------------------------------------------------------------------------

TfmEriHinnadKoond *TfmEriHinnadKoond::Instance = nullptr;

// Builds the summary's SQL and fills params with one value for each "?" in the text, in the same
// order. Each condition must therefore be added together with its values. An empty filter adds no
// condition, and with all three empty the statement returns the prices of every partner. Throws
// when the date cannot be read or the partner is not a whole number.
QString EriHinnadKoondSql(TdmLaduMainData &md, const TEriHinnadKoondFilter &filter, QList<QVariant> &params)
{
    params.clear();
    QStringList where;
    const QString day = filter.date.trimmed();
    if (!day.isEmpty()) {
        const QString text = md.Main->ExpandDateText(day);
        const QDate date = QDate::fromString(::NormalizeDateText(text), QStringLiteral("dd.MM.yyyy"));
        // A date that cannot be read stops the search with a message instead of being sent on as
        // an empty value.
        if (!date.isValid()) throw EConvertError(_(QStringLiteral("Vigane kuupäev: ")) + day);
        where << QStringLiteral(
            "(PART_ART_ERIHIND.KEHTIV_ALATES is null or PART_ART_ERIHIND.KEHTIV_ALATES <= ?)")
              << QStringLiteral(
                     "(PART_ART_ERIHIND.KEHTIV_KUNI is null or PART_ART_ERIHIND.KEHTIV_KUNI >= ?)");
        // The day is added twice because positional placeholders cannot be shared: one value is
        // for the start bound, one for the end bound.
        params << date << date;
    }
    const QString partner = filter.partner.trimmed();
    if (!partner.isEmpty()) {
        bool ok = false;
        const int id = partner.toInt(&ok);
        // The filter takes the partner's code, not the name. Text such as "12a", or a number too
        // large for an int, fails the conversion and is reported.
        if (!ok)
            throw EAppError(
                _(QStringLiteral("Partneri filtris peab olema partneri kood (täisarv): ")) + partner);
        where << QStringLiteral("PART_ART_ERIHIND.PART_ID = ?");
        params << id;
    }
    // The article must match exactly here. SqlTextParam writes a named parameter, :X, which is
    // turned into "?" to fit the positional scheme of the other conditions.
    const QString article = filter.article.trimmed();
    if (!article.isEmpty()) {
        where << QStringLiteral("PART_ART_ERIHIND.ART_ID = ")
                + SqlTextParam(QStringLiteral("X"), article)
                      .replace(QStringLiteral(":X"), QStringLiteral("?"));
        params << article;
    }
    QString sql = QStringLiteral(
        "select PART_ART_ERIHIND.PA_AR_ER_ID, PART_ART_ERIHIND.PART_ID, PARTNER.FULL_NAME as PART_NIMI,\n"
        "  PART_ART_ERIHIND.ART_ID, ARTIKKEL.NIMI as ART_NIMI, PART_ART_ERIHIND.VAL_KOOD, "
        "PART_ART_ERIHIND.HIND,\n"
        "  cast(PART_ART_ERIHIND.HIND * (1 + coalesce(AKM.KM_MAAR, 0) / 100) as numeric(18,4)) as HIND_KM,\n"
        "  PART_ART_ERIHIND.FIX_HIND, PART_ART_ERIHIND.SOODUSTUS, PART_ART_ERIHIND.KEHTIV_ALATES,\n"
        "  PART_ART_ERIHIND.KEHTIV_KUNI, PART_ART_ERIHIND.MAX_MAKSE_PAEVI, PART_ART_ERIHIND.MIN_KOGUS,\n"
        "  ARTIKKEL.YHIK, PARTNER.DEF_SOODUSTUS as PART_SOODUSTUS, HK_PAIS.NIMI as PART_HINNAKIRI,\n"
        "  PART_ART_ERIHIND.MADE, PART_ART_ERIHIND.MADE_BY, AKM.KM_ID, ARTIKKEL.ON_AKTIIVNE\n"
        "from PART_ART_ERIHIND\n"
        "left join ARTIKKEL on ARTIKKEL.ART_ID = PART_ART_ERIHIND.ART_ID\n"
        "left join PARTNER on PARTNER.PART_ID = PART_ART_ERIHIND.PART_ID\n"
        "left join HK_PAIS on HK_PAIS.HK_ID = PARTNER.DEF_HK_ID\n"
        "left join GET_ART_KM_MAAR(PART_ART_ERIHIND.ART_ID, %1, CURRENT_DATE) AKM on 1 = 1\n")
                      .arg(db::QuoteLiteral(md.Main->GetCompanyCountryCode()));
    if (!where.isEmpty())
        sql += QStringLiteral("where ") + where.join(QStringLiteral("\n  and ")) + QLatin1Char('\n');
    sql += QStringLiteral(
        "order by PART_ART_ERIHIND.PART_ID, PART_ART_ERIHIND.ART_ID, PART_ART_ERIHIND.MADE");
    return sql;
}

// The query is made on the window's own transaction, so reading here is independent of the edit
// forms. No search is run at this point: the grid stays empty until the user asks for one.
TfmEriHinnadKoond::TfmEriHinnadKoond(TdmLaduMainData &md, QWidget *parent)
    : TfmMDIBaas(parent)
    , m_md(md)
    , m_transaction(std::make_unique<db::Transaction>(&md.Main->dbFirma))
{
    setObjectName(QStringLiteral("fmEriHinnadKoond"));
    setWindowTitle(_(QStringLiteral("Partnerite erihindade koond")));
    Instance = this;
    // With read committed, a later search sees what others have committed in the meantime,
    // although the transaction stays open from one search to the next.
    m_transaction->Params = db::ReadCommittedWait();
    m_query = std::make_unique<db::Query>(&md.Main->dbFirma, m_transaction.get());
    m_query->Name = QStringLiteral("quKoond");
    m_query->ReadOnly = true;
    trKoond = m_transaction.get();
    quKoond = m_query.get();
    if (mnuTeabeSysteem) mnuTeabeSysteem->menuAction()->setVisible(false);

    auto *filters = new QHBoxLayout;
    // Makes a labelled filter edit. The label becomes its buddy, and the window is installed as
    // its event filter so that Enter can start the search.
    const auto filter = [&](const char *caption, const char *name) {
        auto *label = new QLabel(_(QString::fromUtf8(caption)), this);
        auto *edit = new TEditBtn(this);
        edit->setObjectName(QLatin1String(name));
        label->setBuddy(edit);
        edit->installEventFilter(this);
        filters->addWidget(label);
        filters->addWidget(edit, 1);
        return edit;
    };
    edPartnerFilt = filter("Partner:", "edPartnerFilt");
    edArtikkelFilt = filter("Artikkel:", "edArtikkelFilt");
    edKuupFilt = filter("Seisuga:", "edKuupFilt");
    btOtsi = new QPushButton(_(QStringLiteral("O&tsi")), this);
    btPuhasta = new QPushButton(_(QStringLiteral("&Puhasta")), this);
    filters->addWidget(btOtsi);
    filters->addWidget(btPuhasta);
    ClientLayout()->addLayout(filters);
    DBGrid1 = new TDataSetGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1Model = new db::DataSetModel(m_query.get(), DBGrid1);
    DBGrid1->setModel(DBGrid1Model);
    ClientLayout()->addWidget(DBGrid1, 1);

    // Runs an action and shows its error, so that no exception reaches Qt. The handlers below keep
    // their own copy, since they live on after the constructor returns.
    const auto guarded = [](const std::function<void()> &f) {
        try {
            f();
        } catch (...) {
            ui::showCurrentException();
        }
    };
    connect(btOtsi, &QPushButton::clicked, this, [this, guarded] { guarded([this] { RunQuery(); }); });
    connect(
        btPuhasta, &QPushButton::clicked, this, [this, guarded] { guarded([this] { btPuhastaClick(); }); });
    // Lets the user pick a value for a filter edit, starting from the text already in it. The key
    // goes into the edit, as the SQL compares codes, and the name into the tooltip.
    const auto choose = [this](TEditBtn *edit, int kind) {
        if (!dmOtsija) return;
        int intKey = 0;
        QString name, e1, e2, e3;
        const QString key = dmOtsija->FindByKind(
            kind, edit->text().trimmed(), trKoond, intKey, name, true, false, e1, e2, e3, nullptr, QString());
        // No key means nothing was chosen, and the filter stays as it was.
        if (key.isEmpty()) return;
        edit->setText(key);
        edit->setToolTip(name);
    };
    edPartnerFilt->OnBtnClick
        = [choose, guarded, this](QObject *) { guarded([&] { choose(edPartnerFilt, 14); }); };
    edArtikkelFilt->OnBtnClick
        = [choose, guarded, this](QObject *) { guarded([&] { choose(edArtikkelFilt, 9); }); };
    edKuupFilt->OnBtnClick = [this](QObject *) { m_md.Main->DatePickers->PickDateForControl(edKuupFilt); };
    SaveCompList()->AddControl(edPartnerFilt, QStringLiteral("PARTNER"), QString());
    SaveCompList()->AddControl(edArtikkelFilt, QStringLiteral("ARTIKKEL"), QString());
    SaveCompList()->AddControl(
        edKuupFilt, QStringLiteral("KUUPAEV"), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    edKuupFilt->setText(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
}

// Clears Instance so that the next request makes a new window instead of using a deleted one. The
// query is closed before its transaction is committed, and errors are dropped because they must
// not leave a destructor.
TfmEriHinnadKoond::~TfmEriHinnadKoond()
{
    if (Instance == this) Instance = nullptr;
    try {
        m_query->Close();
        if (m_transaction->InTransaction()) m_transaction->Commit();
    } catch (...) {
    }
}

// Reads the filters, rebuilds the statement and opens it. The query is closed first, so after a
// filter error it stays closed and Refresh does nothing until a search succeeds.
void TfmEriHinnadKoond::RunQuery()
{
    TMyHourGlassSQL wait;
    m_query->Close();
    QList<QVariant> params;
    QString sql = EriHinnadKoondSql(
        m_md, { edPartnerFilt->text(), edArtikkelFilt->text(), edKuupFilt->text() }, params);
    // Turns each "?" into a named parameter, from left to right. The new name has no "?" in it, so
    // the next search finds the following placeholder. With a date, partner 15 and article A1,
    // params holds four values: P0 and P1 are the day, P2 is 15 and P3 is A1.
    for (int i = 0; i < params.size(); ++i) {
        const int at = sql.indexOf(QLatin1Char('?'));
        sql.replace(at, 1, QStringLiteral(":P%1").arg(i));
    }
    m_query->setSQL(sql);
    // Values can be bound only after setSQL, when the query has parameters with these names.
    for (int i = 0; i < params.size(); ++i) {
        auto &p = m_query->ParamByName(QStringLiteral("P%1").arg(i));
        if (params[i].typeId() == QMetaType::QDate)
            p.setAsDate(params[i].toDate());
        else
            p.setValue(params[i]);
    }
    m_transaction->ensureStarted();
    m_query->Open();
    showOnly(*m_query,
        { { "PART_ID", "PART_ID" }, { "PART_NIMI", "PartneriNimi" }, { "ART_ID", "ArtKood" },
            { "ART_NIMI", "ArtikliNimi" }, { "VAL_KOOD", "Val" }, { "HIND", "Hind" },
            { "HIND_KM", "Hind KM-ga" }, { "FIX_HIND", "FiksHind" }, { "SOODUSTUS", "Soodust %" },
            { "KEHTIV_ALATES", "KehtivAlates" }, { "KEHTIV_KUNI", "KehtivKuni" },
            { "MAX_MAKSE_PAEVI", "MaxMaksePäevi" }, { "MIN_KOGUS", "MinKogus" }, { "YHIK", "Ühik" },
            { "PART_SOODUSTUS", "PartnSoodust %" }, { "PART_HINNAKIRI", "PartnHinnakiri" },
            { "MADE", "ErihindLisatud" }, { "MADE_BY", "Kasutaja" }, { "ON_AKTIIVNE", "ArtikkelAktiivne" } });
    // The columns and the display of FIX_HIND are set again after each Open, because they work on
    // the fields of the opened query.
    TFieldHandlers::BindJahEiField(*m_query, QStringLiteral("FIX_HIND"), false);
}

// The date goes back to today instead of becoming empty, so the cleared form again shows prices
// valid now. The tooltips hold the names of the chosen partner and article and must go with the
// codes. The grid keeps its rows until the next search.
void TfmEriHinnadKoond::btPuhastaClick()
{
    edPartnerFilt->clear();
    edPartnerFilt->setToolTip(QString());
    edArtikkelFilt->clear();
    edArtikkelFilt->setToolTip(QString());
    edKuupFilt->setText(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
}

// Repeats the search with the filters as they now stand, but only if results are already on show;
// a window not yet searched stays empty.
void TfmEriHinnadKoond::Refresh()
{
    if (m_query->Active()) RunQuery();
}

// The window may still be running its own handler when it closes, so deletion is left to the event
// loop. The destructor then clears Instance.
void TfmEriHinnadKoond::FormClose()
{
    TfmMDIBaas::FormClose();
    deleteLater();
}

// Enter in one of the three filter edits starts the search. Other keys and other widgets go on to
// the base class.
bool TfmEriHinnadKoond::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress
        && (watched == edPartnerFilt || watched == edArtikkelFilt || watched == edKuupFilt)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the numeric keypad carries KeypadModifier. It is masked out so that both Enter
        // keys work alike, while combinations with other modifiers are left to the test.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && IsShiftEmpty(key->modifiers() & ~Qt::KeypadModifier)) {
            try {
                RunQuery();
            } catch (...) {
                ui::showCurrentException();
            }
            // The key is used up even if the search failed; the error has already been shown.
            return true;
        }
    }
    return TfmMDIBaas::eventFilter(watched, event);
}

namespace warehouse
{

void ShowPartneriEriHinnad(db::Transaction *transaction, int readOnly)
{
    ShowListForm<TfmPartneriEriHinnad>(transaction, true, readOnly, true, true);
}

// Keeps a single summary window: an existing one is brought to the front with its filters and rows
// as they were. The area is used only when a new window is made.
TfmEriHinnadKoond *ShowEriHinnadKoond(QMdiArea *area)
{
    TfmEriHinnadKoond *window = TfmEriHinnadKoond::Instance;
    if (!window) {
        window = new TfmEriHinnadKoond(ArticleMasterData());
        window->ShowInMdiArea(area);
    }
    window->BringToFront();
    return window;
}

} // namespace warehouse
