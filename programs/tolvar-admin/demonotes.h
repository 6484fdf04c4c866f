#pragma once

#include "programs/tolvar-admin/demodocwriter.h"

#include <QDate>
#include <QList>
#include <QString>

namespace db
{
class Transaction;
}

namespace admin
{

// Accounts of the demo chart behind the annual report's notes and the
// local sales tax.
namespace noteaccounts
{
// Shares in the subsidiary and the associate, and the loan given to the
// subsidiary: booked on the partner's sub-account.
constexpr char SubsidiaryShares[] = "1810";
constexpr char AssociateShares[] = "1820";
constexpr char LoansGiven[] = "1400";
// Goods sold to buyers outside the European Union.
constexpr char ExportSales[] = "4020";
// The subsidiary's and the associate's result by the equity method.
constexpr char EquityMethodResult[] = "8020";
} // namespace noteaccounts

// One row of an entry of the notes' data. partner is a partner's name
// without its legal form, as the partner register keeps it: the row is
// booked on that partner's sub-account.
struct DemoNoteRow {
    QString account;
    double debit;
    double credit;
    QString text;
    QString partner = {};
    QString country = {}; // RIIGI_KOOD of a sale outside the home country
    QString assetClass = {}; // PVK_KOOD: which movement of a holding
    QString salesTax = {}; // MM_KOOD of a sale under a local sales tax
    QString vatCode = {}; // KM_KOOD of a row of a taxed sale
};

struct DemoNoteEntry {
    QDate date;
    int document;
    QString partner; // the head's partner name
    QString text;
    QList<DemoNoteRow> rows;
};

// The books behind the notes: the holdings in the subsidiary and the
// associate with their movements, the loan to the subsidiary, and a sale
// to a buyer outside the Union before the warehouse kept the goods. The
// later exports and the shops' retail sales under the towns' sales taxes
// are the warehouse's documents (fillDemoShopAndExportSales).
QList<DemoNoteEntry> demoNoteEntries();

// The rows of goods sold for the net sum: the first article takes 60% of
// it, the second the rest, each in whole units at the price that gives its
// share to the cent, costed as the opening stock keeps them.
QList<DemoDocRow> demoGoodsRows(
    db::Transaction &t, qint64 netCents, const QString &first, const QString &second, const QString &vatCode);

// A kind that bills and posts as the sales kind (MYYK) does, its revenue
// on its own account: to a buyer abroad with the buyer's country on the
// revenue, under a town's sales tax, or paid at once into a money account
// instead of owed.
struct DemoSalesKind {
    QString code;
    QString name;
    QString revenueAccount;
    QString moneyAccount; // empty: the buyer owes the total
    QString moneyText;
    bool abroad = false;
    QString salesTax; // MM_KOOD of the revenue
    int warehouse = 0; // the one its goods leave by default; 0: the sales kind's
    QString entryText; // empty: the sales kind's
};
void addDemoSalesKind(db::Transaction &t, const DemoSalesKind &kind);

// The goods exported in the warehouse's months and the shops' monthly
// takings, as the warehouse's documents of their own kinds, each posting
// its goods' cost. Company database, after the sales kind and the retail
// customer's sales taxes, before the opening stock.
void fillDemoShopAndExportSales(db::Transaction &t);

// The activity and EMTAK code of a journal row by its account: services
// carry their own, everything else counts for the company's defaults.
QString demoActivityOf(const QString &account);
QString demoEmtakOf(const QString &account);

// The relation kinds, and the notes' and the sales tax's account filters of
// the chart kind, and the print form of the sales-tax declaration: common
// database.
void fillDemoNotesCommon(db::Transaction &t, const QString &chartKind);

// The company's relations to its subsidiary, associate and parent, the
// classes of the holdings' movements, the activities and EMTAK codes, and
// the sales taxes with their administrators: company database, after its
// partners.
void fillDemoNotesCompany(db::Transaction &t);

} // namespace admin
