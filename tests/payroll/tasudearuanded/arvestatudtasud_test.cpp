/*
 * Checks the accrued pay report at three levels: the SQL built from a parameter record, the window
 * that runs it, and the dialog that fills the record. One company is seeded with a small,
 * hand-countable set of cards, and each test turns a record into statements, runs them and
 * compares whole result lines as text. The builder and the queries share the fixture's one
 * transaction, while the window is given nothing but the record and the pay kinds. Because
 * expectations are sums over the seed, a changed amount, state or group in the seed shifts
 * expected values in several tests.
 */
#include "payroll/tasudearuanded/arvestatudtasud.h"

#include "common/shell/helperfun.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <memory>

namespace accruedpaytest
{
namespace
{

// January 2037 (period 1) and February (period 2). Mari Tamm (1) has a
// confirmed main card 11, a confirmed additional card 12 and a deleted card
// 14 in January, and a confirmed card 21 in February; Jüri Kask (2) an
// unconfirmed card 13 in January. The pay kinds KUUPALK (group
// "Põhipalk"), PREEMIA (no group) and LISA (group "Muu", whose formula
// has the group "Lisatasud"). Work units: PAKK in groups "A;B", O'K (an
// apostrophe in the code) in "A", TK in "b " (the same group as "B"), X in
// none. Orders 31 and 32 pay card 11; order 33, deleted, card 12.
class AccruedPay : public companytest::ProgramSuite<AccruedPay>
{
public:
    // Collects the seed as a list of SQL statements, with a row that is referred to placed before
    // the rows that name it: persons and periods before cards, the formula before the row that
    // uses it, cards before the orders that pay them.
    static void makeCompanies()
    {
        QStringList seed;
        for (const auto &[id, first, last] : { std::tuple { 1, "Mari", "Tamm" }, { 2, "Jüri", "Kask" } }) {
            // The two names go in through one arg() call with two values, so both are put in place
            // in a single pass after the id has taken %1.
            seed << QStringLiteral("insert into ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) values "
                                   "(%1, 1, '%2 %3')")
                        .arg(id)
                        .arg(QString::fromUtf8(first), QString::fromUtf8(last));
            seed << QStringLiteral("insert into ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, "
                                   "TOOSUHE_ALATES, MUUDAT_JOUST_ALATES) values (%1, 1, 0, '%2', '%3', "
                                   "'2030-01-01', '2030-01-01')")
                        .arg(id)
                        .arg(QString::fromUtf8(first), QString::fromUtf8(last));
        }
        seed << QStringLiteral("insert into PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP) values (1, "
                               "'2037-01-01', '2037-01-31')");
        seed << QStringLiteral("insert into PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP) values (2, "
                               "'2037-02-01', '2037-02-28')");
        seed << QStringLiteral(
            "insert into PALGA_PAKETID (PALGA_PAKETID_ID, PALGA_PAKETID_NIMI) values (1, 'P')");
        // The formula's group "Lisatasud" differs on purpose from the group "Muu" that kinds()
        // gives LISA, so a column title shows which of the two was used.
        seed << QStringLiteral(
            "insert into PALGA_VALEMID (PALGA_VALEMID_ID, PALGA_PAKETID_ID, PALGA_VALEMID_NIMI, VALEM, "
            "TOOTASU_LIIGID_KOOD, VAL_KOOD, KEHTIV_ALATES, SELGITUS_AK_REAL, PALGA_ARU_GR_ID) values (1, 1, "
            "'Lisa', '30', 'LISA', 'EUR', '2030-01-01', 'Lisa', 'Lisatasud')");
        // The code is pasted between quotes, so its apostrophe is already doubled here. The group
        // brings its own quotes, so that X can get a real SQL null and not the text 'null'.
        for (const auto &[code, group] :
            { std::pair { "PAKK", "'A;B'" }, { "O''K", "'A'" }, { "TK", "'b '" }, { "X", "null" } })
            seed << QStringLiteral("insert into TOO_YHIKUD (TOO_YHIK_KOOD, TOO_YHIK_NIMI, TOO_YHIK_LYHEND, "
                                   "TOO_YHIK_ARU_GR_ID) values ('%1', 'Ühik', 'tk', %2)")
                        .arg(QLatin1String(code), QLatin1String(group));
        // January's counts: Mari has A = 2 (PAKK) + 3 (O'K) = 5 and B = 2 (PAKK) + 5 (TK) = 7,
        // PAKK counting in both groups; Jüri has B = 1 and no A. The 7 units of X belong to no
        // group and must show up in no column.
        for (const auto &[id, code, person, count] : { std::tuple { 1, "PAKK", 1, 2 }, { 2, "O''K", 1, 3 },
                 { 3, "TK", 1, 5 }, { 4, "X", 1, 7 }, { 5, "TK", 2, 1 } })
            seed << QStringLiteral("insert into TEHTUD_TOOYHIKUID (TTY_ID, TOO_YHIK_KOOD, I_K_ID, TTY_KOGUS, "
                                   "P_PER_ID) values (%1, '%2', %3, %4, 1)")
                        .arg(id)
                        .arg(QLatin1String(code))
                        .arg(person)
                        .arg(count);
        // Hours exist for Mari in January alone, so Jüri's hour columns come out as NULL; the half
        // hour shows that fractions survive.
        seed << QStringLiteral(
            "insert into TOOAEG_KOKKU (I_K_ID, P_PER_ID, TG_NORM_TUNDE, TA_KOKKU_TUNDE) values "
            "(1, 1, 168, 160.5)");
        // The head id also serves as the card number, since %1 stands twice in the statement below
        // and arg() replaces every occurrence of the lowest marker.
        const struct {
            int head, period, person, extra;
        } cards[] = { { 11, 1, 1, 0 }, { 12, 1, 1, 1 }, { 13, 1, 2, 0 }, { 14, 1, 1, 0 }, { 21, 2, 1, 0 } };
        for (const auto &c : cards)
            seed << QStringLiteral(
                "insert into PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, STATE, P_PER_ID, "
                "I_K_ID, LISAKAART, MAKSTA_KUUP) values (%1, %1, 0, %2, %3, %4, '2037-03-10')")
                        .arg(c.head)
                        .arg(c.period)
                        .arg(c.person)
                        .arg(c.extra);
        // Sums per card and pay kind, which must agree with the rows seeded next: PREEMIA on card
        // 11 is 200 = 150 + 50. Card 11 comes to 1230 and card 12 to 100, so Mari's January is
        // 1330; Jüri's 800 makes 2130. The 999 of deleted card 14 is odd enough to be noticed in
        // any total it slips into.
        const struct {
            int id, head;
            const char *kind;
            double sum;
        } totals[] = { { 1, 11, "KUUPALK", 1000 }, { 2, 11, "PREEMIA", 200 }, { 3, 11, "LISA", 30 },
            { 4, 12, "PREEMIA", 100 }, { 5, 13, "KUUPALK", 800 }, { 6, 14, "KUUPALK", 999 },
            { 7, 21, "KUUPALK", 1100 } };
        for (const auto &t : totals)
            seed << QStringLiteral(
                "insert into PALGA_AK_KOOND (PALGA_AK_KOOND_ID, PALGA_AK_HEAD_ID, "
                "TOOTASU_LIIGID_KOOD, VAL_KOOD, ARVESTATUD_VAL) values (%1, %2, '%3', 'EUR', "
                "%4)")
                        .arg(t.id)
                        .arg(t.head)
                        .arg(QLatin1String(t.kind))
                        .arg(t.sum);
        // Texts are written with doubled apostrophes and the formula as bare SQL, "null" or "1",
        // because both are pasted into the statement. Rows 2 and 3 differ in letter case alone and
        // must fall into one column of 200.
        const struct {
            int id, head;
            const char *kind, *text;
            double sum;
            const char *formula;
        } rows[] = {
            { 1, 11, "KUUPALK", "Kuupalk", 1000, "null" },
            { 2, 11, "PREEMIA", "O''Brieni boonus", 150, "null" },
            { 3, 11, "PREEMIA", "o''brieni BOONUS", 50, "null" },
            { 4, 11, "LISA", "Lisa", 30, "1" },
            { 5, 12, "PREEMIA", "Lisakaart", 100, "null" },
            { 6, 13, "KUUPALK", "Kuupalk", 800, "null" },
            { 7, 14, "KUUPALK", "Kuupalk", 999, "null" },
            { 8, 21, "KUUPALK", "Kuupalk", 1100, "null" },
        };
        for (const auto &r : rows)
            seed << QStringLiteral(
                "insert into PALGA_AK_READ (PALGA_AK_READ_ID, PALGA_AK_HEAD_ID, "
                "TOOTASU_LIIGID_KOOD, SUM_VAL, VAL_KOOD, SELGITUS, PALGA_VALEMID_ID) values "
                "(%1, %2, '%3', %4, 'EUR', '%5', %6)")
                        .arg(r.id)
                        .arg(r.head)
                        .arg(QLatin1String(r.kind))
                        .arg(r.sum)
                        .arg(QString::fromUtf8(r.text), QLatin1String(r.formula));
        // A card's rows are written before it is confirmed or deleted.
        seed << QStringLiteral("update PALGA_AK_HEAD set STATE = 2 where PALGA_AK_HEAD_ID = 14");
        // Card 13 is left out, which is what separates the two settings of onlyConfirmedCards:
        // January is 1330 with it and 2130 without.
        seed << QStringLiteral(
            "update PALGA_AK_HEAD set KINNITATUD = '2037-03-01' where PALGA_AK_HEAD_ID in (11, 12, 21)");
        // Orders 31 and 32 together pay card 11 in full, 1000 + 230 = 1230. Order 33 has state 2,
        // so card 12 must be listed with no order at all. The order rows point to a card by its
        // number, not by its head id.
        for (const auto &[order, state, card, sum] :
            { std::tuple { 31, 0, 11, 1000 }, { 32, 0, 11, 230 }, { 33, 2, 12, 100 } }) {
            seed << QStringLiteral(
                "insert into PALGAORDERI_HEAD (PALGAORDERI_HEAD_ID, PALGAORDERI_NR, STATE, "
                "I_K_ID, P_PER_ID, VAL_KOOD) values (%1, %1, %2, 1, 1, 'EUR')")
                        .arg(order)
                        .arg(state);
            seed << QStringLiteral(
                "insert into PALGAORDERI_READ (PALGAORDERI_READ_ID, PALGAORDERI_HEAD_ID, "
                "TOOTASU_LIIGID_KOOD, SUM_VAL, PALGA_AK_NR) values (%1, %1, 'KUUPALK', %2, "
                "%3)")
                        .arg(order)
                        .arg(sum)
                        .arg(card);
        }
        addCompany({ .code = QStringLiteral("ARVT"),
            .file = QStringLiteral("arvtasud.fdb"),
            .row = QStringLiteral("KASUTA_PALK = 1"),
            .seed = seed });
    }

protected:
    // The transaction is made after the base class has done its opening and is released in
    // closing() before the base class closes, so it does not outlive the database it was made on.
    void opened() override
    {
        companytest::ProgramSuite<AccruedPay>::opened();
        tr = std::make_unique<db::Transaction>(&dm->dbFirma);
    }
    void closing() override
    {
        // Building and reading may have left the transaction started, so it is ended here; the
        // null check covers a closing without a transaction.
        if (tr && tr->InTransaction()) tr->Commit();
        tr.reset();
        companytest::ProgramSuite<AccruedPay>::closing();
    }

    // Code to name and group, handed to the builder and the window by the caller. The three
    // entries cover three sources of a column title by row explanation: KUUPALK takes its kind's
    // group, PREEMIA has none and falls back to the row text, LISA is overruled by its formula's
    // group.
    static TArvTasuliigid kinds()
    {
        return { { QStringLiteral("KUUPALK"), { QStringLiteral("Kuupalk"), QStringLiteral("Põhipalk") } },
            { QStringLiteral("PREEMIA"), { QStringLiteral("Preemia"), QString() } },
            { QStringLiteral("LISA"), { QStringLiteral("Lisatasu"), QStringLiteral("Muu") } } };
    }

    // Every row of a statement, each value as text (numbers without
    // trailing zeros, NULL as "-"), the columns joined by "|".
    QStringList run(const QString &sql, const QList<TFilterParam> &params = {},
        const QList<std::pair<QString, QVariant>> &bound = {})
    {
        // The query runs in the same transaction the builder was given.
        db::Query q(&dm->dbFirma, tr.get());
        q.setSQL(sql);
        // These are the values the builder kept out of the statement text and returned beside it;
        // a statement is complete only together with them.
        for (const TFilterParam &p : params)
            q.ParamByName(p.name).setValue(p.value);
        for (const auto &[name, value] : bound)
            q.ParamByName(name).setValue(value);
        q.Open();
        QStringList out;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList cells;
            for (int i = 0; i < q.FieldCount(); ++i) {
                const db::Field *f = q.Fields(i);
                // QString::number() keeps six significant digits by default: 160.5 and 1330 print
                // as they are, but 1234567 would become 1.23457e+06, so larger fixture sums would
                // need another format.
                if (f->IsNull())
                    cells << QStringLiteral("-");
                else if (f->DataType() == db::FieldType::Float)
                    cells << QString::number(f->AsFloat());
                else
                    cells << f->AsString().trimmed();
            }
            out << cells.join(QLatin1Char('|'));
        }
        q.Close();
        return out;
    }

    QStringList persons(const TArvestatudTasudSql &sql, int period)
    {
        // The period and the currency are bound by the caller on top of the statement's own
        // parameters, which is why one built statement can be read for any period.
        return run(sql.isikud, sql.isikuteParams,
            { { QStringLiteral("P_PER_ID"), period },
                { QStringLiteral("VAL_KOOD"), QStringLiteral("EUR") } });
    }

    // A record whose periods come from the typed filter. The mode picks the pay kind columns: 0
    // none, 1 by code, 2 by name, 3 by row explanation.
    static TPalgaPerArvutParams record(
        const char *filter, bool confirmedOnly, int mode = 0, bool separately = false)
    {
        TPalgaPerArvutParams p;
        p.freeTextMode = true;
        p.periodFilterText = QLatin1String(filter);
        p.onlyConfirmedCards = confirmedOnly;
        p.payKindCrossTab = mode;
        p.cardsSeparately = separately;
        return p;
    }

    // Pairs each extra column's field name with its title, in the builder's order, so a comparison
    // also catches columns that change places.
    static QStringList titles(const TArvestatudTasudSql &sql)
    {
        QStringList out;
        for (const TArvLisaVeerg &c : sql.lisaVeerud)
            out << c.nimi + QLatin1Char('=') + c.pealkiri;
        return out;
    }

    std::unique_ptr<db::Transaction> tr;
};

} // namespace

TEST_F(AccruedPay, PeriodsAndPersonsSumTheValidCardsOfTheFilter)
{
    // Each case pairs the expected period lines with January's person lines. The filter " 1 "
    // shows that blanks around a number are accepted, and period 7 gives no period line while
    // January's persons can still be read.
    const struct {
        const char *name;
        TPalgaPerArvutParams params;
        QStringList top, january;
    } cases[] = {
        { "all periods, confirmed cards", record("", true),
            { "1|01.01.2037|31.01.2037|EUR|1330", "2|01.02.2037|28.02.2037|EUR|1100" },
            { "1|1|-|Mari Tamm|1330|EUR" } },
        { "one period, every card", record(" 1 ", false), { "1|01.01.2037|31.01.2037|EUR|2130" },
            { "1|2|-|Jüri Kask|800|EUR", "1|1|-|Mari Tamm|1330|EUR" } },
        { "a range of periods", record("1..2", true),
            { "1|01.01.2037|31.01.2037|EUR|1330", "2|01.02.2037|28.02.2037|EUR|1100" },
            { "1|1|-|Mari Tamm|1330|EUR" } },
        { "a period that has no cards", record("7", true), {}, { "1|1|-|Mari Tamm|1330|EUR" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TArvestatudTasudSql sql = BuildArvestatudTasudSql(c.params, *tr, kinds());
        EXPECT_EQ(run(sql.aruanne), c.top);
        // The person statement is the period's whatever the filter.
        EXPECT_EQ(persons(sql, 1), c.january);
    }

    // One person chosen: the other's unconfirmed card is not counted.
    TPalgaPerArvutParams jyri = record("1", false);
    // Confirmed-only is off in this record because Jüri's one valid card is unconfirmed; with
    // Mari's 1330 gone, the period's 2130 falls to 800.
    jyri.selectionKind = 1;
    jyri.personId = 2;
    const TArvestatudTasudSql sql = BuildArvestatudTasudSql(jyri, *tr, kinds());
    // Field 4 of id|start|end|currency|sum is the sum. An empty result would give an empty string
    // here and fail the comparison without reading past the list.
    EXPECT_EQ(run(sql.aruanne).value(0).section(QLatin1Char('|'), 4), QStringLiteral("800"));
    EXPECT_EQ(persons(sql, 1), QStringList({ "1|2|-|Jüri Kask|800|EUR" }));

    // A filter that is no number filter is refused before any statement.
    EXPECT_THROW(BuildArvestatudTasudSql(record("1'; drop", true), *tr, kinds()), EAppError);
}

TEST_F(AccruedPay, TheCrossTabAddsHoursWorkUnitGroupsAndPayKinds)
{
    // Codes: the hours, A (PAKK and O'K), B (PAKK and TK, whose group is
    // "b "), then the pay kinds sorted.
    const TArvestatudTasudSql byCode = BuildArvestatudTasudSql(record("1", false, 1), *tr, kinds());
    // Numbering starts from 0 for each prefix: CTTY for work unit groups, CSUM for pay kinds.
    EXPECT_EQ(titles(byCode),
        QStringList({ "TG_NORM_TUNDE=Normtunnid", "TA_KOKKU_TUNDE=Tegelikud tunnid", "CTTY0=A", "CTTY1=B",
            "CSUM0=KUUPALK", "CSUM1=LISA", "CSUM2=PREEMIA" }));
    // Mari's tail reads hours 168 and 160.5, groups 5 and 7, total 1330, then KUUPALK 1000, LISA
    // 30 and PREEMIA 300 = 200 + 100 from both cards. Her hours and units are counted once
    // although she has two cards. Jüri's missing values stay NULL and do not turn into 0.
    EXPECT_EQ(persons(byCode, 1),
        QStringList({ "1|2|-|Jüri Kask|-|-|-|1|800|EUR|800|-|-",
            "1|1|-|Mari Tamm|168|160.5|5|7|1330|EUR|1000|30|300" }));
    // No work-unit code reaches the statement as text.
    EXPECT_FALSE(byCode.isikud.contains(QStringLiteral("O'K")));
    // The codes travel as bound parameters instead, so an apostrophe in a code cannot end a
    // literal early.
    EXPECT_FALSE(byCode.isikud.contains(QStringLiteral("'PAKK'")));

    // By name: the same columns titled with the kinds' names.
    const TArvestatudTasudSql byName = BuildArvestatudTasudSql(record("1", false, 2), *tr, kinds());
    // mid(4) skips the two hour columns and the two group columns, which the mode does not change.
    EXPECT_EQ(titles(byName).mid(4), QStringList({ "CSUM0=Kuupalk", "CSUM1=Lisatasu", "CSUM2=Preemia" }));
    EXPECT_EQ(persons(byName, 1), persons(byCode, 1));

    // By row explanation: the formula's group before the kind's, the
    // kind's before the explanation, explanations without regard to case.
    const TArvestatudTasudSql byRow = BuildArvestatudTasudSql(record("1", true, 3), *tr, kinds());
    // In this mode the sums come from the cards' rows, not from the totals per kind, since the
    // formula and the text are held on the row.
    EXPECT_TRUE(byRow.kaardiRead);
    EXPECT_EQ(titles(byRow).mid(4),
        QStringList({ "CSUM0=Lisakaart", "CSUM1=Lisatasud", "CSUM2=O'Brieni boonus", "CSUM3=Põhipalk" }));
    // Lisakaart 100, Lisatasud 30, O'Brieni boonus 150 + 50 = 200 and Põhipalk 1000 again make
    // 1330, so no row is lost or counted twice by the regrouping. Jüri is absent because this
    // record asks for confirmed cards.
    EXPECT_EQ(persons(byRow, 1), QStringList({ "1|1|-|Mari Tamm|168|160.5|5|7|1330|EUR|100|30|200|1000" }));

    // A choice on the person's card joins the card into every statement;
    // the keys and groups are those of the chosen persons only.
    TPalgaPerArvutParams workers = record("1", false, 3);
    // Both seeded persons match this pair of choices, so the joined card must neither drop a
    // person nor change the columns.
    workers.personType = 1;
    workers.boardMembership = 4;
    const TArvestatudTasudSql byWorkers = BuildArvestatudTasudSql(workers, *tr, kinds());
    EXPECT_EQ(titles(byWorkers), titles(BuildArvestatudTasudSql(record("1", false, 3), *tr, kinds())));
    EXPECT_EQ(persons(byWorkers, 1).size(), 2);
    TPalgaPerArvutParams others = workers;
    // This value matches nobody. The group and pay kind columns then vanish, the fixed hour
    // columns stay, and the statements must still be valid SQL that returns no lines.
    others.personType = 2;
    const TArvestatudTasudSql nobody = BuildArvestatudTasudSql(others, *tr, kinds());
    EXPECT_EQ(titles(nobody), QStringList({ "TG_NORM_TUNDE=Normtunnid", "TA_KOKKU_TUNDE=Tegelikud tunnid" }));
    EXPECT_TRUE(run(nobody.aruanne).isEmpty());
    EXPECT_TRUE(persons(nobody, 1).isEmpty());

    // Without work units in the periods there are no group columns.
    const TArvestatudTasudSql february = BuildArvestatudTasudSql(record("2", true, 1), *tr, kinds());
    // The hour columns stay even though no February hours are seeded; all work units belong to
    // January, and card 21 has the single kind KUUPALK.
    EXPECT_EQ(titles(february),
        QStringList({ "TG_NORM_TUNDE=Normtunnid", "TA_KOKKU_TUNDE=Tegelikud tunnid", "CSUM0=KUUPALK" }));
}

TEST_F(AccruedPay, CardsSeparatelyListEachCardWithItsOrders)
{
    // With cards listed separately a line also carries the card's id, number, dates, payment date
    // and additional-card flag, and ends with its orders. Mari's 1330 splits into 1230 on card 11
    // and 100 on card 12.
    const TArvestatudTasudSql sql = BuildArvestatudTasudSql(record("1", true, 1, true), *tr, kinds());
    // The additional card shows no hours and no work units; a card without
    // dates of its own shows its period's; only valid orders are named.
    EXPECT_EQ(persons(sql, 1),
        QStringList(
            { "1|1|-|Mari Tamm|11|11|01.01.2037|31.01.2037|10.03.2037|0|168|160.5|5|7|1230|EUR|1000|30|"
              "200|31;32",
                "1|1|-|Mari Tamm|12|12|01.01.2037|31.01.2037|10.03.2037|1|-|-|-|-|100|EUR|-|-|100|-" }));

    // The rows of one card only.
    const auto rows = [&](const TArvestatudTasudSql &s, int head) {
        // Values for the detail statement of Mari's January.
        QList<std::pair<QString, QVariant>> bound = { { QStringLiteral("I_K_ID"), 1 },
            { QStringLiteral("P_PER_ID"), 1 }, { QStringLiteral("VAL_KOOD"), QStringLiteral("EUR") } };
        // The statement built for separate cards takes the card's id as well; a head of 0 means
        // the statement covers all the person's cards in the period and gets no such value.
        if (head) bound.append({ QStringLiteral("PALGA_AK_HEAD_ID"), head });
        return run(s.read, {}, bound);
    };
    EXPECT_EQ(rows(sql, 12), QStringList({ "PREEMIA|-|100" }));
    // By explanation a pay kind splits by its rows' texts, whatever their
    // case.
    const TArvestatudTasudSql byRow = BuildArvestatudTasudSql(record("1", true, 3), *tr, kinds());
    // Mode 3 adds the explanation as a fourth value. The lines cover both of Mari's cards: 1000 +
    // 30 + 100 + 200 = 1330.
    EXPECT_EQ(rows(byRow, 0),
        QStringList({ "KUUPALK|-|1000|Kuupalk", "LISA|-|30|Lisa", "PREEMIA|-|100|Lisakaart",
            "PREEMIA|-|200|o'brieni BOONUS" }));
}

TEST_F(AccruedPay, TheWindowShowsThePeriodLineTheGridsAndOpensACard)
{
    // The window works on this very record: the filter changed further down takes effect at the
    // next RunReport(). The record is declared before the window and so outlives it.
    TPalgaPerArvutParams params = record("", true, 1, true);
    auto window = std::make_unique<TfmArvestatudTasudAru>(nullptr, params);
    // Set before RunReport(), as the pay kind names shown in the detail grid and the column
    // choices come from it.
    window->Tasuliigid = kinds();
    int opened = 0;
    // Stands in for opening a card and records the head id it is asked for.
    window->AvaKaart = [&](int head) { opened = head; };
    window->RunReport();
    // An assertion that stops the test, since item(0) is used right after it.
    ASSERT_EQ(window->lbAruParams->count(), 1);
    EXPECT_EQ(window->lbAruParams->item(0)->text(), QStringLiteral("Periood: kogu"));
    ASSERT_EQ(window->quAruanne->RecordCount(), 2);
    // The two lines are Mari's cards 11 and 12 in January, the period the cursor stands on after
    // the report has run.
    EXPECT_EQ(window->quIsikud->RecordCount(), 2);
    EXPECT_EQ(window->quIsikud->FieldByName(QStringLiteral("CTTY1"))->DisplayLabel, QStringLiteral("B"));
    EXPECT_EQ(window->quAruandeRead->FieldByName(QStringLiteral("TOOTASU_LIIGID_NIMI"))->Text(),
        QStringLiteral("Kuupalk"));
    EXPECT_FALSE(window->quIsikud->FieldByName(QStringLiteral("EXT_I_K_ID"))->Visible);

    // February and back: the bound work-unit codes still count.
    window->quAruanne->Next();
    // Moving the period line makes the person lines follow; 1100 is card 21.
    EXPECT_EQ(window->quIsikud->FieldByName(QStringLiteral("ARVESTATUD_VAL"))->AsFloat(), 1100);
    window->quAruanne->First();
    EXPECT_EQ(window->quIsikud->FieldByName(QStringLiteral("CTTY0"))->AsFloat(), 5);
    // The second line is card 12, whose single PREEMIA row is what the detail then holds and whose
    // id the double click must pass on.
    window->quIsikud->Next();
    EXPECT_EQ(window->quAruandeRead->RecordCount(), 1);
    window->DBGrid2DblClick();
    EXPECT_EQ(opened, 12);

    // One period is named by its dates.
    params.periodFilterText = QStringLiteral("2");
    // Running again in the same window replaces the parameter lines, so the period is still found
    // at item 0.
    window->RunReport();
    EXPECT_EQ(window->lbAruParams->item(0)->text(), QStringLiteral("Periood: 01.02.2037-28.02.2037"));
}

TEST_F(AccruedPay, TheDialogStoresItsChoicesAndLeavesThemOnCancel)
{
    TPalgaPerArvutParams params;
    params.periodRequired = false;
    params.freeTextMode = true;
    {
        TdlgArvestatudTasudAruParams dialog(nullptr, params, {});
        // Nothing has set the record's confirmed-only choice yet, so the ticked box shows its
        // initial value.
        EXPECT_TRUE(dialog.cbAruPalgaDokAinultKinnitatud->isChecked());
        // The button's id in the group is the mode stored in payKindCrossTab, 3 being by row
        // explanation.
        dialog.TasuLiikRistTabel->button(3)->setChecked(true);
        dialog.cbAruPalgaDokEraldi->setChecked(true);
        dialog.cbAruPalgaDokAinultKinnitatud->setChecked(false);
        // Cancelling must leave the record alone although three widgets were changed; the checks
        // after the block read the record once the dialog is gone.
        dialog.btJata->click();
    }
    EXPECT_EQ(params.payKindCrossTab, 0);
    EXPECT_FALSE(params.cardsSeparately);
    {
        TdlgArvestatudTasudAruParams dialog(nullptr, params, {});
        dialog.TasuLiikRistTabel->button(3)->setChecked(true);
        dialog.cbAruPalgaDokEraldi->setChecked(true);
        dialog.cbAruPalgaDokAinultKinnitatud->setChecked(false);
        dialog.edPalgaPerFilt->setText(QStringLiteral("1..2"));
        // The click alone stores the choices and sets the result, so the dialog need not be run
        // modally.
        dialog.btOk->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(params.payKindCrossTab, 3);
    EXPECT_TRUE(params.cardsSeparately);
    EXPECT_FALSE(params.onlyConfirmedCards);
    EXPECT_EQ(params.periodFilterText, QStringLiteral("1..2"));
    // A typed range selects no single period, so the id stays 0 beside the stored text.
    EXPECT_EQ(params.periodId, 0);
}

} // namespace accruedpaytest
