#pragma once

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
