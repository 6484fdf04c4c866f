#pragma once

// A company with a million entry rows, for the benches of the reports that
// read the books. Making it takes a while, so it is made once and kept
// beside the bench programs (company-1m.fdb); a later run reuses it until
// the rows or the company schema change, and gets a copy of its own to work
// in, as a test gets its database.

#include "common/dbcore/maindata.h"
#include "tests/support/installation/installation.h"

#include <QDate>
#include <QString>

#include <memory>

namespace benchcompany
{

// What the generated books hold: one calendar year of entries of four rows
// each over 200 accounts ("1000".."1199"), in the euro with a share of rows in
// US dollars and Swedish crowns at daily rates. One head in a hundred is a
// corrected version (STATE 1), which the reports must leave out. Account
// kBusyAccount gets an eighth of the rows; the accounts "1100".."1119" carry
// sub-accounts.
inline constexpr int kRows = 1000000;
inline constexpr int kAccounts = 200;
inline constexpr int kYear = 2025;
inline const char kBusyAccount[] = "1000";
inline QDate YearStart()
{
    return QDate(kYear, 1, 1);
}
inline QDate YearEnd()
{
    return QDate(kYear, 12, 31);
}

class Company
{
public:
    // Makes or reuses the kept database and opens it as the programs do.
    Company();
    ~Company();

    TdmTolvarMainData &dm() { return *m_dm; }
    // The company database file this run works in.
    QString path() const;

private:
    companytest::Installation m_site;
    std::unique_ptr<TdmTolvarMainData> m_dm;
};

} // namespace benchcompany
