/*
 * Holds the single table of register links and reports to the hook list which of them are
 * installed. The probes test the slots when they are called, so an installer may fill a slot after
 * this list was built.
 */
#include "common/registers/registerlinks.h"

#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/rtl/hooks.h"

namespace registers
{

TRegisterLinks &Links()
{
    // Being local to the function, the table is built on the first call, so code in other units
    // can use it during static initialisation too.
    static TRegisterLinks links;
    return links;
}

// Installed by the program that makes the windows these reach.
static const rtl::THookList registerLinkHooks(QStringLiteral("registers"),
    { { "FindPartnerAllkonto", [] { return bool(Links().FindPartnerAllkonto); } },
        { "LookupField", [] { return bool(Links().LookupField); } },
        { "ChooseRVKlass", [] { return bool(Links().ChooseRVKlass); } },
        { "OpenPersonCard", [] { return bool(Links().OpenPersonCard); } },
        { "SoiduAutodEdit", [] { return bool(Links().SoiduAutodEdit); } },
        { "LepinguAndmedLadu", [] { return bool(Links().LepinguAndmedLadu); } },
        { "PartnerEdit", [] { return bool(Links().PartnerEdit); } },
        { "PartnerNotesList", [] { return bool(Links().PartnerNotesList); } },
        { "LihtValikuList", [] { return bool(Links().LihtValikuList); } },
        { "ParseAddressField", [] { return bool(Links().ParseAddressField); } },
        { "GetPartnerName", [] { return bool(Links().GetPartnerName); } },
        { "AllkontoKustutamine", [] { return bool(Links().AllkontoKustutamine); } },
        { "IsikuKaartReport", [] { return bool(Links().IsikuKaartReport); } },
        { "NewPersonCard", [] { return bool(Links().NewPersonCard); } },
        { "OpenCompanyInfoSearch", [] { return bool(Links().OpenCompanyInfoSearch); } } });

// Translates the name and the phrase separately and joins them with a space: "Otsija" gives
// "Otsija ei ole saadaval". It never returns, which lets Require hand back the link right after
// the check.
void RaiseNotAvailable(const char *what)
{
    throw EAppError(_(QString::fromUtf8(what)) + QLatin1Char(' ') + _(QStringLiteral("ei ole saadaval")));
}

} // namespace registers
