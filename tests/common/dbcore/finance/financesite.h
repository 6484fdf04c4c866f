#pragma once

#include "tests/support/installation/companysuite.h"

// The finance tests share one installation: company FIN on chart FIN with
// the leasing contract table, company PLAIN without it. Each test opens its
// companies itself, each in a fresh main data module.
class FinanceSuite : public companytest::InstallationSuite<FinanceSuite>
{
public:
    static void makeCompanies();

protected:
    void SetUp() override;

    // A module with the company open as ADMIN under ADMINN.
    std::unique_ptr<TdmTolvarMainData> openCompany(const QString &code = QStringLiteral("FIN"));
    // Rows of a select on the company database of the module, in a
    // transaction of their own.
    static QList<QVariantList> rows(TdmTolvarMainData &dm, const QString &sql)
    {
        return companytest::committedRows(dm, sql);
    }
    static QVariant value(TdmTolvarMainData &dm, const QString &sql)
    {
        return companytest::firstValue(rows(dm, sql));
    }
};
