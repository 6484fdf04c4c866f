#pragma once

// The article and warehouse records of the caches that the data modules keep
// (the bases and containers are in common/shell/cachedrecords.h).

#include "common/shell/cachedrecords.h"

#include <QString>

#include <memory>

// An own warehouse.
struct OmaLaduData : IntStrData {
};

// A batch of an article; its first text is the key.
struct ArtPartiiData {
    using KeyType = QString;

    const QString &GetKey() const { return SnNum; }

    QString SnNum;
};

// An article's VAT rate in one country, keyed by ART_KM_MAARAD_ID.
struct ArtKmMaarRiikData {
    using KeyType = int;

    int GetKey() const { return ArtKmMaaradId; }

    int ArtKmMaaradId = 0;
};

// An article (key: the article id as text); owns the cache of its batches
// and the list of its VAT rates by country, with every record in them.
struct ArtData : StrStrData {
    static constexpr int CacheLimit = 10000;
    static constexpr int PartiiLimit = DefaultCacheLimit;

    ArtData();

    std::unique_ptr<TRecordCache<ArtPartiiData>> Partiid;
    std::unique_ptr<TRecordList<ArtKmMaarRiikData>> KmMaarRiik;
};
