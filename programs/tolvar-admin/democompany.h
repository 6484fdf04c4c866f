#pragma once

#include <QString>

class TdmTolvarMainData;

namespace admin
{

// Opens a finished demo company through the common database as the demo's
// administrator signs in to a program, so that the programs' own modules
// can book into it; `what` names the step in the error when it cannot.
void openDemoCompany(TdmTolvarMainData &dm, const QString &commonPath, const QString &folder,
    const QString &companyCode, const QString &what);

} // namespace admin
