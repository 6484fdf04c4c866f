#pragma once

// Journal entries from text files in the older product generation's
// layout, and the component that reads such files.

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Reads a delimited text file: a header row naming the columns, then the
// data rows. Tab-separated by default, values optionally in double quotes
// (a doubled quote inside is one quote), decimal comma with blanks as
// thousand separators, dates with points, "+" for true.
//
// A file that is well-formed UTF-8 (with or without its byte-order mark) is
// read as UTF-8; any other is read in CodePage, the 8-bit code page the
// older programs wrote their files in. The code page is a setting of the
// component (by default the program's ANSI code page): one the system does
// not know is refused with a message when the file is opened, never
// guessed.
class TEHTextFileImp
{
public:
    TEHTextFileImp();

    QString FileName;
    QString CodePage; // a code page number ("1257") or a character-set name ("WIN1257", "UTF8")
    QChar Separator = QLatin1Char('\t');
    QChar Quote = QLatin1Char('"');
    QChar DecimalSeparator = QLatin1Char(',');
    QChar DateSeparator = QLatin1Char('.');
    QString TrueText = QStringLiteral("+");

    // Called with the share of the file read so far, in percent; the
    // receiver may clear the flag to stop the reading.
    std::function<void(bool &goOn, double percent)> OnProgress;

    // Reads and decodes the file and its header; raises EAppError when the
    // file cannot be read or the code page is unknown.
    void Activate();
    void Deactivate();
    bool IsActive() const { return m_active; }

    // To the first (next) data row; false when there is none.
    bool FirstRow();
    bool NextRow();
    // The line of the file the current row stands on, counted from 1.
    int LineNumber() const;

    // The column of the header name; "Field '<name>' not found" when the
    // header has no such column.
    int GetColIndex(const QString &name) const;
    // -1 instead of the error.
    int FindColIndex(const QString &name) const;
    const QStringList &ColumnNames() const { return m_header; }

    // The values of the current row. A negative index or a column the row
    // does not reach reads as empty. The typed readers raise EAppError
    // naming the line and the column when the text is not of their kind; an
    // empty text reads as 0, the null date or false.
    QString GetColText(int index) const;
    int GetColInt(int index) const;
    double GetColFloat(int index) const;
    QDate GetColDate(int index) const;
    bool GetColBool(int index) const;

private:
    bool enterRow(int row);
    [[noreturn]] void badValue(int index, const QString &what) const;

    bool m_active = false;
    QStringList m_header;
    std::vector<QStringList> m_rows;
    std::vector<int> m_lines; // the file line of each data row
    int m_current = -1;
};

// The text as the older generation's files write values: split at the
// separator, a quoted value may hold separators and doubled quotes.
QStringList SplitDelimitedLine(const QString &line, QChar separator, QChar quote);
