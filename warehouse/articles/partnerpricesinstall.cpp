#include "warehouse/articles/partnerpricesinstall.h"

#include "common/registers/registerlinks.h"
#include "warehouse/articles/erihinnad.h"
#include "warehouse/mainwin/fmainladu.h"

namespace warehouse
{

void InstallPartnerPrices()
{
    registers::Links().PartneriEriHinnad = &ShowPartneriEriHinnad;
    TfmMainLadu::InstallCommand(QStringLiteral("mnuPartneriteEriHindadeKoond1Click"),
        [](TfmMainLadu &main) { ShowEriHinnadKoond(main.MdiArea); });
}

} // namespace warehouse
