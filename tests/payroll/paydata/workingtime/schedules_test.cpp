// Schedule descriptions, their rows and pauses through the payroll data
// on a company database: the rules of work and free-day rows, the kind's
// text, what the shift expansion reads back, and the totals procedure.

#include "common/dbcore/maindata.h"
#include "common/shell/conversions.h"
#include "payroll/paydata/toograafikud.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <memory>

namespace schedulestest
{
namespace
{

// Compared whole in the tests below, both when a free-day row is posted and when a pause is
// refused on one, so a changed wording in the program has to be changed here too.
const QString FreeDayNote = QStringLiteral("NB! Vabade päevade real ei saa olla pause!");

// Each test writes through the datasets of tg and then reads the tables back with value(), so it
// sees both the rules that run on Post and what was really stored. Message boxes go to script(),
// which keeps the shown texts for comparison.
class Schedules : public companytest::ProgramSuite<Schedules>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("TGRF"),
            .file = QStringLiteral("tgrf.fdb"),
            .row = QStringLiteral("KASUTA_PALK = 1") });
    }

protected:
    void SetUp() override
    {
        // Runs before the base SetUp. The persons' schedules carry a TG_KIRJELDUS_ID, so they go
        // before the descriptions they point to. The tests count rows and pauses without a where
        // clause and so rely on those leaving together with their description.
        companySql(QStringLiteral("DELETE FROM TOOAEG_KOKKU"));
        companySql(QStringLiteral("DELETE FROM ISIKU_TOOGRAAFIKUD"));
        companySql(QStringLiteral("DELETE FROM TOOGRAAFIKU_KIRJELDUS"));
        ASSERT_NO_FATAL_FAILURE(companytest::ProgramSuite<Schedules>::SetUp());
    }
    void TearDown() override
    {
        // An answer still queued means that a dialog the test expected never came up. EXPECT
        // rather than ASSERT lets the base TearDown run even then.
        EXPECT_EQ(script().pendingAnswers(), 0U) << "answers left unused";
        companytest::ProgramSuite<Schedules>::TearDown();
    }
    void opened() override
    {
        companytest::ProgramSuite<Schedules>::opened();
        // palk has to exist first, as tg is built on a reference to it.
        palk = std::make_unique<TdmTooPalkFirma>(*dm);
        tg = std::make_unique<TdmTooGraafikud>(*palk);
    }
    void closing() override
    {
        // The reverse of opened(): tg goes while the palk it was built on is still alive, and both
        // go before the base class closes.
        tg.reset();
        palk.reset();
        companytest::ProgramSuite<Schedules>::closing();
    }

    // A new description with one row, both posted; the row stays current.
    void descriptionWithRow(
        int kind, const QString &days, const QVariant &start, const QVariant &end, int free)
    {
        tg->quTgKirjeldused.Open();
        tg->quTgKirjeldused.Append();
        tg->quTgKirjeldused.FieldByName(QStringLiteral("TG_KIRJELDUS_NIMI"))
            ->setAsString(QStringLiteral("Vahetus"));
        tg->quTgKirjeldused.FieldByName(QStringLiteral("TG_KIRJELDUSE_LIIK"))->setAsInteger(kind);
        // The row needs its description stored first, which is why the description has no Post of
        // its own here.
        tg->quTgkRead.Append(); // posts the description first
        tg->quTgkRead.FieldByName(QStringLiteral("TG_KIRJELDUSE_READ_PAEVAD"))->setAsString(days);
        // An empty QVariant leaves the time unset, which is how the tests make a row without a
        // start or an end.
        tg->quTgkRead.FieldByName(QStringLiteral("TOO_ALGUS"))->setValue(start);
        tg->quTgkRead.FieldByName(QStringLiteral("TOO_LOPP"))->setValue(end);
        // The row itself is left unposted, so that the caller decides when its rules run: by an
        // explicit Post, or by appending a pause, which posts the row on the way.
        tg->quTgkRead.FieldByName(QStringLiteral("TGKR_VABAD_PAEVAD"))->setAsInteger(free);
    }
    int descriptionId() const
    {
        // Reads the current record of the description dataset, so it gives the id of the
        // description made last as long as the test has not moved to another.
        return tg->quTgKirjeldused.FieldByName(QStringLiteral("TG_KIRJELDUS_ID"))->AsInteger();
    }

    std::unique_ptr<TdmTooPalkFirma> palk;
    std::unique_ptr<TdmTooGraafikud> tg;
};

TEST_F(Schedules, WorkRowNeedsBothTimes)
{
    descriptionWithRow(TgNadalapaevad, QStringLiteral("1;2"), QTime(8, 0), QVariant(), 0);
    // The start is 8:00 and the end is missing. The user sees the message and the caller gets
    // db::Abort, which ends the operation without a second message.
    EXPECT_THROW(tg->quTgkRead.Post(), db::Abort);
    EXPECT_EQ(script().last().text, QStringLiteral("VIGA: Tööpäevadele vaja määrata tööaeg!"));
    // The refused row stays open for editing with its values, so the second half of the test can
    // correct the same row and post it again.
    EXPECT_TRUE(tg->quTgkRead.Editing());
    EXPECT_EQ(value(QStringLiteral("select count(*) from TG_KIRJELDUSE_READ")).toInt(), 0);
    // The description itself was posted and committed.
    EXPECT_EQ(value(QStringLiteral("select count(*) from TOOGRAAFIKU_KIRJELDUS")).toInt(), 1);

    // A night row whose end is before its start is whole.
    tg->quTgkRead.FieldByName(QStringLiteral("TOO_ALGUS"))->setValue(QTime(22, 0));
    // 22:00 to 6:00 must pass: the rule asks that both times are there, not that the end is the
    // later one.
    tg->quTgkRead.FieldByName(QStringLiteral("TOO_LOPP"))->setValue(QTime(6, 0));
    tg->quTgkRead.Post();
    EXPECT_EQ(value(QStringLiteral("select TOO_LOPP from TG_KIRJELDUSE_READ")).toTime(), QTime(6, 0));
}

TEST_F(Schedules, FreeDayRowKeepsNoTimesAndNoPauses)
{
    // The times 8:00 and 12:00 are given on purpose with the free-day mark 1. Post does not refuse
    // them but clears both and says so, unlike the missing time of a work row, which stops the
    // post.
    descriptionWithRow(TgNadalapaevad, QStringLiteral("6;7"), QTime(8, 0), QTime(12, 0), 1);
    tg->quTgkRead.Post();
    EXPECT_EQ(script().last().text, FreeDayNote);
    EXPECT_EQ(value(QStringLiteral("select count(*) from TG_KIRJELDUSE_READ where TOO_ALGUS is null and "
                                   "TOO_LOPP is null and TGKR_VABAD_PAEVAD = 1"))
                  .toInt(),
        1);
    // No pause is added to it.
    script().clearShown();
    // The shown texts were cleared just before, so the note found afterwards comes from this
    // Append and not from the earlier Post.
    EXPECT_THROW(tg->quTgkReaPaus.Append(), db::Abort);
    EXPECT_EQ(script().last().text, FreeDayNote);

    // A work row with a pause turned into free days loses the pause.
    tg->quTgkRead.Append();
    // TGKR_VABAD_PAEVAD is not set for this row, yet it keeps its times and takes a pause: a new
    // row counts as a work row until it is marked free.
    tg->quTgkRead.FieldByName(QStringLiteral("TG_KIRJELDUSE_READ_PAEVAD"))->setAsString(QStringLiteral("1"));
    tg->quTgkRead.FieldByName(QStringLiteral("TOO_ALGUS"))->setValue(QTime(8, 0));
    tg->quTgkRead.FieldByName(QStringLiteral("TOO_LOPP"))->setValue(QTime(17, 0));
    tg->quTgkReaPaus.Append(); // posts the row first
    tg->quTgkReaPaus.FieldByName(QStringLiteral("PAUSI_NIMI"))->setAsString(QStringLiteral("Lõuna"));
    tg->quTgkReaPaus.FieldByName(QStringLiteral("PAUSI_ALGUS"))->setValue(QTime(12, 0));
    tg->quTgkReaPaus.FieldByName(QStringLiteral("PAUSI_LOPP"))->setValue(QTime(12, 30));
    tg->quTgkReaPaus.Post();
    EXPECT_EQ(value(QStringLiteral("select count(*) from TG_KIRJELDUSE_PAUSID")).toInt(), 1);
    script().clearShown();
    // The mark is changed on a row that already has a pause. Posting has to remove the stored
    // pause as well, or a free day would still own one.
    tg->quTgkRead.Edit();
    tg->quTgkRead.FieldByName(QStringLiteral("TGKR_VABAD_PAEVAD"))->setAsInteger(1);
    tg->quTgkRead.Post();
    // Looks through the texts shown since clearShown, so the check holds whatever the order of the
    // messages.
    EXPECT_TRUE(script().texts().contains(FreeDayNote));
    EXPECT_EQ(value(QStringLiteral("select count(*) from TG_KIRJELDUSE_PAUSID")).toInt(), 0);
}

TEST_F(Schedules, TypedTimesAndDates)
{
    descriptionWithRow(TgNadalapaevad, QStringLiteral("1"), QVariant(), QVariant(), 0);
    db::Field *start = tg->quTgkRead.FieldByName(QStringLiteral("TOO_ALGUS"));
    // setText takes the path of typed input, where setValue and setAsInteger would bypass the
    // parsing. Digits without a separator are split before the last two: 745 is 7:45.
    start->setText(QStringLiteral("745"));
    EXPECT_EQ(start->AsTime(), QTime(7, 45));
    // There is no minute 75. The error must leave the earlier 7:45 in the field, which the next
    // line checks.
    EXPECT_THROW(start->setText(QStringLiteral("7:75")), EConvertError);
    EXPECT_EQ(start->AsTime(), QTime(7, 45));
    tg->quTgkRead.FieldByName(QStringLiteral("TOO_LOPP"))->setText(QStringLiteral("16.15"));
    tg->quTgkRead.Post();
    EXPECT_EQ(value(QStringLiteral("select TOO_LOPP from TG_KIRJELDUSE_READ")).toTime(), QTime(16, 15));

    // SetUp does not empty ISIKUTE_POHI, so the person may be there from an earlier test; matching
    // on I_K_ID makes the statement repeatable.
    companySql(
        QStringLiteral("update or insert into ISIKUTE_POHI (I_K_ID, ISIK_KOGUNIMI) values (902, 'Kask') "
                       "matching (I_K_ID)"));
    tg->quIsikuTooGraafikud.Open();
    tg->quIsikuTooGraafikud.Append();
    tg->quIsikuTooGraafikud.FieldByName(QStringLiteral("I_K_ID"))->setAsInteger(902);
    tg->quIsikuTooGraafikud.FieldByName(QStringLiteral("TG_KIRJELDUS_ID"))->setAsInteger(descriptionId());
    db::Field *from = tg->quIsikuTooGraafikud.FieldByName(QStringLiteral("KEHTIV_ALATES"));
    // The day comes first, so this is 2 March and not 3 February.
    from->setText(QStringLiteral("02.03.2026 8:00"));
    EXPECT_EQ(from->AsDateTime(), QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
    EXPECT_THROW(from->setText(QStringLiteral("02.03.2026 kell 8")), EConvertError);
    // A date typed without a time is stored as midnight at the start of that day, here 31.03.2026
    // 0:00.
    tg->quIsikuTooGraafikud.FieldByName(QStringLiteral("KEHTIV_KUNI"))->setText(QStringLiteral("31.03.2026"));
    tg->quIsikuTooGraafikud.Post();
    EXPECT_EQ(value(QStringLiteral("select KEHTIV_KUNI from ISIKU_TOOGRAAFIKUD")).toDateTime(),
        QDateTime(QDate(2026, 3, 31), QTime(0, 0)));
    // The name and the kind were never set on this record. Reopening makes the query fetch them by
    // the stored person and description ids.
    tg->quIsikuTooGraafikud.Close();
    tg->quIsikuTooGraafikud.Open();
    EXPECT_EQ(tg->quIsikuTooGraafikud.FieldByName(QStringLiteral("ISIK_KOGUNIMI"))->AsString(),
        QStringLiteral("Kask"));
    EXPECT_EQ(tg->quIsikuTooGraafikud.FieldByName(QStringLiteral("TG_KIRJELDUSE_LIIK"))->Text(true),
        QStringLiteral("Nädalapäevad"));
}

TEST_F(Schedules, KindText)
{
    descriptionWithRow(TgPerioodiline, QStringLiteral("1"), QTime(8, 0), QTime(16, 0), 0);
    tg->quTgkRead.Post();
    db::Field *kind = tg->quTgKirjeldused.FieldByName(QStringLiteral("TG_KIRJELDUSE_LIIK"));
    EXPECT_EQ(kind->Text(true), QStringLiteral("Perioodiline"));
    // The kind can only be changed in edit state. Text(true) is the text for display and
    // Text(false) the one for editing, so the number stays reachable behind the name.
    tg->quTgKirjeldused.Edit();
    kind->setAsInteger(1);
    EXPECT_EQ(kind->Text(true), QStringLiteral("Nädalapäevad"));
    EXPECT_EQ(kind->Text(false), QStringLiteral("1"));
    kind->setAsInteger(3);
    // A kind without a name is shown as its number instead of an empty text.
    EXPECT_EQ(kind->Text(true), QStringLiteral("3"));
    // Drops the made-up kind 3 before it can be posted.
    tg->quTgKirjeldused.Cancel();
}

TEST_F(Schedules, ExpansionReadsTheStoredDescription)
{
    descriptionWithRow(TgPerioodiline, QStringLiteral("1;2"), QTime(22, 0), QTime(6, 0), 0);
    // Appending the pause posts the night row first, as no Post is called for it here.
    tg->quTgkReaPaus.Append();
    tg->quTgkReaPaus.FieldByName(QStringLiteral("PAUSI_NIMI"))->setAsString(QStringLiteral("Öö"));
    tg->quTgkReaPaus.FieldByName(QStringLiteral("PAUSI_ALGUS"))->setValue(QTime(2, 0));
    tg->quTgkReaPaus.FieldByName(QStringLiteral("PAUSI_LOPP"))->setValue(QTime(2, 30));
    tg->quTgkReaPaus.Post();
    tg->quTgkRead.Append();
    tg->quTgkRead.FieldByName(QStringLiteral("TG_KIRJELDUSE_READ_PAEVAD"))
        ->setAsString(QStringLiteral("3;4"));
    tg->quTgkRead.FieldByName(QStringLiteral("TGKR_VABAD_PAEVAD"))->setAsInteger(1);
    tg->quTgkRead.Post();

    const TgKirjeldus d = tg->LoeKirjeldus(descriptionId());
    EXPECT_EQ(d.liik, TgPerioodiline);
    // The test never sets this flag, so the value read back is what a new description gets by
    // default.
    EXPECT_TRUE(d.riigipyhadVabad);
    ASSERT_EQ(d.read.size(), 2);
    ASSERT_EQ(d.read[0].pausid.size(), 1);
    // A free row comes back without times, and by that the expansion knows it.
    EXPECT_FALSE(d.read[1].algus.isValid());
    const auto shifts
        = LooGraafikKirjeldusest(d, QDate(2026, 3, 1), QDate(2026, 3, 8), QDate(2026, 3, 1), false, {});
    // The highest day is 4, so the cycle has four days: 1, 2, 5 and 6 March are worked, 3, 4, 7
    // and 8 March are free. Index 2 is therefore the shift of 5 March.
    ASSERT_EQ(shifts.size(), 4);
    EXPECT_EQ(shifts[2].algus, QDateTime(QDate(2026, 3, 5), QTime(22, 0), Qt::UTC));
    // The pause at 2:00 lies before the shift's start of 22:00, so it belongs to the morning of
    // the next day.
    EXPECT_EQ(shifts[2].pausid[0].algus, QDateTime(QDate(2026, 3, 6), QTime(2, 0), Qt::UTC));
    // An id without a description gives an empty result, not an exception.
    EXPECT_TRUE(tg->LoeKirjeldus(descriptionId() + 1000).read.isEmpty());
}

TEST_F(Schedules, HolidaysOfTheCompanysCountry)
{
    commonSql(QStringLiteral("update or insert into PYHAD (RIIGI_KOOD, KUUPAEV, EELN_TOOP_LYHEM_H) "
                             "values ('EE', '2036-02-24', 3)"));
    // A holiday of another country inside the interval. It must not take the 21st away, which the
    // four shifts below show.
    commonSql(
        QStringLiteral("update or insert into PYHAD (RIIGI_KOOD, KUUPAEV) values ('FI', '2036-02-21')"));
    TgKirjeldus d { TgPerioodiline, true, { { 1, QStringLiteral("1"), QTime(8, 0), QTime(17, 0), {} } } };
    // The eve of a holiday after the interval is still shortened.
    const auto shifts = LooGraafikKirjeldusest(d, QDate(2036, 2, 20), QDate(2036, 2, 23), QDate(2036, 2, 20),
        false, tg->Pyhad(QDate(2036, 2, 20), QDate(2036, 2, 23)));
    ASSERT_EQ(shifts.size(), 4);
    EXPECT_EQ(shifts[1].algus.date(), QDate(2036, 2, 21));
    // The holiday of the 24th lies one day past the dates asked of Pyhad, so the lookup has to
    // cover the day after the interval too: 17:00 less 3 hours is 14:00.
    EXPECT_EQ(shifts[3].lopp, QDateTime(QDate(2036, 2, 23), QTime(14, 0), Qt::UTC));
}

TEST_F(Schedules, TotalsProcedureKeepsOneRowPerPersonAndPeriod)
{
    companySql(
        QStringLiteral("update or insert into ISIKUTE_POHI (I_K_ID, ISIK_KOGUNIMI) values (901, 'Tamm') "
                       "matching (I_K_ID)"));
    const int period
        = value(QStringLiteral("select UUS_P_PER_ID from UUS_PALGA_PER('2031-03-01', '2031-03-31', 0)"))
              .toInt();
    // The period and the norm hours stay open as %1 and %2; the other figures are the same in both
    // calls, so the norm is the one thing that may change.
    const QString call = QStringLiteral(
        "select TOOAEG_KOKKU_ID from TOOAEG_KOKKU_INS_UPD(901, %1, %2, 160, 150, -10, 0, 0, 5, 6, 139, 1)");
    const int first = value(call.arg(period).arg(168)).toInt();
    // Sets a column by hand between the two calls to see that the second call leaves it alone.
    companySql(QStringLiteral("update TOOAEG_KOKKU set TA_YLE_T_AJA_KOMP = 2 where TOOAEG_KOKKU_ID = %1")
                   .arg(first));
    // The same person and period must find the existing row: the id is the first one, the norm
    // goes from 168 to 176 and the 2 set by hand stays.
    EXPECT_EQ(value(call.arg(period).arg(176)).toInt(), first);
    const QList<QVariantList> rows = testsupport::selectRows(dm->dbFirma,
        QStringLiteral("select TG_NORM_TUNDE, TA_YLE_T_AJA_KOMP, P_PER_ALGUS, P_PER_LOPP from TOOAEG_KOKKU"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_DOUBLE_EQ(rows[0][0].toDouble(), 176);
    EXPECT_DOUBLE_EQ(rows[0][1].toDouble(), 2);
    // Only the period's id is passed in, so the procedure fills in these dates from the period
    // itself.
    EXPECT_EQ(rows[0][2].toDate(), QDate(2031, 3, 1));
    EXPECT_EQ(rows[0][3].toDate(), QDate(2031, 3, 31));
}

} // namespace
} // namespace schedulestest
