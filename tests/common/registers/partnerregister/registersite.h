#pragma once

#include "common/registers/registerlinks.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"

#include <QVariant>
#include <functional>
#include <memory>

class TfmPartneridList;
namespace db
{
class DataSet;
}

// The partner register's tests share one installation: company PREG with
// two accounts of the partners' sub-account group 1 (2110, which has the
// most sub-accounts, and 2210) and a cash account outside it (1000), and
// references (ARVE) that refuse the customer reference 'KEELATUD'. Each test
// starts with no partners, sub-accounts, links, references or entries, and
// opens the company in a fresh main data module with the master data module
// over it; boxes are scripted strictly, so that an unexpected box fails the
// test. The partner card is the test's own: it runs fillCard on the row and
// confirms unless cardAnswer says otherwise.
class PartnerRegisterSuite : public companytest::MasterDataSuite<PartnerRegisterSuite>
{
public:
    static void makeCompanies();

protected:
    void SetUp() override;
    void TearDown() override;

    static void addPartner(const QString &columns, const QString &values);
    static void addSubAccount(const char *account, int number, const QString &name);
    static void linkPartner(int partnerId, int subAccount);

    // The list over the base-data transaction, as the main menu opens it
    // (register mode, query run), or in choice mode over a transaction.
    TfmPartneridList *registerList(int readOnly = 0);
    TfmPartneridList *choiceList(db::Transaction &transaction);
    // Runs the search with the list's fields as they are; the PART_IDs in
    // the grid's order.
    static QList<int> search(TfmPartneridList &list);

    int committedCount(const QString &sql) const { return value(sql).toInt(); }
    int pendingCount(const QString &sql) const { return pendingValue(sql).toInt(); }

    std::function<void(db::DataSet &)> fillCard;
    bool cardAnswer = true;
    int cardShown = 0;
    std::unique_ptr<ui::ScriptedScope> boxes;
    std::vector<std::unique_ptr<TfmPartneridList>> lists;
};
