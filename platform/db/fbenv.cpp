#include "platform/db/fbenv.h"
#include "platform/db/fbutil.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/runtimefolder.h"

#include <ibase.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace db
{

namespace
{

const char *const kRootEntries[] = { "UDF", "firebird.msg", "include", "lib", "plugins", "plugins.conf",
    "fbtrace.conf", "databases.conf" };

// The character-set module is found through $(root)/intl but the engine
// refuses it when that path leads through a symbolic link to another folder
// (every set but UTF8 and the like then "is not installed"), so intl is a
// folder of the root's own with a copy of the module and links to the rest.
const char kIntl[] = "intl";

// SuperClassic lets every process that opens a file with the embedded engine
// share it through the lock manager; Super would lock the file to the first.
const char kConf[] = "# Root of the Tolvar programs: several processes may open one database\n"
                     "# file with the embedded engine at the same time.\n"
                     "ServerMode = SuperClassic\n"
                     "UdfAccess = None\n";

QByteArray systemRoot()
{
    return QByteArray(TOLVAR_FIREBIRD_SYSTEM_ROOT);
}

bool ownedPrivately(const QByteArray &path)
{
    struct stat st;
    if (lstat(path.constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

QStringList systemIntlFiles()
{
    return QDir(QString::fromLocal8Bit(systemRoot() + '/' + kIntl)).entryList(QDir::Files | QDir::System);
}

bool sameContents(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    return fa.readAll() == fb.readAll();
}

bool intlIsValid(const QByteArray &root)
{
    const QString sys = QString::fromLocal8Bit(systemRoot() + '/' + kIntl);
    const QString own = QString::fromLocal8Bit(root + '/' + kIntl);
    if (!QFileInfo(sys).isDir()) return true;
    if (QFileInfo(own).isSymLink() || !QFileInfo(own).isDir()) return false;
    for (const QString &f : systemIntlFiles()) {
        const QFileInfo fi(sys + QLatin1Char('/') + f);
        const QString mine = own + QLatin1Char('/') + f;
        if (f.endsWith(QLatin1String(".so")) && !fi.isSymLink()) {
            if (!sameContents(fi.filePath(), mine)) return false;
        } else if (QFileInfo(mine).symLinkTarget() != fi.absoluteFilePath()) {
            return false;
        }
    }
    return true;
}

bool fillIntl(const QByteArray &dir)
{
    const QString sys = QString::fromLocal8Bit(systemRoot() + '/' + kIntl);
    if (!QFileInfo(sys).isDir()) return true;
    const QString own = QString::fromLocal8Bit(dir + '/' + kIntl);
    if (!QDir().mkdir(own)) return false;
    for (const QString &f : systemIntlFiles()) {
        const QFileInfo fi(sys + QLatin1Char('/') + f);
        const QString mine = own + QLatin1Char('/') + f;
        const bool ok = f.endsWith(QLatin1String(".so")) && !fi.isSymLink()
            ? QFile::copy(fi.filePath(), mine)
            : QFile::link(fi.absoluteFilePath(), mine);
        if (!ok) return false;
    }
    return true;
}

bool rootIsValid(const QByteArray &root)
{
    if (!ownedPrivately(root)) return false;
    QFile conf(QString::fromLocal8Bit(root + "/firebird.conf"));
    if (!conf.open(QIODevice::ReadOnly) || conf.readAll() != QByteArray(kConf)) return false;
    const QByteArray sys = systemRoot();
    for (const char *entry : kRootEntries) {
        const QByteArray target = sys + '/' + entry;
        if (access(target.constData(), F_OK) != 0) continue;
        char buf[4096];
        const QByteArray link = root + '/' + entry;
        ssize_t n = readlink(link.constData(), buf, sizeof buf - 1);
        if (n < 0 || QByteArray(buf, n) != target) return false;
    }
    return intlIsValid(root);
}

// Fills a fresh private folder with the configuration and the links.
bool fillRoot(const QByteArray &dir)
{
    QFile conf(QString::fromLocal8Bit(dir + "/firebird.conf"));
    if (!conf.open(QIODevice::WriteOnly) || conf.write(kConf) != qint64(sizeof kConf - 1)) return false;
    conf.close();
    const QByteArray sys = systemRoot();
    for (const char *entry : kRootEntries) {
        const QByteArray target = sys + '/' + entry;
        if (access(target.constData(), F_OK) != 0) continue;
        if (symlink(target.constData(), (dir + '/' + entry).constData()) != 0) return false;
    }
    return fillIntl(dir);
}

QByteArray makeTempDir(const QByteArray &base)
{
    QByteArray templ = base + ".tmp-XXXXXX";
    if (!mkdtemp(templ.data())) return QByteArray();
    return templ;
}

void removeTree(const QByteArray &path)
{
    QDir(QString::fromLocal8Bit(path)).removeRecursively();
}

// The lock folder of the embedded engine: the user's alone (Debian's
// /run/firebird3.0 is open to the firebird group only). Every process of the
// user that opens a database file must use the same one: engines with
// different lock folders would both open the file, each trusting its own
// page cache. A folder that is not ours, or that others may enter, is never
// used: its lock files could be another user's.
bool ensureLockFolder(const QByteArray &path, QString &why)
{
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        why = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    struct stat st;
    if (lstat(path.constData(), &st) != 0) {
        why = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    if (!S_ISDIR(st.st_mode))
        why = QStringLiteral("not a folder");
    else if (st.st_uid != geteuid())
        why = QStringLiteral("the folder belongs to another user");
    else if ((st.st_mode & 077) != 0)
        why = QStringLiteral("the folder is open to other users");
    else
        return true;
    return false;
}

QByteArray buildRoot(const QByteArray &root)
{
    if (rootIsValid(root)) return root;

    // Built aside and renamed into place, so that a process never sees half
    // a root and two processes starting together both end with a whole one.
    const QByteArray tmp = makeTempDir(root);
    if (tmp.isEmpty()) return QByteArray();
    if (!fillRoot(tmp)) {
        removeTree(tmp);
        return QByteArray();
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (rename(tmp.constData(), root.constData()) == 0) return root;
        if (rootIsValid(root)) { // another process was first
            removeTree(tmp);
            return root;
        }
        // A stale or foreign root: move ours in only when the old one is ours
        // to remove; otherwise keep the private folder just built.
        struct stat st;
        if (lstat(root.constData(), &st) == 0 && st.st_uid == geteuid()) {
            QByteArray old
                = root + ".old-" + QByteArray::number(qint64(getpid())) + '-' + QByteArray::number(attempt);
            if (rename(root.constData(), old.constData()) == 0)
                removeTree(old);
            else
                unlink(root.constData());
        } else {
            break;
        }
    }
    return tmp;
}

Firebird::IMaster *g_master = nullptr;
Firebird::IProvider *g_provider = nullptr;
Firebird::IUtil *g_util = nullptr;

void initClient()
{
    prepareClientEnvironment();
    g_master = Firebird::fb_get_master_interface();
    g_provider = g_master->getDispatcher();
    g_util = g_master->getUtilInterface();
}

std::once_flag g_clientOnce;

} // namespace

ClientFolders clientFolders()
{
    const QString runtime = rtl::UserRuntimeFolder();
    const QString base = !runtime.isEmpty()
        ? runtime + QStringLiteral("/tolvar-firebird")
        : QDir::tempPath() + QStringLiteral("/tolvar-firebird-") + QString::number(uint(geteuid()));
    return ClientFolders { base, base + QStringLiteral("-lock") };
}

void prepareClientEnvironment()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // A root named by whoever started the process (the test server, or a
        // program of the suite for its children) comes with its lock folder.
        if (qEnvironmentVariableIsSet("FIREBIRD")) return;
        if (access(systemRoot().constData(), F_OK) != 0) return;
        const ClientFolders folders = clientFolders();
        const QByteArray root = buildRoot(QFile::encodeName(folders.root));
        if (root.isEmpty()) return;
        if (!qEnvironmentVariableIsSet("FIREBIRD_LOCK")) {
            QString why;
            const QByteArray lock = QFile::encodeName(folders.lock);
            if (ensureLockFolder(lock, why))
                qputenv("FIREBIRD_LOCK", lock);
            else
                qWarning(
                    "The lock folder %s of the embedded database engine cannot be used (%s); the engine's "
                    "own folder is used instead",
                    lock.constData(), qPrintable(why));
        }
        qputenv("FIREBIRD", root);
    });
}

Firebird::IMaster *master()
{
    std::call_once(g_clientOnce, initClient);
    return g_master;
}

DatabaseLocation parseDatabaseName(const QString &name)
{
    DatabaseLocation loc;
    const QString n = name.trimmed();
    const int colon = n.indexOf(QLatin1Char(':'));
    // One letter before the colon is a drive, not a host.
    if (colon <= 1 || n.startsWith(QLatin1Char('/'))) {
        loc.path = n;
        return loc;
    }
    QString host = n.left(colon);
    loc.path = n.mid(colon + 1);
    const int slash = host.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        loc.port = host.mid(slash + 1);
        host = host.left(slash);
    }
    loc.host = host;
    return loc;
}

namespace fb
{

Firebird::IProvider *provider()
{
    master();
    return g_provider;
}

Firebird::IUtil *util()
{
    master();
    return g_util;
}

long firstGdsCode(const intptr_t *v)
{
    while (v && *v != isc_arg_end) {
        if (v[0] == isc_arg_gds && v[1] != 0) return long(v[1]);
        if (v[0] == isc_arg_cstring)
            v += 3;
        else
            v += 2;
    }
    return 0;
}

bool isConnectionLost(long code)
{
    return gds::isConnectionLostCode(code);
}

DbError toDbError(const Firebird::IStatus *status, const QString &context)
{
    auto *st = const_cast<Firebird::IStatus *>(status);
    char buf[4096];
    unsigned len = util()->formatStatus(buf, sizeof buf, st);
    QString text = QString::fromUtf8(buf, int(qMin<unsigned>(len, sizeof buf))).trimmed();
    const intptr_t *v = st->getErrors();
    const int sqlCode = int(isc_sqlcode(reinterpret_cast<const ISC_STATUS *>(v)));
    const long gds = firstGdsCode(v);
    if (text.isEmpty()) text = QStringLiteral("Database error %1").arg(gds);
    if (!context.isEmpty()) text = context + QLatin1Char('\n') + text;
    return DbError(text, sqlCode, gds);
}

void TextCodec::setCharSet(const QString &name)
{
    m_name = name.trimmed().toUpper();
    if (m_name.isEmpty()) m_name = QStringLiteral("NONE");
    m_utf8 = m_name == QLatin1String("UTF8") || m_name == QLatin1String("UNICODE_FSS");
    m_none = m_name == QLatin1String("NONE");
}

QString TextCodec::decodeSlow(const QByteArray &bytes, unsigned columnCharSet) const
{
    if (columnCharSet == csOctets) return QString::fromLatin1(bytes);
    // NONE on both sides: the bytes are what was stored; the databases are
    // UTF8, so take them as UTF-8.
    if (m_none) return QString::fromUtf8(bytes);
    return rtl::decode(bytes, m_name);
}

QByteArray TextCodec::encode(const QString &text) const
{
    if (m_utf8 || m_none) return text.toUtf8();
    return rtl::encode(text, m_name);
}

int TextCodec::bytesPerChar(unsigned cs) const
{
    switch (cs) {
    case csUnicodeFss:
        return 3;
    case csUtf8:
        return 4;
    case 5:
    case 6:
    case 44:
    case 56:
    case 57: // SJIS, EUCJ, KSC, BIG5, GB
        return 2;
    default:
        return 1;
    }
}

FieldType fieldTypeOf(unsigned sqlType, int subType, int scale)
{
    switch (sqlType & ~1u) {
    case SQL_SHORT:
        return scale < 0 ? FieldType::Float : FieldType::SmallInt;
    case SQL_LONG:
        return scale < 0 ? FieldType::Float : FieldType::Integer;
    case SQL_INT64:
        return scale < 0 ? FieldType::Float : FieldType::BigInt;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return FieldType::Float;
    case SQL_TEXT:
    case SQL_VARYING:
        return FieldType::String;
    case SQL_TYPE_DATE:
        return FieldType::Date;
    case SQL_TYPE_TIME:
        return FieldType::Time;
    case SQL_TIMESTAMP:
        return FieldType::DateTime;
    case SQL_BOOLEAN:
        return FieldType::Boolean;
    case SQL_BLOB:
        return subType == 1 ? FieldType::Memo : FieldType::Blob;
    default:
        return FieldType::Unknown;
    }
}

QString quoteIdentifier(const QString &name)
{
    // Unquoted names are case-insensitive, as the programs write them.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    if (plain.match(name).hasMatch()) return name;
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

} // namespace fb

} // namespace db
