#pragma once

// A mailer for tests of batch output: the mails handed over are kept, every
// attachment must be a PDF that can be read while the mail is handed over,
// and a mail to the refused address fails as a server that does not answer
// would.

#include "common/shell/helperfun.h"
#include "common/shell/mailer.h"

#include <QFile>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

class TRecordingPdfMailer : public TMailer
{
public:
    std::vector<TMailMessage> *mails;
    QString refused;
    TRecordingPdfMailer(std::vector<TMailMessage> &to, QString refusedAddress)
        : mails(&to)
        , refused(std::move(refusedAddress))
    {
    }
    bool Send(const TMailMessage &message) override
    {
        for (const TMailRecipient &r : message.To)
            if (!refused.isEmpty() && r.Address == refused)
                throw EAppError(QStringLiteral("Server ei vasta"));
        for (const TMailAttachment &a : message.Attachments) {
            QFile f(a.Path);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly) && f.read(4) == "%PDF") << a.Path.toStdString();
        }
        mails->push_back(message);
        return true;
    }
};
