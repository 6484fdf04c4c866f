#include "common/registers/programmodules.h"

#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/masterdata/ladumaindata.h"
#include "common/registers/registerlinks.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

namespace registers
{

namespace
{

TdmOtsija &finder()
{
    if (!dmOtsija) RaiseNotAvailable("Otsija");
    return *dmOtsija;
}

} // namespace

void InstallFinderLinks()
{
    TRegisterLinks &links = Links();
    links.LookupField = [](db::Field &field, const QString &text, db::Transaction *transaction, bool choose) {
        finder().LookupField(field, text, choose, transaction);
    };
    links.FindPartnerAllkonto = [](const QString &text, db::Transaction *transaction, QString &name,
                                    int &number, const QString &account) {
        TdmOtsija &otsija = finder();
        db::Transaction &t = transaction ? *transaction : otsija.Main->trBaasAndmed;
        name.clear();
        otsija.FindPartnerAllkonto(text, t, name, &number, account);
        return !name.isEmpty();
    };
    links.GetPartnerName = [](int partnerId, db::Transaction *transaction) {
        TdmOtsija &otsija = finder();
        TdmOtsija::TPartnerData data;
        db::Transaction &t = transaction ? *transaction : otsija.Main->trBaasAndmed;
        return otsija.GetPartnerData(partnerId, t, data) ? data.fullName : QString();
    };
}

TProgramModules::TProgramModules(TdmTolvarMainData &mainData)
    : m_finder(std::make_unique<TdmOtsija>(mainData))
    , m_masterData(std::make_unique<TdmLaduMainData>(mainData))
{
    InstallFinderLinks();
}

TProgramModules::~TProgramModules()
{
    m_masterData.reset();
    m_finder.reset();
}

} // namespace registers
