#pragma once

// The trading company's purchase e-invoices: the transaction kind that
// posts an imported e-invoice, the mapping rules of the suppliers that send
// them, and sample files in the demo folder for the file import. The
// operator link stays unset: the demo has no operator to reach.

#include <QDate>
#include <QString>
#include <QStringList>

namespace db
{
class Transaction;
}

namespace admin
{

// A seller as its e-invoices name it.
struct DemoEInvoiceParty {
    int partnerId = 0; // 0: not a partner of the company yet
    QString name; // with its legal form
    QString registryCode;
    QString vatNumber;
    QString accountNumber; // the domestic number
    QString iban;
    QString bic;
    QString bankName;
    QString street;
    QString postalCode;
    QString city;
    QString email;
};

// The sellers of the sample invoices: two suppliers the company has, and a
// cleaning firm it has never bought from.
struct DemoEInvoiceSellers {
    DemoEInvoiceParty office; // office supplies, with the transport they bring
    DemoEInvoiceParty energy; // electricity
    DemoEInvoiceParty newcomer;
};

// The buyer of the sample invoices.
struct DemoEInvoiceBuyer {
    QString name;
    QString registryCode;
    QString vatNumber;
};

// The code of the transaction kind that the company parameter
// E_ARVE_XML_KONT_TEH_LIIK names.
QString demoEInvoiceKind();
// The cost account of an item row that no mapping rule covers.
QString demoEInvoiceFallbackAccount();

// The transaction kind with its posting description, the parameter naming
// it, and the known suppliers' mapping rules.
void fillDemoEInvoicePosting(db::Transaction &t, const DemoEInvoiceSellers &sellers);

// The folder of the sample files inside the demo folder, and their names.
QString demoEInvoiceFolder();
QStringList demoEInvoiceFiles();

// Writes the sample files that are missing into folder (made when it does
// not exist) through the e-invoice writer, which checks them against the
// schema; returns the paths written.
QStringList writeDemoEInvoices(const QString &folder, const DemoEInvoiceBuyer &buyer,
    const DemoEInvoiceSellers &sellers, const QDate &day);

} // namespace admin
