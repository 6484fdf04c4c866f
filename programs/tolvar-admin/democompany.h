#pragma once

#include <QString>
#include <QTemporaryDir>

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

// A company's file under the name the common database knows it by, in a
// folder of its own: while the demo builds it, the file keeps a temporary
// name, and the programs find a company by the name the common database
// gives. The folder, and the link in it, go when this does.
class DemoCompanyLink
{
public:
    DemoCompanyLink(const QString &companyPath, const QString &fileName);
    QString folder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};

} // namespace admin
