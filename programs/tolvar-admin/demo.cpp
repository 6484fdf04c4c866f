#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/demoassets.h"
#include "programs/tolvar-admin/demobankstatement.h"
#include "programs/tolvar-admin/democompanies.h"
#include "programs/tolvar-admin/demoeinvoice.h"
#include "programs/tolvar-admin/demopaycards.h"
#include "programs/tolvar-admin/demotrade.h"
#include "programs/tolvar-admin/demoworkingtime.h"
#include "programs/tolvar-admin/importlibs.h"

#include "common/dbcore/inifiles.h"
#include "platform/xml/xmlschema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <sys/stat.h>

namespace admin
{

namespace
{

// Builds a database under a temporary name and renames it when it is
// complete: a run that breaks off leaves no file that a later run would
// take for a finished database.
void buildDatabase(DatabaseKind kind, const QString &path, const QString &schemaDir,
    const std::function<void(const QString &)> &fill)
{
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    try {
        createDatabase(kind, part, Login(), schemaDir);
        if (fill) fill(part);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    if (!QFile::rename(part, path)) {
        QFile::remove(part);
        throw AdminError(QStringLiteral("Cannot rename %1 to %2").arg(part, path));
    }
}

} // namespace

bool writeIniSection(const QString &iniFile, const QString &section,
    const QList<QPair<QString, QString>> &values, bool privateFile)
{
    constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QString text;
    {
        QFile f(iniFile);
        if (f.exists()) {
            if (!f.open(QIODevice::ReadOnly))
                throw AdminError(QStringLiteral("Cannot read %1: %2").arg(iniFile, f.errorString()));
            text = QString::fromUtf8(f.readAll());
        }
    }
    const QString eol = text.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &l : lines) {
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    }
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();

    auto isSection = [](const QString &l) {
        const QString t = l.trimmed();
        return t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'));
    };
    // Section and key names compare without regard to case, as the
    // programs' ini reader does.
    int begin = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = lines[i].trimmed();
        if (isSection(t) && t.mid(1, t.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0) {
            begin = i;
            break;
        }
    }
    if (begin < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines << QString();
        lines << QLatin1Char('[') + section + QLatin1Char(']');
        begin = lines.size() - 1;
    }
    int end = begin + 1;
    while (end < lines.size() && !isSection(lines[end]))
        ++end;

    bool changed = false;
    for (const auto &[key, value] : values) {
        const QString wanted = key + QLatin1Char('=') + value;
        bool found = false;
        for (int i = begin + 1; i < end; ++i) {
            const int eq = lines[i].indexOf(QLatin1Char('='));
            if (eq < 0 || lines[i].left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0) continue;
            if (!found) {
                if (lines[i].mid(eq + 1) != value) {
                    lines[i] = wanted;
                    changed = true;
                }
                found = true;
            } else {
                // A second entry of the key would confuse a reader.
                lines.removeAt(i);
                --i;
                --end;
                changed = true;
            }
        }
        if (!found) {
            // After the last non-empty line of the section.
            int at = end;
            while (at > begin + 1 && lines[at - 1].trimmed().isEmpty())
                --at;
            lines.insert(at, wanted);
            ++end;
            changed = true;
        }
    }
    if (!changed) {
        // A file that holds a password is for its owner only.
        if (privateFile
            && (QFileInfo(iniFile).permissions()
                & ~(ownerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser))) {
            if (!QFile::setPermissions(iniFile, ownerOnly))
                throw AdminError(QStringLiteral("Cannot make %1 readable for its owner only").arg(iniFile));
            return true;
        }
        return false;
    }

    QSaveFile out(iniFile);
    if (!out.open(QIODevice::WriteOnly))
        throw AdminError(QStringLiteral("Cannot write %1: %2").arg(iniFile, out.errorString()));
    // Mode 0600 before the first byte: the password is never readable by
    // others, not even for a moment.
    if (privateFile && ::fchmod(out.handle(), S_IRUSR | S_IWUSR) != 0)
        throw AdminError(QStringLiteral("Cannot make %1 readable for its owner only").arg(iniFile));
    out.write((lines.join(eol) + eol).toUtf8());
    if (!out.commit())
        throw AdminError(QStringLiteral("Cannot write %1: %2").arg(iniFile, out.errorString()));
    return true;
}

QString readIniValue(const QString &iniFile, const QString &section, const QString &key)
{
    QFile f(iniFile);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    bool inSection = false;
    for (QString line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            inSection = t.mid(1, t.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (inSection && eq >= 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

// What the demo databases were made from: the schema scripts and the demo's
// own data. A demo made from older scripts lacks what newer programs read,
// so it is made again rather than left half usable.
constexpr int kDemoDataVersion = 47;
const char kStampFile[] = "demo.stamp";

QByteArray demoStamp(const QString &schemaDir)
{
    QStringList files;
    QDirIterator it(schemaDir, { QStringLiteral("*.sql") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(kDemoDataVersion));
    const QDir base(schemaDir);
    for (const QString &f : files) {
        QFile file(f);
        if (!file.open(QIODevice::ReadOnly)) throw AdminError(QStringLiteral("Cannot read %1").arg(f));
        hash.addData(base.relativeFilePath(f).toUtf8());
        hash.addData(file.readAll());
    }
    return hash.result().toHex();
}

// A company's settings file in the folder of the shared one, named as the
// programs name it.
QString companyIniBeside(const QString &sharedIni, const QString &companyCode)
{
    return QFileInfo(sharedIni).absoluteDir().filePath(
        QFileInfo(GetCompanyIniFileName(companyCode.trimmed())).fileName());
}

namespace
{

// Removes the demo's files when the stamp says they were made from other
// scripts, so that they are made again below.
void removeOutdatedDemo(const QStringList &demoFiles, QStringList &lines)
{
    bool removed = false;
    for (const QString &f : demoFiles) {
        if (QFileInfo::exists(f)) {
            if (!QFile::remove(f)) throw AdminError(QStringLiteral("Cannot remove the outdated %1").arg(f));
            removed = true;
        }
    }
    if (removed)
        lines << QStringLiteral("The demo databases were made from other schema scripts; making them again");
}

// The company databases the folder lacks; returns the codes of the
// companies made by this run.
QSet<QString> makeDemoCompanies(const QDir &d, const QString &schemaDir, QStringList &lines)
{
    QSet<QString> made;
    for (const DemoCompany &c : demoCompanies()) {
        const QString path = d.filePath(c.company.fileName);
        if (QFileInfo::exists(path)) continue;
        made << c.company.code;
        buildDatabase(DatabaseKind::Company, path, schemaDir, [&c, &schemaDir](const QString &p) {
            addOptionalScripts(p, c, schemaDir);
            fillCompany(p, c);
        });
        lines << QStringLiteral("Made the company database %1 (%2 %3 %4, %5 accounts, %6 entries)")
                     .arg(path, c.company.code, c.company.name, c.company.legalForm)
                     .arg(c.chart.size())
                     .arg(c.entries.size());
    }
    return made;
}

// What comes after the databases are made: the import libraries stored and
// linked to the statement kinds, then what the programs' modules add on the
// finished books of a company made now.
void finishDemoCompanies(const QDir &d, const QString &common, const QString &folder,
    const QSet<QString> &made, QStringList &lines)
{
    QStringList companies;
    for (const DemoCompany &c : demoCompanies())
        companies << d.filePath(c.company.fileName);
    lines << registerImportLibraries(common, companies, Login());
    for (const DemoCompany &c : demoCompanies()) {
        if (c.trades) linkStatementKinds(d.filePath(c.company.fileName));
    }
    // The trading company's fixed assets, through the act module on the
    // finished books; only on a company made now, which has none yet.
    for (const DemoCompany &c : demoCompanies())
        if (c.trades && made.contains(c.company.code))
            lines << fillDemoAssets(common, folder, c.company.code);
    // Its employees' working week, then its pay month, through the
    // payroll program's modules on the same books.
    for (const DemoCompany &c : demoCompanies())
        if (c.trades && made.contains(c.company.code)) {
            lines << fillDemoSchedules(common, folder, c.company.code);
            lines << fillDemoPayMonthBooks(common, folder, c.company.code);
        }
}

// The bank statement of the trading company, parsed back as every XML file
// written is, before it is saved.
void writeDemoStatementFile(const QDir &d, const QString &statement, QStringList &lines)
{
    qint64 opening = 0;
    for (const DemoCompany &c : demoCompanies())
        if (c.trades)
            opening = postedBalanceCents(d.filePath(c.company.fileName), QStringLiteral("1020"), kBooksUntil);
    const QByteArray bytes = demoStatement(opening);
    const TXmlSchemaCheck check = CheckXmlWellFormed(bytes);
    if (!check.valid())
        throw AdminError(
            QStringLiteral("The bank statement is no XML: %1").arg(check.reasons.join(QLatin1Char('\n'))));
    QSaveFile out(statement);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) < 0 || !out.commit())
        throw AdminError(QStringLiteral("Cannot write %1").arg(statement));
    lines << QStringLiteral("Wrote the bank statement %1").arg(statement);
}

// Each company's documents folder, in the company's settings file beside
// the shared one, so that the first e-invoice, payment file or payout has
// somewhere to go. A folder the user has chosen since stays his.
void setDemoDocumentFolders(const QDir &d, const QString &iniPath, QStringList &lines)
{
    for (const DemoCompany &c : demoCompanies()) {
        const QString companyIni = companyIniBeside(iniPath, c.company.code);
        const QString documents = d.filePath(QStringLiteral("Dokumendid/") + c.company.code.trimmed());
        const QString chosen
            = readIniValue(companyIni, IniSectionPreferences, IniKeyFirmadokKataloog).trimmed();
        // The demo's own folder is made again with the demo it belongs to.
        if (!chosen.isEmpty() && QDir::cleanPath(chosen) != QDir::cleanPath(documents)) continue;
        if (!QDir().mkpath(documents))
            throw AdminError(QStringLiteral("Cannot create folder %1").arg(documents));
        if (!chosen.isEmpty()) continue;
        writeIniSection(companyIni, IniSectionPreferences, { { IniKeyFirmadokKataloog, documents } });
        lines << QStringLiteral("Set the documents folder of %1 to %2").arg(c.company.code, documents);
    }
}

// The demo's users with their roles and companies, and how to sign in.
QStringList demoUserLines()
{
    QStringList users;
    for (const auto &[user, role] : demoSignInRoles()) {
        QStringList companies;
        for (const DemoAccess &a : demoAccess()) {
            if (a.user == user) companies << a.company + (a.reader ? QStringLiteral(" (reader)") : QString());
        }
        users << QStringLiteral("  %1: role %2, companies %3")
                     .arg(user, role, companies.join(QStringLiteral(", ")));
    }
    return QStringList { QStringLiteral("Demo users:") } + users
        + QStringList { QStringLiteral(
            "The databases are opened with the embedded engine, which checks no password: "
            "sign in with a user name above and any non-empty password.") };
}

} // namespace

DemoResult makeDemo(const QString &dir, const QString &iniFile, const QString &schemaDir)
{
    if (dir.trimmed().isEmpty()) throw AdminError(QStringLiteral("No demo folder given"));
    if (iniFile.trimmed().isEmpty()) throw AdminError(QStringLiteral("No ini file given"));
    const QString folder = QFileInfo(dir).absoluteFilePath();
    if (!QDir().mkpath(folder)) throw AdminError(QStringLiteral("Cannot create folder %1").arg(folder));
    const QString iniPath = QFileInfo(iniFile).absoluteFilePath();
    if (!QDir().mkpath(QFileInfo(iniPath).absolutePath()))
        throw AdminError(QStringLiteral("Cannot create folder of %1").arg(iniPath));

    DemoResult result;
    const QDir d(folder);
    const QString common = d.filePath(commonFileName());
    const QString statement = d.filePath(QString::fromLatin1(kStatementFile));
    QStringList demoFiles { common, d.filePath(updatesFileName()), statement };
    const QString eInvoices = d.filePath(demoEInvoiceFolder());
    for (const QString &f : demoEInvoiceFiles())
        demoFiles << QDir(eInvoices).filePath(f);
    for (const DemoCompany &c : demoCompanies())
        demoFiles << d.filePath(c.company.fileName);

    const QByteArray stamp = demoStamp(schemaDir);
    const QString stampPath = d.filePath(QString::fromLatin1(kStampFile));
    QFile stampFile(stampPath);
    const QByteArray oldStamp
        = stampFile.open(QIODevice::ReadOnly) ? stampFile.readAll().trimmed() : QByteArray();
    stampFile.close();
    if (oldStamp != stamp) removeOutdatedDemo(demoFiles, result.lines);
    if (!QFileInfo::exists(common)) {
        buildDatabase(DatabaseKind::Common, common, schemaDir, fillCommon);
        result.lines << QStringLiteral("Made the common database %1").arg(common);
    }
    // The companies made by this run: what the programs' modules add on top
    // of a company's books goes into those only, never twice into one that
    // was there already.
    const QSet<QString> made = makeDemoCompanies(d, schemaDir, result.lines);
    if (!result.lines.isEmpty()) finishDemoCompanies(d, common, folder, made, result.lines);
    if (!QFileInfo::exists(statement)) writeDemoStatementFile(d, statement, result.lines);
    for (const QString &f :
        writeDemoEInvoices(eInvoices, demoEInvoiceBuyer(), demoEInvoiceSellers(), kBooksUntil))
        result.lines << QStringLiteral("Wrote the e-invoice %1").arg(f);
    const QString updates = d.filePath(updatesFileName());
    if (!QFileInfo::exists(updates)) {
        buildDatabase(DatabaseKind::Updates, updates, schemaDir, nullptr);
        result.lines << QStringLiteral("Made the update database %1").arg(updates);
    }
    if (oldStamp != stamp) {
        QSaveFile out(stampPath);
        if (!out.open(QIODevice::WriteOnly) || out.write(stamp + '\n') < 0 || !out.commit())
            throw AdminError(QStringLiteral("Cannot write %1").arg(stampPath));
    }

    // DataDir ends with a separator so that a company's file name is simply
    // appended to it.
    const bool iniChanged = writeIniSection(iniPath, QStringLiteral("Main"),
        { { QStringLiteral("MainServer"), QString() }, { QStringLiteral("MainDatabase"), common },
            { QStringLiteral("MainCS"), QStringLiteral("UTF8") },
            { QStringLiteral("DataDir"), folder + QLatin1Char('/') },
            { QStringLiteral("EncodedDbNames"), QStringLiteral("0") },
            { QStringLiteral("CheckUpdates"), QStringLiteral("0") } });
    if (iniChanged) result.lines << QStringLiteral("Wrote the [Main] section of %1").arg(iniPath);
    setDemoDocumentFolders(d, iniPath, result.lines);

    result.changed = !result.lines.isEmpty();
    if (!result.changed)
        result.lines << QStringLiteral(
            "The demo in %1 is complete and %2 is up to date; nothing was changed.")
                            .arg(folder, iniPath);
    result.lines << demoUserLines();
    return result;
}

} // namespace admin
