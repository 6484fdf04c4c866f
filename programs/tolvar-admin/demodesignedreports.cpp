#include "programs/tolvar-admin/demodesignedreports.h"

#include "programs/tolvar-admin/demorows.h"

#include "platform/db/transaction.h"

#include <QVariant>

namespace admin
{

namespace
{
// Apart from the names of the other demo sources, which share one unit.
namespace designedrows
{

// The rows of the grouping-basis table the levels group by.
constexpr int kBasisDocument = 1; // "Tehingud eraldi"
constexpr int kBasisArticle = 2; // "Artikkel"
constexpr int kBasisArticleGroup = 3; // "Artikligrupp"
constexpr int kBasisWarehouse = 6; // "Ladu"
constexpr int kBasisPartner = 7; // "Partner"

// The kinds on which the shop sells goods out of its warehouses: invoices,
// deliveries of customer orders and delivery notes. The invoices that bill
// delivery notes move no stock and would count the goods twice.
const char kSalesKinds[] = "MYYK;MYYKTARNE;SAATL";

struct DrSum {
    const char *title;
    const char *formula;
};

void drSums(AruLaoGrupp &level, std::initializer_list<DrSum> sums)
{
    int i = 0;
    for (const DrSum &s : sums) {
        AruSumDef &sum = *level.Sums.at(i++);
        sum.Title = QString::fromUtf8(s.title);
        sum.Formula = QString::fromUtf8(s.formula);
        sum.ShowTotal = true;
    }
}

void drLevel(AruLaoGrupp &level, int basis, const char *title)
{
    level.Basis = basis;
    level.Title = QString::fromUtf8(title);
}

std::unique_ptr<LaoAruanne> drReport(const char *title, int levels)
{
    auto report = std::make_unique<LaoAruanne>(levels, 2);
    report->Header->Title = QString::fromUtf8(title);
    report->Header->Name = report->Header->Title;
    return report;
}

void drStore(db::Transaction &t, LaoAruanne &report)
{
    execDemo(t,
        QStringLiteral("INSERT INTO L_ARU (L_ARU_ID, ARU_BIN, ARU_NIMI, ARU_TIITEL, ARU_TYYP) "
                       "VALUES (NEXT VALUE FOR L_ARU_ID_GEN, :P0, :P1, :P2, 2)"),
        { report.SaveToBytes(), report.Header->Name, report.Header->Title });
}

} // namespace designedrows
} // namespace

std::unique_ptr<LaoAruanne> demoStockReport()
{
    using namespace designedrows;
    auto report = drReport("Laoseis gruppide ja ladude kaupa", 3);
    drLevel(*report->Groups[0], kBasisArticleGroup, "Artikligrupp");
    drLevel(*report->Groups[1], kBasisWarehouse, "Ladu");
    drLevel(*report->Groups[2], kBasisArticle, "Artikkel");
    for (const auto &level : report->Groups)
        drSums(*level,
            { { "Kogus", "KOGUS_SISSE_LOPUKS - KOGUS_VALJA_LOPUKS" },
                // A row keeps the cost of one unit that comes in but the cost
                // of all that goes out: what came in is valued by the row's
                // amount in the base currency, the receipts' purchase cost.
                { "Maksumus", "KOKKU_SISSE_LOPUKS - SOETUS_VALJA_VALJA_LOPUKS" } });
    return report;
}

std::unique_ptr<LaoAruanne> demoSalesReport()
{
    using namespace designedrows;
    auto report = drReport("Müük partnerite ja dokumentide kaupa", 2);
    report->Header->TransKinds = QString::fromLatin1(kSalesKinds);
    drLevel(*report->Groups[0], kBasisPartner, "Partner");
    drLevel(*report->Groups[1], kBasisDocument, "Dokument");
    report->Groups[1]->NameTitle = QStringLiteral("Dokument");
    for (const auto &level : report->Groups) {
        // Services are sold too, and they are never stocked.
        level->Articles = 0;
        drSums(*level, { { "Kogus", "KOGUS_VALJA_PERIOODIL" }, { "Summa", "KOKKU_VALJA_PERIOODIL" } });
    }
    return report;
}

void fillDemoDesignedReports(db::Transaction &t)
{
    using namespace designedrows;
    drStore(t, *demoStockReport());
    drStore(t, *demoSalesReport());
}

} // namespace admin
