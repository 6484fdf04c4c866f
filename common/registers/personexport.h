#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

// One notice file for the public employment register: a semicolon-separated
// text in UTF-8 without a byte-order mark, CR LF after every line, a header
// line and one line per notice, every value (the last one too) followed by
// ";". Dates are written dd.mm.yyyy whatever the system's separator.
//
// Values go into the file as they are, without quotes, so a value holding
// ";" or a line break would shift or split the register's columns: AddNotice
// refuses such a notice with an EAppError naming the column instead.
//
// Nothing reaches the disk before Finish(true): the lines gather in memory and
// are then written to a temporary file beside the target, which is renamed
// to the target only when every byte is written. So a failure leaves no part
// of a file behind, and an existing file is never replaced.
class TTorRegExp
{
public:
    enum NoticeKind { Registration = 1, Change = 2, Termination = 3 };

    // Opens the notice file fileName with today's export date and writes
    // the header line.
    explicit TTorRegExp(const QString &fileName, const QDate &exportDate = QDate::currentDate());
    // Finish(true); an error there leaves no file (and is not raised).
    ~TTorRegExp();
    TTorRegExp(const TTorRegExp &) = delete;
    TTorRegExp &operator=(const TTorRegExp &) = delete;

    // "<code>-tor-<yyyymmdd>-<NNN>.txt" in the folder: the trimmed company
    // code, the date, and the first number from 1 (at least three digits)
    // whose file does not exist there yet.
    static QString NextFileName(const QString &folder, const QString &companyCode, const QDate &exportDate);

    QString FileName() const { return m_fileName; }
    QDate ExportDate() const { return m_exportDate; }
    bool IsOpen() const { return m_open; }

    // One notice line in the column order of the header. A register id of 0
    // or less and a null date (or one not after 30.12.1899) are written
    // empty; a kind other than 1, 2 and 3 gives an empty kind. Nothing
    // happens when the file is not open.
    void AddNotice(int registerId, int kind, const QString &personCode, const QDate &birthDate,
        const QString &surname, const QString &firstName, const QDate &start, const QString &employmentKind,
        const QString &contract, const QString &occupationCode, const QString &placeAddressId,
        const QDate &end, const QString &terminationGround, const QDate &firstSuspensionStart,
        const QDate &suspensionStart, const QString &suspensionGround, const QDate &suspensionEnd,
        const QString &workAbilityRemark);

    // Closes the file: with keep the gathered lines become the file
    // (EAppError when it cannot be written; then no file is left), without
    // it nothing is written. Does nothing when already closed.
    void Finish(bool keep);

    // The header line, CR LF included.
    static QByteArray HeaderLine();

private:
    QString m_fileName;
    QDate m_exportDate;
    QByteArray m_content;
    bool m_open = false;
};
