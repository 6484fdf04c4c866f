#pragma once

#include "platform/db/memtable.h"

#include <initializer_list>
#include <memory>

namespace companytest
{

// One company of the business register's answer, as the register client
// gives it; a null text leaves the column empty.
struct RegisterCompany {
    const char *name;
    const char *code;
    const char *vat;
    const char *status;
    const char *statusText;
    const char *street;
    const char *place;
    const char *postal;
};

// The answer to a registry-code query, positioned on its first row.
std::shared_ptr<db::MemTable> RegisterAnswer(std::initializer_list<RegisterCompany> companies);

} // namespace companytest
