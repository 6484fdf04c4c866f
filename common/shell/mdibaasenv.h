#pragma once

// What the MDI window base asks of the running program, apart from the
// window base itself, so that the modules that fill it in include no window.

#include "common/shell/mdihooks.h"

#include <QString>
#include <functional>

class QTableView;
namespace db
{
class DataSet;
class Database;
} // namespace db

// The shell sits below the main data module and the information-system link
// module; the program fills these in after sign-in. Unset entries answer as
// a program without a company does.
struct TMDIBaasEnvironment {
    // The settings file of windows; unset: the shared settings file.
    std::function<QString()> SettingsFile;
    // The company's flag that allows PDF and e-mail; unset: not allowed.
    std::function<bool()> PdfEmailAllowed;
    // The company documents folder joined with the subfolder (not created);
    // empty when the company has no documents folder.
    std::function<QString(const QString &subDir)> CompanyDocSubDir;
    // The signed-in user is one of the firm's own employees.
    std::function<bool()> UserIsOwnEmployee;
    std::function<QString()> UserName;
    // The company and user tags of mail templates; `found` false for tags it
    // does not know.
    std::function<QString(const QString &tag, bool &found)> EmailTemplateTag;
    // Registers a service job; its result is RegisterServiceJob's.
    std::function<int(const TServiceRegistration &)> RegisterService;
    // The information-system link module.
    std::function<bool()> TsLinksEnabled;
    std::function<bool(const QString &kind, const QString &keys, bool primary, int &item, int &forum)>
        TsFindLink;
    std::function<void(int item, int forum)> TsOpenLink;
    // command: "KYSIMUS", "SELGITUS", "SELGITA", "YLESANNE", "INSTRUKTSIOON".
    std::function<void(const QString &command, const QString &kind, const QString &keys, bool primary,
        const QString &title, const QString &responder)>
        TsSendNew;
    // The shared grid sorter for database datasets (column -1: the grid's
    // selected field); unset: such grids are not sorted.
    std::function<void(QTableView *grid, db::DataSet *dataSet, int column, bool byPosition)> SortGridByColumn;
    // The company database that report queries read.
    std::function<db::Database *()> CompanyDatabase;
};
TMDIBaasEnvironment &MDIBaasEnvironment();
