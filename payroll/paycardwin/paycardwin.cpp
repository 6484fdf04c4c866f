/*
 * Holds one process-wide service table; an unset reader flag reads as zero.
 */
#include "payroll/paycardwin/paycardwin.h"

namespace paycardwin
{

TServices &Services()
{
    static TServices services;
    return services;
}

int Lugeja()
{
    return Services().Lugeja ? Services().Lugeja() : 0;
}

} // namespace paycardwin
