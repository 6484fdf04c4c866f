/*
 * Gives a new article record its own batch cache and VAT rate list.
 */
#include "common/masterdata/articlerecords.h"

ArtData::ArtData()
    : Partiid(std::make_unique<TRecordCache<ArtPartiiData>>(PartiiLimit))
    , KmMaarRiik(std::make_unique<TRecordList<ArtKmMaarRiikData>>(true))
{
}
