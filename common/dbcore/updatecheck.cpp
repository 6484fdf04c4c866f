#include "common/dbcore/updatecheck.h"

#include "common/dbcore/inifiles.h"
#include "common/dbcore/redirector.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"
#include "platform/ui/windowfit.h"

#include "tolvarversion.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

const QString UpdaterProgramName = QStringLiteral("TolvarUpdater");
const QString UpdateDoneSwitch = QStringLiteral("update_done");
const QString UpdateErrSwitch = QStringLiteral("update_err");
const QString DownloadSuffix = QStringLiteral(".upd");
const QString UpdateDatabaseFileName = QStringLiteral("FinUpdates.fdb");
const QString UpdateCaption = QStringLiteral("Versiooniuuendus");

TdmUpdater *dmUpdater = nullptr;

namespace
{

const QByteArray VersionMarker = QByteArrayLiteral("TolvarFileVersion=");

// Four numbers of 0 to 65535 joined by "." at p, not followed by another
// digit or "."; the marker's own text in a program's code is followed by
// something else and is passed over.
bool parseVersion(const char *p, const char *end, int (&out)[4])
{
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (p >= end || *p != '.') return false;
            ++p;
        }
        int value = 0;
        int digits = 0;
        while (p < end && *p >= '0' && *p <= '9') {
            value = value * 10 + (*p - '0');
            if (++digits > 5 || value > 65535) return false;
            ++p;
        }
        if (digits == 0) return false;
        out[i] = value;
    }
    return p >= end || (*p != '.' && !(*p >= '0' && *p <= '9'));
}

bool hasFolderPart(const QString &name)
{
    return name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'));
}

QString fileNameOnly(const QString &name)
{
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    return name.mid(slash + 1);
}

// The folder part of a database path with its separator, as the server
// writes it ("/data/" or "C:\data\").
QString folderPart(const QString &path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.left(slash + 1);
}

void showUpdateError(const QString &text)
{
    ui::messageBox(ui::mtError, UpdateCaption, QStringLiteral("Viga: ") + text);
}

// Programs and scripts become executable; other new files do not.
bool looksExecutable(const QByteArray &bytes)
{
    return bytes.startsWith("\x7f"
                            "ELF")
        || bytes.startsWith("#!");
}

bool defaultStartProgram(const QString &program, const QStringList &arguments, QString &error)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(QFileInfo(program).absolutePath());
    if (process.startDetached()) return true;
    error = process.errorString();
    if (error.isEmpty()) error = QStringLiteral("FailedToStart");
    return false;
}

// The row of one file of FILES. An update database made before the digest
// column existed has no FILE_SHA256: its rows read with an empty digest and
// are reported and never installed.
QString getUpdateSql(bool hasDigestColumn)
{
    return QStringLiteral(
        "SELECT FILE_ID, FILE_NAME, FILE_TITLE, MAJORVERSION, MINORVERSION, RELEASEVERSION, BUILDVERSION,\n"
        "       FILE_BIN, FILE_BIN_GZIP, %1\n"
        "FROM FILES\n"
        "WHERE UPPER(FILE_NAME) = :FILE_NAME")
        .arg(hasDigestColumn ? QStringLiteral("FILE_SHA256")
                             : QStringLiteral("CAST(NULL AS VARCHAR(64)) AS FILE_SHA256"));
}

bool hasColumn(db::Transaction &t, const QString &table, const QString &column)
{
    t.ensureStarted();
    db::SqlStatement q(&t);
    q.setSQL(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS\n"
                            "WHERE RDB$RELATION_NAME = :T AND RDB$FIELD_NAME = :F"));
    q.ParamByName(QStringLiteral("T")).setAsString(table);
    q.ParamByName(QStringLiteral("F")).setAsString(column);
    q.ExecQuery();
    const bool found = !q.Eof() && q.AsInteger(0) > 0;
    q.Close();
    return found;
}

// The ini file that a row of INIUPDATES names, inside the program folder;
// a name that leads out of it, or a file that is not an ini file, is
// refused: these rows change settings, never programs or other files.
QString iniTargetPath(const QString &iniFileName)
{
    QString name = iniFileName.trimmed();
    if (!name.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive))
        throw EAppError(QStringLiteral("fail '%1' ei ole ini-fail (*.ini), muudatust ei tehtud!")
                            .arg(iniFileName.trimmed()));
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString folder = QDir::cleanPath(GetExeDir());
    const auto refuse = [&]() {
        return EAppError(QStringLiteral("ini-fail '%1' ei asu programmi kataloogis, muudatust ei tehtud!")
                             .arg(iniFileName.trimmed()));
    };
    if (name.isEmpty() || QDir::isAbsolutePath(name) || (name.size() > 1 && name.at(1) == QLatin1Char(':')))
        throw refuse();
    const QString full = QDir::cleanPath(folder + QLatin1Char('/') + name);
    if (!full.startsWith(folder + QLatin1Char('/'))) throw refuse();
    // A link inside the folder must not lead out of it either.
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    const QFileInfo parent(QFileInfo(full).absolutePath());
    if (parent.exists()
        && !(parent.canonicalFilePath() + QLatin1Char('/')).startsWith(realFolder + QLatin1Char('/')))
        throw refuse();
    const QFileInfo target(full);
    if (target.isSymLink()
        || (target.exists() && !target.canonicalFilePath().startsWith(realFolder + QLatin1Char('/'))))
        throw refuse();
    return full;
}

void makeWritable(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
        QFile::setPermissions(path, info.permissions() | QFileDevice::WriteOwner);
}

// The progress window of an installation.
class TUpdateProgress : public QWidget
{
public:
    explicit TUpdateProgress(const QString &programName)
        : QWidget(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint)
    {
        setWindowTitle(UpdateCaption);
        auto *layout = new QVBoxLayout(this);
        lblProgramName = new QLabel(programName, this);
        lblProgramName->setObjectName(QStringLiteral("lblProgramName"));
        lblAction = new QLabel(QStringLiteral("Teostan versiooniuuendust, palun oodake..."), this);
        lblAction->setObjectName(QStringLiteral("lblAction"));
        ProgressBar1 = new QProgressBar(this);
        ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
        ProgressBar1->setRange(0, 100);
        ProgressBar1->setValue(0);
        layout->addWidget(lblProgramName);
        layout->addWidget(lblAction);
        layout->addWidget(ProgressBar1);
    }

    void SetProgress(int position)
    {
        if (ProgressBar1->value() == position) return;
        ProgressBar1->setValue(position);
        QCoreApplication::processEvents();
    }

    QLabel *lblProgramName;
    QLabel *lblAction;
    QProgressBar *ProgressBar1;
};

// A window needs the widget application; a console run has none.
std::unique_ptr<TUpdateProgress> makeProgress(const QString &programName)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return nullptr;
    auto window = std::make_unique<TUpdateProgress>(programName);
    ui::fitWindow(*window);
    window->show();
    window->repaint();
    return window;
}

void setProgress(TUpdateProgress *window, int position)
{
    if (window) window->SetProgress(position);
}

// Frees dmUpdater at the end of a top-level operation.
struct UpdaterScope {
    ~UpdaterScope()
    {
        delete dmUpdater;
        dmUpdater = nullptr;
    }
};

} // namespace

// --- versions ------------------------------------------------------------------------

QByteArray FileVersionResource(int major, int minor, int release, int build)
{
    return VersionMarker + QByteArray::number(major) + '.' + QByteArray::number(minor) + '.'
        + QByteArray::number(release) + '.' + QByteArray::number(build) + ';';
}

bool GetFileVersion(int &major, int &minor, int &release, int &build, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const qint64 size = file.size();
    if (size <= 0) return false;
    QByteArray whole;
    const char *data = reinterpret_cast<const char *>(file.map(0, size));
    if (!data) {
        whole = file.readAll();
        data = whole.constData();
    }
    const char *end = data + size;
    const char *p = data;
    while (p < end) {
        const void *hit = memmem(p, size_t(end - p), VersionMarker.constData(), size_t(VersionMarker.size()));
        if (!hit) break;
        const char *numbers = static_cast<const char *>(hit) + VersionMarker.size();
        int v[4];
        if (parseVersion(numbers, end, v)) {
            major = v[0];
            minor = v[1];
            release = v[2];
            build = v[3];
            return true;
        }
        p = static_cast<const char *>(hit) + 1;
    }
    return false;
}

QString GetFileVersionText(const QString &path)
{
    int a = 0, b = 0, c = 0, d = 0;
    if (!GetFileVersion(a, b, c, d, path)) return QString();
    return QStringLiteral("%1.%2.%3.%4").arg(a).arg(b).arg(c).arg(d);
}

int CompareVersions(int major, int minor, int release, int build, int fileMajor, int fileMinor,
    int fileRelease, int fileBuild)
{
    const int given[4] = { major, minor, release, build };
    const int file[4] = { fileMajor, fileMinor, fileRelease, fileBuild };
    for (int i = 0; i < 4; ++i) {
        if (file[i] > given[i]) return 1;
        if (file[i] < given[i]) return -1;
    }
    return 0;
}

int CompareFileVersion(int major, int minor, int release, int build, const QString &path)
{
    int a = 0, b = 0, c = 0, d = 0;
    if (!GetFileVersion(a, b, c, d, path)) return -2;
    return CompareVersions(major, minor, release, build, a, b, c, d);
}

int GetFileAccessState(const QString &path)
{
    if (!QFileInfo::exists(path)) return 0;
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        switch (errno) {
        case ETXTBSY:
            return 1; // a running program
        case EACCES:
        case EPERM:
        case EROFS:
            return -1;
        default:
            return -2;
        }
    }
    int state = 0;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        state = errno == EWOULDBLOCK ? 1 : -2;
    else
        ::flock(fd, LOCK_UN);
    ::close(fd);
    return state;
}

QString FileSha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return QString();
    return QString::fromLatin1(hash.result().toHex());
}

// --- the running process -----------------------------------------------------------

TUpdateEnvironment &updateEnvironment()
{
    static TUpdateEnvironment environment;
    return environment;
}

QString RunningProgramName()
{
    const TUpdateEnvironment &env = updateEnvironment();
    if (!env.ProgramName.isEmpty()) return env.ProgramName;
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QStringList RunningProgramArguments()
{
    const TUpdateEnvironment &env = updateEnvironment();
    if (env.Arguments) return *env.Arguments;
    return QCoreApplication::arguments().mid(1);
}

// --- TdmUpdater ------------------------------------------------------------------------

TdmUpdater::TdmUpdater(QObject *owner)
    : QObject(owner)
    , IBTransaction1(&IBDatabase1)
    , quGetUpdate(&IBDatabase1, &IBTransaction1)
    , quIniUpdates(&IBDatabase1, &IBTransaction1)
    , quVerHistory(&IBDatabase1, &IBTransaction1)
{
    dmUpdater = this;
    IBDatabase1.DefaultTransaction = &IBTransaction1;
    IBTransaction1.Params = QStringList { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
        QStringLiteral("nowait"), QStringLiteral("read") };

    quGetUpdate.Name = QStringLiteral("quGetUpdate");
    quGetUpdate.setSQL(getUpdateSql(true));
    quGetUpdate.ReadOnly = true;
    quGetUpdate.BeforeClose = [this](db::DataSet &) { quIniUpdates.Close(); };

    quIniUpdates.Name = QStringLiteral("quIniUpdates");
    quIniUpdates.setSQL(QStringLiteral("SELECT INIFILE_NAME, SECTION_NAME, KEY_NAME, KEY_VALUE\n"
                                       "FROM INIUPDATES\n"
                                       "WHERE FILE_ID = :FILE_ID"));
    quIniUpdates.ReadOnly = true;

    quVerHistory.Name = QStringLiteral("quVerHistory");
    quVerHistory.setSQL(QStringLiteral("SELECT * FROM PUBLIC_CHANGES(:FILE_NAME, :MAJORVERSION, "
                                       ":MINORVERSION, :RELEASEVERSION, :BUILDVERSION)"));
    quVerHistory.ReadOnly = true;
    quVerHistory.AfterOpen = [](db::DataSet &ds) {
        if (db::Field *descr = ds.FindField(QStringLiteral("CHANGE_DESCR")))
            descr->OnGetText = [](const db::Field &field, bool) { return ChangeDescrText(field.AsString()); };
    };
}

TdmUpdater::~TdmUpdater()
{
    quVerHistory.Close();
    quGetUpdate.Close();
    if (IBDatabase1.Connected()) {
        try {
            IBDatabase1.Disconnect();
        } catch (...) {
            // The update database is only read: nothing is lost.
        }
    }
    if (dmUpdater == this) dmUpdater = nullptr;
}

bool TdmUpdater::ConnectUpdateDb()
{
    if (IBDatabase1.Connected()) return true;
    TIniFile ini(GetIniFileName());
    const QString server = ini.ReadString(IniSectionMain, IniKeyMainServer, QString());
    const QString mainDatabase = ini.ReadString(IniSectionMain, IniKeyMainDatabase, QString());
    const QString charSet = ini.ReadString(IniSectionMain, IniKeyMainCS, QString());
    const int encoded = ini.ReadInteger(IniSectionMain, IniKeyEncodedDbNames, 1);
    if (server.isEmpty() || mainDatabase.isEmpty()) {
        showUpdateError(QStringLiteral("fail 'tolvarini.ini' puudub või on tühi !"));
        return false;
    }
    const TUpdateEnvironment &env = updateEnvironment();
    QString path = folderPart(mainDatabase) + UpdateDatabaseFileName;
    if (encoded > 0)
        path = env.EncodeDbName ? env.EncodeDbName(path, server) : DoEncodeTolvar2DbName(path, server);

    IBDatabase1.DatabaseName
        = env.DatabaseName ? env.DatabaseName(server, path) : server + QLatin1Char(':') + path;
    IBDatabase1.Params.clear();
    const QString user = ini.ReadString(IniSectionMain, IniKeyUpdateUser, QString()).trimmed();
    IBDatabase1.setParam(QStringLiteral("user_name"), user.isEmpty() ? DefaultUpdateUser : user);
    const QString password = ini.ReadString(IniSectionMain, IniKeyUpdatePassword, QString());
    if (!password.isEmpty()) IBDatabase1.setParam(QStringLiteral("password"), password);
    if (!charSet.isEmpty()) IBDatabase1.setParam(QStringLiteral("lc_ctype"), charSet);
    IBDatabase1.Connect();
    quGetUpdate.Close();
    quGetUpdate.setSQL(
        getUpdateSql(hasColumn(IBTransaction1, QStringLiteral("FILES"), QStringLiteral("FILE_SHA256"))));
    return true;
}

bool TdmUpdater::UpdateFile(const QString &fileName, bool checkOnly, bool *needsUpdate, bool reportErrors)
{
    return updateFile(fileName, checkOnly ? Mode::CheckOnly : Mode::Install, needsUpdate, reportErrors);
}

bool TdmUpdater::StageFile(const QString &fileName, bool reportErrors)
{
    return updateFile(fileName, Mode::Stage, nullptr, reportErrors);
}

bool TdmUpdater::updateFile(const QString &fileName, Mode mode, bool *needsUpdate, bool reportErrors)
{
    bool result = false;
    std::unique_ptr<TUpdateProgress> progress;
    QString downloadPath;
    try {
        const QString key = fileNameOnly(fileName).toUpper();
        const QString localPath = hasFolderPart(fileName) ? fileName : GetExeDir() + fileName;

        ConnectUpdateDb();
        TMyHourGlass hourGlass;
        quGetUpdate.Close();
        quGetUpdate.ParamByName(QStringLiteral("FILE_NAME")).setAsString(key);
        quGetUpdate.Open();

        int state = 2;
        if (!quGetUpdate.IsEmpty()
            && quGetUpdate.FieldByName(QStringLiteral("FILE_NAME"))->AsString().trimmed().toUpper() == key) {
            if (!QFileInfo::exists(localPath))
                state = -2;
            else
                state
                    = CompareFileVersion(quGetUpdate.FieldByName(QStringLiteral("MAJORVERSION"))->AsInteger(),
                        quGetUpdate.FieldByName(QStringLiteral("MINORVERSION"))->AsInteger(),
                        quGetUpdate.FieldByName(QStringLiteral("RELEASEVERSION"))->AsInteger(),
                        quGetUpdate.FieldByName(QStringLiteral("BUILDVERSION"))->AsInteger(), localPath);
        }
        // Any difference counts, a lower version in the database too: the
        // database holds the version to run.
        const bool differs = state == -1 || state == 1 || state == -2;
        result = mode != Mode::Stage && (state == 0 || state == 2);

        if (mode == Mode::CheckOnly) {
            if (needsUpdate) *needsUpdate = differs;
            quGetUpdate.Close();
            return true;
        }

        if (differs) {
            const QString title = quGetUpdate.FieldByName(QStringLiteral("FILE_TITLE"))->AsString().trimmed();
            progress = makeProgress(title.isEmpty() ? fileName : title);
            downloadPath = localPath + DownloadSuffix;
            const bool localExists = QFileInfo::exists(localPath);
            if (mode == Mode::Install && localExists) {
                makeWritable(localPath);
                if (!WaitUntilFileFree(localPath)) {
                    quGetUpdate.Close();
                    return false;
                }
            }
            setProgress(progress.get(), 5);
            downloadChecked(localPath, downloadPath);
            setProgress(progress.get(), 90);
            if (mode == Mode::Install) {
                if (localExists && !WaitUntilFileFree(localPath)) {
                    QFile::remove(downloadPath);
                    quGetUpdate.Close();
                    return false;
                }
                // One step that replaces the old file; a failed rename
                // leaves the old file whole.
                std::error_code error;
                std::filesystem::rename(QFile::encodeName(downloadPath).toStdString(),
                    QFile::encodeName(localPath).toStdString(), error);
                if (error)
                    throw EAppError(
                        QStringLiteral("%1: %2").arg(localPath, QString::fromLocal8Bit(error.message())));
                downloadPath.clear();
            }
            setProgress(progress.get(), 100);

            TIniFile ini(GetIniFileName());
            if (ini.ReadString(IniSectionMain, IniKeyMainCS, QString()) == QLatin1String("ISO8859_1"))
                ini.WriteString(IniSectionMain, IniKeyMainCS, QStringLiteral("UTF8"));
            applyIniUpdates();
            result = true;
            progress.reset();
        }
        quGetUpdate.Close();
    } catch (const std::exception &e) {
        progress.reset();
        // Nothing half-done is left for the updater to put in place.
        if (!downloadPath.isEmpty()) QFile::remove(downloadPath);
        try {
            quGetUpdate.Close();
        } catch (...) {
        }
        if (reportErrors) showUpdateError(ui::exceptionText(e).text);
        if (mode == Mode::Stage) result = false;
    }
    return result;
}

void TdmUpdater::downloadChecked(const QString &localPath, const QString &downloadPath)
{
    const QString shownName = QFileInfo(localPath).fileName();
    db::Field *bin = quGetUpdate.FieldByName(QStringLiteral("FILE_BIN"));
    if (bin->IsNull())
        throw EAppError(
            QStringLiteral("faili '%1' uus versioon puudub uuenduste andmebaasist!").arg(shownName));
    const QString expected
        = quGetUpdate.FieldByName(QStringLiteral("FILE_SHA256"))->AsString().trimmed().toLower();
    if (expected.isEmpty())
        throw EAppError(QStringLiteral("faili '%1' SHA-256 kontrollsumma puudub uuenduste andmebaasist, "
                                       "uuendust ei paigaldatud!")
                            .arg(shownName));
    const QByteArray bytes = bin->AsBytes();

    // A file left by an earlier attempt is never trusted.
    if (QFileInfo::exists(downloadPath) || QFileInfo(downloadPath).isSymLink()) {
        if (!QFile::remove(downloadPath))
            throw EAppError(QStringLiteral("%1: faili ei saa kustutada").arg(downloadPath));
    }
    {
        QFile out(downloadPath);
        // Created new, readable and writable by the owner only: nothing can
        // run it before its digest is checked.
        if (!out.open(
                QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw EAppError(QStringLiteral("%1: %2").arg(downloadPath, out.errorString()));
        if (out.write(bytes) != bytes.size() || !out.flush()) {
            const QString reason = out.errorString();
            out.close();
            QFile::remove(downloadPath);
            throw EAppError(QStringLiteral("%1: %2").arg(downloadPath, reason));
        }
        out.close();
    }
    if (FileSha256(downloadPath) != expected) {
        QFile::remove(downloadPath);
        throw EAppError(
            QStringLiteral("faili '%1' SHA-256 kontrollsumma ei vasta uuenduste andmebaasis olevale, "
                           "uuendust ei paigaldatud!")
                .arg(shownName));
    }
    QFileDevice::Permissions permissions;
    if (QFileInfo::exists(localPath))
        permissions = QFile::permissions(localPath) | QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    else {
        permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
            | QFileDevice::ReadOther;
        if (looksExecutable(bytes))
            permissions |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    }
    if (!QFile::setPermissions(downloadPath, permissions)) {
        QFile::remove(downloadPath);
        throw EAppError(QStringLiteral("%1: õigusi ei saa määrata").arg(downloadPath));
    }
}

void TdmUpdater::applyIniUpdates()
{
    quIniUpdates.Close();
    quIniUpdates.ParamByName(QStringLiteral("FILE_ID"))
        .setAsInteger(quGetUpdate.FieldByName(QStringLiteral("FILE_ID"))->AsInteger());
    quIniUpdates.Open();
    for (quIniUpdates.First(); !quIniUpdates.Eof(); quIniUpdates.Next()) {
        try {
            const QString target
                = iniTargetPath(quIniUpdates.FieldByName(QStringLiteral("INIFILE_NAME"))->AsString());
            makeWritable(target);
            TIniFile ini(target);
            ini.WriteString(quIniUpdates.FieldByName(QStringLiteral("SECTION_NAME"))->AsString(),
                quIniUpdates.FieldByName(QStringLiteral("KEY_NAME"))->AsString(),
                quIniUpdates.FieldByName(QStringLiteral("KEY_VALUE"))->AsString());
        } catch (const std::exception &e) {
            showUpdateError(ui::exceptionText(e).text);
        }
    }
    quIniUpdates.Close();
}

bool TdmUpdater::WaitUntilFileFree(const QString &path)
{
    int state = GetFileAccessState(path);
    if (state < 0) {
        ui::messageBox(ui::mtError, UpdateCaption,
            state == -1 ? QStringLiteral("Kasutajaõigused puuduvad !") : QStringLiteral("Tundmatu viga !"));
        return false;
    }
    while (state != 0) {
        const int answer = ui::messageBox(ui::mtWarning, UpdateCaption,
            QStringLiteral("Versiooniuuenduse teostamiseks palun sulgege programm '")
                + QFileInfo(path).fileName() + QStringLiteral("' ja seejärel vajutage 'OK'"),
            ui::mbOKCancel);
        if (answer != ui::mrOk) return false;
        QThread::msleep(100);
        state = GetFileAccessState(path);
        if (state < 0) return false;
    }
    return true;
}

bool TdmUpdater::OpenVersionHistory(bool latestOnly)
{
    ConnectUpdateDb();
    const QString program = RunningProgramName();
    int version[4] = { 0, 0, 0, 0 };
    if (latestOnly) {
        int a = 0, b = 0, c = 0, d = 0;
        if (GetFileVersion(a, b, c, d, GetExeDir() + program)) {
            version[0] = a;
            version[1] = b;
            version[2] = c;
            version[3] = d;
        }
    }
    quVerHistory.Close();
    quVerHistory.ParamByName(QStringLiteral("FILE_NAME")).setAsString(program.toUpper());
    quVerHistory.ParamByName(QStringLiteral("MAJORVERSION")).setAsInteger(version[0]);
    quVerHistory.ParamByName(QStringLiteral("MINORVERSION")).setAsInteger(version[1]);
    quVerHistory.ParamByName(QStringLiteral("RELEASEVERSION")).setAsInteger(version[2]);
    quVerHistory.ParamByName(QStringLiteral("BUILDVERSION")).setAsInteger(version[3]);
    quVerHistory.Open();
    if (quVerHistory.IsEmpty()) {
        quVerHistory.Close();
        return false;
    }
    return true;
}

QString ChangeDescrText(const QString &stored)
{
    QString text = stored;
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

QString VersionStr(const db::DataSet &history)
{
    const db::Field *major = history.FieldByName(QStringLiteral("MAJORVERSION"));
    if (major->IsNull()) return QString();
    return QStringLiteral("%1.%2.%3.%4")
        .arg(major->AsInteger())
        .arg(history.FieldByName(QStringLiteral("MINORVERSION"))->AsInteger())
        .arg(history.FieldByName(QStringLiteral("RELEASEVERSION"))->AsInteger())
        .arg(history.FieldByName(QStringLiteral("BUILDVERSION"))->AsInteger());
}

// --- the operations ----------------------------------------------------------------------

namespace
{

TVersionHistoryShower &VersionHistoryShower()
{
    static TVersionHistoryShower shower;
    return shower;
}

} // namespace

void SetVersionHistoryShower(TVersionHistoryShower shower)
{
    VersionHistoryShower() = std::move(shower);
}

bool CheckForUpdates(bool showHistory, bool reportErrors)
{
    UpdaterScope freeUpdater;
    try {
        for (const QString &argument : RunningProgramArguments()) {
            const QString lower = argument.toLower();
            if (lower == UpdateErrSwitch) return false;
            if (lower == UpdateDoneSwitch) {
                if (showHistory && VersionHistoryShower())
                    VersionHistoryShower()(true, ui::applicationTitle());
                return false;
            }
        }
        if (TIniFile(GetIniFileName()).ReadInteger(IniSectionMain, IniKeyCheckUpdates, 1) == 0) return false;

        const QString program = RunningProgramName();
        if (!NeedsUpdate(program, reportErrors)) return false;
        // The new file waits beside the program, checked, for the updater
        // to rename it into place once this program has ended.
        if (!dmUpdater) new TdmUpdater;
        if (!dmUpdater->StageFile(program, reportErrors)) return false;
        if (UpdateAndRun(UpdaterProgramName, QStringList { program }, false)) return true;
        QFile::remove(GetExeDir() + program + DownloadSuffix);
        return false;
    } catch (...) {
        if (reportErrors) throw;
        return false;
    }
}

bool NeedsUpdate(const QString &fileName, bool reportErrors)
{
    if (!dmUpdater) new TdmUpdater;
    bool needs = false;
    if (dmUpdater->UpdateFile(fileName, true, &needs, reportErrors)) return needs;
    return false;
}

bool UpdateAndRun(const QString &fileName, const QStringList &parameters, bool elevate)
{
    const QString name = fileName.trimmed();
    if (name.isEmpty()) return false;
    QStringList arguments;
    for (const QString &parameter : parameters)
        if (!parameter.trimmed().isEmpty()) arguments << parameter.trimmed();

    bool ok = false;
    {
        UpdaterScope freeUpdater;
        if (!dmUpdater) new TdmUpdater;
        ok = dmUpdater->UpdateFile(name, false, nullptr, true);
    }
    if (!ok && fileNameOnly(name).compare(UpdaterProgramName, Qt::CaseInsensitive) != 0)
        ok = ui::messageBox(ui::mtConfirmation, UpdateCaption,
                 QStringLiteral("Versiooniuuendus ei õnnestunud.\nKäivitame programmi ilma uuendamata?"),
                 ui::mbYesNo, ui::mbNo)
            == ui::mrYes;
    return ok && StartUpdateProgram(name, arguments, elevate);
}

bool StartUpdateProgram(const QString &fileName, const QStringList &parameters, bool elevate)
{
    (void)elevate;
    const QString program = hasFolderPart(fileName) ? fileName : GetExeDir() + fileName;
    const TUpdateEnvironment &env = updateEnvironment();
    QString error;
    const bool started = env.StartProgram ? env.StartProgram(program, parameters, error)
                                          : defaultStartProgram(program, parameters, error);
    if (started) return true;
    ui::messageBox(ui::mtError, UpdateCaption,
        QStringLiteral("Viga programmi käivitamisel (") + error + QLatin1Char(')'));
    return false;
}
