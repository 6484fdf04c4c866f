#include "programs/tolvar-admin/demopayroll.h"

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDate>

namespace admin
{

void fillDemoPayroll(db::Transaction &t)
{
    // Through the procedure the program calls, so that the demo's periods
    // keep the same rules as the ones a user makes.
    db::SqlStatement s(&t);
    s.setSQL(
        QStringLiteral("SELECT UUS_P_PER_ID FROM UUS_PALGA_PER(:P_PER_ALGUS, :P_PER_LOPP, :ALUS_P_PER_ID)"));
    int previous = 0;
    for (int month = 1; month <= 12; ++month) {
        const QDate start(2026, month, 1);
        s.ParamByName(QStringLiteral("P_PER_ALGUS")).setAsDate(start);
        s.ParamByName(QStringLiteral("P_PER_LOPP")).setAsDate(start.addMonths(1).addDays(-1));
        s.ParamByName(QStringLiteral("ALUS_P_PER_ID")).setAsInteger(previous);
        s.ExecQuery();
        previous = s.AsInteger(0);
        s.Close();
    }
}

} // namespace admin
