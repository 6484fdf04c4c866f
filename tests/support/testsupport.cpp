/*
 * Gives tests their surroundings: paths from the environment, databases built from the schema
 * scripts, a copied demo, SQL helpers and simulated drags. Databases take one path: schemaTemplate
 * makes a model file per kind, owner and script content under a lock, and copyTemplate hands each
 * caller its own copy; with no template folder the scripts run directly. Test programs running
 * side by side share the templates and the run's demo on disk, so changes to those happen under a
 * QLockFile. Setup failures are mostly thrown as std::runtime_error, which makeDemo turns into a
 * failed CliRun.
 */
#include "tests/support/testsupport.h"

#include "platform/db/script.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QUuid>

#include <iostream>
#include <stdexcept>

namespace testsupport
{

QString sourceDir()
{
    // Without the variable the current directory counts as the source tree, so a run by hand has
    // to start at its top.
    QString s = qEnvironmentVariable("TOLVAR_SOURCE_DIR");
    return s.isEmpty() ? QDir::currentPath() : s;
}

QString fixturePath(const QString &name)
{
    return sourceDir() + QStringLiteral("/tests/fixtures/") + name;
}

QString builtFile(const char *variable)
{
    const QString path = qEnvironmentVariable(variable);
    if (path.isEmpty()) std::cerr << variable << " is not set: run the tests through ctest" << std::endl;
    return path;
}

// QTemporaryDir replaces the X's with random characters, so programs running at the same time get
// different folders.
TempDir::TempDir()
    : m_dir(QDir::tempPath() + QStringLiteral("/tolvar-test-XXXXXX"))
{
}
QString TempDir::path() const
{
    return m_dir.path();
}
QString TempDir::filePath(const QString &name) const
{
    return m_dir.filePath(name);
}

bool TestServer::available()
{
    // Stays empty while nothing is lacking; otherwise it holds the first reason found, which the
    // failure message below ends with. The address is checked before the password.
    QString missing;
    if (address().isEmpty())
        missing = QStringLiteral("its address is not known (TOLVAR_TEST_SERVER, or the file named by "
                                 "TOLVAR_TEST_SERVER_ADDRESS_FILE: \"%1\")")
                      .arg(qEnvironmentVariable("TOLVAR_TEST_SERVER_ADDRESS_FILE"));
    else if (sysdbaPassword().isEmpty())
        missing = QStringLiteral(
            "its SYSDBA password cannot be read from \"%1\" (TOLVAR_TEST_SYSDBA_PASSWORD_FILE)")
                      .arg(qEnvironmentVariable("TOLVAR_TEST_SYSDBA_PASSWORD_FILE"));
    if (missing.isEmpty()) return true;
    // ADD_FAILURE marks the running test as failed but does not leave the function, so the caller
    // still gets false and can stop there.
    if (qEnvironmentVariable("TOLVAR_TEST_SERVER_REQUIRED") == QLatin1String("1"))
        ADD_FAILURE() << "the test Firebird server that ctest starts (fbserver_start) is required here, but "
                      << missing.toStdString();
    return false;
}

QString TestServer::address()
{
    const QString given = qEnvironmentVariable("TOLVAR_TEST_SERVER");
    // A server named by hand wins over the address file. The file is read anew at each call, and
    // trimming drops the line end after the address.
    if (!given.isEmpty()) return given;
    QFile f(qEnvironmentVariable("TOLVAR_TEST_SERVER_ADDRESS_FILE"));
    if (f.fileName().isEmpty() || !f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll()).trimmed();
}

QString TestServer::sysdbaPassword()
{
    QFile f(qEnvironmentVariable("TOLVAR_TEST_SYSDBA_PASSWORD_FILE"));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll()).trimmed();
}

QString TestServer::dataDir()
{
    return qEnvironmentVariable("TOLVAR_TEST_SERVER_DATA");
}

QString TestServer::databaseName(const QString &file)
{
    return address() + QLatin1Char(':') + dataDir() + QLatin1Char('/') + file;
}

QString schemaDir()
{
    const QString dir = sourceDir() + QStringLiteral("/db");
    // Run by hand outside the source tree: the tree the tests were built from.
    return admin::isSchemaDir(dir) ? dir : admin::findSchemaDir();
}

namespace
{

// What a database made from db/ depends on: the kind's scripts by name and
// content, and the owner.
QString templateName(admin::DatabaseKind kind, const QString &owner)
{
    // Names go into the hash as well as contents, so renaming, editing or adding a script gives
    // another template name, and a template of the older schema is no longer picked up.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &script : admin::schemaScripts(schemaDir(), kind)) {
        QFile file(script);
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + script.toStdString());
        hash.addData(QFileInfo(script).fileName().toUtf8());
        hash.addData(file.readAll());
    }
    // The first 16 hex digits of the hash are enough to tell schemas apart. The owner is put in
    // lower case, so SYSDBA and sysdba share one template.
    return QStringLiteral("%1-%2-%3.fdb")
        .arg(admin::kindName(kind), owner.toLower(), QString::fromLatin1(hash.result().toHex().left(16)));
}

} // namespace

namespace
{

// The kind's database made from db/ for the owner, kept in the folder of
// templates; empty without that folder.
QString schemaTemplate(admin::DatabaseKind kind, const admin::Login &login)
{
    const QString folder = QString::fromLocal8Bit(qgetenv("TOLVAR_TEST_DB_TEMPLATES"));
    // The empty name tells both callers to run the scripts themselves.
    if (folder.isEmpty()) return QString();
    const QDir templates(folder);
    if (!templates.mkpath(QStringLiteral(".")))
        throw std::runtime_error("cannot make " + folder.toStdString());
    const QString model = templates.filePath(templateName(kind, login.user));
    // Test programs run side by side: one makes the template, the others
    // wait for it.
    QLockFile lock(model + QStringLiteral(".lock"));
    // With 0 a lock never counts as stale by its age alone, so a program that takes long to make
    // the template keeps it while the others wait.
    lock.setStaleLockTime(0);
    if (!lock.lock()) throw std::runtime_error("cannot lock " + model.toStdString());
    // Looked up only once the lock is held: a program that waited finds the template its
    // predecessor made and skips the work.
    if (!QFileInfo::exists(model)) {
        const QString making = model + QStringLiteral(".making");
        // An interrupted run may have left a half-made file under this name; making starts without
        // it.
        QFile::remove(making);
        admin::createDatabase(kind, making, login, schemaDir());
        // The suites' copies need not survive a power cut: not written
        // through at each commit, the database tests wait far less on
        // the disk. Every attachment of the embedded engine has a page
        // cache of its own, filled afresh: the least the engine allows
        // (a test's data is a few pages) made the suites an eighth
        // quicker.
        {
            db::Database database;
            admin::setupConnection(database, making, login);
            database.setParam(QStringLiteral("force_write"), QStringLiteral("0"));
            database.setParam(QStringLiteral("set_page_buffers"), QStringLiteral("50"));
            // Attaching is enough: the engine stores both settings in the database file itself, so
            // each copy of the template carries them.
            database.Connect();
            database.Disconnect();
        }
        // The final name appears only after the database is complete and detached, so a file found
        // under it can be copied without further checks.
        if (!QFile::rename(making, model)) throw std::runtime_error("cannot keep " + model.toStdString());
    }
    return model;
}

void copyTemplate(const QString &model, const QString &path)
{
    if (QFileInfo::exists(path)) throw std::runtime_error(path.toStdString() + " exists already");
    if (!QFile::copy(model, path)) throw std::runtime_error("cannot copy " + model.toStdString());
    // QFile::copy takes over the template's permissions; these let the owner and the group read
    // and write the copy, whatever the template had.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
}

} // namespace

void createSchemaDatabase(admin::DatabaseKind kind, const QString &path, const admin::Login &login)
{
    const QString model = schemaTemplate(kind, login);
    if (model.isEmpty()) {
        admin::createDatabase(kind, path, login, schemaDir());
        return;
    }
    copyTemplate(model, path);
}

void createServerSchemaDatabase(admin::DatabaseKind kind, const QString &name, const admin::Login &login)
{
    // The server CTest started runs on this machine as this user, so it
    // reads a file this program writes; another server (TOLVAR_TEST_SERVER)
    // gets the database made from the scripts.
    const db::DatabaseLocation at = db::parseDatabaseName(name);
    // Both must hold: no server named by hand, and the database name pointing at 127.0.0.1. Only
    // then is the path within the name used as a file of this machine.
    const bool here
        = qEnvironmentVariableIsEmpty("TOLVAR_TEST_SERVER") && at.host == QLatin1String("127.0.0.1");
    const QString model = here ? schemaTemplate(kind, login) : QString();
    if (model.isEmpty()) {
        admin::createDatabase(kind, name, login, schemaDir());
        return;
    }
    copyTemplate(model, at.path);
    // The server's attachments share one page cache, which the workers of
    // a server suite fill: the template's least cache would starve them.
    db::Database database;
    admin::setupConnection(database, name, login);
    // 0 removes the fixed cache size of 50 pages stored in the template, so the server's
    // configured default applies to this copy again.
    database.setParam(QStringLiteral("set_page_buffers"), QStringLiteral("0"));
    database.Connect();
    database.Disconnect();
}

QStringList optionalCompanyScript(const QString &name)
{
    QFile file(schemaDir() + QStringLiteral("/company/optional/") + name + QStringLiteral(".sql"));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("no optional script " + name.toStdString());
    // The statements are only returned, not run; the caller executes them on the database that
    // needs them.
    return db::splitScript(QString::fromUtf8(file.readAll()));
}

namespace
{

QString fileOfKind(admin::DatabaseKind kind)
{
    switch (kind) {
    case admin::DatabaseKind::Common:
        return QStringLiteral("common.fdb");
    case admin::DatabaseKind::Company:
        return QStringLiteral("company.fdb");
    case admin::DatabaseKind::Updates:
        return QStringLiteral("FinUpdates.fdb");
    }
    // Reached only by a value outside the enumeration. The switch has no default, so compilers can
    // warn when a new kind lacks its case.
    return QString();
}

} // namespace

FreshDatabases::FreshDatabases(std::initializer_list<Kind> kinds)
{
    // Each kind may be named once: a second one would get the same file name, which copyTemplate
    // refuses because the file exists.
    for (Kind k : kinds) {
        const QString path = m_dir.filePath(fileOfKind(k));
        createSchemaDatabase(k, path, admin::Login());
        m_paths[k] = path;
    }
}

FreshDatabases::~FreshDatabases() = default;

QString FreshDatabases::path(Kind kind) const
{
    auto it = m_paths.find(kind);
    return it == m_paths.end() ? QString() : it->second;
}

QString FreshDatabases::dir() const
{
    return m_dir.path();
}

std::unique_ptr<db::Database> FreshDatabases::connect(
    Kind kind, const QString &user, const QString &role) const
{
    auto database = std::make_unique<db::Database>();
    // The path is empty for a kind that was not made. The login's password stays empty.
    admin::setupConnection(*database, path(kind), admin::Login { user, QString(), role });
    database->Connect();
    return database;
}

QList<QVariantList> selectRows(db::Database &database, const QString &sql)
{
    // The statement is declared last and so destroyed first, before the scope and the transaction
    // it works in. The commit is reached only when every row was read without an exception.
    db::Transaction t(&database);
    db::TransactionScope scope(t);
    db::SqlStatement s(&t);
    s.setSQL(sql);
    s.ExecQuery();
    QList<QVariantList> rows;
    while (!s.Eof()) {
        QVariantList row;
        for (int i = 0; i < s.FieldCount(); ++i)
            row << (s.IsNull(i) ? QVariant() : s.Value(i));
        rows << row;
        s.Next();
    }
    s.Close();
    scope.commit();
    return rows;
}

QStringList selectColumn(db::Database &database, const QString &sql)
{
    QStringList values;
    // A NULL turns into an empty text here, the same as an empty string; use selectRows where the
    // difference matters. Trimming removes the padding of CHAR columns, but leading blanks too.
    for (const QVariantList &row : selectRows(database, sql))
        values << row.value(0).toString().trimmed();
    return values;
}

void executeSql(db::Database &database, const QString &sql)
{
    db::Transaction t(&database);
    db::TransactionScope scope(t);
    db::SqlStatement s(&t);
    s.setSQL(sql);
    s.ExecQuery();
    s.Close();
    scope.commit();
}

QStringList executeBlocks(const QStringList &statements, int perBlock)
{
    QStringList blocks;
    // 120 statements at 50 per block give blocks of 50, 50 and 20, since mid() stops at the end of
    // the list; an empty list gives no block. perBlock must be positive, or the index would not
    // advance.
    for (qsizetype i = 0; i < statements.size(); i += perBlock)
        blocks << QStringLiteral("EXECUTE BLOCK AS BEGIN\n")
                + statements.mid(i, perBlock).join(QStringLiteral(";\n")) + QStringLiteral(";\nEND");
    return blocks;
}

// One pointer serves all suites derived from this class. GoogleTest runs suites one after another,
// so each finds its own set here.
std::unique_ptr<FreshDatabases> DatabaseSuite::s_databases;

void DatabaseSuite::SetUpTestSuite()
{
    s_databases = std::make_unique<FreshDatabases>();
}
void DatabaseSuite::TearDownTestSuite()
{
    s_databases.reset();
}
FreshDatabases &DatabaseSuite::databases()
{
    // Valid only between the two suite functions above. A derived suite that declares its own
    // SetUpTestSuite hides this one and has to call it.
    return *s_databases;
}

QString hexLiteral(const QByteArray &bytes)
{
    // The bytes 01 AB become x'01ab', and no bytes become x''.
    return QStringLiteral("x'") + QString::fromLatin1(bytes.toHex()) + QLatin1Char('\'');
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // ASSERT_TRUE leaves only this function; the calling test goes on unless it checks for the
    // failure itself.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

CliRun runCli(const QStringList &args)
{
    CliRun r;
    // Both callbacks add the line end themselves, so two messages "a" and "b" arrive as "a\nb\n".
    r.code = admin::runCommandLine(
        args, [&](const QString &s) { r.out += s + QLatin1Char('\n'); },
        [&](const QString &s) { r.err += s + QLatin1Char('\n'); });
    return r;
}

namespace
{

bool copyFolder(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to)) return false;
    // Folders are listed along with files so that empty ones are copied too and each exists before
    // its files arrive. Hidden entries are included.
    QDirIterator it(
        from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    const QDir source(from), target(to);
    while (it.hasNext()) {
        const QString path = it.next();
        // The path below the source is kept: x/y.fdb under `from` becomes x/y.fdb under `to`.
        const QString copy = target.filePath(source.relativeFilePath(path));
        // QFile::copy does not overwrite, so a file already at the target ends the copying with
        // false; what was copied until then stays.
        if (it.fileInfo().isDir() ? !QDir().mkpath(copy) : !QFile::copy(path, copy)) return false;
    }
    return true;
}

} // namespace

namespace
{

// The run's demo is written through to the disk at every commit, as a
// user's is; the tests' copies need not survive a power cut, and the roads
// waited on the disk at each document they saved. The first program to
// copy it turns that off in the run's demo, once, before anyone copies it.
void commitRunDemoLazily(const QString &made)
{
    QLockFile lock(made + QStringLiteral("/lazy.lock"));
    lock.setStaleLockTime(0);
    if (!lock.lock()) throw std::runtime_error("cannot lock " + made.toStdString());
    const QString marker = made + QStringLiteral("/lazy");
    // Checked under the lock, so of several programs starting together one changes the databases
    // and the rest return here.
    if (QFileInfo::exists(marker)) return;
    const QDir demo(made + QStringLiteral("/demo"));
    for (const QString &file : demo.entryList({ QStringLiteral("*.fdb") }, QDir::Files)) {
        db::Database database;
        admin::setupConnection(database, demo.filePath(file), admin::Login());
        database.setParam(QStringLiteral("force_write"), QStringLiteral("0"));
        database.Connect();
        database.Disconnect();
    }
    // Written last: if a database above fails, no marker exists and the next program does the
    // whole step again, which is harmless to those already changed.
    QFile written(marker);
    if (!written.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write " + marker.toStdString());
}

} // namespace

bool copyRunDemo(const QString &dir)
{
    const QString made = qEnvironmentVariable("TOLVAR_TEST_DEMO_TEMPLATE");
    // The stamp file has to be there for the demo to be used. An existing target gives false as
    // well, not an exception.
    if (made.isEmpty() || !QFileInfo::exists(made + QStringLiteral("/demo/demo.stamp"))
        || QFileInfo::exists(dir))
        return false;
    // Has to come before the copying, as the setting travels inside the database files.
    commitRunDemoLazily(made);
    if (!copyFolder(made + QStringLiteral("/demo"), dir))
        throw std::runtime_error(
            QStringLiteral("Cannot copy the demo of %1 into %2").arg(made, dir).toStdString());
    return true;
}

CliRun makeDemo(const QString &dir, const QString &ini)
{
    try {
        // The result is not needed: the command below runs either way, on the copy or in a folder
        // where it has to make everything.
        copyRunDemo(dir);
    } catch (const std::exception &e) {
        // A failed copy is reported like a failed command, with code 1 and the text in err, so
        // callers check just one kind of result.
        CliRun failed;
        failed.code = 1;
        failed.err = QString::fromStdString(e.what());
        return failed;
    }
    return runCli({ QStringLiteral("demo"), QStringLiteral("--dir"), dir, QStringLiteral("--ini"), ini,
        QStringLiteral("--schema"), schemaDir() });
}

DragAnswer sendDrag(QWidget *to, QEvent::Type type, const QPoint &at, const QMimeData &data,
    Qt::KeyboardModifiers keys, Qt::MouseButtons buttons)
{
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    std::unique_ptr<QDropEvent> e;
    if (type == QEvent::DragEnter)
        e = std::make_unique<QDragEnterEvent>(at, offered, &data, buttons, keys);
    else if (type == QEvent::DragMove)
        e = std::make_unique<QDragMoveEvent>(at, offered, &data, buttons, keys);
    else
        e = std::make_unique<QDropEvent>(QPointF(at), offered, &data, buttons, keys);
    // sendEvent delivers at once and leaves the event with its owner, so the widget's answer can
    // be read from it afterwards.
    QApplication::sendEvent(to, e.get());
    return DragAnswer { e->isAccepted(), e->dropAction() };
}

} // namespace testsupport
