#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class TdmTolvarMainData;

// The functions a company link library exports, by these names and with the
// C calling convention. Texts are zero-terminated UTF-16, integers and flags
// 32 bits; a "bool" result is 0 for false, anything else for true.
extern "C" {
// Fills the two context values that every later call gets back.
typedef std::int32_t (*TFirLinkStartup)(std::int32_t *context1, std::int32_t *context2, std::int32_t flag);
typedef void (*TFirLinkCleanup)(std::int32_t *context1, std::int32_t *context2);
// Answered (non-zero result): *answer tells whether the link serves the
// report kind.
typedef std::int32_t (*TFirLinkKontrolliAruTyyp)(std::int32_t reportKind, std::int32_t *callerValue,
    std::int32_t *answer, std::int32_t context1, std::int32_t context2);
// Found (non-zero result): the record holds the partner's data, twelve fields
// of fieldLength UTF-16 units each, every field zero-terminated.
typedef std::int32_t (*TFirLinkFindFirData)(const char16_t *importCode, std::int32_t subAccount,
    const char16_t *name, char16_t *record, std::int32_t fieldLength, std::int32_t interactive,
    std::int32_t reportKind, std::int32_t context1, std::int32_t context2);
}

// The company link library of the open company: a shared object named after
// the trimmed company code and "_firlink.so" that links the books to another
// information system of the company. Most companies have none.
//
// The library is loaded from the program's own folder (GetExeDir) by its full
// path and nowhere else: a file of that name that some other folder on the
// library path happens to hold is never loaded into the program.
class TFirLink
{
public:
    static constexpr int FieldCount = 12;
    static constexpr int FieldLength = 50; // UTF-16 units, the terminating zero included
    using DataRecord = std::array<char16_t, FieldCount * FieldLength>;

    // The owner's own answer to the partner-data question, with the
    // arguments of the library's FindFirData.
    using BuiltInAnswer = std::function<bool(const QString &importCode, int subAccount, const QString &name,
        char16_t *record, int fieldLength, bool interactive, int reportKind)>;

    // Loads libraryFileName (a bare file name) from the program folder when
    // it is there and binds the four functions. A missing library, one that
    // cannot be loaded or a name that leads out of the folder leaves every
    // function unbound; that is no error.
    TFirLink(TdmTolvarMainData *owner, const QString &libraryFileName);
    // Stops a started link (the library's Cleanup) and unloads the library.
    ~TFirLink();
    TFirLink(const TFirLink &) = delete;
    TFirLink &operator=(const TFirLink &) = delete;

    // Without a bound Startup: not started, true.
    bool Start(bool flag);
    void Stop();
    // Without a bound KontrolliAruTyyp but with an owner: serves false, true.
    bool CheckReportKind(int reportKind, std::int32_t *callerValue, bool &serves);
    // The library's FindFirData, else the owner's built-in answer, else false.
    bool FindData(const QString &importCode, int subAccount, const QString &name, bool interactive);

    // Fields 1 to 5 and 11 of the data record.
    QString GetLastText() const { return field(0); }
    QString GetText2() const { return field(1); }
    QString GetText3() const { return field(2); }
    QString GetText4() const { return field(3); }
    QString GetText5() const { return field(4); }
    QString GetText6() const { return field(10); }
    // Field 1 to 12 of the data record.
    QString field(int index) const;

    // The library is loaded and has FindFirData.
    bool IsLoaded() const;
    bool IsActive() const;
    // Loaded, or owned while the company keeps the warehouse, the service
    // table or contracts.
    bool IsUsable() const;

    bool Started() const { return m_started; }
    bool StartTried() const { return m_startTried; }
    // The full path the library was looked for at; empty for a refused name.
    const QString &LibraryPath() const { return m_libraryPath; }
    // Why the library is not loaded (the loader's message); empty when it is
    // loaded or simply absent.
    const QString &LoadError() const { return m_loadError; }

    // Set by the caller after a successful report-kind check; passed to
    // FindFirData.
    int CurrentReportKind = 0;
    BuiltInAnswer OwnerAnswer;

    DataRecord &Record() { return m_record; }
    void ClearRecord();

    TFirLinkStartup Startup = nullptr;
    TFirLinkCleanup Cleanup = nullptr;
    TFirLinkKontrolliAruTyyp KontrolliAruTyyp = nullptr;
    TFirLinkFindFirData FindFirData = nullptr;

private:
    TdmTolvarMainData *m_owner;
    void *m_library = nullptr;
    QString m_libraryPath;
    QString m_loadError;
    DataRecord m_record {};
    std::int32_t m_context1 = 0;
    std::int32_t m_context2 = 0;
    bool m_started = false;
    bool m_startTried = false;
};

// The library's file name for a company: the trimmed code and "_firlink.so".
QString FirLinkLibraryName(const QString &companyCode);
