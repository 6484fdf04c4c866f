/*
 * Gives document windows a common life cycle and the commands of a document menu: print, preview,
 * export, PDF by file or mail, and links to an information system. A window is built in two steps:
 * the constructor makes the menu, and AfterConstruction, run once before the first show, loads the
 * settings and calls the hooks of the derived window. Menu commands run inside guarded, which
 * shows an error instead of letting it out into Qt. What depends on the program is reached through
 * the functions in MDIBaasEnvironment, which may be empty and are tested before a call. Printing
 * and PDF export both start from CanPrint and CreateReport, and the mail commands share
 * HSimpleMapi1, which is cleared before each mail.
 */
#include "common/shell/mdibaas.h"

#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/inifiles.h"
#include "common/shell/language.h"
#include "common/shell/linkmessenger.h"
#include "common/shell/mailer.h"
#include "common/shell/munlanguage.h"
#include "common/shell/pdfexport.h"
#include "common/shell/printconfirm.h"
#include "common/shell/savecomplist.h"
#include "common/shell/streamstring.h"
#include "platform/db/dataset.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/report/report.h"
#include "platform/rtl/hooks.h"
#include "platform/ui/uiservice.h"
#include "platform/ui/windowfit.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

TMDIBaasEnvironment &MDIBaasEnvironment()
{
    // Made on the first call, so other static objects can use it whatever the order in which they
    // are initialised.
    static TMDIBaasEnvironment env;
    return env;
}

// Installed by the program that makes the windows these reach.
static const rtl::THookList mdiBaasHooks(QStringLiteral("shell"),
    { { "SettingsFile", [] { return bool(MDIBaasEnvironment().SettingsFile); } },
        { "PdfEmailAllowed", [] { return bool(MDIBaasEnvironment().PdfEmailAllowed); } },
        { "CompanyDocSubDir", [] { return bool(MDIBaasEnvironment().CompanyDocSubDir); } },
        { "UserIsOwnEmployee", [] { return bool(MDIBaasEnvironment().UserIsOwnEmployee); } },
        { "UserName", [] { return bool(MDIBaasEnvironment().UserName); } },
        { "EmailTemplateTag", [] { return bool(MDIBaasEnvironment().EmailTemplateTag); } },
        { "RegisterService", [] { return bool(MDIBaasEnvironment().RegisterService); } },
        { "TsLinksEnabled", [] { return bool(MDIBaasEnvironment().TsLinksEnabled); } },
        { "TsFindLink", [] { return bool(MDIBaasEnvironment().TsFindLink); } },
        { "TsOpenLink", [] { return bool(MDIBaasEnvironment().TsOpenLink); } },
        { "TsSendNew", [] { return bool(MDIBaasEnvironment().TsSendNew); } },
        { "SortGridByColumn", [] { return bool(MDIBaasEnvironment().SortGridByColumn); } },
        { "CompanyDatabase", [] { return bool(MDIBaasEnvironment().CompanyDatabase); } } });

int ScaleColumnWidth(int width, int pixelsPerInch)
{
    // The product is taken in 64 bits so that it cannot overflow, and the division cuts the
    // fraction off: 75 at 120 pixels per inch gives 9000 / 96 = 93.
    return int(qint64(width) * pixelsPerInch / 96);
}

// --- the window base -------------------------------------------------------------

TfmMDIBaas::TfmMDIBaas(QWidget *parent)
    : QWidget(parent)
{
    munLanguage1 = new TmunLanguage(this, &TfmMDIBaas::staticMetaObject);
    setObjectName(QStringLiteral("fmMDIBaas"));
    setWindowTitle(QStringLiteral("fmMDIBaas"));
    SetDesktopFont(this);

    m_clientLayout = new QVBoxLayout(this);
    m_clientLayout->setContentsMargins(0, 0, 0, 0);
    m_clientLayout->setSpacing(0);
    buildMenu();
    m_clientLayout->setMenuBar(MainMenu1);

    // Never shown: it only carries the position and size of the frame to and from the settings.
    // The frame itself cannot be registered here, as it is not known until the window is put into
    // an MDI area or shown alone.
    m_formPos = std::make_unique<QWidget>();
    m_formPos->setObjectName(QStringLiteral("FORMPOS"));
    // The file is passed as a function, not as a name, because a virtual call made in this
    // constructor would not reach a derived window's GetSettingsFile.
    m_saveCompList = std::make_unique<TSaveCompList>([this] { return GetSettingsFile(); }, this);

    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmMDIBaas::~TfmMDIBaas()
{
    // The list holds a plain pointer to m_formPos, so it goes first, whatever the order of the
    // members.
    m_saveCompList.reset();
    // The exporters keep pointers to this window's datasets.
    ForgetTxtExportForm(this);
    // The derived part of this window is already gone here, so a receiver of lwnDestroying may use
    // the pointer to drop its references but not as the derived class. The list is copied for the
    // reason given in NotifyLinkedWindows.
    if (!QCoreApplication::closingDown() && m_linked) {
        const auto linked = *m_linked;
        for (const QPointer<TfmMDIBaas> &w : linked)
            if (w) w->LinkedWindowNotify(this, lwnDestroying);
    }
    m_linked.reset();
}

void TfmMDIBaas::buildMenu()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    Dokument1 = MainMenu1->addMenu(QStringLiteral("&Dokument"));
    Dokument1->setObjectName(QStringLiteral("Dokument1"));

    // Makes a menu entry whose handler runs inside guarded, so an exception from a command ends in
    // a message box and does not pass through Qt's signal delivery.
    auto item = [this](QMenu *menu, const char *name, const QString &text, void (TfmMDIBaas::*handler)()) {
        QAction *a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this,
            [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
        return a;
    };
    Trki1 = item(Dokument1, "Trki1", QStringLiteral("Trüki"), &TfmMDIBaas::Trki1Click);
    Trki1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    Vaata1 = item(Dokument1, "Vaata1", QStringLiteral("Eelvaade"), &TfmMDIBaas::Vaata1Click);
    Vrskenda1 = item(Dokument1, "Vrskenda1", QStringLiteral("Värskenda"), &TfmMDIBaas::Vrskenda1Click);
    Vrskenda1->setShortcut(QKeySequence(Qt::Key_F5));
    // Every MDI child has these keys: they act in the window that has the
    // focus, not across the main window.
    for (QAction *a : { Trki1, Vrskenda1 }) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The shortcut context counts from the widgets that own the action. Being in the menu
        // alone would not tie the key to this window and its children.
        addAction(a);
    }
    Ekspordi1 = item(Dokument1, "Ekspordi1", QStringLiteral("Ekspordi"), &TfmMDIBaas::Ekspordi1Click);
    mnuPDF = Dokument1->addMenu(QStringLiteral("PDF"));
    mnuPDF->setObjectName(QStringLiteral("mnuPDF"));
    SalvestaPDF1
        = item(mnuPDF, "SalvestaPDF1", QStringLiteral("Salvesta PDF..."), &TfmMDIBaas::SalvestaPDF1Click);
    Saadaemailiga1 = item(
        mnuPDF, "Saadaemailiga1", QStringLiteral("Saada e-postiga..."), &TfmMDIBaas::Saadaemailiga1Click);
    Salvestajasaadaemailiga1 = item(mnuPDF, "Salvestajasaadaemailiga1",
        QStringLiteral("Salvesta ja saada e-postiga..."), &TfmMDIBaas::Salvestajasaadaemailiga1Click);
    mnuSepTsLingidBefore = Dokument1->addSeparator();
    mnuSepTsLingidBefore->setObjectName(QStringLiteral("mnuSepTsLingidBefore"));
    mnuTeabeSysteem = Dokument1->addMenu(QStringLiteral("Teabesüsteem"));
    mnuTeabeSysteem->setObjectName(QStringLiteral("mnuTeabeSysteem"));
    mnuNaitaTSInfot = item(
        mnuTeabeSysteem, "mnuNaitaTSInfot", QStringLiteral("Näita infot"), &TfmMDIBaas::mnuNaitaTSInfotClick);
    mnuUusInfoKild = mnuTeabeSysteem->addMenu(QStringLiteral("Uus infokild"));
    mnuUusInfoKild->setObjectName(QStringLiteral("mnuUusInfoKild"));
    mnuUusTSKysimus = item(
        mnuUusInfoKild, "mnuUusTSKysimus", QStringLiteral("Uus küsimus"), &TfmMDIBaas::mnuUusTSKysimusClick);
    mnuUusTSKysimus->setVisible(false);
    mnuUusTSSelgituseNoue = item(mnuUusInfoKild, "mnuUusTSSelgituseNoue",
        QStringLiteral("Uus selgituse nõudmine"), &TfmMDIBaas::mnuUusTSSelgituseNoueClick);
    mnuUusTSSelgitus = item(mnuUusInfoKild, "mnuUusTSSelgitus", QStringLiteral("Uus selgitus"),
        &TfmMDIBaas::mnuUusTSSelgitusClick);
    mnuUusTSYlesanne = item(mnuUusInfoKild, "mnuUusTSYlesanne", QStringLiteral("Uus ülesanne"),
        &TfmMDIBaas::mnuUusTSYlesanneClick);
    mnuUusTSInstruktsioon = item(mnuUusInfoKild, "mnuUusTSInstruktsioon", QStringLiteral("Uus instruktsioon"),
        &TfmMDIBaas::mnuUusTSInstruktsioonClick);
    mnuUusTSInstruktsioon->setVisible(false);
    mnuKopeeriTSLink = item(mnuTeabeSysteem, "mnuKopeeriTSLink",
        QStringLiteral("Kopeeri link lõikepuhvrisse"), &TfmMDIBaas::mnuKopeeriTSLinkClick);
}

// Shows the window in the area, or as a window of its own when area is null; only the first case
// has a frame to return. Closing the frame deletes it together with this window, so callers must
// not keep a plain pointer past that.
QMdiSubWindow *TfmMDIBaas::ShowInMdiArea(QMdiArea *area)
{
    if (!area) {
        AfterConstruction();
        ui::fitWindow(*this);
        show();
        return nullptr;
    }
    // The frame comes before AfterConstruction, which reads and restores the geometry of
    // FrameWindow; without it the saved position would go to the inner widget. Showing comes last,
    // so the window appears already in its place.
    QMdiSubWindow *frame = area->addSubWindow(this);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    AfterConstruction();
    ui::fitWindow(*frame);
    frame->show();
    return frame;
}

void TfmMDIBaas::BringToFront()
{
    auto *frame = qobject_cast<QMdiSubWindow *>(FrameWindow());
    // The area keeps its own active child, so an MDI window is activated through it; showing and
    // raising the frame does for a window that stands alone.
    if (frame && frame->mdiArea()) frame->mdiArea()->setActiveSubWindow(frame);
    FrameWindow()->show();
    FrameWindow()->raise();
}

QWidget *TfmMDIBaas::FrameWindow() const
{
    // Inside an MDI area the parent is the subwindow that has the title bar and the position; in
    // all other cases the window is its own frame.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget())) return frame;
    return const_cast<TfmMDIBaas *>(this);
}

bool TfmMDIBaas::WindowStateNormal() const
{
    // Tested bit by bit, since the state can also hold Qt::WindowActive and would then differ from
    // Qt::WindowNoState in a normal window.
    return !(
        FrameWindow()->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

void TfmMDIBaas::syncFormPosFromFrame()
{
    QWidget *frame = FrameWindow();
    m_formPos->move(frame->pos());
    m_formPos->resize(frame->size());
}

void TfmMDIBaas::syncFormPosToFrame()
{
    QWidget *frame = FrameWindow();
    // Qt takes an explicit move as placement by the program. With no difference the frame is left
    // alone, so a window without a saved position is still placed by the area or the desktop.
    if (m_formPos->pos() != frame->pos()) frame->move(m_formPos->pos());
    if (m_formPos->size() != frame->size()) frame->resize(m_formPos->size());
}

// Second step of construction, when virtual calls reach the derived window. Runs from
// ShowInMdiArea or from the first show, whichever comes first; later calls do nothing.
void TfmMDIBaas::AfterConstruction()
{
    if (m_constructed) return;
    // Set before the work starts, so that a show caused by one of the steps below does not start
    // them again.
    m_constructed = true;
    // Asked here rather than in the constructor, so that derived windows'
    // answers count; the PDF menu keeps the answer for the window's life.
    const auto &env = MDIBaasEnvironment();
    const bool links = env.TsLinksEnabled && env.TsLinksEnabled();
    mnuTeabeSysteem->menuAction()->setVisible(links);
    mnuSepTsLingidBefore->setVisible(links);
    mnuPDF->menuAction()->setVisible(PdfAllowed());
    RestoreFormPos();

    guarded([this] { BeforeSettingsLoad(); });
    // The present geometry goes in first, so values the settings do not supply stay equal to the
    // frame's and change nothing.
    syncFormPosFromFrame();
    guarded([this] { m_saveCompList->LoadFromIni(GetFormKey()); });
    // A frame that is maximised, minimised or full screen keeps its state; moving it would mix the
    // saved normal geometry into that.
    if (WindowStateNormal()) syncFormPosToFrame();
    // Comes after the settings, so a derived window finds its controls as they were restored, and
    // can still change them before the first show.
    FormCreate();

    const int ppi = logicalDpiX();
    if (ppi != 96) {
        for (QTableView *grid : findChildren<QTableView *>()) {
            QHeaderView *h = grid->horizontalHeader();
            // A column still at the header's default width is left alone; only widths that differ
            // from it are scaled.
            for (int c = 0; c < h->count(); ++c)
                if (h->sectionSize(c) != h->defaultSectionSize())
                    h->resizeSection(c, ScaleColumnWidth(h->sectionSize(c), ppi));
        }
    }
}

void TfmMDIBaas::showEvent(QShowEvent *event)
{
    // Catches a window that is shown directly and not through ShowInMdiArea.
    if (!m_constructed) AfterConstruction();
    QWidget::showEvent(event);
}

void TfmMDIBaas::closeEvent(QCloseEvent *event)
{
    // Starts as false, so a FormCloseQuery that ends in an error keeps the window open.
    bool canClose = false;
    guarded([&] { canClose = FormCloseQuery(); });
    if (!canClose) {
        event->ignore();
        return;
    }
    // The decision to close has been made: an error while saving the settings is shown, but the
    // window still closes.
    guarded([this] { FormClose(); });
    event->accept();
}

// The boundary for exceptions: code called by Qt's event loop must not let one out, so handlers,
// close steps and settings loading go through here. The caller does not learn that the action
// failed, and must set its result beforehand if that matters.
void TfmMDIBaas::guarded(const std::function<void()> &action)
{
    try {
        action();
    } catch (...) {
        ui::showCurrentException();
    }
}

QAction *TfmMDIBaas::AddDocumentCommand(
    const char *name, const QString &caption, const QKeySequence &shortcut, std::function<void()> handler)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    addAction(action);
    // Inserted before the present first entry, so of several added commands the last one stands on
    // top. In an empty menu value(0) is null and the entry is appended.
    Dokument1->insertAction(Dokument1->actions().value(0), action);
    connect(action, &QAction::triggered, this, [this, handler = std::move(handler)] { guarded(handler); });
    return action;
}

bool TfmMDIBaas::FormCloseQuery()
{
    return true;
}

void TfmMDIBaas::FormClose()
{
    // Only a normal window writes its settings. Closed while maximised or minimised, it leaves
    // everything saved earlier as it was, the other registered controls included.
    if (!WindowStateNormal()) return;
    syncFormPosFromFrame();
    m_saveCompList->SaveToIni(GetFormKey());
}

void TfmMDIBaas::CloseQueryEnded(bool)
{
}

void TfmMDIBaas::BeforeSettingsLoad()
{
}

void TfmMDIBaas::FormCreate()
{
}

// --- virtual operations ------------------------------------------------------------

bool TfmMDIBaas::CanPrint()
{
    return true;
}

std::unique_ptr<TfmBaasQReport> TfmMDIBaas::CreateReport()
{
    return std::make_unique<TfmBaasQReport>();
}

// Prints the report with the count from ConfirmPrint when AskCopies allows the question. Print(0)
// opens the dialog: an answer of 3 prints three copies, a cancel returns 0 and prints nothing. The
// report's own copy count is put back afterwards.
void TfmMDIBaas::Print(int copies)
{
    if (!CanPrint()) return;
    std::unique_ptr<TfmBaasQReport> report = CreateReport();
    if (!report) return;
    int &reportCopies = report->QuickRep1->PrinterSettings.Copies;
    if (AskCopies()) {
        const int saved = reportCopies;
        const int count = ConfirmPrint(copies, report.get());
        if (count > 0) {
            reportCopies = count;
            report->QuickRep1->Print();
        }
        reportCopies = saved;
    } else {
        // Without the question, a count of zero or less leaves the number set in the report
        // itself.
        if (copies > 0) reportCopies = copies;
        report->QuickRep1->Print();
    }
}

int TfmMDIBaas::ConfirmPrint(int copies, TfmBaasQReport *report)
{
    // A given count is the answer already. The type and kind are then not asked for, so a window
    // that does not override GetDokTyyp and GetTehLiik can still print.
    if (copies > 0) return copies;
    // The document type first: a window without one is told so by its name.
    const QString dokTyyp = GetDokTyyp();
    const QString tehLiik = GetTehLiik();
    TfmPrintConfirmQR dialog(
        this, dokTyyp, tehLiik, report ? report->QuickRep1 : nullptr, Caption(), QString());
    return ui::execModal(&dialog) == ui::mrOk ? dialog.GetCopies() : 0;
}

// ConfirmPrint for a report that is not a TfmBaasQReport: the dialog gets the printer setup
// directly. Zero again means cancelled.
int TfmMDIBaas::ConfirmDesignedPrint(int copies, IReportPrinterSetup *printerDialog)
{
    if (copies > 0) return copies;
    const QString dokTyyp = GetDokTyyp();
    const QString tehLiik = GetTehLiik();
    TfmPrintConfirmQR dialog(this, dokTyyp, tehLiik, printerDialog, Caption(), QString());
    return ui::execModal(&dialog) == ui::mrOk ? dialog.GetCopies() : 0;
}

void TfmMDIBaas::Preview()
{
    if (!CanPrint()) return;
    std::unique_ptr<TfmBaasQReport> report = CreateReport();
    if (report) report->QuickRep1->Preview();
}

QString TfmMDIBaas::GetDokTyyp()
{
    // A window that lets the print dialog open must override this and GetTehLiik; the error names
    // the function that was reached without an override.
    throw EAppError(QStringLiteral("TfmMDIBaas::GetDokTyyp(void) direct call"));
}

QString TfmMDIBaas::GetTehLiik()
{
    throw EAppError(QStringLiteral("TfmMDIBaas::GetTehLiik(void) direct call"));
}

bool TfmMDIBaas::AskCopies()
{
    return true;
}

QString TfmMDIBaas::GetSettingsFile()
{
    const auto &env = MDIBaasEnvironment();
    return env.SettingsFile ? env.SettingsFile() : GetIniFileName();
}

QString TfmMDIBaas::GetFormKey()
{
    // The run-time class name gives each window class its own settings. A derived class without
    // Q_OBJECT reports the name of its base and so shares the key with it.
    return QString::fromLatin1(metaObject()->className());
}

void TfmMDIBaas::RestoreFormPos()
{
    // Calling this again must not register the same widget twice under FORMPOS.
    if (!m_saveCompList->FindControl(m_formPos.get()))
        m_saveCompList->AddControl(m_formPos.get(), QStringLiteral("FORMPOS"), QString());
}

bool TfmMDIBaas::PrepareExport(TBaasTxtExport &)
{
    return true;
}

// Writes the report to the named file. False can come without an error, when printing is refused,
// there is no report or the filter reports failure, so a caller must test the answer before it
// uses the file.
bool TfmMDIBaas::ExportPdf(const QString &fileName, bool)
{
    if (!CanPrint()) return false;
    std::unique_ptr<TfmBaasQReport> report = CreateReport();
    if (!report) return false;
    report->QuickRep1->Prepare();
    TMyHourGlass wait;
    TMyQrPdfExportFilter filter(fileName);
    // The filter's answer, not the file: a failed export can leave one behind.
    const bool written = report->QuickRep1->ExportToFilter(filter);
    report->QuickRep1->ClearPages();
    return written;
}

QString TfmMDIBaas::GetMailSubject()
{
    if (MailSubjectTemplate.isEmpty()) return Caption();
    return ExpandTemplate(MailSubjectTemplate, QString());
}

QString TfmMDIBaas::GetMailRecipient()
{
    return QString();
}

QString TfmMDIBaas::GetMailBody(const QString &fileName)
{
    // With no template the bare file name is returned; bodyOrEmpty recognises it later and sends
    // an empty body.
    if (MailBodyTemplate.isEmpty()) return fileName;
    return ExpandTemplate(MailBodyTemplate, fileName);
}

QString TfmMDIBaas::GetDefaultFileName(const QString &)
{
    return QString();
}

// Clears what an earlier mail left in the fields. An override that returns false stops the mail
// command before a file is made or asked for.
bool TfmMDIBaas::ResetMailFields()
{
    MailBodyTemplate.clear();
    MailSubjectTemplate.clear();
    MailRecipients.clear();
    return true;
}

// Replaces the tags between "<#" and "#>". DOK_FAILI_NIMI, in upper or lower case, is answered
// here with fileName, which is empty when the subject is expanded; other tags go to the program's
// EmailTemplateTag.
QString TfmMDIBaas::ExpandTemplate(const QString &templ, const QString &fileName)
{
    const auto &env = MDIBaasEnvironment();
    return ExpandTags(
        templ,
        [&](const QString &tag, bool &found) -> QString {
            if (tag.compare(QLatin1String("DOK_FAILI_NIMI"), Qt::CaseInsensitive) == 0) {
                found = true;
                return fileName;
            }
            // Cleared before the hook runs, so a tag counts as known only when the hook says so.
            found = false;
            return env.EmailTemplateTag ? env.EmailTemplateTag(tag, found) : QString();
        },
        QStringLiteral("<#"), QStringLiteral("#>"));
}

void TfmMDIBaas::fillMailRecipients()
{
    // Recipients set in MailRecipients win over the window's own GetMailRecipient. With neither,
    // the mail goes out without an address and the user can fill it in.
    QString text = MailRecipients.isEmpty() ? GetMailRecipient() : MailRecipients;
    if (text.isEmpty()) return;
    text = ListContainsWord(text);
    // "x, y" gives two recipients, x and y, with the spaces trimmed.
    if (text.contains(QLatin1Char(','))) {
        for (const QString &part : text.split(QLatin1Char(','))) {
            const QString address = part.trimmed();
            HSimpleMapi1.AddRecipient(address);
        }
    } else {
        HSimpleMapi1.AddRecipient(text);
    }
}

namespace
{
// The addresses as the mail went out: one per recipient, in its order.
QString recipientText(const THSimpleMapi &mail)
{
    QStringList list;
    for (const TMailRecipient &r : mail.BuildMessage().To)
        list << r.Address;
    return list.join(QStringLiteral(", "));
}

QString bodyOrEmpty(const QString &body, const QString &attachmentName)
{
    // A body equal to the attachment's name is only GetMailBody's answer for a missing template,
    // so it counts as no text.
    return !body.isEmpty() && body != attachmentName ? body : QString();
}

// Runs at the end of a mail action, also when an error leaves it.
struct AtExit {
    std::function<void()> action;
    ~AtExit()
    {
        // Runs in a destructor, so the action must not throw: during another exception, or even
        // without one, that would end the program.
        if (action) action();
    }
};
} // namespace

void TfmMDIBaas::SendPdfByMail()
{
    if (!ResetMailFields()) return;
    const QString tempFolder = QDir::tempPath();
    if (tempFolder.isEmpty()) return;
    QString tempFile;
    if (!MakeTempFileName(tempFolder, tempFile)) return;
    // The temporary file goes when this method ends, whatever the way out. The mailer must have
    // read or copied it by the time Send returns, as TXdgEmailMailer does.
    AtExit removeTemp { [tempFile] {
        if (QFile::exists(tempFile)) QFile::remove(tempFile);
    } };
    if (!ExportPdf(tempFile, true)) return;

    // Declared after removeTemp and therefore run before it: the window cleans up its attachments
    // while the PDF still exists.
    AtExit afterMail { [this] { CleanupMailAttachments(); } };
    HSimpleMapi1.Clear();
    // Only the last part of the default name is used, never a folder. If it is empty, the
    // temporary name serves: "ab12.tmp" becomes "ab12.pdf".
    QString attachmentName = QFileInfo(GetDefaultFileName(QStringLiteral(".pdf"))).fileName();
    if (attachmentName.isEmpty())
        attachmentName = QFileInfo(tempFile).completeBaseName() + QStringLiteral(".pdf");
    HSimpleMapi1.Subject = GetMailSubject();
    fillMailRecipients();
    HSimpleMapi1.AddAttachment(tempFile, attachmentName);
    AddMailAttachments(0);
    HSimpleMapi1.Body = bodyOrEmpty(GetMailBody(attachmentName), attachmentName);
    // A mail that was not taken leaves no record and registers no job.
    if (HSimpleMapi1.Send()) {
        AfterFileAction(2, recipientText(HSimpleMapi1));
        RegisterServiceJob(QString(), QString(), QDate(), 1);
    }
}

void TfmMDIBaas::AfterFileAction(int, const QString &)
{
}

bool TfmMDIBaas::PdfAllowed()
{
    // A program that does not install the hook has no PDF menu.
    const auto &env = MDIBaasEnvironment();
    return env.PdfEmailAllowed && env.PdfEmailAllowed();
}

void TfmMDIBaas::Refresh()
{
}

// --- non-virtual operations ----------------------------------------------------------

void TfmMDIBaas::PrintText(bool preview)
{
    if (!CanPrint()) return;
    TBaasTxtPrintExport *exporter = TxtPrintExportModule();
    if (!exporter) return;
    // The exporter keeps its state between calls, so the title and parameters of the previous
    // print are replaced first.
    exporter->ReportTitle = Caption();
    exporter->ReportParams.clear();
    if (exporter->SetForm(this) && !PrepareExport(*exporter)) {
        // Half a registration must not stand for the window next time.
        exporter->SetForm(nullptr);
        return;
    }
    if (preview)
        exporter->Preview();
    else
        exporter->Print();
}

// Registers a service job for the user's work on this document. Returns 0 when nothing was
// registered: the user is not an own employee, FillServiceRegistration refused, or a hook is not
// installed.
int TfmMDIBaas::RegisterServiceJob(
    const QString &code, const QString &text, const QDate &date, double quantity)
{
    const auto &env = MDIBaasEnvironment();
    if (!env.UserIsOwnEmployee || !env.UserIsOwnEmployee()) return 0;
    TServiceRegistration job;
    job.Code = code;
    job.Name = text;
    job.Date = date;
    job.Quantity = quantity;
    if (!FillServiceRegistration(job)) return 0;
    return env.RegisterService ? env.RegisterService(job) : 0;
}

void TfmMDIBaas::NotifyLinkedWindows(int code)
{
    if (!m_linked) return;
    // A copy is walked because a receiver may close windows, and their destroyed signal changes or
    // even frees m_linked through TrackComponent. The QPointers in the copy turn null for windows
    // that went meanwhile.
    const auto linked = *m_linked;
    for (const QPointer<TfmMDIBaas> &w : linked)
        if (w) w->LinkedWindowNotify(this, code);
}

// Adds a window to the linked ones when operation is 0 and removes it for any other value. The
// link goes one way: the other window does not learn of this one.
void TfmMDIBaas::TrackComponent(QObject *component, int operation)
{
    if (operation == 0) {
        auto *window = qobject_cast<TfmMDIBaas *>(component);
        if (!window || window == this) return;
        if (!m_linked) m_linked = std::make_unique<QList<QPointer<TfmMDIBaas>>>();
        // A second entry would notify the window twice.
        if (m_linked->contains(window)) return;
        m_linked->append(window);
        connect(window, &QObject::destroyed, this, [this](QObject *gone) { TrackComponent(gone, 1); });
        return;
    }
    if (!m_linked) return;
    // When destroyed arrives, the object is no longer a TfmMDIBaas and its QPointer may already be
    // null. So the bare address is compared, without a cast, and null entries go as well.
    m_linked->removeIf([component](const QPointer<TfmMDIBaas> &w) {
        return w.isNull() || static_cast<QObject *>(w.data()) == component;
    });
    // A null m_linked stands for no links, so an empty list is not kept.
    if (m_linked->isEmpty()) m_linked.reset();
}

QString TfmMDIBaas::tsKeyText()
{
    return ParamsToLinkText(&GetTsKeys());
}

bool TfmMDIBaas::FindTsLink(int &item, int &forum)
{
    // Both are zero whenever no link is found. An error in the lookup is shown here and then
    // counts as not found.
    item = forum = 0;
    const auto &env = MDIBaasEnvironment();
    if (!env.TsFindLink) return false;
    try {
        return env.TsFindLink(TsObjectKind, tsKeyText(), TsPrimary, item, forum);
    } catch (...) {
        ui::showCurrentException();
        return false;
    }
}

bool TfmMDIBaas::OpenTsLink()
{
    int item = 0, forum = 0;
    if (!FindTsLink(item, forum)) return false;
    const auto &env = MDIBaasEnvironment();
    if (env.TsOpenLink) env.TsOpenLink(item, forum);
    // Tells that a link exists, even when the program has no hook to open it.
    return true;
}

void TfmMDIBaas::sendTs(const QString &command, const QString &responder)
{
    const auto &env = MDIBaasEnvironment();
    if (env.TsSendNew)
        env.TsSendNew(command, TsObjectKind, tsKeyText(), TsPrimary, GetMailSubject(), responder);
}

QString TfmMDIBaas::SavePdfFile()
{
    if (!CanPrint()) return QString();
    const auto &env = MDIBaasEnvironment();
    QString folder = env.CompanyDocSubDir ? env.CompanyDocSubDir(GetDocSubDir()) : QString();
    // Yes creates the folder, No goes on without one and Cancel gives up the save. If the folder
    // cannot be made, the dialog opens without it, so the user can still choose a place.
    if (!folder.isEmpty() && !QDir(folder).exists()) {
        const int answer = ui::messageBox(ui::mtConfirmation, ui::titleConfirm(),
            _("Ei leia sihtkataloogi '%s'. Kas soovite selle luua?").replace(QLatin1String("%s"), folder),
            ui::mbYesNoCancel);
        if (answer == ui::mrYes) {
            if (!QDir().mkpath(folder)) folder.clear();
        } else if (answer == ui::mrNo) {
            folder.clear();
        } else {
            return QString();
        }
    }
    QString path;
    if (!PdfSaveAsksFolder()) {
        ui::FileRequest request;
        request.mode = ui::FileRequest::Save;
        request.caption = _("Salvesta PDF...");
        request.folder = folder;
        request.fileName = GetDefaultFileName(QStringLiteral(".pdf"));
        request.filter = QStringLiteral("*.pdf|*.pdf");
        request.defaultExt = QStringLiteral("pdf");
        request.overwritePrompt = true;
        const ui::FileChoice choice = ui::chooseFile(request);
        if (!choice.accepted || choice.files.isEmpty()) return QString();
        path = choice.files.first();
    } else {
        // In this branch path is a folder and not a file, so a window that answers true to
        // PdfSaveAsksFolder needs an ExportPdf that can take one.
        path = folder;
        if (!ui::GetFolder(_("Salvesta PDF: sihtkataloogi valik"), path)) return QString();
    }
    return ExportPdf(path, false) ? path : QString();
}

// --- handlers ---------------------------------------------------------------------------

void TfmMDIBaas::Trki1Click()
{
    // A count above zero ends ConfirmPrint at once, so the menu prints one copy without the
    // dialog.
    Print(1);
}

void TfmMDIBaas::Vaata1Click()
{
    Preview();
}

void TfmMDIBaas::Vrskenda1Click()
{
    Refresh();
}

void TfmMDIBaas::Ekspordi1Click()
{
    if (!CanPrint()) return;
    TBaasTxtExport *exporter = TxtExportModule();
    if (!exporter) return;
    const auto &env = MDIBaasEnvironment();
    exporter->DefaultDir = env.CompanyDocSubDir ? env.CompanyDocSubDir(GetDocSubDir()) : QString();
    // PrepareExport is needed only when SetForm answers true; if it then refuses, the form is
    // taken out again, as in PrintText.
    if (exporter->SetForm(this) && !PrepareExport(*exporter)) {
        exporter->SetForm(nullptr);
        return;
    }
    exporter->Execute();
}

void TfmMDIBaas::SalvestaPDF1Click()
{
    const QString path = SavePdfFile();
    if (path.isEmpty()) return;
    AfterFileAction(5, path);
    RegisterServiceJob(QString(), QString(), QDate(), 1);
}

void TfmMDIBaas::Saadaemailiga1Click()
{
    SendPdfByMail();
}

void TfmMDIBaas::Salvestajasaadaemailiga1Click()
{
    if (!ResetMailFields()) return;
    const QString path = SavePdfFile();
    // SavePdfFile can return a folder, which cannot be attached; the command then ends here and no
    // mail is made.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return;
    AfterFileAction(5, path);
    AtExit afterMail { [this] { CleanupMailAttachments(); } };
    HSimpleMapi1.Clear();
    HSimpleMapi1.Subject = GetMailSubject();
    fillMailRecipients();
    const QString name = QFileInfo(path).fileName();
    HSimpleMapi1.AddAttachment(path, name);
    AddMailAttachments(1);
    HSimpleMapi1.Body = bodyOrEmpty(GetMailBody(name), name);
    if (HSimpleMapi1.Send()) AfterFileAction(2, recipientText(HSimpleMapi1));
    // Stands outside the test of Send: the file has been saved by now, whether or not the mail was
    // taken.
    RegisterServiceJob(QString(), QString(), QDate(), 1);
}

void TfmMDIBaas::mnuNaitaTSInfotClick()
{
    if (!OpenTsLink())
        ui::ShowMessage(
            _("'%s' kohta teabesüsteemis info puudub !").replace(QLatin1String("%s"), GetMailSubject()));
}

void TfmMDIBaas::mnuUusTSKysimusClick()
{
    sendTs(QStringLiteral("KYSIMUS"), QString());
}

void TfmMDIBaas::mnuUusTSSelgituseNoueClick()
{
    // The request is addressed to the author of the document, who is to answer it; the other new
    // items name no responder.
    sendTs(QStringLiteral("SELGITA"), GetDocumentAuthor());
}

void TfmMDIBaas::mnuUusTSSelgitusClick()
{
    sendTs(QStringLiteral("SELGITUS"), QString());
}

void TfmMDIBaas::mnuUusTSYlesanneClick()
{
    sendTs(QStringLiteral("YLESANNE"), QString());
}

void TfmMDIBaas::mnuUusTSInstruktsioonClick()
{
    sendTs(QStringLiteral("INSTRUKTSIOON"), QString());
}

void TfmMDIBaas::mnuKopeeriTSLinkClick()
{
    TMessageSenderKelTs *sender = TMessageSenderKelTs::Instance();
    if (!sender) return;
    QString link;
    sender->MakeTitledLink(TsObjectKind, tsKeyText(), link, Caption());
    CopyLinkToClipboard(link);
}

// Opens the existing link if there is one, otherwise starts an item chosen by the document's
// state. In state 0 or 2 another author's document sends SELGITA to that author and the user's own
// sends SELGITUS; state 5 sends KYSIMUS, and other states only show a message.
void TfmMDIBaas::btTSDokumendiLinkClick()
{
    if (OpenTsLink()) return;
    const int state = GetDocumentState();
    if (state == 0 || state == 2) {
        const auto &env = MDIBaasEnvironment();
        // Without the UserName hook the user is empty, so a document with a named author counts as
        // someone else's.
        const QString user = env.UserName ? env.UserName().trimmed() : QString();
        if (GetDocumentAuthor().trimmed() != user)
            sendTs(QStringLiteral("SELGITA"), GetDocumentAuthor());
        else
            sendTs(QStringLiteral("SELGITUS"), QString());
    } else if (state == 5) {
        sendTs(QStringLiteral("KYSIMUS"), QString());
    } else {
        ui::ShowMessage(_("Sobimatu dokumendi seisund"));
    }
}
