/*
 * Gives versioned-document modules their default answers: no main dataset, and false for
 * operations not provided. GetState, New and GetTransaction all go through the virtual
 * GetMainDataSet, so a derived module that overrides it makes these three work.
 */
#include "common/masterdata/lbaasdata.h"

#include "platform/db/field.h"
#include "platform/db/query.h"

TdmLBaasData::TdmLBaasData(QObject *owner)
    : QObject(owner)
{
}

TdmLBaasData::~TdmLBaasData() = default;

db::DataSet *TdmLBaasData::GetMainDataSet()
{
    return nullptr;
}

int TdmLBaasData::GetState()
{
    db::DataSet *main = GetMainDataSet();
    if (!main || !main->Active()) return -1;
    return main->FieldByName(QStringLiteral("STATE"))->AsInteger();
}

bool TdmLBaasData::Open(bool, const QVariant &)
{
    return false;
}

bool TdmLBaasData::New()
{
    db::DataSet *main = GetMainDataSet();
    if (!main) return false;
    main->Append();
    return true;
}

bool TdmLBaasData::BeginChange()
{
    return false;
}

bool TdmLBaasData::Save()
{
    return false;
}

bool TdmLBaasData::Cancel()
{
    return false;
}

bool TdmLBaasData::Delete(bool)
{
    return false;
}

db::Transaction *TdmLBaasData::GetTransaction()
{
    // The cast gives null both for a missing main dataset and for one that is not a db::Query.
    auto *query = dynamic_cast<db::Query *>(GetMainDataSet());
    return query ? query->transaction() : nullptr;
}
