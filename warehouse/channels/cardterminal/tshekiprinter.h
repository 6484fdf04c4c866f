#pragma once

// The till's receipt printer: the card terminal's receipts (the merchant's
// copy, then the customer's) go out as raw text jobs through one text
// printer, with the till's command sequences from section "Main" of the
// shared settings file around them. The printer's own device or queue is
// set up through its setup dialog and kept in "txtprn.ini".

#include <QByteArray>
#include <QObject>
#include <QString>

class TTXPrinter;

namespace cardterminal
{

class TdmTshekiPrinterLadu : public QObject
{
public:
    // Reads the settings at once.
    explicit TdmTshekiPrinterLadu(QObject *owner = nullptr);
    ~TdmTshekiPrinterLadu() override;

    // The printer's own section of "txtprn.ini", then PRINTER_INIT,
    // PRINTER_BEFORE and PRINTER_AFTER of the shared file. A changed init
    // sequence goes out before the next job.
    void ReadSettings();
    // Nothing when both are blank; identical copies once. isSale changes
    // nothing. The printer's errors (ETXPrinterError, or EConvertError for
    // a bad command sequence) reach the caller.
    void PrintReceipts(const QString &customer, const QString &merchant, bool isSale);

    // The after-job sequence as read, set on the printer before each print.
    const QByteArray &EscCmdAfter() const { return FEscCmdAfter; }

    // Owned; public so that the preferences can open its setup dialog.
    TTXPrinter *TXPrinter1;

private:
    QByteArray FEscCmdAfter;
};

// The program's one receipt printer, made on first use and owned by the
// application.
TdmTshekiPrinterLadu &GetTshekiPrinter();
// Whether GetTshekiPrinter has made it (and it still exists).
bool TshekiPrinterExists();

} // namespace cardterminal
