#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPageLayout>
#include <QPageSize>
#include <QPicture>
#include <QRectF>
#include <QString>
#include <functional>
#include <stdexcept>
#include <vector>

class QPainter;
class QPrinter;

namespace db
{
class DataSet;
class Field;
}

// A band report engine: a report is a stack of bands (page header, title,
// column header, detail, sub-details with their group header and footer,
// summary, page footer) holding printable items. Prepare lays the bands out
// on pages, running the before-print handlers of bands and the print
// handlers of texts as it goes, and keeps every page as a picture; printing,
// the preview and the export filters replay those pictures.
//
// Positions and sizes are in report pixels: 96 to the inch, as the layouts
// of the reports were drawn on screen; page size and margins are in
// millimetres.
namespace report
{

class Band;
class ExportFilter;
class Report;

inline constexpr double PixelsPerInch = 96.0;
inline double mmToPixels(double mm)
{
    return mm * PixelsPerInch / 25.4;
}

enum class BandType {
    PageHeader,
    Title,
    ColumnHeader,
    Detail,
    SubDetail,
    GroupHeader,
    GroupFooter,
    Summary,
    PageFooter,
    Child,
};

// Lines around a band or an item.
struct Frame {
    bool DrawTop = false;
    bool DrawBottom = false;
    bool DrawLeft = false;
    bool DrawRight = false;
    int Width = 1;
    QColor Color = Qt::black;
    bool Any() const { return DrawTop || DrawBottom || DrawLeft || DrawRight; }
};

// One text as it was placed on a page (Rect: where it printed, as wide as
// the text of an auto-sized item): what the text export filters read.
struct TextRecord {
    QRectF Rect;
    QString Text;
    QFont Font;
    Qt::Alignment Alignment;
};

struct PreparedPage {
    QPicture Picture;
    std::vector<TextRecord> Texts;
};

// --- printable items --------------------------------------------------------------

class PrintItem : public QObject
{
    Q_OBJECT
public:
    explicit PrintItem(Band *band, const QString &name = QString());
    Band *ParentBand() const { return m_band; }
    Report *ParentReport() const;

    int Left = 0;
    int Top = 0;
    int Width = 64;
    int Height = 14;
    bool Enabled = true;
    report::Frame Frame;
    // Free for the layout: which of several alike items this one is.
    int Tag = 0;

    // The height it needs on the band (more than Height when it stretches).
    virtual double NeededHeight(Report &report) = 0;
    // Paints itself with the band's top at y; height is the band's.
    virtual void Paint(Report &report, QPainter &painter, double x, double y) = 0;

private:
    Band *m_band;
};

// A text: a label, a data-bound text or a value the report supplies.
class TextItem : public PrintItem
{
    Q_OBJECT
public:
    explicit TextItem(Band *band, const QString &name = QString());

    Qt::Alignment Alignment = Qt::AlignLeft;
    // The width follows the text (to the right of Left, or to the left of
    // the right edge for a right-aligned text).
    bool AutoSize = true;
    // Wraps within Width and grows its band downwards.
    bool AutoStretch = false;
    bool WordWrap = true;
    bool Transparent = true;
    QColor BackColor = Qt::white;

    // The band's font unless one of its own is set.
    QFont font() const;
    void setFont(const QFont &font);
    bool ParentFont() const { return m_parentFont; }

    // Replaces the value about to be printed.
    std::function<void(TextItem &item, QString &value)> OnPrint;

    // The value it prints now, before OnPrint.
    virtual QString Value(Report &report) const = 0;
    // The value after OnPrint; asked once per printing of its band.
    QString PrintValue(Report &report);
    // The band prints anew: the value is asked again.
    void ResetValue();

    double NeededHeight(Report &report) override;
    void Paint(Report &report, QPainter &painter, double x, double y) override;
    // Where it prints its value on a band whose top left is at x, y: an
    // auto-sized text takes the width of its value.
    QRectF PrintRect(Report &report, double x, double y);

private:
    QRectF textRect(double x, double y, const QString &text, double height) const;
    bool m_parentFont = true;
    QFont m_font;
    QString m_value;
    bool m_valueReady = false;
};

class Label : public TextItem
{
    Q_OBJECT
public:
    explicit Label(Band *band, const QString &name = QString());
    QString Caption;
    void setCaption(const QString &text) { Caption = text; }
    QString Value(Report &report) const override;
};

// A field of a dataset, as the field shows it (its display text).
class DBText : public TextItem
{
    Q_OBJECT
public:
    explicit DBText(Band *band, const QString &name = QString());
    db::DataSet *DataSet = nullptr;
    QString DataField;
    QString Value(Report &report) const override;
};

enum class SysDataKind { ReportTitle, DateTime, Date, Time, PageNumber, DetailNo, DetailCount };

// A value of the running report; Text goes in front of it.
class SysData : public TextItem
{
    Q_OBJECT
public:
    explicit SysData(Band *band, SysDataKind data, const QString &name = QString());
    SysDataKind Data;
    QString Text;
    QString Value(Report &report) const override;
};

// --- bands ------------------------------------------------------------------------

class Band : public QObject
{
    Q_OBJECT
public:
    Band(Report *report, BandType type, const QString &name = QString());
    Report *ParentReport() const { return m_report; }
    BandType Type() const { return m_type; }

    int Height = 16;
    bool Enabled = true;
    // Starts on a fresh page (a band that is already the first on its page
    // does not leave an empty one behind).
    bool ForceNewPage = false;
    QFont Font;
    report::Frame Frame;
    int Tag = 0;

    // Printed right after this band whenever this band prints.
    Band *ChildBand() const { return m_child; }
    // A new child band of this band.
    Band *AddChild(const QString &name = QString());

    // Sub-detail: the rows of DataSet printed after each record of Master
    // (nullptr: the report's own records); unbound without a dataset.
    Band *Master = nullptr;
    db::DataSet *DataSet = nullptr;
    Band *HeaderBand = nullptr;
    Band *FooterBand = nullptr;
    // Prints once, with its header and footer, when it has no rows.
    bool PrintIfEmpty = true;

    // printBand false leaves the band out this time.
    std::function<void(Band &band, bool &printBand)> BeforePrint;

    // The band's width: the page's between the margins.
    int Width() const;
    QList<PrintItem *> Items() const;

    template <class T> T *Add(const QString &name = QString())
    {
        auto *item = new T(this, name);
        return item;
    }

private:
    friend class PrintItem;
    Report *m_report;
    BandType m_type;
    Band *m_child = nullptr;
    QList<PrintItem *> m_items;
};

// --- the report ---------------------------------------------------------------------

struct PrinterSettings {
    int Copies = 1;
    QString PrinterName; // empty: the default printer
    bool Duplex = false;
    int OutputBin = 0; // 0: automatic
    int FirstPage = 0; // 0: from the first
    int LastPage = 0; // 0: to the last
};

struct ReportOptions {
    // The page header prints on the first page too.
    bool FirstPageHeader = false;
    // The page footer prints on the last page too.
    bool LastPageFooter = false;
};

struct PreviewSettings {
    bool Maximized = true;
    QSize RestoredSize { 800, 600 };
    int Zoom = 100;
    // The filter the preview's save offers first, by its extension.
    QString DefaultSaveType = QStringLiteral("pdf");
};

// An export that could not start (its file cannot be created).
class ExportError : public std::runtime_error
{
public:
    explicit ExportError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
};

class Report : public QObject
{
    Q_OBJECT
public:
    explicit Report(QObject *parent = nullptr);
    ~Report() override;

    QPageSize::PageSizeId PaperSize = QPageSize::A4;
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    double LeftMargin = 10;
    double RightMargin = 10;
    double TopMargin = 10;
    double BottomMargin = 10;
    QString ReportTitle;
    // The records the detail band prints; none: the detail band prints once,
    // or once for every record that OnNeedData announces.
    db::DataSet *DataSet = nullptr;
    // For records that are no dataset's: asked before every record whether
    // there is one more (the handler moves to it and sets moreData).
    std::function<void(bool &moreData)> OnNeedData;
    // Runs as Prepare starts, before anything is laid out, so that a report
    // that walks its own records starts again from the first.
    std::function<void()> BeforePrint;
    // Without records the report still prints its other bands.
    bool PrintIfEmpty = true;
    ReportOptions Options;
    report::PrinterSettings PrinterSettings;
    report::PreviewSettings PreviewSettings;
    QFont Font;
    bool ShowProgress = true;

    QList<Band *> Bands() const { return m_bands; }
    // The first band of the type, or nullptr.
    Band *BandOfType(BandType type) const;
    Band *AddBand(BandType type, const QString &name = QString());

    // Paper and printable area in report pixels.
    QSizeF PaperSizePixels() const;
    QRectF PrintableRect() const;
    int BandWidth() const;

    // --- while preparing
    int PageNumber() const { return m_pageNumber; }
    // 1-based number of the record being printed.
    int RecordNumber() const { return m_recordNumber; }
    int RecordCount() const { return m_recordCount; }
    // The time the report was prepared; set it before Prepare to print
    // another (a fixed time in tests).
    QDateTime PrintTime;
    // The time the prepared pages show.
    QDateTime PrintedAt() const { return m_printedAt; }

    // --- output
    // Lays the report out anew; the datasets are left on the record they
    // were on.
    void Prepare();
    bool Prepared() const { return m_prepared; }
    int PageCount() const { return int(m_pages.size()); }
    const PreparedPage &Page(int index) const { return m_pages.at(size_t(index)); }
    // Frees the prepared pages.
    void ClearPages();
    // Paints one prepared page, paper corner at the painter's origin, in the
    // painter device's own resolution; the pen, brush and font that the
    // painter holds play no part.
    void PaintPage(QPainter &painter, int index) const;

    // To the printer of PrinterSettings (or where the print sink sends it).
    void Print();
    // To the given printer, prepared first when it is not.
    bool Print(QPrinter &printer);
    // The modal preview window.
    void Preview();
    // Runs the filter over the prepared pages (prepared first when they are
    // not); false when the filter reports that its output is not complete.
    // An error creating the output passes to the caller.
    bool ExportToFilter(ExportFilter &filter);

private:
    friend class Band;
    struct Layout;
    QList<Band *> m_bands;
    std::vector<PreparedPage> m_pages;
    int m_pageNumber = 0;
    int m_recordNumber = 0;
    int m_recordCount = 0;
    bool m_prepared = false;
    QDateTime m_printedAt;
};

// Printing goes to the system's printers unless a sink is installed
// (tests); returns the previous sink.
using PrintSink = std::function<void(Report &report)>;
PrintSink setPrintSink(PrintSink sink);

// The default column width of a field in characters and its alignment, as
// grids and generated reports lay fields out.
int FieldDisplayWidth(const db::Field &field);
Qt::Alignment FieldAlignment(const db::Field &field);

// The width in report pixels that the text takes when printed in the font,
// so that a layout can give a column room for what it will hold.
double TextWidth(const QFont &font, const QString &text);

// The engine's own window texts pass through the program's translation.
void setTranslator(std::function<QString(const QString &)> translate);
QString translate(const QString &text);

} // namespace report
