/*
 * Sends raw bytes to a print queue through CUPS, one job holding one document at a time, and reads
 * queue names and state. StartJob opens the job, Write streams into it and EndJob hands it to the
 * server; AbortJob cancels it instead. The steps share m_printer and m_jobId, where a job id of 0
 * means that no job is open.
 */
#include "warehouse/channels/textreport/cupsspooler.h"

#include <cups/cups.h>

namespace
{

// The server's last error for a step; its status 0 ("successful") adds
// nothing to the step's text.
ETXPrinterError txpCupsError(const QString &text)
{
    // The last error is replaced by the next CUPS request, so this must run right after the call
    // that failed.
    return ETXPrinterError::FromSystem(text, int(cupsLastError()), QString::fromUtf8(cupsLastErrorString()));
}

// Owns the fetched list and frees it on every way out of the scope; a copy would free the same
// list twice.
struct TxpDests {
    cups_dest_t *list = nullptr;
    int count = 0;
    TxpDests() { count = cupsGetDests2(CUPS_HTTP_DEFAULT, &list); }
    ~TxpDests() { cupsFreeDests(count, list); }
    TxpDests(const TxpDests &) = delete;
    TxpDests &operator=(const TxpDests &) = delete;
};

} // namespace

TCupsTXSpooler::~TCupsTXSpooler()
{
    AbortJob();
}

QStringList TCupsTXSpooler::PrinterNames()
{
    TxpDests dests;
    QStringList names;
    for (int i = 0; i < dests.count; ++i) {
        const cups_dest_t &dest = dests.list[i];
        // An instance is a set of options over the same queue: raw bytes
        // ignore options, so the queue is named once.
        if (dest.instance) continue;
        names << QString::fromUtf8(dest.name);
    }
    return names;
}

void TCupsTXSpooler::StartJob(const QString &printer, const QString &documentName, const QString &dataType)
{
    Q_UNUSED(dataType);
    // A job still open from an earlier start is cancelled, since only one can be tracked.
    AbortJob();
    const QByteArray name = printer.toUtf8();
    cups_dest_t *dest
        = name.isEmpty() ? nullptr : cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest) throw txpCupsError(QStringLiteral("Failed to open printer %1.").arg(printer));
    cupsFreeDests(1, dest);
    const QByteArray title = documentName.toUtf8();
    const int jobId = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), title.constData(), 0, nullptr);
    if (jobId <= 0) throw txpCupsError(QStringLiteral("Failed to start document."));
    // Stored before the document is opened, so that AbortJob can find the job and cancel it if
    // that step fails.
    m_printer = name;
    m_jobId = jobId;
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), jobId, title.constData(), CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE) {
        // Taken before AbortJob, whose cancel request would overwrite the CUPS error.
        const ETXPrinterError error = txpCupsError(QStringLiteral("Failed to start page."));
        AbortJob();
        throw error;
    }
}

// A failed write leaves the job open: AbortJob, the next StartJob or the destructor cancels it.
void TCupsTXSpooler::Write(const QByteArray &bytes)
{
    if (m_jobId == 0) throw ETXPrinterError(QStringLiteral("Printer is not opened"));
    if (bytes.isEmpty()) return;
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size()))
        != HTTP_STATUS_CONTINUE)
        throw txpCupsError(QStringLiteral("Failed to write printer."));
}

void TCupsTXSpooler::EndJob()
{
    if (m_jobId == 0) return;
    // Copied because m_printer is cleared before the finishing call, which still needs the queue
    // name.
    const QByteArray name = m_printer;
    // The job is the server's now, whatever it answers: it is not ours to
    // cancel afterwards.
    m_jobId = 0;
    m_printer.clear();
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        throw txpCupsError(QStringLiteral("Failed to end document."));
}

void TCupsTXSpooler::AbortJob()
{
    // CUPS takes job id 0 as the queue's current job, so without this check another job could be
    // cancelled.
    if (m_jobId == 0) return;
    cupsCancelJob2(CUPS_HTTP_DEFAULT, m_printer.constData(), m_jobId, 0);
    m_jobId = 0;
    m_printer.clear();
}

int TCupsTXSpooler::Status(const QString &printer)
{
    const QByteArray name = printer.toUtf8();
    cups_dest_t *dest
        = name.isEmpty() ? nullptr : cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest) throw txpCupsError(QStringLiteral("GetPrinter Failed."));
    const char *state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const QString reasons
        = QString::fromUtf8(cupsGetOption("printer-state-reasons", dest->num_options, dest->options));
    cupsFreeDests(1, dest);
    int status = 0;
    const int stateValue = state ? QByteArray(state).toInt() : 3;
    if (stateValue == 4) status |= 0x400;
    if (stateValue == 5) status |= 0x1;
    // The reasons are matched as substrings, so one keyword can set several bits:
    // "media-empty-error" gives 0x10 and 0x2, together 0x12.
    if (reasons.contains(QLatin1String("media-jam"))) status |= 0x8;
    if (reasons.contains(QLatin1String("media-empty")) || reasons.contains(QLatin1String("media-needed")))
        status |= 0x10;
    if (reasons.contains(QLatin1String("offline"))) status |= 0x80;
    if (reasons.contains(QLatin1String("-error"))) status |= 0x2;
    return status;
}

TCupsTXSpooler &CupsTXSpooler()
{
    static TCupsTXSpooler spooler;
    return spooler;
}
