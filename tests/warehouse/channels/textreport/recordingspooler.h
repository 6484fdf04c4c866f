#pragma once

// A spooler of the tests' own: it keeps every job in memory instead of
// handing it to CUPS, and fails at the step a test names. Installed for its
// scope.

#include "warehouse/channels/textreport/txprinter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace textreporttest
{

class RecordingSpooler : public ITXSpooler
{
public:
    struct Job {
        QString printer, document, dataType;
        QByteArray bytes;
        std::vector<QByteArray> writes; // each Write as it came
        bool ended = false;
        bool aborted = false;
    };

    RecordingSpooler() { InstallTXSpooler(this); }
    ~RecordingSpooler() override { InstallTXSpooler(nullptr); }
    RecordingSpooler(const RecordingSpooler &) = delete;
    RecordingSpooler &operator=(const RecordingSpooler &) = delete;

    QStringList names { QStringLiteral("Kassa"), QStringLiteral("Kontor") };
    std::vector<Job> jobs;
    int status = 0;
    // Failures: the printer names a job cannot start on; the write (counted
    // from 1 over the whole run) that fails; the end that fails.
    QStringList missing;
    int failWrite = 0;
    bool failEnd = false;

    bool jobOpen() const { return !jobs.empty() && !jobs.back().ended && !jobs.back().aborted; }
    QList<QByteArray> jobBytes() const
    {
        QList<QByteArray> all;
        for (const Job &job : jobs)
            all << job.bytes;
        return all;
    }

    QStringList PrinterNames() override { return names; }
    void StartJob(const QString &printer, const QString &documentName, const QString &dataType) override
    {
        if (missing.contains(printer))
            throw ETXPrinterError(QStringLiteral("Failed to open printer %1.").arg(printer));
        jobs.push_back(Job { printer, documentName, dataType, {}, {}, false, false });
    }
    void Write(const QByteArray &bytes) override
    {
        if (!jobOpen()) throw ETXPrinterError(QStringLiteral("Printer is not opened"));
        if (++m_writes == failWrite) throw ETXPrinterError(QStringLiteral("Failed to write printer."));
        jobs.back().bytes += bytes;
        jobs.back().writes.push_back(bytes);
    }
    void EndJob() override
    {
        if (!jobOpen()) return;
        jobs.back().ended = true;
        if (failEnd) throw ETXPrinterError(QStringLiteral("Failed to end document."));
    }
    void AbortJob() override
    {
        if (jobOpen()) jobs.back().aborted = true;
    }
    int Status(const QString &) override { return status; }

private:
    int m_writes = 0;
};

} // namespace textreporttest
