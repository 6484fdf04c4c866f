#pragma once

#include "common/dbcore/maindata.h"

// Foreign-trade and relation-kind lookups. The main data module owns it (dmMainData->TradeLookups) and
// keeps it as long as it lives; every dataset here works on the owner's connections.
class TTradeLookupsModule
{
    TdmMainData *const dm; // the owner

public:
    explicit TTradeLookupsModule(TdmMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, transactions and hooks of the datasets below; the owner
    // calls it once, when all its modules exist.
    void Build();

    // Foreign-trade and relation-kind lookups (tradelookups.cpp); each is
    // opened on first use and stays on the row last asked for.
    db::Transaction trMaksustamine { &dm->dbMainData };
    db::Query quIntraStatTehLiik { &dm->dbMainData, &trMaksustamine };
    db::Query quIncoterms { &dm->dbMainData, &trMaksustamine };
    db::Query quTranspordiLiigid { &dm->dbMainData, &trMaksustamine };
    db::Query quArtKnYhikud { &dm->dbMainData, &trMaksustamine };
    db::Query quSeotuseLiigid { &dm->dbMainData, &trMaksustamine };
    bool FindIntrastatKind(const QString &code);
    QString GetIntrastatKindName(const QString &code);
    bool FindIncoterm(const QString &code);
    // The second-language name when secondLanguage > 0 and it is not empty.
    QString GetIncotermName(const QString &code, int secondLanguage);
    QString GetIncotermPlace(const QString &code);
    bool FindTransportKind(int id);
    QString GetTransportKindName(int id);
    bool FindCnUnit(const QString &code);
    QString GetCnUnitName(const QString &code);
    QString GetRelationKindName(int id);
};
