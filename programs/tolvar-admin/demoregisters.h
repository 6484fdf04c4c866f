#pragma once

// The registers every demo database shares: the general chart and the
// trading company's accounts, the countries, the currencies with their
// rates of 2026, the VAT rates and the banks with the check digits of their
// account numbers, and the report parameter sets.

#include <QList>
#include <QPair>
#include <QString>

namespace db
{
class Transaction;
}

namespace admin
{

// An account of the trading company's chart and how entries use it.
struct DemoAccount {
    const char *number;
    const char *name;
    int group; // sub-account group: 0 none, 1 partners, 7 employees
    bool money;
    bool openItems; // the rows carry a partner's sub-account and a reference
};

const QList<DemoAccount> &demoAccounts();
QList<QPair<QString, QString>> demoChart();

// Money accounts, and the partner group with required sub-account and
// reference on the receivables and payables (3: required).
void setUpDemoAccounts(db::Transaction &t);

// The code of what is no turnover: the settling of the VAT accounts.
inline constexpr char kNotTurnoverVat[] = "EK";

// The partner of the sales over the counter, to buyers not named.
inline constexpr char kRetailCustomer[] = "Eraisik";

struct DemoBank {
    int id;
    const char *code; // in Estonian account numbers
    const char *name;
    const char *legalName;
    const char *address;
    const char *bic;
    const char *country;
};

QList<DemoBank> demoBanks();
// The register's id of the bank of an Estonian bank code; 0 for none.
int bankIdByCode(const QString &code);

// Account and registry numbers with their check digits: an Estonian
// registry code of seven digits, a VAT number of eight, a Finnish business
// id of seven; the IBAN of a national account (BBAN); an Estonian account
// of a bank's code and number, and its IBAN.
QString estonianRegistryCode(const QString &sevenDigits);
QString estonianVatNumber(const QString &eightDigits);
QString finnishBusinessId(const QString &sevenDigits);
QString ibanOf(const QString &country, const QString &bban);
QString estonianAccount(const QString &bankCode, const QString &number);
QString estonianIban(const QString &bankCode, const QString &account);

void fillGeneralChart(db::Transaction &t);
// The currencies, banks, account kinds and VAT rates: the common database
// holds the general lists and a company its copy of them.
void fillSharedRegisters(db::Transaction &t, bool common);
void fillCountries(db::Transaction &t);
void fillReportSets(db::Transaction &t);

} // namespace admin
