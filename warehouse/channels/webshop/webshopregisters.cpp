/*
 * Sets up the three web-shop register lists and builds the edit forms behind them. A list's
 * constructor takes its dataset from the master data module and passes it to setUp; AfterRunQuery
 * then titles or hides the dataset's columns. The edit form is made over that same dataset, so
 * list and form share one current row and the form's bound controls work on the row the list
 * stands on. The forms are put together from a few helpers that bind a control to a column by
 * name, one layout row per call.
 */
#include "warehouse/channels/webshop/webshopregisters.h"

#include "common/finders/otsija.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/webshop.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace
{

// Throws instead of returning null, so a caller can use the reference unchecked. A list calls it
// from its constructor body: the throw then undoes the half-built window and no list appears.
TWebShopModule &wrShop()
{
    if (!dmLaduMainData || !dmLaduMainData->WebShop) throw EAppError(_(QStringLiteral("Andmemoodul puudub")));
    return *dmLaduMainData->WebShop;
}

// A closed dataset is left alone and a name without a field is skipped, so a table of titles may
// name a column the query does not bring. The titles go through fromUtf8 because they hold letters
// such as "ä"; the field names are plain ASCII.
void wrTitles(db::DataSet *ds, std::initializer_list<std::pair<const char *, const char *>> titles)
{
    if (!ds || !ds->Active()) return;
    for (const auto &[name, title] : titles)
        if (db::Field *f = ds->FindField(QLatin1String(name))) f->DisplayLabel = _(QString::fromUtf8(title));
}

// Only the Visible flag changes: a hidden id stays in the dataset and can still be read and
// written by code.
void wrHide(db::DataSet *ds, std::initializer_list<const char *> names)
{
    if (!ds || !ds->Active()) return;
    for (const char *name : names)
        if (db::Field *f = ds->FindField(QLatin1String(name))) f->Visible = false;
}

} // namespace

// --- the lists ------------------------------------------------------------------------------

void TfmVeebiPoeRegList::setUp(
    db::DataSet &dataSet, const QString &caption, const char *codeField, const char *nameField)
{
    // Both names are kept for StoreSelection, which reads them each time a row is chosen; they
    // have to be column names of the dataset given here.
    setWindowTitle(caption);
    m_codeField = QLatin1String(codeField);
    m_nameField = nameField ? QLatin1String(nameField) : QString();
    // Nothing to search by: the shop's registers are short.
    Panel1->hide();
    SetDataSet(&dataSet);
}

void TfmVeebiPoeRegList::BuildQuery(QStringList &sqlLines)
{
    // No condition and no parameter is added, so an edit in the search panel could not narrow
    // these lists even if the panel were shown.
    sqlLines << DesignSQL;
}

// The base stores its part first and the register's code and name are then written over it. On a
// closed or empty list the function stops before that, and the results stay as the base left them.
void TfmVeebiPoeRegList::StoreSelection()
{
    TfmLaduListBaas::StoreSelection();
    const db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    // The code goes out without surrounding blanks, " A1 " as "A1"; the name goes out as it is
    // stored.
    ResultCode = ds->FieldByName(m_codeField)->AsString().trimmed();
    ResultName = m_nameField.isEmpty() ? QString() : ds->FieldByName(m_nameField)->AsString();
}

TfmVeebiPoeTehinguLiigid::TfmVeebiPoeTehinguLiigid(QWidget *owner)
    : TfmVeebiPoeRegList(owner)
{
    setObjectName(QStringLiteral("fmVeebiPoeTehinguLiigid"));
    setUp(wrShop().quVeebiPoeTehinguLiigid, _("Veebipoe tehinguliigid"), "ORDER_TYPE", nullptr);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Differs from the constructor above only in what it passes to the base. The set-up is written out
// in both, so a change of dataset, caption or code field belongs in both.
TfmVeebiPoeTehinguLiigid::TfmVeebiPoeTehinguLiigid(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmVeebiPoeRegList(owner, transaction, registerMode, readOnly)
{
    setObjectName(QStringLiteral("fmVeebiPoeTehinguLiigid"));
    setUp(wrShop().quVeebiPoeTehinguLiigid, _("Veebipoe tehinguliigid"), "ORDER_TYPE", nullptr);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Labels sit on the field objects of the open dataset, hence the work here and not in the
// constructor. A column not named in the table keeps the label it has.
void TfmVeebiPoeTehinguLiigid::AfterRunQuery()
{
    wrTitles(GetDataSet(),
        { { "ORDER_TYPE", "Kood" }, { "KASUTA_VAIKIMISI", "Vaikimisi" },
            { "TEH_LIIK_KOOD", "Kauba väljastus" }, { "TEH_LIIK_NIMI", "Kauba väljastuse nimi" },
            { "ETTEM_TEH_LIIK_KOOD", "Ettemaksuteade" }, { "ETTEM_TEH_LIIK_NIMI", "Ettemaksuteate nimi" },
            { "TEH_LIIK_KOOD_KM", "Kauba väljastus KMga" },
            { "TEH_LIIK_NIMI_KM", "Kauba väljastuse nimi KMga" },
            { "ETTEM_TEH_LIIK_KOOD_KM", "Ettemaksuteade KMga" },
            { "ETTEM_TEH_LIIK_NIMI_KM", "Ettemaksuteate nimi KMga" },
            { "TELL_NR_TO_DOK_NR", "Tell.nr -> dok" }, { "TELL_NR_TO_ETTEM_DOK_NR", "Tell.nr -> ettem" } });
}

TfmListTransBaas::EditFormClass TfmVeebiPoeTehinguLiigid::GetEditFormClass()
{
    // Returns a maker, not a form: GetDataSet() is asked only when the form is made. The closure
    // holds this, so it must not be called once the list is gone.
    return [this] { return new TfmVeebiPoeTehinguLiik(this, GetDataSet()); };
}

TfmVeebiPoeMakseViisid::TfmVeebiPoeMakseViisid(QWidget *owner)
    : TfmVeebiPoeRegList(owner)
{
    setObjectName(QStringLiteral("fmVeebiPoeMakseViisid"));
    setUp(wrShop().quVeebiPoeMakseViisid, _("Veebipoe makseviisid"), "PAYMENT_METHODS_ID", "NAME");
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmVeebiPoeMakseViisid::TfmVeebiPoeMakseViisid(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmVeebiPoeRegList(owner, transaction, registerMode, readOnly)
{
    setObjectName(QStringLiteral("fmVeebiPoeMakseViisid"));
    setUp(wrShop().quVeebiPoeMakseViisid, _("Veebipoe makseviisid"), "PAYMENT_METHODS_ID", "NAME");
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmVeebiPoeMakseViisid::AfterRunQuery()
{
    wrTitles(GetDataSet(), { { "MAKSE_T_NIMI", "Maksetingimus" } });
    // The two ids are of no use to a reader; the payment term is shown by its name, MAKSE_T_NIMI,
    // instead.
    wrHide(GetDataSet(), { "PKONTO_ID", "MAKSE_T_ID" });
}

TfmListTransBaas::EditFormClass TfmVeebiPoeMakseViisid::GetEditFormClass()
{
    return [this] { return new TfmVeebiPoeMakseViis(this, GetDataSet()); };
}

TfmVeebiPoeTranspordiViisid::TfmVeebiPoeTranspordiViisid(QWidget *owner)
    : TfmVeebiPoeRegList(owner)
{
    setObjectName(QStringLiteral("fmVeebiPoeTranspordiViisid"));
    // Unlike the order types, this register has a name field, so a choice returns the id as the
    // code and NAME as the name.
    setUp(wrShop().quVeebiPoeTranspordiViisid, _("Transpordiviisid"), "W_TRANSPORT_METHODS_ID", "NAME");
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmVeebiPoeTranspordiViisid::TfmVeebiPoeTranspordiViisid(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmVeebiPoeRegList(owner, transaction, registerMode, readOnly)
{
    setObjectName(QStringLiteral("fmVeebiPoeTranspordiViisid"));
    setUp(wrShop().quVeebiPoeTranspordiViisid, _("Transpordiviisid"), "W_TRANSPORT_METHODS_ID", "NAME");
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmVeebiPoeTranspordiViisid::AfterRunQuery()
{
    wrTitles(GetDataSet(),
        { { "NAME", "Nimi" }, { "ON_AKTIIVNE", "OnAktiivne" }, { "ART_NIMI", "Transpordikulu artikkel" },
            { "TARNE_T_NIMI", "Tarnetingimus" } });
    wrHide(GetDataSet(), { "TARNE_T_ID" });
}

TfmListTransBaas::EditFormClass TfmVeebiPoeTranspordiViisid::GetEditFormClass()
{
    return [this] { return new TfmVeebiPoeTranspordiViis(this, GetDataSet()); };
}

// --- the edit forms -------------------------------------------------------------------------

TfmVeebiPoeRegEdit::TfmVeebiPoeRegEdit(QWidget *owner, db::DataSet *dataSet)
    : TfmDataEditForm(owner, dataSet)
{
    // Made in the base constructor because the derived constructors add their rows right after it.
    // Panel1 owns the layout, and rows stand in the order of the calls.
    m_layout = new QFormLayout(Panel1);
}

TDBEdit *TfmVeebiPoeRegEdit::addEdit(const QString &caption, const char *field)
{
    auto *edit = new TDBEdit(Panel1);
    edit->setObjectName(QStringLiteral("ed") + QLatin1String(field));
    edit->setDataSource(MainDataSource);
    edit->setDataField(QLatin1String(field));
    edit->setMinimumWidth(220);
    auto *label = new QLabel(caption, Panel1);
    label->setBuddy(edit);
    m_layout->addRow(label, edit);
    return edit;
}

// Builds one of two rows. Without nameField the edit fills the row; with it, a narrow edit for the
// code is followed by a second edit bound to the name. "TEH_LIIK_KOOD" with "TEH_LIIK_NIMI" gives
// the widgets edTEH_LIIK_KOOD and edTEH_LIIK_NIMI side by side.
TDBEditBtn *TfmVeebiPoeRegEdit::addLookup(const QString &caption, const char *field, const char *nameField)
{
    auto *edit = new TDBEditBtn(Panel1);
    edit->setObjectName(QStringLiteral("ed") + QLatin1String(field));
    edit->setDataSource(MainDataSource);
    edit->setDataField(QLatin1String(field));
    // The closure keeps the bare pointer to the field name, so the name has to outlive the edit.
    // The calls below pass string literals, which last as long as the program.
    edit->OnBtnClick = [this, edit, field](QObject *) { lookup(edit, field); };
    auto *label = new QLabel(caption, Panel1);
    label->setBuddy(edit);
    if (!nameField) {
        edit->setMinimumWidth(220);
        m_layout->addRow(label, edit);
        return edit;
    }
    auto *row = new QHBoxLayout;
    edit->setMaximumWidth(130);
    row->addWidget(edit);
    auto *name = new TDBEdit(Panel1);
    name->setObjectName(QStringLiteral("ed") + QLatin1String(nameField));
    name->setDataSource(MainDataSource);
    name->setDataField(QLatin1String(nameField));
    // The name only follows the code: it cannot be typed into, and without focus the Tab key
    // passes it by.
    name->setReadOnly(true);
    name->setFocusPolicy(Qt::NoFocus);
    name->setMinimumWidth(200);
    row->addWidget(name, 1);
    m_layout->addRow(label, row);
    return edit;
}

TDBCheckBox *TfmVeebiPoeRegEdit::addCheck(const QString &caption, const char *field)
{
    auto *box = new TDBCheckBox(caption, Panel1);
    box->setObjectName(QStringLiteral("cb") + QLatin1String(field));
    box->setDataSource(MainDataSource, QLatin1String(field));
    box->ValueChecked = QStringLiteral("1");
    box->ValueUnchecked = QStringLiteral("0");
    // The empty label puts the box in the column of the edits, in line with them, rather than
    // across the whole row.
    m_layout->addRow(QString(), box);
    return box;
}

// Runs from the button's click. With no finder, no data source or no such field it returns
// silently; otherwise the finder gets the field itself, so the result is not returned here.
void TfmVeebiPoeRegEdit::lookup(TDBEditBtn *edit, const char *field)
{
    try {
        if (!dmOtsija || !MainDataSource) return;
        db::Field *f = MainDataSource->FindField(QLatin1String(field));
        if (!f) return;
        dmOtsija->LookupField(*f, edit->text(), true, nullptr);
    } catch (const ui::UnexpectedDialog &) {
        // Has to stand before the catch-all, since the first matching handler wins. This one
        // exception travels on to the caller; the others end here as a message.
        throw;
    } catch (...) {
        ui::showCurrentException();
    }
}

TfmVeebiPoeTehinguLiik::TfmVeebiPoeTehinguLiik(QWidget *owner, db::DataSet *types)
    : TfmVeebiPoeRegEdit(owner, types)
{
    setObjectName(QStringLiteral("fmVeebiPoeTehinguLiik"));
    setWindowTitle(_("Veebipoe tehinguliik"));
    edKood = addEdit(_("Kood"), "ORDER_TYPE");
    cbKasutaVaikimisi = addCheck(_("Kasuta vaikimisi"), "KASUTA_VAIKIMISI");
    // Two documents, each without and with VAT, make 2 x 2 = 4 transaction kinds. Each has its own
    // pair of code and name columns, the VAT ones ending in _KM.
    edTehLiik = addLookup(_("Kauba väljastuse tehinguliik"), "TEH_LIIK_KOOD", "TEH_LIIK_NIMI");
    edEttemTehLiik = addLookup(_("Ettemaksuteate tehinguliik"), "ETTEM_TEH_LIIK_KOOD", "ETTEM_TEH_LIIK_NIMI");
    edTehLiikKm = addLookup(_("Kauba väljastuse tehinguliik KMga"), "TEH_LIIK_KOOD_KM", "TEH_LIIK_NIMI_KM");
    edEttemTehLiikKm
        = addLookup(_("Ettemaksuteate tehinguliik KMga"), "ETTEM_TEH_LIIK_KOOD_KM", "ETTEM_TEH_LIIK_NIMI_KM");
    cbTellNrToDokNr = addCheck(_("Tell.nr -> kauba väljast.dok.teg.nr"), "TELL_NR_TO_DOK_NR");
    cbTellNrToEttemDokNr = addCheck(_("Tell.nr -> ettem.teate dok.teg.nr"), "TELL_NR_TO_ETTEM_DOK_NR");
    // The form is not visible yet; Qt remembers the request and gives the edit the focus once the
    // form is shown.
    edKood->setFocus();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmVeebiPoeMakseViis::TfmVeebiPoeMakseViis(QWidget *owner, db::DataSet *methods)
    : TfmVeebiPoeRegEdit(owner, methods)
{
    setObjectName(QStringLiteral("fmVeebiPoeMakseViis"));
    setWindowTitle(_("Veebipoe makseviis"));
    edKood = addEdit(_("Kood"), "PAYMENT_METHODS_ID");
    edNimi = addEdit(_("Nimi"), "NAME");
    cbAktiivne = addCheck(_("Aktiivne"), "ON_AKTIIVNE");
    edPangakonto = addLookup(_("Pangakonto"), "PKONTO_NR", "PANGA_NIMI");
    // The looked-up field is itself the name, so no second edit stands beside it.
    edMakseTingimus = addLookup(_("Maksetingimuse liik"), "MAKSE_T_NIMI");
    edKood->setFocus();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmVeebiPoeTranspordiViis::TfmVeebiPoeTranspordiViis(QWidget *owner, db::DataSet *methods)
    : TfmVeebiPoeRegEdit(owner, methods)
{
    setObjectName(QStringLiteral("fmVeebiPoeTranspordiViis"));
    setWindowTitle(_("Transpordiviis"));
    edId = addEdit(_("ID"), "W_TRANSPORT_METHODS_ID");
    edNimi = addEdit(_("Nimi"), "NAME");
    cbAktiivne = addCheck(_("Aktiivne"), "ON_AKTIIVNE");
    // Here the code is the article's id, and the article's name is shown next to it.
    edArtikkel = addLookup(_("Transpordikulu artikkel:"), "ART_ID", "ART_NIMI");
    edTarneTingimus = addLookup(_("Tarnetingimus:"), "TARNE_T_NIMI");
    edId->setFocus();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}
