/*
 * Registers two end-of-employment commands: one runs the termination step for a person and opens
 * the pay card it reports back, the other shows the grounds as a look-up list.
 */
#include "programs/sindor/mainwin/lopetamiskasud.h"

#include "common/dbcore/maindata.h"
#include "payroll/finder/otsijapalk.h"
#include "payroll/lopetamine/toolepinglopetamdlg.h"
#include "payroll/paydata/toopalkfirma.h"
#include "programs/sindor/mainwin/fmainpalk.h"

#include <QPointer>

void InstallLopetamiseKasud()
{
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(
        QStringLiteral("ToolepinguLopetamine1Click"), [](TfmMainPalk &main) {
            if (main.Lugeja || !dmTooPalkFirma || !dmTolvarMainData || !dmTolvarMainData->dbFirma.Connected())
                return;
            // The QPointer turns null when the main window is destroyed, so a late callback does
            // nothing where a captured reference would dangle.
            QPointer<TfmMainPalk> self(&main);
            IsikuTooLepinguLopetamine(&main, [self](int headId) {
                if (self) self->OpenPalgaArvestKaart(headId, 0, true);
            });
        });
    // The grounds are looked up, never changed here: the finder's choice
    // list, whose choice nothing takes.
    TfmMainPalk::Commands().RegisterFor<TfmMainPalk>(QStringLiteral("T1Click"), [](TfmMainPalk &) {
        if (!dmOtsijaPalk || !dmTolvarMainData || !dmTolvarMainData->dbFirma.Connected()) return;
        dmOtsijaPalk->SelectTLLopetamLiik(QString(), &dmTolvarMainData->trIsikuKlassif, false);
    });
}
