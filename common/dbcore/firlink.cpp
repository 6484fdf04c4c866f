#include "common/dbcore/firlink.h"

#include "common/dbcore/maindata.h"
#include "common/shell/inifiles.h"

#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>

namespace
{

// A file name of the program folder: no folder part, nothing that climbs
// out of it.
bool isBareFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 0) return false;
    return true;
}

template <class F> F bind(void *library, const char *name)
{
    return reinterpret_cast<F>(dlsym(library, name));
}

} // namespace

QString FirLinkLibraryName(const QString &companyCode)
{
    return companyCode.trimmed() + QStringLiteral("_firlink.so");
}

TFirLink::TFirLink(TdmTolvarMainData *owner, const QString &libraryFileName)
    : m_owner(owner)
{
    ClearRecord();
    if (!isBareFileName(libraryFileName)) return;
    m_libraryPath = GetExeDir() + libraryFileName;
    if (!QFileInfo(m_libraryPath).isFile()) return;

    // A path with a folder in it is opened as it stands; the loader does not
    // search the library path for it.
    dlerror();
    m_library = dlopen(QFile::encodeName(m_libraryPath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library) {
        if (const char *why = dlerror()) m_loadError = QString::fromLocal8Bit(why);
        return;
    }
    Startup = bind<TFirLinkStartup>(m_library, "Startup");
    Cleanup = bind<TFirLinkCleanup>(m_library, "Cleanup");
    KontrolliAruTyyp = bind<TFirLinkKontrolliAruTyyp>(m_library, "KontrolliAruTyyp");
    FindFirData = bind<TFirLinkFindFirData>(m_library, "FindFirData");
}

TFirLink::~TFirLink()
{
    if (m_started) Stop();
    Startup = nullptr;
    Cleanup = nullptr;
    KontrolliAruTyyp = nullptr;
    FindFirData = nullptr;
    if (m_library) dlclose(m_library);
}

void TFirLink::ClearRecord()
{
    m_record.fill(u'\0');
}

bool TFirLink::Start(bool flag)
{
    m_startTried = true;
    if (Startup) {
        m_started = true;
        return Startup(&m_context1, &m_context2, flag ? 1 : 0) != 0;
    }
    m_started = false;
    return true;
}

void TFirLink::Stop()
{
    if (Cleanup) Cleanup(&m_context1, &m_context2);
    m_started = false;
    m_startTried = false;
}

bool TFirLink::CheckReportKind(int reportKind, std::int32_t *callerValue, bool &serves)
{
    if (KontrolliAruTyyp) {
        std::int32_t answer = 0;
        const bool answered = KontrolliAruTyyp(reportKind, callerValue, &answer, m_context1, m_context2) != 0;
        serves = answer != 0;
        return answered;
    }
    if (m_owner) {
        serves = false;
        return true;
    }
    return false;
}

bool TFirLink::FindData(const QString &importCode, int subAccount, const QString &name, bool interactive)
{
    if (FindFirData) {
        // QString keeps its texts zero-terminated; a null text reads as empty.
        const QString code = importCode.isNull() ? QStringLiteral("") : importCode;
        const QString text = name.isNull() ? QStringLiteral("") : name;
        return FindFirData(reinterpret_cast<const char16_t *>(code.utf16()), subAccount,
                   reinterpret_cast<const char16_t *>(text.utf16()), m_record.data(), FieldLength,
                   interactive ? 1 : 0, CurrentReportKind, m_context1, m_context2)
            != 0;
    }
    if (m_owner && OwnerAnswer)
        return OwnerAnswer(
            importCode, subAccount, name, m_record.data(), FieldLength, interactive, CurrentReportKind);
    return false;
}

QString TFirLink::field(int index) const
{
    if (index < 0 || index >= FieldCount) return QString();
    const char16_t *start = m_record.data() + index * FieldLength;
    // A library that fills a field to the brim without its zero still gives
    // no more than the field.
    int length = 0;
    while (length < FieldLength && start[length] != u'\0')
        ++length;
    return QString::fromUtf16(start, length);
}

bool TFirLink::IsLoaded() const
{
    return m_library && FindFirData;
}

bool TFirLink::IsActive() const
{
    return IsLoaded() || m_owner;
}

bool TFirLink::IsUsable() const
{
    if (IsLoaded()) return true;
    return m_owner && (m_owner->UsesWarehouse || m_owner->HasLdrServiceTable || m_owner->HasContracts);
}
