/*
 * Turns dataset records into separated text lines and sends them to a file, the clipboard or a
 * memory buffer. Work happens inside a session: StartSession prepares the destination, Execute or
 * WriteRowBufToDest add text, and EndSession closes the file or hands the collected text to the
 * clipboard. Execute parses the mappings once, then for each record finds the fields, renders
 * their values, lets the hook change them, quotes them and passes the finished row to writeText.
 * An error while rows are being written ends the session before it reaches the caller.
 */
#include "common/exchange/textexport.h"
#include "platform/rtl/fileerrors.h"

#include "common/shell/helperfun.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/formatsettings.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <stdexcept>

const QString THDataTxtExport::sMapDataSetNameSep = QStringLiteral("@");
const QString THDataTxtExport::sMapGroupSeparator = QStringLiteral("@@");

// The folder's files are compiled together: these names stay apart.
namespace textexportlocal
{
namespace
{

// The file is opened without QIODevice::Text, so these two characters reach it untranslated.
const QString crlf = QStringLiteral("\r\n");
// Written in place of the value when a mapping names an unknown field; the export goes on instead
// of failing.
const QString fieldNotFound = QStringLiteral("(field not found)");
// The stored settings record holds a pattern in 255 code units with its
// terminating zero.
constexpr int maxPatternLength = 254;

// Counts UTF-16 code units, as the record does: a pattern of 254 passes, one of 255 is refused.
// The second argument names the pattern in the message.
void checkPattern(const QString &pattern, const QString &what)
{
    if (pattern.size() > maxPatternLength)
        throw EAppError(QStringLiteral("%1 on liiga pikk: %2 märki, lubatud on kuni %3.")
                            .arg(what)
                            .arg(pattern.size())
                            .arg(maxPatternLength));
}

// The short date format names its separator by any non-letter; the date
// writer takes "/" for the settings' separator.
QString shortDatePattern()
{
    // Works on a copy, so the program's settings stay as they are. "dd.mm.yyyy" becomes
    // "dd/mm/yyyy"; quote characters are kept because they delimit literal text in the pattern.
    QString out = rtl::formatSettings().ShortDateFormat;
    for (QChar &c : out)
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('"') && c != QLatin1Char('\''))
            c = QLatin1Char('/');
    return out;
}

// The first character the code page has no byte for (written as "?" it
// would be lost); empty when there is none.
QString firstUnencodable(const QString &text, const QString &codePage)
{
    // Pure ASCII text skips the round trip, which keeps the common case cheap; this runs for each
    // value written in the ANSI encoding.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) return QString();
    if (rtl::decode(rtl::encode(text, codePage), codePage) == text) return QString();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is tested as one unit of two code units. Tested apart, its halves would
        // be reported as a broken half character instead of the one the user typed.
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString one = text.mid(i, n);
        if (rtl::decode(rtl::encode(one, codePage), codePage) != one) return one;
        i += n - 1;
    }
    return QString();
}

QString describedSeparator(QChar c)
{
    // A tab would be invisible between quotes in the message, so it is named in words.
    if (c == QLatin1Char('\t')) return QStringLiteral("tabulaator");
    return QStringLiteral("\"%1\"").arg(c);
}

} // namespace
} // namespace textexportlocal

// One usable line of the mappings, or the start of the record's next line.
struct THDataTxtExport::Mapping {
    // When set, the other members keep their defaults and are not read.
    bool groupBreak = false;
    QString title;
    bool constant = false;
    QString text; // the constant, or the field's display name
    // Empty means that a field of any searched dataset will do.
    QString dataSetName;
    // 1 or -1; numberText receives the value already multiplied by it.
    int sign = 1;
};

THDataTxtExport::THDataTxtExport()
    : AnsiCodePage(rtl::ansiCodePage())
{
    // The separators are copied here once. numberText, dateText and timeText read the settings
    // again at export time and translate from them to these copies, so a later change of the
    // settings does not alter what this object writes.
    const auto &fs = rtl::formatSettings();
    DecimalSepar = fs.DecimalSeparator;
    DateSepar = fs.DateSeparator;
    TimeSepar = fs.TimeSeparator;
}

THDataTxtExport::~THDataTxtExport()
{
    try {
        EndSession(false);
    } catch (...) {
        // A failed close has nothing left to tell its caller.
    }
}

db::DataSet *THDataTxtExport::Source() const
{
    return m_source.get();
}

void THDataTxtExport::SetDataSet(db::DataSet *dataSet)
{
    // The weak token lets Source() notice that the dataset is gone without touching the dead
    // object. A default Tracked has an expired token, so passing null makes Source() return null.
    m_source = dataSet ? Tracked { dataSet, dataSet->lifeToken() } : Tracked {};
}

void THDataTxtExport::SetToClipBoard(bool on)
{
    // Clipboard and memory exclude each other: turning one on turns the other off. With both off,
    // the text goes to DestFileName.
    m_toClipboard = on;
    if (on) m_toMemory = false;
}

void THDataTxtExport::SetToMemoryStream(bool on)
{
    m_toMemory = on;
    if (on) m_toClipboard = false;
}

bool THDataTxtExport::AddLinkedDataSet(db::DataSet *dataSet)
{
    if (!dataSet) return true;
    // A dataset added twice keeps its first place in the search order. An entry whose dataset was
    // destroyed yields null here, so a new dataset at the same address is still added.
    for (const Tracked &t : m_linked)
        if (t.get() == dataSet) return true;
    m_linked.push_back(Tracked { dataSet, dataSet->lifeToken() });
    return true;
}

void THDataTxtExport::RemoveAllLinkedDataSets()
{
    m_linked.clear();
}

bool THDataTxtExport::LoeParameetrid(const THDATATXTEXPORTPARAM *param)
{
    // The record carries formats and separators only. Destination, encoding, mappings and the
    // display text switches keep their values.
    if (!param) return false;
    ColNames = param->ColNames;
    ANSIToOEM = param->ANSIToOEM;
    FieldSepar = param->FieldSepar;
    StringSepar = param->StringSepar;
    FloatFormatStr = param->FloatFormatStr;
    DecimalSepar = param->DecimalSepar;
    DateFormatStr = param->DateFormatStr;
    DateSepar = param->DateSepar;
    TimeSepar = param->TimeSepar;
    return true;
}

bool THDataTxtExport::KirjutaParameetrid(THDATATXTEXPORTPARAM *param) const
{
    if (!param) return false;
    // Both are checked before the record is touched, so a refusal leaves it whole.
    textexportlocal::checkPattern(FloatFormatStr, QStringLiteral("Arvu vorming"));
    textexportlocal::checkPattern(DateFormatStr, QStringLiteral("Kuupäeva vorming"));
    param->ColNames = ColNames;
    param->ANSIToOEM = ANSIToOEM;
    param->FieldSepar = FieldSepar;
    param->StringSepar = StringSepar;
    param->FloatFormatStr = FloatFormatStr;
    param->DecimalSepar = DecimalSepar;
    param->DateFormatStr = DateFormatStr;
    param->DateSepar = DateSepar;
    param->TimeSepar = TimeSepar;
    return true;
}

// --- sessions and the destination

bool THDataTxtExport::StartSession()
{
    // A second start leaves the running session and its collected text untouched.
    if (m_sessionOpen) return false;
    m_buffer.clear();
    m_clipboardText.clear();
    m_bomWritten = false;
    if (!m_toClipboard && TxtEncoding == hteeANSI) {
        // Known before the file is emptied, not at the first row.
        try {
            rtl::encode(QStringLiteral(" "), QString::number(AnsiCodePage));
        } catch (const std::runtime_error &) {
            throw EAppError(QStringLiteral("Koodilehte %1 ei tunta: selles kodeeringus ei saa kirjutada.")
                                .arg(AnsiCodePage));
        }
    }
    // The file is opened before m_sessionOpen is set, so a failure here leaves no session behind
    // and EndSession would return false.
    if (!m_toClipboard && !m_toMemory) {
        if (DestFileName.isEmpty())
            throw EAppError(QStringLiteral("Parameter 'DestFileName' must have value !"));
        m_file.setFileName(DestFileName);
        // Appending to a file that does not exist falls through to creating it, and it then counts
        // as a new file for the byte order mark.
        const bool append = ExportMethod == hteAppend && m_file.exists();
        // Seeking to the end makes position() report the existing size, from which Execute learns
        // that there is data before its rows.
        const bool opened = append ? m_file.open(QIODevice::ReadWrite) && m_file.seek(m_file.size())
                                   : m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        if (!opened) {
            // The reason is read first because close() clears the error text. The close is needed
            // when the file opened but the seek failed.
            const QString reason = m_file.errorString();
            m_file.close();
            throw EAppError(
                QStringLiteral("Faili \"%1\" ei saa kirjutamiseks avada: %2").arg(DestFileName, reason));
        }
        // A byte order mark belongs at the very start of a file, so appended text must not bring
        // another one into the middle.
        m_bomWritten = append;
    }
    m_sessionOpen = true;
    m_titleWritten = false;
    return true;
}

bool THDataTxtExport::EndSession(bool success)
{
    if (!m_sessionOpen) return false;
    // Cleared before anything can throw, so the session counts as ended even when the flush fails,
    // and a second call just returns false.
    m_sessionOpen = false;
    QString failure;
    if (m_file.isOpen()) {
        // Buffered bytes may fail only now, for instance on a full disk. The reason is kept before
        // close() clears it and is thrown at the end, once the buffers are released.
        if (!m_file.flush()) failure = m_file.errorString();
        m_file.close();
    }
    // The clipboard exists only under a QGuiApplication; in a console program the text is dropped.
    // An empty result leaves the clipboard's former content in place.
    if (success && m_toClipboard && !m_clipboardText.isEmpty()
        && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->setText(m_clipboardText);
    m_buffer = QByteArray();
    m_clipboardText = QString();
    // Without success the caller already has a reason for ending, so a flush failure is not raised
    // on top of it.
    if (!failure.isEmpty() && success)
        throw EAppError(
            QStringLiteral("Faili \"%1\" kirjutamine ebaõnnestus: %2").arg(DestFileName, failure));
    return true;
}

const QByteArray *THDataTxtExport::GetMemoryStream() const
{
    // The pointer leads to the member itself, so the bytes must be copied before EndSession.
    // Execute ends a session it started, so to read the buffer a caller runs StartSession,
    // Execute, GetMemoryStream and EndSession in that order.
    return m_sessionOpen && m_toMemory ? &m_buffer : nullptr;
}

qint64 THDataTxtExport::position() const
{
    // Counts characters for the clipboard and bytes otherwise. Execute only asks whether it is
    // above zero.
    if (m_toClipboard) return m_clipboardText.size();
    if (m_toMemory) return m_buffer.size();
    return m_file.pos();
}

void THDataTxtExport::writeBytes(const QByteArray &bytes)
{
    if (m_toMemory) {
        m_buffer += bytes;
        return;
    }
    // A short count is treated like an error, since the rest of the row would be missing from the
    // file. Clipboard text does not get here; writeText keeps it as a QString.
    if (m_file.write(bytes) != bytes.size())
        throw EAppError(QStringLiteral("Faili \"%1\" kirjutamine ebaõnnestus: %2")
                            .arg(DestFileName, rtl::FileErrorText(m_file)));
}

void THDataTxtExport::writeText(const QString &text)
{
    if (m_toClipboard) {
        m_clipboardText += text;
        return;
    }
    switch (TxtEncoding) {
    case hteeANSI:
        writeBytes(rtl::encode(text, QString::number(AnsiCodePage)));
        break;
    case hteeUTF8:
        // The mark goes out with the first text rather than at the start of the session, so a
        // session that writes nothing leaves a new file at zero bytes.
        if (!m_bomWritten) {
            writeBytes(QByteArray("\xEF\xBB\xBF", 3));
            m_bomWritten = true;
        }
        writeBytes(text.toUtf8());
        break;
    case hteeUTF16: {
        QByteArray bytes;
        bytes.reserve(text.size() * 2);
        for (const QChar c : text) {
            // The low byte goes first whatever the machine's own byte order: U+20AC is written as
            // AC 20.
            bytes.append(char(c.unicode() & 0xFF));
            bytes.append(char(c.unicode() >> 8));
        }
        writeBytes(bytes);
        break;
    }
    }
}

void THDataTxtExport::checkEncodable(const QString &text, const QString &where) const
{
    if (m_toClipboard || TxtEncoding != hteeANSI) return;
    const QString lost = textexportlocal::firstUnencodable(text, QString::number(AnsiCodePage));
    if (!lost.isEmpty())
        throw EAppError(
            QStringLiteral("%1: märki \"%2\" ei saa kirjutada koodilehel %3. Vali kodeeringuks UTF-8 "
                           "või muuda väärtust.")
                .arg(where, lost)
                .arg(AnsiCodePage));
}

bool THDataTxtExport::WriteRowBufToDest(const QString &row)
{
    // Null and empty differ here: QString() is refused, while an empty but non-null text is
    // accepted.
    if (row.isNull() || !m_sessionOpen) return false;
    checkEncodable(row, QStringLiteral("Kirjutatav rida"));
    writeText(row);
    return true;
}

// --- mappings and fields

std::vector<THDataTxtExport::Mapping> THDataTxtExport::parseMappings() const
{
    std::vector<Mapping> out;
    for (const QString &raw : Mappings) {
        // Compared before trimming and before the split at "@", which would otherwise read "@@" as
        // an empty dataset name and a field called "@".
        if (raw == sMapGroupSeparator) {
            Mapping m;
            m.groupBreak = true;
            out.push_back(m);
            continue;
        }
        const QString line = raw.trimmed();
        if (line.isEmpty()) continue;
        Mapping m;
        QString reference;
        // The first "=" ends the title, so a constant may hold further ones: Note="a=b" gives the
        // title Note and the text a=b.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            m.title = line.left(eq);
            reference = line.mid(eq + 1);
            // The length test keeps a single quote character from serving as both the opening and
            // the closing one. Two quotes with nothing between them give an empty constant.
            if (reference.size() >= 2 && reference.startsWith(QLatin1Char('"'))
                && line.endsWith(QLatin1Char('"'))) {
                m.constant = true;
                m.text = reference.mid(1, reference.size() - 2);
                out.push_back(m);
                continue;
            }
            // Tested after the constant, so a minus inside quotes stays text. "Sum=-Lines@AMOUNT"
            // ends up with title Sum, sign -1, dataset Lines and field AMOUNT.
            if (reference.startsWith(QLatin1Char('-'))) {
                m.sign = -1;
                reference.remove(0, 1);
            }
        } else {
            reference = line;
            if (reference.startsWith(QLatin1Char('-'))) {
                m.sign = -1;
                reference.remove(0, 1);
                if (reference.isEmpty()) continue;
            }
            // Taken after the minus is removed but before the dataset name is split off: "-AMOUNT"
            // is titled AMOUNT, and "Lines@AMOUNT" keeps that whole text as its title.
            m.title = reference;
        }
        const qsizetype at = reference.indexOf(sMapDataSetNameSep);
        if (at >= 0) {
            m.dataSetName = reference.left(at);
            m.text = reference.mid(at + 1);
        } else {
            m.text = reference;
        }
        out.push_back(m);
    }
    return out;
}

db::Field *THDataTxtExport::findField(const QString &dataSetName, const QString &name) const
{
    auto search = [&](db::DataSet *ds) -> db::Field * {
        // The comparison is exact, including case. An empty dataset name accepts whichever dataset
        // is being searched, so the search order decides between fields of the same name.
        if (!ds || (!dataSetName.isEmpty() && dataSetName != ds->Name)) return nullptr;
        for (int i = 0; i < ds->FieldCount(); ++i)
            if (ds->Fields(i)->LabelOrName() == name || ds->Fields(i)->DisplayName() == name)
                return ds->Fields(i);
        return nullptr;
    };
    // The source comes first, then its master, then the linked datasets; the first match wins. The
    // returned field belongs to its dataset, and null means that none matched.
    db::DataSet *source = Source();
    if (db::Field *f = search(source)) return f;
    if (source)
        if (db::Field *f = search(source->master())) return f;
    for (const Tracked &t : m_linked)
        if (db::Field *f = search(t.get())) return f;
    return nullptr;
}

// --- values

QString THDataTxtExport::numberText(double value) const
{
    // An empty pattern gives the general conversion.
    QString s = db::formatFloat(FloatFormatStr, value);
    const QChar locale = rtl::formatSettings().DecimalSeparator;
    if (DecimalSepar != locale) {
        // Only the first occurrence is exchanged. With "." in the settings and "," in
        // DecimalSepar, 1234.5 becomes 1234,5.
        const qsizetype at = s.indexOf(locale);
        if (at >= 0) s[at] = DecimalSepar;
    }
    return s;
}

QString THDataTxtExport::dateText(const QDate &date) const
{
    QString s
        = db::formatDateTime(DateFormatStr.isEmpty() ? textexportlocal::shortDatePattern() : DateFormatStr,
            QDateTime(date, QTime(0, 0)));
    const QChar locale = rtl::formatSettings().DateSeparator;
    // Only the settings' separator is exchanged; other characters from DateFormatStr stay. With
    // "." in the settings, 31.12.2024 becomes 31-12-2024 for "-" and 31122024 for a null
    // DateSepar.
    if (DateSepar != locale) {
        if (DateSepar.isNull())
            s.remove(locale);
        else
            s.replace(locale, DateSepar);
    }
    return s;
}

QString THDataTxtExport::timeText(const QTime &time) const
{
    // The date is just a carrier, as the pattern asks for hours and minutes alone: with ":" as
    // separator, 08:05:30 gives 08:05.
    QString s = db::formatDateTime(QStringLiteral("hh:nn"), QDateTime(QDate(1899, 12, 30), time));
    const QChar locale = rtl::formatSettings().TimeSeparator;
    if (!TimeSepar.isNull() && TimeSepar != locale) s.replace(locale, TimeSepar);
    return s;
}

QString THDataTxtExport::renderValue(db::Field &field, int sign) const
{
    switch (field.DataType()) {
    case db::FieldType::Date:
    case db::FieldType::Time:
    case db::FieldType::DateTime:
        // While UseAllDisplayText is on, which is the default, the field's own display text is
        // used and DateFormatStr, DateSepar and TimeSepar have no effect. The float case treats
        // FloatFormatStr and DecimalSepar the same way.
        if (UseAllDisplayText) return field.Text(true);
        // Null values leave here, before a date or time is asked of a field that has none.
        if (field.IsNull()) return field.Text(false);
        if (field.DataType() == db::FieldType::Date) return dateText(field.AsDate());
        if (field.DataType() == db::FieldType::Time) return timeText(field.AsTime());
        return dateText(field.AsDateTime().date()) + QLatin1Char(' ') + timeText(field.AsDateTime().time());
    case db::FieldType::Float:
        if (UseAllDisplayText) return field.Text(true);
        if (field.IsNull()) return field.Text(false);
        return numberText(field.AsFloat() * sign);
    case db::FieldType::String:
        return field.Text(UseStringDisplayText || UseAllDisplayText);
    case db::FieldType::Memo: {
        QString s = field.Text(false);
        // "a\r\nb" becomes "a b". Without this, a memo of several lines would be refused by
        // quoted() when no StringSepar is set.
        if (MemosToOneLineText) {
            s.remove(QLatin1Char('\r'));
            s.replace(QLatin1Char('\n'), QLatin1Char(' '));
            s.replace(QLatin1Char('\t'), QLatin1Char(' '));
        }
        return s;
    }
    default:
        return field.Text(UseAllDisplayText);
    }
}

// dataRow 0 is the title row.
QString THDataTxtExport::quoted(const QString &text, int dataRow, const QString &columnTitle) const
{
    const QString where
        = QStringLiteral("%1, veerg \"%2\"")
              .arg(dataRow == 0 ? QStringLiteral("Pealkirjarida") : QStringLiteral("Rida %1").arg(dataRow),
                  columnTitle);
    // Checked per value, so the message can name row and column; writeText sees only the finished
    // row.
    checkEncodable(text, where);
    if (!StringSepar.isNull()) {
        QString s = text;
        // With a double quote as StringSepar, the value a"b is written as "a""b", so a reader can
        // tell inner quotes from the closing one.
        s.replace(StringSepar, QString(2, StringSepar));
        return StringSepar + s + StringSepar;
    }
    if (text.contains(FieldSepar) || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        throw EAppError(
            QStringLiteral("%1: tekstis on väljade eraldaja (%2) või reavahetus, mis lõhuks faili rea. "
                           "Määra teksti eraldaja (näiteks jutumärk) või muuda väärtust.")
                .arg(where, textexportlocal::describedSeparator(FieldSepar)));
    return text;
}

QString THDataTxtExport::rowEnd() const
{
    // With a separator other than tab the row also ends in that separator: for ";" two values give
    // a;b; and then the line end.
    return FieldSepar != QLatin1Char('\t') && !FieldSepar.isNull() ? FieldSepar + textexportlocal::crlf
                                                                   : textexportlocal::crlf;
}

// --- rows

void THDataTxtExport::writeTitleRow(const std::vector<Mapping> &mappings)
{
    db::DataSet &source = *Source();
    QString row;
    bool first = true;
    // The title is passed by value, so a change made by the hook shows in the title row only;
    // OnWriteColText still receives the title from the mapping or the field.
    auto add = [&](const QString &dataSetName, db::Field *field, QString title) {
        // Runs before quoting, so a title changed by the hook is checked and quoted like any
        // other.
        if (OnWriteColTitle) OnWriteColTitle(*this, dataSetName, field, title);
        if (!first) row += FieldSepar;
        row += quoted(title, 0, title);
        first = false;
    };
    if (mappings.empty()) {
        for (int i = 0; i < source.FieldCount(); ++i) {
            db::Field *f = source.Fields(i);
            if (f->Visible) add(source.Name, f, f->LabelOrName());
        }
    } else {
        for (const Mapping &m : mappings) {
            if (m.groupBreak) {
                // The title row breaks into lines at the same places as the records, so titles
                // stand above their columns.
                row += textexportlocal::crlf;
                first = true;
            } else {
                add(m.dataSetName, m.constant ? nullptr : findField(m.dataSetName, m.text), m.title);
            }
        }
    }
    writeText(row + rowEnd());
    m_titleWritten = true;
}

void THDataTxtExport::writeDataRow(
    const std::vector<Mapping> &mappings, int dataRow, QStringList &previousLines)
{
    db::DataSet &source = *Source();
    if (mappings.empty()) {
        QString row;
        bool first = true;
        for (int i = 0; i < source.FieldCount(); ++i) {
            db::Field *f = source.Fields(i);
            if (!f->Visible) continue;
            const QString title = f->LabelOrName();
            QString text = renderValue(*f, 1);
            if (OnWriteColText) OnWriteColText(*this, source.Name, f, title, text);
            if (!first) row += FieldSepar;
            // The row is composed in full before writeText is called, so a refused value leaves no
            // half-written row at the destination.
            row += quoted(text, dataRow, title);
            first = false;
        }
        writeText(row + rowEnd());
        return;
    }

    QStringList lines { QString() };
    bool first = true;
    for (const Mapping &m : mappings) {
        if (m.groupBreak) {
            lines.append(QString());
            first = true;
            continue;
        }
        QString text;
        db::Field *field = nullptr;
        QString dataSetName;
        if (m.constant) {
            text = m.text;
        } else if ((field = findField(m.dataSetName, m.text))) {
            text = renderValue(*field, m.sign);
            // The name comes from the field found, so the hook learns the real dataset even when
            // the mapping named none.
            dataSetName = field->dataSet() ? field->dataSet()->Name : QString();
        } else {
            text = textexportlocal::fieldNotFound;
            dataSetName = m.dataSetName;
        }
        if (OnWriteColText) OnWriteColText(*this, dataSetName, field, m.title, text);
        if (!first) lines.last() += FieldSepar;
        lines.last() += quoted(text, dataRow, m.title);
        first = false;
    }

    // A record of several lines repeats its leading lines (an invoice's head
    // above each of its rows) only when they change.
    qsizetype skip = 0;
    if (!previousLines.isEmpty()) {
        // The last line is never skipped, so each record writes at least one. After "Inv 1 / row
        // A", the record "Inv 1 / row B" writes just "row B", while "Inv 2 / row B" writes both
        // lines. The comparison stops at the first difference, so lines below a changed one are
        // written again even if equal.
        while (skip < lines.size() - 1 && skip < previousLines.size() && lines[skip] == previousLines[skip])
            ++skip;
    }
    // Keeps all lines of the record, including those skipped, since the next record is compared
    // with the full set.
    previousLines = lines;
    writeText(lines.mid(skip).join(textexportlocal::crlf) + rowEnd());
}

void THDataTxtExport::Execute(bool allRecords, bool evenIfEmpty)
{
    db::DataSet *source = Source();
    if (!source) throw EAppError(QStringLiteral("Parameter 'Source' must have value !"));
    // Inside a session the caller opened, several calls write to the same destination and share
    // one title row; the caller then ends the session.
    const bool ownSession = !m_sessionOpen;
    if (ownSession) StartSession();
    try {
        if (!source->Active()) source->Open();
        const std::vector<Mapping> mappings = parseMappings();
        // Rows added to a file that already holds data get no title row, as it would land among
        // the records.
        const bool appendsToData = !m_toClipboard && ExportMethod == hteAppend && position() > 0;
        if (ColNames && !m_titleWritten && !appendsToData) writeTitleRow(mappings);
        if (evenIfEmpty || !source->IsEmpty()) {
            if (allRecords) source->First();
            QStringList previousLines;
            int dataRow = 0;
            for (;;) {
                writeDataRow(mappings, ++dataRow, previousLines);
                // Tested after writing, so the loop body runs once for a single record, and once
                // for an empty source when evenIfEmpty let it in.
                if (!allRecords || source->IsEmpty()) break;
                source->Next();
                if (source->Eof()) break;
            }
        }
    } catch (...) {
        // This also ends a session the caller opened, so the caller's own EndSession then returns
        // false.
        EndSession(false);
        throw;
    }
    if (ownSession) EndSession(true);
}
