#include "programs/rastel/mainwin/fmain.h"

#include "common/dbcore/maindata.h"
#include "common/services/tolvar2com.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/linkmessenger.h"
#include "platform/ui/uiservice.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QTimer>

// --- the idle pass ------------------------------------------------------------
//
// Qt has no idle event. The pass runs from a zero-interval single-shot timer,
// which fires once the event queue has been worked off; the timer is started
// by every event the application delivers (seen through an application-wide
// event filter), except its own. So, as with an idle handler, the pass runs
// once after each burst of events and then the program sleeps until the next
// event: nothing spins while the program waits. A link that must wait (the
// common database is not connected yet) is tried again after the next events,
// such as the end of the sign-in dialog.
class TIdleWatch : public QObject
{
public:
    explicit TIdleWatch(TfmMain *main)
        : QObject(main)
        , m_main(main)
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] { m_main->RunIdlePass(); });
        qApp->installEventFilter(this);
        m_timer.start();
    }
    ~TIdleWatch() override
    {
        if (qApp) qApp->removeEventFilter(this);
    }

    void arm()
    {
        if (!m_timer.isActive()) m_timer.start();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        (void)event;
        if (watched != &m_timer && watched != this) arm();
        return false;
    }

private:
    TfmMain *m_main;
    QTimer m_timer;
};

namespace
{

struct LauncherTable {
    QHash<QString, TfmMain::TLinkLauncher> launchers;
};

LauncherTable &launcherTable()
{
    static LauncherTable table;
    return table;
}

QString linkName()
{
    return QString::fromLatin1(TdmTolvar2Com::LinkName);
}

} // namespace

const QStringList &TfmMain::LinkCommands()
{
    static const QStringList commands {
        QStringLiteral("PAEVARAAMAT"),
        QStringLiteral("KAIBEANDMIK"),
        QStringLiteral("RESKONTRA"),
        QStringLiteral("PEARAAMAT"),
        QStringLiteral("OSTURESKONTRA"),
        QStringLiteral("MYYGIRESKONTRA"),
        QStringLiteral("SALDOTEATISED"),
        QStringLiteral("KUJUARU"),
        QStringLiteral("ETTEMAKSUD"),
        QStringLiteral("RAHAVOOG"),
        QStringLiteral("KM_ARUANNE"),
        QStringLiteral("LEPINGU_ARUANNE"),
        QStringLiteral("PROJEKTI_ARUANNE"),
        QStringLiteral("PV_KLASS_ARUANNE"),
        QStringLiteral("RIIKIDE_ARUANNE"),
        QStringLiteral("OMAKAPIT_KL_ARUANNE"),
        QStringLiteral("OBJ_KL_ARUANNE"),
        QStringLiteral("TEG_ALA_KL_ARUANNE"),
        QStringLiteral("EMTAK_KL_ARUANNE"),
        QStringLiteral("MMKL_ARUANNE"),
        QStringLiteral("MAKSUTEATIS"),
        QStringLiteral("XBRL_LISA_8"),
        QStringLiteral("XBRL_LISA_9"),
        QStringLiteral("XBRL_LISA_43"),
        QStringLiteral("XBRL_LISA_32"),
        QStringLiteral("RRMTP_KONTOKAIBMIK"),
    };
    return commands;
}

void TfmMain::RegisterLinkLauncher(const QString &command, TLinkLauncher launcher)
{
    if (!LinkCommands().contains(command))
        throw EAppError(QStringLiteral("'%1' is no link command").arg(command));
    launcherTable().launchers.insert(command, std::move(launcher));
}

void TfmMain::ClearLinkLaunchers()
{
    launcherTable().launchers.clear();
}

TMessageSenderKelTs *TfmMain::LinkMessenger() const
{
    return Messenger;
}

void TfmMain::InstallLinkHandlers()
{
    // The frame took the program's messenger and hands its links to
    // OnLinkReceived. A window made without the program's start (the tests)
    // has a messenger of its own.
    if (!Messenger) {
        Messenger = new TMessageSenderKelTs(this);
        QPointer<TfmMain> self(this);
        // The messenger is the only way in: it refuses peers that are not
        // the suite's own programs of this user and malformed texts before
        // the handler sees anything.
        Messenger->SetReceiveHandler(
            [self](const QString &program, const QString &company, const QString &text) {
                if (self) self->OnLinkReceived(program, company, text);
            });
    }
    if (dmTolvar2Com) {
        QPointer<TfmMain> self(this);
        dmTolvar2Com->OnStartAction = [self](const QString &text) {
            if (self) self->TakeAutomationLink(text);
        };
        dmTolvar2Com->MainCaption = [self] { return self ? self->windowTitle() : QString(); };
    }
    if (!m_idleWatch) m_idleWatch = new TIdleWatch(this);
}

void TfmMain::OnLinkReceived(
    const QString &senderProgram, const QString &senderCompany, const QString &linkText)
{
    // The messenger checked the text already; a text it would refuse never
    // becomes the pending link, whoever hands it in.
    if (!CheckLinkText(linkText).isEmpty()) return;
    FPendingLink = linkText;
    FLinkSenderProgram = senderProgram;
    FLinkSenderCompany = senderCompany;
    if (senderProgram == linkName() && dmTolvar2Com && dmTolvar2Com->PendingHubText.isEmpty()) {
        QString program, company, command, params;
        bool hadScheme = false;
        ParseLinkText(linkText, program, company, command, params, hadScheme);
        dmTolvar2Com->PendingHubText = command;
    }
}

void TfmMain::TakeAutomationLink(const QString &linkText)
{
    if (!CheckLinkText(linkText).isEmpty()) return;
    FPendingLink = linkText;
    FLinkSenderProgram = linkName();
    FLinkSenderCompany.clear();
    // At once, as the hub expects, but with the idle pass's guards: not
    // inside another pass, and errors shown rather than thrown at the hub.
    RunIdlePass();
}

void TfmMain::HoldIdle(bool hold)
{
    m_idleHeld = hold;
    if (!hold && m_idleWatch) m_idleWatch->arm();
}

void TfmMain::RunIdlePass()
{
    if (m_idleHeld) return;
    // A pass that opens a window (the company chooser, a report's dialog)
    // runs events of its own; a second pass inside it would carry out the
    // next link in the middle of the first. It runs after the first ends.
    if (m_inIdlePass) {
        m_idleAgain = true;
        return;
    }
    m_inIdlePass = true;
    try {
        bool done = false;
        OnAppIdle(done);
    } catch (...) {
        m_inIdlePass = false;
        ui::showCurrentException();
    }
    m_inIdlePass = false;
    if (m_idleAgain) {
        m_idleAgain = false;
        if (m_idleWatch) m_idleWatch->arm();
    }
}

void TfmMain::OnAppIdle()
{
    RunIdlePass();
}

void TfmMain::OnAppIdle(bool &done)
{
    done = true;
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (FPendingLink.isEmpty()) {
        if (!FirstIdleDone && dm && dm->AllowedCompanyCount == 1 && dm->dbMainData.Connected()
            && !dm->dbFirma.Connected()) {
            FirstIdleDone = true;
            SelectCompany(QString(), true);
            return;
        }
        if (IdleRefresh) IdleRefresh(QApplication::activeWindow());
        return;
    }

    FirstIdleDone = true;
    if (!dm || !dm->dbMainData.Connected()) return; // tried again at a later idle moment

    const QString link = FPendingLink;
    FPendingLink.clear();
    QString program, company, command, params;
    bool hadScheme = false;
    ParseLinkText(link, program, company, command, params, hadScheme);

    auto messengerCompany = [this] { return Messenger ? Messenger->Company() : QString(); };
    if (messengerCompany().isEmpty()) {
        if (!SelectCompany(company, true)) {
            if (dmTolvar2Com) dmTolvar2Com->AnnounceProgram();
            return;
        }
    }
    // A link for another company, or one without a company while a company
    // is open, is dropped without a word.
    if (messengerCompany() != company) return;

    QStringList list;
    QString title;
    ParseLinkParams(params, list, title, nullptr);
    ExecuteLink(command, list);
}

void TfmMain::ExecuteLink(const QString &command, const QStringList &params)
{
    if (command.isEmpty()) return;

    if (command == QLatin1String("KANNE")) {
        int number = 0;
        for (const QString &line : params) {
            if (line.section(QLatin1Char('='), 0, 0) == QLatin1String("KANDE_NR")) {
                bool ok = false;
                number = line.section(QLatin1Char('='), 1).trimmed().toInt(&ok);
                if (!ok) number = 0;
                break;
            }
        }
        if (number <= 0 || !OpenEntryByNumberLauncher) return;
        if (OpenEntryByNumberLauncher(*this, number))
            BringAppToFront();
        else
            ui::ShowMessage(_(QStringLiteral("Viga: ei leia kannet nr %d"))
                                .replace(QStringLiteral("%d"), QString::number(number)));
        return;
    }

    if (LinkCommands().contains(command)) {
        const auto found = launcherTable().launchers.constFind(command);
        if (found == launcherTable().launchers.constEnd() || !*found) return;
        BringAppToFront();
        // The cash-flow report starts from its own dialog defaults.
        const bool passesList = command != QLatin1String("RAHAVOOG");
        const TLinkLauncher launcher = *found; // a launcher may register others
        launcher(*this, command, passesList ? &params : nullptr);
        return;
    }

    if (FLinkSenderProgram == linkName()) return;
    QString text = QStringLiteral("TS: Message: ") + command + QLatin1Char('?');
    for (const QString &line : params)
        text += line + QLatin1Char('\n');
    ui::ShowMessage(text);
}

void TfmMain::Uusldineksimus1Click()
{
    if (Messenger) Messenger->SendKysimusLink(QString(), QString(), QString(), false, QString());
}

void TfmMain::Uusinstruktsioon1Click()
{
    if (Messenger) Messenger->SendInstruktsioonLink(QString(), QString(), false, QString());
}
