/*
 * Sets up a web server for tests that answers in JSON by default, and writes one base address into
 * the ini settings of five lookup services.
 */
#include "tests/support/lookups/lookupstandin.h"

#include "common/dbcore/inifiles.h"
#include "common/services/lookupservices.h"

namespace lookupstandin
{

LookupStandIn::LookupStandIn()
    : HttpStandIn("application/json; charset=utf-8")
{
}

void WriteServiceSettings(const QString &folder, const QString &base)
{
    TIniFile ini(folder + QStringLiteral("/") + IniFileName);
    // The services share one base; the paths tell them apart.
    for (const char *key : { services::kGazetteerUrlKey, services::kPostalCodeUrlKey,
             services::kNominatimUrlKey, services::kGoogleGeocodeUrlKey, services::kPensionRegistryUrlKey })
        ini.WriteString(IniSectionMain, QLatin1String(key), base);
}

} // namespace lookupstandin
