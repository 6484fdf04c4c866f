/*
 * Both constructors just pass their own Shape on to m_saved.
 */
#include "common/shell/hourglass.h"

TMyHourGlass::TMyHourGlass()
    : m_saved(Shape)
{
}

TMyHourGlassSQL::TMyHourGlassSQL()
    : m_saved(Shape)
{
}
