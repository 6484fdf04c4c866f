/*
 * Shows agents on the left and the rows of the current agent on the right, and builds the birthday
 * report on that base. Moving in the agent query closes and reopens the row query, which takes the
 * current agent as :AGENT_ID just before it opens, with -1 for rows without an agent. For
 * birthdays, the two dates become one window of month and day numbers, and the SQL of both queries
 * is made from it. Printing and export work on the same two queries, so they follow the window's
 * state.
 */
#include "warehouse/reports/agentreports.h"

#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partners.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/hourglass.h"
#include "common/shell/mdibaasenv.h"
#include "common/shell/printconfirm.h"
#include "common/shell/simpledynreport.h"
#include "common/shell/txtexport.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/ui/uiservice.h"
#include "warehouse/mainwin/laduframe.h"
#include "warehouse/reports/agentparams.h"
#include "warehouse/reports/costerrors.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace warehouse
{

// Each date becomes month * 100 + day and loses its year: 20 December is 1220 and 10 January is
// 110, so the numbers sort as days do within a year. A missing date leaves that side at the
// struct's own default.
TBirthdayWindow BirthdayWindow(const QDate &start, const QDate &end)
{
    TBirthdayWindow window;
    if (start.isValid()) window.From = start.month() * 100 + start.day();
    if (end.isValid()) window.To = end.month() * 100 + end.day();
    // An end on 28 February takes in those born on the 29th, a day that cannot be entered for a
    // common year. From 1 to 28 February thus gives 201 to 229.
    if (window.To == 228) window.To = 229;
    return window;
}

// Compares the stored month and day in the same numbering as the window. A row with no month or
// day gives NULL, matches none of the three forms and so drops out.
QString BirthdayCondition(const QString &alias, const TBirthdayWindow &window)
{
    const QString value = QStringLiteral("(%1.SYNNI_KUU*100+%1.SYNNI_PAEV)").arg(alias);
    if (window.From < window.To)
        return QStringLiteral("%1 BETWEEN %2 AND %3").arg(value).arg(window.From).arg(window.To);
    // The window runs over the new year: 1220 to 110 takes numbers up to 110 or from 1220 on. The
    // outer brackets are needed because callers add further AND conditions after this text.
    if (window.To < window.From)
        return QStringLiteral("(%1 <= %2 OR %1 >= %3)").arg(value).arg(window.To).arg(window.From);
    // Both ends are equal, so a single day is asked for.
    return QStringLiteral("%1 = %2").arg(value).arg(window.From);
}

// Lists the agents that have a partner, or a contact person of a partner, with a birthday in the
// window. UNION merges an agent found both ways into one row. The outer joins to PA1 keep partners
// without an agent, which come as a row with a NULL AGENT_ID.
QStringList BirthdayAgentsSql(const TBirthdayWindow &window, int agentId)
{
    // An agentId of 0 or less means all agents and adds no condition. With a given agent the NULL
    // row falls away too, as NULL equals no number.
    const QString agent = agentId > 0 ? QString::number(agentId) : QString();
    QStringList sql { QStringLiteral("SELECT DISTINCT P1.AGENT_ID, PA1.NIMI AS AGENT_NIMI"),
        QStringLiteral("FROM PARTNER P1 LEFT OUTER JOIN PARTNER PA1 ON PA1.PART_ID=P1.AGENT_ID"),
        QStringLiteral("WHERE ") + BirthdayCondition(QStringLiteral("P1"), window) };
    if (!agent.isEmpty()) sql << QStringLiteral("AND P1.AGENT_ID=") + agent;
    sql << QStringLiteral("UNION") << QStringLiteral("SELECT DISTINCT P2.AGENT_ID, PA1.NIMI AS AGENT_NIMI")
        << QStringLiteral(
               "FROM ISIKUD_VIEW left outer Join PART_KONT on PART_KONT.ISIK_ID=ISIKUD_VIEW.ISIK_ID "
               "join PARTNER P2 ON P2.PART_ID=PART_KONT.PART_ID")
        << QStringLiteral("LEFT OUTER JOIN PARTNER PA1 ON PA1.PART_ID=P2.AGENT_ID")
        << QStringLiteral("WHERE ") + BirthdayCondition(QStringLiteral("ISIKUD_VIEW"), window);
    if (!agent.isEmpty()) sql << QStringLiteral("AND P2.AGENT_ID=") + agent;
    return sql;
}

// Joins three parts: the agent's own partners, the contact persons of those partners and, for -1
// only, contact persons with no link to a partner that has an agent. The first part also reads -1
// as "no agent"; its AND binds before its OR, so the NULL test counts only for -1.
QStringList BirthdayRowsSql(const TBirthdayWindow &window)
{
    const QString persons = BirthdayCondition(QStringLiteral("ISIKUD_VIEW"), window);
    // Shared by both person parts, since the parts of a UNION must agree in their columns. TYYP
    // keeps a partner and a person apart when their other values are the same, so both rows
    // survive the UNION.
    const QString personSelect = QStringLiteral("SELECT DISTINCT ISIK_ID AS PART_ID, KOGUNIMI AS NIMI, "
                                                "SYNNI_PAEV, SYNNI_KUU, SYNNI_AASTA, 'I' AS TYYP");
    // The sort goes by column position, 4 for the month and then 3 for the day, because the parts
    // of the UNION take their columns from different tables.
    return { QStringLiteral(
                 "SELECT PART_ID, FULL_NAME AS NIMI, SYNNI_PAEV, SYNNI_KUU, SYNNI_AASTA, 'P' AS TYYP"),
        QStringLiteral("FROM PARTNER WHERE (AGENT_ID=:AGENT_ID OR AGENT_ID IS NULL AND :AGENT_ID = -1)"),
        QStringLiteral("AND ") + BirthdayCondition(QStringLiteral("PARTNER"), window),
        QStringLiteral("UNION"), personSelect, QStringLiteral("FROM ISIKUD_VIEW"),
        QStringLiteral("WHERE ") + persons,
        QStringLiteral("AND ISIK_ID IN (SELECT ISIK_ID FROM PART_KONT, PARTNER WHERE "
                       "PART_KONT.PART_ID=PARTNER.PART_ID"),
        QStringLiteral("AND PARTNER.AGENT_ID=:AGENT_ID)"), QStringLiteral("UNION"), personSelect,
        QStringLiteral("FROM ISIKUD_VIEW"), QStringLiteral("WHERE ") + persons,
        QStringLiteral("AND :AGENT_ID = -1"),
        // Every partner is a person here too: only contact persons belong
        // in this part, the partners themselves came in the first.
        QStringLiteral("AND EXISTS (SELECT 1 FROM PART_KONT K WHERE K.ISIK_ID=ISIKUD_VIEW.ISIK_ID)"),
        QStringLiteral("AND NOT EXISTS (SELECT ISIK_ID FROM PART_KONT, PARTNER WHERE "
                       "PART_KONT.ISIK_ID=ISIKUD_VIEW.ISIK_ID AND PART_KONT.PART_ID=PARTNER.PART_ID"),
        QStringLiteral("AND PARTNER.AGENT_ID IS NOT NULL)"), QStringLiteral("ORDER BY 4, 3") };
}

} // namespace warehouse

namespace
{

// "Trüki": whether to print every agent, and each on its own page; the
// printer of the attached report.
class TfmAgentAruPrintSetup : public QDialog
{
public:
    // A null printer leaves out the printer button. Otherwise the settings are used by reference
    // and must outlive this dialog.
    TfmAgentAruPrintSetup(QWidget *parent, bool allEnabled, report::PrinterSettings *printer)
        : QDialog(parent)
    {
        setObjectName(QStringLiteral("fmAgentAruPrintSetup"));
        setWindowTitle(QStringLiteral("Trüki"));
        auto *layout = new QVBoxLayout(this);
        cbKoik = new QCheckBox(QStringLiteral("Trüki kõik"), this);
        cbKoik->setObjectName(QStringLiteral("cbKoik"));
        cbEraldi = new QCheckBox(QStringLiteral("Iga agent eraldi lehel"), this);
        cbEraldi->setObjectName(QStringLiteral("cbEraldi"));
        cbKoik->setEnabled(allEnabled);
        // A report on one agent has no others to print, so the box is then off and locked whatever
        // was chosen last time.
        cbKoik->setChecked(allEnabled && TfmAgentAruBaas::PrintAll);
        cbEraldi->setChecked(TfmAgentAruBaas::PrintOwnPage);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
        buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Loobu"));
        if (printer) {
            QPushButton *btPrinter
                = buttons->addButton(QStringLiteral("Printer"), QDialogButtonBox::ActionRole);
            connect(btPrinter, &QPushButton::clicked, this, [this, printer] {
                TfmReportPrinterSetup setup(this, *printer);
                ui::execModal(&setup);
            });
        }
        layout->addWidget(cbKoik);
        layout->addWidget(cbEraldi);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(cbKoik, &QCheckBox::toggled, this, [this] { cbEraldi->setEnabled(cbKoik->isChecked()); });
        // Set once by hand, because the box got its first state before the signal was connected.
        cbEraldi->setEnabled(cbKoik->isChecked());
    }
    QCheckBox *cbKoik = nullptr;
    QCheckBox *cbEraldi = nullptr;
};

const QString fre_NoAgent = QStringLiteral("(agent määramata)");

} // namespace

// Both choices are static, so they are shared by all agent report windows and offered again at the
// next print.
bool TfmAgentAruBaas::PrintAll = false;
bool TfmAgentAruBaas::PrintOwnPage = false;

// The row query uses the agent query's database and transaction, so both read in the same
// transaction.
TfmAgentAruBaas::TfmAgentAruBaas(QWidget *parent)
    : TfmLihtAruBaas(parent)
    , quAruandeRead(quAruanne->database(), trAruanne.get())
{
    quAruandeRead.Name = QStringLiteral("quAruandeRead");
    // The agents take the left, the rows of the current agent the right.
    auto *panelLayout = static_cast<QVBoxLayout *>(Panel1->layout());
    // The base has already put DBGrid1 in the panel's layout; it is taken out before the splitter
    // becomes its parent.
    panelLayout->removeWidget(DBGrid1);
    SplitterAgent = new QSplitter(Qt::Horizontal, Panel1);
    SplitterAgent->setObjectName(QStringLiteral("SplitterAgent"));
    DBGrid1->setParent(SplitterAgent);
    SplitterAgent->addWidget(DBGrid1);
    DBGrid2 = new TDataSetGrid(SplitterAgent);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    SplitterAgent->addWidget(DBGrid2);
    SplitterAgent->setStretchFactor(1, 2);
    panelLayout->addWidget(SplitterAgent);
    m_rowsModel = new db::DataSetModel(&quAruandeRead, this);
    DBGrid2->setModel(m_rowsModel);
    FollowDataSetRow(DBGrid2);
    // A click sorts only if the column has a field, CanSortBy agrees and the environment supplies
    // a sorter; otherwise nothing happens.
    connect(DBGrid2->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        guarded([this, column] {
            db::Field *field = m_rowsModel->fieldOfColumn(column);
            const auto &env = MDIBaasEnvironment();
            if (field && CanSortBy(DBGrid2, field->FieldName()) && env.SortGridByColumn)
                env.SortGridByColumn(DBGrid2, &quAruandeRead, column, false);
        });
    });

    // Runs at each opening of the agent query and looks the fields up leniently, so a report whose
    // SQL lacks one of them still opens. A NULL name is shown as the "no agent" text while the
    // field's value stays NULL.
    quAruanne->AfterOpen = [](db::DataSet &ds) {
        if (db::Field *f = ds.FindField(QStringLiteral("AGENT_ID"))) f->Visible = false;
        if (db::Field *f = ds.FindField(QStringLiteral("AGENT_NIMI"))) {
            f->DisplayLabel = QStringLiteral("Agent");
            f->OnGetText = [](const db::Field &field, bool) {
                return field.IsNull() ? fre_NoAgent : field.AsString();
            };
        }
    };
    // This is the link between the grids: each move to another agent reloads the right side.
    quAruanne->AfterScroll = [this](db::DataSet &) { OpenAgentRows(); };
    // Opened by any other path, the rows still belong to the current agent.
    quAruandeRead.BeforeOpen = [this](db::DataSet &) { setRowsAgent(); };

    mnuTrykiValikuliselt = new QAction(QStringLiteral("Trüki valikuliselt"), this);
    mnuTrykiValikuliselt->setObjectName(QStringLiteral("mnuTrykiValikuliselt"));
    mnuEelvaadeValikuliselt = new QAction(QStringLiteral("Eelvaade valikuliselt"), this);
    mnuEelvaadeValikuliselt->setObjectName(QStringLiteral("mnuEelvaadeValikuliselt"));
    Dokument1->insertActions(Vrskenda1, { mnuTrykiValikuliselt, mnuEelvaadeValikuliselt });
    connect(
        mnuTrykiValikuliselt, &QAction::triggered, this, [this] { guarded([this] { PrintGrid(false); }); });
    connect(
        mnuEelvaadeValikuliselt, &QAction::triggered, this, [this] { guarded([this] { PrintGrid(true); }); });
    // Rows must not stay on screen once the agent they belong to is gone.
    quAruanne->AfterClose = [this](db::DataSet &) { quAruandeRead.Close(); };
}

// The agent query belongs to the base and outlives this class's members. Its handlers are cleared
// first, so that a later scroll or close cannot reach the row query after that has been destroyed.
TfmAgentAruBaas::~TfmAgentAruBaas()
{
    quAruanne->AfterScroll = nullptr;
    quAruanne->AfterClose = nullptr;
    quAruandeRead.Close();
}

// The rows are closed first, so that the opening below runs BeforeOpen and takes the new agent.
// With no agents the right side stays closed and empty.
void TfmAgentAruBaas::OpenAgentRows()
{
    quAruandeRead.Close();
    if (!quAruanne->Active() || quAruanne->IsEmpty()) return;
    TMyHourGlass wait;
    quAruandeRead.Open();
}

// -1 stands for a NULL AGENT_ID and is the value the row SQL tests for. On the "no agent" row the
// query therefore gets -1 and returns partners without an agent; an agent query that is closed or
// empty gives -1 as well.
void TfmAgentAruBaas::setRowsAgent()
{
    int agentId = -1;
    if (quAruanne->Active() && !quAruanne->IsEmpty()) {
        const db::Field *agent = quAruanne->FieldByName(QStringLiteral("AGENT_ID"));
        if (!agent->IsNull()) agentId = agent->AsInteger();
    }
    quAruandeRead.ParamByName(QStringLiteral("AGENT_ID")).setAsInteger(agentId);
}

bool TfmAgentAruBaas::UseTextPrint()
{
    return false;
}

// Hiding the agent grid also takes the agents out of the export, which asks this grid.
void TfmAgentAruBaas::ShowAgents(bool shown)
{
    DBGrid1->setVisible(shown);
}

// The report is made before the dialog because the dialog changes that report's printer settings.
// Cancel returns null and leaves both static choices as they were.
std::unique_ptr<TfmBaasQReport> TfmAgentAruBaas::CreateReport()
{
    auto report = std::make_unique<TfmSimpleDynQReport>();
    {
        TfmAgentAruPrintSetup setup(this, FAgentId <= 0, &report->QuickRep1->PrinterSettings);
        if (ui::execModal(&setup) != QDialog::Accepted) return nullptr;
        PrintAll = setup.cbKoik->isChecked();
        // The own-page box can keep its tick while it is disabled, so the tick counts only
        // together with "print all".
        PrintOwnPage = PrintAll && setup.cbEraldi->isChecked();
    }
    report->QuickRep1->ReportTitle = Caption();
    report->qrlAruParams->Caption = ParamsText();
    // The report is handed the window's own queries, so it prints what they hold under their
    // present SQL and agent.
    report->SetMasterDetail(quAruanne.get(), &quAruandeRead, true, false, PrintOwnPage, PrintAll);
    return report;
}

bool TfmAgentAruBaas::PrepareExport(TBaasTxtExport &exporter)
{
    exporter.AddDataSet(&quAruandeRead, QString(), false, true);
    // isHidden is true only for a grid hidden on purpose; isVisible would also be false while the
    // window itself is not on screen.
    if (!DBGrid1->isHidden()) exporter.AddDataSet(quAruanne.get(), QString(), false, false);
    return true;
}

bool TfmAgentAruBaas::CanSortBy(QTableView *grid, const QString &field)
{
    // Only the rows on the right can be sorted; the agent list keeps the order of its query.
    return grid == DBGrid2 && !field.isEmpty();
}

// Only adds a line, so an override must clear the list itself before it calls this.
void TfmAgentAruBaas::SetParams()
{
    if (FAgentId > 0) lbAruParams->addItem(QStringLiteral("Agent: ") + FAgentNimi);
}

TfmSynnipaevadAru::TfmSynnipaevadAru(QWidget *parent)
    : TfmAgentAruBaas(parent)
{
    setObjectName(QStringLiteral("fmSynnipaevadAru"));
    setWindowTitle(QStringLiteral("Partnerite ja kontaktisikute sünnipäevad"));
    // The row query is reopened for each agent, so titles, hidden columns and display texts are
    // set after every opening.
    quAruandeRead.AfterOpen = [](db::DataSet &ds) {
        struct Column {
            const char *name, *title;
        };
        for (const Column &c : { Column { "NIMI", "Nimi" }, Column { "SYNNI_PAEV", "Päev" },
                 Column { "SYNNI_KUU", "Kuu" }, Column { "SYNNI_AASTA", "Aasta" } })
            if (db::Field *f = ds.FindField(QLatin1String(c.name)))
                f->DisplayLabel = QString::fromUtf8(c.title);
        for (const char *hidden : { "PART_ID", "TYYP" })
            if (db::Field *f = ds.FindField(QLatin1String(hidden))) f->Visible = false;
        if (db::Field *f = ds.FindField(QStringLiteral("SYNNI_PAEV")))
            f->OnGetText = [](const db::Field &field, bool) {
                // Pads the day to two digits: 5 is shown as 05. Sorting still uses the number.
                return field.IsNull() ? QString()
                                      : QStringLiteral("%1").arg(field.AsInteger(), 2, 10, QLatin1Char('0'));
            };
        if (db::Field *f = ds.FindField(QStringLiteral("SYNNI_KUU")))
            f->OnGetText = [](const db::Field &field, bool) {
                if (field.IsNull()) return QString();
                const int month = field.AsInteger();
                // A month outside 1 to 12 is shown as its number, since it has no name to look up.
                return month >= 1 && month <= 12 ? QLocale().monthName(month, QLocale::ShortFormat)
                                                 : QString::number(month);
            };
    };
}

// Both queries get their SQL from the same window, so the agents and their rows answer the same
// dates. The agents' text goes back through sql, while the rows' text is set here directly.
void TfmSynnipaevadAru::BuildSql(QStringList &sql)
{
    const warehouse::TBirthdayWindow window = warehouse::BirthdayWindow(FPerAlgus, FPerLopp);
    sql = warehouse::BirthdayAgentsSql(window, FAgentId);
    // The rows may still be open from an earlier run and are closed before their SQL changes.
    quAruandeRead.Close();
    quAruandeRead.setSQL(warehouse::BirthdayRowsSql(window).join(QLatin1Char('\n')));
    // With one agent chosen the left grid is hidden, but the agent query still matters: its single
    // row supplies :AGENT_ID, and if it is empty no rows are opened.
    ShowAgents(FAgentId <= 0);
}

void TfmSynnipaevadAru::SetParams()
{
    lbAruParams->clear();
    // The year is left out because the search ignores it too.
    const QString format = QStringLiteral("dd'-'MMM");
    if (FPerAlgus.isValid())
        lbAruParams->addItem(QStringLiteral("Alates: ") + QLocale().toString(FPerAlgus, format));
    if (FPerLopp.isValid())
        lbAruParams->addItem(QStringLiteral("Kuni: ") + QLocale().toString(FPerLopp, format));
    TfmAgentAruBaas::SetParams();
}

namespace warehouse
{

void ShowSynnipaevadAru(TLaduFrame &main)
{
    // Offers the user's own agent at first. Without the data module it is 0, which preselects
    // nothing.
    const int ownAgent = dmLaduMainData ? dmLaduMainData->Partners->CurrentAgentId : 0;
    TfmAgentPerioodAruParams params(&main, QStringLiteral("SYNNIPAEVAD_ARU"), true, ownAgent);
    // Set before the dialog runs, as the check at OK reads it; without it a window from December
    // to January would be refused.
    params.DayAndMonthOnly = true;
    if (ui::execModal(&params) != QDialog::Accepted) return;
    auto *window = new TfmSynnipaevadAru(nullptr);
    // The parameters must be in place before RunReport: the SQL, the parameter lines and the
    // visibility of the agent grid depend on them.
    window->FAgentId = params.AgentId();
    window->FAgentNimi = params.AgentName();
    window->FPerAlgus = params.Date1();
    window->FPerLopp = params.Date2();
    // The window has no parent yet, so a failed run must dispose of it here. deleteLater leaves
    // that to the event loop, and the error goes on to the caller.
    try {
        window->RunReport();
    } catch (...) {
        window->deleteLater();
        throw;
    }
    // The window joins the main window's area only after the report has run without an exception.
    window->ShowInMdiArea(main.MdiArea);
    window->BringToFront();
}

} // namespace warehouse
