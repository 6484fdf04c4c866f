/*
 * Shows a computed statement in an MDI window: labels for its period and dimensions, and a grid
 * filled row by row from the statement's own cursor. The drawing delegate reads each row's bold
 * and italic bits back from the window, so grid and style table have to be filled together. A
 * double click asks the module for a row's details and opens a second window of the same class,
 * which borrows the module instead of owning it. Text export and clipboard copy share one
 * exporter, so separators changed for one also apply to the other. The module has to outlive its
 * drill-down windows, and both closing and destruction release it with that in mind.
 */
#include "common/statements/kujuaruvorm.h"

#include "common/exchange/exportsetup.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/printconfirm.h"
#include "common/shell/reportbase.h"
#include "common/statements/kujuaru.h"
#include "common/statements/kujuqr.h"
#include "platform/ui/uiservice.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

// Both start as false, so "No" is the preselected answer until the user has chosen otherwise in
// this run.
bool TfmKujuAruVorm::LastWantedDetails = false;
bool TfmKujuAruVorm::LastWantedAllSums = false;

// Decides side and marker without painting anything. In column 3 the text "'abc" becomes "abc" on
// the left; "1250.00" there stays right-aligned, and with a cell of 40 and a text width of 52 it
// gets '<'. Columns 0 and 1 keep a leading apostrophe, as only sum columns use it as a sign.
TKujuCellLook KujuCellLook(int column, const QString &text, int cellWidth, int textWidth)
{
    TKujuCellLook look;
    look.Text = text;
    look.Left = column < 2;
    if (!look.Left && text.startsWith(QLatin1Char('\''))) {
        look.Text = text.mid(1);
        look.Left = true;
    }
    // An empty text, or a lone apostrophe, never gets a marker, however narrow the cell is.
    if (look.Text.isEmpty()) return look;
    if (cellWidth < textWidth) look.Marker = look.Left ? QLatin1Char('>') : QLatin1Char('<');
    return look;
}

namespace
{

// Bits of one style byte: FillGrid combines them and the delegate tests them, so a row that is
// bold and italic holds 3.
constexpr quint8 kujuStyleBold = 1;
constexpr quint8 kujuStyleItalic = 2;

// Draws a statement cell: the row's style, sums to the right, literal texts
// of the design to the left, and a red marker where the text is cut.
class KujuCellDelegate : public QStyledItemDelegate
{
public:
    explicit KujuCellDelegate(TfmKujuAruVorm *window)
        : QStyledItemDelegate(window)
        , m_window(window)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The style draws the background and selection from a copy whose text is cleared;
        // otherwise the text would appear twice, once in the style's own layout and once below.
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.text.clear();
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty()) return;
        QFont font = option.font;
        // Qt counts rows from 0, the window's style table from 1, with entry 0 standing for the
        // title row.
        const quint8 rowStyle = m_window->RowStyle(index.row() + 1);
        font.setBold(rowStyle & kujuStyleBold);
        font.setItalic(rowStyle & kujuStyleItalic);
        const QFontMetrics metrics(font);
        const QRect cell = option.rect;
        const bool selected = option.state & QStyle::State_Selected;

        // The first call, with a text width of 0, only yields the text without its apostrophe,
        // since that is what has to be measured. The second call starts again from the raw text,
        // because the apostrophe is needed once more to choose the side, and now sets the marker
        // from the real width.
        TKujuCellLook look = KujuCellLook(index.column(), text, cell.width(), 0);
        const int width = metrics.horizontalAdvance(look.Text) + 2;
        look = KujuCellLook(index.column(), text, cell.width(), width);

        painter->save();
        painter->setFont(font);
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        QRect area = cell;
        int start = cell.left();
        if (look.Left) {
            area.setRight(std::min(cell.right(), cell.left() + width - 1));
        } else {
            // A right-aligned text that is too wide starts left of its cell: with a width of 52 in
            // a cell of 40 the start lies 12 pixels before the left edge. The clip cuts those
            // pixels, so the last digits stay visible.
            start = cell.right() + 1 - width;
            area.setLeft(std::max(cell.left(), start));
        }
        painter->setClipRect(area);
        painter->drawText(QPoint(start + 1, cell.top() + 1 + metrics.ascent()), look.Text);
        if (!look.Marker.isNull()) {
            const QString marker(look.Marker);
            const int markerWidth = metrics.horizontalAdvance(marker);
            const QRect markerArea = look.Left
                ? QRect(cell.right() + 1 - markerWidth, cell.top(), markerWidth, cell.height())
                : QRect(cell.left(), cell.top(), markerWidth, cell.height());
            // The marker replaces the text's clip with its own strip and fills it first, so that
            // the sign doesn't lie on top of half a character.
            painter->setClipRect(markerArea);
            painter->fillRect(
                markerArea, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
            painter->setPen(Qt::red);
            painter->drawText(QPoint(markerArea.left(), cell.top() + 1 + metrics.ascent()), marker);
        }
        painter->restore();
    }

private:
    TfmKujuAruVorm *m_window;
};

// The text setup's "Eraldajad" changes the separators of the window's
// export.
class KujuExportSeparators : public TTxtExportSetupModule
{
public:
    KujuExportSeparators(QWidget *owner, THDataTxtExport &exporter)
        : m_owner(owner)
        , m_exporter(exporter)
    {
    }

    void EditSeparators() override
    {
        // The dialog works on a local set of settings, and the exporter is written only after OK,
        // so Cancel leaves it as it was. After OK the change holds at once, even if the export
        // setup around it is then cancelled.
        TTxtExpSepSettings settings;
        settings.FieldSep = m_exporter.FieldSepar;
        settings.DecimalSep = m_exporter.DecimalSepar;
        settings.DateSep = m_exporter.DateSepar;
        settings.TimeSep = m_exporter.TimeSepar;
        settings.StringSep = m_exporter.StringSepar;
        TdlgTxtExpSeparators dialog(m_owner, settings);
        if (ui::execModal(&dialog) != ui::mrOk) return;
        m_exporter.FieldSepar = settings.FieldSep;
        m_exporter.DecimalSepar = settings.DecimalSep;
        m_exporter.DateSepar = settings.DateSep;
        m_exporter.TimeSepar = settings.TimeSep;
        m_exporter.StringSepar = settings.StringSep;
    }

private:
    QWidget *m_owner;
    THDataTxtExport &m_exporter;
};

} // namespace

// --- the window --------------------------------------------------------------

TfmKujuAruVorm::TfmKujuAruVorm(QWidget *owner, TAruMaster *statement, std::unique_ptr<TdmKujuAru> module)
    : TfmMDIBaas(owner)
    , m_statement(statement)
    , m_module(module.get())
    , m_ownedModule(std::move(module))
{
    // Without a given statement the window shows the module's own. The module is reached through
    // m_module, as the parameter has already been moved from. build comes before FillGrid because
    // it creates the labels and the grid that FillGrid writes to.
    if (!m_statement && m_module) m_statement = &m_module->Statement();
    build();
    FillGrid();
}

TfmKujuAruVorm::TfmKujuAruVorm(QWidget *owner, TAruMaster *statement, TdmKujuAru *module)
    : TfmMDIBaas(owner)
    , m_statement(statement)
    , m_module(module)
{
    if (!m_statement && m_module) m_statement = &m_module->Statement();
    build();
    FillGrid();
}

// The statement pointer is cleared first, so ShowsOwnStatement answers false while the module
// goes. In a drill-down window m_ownedModule is empty and the reset does nothing.
TfmKujuAruVorm::~TfmKujuAruVorm()
{
    // The module's drill-down windows go with it; this one is leaving.
    m_statement = nullptr;
    m_ownedModule.reset();
}

void TfmKujuAruVorm::build()
{
    setObjectName(QStringLiteral("fmKujuAruVorm"));
    SetDesktopFont(this);
    LinkCommand = QStringLiteral("KUJUARU");

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *header = new QGridLayout(Panel1);
    header->setContentsMargins(4, 2, 4, 2);
    const auto label = [this](const char *name) {
        auto *l = new QLabel(Panel1);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    lbPeriood = label("lbPeriood");
    lbVPeriood = label("lbVPeriood");
    lbEsitusVal = label("lbEsitusVal");
    lbProjekt = label("lbProjekt");
    lbLeping = label("lbLeping");
    lbObjekt = label("lbObjekt");
    header->addWidget(lbPeriood, 0, 0);
    header->addWidget(lbVPeriood, 0, 1);
    header->addWidget(lbEsitusVal, 0, 2);
    header->addWidget(lbProjekt, 1, 0);
    header->addWidget(lbLeping, 1, 1);
    header->addWidget(lbObjekt, 1, 2);
    ClientLayout()->addWidget(Panel1);

    StringGrid1 = new TStringGrid(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setShowGrid(true);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StringGrid1->setItemDelegate(new KujuCellDelegate(this));
    // Mouse events of a table arrive at its viewport, so a filter on the table itself would not
    // see the clicks on cells.
    StringGrid1->viewport()->installEventFilter(this);
    ClientLayout()->addWidget(StringGrid1, 1);
    // The handler counts grid rows from 1, as RowStyle does, hence the added 1.
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this,
        [this](int row, int) { guarded([this, row] { StringGrid1DblClick(row + 1); }); });

    popGrid = new QMenu(this);
    popGrid->setObjectName(QStringLiteral("popGrid"));
    mnuCopyCellValue = popGrid->addAction(QStringLiteral("Kopeeri lahtri sisu lõikelauale"));
    mnuCopyCellValue->setObjectName(QStringLiteral("mnuCopyCellValue"));
    connect(mnuCopyCellValue, &QAction::triggered, this,
        [this] { guarded([this] { mnuCopyCellValueClick(); }); });

    // The base's export is the copy of the whole statement here; the text
    // export with its setup follows it.
    Ekspordi1->setText(QStringLiteral("Kopeeri lõikelauale"));
    // Removes what this signal already calls on the window before the new handler is connected;
    // otherwise one click would run both.
    disconnect(Ekspordi1, &QAction::triggered, this, nullptr);
    connect(Ekspordi1, &QAction::triggered, this, [this] { guarded([this] { Ekspordi1Click(); }); });
    Ekspordi2 = new QAction(QStringLiteral("Ekspordi..."), this);
    Ekspordi2->setObjectName(QStringLiteral("Ekspordi2"));
    Dokument1->insertAction(mnuPDF->menuAction(), Ekspordi2);
    connect(Ekspordi2, &QAction::triggered, this, [this] { guarded([this] { Ekspordi2Click(); }); });

    // Starting separators of this window's exporter. The tab lets a pasted copy fall into separate
    // cells in a spreadsheet.
    HDataTxtExport1.DecimalSepar = QLatin1Char('.');
    HDataTxtExport1.DateSepar = QLatin1Char('.');
    HDataTxtExport1.TimeSepar = QLatin1Char(':');
    HDataTxtExport1.FieldSepar = QLatin1Char('\t');
}

// Compares addresses, not contents. A row's details are a different statement object of the same
// module, so they answer false; drill-down, the export questions and the release of the module on
// closing all depend on this.
bool TfmKujuAruVorm::ShowsOwnStatement() const
{
    return m_module && m_statement && m_statement == &m_module->Statement();
}

// A row outside the table gets the plain style: with 3 shown rows the table has 4 entries, and row
// 4 answers 0.
quint8 TfmKujuAruVorm::RowStyle(int gridRow) const
{
    return gridRow >= 0 && gridRow < int(m_rowStyles.size()) ? m_rowStyles[size_t(gridRow)] : 0;
}

// Null when the window isn't framed by an MDI subwindow.
QMdiArea *TfmKujuAruVorm::Area() const
{
    auto *frame = qobject_cast<QMdiSubWindow *>(FrameWindow());
    return frame ? frame->mdiArea() : nullptr;
}

void TfmKujuAruVorm::FillGrid()
{
    if (!m_statement) return;
    TAruMaster &aru = *m_statement;
    lbPeriood->setText(aru.GetPeriood());
    lbVPeriood->setText(aru.GetVPeriood());
    lbProjekt->setText(aru.GetProjekt());
    lbLeping->setText(aru.GetLeping());
    lbObjekt->setText(aru.GetObjekt());
    lbEsitusVal->setText(aru.GetEsitusValuutaText());
    setWindowTitle(aru.GetAruTitle());

    const QFontMetrics metrics(StringGrid1->font());
    StringGrid1->verticalHeader()->setDefaultSectionSize(
        metrics.boundingRect(QStringLiteral("Wg")).height() + 2);

    const int columns = aru.GetColumnCount();
    const int shown = aru.GetVisibleCount();
    StringGrid1->clear();
    StringGrid1->setColumnCount(columns);
    StringGrid1->setRowCount(shown);
    // The widths are meant for 96 dpi: at 144 dpi the scale is 1.5 and the text column becomes 375
    // pixels wide.
    const double scale = logicalDpiX() / 96.0;
    for (int c = 0; c < columns; ++c)
        StringGrid1->setColumnWidth(c, int((c == 0 ? 40 : c == 1 ? 250 : 100) * scale));

    // One entry more than the shown rows, because rows are numbered from 1.
    m_rowStyles.assign(size_t(shown) + 1, 0);
    QStringList titles;
    for (int c = 0; c < columns; ++c)
        titles.append(aru.GetColumnTitle(c, true));
    StringGrid1->setHorizontalHeaderLabels(titles);

    int r = 1;
    // FirstVisible and NextVisible move a position kept in the statement, which the printed report
    // moves too, so nothing inside this loop may walk the same statement. The check against the
    // count keeps the writes within the grid and the style table.
    for (TAruRida *row = aru.FirstVisible(); row && r <= shown; row = aru.NextVisible(), ++r) {
        m_rowStyles[size_t(r)] = (row->Bold ? kujuStyleBold : 0) | (row->Italic ? kujuStyleItalic : 0);
        for (int c = 0; c < columns; ++c)
            StringGrid1->setItem(r - 1, c, new QTableWidgetItem(row->GetColumnText(c)));
    }
}

bool TfmKujuAruVorm::CanPrint()
{
    return true;
}

std::unique_ptr<TfmBaasQReport> TfmKujuAruVorm::CreateReport()
{
    if (!m_statement) return nullptr;
    TfmBaasPrintSetup setup(this);
    setup.cbArhiiviRtykk->hide();
    setup.cbSelgitusMitmelReal->hide();
    std::unique_ptr<TfmKujuQRPortrait> report;
    if (UsesLandscape())
        report = std::make_unique<TfmKujuQRLandscape>(nullptr, m_statement);
    else
        report = std::make_unique<TfmKujuQRPortrait>(nullptr, m_statement);
    // The dialog only borrows the report; after OK the caller becomes its owner, and after Cancel
    // it is destroyed here.
    setup.Report = report.get();
    if (ui::execModal(&setup) != ui::mrOk) return nullptr;
    return report;
}

bool TfmKujuAruVorm::UsesLandscape() const
{
    // Eight is the number of columns the portrait layout has places for: row number, text and six
    // sums. It has to change together with that table. Nine columns go to landscape, which holds
    // 14 and prints further sets of pages beyond that.
    return StringGrid1->columnCount() > 8;
}

// The file name and append count only for a file; with the clipboard they are ignored. Without a
// statement or a module nothing is exported.
void TfmKujuAruVorm::ExportRows(
    bool toClipboard, const QString &fileName, bool allSums, bool details, bool append)
{
    if (!m_statement || !m_module) return;
    TMyHourGlass wait;
    HDataTxtExport1.SetToClipBoard(toClipboard);
    if (!toClipboard) {
        HDataTxtExport1.DestFileName = fileName;
        HDataTxtExport1.ExportMethod = append ? hteAppend : hteOverWrite;
    }
    HDataTxtExport1.StartSession();
    try {
        m_module->ExportText(*m_statement, HDataTxtExport1, allSums, details);
    } catch (...) {
        // A started session is ended on failure too, marked as unsuccessful, before the error goes
        // on to the caller. The successful end stands outside the try, so an error in it doesn't
        // end the session a second time.
        HDataTxtExport1.EndSession(false);
        throw;
    }
    HDataTxtExport1.EndSession(true);
}

void TfmKujuAruVorm::Ekspordi1Click()
{
    // Copies with all sums and without detail rows, and asks nothing.
    ExportRows(true, QString(), true, false, false);
}

void TfmKujuAruVorm::Ekspordi2Click()
{
    bool toClipboard = false;
    bool append = false;
    QString fileName;
    {
        // The separators object is declared before the setup that points to it, so it is destroyed
        // after it. The answers are copied to locals because both end with this block, before the
        // questions follow.
        KujuExportSeparators separators(this, HDataTxtExport1);
        TfmTxtExportSetup setup(this, &separators);
        // The column choice has no use here, so the dialog shrinks by its height, but not below
        // its minimum: with a height of 400, a panel of 120 and a minimum of 300 it becomes 300,
        // not 280.
        const int columnsHeight = setup.panColumns->sizeHint().height();
        setup.panColumns->hide();
        setup.resize(
            setup.width(), std::max(setup.minimumSizeHint().height(), setup.height() - columnsHeight));
        if (ui::execModal(&setup) != ui::mrOk) return;
        toClipboard = setup.cbCopyToClipBoard->isChecked();
        fileName = setup.edDestFileName->text().trimmed();
        append = setup.cbAddToFileEnd->isChecked();
    }

    // These values hold when nothing is asked, as in a window on a row's details.
    bool details = false;
    bool allSums = true;
    if (ShowsOwnStatement()) {
        const QString caption = Caption();
        // Asking about the sums makes sense only if the design names default ones for detail rows;
        // when that text is blank, all sums are exported. The remembered answer changes only when
        // the question was really put.
        const bool defaultSums = !m_statement->GetDetRidadeExpSummad().trimmed().isEmpty();
        details = ui::messageBox(ui::mtConfirmation, caption,
                      QStringLiteral("Kas soovite eksportida ka aruande detailridu?"), ui::mbYes | ui::mbNo,
                      LastWantedDetails ? ui::mbYes : ui::mbNo)
            == ui::mrYes;
        LastWantedDetails = details;
        if (details && defaultSums) {
            allSums = ui::messageBox(ui::mtConfirmation, caption,
                          QStringLiteral("Kas soovite eksportida detailridade kõik summad?\r\nEitava vastuse "
                                         "korral eksporditakse anult vakimisi määratud summad."),
                          ui::mbYes | ui::mbNo, LastWantedAllSums ? ui::mbYes : ui::mbNo)
                == ui::mrYes;
            LastWantedAllSums = allSums;
        }
    }
    ExportRows(toClipboard, fileName, allSums, details, append);
}

void TfmKujuAruVorm::StringGrid1DblClick(int gridRow)
{
    // Details open one level deep: a window that already shows a row's details ignores the double
    // click.
    if (!ShowsOwnStatement() || gridRow < 1) return;
    TCalcAruMasterRida *row = m_module->DrillDownRow(m_statement, gridRow - 1);
    if (!row) return;
    // The new window gets a plain pointer and must not outlive the module. Handing its frame to
    // the module lets it close together with the module; the window is shown first, so that the
    // frame handed over is the one it got in the area.
    auto *window = new TfmKujuAruVorm(nullptr, row, m_module);
    window->ShowInMdiArea(Area());
    m_module->AdoptWindow(window->FrameWindow());
}

void TfmKujuAruVorm::StringGrid1MouseUp(
    Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos)
{
    if (button != Qt::RightButton || modifiers != Qt::NoModifier) return;
    const QModelIndex cell = StringGrid1->indexAt(pos);
    if (!cell.isValid() || cell.column() < 0) return;
    const QTableWidgetItem *item = StringGrid1->item(cell.row(), cell.column());
    // An empty cell also replaces the remembered text, so the copy command can't pick up a value
    // from an earlier click.
    m_cellText = item ? item->text() : QString();
    if (!m_cellText.isEmpty()) popGrid->popup(StringGrid1->viewport()->mapToGlobal(pos));
}

void TfmKujuAruVorm::mnuCopyCellValueClick()
{
    // The popup doesn't block, so the text comes from the member set by the right click.
    if (!m_cellText.isEmpty()) QGuiApplication::clipboard()->setText(m_cellText);
}

bool TfmKujuAruVorm::eventFilter(QObject *watched, QEvent *event)
{
    // On a release, buttons() no longer contains the released button, so NoButton means that no
    // other is held. The event then goes on to the base, and the table's own handling stays
    // intact.
    if (watched == StringGrid1->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Another button still held counts as a chord, not a right click.
        if (mouse->buttons() == Qt::NoButton)
            guarded([&] {
                StringGrid1MouseUp(mouse->button(), mouse->modifiers(), mouse->position().toPoint());
            });
    }
    return TfmMDIBaas::eventFilter(watched, event);
}

void TfmKujuAruVorm::FormClose()
{
    TfmMDIBaas::FormClose();
    if (ShowsOwnStatement()) {
        // The order matters: the statement belongs to the module, so its pointer goes first, then
        // the module, then the plain pointer to it. FillGrid and the exports later find null and
        // return. A window on a row's details keeps its pointers, as the module isn't its to
        // release.
        m_statement = nullptr;
        // Its drill-down windows close with it.
        m_ownedModule.reset();
        m_module = nullptr;
    }
}

TfmKujuAruVorm *ShowKujuAruVorm(std::unique_ptr<TdmKujuAru> module, QMdiArea *area)
{
    // The null statement makes the constructor take the module's own one.
    auto *window = new TfmKujuAruVorm(nullptr, nullptr, std::move(module));
    // The statement's parameters are its link keys: the window's link repeats it.
    if (TdmKujuAru *dm = window->Module()) window->GetTsKeys() = dm->AruParams;
    window->ShowInMdiArea(area);
    return window;
}
