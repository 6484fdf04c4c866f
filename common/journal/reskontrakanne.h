#pragma once

// The warehouse subledger module as the journal-entry module uses it: one
// object shared by reference count, which turns a posted document's source
// values into its debt or receipt rows and removes them again. The warehouse
// subledger library implements it and installs its maker through
// TdmKanne::InstallResModuleMaker; the journal modules never name it.

#include "common/journal/kanne.h"

#include <QObject>

namespace db
{
class Transaction;
}

class TReskontraKanneModule : public QObject
{
    Q_OBJECT
public:
    explicit TReskontraKanneModule(QObject *owner = nullptr);
    ~TReskontraKanneModule() override;

    // One more user; the count after it.
    int AddRef();
    // One user fewer; at 0 the module frees itself (and must not be touched
    // afterwards). The count after it.
    int Release();
    int RefCount() const { return FRefCount; }

    // Builds the document's debt or receipt rows from the entry module's
    // source values; the new debt id and receipt id come back in them.
    virtual void MakeRowsFromEntry(TdmKanne::TAlusDokAndmed &values, bool interactive, bool repost) = 0;
    // Deletes the document's rows of the subledger option, in a transaction
    // of its own; key2 0 means none.
    virtual void DeleteForDocument(int resOpt, int dokKlass, int key2, int dokId) = 0;

    // The entry module's transaction, lent for the length of one posting or
    // cancellation, so that the document and its subledger rows are one
    // unit of work; null outside them.
    void LendTransaction(db::Transaction *t) { FLentTransaction = t; }
    db::Transaction *LentTransaction() const { return FLentTransaction; }

private:
    int FRefCount = 0;
    db::Transaction *FLentTransaction = nullptr;
};
