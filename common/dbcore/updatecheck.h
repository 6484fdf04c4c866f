#pragma once

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Program updates from the update database FinUpdates.fdb, which lives in
// the folder of the common database. At start every program asks it for
// another version of its own file; when there is one, the new file is
// downloaded beside the program under a temporary name, checked against the
// SHA-256 digest stored with it, the updater TolvarUpdater is brought up to
// date from the same database and started with the program's file name, and
// the program ends so that the updater can put the new file in place and
// start it again with "update_done" (or "update_err").

// --- names -------------------------------------------------------------------

extern const QString UpdaterProgramName; // "TolvarUpdater"
extern const QString UpdateDoneSwitch; // "update_done"
extern const QString UpdateErrSwitch; // "update_err"
extern const QString DownloadSuffix; // ".upd"
extern const QString UpdateDatabaseFileName; // "FinUpdates.fdb"
extern const QString UpdateCaption; // "Versiooniuuendus"

// The update database's own user, in section "Main" of tolvarini.ini: the
// user name defaults to "VERSIONUPDATER", the password to none (it belongs to
// the installation, never to the programs).
inline const QString IniKeyUpdateUser = QStringLiteral("UpdateUser");
inline const QString IniKeyUpdatePassword = QStringLiteral("UpdatePassword");
inline const QString DefaultUpdateUser = QStringLiteral("VERSIONUPDATER");

// --- versions of program files -------------------------------------------------

// A program file carries its version as the text "TolvarFileVersion=" and
// four decimal numbers joined by "." somewhere in its bytes (the generated
// tolvarversion.h puts it into every program; a script carries it in a
// comment). The first such text that reads as four numbers counts.
QByteArray FileVersionResource(int major, int minor, int release, int build);
// False when the file cannot be read or carries no version.
bool GetFileVersion(int &major, int &minor, int &release, int &build, const QString &path);
// "1.2.0.7"; empty without a version.
QString GetFileVersionText(const QString &path);
// -2 when the file carries no version, otherwise CompareVersions of the given
// version and the file's.
int CompareFileVersion(int major, int minor, int release, int build, const QString &path);
// 1 when the file's version is higher than the given one, -1 when lower, 0
// when equal; compared major, minor, release, build.
int CompareVersions(int major, int minor, int release, int build, int fileMajor, int fileMinor,
    int fileRelease, int fileBuild);

// 0 free or missing, 1 in use (a running program, a lock held by another
// process), -1 access denied, -2 any other error.
int GetFileAccessState(const QString &path);

// SHA-256 of a file's bytes in lower-case hexadecimal; empty when the file
// cannot be read.
QString FileSha256(const QString &path);

// --- what the update check takes from the running process ------------------------

// Tests replace these to look at what would be started instead of starting
// it, to name the running program, and to reach an embedded update database.
struct TUpdateEnvironment {
    // File name of the running program without folder; empty: the real one.
    QString ProgramName;
    // Command-line arguments without the program; unset: the real ones.
    std::optional<QStringList> Arguments;
    // Starts a program detached with its arguments as a list (no shell);
    // false with a reason when it could not be started. Unset: QProcess.
    std::function<bool(const QString &program, const QStringList &arguments, QString &error)> StartProgram;
    // The redirector's encoded form of a database path on a server; unset:
    // DoEncodeTolvar2DbName.
    std::function<QString(const QString &path, const QString &server)> EncodeDbName;
    // The connection name of the update database; unset: server + ":" + path.
    std::function<QString(const QString &server, const QString &path)> DatabaseName;
};
TUpdateEnvironment &updateEnvironment();

// The running program's file name without folder, and its arguments.
QString RunningProgramName();
QStringList RunningProgramArguments();

// --- the data module ---------------------------------------------------------------

// The connection to the update database and its queries. One instance at a
// time (dmUpdater), made on demand and freed after each top-level operation.
class TdmUpdater : public QObject
{
    Q_OBJECT
public:
    explicit TdmUpdater(QObject *owner = nullptr);
    ~TdmUpdater() override;

    db::Database IBDatabase1;
    db::Transaction IBTransaction1; // read committed, read only, no wait
    db::Query quGetUpdate; // the row of one file of FILES
    db::Query quIniUpdates; // its rows of INIUPDATES
    db::Query quVerHistory; // PUBLIC_CHANGES

    // Connects when not connected. False (after a message) when "MainServer"
    // or "MainDatabase" is empty; a connection error reaches the caller.
    bool ConnectUpdateDb();
    // Compares a file with its row in FILES and, unless checkOnly, installs
    // the database's version when they differ. A name without folder is a
    // file of the program folder. True when there was nothing to do, in
    // check-only mode when the check went through, and after an installation;
    // false after a failure, which is shown when reportErrors.
    bool UpdateFile(const QString &fileName, bool checkOnly, bool *needsUpdate, bool reportErrors);
    // Downloads the database's version of a file beside it under its name
    // followed by ".upd", checked and made executable like the file it
    // replaces, and applies the ini values that come with it; the file itself
    // stays as it is (the running program's file, which the updater renames
    // into place). True when the downloaded file is ready.
    bool StageFile(const QString &fileName, bool reportErrors);
    // Asks the user to close the program that holds the file until it is
    // free; false when refused or cancelled.
    bool WaitUntilFileFree(const QString &path);
    // Opens quVerHistory for the running program: the changes of its own
    // version when latestOnly, else the whole history. False when empty.
    bool OpenVersionHistory(bool latestOnly);

private:
    enum class Mode { CheckOnly, Install, Stage };
    bool updateFile(const QString &fileName, Mode mode, bool *needsUpdate, bool reportErrors);
    // Writes FILE_BIN of the current row into the download path and checks
    // it against FILE_SHA256; raises and leaves no file when they differ.
    void downloadChecked(const QString &localPath, const QString &downloadPath);
    void applyIniUpdates();
};

extern TdmUpdater *dmUpdater;

// CHANGE_DESCR as one line, as the print shows it: every CR LF, then every
// remaining LF, then every remaining CR becomes one blank.
QString ChangeDescrText(const QString &stored);
// "1.2.0.7" of the current row of a history dataset; empty when its
// MAJORVERSION is null.
QString VersionStr(const db::DataSet &history);

// --- the operations ----------------------------------------------------------------

// Shows the version history (only the latest changes, or all of it) under
// the title. The program's start-up gives it: the window is not the update
// check's own. Without one, nothing is shown after an update.
using TVersionHistoryShower = std::function<void(bool latestOnly, const QString &title)>;
void SetVersionHistoryShower(TVersionHistoryShower shower);

// The start-up check: true when the updater was started and the program must
// end at once. "update_err" among the arguments skips it; "update_done"
// skips it and, when showHistory, shows the latest changes; "CheckUpdates" 0
// skips it.
bool CheckForUpdates(bool showHistory, bool reportErrors);
// True when the update database holds another version of the file (or the
// file is missing); false also when the check failed.
bool NeedsUpdate(const QString &fileName, bool reportErrors);
// Brings a program of the program folder up to date and starts it with the
// arguments; true when it was started.
bool UpdateAndRun(const QString &fileName, const QStringList &parameters, bool elevate);
// Starts a program of the program folder (a name without folder is taken
// from there) with the arguments; true when it was started. There is no
// elevation on this platform: elevate changes nothing.
bool StartUpdateProgram(const QString &fileName, const QStringList &parameters, bool elevate);
