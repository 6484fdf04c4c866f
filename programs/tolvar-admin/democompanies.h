#pragma once

// The demo's companies, users and rights: the trading company DEMO1 and the
// leasing company DEMO2 with their charts, settings, locks and books, the
// users with their roles, the common database's registers and a company
// database's filling in the order its modules need.

#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/demoeinvoice.h"
#include "programs/tolvar-admin/demoentries.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace admin
{

struct DemoCompany {
    Company company;
    QList<QPair<QString, QString>> chart;
    // Columns of the company's FIRMAD row that opening the company reads:
    // its settings, module switches and record.
    QList<QPair<QString, QVariant>> settings;
    // Lock dates of its modules (FIR_LUKK): module number and last locked day.
    QList<QPair<int, QDate>> locks;
    QList<DemoEntry> entries;
    // The company trades: partners, references, its own bank account and
    // the bank statement that the demo folder gets.
    bool trades = false;
    // Optional parts of the company schema it has (db/company/optional).
    QStringList optionalScripts;
};

struct DemoAccess {
    QString user;
    QString company;
    QString role;
    bool reader;
};

QList<DemoCompany> demoCompanies();
// The trading company as its suppliers' e-invoices name it.
DemoEInvoiceBuyer demoEInvoiceBuyer();
QList<User> demoUsers();
// The sign-in role of each user in the common database.
QList<QPair<QString, QString>> demoSignInRoles();
QList<DemoAccess> demoAccess();

// The common database's registers, users, companies and rights.
void fillCommon(const QString &path);
void addOptionalScripts(const QString &path, const DemoCompany &company, const QString &schemaDir);
// A company's database at path (under its temporary name): its chart and
// registers, its books through the entry module, then what the warehouse,
// payroll and fixed-asset modules make on them.
void fillCompany(const QString &path, const DemoCompany &company);

} // namespace admin
