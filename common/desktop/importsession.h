#pragma once

// The tables an import run reads and writes, held by the entry desktop
// while it imports: the definition and its transaction mapping, the library
// row, the session with its errors, and the bank-statement head and lines.
// Sessions and errors commit row by row so that what went wrong is kept
// whatever becomes of the run; statement lines wait in a transaction of
// their own and are committed only when the session is completed.

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include "platform/ui/uiservice.h"

#include <QString>

class TdmTolvarMainData;

class TImportSessionData
{
public:
    explicit TImportSessionData(TdmTolvarMainData &main);

    db::Transaction trImport; // company: definitions, sessions, errors
    db::Transaction trImpDll; // common database: the library rows
    db::Transaction trPvvImport; // company: statement heads and lines, no wait

    db::Query quImpDef; // the definition by IMP_DEF_ID
    db::Query quImpTehingud; // its mapping rows with their kinds' RES_OPT, in key order
    db::Query quImpDll; // the library row by DLL_ID
    db::SqlStatement sqlNewSession;
    db::SqlStatement sqlFinishSession;
    db::SqlStatement sqlNewError;
    db::SqlStatement sqlNewHead;
    db::SqlStatement sqlNewLine;
    db::Query quDuplicate;
    int CurrentPvvId = 0; // the session's statement head

    // Writes a session row and commits it; its IMP_SESS_ID.
    int NewSession(const QString &madeBy, const QString &fileName, int impDefId, const QString &comments);
    void FinishSession(int impSessId);
    void NewError(int impSessId, const QString &text, int kandeNr);
    int ErrorCount(int impSessId);
    // The session's error texts in the order they were written.
    QStringList ErrorTexts(int impSessId);
};

// The summary of a session's errors: each text once, in the order of its
// first appearance, equal texts (whatever their case) counted.
QString ImportErrorSummary(const QString &defName, const QStringList &errors, bool completed);

// The text of an error as the session's error list keeps it.
inline QString ImportErrorText(const std::exception &e)
{
    return ui::exceptionText(e).text;
}
