#pragma once

// Reading and writing a row of the imported invoices by column name, for
// the module's files: any dataset with the list's columns serves.

#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QString>

inline int earveInt(const db::DataSet &dataSet, const char *name)
{
    const db::Field *field = dataSet.FindField(QLatin1String(name));
    return !field || field->IsNull() ? 0 : field->AsInteger();
}

inline bool earveNull(const db::DataSet &dataSet, const char *name)
{
    const db::Field *field = dataSet.FindField(QLatin1String(name));
    return !field || field->IsNull();
}

inline QString earveText(const db::DataSet &dataSet, const char *name)
{
    const db::Field *field = dataSet.FindField(QLatin1String(name));
    return !field || field->IsNull() ? QString() : field->AsString();
}

inline bool earveHasRows(const db::DataSet &dataSet)
{
    return dataSet.Active() && !dataSet.IsEmpty();
}

// The transaction the dataset writes in: a list's own, else the module's.
inline db::Transaction &earveTransaction(db::DataSet &dataSet, db::Transaction &fallback)
{
    if (auto *query = dynamic_cast<db::Query *>(&dataSet))
        if (query->transaction()) return *query->transaction();
    return fallback;
}

inline void earveCommitRetaining(db::Transaction &transaction)
{
    if (transaction.Active()) transaction.CommitRetaining();
}
