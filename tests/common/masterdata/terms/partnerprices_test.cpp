/*
 * Drives the partner special price datasets the way a form does: set parameters, open, append a
 * row, type text into its fields, then compare the calculated fields, the posted row and what SQL
 * finds in the company database. The helpers act on the main price query unless they are handed
 * another dataset, which lets the delivery term and history queries be read the same way.
 * Cancelled rows leave nothing behind, but posted and committed ones stay in the shared company,
 * so stored rows are looked up by their key or under a partner the test keeps to itself.
 */
#include "common/masterdata/partnerprices.h"
#include "common/masterdata/partners.h"
#include "common/shell/helperfun.h"
#include "platform/db/field.h"
#include "tests/common/masterdata/terms/termssite.h"

#include <optional>

namespace
{

class PartnerSpecialPrices : public PriceTermsSuite
{
protected:
    db::Query &prices() { return md->SpecialPrices->quPartnEriHinnad; }
    static db::Field &field(const db::DataSet &ds, const char *name)
    {
        // The result is dereferenced at once, so the name has to be a field of that dataset.
        return *ds.FieldByName(QLatin1String(name));
    }
    db::Field &price(const char *name) { return field(prices(), name); }

    // The partner's special prices, opened by hand as a price window does
    // (the partner set is not open).
    void openPrices(int partnerId)
    {
        // Both parameters must be set before Open. EE is also the country of the seeded VAT rates
        // 901 and 902.
        prices().ParamByName(QStringLiteral("PART_ID")).setAsInteger(partnerId);
        prices().ParamByName(QStringLiteral("VAIKIMISI_RIIK")).setAsString(QStringLiteral("EE"));
        prices().Open();
    }
    // A new row for the article (typed into the article field).
    void appendPrice(int partnerId, const QString &article)
    {
        // The row is left in insert state, so the caller has to Post or Cancel it. The article
        // goes in as text, like user input, because the tests rely on what follows from typing it,
        // such as the VAT rate.
        prices().Append();
        price("PART_ID").setAsInteger(partnerId);
        price("ART_ID").setText(article);
    }
    // The field's number, or nothing when it is empty.
    static std::optional<double> number(const db::DataSet &ds, const char *name)
    {
        const db::Field &f = field(ds, name);
        // Keeps an empty field apart from a real 0. The explicit optional gives both branches of
        // the conditional a common type.
        return f.IsNull() ? std::nullopt : std::optional<double>(f.AsFloat());
    }
    std::optional<double> number(const char *name) { return number(prices(), name); }
    static int rowCount(db::DataSet &ds)
    {
        // Fetches the remaining rows first, so that the count covers the whole result.
        ds.FetchAll();
        return ds.RecordCount();
    }
};

} // namespace

// Typing the price with VAT works backwards to the price: 122 / 1.22 = 100 for ART22, and "12*10"
// is evaluated to 120, then 120 / 1.20 = 100 for ART20. ARTNO has no rate, so both prices stay
// 55.5. Blank text empties both fields.
TEST_F(PartnerSpecialPrices, PriceWithVatTypedSetsThePriceByTheArticlesRate)
{
    openPrices(501);
    const struct {
        const char *article;
        int vatRateId;
        const char *typed;
        std::optional<double> price, priceWithVat;
    } cases[] = {
        { "ART22", 901, "122", 100, 122 },
        { "ART20", 902, "12*10", 100, 120 },
        { "ARTNO", 0, "55,5", 55.5, 55.5 },
        { "ART22", 901, "  ", std::nullopt, std::nullopt },
    };
    for (const auto &c : cases) {
        appendPrice(501, QString::fromLatin1(c.article));
        EXPECT_EQ(price("FIX_HIND").AsInteger(), 1) << c.article; // a new row is a fixed price
        // The seed links ARTNO to no VAT rate, so 0 is expected for it.
        EXPECT_EQ(price("KM_ID").AsInteger(), c.vatRateId) << c.article;
        price("HIND_KM").setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(number("HIND").has_value(), c.price.has_value()) << c.typed;
        EXPECT_EQ(number("HIND_KM").has_value(), c.priceWithVat.has_value()) << c.typed;
        if (c.price) {
            EXPECT_NEAR(*number("HIND"), *c.price, 1e-9) << c.typed;
            EXPECT_NEAR(*number("HIND_KM"), *c.priceWithVat, 1e-9) << c.typed;
            // Nobody typed a currency: entering the price filled it in.
            EXPECT_EQ(price("VAL_KOOD").AsString(), QStringLiteral("EUR")) << c.typed;
        }
        // Drops the row, so each case starts from a fresh one and nothing reaches the database.
        prices().Cancel();
    }
}

TEST_F(PartnerSpecialPrices, PriceWithVatFollowsThePriceAndTheArticleAndIsStored)
{
    openPrices(501);
    appendPrice(501, QStringLiteral("ART22"));
    // An expression is accepted here too: 2*50 gives 100, and with 22% VAT 122.
    price("HIND").setText(QStringLiteral("2*50"));
    EXPECT_NEAR(*number("HIND_KM"), 122, 1e-9);
    // A new article changes the rate but keeps the price of 100, so the price with VAT becomes 100
    // * 1.20 = 120, and plain 100 for ARTNO, which has no rate.
    price("ART_ID").setText(QStringLiteral("ART20"));
    EXPECT_EQ(price("KM_ID").AsInteger(), 902);
    EXPECT_NEAR(*number("HIND_KM"), 120, 1e-9);
    price("ART_ID").setText(QStringLiteral("ARTNO"));
    EXPECT_NEAR(*number("HIND_KM"), 100, 1e-9);
    // Goes back to the 22% article before saving, so the stored row is expected to show ART22 and
    // 122 again.
    price("ART_ID").setText(QStringLiteral("ART22"));
    price("MIN_KOGUS").setText(QStringLiteral("5+5"));
    prices().Post();
    // Commits while the price dataset stays open, since its current row is still read below.
    dm->trBaasAndmed.CommitRetaining();

    // The test never set this key, so a positive value shows that saving assigned one. It also
    // picks out this row among others that tests may have stored for partner 501.
    const int id = price("PA_AR_ER_ID").AsInteger();
    EXPECT_GT(id, 0);
    // The row as the database has it: stamped, with the article's data.
    EXPECT_EQ(price("ART_NIMI").AsString(), QStringLiteral("Kruvi"));
    EXPECT_EQ(price("YHIK").AsString(), QStringLiteral("tk"));
    EXPECT_EQ(price("PART_NIMI").AsString(), QStringLiteral("Kask"));
    EXPECT_NEAR(*number("HIND_KM"), 122, 1e-9);
    EXPECT_FALSE(price("MADE").IsNull());
    const QList<QVariantList> stored = rows(
        QStringLiteral("select PART_ID, ART_ID, HIND, VAL_KOOD, FIX_HIND, MIN_KOGUS, SOODUSTUS, MADE_BY "
                       "from PART_ART_ERIHIND where PA_AR_ER_ID = %1")
            .arg(id));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0][0].toInt(), 501);
    EXPECT_EQ(stored[0][1].toString(), QStringLiteral("ART22"));
    EXPECT_DOUBLE_EQ(stored[0][2].toDouble(), 100);
    EXPECT_EQ(stored[0][3].toString(), QStringLiteral("EUR"));
    EXPECT_EQ(stored[0][4].toInt(), 1);
    // The typed "5+5" was stored as its result, 10.
    EXPECT_DOUBLE_EQ(stored[0][5].toDouble(), 10);
    // A row with a price has no discount, and the column is empty rather than 0.
    EXPECT_TRUE(stored[0][6].isNull());
    EXPECT_FALSE(stored[0][7].toString().isEmpty());
}

// A row holds either a price or a discount: typing one clears the other together with whatever
// belongs to it.
TEST_F(PartnerSpecialPrices, DiscountAndFixedPriceReplaceEachOther)
{
    openPrices(501);
    appendPrice(501, QStringLiteral("ART20"));
    price("HIND").setText(QStringLiteral("10"));
    price("SOODUSTUS").setText(QStringLiteral("5"));
    // The discount of 5 has removed the price of 10, the price with VAT derived from it, and the
    // fixed price flag, which becomes empty and not 0.
    EXPECT_FALSE(number("HIND"));
    EXPECT_FALSE(number("HIND_KM"));
    EXPECT_TRUE(price("FIX_HIND").IsNull());
    EXPECT_DOUBLE_EQ(*number("SOODUSTUS"), 5);

    price("HIND").setText(QStringLiteral("7"));
    EXPECT_FALSE(number("SOODUSTUS"));
    EXPECT_EQ(price("FIX_HIND").AsInteger(), 1);
    // 7 * 1.20 = 8.4, by the 20% rate of ART20.
    EXPECT_NEAR(*number("HIND_KM"), 8.4, 1e-9);

    // A price whose flag was cleared is still saved as a fixed price.
    price("FIX_HIND").Clear();
    prices().Post();
    EXPECT_EQ(price("FIX_HIND").AsInteger(), 1);
}

TEST_F(PartnerSpecialPrices, APriceNeedsItsCurrencyADiscountDoesNot)
{
    openPrices(501);
    appendPrice(501, QStringLiteral("ART20"));
    price("HIND").setText(QStringLiteral("9"));
    // Has to come after the price is typed, because typing the price fills in the currency.
    price("VAL_KOOD").Clear();
    try {
        // Post must throw here. FAIL ends the test if it returns, and an exception of another type
        // is not caught by this handler.
        prices().Post();
        FAIL() << "a price without currency was saved";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Konkreetse erihinna korral tuleb määrata ka valuuta!"));
    }
    // The refused row is still being inserted with its values kept, so the test can add a currency
    // and post the same row again.
    EXPECT_EQ(prices().State(), db::DataSetState::Insert);
    // Any currency satisfies the check in Post: USD is not the base currency and is stored as
    // given.
    price("VAL_KOOD").setAsString(QStringLiteral("USD"));
    prices().Post();
    EXPECT_EQ(price("VAL_KOOD").AsString(), QStringLiteral("USD"));

    appendPrice(501, QStringLiteral("ART22"));
    // The comma is the decimal separator chosen in SetUp, so this is 12.5. With only a discount,
    // the price, currency and fixed price flag are all saved empty.
    price("SOODUSTUS").setText(QStringLiteral("12,5"));
    prices().Post();
    dm->trBaasAndmed.CommitRetaining();
    const QList<QVariantList> stored = rows(QStringLiteral(
        "select HIND, VAL_KOOD, FIX_HIND, SOODUSTUS from PART_ART_ERIHIND where PA_AR_ER_ID = %1")
                                                .arg(price("PA_AR_ER_ID").AsInteger()));
    // Stops the test here if the row is not found, because stored[0] is indexed below.
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored[0][0].isNull());
    EXPECT_TRUE(stored[0][1].isNull());
    EXPECT_TRUE(stored[0][2].isNull());
    EXPECT_DOUBLE_EQ(stored[0][3].toDouble(), 12.5);
}

// The base currency changes between 31.12.2010 (EEK) and 1.1.2011 (EUR), so the table tests both
// sides of that boundary. An invalid QDate stands for a row without a start date, which gets EUR.
TEST_F(PartnerSpecialPrices, CurrencyOfANewPriceIsTheBaseCurrencyOfItsStartDate)
{
    openPrices(501);
    const struct {
        QDate from;
        const char *currency;
    } cases[] = {
        { QDate(2010, 6, 1), "EEK" },
        { QDate(2010, 12, 31), "EEK" },
        { QDate(2011, 1, 1), "EUR" },
        { QDate(), "EUR" },
    };
    for (const auto &c : cases) {
        appendPrice(501, QStringLiteral("ART20"));
        // The start date must be in place before the price, because the currency is chosen at the
        // moment the price is typed.
        price("KEHTIV_ALATES").setAsDate(c.from);
        price("HIND").setText(QStringLiteral("3"));
        EXPECT_EQ(price("VAL_KOOD").AsString(), QString::fromLatin1(c.currency))
            << c.from.toString().toStdString();
        // A currency already there stays.
        price("VAL_KOOD").setAsString(QStringLiteral("SEK"));
        // Typing a price again would show an unconditional refill, as SEK is not a currency that
        // the table expects.
        price("HIND").setText(QStringLiteral("4"));
        EXPECT_EQ(price("VAL_KOOD").AsString(), QStringLiteral("SEK"));
        prices().Cancel();
    }
}

// Follows one special price through its life: created with two delivery terms, changed, saved
// unchanged, stripped of one term and finally deleted. The history queries are read before and
// after the deletion.
TEST_F(PartnerSpecialPrices, HistoryKeepsFormerVersionsRemovedRowsAndTheirDeliveryTerms)
{
    // The company seed has no delivery terms, so the two used here are inserted directly.
    companySql(QStringLiteral("INSERT INTO TARNE_T (TARNE_T_ID, NIMI) VALUES (801, 'A laost')"));
    companySql(QStringLiteral("INSERT INTO TARNE_T (TARNE_T_ID, NIMI) VALUES (802, 'B kohale')"));
    // The history is counted exactly below, so this test keeps to partner 502, for whom no other
    // test here stores prices.
    openPrices(502);
    db::Query &terms = md->SpecialPrices->quPartnEriHTarneTing;
    EXPECT_TRUE(terms.Active()); // opened with the special prices

    // A new special price is posted before its first delivery term.
    appendPrice(502, QStringLiteral("ART20"));
    price("HIND").setText(QStringLiteral("10"));
    // Appending the first term posts the pending price, which gives the term a saved row and key
    // to refer to. On the second pass the price is already in browse state.
    for (int term : { 801, 802 }) {
        terms.Append();
        EXPECT_EQ(prices().State(), db::DataSetState::Browse);
        field(terms, "TARNE_T_ID").setText(QString::number(term));
        terms.Post();
    }
    EXPECT_EQ(field(terms, "TARNE_T_NIMI").AsString(), QStringLiteral("B kohale"));
    EXPECT_FALSE(field(terms, "MADE").IsNull());
    const int id = price("PA_AR_ER_ID").AsInteger();
    EXPECT_EQ(field(terms, "PA_AR_ER_ID").AsInteger(), id);

    // A change keeps the former version; saving unchanged adds nothing.
    prices().Edit();
    price("HIND").setText(QStringLiteral("12"));
    prices().Post();
    // Edit and Post without a change must not create a version: the history is expected to hold 2
    // rows, not 3.
    prices().Edit();
    prices().Post();
    // Delete removes the current row, so the test must not go on unless term 801 has been found.
    ASSERT_TRUE(terms.Locate(QStringLiteral("TARNE_T_ID"), 801));
    terms.Delete();
    dm->trBaasAndmed.CommitRetaining();

    db::Query &history = md->SpecialPrices->quPartnEriHinnadAjalugu;
    db::Query &termHistory = md->SpecialPrices->quPartnEriHTarneTingAjal;
    history.ParamByName(QStringLiteral("PART_ID")).setAsInteger(502);
    history.Open();
    EXPECT_TRUE(termHistory.Active());
    ASSERT_EQ(rowCount(history), 2);
    const struct {
        double price, priceWithVat;
        // Versions come oldest first, and only the last one is current. Both prices carry 20% VAT:
        // 10 gives 12, and 12 gives 14.4.
        int current;
    } versions[] = { { 10, 12, 0 }, { 12, 14.4, 1 } };
    for (const auto &v : versions) {
        EXPECT_EQ(field(history, "PA_AR_ER_ID").AsInteger(), id);
        EXPECT_DOUBLE_EQ(*number(history, "HIND"), v.price);
        EXPECT_DOUBLE_EQ(*number(history, "HIND_KM"), v.priceWithVat);
        EXPECT_EQ(field(history, "KEHTIV").AsInteger(), v.current);
        EXPECT_TRUE(field(history, "DELETED").IsNull());
        EXPECT_EQ(field(history, "ART_NIMI").AsString(), QStringLiteral("Mutter"));
        history.Next();
    }
    // The loop left the history at its end, so it is moved back to a row before the term history
    // is read.
    history.First();
    ASSERT_EQ(rowCount(termHistory), 2);
    // Term 801 was deleted above, so its entry is marked deleted and no longer current, while 802
    // is still in force.
    EXPECT_EQ(field(termHistory, "TARNE_T_ID").AsInteger(), 801);
    EXPECT_EQ(field(termHistory, "KEHTIV").AsInteger(), 0);
    EXPECT_FALSE(field(termHistory, "DELETED").IsNull());
    termHistory.Next();
    EXPECT_EQ(field(termHistory, "TARNE_T_ID").AsInteger(), 802);
    EXPECT_EQ(field(termHistory, "KEHTIV").AsInteger(), 1);
    history.Close();
    EXPECT_FALSE(termHistory.Active());

    // A removed special price stays in the history with its delivery terms.
    ASSERT_TRUE(prices().Locate(QStringLiteral("PA_AR_ER_ID"), id));
    prices().Delete();
    dm->trBaasAndmed.CommitRetaining();
    history.Open();
    // Still two rows: the removal is marked on the latest version instead of being added as a
    // third.
    ASSERT_EQ(rowCount(history), 2);
    history.Last();
    EXPECT_EQ(field(history, "KEHTIV").AsInteger(), 0);
    EXPECT_DOUBLE_EQ(*number(history, "HIND"), 12);
    EXPECT_FALSE(field(history, "DELETED").IsNull());
    EXPECT_FALSE(field(history, "DELETED_BY").AsString().isEmpty());
    // The removal counts as the last change, so both stamps carry the same time.
    EXPECT_EQ(field(history, "LAST_CHANGE").AsDateTime(), field(history, "DELETED").AsDateTime());
    // With the price gone, term 802 is no longer current either, although it was never deleted by
    // itself.
    ASSERT_EQ(rowCount(termHistory), 2);
    for (termHistory.First(); !termHistory.Eof(); termHistory.Next())
        EXPECT_EQ(field(termHistory, "KEHTIV").AsInteger(), 0);
    history.Close();
    prices().Close();
    EXPECT_FALSE(terms.Active()); // closed with the special prices
}

TEST_F(PartnerSpecialPrices, DetailsFollowThePartnerAndAContractDiscountRefreshesIt)
{
    // The fixed key -1 stays clear of the positive keys that saved rows are expected to get.
    companySql(QStringLiteral("INSERT INTO PART_ART_ERIHIND (PA_AR_ER_ID, PART_ID, ART_ID, SOODUSTUS) "
                              "VALUES (-1, 503, 'ART22', 3)"));
    db::Query &partner = md->Partners->quPartner;
    partner.Open();
    ASSERT_TRUE(partner.Locate(QStringLiteral("PART_ID"), 501));
    // PART_ID is left unset on purpose: with the partner set open, the prices take it from the
    // current partner.
    prices().ParamByName(QStringLiteral("VAIKIMISI_RIIK")).setAsString(QStringLiteral("EE"));
    prices().Open();
    for (prices().First(); !prices().Eof(); prices().Next())
        EXPECT_EQ(price("PART_ID").AsInteger(), 501);
    // Moving to another partner is enough to reload the open prices, so the row inserted for 503
    // can be found without a new Open.
    ASSERT_TRUE(partner.Locate(QStringLiteral("PART_ID"), 503));
    ASSERT_TRUE(prices().Locate(QStringLiteral("PA_AR_ER_ID"), -1));
    EXPECT_DOUBLE_EQ(*number("SOODUSTUS"), 3);
    prices().Append();
    EXPECT_EQ(price("PART_ID").AsInteger(), 503); // from the partner
    prices().Cancel();

    db::Query &discounts = md->SpecialPrices->quPartLepSoodust;
    discounts.Open();
    int resets = 0;
    // Counts how often the partner set is refreshed. The lambda holds a reference to the local
    // counter, so the observer has to be removed before the test ends.
    const int observer = partner.addObserver([&resets](db::DataEvent e, int) {
        if (e == db::DataEvent::Reset) ++resets;
    });
    discounts.Append();
    EXPECT_EQ(field(discounts, "PART_ID").AsInteger(), 503);
    field(discounts, "LEPING_ID").setText(QStringLiteral("601"));
    field(discounts, "SOODUSTUS").setText(QStringLiteral("2,5"));
    field(discounts, "KEHTIV_ALATES").setAsDate(QDate(2024, 1, 1));
    discounts.Post();
    // Saving the discount refreshes the partner set once, and the set must still stand on partner
    // 503 afterwards.
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(partner.FieldByName(QStringLiteral("PART_ID"))->AsInteger(), 503);
    dm->trBaasAndmed.CommitRetaining();
    EXPECT_EQ(
        value(QStringLiteral("select count(*) from PART_LEP_SOODUST where PART_ID = 503 and LEPING_ID = 601 "
                             "and SOODUSTUS = 2.5"))
            .toInt(),
        1);

    // The discount has to be the current row again before Delete, which refreshes the partner a
    // second time and takes the counter from 1 to 2.
    ASSERT_TRUE(discounts.Locate(QStringLiteral("LEPING_ID"), 601));
    EXPECT_EQ(field(discounts, "LEPING_NIMI").AsString(), QStringLiteral("Raamleping"));
    discounts.Delete();
    EXPECT_EQ(resets, 2);
    partner.removeObserver(observer);
    dm->trBaasAndmed.CommitRetaining();
    EXPECT_EQ(value(QStringLiteral("select count(*) from PART_LEP_SOODUST where PART_ID = 503")).toInt(), 0);
}
