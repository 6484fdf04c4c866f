#pragma once

#include "common/desktop/importabi.h"
#include "common/docdesc/inputvars.h"

#include <QByteArray>
#include <QString>

// The SHA-256 of a library file as 64 lower-case hexadecimal digits, the
// form in which it is stored beside the library in the common database.
QString ImportLibrarySha256(const QByteArray &bytes);

// The private folder that import libraries are written to before they are
// loaded: "tolvar-imports" in the user's runtime folder, else
// "tolvar-imports-<uid>" in the temporary folder. It is made when missing,
// readable and writable by the user alone, and given back only when it
// passes the runtime folder's trust check; empty when it does not.
QString ImportLibraryFolder();

// One loaded import library. The file comes from the database, not from
// the disk: its bytes are checked against the SHA-256 stored with them,
// written under the library's file name into a private folder of the user
// and loaded from there by the full path. Nothing is ever loaded by a bare
// name, so no folder on the library search path can put in a library of
// its own.
class TImportLibrary
{
public:
    TImportLibrary() = default;
    ~TImportLibrary();
    TImportLibrary(const TImportLibrary &) = delete;
    TImportLibrary &operator=(const TImportLibrary &) = delete;

    // Loads the library `bin` as `fileName` (a bare file name) from `folder`
    // and binds the nine exports. A file of that name already in the folder
    // is kept when its bytes are those stored, otherwise it is replaced.
    // Refused, with the reason in Error() and nothing loaded: a name with a
    // folder in it, bytes whose SHA-256 is not `storedSha256` (or no stored
    // one), a folder that is not private, a file that does not load and a
    // library without one of the exports.
    bool Open(const QString &fileName, const QByteArray &bin, const QString &storedSha256,
        const QString &folder = ImportLibraryFolder());
    // Unloads the library and clears the exports; the file stays.
    void Close();

    bool IsLoaded() const { return m_library != nullptr; }
    // The full path the library was loaded from (or would have been).
    const QString &LibraryPath() const { return m_libraryPath; }
    // Why the last Open refused, in the words of the box the caller shows.
    const QString &Error() const { return m_error; }

    TolvarAlusta Alusta = nullptr;
    TolvarTehinguTyypToetatud TehinguTyypToetatud = nullptr;
    TolvarLeiaTehing LeiaTehing = nullptr;
    TolvarLeiaGrupiRida LeiaGrupiRida = nullptr;
    TolvarAnnaMuutujad AnnaMuutujad = nullptr;
    TolvarPuhastaMuutujateList PuhastaMuutujateList = nullptr;
    TolvarKinnitaViimaneTehing KinnitaViimaneTehing = nullptr;
    TolvarSalvestaTehinguRida SalvestaTehinguRida = nullptr;
    TolvarLopeta Lopeta = nullptr;

    // The exports with the program's own types. Yes/no answers are read
    // from their low byte. Call them only while IsLoaded().

    // Alusta with the company's import folder in `folderAndFile`; on return
    // it holds the file name, `fileKind` what the library left there (2 on
    // entry) and `comment` the proposed comment.
    TolvarImportSession Start(QString &folderAndFile, int &fileKind, QString &comment);
    int TypeSupport(TolvarImportSession session, const QString &type);
    bool FindTransaction(TolvarImportSession session, const QString &type, const QString &name, int number);
    bool FindGroupRow(TolvarImportSession session, const QString &type, const QString &group, bool first);
    bool GetVariables(TolvarImportSession session, const QString &type, const QString &group,
        ContInputList<ContInpVar> &list);
    void ClearVariables(ContInputList<ContInpVar> &list);
    int ConfirmTransaction(TolvarImportSession session, const QString &type, int entryNumber);
    bool StoreRow(TolvarImportSession session, const QString &type, const QString &group,
        ContInputList<ContInpVar> &list);
    void Finish(TolvarImportSession session);

private:
    bool refuse(const QString &message);

    void *m_library = nullptr;
    QString m_libraryPath;
    QString m_error;
};

// The program's variable list as the library sees it: a view of a
// ContInputList for the length of one call.
class TImportVarListView
{
public:
    explicit TImportVarListView(ContInputList<ContInpVar> &list);
    TolvarImportVarList *Abi() { return &m_abi; }

private:
    TolvarImportVarList m_abi;
};
