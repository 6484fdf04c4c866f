/*
 * Signs a data module in to a demo company through the common database, and links a company's file
 * into a temporary folder under another name.
 */
#include "programs/tolvar-admin/democompany.h"

#include "programs/tolvar-admin/admin.h"

#include "common/dbcore/maindata.h"
#include "common/shell/inifiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace admin
{

void openDemoCompany(TdmTolvarMainData &dm, const QString &commonPath, const QString &folder,
    const QString &companyCode, const QString &what, const QString &user, const QString &role)
{
    SetExeDir(QFileInfo(commonPath).absolutePath());
    dm.dbMainData.DatabaseName = commonPath;
    // The common database is always entered as ADMIN; the user and role passed in count only from
    // OpenCompany on.
    dm.dbMainData.Params = QStringList { QStringLiteral("user_name=ADMIN"),
        QStringLiteral("sql_role_name=ADMINN"), QStringLiteral("lc_ctype=UTF8") };
    dm.dbMainData.Connect();
    dm.UserName = user;
    // Padded to ten characters: ADMIN gains five spaces, while the thirteen of RAAMATUPIDAJA stay
    // uncut.
    dm.UserCode = user.leftJustified(10, QLatin1Char(' '));
    dm.MainCS = QStringLiteral("UTF8");
    dm.DataDir = folder + QLatin1Char('/');
    dm.OpenCompany(companyCode, dm.UserName, QString(), role, 0);
    if (!dm.CompanyOpen)
        throw AdminError(QStringLiteral("The demo's %1 could not open %2").arg(what, companyCode));
}

DemoCompanyLink::DemoCompanyLink(const QString &companyPath, const QString &fileName)
{
    // Absolute, since a relative link target would be resolved from the temporary folder.
    const QString target = QFileInfo(companyPath).absoluteFilePath();
    if (!m_folder.isValid() || !QFile::link(target, QDir(m_folder.path()).filePath(fileName)))
        throw AdminError(QStringLiteral("The demo cannot reach %1 as %2").arg(target, fileName));
}

} // namespace admin
