#pragma once

#include "common/finders/otsija.h"
#include "platform/db/memtable.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <memory>
#include <vector>

// A company with a chart of partner accounts, partners, sub-accounts and
// journal-entry versions, and a finder over its main data module. The
// choosers a test needs are installed by the test and removed after it.
class FinderSuite : public companytest::CompanySuite<FinderSuite>
{
public:
    static void makeCompanies();
    // A committed statement on the suite's company, for the rows of a test.
    static void companySqlPublic(const QString &sql) { companySql(sql); }

protected:
    void SetUp() override;
    void TearDown() override;
    void opened() override;
    void closing() override;

    // A chooser of the kind that records its calls and answers with the key
    // (and the outputs set by answer).
    struct Recorded {
        std::vector<finders::TChooserCall> calls;
    };
    std::shared_ptr<Recorded> recordChooser(
        int kind, const QString &key, std::function<void(finders::TChooserCall &)> answer = nullptr);

    // An open memory table of the named text fields (an "#" before a name
    // makes it an integer field) with one posted row, browsing.
    static std::unique_ptr<db::MemTable> table(std::initializer_list<const char *> fields);

    std::unique_ptr<TdmOtsija> finder;
    std::unique_ptr<ui::ScriptedScope> boxes;
};
