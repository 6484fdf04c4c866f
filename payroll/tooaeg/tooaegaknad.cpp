/*
 * Builds the list windows for schedules, working times, persons' schedule descriptions, work done,
 * products and totals on one base window. A TKirjeldus names the columns, captions and SQL alias,
 * and the base makes the filter row, the grid delegate and the observer from it. A derived
 * constructor adds its own filters and then calls FinishSetup, which puts back the filter kept
 * with the data set, applies it and opens the rows. The data sets are shared and outside the
 * windows' ownership, so destructors remove observers. Each window class holds one Instance, which
 * the openers at the end return.
 */
#include "payroll/tooaeg/tooaegaknad.h"

#include "common/dbcore/country.h"
#include "common/dbcore/datepickers.h"
#include "common/dbcore/maindata.h"
#include "common/finders/datasetfilter.h"
#include "common/finders/filtertext.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "payroll/palkbase/kuupalglopp.h"
#include "payroll/paydata/toograafikud.h"
#include "payroll/tooaeg/tehtudandmed.h"
#include "payroll/tooaeg/tooaegandmed.h"
#include "payroll/tooaeg/tooaeggrid.h"
#include "platform/db/dataset.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

const QString kShortDate = QStringLiteral("dd.MM.yyyy");

// An open end of a date range becomes an empty text, which can go back into the date field
// unchanged when the filter is restored.
QString tooAegDateText(const QDate &date)
{
    return date.isValid() ? date.toString(kShortDate) : QString();
}

} // namespace

// Captions and visibility are set on the field objects of an open data set, so this must run again
// after a reopen. Names the set does not have are passed over, which lets one caption list serve
// several selects. The caller still has to sync its model for the grid to show the change.
void TooAegPealkirjad(
    db::DataSet &dataSet, const QList<QPair<QString, QString>> &captions, const QStringList &hidden)
{
    if (!dataSet.Active()) return;
    for (const auto &[name, caption] : captions)
        if (db::Field *field = dataSet.FindField(name)) field->DisplayLabel = _(caption);
    for (const QString &name : hidden)
        if (db::Field *field = dataSet.FindField(name)) field->Visible = false;
}

// --- the pattern --------------------------------------------------------------------------

TfmTooAegListBaas::TfmTooAegListBaas(
    QWidget *owner, TPalkQuery &dataSet, const TKirjeldus &kirjeldus, int readOnly)
    : TfmMDIListBaas(owner)
    , Kirjeldus(kirjeldus)
    , ReadOnly(readOnly)
{
    // The constructor makes the controls and attaches the data set but neither filters nor opens
    // it. That is left to FinishSetup, because the derived window's filters do not exist yet.
    setObjectName(QLatin1String(kirjeldus.objectName));
    setWindowTitle(_(QString::fromUtf8(kirjeldus.caption)));

    lblFilter = new QLabel(_(QStringLiteral("&Filter:")), panFilter);
    lblFilter->setObjectName(QStringLiteral("lblFilter"));
    cbIsikKlassTyypFilt = new QComboBox(panFilter);
    cbIsikKlassTyypFilt->setObjectName(QStringLiteral("cbIsikKlassTyypFilt"));
    cbIsikKlassTyypFilt->addItems({ _(QStringLiteral("Isik:")), _(QStringLiteral("Isikuklassif:")) });
    edIsikKlassifFilt = new TEditBtn(panFilter);
    edIsikKlassifFilt->setObjectName(QStringLiteral("edIsikKlassifFilt"));
    edIsikKlassifFilt->setMinimumWidth(160);
    lblFilter->setBuddy(cbIsikKlassTyypFilt);
    InsertFilterWidget(lblFilter);
    InsertFilterWidget(cbIsikKlassTyypFilt);
    InsertFilterWidget(edIsikKlassifFilt);
    // The finder kind 48 belongs to the first entry of the combo box, the one selected at the
    // start. cbIsikKlassTyypFiltChange exchanges it together with the selection.
    AttachFinderEdit(edIsikKlassifFilt, 48);
    // The hint carries the name the finder chose; typing makes it stale.
    connect(edIsikKlassifFilt, &QLineEdit::textEdited, edIsikKlassifFilt,
        [this] { edIsikKlassifFilt->setToolTip(QString()); });
    connect(cbIsikKlassTyypFilt, &QComboBox::currentIndexChanged, this,
        [this] { guarded([this] { cbIsikKlassTyypFiltChange(); }); });

    // A window without a date range keeps frKuup null, so ApplyFilter and FinishSetup test it
    // before use.
    if (kirjeldus.vahemik != TTooAegVahemik::None) {
        frKuup = new TfrmKuupAlgLopp(panFilter);
        InsertFilterWidget(frKuup);
        frKuup->AdjustSize();
        AttachFilterEdit(frKuup->edKuupA);
        AttachFilterEdit(frKuup->edKuupL);
    }
    btOtsi->setText(_(QStringLiteral("O&tsi")));

    SetMasterDataSet(&dataSet);
    SetGridReadOnly(readOnly != 0);
    if (readOnly) {
        for (QPushButton *b : { btLisa, btKustuta, btMuuda })
            b->setVisible(false);
    }
    btSalvesta->setVisible(!readOnly);
    btCancel->setVisible(!readOnly);

    m_delegate = new TTooAegGridDelegate(DBGrid1, MasterModel(), dataSet.transaction());
    m_delegate->LookupColumns = kirjeldus.lookupColumns;
    m_delegate->CalendarColumns = kirjeldus.calendarColumns;
    m_delegate->ReadOnlyColumns = kirjeldus.idColumns;
    // Answers false when the main data module or its date pickers are absent, so a missing picker
    // counts as no date picked.
    m_delegate->PickDate = [](db::Field &field) {
        return dmMainData && dmMainData->DatePickers && dmMainData->DatePickers->PickDateForField(&field);
    };
    DBGrid1->setItemDelegate(m_delegate);
    // The columns follow each new select; the confirm button of the totals
    // follows the row.
    m_observed = &dataSet;
    m_observedLife = dataSet.lifeToken();
    // A Titled event passes both tests: the columns are set up first and RowChanged follows. State
    // changes are left out of RowChanged because the current row stays the same.
    m_observer = dataSet.addObserver([this](db::DataEvent event, int) {
        if (event == db::DataEvent::Titled) SetupGridColumns();
        if (event != db::DataEvent::StateChanged) RowChanged();
    });
}

// The observer holds this window. If the data set was destroyed first, its token has expired and
// the pointer must not be used.
TfmTooAegListBaas::~TfmTooAegListBaas()
{
    if (m_observed && !m_observedLife.expired()) m_observed->removeObserver(m_observer);
}

// Places widgets from left to right in the order of the calls and ahead of what already follows in
// the row, so the order of calls in the constructors is the order on screen.
void TfmTooAegListBaas::InsertFilterWidget(QWidget *widget)
{
    auto *row = static_cast<QHBoxLayout *>(panFilter->layout());
    row->insertWidget(m_filterAt++, widget);
}

// The field is also entered in m_koodiFiltrid, from which ApplyFilter builds the condition and
// FinishSetup restores the text. It must therefore be added before FinishSetup runs. With quote
// set the text is compared as text, otherwise as integers.
TEditBtn *TfmTooAegListBaas::AddKoodiFilter(
    const QString &label, const char *name, int kind, const QString &key, const QString &column, bool quote)
{
    auto *caption = new QLabel(label, panFilter);
    auto *edit = new TEditBtn(panFilter);
    edit->setObjectName(QLatin1String(name));
    edit->setMinimumWidth(90);
    caption->setBuddy(edit);
    InsertFilterWidget(caption);
    InsertFilterWidget(edit);
    AttachFinderEdit(edit, kind);
    connect(edit, &QLineEdit::textEdited, edit, [edit] { edit->setToolTip(QString()); });
    m_koodiFiltrid.append({ edit, key, column, quote });
    return edit;
}

// A person's id means nothing as a class id, so the old entry is dropped. Clearing in code does
// not raise textEdited, which is why the hint is emptied here as well. The Tag property switches
// the finder between 57 for classes and 48 for persons.
void TfmTooAegListBaas::cbIsikKlassTyypFiltChange()
{
    edIsikKlassifFilt->clear();
    edIsikKlassifFilt->setToolTip(QString());
    edIsikKlassifFilt->setProperty("Tag", cbIsikKlassTyypFilt->currentIndex() == 1 ? 57 : 48);
}

// Builds the whole filter again from the controls, so a field emptied since the last search drops
// its condition. Returns false without a data set or when Apply() refuses, and in the second case
// a closed set is left closed.
bool TfmTooAegListBaas::ApplyFilter()
{
    db::DataSet *ds = MasterDataSet();
    if (!ds) return false;
    TMySQLDataSetFilter *filter = GetDataSetFilter(ds);
    filter->ResetConditions();
    const QString alias = Kirjeldus.alias + QLatin1Char('.');

    const QString person = edIsikKlassifFilt->text();
    if (!person.trimmed().isEmpty()) {
        const bool classes = cbIsikKlassTyypFilt->currentIndex() == 1;
        // The condition is stored under a different key for classes and for persons. FinishSetup
        // tells from the key which combo entry to select.
        filter->SetCondition(classes ? QStringLiteral("I_K_KLASS_ID") : QStringLiteral("I_K_ID"), person,
            edIsikKlassifFilt->toolTip(),
            IsikFilterSql(Kirjeldus.alias, person, classes, GetCollateClause(ds), Kirjeldus.nameAlias));
    }
    if (frKuup) {
        const QDate from = TdmTooPalkFirma::TextToDate(frKuup->edKuupA->text());
        const QDate to = TdmTooPalkFirma::TextToDate(frKuup->edKuupL->text());
        const QString condition = TooAegVahemikSql(
            Kirjeldus.vahemik, alias + Kirjeldus.startColumn, alias + Kirjeldus.endColumn, from, to);
        // The condition keeps the start date in the place of the value and the end date in the
        // place of the hint. FinishSetup reads them back in the same order, so both sides must
        // change together.
        if (!condition.isEmpty())
            filter->SetCondition(
                QStringLiteral("PERIOOD"), tooAegDateText(from), tooAegDateText(to), condition);
    }
    for (const TKoodiFilter &code : std::as_const(m_koodiFiltrid)) {
        const QString text = code.edit->text();
        if (text.trimmed().isEmpty()) continue;
        // The brackets keep an OR within one field's text from mixing with the conditions of the
        // other fields.
        filter->SetCondition(code.key, text, code.edit->toolTip(),
            QLatin1Char('(')
                + FilterTextToSQL(text, alias + code.column, code.quote, code.quote ? fvkText : fvkInteger)
                + QLatin1Char(')'));
    }
    AddConditions(*filter);
    // The derived window's conditions have to be in the filter by now, because Apply() puts them
    // into force together.
    const bool applied = filter->Apply();
    if (applied && !ds->Active()) ds->Open();
    return applied;
}

void TfmTooAegListBaas::RunQuery()
{
    TfmMDIListBaas::RunQuery();
    SetupGridColumns();
}

// Runs after a query and again on a Titled event, since a new select brings the columns back with
// their own names. On a closed set it does nothing.
void TfmTooAegListBaas::SetupGridColumns()
{
    db::DataSet *ds = MasterDataSet();
    if (!ds || !ds->Active()) return;
    TooAegPealkirjad(*ds, Kirjeldus.captions, Kirjeldus.hidden);
    MasterModel()->syncColumns();
}

// Must be the last step of a derived constructor, or at least follow its filter fields. The base
// constructor cannot call it, because AddConditions and RestoreConditions would not yet reach the
// derived class there. The controls are filled before ApplyFilter, which resets the stored
// conditions and reads them from the controls again; in the other order the kept filter would be
// lost.
void TfmTooAegListBaas::FinishSetup()
{
    db::DataSet *ds = MasterDataSet();
    TMySQLDataSetFilter *filter = GetDataSetFilter(ds);
    QString value, hint;
    // Selecting the class entry would otherwise run cbIsikKlassTyypFiltChange and clear the field.
    // With the signal blocked, the class branch below has to set the Tag itself.
    const QSignalBlocker quiet(cbIsikKlassTyypFilt);
    if (filter->GetCondition(QStringLiteral("I_K_ID"), value, hint)) {
        cbIsikKlassTyypFilt->setCurrentIndex(0);
        edIsikKlassifFilt->setText(value);
        edIsikKlassifFilt->setToolTip(hint);
    } else if (filter->GetCondition(QStringLiteral("I_K_KLASS_ID"), value, hint)) {
        cbIsikKlassTyypFilt->setCurrentIndex(1);
        edIsikKlassifFilt->setProperty("Tag", 57);
        edIsikKlassifFilt->setText(value);
        edIsikKlassifFilt->setToolTip(hint);
    }
    // Empties what the person lookups may have left, so that an old value cannot end up in the
    // date fields.
    value.clear();
    hint.clear();
    if (frKuup && filter->GetCondition(QStringLiteral("PERIOOD"), value, hint)) {
        frKuup->edKuupA->setText(value);
        frKuup->edKuupL->setText(hint);
    }
    for (const TKoodiFilter &code : std::as_const(m_koodiFiltrid)) {
        value.clear();
        hint.clear();
        if (filter->GetCondition(code.key, value, hint)) {
            code.edit->setText(value);
            code.edit->setToolTip(hint);
        }
    }
    RestoreConditions(*filter);
    guarded([this, ds] {
        TMyHourGlass wait;
        ApplyFilter();
        // The window shows rows even when ApplyFilter returned false and so did not open the set.
        if (!ds->Active()) ds->Open();
        SetupGridColumns();
    });
}

// --- the schedules ------------------------------------------------------------------------

TfmTooGraafikud *TfmTooGraafikud::Instance = nullptr;

namespace
{

// TooAegPealkirjad passes over unknown names without an error, so a column name must match the
// select letter for letter, including the spelling TOOGRAFFIK_ID. A changed letter would just
// leave the column without its caption.
TfmTooAegListBaas::TKirjeldus tooGraafikudKirjeldus()
{
    TfmTooAegListBaas::TKirjeldus d;
    d.objectName = "fmTooGraafikud";
    d.caption = "Töögraafikud";
    d.alias = QStringLiteral("TOOGRAAFIK");
    d.vahemik = TTooAegVahemik::Closed;
    d.startColumn = QStringLiteral("TG_ALGUS");
    d.endColumn = QStringLiteral("TG_LOPP");
    d.lookupColumns = { QStringLiteral("ISIK_KOGUNIMI") };
    d.idColumns = { QStringLiteral("TOOGRAFFIK_ID") };
    d.captions = { { QStringLiteral("TOOGRAFFIK_ID"), QStringLiteral("ID") },
        { QStringLiteral("ISIK_KOGUNIMI"), QStringLiteral("Isik") },
        { QStringLiteral("TG_ALGUS"), QStringLiteral("Algus") },
        { QStringLiteral("TG_LOPP"), QStringLiteral("Lõpp") },
        { QStringLiteral("TL_PEATUMISE_ID"), QStringLiteral("Peatumine") },
        { QStringLiteral("TL_PEAT_LIIK_KOOD"), QStringLiteral("Peatumise liik") } };
    d.hidden = { QStringLiteral("I_K_ID"), QStringLiteral("I_K_VERSIOON") };
    return d;
}

} // namespace

TfmTooGraafikud::TfmTooGraafikud(QWidget *owner, int readOnly)
    : TfmTooAegListBaas(owner, TooAegAndmed().quTooGraafik, tooGraafikudKirjeldus(), readOnly)
{
    Instance = this;
    TdmTooGraafikud &andmed = TooAegAndmed();
    db::DataSet &graafik = andmed.quTooGraafik;
    // A shift linked to an entry through TL_PEATUMISE_ID is drawn struck out. The test reads the
    // asked row by index, because the grid paints rows other than the current one, and answers
    // false for a row outside the records.
    Delegate()->StruckOut = [&graafik](int row) {
        const db::Field *link = graafik.FindField(QStringLiteral("TL_PEATUMISE_ID"));
        return link && row >= 0 && row < graafik.RecordCount()
            && !graafik.valueAt(row, link->Index()).isNull();
    };

    // The pauses of the current shift, edited in place below it.
    auto *pausePanel = new QWidget(this);
    pausePanel->setObjectName(QStringLiteral("panPausid"));
    auto *pauseLayout = new QVBoxLayout(pausePanel);
    pauseLayout->setContentsMargins(0, 0, 0, 0);
    auto *pauseHead = new QHBoxLayout;
    lblPausid = new QLabel(_(QStringLiteral(" Töögraafiku pausid:")), pausePanel);
    pauseHead->addWidget(lblPausid);
    pauseHead->addStretch();
    btLisaPaus = new QPushButton(_(QStringLiteral("Lisa paus")), pausePanel);
    btLisaPaus->setObjectName(QStringLiteral("btLisaPaus"));
    btKustutaPaus = new QPushButton(_(QStringLiteral("Kustuta paus")), pausePanel);
    btKustutaPaus->setObjectName(QStringLiteral("btKustutaPaus"));
    pauseHead->addWidget(btLisaPaus);
    pauseHead->addWidget(btKustutaPaus);
    pauseLayout->addLayout(pauseHead);
    m_pausid = new db::DataSetModel(&andmed.quTooGrPausid, this);
    ReadDBGrid = new TDataSetGrid(pausePanel);
    ReadDBGrid->setObjectName(QStringLiteral("ReadDBGrid"));
    ReadDBGrid->setModel(m_pausid);
    FollowDataSetRow(ReadDBGrid);
    ReadDBGrid->setMaximumHeight(160);
    auto *pauseCells = new TTooAegGridDelegate(ReadDBGrid, m_pausid, andmed.quTooGrPausid.transaction());
    ReadDBGrid->setItemDelegate(pauseCells);
    // Read-only mode closes off the pauses separately, since SetGridReadOnly in the base
    // constructor ran before this grid was made.
    ReadDBGrid->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                         : QAbstractItemView::DoubleClicked
                | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    pauseLayout->addWidget(ReadDBGrid);
    btLisaPaus->setVisible(!readOnly);
    btKustutaPaus->setVisible(!readOnly);
    DataSources.push_back(&andmed.quTooGrPausid);

    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // The position is taken before the grid leaves the layout, as indexOf would give -1
    // afterwards. The splitter then goes into the same place, with the grid above and the pauses
    // below.
    const int at = ClientLayout()->indexOf(DBGrid1);
    ClientLayout()->removeWidget(DBGrid1);
    Splitter1->addWidget(DBGrid1);
    Splitter1->addWidget(pausePanel);
    // Extra height is shared three to one between the shifts and their pauses.
    Splitter1->setStretchFactor(0, 3);
    Splitter1->setStretchFactor(1, 1);
    ClientLayout()->insertWidget(at, Splitter1, 1);

    connect(btLisaPaus, &QPushButton::clicked, this, [this, &andmed] {
        guarded([&andmed] {
            db::DataSet &pausid = andmed.quTooGrPausid;
            if (!pausid.Active()) pausid.Open();
            pausid.Append();
        });
    });
    connect(btKustutaPaus, &QPushButton::clicked, this, [this, &andmed] {
        guarded([this, &andmed] {
            db::DataSet &pausid = andmed.quTooGrPausid;
            // The tests run from left to right, so the question is asked only when there is a
            // pause to delete.
            if (pausid.Active() && !pausid.IsEmpty() && ConfirmDelete()) pausid.Delete();
        });
    });
    // The save and cancel buttons follow an edit of a pause too.
    m_pausSet = &andmed.quTooGrPausid;
    m_pausLife = m_pausSet->lifeToken();
    // A state change goes through GetMasterState below, so editing a pause sets the buttons as
    // editing a shift does. The observer is in place before FinishSetup, which lets captions
    // follow events raised while the data opens.
    m_pausObserver = andmed.quTooGrPausid.addObserver([this](db::DataEvent event, int) {
        if (event == db::DataEvent::StateChanged) UpdateButtons(GetMasterState());
        if (event == db::DataEvent::Titled) {
            TooAegPealkirjad(*m_pausSet,
                { { QStringLiteral("TG_P_ALGUS"), QStringLiteral("Pausi algus") },
                    { QStringLiteral("TG_P_LOPP"), QStringLiteral("Pausi lõpp") } },
                { QStringLiteral("TOOGRAAFIKU_PAUS_ID"), QStringLiteral("TOOGRAFFIK_ID") });
            m_pausid->syncColumns();
        }
    });
    FinishSetup();
}

// The base destructor takes care of the shifts' observer, and this one of the pauses' observer and
// model. Instance is cleared only if it still points to this window.
TfmTooGraafikud::~TfmTooGraafikud()
{
    if (m_pausObserver >= 0 && !m_pausLife.expired()) m_pausSet->removeObserver(m_pausObserver);
    m_pausid->setDataSet(nullptr);
    if (Instance == this) Instance = nullptr;
}

// The shift's own state has precedence, and the state of the pauses is reported only while the
// shift is in Browse. If dmTooPalkFirma is gone the pauses are not asked for, because
// TooAegAndmed() is not called then.
db::DataSetState TfmTooGraafikud::GetMasterState()
{
    const db::DataSetState state = TfmTooAegListBaas::GetMasterState();
    if (state != db::DataSetState::Browse || !dmTooPalkFirma) return state;
    db::DataSet &pausid = TooAegAndmed().quTooGrPausid;
    return pausid.Active() ? pausid.State() : state;
}

// --- the working times --------------------------------------------------------------------

TfmTooAjad *TfmTooAjad::Instance = nullptr;

namespace
{

TfmTooAegListBaas::TKirjeldus tooAjadKirjeldus()
{
    TfmTooAegListBaas::TKirjeldus d;
    d.objectName = "fmTooAjad";
    d.caption = "Tööajad";
    d.alias = QStringLiteral("TOOAEG");
    d.vahemik = TTooAegVahemik::Closed;
    d.startColumn = QStringLiteral("TA_ALGUS");
    d.endColumn = QStringLiteral("TA_LOPP");
    d.lookupColumns = { QStringLiteral("ISIK_KOGUNIMI") };
    d.idColumns = { QStringLiteral("TOOAEG_ID") };
    d.captions = { { QStringLiteral("TOOAEG_ID"), QStringLiteral("ID") },
        { QStringLiteral("ISIK_KOGUNIMI"), QStringLiteral("Isik") },
        { QStringLiteral("TA_ALGUS"), QStringLiteral("Algus") },
        { QStringLiteral("TA_LOPP"), QStringLiteral("Lõpp") } };
    d.hidden = { QStringLiteral("I_K_ID"), QStringLiteral("I_K_VERSIOON") };
    return d;
}

} // namespace

TfmTooAjad::TfmTooAjad(QWidget *owner, int readOnly)
    : TfmTooAegListBaas(owner, TooAegAndmed().quTooAeg, tooAjadKirjeldus(), readOnly)
{
    Instance = this;
    FinishSetup();
}

TfmTooAjad::~TfmTooAjad()
{
    if (Instance == this) Instance = nullptr;
}

// --- the persons' descriptions ------------------------------------------------------------

TfmIsikuteTooGraafikuKirjeldused *TfmIsikuteTooGraafikuKirjeldused::Instance = nullptr;

namespace
{

TfmTooAegListBaas::TKirjeldus isikuteKirjeldusedKirjeldus()
{
    TfmTooAegListBaas::TKirjeldus d;
    d.objectName = "fmIsikuteTooGraafikuKirjeldused";
    d.caption = "Isikute töögraafiku kirjeldused";
    d.alias = QStringLiteral("ISIKU_TOOGRAAFIKUD");
    d.vahemik = TTooAegVahemik::OpenEnd;
    d.startColumn = QStringLiteral("KEHTIV_ALATES");
    d.endColumn = QStringLiteral("KEHTIV_KUNI");
    d.lookupColumns = { QStringLiteral("ISIK_KOGUNIMI"), QStringLiteral("TG_KIRJELDUS_ID"),
        QStringLiteral("TG_KIRJELDUS_NIMI"), QStringLiteral("KEHTIV_ALATES"), QStringLiteral("KEHTIV_KUNI") };
    // The calendar columns are listed among the lookup columns too, here and in the window of work
    // units, so a new date column of this sort belongs in both lists.
    d.calendarColumns = { QStringLiteral("KEHTIV_ALATES"), QStringLiteral("KEHTIV_KUNI") };
    d.idColumns = { QStringLiteral("ISIKU_TOOGRAAFIKUD_ID") };
    d.captions = { { QStringLiteral("ISIKU_TOOGRAAFIKUD_ID"), QStringLiteral("ID") },
        { QStringLiteral("ISIK_KOGUNIMI"), QStringLiteral("Isik") },
        { QStringLiteral("TG_KIRJELDUS_ID"), QStringLiteral("Graafiku ID") },
        { QStringLiteral("TG_KIRJELDUS_NIMI"), QStringLiteral("Graafiku kirjeldus") },
        { QStringLiteral("TG_KIRJELDUSE_LIIK"), QStringLiteral("Graafiku liik") },
        { QStringLiteral("KEHTIV_ALATES"), QStringLiteral("Kehtiv alates") },
        { QStringLiteral("KEHTIV_KUNI"), QStringLiteral("Kehtiv kuni") } };
    d.hidden = { QStringLiteral("I_K_ID"), QStringLiteral("I_K_VERSIOON") };
    return d;
}

} // namespace

TfmIsikuteTooGraafikuKirjeldused::TfmIsikuteTooGraafikuKirjeldused(QWidget *owner, int readOnly)
    : TfmTooAegListBaas(owner, TooAegAndmed().quIsikuTooGraafikud, isikuteKirjeldusedKirjeldus(), readOnly)
{
    Instance = this;
    // TG_KIRJELDUS_ID serves both as the key of the stored condition and as the filtered column,
    // and its text is compared as integers without quotes.
    edTooGraafikuLiikFilt = AddKoodiFilter(_(QStringLiteral("Töögraafik:")), "edTooGraafikuLiikFilt", 52,
        QStringLiteral("TG_KIRJELDUS_ID"), QStringLiteral("TG_KIRJELDUS_ID"), false);
    FinishSetup();
}

TfmIsikuteTooGraafikuKirjeldused::~TfmIsikuteTooGraafikuKirjeldused()
{
    if (Instance == this) Instance = nullptr;
}

bool TfmIsikuteTooGraafikuKirjeldused::OpenDocument(bool)
{
    // The rows are edited in the grid.
    return false;
}

// --- work done -----------------------------------------------------------------------------

TfmTehtudTooYhikud *TfmTehtudTooYhikud::Instance = nullptr;
TfmTehtudTooted *TfmTehtudTooted::Instance = nullptr;

namespace
{

// One list serves both the work and the product window, as names missing from a select are passed
// over. The static list is built on the first call and keeps the untranslated texts;
// TooAegPealkirjad translates them each time it sets them.
const QList<QPair<QString, QString>> &tehtudPealkirjad()
{
    static const QList<QPair<QString, QString>> captions
        = { { QStringLiteral("TTY_ID"), QStringLiteral("ID") },
              { QStringLiteral("TT_ID"), QStringLiteral("Toote rea ID") },
              { QStringLiteral("ISIK_KOGUNIMI"), QStringLiteral("Isik") },
              { QStringLiteral("TOO_YHIK_KOOD"), QStringLiteral("Tööühik") },
              { QStringLiteral("TOO_YHIK_NIMI"), QStringLiteral("Tööühiku nimetus") },
              { QStringLiteral("TOOTE_YHIK_KOOD"), QStringLiteral("Tooteühik") },
              { QStringLiteral("TOOTE_YHIK_NIMI"), QStringLiteral("Tooteühiku nimetus") },
              { QStringLiteral("TTY_KOGUS"), QStringLiteral("Kogus") },
              { QStringLiteral("TT_KOGUS"), QStringLiteral("Kogus") },
              { QStringLiteral("TTY_SELGITUS"), QStringLiteral("Selgitus") },
              { QStringLiteral("TT_SELGITUS"), QStringLiteral("Selgitus") },
              { QStringLiteral("P_PER_ID"), QStringLiteral("Periood") },
              { QStringLiteral("P_PER_ALGUS"), QStringLiteral("Perioodi algus") },
              { QStringLiteral("P_PER_LOPP"), QStringLiteral("Perioodi lõpp") },
              { QStringLiteral("TTY_KORDUB_PERIOODIDES"), QStringLiteral("Kordub perioodides") },
              { QStringLiteral("TT_KORDUB_PERIOODIDES"), QStringLiteral("Kordub perioodides") },
              { QStringLiteral("OBJKL_KOOD"), QStringLiteral("Objekt") },
              { QStringLiteral("PROJEKT_ID"), QStringLiteral("Projekt") },
              { QStringLiteral("LEPING_ID"), QStringLiteral("Leping") },
              { QStringLiteral("P_PER_ALGUS_ERI"), QStringLiteral("Eriperioodi algus") },
              { QStringLiteral("P_PER_LOPP_ERI"), QStringLiteral("Eriperioodi lõpp") },
              { QStringLiteral("IMP_SESS_ID"), QStringLiteral("Imporditud") } };
    return captions;
}

// No date range is described here. The rows are narrowed by pay period instead, through the
// P_PER_ID field the constructor adds.
TfmTooAegListBaas::TKirjeldus tehtudTooYhikudKirjeldus()
{
    TfmTooAegListBaas::TKirjeldus d;
    d.objectName = "fmTehtudTooYhikud";
    d.caption = "Tehtud tööühikud";
    d.alias = QStringLiteral("TEHTUD_TOOYHIKUID");
    d.lookupColumns = { QStringLiteral("ISIK_KOGUNIMI"), QStringLiteral("TOO_YHIK_KOOD"),
        QStringLiteral("TOO_YHIK_NIMI"), QStringLiteral("P_PER_ID"), QStringLiteral("P_PER_ALGUS"),
        QStringLiteral("P_PER_LOPP"), QStringLiteral("OBJKL_KOOD"), QStringLiteral("PROJEKT_ID"),
        QStringLiteral("LEPING_ID"), QStringLiteral("P_PER_ALGUS_ERI"), QStringLiteral("P_PER_LOPP_ERI") };
    d.calendarColumns = { QStringLiteral("P_PER_ALGUS_ERI"), QStringLiteral("P_PER_LOPP_ERI") };
    // The base passes these to the delegate as read-only columns: the row's own generated key and
    // the link to a product row.
    d.idColumns = { QStringLiteral("TTY_ID"), QStringLiteral("TT_ID") };
    d.captions = tehtudPealkirjad();
    d.hidden = { QStringLiteral("I_K_ID"), QStringLiteral("I_K_VERSIOON") };
    return d;
}

TfmTooAegListBaas::TKirjeldus tehtudTootedKirjeldus()
{
    TfmTooAegListBaas::TKirjeldus d;
    d.objectName = "fmTehtudTooted";
    d.caption = "Tehtud tooted";
    d.alias = QStringLiteral("TEHTUD_TOOTEID");
    d.lookupColumns = { QStringLiteral("ISIK_KOGUNIMI"), QStringLiteral("TOOTE_YHIK_KOOD"),
        QStringLiteral("TOOTE_YHIK_NIMI"), QStringLiteral("P_PER_ID"), QStringLiteral("P_PER_ALGUS"),
        QStringLiteral("P_PER_LOPP") };
    d.idColumns = { QStringLiteral("TT_ID") };
    d.captions = tehtudPealkirjad();
    d.hidden = { QStringLiteral("I_K_ID"), QStringLiteral("I_K_VERSIOON") };
    return d;
}

} // namespace

TfmTehtudTooYhikud::TfmTehtudTooYhikud(QWidget *owner, int readOnly)
    : TfmTooAegListBaas(owner, TehtudTood().quTehtudTooYhikuid, tehtudTooYhikudKirjeldus(), readOnly)
{
    Instance = this;
    // The period id is compared as an integer, while the unit code below is a text and needs
    // quotes. Swapping the two flags would produce a wrong comparison in the SQL.
    edPalgaPerFilt = AddKoodiFilter(_(QStringLiteral("Periood:")), "edPalgaPerFilt", 49,
        QStringLiteral("P_PER_ID"), QStringLiteral("P_PER_ID"), false);
    edTooYhikFilt = AddKoodiFilter(_(QStringLiteral("Tööühik:")), "edTooYhikFilt", 44,
        QStringLiteral("TOO_YHIK_KOOD"), QStringLiteral("TOO_YHIK_KOOD"), true);
    FinishSetup();
}

TfmTehtudTooYhikud::~TfmTehtudTooYhikud()
{
    if (Instance == this) Instance = nullptr;
}

TfmTehtudTooted::TfmTehtudTooted(QWidget *owner, int readOnly)
    : TfmTooAegListBaas(owner, TehtudTood().quTehtudTooteid, tehtudTootedKirjeldus(), readOnly)
{
    Instance = this;
    // Uses the same finder kind and condition key for the period as the window of work units, but
    // the condition goes to this window's own data set and is kept there.
    edPalgaPerFilt = AddKoodiFilter(_(QStringLiteral("Periood:")), "edPalgaPerFilt", 49,
        QStringLiteral("P_PER_ID"), QStringLiteral("P_PER_ID"), false);
    edTooteYhikFilt = AddKoodiFilter(_(QStringLiteral("Tooteühik:")), "edTooteYhikFilt", 45,
        QStringLiteral("TOOTE_YHIK_KOOD"), QStringLiteral("TOOTE_YHIK_KOOD"), true);
    FinishSetup();
}

TfmTehtudTooted::~TfmTehtudTooted()
{
    if (Instance == this) Instance = nullptr;
}

// --- the totals ---------------------------------------------------------------------------

TfmTooAjadKokku *TfmTooAjadKokku::Instance = nullptr;

namespace
{

TfmTooAegListBaas::TKirjeldus tooAjadKokkuKirjeldus()
{
    TfmTooAegListBaas::TKirjeldus d;
    d.objectName = "fmTooAjadKokku";
    d.caption = "Tööajad kokku";
    // The totals' select names its table K.
    d.alias = QStringLiteral("K");
    d.lookupColumns = { QStringLiteral("ISIK_KOGUNIMI"), QStringLiteral("P_PER_ID"),
        QStringLiteral("P_PER_ALGUS"), QStringLiteral("P_PER_LOPP") };
    d.captions = { { QStringLiteral("ISIK_KOGUNIMI"), QStringLiteral("Isik") },
        { QStringLiteral("P_PER_ID"), QStringLiteral("Periood") },
        { QStringLiteral("P_PER_ALGUS"), QStringLiteral("Perioodi algus") },
        { QStringLiteral("P_PER_LOPP"), QStringLiteral("Perioodi lõpp") },
        { QStringLiteral("TG_NORM_TUNDE"), QStringLiteral("Normtunde") },
        { QStringLiteral("TG_KOKKU_TUNDE"), QStringLiteral("Graafiku tunde") },
        { QStringLiteral("TA_KOKKU_TUNDE"), QStringLiteral("Töötatud tunde") },
        { QStringLiteral("TA_YLE_TUNDE"), QStringLiteral("Ületunde") },
        { QStringLiteral("TA_PYHAD_TUNDE"), QStringLiteral("Pühade tunde") },
        { QStringLiteral("TA_PUHKEP_TUNDE"), QStringLiteral("Puhkepäevade tunde") },
        { QStringLiteral("TA_OO_TUNDE"), QStringLiteral("Öötunde") },
        { QStringLiteral("TA_OHTU_TUNDE"), QStringLiteral("Õhtutunde") },
        { QStringLiteral("TA_PAEV_TUNDE"), QStringLiteral("Päevatunde") },
        { QStringLiteral("TA_YLE_TUNDE_TASUDA"), QStringLiteral("Tasuda ületunde") },
        { QStringLiteral("TA_YLE_T_TYHIST"), QStringLiteral("Tühistatud ületunde") },
        { QStringLiteral("TA_YLE_T_AJA_KOMP"), QStringLiteral("Vaba ajaga hüvitatud") },
        { QStringLiteral("TA_YLE_TUNDE_ALG"), QStringLiteral("Ületunnid perioodi alguses") },
        { QStringLiteral("TA_YLE_TUNDE_JAAK"), QStringLiteral("Ületundide jääk") },
        { QStringLiteral("TOOAEG_KASITSI"), QStringLiteral("Tööaeg kontrollida") },
        { QStringLiteral("TA_KASITSI_OK"), QStringLiteral("Kinnitatud") } };
    // The key of the totals is hidden and not shown as an ID column, so this description lists no
    // idColumns.
    d.hidden
        = { QStringLiteral("TOOAEG_KOKKU_ID"), QStringLiteral("I_K_ID"), QStringLiteral("I_K_VERSIOON") };
    return d;
}

// Names the stored condition and not a column. AddConditions writes under this key and
// RestoreConditions looks for it.
const QString kKinnitamata = QStringLiteral("TA_KINNITAMATA");

} // namespace

// The check box must exist before FinishSetup, which reads it through AddConditions and sets it
// through RestoreConditions. The confirm button is made before it too, so that the row events of
// the opening find it.
TfmTooAjadKokku::TfmTooAjadKokku(QWidget *owner, int readOnly)
    : TfmTooAegListBaas(owner, TooAegAndmed().quTooAegKokku, tooAjadKokkuKirjeldus(), readOnly)
{
    Instance = this;
    edPalgaPerFilt = AddKoodiFilter(_(QStringLiteral("Periood:")), "edPalgaPerFilt", 49,
        QStringLiteral("P_PER_ID"), QStringLiteral("P_PER_ID"), false);
    cbVajaKasitsiSisestus
        = new QCheckBox(_(QStringLiteral("Vajalik käsitsisisestus / kinnitamine")), panFilter);
    cbVajaKasitsiSisestus->setObjectName(QStringLiteral("cbVajaKasitsiSisestus"));
    InsertFilterWidget(cbVajaKasitsiSisestus);

    btKinnita = new QPushButton(_(QStringLiteral("K&innita")), panButtons);
    btKinnita->setObjectName(QStringLiteral("btKinnita"));
    btKinnita->setToolTip(_(QStringLiteral("Kinnita käsitsi sisestatud tööajad")));
    btKinnita->setEnabled(false);
    // Index 3 puts the button after the first three items of the row, so a change to the base
    // window's buttons can shift its place.
    static_cast<QHBoxLayout *>(panButtons->layout())->insertWidget(3, btKinnita);
    btKinnita->setVisible(!readOnly);
    connect(btKinnita, &QPushButton::clicked, this, [this] { guarded([this] { btKinnitaClick(); }); });
    FinishSetup();
    // Sets the button for the first row even if opening the data raised no event that did so.
    MasterDataSourceDataChange();
}

TfmTooAjadKokku::~TfmTooAjadKokku()
{
    if (Instance == this) Instance = nullptr;
}

// A TA_KASITSI_OK that is null or 0 counts as unconfirmed and 1 drops the row. The condition names
// K and ISIKU_KAARDID directly, so the select must contain both under these names.
void TfmTooAjadKokku::AddConditions(TMySQLDataSetFilter &filter)
{
    if (cbVajaKasitsiSisestus->isChecked())
        filter.SetCondition(kKinnitamata, QStringLiteral("1"), QString(),
            QStringLiteral("ISIKU_KAARDID.TOOAEG_KASITSI=1 AND COALESCE(K.TA_KASITSI_OK, 0)=0"));
}

// Runs before the first ApplyFilter. Without it the box would be unchecked at that point and the
// kept condition would vanish with the reset.
void TfmTooAjadKokku::RestoreConditions(TMySQLDataSetFilter &filter)
{
    QString value, hint;
    if (filter.GetCondition(kKinnitamata, value, hint))
        cbVajaKasitsiSisestus->setChecked(value == QStringLiteral("1"));
}

void TfmTooAjadKokku::RowChanged()
{
    MasterDataSourceDataChange();
}

// May be called before the button exists, hence the first test. A row marked TOOAEG_KASITSI 1 with
// TA_KASITSI_OK 0 enables the button, and with TA_KASITSI_OK 1 it is disabled again. An empty
// list, a missing field or read-only mode also disables it.
void TfmTooAjadKokku::MasterDataSourceDataChange()
{
    if (!btKinnita) return;
    db::DataSet *ds = MasterDataSet();
    bool can = false;
    if (ds && ds->Active() && !ds->IsEmpty()) {
        const db::Field *ok = ds->FindField(QStringLiteral("TA_KASITSI_OK"));
        const db::Field *byHand = ds->FindField(QStringLiteral("TOOAEG_KASITSI"));
        can = ok && byHand && ok->AsInteger() == 0 && byHand->AsInteger() != 0;
    }
    btKinnita->setEnabled(can && !ReadOnly);
}

// Confirms the current row with an edit and a post of its own, so the user has no separate save to
// make. The tests at the top are repeated because the row may have gone since the button was
// enabled.
void TfmTooAjadKokku::btKinnitaClick()
{
    db::DataSet *ds = MasterDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    try {
        ds->Edit();
        ds->FieldByName(QStringLiteral("TA_KASITSI_OK"))->setAsInteger(1);
        ds->Post();
    } catch (...) {
        // A failed post can leave the row in edit with the confirmation set, so the edit is taken
        // back. If Edit() itself failed there is nothing to cancel. The error goes on to the
        // guarded() call around the click.
        if (ds->Editing()) ds->Cancel();
        throw;
    }
    // The row has not moved, but it is now confirmed, so the button has to be disabled.
    MasterDataSourceDataChange();
}

// --- the openers --------------------------------------------------------------------------

namespace
{

// The constructor enters the new window in Instance, so a second call finds it. In that case
// readOnly has no effect: a window opened with 0 and asked for again with 1 comes back editable. A
// new window gets no owner.
template <class Window> Window *tooAegAken(int readOnly)
{
    if (Window::Instance) return Window::Instance;
    return new Window(nullptr, readOnly);
}

} // namespace

TfmTooGraafikud *TooGraafikudAken(int readOnly)
{
    return tooAegAken<TfmTooGraafikud>(readOnly);
}

TfmTooAjad *TooAjadAken(int readOnly)
{
    return tooAegAken<TfmTooAjad>(readOnly);
}

TfmIsikuteTooGraafikuKirjeldused *IsikuteTooGraafikuKirjeldusedAken(int readOnly)
{
    return tooAegAken<TfmIsikuteTooGraafikuKirjeldused>(readOnly);
}

TfmTooAjadKokku *TooAjadKokkuAken(int readOnly)
{
    return tooAegAken<TfmTooAjadKokku>(readOnly);
}

TfmTehtudTooYhikud *TehtudTooYhikudAken(int readOnly)
{
    return tooAegAken<TfmTehtudTooYhikud>(readOnly);
}

TfmTehtudTooted *TehtudTootedAken(int readOnly)
{
    return tooAegAken<TfmTehtudTooted>(readOnly);
}
