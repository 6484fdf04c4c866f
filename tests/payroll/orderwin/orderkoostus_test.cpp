/*
 * Checks how a payroll total is split into parts, how an order's dates are validated, and how
 * unpaid pay-card sums are listed, edited and marked as paid. The first two are table-driven and
 * need no database; the others share a fixture that puts the same cards into one company before
 * each test. There Taida() fills Read with single sums, person totals and currency totals, and
 * SeaMaksame() spreads a typed amount over them. The last test goes the other way, from an order's
 * rows in the database back to the paid sums on the cards.
 */
#include "payroll/orderwin/orderkoostus.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/transaction.h"
#include "tests/support/installation/companysuite.h"

#include <cmath>
#include <memory>
#include <numeric>

namespace orderwintest
{
namespace
{

double sum(const QList<double> &xs)
{
    // The start value 0.0 makes accumulate add in double; a plain 0 would add in int and drop the
    // cents.
    return std::accumulate(xs.begin(), xs.end(), 0.0);
}

} // namespace

// Every split adds up to the total to the cent, whatever the shares; what
// rounding leaves over is on the largest share.
TEST(JaotaSumma, PartsAddUpToTheTotalWithTheRemainderOnTheLargest)
{
    // In "thirds" each part rounds to 33.33, which makes 99.99, and the missing cent goes to the
    // first of the equal shares. In "half of uneven shares" the exact parts are 166.665, 166.665
    // and 166.68; the first two come out as 166.66, so the third takes the cent left over and
    // becomes 166.69. When all shares are zero the whole total lands on the first.
    const struct {
        const char *name;
        double total;
        QList<double> shares;
        QList<double> parts;
    } cases[] = {
        { "thirds", 100, { 1, 1, 1 }, { 33.34, 33.33, 33.33 } },
        { "the largest takes the cent", 10, { 1, 2, 1 }, { 2.5, 5, 2.5 } },
        { "half of uneven shares", 500.01, { 333.33, 333.33, 333.36 }, { 166.66, 166.66, 166.69 } },
        { "a cent over three", 0.01, { 1, 1, 3 }, { 0, 0, 0.01 } },
        { "nothing to pay", 0, { 5, 7 }, { 0, 0 } },
        { "shares of nothing", 10, { 0, 0 }, { 10, 0 } },
        { "no shares", 10, {}, {} },
    };
    for (const auto &c : cases) {
        const QList<double> parts = orderwin::JaotaSumma(c.total, c.shares);
        // Fatal on purpose: the loop below indexes both lists by the size of one, so unequal sizes
        // have to end the test here.
        ASSERT_EQ(parts.size(), c.parts.size()) << c.name;
        for (int i = 0; i < parts.size(); ++i)
            EXPECT_NEAR(parts[i], c.parts[i], 1e-9) << c.name << " part " << i;
        // Without shares there is no part to carry the total, so 10 split over nothing gives an
        // empty list and the sum is not compared.
        if (!parts.isEmpty()) {
            EXPECT_NEAR(sum(parts), c.total, 1e-9) << c.name;
        }
    }
    // Many small shares, each rounding the same way: still the total.
    QList<double> shares;
    for (int i = 0; i < 97; ++i)
        shares << 10.0 / 3;
    // 1234.56 / 97 is about 12.727, so parts rounded to 12.73 would make 1234.81. The correction
    // is then 0.25 downwards, which shows that the remainder can be negative and larger than one
    // cent.
    EXPECT_NEAR(sum(orderwin::JaotaSumma(1234.56, shares)), 1234.56, 1e-9);
}

TEST(KontrolliKuupaevi, TheOrdersDatesAreCheckedInTheirOrder)
{
    // Both dates lie in 2026, so the rows built from them cannot trip the rule about the year;
    // that rule has its own row, with dates on either side of New Year 2011. A default QDate
    // stands for a date not filled in, which is accepted for the planned date only.
    const QDate d(2026, 11, 30), pay(2026, 12, 7);
    const struct {
        QDate dok, makse, maksta;
        const char *message;
    } cases[] = {
        { {}, pay, {}, "Dokumendi kuupäev on kohustuslik!" },
        { d, {}, {}, "Maksekuupäev on kohustuslik!" },
        { pay, d, {}, "Maksekuupäev ei saa olla väiksem dokumendi kuupäevast!" },
        { QDate(2010, 12, 30), QDate(2011, 1, 3), {},
            "Maksekuupäev aastas 2011 nõuab et ka dokumendi kuupäev oleks aastas 2011!" },
        { d, pay, pay.addDays(1), "Plaaniline maksekuupäev ei saa olla tegelikust maksekuupäevast suurem!" },
        { d, pay, d, "" },
        { d, pay, {}, "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(orderwin::KontrolliKuupaevi(c.dok, c.makse, c.maksta), QString::fromUtf8(c.message))
            << c.message;
}

// --- the unpaid sums of a company ------------------------------------------------------

class UnpaidSums : public companytest::ProgramSuite<UnpaidSums>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("PALK"),
            .file = QStringLiteral("palk.fdb"),
            .row = QStringLiteral("KASUTA_PALK = 1") });
    }

protected:
    void opened() override
    {
        companytest::ProgramSuite<UnpaidSums>::opened();
        palk = std::make_unique<TdmTooPalkFirma>(*dm);
    }
    void closing() override
    {
        // The reverse of opened(): palk was built on *dm, so it is released before the base class
        // closes.
        palk.reset();
        companytest::ProgramSuite<UnpaidSums>::closing();
    }
    void SetUp() override
    {
        // A fatal failure inside the base SetUp only returns from that function; this wrapper also
        // stops the inserts below from running on a half-prepared company.
        ASSERT_NO_FATAL_FAILURE(companytest::ProgramSuite<UnpaidSums>::SetUp());
        // SetUp runs before each test and the pay kinds are not deleted in between, so they are
        // updated or inserted; a plain insert would collide the second time.
        for (const char *kind : { "KUUPALK", "PREEMIA" })
            commonSql(QStringLiteral("update or insert into TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_KOOD, "
                                     "TOOTASU_LIIGID_NIMI, POTENTSIAALNE) values ('%1', '%1', 0)")
                          .arg(QLatin1String(kind)));
        // The one kind with POTENTSIAALNE = 1. Row 115 uses it, and its 999 must not reach the
        // list or the totals.
        commonSql(QStringLiteral("update or insert into TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_KOOD, "
                                 "TOOTASU_LIIGID_NIMI, POTENTSIAALNE) values ('VOIMALIK', 'Võimalik', 1)"));
        // Rows that refer to others go first: sums point to cards, and cards to periods and
        // persons.
        for (const char *table : { "PALGA_AK_KOOND", "PALGA_AK_HEAD", "PALGA_PERIOODID", "ISIKUTE_POHI" })
            companySql(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        // Has to come after the periods are deleted and before the first card(), which writes this
        // id into every card.
        period
            = value(QStringLiteral("select UUS_P_PER_ID from UUS_PALGA_PER('2037-03-01', '2037-03-31', 0)"))
                  .toInt();
        for (const auto &[id, name] : { std::pair { 1, "Mari Tamm" }, { 2, "Jüri Kask" } })
            companySql(QStringLiteral("insert into ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) values "
                                      "(%1, 1, '%2')")
                           .arg(id)
                           .arg(QString::fromUtf8(name)));
        // Mari: a confirmed card with three thirds of a salary and a bonus
        // in dollars; Jüri: a confirmed card half paid, and an unconfirmed
        // one that is not offered.
        card(11, 1, true);
        // Row ids are the card's id plus a digit. Row 113 differs from 111 only in its object
        // code, which lets the last test see whether a payment finds the right one of the two.
        sumRow(111, 11, "KUUPALK", "EUR", 100, 0);
        sumRow(112, 11, "PREEMIA", "EUR", 100, 0);
        sumRow(113, 11, "KUUPALK", "EUR", 100, 0, "'OBJ'");
        sumRow(114, 11, "PREEMIA", "USD", 50, 0);
        sumRow(115, 11, "VOIMALIK", "EUR", 999, 0);
        card(12, 2, true);
        // 800 computed less 400 paid leaves 400 to offer, while row 122 is paid in full and drops
        // out.
        sumRow(121, 12, "KUUPALK", "EUR", 800, 400);
        sumRow(122, 12, "PREEMIA", "EUR", 200, 200);
        card(13, 2, false);
        sumRow(131, 13, "KUUPALK", "EUR", 700, 0);
    }

    // The card's number is the same as its id, so an order row can name card 11 by PALGA_AK_NR. A
    // NULL in KINNITATUD is what makes a card unconfirmed.
    void card(int id, int person, bool confirmed)
    {
        companySql(
            QStringLiteral("insert into PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, STATE, P_PER_ID, "
                           "I_K_ID, KINNITATUD) values (%1, %1, 0, %2, %3, %4)")
                .arg(id)
                .arg(period)
                .arg(person)
                .arg(confirmed ? QStringLiteral("CURRENT_TIMESTAMP") : QStringLiteral("NULL")));
    }
    // The object goes into the SQL as it stands so that it can be NULL; a real code must bring its
    // own quotes, as in "'OBJ'".
    void sumRow(int id, int card, const char *kind, const char *currency, double computed, double paid,
        const char *object = "NULL")
    {
        companySql(QStringLiteral("insert into PALGA_AK_KOOND (PALGA_AK_KOOND_ID, PALGA_AK_HEAD_ID, "
                                  "TOOTASU_LIIGID_KOOD, VAL_KOOD, ARVESTATUD_VAL, MAKSTUD_VAL, OBJKL_KOOD) "
                                  "values (%1, %2, '%3', '%4', %5, %6, %7)")
                       .arg(id)
                       .arg(card)
                       .arg(QLatin1String(kind), QLatin1String(currency))
                       .arg(computed)
                       .arg(paid)
                       .arg(QLatin1String(object)));
    }

    // Returns the index of the first matching row, or -1. Person 0 matches anyone, which also
    // finds a currency total, since that row carries person 0.
    int line(const orderwin::TPalgaOrderideKoostaja &k, int type, const QString &currency, int person = 0)
    {
        for (int i = 0; i < k.Read.size(); ++i)
            if (k.Read[i].tyyp == type && k.Read[i].valKood == currency
                && (person == 0 || k.Read[i].ikId == person))
                return i;
        return -1;
    }

    // Adds up rows of one type only: Read holds the sums next to their totals, so mixing types
    // would count the same money more than once.
    double toPay(const orderwin::TPalgaOrderideKoostaja &k, int type, const QString &currency, int person = 0)
    {
        double total = 0;
        for (const orderwin::TVaheRida &r : k.Read)
            if (r.tyyp == type && r.valKood == currency && (person == 0 || r.ikId == person))
                total += r.maksameVaart();
        return total;
    }

    std::unique_ptr<TdmTooPalkFirma> palk;
    int period = 0;
};

// Compares the whole list, order included: a person's sums (type 0), then the person's total (1),
// and after the last person the currency's total (2). For EUR that is 3 x 100 = 300 for Mari, 400
// for Jüri and 700 together; USD is never added to it.
TEST_F(UnpaidSums, EachCurrencyAndPersonHasItsTotalsAndOnlyWhatIsLeftToPay)
{
    orderwin::TPalgaOrderideKoostaja k(*palk);
    k.Taida();
    QStringList shape;
    for (const orderwin::TVaheRida &r : k.Read)
        shape << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(r.valKood)
                     .arg(r.tyyp)
                     .arg(r.ikId)
                     .arg(r.tasuliik)
                     .arg(r.jaak());
    // Paid sums, potential pay kinds and unconfirmed cards are not offered.
    EXPECT_EQ(shape,
        QStringList({ "EUR 0 1 KUUPALK 100", "EUR 0 1 KUUPALK 100", "EUR 0 1 PREEMIA 100", "EUR 1 1  300",
            "EUR 0 2 KUUPALK 400", "EUR 1 2  400", "EUR 2 0  700", "USD 0 1 PREEMIA 50", "USD 1 1  50",
            "USD 2 0  50" }));

    // A person of one currency only.
    k.IsikId = 2;
    k.Valuuta = QStringLiteral("EUR");
    k.Taida();
    // Jüri's one open sum, his total and the EUR total. The new filters work only through another
    // Taida(), which fills Read anew.
    ASSERT_EQ(k.Read.size(), 3);
    EXPECT_EQ(k.Read.first().isikNimi, QString::fromUtf8("Jüri Kask"));
}

// The steps build on each other: every typed amount changes the state the next one starts from,
// and the row indices taken at the start are used to the end.
TEST_F(UnpaidSums, TypedAmountsSpreadOverTheLinesToTheCent)
{
    orderwin::TPalgaOrderideKoostaja k(*palk);
    k.Taida();
    const int eur = line(k, orderwin::ValuutaKokku, QStringLiteral("EUR"));
    const int mari = line(k, orderwin::IsikKokku, QStringLiteral("EUR"), 1);
    const int first = line(k, orderwin::Summa, QStringLiteral("EUR"), 1);
    ASSERT_GE(eur, 0);

    // "kõik" on the currency total pays every line of it in full, and
    // nothing of the other currency.
    EXPECT_TRUE(k.SeaMaksame(eur, QString::fromUtf8("kõik")));
    EXPECT_DOUBLE_EQ(toPay(k, orderwin::Summa, QStringLiteral("EUR")), 700);
    EXPECT_DOUBLE_EQ(toPay(k, orderwin::Summa, QStringLiteral("USD")), 0);
    EXPECT_DOUBLE_EQ(k.Read[mari].maksameVaart(), 300);

    // A third less than all on a person's total: each line its share, the
    // lines adding up to the order's amount and the orders to the total.
    EXPECT_TRUE(k.SeaMaksame(mari, QStringLiteral("200,01")));
    EXPECT_DOUBLE_EQ(toPay(k, orderwin::Summa, QStringLiteral("EUR"), 1), 200.01);
    // Mari's 200.01 plus the 400 that Jüri still has from the "kõik" step: a change to one person
    // moves the currency total but not the other person.
    EXPECT_DOUBLE_EQ(k.Read[eur].maksameVaart(), 600.01);
    for (const orderwin::TVaheRida &r : k.Read)
        if (r.tyyp == orderwin::Summa && r.ikId == 1 && r.valKood == QLatin1String("EUR")) {
            // 200.01 / 3 is exactly 66.67, so no line should carry a remainder.
            EXPECT_NEAR(r.maksameVaart(), 66.67, 0.005);
        }

    // An uneven part of the currency total: the orders add up to it.
    EXPECT_TRUE(k.SeaMaksame(eur, QStringLiteral("333,33")));
    EXPECT_DOUBLE_EQ(toPay(k, orderwin::IsikKokku, QStringLiteral("EUR")), 333.33);
    EXPECT_DOUBLE_EQ(toPay(k, orderwin::Summa, QStringLiteral("EUR")), 333.33);

    // A line: more than is left is cut to it; no number or a negative one
    // changes nothing; "ei maksa" pays nothing.
    EXPECT_TRUE(k.SeaMaksame(first, QStringLiteral("1 000")));
    // The space is read as a thousands separator, so 1000 is typed, but only 100 is left on this
    // line.
    EXPECT_DOUBLE_EQ(k.Read[first].maksameVaart(), 100);
    for (const char *text : { "sada", "-5" })
        EXPECT_FALSE(k.SeaMaksame(first, QLatin1String(text))) << text;
    EXPECT_DOUBLE_EQ(k.Read[first].maksameVaart(), 100);
    EXPECT_TRUE(k.SeaMaksame(first, QStringLiteral("ei maksa")));
    EXPECT_DOUBLE_EQ(k.Read[first].maksameVaart(), 0);
    // Setting a single line also carries upwards: the person's total equals the sum of its lines
    // again.
    EXPECT_DOUBLE_EQ(k.Read[mari].maksameVaart(), toPay(k, orderwin::Summa, QStringLiteral("EUR"), 1));
}

// An order's valid rows pay the card's sums; deleted, they pay nothing.
TEST_F(UnpaidSums, TheCardsPaidSumsFollowTheOrdersValidRows)
{
    // SetUp does not clear the orders, so this test does it itself.
    companySql(QStringLiteral("delete from PALGAORDERI_HEAD"));
    companySql(
        QStringLiteral("insert into PALGAORDERI_HEAD (PALGAORDERI_HEAD_ID, PALGAORDERI_NR, STATE, I_K_ID) "
                       "values (31, 31, 0, 1)"));
    // Pays 60 of the 100 on row 113: card 11, kind KUUPALK, object OBJ. Row 111 lacks the object
    // and row 112 is of another kind, so both must stay at 0.
    companySql(
        QStringLiteral("insert into PALGAORDERI_READ (PALGAORDERI_READ_ID, PALGAORDERI_HEAD_ID, "
                       "TOOTASU_LIIGID_KOOD, SUM_VAL, PALGA_AK_NR, SUM_PALGA_AK_VAL, PALGA_AK_VAL_KOOD, "
                       "OBJKL_KOOD) values (1, 31, 'KUUPALK', 60, 11, 60, 'EUR', 'OBJ')"));
    const auto paid = [this](int id) {
        return value(
            QStringLiteral("select MAKSTUD_VAL from PALGA_AK_KOOND where PALGA_AK_KOOND_ID = %1").arg(id))
            .toDouble();
    };
    // Commits before returning, so that the separate select in paid() reads the finished result.
    const auto recount = [this] {
        db::Transaction t(&dm->dbFirma);
        t.ensureStarted();
        orderwin::UuendaOrderiKaardid(t, 31);
        t.Commit();
    };
    recount();
    // Only the sum of the same pay kind and dimensions.
    EXPECT_DOUBLE_EQ(paid(113), 60);
    EXPECT_DOUBLE_EQ(paid(111), 0);
    EXPECT_DOUBLE_EQ(paid(112), 0);
    // Only the order's state changes; its row of 60 is not touched. The paid sum must therefore be
    // worked out anew from valid orders, since merely adding to it would leave 60 or more.
    companySql(QStringLiteral("update PALGAORDERI_HEAD set STATE = 2 where PALGAORDERI_HEAD_ID = 31"));
    recount();
    EXPECT_DOUBLE_EQ(paid(113), 0);
}

} // namespace orderwintest
