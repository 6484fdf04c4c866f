#pragma once

#include "platform/report/expression.h"
#include "platform/report/formitems.h"
#include "platform/report/report.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

class QIODevice;

// A print form: the layout of a printed document as it is stored in a blob
// or a file, apart from any data. It names its datasets and fields; Build
// makes a report of it over the datasets a caller resolves by name. A
// stored form holds layout and expressions only: a stream that is damaged,
// of a newer version, or holds anything this program does not know is
// refused whole with FormError, and nothing of it is built.
//
// The stream is UTF-8 JSON behind the first line "TOLVAR-TRYKIVORM <version>".
// Positions and sizes are report pixels (96 to the inch), as in the engine.
namespace report
{

// "Vigane trükivorm" with what was wrong.
class FormError : public std::runtime_error
{
public:
    explicit FormError(const QString &detail);
    QString Detail() const { return m_detail; }
    // The message for the user: "Vigane trükivorm" and the detail.
    QString Message() const;

private:
    QString m_detail;
};

struct FormFont {
    QString Family;
    double PointSize = 8;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;

    QFont ToFont() const;
    static FormFont FromFont(const QFont &font);
    bool operator==(const FormFont &) const = default;
};

enum class FormItemKind {
    Label, // fixed text
    DBText, // a field of a dataset
    Expression, // an expression over datasets and functions
    SysData, // a value of the running report
    Shape, // a rectangle, line or ellipse
    Picture, // a fixed image kept in the form
};

struct FormItem {
    FormItemKind Kind = FormItemKind::Label;
    QString Name;
    int Left = 0;
    int Top = 0;
    int Width = 64;
    int Height = 14;
    bool Enabled = true;
    report::Frame Frame;

    // Texts (Label, DBText, Expression, SysData).
    Qt::Alignment Alignment = Qt::AlignLeft;
    bool AutoSize = true;
    bool AutoStretch = false;
    bool WordWrap = true;
    bool Transparent = true;
    QColor BackColor = Qt::white;
    // None: the band's font.
    std::optional<FormFont> Font;

    QString Caption; // Label
    QString DataSet; // DBText: the dataset's name
    QString DataField; // DBText
    QString Expression; // Expression
    QString Mask; // Expression: number format, e.g. "#,##0.00"
    SysDataKind Data = SysDataKind::PageNumber; // SysData
    QString Text; // SysData: printed in front of the value

    // Shape.
    report::ShapeKind Shape = report::ShapeKind::Rectangle;
    int PenWidth = 1;
    QColor PenColor = Qt::black;
    // Invalid: not filled.
    QColor BrushColor;

    // Picture: PNG or JPEG bytes; scaled to the item's size when Stretch.
    QByteArray Picture;
    bool Stretch = true;
};

// A text item of a fixed width that the form builders place by hand: a
// label shows text as its caption, any other kind evaluates it.
FormItem MakeTextItem(FormItemKind kind, const QString &text, int left, int top, int width,
    Qt::Alignment alignment = Qt::AlignLeft);

struct FormBand {
    QString Name;
    BandType Type = BandType::Detail;
    int Height = 16;
    bool Enabled = true;
    bool ForceNewPage = false;
    // None: the report's font.
    std::optional<FormFont> Font;
    report::Frame Frame;

    // Child: the band after which it prints (a band has at most one child).
    QString ParentBand;

    // SubDetail: its dataset, the sub-detail it repeats under (empty: the
    // report's records), its group header and footer bands (GroupHeader and
    // GroupFooter bands named here) and whether it prints when empty.
    QString DataSet;
    QString Master;
    QString HeaderBand;
    QString FooterBand;
    bool PrintIfEmpty = true;

    std::vector<FormItem> Items;
};

class FormDefinition
{
public:
    // The version this program writes and the newest it reads.
    static constexpr int FormatVersion = 1;
    // A stream larger than this is refused unread.
    static constexpr qint64 MaxStreamSize = 32 * 1024 * 1024;

    QString ReportTitle;
    QPageSize::PageSizeId PaperSize = QPageSize::A4;
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    double LeftMargin = 10;
    double RightMargin = 10;
    double TopMargin = 10;
    double BottomMargin = 10;
    // The dataset whose records the detail band prints; empty: once.
    QString DataSet;
    bool PrintIfEmpty = true;
    ReportOptions Options;
    FormFont Font;
    std::vector<FormBand> Bands;
    // The program's own texts kept with the layout (the designer keeps the
    // form's name here), written and read back in order.
    QStringList UserData;

    // Reads a stored form; raises FormError when it cannot be used
    // (Validate runs as part of it).
    static FormDefinition Load(const QByteArray &bytes);
    // Reads the device from its position to its end.
    static FormDefinition Load(QIODevice &device);
    QByteArray Save() const;
    // Raises std::runtime_error when the device does not take it all.
    void Save(QIODevice &device) const;

    // The checks Load makes, for a form made in memory: band and item names
    // unique where given, the links between bands resolvable, each band
    // type used as the engine allows, every expression parses, sizes sane.
    void Validate() const;

    // The datasets and functions the form names, upper case, each once.
    QStringList DataSetNames() const;
    QStringList FunctionNames() const;
    // The fields of the dataset that its texts and expressions read, upper
    // case, each once: what a module must read for the form to print.
    QStringList FieldNames(const QString &dataSet) const;

    FormBand *FindBand(const QString &name);
    const FormBand *FindBand(const QString &name) const;

    // Makes the form's bands and items on a report that has none yet and
    // sets its page, title and options. A dataset name that resolves to
    // nothing or a function that is not registered raises FormError before
    // anything is added.
    void Build(Report &report, const DataSetResolver &resolve,
        const FunctionRegistry &functions = Functions()) const;
};

} // namespace report
