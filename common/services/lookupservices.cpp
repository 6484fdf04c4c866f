#include "common/services/lookupservices.h"

#include "common/dbcore/servicesettings.h"
#include "common/registers/personcards.h"
#include "common/registers/registerlinks.h"
#include "common/services/addressparserform.h"
#include "common/services/pensioncheck.h"
#include "common/shell/helperfun.h"
#include "common/shell/inifiles.h"
#include "common/shell/language.h"

#include <QUrl>

namespace services
{

QString LookupServiceUrl(const char *key, const char *what)
{
    return ServiceUrlSetting(QLatin1String(key), QString::fromUtf8(what));
}

QString QueryComponent(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

void MakePensionAware(TdmIsikuKaardid &cards)
{
    cards.QueryPensionRegistry = [](const QString &personCode) { return ReadPensionCheckReply(personCode); };
    cards.DescribePensionAnswer = [](const TIKPInfo &answer) { return CheckPensionAccession(answer); };
}

void InstallLookupServices()
{
    // The cards' address buttons do not post: the card saves the row.
    registers::Links().ParseAddressField
        = [](db::Field &addressField, const QString &text, bool splitAtOnceEE, bool splitAtOnce) {
              TdbAddressParserForm parser;
              parser.BindFields(addressField);
              parser.Parse(text, splitAtOnceEE, splitAtOnce, false);
          };
    if (dmIsikuKaardid) MakePensionAware(*dmIsikuKaardid);
}

} // namespace services
