#include "common/dbcore/printenvironment.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/shell/mdibaas.h"
#include "common/shell/printconfirm.h"
#include "common/shell/reportbase.h"

#include <QCheckBox>

namespace
{

const TdmMainData *&installedBy()
{
    static const TdmMainData *module = nullptr;
    return module;
}

bool preferenceTicked(QCheckBox *TfmEelistused::*box)
{
    return fmEelistused && (fmEelistused->*box)->isChecked();
}

} // namespace

void InstallPrintEnvironment(TdmMainData *dm)
{
    installedBy() = dm;
    TReportEnvironment &report = ReportEnvironment();
    report.CompanyName = [dm] { return dm->CompanyOpen ? dm->Company.FIR_KOGUNIMI : QString(); };
    report.CompanyRegCode = [dm] { return dm->CompanyOpen ? dm->Company.REGNR : QString(); };

    TPrintConfirmEnvironment &confirm = PrintConfirmEnvironment();
    confirm.CopiesPerTransKind = [] { return preferenceTicked(&TfmEelistused::cbTehLiikTrykkEraldi); };
    confirm.CopiesPerCompany = [] { return preferenceTicked(&TfmEelistused::cbFirmaTrykkEraldi); };
    confirm.CompanySettingsFile = [] { return TfmEelistused::GetCompanySettingsFile(); };
    confirm.UserSettingsFile = [] { return TfmEelistused::GetUserSettingsFile(); };

    // The windows keep their settings in the program's ini file, and offer
    // PDF and mail only where the open company allows them.
    TMDIBaasEnvironment &windows = MDIBaasEnvironment();
    windows.SettingsFile = [dm] { return dm->GetIniFileName(); };
    windows.PdfEmailAllowed = [dm] { return dm->CompanyOpen && dm->PdfEmailAllowed; };
    windows.UserIsOwnEmployee = [dm] { return dm->UserIsOwnEmployee; };
    windows.UserName = [dm] { return dm->UserName; };
    // Where a window saves its PDF and exports: the company's documents
    // folder, never made or asked about from here.
    windows.CompanyDocSubDir = [dm](const QString &subDir) {
        return dm->CompanyOpen ? dm->GetCompanyDocSubDir(subDir, false, false, false) : QString();
    };
    // A report window made from a menu reads the company the program has
    // open, like every other window.
    windows.CompanyDatabase = [dm] { return &dm->dbFirma; };
}

void RemovePrintEnvironment(const TdmMainData *dm)
{
    if (installedBy() != dm) return;
    installedBy() = nullptr;
    ReportEnvironment() = TReportEnvironment();
    PrintConfirmEnvironment() = TPrintConfirmEnvironment();
    TMDIBaasEnvironment &windows = MDIBaasEnvironment();
    windows.SettingsFile = {};
    windows.PdfEmailAllowed = {};
    windows.UserIsOwnEmployee = {};
    windows.UserName = {};
    windows.CompanyDocSubDir = {};
    windows.CompanyDatabase = {};
}
