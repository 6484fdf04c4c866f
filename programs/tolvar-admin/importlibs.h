#pragma once

#include "programs/tolvar-admin/admin.h"

#include <QString>
#include <QStringList>

// The import libraries that ship beside the programs, stored in the
// databases so that the programs load them from there.
namespace admin
{

// What the camt.053 bank-statement import is registered as.
QString camtLibraryFileName(); // camt053.so, beside the programs
QString camtLibraryId(); // DLL_ID of IMP_DLL: CAMT053
QString camtDefinitionName(); // IMP_DEF_NIMI: "camt.053 pangaväljavõte"

// The folder the shipped libraries are read from: the running program's
// own folder when it holds them, else the build's program folder compiled
// in (the tool run from the source tree's build).
QString findImportLibraryFolder();

// Registers the camt.053 library of `libraryFolder`: its bytes, version and
// SHA-256 as the IMP_DLL row CAMT053 of the common database, a general
// bank-statement definition over it in the common database and the same
// definition in each company database. A definition fills the
// bank-statement table and maps incoming ("*/*/*/C") and outgoing
// ("*/*/*/D") lines without a transaction kind, which each company chooses
// itself. Only what is missing is made; a library whose bytes changed is
// replaced and its version raised. A folder without the library is
// refused with an AdminError. Returns what was done, one line each.
QStringList registerImportLibraries(const QString &commonDatabase, const QStringList &companyDatabases,
    const Login &login, const QString &libraryFolder = findImportLibraryFolder());

} // namespace admin
