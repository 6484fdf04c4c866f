/*
 * Puts the bank-statement import library into the databases: its bytes go into the common one, and
 * a definition that refers to it by DLL_ID goes into the common one and each company's. The file
 * is read and checked before any connection is made, so an unreadable or empty file changes
 * nothing. Each database is then handled over a connection of its own, and each write is preceded
 * by a look at what is stored. Running it again therefore adds only what is missing or has
 * changed.
 */
#include "programs/tolvar-admin/importlibs.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "programs/tolvar-admin/adminsql.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// The build defines this folder; it is the fallback when the library does not lie beside the
// running program.
extern const char TolvarBuildProgramDir[];

namespace admin
{

namespace
{

struct MappingRow {
    const char *sysName;
    const char *explanation;
};
// Each pair becomes one IMP_TEHINGUD row of a new definition; an existing definition does not get
// rows added here later.
const MappingRow camtMapping[] = {
    { "*/*/*/C", "Laekumised" },
    { "*/*/*/D", "Väljamaksed" },
};

// Writes the definition over the library unless the database has one
// already: the user may have renamed it or given it kinds.
bool addDefinition(db::Database &database)
{
    // The look-up goes by library and not by name, which is why a renamed definition still counts
    // as present.
    if (detail::hasRow(database, QStringLiteral("SELECT 1 FROM IMP_DEFS WHERE DLL_ID = :ID"),
            { { QStringLiteral("ID"), camtLibraryId() } }))
        return false;
    db::Transaction t(&database);
    db::TransactionScope scope(t);
    // Drawn before the insert because the mapping rows below need the same id. The definition and
    // its mappings are committed together.
    const int id = int(db::GenId(t, QStringLiteral("GEN_IMP_DEFS_ID")));
    db::SqlStatement s(&t);
    s.setSQL(QStringLiteral("INSERT INTO IMP_DEFS (IMP_DEF_ID, IMP_DEF_NIMI, DLL_ID, PVV_VAHETABEL, "
                            "ARVESTA_TEHINGUID) VALUES (:IMP_DEF_ID, :IMP_DEF_NIMI, :DLL_ID, 1, 1)"));
    s.ParamByName(QStringLiteral("IMP_DEF_ID")).setAsInteger(id);
    s.ParamByName(QStringLiteral("IMP_DEF_NIMI")).setAsString(camtDefinitionName());
    s.ParamByName(QStringLiteral("DLL_ID")).setAsString(camtLibraryId());
    s.ExecQuery();
    s.Close();
    s.setSQL(QStringLiteral("INSERT INTO IMP_TEHINGUD (IMP_TEH_ID, IMP_DEF_ID, SYS_NIMI, SELGITUS) "
                            "VALUES (:IMP_TEH_ID, :IMP_DEF_ID, :SYS_NIMI, :SELGITUS)"));
    for (const MappingRow &row : camtMapping) {
        // The statement is reused, so each round sets all parameters again and draws a fresh id.
        s.ParamByName(QStringLiteral("IMP_TEH_ID"))
            .setAsInteger(int(db::GenId(t, QStringLiteral("GEN_IMP_TEHINGUD_ID"))));
        s.ParamByName(QStringLiteral("IMP_DEF_ID")).setAsInteger(id);
        s.ParamByName(QStringLiteral("SYS_NIMI")).setAsString(QString::fromUtf8(row.sysName));
        s.ParamByName(QStringLiteral("SELGITUS")).setAsString(QString::fromUtf8(row.explanation));
        s.ExecQuery();
        s.Close();
    }
    scope.commit();
    return true;
}

// The library row: made when missing, replaced with a raised version when
// the shipped bytes differ from the stored ones. True when written.
bool storeLibrary(db::Database &database, const QByteArray &bin, QString *versionMade)
{
    // Compared as hexadecimal text with the stored DLL_SHA256, so finding out whether the library
    // changed does not need the stored bytes.
    const QString sha
        = QString::fromLatin1(QCryptographicHash::hash(bin, QCryptographicHash::Sha256).toHex());
    const QList<QPair<QString, QString>> key { { QStringLiteral("ID"), camtLibraryId() } };
    const bool present
        = detail::hasRow(database, QStringLiteral("SELECT 1 FROM IMP_DLL WHERE DLL_ID = :ID"), key);
    // Identical content leaves the row and its version alone, and versionMade stays untouched.
    if (present
        && detail::firstValue(
               database, QStringLiteral("SELECT DLL_SHA256 FROM IMP_DLL WHERE DLL_ID = :ID"), key)
            == sha)
        return false;
    // A missing row starts at version 1, and a stored 3 becomes 4. Stored text that is no number
    // reads as 0 and so gives 1.
    const int version = present
        ? detail::firstValue(
              database, QStringLiteral("SELECT DLL_VERSION FROM IMP_DLL WHERE DLL_ID = :ID"), key)
                .toInt()
            + 1
        : 1;
    db::Transaction t(&database);
    db::TransactionScope scope(t);
    db::SqlStatement s(&t);
    // One statement serves both cases: matching on DLL_ID, it overwrites the existing row or makes
    // a new one.
    s.setSQL(
        QStringLiteral("UPDATE OR INSERT INTO IMP_DLL (DLL_ID, DLL_NAME, DLL_BIN, DLL_VERSION, DLL_SHA256) "
                       "VALUES (:DLL_ID, :DLL_NAME, :DLL_BIN, :DLL_VERSION, :DLL_SHA256) MATCHING (DLL_ID)"));
    s.ParamByName(QStringLiteral("DLL_ID")).setAsString(camtLibraryId());
    s.ParamByName(QStringLiteral("DLL_NAME")).setAsString(camtLibraryFileName());
    s.ParamByName(QStringLiteral("DLL_BIN")).setAsBytes(bin);
    s.ParamByName(QStringLiteral("DLL_VERSION")).setAsInteger(version);
    s.ParamByName(QStringLiteral("DLL_SHA256")).setAsString(sha);
    s.ExecQuery();
    s.Close();
    // The version is handed to the caller only after this commit.
    scope.commit();
    *versionMade = QString::number(version);
    return true;
}

} // namespace

QString camtLibraryFileName()
{
    return QStringLiteral("camt053.so");
}

QString camtLibraryId()
{
    // The key that ties IMP_DEFS to IMP_DLL and by which both are looked up. With another value,
    // databases already registered would seem empty and get a second library row and definition.
    return QStringLiteral("CAMT053");
}

QString camtDefinitionName()
{
    // Used only for new definitions and the report lines, never to find one, so a change here does
    // not touch definitions already made.
    return QStringLiteral("camt.053 pangaväljavõte");
}

QString findImportLibraryFolder()
{
    // Qt knows the program's folder only while an application object exists; without one the
    // build's folder is used.
    if (QCoreApplication::instance()) {
        const QString own = QCoreApplication::applicationDirPath();
        if (QFileInfo::exists(own + QLatin1Char('/') + camtLibraryFileName())) return own;
    }
    // Returned without checking that the library is there; registerImportLibraries throws if it
    // cannot be read.
    return QString::fromUtf8(TolvarBuildProgramDir);
}

QStringList registerImportLibraries(const QString &commonDatabase, const QStringList &companyDatabases,
    const Login &login, const QString &libraryFolder)
{
    QStringList lines;
    const QString path = QDir(libraryFolder).filePath(camtLibraryFileName());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AdminError(
            QStringLiteral("Cannot read the import library %1: it ships beside tolvar-admin").arg(path));
    const QByteArray bin = file.readAll();
    if (bin.isEmpty()) throw AdminError(QStringLiteral("The import library %1 is empty").arg(path));

    // Connects to one database, runs the step and disconnects. Connecting and the step both run
    // inside inOwnWords, which gets the database's name and the user for its errors.
    auto work = [&](const QString &name, const std::function<void(db::Database &)> &step) {
        db::Database database;
        setupConnection(database, name, login);
        detail::inOwnWords(name, login.user, [&] {
            database.Connect();
            step(database);
        });
        database.Disconnect();
    };
    // The two steps are independent: a current library may still lack its definition, and a
    // changed library keeps the one it has.
    work(commonDatabase, [&](db::Database &d) {
        QString version;
        if (storeLibrary(d, bin, &version))
            lines << QStringLiteral("Stored the import library %1 as %2 (version %3) in %4")
                         .arg(path, camtLibraryId(), version, commonDatabase);
        if (addDefinition(d))
            lines << QStringLiteral("Made the general import definition \"%1\" in %2")
                         .arg(camtDefinitionName(), commonDatabase);
    });
    // Companies get the definition only, as the bytes stay in the common database. Each is
    // committed by itself, so a failure leaves the earlier ones done and the next run goes on from
    // there.
    for (const QString &company : companyDatabases)
        work(company, [&](db::Database &d) {
            if (addDefinition(d))
                lines << QStringLiteral("Made the import definition \"%1\" in %2")
                             .arg(camtDefinitionName(), company);
        });
    // Empty when everything was already in place.
    return lines;
}

} // namespace admin
