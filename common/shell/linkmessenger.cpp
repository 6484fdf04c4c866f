/*
 * Carries link texts between running programs of one user over local sockets. RegisterAtom
 * announces a program by a socket file whose name holds program, company and process number, and
 * senders find their targets by listing that folder. SendLink checks the text, chooses or starts
 * the target and lets deliverTo make the exchange; at the receiver onNewConnection, onIncomingData
 * and handleRequest answer before the handler gets the link. Both ends check the peer's user and
 * program first. The settings are shared by the whole process, and an announced socket stays where
 * it is until RegisterAtom runs again.
 */
#include "common/shell/linkmessenger.h"

#include "common/shell/language.h"
#include "platform/rtl/runtimefolder.h"
#include "platform/ui/uiservice.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <memory>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

// --- link texts -------------------------------------------------------------

QString MakeLinkText(const QString &program, const QString &company, const QString &command,
    const QString &params, bool withScheme)
{
    // Program, company and command are put in upper case, the parameters are left as given:
    // "rastel", "abc", "kanne" and "KANDE_NR=5" make "RASTEL/ABC/KANNE?KANDE_NR=5", after the
    // scheme and a colon when asked for.
    QString link;
    if (withScheme) link = kLinkScheme + QLatin1Char(':');
    link += program.toUpper();
    // An empty company still gets its slash when a command follows, as in "RASTEL//KANNE"; without
    // it the command would be read back as the company.
    if (!company.isEmpty() || !command.isEmpty()) link += QLatin1Char('/') + company.toUpper();
    if (!command.isEmpty()) link += QLatin1Char('/') + command.toUpper();
    if (!params.isEmpty()) link += QLatin1Char('?') + params;
    return link;
}

bool ParseLinkText(const QString &linkText, QString &program, QString &company, QString &command,
    QString &params, bool &hadScheme)
{
    // Splits any text into parts and judges none of them, so the result is true for every input;
    // CheckLinkText does the judging. Without a "?" params keeps what the caller passed in, and
    // the callers here pass fresh strings.
    const QString schemePrefix = QString(kLinkScheme).toUpper() + QLatin1Char(':');
    QString rest = linkText;
    hadScheme = linkText.toUpper().startsWith(schemePrefix);
    if (hadScheme) rest = linkText.mid(schemePrefix.size());

    // The parameters are cut off before slashes are looked for, so a slash in a value does no
    // harm: "A/B/C?X=1/2" gives program A, company B, command C and "X=1/2". Further slashes
    // before the "?" stay in the command.
    const qsizetype question = rest.indexOf(QLatin1Char('?'));
    if (question >= 0) {
        params = rest.mid(question + 1);
        rest.truncate(question);
    }

    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        program = rest.left(slash).toUpper();
        const QString after = rest.mid(slash + 1);
        const qsizetype second = after.indexOf(QLatin1Char('/'));
        if (second >= 0) {
            company = after.left(second).toUpper();
            command = after.mid(second + 1).toUpper();
        } else {
            company = after.toUpper();
            command.clear();
        }
    } else {
        program = rest.toUpper();
        company.clear();
        command.clear();
    }
    return true;
}

QString ParamsToLinkText(const QStringList *list)
{
    // Every line is followed by "&", the last one too: A=1 and B=2 become "A=1&B=2&". Nothing is
    // escaped, so a line that holds "&" itself comes back as two. A null list gives an empty text.
    QString text;
    if (!list) return text;
    for (const QString &line : *list)
        text += line + QLatin1Char('&');
    return text;
}

void LinkTextToParams(const QString &text, QStringList &list)
{
    // Undoes ParamsToLinkText. "A=1&B=2&" splits into three pieces, the last of them empty, and
    // that one is dropped; a text without the closing "&" keeps all its pieces. Just one empty
    // piece goes, so "A=1&&" still yields an empty second line.
    list.clear();
    if (text.isEmpty()) return;
    list = text.split(QLatin1Char('&'));
    if (text.endsWith(QLatin1Char('&'))) list.removeLast();
}

void ParseLinkParams(
    const QString &paramText, QStringList &objectKeys, QString &title, QStringList *controlParams)
{
    // Lines starting with "!" steer the receiver and the others name the object:
    // "LEPING_ID=7&!ON_PRIMAARNE" gives the key LEPING_ID=7 and one control line. The title line
    // is also kept among the control lines. controlParams may be null.
    objectKeys.clear();
    title.clear();
    if (controlParams) controlParams->clear();
    QStringList lines;
    LinkTextToParams(paramText, lines);
    const QString titleName = QString(kLinkTitleParam) + QLatin1Char('=');
    // A flag is needed because the first title may be empty and must still win over a later one.
    bool titleFound = false;
    for (const QString &line : lines) {
        if (line.isEmpty()) continue;
        if (line.startsWith(QLatin1Char('!'))) {
            // The first title wins, as a name=value lookup would find it.
            if (!titleFound && line.startsWith(titleName, Qt::CaseInsensitive)) {
                title = line.mid(titleName.size());
                titleFound = true;
            }
            if (controlParams) controlParams->append(line);
        } else {
            objectKeys.append(line);
        }
    }
}

void CopyLinkToClipboard(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

bool IsValidProgramName(const QString &program)
{
    // The name is later joined to the program folder to find a file, so path separators are
    // refused, and the ban on a leading dot rules out "." and "..". Letters and digits of any
    // alphabet pass.
    if (program.isEmpty() || program.startsWith(QLatin1Char('.')) || program.size() > 128) return false;
    for (const QChar ch : program) {
        if (!ch.isLetterOrNumber() && ch != QLatin1Char('_') && ch != QLatin1Char('-')
            && ch != QLatin1Char('.'))
            return false;
    }
    return true;
}

QString CheckLinkText(const QString &text)
{
    // Returns the fault as a text for the user, or an empty text when the link is acceptable. An
    // empty link is accepted, because SendLink uses one to ask whether the target is there.
    if (text.size() > kMaxLinkTextLength)
        return _("link on liiga pikk (%1 märki, lubatud kuni %2)").arg(text.size()).arg(kMaxLinkTextLength);
    // Positions in the messages count from 1 in UTF-16 units. A character stored as a surrogate
    // pair is skipped as a whole and counts as two; half a pair on its own is refused, as are line
    // breaks, tabs and other control characters.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            return _("lingis on juhtmärk (kood %1) kohal %2").arg(ch.unicode()).arg(i + 1);
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (ch.isSurrogate()) return _("lingis on vigane märk kohal %1").arg(i + 1);
    }
    if (text.isEmpty()) return QString();

    QString program, company, command, params;
    bool hadScheme = false;
    ParseLinkText(text, program, company, command, params, hadScheme);
    if (program.isEmpty()) return _("lingis puudub programmi nimi");
    if (!IsValidProgramName(program)) return _("lingi programmi nimi '%1' ei sobi").arg(program);
    return QString();
}

QString LinkAtomName(const QString &program, const QString &company)
{
    // Sender and receiver must build the same name, since it decides both which socket files are
    // found and whether a request is accepted. "rastel" with company "abc" gives "RASTEL/ABC" and
    // the suffix, without a company "RASTEL" and the suffix.
    QString name = program.toUpper();
    if (!company.isEmpty()) name += QLatin1Char('/') + company.toUpper();
    return name + kAtomSuffix;
}

// --- settings and the announcement folder -----------------------------------

namespace
{

// An empty folder stands for the default worked out at the time of the call. allowedSet tells a
// list that was set empty, which allows no program, from one that was not set. Both waits are in
// milliseconds.
struct Settings {
    QString linkFolder;
    QString programFolder;
    QStringList allowed;
    bool allowedSet = false;
    int startWait = 15000;
    int replyTimeout = TMessageSenderKelTs::kDefaultReplyTimeout;
};

Settings &settings()
{
    // Built on first use, so it can be called from other static initialisers whatever their order.
    static Settings s;
    return s;
}

// The first messenger built holds this place; a later one takes it only if it is constructed after
// the holder has gone.
TMessageSenderKelTs *g_instance = nullptr;
// Grows with each announcement, so that two messengers in one process, or two announcements of one
// messenger, do not share a file name.
int g_serverSequence = 0;

// How long a receiver keeps a connection on which no whole request came: a
// peer that connects and says nothing does not keep the socket. It makes
// nobody wait; the sender's own wait is ReplyTimeout().
constexpr int kRequestWaitMs = 5000;
// The longest announced name a request may carry; real ones are short.
constexpr quint32 kMaxNameLength = 255;

QString systemErrorText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// The folder must be ours alone: a folder of another user, or one that
// others may enter, could hand our links to a stranger or let a stranger's
// socket pose as one of ours.
bool ensurePrivateFolder(const QString &folder, QString &why)
{
    // Creating first and accepting EEXIST leaves no gap between a test and the creation. Only the
    // last level is made, so a missing parent is reported as an error.
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        why = systemErrorText(errno);
        return false;
    }
    struct stat st {
    };
    // lstat does not follow a symbolic link, so a link to a folder is turned down as no folder.
    if (::lstat(path.constData(), &st) != 0) {
        why = systemErrorText(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        why = QStringLiteral("not a folder");
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        why = QStringLiteral("the folder belongs to another user");
        return false;
    }
    // Any right for group or others is enough to refuse: mode 0750 leaves 050 under the mask, 0700
    // leaves 0.
    if ((st.st_mode & 077) != 0) {
        why = QStringLiteral("the folder is open to other users");
        return false;
    }
    return true;
}

QString defaultLinkFolder()
{
    // In the shared temporary folder the user number keeps the folders of different users apart.
    const QString runtime = rtl::UserRuntimeFolder();
    if (!runtime.isEmpty()) return runtime + QStringLiteral("/tolvar-links");
    return QDir::tempPath() + QStringLiteral("/tolvar-links-") + QString::number(::geteuid());
}

// The file-name part of a program's sockets: the announced name made safe
// for a file name, or its hash when that would not fit a socket address.
QString socketBaseName(const QString &atomName)
{
    // Percent encoding turns "/" into "%2F" and "#" into "%23", so the "#" before the process
    // number cannot come from the name itself. A name over 48 bytes is replaced by "h" and 40 hex
    // digits, 41 characters whatever its length.
    const QByteArray encoded = QUrl::toPercentEncoding(atomName);
    if (encoded.size() <= 48) return QString::fromLatin1(encoded);
    return QStringLiteral("h")
        + QString::fromLatin1(QCryptographicHash::hash(atomName.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// Every running instance has a socket of its own: <name>#<pid>-<sequence>.
qint64 pidOfSocket(const QString &fileName)
{
    // "RASTEL#4711-2" gives 4711. The dash is looked for after the last "#", so dashes in the
    // program name do not matter. A name of another form gives 0, which processGone takes as not
    // gone, and the file is left alone.
    const qsizetype hash = fileName.lastIndexOf(QLatin1Char('#'));
    const qsizetype dash = fileName.indexOf(QLatin1Char('-'), hash + 1);
    if (hash < 0 || dash < 0) return 0;
    bool ok = false;
    const qint64 pid = fileName.mid(hash + 1, dash - hash - 1).toLongLong(&ok);
    return ok ? pid : 0;
}

// Ended, or ended and not yet reaped (where nobody reaps orphans).
bool processGone(qint64 pid)
{
    if (pid <= 0) return false;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // When the state cannot be read the process counts as running, so its socket is not removed on
    // a doubt.
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    // The state letter stands two places after the bracket that closes the program name. The
    // search is for the last bracket, because the name may contain brackets too: in "4711 (a)b) Z
    // 1" it finds the one before Z.
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && line.mid(close + 2, 1) == "Z";
}

// The live instances announced under the name, the messenger's own socket
// left out. Sockets left behind by programs that ended are removed.
QStringList instanceSockets(const QString &atomName, const QString &exclude)
{
    const QString folder = TMessageSenderKelTs::LinkFolder();
    QString why;
    if (!ensurePrivateFolder(folder, why)) return {};
    // The "#" ends the prefix, so a search for the bare program name does not find instances
    // announced with a company. SendLink therefore has to ask for the two names separately.
    const QString prefix = socketBaseName(atomName) + QLatin1Char('#');
    QDir dir(folder);
    QStringList result;
    // Qt lists sockets only under the System filter; without it the folder would look empty.
    const QStringList entries
        = dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        if (!entry.startsWith(prefix)) continue;
        const QString path = dir.filePath(entry);
        if (path == exclude) continue;
        if (processGone(pidOfSocket(entry))) {
            QFile::remove(path);
            continue;
        }
        result.append(path);
    }
    return result;
}

// Why the process at the other end of the socket may not exchange links with
// us, or an empty text when it may: it must run as the same user and be one
// of the allowed programs.
QString peerRefusal(qintptr descriptor)
{
    // The kernel supplies these credentials, the peer does not send them. They are checked before
    // any link text is written or read.
    struct ucred cred {
    };
    socklen_t length = sizeof cred;
    if (descriptor < 0 || ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0)
        return QStringLiteral("the peer's identity cannot be read");
    if (cred.uid != ::geteuid()) return QStringLiteral("the peer runs as user %1").arg(cred.uid);
    const QString exe = TMessageSenderKelTs::ProcessExecutable(cred.pid);
    if (exe.isEmpty()) return QStringLiteral("the peer's program cannot be read");
    if (!TMessageSenderKelTs::IsAllowedExecutable(exe))
        return QStringLiteral("the peer's program %1 is not one of the suite's programs").arg(exe);
    return QString();
}

// --- the wire ---------------------------------------------------------------
//
// Request: "Kelbrin_TS_Discover_Message", the sender's announced name and the
// target's (each a little-endian uint32 character count and UTF-16LE
// characters), then the link text as a uint32 byte count and the UTF-16LE
// characters with their terminating zero character.
// Answer: "Kelbrin_TS_Handshake_Message" and a little-endian int32: 2 taken,
// 0 not addressed to this program, -1 refused.

void putU32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void putUtf16(QByteArray &out, const QString &text)
{
    for (const QChar ch : text) {
        char bytes[2];
        qToLittleEndian(quint16(ch.unicode()), bytes);
        out.append(bytes, 2);
    }
}

QByteArray requestFrame(const QString &sender, const QString &target, const QString &text)
{
    // The names are counted in characters but the text in bytes, with its closing zero: "AB" is
    // announced as (2 + 1) * 2 = 6 bytes. parseRequest depends on this difference.
    QByteArray out = QByteArray(kDiscoverMessageName.data(), kDiscoverMessageName.size());
    putU32(out, quint32(sender.size()));
    putUtf16(out, sender);
    putU32(out, quint32(target.size()));
    putUtf16(out, target);
    putU32(out, quint32((text.size() + 1) * 2));
    putUtf16(out, text);
    putUtf16(out, QString(QChar(0)));
    return out;
}

QByteArray answerFrame(qint32 result)
{
    QByteArray out = QByteArray(kHandshakeMessageName.data(), kHandshakeMessageName.size());
    char bytes[4];
    qToLittleEndian(result, bytes);
    out.append(bytes, 4);
    return out;
}

// A socket may bring a request in pieces: NeedMore means wait for more bytes, Bad that no further
// bytes could make it valid.
enum class Frame { NeedMore, Bad, Complete };

// Reads forward through a buffer without checking bounds; before u32, utf16 or tag the caller must
// ask has() for the bytes they take. It keeps a reference, so the buffer must outlive the reader
// and stay unchanged meanwhile.
class FrameReader
{
public:
    explicit FrameReader(const QByteArray &data)
        : m_data(data)
    {
    }
    bool has(qsizetype n) const { return m_data.size() - m_pos >= n; }
    quint32 u32()
    {
        const quint32 v = qFromLittleEndian<quint32>(m_data.constData() + m_pos);
        m_pos += 4;
        return v;
    }
    QString utf16(quint32 chars)
    {
        QString s(qsizetype(chars), Qt::Uninitialized);
        for (quint32 i = 0; i < chars; ++i)
            s[qsizetype(i)] = QChar(qFromLittleEndian<quint16>(m_data.constData() + m_pos + 2 * i));
        m_pos += 2 * qsizetype(chars);
        return s;
    }
    bool tag(QLatin1String expected)
    {
        if (QLatin1String(m_data.constData() + m_pos, expected.size()) != expected) return false;
        m_pos += expected.size();
        return true;
    }

private:
    const QByteArray &m_data;
    qsizetype m_pos = 0;
};

Frame readName(FrameReader &reader, QString &name)
{
    if (!reader.has(4)) return Frame::NeedMore;
    const quint32 chars = reader.u32();
    // The limit is tested before the characters are waited for, so an absurd count is refused at
    // once and not treated as a request still under way.
    if (chars > kMaxNameLength) return Frame::Bad;
    if (!reader.has(2 * qsizetype(chars))) return Frame::NeedMore;
    name = reader.utf16(chars);
    return Frame::Complete;
}

Frame parseRequest(const QByteArray &data, QString &sender, QString &target, QString &text)
{
    // Starts from the beginning of the whole buffer on each call, so no state is kept between
    // pieces. The output texts may be partly filled and count only when the result is Complete.
    // Bytes after the request are ignored.
    FrameReader reader(data);
    if (!reader.has(kDiscoverMessageName.size())) return Frame::NeedMore;
    if (!reader.tag(kDiscoverMessageName)) return Frame::Bad;
    Frame f = readName(reader, sender);
    if (f != Frame::Complete) return f;
    f = readName(reader, target);
    if (f != Frame::Complete) return f;
    if (!reader.has(4)) return Frame::NeedMore;
    // The count must be even and at least 2, the size of the closing zero alone, which stands for
    // an empty text. The upper bound is twice the permitted length plus that zero.
    const quint32 bytes = reader.u32();
    // A link somewhat over the limit still arrives, so that the receiver can
    // answer that it is refused; a count far beyond is no link at all.
    if (bytes < 2 || bytes % 2 != 0 || bytes > quint32(2 * kMaxLinkTextLength + 1) * 2) return Frame::Bad;
    if (!reader.has(bytes)) return Frame::NeedMore;
    text = reader.utf16(bytes / 2);
    // Only the closing zero is taken off. A zero inside the text remains there, and CheckLinkText
    // later refuses it as a control character.
    if (text.back() != QChar(0)) return Frame::Bad;
    text.chop(1);
    return Frame::Complete;
}

} // namespace

QString TMessageSenderKelTs::LinkFolder()
{
    const QString &folder = settings().linkFolder;
    return folder.isEmpty() ? defaultLinkFolder() : folder;
}

// Lookups use the new folder at once, but a socket already announced stays in the old one until
// RegisterAtom runs again. An empty text brings back the default.
void TMessageSenderKelTs::SetLinkFolder(const QString &folder)
{
    settings().linkFolder = folder;
}

QString TMessageSenderKelTs::ProgramFolder()
{
    const QString &folder = settings().programFolder;
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

void TMessageSenderKelTs::SetProgramFolder(const QString &folder)
{
    settings().programFolder = folder;
}

QStringList TMessageSenderKelTs::SuiteProgramNames()
{
    return { QStringLiteral("rastel"), QStringLiteral("norvic"), QStringLiteral("sindor"),
        QStringLiteral("amblet"), QString(kInfoProgramName), QString(kLeasingProgramName) };
}

QStringList TMessageSenderKelTs::AllowedPrograms()
{
    // Until a list is set, the paths are worked out anew on each call and so follow
    // SetProgramFolder.
    if (settings().allowedSet) return settings().allowed;
    QStringList paths;
    for (const QString &name : SuiteProgramNames())
        paths.append(QDir(ProgramFolder()).filePath(name));
    return paths;
}

void TMessageSenderKelTs::SetAllowedPrograms(const QStringList &paths)
{
    settings().allowed = paths;
    settings().allowedSet = true;
}

// Adds to the list in force and fixes the result: after this call the default paths no longer
// follow a change of the program folder, until ResetAllowedPrograms.
void TMessageSenderKelTs::AllowProgram(const QString &path)
{
    QStringList paths = AllowedPrograms();
    if (!paths.contains(path)) paths.append(path);
    SetAllowedPrograms(paths);
}

void TMessageSenderKelTs::ResetAllowedPrograms()
{
    settings().allowed.clear();
    settings().allowedSet = false;
}

bool TMessageSenderKelTs::IsAllowedExecutable(const QString &path)
{
    // Both sides are compared with their symbolic links resolved, so a program reached through a
    // link still matches. A file that does not exist has no canonical path and is not allowed.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty()) return false;
    for (const QString &allowed : AllowedPrograms()) {
        if (QFileInfo(allowed).canonicalFilePath() == canonical) return true;
    }
    return false;
}

// Gives an empty text when the process has ended or its entry cannot be read, and peerRefusal then
// refuses the peer.
QString TMessageSenderKelTs::ProcessExecutable(qint64 pid)
{
    const QString entry = QStringLiteral("/proc/%1/exe").arg(pid);
    QString path = QFile::symLinkTarget(entry);
    const QLatin1String deleted(" (deleted)");
    if (path.endsWith(deleted)) {
        // Only a file that is really gone: one may be named "... (deleted)".
        struct stat st {
        };
        // Linux adds the mark when a running program's file was removed, for instance replaced by
        // a new build. stat goes through the entry to the file itself, and a link count of 0
        // confirms that it has no name left. With the mark cut off, the running program still
        // matches its usual path.
        if (::stat(QFile::encodeName(entry).constData(), &st) == 0 && st.st_nlink == 0)
            path.chop(deleted.size());
    }
    return path;
}

int TMessageSenderKelTs::StartWait()
{
    return settings().startWait;
}

void TMessageSenderKelTs::SetStartWait(int ms)
{
    // Zero is permitted: SendLink then looks once for the started program and gives up.
    settings().startWait = qMax(0, ms);
}

int TMessageSenderKelTs::ReplyTimeout()
{
    return settings().replyTimeout;
}

void TMessageSenderKelTs::SetReplyTimeout(int ms)
{
    // At least 1, which keeps out -1, a value Qt's timers and socket waits read as no limit.
    settings().replyTimeout = qMax(1, ms);
}

QString TMessageSenderKelTs::ProgramPath(const QString &program)
{
    // Returns a path even when no file is there, so that StartProgram can show it in its message.
    // For "RASTEL" an exact match is tried first, then "rastel".
    const QDir folder(ProgramFolder());
    const QString exact = folder.filePath(program);
    if (QFileInfo::exists(exact)) return exact;
    // The programs' files are named in lower case; links name them in upper.
    return folder.filePath(program.toLower());
}

bool TMessageSenderKelTs::StartProgram(const QString &program, qint64 *pid)
{
    const QString path = ProgramPath(program);
    if (!IsValidProgramName(program) || !QFileInfo(path).isFile()) {
        ui::ShowMessage(_("Viga: ei leia programmi '") + path + _("' !"));
        return false;
    }
    int error = 0;
    // Testing the execute right beforehand gives the user the system's own error number.
    if (::access(QFile::encodeName(path).constData(), X_OK) != 0) {
        error = errno;
    } else {
        QProcess process;
        process.setProgram(path);
        process.setArguments({});
        process.setWorkingDirectory(ProgramFolder());
        // errno is cleared so that an old value is not reported; if the failed start leaves it at
        // 0, ENOEXEC stands in, because error must not be 0 after a failure. A detached program
        // goes on running when the sender ends.
        errno = 0;
        if (!process.startDetached(pid)) error = errno ? errno : ENOEXEC;
    }
    if (error != 0) {
        ui::ShowMessage(
            _("Viga programmi '") + path + _("' käivitamisel (") + QString::number(error) + _(") !"));
        return false;
    }
    return true;
}

// --- the messenger ----------------------------------------------------------

TMessageSenderKelTs::TMessageSenderKelTs(QObject *parent)
    : QObject(parent)
{
    // The program is known by its own file name without the last extension, in upper case:
    // "rastel.bin" announces itself as RASTEL.
    m_program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toUpper();
    if (!g_instance) g_instance = this;
    RegisterAtom();
}

TMessageSenderKelTs::~TMessageSenderKelTs()
{
    if (m_server) m_server->close();
    if (g_instance == this) g_instance = nullptr;
}

TMessageSenderKelTs *TMessageSenderKelTs::Instance()
{
    return g_instance;
}

bool TMessageSenderKelTs::IsRegistered() const
{
    return m_server && m_server->isListening();
}

QString TMessageSenderKelTs::ServerName() const
{
    return IsRegistered() ? m_server->fullServerName() : QString();
}

// A company that differs only in case changes nothing. Any other change closes the socket and
// announces the program under the new name.
void TMessageSenderKelTs::SetCompany(const QString &company)
{
    const QString upper = company.toUpper();
    if (upper == m_company) return;
    m_company = upper;
    RegisterAtom();
}

// The old socket and name go first, so that each early return leaves the program unannounced and
// not listed under an outdated name. m_ownAtom is set only after listening has succeeded; while it
// is empty, handleRequest answers 0.
void TMessageSenderKelTs::RegisterAtom()
{
    if (m_server) m_server->close(); // removes the socket file
    m_ownAtom.clear();
    if (!m_registrationEnabled || m_program.isEmpty()) return;

    const QString folder = LinkFolder();
    QString why;
    if (!ensurePrivateFolder(folder, why)) {
        qWarning("Links: the program is not announced, %s: %s", qPrintable(folder), qPrintable(why));
        return;
    }
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &TMessageSenderKelTs::onNewConnection);
    }
    const QString atom = LinkAtomName(m_program, m_company);
    const QString path = QDir(folder).filePath(socketBaseName(atom) + QLatin1Char('#')
        + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-')
        + QString::number(++g_serverSequence));
    QLocalServer::removeServer(path); // ours by its process number, left by an earlier run
    if (!m_server->listen(path)) {
        qWarning("Links: the program is not announced as %s: %s", qPrintable(atom),
            qPrintable(m_server->errorString()));
        return;
    }
    m_ownAtom = atom;
}

bool TMessageSenderKelTs::anyInstance(const QString &atomName) const
{
    // A socket file of a process that has not ended is enough here. It does not show that the
    // instance answers, so SendLink still has to deal with a round that delivers nothing.
    return !instanceSockets(atomName, ServerName()).isEmpty();
}

// Adds to m_deliveryCount, which SendLink sets to 0 beforehand. For a single delivery it stops at
// the first instance that takes the link; one that refuses or stays silent is passed over. waitMs
// holds for each instance, so three silent ones cost three times as long.
void TMessageSenderKelTs::broadcast(const QString &atomName, int waitMs)
{
    for (const QString &path : instanceSockets(atomName, ServerName())) {
        if (m_singleDelivery && m_deliveryCount > 0) break;
        if (deliverTo(path, waitMs)) ++m_deliveryCount;
    }
}

bool TMessageSenderKelTs::deliverTo(const QString &socketPath, int waitMs)
{
    // One bound for the whole exchange: a receiver that is busy or hung
    // (whose backlog may even be full) holds the sender no longer.
    QDeadlineTimer deadline(waitMs);
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    // An expired deadline gives 0 here, not -1, so the remaining waits end at once and do not
    // become endless.
    if (!socket.waitForConnected(int(deadline.remainingTime()))) return false;
    const QString refusal = peerRefusal(socket.socketDescriptor());
    if (!refusal.isEmpty()) {
        qWarning("Links: no link sent to %s: %s", qPrintable(socketPath), qPrintable(refusal));
        return false;
    }
    // An empty text only asks whether the target is there.
    if (m_outgoingText.isEmpty()) return true;

    socket.write(requestFrame(
        m_ownAtom.isEmpty() ? LinkAtomName(m_program, m_company) : m_ownAtom, m_targetAtom, m_outgoingText));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) return false;
    }
    const qsizetype answerSize = kHandshakeMessageName.size() + 4;
    QByteArray answer;
    // The answer too may come in pieces. Bytes already buffered are read before waiting, since
    // waitForReadyRead waits for new ones.
    while (answer.size() < answerSize) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
        answer += socket.read(answerSize - answer.size());
    }
    if (!answer.startsWith(QByteArray(kHandshakeMessageName.data(), kHandshakeMessageName.size())))
        return false;
    const qint32 result = qFromLittleEndian<qint32>(answer.constData() + kHandshakeMessageName.size());
    socket.disconnectFromServer();
    // Only a positive answer, the 2 of handleRequest, counts as delivered; 0 and -1 let broadcast
    // try the next instance.
    return result > 0;
}

int TMessageSenderKelTs::SendLink(const QString &program, const QString &company, const QString &linkText,
    bool startWhenMissing, bool deliverToAll)
{
    // The result is -1 when the text or program name is faulty or the program does not start,
    // otherwise 0. Zero alone does not say that somebody took the link: with no instance and
    // startWhenMissing off it is 0 as well, and m_deliveryCount tells the difference.
    m_deliveryCount = 0;
    QString fault = CheckLinkText(linkText);
    if (fault.isEmpty() && !IsValidProgramName(program))
        fault = _("sihtprogrammi nimi '%1' ei sobi").arg(program);
    if (!fault.isEmpty()) {
        ui::ShowError(_("Vigane lingi tekst: ") + fault);
        return -1;
    }

    // deliverTo and broadcast read the mode, text and target from members, so these are set before
    // the loop and the text and target are cleared after it.
    m_singleDelivery = !deliverToAll;
    m_outgoingText = linkText;
    const QString withCompany = LinkAtomName(program, company);
    const QString programOnly = LinkAtomName(program, QString());
    m_targetAtom = anyInstance(withCompany) ? withCompany : QString();

    int result = 0;
    bool anyCompanyFailed = false;
    bool started = false;
    int waitMs = ReplyTimeout();
    // Runs at most three rounds. Say the running instance does not take the link: round one clears
    // the target and sets the flag, which bars the program-only name; round two starts the program
    // and tries it; if that fails too, round three finds no target and started already set, and
    // leaves the loop with 0.
    for (;;) {
        if (m_targetAtom.isEmpty() && !company.isEmpty() && !anyCompanyFailed && anyInstance(programOnly))
            m_targetAtom = programOnly;
        if (m_targetAtom.isEmpty() && startWhenMissing && !started) {
            started = true;
            qint64 pid = 0;
            if (!StartProgram(program, &pid)) {
                result = -1;
                break;
            }
            // The new program announces itself when it starts; one that does not
            // within the bound, or ends first, would otherwise hold the sender
            // for ever.
            QDeadlineTimer deadline(StartWait());
            // The sender's thread sleeps here and its events wait. The names are looked up before
            // the deadline is tested, so even a start wait of 0 gets one look. The pauses are 50
            // ms, shorter near the end and not under 1.
            for (;;) {
                if (anyInstance(withCompany)) {
                    m_targetAtom = withCompany;
                    break;
                }
                if (anyInstance(programOnly)) {
                    m_targetAtom = programOnly;
                    break;
                }
                if (deadline.hasExpired() || processGone(pid)) break;
                QThread::msleep(ulong(qBound(qint64(1), deadline.remainingTime(), qint64(50))));
            }
            // It may announce itself before it takes links: it gets the rest
            // of the start wait to answer.
            waitMs = int(qMax(qint64(ReplyTimeout()), deadline.remainingTime()));
            if (m_targetAtom.isEmpty()) {
                if (processGone(pid))
                    ui::ShowMessage(
                        _("Viga: programm '") + ProgramPath(program) + _("' lõpetas töö enne käivitumist !"));
                else
                    ui::ShowMessage(_("Viga: programm '") + ProgramPath(program)
                        + _("' ei käivitunud %1 sekundi jooksul !").arg((StartWait() + 999) / 1000));
                result = -1;
                break;
            }
        }
        if (!m_targetAtom.isEmpty()) {
            broadcast(m_targetAtom, waitMs);
            if (m_deliveryCount == 0) {
                m_targetAtom.clear();
                anyCompanyFailed = true;
                continue;
            }
        }
        break;
    }
    m_targetAtom.clear();
    m_outgoingText.clear();
    return result;
}

void TMessageSenderKelTs::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // The peer is checked before a byte of its request is read.
        const QString refusal = peerRefusal(socket->socketDescriptor());
        if (!refusal.isEmpty()) {
            ++m_refusedCount;
            qWarning("Links: connection refused: %s", qPrintable(refusal));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The pieces of one request gather in a buffer owned by the connected lambda, so it lives
        // as long as that connection does.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            onIncomingData(socket, *buffer);
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The socket is also the timer's context, so when it has been deleted earlier the timer
        // does nothing.
        QTimer::singleShot(kRequestWaitMs, socket, [socket] { socket->abort(); });
    }
}

void TMessageSenderKelTs::onIncomingData(QLocalSocket *socket, QByteArray &buffer)
{
    QString sender, target, text;
    const Frame frame = parseRequest(buffer, sender, target, text);
    if (frame == Frame::NeedMore) return;
    // Cleared before the answer, so that bytes arriving later are not joined to a request already
    // dealt with.
    buffer.clear();
    if (frame == Frame::Bad) {
        ++m_refusedCount;
        qWarning("Links: a request that is not a link was refused");
        socket->abort();
        return;
    }
    QString senderProgram, senderCompany;
    const int result = handleRequest(sender, target, text, senderProgram, senderCompany);
    socket->write(answerFrame(result));
    // The sender waits briefly: the answer goes now, not when the event loop
    // next comes round (after whatever the link sets going here).
    socket->flush();
    socket->disconnectFromServer();
    // The handler runs after the answer has gone, so a sender's success means that the link was
    // taken, not that it was carried out. An exception is caught here because it must not pass
    // through Qt's event loop.
    if (result <= 0 || !m_receiveHandler) return;
    try {
        m_receiveHandler(senderProgram, senderCompany, text);
    } catch (const std::exception &e) {
        qWarning("Links: the receive handler failed: %s", e.what());
    }
}

int TMessageSenderKelTs::handleRequest(const QString &senderName, const QString &targetName,
    const QString &text, QString &senderProgram, QString &senderCompany)
{
    // The target must be the name announced at this moment. A sender that still uses the name from
    // before a change of company gets 0 and may try elsewhere.
    if (m_ownAtom.isEmpty() || targetName.compare(m_ownAtom, Qt::CaseInsensitive) != 0) return 0;
    const QString fault = CheckLinkText(text);
    if (!fault.isEmpty()) {
        ++m_refusedCount;
        qWarning("Links: link refused: %s", qPrintable(fault));
        return -1;
    }
    QString name = senderName;
    // With the suffix cut off, the sender's name has the form of a link without command:
    // "RASTEL/ABC" is parsed into program RASTEL and company ABC.
    const qsizetype suffix = name.toUpper().indexOf(QString(kAtomSuffix).toUpper());
    if (suffix >= 0) name.truncate(suffix);
    QString command, params;
    bool hadScheme = false;
    ParseLinkText(name, senderProgram, senderCompany, command, params, hadScheme);
    return 2;
}

// --- ready-made links -------------------------------------------------------

namespace
{

// A title is shown, never looked up: a line break or an "&" in it would cut
// the link, so they become a blank and "+".
QString titleForLink(const QString &title)
{
    QString clean = title;
    for (QChar &ch : clean) {
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            ch = QLatin1Char(' ');
        else if (ch == QLatin1Char('&'))
            ch = QLatin1Char('+');
    }
    return clean;
}

QString askParams(const QString &keys, const QString &responder, bool primary, const QString &title)
{
    // Keys "ID=5" with primary set and responder "7" give "ID=5&!ON_PRIMAARNE&!VASTAJA_ID=7"; a
    // title would stand right after the keys. The "!" lets ParseLinkParams tell these lines from
    // the object's keys.
    QString params = keys;
    if (!title.isEmpty())
        params += QLatin1Char('&') + kLinkTitleParam + QLatin1Char('=') + titleForLink(title);
    if (primary) params += QStringLiteral("&!ON_PRIMAARNE");
    if (!responder.isEmpty()) params += QStringLiteral("&!VASTAJA_ID=") + responder;
    return params;
}

} // namespace

void TMessageSenderKelTs::MakeTitledLink(
    const QString &command, QString params, QString &link, const QString &title) const
{
    // The "&" is added even to empty params; the empty line this makes is skipped by
    // ParseLinkParams. The link is only built here, for this program and its current company, and
    // not sent.
    if (!title.isEmpty())
        params += QLatin1Char('&') + kLinkTitleParam + QLatin1Char('=') + titleForLink(title);
    link = MakeLinkText(m_program, m_company, command, params, true);
}

int TMessageSenderKelTs::SendTsLink(
    const QString &secondPart, const QString &thirdPart, const QString &params)
{
    // The second part takes the company's place in the text, as in "AVA/INFOKILD" after the
    // program name, yet it is no company. SendLink therefore gets an empty one and looks for the
    // instance announced by program name alone, starting it when there is none.
    const QString link = MakeLinkText(kInfoProgramName, secondPart, thirdPart, params, false);
    return SendLink(kInfoProgramName, QString(), link, true, false);
}

int TMessageSenderKelTs::SendInfoLink(int infoId, int forumId)
{
    // The forum number wins when both are positive. With neither, the parameters stay empty and
    // the link ends without a "?".
    QString params;
    if (forumId > 0)
        params = QStringLiteral("FOORUM_ID=") + QString::number(forumId);
    else if (infoId > 0)
        params = QStringLiteral("INFO_ID=") + QString::number(infoId);
    return SendTsLink(QStringLiteral("AVA"), QStringLiteral("INFOKILD"), params);
}

int TMessageSenderKelTs::SendKysimusLink(const QString &objectKind, const QString &keys,
    const QString &responder, bool primary, const QString &title)
{
    return SendTsLink(QStringLiteral("KYSIMUS"), objectKind, askParams(keys, responder, primary, title));
}

// Like the instruction link, this kind has no responder, so askParams gets an empty one and leaves
// that line out.
int TMessageSenderKelTs::SendSelgitusLink(
    const QString &objectKind, const QString &keys, bool primary, const QString &title)
{
    return SendTsLink(QStringLiteral("SELGITUS"), objectKind, askParams(keys, QString(), primary, title));
}

int TMessageSenderKelTs::SendSelgitaLink(const QString &objectKind, const QString &keys,
    const QString &responder, bool primary, const QString &title)
{
    return SendTsLink(QStringLiteral("SELGITA"), objectKind, askParams(keys, responder, primary, title));
}

int TMessageSenderKelTs::SendYlesanneLink(const QString &objectKind, const QString &keys,
    const QString &responder, bool primary, const QString &title)
{
    return SendTsLink(QStringLiteral("YLESANNE"), objectKind, askParams(keys, responder, primary, title));
}

int TMessageSenderKelTs::SendInstruktsioonLink(
    const QString &objectKind, const QString &keys, bool primary, const QString &title)
{
    return SendTsLink(
        QStringLiteral("INSTRUKTSIOON"), objectKind, askParams(keys, QString(), primary, title));
}

int TMessageSenderKelTs::SendLepingLink(int contractId, const QString &company)
{
    // The same company goes into the text and into the search for a running instance, so the link
    // arrives at a program working with the company it names. An empty argument means the
    // messenger's own.
    const QString target = company.isEmpty() ? m_company : company;
    const QString link = MakeLinkText(kLeasingProgramName, target, QStringLiteral("LEPING"),
        QStringLiteral("LEPING_ID=") + QString::number(contractId), false);
    return SendLink(kLeasingProgramName, target, link, true, false);
}

int SendKanneLink(TMessageSenderKelTs &messenger, int kandeNr, const QString &company)
{
    // The lower-case name serves to find the program's file; MakeLinkText and LinkAtomName put it
    // in upper case for the link and the announced name.
    const QString program = QStringLiteral("rastel");
    const QString target = company.isEmpty() ? messenger.Company() : company;
    const QString link = MakeLinkText(program, target, QStringLiteral("KANNE"),
        QStringLiteral("KANDE_NR=") + QString::number(kandeNr), false);
    return messenger.SendLink(program, target, link, true, false);
}
