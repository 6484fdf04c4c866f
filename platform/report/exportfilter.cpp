/*
 * Writes the pages of a report to a text or an HTML file and keeps the list of filters to choose
 * from. The base class opens the file in Start and closes it in End, while the two filters collect
 * their output in memory and write it in one go in Finish, so Finish has to come before End. A
 * file that cannot be opened raises ExportError; a failed write or flush is kept as a flag and a
 * text through SetFailed. The list is one function-local static, searched by extension without
 * regard to case. The progress window is separate from the filters and is found among the
 * application's windows.
 */
#include "platform/report/exportfilter.h"
#include "platform/rtl/fileerrors.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace report
{

ExportFilter::ExportFilter(const QString &fileName)
    : m_fileName(fileName)
{
}

ExportFilter::~ExportFilter() = default;

void ExportFilter::Start(Report &report)
{
    m_report = &report;
    CreateStream(m_fileName);
}

void ExportFilter::NewPage(int)
{
}

void ExportFilter::TextOut(const TextRecord &)
{
}

void ExportFilter::EndPage()
{
}

void ExportFilter::Finish()
{
}

void ExportFilter::End()
{
    CloseStream();
    m_report = nullptr;
}

void ExportFilter::CreateStream(const QString &fileName)
{
    // The file stays in a local until it is open, so an exception leaves m_stream as it was.
    auto file = std::make_unique<QFile>(fileName);
    // An empty name is refused before open is tried, so there is no file error to quote. The
    // two-argument arg fills both places at once, which keeps a "%2" inside a file name from being
    // replaced.
    if (fileName.isEmpty() || !file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ExportError(translate(QStringLiteral("Faili '%1' ei saa kirjutada: %2"))
                              .arg(fileName, fileName.isEmpty() ? QString() : rtl::FileErrorText(*file)));
    m_stream = std::move(file);
}

void ExportFilter::CloseStream()
{
    if (!m_stream) return;
    // Buffered bytes may meet a full disk only here, so the flush is checked before the file is
    // closed. A failure noted earlier keeps its text, being nearer to the cause.
    if (auto *file = qobject_cast<QFile *>(m_stream.get())) {
        if (!file->flush() && !m_failed) SetFailed(file->errorString());
    }
    m_stream->close();
    m_stream.reset();
}

void ExportFilter::SetFailed(const QString &errorText)
{
    // Nothing clears the flag, so a filter that has failed once stays failed; a later call
    // replaces only the text.
    m_failed = true;
    m_errorText = errorText;
}

// --- text ----------------------------------------------------------------------------

void TextExportFilter::NewPage(int index)
{
    m_page.clear();
    // The form feed goes before every page but the one with index 0, so none trails after the last
    // page.
    if (index > 0) m_out += '\f';
}

void TextExportFilter::TextOut(const TextRecord &text)
{
    m_page.push_back(text);
}

void TextExportFilter::EndPage()
{
    // Texts whose tops lie within a few pixels make one line; a column is
    // about the width of a character of the usual 8-point print.
    constexpr double lineTolerance = 3;
    constexpr double columnWidth = 6;
    const double margin = ActiveReport() ? ActiveReport()->PrintableRect().left() : 0;
    std::stable_sort(m_page.begin(), m_page.end(),
        [](const TextRecord &a, const TextRecord &b) { return a.Rect.top() < b.Rect.top(); });
    // Tops are measured from the first text of the line, not from the previous one: tops 10, 12
    // and 13 share a line, and 14 starts a new one.
    size_t i = 0;
    while (i < m_page.size()) {
        const double top = m_page[i].Rect.top();
        size_t end = i;
        while (end < m_page.size() && m_page[end].Rect.top() - top <= lineTolerance)
            ++end;
        std::vector<TextRecord> line(m_page.begin() + long(i), m_page.begin() + long(end));
        std::sort(line.begin(), line.end(),
            [](const TextRecord &a, const TextRecord &b) { return a.Rect.left() < b.Rect.left(); });
        QString text;
        for (const TextRecord &t : line) {
            // A line break inside a text would split the row and shift everything to its right.
            const QString value = QString(t.Text).replace(QLatin1Char('\n'), QLatin1Char(' '));
            // With the margin at 36, a left edge at 72 gives column (72 - 36) / 6 = 6.
            int column = int(std::lround((t.Rect.left() - margin) / columnWidth));
            // A right-aligned text ends at its right edge: an edge at 156 is column 20, so "12.50"
            // starts at 15. A text too long for its box starts at its left edge instead of before
            // it.
            if (t.Alignment & Qt::AlignRight)
                column = qMax(
                    column, int(std::lround((t.Rect.right() - margin) / columnWidth)) - int(value.size()));
            // Keeps at least one blank after the previous text, moving an overlapping one to the
            // right. For the first text it lifts a negative column, from a text left of the
            // margin, to 0.
            column = qMax(column, text.isEmpty() ? 0 : int(text.size()) + 1);
            text += QString(column - int(text.size()), QLatin1Char(' ')) + value;
        }
        // Columns are counted in QString units, so the conversion to UTF-8 waits until the line is
        // complete.
        m_out += text.toUtf8() + '\n';
        i = end;
    }
    m_page.clear();
}

void TextExportFilter::Finish()
{
    if (Stream() && Stream()->write(m_out) != m_out.size()) SetFailed(Stream()->errorString());
}

// --- HTML -----------------------------------------------------------------------------

namespace
{
QByteArray asciiHtml(const QString &text)
{
    QByteArray out;
    // Going by whole code points gives one reference for a character that takes two QString units.
    // "õ" becomes "&#245;", and a line break becomes "&#10;".
    for (const char32_t c : text.toUcs4()) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else if (c >= 32 && c < 127)
            out += char(c);
        else
            out += "&#" + QByteArray::number(uint(c)) + ';';
    }
    return out;
}
} // namespace

void HtmlExportFilter::NewPage(int)
{
    // m_out is empty only before the first page, so the head is written once.
    if (m_out.isEmpty()) {
        QString title = ActiveReport() ? ActiveReport()->ReportTitle : QString();
        m_out = "<!DOCTYPE html>\n<html><head><meta charset=\"us-ascii\"><title>" + asciiHtml(title)
            + "</title></head>\n<body>\n";
    }
    // The page box is positioned, so the absolute coordinates of its texts count from the corner
    // of their own page.
    const QSizeF paper = ActiveReport() ? ActiveReport()->PaperSizePixels() : QSizeF();
    m_out += "<div style=\"position:relative;width:" + QByteArray::number(qRound(paper.width()))
        + "px;height:" + QByteArray::number(qRound(paper.height())) + "px;border-bottom:1px solid #ccc\">\n";
}

void HtmlExportFilter::TextOut(const TextRecord &text)
{
    const char *align = text.Alignment & Qt::AlignRight ? "right"
        : text.Alignment & Qt::AlignHCenter             ? "center"
                                                        : "left";
    m_out += "<div style=\"position:absolute;left:" + QByteArray::number(qRound(text.Rect.left()))
        + "px;top:" + QByteArray::number(qRound(text.Rect.top()))
        + "px;width:" + QByteArray::number(qRound(text.Rect.width())) + "px;text-align:" + align
        + ";font-size:" + QByteArray::number(text.Font.pointSizeF()) + "pt"
        + (text.Font.bold() ? ";font-weight:bold" : "") + "\">" + asciiHtml(text.Text) + "</div>\n";
}

void HtmlExportFilter::EndPage()
{
    m_out += "</div>\n";
}

void HtmlExportFilter::Finish()
{
    m_out += "</body></html>\n";
    if (Stream() && Stream()->write(m_out) != m_out.size()) SetFailed(Stream()->errorString());
}

// --- the library ------------------------------------------------------------------

namespace
{
std::vector<ExportFilterEntry> &library()
{
    // Built at the first call, so a filter can also be registered while other files' static
    // objects are being set up.
    static std::vector<ExportFilterEntry> filters {
        { QStringLiteral("Tekst"), QStringLiteral("txt"),
            [](const QString &fileName) { return std::make_unique<TextExportFilter>(fileName); } },
        { QStringLiteral("HTML"), QStringLiteral("html"),
            [](const QString &fileName) { return std::make_unique<HtmlExportFilter>(fileName); } },
    };
    return filters;
}
} // namespace

void RegisterExportFilter(const ExportFilterEntry &entry)
{
    // Removing first keeps one entry for an extension: registering "HTML" drops "html" and puts
    // the new entry at the end.
    UnregisterExportFilter(entry.Extension);
    library().push_back(entry);
}

void UnregisterExportFilter(const QString &extension)
{
    auto &filters = library();
    filters.erase(std::remove_if(filters.begin(), filters.end(),
                      [&](const ExportFilterEntry &e) {
                          return e.Extension.compare(extension, Qt::CaseInsensitive) == 0;
                      }),
        filters.end());
}

std::vector<ExportFilterEntry> ExportFilters()
{
    // The caller gets a copy, which later registrations do not change.
    return library();
}

// --- progress ----------------------------------------------------------------------

ProgressForm::ProgressForm()
    : QWidget(nullptr, Qt::Tool)
{
    setObjectName(QStringLiteral("QRProgressForm"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto *layout = new QVBoxLayout(this);
    Info = new QLabel(this);
    Info->setObjectName(QStringLiteral("Info"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    layout->addWidget(Info);
    layout->addWidget(ProgressBar);
    resize(300, 80);
}

ProgressForm *ProgressForm::find()
{
    // With several such forms, the first in Qt's list is taken.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *form = qobject_cast<ProgressForm *>(w)) return form;
    return nullptr;
}

} // namespace report
