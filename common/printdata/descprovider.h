#pragma once

// The reader of stored items that the document description sets use: a
// kind's posting description (KONTEERINGUD), print form (TRYKIVORMID) and
// screen form (EKRAANIVORMID) of the common or the open company's database.

#include "common/masterdata/docdescs.h"

class TdmMainData;

// A provider over the module's databases. Each call reads one row by its
// bound id in a short read-only transaction of its own, started and ended
// there. A part, source or id it does not know, and a row that is not
// there, give nothing: the kind keeps what it has, or its built-in form.
//
// The stamp: a posting description carries LAST_MOD, and with keep the row
// is given only when its LAST_MOD is later than the stamp; the stamp then
// holds that LAST_MOD. The form tables keep no time of writing, and neither
// does a posting row whose LAST_MOD is null: for those the stamp becomes the
// time of the read, and with keep nothing is given once something was
// loaded (stamp above 0). Such an item is read again only without keep (the
// sets loaded anew, a link that changed); a kind that had nothing because
// its row was missing picks the row up on the next refresh.
//
// Database errors are raised as they come.
TDocStreamProvider StoredDescProvider(TdmMainData &dm);
