#include "common/registers/registerlinks.h"

#include "common/shell/helperfun.h"
#include "common/shell/language.h"

namespace registers
{

TRegisterLinks &Links()
{
    static TRegisterLinks links;
    return links;
}

void RaiseNotAvailable(const char *what)
{
    throw EAppError(_(QString::fromUtf8(what)) + QLatin1Char(' ') + _(QStringLiteral("ei ole saadaval")));
}

} // namespace registers
