#pragma once

// Sales invoices of the warehouse as e-invoices: one run takes a list of
// warehouse documents, writes one Invoice per suitable document into one
// new E_Invoice and then saves it as a file or sends it, with a PDF of
// each invoice's print form, to the e-invoice centre. Every value comes
// from the print data of the document, so an e-invoice carries what the
// printed invoice shows. A document the schema refuses is never saved or
// sent.

#include "common/einvoice/einvoice.h"

#include <QDate>
#include <QString>

class QProgressBar;
class TfmLDokPrinterData;

namespace db
{
class DataSet;
}

namespace warehouse
{

// What a run does with what it wrote.
enum TEInvoiceSendMode { eisFile = 1, eisCentre = 3 };

// The longest file id the e-invoice header takes (company code and the
// run's number).
inline constexpr int kEInvoiceFileIdLimit = 20;

// Writes the e-invoices of the list's documents (from the first row to the
// end with allRows, else the current row only) and saves them (eisFile) or
// sends them (eisCentre). fileName comes in empty (a default name in the
// company's e-invoice folder), as a bare name (put into that folder) or
// with a folder, and holds the written file on return. The count of
// e-invoices written or sent; 0 when no document was suitable (nothing
// saved, nothing sent); -1 when the user would not have the missing folder
// made. Errors raise, and then nothing is saved, sent or logged.
int WriteLDokEInvoices(
    db::DataSet &documents, int sendMode, QString &fileName, QProgressBar *bar, bool allRows);

// The company's phrase at the e-invoice centre: EAK_ERP_AUTH, else an
// operator's EAK_ERP_OPERATOR_AUTH (company, then common parameter), which
// sets operatorFlag.
QString GetEakErpAuth(bool &operatorFlag);
// The address of the centre's ERP service: EAK_ERP_URL of the company, else
// of the common parameters.
QString GetEakErpUrl();
// The send mode the company allows: eisCentre with a phrase and a service
// address, else 0.
int ComputeEInvoiceSendMode();

// "e-arved/" under the company documents folder, neither checked nor made;
// empty when the company has no documents folder.
QString GetEInvoiceDir();

// A new e-invoice document with its header.
IXMLE_Invoice NewEInvoiceDocument(const QString &fileId, const QDate &date, bool test);

// Appends the Invoice of the document the print data holds. False when the
// document is left out: a buyer without a required bank account or
// registry code (asked once a run; Cancel raises db::Abort). ownAccountId
// keeps the own account chosen for the run; amountToPay is the invoice's.
bool AddLDokToEInvoice(TfmLDokPrinterData &data, const IXMLE_Invoice &root, bool bankAccountRequired,
    double &amountToPay, int &ownAccountId, bool &askedBankAccount, int sendMode, bool statusAfterImport,
    bool credit, const QString &channelBic, const QString &channelAddress, bool registryCodeRequired,
    const QString &allowedChannels);

// The footer, then the file saved (eisFile) or the document sent with the
// pending PDFs to the centre (eisCentre).
void FinishEInvoice(const IXMLE_Invoice &root, int count, double total, int sendMode, const QString &fileName,
    const QString &authPhrase, const QString &serviceUrl, bool operatorFlag);

// The e-invoice code of a VAT kind: 0 "TAX", 1 "TAXEX", 2 "NOTTAX", else
// empty.
QString EInvoiceVatCode(int vatKind);

// A one-line address split at its commas into the parts of an e-invoice
// address; no city leaves the address unwritable.
void SplitEInvoiceAddress(const QString &address, QString &postalAddress1, QString &postalAddress2,
    QString &city, QString &postalCode);

// Amounts, rates and quantities as the files write them: at most two
// decimals, no trailing zeros, a point whatever the locale.
QString EInvoiceNumber(double value);

} // namespace warehouse
