#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

class QWidget;

// The application's plain error: a message meant for the user, raised by the
// shell's helpers and shown by the window that catches it.
class EAppError : public std::runtime_error
{
public:
    explicit EAppError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// One of 0 to 9: QChar::isDigit takes the digits of other scripts too.
inline bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A (translated) message with its first placeholder filled with the value;
// placeholders in the value stay as they were typed.
QString FillMessage(QString pattern, const QString &value, const QString &placeholder = QStringLiteral("%s"));

// True when every character is one of 0 to 9 (also for the empty text).
bool IsDigitsOnly(const QString &text);

// The digits of the text followed by their 7-3-1 check digit (Estonian
// payment reference numbers); empty when there are no digits or more than 19.
QString ReferenceCheckDigit(const QString &text, bool skipLeadingZeros);

// left + separator + right, the separator only when both sides have text.
QString JoinNonEmpty(const QString &left, const QString &right, const QString &separator);

// The text filled with blanks or cut to exactly width characters. A text
// longer than width raises overflowMessage when that is not empty.
QString PadText(const QString &text, int width, bool padLeft, const QString &overflowMessage);

// The text without blanks and no-break spaces.
QString RemoveSpaces(const QString &text);

// White space is blank, no-break space, tab, CR and LF.
QString NormalizeWhiteSpace(const QString &text, bool collapse, bool trimRight, bool trimLeft);

// Splits at the last blank or no-break space ("Mari Liis Tamm" -> "Mari Liis",
// "Tamm"); without one, or with one only in front, first gets the whole text.
void SplitAtLastSpace(const QString &text, QString &first, QString &second);

// Folder and name joined with exactly one separator. "\" joins a folder that
// is written with backslashes only, "/" any other.
QString BuildFilePath(const QString &folder, const QString &name);

// False when the folder part is absolute: a drive ("C:..."), a network path
// ("\\server...") or a path from the root ("/...").
bool IsRelativePath(const QString &fileName);

// Creates a new empty file with a unique name in folder (the current folder
// when empty). On failure a message box says so and the result is false.
bool MakeTempFileName(const QString &folder, QString &name);

// The distinct words of a ";", "," or blank separated list joined by ", ".
QString ListContainsWord(const QString &listText);

// The font character set of a Windows code page (1 for unknown ones).
int CodePageToCharset(int codePage);

// The default ANSI code page of a Windows locale identifier, -1 if unknown.
int GetAnsiCodePage(int lcid);

// Looks the locale up in the system's languages. Not found: the code page of
// the user's default locale, an empty name and false.
bool FindLanguageByLcid(int lcid, int &codePage, QString &name);

// The locale identifier that stands for the user's default locale.
int UserDefaultLcid();

// The program-wide desktop-font setting (on at start).
bool DesktopFontSetting();
void SetDesktopFontSetting(bool on);

// Applies the desktop-font setting to a form: when on, the form takes the
// application's default font. The form's "DesktopFont" property records it.
void SetDesktopFont(QWidget *form);

// Brings a program's main window before the user's other windows, back from
// the task bar when it is minimised: a link of another program asked it for
// something to show.
void BringToFront(QWidget &mainWindow);

// The "%s" and "%d" places of a message filled with the values in order;
// places beyond the values stay as they are.
QString FillPlaces(QString text, const QStringList &values);

// A text made fit to be a file name: every \\ / : ? * < > | and double quote,
// every control character, with strict also ! ; [ ] { }, with replaceBlanks
// also the blank becomes "_"; throughAnsi first writes the text in the ANSI
// code page and back, so that characters it lacks become its substitutes.
// A name made only of dots ("." or "..") would name a folder: its dots
// become "_" as well.
void MakeSafeFileName(QString &text, bool strict, bool replaceBlanks, bool throughAnsi);
