#pragma once

namespace db
{
class DataSet;
class Transaction;
}

// What the versioned-document window asks of the module that holds its card
// or document. The versioned card base of the master data implements it;
// the window owns its module.
class TLBaasDataModule
{
public:
    virtual ~TLBaasDataModule();
    virtual bool New() = 0;
    virtual bool BeginChange() = 0;
    virtual bool Save() = 0;
    virtual bool Cancel() = 0;
    // false deletes, true restores a deleted document.
    virtual bool Delete(bool restore) = 0;
    // 0 browsing, 2 deleted, 3 changing, 5 new; other values pass through.
    virtual int GetState() = 0;
    virtual db::DataSet *GetMainDataSet() = 0;
    virtual db::Transaction *GetTransaction() = 0;
};
