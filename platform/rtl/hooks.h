#pragma once

#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

// The hooks through which a lower module reaches what a program installs
// above it (a window to open, a chooser, a link between windows). Each module
// lists the hooks it offers, with a probe telling whether one is installed,
// so that a program's start-up can be checked for a hook nobody installed:
// such a hook makes a command do nothing where the user expects a window.
namespace rtl
{

struct THook {
    QString Folder; // the source folder of the module that offers it: "registers", "desktop", ...
    QString Name;
    std::function<bool()> Installed;
};

// Adds the hooks of one module; a module holds one as a static object beside
// the hooks' storage.
class THookList
{
public:
    THookList(
        const QString &folder, std::initializer_list<std::pair<const char *, std::function<bool()>>> hooks);
    // Hooks named at run time (one per entry of a module's table).
    explicit THookList(std::function<std::vector<THook>()> hooks);
};

// Every listed hook, those named at run time included.
std::vector<THook> Hooks();

} // namespace rtl
