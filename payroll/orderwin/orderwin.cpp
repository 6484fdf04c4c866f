/*
 * Holds the single TServices object that callers of Services() share.
 */
#include "payroll/orderwin/orderwin.h"

namespace orderwin
{

TServices &Services()
{
    static TServices services;
    return services;
}

} // namespace orderwin
