/*
 * Shows debtors, their cases and the actions on each case in one window, and starts that window
 * together with its data module. The module owns the data sets; the window binds its grids and
 * edits to them in SetModule and lets go of them in unbind. A change of a filter goes through
 * reopen, which copies the state of the controls into the module's ProbleemiValikud and then has
 * the module refresh from a given level down. The action buttons edit quValitudTegevused directly,
 * and an observer on that set keeps the toggle button's caption right. When the window closes or
 * is destroyed, it unbinds first and only then tells the module that it has no window.
 */
#include "common/subledger/creditctl.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/reportfilters/filterhelpers.h"
#include "common/shell/conversions.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "common/shell/quicksearch.h"
#include "common/shell/savecomplist.h"
#include "common/subledger/multiwindata.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using reportfilters::named;

namespace
{

QLabel *ccBoldTitle(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// Reads what the user typed as a date. An empty text, or one that raises a standard exception on
// conversion, gives a null QDate instead of an error, so a half-typed date does not stop a
// refresh.
QDate ccTypedDate(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    try {
        return rtl::toQDate(StrToDate(dmMainData ? dmMainData->ExpandDateText(t) : t));
    } catch (const std::exception &) {
        return {};
    }
}

} // namespace

TfmKredProbVorm::TfmKredProbVorm(QWidget *owner, TdmOMReskMitukontot *module)
    : TfmMDIBaas(owner)
{
    setObjectName(QStringLiteral("fmKredProbVorm"));
    // Closing also deletes the window, so a pointer to it kept elsewhere must be able to notice
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(_("Krediidikontroll"));
    buildChoices();
    buildCaseLists();
    buildActions();
    buildStateAndHistory();
    ClientLayout()->addWidget(Splitter1, 1);
    // Fixes the order that the rest of the code counts on: 0 PartneridDBGrid, 1 ProbleemidDBGrid,
    // 2 DBGrid2, 3 DBGrid1, 4 DBCtrlGrid1. The build methods append the last four in the order
    // they run, so neither their order nor this step's place before connectControls may change.
    m_grids.prepend(m_partnerGrid);
    connectControls();
    PartneridDBGrid->installEventFilter(this);
    // Comes last, as it binds the finished grids and reads the filter controls.
    SetModule(module);
}

// The choice of cases.
void TfmKredProbVorm::buildChoices()
{
    auto *top = new QWidget(this);
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    bgValik = new QButtonGroup(this);
    // Exactly one of the five buttons stays down, and checking one from code releases the others.
    // ProblemChoice relies on this.
    bgValik->setExclusive(true);
    const auto choice = [&](QToolButton *&button, const char *name, const QString &caption) {
        button = new QToolButton(top);
        named(button, name);
        button->setText(caption);
        button->setCheckable(true);
        bgValik->addButton(button);
        topLayout->addWidget(button);
    };
    const auto edit = [&](TEditBtn *&e, const char *name) {
        e = new TEditBtn(top);
        named(e, name);
        topLayout->addWidget(e);
    };
    choice(btKoik, "btKoik", _("Kõik"));
    choice(btUued, "btUued", _("Uued"));
    choice(btTeha, "btTeha", _("Teha"));
    edit(EditBtn1, "EditBtn1");
    choice(btTehtud, "btTehtud", _("Tehtud"));
    edit(EditBtn2, "EditBtn2");
    choice(btPartner, "btPartner", _("Partner"));
    edit(EditBtn3, "EditBtn3");
    btKoik->setChecked(true);
    btVarskenda = new QPushButton(_("Kogu uued"), top);
    named(btVarskenda, "btVarskenda");
    Button5 = new QPushButton(_("Lõpetatud"), top);
    named(Button5, "Button5");
    Button5->setToolTip(_("Märgi probleem lõpetatuks"));
    cbAinultProblSaldoga = new QCheckBox(_("Ainult probl.võlaga"), top);
    named(cbAinultProblSaldoga, "cbAinultProblSaldoga");
    topLayout->addWidget(btVarskenda);
    topLayout->addWidget(Button5);
    topLayout->addWidget(cbAinultProblSaldoga);
    topLayout->addStretch();
    ClientLayout()->addWidget(top);
}

// The debtors and their cases.
void TfmKredProbVorm::buildCaseLists()
{
    Splitter1 = new QSplitter(Qt::Vertical, this);
    named(Splitter1, "Splitter1");
    Splitter2 = new QSplitter(Qt::Horizontal, Splitter1);
    named(Splitter2, "Splitter2");
    auto *debtors = new QWidget(Splitter2);
    new QVBoxLayout(debtors);
    debtors->layout()->setContentsMargins(0, 0, 0, 0);
    // Kept in its own member here and put at the head of m_grids by the constructor.
    m_partnerGrid = TGrid::Make(PartneridDBGrid, "PartneridDBGrid", debtors,
        { { "ALLKONTO_NR", _("Nr") }, { "NIMI", _("Nimi") }, { "PROBL_SALDO", _("ProblSaldo") } });
    auto *cases = new QWidget(Splitter2);
    auto *casesLayout = new QVBoxLayout(cases);
    casesLayout->setContentsMargins(0, 0, 0, 0);
    auto *caseHead = new QHBoxLayout;
    lblProbleemidCaption = ccBoldTitle(_("  Probleemid"), cases);
    named(lblProbleemidCaption, "lblProbleemidCaption");
    cbArvutaLaenuJaak = new QCheckBox(_("Arvuta laenujääk"), cases);
    named(cbArvutaLaenuJaak, "cbArvutaLaenuJaak");
    cbArvutaLaenuJaak->setVisible(false);
    caseHead->addWidget(lblProbleemidCaption);
    caseHead->addStretch();
    caseHead->addWidget(cbArvutaLaenuJaak);
    casesLayout->addLayout(caseHead);
    m_grids << TGrid::Make(ProbleemidDBGrid, "ProbleemidDBGrid", cases,
        { { "ALGATATUD", _("Algatatud") }, { "LOPETATUD", _("Lõpetatud") }, { "KOMMENT", _("Komment") } });
}

// The actions of the case.
void TfmKredProbVorm::buildActions()
{
    Splitter3 = new QSplitter(Qt::Horizontal, Splitter1);
    named(Splitter3, "Splitter3");
    auto *actions = new QWidget(Splitter3);
    auto *actionsLayout = new QVBoxLayout(actions);
    actionsLayout->setContentsMargins(0, 0, 0, 0);
    lblTegevused = ccBoldTitle(_("  Tegevused"), actions);
    actionsLayout->addWidget(lblTegevused);
    rgNaita = new QGroupBox(_("Näita"), actions);
    named(rgNaita, "rgNaita");
    auto *naitaLayout = new QHBoxLayout(rgNaita);
    rgNaitaItems = new QButtonGroup(rgNaita);
    int item = 0;
    // The buttons get the ids 0 to 3 in this order, and ActionChoice hands the id to the module. A
    // new entry in the middle would shift the meaning of those after it.
    for (const QString &text : { _("Tehtud"), _("Tegemata"), _("Kõik"), _("Viimane") }) {
        auto *radio = new QRadioButton(text, rgNaita);
        rgNaitaItems->addButton(radio, item++);
        naitaLayout->addWidget(radio);
    }
    // Id 2 is "Kõik", so all actions show at first.
    rgNaitaItems->button(2)->setChecked(true);
    actionsLayout->addWidget(rgNaita);
    m_grids << TGrid::Make(DBGrid2, "DBGrid2", actions,
        { { "PLANEERITUD_AEG", _("Planeeritud") }, { "PLANEERIS_NIMI", _("Planeeris") },
            { "TEOSTATUD_AEG", _("Tehtud") }, { "TEOSTAS_NIMI", _("Tegi") } });
    Panel20 = new QWidget(actions);
    named(Panel20, "Panel20");
    auto *panelLayout = new QVBoxLayout(Panel20);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    DBMemo2 = new TDBMemo(Panel20);
    named(DBMemo2, "DBMemo2");
    DBMemo2->setDataField(QStringLiteral("KOMMENT_1"));
    panelLayout->addWidget(DBMemo2);
    auto *dates = new QHBoxLayout;
    DBEditBtn4 = new TDBEditBtn(Panel20);
    named(DBEditBtn4, "DBEditBtn4");
    DBEditBtn4->setDataField(QStringLiteral("PLANEERITUD_AEG"));
    dbtxTehtud = new TDBEdit(Panel20);
    named(dbtxTehtud, "dbtxTehtud");
    dbtxTehtud->setDataField(QStringLiteral("TEOSTATUD_AEG"));
    dbtxTehtud->setReadOnlyLink(true);
    dates->addWidget(new QLabel(_("Planeeritud"), Panel20));
    dates->addWidget(DBEditBtn4);
    dates->addWidget(new QLabel(_("Tehtud"), Panel20));
    dates->addWidget(dbtxTehtud);
    panelLayout->addLayout(dates);
    auto *buttons = new QHBoxLayout;
    const auto button = [&](QPushButton *&b, const char *name, const QString &caption) {
        b = new QPushButton(caption, Panel20);
        named(b, name);
        buttons->addWidget(b);
    };
    button(Button1, "Button1", _("Tegemata"));
    button(Button2, "Button2", _("Salvesta"));
    button(Button3, "Button3", _("Uus"));
    button(Button4, "Button4", _("Loobu"));
    panelLayout->addLayout(buttons);
    actionsLayout->addWidget(Panel20);
}

// The debtor's state and history.
void TfmKredProbVorm::buildStateAndHistory()
{
    auto *state = new QWidget(Splitter3);
    auto *stateLayout = new QVBoxLayout(state);
    stateLayout->setContentsMargins(0, 0, 0, 0);
    lblSeis = ccBoldTitle(_("  Seis ja ajalugu"), state);
    stateLayout->addWidget(lblSeis);
    auto *stateHead = new QHBoxLayout;
    cbNaitasArveldusi = new QCheckBox(_("Näita arvelduste seise"), state);
    named(cbNaitasArveldusi, "cbNaitasArveldusi");
    BitBtn3 = new QPushButton(_("Detailid"), state);
    named(BitBtn3, "BitBtn3");
    stateHead->addWidget(cbNaitasArveldusi);
    stateHead->addWidget(BitBtn3);
    stateHead->addStretch();
    stateLayout->addLayout(stateHead);
    m_grids << TGrid::Make(
        DBGrid1, "DBGrid1", state, { { "SELGITUS", _("Selgitus") }, { "SALDO", _("Saldo") } });
    m_grids << TGrid::Make(DBCtrlGrid1, "DBCtrlGrid1", state,
        { { "PLANEERITUD_AEG", _("Planeeritud") }, { "PLANEERIS_NIMI", _("Planeeris") },
            { "TEOSTATUD_AEG", _("Tehtud") }, { "TEOSTAS_NIMI", _("Tegi") }, { "KOMMENT_1", _("Komment") } });
    DBMemo1 = new TDBMemo(state);
    named(DBMemo1, "DBMemo1");
    DBMemo1->setDataField(QStringLiteral("KOMMENT_1"));
    DBMemo1->setReadOnlyLink(true);
}

void TfmKredProbVorm::connectControls()
{
    // Wraps a method without parameters into a slot that runs it under guarded. Qt drops surplus
    // signal arguments, so the same wrapper fits clicked(bool) and idClicked(int).
    const auto handler = [this](void (TfmKredProbVorm::*method)()) {
        return [this, method] { guarded([this, method] { (this->*method)(); }); };
    };

    connect(btKoik, &QToolButton::clicked, this, handler(&TfmKredProbVorm::btKoikClick));
    // Shares the handler of btKoik because neither choice needs a further value; ProblemChoice
    // tells them apart by the button that is down.
    connect(btUued, &QToolButton::clicked, this, handler(&TfmKredProbVorm::btKoikClick));
    connect(btTeha, &QToolButton::clicked, this, handler(&TfmKredProbVorm::btTehaClick));
    connect(btTehtud, &QToolButton::clicked, this, handler(&TfmKredProbVorm::btTehtudClick));
    connect(btPartner, &QToolButton::clicked, this, handler(&TfmKredProbVorm::btPartnerClick));
    EditBtn1->OnBtnClick = [this](QObject *) { guarded([this] { DBEditBtn1BtnClick(); }); };
    EditBtn2->OnBtnClick = [this](QObject *) { guarded([this] { DBEditBtn2BtnClick(); }); };
    EditBtn3->OnBtnClick = [this](QObject *) { guarded([this] { DBEditBtn3BtnClick(); }); };
    DBEditBtn4->OnBtnClick = [this](QObject *) { guarded([this] { DBEditBtn4BtnClick(); }); };
    connect(btVarskenda, &QPushButton::clicked, this, handler(&TfmKredProbVorm::btVarskendaClick));
    connect(Button5, &QPushButton::clicked, this, handler(&TfmKredProbVorm::Button5Click));
    // The clicked signal comes from the user only. Setting the box from code does not emit it and
    // so causes no refresh.
    connect(cbAinultProblSaldoga, &QCheckBox::clicked, this,
        handler(&TfmKredProbVorm::cbAinultProblSaldogaClick));
    connect(cbArvutaLaenuJaak, &QCheckBox::clicked, this, handler(&TfmKredProbVorm::cbArvutaLaenuJaakClick));
    connect(rgNaitaItems, &QButtonGroup::idClicked, this, handler(&TfmKredProbVorm::rgNaitaClick));
    connect(Button1, &QPushButton::clicked, this, handler(&TfmKredProbVorm::Button1Click));
    connect(Button2, &QPushButton::clicked, this, handler(&TfmKredProbVorm::Button2Click));
    connect(Button3, &QPushButton::clicked, this, handler(&TfmKredProbVorm::Button3Click));
    connect(Button4, &QPushButton::clicked, this, handler(&TfmKredProbVorm::Button4Click));
    connect(cbNaitasArveldusi, &QCheckBox::clicked, this, handler(&TfmKredProbVorm::cbNaitasArveldusiClick));
    connect(BitBtn3, &QPushButton::clicked, this, handler(&TfmKredProbVorm::BitBtn3Click));
    for (QTableView *grid : { PartneridDBGrid, DBGrid2 }) {
        QHeaderView *header = grid->horizontalHeader();
        header->setSectionsMovable(true);
        // Only these two grids sort by their titles, and index 2 is DBGrid2.
        TGrid *g = grid == PartneridDBGrid ? m_partnerGrid : m_grids[2];
        // Moves made while the grid arranges its own columns do not count; only a move by the user
        // sets the flag that PartneridDBGridTitleClick consumes.
        connect(header, &QHeaderView::sectionMoved, this, [this, g] {
            if (!g->arranging) m_columnMoved = true;
        });
        connect(header, &QHeaderView::sectionClicked, this, [this, grid](int column) {
            guarded([this, grid, column] { PartneridDBGridTitleClick(grid, column); });
        });
    }
}

TfmKredProbVorm::~TfmKredProbVorm()
{
    // A window that goes without closing lets its module go all the same.
    if (m_module) {
        // Kept in a local because SetModule(nullptr) clears the member. After a normal close
        // m_module is already null and this block is skipped.
        TdmOMReskMitukontot *module = m_module;
        SetModule(nullptr);
        if (module->GetKredProbForm() == this) module->SetProbleemiVorm(nullptr);
    }
    // Comes after the unbinding, which still uses the models of these grids.
    for (TGrid *grid : m_grids)
        TGrid::Release(grid);
}

void TfmKredProbVorm::AddPartnerColumn(const QString &field, const QString &title)
{
    m_partnerGrid->addColumn(field, title);
    m_partnerGrid->arrange();
}

void TfmKredProbVorm::AddProblemColumn(const QString &field, const QString &title)
{
    TGrid *problems = m_grids[1];
    problems->addColumn(field, title);
    problems->arrange();
}

// Cuts every tie to the module's data sets: observer, grids, memos and edits. It must run while
// the module still exists, since the observer is removed from the module's own data set. A second
// call does no harm because m_observed is null by then.
void TfmKredProbVorm::unbind()
{
    if (m_observed) m_observed->removeObserver(m_actionObserver);
    m_observed = nullptr;
    m_actionObserver = -1;
    for (TGrid *grid : m_grids)
        grid->model->setDataSet(nullptr);
    for (TDBMemo *memo : { DBMemo1, DBMemo2 })
        memo->setDataSource(nullptr);
    DBEditBtn4->setDataSource(nullptr);
    dbtxTehtud->setDataSource(nullptr);
}

// Moves the window from one module to another, or to none with nullptr. The old one is unbound
// before the pointer changes, and the same module again changes nothing.
void TfmKredProbVorm::SetModule(TdmOMReskMitukontot *module)
{
    if (module == m_module) return;
    unbind();
    m_module = module;
    if (!module) return;
    m_grids[0]->model->setDataSet(&module->tamProbleemsedPartnerid);
    m_grids[1]->model->setDataSet(&module->quProbleemid);
    m_grids[2]->model->setDataSet(&module->quValitudTegevused);
    // The balance grid stays empty until its box is ticked; cbNaitasArveldusiClick binds it later.
    m_grids[3]->model->setDataSet(cbNaitasArveldusi->isChecked() ? &module->mdKoond : nullptr);
    m_grids[4]->model->setDataSet(&module->quKoikTegevused);
    DBMemo2->setDataSource(&module->quValitudTegevused);
    DBEditBtn4->setDataSource(&module->quValitudTegevused);
    dbtxTehtud->setDataSource(&module->quValitudTegevused);
    DBMemo1->setDataSource(&module->quKoikTegevused);
    m_observed = &module->quValitudTegevused;
    // Any event of the action list, such as a new current row or a changed field, updates the
    // caption of Button1.
    m_actionObserver = m_observed->addObserver([this](db::DataEvent, int) { followAction(); });
    for (TGrid *grid : m_grids)
        grid->arrange();
    // The module gets the filters at once, but nothing is refreshed here.
    pushChoices();
    followAction();
}

bool TfmKredProbVorm::CanSortColumn(QTableView *, int)
{
    return true;
}

// Only zero or non-zero matters: the title click passes it to the sorter as a bool.
int TfmKredProbVorm::GetSortFlag()
{
    return 1;
}

// Numbers the button that is down from 1 to 5 in the order shown, and gives 0 when none is. The
// module receives this number, so the order is part of the contract with it.
int TfmKredProbVorm::ProblemChoice() const
{
    if (btKoik->isChecked()) return 1;
    if (btUued->isChecked()) return 2;
    if (btTeha->isChecked()) return 3;
    if (btTehtud->isChecked()) return 4;
    if (btPartner->isChecked()) return 5;
    return 0;
}

QDate TfmKredProbVorm::PlanDate() const
{
    return ccTypedDate(EditBtn1->text());
}

QDate TfmKredProbVorm::DoneDate() const
{
    return ccTypedDate(EditBtn2->text());
}

// 0 done, 1 not done, 2 all, 3 last. QButtonGroup gives -1 when nothing is checked.
int TfmKredProbVorm::ActionChoice() const
{
    return rgNaitaItems->checkedId();
}

// Writes straight into the module's own record through a reference. The values are read from the
// controls on each call, except the partner number, which findPartner remembers because the edit
// holds only the name.
void TfmKredProbVorm::pushChoices()
{
    if (!m_module) return;
    TProbleemiValikud &v = m_module->ProbleemiValikud;
    v.ProblemChoice = ProblemChoice();
    v.PlanDate = PlanDate();
    v.DoneDate = DoneDate();
    v.ChosenPartner = m_partner;
    v.OnlyPositive = cbAinultProblSaldoga->isChecked();
    v.LoanBalance = cbArvutaLaenuJaak->isChecked();
    v.ActionChoice = ActionChoice();
}

// The level tells the module how far up to start. Refresh and the collecting of new cases use 0, a
// changed choice of cases 1, and a changed action filter 2. The choices must be pushed first, or
// the refresh would run on the previous ones.
void TfmKredProbVorm::reopen(int level)
{
    if (!m_module) return;
    TMyHourGlass hourglass;
    pushChoices();
    m_module->RefreshProblems(level);
    followAction();
}

// The caption names what a press of Button1 will do, not the present state. An action with a done
// time offers "Tegemata"; an open one, or a closed list, offers "Tehtud".
void TfmKredProbVorm::followAction()
{
    const db::DataSet *ds = m_module ? &m_module->quValitudTegevused : nullptr;
    const db::Field *done = ds && ds->Active() ? ds->FindField(QStringLiteral("TEOSTATUD_AEG")) : nullptr;
    Button1->setText(done && !done->IsNull() ? _("Tegemata") : _("Tehtud"));
}

void TfmKredProbVorm::Refresh()
{
    reopen(0);
}

void TfmKredProbVorm::RestoreFormPos()
{
    TfmMDIBaas::RestoreFormPos();
    TSaveCompList *list = SaveCompList();
    const auto add = [list](QWidget *control) {
        // Registers a control only once, so restoring the position again adds no duplicates.
        if (!list->FindControl(control)) list->AddControl(control, control->objectName(), QString());
    };
    add(Splitter1);
    add(Splitter2);
    add(Splitter3);
    add(cbAinultProblSaldoga);
    // The loan balance choice is remembered only where contracts are in use.
    if (dmMainData && dmMainData->HasContracts) add(cbArvutaLaenuJaak);
}

QString TfmKredProbVorm::GetSettingsFile()
{
    return GetReportSettingsFile();
}

void TfmKredProbVorm::FormClose()
{
    TfmMDIBaas::FormClose();
    // The local copy outlives SetModule(nullptr), which clears the member. The window lets go of
    // the data sets before the module is told, because the module may be gone after that call. The
    // module is told only if it still regards this window as its own.
    TdmOMReskMitukontot *module = m_module;
    if (!module) return;
    SetModule(nullptr);
    // The module goes once it has no window left.
    if (module->GetKredProbForm() == this) module->SetProbleemiVorm(nullptr);
}

// --- the choice of cases

bool TfmKredProbVorm::pickDate(TEditBtn *edit)
{
    // Without the main data module or its date pickers this counts as nothing picked.
    return dmMainData && dmMainData->DatePickers && dmMainData->DatePickers->PickDateForControl(edit);
}

void TfmKredProbVorm::btKoikClick()
{
    reopen(1);
}

void TfmKredProbVorm::btTehaClick()
{
    // A date already typed is used as it is. With an empty edit the picker opens, and giving it up
    // falls back to btKoik, so the list is never asked for planned actions without a date.
    if (EditBtn1->text().trimmed().isEmpty() && !pickDate(EditBtn1)) btKoik->setChecked(true);
    reopen(1);
}

void TfmKredProbVorm::btTehtudClick()
{
    // Same fallback as in btTehaClick, for the date of doing.
    if (EditBtn2->text().trimmed().isEmpty() && !pickDate(EditBtn2)) btKoik->setChecked(true);
    reopen(1);
}

void TfmKredProbVorm::btPartnerClick()
{
    // The partner is looked up only when the edit is empty; a failed search falls back to all
    // cases.
    if (EditBtn3->text().trimmed().isEmpty() && !findPartner()) btKoik->setChecked(true);
    reopen(1);
}

void TfmKredProbVorm::DBEditBtn1BtnClick()
{
    // Giving up the picker here leaves both the choice and the list as they were.
    if (!pickDate(EditBtn1)) return;
    // Checking from code emits no clicked signal, so the refresh below runs once and has to be
    // called explicitly.
    btTeha->setChecked(true);
    reopen(1);
}

void TfmKredProbVorm::DBEditBtn2BtnClick()
{
    if (!pickDate(EditBtn2)) return;
    btTehtud->setChecked(true);
    reopen(1);
}

bool TfmKredProbVorm::findPartner()
{
    if (!dmOtsija || !m_module) return false;
    // The search reads through the module's report transaction, which is started if it is not
    // running yet.
    if (!m_module->trAruanne.Active()) m_module->trAruanne.StartTransaction();
    QString name;
    int number = 0;
    dmOtsija->FindPartnerAllkonto(EditBtn3->text(), m_module->trAruanne, name, &number);
    // An empty name means that no partner was found or chosen; the earlier number and text are
    // then kept together.
    if (name.isEmpty()) return false;
    m_partner = number;
    EditBtn3->setText(name);
    return true;
}

void TfmKredProbVorm::DBEditBtn3BtnClick()
{
    if (!findPartner()) return;
    btPartner->setChecked(true);
    reopen(1);
}

void TfmKredProbVorm::btVarskendaClick()
{
    if (!m_module) return;
    TMyHourGlass hourglass;
    // The new cases are gathered before the refresh from the top level, so that they and their
    // debtors appear in it.
    m_module->CollectNewProblems();
    reopen(0);
}

void TfmKredProbVorm::Button5Click()
{
    if (!m_module) return;
    TMyHourGlass hourglass;
    m_module->CloseProblem();
    followAction();
}

void TfmKredProbVorm::cbAinultProblSaldogaClick()
{
    // Before the debtors are first opened there is nothing to refresh; the tick is read at the
    // next reopen.
    if (m_module && m_module->tamProbleemsedPartnerid.Active()) reopen(1);
}

void TfmKredProbVorm::cbArvutaLaenuJaakClick()
{
    // Ticking needs a refresh to bring the balances, whereas unticking only hides the column and
    // reads nothing anew.
    if (!m_module || !m_module->tamProbleemsedPartnerid.Active()) return;
    if (cbArvutaLaenuJaak->isChecked()) {
        reopen(1);
        return;
    }
    m_module->ShowLoanBalanceColumn(false);
}

void TfmKredProbVorm::ShowLoanBalanceColumn(bool)
{
    // The column follows its field's visibility.
    if (m_partnerGrid) m_partnerGrid->arrange();
}

// Only the actions of the case depend on this filter, so the refresh starts at their level and not
// at the debtors'.
void TfmKredProbVorm::rgNaitaClick()
{
    reopen(2);
}

// --- actions

void TfmKredProbVorm::Button1Click()
{
    if (!m_module) return;
    db::DataSet &ds = m_module->quValitudTegevused;
    if (!ds.Active() || ds.IsEmpty()) return;
    // Remembers whether the edit began here. From browsing, the change is posted at once; inside
    // an edit or a new row it joins the user's other changes and waits for Button2 or Button4.
    const bool started = ds.State() == db::DataSetState::Browse;
    if (started) ds.Edit();
    db::Field *done = ds.FindField(QStringLiteral("TEOSTATUD_AEG"));
    db::Field *doer = ds.FindField(QStringLiteral("TEOSTAS"));
    // A toggle: an open action gets today's date and the current user's code, a done one loses
    // both. The two fields change together, so a done time does not stay without its doer.
    if (done->IsNull()) {
        done->setAsDate(QDate::currentDate());
        doer->setAsString(dmMainData ? dmMainData->UserCode : QString());
    } else {
        done->Clear();
        doer->Clear();
    }
    if (started) ds.Post();
    followAction();
}

void TfmKredProbVorm::Button2Click()
{
    if (!m_module) return;
    db::DataSet &ds = m_module->quValitudTegevused;
    // Post is valid only while a row is being edited or inserted; a press at any other time only
    // refreshes the caption.
    if (ds.State() == db::DataSetState::Edit || ds.State() == db::DataSetState::Insert) ds.Post();
    followAction();
}

void TfmKredProbVorm::Button3Click()
{
    if (!m_module || !m_module->quValitudTegevused.Active()) return;
    // The new row stays in insert state until Button2 posts it or Button4 cancels it.
    m_module->quValitudTegevused.Append();
    followAction();
}

void TfmKredProbVorm::Button4Click()
{
    if (!m_module) return;
    db::DataSet &ds = m_module->quValitudTegevused;
    if (ds.State() == db::DataSetState::Edit || ds.State() == db::DataSetState::Insert) ds.Cancel();
    followAction();
}

void TfmKredProbVorm::DBEditBtn4BtnClick()
{
    if (!m_module || !dmMainData || !dmMainData->DatePickers) return;
    db::DataSet &ds = m_module->quValitudTegevused;
    if (!ds.Active()) return;
    // An edit is started only from browsing and on an existing row. An empty list gets none, and a
    // row already being edited keeps its own edit.
    const bool started = ds.State() == db::DataSetState::Browse && !ds.IsEmpty();
    if (started) ds.Edit();
    const bool picked
        = dmMainData->DatePickers->PickDateForField(ds.FindField(QStringLiteral("PLANEERITUD_AEG")));
    // When the user's edit was already open, the picked date simply becomes part of it; posting or
    // cancelling here would decide over the other changed fields too.
    if (!started) return;
    // An edit begun only for the picker must not stay open, so a given up picker cancels it.
    if (picked)
        ds.Post();
    else
        ds.Cancel();
}

// --- state and history

void TfmKredProbVorm::cbNaitasArveldusiClick()
{
    if (!m_module) return;
    if (!cbNaitasArveldusi->isChecked()) {
        // Takes the data set off the grid only; the module's figures are not touched.
        m_grids[3]->model->setDataSet(nullptr);
        return;
    }
    TMyHourGlass hourglass;
    // The module works out the figures first, then the grid is bound and its columns arranged to
    // the fields that now exist.
    m_module->ShowPartnerSubledger();
    m_grids[3]->model->setDataSet(&m_module->mdKoond);
    m_grids[3]->arrange();
}

void TfmKredProbVorm::BitBtn3Click()
{
    if (!m_module) return;
    // A ticked box is taken to mean that the subledger has been worked out already; otherwise that
    // is done before the detail window opens.
    if (!cbNaitasArveldusi->isChecked()) {
        TMyHourGlass hourglass;
        m_module->ShowPartnerSubledger();
    }
    m_module->ShowReskontraVorm();
}

// --- sorting and searching

void TfmKredProbVorm::PartneridDBGridTitleClick(QTableView *grid, int column)
{
    // The click that ends a column move is no sort.
    if (m_columnMoved) {
        // The flag serves one click: it is cleared here, so the next click on a title sorts again.
        m_columnMoved = false;
        return;
    }
    TGrid *g = grid == PartneridDBGrid ? m_partnerGrid : m_grids[2];
    db::DataSet *ds = g->model->dataSet();
    const db::Field *f = g->model->fieldOfColumn(column);
    if (!ds || !ds->Active() || !f || !CanSortColumn(grid, column)) return;
    const QString name = f->FieldName();
    // The row is -1 when the grid has no current cell, and qMax turns that into the first row. The
    // clicked column becomes current while the row is kept.
    grid->setCurrentIndex(grid->model()->index(qMax(0, grid->currentIndex().row()), column));
    // In-memory tables sort themselves by field name. With NIMI, the first click sets "NIMI", the
    // second finds it equal and sets "NIMI DESC", and the third finds that different and sets
    // "NIMI" again. Other data sets go to the sorter installed in the environment, if there is
    // one.
    if (auto *table = dynamic_cast<db::MemTable *>(ds)) {
        const QString current = table->sortFields();
        table->setSortFields(
            current.compare(name, Qt::CaseInsensitive) == 0 ? name + QStringLiteral(" DESC") : name);
        table->First();
        return;
    }
    const auto &sorter = MDIBaasEnvironment().SortGridByColumn;
    if (!sorter) return;
    sorter(grid, ds, column, GetSortFlag() != 0);
    // The history grid shows the same kind of rows, so it is sorted along with the action list.
    // Its column is found by field name because the two grids have their own sets of columns; a
    // field that the history lacks leaves it as it is.
    if (m_module && ds == &m_module->quValitudTegevused && m_module->quKoikTegevused.Active()) {
        for (int c = 0; c < m_grids[4]->model->columnCount(); ++c) {
            const db::Field *other = m_grids[4]->model->fieldOfColumn(c);
            if (other && other->FieldName().compare(name, Qt::CaseInsensitive) == 0) {
                sorter(DBCtrlGrid1, &m_module->quKoikTegevused, c, GetSortFlag() != 0);
                break;
            }
        }
    }
}

bool TfmKredProbVorm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == PartneridDBGrid && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        // Characters below 32 are control characters such as Enter and Escape, and these go on to
        // the base class.
        if (!typed.isEmpty() && typed.at(0).unicode() >= 32) {
            if (OpenQuickSearch(this, PartneridDBGrid, typed)) return true;
        }
    }
    return TfmMDIBaas::eventFilter(watched, event);
}

// --- the finance window

TfmKredProbFin::TfmKredProbFin(QWidget *owner, TdmOMReskMitukontot *module)
    : TfmKredProbVorm(owner, module)
{
    setObjectName(QStringLiteral("fmKredProbFin"));
    AddPartnerColumn(QStringLiteral("VAL_KOOD"), _("Val"));
}

// --- the command

namespace subledger
{

// Tells the module class how to make its window, so the module needs no knowledge of the window
// class. The window gets no owner; closing it deletes it. Repeated calls just set the same maker
// again.
void InstallCreditControlWindow()
{
    TdmOMReskKredFin::SetProbleemiVormMaker([](TdmOMReskMitukontot &module) -> TMitukontotVorm * {
        return new TfmKredProbFin(nullptr, &module);
    });
}

// Makes a module, sets it up, has it show its window and places that window in the area. On
// success the window and the module look after each other's end, so the caller owns neither. On
// failure whichever of them exists is disposed of and the error goes on.
TfmKredProbVorm *RunCreditControl(const QString &rateText, const QString &breakPoints, QMdiArea *area)
{
    TMyHourGlass hourglass;
    InstallCreditControlWindow();
    TdmOMReskKredFin *module = MakeCreditModule();
    // Becomes null by itself if the window is closed and deleted while it is being shown, so the
    // caller gets null rather than a dangling pointer.
    QPointer<TfmKredProbVorm> window;
    try {
        const QString rate = rateText.trimmed();
        module->SetDirection(1);
        module->SetSortOrder(0);
        module->SetDebtChoice(3);
        // A blank rate counts as 0.5; spaces around a typed rate have been trimmed already.
        module->SetInterestRate(rate.isEmpty() ? 0.5 : StrToFloatChecked(rate));
        module->SetBreakPoints(breakPoints);
        module->ShowProbleemiVorm();
        window = dynamic_cast<TfmKredProbVorm *>(module->GetKredProbForm());
        // Reached when the module has no window or one of another class; the handler below then
        // deletes the module.
        if (!window) throw EAppError(QStringLiteral("RunCreditControl: no credit-control window"));
        window->ShowInMdiArea(area);
    } catch (...) {
        // A window made already takes the module with it when it closes.
        if (auto *made = dynamic_cast<TfmKredProbVorm *>(module->GetKredProbForm()))
            made->close();
        else
            delete module;
        // The caller still learns of the error, after the window or module has been disposed of.
        throw;
    }
    return window.data();
}

} // namespace subledger
