/*
 * Shows a subledger report in a window and collects the conditions for it in a filter form. The
 * filter's FillModule writes the conditions into a data module; the window takes that module over
 * in SetDataModule, which binds the three grids and fills the header labels, and Refresh then
 * opens the queries. Menu commands work on the module's current row, which the grids keep in step
 * with the selected line. FormClose unbinds the window first, then closes the queries and destroys
 * the module.
 */
#include "common/subledger/subledger.h"

#include "common/dbcore/maindata.h"
#include "common/desktop/entrysearch.h"
#include "common/finders/filtertext.h"
#include "common/finders/otsija.h"
#include "common/shell/conversions.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "common/shell/queryparams.h"
#include "common/shell/savecomplist.h"
#include "common/subledger/subledgerdata.h"
#include "common/subledger/subledgerprint.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/uiservice.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace subledger
{

// The model is set before the connect because setModel gives the view a new selection model, and
// it is that one whose signal is needed. SetDataSet later changes only the data set inside the
// model, so the connection holds for the life of the grid.
TSubledgerGrid::TSubledgerGrid(QTableView *view, QObject *parent)
    : QObject(parent)
    , m_view(view)
{
    m_model = new db::DataSetModel(nullptr, this);
    m_view->setModel(m_model);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    QFont titles(QStringLiteral("Tahoma"));
    m_view->horizontalHeader()->setFont(titles);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            db::DataSet *ds = DataSet();
            // Stops when the data set already stands on the row, so a selection that merely
            // follows the data set does not move it again. Both positions count from 0 here, as
            // the row is used as the record number unchanged.
            if (!ds || !ds->Active() || !current.isValid() || ds->RecNo() == current.row()) return;
            try {
                // Moving the record can run queries for the detail grids, and Qt does not support
                // exceptions thrown out of a slot, so an error is shown on the spot.
                ds->setRecNo(current.row());
            } catch (...) {
                ui::showCurrentException();
            }
        });
}

void TSubledgerGrid::SetDataSet(db::DataSet *dataSet)
{
    m_model->setDataSet(dataSet);
}

db::DataSet *TSubledgerGrid::DataSet() const
{
    return m_model->dataSet();
}

} // namespace subledger

namespace
{

QLabel *srHeaderLabel(QWidget *parent, QGridLayout *layout, const char *name, int row, int column)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    layout->addWidget(label, row, column);
    return label;
}

QAction *srAction(QObject *owner, const char *name, const QString &caption)
{
    auto *action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

// --- the window -------------------------------------------------------------------------

TfmOMReskontra::TfmOMReskontra(QWidget *owner)
    : TfmMDIBaas(owner)
{
    build();
}

// The widgets must exist first, since binding the module writes to the labels, grids and menus.
// The window owns the module from here on.
TfmOMReskontra::TfmOMReskontra(QWidget *owner, TdmOMResBaas *dataModule)
    : TfmMDIBaas(owner)
{
    build();
    SetDataModule(dataModule);
}

// Does nothing after a normal FormClose, which has already let go of the module. Otherwise the
// grids and the row observer are detached here, while the module still exists; the grid objects
// are children of the window and outlive its members.
TfmOMReskontra::~TfmOMReskontra()
{
    unbindModule();
}

// Builds the widgets and menus without any data, so it works with or without a module. Commands
// that depend on a row start disabled and are switched on by RowChanged once a module is bound.
void TfmOMReskontra::build()
{
    setObjectName(QStringLiteral("fmOMReskontra"));
    setWindowTitle(_("Reskontra"));
    setAttribute(Qt::WA_DeleteOnClose);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *labels = new QGridLayout(Panel1);
    lbKuupaev = srHeaderLabel(Panel1, labels, "lbKuupaev", 0, 0);
    lbKonto = srHeaderLabel(Panel1, labels, "lbKonto", 1, 0);
    lbAllkonto = srHeaderLabel(Panel1, labels, "lbAllkonto", 2, 0);
    lbArve = srHeaderLabel(Panel1, labels, "lbArve", 0, 1);
    lbValuuta = srHeaderLabel(Panel1, labels, "lbValuuta", 1, 1);
    lbRefEraldi = srHeaderLabel(Panel1, labels, "lbRefEraldi", 0, 2);
    lbValEraldi = srHeaderLabel(Panel1, labels, "lbValEraldi", 1, 2);
    ClientLayout()->addWidget(Panel1);

    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    panPais = new QWidget(Splitter1);
    panPais->setObjectName(QStringLiteral("panPais"));
    auto *paisLayout = new QHBoxLayout(panPais);
    paisLayout->setContentsMargins(0, 0, 0, 0);
    splPaisKokku = new QSplitter(Qt::Horizontal, panPais);
    splPaisKokku->setObjectName(QStringLiteral("splPaisKokku"));
    grPais = new TDataSetGrid(splPaisKokku);
    grPais->setObjectName(QStringLiteral("grPais"));
    grAruPaisKokku = new TDataSetGrid(splPaisKokku);
    grAruPaisKokku->setObjectName(QStringLiteral("grAruPaisKokku"));
    splPaisKokku->setStretchFactor(0, 3);
    splPaisKokku->setStretchFactor(1, 1);
    paisLayout->addWidget(splPaisKokku);
    grRead = new TDataSetGrid(Splitter1);
    grRead->setObjectName(QStringLiteral("grRead"));
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 2);
    ClientLayout()->addWidget(Splitter1, 1);
    dsPais = new subledger::TSubledgerGrid(grPais, this);
    dsKokku = new subledger::TSubledgerGrid(grAruPaisKokku, this);
    dsRead = new subledger::TSubledgerGrid(grRead, this);
    connect(grRead, &QTableView::doubleClicked, this, [this] { guarded([this] { AvaKanne(); }); });

    // Everything below is inserted before the entry that was first at this point, so the new
    // entries stand above the inherited ones in the order of the calls. In an empty menu this is
    // null, and Qt then appends.
    QAction *first = Dokument1->actions().value(0);
    Probleemsed1 = new QMenu(_("Probleemsed"), this);
    Probleemsed1->setObjectName(QStringLiteral("Probleemsed1"));
    // Gets no entries here and stays hidden; the three commands for problem debts stand directly
    // in Dokument1.
    Probleemsed1->menuAction()->setVisible(false);
    Dokument1->insertMenu(first, Probleemsed1);
    Kannavalitudvlgprobleemseks1
        = srAction(this, "Kannavalitudvlgprobleemseks1", _("Kanna valitud võlg probleemseks"));
    Kannapartnerprobleemseks1 = srAction(this, "Kannapartnerprobleemseks1", _("Kanna partner probleemseks"));
    Kannakikprobleemseks1 = srAction(this, "Kannakikprobleemseks1", _("Kanna kõik probleemseks"));
    Kannavalitudvlgprobleemseks1->setEnabled(false);
    Dokument1->insertAction(first, Kannavalitudvlgprobleemseks1);
    Dokument1->insertAction(first, Kannapartnerprobleemseks1);
    Dokument1->insertAction(first, Kannakikprobleemseks1);

    mnuArvutaViivised = new QMenu(_("Arvuta viivised"), this);
    mnuArvutaViivised->setObjectName(QStringLiteral("mnuArvutaViivised"));
    mnuViivisValitudVolale = srAction(this, "mnuViivisValitudVolale", _("valitud võlale"));
    mnuViivisValitudPartnerile = srAction(this, "mnuViivisValitudPartnerile", _("valitud partnerile"));
    mnuViivisKoigile = srAction(this, "mnuViivisKoigile", _("kõigile"));
    mnuViivisValitudVolale->setEnabled(false);
    mnuArvutaViivised->addAction(mnuViivisValitudVolale);
    mnuArvutaViivised->addAction(mnuViivisValitudPartnerile);
    mnuArvutaViivised->addAction(mnuViivisKoigile);
    // The by-references window offers interest; this one keeps it hidden.
    mnuArvutaViivised->menuAction()->setVisible(false);
    Dokument1->insertMenu(first, mnuArvutaViivised);

    Avakanne1 = srAction(this, "Avakanne1", _("Ava kanne"));
    Avakanne1->setShortcut(QKeySequence(Qt::Key_F3));
    // A shortcut works through the widgets its action belongs to. Adding the action to the window
    // as well as to the menu lets F3 work from whichever grid has the focus.
    addAction(Avakanne1);
    Dokument1->insertAction(first, Avakanne1);
    Dokument1->insertSeparator(first);

    connect(Kannavalitudvlgprobleemseks1, &QAction::triggered, this,
        [this] { guarded([this] { Kannavalitudvlgprobleemseks1Click(); }); });
    connect(Kannapartnerprobleemseks1, &QAction::triggered, this,
        [this] { guarded([this] { Kannapartnerprobleemseks1Click(); }); });
    connect(Kannakikprobleemseks1, &QAction::triggered, this,
        [this] { guarded([this] { Kannakikprobleemseks1Click(); }); });
    connect(mnuViivisValitudVolale, &QAction::triggered, this,
        [this] { guarded([this] { mnuViivisValitudVolaleClick(); }); });
    connect(mnuViivisValitudPartnerile, &QAction::triggered, this,
        [this] { guarded([this] { mnuViivisValitudPartnerileClick(); }); });
    connect(mnuViivisKoigile, &QAction::triggered, this,
        [this] { guarded([this] { mnuViivisKoigileClick(); }); });
    connect(Avakanne1, &QAction::triggered, this, [this] { guarded([this] { AvaKanne(); }); });
}

// Cuts each link between the module and the window: the row observer, the entry callback and the
// grids' data sets. It must run before the module is closed or destroyed, or the grids and the
// observer would be left pointing at it. Without a module it does nothing, so it may be called
// repeatedly.
void TfmOMReskontra::unbindModule()
{
    if (!m_dm) return;
    m_dm->quAruRead.removeObserver(m_rowObserver);
    m_rowObserver = 0;
    m_dm->ShowEntry = nullptr;
    dsPais->SetDataSet(nullptr);
    dsKokku->SetDataSet(nullptr);
    dsRead->SetDataSet(nullptr);
}

void TfmOMReskontra::SetDataModule(TdmOMResBaas *dataModule)
{
    // Done even when the same module is given again, so that its row observer is never registered
    // twice. With a null module the grids stay empty and the labels keep their last texts.
    unbindModule();
    if (m_dm.get() != dataModule) {
        (void)m_dm.release();
        m_dm.reset(dataModule);
    }
    if (!m_dm) return;
    // The rows' own observers stay; the window's joins them.
    m_rowObserver = m_dm->quAruRead.addObserver([this](db::DataEvent event, int) {
        // For the two events named here the commands are left as they are; any other one has the
        // current row read afresh.
        if (event != db::DataEvent::RowChanged && event != db::DataEvent::StateChanged) RowChanged();
    });
    m_dm->ShowEntry = [](int headId) { desktop::OpenEntryVersion(headId); };
    dsPais->SetDataSet(&m_dm->quAruPais);
    dsKokku->SetDataSet(&m_dm->tamAruPaisKokku);
    dsRead->SetDataSet(&m_dm->quAruRead);

    // The texts are taken once, at binding, so the conditions must be in the module before
    // SetDataModule is called. Changing them afterwards does not alter the labels.
    const subledger::TSelectionTexts t = subledger::SelectionTexts(*m_dm);
    lbKuupaev->setText(t.Kuupaev);
    lbKonto->setText(t.Konto);
    lbAllkonto->setText(t.Allkonto);
    lbArve->setText(t.Arve);
    lbValuuta->setText(t.Valuuta);
    lbRefEraldi->setText(t.RefEraldi);
    lbValEraldi->setText(t.ValEraldi);

    // Interest needs references and currencies kept apart and a choice of debts from 0 to 4 other
    // than 3. In the filter's list 3 is "Ettemaksud", the prepayments, so choice 1 with both
    // separations on enables the menu and choice 3 does not. This must come before RowChanged,
    // which reads the menu's state.
    mnuArvutaViivised->setEnabled(m_dm->RefEraldi && m_dm->ValEraldi && m_dm->VolaValik != 3
        && m_dm->VolaValik >= 0 && m_dm->VolaValik <= 4);
    RowChanged();
}

// Brings the row commands in line with the current row. Only a row with REA_TYYP 23 can be marked
// as a problem debt; no module, a closed query or an empty one counts as no debt. The interest
// command for the chosen debt follows its menu and not the row type.
void TfmOMReskontra::RowChanged()
{
    bool debt = false;
    if (m_dm && m_dm->quAruRead.Active() && !m_dm->quAruRead.IsEmpty())
        debt = m_dm->quAruRead.FieldByName(QStringLiteral("REA_TYYP"))->AsInteger() == 23;
    Kannavalitudvlgprobleemseks1->setEnabled(debt);
    mnuViivisValitudVolale->setEnabled(mnuArvutaViivised->isEnabled());
}

// The suffix comes from the module's choice of debts, so call this after SetDataModule; before
// that the plain text is shown.
void TfmOMReskontra::SetCaption(const QString &text)
{
    setWindowTitle(m_dm ? text + subledger::VolaValikSuffix(m_dm->VolaValik) : text);
}

void TfmOMReskontra::Refresh()
{
    if (!m_dm) return;
    bool found = false;
    {
        // The inner block ends the hourglass before the message box below can appear, so the user
        // does not answer it under a wait cursor.
        TMyHourGlassSQL wait;
        found = m_dm->OpenQuery();
    }
    if (!found) {
        ui::messageBox(ui::mtCustom, QString(), _("Antud päringule vastab tühi aruanne"), ui::mbOK);
        // An empty report closes the whole frame, and the return leaves the commands alone, as
        // there is no row for them to work on.
        FrameWindow()->close();
        return;
    }
    RowChanged();
}

// Shared by the double click, the menu and F3, so it may be called with nothing bound or no rows.
// FindField gives null for a missing column, and a row without a HEAD_ID has no entry to open;
// both end quietly.
void TfmOMReskontra::AvaKanne()
{
    db::DataSet *ds = dsRead->DataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    const db::Field *head = ds->FindField(QStringLiteral("HEAD_ID"));
    if (!head || head->IsNull()) return;
    desktop::OpenEntryVersion(head->AsInteger());
}

// The way the menu commands reach the module: without one nothing happens, and the hourglass lasts
// exactly as long as the command, also when it raises. The exception passes on to the guarded call
// in the menu connection.
void TfmOMReskontra::runOnModule(const std::function<void(TdmOMResBaas &)> &command)
{
    if (!m_dm) return;
    TMyHourGlassSQL wait;
    command(*m_dm);
}

void TfmOMReskontra::Kannavalitudvlgprobleemseks1Click()
{
    runOnModule([](TdmOMResBaas &m) { m.KannaReaProbleemseks(true); });
}

void TfmOMReskontra::Kannapartnerprobleemseks1Click()
{
    runOnModule([](TdmOMResBaas &m) { m.KannaPaisProbleemseks(); });
}

void TfmOMReskontra::Kannakikprobleemseks1Click()
{
    runOnModule([](TdmOMResBaas &m) { m.KannaKoikProbleemseks(nullptr); });
}

void TfmOMReskontra::mnuViivisValitudVolaleClick()
{
    // Checked here as well as in runOnModule, so that an unbound window does not ask a question
    // whose answer would go unused. The question comes before the hourglass starts.
    if (!m_dm) return;
    const bool naita
        = ui::messageBox(ui::mtConfirmation, _("Viivisearvutus"), _("Näitame tehtud kandeid?"), ui::mbYesNo)
        == ui::mrYes;
    runOnModule([naita](TdmOMResBaas &m) { m.CalcViivisPais(true, naita); });
}

void TfmOMReskontra::mnuViivisValitudPartnerileClick()
{
    runOnModule([](TdmOMResBaas &m) { m.CalcViivisPartner(); });
}

void TfmOMReskontra::mnuViivisKoigileClick()
{
    runOnModule([](TdmOMResBaas &m) { m.CalcViivisAll(nullptr, nullptr); });
}

std::unique_ptr<TfmBaasQReport> TfmOMReskontra::CreateReport()
{
    return subledger::CreateSubledgerReport(*this, m_dm.get());
}

// The splitters are added after the base has done its part, and only if there is a list to hold
// them.
void TfmOMReskontra::RestoreFormPos()
{
    TfmMDIBaas::RestoreFormPos();
    if (TSaveCompList *list = SaveCompList()) {
        list->AddControl(Splitter1, QString(), QString());
        list->AddControl(splPaisKokku, QString(), QString());
    }
}

bool TfmOMReskontra::PrepareExport(TBaasTxtExport &exporter)
{
    exporter.AddGrid(grRead, _("Read"));
    exporter.AddGrid(grPais, _("Päised"));
    return true;
}

// The window is unbound before the queries close, so closing them does not send row events to it
// or leave the grids on closed data. The destructor later finds no module and has nothing left to
// do.
void TfmOMReskontra::FormClose()
{
    TfmMDIBaas::FormClose();
    if (!m_dm) return;
    unbindModule();
    m_dm->CloseQuery();
    m_dm.reset();
}

QString TfmOMReskontra::GetDokTyyp()
{
    return QStringLiteral(" ARUANNE");
}

bool TfmOMReskontra::AskCopies()
{
    return false;
}

// --- the filter -------------------------------------------------------------------------

TfmOMResFil::TfmOMResFil(QWidget *owner)
    : TfmOMResFil(owner, QString(), QString(), DeferInit {})
{
    Initialize();
}

TfmOMResFil::TfmOMResFil(QWidget *owner, const QString &caption)
    : TfmOMResFil(owner, QString(), caption, DeferInit {})
{
    Initialize();
}

TfmOMResFil::TfmOMResFil(QWidget *owner, const QString &entryName, const QString &caption)
    : TfmOMResFil(owner, entryName, caption, DeferInit {})
{
    Initialize();
}

// Builds the controls but leaves Initialize to the caller, so a derived class can add its own
// controls first and have it run once, at the end.
TfmOMResFil::TfmOMResFil(QWidget *owner, const QString &entryName, const QString &caption, DeferInit)
    : TfmBaasFilAkVal(owner, entryName, caption, DeferInit {})
{
    setObjectName(QStringLiteral("fmOMResFil"));
    QWidget *area = panMain;
    const auto named = [](auto *widget, const char *name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    const auto cell = [area](QLineEdit *edit, QPushButton *button) {
        auto *box = new QWidget(area);
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        row->addWidget(edit, 1);
        row->addWidget(button);
        return box;
    };
    // Makes a small "..." button. The inner lambda copies the action, since the parameter is gone
    // by the time of a click, and catches exceptions because they must not leave a Qt slot.
    // Auto-default is off so that Enter in a dialog does not press a finder button.
    const auto finder = [this, area, &named](const char *name, std::function<void()> action) {
        auto *button = named(new QPushButton(QStringLiteral("..."), area), name);
        button->setFixedWidth(24);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [action] {
            try {
                action();
            } catch (...) {
                ui::showCurrentException();
            }
        });
        return button;
    };

    // The second currency bound goes beside the first.
    int row = -1;
    int column = 0, rowSpan = 0, columnSpan = 0;
    // The base's edit sits in a box of its own, so it is the box that is looked up in the grid. If
    // it is not found there the row stays -1, and the second bound goes on a new row at the
    // bottom.
    const int at = MainLayout->indexOf(ed_P_VAL_KOOD->parentWidget());
    if (at >= 0) MainLayout->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
    if (row < 0) row = MainLayout->rowCount();
    lbValKuni = named(new QLabel(_("kuni"), area), "lbValKuni");
    ed_P_VAL_KUNI = named(new QLineEdit(area), "ed_P_VAL_KUNI");
    btOtsiValKuni = finder("btOtsiValKuni", [this] {
        // The base's currency choice works on its own edit.
        const QString first = ed_P_VAL_KOOD->text();
        // With EUR in the first edit and USD in the second, the choice starts from USD, its result
        // goes to the second edit and EUR is put back into the first.
        ed_P_VAL_KOOD->setText(ed_P_VAL_KUNI->text());
        btOtsiValuutaClick();
        ed_P_VAL_KUNI->setText(ed_P_VAL_KOOD->text());
        ed_P_VAL_KOOD->setText(first);
    });
    MainLayout->addWidget(lbValKuni, row, 2);
    MainLayout->addWidget(cell(ed_P_VAL_KUNI, btOtsiValKuni), row, 3);
    // Counted again after the currency row is complete, so the controls below start beneath
    // everything the base has placed.
    row = MainLayout->rowCount();

    lbArve = named(new QLabel(_("Arve:"), area), "lbArve");
    lbArveKuni = named(new QLabel(_("kuni"), area), "lbArveKuni");
    ed_P_ARVE_ALG = named(new QLineEdit(area), "ed_P_ARVE_ALG");
    ed_P_ARVE_LOPP = named(new QLineEdit(area), "ed_P_ARVE_LOPP");
    btOtsiArveAlg = finder("btOtsiArveAlg", [this] { btOtsiArveAlgClick(); });
    btOtsiArveLopp = finder("btOtsiArveLopp", [this] { btOtsiArveLoppClick(); });
    MainLayout->addWidget(lbArve, row, 0);
    MainLayout->addWidget(cell(ed_P_ARVE_ALG, btOtsiArveAlg), row, 1);
    MainLayout->addWidget(lbArveKuni, row, 2);
    MainLayout->addWidget(cell(ed_P_ARVE_LOPP, btOtsiArveLopp), row++, 3);

    cbArvedEraldi = named(new QCheckBox(_("Arved eraldi"), area), "cbArvedEraldi");
    cbLepingudEraldi = named(new QCheckBox(_("Lepingud eraldi"), area), "cbLepingudEraldi");
    cbValEraldi = named(new QCheckBox(_("Valuutad eraldi"), area), "cbValEraldi");
    cbValEraldi->setChecked(true);
    // Hidden, yet still read by FillModule and registered with the other parameters, so its tick
    // decides whether currencies are kept apart.
    cbValEraldi->setVisible(false);
    // An unticked box sends no toggled signal at the start, so the disabled state has to be set by
    // hand to match it.
    cbLepingudEraldi->setEnabled(false);
    connect(cbArvedEraldi, &QCheckBox::toggled, this, [this] { cbArvedEraldiClick(); });
    MainLayout->addWidget(cbArvedEraldi, row, 1);
    MainLayout->addWidget(cbLepingudEraldi, row, 3);
    MainLayout->addWidget(cbValEraldi, row++, 0);

    const auto radios = [area, &named](const char *name, const QString &caption, const QStringList &items) {
        auto *box = named(new QGroupBox(caption, area), name);
        auto *layout = new QVBoxLayout(box);
        for (const QString &item : items)
            layout->addWidget(new QRadioButton(item, box));
        // Radio buttons with one parent exclude each other, so ticking the first gives every group
        // a choice from the start. The item list must not be empty.
        box->findChildren<QRadioButton *>().value(0)->setChecked(true);
        return box;
    };
    rgSorteeri
        = radios("rgSorteeri", _("Sorteeri"), { _("Allkonto nimi"), _("Allkonto number"), _("Saldo") });
    // The position in this list is the value FillModule stores in VolaValik, so reordering or
    // inserting items changes what the saved choice and the module's checks mean.
    rgValik = radios("rgValik", _("Näita"),
        { _("Kõik"), _("Maksmata"), _("Ületäht."), _("Ettemaksud"), _("Võlg v. ettemaks") });
    MainLayout->addWidget(rgSorteeri, row, 0, 1, 2);
    MainLayout->addWidget(rgValik, row++, 2, 1, 2);
}

namespace
{

int srCheckedIndex(const QGroupBox *box)
{
    // Children come in the order they were created, which for these groups is the order of the
    // item list, so the index is the position of the caption. The result is -1 when nothing is
    // ticked.
    const QList<QRadioButton *> buttons = box->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked()) return i;
    return -1;
}

} // namespace

int TfmOMResFil::SorteeriIndex() const
{
    return srCheckedIndex(rgSorteeri);
}

int TfmOMResFil::ValikIndex() const
{
    return srCheckedIndex(rgValik);
}

// An index outside the list leaves the present choice as it is.
void TfmOMResFil::SetValikIndex(int index)
{
    const QList<QRadioButton *> buttons = rgValik->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    if (index >= 0 && index < buttons.size()) buttons[index]->setChecked(true);
}

// The controls must have been created by now, as their pointers go into the list. The base's own
// controls are registered first.
void TfmOMResFil::RegisterParamControls()
{
    TfmBaasFilAkVal::RegisterParamControls();
    TSaveCompList &list = *SaveCompList;
    list.AddControl(ed_P_VAL_KUNI, QStringLiteral("VALUUTA_KUNI"), QString());
    list.AddControl(ed_P_ARVE_ALG, QStringLiteral("ARVED_ALATES"), QString());
    list.AddControl(ed_P_ARVE_LOPP, QStringLiteral("ARVED_KUNI"), QString());
    list.AddControl(cbArvedEraldi, QStringLiteral("ARVED_ERALDI"), QString());
    list.AddControl(cbLepingudEraldi, QStringLiteral("LEPINGUD_ERALDI"), QString());
    list.AddControl(cbValEraldi, QStringLiteral("VALUUTAD_ERALDI"), QString());
    list.AddControl(rgSorteeri, QStringLiteral("SORTEERI_ALLKONTO"), QString());
    list.AddControl(rgValik, QStringLiteral("VALIK"), QString());
}

bool TfmOMResFil::UsesEsitusValuuta()
{
    return false;
}

void TfmOMResFil::chooseReference(QLineEdit *edit)
{
    // Without the finder or the main data the button does nothing. The text already typed is
    // handed to the search, and an empty result keeps it.
    if (!dmOtsija || !dmTolvarMainData) return;
    int intKey = 0;
    QString name, extra1, extra2, extra3;
    const QString found = dmOtsija->FindByKind(5, edit->text(), &dmTolvarMainData->trBaasAndmed, intKey, name,
        true, false, extra1, extra2, extra3, nullptr, QString());
    if (!found.isEmpty()) edit->setText(found);
}

void TfmOMResFil::btOtsiArveAlgClick()
{
    chooseReference(ed_P_ARVE_ALG);
}

void TfmOMResFil::btOtsiArveLoppClick()
{
    chooseReference(ed_P_ARVE_LOPP);
}

void TfmOMResFil::cbArvedEraldiClick()
{
    // The tick is removed before the box is disabled, since a disabled box would keep it and it
    // would be back when references are separated again.
    if (!cbArvedEraldi->isChecked()) cbLepingudEraldi->setChecked(false);
    cbLepingudEraldi->setEnabled(cbArvedEraldi->isChecked());
}

// A period date as the module keeps it: relative keywords expanded and a
// date written day.month.year; a text that is no date stays as typed, for
// the parameter check to refuse.
static QString srPeriodDate(const QLineEdit *edit)
{
    QString text = edit->text().trimmed();
    // An empty end of the period stays empty and is not offered to the keyword expansion.
    if (text.isEmpty()) return text;
    if (dmMainData) text = dmMainData->ExpandDateText(text);
    try {
        return NormalizeDateText(text);
    } catch (const std::exception &) {
        return text;
    }
}

// Copies the form into the module and checks the period last. When it raises EConvertError the
// module already holds the new conditions, so the caller must not open the report with it.
void TfmOMResFil::FillModule(TdmOMResBaas &m) const
{
    m.AlgKuup = srPeriodDate(edP_KUUP_ALG);
    m.LoppKuup = srPeriodDate(ed_P_KUUP_LOPP);
    m.KontoAlg = edP_KONTO_ALG->text().trimmed();
    m.KontoLopp = edP_KONTO_LOPP->text().trimmed();
    m.AkAlg = ed_P_AK_ALG->text().trimmed();
    m.AkLopp = ed_P_AK_LOPP->text().trimmed();
    m.ValAlg = ed_P_VAL_KOOD->text().trimmed();
    m.ValLopp = ed_P_VAL_KUNI->text().trimmed();
    m.ArveAlg = ed_P_ARVE_ALG->text().trimmed();
    m.ArveLopp = ed_P_ARVE_LOPP->text().trimmed();
    m.RefEraldi = cbArvedEraldi->isChecked();
    // Contracts are kept apart only within the references.
    m.LepEraldi = cbArvedEraldi->isChecked() && cbLepingudEraldi->isChecked();
    m.ValEraldi = cbValEraldi->isChecked();
    // With no button ticked the index is -1, which becomes 0, the first item of the list.
    m.VolaValik = qMax(0, ValikIndex());
    m.Sorteeri = qMax(0, SorteeriIndex());
    // Either end unreadable stops the report: an end left out would show
    // the rows of every date.
    const struct {
        const char *param;
        const QString &text;
        const QLineEdit *edit;
    } period[] = { { "P_KUUP_ALG", m.AlgKuup, edP_KUUP_ALG }, { "P_KUUP_LOPP", m.LoppKuup, ed_P_KUUP_LOPP } };
    for (const auto &p : period)
        if (!SetQueryParam(m.quAruRead, QLatin1String(p.param), p.text, _(QStringLiteral("kuupäev"))))
            throw EConvertError(
                p.edit->text().trimmed() + QLatin1Char(' ') + _(QStringLiteral("ei ole sobiv kuupäev")));
}
