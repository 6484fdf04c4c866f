#pragma once

// Output of many warehouse documents at once, over the rows of a found list
// (one row per document version, the columns of the warehouse-document
// finder's query): printing, PDF files, e-mail and the finder's "Saada"
// menu. Only documents in state 0 go out; each one sent out is logged in
// L_DOK_LOG.

#include <QString>

class QAction;
class QMenu;
class QProgressBar;
class QWidget;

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

// --- the services under the batch actions ------------------------------------------------

// What a batch puts out of each passing document.
enum TLDokOutput { ldoPrint = 1, ldoPdf = 2 };

// Prints (ldoPrint) and/or saves as PDF (ldoPdf) every row's document from
// the first, or only the current row's. A filter lets through the partners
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

// Whether mail can be handed over for the signed-in user. The desktop mail
// program sends from its own account and needs neither a server nor a
// sender; any other mailer is given the user's address as the sender, so
// then that address must be set ("Kasutaja e-posti aadress puudu !").
bool CheckSmtpSettings();

// The e-invoice send mode of the open company and the caption of its menu
// item. Sending warehouse documents as e-invoices is not built yet: the
// mode is 0, so the item shows disabled.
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

private:
    void buildMenu();

    QWidget *m_owner;
    db::DataSet &m_rows;
    QProgressBar *m_bar;
};

} // namespace warehouse
