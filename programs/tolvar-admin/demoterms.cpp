#include "programs/tolvar-admin/demoterms.h"
#include "programs/tolvar-admin/demorows.h"

#include "platform/db/transaction.h"

#include <QString>
#include <QVariant>

namespace admin
{

void fillDemoPaymentTerms(db::Transaction &t)
{
    // A transfer is neither cash, card, bank link nor cash on delivery:
    // the way "Muud" (0), as the direct debits expect of the terms they
    // collect.
    const struct {
        const char *name;
        int days;
        double prepaymentPercent;
        const char *printed;
    } terms[] = {
        { "Ettemaks", 0, 100, "Tasuda ettemaksuna enne kauba väljastamist" },
        { "7 päeva", 7, 0, "Tasuda 7 päeva jooksul" },
        { "14 päeva", 14, 0, "Tasuda 14 päeva jooksul" },
        { "30 päeva", 30, 0, "Tasuda 30 päeva jooksul" },
    };
    for (const auto &term : terms)
        execDemo(t,
            QStringLiteral("INSERT INTO MAKSE_T (MAKSE_T_ID, NIMI, AEG, MAKSE_VIIS, ETTEMAKSU_PROTSENT, "
                           "TRYKI_DOKUMENDIL, KASUTA_VAIKIMISI) "
                           "VALUES (GEN_ID(MAKSE_T_ID_GEN, 1), :P0, :P1, 0, :P2, :P3, 0)"),
            { QString::fromUtf8(term.name), term.days, term.prepaymentPercent,
                QString::fromUtf8(term.printed) });
}

} // namespace admin
