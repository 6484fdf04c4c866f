#pragma once

#include "common/dbcore/maindata.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/installation.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

namespace companytest
{

// Deletes the installation the slot holds when the test run ends, while the
// database client can still close it (after main it would be too late), and
// empties the slot.
void deleteAtEnd(Installation *&slot);

// The first value of the first row; invalid when there is none.
QVariant firstValue(const QList<QVariantList> &rows);

// Rows of a select on the module's company database in a transaction of
// their own: committed work only.
QList<QVariantList> committedRows(TdmTolvarMainData &dm, const QString &sql);
// The same in the module's base-data transaction, beside its datasets, so
// that what they posted and did not commit counts; and a statement there,
// left uncommitted.
QList<QVariantList> pendingRows(TdmTolvarMainData &dm, const QString &sql);
void pendingSql(TdmTolvarMainData &dm, const QString &sql);

// A company of a suite's installation.
struct NewCompany {
    QString code;
    QString file;
    // Assignments to its FIRMAD row: "KPLAAN_ID = 'EE', ...".
    QString row {};
    // Run before the roles are granted: the tables of parts that not every
    // company database has.
    QStringList schema {};
    // Run after, as the owner: the rows the tests start from.
    QStringList seed {};
};

// Base of a suite whose tests work in the companies of one installation.
// The installation belongs to Owner: it is made before the first test of
// Owner or of a suite derived from it, by Owner::makeCompanies() (a public
// static function that adds the companies and their rows), and kept until
// the program ends, since making it is the slow part. The suites derived
// from Owner share it, so rows that a test commits stay for the later tests
// and each test uses keys of its own.
template <class Owner> class InstallationSuite : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        if (site) return;
        site = new Installation;
        deleteAtEnd(site);
        Owner::makeCompanies();
    }

    static inline Installation *site = nullptr;

protected:
    // The first company added is the suite's own.
    static void addCompany(const NewCompany &company)
    {
        site->addCompany(company.code, company.file, company.schema, company.row);
        for (const QString &sql : company.seed)
            site->companySql(company.file, sql);
        if (s_code.isEmpty()) {
            s_code = company.code;
            s_file = company.file;
        }
    }
    static QString companyCode() { return s_code; }
    static QString companyFile() { return s_file; }

    // A statement on a company database (the suite's own unless another file
    // is named) or on the common database as its owner, committed.
    static void companySql(const QString &sql, const QString &file = QString())
    {
        site->companySql(file.isEmpty() ? s_file : file, sql);
    }
    static void commonSql(const QString &sql) { site->commonSql(sql); }

private:
    static inline QString s_code;
    static inline QString s_file;
};

// An installation suite whose tests each get a company opened in a fresh
// main data module (dm): the suite's own in SetUp, unless a suite opens one
// itself; TearDown closes it.
template <class Owner> class CompanySuite : public InstallationSuite<Owner>
{
protected:
    using Base = InstallationSuite<Owner>;

    void SetUp() override { open(); }
    void TearDown() override { close(); }

    // The company (the suite's own unless another is named) opened as ADMIN
    // under ADMINN, with what opened() makes over it; a company that does
    // not open fails the test.
    void open(const QString &code = QString())
    {
        close();
        const QString company = code.isEmpty() ? Base::companyCode() : code;
        dm = Base::site->openCompany(company);
        ASSERT_TRUE(dm->CompanyOpen) << company.toStdString();
        opened();
    }
    void close()
    {
        closing();
        dm.reset();
    }
    // The modules a suite makes over the main data module, and takes down
    // before it.
    virtual void opened() { }
    virtual void closing() { }

    // Reads of the open company: committed work only, in a transaction of
    // their own; or in the base-data transaction, beside the datasets.
    QList<QVariantList> rows(const QString &sql) const { return committedRows(*dm, sql); }
    QVariant value(const QString &sql) const { return firstValue(rows(sql)); }
    QList<QVariantList> pendingRows(const QString &sql) const { return companytest::pendingRows(*dm, sql); }
    QVariant pendingValue(const QString &sql) const { return firstValue(pendingRows(sql)); }
    void pendingSql(const QString &sql) const { companytest::pendingSql(*dm, sql); }

    std::unique_ptr<TdmTolvarMainData> dm;
};

// A company suite whose tests run as the program does: the open company's
// main data module is the program's (dmTolvarMainData) while it is open,
// and message boxes and dialogs are answered from a script (boxes), made
// before the company opens and dropped after it closes.
template <class Owner> class ProgramSuite : public CompanySuite<Owner>
{
protected:
    void SetUp() override
    {
        boxes = std::make_unique<ui::ScriptedScope>();
        ASSERT_NO_FATAL_FAILURE(CompanySuite<Owner>::SetUp());
    }
    void TearDown() override
    {
        CompanySuite<Owner>::TearDown();
        boxes.reset();
    }
    void opened() override { dmTolvarMainData = this->dm.get(); }
    void closing() override { dmTolvarMainData = nullptr; }
    ui::ScriptedUiService &script() const { return **boxes; }

    std::unique_ptr<ui::ScriptedScope> boxes;
};

} // namespace companytest
