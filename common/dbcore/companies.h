#pragma once

// The company list of the common database with its detail lists, the rules
// of the company card's datasets, and the company context services of the
// finance module (check dates of the subledgers, address preferences).
// Declarations live in maindata.h; this header holds what other units of
// the database core share with them.

#include "platform/db/tablesql.h"

#include <QString>
#include <QStringList>

namespace db
{
class Query;
}

class TdmMainData;
// Builds the bank-account datasets of the module (companybank.cpp).
void SetUpCompanyBankAccounts(TdmMainData *dm);

// A new row of the query is inserted with only the columns that hold a
// value, so that the table's defaults fill the others. Wraps BeforePost:
// call it after the query's own BeforePost is set (that one runs first).
void BindInsertOfSetColumns(db::Query &query, const QString &table, const QStringList &notStored);
