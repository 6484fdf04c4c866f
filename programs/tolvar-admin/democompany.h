#pragma once

#include <QString>

class TdmTolvarMainData;

namespace admin
{

// Opens a demo company through the common database as a user signs in to a
// program (the demo's administrator unless another is named), so that the
// programs' own modules can book into it; the company's file is looked for
// in `folder`, and `what` names the step in the error when it cannot.
void openDemoCompany(TdmTolvarMainData &dm, const QString &commonPath, const QString &folder,
    const QString &companyCode, const QString &what, const QString &user = QStringLiteral("ADMIN"),
    const QString &role = QStringLiteral("ADMINN"));

} // namespace admin
