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

#include <optional>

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

// What a run asks of each invoice it appends, and of the document's own
// channel (a bank's, for a direct debit).
struct TEInvoiceAddOptions {
    bool bankAccountRequired = false;
    bool registryCodeRequired = true;
    int sendMode = eisFile;
    bool statusAfterImport = false;
    QString allowedChannels; // ";"-separated, for the centre
    bool credit = false;
    QString channelBic, channelAddress;
};

// Kept from one invoice to the next of a run: the own account chosen, and
// whether the user was asked about buyers without a bank account.
struct TEInvoiceRunState {
    int ownAccountId = 0;
    bool askedBankAccount = false;
};

struct TEInvoiceAdded {
    bool added = false; // false: the buyer was left out
    double amountToPay = 0;
};

// Appends the Invoice of the document the print data holds. Left out: a
// buyer without a required bank account or registry code (asked once a run;
// Cancel raises db::Abort).
TEInvoiceAdded AddLDokToEInvoice(TfmLDokPrinterData &data, const IXMLE_Invoice &root,
    const TEInvoiceAddOptions &options, TEInvoiceRunState &state);

// The invoice's sum to pay: what the document says is left to pay, else its
// total.
double EInvoiceAmountToPay(const db::DataSet &head);

// The figures of one row: its discount or surcharge against the sum before
// it, and its VAT and total after it.
struct TEInvoiceItemSums {
    double difference = 0; // discounted less the sum
    bool addition = false; // a difference the file shows
    bool surcharge = false;
    std::optional<double> additionRate; // per cent of the sum, none for a zero sum
    double vatSum = 0;
    double total = 0;
};
TEInvoiceItemSums EInvoiceItemFigures(double sum, double discounted, double vatRate, double taxable);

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
