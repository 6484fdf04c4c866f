/*
 * Runs the price list module and the article replacement against a seeded Firebird company and
 * checks the rows they leave in the tables. A test writes heads, rules and prices with pendingSql,
 * puts the module's head query on its list with openList, calls the module and reads the outcome
 * back by plain SQL. pricesOf and stampOf read on the pending side, while value and rows serve the
 * checks of what was committed. Calculations and copies commit, so what one test stores can still
 * be there in the next, and the distinct list keys keep them apart. The expected prices go back to
 * the base prices in the seed.
 */
#include "common/finders/filtertext.h"
#include "common/masterdata/articles.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/pricelists.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/apperror.h"
#include "tests/support/installation/masterdatasuite.h"

#include <gtest/gtest.h>

#include <QMap>
#include <cmath>

namespace
{

// One company with articles in euros and dollars (a dollar is 0.8 euros),
// two of them out of every calculation (purchase only, inactive) and a
// variant without a price of its own. Each test makes the lists it prices
// under keys of its own; the articles of the replacement tests are inactive,
// so that no list prices them.
class PriceLists : public companytest::MasterDataSuite<PriceLists>
{
public:
    // The fixed keys of the seed and the tests stay below the points where the generators restart:
    // lists below 1000, rules and price rows below 100000. A key drawn by the module can therefore
    // not meet one written by a test, and a list key of 1000 or more marks a list the module has
    // made. New test keys have to keep under these limits.
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("HIND"),
            .file = QStringLiteral("hinnad.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .seed = {
                "INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('USD', 'dollar')",
                "INSERT INTO VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K, KURSS_J) VALUES ('USD', '2020-01-01', "
                "0.8, 1)",
                "INSERT INTO ART_GRUPP (ART_G_ID, NIMI) VALUES (1, 'Ehitusmaterjalid')",
                "INSERT INTO ART_GRUPP (ART_G_ID, NIMI) VALUES (2, 'Tööriistad')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, ART_G_ID, YHIK, BAASHIND, VAL_KOOD) "
                "VALUES ('A1', 'Pruss', 1, 'jm', 10.004, 'EUR')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, ART_G_ID, YHIK, BAASHIND, VAL_KOOD) "
                "VALUES ('A2', 'Laud', 1, 'm2', 12.20, 'EUR')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, ART_G_ID, YHIK, BAASHIND, VAL_KOOD) "
                "VALUES ('A3', 'Trell', 2, 'tk', 100, 'USD')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, ART_G_ID, YHIK, BAASHIND, VAL_KOOD, ART_KASUTUS) "
                "VALUES ('A4', 'Kruvi', 2, 'pk', 5, 'EUR', 2)",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, ART_G_ID, YHIK, BAASHIND, VAL_KOOD, ON_AKTIIVNE) "
                "VALUES ('A5', 'Vana', 2, 'tk', 7, 'EUR', 0)",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, ART_G_ID, YHIK, BAAS_ART_ID) "
                "VALUES ('V1', 'Trell sinine', 2, 'tk', 'A3')",
                "ALTER SEQUENCE HK_ID_GEN RESTART WITH 1000",
                "ALTER SEQUENCE HK_KIR_ID_GEN RESTART WITH 100000",
                "ALTER SEQUENCE HKR_ID_GEN RESTART WITH 100000",
                // A copy of a rule marked VIGA is refused (the copies' keys
                // come from the generator).
                "CREATE EXCEPTION E_KOOPIA_VIGA 'Koopia keelatud'",
                "CREATE TRIGGER HK_KIR_KOOPIA_VIGA FOR HK_KIR BEFORE INSERT AS BEGIN "
                "IF (NEW.TUNNUS_SONA = 'VIGA' AND NEW.HK_ID >= 1000) THEN EXCEPTION E_KOOPIA_VIGA; END",
                "GRANT USAGE ON EXCEPTION E_KOOPIA_VIGA TO TRIGGER HK_KIR_KOOPIA_VIGA",
                // Partners and contracts on a list with a replacement.
                "INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD) VALUES (502, 'Uus', 'EUR')",
                "INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD, ASENDUS_HK_ID, ASENDUS_HK_ALATES) "
                "VALUES (501, 'Vana', 'EUR', 502, '2024-01-01')",
                "INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD) VALUES (503, 'Asenduseta', 'EUR')",
                "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP, DEF_HK_ID) VALUES (601, 'Kask', "
                "1, 0, 501)",
                "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP, DEF_HK_ID) VALUES (602, 'Mets', "
                "1, 0, 503)",
                "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP) VALUES (603, 'Hankija', 1, 0)",
                "INSERT INTO LEPING (LEPING_ID, NIMI, PART_ID, HK_ID) VALUES (701, 'L1', 601, 501)",
                "INSERT INTO LEPING (LEPING_ID, NIMI, PART_ID, HK_ID) VALUES (702, 'L2', 602, 503)",
                // Articles that are replaced and deleted, named by a list, a
                // warehouse's quantities, a supplier, a variant, a special price.
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, ON_AKTIIVNE) VALUES ('X1', 'Eemaldatav', 0)",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, ON_AKTIIVNE) VALUES ('X2', 'Asendav', 0)",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, ON_AKTIIVNE, BAAS_ART_ID) VALUES ('Z1', 'Variant', 0, "
                "'X1')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, ON_AKTIIVNE) VALUES ('Y1', 'Kustutatav', 0)",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, ON_AKTIIVNE) VALUES ('Y2', 'Erihinnaga', 0)",
                "INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD) VALUES (801, 'Mõlemaga', 'EUR')",
                "INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD) VALUES (802, 'Ühega', 'EUR')",
                "INSERT INTO HK_RIDA (HKR_ID, HK_ID, ART_ID, HIND) VALUES (8011, 801, 'X1', 1)",
                "INSERT INTO HK_RIDA (HKR_ID, HK_ID, ART_ID, HIND) VALUES (8012, 801, 'X2', 2)",
                "INSERT INTO HK_RIDA (HKR_ID, HK_ID, ART_ID, HIND) VALUES (8021, 802, 'X1', 3)",
                "INSERT INTO HK_RIDA (HKR_ID, HK_ID, ART_ID, HIND) VALUES (8022, 802, 'Y1', 4)",
                "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (1, 'Põhiladu')",
                "INSERT INTO ART_LADU_KOGUS (ART_LADU_KOGUS_ID, ART_ID, OMA_LADU_ID, MIN_KOGUS) "
                "VALUES (1, 'X1', 1, 5)",
                "INSERT INTO ART_HANKIJAD (ART_HANKIJAD_ID, ART_ID, PART_ID, POHIHANKIJA) VALUES (1, 'X1', "
                "603, 1)",
                "INSERT INTO PART_ART_ERIHIND (PA_AR_ER_ID, PART_ID, ART_ID, HIND) VALUES (1, 603, 'Y2', 9)",
                // A1 has 603 as its main supplier, A2 as one of two.
                "INSERT INTO ART_HANKIJAD (ART_HANKIJAD_ID, ART_ID, PART_ID, POHIHANKIJA) VALUES (2, 'A1', "
                "603, 1)",
                "INSERT INTO ART_HANKIJAD (ART_HANKIJAD_ID, ART_ID, PART_ID, POHIHANKIJA) VALUES (3, 'A2', "
                "603, 0)",
                "INSERT INTO ART_HANKIJAD (ART_HANKIJAD_ID, ART_ID, PART_ID, POHIHANKIJA) VALUES (4, 'A2', "
                "602, 1)",
            } });
    }

protected:
    // Rules store their filters as text such as '1' or 'A1;A2', and the module turns them into SQL
    // through this function pointer. It is set after the base class has done its own opening,
    // since the pointer is a member of the module reached through md.
    void opened() override
    {
        MasterDataSuite::opened();
        md->PriceLists->FilterToSql = &FilterTextToSQL;
    }

    TPriceListsModule &lists() const { return *md->PriceLists; }

    // A list in euros; more head columns as "COLUMN = value, ...".
    void makeList(int id, const QString &more = QString())
    {
        // Both %1 marks take the key, so list 301 is called 'Hinnakiri 301'. The tests of the
        // question box and of the copy build their expected titles and names from this.
        pendingSql(
            QStringLiteral("insert into HK_PAIS (HK_ID, NIMI, VAL_KOOD) values (%1, 'Hinnakiri %1', 'EUR')")
                .arg(id));
        // The extra columns come in the form of an update's SET part, so they go in by a second
        // statement. The text is filled in before the key and must not contain a mark such as %2
        // itself, or the key would land there too.
        if (!more.isEmpty())
            pendingSql(QStringLiteral("update HK_PAIS set %1 where HK_ID = %2").arg(more).arg(id));
    }
    // A rule with the columns given (their values as SQL).
    void makeRule(int list, int rule, double order, const QString &columns = QString(),
        const QString &values = QString())
    {
        // The names in columns and the SQL in values must agree in number and order; with both
        // empty the rule has just its keys and its order. The order is written with 17 significant
        // digits because that is enough to bring a double back unchanged. With the default six
        // digits the next double after 1 would be printed as 1, and two rules meant to differ
        // would share an order.
        pendingSql(QStringLiteral("insert into HK_KIR (HK_KIR_ID, HK_ID, JARJEKORD%1) values (%2, %3, %4%5)")
                       .arg(columns.isEmpty() ? QString() : QStringLiteral(", ") + columns)
                       .arg(rule)
                       .arg(list)
                       .arg(order, 0, 'g', 17)
                       .arg(values.isEmpty() ? QString() : QStringLiteral(", ") + values));
    }
    // Closes and opens the head query so that it sees rows written by SQL since it was last read,
    // then moves to the list the module is to work on. ASSERT_TRUE returns from this helper alone;
    // the test that called it goes on.
    void openList(int id)
    {
        db::Query &heads = lists().quHKPais;
        if (heads.Active()) heads.Close();
        heads.Open();
        ASSERT_TRUE(heads.Locate(QStringLiteral("HK_ID"), id)) << id;
    }

    // One HK_RIDA row in the form the tests compare. The price stays a QVariant so that a row
    // without a price can be told from a price of 0, while an empty rule key reads as 0.
    struct Price {
        QVariant price;
        int rule = 0;
        int manual = 0;
        bool stamped = false; // carries the head's ARVUTATUD
    };
    // Reads the list's rows into a map by article code. The map sorts its keys, so keys() can be
    // compared with a fixed list whatever order the rows were stored in.
    QMap<QString, Price> pricesOf(int list) const
    {
        QMap<QString, Price> out;
        // iif gives 0 when the two stamps differ and also when one of them is null, as a
        // comparison with null is not true. A row inserted by hand without PAIS_ARVUTATUD thus
        // counts as not stamped.
        for (const QVariantList &r : pendingRows(
                 QStringLiteral("select R.ART_ID, R.HIND, R.HK_KIR_ID, R.KASITSI_KIRJUTATUD, "
                                "iif(R.PAIS_ARVUTATUD = P.ARVUTATUD, 1, 0)\n"
                                "from HK_RIDA R join HK_PAIS P on P.HK_ID = R.HK_ID where R.HK_ID = %1")
                     .arg(list)))
            out.insert(r[0].toString().trimmed(), { r[1], r[2].toInt(), r[3].toInt(), r[4].toInt() == 1 });
        return out;
    }
    // The time of the last calculation, null for a list that has had none. Tests compare it before
    // and after a call to see whether a new calculation was stored.
    QVariant stampOf(int list) const
    {
        return pendingValue(QStringLiteral("select ARVUTATUD from HK_PAIS where HK_ID = %1").arg(list));
    }
};

// --- calculation ----------------------------------------------------------------------------

TEST_F(PriceLists, RulesApplyInTheirOrderAndTheLastMatchingOneDecides)
{
    // A1 fits the rules at 0.5, 1 and 1.25 and takes the last of them, 1013; its unit is jm, so
    // the rule at 1.5 passes it by. A2 fits 0.5, 1 and 1.5 and takes 1014. A3 and V1 are in group
    // 2 and fit only 0.5 and 4. The coefficients of the rules passed over are not multiplied in.
    makeList(101);
    // Made in another order than they apply: 0.5, 1, 1.25, 1.5, 4.
    makeRule(101, 1012, 1, QStringLiteral("GRUP_FILT, KOEF"), QStringLiteral("'1', 2"));
    // The filter says M2 while A2's unit is m2, so the price expected for A2 also requires the
    // unit filter to ignore case.
    makeRule(
        101, 1014, 1.5, QStringLiteral("GRUP_FILT, YHIKU_FILTER, KOEF"), QStringLiteral("'1', 'M2', 1.5"));
    makeRule(101, 1013, 1.25, QStringLiteral("ART_KOOD_FILT, KOEF"), QStringLiteral("'A1', 3"));
    makeRule(101, 1011, 0.5, QStringLiteral("KOEF"), QStringLiteral("1"));
    makeRule(101, 1015, 4, QStringLiteral("BAAS_ART_FILT, KOEF"), QStringLiteral("'A3', 0.5"));
    openList(101);
    lists().GeneratePriceList(false);

    const QMap<QString, Price> prices = pricesOf(101);
    EXPECT_EQ(
        prices.keys(), QStringList({ "A1", "A2", "A3", "V1" })); // not the purchase-only nor the inactive
    // 10.004 times 3 is 30.012, kept to the third decimal because this list does not set YMARDA.
    EXPECT_DOUBLE_EQ(prices["A1"].price.toDouble(), 30.012);
    EXPECT_EQ(prices["A1"].rule, 1013);
    // 12.20 times 1.5; the coefficient 2 of the earlier rule 1012 would have given 24.40.
    EXPECT_DOUBLE_EQ(prices["A2"].price.toDouble(), 18.30);
    EXPECT_EQ(prices["A2"].rule, 1014);
    // Dollars into euros; the variant at its base article's price, and the
    // base-article filter names both.
    EXPECT_DOUBLE_EQ(prices["A3"].price.toDouble(), 40);
    // 100 dollars are 80 euros, and rule 1015 halves them. V1 has neither a price nor a currency
    // of its own and reaches the same 40 through BAAS_ART_ID.
    EXPECT_EQ(prices["A3"].rule, 1015);
    EXPECT_DOUBLE_EQ(prices["V1"].price.toDouble(), 40);
    for (const Price &p : prices)
        EXPECT_TRUE(p.stamped);
    EXPECT_FALSE(stampOf(101).isNull());
    // Committed, and what the documents' price lookup answers.
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("select HIND from ART_MYYGI_HIND('A1', NULL, 'EUR', CURRENT_DATE, 1, "
                             "NULL, NULL, NULL, 101)"))
            .toDouble(),
        30.012);
}

TEST_F(PriceLists, FormulasAndCoefficientsRoundToCentsInARoundingList)
{
    // The first rule fits all four articles the list prices, and each later one takes a single
    // article over from it. A1 alone is left to show how a coefficient price is rounded.
    makeList(111, QStringLiteral("YMARDA = 1"));
    makeRule(111, 1111, 1, QStringLiteral("KOEF"), QStringLiteral("1"));
    // The blanks around the formula are part of the test: the text has to be accepted with them.
    makeRule(
        111, 1112, 2, QStringLiteral("ART_KOOD_FILT, VALEM"), QStringLiteral("'A2', ' BAASHIND / 1.22 '"));
    // No coefficient: no price.
    makeRule(111, 1113, 3, QStringLiteral("ART_KOOD_FILT"), QStringLiteral("'A3'"));
    // BAAS_HIND reaches V1's base price through its base article A3, which costs 100. The result
    // is 200 and not 160, the figure it would be after conversion at 0.8.
    makeRule(111, 1114, 4, QStringLiteral("ART_KOOD_FILT, VALEM"), QStringLiteral("'V1', 'BAAS_HIND * 2'"));
    openList(111);
    lists().GeneratePriceList(false);

    const QMap<QString, Price> prices = pricesOf(111);
    EXPECT_DOUBLE_EQ(prices["A1"].price.toDouble(), 10.00); // 10.004
    EXPECT_DOUBLE_EQ(prices["A2"].price.toDouble(), 10.00); // 12.20 with 22% VAT
    EXPECT_EQ(prices["A2"].rule, 1112);
    EXPECT_TRUE(prices["A3"].price.isNull());
    EXPECT_EQ(prices["A3"].rule, 1113);
    // A formula sees the base price in its own currency.
    EXPECT_DOUBLE_EQ(prices["V1"].price.toDouble(), 200);
    for (const Price &p : prices)
        EXPECT_TRUE(p.stamped);
}

TEST_F(PriceLists, ASupplierFilterTakesAnySupplierOfACoefficientRuleAndTheMainOneOfAFormula)
{
    // Both rules name partner 603. A1 has 603 as its main supplier and fits both, so the later
    // formula gives 10.004 times 7 = 70.028. A2 has 602 as its main supplier and 603 as the other
    // one, so only the coefficient rule fits and gives 12.20 times 5 = 61.
    makeList(121);
    makeRule(121, 1211, 1, QStringLiteral("HANKJA_FILTER, KOEF"), QStringLiteral("'603', 5"));
    makeRule(121, 1212, 2, QStringLiteral("HANKJA_FILTER, VALEM"), QStringLiteral("'603', 'BAASHIND * 7'"));
    openList(121);
    lists().GeneratePriceList(false);

    const QMap<QString, Price> prices = pricesOf(121);
    // In the seed X1 has 603 as its main supplier too, but an inactive article must not appear
    // here.
    EXPECT_EQ(prices.keys(), QStringList({ "A1", "A2" }));
    EXPECT_DOUBLE_EQ(prices["A1"].price.toDouble(), 70.028);
    EXPECT_EQ(prices["A1"].rule, 1212);
    EXPECT_DOUBLE_EQ(prices["A2"].price.toDouble(), 61);
    EXPECT_EQ(prices["A2"].rule, 1211);
}

TEST_F(PriceLists, TheDefaultListGivesTheBasePriceWhereItHasOne)
{
    // Two default lists in use today: the one whose use began later counts.
    makeList(201, QStringLiteral("KASUTA_VAIKIMISI = 1, HK_KASUTUSEL_ALATES = '2020-01-01'"));
    makeList(202, QStringLiteral("KASUTA_VAIKIMISI = 1, HK_KASUTUSEL_ALATES = '2022-01-01'"));
    // Both lists hold A1, at 50 and at 20, so the price that comes out tells which of them was
    // asked.
    pendingSql(
        QStringLiteral("insert into HK_RIDA (HKR_ID, HK_ID, ART_ID, HIND) values (2011, 201, 'A1', 50)"));
    pendingSql(
        QStringLiteral("insert into HK_RIDA (HKR_ID, HK_ID, ART_ID, HIND) values (2021, 202, 'A1', 20)"));
    pendingSql(
        QStringLiteral("insert into HK_RIDA (HKR_ID, HK_ID, ART_ID, HIND) values (2022, 202, 'A2', 0)"));
    // BAASHIND_ALLIKAS = 1 makes the list take its base prices from the default list, and the
    // coefficient 1 passes them through unchanged.
    makeList(203, QStringLiteral("BAASHIND_ALLIKAS = 1"));
    makeRule(203, 2031, 1, QStringLiteral("KOEF"), QStringLiteral("1"));
    openList(203);
    lists().GeneratePriceList(false);

    const QMap<QString, Price> prices = pricesOf(203);
    EXPECT_DOUBLE_EQ(prices["A1"].price.toDouble(), 20);
    EXPECT_DOUBLE_EQ(prices["A2"].price.toDouble(), 12.20); // no positive price there
    // A3 has no row in list 202, so its own 100 dollars count, converted to 80 euros.
    EXPECT_DOUBLE_EQ(prices["A3"].price.toDouble(), 80);

    // A default list never prices from itself.
    pendingSql(QStringLiteral("update HK_PAIS set BAASHIND_ALLIKAS = 1 where HK_ID = 202"));
    makeRule(202, 2023, 1, QStringLiteral("KOEF"), QStringLiteral("1"));
    openList(202);
    lists().GeneratePriceList(true);
    // The article's own 10.004 comes back, neither the 20 that list 202 held itself nor the 50 in
    // list 201: the other default list does not step in.
    EXPECT_DOUBLE_EQ(pricesOf(202)["A1"].price.toDouble(), 10.004);
}

TEST_F(PriceLists, PricesWrittenByHandAreKeptOrOverwrittenAsAnswered)
{
    makeList(301);
    makeRule(301, 3011, 1, QStringLiteral("ART_KOOD_FILT, KOEF"), QStringLiteral("'A1;A2', 2"));
    openList(301);
    // This first calculation makes the rows for A1 and A2, one of which is then marked by an
    // update. A4 needs an insert, as the calculation leaves purchase-only articles out.
    lists().GeneratePriceList(false);
    // By hand: A1 of the rule, and A4, which no rule prices.
    pendingSql(QStringLiteral(
        "update HK_RIDA set HIND = 99, KASITSI_KIRJUTATUD = 1 where HK_ID = 301 and ART_ID = 'A1'"));
    pendingSql(QStringLiteral("insert into HK_RIDA (HKR_ID, HK_ID, ART_ID, HIND, KASITSI_KIRJUTATUD) values "
                              "(3014, 301, 'A4', 5, 1)"));
    EXPECT_EQ(lists().CountManualPrices(301), 2);
    const QVariant before = stampOf(301);

    ui::ScriptedScope boxes;
    // The answers are used up in order, one for each GeneratePriceList call without an argument,
    // and have to be queued before the box opens. Cancel leaves the list alone, No keeps the
    // manual prices and Yes replaces them.
    boxes->answer(ui::mrCancel).answer(ui::mrNo).answer(ui::mrYes);
    lists().GeneratePriceList();
    EXPECT_EQ(boxes->last().title, QStringLiteral("Hinnakiri 301"));
    EXPECT_EQ(boxes->last().text,
        QStringLiteral("Kas käsitsi määratud hinnad asendame arvutatutega?\r\n"
                       "Kokku on hinnakirjas 2 sellist artiklit."));
    // The unchanged stamp and the 99 together show that Cancel stopped the call before anything
    // was stored.
    EXPECT_EQ(stampOf(301), before);
    EXPECT_DOUBLE_EQ(pricesOf(301)["A1"].price.toDouble(), 99);

    lists().GeneratePriceList(); // keep
    QMap<QString, Price> prices = pricesOf(301);
    // Keeping covers A4 as well, though no rule prices it, while A2 is calculated anew at 12.20
    // times 2.
    EXPECT_EQ(prices.keys(), QStringList({ "A1", "A2", "A4" }));
    EXPECT_DOUBLE_EQ(prices["A1"].price.toDouble(), 99);
    EXPECT_EQ(prices["A1"].manual, 1);
    EXPECT_DOUBLE_EQ(prices["A2"].price.toDouble(), 24.40);

    lists().GeneratePriceList(); // overwrite
    prices = pricesOf(301);
    // Overwriting drops the manual rows: A1 is back at 10.004 times 2, and A4, which nothing
    // prices, leaves the list.
    EXPECT_EQ(prices.keys(), QStringList({ "A1", "A2" }));
    EXPECT_DOUBLE_EQ(prices["A1"].price.toDouble(), 20.008);
    EXPECT_EQ(prices["A1"].manual, 0);
    EXPECT_TRUE(prices["A1"].stamped);
    // Three calls, three questions: the second call kept the manual marks, so the third had to ask
    // again.
    EXPECT_EQ(boxes->messages().size(), 3u);
}

TEST_F(PriceLists, AFailedCalculationLeavesTheListAsItWas)
{
    // The cases fail in different places: a formula that breaks off after its operator, a group
    // filter with a part that is no number, and a search for a default list on a day when none is
    // in use. The default lists made elsewhere in these tests begin in 2020 and 2022, so 2001
    // finds none whichever tests ran before.
    const struct {
        const char *what;
        const char *head; // more head columns
        const char *columns, *values; // a rule after the changed one
        const char *message; // empty: any
    } cases[] = {
        { "formula", "", "VALEM", "'BAASHIND * '", "" },
        { "filter", "", "GRUP_FILT, KOEF", "'1;x', 1", "vigane avaldis" },
        { "default list", "BAASHIND_ALLIKAS = 1, HK_KASUTUSEL_KUNI = '2001-01-01'", "KOEF", "1",
            "Ei leia vaikimisi hinnakirja '01.01.2001'" },
    };
    int list = 400;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a list of its own and derives the rule keys from it: list 401 has the
        // rules 4011 and 4012.
        ++list;
        makeList(list);
        makeRule(list, list * 10 + 1, 1, QStringLiteral("KOEF"), QStringLiteral("1"));
        openList(list);
        lists().GeneratePriceList(false);
        const QMap<QString, Price> before = pricesOf(list);
        const QVariant stamp = stampOf(list);

        // The head is changed only now. The default list case would otherwise fail in the first
        // calculation already, and that one has to succeed to give prices to compare with.
        if (*c.head)
            pendingSql(QStringLiteral("update HK_PAIS set %1 where HK_ID = %2")
                           .arg(QLatin1String(c.head))
                           .arg(list));
        // The good rule goes from 1 to 9 so that a half-finished calculation cannot pass unseen:
        // A1 would stand at 90.036 and not at 10.004. The failing rule comes at order 2, after it.
        pendingSql(QStringLiteral("update HK_KIR set KOEF = 9 where HK_ID = %1").arg(list));
        makeRule(list, list * 10 + 2, 2, QLatin1String(c.columns), QString::fromUtf8(c.values));
        openList(list);
        const QString error = testsupport::appErrorOf([&] { lists().GeneratePriceList(false); });
        // Where a case names no message, the check only rules out the text that appErrorOf gives
        // for a call that did not fail.
        if (*c.message)
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << error.toStdString();
        else
            EXPECT_NE(error, QStringLiteral("no error"));

        const QMap<QString, Price> after = pricesOf(list);
        EXPECT_EQ(after.keys(), before.keys());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            EXPECT_DOUBLE_EQ(after[it.key()].price.toDouble(), it->price.toDouble())
                << it.key().toStdString();
        EXPECT_EQ(stampOf(list), stamp);
        // The table alone is not enough: the module's open head query must not be left showing the
        // stamp of the failed run either.
        EXPECT_EQ(lists().quHKPais.FieldByName(QStringLiteral("ARVUTATUD"))->Value(), stamp);
    }
}

// --- moving rules -------------------------------------------------------------------------------

TEST_F(PriceLists, ARuleMovesOverOneNeighbourHalfwayToTheNext)
{
    makeList(901);
    makeRule(901, 9011, 1);
    makeRule(901, 9012, 2);
    makeRule(901, 9013, 3);
    openList(901);
    db::Query &rules = lists().quHKKIrRid;
    // The orders belong to rules 9011, 9012 and 9013, and direction -1 moves up, 1 down. Going up
    // over the first rule halves its order, from 1 to 0.5; going down over the last adds one, from
    // 3 to 4; 9013 going up lands between 1 and 2 at 1.5. The expected 2.0000002 is the last order
    // plus one, so the neighbour's full value has to be used.
    const struct {
        double orders[3];
        int rule, direction;
        double expected;
    } cases[] = {
        { { 1, 2, 3 }, 9011, -1, 1 }, // the first up stays
        { { 1, 2, 3 }, 9013, 1, 3 }, // the last down stays
        { { 1, 2, 3 }, 9012, -1, 0.5 },
        { { 1, 2, 3 }, 9012, 1, 4 },
        { { 1, 2, 3 }, 9013, -1, 1.5 },
        // Closer than six decimals: still three places.
        { { 1, 1.0000001, 1.0000002 }, 9012, -1, 0.5 },
        { { 1, 1.0000001, 1.0000002 }, 9012, 1, 2.0000002 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rule << " " << c.direction << " " << c.orders[1]);
        // Each case writes all three orders again, because the move in the case before has changed
        // one of them.
        for (int i = 0; i < 3; ++i)
            pendingSql(QStringLiteral("update HK_KIR set JARJEKORD = %1 where HK_KIR_ID = %2")
                           .arg(c.orders[i], 0, 'g', 17)
                           .arg(9011 + i));
        // The orders were written past this query, so it is read again before the move looks at
        // the neighbours.
        if (rules.Active()) rules.Close();
        rules.Open();
        ASSERT_TRUE(rules.Locate(QStringLiteral("HK_KIR_ID"), c.rule));
        lists().MoveHKKirRow(c.direction);
        // The query has to stay on the moved rule, so that a second move would take the same rule
        // further.
        EXPECT_EQ(rules.FieldByName(QStringLiteral("HK_KIR_ID"))->AsInteger(), c.rule);
        EXPECT_DOUBLE_EQ(
            pendingValue(QStringLiteral("select JARJEKORD from HK_KIR where HK_KIR_ID = %1").arg(c.rule))
                .toDouble(),
            c.expected);
    }
}

TEST_F(PriceLists, ManyMovesBetweenTwoRulesNeverLeaveTwoOnOneOrder)
{
    makeList(911);
    makeRule(911, 9111, 1);
    makeRule(911, 9112, 2);
    makeRule(911, 9113, 3);
    openList(911);
    db::Query &rules = lists().quHKKIrRid;
    rules.Open();
    // Each move puts the rule between the first one and the one it jumps,
    // halving the room there every time.
    int moving = 9113, other = 9112;
    // The order of the moved rule goes 1.5, 1.25, 1.125 and so on towards 1. A double between 1
    // and 2 has 52 binary places after the point, so halving alone runs out after 52 moves. 70
    // steps go well past that, and the module has to make new room on the way.
    for (int step = 0; step < 70; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(rules.Locate(QStringLiteral("HK_KIR_ID"), moving));
        lists().MoveHKKirRow(-1);
        const QList<QVariantList> rows = pendingRows(
            QStringLiteral("select HK_KIR_ID, JARJEKORD from HK_KIR where HK_ID = 911 order by JARJEKORD"));
        ASSERT_EQ(rows.size(), 3);
        // The moved rule must stand directly before the one it jumped, and 9111 must stay first
        // even when the orders are spread anew.
        EXPECT_EQ(rows[0][0].toInt(), 9111);
        EXPECT_EQ(rows[1][0].toInt(), moving);
        EXPECT_EQ(rows[2][0].toInt(), other);
        // Strictly less is needed: two equal orders would still come out of ORDER BY in some
        // sequence and could look right by chance.
        EXPECT_LT(rows[0][1].toDouble(), rows[1][1].toDouble());
        EXPECT_LT(rows[1][1].toDouble(), rows[2][1].toDouble());
        // The rule just passed is now the last and is the one to move next, so 9112 and 9113 keep
        // jumping over each other behind 9111.
        std::swap(moving, other);
    }
}

TEST_F(PriceLists, ANewRuleWhereNoOrderIsLeftBetweenRenumbersTheRules)
{
    makeList(921);
    makeRule(921, 9211, 1);
    // nextafter gives the very next double, so no value lies between the two orders and halving
    // could only return one of them.
    makeRule(921, 9212, std::nextafter(1.0, 2.0));
    openList(921);
    db::Query &rules = lists().quHKKIrRid;
    rules.Open();
    // A new rule goes in right after the current one, so the cursor decides where it lands. Its
    // key is there from Insert on and is read before Post to recognise the row in the table
    // afterwards.
    ASSERT_TRUE(rules.Locate(QStringLiteral("HK_KIR_ID"), 9211));
    rules.Insert();
    const int added = rules.FieldByName(QStringLiteral("HK_KIR_ID"))->AsInteger();
    rules.Post();
    const QList<QVariantList> rows = pendingRows(
        QStringLiteral("select HK_KIR_ID, JARJEKORD from HK_KIR where HK_ID = 921 order by JARJEKORD"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0][0].toInt(), 9211);
    EXPECT_EQ(rows[1][0].toInt(), added);
    EXPECT_EQ(rows[2][0].toInt(), 9212);
    // The orders themselves are left open. What counts is that all three differ and that 9211 and
    // 9212 keep their sequence with the new rule between them.
    EXPECT_LT(rows[0][1].toDouble(), rows[1][1].toDouble());
    EXPECT_LT(rows[1][1].toDouble(), rows[2][1].toDouble());
}

// --- copy and replacement --------------------------------------------------------------------------

TEST_F(PriceLists, ACopyTakesTheRulesAndOnRequestThePricesWrittenByHand)
{
    // Each source has one price written by hand, 10.005 for A1, and one that came from a rule,
    // 24.4 for A2; the second is not copied in any case. The sources differ in rounding: 451 sets
    // YMARDA and 452 does not.
    for (int source : { 451, 452 }) {
        makeList(source,
            source == 451 ? QStringLiteral("YMARDA = 1, BAASHIND_ALLIKAS = 1, FIX_HIND = 0")
                          : QStringLiteral("YMARDA = 0"));
        makeRule(source, source * 10 + 1, 1, QStringLiteral("GRUP_FILT, KOEF, TUNNUS_SONA"),
            QStringLiteral("'1', 2, 'puit'"));
        makeRule(source, source * 10 + 2, 2, QStringLiteral("VALEM"), QStringLiteral("'BAASHIND'"));
        pendingSql(QStringLiteral("insert into HK_RIDA (HKR_ID, HK_ID, ART_ID, HIND, KASITSI_KIRJUTATUD) "
                                  "values (%1, %2, 'A1', 10.005, 1)")
                       .arg(source * 10 + 1)
                       .arg(source));
        pendingSql(QStringLiteral("insert into HK_RIDA (HKR_ID, HK_ID, ART_ID, HIND, HK_KIR_ID) "
                                  "values (%1, %2, 'A2', 24.4, %3)")
                       .arg(source * 10 + 2)
                       .arg(source)
                       .arg(source * 10 + 1));
    }
    // 10.005 times 1.1 is 11.0055, which the copy of 451 stores as 11.01 and the copy of 452 with
    // all four decimals.
    const struct {
        int source;
        bool manual;
        double coefficient;
        double expected; // A1's copied price; 0 when none is copied
    } cases[] = {
        { 451, true, 1, 10.005 }, // as it was, also in a rounding list
        { 451, true, 1.1, 11.01 },
        { 452, true, 1.1, 11.0055 },
        { 451, false, 1, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << " " << c.manual << " " << c.coefficient);
        // A copy leaves the head query on the new list, so each case has to go back to its source
        // first.
        openList(c.source);
        ASSERT_TRUE(lists().CopyPriceList(c.manual, c.coefficient));
        db::Query &heads = lists().quHKPais;
        const int copy = heads.FieldByName(QStringLiteral("HK_ID"))->AsInteger();
        EXPECT_NE(copy, c.source);
        EXPECT_EQ(heads.FieldByName(QStringLiteral("NIMI"))->AsString(),
            QStringLiteral("KOOPIA Hinnakiri %1").arg(c.source));
        // The two constants in the second select stand where a copy does not follow its source: it
        // is no default list, and it has no calculation stamp.
        EXPECT_EQ(
            rows(QStringLiteral("select VAL_KOOD, YMARDA, BAASHIND_ALLIKAS, FIX_HIND, KASUTA_VAIKIMISI, "
                                "ARVUTATUD from HK_PAIS where HK_ID = %1")
                     .arg(copy)),
            rows(QStringLiteral(
                "select VAL_KOOD, YMARDA, BAASHIND_ALLIKAS, FIX_HIND, 0, cast(null as timestamp) "
                "from HK_PAIS where HK_ID = %1")
                     .arg(c.source)));
        // Keys are left out of the comparison because the copied rules draw new ones from the
        // generator.
        const QString ruleColumns = QStringLiteral("JARJEKORD, GRUP_FILT, KOEF, TUNNUS_SONA, VALEM");
        EXPECT_EQ(rows(QStringLiteral("select %1 from HK_KIR where HK_ID = %2 order by JARJEKORD")
                           .arg(ruleColumns)
                           .arg(copy)),
            rows(QStringLiteral("select %1 from HK_KIR where HK_ID = %2 order by JARJEKORD")
                     .arg(ruleColumns)
                     .arg(c.source)));
        const QList<QVariantList> prices
            = rows(QStringLiteral("select ART_ID, HIND, KASITSI_KIRJUTATUD, HK_KIR_ID, PAIS_ARVUTATUD from "
                                  "HK_RIDA where HK_ID = %1")
                       .arg(copy));
        if (!c.manual) {
            EXPECT_TRUE(prices.isEmpty());
            continue;
        }
        ASSERT_EQ(prices.size(), 1);
        EXPECT_EQ(prices[0][0].toString(), QStringLiteral("A1"));
        EXPECT_NEAR(prices[0][1].toDouble(), c.expected, 1e-9);
        // The copied row keeps its manual mark, so a later calculation can ask about it, but it
        // belongs to no rule and carries no stamp.
        EXPECT_EQ(prices[0][2].toInt(), 1);
        EXPECT_EQ(prices[0][3].toInt(), 0);
        EXPECT_TRUE(prices[0][4].isNull());
    }
}

TEST_F(PriceLists, AFailedCopyLeavesNoListBehindAndShowsTheSourceAgain)
{
    makeList(461);
    // The trigger in the seed refuses a VIGA rule when the list key is 1000 or more. The source
    // with key 461 can therefore be written, while the copy, whose key comes from the generator,
    // fails at this rule.
    makeRule(461, 4611, 1, QStringLiteral("TUNNUS_SONA, KOEF"), QStringLiteral("'VIGA', 1"));
    openList(461);
    EXPECT_THROW(lists().CopyPriceList(false, 1), std::exception);
    // Read on the pending side, where a head left behind uncommitted would show as well.
    EXPECT_EQ(pendingValue(QStringLiteral("select count(*) from HK_PAIS where NIMI = 'KOOPIA Hinnakiri 461'"))
                  .toInt(),
        0);
    EXPECT_EQ(lists().quHKPais.FieldByName(QStringLiteral("HK_ID"))->AsInteger(), 461);
    // What came before the copy was committed with it.
    EXPECT_EQ(value(QStringLiteral("select count(*) from HK_KIR where HK_ID = 461")).toInt(), 1);
}

TEST_F(PriceLists, PartnersAndContractsMoveToTheReplacementList)
{
    openList(503); // no replacement: nothing moves
    lists().ApplyReplacementPriceList();
    // List 501 names 502 as its replacement from 2024-01-01, a day already past. Partner 601 and
    // contract 701 move along, while 602 and 702 are still on 503 after both calls.
    openList(501);
    lists().ApplyReplacementPriceList();
    EXPECT_EQ(
        rows(QStringLiteral("select PART_ID, DEF_HK_ID from PARTNER where PART_ID in (601, 602) order by 1")),
        QList<QVariantList>({ { 601, 502 }, { 602, 503 } }));
    EXPECT_EQ(rows(QStringLiteral("select LEPING_ID, HK_ID from LEPING order by 1")),
        QList<QVariantList>({ { 701, 502 }, { 702, 503 } }));
}

TEST_F(PriceLists, AnArticleIsReplacedEverywhereOrDeleted)
{
    // Each call on a transaction it starts, and so commits itself.
    db::Transaction own(&dm->dbFirma);
    // The parameters are set before the first call, because they apply from the moment the
    // transaction starts.
    own.Params = db::ReadCommittedNoWait();
    // Passes on the answer of ReplaceArticle. Should the call leave the transaction running, it is
    // committed here, so that value and rows see the result and the next call starts a new one.
    const auto replace = [this, &own](const char *removed, const char *replacing) {
        const bool done = md->Articles->ReplaceArticle(QLatin1String(removed), QLatin1String(replacing), own);
        if (own.InTransaction()) own.Commit();
        return done;
    };
    // No answers are queued: the calls that succeed must show no box, and the texts of the
    // refusals are read afterwards.
    ui::ScriptedScope boxes;

    // Nothing to do.
    EXPECT_TRUE(replace("", "X2"));
    // An article replaced by itself counts as done and must not be deleted on the way, since X2
    // takes over from X1 next.
    EXPECT_TRUE(replace("X2", "X2"));

    ASSERT_TRUE(replace("X1", "X2"));
    const auto count = [this](const char *sql) { return value(QString::fromLatin1(sql)).toInt(); };
    EXPECT_EQ(count("select count(*) from ARTIKKEL where ART_ID = 'X1'"), 0);
    // In a list that had both the replacing article's price stays.
    EXPECT_EQ(rows(QStringLiteral("select HK_ID, ART_ID, HIND from HK_RIDA where HK_ID in (801, 802) "
                                  "and ART_ID starting with 'X' order by 1")),
        QList<QVariantList>({ { 801, QStringLiteral("X2"), 2.0 }, { 802, QStringLiteral("X2"), 3.0 } }));
    // The row is moved and not made anew: the minimum of 5 entered for X1 has to turn up under X2.
    // The supplier row and the base article of the variant Z1 follow in the same way.
    EXPECT_EQ(count("select count(*) from ART_LADU_KOGUS where ART_ID = 'X2' and MIN_KOGUS = 5"), 1);
    EXPECT_EQ(count("select count(*) from ART_HANKIJAD where ART_ID = 'X2'"), 1);
    EXPECT_EQ(value(QStringLiteral("select BAAS_ART_ID from ARTIKKEL where ART_ID = 'Z1'")).toString(),
        QStringLiteral("X2"));

    // Deleted with its price.
    ASSERT_TRUE(replace("Y1", ""));
    EXPECT_EQ(count("select count(*) from ARTIKKEL where ART_ID = 'Y1'"), 0);
    // An empty replacing code asks for deletion. The price of Y1 in list 802 goes with the article
    // and does not hold it back.
    EXPECT_EQ(count("select count(*) from HK_RIDA where ART_ID = 'Y1'"), 0);
    EXPECT_TRUE(boxes->messages().empty());

    // A special price holds it.
    EXPECT_FALSE(replace("Y2", ""));
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Artikli kustutamine"));
    EXPECT_TRUE(boxes->last().text.startsWith(QStringLiteral("Tekkis viga:\r\n")))
        << boxes->last().text.toStdString();
    // The refused deletion leaves the article in place, and the next call needs Y2 again.
    EXPECT_EQ(count("select count(*) from ARTIKKEL where ART_ID = 'Y2'"), 1);

    // A replacing article that is not there.
    EXPECT_FALSE(replace("Y2", "PUUDUB"));
    // The title tells the two uses apart: with a replacing code the failure is reported as a
    // replacement, with an empty one as a deletion.
    EXPECT_EQ(boxes->last().title, QStringLiteral("Artikli asendamine"));
    EXPECT_TRUE(boxes->last().text.contains(QStringLiteral("PUUDUB")));
}

} // namespace
