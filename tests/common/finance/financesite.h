#pragma once

#include "common/dbcore/maindata.h"
#include "tests/support/installation/installation.h"

#include <QString>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

// The finance tests share one installation: company FIN on chart FIN with
// the leasing contract table, company PLAIN without it. Each test opens its
// company in a fresh main data module.
class FinanceSuite : public ::testing::Test
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;

    // A module with the company open as ADMIN under ADMINN.
    std::unique_ptr<TdmTolvarMainData> openCompany(const QString &code = QStringLiteral("FIN"));
    // Statement on a company database as its owner, committed.
    static void companySql(const QString &sql, const QString &file = QStringLiteral("fin.fdb"));
    static void commonSql(const QString &sql);
    // Rows of a select on the company database of the module, in a
    // transaction of their own.
    static QList<QVariantList> rows(TdmTolvarMainData &dm, const QString &sql);
    static QVariant value(TdmTolvarMainData &dm, const QString &sql);

public:
    static companytest::Installation *site;
};
