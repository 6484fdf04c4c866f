/*
 * Shows one dataset's rows in a grid under a list of parameter lines, and lets the user sort,
 * search, refresh and print them. RunReport fills the query through BuildSql and SetParams and
 * opens it; SetReportDataSet binds the dataset both to m_dataSet and to the grid's model, and the
 * two must stay in step. Title clicks and Ctrl+A meet in sortOn. Text printing goes through
 * generatedReport, which needs the export module. The hooks have passive defaults: BuildSql and
 * SetParams change nothing and CanSortBy refuses, so derived windows switch these on by overriding
 * them.
 */
#include "common/shell/lihtarubaas.h"

#include "common/shell/datasetgrid.h"
#include "common/shell/hourglass.h"
#include "common/shell/listbaas.h"
#include "common/shell/munlanguage.h"
#include "platform/db/dataset.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

TfmLihtAruBaas::TfmLihtAruBaas(QWidget *parent)
    : TfmMDIBaas(parent)
{
    setObjectName(QStringLiteral("fmLihtAruBaas"));
    setWindowTitle(QStringLiteral("fmLihtAruBaas"));
    setAttribute(Qt::WA_DeleteOnClose);

    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    lbAruParams = new QListWidget(Splitter1);
    lbAruParams->setObjectName(QStringLiteral("lbAruParams"));
    lbAruParams->setFlow(QListView::TopToBottom);
    lbAruParams->setWrapping(true);
    Panel1 = new QWidget(Splitter1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = new TDataSetGrid(Panel1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->horizontalHeader()->setSectionsMovable(true);
    panelLayout->addWidget(DBGrid1);
    Splitter1->setStretchFactor(1, 1);
    ClientLayout()->addWidget(Splitter1, 1);

    m_model = new db::DataSetModel(nullptr, this);
    DBGrid1->setModel(m_model);
    // Row commands and detail grids act on the row the user stands on.
    FollowDataSetRow(DBGrid1);
    DBGrid1->installEventFilter(this);
    DBGrid1->viewport()->installEventFilter(this);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
        [this](int column) { guarded([this, column] { DBGrid1TitleClick(column); }); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { DBGrid1ColumnMoved(); });
    // A drag ends without a title click: a press on a title starts afresh.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionPressed, this, [this] { DBGrid1MouseDown(); });

    // Read only, never waiting for locks; a report sees committed data.
    trAruanne = std::make_unique<db::Transaction>(nullptr);
    trAruanne->Params = { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
        QStringLiteral("nowait"), QStringLiteral("read") };
    quAruanne = std::make_unique<db::Query>(nullptr, trAruanne.get());
    quAruanne->Name = QStringLiteral("quAruanne");
    // When the environment supplies no company database, the transaction and the query stay
    // unbound; otherwise both get the same one, since the query reads through this transaction.
    const auto &env = MDIBaasEnvironment();
    if (env.CompanyDatabase) {
        db::Database *company = env.CompanyDatabase();
        trAruanne->setDefaultDatabase(company);
        quAruanne->setDatabase(company);
    }
    SetReportDataSet(quAruanne.get());
    ReportTitle.clear();
    // Runs last, when the named widgets exist. The meta object passed is that of this class, even
    // while a derived window is being built.
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// The order matters: the model is a child of the window and outlives this body, so it lets go of
// the dataset first; the query goes before the transaction it reads through. A failed commit is
// swallowed, because an exception leaving a destructor would end the program.
TfmLihtAruBaas::~TfmLihtAruBaas()
{
    m_model->setDataSet(nullptr);
    quAruanne.reset();
    if (trAruanne && trAruanne->Active()) {
        try {
            trAruanne->Commit();
        } catch (...) {
        }
    }
}

// The window keeps a plain pointer and does not take ownership. With null, Refresh, FormClose and
// sortOn do nothing.
void TfmLihtAruBaas::SetReportDataSet(db::DataSet *dataSet)
{
    m_dataSet = dataSet;
    m_model->setDataSet(dataSet);
}

QString TfmLihtAruBaas::GetReportTitle()
{
    return ReportTitle.isEmpty() ? Caption() : ReportTitle;
}

QString TfmLihtAruBaas::ParamsText() const
{
    QStringList lines;
    for (int i = 0; i < lbAruParams->count(); ++i)
        lines << lbAruParams->item(i)->text();
    return lines.join(QStringLiteral(" & "));
}

// Returns null when there is no export module or PrepareExport declines. PrepareExport runs only
// when SetForm reports a new binding, so the datasets are not added again on a repeated print;
// after a refusal the binding is undone, so that a half-prepared window does not stay bound.
std::unique_ptr<TfmSimpleDynQReport> TfmLihtAruBaas::generatedReport()
{
    TBaasTxtPrintExport *exporter = TxtPrintExportModule();
    if (!exporter) return nullptr;
    // Binding a window anew clears the titles, so they are set after it.
    if (exporter->SetForm(this) && !PrepareExport(*exporter)) {
        exporter->SetForm(nullptr);
        return nullptr;
    }
    exporter->ReportTitle = Caption();
    exporter->ReportParams = ParamsText();
    return exporter->MakeReport();
}

void TfmLihtAruBaas::PrintGrid(bool preview)
{
    std::unique_ptr<TfmSimpleDynQReport> report = generatedReport();
    if (!report) return;
    if (preview)
        report->QuickRep1->Preview();
    else
        report->QuickRep1->Print();
}

std::unique_ptr<TfmBaasQReport> TfmLihtAruBaas::CreateReport()
{
    if (UseTextPrint()) return generatedReport();
    auto report = std::make_unique<TfmSimpleDynQReport>();
    report->QuickRep1->ReportTitle = GetReportTitle();
    report->qrlAruParams->Caption = ParamsText();
    report->SetData(m_dataSet, nullptr, 0);
    return report;
}

// A count of zero or less still prints one copy: qMax(1, 0) gives 1.
void TfmLihtAruBaas::Print(int copies)
{
    if (!UseTextPrint()) {
        TfmMDIBaas::Print(copies);
        return;
    }
    if (auto report = generatedReport()) {
        report->QuickRep1->PrinterSettings.Copies = qMax(1, copies);
        report->QuickRep1->Print();
    }
}

void TfmLihtAruBaas::Preview()
{
    if (!UseTextPrint()) {
        TfmMDIBaas::Preview();
        return;
    }
    PrintGrid(true);
}

QString TfmLihtAruBaas::GetDokTyyp()
{
    return QStringLiteral(" ARUANNE");
}

QString TfmLihtAruBaas::GetTehLiik()
{
    return QString();
}

bool TfmLihtAruBaas::AskCopies()
{
    return false;
}

bool TfmLihtAruBaas::PrepareExport(TBaasTxtExport &exporter)
{
    // The print set-up names the table by the report: the dataset's own
    // name is the program's, no word of the user's.
    exporter.AddDataSet(m_dataSet, GetReportTitle());
    return true;
}

// An inactive dataset is opened with the SQL and parameters it already has; BuildSql and SetParams
// are called by RunReport, not here.
void TfmLihtAruBaas::Refresh()
{
    if (!m_dataSet) return;
    TMyHourGlass wait;
    // Refresh reopens a query and keeps the rows of an in-memory report.
    if (m_dataSet->Active())
        m_dataSet->Refresh();
    else
        m_dataSet->Open();
}

void TfmLihtAruBaas::FormClose()
{
    TfmMDIBaas::FormClose();
    if (m_dataSet && m_dataSet->Active()) m_dataSet->Close();
}

bool TfmLihtAruBaas::UseTextPrint()
{
    return true;
}

db::Query *TfmLihtAruBaas::GetReportQuery()
{
    return quAruanne.get();
}

void TfmLihtAruBaas::BuildSql(QStringList &)
{
}

void TfmLihtAruBaas::SetParams()
{
}

bool TfmLihtAruBaas::CanSortBy(QTableView *, const QString &)
{
    return false;
}

// True makes the sort name columns by their position, as the ORDER BY of a UNION needs. Line ends
// and tabs become blanks first, so that a UNION on a line of its own is found: "select a",
// "union", "select b" on three lines turn into "SELECT A UNION SELECT B".
bool TfmLihtAruBaas::SortByPosition(QTableView *grid, const QString &)
{
    db::DataSet *ds = grid == DBGrid1 ? m_dataSet : nullptr;
    if (auto *query = dynamic_cast<db::Query *>(ds)) {
        QString sql = query->sqlText().toUpper();
        sql.replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '))
            .replace(QLatin1Char('\t'), QLatin1Char(' '));
        if (sql.contains(QLatin1String(" UNION "))) return true;
    }
    return false;
}

void TfmLihtAruBaas::RunReport()
{
    TMyHourGlass wait;
    db::Query *query = GetReportQuery();
    if (!query) return;
    query->Close();
    // BuildSql starts from the query's current lines, not from an empty list, so an override must
    // replace what it varies. SetParams follows setSQL because the parameters belong to the new
    // text.
    QStringList sql = query->SQL;
    BuildSql(sql);
    query->setSQL(sql.join(QLatin1Char('\n')));
    SetParams();
    query->Open();
}

void TfmLihtAruBaas::DBGrid1ColumnMoved()
{
    m_columnMoved = true;
}

void TfmLihtAruBaas::DBGrid1MouseDown()
{
    m_columnMoved = false;
}

// A title click passes fromTitle and needs a field; Ctrl+A may come with no current column (-1)
// and then has no field to check.
void TfmLihtAruBaas::sortOn(int column, bool fromTitle)
{
    if (!m_dataSet || !m_dataSet->Active()) return;
    db::Field *field = column >= 0 ? m_model->fieldOfColumn(column) : nullptr;
    if (fromTitle && !field) return;
    if (field && !CanSortBy(DBGrid1, field->FieldName())) return;
    // An in-memory table is sorted here and toggles its direction: with SUMMA the order goes from
    // "SUMMA" to "SUMMA DESC" and back to "SUMMA". Another column, or a sort on several fields,
    // starts again ascending.
    if (auto *mem = dynamic_cast<db::MemTable *>(m_dataSet)) {
        if (!field) return;
        const QString name = field->FieldName();
        const QString current = mem->sortFields();
        QString order = name;
        if (current.compare(name, Qt::CaseInsensitive) == 0)
            order = name + QStringLiteral(" DESC");
        else if (current.compare(name + QStringLiteral(" DESC"), Qt::CaseInsensitive) == 0)
            order = name;
        if (fromTitle) m_dataSet->DisableControls();
        mem->setSortFields(order);
        m_dataSet->First();
        // AfterScroll is called once the controls are live again, so that its handler sees the
        // first row of the new order.
        if (fromTitle) {
            m_dataSet->EnableControls();
            if (m_dataSet->AfterScroll) m_dataSet->AfterScroll(*m_dataSet);
        }
        return;
    }
    // Other datasets are sorted by the environment's function; if none is set, nothing happens.
    // The keyboard path passes -1 in place of a column.
    const auto &env = MDIBaasEnvironment();
    if (env.SortGridByColumn)
        env.SortGridByColumn(DBGrid1, m_dataSet, fromTitle ? column : -1,
            SortByPosition(DBGrid1, field ? field->FieldName() : QString()));
}

void TfmLihtAruBaas::DBGrid1TitleClick(int column)
{
    // The click that ends a column drag is no sort request.
    if (m_columnMoved) {
        m_columnMoved = false;
        return;
    }
    db::Field *field = m_model->fieldOfColumn(column);
    if (!field || !CanSortBy(DBGrid1, field->FieldName())) return;
    // The current cell moves to the clicked column but keeps its row; with no current cell the row
    // is -1 and becomes 0. The sort permission is checked before this, so a refused title does not
    // move the cell.
    DBGrid1->setCurrentIndex(m_model->index(qMax(0, DBGrid1->currentIndex().row()), column));
    sortOn(column, true);
}

void TfmLihtAruBaas::DBGrid1KeyDown(int key, Qt::KeyboardModifiers shift)
{
    if (key != Qt::Key_A || !(shift & Qt::ControlModifier)) return;
    sortOn(DBGrid1->currentIndex().column(), false);
}

bool TfmLihtAruBaas::DBGrid1KeyPress(const QString &typed)
{
    return GridQuickSearchKeyPress(this, DBGrid1, typed);
}

QString TfmLihtAruBaas::DateRangeCondition(
    const QString &fieldExpr, bool notNullWhenOpen, rtl::TDateTime startDate, rtl::TDateTime endDate)
{
    return ListDateRangeCondition(fieldExpr, notNullWhenOpen, startDate, endDate);
}

// Keys arrive at the grid itself but mouse presses at its viewport, so both are watched. Ctrl+A is
// consumed here, otherwise the grid would also select all its rows. Keys with Ctrl or Alt are kept
// from the quick search.
bool TfmLihtAruBaas::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_A && (key->modifiers() & Qt::ControlModifier)) {
            guarded([&] { DBGrid1KeyDown(key->key(), key->modifiers()); });
            return true;
        }
        bool taken = false;
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            guarded([&] { taken = DBGrid1KeyPress(key->text()); });
        if (taken) return true;
    } else if (watched == DBGrid1->viewport() && event->type() == QEvent::MouseButtonPress) {
        DBGrid1MouseDown();
    }
    return TfmMDIBaas::eventFilter(watched, event);
}
