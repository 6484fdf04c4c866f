// Returns on the demo company, made from Norvic's menus: goods of the road's
// own article bought, sold with a row discount and taken back on a return
// derived from the sale; a return typed from scratch; goods sent back to
// their supplier below and above their cost. Each return credits what the
// sale billed or the supplier's price, moves the goods at their cost and
// moves the stock account by what it moves the value of the stock.

#include "tests/programs/norvic/roads/costroad.h"
#include "tests/programs/norvic/roads/ldokroad.h"
#include "tests/support/road/road.h"
#include "warehouse/documents/ldokwindow.h"

#include "common/shell/dbcontrols.h"

#include <QLabel>
#include <QTableView>
#include <gtest/gtest.h>

#include <cmath>

namespace norvicroad::returns
{
namespace
{

const QString kArticle = QStringLiteral("TAGASTUS-1");

// What the warehouse holds of the article at cost: what came in at the cost
// of one unit, less the cost of what went out.
double stockValue(road::Norvic &norvic)
{
    return norvic
        .companyRows(QStringLiteral(
            "SELECT COALESCE(SUM(IIF(SIHT_LADU IS NOT NULL, KOGUS * COALESCE(SOETUS_SISSE, 0), 0)), 0) - "
            "COALESCE(SUM(IIF(LAHTE_LADU IS NOT NULL, COALESCE(SOETUS_VALJA, 0), 0)), 0) FROM L_DOK_READ "
            "WHERE ART_ID = '%1' AND STATE = 0 AND MUUDAB_LADU = 1")
                         .arg(kArticle))
        .value(0)
        .value(0)
        .toDouble();
}

// What the valid entries of the article's documents left on the stock
// account: the road's documents hold no other article.
double stockAccount(road::Norvic &norvic)
{
    return norvic
        .companyRows(QStringLiteral(
            "SELECT COALESCE(SUM(COALESCE(R.D_SUM, 0) - COALESCE(R.K_SUM, 0)), 0) FROM KANDE_READ R JOIN "
            "KANDE_HEAD K ON K.HEAD_ID = R.HEAD_ID WHERE K.STATE = 0 AND TRIM(R.KONTO_NR) = '1510' AND "
            "R.HEAD_ID IN (SELECT L.KANDE_HEAD_ID FROM L_DOK_HEAD L WHERE L.STATE = 0 AND EXISTS (SELECT 1 "
            "FROM L_DOK_READ D WHERE D.L_DOK_HEAD_ID = L.L_DOK_HEAD_ID AND D.ART_ID = '%1'))")
                         .arg(kArticle))
        .value(0)
        .value(0)
        .toDouble();
}

// The stock account follows the warehouse document by document: each
// document's entry moves it by what the document moved the stock's value,
// in cents (the rows keep their costs to four decimals).
class StockFollows
{
public:
    explicit StockFollows(road::Norvic &norvic)
        : m_norvic(norvic)
        , m_account(stockAccount(norvic))
        , m_value(stockValue(norvic))
    {
    }
    void check(const char *after)
    {
        const double account = stockAccount(m_norvic), value = stockValue(m_norvic);
        EXPECT_NEAR(account - m_account, std::round((value - m_value) * 100) / 100, 0.0001) << after;
        m_account = account;
        m_value = value;
    }

private:
    road::Norvic &m_norvic;
    double m_account, m_value;
};

QString rowText(TfmLDokMDI &window, const char *field)
{
    QTableView &grid = *window.grRead;
    return road::column(grid, ldokroad::columnCaption(grid, field)).value(0);
}

double rowNumber(TfmLDokMDI &window, const char *field)
{
    const db::Field *f = window.Desktop()->quLDokRead.FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsFloat() : -1;
}

// The labels of the head fields the window shows.
QStringList shownLabels(TfmLDokMDI &window)
{
    QStringList out;
    for (const QLabel *label : window.findChildren<QLabel *>())
        if (label->isVisibleTo(&window)) {
            QString text = label->text().trimmed();
            if (text.endsWith(QLatin1Char(':'))) text.chop(1);
            out << text;
        }
    return out;
}

TfmLDokMDI *confirm(road::Norvic &norvic, TfmLDokMDI *window)
{
    road::click(*window, QStringLiteral("Sobib"));
    road::settle(20);
    EXPECT_EQ(window->DocState(), 0) << costroad::seen(norvic).toStdString();
    return window;
}

void close(TfmLDokMDI *window)
{
    QPointer<QWidget> frame = window->FrameWindow();
    if (frame) frame->close();
    road::settle(50);
}

} // namespace

TEST(NorvicRoad, ReturnsTakeBackWhatWasBilledAndMoveTheGoodsAtTheirCost)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    costroad::newArticle(kArticle);
    StockFollows stock(norvic);

    // Ten bought at 8,00 and twelve at 9,50: an average cost of 8,8182.
    // The second purchase stays open: part of it goes back at its price.
    TfmLDokMDI *lastBuy = nullptr;
    for (const char *price : { "8", "9,5" }) {
        TfmLDokMDI *buy = costroad::typeDocument(norvic, QStringLiteral("Ost"), QStringLiteral("Ost"),
            { QStringLiteral("1001"), {} },
            { { kArticle, QLatin1String(price[0] == '8' ? "10" : "12"), QLatin1String(price) } });
        ASSERT_TRUE(buy) << costroad::seen(norvic).toStdString();
        confirm(norvic, buy);
        stock.check(price);
        if (price[0] == '8')
            close(buy);
        else
            lastBuy = buy;
    }
    EXPECT_NEAR(stockAccount(norvic), 194, 0.005);
    EXPECT_NEAR(stockValue(norvic), 194, 0.005);

    // Five sold at 15,00 less 10 %: 67,50 and 16,20 of VAT, out at 44,09.
    TfmLDokMDI *sale = ldokroad::newSale(norvic);
    ASSERT_TRUE(sale);
    road::clickInto(*sale, QStringLiteral("Partner"));
    road::type(QStringLiteral("1002"));
    road::press(Qt::Key_Tab);
    road::settle(20);
    QTableView &rows = *sale->grRead;
    road::windowMenu(*sale, { QStringLiteral("Dokument"), QStringLiteral("Lisa rida") });
    road::typeCell(rows, 0, ldokroad::columnCaption(rows, "ART_ID"), kArticle, Qt::Key_Tab);
    road::typeCell(rows, 0, ldokroad::columnCaption(rows, "KOGUS"), QStringLiteral("5"), Qt::Key_Tab);
    road::typeCell(rows, 0, ldokroad::columnCaption(rows, "HIND_VAL"), QStringLiteral("15"), Qt::Key_Tab);
    road::typeCell(rows, 0, QStringLiteral("Ale %"), QStringLiteral("10"), Qt::Key_Return);
    road::settle(20);
    confirm(norvic, sale);
    const QStringList sold = costroad::entryRows(norvic, sale->HeadId());
    EXPECT_EQ(sold,
        (QStringList { QStringLiteral("1200/sub D 83.70"), QStringLiteral("1510 K 44.09"),
            QStringLiteral("2210 K 16.20"), QStringLiteral("4000 K 67.50"),
            QStringLiteral("5000 D 44.09") }));
    stock.check("the sale");

    // Taken back in two returns derived from the sale, each with a smaller
    // quantity typed in: the sale's price and discount stay, the customer is
    // credited what he was billed for the goods returned, and the goods come
    // back to the warehouse they left at the cost they left at.
    const struct {
        const char *quantity;
        double total;
        QStringList entry;
    } takenBack[] = {
        { "2", 33.48,
            { QStringLiteral("1200/sub K 33.48"), QStringLiteral("1510 D 17.64"),
                QStringLiteral("2210 D 6.48"), QStringLiteral("4000 D 27.00"),
                QStringLiteral("5000 K 17.64") } },
        { "3", 50.22,
            { QStringLiteral("1200/sub K 50.22"), QStringLiteral("1510 D 26.45"),
                QStringLiteral("2210 D 9.72"), QStringLiteral("4000 D 40.50"),
                QStringLiteral("5000 K 26.45") } },
    };
    for (const auto &r : takenBack) {
        SCOPED_TRACE(r.quantity);
        road::windowMenu(*sale,
            { QStringLiteral("Dokument"), QStringLiteral("Tuleta"), QStringLiteral("Laodokument"),
                QString::fromUtf8("Müük"), QString::fromUtf8("Müügi tagastus") });
        road::settle(50);
        auto *back = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
        ASSERT_TRUE(back && back != sale) << costroad::seen(norvic).toStdString();
        EXPECT_EQ(back->GetTehLiik(), QStringLiteral("MYYKTAG"));
        EXPECT_EQ(ldokroad::headInt(*back, "SIHT_LADU"), 1);
        EXPECT_EQ(rowText(*back, "KOGUS"), QStringLiteral("5,00"));
        EXPECT_NEAR(costroad::shownTotal(*back, "KOIK_KOKKU"), 83.70, 0.005);
        QTableView &backRows = *back->grRead;
        road::typeCell(backRows, 0, ldokroad::columnCaption(backRows, "KOGUS"), QLatin1String(r.quantity),
            Qt::Key_Return);
        road::settle(20);
        EXPECT_EQ(rowText(*back, "HIND_VAL"), QStringLiteral("15,00"));
        EXPECT_NEAR(rowNumber(*back, "SOODUSTUS"), 10, 1e-9);
        EXPECT_NEAR(costroad::shownTotal(*back, "KOIK_KOKKU"), r.total, 0.005);
        confirm(norvic, back);
        EXPECT_NEAR(rowNumber(*back, "SOETUS_SISSE"), 8.8182, 0.00005);
        EXPECT_EQ(costroad::entryRows(norvic, back->HeadId()), r.entry);
        stock.check("the derived return");
        close(back);
    }
    EXPECT_EQ(costroad::stock(norvic, kArticle, 1), 22);
    close(sale);

    // Sold again and one unit brought back on a return typed from scratch:
    // the goods come back to the main warehouse unasked.
    TfmLDokMDI *again = costroad::typeDocument(norvic, QString::fromUtf8("Müük"), QString::fromUtf8("Müük"),
        { QStringLiteral("1002"), {} }, { { kArticle, QStringLiteral("2"), QStringLiteral("15") } });
    ASSERT_TRUE(again);
    confirm(norvic, again);
    stock.check("the second sale");
    close(again);
    TfmLDokMDI *fresh
        = ldokroad::newDocument(norvic, QString::fromUtf8("Müük"), QString::fromUtf8("Müügi tagastus"));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(ldokroad::headInt(*fresh, "SIHT_LADU"), 1);
    // An article typed before the customer is named asks for nothing yet;
    // naming him costs the goods at what he was sold them for.
    QTableView &freshRows = *fresh->grRead;
    norvic.boxes().clearSeen();
    road::windowMenu(*fresh, { QStringLiteral("Dokument"), QStringLiteral("Lisa rida") });
    road::typeCell(freshRows, 0, ldokroad::columnCaption(freshRows, "ART_ID"), kArticle, Qt::Key_Tab);
    road::typeCell(
        freshRows, 0, ldokroad::columnCaption(freshRows, "KOGUS"), QStringLiteral("1"), Qt::Key_Return);
    road::settle(20);
    EXPECT_TRUE(norvic.boxes().seen().isEmpty()) << costroad::seen(norvic).toStdString();
    road::clickInto(*fresh, QStringLiteral("Partner"));
    road::type(QStringLiteral("1002"));
    road::press(Qt::Key_Tab);
    road::settle(20);
    road::typeCell(
        freshRows, 0, ldokroad::columnCaption(freshRows, "HIND_VAL"), QStringLiteral("15"), Qt::Key_Return);
    road::settle(20);
    confirm(norvic, fresh);
    EXPECT_NEAR(rowNumber(*fresh, "SOETUS_SISSE"), 8.8182, 0.00005);
    EXPECT_EQ(costroad::entryRows(norvic, fresh->HeadId()),
        (QStringList { QStringLiteral("1200/sub K 18.60"), QStringLiteral("1510 D 8.82"),
            QStringLiteral("2210 D 3.60"), QStringLiteral("4000 D 15.00"), QStringLiteral("5000 K 8.82") }));
    stock.check("the fresh return");
    close(fresh);

    // Back to the supplier: a purchase layout, the goods priced at what
    // they cost; sent back below and above it, the difference is a
    // positive amount on the side it belongs to.
    const struct {
        const char *price; // empty: the kind's own
        double shownPrice;
        QStringList entry;
    } sentBack[] = {
        { "", 8.82,
            { QStringLiteral("1510 K 17.64"), QStringLiteral("1560 K 4.23"),
                QStringLiteral("2010/sub D 21.87") } },
        { "7", 7,
            { QStringLiteral("1510 K 17.64"), QStringLiteral("1560 K 3.36"),
                QStringLiteral("2010/sub D 17.36"), QStringLiteral("5000 D 3.64") } },
        { "10", 10,
            { QStringLiteral("1510 K 17.64"), QStringLiteral("1560 K 4.80"),
                QStringLiteral("2010/sub D 24.80"), QStringLiteral("5000 K 2.36") } },
    };
    for (const auto &r : sentBack) {
        SCOPED_TRACE(r.price);
        TfmLDokMDI *ret = costroad::typeDocument(norvic, QStringLiteral("Ost"),
            QStringLiteral("Ostu tagastus"), { QStringLiteral("1001"), {} },
            { { kArticle, QStringLiteral("2"), QLatin1String(r.price) } });
        ASSERT_TRUE(ret) << costroad::seen(norvic).toStdString();
        const QStringList labels = shownLabels(*ret);
        EXPECT_TRUE(labels.contains(QStringLiteral("Lähteladu"))) << labels.join('|').toStdString();
        for (const char *sales : { "Hinnakiri", "Müügiesindaja", "Tarnekoht" })
            EXPECT_FALSE(labels.contains(QString::fromUtf8(sales))) << sales;
        EXPECT_EQ(ldokroad::headInt(*ret, "LAHTE_LADU"), 1);
        EXPECT_NEAR(ldokroad::amount(rowText(*ret, "HIND_VAL")), r.shownPrice, 0.005);
        confirm(norvic, ret);
        EXPECT_EQ(costroad::entryRows(norvic, ret->HeadId()), r.entry);
        stock.check("the return to the supplier");
        close(ret);
    }
    EXPECT_EQ(costroad::stock(norvic, kArticle, 1), 15);

    // The twelve of the second purchase sent back on a return derived from
    // it: at the supplier's 9,50, above their cost of 105,82 now.
    road::windowMenu(*lastBuy,
        { QStringLiteral("Dokument"), QStringLiteral("Tuleta"), QStringLiteral("Laodokument"),
            QStringLiteral("Ost"), QStringLiteral("Ostu tagastus") });
    road::settle(50);
    auto *derived = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
    ASSERT_TRUE(derived && derived != lastBuy) << costroad::seen(norvic).toStdString();
    EXPECT_EQ(derived->GetTehLiik(), QStringLiteral("OSTTAG"));
    EXPECT_EQ(ldokroad::headInt(*derived, "LAHTE_LADU"), 1);
    EXPECT_EQ(rowText(*derived, "KOGUS"), QStringLiteral("12,00"));
    EXPECT_EQ(rowText(*derived, "HIND_VAL"), QStringLiteral("9,50"));
    confirm(norvic, derived);
    EXPECT_EQ(costroad::entryRows(norvic, derived->HeadId()),
        (QStringList { QStringLiteral("1510 K 105.82"), QStringLiteral("1560 K 27.36"),
            QStringLiteral("2010/sub D 141.36"), QStringLiteral("5000 K 8.18") }));
    stock.check("the derived return to the supplier");
    EXPECT_EQ(costroad::stock(norvic, kArticle, 1), 3);
    close(derived);
    close(lastBuy);
    EXPECT_TRUE(norvic.boxes().seenTexts().filter(QStringLiteral("Viga")).isEmpty())
        << costroad::seen(norvic).toStdString();
}

} // namespace norvicroad::returns
