/*
 * Lays a report's bands out on pages and replays the result. Prepare walks the records and drives
 * Layout, which measures each band, breaks pages and has the items paint into the page's picture
 * while their texts are also kept as records. Printing to a printer, the preview and the export
 * filters work from these stored pages and prepare first when that has not been done. During
 * layout the report's page and record counters are live state that the SysData texts read, and
 * each text holds its value from the measuring of its band to the painting.
 */
#include "platform/report/report.h"

#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/report/exportfilter.h"
#include "platform/report/preview.h"
#include "platform/rtl/formatsettings.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QSet>
#include <cmath>
#include <memory>

namespace report
{

namespace
{

// A static inside a function is built on first use, so it can be set from another file's static
// initialisation. An empty function means that no sink is installed.
PrintSink &printSink()
{
    static PrintSink sink;
    return sink;
}

std::function<QString(const QString &)> &translator()
{
    static std::function<QString(const QString &)> t;
    return t;
}

// Pages are recorded in report pixels; a picture whose resolution differs
// (a screen of another DPI) gets a scaled painter and fonts shrunk by the
// same factor, so that text keeps its size in points after the scaling.
double pictureScale()
{
    // A picture of 120 DPI gives 1.25: an 8 point font is recorded at 6.4 points and the painter's
    // scale brings it back to 8.
    static const double k = QPicture().logicalDpiY() / PixelsPerInch;
    return k;
}

QFont pictureFont(const QFont &font)
{
    const double k = pictureScale();
    if (qFuzzyCompare(k, 1.0)) return font;
    QFont f(font);
    // A font sized in pixels reports a point size of -1 and stays as it is.
    if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() / k);
    return f;
}

// Texts are measured on the same kind of device they are recorded on, so the layout does not
// depend on the printer or the screen the pages go to.
const QPicture &measuringDevice()
{
    static const QPicture picture;
    return picture;
}

QFont defaultReportFont()
{
    QFont f;
    f.setPointSize(8);
    return f;
}

void drawFrame(QPainter &p, const Frame &frame, const QRectF &r)
{
    if (!frame.Any()) return;
    // The saved state keeps the frame's pen from reaching the items painted next.
    p.save();
    QPen pen(frame.Color);
    pen.setWidthF(frame.Width);
    p.setPen(pen);
    if (frame.DrawTop) p.drawLine(r.topLeft(), r.topRight());
    if (frame.DrawBottom) p.drawLine(r.bottomLeft(), r.bottomRight());
    if (frame.DrawLeft) p.drawLine(r.topLeft(), r.bottomLeft());
    if (frame.DrawRight) p.drawLine(r.topRight(), r.bottomRight());
    p.restore();
}

} // namespace

PrintSink setPrintSink(PrintSink sink)
{
    // After the swap the parameter holds the previous sink, which goes back to the caller to be
    // reinstalled later.
    std::swap(printSink(), sink);
    return sink;
}

void setTranslator(std::function<QString(const QString &)> translate)
{
    translator() = std::move(translate);
}

QString translate(const QString &text)
{
    return translator() ? translator()(text) : text;
}

int FieldDisplayWidth(const db::Field &field)
{
    // A width set on the field wins over the defaults by type.
    if (field.DisplayWidth > 0) return field.DisplayWidth;
    switch (field.DataType()) {
    case db::FieldType::String:
        // A string field without a known size counts as 20 characters.
        return field.Size() > 0 ? field.Size() : 20;
    case db::FieldType::SmallInt:
        return 6;
    case db::FieldType::Integer:
        return 11;
    case db::FieldType::BigInt:
        return 15;
    case db::FieldType::DateTime:
        return 18;
    case db::FieldType::Boolean:
        return 5;
    default:
        return 10;
    }
}

double TextWidth(const QFont &font, const QString &text)
{
    // The same shrunk font and device as in Paint, so the width matches what is printed.
    const QFontMetricsF fm(pictureFont(font), &measuringDevice());
    return fm.horizontalAdvance(text);
}

Qt::Alignment FieldAlignment(const db::Field &field)
{
    switch (field.DataType()) {
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::BigInt:
    case db::FieldType::Float:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

// --- items --------------------------------------------------------------------------

PrintItem::PrintItem(Band *band, const QString &name)
    : QObject(band)
    , m_band(band)
{
    setObjectName(name);
    // The order of creation is the order of painting: a later item covers an earlier one where
    // they overlap. As QObject parent the band also deletes the item.
    band->m_items.append(this);
}

Report *PrintItem::ParentReport() const
{
    return m_band->ParentReport();
}

TextItem::TextItem(Band *band, const QString &name)
    : PrintItem(band, name)
{
}

QFont TextItem::font() const
{
    // The band's font is looked up at each call, so a change to it reaches the texts that have
    // none of their own.
    return m_parentFont ? ParentBand()->Font : m_font;
}

void TextItem::setFont(const QFont &font)
{
    m_font = font;
    m_parentFont = false;
}

QString TextItem::PrintValue(Report &report)
{
    // Measuring, painting and recording all ask for the value. Keeping it makes OnPrint run once
    // per printing and gives all of them the same text.
    if (!m_valueReady) {
        m_value = Value(report);
        if (OnPrint) OnPrint(*this, m_value);
        m_valueReady = true;
    }
    return m_value;
}

void TextItem::ResetValue()
{
    m_valueReady = false;
}

double TextItem::NeededHeight(Report &report)
{
    if (!AutoStretch) return Height;
    const QString text = PrintValue(report);
    if (text.isEmpty()) return Height;
    const QFontMetricsF fm(pictureFont(font()), &measuringDevice());
    const int flags = int(Alignment) | Qt::AlignTop | (WordWrap ? Qt::TextWordWrap : 0);
    // The height of 1e6 lets the text run down freely, so the width alone decides where it wraps.
    // Text 41.3 high in an item of height 14 needs 42.
    const QRectF r = fm.boundingRect(QRectF(0, 0, Width, 1e6), flags, text);
    return qMax<double>(Height, std::ceil(r.height()));
}

QRectF TextItem::textRect(double x, double y, const QString &text, double height) const
{
    double left = x + Left;
    double width = Width;
    // A stretching text keeps its Width, as that is what it wraps in.
    if (AutoSize && !AutoStretch) {
        // Rounding up and one more pixel leave slack over the measured width. With Left 10, Width
        // 64 and an advance of 40, a right-aligned text starts at 34 and still ends at 74.
        const double advance = std::ceil(TextWidth(font(), text)) + 1;
        if (Alignment & Qt::AlignRight)
            left = left + Width - advance;
        else if (Alignment & Qt::AlignHCenter)
            left = left + (Width - advance) / 2;
        width = advance;
    }
    return QRectF(left, y + Top, width, height);
}

QRectF TextItem::PrintRect(Report &report, double x, double y)
{
    return textRect(x, y, PrintValue(report), NeededHeight(report));
}

void TextItem::Paint(Report &report, QPainter &painter, double x, double y)
{
    const QString text = PrintValue(report);
    const double height = NeededHeight(report);
    const QRectF r = textRect(x, y, text, height);
    // Background, text, then frame: in another order the fill would cover what was drawn before
    // it.
    if (!Transparent) painter.fillRect(r, BackColor);
    if (!text.isEmpty()) {
        painter.setFont(pictureFont(font()));
        const int flags = int(Alignment) | Qt::AlignTop | (AutoStretch && WordWrap ? Qt::TextWordWrap : 0);
        painter.drawText(r, flags, text);
    }
    drawFrame(painter, Frame, r);
}

Label::Label(Band *band, const QString &name)
    : TextItem(band, name)
{
}

QString Label::Value(Report &) const
{
    return Caption;
}

DBText::DBText(Band *band, const QString &name)
    : TextItem(band, name)
{
    // A field prints in the width the layout gave it unless AutoSize is turned on again.
    AutoSize = false;
}

QString DBText::Value(Report &) const
{
    // Reads the dataset's current record, so the layout loops must stand on the right row when the
    // band prints. A closed or empty dataset and an unknown field print as empty text.
    if (!DataSet || !DataSet->Active() || DataSet->IsEmpty()) return {};
    const db::Field *field = DataSet->FindField(DataField);
    return field ? field->Text(true) : QString();
}

SysData::SysData(Band *band, SysDataKind data, const QString &name)
    : TextItem(band, name)
    , Data(data)
{
}

QString SysData::Value(Report &report) const
{
    const rtl::FormatSettings &fs = rtl::formatSettings();
    QString value;
    switch (Data) {
    case SysDataKind::ReportTitle:
        value = report.ReportTitle;
        break;
    case SysDataKind::DateTime:
        // PrintedAt is fixed once per Prepare, so times agree on all pages however long the layout
        // takes.
        value = db::formatDateTime(
            fs.ShortDateFormat + QLatin1Char(' ') + fs.LongTimeFormat, report.PrintedAt());
        break;
    case SysDataKind::Date:
        value = db::formatDateTime(fs.ShortDateFormat, report.PrintedAt());
        break;
    case SysDataKind::Time:
        value = db::formatDateTime(fs.LongTimeFormat, report.PrintedAt());
        break;
    case SysDataKind::PageNumber:
        value = QString::number(report.PageNumber());
        break;
    case SysDataKind::DetailNo:
        value = QString::number(report.RecordNumber());
        break;
    case SysDataKind::DetailCount:
        value = QString::number(report.RecordCount());
        break;
    }
    return Text + value;
}

// --- bands --------------------------------------------------------------------------

Band::Band(Report *report, BandType type, const QString &name)
    : QObject(report)
    , Font(report->Font)
    , m_report(report)
    , m_type(type)
{
    setObjectName(name);
    // This order decides which band BandOfType finds first and in which order sub-details of one
    // master print. Font was copied from the report, so later changes to the report's font do not
    // reach this band.
    report->m_bands.append(this);
}

Band *Band::AddChild(const QString &name)
{
    // A band has one follower: a second call puts the new band in the place of the first. Longer
    // chains are built by calling AddChild on the returned child.
    auto *child = new Band(m_report, BandType::Child, name);
    m_child = child;
    return child;
}

int Band::Width() const
{
    return m_report->BandWidth();
}

QList<PrintItem *> Band::Items() const
{
    return m_items;
}

// --- layout -------------------------------------------------------------------------

struct Report::Layout {
    Report &r;
    QRectF area;
    double y = 0;
    double bottom = 0;
    // Null while no page is open.
    std::unique_ptr<QPainter> painter;
    // Points into m_pages, whose growth may move the pages, so it is set anew for each page.
    PreparedPage *page = nullptr;
    // Whether a band outside the page frame has printed on this page. Page breaks depend on it, so
    // that a band taller than a page does not open new pages without end.
    bool pageHasBody = false;
    // Set while headers, title and footer print. Those bands must not break the page, or startPage
    // would call itself again.
    bool inPageFrame = false;
    Band *pageHeader = nullptr;
    Band *pageFooter = nullptr;
    Band *title = nullptr;
    Band *columnHeader = nullptr;
    Band *detail = nullptr;
    Band *summary = nullptr;

    explicit Layout(Report &report)
        : r(report)
        , area(report.PrintableRect())
    {
        pageHeader = r.BandOfType(BandType::PageHeader);
        pageFooter = r.BandOfType(BandType::PageFooter);
        title = r.BandOfType(BandType::Title);
        columnHeader = r.BandOfType(BandType::ColumnHeader);
        detail = r.BandOfType(BandType::Detail);
        summary = r.BandOfType(BandType::Summary);
        // The footer's strip is kept free on every page, even on a last page that leaves the
        // footer out. On portrait A4 with 10 mm margins the area ends at 1084.7, and a footer of
        // 16 puts bottom at 1068.7.
        const double footer = pageFooter && pageFooter->Enabled ? pageFooter->Height : 0;
        bottom = area.bottom() - footer;
    }

    void startPage()
    {
        // The previous page's painter must have ended by now: growing the vector may move the
        // picture it draws on. newPage calls endPage first for that reason.
        r.m_pages.emplace_back();
        page = &r.m_pages.back();
        // Raised before any band prints, so that a page number in the header already shows the new
        // page.
        ++r.m_pageNumber;
        painter = std::make_unique<QPainter>(&page->Picture);
        const double k = pictureScale();
        if (!qFuzzyCompare(k, 1.0)) painter->scale(k, k);
        y = area.top();
        pageHasBody = false;
        inPageFrame = true;
        // On page 1 the header depends on the option and the title follows it; the column header
        // prints on all pages.
        if (r.m_pageNumber > 1 || r.Options.FirstPageHeader) printBand(pageHeader);
        if (r.m_pageNumber == 1) printBand(title);
        printBand(columnHeader);
        inPageFrame = false;
    }

    void endPage(bool last)
    {
        // Nothing to close when no page is open.
        if (!painter) return;
        if (pageFooter && (!last || r.Options.LastPageFooter)) {
            inPageFrame = true;
            // Jumps to the reserved strip, so the footer stands at the same height however short
            // the body is.
            y = bottom;
            printBand(pageFooter);
            inPageFrame = false;
        }
        // The recording is complete only once the painter has ended; until then the picture must
        // not be replayed.
        painter->end();
        painter.reset();
    }

    void newPage()
    {
        endPage(false);
        startPage();
    }

    // The height the band takes this time: its own, or more where a
    // stretching text needs it.
    double measure(Band &band)
    {
        double h = band.Height;
        for (PrintItem *item : band.Items()) {
            if (!item->Enabled) continue;
            if (auto *text = qobject_cast<TextItem *>(item)) {
                // The point where a new printing of the band begins: the old value is dropped
                // here, before anything asks for it.
                text->ResetValue();
                // A text at Top 2 that needs 42 makes a band of height 16 take 44.
                if (text->AutoStretch) h = qMax(h, text->Top + text->NeededHeight(r));
            }
        }
        return h;
    }

    // A band's children follow it in a loop, not by recursion: a form may
    // chain thousands of child bands, more than the stack holds frames.
    bool printBand(Band *band)
    {
        if (!printOneBand(band)) return false;
        // The loop ends on the missing child after the last one, which printOneBand answers with
        // false. The result tells only whether the band itself printed, not its children.
        for (Band *child = band->ChildBand(); printOneBand(child);)
            child = child->ChildBand();
        return true;
    }

    // A band that does not print takes the rest of its chain with it.
    bool printOneBand(Band *band)
    {
        // Null is accepted, so callers pass bands that the report may not have.
        if (!band || !band->Enabled) return false;
        bool print = true;
        // Runs before measuring, so the handler can still change texts, heights and enabled items
        // for this printing.
        if (band->BeforePrint) band->BeforePrint(*band, print);
        if (!print) return false;
        const double h = measure(*band);
        if (!inPageFrame) {
            if (band->ForceNewPage && pageHasBody)
                newPage();
            else if (y + h > bottom + 0.001 && pageHasBody)
                newPage();
            // Set after the breaks, because newPage clears it.
            pageHasBody = true;
        }
        // A band without height draws nothing and moves nothing, yet its handler has run and its
        // children follow.
        if (h > 0) {
            const QRectF bandRect(area.left(), y, area.width(), h);
            painter->save();
            // Keeps an item that is too tall from running into the next band; the extra pixel
            // leaves room for frame lines at the edge.
            painter->setClipRect(bandRect.adjusted(-1, -1, 1, 1));
            for (PrintItem *item : band->Items()) {
                if (!item->Enabled) continue;
                item->Paint(r, *painter, area.left(), y);
                if (auto *text = qobject_cast<TextItem *>(item)) {
                    // The value already painted, not a new one, so the export filters get what the
                    // page shows. Empty texts leave no record.
                    const QString value = text->PrintValue(r);
                    if (!value.isEmpty())
                        page->Texts.push_back(TextRecord {
                            text->PrintRect(r, area.left(), y), value, text->font(), text->Alignment });
                }
            }
            painter->restore();
            // Drawn after the items and outside their clip, so fills do not cover it.
            drawFrame(*painter, band->Frame, bandRect);
        }
        y += h;
        return true;
    }

    void printSubDetails(Band *master)
    {
        for (Band *band : r.m_bands)
            if (band->Type() == BandType::SubDetail && band->Master == master) printSubDetail(*band);
    }

    void printSubDetail(Band &sub)
    {
        db::DataSet *ds = sub.DataSet;
        if (!ds || !sub.Enabled) return;
        bool empty = true;
        if (ds->Active()) {
            // The rows start again from the first for each record of the master.
            ds->First();
            empty = ds->Eof();
        }
        if (empty && !sub.PrintIfEmpty) return;
        printBand(sub.HeaderBand);
        if (empty) {
            printBand(&sub);
        } else {
            while (!ds->Eof()) {
                printBand(&sub);
                // Nested sub-details print while the dataset still stands on this row, so Next has
                // to wait for them. Their own sub-details follow by recursion.
                printSubDetails(&sub);
                ds->Next();
            }
        }
        printBand(sub.FooterBand);
    }

    void printRecord()
    {
        // The result is ignored: sub-details print even when the detail band is missing or left
        // out.
        printBand(detail);
        printSubDetails(nullptr);
    }
};

// --- the report ---------------------------------------------------------------------

Report::Report(QObject *parent)
    : QObject(parent)
    , Font(defaultReportFont())
{
}

Report::~Report() = default;

Band *Report::BandOfType(BandType type) const
{
    for (Band *band : m_bands)
        if (band->Type() == type) return band;
    return nullptr;
}

Band *Report::AddBand(BandType type, const QString &name)
{
    return new Band(this, type, name);
}

QSizeF Report::PaperSizePixels() const
{
    const QSizeF mm = QPageSize(PaperSize).size(QPageSize::Millimeter);
    QSizeF px(mmToPixels(mm.width()), mmToPixels(mm.height()));
    // Paper sizes come in portrait; A4 in landscape turns from 793.7 x 1122.5 into 1122.5 x 793.7.
    if (Orientation == QPageLayout::Landscape) px.transpose();
    return px;
}

QRectF Report::PrintableRect() const
{
    const QSizeF paper = PaperSizePixels();
    const double left = mmToPixels(LeftMargin);
    const double top = mmToPixels(TopMargin);
    return QRectF(left, top, paper.width() - left - mmToPixels(RightMargin),
        paper.height() - top - mmToPixels(BottomMargin));
}

int Report::BandWidth() const
{
    // Cuts the fraction: A4 with 10 mm margins is 718.1 wide and gives 718.
    return int(PrintableRect().width());
}

void Report::ClearPages()
{
    m_pages.clear();
    // Makes the next output lay the report out again.
    m_prepared = false;
}

void Report::Prepare()
{
    ClearPages();
    m_pageNumber = 0;
    m_recordNumber = 0;
    m_recordCount = 0;
    m_printedAt = PrintTime.isValid() ? PrintTime : QDateTime::currentDateTime();
    if (BeforePrint) BeforePrint();

    // Where every dataset stood, so that the grids over them stay put.
    std::vector<std::pair<db::DataSet *, int>> positions;
    QSet<db::DataSet *> seen;
    auto remember = [&](db::DataSet *ds) {
        // A dataset shared by several bands is noted once. One that is still closed has no
        // position to return to and is skipped.
        if (ds && ds->Active() && !seen.contains(ds)) {
            seen.insert(ds);
            positions.emplace_back(ds, ds->RecNo());
        }
    };
    remember(DataSet);
    for (Band *band : m_bands)
        if (band->Type() == BandType::SubDetail) remember(band->DataSet);

    // Built after BeforePrint, since it reads the bands, the paper and the margins once; a
    // handler's changes to them still count.
    Layout layout(*this);
    if (DataSet) {
        if (!DataSet->Active()) DataSet->Open();
        // All rows are needed before the first page, so that the record count is already final
        // when the title or the first record prints it.
        DataSet->FetchAll();
        m_recordCount = DataSet->RecordCount();
        if (m_recordCount == 0 && !PrintIfEmpty) {
            // Prepared with zero pages, so that later output does not run the layout again.
            m_prepared = true;
            return;
        }
        layout.startPage();
        DataSet->First();
        while (!DataSet->Eof()) {
            ++m_recordNumber;
            layout.printRecord();
            DataSet->Next();
        }
    } else if (OnNeedData) {
        bool more = false;
        // The flag is false before each call, so a handler that leaves it alone ends the records.
        OnNeedData(more);
        if (!more && !PrintIfEmpty) {
            m_prepared = true;
            return;
        }
        layout.startPage();
        while (more) {
            ++m_recordNumber;
            // The total is unknown in advance, so the count grows with the record number: on the
            // third record both are 3.
            m_recordCount = m_recordNumber;
            layout.printRecord();
            more = false;
            OnNeedData(more);
        }
    } else {
        // Without a source of records the report counts as having one.
        m_recordCount = 1;
        layout.startPage();
        m_recordNumber = 1;
        layout.printRecord();
    }
    // May still open a new page when the summary does not fit, so the last page is known only
    // after it.
    layout.printBand(layout.summary);
    layout.endPage(true);

    for (const auto &[ds, row] : positions)
        if (ds->Active() && row >= 0 && row < ds->RecordCount()) ds->setRecNo(row);
    m_prepared = true;
}

void Report::PaintPage(QPainter &painter, int index) const
{
    // A page records only what its items changed from a fresh painter's
    // state, so it replays from that state: a painter begun on a widget
    // would lend it the widget's palette (a light pen over a dark
    // background role) and the texts would print white on the white paper.
    painter.save();
    painter.setPen(QPen());
    painter.setBrush(QBrush());
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setFont(QFont());
    // An index outside the prepared pages throws std::out_of_range from at().
    painter.drawPicture(0, 0, m_pages.at(size_t(index)).Picture);
    painter.restore();
}

void Report::Print()
{
    if (printSink()) {
        // The sink replaces the printer entirely and gets the report as it stands, without a
        // Prepare from here.
        printSink()(*this);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!PrinterSettings.PrinterName.isEmpty()) printer.setPrinterName(PrinterSettings.PrinterName);
    printer.setCopyCount(qMax(1, PrinterSettings.Copies));
    printer.setDuplex(PrinterSettings.Duplex ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
    if (PrinterSettings.FirstPage > 0 || PrinterSettings.LastPage > 0)
        printer.setFromTo(qMax(1, PrinterSettings.FirstPage), PrinterSettings.LastPage);
    Print(printer);
}

bool Report::Print(QPrinter &printer)
{
    if (!m_prepared) Prepare();
    if (m_pages.empty()) return false;
    printer.setDocName(ReportTitle);
    // The recorded positions count from the paper's corner and already include the margins; the
    // printer's own margins would shift them a second time.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(PaperSize), Orientation, QMarginsF()));
    int first = 1;
    int last = PageCount();
    if (printer.fromPage() > 0) first = qMax(1, printer.fromPage());
    // Page numbers here count from 1 and are held to the pages there are: of 5 pages, a range from
    // 2 to 9 prints 2 to 5.
    if (printer.toPage() > 0) last = qMin(last, printer.toPage());
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    for (int i = first; i <= last; ++i) {
        // begin has already opened the first sheet, so a new one is needed only between pages.
        if (i > first) printer.newPage();
        PaintPage(painter, i - 1);
    }
    return painter.end();
}

void Report::Preview()
{
    if (!m_prepared) Prepare();
    PreviewWindow window(*this);
    window.exec();
}

bool Report::ExportToFilter(ExportFilter &filter)
{
    if (!m_prepared) Prepare();
    // Owned by the function, so the form also goes away when the filter throws.
    std::unique_ptr<ProgressForm> progress;
    if (ShowProgress) {
        progress = std::make_unique<ProgressForm>();
        progress->show();
    }
    // The order a filter can rely on: Start, then for each page NewPage with an index from 0, its
    // texts in the order they were painted and EndPage, and at the end Finish and End. An
    // exception from the filter skips the rest and reaches the caller.
    filter.Start(*this);
    for (int i = 0; i < PageCount(); ++i) {
        filter.NewPage(i);
        for (const TextRecord &text : m_pages[size_t(i)].Texts)
            filter.TextOut(text);
        filter.EndPage();
    }
    filter.Finish();
    filter.End();
    return !filter.Failed();
}

} // namespace report
