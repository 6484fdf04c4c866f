/*
 * Exercises the pay period rules of TdmTooPalkFirma and its TPalkMainData against a company
 * database, checking both what the program answers and what the database itself refuses. The
 * fixture's helpers prepare periods, cards and locks by plain SQL; the tests then act through palk
 * and compare the boxes recorded by script() with the rows found afterwards. Answers to a question
 * must be queued before the call that asks it. Lock dates exist as rows and as a copy in dm, so a
 * test that changes the rows by SQL may have to reload that copy.
 */
#include "common/dbcore/companies.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/periodlocks.h"
#include "common/shell/conversions.h"
#include "payroll/paydata/palkmaindata.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/db/tablesql.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QTime>

#include <memory>

namespace payperiodstest
{
namespace
{

QDate d(int year, int month, int day)
{
    return QDate(year, month, day);
}

// A company with its payroll on. Every test works in a year of its own, so
// that the periods a test commits never meet another test's; the locks go
// before each test.
class PayPeriods : public companytest::ProgramSuite<PayPeriods>
{
public:
    static void makeCompanies()
    {
        // The code PALK comes back as FIR_KOOD in the FIR_LUKK statements below. Changed here
        // alone, payrollLock would find no row and answer "none".
        addCompany({ .code = QStringLiteral("PALK"),
            .file = QStringLiteral("palk.fdb"),
            .row = QStringLiteral("KASUTA_PALK = 1") });
    }

protected:
    // Locks are stored twice, in FIR_LUKK of the common database and in PERIOODI_LUKK of the
    // company's, so both are emptied, and before the base class sets up. A fatal failure inside
    // the base SetUp only leaves that function; the ASSERT around it ends this one as well.
    void SetUp() override
    {
        rtl::formatSettings() = rtl::FormatSettings();
        commonSql(QStringLiteral("DELETE FROM FIR_LUKK"));
        companySql(QStringLiteral("DELETE FROM PERIOODI_LUKK"));
        ASSERT_NO_FATAL_FAILURE(companytest::ProgramSuite<PayPeriods>::SetUp());
    }
    // An answer still queued means that a question the test expected was never asked, which no
    // other check might notice. It is counted before the base class tears down.
    void TearDown() override
    {
        EXPECT_EQ(script().pendingAnswers(), 0U) << "answers left unused";
        companytest::ProgramSuite<PayPeriods>::TearDown();
    }
    // palk is built on *dm, so the base class has to run first here and last in closing(), where
    // palk goes before the data module it refers to.
    void opened() override
    {
        companytest::ProgramSuite<PayPeriods>::opened();
        palk = std::make_unique<TdmTooPalkFirma>(*dm);
    }
    void closing() override
    {
        palk.reset();
        companytest::ProgramSuite<PayPeriods>::closing();
    }

    // A committed period of the owner's, bypassing the program.
    int period(const QDate &start, const QDate &end)
    {
        // UUS_PALGA_PER is a procedure that inserts the period and returns its id as a row, hence
        // the select. The id becomes 0 if no number comes back, which a test can assert against.
        return value(QStringLiteral("select UUS_P_PER_ID from UUS_PALGA_PER('%1', '%2', 0)")
                         .arg(start.toString(Qt::ISODate), end.toString(Qt::ISODate)))
            .toInt();
    }
    void confirmAsOwner(int periodId)
    {
        // Sets the flag directly, so the program's questions, its card and order counts and its
        // move of the payroll lock are left out. KinnitaPeriood is the way that includes them.
        companySql(QStringLiteral("update PALGA_PERIOODID set P_PER_LOPETATUD = 1 where P_PER_ID = %1")
                       .arg(periodId));
    }
    // A pay card of the period: confirmed or not, with a total or empty.
    void card(int cardId, int periodId, bool confirmed, bool withTotals)
    {
        // QString::arg replaces each occurrence of a marker, so the card's id and its number are
        // the same value. The confirmation time goes in as bare SQL, either CURRENT_TIMESTAMP or
        // NULL, and must not be quoted. The card belongs to person 1.
        companySql(QStringLiteral(
            "insert into PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, STATE, P_PER_ID, I_K_ID, "
            "KINNITATUD) values (%1, %1, 0, %2, 1, %3)")
                       .arg(cardId)
                       .arg(periodId)
                       .arg(confirmed ? QStringLiteral("CURRENT_TIMESTAMP") : QStringLiteral("NULL")));
        // Without this row the card counts as empty, which decides whether an unconfirmed card
        // merely raises a question or stops the confirming. The row takes the card's id as its own
        // key, so a further total for the same card needs another one.
        if (withTotals)
            companySql(
                QStringLiteral("insert into PALGA_AK_KOOND (PALGA_AK_KOOND_ID, PALGA_AK_HEAD_ID, VAL_KOOD, "
                               "ARVESTATUD_VAL) values (%1, %1, 'EUR', 100)")
                    .arg(cardId));
    }
    int confirmedFlag(int periodId)
    {
        // Asks the database and not palk's list, so an edit that was never written would not show
        // here.
        return value(
            QStringLiteral("select P_PER_LOPETATUD from PALGA_PERIOODID where P_PER_ID = %1").arg(periodId))
            .toInt();
    }
    QString payrollLock()
    {
        // Gives "none" without a row, otherwise the date and the reason joined by a bar, as in
        // "2031-01-31|". A NULL reason and an empty one look the same in this form; a test that
        // must tell them apart has to query SELGITUS itself.
        const QList<QVariantList> found = testsupport::selectRows(dm->dbMainData,
            QStringLiteral(
                "select LUKUS_KUNI, SELGITUS from FIR_LUKK where FIR_KOOD = 'PALK' and MOODULI_ID = 2"));
        if (found.isEmpty()) return QStringLiteral("none");
        return found[0][0].toDate().toString(Qt::ISODate) + QLatin1Char('|') + found[0][1].toString();
    }
    // What the database answers the owner's statement: empty when it ran.
    QString refusal(const QString &sql)
    {
        // A statement that is not refused really runs and changes the data, so callers pass only
        // statements they expect to fail. DbError is caught first to get the bare text raised by
        // the database, which can be compared whole; other exceptions give their what().
        try {
            companySql(sql);
        } catch (const db::DbError &e) {
            return e.raisedText();
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }

    std::unique_ptr<TdmTooPalkFirma> palk;
};

TEST_F(PayPeriods, OverlapIsRefusedByTheProgramAndByTheDatabase)
{
    const int first = palk->UusPalgaPeriood(0, d(2030, 1, 1), d(2030, 1, 31));
    ASSERT_GT(first, 0);
    EXPECT_EQ(
        value(QStringLiteral("select count(*) from PALGA_PERIOODID where P_PER_ID = %1").arg(first)).toInt(),
        1)
        << "a new period is committed";
    EXPECT_FALSE(palk->quPalgaPerioodid.Active()) << "the list is read again by its next user";

    // The two periods share a single day, 31 January, and that is enough. The result -1 stands for
    // an overlap, 0 further down for a lock, and a positive number is the new period's id.
    EXPECT_EQ(palk->UusPalgaPeriood(first, d(2030, 1, 31), d(2030, 2, 27)), -1);
    EXPECT_EQ(script().last().text, QStringLiteral("VIGA: Kattumine olemasoleva palgaperioodiga!"));
    EXPECT_EQ(value(QStringLiteral(
                        "select count(*) from PALGA_PERIOODID where P_PER_ALGUS between '2030-01-01' and "
                        "'2030-12-31'"))
                  .toInt(),
        1);

    // A client that writes the table itself meets the same rule.
    EXPECT_EQ(refusal(QStringLiteral("insert into PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP) "
                                     "values (-30, '2030-01-20', '2030-02-10')")),
        QStringLiteral("Kattumine olemasoleva palgaperioodiga!"));
    // The start stays 1 January 2030, so an end of 31 December 2029 lies one day before it. The
    // rule holds for updates as well as for inserts.
    EXPECT_EQ(
        refusal(QStringLiteral("update PALGA_PERIOODID set P_PER_LOPP = '2029-12-31' where P_PER_ID = %1")
                    .arg(first)),
        QStringLiteral("Perioodi alguskuupäev ei saa olla lõpukuupäevast suurem!"));

    // The payroll lock covers the start: refused before the database is asked.
    dm->ModuleLockDates[LockModulePayroll] = d(2030, 6, 30);
    // Only dm's copy in memory is set; no FIR_LUKK row is written. The refusal that follows
    // therefore rests on this copy, and the flag must say that the date is known.
    dm->ModuleLockUnknown[LockModulePayroll] = false;
    EXPECT_EQ(palk->UusPalgaPeriood(first, d(2030, 6, 1), d(2030, 6, 30)), 0);
    EXPECT_EQ(script().last().text, QStringLiteral("Periood kuni 30.06.2030 on lukustatud!"));
    // The lock includes its own date, 30 June, so a period starting on 1 July is the first one
    // that passes.
    EXPECT_GT(palk->UusPalgaPeriood(first, d(2030, 7, 1), d(2030, 7, 31)), 0);
}

TEST_F(PayPeriods, ProposalFollowsTheLatestPeriod)
{
    QDate start, end;
    // The proposal looks at the latest period in the whole database, so the test needs a year
    // beyond those of the other tests.
    const int latest = period(d(2099, 1, 15), d(2099, 1, 30));
    ASSERT_GT(latest, 0);
    palk->ProposeNewPeriod(start, end);
    // The start is the day after the latest end, 30 January plus one. Counting 30 days on from 31
    // January gives 2 March, because February 2099 has 28 days; adding a calendar month would end
    // elsewhere.
    EXPECT_EQ(start, d(2099, 1, 31));
    EXPECT_EQ(end, d(2099, 3, 2)) << "the last day of January plus 30 days";
    // Periods are committed and outlive the test. Left behind, this one would stay the latest and
    // decide every later proposal.
    companySql(QStringLiteral("delete from PALGA_PERIOODID where P_PER_ID = %1").arg(latest));
}

TEST_F(PayPeriods, ConfirmingCountsTheCardsAndOrders)
{
    // Only an empty card is unconfirmed: the user decides.
    const int january = period(d(2031, 1, 1), d(2031, 1, 31));
    // Card 3101 is confirmed and has a total, 3102 is neither. That leaves exactly one unconfirmed
    // card, an empty one, which is the case that asks instead of refusing.
    card(3101, january, true, true);
    card(3102, january, false, false);
    script().answer(ui::mrCancel);
    EXPECT_FALSE(palk->KinnitaPeriood(january, true));
    EXPECT_EQ(script().last().title, QStringLiteral("Perioodi kinnitamine"));
    // Cancel is the default button, so pressing Enter without reading does not close the period.
    // The cancelled call must also leave the flag at 0, which the next line reads from the
    // database.
    EXPECT_EQ(script().last().defaultButton, ui::mbCancel);
    EXPECT_EQ(confirmedFlag(january), 0);
    script().answer(ui::mrOk);
    EXPECT_TRUE(palk->KinnitaPeriood(january, true));
    EXPECT_EQ(confirmedFlag(january), 1) << "confirming is committed";
    EXPECT_EQ(payrollLock(), QStringLiteral("2031-01-31|")) << "the payroll lock follows the period's end";

    // A confirmed card belongs to it: its confirmation stays, in the
    // program and in the database, and the period is named.
    const QString bound
        = QStringLiteral("Palgaperioodi 01.01.2031-31.01.2031 kinnitatust ei saa maha võtta: sellel on "
                         "kinnitatud palga arvestuskaarte või palgaordereid!");
    EXPECT_FALSE(palk->KinnitaPeriood(january, false));
    EXPECT_EQ(script().last().text, bound);
    EXPECT_EQ(confirmedFlag(january), 1);
    // The same update as the owner, past the program, must fail with the very same text. The
    // wording is thus fixed in two places, and a change to one has to reach the other.
    EXPECT_EQ(refusal(QStringLiteral("update PALGA_PERIOODID set P_PER_LOPETATUD = 0 where P_PER_ID = %1")
                          .arg(january)),
        bound);
    // A closed period takes no new card.
    EXPECT_EQ(
        refusal(QStringLiteral("insert into PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, P_PER_ID, I_K_ID) "
                               "values (3103, 3103, %1, 1)")
                    .arg(january)),
        QStringLiteral("seotud palgaperiood(id) on kinnitatud!"));

    // An unconfirmed card with rows stops it.
    const int february = period(d(2031, 2, 1), d(2031, 2, 28));
    // This card is unconfirmed too but has a total of 100 EUR, so there is nothing for the user to
    // decide. No answer is queued, and the call must fail with a message alone.
    card(3104, february, false, true);
    EXPECT_FALSE(palk->KinnitaPeriood(february, true));
    EXPECT_EQ(
        script().last().text, QStringLiteral("Viga: osad perioodi palga arvestuskaardid on kinnitamata!"));

    // So does an unconfirmed pay order due inside the period.
    const int march = period(d(2031, 3, 1), d(2031, 3, 31));
    // March has no cards, so the card check passes and the order is what stops the confirming. Its
    // due date is the last day of the period, which shows that the end belongs to the range.
    companySql(
        QStringLiteral("insert into PALGAORDERI_HEAD (PALGAORDERI_HEAD_ID, PALGAORDERI_NR, STATE, I_K_ID, "
                       "P_PER_ID, MAKSE_KUUP) values (3101, 3101, 0, 1, %1, '2031-03-31')")
            .arg(march));
    EXPECT_FALSE(palk->KinnitaPeriood(march, true));
    EXPECT_EQ(script().last().text,
        QStringLiteral("Viga: osad perioodi sisse jääva maksetähtajaga palgaorderid on kinnitamata!"));
    EXPECT_EQ(confirmedFlag(march), 0);
}

TEST_F(PayPeriods, UnconfirmingMovesThePayrollLockBackWithAReason)
{
    // Created now but confirmed only at the end of the test, when the lock already stands beyond
    // it.
    const int older = period(d(2038, 2, 1), d(2038, 2, 28));
    const int april = period(d(2038, 4, 1), d(2038, 4, 30));
    EXPECT_TRUE(palk->KinnitaPeriood(april, true)) << "no cards, no orders: nothing to ask";
    EXPECT_EQ(payrollLock(), QStringLiteral("2038-04-30|"));

    // The payroll lock covers the start: a reason is asked until one is given.
    script().answerInput(QStringLiteral("  ")).answerInput(QStringLiteral("Parandus 'ülesande' järgi"));
    // The first queued reason is only blanks and is not accepted, so the second is used up as
    // well. Its quote marks must reach the stored text unchanged, which fails if the reason is
    // pasted into SQL without escaping.
    EXPECT_TRUE(palk->KinnitaPeriood(april, false));
    EXPECT_EQ(confirmedFlag(april), 0);
    // The lock goes back to the day before the period's start: 1 April becomes 31 March. The row
    // and dm's copy have to move together, since later checks use the copy.
    EXPECT_EQ(payrollLock(), QStringLiteral("2038-03-31|Parandus 'ülesande' järgi"));
    EXPECT_EQ(dm->ModuleLockDates[LockModulePayroll], d(2038, 3, 31));

    // Not inside a closed finance period.
    EXPECT_TRUE(palk->KinnitaPeriood(april, true));
    // Module 0 is the finance lock, module 2 the payroll lock. A finance lock up to 1 April covers
    // just the first day of the period, and that already forbids reopening it.
    commonSql(QStringLiteral(
        "insert into FIR_LUKK (FIR_KOOD, MOODULI_ID, LUKUS_KUNI) values ('PALK', 0, '2038-04-01')"));
    // The row was written behind dm's back, so the copy in memory must be loaded again before the
    // program can act on it. The same applies after the row is deleted below.
    dm->LoadModuleLockDates();
    EXPECT_FALSE(palk->KinnitaPeriood(april, false));
    EXPECT_EQ(script().last().text, QStringLiteral("Periood kuni 01.04.2038 on lukustatud!"));
    EXPECT_EQ(confirmedFlag(april), 1);
    commonSql(QStringLiteral("delete from FIR_LUKK where FIR_KOOD = 'PALK' and MOODULI_ID = 0"));
    dm->LoadModuleLockDates();

    // Cancelling the reason leaves the period confirmed.
    script().cancelInput();
    // The payroll lock covers April again, so a reason is asked for; cancelling that input gives
    // up the whole change rather than saving it without a reason.
    EXPECT_FALSE(palk->KinnitaPeriood(april, false));
    EXPECT_EQ(confirmedFlag(april), 1);
    EXPECT_EQ(palk->quPalgaPerioodid.FieldByName(QStringLiteral("P_PER_ID"))->AsInteger(), april)
        << "the list keeps its place";

    // An older period confirmed late leaves the lock where it is.
    EXPECT_TRUE(palk->KinnitaPeriood(older, true));
    EXPECT_EQ(payrollLock(), QStringLiteral("2038-04-30|"));
}

TEST_F(PayPeriods, DeletingAPeriodWithDocumentsIsRefusedWithItsName)
{
    const int may = period(d(2031, 5, 1), d(2031, 5, 31));
    // The card is unconfirmed and has no total, so even an empty card is enough to keep its period
    // from being deleted.
    card(3105, may, false, false);
    palk->quPalgaPerioodid.Open();
    ASSERT_TRUE(palk->quPalgaPerioodid.Locate(QStringLiteral("P_PER_ID"), may));
    // db::Abort ends the operation after the message has been shown, so the caller has no second
    // error to report. The text checked next comes from the recorded box and not from the
    // exception.
    EXPECT_THROW(palk->quPalgaPerioodid.Delete(), db::Abort);
    EXPECT_EQ(script().last().text,
        QStringLiteral("Palgaperioodi 01.05.2031-31.05.2031 ei saa kustutada: sellel on palga arvestuskaarte "
                       "või palgaordereid!"));
    EXPECT_EQ(palk->quPalgaPerioodid.FieldByName(QStringLiteral("P_PER_ID"))->AsInteger(), may)
        << "the row stays";
    // The owner's plain delete must fail too. Only that there is an error is checked, as its
    // wording is not that of the program.
    EXPECT_FALSE(
        refusal(QStringLiteral("delete from PALGA_PERIOODID where P_PER_ID = %1").arg(may)).isEmpty());

    // A date typed into the list that the database refuses keeps the edit.
    palk->quPalgaPerioodid.Edit();
    // The period starts on 1 May, so an end of 30 April is one day too early. The database finds
    // this at Post, not when the field is set.
    palk->quPalgaPerioodid.FieldByName(QStringLiteral("P_PER_LOPP"))->setAsDate(d(2031, 4, 30));
    EXPECT_THROW(palk->quPalgaPerioodid.Post(), db::Abort);
    EXPECT_EQ(
        script().last().text, QStringLiteral("Perioodi alguskuupäev ei saa olla lõpukuupäevast suurem!"));
    // The refused Post leaves the row in edit, so the edit has to be dropped before the list is
    // read again.
    palk->quPalgaPerioodid.Cancel();

    // An empty open period goes, and the delete is committed.
    const int june = period(d(2031, 6, 1), d(2031, 6, 30));
    // June was inserted by SQL after the list had been opened. Without reading it again, Locate
    // could not find the new row.
    palk->quPalgaPerioodid.Refresh();
    ASSERT_TRUE(palk->quPalgaPerioodid.Locate(QStringLiteral("P_PER_ID"), june));
    palk->quPalgaPerioodid.Delete();
    EXPECT_EQ(
        value(QStringLiteral("select count(*) from PALGA_PERIOODID where P_PER_ID = %1").arg(june)).toInt(),
        0);
}

TEST_F(PayPeriods, PeriodFilterFlags)
{
    const int open = period(d(2032, 11, 1), d(2032, 11, 30));
    const int closed = period(d(2032, 10, 1), d(2032, 10, 31));
    confirmAsOwner(closed);
    // Two flags that are equal mean no filter: with both off the list shows everything, just as
    // with both on. Only one flag alone hides the other kind.
    const struct {
        bool showOpen, showConfirmed, openShown, closedShown;
    } cases[] = {
        { false, false, true, true },
        { true, true, true, true },
        { true, false, true, false },
        { false, true, false, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.showOpen << c.showConfirmed);
        palk->ShowOpenPeriods = c.showOpen;
        palk->ShowConfirmedPeriods = c.showConfirmed;
        // The flags are plain members and take effect when the query opens, so changing them on an
        // open list is not enough.
        palk->quPalgaPerioodid.Close();
        palk->quPalgaPerioodid.Open();
        EXPECT_EQ(palk->quPalgaPerioodid.Locate(QStringLiteral("P_PER_ID"), open), c.openShown);
        EXPECT_EQ(palk->quPalgaPerioodid.Locate(QStringLiteral("P_PER_ID"), closed), c.closedShown);
    }
    // This relies on the last case of the loop, which leaves only confirmed periods in the list. A
    // case added after it must keep the confirmed period visible.
    ASSERT_TRUE(palk->quPalgaPerioodid.Locate(QStringLiteral("P_PER_ID"), closed));
    EXPECT_EQ(palk->quPalgaPerioodid.FieldByName(QStringLiteral("P_PER_NIMI"))->AsString(),
        QStringLiteral("01.10.2032-31.10.2032"));
    // Text() is what a grid displays, so the stored 1 reads "Jah"; AsInteger would still give the
    // number.
    EXPECT_EQ(
        palk->quPalgaPerioodid.FieldByName(QStringLiteral("P_PER_LOPETATUD"))->Text(), QStringLiteral("Jah"));
}

// A confirmed May between open April and June, in the last year any test
// uses, so that no confirmed period lies after it.
TEST_F(PayPeriods, DateChangesAroundAConfirmedPeriod)
{
    period(d(2040, 4, 1), d(2040, 4, 30));
    confirmAsOwner(period(d(2040, 5, 1), d(2040, 5, 31)));
    period(d(2040, 6, 1), d(2040, 6, 30));

    // A start may leave or reach a confirmed period only at its first day, an end only at its
    // last. From 1 May to 30 April passes, from 1 May to 2 May does not, because the new date lies
    // inside. Moving a start from 10 April to 10 June jumps over all of May and still passes, so
    // the two dates decide and not the days between. Clearing differs: a start may be cleared from
    // the first day, an end not from the last.
    const struct {
        const char *what;
        bool start;
        QDate oldDate, newDate;
        bool allowed;
    } cases[] = {
        { "start out of the first day, earlier", true, d(2040, 5, 1), d(2040, 4, 30), true },
        { "start out of the first day, later", true, d(2040, 5, 1), d(2040, 5, 2), false },
        { "start onto the first day from before", true, d(2040, 4, 10), d(2040, 5, 1), true },
        { "start into the period from before", true, d(2040, 4, 10), d(2040, 5, 2), false },
        { "start inside the period", true, d(2040, 5, 3), d(2040, 5, 4), false },
        { "start unchanged inside", true, d(2040, 5, 3), d(2040, 5, 3), true },
        { "start cleared from the first day", true, d(2040, 5, 1), QDate(), true },
        { "start between open periods", true, d(2040, 4, 10), d(2040, 6, 10), true },
        { "end out of the last day, later", false, d(2040, 5, 31), d(2040, 6, 1), true },
        { "end out of the last day, earlier", false, d(2040, 5, 31), d(2040, 5, 30), false },
        { "end onto the last day from after", false, d(2040, 6, 20), d(2040, 5, 31), true },
        { "end into the period from after", false, d(2040, 6, 20), d(2040, 5, 30), false },
        { "end cleared from the last day", false, d(2040, 5, 31), QDate(), false },
        { "end set from nothing, open", false, QDate(), d(2040, 6, 5), true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Both methods take the new date first and the old one second, the reverse of the table's
        // columns. Both are QDate, so swapped arguments would still compile.
        EXPECT_EQ(c.start ? palk->AlgusKuupMuutLubatud(c.newDate, c.oldDate)
                          : palk->LopuKuupMuutLubatud(c.newDate, c.oldDate),
            c.allowed);
    }

    // The return value says whether the day lies in a confirmed period. The three flags describe
    // the period itself, confirmed or not: 1 April is not locked, yet it is found and is a first
    // day.
    bool found = false, first = false, last = false;
    EXPECT_TRUE(palk->KuupOnLukus(d(2040, 5, 31), found, first, last));
    EXPECT_TRUE(found && !first && last);
    EXPECT_FALSE(palk->KuupOnLukus(d(2040, 4, 1), found, first, last));
    EXPECT_TRUE(found && first && !last);
    EXPECT_FALSE(palk->KuupOnLukus(d(2040, 8, 1), found, first, last));
    // found and first were left true by the call for 1 April, so this also shows that a day in no
    // period resets the flags.
    EXPECT_FALSE(found || first || last);

    // The range touches May with only its first day, 31 May; one shared day makes the whole range
    // locked.
    EXPECT_TRUE(palk->PerioodOnLukus(d(2040, 5, 31), d(2040, 6, 3)));
    EXPECT_FALSE(palk->PerioodOnLukus(d(2040, 6, 1), d(2040, 6, 3)));
    EXPECT_TRUE(palk->PerioodOnLukus(d(2040, 3, 1), QDate())) << "an open end reaches later periods";
    EXPECT_FALSE(palk->PerioodOnLukus(d(2040, 6, 1), QDate()));
    // The same answer for the triggers of dated rows.
    EXPECT_EQ(value(QStringLiteral("select ON_LUKUS from KONTROLLI_P_PER_LUKUS('2040-05-31', '2040-06-03')"))
                  .toInt(),
        1);
    // NULL plays the part that an invalid QDate plays in PerioodOnLukus: no end, so each period
    // after the start counts.
    EXPECT_EQ(
        value(QStringLiteral("select ON_LUKUS from KONTROLLI_P_PER_LUKUS('2040-03-01', NULL)")).toInt(), 1);
    EXPECT_EQ(
        value(QStringLiteral("select ON_LUKUS from KONTROLLI_P_PER_LUKUS('2040-06-01', NULL)")).toInt(), 0);
}

TEST_F(PayPeriods, CheckedDateFieldsKeepTheirValueWhenRefused)
{
    period(d(2033, 4, 1), d(2033, 4, 30));
    confirmAsOwner(period(d(2033, 5, 1), d(2033, 5, 31)));
    // A table in memory with one date field is enough, because the check hangs on the field's
    // OnSetText and needs no dataset of the payroll.
    db::MemTable rows;
    rows.addField(QStringLiteral("TL_P_ALGUS"), db::FieldType::Date);
    rows.CreateDataSet();
    db::Field *start = rows.FieldByName(QStringLiteral("TL_P_ALGUS"));
    start->OnSetText = [this](db::Field &f, const QString &text) { palk->OnAlgusKuupCheckSetText(f, text); };
    rows.Append();
    start->setAsDate(d(2033, 5, 1));

    // Leaves the confirmed May from its first day to the day before it, which is allowed. The next
    // step goes back onto the first day, so the refusal after it again starts from 1 May.
    start->setText(QStringLiteral("30.04.2033"));
    EXPECT_EQ(start->AsDate(), d(2033, 4, 30));
    start->setText(QStringLiteral("01.05.2033"));
    EXPECT_EQ(start->AsDate(), d(2033, 5, 1));
    // The message shows '02.05.2033' for the typed "2.5.2033": the text is parsed first and the
    // date then formatted. The refusal is thrown before the field changes, so it still holds 1
    // May.
    EXPECT_EQ(testsupport::ErrorText([&] { start->setText(QStringLiteral("2.5.2033")); }),
        QStringLiteral("Sobimatu kuupäev '02.05.2033': palgaperiood on lukustatud!"));
    EXPECT_EQ(start->AsDate(), d(2033, 5, 1));
    // Blank text means no date and not a wrong one. Clearing is allowed here since the old value
    // is the first day of the confirmed period.
    start->setText(QStringLiteral(" "));
    EXPECT_TRUE(start->IsNull());
}

TEST_F(PayPeriods, PayDayAtMonthEnds)
{
    // The result is the first pay day strictly after the reference, with the day cut to the length
    // of the month. For day 31 and 31 January the same month offers nothing later, so February
    // gives the 28th. For day 29 and 28 February 2026 the cut day is the 28th, not later either,
    // so it becomes 29 March; in the leap year 2028 it is 29 February.
    const struct {
        int day;
        QDate reference, payDate;
    } cases[] = {
        { 10, d(2026, 1, 31), d(2026, 2, 10) },
        { 31, d(2026, 1, 31), d(2026, 2, 28) },
        { 31, d(2026, 1, 15), d(2026, 1, 31) },
        { 30, d(2026, 2, 15), d(2026, 2, 28) },
        { 29, d(2026, 2, 28), d(2026, 3, 29) },
        { 29, d(2028, 2, 28), d(2028, 2, 29) },
        { 5, d(2026, 3, 5), d(2026, 4, 5) },
        { 31, d(2026, 12, 31), d(2027, 1, 31) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << " " << c.reference.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(TdmTooPalkFirma::PayDateAfter(c.day, c.reference), c.payDate);
    }

    // The card's own day comes before the company's; neither is an error.
    EXPECT_EQ(palk->GetMaksePaev(0, true, d(2026, 1, 31)), QDate());
    // Person 0 has no card and the company has no parameter yet, so nothing supplies a day. The
    // call then shows this text and returns an invalid date instead of throwing.
    EXPECT_EQ(script().last().text, QStringLiteral("VIGA: Parameeter 'PALGA_MAKSEAEG_PAEVI' väärtustamata!"));
    companySql(QStringLiteral("insert into SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_INT_VALUE) "
                              "values (gen_id(PARAM_ID_GEN, 1), 'PALGA_MAKSEAEG_PAEVI', 10)"));
    companySql(
        QStringLiteral("insert into ISIKU_KAARDID (I_K_ID, VERSIOON, EESNIMI, PERENIMI, MAKSE_PAEV_ERI) "
                       "values (9001, 1, 'Mari', 'Maasikas', 5)"));
    // The second version has day 25 where the first has 5 and the company 10, so each possible
    // source would give a different date in February and the check below can tell which one was
    // used.
    companySql(
        QStringLiteral("insert into ISIKU_KAARDID (I_K_ID, VERSIOON, EESNIMI, PERENIMI, MAKSE_PAEV_ERI) "
                       "values (9001, 2, 'Mari', 'Maasikas', 25)"));
    EXPECT_EQ(palk->GetMaksePaev(0, true, d(2026, 1, 31)), d(2026, 2, 10));
    EXPECT_EQ(palk->GetMaksePaev(9001, true, d(2026, 1, 31)), d(2026, 2, 25)) << "the latest version's day";
    // The parameter would otherwise stay in the company database and give the missing-parameter
    // case a day to use.
    companySql(QStringLiteral("delete from SETUP_PARAMS where PARAM_NAME = 'PALGA_MAKSEAEG_PAEVI'"));
}

TEST_F(PayPeriods, PeriodLockExceptionBecomesTheMessage)
{
    const int closed = period(d(2034, 1, 1), d(2034, 1, 31));
    confirmAsOwner(closed);
    TPalkQuery cards(&dm->dbFirma, &palk->trTooPalkFirma);
    cards.setSQL(QStringLiteral("select PALGA_AK_HEAD_ID, PALGA_AK_NR, P_PER_ID, I_K_ID from PALGA_AK_HEAD "
                                "where P_PER_ID = :P_PER_ID"));
    cards.ParamByName(QStringLiteral("P_PER_ID")).setAsInteger(closed);
    // Post needs these statements to write the row; the last argument names the key column.
    cards.Update = db::TableUpdateSql(QStringLiteral("PALGA_AK_HEAD"),
        db::ColumnList("PALGA_AK_HEAD_ID,PALGA_AK_NR,P_PER_ID,I_K_ID"),
        { QStringLiteral("PALGA_AK_HEAD_ID") });
    // Attached before the first Post, since it is what turns the database's refusal into a message
    // and db::Abort.
    TdmTooPalkFirma::CheckPeriodLockErrors(cards);
    cards.Open();
    // Leaves the new row in insert state without posting it, so that the caller can expect the
    // outcome of Post itself. The id serves as the card number too.
    auto fill = [&](int id, int periodId) {
        cards.Append();
        cards.FieldByName(QStringLiteral("PALGA_AK_HEAD_ID"))->setAsInteger(id);
        cards.FieldByName(QStringLiteral("PALGA_AK_NR"))->setAsInteger(id);
        cards.FieldByName(QStringLiteral("P_PER_ID"))->setAsInteger(periodId);
        cards.FieldByName(QStringLiteral("I_K_ID"))->setAsInteger(1);
    };
    fill(3401, closed);
    EXPECT_THROW(cards.Post(), db::Abort);
    EXPECT_EQ(script().last().text, QStringLiteral("Viga: seotud palgaperiood(id) on kinnitatud!"));
    EXPECT_TRUE(cards.Editing()) << "the edit stays for the user to mend";
    cards.Cancel();

    // Any other refusal takes the normal error path, without the message.
    script().clearShown();
    // No period has the id -1, so the row is refused for a reason other than a confirmed period.
    // The error must then come through as DbError, with its details, and no box may appear.
    fill(3402, -1);
    EXPECT_THROW(cards.Post(), db::DbError);
    EXPECT_TRUE(script().messages().empty());
    cards.Cancel();
}

TEST_F(PayPeriods, AReaderReadsPeriodsAndWritesNone)
{
    period(d(2035, 1, 1), d(2035, 1, 31));
    companySql(QStringLiteral("GRANT READER TO PALKLUGEJA"));
    db::Database reader;
    reader.DatabaseName = site->companyPath(companyFile());
    // Being granted a role is not enough in Firebird: the connection has to name it, or the
    // session has only the user's own rights.
    reader.Params = QStringList { QStringLiteral("user_name=PALKLUGEJA"),
        QStringLiteral("sql_role_name=READER"), QStringLiteral("lc_ctype=UTF8") };
    reader.Connect();
    EXPECT_FALSE(
        testsupport::selectColumn(reader, QStringLiteral("select count(*) from PALGA_PERIOODID")).isEmpty());
    // The third statement looks like a read, but the procedure inserts a period. A reader must be
    // refused there as well, or the select would be a way round the missing insert right.
    for (const QString &sql :
        { QStringLiteral("insert into PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP) "
                         "values (-35, '2035-03-01', '2035-03-31')"),
            QStringLiteral("update PALGA_PERIOODID set P_PER_LOPETATUD = 1"),
            QStringLiteral("select UUS_P_PER_ID from UUS_PALGA_PER('2035-02-01', '2035-02-28', 0)") }) {
        SCOPED_TRACE(sql.toStdString());
        // Stays 0 when a statement runs without error, so that a right granted by mistake fails
        // the comparison below.
        long code = 0;
        try {
            testsupport::executeSql(reader, sql);
        } catch (const db::DbError &e) {
            code = e.gdsCode();
        }
        EXPECT_EQ(code, db::gds::no_priv);
    }
    reader.Disconnect();
}

TEST_F(PayPeriods, TextToDate)
{
    // Blank text gives an invalid date and no error, which is how an empty field is told from a
    // mistyped one.
    EXPECT_EQ(TdmTooPalkFirma::TextToDate(QStringLiteral("   ")), QDate());
    EXPECT_EQ(TdmTooPalkFirma::TextToDate(QStringLiteral(" 5.3.2026 ")), d(2026, 3, 5));
    EXPECT_THROW(TdmTooPalkFirma::TextToDate(QStringLiteral("abc")), EConvertError);
    // A day the month does not have is an error; it is not moved to 28 February or on into March.
    EXPECT_THROW(TdmTooPalkFirma::TextToDate(QStringLiteral("31.02.2026")), EConvertError);
    // From here the global settings use slashes. Text with dots must be read all the same, and the
    // next SetUp puts the defaults back.
    rtl::formatSettings().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    rtl::formatSettings().DateSeparator = QLatin1Char('/');
    EXPECT_EQ(TdmTooPalkFirma::TextToDate(QStringLiteral("05/03/2026")), d(2026, 3, 5));
    EXPECT_EQ(TdmTooPalkFirma::TextToDate(QStringLiteral("05.03.2026")), d(2026, 3, 5));
}

TEST_F(PayPeriods, CurrencyRatios)
{
    // "update or insert" lets the test run again on a database that already has these rows. XTA
    // gets a rate, XTB deliberately none.
    commonSql(QStringLiteral("update or insert into VALUUTAD (VAL_KOOD, NIMI) values ('XTA', 'Proov A')"));
    commonSql(QStringLiteral("update or insert into VALUUTAD (VAL_KOOD, NIMI) values ('XTB', 'Proov B')"));
    commonSql(QStringLiteral("update or insert into VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K) "
                             "values ('XTA', '2026-01-01', 2)"));
    const QDate day = d(2026, 1, 5);
    // QQQ has no rate, and the flag true would turn a missing rate into an error, so a result of 1
    // shows that equal codes are answered before any lookup.
    EXPECT_EQ(palk->GetKursiSuhe(QStringLiteral("QQQ"), QStringLiteral("QQQ"), true, day), 1)
        << "equal codes read no rate";
    const double rate = palk->GetValuutaKurss(QStringLiteral("XTA"), true, day);
    EXPECT_GT(rate, 0);
    // The expected ratio is built from the two rates as the program returns them, so the test does
    // not depend on how a stored rate is scaled.
    EXPECT_DOUBLE_EQ(palk->GetKursiSuhe(QStringLiteral("XTA"), QStringLiteral("EUR"), true, day),
        rate / palk->GetValuutaKurss(QStringLiteral("EUR"), true, day));
    EXPECT_EQ(palk->GetValuutaKurss(QStringLiteral("XTB"), false, day), 0);
    // With the flag false a missing rate is 0. XTB would be the divisor here, so the ratio must be
    // given as 0 and must not come from a division by zero.
    EXPECT_EQ(palk->GetKursiSuhe(QStringLiteral("XTA"), QStringLiteral("XTB"), false, day), 0);
    EXPECT_EQ(testsupport::ErrorText([&] { palk->GetValuutaKurss(QStringLiteral("XTB"), true, day); }),
        QStringLiteral("Ei leia valuutakurssi 'XTB' 05.01.2026!"));
}

TEST_F(PayPeriods, ListsShowTheirStatesCurrenciesAndAccounts)
{
    const int june = period(d(2036, 6, 1), d(2036, 6, 30));
    card(3601, june, true, false);
    // Two totals in different currencies make the list show "(mitu)" in place of a code. The keys
    // 36011 and 36012 keep clear of those that card() derives from card ids.
    companySql(QStringLiteral("insert into PALGA_AK_KOOND (PALGA_AK_KOOND_ID, PALGA_AK_HEAD_ID, VAL_KOOD) "
                              "values (36011, 3601, 'EUR')"));
    companySql(QStringLiteral("insert into PALGA_AK_KOOND (PALGA_AK_KOOND_ID, PALGA_AK_HEAD_ID, VAL_KOOD) "
                              "values (36012, 3601, 'USD')"));
    card(3602, june, false, true);
    companySql(QStringLiteral("update PALGA_AK_HEAD set STATE = 5 where PALGA_AK_HEAD_ID = 3602"));
    // The order belongs to the June period but falls due on 10 July. The counts below go by the
    // due date, so they have to ask for July.
    companySql(
        QStringLiteral("insert into PALGAORDERI_HEAD (PALGAORDERI_HEAD_ID, PALGAORDERI_NR, STATE, I_K_ID, "
                       "P_PER_ID, MAKSE_KUUP, MAKSE_SEISUND, MAKSE_YLEK_SULAS) "
                       "values (3601, 3601, 0, 1, %1, '2036-07-10', 1, 1)")
            .arg(june));

    const struct {
        int id;
        const char *state, *currency;
    } cards[] = { { 3601, "KINNITATUD", "(mitu)" }, { 3602, "UUS", "EUR" } };
    palk->quPalgaArvestKaardid.Open();
    for (const auto &c : cards) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(palk->quPalgaArvestKaardid.Locate(QStringLiteral("PALGA_AK_HEAD_ID"), c.id));
        // The numbers in STATE are shown as words: the card with 0 reads KINNITATUD, the one with
        // 5 reads UUS.
        EXPECT_EQ(palk->quPalgaArvestKaardid.FieldByName(QStringLiteral("STATE"))->Text(),
            QString::fromUtf8(c.state));
        EXPECT_EQ(palk->quPalgaArvestKaardid.FieldByName(QStringLiteral("VAL_KOOD_MAX"))->Text(),
            QString::fromUtf8(c.currency));
    }
    // The history is selected by number through a parameter, which must have its value before the
    // query opens.
    palk->quPalgaAkAjalugu.ParamByName(QStringLiteral("PALGA_AK_NR")).setAsInteger(3601);
    palk->quPalgaAkAjalugu.Open();
    EXPECT_EQ(palk->quPalgaAkAjalugu.RecordCount(), 1);

    palk->quPalgaOrderid.Open();
    ASSERT_TRUE(palk->quPalgaOrderid.Locate(QStringLiteral("PALGAORDERI_HEAD_ID"), 3601));
    EXPECT_EQ(palk->quPalgaOrderid.FieldByName(QStringLiteral("MAKSE_SEISUND"))->Text(),
        QStringLiteral("Makse töös"));
    EXPECT_EQ(palk->quPalgaOrderid.FieldByName(QStringLiteral("MAKSE_YLEK_SULAS"))->Text(),
        QStringLiteral("Sularahas"));
    palk->quPalgaOrderiAjalugu.ParamByName(QStringLiteral("PALGAORDERI_NR")).setAsInteger(3601);
    palk->quPalgaOrderiAjalugu.Open();
    EXPECT_EQ(palk->quPalgaOrderiAjalugu.RecordCount(), 1);
    EXPECT_EQ(palk->tamMakseSeisundLU.RecordCount(), 3);

    bool confirmed = false;
    // The third argument is a card number to leave out, with 0 leaving out none. The flag returned
    // belongs to the card found: 3601 is confirmed. Person 0 gives 0 and no error.
    EXPECT_EQ(palk->LeiaPerioodiKaart(1, june, 0, confirmed), 3601);
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(palk->LeiaPerioodiKaart(1, june, 3601, confirmed), 3602) << "the skipped number is passed over";
    EXPECT_EQ(palk->LeiaPerioodiKaart(0, june, 0, confirmed), 0);
    int empty = -1;
    // Of the two cards only 3602 is unconfirmed, and it has a total, so the count is 1 and the
    // number of empty cards among them 0. The second argument may be null when that number is not
    // wanted.
    EXPECT_EQ(palk->CountKinnitamataKaardid(june, &empty), 1);
    EXPECT_EQ(empty, 0);
    // The last argument is SQL text added to the condition, so it must begin with " AND" and use
    // the query's own alias IP. Both cards belong to person 1, which leaves none for person 2.
    EXPECT_EQ(palk->CountKinnitamataKaardid(june, nullptr, QStringLiteral(" AND IP.I_K_ID = 2")), 0);
    // Both bounds are the due date itself and the order is still counted, so both ends are
    // included. An invalid end date leaves the range open.
    EXPECT_EQ(palk->CountKinnitamataOrderid(QString(), d(2036, 7, 10), d(2036, 7, 10)), 1);
    EXPECT_EQ(palk->CountKinnitamataOrderid(QString(), d(2036, 7, 11), QDate()), 0);

    // Only the kinds of account that may stand on an invoice; a number-less
    // account is shown by its IBAN.
    companySql(QStringLiteral(
        "insert into PANGAD (PANK_ID, PANGA_NIMI, RIIGI_KOOD) values (3601, 'Proovipank', 'EE')"));
    companySql(QStringLiteral("insert into PANGAKONTO_LIIK (PK_LIIK_KOOD, PK_LIIK_NIMI, LUBATUD_ARVEL) "
                              "values ('P36A', 'Arvelduskonto', 1)"));
    companySql(QStringLiteral("insert into PANGAKONTO_LIIK (PK_LIIK_KOOD, PK_LIIK_NIMI, LUBATUD_ARVEL) "
                              "values ('P36H', 'Hoius', 0)"));
    // This account has an IBAN but no PKONTO_NR, and its kind is allowed on invoices. The second
    // account is the opposite in both respects.
    companySql(QStringLiteral("insert into PANGAKONTOD (PKONTO_ID, IBAN, PANK_ID, PK_LIIK_KOOD) "
                              "values (3601, 'EE382200221020145685', 3601, 'P36A')"));
    companySql(QStringLiteral("insert into PANGAKONTOD (PKONTO_ID, PKONTO_NR, PANK_ID, PK_LIIK_KOOD) "
                              "values (3602, '221020145686', 3601, 'P36H')"));
    db::DataSet &accounts = palk->GetFirPangaKontodSource();
    EXPECT_FALSE(accounts.Locate(QStringLiteral("PKONTO_ID"), 3602));
    ASSERT_TRUE(accounts.Locate(QStringLiteral("PKONTO_ID"), 3601));
    // AsString would give the stored, empty number; the IBAN stands in only in the displayed text
    // and in the composed name.
    EXPECT_EQ(
        accounts.FieldByName(QStringLiteral("PKONTO_NR"))->Text(), QStringLiteral("EE382200221020145685"));
    EXPECT_EQ(accounts.FieldByName(QStringLiteral("PKONTO_NIMI"))->AsString(),
        QStringLiteral("EE382200221020145685, Proovipank"));
    companySql(QStringLiteral("update PANGAKONTOD set PK_LIIK_KOOD = 'P36A' where PKONTO_ID = 3602"));
    // The update went past the program, so the list cannot know of it until the register's change
    // event is raised. The reference taken earlier stays in use and must see the new row.
    dm->Companies->FirPangaKontoChangeEvent(dm->Companies->quFirPangaKontod);
    EXPECT_TRUE(accounts.Locate(QStringLiteral("PKONTO_ID"), 3602)) << "a changed register is read again";
}

TEST_F(PayPeriods, PersonClassesTakeTheirKeysAndCommit)
{
    palk->quIsiku_K_Klassid.Open();
    palk->quIsiku_K_Klassid.Append();
    palk->quIsiku_K_Klassid.FieldByName(QStringLiteral("I_K_KLASS_NIMI"))
        ->setAsString(QStringLiteral("Juhatus"));
    palk->quIsiku_K_Klassid.Post();
    // The program sets no id on the appended row, so the key can be read only after Post has
    // filled it in.
    const int id = palk->quIsiku_K_Klassid.FieldByName(QStringLiteral("I_K_KLASS_ID"))->AsInteger();
    EXPECT_GT(id, 0);
    EXPECT_EQ(value(QStringLiteral("select I_K_KLASS_NIMI from I_K_KLASSID where I_K_KLASS_ID = %1").arg(id)),
        QVariant(QStringLiteral("Juhatus")));
}

TEST_F(PayPeriods, LockRightsAndTheLockMove)
{
    TPalkMainData &main = palk->PalkMain();
    // dm's lock dates are not loaded again after this insert, yet the case of 30 March expects the
    // row to count.
    commonSql(QStringLiteral(
        "insert into FIR_LUKK (FIR_KOOD, MOODULI_ID, LUKUS_KUNI) values ('PALK', 0, '2026-03-31')"));
    // Any one of three things gives the right: the role ADMINN, being the company's manager, or
    // being an administrator. For the payroll module the date must also not lie before the finance
    // lock: 31 March passes, 30 March does not. The finance module itself and a call without a
    // date skip that comparison.
    const struct {
        const char *who;
        QString role, user, manager;
        bool admin;
        int module;
        QDate date;
        bool rights;
    } cases[] = {
        { "ADMINN", QStringLiteral("ADMINN"), QStringLiteral("U1"), QStringLiteral("U2"), false, 2,
            d(2026, 3, 31), true },
        { "before the finance lock", QStringLiteral("ADMINN"), QStringLiteral("U1"), QStringLiteral("U2"),
            false, 2, d(2026, 3, 30), false },
        { "finance module, any day", QStringLiteral("ADMINN"), QStringLiteral("U1"), QStringLiteral("U2"),
            false, 0, d(2026, 1, 1), true },
        { "no date", QStringLiteral("ADMINN"), QStringLiteral("U1"), QStringLiteral("U2"), false, 2, QDate(),
            true },
        { "the company's manager", QStringLiteral("ACCOUNTANT"), QStringLiteral("U1"), QStringLiteral("U1"),
            false, 2, d(2026, 4, 1), true },
        { "an administrator", QStringLiteral("ACCOUNTANT"), QStringLiteral("U1"), QStringLiteral("U2"), true,
            2, d(2026, 4, 1), true },
        { "a bookkeeper", QStringLiteral("ACCOUNTANT"), QStringLiteral("U1"), QStringLiteral("U2"), false, 2,
            d(2026, 4, 1), false },
    };
    // The loop overwrites dm's real user data. The old values are needed again for the
    // SetFirmaLukk calls, which must run as the user the fixture logged in.
    const QString role = dm->CompanyRole, user = dm->UserCode, manager = dm->CompanyManager;
    const bool admin = dm->UserIsAdmin;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.who);
        dm->CompanyRole = c.role;
        dm->UserCode = c.user;
        dm->CompanyManager = c.manager;
        dm->UserIsAdmin = c.admin;
        script().clearShown();
        // The second argument false asks silently, so even a refusal may not show a box.
        EXPECT_EQ(main.HasRights(c.module, false, c.date), c.rights);
        EXPECT_TRUE(script().messages().empty());
    }
    // dm still holds the last case, the bookkeeper without rights. With true the same refusal now
    // comes with its message, so a case added at the end of the table must be a refused one too.
    EXPECT_FALSE(main.HasRights(2, true, d(2026, 4, 1)));
    EXPECT_EQ(script().last().text, QStringLiteral("Kasutajaõigused puuduvad!"));
    dm->CompanyRole = role;
    dm->UserCode = user;
    dm->CompanyManager = manager;
    dm->UserIsAdmin = admin;

    // The finance lock cannot be set from here; besides the false result, no row for module 0 may
    // have reached the company database.
    EXPECT_FALSE(main.SetFirmaLukk(0, QStringLiteral("x"), d(2026, 4, 30)));
    EXPECT_EQ(value(QStringLiteral("select count(*) from PERIOODI_LUKK where MOODULI_ID = 0")).toInt(), 0);
    EXPECT_TRUE(main.SetFirmaLukk(2, QString(), d(2026, 4, 30)));
    EXPECT_EQ(payrollLock(), QStringLiteral("2026-04-30|")) << "an empty reason is stored as none";
    EXPECT_EQ(value(QStringLiteral("select LUKUS_KUNI from PERIOODI_LUKK where MOODULI_ID = 2")).toDate(),
        d(2026, 4, 30))
        << "the company database's copy follows";
    // payrollLock shows NULL and an empty text alike, so the reason is tested with "is null" in
    // the database.
    EXPECT_TRUE(
        testsupport::selectRows(dm->dbMainData,
            QStringLiteral(
                "select 1 from FIR_LUKK where FIR_KOOD = 'PALK' and MOODULI_ID = 2 and SELGITUS is null"))
            .size()
        == 1);
    // 1 March lies before the finance lock of 31 March, so the payroll lock may not be moved back
    // that far.
    EXPECT_FALSE(main.SetFirmaLukk(2, QString(), d(2026, 3, 1))) << "not before the finance lock";
}

TEST_F(PayPeriods, HolidaysAndWorkBoundsOfTheRegulationCountry)
{
    // The Finnish holiday of 1 March lies between the two Estonian ones, so a count that ignored
    // the country would give 3.
    commonSql(
        QStringLiteral("update or insert into PYHAD (RIIGI_KOOD, KUUPAEV) values ('EE', '2037-02-24')"));
    commonSql(
        QStringLiteral("update or insert into PYHAD (RIIGI_KOOD, KUUPAEV) values ('EE', '2037-05-01')"));
    commonSql(
        QStringLiteral("update or insert into PYHAD (RIIGI_KOOD, KUUPAEV) values ('FI', '2037-03-01')"));
    TPalkMainData &main = palk->PalkMain();
    EXPECT_EQ(main.CountPyhad(d(2037, 2, 24), d(2037, 5, 1)), 2) << "both ends count";
    // Each end moves in by one day and drops its holiday, leaving only the Finnish one in the
    // range.
    EXPECT_EQ(main.CountPyhad(d(2037, 2, 25), d(2037, 4, 30)), 0) << "another country's day does not";
    // Only the value in memory is changed. Counting and the mode without an argument both follow
    // it, so a whole year now holds just 1 March.
    dm->Company.REGUL_RIIGI_KOOD = QStringLiteral("FI");
    EXPECT_EQ(main.CountPyhad(d(2037, 1, 1), d(2037, 12, 31)), 1);
    EXPECT_EQ(main.RegCountryMode(), 1);

    // A blank country counts as Estonia with mode 0, while a country that is not known gives -1.
    // Mode -1 still gets the hours of mode 0, so callers need no case of their own for it; only
    // mode 1 has an earlier evening and a later night.
    const struct {
        const char *country;
        int mode;
        QTime evening, night;
    } modes[] = {
        { "EE", 0, QTime(18, 0), QTime(22, 0) },
        { "", 0, QTime(18, 0), QTime(22, 0) },
        { "FI", 1, QTime(16, 0), QTime(23, 0) },
        { "LV", -1, QTime(18, 0), QTime(22, 0) },
    };
    for (const auto &m : modes) {
        SCOPED_TRACE(m.country);
        const int mode = TPalkMainData::RegCountryMode(QString::fromLatin1(m.country));
        EXPECT_EQ(mode, m.mode);
        EXPECT_EQ(TPalkMainData::GetOhtuAlgus(mode), m.evening);
        EXPECT_EQ(TPalkMainData::GetOoAlgus(mode), m.night);
        EXPECT_EQ(TPalkMainData::IsNotOne(mode), mode != 1);
    }
    EXPECT_EQ(TPalkMainData::GetPaevaAlgus(), QTime(6, 0));
}

TEST_F(PayPeriods, TextSettingsAreStoredOnceByTheirExactName)
{
    TPalkMainData &main = palk->PalkMain();
    // Returns every row with exactly this name, so a second row written by mistake would show up
    // as a longer list and not stay hidden behind the first.
    auto stored = [this](const char *name) {
        return rows(QStringLiteral("select PARAM_STR_VALUE from SETUP_PARAMS where PARAM_NAME = '%1'")
                        .arg(QLatin1String(name)));
    };
    EXPECT_TRUE(main.SetSetupParamStr(QStringLiteral("MAKSEKORR_YLD_SELGITUS"), QStringLiteral("Töötasu")));
    EXPECT_EQ(stored("MAKSEKORR_YLD_SELGITUS"), (QList<QVariantList> { { QStringLiteral("Töötasu") } }));
    // Storing an unchanged value must succeed as well, and must not add a row. The next call
    // replaces the value, and the single row then holds "Palk".
    EXPECT_TRUE(main.SetSetupParamStr(QStringLiteral("MAKSEKORR_YLD_SELGITUS"), QStringLiteral("Töötasu")));
    EXPECT_TRUE(main.SetSetupParamStr(QStringLiteral("MAKSEKORR_YLD_SELGITUS"), QStringLiteral("Palk")));
    EXPECT_EQ(stored("MAKSEKORR_YLD_SELGITUS"), (QList<QVariantList> { { QStringLiteral("Palk") } }));
    // The name in lower case is another setting: it gets a row of its own and the first one keeps
    // its value.
    EXPECT_TRUE(main.SetSetupParamStr(QStringLiteral("maksekorr_yld_selgitus"), QStringLiteral("x")));
    EXPECT_EQ(stored("MAKSEKORR_YLD_SELGITUS"), (QList<QVariantList> { { QStringLiteral("Palk") } }));
    EXPECT_EQ(stored("maksekorr_yld_selgitus"), (QList<QVariantList> { { QStringLiteral("x") } }));
}

} // namespace
} // namespace payperiodstest
