#include "common/registers/servicejobs.h"

#include "common/dbcore/maindata.h"

#include <QCoreApplication>
#include <QPointer>

TdmFirTeenuseReg::TdmFirTeenuseReg(TdmMainData *mainData, QObject *owner)
    : QObject(owner)
    , trTeenused(mainData ? &mainData->dbMainData : nullptr)
    , quTeenindusKaardid(mainData ? &mainData->dbMainData : nullptr, &trTeenused)
    , quTeenusedKliendile(mainData ? &mainData->dbMainData : nullptr, &trTeenused)
    , sqlTeenused(&trTeenused)
{
    setObjectName(QStringLiteral("dmFirTeenuseReg"));
    trTeenused.Params = db::ReadCommittedNoWait();
    quTeenindusKaardid.Name = QStringLiteral("quTeenindusKaardid");
    quTeenusedKliendile.Name = QStringLiteral("quTeenusedKliendile");
    mtTeenindusKaardid.Name = QStringLiteral("mtTeenindusKaardid");
}

TdmFirTeenuseReg::~TdmFirTeenuseReg() = default;

bool TdmFirTeenuseReg::CanRegister(const TRegTeenusData &job)
{
    // The service cards are kept by the suite maker's own programs, not by
    // these: the job is answered at once, with nothing asked or written.
    (void)job;
    return false;
}

TdmFirTeenuseReg *GetFirTeenuseReg()
{
    static QPointer<TdmFirTeenuseReg> module;
    if (!module) module = new TdmFirTeenuseReg(dmMainData, QCoreApplication::instance());
    return module.data();
}
