#include "warehouse/mainwin/todolistwin.h"

#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partners.h"
#include "common/registers/registerdata.h"
#include "common/registers/registerlinks.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/hourglass.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

// Set by the constructor and cleared by the destructor; ShowTodoList relies on it to keep to one
// window.
TfmTodoListLadu *TfmTodoListLadu::Instance = nullptr;

TfmTodoListLadu::TfmTodoListLadu(QWidget *owner, TfdmTodoListLadu &module)
    : TfmMDIListBaas(owner)
    , Module(module)
{
    Instance = this;
    setObjectName(QStringLiteral("fmTodoListLadu"));
    setWindowTitle(QStringLiteral("Ülesanded"));

    auto *filterRow = static_cast<QHBoxLayout *>(panFilter->layout());
    // Counts the place of the next control, so that the filter boxes come in order before whatever
    // the row already holds: the first label takes place 0, its box 1, the next label 2. The clear
    // button is added at the end instead.
    int at = 0;
    const auto labelled = [&](const QString &caption, QWidget *control) {
        auto *label = new QLabel(caption, panFilter);
        label->setBuddy(control);
        filterRow->insertWidget(at++, label);
        filterRow->insertWidget(at++, control);
    };
    const auto named = [](auto *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    edPartner = named(new TEditBtn(panFilter), "edPartner");
    labelled(QStringLiteral("Partner:"), edPartner);
    edAgent = named(new TEditBtn(panFilter), "edAgent");
    labelled(QStringLiteral("Kliendihaldur:"), edAgent);
    edKuupaev = named(new QLineEdit(panFilter), "edKuupaev");
    labelled(QStringLiteral("Kuupäev:"), edKuupaev);
    // Never seen by the user: the sort column lives in a control so that it is saved and reset
    // together with the filter.
    edOrderBy = named(new QLineEdit(QStringLiteral("KUUPAEV"), panFilter), "edOrderBy");
    edOrderBy->setVisible(false);
    cbTegemata = named(new QCheckBox(QStringLiteral("Vaja teha"), panFilter), "cbTegemata");
    filterRow->insertWidget(at++, cbTegemata);
    cbTehtud = named(new QCheckBox(QStringLiteral("Tehtud"), panFilter), "cbTehtud");
    filterRow->insertWidget(at++, cbTehtud);
    cbNaitaKomment = named(new QCheckBox(QStringLiteral("&Näita kommentaare"), panFilter), "cbNaitaKomment");
    filterRow->insertWidget(at++, cbNaitaKomment);
    btPuhasta = named(new QPushButton(QStringLiteral("&Puhasta"), panFilter), "btPuhasta");
    filterRow->addWidget(btPuhasta);
    btOtsi->setText(QStringLiteral("O&tsi"));

    // The numbers are lookup kinds; 15 is the agents list that InstallLaduChoosers provides.
    AttachFinderEdit(edPartner, 14);
    AttachFinderEdit(edAgent, 15);
    AttachFilterEdit(edKuupaev);
    for (QWidget *box : { static_cast<QWidget *>(cbTegemata), static_cast<QWidget *>(cbTehtud) })
        AttachFilterEdit(box);
    // The tooltip names the record behind the box's text and no longer fits once the user types.
    // textEdited comes only from typing, so a text set by code keeps the tooltip given with it.
    for (TEditBtn *box : { edPartner, edAgent })
        connect(box, &QLineEdit::textEdited, box, [box] { box->setToolTip(QString()); });
    connect(btPuhasta, &QPushButton::clicked, this, [this] { guarded([this] { btPuhastaClick(); }); });
    connect(cbNaitaKomment, &QCheckBox::toggled, this,
        [this](bool on) { guarded([this, on] { ShowComment(on); }); });

    panKomment = new QWidget(this);
    panKomment->setObjectName(QStringLiteral("panKomment"));
    auto *commentLayout = new QVBoxLayout(panKomment);
    commentLayout->setContentsMargins(0, 0, 0, 0);
    dbmKomment = new TDBMemo(panKomment);
    dbmKomment->setObjectName(QStringLiteral("dbmKomment"));
    // The comment is only for reading here; it is changed in the edit form.
    dbmKomment->setReadOnlyLink(true);
    dbmKomment->setMaximumHeight(120);
    commentLayout->addWidget(dbmKomment);
    panKomment->setVisible(false);
    // Inserting at the place of the button panel puts the comment directly above it.
    ClientLayout()->insertWidget(ClientLayout()->indexOf(panButtons), panKomment);

    // The second argument is the name a value is saved under, so changing it would lose what users
    // have stored. The third is the default that the clear button brings back, the sort column and
    // the comment box included.
    TSaveCompList &saved = *SaveCompList();
    saved.AddControl(edPartner, QStringLiteral("PARTNER"), QString());
    saved.AddControl(edAgent, QStringLiteral("AGENT"), QString());
    saved.AddControl(edKuupaev, QStringLiteral("KUUPAEV"), QString());
    saved.AddControl(edOrderBy, QStringLiteral("_ORDER_BY"), QStringLiteral("KUUPAEV"));
    saved.AddControl(cbTegemata, QStringLiteral("TEGEMATA"), QStringLiteral("false"));
    saved.AddControl(cbTehtud, QStringLiteral("TEHTUD"), QStringLiteral("false"));
    saved.AddControl(cbNaitaKomment, QStringLiteral("NAITA_KOMMENT"), QStringLiteral("false"));

    SetMasterDataSet(&Module.quTodo);
    SetGridReadOnly(true);
}

TfmTodoListLadu::~TfmTodoListLadu()
{
    // The query belongs to the module and outlives the window, so the memo lets go of it before it
    // is destroyed.
    dbmKomment->setDataSource(nullptr);
    if (Instance == this) Instance = nullptr;
}

// Nothing to prepare: the constructor has already registered the controls whose values are saved.
void TfmTodoListLadu::BeforeSettingsLoad()
{
}

void TfmTodoListLadu::FormCreate()
{
    // A user with an agent of his own sees his own tasks first.
    const TPartnersModule &partners = *Module.md.Partners;
    // Only an empty box is filled, so a saved agent stays. The box takes the id as text, 7
    // becoming "7", and the tooltip tells whose it is.
    if (edAgent->text().trimmed().isEmpty() && partners.CurrentAgentId > 0) {
        edAgent->setText(QString::number(partners.CurrentAgentId));
        edAgent->setToolTip(partners.CurrentAgentName);
    }
    // Called directly because toggled is not emitted when the loaded state equals the present one,
    // and the panel must match the box in that case too.
    ShowComment(cbNaitaKomment->isChecked());
    // A saved filter text that does not fit raises an error while the select is made, so the first
    // search is guarded like the button clicks.
    guarded([this] {
        TMyHourGlass wait;
        ApplyFilter();
    });
}

TTodoFilter TfmTodoListLadu::Filter() const
{
    TTodoFilter filter;
    filter.Partner = edPartner->text();
    filter.Agent = edAgent->text();
    filter.Date = edKuupaev->text();
    filter.Undone = cbTegemata->isChecked();
    filter.Done = cbTehtud->isChecked();
    filter.OrderBy = edOrderBy->text();
    return filter;
}

void TfmTodoListLadu::ShowComment(bool show)
{
    // While hidden, the memo is cut off from the query and does not follow the current row.
    dbmKomment->setDataSource(show ? &Module.quTodo : nullptr, show ? QStringLiteral("KOMMENT") : QString());
    panKomment->setVisible(show);
}

void TfmTodoListLadu::btPuhastaClick()
{
    SaveCompList()->RestoreDefaults();
    // Resetting the boxes by code emits no textEdited, so the names in the tooltips have to be
    // removed here.
    for (TEditBtn *box : { edPartner, edAgent })
        box->setToolTip(QString());
}

bool TfmTodoListLadu::ApplyFilter()
{
    QList<TFilterParam> params;
    // A text that does not fit raises here, before the query is touched, so the rows shown so far
    // remain.
    const QString sql = TodoListSelect(Filter(), Module.Columns(), params);
    TMyHourGlassSQL wait;
    return Module.SetSelect(sql, params);
}

bool TfmTodoListLadu::OpenDocument(bool isNew)
{
    db::DataSet &tasks = Module.quTodo;
    // With no current task there is nothing to open, which still counts as handled. A new task
    // needs no row, only an open dataset, and so goes on.
    if (!isNew && (!tasks.Active() || tasks.IsEmpty())) return true;
    if (!tasks.Active()) tasks.Open();
    // Lives on the stack, so it is gone when the modal run ends, although the list is its owner.
    TfmTodoEditLadu form(this, tasks, isNew);
    ui::execModal(&form);
    return true;
}

bool TfmTodoListLadu::ConfirmDelete()
{
    return ui::messageBox(ui::mtConfirmation, Caption(), QStringLiteral("Kustutame ülesande ?"), ui::mbYesNo)
        == ui::mrYes;
}

// Does the sorting itself and answers false in every case, so that the grid does not sort. A click
// on TEEMA while the box holds KUUPAEV puts TEEMA into the box and reads the rows again with ORDER
// BY PART_TODO.TEEMA.
bool TfmTodoListLadu::CanSortBy(QTableView *, const QString &fieldName)
{
    const db::Field *field = Module.quTodo.FindField(fieldName);
    if (!field || field->IsLookup()) return false;
    // The rows already stand in this order. There is no descending order, so a second click
    // changes nothing.
    if (edOrderBy->text() == field->FieldName()) return false;
    edOrderBy->setText(field->FieldName());
    TMyHourGlass wait;
    ApplyFilter();
    // The server sorted the rows; the grid has nothing left to do.
    return false;
}

// --- the edit form ----------------------------------------------------------------

TfmTodoEditLadu::TfmTodoEditLadu(QWidget *owner, db::DataSet &tasks, bool insert)
    : TfmDataEditForm(owner, &tasks, insert)
{
    setObjectName(QStringLiteral("fmTodoEditLadu"));
    setWindowTitle(QStringLiteral("Ülesanne"));
    auto *grid = new QGridLayout(Panel1);
    int row = 0;
    // Puts a caption and its edit on one grid row; the counter moves on only with the second of
    // the two. The edit is returned so that making, binding and keeping it fit in one statement.
    const auto add = [&](const QString &caption, TDBEdit *edit, const char *name, const char *field) {
        edit->setObjectName(QLatin1String(name));
        edit->setDataSource(&tasks);
        edit->setDataField(QLatin1String(field));
        auto *label = new QLabel(caption, Panel1);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row++, 1);
        return edit;
    };
    const auto choice = [&](const QString &caption, const char *name, const char *field) {
        // The cast holds because add returns the very object it was given, which is made here as a
        // TDBEditBtn.
        auto *edit = static_cast<TDBEditBtn *>(add(caption, new TDBEditBtn(Panel1), name, field));
        edit->OnBtnClick = [this, edit](QObject *) { registers::Guarded([this, edit] { ChooseFor(edit); }); };
        return edit;
    };
    edTodoId = add(QStringLiteral("ID:"), new TDBEdit(Panel1), "edTodoId", "TODO_ID");
    // The key is assigned by the dataset before the post, so a new task shows none yet.
    edTodoId->setReadOnlyLink(true);
    edKuupaev = add(QStringLiteral("Kuupäev:"), new TDBEdit(Panel1), "edKuupaev", "KUUPAEV");
    edTeema = add(QStringLiteral("Teema:"), new TDBEdit(Panel1), "edTeema", "TEEMA");
    // The chooser fields are bound to the names; the ids behind them have no control on this form.
    edPartner = choice(QStringLiteral("Partner:"), "edPartner", "PART_NIMI");
    edIsik = choice(QStringLiteral("Kontaktisik:"), "edIsik", "ISIK_NIMI");
    edAgent = choice(QStringLiteral("Kliendihaldur:"), "edAgent", "AGENT_NIMI");
    edProjekt = choice(QStringLiteral("Projekt:"), "edProjekt", "PROJEKT_NIMI");
    edLeping = choice(QStringLiteral("Leping:"), "edLeping", "LEPING_NIMI");
    cbTehtud = new TDBCheckBox(QStringLiteral("Tehtud"), Panel1);
    cbTehtud->setObjectName(QStringLiteral("cbTehtud"));
    cbTehtud->setDataSource(&tasks, QStringLiteral("TEHTUD"));
    grid->addWidget(cbTehtud, row++, 1);
    dbmKomment = new TDBMemo(Panel1);
    dbmKomment->setObjectName(QStringLiteral("dbmKomment"));
    dbmKomment->setDataSource(&tasks, QStringLiteral("KOMMENT"));
    auto *commentLabel = new QLabel(QStringLiteral("Komment:"), Panel1);
    commentLabel->setBuddy(dbmKomment);
    grid->addWidget(commentLabel, row, 0, Qt::AlignTop);
    grid->addWidget(dbmKomment, row++, 1);
    // The counter has already passed the memo: the eight edits take rows 0 to 7, the check box 8
    // and the memo 9, so with row at 10 the spare height goes to row 9.
    grid->setRowStretch(row - 1, 1);
    lbKoostaja = new QLabel(QStringLiteral("Ülesande koostaja:"), Panel1);
    lbKoostaja->setObjectName(QStringLiteral("lbKoostaja"));
    txKoostaja = new TDBText(Panel1);
    txKoostaja->setObjectName(QStringLiteral("txKoostaja"));
    // Shows the field's display text, which is the saving user's name when the task has no author
    // agent.
    txKoostaja->setDataSource(&tasks, QStringLiteral("KOOSTAJA_AGENT_NIMI"));
    grid->addWidget(lbKoostaja, row, 0);
    grid->addWidget(txKoostaja, row++, 1);

    // Entry starts at the subject and goes on to the date, although the date stands above it.
    setTabOrder(edTeema, edKuupaev);
    edTeema->setFocus();
    resize(520, 420);
}

TfmTodoEditLadu::~TfmTodoEditLadu() = default;

void TfmTodoEditLadu::ChooseFor(TDBEditBtn *edit)
{
    db::Field *field = edit->Field();
    if (!field) return;
    db::DataSet &tasks = *field->dataSet();
    // A row being inserted or edited already takes values. Starting the edit before the choice
    // also lets AfterEdit remember the present partner, which the change handler of PART_ID
    // compares with the new one.
    if (tasks.State() == db::DataSetState::Browse) tasks.Edit();
    // Only a query has a transaction to hand over, so that the lookup can use the one the tasks
    // are in; another kind of dataset passes null.
    auto *query = dynamic_cast<db::Query *>(&tasks);
    registers::Require(registers::Links().LookupField, "Valikuloend")(
        *field, QString(), query ? query->transaction() : nullptr, true);
}

namespace warehouse
{

TfmTodoListLadu *ShowTodoList(QMdiArea *area)
{
    TMyHourGlass wait;
    // The module comes first, because the window binds its grid and its saved settings around the
    // module's query while it is being built.
    TfdmTodoListLadu &module = CreateTodoListModule(registers::PartnerMasterData());
    TfmTodoListLadu *list = TfmTodoListLadu::Instance;
    // The area matters only for a new window; one that is already open is brought to the front
    // where it is.
    if (!list) {
        list = new TfmTodoListLadu(nullptr, module);
        list->ShowInMdiArea(area);
    }
    list->BringToFront();
    return list;
}

} // namespace warehouse
