#pragma once

#include "common/dbcore/maindata.h"

// The general charts of the common database, the import definitions and the copy of classes into a
// company. The main data module owns it (dmMainData->GeneralChart) and keeps it as long as it lives;
// every dataset here works on the owner's connections.
class TGeneralChartModule
{
    TdmMainData *const dm; // the owner

public:
    explicit TGeneralChartModule(TdmMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, transactions and hooks of the datasets below; the owner
    // calls it once, when all its modules exist.
    void Build();

    // The general charts of the common database (generalchart.cpp): chart
    // kinds, and as their details (:KPLAAN_ID) the accounts with their
    // allowed cash-flow lists, the cash-flow classes and the problem
    // accounts; the allowed debit and credit classes are details of an
    // account.
    db::Transaction trKontoplaan { &dm->dbMainData };
    db::Query quKPLiigid { &dm->dbMainData, &trKontoplaan };
    db::Query quKPlaan { &dm->dbMainData, &trKontoplaan };
    db::Query quLubatRvkDeb { &dm->dbMainData, &trKontoplaan };
    db::Query quLubatRvkKre { &dm->dbMainData, &trKontoplaan };
    db::Query quRVKlass { &dm->dbMainData, &trKontoplaan };
    db::Query quProbleemiKontod { &dm->dbMainData, &trKontoplaan };
    // Import definitions of the entry import libraries; quImpTehingud is a
    // detail of quImpDefs.
    db::Transaction trImpordid { &dm->dbMainData };
    db::Query quImpDll { &dm->dbMainData, &trImpordid };
    db::Query quImpDllLookup { &dm->dbMainData, &trImpordid };
    db::Query quImpDefs { &dm->dbMainData, &trImpordid };
    db::Query quImpTehingud { &dm->dbMainData, &trImpordid };
    db::Query quValiImpTehinguLiik { &dm->dbMainData, &trImpordid };
    // Transaction kinds as they are copied into a company (TEH_LIIK).
    db::Query quInsTehLiik { &dm->dbFirma, &dm->trBuild };
    // Source (common) and target (company) of the cash-flow class copy.
    db::Query quSelDefRVKlass { &dm->dbMainData, &dm->trDefault };
    db::Query quInsDefRVKLass { &dm->dbFirma, &dm->trBuild };
    // The company chart's account that stands for a range of groups.
    db::Query quKontoAKGJargi { &dm->dbFirma, &dm->trBuild };

    // Record rules of the chart registers; each raises to refuse.
    void quKPlaanAfterInsert(db::DataSet &dataSet);
    void quKPlaanBeforePost(db::DataSet &dataSet);
    // The posted account's default classes join its allowed lists.
    void quKPlaanAfterPost(db::DataSet &dataSet);
    // After a change of an allowed list: the account row is read again.
    void quLubatRvkDebAfterPost(db::DataSet &dataSet);
    // A side's default class cannot leave its allowed list.
    void quLubatRvkDebBeforeDelete(db::DataSet &dataSet);
    void quLubatRvkKreBeforeDelete(db::DataSet &dataSet);
    void quRVKlassAfterInsert(db::DataSet &dataSet);
    void quRVKlassBeforePost(db::DataSet &dataSet);
    // RVK_ID is shown and stored without trailing blanks.
    void quRVKlassAfterOpen(db::DataSet &dataSet);
    void quProbleemiKontodAfterInsert(db::DataSet &dataSet);
    void quProbleemiKontodBeforePost(db::DataSet &dataSet);
    void quImpDllAfterPost(db::DataSet &dataSet); // also after delete
    void quImpDllAfterOpen(db::DataSet &dataSet);
    static void quImpDllDLL_NAMESetText(db::Field &field, const QString &text);
    static void quImpTehingudSYS_NIMISetText(db::Field &field, const QString &text);
    void quImpTehingudBeforeOpen(db::DataSet &dataSet);
    // The transaction-kind register calls it when its row or state changes:
    // MAN_TYYPLAUSEND is read-only exactly when KONT_ID is null.
    static void dsTehLiikDataChange(db::DataSet &quTehLiik);
    // A linked description never stays without its ownership flag.
    static void quInsTehLiikBeforePost(db::DataSet &dataSet);
    void sdKPLiigidDataChange(db::DataSet &dataSet);
    // Link kind 1 posting description, 2 screen form, 3 print form: the
    // identifier, name and ownership columns, how many pairs and the
    // caption; false for any other kind.
    static bool DescribeLinkedTransactionKind(int linkKind, QString &idColumn, QString &nameColumn,
        QString &ownColumn, int &count, QString &caption);

    // Copies the allowed debit and credit classes of one account (or, with
    // no account, of the chart's default accounts and, when asked, the
    // fixed-asset groups' accounts) from the common into the company
    // database; with deleteFirst the account's company rows go first.
    // Nothing is committed.
    void CopyAllowedCashFlowLists(const QString &account, db::Transaction *companyTr, bool deleteFirst,
        db::Transaction *commonTr, const QString &chartId, bool withAssetAccounts);
    // Copies the class (or every class the account uses) of the open
    // company's chart into the company database, after the question when one
    // is given; true when a class was written.
    bool CopyCashFlowClassesFromGeneralChart(
        const QString &classId, db::Transaction *companyTr, const QString &question, const QString &account);
    // The account of the open company's chart with the most sub-accounts
    // among groups firstGroup..lastGroup (0: firstGroup alone), the lower
    // number on a tie; empty, after an error box, when there is none.
    QString FindAccountBySubAccountGroup(int firstGroup, db::Transaction *transaction, int lastGroup = 0);
};
