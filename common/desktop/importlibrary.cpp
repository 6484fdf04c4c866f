/*
 * Takes an import library as bytes, checks them against a stored SHA-256, writes them into the
 * user's private folder and loads them with dlopen, then calls the bound exports with the
 * program's own types. Open must have succeeded before a wrapper such as Start is called, since
 * the wrappers go straight through function pointers that Close sets to null. Variables travel the
 * other way: TImportVarListView gives the library a table of plain functions, which get the list
 * back as an opaque owner pointer and work on it by index. A bad index or an unreadable value
 * reaches the library as -1 or 0.
 */
#include "common/desktop/importlibrary.h"

#include "common/shell/language.h"
#include "platform/rtl/runtimefolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

// A file name of the private folder: no folder part, nothing that climbs
// out of it.
bool isBareLibraryName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    // A zero character would end the path early once it is passed on as a C string, so the name
    // checked and the name loaded would differ.
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 0) return false;
    return true;
}

// 64 digits are the 32 bytes of a SHA-256 at two digits each. An empty text fails on its length,
// so a library stored without a hash is refused by Open.
bool isSha256Text(const QString &text)
{
    if (text.size() != 64) return false;
    for (const QChar c : text)
        if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            return false;
    return true;
}

// dlsym gives null for a name the library does not export; Open tests the results together after
// binding. The cast cannot check the signature, so F has to match what the library really exports
// under that name.
template <class F> F bindExport(void *library, const char *name)
{
    return reinterpret_cast<F>(dlsym(library, name));
}

// The pointer leads into `text` and is good only while that string lives unchanged, which is why
// the wrappers use it within a single call.
const char16_t *impText16(const QString &text)
{
    // QString keeps its texts zero-terminated; a null text reads as empty.
    static const char16_t empty = u'\0';
    return text.isNull() ? &empty : reinterpret_cast<const char16_t *>(text.utf16());
}

// A text a library left in a buffer of ours: up to the zero, and never past
// the buffer when the library filled it to the brim.
QString impFromBuffer(const std::vector<char16_t> &buffer)
{
    // A buffer of four units holding 'a', 'b', 0, 'c' stops the loop at 2 and gives "ab"; one
    // without any zero gives all its units.
    qsizetype length = 0;
    while (length < qsizetype(buffer.size()) && buffer[size_t(length)] != u'\0')
        ++length;
    return QString::fromUtf16(buffer.data(), length);
}

// `capacity` must be at least 1. One unit is kept for the zero: with a capacity of 5, a text of 7
// units leaves its first 4 in the buffer and the fifth stays 0.
std::vector<char16_t> impToBuffer(const QString &text, int capacity)
{
    std::vector<char16_t> buffer(size_t(capacity), u'\0');
    const qsizetype length = std::min<qsizetype>(text.size(), capacity - 1);
    for (qsizetype i = 0; i < length; ++i)
        buffer[size_t(i)] = text.at(i).unicode();
    return buffer;
}

// Only the low byte carries the answer, so 0x100 reads as no and 0x101 as yes, whatever the
// library left in the upper bytes.
bool impYes(std::int32_t answer)
{
    return (answer & 0xFF) != 0;
}

// The functions of the variable list. A library calls them from its own
// frames, so nothing may leave them as an exception.

using ImpVarList = ContInputList<ContInpVar>;

// `owner` is the list address stored by TImportVarListView and must be cast back to exactly that
// type. With three variables the indexes 0 to 2 are valid; others give null, which the callers
// turn into -1 or 0.
ContInpVar *impVariableAt(void *owner, std::int32_t index)
{
    auto *list = static_cast<ImpVarList *>(owner);
    if (index < 0 || index >= list->Count()) return nullptr;
    return (*list)[index];
}

// Returns the full length of the text, not the number of units copied, so the library can see a
// cut and ask again. "Tallinn" with a capacity of 5 leaves "Tall" and a zero in the buffer and
// returns 7. With a null buffer or no capacity nothing is written and the length alone comes back.
std::int32_t impCopyText(const QString &text, char16_t *buffer, std::int32_t capacity)
{
    if (buffer && capacity > 0) {
        const qsizetype length = std::min<qsizetype>(text.size(), capacity - 1);
        for (qsizetype i = 0; i < length; ++i)
            buffer[i] = text.at(i).unicode();
        buffer[length] = u'\0';
    }
    return std::int32_t(text.size());
}

bool impHoldsValue(const ContInpVar *variable)
{
    return variable && variable->HasValue() && !variable->IsNull();
}

std::int32_t impListCount(void *owner)
{
    return static_cast<ImpVarList *>(owner)->Count();
}

// A null name answers -1 before a QString is built from it.
std::int32_t impListFind(void *owner, const char16_t *name)
{
    if (!name) return -1;
    return static_cast<ImpVarList *>(owner)->IndexOf(QString::fromUtf16(name));
}

std::int32_t impListName(void *owner, std::int32_t index, char16_t *buffer, std::int32_t capacity)
{
    const ContInpVar *variable = impVariableAt(owner, index);
    return variable ? impCopyText(variable->GetName(), buffer, capacity) : -1;
}

std::int32_t impListType(void *owner, std::int32_t index)
{
    const ContInpVar *variable = impVariableAt(owner, index);
    return variable ? variable->Value->Type() : -1;
}

std::int32_t impListHasValue(void *owner, std::int32_t index)
{
    return impHoldsValue(impVariableAt(owner, index)) ? 1 : 0;
}

// A variable without a value gives an empty text and 0, while -1 is kept for a bad index. A value
// that cannot be turned into text is reported as empty too, since no exception may reach the
// library.
std::int32_t impListGetText(void *owner, std::int32_t index, char16_t *buffer, std::int32_t capacity)
{
    const ContInpVar *variable = impVariableAt(owner, index);
    if (!variable) return -1;
    try {
        return impCopyText(impHoldsValue(variable) ? variable->AsString() : QString(), buffer, capacity);
    } catch (...) {
        return impCopyText(QString(), buffer, capacity);
    }
}

// Returns 1 when `*value` was filled and 0 when not. The assignment happens only after `read` has
// returned, so after a failed conversion the library's variable still holds what it held before.
template <class T, class Read> std::int32_t impGetValue(void *owner, std::int32_t index, T *value, Read read)
{
    const ContInpVar *variable = impVariableAt(owner, index);
    if (!impHoldsValue(variable) || !value) return 0;
    try {
        *value = read(*variable);
        return 1;
    } catch (...) {
        return 0;
    }
}

std::int32_t impListGetInt(void *owner, std::int32_t index, std::int32_t *value)
{
    return impGetValue(owner, index, value, [](const ContInpVar &v) { return v.AsInt(); });
}

std::int32_t impListGetFloat(void *owner, std::int32_t index, double *value)
{
    return impGetValue(owner, index, value, [](const ContInpVar &v) { return v.AsFloat(); });
}

std::int32_t impListGetDate(void *owner, std::int32_t index, double *value)
{
    return impGetValue(owner, index, value, [](const ContInpVar &v) { return v.AsDateTime(); });
}

// Returns 1 when the write went through, 0 for a bad index or a failed write. The failed case also
// loses the value the variable had before.
template <class Write> std::int32_t impSetValue(void *owner, std::int32_t index, Write write)
{
    ContInpVar *variable = impVariableAt(owner, index);
    if (!variable) return 0;
    try {
        write(*variable);
        return 1;
    } catch (...) {
        // A text that does not read as the variable's kind leaves no half value.
        variable->Value->Clear();
        return 0;
    }
}

// A null text is turned down and leaves the variable as it was; emptying a variable is the work of
// impListClear.
std::int32_t impListSetText(void *owner, std::int32_t index, const char16_t *text)
{
    if (!text) return 0;
    return impSetValue(owner, index, [text](ContInpVar &v) { v.SetText(QString::fromUtf16(text)); });
}

std::int32_t impListSetInt(void *owner, std::int32_t index, std::int32_t value)
{
    return impSetValue(owner, index, [value](ContInpVar &v) { v.SetInt(value); });
}

std::int32_t impListSetFloat(void *owner, std::int32_t index, double value)
{
    return impSetValue(owner, index, [value](ContInpVar &v) { v.SetFloat(value); });
}

std::int32_t impListSetDate(void *owner, std::int32_t index, double value)
{
    return impSetValue(owner, index, [value](ContInpVar &v) { v.SetDateTime(value); });
}

std::int32_t impListClear(void *owner, std::int32_t index)
{
    return impSetValue(owner, index, [](ContInpVar &v) { v.Clear(); });
}

} // namespace

// toHex writes lower-case digits, which is why Open lowers the stored text before comparing.
QString ImportLibrarySha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString ImportLibraryFolder()
{
    const QString runtime = rtl::UserRuntimeFolder();
    // The temporary folder is shared between users, so the effective user id goes into the name
    // and two users do not meet in one folder.
    const QString folder = !runtime.isEmpty()
        ? runtime + QStringLiteral("/tolvar-imports")
        : QDir::tempPath() + QStringLiteral("/tolvar-imports-") + QString::number(uint(geteuid()));
    // Made closed from the start; one that exists is judged by the check.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) return QString();
    // A folder that was there before may have other rights or another owner than one just made, so
    // it is this answer that is returned and not `folder` itself.
    return rtl::TrustedRuntimeFolder(folder);
}

TImportLibrary::~TImportLibrary()
{
    Close();
}

// Always returns false, so Open can store the reason and leave in one statement.
bool TImportLibrary::refuse(const QString &message)
{
    m_error = message;
    return false;
}

// The name and the hash are settled before the folder is touched, so bytes that fail the check are
// never written. The library loaded earlier is given up first, even when the new one is then
// refused.
bool TImportLibrary::Open(
    const QString &fileName, const QByteArray &bin, const QString &storedSha256, const QString &folder)
{
    Close();
    m_error.clear();
    m_libraryPath.clear();
    if (!isBareLibraryName(fileName))
        return refuse(
            _(QStringLiteral("Vigane imporditeegi failinimi '%s'!")).replace(QLatin1String("%s"), fileName));

    const QString stored = storedSha256.trimmed().toLower();
    if (!isSha256Text(stored) || ImportLibrarySha256(bin) != stored)
        return refuse(
            _(QStringLiteral(
                  "Imporditeegi '%s' kontrollsumma ei klapi andmebaasis hoitud kontrollsummaga, teeki "
                  "ei avata!"))
                .replace(QLatin1String("%s"), fileName));

    // The folder is taken as the check resolved it, so that a link above it
    // cannot be turned elsewhere between the check and the load.
    const QString trusted = folder.isEmpty() ? QString() : rtl::TrustedRuntimeFolder(folder);
    if (trusted.isEmpty())
        return refuse(
            _(QStringLiteral("Imporditeekide kaust '%s' ei ole kasutaja privaatne kaust, teeki ei avata!"))
                .replace(QLatin1String("%s"), folder));
    // Set before the file is written or loaded, so LibraryPath() and the messages below can name
    // the file when one of these steps fails.
    m_libraryPath = trusted + QLatin1Char('/') + fileName;

    // A file that is already the stored library stays; anything else under
    // the name is replaced whole, never written over in place, so that a
    // program that has the old one loaded keeps a consistent file.
    QFile present(m_libraryPath);
    // A missing or unreadable file counts as not current and is written anew. Comparing with
    // `stored` is enough, because `bin` was found to have the same hash.
    const bool current
        = present.open(QIODevice::ReadOnly) && ImportLibrarySha256(present.readAll()) == stored;
    present.close();
    if (!current) {
        // QSaveFile writes to a temporary file and puts it under the real name only in commit().
        // After a short write or a failed commit the old file is still whole.
        QSaveFile out(m_libraryPath);
        if (!out.open(QIODevice::WriteOnly) || out.write(bin) != bin.size() || !out.commit())
            return refuse(_(QStringLiteral("Ei saa imporditeeki '%s' kirjutada!"))
                              .replace(QLatin1String("%s"), m_libraryPath));
        QFile::setPermissions(m_libraryPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // A path with a folder in it is opened as it stands; the loader does not
    // search the library path for it.
    dlerror();
    // RTLD_NOW resolves the library's symbols at load, so a missing one fails here and not in the
    // middle of an import. RTLD_LOCAL keeps its names from being used to resolve those of
    // libraries loaded later.
    m_library = dlopen(QFile::encodeName(m_libraryPath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library)
        return refuse(
            _(QStringLiteral("Ei saa imporditeeki '%s' avada!")).replace(QLatin1String("%s"), m_libraryPath));

    Alusta = bindExport<TolvarAlusta>(m_library, "Alusta");
    TehinguTyypToetatud = bindExport<TolvarTehinguTyypToetatud>(m_library, "TehinguTyypToetatud");
    LeiaTehing = bindExport<TolvarLeiaTehing>(m_library, "LeiaTehing");
    LeiaGrupiRida = bindExport<TolvarLeiaGrupiRida>(m_library, "LeiaGrupiRida");
    AnnaMuutujad = bindExport<TolvarAnnaMuutujad>(m_library, "AnnaMuutujad");
    PuhastaMuutujateList = bindExport<TolvarPuhastaMuutujateList>(m_library, "PuhastaMuutujateList");
    KinnitaViimaneTehing = bindExport<TolvarKinnitaViimaneTehing>(m_library, "KinnitaViimaneTehing");
    SalvestaTehinguRida = bindExport<TolvarSalvestaTehinguRida>(m_library, "SalvestaTehinguRida");
    Lopeta = bindExport<TolvarLopeta>(m_library, "Lopeta");
    if (!Alusta || !TehinguTyypToetatud || !LeiaTehing || !LeiaGrupiRida || !AnnaMuutujad
        || !PuhastaMuutujateList || !KinnitaViimaneTehing || !SalvestaTehinguRida || !Lopeta) {
        // Unloads the library and drops the exports that were found, so a half-bound library never
        // counts as loaded. m_error is set after this by refuse.
        Close();
        return refuse(
            _(QStringLiteral("'%s' ei ole sobiv imporditeek!")).replace(QLatin1String("%s"), m_libraryPath));
    }
    return true;
}

// May be called with nothing loaded. The exports are cleared along with the handle, because
// addresses inside an unloaded library must not be called.
void TImportLibrary::Close()
{
    Alusta = nullptr;
    TehinguTyypToetatud = nullptr;
    LeiaTehing = nullptr;
    LeiaGrupiRida = nullptr;
    AnnaMuutujad = nullptr;
    PuhastaMuutujateList = nullptr;
    KinnitaViimaneTehing = nullptr;
    SalvestaTehinguRida = nullptr;
    Lopeta = nullptr;
    if (m_library) dlclose(m_library);
    m_library = nullptr;
}

// All three parameters are also results and are overwritten whatever the session is, so a caller
// that gets 0 back can read from them what the library wants. A path too long for the buffer would
// be cut without notice; the caller has to check its length first.
TolvarImportSession TImportLibrary::Start(QString &folderAndFile, int &fileKind, QString &comment)
{
    std::vector<char16_t> file = impToBuffer(folderAndFile, TOLVAR_IMPORT_FILE_BUFFER);
    std::vector<char16_t> proposed(TOLVAR_IMPORT_COMMENT_BUFFER, u'\0');
    std::int32_t kind = fileKind;
    const TolvarImportSession session = Alusta(impText16(QString()), &kind, file.data(),
        TOLVAR_IMPORT_FILE_BUFFER, proposed.data(), TOLVAR_IMPORT_COMMENT_BUFFER);
    folderAndFile = impFromBuffer(file);
    comment = impFromBuffer(proposed);
    fileKind = kind;
    return session;
}

int TImportLibrary::TypeSupport(TolvarImportSession session, const QString &type)
{
    return TehinguTyypToetatud(session, impText16(type));
}

bool TImportLibrary::FindTransaction(
    TolvarImportSession session, const QString &type, const QString &name, int number)
{
    return impYes(LeiaTehing(session, impText16(type), impText16(name), number));
}

bool TImportLibrary::FindGroupRow(
    TolvarImportSession session, const QString &type, const QString &group, bool first)
{
    return impYes(LeiaGrupiRida(session, impText16(type), impText16(group), first ? 1 : 0));
}

// The view lives on the stack for this one call, so the library must not keep the pointer it gets
// from Abi().
bool TImportLibrary::GetVariables(
    TolvarImportSession session, const QString &type, const QString &group, ContInputList<ContInpVar> &list)
{
    TImportVarListView view(list);
    return impYes(AnnaMuutujad(session, impText16(type), impText16(group), view.Abi()));
}

void TImportLibrary::ClearVariables(ContInputList<ContInpVar> &list)
{
    TImportVarListView view(list);
    PuhastaMuutujateList(view.Abi());
}

int TImportLibrary::ConfirmTransaction(TolvarImportSession session, const QString &type, int entryNumber)
{
    return KinnitaViimaneTehing(session, impText16(type), entryNumber);
}

bool TImportLibrary::StoreRow(
    TolvarImportSession session, const QString &type, const QString &group, ContInputList<ContInpVar> &list)
{
    TImportVarListView view(list);
    return impYes(SalvestaTehinguRida(session, impText16(type), impText16(group), view.Abi(), 1));
}

void TImportLibrary::Finish(TolvarImportSession session)
{
    Lopeta(session);
}

// The table is filled by position, so this order must follow the fields of TolvarImportVarList.
// Two getters or setters of the same signature, such as those for floats and dates, could change
// places without the compiler noticing. Only the address of `list` is stored, so the list must
// outlive the view.
TImportVarListView::TImportVarListView(ContInputList<ContInpVar> &list)
    : m_abi {
        sizeof(TolvarImportVarList),
        &list,
        impListCount,
        impListFind,
        impListName,
        impListType,
        impListHasValue,
        impListGetText,
        impListGetInt,
        impListGetFloat,
        impListGetDate,
        impListSetText,
        impListSetInt,
        impListSetFloat,
        impListSetDate,
        impListClear,
    }
{
}
