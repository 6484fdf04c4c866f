#pragma once

// The one writer of delimited text in the suite: the records of a dataset,
// or rows a caller prepares, as lines to a file, to the clipboard or to a
// memory buffer.

#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <memory>
#include <vector>

namespace db
{
class DataSet;
class Field;
} // namespace db

enum THDataTxtExportMethod { hteOverWrite, hteAppend };
enum THDataTxtExportEncoding { hteeANSI, hteeUTF8, hteeUTF16 };

// The settings callers keep and hand over between exports. A null QChar
// stands for "no character".
struct THDATATXTEXPORTPARAM {
    bool ColNames = true;
    bool ANSIToOEM = false;
    QChar FieldSepar = QLatin1Char('\t');
    QChar StringSepar;
    QString FloatFormatStr;
    QChar DecimalSepar;
    QString DateFormatStr;
    QChar DateSepar;
    QChar TimeSepar;
};

class THDataTxtExport
{
public:
    // The separators start as the program's format settings of the moment.
    THDataTxtExport();
    // Ends an open session without success: the clipboard is left as it was.
    ~THDataTxtExport();
    THDataTxtExport(const THDataTxtExport &) = delete;
    THDataTxtExport &operator=(const THDataTxtExport &) = delete;

    static const QString sMapDataSetNameSep; // "@"
    static const QString sMapGroupSeparator; // "@@"

    // Null once the dataset is destroyed.
    db::DataSet *Source() const;
    void SetDataSet(db::DataSet *dataSet);

    QString DestFileName;
    THDataTxtExportMethod ExportMethod = hteOverWrite;
    bool ANSIToOEM = false; // kept with the settings; the output does not depend on it
    THDataTxtExportEncoding TxtEncoding = hteeUTF8;
    // Code page of hteeANSI: a Windows code page number, the program's ANSI
    // code page (1257) unless set otherwise. A letter it has no byte for is
    // refused, naming its row and column, rather than written as "?".
    int AnsiCodePage;

    // "Title=FIELD", "Title=-FIELD", "Title=\"constant\"", "FIELD", "-FIELD",
    // "Title=DataSetName@FIELD", and "@@" to start the next line of a record.
    // Empty: every visible field of Source.
    QStringList Mappings;
    void SetMappings(const QStringList &lines) { Mappings = lines; }

    QChar DecimalSepar;
    QChar DateSepar; // null: dates are written without separators
    QChar TimeSepar; // null: the format settings' own
    bool ColNames = true;
    QChar FieldSepar = QLatin1Char('\t');
    // Put around every value and title when set; one inside a value is
    // doubled, so the file reads back as it was written.
    QChar StringSepar;
    QString DateFormatStr; // empty: the short date format of the settings
    QString FloatFormatStr; // empty: up to 15 significant digits
    bool UseStringDisplayText = true;
    bool MemosToOneLineText = true;
    bool UseAllDisplayText = true;

    // May change a column title (field is null for a constant or a field not
    // found).
    std::function<void(
        THDataTxtExport &sender, const QString &dataSetName, db::Field *field, QString &columnTitle)>
        OnWriteColTitle;
    // May change a value before it is quoted.
    std::function<void(THDataTxtExport &sender, const QString &dataSetName, db::Field *field,
        const QString &columnTitle, QString &text)>
        OnWriteColText;

    bool ToClipBoard() const { return m_toClipboard; }
    void SetToClipBoard(bool on);
    bool ToMemoryStream() const { return m_toMemory; }
    void SetToMemoryStream(bool on);

    // Further datasets whose fields mappings may name, searched after Source
    // and its master in the order added.
    bool AddLinkedDataSet(db::DataSet *dataSet);
    void RemoveAllLinkedDataSets();

    // Writes the title row (once a session) and the rows of Source: every
    // record from the first with allRecords, else the current one; an empty
    // Source gives one row of empty values only with evenIfEmpty. Runs in a
    // session of its own when none is open. Any error ends the open session
    // without success and is passed on. Without StringSepar a value holding
    // FieldSepar or a line break is refused before its row is written.
    void Execute(bool allRecords = true, bool evenIfEmpty = false);

    bool StartSession();
    bool EndSession(bool success);
    bool SessionOpen() const { return m_sessionOpen; }

    // A row prepared by the caller, line end included, in the session's
    // encoding; false for a null text or without an open session.
    bool WriteRowBufToDest(const QString &row);

    // The memory buffer of the open session; null otherwise. It is freed
    // when the session ends.
    const QByteArray *GetMemoryStream() const;

    // False and nothing changed without a record. KirjutaParameetrid refuses
    // (EAppError, the record untouched) a pattern longer than 254 characters:
    // the record the callers store holds no more.
    bool LoeParameetrid(const THDATATXTEXPORTPARAM *param);
    bool KirjutaParameetrid(THDATATXTEXPORTPARAM *param) const;

private:
    struct Mapping;
    // A dataset the component does not own, forgotten when it is destroyed.
    struct Tracked {
        db::DataSet *dataSet = nullptr;
        std::weak_ptr<const void> life;
        db::DataSet *get() const { return life.expired() ? nullptr : dataSet; }
    };

    std::vector<Mapping> parseMappings() const;
    db::Field *findField(const QString &dataSetName, const QString &name) const;
    QString renderValue(db::Field &field, int sign) const;
    QString numberText(double value) const;
    QString dateText(const QDate &date) const;
    QString timeText(const QTime &time) const;
    QString quoted(const QString &text, int dataRow, const QString &columnTitle) const;
    // Refuses, naming where it stands, a text the ANSI code page would lose
    // letters of.
    void checkEncodable(const QString &text, const QString &where) const;
    QString rowEnd() const;
    void writeTitleRow(const std::vector<Mapping> &mappings);
    void writeDataRow(const std::vector<Mapping> &mappings, int dataRow, QStringList &previousLines);
    void writeText(const QString &text);
    void writeBytes(const QByteArray &bytes);
    qint64 position() const;

    Tracked m_source;
    std::vector<Tracked> m_linked;
    bool m_toClipboard = false;
    bool m_toMemory = false;

    bool m_sessionOpen = false;
    bool m_titleWritten = false;
    bool m_bomWritten = false;
    QFile m_file;
    QByteArray m_buffer;
    QString m_clipboardText;
};
