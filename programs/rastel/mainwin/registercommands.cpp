#include "common/dbcore/maindata.h"
#include "common/registers/banks.h"
#include "common/registers/chartlist.h"
#include "common/registers/contracts.h"
#include "common/registers/faultysubaccounts.h"
#include "common/registers/partnerlist.h"
#include "common/registers/partnernotes.h"
#include "common/registers/simplelists.h"
#include "common/shell/listtransbaas.h"
#include "platform/ui/uiservice.h"
#include "programs/rastel/mainwin/fmain.h"

namespace
{

// The register lists of "Baasa&ndmed": made over the base-data
// transaction in register mode with the read-only level of the item's rule,
// searched at once, shown modally and freed.
void ShowRegister(TfmMain &window, const QString &handler, const std::function<TfmListTransBaas *()> &make)
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm || !dm->dbFirma.Connected()) return;
    ShowListForm(make, &dm->trBaasAndmed, true, window.ListReadOnly(handler), true, true);
}

} // namespace

void TfmMain::Lepingud1Click()
{
    ShowRegister(*this, QStringLiteral("Lepingud1Click"), [] { return new TfmLepingudList(nullptr); });
}

void TfmMain::Projektid1Click()
{
    ShowRegister(*this, QStringLiteral("Projektid1Click"), [] { return new TfmProjektidList(nullptr); });
}

void TfmMain::Kontoplaan1Click()
{
    ShowRegister(*this, QStringLiteral("Kontoplaan1Click"), [] { return new TfmKontoplaanList(nullptr); });
}

void TfmMain::Dokumenditbid1Click()
{
    ShowRegister(
        *this, QStringLiteral("Dokumenditbid1Click"), [] { return new TfmDokTypesList(nullptr, false); });
}

void TfmMain::Pangad1Click()
{
    ShowRegister(*this, QStringLiteral("Pangad1Click"), [] { return new TfmPangad(nullptr); });
}

void TfmMain::mnuSoiduAutodClick()
{
    ShowRegister(*this, QStringLiteral("mnuSoiduAutodClick"), [] { return new TfmSoiduAutodList(nullptr); });
}

void TfmMain::PartneridClick()
{
    ShowRegister(*this, QStringLiteral("PartneridClick"), [] { return new TfmPartneridList(nullptr); });
}

void TfmMain::Haigedallkontod1Click()
{
    ShowRegister(
        *this, QStringLiteral("Haigedallkontod1Click"), [] { return new TfmHaigedAllkontod(nullptr); });
}

void TfmMain::mnuPartneriteSeostamine1Click()
{
    registers::ShowSeostamataPartnerid(this);
}
