/*
 * Lets the user pick a posting description, screen form or print form. The own/general dialogs
 * show the company's and the common database side by side on two tabs: a derived constructor sets
 * the field names and filter, then calls OpenLists, which asks the derived BuildSelect for each
 * statement, and the buttons leave the choice in the Chosen fields. The "Vali" lists search one
 * table by name and content: BuildQuery writes the statement and remembers the typed texts, and
 * SetQueryParams then binds them. A list given no query makes and owns one, and detaches it before
 * it is destroyed.
 */
#include "common/designers/descchoosers.h"

#include "common/dbcore/maindata.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/language.h"
#include "common/shell/listbaas.h"
#include "common/shell/quicksearch.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/tablesql.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

// Gives both tabs the same read-only grid, in which a whole single row is selected, so the current
// index always stands for one record.
QTableView *chooserGrid(QWidget *parent, db::DataSetModel *model, const QString &name)
{
    auto *grid = new TDataSetGrid(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    return grid;
}

// Auto-default is off so that Enter does not press a button merely because it has the focus. The
// buttons stand in the row in the order of the calls.
QPushButton *chooserButton(QWidget *parent, QLayout *row, const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

// Moves the dataset to the grid's current row.
void chooserSyncRow(QTableView *grid, db::DataSet &ds)
{
    // The grid's current row can differ from the dataset's record, and the choice is read from the
    // dataset. Rows and record numbers both count from 0 here, so grid row 3 becomes record 3.
    // With no current row the dataset stays where it is.
    const QModelIndex current = grid->currentIndex();
    if (current.isValid() && ds.Active() && current.row() < ds.RecordCount()) ds.setRecNo(current.row());
}

// The grid of a "Vali" list shows the id and the name only.
void descChooserColumns(db::DataSet &d, const QString &key, const QString &name, const QString &nameLabel)
{
    // The other fields are only hidden, not dropped: they stay readable and writable through the
    // dataset.
    for (int i = 0; i < d.FieldCount(); ++i) {
        db::Field *f = d.Fields(i);
        f->Visible = f->FieldName() == key || f->FieldName() == name;
        if (f->FieldName() == key) f->DisplayLabel = QStringLiteral("ID");
        if (f->FieldName() == name) f->DisplayLabel = nameLabel;
    }
}

} // namespace

// --- the own/general choosers ---------------------------------------------------

TfmBaasOmaYld::TfmBaasOmaYld(QWidget *owner)
    : QDialog(owner)
    , m_oma(std::make_unique<db::Query>(&dmMainData->dbFirma))
    , m_yld(std::make_unique<db::Query>(&dmMainData->dbMainData))
{
    // The lists are not opened here: BuildSelect is virtual, and during this constructor a call
    // would not reach the derived class. Each derived constructor calls OpenLists itself.
    setObjectName(QStringLiteral("fmBaasOmaYld"));
    // These plain pointers are only shortcuts; m_oma and m_yld own the queries.
    quOmaAndmed = m_oma.get();
    quYldAndmed = m_yld.get();
    dsOmaAndmed = new db::DataSetModel(quOmaAndmed, this);
    dsYldAndmed = new db::DataSetModel(quYldAndmed, this);

    auto *layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);

    tsOma = new QWidget(PageControl1);
    tsOma->setObjectName(QStringLiteral("tsOma"));
    auto *omaLayout = new QVBoxLayout(tsOma);
    gridOma = chooserGrid(tsOma, dsOmaAndmed, QStringLiteral("gridOma"));
    omaLayout->addWidget(gridOma);
    auto *omaButtons = new QHBoxLayout;
    omaButtons->addStretch();
    btOmaKasuta
        = chooserButton(tsOma, omaButtons, QStringLiteral("btOmaKasuta"), _(QStringLiteral("Kasuta")));
    btOmaLoobu = chooserButton(tsOma, omaButtons, QStringLiteral("btOmaLoobu"), _(QStringLiteral("Loobu")));
    omaLayout->addLayout(omaButtons);

    tsYld = new QWidget(PageControl1);
    tsYld->setObjectName(QStringLiteral("tsYld"));
    auto *yldLayout = new QVBoxLayout(tsYld);
    gridYld = chooserGrid(tsYld, dsYldAndmed, QStringLiteral("gridYld"));
    yldLayout->addWidget(gridYld);
    auto *yldButtons = new QHBoxLayout;
    yldButtons->addStretch();
    btYldLoobu = chooserButton(tsYld, yldButtons, QStringLiteral("btYldLoobu"), _(QStringLiteral("Loobu")));
    btYldKasuta
        = chooserButton(tsYld, yldButtons, QStringLiteral("btYldKasuta"), _(QStringLiteral("Kasuta")));
    btKopeeri = chooserButton(
        tsYld, yldButtons, QStringLiteral("btKopeeri"), _(QStringLiteral("Kopeeri endale ja kasuta")));
    yldLayout->addLayout(yldButtons);

    PageControl1->addTab(tsOma, _(QStringLiteral("Oma andmebaas")));
    PageControl1->addTab(tsYld, _(QStringLiteral("Üldine andmebaas")));
    // The common database is shown first; LocateCurrent can turn to the other tab.
    PageControl1->setCurrentWidget(tsYld);

    connect(btOmaKasuta, &QPushButton::clicked, this, [this] { btOmaKasutaClick(); });
    connect(btYldKasuta, &QPushButton::clicked, this, [this] { btYldKasutaClick(); });
    connect(btKopeeri, &QPushButton::clicked, this, [this] { btKopeeriClick(); });
    connect(btOmaLoobu, &QPushButton::clicked, this, [this] { btLoobuClick(); });
    connect(btYldLoobu, &QPushButton::clicked, this, [this] { btLoobuClick(); });
    connect(gridOma, &QTableView::doubleClicked, this, [this] { btOmaKasutaClick(); });
    connect(gridYld, &QTableView::doubleClicked, this, [this] { btYldKasutaClick(); });
    // The filter sees the grids' key presses before the grids do, which is what lets typing start
    // the quick search.
    gridOma->installEventFilter(this);
    gridYld->installEventFilter(this);
}

TfmBaasOmaYld::~TfmBaasOmaYld()
{
    // The models go before the queries they show.
    delete dsOmaAndmed;
    // Left to their parent, the models would be deleted only in the QObject destructor, after the
    // query members are gone. A child deleted by hand leaves its parent's list, so it is not
    // deleted twice.
    delete dsYldAndmed;
    dsOmaAndmed = dsYldAndmed = nullptr;
}

// Both transactions must be given before the queries open, and the derived class must have set its
// field names, ListValue and any chart kind by now, because the statements and captions are made
// from them.
void TfmBaasOmaYld::OpenLists(db::Transaction *common, db::Transaction *company)
{
    quOmaAndmed->setTransaction(company);
    quYldAndmed->setTransaction(common);
    QStringList sql;
    // BuildingCommon tells BuildSelect which database the statement is for. It is false for the
    // company, true for the common one, and false again afterwards.
    BuildingCommon = false;
    BuildSelect(sql);
    quOmaAndmed->setSQL(sql.join(QLatin1Char('\n')));
    sql.clear();
    BuildingCommon = true;
    BuildSelect(sql);
    BuildingCommon = false;
    quYldAndmed->setSQL(sql.join(QLatin1Char('\n')));
    // The parameter exists only when BuildSelect wrote the chart condition, which depends on this
    // same test; the two must change together.
    if (!CommonChartKind.isEmpty())
        quYldAndmed->ParamByName(QStringLiteral("KPLAAN_ID")).setAsString(CommonChartKind);
    quYldAndmed->Open();
    quOmaAndmed->Open();
    // The id is a column of its own here: the user finds a row by it.
    for (db::DataSetModel *model : { dsOmaAndmed, dsYldAndmed }) {
        if (db::Field *key = model->dataSet()->FindField(KeyFieldName))
            key->DisplayLabel = QStringLiteral("ID");
        if (db::Field *name = model->dataSet()->FindField(NameFieldName); name && !NameCaption.isEmpty())
            name->DisplayLabel = NameCaption;
        model->syncColumns();
    }
    // With the first row current, the use buttons have a row to take even if the user never clicks
    // in the grid.
    for (QTableView *grid : { gridOma, gridYld })
        if (grid->model()->rowCount() > 0) grid->setCurrentIndex(grid->model()->index(0, 0));
}

// The old choice is cleared first, so an empty or closed list gives id 0 and no name. The use
// buttons still close with mrOk then, so the caller can tell by the 0 that nothing was taken.
void TfmBaasOmaYld::TakeChoice(db::DataSet &dataSet)
{
    ChosenId = 0;
    ChosenName.clear();
    if (!dataSet.Active() || dataSet.IsEmpty()) return;
    ChosenId = dataSet.FieldByName(KeyFieldName)->AsInteger();
    if (!NameFieldName.isEmpty()) ChosenName = dataSet.FieldByName(NameFieldName)->AsString();
}

// Place 1 is the common database and 2 the company's, the same values that ChosenPlace returns;
// any other place, or an id of 0 or less, changes nothing.
void TfmBaasOmaYld::LocateCurrent(int id, int place)
{
    if (id <= 0) return;
    db::Query *q = place == 1 ? quYldAndmed : place == 2 ? quOmaAndmed : nullptr;
    if (!q || !q->Active()) return;
    QTableView *grid = place == 1 ? gridYld : gridOma;
    // The row counter moves in step with the records: an id found in the third record selects grid
    // row 2.
    int row = 0;
    for (q->First(); !q->Eof(); q->Next(), ++row) {
        if (q->FieldByName(KeyFieldName)->AsInteger() != id) continue;
        grid->setCurrentIndex(grid->model()->index(row, 0));
        grid->selectRow(row);
        PageControl1->setCurrentWidget(place == 1 ? tsYld : tsOma);
        return;
    }
    // The id was not found and the scan has run to the end, so the dataset goes back to its first
    // record. The selected grid row and the tab stay as they were.
    q->First();
}

void TfmBaasOmaYld::btOmaKasutaClick()
{
    // The sync must come before TakeChoice, which reads the dataset's current record and not the
    // grid.
    chooserSyncRow(gridOma, *quOmaAndmed);
    TakeChoice(*quOmaAndmed);
    ChosenPlace = 2;
    done(ui::mrOk);
}

void TfmBaasOmaYld::btYldKasutaClick()
{
    chooserSyncRow(gridYld, *quYldAndmed);
    TakeChoice(*quYldAndmed);
    ChosenPlace = 1;
    CopyWanted = false;
    done(ui::mrOk);
}

// Differs from plain use only in CopyWanted. Nothing is copied here; the dialog just reports the
// wish with an id that still belongs to the common database.
void TfmBaasOmaYld::btKopeeriClick()
{
    chooserSyncRow(gridYld, *quYldAndmed);
    TakeChoice(*quYldAndmed);
    ChosenPlace = 1;
    CopyWanted = true;
    done(ui::mrOk);
}

void TfmBaasOmaYld::btLoobuClick()
{
    done(ui::mrCancel);
}

bool TfmBaasOmaYld::QuickSearchOnGridKeyPress(QTableView *grid, const QString &typed)
{
    return OpenQuickSearch(this, grid, typed);
}

bool TfmBaasOmaYld::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == gridOma || watched == gridYld)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Keys without text, such as the arrows, go on to the grid. Returning true swallows a key
        // that the quick search has taken, so the grid does not act on it as well.
        if (!key->text().isEmpty()
            && QuickSearchOnGridKeyPress(static_cast<QTableView *>(watched), key->text()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

TfmKonteeringOmaYld::TfmKonteeringOmaYld(
    QWidget *owner, int chartFilter, db::Transaction *common, db::Transaction *company)
    : TfmBaasOmaYld(owner)
{
    setObjectName(QStringLiteral("fmKonteeringOmaYld"));
    setWindowTitle(_(QStringLiteral("Konteeringukirjeldused")));
    KeyFieldName = QStringLiteral("KONT_ID");
    NameFieldName = QStringLiteral("KONTO_NIMI");
    NameCaption = _(QStringLiteral("Konteeringu nimi"));
    ListValue = chartFilter;
    // The chart limit applies only when a filter is asked for and a company is open; otherwise
    // CommonChartKind stays empty and the common list is whole. It has to be settled before
    // OpenLists, which uses it for both the statement and the parameter.
    if (ListValue != 0 && dmMainData->CompanyOpen) CommonChartKind = dmMainData->ChartId.trimmed();
    OpenLists(common, company);
}

void TfmKonteeringOmaYld::BuildSelect(QStringList &sql)
{
    // The company's own descriptions are listed without a chart limit.
    if (!BuildingCommon) {
        sql << QStringLiteral("SELECT KONT_ID, KONTO_NIMI") << QStringLiteral("FROM KONTEERINGUD")
            << QStringLiteral("order by KONT_ID");
        return;
    }
    sql << QStringLiteral("SELECT KONT_ID, KONTO_NIMI") << QStringLiteral(", KPLAAN_ID")
        << QStringLiteral("FROM KONTEERINGUD");
    // The company's chart kind is bound, never written into the statement.
    if (!CommonChartKind.isEmpty())
        sql << QStringLiteral("WHERE (KPLAAN_ID IS NULL OR KPLAAN_ID = :KPLAAN_ID)");
    // A row with a null KPLAAN_ID passes the condition above for every chart; the others must
    // match the company's.
    sql << QStringLiteral("order by KONT_ID");
}

TfmEkraanOmaYld::TfmEkraanOmaYld(
    QWidget *owner, int dokKlass, db::Transaction *common, db::Transaction *company)
    : TfmBaasOmaYld(owner)
{
    setObjectName(QStringLiteral("fmEkraanOmaYld"));
    setWindowTitle(_(QStringLiteral("Ekraanivormid")));
    KeyFieldName = QStringLiteral("VORM_ID");
    NameFieldName = QStringLiteral("VORM_NIMI");
    NameCaption = _(QStringLiteral("Vormi nimi"));
    // BuildSelect writes this class into the statement, so it is set before OpenLists.
    // CommonChartKind stays empty, so no parameter is looked for.
    ListValue = dokKlass;
    OpenLists(common, company);
}

void TfmEkraanOmaYld::BuildSelect(QStringList &sql)
{
    // The same statement serves both databases, so BuildingCommon is not consulted. ListValue is
    // an integer and can stand in the text directly: class 3 gives "WHERE DOK_KLASS = 3 ORDER BY
    // VORM_ID".
    sql << QStringLiteral("SELECT VORM_ID, VORM_NIMI FROM EKRAANIVORMID WHERE DOK_KLASS = ")
            + QString::number(ListValue) + QStringLiteral(" ORDER BY VORM_ID");
}

// Takes the same steps as the screen form chooser; only the table and the captions differ.
TfmTrykkOmaYld::TfmTrykkOmaYld(
    QWidget *owner, int dokKlass, db::Transaction *common, db::Transaction *company)
    : TfmBaasOmaYld(owner)
{
    setObjectName(QStringLiteral("fmTrykkOmaYld"));
    setWindowTitle(_(QStringLiteral("Trükivormid")));
    KeyFieldName = QStringLiteral("VORM_ID");
    NameFieldName = QStringLiteral("VORM_NIMI");
    NameCaption = _(QStringLiteral("Vormi nimi"));
    ListValue = dokKlass;
    OpenLists(common, company);
}

void TfmTrykkOmaYld::BuildSelect(QStringList &sql)
{
    sql << QStringLiteral("SELECT VORM_ID, VORM_NIMI FROM TRYKIVORMID WHERE DOK_KLASS = ")
            + QString::number(ListValue) + QStringLiteral(" ORDER BY VORM_ID");
}

// --- the "Vali" lists -------------------------------------------------------------

std::unique_ptr<db::Query> NewDescListQuery(const QString &table, db::Transaction *transaction)
{
    // The database is taken from the transaction, and a null transaction leaves the query without
    // either.
    auto q = std::make_unique<db::Query>(transaction ? transaction->DefaultDatabase() : nullptr, transaction);
    // KONTEERINGUD is keyed by KONT_ID and numbered from KONT_ID_GEN; any other table name is
    // treated as a form table with VORM_ID and VORM_ID_GEN.
    const bool posting = table == QStringLiteral("KONTEERINGUD");
    const QString key = posting ? QStringLiteral("KONT_ID") : QStringLiteral("VORM_ID");
    const QString generator = posting ? QStringLiteral("KONT_ID_GEN") : QStringLiteral("VORM_ID_GEN");
    q->setSQL(QStringLiteral("select * from %1").arg(table));
    // The handlers keep copies of the names because they run long after this function has
    // returned. The cast holds because the handler is set on a Query.
    q->AfterOpen = [table, key](db::DataSet &ds) {
        db::SetTableUpdateSql(static_cast<db::Query &>(ds), table, { key }, {});
    };
    q->BeforePost = [key, generator](db::DataSet &ds) { db::AssignGeneratedKey(ds, key, generator); };
    return q;
}

// Hands the table name to the shared constructor, then sets this window's own name and title.
TfmValiEkrVorm::TfmValiEkrVorm(QWidget *owner, int dokKlass, int listOption, int listMode,
    db::Transaction *transaction, db::Query *dataSource)
    : TfmValiEkrVorm(
        owner, dokKlass, listOption, listMode, transaction, dataSource, QStringLiteral("EKRAANIVORMID"))
{
    setObjectName(QStringLiteral("fmValiEkrVorm"));
    setWindowTitle(_(QStringLiteral("Vali ekraanivorm")));
}

// The base class takes the two list switches in the opposite order, mode before option, and each
// as a yes or no: any nonzero value turns it on.
TfmValiEkrVorm::TfmValiEkrVorm(QWidget *owner, int dokKlass, int listOption, int listMode,
    db::Transaction *transaction, db::Query *dataSource, const QString &table)
    : TfmValiAru(owner, dataSource, transaction, listMode != 0, listOption != 0)
    , DokKlass(dokKlass)
    , m_table(table)
{
    // A query passed in still belongs to the caller. Without one the list makes its own, and
    // buildList must come after that because it hooks into the dataset.
    if (!dataSource) {
        m_own = NewDescListQuery(table, transaction);
        SetDataSet(m_own.get());
    }
    buildList();
}

TfmValiEkrVorm::~TfmValiEkrVorm()
{
    // m_own is destroyed before the base class, which would otherwise still hold a pointer to the
    // query.
    SetDataSet(nullptr);
}

void TfmValiEkrVorm::buildList()
{
    Label1->setText(_(QStringLiteral("Vormi nimi:")));
    Label2->setText(_(QStringLiteral("Sisu:")));
    db::DataSet *ds = GetDataSet();
    if (!ds) return;
    const auto hideOthers = [](db::DataSet &d) {
        descChooserColumns(
            d, QStringLiteral("VORM_ID"), QStringLiteral("VORM_NIMI"), _(QStringLiteral("Vormi nimi")));
    };
    // The earlier handler is kept and run first; for an own query it is the one that sets the
    // update statements. The new handler captures no window pointer, so it may stay on a caller's
    // query after this list is gone.
    auto before = ds->AfterOpen;
    ds->AfterOpen = [before, hideOthers](db::DataSet &d) {
        if (before) before(d);
        hideOthers(d);
    };
}

void TfmValiEkrVorm::StoreSelection()
{
    // Not the statement list's own step: that one reads ARU_ID.
    TfmListTransBaas::StoreSelection();
    db::DataSet *ds = GetDataSet();
    // With no row to take, the fields below are not written.
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    ChosenId = ds->FieldByName(QStringLiteral("VORM_ID"))->AsInteger();
    ChosenIdText = QString::number(ChosenId);
    ResultCode = ChosenIdText;
}

void TfmValiEkrVorm::AddRecord()
{
    TfmValiAru::AddRecord();
    // An empty ResultCode after the base step means there is no new row to finish, and without
    // this return the class would be written to whichever row is current.
    if (ResultCode.isEmpty()) return;
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    // The new row belongs to the list's class before the designer writes it.
    ds->Edit();
    ds->FieldByName(QStringLiteral("DOK_KLASS"))->setAsInteger(DokKlass);
    ds->Post();
    // Commits the class but keeps the transaction active, so the list can go on using it.
    if (db::Transaction *t = GetTransaction(); t && t->Active()) t->CommitRetaining();
    // Takes the result once more from the posted row.
    StoreSelection();
}

void TfmValiEkrVorm::BuildQuery(QStringList &sqlLines)
{
    // DOK_KLASS is selected because AddRecord writes to it, though the grid hides it along with
    // the content.
    sqlLines << QStringLiteral("select DOK_KLASS, VORM_ID, VORM_NIMI, VORM_SISU from %1").arg(m_table)
             << QStringLiteral("WHERE DOK_KLASS = %1").arg(DokKlass);
    // The collation comes from an optional callback and applies to the name only; without the
    // callback the condition is plain.
    const QString collate = CollateClause ? CollateClause() : QString();
    // The typed texts are parameters, never part of the statement.
    m_name = edNimi->text();
    if (!m_name.isEmpty())
        sqlLines << QStringLiteral("AND ")
                + MakeTextParamCondition(
                    QStringLiteral("VORM_NIMI ") + collate, m_name, QStringLiteral("NIMI"));
    // Both texts are kept in members so that SetQueryParams binds exactly what this statement was
    // built from, even if the edit boxes change in between.
    m_content = edSisu->text();
    if (!m_content.isEmpty())
        sqlLines << QStringLiteral("AND ")
                + MakeTextParamCondition(QStringLiteral("VORM_SISU"), m_content, QStringLiteral("SISU"));
    sqlLines << QStringLiteral("ORDER BY VORM_ID");
}

// Must follow BuildQuery. A parameter is bound only where its text is not empty, the same test
// that put its condition into the statement.
void TfmValiEkrVorm::SetQueryParams(db::Query &query)
{
    if (!m_name.isEmpty()) query.ParamByName(QStringLiteral("NIMI")).setAsString(m_name);
    if (!m_content.isEmpty()) query.ParamByName(QStringLiteral("SISU")).setAsString(m_content);
}

// Reuses the screen form list whole, with TRYKIVORMID as its table; only the window's name and
// title are its own.
TfmValiTrykiVorm::TfmValiTrykiVorm(QWidget *owner, int dokKlass, int listOption, int listMode,
    db::Transaction *transaction, db::Query *dataSource)
    : TfmValiEkrVorm(
        owner, dokKlass, listOption, listMode, transaction, dataSource, QStringLiteral("TRYKIVORMID"))
{
    setObjectName(QStringLiteral("fmValiTrykiVorm"));
    setWindowTitle(_(QStringLiteral("Vali trükivorm")));
}

TfmValiKont::TfmValiKont(QWidget *owner, int unused, int listOption, int listMode,
    db::Transaction *transaction, db::Query *dataSource, const QString &chartKey)
    : TfmValiAru(owner, dataSource, transaction, listMode != 0, listOption != 0)
{
    Q_UNUSED(unused);
    setObjectName(QStringLiteral("fmValiKont"));
    setWindowTitle(_(QStringLiteral("Vali konteering")));
    FChartKey = chartKey.trimmed();
    // The key is trimmed first, so one made of blanks counts as no restriction.
    FChartRestricted = !FChartKey.isEmpty();
    if (!dataSource) {
        m_own = NewDescListQuery(QStringLiteral("KONTEERINGUD"), transaction);
        SetDataSet(m_own.get());
    }
    Label1->setText(_(QStringLiteral("Konteeringu nimi:")));
    Label2->setText(_(QStringLiteral("Sisu:")));
    if (db::DataSet *ds = GetDataSet()) {
        // As in the form lists, the earlier handler runs first and the new one holds nothing of
        // this window.
        auto before = ds->AfterOpen;
        ds->AfterOpen = [before](db::DataSet &d) {
            if (before) before(d);
            descChooserColumns(d, QStringLiteral("KONT_ID"), QStringLiteral("KONTO_NIMI"),
                _(QStringLiteral("Konteeringu nimi")));
        };
    }
}

TfmValiKont::~TfmValiKont()
{
    // The base class must let go of the query before m_own frees it.
    SetDataSet(nullptr);
}

void TfmValiKont::StoreSelection()
{
    // Calls the list base directly and skips TfmValiAru, since the key here is KONT_ID.
    TfmListTransBaas::StoreSelection();
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    ChosenId = ds->FieldByName(QStringLiteral("KONT_ID"))->AsInteger();
    ChosenIdText = QString::number(ChosenId);
    ResultCode = ChosenIdText;
}

void TfmValiKont::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QStringLiteral("select KONT_ID, KONT_SISU, KONTO_NIMI");
    if (FChartRestricted) sqlLines << QStringLiteral(", KPLAAN_ID");
    sqlLines << QStringLiteral("from KONTEERINGUD");
    // No condition is certain to be present, so the first one written takes WHERE and the later
    // ones AND. With no name, a typed content and a chart key, the content gets WHERE and the
    // chart gets AND.
    QString connective = QStringLiteral("WHERE ");
    const QString collate = CollateClause ? CollateClause() : QString();
    m_name = edNimi->text();
    if (!m_name.isEmpty()) {
        sqlLines << connective
                + MakeTextParamCondition(
                    QStringLiteral("KONTO_NIMI ") + collate, m_name, QStringLiteral("NIMI"));
        connective = QStringLiteral("AND ");
    }
    m_content = edSisu->text();
    if (!m_content.isEmpty()) {
        sqlLines << connective
                + MakeTextParamCondition(QStringLiteral("KONT_SISU"), m_content, QStringLiteral("SISU"));
        connective = QStringLiteral("AND ");
    }
    // Descriptions tied to no chart are kept beside those of the given one.
    if (FChartRestricted)
        sqlLines << connective + QStringLiteral("(KPLAAN_ID IS NULL OR KPLAAN_ID = :KPLAAN_ID)");
    sqlLines << QStringLiteral("ORDER BY KONT_ID");
}

void TfmValiKont::SetQueryParams(db::Query &query)
{
    if (!m_name.isEmpty()) query.ParamByName(QStringLiteral("NIMI")).setAsString(m_name);
    if (!m_content.isEmpty()) query.ParamByName(QStringLiteral("SISU")).setAsString(m_content);
    // Bound under the same flag that added the chart condition; the flag is set once in the
    // constructor, so the two agree.
    if (FChartRestricted) query.ParamByName(QStringLiteral("KPLAAN_ID")).setAsString(FChartKey);
}

// Call this only from inside a catch block: the bare throw raises the current exception again to
// learn its type, and with none active it would end the program.
void ShowDescNotSaved()
{
    // This text remains for anything not derived from std::exception.
    ui::ErrorText reason { _(QStringLiteral("Tundmatu viga")) };
    try {
        throw;
    } catch (const std::exception &e) {
        reason = ui::exceptionText(e);
    } catch (...) {
    }
    // An exception marked silent is not reported at all.
    if (reason.silent) return;
    ui::ShowError(_(QStringLiteral("Kirjeldust ei salvestatud.")) + QLatin1Char('\n') + reason.text);
}
