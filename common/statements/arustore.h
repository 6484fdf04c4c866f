#pragma once

#include "common/statements/aruanne.h"

namespace db
{
class Transaction;
}

// Where statement descriptions live: the ARU_TIITEL rows of the common
// database (general statements, withChart true) and of the company database,
// their history rows, and "qra" files. The transaction is one on the database
// that holds the statement: started and finished here when idle, else left
// to its owner.

// The filter and extension of the file choosers of description files.
QString AruFileFilter();
QString AruFileExt();

// historyId > 0 reads that history row whatever the report id. A missing row
// is shown ("Ei leia sobivat aruannet andmebaasis"); a damaged description
// answers false silently.
bool LoadAruanneFromDb(TAruanne &aru, db::Transaction &tr, qint32 aruId, qint32 historyId, bool withChart);
// Writes into the existing row, asking first when the stored name or title
// is not the statement's.
bool SaveAruanneToDb(const TAruanne &aru, db::Transaction &tr, qint32 aruId, bool withChart);
// Errors are shown to the user.
bool LoadAruanneFromFile(TAruanne &aru, const QString &fileName);
bool SaveAruanneToFile(const TAruanne &aru, const QString &fileName);
