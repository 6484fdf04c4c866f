// Until the module's own constructor is merged in: the least of it that the
// matching and the rules window need.

#include "common/dbcore/maindata.h"
#include "common/einvoiceimport/earveimp.h"

TdmEArveImp *dmEArveImp = nullptr;

TdmEArveImp::TdmEArveImp(TdmTolvarMainData &mainData, TdmLaduMainData &laduData, QObject *owner)
    : QObject(owner)
    , dm(mainData)
    , ladu(laduData)
    , trEArveImp(&mainData.dbFirma)
    , sqlOtsiPartner(&trEArveImp)
{
    trEArveImp.Params = db::ReadCommittedNoWait();
    BuildMatching();
    dmEArveImp = this;
}

TdmEArveImp::~TdmEArveImp()
{
    if (dmEArveImp == this) dmEArveImp = nullptr;
}
