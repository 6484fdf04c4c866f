#pragma once

#include "platform/rtl/datetime.h"

#include <QString>
#include <functional>

namespace db
{
class Transaction;
}

// --- what the finder gives the list windows ---------------------------------------
//
// The finder module stands above this library: it installs these when it is
// made and removes them when it goes. A list window that reaches one while
// no finder is there raises "<what> ei ole saadaval" instead of doing nothing.
struct TListFinderHooks {
    // The code of the lookup kind for the typed text, the kind's list opened
    // to choose from; name gets the found name. Empty when nothing was chosen.
    std::function<QString(int kind, const QString &text, db::Transaction *transaction, QString &name)>
        ChooseByKind;
    // The condition of a date field over the whole days of a range; a zero
    // date leaves that end open, both open give "IS NOT NULL" when
    // notNullWhenOpen is set, else no condition.
    std::function<QString(
        const QString &fieldExpr, bool notNullWhenOpen, rtl::TDateTime startDate, rtl::TDateTime endDate)>
        DateRangeToSQL;
};
TListFinderHooks &ListFinderHooks();
// ChooseByKind and DateRangeToSQL of the hooks, raising when not installed.
QString ListChooseByKind(int kind, const QString &text, db::Transaction *transaction, QString &name);
QString ListDateRangeCondition(
    const QString &fieldExpr, bool notNullWhenOpen, rtl::TDateTime startDate, rtl::TDateTime endDate);
