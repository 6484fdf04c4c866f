/*
 * Names the files of warehouse documents, mails a document with its template's text, writes PDFs
 * for a reminder letter and chooses the way mail leaves the program. A document's row goes through
 * MakeLDokFileNameFromDataSet to MakeLDokFileName, both for reminders and for the batch output.
 * TLDokSmtpMailer asks UsesSmtpServer at each mail, so a changed user setting takes effect without
 * a new installation. InstallDocumentMail hands the mailer and the callbacks over and has to run
 * before they are needed.
 */
#include "warehouse/mail/ldokmail.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/smtplogin.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/smtpclient.h"
#include "platform/db/columns.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "warehouse/documents/ldokbatchout.h"
#include "warehouse/mainwin/ldokfailinimi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

namespace warehouse
{
namespace
{

// Extends the name in place, so the order of the calls is the order of the parts.
void lmAdd(QString &name, const QString &part)
{
    name = JoinNonEmpty(name, part, QStringLiteral("-"));
}

// A mail of the program as the SMTP client sends it. Attachments are read
// before the server is asked anything, so a missing file sends nothing.
TSmtpMessage lmSmtpMessage(const TMailMessage &mail, const TMailSettings &settings)
{
    TSmtpMessage message;
    message.From = { settings.SenderName, settings.SenderAddress };
    message.Subject = mail.Subject;
    message.Body = mail.Body;
    for (const TMailRecipient &r : mail.To)
        message.To << TSmtpAddress { r.Name, r.Address };
    for (const TMailRecipient &r : mail.Cc)
        message.Cc << TSmtpAddress { r.Name, r.Address };
    for (const TMailRecipient &r : mail.Bcc)
        message.Bcc << TSmtpAddress { r.Name, r.Address };
    // Added after the mail's own blind copies and without a display name.
    if (settings.CopyToSender) message.Bcc << TSmtpAddress { QString(), settings.SenderAddress };
    for (const TMailAttachment &a : mail.Attachments) {
        QFile file(a.Path);
        // The exception leaves before a message is returned, so one unreadable attachment stops
        // the whole mail.
        if (!file.open(QIODevice::ReadOnly)) throw EAppError(_("Manust ei saa lugeda: %1").arg(a.Path));
        TSmtpAttachment attachment;
        attachment.FileName = a.Name.isEmpty() ? QFileInfo(a.Path).fileName() : a.Name;
        attachment.Data = file.readAll();
        // Goes by the extension of the name the recipient sees, not by the content or the path on
        // disk. An unknown extension gives the general binary type.
        attachment.MimeType = QMimeDatabase()
                                  .mimeTypeForFile(attachment.FileName, QMimeDatabase::MatchExtension)
                                  .name()
                                  .toLatin1();
        message.Attachments << attachment;
    }
    return message;
}

} // namespace

// Example with type "ARVE", number "123", partner code "ABC", extension ".PDF", partner setting 1
// and the other settings but the order at 0: order 2 gives "arve-123-abc.pdf", order 1
// "arve-abc-123.pdf" and order 0 "abc-arve-123.pdf", before unsafe characters are replaced and the
// first letter is made capital.
QString MakeLDokFileName(const QString &extension, const QString &typeCode, const QString &number,
    const QString &partnerCode, const QString &partnerName, const QString &documentName,
    const QString &alternativeName)
{
    const int order = GetLDokFailiNimeSeade(TLDokFailiNimeSeade::DokNimiAlguses);
    const int company = GetLDokFailiNimeSeade(TLDokFailiNimeSeade::LisaOmaFirmaInfo);
    int partner = GetLDokFailiNimeSeade(TLDokFailiNimeSeade::LisaPartnInfo);
    const int ownName = GetLDokFailiNimeSeade(TLDokFailiNimeSeade::KasutaDokTegNimi);
    const int alternative = GetLDokFailiNimeSeade(TLDokFailiNimeSeade::LisaAltTrykivormNimi);
    const QString alt = alternativeName.trimmed();

    QString docName;
    // At setting 2 the alternative name takes the document name's place; when it is blank, the
    // title or the type code is used as if the setting were off. At setting 1 it is added at the
    // end instead and keeps its case.
    if (alternative == 2 && !alt.isEmpty())
        docName = alt;
    else if (ownName == 1 && !documentName.trimmed().isEmpty())
        docName = documentName.trimmed();
    else
        docName = typeCode.trimmed();
    docName = docName.toLower();

    QString name;
    if (order == 1 || order == 2) lmAdd(name, docName);
    if (order == 2) lmAdd(name, number.trimmed());
    if (dmMainData) {
        if (company == 1) lmAdd(name, dmMainData->CompanyCode.trimmed().toLower());
        if (company == 2) lmAdd(name, dmMainData->Company.FIR_KOGUNIMI.trimmed());
    }
    // A partner without a code is named in full rather than left out.
    if (partner == 1 && partnerCode.trimmed().isEmpty()) partner = 2;
    if (partner == 1) lmAdd(name, partnerCode.trimmed().toLower());
    if (partner == 2) lmAdd(name, partnerName.trimmed());
    // These two conditions mirror the ones at the start, so the document name and the number go in
    // once whatever the order setting holds.
    if (order != 1 && order != 2) lmAdd(name, docName);
    if (order != 2) lmAdd(name, number.trimmed());
    if (alternative == 1 && !alt.isEmpty()) lmAdd(name, alt);
    name += extension.toLower();
    // An empty name has no first character to make capital below.
    if (name.isEmpty()) return name;
    MakeSafeFileName(name, true, true, true);
    name[0] = name[0].toUpper();
    return name;
}

QString MakeLDokFileNameFromDataSet(
    const db::DataSet &document, const QString &extension, const QString &alternativeName)
{
    // The document lists that name files differ in their columns (the batch
    // list carries no document title): a column a list lacks leaves its part
    // of the name out.
    auto part = [&](const char *name) { return db::col::optionalText(document, name).trimmed(); };
    QString number = part("DOK_TEG_NR");
    // The value is already trimmed, so a number of mere spaces also falls back to DOK_NR.
    if (number.isEmpty()) number = part("DOK_NR");
    return MakeLDokFileName(extension, part("DOK_TYYP_KOOD"), number, part("PART_KOOD"), part("PART_NIMI"),
        part("DOK_TEG_NIMI"), alternativeName);
}

void SendLDokMail(const QString &recipients, const QString &recipientName, const QString &attachmentPath,
    db::DataSet &document, const QString &attachmentName, bool unattended)
{
    if (!dmLaduMainData) throw EAppError(QStringLiteral("Andmemoodul puudub"));
    QString subject, fixedAddress, body;
    // With no template for mass sending the mail is not sent bare: the
    // template is taken as for a mail by hand (the only one, or the user's
    // choice). No choice ends the run.
    bool made = dmLaduMainData->MakeEMailText(document, unattended, subject, fixedAddress, body);
    // Tried again just for an unattended run; a mail by hand has already been through this same
    // call.
    if (!made && unattended)
        made = dmLaduMainData->MakeEMailText(document, false, subject, fixedAddress, body);
    // Raised as an abort, the exception that TLDokSmtpMailer::Hand reports as cancelled, and not
    // as an error with a message.
    if (!made) throw ESmtpAborted();
    // Tags are filled once the template is settled. The attachment's name is passed for the body
    // alone; the subject gets an empty one.
    subject = dmLaduMainData->FillTemplateTags(subject, document, QString(), QString());
    body = dmLaduMainData->FillTemplateTags(body, document, QString(), attachmentName);
    // The document's mail is a plain one: normal priority, no receipt asked.
    SendMailWithAttachments(CurrentMailSettings(), recipients, recipientName, attachmentPath,
        TMailPriority::Normal, false, {}, body, subject, attachmentName);
}

QStringList MakeReminderPdfs(const QList<int> &headIds, const QString &folder)
{
    QStringList written;
    // Missing data or an empty folder name gives an empty list, not an error.
    if (!dmTolvarMainData || headIds.isEmpty() || folder.trimmed().isEmpty()) return written;
    const QDir target(folder);
    db::Transaction read(&dmTolvarMainData->dbFirma);
    read.StartTransaction();
    // The columns the file-name rule and the print read, one document at a
    // time: the print stands on the current row.
    db::Query document(&dmTolvarMainData->dbFirma, &read);
    document.setSQL(QStringLiteral(
        "select H.L_DOK_HEAD_ID, H.STATE, H.DOK_TYYP_KOOD, H.TEH_LIIK_KOOD, H.DOK_NR, H.DOK_TEG_NR, "
        "H.DOK_TEG_NIMI, H.PART_ID, P.KOOD as PART_KOOD, P.FULL_NAME as PART_NIMI, P.KASUTA_TEIST_KEELT "
        "from L_DOK_HEAD H left join PARTNER P on P.PART_ID = H.PART_ID where H.L_DOK_HEAD_ID = :ID"));
    QList<int> done;
    for (int id : headIds) {
        // Ids of zero or below and repeats are skipped: 5, 0, 5, 7 handles 5 and then 7.
        if (id <= 0 || done.contains(id)) continue;
        done.append(id);
        document.ParamByName(QStringLiteral("ID")).setAsInteger(id);
        document.Open();
        if (!document.Eof()) {
            // If "Arve-12.pdf" is already written, the document with id 7 becomes "Arve-12-7.pdf":
            // the four characters of ".pdf" are cut off and put back after the id.
            QString path
                = target.filePath(MakeLDokFileNameFromDataSet(document, QStringLiteral(".pdf"), QString()));
            // Two documents of one name must not end up as one attachment.
            if (written.contains(path)) path = path.chopped(4) + QStringLiteral("-%1.pdf").arg(id);
            // Only a result above zero counts as written. A failed document doesn't reserve its
            // name, so a later one may still take it.
            if (PrintOrExportLDok(nullptr, document, false, ldoPdf, false, nullptr, false, false, path, 1)
                > 0)
                written.append(path);
        }
        // Closed after the print, which needs the current row, and before the next id is set.
        document.Close();
    }
    read.Commit();
    return written;
}

// A server name of mere spaces counts as none, and so does a missing main data module; mail then
// takes the desktop way.
bool UsesSmtpServer()
{
    return dmMainData && !dmMainData->UserSmtpServer.trimmed().isEmpty();
}

bool TLDokSmtpMailer::Send(const TMailMessage &message)
{
    if (!UsesSmtpServer()) return TXdgEmailMailer::Send(message);
    // False means that nothing was sent. A failure after this point comes as an exception, so true
    // is reached only when the sending raised none.
    if (!CheckSmtpSettings()) return false;
    // Read once, so the sender's address and the server come from the same settings.
    const TMailSettings settings = CurrentMailSettings();
    SendSmtpMessage(lmSmtpMessage(message, settings), settings);
    return true;
}

TMailOutcome TLDokSmtpMailer::Hand(const TMailMessage &message)
{
    if (!UsesSmtpServer()) return TXdgEmailMailer::Hand(message);
    // The server's own words tell more than an outcome: its errors go on.
    try {
        // Refused settings and an abort during the sending both end as cancelled; other exceptions
        // pass through to the caller.
        return Send(message) ? TMailOutcome::Sent : TMailOutcome::Cancelled;
    } catch (const ESmtpAborted &) {
        return TMailOutcome::Cancelled;
    }
}

void InstallDocumentMail()
{
    SetMailer(std::make_unique<TLDokSmtpMailer>());
    TLDokMailOutput output;
    // No alternative name is given here, so the setting for it has no effect on these file names.
    output.FileName = [](const db::DataSet &document, const QString &extension) {
        return MakeLDokFileNameFromDataSet(document, extension, QString());
    };
    // Asked anew at each call, so the batch output follows the user's current settings.
    output.UsesSmtp = [] { return UsesSmtpServer(); };
    output.SendSmtp = [](const QString &recipients, const QString &recipientName, const QString &path,
                          db::DataSet &document, const QString &attachmentName, bool unattended) {
        SendLDokMail(recipients, recipientName, path, document, attachmentName, unattended);
    };
    InstallLDokMailOutput(std::move(output));
}

} // namespace warehouse
