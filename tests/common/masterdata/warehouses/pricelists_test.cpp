/*
 * Tests the price list module: list heads, their pricing rules, their prices and the lookups that
 * show the lists. Rules and prices belong to the current head, so a test first stands on a head
 * and then opens the detail set. Calculated prices are written by a store statement and typed ones
 * through the price set, and a mark on the row tells the two apart. Changes go through the shared
 * transaction, which is committed before the stored rows are checked with SQL.
 */
#include "common/masterdata/partners.h"
#include "common/masterdata/pricelists.h"
#include "common/shell/helperfun.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "tests/common/masterdata/warehouses/stocksite.h"

#include <QDate>

namespace
{

class PriceLists : public StockSuite
{
protected:
    TPriceListsModule &pl() { return *md->PriceLists; }
    db::Field &head(const char *name) { return *pl().quHKPais.FieldByName(QLatin1String(name)); }
    db::Field &price(const char *name) { return *pl().quHKSisu.FieldByName(QLatin1String(name)); }

    // ASSERT_TRUE returns from this function alone, so after a failed Locate the calling test
    // still goes on.
    void openHead(int id)
    {
        pl().quHKPais.Open();
        ASSERT_TRUE(pl().quHKPais.Locate(QStringLiteral("HK_ID"), id));
    }
    // The prices of the head, with the VAT of the company's country.
    void openPrices(int id)
    {
        // The country is set before the set is opened, and the head is found first too, because
        // the prices are read for the current head.
        pl().quHKSisu.ParamByName(QStringLiteral("VAIKIMISI_RIIK")).setAsString(QStringLiteral("EE"));
        openHead(id);
        pl().quHKSisu.Open();
    }
    // Stores calculated prices as the price-list calculation does.
    void storePrice(int list, int rule, const char *article, double hind, int overwriteHandWritten)
    {
        db::SqlStatement &store = pl().spStoreHKRid;
        // The statement needs a running transaction; the commit is left to the caller, so several
        // prices can go in together.
        dm->trBaasAndmed.ensureStarted();
        store.ParamByName(QStringLiteral("HK_ID")).setAsInteger(list);
        store.ParamByName(QStringLiteral("HIND")).setAsFloat(hind);
        store.ParamByName(QStringLiteral("HK_KIR_ID")).setAsInteger(rule);
        store.ParamByName(QStringLiteral("KASITSI_KIRJUTATUD_YLE")).setAsInteger(overwriteHandWritten);
        store.ParamByName(QStringLiteral("ART_ID")).setAsString(QLatin1String(article));
        store.ExecQuery();
        store.Close();
    }
    QList<QVariantList> storedPrices(int list)
    {
        return rows(QStringLiteral("select ART_ID, HIND, KASITSI_KIRJUTATUD, HK_KIR_ID from HK_RIDA "
                                   "where HK_ID = %1 order by ART_ID")
                        .arg(list));
    }
    QList<double> ruleOrders()
    {
        QList<double> orders;
        db::Query &rules = pl().quHKKIrRid;
        // The walk moves the current row, so its number is kept and put back; the caller still
        // stands on the rule it had.
        const int at = rules.RecNo();
        for (rules.First(); !rules.Eof(); rules.Next())
            orders << rules.FieldByName(QStringLiteral("JARJEKORD"))->AsFloat();
        rules.setRecNo(at);
        return orders;
    }
};

} // namespace

TEST_F(PriceLists, ANewListTakesItsDefaultsAndTheDefaultListLosesItsFixedPrices)
{
    db::Query &heads = pl().quHKPais;
    heads.Open();
    heads.Append();
    EXPECT_GT(head("HK_ID").AsInteger(), 0); // given when the row is started
    EXPECT_EQ(head("VAL_KOOD").AsString(), QStringLiteral("EUR"));
    // Append fills the id, the currency and these flags, so a name is enough to save a new list.
    const struct {
        const char *column;
        int value;
    } defaults[] = { { "KASUTA_VAIKIMISI", 0 }, { "VAIKIMISI_SOODUS", 0 }, { "ART_AVALIK_FILT", 1 },
        { "BAASHIND_ALLIKAS", 0 }, { "FIX_HIND", 1 }, { "YMARDA", 0 } };
    for (const auto &d : defaults)
        EXPECT_EQ(head(d.column).Value(), d.value) << d.column;

    head("NIMI").setAsString(QStringLiteral("Põhihinnakiri"));
    // The change works at once: FIX_HIND is 1 by default and turns to 0 when the list is made the
    // default one, before the post.
    head("KASUTA_VAIKIMISI").setAsInteger(1);
    EXPECT_EQ(head("FIX_HIND").AsInteger(), 0);
    heads.Post();
    const int id = head("HK_ID").AsInteger();
    dm->trBaasAndmed.Commit();
    EXPECT_EQ(
        rows(QStringLiteral("select NIMI, VAL_KOOD, KASUTA_VAIKIMISI, FIX_HIND, ART_AVALIK_FILT from HK_PAIS "
                            "where HK_ID = %1")
                 .arg(id)),
        (QList<QVariantList> { { QStringLiteral("Põhihinnakiri"), QStringLiteral("EUR"), 1, 0, 1 } }));
}

TEST_F(PriceLists, AHeadIsCheckedBeforeItIsSaved)
{
    companySql(QStringLiteral("INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD) VALUES (201, 'Vana', 'EUR')"));
    enum Replacement { None, Itself, Other };
    const struct {
        const char *what;
        int isDefault, isDiscount;
        Replacement replacement;
        bool replacementDate;
        const char *error; // empty: saved
        int fixedPrices; // after the save
        bool dateKept;
    } cases[] = {
        { "default and discount", 1, 1, None, false,
            "Vaikimisi hinnakiri ja soodushinnakiri peavad olema erinevad", 0, false },
        { "replaced by itself", 0, 0, Itself, true, "Hinnakirja ei saa iseendaga asendada", 0, false },
        { "replaced without a date", 0, 0, Other, false, "Hinnakirja asendamise alguskuupäev vajalik", 0,
            false },
        { "replaced from a date", 0, 0, Other, true, "", 1, true },
        { "a date without a replacement", 0, 0, None, true, "", 1, false },
        { "a discount list", 0, 1, None, false, "", 0, false },
    };
    db::Query &heads = pl().quHKPais;
    heads.Open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        heads.Append();
        head("NIMI").setAsString(QString::fromLatin1(c.what));
        head("KASUTA_VAIKIMISI").setAsInteger(c.isDefault);
        head("VAIKIMISI_SOODUS").setAsInteger(c.isDiscount);
        // Set to 1 after the flags, so a 0 found after the save was put there by the post and not
        // by setting a flag. For the discount list 1 becomes 0.
        head("FIX_HIND").setAsInteger(1);
        if (c.replacement == Itself) head("ASENDUS_HK_ID").setValue(head("HK_ID").Value());
        if (c.replacement == Other) head("ASENDUS_HK_ID").setAsInteger(201);
        // The day comes before the month: this is 1 July 2024. The date is kept when a replacement
        // goes with it and cleared when there is none.
        if (c.replacementDate) head("ASENDUS_HK_ALATES").setText(QStringLiteral("1.7.2024"));
        if (*c.error) {
            try {
                heads.Post();
                ADD_FAILURE() << "saved";
            } catch (const EAppError &e) {
                EXPECT_EQ(e.message(), QString::fromUtf8(c.error));
            }
            // A refused save leaves the row in insert, and it is cancelled before the next case
            // starts its own.
            EXPECT_EQ(heads.State(), db::DataSetState::Insert);
            heads.Cancel();
            continue;
        }
        heads.Post();
        EXPECT_EQ(head("FIX_HIND").AsInteger(), c.fixedPrices);
        EXPECT_EQ(head("ASENDUS_HK_ALATES").AsDate(), c.dateKept ? QDate(2024, 7, 1) : QDate());
    }
    dm->trBaasAndmed.Commit();
    // The refused heads whose names start with 'replaced' would match this condition as well, so
    // their absence shows that they weren't stored.
    EXPECT_EQ(
        rows(QStringLiteral("select NIMI, FIX_HIND, ASENDUS_HK_ID, ASENDUS_HK_ALATES from HK_PAIS "
                            "where NIMI starting with 'a ' or NIMI starting with 'repl' order by NIMI")),
        (QList<QVariantList> { { QStringLiteral("a date without a replacement"), 1, QVariant(), QVariant() },
            { QStringLiteral("a discount list"), 0, QVariant(), QVariant() },
            { QStringLiteral("replaced from a date"), 1, 201, QDate(2024, 7, 1) } }));
}

TEST_F(PriceLists, ANewRuleStandsRightAfterTheCurrentOne)
{
    companySql(QStringLiteral("INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD) VALUES (301, 'Reeglid', 'EUR')"));
    companySql(QStringLiteral("INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD) VALUES (302, 'Tühi', 'EUR')"));
    companySql(QStringLiteral(
        "INSERT INTO HK_KIR (HK_KIR_ID, HK_ID, JARJEKORD, VALEM) VALUES (3011, 301, 1, 'BAASHIND')"));
    companySql(QStringLiteral(
        "INSERT INTO HK_KIR (HK_KIR_ID, HK_ID, JARJEKORD, VALEM) VALUES (3012, 301, 2, 'BAASHIND*2')"));
    // Order values halved many times carry more decimals than six.
    companySql(QStringLiteral("INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD) VALUES (303, 'Tihe', 'EUR')"));
    companySql(
        QStringLiteral("INSERT INTO HK_KIR (HK_KIR_ID, HK_ID, JARJEKORD) VALUES (3031, 303, 1.0000004)"));
    companySql(QStringLiteral("INSERT INTO HK_KIR (HK_KIR_ID, HK_ID, JARJEKORD) VALUES (3032, 303, 2)"));
    EXPECT_EQ(md->PriceRulesSql, pl().quHKKIrRid.sqlText());

    db::Query &rules = pl().quHKKIrRid;
    // The new order lies halfway to the next rule: between 1 and 2 it is 1.5. After the last rule
    // it is one more, 2 giving 3, and an empty list starts with 1. Between 1.0000004 and 2 the
    // middle is 1.5000002, which must not be cut to six decimals.
    const struct {
        int list;
        int standOn; // HK_KIR_ID of the current rule; 0 for none
        double order;
    } cases[] = { { 301, 3011, 1.5 }, { 301, 3012, 3 }, { 302, 0, 1 }, { 303, 3031, 1.5000002 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.order);
        openHead(c.list);
        rules.Open();
        if (c.standOn) {
            ASSERT_TRUE(rules.Locate(QStringLiteral("HK_KIR_ID"), c.standOn));
        }
        rules.Insert();
        EXPECT_DOUBLE_EQ(rules.FieldByName(QStringLiteral("JARJEKORD"))->AsFloat(), c.order);
        EXPECT_EQ(rules.FieldByName(QStringLiteral("HK_ID"))->AsInteger(), c.list);
        EXPECT_GT(rules.FieldByName(QStringLiteral("HK_KIR_ID"))->AsInteger(), 0);
        rules.Cancel();
        rules.Close();
    }

    // A posted rule shows in its order, and the set stands on it.
    openHead(301);
    rules.Open();
    ASSERT_TRUE(rules.Locate(QStringLiteral("HK_KIR_ID"), 3011));
    // Append puts the rule behind the current one and not at the end of the list: after 3011 it
    // gets 1.5.
    rules.Append();
    rules.FieldByName(QStringLiteral("VALEM"))->setAsString(QStringLiteral("BAASHIND*1,5"));
    rules.FieldByName(QStringLiteral("KOEF"))->setAsFloat(-0.0);
    rules.Post();
    const int added = rules.FieldByName(QStringLiteral("HK_KIR_ID"))->AsInteger();
    EXPECT_DOUBLE_EQ(rules.FieldByName(QStringLiteral("JARJEKORD"))->AsFloat(), 1.5);
    // Row numbers start at 0, so 1 is the second place, between the rules of order 1 and 2.
    EXPECT_EQ(rules.RecNo(), 1);
    EXPECT_EQ(ruleOrders(), (QList<double> { 1, 1.5, 2 }));
    dm->trBaasAndmed.Commit();
    EXPECT_EQ(value(QStringLiteral("select JARJEKORD from HK_KIR where HK_KIR_ID = %1").arg(added)), 1.5);
}

TEST_F(PriceLists, CalculatedPricesAreStoredAndKeepThePricesWrittenByHand)
{
    companySql(
        QStringLiteral("INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD) VALUES (401, 'Arvutatud', 'EUR')"));
    storePrice(401, 4011, "KRUVI", 10, 0);
    storePrice(401, 4011, "MUTTER", 20, 0);
    dm->trBaasAndmed.Commit();
    EXPECT_EQ(storedPrices(401),
        (QList<QVariantList> {
            { QStringLiteral("KRUVI"), 10.0, 0, 4011 }, { QStringLiteral("MUTTER"), 20.0, 0, 4011 } }));

    // The user corrects a price with VAT.
    openPrices(401);
    ASSERT_TRUE(pl().quHKSisu.Locate(QStringLiteral("ART_ID"), QStringLiteral("KRUVI")));
    pl().quHKSisu.Edit();
    // With 20% VAT a price of 18 is 15 without it, which is the 15 the first run below expects to
    // be kept.
    price("HIND_KM").setText(QStringLiteral("18"));
    pl().quHKSisu.Post();
    dm->trBaasAndmed.Commit();

    // A new calculation keeps the corrected price unless told to overwrite it.
    const struct {
        // The first run doesn't overwrite: KRUVI keeps 15, its mark and its old rule 4011, while
        // MUTTER takes 21 and rule 4012. The second run overwrites: KRUVI becomes 12, loses the
        // mark and gets rule 4013.
        int overwrite;
        double kruvi;
        int kruviByHand;
        double mutter;
        int rule;
    } runs[] = { { 0, 15, 1, 21, 4012 }, { 1, 12, 0, 22, 4013 } };
    for (const auto &r : runs) {
        SCOPED_TRACE(r.overwrite);
        // Where 15 is to be kept, 11 is given as the calculated price, so an overwritten price
        // would be noticed.
        storePrice(401, r.rule, "KRUVI", r.kruvi == 15 ? 11 : r.kruvi, r.overwrite);
        storePrice(401, r.rule, "MUTTER", r.mutter, r.overwrite);
        dm->trBaasAndmed.Commit();
        EXPECT_EQ(storedPrices(401),
            (QList<QVariantList> {
                { QStringLiteral("KRUVI"), r.kruvi, r.kruviByHand, r.kruviByHand ? 4011 : r.rule },
                { QStringLiteral("MUTTER"), r.mutter, 0, r.rule } }));
    }
}

TEST_F(PriceLists, TypedPricesConvertWithVatAndAreMarkedAsWrittenByHandWhenTheyChange)
{
    companySql(QStringLiteral("INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD) VALUES (501, 'Käsitsi', 'EUR')"));
    companySql(QStringLiteral(
        "INSERT INTO HK_RIDA (HKR_ID, HK_ID, HK_KIR_ID, ART_ID, HIND) VALUES (5011, 501, 1, 'KRUVI', 8)"));
    // The VAT is 20%, so 12,00 with VAT gives 10, and 2*4 gives 8 and 9.6. The mark is set when
    // the net price differs from the stored one: 12 with VAT typed over a stored 10 changes
    // nothing and leaves 0. An empty text counts as 0.
    const struct {
        double before; // the stored price, not written by hand
        // With 0 a typed net price stays 10.126, and one worked out from the price with VAT gets
        // four decimals: 12.5 / 1.2 = 10.4167. With 1 the net price is first rounded to 10.13, so
        // the price with VAT is 12.156 and becomes 12.16 instead of 12.15.
        int rounding; // YMARDA of the list
        const char *field;
        const char *text;
        double net, withVat;
        int byHand;
    } cases[] = {
        { 8, 0, "HIND_KM", "12,00", 10, 12, 1 },
        { 10, 0, "HIND", "10", 10, 12, 0 },
        { 10, 0, "HIND_KM", "12", 10, 12, 0 },
        { 5, 0, "HIND", "", 0, 0, 1 },
        { 0, 0, "HIND", "  ", 0, 0, 0 },
        { 5, 0, "HIND", "2*4", 8, 9.6, 1 },
        { 5, 0, "HIND", "10,126", 10.126, 12.15, 1 },
        { 5, 1, "HIND", "10,126", 10.13, 12.16, 1 },
        { 5, 1, "HIND_KM", "12,50", 10.42, 12.5, 1 },
        { 5, 0, "HIND_KM", "12,50", 10.4167, 12.5, 1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        // Both rows are reset directly in the database before the sets are opened, which is why
        // the sets are closed at the end of each case.
        companySql(QStringLiteral("UPDATE HK_PAIS SET YMARDA = %1 WHERE HK_ID = 501").arg(c.rounding));
        companySql(QStringLiteral("UPDATE HK_RIDA SET HIND = %1, KASITSI_KIRJUTATUD = 0 WHERE HKR_ID = 5011")
                       .arg(c.before));
        openPrices(501);
        EXPECT_DOUBLE_EQ(price("KM_MAAR").AsFloat(), 20);
        pl().quHKSisu.Edit();
        price(c.field).setText(QString::fromUtf8(c.text));
        EXPECT_NEAR(price("HIND").AsFloat(), c.net, 1e-9);
        EXPECT_DOUBLE_EQ(price("HIND_KM").AsFloat(), c.withVat);
        EXPECT_EQ(price("KASITSI_KIRJUTATUD").AsInteger(), c.byHand);
        pl().quHKSisu.Post();
        dm->trBaasAndmed.Commit();
        EXPECT_EQ(rows(QStringLiteral("select HIND, KASITSI_KIRJUTATUD from HK_RIDA where HKR_ID = 5011")),
            (QList<QVariantList> { { c.net, c.byHand } }));
        pl().quHKSisu.Close();
        pl().quHKPais.Close();
    }
}

TEST_F(PriceLists, TheLookupsShowTheEndOfUseAndFollowTheHeads)
{
    companySql(QStringLiteral("INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD, HK_KASUTUSEL_KUNI) "
                              "VALUES (601, 'Suvi', 'EUR', '2017-12-31')"));
    companySql(QStringLiteral("INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD) VALUES (602, 'Talv', 'EUR')"));
    db::Query &lookup = pl().quHinnakiriLULdok;
    lookup.Open();
    // Finds the list first, so a call doesn't depend on where the set stands. With display true
    // the end of use is added to the text, with false it is left out.
    const auto listText = [&](int id, bool display) {
        EXPECT_TRUE(lookup.Locate(QStringLiteral("HK_ID"), id));
        return lookup.FieldByName(QStringLiteral("LISTFIELD"))->Text(display);
    };
    EXPECT_EQ(listText(601, true), QStringLiteral("Suvi - EUR (kuni 31.12.2017)"));
    EXPECT_EQ(listText(601, false), QStringLiteral("Suvi - EUR"));
    EXPECT_EQ(listText(602, true), QStringLiteral("Talv - EUR"));
    // A list without an end counts as used until today: before the ended one.
    const int talv = (lookup.Locate(QStringLiteral("HK_ID"), 602), lookup.RecNo());
    // The comma operator runs Locate first and then gives the row number of the list found.
    const int suvi = (lookup.Locate(QStringLiteral("HK_ID"), 601), lookup.RecNo());
    EXPECT_LT(talv, suvi);

    // A saved head is in the lookups at once.
    db::Query &partnersLookup = md->Partners->quHinnakiriLU;
    // Opened before the head is saved, to see that a lookup already in use takes up the new list.
    partnersLookup.Open();
    db::Query &heads = pl().quHKPais;
    heads.Open();
    heads.Append();
    // The currency isn't set; EUR in the expected text is the default of a new head.
    head("NIMI").setAsString(QStringLiteral("Kevad"));
    heads.Post();
    const int id = head("HK_ID").AsInteger();
    // The new list is visible though nothing has been committed yet; the rollback at the end takes
    // it away again.
    EXPECT_EQ(listText(id, true), QStringLiteral("Kevad - EUR"));
    EXPECT_TRUE(partnersLookup.Locate(QStringLiteral("HK_ID"), id));
    dm->trBaasAndmed.Rollback();
}
