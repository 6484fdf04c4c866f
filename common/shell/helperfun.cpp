/*
 * Largely independent helpers that reshape text, build and judge file names, look up locale data
 * and adjust windows. Some lean on each other: MakeTempFileName() joins its path with
 * BuildFilePath(), and FindLanguageByLcid() takes its code page from GetAnsiCodePage(). The state
 * they share is g_desktopFont, which SetDesktopFontSetting() stores and SetDesktopFont() reads
 * when it is given a form. A change of the setting therefore does not reach forms already handled.
 */
#include "common/shell/helperfun.h"

#include "platform/rtl/codepage.h"

#include "platform/ui/uiservice.h"

#include "common/shell/language.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryFile>
#include <QWidget>
#include <QtDebug>
#include <algorithm>

namespace
{

constexpr QChar kBlank = QLatin1Char(' ');
constexpr QChar kNoBreakSpace = QChar(0x00A0);

bool isWhite(QChar c)
{
    return c == kBlank || c == kNoBreakSpace || c == QLatin1Char('\t') || c == QLatin1Char('\r')
        || c == QLatin1Char('\n');
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

bool g_desktopFont = true;

struct Language {
    int lcid;
    int codePage;
    const char *name;
};

// The languages the suite is offered in and those of the neighbouring
// countries, standing in for the list of installed Windows locales.
const Language kLanguages[] = {
    { 1061, 1257, "Estonian" },
    { 1033, 1252, "English (United States)" },
    { 2057, 1252, "English (United Kingdom)" },
    { 1049, 1251, "Russian" },
    { 1062, 1257, "Latvian" },
    { 1063, 1257, "Lithuanian" },
    { 1035, 1252, "Finnish" },
    { 1053, 1252, "Swedish" },
    { 1031, 1252, "German (Germany)" },
    { 1045, 1250, "Polish" },
    { 1058, 1251, "Ukrainian" },
};

} // namespace

QString FillMessage(QString pattern, const QString &value, const QString &placeholder)
{
    // Only the first placeholder is replaced; a pattern without one comes back unchanged, and the
    // value is then not shown.
    const qsizetype at = pattern.indexOf(placeholder);
    if (at >= 0) pattern.replace(at, placeholder.size(), value);
    return pattern;
}

bool IsDigitsOnly(const QString &text)
{
    for (QChar c : text)
        if (!IsAsciiDigit(c)) return false;
    return true;
}

QString ReferenceCheckDigit(const QString &text, bool skipLeadingZeros)
{
    QString digits;
    for (QChar c : text) {
        if (!IsAsciiDigit(c)) continue;
        // Zeros are skipped only until the first kept digit, so "00120" becomes "120". A text of
        // nothing but zeros leaves no digits and gives an empty result.
        if (skipLeadingZeros && digits.isEmpty() && c == QLatin1Char('0')) continue;
        digits += c;
    }
    if (digits.isEmpty() || digits.size() > 19) return QString();
    // The weights run from the last digit to the left. For "123" the sum is 3*7 + 2*3 + 1*1 = 28,
    // the check digit is 2 and the result "1232".
    static const int weights[3] = { 7, 3, 1 };
    int sum = 0;
    for (qsizetype i = digits.size() - 1, k = 0; i >= 0; --i, ++k)
        sum += (digits.at(i).unicode() - '0') * weights[k % 3];
    // The outer remainder turns 10 into 0 when the sum is a multiple of ten, so that a single
    // digit is added.
    return digits + QChar(QLatin1Char('0' + (10 - sum % 10) % 10));
}

QString JoinNonEmpty(const QString &left, const QString &right, const QString &separator)
{
    if (right.isEmpty()) return left;
    if (left.isEmpty()) return right;
    return left + separator + right;
}

QString PadText(const QString &text, int width, bool padLeft, const QString &overflowMessage)
{
    if (text.size() > width && !overflowMessage.isEmpty()) throw EAppError(overflowMessage);
    const qsizetype fill = width - text.size();
    QString result = text;
    if (fill > 0) result = padLeft ? QString(fill, kBlank) + text : text + QString(fill, kBlank);
    // Cuts a text that was too long when no message was given. The lower bound matters because
    // left() with a negative length returns the whole text.
    return result.left(qMax(width, 0));
}

QString RemoveSpaces(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text)
        if (c != kBlank && c != kNoBreakSpace) result += c;
    return result;
}

QString NormalizeWhiteSpace(const QString &text, bool collapse, bool trimRight, bool trimLeft)
{
    // Both trims move these bounds towards each other and stop where they meet, so a text of white
    // space alone becomes empty.
    qsizetype begin = 0, end = text.size();
    if (trimRight)
        while (end > begin && isWhite(text.at(end - 1)))
            --end;
    if (trimLeft)
        while (begin < end && isWhite(text.at(begin)))
            ++begin;
    QString rest = text.mid(begin, end - begin);
    if (!collapse) return rest;
    QString result;
    result.reserve(rest.size());
    bool inRun = false;
    for (QChar c : rest) {
        if (!isWhite(c)) {
            inRun = false;
            result += c;
        } else if (!inRun) {
            inRun = true;
            // The first character of a run decides what stands for it: a no-break space stays one,
            // anything else becomes a blank. A single tab or line break is thus turned into a
            // blank too.
            result += c == kNoBreakSpace ? kNoBreakSpace : kBlank;
        }
    }
    return result;
}

void SplitAtLastSpace(const QString &text, QString &first, QString &second)
{
    first.clear();
    second.clear();
    qsizetype at = -1;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (text.at(i) == kBlank || text.at(i) == kNoBreakSpace) {
            at = i;
            break;
        }
    }
    // Position 0 counts as no split, since first would be empty. A blank at the very end does
    // split and leaves second empty.
    if (at <= 0) {
        first = text;
        return;
    }
    first = text.left(at);
    second = text.mid(at + 1);
}

QString BuildFilePath(const QString &folder, const QString &name)
{
    const QString dir = folder.trimmed();
    const QString file = name.trimmed();
    if (dir.isEmpty()) return file;
    if (file.isEmpty()) return dir;
    const bool dirEnds = isSeparator(dir.back());
    const bool fileStarts = isSeparator(file.front());
    // Both sides bring a separator, so the folder's is dropped and the name's is kept.
    if (dirEnds && fileStarts) return dir.left(dir.size() - 1) + file;
    if (dirEnds || fileStarts) return dir + file;
    // "C:\data" is joined with a backslash, but "C:\data/in" and a bare "data" get a slash.
    const bool windowsStyle = dir.contains(QLatin1Char('\\')) && !dir.contains(QLatin1Char('/'));
    return dir + (windowsStyle ? QLatin1Char('\\') : QLatin1Char('/')) + file;
}

bool IsRelativePath(const QString &fileName)
{
    // The folder part ends at the last path or drive delimiter.
    qsizetype last = -1;
    for (qsizetype i = fileName.size() - 1; i >= 0; --i) {
        const QChar c = fileName.at(i);
        if (isSeparator(c) || c == QLatin1Char(':')) {
            last = i;
            break;
        }
    }
    // Keeps the delimiter itself: "C:a.txt" gives "C:" and counts as absolute, while "a.txt" gives
    // an empty folder part and is relative.
    const QString dir = fileName.left(last + 1);
    if (dir.startsWith(QLatin1Char('/'))) return false;
    if (dir.size() >= 2
        && (dir.at(1) == QLatin1Char(':')
            || (dir.at(0) == QLatin1Char('\\') && dir.at(1) == QLatin1Char('\\'))))
        return false;
    return true;
}

bool MakeTempFileName(const QString &folder, QString &name)
{
    const QString dir = folder.isEmpty() ? QDir::currentPath() : folder;
    QTemporaryFile file(BuildFilePath(dir, QStringLiteral("_toXXXXXX.tmp")));
    // The file has to outlive this object, so removing it is left to the caller. QTemporaryFile
    // replaces the X characters with a unique part when it opens the file.
    file.setAutoRemove(false);
    if (!file.open()) {
        ui::ShowMessage(_(QStringLiteral("VIGA:")) + QLatin1Char(' ')
            + _(QStringLiteral("Ei saanud ajutise faili nime.")));
        return false;
    }
    // Set only on success; after a failure the caller's name is unchanged.
    name = file.fileName();
    file.close();
    return true;
}

QString ListContainsWord(const QString &listText)
{
    QString result;
    QString word;
    auto flush = [&] {
        if (word.isEmpty()) return;
        if (!result.contains(word, Qt::CaseInsensitive))
            result = JoinNonEmpty(result, word, QStringLiteral(", "));
        word.clear();
    };
    for (QChar c : listText) {
        if (c == QLatin1Char(';') || c == QLatin1Char(',') || c == kBlank)
            flush();
        else
            word += c;
    }
    // The last word has no separator after it and would be lost without this call.
    flush();
    return result;
}

int CodePageToCharset(int codePage)
{
    switch (codePage) {
    case 874:
        return 222;
    case 932:
        return 128;
    case 936:
        return 134;
    case 949:
        return 129;
    case 950:
        return 136;
    case 1250:
        return 238;
    case 1251:
        return 204;
    case 1252:
        return 0;
    case 1253:
        return 161;
    case 1254:
        return 162;
    case 1255:
        return 177;
    case 1256:
        return 178;
    case 1257:
        return 186;
    case 1258:
        return 163;
    case 1361:
        return 130;
    // Code page 1252 really maps to 0, so a caller must not take 0 for "unknown".
    default:
        return 1;
    }
}

int GetAnsiCodePage(int lcid)
{
    for (const Language &l : kLanguages)
        if (l.lcid == lcid) return l.codePage;
    return -1;
}

int UserDefaultLcid()
{
    // This identifier needs its row in kLanguages, because FindLanguageByLcid() falls back on it.
    // The row gives code page 1257; without it the fallback would be -1.
    return 1061;
}

bool FindLanguageByLcid(int lcid, int &codePage, QString &name)
{
    if (lcid >= 1) {
        for (const Language &l : kLanguages) {
            if (l.lcid == lcid) {
                codePage = GetAnsiCodePage(lcid);
                name = QString::fromLatin1(l.name);
                return true;
            }
        }
    }
    // Both outputs are set on this path as well, so the code page is usable even when the result
    // is false.
    codePage = GetAnsiCodePage(UserDefaultLcid());
    name.clear();
    return false;
}

bool DesktopFontSetting()
{
    return g_desktopFont;
}
void SetDesktopFontSetting(bool on)
{
    g_desktopFont = on;
}

void SetDesktopFont(QWidget *form)
{
    if (!form) return;
    // The property is written in either case, but with the setting off the form's font is left as
    // it is.
    form->setProperty("DesktopFont", g_desktopFont);
    if (g_desktopFont) form->setFont(QApplication::font());
}

void BringToFront(QWidget &mainWindow)
{
    if (mainWindow.isMinimized()) {
        // Clears only the minimised flag, so a window that was maximised before comes back
        // maximised.
        mainWindow.setWindowState((mainWindow.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        mainWindow.show();
    } else {
        mainWindow.raise();
        mainWindow.activateWindow();
    }
}

QString FillPlaces(QString text, const QStringList &values)
{
    qsizetype from = 0;
    for (const QString &value : values) {
        const qsizetype s = text.indexOf(QLatin1String("%s"), from);
        const qsizetype d = text.indexOf(QLatin1String("%d"), from);
        // The nearer of the two marks is filled next, whichever letter it has; the letter does not
        // have to suit the value.
        const qsizetype at = s < 0 ? d : (d < 0 ? s : std::min(s, d));
        if (at < 0) break;
        text.replace(at, 2, value);
        // The search goes on behind the inserted value, so marks inside it stay. "%s: %d" with
        // "a%s" and "3" gives "a%s: 3".
        from = at + value.size();
    }
    return text;
}

void MakeSafeFileName(QString &text, bool strict, bool replaceBlanks, bool throughAnsi)
{
    // This has to come before the replacement below, so that characters the conversion puts in are
    // checked too.
    if (throughAnsi) text = rtl::ansiDecode(rtl::ansiEncode(text));
    static const QString always = QStringLiteral("\\/:?*<>|\"");
    static const QString strictOnly = QStringLiteral("!;[]{}");
    for (QChar &c : text) {
        const bool unsafe = always.contains(c) || (strict && strictOnly.contains(c))
            || (replaceBlanks && c == QLatin1Char(' ')) || c.category() == QChar::Other_Control;
        // One character replaces one, so the length stays the same, and different texts can end up
        // as the same name: "a:b" and "a?b" both become "a_b".
        if (unsafe) c = QLatin1Char('_');
    }
    if (text == QStringLiteral(".") || text == QStringLiteral("..")) text.fill(QLatin1Char('_'));
}
