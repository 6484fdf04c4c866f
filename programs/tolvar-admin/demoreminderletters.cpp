#include "programs/tolvar-admin/demoreminderletters.h"

#include "programs/tolvar-admin/demodeclarations.h"
#include "programs/tolvar-admin/demorows.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <algorithm>

namespace admin
{

void fillDemoReminderLetters(db::Transaction &t, const QDate &booksUntil)
{
    // The debtor with an e-mail address whose debt fell due last before the
    // letter's day, the letter made as the generation run makes it.
    const QDate asOf = std::min(booksUntil, demoToday());
    const QString latest = QStringLiteral(
        "SELECT FIRST 1 V.%1 FROM RES_VOLAD V JOIN PARTNER P ON P.PART_ID = V.PART_ID WHERE V.RES_OPT = 2 "
        "AND V.KATMATA > 0 AND P.E_POST IS NOT NULL AND V.RES_KUUP < :P0 ORDER BY V.RES_KUUP DESC, "
        "V.RES_V_ID");
    const QVariant partner = demoValue(t, latest.arg(QStringLiteral("PART_ID")), { asOf });
    if (partner.isNull()) return;
    demoValue(t,
        QStringLiteral(
            "SELECT RES_MK_HEAD_ID FROM RES_GEN_PART_MK(:P0, :P1, 'EUR', 'MK1', NULL, 'EEK', 'EUR')"),
        { partner, asOf });
}

} // namespace admin
