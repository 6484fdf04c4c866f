/*
 * Provides three registers with their edit forms: payment terms, delivery terms and kinds of extra
 * cost. Each list builds its own select, runs it on a dataset of the main data module, shows a
 * chosen few of the columns and returns the id and name of the current row. The columns it hides
 * still matter, because the edit form is bound to the same dataset. The helpers at the top build
 * the captioned, bound controls and carry out the finder's choice. InstallDocTerms connects the
 * lists to the menu, and the first two also to the finder.
 */
#include "warehouse/documents/docterms.h"

#include "common/finders/filtertext.h"
#include "common/finders/otsija.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/terms.h"
#include "common/masterdata/vatrates.h"
#include "common/masterdata/webshop.h"
#include "common/registers/listparts.h"
#include "common/shell/datasetfun.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"
#include "warehouse/mainwin/laduframe.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <memory>

namespace
{

// Checks both modules that the three lists take their datasets from, so a list or form made too
// early ends in a translated error and not in a null dereference.
TdmLaduMainData &termsMainData()
{
    if (!dmLaduMainData || !dmLaduMainData->Terms || !dmLaduMainData->WebShop)
        throw EAppError(_(QStringLiteral("Andmemoodul puudub")));
    return *dmLaduMainData;
}

// Shows the named fields with their captions and hides every other one.
struct TermsColumn {
    // Must match the column name or alias in the list's select; a name that is not found is
    // skipped.
    const char *field;
    // UTF-8 text in Estonian, translated when it is shown.
    const char *caption;
};
// Everything is hidden first, so a column added to a select stays out of the grid until it is
// named here. The order of the list given does not move columns; it only decides which are
// visible. An inactive dataset is left alone.
void termsShowColumns(db::DataSet *ds, std::initializer_list<TermsColumn> columns)
{
    if (!ds || !ds->Active()) return;
    for (int i = 0; i < ds->FieldCount(); ++i)
        ds->Fields(i)->Visible = false;
    for (const TermsColumn &c : columns) {
        db::Field *f = ds->FindField(QLatin1String(c.field));
        if (!f) continue;
        f->Visible = true;
        f->DisplayLabel = _(QString::fromUtf8(c.caption));
    }
}

// Makes a captioned edit bound to one field of the form's row. Edit may be any class with the same
// binding calls, here TDBEdit or TDBEditBtn. The object name is built from the field, so NIMI
// gives edNIMI. Edit and label are children of Panel1, which deletes them; the pointer returned is
// not owned by the caller.
template <class Edit>
Edit *termsEdit(TfmDataEditForm &form, QFormLayout *layout, const char *caption, const char *field)
{
    auto *edit = new Edit(form.Panel1);
    edit->setObjectName(QStringLiteral("ed") + QLatin1String(field));
    edit->setDataSource(form.MainDataSource);
    edit->setDataField(QLatin1String(field));
    auto *label = new QLabel(_(QString::fromUtf8(caption)), form.Panel1);
    label->setBuddy(edit);
    layout->addRow(label, edit);
    return edit;
}

// The box carries its own caption and therefore takes the whole row. The object name is built as
// in termsEdit, with cb in front: MTAMVV gives cbMTAMVV.
TDBCheckBox *termsCheck(TfmDataEditForm &form, QFormLayout *layout, const char *caption, const char *field)
{
    auto *box = new TDBCheckBox(_(QString::fromUtf8(caption)), form.Panel1);
    box->setObjectName(QStringLiteral("cb") + QLatin1String(field));
    box->setDataSource(form.MainDataSource, QLatin1String(field));
    layout->addRow(box);
    return box;
}

// The "..." button looks the field up through the finder with what the
// edit shows.
void termsLookupButton(TfmDataEditForm &form, TDBEditBtn *edit, const char *field)
{
    // The function keeps a reference to the form and the bare pointers edit and field. The edit
    // lives on the form's own panel, and field must be a string literal or otherwise outlive the
    // form.
    edit->OnBtnClick = [&form, edit, field](QObject *) {
        try {
            if (!dmOtsija || !form.MainDataSource) return;
            db::Field *f = form.MainDataSource->FindField(QLatin1String(field));
            // The edit's text is passed, not the field's value, as the user may have typed
            // something the field has not received yet.
            if (f) dmOtsija->LookupField(*f, edit->text(), true, nullptr);
        } catch (...) {
            // The click comes from the event loop, and Qt does not support exceptions passing
            // through it, so the error is shown here.
            ui::showCurrentException();
        }
    };
}

// The position is the stored MAKSE_VIIS: 0 is "Muud", 4 is COD. The radio group in
// TfmMakseTingimus lists the same ways in the same order, so a new way goes to the end of both.
const char *const termsPaymentWays[]
    = { "Muud", "Sulas", "Kaardiga", "Pangalink", "COD (tasumine kauba kättesaamisel)" };

// One body for the three menu commands. It does nothing without the main data module, and a
// read-only main window opens the list read-only.
template <class List> void termsOpenRegister(TLaduFrame &main)
{
    if (!dmLaduMainData) return;
    ShowListForm<List>(&dmLaduMainData->Main->trBaasAndmed, true, main.FReadOnly ? 1 : 0, true, true);
}

// The finder's choice from a term list: the list stands on the row of the
// key when one is given, and OK gives the row's code and name.
template <class List>
QString termsChoose(finders::TChooserCall &call, List &list, const QString &key, const char *keyColumn)
{
    // The rows must be there before the key can be looked for, and the dialog opens only after the
    // right row is current.
    list.RunQuery(false);
    db::DataSet *ds = list.GetDataSet();
    if (!key.isEmpty() && ds && ds->Active()) {
        // All rows are read first, or a key further down than the rows read so far would not be
        // found.
        ds->FetchAll();
        // The column is looked up once, outside the loop over the rows.
        const int column = ds->FieldByName(QLatin1String(keyColumn))->Index();
        // Compares trimmed texts, so the key "7" finds the row showing "7" but not "07". The first
        // match wins. Without a match the list stays on the row where the query left it.
        for (int row = 0; row < ds->RecordCount(); ++row)
            if (ds->textAt(row, column, false).trimmed() == key) {
                ds->setRecNo(row);
                break;
            }
    }
    // Leaving without OK gives an empty text and keeps call.name untouched.
    if (ui::execModal(&list) != ui::mrOk) return QString();
    call.name = list.ResultName;
    return list.ResultCode.trimmed();
}

} // namespace

// --- TfmMakseTingimusedList -----------------------------------------------------------------

TfmMakseTingimusedList::TfmMakseTingimusedList(QWidget *owner)
    : TfmLaduListBaas(owner)
{
    build();
}

TfmMakseTingimusedList::TfmMakseTingimusedList(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmLaduListBaas(owner, transaction, registerMode, readOnly)
{
    build();
}

// Both constructors end here. Besides the two edits the list has a combo for the way of payment,
// added to the search area by hand.
void TfmMakseTingimusedList::build()
{
    setObjectName(QStringLiteral("fmMakseTingimusedList"));
    setWindowTitle(_(QStringLiteral("Maksetingimused")));
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), Label1, _(QStringLiteral("Nimi:")), "Label1", "edNimi");
    edMakseAeg = registers::AddSearchEdit(
        *this, SearchArea(), Label2, _(QStringLiteral("Makseaeg:")), "Label2", "edMakseAeg");
    cbMakseViis = new QComboBox(SearchArea());
    cbMakseViis->setObjectName(QStringLiteral("cbMakseViis"));
    // The blank first item means any way of payment. It moves the others down by one, so item 1
    // stands for MAKSE_VIIS 0, which BuildQuery takes back.
    cbMakseViis->addItem(QString());
    for (const char *way : termsPaymentWays)
        cbMakseViis->addItem(_(QString::fromUtf8(way)));
    Label3 = new QLabel(_(QStringLiteral("Makseviis:")), SearchArea());
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setBuddy(cbMakseViis);
    // Without a layout the label and combo still exist as children of the search area and
    // BuildQuery can read them; they are just not arranged.
    if (auto *layout = SearchArea()->layout()) {
        layout->addWidget(Label3);
        layout->addWidget(cbMakseViis);
    }
    // Reacts to typing only, so the chooser's setText before its first query does not mark the
    // rows as outdated.
    for (QLineEdit *edit : { edNimi, edMakseAeg })
        connect(edit, &QLineEdit::textEdited, this, [this] { edNimiChange(); });
    // Connected after the items are in, because adding the first item to an empty combo already
    // moves the current index from -1 to 0.
    connect(cbMakseViis, &QComboBox::currentIndexChanged, this, [this] { edNimiChange(); });
    SetDataSet(&termsMainData().Terms->quMakseT);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmMakseTingimusedList::edNimiChange()
{
    SearchChanged(edNimi);
}

// Collects up to three conditions and, beside them, the values that SetQueryParams binds. For an
// empty name, the days "14" and the fourth combo item, the conditions are one on AEG in brackets
// and MAKSE_VIIS = 2.
void TfmMakseTingimusedList::BuildQuery(QStringList &sqlLines)
{
    // The bank is joined only for its name, and the left join keeps terms that have no bank.
    // PANK_ID stands in both tables, so it needs its table name.
    sqlLines << QStringLiteral(
        "select AEG, ALE_ETTE, MAKSE_T_ID, NIMI, TRYKI_DOKUMENDIL, VIIVIS, ETTEMAKSU_PROTSENT, "
        "KASUTA_VAIKIMISI, MAKSE_VIIS, MAKSE_T.PANK_ID, PANGA_NIMI, TRYKI_DOKUMENDIL_2 from MAKSE_T "
        "left join PANGAD on PANGAD.PANK_ID = MAKSE_T.PANK_ID");
    QStringList conditions;
    // Values of the previous search must go, or SetQueryParams would look for parameters that the
    // new SQL does not have.
    m_params.clear();
    m_name = edNimi->text().trimmed();
    if (!m_name.isEmpty())
        conditions << registers::ContainingCondition(
            QStringLiteral("MAKSE_T.NIMI"), GetDataSet(), SqlTextParam(QStringLiteral("NIMI"), m_name));
    const QString days = edMakseAeg->text().trimmed();
    if (!days.isEmpty()) {
        QList<TFilterParam> params;
        // The translator refuses what is no whole number in its own words.
        const QString condition = FilterTextToParamSQL(
            days, QStringLiteral("AEG"), false, fvkInteger, false, QStringLiteral("AEG"), params);
        // The brackets keep the translated condition together as one, whatever operators it holds,
        // when it is joined with the others.
        if (!condition.isEmpty()) conditions << QLatin1Char('(') + condition + QLatin1Char(')');
        // One text can yield more than one parameter, so they are kept as a list with the names
        // the translator gave them.
        for (const TFilterParam &p : params)
            m_params.append({ p.name, p.value });
    }
    // Index 0 is the blank item and adds nothing. The number comes from the combo's position and
    // not from typed text, so it is written straight into the SQL.
    if (cbMakseViis->currentIndex() > 0)
        conditions << QStringLiteral("MAKSE_VIIS = ") + QString::number(cbMakseViis->currentIndex() - 1);
    registers::AppendConditions(sqlLines, conditions);
    sqlLines << QStringLiteral("order by AEG");
}

// Translates the days once beforehand, so that a text the translator refuses stops the search
// before the base class starts it. The caller's wish decides whether the error goes on to it or is
// shown in a message box. In the latter case the query is not run and the rows shown stay.
void TfmMakseTingimusedList::RunQuery(bool raiseErrors)
{
    try {
        QList<TFilterParam> unused;
        // Only the refusal matters here and the parameters are thrown away. The arguments must
        // stay the same as in BuildQuery, or the trial would accept or refuse something else than
        // the real translation.
        FilterTextToParamSQL(edMakseAeg->text().trimmed(), QStringLiteral("AEG"), false, fvkInteger, false,
            QStringLiteral("AEG"), unused);
    } catch (const std::exception &e) {
        if (raiseErrors) throw;
        ui::messageBox(ui::mtError, windowTitle(), ui::exceptionText(e).text, ui::mbOK);
        return;
    }
    TfmLaduListBaas::RunQuery(raiseErrors);
}

// Binds what the last BuildQuery left in m_name and m_params, without reading the edits again, so
// the values belong to the SQL even if the user has typed on.
void TfmMakseTingimusedList::SetQueryParams(db::Query &query)
{
    if (!m_name.isEmpty()) query.ParamByName(QStringLiteral("NIMI")).setAsString(m_name);
    for (const Param &p : std::as_const(m_params))
        query.ParamByName(p.name).setValue(p.value);
}

void TfmMakseTingimusedList::AfterRunQuery()
{
    termsShowColumns(GetDataSet(),
        { { "MAKSE_T_ID", "ID" }, { "NIMI", "Maksetingimuse nimi" }, { "MAKSE_VIIS", "Makseviis" },
            { "AEG", "Makseaeg" }, { "ALE_ETTE", "Allahindl.aegsasti maksmisel (%)" },
            { "VIIVIS", "Viivis %" }, { "ETTEMAKSU_PROTSENT", "Ettemaksu %" },
            { "KASUTA_VAIKIMISI", "Vaikimisi" }, { "TRYKI_DOKUMENDIL", "Trüki dokumendil" },
            { "PANGA_NIMI", "KaardilaekumPank" } });
    if (db::DataSet *ds = GetDataSet(); ds && ds->Active()) {
        ds->FieldByName(QStringLiteral("KASUTA_VAIKIMISI"))->ReadOnly = true;
        // Shows at least two and at most four decimals: 12.5 gets two, 12.3456 keeps all four.
        ds->FieldByName(QStringLiteral("ETTEMAKSU_PROTSENT"))->DisplayFormat = QStringLiteral("#,##0.00##");
    }
}

// Replaces what the base class stored with the id and name, both trimmed. On an empty or closed
// dataset the base's result stays.
void TfmMakseTingimusedList::StoreSelection()
{
    TfmLaduListBaas::StoreSelection();
    const db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    ResultCode = ds->FieldByName(QStringLiteral("MAKSE_T_ID"))->AsString().trimmed();
    ResultName = ds->FieldByName(QStringLiteral("NIMI"))->AsString().trimmed();
}

// The combo is registered along with the two edits, followed by whatever the base class registers.
void TfmMakseTingimusedList::RegisterSortSettings()
{
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
    AddSaveControl(edMakseAeg, QStringLiteral("AEG"), QString());
    AddSaveControl(cbMakseViis, QStringLiteral("MAKSE_VIIS"), QString());
    TfmLaduListBaas::RegisterSortSettings();
}

QString TfmMakseTingimusedList::GetSettingsSection()
{
    return QString();
}

TfmListTransBaas::EditFormClass TfmMakseTingimusedList::GetEditFormClass()
{
    // Made on demand with the dataset the list has at that moment, so the form edits the list's
    // current row.
    return [this] { return new TfmMakseTingimus(this, GetDataSet()); };
}

// --- TfnTarneTingimusedList -----------------------------------------------------------------

TfnTarneTingimusedList::TfnTarneTingimusedList(QWidget *owner)
    : TfmLaduListBaas(owner)
{
    build();
}

TfnTarneTingimusedList::TfnTarneTingimusedList(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmLaduListBaas(owner, transaction, registerMode, readOnly)
{
    build();
}

void TfnTarneTingimusedList::build()
{
    setObjectName(QStringLiteral("fnTarneTingimusedList"));
    setWindowTitle(_(QStringLiteral("Tarnetingimused")));
    // This list has no search: the area is hidden and BuildQuery adds no condition, so it shows
    // every delivery term.
    SearchArea()->hide();
    SetDataSet(&termsMainData().Terms->quTarneT);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Most columns are here for the edit form, which is bound to this dataset. The article is joined
// for its name alone, under the alias ART_NIMI since the term has a NIMI too; the left join keeps
// terms without an article.
void TfnTarneTingimusedList::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QStringLiteral(
        "select TARNE_T.NIMI, TARNE_T.TARNE_T_ID, TARNE_T.VEDAJA_VAJALIK, TARNE_T.KASUTA_VAIKIMISI, "
        "TARNE_T.INCOTERM_KOOD, TARNE_T.INCOTERM_KOHT, TARNE_T.TRANSP_LIIK_ID, TARNE_T.MTAMVV, "
        "TARNE_T.KSEOM, "
        "TARNE_T.KPKKMS, TARNE_T.KAUGMYYK, TARNE_T.ART_ID, ARTIKKEL.NIMI AS ART_NIMI, TARNE_T.NIMI_2 "
        "from TARNE_T left join ARTIKKEL on ARTIKKEL.ART_ID=TARNE_T.ART_ID");
}

// Of the fourteen columns selected three are shown. The rest must stay in the select, as
// TfmTarnetingimus edits or displays them.
void TfnTarneTingimusedList::AfterRunQuery()
{
    termsShowColumns(GetDataSet(),
        { { "TARNE_T_ID", "ID" }, { "NIMI", "Tarnetingimuse nimi" }, { "KASUTA_VAIKIMISI", "Vaikimisi" } });
    if (db::DataSet *ds = GetDataSet(); ds && ds->Active())
        ds->FieldByName(QStringLiteral("KASUTA_VAIKIMISI"))->ReadOnly = true;
}

// The code is the term's id as trimmed text, the same form in which termsChoose compares keys.
void TfnTarneTingimusedList::StoreSelection()
{
    TfmLaduListBaas::StoreSelection();
    const db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    ResultCode = ds->FieldByName(QStringLiteral("TARNE_T_ID"))->AsString().trimmed();
    ResultName = ds->FieldByName(QStringLiteral("NIMI"))->AsString();
}

// With the search area hidden there is no control to register. The base class is not called
// either, unlike in the payment terms list.
void TfnTarneTingimusedList::RegisterSortSettings()
{
}

QString TfnTarneTingimusedList::GetSettingsSection()
{
    return QString();
}

TfmListTransBaas::EditFormClass TfnTarneTingimusedList::GetEditFormClass()
{
    return [this] { return new TfmTarnetingimus(this, GetDataSet()); };
}

// --- TfmLisaKuludList -----------------------------------------------------------------------

TfmLisaKuludList::TfmLisaKuludList(QWidget *owner)
    : TfmLaduListBaas(owner)
{
    build();
}

TfmLisaKuludList::TfmLisaKuludList(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmLaduListBaas(owner, transaction, registerMode, readOnly)
{
    build();
}

void TfmLisaKuludList::build()
{
    setObjectName(QStringLiteral("fmLisaKuludList"));
    setWindowTitle(_(QStringLiteral("Lisakulude liigid")));
    // As with the delivery terms there is nothing to search by, and all kinds are listed.
    SearchArea()->hide();
    // The kinds of extra cost come from the web shop module, not from the terms module.
    SetDataSet(&termsMainData().WebShop->quLisaKuluLiigid);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmLisaKuludList::BuildQuery(QStringList &sqlLines)
{
    // The rate's name column stays in the select: its text comes from the
    // VAT-rate lookup, which the dataset binds to that column when it opens.
    sqlLines << QStringLiteral("SELECT L.KM_ID, L.KM_KOHUSTUSLIK, L.LKL_ID, L.NIMI, K.NIMI as KM_NIMI "
                               "FROM LISAKULULIIK L left join KM_MAARAD K on K.KM_ID = L.KM_ID");
}

// The id is not shown although StoreSelection returns it, and KM_KOHUSTUSLIK is left to the edit
// form.
void TfmLisaKuludList::AfterRunQuery()
{
    termsShowColumns(GetDataSet(), { { "NIMI", "Kululiigi nimi" }, { "KM_NIMI", "Käibemaks" } });
}

// Reads LKL_ID from the current row; hidden columns can be read like visible ones.
void TfmLisaKuludList::StoreSelection()
{
    TfmLaduListBaas::StoreSelection();
    const db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    ResultCode = ds->FieldByName(QStringLiteral("LKL_ID"))->AsString().trimmed();
    ResultName = ds->FieldByName(QStringLiteral("NIMI"))->AsString();
}

// Nothing to register, for the same reason as in the delivery terms list.
void TfmLisaKuludList::RegisterSortSettings()
{
}

QString TfmLisaKuludList::GetSettingsSection()
{
    return QString();
}

TfmListTransBaas::EditFormClass TfmLisaKuludList::GetEditFormClass()
{
    return [this] { return new TfmLisaKulu(this, GetDataSet()); };
}

// --- TfmMakseTingimus -----------------------------------------------------------------------

TfmMakseTingimus::TfmMakseTingimus(QWidget *owner, db::DataSet *terms)
    : TfmDataEditForm(owner, terms)
{
    // The controls are added in the order the user sees and tabs through them. Each is bound to a
    // column of the list's select, so removing a column there breaks its control here.
    setObjectName(QStringLiteral("fmMakseTingimus"));
    setWindowTitle(_(QStringLiteral("Maksetingimus")));
    auto *layout = new QFormLayout(Panel1);
    edNimi = termsEdit<TDBEdit>(*this, layout, "Nimi:", "NIMI");
    edNimi->setMinimumWidth(360);
    edAeg = termsEdit<TDBEdit>(*this, layout, "Makseaeg (päeva):", "AEG");
    edViivis = termsEdit<TDBEdit>(*this, layout, "Viivis (% päevas):", "VIIVIS");
    edAleEtte = termsEdit<TDBEdit>(*this, layout, "Soodustus õigeaegsel tasumisel (%):", "ALE_ETTE");
    edEttemaks = termsEdit<TDBEdit>(*this, layout, "Ettemaksu %:", "ETTEMAKSU_PROTSENT");
    edTryki = termsEdit<TDBEdit>(*this, layout, "Trüki dokumendil:", "TRYKI_DOKUMENDIL");
    edTryki2 = termsEdit<TDBEdit>(*this, layout, "Teises keeles: Trüki dokumendil: ", "TRYKI_DOKUMENDIL_2");
    cbVaikimisi = termsCheck(*this, layout, "Kasuta vaikimisi", "KASUTA_VAIKIMISI");
    QStringList ways;
    // Shorter captions than in the search combo, but the same order. The captions and the values
    // below are paired by position.
    for (const char *way : { "Muud", "Sulas", "Kaardiga", "Pangalink", "COD" })
        ways << _(QLatin1String(way));
    // The values are the texts of the numbers stored in MAKSE_VIIS, so choosing "Kaardiga", the
    // third button, stores 2.
    rgMakseViis = new TDBRadioGroup(_(QStringLiteral("Makseviis")), ways,
        { QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
            QStringLiteral("4") },
        Panel1);
    rgMakseViis->setObjectName(QStringLiteral("rgMakseViis"));
    rgMakseViis->setDataSource(MainDataSource, QStringLiteral("MAKSE_VIIS"));
    layout->addRow(rgMakseViis);
    edPankId = termsEdit<TDBEditBtn>(*this, layout, "Kaardilaekumiste / pangalingi pank:", "PANK_ID");
    termsLookupButton(*this, edPankId, "PANK_ID");
    // The bank's name comes from the join and is for display only. The row has no caption, as it
    // continues the bank's id above.
    edPangaNimi = termsEdit<TDBEdit>(*this, layout, "", "PANGA_NIMI");
    edPangaNimi->setReadOnly(true);
    // Keeps Tab from stopping at a field that cannot be edited.
    edPangaNimi->setFocusPolicy(Qt::NoFocus);
    edNimi->setFocus();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// --- TfmTarnetingimus -----------------------------------------------------------------------

TfmTarnetingimus::TfmTarnetingimus(QWidget *owner, db::DataSet *terms)
    : TfmDataEditForm(owner, terms)
{
    // The row of the delivery terms list, with the columns its grid hides. The three codes with a
    // button, for delivery clause, transport kind and article, are looked up through the finder.
    setObjectName(QStringLiteral("fmTarnetingimus"));
    setWindowTitle(_(QStringLiteral("Tarnetingimus")));
    auto *layout = new QFormLayout(Panel1);
    edNimi = termsEdit<TDBEdit>(*this, layout, "Nimi:", "NIMI");
    edNimi->setMinimumWidth(360);
    edNimi2 = termsEdit<TDBEdit>(*this, layout, "Teises keeles: Nimi:", "NIMI_2");
    cbVaikimisi = termsCheck(*this, layout, "Kasuta vaikimisi", "KASUTA_VAIKIMISI");
    cbVedaja = termsCheck(*this, layout, "Vedaja vajalik", "VEDAJA_VAJALIK");
    edIncotermKood = termsEdit<TDBEditBtn>(*this, layout, "Tarneklausel", "INCOTERM_KOOD");
    // The field name given here must be the one the edit is bound to, as the finder looks up that
    // field with the text of this edit.
    termsLookupButton(*this, edIncotermKood, "INCOTERM_KOOD");
    edIncotermKoht = termsEdit<TDBEdit>(*this, layout, "-koht", "INCOTERM_KOHT");
    edTranspLiik = termsEdit<TDBEditBtn>(*this, layout, "Transpordiliik", "TRANSP_LIIK_ID");
    termsLookupButton(*this, edTranspLiik, "TRANSP_LIIK_ID");
    cbMtamvv = termsCheck(*this, layout, "Müüja tegevuskoha asukohamaast väljavedu", "MTAMVV");
    cbKseom = termsCheck(*this, layout, "Kauba saatja/eksportija on müüja", "KSEOM");
    cbKpkkms = termsCheck(*this, layout, "Kokkupandav kaup KMS mõistes", "KPKKMS");
    cbKaugmyyk = termsCheck(*this, layout, "Kaugmüük", "KAUGMYYK");
    edArtId = termsEdit<TDBEditBtn>(*this, layout, "Transpordikulu artikkel:", "ART_ID");
    termsLookupButton(*this, edArtId, "ART_ID");
    // The name belongs to the article chosen above and is read from the joined ART_NIMI, so it
    // cannot be typed.
    edArtNimi = termsEdit<TDBEdit>(*this, layout, "", "ART_NIMI");
    edArtNimi->setReadOnly(true);
    edArtNimi->setFocusPolicy(Qt::NoFocus);
    edNimi->setFocus();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// --- TfmLisaKulu ----------------------------------------------------------------------------

TfmLisaKulu::TfmLisaKulu(QWidget *owner, db::DataSet *kinds)
    : TfmDataEditForm(owner, kinds)
{
    setObjectName(QStringLiteral("fmLisaKulu"));
    setWindowTitle(_(QStringLiteral("Lisakulu liik")));
    auto *layout = new QFormLayout(Panel1);
    edNimi = termsEdit<TDBEdit>(*this, layout, "Lisakulu nimi:", "NIMI");
    edNimi->setMinimumWidth(320);
    // The stored values 0, 1 and 2 follow the order of the captions. DBRadioGroup1Change relies on
    // the forbidden choice being the first, at index 0.
    DBRadioGroup1 = new TDBRadioGroup(_(QStringLiteral("Käibemaks")),
        { _(QStringLiteral("Keelatud")), _(QStringLiteral("Lubatud")), _(QStringLiteral("Kohustuslik")) },
        { QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2") }, Panel1);
    DBRadioGroup1->setObjectName(QStringLiteral("DBRadioGroup1"));
    DBRadioGroup1->setDataSource(MainDataSource, QStringLiteral("KM_KOHUSTUSLIK"));
    layout->addRow(DBRadioGroup1);

    db::Query &rates = termsMainData().Vat->quKMLookup;
    // The combo takes its items from the rows already read, so an open query is read to its end
    // before reloadList.
    if (rates.Active()) rates.FetchAll();
    dblcKM_ID = new TDBLookupComboBox(Panel1);
    dblcKM_ID->setObjectName(QStringLiteral("dblcKM_ID"));
    dblcKM_ID->ListSource = &rates;
    dblcKM_ID->KeyField = QStringLiteral("KM_ID");
    // The user sees LIST_FIELD, while the KM_ID of the rate goes into the row.
    dblcKM_ID->ListField = QStringLiteral("LIST_FIELD");
    dblcKM_ID->DataSource = MainDataSource;
    dblcKM_ID->DataField = QStringLiteral("KM_ID");
    dblcKM_ID->reloadList();
    auto *label = new QLabel(_(QString::fromUtf8("Käibemaksumäär:")), Panel1);
    label->setBuddy(dblcKM_ID);
    layout->addRow(label, dblcKM_ID);
    // When the choice moves, toggled comes twice: off from the old button and on from the new one.
    // Only the second is acted on, so the group is asked once, after the new button is set.
    for (QRadioButton *item : std::as_const(DBRadioGroup1->Items))
        connect(item, &QRadioButton::toggled, this, [this](bool on) {
            if (on) DBRadioGroup1Change();
        });
    // The row's value was set before the signals were connected, so the combo's state is brought
    // into line once by hand.
    DBRadioGroup1Change();
    edNimi->setFocus();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Switches the combo only and leaves the KM_ID in the row as it is. At any index other than 0 the
// rate can be chosen.
void TfmLisaKulu::DBRadioGroup1Change()
{
    // A forbidden VAT leaves no rate to choose.
    dblcKM_ID->setEnabled(DBRadioGroup1->ItemIndex() != 0);
}

// --- the menu commands ----------------------------------------------------------------------

namespace warehouse
{

// The extra cost kinds get a menu command but no chooser. The numbers 20 and 78 are the kinds
// under which the finder asks for delivery and payment terms.
void InstallDocTerms()
{
    TLaduFrame::InstallCommand(
        QStringLiteral("Maksetingimused1Click"), &termsOpenRegister<TfmMakseTingimusedList>);
    TLaduFrame::InstallCommand(
        QStringLiteral("Tarnetingimused1Click"), &termsOpenRegister<TfnTarneTingimusedList>);
    TLaduFrame::InstallCommand(QStringLiteral("Lisakululiigid1Click"), &termsOpenRegister<TfmLisaKuludList>);
    // The term lists choose for the finder: not in edit mode, so a double
    // click chooses the row.
    finders::InstallChooser(20, [](finders::TChooserCall &call) {
        // The list has no owner, so the unique pointer deletes it when the choice is over;
        // termsChoose has by then taken the name and code out of it.
        std::unique_ptr<TfnTarneTingimusedList> list(TfmListBaas::NewList<TfnTarneTingimusedList>(
            nullptr, call.transaction, false, call.readOnly ? 1 : 0));
        // For this kind the key arrives as text. Text that is not a key is passed over, as the
        // list has no search to put it in, and the user chooses from all terms.
        return termsChoose(call, *list, call.byKey ? call.text.trimmed() : QString(), "TARNE_T_ID");
    });
    finders::InstallChooser(78, [](finders::TChooserCall &call) {
        std::unique_ptr<TfmMakseTingimusedList> list(TfmListBaas::NewList<TfmMakseTingimusedList>(
            nullptr, call.transaction, false, call.readOnly ? 1 : 0));
        // Text that is no key becomes the name filter. With a key the edit stays empty, so that
        // the row looked for is not filtered out.
        if (!call.byKey) list->edNimi->setText(call.text);
        // Here the key arrives as a number and is turned into text for the comparison with
        // MAKSE_T_ID: 7 becomes "7". The empty text tells termsChoose not to look for a row.
        return termsChoose(call, *list, call.byKey ? QString::number(call.intKey) : QString(), "MAKSE_T_ID");
    });
}

} // namespace warehouse
