#pragma once

// The reader behind every text import: a whole delimited or fixed-width text
// file (or the clipboard's text) in memory, cut into rows and columns, with
// the column values handed out as text, numbers, dates, times and booleans.

#include "platform/rtl/datetime.h"

#include <QChar>
#include <QDataStream>
#include <QDate>
#include <QIODevice>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

enum TLineEndTypes { LineEndNone, LineEndR, LineEndN, LineEndNR, LineEndRN, LineEndCustom };
enum TDateFormats { DateFormatDMY, DateFormatMDY, DateFormatYMD, DateFormatYDM };

class TEHTextFileImp : public QObject
{
public:
    explicit TEHTextFileImp(QObject *owner = nullptr);
    TEHTextFileImp(QObject *owner, const QString &fileName);

    // The component's name, put before each of its own messages.
    QString Name;

    // Settings without rules of their own.
    QChar StringSeparator;
    QChar DecSep;
    QChar ThouSep;
    QChar DateSep;
    QChar TimeSep;
    QString LTrue;
    QString LFalse;
    bool CheckForLFalse = false;
    bool ConvertToAnsi = false;
    QString DialogTitle;
    // The 8-bit code page of a file that is not UTF-8: a code page number
    // ("1257") or a character-set name ("WIN1257"); by default the program's
    // ANSI code page. Not changed by Reset: it belongs to the installation.
    QString CodePage;
    // Rows holding nothing but blanks are passed over (not changed by Reset).
    // Hand-edited files end with stray empty lines that are no data.
    bool SkipEmptyRows = false;

    // The column names of the header row (or Column0, Column1, ...).
    QStringList HeaderNames;

    std::function<void(TEHTextFileImp *sender)> OnNext;
    std::function<void(TEHTextFileImp *sender, bool &accept)> OnFilterRecord;
    std::function<void(TEHTextFileImp *sender)> OnCalcFields;
    std::function<void(TEHTextFileImp *sender, double progress, bool &goOn)> OnProgress;

    void Reset();
    void Assign(const TEHTextFileImp &other);

    bool GetIsActive() const { return m_active; }
    void SetIsActive(bool active);

    const QString &FileName() const { return m_fileName; }
    void SetFileName(const QString &fileName);
    bool FromClipboard() const { return m_fromClipboard; }
    void SetFromClipboard(bool value);
    bool AutoAnalyse() const { return m_autoAnalyse; }
    void SetAutoAnalyse(bool value);
    TLineEndTypes LinefeedOption() const { return m_lfo; }
    void SetLFO(int option);
    const QString &CustomLineEnd() const { return m_customLineEnd; }
    void SetCustomLineEnd(const QString &lineEnd);
    int CustomLineLength() const { return m_customLineLength; }
    void SetCustomLineLength(int length);
    QChar FieldSeparator() const { return m_fieldSeparator; }
    void SetFieldSeparator(QChar separator);
    bool HasHeaderRow() const { return m_hasHeaderRow; }
    void SetHasHeaderRow(bool value) { m_hasHeaderRow = value; }
    int StartFromRow() const { return m_startFromRow; }
    void SetStartFromRow(int row);
    TDateFormats DateFormat() const { return m_dateFormat; }
    void SetDateFormat(int format);
    int CenturySep() const { return m_centurySep; }
    void SetCenturySep(int limit);

    const std::vector<int> &CustomColSepars() const { return m_colSepars; }
    void AddCustomColSeparPos(int position);
    void DelCustomColSepars() { m_colSepars.clear(); }
    // The positions as the component's streamed data: a 32-bit count and
    // that many 32-bit positions.
    void WriteCustomColSepars(QDataStream &out) const;
    void ReadCustomColSepars(QDataStream &in);

    void LoadFromStream(QIODevice &stream);
    void Analyse();
    void AnalyseColumns();
    void ReadHeader();

    bool FirstRow(bool skip = true);
    bool NextRow();
    QString GetRowText() const;
    // The line of the file the current row starts on, counted from 1.
    int LineNumber() const { return m_rowLine; }

    int ColCount() const { return int(m_widths.size()); }
    const std::vector<int> &ColumnWidths() const { return m_widths; }
    int GetColWitdh(int index) const;
    int GetLineLen() const;

    QString GetColText(int index) const;
    // The typed readers raise an error naming the line and the column when
    // the text is not of their kind.
    int GetColInt(int index) const;
    double GetColFloat(int index) const;
    // An empty text reads as the null date.
    QDate GetColDate(int index) const;
    rtl::TDateTime GetColTime(int index) const;
    bool GetColBool(int index) const;
    QString GetColTextByName(const QString &name) const { return GetColText(GetColIndex(name)); }
    int GetColIntByName(const QString &name) const { return GetColInt(GetColIndex(name)); }
    double GetColFloatByName(const QString &name) const { return GetColFloat(GetColIndex(name)); }
    QDate GetColDateByName(const QString &name) const { return GetColDate(GetColIndex(name)); }
    rtl::TDateTime GetColTimeByName(const QString &name) const { return GetColTime(GetColIndex(name)); }
    bool GetColBoolByName(const QString &name) const { return GetColBool(GetColIndex(name)); }

    // The header column of the name, whatever its case; "Field '<name>' not
    // found" when there is none.
    int GetColIndex(const QString &name) const;
    // -1 instead of the error.
    int FindColIndex(const QString &name) const;

    QString GetUseTitle() const { return m_useTitle.isEmpty() ? DialogTitle : m_useTitle; }
    void SetUseTitle(const QString &title) { m_useTitle = title; }
    bool InDialog() const { return m_inDialog; }
    void SetInDialog(bool value) { m_inDialog = value; }

    // Lets the user confirm the format; true when confirmed.
    bool ExecuteSetupDialog(const QString &title = QString(), bool showConvert = false);

    [[noreturn]] void MyTextException(const QString &message) const;

private:
    struct RowSpan {
        qsizetype start = 0; // 0-based, the row's first character
        qsizetype end = 0; // one past its last
    };
    void checkActive() const;
    void checkClosed() const;
    QString lineEnd() const;
    bool separated() const { return !m_fieldSeparator.isNull(); }
    bool quoting() const { return separated() && !StringSeparator.isNull() && m_lfo != LineEndNone; }
    // Back to the start of the text, no row current.
    void rewind();
    // Takes the row at the reading position; false at the end of the text.
    bool takeRow();
    bool scanRow(RowSpan &row);
    // The columns of a row of separated columns, as written (quotes kept).
    std::vector<QStringView> splitRow(QStringView row) const;
    QString unquote(QStringView column) const;
    QString columnTitle(int index) const;
    [[noreturn]] void badValue(int index, const QString &text, const QString &what) const;
    void reportProgress();

    QString m_fileName;
    bool m_fromClipboard = false;
    bool m_autoAnalyse = false;
    TLineEndTypes m_lfo = LineEndRN;
    QString m_customLineEnd;
    int m_customLineLength = 100;
    QChar m_fieldSeparator;
    bool m_hasHeaderRow = true;
    int m_startFromRow = 1;
    TDateFormats m_dateFormat = DateFormatDMY;
    int m_centurySep = 33;
    std::vector<int> m_colSepars;

    bool m_active = false;
    QString m_text;
    qsizetype m_pos = 0;
    RowSpan m_row;
    bool m_hasRow = false;
    int m_nextLine = 1;
    int m_rowLine = 0;
    std::vector<int> m_widths;
    // The current row split once for all its columns: reading a row column by
    // column would otherwise split it again for each one. Kept as offsets into
    // the row, valid while the row, its text and the separators are the same.
    struct SplitRow {
        const QChar *text = nullptr;
        RowSpan row { -1, -1 };
        QChar field, quote;
        TLineEndTypes lfo = LineEndRN;
        std::vector<std::pair<qsizetype, qsizetype>> columns;
    };
    mutable SplitRow m_split;
    int m_lastProgress = -1;
    bool m_inDialog = false;
    QString m_useTitle;
};
