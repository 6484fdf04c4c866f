/*
 * Prints warehouse documents, saves them as PDF, mails them and hands them to an e-invoice writer,
 * singly or for a whole list. Each document goes out through a TLDokOutDoc, which borrows the
 * document's open window or opens one for its own lifetime. The batch loops walk the caller's
 * dataset row by row, so they freeze the list and restore the row when it has moved. SMTP sending,
 * file naming and e-invoices depend on functions installed at run time; without them mail goes to
 * the general mailer and no e-invoices are written. TLDokFinderActions puts these runs behind a
 * menu.
 */
#include "warehouse/documents/ldokbatchout.h"

#include "common/dbcore/inifiles.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/smtplogin.h"
#include "common/docdesc/screenform.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "common/printdata/ldokprinterdata.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/inifiles.h"
#include "common/shell/language.h"
#include "common/shell/mailer.h"
#include "common/shell/printconfirm.h"
#include "platform/db/columns.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/report/report.h"
#include "platform/ui/uiservice.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/documents/ldokwindow.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/mainwin/laduframe.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>

#include <algorithm>

namespace warehouse
{
namespace
{

// With a filter only the partners who asked for that way of delivery pass.
bool boPassesFilter(const db::DataSet &rows, bool postOnly, bool faxOnly)
{
    // With both filters set, one matching mark is enough.
    if (!postOnly && !faxOnly) return true;
    return (postOnly && db::col::optionalInteger(rows, "ARVE_POSTIGA") == 1)
        || (faxOnly && db::col::optionalInteger(rows, "ARVE_FAKSIGA") == 1);
}

// The bar follows the rows while a batch runs and is hidden after it.
class boProgress
{
public:
    boProgress(QProgressBar *bar, int count)
        : m_bar(bar)
    {
        if (!m_bar) return;
        // A range of 0 to 0 would turn a QProgressBar into a busy indicator, hence at least 1.
        m_bar->setRange(0, std::max(count, 1));
        m_bar->setValue(0);
        m_bar->show();
    }
    ~boProgress()
    {
        if (m_bar) m_bar->hide();
    }
    void step()
    {
        if (!m_bar) return;
        m_bar->setValue(std::min(m_bar->value() + 1, m_bar->maximum()));
        // Lets the bar repaint during the loop but holds back clicks and keys, which could
        // otherwise start another command in the middle of the batch.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QProgressBar *m_bar;
};

// Runs a menu command: its errors end it in a "Viga" box.
void boGuarded(const std::function<void()> &action)
{
    try {
        action();
    } catch (const ui::UnexpectedDialog &) {
        // Needs its own handler before the general one, which would swallow it into an error box.
        throw;
    } catch (...) {
        ui::showCurrentException();
    }
}

// The list stays still while a batch walks it: a click in it would move
// the row the batch stands on.
class boListFrozen
{
public:
    explicit boListFrozen(QWidget *list)
        : m_list(list)
        , m_was(list && list->isEnabled())
    {
        if (m_list) m_list->setEnabled(false);
    }
    ~boListFrozen()
    {
        // Puts back the earlier state instead of enabling outright, so a list that was already
        // disabled stays so.
        if (m_list) m_list->setEnabled(m_was);
    }

private:
    // Becomes null if the list is destroyed during the batch, and the destructor then leaves it
    // alone.
    QPointer<QWidget> m_list;
    bool m_was;
};

// The warehouse description of the kind; none when it is not loaded.
TDocDesc *boStockDesc(const QString &type, const QString &kind)
{
    // A missing data module is an error, while an unknown kind is only a null result that the
    // callers handle in their own ways.
    if (!dmLaduMainData || !dmLaduMainData->DocDescs) throw EAppError(QStringLiteral("Andmemoodul puudub"));
    return dmLaduMainData->DocDescs->StockDocDescs.FindDesc({ type.trimmed(), kind.trimmed(), 2 });
}

// A static inside the function exists from the first call on, so installing does not depend on the
// order in which other statics are built. Its functions are empty until InstallLDokMailOutput
// fills them.
TLDokMailOutput &boMailOutput()
{
    static TLDokMailOutput output;
    return output;
}

} // namespace

void InstallLDokMailOutput(TLDokMailOutput output)
{
    boMailOutput() = std::move(output);
}

bool LDokMailUsesSmtp()
{
    // All three must hold, so whoever gets true here may call SendSmtp without testing it again.
    const TLDokMailOutput &output = boMailOutput();
    return output.SendSmtp && output.UsesSmtp && output.UsesSmtp();
}

// --- one document -----------------------------------------------------------------------

TLDokOutDoc::TLDokOutDoc(int headId, const QString &typeCode, const QString &kindCode)
    : m_headId(headId)
{
    // A window that already shows the document is used as it is and is not closed afterwards, as
    // m_own is set only at the end of the other path.
    if (fmMainLadu) {
        if (TLaduDocWindow *open = fmMainLadu->DocRouter().FindDocWindow(2, headId, false)) {
            m_window = dynamic_cast<TfmLDokMDI *>(open);
            if (m_window) return;
        }
    }
    QString type = typeCode.trimmed(), kind = kindCode.trimmed();
    // The caller may pass empty codes; the router then looks them up by the head id.
    if ((type.isEmpty() || kind.isEmpty()) && fmMainLadu) {
        fmMainLadu->DocRouter().GetLDokKind(headId, type, kind);
        type = type.trimmed();
        kind = kind.trimmed();
    }
    TDocDesc *desc = boStockDesc(type, kind);
    if (!desc) throw EAppError(QStringLiteral("Dokumendiliiki %1/%2 pole laaditud").arg(type, kind));
    const TLaduDocMakers *makers = DocMakers(2);
    if (!makers || !makers->Open) throw EAppError(DocWindowMissingText(2));
    TLaduDocWindow *window = makers->Open(*desc, headId);
    m_window = dynamic_cast<TfmLDokMDI *>(window);
    if (!m_window) {
        // A window of another class cannot be used here and has no other owner, so it is deleted
        // before the throw.
        if (window) delete window->Widget();
        throw EAppError(DocWindowMissingText(2));
    }
    // The destructor does not run when a constructor throws, so the new window has to be deleted
    // here.
    try {
        m_window->UpdateState();
    } catch (...) {
        delete m_window;
        throw;
    }
    // Set last, once nothing can throw any more; from here on the destructor owns the window.
    m_own = true;
}

TLDokOutDoc::~TLDokOutDoc()
{
    if (m_own) delete m_window;
}

// Returns false, with nothing printed or logged, when there is no print data or the form gives no
// report.
bool TLDokOutDoc::Print(int copies)
{
    std::unique_ptr<TfmLDokPrinterData> data = m_window->CreatePrintData();
    if (!data) return false;
    // Declared after data and so destroyed before it, while the object it points to still exists.
    TPrintDataCloser closer { data.get() };
    TReportPrinterDialog &dialog = *data->ReportPrinterDialog1;
    dialog.LoadFromBytes(m_window->PrintFormContent());
    if (!dialog.Report()) return false;
    // Keeps the count within 1 to 5: 0 prints one copy and 9 prints five. A caller that means "do
    // not print" by 0 must not call this.
    dialog.Report()->PrinterSettings.Copies = std::clamp(copies, 1, 5);
    dialog.Print();
    m_window->LogAction(3, QString());
    return true;
}

// Tries the installed naming function if a row is given, then the window's default name, then the
// head id, so that document 417 becomes L_DOK_417.pdf. A bare ".pdf" counts as no name in both of
// the first steps.
QString TLDokOutDoc::FileName(const db::DataSet *row) const
{
    if (row && boMailOutput().FileName) {
        const QString name = boMailOutput().FileName(*row, QStringLiteral(".pdf"));
        if (!name.isEmpty() && name != QLatin1String(".pdf")) return name;
    }
    // Only the file name is kept, because the callers put their own folder in front.
    const QString name = QFileInfo(m_window->GetDefaultFileName(QStringLiteral(".pdf"))).fileName();
    if (name.isEmpty() || name == QLatin1String(".pdf")) return QStringLiteral("L_DOK_%1.pdf").arg(m_headId);
    return name;
}

// Reports success only when a fresh file is really there, and does not rely on the window's answer
// alone. A document whose state is not 0 is refused before the disk is touched.
bool TLDokOutDoc::ExportPdf(const QString &path, bool log)
{
    if (m_window->DocState() != 0) return false;
    // A file already at the path (an earlier export, a temporary file made
    // empty) must have been written over to count.
    const QFileInfo before(path);
    const bool existed = before.exists();
    // Time and size must be read before the export, since they are what the new file is compared
    // with.
    const QDateTime stamp = existed ? before.lastModified() : QDateTime();
    const qint64 size = existed ? before.size() : -1;
    if (!m_window->ExportPdf(path, false)) return false;
    // A new QFileInfo is needed, as the earlier object may answer from its cache.
    const QFileInfo after(path);
    if (!after.isFile() || after.size() == 0) return false;
    // An earlier file that kept both its time and its size was not written over; a change in
    // either one is enough to count.
    if (existed && after.lastModified() == stamp && after.size() == size) return false;
    // Callers pass false for a temporary file, whose path would mean nothing in the log later.
    if (log) m_window->LogAction(5, path);
    return true;
}

// Returns normally only when the message was taken over, and otherwise throws. The log entry
// therefore comes after sending in both branches.
void TLDokOutDoc::SendMail(const QString &addresses, const QString &recipientName, const QString &pdf,
    const QString &attachmentName, db::DataSet *row, bool unattended)
{
    if (LDokMailUsesSmtp()) {
        db::DataSet *document = row;
        // Without a row from a list, the head of the window's own document supplies the data.
        if (!document && m_window->Desktop()) document = &m_window->Desktop()->quLDokHead;
        if (!document) throw EAppError(QStringLiteral("Dokumenti ei leitud"));
        boMailOutput().SendSmtp(addresses, recipientName, pdf, *document, attachmentName, unattended);
        m_window->LogAction(1, addresses);
        return;
    }
    m_window->ResetMailFields();
    TMailMessage message;
    message.Subject = m_window->GetMailSubject();
    const QString body = m_window->GetMailBody(attachmentName);
    // A body equal to the attachment name is treated as no text, and the message body stays empty.
    if (body != attachmentName) message.Body = body;
    // The list is cut at a comma followed by a space, and each address gets the same recipient
    // name.
    for (const QString &address : addresses.split(QStringLiteral(", "), Qt::SkipEmptyParts))
        message.To.append({ recipientName, address.trimmed() });
    if (dmTolvarMainData)
        message.Sender = { (dmTolvarMainData->UserFirstName.trimmed() + QLatin1Char(' ')
                               + dmTolvarMainData->UserLastName.trimmed())
                               .trimmed(),
            dmTolvarMainData->UserEmail.trimmed() };
    message.Attachments.append({ pdf, attachmentName });
    if (!Mailer().Send(message)) throw EAppError(_(QStringLiteral("e-posti programm ei võtnud kirja vastu")));
    m_window->LogAction(1, addresses);
}

// An empty result means that the document is not to be mailed. The partner must have asked for
// mail; the address for invoices comes first and the partner's general one is used only when that
// is empty.
QString LDokMailAddresses(const db::DataSet &rows)
{
    if (db::col::optionalInteger(rows, "ARVE_EPOSTIGA") < 1) return QString();
    QString list = db::col::optionalText(rows, "ARVE_EPOST").trimmed();
    if (list.isEmpty()) list = db::col::optionalText(rows, "PART_EPOST").trimmed();
    return ListContainsWord(list);
}

// --- the services ------------------------------------------------------------------------

bool ChooseArveFailideKataloog(QString &folder, bool useTemp)
{
    QString chosen;
    if (useTemp) {
        chosen = QDir::tempPath();
        if (chosen.isEmpty() || !QDir(chosen).exists()) {
            ui::ShowError(_(QStringLiteral("VIGA: Ei saanud ajutiste failide kataloogi.")));
            return false;
        }
    } else {
        // The dialog starts from the folder in the company's settings, or from the company's
        // document folder when none is set there.
        if (dmTolvarMainData) {
            const QString companyFile = dmTolvarMainData->GetCompanyIniFileName();
            if (!companyFile.isEmpty())
                chosen = TUTF8IniFile(companyFile)
                             .ReadString(IniSectionPreferences, IniKeyArvefailideKataloog, QString())
                             .trimmed();
            if (chosen.isEmpty()) chosen = dmTolvarMainData->GetCompanyDocDir(false);
        }
        if (!ui::GetFolder(_(QStringLiteral("Arvefailide sihtkataloogi valik")), chosen) || chosen.isEmpty())
            return false;
    }
    // The callers join folder and file name directly, so the closing slash has to be there.
    if (!chosen.endsWith(QLatin1Char('/'))) chosen += QLatin1Char('/');
    folder = chosen;
    return true;
}

bool CheckSmtpSettings()
{
    // The leading colons choose the global function; without them this one would call itself
    // without end.
    if (LDokMailUsesSmtp()) return ::CheckSmtpSettings();
    if (dynamic_cast<TXdgEmailMailer *>(&Mailer())) return true;
    // SendMail takes the sender from the user's address, so it must be filled in before a run
    // starts.
    if (!dmTolvarMainData || dmTolvarMainData->UserEmail.trimmed().isEmpty()) {
        ui::ShowMessage(_(QStringLiteral("Kasutaja e-posti aadress puudu !")));
        return false;
    }
    return true;
}

namespace
{
TLDokEInvoiceOutput &boEInvoiceOutput()
{
    static TLDokEInvoiceOutput output;
    return output;
}
// Means something only while CompanyOnceFlag is set; GetEInvoiceSendMode asks again when the flag
// is clear.
int boEInvoiceSendMode = 0;
} // namespace

void InstallLDokEInvoiceOutput(TLDokEInvoiceOutput output)
{
    boEInvoiceOutput() = std::move(output);
    // Drops the remembered send mode, which came from the functions installed before.
    if (dmTolvarMainData) dmTolvarMainData->CompanyOnceFlag = false;
}

bool HasLDokEInvoiceWriter()
{
    return bool(boEInvoiceOutput().Write);
}

// Without a writer the result is 0, which the menu commands show as no suitable invoice found.
int WriteLDokEInvoiceList(
    db::DataSet &documents, int mode, QString &fileName, QProgressBar *bar, bool allRows)
{
    return HasLDokEInvoiceWriter() ? boEInvoiceOutput().Write(documents, mode, fileName, bar, allRows) : 0;
}

// Returns 0 when sending is not possible. The caption is filled in before that test, so it is set
// in every case.
int GetEInvoiceSendMode(QString &caption)
{
    caption = QStringLiteral("Saada e-Arvekeskus ERP kaudu");
    if (!boEInvoiceOutput().SendMode || !HasLDokEInvoiceWriter()) return 0;
    // Without the main data there is no flag to remember by, so the mode is asked each time.
    if (!dmTolvarMainData) return boEInvoiceOutput().SendMode();
    if (!dmTolvarMainData->CompanyOnceFlag) {
        boEInvoiceSendMode = boEInvoiceOutput().SendMode();
        dmTolvarMainData->CompanyOnceFlag = true;
    }
    return boEInvoiceSendMode;
}

// Returns null after an error box when the kind has no description or no usable screen form; a
// batch then skips the row. The two flags are written only on success, so the caller should give
// them a starting value.
TDocDesc *FindLDokPrintDesc(
    const db::DataSet &row, TfmLDokPrinterData *data, bool *expectsReceipt, bool *expectsPayment)
{
    TDocDesc *desc = boStockDesc(db::col::optionalText(row, "DOK_TYYP_KOOD").trimmed(),
        db::col::optionalText(row, "TEH_LIIK_KOOD").trimmed());
    LDokForm *form = nullptr;
    if (desc) {
        try {
            form = dynamic_cast<LDokForm *>(&ScreenFormOf(*desc));
        } catch (const ui::UnexpectedDialog &) {
            throw;
        } catch (...) {
            // A kind without a screen form cannot say what its paper holds.
            form = nullptr;
        }
    }
    if (!form) {
        ui::messageBox(
            ui::mtError, ui::titleError(), _(QStringLiteral("Ei leia dokumendikirjeldust")), ui::mbOK);
        return nullptr;
    }
    if (data) {
        const TGridDesc *vat = form->FindGrid(QStringLiteral("L_DOK_KM"));
        QString sql;
        if (vat && !vat->SQL.join(QString()).trimmed().isEmpty()) {
            // The grid's tag of the document becomes the print data's
            // parameter, which follows its head.
            sql = vat->SQL.join(QLatin1Char('\n'));
            // The space before the parameter keeps it apart from whatever stands directly in front
            // of the tag in the grid's SQL.
            sql.replace(
                QStringLiteral("<#L_DOK_HEAD_ID#>"), QStringLiteral(" :L_DOK_HEAD_ID"), Qt::CaseInsensitive);
        }
        // Called with an empty text too, when the form has no such grid or the grid has no SQL.
        data->SetKMQuery(sql);
    }
    if (expectsReceipt) *expectsReceipt = form->TahabLaekumist;
    if (expectsPayment) *expectsPayment = form->TahabTasumist;
    return desc;
}

QIODevice *GetLDokPrintFormStream(db::DataSet &row, TDocDesc &desc, int *language)
{
    // Language 0 is used when the warehouse data module is absent.
    const int used = dmLaduMainData ? dmLaduMainData->UsesOtherLanguage(row) : 0;
    if (language) *language = used;
    return desc.PrintFormStream(used, 0);
}

namespace
{

// The common loop of printing and PDF export. Returns how many documents went out, not copies or
// files; 0 also covers a cancelled folder choice and an empty list.
int boPrintOrExport(QWidget *owner, db::DataSet &rows, bool allRows, int output, bool includeUnconfirmed,
    QProgressBar *bar, bool faxOnly, bool postOnly, const QString &fileName, int copies, bool logPdf)
{
    if (!rows.Active() || rows.IsEmpty()) return 0;
    copies = std::min(copies, 5);
    // A count of 0 turns printing off here, before Print could raise it to 1. The PDF part can
    // still run.
    const bool print = (output & ldoPrint) && copies > 0, pdf = output & ldoPdf;
    if (!(output & (ldoPrint | ldoPdf))) return 0;
    // One document's PDF needs its file: without one nothing goes out, so a
    // print is not taken for the PDF the caller asked for.
    if (pdf && !allRows && fileName.trimmed().isEmpty()) return 0;
    if (!print && !pdf) return 0;
    QString folder;
    // Asked before the hourglass and the loop, so cancelling leaves the list where it stood.
    if (pdf && allRows && !ChooseArveFailideKataloog(folder, false)) return 0;

    TMyHourGlass wait;
    if (allRows) {
        // All rows must be loaded first, or RecordCount would give the bar too short a range.
        rows.FetchAll();
        rows.First();
    }
    boProgress progress(bar, allRows ? rows.RecordCount() : 1);
    const boListFrozen frozen(allRows ? owner : nullptr);
    // A list without the kind column skips the description check, and TLDokOutDoc finds the kind
    // by the head id.
    const bool rowNamesKind = rows.FindField(QStringLiteral("DOK_TYYP_KOOD")) != nullptr;
    int done = 0;
    while (!rows.Eof()) {
        const int rowNo = rows.RecNo();
        // The delivery filter applies only to whole-list runs. The description is looked up last
        // because a failure shows a box, which rows already ruled out should not cause.
        if ((!allRows || boPassesFilter(rows, postOnly, faxOnly))
            && (includeUnconfirmed || db::col::optionalInteger(rows, "STATE") == 0)
            && (!rowNamesKind || FindLDokPrintDesc(rows, nullptr))) {
            try {
                // Lives for one pass of the loop, so a window opened for this row is closed before
                // the next one.
                TLDokOutDoc doc(db::col::optionalInteger(rows, "L_DOK_HEAD_ID"),
                    db::col::optionalText(rows, "DOK_TYYP_KOOD").trimmed(),
                    db::col::optionalText(rows, "TEH_LIIK_KOOD").trimmed());
                // Printing and PDF are tried separately, and a document that does both is still
                // counted once.
                bool putOut = print && doc.Print(copies);
                if (pdf && doc.ExportPdf(allRows ? folder + doc.FileName(&rows) : fileName, logPdf))
                    putOut = true;
                if (putOut) ++done;
            } catch (const ui::UnexpectedDialog &) {
                throw;
            } catch (...) {
                // A document without its form or description is told of and
                // the others still go out.
                ui::showCurrentException();
            }
        }
        // Opening or printing a document can move the shared dataset. Unless the row is put back,
        // Next would skip documents or send some twice.
        if (rows.RecNo() != rowNo) {
            rows.setRecNo(rowNo);
            ui::ShowMessage(_(QStringLiteral("Ootamatu reanumbri muutus")));
        }
        progress.step();
        // A single document is taken from the current row, and the cursor is not moved on.
        if (!allRows) break;
        rows.Next();
    }
    return done;
}

} // namespace

int PrintOrExportLDok(QWidget *owner, db::DataSet &rows, bool allRows, int output, bool includeUnconfirmed,
    QProgressBar *bar, bool faxOnly, bool postOnly, const QString &fileName, int copies)
{
    // The last argument logs the PDF path for whole-list runs only.
    return boPrintOrExport(
        owner, rows, allRows, output, includeUnconfirmed, bar, faxOnly, postOnly, fileName, copies, allRows);
}

int PrintLDokBatch(
    QWidget *owner, db::DataSet &rows, int copies, QProgressBar *bar, bool postOnly, bool faxOnly)
{
    // Mind the order: this function takes post before fax, while the one called takes fax before
    // post. Both are bool, so a mix-up would compile.
    return PrintOrExportLDok(owner, rows, true, ldoPrint, false, bar, faxOnly, postOnly, QString(), copies);
}

int PrintLDok(QWidget *owner, db::DataSet &rows, int copies)
{
    return PrintOrExportLDok(owner, rows, false, ldoPrint, false, nullptr, false, false, QString(), copies);
}

// Goes to the common loop directly, because PrintOrExportLDok would not log the path of a single
// document. An unconfirmed document or an empty file name gives 0.
int ExportLDokPdf(QWidget *owner, db::DataSet &rows, const QString &fileName)
{
    // Saved by the user's own choice, so the log keeps where it went.
    return boPrintOrExport(owner, rows, false, ldoPdf, false, nullptr, false, false, fileName, 1, true);
}

int ShowPrintConfirm(QWidget *owner, const QString &caption, const QString &message)
{
    TfmPrintConfirm dialog(owner, QStringLiteral("DOK"), QStringLiteral("T_LIIK"), caption, message);
    // A closed or cancelled dialog gives 0 copies, which the callers read as "do not print".
    return ui::execModal(&dialog) == ui::mrOk ? dialog.GetCopies() : 0;
}

int AskLDokCopies(QWidget *owner, const QString &caption, const QString &text)
{
    return ShowPrintConfirm(owner, caption, text);
}

// --- the finder's menu -------------------------------------------------------------------

TLDokFinderActions::TLDokFinderActions(QWidget *owner, db::DataSet &rows, QProgressBar *bar)
    : m_owner(owner)
    , m_rows(rows)
    , m_bar(bar)
{
    buildMenu();
}

TLDokFinderActions::~TLDokFinderActions() = default;

// The handlers keep a pointer to this object, so it has to live as long as the menu can be used.
void TLDokFinderActions::buildMenu()
{
    popPDFActions = new QMenu(m_owner);
    popPDFActions->setObjectName(QStringLiteral("popPDFActions"));
    auto item = [this](QMenu *menu, const char *name, const char *caption, std::function<void()> run) {
        QAction *action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QLatin1String(name));
        // The command is copied into the connection, as the parameter itself is gone when the
        // helper returns. The menu is the context, so the connection ends with it.
        QObject::connect(action, &QAction::triggered, menu, [run] { boGuarded(run); });
        return action;
    };
    mnuSalvestaPDF = item(
        popPDFActions, "mnuSalvestaPDF", "Salvesta PDF-failidena", [this] { SavePdfAndMail(true, false); });
    popPDFActions->addSeparator();
    mnuSaadaEMailPDF = item(
        popPDFActions, "mnuSaadaEMailPDF", "Saada PDF e-postiga", [this] { SavePdfAndMail(false, true); });
    mnuSalvestaPDFSaadaEMail = item(popPDFActions, "mnuSalvestaPDFSaadaEMail",
        "Salvesta PDF ja saada e-postiga", [this] { SavePdfAndMail(true, true); });
    popPDFActions->addSeparator();
    mnuPrindiPostitatavad = item(popPDFActions, "mnuPrindiPostitatavad", "Prindi postitatavad",
        [this] { PrintFiltered(false, true, false); });
    SalvestaPDFjaprindipostitatavad1 = item(popPDFActions, "SalvestaPDFjaprindipostitatavad1",
        "Salvesta PDF ja prindi postitatavad", [this] { PrintFiltered(true, true, false); });
    popPDFActions->addSeparator();
    mnuPrindiFaksitavad = item(popPDFActions, "mnuPrindiFaksitavad", "Prindi faksitavad",
        [this] { PrintFiltered(false, false, true); });
    SalvestaPDFjaprindifaksitavad1 = item(popPDFActions, "SalvestaPDFjaprindifaksitavad1",
        "Salvesta PDF ja prindi faksitavad", [this] { PrintFiltered(true, false, true); });
    popPDFActions->addSeparator();
    mnuEArved = popPDFActions->addMenu(QStringLiteral("E-arved"));
    mnuEArved->setObjectName(QStringLiteral("mnuEArved"));
    mnuEArvedSalvesta
        = item(mnuEArved, "mnuEArvedSalvesta", "Koosta e-arvete xml fail", [this] { EArvedSalvesta(); });
    mnuEArvedSalvesta->setEnabled(HasLDokEInvoiceWriter());
    mnuEArvedSaada = item(mnuEArved, "mnuEArvedSaada", "Saada", [this] { EArvedSaada(); });
    // Stays off until the menu is about to open and the send mode is known.
    mnuEArvedSaada->setEnabled(false);
    // The e-invoice items are brought up to date at each opening, since a writer may be installed
    // after the menu was built.
    QObject::connect(popPDFActions, &QMenu::aboutToShow, popPDFActions, [this] { popPDFActionsPopup(); });
}

void TLDokFinderActions::popPDFActionsPopup()
{
    QString caption;
    const int mode = GetEInvoiceSendMode(caption);
    mnuEArvedSalvesta->setEnabled(HasLDokEInvoiceWriter());
    // The mode travels in the action itself; EArvedSaada reads it from there and does nothing when
    // it is 0.
    mnuEArvedSaada->setData(mode);
    mnuEArvedSaada->setEnabled(mode > 0);
    // The caption comes filled in even for mode 0, so the item is then shown but greyed.
    mnuEArvedSaada->setVisible(mode > 0 || !caption.isEmpty());
    if (!caption.isEmpty()) mnuEArvedSaada->setText(caption);
}

void TLDokFinderActions::EArvedSalvesta()
{
    if (!m_rows.Active()) return;
    QString fileName;
    // Above 0 is the number written and 0 means that nothing suited. An abort sets -1, for which
    // neither message below is shown.
    int count = 0;
    {
        // The block ends the hourglass and unfreezes the list before the result is shown.
        TMyHourGlass wait;
        const boListFrozen frozen(m_owner);
        m_rows.FetchAll();
        try {
            count = WriteLDokEInvoiceList(m_rows, 1, fileName, m_bar, true);
        } catch (const db::Abort &) {
            count = -1;
        }
        if (m_bar) m_bar->hide();
    }
    const QString title = _(QStringLiteral("E-arvete koostamine"));
    if (count > 0)
        ui::messageBox(ui::mtInformation, title,
            _(QStringLiteral("Koostatud %1 e-arvet.\r\nTulemus salvestatud faili '%2'"))
                .arg(count)
                .arg(fileName));
    else if (count == 0)
        ui::messageBox(ui::mtInformation, title, _(QStringLiteral("Ei leidnud ühtegi sobivat arvet")));
}

void TLDokFinderActions::EArvedSaada()
{
    if (!m_rows.Active()) return;
    const int mode = mnuEArvedSaada->data().toInt();
    if (mode <= 0) return;
    // Menu texts may carry an ampersand for the shortcut key, which does not belong in a window
    // title.
    const QString title = QString(mnuEArvedSaada->text()).remove(QLatin1Char('&'));
    // Loads every row before the question, so that it names the full number of invoices and not
    // just those fetched so far.
    m_rows.FetchAll();
    const QString question
        = _(QStringLiteral("Saatmisnimekirjas on kokku %1 arvet. Kas jätkame?")).arg(m_rows.RecordCount());
    if (ui::messageBox(ui::mtConfirmation, title, question, ui::mbOKCancel) != ui::mrOk) return;
    QString fileName;
    int count = 0;
    {
        TMyHourGlass wait;
        const boListFrozen frozen(m_owner);
        try {
            count = WriteLDokEInvoiceList(m_rows, mode, fileName, m_bar, true);
        } catch (const db::Abort &) {
            count = -1;
        }
        if (m_bar) m_bar->hide();
    }
    if (count > 0)
        ui::messageBox(ui::mtInformation, title, _(QStringLiteral("Saadetud %1 e-arvet.")).arg(count));
    else if (count == 0)
        ui::messageBox(ui::mtInformation, title, _(QStringLiteral("Ei leidnud ühtegi sobivat arvet")));
}

// Goes through the list for three commands: save, mail, or both. Questions and checks come first,
// then the loop, then one summary. A failing document is reported and passed over; a failed mail
// lets the user decide whether to go on.
void TLDokFinderActions::SavePdfAndMail(bool save, bool mail)
{
    if (!save && !mail) return;
    if (mail) {
        const QString question
            = _(QStringLiteral(
                  "Saadame kõik nimekirjas nähtavad arved e-postiga klientidele, kellel on märgitud "))
            + QLatin1Char('"') + _(QStringLiteral("arve e-postiga")) + QStringLiteral("\"?");
        if (ui::messageBox(ui::mtConfirmation, ui::titleConfirm(), question, ui::mbOKCancel) != ui::mrOk)
            return;
        if (!CheckSmtpSettings()) return;
    }
    QString folder;
    // Mail alone needs no lasting files, so the temporary folder is taken without asking.
    if (!ChooseArveFailideKataloog(folder, !save)) return;
    if (!m_rows.Active() || m_rows.IsEmpty()) return;

    int saved = 0, sent = 0;
    {
        TMyHourGlass wait;
        m_rows.FetchAll();
        m_rows.First();
        boProgress progress(m_bar, m_rows.RecordCount());
        const boListFrozen frozen(m_owner);
        bool stop = false;
        while (!stop && !m_rows.Eof()) {
            const int rowNo = m_rows.RecNo();
            const QString addresses = mail ? LDokMailAddresses(m_rows) : QString();
            const bool toMail = !addresses.isEmpty();
            // Saving alone takes every row. Once mail is wanted, only rows with an address count,
            // even for saving: of 10 rows with 4 addresses, "save and mail" makes at most 4 files.
            if ((save && !mail) || toMail) {
                // Filled only when mailing without saving; a name here tells the end of the pass
                // that there is a file to remove.
                QString tempFile;
                try {
                    TLDokOutDoc doc(db::col::optionalInteger(m_rows, "L_DOK_HEAD_ID"),
                        db::col::optionalText(m_rows, "DOK_TYYP_KOOD").trimmed(),
                        db::col::optionalText(m_rows, "TEH_LIIK_KOOD").trimmed());
                    const QString fileName = doc.FileName(&m_rows);
                    QString path;
                    if (save) {
                        path = folder + fileName;
                    } else if (!MakeTempFileName(folder, tempFile)) {
                        // Without a temporary file the later rows would fare no better, so this
                        // leaves the whole loop and goes to the summary.
                        break;
                    } else {
                        path = tempFile;
                    }
                    // Only the valid version of a document goes out.
                    if (db::col::optionalInteger(m_rows, "STATE") == 0 && doc.ExportPdf(path, save)) {
                        // Counted before the mail is tried, since the file stays even if sending
                        // fails.
                        if (save) ++saved;
                        // Put right before sending, because the partner's name and the row handed
                        // to SendMail are read from the current record.
                        if (m_rows.RecNo() != rowNo) {
                            m_rows.setRecNo(rowNo);
                            ui::ShowMessage(_(QStringLiteral("Ootamatu reanumbri muutus")));
                        }
                        if (toMail) {
                            // Mail errors are caught apart from export errors, since only they can
                            // end the run.
                            try {
                                doc.SendMail(addresses, db::col::optionalText(m_rows, "PART_NIMI").trimmed(),
                                    path, fileName, &m_rows);
                                ++sent;
                            } catch (const ui::UnexpectedDialog &) {
                                throw;
                            } catch (const ESmtpAborted &) {
                                // The user declined to log in: the run ends.
                                stop = true;
                            } catch (const std::exception &e) {
                                const ui::ErrorText error = ui::exceptionText(e);
                                // A silent error is not to be shown, so the run stops without the
                                // question below.
                                if (error.silent) {
                                    stop = true;
                                } else {
                                    const QString question
                                        = _(QStringLiteral("VIGA arve saatmisel e-postiga: ")) + error.text
                                        + QStringLiteral("\r\n\r\n")
                                        + _(QStringLiteral("Jätame arve vahele ja proovime järgmist?"));
                                    stop = ui::messageBox(
                                               ui::mtError, ui::titleConfirm(), question, ui::mbOKCancel)
                                        != ui::mrOk;
                                }
                            }
                        }
                    }
                } catch (const ui::UnexpectedDialog &) {
                    // The removal after the handlers is not reached when this is thrown on, so the
                    // file is deleted here.
                    if (!tempFile.isEmpty()) QFile::remove(tempFile);
                    throw;
                } catch (...) {
                    // A document that cannot be opened or exported is told
                    // of; the others still go out.
                    ui::showCurrentException();
                }
                if (!tempFile.isEmpty()) QFile::remove(tempFile);
            }
            progress.step();
            m_rows.Next();
        }
    }
    QString message;
    if (saved > 0)
        message += _(QStringLiteral("Salvestatud PDF-failina ")) + QString::number(saved)
            + _(QStringLiteral(" dokumenti.")) + QStringLiteral("\r\n");
    // The mail count is told even when it is 0, while a saved count of 0 is left out. Saving alone
    // with no result therefore shows no message.
    if (mail)
        message += _(QStringLiteral("Saadetud e-postiga ")) + QString::number(sent)
            + _(QStringLiteral(" dokumenti.")) + QStringLiteral("\r\n");
    if (!message.isEmpty()) ui::ShowMessage(message);
}

int TLDokFinderActions::AskCopies()
{
    return AskLDokCopies(m_owner, ui::titleConfirm(), _(QStringLiteral("Kas soovid trükkida dokumente")));
}

void TLDokFinderActions::PrintBatch(int copies, bool postFilter, bool faxFilter)
{
    PrintLDokBatch(m_owner, m_rows, copies, m_bar, postFilter, faxFilter);
}

// Cancelling the copies dialog ends the command before anything is saved or printed. With savePdf
// the filter limits the files as well: only documents marked for that delivery are saved, in the
// same pass that prints them.
void TLDokFinderActions::PrintFiltered(bool savePdf, bool postFilter, bool faxFilter)
{
    const int copies = AskCopies();
    if (copies <= 0) return;
    if (savePdf)
        PrintOrExportLDok(
            m_owner, m_rows, true, ldoPrint | ldoPdf, false, m_bar, faxFilter, postFilter, QString(), copies);
    else
        PrintBatch(copies, postFilter, faxFilter);
}

} // namespace warehouse
