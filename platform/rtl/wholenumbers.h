#pragma once

#include <QtGlobal>

#include <cmath>
#include <optional>

namespace rtl
{

// A double already rounded to a whole number as the 64-bit integer it is, or
// nothing when no such integer exists (infinite, not a number, or beyond the
// range). Converting such a value unchecked is undefined and makes up a number.
// 2^63 is an exact double; the range stops just below it.
inline std::optional<qint64> wholeInt64(double rounded)
{
    if (!std::isfinite(rounded) || rounded < -9223372036854775808.0 || rounded >= 9223372036854775808.0)
        return std::nullopt;
    return qint64(rounded);
}

} // namespace rtl
