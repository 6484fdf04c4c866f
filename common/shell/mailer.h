#pragma once

#include <QList>
#include <QString>
#include <memory>

// One mail handed to the desktop mail program: the user reviews and sends it
// there. Attachments are files with the name the recipient should see.
struct TMailRecipient {
    QString Name;
    QString Address;
};

struct TMailAttachment {
    QString Path;
    QString Name; // empty: the file's own name
};

struct TMailMessage {
    QString Subject;
    QString Body;
    QList<TMailRecipient> To;
    QList<TMailRecipient> Cc;
    QList<TMailRecipient> Bcc;
    // The originator; none while its address is empty. The desktop mail
    // program sends from its own account, so xdg-email cannot pass it on.
    TMailRecipient Sender;
    QList<TMailAttachment> Attachments;

    void Clear();
};

// How a hand-over ended, for callers that tell the user more than yes or no.
enum class TMailOutcome {
    Sent,
    Cancelled, // the mail program did not take it
    Failed,
    ProgramMissing, // no mail program to hand it to
    AttachmentMissing,
    AttachmentUnreadable,
};

// Hands mails over. The program runs the xdg-email one; tests install their
// own to see what would have been sent.
class TMailer
{
public:
    virtual ~TMailer();
    // True when the mail program took the mail. Errors that mean it could not
    // be handed over at all raise EAppError.
    virtual bool Send(const TMailMessage &message) = 0;
    // The same hand-over, telling why a mail was not taken instead of raising
    // for it. A mailer that only knows yes or no answers Sent or Cancelled.
    virtual TMailOutcome Hand(const TMailMessage &message);
};

// Runs `xdg-email` with the subject, body, attachments and addresses. The
// mail program reads the attachments after xdg-email has returned, so they
// are copied first into a folder of their own under the temporary folder
// (tolvar-mail-XXXXXX), named as the recipient should see them; the caller
// may delete its files as soon as Send returns.
//
// Nobody tells when the mail program is done with the copies: a folder stays
// while the mail may still be written, and the next Send removes the
// program's folders older than AttachmentsKeptSeconds. A folder of a mail
// that was not handed over goes at once.
class TXdgEmailMailer : public TMailer
{
public:
    bool Send(const TMailMessage &message) override;
    TMailOutcome Hand(const TMailMessage &message) override;
    // The program that is run; tests and odd desktops may point elsewhere.
    QString Program = QStringLiteral("xdg-email");
    // Longest wait for xdg-email itself, in milliseconds.
    int TimeoutMs = 60000;
    // How long attachment copies are kept for the mail program: a day, as a
    // mail may stay open in it for hours.
    qint64 AttachmentsKeptSeconds = 24 * 3600;

private:
    // Why the last Hand could not hand over at all; Send raises it.
    QString m_error;
};

// Removes the attachment folders (tolvar-mail-XXXXXX in the temporary
// folder) last changed more than the given seconds ago. Only real folders of
// the current user are touched; a link in their place or inside them is
// removed as a link and never followed. Returns how many folders went.
int RemoveStaleMailFolders(qint64 olderThanSeconds);

// The installed mailer (the xdg-email one unless something else was set).
TMailer &Mailer();
// Installs a mailer (nullptr: the xdg-email one again) and hands back the
// previous one.
std::unique_ptr<TMailer> SetMailer(std::unique_ptr<TMailer> mailer);
