/*
 * Connects the companies module to the business register by giving it callbacks for a query by
 * code, completion of a typed name and a choice among results. Installing asks the register
 * nothing: the account and the rows are fetched when a callback runs. The main data module has to
 * exist first, as without it only the account source is set.
 */
#include "common/registers/businessregisterlinks.h"

#include "common/businessregister/ariregapi.h"
#include "common/businessregister/ariregcompleter.h"
#include "common/dbcore/companies.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/registers/selectionlists.h"
#include "platform/ui/uiservice.h"

#include <QApplication>

namespace registers
{

namespace
{

// The register's modules keep their rows for the program's life; the
// companies module only borrows them.
std::shared_ptr<db::DataSet> borrowed(db::DataSet *rows)
{
    // Shares an empty owner, so the pointer counts no references and deletes nothing; it is valid
    // only while the register's module keeps the rows.
    return std::shared_ptr<db::DataSet>(std::shared_ptr<db::DataSet>(), rows);
}

// Gives an empty text when the company database is not connected.
QString companyParam(const char *name)
{
    QString value;
    if (dmTolvarMainData && dmTolvarMainData->dbFirma.Connected())
        dmTolvarMainData->Params->GetParamStr(QLatin1String(name), value, QString());
    return value.trimmed();
}

QString companySecret(const char *name)
{
    if (!dmTolvarMainData || !dmTolvarMainData->dbFirma.Connected()) return QString();
    return dmTolvarMainData->Params->GetServiceSecret(QLatin1String(name));
}

} // namespace

void InstallBusinessRegister()
{
    SetAriregAccountSource([] {
        return TAriregAccount { companyParam(kAriregUserParam), companySecret(kAriregPasswordParam) };
    });
    if (!dmTolvarMainData) return;
    TCompaniesModule &companies = *dmTolvarMainData->Companies;
    // Former names too: a partner's code may be of a company renamed since.
    companies.BusinessRegisterQuery = [](const QString &registryCode) {
        return borrowed(AriregAPI().Query(registryCode, true, 0, true));
    };
    companies.BusinessRegisterCompletion
        = [](const QString &typedName) { return borrowed(AriregAutoCompleter().Query(typedName)); };
    companies.BusinessRegisterChoice = [](db::DataSet &result, const QString &caption, const QString &) {
        TfmLihtValikuList list(QApplication::activeWindow(), &result, caption,
            QStringLiteral("ariregistri_kood"), QStringLiteral("nimi"), QString(), false, QString());
        return ui::execModal(&list) == ui::mrOk;
    };
}

} // namespace registers
