#pragma once

#include "common/shell/mdibaasenv.h"
#include "common/shell/mdihooks.h"
#include "common/shell/simpledynreport.h"
#include "common/shell/simplemapi.h"
#include "common/shell/txtexport.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QKeySequence;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QTableView;
class QVBoxLayout;
class IReportPrinterSetup;
class TSaveCompList;
class TmunLanguage;

namespace db
{
class DataSet;
class Database;
}

// Width of an explicitly sized grid column at a screen resolution.
int ScaleColumnWidth(int width, int pixelsPerInch);

// --- the window base -------------------------------------------------------------

// The base of every MDI child window. It is a QWidget that ShowInMdiArea
// puts into a QMdiSubWindow of the main window's area; the frame is the
// window as the user moves, maximises and closes it, and FrameWindow names
// it. Closing the frame closes the window through closeEvent, which asks
// FormCloseQuery and runs FormClose. The menu bar MainMenu1 with the
// "&Dokument" menu sits on top of the window until the main window merges
// it into its own bar.
//
// The hooks of TfmMDIBaasHooks are the operations of this base that carry
// their names there: GetDocumentState is GetTsDocState, GetDocumentAuthor
// GetInfoText, SavePdfToFolder PdfSaveAsksFolder, GetDocSubDir
// GetExportSubdir, BeforeMailSend AddMailAttachments (0 for a temporary PDF,
// 1 for a saved one), AfterMailSend CleanupMailAttachments and
// AcceptServiceJob FillServiceRegistration.
class TfmMDIBaas : public QWidget, public TfmMDIBaasHooks
{
    Q_OBJECT
public:
    explicit TfmMDIBaas(QWidget *parent = nullptr);
    ~TfmMDIBaas() override;

    // Puts the window into the area, restores its settings (once) and shows
    // it; the frame is deleted with the window. Without an area the window
    // shows on its own, and there is no frame.
    QMdiSubWindow *ShowInMdiArea(QMdiArea *area);
    // The after-construction step: loads the saved settings, runs FormCreate
    // and scales the grid columns. Runs once; ShowInMdiArea and the first
    // show call it.
    void AfterConstruction();
    // The QMdiSubWindow around the window, else the window itself.
    QWidget *FrameWindow() const;
    // In front of the other windows and active in its area: how a window the
    // program keeps one of is shown again when it is asked for.
    void BringToFront();
    TSaveCompList *SaveCompList() const { return m_saveCompList.get(); }
    // Where the body of a derived window goes, below the menu bar.
    QVBoxLayout *ClientLayout() const { return m_clientLayout; }
    QString Caption() const { return windowTitle(); }

    // --- components
    QMenuBar *MainMenu1 = nullptr;
    QMenu *Dokument1 = nullptr;
    QAction *Trki1 = nullptr;
    QAction *Vaata1 = nullptr;
    QAction *Vrskenda1 = nullptr;
    QAction *Ekspordi1 = nullptr;
    QMenu *mnuPDF = nullptr;
    QAction *SalvestaPDF1 = nullptr;
    QAction *Saadaemailiga1 = nullptr;
    QAction *Salvestajasaadaemailiga1 = nullptr;
    QAction *mnuSepTsLingidBefore = nullptr;
    QMenu *mnuTeabeSysteem = nullptr;
    QAction *mnuNaitaTSInfot = nullptr;
    QMenu *mnuUusInfoKild = nullptr;
    QAction *mnuUusTSKysimus = nullptr;
    QAction *mnuUusTSSelgituseNoue = nullptr;
    QAction *mnuUusTSSelgitus = nullptr;
    QAction *mnuUusTSYlesanne = nullptr;
    QAction *mnuUusTSInstruktsioon = nullptr;
    QAction *mnuKopeeriTSLink = nullptr;
    // The mail being put together (the Simple MAPI component of old).
    THSimpleMapi HSimpleMapi1;
    TmunLanguage *munLanguage1 = nullptr;

    QString MailBodyTemplate;
    QString MailSubjectTemplate;
    QString MailRecipients;
    QString TsObjectKind;
    bool TsPrimary = false;

    // The report key under which a launcher opened the window (for example
    // "PAEVARAAMAT"); with GetTsKeys it lets the report be repeated or
    // passed on as a link. Empty for other windows.
    QString LinkCommand;

    // --- virtual operations
    virtual bool CanPrint();
    virtual std::unique_ptr<TfmBaasQReport> CreateReport();
    virtual void Print(int copies);
    // The copies of a print of the report or of a designed print form: a
    // count above 0 as it is; for 0 the print confirmation asks (0 after its
    // Cancel).
    virtual int ConfirmPrint(int copies, TfmBaasQReport *report);
    virtual int ConfirmDesignedPrint(int copies, IReportPrinterSetup *printerDialog);
    virtual void Preview();
    virtual QString GetDokTyyp();
    virtual QString GetTehLiik();
    virtual bool AskCopies();
    virtual QString GetSettingsFile();
    virtual QString GetFormKey();
    virtual void RestoreFormPos();
    virtual bool PrepareExport(TBaasTxtExport &exporter);
    virtual bool ExportPdf(const QString &fileName, bool forMail);
    virtual QString GetMailSubject();
    virtual QString GetMailRecipient();
    virtual QString GetMailBody(const QString &fileName);
    virtual QString GetDefaultFileName(const QString &extension);
    virtual bool ResetMailFields();
    virtual QString ExpandTemplate(const QString &templ, const QString &fileName);
    virtual void SendPdfByMail();
    // kind 5: a PDF was saved (text: the file); kind 2: a mail was handed
    // over (text: the recipients).
    virtual void AfterFileAction(int kind, const QString &text);
    virtual bool PdfAllowed();
    virtual void Refresh();
    // The close question; false keeps the window open.
    virtual bool FormCloseQuery();
    // The close handling: saves the settings in the normal window state.
    virtual void FormClose();
    // The end of a wider close that asked FormCloseQuery first (the program
    // ending): closing tells whether it goes on. What the close question
    // left for the close itself to do (work to drop) is done now, or
    // forgotten when the program stays open.
    virtual void CloseQueryEnded(bool closing);
    // Runs in AfterConstruction just before the settings are loaded.
    virtual void BeforeSettingsLoad();
    // Runs in AfterConstruction once the settings are loaded.
    virtual void FormCreate();

    QString GetDocumentAuthor() { return GetInfoText(); }
    int GetDocumentState() { return GetTsDocState(); }
    QString GetDocSubDir() { return GetExportSubdir(); }

    // --- non-virtual operations
    void PrintText(bool preview);
    int RegisterServiceJob(const QString &code, const QString &text, const QDate &date, double quantity);
    void NotifyLinkedWindows(int code);
    // operation 0 links another window, 1 unlinks it.
    void TrackComponent(QObject *component, int operation);
    void TrackComponent(QObject *component) { TrackComponent(component, 0); }
    int LinkedWindowCount() const { return m_linked ? int(m_linked->size()) : 0; }
    bool FindTsLink(int &item, int &forum);
    bool OpenTsLink();
    // Steps 1 to 4 of "Salvesta PDF...": the saved file, or empty.
    QString SavePdfFile();

    // --- handlers
    virtual void Trki1Click();
    virtual void Vaata1Click();
    void Vrskenda1Click();
    void Ekspordi1Click();
    void SalvestaPDF1Click();
    void Saadaemailiga1Click();
    void Salvestajasaadaemailiga1Click();
    void mnuNaitaTSInfotClick();
    void mnuUusTSKysimusClick();
    void mnuUusTSSelgituseNoueClick();
    void mnuUusTSSelgitusClick();
    void mnuUusTSYlesanneClick();
    void mnuUusTSInstruktsioonClick();
    void mnuKopeeriTSLinkClick();
    void btTSDokumendiLinkClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Runs a handler at the window boundary: errors become "Viga" boxes.
    void guarded(const std::function<void()> &action);
    // A command of the window at the top of the "&Dokument" menu, reachable
    // by its shortcut anywhere in the window; the handler runs guarded.
    QAction *AddDocumentCommand(const char *name, const QString &caption, const QKeySequence &shortcut,
        std::function<void()> handler);
    bool WindowStateNormal() const;

private:
    void buildMenu();
    QString tsKeyText();
    void fillMailRecipients();
    void sendTs(const QString &command, const QString &responder);
    void syncFormPosToFrame();
    void syncFormPosFromFrame();

    std::unique_ptr<TSaveCompList> m_saveCompList;
    std::unique_ptr<QList<QPointer<TfmMDIBaas>>> m_linked;
    // The window's bounds as the settings list stores them: the frame inside
    // the area is no top-level window, so its bounds travel through this
    // never-shown stand-in.
    std::unique_ptr<QWidget> m_formPos;
    QVBoxLayout *m_clientLayout = nullptr;
    bool m_constructed = false;
    bool m_closing = false;
};
