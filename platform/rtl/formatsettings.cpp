/*
 * Holds the one process-wide settings object, built on first use.
 */
#include "platform/rtl/formatsettings.h"

namespace rtl
{

FormatSettings &formatSettings()
{
    static FormatSettings settings;
    return settings;
}

} // namespace rtl
