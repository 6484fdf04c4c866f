/*
 * Holds the window for a single problem memo, the list of memos, and the functions that open them.
 * A memo window owns its data module: build makes the controls, BindModule ties them to the
 * module's queries, and an observer on the head query keeps the caption and buttons in step with
 * edits. Saving or deleting goes through the module first and is then announced to the other
 * windows of the same MDI area. The list works on a query shared with other code, turns its filter
 * fields into conditions on it, and opens a memo by id, reusing a window that already shows it.
 */
#include "common/subledger/memowin.h"

#include "common/desktop/entrysearch.h"
#include "common/finders/datasetfilter.h"
#include "common/finders/filtertext.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/reminders.h"
#include "common/registers/registerdata.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/linkmessenger.h"
#include "common/shell/owncontrols.h"
#include "common/subledger/memodata.h"
#include "common/subledger/memoprint.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

TProblMemoListener::~TProblMemoListener() = default;

namespace
{

QLabel *memoPanelTitle(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QMdiArea *memoAreaOf(const TfmMDIBaas *window)
{
    // A window not placed in an MDI frame has no area. Callers take null to mean that there are no
    // neighbours to search or notify.
    auto *frame = qobject_cast<QMdiSubWindow *>(window->FrameWindow());
    return frame ? frame->mdiArea() : nullptr;
}

void memoBringToFront(TfmMDIBaas *window)
{
    window->BringToFront();
}

// Gives 0 for a closed or empty dataset, an unknown field or a null value, so a stored 0 looks the
// same as nothing. That suits the ids read here, where the callers open nothing on 0.
int memoRowInt(db::DataSet *ds, const QString &field)
{
    if (!ds || !ds->Active() || ds->IsEmpty()) return 0;
    db::Field *f = ds->FindField(field);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

} // namespace

// --- the memo window -------------------------------------------------------------

TfmProblMemoL::TfmProblMemoL(QWidget *owner, TdmProblMemoL *module)
    : TfmMDIBaas(owner)
{
    // The controls have to exist first, since BindModule fills them. The window takes over the
    // module passed in and deletes it in its destructor, so the caller must not.
    build();
    BindModule(module);
    UpdateCaption();
}

// Makes its own module. New data gives a generated memo that is not saved yet, as NewMemo gets
// false for save; in every other case the module's constructor gets isNew and id and does the
// opening. The hourglass lasts until the constructor ends.
TfmProblMemoL::TfmProblMemoL(QWidget *owner, const TProblMemoGenData *data, bool isNew, int id)
    : TfmMDIBaas(owner)
{
    build();
    TMyHourGlass wait;
    // Held here while the memo is generated or opened, so that an exception from either frees the
    // module; the window has not taken it over at that point.
    std::unique_ptr<TdmProblMemoL> module;
    if (isNew && data) {
        module = std::make_unique<TdmProblMemoL>();
        module->NewMemo(data, false);
    } else {
        module = std::make_unique<TdmProblMemoL>(nullptr, isNew, id);
    }
    BindModule(module.release());
    UpdateCaption();
}

TfmProblMemoL::~TfmProblMemoL()
{
    // The order counts: child widgets are destroyed only after this body, by the base class, so
    // the observer, grids, notes and edits must let go of the queries before the module that holds
    // those queries is deleted.
    if (m_observed && m_headObserver >= 0) m_observed->removeObserver(m_headObserver);
    for (auto &grid : m_grids)
        grid.second->setDataSet(nullptr);
    for (TDBMemo *memo : { dbmKommentaarid, dbmTegevuskava })
        memo->setDataSource(nullptr);
    for (TDBEdit *edit : { edKuupaev, edPartner, edHaldur, edValuuta, edKoostatud, edKoostaja })
        edit->setDataSource(nullptr);
    delete m_module;
}

// Adds a titled grid to the parent's layout, which must already exist, and appends it to m_grids.
// The order of the calls to this method is the order in which BindModule deals out the datasets.
QTableView *TfmProblMemoL::addGrid(QWidget *parent, const char *name, const QString &title)
{
    parent->layout()->addWidget(memoPanelTitle(title, parent));
    auto *view = new TDataSetGrid(parent);
    view->setObjectName(QString::fromLatin1(name));
    auto *model = new db::DataSetModel(nullptr, view);
    // The model goes in before the connection below, because setModel gives the view a new
    // selection model, and that is the one whose row changes must be heard.
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
        [model](const QModelIndex &current) {
            // Moves the dataset to the row picked in the grid. OpenContract and OpenEntry read the
            // current record and not the clicked index, so without this a double click would open
            // whatever record was current before. Grid rows and record numbers are used as the
            // same number here.
            db::DataSet *ds = model->dataSet();
            if (!ds || !ds->Active() || !current.isValid() || ds->RecNo() == current.row()) return;
            // Moving the record can raise, and Qt does not support exceptions leaving a slot, so
            // the error is shown here.
            try {
                ds->setRecNo(current.row());
            } catch (...) {
                ui::showCurrentException();
            }
        });
    parent->layout()->addWidget(view);
    m_grids << qMakePair(view, model);
    return view;
}

void TfmProblMemoL::build()
{
    // The windows are made with new and nobody deletes them by hand; closing one deletes it, and
    // its module with it.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("fmProblMemoL"));

    auto *head = new QWidget(this);
    auto *headRow = new QHBoxLayout(head);
    // Takes the member pointer by reference and fills it in. These fields show head data only and
    // are never typed into; the comments and the action plan are the parts of the head edited in
    // this window.
    const auto headEdit = [&](TDBEdit *&edit, const QString &label, const char *name) {
        headRow->addWidget(new QLabel(label, head));
        edit = new TDBEdit(head);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnlyLink(true);
        edit->setReadOnly(true);
        headRow->addWidget(edit);
    };
    headEdit(edKuupaev, _("Kuupäev:"), "edKuupaev");
    headEdit(edPartner, _("Partner:"), "edPartner");
    headEdit(edHaldur, _("Haldur:"), "edHaldur");
    headEdit(edValuuta, _("Valuuta:"), "edValuuta");
    ClientLayout()->addWidget(head);

    pcMemo = new QTabWidget(this);
    pcMemo->setObjectName(QStringLiteral("pcMemo"));
    // The page gets its layout at once, because addGrid and the notes add themselves through
    // parent->layout().
    const auto page = [&](const QString &title) {
        auto *w = new QWidget(pcMemo);
        new QVBoxLayout(w);
        pcMemo->addTab(w, title);
        return w;
    };
    QWidget *contracts = page(_("Kohustused / Tagatised"));
    grKohust = addGrid(contracts, "grKohust", _("  Lepingud"));
    grTagatis = addGrid(contracts, "grTagatis", _("  Lepingu tagatised"));
    grKaendus = addGrid(contracts, "grKaendus", _("  Lepingu käendused"));
    QWidget *invoices = page(_("Arved / Laekumised"));
    grArved = addGrid(invoices, "grArved", _("  Tasumata arved"));
    grLaekum = addGrid(invoices, "grLaekum", _("  Viimased laekumised"));
    QWidget *guaranteed = page(_("Käendatavad lepingud"));
    grPartnKaendab = addGrid(guaranteed, "grPartnKaendab", _("  Partneri käendatavad lepingud"));
    QWidget *comments = page(_("Kommentaarid"));
    dbmKommentaarid = new TDBMemo(comments);
    dbmKommentaarid->setObjectName(QStringLiteral("dbmKommentaarid"));
    comments->layout()->addWidget(dbmKommentaarid);
    QWidget *plan = page(_("Tegevuskava"));
    dbmTegevuskava = new TDBMemo(plan);
    dbmTegevuskava->setObjectName(QStringLiteral("dbmTegevuskava"));
    plan->layout()->addWidget(dbmTegevuskava);
    ClientLayout()->addWidget(pcMemo, 1);

    auto *totals = new QWidget(this);
    new QVBoxLayout(totals);
    // Lies below the tabs so the totals stay in view on every page. It is the seventh grid made,
    // and so takes the last entry of sources in BindModule.
    grKokku = addGrid(totals, "grKokku", _("  Kokku"));
    ClientLayout()->addWidget(totals);

    auto *foot = new QWidget(this);
    auto *footRow = new QHBoxLayout(foot);
    footRow->addWidget(new QLabel(_("Koostatud:"), foot));
    for (TDBEdit **edit : { &edKoostaja, &edKoostatud }) {
        *edit = new TDBEdit(foot);
        (*edit)->setReadOnlyLink(true);
        (*edit)->setReadOnly(true);
        footRow->addWidget(*edit);
    }
    footRow->addStretch(1);
    btSalvesta = new QPushButton(_("&Salvesta"), foot);
    btSalvesta->setObjectName(QStringLiteral("btSalvesta"));
    btJata = new QPushButton(_("Jä&ta"), foot);
    btJata->setObjectName(QStringLiteral("btJata"));
    footRow->addWidget(btSalvesta);
    footRow->addWidget(btJata);
    ClientLayout()->addWidget(foot);
    connect(btSalvesta, &QPushButton::clicked, this, [this] { guarded([this] { btSalvestaClick(); }); });
    connect(btJata, &QPushButton::clicked, this, [this] { guarded([this] { btJataClick(); }); });

    mnuKustuta = new QAction(_("Kustuta"), this);
    mnuKustuta->setObjectName(QStringLiteral("mnuKustuta"));
    // Puts the delete action at the top of the menu. value(0) gives null for an empty menu, and
    // insertAction then simply appends.
    Dokument1->insertAction(Dokument1->actions().value(0), mnuKustuta);
    connect(mnuKustuta, &QAction::triggered, this, [this] { guarded([this] { mnuKustutaClick(); }); });

    // These grids lead to a contract and the two below to a ledger entry. The press of a double
    // click has already moved the dataset to the row, so the handlers find the right record.
    for (QTableView *grid : { grKohust, grPartnKaendab, grKaendus })
        connect(grid, &QTableView::doubleClicked, this,
            [this, grid] { guarded([this, grid] { OpenContract(grid); }); });
    for (QTableView *grid : { grArved, grLaekum })
        connect(grid, &QTableView::doubleClicked, this,
            [this, grid] { guarded([this, grid] { OpenEntry(grid); }); });
}

void TfmProblMemoL::BindModule(TdmProblMemoL *module)
{
    // Binding again first drops the observer on the previous head query; otherwise that query
    // would go on calling this window.
    if (m_observed && m_headObserver >= 0) m_observed->removeObserver(m_headObserver);
    m_observed = nullptr;
    m_headObserver = -1;
    m_module = module;
    if (!module) return;
    // Must follow the order of the addGrid calls in build: contracts, collateral, sureties,
    // invoices, receipts, guaranteed contracts, totals. A grid added there needs its dataset at
    // the same position here.
    db::DataSet *sources[] = { &module->quProblMemoKohust, &module->quProblMemoTagatis,
        &module->quProblMemoKaendus, &module->quProblMemoArved, &module->quProblMemoLaekum,
        &module->quPartnKaendab, &module->quKokku };
    // Without the leasing tables a partner guarantees no contracts here.
    if (!module->quKokku.Active()) module->quKokku.Open();
    // HasLeasing is asked only if the query is still closed. When it says no, the query stays
    // closed and its grid has no rows.
    if (!module->quPartnKaendab.Active() && module->HasLeasing()) module->quPartnKaendab.Open();
    for (int i = 0; i < m_grids.size(); ++i)
        m_grids[i].second->setDataSet(sources[i]);
    db::Query &head = module->quProblMemoHead;
    const QPair<TDBEdit *, const char *> edits[]
        = { { edKuupaev, "KUUPAEV" }, { edPartner, "PART_NIMI" }, { edHaldur, "AGENT_NIMI" },
              { edValuuta, "VAL_KOOD" }, { edKoostaja, "MADE_BY" }, { edKoostatud, "MADE" } };
    for (const auto &e : edits) {
        e.first->setDataSource(&head);
        e.first->setDataField(QString::fromLatin1(e.second));
    }
    dbmKommentaarid->setDataSource(&head, QStringLiteral("KOMMENTAARID"));
    dbmTegevuskava->setDataSource(&head, QStringLiteral("TEGEVUSKAVA"));
    // The module counts a posted change after the state has settled, so the
    // buttons follow the post itself too.
    head.AfterPost = [this, own = head.AfterPost](db::DataSet &ds) {
        // The module's own handler, copied into the lambda before being replaced, runs first, so
        // that UpdateCaption already sees the change it has counted.
        if (own) own(ds);
        UpdateCaption();
    };
    // The observer's number means something only to the query that gave it, so the two are kept
    // together for the removal.
    m_observed = &head;
    m_headObserver = head.addObserver([this](db::DataEvent event, int) {
        if ((event == db::DataEvent::StateChanged || event == db::DataEvent::RowChanged) && m_module
            && m_module->quProblMemoHead.Active())
            UpdateCaption();
    });
}

// A memo has something to lose if it is new, has posted but unsaved changes, or is being edited
// right now. When all three are false the Save and Discard buttons are grey and the window closes
// without a question.
bool TfmProblMemoL::changed() const
{
    return m_module
        && (m_module->IsNewMemo || m_module->HasPostedChanges || m_module->quProblMemoHead.Editing());
}

void TfmProblMemoL::UpdateCaption()
{
    // Calls can come while the head query is closed, when there is no name or date to read; the
    // old caption and button states then stay.
    if (!m_module || !m_module->quProblMemoHead.Active()) return;
    db::Query &head = m_module->quProblMemoHead;
    QString caption = _("Probleemi memo: ")
        + head.FieldByName(QStringLiteral("PART_NIMI"))->AsString().trimmed() + QStringLiteral(", ")
        + head.FieldByName(QStringLiteral("KUUPAEV"))->AsString();
    // A new memo for "Mets AS" thus reads "Probleemi memo: Mets AS, " with the date and " - UUS"
    // after it; the suffix goes at the first call after IsNewMemo is cleared.
    if (m_module->IsNewMemo) caption += _(" - UUS");
    setWindowTitle(caption);
    const bool canSave = changed();
    btSalvesta->setEnabled(canSave);
    btJata->setEnabled(canSave);
}

// The empty check comes before the id is compared, so a window without a head row matches no id.
bool TfmProblMemoL::IsMemo(int id) const
{
    return m_module && m_module->quProblMemoHead.Active() && !m_module->quProblMemoHead.IsEmpty()
        && m_module->GetMemoId() == id;
}

// Tells the windows in the same MDI area that implement TProblMemoListener; windows of other kinds
// fail the cast and are passed over. Both ids are taken from the module, so this has to run while
// the window still has its module and frame.
void TfmProblMemoL::NotifyCreditControl(bool deleted)
{
    QMdiArea *area = memoAreaOf(this);
    if (!area || !m_module) return;
    const int problemId = memoRowInt(&m_module->quProblMemoHead, QStringLiteral("LAEK_PROB_ID"));
    const int memoId = m_module->GetMemoId();
    for (QMdiSubWindow *frame : area->subWindowList())
        if (auto *listener = dynamic_cast<TProblMemoListener *>(frame->widget()))
            listener->MemoChanged(problemId, memoId, deleted);
}

void TfmProblMemoL::save()
{
    // If saving raises, the lines below are skipped: the buttons stay as they were and no other
    // window hears of a save that did not happen.
    m_module->SaveMemo();
    UpdateCaption();
    NotifyCreditControl(false);
}

void TfmProblMemoL::btSalvestaClick()
{
    if (m_module) save();
}

void TfmProblMemoL::btJataClick()
{
    if (!m_module) return;
    // Asked before CancelMemo, which may change the flag. A discarded new memo leaves nothing to
    // show, so its window closes; an existing one stays open.
    const bool wasNew = m_module->IsNewMemo;
    m_module->CancelMemo();
    if (wasNew)
        FrameWindow()->close();
    else
        UpdateCaption();
}

void TfmProblMemoL::mnuKustutaClick()
{
    if (!m_module
        || ui::messageBox(ui::mtConfirmation, Caption(), _("Kustutame dokumendi?"), ui::mbYesNo) != ui::mrYes)
        return;
    // A memo that was never saved is unknown to the other windows, so only the deletion of a saved
    // one is announced, and that before the window closes.
    const bool wasNew = m_module->IsNewMemo;
    m_module->DeleteMemo();
    if (!wasNew) NotifyCreditControl(true);
    FrameWindow()->close();
}

// Yes saves and lets the window close, No discards and lets it close, and any other answer keeps
// it open. When saving raises, true is never returned.
bool TfmProblMemoL::FormCloseQuery()
{
    if (!changed()) return true;
    const int answer = ui::messageBox(
        ui::mtConfirmation, Caption(), _("Andmeid on muudetud, kas salvestada ?"), ui::mbYesNoCancel);
    if (answer == ui::mrYes) {
        save();
        return true;
    }
    if (answer == ui::mrNo) {
        m_module->CancelMemo();
        return true;
    }
    return false;
}

// The report reads this window's live module without owning it, so it shows the memo with changes
// not yet saved, and it must not be used after the window is gone.
std::unique_ptr<TfmBaasQReport> TfmProblMemoL::CreateReport()
{
    return std::make_unique<TfmProblMemoQRep>(nullptr, m_module);
}

void TfmProblMemoL::OpenContract(QTableView *grid)
{
    // One handler serves three grids, so the dataset comes from the clicked grid's model and only
    // the name of the id field differs.
    auto *model = qobject_cast<db::DataSetModel *>(grid->model());
    db::DataSet *ds = model ? model->dataSet() : nullptr;
    // A surety row names the guaranteed contract in a field of its own.
    const int contract = memoRowInt(
        ds, grid == grKaendus ? QStringLiteral("KAENDUS_LEPING_ID") : QStringLiteral("LEPING_ID"));
    if (contract <= 0) return;
    TMyHourGlass wait;
    // The contract is opened by sending a link and not by creating a window here; with no
    // messenger present, nothing happens.
    if (TMessageSenderKelTs *messenger = TMessageSenderKelTs::Instance())
        messenger->SendLepingLink(contract, QString());
}

void TfmProblMemoL::OpenEntry(QTableView *grid)
{
    auto *model = qobject_cast<db::DataSetModel *>(grid->model());
    // A row without an entry id gives 0, and the double click does nothing.
    const int headId = memoRowInt(model ? model->dataSet() : nullptr, QStringLiteral("KANDE_HEAD_ID"));
    if (headId > 0) desktop::OpenEntryVersion(headId);
}

TfmProblMemoL *FindProblMemoWindow(QMdiArea *area, int id)
{
    // Without an area nothing can be open. The first window that shows the memo wins, and frames
    // holding other kinds of window fail the cast.
    if (!area) return nullptr;
    for (QMdiSubWindow *frame : area->subWindowList())
        if (auto *window = qobject_cast<TfmProblMemoL *>(frame->widget()); window && window->IsMemo(id))
            return window;
    return nullptr;
}

// --- the memo list ---------------------------------------------------------------

TfmProblMemodL *TfmProblMemodL::Instance = nullptr;

namespace
{
// The list's select names the memo table M.
const QString memoListTable = QStringLiteral("M");
} // namespace

TfmProblMemodL::TfmProblMemodL(QWidget *owner)
    : TfmMDIListBaas(owner)
{
    // The single list registers itself here and is cleared in the destructor; ShowProblMemoList
    // relies on this to avoid making a second one.
    Instance = this;
    setObjectName(QStringLiteral("fmProblMemodL"));
    setWindowTitle(_("Probleemkrediidi memod"));
    // The cast is not checked, so the base window's filter panel must have a horizontal layout.
    // The counter at puts the new fields at positions 0 to 4, ahead of whatever the panel holds
    // already.
    auto *filterRow = static_cast<QHBoxLayout *>(panFilter->layout());
    int at = 0;
    filterRow->insertWidget(at++, new QLabel(_("Kuupäev:"), panFilter));
    edKuupFilt = new TEditBtn(panFilter);
    edKuupFilt->setObjectName(QStringLiteral("edKuupFilt"));
    filterRow->insertWidget(at++, edKuupFilt);
    filterRow->insertWidget(at++, new QLabel(_("Partner:"), panFilter));
    edPartnFilt = new TEditBtn(panFilter);
    edPartnFilt->setObjectName(QStringLiteral("edPartnFilt"));
    filterRow->insertWidget(at++, edPartnFilt);
    bAinultKehtivadFilt = new QCheckBox(_("Ainult kehtivad"), panFilter);
    bAinultKehtivadFilt->setObjectName(QStringLiteral("bAinultKehtivadFilt"));
    bAinultKehtivadFilt->setChecked(true);
    filterRow->insertWidget(at++, bAinultKehtivadFilt);
    AttachFilterEdit(edKuupFilt);
    AttachFinderEdit(edPartnFilt, 14);
    // The tooltip describes the chosen partner, so it is wrong as soon as the user types something
    // else. textEdited fires for typing only, so the tooltip restored below together with setText
    // survives.
    connect(edPartnFilt, &QLineEdit::textEdited, edPartnFilt, [this] { edPartnFilt->setToolTip(QString()); });

    // The list only opens memos: adding and deleting are hidden, the edit button is renamed to
    // open, and OpenDocument refuses a new one.
    btLisa->setVisible(false);
    btKustuta->setVisible(false);
    btMuuda->setText(_("Ava"));
    btMuuda->setToolTip(_("Ava dokument  F3"));
    // Printing every memo from the list is not offered.
    btTrykiKoik = new QPushButton(_("Trüki kõik"), panButtons);
    btTryki = new QPushButton(_("Trüki"), panButtons);
    for (QPushButton *b : { btTrykiKoik, btTryki }) {
        b->setVisible(false);
        b->setEnabled(false);
    }
    mnuAvaDokument->setVisible(true);
    msepAvaDokBefore->setVisible(true);

    // The query belongs to the shared reminders module and not to this window, so its filter may
    // still carry conditions from earlier use. They are read back into the fields before
    // ApplyFilter, which resets them and builds them anew from those fields; without this step
    // they would be lost.
    db::Query &list = registers::PartnerMasterData().Reminders->quOtsiProblMemoL;
    SetMasterDataSet(&list);
    SetGridReadOnly(true);
    TMySQLDataSetFilter *filter = GetDataSetFilter(&list);
    QString text, description;
    if (filter->GetCondition(QStringLiteral("KUUPAEV"), text, description)) edKuupFilt->setText(text);
    // Cleared before each lookup, so a value from the previous condition cannot pass for the next
    // one.
    text.clear();
    if (filter->GetCondition(QStringLiteral("NAITA_KUSTUTATUID"), text, description))
        bAinultKehtivadFilt->setChecked(text != QStringLiteral("1"));
    text.clear();
    description.clear();
    if (filter->GetCondition(QStringLiteral("PART_ID"), text, description)) {
        edPartnFilt->setText(text);
        edPartnFilt->setToolTip(description);
    }
    ApplyFilter();
}

TfmProblMemodL::~TfmProblMemodL()
{
    // The check keeps a list being destroyed from wiping out the registration of another.
    if (Instance == this) Instance = nullptr;
}

bool TfmProblMemodL::ApplyFilter()
{
    db::DataSet *list = MasterDataSet();
    if (!list) return false;
    TMySQLDataSetFilter *filter = GetDataSetFilter(list);
    // Conditions are rebuilt from scratch each time, so emptying a field is enough to drop its
    // condition.
    filter->ResetConditions();
    const QString date = edKuupFilt->text();
    if (!date.trimmed().isEmpty())
        filter->SetCondition(QStringLiteral("KUUPAEV"), date, QString(),
            QLatin1Char('(')
                + FilterTextToSQL(date, memoListTable + QStringLiteral(".KUUPAEV"), true, fvkDate)
                + QLatin1Char(')'));
    // The text is stored along with the SQL and the tooltip as its description; these are what the
    // constructor gets back from GetCondition. The brackets keep a translated text with several
    // alternatives together as one condition.
    const QString partner = edPartnFilt->text();
    if (!partner.trimmed().isEmpty())
        filter->SetCondition(QStringLiteral("PART_ID"), partner, edPartnFilt->toolTip(),
            QLatin1Char('(')
                + FilterTextToSQL(partner, memoListTable + QStringLiteral(".PART_ID"), false, fvkInteger)
                + QLatin1Char(')'));
    // Checked, the list leaves out memos marked deleted. Unchecked, it restricts nothing but still
    // records "1", which is how the next list window knows to start with the box unchecked.
    if (bAinultKehtivadFilt->isChecked())
        filter->SetCondition(QStringLiteral("NAITA_KUSTUTATUID"), QStringLiteral("0"), QString(),
            memoListTable + QStringLiteral(".DELETED IS NULL"));
    else
        filter->SetCondition(QStringLiteral("NAITA_KUSTUTATUID"), QStringLiteral("1"), QString(), QString());
    // A filter that could not be applied leaves a closed list closed, and the caller gets false.
    const bool applied = filter->Apply();
    if (applied && !list->Active()) list->Open();
    return applied;
}

bool TfmProblMemodL::OpenDocument(bool isNew)
{
    return !isNew && OpenCurrent();
}

bool TfmProblMemodL::OpenCurrent()
{
    // Without a current row the id is 0, and false tells the caller that nothing was opened.
    const int id = memoRowInt(MasterDataSet(), QStringLiteral("LAEK_PROB_MEM_HEAD_ID"));
    if (id == 0) return false;
    subledger::OpenProblMemoWindow(this, id);
    return true;
}

namespace subledger
{

namespace
{

void memoShowBeside(TfmMDIBaas *from, TfmProblMemoL *window)
{
    window->ShowInMdiArea(from ? memoAreaOf(from) : nullptr);
}

} // namespace

TfmProblMemoL *FindProblMemoWindowNear(TfmMDIBaas *from, int id)
{
    return from ? FindProblMemoWindow(memoAreaOf(from), id) : nullptr;
}

void BringProblMemoWindowToFront(TfmProblMemoL *window)
{
    memoBringToFront(window);
}

// Keeps to one window per memo within an area, since two would each hold their own module and
// could edit the same memo apart from each other. The new window is not kept here because it
// deletes itself on closing.
void OpenProblMemoWindow(TfmMDIBaas *from, int id)
{
    if (TfmProblMemoL *open = FindProblMemoWindowNear(from, id)) {
        memoBringToFront(open);
        return;
    }
    memoShowBeside(from, new TfmProblMemoL(nullptr, nullptr, false, id));
}

// The module passes to the window, which deletes it on closing. No open window is looked for, as
// the memo has just been generated.
TfmProblMemoL *ShowGeneratedProblMemo(TfmMDIBaas *from, TdmProblMemoL *module)
{
    auto *window = new TfmProblMemoL(nullptr, module);
    memoShowBeside(from, window);
    return window;
}

TfmProblMemodL *ShowProblMemoList(QMdiArea *area)
{
    // An existing list is brought forward wherever it stands; area matters only when a new one is
    // made.
    TfmProblMemodL *list = TfmProblMemodL::Instance;
    if (!list) {
        list = new TfmProblMemodL(nullptr);
        list->ShowInMdiArea(area);
    }
    memoBringToFront(list);
    return list;
}

} // namespace subledger
