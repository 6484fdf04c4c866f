/*
 * Binds three menu commands to one template, which opens the list named by its type argument on
 * the shared base-data transaction, read-only when the main window is.
 */
#include "common/dbcore/maindata.h"
#include "common/masterdata/ladumaindata.h"
#include "warehouse/channels/webshop/webshopinstall.h"
#include "warehouse/channels/webshop/webshopregisters.h"
#include "warehouse/mainwin/laduframe.h"

namespace warehouse
{

namespace
{

template <class List> void wrOpen(TLaduFrame &main)
{
    // Without master data the command ends quietly: no window opens and no message appears.
    if (!dmLaduMainData) return;
    ShowListForm<List>(&dmLaduMainData->Main->trBaasAndmed, true, main.FReadOnly ? 1 : 0, true, true);
}

} // namespace

void InstallWebShopRegisters()
{
    TLaduFrame::InstallCommand(
        QStringLiteral("mnuVeebiPoeTehinguLiigidClick"), &wrOpen<TfmVeebiPoeTehinguLiigid>);
    TLaduFrame::InstallCommand(
        QStringLiteral("mnuVeebiPoeMakseViisidClick"), &wrOpen<TfmVeebiPoeMakseViisid>);
    TLaduFrame::InstallCommand(
        QStringLiteral("mnuVeebiPoeTranspordiViisidClick"), &wrOpen<TfmVeebiPoeTranspordiViisid>);
}

} // namespace warehouse
