/*
 * Connects the special-price windows to the program: the partner register reaches its list through
 * a function pointer, the main window its summary through a named command.
 */
#include "warehouse/articles/partnerpricesinstall.h"

#include "common/registers/registerlinks.h"
#include "warehouse/articles/erihinnad.h"
#include "warehouse/mainwin/laduframe.h"

namespace warehouse
{

void InstallPartnerPrices()
{
    registers::Links().PartneriEriHinnad = &ShowPartneriEriHinnad;
    TLaduFrame::InstallCommand(QStringLiteral("mnuPartneriteEriHindadeKoond1Click"),
        [](TLaduFrame &main) { ShowEriHinnadKoond(main.MdiArea); });
}

} // namespace warehouse
