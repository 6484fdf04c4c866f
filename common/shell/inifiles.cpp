/*
 * Keeps ini settings as a list of text lines and answers each lookup by parsing those lines, so
 * comments, order and unknown lines survive a write. For the file classes a read gets a shared,
 * read-only Document through loadFile, which keeps a few parsed files by name and stamp behind one
 * mutex. A write copies that Document, changes the copy and hands it to storeFile, which drops the
 * kept entry before it replaces the file. The memory class works on the same Document without
 * files, encodings or cache. The typed reads and writes are text conversions on top of the virtual
 * string primitives, and the helpers at the top build file names from a program folder kept in a
 * static string.
 */
#include "common/shell/inifiles.h"

#include "common/shell/conversions.h"
#include "platform/db/field.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/formatsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <ctime>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <vector>

const QString IniFileName = QStringLiteral("tolvarini.ini");
const QString CompanyIniSuffix = QStringLiteral("ini.ini");

// --- where the files are ---------------------------------------------------

namespace
{

// Holds the folder both when SetExeDir gave it and when GetExeDir worked it out; empty means not
// known yet. Being local to the function, the string is made on the first call.
QString &exeDirOverride()
{
    static QString dir;
    return dir;
}

QString withTrailingSeparator(QString folder)
{
    // A backslash counts as a separator too, so a folder given in Windows form does not get a
    // second one.
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\'))) folder += QLatin1Char('/');
    return folder;
}

QString programFolder()
{
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    // Before the application object exists the kernel still knows the file.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

} // namespace

QString GetExeDir()
{
    QString &dir = exeDirOverride();
    if (dir.isEmpty()) dir = withTrailingSeparator(programFolder());
    return dir;
}

void SetExeDir(const QString &folder)
{
    // Empty text clears the kept folder, and the next GetExeDir works out the program's own folder
    // again.
    exeDirOverride() = folder.isEmpty() ? QString() : withTrailingSeparator(folder);
}

QString GetUserConfigDir()
{
    const QString dir = withTrailingSeparator(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/tolvar"));
    QDir().mkpath(dir);
    return dir;
}

QString GetIniFileName()
{
    return GetExeDir() + IniFileName;
}

QString GetCompanyIniFileName(const QString &companyCode)
{
    // A zero character is refused along with the separators because a system call takes a file
    // name only up to the first zero.
    if (companyCode.contains(QLatin1Char('/')) || companyCode.contains(QLatin1Char('\\'))
        || companyCode.contains(QChar(0)))
        throw EAppError(QStringLiteral("Sobimatu firma kood: '%1'").arg(companyCode));
    QString name = companyCode;
    // Only codes of three or four characters are padded: "AB" gives "ABini.ini", while a code of
    // five or more is used as it is.
    if (name.size() == 3 || name.size() == 4) name = name.leftJustified(5, QLatin1Char(' '));
    return GetExeDir() + name + CompanyIniSuffix;
}

// --- the document ------------------------------------------------------------

namespace inifiles_detail
{

namespace
{

bool hasMultiByte(const QByteArray &bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// Pure ASCII answers false: its bytes mean the same in UTF-8 and in the legacy code page, so there
// is nothing to tell apart. Both loading and encoding rest on this test, and they must agree or a
// written line would read back differently.
bool readsAsUtf8(const QByteArray &bytes)
{
    return hasMultiByte(bytes) && rtl::isWellFormedUtf8(bytes);
}

bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// Other covers lines that fit no form, such as "abc" or "=5". They are never found by a lookup but
// stay in the list and are written back.
enum class Kind { Other, Blank, Comment, Section, Key };

struct Parsed {
    Kind kind = Kind::Other;
    QString name;
    QString value;
};

// The one place that decides what a line means; every search in Document goes through it. Only the
// first "=" splits, so "a=b=c" is key "a" with value "b=c", and a ";" counts as a comment only at
// the start of the line, so "a=b;c" has the value "b;c".
Parsed parse(const QString &text)
{
    Parsed p;
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        p.kind = Kind::Blank;
    } else if (t.at(0) == QLatin1Char(';')) {
        p.kind = Kind::Comment;
    } else if (t.at(0) == QLatin1Char('[')) {
        const qsizetype end = t.indexOf(QLatin1Char(']'), 1);
        p.kind = Kind::Section;
        // A header without "]" takes the rest of the line as its name, and text after the first
        // "]" is ignored: "[Main] x" and "[Main" both give "Main".
        p.name = (end < 0 ? t.mid(1) : t.mid(1, end - 1)).trimmed();
    } else {
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        // With "=" in the first position there is no key name, so the line stays Other.
        if (eq > 0) {
            p.name = t.left(eq).trimmed();
            if (!p.name.isEmpty()) {
                p.kind = Kind::Key;
                p.value = t.mid(eq + 1).trimmed();
                // The size test keeps a value that is a single quote character from being taken as
                // both ends of a pair. Just one pair comes off, which is what storedValue counts
                // on when it adds one.
                if (p.value.size() >= 2 && isQuote(p.value.front()) && p.value.back() == p.value.front())
                    p.value = p.value.mid(1, p.value.size() - 2);
            }
        }
    }
    return p;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The text after "=" that reads back as exactly this value.
QString storedValue(QString value)
{
    // The pair goes first, so that a Windows line end becomes one blank and not two.
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Compares with what parse would do to the value: it trims and then takes off one pair of
    // quotes. The value " x" is therefore stored with quotes around it, and a value that already
    // has matching quotes gets a second, outer pair; parse removes the outer pair and gives back
    // the original.
    const bool losesBlanks = value != value.trimmed();
    const bool losesQuotes = value.size() >= 2 && isQuote(value.front()) && value.back() == value.front();
    if (losesBlanks || losesQuotes) return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

} // namespace

// A line is either as read (fromFile set, raw is what gets saved) or made here (raw empty, text is
// encoded on saving). Changing text alone on a line from a file would be lost on saving, so a
// change replaces the whole Line through newLine.
struct Line {
    QString text; // without the line end
    QByteArray raw; // the bytes as read, while the line is unchanged
    bool fromFile = false;
    bool utf8 = false; // read as UTF-8 (it held multi-byte sequences)
};

// No index is kept beside the lines: each lookup parses them again, so the list can be changed
// directly without anything going stale. Line numbers and Line pointers handed out by the methods
// hold only until the list changes next.
class Document
{
public:
    std::vector<Line> lines;

    // Decides the encoding for each line by itself, so a file in which some lines are UTF-8 and
    // others are in the legacy code page reads correctly. The raw bytes are kept next to the
    // decoded text for saveBytes.
    void loadBytes(const QByteArray &data)
    {
        lines.clear();
        QByteArray bytes = data;
        if (bytes.startsWith("\xEF\xBB\xBF")) {
            m_bom = true;
            bytes.remove(0, 3);
        }
        if (bytes.isEmpty()) return;
        const QList<QByteArray> parts = bytes.split('\n');
        for (qsizetype i = 0; i < parts.size(); ++i) {
            QByteArray raw = parts[i];
            // Splitting "a\nb\n" gives "a", "b" and an empty part; that last part is no line, and
            // keeping it would add a blank line with every save.
            if (i == parts.size() - 1 && raw.isEmpty()) break; // the file's final line end
            if (raw.endsWith('\r')) {
                raw.chop(1);
                // The first line settles which line end saveBytes puts after the lines.
                if (i == 0) m_eol = "\r\n";
            }
            Line line;
            line.raw = raw;
            line.fromFile = true;
            // After a byte order mark every line with high bytes is taken as UTF-8, even if its
            // bytes are not well formed; without the mark the bytes of the line must prove it.
            line.utf8 = readsAsUtf8(raw) || (m_bom && hasMultiByte(raw));
            line.text = line.utf8 ? QString::fromUtf8(raw) : rtl::ansiDecode(raw);
            lines.push_back(std::move(line));
        }
    }

    // Lines as read go out from raw and only new ones are encoded. A file with a byte order mark
    // gets new lines in UTF-8 whatever the caller asked for, since loadBytes will read them as
    // UTF-8.
    QByteArray saveBytes(bool utf8Only) const
    {
        QByteArray out;
        if (m_bom) out += "\xEF\xBB\xBF";
        for (const Line &line : lines) {
            out += line.fromFile ? line.raw : encode(line.text, utf8Only || m_bom);
            out += m_eol;
        }
        return out;
    }

    void loadStrings(const QStringList &strings)
    {
        lines.clear();
        for (const QString &s : strings) {
            Line line;
            line.text = s;
            lines.push_back(std::move(line));
        }
    }

    QStringList strings() const
    {
        QStringList out;
        for (const Line &line : lines)
            out << line.text;
        return out;
    }

    // Index of the first header of the section, -1 when there is none.
    int findSection(const QString &section) const
    {
        for (int i = 0; i < int(lines.size()); ++i) {
            const Parsed p = parse(lines[size_t(i)].text);
            if (p.kind == Kind::Section && sameName(p.name, section)) return i;
        }
        return -1;
    }

    // The line after the last line of the section that starts at header.
    int sectionEnd(int header) const
    {
        // Runs to the next header or to the end of the list, so the lines in header + 1 up to the
        // result, not included, belong to the section. Blank lines before the next header are
        // among them.
        int i = header + 1;
        while (i < int(lines.size()) && parse(lines[size_t(i)].text).kind != Kind::Section)
            ++i;
        return i;
    }

    // The first of several equal keys wins, and header must be a valid index from findSection.
    int findKey(int header, const QString &key) const
    {
        const int end = sectionEnd(header);
        for (int i = header + 1; i < end; ++i) {
            const Parsed p = parse(lines[size_t(i)].text);
            if (p.kind == Kind::Key && sameName(p.name, key)) return i;
        }
        return -1;
    }

    // Gives the line as well as the value, so that the caller can tell a missing key (null, value
    // untouched) from an empty one and can see how the line was encoded. The pointer points into
    // this Document, which must outlive it.
    const Line *valueLine(const QString &section, const QString &key, QString &value) const
    {
        const int header = findSection(section);
        if (header < 0) return nullptr;
        const int i = findKey(header, key);
        if (i < 0) return nullptr;
        value = parse(lines[size_t(i)].text).value;
        return &lines[size_t(i)];
    }

    QStringList keys(const QString &section) const
    {
        QStringList out;
        const int header = findSection(section);
        if (header < 0) return out;
        const int end = sectionEnd(header);
        for (int i = header + 1; i < end; ++i) {
            const Parsed p = parse(lines[size_t(i)].text);
            // A repeated key is listed once, in the spelling of its first occurrence, which is
            // also the one findKey reads.
            if (p.kind == Kind::Key && !out.contains(p.name, Qt::CaseInsensitive)) out << p.name;
        }
        return out;
    }

    QStringList sections() const
    {
        QStringList out;
        for (const Line &line : lines) {
            const Parsed p = parse(line.text);
            if (p.kind == Kind::Section && !out.contains(p.name, Qt::CaseInsensitive)) out << p.name;
        }
        return out;
    }

    // Expects names that have passed checkSectionName and checkKeyName; it puts them into the line
    // as they are. A new section goes to the end of the list, a new key to the end of its section.
    void setValue(const QString &section, const QString &key, const QString &value)
    {
        const QString stored = storedValue(value);
        int header = findSection(section);
        if (header < 0) {
            lines.push_back(newLine(QLatin1Char('[') + section + QLatin1Char(']')));
            lines.push_back(newLine(key + QLatin1Char('=') + stored));
            return;
        }
        const int existing = findKey(header, key);
        if (existing >= 0) {
            // The key keeps the spelling the file gave it.
            Line &line = lines[size_t(existing)];
            const QString name = parse(line.text).name;
            const QString text = name + QLatin1Char('=') + stored;
            // Writing the value a line already holds in the same form leaves the line alone, and
            // with it the original bytes. "Key = 1" differs from "Key=1", so that line is replaced
            // and encoded anew.
            if (text != line.text || !line.fromFile) line = newLine(text);
            return;
        }
        // After the last line of the section that is not blank, so that the
        // blank lines between sections stay between them.
        int at = sectionEnd(header);
        // With "[A]", "x=1", a blank line and "[B]" at 0 to 3, the section ends at 3; the loop
        // steps back to 2 and the new key lands right below "x=1". The header itself stops the
        // loop in a section without keys.
        while (at - 1 > header && parse(lines[size_t(at - 1)].text).kind == Kind::Blank)
            --at;
        lines.insert(lines.begin() + at, newLine(key + QLatin1Char('=') + stored));
    }

    // Every occurrence of the section, with its lines.
    bool eraseSection(const QString &section)
    {
        bool erased = false;
        // Searches again after each removal, as the erased lines shift the positions of all later
        // headers.
        for (int header = findSection(section); header >= 0; header = findSection(section)) {
            lines.erase(lines.begin() + header, lines.begin() + sectionEnd(header));
            erased = true;
        }
        return erased;
    }

    bool removeKey(const QString &section, const QString &key)
    {
        const int header = findSection(section);
        const int i = header < 0 ? -1 : findKey(header, key);
        if (i < 0) return false;
        lines.erase(lines.begin() + i);
        return true;
    }

private:
    static Line newLine(const QString &text)
    {
        Line line;
        line.text = text;
        return line;
    }

    // The legacy form is used only if decoding gives the same text back and the bytes do not look
    // like UTF-8. Two characters whose legacy bytes are C3 A4, for example, would be read back as
    // the single character with that UTF-8 form, so such a line is written in UTF-8 instead.
    static QByteArray encode(const QString &text, bool utf8Only)
    {
        if (!utf8Only) {
            // The legacy code page when it keeps every character and its bytes
            // cannot be taken for UTF-8 when read back.
            const QByteArray ansi = rtl::ansiEncode(text);
            if (rtl::ansiDecode(ansi) == text && !readsAsUtf8(ansi)) return ansi;
        }
        return text.toUtf8();
    }

    QByteArray m_eol = "\n";
    bool m_bom = false;
};

} // namespace inifiles_detail

using inifiles_detail::Document;

namespace
{

// Refuses names that parse would not give back: it ends a name at the first "]" and trims it, and
// a line break would split the header in two. The value would be written but never found again
// under that name.
void checkSectionName(const QString &section, const QString &file)
{
    if (section.contains(QLatin1Char(']')) || section.contains(QLatin1Char('\n'))
        || section.contains(QLatin1Char('\r')) || section.trimmed() != section)
        throw EIniFileException(QStringLiteral("Invalid section name '%1' for %2").arg(section, file));
}

// A key starting with "[" or ";" would read back as a header or a comment, one holding "=" would
// be split too early, and blanks at the ends would be trimmed off.
void checkKeyName(const QString &key, const QString &file)
{
    const QString t = key.trimmed();
    if (t.isEmpty() || t != key || key.contains(QLatin1Char('=')) || key.contains(QLatin1Char('\n'))
        || key.contains(QLatin1Char('\r')) || key.startsWith(QLatin1Char('['))
        || key.startsWith(QLatin1Char(';')))
        throw EIniFileException(QStringLiteral("Invalid key name '%1' for %2").arg(key, file));
}

// The limit counts UTF-8 bytes only when both flags are set, else characters. With a limit of
// 2047, a value of 2046 ASCII letters and one two-byte character has 2048 bytes; the cut leaves
// half of that character, one chop removes it and 2046 bytes remain.
QString cutValue(const QString &value, bool utf8Line, bool limitUtf8Bytes, int limit)
{
    if (!(utf8Line && limitUtf8Bytes)) return value.size() > limit ? value.left(limit) : value;
    QByteArray bytes = value.toUtf8();
    if (bytes.size() <= limit) return value;
    bytes.truncate(limit);
    // Never half a character: drop the start of a sequence the cut split.
    while (!bytes.isEmpty() && !rtl::isWellFormedUtf8(bytes))
        bytes.chop(1);
    return QString::fromUtf8(bytes);
}

Document readFile(const QString &fileName)
{
    Document doc;
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly)) doc.loadBytes(file.readAll());
    return doc;
}

// The file as it was read last, while it is the same file: a document's
// form asks for a preference with every row it prices, and each ask read
// and parsed the whole file again. Every write, by this program or any
// other, gives the file a new change time, and a save through a new file a
// new inode. A file changed within the last seconds is read afresh each
// time, as the clock's coarse step could give two writes one change time.
struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    struct timespec mtime {
    };
    // The system sets the change time itself, so it shows a write even when a program has put the
    // modification time back.
    struct timespec ctime {
    };

    bool operator==(const FileStamp &o) const
    {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec
            && mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec
            && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

struct CachedFile {
    QString name;
    FileStamp stamp;
    // Shared and constant: a reader keeps its Document alive after the entry is dropped, and a
    // writer must change a copy.
    std::shared_ptr<const Document> doc;
};

// When the list is full the entry stored longest ago goes, however often it is read.
constexpr int CachedFiles = 8;
constexpr time_t SettledSeconds = 2;

std::mutex &cacheLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<CachedFile> &fileCache()
{
    static std::vector<CachedFile> files;
    return files;
}

// With the cache's lock held.
void dropCached(const QString &fileName)
{
    auto &files = fileCache();
    files.erase(
        std::remove_if(files.begin(), files.end(), [&](const CachedFile &c) { return c.name == fileName; }),
        files.end());
}

// Takes the lock itself, and the mutex is not recursive, so code that already holds it must call
// dropCached instead.
void forgetFile(const QString &fileName)
{
    const std::lock_guard<std::mutex> guard(cacheLock());
    dropCached(fileName);
}

std::shared_ptr<const Document> loadFile(const QString &fileName)
{
    struct stat st {
    };
    const QByteArray path = QFile::encodeName(fileName);
    if (path.isEmpty()) return std::make_shared<const Document>();
    // A missing file reads empty, without the open that would fail too.
    if (::stat(path.constData(), &st) != 0) {
        // Other errors than a missing file go through the normal read, which gives an empty
        // document if the file cannot be opened.
        if (errno == ENOENT) return std::make_shared<const Document>();
        return std::make_shared<const Document>(readFile(fileName));
    }
    // Pipes and devices are never kept, as their size and times say nothing about what a read
    // returns.
    if (!S_ISREG(st.st_mode)) return std::make_shared<const Document>(readFile(fileName));
    // The stamp is taken before the file is read. If the file changes in between, the newer
    // content is kept under the older stamp, the next call sees a different stamp and reads again.
    // Taken afterwards, it could tie old content to the new stamp.
    const FileStamp stamp { st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim };
    {
        const std::lock_guard<std::mutex> guard(cacheLock());
        for (const CachedFile &c : fileCache())
            if (c.name == fileName && c.stamp == stamp) return c.doc;
    }
    auto doc = std::make_shared<const Document>(readFile(fileName));
    // The later of the two times counts. A file changed at second 100 and read at 101 is not kept,
    // since 102 is greater than 101; read at 102 it is. The older entry is dropped too, as its
    // stamp no longer matches.
    if (std::max(st.st_mtim.tv_sec, st.st_ctim.tv_sec) + SettledSeconds > ::time(nullptr)) {
        forgetFile(fileName);
        return doc;
    }
    const std::lock_guard<std::mutex> guard(cacheLock());
    // Removes the entry with the outdated stamp, so a name is in the list at most once and a file
    // read again moves to the end.
    dropCached(fileName);
    auto &files = fileCache();
    if (files.size() >= CachedFiles) files.erase(files.begin());
    files.push_back(CachedFile { fileName, stamp, doc });
    return doc;
}

// Writes the whole document, or raises EIniFileException. The kept entry goes first, so it is gone
// whether or not the write succeeds.
void storeFile(const QString &fileName, const Document &doc, bool utf8Only)
{
    forgetFile(fileName);
    const QString failed = QStringLiteral("Unable to write to %1").arg(fileName);
    // Looked at before the open. QFileInfo keeps its first answer, so the later exists() still
    // tells whether the file was there beforehand, even if the open has created it.
    const QFileInfo info(fileName);
    if (info.exists() && (!info.isFile() || !info.isWritable())) throw EIniFileException(failed);
    // QSaveFile writes to a temporary file and puts it in place in commit(), so a failure before
    // that leaves the old settings whole.
    QSaveFile file(fileName);
    // Where no temporary file can be made in the folder, the file itself is written; the old
    // content is then not protected if the write fails.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) throw EIniFileException(failed);
    // Settings files hold database paths, user names and service settings: a
    // file made here is its owner's alone. One that exists keeps what its
    // owner gave it.
    if (!info.exists()) file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = doc.saveBytes(utf8Only);
    if (file.write(bytes) != bytes.size() || !file.commit()) throw EIniFileException(failed);
}

// Fifteen significant digits are what a double holds for any decimal number, so 0.1 is stored as
// "0.1" without a tail of stray digits; digits beyond the fifteenth are lost.
QString floatText(double value)
{
    QString s = QString::number(value, 'g', 15);
    return s.replace(QLatin1Char('.'), rtl::formatSettings().DecimalSeparator);
}

} // namespace

// --- TCustomIniFile ----------------------------------------------------------

TCustomIniFile::TCustomIniFile(const QString &fileName)
    : m_fileName(fileName)
{
}

TCustomIniFile::~TCustomIniFile() = default;

// The values come through the virtual ReadString, so they are trimmed, without their outer quotes
// and cut to the length the class allows; they are not the raw lines.
void TCustomIniFile::ReadSectionValues(const QString &section, QStringList &strings)
{
    QStringList keys;
    ReadSection(section, keys);
    strings.clear();
    for (const QString &key : keys)
        strings << key + QLatin1Char('=') + ReadString(section, key, QString());
}

// A section counts only when it has at least one key; a header alone, or one with just comments
// below it, gives false.
bool TCustomIniFile::SectionExists(const QString &section)
{
    QStringList keys;
    ReadSection(section, keys);
    return !keys.isEmpty();
}

// Looks at the key names and not at the value, so "x=" exists although its value is empty.
bool TCustomIniFile::ValueExists(const QString &section, const QString &ident)
{
    QStringList keys;
    ReadSection(section, keys);
    return keys.contains(ident, Qt::CaseInsensitive);
}

int TCustomIniFile::ReadInteger(const QString &section, const QString &ident, int defaultValue)
{
    // A missing key reads as empty text, which is no number and so leads to the default below.
    QString text = ReadString(section, ident, QString()).trimmed();
    int base = 10;
    if (text.size() > 2 && text.at(0) == QLatin1Char('0')
        && (text.at(1) == QLatin1Char('x') || text.at(1) == QLatin1Char('X'))) {
        // The prefix is taken off before the conversion: "0x1F" and "$1F" both become "1F" in base
        // 16, which is 31. A prefix with nothing after it stays as it is and fails as a decimal
        // number. A number outside the range of int gives the default as well.
        text = text.mid(2);
        base = 16;
    } else if (text.size() > 1 && text.at(0) == QLatin1Char('$')) {
        text = text.mid(1);
        base = 16;
    }
    bool ok = false;
    const int value = text.toInt(&ok, base);
    return ok ? value : defaultValue;
}

void TCustomIniFile::WriteInteger(const QString &section, const QString &ident, int value)
{
    WriteString(section, ident, QString::number(value));
}

bool TCustomIniFile::ReadBool(const QString &section, const QString &ident, bool defaultValue)
{
    // The default travels through as 1 or 0, so a text such as "yes", which is no integer, gives
    // the default and not false.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const QString &section, const QString &ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TCustomIniFile::ReadFloat(const QString &section, const QString &ident, double defaultValue)
{
    QString text = ReadString(section, ident, QString()).trimmed();
    text.replace(rtl::formatSettings().DecimalSeparator, QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : defaultValue;
}

void TCustomIniFile::WriteFloat(const QString &section, const QString &ident, double value)
{
    WriteString(section, ident, floatText(value));
}

QDate TCustomIniFile::ReadDate(const QString &section, const QString &ident, const QDate &defaultValue)
{
    const QString text = ReadString(section, ident, QString());
    // Empty text is what WriteDate stores for an invalid date, so such a date reads back as the
    // caller's default.
    if (text.trimmed().isEmpty()) return defaultValue;
    try {
        const QDate date = rtl::toQDate(StrToDate(text));
        return date.isValid() ? date : defaultValue;
    } catch (const EConvertError &) {
        return defaultValue;
    }
}

void TCustomIniFile::WriteDate(const QString &section, const QString &ident, const QDate &value)
{
    WriteString(section, ident,
        value.isValid()
            ? db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(value, QTime(0, 0)))
            : QString());
}

QDateTime TCustomIniFile::ReadDateTime(
    const QString &section, const QString &ident, const QDateTime &defaultValue)
{
    const QString text = ReadString(section, ident, QString());
    if (text.trimmed().isEmpty()) return defaultValue;
    try {
        const QDateTime value = rtl::toQDateTime(StrToDateTime(text));
        return value.isValid() ? value : defaultValue;
    } catch (const EConvertError &) {
        return defaultValue;
    }
}

void TCustomIniFile::WriteDateTime(const QString &section, const QString &ident, const QDateTime &value)
{
    const auto &fs = rtl::formatSettings();
    // Date and time are joined with one blank, and both formats come from the same settings that
    // apply at the time of writing. An invalid value is stored as empty text, which ReadDateTime
    // answers with the default.
    WriteString(section, ident,
        value.isValid() ? db::formatDateTime(fs.ShortDateFormat + QLatin1Char(' ') + fs.LongTimeFormat, value)
                        : QString());
}

// --- TIniFile ----------------------------------------------------------------

TIniFile::TIniFile(const QString &fileName)
    : TCustomIniFile(fileName)
{
}

TIniFile::~TIniFile() = default;

// The local doc holds the Document for as long as line points into it, even if another thread
// drops the kept entry meanwhile.
QString TIniFile::readString(
    const QString &section, const QString &ident, const QString &defaultValue, bool limitUtf8Bytes)
{
    const auto doc = loadFile(FileName());
    QString value;
    const inifiles_detail::Line *line = doc->valueLine(section, ident, value);
    if (!line) return defaultValue;
    return cutValue(value, line->utf8 || !line->fromFile, limitUtf8Bytes, MaxValueLength);
}

void TIniFile::writeString(
    const QString &section, const QString &ident, const QString &value, Encoding encoding)
{
    // The names are checked before the file is loaded, so a refused name leaves the file and the
    // cache untouched.
    checkSectionName(section, FileName());
    checkKeyName(ident, FileName());
    // A copy, because the loaded Document may be in the cache and in use by other readers.
    Document doc = *loadFile(FileName());
    doc.setValue(section, ident, value);
    storeFile(FileName(), doc, encoding == Encoding::Utf8);
}

void TIniFile::readSection(const QString &section, QStringList &strings)
{
    strings = loadFile(FileName())->keys(section);
}

void TIniFile::readSections(QStringList &strings)
{
    strings = loadFile(FileName())->sections();
}

void TIniFile::eraseSection(const QString &section, Encoding encoding)
{
    Document doc = *loadFile(FileName());
    // Without such a section nothing is written and the file keeps its times. A failed write does
    // raise here, unlike in deleteKey.
    if (doc.eraseSection(section)) storeFile(FileName(), doc, encoding == Encoding::Utf8);
}

void TIniFile::deleteKey(const QString &section, const QString &ident, Encoding encoding)
{
    Document doc = *loadFile(FileName());
    if (!doc.removeKey(section, ident)) return;
    try {
        storeFile(FileName(), doc, encoding == Encoding::Utf8);
    } catch (const EIniFileException &) {
        // A refused write leaves the key; deleting is never worth an error.
    }
}

QString TIniFile::ReadString(const QString &section, const QString &ident, const QString &defaultValue)
{
    return readString(section, ident, defaultValue, false);
}

void TIniFile::WriteString(const QString &section, const QString &ident, const QString &value)
{
    writeString(section, ident, value, Encoding::AnsiWhenPossible);
}

void TIniFile::ReadSection(const QString &section, QStringList &strings)
{
    readSection(section, strings);
}

void TIniFile::ReadSections(QStringList &strings)
{
    readSections(strings);
}

void TIniFile::EraseSection(const QString &section)
{
    eraseSection(section, Encoding::AnsiWhenPossible);
}

void TIniFile::DeleteKey(const QString &section, const QString &ident)
{
    deleteKey(section, ident, Encoding::AnsiWhenPossible);
}

// --- TUTF8IniFile ------------------------------------------------------------

TUTF8IniFile::TUTF8IniFile(const QString &fileName)
    : TIniFile(fileName)
{
}

QString TUTF8IniFile::ReadString(const QString &section, const QString &ident, const QString &defaultValue)
{
    return readString(section, ident, defaultValue, true);
}

void TUTF8IniFile::WriteString(const QString &section, const QString &ident, const QString &value)
{
    // The encoding applies to the line that changes; the others go back with their own bytes, so
    // older lines in the legacy code page stay in it.
    writeString(section, ident, value, Encoding::Utf8);
}

void TUTF8IniFile::ReadSection(const QString &section, QStringList &strings)
{
    readSection(section, strings);
}

void TUTF8IniFile::ReadSections(QStringList &strings)
{
    readSections(strings);
}

void TUTF8IniFile::EraseSection(const QString &section)
{
    eraseSection(section, Encoding::Utf8);
}

void TUTF8IniFile::DeleteKey(const QString &section, const QString &ident)
{
    deleteKey(section, ident, Encoding::Utf8);
}

// --- TMemIniFile -------------------------------------------------------------

TMemIniFile::TMemIniFile()
    : TCustomIniFile(QString())
    , m_doc(std::make_unique<Document>())
{
}

// Defined here, where Document is a complete type; the header only declares it, and the unique_ptr
// needs the full type to delete it.
TMemIniFile::~TMemIniFile() = default;

void TMemIniFile::SetStrings(const QStringList &lines)
{
    // Replaces all lines held before. They are parsed only when something is looked up, so lines
    // of any form are accepted and GetStrings gives them back.
    m_doc->loadStrings(lines);
}

void TMemIniFile::GetStrings(QStringList &lines) const
{
    lines = m_doc->strings();
}

void TMemIniFile::Clear()
{
    m_doc->lines.clear();
}

QString TMemIniFile::ReadString(const QString &section, const QString &ident, const QString &defaultValue)
{
    QString value;
    // No length limit applies here, unlike in the file classes.
    return m_doc->valueLine(section, ident, value) ? value : defaultValue;
}

void TMemIniFile::WriteString(const QString &section, const QString &ident, const QString &value)
{
    // The same name rules as for files, as the lines are parsed in the same way; "memory" stands
    // in the error text where a file name would be.
    checkSectionName(section, QStringLiteral("memory"));
    checkKeyName(ident, QStringLiteral("memory"));
    m_doc->setValue(section, ident, value);
}

void TMemIniFile::ReadSection(const QString &section, QStringList &strings)
{
    strings = m_doc->keys(section);
}

void TMemIniFile::ReadSections(QStringList &strings)
{
    strings = m_doc->sections();
}

void TMemIniFile::EraseSection(const QString &section)
{
    m_doc->eraseSection(section);
}

void TMemIniFile::DeleteKey(const QString &section, const QString &ident)
{
    m_doc->removeKey(section, ident);
}
