#pragma once

// Confirming and re-posting the cards of a list, card by card: each card in
// a unit of work of its own, so that one that fails leaves the others as
// they are done, and the failures are told together at the end.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace db
{
class DataSet;
}

namespace paycardwin
{

// A card the walk could not confirm and why.
struct TKaardiViga {
    int headId = 0;
    QString nr;
    QString isik;
    QString pohjus;
};

struct TKinnitusTulemus {
    int count = 0;
    std::vector<TKaardiViga> vead;
    // The cards done that held no amount and so got no entry (no reason).
    std::vector<TKaardiViga> kandeta;
    // The summary the user reads: how many were done, the cards confirmed
    // without an entry and, a line each, the cards that were not with their
    // reasons; empty when nothing failed and nothing was empty, unless
    // always is set.
    QString Teade(bool always = false) const;
};

// Confirms (or posts again) one card by its head id in its own unit of
// work; true when the card had no amount and was confirmed without an
// entry. Raises with the reason when it cannot.
using TKaardiKinnitaja = std::function<bool(int headId)>;

// The walk over the list: the current row only, or every row from the
// first. A valid row (STATE 0) is taken when confirm is set and it is not
// confirmed, or repost is set and it is. afterEach runs with the head id of
// every card done. The list stays on the row it ended on.
TKinnitusTulemus KinnitaKaardid(db::DataSet &list, bool onlyCurrent, bool repost, bool confirm,
    const TKaardiKinnitaja &kinnita, const std::function<void(int headId)> &afterEach = {});

} // namespace paycardwin
