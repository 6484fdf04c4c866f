#pragma once

#include "common/masterdata/partners.h"
#include "platform/db/memtable.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/businessregister.h"
#include "tests/support/installation/masterdatasuite.h"

// The partner tests share one installation: company PART with the leasing
// contract table (so the company counts as having the leasing module), the
// account 2110 of the partners' sub-accounts, and a table of documents that
// name partners (PARTNERI_DOK, refusing to lose its partner). The common
// database knows the countries EE, LV and FI. Each test starts with no
// partners and opens the company in a fresh main data module with a master
// data module over it; boxes are scripted.
class PartnersSuite : public companytest::MasterDataSuite<PartnersSuite>
{
public:
    static void makeCompanies();

protected:
    void SetUp() override;
    void TearDown() override;

    // Rows of a select on the company database in a transaction of their
    // own: what is committed. pendingValue reads in the shared base-data
    // transaction: what the windows see.
    QList<QVariantList> committedRows(const QString &sql) const { return rows(sql); }
    QVariant committedValue(const QString &sql) const { return value(sql); }

    // A committed partner row: "PART_ID, NIMI, ..." = "1001, 'Mets', ...".
    static void addPartner(const QString &columns, const QString &values);

    // The text of the error the post raises; empty when it posted.
    static QString postError(db::DataSet &dataSet);
    static QString text(const db::DataSet &dataSet, const char *field);
    static db::Field &field(db::DataSet &dataSet, const char *name);

    TPartnersModule *partners = nullptr;
    std::unique_ptr<ui::ScriptedScope> boxes;
};

using companytest::RegisterAnswer;
using companytest::RegisterCompany;
