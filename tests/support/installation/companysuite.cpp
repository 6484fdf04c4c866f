/*
 * Holds the parts of the company suites that need no template: the removal of kept installations,
 * and helpers for SQL in a company. Committed rows are read through dbFirma; pending work goes
 * through trBaasAndmed, which the helpers start if needed and never commit.
 */
#include "tests/support/installation/companysuite.h"

#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/support/testsupport.h"

#include <vector>

namespace companytest
{

namespace
{

// One environment for every installation that a suite keeps: its TearDown
// runs after the last test, before main returns.
class InstallationRemoval : public ::testing::Environment
{
public:
    // Keeps the slot's address, so the slot must outlive the test run.
    void add(Installation **slot) { m_slots.push_back(slot); }
    void TearDown() override
    {
        // The installation added last is deleted first.
        for (auto it = m_slots.rbegin(); it != m_slots.rend(); ++it) {
            delete **it;
            **it = nullptr;
        }
        m_slots.clear();
    }

private:
    std::vector<Installation **> m_slots;
};

// Registered during static initialization, before the tests run. GoogleTest owns the environment
// and deletes it.
InstallationRemoval *const removal = [] {
    auto *environment = new InstallationRemoval;
    ::testing::AddGlobalTestEnvironment(environment);
    return environment;
}();

} // namespace

void deleteAtEnd(Installation *&slot)
{
    removal->add(&slot);
}

QVariant firstValue(const QList<QVariantList> &rows)
{
    return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}

QList<QVariantList> committedRows(TdmTolvarMainData &dm, const QString &sql)
{
    return testsupport::selectRows(dm.dbFirma, sql);
}

QList<QVariantList> pendingRows(TdmTolvarMainData &dm, const QString &sql)
{
    dm.trBaasAndmed.ensureStarted();
    db::SqlStatement s(&dm.trBaasAndmed);
    s.setSQL(sql);
    s.ExecQuery();
    QList<QVariantList> rows;
    for (; !s.Eof(); s.Next()) {
        QVariantList row;
        for (int i = 0; i < s.FieldCount(); ++i)
            row << s.Value(i);
        rows << row;
    }
    // Closes only the statement; the transaction stays open with the datasets' work in it.
    s.Close();
    return rows;
}

void pendingSql(TdmTolvarMainData &dm, const QString &sql)
{
    dm.trBaasAndmed.ensureStarted();
    db::SqlStatement s(&dm.trBaasAndmed);
    s.setSQL(sql);
    s.ExecQuery();
    s.Close();
}

} // namespace companytest
