#pragma once

#include "platform/ui/uiservice.h"

// Scope guards for long operations: the cursor changes when the guard is made
// and the cursor that was current then comes back when the scope ends, also
// when an error leaves it. Guards nest; an inner guard puts back the cursor
// that the outer one set.
//
//   TMyHourGlassSQL wait;   // SQL-wait cursor until the end of the block
//   query.Open();

// The hourglass.
class TMyHourGlass
{
public:
    TMyHourGlass();
    TMyHourGlass(const TMyHourGlass &) = delete;
    TMyHourGlass &operator=(const TMyHourGlass &) = delete;

    static constexpr Qt::CursorShape Shape = Qt::WaitCursor;

private:
    ui::CursorGuard m_saved;
};

// The cursor of database work started from a menu: the arrow with the
// hourglass, which leaves the window usable to look at.
class TMyHourGlassSQL
{
public:
    TMyHourGlassSQL();
    TMyHourGlassSQL(const TMyHourGlassSQL &) = delete;
    TMyHourGlassSQL &operator=(const TMyHourGlassSQL &) = delete;

    static constexpr Qt::CursorShape Shape = Qt::BusyCursor;

private:
    ui::CursorGuard m_saved;
};
