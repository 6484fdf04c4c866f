/*
 * Puts a document window through its commands: refresh, print, saving and mailing a PDF, text
 * export, linked windows and the information system button. The window class overrides virtual
 * methods of its base to return fixed data or to log the call, so a test triggers an action and
 * then reads the log. The fixture keeps settings in a temporary folder and installs a mailer that
 * stores each mail instead of sending it. In TearDown the windows go first, then the mailer and
 * the environments are put back.
 */
#include "common/shell/helperfun.h"
#include "common/shell/inifiles.h"
#include "common/shell/mailer.h"
#include "common/shell/mdibaas.h"
#include "common/shell/printconfirm.h"
#include "platform/db/memtable.h"
#include "platform/report/report.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/testsupport.h"
#include "tests/support/txtexportrecorder.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// The bytes are kept beside the message because the window may delete its temporary PDF as soon as
// Send has returned.
struct SentMail {
    TMailMessage message;
    QByteArray firstAttachment; // as the mail program would read it
};

// Throws when fail is set, otherwise stores the message and the contents of its first attachment.
// The vector belongs to the fixture, and sent must point at it before the first mail.
class FakeMailer : public TMailer
{
public:
    std::vector<SentMail> *sent = nullptr;
    bool fail = false;
    bool Send(const TMailMessage &message) override
    {
        if (fail) throw EAppError(QStringLiteral("mail program missing"));
        SentMail m { message, {} };
        if (!message.Attachments.isEmpty()) {
            QFile f(message.Attachments.first().Path);
            // A file that cannot be opened leaves the bytes empty, and the test's check for %PDF
            // then fails.
            if (f.open(QIODevice::ReadOnly)) m.firstAttachment = f.readAll();
        }
        sent->push_back(m);
        return true;
    }
};

// Each entry in printed is one print job and its value the number of copies: {1, 3} is two jobs,
// of one copy and of three.
struct PrintLog {
    std::vector<int> printed;
    int previews = 0;
};

// Prints go to the log instead of a printer while it lives.
struct PrintCapture {
    // The sink keeps a reference to the log, so the log must outlive this object. The sink found
    // here is put back at the end.
    explicit PrintCapture(PrintLog &log)
    {
        previous = report::setPrintSink(
            [&log](report::Report &r) { log.printed.push_back(r.PrinterSettings.Copies); });
    }
    ~PrintCapture() { report::setPrintSink(previous); }
    report::PrintSink previous;
};

// Document window with two rows. Its public fields are of two sorts: recipient, bodyTemplate and
// overridesDocType are set by a test before a command, while the counters and vectors are read
// after it.
class TfmProovDok : public TfmMDIBaas
{
    Q_OBJECT
public:
    TfmProovDok()
    {
        // The tests expect this caption again as the title of the print dialog, the subject of the
        // mail and the title sent to the information system.
        setWindowTitle(QStringLiteral("Arve 12"));
        rows.addField(QStringLiteral("NIMI"), db::FieldType::String, 40);
        rows.addField(QStringLiteral("SUMMA"), db::FieldType::Float);
        rows.CreateDataSet();
        for (auto [name, sum] : { std::pair { "Tamm", 10.5 }, std::pair { "Kask", 7.25 } }) {
            rows.Append();
            rows.FieldByName(QStringLiteral("NIMI"))->setAsString(QString::fromUtf8(name));
            rows.FieldByName(QStringLiteral("SUMMA"))->setValue(sum);
            rows.Post();
        }
    }

    db::MemTable rows;
    int refreshes = 0;
    int cleanups = 0;
    std::vector<int> attachKinds;
    std::vector<std::pair<int, QString>> fileActions;
    std::vector<std::pair<QWidget *, int>> notices;
    // Both separators and a repeated address in other letter case: the mail must go to two
    // addresses, not three.
    QString recipient = QStringLiteral("a@x.ee; b@x.ee, A@x.ee");
    QString bodyTemplate;
    // When false, GetDokTyyp falls through to the base class, which throws.
    bool overridesDocType = true;

    std::unique_ptr<TfmBaasQReport> CreateReport() override
    {
        auto report = std::make_unique<TfmSimpleDynQReport>();
        report->QuickRep1->ReportTitle = Caption();
        // The report gets a pointer to the window's own rows, while the report itself passes into
        // the caller's ownership.
        report->SetData(&rows, nullptr, 0);
        return report;
    }
    QString GetDokTyyp() override
    {
        return overridesDocType ? QStringLiteral("ARVE") : TfmMDIBaas::GetDokTyyp();
    }
    QString GetTehLiik() override
    {
        return overridesDocType ? QStringLiteral("M") : TfmMDIBaas::GetTehLiik();
    }
    void Refresh() override { ++refreshes; }
    QString GetDefaultFileName(const QString &ext) override { return QStringLiteral("arve 12") + ext; }
    QString GetMailRecipient() override { return recipient; }
    bool ResetMailFields() override
    {
        // The base class runs first, so that the template set here has the last word.
        TfmMDIBaas::ResetMailFields();
        MailBodyTemplate = bodyTemplate;
        return true;
    }
    bool PrepareExport(TBaasTxtExport &exporter) override
    {
        exporter.AddDataSet(&rows, QString());
        return true;
    }
    void AddMailAttachments(int kind) override { attachKinds.push_back(kind); }
    void CleanupMailAttachments() override { ++cleanups; }
    void AfterFileAction(int kind, const QString &text) override { fileActions.emplace_back(kind, text); }
    void LinkedWindowNotify(QWidget *sender, int code) override { notices.emplace_back(sender, code); }
};

class MdiBaasTest : public testing::Test
{
protected:
    void SetUp() override
    {
        auto &env = MDIBaasEnvironment();
        // Starts from a default environment, so nothing set by an earlier test remains. The
        // lambdas read pdfAllowed and docFolder when they are called, so a test may change both
        // after SetUp.
        env = TMDIBaasEnvironment();
        env.SettingsFile = [this] { return tmp.filePath(QStringLiteral("tolvarini.ini")); };
        env.PdfEmailAllowed = [this] { return pdfAllowed; };
        env.CompanyDocSubDir = [this](const QString &) { return docFolder; };
        PrintConfirmEnvironment().UserSettingsFile
            = [this] { return tmp.filePath(QStringLiteral("tolvarini.ini")); };
        auto fake = std::make_unique<FakeMailer>();
        fake->sent = &sent;
        // The raw pointer is taken before ownership moves to SetMailer, so a test can still set
        // fail.
        mailer = fake.get();
        previousMailer = SetMailer(std::move(fake));
        area.resize(1000, 800);
        area.show();
    }
    void TearDown() override
    {
        // Closing a window writes its position to the settings file named by the environment, so
        // the windows go first and the environment is reset last.
        area.closeAllSubWindows();
        flushDeletes();
        SetMailer(std::move(previousMailer));
        MDIBaasEnvironment() = TMDIBaasEnvironment();
        PrintConfirmEnvironment() = TPrintConfirmEnvironment();
    }
    // No event loop runs in these tests, so without this a closed window would stay alive.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QString iniValue(const QString &key)
    {
        // The file is read anew at each call, from the section named after the window class; a
        // missing key gives an empty string.
        TIniFile ini(tmp.filePath(QStringLiteral("tolvarini.ini")));
        return ini.ReadString(QStringLiteral("TfmProovDok"), key, QString());
    }

    testsupport::TempDir tmp;
    bool pdfAllowed = true;
    QString docFolder;
    std::vector<SentMail> sent;
    FakeMailer *mailer = nullptr;
    std::unique_ptr<TMailer> previousMailer;
    QMdiArea area;
};

TEST_F(MdiBaasTest, PositionIsRememberedOnlyFromTheNormalState)
{
    auto *w = new TfmProovDok;
    QMdiSubWindow *frame = w->ShowInMdiArea(&area);
    // Four different numbers, so that a mixed-up edge or size would show.
    frame->setGeometry(30, 40, 320, 210);
    frame->close();
    flushDeletes();
    EXPECT_EQ(iniValue(QStringLiteral("FORMPOSLEFT")), "30");
    EXPECT_EQ(iniValue(QStringLiteral("FORMPOSWIDTH")), "320");

    // Reopened where it was left; a maximised close changes nothing.
    auto *again = new TfmProovDok;
    QMdiSubWindow *frame2 = again->ShowInMdiArea(&area);
    EXPECT_EQ(frame2->geometry(), QRect(30, 40, 320, 210));
    // Moved before it is maximised: had either the moved or the maximised geometry been stored,
    // the left edge would no longer read 30.
    frame2->move(90, 90);
    frame2->showMaximized();
    frame2->close();
    flushDeletes();
    EXPECT_EQ(iniValue(QStringLiteral("FORMPOSLEFT")), "30");
    EXPECT_EQ(iniValue(QStringLiteral("FORMPOSTOP")), "40");
}

TEST_F(MdiBaasTest, RefreshAndPrintCommands)
{
    PrintLog log;
    PrintCapture capture(log);
    auto *w = new TfmProovDok;
    w->ShowInMdiArea(&area);
    w->Vrskenda1->trigger();
    EXPECT_EQ(w->refreshes, 1);
    EXPECT_EQ(w->Vrskenda1->shortcut(), QKeySequence(Qt::Key_F5));

    // "Trüki" prints one copy without asking.
    w->Trki1->trigger();
    ASSERT_EQ(log.printed, std::vector<int> { 1 });

    // 0 copies asks; the dialog's count is printed, Cancel prints nothing.
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    // Modal answers are used in order: the first Print(0) gets 3 copies and the confirming button,
    // the second is cancelled, so the log grows by a single 3.
    boxes->answerModal([](QDialog &d) {
        d.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("3"));
        d.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
    });
    boxes->answerModal(ui::mrCancel);
    w->Print(0);
    w->Print(0);
    EXPECT_EQ(log.printed, (std::vector<int> { 1, 3 }));
    EXPECT_EQ(boxes->shown().at(0).title, "Arve 12");

    boxes->answerModal([&log](QDialog &d) {
        ++log.previews;
        d.accept();
    });
    w->Vaata1->trigger();
    EXPECT_EQ(log.previews, 1);

    // A window without its document type cannot confirm a print.
    w->overridesDocType = false;
    // A try block rather than EXPECT_THROW, because the message is checked too; FAIL covers the
    // case that nothing is thrown.
    try {
        w->Print(0);
        FAIL() << "no error";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), "TfmMDIBaas::GetDokTyyp(void) direct call");
    }
}

TEST_F(MdiBaasTest, SavePdfWritesTheReportAndAsksForAMissingFolder)
{
    auto *w = new TfmProovDok;
    w->ShowInMdiArea(&area);
    // Neither level exists yet, so docs has to be created along with docs/arved.
    docFolder = tmp.filePath(QStringLiteral("docs/arved"));
    const QString target = tmp.filePath(QStringLiteral("valjund.pdf"));

    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    // Yes goes to the folder question and the path to the file chooser after it, which is the
    // order shown() is checked in.
    boxes->answer(ui::mrYes).answerFile(target);
    w->SalvestaPDF1->trigger();
    ASSERT_EQ(boxes->shown().size(), 2u);
    EXPECT_EQ(boxes->shown()[0].text,
        QStringLiteral("Ei leia sihtkataloogi '%1'. Kas soovite selle luua?").arg(docFolder));
    EXPECT_TRUE(QDir(docFolder).exists());
    EXPECT_TRUE(boxes->shown()[1].save);
    // The proposed name is what GetDefaultFileName returns for ".pdf".
    EXPECT_EQ(boxes->shown()[1].value, "arve 12.pdf");
    QFile pdf(target);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    ASSERT_EQ(w->fileActions.size(), 1u);
    // A saved PDF is reported with kind 5; a sent mail, in the tests below, with 2.
    EXPECT_EQ(w->fileActions[0], std::make_pair(5, target));

    // Cancel at the folder question ends the command silently.
    boxes->clearShown();
    // Removed again, so that the question comes up a second time.
    QDir(docFolder).removeRecursively();
    boxes->answer(ui::mrCancel);
    w->SalvestaPDF1->trigger();
    EXPECT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(w->fileActions.size(), 1u);

    // A cancelled file chooser neither writes nor reports anything.
    docFolder.clear();
    boxes->cancelFile();
    w->SalvestaPDF1->trigger();
    EXPECT_EQ(w->fileActions.size(), 1u);
}

TEST_F(MdiBaasTest, MailHandsThePdfToTheMailer)
{
    auto *w = new TfmProovDok;
    w->ShowInMdiArea(&area);
    w->Saadaemailiga1->trigger();
    ASSERT_EQ(sent.size(), 1u);
    // A reference into the vector: the second mail below may move its elements, so m must not be
    // used after that.
    const TMailMessage &m = sent[0].message;
    EXPECT_EQ(m.Subject, "Arve 12");
    ASSERT_EQ(m.To.size(), 2);
    EXPECT_EQ(m.To[0].Address, "a@x.ee");
    EXPECT_EQ(m.To[1].Address, "b@x.ee");
    ASSERT_EQ(m.Attachments.size(), 1);
    EXPECT_EQ(m.Attachments[0].Name, "arve 12.pdf");
    EXPECT_TRUE(sent[0].firstAttachment.startsWith("%PDF"));
    // Without a body template the attachment's name is no body.
    EXPECT_TRUE(m.Body.isEmpty());
    EXPECT_FALSE(QFile::exists(m.Attachments[0].Path)) << "temporary PDF left behind";
    // Plain mailing passes kind 0; saving and mailing in one command passes 1.
    EXPECT_EQ(w->attachKinds, std::vector<int> { 0 });
    EXPECT_EQ(w->cleanups, 1);
    ASSERT_EQ(w->fileActions.size(), 1u);
    // The text lists the addresses used after the repeated one was dropped, joined with a comma
    // and a blank.
    EXPECT_EQ(w->fileActions[0], std::make_pair(2, QStringLiteral("a@x.ee, b@x.ee")));

    // The body template names the attachment.
    w->bodyTemplate = QStringLiteral("Manuses <#DOK_FAILI_NIMI#>");
    w->Saadaemailiga1->trigger();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].message.Body, "Manuses arve 12.pdf");
}

TEST_F(MdiBaasTest, FailedMailLeavesNoTemporaryPdf)
{
    // A folder of its own for the temporary files: other tests running
    // beside this one write theirs into the common one.
    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(own.path()));
    // Restores TMPDIR on each way out, a failed ASSERT included. Declared after own, it runs
    // before that folder is deleted.
    const auto restoreTmp = qScopeGuard([&savedTmp] {
        if (savedTmp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTmp);
    });
    // Makes sure the change took effect; otherwise the listings below would watch another folder.
    ASSERT_EQ(QDir::tempPath(), own.path());
    auto *w = new TfmProovDok;
    w->ShowInMdiArea(&area);
    // Listed after the window is shown, so a difference later on comes from the mail command.
    const QStringList before = QDir::temp().entryList(QDir::Files);
    mailer->fail = true;
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    boxes->answer(ui::mrOk);
    // The mailer's exception must not leave this call: the command turns it into a box.
    w->Saadaemailiga1->trigger();
    EXPECT_EQ(boxes->last().title, "Viga");
    EXPECT_EQ(boxes->last().text, "mail program missing");
    // The cleanup runs although Send threw, while no file action is reported for a mail that did
    // not go.
    EXPECT_EQ(w->cleanups, 1);
    EXPECT_TRUE(w->fileActions.empty());
    EXPECT_EQ(QDir::temp().entryList(QDir::Files), before);
}

TEST_F(MdiBaasTest, SaveAndMailSendsTheSavedFile)
{
    auto *w = new TfmProovDok;
    w->ShowInMdiArea(&area);
    const QString target = tmp.filePath(QStringLiteral("arve.pdf"));
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    boxes->answerFile(target);
    w->Salvestajasaadaemailiga1->trigger();
    ASSERT_EQ(sent.size(), 1u);
    // The mail carries the saved file itself, by its own path, rather than a temporary copy.
    EXPECT_EQ(sent[0].message.Attachments[0].Path, target);
    EXPECT_EQ(sent[0].message.Attachments[0].Name, "arve.pdf");
    EXPECT_TRUE(QFile::exists(target)) << "the saved file stays";
    EXPECT_EQ(w->attachKinds, std::vector<int> { 1 });
    // Two reports, in the order of the work: first the saving, then the mail.
    ASSERT_EQ(w->fileActions.size(), 2u);
    EXPECT_EQ(w->fileActions[0].first, 5);
    EXPECT_EQ(w->fileActions[1].first, 2);
}

TEST_F(MdiBaasTest, PdfMenuFollowsTheFlagAtCreationOnly)
{
    pdfAllowed = false;
    auto *w = new TfmProovDok;
    w->ShowInMdiArea(&area);
    EXPECT_FALSE(w->mnuPDF->menuAction()->isVisible());
    pdfAllowed = true;
    // A refresh must not bring the menu back; only a window opened after the change shows it.
    w->Vrskenda1->trigger();
    EXPECT_FALSE(w->mnuPDF->menuAction()->isVisible());
    auto *other = new TfmProovDok;
    other->ShowInMdiArea(&area);
    EXPECT_TRUE(other->mnuPDF->menuAction()->isVisible());
    EXPECT_FALSE(other->mnuTeabeSysteem->menuAction()->isVisible());
}

TEST_F(MdiBaasTest, LinkedWindowsHearOfEventsAndDestruction)
{
    auto *entry = new TfmProovDok;
    auto *report = new TfmProovDok;
    auto *other = new TfmProovDok;
    // Linking the same window twice counts once and linking a window to itself not at all, so
    // report and other make 2.
    entry->TrackComponent(report, 0);
    entry->TrackComponent(report, 0);
    entry->TrackComponent(entry, 0);
    entry->TrackComponent(other); // the one-argument form links
    EXPECT_EQ(entry->LinkedWindowCount(), 2);

    entry->NotifyLinkedWindows(lwnAccepted);
    ASSERT_EQ(report->notices.size(), 1u);
    // The notice names the sending window, and lwnAccepted arrives as 2.
    EXPECT_EQ(report->notices[0], std::make_pair(static_cast<QWidget *>(entry), 2));

    delete other; // a destroyed window leaves the list
    EXPECT_EQ(entry->LinkedWindowCount(), 1);
    // The order matters: entry has to go while report is alive to hear of it. The windows were
    // never put into the area, so the test deletes them itself.
    delete entry;
    ASSERT_EQ(report->notices.size(), 2u);
    EXPECT_EQ(report->notices[1].second, lwnDestroying);
    delete report;
}

// The window hands what it registers to the program's text export module,
// bound to itself and with the company's documents folder, once per binding;
// the module forgets the window with it. What the module writes is its own
// (tests/common/exchange).
TEST_F(MdiBaasTest, ExportHandsTheRegisteredDataToTheModule)
{
    testsupport::TxtExportRecorders exports;
    auto *w = new TfmProovDok;
    w->ShowInMdiArea(&area);
    docFolder = tmp.path();
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    // Both runs must reach the module, yet the dataset may be registered only once.
    w->Ekspordi1->trigger();
    w->Ekspordi1->trigger();
    testsupport::TxtExportRecorder &text = exports.text();
    EXPECT_EQ(text.executed, 2);
    EXPECT_EQ(text.BoundWindow(), w);
    ASSERT_EQ(text.DataSetCount(), 1);
    EXPECT_EQ(text.DataSetAt(0), &w->rows);
    EXPECT_TRUE(text.DefaultDir.startsWith(tmp.path())) << text.DefaultDir.toStdString();
    // The parent is the subwindow, and deleting it takes the window and its rows along. The
    // pointer w dangles from here on, so the module must have dropped both the window and the
    // dataset.
    delete w->parentWidget();
    EXPECT_EQ(text.BoundWindow(), nullptr);
    EXPECT_EQ(text.DataSetCount(), 0);
}

// The test sets state and author, the inputs that vary between the commands the information system
// button sends; the key is fixed.
class TfmProovKanne : public TfmProovDok
{
    Q_OBJECT
public:
    int state = 0;
    QString author;
    void FillTsKeys(QStringList &keys) override { keys << QStringLiteral("KANDE_NR=17"); }
    int GetTsDocState() override { return state; }
    QString GetInfoText() override { return author; }
};

TEST_F(MdiBaasTest, InformationSystemButtonFollowsTheDocumentState)
{
    QStringList sentLinks;
    auto &env = MDIBaasEnvironment();
    env.UserName = [] { return QStringLiteral("MARI"); };
    // False tells the button that there is no link yet, so it goes on to TsSendNew. The single key
    // from FillTsKeys arrives with a closing "&".
    env.TsFindLink = [](const QString &kind, const QString &keys, bool, int &, int &) {
        EXPECT_EQ(kind, "KANNE");
        EXPECT_EQ(keys, "KANDE_NR=17&");
        return false;
    };
    env.TsSendNew = [&](const QString &command, const QString &, const QString &, bool, const QString &title,
                        const QString &responder) { sentLinks << command + ":" + responder + ":" + title; };
    TfmProovKanne w;
    w.TsObjectKind = QStringLiteral("KANNE");
    // State, author and the expected command, responder and title, with MARI as the user. State 0
    // with JAAN names him as responder, blank included; state 2 with the user's own name and state
    // 5 leave the responder empty.
    const std::tuple<int, const char *, const char *> cases[] = { { 0, "JAAN ", "SELGITA:JAAN :Arve 12" },
        { 2, " MARI", "SELGITUS::Arve 12" }, { 5, "JAAN", "KYSIMUS::Arve 12" } };
    for (const auto &[state, author, expected] : cases) {
        w.state = state;
        w.author = QString::fromLatin1(author);
        w.btTSDokumendiLinkClick();
        // Each click adds one entry, so the last is this case's; value() gives an empty string
        // should there be none.
        EXPECT_EQ(sentLinks.value(sentLinks.size() - 1).toStdString(), expected);
    }
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    boxes->answer(ui::mrOk).answer(ui::mrOk);
    w.state = 7;
    w.btTSDokumendiLinkClick();
    EXPECT_EQ(boxes->last().text, "Sobimatu dokumendi seisund");
    w.mnuNaitaTSInfotClick();
    EXPECT_EQ(boxes->last().text, "'Arve 12' kohta teabesüsteemis info puudub !");
    // Three from the table above: neither state 7 nor the information command sent anything.
    EXPECT_EQ(sentLinks.size(), 3);
}

TEST_F(MdiBaasTest, ServiceJobsOnlyForOwnEmployees)
{
    std::vector<TServiceRegistration> registered;
    auto &env = MDIBaasEnvironment();
    env.RegisterService = [&](const TServiceRegistration &r) {
        registered.push_back(r);
        return 42;
    };
    TfmProovDok w;
    // UserIsOwnEmployee is not set yet, and without it the job is refused with 0 although the
    // service hook is there.
    EXPECT_EQ(w.RegisterServiceJob(QStringLiteral("KONS"), QStringLiteral("Nõu"), QDate(2024, 1, 5), 2), 0);
    bool own = true;
    env.UserIsOwnEmployee = [&] { return own; };
    EXPECT_EQ(w.RegisterServiceJob(QString(), QString(), QDate(), 1), 0) << "a job without a code is refused";
    EXPECT_EQ(w.RegisterServiceJob(QStringLiteral("KONS"), QStringLiteral("Nõu"), QDate(2024, 1, 5), 2), 42);
    // Of the three calls only the last may reach the hook, whose 42 comes back to the caller.
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered[0].Name, "Nõu");
    EXPECT_EQ(registered[0].Quantity, 2);
}

TEST(MdiBaasColumns, ExplicitWidthsFollowTheScreenResolution)
{
    // Widths are meant for 96 dots per inch and scale with the resolution: 100 * 144 / 96 = 150,
    // while 33 * 120 / 96 = 41.25 becomes 41.
    EXPECT_EQ(ScaleColumnWidth(100, 144), 150);
    EXPECT_EQ(ScaleColumnWidth(75, 96), 75);
    EXPECT_EQ(ScaleColumnWidth(33, 120), 41);
}

} // namespace

#include "mdibaas_test.moc"
