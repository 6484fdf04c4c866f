#pragma once

#include <QLatin1String>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QLocalServer;
class QLocalSocket;

// Fixed texts of the link protocol between the suite's running programs.
// The two message names open every request and every answer on the wire.
inline constexpr QLatin1String kDiscoverMessageName("Kelbrin_TS_Discover_Message");
inline constexpr QLatin1String kHandshakeMessageName("Kelbrin_TS_Handshake_Message");
inline constexpr QLatin1String kAtomSuffix("-kelbrin-tolvarinfo");
inline constexpr QLatin1String kLinkScheme("kelbrin");
inline constexpr QLatin1String kInfoProgramName("tolvarinfo");
inline constexpr QLatin1String kLeasingProgramName("tolvarliising");
inline constexpr QLatin1String kLinkTitleParam("!LINK_TIITEL");

// The longest link text that is passed on; links are short texts, anything
// longer is a fault of the sender.
inline constexpr int kMaxLinkTextLength = 65536;

// [kelbrin:]PROGRAM[/COMPANY[/COMMAND]][?PARAMS]: program, company and
// command upper-cased; "/" and the company when a company or a command is
// given, "/" and the command when a command is given, "?" and the parameters
// when there are any.
QString MakeLinkText(const QString &program, const QString &company, const QString &command,
    const QString &params, bool withScheme);

// Splits a link text. params is left as it was when the text holds no "?".
// Always true.
bool ParseLinkText(const QString &linkText, QString &program, QString &company, QString &command,
    QString &params, bool &hadScheme);

// Every line followed by "&"; no list gives an empty text.
QString ParamsToLinkText(const QStringList *list);
// Every "&" starts a new line; a final "&" opens no empty line.
void LinkTextToParams(const QString &text, QStringList &list);

// Object keys are the non-empty lines that do not begin with "!"; the others
// are control parameters (collected only when controlParams is given). The
// title is the value of "!LINK_TIITEL".
void ParseLinkParams(
    const QString &paramText, QStringList &objectKeys, QString &title, QStringList *controlParams);

void CopyLinkToClipboard(const QString &text);

// Why a link text cannot be passed on, or an empty text when it can: a text
// that is too long, holds control characters (line breaks included) or
// broken UTF-16, or names no program or a program name that is not a file
// name of the suite's kind. The empty text is well-formed.
QString CheckLinkText(const QString &text);

// A program name as the messenger uses it: letters, digits, "_", "-", ".".
bool IsValidProgramName(const QString &program);

// PROGRAM[/COMPANY]-kelbrin-tolvarinfo: the name under which a program
// announces itself.
QString LinkAtomName(const QString &program, const QString &company);

// The running program's link messenger. It announces the program to the
// other running programs of the suite under a name made of program, company
// and (through its folder) the operating-system user, finds target programs
// by that name, starts a missing one from the program folder, and hands
// received links to the program's receive handler.
//
// Each running messenger listens on a local socket in a folder that only the
// same user can reach; a peer (sender or receiver) must run as the same
// user and be one of the allowed programs of the suite, or it is refused.
class TMessageSenderKelTs : public QObject
{
    Q_OBJECT

public:
    // Called with (sender program, sender company, link text) for every link
    // received. It runs from the event loop; it should store the link and act
    // on it later.
    using ReceiveHandler = std::function<void(const QString &, const QString &, const QString &)>;

    // Announces the running program under its file name (no folder, no
    // extension, upper-cased) with no company. The first messenger made is
    // the program's one instance.
    explicit TMessageSenderKelTs(QObject *parent = nullptr);
    ~TMessageSenderKelTs() override;
    TMessageSenderKelTs(const TMessageSenderKelTs &) = delete;
    TMessageSenderKelTs &operator=(const TMessageSenderKelTs &) = delete;

    // The program's messenger, or none while there is none.
    static TMessageSenderKelTs *Instance();

    void SetReceiveHandler(ReceiveHandler handler) { m_receiveHandler = std::move(handler); }

    // Upper-cases the company and announces the program again when it
    // changed; an empty company: none open.
    void SetCompany(const QString &company);
    // Withdraws the announcement and, while registration is enabled and the
    // program has a name, announces it again under the current name.
    void RegisterAtom();

    // Sends the link text to the target program: to an instance that has the
    // company open, else to an instance with any or no company, starting the
    // program from the program folder when none runs and startWhenMissing is
    // set. Without deliverToAll only the first instance reached gets it.
    // Returns 0, also when nobody was reached, and -1 when the target had to
    // be started and could not be, or did not come up within StartWait(), or
    // when the link text is malformed; these show their message themselves.
    int SendLink(const QString &program, const QString &company, const QString &linkText,
        bool startWhenMissing, bool deliverToAll);

    // Adds the title parameter to params when the title is not empty and
    // builds the link with the scheme for the own program and company.
    void MakeTitledLink(const QString &command, QString params, QString &link, const QString &title) const;

    // Senders to the information system and the leasing program: links
    // without the scheme, the program started when missing, one receiver.
    int SendTsLink(const QString &secondPart, const QString &thirdPart, const QString &params);
    int SendInfoLink(int infoId, int forumId);
    int SendKysimusLink(const QString &objectKind, const QString &keys, const QString &responder,
        bool primary, const QString &title);
    int SendSelgitusLink(const QString &objectKind, const QString &keys, bool primary, const QString &title);
    int SendSelgitaLink(const QString &objectKind, const QString &keys, const QString &responder,
        bool primary, const QString &title);
    int SendYlesanneLink(const QString &objectKind, const QString &keys, const QString &responder,
        bool primary, const QString &title);
    int SendInstruktsioonLink(
        const QString &objectKind, const QString &keys, bool primary, const QString &title);
    int SendLepingLink(int contractId, const QString &company);

    const QString &Program() const { return m_program; }
    const QString &Company() const { return m_company; }
    bool RegistrationEnabled() const { return m_registrationEnabled; }
    void SetRegistrationEnabled(bool enabled) { m_registrationEnabled = enabled; }
    // True while the program is announced; the socket it listens on.
    bool IsRegistered() const;
    QString ServerName() const;
    // Receivers reached by the last SendLink.
    int DeliveryCount() const { return m_deliveryCount; }
    // Connections refused since start: foreign peers and malformed requests.
    int RefusedCount() const { return m_refusedCount; }

    // --- program-wide settings ---------------------------------------------

    // The folder of the announcements: tolvar-links in the user's trusted
    // runtime folder (rtl::UserRuntimeFolder), else tolvar-links-<uid> in the
    // temporary folder. It must belong to the user and be closed to
    // everybody else, or nothing is announced or sent.
    static QString LinkFolder();
    static void SetLinkFolder(const QString &folder); // empty: the default

    // Where missing programs are started from: the running program's folder.
    static QString ProgramFolder();
    static void SetProgramFolder(const QString &folder); // empty: the default

    // File names of the suite's programs that exchange links.
    static QStringList SuiteProgramNames();
    // Executables whose processes may send and receive links: by default the
    // suite's programs in the program folder.
    static QStringList AllowedPrograms();
    static void SetAllowedPrograms(const QStringList &paths);
    static void AllowProgram(const QString &path);
    static void ResetAllowedPrograms();
    static bool IsAllowedExecutable(const QString &path);
    // The program file a running process was started from, as /proc names
    // it. An update renames the new program file over the running one; the
    // old process's file is then gone and /proc shows its path followed by
    // " (deleted)": such a process counts as running the file now at that
    // path, so the path is given without the suffix. Empty when it cannot be
    // read.
    static QString ProcessExecutable(qint64 pid);

    // How long a started program may take to announce itself (ms).
    static int StartWait();
    static void SetStartWait(int ms);
    // How long a sender waits for a receiver to take a link (ms): a program
    // that has not answered by then is busy or hung and counts as absent.
    // The sender's window waits that long for each instance, so the wait is
    // short. A program the sender has just started gets the rest of
    // StartWait() instead, as it may still be coming up.
    static constexpr int kDefaultReplyTimeout = 100;
    static int ReplyTimeout();
    static void SetReplyTimeout(int ms);

    // Starts the program file (program folder + program name, no shell, no
    // arguments) and does not wait. Shows the message and gives false when
    // the file is missing or cannot be started. pid, when given, receives the
    // new process's number.
    static bool StartProgram(const QString &program, qint64 *pid = nullptr);
    // The file StartProgram starts for a program name.
    static QString ProgramPath(const QString &program);

private:
    void onNewConnection();
    void onIncomingData(QLocalSocket *socket, QByteArray &buffer);
    // Takes one request off the buffer: the answer code for the sender and
    // the link for the handler.
    int handleRequest(const QString &senderName, const QString &targetName, const QString &text,
        QString &senderProgram, QString &senderCompany);
    bool anyInstance(const QString &atomName) const;
    // Delivers to the instances announced under the name, waiting at most
    // waitMs for each.
    void broadcast(const QString &atomName, int waitMs);
    bool deliverTo(const QString &socketPath, int waitMs);

    QLocalServer *m_server = nullptr;
    ReceiveHandler m_receiveHandler;
    QString m_program;
    QString m_company;
    bool m_registrationEnabled = true;
    QString m_ownAtom; // the announced name; empty while none
    QString m_targetAtom; // set only while sending
    bool m_singleDelivery = false;
    QString m_outgoingText;
    int m_deliveryCount = 0;
    int m_refusedCount = 0;
};

// Shows the journal entry of that number in the finance program (started
// when it does not run) for the company (empty: the messenger's current
// one); SendLink's result.
int SendKanneLink(TMessageSenderKelTs &messenger, int kandeNr, const QString &company = QString());
