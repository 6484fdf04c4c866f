/*
 * Walks the rows of a card list, hands the id of each fitting card to a callback that does the
 * real work, and gathers the outcome for one summary text. An exception from the callback becomes
 * a listed failure and the walk goes on. The walk moves the caller's own dataset and does not put
 * it back on its first row afterwards.
 */
#include "payroll/paycardwin/kaardikinnitus.h"

#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

namespace paycardwin
{

QString TKinnitusTulemus::Teade(bool always) const
{
    // An empty string tells the caller there is nothing to show; a count above zero does not make
    // a message by itself.
    if (vead.empty() && kandeta.empty() && !always) return QString();
    QStringList lines;
    lines << FillPlaces(_(QStringLiteral("Kinnitatud kaarte: %d")), { QString::number(count) });
    if (!kandeta.empty()) {
        lines << _(QStringLiteral("Neist ilma kandeta, kaardil pole ühtki summat:"));
        for (const TKaardiViga &k : kandeta)
            lines << FillPlaces(_(QStringLiteral("kaart nr %s (%s)")), { k.nr, k.isik });
    }
    if (!vead.empty()) {
        lines << _(QStringLiteral("Kinnitamata jäid:"));
        for (const TKaardiViga &viga : vead)
            lines << FillPlaces(
                _(QStringLiteral("kaart nr %s (%s): %s")), { viga.nr, viga.isik, viga.pohjus });
    }
    return lines.join(QStringLiteral("\r\n"));
}

TKinnitusTulemus KinnitaKaardid(db::DataSet &list, bool onlyCurrent, bool repost, bool confirm,
    const TKaardiKinnitaja &kinnita, const std::function<void(int headId)> &afterEach)
{
    TKinnitusTulemus tulemus;
    if (!list.Active() || list.IsEmpty()) return tulemus;
    TMyHourGlass wait;
    if (!onlyCurrent) list.First();
    while (!list.Eof()) {
        // NULL in KINNITATUD means unconfirmed. With confirm alone, a STATE 0 row with NULL is
        // taken, while a confirmed row or one with STATE 4 is passed over without being counted or
        // reported.
        const bool valid = list.FieldByName(QStringLiteral("STATE"))->AsInteger() == 0;
        const bool confirmed = !list.FieldByName(QStringLiteral("KINNITATUD"))->IsNull();
        if (valid && ((confirm && !confirmed) || (repost && confirmed))) {
            const int headId = list.FieldByName(QStringLiteral("PALGA_AK_HEAD_ID"))->AsInteger();
            QString reason;
            bool kandeta = false;
            try {
                kandeta = kinnita(headId);
            } catch (const std::exception &e) {
                reason = ui::exceptionText(e).text;
                // An empty reason marks success below, so a failure without a text must be given
                // one here.
                if (reason.isEmpty()) reason = _(QStringLiteral("Tundmatu viga"));
            }
            if (reason.isEmpty()) {
                ++tulemus.count;
                if (kandeta)
                    tulemus.kandeta.push_back({ headId, db::col::trimmed(list, "PALGA_AK_NR"),
                        db::col::trimmed(list, "ISIK_KOGUNIMI"), {} });
                // Runs outside the try, so an exception from afterEach ends the walk instead of
                // being listed.
                if (afterEach) afterEach(headId);
            } else
                tulemus.vead.push_back({ headId, db::col::trimmed(list, "PALGA_AK_NR"),
                    db::col::trimmed(list, "ISIK_KOGUNIMI"), reason });
        }
        if (onlyCurrent) break;
        list.Next();
    }
    return tulemus;
}

} // namespace paycardwin
