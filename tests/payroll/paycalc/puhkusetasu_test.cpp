/*
 * Tests vacation pay from the split of a total into rows up to what the command leaves in the
 * company database. The split runs on plain numbers; the other tests open a seeded company and
 * read the tables or the returned text back, and those that write get their vacation record and
 * base kinds from one helper. A global module pointer and a global hook tie the program to the
 * fixture, so they are cleared before the fixture goes. The tests that write use persons of their
 * own, so rows left by one do not disturb another.
 */
#include "common/dbcore/maindata.h"
#include "payroll/paycalc/puhkusetasu.h"
#include "payroll/paydata/isikpuhkusele.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <memory>

namespace puhkusetasutest
{
namespace
{

QDate d(int year, int month, int day)
{
    return QDate(year, month, day);
}

// The split gets the total as an argument and must meet it to the cent, with one row per base
// amount in the order given. In the first case 600 × 10 / 150 is 40 and 300 × 10 / 150 is 20, so
// nothing is left to spread.
TEST(PuhkusetasuSummad, RowsAddUpToTheVacationPayShown)
{
    const struct {
        const char *name;
        QVector<double> base;
        int days, baseDays;
        double total;
        QVector<double> rows;
    } cases[] = {
        // 600 and 300 over 150 base days, 10 days paid: the day pay is 6.
        { "worked example", { 600, 300 }, 10, 150, 60, { 40, 20 } },
        // Three thirds of a cent: the cent left over goes to the first of
        // the largest rows.
        { "thirds", { 100, 100, 100 }, 1, 3, 100, { 33.34, 33.33, 33.33 } },
        // The total comes from the day pay rounded to cents (5.91 × 7), the
        // rows from the exact shares: 40.94 + 0.41 is two cents short.
        { "rounded day pay", { 10, 1000 }, 7, 171, 41.37, { 0.41, 40.96 } },
        { "no base days", { 600, 300 }, 10, 0, 0, { 0, 0 } },
    };
    // The last case has 0 base days, where amount × days / base days cannot be worked out; rows of
    // 0 are expected, still one for each base amount.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QVector<double> rows = PuhkusetasuSummad(c.base, c.days, c.baseDays, c.total);
        // Stops on a wrong count, as the loop below reads both lists with one index.
        ASSERT_EQ(rows.size(), c.rows.size());
        for (int i = 0; i < rows.size(); ++i)
            EXPECT_DOUBLE_EQ(rows[i], c.rows[i]) << i;
    }
}

// Persons 1-8 employed from 2020; January 2027 an open pay period,
// February 2027 a confirmed one. Pay kinds: PTKUU and PTLISA enter the
// vacation base and are paid as PTPUHK and PTPUHK2; PTMUU does not.
// Vacation kinds: POHI paid, PALGATA unpaid, both suspending the contract
// as PUHKUS. Person 3 has a sick leave in January; person 6 unconfirmed
// cards.
class Puhkusetasu : public companytest::ProgramSuite<Puhkusetasu>
{
public:
    // The company's own rows are gathered in seed and handed over with addCompany; the pay kinds
    // and their groups are written separately through commonSql.
    static void makeCompanies()
    {
        QStringList seed;
        // Each person gets two rows under one id: the card in version 1 and the name row of that
        // same version.
        for (int id = 1; id <= 8; ++id)
            seed << QStringLiteral(
                "insert into ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, TOOSUHE_ALATES, "
                "MUUDAT_JOUST_ALATES) values (%1, 1, 0, 'Isik', 'Nr%1', '2020-01-01', '2020-01-01')")
                        .arg(id)
                 << QStringLiteral(
                        "insert into ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) values (%1, 1, 'Isik "
                        "Nr%1')")
                        .arg(id);
        // P_PER_LOPETATUD tells the two periods apart: 0 keeps January open, 1 makes February the
        // confirmed one that a refusal case needs.
        seed << QStringLiteral("insert into PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP, "
                               "P_PER_LOPETATUD) values (1, '2027-01-01', '2027-01-31', 0)")
             << QStringLiteral("insert into PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP, "
                               "P_PER_LOPETATUD) values (2, '2027-02-01', '2027-02-28', 1)")
             << QStringLiteral(
                    "insert into PUHKUSE_LIIGID (PUHKUSE_LIIK_KOOD, PUHKUSE_LIIK_NIMI, ON_TASUSTATUD, "
                    "ON_KORRALINE, TL_PEAT_LIIK_KOOD) values ('POHI', 'Põhipuhkus', 1, 1, 'PUHKUS')")
             << QStringLiteral(
                    "insert into PUHKUSE_LIIGID (PUHKUSE_LIIK_KOOD, PUHKUSE_LIIK_NIMI, ON_TASUSTATUD, "
                    "ON_KORRALINE, TL_PEAT_LIIK_KOOD) values ('PALGATA', 'Palgata', 0, 0, 'PUHKUS')")
             << QStringLiteral("insert into TL_PEATUMISED (I_K_ID, TL_PEAT_LIIK_KOOD, TL_P_ALGUS, TL_P_LOPP) "
                               "values (3, 'HAIGUS', '2027-01-12', '2027-01-14')");
        // Person 6: an unconfirmed card of January with vacation-base pay,
        // one whose base rows come to 0, one with other pay only and a
        // confirmed one.
        const struct {
            // Serves as both the id and the number of the card. Rows of one card must stand next
            // to each other, since the loop compares with the previous row to decide on a new
            // head.
            int head;
            // SQL text that goes in without further quoting, so the date carries its own quotes
            // and nullptr is turned into null.
            const char *confirmed;
            const char *kind;
            double amount;
        } koond[] = {
            { 61, nullptr, "PTKUU", 500 },
            { 61, nullptr, "PTLISA", 25.5 },
            { 62, nullptr, "PTKUU", 100 },
            { 62, nullptr, "PTLISA", -100 },
            { 63, nullptr, "PTMUU", 300 },
            { 64, "'2027-02-05'", "PTKUU", 700 },
        };
        // id is raised before use, so the totals rows start at 9001. last starts at 0, which is no
        // card's number, so the first row makes a head.
        int id = 9000, last = 0;
        for (const auto &k : koond) {
            // A head is inserted at the first row of its card: 61 stands twice in the list but
            // gives one head and two totals rows. 61 is the ordinary card, 62 to 64 are extra
            // cards.
            if (k.head != last)
                seed << QStringLiteral(
                    "insert into PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, STATE, P_PER_ID, "
                    "I_K_ID, LISAKAART, KINNITATUD) values (%1, %1, 0, 1, 6, %2, %3)")
                            .arg(k.head)
                            .arg(k.head == 61 ? 0 : 1)
                            .arg(k.confirmed ? QLatin1String(k.confirmed) : QLatin1String("null"));
            last = k.head;
            seed << QStringLiteral(
                "insert into PALGA_AK_KOOND (PALGA_AK_KOOND_ID, PALGA_AK_HEAD_ID, "
                "TOOTASU_LIIGID_KOOD, VAL_KOOD, ARVESTATUD_VAL) values (%1, %2, '%3', 'EUR', %4)")
                        .arg(++id)
                        .arg(k.head)
                        .arg(QLatin1String(k.kind))
                        .arg(k.amount);
        }
        addCompany({ .code = QStringLiteral("PTASU"),
            .file = QStringLiteral("ptasu.fdb"),
            .row = QStringLiteral("KASUTA_PALK = 1"),
            .seed = seed });

        // The group carries the flag that matters here, SISALDUB_PUHKUSES: kinds under PTALUS
        // count for the vacation base, kinds under PTMUU do not. The statement may also meet a row
        // that is already there, which it then updates.
        commonSql(QStringLiteral(
            "update or insert into TOOTASU_LIIGID_PSEAD (TOOTASU_LIIGID_PSEAD_KOOD, "
            "TTLPS_NIMI, SISALDUB_KESKMISES, SISALDUB_PUHKUSES) values ('PTALUS', 'Alus', 1, 1)"));
        commonSql(QStringLiteral(
            "update or insert into TOOTASU_LIIGID_PSEAD (TOOTASU_LIIGID_PSEAD_KOOD, "
            "TTLPS_NIMI, SISALDUB_KESKMISES, SISALDUB_PUHKUSES) values ('PTMUU', 'Muu', 0, 0)"));
        // Code, group and vacation-pay kind. The third is SQL text, quoted where it is a code, so
        // that null can be written as null.
        const char *const kinds[][3] = {
            { "PTKUU", "PTALUS", "'PTPUHK'" },
            { "PTLISA", "PTALUS", "'PTPUHK2'" },
            { "PTMUU", "PTMUU", "null" },
            { "PTPUHK", "PTMUU", "null" },
            { "PTPUHK2", "PTMUU", "null" },
        };
        // Runs after the two groups above, whose codes these rows name.
        for (const auto &k : kinds)
            commonSql(QStringLiteral("update or insert into TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_KOOD, "
                                     "TOOTASU_LIIGID_NIMI, TOOTASU_LIIGID_PSEAD_KOOD, PUHKUSE_TASULIIK, "
                                     "TTLS_KULUKONTO) values ('%1', '%1', '%2', %3, '5010')")
                          .arg(QLatin1String(k[0]), QLatin1String(k[1]), QLatin1String(k[2])));
    }

protected:
    // The base class opens first, then the pay module is built on dm. palk owns the module;
    // dmTooPalkFirma only borrows it.
    void opened() override
    {
        companytest::ProgramSuite<Puhkusetasu>::opened();
        palk = std::make_unique<TdmTooPalkFirma>(*dm);
        dmTooPalkFirma = palk.get();
        // In place of a window, the hook notes the head id it is called with. It captures this and
        // would dangle if it outlived the fixture.
        AvaPuhkusetasuKaart = [this](int head) { avatud << head; };
    }
    // Undoes opened in reverse: the globals are cleared while the module still lives, then the
    // module goes, and the base class closes last because the module was built on dm.
    void closing() override
    {
        AvaPuhkusetasuKaart = nullptr;
        dmTooPalkFirma = nullptr;
        palk.reset();
        companytest::ProgramSuite<Puhkusetasu>::closing();
    }

    // The record as the command leaves it for a paid vacation of 10 days
    // on 150 base days of 900, and the base kinds as the engine leaves them.
    TIsikPuhkuseleParams paid(int person, const QDate &start)
    {
        // The list is set anew on each call, so a change one case makes to an entry is gone in the
        // next. PTMUU earned 500 but counts 0 for the base; the other two give 600 + 300 = 900.
        palk->tamPTAlusTasud.read = {
            { QStringLiteral("PTKUU"), 600, 600, QStringLiteral("PTPUHK"), {}, {}, 1, 1 },
            { QStringLiteral("PTMUU"), 500, 0, {}, {}, {}, 0, 0 },
            { QStringLiteral("PTLISA"), 300, 300, QStringLiteral("PTPUHK2"), {}, {}, 1, 1 },
        };
        TIsikPuhkuseleParams p;
        p.IsikId = person;
        p.PuhkuseLiik = QStringLiteral("POHI");
        p.PerAlgus = start;
        // Both ends count, so 9 days after the start makes the 10 days of PuhkusePaevi.
        p.PerLopp = start.addDays(9);
        p.PuhkTasuArvutKuup = start.addDays(-2);
        p.TasuMakseKuup = start.addDays(-2);
        p.Alus = QStringLiteral("Avaldus");
        p.Selgitus = QStringLiteral("Suvi");
        p.OnTasustatud = true;
        p.OnKorraline = true;
        // These amounts are set by hand and have to agree with the base: 900 / 150 is 6 a day, and
        // 6 × 10 is the 60 of Puhkusetasu.
        p.PaevaTasu = 6;
        p.PuhkusePaevi = 10;
        p.AlusPaevi = 150;
        p.Puhkusetasu = 60;
        p.ValKood = QStringLiteral("EUR");
        return p;
    }

    // Works for tables that have an I_K_ID column. With select * the order of columns is the
    // table's, so the callers look at the count of rows alone.
    QList<QVariantList> written(int person, const char *table)
    {
        return rows(
            QStringLiteral("select * from %1 where I_K_ID = %2").arg(QLatin1String(table)).arg(person));
    }

    std::unique_ptr<TdmTooPalkFirma> palk;
    // Head ids in the order the hook got them; empty means that no card was to be opened.
    QList<int> avatud;
};

TEST_F(Puhkusetasu, TheCardPaysEachBaseKindAndTheVacationKeepsItsNumber)
{
    TIsikPuhkuseleParams p = paid(1, d(2027, 1, 11));
    // The command writes the card's number back into p, and the head is then looked up by that
    // number.
    ASSERT_TRUE(LisaPuhkusetasu(*palk, p, palk->GetTransaction()));
    EXPECT_TRUE(script().shown().empty()) << script().texts().join('\n').toStdString();
    ASSERT_GT(p.PalgaAkNr, 0);

    const auto heads
        = rows(QStringLiteral("select PALGA_AK_HEAD_ID, STATE, LISAKAART, P_PER_ID, P_PER_ALGUS_ERI, "
                              "P_PER_LOPP_ERI, MAKSTA_KUUP from PALGA_AK_HEAD where PALGA_AK_NR = %1")
                   .arg(p.PalgaAkNr));
    ASSERT_EQ(heads.size(), 1);
    // STATE, LISAKAART and P_PER_ID: a valid extra card in the period of January.
    EXPECT_EQ(heads[0].mid(1, 3), (QVariantList { 0, 1, 1 }));
    // The card keeps the vacation's own dates, 11 to 20 January, beside the period of the whole
    // month.
    EXPECT_EQ(heads[0][4].toDate(), d(2027, 1, 11));
    EXPECT_EQ(heads[0][5].toDate(), d(2027, 1, 20));
    EXPECT_EQ(heads[0][6].toDate(), d(2027, 1, 9));
    EXPECT_EQ(avatud, QList<int> { heads[0][0].toInt() });

    // Sorted by amount, so the row of 40 comes before the row of 20 whatever ids they got.
    const auto cardRows
        = rows(QStringLiteral("select TOOTASU_LIIGID_KOOD, SUM_VAL, VAL_KOOD, TOOTASU_LIIK_ALUS, "
                              "SELGITUS, MASINA_TEHTUD, KORDUB_PERIOODIDES from PALGA_AK_READ "
                              "where PALGA_AK_HEAD_ID = %1 order by SUM_VAL desc")
                   .arg(heads[0][0].toInt()));
    // Two rows for three base kinds: PTMUU has no share in the base and gets none.
    ASSERT_EQ(cardRows.size(), 2);
    EXPECT_EQ(cardRows[0][0].toString().trimmed(), QStringLiteral("PTPUHK"));
    EXPECT_DOUBLE_EQ(cardRows[0][1].toDouble(), 40.00);
    EXPECT_EQ(cardRows[0][3].toString().trimmed(), QStringLiteral("PTKUU"));
    // The card row puts the explanation before the basis; the comment of the suspension further
    // down has them the other way round.
    EXPECT_EQ(cardRows[0][4].toString(), QStringLiteral("Suvi Avaldus"));
    EXPECT_EQ(cardRows[0].mid(5), (QVariantList { 0, 0 }));
    EXPECT_EQ(cardRows[1][0].toString().trimmed(), QStringLiteral("PTPUHK2"));
    EXPECT_DOUBLE_EQ(cardRows[1][1].toDouble(), 20.00);
    EXPECT_EQ(cardRows[1][2].toString().trimmed(), QStringLiteral("EUR"));
    // The totals must agree with the rows of the card, 40 + 20.
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("select sum(ARVESTATUD_VAL) from PALGA_AK_KOOND where PALGA_AK_HEAD_ID = %1")
                  .arg(heads[0][0].toInt()))
            .toDouble(),
        60.00);

    const auto vacation
        = rows(QStringLiteral("select TEGELIK_PUHKUS_ID, PUHKUSE_LIIK_KOOD, T_P_ALGUS, T_P_LOPP, "
                              "T_P_ALUS, T_P_KOMMENT, PALGA_AK_NR from TEGELIK_PUHKUS where I_K_ID = 1"));
    ASSERT_EQ(vacation.size(), 1);
    EXPECT_EQ(vacation[0][1].toString().trimmed(), QStringLiteral("POHI"));
    EXPECT_EQ(vacation[0][2].toDate(), d(2027, 1, 11));
    EXPECT_EQ(vacation[0][4].toString(), QStringLiteral("Avaldus"));
    // The vacation is tied to its card by the card's number, not by the head id.
    EXPECT_EQ(vacation[0][6].toInt(), p.PalgaAkNr);
    const auto suspension
        = rows(QStringLiteral("select TL_PEAT_LIIK_KOOD, TL_P_ALGUS, TL_P_LOPP, TL_P_KOMMENT "
                              "from TL_PEATUMISED where TEGELIK_PUHKUS_ID = %1")
                   .arg(vacation[0][0].toInt()));
    ASSERT_EQ(suspension.size(), 1);
    // The kind of the suspension comes from TL_PEAT_LIIK_KOOD of the vacation kind POHI.
    EXPECT_EQ(suspension[0][0].toString().trimmed(), QStringLiteral("PUHKUS"));
    EXPECT_EQ(suspension[0][2].toDate(), d(2027, 1, 20));
    EXPECT_EQ(suspension[0][3].toString(), QStringLiteral("Avaldus Suvi"));
}

// The vacation row refused after the card was made (a kind the company
// does not know): neither the card nor the vacation nor a suspension stays.
TEST_F(Puhkusetasu, ARefusedVacationTakesItsCardBack)
{
    TIsikPuhkuseleParams p = paid(2, d(2027, 1, 11));
    p.PuhkuseLiik = QStringLiteral("EIOLE");
    // This failure comes out as an exception, unlike the refusals with a message, where the
    // command returns false.
    EXPECT_ANY_THROW(LisaPuhkusetasu(*palk, p, palk->GetTransaction()));
    // The number has to be taken back as well, or the record would name a card that is not in the
    // database.
    EXPECT_EQ(p.PalgaAkNr, 0);
    EXPECT_TRUE(avatud.isEmpty());
    for (const char *table : { "PALGA_AK_HEAD", "TEGELIK_PUHKUS", "TL_PEATUMISED" })
        EXPECT_TRUE(written(2, table).isEmpty()) << table;

    // The same vacation with its kind goes through afterwards.
    p.PuhkuseLiik = QStringLiteral("POHI");
    // The module must stay usable after the exception, and the counts of one below show that
    // nothing of the first attempt was written along with the second.
    EXPECT_TRUE(LisaPuhkusetasu(*palk, p, palk->GetTransaction()));
    EXPECT_EQ(written(2, "PALGA_AK_HEAD").size(), 1);
    EXPECT_EQ(written(2, "TEGELIK_PUHKUS").size(), 1);
}

TEST_F(Puhkusetasu, RefusalsShowTheirReasonAndWriteNothing)
{
    // Person 4 can serve three cases because none may leave a row. The vacation of person 3, 11 to
    // 20 January, meets the sick leave of 12 to 14 January; 2030 has no period seeded, and the
    // message names the start of the vacation, not the pay date two days earlier.
    const struct {
        const char *name;
        int person;
        QDate start;
        bool kindWithoutVacationPay;
        const char *message;
    } cases[] = {
        { "overlapping suspension", 3, d(2027, 1, 11), false,
            "Isikul on perioodiga 11.01.2027...20.01.2027 kattuvaid töölepingu peatumisi:\r\n"
            "* 12.01.2027...14.01.2027, HAIGUS, " },
        { "base kind without its vacation-pay kind", 4, d(2027, 1, 11), true,
            "Puhkusetasu tasuliik väärtustamata (alustasuliik 'PTLISA')!" },
        { "no pay period", 4, d(2030, 1, 11), false, "Ei leia sobivat palgaperioodi kuupäevale 11.01.2030!" },
        { "confirmed pay period", 4, d(2027, 2, 8), false,
            "Palgaperiood 01.02.2027-28.02.2027 on kinnitatud!" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        script().clearShown();
        TIsikPuhkuseleParams p = paid(c.person, c.start);
        // Has to come after paid, which fills the list. Entry 2 is PTLISA; its kind becomes a
        // blank, not an empty text, and must still count as not set.
        if (c.kindWithoutVacationPay) palk->tamPTAlusTasud.read[2].puhkuseTasuliik = QStringLiteral(" ");
        EXPECT_FALSE(LisaPuhkusetasu(*palk, p, palk->GetTransaction()));
        EXPECT_EQ(script().texts(), QStringList { QString::fromUtf8(c.message) });
        EXPECT_TRUE(written(c.person, "PALGA_AK_HEAD").isEmpty());
        EXPECT_TRUE(written(c.person, "TEGELIK_PUHKUS").isEmpty());
    }
}

TEST_F(Puhkusetasu, AnUnpaidVacationIsWrittenWithoutACard)
{
    // The day pay of 6 and the total of 60 stay in the record, so it is not a zero sum that keeps
    // the card away.
    TIsikPuhkuseleParams p = paid(5, d(2027, 1, 4));
    p.PuhkuseLiik = QStringLiteral("PALGATA");
    p.OnTasustatud = false;
    // An empty basis must be stored as NULL, and the suspension's comment must then be the bare
    // explanation with no blank in front.
    p.Alus.clear();
    ASSERT_TRUE(LisaPuhkusetasu(*palk, p, palk->GetTransaction()));
    EXPECT_EQ(p.PalgaAkNr, 0);
    EXPECT_TRUE(written(5, "PALGA_AK_HEAD").isEmpty());
    const auto vacation = rows(QStringLiteral(
        "select T_P_ALUS, T_P_KOMMENT, PALGA_AK_NR, TEGELIK_PUHKUS_ID from TEGELIK_PUHKUS where I_K_ID = 5"));
    ASSERT_EQ(vacation.size(), 1);
    EXPECT_TRUE(vacation[0][0].isNull());
    EXPECT_EQ(vacation[0][1].toString(), QStringLiteral("Suvi"));
    EXPECT_TRUE(vacation[0][2].isNull());
    EXPECT_EQ(rows(QStringLiteral("select TL_P_KOMMENT from TL_PEATUMISED where TEGELIK_PUHKUS_ID = %1")
                       .arg(vacation[0][3].toInt())),
        (QList<QVariantList> { { QStringLiteral("Suvi") } }));
}

// Only the unconfirmed card whose vacation-base pay is not 0 is named; the
// window of February has nothing.
TEST_F(Puhkusetasu, UnconfirmedBaseCardsAreNamedOrAsked)
{
    // Given a text to fill, the check returns false and puts the cards there. Of the four cards of
    // January, 62 comes to 100 - 100 = 0, 63 holds other pay and 64 is confirmed; 61 is left with
    // 500 + 25.5, shown as 525,50.
    QString text;
    EXPECT_FALSE(
        KontrolliKinnitamataAlused(*palk, 6, palk->GetTransaction(), d(2026, 12, 31), d(2027, 1, 31), &text));
    EXPECT_EQ(text,
        QStringLiteral(
            "Isikul on osad varasemad puhkusetasu arvutust mõjutavad palgaarvestuskaardid kinnitamata:"
            "\r\n* Palga ak.nr: 61, Periood: 01.01.2027-31.01.2027, Summa: 525,50 EUR"));
    QString none;
    EXPECT_TRUE(
        KontrolliKinnitamataAlused(*palk, 6, palk->GetTransaction(), d(2027, 2, 1), d(2027, 2, 28), &none));
    EXPECT_TRUE(none.isEmpty());

    // Without the text argument the same finding is put as a question, and the answer becomes the
    // result: Yes gives true, No gives false.
    for (const int answer : { int(ui::mrNo), int(ui::mrYes) }) {
        script().clearShown();
        // Set before the call, because the box takes its answer while the check is running.
        script().answer(answer);
        EXPECT_EQ(
            KontrolliKinnitamataAlused(*palk, 6, palk->GetTransaction(), d(2026, 12, 31), d(2027, 1, 31)),
            answer == ui::mrYes);
        ASSERT_EQ(script().messages().size(), 1u);
        EXPECT_EQ(script().messages()[0].title, QStringLiteral("Hoiatus"));
        EXPECT_TRUE(
            script().messages()[0].text.endsWith(QStringLiteral("\r\n\r\nKas ikka soovite jätkata?")));
    }
}

// A month the person worked without a card of it counts its days and none
// of its pay: it is named. Person 6 has cards of January only, person 8
// none; before the employment nothing is missing.
TEST_F(Puhkusetasu, MonthsOfTheBaseWithoutACardAreNamed)
{
    const QString head = QStringLiteral(
        "Isikul puudub palgaarvestuskaart keskmise aluseks oleval kuul; selle päevad lähevad keskmisesse "
        "ilma tasuta:");
    // The window opens on 31 December 2026, yet the texts expected start with January. Each month
    // without a card gets a line of its own, in order of date.
    const struct {
        int person;
        QDate from, to;
        QString missing;
    } cases[] = {
        { 6, d(2026, 12, 31), d(2027, 2, 28), head + QStringLiteral("\r\n* 01.02.2027-28.02.2027") },
        { 8, d(2026, 12, 31), d(2027, 2, 28),
            head + QStringLiteral("\r\n* 01.01.2027-31.01.2027\r\n* 01.02.2027-28.02.2027") },
        { 8, d(2019, 6, 30), d(2019, 12, 31), QString() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.person);
        // An empty result means there is nothing to tell; Qt treats the null QString of the last
        // case as equal to an empty one.
        EXPECT_EQ(PuuduvadAlusKaardid(c.person, palk->GetTransaction(), c.from, c.to), c.missing);
    }
}

} // namespace
} // namespace puhkusetasutest
