#pragma once

#include "common/shell/helperfun.h"

#include <QString>

#include <functional>

namespace testsupport
{

// The message of the EAppError that run raises, or noError when it raises none.
inline QString appErrorOf(
    const std::function<void()> &run, const QString &noError = QStringLiteral("no error"))
{
    try {
        run();
    } catch (const EAppError &e) {
        return e.message();
    }
    return noError;
}

} // namespace testsupport
