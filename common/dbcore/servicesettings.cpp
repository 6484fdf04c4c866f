/*
 * Reads settings of outside services from the main section of the ini file at each call and turns
 * an empty value into an EAppError, so callers get a non-empty text or an exception.
 */
#include "common/dbcore/servicesettings.h"

#include "common/dbcore/inifiles.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"

namespace
{

QString readMain(const QString &key)
{
    return TIniFile(GetIniFileName()).ReadString(IniSectionMain, key, QString()).trimmed();
}

[[noreturn]] void unset(const QString &key, const QString &what, const QString &setting)
{
    throw EAppError(_("Teenuse \"%1\" %2 on seadistamata (%3, jaotis [%4], võti %5)")
                        .arg(_(what), _(setting), IniFileName, IniSectionMain, key));
}

} // namespace

QString ServiceUrlSetting(const QString &key, const QString &what)
{
    QString url = readMain(key);
    // A loop, since more than one slash may end the address; a value of slashes alone becomes
    // empty and counts as unset.
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    if (url.isEmpty()) unset(key, what, QStringLiteral("aadress"));
    return url;
}

QString RequiredServiceSetting(const QString &key, const QString &what, const QString &setting)
{
    const QString value = readMain(key);
    if (value.isEmpty()) unset(key, what, setting);
    return value;
}
