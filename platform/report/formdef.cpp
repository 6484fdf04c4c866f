/*
 * Turns print forms into a text stream and back, checks them, and builds the bands and items of a
 * report from them. Load reads a header line and then JSON, in which each object goes through
 * JsonIn and must hold no unknown key; Save writes the same keys through JsonOut, so a key added
 * on one side is needed on the other. Bands refer to each other by name, and BandIndex turns those
 * names into positions for both the checks and the building. Build runs Validate again, since a
 * form can also be filled in by code, and resolves datasets, expressions and pictures before it
 * sets anything on the report. The steps after that rely on the checks: they look up linked bands
 * without testing that they exist.
 */
#include "platform/report/formdef.h"

#include "platform/report/formitems.h"

#include <QBuffer>
#include <QHash>
#include <QIODevice>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>

namespace report
{

// The text for what() is fixed here with an untranslated prefix. The bare detail is kept beside it
// so that Message() can put a translated prefix before the same detail.
FormError::FormError(const QString &detail)
    : std::runtime_error((QStringLiteral("Vigane trükivorm: ") + detail).toStdString())
    , m_detail(detail)
{
}

QString FormError::Message() const
{
    // Translated at each call, not when the error is made, so the prefix follows whatever
    // translate answers when the message is shown.
    return translate(QStringLiteral("Vigane trükivorm")) + QStringLiteral(": ") + m_detail;
}

QFont FormFont::ToFont() const
{
    QFont f;
    // An empty family leaves the family of a default QFont in place, so a form need not name one.
    if (!Family.isEmpty()) f.setFamily(Family);
    f.setPointSizeF(PointSize);
    f.setBold(Bold);
    f.setItalic(Italic);
    f.setUnderline(Underline);
    return f;
}

FormFont FormFont::FromFont(const QFont &font)
{
    FormFont f;
    f.Family = font.family();
    // Qt answers -1 for the point size of a font whose size was set in pixels. Such a font becomes
    // 8 points here, as ToFont needs a size above zero.
    f.PointSize = font.pointSizeF() > 0 ? font.pointSizeF() : 8;
    f.Bold = font.bold();
    f.Italic = font.italic();
    f.Underline = font.underline();
    return f;
}

namespace
{

// The space at the end belongs to the mark: the version digits follow it directly, up to the end
// of the first line.
const QByteArray FormMagic = QByteArrayLiteral("TOLVAR-TRYKIVORM ");
// Bounds positions and sizes both when a stream is read and in Validate. The sum of a position and
// a size stays within 200000 and so far inside the range of an int.
constexpr int MaxCoordinate = 100000;
constexpr int MaxImageSide = 10000;

// Names of the enumerations as the stream writes them.
template <class E> struct EnumName {
    E value;
    const char *name;
};

// These texts are stored in saved forms and compared exactly, case included. Changing one makes
// the forms that hold the old text unreadable; a new band type needs a line here to be saved under
// its own name.
const EnumName<BandType> BandTypeNames[] = {
    { BandType::PageHeader, "PageHeader" },
    { BandType::Title, "Title" },
    { BandType::ColumnHeader, "ColumnHeader" },
    { BandType::Detail, "Detail" },
    { BandType::SubDetail, "SubDetail" },
    { BandType::GroupHeader, "GroupHeader" },
    { BandType::GroupFooter, "GroupFooter" },
    { BandType::Summary, "Summary" },
    { BandType::PageFooter, "PageFooter" },
    { BandType::Child, "Child" },
};

const EnumName<FormItemKind> ItemKindNames[] = {
    { FormItemKind::Label, "Label" },
    { FormItemKind::DBText, "DBText" },
    { FormItemKind::Expression, "Expression" },
    { FormItemKind::SysData, "SysData" },
    { FormItemKind::Shape, "Shape" },
    { FormItemKind::Picture, "Picture" },
};

const EnumName<SysDataKind> SysDataNames[] = {
    { SysDataKind::ReportTitle, "ReportTitle" },
    { SysDataKind::DateTime, "DateTime" },
    { SysDataKind::Date, "Date" },
    { SysDataKind::Time, "Time" },
    { SysDataKind::PageNumber, "PageNumber" },
    { SysDataKind::DetailNo, "DetailNo" },
    { SysDataKind::DetailCount, "DetailCount" },
};

const EnumName<ShapeKind> ShapeNames[] = {
    { ShapeKind::Rectangle, "Rectangle" },
    { ShapeKind::HorizontalLine, "HorizontalLine" },
    { ShapeKind::VerticalLine, "VerticalLine" },
    { ShapeKind::Ellipse, "Ellipse" },
};

const EnumName<QPageLayout::Orientation> OrientationNames[] = {
    { QPageLayout::Portrait, "Portrait" },
    { QPageLayout::Landscape, "Landscape" },
};

// Horizontal alignments only; itemToJson masks off the vertical part before it looks a value up
// here.
const EnumName<Qt::Alignment> AlignmentNames[] = {
    { Qt::AlignLeft, "Left" },
    { Qt::AlignRight, "Right" },
    { Qt::AlignHCenter, "Center" },
};

// A value the table does not hold gets the first name instead of an error. A justified text, for
// example, is written as "Left".
template <class E, size_t N> QString nameOf(const EnumName<E> (&names)[N], E value)
{
    for (const auto &n : names)
        if (n.value == value) return QString::fromLatin1(n.name);
    return QString::fromLatin1(names[0].name);
}

// The index counts from zero and the label from one: an unnamed band at index 0 is "band 1".
QString bandLabel(const FormBand &band, size_t index)
{
    return band.Name.isEmpty() ? QStringLiteral("band %1").arg(index + 1)
                               : QStringLiteral("band %1").arg(band.Name);
}

// An empty name does not match, so callers use this one test for a missing name and a malformed
// one. KLIENT_2 matches, 2KLIENT does not. The pattern is compiled once, on the first call.
bool isIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

// Reads one JSON object of the stream; every key it holds must be taken,
// so that a stream holding anything unknown is refused rather than half
// understood.
class JsonIn
{
public:
    // The place is kept for the messages, so that every refusal can say which band, item, font or
    // frame of the stream it is about.
    JsonIn(const QJsonValue &value, QString where)
        : m_where(std::move(where))
    {
        if (!value.isObject()) throw FormError(QStringLiteral("%1 is not an object").arg(m_where));
        m_obj = value.toObject();
    }

    bool has(const char *key) const { return m_obj.contains(QLatin1String(key)); }

    // Marks the key as known before reading it, which is what done() later compares with. Taking a
    // key that is absent does no harm: it gives an undefined value, and done() looks only at keys
    // the object holds.
    QJsonValue take(const char *key)
    {
        m_taken.insert(QLatin1String(key));
        return m_obj.value(QLatin1String(key));
    }

    // The default stands in for an absent key only. A key that is present with a null or a number
    // is refused, so a damaged entry is not silently replaced by a default.
    QString str(const char *key, const QString &def = QString())
    {
        if (!has(key)) return def;
        const QJsonValue v = take(key);
        if (!v.isString()) fail(key, "text");
        return v.toString();
    }

    bool flag(const char *key, bool def)
    {
        if (!has(key)) return def;
        const QJsonValue v = take(key);
        if (!v.isBool()) fail(key, "true or false");
        return v.toBool();
    }

    // Both limits are allowed values. The range also goes into the message, and the temporary text
    // behind constData() lives until fail has thrown.
    double number(const char *key, double def, double low, double high)
    {
        if (!has(key)) return def;
        const QJsonValue v = take(key);
        if (!v.isDouble() || !std::isfinite(v.toDouble()) || v.toDouble() < low || v.toDouble() > high)
            fail(key, QStringLiteral("a number from %1 to %2").arg(low).arg(high).toLatin1().constData());
        return v.toDouble();
    }

    int integer(const char *key, int def, int low, int high)
    {
        // The range is checked first, as a double, so the conversion at the end cannot overflow as
        // long as low and high are ints. 12.0 is taken as 12, while 12.5 is refused.
        const double d = number(key, def, low, high);
        if (d != std::floor(d)) fail(key, "a whole number");
        return int(d);
    }

    QColor color(const char *key, const QColor &def)
    {
        if (!has(key)) return def;
        const QString text = str(key);
        // An empty text stands for no colour, an invalid QColor. It differs from an absent key,
        // which gives the default, and JsonOut::color writes it for an invalid colour.
        if (text.isEmpty()) return QColor();
        const QColor c = QColor::fromString(text);
        // QColor would also understand names such as "red"; the test for # refuses them, so the
        // stream has one notation for colours.
        if (!c.isValid() || !text.startsWith(QLatin1Char('#'))) fail(key, "a colour #rrggbb");
        return c;
    }

    template <class E, size_t N> E enumeration(const char *key, const EnumName<E> (&names)[N], E def)
    {
        if (!has(key)) return def;
        const QString text = str(key);
        // Compared case-sensitively. An unknown name is an error and not the default, since a band
        // or item of a kind this program does not know cannot be placed properly.
        for (const auto &n : names)
            if (text == QLatin1String(n.name)) return n.value;
        throw FormError(QStringLiteral("unknown %1 \"%2\" in %3").arg(QLatin1String(key), text, m_where));
    }

    QJsonArray array(const char *key)
    {
        // An absent list and an empty one come to the same, which lets bandToJson leave out an
        // empty "items".
        if (!has(key)) return {};
        const QJsonValue v = take(key);
        if (!v.isArray()) fail(key, "a list");
        return v.toArray();
    }

    // Refuses what was not taken.
    void done() const
    {
        // To be called after the last read of the object, as a key not yet taken counts as
        // unknown. Since the readers take keys by kind, this also refuses a known key in the wrong
        // place, such as "caption" on a Shape.
        for (auto it = m_obj.begin(); it != m_obj.end(); ++it)
            if (!m_taken.contains(it.key()))
                throw FormError(QStringLiteral("unknown entry \"%1\" in %2").arg(it.key(), m_where));
    }

    const QString &where() const { return m_where; }

private:
    // Being noreturn, it lets the readers go on after a failed test without a return of their own.
    [[noreturn]] void fail(const char *key, const char *what) const
    {
        throw FormError(
            QStringLiteral("\"%1\" in %2 must be %3").arg(QLatin1String(key), m_where, QLatin1String(what)));
    }

    QJsonObject m_obj;
    QString m_where;
    QSet<QString> m_taken;
};

// Writes only what differs from the defaults, so that a stream stays small
// and a later version's new entries have a default to fall back to.
class JsonOut
{
public:
    template <class T> void put(const char *key, const T &value, const T &def)
    {
        // Value and default must have the same type, one that QJsonValue can be made from. Leaving
        // an entry out is right only while the reading side falls back to the same default.
        if (!(value == def)) m_obj.insert(QLatin1String(key), QJsonValue(value));
    }
    void color(const char *key, const QColor &value, const QColor &def)
    {
        if (value == def) return;
        // The alpha is written only when it is not full: opaque red is #ff0000, red with alpha 128
        // is #80ff0000. An invalid colour becomes the empty text that JsonIn::color reads back as
        // no colour.
        m_obj.insert(QLatin1String(key),
            value.isValid() ? value.name(value.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb)
                            : QString());
    }
    template <class E, size_t N>
    void enumeration(const char *key, const EnumName<E> (&names)[N], E value, E def)
    {
        if (value != def) m_obj.insert(QLatin1String(key), nameOf(names, value));
    }
    // Writes without comparing to a default. It serves entries the reader requires, such as "kind"
    // and "type", and nested objects and lists.
    void value(const char *key, const QJsonValue &v) { m_obj.insert(QLatin1String(key), v); }
    QJsonObject obj() const { return m_obj; }

private:
    QJsonObject m_obj;
};

// --- fonts, frames ------------------------------------------------------------------

QJsonObject fontToJson(const FormFont &f)
{
    // A font equal to the defaults gives an empty object. The callers still write it, so an item
    // or band with a font of its own keeps having one after loading and does not fall back to the
    // band's or report's font.
    const FormFont def;
    JsonOut o;
    o.put("family", f.Family, def.Family);
    o.put("size", f.PointSize, def.PointSize);
    o.put("bold", f.Bold, def.Bold);
    o.put("italic", f.Italic, def.Italic);
    o.put("underline", f.Underline, def.Underline);
    return o.obj();
}

FormFont fontFromJson(const QJsonValue &v, const QString &where)
{
    JsonIn in(v, QStringLiteral("the font of %1").arg(where));
    FormFont f;
    f.Family = in.str("family");
    // The lower limit of 1 keeps the size positive, as ToFont needs for setPointSizeF.
    f.PointSize = in.number("size", f.PointSize, 1, 500);
    f.Bold = in.flag("bold", false);
    f.Italic = in.flag("italic", false);
    f.Underline = in.flag("underline", false);
    in.done();
    return f;
}

// Lets frameToJson compare a whole frame with a default one. A field added to Frame must be
// compared here too, or a frame differing only in that field would not be saved.
bool operator==(const Frame &a, const Frame &b)
{
    return a.DrawTop == b.DrawTop && a.DrawBottom == b.DrawBottom && a.DrawLeft == b.DrawLeft
        && a.DrawRight == b.DrawRight && a.Width == b.Width && a.Color == b.Color;
}

void frameToJson(JsonOut &out, const Frame &f)
{
    // An unchanged frame leaves no entry at all, and frameFromJson gives a default frame when the
    // entry is absent.
    if (f == Frame()) return;
    const Frame def;
    JsonOut o;
    o.put("top", f.DrawTop, def.DrawTop);
    o.put("bottom", f.DrawBottom, def.DrawBottom);
    o.put("left", f.DrawLeft, def.DrawLeft);
    o.put("right", f.DrawRight, def.DrawRight);
    o.put("width", f.Width, def.Width);
    o.color("color", f.Color, def.Color);
    out.value("frame", o.obj());
}

// Gets the reader of the owner and not the value, so that "frame" is marked as taken there and the
// message can name the owner.
Frame frameFromJson(JsonIn &parent)
{
    Frame f;
    if (!parent.has("frame")) return f;
    JsonIn in(parent.take("frame"), QStringLiteral("the frame of %1").arg(parent.where()));
    f.DrawTop = in.flag("top", false);
    f.DrawBottom = in.flag("bottom", false);
    f.DrawLeft = in.flag("left", false);
    f.DrawRight = in.flag("right", false);
    f.Width = in.integer("width", f.Width, 0, 100);
    f.Color = in.color("color", f.Color);
    in.done();
    return f;
}

// --- pictures -----------------------------------------------------------------------

// Only PNG and JPEG of a sane size are read; anything else is not a picture
// of a print form.
QImage decodePicture(const QByteArray &bytes, const QString &where)
{
    // The format is told from the first bytes and handed to the reader. Empty data matches neither
    // signature and is refused as well, so a Picture item must hold a picture.
    QByteArray format;
    if (bytes.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)))
        format = "png";
    else if (bytes.startsWith(QByteArray("\xFF\xD8\xFF", 3)))
        format = "jpeg";
    else
        throw FormError(QStringLiteral("the picture of %1 is not PNG or JPEG").arg(where));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The size comes from the header of the picture. It is tested before read(), so a small file
    // that declares huge dimensions is refused before its pixels take up memory.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > MaxImageSide || size.height() > MaxImageSide)
        throw FormError(QStringLiteral("the picture of %1 cannot be read").arg(where));
    QImage image = reader.read();
    if (image.isNull()) throw FormError(QStringLiteral("the picture of %1 cannot be read").arg(where));
    return image;
}

// --- items --------------------------------------------------------------------------

bool isText(FormItemKind kind)
{
    // Decides for both itemToJson and itemFromJson which kinds have the text settings. Because one
    // function serves both, the keys written for a kind are the keys accepted for it.
    return kind == FormItemKind::Label || kind == FormItemKind::DBText || kind == FormItemKind::Expression
        || kind == FormItemKind::SysData;
}

QJsonObject itemToJson(const FormItem &item)
{
    const FormItem def;
    JsonOut o;
    // The kind is written even when it is the default one, since itemFromJson refuses an item
    // without it.
    o.value("kind", nameOf(ItemKindNames, item.Kind));
    o.put("name", item.Name, def.Name);
    o.put("left", item.Left, def.Left);
    o.put("top", item.Top, def.Top);
    o.put("width", item.Width, def.Width);
    o.put("height", item.Height, def.Height);
    o.put("enabled", item.Enabled, def.Enabled);
    frameToJson(o, item.Frame);
    if (isText(item.Kind)) {
        // The vertical flags are dropped before the comparison; otherwise a left-aligned text with
        // a vertical flag would count as different from the default.
        const Qt::Alignment h = item.Alignment & Qt::AlignHorizontal_Mask;
        o.enumeration("alignment", AlignmentNames, h, Qt::Alignment(Qt::AlignLeft));
        // A DBText has false as its default here, the other text kinds the default of FormItem.
        // itemFromJson makes the same choice; if the two differed, a left out entry would come
        // back as the opposite setting.
        o.put("autoSize", item.AutoSize, item.Kind == FormItemKind::DBText ? false : def.AutoSize);
        o.put("autoStretch", item.AutoStretch, def.AutoStretch);
        o.put("wordWrap", item.WordWrap, def.WordWrap);
        o.put("transparent", item.Transparent, def.Transparent);
        o.color("backColor", item.BackColor, def.BackColor);
        if (item.Font) o.value("font", fontToJson(*item.Font));
    }
    switch (item.Kind) {
    case FormItemKind::Label:
        o.put("caption", item.Caption, def.Caption);
        break;
    case FormItemKind::DBText:
        // Both names are written even when empty, as a DBText cannot do without them; Validate
        // refuses the item if either is missing.
        o.value("dataSet", item.DataSet);
        o.value("dataField", item.DataField);
        break;
    case FormItemKind::Expression:
        o.value("expression", item.Expression);
        o.put("mask", item.Mask, def.Mask);
        break;
    case FormItemKind::SysData:
        o.enumeration("data", SysDataNames, item.Data, def.Data);
        o.put("text", item.Text, def.Text);
        break;
    case FormItemKind::Shape:
        o.enumeration("shape", ShapeNames, item.Shape, def.Shape);
        o.put("penWidth", item.PenWidth, def.PenWidth);
        o.color("penColor", item.PenColor, def.PenColor);
        o.color("brushColor", item.BrushColor, def.BrushColor);
        break;
    case FormItemKind::Picture:
        // JSON holds text only, so the bytes go in as base64, four characters for each three
        // bytes. The result is pure ASCII and loses nothing as Latin-1.
        o.value("picture", QString::fromLatin1(item.Picture.toBase64()));
        o.put("stretch", item.Stretch, def.Stretch);
        break;
    }
    return o.obj();
}

FormItem itemFromJson(const QJsonValue &v, const QString &where)
{
    FormItem item;
    {
        // A first reader fetches just the name, so that the messages of the second one can name
        // the item. It does not call done(), having looked at nothing else.
        JsonIn probe(v, where);
        item.Name = probe.str("name");
    }
    JsonIn in(v, item.Name.isEmpty() ? where : QStringLiteral("item %1").arg(item.Name));
    // The name was taken by the other reader; without marking it here as well, done() would refuse
    // it as unknown.
    in.take("name");
    // Tested separately because enumeration would quietly give the default kind for an absent key.
    if (!in.has("kind")) throw FormError(QStringLiteral("%1 has no kind").arg(in.where()));
    item.Kind = in.enumeration("kind", ItemKindNames, item.Kind);
    item.Left = in.integer("left", item.Left, -MaxCoordinate, MaxCoordinate);
    item.Top = in.integer("top", item.Top, -MaxCoordinate, MaxCoordinate);
    item.Width = in.integer("width", item.Width, 0, MaxCoordinate);
    item.Height = in.integer("height", item.Height, 0, MaxCoordinate);
    item.Enabled = in.flag("enabled", item.Enabled);
    item.Frame = frameFromJson(in);
    // The kind must be known by now: it decides which keys are taken, and what is left over is
    // refused at the end.
    if (isText(item.Kind)) {
        item.Alignment = in.enumeration("alignment", AlignmentNames, Qt::Alignment(Qt::AlignLeft));
        item.AutoSize = in.flag("autoSize", item.Kind == FormItemKind::DBText ? false : item.AutoSize);
        item.AutoStretch = in.flag("autoStretch", item.AutoStretch);
        item.WordWrap = in.flag("wordWrap", item.WordWrap);
        item.Transparent = in.flag("transparent", item.Transparent);
        item.BackColor = in.color("backColor", item.BackColor);
        if (in.has("font")) item.Font = fontFromJson(in.take("font"), in.where());
    }
    switch (item.Kind) {
    case FormItemKind::Label:
        item.Caption = in.str("caption");
        break;
    case FormItemKind::DBText:
        item.DataSet = in.str("dataSet");
        item.DataField = in.str("dataField");
        break;
    case FormItemKind::Expression:
        item.Expression = in.str("expression");
        item.Mask = in.str("mask");
        break;
    case FormItemKind::SysData:
        item.Data = in.enumeration("data", SysDataNames, item.Data);
        item.Text = in.str("text");
        break;
    case FormItemKind::Shape:
        item.Shape = in.enumeration("shape", ShapeNames, item.Shape);
        item.PenWidth = in.integer("penWidth", item.PenWidth, 0, 100);
        item.PenColor = in.color("penColor", item.PenColor);
        item.BrushColor = in.color("brushColor", item.BrushColor);
        break;
    case FormItemKind::Picture: {
        const QString text = in.str("picture");
        // By default Qt skips characters that are not base64. With this option they are an error,
        // so a damaged picture is refused here and not decoded to other bytes.
        auto decoded = QByteArray::fromBase64Encoding(
            text.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) throw FormError(QStringLiteral("the picture of %1 cannot be read").arg(in.where()));
        // Kept as the encoded file, so that saving writes the same bytes again. The image itself
        // is decoded in Validate, and once more in Build.
        item.Picture = *decoded;
        item.Stretch = in.flag("stretch", item.Stretch);
        break;
    }
    }
    in.done();
    return item;
}

// --- bands --------------------------------------------------------------------------

QJsonObject bandToJson(const FormBand &band)
{
    const FormBand def;
    JsonOut o;
    o.value("type", nameOf(BandTypeNames, band.Type));
    o.put("name", band.Name, def.Name);
    o.put("height", band.Height, def.Height);
    o.put("enabled", band.Enabled, def.Enabled);
    o.put("forceNewPage", band.ForceNewPage, def.ForceNewPage);
    if (band.Font) o.value("font", fontToJson(*band.Font));
    frameToJson(o, band.Frame);
    // Written for child bands alone, as bandFromJson takes the key only for them. Written for
    // another type, it would make the saved form unreadable. The sub-detail entries below follow
    // the same rule.
    if (band.Type == BandType::Child) o.value("parentBand", band.ParentBand);
    if (band.Type == BandType::SubDetail) {
        o.value("dataSet", band.DataSet);
        o.put("master", band.Master, def.Master);
        o.put("headerBand", band.HeaderBand, def.HeaderBand);
        o.put("footerBand", band.FooterBand, def.FooterBand);
        o.put("printIfEmpty", band.PrintIfEmpty, def.PrintIfEmpty);
    }
    QJsonArray items;
    for (const FormItem &item : band.Items)
        items.append(itemToJson(item));
    if (!items.isEmpty()) o.value("items", items);
    return o.obj();
}

FormBand bandFromJson(const QJsonValue &v, size_t index)
{
    FormBand band;
    {
        // The name is read ahead for the messages, as in itemFromJson. The index counts from zero,
        // the label from one.
        JsonIn probe(v, QStringLiteral("band %1").arg(index + 1));
        band.Name = probe.str("name");
    }
    JsonIn in(v, bandLabel(band, index));
    in.take("name");
    if (!in.has("type")) throw FormError(QStringLiteral("%1 has no type").arg(in.where()));
    band.Type = in.enumeration("type", BandTypeNames, band.Type);
    band.Height = in.integer("height", band.Height, 0, MaxCoordinate);
    band.Enabled = in.flag("enabled", band.Enabled);
    band.ForceNewPage = in.flag("forceNewPage", band.ForceNewPage);
    if (in.has("font")) band.Font = fontFromJson(in.take("font"), in.where());
    band.Frame = frameFromJson(in);
    if (band.Type == BandType::Child) band.ParentBand = in.str("parentBand");
    if (band.Type == BandType::SubDetail) {
        band.DataSet = in.str("dataSet");
        band.Master = in.str("master");
        band.HeaderBand = in.str("headerBand");
        band.FooterBand = in.str("footerBand");
        band.PrintIfEmpty = in.flag("printIfEmpty", band.PrintIfEmpty);
    }
    const QJsonArray items = in.array("items");
    // An item without a name is known in messages by its place: the second item of an unnamed
    // first band is "item 2 of band 1".
    for (qsizetype i = 0; i < items.size(); ++i)
        band.Items.push_back(itemFromJson(
            items.at(i), QStringLiteral("item %1 of %2").arg(i + 1).arg(bandLabel(band, index))));
    in.done();
    return band;
}

// The band types a form may hold once. Sub-detail bands, group headers and footers and child bands
// may repeat.
bool singleBandType(BandType type)
{
    switch (type) {
    case BandType::PageHeader:
    case BandType::Title:
    case BandType::ColumnHeader:
    case BandType::Detail:
    case BandType::Summary:
    case BandType::PageFooter:
        return true;
    default:
        return false;
    }
}

QString upperName(const QString &name)
{
    // The form in which names are compared and kept as keys: " klient " and "KLIENT" are one name.
    // A name of spaces alone becomes empty.
    return name.trimmed().toUpper();
}

// The bands by name, found as FindBand finds them, without scanning the
// form for each link: a form of many bands linked in long chains would
// otherwise take a scan per link of each chain walked. Qt folds the case of
// a text letter by letter, the way it compares texts ignoring case, so the
// folded name finds exactly the bands FindBand would.
class BandIndex
{
public:
    // Keeps a reference to the bands and positions in them, so the vector must outlive the index
    // and must not change while it is used.
    explicit BandIndex(const std::vector<FormBand> &bands)
        : m_bands(bands)
    {
        m_first.reserve(qsizetype(bands.size()));
        for (size_t i = 0; i < bands.size(); ++i)
            if (!bands[i].Name.isEmpty()) {
                const QString key = bands[i].Name.toCaseFolded();
                // The first of several bands with the same name wins, as in FindBand. Validate
                // makes an index before it has checked for duplicates, so they can occur here.
                if (!m_first.contains(key)) m_first.insert(key, i);
            }
    }

    // The index of the first band of the name, or npos.
    size_t find(const QString &name) const { return m_first.value(name.toCaseFolded(), npos); }
    const FormBand *band(const QString &name) const
    {
        // An empty name gives npos, since unnamed bands are not entered; a link left empty
        // therefore leads to no band.
        const size_t i = find(name);
        return i == npos ? nullptr : &m_bands[i];
    }

    static constexpr size_t npos = size_t(-1);

private:
    const std::vector<FormBand> &m_bands;
    QHash<QString, size_t> m_first;
};

} // namespace

// --- the form -----------------------------------------------------------------------

FormBand *FormDefinition::FindBand(const QString &name)
{
    // Unnamed bands are skipped, so asking for an empty name gives nullptr and not the first band
    // without a name.
    for (FormBand &band : Bands)
        if (!band.Name.isEmpty() && band.Name.compare(name, Qt::CaseInsensitive) == 0) return &band;
    return nullptr;
}

const FormBand *FormDefinition::FindBand(const QString &name) const
{
    // The other overload only reads the form, so taking away the const here changes nothing.
    return const_cast<FormDefinition *>(this)->FindBand(name);
}

QByteArray FormDefinition::Save() const
{
    const FormDefinition def;
    JsonOut o;
    o.put("reportTitle", ReportTitle, def.ReportTitle);
    // The paper is stored by its key, a text, and not by the number of the enumeration, so a saved
    // form does not depend on how Qt numbers its sizes.
    o.put("paper", QPageSize::key(PaperSize), QPageSize::key(def.PaperSize));
    o.enumeration("orientation", OrientationNames, Orientation, def.Orientation);
    o.put("leftMargin", LeftMargin, def.LeftMargin);
    o.put("rightMargin", RightMargin, def.RightMargin);
    o.put("topMargin", TopMargin, def.TopMargin);
    o.put("bottomMargin", BottomMargin, def.BottomMargin);
    o.put("dataSet", DataSet, def.DataSet);
    o.put("printIfEmpty", PrintIfEmpty, def.PrintIfEmpty);
    o.put("firstPageHeader", Options.FirstPageHeader, def.Options.FirstPageHeader);
    o.put("lastPageFooter", Options.LastPageFooter, def.Options.LastPageFooter);
    if (!(Font == def.Font)) o.value("font", fontToJson(Font));
    QJsonArray bands;
    for (const FormBand &band : Bands)
        bands.append(bandToJson(band));
    o.value("bands", bands);
    if (!UserData.isEmpty()) o.value("userData", QJsonArray::fromStringList(UserData));
    // The header line stands before the JSON and not in it, so that Load can tell a foreign or
    // newer stream before it parses anything.
    return FormMagic + QByteArray::number(FormatVersion) + '\n'
        + QJsonDocument(o.obj()).toJson(QJsonDocument::Indented);
}

void FormDefinition::Save(QIODevice &device) const
{
    // The stream is put together in memory first; a write that takes fewer bytes than given counts
    // as a failure.
    const QByteArray bytes = Save();
    if (device.write(bytes) != bytes.size())
        throw std::runtime_error(QStringLiteral("The print form could not be written: %1")
                                     .arg(device.errorString())
                                     .toStdString());
}

FormDefinition FormDefinition::Load(QIODevice &device)
{
    // Reads at most one byte more than is allowed. That byte is enough for the other Load to see
    // that the form is too large, without taking in the whole device.
    const QByteArray bytes = device.read(MaxStreamSize + 1);
    return Load(bytes);
}

FormDefinition FormDefinition::Load(const QByteArray &bytes)
{
    if (bytes.size() > MaxStreamSize) throw FormError(QStringLiteral("the form is too large"));
    if (!bytes.startsWith(FormMagic)) throw FormError(QStringLiteral("not a print form of this program"));
    const qsizetype eol = bytes.indexOf('\n');
    if (eol < 0) throw FormError(QStringLiteral("the form is cut short"));
    bool ok = false;
    // The mark has 17 characters. In a stream beginning with the mark, "1" and a line end, the
    // line end is at 18, the version is the one character at 17, and the JSON starts at 19.
    const QByteArray versionText = bytes.mid(FormMagic.size(), eol - FormMagic.size()).trimmed();
    const int version = versionText.toInt(&ok);
    if (!ok || version < 1) throw FormError(QStringLiteral("the form has no version"));
    // Tested before the JSON is parsed, so that a newer form gives this message and not a
    // complaint about an entry this program does not know.
    if (version > FormatVersion)
        throw FormError(translate(QStringLiteral("Trükivormi formaat on uuem kui kasutatav programm")));

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes.mid(eol + 1), &error);
    // The parser counts from the start of the JSON. Adding the header line gives the place in the
    // whole stream: a line end at 18 and an offset of 5 make byte 24.
    if (error.error != QJsonParseError::NoError)
        throw FormError(QStringLiteral("%1 at byte %2").arg(error.errorString()).arg(eol + 1 + error.offset));
    if (!doc.isObject()) throw FormError(QStringLiteral("the form is not an object"));
    JsonIn in(doc.object(), QStringLiteral("the form"));

    FormDefinition form;
    form.ReportTitle = in.str("reportTitle");
    if (in.has("paper")) {
        const QString key = in.str("paper");
        bool found = false;
        // Qt gives a key for an id, so the ids are tried one by one until the keys match.
        for (int id = 0; id <= int(QPageSize::LastPageSize); ++id)
            if (QPageSize::key(QPageSize::PageSizeId(id)) == key) {
                form.PaperSize = QPageSize::PageSizeId(id);
                found = true;
                break;
            }
        // Custom has a key as well, but no size of its own, and checkPage needs one to test the
        // margins.
        if (!found || form.PaperSize == QPageSize::Custom)
            throw FormError(QStringLiteral("unknown paper \"%1\"").arg(key));
    }
    form.Orientation = in.enumeration("orientation", OrientationNames, form.Orientation);
    // Each margin is only held within a wide range here, in millimetres. Whether the margins fit
    // the paper is seen in checkPage, once paper and orientation are both known.
    form.LeftMargin = in.number("leftMargin", form.LeftMargin, 0, 500);
    form.RightMargin = in.number("rightMargin", form.RightMargin, 0, 500);
    form.TopMargin = in.number("topMargin", form.TopMargin, 0, 500);
    form.BottomMargin = in.number("bottomMargin", form.BottomMargin, 0, 500);
    form.DataSet = in.str("dataSet");
    form.PrintIfEmpty = in.flag("printIfEmpty", form.PrintIfEmpty);
    form.Options.FirstPageHeader = in.flag("firstPageHeader", false);
    form.Options.LastPageFooter = in.flag("lastPageFooter", false);
    if (in.has("font")) form.Font = fontFromJson(in.take("font"), QStringLiteral("the form"));
    const QJsonArray bands = in.array("bands");
    for (qsizetype i = 0; i < bands.size(); ++i)
        form.Bands.push_back(bandFromJson(bands.at(i), size_t(i)));
    const QJsonArray userData = in.array("userData");
    for (const QJsonValue &v : userData) {
        if (!v.isString()) throw FormError(QStringLiteral("\"userData\" must hold texts"));
        form.UserData.append(v.toString());
    }
    in.done();
    // Done when the whole form is read, because a band may name a parent, master, header or footer
    // that stands later in the form.
    form.Validate();
    return form;
}

namespace
{

// What each band's chain of parents or masters comes to, found once per
// band and shared by every band whose chain runs through it.
class BandChains
{
public:
    // Unknown is a band not yet reached and Walking one on the path being followed now; the others
    // are final. No band stays at Walking after a walk, so meeting one means the path has come
    // back to itself.
    enum class Chain : char { Unknown, Walking, Ends, Loops, BadMaster };

    BandChains(const std::vector<FormBand> &bands, const BandIndex &index)
        : m_bands(bands)
        , m_index(index)
        , m_parent(bands.size(), Chain::Unknown)
        , m_master(bands.size(), Chain::Unknown)
        , m_badMaster(bands.size())
    {
    }

    // A chain of child bands must end at a band that is no child.
    Chain childChain(size_t start)
    {
        std::vector<size_t> path;
        Chain result = Chain::Ends;
        // Stops at a band that is no child, and also at a name that leads nowhere. Both count as
        // Ends: a missing parent is reported by BandCheck::band for the band that names it.
        for (size_t i = start; i != BandIndex::npos && m_bands[i].Type == BandType::Child;
             i = m_index.find(m_bands[i].ParentBand)) {
            if (m_parent[i] == Chain::Walking) result = Chain::Loops;
            if (m_parent[i] != Chain::Unknown) {
                if (m_parent[i] != Chain::Walking) result = m_parent[i];
                break;
            }
            m_parent[i] = Chain::Walking;
            path.push_back(i);
        }
        // The bands leading into a loop get Loops too. If A follows B, B follows C and C follows
        // B, the walk from A meets B again, and A, B and C are all marked.
        for (const size_t i : path)
            m_parent[i] = result;
        return result;
    }

    // Each master a sub-detail band, and no band its own master however far
    // removed; a bad master further up the chain is named for every band
    // below it (badMaster).
    Chain masterOf(size_t start)
    {
        std::vector<size_t> path;
        Chain result = Chain::Ends;
        QString bad;
        for (size_t i = start; !m_bands[i].Master.isEmpty();) {
            if (m_master[i] == Chain::Walking) {
                result = Chain::Loops;
                break;
            }
            // This band was answered by an earlier walk. Its bad name is taken over with the
            // result, so the message names the real cause and not the nearest link.
            if (m_master[i] != Chain::Unknown) {
                result = m_master[i];
                bad = m_badMaster[i];
                break;
            }
            m_master[i] = Chain::Walking;
            path.push_back(i);
            const size_t master = m_index.find(m_bands[i].Master);
            // A walk goes on only through sub-detail bands. If D3 has master D2 and D2 names a
            // Detail band X, both get BadMaster with the name X.
            if (master == BandIndex::npos || m_bands[master].Type != BandType::SubDetail) {
                result = Chain::BadMaster;
                bad = m_bands[i].Master;
                break;
            }
            i = master;
        }
        for (const size_t i : path) {
            m_master[i] = result;
            m_badMaster[i] = bad;
        }
        return result;
    }

    // Holds a name only after masterOf has given BadMaster for the band, and is empty otherwise.
    const QString &badMaster(size_t i) const { return m_badMaster[i]; }

private:
    const std::vector<FormBand> &m_bands;
    const BandIndex &m_index;
    std::vector<Chain> m_parent;
    std::vector<Chain> m_master;
    std::vector<QString> m_badMaster;
};

void checkPage(const FormDefinition &form)
{
    // Qt gives the size of the paper upright, so width and height change places for a landscape
    // page. A4 is 210 by 297 mm; lying down, its left and right margins must come to less than
    // 297.
    const QSizeF paper = QPageSize(form.PaperSize).size(QPageSize::Millimeter);
    const double width = form.Orientation == QPageLayout::Landscape ? paper.height() : paper.width();
    const double height = form.Orientation == QPageLayout::Landscape ? paper.width() : paper.height();
    if (form.LeftMargin < 0 || form.RightMargin < 0 || form.TopMargin < 0 || form.BottomMargin < 0
        || form.LeftMargin + form.RightMargin >= width || form.TopMargin + form.BottomMargin >= height)
        throw FormError(QStringLiteral("the margins leave no room on the page"));
    // An empty name is allowed: Build then gives the report no dataset.
    if (!form.DataSet.isEmpty() && !isIdentifier(form.DataSet))
        throw FormError(QStringLiteral("\"%1\" is not a dataset name").arg(form.DataSet));
}

// What is checked of every band, across the bands: the names given once,
// the bands a form has one of, each child band's parent.
struct BandCheck {
    // Refers to the index that Validate holds, which must live as long as the check.
    const BandIndex &index;
    BandChains chains;
    // The sub-detail bands naming each group header and footer.
    std::map<QString, int> headerOwners;
    // Counted by upper-case name, to find headers and footers claimed by no sub-detail band or by
    // several.
    std::map<QString, int> footerOwners;
    QSet<QString> bandNames;
    QSet<QString> itemNames;
    QSet<BandType> singles;
    std::map<QString, int> childrenOf;

    BandCheck(const std::vector<FormBand> &bands, const BandIndex &bandIndex)
        : index(bandIndex)
        , chains(bands, bandIndex)
    {
        // Counted before any band is checked, since a group header may stand before the sub-detail
        // band that names it. Bands without a header or footer are counted under the empty name.
        for (const FormBand &b : bands)
            if (b.Type == BandType::SubDetail) {
                ++headerOwners[upperName(b.HeaderBand)];
                ++footerOwners[upperName(b.FooterBand)];
            }
    }

    void band(const FormBand &band, size_t i, const QString &label);
    void subDetail(const FormBand &band, size_t i, const QString &label);
    void item(const FormItem &item, const QString &itemLabel);
};

// To be called once for each band, as the sets of names and types grow from call to call; a second
// call for a named band would report it as a duplicate.
void BandCheck::band(const FormBand &band, size_t i, const QString &label)
{
    if (!band.Name.isEmpty()) {
        if (bandNames.contains(upperName(band.Name)))
            throw FormError(QStringLiteral("%1 is named twice").arg(label));
        bandNames.insert(upperName(band.Name));
    }
    if (singleBandType(band.Type)) {
        if (singles.contains(band.Type))
            throw FormError(QStringLiteral("%1: a form has one band of type %2")
                                .arg(label, nameOf(BandTypeNames, band.Type)));
        singles.insert(band.Type);
    }
    if (band.Height < 0 || band.Height > MaxCoordinate)
        throw FormError(QStringLiteral("%1: bad height").arg(label));
    // A link on a band of the wrong type is refused and not ignored: bandToJson would leave it
    // out, and the form would change on being saved.
    if (band.Type != BandType::Child && !band.ParentBand.isEmpty())
        throw FormError(QStringLiteral("%1 is not a child band").arg(label));
    if (band.Type != BandType::SubDetail
        && !(band.DataSet.isEmpty() && band.Master.isEmpty() && band.HeaderBand.isEmpty()
            && band.FooterBand.isEmpty()))
        throw FormError(QStringLiteral("%1 is not a sub-detail band").arg(label));
    if (band.Type == BandType::Child) {
        const FormBand *parent = index.band(band.ParentBand);
        // Comparing addresses works because the index points into the same vector the bands are
        // passed from. A band naming itself is caught here, longer loops below.
        if (band.ParentBand.isEmpty() || !parent || parent == &band)
            throw FormError(QStringLiteral("%1 has no band to follow").arg(label));
        // A band has at most one child band directly after it; further ones must follow that
        // child, so children form a chain and not a fan.
        if (++childrenOf[upperName(band.ParentBand)] > 1)
            throw FormError(QStringLiteral("%1: band %2 has another child band").arg(label, band.ParentBand));
        // Catches bands that follow each other in a circle, such as B after C and C after B.
        // childBandsInOrder would walk such a circle without end.
        if (chains.childChain(i) == BandChains::Chain::Loops)
            throw FormError(QStringLiteral("%1 follows itself").arg(label));
    }
    if (band.Type == BandType::SubDetail) subDetail(band, i, label);
    if (band.Type == BandType::GroupHeader || band.Type == BandType::GroupFooter) {
        const auto &owners = band.Type == BandType::GroupHeader ? headerOwners : footerOwners;
        // An unnamed group band is kept from the lookup, as it would otherwise match the count
        // gathered under the empty name.
        const auto named = band.Name.isEmpty() ? owners.end() : owners.find(upperName(band.Name));
        // Exactly one owner: with none the band would have nothing to belong to, and with two it
        // would be unclear which.
        if (named == owners.end() || named->second != 1)
            throw FormError(QStringLiteral("%1 belongs to no one sub-detail band").arg(label));
    }
    for (size_t j = 0; j < band.Items.size(); ++j) {
        const FormItem &it = band.Items[j];
        item(it,
            it.Name.isEmpty() ? QStringLiteral("item %1 of %2").arg(j + 1).arg(label)
                              : QStringLiteral("item %1").arg(it.Name));
    }
}

void BandCheck::subDetail(const FormBand &band, size_t i, const QString &label)
{
    if (!isIdentifier(band.DataSet)) throw FormError(QStringLiteral("%1 has no dataset").arg(label));
    // The answer covers the whole chain, so a fault several masters up is reported already at the
    // first band below it that is checked.
    const BandChains::Chain masters = chains.masterOf(i);
    if (masters == BandChains::Chain::BadMaster)
        throw FormError(
            QStringLiteral("%1: its master %2 is no sub-detail band").arg(label, chains.badMaster(i)));
    if (masters == BandChains::Chain::Loops)
        throw FormError(QStringLiteral("%1 is its own master").arg(label));
    // Checks that the named band exists and has the right type. That no other sub-detail band
    // names it too is checked when the header's own turn comes in band().
    const FormBand *header = band.HeaderBand.isEmpty() ? nullptr : index.band(band.HeaderBand);
    if (!band.HeaderBand.isEmpty() && (!header || header->Type != BandType::GroupHeader))
        throw FormError(QStringLiteral("%1: %2 is no group header band").arg(label, band.HeaderBand));
    const FormBand *footer = band.FooterBand.isEmpty() ? nullptr : index.band(band.FooterBand);
    if (!band.FooterBand.isEmpty() && (!footer || footer->Type != BandType::GroupFooter))
        throw FormError(QStringLiteral("%1: %2 is no group footer band").arg(label, band.FooterBand));
}

void BandCheck::item(const FormItem &item, const QString &itemLabel)
{
    if (!item.Name.isEmpty()) {
        // The set belongs to the whole check and not to a band, so two items of one name are
        // refused even in different bands.
        if (itemNames.contains(upperName(item.Name)))
            throw FormError(QStringLiteral("%1 is named twice").arg(itemLabel));
        itemNames.insert(upperName(item.Name));
    }
    // itemFromJson holds these limits for a loaded form; here they cover a form filled in by code.
    if (qAbs(item.Left) > MaxCoordinate || qAbs(item.Top) > MaxCoordinate || item.Width < 0 || item.Height < 0
        || item.Width > MaxCoordinate || item.Height > MaxCoordinate)
        throw FormError(QStringLiteral("%1: bad position or size").arg(itemLabel));
    switch (item.Kind) {
    case FormItemKind::DBText:
        if (!isIdentifier(item.DataSet) || !isIdentifier(item.DataField))
            throw FormError(QStringLiteral("%1 names no dataset field").arg(itemLabel));
        break;
    case FormItemKind::Expression:
        try {
            // Only the syntax is checked and the result is thrown away. Whether the datasets and
            // functions exist is known in Build, which is given the means to look them up.
            Expression::Parse(item.Expression);
        } catch (const ExpressionError &e) {
            throw FormError(QStringLiteral("%1: %2").arg(itemLabel, e.message()));
        }
        break;
    case FormItemKind::Picture:
        // Decoded just to see that it can be; the image is dropped and the bytes stay in the item.
        decodePicture(item.Picture, itemLabel);
        break;
    default:
        break;
    }
}

} // namespace

void FormDefinition::Validate() const
{
    checkPage(*this);
    const BandIndex index(Bands);
    BandCheck check(Bands, index);
    // The first fault found ends the check with a FormError, so a form with several faults shows
    // them one at a time.
    for (size_t i = 0; i < Bands.size(); ++i)
        check.band(Bands[i], i, bandLabel(Bands[i], i));
}

// Gives each name once, upper case, in the order the form first mentions it. resolveForm asks for
// the datasets by this list, so a place where a form can name a dataset must be added here too.
QStringList FormDefinition::DataSetNames() const
{
    QStringList names;
    QSet<QString> seen;
    auto add = [&](const QString &name) {
        const QString upper = upperName(name);
        if (!upper.isEmpty() && !seen.contains(upper)) {
            seen.insert(upper);
            names.append(upper);
        }
    };
    add(DataSet);
    for (const FormBand &band : Bands) {
        add(band.DataSet);
        for (const FormItem &item : band.Items) {
            if (item.Kind == FormItemKind::DBText) add(item.DataSet);
            if (item.Kind == FormItemKind::Expression) {
                try {
                    // An expression that does not parse adds no names and is no error here, so the
                    // list can also be asked of a form that has not passed Validate.
                    for (const QString &n : Expression::Parse(item.Expression).DataSetNames())
                        add(n);
                } catch (const ExpressionError &) {
                }
            }
        }
    }
    return names;
}

QStringList FormDefinition::FunctionNames() const
{
    QStringList names;
    QSet<QString> seen;
    for (const FormBand &band : Bands)
        for (const FormItem &item : band.Items)
            if (item.Kind == FormItemKind::Expression) {
                try {
                    // Expression gives these names in upper case already, so they are compared as
                    // they are.
                    for (const QString &n : Expression::Parse(item.Expression).FunctionNames())
                        if (!seen.contains(n)) {
                            seen.insert(n);
                            names.append(n);
                        }
                } catch (const ExpressionError &) {
                }
            }
    return names;
}

QStringList FormDefinition::FieldNames(const QString &dataSet) const
{
    const QString wanted = upperName(dataSet);
    QStringList names;
    auto add = [&](const QString &name) {
        const QString upper = upperName(name);
        if (!upper.isEmpty() && !names.contains(upper)) names.append(upper);
    };
    for (const FormBand &band : Bands)
        for (const FormItem &item : band.Items) {
            // Fields count when their dataset matches without regard to case or surrounding
            // spaces. Expressions get the same upper-case name and pick out their own fields.
            if (item.Kind == FormItemKind::DBText && upperName(item.DataSet) == wanted) add(item.DataField);
            if (item.Kind == FormItemKind::Expression) {
                try {
                    for (const QString &n : Expression::Parse(item.Expression).FieldNames(wanted))
                        add(n);
                } catch (const ExpressionError &) {
                }
            }
        }
    return names;
}

namespace
{

// What a form names, resolved before the report is touched: its datasets,
// its expressions bound to them, its pictures decoded.
struct ResolvedForm {
    // Keyed by upper-case name. The datasets stay with whoever resolved them; nothing here deletes
    // them.
    std::map<QString, db::DataSet *> dataSets;
    // Keyed by the address of the item, which also works for items without a name. The form's
    // bands and items must therefore not move between resolving and building.
    std::map<const FormItem *, Expression> expressions;
    std::map<const FormItem *, QImage> pictures;

    db::DataSet *dataSet(const QString &name) const
    {
        auto it = dataSets.find(upperName(name));
        return it == dataSets.end() ? nullptr : it->second;
    }
};

ResolvedForm resolveForm(
    const FormDefinition &form, const DataSetResolver &resolve, const FunctionRegistry &functions)
{
    ResolvedForm r;
    for (const QString &name : form.DataSetNames()) {
        // Without a resolver every dataset counts as unknown, so a form can then be built only if
        // it names none.
        db::DataSet *ds = resolve ? resolve(name) : nullptr;
        if (!ds) throw FormError(QStringLiteral("unknown dataset %1").arg(name));
        r.dataSets[name] = ds;
    }
    // Expressions are bound to the datasets found above and do not ask the caller's resolver
    // again, so a name means the same dataset throughout the report.
    const DataSetResolver bound = [&](const QString &name) { return r.dataSet(name); };
    for (const FormBand &band : form.Bands)
        for (const FormItem &item : band.Items) {
            if (item.Kind == FormItemKind::Expression) {
                try {
                    Expression e = Expression::Parse(item.Expression);
                    e.Bind(bound, functions);
                    r.expressions.emplace(&item, std::move(e));
                } catch (const ExpressionError &e) {
                    // The item goes by its name, or by the text of its expression when it has
                    // none.
                    throw FormError(QStringLiteral("%1: %2").arg(
                        item.Name.isEmpty() ? item.Expression : item.Name, e.message()));
                }
            } else if (item.Kind == FormItemKind::Picture) {
                r.pictures.emplace(&item, decodePicture(item.Picture, item.Name));
            }
        }
    return r;
}

// The print item of one item of the form, added to the band; its text
// settings when it shows a text.
PrintItem *addItem(Band &band, const FormItem &item, ResolvedForm &form, TextItem *&text)
{
    // Stays null for a shape or a picture, which tells fillBand to leave out the text settings.
    text = nullptr;
    switch (item.Kind) {
    case FormItemKind::Label: {
        auto *label = band.Add<Label>(item.Name);
        label->Caption = item.Caption;
        return text = label;
    }
    case FormItemKind::DBText: {
        auto *db = band.Add<DBText>(item.Name);
        db->DataSet = form.dataSet(item.DataSet);
        // Put in upper case, the same spelling FieldNames gives.
        db->DataField = item.DataField.toUpper();
        return text = db;
    }
    case FormItemKind::Expression: {
        auto *expr = band.Add<ExprText>(item.Name);
        // An Expression can be moved but not copied, so it leaves the resolved form here. That is
        // enough because each item is built once.
        expr->Expression = std::move(form.expressions.at(&item));
        expr->Mask = item.Mask;
        return text = expr;
    }
    case FormItemKind::SysData: {
        // Takes its kind of data when constructed, so it is made directly with the band and not
        // through Add.
        auto *sys = new SysData(&band, item.Data, item.Name);
        sys->Text = item.Text;
        return text = sys;
    }
    case FormItemKind::Shape: {
        auto *shape = band.Add<Shape>(item.Name);
        shape->Kind = item.Shape;
        shape->PenWidth = item.PenWidth;
        shape->PenColor = item.PenColor;
        shape->BrushColor = item.BrushColor;
        return shape;
    }
    case FormItemKind::Picture: {
        auto *picture = band.Add<Picture>(item.Name);
        picture->Image = form.pictures.at(&item);
        picture->Stretch = item.Stretch;
        return picture;
    }
    }
    // Reached only if Kind holds a value outside the enumeration, as every known kind returns
    // above.
    throw std::logic_error("an item of no known kind");
}

void fillBand(Band &band, const FormBand &def, ResolvedForm &form, const QFont &reportFont)
{
    band.Height = def.Height;
    band.Enabled = def.Enabled;
    band.ForceNewPage = def.ForceNewPage;
    // A band without a font of its own gets the report's font as it stands now, so Build must have
    // set that font before any band is filled.
    band.Font = def.Font ? def.Font->ToFont() : reportFont;
    band.Frame = def.Frame;
    for (const FormItem &item : def.Items) {
        TextItem *text = nullptr;
        PrintItem *made = addItem(band, item, form, text);
        made->Left = item.Left;
        made->Top = item.Top;
        made->Width = item.Width;
        made->Height = item.Height;
        made->Enabled = item.Enabled;
        made->Frame = item.Frame;
        if (text) {
            text->Alignment = item.Alignment & Qt::AlignHorizontal_Mask;
            text->AutoSize = item.AutoSize;
            text->AutoStretch = item.AutoStretch;
            text->WordWrap = item.WordWrap;
            text->Transparent = item.Transparent;
            text->BackColor = item.BackColor;
            // Without a font in the form, setFont is not called and the text item is left as it
            // was made.
            if (item.Font) text->setFont(item.Font->ToFont());
        }
    }
}

// The child bands in the order they are made, each with its parent. Child
// bands hang on their parents, which may be child bands too. They are made
// in rounds over the form's order, a band in the first round after its
// parent is made (the same round when the parent stands before it), so the
// report lists them in the order the form's rounds give, whatever order the
// chains are written in.
std::vector<std::pair<size_t, size_t>> childBandsInOrder(
    const std::vector<FormBand> &bands, const BandIndex &index)
{
    std::vector<size_t> parentOf(bands.size(), BandIndex::npos);
    // Zero means not yet worked out; rounds proper start at 1. Bands that are no children stay at
    // zero and are not asked for.
    std::vector<size_t> round(bands.size(), 0);
    std::vector<size_t> children;
    for (size_t i = 0; i < bands.size(); ++i)
        if (bands[i].Type == BandType::Child) {
            parentOf[i] = index.find(bands[i].ParentBand);
            children.push_back(i);
        }
    for (const size_t start : children) {
        std::vector<size_t> path;
        // Goes up to a band that is no child or has its round already. It relies on Validate: a
        // missing parent would be used as an index, and a loop would not end.
        for (size_t i = start; bands[i].Type == BandType::Child && round[i] == 0; i = parentOf[i])
            path.push_back(i);
        // The path was gathered from child to parent, so it is walked backwards to have the
        // parent's round ready before the child's.
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            const size_t parent = parentOf[*it];
            // A parent standing later in the form puts its child one round on. With band 0 a
            // Detail, band 1 a child of 2 and band 2 a child of 0, band 2 gets round 1 and band 1
            // round 2, so band 2 is made first. Had the child stood at 3, it would share round 1.
            round[*it] = bands[parent].Type != BandType::Child ? 1 : round[parent] + (parent > *it ? 1 : 0);
        }
    }
    // Must be stable: within a round the form's order has to remain, as that puts a parent of the
    // same round before its child.
    std::stable_sort(
        children.begin(), children.end(), [&](size_t a, size_t b) { return round[a] < round[b]; });
    std::vector<std::pair<size_t, size_t>> ordered;
    for (const size_t i : children)
        ordered.emplace_back(i, parentOf[i]);
    return ordered;
}

} // namespace

void FormDefinition::Build(
    Report &report, const DataSetResolver &resolve, const FunctionRegistry &functions) const
{
    // A fault of the calling program and not of the form, hence a logic_error and no FormError.
    if (!report.Bands().isEmpty()) throw std::logic_error("a print form is built only on an empty report");
    Validate();
    // Unknown names and bad pictures throw here, while the report is still untouched.
    ResolvedForm form = resolveForm(*this, resolve, functions);

    report.PaperSize = PaperSize;
    report.Orientation = Orientation;
    report.LeftMargin = LeftMargin;
    report.RightMargin = RightMargin;
    report.TopMargin = TopMargin;
    report.BottomMargin = BottomMargin;
    report.ReportTitle = ReportTitle;
    report.DataSet = DataSet.isEmpty() ? nullptr : form.dataSet(DataSet);
    report.PrintIfEmpty = PrintIfEmpty;
    report.Options = Options;
    report.Font = Font.ToFont();

    // Finds the finished band for a band of the form by address, so it works for unnamed bands
    // too.
    std::map<const FormBand *, Band *> made;
    for (const FormBand &def : Bands) {
        // Left for the next loop, since AddChild needs the parent to be there.
        if (def.Type == BandType::Child) continue;
        Band *band = report.AddBand(def.Type, def.Name);
        made[&def] = band;
        fillBand(*band, def, form, report.Font);
    }
    const BandIndex index(Bands);
    for (const auto &[i, parent] : childBandsInOrder(Bands, index)) {
        const FormBand &def = Bands[i];
        // The order of the pairs puts each parent before its child, so at() finds it here.
        Band *band = made.at(&Bands[parent])->AddChild(def.Name);
        made[&def] = band;
        fillBand(*band, def, form, report.Font);
    }
    // Links are set in a pass of their own, because a sub-detail band may name a master, header or
    // footer that stands after it. Validate has made sure that each name leads to a band, so the
    // lookups succeed.
    for (const FormBand &def : Bands) {
        if (def.Type != BandType::SubDetail) continue;
        Band *band = made.at(&def);
        band->DataSet = form.dataSet(def.DataSet);
        band->Master = def.Master.isEmpty() ? nullptr : made.at(index.band(def.Master));
        band->HeaderBand = def.HeaderBand.isEmpty() ? nullptr : made.at(index.band(def.HeaderBand));
        band->FooterBand = def.FooterBand.isEmpty() ? nullptr : made.at(index.band(def.FooterBand));
        band->PrintIfEmpty = def.PrintIfEmpty;
    }
}

FormItem MakeTextItem(
    FormItemKind kind, const QString &text, int left, int top, int width, Qt::Alignment alignment)
{
    FormItem item;
    item.Kind = kind;
    // A Label prints the text as it is; for any other kind the text goes in as an expression. The
    // height is not a parameter and keeps the default of FormItem.
    if (kind == FormItemKind::Label)
        item.Caption = text;
    else
        item.Expression = text;
    item.Left = left;
    item.Top = top;
    item.Width = width;
    item.AutoSize = false;
    item.Alignment = alignment;
    return item;
}

} // namespace report
