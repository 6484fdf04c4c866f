/*
 * Gathers the hooks that THookList objects register and lists them on request. Fixed entries are
 * stored at construction; table functions are kept and run anew by each Hooks() call.
 */
#include "platform/rtl/hooks.h"

namespace rtl
{

namespace
{

// Function-local, so it exists whichever source file's static THookList is constructed first.
std::vector<THook> &registered()
{
    static std::vector<THook> hooks;
    return hooks;
}

std::vector<std::function<std::vector<THook>()>> &tables()
{
    static std::vector<std::function<std::vector<THook>()>> lists;
    return lists;
}

} // namespace

THookList::THookList(
    const QString &folder, std::initializer_list<std::pair<const char *, std::function<bool()>>> hooks)
{
    for (const auto &[name, installed] : hooks)
        registered().push_back({ folder, QString::fromLatin1(name), installed });
}

THookList::THookList(std::function<std::vector<THook>()> hooks)
{
    tables().push_back(std::move(hooks));
}

std::vector<THook> Hooks()
{
    std::vector<THook> all = registered();
    for (const auto &table : tables()) {
        std::vector<THook> more = table();
        all.insert(all.end(), more.begin(), more.end());
    }
    return all;
}

} // namespace rtl
