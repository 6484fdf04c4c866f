#pragma once

#include "common/masterdata/ladumaindata.h"
#include "platform/rtl/formatsettings.h"
#include "tests/support/installation/masterdatasuite.h"

#include <QString>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

namespace db
{
class DataSet;
class Field;
}

// One company ART per suite with a few VAT rates, groups and articles:
//   VAT rates (KM_ID, code, country, percent): 1 '20' EE 20 (the default),
//   2 '9' EE 9, 3 '22' EE 22, 4 'FI24' FI 24.
//   Groups 1 'Mööbel' (sub-groups 11 'Lauad', 12 'Toolid'), 2 'Teenused'
//   (sub-group 21 'Paigaldus').
//   Articles: LAUD (1/11, 100 EUR, barcode 4740000000017, rate '20'),
//   TOOL (1/12, 25 EUR, barcode 4740000000024, no rate row), VANA
//   (inactive), BAAS (a base article in 2/21), KAPP (made from BAAS, no
//   group).
// Every test gets a main data module with the company open and a master
// data module over it whose VAT cache is loaded; the base-data transaction
// is never committed, so each test starts from the same rows.
class ArticlesSuite : public companytest::MasterDataSuite<ArticlesSuite>
{
public:
    static void makeCompanies();

protected:
    void SetUp() override;

    static db::Field &field(db::DataSet &dataSet, const char *name);
    // The first column of the first row, read in the base-data transaction
    // (what the module has done so far, committed or not).
    QVariant scalar(const QString &sql) const { return pendingValue(sql); }
    // The same in a transaction of its own: only what is committed.
    QVariant committedScalar(const QString &sql) const { return value(sql); }
    // Opens the article register with all its columns, limited by the
    // condition on ARTIKKEL A.
    void openArticles(const QString &condition = QString());

    rtl::FormatSettingsGuard formats;
};
