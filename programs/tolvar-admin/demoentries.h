#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace admin
{

// One row of a demo entry: account, debit, credit (in euros), explanation.
struct DemoRow {
    QString account;
    double debit;
    double credit;
    QString text;
    // A partner's sub-account and the reference (ARVE.NIMI) with its due
    // day, on the accounts that keep open items.
    int subAccount = 0;
    QString reference = {};
    QDate due = {};
    QString vatCode = {}; // KM_MAARAD.KOOD of a row of a taxed sale or purchase
    QString country = {}; // the buyer's country on a sale
    QString assetClass = {}; // the movement of a holding (PVK_KOOD)
    QString salesTax = {}; // the local sales tax of a sale (MM_KOOD)
    int contract = 0; // LEPING_ID of a row of a leasing or credit contract
    QString cashFlow = {}; // RVK_ID
    QString costCentre = {}; // OBJKL_KOOD
};

// A posted journal entry of the demo. An entry with a correction is posted
// first with its rows, then corrected to the rows of the correction, so its
// history shows two versions.
struct DemoEntry {
    QDate date;
    int document;
    QString partner;
    QString text;
    QList<DemoRow> rows;
    QList<DemoRow> corrected;
    // The number of the invoice the entry books, which the returns and
    // the subledger show as the document's number.
    QString number = {};
};

// Books the entries into the company database being built at companyPath
// (not yet under its own file name, companyFile) through the entry module,
// as the company's accountant (user, role) types them into the entry
// window: a new entry, its head, its rows, posted; a corrected entry is
// then opened for editing without its rows and posted with the rows of the
// correction. The company is opened through the common database at
// commonPath. A refused entry stops the demo.
void postDemoEntries(const QString &commonPath, const QString &companyPath, const QString &companyCode,
    const QString &companyFile, const QString &user, const QString &role, const QList<DemoEntry> &entries);

} // namespace admin
