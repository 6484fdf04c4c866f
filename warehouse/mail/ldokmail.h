#pragma once

// Warehouse documents by e-mail through the signed-in user's own SMTP
// server: the PDF's file name by the company's rules, one document's mail
// with its template's subject and body, and the program's mailer, which
// sends through that server when the user has one and hands the mail to the
// desktop mail program otherwise.

#include "common/shell/mailer.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace db
{
class DataSet;
}

namespace warehouse
{

// The name of a document's file by the five file-name settings of the
// company: the parts joined with "-" (an empty one adds no "-"), the
// extension lower-cased at the end, every character a file name or a mail
// program may trip on made "_", the first letter capital.
QString MakeLDokFileName(const QString &extension, const QString &typeCode, const QString &number,
    const QString &partnerCode, const QString &partnerName, const QString &documentName,
    const QString &alternativeName);
// The same for the current row of a document list or head: the number is
// DOK_TEG_NR, or DOK_NR when that is empty.
QString MakeLDokFileNameFromDataSet(
    const db::DataSet &document, const QString &extension, const QString &alternativeName);

// One document's mail through the user's server: the template of the
// document's kind (a mass-sending one when unattended) gives the subject and
// the body (without one, the template as for a mail by hand), the PDF at
// attachmentPath goes under attachmentName, a blind copy
// to the sender when the company wants it. Recipients are one address (shown
// with recipientName) or a comma-separated list. Errors raise; ESmtpAborted
// when the user declined to log in.
void SendLDokMail(const QString &recipients, const QString &recipientName, const QString &attachmentPath,
    db::DataSet &document, const QString &attachmentName, bool unattended = true);

// The PDFs of the warehouse documents with these L_DOK_HEAD_IDs (a reminder
// letter's invoices) written into folder, each under the name
// MakeLDokFileNameFromDataSet gives it with ".pdf" (a name already taken in
// this call gets "-" and the id before ".pdf"), in the order given and each
// once. Returns the full paths of the files written; a document that is
// gone, not valid (state other than 0) or whose PDF could not be written is
// left out, after its error was shown. Nothing is logged: the files are a
// letter's attachments, not saved documents.
QStringList MakeReminderPdfs(const QList<int> &headIds, const QString &folder);

// Whether mail of the signed-in user goes through an SMTP server of the
// user's settings.
bool UsesSmtpServer();

// The program's mailer: with a server in the user's settings the mail goes
// straight through it (nothing to review: the mail is sent); otherwise the
// desktop mail program gets it as before.
class TLDokSmtpMailer : public TXdgEmailMailer
{
public:
    bool Send(const TMailMessage &message) override;
    TMailOutcome Hand(const TMailMessage &message) override;
};

// Installs the mailer and the documents' file names and SMTP mail for the
// batch output; the program calls it once as it starts.
void InstallDocumentMail();

} // namespace warehouse
