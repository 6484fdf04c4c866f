// Purchase needs on a real company database: the need of each stocked
// article from its minimum, the stock and the open customer and purchase
// orders, the quantity to order rounded to the main supplier's minimum
// order and multiple, the supplier and article lists with their filters,
// and the typed supplier that is no number.

#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "warehouse/channels/orders/vajaostutell.h"

#include <QCheckBox>
#include <QColor>
#include <QTableView>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace vajaostutelltest
{
namespace
{

QString vtHead(int id, const char *kind, int partner)
{
    return QStringLiteral(
        "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, "
        "VERSIOON, STATE, DOK_KUUP, PART_ID) VALUES (%1, %1, 'LADU', '%2', 1, 0, '2026-02-02', %3)")
        .arg(id)
        .arg(QLatin1String(kind))
        .arg(partner > 0 ? QString::number(partner) : QStringLiteral("NULL"));
}

// A row of an order or delivery (no stock moves) or of a stock document
// (into warehouse 1 when the quantity is above 0, out of it otherwise).
QString vtRow(int id, int head, const char *article, double quantity, int partner, const char *extra = "")
{
    return QStringLiteral(
        "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, KOGUS, PART_ID, "
        "MUUDAB_LADU, STATE%1) VALUES (%2, %3, 1, '%4', %5, %6, 0, 0%7)")
        .arg(QLatin1String(*extra ? ", TELL_REA_NUM" : ""))
        .arg(id)
        .arg(head)
        .arg(QLatin1String(article))
        .arg(quantity)
        .arg(partner > 0 ? QString::number(partner) : QStringLiteral("NULL"))
        .arg(*extra ? QStringLiteral(", ") + QLatin1String(extra) : QString());
}

QString vtStock(int id, const char *article, double quantity)
{
    return QStringLiteral("INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, KOGUS, "
                          "MUUDAB_LADU, STATE, %1) VALUES (%2, 100, 1, '%3', %4, 1, 0, 1)")
        .arg(QLatin1String(quantity >= 0 ? "SIHT_LADU" : "LAHTE_LADU"))
        .arg(id)
        .arg(QLatin1String(article))
        .arg(std::abs(quantity));
}

QString vtArticle(const char *id, const char *minimum)
{
    return QStringLiteral("INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, MIN_KOGUS) "
                          "VALUES ('%1', 'Artikkel %1', 'tk', 1, %2)")
        .arg(QLatin1String(id), QLatin1String(minimum));
}

QString vtSupplier(int id, const char *article, int supplier, const char *minOrder, const char *multiple)
{
    return QStringLiteral(
        "INSERT INTO ART_HANKIJAD (ART_HANKIJAD_ID, ART_ID, PART_ID, POHIHANKIJA, PART_ART_ID, "
        "MIN_TELLIMUS, TELL_KORDSUSE_KOGUS) VALUES (%1, '%2', %3, 1, 'H-%2', %4, %5)")
        .arg(id)
        .arg(QLatin1String(article))
        .arg(supplier)
        .arg(QLatin1String(minOrder), QLatin1String(multiple));
}

// Suppliers 1 and 2, customers 3 and 4. Kinds: MT sales order, MTA sales
// delivery, OT purchase order, OTA purchase delivery, LS stock.
class VajaOstuTell : public companytest::ProgramSuite<VajaOstuTell>
{
public:
    static void makeCompanies()
    {
        QStringList seed {
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (1, 'Keskladu')",
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (2, 'Pood')",
            "INSERT INTO PARTNER (PART_ID, NIMI) VALUES (1, 'Tarnija')",
            "INSERT INTO PARTNER (PART_ID, NIMI) VALUES (2, 'Hulgiladu')",
            "INSERT INTO PARTNER (PART_ID, NIMI) VALUES (3, 'Klient A')",
            "INSERT INTO PARTNER (PART_ID, NIMI) VALUES (4, 'Klient B')",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, TELL_OPT) VALUES ('MT', 'Müügitellimus', 1)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, TELL_OPT) VALUES ('MTA', 'Müügitarne', 2)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, TELL_OPT) VALUES ('OT', 'Ostutellimus', 3)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, TELL_OPT) VALUES ('OTA', 'Ostutarne', 4)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, TELL_OPT) VALUES ('LS', 'Laosissetulek', 0)",
        };
        seed << vtHead(100, "LS", 0);
        // Needs 3, 7, 7 with minimum order and multiple as the names say.
        seed << vtArticle("N3MIN10X4", "3") << vtSupplier(1, "N3MIN10X4", 1, "10", "4");
        seed << vtArticle("N7X5", "7") << vtSupplier(2, "N7X5", 1, "NULL", "5");
        seed << vtArticle("N7", "7") << vtSupplier(3, "N7", 2, "NULL", "NULL");
        // Stock 10 over a minimum of 5; stock 4 at a minimum of 4.
        seed << vtArticle("YLE", "5") << vtSupplier(4, "YLE", 2, "NULL", "NULL") << vtStock(1001, "YLE", 10);
        seed << vtArticle("TASA", "4") << vtSupplier(5, "TASA", 2, "NULL", "NULL")
             << vtStock(1002, "TASA", 4);
        // Customer 3 owes 5; customer 4 got 3 more than it ordered.
        seed << vtArticle("KAKS", "NULL") << vtSupplier(6, "KAKS", 2, "NULL", "NULL");
        seed << vtHead(200, "MT", 3) << vtRow(2001, 200, "KAKS", 5, 3);
        seed << vtHead(201, "MT", 4) << vtRow(2011, 201, "KAKS", 2, 4);
        seed << vtHead(202, "MTA", 4) << vtRow(2021, 202, "KAKS", 5, 4, "2011");
        // A sales delivery that names no order row.
        seed << vtArticle("SEOTA", "NULL") << vtSupplier(7, "SEOTA", 2, "NULL", "NULL");
        seed << vtHead(210, "MT", 3) << vtRow(2101, 210, "SEOTA", 4, 3);
        seed << vtHead(211, "MTA", 3) << vtRow(2111, 211, "SEOTA", 4, 3);
        // No main supplier: only another supplier's row.
        seed << vtArticle("POHITA", "2")
             << "INSERT INTO ART_HANKIJAD (ART_HANKIJAD_ID, ART_ID, PART_ID, POHIHANKIJA) VALUES (8, "
                "'POHITA', 1, 0)";
        // An own minimum of 6 beside warehouse minimums of 2 and 3.
        seed << vtArticle("LAOD", "6") << vtSupplier(9, "LAOD", 1, "NULL", "NULL")
             << "INSERT INTO ART_LADU_KOGUS (ART_LADU_KOGUS_ID, ART_ID, OMA_LADU_ID, MIN_KOGUS) VALUES (1, "
                "'LAOD', 1, 2)"
             << "INSERT INTO ART_LADU_KOGUS (ART_LADU_KOGUS_ID, ART_ID, OMA_LADU_ID, MIN_KOGUS) VALUES (2, "
                "'LAOD', 2, 3)";
        // Only warehouse minimums: 4 in all.
        seed << vtArticle("LAOAINULT", "NULL") << vtSupplier(10, "LAOAINULT", 1, "NULL", "NULL")
             << "INSERT INTO ART_LADU_KOGUS (ART_LADU_KOGUS_ID, ART_ID, OMA_LADU_ID, MIN_KOGUS) VALUES (3, "
                "'LAOAINULT', 1, 4)";
        // Minimum 10, stock 2, 6 ordered from the supplier of which 2 came.
        seed << vtArticle("OSTETUD", "10") << vtSupplier(11, "OSTETUD", 1, "NULL", "NULL")
             << vtStock(1003, "OSTETUD", 2);
        seed << vtHead(300, "OT", 1) << vtRow(3001, 300, "OSTETUD", 6, 1);
        seed << vtHead(301, "OTA", 1) << vtRow(3011, 301, "OSTETUD", 2, 1);
        // Sold into the negative.
        seed << vtArticle("MIINUS", "NULL") << vtSupplier(12, "MIINUS", 2, "NULL", "NULL")
             << vtStock(1004, "MIINUS", -3);
        // Not stocked: never listed.
        seed
            << "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, MIN_KOGUS) VALUES ('TEENUS', 'Teenus', "
               "'h', 0, 5)";
        addCompany({ .code = QStringLiteral("VAJA"),
            .file = QStringLiteral("vajaostutell.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = seed });
    }

protected:
    struct Shown {
        int supplier = -1;
        double need = NAN, order = NAN, shownMinimum = NAN, customers = NAN, purchases = NAN, stock = NAN;
    };
    static double vtNumber(const db::DataSet &ds, const char *field)
    {
        const db::Field *f = ds.FindField(QLatin1String(field));
        return f && !f->IsNull() ? f->AsFloat() : NAN;
    }
    // Every article row of the lists, by article, walking the suppliers.
    std::map<QString, Shown> articles(TfmVajaOstuTell &window)
    {
        std::map<QString, Shown> shown;
        db::MemTable &suppliers = window.tamPartnerid;
        db::MemTable &rows = window.tamArtiklid;
        for (suppliers.First(); !suppliers.Eof(); suppliers.Next())
            for (rows.First(); !rows.Eof(); rows.Next()) {
                Shown s;
                s.supplier = rows.FieldByName(QStringLiteral("PART_ID"))->AsInteger();
                s.need = vtNumber(rows, "VAJALIK_KOGUS");
                s.order = vtNumber(rows, "TELL_KOGUS");
                s.shownMinimum = vtNumber(rows, "MIN_KOGUS");
                s.customers = vtNumber(rows, "M_TELL_VOLG");
                s.purchases = vtNumber(rows, "O_TELL_VOLG");
                s.stock = vtNumber(rows, "LAOJAAK");
                shown[rows.FieldByName(QStringLiteral("ART_ID"))->AsString().trimmed()] = s;
            }
        return shown;
    }
    static QStringList suppliers(TfmVajaOstuTell &window)
    {
        QStringList names;
        db::MemTable &list = window.tamPartnerid;
        for (list.First(); !list.Eof(); list.Next())
            names << QStringLiteral("%1 %2")
                         .arg(list.FieldByName(QStringLiteral("PART_ID"))->AsInteger())
                         .arg(list.FieldByName(QStringLiteral("PART_NIMI"))->AsString().trimmed());
        return names;
    }
};

TEST_F(VajaOstuTell, TheNeedAndTheOrderQuantityOfEachArticle)
{
    TfmVajaOstuTell window;
    window.BuildQuery();
    const std::map<QString, Shown> shown = articles(window);

    struct Case {
        const char *article;
        int supplier;
        double need, order; // NaN: empty
    };
    const Case cases[] = {
        { "N3MIN10X4", 1, 3, 12 }, // up to the minimum order 10, then to a multiple of 4
        { "N7X5", 1, 7, 10 },
        { "N7", 2, 7, 7 },
        { "YLE", 2, -5, NAN }, // more than enough: listed, nothing to order
        { "KAKS", 2, 5, 5 }, // the over-delivered customer takes nothing off the other's 5
        { "SEOTA", 2, 4, 4 }, // a delivery without an order row delivers nothing
        { "POHITA", 0, 2, 2 },
        { "LAOD", 1, 6, 6 }, // the own minimum counts
        { "LAOAINULT", 1, 4, 4 },
        { "OSTETUD", 1, 4, 4 }, // 10 - stock 2 - still coming 4
        { "MIINUS", 2, 3, 3 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.article);
        const auto it = shown.find(QLatin1String(c.article));
        ASSERT_NE(it, shown.end());
        EXPECT_EQ(it->second.supplier, c.supplier);
        EXPECT_DOUBLE_EQ(it->second.need, c.need);
        if (std::isnan(c.order))
            EXPECT_TRUE(std::isnan(it->second.order));
        else
            EXPECT_DOUBLE_EQ(it->second.order, c.order);
    }
    // Nothing needed and nothing owed, or not stocked: not listed.
    EXPECT_EQ(shown.count(QStringLiteral("TASA")), 0u);
    EXPECT_EQ(shown.count(QStringLiteral("TEENUS")), 0u);

    EXPECT_DOUBLE_EQ(shown.at(QStringLiteral("KAKS")).customers, 5);
    EXPECT_DOUBLE_EQ(shown.at(QStringLiteral("SEOTA")).customers, 4);
    EXPECT_DOUBLE_EQ(shown.at(QStringLiteral("OSTETUD")).purchases, 4);
    EXPECT_DOUBLE_EQ(shown.at(QStringLiteral("OSTETUD")).stock, 2);
    // "MinLaoJääk" shows the warehouses' sum where there is one.
    EXPECT_DOUBLE_EQ(shown.at(QStringLiteral("LAOD")).shownMinimum, 5);
    EXPECT_DOUBLE_EQ(shown.at(QStringLiteral("N7")).shownMinimum, 7);

    // Articles without a main supplier stand under supplier 0, unnamed.
    EXPECT_EQ(suppliers(window), (QStringList { "0 ", "2 Hulgiladu", "1 Tarnija" }));
}

TEST_F(VajaOstuTell, OnlyTheArticlesToOrderAndOneSupplier)
{
    TfmVajaOstuTell window;
    window.cbAinultTellimistVajavad->setChecked(true);
    window.BuildQuery();
    std::map<QString, Shown> shown = articles(window);
    EXPECT_EQ(shown.count(QStringLiteral("YLE")), 0u);
    EXPECT_EQ(shown.count(QStringLiteral("N7")), 1u);

    window.cbAinultTellimistVajavad->setChecked(false);
    window.edArtHankija->setText(QStringLiteral(" 1 "));
    window.BuildQuery();
    EXPECT_EQ(suppliers(window), (QStringList { "1 Tarnija" }));
    shown = articles(window);
    for (const auto &[article, row] : shown)
        EXPECT_EQ(row.supplier, 1) << article.toStdString();
    EXPECT_TRUE(window.HasOrderRows());
}

TEST_F(VajaOstuTell, MovingInTheSupplierListShowsItsArticlesAndStockBelowZeroIsRed)
{
    TfmVajaOstuTell window;
    window.BuildQuery();
    ASSERT_TRUE(window.tamPartnerid.Locate(QStringLiteral("PART_ID"), 2));
    QStringList shown;
    for (window.tamArtiklid.First(); !window.tamArtiklid.Eof(); window.tamArtiklid.Next())
        shown << window.tamArtiklid.FieldByName(QStringLiteral("ART_ID"))->AsString().trimmed();
    EXPECT_EQ(shown, (QStringList { "KAKS", "MIINUS", "N7", "SEOTA", "YLE" }));

    ASSERT_TRUE(window.tamArtiklid.Locate(QStringLiteral("ART_ID"), QStringLiteral("MIINUS")));
    QAbstractItemModel *model = window.dgrArtiklid->model();
    int stockColumn = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == QStringLiteral("LaoJääk")) stockColumn = c;
    ASSERT_GE(stockColumn, 0);
    const int row = window.tamArtiklid.RecNo();
    EXPECT_EQ(
        model->data(model->index(row, stockColumn), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    ASSERT_TRUE(window.tamArtiklid.Locate(QStringLiteral("ART_ID"), QStringLiteral("YLE")));
    EXPECT_FALSE(
        model->data(model->index(window.tamArtiklid.RecNo(), stockColumn), Qt::BackgroundRole).isValid());
}

TEST_F(VajaOstuTell, ASupplierThatIsNoNumberRunsNoQuery)
{
    TfmVajaOstuTell window;
    window.edArtHankija->setText(QStringLiteral("Tarnija"));
    try {
        window.BuildQuery();
        FAIL() << "no error";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'Tarnija' ei ole sobiv täisarv"));
    }
    EXPECT_FALSE(window.quAruanne.Active());
    EXPECT_FALSE(window.btArvedKoigile->isEnabled());
}

} // namespace
} // namespace vajaostutelltest
