#pragma once

// The trading company's partners and invoices: who it sells to and buys
// from, with their registry codes, VAT numbers and bank accounts, and the
// invoices of September to December 2026 and of the declaration months,
// with what each books and when it was paid.

#include "programs/tolvar-admin/demoeinvoice.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

namespace db
{
class Transaction;
}

namespace admin
{

struct DemoPartner {
    const char *name; // without its legal form
    const char *form;
    bool formFirst; // the legal form stands before the name
    bool customer;
    bool supplier;
    const char *country;
    const char *registry; // EE, FI: seven digits before the check digit; LV: the whole code
    const char *street;
    const char *postalCode;
    const char *city;
    int bankId;
    const char *account; // EE: the number before its check digit; else the national part of the IBAN
    const char *expenseAccount; // where a supplier's invoices go
    qint64 baseCents; // a typical invoice without VAT
    const char *email;
    const char *phone;
    // Only the invoices of the declaration months are with this partner.
    bool declarationsOnly = false;
};

const QList<DemoPartner> &demoPartners();
QString partnerFullName(const DemoPartner &p);
QString partnerRegistryCode(const DemoPartner &p);
QString partnerVatNumber(const DemoPartner &p);
// The national account number as the partner writes it and its IBAN.
QPair<QString, QString> partnerAccount(const DemoPartner &p);
// A partner's sub-account in the partner group is its place in the list.
int partnerSubAccount(int index);
// The partner's own payment reference number.
QString partnerReferenceNumber(int index);
// The company's own account at Swedbank.
QString ownAccount();
QString ownIban();

struct DemoInvoice {
    bool sale;
    QString number; // our number of a sale, the supplier's of a purchase
    int document;
    int partner; // index in demoPartners()
    QDate date;
    QDate due;
    qint64 netCents;
    int vatPercent;
    QString account; // revenue or expense
    QString paymentReference; // what the payer writes on the payment
    QDate paid; // null: still open
    QString vatCode = {}; // KM_MAARAD.KOOD of its net and VAT rows
    // Its payment came in with a bank statement, which taught the payer's
    // name; a payment typed in teaches nothing.
    bool byStatement = true;
    // Booked on the accounts that the VAT return's INF annex reads.
    bool annex = false;
};

// The last day the demo's books hold.
inline const QDate kBooksUntil(2026, 12, 15);

// The receivable of a sale or the payable of a purchase.
QString ledgerAccount(const DemoInvoice &inv);
// The output VAT of a sale or the input VAT of a purchase.
QString vatAccount(const DemoInvoice &inv);
// The working day of 2026 on or before the day of the month, and never
// after the last booked day.
QDate demoDay(int month, int day);
// The standard VAT rate of a day.
int standardVatPercent(const QDate &day);
// The invoices of September to December and of the declaration months.
const QList<DemoInvoice> &demoInvoices();
qint64 vatCents(const DemoInvoice &inv);
qint64 grossCents(const DemoInvoice &inv);
double euros(qint64 cents);
// A reference is named by the partner's sub-account and the document
// number, as the programs name the ones they add.
QString referenceName(const DemoInvoice &inv);
// The invoices the warehouse posts as its own documents rather than the
// journal.
bool stockPurchase(const DemoInvoice &inv);
bool goodsSale(const DemoInvoice &inv);
bool euGoodsSale(const DemoInvoice &inv);
bool postedByWarehouse(const DemoInvoice &inv);
QString invoiceTitle(const DemoInvoice &inv);

// The partners with their bank accounts and sub-accounts, the company's own
// bank account, and the references of the invoices.
void fillTrade(db::Transaction &t);

// Two suppliers that send e-invoices, and a cleaning firm whose first
// invoice brings it into the partners.
DemoEInvoiceSellers demoEInvoiceSellers();

} // namespace admin
