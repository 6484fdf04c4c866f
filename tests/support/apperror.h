#pragma once

#include "common/shell/helperfun.h"

#include <QString>

#include <functional>

namespace testsupport
{

// The message of the EAppError that run raises, or "no error".
inline QString appErrorOf(const std::function<void()> &run)
{
    try {
        run();
    } catch (const EAppError &e) {
        return e.message();
    }
    return QStringLiteral("no error");
}

} // namespace testsupport
