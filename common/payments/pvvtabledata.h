#pragma once

// The data of the bank-statement table: the lines that statement imports
// store in PVV_READ under their heads in PVV_PAIS, with their import
// session, and what the posting window needs to know of them.

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class TdmKanneDesktop;
class TdmTolvarMainData;

// The table's datasets, made once after sign-in and kept to the end: the
// list of lines with their heads and sessions, on a transaction of its own
// that does not wait for locks, and the import definition chosen last.
class TdmPvvImport : public QObject
{
    Q_OBJECT
public:
    explicit TdmPvvImport(TdmTolvarMainData &mainData, QObject *owner = nullptr);
    ~TdmPvvImport() override;

    TdmTolvarMainData &Main;
    db::Transaction trPvvImport;
    // One row per line; only the posting and subledger marks are written
    // back, and nothing is added or deleted through it.
    db::Query quPvvImport;
    QString LastImpDef;

    // Deletes the statement heads of the session (their lines go with them)
    // in the transaction given, which its owner commits, or in the module's
    // own, which is then committed retaining.
    void DeleteSession(int impSessId, db::Transaction *transaction = nullptr);

    // The select of the list before its conditions.
    static QString ListSelect();
};

namespace payments
{

// A column of the list: its field, what the user sees it called, and the
// expression of the select it comes from (for the order).
struct PvvColumn {
    const char *field;
    const char *label; // empty: the caption made from the field's name
    const char *expression;
    bool subledger = false;
};
// The columns the list shows: the subledger ones only for a company that
// carries statement lines into the subledger.
QList<const PvvColumn *> pvvShownColumns();
QString pvvColumnLabel(const PvvColumn &c); // empty: the field's own caption
QString pvvColumnCaption(const PvvColumn &c); // what the user reads
// The hook of SetStatementModuleHook, empty until the main window sets it.
std::function<void(TdmKanneDesktop *, bool)> &pvvModuleHook();

// The program's one table module, made on first use over the main data
// module and freed with it.
TdmPvvImport &PvvImportModule();

// Whether an import session or a statement posting is running now; with
// showReason the main window says which. The main window installs it; until
// then nothing counts as running.
void SetStatementWorkCheck(std::function<bool(bool showReason)> check);
bool StatementWorkRunning(bool showReason);

// Every desktop module this library makes for an import (posting false) or
// a posting (posting true) is handed here as soon as it exists, so that the
// main window can watch it as unfinished work.
void SetStatementModuleHook(std::function<void(TdmKanneDesktop *module, bool posting)> hook);

} // namespace payments
