// A company link library for the tests: answers from fixed data and counts
// what the program asked of it. Built in three variants: every export, one
// without KontrolliAruTyyp (TESTFIRLINK_NO_CHECK) and one without
// FindFirData (TESTFIRLINK_NO_FIND).

#include "common/dbcore/firlink.h"

#include <cstdint>
#include <type_traits>

namespace
{

std::int32_t g_startups = 0;
std::int32_t g_cleanups = 0;
std::int32_t g_lastFlag = -1;
// Contexts handed back to the library by the later calls; a call that gets
// other values than Startup gave out fails.
constexpr std::int32_t Context1 = 4711;
constexpr std::int32_t Context2 = -42;

[[maybe_unused]] void put(char16_t *field, std::int32_t fieldLength, const char16_t *text)
{
    std::int32_t i = 0;
    for (; text && text[i] && i < fieldLength - 1; ++i)
        field[i] = text[i];
    field[i] = u'\0';
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) std::int32_t Startup(
    std::int32_t *context1, std::int32_t *context2, std::int32_t flag)
{
    ++g_startups;
    g_lastFlag = flag;
    *context1 = Context1;
    *context2 = Context2;
    return 1;
}

__attribute__((visibility("default"))) void Cleanup(std::int32_t *context1, std::int32_t *context2)
{
    if (*context1 == Context1 && *context2 == Context2) ++g_cleanups;
}

#ifndef TESTFIRLINK_NO_CHECK
// Serves report kind 5 only; *callerValue gets the kind back.
__attribute__((visibility("default"))) std::int32_t KontrolliAruTyyp(std::int32_t reportKind,
    std::int32_t *callerValue, std::int32_t *answer, std::int32_t context1, std::int32_t context2)
{
    if (context1 != Context1 || context2 != Context2) return 0;
    if (callerValue) *callerValue = reportKind;
    *answer = reportKind == 5 ? 1 : 0;
    return 1;
}
#endif

#ifndef TESTFIRLINK_NO_FIND
// Finds sub-accounts above 0: field 1 the import code, field 2 the name,
// field 3 "interactive" or "quiet", field 5 filled to the brim without its
// zero, field 11 "kind <n>" for report kinds 0 to 9.
__attribute__((visibility("default"))) std::int32_t FindFirData(const char16_t *importCode,
    std::int32_t subAccount, const char16_t *name, char16_t *record, std::int32_t fieldLength,
    std::int32_t interactive, std::int32_t reportKind, std::int32_t context1, std::int32_t context2)
{
    if (context1 != Context1 || context2 != Context2 || subAccount <= 0) return 0;
    put(record, fieldLength, importCode);
    put(record + fieldLength, fieldLength, name);
    put(record + 2 * fieldLength, fieldLength, interactive ? u"interactive" : u"quiet");
    for (std::int32_t i = 0; i < fieldLength; ++i)
        record[4 * fieldLength + i] = u'x';
    put(record + 5 * fieldLength, fieldLength, u"next field");
    char16_t kind[] = u"kind 0";
    kind[5] = char16_t(u'0' + (reportKind % 10));
    put(record + 10 * fieldLength, fieldLength, kind);
    return 1;
}
#endif

// For the tests: what was called so far.
__attribute__((visibility("default"))) void TestFirLinkCounters(
    std::int32_t *startups, std::int32_t *cleanups, std::int32_t *lastFlag)
{
    *startups = g_startups;
    *cleanups = g_cleanups;
    *lastFlag = g_lastFlag;
}
}

// The exports have exactly the types the program binds them as.
static_assert(std::is_same_v<decltype(&Startup), TFirLinkStartup>);
static_assert(std::is_same_v<decltype(&Cleanup), TFirLinkCleanup>);
#ifndef TESTFIRLINK_NO_CHECK
static_assert(std::is_same_v<decltype(&KontrolliAruTyyp), TFirLinkKontrolliAruTyyp>);
#endif
#ifndef TESTFIRLINK_NO_FIND
static_assert(std::is_same_v<decltype(&FindFirData), TFirLinkFindFirData>);
#endif
