#pragma once

#include "common/dbcore/maindata.h"

#include "platform/db/query.h"
#include "platform/db/tablesql.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace db
{
class DataSet;
class Transaction;
}
class TdmMainData;
class TdmTolvarMainData;

// Moves an account's sub-accounts from one sub-account group into another
// within the caller's transaction, matching them with the sub-accounts the
// new group's accounts already have; true on success. The shared registers
// register the implementation at start; until one is registered the call
// raises EAppError, so that a chart copy that changes a group is refused
// rather than leaving the sub-accounts numbered for the old group.
using TSubAccountMassOperation = std::function<bool(
    const QString &account, int oldGroup, int newGroup, db::Transaction *transaction, int mode1, int mode2)>;
void SetSubAccountMassOperation(TSubAccountMassOperation operation);
bool RunSubAccountMassOperation(
    const QString &account, int oldGroup, int newGroup, db::Transaction *transaction, int mode1, int mode2);

// Internal: the dataset set-up of the general-chart registers
// (generalchart.cpp) and of the company chart (chartcopy.cpp), called by the
// parts constructors of the main data module.
void SetupGeneralChartDatasets(TdmMainData *dm);
void SetupCompanyChartDatasets(TdmTolvarMainData *dm);

// Reads a dataset row again after a change of its details: refreshes it
// and goes back to the row with the same values of the key fields.
void RefreshKeepingRow(db::DataSet &dataSet, const QStringList &keyFields);

// An account's default cash-flow class of a side joins the side's allowed
// list (an open detail of the account, opened when closed) when the list
// does not hold it; true when a row was added.
bool AddDefaultClassToAllowed(db::DataSet &account, const QString &defaultField, db::DataSet &allowed);
// Refuses, with the system's message, to delete the allowed-list row that
// is the account's default class of that side.
void RefuseDefaultClassDelete(db::DataSet &allowed, db::DataSet &account, const QString &defaultField);

// The company chart of accounts and its sub-accounts, and the copy from the general chart. The main
// data module owns it (dmTolvarMainData->Accounts) and keeps it as long as it lives; every dataset
// here works on the owner's connections.
class TAccountsModule
{
    TdmTolvarMainData *const dm; // the owner

public:
    explicit TAccountsModule(TdmTolvarMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, transactions and hooks of the datasets below; the owner
    // calls it once, when all its modules exist.
    void Build();

    // Names and groups of the company chart, in trBaasAndmed unless a
    // transaction is given.
    db::Query quKontoNimi { &dm->dbFirma, &dm->trBaasAndmed };
    db::Query quAllkontoNimi { &dm->dbFirma, &dm->trBaasAndmed };
    db::Query quLeiaAKG { &dm->dbFirma, &dm->trBaasAndmed };
    // The next free number is taken and committed in a transaction of its own.
    db::Transaction trAKNumber { &dm->dbFirma };
    db::Query quAllkontoNumber { &dm->dbFirma, &trAKNumber };
    db::Query quLisaAllkonto { &dm->dbFirma, &dm->trBaasAndmed };
    db::StoredProc spMuudaAllkonto { &dm->dbFirma, &dm->trBaasAndmed };
    db::Transaction trKustutaAllkonto { &dm->dbFirma };
    db::StoredProc spKustutaAllkonto { &dm->dbFirma, &trKustutaAllkonto };

    // Empty when the account does not exist.
    QString GetAccountName(const QString &account);
    QString GetAccountNameInTransaction(const QString &account, db::Transaction *transaction);
    // Trimmed; empty when not found or when the number is no number.
    QString GetSubAccountName(
        const QString &account, const QString &subAccount, db::Transaction *transaction);
    // AKG_ID, or -1 when the account does not exist.
    int GetAccountSubAccountGroup(const QString &account, db::Transaction *transaction);
    // Takes the next free number (committed at once) and adds the
    // sub-account under it with the trimmed name; TULEMUS of LISA_ALLKONTO
    // (0 added, -1 unknown account, 2 the number exists).
    int GetNextSubAccountNumber(
        int &number, const QString &account, const QString &name, db::Transaction *transaction);
    // TULEMUS of LISA_ALLKONTO; the name cut to 100 characters, not trimmed.
    int AddSubAccount(int number, const QString &account, const QString &name, db::Transaction *transaction);
    // In a group, every account's sub-account of that number is renamed.
    void ChangeSubAccount(
        const QString &account, int subAccount, const QString &name, db::Transaction *transaction);
    // Deletes the sub-account, its entries and links moving to the
    // replacement (-1: none, and then no contract). Never raises: an error
    // is shown and answers false. With no transaction its own one is used
    // and committed.
    bool DeleteSubAccount(const QString &account, int subAccount, const QString &replacementName,
        int replacement, int contractId, db::Transaction *transaction = nullptr);

    // The company chart and the copy from the general chart (chartcopy.cpp).
    db::Transaction trValiKonto { &dm->dbMainData };
    db::Query quValiKonto { &dm->dbMainData, &trValiKonto };
    db::Query quSeotudKontod { &dm->dbMainData, &dm->trDefault };
    db::StoredProc spSalvestaKonto { &dm->dbFirma, &dm->trBaasAndmed };
    db::Query quFKontoplaan { &dm->dbFirma, &dm->trBaasAndmed };
    db::Query quFLubatRvkDeb { &dm->dbFirma, &dm->trBaasAndmed };
    db::Query quFLubatRvkKre { &dm->dbFirma, &dm->trBaasAndmed };

    // Fills the lines with the account choice of the general chart and
    // answers the keyword ("WHERE " or "AND ") for further conditions.
    QString BuildAccountChoiceSql(QStringList &lines, const QString &chartId, const QString &account);
    // Copies the account (and its dependents) of the company's general
    // chart, after the confirmation when one is given. Never raises.
    bool OpenAccountChoice(const QString &account, db::Transaction *transaction, bool withDependents,
        bool overwrite, const QString &confirmation);
    // Copies the source's current account and, when asked, its dependents;
    // commits retaining on success, reports and rolls back retaining on
    // failure. Never raises.
    bool CopyAccountsFromGeneralChart(
        db::DataSet &source, db::Transaction *transaction, bool withDependents, bool overwrite);
    // Copies one account with its classes and allowed lists; raises on
    // errors, db::Abort when the user or the sub-account move refuses.
    void CopyAccountFromGeneralChart(db::DataSet &source, db::Transaction *transaction, bool overwrite);

    void quFKontoplaanAfterPost(db::DataSet &dataSet);
    void quFKontoplaanBeforeClose(db::DataSet &dataSet);
    void quFLubatRvkDebBeforeOpen(db::DataSet &dataSet);
    void quFLubatRvkKreBeforeOpen(db::DataSet &dataSet);
    void quFLubatRvkDebBeforeDelete(db::DataSet &dataSet);
    void quFLubatRvkKreBeforeDelete(db::DataSet &dataSet);
    void quFLubatRvkDebAfterPost(db::DataSet &dataSet); // both sides, after post and delete
};
