// Replacing an article everywhere by another one, or deleting it.

#include "common/masterdata/articles.h"

#include "common/shell/language.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

// An empty replacing code means deletion, and the message title follows the same test. The result
// is true also when there is nothing to do, and false after a failure, which is caught and shown
// here.
bool TArticlesModule::ReplaceArticle(
    const QString &removed, const QString &replacing, db::Transaction &transaction)
{
    if (removed.isEmpty() || removed == replacing) return true;
    // The company's own procedure knows which of its tables name articles.
    const QString procedure = dm->Main->HasContracts ? QStringLiteral("ASENDA_ARTIKKEL_LIIS")
        : dm->Main->HasWebShopOrders                 ? QStringLiteral("ASENDA_ARTIKKEL_WS")
                                                     : QStringLiteral("ASENDA_ARTIKKEL_LADU");
    // A transaction the caller already runs is left for the caller to commit or roll back, also
    // after a false result.
    const bool startedHere = !transaction.InTransaction();
    if (startedHere) transaction.StartTransaction();
    try {
        db::SqlStatement replace(&transaction);
        replace.setSQL(QStringLiteral("EXECUTE PROCEDURE %1 (:OLD_ART_ID, :NEW_ART_ID)").arg(procedure));
        replace.ParamByName(QStringLiteral("OLD_ART_ID")).setAsString(removed);
        replace.ParamByName(QStringLiteral("NEW_ART_ID")).setAsString(replacing);
        replace.ExecQuery();
        replace.Close();
        if (startedHere) transaction.CommitRetaining();
        return true;
    } catch (...) {
        if (startedHere) {
            try {
                // A failed rollback is swallowed so that the first error is still the one
                // reported.
                transaction.RollbackRetaining();
            } catch (...) {
            }
        }
        QString message;
        try {
            // Rethrowing the current exception lets it be sorted by type; one that is not a
            // std::exception gets the general text.
            throw;
        } catch (const std::exception &e) {
            message = ui::exceptionText(e).text;
        } catch (...) {
            message = _(QStringLiteral("Tundmatu viga"));
        }
        // An empty text shows no box, yet the result stays false.
        if (!message.isEmpty())
            ui::messageBox(ui::mtError,
                replacing.isEmpty() ? _(QStringLiteral("Artikli kustutamine"))
                                    : _(QStringLiteral("Artikli asendamine")),
                _(QStringLiteral("Tekkis viga:")) + QStringLiteral("\r\n") + message);
        return false;
    }
}
