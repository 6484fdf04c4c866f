/*
 * Keeps one program-wide preferences value, created empty on the first call.
 */
#include "common/dbcore/preferences.h"

std::optional<TPreferences> &ProgramPreferences()
{
    static std::optional<TPreferences> preferences;
    return preferences;
}
