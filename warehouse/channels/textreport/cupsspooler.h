#pragma once

// The print spooler of the program: raw jobs through the CUPS server that
// the library is set up for (the local one unless CUPS_SERVER or the
// client.conf of the user says otherwise).

#include "warehouse/channels/textreport/txprinter.h"

class TCupsTXSpooler : public ITXSpooler
{
public:
    TCupsTXSpooler() = default;
    ~TCupsTXSpooler() override;

    QStringList PrinterNames() override;
    // Both data types go as raw jobs: a text job would let the server's
    // filters lay the bytes out anew, and the printer's command bytes would
    // no longer reach it unchanged.
    void StartJob(const QString &printer, const QString &documentName, const QString &dataType) override;
    void Write(const QByteArray &bytes) override;
    void EndJob() override;
    void AbortJob() override;
    // 0 ready; otherwise the bits the old spooler reported: 0x1 paused,
    // 0x2 error, 0x8 paper jam, 0x10 out of paper, 0x80 offline, 0x400
    // printing.
    int Status(const QString &printer) override;

private:
    QByteArray m_printer; // the queue of the open job
    int m_jobId = 0;
};

// The one the printer uses when no other was installed.
TCupsTXSpooler &CupsTXSpooler();
