/*
 * Gathers employment notices as semicolon-separated lines in memory and turns them into a file in
 * one step at the end. The constructor starts the content with the header line, AddNotice checks
 * and appends one line at a time, and Finish writes the result or drops it. The open flag ties
 * them together: once Finish has run, further notices and further finishes are ignored. The
 * destructor finishes with keep, so an object that simply goes out of scope still writes its file.
 */
#include "common/registers/personexport.h"

#include "common/shell/helperfun.h"
#include "common/shell/language.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>
#include <utility>

namespace
{

// The order must match the values list in AddNotice, entry for entry: the header is made from this
// array, and the error message there uses the value's index to name the column.
const char *const torColumns[]
    = { "toot_id", "kande_tyyp", "isikukood", "tootaja_synniaeg", "tootaja_perenimi", "tootaja_eesnimi",
          "tootamise_algus", "tootamise_liik", "leping", "ameti_kood", "tootamise_asukoha_aadressi_id",
          "tootamise_lopp", "tootamise_lopetamise_aluse_kood", "esmane_peatamise_algus",
          "peatamise_perioodi_algus", "peatamise_aluse_kood", "peatamise_perioodi_lopp", "tvoim_markus" };

// A date the register can read; the old zero date and anything before it
// stand for "none".
QString torDate(const QDate &date)
{
    // For example 5 March 2024 becomes "05.03.2024", 30.12.1899 itself becomes empty, and
    // 31.12.1899 is the first date written out.
    if (!date.isValid() || date <= QDate(1899, 12, 30)) return QString();
    return QStringLiteral("%1.%2.%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

// The values "1" and "R" give "1;R;" and CR LF. No escaping is done here, so callers must have
// refused separators beforehand.
QByteArray torLine(const QStringList &values)
{
    QByteArray line;
    for (const QString &value : values) {
        line += value.toUtf8();
        line += ';';
    }
    line += "\r\n";
    return line;
}

} // namespace

TTorRegExp::TTorRegExp(const QString &fileName, const QDate &exportDate)
    : m_fileName(fileName)
    , m_exportDate(exportDate)
{
    // Every notice run makes a file of its own: an earlier one is never
    // written over.
    if (QFileInfo::exists(m_fileName))
        throw EAppError(
            _(QStringLiteral("Fail on juba olemas: %s")).replace(QStringLiteral("%s"), m_fileName));
    m_content = HeaderLine();
    m_open = true;
}

// To discard the gathered lines, Finish(false) has to be called before the object is destroyed.
TTorRegExp::~TTorRegExp()
{
    try {
        Finish(true);
    } catch (...) {
        // Finish has already removed what it wrote; a destructor must not throw.
    }
}

// With " ABC " and 5 March 2024 the first try is "ABC-tor-20240305-001.txt"; after 999 the number
// simply grows to four digits. The name is not reserved, so another run may take it before this
// one finishes, which the rename in Finish then detects.
QString TTorRegExp::NextFileName(const QString &folder, const QString &companyCode, const QDate &exportDate)
{
    const QString stem = companyCode.trimmed() + QStringLiteral("-tor-")
        + exportDate.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-');
    const QDir dir(folder);
    for (int number = 1;; ++number) {
        const QString path
            = dir.filePath(stem + QStringLiteral("%1.txt").arg(number, 3, 10, QLatin1Char('0')));
        if (!QFileInfo::exists(path)) return path;
    }
}

QByteArray TTorRegExp::HeaderLine()
{
    QStringList names;
    for (const char *name : torColumns)
        names << QLatin1String(name);
    return torLine(names);
}

void TTorRegExp::AddNotice(int registerId, int kind, const QString &personCode, const QDate &birthDate,
    const QString &surname, const QString &firstName, const QDate &start, const QString &employmentKind,
    const QString &contract, const QString &occupationCode, const QString &placeAddressId, const QDate &end,
    const QString &terminationGround, const QDate &firstSuspensionStart, const QDate &suspensionStart,
    const QString &suspensionGround, const QDate &suspensionEnd, const QString &workAbilityRemark)
{
    if (!m_open) return;
    QString kindCode;
    switch (kind) {
    case Registration:
        kindCode = QStringLiteral("R");
        break;
    case Change:
        kindCode = QStringLiteral("M");
        break;
    case Termination:
        kindCode = QStringLiteral("T");
        break;
    default:
        break;
    }
    const QStringList values { registerId > 0 ? QString::number(registerId) : QString(), kindCode, personCode,
        torDate(birthDate), surname, firstName, torDate(start), employmentKind, contract, occupationCode,
        placeAddressId, torDate(end), terminationGround, torDate(firstSuspensionStart),
        torDate(suspensionStart), suspensionGround, torDate(suspensionEnd), workAbilityRemark };
    // All values are checked before anything is appended, so a refused notice leaves the earlier
    // lines intact and the file open for more. A surname "A;B" is value 4 and is reported under
    // tootaja_perenimi.
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QString &value = values.at(i);
        if (value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('\r'))
            || value.contains(QLatin1Char('\n')))
            throw EAppError(
                _(QStringLiteral("Töötamise registri kandes ei tohi väärtus sisaldada semikoolonit ega "
                                 "reavahetust"))
                + QStringLiteral(" (%1: \"%2\")").arg(QLatin1String(torColumns[i]), value));
    }
    m_content += torLine(values);
}

void TTorRegExp::Finish(bool keep)
{
    if (!m_open) return;
    // Closed and emptied before the first write, so a failed attempt is final: a later Finish, the
    // destructor's included, returns at once.
    m_open = false;
    const QByteArray content = std::exchange(m_content, QByteArray());
    if (!keep) return;

    const QFileInfo target(m_fileName);
    // Placed in the target's own folder so that the rename stays within one file system. Until
    // auto-removal is switched off, leaving this function by an exception deletes the file.
    QTemporaryFile temporary(target.absoluteDir().filePath(QStringLiteral(".tor-XXXXXX")));
    const auto fail = [this](const QString &reason) {
        throw EAppError(
            _(QStringLiteral("Faili %s kirjutamine ebaõnnestus")).replace(QStringLiteral("%s"), m_fileName)
            + QStringLiteral(": ") + reason);
    };
    if (!temporary.open()) fail(temporary.errorString());
    // A short write counts as a failure, and the flush brings out errors of buffered bytes before
    // the file gets its final name.
    if (temporary.write(content) != content.size() || !temporary.flush()) fail(temporary.errorString());
    temporary.close();
    // rename refuses a target that exists: a file made meanwhile stays as it is.
    if (!temporary.rename(m_fileName)) fail(temporary.errorString());
    // After the rename the object refers to the finished file, and its destructor would delete
    // that file if auto-removal were still on.
    temporary.setAutoRemove(false);
    // A QTemporaryFile is created for its owner alone; this lets group and others read the
    // finished file.
    QFile::setPermissions(m_fileName,
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther | QFile::ReadUser
            | QFile::WriteUser);
}
