/*
 * Supplies the building blocks of ledger reports and, on top of them, the general ledger's window
 * and its printed form. The print helpers create and place report items; TLedgerGrid ties a view
 * to a dataset and decides its titles and visible columns; TColumnTotals keeps total labels under
 * the columns they belong to. TfmPearaamat owns the data module and shows its query through a
 * TLedgerGrid, and TfmPearReport prints the same query. The window's SetData must run before the
 * report's, because it leaves one filter text in the module for the report to pick up.
 */
#include "common/ledger/generalledger.h"

#include "common/desktop/entrysearch.h"
#include "common/reportfilters/printsetups.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/lihtarubaas.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace ledger
{

// With rightWidth 0 the label sizes itself and starts at left. A positive rightWidth fixes the
// width and aligns right, so left 300 and rightWidth 80 make the text end at 380.
report::Label *PrintLabel(
    report::Band *band, const char *name, int left, int top, const QString &caption, int rightWidth)
{
    auto *label = band->Add<report::Label>(QString::fromLatin1(name));
    label->Left = left;
    label->Top = top;
    label->Caption = caption;
    if (rightWidth > 0) {
        label->AutoSize = false;
        label->Width = rightWidth;
        label->Alignment = Qt::AlignRight;
    }
    return label;
}

// The amount is read through the pointer when the label prints, not when it is created, so totals
// still being summed come out with their final value. The variable must stay alive until printing
// is over.
report::Label *PrintTotalLabel(
    report::Band *band, const char *name, int left, int top, double *value, int width)
{
    auto *label = PrintLabel(band, name, left, top, {}, width);
    label->OnPrint
        = [value](report::TextItem &, QString &text) { text = db::formatFloat(AmountFormat(), *value); };
    return label;
}

// The field name serves as the object's name as well. No dataset is set here; the caller binds the
// text later, as TfmPearReport::SetData does.
report::DBText *PrintText(report::Band *band, const char *field, int left, int width, bool right)
{
    auto *text = band->Add<report::DBText>(QString::fromLatin1(field));
    text->DataField = QString::fromLatin1(field);
    text->Left = left;
    text->Width = width;
    text->AutoSize = false;
    text->WordWrap = false;
    if (right) text->Alignment = Qt::AlignRight;
    return text;
}

// A column of width 0 takes what the others leave, so there should be just one. With width 700 and
// columns 66, 0 and 80, fixed is 158, the open column gets 700 - 158 + 4 = 546, and the lefts are
// 0, 70 and 620. The gap is added back because none is needed after the last column, which then
// ends exactly at 700. If the fixed columns are too wide already, the open one gets 0.
void LayOutPrintColumns(QList<TPrintColumn> &columns, int width)
{
    constexpr int gap = 4;
    int fixed = 0;
    for (const TPrintColumn &c : columns)
        fixed += c.Width + gap;
    int left = 0;
    for (TPrintColumn &c : columns) {
        if (c.Width == 0) c.Width = qMax(0, width - fixed + gap);
        c.Left = left;
        left += c.Width + gap;
    }
}

// The height of 9 goes with the band height that TfmPearReport::SetArchivePrint sets for the
// compact layout; change the two together.
void ShrinkText(report::TextItem *text)
{
    if (!text) return;
    QFont font = text->font();
    font.setPointSize(5);
    text->setFont(font);
    text->Height = 9;
}

// Finds the title by the field behind the section, not by the section's number, so the order of
// Columns doesn't have to follow the query. A field without an entry keeps the source model's
// header. Titles are stored untranslated and translated each time they are asked for.
QVariant TGridTitles::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        auto *model = qobject_cast<db::DataSetModel *>(sourceModel());
        if (db::Field *field = model ? model->fieldOfColumn(section) : nullptr)
            for (const TGridColumn &column : Columns)
                if (column.Field.compare(field->FieldName(), Qt::CaseInsensitive) == 0)
                    return _(column.Title);
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
}

// The view shows the titles proxy, which passes the dataset model through unchanged except for the
// headers. Proxy and model therefore share column numbers, and the other methods use the model's
// numbers on the view directly.
TLedgerGrid::TLedgerGrid(QTableView *view, const QList<TGridColumn> &columns, QObject *parent)
    : QObject(parent)
    , m_view(view)
{
    m_model = new db::DataSetModel(nullptr, this);
    m_titles = new TGridTitles(this);
    m_titles->Columns = columns;
    m_titles->setSourceModel(m_model);
    m_view->setModel(m_titles);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Columns that come with a reset or an insertion have not been checked against the title list
    // yet, so their visibility is worked out again.
    connect(m_model, &QAbstractItemModel::modelReset, this, &TLedgerGrid::applyColumns);
    connect(m_model, &QAbstractItemModel::columnsInserted, this, &TLedgerGrid::applyColumns);
    // The grid's cursor is the dataset's current row, so that a detail grid
    // follows the row chosen here.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            db::DataSet *ds = DataSet();
            if (!ds || !ds->Active() || !current.isValid() || ds->RecNo() == current.row()) return;
            // Moving the dataset can throw, and an exception must not escape from a slot into Qt's
            // event handling, so it is shown here.
            try {
                ds->setRecNo(current.row());
            } catch (...) {
                ui::showCurrentException();
            }
        });
}

db::DataSet *TLedgerGrid::DataSet() const
{
    return m_model->dataSet();
}

void TLedgerGrid::SetDataSet(db::DataSet *dataSet)
{
    m_model->setDataSet(dataSet);
    applyColumns();
}

// The choice is remembered by upper-case name, so it holds for datasets bound later and may be
// made before the field exists. Removing the name first keeps repeated calls from piling up
// duplicates. Showing a field that has no title entry has no effect.
void TLedgerGrid::SetFieldShown(const QString &field, bool shown)
{
    m_hidden.removeAll(field.toUpper());
    if (!shown) m_hidden << field.toUpper();
    applyColumns();
}

// Asks the view rather than the remembered names, so a field the dataset lacks counts as not
// shown.
bool TLedgerGrid::FieldShown(const QString &field) const
{
    for (int column = 0; column < m_model->columnCount(); ++column) {
        db::Field *f = m_model->fieldOfColumn(column);
        if (f && f->FieldName().compare(field, Qt::CaseInsensitive) == 0)
            return !m_view->isColumnHidden(column);
    }
    return false;
}

// Hidden columns are found too; a caller that cares must check for that itself, as
// TColumnTotals::Relayout does. The result is -1 when no column has the field.
int TLedgerGrid::ColumnOf(const QString &field) const
{
    for (int column = 0; column < m_model->columnCount(); ++column) {
        db::Field *f = m_model->fieldOfColumn(column);
        if (f && f->FieldName().compare(field, Qt::CaseInsensitive) == 0) return column;
    }
    return -1;
}

// A column shows only if its field has a title entry and has not been hidden through
// SetFieldShown. In the general ledger REA_TYYP stays hidden for want of an entry, while SALDO_VAL
// has one and can be switched.
void TLedgerGrid::applyColumns()
{
    for (int column = 0; column < m_model->columnCount(); ++column) {
        db::Field *field = m_model->fieldOfColumn(column);
        bool listed = false;
        if (field)
            for (const TGridColumn &c : m_titles->Columns)
                if (c.Field.compare(field->FieldName(), Qt::CaseInsensitive) == 0) listed = true;
        // The order of the test matters: a column without a field is never listed, so the
        // right-hand side, which uses the field, is not reached for it.
        m_view->setColumnHidden(column, !listed || m_hidden.contains(field->FieldName().toUpper()));
    }
}

// The lookup keeps a plain pointer to the grid, so the grid must live as long as the totals do.
TColumnTotals::TColumnTotals(QWidget *panel, TLedgerGrid *grid)
    : TColumnTotals(panel, grid->View(), [grid](const QString &field) { return grid->ColumnOf(field); })
{
}

TColumnTotals::TColumnTotals(
    QWidget *panel, QTableView *view, std::function<int(const QString &field)> columnOf)
    : QObject(panel)
    , m_panel(panel)
    , m_view(view)
    , m_columnOf(std::move(columnOf))
{
    // The labels live in this strip, not directly in the panel, so their positions are counted
    // from the first total and anything outside the strip is cut off.
    m_viewport = new QWidget(panel);
    m_viewport->setObjectName(QStringLiteral("pnKokkuVeerud"));
    QHeaderView *header = view->horizontalHeader();
    const auto relayout = [this] { Relayout(); };
    connect(header, &QHeaderView::sectionResized, this, relayout);
    connect(header, &QHeaderView::sectionMoved, this, relayout);
    connect(header, &QHeaderView::sectionCountChanged, this, relayout);
    connect(header, &QHeaderView::geometriesChanged, this, relayout);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, relayout);
    // The header's signals cover column changes, and the scroll bar covers scrolling. The filter
    // adds the cases where the panel or the grid itself is moved, resized or shown.
    for (QWidget *watched : { static_cast<QWidget *>(panel), static_cast<QWidget *>(view), view->viewport() })
        watched->installEventFilter(this);
}

// Unlike a total, a caption is not given a new parent. It has to be a child of the panel already,
// because Relayout places it in the panel's coordinates.
void TColumnTotals::AddCaption(QLabel *caption, int row)
{
    m_captions.append({ caption, row });
    setRows(row);
}

void TColumnTotals::AddTotal(QLabel *label, const QString &field, int row)
{
    // Changing the parent hides a widget in Qt; Relayout makes the label visible again if its
    // column is shown.
    label->setParent(m_viewport);
    // A minimum width would override setGeometry and push the label past the edge of a narrow
    // column.
    label->setMinimumSize(0, 0);
    // The figures end where the grid's cells end theirs.
    label->setContentsMargins(
        0, 0, m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1, 0);
    m_totals.append({ label, field, row });
    setRows(row);
}

int TColumnTotals::rowHeight() const
{
    return m_panel->fontMetrics().height() + 4;
}

// Rows count from 0 and the panel only grows, so captions and totals may be added in any order.
// With a row height of 20, adding to row 2 makes three rows and a panel 3 * 20 + 4 = 64 high.
void TColumnTotals::setRows(int row)
{
    m_rows = qMax(m_rows, row + 1);
    m_panel->setFixedHeight(m_rows * rowHeight() + 4);
}

// Works in two passes: the first decides which totals show and where the leftmost begins, the
// second places them relative to that point. With the grid 30 to the right of the panel's edge, a
// viewport 600 wide and total columns at 200 and 300, the strip starts at 230 and is 400 wide, the
// labels stand at 0 and 100 in it, and the captions get 222.
void TColumnTotals::Relayout()
{
    QHeaderView *header = m_view->horizontalHeader();
    QWidget *gridViewport = m_view->viewport();
    QWidget *top = m_panel->window();
    const int rowH = rowHeight();
    // The grid's left edge is translated into panel coordinates through their common window. mapTo
    // needs an ancestor, so 0 is used while the grid isn't inside the panel's window.
    const int left = top == gridViewport || top->isAncestorOf(gridViewport)
        ? m_panel->mapFrom(top, gridViewport->mapTo(top, QPoint(0, 0))).x()
        : 0;
    // The totals' strip begins at the first of them, so that the captions
    // have the room before it to themselves.
    int first = gridViewport->width();
    for (const Total &t : m_totals) {
        const int column = m_columnOf(t.Field);
        const bool shown = column >= 0 && !header->isSectionHidden(column);
        t.Label->setVisible(shown);
        // A column scrolled partly out to the left has a negative position. At -20 the strip
        // starts at 0, the label would lie at -20, and the second pass hides it.
        if (shown) first = qMin(first, qMax(0, header->sectionViewportPosition(column)));
    }
    m_viewport->setGeometry(left + first, 0, qMax(0, gridViewport->width() - first), m_panel->height());
    const QRect strip(QPoint(0, 0), m_viewport->size());
    for (const Total &t : m_totals) {
        // isHidden is asked rather than isVisible, which is also false while the window itself
        // isn't on screen and would make every total be skipped then.
        if (t.Label->isHidden()) continue;
        const int column = m_columnOf(t.Field);
        const int x = header->sectionViewportPosition(column);
        t.Label->setGeometry(x - first, 2 + t.Row * rowH, header->sectionSize(column), rowH);
        // A total shows while its column shows whole: half an amount is none.
        if (!strip.contains(t.Label->geometry())) t.Label->hide();
    }
    // A caption starts at 4 and ends 4 before the strip; when there is no room its width is 0, not
    // negative.
    for (const auto &[caption, row] : m_captions)
        caption->setGeometry(4, 2 + row * rowH, qMax(0, left + first - 8), rowH);
}

// Events are watched, never consumed. Relayout moves only the strip, the labels and the captions,
// none of which is watched here, so it can't set itself off again.
bool TColumnTotals::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show)
        Relayout();
    return QObject::eventFilter(watched, event);
}

} // namespace ledger

// --- the window -----------------------------------------------------------------

namespace
{

QLabel *glHeaderLabel(QWidget *parent, QLayout *layout, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    layout->addWidget(label);
    return label;
}

} // namespace

// Takes over the module it is given; with null the window opens unbound until SetData is called.
// It deletes itself on closing, so nobody should keep a pointer to it past that.
TfmPearaamat::TfmPearaamat(QWidget *owner, TdmPearaamat *dataModule)
    : TfmMDIBaas(owner)
{
    setObjectName(QStringLiteral("fmPearaamat"));
    setWindowTitle(_("Pearaamat"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *panelLayout = new QVBoxLayout(panel);
    lbKuupaev = glHeaderLabel(panel, panelLayout, "lbKuupaev");
    lbKonto = glHeaderLabel(panel, panelLayout, "lbKonto");
    lbAllkonto = glHeaderLabel(panel, panelLayout, "lbAllkonto");
    lbProjekt = glHeaderLabel(panel, panelLayout, "lbProjekt");
    lbValuuta = glHeaderLabel(panel, panelLayout, "lbValuuta");
    lbLeping = glHeaderLabel(panel, panelLayout, "lbLeping");
    lbKMKood = glHeaderLabel(panel, panelLayout, "lbKMKood");
    lbRiik = glHeaderLabel(panel, panelLayout, "lbRiik");
    lblRRmtpFilt = glHeaderLabel(panel, panelLayout, "lblRRmtpFilt");
    lbPVKlass = glHeaderLabel(panel, panelLayout, "lbPVKlass");
    lbEsitusVal = glHeaderLabel(panel, panelLayout, "lbEsitusVal");
    ClientLayout()->addWidget(panel);

    DBGrid1 = new TDataSetGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    ClientLayout()->addWidget(DBGrid1, 1);
    // This list also decides what can be seen, since a field missing here stays hidden. It doesn't
    // set the order of the columns, which is the query's own.
    dsPearaamat = new ledger::TLedgerGrid(DBGrid1,
        { { QStringLiteral("KANDE_KUUP"), QStringLiteral("Kuup") },
            { QStringLiteral("KANDE_NR"), QStringLiteral("Kanne nr") },
            { QStringLiteral("DOK_TYYP"), QStringLiteral("Dok") },
            { QStringLiteral("DOK_TEG_NR"), QStringLiteral("Nr") },
            { QStringLiteral("REA_SELGITUS"), QStringLiteral("Selgitus") },
            { QStringLiteral("KONTO_NR"), QStringLiteral("Konto") },
            { QStringLiteral("ALLKONTO_NR"), QStringLiteral("Ak") },
            { QStringLiteral("D_SUM"), QStringLiteral("Deb") },
            { QStringLiteral("K_SUM"), QStringLiteral("Kre") },
            { QStringLiteral("SALDO"), QStringLiteral("Saldo") },
            { QStringLiteral("D_SUM_VAL"), QStringLiteral("D_val") },
            { QStringLiteral("K_SUM_VAL"), QStringLiteral("K_val") },
            { QStringLiteral("SALDO_VAL"), QStringLiteral("Saldo_val") },
            { QStringLiteral("VAL_KOOD"), QStringLiteral("Val") } },
        this);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { guarded([this] { OpenCurrentEntry(); }); });

    mnuAvaAlusDok = AddDocumentCommand(
        "mnuAvaAlusDok", _("Ava kanne"), QKeySequence(Qt::Key_F3), [this] { OpenCurrentEntry(); });

    // Comes last because SetData writes to the labels and the grid created above.
    if (dataModule) SetData(dataModule);
}

// The module goes when this body ends, but the grid wrapper is a child object and is deleted
// later, so it has to drop the query now.
TfmPearaamat::~TfmPearaamat()
{
    dsPearaamat->SetDataSet(nullptr);
}

// Null hands the module back without deleting it, unlike TfmKMAruanne::SetData, where null frees
// it. Otherwise the window owns the module from here on.
void TfmPearaamat::SetData(TdmPearaamat *dataModule)
{
    if (!dataModule) {
        // The caller keeps the module it takes back.
        dsPearaamat->SetDataSet(nullptr);
        (void)m_dm.release();
        return;
    }
    // Resetting to the module already held would delete it. The rest still runs for the same
    // module, so calling again refreshes the filter lines.
    if (m_dm.get() != dataModule) m_dm.reset(dataModule);
    db::Query *query = m_dm->quPearaamat.get();
    dsPearaamat->SetDataSet(query);
    const ledger::TFilterTexts t = ledger::FilterTexts(query, ledger::CompanyStateAccounting());
    lbEsitusVal->setText(t.EsitusVal);
    lbKuupaev->setText(t.Kuupaev);
    lbKonto->setText(t.Konto);
    lbAllkonto->setText(t.Allkonto);
    lbProjekt->setText(t.Projekt);
    lbLeping->setText(t.Leping);
    lbValuuta->setText(t.Valuuta);
    lbKMKood->setText(t.KMKood);
    lbRiik->setText(t.Riik);
    lbPVKlass->setText(t.PVKlass);
    // Kept in the module because the printed report reads this line from there instead of taking
    // it from its own filter texts.
    m_dm->RRmtpFiltText = t.RRmtpFilt;
    lblRRmtpFilt->setText(t.RRmtpFilt);
    // SALDO_VAL shows only when the query is limited by P_VAL_KOOD; a value of nothing but spaces
    // counts as no limit.
    dsPearaamat->SetFieldShown(QStringLiteral("SALDO_VAL"),
        !query->ParamByName(QStringLiteral("P_VAL_KOOD")).AsString().trimmed().isEmpty());
}

// Only rows with REA_TYYP 1 are entries that can be opened; on a closing line, which has 2, the
// command does nothing.
void TfmPearaamat::OpenCurrentEntry()
{
    db::DataSet *ds = dsPearaamat->DataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    db::Field *head = ds->FindField(QStringLiteral("HEAD_ID"));
    db::Field *kind = ds->FindField(QStringLiteral("REA_TYYP"));
    if (!head || !kind || kind->AsInteger() != 1) return;
    desktop::OpenEntryVersion(head->AsInteger());
}

// Cancelling the dialog returns null and frees the report. The dialog is declared after the report
// and so is destroyed before it, which keeps setup.Report valid for the dialog's whole life. The
// finished report borrows the module and must not outlast it.
std::unique_ptr<TfmBaasQReport> TfmPearaamat::CreateReport()
{
    auto report = std::make_unique<TfmPearReport>();
    TfmBaasPrintSetup setup(this);
    setup.Report = report.get();
    if (ui::execModal(&setup) != ui::mrOk) return nullptr;
    report->SetData(m_dm.get());
    report->SetArchivePrint(setup.cbArhiiviRtykk->isChecked());
    report->SetStretchExplanations(setup.cbSelgitusMitmelReal->isChecked());
    return report;
}

bool TfmPearaamat::PrepareExport(TBaasTxtExport &exporter)
{
    exporter.AddGrid(DBGrid1, Caption());
    return true;
}

// The query is closed before the transaction is restarted and opened after it, so no open result
// spans the restart. The grid stays bound throughout, and the hourglass object lasts until the
// method returns.
void TfmPearaamat::Refresh()
{
    if (!m_dm) return;
    TMyHourGlass wait;
    db::Query &query = *m_dm->quPearaamat;
    if (query.Active()) query.Close();
    ledger::RestartReportTransaction(*m_dm->trAruTrans);
    query.Open();
}

// The steps run from the outside in: the grid lets go of the query, the query closes, the
// transaction is committed, and only then is the module freed. With no module, as after
// SetData(nullptr), only the base's part runs.
void TfmPearaamat::FormClose()
{
    TfmMDIBaas::FormClose();
    if (!m_dm) return;
    dsPearaamat->SetDataSet(nullptr);
    if (m_dm->quPearaamat->Active()) m_dm->quPearaamat->Close();
    if (m_dm->trAruTrans->Active()) m_dm->trAruTrans->Commit();
    m_dm.reset();
}

QString TfmPearaamat::GetDokTyyp()
{
    return QStringLiteral(" ARUANNE");
}

QString TfmPearaamat::GetTehLiik()
{
    return QString();
}

bool TfmPearaamat::AskCopies()
{
    return false;
}

// --- the printed report ---------------------------------------------------------

TfmPearReport::TfmPearReport(QObject *owner)
    : TfmBaasQReport(owner)
{
    setObjectName(QStringLiteral("fmPearReport"));
    QuickRep1->ReportTitle = _("Pearaamat");
    QuickRep1->Options.FirstPageHeader = true;
    QuickRep1->Options.LastPageFooter = true;

    // The filter lines, then the column titles, under the base's heading.
    lbKuupaev = ledger::PrintLabel(QRBand1, "lbKuupaev", 0, 52);
    lbKonto = ledger::PrintLabel(QRBand1, "lbKonto", 0, 66);
    lbAllkonto = ledger::PrintLabel(QRBand1, "lbAllkonto", 0, 80);
    lbProjekt = ledger::PrintLabel(QRBand1, "lbProjekt", 0, 94);
    lbValuuta = ledger::PrintLabel(QRBand1, "lbValuuta", 360, 52);
    lbLeping = ledger::PrintLabel(QRBand1, "lbLeping", 360, 66);
    lbRiik = ledger::PrintLabel(QRBand1, "lbRiik", 360, 80);
    lbKMKood = ledger::PrintLabel(QRBand1, "lbKMKood", 360, 94);
    lbRRmtpFilt = ledger::PrintLabel(QRBand1, "lbRRmtpFilt", 0, 108);
    lbPVKlass = ledger::PrintLabel(QRBand1, "lbPVKlass", 360, 108);
    // The filter lines are 14 apart from 52 down to 108, in two columns at 0 and 360. The titles
    // begin below the last of them, so another filter line means moving this value; the band's
    // height follows from it.
    const int titles = 126;
    // REA_SELGITUS has width 0 and takes the rest. The other widths make 580 and the ten gaps 40,
    // so on a band 720 wide it gets 720 - 620 + 4 = 104.
    QList<ledger::TPrintColumn> columns = { { "KANDE_KUUP", 66 }, { "KANDE_NR", 46 }, { "DOK_TYYP", 60 },
        { "DOK_TEG_NR", 70 }, { "REA_SELGITUS", 0 }, { "KONTO_NR", 44 }, { "ALLKONTO_NR", 54 },
        { "D_SUM", 80, true }, { "K_SUM", 80, true }, { "SALDO", 80, true } };
    ledger::LayOutPrintColumns(columns, QRBand1->Width());
    // Matched to the columns by position alone: a column added or moved above needs its title at
    // the same place here, or the loop below pairs them wrongly or reads past the end.
    const std::pair<const char *, QString> titleTexts[] = { { "qrlKuupaev", _("Kuupäev") },
        { "qrlNr", _("Nr.") }, { "qrlDokTyyp", _("Dok. tüüp.") }, { "qrlDokNr", _("-nr.") },
        { "qrlSelgitus", _("Selgitus") }, { "qrlKonto", _("Konto") }, { "qrlAllkonto", _("Allkonto") },
        { "qrlDeebet", _("Deebet") }, { "qrlKreedit", _("Kreedit") }, { "qrlSaldo", _("Saldo") } };
    QRBand1->Height = titles + 16;

    QRBand2->Height = 13;
    for (int i = 0; i < columns.size(); ++i) {
        const ledger::TPrintColumn &c = columns.at(i);
        // A right-aligned column passes its width, so that the title ends where the figures do; 0
        // leaves the title at the column's left edge.
        ledger::PrintLabel(
            QRBand1, titleTexts[i].first, c.Left, titles, titleTexts[i].second, c.Right ? c.Width : 0);
        // Collected so that SetData can bind all the detail texts and SetArchivePrint can shrink
        // them without naming each one.
        DetailTexts << ledger::PrintText(QRBand2, c.Field, c.Left, c.Width, c.Right);
    }
    // A line closes an account's entry rows above its closing line.
    QRBand2->BeforePrint = [this](report::Band &band, bool &) {
        db::DataSet *ds = QuickRep1->DataSet;
        db::Field *kind = ds ? ds->FindField(QStringLiteral("REA_TYYP")) : nullptr;
        // With no dataset or no such field the kind is 0, and no line is drawn.
        const int current = kind ? kind->AsInteger() : 0;
        // For rows of kind 1, 1, 2, 1 only the third gets the line. The previous kind is stored
        // after this test, since storing it earlier would compare the row with itself.
        band.Frame.DrawTop = m_previousRowKind == 1 && current == 2;
        m_previousRowKind = current;
    };
}

// Binds the report to the module's query without taking ownership; null leaves the report as it
// was. The detail texts need the dataset as well as the report itself, as PrintText gives them
// only a field name.
void TfmPearReport::SetData(TdmPearaamat *dataModule)
{
    if (!dataModule) return;
    db::Query *query = dataModule->quPearaamat.get();
    QuickRep1->DataSet = query;
    for (report::DBText *text : DetailTexts)
        text->DataSet = query;
    PresentationCurrency = query->ParamByName(QStringLiteral("P_ESITUS_VAL")).AsString();
    const ledger::TFilterTexts t = ledger::FilterTexts(query, ledger::CompanyStateAccounting());
    lbKuupaev->setCaption(t.Kuupaev);
    lbKonto->setCaption(t.Konto);
    lbAllkonto->setCaption(t.Allkonto);
    lbProjekt->setCaption(t.Projekt);
    lbLeping->setCaption(t.Leping);
    lbValuuta->setCaption(t.Valuuta);
    lbKMKood->setCaption(t.KMKood);
    lbRiik->setCaption(t.Riik);
    lbPVKlass->setCaption(t.PVKlass);
    // This text comes from the module, where TfmPearaamat::SetData put it, so the line depends on
    // the window having been bound first.
    lbRRmtpFilt->setCaption(dataModule->RRmtpFiltText);
}

void TfmPearReport::SetArchivePrint(bool value)
{
    TfmBaasQReport::SetArchivePrint(value);
    if (value) {
        for (report::DBText *text : DetailTexts)
            ledger::ShrinkText(text);
        // As high as the shrunken texts, so that the rows stand close together; 13 in the other
        // branch is the height the constructor sets.
        QRBand2->Height = 9;
    } else {
        QRBand2->Height = 13;
    }
}
