#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/demorows.h"
#include "programs/tolvar-admin/demosaleschannels.h"

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QList>
#include <QVariant>

namespace admin
{

namespace
{
// Apart from the names of the other demo sources, which share one unit.
namespace needrows
{

// Each article's main supplier (the first or the second of the demo's
// suppliers) with its minimum order, order multiple and own code, and the
// article's own minimum stock. Nails have no main supplier: they show
// under the unnamed supplier and get no purchase order.
const struct {
    const char *article;
    int supplier; // 1 or 2; 0: none
    double minOrder; // 0: none
    double multiple; // 0: none
    const char *supplierCode;
    double minimum; // the article's own minimum stock; < 0: none
} kNeeds[] = {
    { "PRUSS50", 1, 100, 50, "HP-50100", -1 },
    { "LAUD22", 1, 0, 10, "VL-22120", 1200 },
    { "KRUVI45", 1, 0, 10, "PK-4550", 1000 },
    { "TRELL18", 2, 3, 0, "AT-18V", 30 },
    { "LIHV125", 2, 0, 2, "NL-125", 20 },
    { "NAEL70", 0, 0, 0, nullptr, 1300 },
};

} // namespace needrows
} // namespace

// Timber and screws come from the first supplier, power tools from the
// second; the minimums lie above what the warehouses hold, so that the
// purchase needs have something to order from both.
void fillDemoPurchaseNeeds(db::Transaction &t)
{
    using namespace needrows;
    QList<int> suppliers;
    {
        db::SqlStatement s(&t);
        s.setSQL(QStringLiteral(
            "SELECT FIRST 2 PART_ID FROM PARTNER WHERE HANKIJA = 1 AND TYYP_KOOD = 1 ORDER BY PART_ID"));
        for (s.ExecQuery(); !s.Eof(); s.Next())
            suppliers << s.AsInteger(0);
        s.Close();
    }
    if (suppliers.isEmpty()) throw AdminError(QStringLiteral("The demo has no supplier"));
    if (suppliers.size() < 2) suppliers << suppliers.first();

    int id = 0;
    {
        db::SqlStatement s(&t);
        s.setSQL(QStringLiteral("SELECT COALESCE(MAX(ART_HANKIJAD_ID), 0) FROM ART_HANKIJAD"));
        s.ExecQuery();
        id = s.AsInteger(0);
        s.Close();
    }
    for (const auto &n : kNeeds) {
        const QString article = QString::fromLatin1(n.article);
        if (n.minimum >= 0)
            execDemo(t, QStringLiteral("UPDATE ARTIKKEL SET MIN_KOGUS = :P0 WHERE ART_ID = :P1"),
                { n.minimum, article });
        if (n.supplier <= 0) continue;
        execDemo(t,
            QStringLiteral(
                "INSERT INTO ART_HANKIJAD (ART_HANKIJAD_ID, ART_ID, PART_ID, POHIHANKIJA, PART_ART_ID, "
                "MIN_TELLIMUS, TELL_KORDSUSE_KOGUS) VALUES (:P0, :P1, :P2, 1, :P3, :P4, :P5)"),
            { ++id, article, suppliers.at(n.supplier - 1), QString::fromLatin1(n.supplierCode),
                n.minOrder > 0 ? QVariant(n.minOrder) : QVariant(),
                n.multiple > 0 ? QVariant(n.multiple) : QVariant() });
    }
    passDemoSequence(t, "GEN_ART_HANKIJAD_ID", id);
}

} // namespace admin
