#pragma once

// Output of many warehouse documents at once, over the rows of a found list
// (one row per document version, the columns of the warehouse-document
// finder's query): printing, PDF files, e-mail and the finder's "Saada"
// menu. Only documents in state 0 go out; each one sent out is logged in
// L_DOK_LOG.

#include <QString>

#include <functional>

class QAction;
class QIODevice;
class QMenu;
class QProgressBar;
class QWidget;
class TDocDesc;
class TfmLDokMDI;
class TfmLDokPrinterData;

namespace db
{
class DataSet;
}

namespace warehouse
{

// Prints, from the first row, each document in state 0 whose partner passes
// the filter (postOnly: ARVE_POSTIGA = 1, faxOnly: ARVE_FAKSIGA = 1), in
// `copies` copies (at most 5), logging action 3 for each; moves the bar
// when given. Returns how many documents were printed.
int PrintLDokBatch(
    QWidget *owner, db::DataSet &rows, int copies, QProgressBar *bar, bool postOnly, bool faxOnly);

// The copy count asked through the print confirmation; 0 when cancelled.
int AskLDokCopies(QWidget *owner, const QString &caption, const QString &text);
// The copies question before a batch of warehouse documents: 1 to 5, 0 when
// cancelled. The count is remembered for such batches ("PRINT_DOK", per
// transaction kind when the preferences keep counts so), apart from the
// counts of a single kind's window.
int ShowPrintConfirm(QWidget *owner, const QString &caption, const QString &message);

// --- the current row's document --------------------------------------------------------

// The description of the current row's kind (DOK_TYYP_KOOD, TEH_LIIK_KOOD)
// with its screen form read; none, after "Ei leia dokumendikirjeldust", when
// the kind has none or no screen form. With print data given, its VAT rows
// follow the select of the kind's VAT grid (L_DOK_KM), the module's own when
// the kind has none, so paper shows what the window shows. The flags, when
// asked, say whether the kind expects a receipt or a payment.
TDocDesc *FindLDokPrintDesc(const db::DataSet &row, TfmLDokPrinterData *data, bool *expectsReceipt = nullptr,
    bool *expectsPayment = nullptr);
// The kind's print form in the language of the row's partner (0 main, 1
// second, 2 third; KASUTA_TEIST_KEELT when the row has it), falling back to
// the second and then the main form; none when that is empty. The stream is
// the description's.
QIODevice *GetLDokPrintFormStream(db::DataSet &row, TDocDesc &desc, int *language = nullptr);

// The current row's document printed in `copies` copies (at most 5; none for
// 0), only when it is in state 0; logs action 3. Returns 1 when printed.
int PrintLDok(QWidget *owner, db::DataSet &rows, int copies);
// The current row's document, in state 0 only, as a PDF at fileName; logs
// action 5 with the path. Returns 1 only when the file was written anew.
int ExportLDokPdf(QWidget *owner, db::DataSet &rows, const QString &fileName);

// --- one document -----------------------------------------------------------------------

// One warehouse document put out: printed, saved as PDF, mailed, each
// logged in the document's log. Every batch goes through it, so a document
// goes out the same way from the finder and from a generator's run.
class TLDokOutDoc
{
public:
    // The window that shows the document. One the user has open is used as
    // it is and stays; otherwise one is opened, never shown, and goes with
    // this object, so a long batch leaves no windows behind. Codes not given
    // are read from the document. Raises when the kind has no description
    // or its window cannot be made.
    explicit TLDokOutDoc(
        int headId, const QString &typeCode = QString(), const QString &kindCode = QString());
    ~TLDokOutDoc();
    TLDokOutDoc(const TLDokOutDoc &) = delete;
    TLDokOutDoc &operator=(const TLDokOutDoc &) = delete;

    TfmLDokMDI &Window() const { return *m_window; }
    int HeadId() const { return m_headId; }

    // Prints in `copies` copies (1 to 5) and logs action 3; false when the
    // document cannot be printed (not valid, not found).
    bool Print(int copies);
    // The document's file name with ".pdf": by the company's file-name rules
    // over the given row (a found list's, with the partner's code and name)
    // when they are installed, else the window's own; named after its id
    // when its texts give none.
    QString FileName(const db::DataSet *row = nullptr) const;
    // The PDF at the path; true only when the writer says it wrote it and
    // the file is there anew, so an old file or a failed write never counts.
    // A document that is not valid is never exported. With log, action 5 is
    // logged with the path.
    bool ExportPdf(const QString &path, bool log);
    // One mail to the ", "-joined addresses with the document's template
    // subject and body and the PDF attached as attachmentName; logs action 1
    // with the addresses. Through the user's SMTP server when the user has
    // one (the template filled from the row, the window's head without
    // one; a mass-sending template when unattended, else as by hand), else through the
    // installed mailer. Raises when the mail did not go.
    void SendMail(const QString &addresses, const QString &recipientName, const QString &pdf,
        const QString &attachmentName, db::DataSet *row = nullptr, bool unattended = true);

private:
    TfmLDokMDI *m_window = nullptr;
    int m_headId = 0;
    bool m_own = false;
};

// Where the current row's document is mailed: empty unless the partner
// wants invoices by e-mail (ARVE_EPOSTIGA), else the invoice address
// (ARVE_EPOST) or the general one (PART_EPOST) split at ";", "," and blanks,
// without repeats, joined with ", ".
QString LDokMailAddresses(const db::DataSet &rows);

// --- the services under the batch actions ------------------------------------------------

// What a batch puts out of each passing document.
enum TLDokOutput { ldoPrint = 1, ldoPdf = 2 };

// Prints (ldoPrint) and/or saves as PDF (ldoPdf) every row's document from
// the first, or only the current row's; nothing for the current row's PDF
// without a file name, not even the print. Copies above 5 print 5, 0 prints
// nothing (a PDF asked with it is still written). A filter lets through the partners
// who want invoices by post (postOnly) or by fax (faxOnly); documents not in
// state 0 are passed over unless includeUnconfirmed. A PDF over all rows
// goes into the invoice-file folder the user confirms first (nothing when
// cancelled) under the document's own file name; for the current row only
// into fileName. Each print logs action 3, each PDF written over all rows
// action 5 with its path. Returns how many documents were put out.
int PrintOrExportLDok(QWidget *owner, db::DataSet &rows, bool allRows, int output, bool includeUnconfirmed,
    QProgressBar *bar, bool faxOnly, bool postOnly, const QString &fileName, int copies);

// The folder batch files go to, ending with a slash: the system's temporary
// folder (useTemp), else the invoice-file folder of the preferences (the
// company documents folder when none is set) as the user confirms it in a
// folder dialog. False, after saying why, when there is none or the choice
// was cancelled.
bool ChooseArveFailideKataloog(QString &folder, bool useTemp);

// Whether mail can be handed over for the signed-in user. Through the
// user's SMTP server it needs the server and a sender ("Kasutaja:
// SMTP-serveri nimi puudu !", "Kasutaja e-posti aadress puudu !"). The
// desktop mail program sends from its own account and needs neither; any
// other mailer is given the user's address as the sender, so then that
// address must be set.
bool CheckSmtpSettings();

// The documents' mail and file names of the mail library, which lies above
// the document layer: the file name by the company's rules, whether the
// user's mail goes through an SMTP server, and one document's mail through
// it. Installed once as the program starts; without it the window's own
// file names and the installed mailer serve.
struct TLDokMailOutput {
    std::function<QString(const db::DataSet &document, const QString &extension)> FileName;
    std::function<bool()> UsesSmtp;
    std::function<void(const QString &recipients, const QString &recipientName, const QString &path,
        db::DataSet &document, const QString &attachmentName, bool unattended)>
        SendSmtp;
};
void InstallLDokMailOutput(TLDokMailOutput output);
// Whether one document's mail goes through the user's SMTP server.
bool LDokMailUsesSmtp();

// --- e-invoices ------------------------------------------------------------------------

// The e-invoice output of the sales channels, which lie above the document
// layer: the writer over a document list (send mode 1 a file, 3 the
// e-invoice centre; fileName in/out; the count written, 0 when nothing was
// suitable, -1 when the user stopped it) and the send mode the company
// allows. Installed once as the program starts.
struct TLDokEInvoiceOutput {
    std::function<int(db::DataSet &documents, int mode, QString &fileName, QProgressBar *bar, bool allRows)>
        Write;
    std::function<int()> SendMode;
};
void InstallLDokEInvoiceOutput(TLDokEInvoiceOutput output);
// Whether a writer is installed.
bool HasLDokEInvoiceWriter();
// Runs the installed writer; without one nothing is written (0).
int WriteLDokEInvoiceList(
    db::DataSet &documents, int mode, QString &fileName, QProgressBar *bar, bool allRows);

// The e-invoice send mode of the open company and the caption of its menu
// item ("Saada e-Arvekeskus ERP kaudu"): 3 when the company can send to the
// e-invoice centre, else 0. Worked out once per company and again after the
// company settings changed (TOpenCompany::CompanyOnceFlag).
int GetEInvoiceSendMode(QString &caption);

// The "Saada" menu of the warehouse-document finder and its actions over
// the finder's rows. The menu belongs to the owner widget.
class TLDokFinderActions
{
public:
    TLDokFinderActions(QWidget *owner, db::DataSet &rows, QProgressBar *bar);
    ~TLDokFinderActions();
    TLDokFinderActions(const TLDokFinderActions &) = delete;
    TLDokFinderActions &operator=(const TLDokFinderActions &) = delete;

    QMenu *popPDFActions = nullptr;
    QAction *mnuSalvestaPDF = nullptr, *mnuSaadaEMailPDF = nullptr, *mnuSalvestaPDFSaadaEMail = nullptr,
            *mnuPrindiPostitatavad = nullptr, *SalvestaPDFjaprindipostitatavad1 = nullptr,
            *mnuPrindiFaksitavad = nullptr, *SalvestaPDFjaprindifaksitavad1 = nullptr;
    QMenu *mnuEArved = nullptr;
    QAction *mnuEArvedSalvesta = nullptr, *mnuEArvedSaada = nullptr;

    // Saves the found documents as PDF files and/or mails them to the
    // partners who want invoices by e-mail.
    void SavePdfAndMail(bool save, bool mail);
    int AskCopies();
    void PrintBatch(int copies, bool postFilter, bool faxFilter);
    // Print for post or fax after asking the copies; with savePdf the
    // documents are saved as PDF files as well.
    void PrintFiltered(bool savePdf, bool postFilter, bool faxFilter);
    // Before the menu opens: the e-invoice send item by the send mode.
    void popPDFActionsPopup();
    // "Koosta e-arvete xml fail": one e-invoice file of the found invoices.
    void EArvedSalvesta();
    // "Saada": the found invoices to the e-invoice centre, after asking.
    void EArvedSaada();

private:
    void buildMenu();

    QWidget *m_owner;
    db::DataSet &m_rows;
    QProgressBar *m_bar;
};

} // namespace warehouse
