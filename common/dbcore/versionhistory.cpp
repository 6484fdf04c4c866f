/*
 * Shows the program's change history as a window of wrapped rows and as a printed report, both
 * reading quVerHistory of the global dmUpdater. ShowVersionHistory makes or reuses the one window
 * held in fmVersAjalugu; LoadHistory walks the query and turns records into grid rows, which are
 * later measured and painted by row number. Printing opens the query anew and gives it to
 * TfqrVersAjaluguPrint, whose detail band decides record by record whether a version heading is
 * due. A scope guard deletes dmUpdater after a load or a print, so the grid lives on its own copy
 * of the texts.
 */
#include "common/dbcore/versionhistory.h"

#include "common/dbcore/updatecheck.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/hourglass.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/report/report.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

// Set by the constructor and cleared by the destructor; null means that there is no window, and
// ShowVersionHistory then makes one.
TfmVersAjalugu *fmVersAjalugu = nullptr;

namespace
{

QString dateText(const db::DataSet &history)
{
    // A record without a date gives an empty text, so a heading for version 3.1 reads "3.1 ()"
    // instead of showing a zero date.
    const db::Field *field = history.FieldByName(QStringLiteral("VERSION_DATETIME"));
    if (field->IsNull()) return QString();
    return db::formatDateTime(rtl::formatSettings().ShortDateFormat, field->AsDateTime());
}

// Frees dmUpdater when the scope ends, unless it was handed on.
struct FreeUpdater {
    ~FreeUpdater()
    {
        delete dmUpdater;
        // The pointer must not dangle: LoadHistory, btPrintClick and the window's destructor test
        // it to learn whether a data module exists.
        dmUpdater = nullptr;
    }
};

// Leaves the painting to the form, which knows the heading rows. The base class paint is not
// called, so no selection, focus frame or style background is drawn.
class TGridDelegate : public QStyledItemDelegate
{
public:
    TGridDelegate(const TfmVersAjalugu *form, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_form(form)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        m_form->StringGrid1DrawCell(*painter, option.rect, index.row());
    }

private:
    const TfmVersAjalugu *m_form;
};

} // namespace

QString VersionStrDate(const db::DataSet &history)
{
    // An empty version gives an empty text, not a lone date in brackets. The cut to 40 counts the
    // whole text: a version of 35 characters with a ten-character date makes 35 + 2 + 10 + 1 = 48,
    // so the bracket and the last seven characters of the date are lost.
    const QString version = VersionStr(history);
    if (version.isEmpty()) return QString();
    return (version + QStringLiteral(" (") + dateText(history) + QLatin1Char(')')).left(40);
}

// --- TfqrVersAjaluguPrint -------------------------------------------------------------

TfqrVersAjaluguPrint::TfqrVersAjaluguPrint(db::DataSet &history, QObject *owner)
    : QObject(owner)
    , m_history(history)
{
    setObjectName(QStringLiteral("fqrVersAjaluguPrint"));
    QuickRep1 = new report::Report(this);
    QuickRep1->setObjectName(QStringLiteral("QuickRep1"));
    QuickRep1->PaperSize = QPageSize::A4;
    QuickRep1->Orientation = QPageLayout::Portrait;
    QuickRep1->ReportTitle = QStringLiteral("Versiooniajalugu");
    QuickRep1->DataSet = &history;
    QuickRep1->PrintIfEmpty = true;
    QuickRep1->Options.FirstPageHeader = true;
    QuickRep1->Options.LastPageFooter = true;
    QuickRep1->PreviewSettings.Maximized = true;
    QuickRep1->PreviewSettings.Zoom = 100;
    QuickRep1->PreviewSettings.DefaultSaveType = QStringLiteral("pdf");
    const int width = QuickRep1->BandWidth();

    PageHeaderBand1 = QuickRep1->AddBand(report::BandType::PageHeader, QStringLiteral("PageHeaderBand1"));
    PageHeaderBand1->Height = 24;
    QRSysData1
        = new report::SysData(PageHeaderBand1, report::SysDataKind::PageNumber, QStringLiteral("QRSysData1"));
    QRSysData1->Text = QStringLiteral("Leht ");
    QRSysData1->Width = 80;
    QRSysData2 = new report::SysData(
        PageHeaderBand1, report::SysDataKind::ReportTitle, QStringLiteral("QRSysData2"));
    QRSysData2->Left = 100;
    // Starts at 100, clear of the page number's 80, and ends at the right edge of the band.
    QRSysData2->Width = width - 100;
    QFont titleFont = PageHeaderBand1->Font;
    titleFont.setBold(true);
    QRSysData2->setFont(titleFont);

    DetailBand1 = QuickRep1->AddBand(report::BandType::Detail, QStringLiteral("DetailBand1"));
    DetailBand1->BeforePrint
        = [this](report::Band &band, bool &print) { DetailBand1BeforePrint(band, print); };
    qrlVersion = DetailBand1->Add<report::Label>(QStringLiteral("qrlVersion"));
    qrlVersion->Top = 6;
    qrlVersion->Width = width;
    qrlVersion->Height = 16;
    qrlVersion->setFont(titleFont);
    qrdbChangeDescr = DetailBand1->Add<report::DBText>(QStringLiteral("qrdbChangeDescr"));
    qrdbChangeDescr->DataSet = &history;
    qrdbChangeDescr->DataField = QStringLiteral("CHANGE_DESCR");
    qrdbChangeDescr->Width = width;
    qrdbChangeDescr->Height = 14;
    qrdbChangeDescr->AutoStretch = true;
    qrdbChangeDescr->WordWrap = true;
}

TfqrVersAjaluguPrint::~TfqrVersAjaluguPrint() = default;

// Compares the record's version with that of the record printed before it, so records of one
// version must follow each other in the data set to share a heading. The print flag is left as it
// came.
void TfqrVersAjaluguPrint::DetailBand1BeforePrint(report::Band &band, bool &)
{
    // Every preparation starts from the first record again.
    if (QuickRep1->RecordNumber() <= 1) m_previousVersion.clear();
    const QString version = VersionStr(m_history);
    // The record number is tested here too: a first record with an empty version equals the
    // cleared previous one and would otherwise not count as a heading.
    const bool heading = QuickRep1->RecordNumber() <= 1 || version != m_previousVersion;
    m_previousVersion = version;
    qrlVersion->Enabled = heading;
    qrlVersion->Caption = heading ? VersionStrDate(m_history) : QString();
    // With a heading the text starts at 6 + 16 + 2 = 24, and a text height of 14 makes the band 38
    // high; without one it starts at 0 and the band is 14 high.
    qrdbChangeDescr->Top = heading ? qrlVersion->Top + qrlVersion->Height + 2 : 0;
    band.Height = qrdbChangeDescr->Top + qrdbChangeDescr->Height;
}

// --- TfmVersAjalugu -----------------------------------------------------------------

TfmVersAjalugu::TfmVersAjalugu(QWidget *owner, bool latestOnly, bool loadAtOnce, const QString &title)
    : QDialog(owner, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_title(title)
{
    // Set before anything is loaded; ShowVersionHistory reaches the new window through this
    // pointer.
    fmVersAjalugu = this;
    setObjectName(QStringLiteral("fmVersAjalugu"));
    // Closing deletes the window, and the destructor then clears fmVersAjalugu. Hiding it, as
    // btPrintClick does, keeps it alive.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Versiooniajalugu"));
    resize(520, 460);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *panelLayout = new QHBoxLayout(Panel1);
    btPrint = new QPushButton(QStringLiteral("Prindi"), Panel1);
    btPrint->setObjectName(QStringLiteral("btPrint"));
    cbNaitaKoikVersioonid = new QCheckBox(QStringLiteral("Näita kogu muudatuste ajalugu"), Panel1);
    cbNaitaKoikVersioonid->setObjectName(QStringLiteral("cbNaitaKoikVersioonid"));
    cbNaitaKoikVersioonid->setChecked(!latestOnly);
    panelLayout->addWidget(btPrint);
    panelLayout->addWidget(cbNaitaKoikVersioonid);
    panelLayout->addStretch();
    layout->addWidget(Panel1);

    StringGrid1 = new TStringGrid(1, 1, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->verticalHeader()->hide();
    // The blank rows between versions are 2 pixels high; the header view would raise them to its
    // usual minimum section size.
    StringGrid1->verticalHeader()->setMinimumSectionSize(1);
    StringGrid1->setShowGrid(false);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setWordWrap(true);
    StringGrid1->setItemDelegate(new TGridDelegate(this, StringGrid1));
    layout->addWidget(StringGrid1, 1);
    // Installed once StringGrid1 is set, because eventFilter dereferences it.
    StringGrid1->viewport()->installEventFilter(this);

    // Only the user's click reloads; setting the box from code does not.
    connect(btPrint, &QPushButton::clicked, this, &TfmVersAjalugu::btPrintClick);
    connect(cbNaitaKoikVersioonid, &QCheckBox::clicked, this, &TfmVersAjalugu::cbNaitaKoikVersioonidClick);

    // The result is dropped here. ShowVersionHistory passes false and calls LoadHistory itself,
    // since it must know whether there is anything to show.
    if (loadAtOnce) LoadHistory(latestOnly);
}

TfmVersAjalugu::~TfmVersAjalugu()
{
    if (dmUpdater) {
        dmUpdater->quVerHistory.Close();
        delete dmUpdater;
        dmUpdater = nullptr;
    }
    // Cleared only when it still points at this window, so that another window's entry would
    // survive.
    if (fmVersAjalugu == this) fmVersAjalugu = nullptr;
}

bool TfmVersAjalugu::IsHeadingRow(int row) const
{
    // Rows outside the flags count as plain rows. LoadHistory and addRow keep m_heading as long as
    // the grid's row count.
    return row >= 0 && row < int(m_heading.size()) && m_heading[size_t(row)];
}

QString TfmVersAjalugu::RowText(int row) const
{
    // The single row left after LoadHistory empties the grid has no item until addRow fills it.
    const QTableWidgetItem *item = StringGrid1->item(row, 0);
    return item ? item->text() : QString();
}

// Empties the grid to one row and refills it. Two changes of version A and one of B give seven
// rows: blank, heading A, "1.", "2.", blank, heading B, "1.". If reading fails midway, the rows
// added so far stay and the result is false.
bool TfmVersAjalugu::LoadHistory(bool latestOnly)
{
    StringGrid1->clearContents();
    StringGrid1->setRowCount(1);
    StringGrid1->setColumnWidth(0, StringGrid1->viewport()->width());
    m_heading.assign(1, false);
    m_firstRowFree = true;
    measureRows();

    setWindowTitle((m_title.isEmpty() ? RunningProgramName() : m_title)
        + (latestOnly ? QStringLiteral(" viimased muudatused") : QStringLiteral(" muudatuste ajalugu")));

    // The new object is not assigned here: the code relies on TdmUpdater entering itself in
    // dmUpdater.
    if (!dmUpdater) new TdmUpdater;
    // Declared outside the try block, so dmUpdater still exists when the handler below closes the
    // query.
    FreeUpdater freeUpdater;
    TMyHourGlassSQL wait;
    try {
        if (!dmUpdater->OpenVersionHistory(latestOnly)) return false;
        db::DataSet &history = dmUpdater->quVerHistory;
        QString previous;
        int counter = 0;
        for (history.First(); !history.Eof(); history.Next()) {
            const QString version = VersionStr(history);
            // Just neighbouring records are compared: the versions A, B, A would give three
            // headings, with the numbering starting at 1 under each.
            if (version != previous) {
                addRow(QString(), false);
                addRow(version + QStringLiteral(" (") + dateText(history) + QStringLiteral("):"), true);
                previous = version;
                counter = 1;
            }
            addRow(QString::number(counter) + QStringLiteral(". ")
                    + history.FieldByName(QStringLiteral("CHANGE_DESCR"))->AsString(),
                false);
            ++counter;
        }
        history.Close();
        return true;
    } catch (const std::exception &) {
        // Closing can fail as well after a read error; that second exception is dropped so that
        // the caller still gets false.
        try {
            dmUpdater->quVerHistory.Close();
        } catch (...) {
        }
        return false;
    }
}

void TfmVersAjalugu::addRow(const QString &text, bool heading)
{
    int row = 0;
    // The grid is never cut to zero rows, so the first text goes into the row that is already
    // there instead of leaving an empty one above it.
    if (m_firstRowFree) {
        m_firstRowFree = false;
    } else {
        row = StringGrid1->rowCount();
        StringGrid1->setRowCount(row + 1);
        m_heading.push_back(false);
    }
    StringGrid1->setItem(row, 0, new QTableWidgetItem(text));
    // Text and flag are stored before the height is set, because rowHeight reads both back and
    // measures headings in bold.
    m_heading[size_t(row)] = heading;
    StringGrid1->setRowHeight(row, rowHeight(row));
}

int TfmVersAjalugu::rowHeight(int row) const
{
    const QString text = RowText(row);
    if (text.isEmpty()) return 2;
    QFont font = StringGrid1->font();
    font.setBold(IsHeadingRow(row));
    const QFontMetrics metrics(font);
    // Two pixels less than the client area, to match the one-pixel margin on both sides in
    // StringGrid1DrawCell. The lower limit of 1 covers a grid that has no width yet.
    const int width = std::max(1, StringGrid1->viewport()->width() - 2);
    // The rectangle is 1048576 pixels high, so the height does not limit the wrapping. A text
    // measured at 45 pixels gets a row of 47, one pixel free above and below.
    return metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text).height() + 2;
}

void TfmVersAjalugu::measureRows()
{
    for (int row = 0; row < StringGrid1->rowCount(); ++row)
        StringGrid1->setRowHeight(row, rowHeight(row));
}

void TfmVersAjalugu::StringGrid1DrawCell(QPainter &painter, const QRect &rect, int row) const
{
    // The view uses the same painter for the other cells, so the font and pen set here must not
    // leak out.
    painter.save();
    painter.fillRect(rect, palette().color(QPalette::Base));
    const QString text = RowText(row);
    if (!text.isEmpty()) {
        QFont font = StringGrid1->font();
        // Must be the font rule of rowHeight: a bold text in a row measured for the plain font
        // could wrap to one line more and be cut off.
        font.setBold(IsHeadingRow(row));
        painter.setFont(font);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(rect.adjusted(1, 1, -1, -1), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    }
    painter.restore();
}

void TfmVersAjalugu::FormResize()
{
    // Measuring may show or hide the scroll bar, which resizes the client
    // area again: measure until the width stays.
    if (m_resizing) return;
    // Setting widths and heights can resize the viewport, which comes back here through
    // eventFilter; the flag ends that nested call at once.
    m_resizing = true;
    // At a width of 500 the measuring may bring up a 17-pixel scroll bar; the next round measures
    // with 483 and stops if that stays. The limit of three ends the case where the bar comes and
    // goes with each measuring.
    for (int round = 0; round < 3; ++round) {
        const int width = StringGrid1->viewport()->width();
        StringGrid1->setColumnWidth(0, width);
        measureRows();
        if (StringGrid1->viewport()->width() == width) break;
    }
    m_resizing = false;
}

bool TfmVersAjalugu::eventFilter(QObject *watched, QEvent *event)
{
    // The grid's client area is resized after the window: that is the width
    // to measure with.
    if (watched == StringGrid1->viewport() && event->type() == QEvent::Resize) FormResize();
    return QDialog::eventFilter(watched, event);
}

void TfmVersAjalugu::cbNaitaKoikVersioonidClick()
{
    // The click has already changed the box, so its new state is read: ticked means the whole
    // history, hence the negation.
    LoadHistory(!cbNaitaKoikVersioonid->isChecked());
}

void TfmVersAjalugu::btPrintClick()
{
    // LoadHistory freed the data module when it ended, so printing normally makes a new one and
    // reads the history again.
    if (!dmUpdater) new TdmUpdater;
    // Kept for the preview only: the update database is not held open while
    // the window waits to be shown again.
    FreeUpdater freeUpdater;
    try {
        if (!dmUpdater->OpenVersionHistory(!cbNaitaKoikVersioonid->isChecked())) return;
        // Holds a reference to the query; declared after the guard, it is destroyed before
        // dmUpdater is deleted.
        TfqrVersAjaluguPrint print(dmUpdater->quVerHistory);
        print.QuickRep1->ReportTitle = windowTitle();
        // The window stays on top of others and would lie over the preview.
        hide();
        print.QuickRep1->Preview();
        dmUpdater->quVerHistory.Close();
    } catch (const std::exception &e) {
        ui::showException(e);
    }
}

void ShowVersionHistory(bool latestOnly, const QString &title)
{
    if (!fmVersAjalugu) {
        auto *form = new TfmVersAjalugu(nullptr, latestOnly, false, title);
        if (!form->LoadHistory(latestOnly)) {
            // The destructor resets fmVersAjalugu, so the next call starts with a new window.
            delete form;
            if (!latestOnly) ui::ShowMessage(QStringLiteral("Pole midagi näidata"));
            return;
        }
    } else if (fmVersAjalugu->cbNaitaKoikVersioonid->isChecked() == latestOnly) {
        fmVersAjalugu->cbNaitaKoikVersioonid->setChecked(!latestOnly);
        fmVersAjalugu->LoadHistory(latestOnly);
    }
    // Also brings back a window that was minimised, or hidden for a print preview.
    fmVersAjalugu->showNormal();
    fmVersAjalugu->raise();
}
