#pragma once

#include "common/shell/helperfun.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

// Settings files in the Windows ini format: "[section]" lines, "key=value"
// lines below them, ";" comment lines. Section and key names compare without
// regard to letter case. Writing changes only the line of the value it writes
// (or adds one); comments, blank lines, the order of everything else and the
// bytes of every other line stay as they were, so files that older tools
// wrote in the legacy code page keep their bytes.
//
// Values are read as Windows reads them: blanks around keys and values are
// dropped and one pair of matching quotes around a value is taken off. A value
// that would lose something by that (blanks at either end, quotes of its own)
// is written inside an extra pair of quotes, so every value reads back as it
// was written. An ini line holds one line: a line break inside a value is
// written as a blank, never as the start of a new key or section.

// The ini class could not write its file (read-only file, missing folder,
// full disk). Reading never raises; a missing or unreadable file reads empty.
class EIniFileException : public EAppError
{
public:
    using EAppError::EAppError;
};

// --- where the files are ---------------------------------------------------

// The folder of the running program with its trailing "/", worked out on the
// first call and kept for the rest of the run.
QString GetExeDir();
// Puts the program folder somewhere else (a trailing separator is added);
// an empty text goes back to the program's own folder. Tests keep their
// settings files in a temporary folder through it.
void SetExeDir(const QString &folder);
// The shared settings file: GetExeDir() + "tolvarini.ini".
QString GetIniFileName();
// The file of one company: GetExeDir(), the code padded with blanks to five
// characters when it has three or four ("ABC" + two blanks, "ABCD" + one),
// then "ini.ini". Files already in use rely on this form. A code holding a
// path separator raises EAppError: it would name a file in another folder.
QString GetCompanyIniFileName(const QString &companyCode);

// The user's own configuration folder, with its trailing "/": where the
// files that the programs write for themselves live (trace logs, device
// settings), never beside the program. "$XDG_CONFIG_HOME/tolvar/" (or
// "~/.config/tolvar/"), made when missing.
QString GetUserConfigDir();

extern const QString IniFileName; // "tolvarini.ini"
extern const QString CompanyIniSuffix; // "ini.ini"

// --- the classes -------------------------------------------------------------

namespace inifiles_detail
{
class Document;
}

// The operations every ini class offers. The six virtual primitives are what
// a class stores and reads; the typed reads and writes go through ReadString,
// WriteString and ReadSection, so a class that overrides those changes all of
// them.
class TCustomIniFile
{
public:
    explicit TCustomIniFile(const QString &fileName);
    virtual ~TCustomIniFile();
    TCustomIniFile(const TCustomIniFile &) = delete;
    TCustomIniFile &operator=(const TCustomIniFile &) = delete;

    const QString &FileName() const { return m_fileName; }

    virtual QString ReadString(const QString &section, const QString &ident, const QString &defaultValue) = 0;
    virtual void WriteString(const QString &section, const QString &ident, const QString &value) = 0;
    // The list is cleared and filled with the key names of the section.
    virtual void ReadSection(const QString &section, QStringList &strings) = 0;
    // The list is cleared and filled with the section names of the file.
    virtual void ReadSections(QStringList &strings) = 0;
    virtual void EraseSection(const QString &section) = 0;
    virtual void DeleteKey(const QString &section, const QString &ident) = 0;
    // "key=value" lines of the section, read through ReadSection and ReadString.
    virtual void ReadSectionValues(const QString &section, QStringList &strings);
    // Classes that keep the file in memory write it here; the others write at once.
    virtual void UpdateFile() { }

    bool SectionExists(const QString &section);
    bool ValueExists(const QString &section, const QString &ident);

    // A stored text that is no number gives the default; "0x1F" and "$1F"
    // are read as hexadecimal.
    int ReadInteger(const QString &section, const QString &ident, int defaultValue);
    void WriteInteger(const QString &section, const QString &ident, int value);
    // Stored as "1" and "0"; any integer other than 0 reads as true.
    bool ReadBool(const QString &section, const QString &ident, bool defaultValue);
    void WriteBool(const QString &section, const QString &ident, bool value);
    // With the decimal separator of rtl::formatSettings().
    double ReadFloat(const QString &section, const QString &ident, double defaultValue);
    void WriteFloat(const QString &section, const QString &ident, double value);
    // In the short date format (and long time format) of rtl::formatSettings();
    // a stored text that is no date gives the default.
    QDate ReadDate(const QString &section, const QString &ident, const QDate &defaultValue);
    void WriteDate(const QString &section, const QString &ident, const QDate &value);
    QDateTime ReadDateTime(const QString &section, const QString &ident, const QDateTime &defaultValue);
    void WriteDateTime(const QString &section, const QString &ident, const QDateTime &value);

private:
    QString m_fileName;
};

// The plain ini file: every operation reads the file afresh, every write
// stores it at once. It reads values as TUTF8IniFile does (UTF-8 when the
// bytes are UTF-8 with at least one multi-byte sequence, the legacy code page
// otherwise) and writes a changed line in the legacy code page when every
// character of it has a form there, in UTF-8 otherwise, so nothing written is
// lost. A value comes back cut to 2,047 characters.
class TIniFile : public TCustomIniFile
{
public:
    explicit TIniFile(const QString &fileName);
    ~TIniFile() override;

    QString ReadString(const QString &section, const QString &ident, const QString &defaultValue) override;
    void WriteString(const QString &section, const QString &ident, const QString &value) override;
    void ReadSection(const QString &section, QStringList &strings) override;
    void ReadSections(QStringList &strings) override;
    void EraseSection(const QString &section) override;
    // A file that cannot be written keeps the key; no error.
    void DeleteKey(const QString &section, const QString &ident) override;

protected:
    enum class Encoding { AnsiWhenPossible, Utf8 };
    // The shared work of the primitives; `limitUtf8Bytes` cuts a value read
    // from a UTF-8 line by bytes instead of characters.
    QString readString(
        const QString &section, const QString &ident, const QString &defaultValue, bool limitUtf8Bytes);
    void writeString(const QString &section, const QString &ident, const QString &value, Encoding encoding);
    void readSection(const QString &section, QStringList &strings);
    void readSections(QStringList &strings);
    void eraseSection(const QString &section, Encoding encoding);
    void deleteKey(const QString &section, const QString &ident, Encoding encoding);

    // The longest value ReadString gives back (characters; bytes of UTF-8).
    static constexpr int MaxValueLength = 2047;
};

// The ini file whose values are stored as UTF-8: the remembered control
// settings of lists, filters and windows. Reading takes UTF-8 when the bytes
// are valid UTF-8 holding at least one multi-byte sequence and the legacy
// ANSI code page otherwise, so files written by older tools still read
// correctly; the same goes for key and section names. A value comes back cut
// to its first 2,047 bytes (never inside a character).
class TUTF8IniFile : public TIniFile
{
public:
    explicit TUTF8IniFile(const QString &fileName);

    QString ReadString(const QString &section, const QString &ident, const QString &defaultValue) override;
    void WriteString(const QString &section, const QString &ident, const QString &value) override;
    void ReadSection(const QString &section, QStringList &strings) override;
    void ReadSections(QStringList &strings) override;
    void EraseSection(const QString &section) override;
    void DeleteKey(const QString &section, const QString &ident) override;
};

// An ini file held in memory as a list of lines; nothing touches a disk.
// The saved report-parameter sets are written and read through it.
class TMemIniFile : public TCustomIniFile
{
public:
    TMemIniFile();
    ~TMemIniFile() override;

    void SetStrings(const QStringList &lines);
    void GetStrings(QStringList &lines) const;
    void Clear();

    QString ReadString(const QString &section, const QString &ident, const QString &defaultValue) override;
    void WriteString(const QString &section, const QString &ident, const QString &value) override;
    void ReadSection(const QString &section, QStringList &strings) override;
    void ReadSections(QStringList &strings) override;
    void EraseSection(const QString &section) override;
    void DeleteKey(const QString &section, const QString &ident) override;

private:
    std::unique_ptr<inifiles_detail::Document> m_doc;
};
