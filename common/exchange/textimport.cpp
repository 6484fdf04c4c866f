/*
 * Turns text from a file or the clipboard into one QString and walks it with a reading position,
 * one row span at a time. Opening loads and decodes the text, then measures the columns and reads
 * the header, guessing line end and separator first if auto-analysis is on. FirstRow and NextRow
 * move the current row, and the typed getters parse the cells of that row through GetColText. The
 * column count comes from the measured widths, so AnalyseColumns must run before ReadHeader or any
 * cell is read. Analysis and header reading rewind, leaving no current row.
 */
#include "common/exchange/textimport.h"

#include "common/exchange/textimportsetup.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/rtl/codepage.h"
#include "platform/ui/uiservice.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QStringDecoder>
#include <QWidget>

#include <cmath>
#include <memory>

namespace
{

// The guesses look at this many rows from the start: enough to see the
// shape of a file without reading a large one twice.
constexpr int TextImpAnalysedRows = 100;

// An empty row counts as blank too, since the loop finds nothing to object to.
bool textImpIsBlank(QStringView text)
{
    for (QChar c : text)
        if (!c.isSpace()) return false;
    return true;
}

} // namespace

// CodePage is set here because Reset, which supplies the other defaults, leaves it alone.
TEHTextFileImp::TEHTextFileImp(QObject *owner)
    : QObject(owner)
    , CodePage(QString::number(rtl::ansiCodePage()))
{
    Reset();
}

// The name is stored after the delegated constructor has run, since Reset clears m_fileName.
TEHTextFileImp::TEHTextFileImp(QObject *owner, const QString &fileName)
    : TEHTextFileImp(owner)
{
    m_fileName = fileName;
}

void TEHTextFileImp::MyTextException(const QString &message) const
{
    throw EAppError(QStringLiteral("TEHTextFileImp ") + Name + QLatin1Char(' ') + message);
}

void TEHTextFileImp::Reset()
{
    // Closing comes first, so no open text is ever read with half-reset settings. The text itself
    // stays in memory until the next load.
    SetIsActive(false);
    m_fieldSeparator = QLatin1Char('\t');
    StringSeparator = QLatin1Char('"');
    DecSep = QLatin1Char(',');
    ThouSep = QLatin1Char(' ');
    DateSep = QLatin1Char('.');
    TimeSep = QLatin1Char(':');
    m_centurySep = 33;
    m_fileName.clear();
    m_lfo = LineEndRN;
    m_customLineLength = 100;
    m_hasHeaderRow = true;
    m_startFromRow = 1;
    m_dateFormat = DateFormatDMY;
    LTrue = QStringLiteral("+");
    LFalse.clear();
    CheckForLFalse = false;
    ConvertToAnsi = false;
    DialogTitle.clear();
    m_widths.clear();
    m_colSepars.clear();
    HeaderNames.clear();
}

void TEHTextFileImp::Assign(const TEHTextFileImp &other)
{
    // Must be noted before Reset, which closes this object.
    const bool bothOpen = m_active && other.m_active;
    // Titles are the caller's own, as are its events.
    const QString title = DialogTitle;
    Reset();
    DialogTitle = title;
    m_fileName = other.m_fileName;
    m_fromClipboard = other.m_fromClipboard;
    m_autoAnalyse = other.m_autoAnalyse;
    m_customLineEnd = other.m_customLineEnd;
    m_customLineLength = other.m_customLineLength;
    m_lfo = other.m_lfo;
    m_startFromRow = other.m_startFromRow;
    m_hasHeaderRow = other.m_hasHeaderRow;
    m_fieldSeparator = other.m_fieldSeparator;
    StringSeparator = other.StringSeparator;
    m_colSepars = other.m_colSepars;
    m_dateFormat = other.m_dateFormat;
    m_centurySep = other.m_centurySep;
    LTrue = other.LTrue;
    LFalse = other.LFalse;
    CheckForLFalse = other.CheckForLFalse;
    ConvertToAnsi = other.ConvertToAnsi;
    DecSep = other.DecSep;
    ThouSep = other.ThouSep;
    DateSep = other.DateSep;
    TimeSep = other.TimeSep;
    // A copy that reads in another code page would show the user other
    // letters than the import reads.
    CodePage = other.CodePage;
    SkipEmptyRows = other.SkipEmptyRows;
    // Only when both were open does the text come along, and the current row is not carried over.
    // Otherwise this object ends up closed with the copied settings.
    if (bothOpen) {
        m_text = other.m_text;
        // The two calls below refuse to run on a closed object, so the flag goes up first and
        // comes down again if they fail. Analyse is not used here, because it would replace the
        // copied line end and separator with guesses.
        m_active = true;
        rewind();
        try {
            AnalyseColumns();
            ReadHeader();
        } catch (...) {
            m_active = false;
            throw;
        }
    }
}

// --- settings -------------------------------------------------------------------------------------

void TEHTextFileImp::checkActive() const
{
    if (!m_active) MyTextException(QStringLiteral("Can't perform this action on closed file!"));
}

void TEHTextFileImp::checkClosed() const
{
    if (m_active) MyTextException(QStringLiteral("Can't perform this operation on open file!"));
}

void TEHTextFileImp::SetFileName(const QString &fileName)
{
    checkClosed();
    m_fileName = fileName;
}

void TEHTextFileImp::SetFromClipboard(bool value)
{
    checkClosed();
    m_fromClipboard = value;
}

void TEHTextFileImp::SetAutoAnalyse(bool value)
{
    m_autoAnalyse = value;
    // On an open text the guess runs at once: it overwrites line end and separator, drops the
    // custom column positions and rewinds.
    if (value && m_active) Analyse();
}

void TEHTextFileImp::SetLFO(int option)
{
    // The range test relies on LineEndNone being the first and LineEndCustom the last enumerator.
    // An unknown value leaves the option at LineEndNone before the error is raised. A change on an
    // open text does not measure the columns again; that takes a call to AnalyseColumns.
    if (option < LineEndNone || option > LineEndCustom) {
        m_lfo = LineEndNone;
        MyTextException(QStringLiteral("Unknown LinefeedOption property!"));
    }
    m_lfo = TLineEndTypes(option);
}

void TEHTextFileImp::SetCustomLineEnd(const QString &lineEnd)
{
    m_customLineEnd = lineEnd;
}

void TEHTextFileImp::SetCustomLineLength(int length)
{
    if (length < 0) MyTextException(QStringLiteral("Line length cannot be less than 0!"));
    m_customLineLength = length;
}

void TEHTextFileImp::SetFieldSeparator(QChar separator)
{
    m_fieldSeparator = separator;
    // Separated and fixed-width columns exclude each other: a real separator drops the cut
    // positions, while a null one switches to fixed width and keeps them.
    if (!separator.isNull()) DelCustomColSepars();
}

void TEHTextFileImp::SetStartFromRow(int row)
{
    if (row < 1) MyTextException(QStringLiteral("'StartFromRow' cannot be less than 1!"));
    m_startFromRow = row;
}

void TEHTextFileImp::SetDateFormat(int format)
{
    if (format < DateFormatDMY || format > DateFormatYDM)
        MyTextException(QStringLiteral("Property 'DateFormat' out of allowed range!"));
    m_dateFormat = TDateFormats(format);
}

void TEHTextFileImp::SetCenturySep(int limit)
{
    if (limit < 0 || limit > 99) MyTextException(QStringLiteral("Century separator out of allowed range!"));
    m_centurySep = limit;
}

void TEHTextFileImp::AddCustomColSeparPos(int position)
{
    // Positions stay sorted, unique and at least 1. AnalyseColumns depends on this, as it takes
    // each width as the difference from the previous position.
    if (position < 1) return;
    const auto at = std::lower_bound(m_colSepars.begin(), m_colSepars.end(), position);
    if (at != m_colSepars.end() && *at == position) return;
    m_colSepars.insert(at, position);
}

void TEHTextFileImp::WriteCustomColSepars(QDataStream &out) const
{
    // QDataStream writes big-endian unless told otherwise; the reader below sets the same order.
    out.setByteOrder(QDataStream::LittleEndian);
    out << qint32(m_colSepars.size());
    for (int p : m_colSepars)
        out << qint32(p);
}

void TEHTextFileImp::ReadCustomColSepars(QDataStream &in)
{
    in.setByteOrder(QDataStream::LittleEndian);
    qint32 count = 0;
    in >> count;
    // Collected apart first, so that damaged data raises the error with the present positions
    // untouched.
    std::vector<int> positions;
    // The list grows value by value and the loop ends at the first failed read, so a wrong count
    // never reserves memory by itself. A negative count reads as no positions.
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        qint32 p = 0;
        in >> p;
        positions.push_back(p);
    }
    if (in.status() != QDataStream::Ok)
        throw EAppError(_(QStringLiteral("Veergude piiride andmed on katki")));
    m_colSepars.clear();
    // Goes through the adding method, so unsorted, repeated or non-positive positions in the
    // stream cannot break the order of the list.
    for (int p : positions)
        AddCustomColSeparPos(p);
}

// --- opening --------------------------------------------------------------------------------------

void TEHTextFileImp::SetIsActive(bool active)
{
    if (!active) {
        m_active = false;
        return;
    }
    // Opening an open object reloads it. It counts as closed until the new text is in, so a failed
    // load leaves it closed.
    m_active = false;
    m_text.clear();
    if (!m_fromClipboard) {
        if (m_fileName.isEmpty()) MyTextException(QStringLiteral("Missing file name property!"));
        QFile file(m_fileName);
        if (!file.open(QIODevice::ReadOnly))
            throw EAppError(_(QStringLiteral("Ei saa faili '%1' lugeda")).arg(m_fileName));
        LoadFromStream(file);
    } else {
        const QClipboard *clipboard = QGuiApplication::clipboard();
        const QString text = clipboard ? clipboard->text() : QString();
        if (text.isEmpty()) MyTextException(QStringLiteral("No Text in Clipboard!"));
        m_text = text;
    }
    // The analysis checks for an open object, so the flag is set before it runs. If it fails, the
    // object is closed again and the caller gets the original exception.
    m_active = true;
    rewind();
    try {
        if (m_autoAnalyse) {
            Analyse();
        } else {
            AnalyseColumns();
            ReadHeader();
        }
    } catch (...) {
        m_active = false;
        throw;
    }
}

void TEHTextFileImp::LoadFromStream(QIODevice &stream)
{
    // Replaces the text and rewinds, but leaves the open flag, the widths and the header names as
    // they are. A byte order mark decides first, then well-formed UTF-8, and CodePage is the last
    // resort. UTF-8 has to be tested before CodePage, because 8-bit text with accented letters
    // rarely passes as UTF-8, whereas UTF-8 bytes would mostly decode in an 8-bit page as wrong
    // letters.
    const QByteArray bytes = stream.readAll();
    QString text;
    // The byte order mark is skipped, or it could end up at the front of the first value.
    const auto decodeAs = [&](QStringConverter::Encoding encoding, int skip) {
        QStringDecoder decoder(encoding);
        text = decoder.decode(QByteArrayView(bytes).sliced(skip));
    };
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        decodeAs(QStringConverter::Utf8, 3);
    } else if (bytes.startsWith("\xFF\xFE")) {
        decodeAs(QStringConverter::Utf16LE, 2);
    } else if (bytes.startsWith("\xFE\xFF")) {
        decodeAs(QStringConverter::Utf16BE, 2);
    } else if (rtl::isWellFormedUtf8(bytes)) {
        // Pure ASCII reads the same either way.
        text = QString::fromUtf8(bytes);
    } else {
        try {
            text = rtl::decode(bytes, CodePage);
        } catch (const std::exception &) {
            throw EAppError(_(QStringLiteral("Tundmatu koodileht '%1', faili '%2' ei saa lugeda"))
                                .arg(CodePage, m_fileName));
        }
    }
    // Assigned only after decoding has succeeded, so an unknown code page does not disturb the
    // text held before.
    m_text = text;
    rewind();
}

// --- rows -----------------------------------------------------------------------------------------

QString TEHTextFileImp::lineEnd() const
{
    // An empty result means that no line end is looked for: either rows have a fixed length, or
    // the custom line end is empty and the whole text is one row.
    switch (m_lfo) {
    case LineEndR:
        return QStringLiteral("\r");
    case LineEndN:
        return QStringLiteral("\n");
    case LineEndNR:
        return QStringLiteral("\n\r");
    case LineEndRN:
        return QStringLiteral("\r\n");
    case LineEndCustom:
        return m_customLineEnd;
    case LineEndNone:
        break;
    }
    return QString();
}

QString TEHTextFileImp::columnTitle(int index) const
{
    // The index counts from 0 but users see columns from 1: index 2 without a header name is shown
    // as 3.
    if (index >= 0 && index < HeaderNames.size() && !HeaderNames.at(index).trimmed().isEmpty())
        return QLatin1Char('\'') + HeaderNames.at(index).trimmed() + QLatin1Char('\'');
    return QString::number(index + 1);
}

bool TEHTextFileImp::scanRow(RowSpan &row)
{
    // Finds the next row and moves m_pos past its line end. Line counting and the current row are
    // left to takeRow, so Analyse can use this to probe a line end.
    const qsizetype n = m_text.size();
    if (m_pos >= n) return false;
    row.start = m_pos;
    // Rows of fixed length: with 250 characters and a length of 100 the rows are 0-100, 100-200
    // and 200-250. A length of 0 has to stop here, since the position would never advance.
    if (m_lfo == LineEndNone) {
        if (m_customLineLength <= 0) return false;
        row.end = std::min<qsizetype>(n, m_pos + m_customLineLength);
        m_pos = row.end;
        return true;
    }
    const QString le = lineEnd();
    const bool quotes = quoting();
    const QChar q = StringSeparator, sep = m_fieldSeparator;
    // How many characters of the line end have matched so far.
    qsizetype k = 0;
    bool inQuote = false, colStart = true;
    int column = 0;
    qsizetype quoteStart = 0;
    for (qsizetype i = m_pos; i < n; ++i) {
        const QChar c = m_text.at(i);
        // Inside quotes, separators and line ends are part of the value. A doubled quote is
        // stepped over as a pair, so in "a""b" only the last quote closes the value.
        if (inQuote) {
            if (c == q) {
                if (i + 1 < n && m_text.at(i + 1) == q)
                    ++i;
                else
                    inQuote = false;
            }
            continue;
        }
        if (!le.isEmpty() && c == le.at(k)) {
            if (++k == le.size()) {
                // The k matched characters are cut off: for "ab" followed by CR LF, i is 3 and k
                // is 2, so the row ends at 2 and the next one starts at 4.
                row.end = i + 1 - k;
                // Files moved between systems mix CR LF with LF: read as LF,
                // the CR belongs to the line end, not to the last value.
                if (m_lfo == LineEndN && row.end > row.start && m_text.at(row.end - 1) == QLatin1Char('\r'))
                    --row.end;
                m_pos = i + 1;
                return true;
            }
            continue;
        }
        k = 0;
        if (quotes) {
            // A quote opens a value only as the first character of a column; in 5" pipe it is an
            // ordinary character. splitRow follows the same rule and the two must stay in step, or
            // a row would be cut at one place and its columns at another.
            if (colStart && c == q) {
                inQuote = true;
                quoteStart = i;
                colStart = false;
                continue;
            }
            colStart = c == sep;
            if (colStart) ++column;
        }
    }
    // The text ended inside quotes. The error names the line where the open quote stands, not
    // where the row began: line ends inside earlier quoted values of the same row are added. m_pos
    // still points at the row's start here.
    if (inQuote) {
        const int line = m_nextLine
            + int(le.isEmpty() ? 0 : QStringView(m_text).mid(m_pos, quoteStart - m_pos).count(le));
        throw EAppError(_(QStringLiteral("Rida %1, veerg %2: jutumärgiga algav väärtus jääb lõpetamata"))
                            .arg(line)
                            .arg(columnTitle(column)));
    }
    // A last row without a line end is still a row. If the text does end with a line end, the next
    // call returns false at once, so no empty extra row appears.
    row.end = n;
    m_pos = n;
    return true;
}

void TEHTextFileImp::rewind()
{
    m_pos = 0;
    m_nextLine = 1;
    m_hasRow = false;
    // Every new text comes through here: a text read again may be given the
    // freed place of the old one, and its row the same span.
    m_split.text = nullptr;
}

bool TEHTextFileImp::takeRow()
{
    for (;;) {
        RowSpan row;
        if (!scanRow(row)) {
            m_hasRow = false;
            return false;
        }
        const QStringView text = QStringView(m_text).mid(row.start, row.end - row.start);
        m_rowLine = m_nextLine;
        const QString le = lineEnd();
        m_nextLine += 1 + int(quoting() && !le.isEmpty() ? text.count(le) : 0);
        if (SkipEmptyRows && textImpIsBlank(text)) continue;
        m_row = row;
        m_hasRow = true;
        return true;
    }
}

QString TEHTextFileImp::GetRowText() const
{
    checkActive();
    return m_hasRow ? m_text.mid(m_row.start, m_row.end - m_row.start) : QString();
}

std::vector<QStringView> TEHTextFileImp::splitRow(QStringView row) const
{
    std::vector<QStringView> columns;
    // The views point into the text behind the row and last only as long as that text is
    // unchanged. Empty columns between separators are kept: a;;b gives three.
    if (row.isEmpty()) return columns;
    const bool quotes = quoting();
    const QChar q = StringSeparator, sep = m_fieldSeparator;
    qsizetype start = 0;
    bool inQuote = false, colStart = true;
    for (qsizetype i = 0; i < row.size(); ++i) {
        const QChar c = row.at(i);
        if (inQuote) {
            if (c == q) {
                if (i + 1 < row.size() && row.at(i + 1) == q)
                    ++i;
                else
                    inQuote = false;
            }
            continue;
        }
        if (c == sep) {
            columns.push_back(row.mid(start, i - start));
            start = i + 1;
            colStart = true;
            continue;
        }
        if (quotes && colStart && c == q) inQuote = true;
        colStart = false;
    }
    // A separator closing the row ends its last column, it does not start
    // an empty one.
    if (start < row.size()) columns.push_back(row.mid(start));
    return columns;
}

QString TEHTextFileImp::unquote(QStringView column) const
{
    const QChar q = StringSeparator;
    // Both ends must carry the quote, and a lone quote character stays as text. Doubled quotes are
    // undone only for separated columns; fixed-width ones just lose the outer pair.
    if (q.isNull() || column.size() < 2 || column.front() != q || column.back() != q)
        return column.toString();
    QString inner = column.mid(1, column.size() - 2).toString();
    // What the export doubled reads back as the one quote it was.
    if (separated()) inner.replace(QString(2, q), QString(q));
    return inner;
}

// --- analysis -------------------------------------------------------------------------------------

void TEHTextFileImp::AnalyseColumns()
{
    checkActive();
    m_widths.clear();
    rewind();
    if (!takeRow()) {
        rewind();
        return;
    }
    // Fixed width: the longest of the first rows sets the total length, and the custom positions
    // cut it up. Positions 5 and 12 in a length of 20 give widths 5, 7 and 8.
    if (!separated()) {
        int length = 0;
        if (m_lfo != LineEndNone) {
            int rows = 0;
            do
                length = std::max(length, int(m_row.end - m_row.start));
            while (++rows < TextImpAnalysedRows && takeRow());
        } else {
            length = m_customLineLength;
        }
        int previous = 0;
        for (int p : m_colSepars) {
            // The positions are sorted, so the rest lie past the row's end as well and would give
            // empty or negative widths.
            if (p >= length) break;
            m_widths.push_back(p - previous);
            previous = p;
        }
        m_widths.push_back(length - previous);
    } else {
        // Separated columns: the widest analysed row decides how many there are, and GetColText
        // returns nothing beyond that count. The widths themselves leave out the enclosing quotes
        // but still count doubled inner ones.
        const QChar q = StringSeparator;
        int rows = 0;
        do {
            const auto columns = splitRow(QStringView(m_text).mid(m_row.start, m_row.end - m_row.start));
            if (columns.size() > m_widths.size()) m_widths.resize(columns.size(), 0);
            for (size_t i = 0; i < columns.size(); ++i) {
                const QStringView c = columns[i];
                int width = int(c.size());
                if (!q.isNull() && c.size() >= 2 && c.front() == q && c.back() == q) width -= 2;
                m_widths[i] = std::max(m_widths[i], width);
            }
        } while (++rows < TextImpAnalysedRows && takeRow());
    }
    rewind();
}

void TEHTextFileImp::ReadHeader()
{
    checkActive();
    HeaderNames.clear();
    if (m_hasHeaderRow) {
        rewind();
        // StartFromRow names the header row itself: with 3, two rows are passed and the third
        // supplies the names. Blank rows do not count when SkipEmptyRows is set.
        for (int r = 0; r < m_startFromRow; ++r)
            if (!takeRow()) MyTextException(QStringLiteral("At the end of file!"));
        QStringList names;
        for (int i = 0; i < ColCount(); ++i)
            names << GetColText(i);
        HeaderNames = names;
    } else {
        for (int i = 0; i < ColCount(); ++i)
            HeaderNames << QStringLiteral("Column") + QString::number(i);
    }
    rewind();
}

void TEHTextFileImp::Analyse()
{
    checkActive();
    DelCustomColSepars();
    // Any line end "reads" a first row, if only the whole file as one; the
    // right one is the first whose row ends at that line end. A file of one
    // line without any keeps the first option tried.
    int option = LineEndNone;
    // Tries CR LF, LF CR, LF and then CR. The pairs come before the single characters, because LF
    // alone would also match in a CR LF file.
    for (int tried = LineEndRN; tried > LineEndNone; --tried) {
        m_lfo = TLineEndTypes(tried);
        rewind();
        RowSpan probe;
        // No row at all means an empty text: the option stays LineEndNone and no separator is
        // guessed.
        if (!scanRow(probe)) continue;
        if (option == LineEndNone) option = tried;
        if (m_pos < m_text.size() || m_text.endsWith(lineEnd())) {
            option = tried;
            break;
        }
    }
    m_lfo = TLineEndTypes(option);
    if (m_lfo != LineEndNone) {
        const QChar candidates[]
            = { QLatin1Char('\t'), QLatin1Char(','), QLatin1Char(';'), QLatin1Char(':') };
        // For each candidate, counter measures how unsteady its number per row is: it rises when a
        // row differs from the one before and falls, not below 0, when they agree. Counts of 0, 3,
        // 3 end at 0, so a title line above the table is forgiven.
        int previous[4] = {}, counter[4] = {}, last[4] = {};
        rewind();
        int rows = 0;
        while (rows < TextImpAnalysedRows && takeRow()) {
            const QStringView row = QStringView(m_text).mid(m_row.start, m_row.end - m_row.start);
            int count[4] = {};
            // The last character is left out, so a;b; and a;b both count one separator.
            for (qsizetype i = 0; i + 1 < row.size(); ++i)
                for (int c = 0; c < 4; ++c)
                    if (row.at(i) == candidates[c]) ++count[c];
            for (int c = 0; c < 4; ++c) {
                if (rows > 0) {
                    if (count[c] != previous[c])
                        ++counter[c];
                    else if (counter[c] > 0)
                        --counter[c];
                }
                previous[c] = count[c];
                last[c] = count[c];
            }
            ++rows;
        }
        QChar chosen;
        // Tab is preferred, then semicolon, comma and colon. Semicolon must precede comma, as
        // decimal commas can be just as steady: 1,5;2,5 holds one semicolon and two commas.
        for (int c : { 0, 2, 1, 3 })
            if (last[c] > 0 && counter[c] == 0) {
                chosen = candidates[c];
                break;
            }
        // If no candidate qualifies, the null separator selects fixed width. The custom positions
        // were cleared above, so the result is a single column as wide as the longest analysed
        // row.
        SetFieldSeparator(chosen);
    }
    AnalyseColumns();
    ReadHeader();
}

int TEHTextFileImp::GetColWitdh(int index) const
{
    return index >= 0 && index < ColCount() ? m_widths[size_t(index)] : 0;
}

int TEHTextFileImp::GetLineLen() const
{
    // For fixed-width columns this is the measured row length; for separated ones it leaves out
    // separators and enclosing quotes.
    int sum = 0;
    for (int w : m_widths)
        sum += w;
    return sum;
}

// --- reading --------------------------------------------------------------------------------------

void TEHTextFileImp::reportProgress()
{
    if (!OnProgress || m_inDialog) return;
    const int progress = m_text.isEmpty() ? 100 : int(m_pos * 100 / m_text.size());
    // Called for every row, but the event fires only when the whole percentage changes.
    if (progress == m_lastProgress) return;
    m_lastProgress = progress;
    bool goOn = true;
    OnProgress(this, progress, goOn);
}

bool TEHTextFileImp::FirstRow(bool skip)
{
    checkActive();
    rewind();
    m_lastProgress = 0;
    if (OnProgress && !m_inDialog) {
        bool goOn = true;
        OnProgress(this, 0, goOn);
    }
    if (skip) {
        // With StartFromRow 3 and a header row, three rows are passed and the fourth is the first
        // data row; without a header, two are passed. They go through takeRow, so no row events
        // fire for them.
        const int count = m_startFromRow - 1 + (m_hasHeaderRow ? 1 : 0);
        for (int i = 0; i < count; ++i)
            if (!takeRow()) return false;
    }
    return NextRow();
}

bool TEHTextFileImp::NextRow()
{
    checkActive();
    // Progress is reported even when no row is left, so a full read can reach 100.
    const bool got = takeRow();
    reportProgress();
    if (!got) return false;
    if (m_inDialog) return true;
    bool accept = true;
    // A refused row still becomes the current row and the result is still true; refusing only
    // withholds OnNext and OnCalcFields. A loop driven by the return value therefore sees refused
    // rows as well.
    if (OnFilterRecord) OnFilterRecord(this, accept);
    if (accept) {
        if (OnNext) OnNext(this);
        if (OnCalcFields) OnCalcFields(this);
    }
    return true;
}

QString TEHTextFileImp::GetColText(int index) const
{
    checkActive();
    if (!m_hasRow || index < 0 || index >= ColCount()) return QString();
    const QStringView row = QStringView(m_text).mid(m_row.start, m_row.end - m_row.start);
    if (separated()) {
        // The kept split is reused only while text, row span, separator, quote and line end option
        // all match. A new setting that affects splitting has to join this test, or cells would
        // come from an outdated split.
        if (m_split.text != m_text.constData() || m_split.row.start != m_row.start
            || m_split.row.end != m_row.end || m_split.field != m_fieldSeparator
            || m_split.quote != StringSeparator || m_split.lfo != m_lfo) {
            m_split.columns.clear();
            for (const QStringView c : splitRow(row))
                m_split.columns.emplace_back(c.data() - row.data(), c.size());
            m_split.text = m_text.constData();
            m_split.row = m_row;
            m_split.field = m_fieldSeparator;
            m_split.quote = StringSeparator;
            m_split.lfo = m_lfo;
        }
        // A row with fewer columns than the widest one reads as empty text in those it lacks.
        if (size_t(index) >= m_split.columns.size()) return QString();
        const auto [offset, length] = m_split.columns[size_t(index)];
        return unquote(row.mid(offset, length));
    }
    qsizetype start = 0;
    for (int i = 0; i < index; ++i)
        start += m_widths[size_t(i)];
    if (start >= row.size()) return QString();
    // Where rows end at a line end, the last column takes everything that remains, since rows
    // after the analysed ones may be longer than the measured width.
    const bool last = index == ColCount() - 1 && m_lfo != LineEndNone;
    const QStringView column = last ? row.mid(start) : row.mid(start, m_widths[size_t(index)]);
    return unquote(column);
}

int TEHTextFileImp::FindColIndex(const QString &name) const
{
    const QString wanted = name.trimmed();
    // With repeated header names the first column wins.
    for (int i = 0; i < HeaderNames.size(); ++i)
        if (HeaderNames.at(i).trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int TEHTextFileImp::GetColIndex(const QString &name) const
{
    const int index = FindColIndex(name);
    if (index < 0) throw EAppError(QStringLiteral("Field '") + name + QStringLiteral("' not found"));
    return index;
}

void TEHTextFileImp::badValue(int index, const QString &text, const QString &what) const
{
    throw EAppError(_(QStringLiteral("Rida %1, veerg %2: '%3' ei ole %4"))
                        .arg(m_rowLine)
                        .arg(columnTitle(index), text, what));
}

int TEHTextFileImp::GetColInt(int index) const
{
    const QString text = GetColText(index).trimmed();
    QString digits;
    // The fraction is cut off, not rounded: with the default separators, -1 234,56 reads as -1234.
    // The minus is skipped here and applied at the end, so 15- reads as -15. Empty text gives 0;
    // other characters, or more digits than an int holds, raise the error.
    for (QChar c : text) {
        if (c == QLatin1Char('-')) continue;
        if (c == DecSep) break;
        if (c == ThouSep || c.isSpace()) continue;
        digits += c;
    }
    if (digits.isEmpty()) return 0;
    bool ok = false;
    const int value = digits.toInt(&ok);
    if (!ok) badValue(index, text, _(QStringLiteral("täisarv")));
    return text.contains(QLatin1Char('-')) ? -value : value;
}

double TEHTextFileImp::GetColFloat(int index) const
{
    const QString text = GetColText(index).trimmed();
    QString number;
    for (QChar c : text) {
        if (c == ThouSep || c.isSpace()) continue;
        number += c == DecSep ? QLatin1Char('.') : c;
    }
    if (number.isEmpty()) return 0;
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value)) badValue(index, text, _(QStringLiteral("arv")));
    return value;
}

QDate TEHTextFileImp::GetColDate(int index) const
{
    const QString text = GetColText(index).trimmed();
    if (text.isEmpty()) return QDate();
    // Where each part of the text goes: day 0, month 1, year 2.
    static const int orders[4][3] = { { 0, 1, 2 }, { 1, 0, 2 }, { 2, 1, 0 }, { 2, 0, 1 } };
    // The rows of the table follow the order of TDateFormats, and SetDateFormat keeps the index
    // within it.
    const int *order = orders[m_dateFormat];
    qint64 parts[3] = {};
    int filled = 0;
    QString digits;
    const auto bad = [&] { badValue(index, text, _(QStringLiteral("kuupäev"))); };
    // Runs one step past the last character so that the end of the text closes the last part like
    // a separator does. It stops once three parts are filled, so a separator after the third is
    // accepted.
    for (qsizetype i = 0; i <= text.size() && filled < 3; ++i) {
        if (i == text.size() || text.at(i) == DateSep) {
            if (digits.isEmpty()) {
                // "5.3." leaves the year to today as "5.3" does.
                if (i == text.size() && filled > 0) break;
                bad();
            }
            parts[order[filled++]] = digits.toLongLong();
            digits.clear();
        } else if (text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9')) {
            digits += text.at(i);
            // Up to ten digits fit easily in 64 bits, so the conversion above cannot overflow.
            if (digits.size() > 10) bad();
        } else {
            bad();
        }
    }
    const QDate today = QDate::currentDate();
    // Missing parts come from today: in day-month order, 5.3 is 5 March of this year and 5 alone
    // is the fifth of this month.
    qint64 day = parts[0] ? parts[0] : today.day();
    qint64 month = parts[1] ? parts[1] : today.month();
    qint64 year = parts[2];
    if (year == 0) {
        year = today.year();
    } else if (year < 100) {
        const int century = today.year() / 100 * 100;
        // Two-digit years below the limit fall in the current century, the others in the one
        // before. With the limit 33 and a current year in the 2000s, 32 becomes 2032 and 33
        // becomes 1933.
        year += year < m_centurySep ? century : century - 100;
    }
    // The sizes are checked while still 64-bit, before the casts to int could change them. isValid
    // then refuses days such as 31 April.
    if (day > 31 || month > 12 || year > 9999) bad();
    const QDate date = QDate(int(year), int(month), int(day));
    if (!date.isValid()) bad();
    return date;
}

rtl::TDateTime TEHTextFileImp::GetColTime(int index) const
{
    const QString text = GetColText(index).trimmed();
    if (text.isEmpty()) return 0;
    const QStringList parts = text.split(TimeSep);
    int values[3] = {};
    for (int i = 0; i < 3 && i < parts.size(); ++i) {
        const QString part = parts.at(i).trimmed();
        // Minutes and seconds may be left blank and count as 0, so "8:" is eight o'clock. Blank
        // hours fall through and raise the error.
        if (part.isEmpty() && i > 0) continue;
        bool ok = false;
        values[i] = part.toInt(&ok);
        if (!ok || values[i] < 0) badValue(index, text, _(QStringLiteral("kellaaeg")));
    }
    if (values[1] > 59 || values[2] > 59) badValue(index, text, _(QStringLiteral("kellaaeg")));
    // Whole days plus a fraction of a day. Hours may exceed 23: 25:30 gives 1 + 5400 / 86400 =
    // 1.0625. The integer division by 24 is intended, as the remainder goes into the fraction.
    return values[0] / 24 + (values[0] % 24 * 3600 + values[1] * 60 + values[2]) / 86400.0;
}

bool TEHTextFileImp::GetColBool(int index) const
{
    const QString text = GetColText(index).trimmed();
    // The comparison is exact, including case. Text other than LTrue is false, unless
    // CheckForLFalse demands that it match LFalse.
    if (text == LTrue) return true;
    if (CheckForLFalse && text != LFalse) MyTextException(QStringLiteral("Unrecognized boolean symbol!"));
    return false;
}

bool TEHTextFileImp::ExecuteSetupDialog(const QString &title, bool showConvert)
{
    if (!title.isEmpty()) SetUseTitle(title);
    // While this is set, reading rows fires no progress, filter or row events, so the dialog can
    // page through the text without starting the caller's import. Both ways out clear it, or later
    // reads would stay silent.
    m_inDialog = true;
    try {
        auto dialog
            = std::make_unique<TEHTextImpSetupDlg>(qobject_cast<QWidget *>(parent()), this, showConvert);
        const bool confirmed = ui::service().execModal(*dialog) == ui::mrOk;
        m_inDialog = false;
        return confirmed;
    } catch (...) {
        m_inDialog = false;
        throw;
    }
}
