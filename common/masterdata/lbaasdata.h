#pragma once

#include "common/shell/lbaasmodule.h"

#include <QObject>
#include <QVariant>

namespace db
{
class DataSet;
class Transaction;
}

// The base of the modules behind versioned cards and documents (employee
// cards, pay calculation cards and orders, asset cards and acts): the
// operations through which the versioned-document window drives such a
// module. The base does almost nothing itself: a derived module has its main
// dataset (a head with a STATE column), its details and their transaction,
// and makes each change a new version through its own procedures. An
// operation the derived module does not provide answers false, so the
// window never leaves its current mode.
class TdmLBaasData : public QObject, public TLBaasDataModule
{
    Q_OBJECT
public:
    explicit TdmLBaasData(QObject *owner = nullptr);
    ~TdmLBaasData() override;

    // The head of the card or document; none in the base.
    db::DataSet *GetMainDataSet() override;
    // STATE of the main dataset's current row; -1 while it is not open.
    int GetState() override;
    // startAnew asks a derived module to forget its key and version; the
    // second argument is read by no module.
    virtual bool Open(bool startAnew, const QVariant &reserved = QVariant());
    // Appends a record to the main dataset.
    bool New() override;
    bool BeginChange() override;
    bool Save() override;
    bool Cancel() override;
    // false deletes, true restores a deleted card or document.
    bool Delete(bool restore) override;
    // The main dataset's transaction; none without a main dataset.
    db::Transaction *GetTransaction() override;
};
