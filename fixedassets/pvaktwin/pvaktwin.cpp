/*
 * Builds and runs the windows of the fixed asset acts: a base window with head, row grid,
 * component page and row buttons, and four kinds that differ in title, locked fields and a few
 * extra actions. The base constructor makes the data module first and binds the controls to its
 * head and row datasets. The kind's constructor then sets the title and calls Valmis, which loads
 * the act and prefills a new one. From there dataset observers drive caption, buttons and
 * read-only edits through HeadChanged and RowChanged. The openers at the end choose the class by
 * kind number, and card and child windows are reached through the hooks in Services().
 */
#include "fixedassets/pvaktwin/pvaktwin.h"

#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/registers/registerlinks.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "fixedassets/documents/pohivarakaart.h"
#include "fixedassets/documents/pvakt.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

pvaktwin::TServices &pvaktwin::Services()
{
    // One set of hooks for the whole program, made on the first call. A hook may be unset, so the
    // code here tests it before calling it.
    static TServices services;
    return services;
}

namespace
{

// For field and parameter names, which are plain ASCII. The labels hold Estonian letters and go
// through fromUtf8 instead; through this helper they would come out garbled.
QString f(const char *name)
{
    return QString::fromLatin1(name);
}

// The rows' grid draws a row marked deleted struck out, so that the act
// shows what it no longer counts.
class TAktiReadModel : public db::DataSetModel
{
public:
    using db::DataSetModel::DataSetModel;
    // Answers just the font role itself, and just for a row whose DELETED holds a value; the other
    // cases fall through to the base model, so values, alignment and editing stay as they are
    // there.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::FontRole || !dataSet() || !dataSet()->Active())
            return DataSetModel::data(index, role);
        const db::Field *deleted = dataSet()->FindField(QStringLiteral("DELETED"));
        // The view can ask for a row the dataset does not show, so the index is checked before
        // valueAt reads it. A dataset without a DELETED field is drawn plainly.
        if (!deleted || index.row() >= dataSet()->shownRowCount()) return DataSetModel::data(index, role);
        // valueAt takes a column position, so the name is looked up in FieldNames. The value is
        // read for the row being painted, not for the current record that FieldByName would give.
        const int column = dataSet()->FieldNames().indexOf(QStringLiteral("DELETED"));
        if (dataSet()->valueAt(index.row(), column).isNull()) return DataSetModel::data(index, role);
        QFont font;
        font.setStrikeOut(true);
        return font;
    }
};

// The seven values a revaluation sets, as the window's marker order.
const char *const kYhVaartused[] = { "JAAKVAARTUS", "JAAKVAARTUS_RESURSIS", "TURUVAARTUS", "KOGURESURSS",
    "EELDATAV_JAAK_VAARTUS", "AMORDI_MAAR", "KASULIK_ELUIGA" };

// The head fields that name the asset.
const char *const kAssetFields[] = { "PV_GR_KOOD", "PV_NIMI", "PV_NIMI_2", "PV_KIRJELDUS", "PROJEKT_ID",
    "LEPING_ID", "ESMANE_ARVEL_ALATES" };

} // namespace

// --- TfmPvAktBaas ----------------------------------------------------------------------------

TfmPvAktBaas::TfmPvAktBaas(QWidget *owner, int aktiId, bool isNew, int aktiLiik, const QString &tehLiikKood,
    const QString &tehLiikNimi, TdmPohiVaraKaart *kaart, const QDate &kuup, const QString &pvkKood)
    : TfmMDIBaasL(owner, isNew)
    , AktiID(aktiId)
    , AktiLiik(aktiLiik)
    , TehLiikKood(tehLiikKood)
    , TehLiikNimi(tehLiikNimi)
    , PvkKood(pvkKood)
    , Kuup(kuup)
    , Kaart(kaart)
{
    // The order matters: the module must exist before buildHead and buildRows, since they bind
    // controls to its datasets. The act is not loaded here. Valmis does that from the derived
    // constructor, because virtual calls made while the base is being constructed would not reach
    // the kind's own MakeReadOnly, RowChanged or SetResursiReadOnly.
    setObjectName(QStringLiteral("fmPvAktBaas"));
    TsObjectKind = QStringLiteral("PV_AKT");
    if (dmPohiVarad) dmPohiVarad->SetMooduliAlgus(QDate());
    // An act is deleted and restored from its own button as well.
    btKustuta->setVisible(true);
    CreateDataModule();

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("panBody"));
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    buildHead();
    buildRows();
    ClientLayout()->insertWidget(0, m_body, 1);

    // The stamps of the act beside the base's buttons.
    auto *buttons = static_cast<QHBoxLayout *>(panButtons->layout());
    // Counts the places filled from the left, so that the stamps come before the base's buttons in
    // reading order: the label of MADE goes to place 0, its text to 1, the label of MADE_BY to 2,
    // and so on to 7.
    int at = 0;
    for (const auto &[label, field] : { std::pair { "Koostatud:", "MADE" }, { "Koostaja:", "MADE_BY" },
             { "Kustutatud:", "DELETED" }, { "Kustutaja:", "DELETED_BY" } }) {
        buttons->insertWidget(at++, new QLabel(_(QString::fromUtf8(label)), panButtons));
        auto *text = new TDBText(panButtons);
        text->setObjectName(QStringLiteral("dbt") + f(field));
        text->setDataSource(&Akt()->quPvAktiHead, f(field));
        buttons->insertWidget(at++, text);
    }
}

TfmPvAktBaas::~TfmPvAktBaas()
{
    // The observers capture this window, so they must be gone before it is. An index of -1 means
    // that Valmis never registered one, as when the construction ended early.
    if (TdmPvAkt *akt = Akt()) {
        if (m_headObserver >= 0) akt->quPvAktiHead.removeObserver(m_headObserver);
        if (m_rowObserver >= 0) akt->quPvAktiRead.removeObserver(m_rowObserver);
    }
    // The controls let go of the act's datasets before the base frees the
    // module.
    delete m_body;
    m_body = nullptr;
}

TdmPvAkt *TfmPvAktBaas::Akt() const
{
    // The casts are unchecked and rely on CreateDataModule, which stores a TdmPvAkt or a class
    // derived from it. A null module stays null through both casts, which the destructor and
    // ShowsAkt test for.
    return static_cast<TdmPvAkt *>(static_cast<TdmLBaasData *>(DataModule()));
}

void TfmPvAktBaas::CreateDataModule()
{
    // A module already there is kept: the edits, grid and buttons hold pointers to its datasets,
    // and replacing it would leave them pointing at freed ones.
    if (DataModule()) return;
    // The controls are bound to the module as the window is built, so the
    // kind's module is made here: a revaluation's own, not linked to the
    // window (it marks no moved components); the others linked, so that
    // they check their rows and mark the components of a moved act.
    std::unique_ptr<TdmPvAkt> akt;
    if (AktiLiik == 2)
        akt = std::make_unique<TdmPvAktYmberH>(*dmTolvarMainData, *dmPohiVarad, dmOtsija);
    else {
        akt = std::make_unique<TdmPvAkt>(*dmTolvarMainData, *dmPohiVarad, dmOtsija);
        akt->AktiAken = this;
    }
    // The module gets its lookup as a callback and need not know the finder itself. dmOtsija is
    // tested when the callback runs, not when it is set.
    akt->AllkontoOtsing = [](db::Field &allkonto, const QString &nimi) {
        if (dmOtsija) dmOtsija->ClearLookupFields(allkonto, nimi, &dmPohiVarad->trPohiVarad);
    };
    SetDataModule(std::move(akt));
}

bool TfmPvAktBaas::OpenData(bool newRecord)
{
    TdmPvAkt &akt = *Akt();
    // A new act opens under id -1 whatever id the window was given. The window's own AktiID is
    // left as it was; ShowsAkt compares the module's.
    akt.AktiID = newRecord ? -1 : AktiID;
    akt.AktiLiik = AktiLiik;
    const bool opened = akt.Open(newRecord);
    // Names the datasets for the base window: the head as master, then head and rows together.
    // They are set whether or not the opening succeeded, and the result is passed on to the
    // caller.
    MasterDataSource = &akt.quPvAktiHead;
    DataSources = { &akt.quPvAktiHead, &akt.quPvAktiRead };
    return opened;
}

// The last step of construction, called once at the end of each kind's constructor. By then the
// title must be set, because it is kept here as the base caption, and the edits must exist,
// because loading the data sets off the observers.
void TfmPvAktBaas::Valmis()
{
    FBaseCaption = windowTitle();
    TdmPvAkt &akt = *Akt();
    // Registered before RefreshRecord, so the changes made by loading and by the prefill below are
    // followed too. Closed is left out, as there is no record to show then.
    m_headObserver = akt.quPvAktiHead.addObserver([this](db::DataEvent event, int) {
        if (event != db::DataEvent::Closed) HeadChanged();
    });
    m_rowObserver = akt.quPvAktiRead.addObserver([this](db::DataEvent event, int) {
        if (event != db::DataEvent::Closed) RowChanged();
    });
    RefreshRecord();
    // State 5 is a new act, the one UpdateCaption marks with UUS. The values given to the
    // constructor are written into its head here; an existing act skips the block and keeps what
    // was loaded.
    if (RecordState() == 5) {
        db::DataSet &h = akt.quPvAktiHead;
        // Field values can be set only while the record is being inserted or edited. Opening may
        // have left the head in either state already, so Edit is called just from Browse.
        if (h.State() == db::DataSetState::Browse) h.Edit();
        h.FieldByName(f("PV_AKTI_LIIK"))->setAsInteger(AktiLiik);
        if (!TehLiikKood.isEmpty()) {
            h.FieldByName(f("TEH_LIIK_KOOD"))->setAsString(TehLiikKood);
            if (!TehLiikNimi.isEmpty()) h.FieldByName(f("TEH_LIIK_NIMI"))->setAsString(TehLiikNimi);
        }
        // The code goes into both PVK_KOOD_GR and PVK_KOOD, so the two start out equal.
        if (!PvkKood.isEmpty()) {
            h.FieldByName(f("PVK_KOOD_GR"))->setAsString(PvkKood);
            h.FieldByName(f("PVK_KOOD"))->setAsString(PvkKood);
        }
        if (Kuup.isValid()) h.FieldByName(f("DOK_KUUP"))->setAsDate(Kuup);
        // With a card the act is for an existing asset, so its PV_ID is taken over and, given a
        // valid day, the head is posted at once. Without a day the head stays open for the user to
        // enter one. An acquisition without a card names a new asset and starts on the component
        // page.
        if (Kaart) {
            h.FieldByName(f("PV_ID"))->setAsInteger(Kaart->quPohiVara.FieldByName(f("PV_ID"))->AsInteger());
            // Posted, the head reads the asset's names and values.
            if (Kuup.isValid()) h.Post();
        } else if (AktiLiik == 1) {
            h.FieldByName(f("PV_ARVELE_MAHA"))->setAsInteger(1);
            pcRead->setCurrentWidget(tsKomponent);
        }
    }
    // The kind's fixed locks are set once here, then the changing ones are worked out from the
    // loaded head and row. The explicit calls give the first state even if no dataset event
    // follows the prefill.
    MakeReadOnly();
    HeadChanged();
    RowChanged();
    UpdateButtons();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

bool TfmPvAktBaas::ShowsAkt(int aktiId) const
{
    // The id -1 is refused because an unsaved act carries it: without the test, asking for -1
    // would match any window with a new act.
    TdmPvAkt *akt = Akt();
    return akt && akt->AktiID == aktiId && aktiId != -1;
}

void TfmPvAktBaas::ShowActRow(int rowId)
{
    db::DataSet &rows = Akt()->quPvAktiRead;
    // Moves only in Browse, so a row being inserted or edited is not left behind by a jump from
    // outside. When the row is not found, the page shown stays as it is.
    if (rows.State() != db::DataSetState::Browse) return;
    if (rows.Locate(f("PV_AKT_READ_ID"), rowId)) pcRead->setCurrentWidget(tsKomponent);
}

// Gives one empty string for a closed head, a missing field, a null and a value of blanks alone,
// so callers need a single isEmpty test.
QString TfmPvAktBaas::headText(const char *field) const
{
    const db::DataSet &h = Akt()->quPvAktiHead;
    if (!h.Active()) return QString();
    const db::Field *fl = h.FindField(f(field));
    return fl && !fl->IsNull() ? fl->AsString().trimmed() : QString();
}

int TfmPvAktBaas::headInt(const char *field) const
{
    const QString text = headText(field);
    // An empty or non-numeric text gives 0, and callers read 0 in PV_ID as an act with no asset
    // yet.
    return text.isEmpty() ? 0 : text.toInt();
}

bool TfmPvAktBaas::isEditing() const
{
    // State 3 is an existing act being changed, 5 a new one. ReadOnlyMode overrules both, so the
    // row buttons and the adding of components are closed in a window opened just for viewing.
    return (RecordState() == 3 || RecordState() == 5) && !ReadOnlyMode;
}

void TfmPvAktBaas::UpdateCaption()
{
    // Starts from the kept base caption each time, not from the present title, or the day and name
    // would pile up with each call. A new act with both filled in reads as title, day, dash, asset
    // name, dash, UUS; empty parts are left out.
    QString caption = FBaseCaption;
    const db::DataSet &h = Akt()->quPvAktiHead;
    if (h.Active()) {
        const db::Field *kuup = h.FieldByName(f("DOK_KUUP"));
        if (!kuup->IsNull()) caption += QLatin1Char(' ') + kuup->Text(true);
        const QString nimi = headText("PV_NIMI");
        if (!nimi.isEmpty()) caption += QStringLiteral(" - ") + nimi;
    }
    if (RecordState() == 5) caption += QStringLiteral(" - ") + _("UUS");
    setWindowTitle(caption);
    // The window may sit in a frame with a title of its own, which has to follow. When FrameWindow
    // gives this window itself, the title is already set.
    if (QWidget *frame = FrameWindow(); frame != this) frame->setWindowTitle(caption);
}

void TfmPvAktBaas::UpdateButtons()
{
    // The base decides first from the record state, then read-only mode takes the changing actions
    // away again. In the other order the base could switch them back on.
    TfmMDIBaasL::UpdateButtons();
    if (ReadOnlyMode) {
        for (QPushButton *b : { btMuuda, btKustuta, btOk })
            b->setEnabled(false);
        for (QAction *a : { mnuMuuda, mnuKustuta, mnuSalvesta })
            a->setEnabled(false);
    }
    if (!dbnLisaKustutaRida) return; // still being built
    const bool editing = isEditing();
    // Disabling the group widget disables the buttons inside it. Moving between rows and
    // refreshing are in other groups and stay usable while the act is only being looked at.
    dbnEditPostRida->setEnabled(editing);
    dbnLisaKustutaRida->setEnabled(editing);
    btAvaPvKaart->setEnabled(headInt("PV_ID") != 0);
    UpdateCaption();
}

// Keeps three things in step: the link's read-only flag, the background and the readOnlyShown
// property that LookupButton reads. Going around this method would let them drift apart. A null
// edit is ignored, since indexing the edit maps with a field this kind does not have gives null.
void TfmPvAktBaas::SetEditReadOnly(TDBEdit *edit, bool readOnly)
{
    if (!edit) return;
    edit->setReadOnlyLink(readOnly);
    // Begins from the application's palette for the control, not from the edit's present one, so
    // unlocking brings back the normal background with no earlier colour to remember.
    QPalette palette = QApplication::palette(edit);
    if (readOnly) palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    edit->setPalette(palette);
    edit->setProperty("readOnlyShown", readOnly);
}

// Does nothing in the base; a kind with edits that depend on a resource unit overrides it. It runs
// again on head events, while MakeReadOnly runs once, so a field belongs in one of the two: a lock
// from MakeReadOnly on a field also handled here would be undone by the next head change.
void TfmPvAktBaas::SetResursiReadOnly(bool)
{
}

void TfmPvAktBaas::HeadChanged()
{
    if (!dbnLisaKustutaRida) return;
    // The act counts as resource based when either unit field holds text; blanks alone do not
    // count, as headText trims them.
    SetResursiReadOnly(!headText("RESURSI_YHIK").isEmpty() || !headText("RESURSI_YHIK_A").isEmpty());
    UpdateCaption();
    if (btAvaPvKaart) btAvaPvKaart->setEnabled(headInt("PV_ID") != 0);
}

void TfmPvAktBaas::RowChanged()
{
}

bool TfmPvAktBaas::DeleteRecord(bool restore)
{
    // When the base refuses or the user backs out, the window stays open and false is returned.
    // The closing further down is queued, so it runs after the button's handler has returned and
    // not in the middle of it.
    if (!TfmMDIBaasL::DeleteRecord(restore)) return false;
    // A deleted act is done with; a restored one stays to be worked on.
    if (!restore)
        QMetaObject::invokeMethod(
            this, [this] { CloseWindow(); }, Qt::QueuedConnection);
    return true;
}

void TfmPvAktBaas::LookupButton(TDBEdit *edit)
{
    if (!edit || !dmOtsija) return;
    db::Field *field = edit->Field();
    if (!field) return;
    // A locked field does not stop the lookup; the lock is passed on as a flag. An edit counts as
    // locked by its own property or because the act as a whole is not being edited.
    const bool readOnly = edit->property("readOnlyShown").toBool() || !isEditing();
    dmOtsija->LookupField(*field, QString(), true, &dmPohiVarad->trPohiVarad, readOnly);
}

// Builds an act row from the current row of komponendid, matching fields by name, so that row must
// be located first. With post false the new row is left in insert state for the user to complete
// or cancel.
bool TfmPvAktBaas::LisaKomponendiRida(db::DataSet &komponendid, bool post)
{
    db::DataSet &rows = Akt()->quPvAktiRead;
    rows.Append();
    for (int i = 0; i < rows.FieldCount(); ++i) {
        db::Field *to = rows.Fields(i);
        // Calculated and lookup fields get their values from elsewhere and cannot take a copied
        // one.
        if (to->IsCalculated() || to->IsLookup()) continue;
        const QString name = to->FieldName();
        // These ids belong to the new row and its act. Copied from the source, they would tie the
        // row to another record.
        if (name == QLatin1String("PV_AKT_READ_ID") || name == QLatin1String("PV_AKT_HEAD_ID")) continue;
        const db::Field *from = komponendid.FindField(name);
        // Empty source values are skipped, so whatever Append put into the new row as a default
        // survives.
        if (!from || from->IsNull() || from->AsString().isEmpty()) continue;
        to->setValue(from->Value());
        // A field with a twin named with _A gets the value in both: JAAKVAARTUS also fills
        // JAAKVAARTUS_A where the rows have such a field. No twin, or a calculated one, is passed
        // over.
        if (db::Field *twin = rows.FindField(name + QStringLiteral("_A")))
            if (!twin->IsCalculated()) twin->setValue(from->Value());
    }
    // A revaluation takes its depreciation from the computed ARV_ fields, overwriting what the
    // loop above copied. The kind is read from the head record here, not from the window.
    if (headInt("PV_AKTI_LIIK") == 2) {
        for (const auto &[to, from] :
            { std::pair { "AMORT", "ARV_AMORT_RAHA" }, { "AMORT_RESURSIS", "ARV_AMORT_RESURSS" } }) {
            const db::Field *src = komponendid.FindField(f(from));
            // Rounds to four decimals: 12.34567 becomes 123456.7, rounds to 123457 and is stored
            // as 12.3457.
            if (src && !src->IsNull())
                rows.FieldByName(f(to))->setAsFloat(std::round(src->AsFloat() * 10000.0) / 10000.0);
        }
    }
    if (post) rows.Post();
    return true;
}

// --- building the window ----------------------------------------------------------------------

TDBEdit *TfmPvAktBaas::headEdit(const char *field, bool button)
{
    // Makes one edit bound to the head and enters it in HeadEdits under its field name, the key by
    // which the read-only rules find it. A click on the button variant goes through guarded, like
    // the row buttons.
    TDBEdit *edit = nullptr;
    if (button) {
        auto *b = new TDBEditBtn(panHead);
        b->OnBtnClick = [this, b](QObject *) { guarded([this, b] { LookupButton(b); }); };
        edit = b;
    } else
        edit = new TDBEdit(panHead);
    edit->setObjectName(QStringLiteral("dbed") + f(field));
    edit->setDataSource(&Akt()->quPvAktiHead);
    edit->setDataField(f(field));
    HeadEdits[f(field)] = edit;
    return edit;
}

void TfmPvAktBaas::buildHead()
{
    panHead = new QGroupBox(m_body);
    panHead->setObjectName(QStringLiteral("panHead"));
    auto *grid = new QGridLayout(panHead);
    grid->setVerticalSpacing(2);
    grid->setContentsMargins(6, 4, 6, 4);
    m_body->layout()->addWidget(panHead);

    // Three columns of label and edit; the "!" of a revaluation's own
    // principle and unit stands right of its label.
    struct Item {
        const char *label;
        const char *field;
        bool button;
    };
    const Item items[] = {
        { "ID", "PV_AKT_HEAD_ID", false },
        { "Akti liik", "PV_AKTI_LIIK_NIMI", false },
        { "Kuupäev", "DOK_KUUP", false },
        { "Põhivara nimi", "PV_NIMI", false },
        { "PvID", "PV_ID", false },
        { "Tehinguliik", "TEH_LIIK_NIMI", true },
        { "Põhivara nimi teises keeles", "PV_NIMI_2", false },
        { "Põhivara grupp", "PV_GR_KOOD", true },
        { "Amordipõhimõte", "AP_KOOD", true },
        { "Põhivara kirjeldus", "PV_KIRJELDUS", false },
        { "Projekt", "PROJEKT_ID", true },
        { "Ressursiühik", "RESURSI_YHIK", true },
        { "Akti selgitus", "SELGITUS", false },
        { "Leping", "LEPING_ID", true },
        { "Põhivara klassif", "PVK_KOOD", true },
        { "Valuuta", "PVAL_KOOD", false },
        { "Esmane arvelevõtt", "ESMANE_ARVEL_ALATES", false },
    };
    int n = 0;
    for (const Item &item : items) {
        // The skip comes before n is raised, so a left-out field leaves no hole in the grid.
        if (!qstrcmp(item.field, "ESMANE_ARVEL_ALATES") && AktiLiik != 1) continue;
        // Each item takes three grid columns: label, edit, marker. Item 8, AP_KOOD, lands in row 2
        // with its label in column 6, its edit in 7 and its marker in 8; columns 2, 5 and 8 stay
        // empty where there is no marker.
        const int row = n / 3;
        const int column = (n % 3) * 3;
        ++n;
        TDBEdit *edit = headEdit(item.field, item.button);
        auto *label = new QLabel(_(QString::fromUtf8(item.label)), panHead);
        label->setBuddy(edit);
        grid->addWidget(label, row, column);
        grid->addWidget(edit, row, column + 1);
        if (AktiLiik == 2 && (!qstrcmp(item.field, "AP_KOOD") || !qstrcmp(item.field, "RESURSI_YHIK"))) {
            auto *marker = new TDBText(panHead);
            const QString m = f(item.field) + QStringLiteral("_M");
            marker->setObjectName(QStringLiteral("dbt") + m);
            marker->setDataSource(&Akt()->quPvAktiHead, m);
            marker->setFixedWidth(10);
            grid->addWidget(marker, row, column + 2);
            Markers[m] = marker;
        }
    }
    // Locked for each kind, since these show ids, the kind's name and the currency. The loop above
    // must have made them already, as indexing the map does not create an edit.
    for (const char *ro : { "PV_AKT_HEAD_ID", "PV_AKTI_LIIK_NIMI", "PV_ID", "PVAL_KOOD" })
        SetEditReadOnly(HeadEdits[f(ro)], true);
    HeadEdits[f("DOK_KUUP")]->setMaximumWidth(110);

    // The first grid row after the items, rounded up: 17 items for an acquisition and 16 for the
    // other kinds both give row 6, below rows 0 to 5.
    int row = (n + 2) / 3;
    auto *methodLabel = new QLabel(_("Hindamise meetod"), panHead);
    dbcbHINDAMISE_MEETOD = new TDBValComboBox(panHead);
    dbcbHINDAMISE_MEETOD->setObjectName(QStringLiteral("dbcbHINDAMISE_MEETOD"));
    dbcbHINDAMISE_MEETOD->setItems({ QString(), _("Õiglase väärtuse"), _("Soetusmaksumuse") });
    // Paired with the items by position: the blank entry stores 0, the second 2 and the third 1.
    // The numbers are not in running order, so a new entry has to go to the same place in both
    // lists.
    dbcbHINDAMISE_MEETOD->setValues({ QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("1") });
    dbcbHINDAMISE_MEETOD->setDataSource(&Akt()->quPvAktiHead);
    dbcbHINDAMISE_MEETOD->setDataField(QStringLiteral("HINDAMISE_MEETOD"));
    methodLabel->setBuddy(dbcbHINDAMISE_MEETOD);
    grid->addWidget(methodLabel, row, 0);
    grid->addWidget(dbcbHINDAMISE_MEETOD, row, 1);
    dbcbRES_KULU_SISEST = new TDBCheckBox(_("Ressursikulu sisestatakse"), panHead);
    dbcbRES_KULU_SISEST->setObjectName(QStringLiteral("dbcbRES_KULU_SISEST"));
    dbcbRES_KULU_SISEST->setDataSource(&Akt()->quPvAktiHead, QStringLiteral("RES_KULU_SISEST"));
    // Shown for information: the box follows the head's value and cannot be ticked by hand in any
    // kind.
    dbcbRES_KULU_SISEST->setReadOnlyLink(true);
    grid->addWidget(dbcbRES_KULU_SISEST, row, 3, 1, 2);
    if (AktiLiik == 3) {
        dbcbPV_ARVELE_MAHA = new TDBCheckBox(_("Kogu põhivarakomplekt arvelt maha"), panHead);
        dbcbPV_ARVELE_MAHA->setObjectName(QStringLiteral("dbcbPV_ARVELE_MAHA"));
        dbcbPV_ARVELE_MAHA->setDataSource(&Akt()->quPvAktiHead, QStringLiteral("PV_ARVELE_MAHA"));
        grid->addWidget(dbcbPV_ARVELE_MAHA, row, 6, 1, 2);
    }
    for (int c : { 1, 4, 7 })
        grid->setColumnStretch(c, 1);
}

TDBEdit *TfmPvAktBaas::rowEdit(const char *field, bool button)
{
    // The counterpart of headEdit for the component page, bound to the current row of the act.
    // Some names, such as PROJEKT_ID and LEPING_ID, occur in both head and rows, which is why
    // there are two maps.
    TDBEdit *edit = nullptr;
    if (button) {
        auto *b = new TDBEditBtn(tsKomponent);
        b->OnBtnClick = [this, b](QObject *) { guarded([this, b] { LookupButton(b); }); };
        edit = b;
    } else
        edit = new TDBEdit(tsKomponent);
    edit->setObjectName(QStringLiteral("dbed") + f(field));
    edit->setDataSource(&Akt()->quPvAktiRead);
    edit->setDataField(f(field));
    RowEdits[f(field)] = edit;
    return edit;
}

void TfmPvAktBaas::buildRows()
{
    // Added to the body's layout first, so the buttons stand between head and tabs. Their handlers
    // use the pages and edits made below, but not before a click.
    buildRowButtons(m_body);
    pcRead = new QTabWidget(m_body);
    pcRead->setObjectName(QStringLiteral("pcRead"));
    m_body->layout()->addWidget(pcRead);
    static_cast<QVBoxLayout *>(m_body->layout())->setStretchFactor(pcRead, 1);

    tsKomponendid = new QWidget(pcRead);
    tsKomponendid->setObjectName(QStringLiteral("tsKomponendid"));
    auto *gridPage = new QVBoxLayout(tsKomponendid);
    gridPage->setContentsMargins(2, 2, 2, 2);
    auto *model = new TAktiReadModel(&Akt()->quPvAktiRead, this);
    dgPohiVaraKomp = MakeDataSetGrid(tsKomponendid, "dgPohiVaraKomp", model);
    gridPage->addWidget(dgPohiVaraKomp);
    // A double click switches to the component page. Both pages are bound to the same dataset, so
    // the edits there show the current row without any copying.
    connect(
        dgPohiVaraKomp, &QTableView::doubleClicked, this, [this] { pcRead->setCurrentWidget(tsKomponent); });
    pcRead->addTab(tsKomponendid, _("Komponendid"));

    tsKomponent = new QWidget(pcRead);
    tsKomponent->setObjectName(QStringLiteral("tsKomponent"));
    auto *form = new QGridLayout(tsKomponent);
    form->setVerticalSpacing(2);
    struct Item {
        const char *label;
        const char *field;
        bool button;
    };
    const Item items[] = {
        { "PvKompID", "PV_KOMP_ID", false },
        { "Põhivarakomponendi nimi", "PVK_NIMI", false },
        { "Põhivarakomponendi nimi teises keeles", "PVK_NIMI_2", false },
        { "Soetusmaksumus", "SOETUSMAKSUMUS", false },
        { "Amort", "AMORT", false },
        { "Jääkväärtus", "JAAKVAARTUS", false },
        { "Eeldatav jääkväärtus", "EELDATAV_JAAK_VAARTUS", false },
        { "Turuväärtus", "TURUVAARTUS", false },
        { "Amordimäär %", "AMORDI_MAAR", false },
        { "Kasulik eluiga aastat", "KASULIK_ELUIGA", false },
        { "Koguressurss", "KOGURESURSS", false },
        { "Amort ressursis", "AMORT_RESURSIS", false },
        { "Jääkväärtus ressursis", "JAAKVAARTUS_RESURSIS", false },
        { "Amort ressursis tegelik", "AMORT_RESURSIS_TEG", false },
        { "Leping", "LEPING_ID", true },
        { "Projekt", "PROJEKT_ID", true },
        { "Amort alates kuup", "AMORT_ALATES", false },
    };
    int n = 0;
    for (const Item &item : items) {
        // Each kind leaves out exactly one of these two fields, so 16 edits are placed in every
        // kind.
        if (!qstrcmp(item.field, "AMORT_ALATES") && AktiLiik != 1) continue;
        if (!qstrcmp(item.field, "AMORT_RESURSIS_TEG") && AktiLiik == 1) continue;
        const int row = n / 3;
        const int column = (n % 3) * 3;
        ++n;
        TDBEdit *edit = rowEdit(item.field, item.button);
        auto *label = new QLabel(_(QString::fromUtf8(item.label)), tsKomponent);
        label->setBuddy(edit);
        RowLabels[f(item.field)] = label;
        form->addWidget(label, row, column);
        form->addWidget(edit, row, column + 1);
        if (AktiLiik == 2) {
            // In a revaluation the fields in kYhVaartused get a narrow text beside the edit, bound
            // to the field of the same name with _M added, such as TURUVAARTUS_M.
            for (const char *v : kYhVaartused)
                if (!qstrcmp(v, item.field)) {
                    const QString m = f(v) + QStringLiteral("_M");
                    auto *marker = new TDBText(tsKomponent);
                    marker->setObjectName(QStringLiteral("dbt") + m);
                    marker->setDataSource(&Akt()->quPvAktiRead, m);
                    marker->setFixedWidth(10);
                    form->addWidget(marker, row, column + 2);
                    Markers[m] = marker;
                }
        }
    }
    // The 16 edits fill rows 0 to 5; the empty row 6 takes the spare height and keeps them
    // together at the top.
    form->setRowStretch((n + 2) / 3, 1);
    for (int c : { 1, 4, 7 })
        form->setColumnStretch(c, 1);
    SetEditReadOnly(RowEdits[f("PV_KOMP_ID")], true);
    // An acquisition has no such edit, and indexing the map would add a null entry under its name,
    // so count is asked first. A depreciation act unlocks the edit again in MakeReadOnly.
    if (RowEdits.count(f("AMORT_RESURSIS_TEG"))) SetEditReadOnly(RowEdits[f("AMORT_RESURSIS_TEG")], true);
    pcRead->addTab(tsKomponent, _("Komponendi andmed"));
}

void TfmPvAktBaas::buildRowButtons(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("panRidaNupud"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    parent->layout()->addWidget(bar);
    // Makes a named widget with its own row of buttons. The group is the unit that UpdateButtons
    // and RowChanged enable or disable as a whole.
    auto group = [bar, row](const char *name) {
        auto *g = new QWidget(bar);
        g->setObjectName(QLatin1String(name));
        auto *l = new QHBoxLayout(g);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(2);
        row->addWidget(g);
        return g;
    };
    auto button = [this](QWidget *g, const char *name, const QString &text, std::function<void()> run) {
        auto *b = new QPushButton(text, g);
        b->setObjectName(QLatin1String(name));
        g->layout()->addWidget(b);
        // Each click runs through guarded, so the handlers below need no error handling of their
        // own. The handler is copied into the connection because the local variables here are gone
        // by the time it is clicked.
        connect(b, &QPushButton::clicked, this, [this, run] { guarded(run); });
        return b;
    };
    // The handlers keep this pointer for as long as the buttons live. That holds because the
    // destructor deletes m_body, and the buttons with it, before the base frees the module.
    db::DataSet *rows = &Akt()->quPvAktiRead;
    dbnRida = group("dbnRida");
    const std::pair<const char *, void (db::DataSet::*)()> moves[] = { { "|<", &db::DataSet::First },
        { "<", &db::DataSet::Prior }, { ">", &db::DataSet::Next }, { ">|", &db::DataSet::Last } };
    for (const auto &[text, move] : moves)
        button(dbnRida, "", QLatin1String(text), [rows, move = move] {
            if (rows->Active()) (rows->*move)();
        });
    dbnLisaKustutaRida = group("dbnLisaKustutaRida");
    btLisaRida = button(dbnLisaKustutaRida, "btLisaRida", _("Lisa rida"), [this] { addRow(); });
    btKustutaRida = button(dbnLisaKustutaRida, "btKustutaRida", _("Kustuta rida"), [this] { deleteRow(); });
    btAvaPvKaart = button(bar, "btAvaPvKaart", _("Ava põhivara kaart"), [this] {
        // Passes the asset and the component of the current row, so the card can open on it; with
        // no rows the component is 0. Without the hook the button does nothing.
        if (pvaktwin::Services().OpenCard)
            pvaktwin::Services().OpenCard(headInt("PV_ID"),
                Akt()->quPvAktiRead.Active() && !Akt()->quPvAktiRead.IsEmpty()
                    ? Akt()->quPvAktiRead.FieldByName(f("PV_KOMP_ID"))->AsInteger()
                    : 0);
    });
    dbnEditPostRida = group("dbnEditPostRida");
    btMuudaRida = button(dbnEditPostRida, "btMuudaRida", _("Muuda rida"), [rows] {
        if (rows->Active() && !rows->IsEmpty()) rows->Edit();
    });
    btKinnitaRida = button(dbnEditPostRida, "btKinnitaRida", _("Kinnita rida"), [rows] {
        if (rows->Editing()) rows->Post();
    });
    btJataRida = button(dbnEditPostRida, "btJataRida", _("Loobu reast"), [rows] {
        if (rows->Editing()) rows->Cancel();
    });
    dbnRefreshRida = group("dbnRefreshRida");
    btVarskendaRida = button(dbnRefreshRida, "btVarskendaRida", _("Värskenda rida"), [rows] {
        // Not while the row is being edited, so that a refresh does not meet unsaved input.
        if (rows->Active() && !rows->Editing()) rows->Refresh();
    });
    row->addStretch();
}

// Adds a given component without asking the user and posts its row. It gives false for an
// acquisition, whose components do not exist yet, for an act not being edited, and for a component
// the query does not list for this asset on the act's day.
bool TfmPvAktBaas::LisaKomponent(int kompId)
{
    TdmPvAkt &akt = *Akt();
    if (AktiLiik == 1 || !isEditing()) return false;
    db::Query &valik = akt.quValiLisaPvKomp;
    // Closed before the parameters change, so that the next Open runs with the act's present day
    // and asset and not with the rows of an earlier choice.
    valik.Close();
    valik.ParamByName(f("DOK_KUUP")).setAsDate(akt.quPvAktiHead.FieldByName(f("DOK_KUUP"))->AsDate());
    valik.ParamByName(f("PV_ID")).setAsInteger(headInt("PV_ID"));
    valik.Open();
    if (!valik.Locate(f("PV_KOMP_ID"), kompId)) return false;
    return LisaKomponendiRida(valik, true);
}

// The insert of the rows: an acquisition names a new component on the
// component page; the other kinds choose one of the asset's components on
// the register on the act's day.
void TfmPvAktBaas::addRow()
{
    TdmPvAkt &akt = *Akt();
    if (!isEditing()) return;
    if (AktiLiik == 1) {
        // The row is left in insert state with the cursor in the name, the first thing a new
        // component needs. Nothing is posted until the user confirms the row.
        pcRead->setCurrentWidget(tsKomponent);
        akt.quPvAktiRead.Append();
        if (TDBEdit *name = RowEdits[f("PVK_NIMI")]) name->setFocus();
        return;
    }
    db::Query &valik = akt.quValiLisaPvKomp;
    valik.Close();
    valik.ParamByName(f("DOK_KUUP")).setAsDate(akt.quPvAktiHead.FieldByName(f("DOK_KUUP"))->AsDate());
    valik.ParamByName(f("PV_ID")).setAsInteger(headInt("PV_ID"));
    valik.Open();
    // The choice shows what tells the components apart, in their own words.
    const std::pair<const char *, const char *> shown[] = { { "PV_KOMP_ID", "PvKompID" },
        { "PVK_NIMI", "Põhivarakomponendi nimi" }, { "SOETUSMAKSUMUS", "Soetusmaksumus" },
        { "JAAKVAARTUS", "Jääkväärtus" }, { "TURUVAARTUS", "Turuväärtus" },
        { "SOETUSM_KUUP", "Arvel alates" }, { "ARVUTATUD_KUNI", "Amortisatsioon arvutatud kuni" } };
    // Hides each field and then shows the listed ones, so a column added to the query later stays
    // out of the choice until it is named in the list.
    for (int i = 0; i < valik.FieldCount(); ++i) {
        db::Field *field = valik.Fields(i);
        field->Visible = false;
        for (const auto &[name, label] : shown)
            if (field->FieldName() == QLatin1String(name)) {
                field->Visible = true;
                field->DisplayLabel = _(QString::fromUtf8(label));
            }
    }
    for (const char *money : { "SOETUSMAKSUMUS", "JAAKVAARTUS", "TURUVAARTUS" })
        valik.FieldByName(f(money))->DisplayFormat = QStringLiteral("#,##0.00");
    const auto &choose = registers::Links().LihtValikuList;
    if (!choose) return;
    QString code, name;
    if (!choose(_("Põhivarakomponendi valik"), valik, f("PV_KOMP_ID"), f("PVK_NIMI"),
            QStringLiteral("PvKompValik"), QString(), nullptr, nullptr, code, name)
        || code.trimmed().isEmpty())
        return;
    const int kompId = code.trimmed().toInt();
    db::DataSet &rows = akt.quPvAktiRead;
    // A component may stand on an act once. The rows are read by index, so the search does not
    // move the current row or disturb the page shown.
    for (int i = 0; i < rows.RecordCount(); ++i) {
        const int column = rows.FieldNames().indexOf(QStringLiteral("PV_KOMP_ID"));
        if (rows.valueAt(i, column).toInt() == kompId) {
            ui::ShowMessage(_("Komponent on juba aktil!"));
            return;
        }
    }
    // LisaKomponendiRida copies from the query's current row, and the choice may have left it on
    // another one. The row is not posted, unlike in LisaKomponent: the component page opens so
    // that the user can finish it.
    if (!valik.Locate(f("PV_KOMP_ID"), kompId)) return;
    LisaKomponendiRida(valik, false);
    pcRead->setCurrentWidget(tsKomponent);
}

void TfmPvAktBaas::deleteRow()
{
    db::DataSet &rows = Akt()->quPvAktiRead;
    if (!isEditing() || !rows.Active()) return;
    // A row still being inserted has not been stored, so it is simply cancelled, with no question
    // asked.
    if (rows.State() == db::DataSetState::Insert) {
        rows.Cancel();
        return;
    }
    if (rows.IsEmpty()) return;
    // The module asks what becomes of the row.
    rows.Delete();
}

// --- TfmPvAktSoetus ---------------------------------------------------------------------------

TfmPvAktSoetus::TfmPvAktSoetus(QWidget *owner, int aktiId, bool isNew, int aktiLiik,
    const QString &tehLiikKood, const QString &tehLiikNimi, TdmPohiVaraKaart *kaart, const QDate &kuup,
    const QString &pvkKood)
    : TfmPvAktBaas(owner, aktiId, isNew, aktiLiik, tehLiikKood, tehLiikNimi, kaart, kuup, pvkKood)
{
    setObjectName(QStringLiteral("fmPvAktSoetus"));
    // Title and labels are set before Valmis, which keeps the title as base caption. The labels
    // can be changed here because the base constructor has already built the rows.
    setWindowTitle(_("Põhivara arvelevõtu akt"));
    RowLabels[f("AMORT")]->setText(_("Amort soetuseks"));
    RowLabels[f("AMORT_RESURSIS")]->setText(_("Amort soetuseks ressursis"));
    Dokument1->addSeparator();
    mnuUusKoopia = Dokument1->addAction(_("Uus koopia"));
    mnuUusKoopia->setObjectName(QStringLiteral("mnuUusKoopia"));
    connect(mnuUusKoopia, &QAction::triggered, this, [this] { guarded([this] { UusKoopia(); }); });
    Valmis();
}

// What an acquisition keeps read-only follows its asset and its rows
// (UpdateButtons, RowChanged).
void TfmPvAktSoetus::MakeReadOnly()
{
}

void TfmPvAktSoetus::UpdateButtons()
{
    TfmPvAktBaas::UpdateButtons();
    // The menu item is made after the base is built, so until then there is nothing more to
    // update.
    if (!mnuUusKoopia) return;
    // With an asset already on the act, or a card it was opened from, the asset's names, group,
    // project and contract are that asset's own and are locked. For a new asset they are entered
    // here.
    const bool fixedAsset = headInt("PV_ID") != 0 || Kaart;
    for (const char *field : kAssetFields)
        if (HeadEdits.count(f(field))) SetEditReadOnly(HeadEdits[f(field)], fixedAsset);
    mnuUusKoopia->setEnabled(RecordState() == 0);
}

void TfmPvAktSoetus::RowChanged()
{
    // This group is the last one buildRowButtons makes, so its presence tells that the buttons are
    // complete.
    if (!dbnRefreshRida) return;
    db::DataSet &rows = Akt()->quPvAktiRead;
    // A row with a PV_KOMP_ID stands for a component already in existence, so its naming fields
    // are locked and refreshing makes sense. A new row has no id yet and stays open.
    const bool komponent = rows.Active() && !rows.IsEmpty() && !rows.FieldByName(f("PV_KOMP_ID"))->IsNull();
    dbnRefreshRida->setEnabled(komponent);
    for (const char *field : { "PVK_NIMI", "PVK_NIMI_2", "PROJEKT_ID", "LEPING_ID", "AMORT_ALATES" })
        SetEditReadOnly(RowEdits[f(field)], komponent);
}

void TfmPvAktSoetus::SetResursiReadOnly(bool resursiPohine)
{
    // The resource columns open with a resource unit on the head and close when it is cleared.
    for (const char *field : { "KOGURESURSS", "AMORT_RESURSIS", "JAAKVAARTUS_RESURSIS" })
        SetEditReadOnly(RowEdits[f(field)], !resursiPohine);
}

void TfmPvAktSoetus::SetRecordState(int state, bool save)
{
    // The old state has to be read before the base changes it. What follows is for the step from
    // new (5) to 0 alone; saving a changed act, or a save the base did not carry through, ends
    // here.
    const int before = RecordState();
    TfmPvAktBaas::SetRecordState(state, save);
    if (before != 5 || RecordState() != 0) return;
    // A new asset is looked at on its card from here on.
    btAvaPvKaart->click();
    QMetaObject::invokeMethod(
        this, [this] { CloseWindow(); }, Qt::QueuedConnection);
}

TfmPvAktSoetus *TfmPvAktSoetus::UusKoopia()
{
    // Copies just from an act at rest, so half-entered values are not taken over. The menu item is
    // enabled under the same condition.
    if (RecordState() != 0) return nullptr;
    TdmPvAkt &from = *Akt();
    const db::DataSet &h = from.quPvAktiHead;
    // The constructor prefills kind, day and PVK_KOOD through Valmis. No card is passed, because
    // the copy is for a new asset and must not get this one's PV_ID.
    auto *copy = new TfmPvAktSoetus(nullptr, -1, true, AktiLiik, headText("TEH_LIIK_KOOD"),
        headText("TEH_LIIK_NIMI"), nullptr, h.FieldByName(f("DOK_KUUP"))->AsDate(),
        h.FieldByName(f("PVK_KOOD"))->Text(false).trimmed());
    db::DataSet &to = copy->Akt()->quPvAktiHead;
    if (to.State() == db::DataSetState::Browse) to.Edit();
    // With onlySet true, a blank source leaves the copy's own starting value in place; with false
    // the value is copied as it is, a null included.
    const auto take = [&](const char *field, bool onlySet) {
        const db::Field *src = h.FieldByName(f(field));
        if (onlySet && (src->IsNull() || src->AsString().trimmed().isEmpty())) return;
        to.FieldByName(f(field))->setValue(src->Value());
    };
    for (const char *field :
        { "PV_NIMI", "PV_GR_KOOD", "AP_KOOD", "AP_KOOD_A", "AP_KOOD_GR", "RES_KULU_SISEST" })
        take(field, false);
    for (const char *field : { "PV_NIMI_2", "PV_KIRJELDUS", "HINDAMISE_MEETOD", "PROJEKT_ID", "LEPING_ID",
             "RESURSI_YHIK_A", "RESURSI_YHIK" })
        take(field, true);
    // The copy's rows need their head stored first; its id is the copy's.
    db::DataSet &rows = from.quPvAktiRead;
    db::DataSet &toRows = copy->Akt()->quPvAktiRead;
    // Walks the source's own dataset, so its current row moves and is put back to the first one
    // afterwards. PV_KOMP_ID is not among the copied fields: the copy's rows describe new
    // components.
    for (rows.First(); !rows.Eof(); rows.Next()) {
        toRows.Append();
        toRows.FieldByName(f("PVK_NIMI"))->setValue(rows.FieldByName(f("PVK_NIMI"))->Value());
        for (const char *field : { "PVK_NIMI_2", "SOETUSMAKSUMUS", "AMORT", "JAAKVAARTUS", "TURUVAARTUS",
                 "KOGURESURSS", "AMORT_RESURSIS", "JAAKVAARTUS_RESURSIS", "AMORDI_MAAR", "KASULIK_ELUIGA",
                 "EELDATAV_JAAK_VAARTUS" }) {
            const db::Field *src = rows.FieldByName(f(field));
            // Nulls are not written, so defaults set by Append remain in the new row.
            if (!src->IsNull()) toRows.FieldByName(f(field))->setValue(src->Value());
        }
        toRows.Post();
    }
    rows.First();
    toRows.First();
    if (pvaktwin::Services().ShowChild) pvaktwin::Services().ShowChild(copy);
    return copy;
}

// --- the other kinds --------------------------------------------------------------------------

TfmPvAktYmberHindlus::TfmPvAktYmberHindlus(QWidget *owner, int aktiId, bool isNew, int aktiLiik,
    const QString &tehLiikKood, const QString &tehLiikNimi, TdmPohiVaraKaart *kaart, const QDate &kuup,
    const QString &pvkKood)
    : TfmPvAktBaas(owner, aktiId, isNew, aktiLiik, tehLiikKood, tehLiikNimi, kaart, kuup, pvkKood)
{
    setObjectName(QStringLiteral("fmPvAktYmberHindlus"));
    setWindowTitle(_("Põhivara ümberhindamise akt"));
    Valmis();
}

void TfmPvAktYmberHindlus::MakeReadOnly()
{
    // Locks what a revaluation takes from the asset. The values in kYhVaartused are left out of
    // the row list on purpose of entry, as are AP_KOOD and RESURSI_YHIK on the head, which have
    // markers of their own.
    for (const char *field :
        { "PV_NIMI", "PV_NIMI_2", "TEH_LIIK_NIMI", "PV_KIRJELDUS", "PROJEKT_ID", "LEPING_ID", "PV_GR_KOOD" })
        SetEditReadOnly(HeadEdits[f(field)], true);
    for (const char *field :
        { "PVK_NIMI", "PVK_NIMI_2", "SOETUSMAKSUMUS", "AMORT", "AMORT_RESURSIS", "LEPING_ID", "PROJEKT_ID" })
        SetEditReadOnly(RowEdits[f(field)], true);
}

void TfmPvAktYmberHindlus::SetResursiReadOnly(bool resursiPohine)
{
    // AMORT_RESURSIS is missing here because MakeReadOnly locks it for good; listed, it would open
    // with the first resource unit.
    for (const char *field : { "KOGURESURSS", "JAAKVAARTUS_RESURSIS" })
        SetEditReadOnly(RowEdits[f(field)], !resursiPohine);
}

TfmPvAktMahaKandm::TfmPvAktMahaKandm(QWidget *owner, int aktiId, bool isNew, int aktiLiik,
    const QString &tehLiikKood, const QString &tehLiikNimi, TdmPohiVaraKaart *kaart, const QDate &kuup,
    const QString &pvkKood)
    : TfmPvAktBaas(owner, aktiId, isNew, aktiLiik, tehLiikKood, tehLiikNimi, kaart, kuup, pvkKood)
{
    setObjectName(QStringLiteral("fmPvAktMahaKandm"));
    setWindowTitle(_("Põhivara arvelt mahavõtmise akt"));
    Valmis();
}

void TfmPvAktMahaKandm::MakeReadOnly()
{
    for (const char *field : { "PV_NIMI", "PV_NIMI_2", "AP_KOOD", "PV_KIRJELDUS", "PROJEKT_ID", "LEPING_ID",
             "PV_GR_KOOD", "RESURSI_YHIK" })
        SetEditReadOnly(HeadEdits[f(field)], true);
    dbcbHINDAMISE_MEETOD->setEnabled(false);
    // Goes through the map instead of a list of names, so an edit added to buildRows later is
    // locked as well. A write-off's row values come from the chosen component and not from typing.
    for (auto &[name, edit] : RowEdits)
        SetEditReadOnly(edit, true);
}

TfmPvAktAmort::TfmPvAktAmort(QWidget *owner, int aktiId, bool isNew, int aktiLiik, const QString &tehLiikKood,
    const QString &tehLiikNimi, TdmPohiVaraKaart *kaart, const QDate &kuup, const QString &pvkKood)
    : TfmPvAktBaas(owner, aktiId, isNew, aktiLiik, tehLiikKood, tehLiikNimi, kaart, kuup, pvkKood)
{
    setObjectName(QStringLiteral("fmPvAktAmort"));
    setWindowTitle(_("Põhivara amortisatsiooni akt"));
    Valmis();
}

void TfmPvAktAmort::MakeReadOnly()
{
    for (const char *field : { "PV_NIMI", "PV_NIMI_2", "TEH_LIIK_NIMI", "AP_KOOD", "PV_KIRJELDUS",
             "PROJEKT_ID", "LEPING_ID", "PV_GR_KOOD", "RESURSI_YHIK" })
        SetEditReadOnly(HeadEdits[f(field)], true);
    // The combo box is disabled outright, as SetEditReadOnly takes edits only.
    dbcbHINDAMISE_MEETOD->setEnabled(false);
    for (const char *field :
        { "PVK_NIMI", "PVK_NIMI_2", "JAAKVAARTUS", "SOETUSMAKSUMUS", "EELDATAV_JAAK_VAARTUS", "KOGURESURSS",
            "AMORDI_MAAR", "KASULIK_ELUIGA", "TURUVAARTUS", "JAAKVAARTUS_RESURSIS" })
        SetEditReadOnly(RowEdits[f(field)], true);
    // Undoes the general lock from buildRows, so it depends on the rows being built first.
    // AMORT_RESURSIS is in neither list, because the resource unit decides about it below.
    SetEditReadOnly(RowEdits[f("AMORT_RESURSIS_TEG")], false);
}

void TfmPvAktAmort::SetResursiReadOnly(bool resursiPohine)
{
    SetEditReadOnly(RowEdits[f("AMORT_RESURSIS")], !resursiPohine);
}

// --- openers ----------------------------------------------------------------------------------

TfmPvAktBaas *pvaktwin::MakeActWindow(int aktiLiik, int aktiId, bool isNew, const QString &tehLiikKood,
    const QString &tehLiikNimi, TdmPohiVaraKaart *kaart, const QDate &kuup, const QString &pvkKood)
{
    // The numbers are the same AktiLiik values that the base tests for fields and module. The
    // window is made without an owner and is not shown here; an unknown kind gives null, which the
    // caller has to check.
    switch (aktiLiik) {
    case 1:
        return new TfmPvAktSoetus(nullptr, aktiId, isNew, 1, tehLiikKood, tehLiikNimi, kaart, kuup, pvkKood);
    case 2:
        return new TfmPvAktYmberHindlus(
            nullptr, aktiId, isNew, 2, tehLiikKood, tehLiikNimi, kaart, kuup, pvkKood);
    case 3:
        return new TfmPvAktMahaKandm(
            nullptr, aktiId, isNew, 3, tehLiikKood, tehLiikNimi, kaart, kuup, pvkKood);
    case 4:
        return new TfmPvAktAmort(nullptr, aktiId, isNew, 4, tehLiikKood, tehLiikNimi, kaart, kuup, pvkKood);
    default:
        return nullptr;
    }
}

bool pvaktwin::ValiTehLiik(
    int aktiLiik, TdmPohiVaraKaart *kaart, QString &kood, QString &nimi, QString &pvkKood)
{
    // The outputs are emptied first, so nothing is left over from an earlier call.
    nimi.clear();
    pvkKood.clear();
    if (!dmPohiVarad) return false;
    // The card's own answer comes first when there is one, otherwise the module's. A code found
    // this way leaves nimi empty, and Valmis then writes the code alone to the head.
    kood = kaart ? kaart->GetAktiTehLiik(aktiLiik, false) : dmPohiVarad->GetAktiTehLiik(aktiLiik, false);
    if (kood.isEmpty() && dmOtsija) {
        // The kinds of this act's operation only: the list's filter is the
        // whole-number key it is given.
        int key = aktiLiik;
        QString e1, e2, e3;
        kood = dmOtsija->FindByKind(56, QString(), &dmPohiVarad->trPohiVarad, key, nimi, true, false, e1, e2,
            e3, nullptr, QString::number(aktiLiik));
    }
    // No code was found or the user chose none: false tells the caller not to go on with a new
    // act.
    if (kood.isEmpty()) return false;
    pvkKood = dmPohiVarad->GetTehLiikPvkKood(kood);
    return true;
}
