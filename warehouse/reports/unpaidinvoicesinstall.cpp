/*
 * Connects handler names of the main window to the unpaid-invoice reports, registering for each
 * table entry a function that opens the report with its debt side and kind.
 */
#include "warehouse/mainwin/laduframe.h"
#include "warehouse/reports/fixedreportsinstall.h"
#include "warehouse/reports/unpaidinvoices.h"

namespace warehouse
{

void InstallUnpaidInvoices()
{
    using K = TMaksmataArvedKind;
    const struct {
        const char *handler;
        int resOpt;
        K kind;
    } commands[] = {
        { "Maksmataarved1Click", 2, K::Koik },
        { "Hankijateletasumataarved1Click", 1, K::Koik },
        { "Laekumataarvedthtajaga1Click", 2, K::Tahtajaga },
        { "Tasumataarvedthtajaga1Click", 1, K::Tahtajaga },
        { "Laekumataarvedperioodil1Click", 2, K::Perioodil },
        { "Tasumataarvedperioodol1Click", 1, K::Perioodil },
        { "Laekumataarvedkuupeval1Click", 2, K::Kuupaeval },
        { "Tasumataarvedkuupeval1Click", 1, K::Kuupaeval },
    };
    for (const auto &c : commands) {
        const int resOpt = c.resOpt;
        const K kind = c.kind;
        // Both values are captured by copy because the table is local and gone when a command
        // runs; "Hankijateletasumataarved1Click", for one, opens payables (1) of kind Koik.
        TLaduFrame::InstallCommand(QLatin1String(c.handler),
            [resOpt, kind](TLaduFrame &main) { ShowMaksmataArvedAru(main, resOpt, kind); });
    }
}

} // namespace warehouse
