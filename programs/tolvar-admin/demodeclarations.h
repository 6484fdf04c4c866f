#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace db
{
class Transaction;
}

namespace admin
{

// The general statement that the demo's VAT return values its lines by.
constexpr int DemoKmdStatementId = 3;

// Accounts of the demo chart that the declarations read.
namespace declarationaccounts
{
constexpr char EuGoodsSales[] = "4010";
constexpr char EuServicesSales[] = "4110";
constexpr char Wages[] = "7010";
constexpr char SocialTaxCost[] = "7100";
constexpr char UnemploymentCost[] = "7110";
constexpr char FringeBenefits[] = "7200";
constexpr char FringeIncomeTax[] = "7210";
constexpr char FringeSocialTax[] = "7220";
constexpr char Gifts[] = "6900";
constexpr char Receptions[] = "6910";
constexpr char WagesDue[] = "2300";
constexpr char IncomeTaxDue[] = "2310";
constexpr char PensionDue[] = "2320";
constexpr char UnemploymentPersonDue[] = "2330";
constexpr char UnemploymentEmployerDue[] = "2335";
constexpr char SocialTaxDue[] = "2340";
// Memo accounts, on no statement: the tax-free income the pay orders used,
// per person, and its contra account.
constexpr char TaxFreeIncomeUsed[] = "9100";
constexpr char TaxFreeIncomeContra[] = "9190";
// Accounts of the standard chart, kept for books taken over from it: home
// sales with their receivable, and home purchases with their input VAT and
// payable.
constexpr char AnnexSales[] = "4210";
constexpr char AnnexReceivables[] = "1710";
constexpr char AnnexInputVat[] = "21161";
constexpr char AnnexPayables[] = "2211";
// That chart's codes of the standard and the reduced rate.
constexpr char AnnexStandardVat[] = "20-ee";
constexpr char AnnexReducedVat[] = "9-ee";
} // namespace declarationaccounts

// The sub-account group of the employees (group 7, in which the employee
// card links a person). A person's sub-account is apart from the partners'
// numbers, so that no sub-account names both.
constexpr int DemoPersonGroup = 7;

struct DemoPerson {
    int id;
    QString firstName;
    QString lastName;
    QString personalCode;
    QDate born;
    QDate employedFrom;
    qint64 grossCents; // the monthly wage
    int subAccount() const { return 500 + id; }
};
const QList<DemoPerson> &demoPersons();

// One person's wage of a month with its taxes, as payroll computes them.
struct DemoPay {
    qint64 gross, pension, unemploymentPerson, incomeTax, socialTax, unemploymentEmployer;
    qint64 net() const { return gross - pension - unemploymentPerson - incomeTax; }
};
DemoPay demoPay(const DemoPerson &person, const QDate &month);

// The general tax-free income of a month for a month's gross income, in
// cents, by the rules of the month.
qint64 demoTaxFreeCents(qint64 grossCents, const QDate &month);

// The income tax rate in percent on a day.
int demoIncomeTaxPercent(const QDate &day);

// The first days of the months whose VAT and payroll the demo books: one
// fixed month and the month before the day the demo is made, so that the
// declaration dialogs open on data.
QList<QDate> demoDeclarationMonths(const QDate &today);

// The day the demo is made as of: today, or the day (yyyy-MM-dd) that
// TOLVAR_DEMO_DAY names, so that demos made on other days hold the same
// books (the tests make theirs as of one day, whatever the clock says).
QDate demoToday();

// The declaration forms of the chart kind with the statement and the
// parameters they read, and the tax constants: common database.
void fillDemoDeclarations(db::Transaction &t, const QString &chartKind);

// The person cards and their sub-accounts on the accounts of the employees'
// group: company database.
void fillDemoPersons(db::Transaction &t, const QStringList &personAccounts);

} // namespace admin
