/*
 * Puts reminder letters out one at a time as print, preview, PDF or e-mail, and runs the mailing
 * of a whole list. Output opens the letter's print data, prints or writes it, closes the data and
 * logs prints and previews; Mail takes a finished PDF and logs once it has been sent. MailLetters
 * ties these together for each row: recipients, temporary PDF, related invoices, mail, removal of
 * the files. One TLResMkOut serves a whole batch, so its print data and chosen printer are shared
 * between letters, while ErrorText belongs to the latest Output call.
 */
#include "warehouse/subledger/reminders/lresmkout.h"
#include "warehouse/mail/ldokmail.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/smtplogin.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"
#include "warehouse/documents/ldokbatchout.h"
#include "warehouse/subledger/reminders/lresmkprinterdata.h"
#include "warehouse/subledger/reminders/lresproblmemo.h"

#include <QFile>
#include <QFileInfo>

namespace warehouse
{

namespace
{

// The text of the debtor's language: the third's for 2, else the second's
// for any other language, else the main one.
QString byLanguage(
    const db::DataSet &head, const char *main, const char *second, const char *third, bool trim)
{
    const int language = db::col::optionalInteger(head, "KASUTA_TEIST_KEELT");
    const auto take = [&](const char *name) {
        const QString text = db::col::optionalText(head, name);
        // With trim a text of blanks counts as empty and the next language is tried; without it
        // the blanks are taken as the text.
        return trim ? text.trimmed() : text;
    };
    // Each step runs only while nothing has been found. Language 2 with an empty third text gets
    // the second, and if that is empty too, the main one; 0 goes straight to the main text.
    QString text;
    if (language == 2) text = take(third);
    if (text.isEmpty() && language > 0) text = take(second);
    if (text.isEmpty()) text = take(main);
    return text;
}

// An empty path is passed over, which lets the clean-up run for a letter whose file was never
// named.
void removeIfThere(const QString &path)
{
    if (!path.isEmpty() && QFile::exists(path)) QFile::remove(path);
}

} // namespace

void LogLetterAction(int letterId, int action, const QString &explanation)
{
    // Without a saved letter or an open data module there is nothing to log against, and the call
    // does nothing.
    if (letterId <= 0 || !dmMainData) return;
    db::Transaction t(&dmMainData->dbFirma);
    t.Params = db::ReadCommittedNoWait();
    t.StartTransaction();
    db::SqlStatement log(&t);
    log.setSQL(QStringLiteral("insert into RES_MK_LOG (RES_MK_HEAD_ID, TOIMING, SELGITUS)\n"
                              "values (:RES_MK_HEAD_ID, :TOIMING, :SELGITUS)"));
    log.ParamByName(QStringLiteral("RES_MK_HEAD_ID")).setAsInteger(letterId);
    log.ParamByName(QStringLiteral("TOIMING")).setAsInteger(action);
    // A long recipient list must not keep the action from being logged.
    log.ParamByName(QStringLiteral("SELGITUS")).setAsString(explanation.left(500));
    log.ExecQuery();
    log.Close();
    t.Commit();
}

QString LetterKindName(const db::DataSet &head)
{
    return byLanguage(head, "RES_MK_LIIGID_NIMI", "RES_MK_LIIGID_NIMI_2", "RES_MK_LIIGID_NIMI_3", true);
}

QString LetterMailText(const db::DataSet &head)
{
    return byLanguage(head, "TEKST_KIRJAL", "TEKST_KIRJAL_2", "TEKST_KIRJAL_3", false);
}

// Joins three parts with " - ". When the list row or head has no KUUPAEV_SEISUGA field, the date
// part stays empty and the separator before it remains.
QString LetterCaption(const db::DataSet &head)
{
    const db::Field *date = head.FindField(QStringLiteral("KUUPAEV_SEISUGA"));
    return LetterKindName(head) + QStringLiteral(" - ") + db::col::optionalText(head, "PART_NIMI").trimmed()
        + QStringLiteral(" - ") + (date ? date->Text() : QString());
}

// With invoice address A and general address B the result is A, or both with generalToo; when A is
// empty, B is used either way. An empty result makes MailLetters pass the letter over.
QString LetterRecipients(const db::DataSet &head, bool generalToo)
{
    const QString invoice = db::col::optionalText(head, "ARVE_EPOST").trimmed();
    const QString general = db::col::optionalText(head, "PART_EPOST").trimmed();
    QString list = invoice;
    if (list.isEmpty())
        list = general;
    else if (generalToo && !general.isEmpty())
        list = invoice + QStringLiteral(", ") + general;
    return ListContainsWord(list);
}

// --- one letter ------------------------------------------------------------------------

TLResMkOut::TLResMkOut(QWidget *owner)
    : m_owner(owner)
{
}

TLResMkOut::~TLResMkOut()
{
    // The print data exists only if something asked for it. Closing here also covers an Output
    // that an exception left before its own CloseData.
    if (m_data) m_data->CloseData();
}

// Creates the print data on first use. SetupPrinter and Output have to share this one object,
// since the printer dialog with the user's choice is part of it.
TfmLResMkPrinterData &TLResMkOut::data()
{
    if (!m_data) m_data = std::make_unique<TfmLResMkPrinterData>();
    return *m_data;
}

bool TLResMkOut::SetupPrinter()
{
    // Later calls return at once, so a batch asks once. A cancelled dialog leaves the flag unset
    // and the next call asks again.
    if (m_printerChosen) return true;
    TfmLResMkPrinterData &d = data();
    if (!TReportDialogPrinterSetup(*d.ReportPrinterDialog1).PrinterSetup(m_owner)) return false;
    d.ReportPrinterDialog1->UsePrinterSettings = true;
    m_printerChosen = true;
    return true;
}

bool TLResMkOut::Output(int letterId, int mode, const QString &fileName)
{
    // The object is used for many letters, so the message of an earlier one must not be reported
    // for this one.
    ErrorText.clear();
    TfmLResMkPrinterData &d = data();
    TMyHourGlass wait;
    if (letterId <= 0 || !d.OpenData(letterId)) {
        ErrorText = _(QStringLiteral("Meenutuskiri puudub"));
        return false;
    }
    bool done = false;
    if (mode == 3) {
        // The file is made away with first: only a file that is there after
        // the writer said yes is this letter's PDF.
        if (!fileName.trimmed().isEmpty() && QFile::exists(fileName) && !QFile::remove(fileName)) {
            ErrorText = _(QStringLiteral("PDF-faili kirjutamine ei õnnestunud"));
        } else {
            done = d.PrintLetter(3, fileName);
            // The writer's yes is not enough: an existing file of more than 0 bytes has to be
            // there, else the letter counts as failed.
            if (done && !(QFileInfo(fileName).isFile() && QFileInfo(fileName).size() > 0)) {
                done = false;
                d.ErrorText = _(QStringLiteral("PDF-faili kirjutamine ei õnnestunud"));
            }
        }
    } else {
        done = d.PrintLetter(mode);
    }
    // A message set here wins. When the old file could not be removed, PrintLetter was never
    // called and the text in d has nothing to do with this failure.
    if (!done && ErrorText.isEmpty()) ErrorText = d.ErrorText;
    // Reached after success and failure alike, so the next letter of a batch starts with closed
    // data.
    d.CloseData();
    if (done && mode == 1) LogLetterAction(letterId, lmaPrint, QString());
    if (done && mode == 2) LogLetterAction(letterId, lmaPreview, QString());
    return done;
}

// Reads the ids of the letter's invoices first and puts them out afterwards, so that no
// transaction stays open during slow printing or PDF writing.
int TLResMkOut::RelatedInvoices(int letterId, int mode, const QString &folder, QStringList &files)
{
    if (!dmMainData || letterId <= 0) return 0;
    QList<int> invoices;
    {
        db::Transaction t(&dmMainData->dbFirma);
        t.Params = db::ReadCommittedNoWait();
        t.StartTransaction();
        db::Query rows(&dmMainData->dbFirma, &t);
        // An invoice may stand on several rows of the letter; distinct makes it go out once.
        rows.setSQL(QStringLiteral("select distinct ALUSDOK_ID from RES_MK_READ\n"
                                   "where RES_MK_HEAD_ID = :RES_MK_HEAD_ID and ALUSDOK_LIIK = 2 "
                                   "and ALUSDOK_ID > 0"));
        rows.ParamByName(QStringLiteral("RES_MK_HEAD_ID")).setAsInteger(letterId);
        rows.Open();
        for (rows.First(); !rows.Eof(); rows.Next())
            invoices << rows.Fields(0)->AsInteger();
        rows.Close();
        // Nothing was written, so rolling back is enough to end the read.
        t.Rollback();
    }
    int done = 0;
    if (mode != 1) {
        // An invoice that cannot be put out leaves the letter to go alone.
        try {
            for (const QString &path : warehouse::MakeReminderPdfs(invoices, folder)) {
                // An entry looks like "tmp/a1.pdf=a1.pdf": the part before the sign is the file,
                // the part after it the name shown in the mail. The clean-up in MailLetters relies
                // on this form.
                files << path + QLatin1Char('=') + QFileInfo(path).fileName();
                ++done;
            }
        } catch (const ui::UnexpectedDialog &) {
            throw;
        } catch (const std::exception &) {
        }
        return done;
    }
    for (int headId : invoices) {
        // Each invoice has its own try, so one failure does not stop the rest: of three with the
        // second failing, the result is 2.
        try {
            TLDokOutDoc doc(headId);
            if (doc.Print(1)) ++done;
        } catch (const ui::UnexpectedDialog &) {
            throw;
        } catch (const std::exception &) {
        }
    }
    return done;
}

void TLResMkOut::Mail(db::DataSet &head, int letterId, const QString &recipients, const QString &pdf,
    const QString &attachmentName, const QStringList &extraFiles)
{
    QString body = LetterMailText(head);
    // The tags are filled from the same head row that supplies the text. Without the data module
    // the text goes out as it is.
    if (dmLaduMainData) body = dmLaduMainData->FillTemplateTags(body, head, QString(), attachmentName);
    // A missing priority is read as 3. Only 1 and 2 raise it; 3 and other values give Normal.
    const int kindPriority = db::col::optionalInteger(head, "E_MAIL_PRIORITY", 3);
    const TMailPriority priority = kindPriority == 1 ? TMailPriority::Highest
        : kindPriority == 2                          ? TMailPriority::High
                                                     : TMailPriority::Normal;
    SendMailWithAttachments(CurrentMailSettings(), recipients,
        db::col::optionalText(head, "PART_NIMI").trimmed(), pdf, priority,
        db::col::optionalInteger(head, "E_MAIL_READ_RECEIPT") > 0, extraFiles, body, LetterCaption(head),
        attachmentName);
    // Comes after the sending, so a mail that raised an error leaves no row saying it was sent.
    LogLetterAction(letterId, lmaMail, recipients);
}

// --- the e-mail run ----------------------------------------------------------------------

TLResMkMailRun MailLetters(
    QWidget *owner, db::DataSet &letters, bool relatedInvoices, bool generalAddress, const QString &folder)
{
    TLResMkMailRun run;
    TLResMkOut out(owner);
    TMyHourGlass wait;
    letters.First();
    while (!letters.Eof() && !run.Stopped) {
        // Remembered because making the PDFs may move the list's cursor.
        const int row = letters.RecNo();
        const QString recipients = LetterRecipients(letters, generalAddress);
        const int letterId = db::col::optionalInteger(letters, "RES_MK_HEAD_ID");
        if (!recipients.isEmpty() && letterId > 0) {
            const QString attachmentName = MakeLetterFileName(letters, QStringLiteral(".pdf"));
            QString pdf;
            QStringList extra;
            // Holds references, so it sees the names filled in later. It runs at the end of each
            // row's work, on break and on an exception; from "path=name" it takes the part before
            // the first "=".
            struct CleanUp {
                QString &pdf;
                QStringList &extra;
                ~CleanUp()
                {
                    removeIfThere(pdf);
                    for (const QString &entry : extra)
                        removeIfThere(entry.section(QLatin1Char('='), 0, 0));
                }
            } cleanUp { pdf, extra };
            if (!MakeTempFileName(folder, pdf)) {
                // No temporary name means that the next letters would have no place for their
                // files either, so the run stops. The cleared name leaves the clean-up nothing to
                // remove.
                pdf.clear();
                run.Stopped = true;
                break;
            }
            if (!out.Output(letterId, 3, pdf)) {
                // A letter without a PDF is noted for the summary and the run goes on without
                // asking.
                run.WithoutPdf << attachmentName + QStringLiteral(" (")
                        + db::col::optionalText(letters, "PART_NIMI").trimmed() + QLatin1Char(')');
            } else {
                if (relatedInvoices) out.RelatedInvoices(letterId, 2, folder, extra);
                // Mail reads texts and partner from the current row, so the cursor must be back on
                // this letter before it is called.
                if (letters.RecNo() != row) {
                    letters.setRecNo(row);
                    ui::ShowMessage(_(QStringLiteral("Ootamatu reanumbri muutus")));
                }
                try {
                    out.Mail(letters, letterId, recipients, pdf, attachmentName, extra);
                    ++run.Sent;
                } catch (const ui::UnexpectedDialog &) {
                    throw;
                } catch (const std::exception &e) {
                    const ui::ErrorText error = ui::exceptionText(e);
                    // A silent error ends the run without a question. For others, OK goes on to
                    // the next letter and any other answer stops; the failed letter is not counted
                    // in Sent.
                    if (error.silent) {
                        run.Stopped = true;
                    } else {
                        const QString question = _(QStringLiteral("VIGA e-kirja saatmisel: ")) + error.text
                            + QStringLiteral("\r\n\r\n")
                            + _(QStringLiteral("Jätame vahele ja proovime järgmist?"));
                        run.Stopped
                            = ui::messageBox(ui::mtError, ui::titleConfirm(), question, ui::mbOKCancel)
                            != ui::mrOk;
                    }
                }
            }
        }
        // Leaving before Next keeps the cursor on the letter where the run stopped.
        if (run.Stopped) break;
        letters.Next();
    }
    return run;
}

// Gives the count even when it is 0; the second part appears only if some letter had no PDF, one
// per line.
QString MailRunSummary(const TLResMkMailRun &run)
{
    QString text = _(QStringLiteral("Saadetud e-postiga ")) + QString::number(run.Sent)
        + _(QStringLiteral(" dokumenti"));
    if (!run.WithoutPdf.isEmpty())
        text += QStringLiteral("\r\n\r\n") + _(QStringLiteral("PDF-faili ei saanud teha, jäid saatmata:"))
            + QStringLiteral("\r\n") + run.WithoutPdf.join(QStringLiteral("\r\n"));
    return text;
}

} // namespace warehouse
