/*
 * Shows the payroll company's vacation plans, taken vacations, corrections and contract
 * suspensions as filtered lists, and edits one suspension in a modal form. The openers at the end
 * hand out the window that already exists or build one. A constructor gives the common list base a
 * dataset and a description of its columns, adds the window's own controls and then calls
 * FinishSetup. The datasets belong to the payroll company module, which must be open before a
 * window is built. The suspension form works on the list's own dataset and follows its events
 * through an observer.
 */
#include "payroll/puhkused/puhkuseaknad.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/maindata.h"
#include "common/finders/datasetfilter.h"
#include "common/finders/otsija.h"
#include "common/registers/personcards.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "payroll/palkbase/kuupalglopp.h"
#include "payroll/paydata/isikpuhkusele.h"
#include "payroll/paydata/puhkusedandmed.h"
#include "payroll/tooaeg/tooaeggrid.h"
#include "platform/db/dataset.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace
{

// Reaches the module afresh at each call, so no window keeps a pointer to it. The list
// constructors call this while preparing their base class: when it throws, Instance has not been
// set yet, and the next opening starts over.
TdmPuhkused &puhkuseAndmed()
{
    if (!dmTooPalkFirma) throw EAppError(QStringLiteral("Palgaandmed ei ole avatud!"));
    return dmTooPalkFirma->Puhkused();
}

// The windows of one person each: the class mode of the combo is not
// offered.
void ainultIsik(TfmTooAegListBaas &window)
{
    // The index is set before the combo is hidden. A hidden combo keeps its current index, so code
    // that reads it still finds the person mode.
    window.cbIsikKlassTyypFilt->setCurrentIndex(0);
    window.cbIsikKlassTyypFilt->setVisible(false);
    window.lblFilter->setText(_(QStringLiteral("Isik:")));
}

// One caption for the person column, shared by the four descriptions, so the lists name it alike.
const QPair<QString, QString> isikuPealkiri { QStringLiteral("ISIK_KOGUNIMI"), QStringLiteral("Isik") };
// Hidden from the user, but the columns must stay in the datasets: btIsikPuhkuseleClick reads
// I_K_ID from the current plan to tell whom to send.
const QStringList isikuVarjatud { QStringLiteral("I_K_ID"), QStringLiteral("I_K_VERSIOON") };

// The date, person and kind columns named here are also read by name in btIsikPuhkuseleClick, so
// renaming a column means changing both places.
TfmTooAegListBaas::TKirjeldus graafikudKirjeldus()
{
    TfmTooAegListBaas::TKirjeldus d;
    d.objectName = "fmPuhkuseGraafikud";
    d.caption = "Puhkusegraafikud";
    d.alias = QStringLiteral("PUHKUSE_GRAAFIK");
    d.vahemik = TTooAegVahemik::Closed;
    d.startColumn = QStringLiteral("P_G_ALGUS");
    d.endColumn = QStringLiteral("P_G_LOPP");
    d.lookupColumns = { QStringLiteral("ISIK_KOGUNIMI"), QStringLiteral("PUHKUSE_LIIK_KOOD"),
        QStringLiteral("PUHKUSE_LIIK_NIMI"), QStringLiteral("P_G_ALGUS"), QStringLiteral("P_G_LOPP") };
    // The two dates stand in lookupColumns as well as here; a new date column of a list has to be
    // considered for both.
    d.calendarColumns = { QStringLiteral("P_G_ALGUS"), QStringLiteral("P_G_LOPP") };
    d.idColumns = { QStringLiteral("PUHKUSE_GR_ID") };
    d.captions = { { QStringLiteral("PUHKUSE_GR_ID"), QStringLiteral("ID") }, isikuPealkiri,
        { QStringLiteral("PUHKUSE_LIIK_KOOD"), QStringLiteral("Puhkuseliik") },
        { QStringLiteral("PUHKUSE_LIIK_NIMI"), QStringLiteral("Puhkuseliigi nimi") },
        { QStringLiteral("P_G_ALGUS"), QStringLiteral("Algus") },
        { QStringLiteral("P_G_LOPP"), QStringLiteral("Lõpp") },
        { QStringLiteral("P_G_KOMMENT"), QStringLiteral("Kommentaar") } };
    d.hidden = isikuVarjatud;
    return d;
}

// PALGA_AK_NR is more than a shown column: OpenDocument compares the clicked field with this name
// to decide whether to open a pay card.
TfmTooAegListBaas::TKirjeldus tegelikudKirjeldus()
{
    TfmTooAegListBaas::TKirjeldus d;
    d.objectName = "fmTegelikudPuhkused";
    d.caption = "Tegelikud puhkused";
    d.alias = QStringLiteral("TEGELIK_PUHKUS");
    d.vahemik = TTooAegVahemik::Closed;
    d.startColumn = QStringLiteral("T_P_ALGUS");
    d.endColumn = QStringLiteral("T_P_LOPP");
    d.lookupColumns = { QStringLiteral("ISIK_KOGUNIMI"), QStringLiteral("PUHKUSE_LIIK_KOOD"),
        QStringLiteral("PUHKUSE_LIIK_NIMI"), QStringLiteral("T_P_ALGUS"), QStringLiteral("T_P_LOPP") };
    d.calendarColumns = { QStringLiteral("T_P_ALGUS"), QStringLiteral("T_P_LOPP") };
    // Besides the vacation's key this holds columns that describe its suspension, its payment and
    // its length. PUHKUSEPAEVI is the day count that AddConditions switches on and off through the
    // data module.
    d.idColumns = { QStringLiteral("TEGELIK_PUHKUS_ID"), QStringLiteral("TL_PEAT_LIIK_KOOD"),
        QStringLiteral("ON_TASUSTATUD"), QStringLiteral("PALGA_AK_NR"), QStringLiteral("PUHKUSEPAEVI") };
    d.captions = { { QStringLiteral("TEGELIK_PUHKUS_ID"), QStringLiteral("ID") }, isikuPealkiri,
        { QStringLiteral("PUHKUSE_LIIK_KOOD"), QStringLiteral("Puhkuseliik") },
        { QStringLiteral("PUHKUSE_LIIK_NIMI"), QStringLiteral("Puhkuseliigi nimi") },
        { QStringLiteral("T_P_ALGUS"), QStringLiteral("Algus") },
        { QStringLiteral("T_P_LOPP"), QStringLiteral("Lõpp") },
        { QStringLiteral("T_P_ALUS"), QStringLiteral("Alus") },
        { QStringLiteral("T_P_KOMMENT"), QStringLiteral("Selgitus") },
        { QStringLiteral("TL_PEAT_LIIK_KOOD"), QStringLiteral("Peatumise liik") },
        { QStringLiteral("ON_TASUSTATUD"), QStringLiteral("Tasustatud") },
        { QStringLiteral("PALGA_AK_NR"), QStringLiteral("Palgakaart") },
        { QStringLiteral("PUHKUSEPAEVI"), QStringLiteral("Päevi perioodis") } };
    d.hidden = isikuVarjatud;
    return d;
}

TfmTooAegListBaas::TKirjeldus korrKirjeldus()
{
    TfmTooAegListBaas::TKirjeldus d;
    d.objectName = "fmVtpKorr";
    d.caption = "Väljateenitud puhkuste korrektsioonid";
    d.alias = QStringLiteral("VTP_KORR");
    // One date: the range holds it when it lies between the bounds.
    d.vahemik = TTooAegVahemik::Closed;
    // The same column serves as start and end, which makes a correction a period of one day. One
    // dated 15 March falls inside a filter of 1 to 31 March and outside one of 1 to 14 March.
    d.startColumn = QStringLiteral("VTP_KORR_KUUP");
    d.endColumn = QStringLiteral("VTP_KORR_KUUP");
    d.lookupColumns = { QStringLiteral("ISIK_KOGUNIMI"), QStringLiteral("VTP_KORR_KUUP") };
    d.calendarColumns = { QStringLiteral("VTP_KORR_KUUP") };
    d.idColumns = { QStringLiteral("VTP_KORR_ID") };
    d.captions = { { QStringLiteral("VTP_KORR_ID"), QStringLiteral("ID") },
        { QStringLiteral("VTP_KORR_KUUP"), QStringLiteral("Kuupäev") }, isikuPealkiri,
        { QStringLiteral("VTP_KORR_PAEVI"), QStringLiteral("Päevade arv") },
        { QStringLiteral("VTP_KORR_ALUS"), QStringLiteral("Alus") },
        { QStringLiteral("VTP_KORR_KOMMENT"), QStringLiteral("Kommentaar") },
        { QStringLiteral("PALGA_AK_NR"), QStringLiteral("Palgakaart") } };
    d.hidden = isikuVarjatud;
    return d;
}

TfmTooAegListBaas::TKirjeldus peatumisedKirjeldus()
{
    TfmTooAegListBaas::TKirjeldus d;
    d.objectName = "fmTLPeatumised";
    d.caption = "Töölepingu peatumised";
    d.alias = QStringLiteral("TL_PEATUMISED");
    // The other three descriptions use Closed, so this value has to be chosen anew when a
    // description is copied for a further list.
    d.vahemik = TTooAegVahemik::OpenEnd;
    d.startColumn = QStringLiteral("TL_P_ALGUS");
    d.endColumn = QStringLiteral("TL_P_LOPP");
    d.lookupColumns = { QStringLiteral("ISIK_KOGUNIMI"), QStringLiteral("TL_PEAT_LIIK_KOOD"),
        QStringLiteral("TL_PEAT_LIIK_NIMI"), QStringLiteral("TL_P_ALGUS"), QStringLiteral("TL_P_LOPP") };
    d.calendarColumns = { QStringLiteral("TL_P_ALGUS"), QStringLiteral("TL_P_LOPP") };
    // TEGELIK_PUHKUS_ID and HL_RIDA_ID tell which vacation or sick leave a suspension comes from.
    // The edit form shows the same two fields read-only.
    d.idColumns = { QStringLiteral("TL_PEATUMISE_ID"), QStringLiteral("TEGELIK_PUHKUS_ID"),
        QStringLiteral("HL_RIDA_ID"), QStringLiteral("TOR_TL_PEAT_KOOD"),
        QStringLiteral("TL_P_TOR_KANNE_OK") };
    d.captions = { { QStringLiteral("TL_PEATUMISE_ID"), QStringLiteral("ID") }, isikuPealkiri,
        { QStringLiteral("TL_PEAT_LIIK_KOOD"), QStringLiteral("Peatumise liik") },
        { QStringLiteral("TL_PEAT_LIIK_NIMI"), QStringLiteral("Peatumise liigi nimi") },
        { QStringLiteral("TL_P_ALGUS"), QStringLiteral("Alates") },
        { QStringLiteral("TL_P_LOPP"), QStringLiteral("Kuni") },
        { QStringLiteral("TL_P_KOMMENT"), QStringLiteral("Kommentaar") },
        { QStringLiteral("TOR_TL_PEAT_KOOD"), QStringLiteral("TÖR kood") },
        { QStringLiteral("TL_P_TOR_KANNE_OK"), QStringLiteral("TÖR kanne") },
        { QStringLiteral("TEGELIK_PUHKUS_ID"), QStringLiteral("Alus: puhkus") },
        { QStringLiteral("HL_RIDA_ID"), QStringLiteral("Alus: haigusleht") } };
    d.hidden = isikuVarjatud;
    return d;
}

// Window must have a static Instance that its constructor sets and its destructor clears. The
// readOnly argument counts just when a window is made: if the list is already open with 1, a call
// with 0 returns that same window unchanged. A new window gets no owner.
template <class Window> Window *puhkuseAken(int readOnly)
{
    if (Window::Instance) return Window::Instance;
    return new Window(nullptr, readOnly);
}

} // namespace

// --- the plans ----------------------------------------------------------------------------

TfmPuhkuseGraafikud *TfmPuhkuseGraafikud::Instance = nullptr;

// Empty until the main window assigns it. Assign it before the list is opened: the constructor
// decides once whether the button is visible, while UpdateButtons later changes its enabled state
// but not its visibility.
std::function<void(TIsikPuhkuseleParams &)> TfmPuhkuseGraafikud::SaadaPuhkusele;

TfmPuhkuseGraafikud::TfmPuhkuseGraafikud(QWidget *owner, int readOnly)
    : TfmTooAegListBaas(owner, puhkuseAndmed().quPuhkuseGraafik, graafikudKirjeldus(), readOnly)
{
    // Set after the base class has been built, so a failure there leaves no pointer to a half-made
    // window.
    Instance = this;
    btIsikPuhkusele = new QPushButton(_(QStringLiteral("Isik puhkusele")), panButtons);
    btIsikPuhkusele->setObjectName(QStringLiteral("btIsikPuhkusele"));
    // Position 0 puts the button before those the base has placed. The static cast relies on
    // panButtons having a horizontal box layout; if the base gets another kind of layout, this
    // line must change with it.
    static_cast<QHBoxLayout *>(panButtons->layout())->insertWidget(0, btIsikPuhkusele);
    btIsikPuhkusele->setVisible(bool(SaadaPuhkusele) && !readOnly);
    connect(btIsikPuhkusele, &QPushButton::clicked, this,
        [this] { guarded([this] { btIsikPuhkuseleClick(); }); });
    // Comes after the button exists, so whatever the setup triggers can already reach it. The call
    // that follows then sets the button from the state the dataset has at that moment.
    FinishSetup();
    UpdateButtons(GetMasterState());
}

void TfmPuhkuseGraafikud::UpdateButtons(db::DataSetState state)
{
    TfmTooAegListBaas::UpdateButtons(state);
    // The pointer is null until the constructor has made the button, so an earlier call stops here
    // with the base's buttons already updated.
    if (!btIsikPuhkusele) return;
    const db::DataSet *ds = MasterDataSet();
    // Browse is required because a row being edited may hold dates that are not saved yet, and the
    // handler would pass those on.
    btIsikPuhkusele->setEnabled(
        state == db::DataSetState::Browse && ds && ds->Active() && !ds->IsEmpty() && SaadaPuhkusele);
}

void TfmPuhkuseGraafikud::RowChanged()
{
    // The button depends on whether there is a row as well as on the state. The row can change
    // while the state stays Browse, so the state alone would not bring the button up to date.
    UpdateButtons(GetMasterState());
}

void TfmPuhkuseGraafikud::btIsikPuhkuseleClick()
{
    db::DataSet *ds = MasterDataSet();
    // Repeats the conditions of UpdateButtons, since this method is public and can be called
    // without the button.
    if (!SaadaPuhkusele || !ds || !ds->Active() || ds->IsEmpty() || ds->State() != db::DataSetState::Browse)
        return;
    // The handler takes the parameters by reference, but they are a local copy of the row: what it
    // changes in them is dropped on return and does not touch the plan.
    TIsikPuhkuseleParams params;
    params.PerAlgus = ds->FieldByName(QStringLiteral("P_G_ALGUS"))->AsDate();
    params.PerLopp = ds->FieldByName(QStringLiteral("P_G_LOPP"))->AsDate();
    params.IsikId = ds->FieldByName(QStringLiteral("I_K_ID"))->AsInteger();
    params.IsikNimi = ds->FieldByName(QStringLiteral("ISIK_KOGUNIMI"))->AsString();
    // The kind's code and name are trimmed, so padding in the stored text is not passed on; the
    // person's name goes as it is stored.
    params.PuhkuseLiik = ds->FieldByName(QStringLiteral("PUHKUSE_LIIK_KOOD"))->AsString().trimmed();
    params.PuhkuseLiikNimi = ds->FieldByName(QStringLiteral("PUHKUSE_LIIK_NIMI"))->AsString().trimmed();
    params.IsikMuudetav = false;
    params.PuhkuseLiikMuudetav = false;
    SaadaPuhkusele(params);
}

TfmPuhkuseGraafikud::~TfmPuhkuseGraafikud()
{
    // A window built directly, past the opener, takes over Instance. Without the comparison,
    // closing the older window would clear the pointer to the newer one.
    if (Instance == this) Instance = nullptr;
}

// --- the actual vacations -----------------------------------------------------------------

TfmTegelikudPuhkused *TfmTegelikudPuhkused::Instance = nullptr;
std::function<void(int)> TfmTegelikudPuhkused::AvaPalgaKaart;

TfmTegelikudPuhkused::TfmTegelikudPuhkused(QWidget *owner, int readOnly)
    : TfmTooAegListBaas(owner, puhkuseAndmed().quTegelikPuhkus, tegelikudKirjeldus(), readOnly)
{
    Instance = this;
    cbNaitaPuhkusepaevi = new QCheckBox(_(QStringLiteral("Näita puhkusepäevade arvu")), panFilter);
    cbNaitaPuhkusepaevi->setObjectName(QStringLiteral("cbNaitaPuhkusepaevi"));
    // The start value comes from the data module, so a window opened again shows the choice the
    // module still holds. It is set before the box joins the filter panel, and FinishSetup comes
    // after both.
    cbNaitaPuhkusepaevi->setChecked(puhkuseAndmed().TegelikPuhkusPaevadNaha());
    InsertFilterWidget(cbNaitaPuhkusepaevi);
    FinishSetup();
}

TfmTegelikudPuhkused::~TfmTegelikudPuhkused()
{
    if (Instance == this) Instance = nullptr;
}

// Adds no condition to the filter, whose parameter is left unnamed. The hook is used to hand the
// data module the day count switch and the period just typed, so that the days are counted for the
// same dates as the list is filtered by. A box that does not exist yet counts as unticked.
void TfmTegelikudPuhkused::AddConditions(TMySQLDataSetFilter &)
{
    puhkuseAndmed().SetTegelikPuhkusPaevad(cbNaitaPuhkusepaevi && cbNaitaPuhkusepaevi->isChecked(),
        TdmTooPalkFirma::TextToDate(frKuup->edKuupA->text()),
        TdmTooPalkFirma::TextToDate(frKuup->edKuupL->text()));
}

// Returning false leaves the double click to the grid, which then edits the cell; true means it
// has been dealt with here.
bool TfmTegelikudPuhkused::OpenDocument(bool isNew)
{
    if (isNew) return false;
    db::DataSet *ds = MasterDataSet();
    // The field is found from the current cell's column, so the columns may be reordered without
    // breaking the test. The result can be null and is checked below before its name is read.
    const db::Field *field = MasterModel()->fieldOfColumn(DBGrid1->currentIndex().column());
    if (!ds || !ds->Active() || ds->IsEmpty() || !field || field->FieldName() != QLatin1String("PALGA_AK_NR"))
        return false;
    // A vacation without a pay card gives 0 and opens nothing. The method still returns true then,
    // as it does when no handler is set, so the cell does not go into editing.
    const int number = field->IsNull() ? 0 : field->AsInteger();
    if (number != 0 && AvaPalgaKaart) AvaPalgaKaart(number);
    return true;
}

// --- the corrections ----------------------------------------------------------------------

TfmVtpKorr *TfmVtpKorr::Instance = nullptr;

TfmVtpKorr::TfmVtpKorr(QWidget *owner, int readOnly)
    : TfmTooAegListBaas(owner, puhkuseAndmed().quVtpKorr, korrKirjeldus(), readOnly)
{
    Instance = this;
    // Done before FinishSetup, which then already meets the combo in person mode.
    ainultIsik(*this);
    FinishSetup();
}

TfmVtpKorr::~TfmVtpKorr()
{
    if (Instance == this) Instance = nullptr;
}

// --- the suspensions ----------------------------------------------------------------------

TfmTLPeatumised *TfmTLPeatumised::Instance = nullptr;

TfmTLPeatumised::TfmTLPeatumised(QWidget *owner, int readOnly)
    : TfmTooAegListBaas(owner, puhkuseAndmed().quTLPeatumised, peatumisedKirjeldus(), readOnly)
{
    Instance = this;
    ainultIsik(*this);
    // The rows are changed in their form; the grid only shows them.
    SetGridReadOnly(true);
    FinishSetup();
}

TfmTLPeatumised::~TfmTLPeatumised()
{
    if (Instance == this) Instance = nullptr;
}

// Returns true on every path, so the grid does not take over the double click.
bool TfmTLPeatumised::OpenDocument(bool isNew)
{
    db::DataSet *ds = MasterDataSet();
    if (!ds) return true;
    // Changing needs a current row; adding does not, so the first suspension can be entered into
    // an empty list.
    if (!isNew && (!ds->Active() || ds->IsEmpty())) return true;
    // The form lives on the stack for the length of the modal call. Its destructor takes the
    // observer off the dataset before this method returns.
    TfmTLPeatumineEdit form(this, puhkuseAndmed(), isNew, ReadOnly);
    ui::execModal(&form);
    return true;
}

void ValiVormiValjale(db::Field &field, db::Transaction *transaction)
{
    finders::TLookupKind kind;
    // The name is put in upper case for the search. Here the yes or no answer matters, and kind is
    // not used further. A field the finder does not know is taken for a date, so this function
    // should not be hooked to a plain text field. With neither module present nothing happens.
    if (dmOtsija && dmOtsija->GetLookupKind(field.FieldName().toUpper(), kind)) {
        dmOtsija->LookupField(field, QString(), true, transaction);
    } else if (dmMainData && dmMainData->DatePickers) {
        // The calendar writes into the field, so a row that is just being browsed is put into edit
        // first. A row already being inserted or edited is left in its state.
        if (field.dataSet()->State() == db::DataSetState::Browse) field.dataSet()->Edit();
        dmMainData->DatePickers->PickDateForField(&field);
    }
}

// --- the suspension's form ----------------------------------------------------------------

TfmTLPeatumineEdit::TfmTLPeatumineEdit(QWidget *owner, TdmPuhkused &data, bool insert, int readOnly)
    : TfmDataEditForm(owner, &data.quTLPeatumised, insert)
    , m_data(data)
{
    setObjectName(QStringLiteral("fmTLPeatumineEdit"));
    setWindowTitle(_(QStringLiteral("Töölepingu peatumine")));
    auto *grid = new QGridLayout(Panel1);
    int row = 0;
    // Puts the label and its control on one line and then moves row on, so the order of the calls
    // is the order on screen. The nine calls below fill rows 0 to 8, and the register controls
    // land on row 9.
    const auto place = [this, grid, &row](const char *caption, QWidget *control) {
        auto *label = new QLabel(_(QString::fromUtf8(caption)), Panel1);
        label->setBuddy(control);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row++, 1);
    };
    // Returns the control in its own type, so the caller can go on using a button edit as such.
    // The object name comes from the field: TL_P_ALGUS gives edTL_P_ALGUS.
    const auto bind = [this](auto *control, const char *field) {
        control->setObjectName(QStringLiteral("ed") + QLatin1String(field));
        control->setDataSource(MainDataSource);
        control->setDataField(QLatin1String(field));
        control->setMinimumWidth(260);
        return control;
    };
    const auto lookup = [this, &bind](const char *field) {
        auto *edit = bind(new TDBEditBtn(Panel1), field);
        // This handler outlives the constructor, so it captures the form and the edit by value and
        // must not touch the local helpers. Exceptions are caught inside, because they must not
        // travel through Qt's event handling.
        edit->OnBtnClick = [this, edit](QObject *) {
            try {
                if (db::Field *f = edit->Field()) ValiVormiValjale(*f, m_data.quTLPeatumised.transaction());
            } catch (...) {
                ui::showCurrentException();
            }
        };
        return edit;
    };
    edIsik = lookup("ISIK_KOGUNIMI");
    place("Isik:", edIsik);
    edLiik = lookup("TL_PEAT_LIIK_KOOD");
    place("Peatumise liik:", edLiik);
    auto *kindName = bind(new TDBEdit(Panel1), "TL_PEAT_LIIK_NIMI");
    kindName->setReadOnly(true);
    place("Peatumise liigi nimi:", kindName);
    edAlgus = lookup("TL_P_ALGUS");
    place("Alates:", edAlgus);
    edLopp = lookup("TL_P_LOPP");
    place("Kuni:", edLopp);
    edKommentaar = bind(new TDBEdit(Panel1), "TL_P_KOMMENT");
    place("Kommentaar:", edKommentaar);
    auto *vacation = bind(new TDBEdit(Panel1), "TEGELIK_PUHKUS_ID");
    vacation->setReadOnly(true);
    place("Alus: puhkus", vacation);
    auto *sickLeave = bind(new TDBEdit(Panel1), "HL_RIDA_ID");
    sickLeave->setReadOnly(true);
    place("Alus: haigusleht", sickLeave);
    edTorKood = bind(new TDBEdit(Panel1), "TOR_TL_PEAT_KOOD");
    edTorKood->setReadOnly(true);
    place("TÖR kood:", edTorKood);

    // Made without a parent; the grid takes ownership in addLayout. Column 1 keeps the box and the
    // button in line with the fields above.
    auto *torRow = new QHBoxLayout;
    cbTorKanne = new QCheckBox(_(QStringLiteral("TÖR kanne tehtud")), Panel1);
    cbTorKanne->setObjectName(QStringLiteral("cbTorKanne"));
    btTeeTorKanne = new QPushButton(_(QStringLiteral("Tee TÖR kanne")), Panel1);
    btTeeTorKanne->setObjectName(QStringLiteral("btTeeTorKanne"));
    btTeeTorKanne->setToolTip(_(QStringLiteral("Koosta töötamise registri kanne")));
    torRow->addWidget(cbTorKanne);
    torRow->addWidget(btTeeTorKanne);
    torRow->addStretch();
    grid->addLayout(torRow, row++, 1);
    // A click, not a toggle: showing the stored state must not tick it.
    connect(cbTorKanne, &QCheckBox::clicked, this, [this] { cbTorKanneClick(); });
    connect(btTeeTorKanne, &QPushButton::clicked, this, [this] { btTeeTorKanneClick(); });

    if (readOnly) {
        // Goes through the line edits that exist at this point, so a field created further down
        // would stay editable in a read-only form.
        for (QWidget *w : Panel1->findChildren<QWidget *>())
            if (auto *edit = qobject_cast<QLineEdit *>(w)) edit->setReadOnly(true);
        btOk->setEnabled(false);
    }
    cbTorKanne->setVisible(true);
    db::DataSet &ds = data.quTLPeatumised;
    // The token expires together with the dataset. The destructor needs it to learn whether there
    // is still something to unregister from.
    m_life = ds.lifeToken();
    // Refreshes on any event, whatever its kind, because a new row, another kind code or a
    // cancelled edit can alter the register controls. The first state is set by the direct call
    // that follows.
    m_observer = ds.addObserver([this](db::DataEvent, int) { UpdateTorKanne(); });
    UpdateTorKanne();
    if (readOnly) cbTorKanne->setEnabled(false);
}

TfmTLPeatumineEdit::~TfmTLPeatumineEdit()
{
    // The observer holds a pointer to this form and would call a destroyed object if it stayed.
    // The dataset may be gone first, though, so the token is tested before the dataset is touched.
    // An id of -1 means nothing was registered.
    if (m_observer >= 0 && !m_life.expired()) m_data.quTLPeatumised.removeObserver(m_observer);
}

void TfmTLPeatumineEdit::UpdateTorKanne()
{
    db::DataSet &ds = m_data.quTLPeatumised;
    if (!ds.Active()) return;
    const db::Field *code = ds.FindField(QStringLiteral("TOR_TL_PEAT_KOOD"));
    const db::Field *done = ds.FindField(QStringLiteral("TL_P_TOR_KANNE_OK"));
    // Two things are needed: a register code that is not blank, and a row to mark. Editing()
    // covers a suspension being added to an empty list.
    const bool needed = code && !code->AsString().trimmed().isEmpty() && (ds.Editing() || !ds.IsEmpty());
    cbTorKanne->setEnabled(needed);
    btTeeTorKanne->setEnabled(needed && dmIsikuKaardid);
    // setChecked emits toggled when the state changes; the blocker keeps a mere refresh from
    // looking like a user's action to whatever listens.
    const QSignalBlocker quiet(cbTorKanne);
    // Just a stored 1 shows as ticked; 0, null and a missing field show as unticked.
    cbTorKanne->setChecked(done && !done->IsNull() && done->AsInteger() == 1);
}

void TfmTLPeatumineEdit::cbTorKanneClick()
{
    // Qt has already flipped the box when this runs. If storing fails, the message is shown and
    // the refresh below puts the box back to what the row holds.
    try {
        m_data.SetTlPeatumTorKanneOk(cbTorKanne->isChecked());
    } catch (...) {
        ui::showCurrentException();
    }
    UpdateTorKanne();
}

void TfmTLPeatumineEdit::btTeeTorKanneClick()
{
    if (!dmIsikuKaardid) return;
    try {
        // The box is not ticked here. Should the export change the row, the change arrives through
        // the dataset's observer.
        dmIsikuKaardid->ExportTlPeatumineToTor(m_data.quTLPeatumised);
    } catch (...) {
        ui::showCurrentException();
    }
}

// --- the openers --------------------------------------------------------------------------

TfmPuhkuseGraafikud *PuhkuseGraafikudAken(int readOnly)
{
    return puhkuseAken<TfmPuhkuseGraafikud>(readOnly);
}

TfmTegelikudPuhkused *TegelikudPuhkusedAken(int readOnly)
{
    return puhkuseAken<TfmTegelikudPuhkused>(readOnly);
}

TfmVtpKorr *VtpKorrAken(int readOnly)
{
    return puhkuseAken<TfmVtpKorr>(readOnly);
}

TfmTLPeatumised *TLPeatumisedAken(int readOnly)
{
    return puhkuseAken<TfmTLPeatumised>(readOnly);
}
