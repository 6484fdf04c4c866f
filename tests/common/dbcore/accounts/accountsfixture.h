#pragma once

#include "common/dbcore/maindata.h"
#include "tests/support/installation/installation.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

namespace accountstest
{

// One installation for the test program, whose common database holds the
// general chart "EE" below; every suite gets a company of its own on that
// chart, and every test opens it as ADMIN with the chart's tables emptied
// and the test's statements run in it first.
//
// General chart EE: kinds A "Aktiva", P "Passiva"; classes 1 "Käibevara",
// 2 "Kohustused"; cash-flow classes R1..R4; accounts
//   1000 Kassa        group 0, default in, debit default R1 (allowed R1)
//   1200 Ostjad       group 2, debit default R2 (allowed R2), credit default
//                     R3 (allowed R3, R1); problem account 1210 with
//                     late-interest income 3900
//   1210 Ebatõenäolised nõuded   group 2
//   2000 Võlad        group 0, depends on 1000 (allowed debit R4)
//   3900 Viivisetulu  group 0
//   1700 Põhivara     group 0, the asset account of a fixed-asset group
//                     (allowed credit R4)
class AccountsTest : public ::testing::Test
{
public:
    static void SetUpTestSuite();
    // Removes the installation when the test program ends.
    static void ReleaseInstallation();

protected:
    void TearDown() override;

    // Empties the suite's company and opens it.
    void open(const QStringList &companySql = {}, const QString &user = QStringLiteral("ADMIN"),
        const QString &role = QStringLiteral("ADMINN"));

    void companySql(const QString &sql) const;
    void companySql(const char *sql) const { companySql(QString::fromUtf8(sql)); }
    void commonSql(const QString &sql) const;
    // Committed rows of the company database.
    QList<QVariantList> companyRows(const char *sql) const;
    QStringList companyColumn(const char *sql) const;
    QStringList commonColumn(const char *sql) const;

    static companytest::Installation *site;
    static QString code, file;
    std::unique_ptr<TdmTolvarMainData> dm;
};

} // namespace accountstest
