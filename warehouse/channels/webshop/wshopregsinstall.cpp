#include "common/dbcore/maindata.h"
#include "common/masterdata/ladumaindata.h"
#include "warehouse/channels/webshop/webshopinstall.h"
#include "warehouse/channels/webshop/webshopregisters.h"
#include "warehouse/mainwin/fmainladu.h"

namespace warehouse
{

namespace
{

template <class List> void wrOpen(TfmMainLadu &main)
{
    if (!dmLaduMainData) return;
    ShowListForm<List>(&dmLaduMainData->Main->trBaasAndmed, true, main.FReadOnly ? 1 : 0, true, true);
}

} // namespace

void InstallWebShopRegisters()
{
    TfmMainLadu::InstallCommand(
        QStringLiteral("mnuVeebiPoeTehinguLiigidClick"), &wrOpen<TfmVeebiPoeTehinguLiigid>);
    TfmMainLadu::InstallCommand(
        QStringLiteral("mnuVeebiPoeMakseViisidClick"), &wrOpen<TfmVeebiPoeMakseViisid>);
    TfmMainLadu::InstallCommand(
        QStringLiteral("mnuVeebiPoeTranspordiViisidClick"), &wrOpen<TfmVeebiPoeTranspordiViisid>);
}

} // namespace warehouse
