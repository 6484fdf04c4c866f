#pragma once

#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"

#include "tests/support/installation/installation.h"

#include <gtest/gtest.h>
#include <memory>

// One installation for the database tests: company ABC (file abc.fdb,
// chart "EE"); each suite puts its data into tables of its own. Every test
// gets a module signed in as ADMIN with ABC open.
class ParamsDatabase : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        if (site) return;
        site = new companytest::Installation;
        site->addCompany(
            QStringLiteral("ABC"), QStringLiteral("abc.fdb"), {}, QStringLiteral("KPLAAN_ID = 'EE'"));
    }

protected:
    void SetUp() override
    {
        dm = site->openCompany(QStringLiteral("ABC"));
        ASSERT_TRUE(dm->CompanyOpen);
    }
    void TearDown() override { dm.reset(); }

    static void commonSql(const QString &sql) { site->commonSql(sql); }
    static void companySql(const QString &sql) { site->companySql(QStringLiteral("abc.fdb"), sql); }

public:
    static companytest::Installation *site;

protected:
    std::unique_ptr<TdmTolvarMainData> dm;
};
