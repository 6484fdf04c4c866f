/*
 * Builds a list dialog with a search area, a grid over a dataset and result buttons, along with
 * helpers for text conditions and process-wide hooks that are filled from outside. First showing
 * runs AfterConstruction, which registers the sort settings and loads the saved ones. A search
 * ends in AfterSearch, which marks the result ready and starts a three-second timer before the
 * selection counts as confirmed. Grid and dataset follow each other in both directions: a row
 * change in the grid moves the dataset, and an observer brings the dataset's position back to the
 * grid. Buttons, Enter, Esc and closing meet in the same click handlers, which finish through
 * SetModalResult.
 */
#include "common/shell/listbaas.h"

#include "common/shell/datasetgrid.h"
#include "common/shell/flowlayout.h"
#include "common/shell/helperfun.h"
#include "common/shell/inifiles.h"
#include "common/shell/language.h"
#include "common/shell/mdibaas.h"
#include "common/shell/munlanguage.h"
#include "common/shell/savecomplist.h"
#include "platform/db/dataset.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/ui/uiservice.h"
#include "platform/ui/windowfit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// The slot is a static inside a function, so it is built at the first call and can be set from
// another unit's start-up code whatever the order of initialisation.
std::function<bool()> &perCompanySource()
{
    static std::function<bool()> source;
    return source;
}

std::function<QString()> &companyFileSource()
{
    static std::function<QString()> source;
    return source;
}

} // namespace

namespace
{

TGridQuickSearch &gridQuickSearchSlot()
{
    static TGridQuickSearch popup;
    return popup;
}

// Translates the two halves of the message separately and joins them with a space; with "Otsija"
// the untranslated text is "Otsija ei ole saadaval". It always throws, so callers may use the hook
// right after their check.
[[noreturn]] void raiseListFinderMissing(const char *what)
{
    throw EAppError(_(QString::fromUtf8(what)) + QLatin1Char(' ') + _(QStringLiteral("ei ole saadaval")));
}

} // namespace

TListFinderHooks &ListFinderHooks()
{
    static TListFinderHooks hooks;
    return hooks;
}

// Hands the choice to the installed hook; with none installed it throws EAppError and leaves name
// as it was.
QString ListChooseByKind(int kind, const QString &text, db::Transaction *transaction, QString &name)
{
    const auto &choose = ListFinderHooks().ChooseByKind;
    if (!choose) raiseListFinderMissing("Otsija");
    return choose(kind, text, transaction, name);
}

QString ListDateRangeCondition(
    const QString &fieldExpr, bool notNullWhenOpen, rtl::TDateTime startDate, rtl::TDateTime endDate)
{
    const auto &condition = ListFinderHooks().DateRangeToSQL;
    if (!condition) raiseListFinderMissing("Kuupäevavahemiku tingimus");
    return condition(fieldExpr, notNullWhenOpen, startDate, endDate);
}

// An empty function removes the popup: HasGridQuickSearch then gives false and key presses are no
// longer taken.
void SetGridQuickSearch(TGridQuickSearch popup)
{
    gridQuickSearchSlot() = std::move(popup);
}

bool HasGridQuickSearch()
{
    return bool(gridQuickSearchSlot());
}

// Returns true when the popup was opened and the key is used up; on false the caller still has to
// deal with the key. The field searched is that of the grid's current column, which a click on a
// column title also sets.
bool GridQuickSearchKeyPress(QWidget *owner, QTableView *grid, const QString &typed)
{
    const auto &popup = gridQuickSearchSlot();
    // Only the first character is tested: anything below the space, such as Enter, Tab or
    // Backspace, is a control key and not the start of a search text.
    if (!popup || !grid || typed.isEmpty() || typed.at(0) < QLatin1Char(' ')) return false;
    auto *model = dynamic_cast<db::DataSetModel *>(grid->model());
    db::Field *field = model ? model->fieldOfColumn(grid->currentIndex().column()) : nullptr;
    // No field is found when the grid has another kind of model or the column has none; lookup
    // fields are left out too.
    if (!field || field->IsLookup()) return false;
    switch (field->DataType()) {
    case db::FieldType::Boolean:
    case db::FieldType::Memo:
    case db::FieldType::Blob:
        return false;
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::BigInt:
    case db::FieldType::Float:
        // A number field opens the popup only for what can begin a number: "7", "-" or "," pass,
        // "a" does not.
        if (!typed.at(0).isDigit() && !QStringLiteral("+-.,").contains(typed.at(0))) return false;
        break;
    default:
        break;
    }
    popup(owner, typed, grid);
    return true;
}

void SetSearchSettingsPerCompanySource(std::function<bool()> source)
{
    perCompanySource() = std::move(source);
}

// Without a source the answer is false, and GetSettingsFile then uses the common ini file.
bool SearchSettingsPerCompany()
{
    const auto &source = perCompanySource();
    return source && source();
}

void SetCompanySettingsFileSource(std::function<QString()> source)
{
    companyFileSource() = std::move(source);
}

QString CompanySettingsFile()
{
    const auto &source = companyFileSource();
    return source ? source() : QString();
}

namespace
{

// "%...%" of three characters at least is a LIKE pattern, any other text is
// looked for anywhere in the field.
QString textCondition(const QString &fieldExpression, const QString &text, const QString &operand)
{
    // No text means no condition at all, so the caller must not join an empty result with AND.
    if (text.isEmpty()) return QString();
    // The form is chosen by the text and not by the operand, so a literal and a parameter give the
    // same kind of condition. "%ab%" gives LIKE; "ab" and "ab%" give CONTAINING, and so does "%%",
    // which has only two characters.
    if (text.size() >= 3 && text.startsWith(QLatin1Char('%')) && text.endsWith(QLatin1Char('%')))
        return fieldExpression + QLatin1String(" LIKE ") + operand;
    return fieldExpression + QLatin1String(" CONTAINING(") + operand + QLatin1Char(')');
}

} // namespace

QString MakeTextCondition(const QString &fieldExpression, const QString &text)
{
    return textCondition(fieldExpression, text, db::QuoteLiteral(text));
}

// Puts what SqlTextParam makes of the name and the text in the place of the quoted literal; the
// rest of the condition is built as in MakeTextCondition.
QString MakeTextParamCondition(const QString &fieldExpression, const QString &text, const QString &paramName)
{
    return textCondition(fieldExpression, text, SqlTextParam(paramName, text));
}

// An ASCII letter must come first, followed by letters, digits, "_" or "$". "NAME_1" passes; an
// empty text, "1NAME", "K.NAME" and names with spaces or quotes do not, so an alias has to be
// checked separately from its field.
bool IsPlainSqlIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    return re.match(name).hasMatch();
}

// --- TfmListBaas -------------------------------------------------------------

TfmListBaas::TfmListBaas(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("fmListBaas"));
    munLanguage1 = new TmunLanguage(this, &TfmListBaas::staticMetaObject);

    auto *root = new QVBoxLayout(this);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *top = new QHBoxLayout(Panel1);
    top->setContentsMargins(0, 0, 0, 0);
    m_searchArea = new QWidget(Panel1);
    // However many search fields a list has, they go on below where the
    // screen is too narrow for one row.
    m_searchArea->setLayout(new TFlowLayout);
    m_searchArea->layout()->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_searchArea, 1);
    btOtsi = new QPushButton(QStringLiteral("O&tsi"), Panel1);
    btOtsi->setObjectName(QStringLiteral("btOtsi"));
    // Push buttons in a dialog are auto-default and would take over the default role from OK while
    // they have the focus.
    btOtsi->setAutoDefault(false);
    btPuhasta = new QPushButton(QStringLiteral("&Puhasta"), Panel1);
    btPuhasta->setObjectName(QStringLiteral("btPuhasta"));
    btPuhasta->setAutoDefault(false);
    top->addWidget(btOtsi);
    top->addWidget(btPuhasta);
    root->addWidget(Panel1);

    DBGrid1 = new TDataSetGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The model is a child of the grid and goes with it. It starts without a dataset, so
    // GetDataSet gives null until SetDataSet is called.
    DBGrid1Model = new db::DataSetModel(nullptr, DBGrid1);
    DBGrid1->setModel(DBGrid1Model);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->horizontalHeader()->setSectionsMovable(true);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    root->addWidget(DBGrid1, 1);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *bottom = new QHBoxLayout(Panel2);
    bottom->setContentsMargins(0, 0, 0, 0);
    btPrint = new QPushButton(Panel2);
    btPrint->setObjectName(QStringLiteral("btPrint"));
    btPrint->setToolTip(QStringLiteral("Väljatrükk"));
    // Glyph buttons: the desktop's icons, the style's where the theme has none.
    btPrint->setIcon(
        QIcon::fromTheme(QStringLiteral("document-print"), style()->standardIcon(QStyle::SP_FileIcon)));
    // Printing and export start hidden; a list that offers them has to show the buttons itself.
    btPrint->setVisible(false);
    btEkspordi = new QPushButton(Panel2);
    btEkspordi->setObjectName(QStringLiteral("btEkspordi"));
    btEkspordi->setToolTip(QStringLiteral("Eksport tekstifaili"));
    btEkspordi->setIcon(QIcon::fromTheme(
        QStringLiteral("document-save-as"), style()->standardIcon(QStyle::SP_DialogSaveButton)));
    btEkspordi->setVisible(false);
    btOk = new QPushButton(QStringLiteral("&OK"), Panel2);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("&Loobu"), Panel2);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setAutoDefault(false);
    bottom->addWidget(btPrint);
    bottom->addWidget(btEkspordi);
    bottom->addStretch(1);
    bottom->addWidget(btOk);
    bottom->addWidget(btCancel);
    root->addWidget(Panel2);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    // Fires once for each start; SetSelectionConfirmed(false) starts the three seconds again after
    // a search.
    Timer1->setSingleShot(true);

    // The click handlers run inside Guarded because an exception must not leave a slot and travel
    // through Qt's event loop.
    connect(btOk, &QPushButton::clicked, this, [this] { Guarded([this] { btOkClick(); }); });
    connect(btCancel, &QPushButton::clicked, this, [this] { Guarded([this] { btCancelClick(); }); });
    connect(btOtsi, &QPushButton::clicked, this, [this] { Guarded([this] { btOtsiClick(); }); });
    connect(btPuhasta, &QPushButton::clicked, this, [this] { Guarded([this] { btPuhastaClick(); }); });
    connect(btEkspordi, &QPushButton::clicked, this, [this] { Guarded([this] { btEkspordiClick(); }); });
    connect(btPrint, &QPushButton::clicked, this, [this] { Guarded([this] { btPrintClick(); }); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    auto *header = DBGrid1->horizontalHeader();
    // These three signals tell a column drag from a title click: pressing clears ColumnMoved,
    // moving sets it, and the click handler sorts only when it is still clear.
    connect(header, &QHeaderView::sectionMoved, this, [this] { DBGrid1ColumnMoved(); });
    connect(header, &QHeaderView::sectionPressed, this, [this] { DBGrid1MouseDown(); });
    connect(header, &QHeaderView::sectionClicked, this,
        [this](int logical) { Guarded([this, logical] { DBGrid1TitleClick(logical); }); });
    // Must come after setModel, which gives the view a new selection model; a connection made
    // earlier would hang on the old one.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            db::DataSet *ds = GetDataSet();
            // m_syncing is set while syncGridToDataSet moves the grid, so that this handler does
            // not send the move back to the dataset.
            if (m_syncing || !ds || !ds->Active() || !current.isValid()) return;
            if (ds->RecNo() != current.row() && current.row() < ds->RecordCount())
                ds->setRecNo(current.row());
        });

    // SaveList's file getter asks the most derived list.
    m_saveList = std::make_unique<TSaveCompList>([this] { return GetSettingsFile(); }, this);

    // Installed on the application, so that keys are seen before the focused child widget gets
    // them; eventFilter narrows this to the widgets of this window.
    qApp->installEventFilter(this);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmListBaas::~TfmListBaas()
{
    qApp->removeEventFilter(this);
    // The observer holds this dialog's pointer, and the dataset may live longer than the dialog,
    // so it has to be removed here.
    unwatchDataSet();
    if (!QCoreApplication::closingDown()) ForgetTxtExportForm(this);
}

// Start-up steps that call virtual operations; run from the constructor, they would reach the base
// versions instead of the derived list's. Both setVisible and showEvent call it, and the flag
// makes the later calls do nothing.
void TfmListBaas::AfterConstruction()
{
    if (m_constructed) return;
    // Set before the steps, so that a step which shows the window or calls back here does not
    // start them a second time.
    m_constructed = true;
    BeforeAfterConstruction();
    // The sort parameters have to be registered before loading, or the saved sort would have
    // nowhere to go.
    RegisterSortSettings();
    LoadSearchSettings();
    FormCreate();
}

void TfmListBaas::setVisible(bool visible)
{
    // Only the change from hidden to visible counts; a repeated show does not fit the window
    // again.
    if (visible && !isVisible()) {
        // The saved settings may hold the window's place.
        AfterConstruction();
        ui::fitWindow(*this);
    }
    QDialog::setVisible(visible);
}

void TfmListBaas::showEvent(QShowEvent *event)
{
    AfterConstruction();
    QDialog::showEvent(event);
}

// Every way out of the dialog in this class ends here. The timer is stopped first, so that it does
// not confirm a selection in a closed dialog. It calls done() directly, since accept() and
// reject() are overridden to run the button handlers, which lead back here.
void TfmListBaas::SetModalResult(int result)
{
    Timer1->stop();
    QDialog::done(result);
}

// Runs the handler and shows whatever it throws. The message must be shown inside the catch block,
// as the exception is current only there. After a failure the caller simply goes on, so results
// passed out by reference keep their earlier value.
void TfmListBaas::Guarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (...) {
        ui::showCurrentException();
    }
}

void TfmListBaas::accept()
{
    Guarded([this] { btOkClick(); });
}

// QDialog calls this for Esc and for closing the window, so both clear the results just as the
// cancel button does.
void TfmListBaas::reject()
{
    Guarded([this] { btCancelClick(); });
}

// --- virtual operations ------------------------------------------------------

void TfmListBaas::StoreSelection()
{
    // The base knows no key field, so accepting gives an empty code; ResultName is not touched.
    ResultCode.clear();
}

// The base only saves the search settings. It runs no query and does not call AfterSearch, so an
// override that searches has to do that itself for Enter to accept the result.
void TfmListBaas::DoSearch(QObject *sender)
{
    (void)sender;
    SaveSearchSettings();
}

void TfmListBaas::AcceptSelection()
{
    // The result is stored before the dialog ends, so it is there when the caller gets mrOk; if
    // storing throws, the dialog stays open.
    StoreSelection();
    SetModalResult(ui::mrOk);
}

void TfmListBaas::RegisterSortSettings()
{
    // The list is given the addresses of the members, so they must stay in place as long as
    // m_saveList uses them. The empty default means no sort.
    m_saveList->AddParameter(&m_sortedField, QStringLiteral("SortedField"), QString());
    m_saveList->AddParameter(&m_sortOrder, QStringLiteral("SortOrder"), QString());
}

void TfmListBaas::ClearSearch()
{
    m_saveList->RestoreDefaults();
}

// An empty section switches off both saving and loading, so a list keeps no settings until it
// names one.
QString TfmListBaas::GetSettingsSection()
{
    return QString();
}

// The company's file is used only when settings are kept per company and that file has a name;
// otherwise the common ini file. Saving and loading both ask here each time, so a change of
// company between them changes the file.
QString TfmListBaas::GetSettingsFile()
{
    if (SearchSettingsPerCompany()) {
        const QString company = CompanySettingsFile();
        if (!company.isEmpty()) return company;
    }
    return GetIniFileName();
}

// A new field starts ascending and the same field turns the order round: clicks on NAME, NAME and
// CODE give NAME ASC, NAME DESC and CODE ASC. The name is compared with its case.
void TfmListBaas::SortByField(const QString &fieldName)
{
    const QString name = fieldName.trimmed();
    if (name == m_sortedField)
        m_sortOrder = m_sortOrder == QLatin1String("ASC") ? QStringLiteral("DESC") : QStringLiteral("ASC");
    else {
        m_sortedField = name;
        m_sortOrder = QStringLiteral("ASC");
    }
    // Clears the sort again when the name is no plain identifier, so GetOrderBy then gives no
    // clause.
    sanitizeSort();
    if (ResearchOnSort()) DoSearch(nullptr);
}

// By default a title click only remembers the sort, and it takes effect when the query is next
// built with GetOrderBy. A list that returns true searches again at once.
bool TfmListBaas::ResearchOnSort()
{
    return false;
}

// Returning false means the registration failed; the callers then take the form off the exporter
// and stop.
bool TfmListBaas::FillExport(TBaasTxtExport &exporter)
{
    exporter.AddGrid(DBGrid1, windowTitle(), true, true, false, true);
    // Shown for what the rows belong to, but not to be chosen (not enabled).
    if (ParentList)
        exporter.AddGrid(ParentList->DBGrid1, ParentList->windowTitle(), false, true, false, true);
    else if (db::DataSet *ds = GetDataSet(); ds && ds->master())
        exporter.AddDataSet(ds->master(), _(QStringLiteral("Päis")), false, true, false);
    return true;
}

bool TfmListBaas::CanExport()
{
    return true;
}

bool TfmListBaas::CanPrint()
{
    return true;
}

// --- non-virtual operations --------------------------------------------------

void TfmListBaas::AddSaveControl(QObject *control, const QString &key, const QString &defaultText)
{
    m_saveList->AddControl(control, key, defaultText);
}

db::DataSet *TfmListBaas::GetDataSet() const
{
    return DBGrid1Model ? DBGrid1Model->dataSet() : nullptr;
}

// The old observer is removed before the new dataset is set. The field names are emptied first
// because rememberGridFields keeps the old ones when the dataset is closed, and GetOrderBy would
// then check the sort against the wrong dataset. Null is allowed and leaves nothing watched.
void TfmListBaas::SetDataSet(db::DataSet *dataSet)
{
    unwatchDataSet();
    DBGrid1Model->setDataSet(dataSet);
    m_gridFields.clear();
    rememberGridFields();
    watchDataSet();
}

void TfmListBaas::watchDataSet()
{
    db::DataSet *ds = GetDataSet();
    if (!ds) return;
    m_watched = ds;
    // The token tells later whether the dataset still exists; the bare pointer cannot.
    m_watchedLife = ds->lifeToken();
    m_observer = ds->addObserver([this](db::DataEvent e, int) {
        if (e == db::DataEvent::Opened) rememberGridFields();
        if (e == db::DataEvent::Scrolled || e == db::DataEvent::Opened || e == db::DataEvent::Reset)
            QTimer::singleShot(0, this, [this] { syncGridToDataSet(); });
    });
}

void TfmListBaas::rememberGridFields()
{
    const db::DataSet *ds = GetDataSet();
    // Returning before the clear is what keeps the names while a query is closed and its select is
    // built again.
    if (!ds || !ds->Active()) return;
    m_gridFields.clear();
    for (int i = 0; i < ds->FieldCount(); ++i)
        m_gridFields.append(ds->Fields(i)->FieldName());
}

void TfmListBaas::unwatchDataSet()
{
    // A dataset destroyed before the dialog took its observers with it, so the pointer may be used
    // only while the token is alive.
    if (m_watched && !m_watchedLife.expired()) m_watched->removeObserver(m_observer);
    m_watched = nullptr;
    m_observer = 0;
}

void TfmListBaas::syncGridToDataSet()
{
    db::DataSet *ds = GetDataSet();
    // Record numbers count from 0 like the grid's rows; a number outside the model's rows, such as
    // -1 for no record, moves nothing.
    if (!ds || !ds->Active() || ds->RecNo() < 0 || ds->RecNo() >= DBGrid1Model->rowCount()) return;
    const QModelIndex current = DBGrid1->currentIndex();
    if (current.isValid() && current.row() == ds->RecNo()) return;
    m_syncing = true;
    // The current column is kept, so only the row changes; with no current cell the column is -1
    // and becomes 0.
    DBGrid1->setCurrentIndex(DBGrid1Model->index(ds->RecNo(), std::max(0, current.column())));
    m_syncing = false;
}

// To be called after the query has been opened. From here Enter accepts the row instead of
// searching, until SearchChanged is called.
void TfmListBaas::AfterSearch()
{
    m_resultReady = true;
    // Starts the three-second wait; moving with the arrow keys or pressing OK confirms earlier.
    SetSelectionConfirmed(false);
    db::DataSet *ds = GetDataSet();
    if (ds && ds->Active() && !ds->IsEmpty()) {
        // Fetches a second row when there is one, so that RecordCount tells
        // whether the result has more than one row.
        ds->DisableControls();
        ds->Next();
        ds->First();
        // Controls are off during the two moves so that the grid does not jump, and must be
        // switched on again here.
        ds->EnableControls();
    }
    syncGridToDataSet();
    // Moves the focus only from the search button: Enter on a focused button is left to the
    // button, so it would search again rather than accept.
    if (QApplication::focusWidget() == btOtsi) DBGrid1->setFocus();
}

// The shown result no longer fits the search fields, so the next Enter searches again.
void TfmListBaas::SearchChanged(QObject *sender)
{
    (void)sender;
    m_resultReady = false;
}

void TfmListBaas::SaveSearchSettings()
{
    const QString section = GetSettingsSection();
    if (section.isEmpty()) return;
    m_saveList->SaveToIni(section, GetSettingsFile());
}

void TfmListBaas::LoadSearchSettings()
{
    const QString section = GetSettingsSection();
    if (section.isEmpty()) return;
    m_saveList->LoadFromIni(section, GetSettingsFile());
    // Loaded values are checked at once, before a query can be built from them.
    sanitizeSort();
}

// A settings file can be edited by hand: a sort field that is no plain
// identifier, or an order other than ASC/DESC, would go into SQL text.
void TfmListBaas::sanitizeSort()
{
    // Without a valid field the order is dropped as well; with one, " desc " becomes "DESC" and
    // anything else, an empty text included, becomes "ASC".
    if (!IsPlainSqlIdentifier(m_sortedField)) {
        m_sortedField.clear();
        m_sortOrder.clear();
        return;
    }
    const QString order = m_sortOrder.trimmed().toUpper();
    m_sortOrder = order == QLatin1String("DESC") ? QStringLiteral("DESC") : QStringLiteral("ASC");
}

// Gives an empty text when there is no usable sort. With the field NAME, the order DESC and the
// alias " K " the result is "ORDER BY K.NAME DESC".
QString TfmListBaas::GetOrderBy(const QString &alias) const
{
    // The sort may come from a settings file and the base cannot tell how it
    // got there: only a plain name of one of the grid's fields and ASC or
    // DESC go into the SQL text. The grid's fields are those its dataset has
    // while open, or had when last open (a query is closed while its select
    // is built again); before the first opening they are not known yet.
    if (!IsPlainSqlIdentifier(m_sortedField)) return QString();
    if (!m_gridFields.isEmpty() && !m_gridFields.contains(m_sortedField, Qt::CaseInsensitive))
        return QString();
    QString text = QStringLiteral("ORDER BY ");
    const QString a = alias.trimmed();
    // An alias that is no plain identifier is left out, and the field then stands without a
    // prefix.
    if (!a.isEmpty() && IsPlainSqlIdentifier(a)) text += a + QLatin1Char('.');
    const bool descending = m_sortOrder.trimmed().compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
    return text + m_sortedField + (descending ? QLatin1String(" DESC") : QLatin1String(" ASC"));
}

// Passing false again restarts the full three seconds, so the wait counts from the latest search.
void TfmListBaas::SetSelectionConfirmed(bool value)
{
    m_selectionConfirmed = value;
    if (value)
        Timer1->stop();
    else
        Timer1->start();
}

void TfmListBaas::ExportToText()
{
    if (!CanExport()) return;
    TBaasTxtExport *exporter = TxtExportModule();
    if (!exporter) return;
    const auto &env = MDIBaasEnvironment();
    exporter->DefaultDir = env.CompanyDocSubDir ? env.CompanyDocSubDir(QString()) : QString();
    // The grids are registered only when SetForm returns true; otherwise the exporter is used as
    // it stands.
    if (exporter->SetForm(this) && !FillExport(*exporter)) {
        // Half a registration must not stand for the list next time.
        exporter->SetForm(nullptr);
        return;
    }
    exporter->Execute();
}

void TfmListBaas::PrintList(bool preview)
{
    if (!CanPrint()) return;
    TBaasTxtPrintExport *exporter = TxtPrintExportModule();
    if (!exporter) return;
    exporter->ReportTitle = windowTitle();
    // Parameters left from an earlier report are removed before this one is filled.
    exporter->ReportParams.clear();
    if (exporter->SetForm(this) && !FillExport(*exporter)) {
        exporter->SetForm(nullptr);
        return;
    }
    if (preview)
        exporter->Preview();
    else
        exporter->Print();
}

// --- handlers ----------------------------------------------------------------

void TfmListBaas::btOkClick()
{
    // Confirmed before accepting, so that StoreSelection already sees the selection as confirmed.
    SetSelectionConfirmed(true);
    AcceptSelection();
}

void TfmListBaas::btCancelClick()
{
    ResultCode.clear();
    ResultName.clear();
    SetModalResult(ui::mrCancel);
}

void TfmListBaas::btPuhastaClick()
{
    ClearSearch();
}

void TfmListBaas::btOtsiClick()
{
    DoSearch(btOtsi);
}

void TfmListBaas::Timer1Timer()
{
    SetSelectionConfirmed(true);
}

void TfmListBaas::btEkspordiClick()
{
    ExportToText();
}

void TfmListBaas::btPrintClick()
{
    PrintList(true);
}

void TfmListBaas::DBGrid1ColumnMoved()
{
    ColumnMoved = true;
}

void TfmListBaas::DBGrid1MouseDown()
{
    ColumnMoved = false;
}

void TfmListBaas::DBGrid1TitleClick(int column)
{
    // A click that ends a column drag is swallowed once and does not sort.
    if (ColumnMoved) {
        ColumnMoved = false;
        return;
    }
    if (db::Field *field = DBGrid1Model->fieldOfColumn(column)) {
        // The clicked column becomes current while the row stays, so quick search works on the
        // column just sorted; with no current row, row 0 is used.
        DBGrid1->setCurrentIndex(DBGrid1Model->index(std::max(0, DBGrid1->currentIndex().row()), column));
        SortByField(field->FieldName());
    }
}

// Returns true when the key has been used up. Keys with Shift, Ctrl or Alt, and keys meant for an
// open combo list, are passed on.
bool TfmListBaas::FormShortCut(QKeyEvent *key)
{
    db::DataSet *ds = GetDataSet();
    if (!ds) return false;
    if (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return false;
    QWidget *focused = QApplication::focusWidget();
    if (auto *combo = qobject_cast<QComboBox *>(focused);
        combo && combo->view() && combo->view()->isVisible())
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (qobject_cast<QAbstractButton *>(focused)) return false;
        // The first Enter searches and the next one accepts, provided AfterSearch has run and the
        // dataset is still open.
        if (m_resultReady && ds->Active())
            AcceptSelection();
        else
            btOtsiClick();
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (!ds->Active()) return false;
        // Page keys move six records whatever the grid's height, arrow keys one.
        const int step = key->key() == Qt::Key_PageUp ? -6
            : key->key() == Qt::Key_PageDown          ? 6
            : key->key() == Qt::Key_Up                ? -1
                                                      : 1;
        ds->MoveBy(step);
        SetSelectionConfirmed(true);
        // Moves the grid now; the put-off call from the observer then finds the row already right
        // and does nothing.
        syncGridToDataSet();
        return true;
    }
    default:
        return false;
    }
}

bool TfmListBaas::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (w->window() == this) {
            auto *key = static_cast<QKeyEvent *>(event);
            bool handled = false;
            // If the shortcut throws, handled stays false and the key goes on to its widget after
            // the message.
            Guarded([&] { handled = FormShortCut(key); });
            if (handled) return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
