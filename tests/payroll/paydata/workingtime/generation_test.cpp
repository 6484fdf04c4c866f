// The period's schedules made from the persons' descriptions, working times
// copied from them, the links to suspensions and the totals of a person and
// period, on a company database.

#include "common/dbcore/maindata.h"
#include "payroll/paydata/toograafikud.h"
#include "platform/db/dberror.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <functional>
#include <memory>

namespace generationtest
{
namespace
{

// The tests compare the whole text for equality, so the CRLF breaks and the blank line count. %1
// takes the list of persons as "id: name" entries.
const QString MissingBox
    = QStringLiteral("Isikutel töögraafiku liigid määramata:\r\n%1\r\n\r\nJätame need isikud vahele?");
// Asked after the question about missing persons when a run shows both. The tests rely on that
// order when they queue answers.
const QString DeleteBox
    = QStringLiteral("Vastavate isikute olemasolevad töögraafikud kustutatakse! Jätkame?");

// Gives a quoted ISO date, so 1 March 2026 becomes '2026-03-01'. An invalid date would give just
// two quotes, so callers with an optional date must write NULL themselves, as person() does.
QString Sql(const QDate &d)
{
    return QLatin1Char('\'') + d.toString(Qt::ISODate) + QLatin1Char('\'');
}

// Fixture for the schedule tests. SetUp empties the tables, opened() builds the two data modules
// on the company database, and the helpers put in rows by plain SQL, so a test chooses exactly
// what a run finds. Results are read back by SQL as well, not through the modules under test,
// except where a test looks at a module's own query or return value.
class Generation : public companytest::ProgramSuite<Generation>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("TGGN"),
            .file = QStringLiteral("tggn.fdb"),
            .row = QStringLiteral("KASUTA_PALK = 1") });
    }

protected:
    // Pay periods are not deleted here, and period() finds them again in later tests. A
    // confirmation made by one test would therefore reach the next one, so it is undone before the
    // deletes.
    void SetUp() override
    {
        // Suspensions hold persons; the register is not in every build of
        // the company database.
        // A period a test confirmed keeps its days' rows until it is opened.
        companySql(
            QStringLiteral("UPDATE PALGA_PERIOODID SET P_PER_LOPETATUD = 0 WHERE P_PER_LOPETATUD > 0"));
        // The DELETE is passed as text to EXECUTE STATEMENT, so the server prepares it only when
        // the table exists. Written directly in the block, it would make the whole block fail to
        // compile where TL_PEATUMISED is absent.
        companySql(QStringLiteral("EXECUTE BLOCK AS BEGIN IF (EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE "
                                  "RDB$RELATION_NAME = 'TL_PEATUMISED')) THEN EXECUTE STATEMENT "
                                  "'DELETE FROM TL_PEATUMISED'; END"));
        // The order matters: assignments go before the descriptions and persons they name, cards
        // before ISIKUTE_POHI, and class memberships before I_K_KLASSID. A new table that refers
        // to one of these belongs ahead of it.
        for (const char *sql : { "DELETE FROM TOOAEG_KOKKU", "DELETE FROM TOOAEG", "DELETE FROM TOOGRAAFIK",
                 "DELETE FROM ISIKU_TOOGRAAFIKUD", "DELETE FROM TOOGRAAFIKU_KIRJELDUS",
                 "DELETE FROM ISIKU_KAARDID", "DELETE FROM ISIKUTE_POHI", "DELETE FROM ISIKU_K_KLASS",
                 "DELETE FROM I_K_KLASSID" })
            companySql(QString::fromLatin1(sql));
        // The base set-up comes last, after the tables are emptied. A fatal failure in it ends
        // SetUp, and the test body is then not run.
        ASSERT_NO_FATAL_FAILURE(companytest::ProgramSuite<Generation>::SetUp());
    }
    // An answer still queued means that a question the test expected was never asked. This fails
    // the test even when its other checks pass.
    void TearDown() override
    {
        EXPECT_EQ(script().pendingAnswers(), 0U) << "answers left unused";
        companytest::ProgramSuite<Generation>::TearDown();
    }
    // The base goes first because the modules are built on dm. The schedule module takes the
    // payroll module, so palk must exist before tg.
    void opened() override
    {
        companytest::ProgramSuite<Generation>::opened();
        palk = std::make_unique<TdmTooPalkFirma>(*dm);
        tg = std::make_unique<TdmTooGraafikud>(*palk);
    }
    // The reverse of opened(): tg was built on *palk and goes before it, and both go before the
    // base closes.
    void closing() override
    {
        tg.reset();
        palk.reset();
        companytest::ProgramSuite<Generation>::closing();
    }

    // A description of one work row (with an optional pause) on the days
    // listed; public holidays free unless told.
    int description(int kind, const QString &days, const QString &start, const QString &end,
        const QString &pauseStart = QString(), const QString &pauseEnd = QString(), int holidaysFree = 1)
    {
        // The id is drawn from the generator beforehand because the day rows below and the calling
        // test both need it. In the insert, %1 stands twice, so one arg() fills the key and the
        // name: id 5 gives 'Graafik 5'. There is no column list, so the values depend on the order
        // of the table's columns.
        const int id
            = int(value(QStringLiteral("select gen_id(GEN_TOOGRAAFIKU_KIRJELDUS_ID, 1) from rdb$database"))
                      .toInt());
        companySql(QStringLiteral("insert into TOOGRAAFIKU_KIRJELDUS values (%1, 'Graafik %1', %2, %3)")
                       .arg(id)
                       .arg(holidaysFree)
                       .arg(kind));
        // The row's id is drawn first as well, since the pause refers to this row and not to the
        // description.
        const int row
            = value(QStringLiteral("select gen_id(GEN_TG_KIRJELDUSE_READ_ID, 1) from rdb$database")).toInt();
        // After the two ids are filled in, the three-argument arg() replaces %3, %4 and %5 in one
        // pass.
        companySql(QStringLiteral("insert into TG_KIRJELDUSE_READ values (%1, %2, '%3', '%4', '%5', 0)")
                       .arg(row)
                       .arg(id)
                       .arg(days, start, end));
        // The pause's start alone decides whether a pause is written. A caller that gives a start
        // must give an end too.
        if (!pauseStart.isEmpty())
            companySql(QStringLiteral("insert into TG_KIRJELDUSE_PAUSID (TG_KIRJELDUSE_READ_ID, PAUSI_NIMI, "
                                      "PAUSI_ALGUS, PAUSI_LOPP) values (%1, 'Lõuna', '%2', '%3')")
                           .arg(row)
                           .arg(pauseStart, pauseEnd));
        return id;
    }
    // Adds days off to a description that already exists, with no hours of their own. In a
    // periodic description they also lengthen the cycle: work on 1;2 with 3;4 free repeats every
    // four days.
    void freeDays(int descriptionId, const QString &days)
    {
        companySql(
            QStringLiteral("insert into TG_KIRJELDUSE_READ (TG_KIRJELDUS_ID, TG_KIRJELDUSE_READ_PAEVAD, "
                           "TGKR_VABAD_PAEVAD) values (%1, '%2', 1)")
                .arg(descriptionId)
                .arg(days));
    }
    // A person with a current card: employed from start (to end when
    // valid), an employee unless told, working time from schedules unless
    // told.
    void person(int id, const QString &name, const QDate &start, const QDate &end = QDate(), int kind = 0,
        int byHand = 0)
    {
        // A person takes two rows, this one and a card, and both carry version 1. The full name is
        // stored here without a surname, and the names expected in messages are this text, such as
        // "4: Dora".
        companySql(QStringLiteral(
            "insert into ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) values (%1, 1, '%2')")
                       .arg(id)
                       .arg(name));
        // The end of employment is passed as SQL text, either a quoted date or the bare word NULL,
        // so %4 has no quotes of its own in the statement.
        companySql(QStringLiteral("insert into ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, "
                                  "TOOSUHE_ALATES, TOOSUHTE_LOPP, ISIKU_SEOS_LIIK, TOOAEG_KASITSI) "
                                  "values (%1, 1, 0, '%2', 'T', %3, %4, %5, %6)")
                       .arg(id)
                       .arg(name, Sql(start), end.isValid() ? Sql(end) : QStringLiteral("NULL"))
                       .arg(kind)
                       .arg(byHand));
    }
    // The dates stay text so that a test can give them with or without a time of day. An empty end
    // is stored as NULL, which leaves the assignment open.
    void assign(int personId, int descriptionId, const QString &from, const QString &to = QString())
    {
        companySql(
            QStringLiteral("insert into ISIKU_TOOGRAAFIKUD (I_K_ID, TG_KIRJELDUS_ID, KEHTIV_ALATES, "
                           "KEHTIV_KUNI) values (%1, %2, '%3', %4)")
                .arg(personId)
                .arg(descriptionId)
                .arg(from,
                    to.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + to + QLatin1Char('\'')));
    }
    // The pay period of the dates, made when missing.
    int period(const QDate &start, const QDate &end)
    {
        // Both dates must match for a period to be reused. The lookup is needed because periods
        // outlive a test and several tests ask for the same March. When no row is found, the
        // procedure makes the period and returns its id.
        const QVariant found
            = value(QStringLiteral("select P_PER_ID from PALGA_PERIOODID where P_PER_ALGUS = %1 "
                                   "and P_PER_LOPP = %2")
                        .arg(Sql(start), Sql(end)));
        if (found.isValid()) return found.toInt();
        return value(
            QStringLiteral("select UUS_P_PER_ID from UUS_PALGA_PER(%1, %2, 0)").arg(Sql(start), Sql(end)))
            .toInt();
    }
    // Has a side effect: the period is created in the database when it is missing. The selection
    // fields keep their defaults, and tests that narrow the run set them on the returned copy.
    TPalgaPerArvutParams params(const QDate &start, const QDate &end)
    {
        TPalgaPerArvutParams p;
        p.periodStart = start;
        p.periodEnd = end;
        p.periodId = period(start, end);
        return p;
    }
    // Puts in a shift directly, with no pause and no suspension, as if entered by hand.
    void shiftRow(int personId, const QString &start, const QString &end)
    {
        companySql(
            QStringLiteral("insert into TOOGRAAFIK (I_K_ID, TG_ALGUS, TG_LOPP) values (%1, '%2', '%3')")
                .arg(personId)
                .arg(start, end));
    }
    // A working time; no end when end is empty.
    void worked(int personId, const QString &start, const QString &end)
    {
        companySql(
            QStringLiteral("insert into TOOAEG (I_K_ID, TA_ALGUS, TA_LOPP) values (%1, '%2', %3)")
                .arg(personId)
                .arg(start,
                    end.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + end + QLatin1Char('\'')));
    }
    int count(const QString &sql) const { return value(sql).toInt(); }
    int shifts(int personId) const
    {
        return count(QStringLiteral("select count(*) from TOOGRAAFIK where I_K_ID = %1").arg(personId));
    }

    // Declared before tg, which is built on it, so that default destruction also removes tg first.
    std::unique_ptr<TdmTooPalkFirma> palk;
    std::unique_ptr<TdmTooGraafikud> tg;
};

// This March begins on a Sunday and ends on a Tuesday. Its weekdays are 2-6, 9-13, 16-20, 23-27,
// 30 and 31, which makes the 22 that many of the counts below start from.
const QDate March1(2026, 3, 1), March31(2026, 3, 31);

TEST_F(Generation, FillsEachEmploymentAndReplacesThePeriodsRows)
{
    // 08:00 to 16:30 less the half-hour pause makes an eight-hour day.
    const int week = description(TgNadalapaevad, QStringLiteral("1;2;3;4;5"), QStringLiteral("08:00"),
        QStringLiteral("16:30"), QStringLiteral("12:00"), QStringLiteral("12:30"));
    // The end is earlier in the day than the start, so the shift runs into the next day, as the
    // check on 22 and 23 March shows.
    const int twoOnTwoOff = description(
        TgPerioodiline, QStringLiteral("1;2"), QStringLiteral("20:00"), QStringLiteral("08:00"));
    freeDays(twoOnTwoOff, QStringLiteral("3;4"));
    person(1, QStringLiteral("Aas"), QDate(2020, 1, 1));
    person(2, QStringLiteral("Bert"), QDate(2026, 3, 11)); // starts mid-period
    person(3, QStringLiteral("Cilla"), QDate(2020, 1, 1), QDate(2026, 3, 13)); // leaves mid-period
    person(4, QStringLiteral("Dora"), QDate(2020, 1, 1)); // employee without a description
    person(5, QStringLiteral("Egon"), QDate(2020, 1, 1), QDate(), 1); // not an employee, none either
    person(6, QStringLiteral("Frida"), QDate(2020, 1, 1));
    person(7, QStringLiteral("Gert"), QDate(2020, 1, 1), QDate(2026, 2, 27)); // left before the period
    for (int p : { 1, 2, 3, 7 })
        assign(p, week, QStringLiteral("2025-01-01"));
    // A date without a time of day covers that whole day; the next
    // assignment counts its cycle from its own start.
    assign(6, week, QStringLiteral("2025-01-01"), QStringLiteral("2026-03-16"));
    // Nothing covers Tuesday 17 March: the first assignment ends with the 16th and this one begins
    // on the 18th. A shift on the 17th would break Frida's count.
    assign(6, twoOnTwoOff, QStringLiteral("2026-03-18 00:00"));
    companySql(QStringLiteral("insert into TOOGRAAFIK (I_K_ID, TG_ALGUS, TG_LOPP) values "
                              "(1, '2026-03-07 10:00', '2026-03-07 12:00')")); // by hand, in the period
    companySql(QStringLiteral("insert into TOOGRAAFIK (I_K_ID, TG_ALGUS, TG_LOPP) values "
                              "(1, '2026-02-27 10:00', '2026-02-27 12:00')")); // before it
    companySql(QStringLiteral("insert into TOOGRAAFIK (I_K_ID, TG_ALGUS, TG_LOPP) values "
                              "(4, '2026-03-09 08:00', '2026-03-09 16:00')")); // no description: stays

    // Aas is suspended on Thursday and Friday 19 and 20 March, where the
    // company keeps suspensions.
    const bool suspensions
        = count(
              QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'TL_PEATUMISED'"))
        > 0;
    // The insert and the checks that depend on it share this flag, so the rest of the test still
    // runs on a database without the table.
    if (suspensions)
        companySql(QStringLiteral(
            "insert into TL_PEATUMISED (TL_PEATUMISE_ID, I_K_ID, TL_PEAT_LIIK_KOOD, TL_P_ALGUS, "
            "TL_P_LOPP) values (31, 1, 'PUHKUS', '2026-03-19', '2026-03-20')"));

    // No answers are queued, yet the run goes through both questions, so an unscripted question
    // counts as accepted.
    const TTooaegTulemus r = tg->GenereeriTooGraafikud(params(March1, March31));
    ASSERT_TRUE(r.tehtud);
    ASSERT_EQ(script().texts().size(), 2);
    if (suspensions) {
        // A suspended day still gets its shift, which carries the suspension's id. Aas therefore
        // keeps all 22 March shifts whether or not the table exists.
        const QList<QVariantList> suspended
            = rows(QStringLiteral("select cast(TG_ALGUS as date) from TOOGRAAFIK where TL_PEATUMISE_ID = 31 "
                                  "order by TG_ALGUS"));
        ASSERT_EQ(suspended.size(), 2);
        EXPECT_EQ(suspended[0][0].toDate(), QDate(2026, 3, 19));
        EXPECT_EQ(suspended[1][0].toDate(), QDate(2026, 3, 20));
    }
    // Only Dora is listed. Egon has no description either but is not an employee, and Gert left
    // before the period.
    EXPECT_EQ(script().texts()[0], MissingBox.arg(QStringLiteral("  4: Dora")));
    EXPECT_EQ(script().texts()[1], DeleteBox);
    // Aas, Bert, Cilla and Frida. Gert has an assignment, but his employment ended on 27 February,
    // so he is not counted.
    EXPECT_EQ(r.isikuid, 4);

    // March 2026 has 22 weekdays and no holiday.
    EXPECT_EQ(shifts(1), 22 + 1);
    EXPECT_EQ(count(QStringLiteral(
                  "select count(*) from TOOGRAAFIK where I_K_ID = 1 and TG_ALGUS = '2026-03-07 10:00'")),
        0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from TOOGRAAFIK where I_K_ID = 1 and "
                                   "TG_ALGUS = '2026-03-02 08:00' and TG_LOPP = '2026-03-02 16:30'")),
        1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from TOOGRAAFIKU_PAUSID P join TOOGRAAFIK T on "
                                   "T.TOOGRAFFIK_ID = P.TOOGRAFFIK_ID where T.I_K_ID = 1 and "
                                   "P.TG_P_ALGUS = '2026-03-31 12:00' and P.TG_P_LOPP = '2026-03-31 12:30'")),
        1);
    // Three days from the 11th to the 13th, two full weeks of five, then the 30th and 31st: 3 + 10
    // + 2.
    EXPECT_EQ(shifts(2), 15); // from Wednesday 11 March
    EXPECT_EQ(
        value(QStringLiteral("select min(cast(TG_ALGUS as date)) from TOOGRAAFIK where I_K_ID = 2")).toDate(),
        QDate(2026, 3, 11));
    EXPECT_EQ(shifts(3), 10); // to Friday 13 March
    // Existing rows are deleted just for the persons who get new ones. Dora was skipped, so her
    // own shift stays.
    EXPECT_EQ(shifts(4), 1);
    EXPECT_EQ(shifts(5), 0);
    EXPECT_EQ(shifts(7), 0);
    // Frida: weekdays to Monday 16 March (11), then two nights on, two off
    // from the 18th: 18, 19, 22, 23, 26, 27, 30, 31.
    EXPECT_EQ(shifts(6), 11 + 8);
    // The 22nd is the fifth day counted from the 18th, so the four-day cycle begins again there.
    EXPECT_EQ(count(QStringLiteral("select count(*) from TOOGRAAFIK where I_K_ID = 6 and "
                                   "TG_ALGUS = '2026-03-22 20:00' and TG_LOPP = '2026-03-23 08:00'")),
        1);
}

TEST_F(Generation, CancelLeavesTheRowsAndEveryFourthMissingPersonStartsALine)
{
    const int week = description(
        TgNadalapaevad, QStringLiteral("1;2;3;4;5"), QStringLiteral("08:00"), QStringLiteral("16:00"));
    for (int p = 1; p <= 5; ++p)
        person(p, QStringLiteral("N%1").arg(p), QDate(2020, 1, 1));
    person(6, QStringLiteral("Olev"), QDate(2020, 1, 1));
    assign(6, week, QStringLiteral("2025-01-01"));
    // The row is on a Saturday, which the weekday description would not produce. Had the run
    // deleted and refilled the period, Olev would have 22 shifts instead of this one.
    companySql(QStringLiteral("insert into TOOGRAAFIK (I_K_ID, TG_ALGUS, TG_LOPP) values "
                              "(6, '2026-03-07 10:00', '2026-03-07 12:00')"));

    // One answer is enough: cancelling the first question ends the run before the second is asked.
    script().answer(ui::mrCancel);
    EXPECT_FALSE(tg->GenereeriTooGraafikud(params(March1, March31)).tehtud);
    // The list begins with two spaces, and entries on a line are two spaces apart. Before the
    // fourth entry a line break takes the place of those spaces, so "4: N4" starts at the margin.
    EXPECT_EQ(script().last().text, MissingBox.arg(QStringLiteral("  1: N1  2: N2  3: N3\r\n4: N4  5: N5")));
    EXPECT_EQ(shifts(6), 1);

    // Going past the missing ones but not deleting the existing rows.
    script().answer(ui::mrOk).answer(ui::mrCancel);
    EXPECT_FALSE(tg->GenereeriTooGraafikud(params(March1, March31)).tehtud);
    EXPECT_EQ(script().last().text, DeleteBox);
    EXPECT_EQ(shifts(6), 1);
}

TEST_F(Generation, ThePersonSelectionNarrowsEveryRun)
{
    const int week = description(
        TgNadalapaevad, QStringLiteral("1;2;3;4;5"), QStringLiteral("08:00"), QStringLiteral("16:00"));
    person(1, QStringLiteral("Aas"), QDate(2020, 1, 1));
    person(2, QStringLiteral("Bert"), QDate(2020, 1, 1), QDate(), 1); // not an employee
    person(3, QStringLiteral("Cilla"), QDate(2020, 1, 1));
    for (int p : { 1, 2, 3 })
        assign(p, week, QStringLiteral("2025-01-01"));
    companySql(QStringLiteral("insert into I_K_KLASSID values (9, 'Ladu')"));
    for (int p : { 1, 2 })
        companySql(QStringLiteral("insert into ISIKU_K_KLASS (I_K_ID, I_K_KLASS_ID) values (%1, 9)").arg(p));
    // Cilla is outside the class, so the first run gives her no schedule. This working time shows
    // that the later copying leaves her rows alone.
    worked(3, QStringLiteral("2026-03-07 09:00"), QStringLiteral("2026-03-07 11:00"));

    TPalgaPerArvutParams warehouse = params(March1, March31);
    // Kind 2 selects the members of classId. It takes in Bert as well, although he is not an
    // employee, hence two persons.
    warehouse.selectionKind = 2;
    warehouse.classId = 9;
    EXPECT_EQ(tg->GenereeriTooGraafikud(warehouse).isikuid, 2);
    EXPECT_EQ(shifts(3), 0);
    // Copied from the class selection and switched to kind 0 with person type 1, which leaves out
    // Bert even though the first run gave him shifts.
    TPalgaPerArvutParams employees = warehouse;
    employees.selectionKind = 0;
    employees.personType = 1;
    ASSERT_TRUE(tg->KopeeriTooajadGraafikust(employees).tehtud);
    // The description has no pause, so each of the 22 shifts becomes one working time.
    EXPECT_EQ(count(QStringLiteral("select count(*) from TOOAEG where I_K_ID = 1")), 22);
    EXPECT_EQ(count(QStringLiteral("select count(*) from TOOAEG where I_K_ID = 2")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from TOOAEG where I_K_ID = 3")), 1);
}

TEST_F(Generation, RowsOfAPeriodToTheEndOfItsLastDay)
{
    person(1, QStringLiteral("Aas"), QDate(2020, 1, 1));
    // All four shifts end on 2 April, so only their starts can decide whether they belong to
    // March. The one from 28 February reaches over the whole month and still stays, and the one at
    // midnight on 1 April is already outside.
    for (const char *start :
        { "2026-02-28 23:00", "2026-03-05 08:00", "2026-03-31 23:00", "2026-04-01 00:00" })
        shiftRow(1, QString::fromLatin1(start), QStringLiteral("2026-04-02 00:00"));
    EXPECT_TRUE(tg->OnTooGraafikuid(1, March1, March31));
    EXPECT_FALSE(tg->OnTooGraafikuid(2, March1, March31));
    tg->KustutaTooGraafik(1, March1, March31);
    palk->trTooPalkFirma.CommitRetaining();
    EXPECT_FALSE(tg->OnTooGraafikuid(1, March1, March31));
    // Left are the shifts starting on 28 February at 23:00 and on 1 April at 00:00.
    EXPECT_EQ(shifts(1), 2);
    // Without an end everything from the start on goes.
    tg->KustutaTooGraafik(1, March1, QDate());
    palk->trTooPalkFirma.CommitRetaining();
    EXPECT_EQ(shifts(1), 1);
}

TEST_F(Generation, SuspensionLinksKeepLockedPeriods)
{
    person(1, QStringLiteral("Aas"), QDate(2020, 1, 1));
    // Two days fall in January, which is confirmed below, and three in February, which stays open.
    // The link calls that follow cross this border in different ways.
    for (const char *day : { "2027-01-28", "2027-01-29", "2027-02-01", "2027-02-02", "2027-02-10" })
        companySql(QStringLiteral(
            "insert into TOOGRAAFIK (I_K_ID, TG_ALGUS, TG_LOPP) values (1, '%1 08:00', '%1 16:00')")
                       .arg(QString::fromLatin1(day)));
    // A day another suspension holds, before January is confirmed.
    companySql(
        QStringLiteral("update TOOGRAAFIK set TL_PEATUMISE_ID = 78 where TG_ALGUS = '2027-01-29 08:00'"));
    // January 2027 is a confirmed period.
    const int january = period(QDate(2027, 1, 1), QDate(2027, 1, 31));
    companySql(
        QStringLiteral("update PALGA_PERIOODID set P_PER_LOPETATUD = 1 where P_PER_ID = %1").arg(january));
    // Gives the days linked to one suspension in date order, so the tests can check which days are
    // held and not just how many.
    const auto linked = [this](int id) {
        return rows(QStringLiteral("select cast(TG_ALGUS as date) from TOOGRAAFIK where TL_PEATUMISE_ID = %1 "
                                   "order by TG_ALGUS")
                        .arg(id));
    };

    // A suspension over the turn of the month links February's days only.
    tg->SeoGraafikPeatumisega(77, 1, palk->trTooPalkFirma, QDate(2027, 1, 28), QDate(2027, 2, 1));
    palk->trTooPalkFirma.CommitRetaining();
    ASSERT_EQ(linked(77).size(), 1);
    EXPECT_EQ(linked(77)[0][0].toDate(), QDate(2027, 2, 1));

    // Saved again shorter and open to the future: the old link goes, the
    // open end reaches every later day.
    tg->SeoGraafikPeatumisega(77, 1, palk->trTooPalkFirma, QDate(2027, 2, 2), QDate());
    palk->trTooPalkFirma.CommitRetaining();
    ASSERT_EQ(linked(77).size(), 2);
    EXPECT_EQ(linked(77)[0][0].toDate(), QDate(2027, 2, 2));
    EXPECT_EQ(linked(77)[1][0].toDate(), QDate(2027, 2, 10));
    // A day another suspension holds stays with it.
    tg->SeoGraafikPeatumisega(77, 1, palk->trTooPalkFirma, QDate(2027, 1, 1), QDate(2027, 1, 31));
    palk->trTooPalkFirma.CommitRetaining();
    EXPECT_EQ(linked(77).size(), 0);
    EXPECT_EQ(linked(78).size(), 1);
}

// A period confirmed after it was chosen: the run meets the server's
// refusal and leaves the period's shifts and working times as they were.
TEST_F(Generation, ARunOverAPeriodConfirmedMeanwhileIsRefusedWhole)
{
    const int week = description(TgNadalapaevad, QStringLiteral("1;2;3;4;5"), QStringLiteral("08:00"),
        QStringLiteral("16:00"), QStringLiteral("12:00"), QStringLiteral("12:30"));
    person(1, QStringLiteral("Aas"), QDate(2020, 1, 1));
    assign(1, week, QStringLiteral("2025-01-01"));
    // Taken while the period is still open and used again after its confirmation, like a choice
    // that has gone stale on the screen.
    const TPalgaPerArvutParams march = params(March1, March31);
    ASSERT_TRUE(tg->GenereeriTooGraafikud(march).tehtud);
    ASSERT_TRUE(tg->KopeeriTooajadGraafikust(march).tehtud);
    const QString pieces = QStringLiteral("select count(*) from TOOAEG where I_K_ID = 1");
    ASSERT_EQ(shifts(1), 22);
    // Each shift from 08:00 to 16:00 is cut at the pause into 08:00-12:00 and 12:30-16:00, so 22
    // shifts give 44 working times.
    ASSERT_EQ(count(pieces), 22 * 2);
    companySql(QStringLiteral("update PALGA_PERIOODID set P_PER_LOPETATUD = 1 where P_PER_ID = %1")
                   .arg(march.periodId));

    // Returns the error's text for the user, or an empty string when the run goes through. A run
    // that is not refused then fails the comparison instead of passing unnoticed. Exceptions of
    // other types are not caught here.
    const auto refusal = [](const std::function<void()> &run) {
        try {
            run();
        } catch (const db::DbError &e) {
            return e.userText();
        }
        return QString();
    };
    const QString confirmed = QStringLiteral("seotud palgaperiood(id) on kinnitatud!");
    EXPECT_EQ(refusal([&] { tg->GenereeriTooGraafikud(march); }), confirmed);
    EXPECT_EQ(refusal([&] { tg->KopeeriTooajadGraafikust(march); }), confirmed);
    // Committing after the refusals is part of the check. If a refused run had left deletes or
    // inserts pending in this transaction, they would become permanent now and change the counts
    // below.
    palk->trTooPalkFirma.CommitRetaining();
    EXPECT_EQ(shifts(1), 22);
    // Pauses are counted separately, because shifts that were deleted and made again without them
    // would still number 22.
    EXPECT_EQ(count(QStringLiteral("select count(*) from TOOGRAAFIKU_PAUSID")), 22);
    EXPECT_EQ(count(pieces), 22 * 2);
}

TEST_F(Generation, CopiesShiftsSplitAtPausesForPersonsNotEnteringByHand)
{
    const int week = description(TgNadalapaevad, QStringLiteral("1;2;3;4;5"), QStringLiteral("08:00"),
        QStringLiteral("17:00"), QStringLiteral("12:00"), QStringLiteral("12:30"));
    person(1, QStringLiteral("Aas"), QDate(2020, 1, 1));
    person(2, QStringLiteral("Bert"), QDate(2020, 1, 1), QDate(), 0, 1); // by hand
    person(3, QStringLiteral("Cilla"), QDate(2026, 3, 16)); // a schedule row before the employment
    person(4, QStringLiteral("Dora"), QDate(2020, 1, 1)); // no schedule in the period
    for (int p : { 1, 2 })
        assign(p, week, QStringLiteral("2025-01-01"));
    // Cilla and Dora have no description, so this run passes them by. Cilla's two shifts are put
    // in afterwards by hand, one on each side of her first working day's border.
    ASSERT_TRUE(tg->GenereeriTooGraafikud(params(March1, March31)).tehtud);
    for (const char *day : { "2026-03-13", "2026-03-16" })
        shiftRow(3, QString::fromLatin1(day) + QStringLiteral(" 08:00"),
            QString::fromLatin1(day) + QStringLiteral(" 16:00"));
    // The same Saturday entry for three persons: copying replaces it for Aas, but keeps it for
    // Bert, who enters time by hand, and for Dora, who has no schedule to copy.
    for (int p : { 1, 2, 4 })
        worked(p, QStringLiteral("2026-03-07 09:00"), QStringLiteral("2026-03-07 11:00"));
    worked(1, QStringLiteral("2026-02-27 09:00"), QStringLiteral("2026-02-27 11:00"));
    // Monday 9 March is suspended for Aas.
    tg->SeoGraafikPeatumisega(5, 1, palk->trTooPalkFirma, QDate(2026, 3, 9), QDate(2026, 3, 9));
    palk->trTooPalkFirma.CommitRetaining();

    const TTooaegTulemus r = tg->KopeeriTooajadGraafikust(params(March1, March31));
    ASSERT_TRUE(r.tehtud);
    // Aas and Cilla. Bert and Dora are left out of the count as well as of the copying.
    EXPECT_EQ(r.isikuid, 2);
    const auto times = [this](int p) {
        return rows(QStringLiteral("select TA_ALGUS, TA_LOPP from TOOAEG where I_K_ID = %1 order by TA_ALGUS")
                        .arg(p));
    };
    // 21 working days, each in two pieces; February's row stays.
    const QList<QVariantList> aas = times(1);
    // The first row is the one from 27 February, so March starts at index 1. The Saturday entry of
    // 7 March is gone, or there would be one row more.
    ASSERT_EQ(aas.size(), 1 + 21 * 2);
    EXPECT_EQ(aas[1][0].toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
    EXPECT_EQ(aas[1][1].toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
    EXPECT_EQ(aas[2][0].toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(12, 30)));
    EXPECT_EQ(aas[2][1].toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(17, 0)));
    EXPECT_EQ(count(QStringLiteral(
                  "select count(*) from TOOAEG where I_K_ID = 1 and cast(TA_ALGUS as date) = '2026-03-09'")),
        0);
    ASSERT_EQ(times(2).size(), 1); // by hand: kept, nothing copied
    ASSERT_EQ(times(3).size(), 1); // only the day of the employment
    EXPECT_EQ(times(3)[0][0].toDateTime(), QDateTime(QDate(2026, 3, 16), QTime(8, 0)));
    EXPECT_EQ(times(4).size(), 1);
    // Counts the rows written by the run: 42 for Aas and one for Cilla. The February row that was
    // kept is not among them.
    EXPECT_EQ(r.ridu, 21 * 2 + 1);
}

TEST_F(Generation, TotalsOfAPersonAndPeriod)
{
    const int week = description(TgNadalapaevad, QStringLiteral("1;2;3;4;5"), QStringLiteral("08:00"),
        QStringLiteral("16:30"), QStringLiteral("12:00"), QStringLiteral("12:30"));
    person(1, QStringLiteral("Aas"), QDate(2026, 3, 10)); // from Tuesday 10 March
    assign(1, week, QStringLiteral("2025-01-01"));
    const TPalgaPerArvutParams march = params(March1, March31);
    ASSERT_TRUE(tg->GenereeriTooGraafikud(march).tehtud);
    tg->SeoGraafikPeatumisega(5, 1, palk->trTooPalkFirma, QDate(2026, 3, 12), QDate(2026, 3, 12));
    palk->trTooPalkFirma.CommitRetaining();
    // Copying replaces the period's working times, so it must come before the entries below. In
    // the other order the Saturday, the evening and the unfinished entry would be deleted.
    ASSERT_TRUE(tg->KopeeriTooajadGraafikust(march).tehtud);
    worked(1, QStringLiteral("2026-03-14 10:00"), QStringLiteral("2026-03-14 14:00")); // Saturday
    worked(1, QStringLiteral("2026-03-17 18:00"), QStringLiteral("2026-03-17 20:00")); // an evening
    worked(1, QStringLiteral("2026-03-18 18:00"), QString()); // not finished
    // February left overtime: 10 hours, 2 paid, 1 cancelled, 3 given off.
    const int february = period(QDate(2026, 2, 1), QDate(2026, 2, 28));
    // The procedure is selectable, so it is run through a select. Its 10 hours of overtime and 2
    // paid are completed by the update below, which needs no condition because this is the table's
    // only row. The balance is 10 - 2 - 1 - 3 = 4.
    companySql(QStringLiteral(
        "select TOOAEG_KOKKU_ID from TOOAEG_KOKKU_INS_UPD(1, %1, 0, 0, 0, 10, 0, 0, 0, 0, 0, 2)")
                   .arg(february));
    companySql(QStringLiteral("update TOOAEG_KOKKU set TA_YLE_T_TYHIST = 1, TA_YLE_T_AJA_KOMP = 3"));

    QStringList warnings;
    // The start of employment is passed in and not looked up from the card; the invalid last date
    // stands for no end. Warnings are collected in the list given by the caller.
    const TTooaegKokku k = tg->ArvutaTooaegKokku(1, March1, March31, QDate(2026, 3, 10), QDate(), &warnings);
    // The six weekdays before the employment from the description, the 16
    // from the 10th on from the schedule: each counted once.
    EXPECT_DOUBLE_EQ(k.norm, (6 + 16) * 8);
    EXPECT_DOUBLE_EQ(k.graafik, 15 * 8); // the suspended 12th is not planned
    // The 15 copied days, Saturday's 4 hours and the evening's 2 make 126. Overtime is the excess
    // over the 120 planned hours, not over the norm of 176, or there would be none.
    EXPECT_DOUBLE_EQ(k.tegelik, 15 * 8 + 4 + 2);
    EXPECT_DOUBLE_EQ(k.yle, 6);
    EXPECT_DOUBLE_EQ(k.puhkep, 4);
    EXPECT_DOUBLE_EQ(k.ohtu, 2);
    // Saturday's hours are in the total and the days-off figure but not here, and the evening has
    // its own figure, so the copied days alone remain.
    EXPECT_DOUBLE_EQ(k.paev, 15 * 8);
    EXPECT_DOUBLE_EQ(k.oo, 0);
    EXPECT_DOUBLE_EQ(k.pyhad, 0);
    EXPECT_DOUBLE_EQ(k.jaak, 4);
    // The entry without an end adds no hours to any total and is reported by its start instead.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("18.03.2026 18:00"))) << warnings[0].toStdString();

    // The run over the period does the same calculation for the persons selected and also stores
    // the totals. Its warnings begin with the person's name, since they can come from several
    // persons.
    const TTooaegTulemus run = tg->KontrolliTooajad(march);
    ASSERT_TRUE(run.tehtud);
    ASSERT_EQ(run.hoiatused.size(), 1);
    EXPECT_TRUE(run.hoiatused[0].startsWith(QStringLiteral("Aas"))) << run.hoiatused[0].toStdString();
    const QList<QVariantList> stored
        = rows(QStringLiteral("select TG_NORM_TUNDE, TG_KOKKU_TUNDE, TA_KOKKU_TUNDE, TA_YLE_TUNDE, "
                              "TA_YLE_TUNDE_TASUDA, TA_PUHKEP_TUNDE, "
                              "TA_OHTU_TUNDE, TA_PAEV_TUNDE from TOOAEG_KOKKU where P_PER_ID = %1")
                   .arg(march.periodId));
    ASSERT_EQ(stored.size(), 1);
    // In the order of the selected columns: norm, planned, worked, overtime, overtime to be paid,
    // days off, evening and daytime hours.
    const double expected[] = { 176, 120, 126, 6, 6, 4, 2, 120 };
    for (int i = 0; i < 8; ++i)
        EXPECT_DOUBLE_EQ(stored[0][i].toDouble(), expected[i]) << "column " << i;

    // The list carries February's balance into March, and March's balance
    // is what the next period will carry in.
    tg->quTooAegKokku.Open();
    tg->quTooAegKokku.First();
    EXPECT_DOUBLE_EQ(tg->quTooAegKokku.FieldByName(QStringLiteral("TA_YLE_TUNDE_JAAK"))->AsFloat(), 4);
    tg->quTooAegKokku.Next();
    ASSERT_FALSE(tg->quTooAegKokku.Eof());
    EXPECT_DOUBLE_EQ(tg->quTooAegKokku.FieldByName(QStringLiteral("TA_YLE_TUNDE_ALG"))->AsFloat(), 4);
    // Carried in 4, earned 6, to be paid 6: the balance going out is again 4.
    EXPECT_DOUBLE_EQ(
        tg->quTooAegKokku.FieldByName(QStringLiteral("TA_YLE_TUNDE_JAAK"))->AsFloat(), 4 + 6 - 6);
}

TEST_F(Generation, PeriodRunListsMissingAndUnconfirmedTotals)
{
    person(1, QStringLiteral("Aas"), QDate(2020, 1, 1));
    person(2, QStringLiteral("Bert"), QDate(2020, 1, 1), QDate(), 0, 1); // enters time by hand
    person(3, QStringLiteral("Cilla"), QDate(2020, 1, 1), QDate(2026, 2, 27)); // gone before
    const TPalgaPerArvutParams march = params(March1, March31);

    // With the last flag set the run reports and stores nothing, as the empty table shows. Both
    // persons lack totals and are listed; Cilla left before March and is not.
    TTooaegTulemus r = tg->KontrolliTooajad(march, true, true, true);
    EXPECT_EQ(r.nimekiri, QStringLiteral("1: Aas 2: Bert"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from TOOAEG_KOKKU")), 0);

    // Without that flag the totals of both persons are stored. Aas is then settled, but Bert
    // enters time by hand and stays listed until TA_KASITSI_OK is set.
    r = tg->KontrolliTooajad(march, true, true);
    EXPECT_EQ(r.isikuid, 2);
    EXPECT_EQ(r.nimekiri, QStringLiteral("2: Bert"));
    companySql(QStringLiteral("update TOOAEG_KOKKU set TA_KASITSI_OK = 1 where I_K_ID = 2"));
    EXPECT_EQ(tg->KontrolliTooajad(march, true, true, true).nimekiri, QString());

    // One person chosen: only that person's totals are stored.
    companySql(QStringLiteral("delete from TOOAEG_KOKKU"));
    TPalgaPerArvutParams one = march;
    // Kind 1 selects the single person in personId. The table was emptied first, so a total stored
    // for Aas would show in the count.
    one.selectionKind = 1;
    one.personId = 2;
    EXPECT_EQ(tg->KontrolliTooajad(one).isikuid, 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from TOOAEG_KOKKU where I_K_ID = 2")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from TOOAEG_KOKKU")), 1);
}

// Estonia's public holidays of a year, with the hours the working day
// before each is shorter, counted here from the calendar rules.
QDate EasterSunday(int y)
{
    // The well-known integer calculation of Easter in the Gregorian calendar. For 2026: a = 12, b
    // = 20, c = 26, d = 5, e = 0, f = 1 and g = 6. The divisions must stay whole-number ones.
    const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4, f = (b + 8) / 25,
              g = (b - f + 1) / 3;
    // For 2026, h = 252 % 30 = 12 and l = 30 % 7 = 2.
    const int h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // The sum of 128 for 2026 gives month 128 / 31 = 4 and day 128 % 31 + 1 = 5, so Easter is on 5
    // April.
    const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(y, month, day);
}

QMap<QDate, int> EstonianHolidays(int y)
{
    const QDate easter = EasterSunday(y);
    // The value is the number of hours taken off the working day before the holiday, with 0 for
    // none. Good Friday and Whit Sunday move with Easter: in 2026 they are 3 April and 24 May.
    return { { QDate(y, 1, 1), 3 }, { QDate(y, 2, 24), 3 }, { easter.addDays(-2), 0 }, { easter, 0 },
        { QDate(y, 5, 1), 0 }, { easter.addDays(49), 0 }, { QDate(y, 6, 23), 3 }, { QDate(y, 6, 24), 0 },
        { QDate(y, 8, 20), 0 }, { QDate(y, 12, 24), 3 }, { QDate(y, 12, 25), 0 }, { QDate(y, 12, 26), 0 } };
}

TEST_F(Generation, NormOfEachMonthOf2026OnAFortyHourWeek)
{
    QMap<QDate, int> holidays = EstonianHolidays(2026);
    // The next New Year belongs here because it shortens 31 December 2026, a day of the year being
    // checked.
    holidays.insert(QDate(2027, 1, 1), 3);
    // Existing rows for the same days are overwritten, so the result does not depend on what the
    // register held before. A holiday that shortens nothing is stored with NULL instead of 0.
    for (auto h = holidays.cbegin(); h != holidays.cend(); ++h)
        commonSql(QStringLiteral("update or insert into PYHAD (RIIGI_KOOD, KUUPAEV, EELN_TOOP_LYHEM_H) "
                                 "values ('EE', %1, %2)")
                      .arg(Sql(h.key()))
                      .arg(h.value() ? QString::number(h.value()) : QStringLiteral("NULL")));
    const auto working = [&](const QDate &d) { return d.dayOfWeek() <= 5 && !holidays.contains(d); };
    // The working day before each holiday that shortens it.
    QSet<QDate> shorter;
    // Steps back over weekends and other holidays to the nearest working day. New Year 2026 marks
    // 31 December 2025, outside the year, so the days left in 2026 are 23 February, 22 June, 23
    // December and 31 December. Being a set, it would count a day reached from two holidays once.
    for (auto h = holidays.cbegin(); h != holidays.cend(); ++h) {
        if (!h.value()) continue;
        QDate d = h.key().addDays(-1);
        while (!working(d))
            d = d.addDays(-1);
        shorter.insert(d);
    }

    const int week = description(TgNadalapaevad, QStringLiteral("1;2;3;4;5"), QStringLiteral("08:00"),
        QStringLiteral("16:30"), QStringLiteral("12:00"), QStringLiteral("12:30"));
    person(1, QStringLiteral("Aas"), QDate(2020, 1, 1));
    // Begins on the Monday before the year, so that every month of 2026 is covered from its first
    // day.
    assign(1, week, QStringLiteral("2025-12-29"));
    double year = 0;
    for (int month = 1; month <= 12; ++month) {
        const QDate from(2026, month, 1), to(2026, month, from.daysInMonth());
        double expected = 0;
        // A shortened day counts 8 - 3 = 5 hours. December has 21 working days, two of them
        // shortened, so 21 * 8 - 6 = 162.
        for (QDate d = from; d <= to; d = d.addDays(1))
            if (working(d)) expected += shorter.contains(d) ? 5 : 8;
        ASSERT_TRUE(tg->GenereeriTooGraafikud(params(from, to)).tehtud);
        // The employment began years earlier, so the norm covers the whole month with no part
        // before the start of work. It is compared month by month, as errors in two months could
        // cancel out in the year's sum.
        const double norm = tg->ArvutaTooaegKokku(1, from, to, QDate(2020, 1, 1), QDate()).norm;
        EXPECT_DOUBLE_EQ(norm, expected) << "month " << QLocale::c().monthName(month).toStdString();
        year += norm;
    }
    // 252 * 8 - 4 * 3 = 2004.
    EXPECT_DOUBLE_EQ(year, 2004); // 252 working days, four of them 3 hours shorter
}

} // namespace
} // namespace generationtest
