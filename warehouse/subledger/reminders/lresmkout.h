#pragma once

// One reminder letter put out: printed, previewed, written as PDF or mailed
// to its debtor, each action logged in RES_MK_LOG. The letter's window and
// the letter list's batches both go through it, so a letter leaves the same
// way from either.

#include <QString>
#include <QStringList>

#include <memory>

class QWidget;
class TfmLResMkPrinterData;

namespace db
{
class DataSet;
}

namespace warehouse
{

// The log actions of a letter.
enum TLResMkAction { lmaMail = 1, lmaMailProgram = 2, lmaPrint = 3, lmaPreview = 4, lmaFile = 5 };

// Writes one RES_MK_LOG row in a transaction of its own and commits, so the
// log never waits for (or goes with) the letter's own pending edits.
void LogLetterAction(int letterId, int action, const QString &explanation);

// The texts of a letter head (the letter's own head or a row of the letter
// list), in the debtor's language KASUTA_TEIST_KEELT: 2 the third
// language, falling back to the second and then to the main one.
QString LetterKindName(const db::DataSet &head);
// Not trimmed: the kind's mail text is sent as it was written.
QString LetterMailText(const db::DataSet &head);
// "kind name - partner - date", the caption and the mail subject.
QString LetterCaption(const db::DataSet &head);
// The invoice address ARVE_EPOST, else the general one PART_EPOST; with
// generalToo both when they differ. Split at ";", "," and blanks, without
// repeats, joined with ", ".
QString LetterRecipients(const db::DataSet &head, bool generalToo);

// The output of letters through the print data of letters. One object
// serves a whole batch: the printer chosen for the first letter prints the
// others.
class TLResMkOut
{
public:
    explicit TLResMkOut(QWidget *owner);
    ~TLResMkOut();
    TLResMkOut(const TLResMkOut &) = delete;
    TLResMkOut &operator=(const TLResMkOut &) = delete;

    // For printing: the printer set-up, once per object; false when the
    // user cancelled it.
    bool SetupPrinter();
    // 1 prints, 2 previews, 3 writes the PDF fileName. Printing logs action
    // 3 and previewing action 4; a PDF is logged by its caller, who knows
    // what it is for. False with ErrorText when the letter is not there, its
    // kind has no usable form or the PDF was not written anew: a file left
    // from before never counts as this letter's PDF.
    bool Output(int letterId, int mode, const QString &fileName = QString());
    // The letter's related invoices (its rows' warehouse documents): printed
    // (mode 1) or written as PDF files into folder (mode 2), each added to
    // files as "path=name". Returns how many were done; an invoice that
    // cannot be put out is passed over.
    int RelatedInvoices(int letterId, int mode, const QString &folder, QStringList &files);
    // Mails the letter's PDF to the recipients with the kind's subject and
    // body, priority and read receipt, and logs action 1 with the
    // recipients. Raises when the mail did not go (ESmtpAborted when the
    // user declined to log in).
    void Mail(db::DataSet &head, int letterId, const QString &recipients, const QString &pdf,
        const QString &attachmentName, const QStringList &extraFiles);

    QString ErrorText;

private:
    QWidget *m_owner;
    std::unique_ptr<TfmLResMkPrinterData> m_data;
    bool m_printerChosen = false;
    TfmLResMkPrinterData &data();
};

// What an e-mail run over a letter list did.
struct TLResMkMailRun {
    int Sent = 0;
    // The letters with recipients whose PDF could not be made, as
    // "file name (partner)": they were not mailed.
    QStringList WithoutPdf;
    bool Stopped = false;
};

// Mails every letter of the list from its first row, each as PDF to its
// debtor, through the user's SMTP server; a letter without an address is
// passed over. Temporary files go into folder and are removed after each
// letter. A failed send asks whether to go on with the next letter.
TLResMkMailRun MailLetters(
    QWidget *owner, db::DataSet &letters, bool relatedInvoices, bool generalAddress, const QString &folder);

// The run's closing words: the count sent, then the letters without a PDF.
QString MailRunSummary(const TLResMkMailRun &run);

} // namespace warehouse
