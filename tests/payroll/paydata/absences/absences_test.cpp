// Actual vacations with the suspension rows they keep, the rule that a
// derived suspension changes only through its source, the employment
// register's state of a suspension, the vacation days of a filter period and
// the confirmed pay period that no absence may reach into, on a company
// database.

#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/owncontrols.h"
#include "payroll/palkbase/kuupalglopp.h"
#include "payroll/paydata/isikpuhkusele.h"
#include "payroll/paydata/puhkusedandmed.h"
#include "payroll/puhkused/isikpuhkuseledlg.h"
#include "payroll/puhkused/puhkuseaknad.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <optional>

namespace absencestest
{
namespace
{

// These ids are repeated as the literals 9301 and 9302 in the seed rows and in the SQL of the
// tests, so a change here has to be made there too. The same numbers also key two pay periods, one
// vacation and one correction row, each in its own table.
constexpr int Mari = 9301;
constexpr int Jaan = 9302;
// The confirmed pay period: every day of March 2031.
const QDate LockStart(2031, 3, 1);
const QDate LockEnd(2031, 3, 31);

// The fixture runs the payroll data module on one seeded company. Tests act through the module's
// datasets or windows and check the outcome with separate queries, so what they see is what was
// really saved. Rows of one test are cleared at the start of the next.
class Absences : public companytest::ProgramSuite<Absences>
{
public:
    static void makeCompanies()
    {
        // The two vacation kinds lead to different suspension kinds, POHI to PUHKUS and TASUTA to
        // TASUTA, which lets a test see a change of kind arrive in the suspension. March 2031 is
        // seeded as confirmed and April as open, so the boundary between them can be tried from
        // both sides. The doubled apostrophe is SQL quoting: the stored name is Jaan O'Neill.
        addCompany({ .code = QStringLiteral("PUHK"),
            .file = QStringLiteral("puhk.fdb"),
            .row = QStringLiteral("KASUTA_PALK = 1"),
            .seed = {
                QStringLiteral("insert into ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) "
                               "values (9301, 1, 'Mari Maasikas')"),
                QStringLiteral("insert into ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) "
                               "values (9302, 1, 'Jaan O''Neill')"),
                QStringLiteral("insert into PUHKUSE_LIIGID (PUHKUSE_LIIK_KOOD, PUHKUSE_LIIK_NIMI, "
                               "ON_TASUSTATUD, ON_KORRALINE, TL_PEAT_LIIK_KOOD) "
                               "values ('POHI', 'Põhipuhkus', 1, 1, 'PUHKUS')"),
                QStringLiteral("insert into PUHKUSE_LIIGID (PUHKUSE_LIIK_KOOD, PUHKUSE_LIIK_NIMI, "
                               "ON_TASUSTATUD, ON_KORRALINE, TL_PEAT_LIIK_KOOD) "
                               "values ('TASUTA', 'Tasustamata puhkus', 0, 0, 'TASUTA')"),
                QStringLiteral("insert into PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP, "
                               "P_PER_LOPETATUD) values (9301, '2031-03-01', '2031-03-31', 1)"),
                QStringLiteral("insert into PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP, "
                               "P_PER_LOPETATUD) values (9302, '2031-04-01', '2031-04-30', 0)"),
            } });
        // The suspension kinds are the installation's; PUHKUS needs no
        // entry in the employment register, TASUTA does.
        commonSql(QStringLiteral("update or insert into TL_PEATUM_LIIGID (TL_PEAT_LIIK_KOOD, "
                                 "TL_PEAT_LIIK_NIMI) values ('PUHKUS', 'Puhkus')"));
        // Without a MATCHING clause Firebird finds the row by its primary key, so this statement
        // can run again on a database that already holds the kind. The code PPA is what the
        // register tests later read back through TOR_TL_PEAT_KOOD.
        commonSql(QStringLiteral(
            "update or insert into TL_PEATUM_LIIGID (TL_PEAT_LIIK_KOOD, "
            "TL_PEAT_LIIK_NIMI, TOR_TL_PEAT_KOOD) values ('TASUTA', 'Palgata puhkus', 'PPA')"));
        // New Year's Day is the holiday that takes one day off in the test of the days column.
        commonSql(
            QStringLiteral("update or insert into PYHAD (RIIGI_KOOD, KUUPAEV) values ('EE', '2032-01-01')"));
        // This holiday moves the payment day that the send-on-vacation dialog proposes for a start
        // on 23 June 2025.
        commonSql(
            QStringLiteral("update or insert into PYHAD (RIIGI_KOOD, KUUPAEV) values ('EE', '2025-06-19')"));
    }

protected:
    // The order of the statements matters: while period 9301 is confirmed the database refuses to
    // delete absences that touch March, so it is opened first and confirmed again last. Each test
    // therefore starts with no absences, shifts or plans and with March locked.
    void SetUp() override
    {
        // The confirmed period keeps its absences: it opens for the clean-up.
        for (const char *sql : { "update PALGA_PERIOODID set P_PER_LOPETATUD = 0 where P_PER_ID = 9301",
                 "delete from TEGELIK_PUHKUS", "delete from TL_PEATUMISED", "delete from VTP_KORR",
                 "delete from TOOGRAAFIK", "delete from PUHKUSE_GRAAFIK",
                 "update PALGA_PERIOODID set P_PER_LOPETATUD = 1 where P_PER_ID = 9301" })
            companySql(QString::fromLatin1(sql));
        // A fatal failure in the base set-up would not stop this function by itself; the macro
        // returns at once.
        ASSERT_NO_FATAL_FAILURE(companytest::ProgramSuite<Absences>::SetUp());
    }
    void TearDown() override
    {
        // An answer still queued means that a question the test expected was never asked, which
        // the test's other checks might not notice.
        EXPECT_EQ(script().pendingAnswers(), 0U) << "answers left unused";
        companytest::ProgramSuite<Absences>::TearDown();
    }
    void opened() override
    {
        // The base goes first because the payroll module is built on the dm it provides. The
        // closing below undoes this in reverse: the borrowed pointer is cleared, then the module
        // destroyed, then the base closed.
        companytest::ProgramSuite<Absences>::opened();
        palk = std::make_unique<TdmTooPalkFirma>(*dm);
        data = &palk->Puhkused();
    }
    void closing() override
    {
        data = nullptr;
        palk.reset();
        companytest::ProgramSuite<Absences>::closing();
    }

    // A vacation typed as the grid types it: the dates through their text.
    void addVacation(int person, const QString &kind, const QString &start, const QString &end,
        const QString &basis = QString(), const QString &comment = QString())
    {
        // When a rule refuses the row, the exception leaves through this helper and the dataset
        // stays in its edit. A caller that expects a refusal has to call Cancel before it adds
        // another vacation.
        db::DataSet &v = data->quTegelikPuhkus;
        if (!v.Active()) v.Open();
        v.Append();
        v.FieldByName(QStringLiteral("I_K_ID"))->setAsInteger(person);
        v.FieldByName(QStringLiteral("PUHKUSE_LIIK_KOOD"))->setAsString(kind);
        // Setting the text runs the same date check as typing does, so a day in a confirmed period
        // is refused here already. A value set with setAsDate gets past that check, which the test
        // of the confirmed period relies on.
        v.FieldByName(QStringLiteral("T_P_ALGUS"))->setText(start);
        v.FieldByName(QStringLiteral("T_P_LOPP"))->setText(end);
        // An empty basis or comment is not assigned at all, so the field keeps the state that
        // Append gave it.
        if (!basis.isEmpty()) v.FieldByName(QStringLiteral("T_P_ALUS"))->setAsString(basis);
        if (!comment.isEmpty()) v.FieldByName(QStringLiteral("T_P_KOMMENT"))->setAsString(comment);
        v.Post();
    }
    // The committed suspensions of a vacation: start, end, kind, comment.
    QList<QVariantList> suspensionsOf(int vacation)
    {
        // Callers read the columns by position, 0 to 4, so new ones belong at the end. The last is
        // the suspension's own id, by which a test tells an updated row from a deleted and
        // rewritten one. The kind is trimmed so that it compares equal to the bare code.
        return rows(QStringLiteral("select TL_P_ALGUS, TL_P_LOPP, trim(TL_PEAT_LIIK_KOOD), TL_P_KOMMENT, "
                                   "TL_PEATUMISE_ID from TL_PEATUMISED where TEGELIK_PUHKUS_ID = %1")
                        .arg(vacation));
    }
    // The dates, the two source ids and the flag are pasted into the SQL as they come, so a date
    // must bring its own quotes, as in '2031-06-01', and a missing value is the word NULL. The
    // kind is the exception: it is quoted here and must be passed bare.
    int suspension(int person, const QString &kind, const QString &start, const QString &end,
        const QString &vacation = QStringLiteral("NULL"), const QString &sickRow = QStringLiteral("NULL"),
        const QString &torDone = QStringLiteral("NULL"))
    {
        // The id is drawn before the insert so that it can be returned and used to locate the row.
        const int id
            = value(QStringLiteral("select gen_id(TL_PEATUMISED_ID_GEN, 1) from rdb$database")).toInt();
        // The two single calls of arg fill %1 and %2; the last call fills %3 to %8 in one pass, so
        // its arguments must stay in the order of those places.
        companySql(QStringLiteral("insert into TL_PEATUMISED (TL_PEATUMISE_ID, I_K_ID, TL_PEAT_LIIK_KOOD, "
                                  "TL_P_ALGUS, TL_P_LOPP, TEGELIK_PUHKUS_ID, HL_RIDA_ID, TL_P_TOR_KANNE_OK) "
                                  "values (%1, %2, '%3', %4, %5, %6, %7, %8)")
                       .arg(id)
                       .arg(person)
                       .arg(kind, start, end, vacation, sickRow, torDone));
        return id;
    }
    // The shift is written without a suspension id, so it starts out free. A link found on it
    // later was made by the saving of a vacation.
    void shift(int person, const QString &start, const QString &end)
    {
        companySql(
            QStringLiteral("insert into TOOGRAAFIK (I_K_ID, TG_ALGUS, TG_LOPP) values (%1, '%2', '%3')")
                .arg(person)
                .arg(start, end));
    }
    db::DataSet &openSuspensions()
    {
        // The suspensions are inserted past the dataset, so one that is already open would not
        // show them until it is refreshed.
        db::DataSet &s = data->quTLPeatumised;
        if (s.Active())
            s.Refresh();
        else
            s.Open();
        return s;
    }

    // Owns the payroll module. The pointer below is borrowed from it and is valid from opened
    // until closing.
    std::unique_ptr<TdmTooPalkFirma> palk;
    TdmPuhkused *data = nullptr;
};

// --- the vacation's own suspension ---------------------------------------------------------

TEST_F(Absences, AVacationKeepsOneSuspensionInStepThroughChangesAndDelete)
{
    // Both shifts lie inside the first vacation, 4 to 15 May, so two get linked. After the end
    // moves to 8 May the shift of 5 May stays linked and that of 12 May is let go, which leaves
    // one.
    shift(Mari, QStringLiteral("2031-05-05 08:00"), QStringLiteral("2031-05-05 17:00"));
    shift(Mari, QStringLiteral("2031-05-12 08:00"), QStringLiteral("2031-05-12 17:00"));
    addVacation(Mari, QStringLiteral("POHI"), QStringLiteral("04.05.2031"), QStringLiteral("15.05.2031"),
        QStringLiteral("Avaldus"), QStringLiteral("suvepuhkus"));
    db::DataSet &v = data->quTegelikPuhkus;
    const int vacation = v.FieldByName(QStringLiteral("TEGELIK_PUHKUS_ID"))->AsInteger();
    // The joined columns show the kind as soon as the row is saved.
    EXPECT_EQ(v.FieldByName(QStringLiteral("PUHKUSE_LIIK_NIMI"))->AsString().trimmed(),
        QStringLiteral("Põhipuhkus"));
    EXPECT_EQ(v.FieldByName(QStringLiteral("ISIK_KOGUNIMI"))->AsString(), QStringLiteral("Mari Maasikas"));

    QList<QVariantList> s = suspensionsOf(vacation);
    ASSERT_EQ(s.size(), 1);
    EXPECT_EQ(s[0][0].toDate(), QDate(2031, 5, 4));
    EXPECT_EQ(s[0][1].toDate(), QDate(2031, 5, 15));
    EXPECT_EQ(s[0][2].toString(), QStringLiteral("PUHKUS"));
    // The suspension's comment is the vacation's basis and comment joined by a space. With the
    // basis cleared later on, the comment stands alone, without a leading space.
    EXPECT_EQ(s[0][3].toString(), QStringLiteral("Avaldus suvepuhkus"));
    const int link = s[0][4].toInt();
    EXPECT_EQ(
        value(QStringLiteral("select count(*) from TOOGRAAFIK where TL_PEATUMISE_ID = %1").arg(link)).toInt(),
        2);
    // The program's own dataset of the vacation's suspensions has the new row as well, though the
    // test neither opens nor refreshes it.
    EXPECT_EQ(data->quTegPuhTLPeat.RecordCount(), 1);

    // A shorter vacation, of another kind and without its basis: the same
    // suspension row follows, and the shift after the new end is free again.
    v.Edit();
    v.FieldByName(QStringLiteral("T_P_LOPP"))->setText(QStringLiteral("08.05.2031"));
    v.FieldByName(QStringLiteral("PUHKUSE_LIIK_KOOD"))->setAsString(QStringLiteral("TASUTA"));
    v.FieldByName(QStringLiteral("T_P_ALUS"))->Clear();
    v.Post();
    s = suspensionsOf(vacation);
    ASSERT_EQ(s.size(), 1);
    // The same id proves that the suspension was changed in place. A row deleted and written anew
    // would have the right dates too, but everything that refers to the old id would lose it.
    EXPECT_EQ(s[0][4].toInt(), link);
    EXPECT_EQ(s[0][1].toDate(), QDate(2031, 5, 8));
    EXPECT_EQ(s[0][2].toString(), QStringLiteral("TASUTA"));
    EXPECT_EQ(s[0][3].toString(), QStringLiteral("suvepuhkus"));
    EXPECT_EQ(
        value(QStringLiteral("select count(*) from TOOGRAAFIK where TL_PEATUMISE_ID = %1").arg(link)).toInt(),
        1);

    v.Delete();
    EXPECT_TRUE(suspensionsOf(vacation).isEmpty());
    // This counts linked shifts in the whole table, not just those of the old id, so a shift left
    // tied to any suspension would be found.
    EXPECT_EQ(
        value(QStringLiteral("select count(*) from TOOGRAAFIK where TL_PEATUMISE_ID is not null")).toInt(),
        0);
}

TEST_F(Absences, AVacationWhoseSuspensionCannotBeWrittenIsNotSavedEither)
{
    // The kind names no suspension kind, so there is nothing valid to write into the suspension.
    // The clean-up does not touch PUHKUSE_LIIGID, so the row may be there from an earlier run,
    // hence the update or insert.
    companySql(QStringLiteral("update or insert into PUHKUSE_LIIGID (PUHKUSE_LIIK_KOOD, PUHKUSE_LIIK_NIMI) "
                              "values ('ILMA', 'Ilma peatumiseta')"));
    EXPECT_THROW(
        addVacation(Mari, QStringLiteral("ILMA"), QStringLiteral("04.06.2031"), QStringLiteral("06.06.2031")),
        db::DbError);
    // The failed save leaves the row in its edit with the entered values, so the user can correct
    // it and try again.
    EXPECT_TRUE(db::IsEditing(&data->quTegelikPuhkus));
    data->quTegelikPuhkus.Cancel();
    // The commit comes before the counts on purpose: had the vacation been written and left
    // pending when its suspension failed, it would now become visible to the query and the count
    // would be 1.
    palk->trTooPalkFirma.Commit();
    EXPECT_EQ(value(QStringLiteral("select count(*) from TEGELIK_PUHKUS")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from TL_PEATUMISED")).toInt(), 0);
}

TEST_F(Absences, AbsenceRowsAreRefusedInTheUsersWordsBeforeTheDatabaseSeesThem)
{
    // Each row breaks one rule and keeps the others, so the message can come from that rule alone.
    // Person 0 counts as no person, and an empty text leaves its date missing.
    const struct {
        int person;
        const char *start, *end;
        const char *kind;
        const char *message;
    } cases[] = {
        { 0, "04.06.2031", "06.06.2031", "POHI", "Isik on kohustuslik!" },
        { Mari, "", "06.06.2031", "POHI", "Perioodi alguskuupäev on kohustuslik!" },
        { Mari, "04.06.2031", "", "POHI", "Perioodi lõpukuupäev on kohustuslik!" },
        { Mari, "07.06.2031", "06.06.2031", "POHI",
            "Perioodi alguskuupäev ei saa olla lõpukuupäevast suurem!" },
        { Mari, "04.06.2031", "06.06.2031", "", "Puhkuseliik on kohustuslik!" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        try {
            addVacation(c.person, QString::fromUtf8(c.kind), QString::fromLatin1(c.start),
                QString::fromLatin1(c.end));
            ADD_FAILURE() << "saved";
        } catch (const EAppError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        // Drops the refused row, so that the next case begins with a fresh one.
        data->quTegelikPuhkus.Cancel();
    }
    EXPECT_EQ(value(QStringLiteral("select count(*) from TEGELIK_PUHKUS")).toInt(), 0);
}

// --- the source lock and the register state -------------------------------------------------

TEST_F(Absences, ADerivedSuspensionChangesOnlyThroughItsSourceButTakesItsRegisterFlag)
{
    // The lock goes by the stored source ids. No vacation 57 exists, as the clean-up emptied that
    // table, yet the row is locked and the message names the number. The third row has 0 for both
    // sources, and 0 means entered by hand.
    const int fromVacation = suspension(Mari, QStringLiteral("TASUTA"), QStringLiteral("'2031-06-01'"),
        QStringLiteral("'2031-06-03'"), QStringLiteral("57"));
    const int fromSickLeave = suspension(Mari, QStringLiteral("PUHKUS"), QStringLiteral("'2031-06-10'"),
        QStringLiteral("'2031-06-12'"), QStringLiteral("0"), QStringLiteral("8"));
    const int byHand = suspension(Jaan, QStringLiteral("PUHKUS"), QStringLiteral("'2031-06-20'"),
        QStringLiteral("NULL"), QStringLiteral("0"), QStringLiteral("0"));
    db::DataSet &s = openSuspensions();

    const struct {
        int id;
        const char *message;
    } locked[] = {
        { fromVacation,
            "Töölepingu peatumise aluseks on puhkuse rida id=57. Muutmine käib tabelis 'Tegelikud "
            "puhkused'!" },
        { fromSickLeave,
            "Töölepingu peatumise aluseks on töövõimetuslehe rida id=8. Muutmine käib tabelis "
            "'Töövõimetuslehed'!" },
    };
    for (const auto &l : locked) {
        SCOPED_TRACE(l.id);
        ASSERT_TRUE(s.Locate(QStringLiteral("TL_PEATUMISE_ID"), l.id));
        // Clearing the shown texts for each row makes the list below hold exactly two messages,
        // one from Edit and one from Delete. Both stop with Abort after the user has been told
        // why, and the dataset stays in browse.
        script().clearShown();
        EXPECT_THROW(s.Edit(), db::Abort);
        EXPECT_EQ(s.State(), db::DataSetState::Browse);
        EXPECT_THROW(s.Delete(), db::Abort);
        EXPECT_EQ(
            script().texts(), QStringList({ QString::fromUtf8(l.message), QString::fromUtf8(l.message) }));
    }
    EXPECT_EQ(value(QStringLiteral("select count(*) from TL_PEATUMISED")).toInt(), 3);

    // The register flag of the vacation's suspension is saved at once; a
    // second tick to the same state changes nothing.
    ASSERT_TRUE(s.Locate(QStringLiteral("TL_PEATUMISE_ID"), fromVacation));
    // The flag is still NULL here. As the kind TASUTA has a register code, a missing entry is
    // shown as outstanding rather than as blank.
    EXPECT_EQ(s.FieldByName(QStringLiteral("TL_P_TOR_KANNE_OK"))->Text(), QStringLiteral("TEGEMATA"));
    // This is the one change that gets past the source lock: the flag is written and saved by the
    // call itself, and the dataset is back in browse afterwards.
    data->SetTlPeatumTorKanneOk(true);
    EXPECT_EQ(s.State(), db::DataSetState::Browse);
    EXPECT_EQ(value(QStringLiteral("select TL_P_TOR_KANNE_OK from TL_PEATUMISED where TL_PEATUMISE_ID = %1")
                        .arg(fromVacation))
                  .toInt(),
        1);
    EXPECT_EQ(s.FieldByName(QStringLiteral("TL_P_TOR_KANNE_OK"))->Text(), QStringLiteral("+"));
    data->SetTlPeatumTorKanneOk(true);
    // The marker is gone again: the lock holds as before.
    EXPECT_THROW(s.Edit(), db::Abort);

    // A kind the register need not know: no flag to tick, nothing shown.
    ASSERT_TRUE(s.Locate(QStringLiteral("TL_PEATUMISE_ID"), byHand));
    EXPECT_EQ(s.FieldByName(QStringLiteral("TL_P_TOR_KANNE_OK"))->Text(), QString());
    try {
        // The kind PUHKUS has no register code, so the tick is refused with an exception instead
        // of being ignored.
        data->SetTlPeatumTorKanneOk(true);
        ADD_FAILURE() << "ticked";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("TÖR kanne pole vajalik"));
    }

    // A suspension entered by hand is edited and, while in its edit, ticking
    // only sets the field for the edit's own save.
    s.Edit();
    // Choosing another kind brings its register code into the row before any save. That is why the
    // tick refused a moment ago is accepted now, inside the same edit.
    s.FieldByName(QStringLiteral("TL_PEAT_LIIK_KOOD"))->setAsString(QStringLiteral("TASUTA"));
    EXPECT_EQ(s.FieldByName(QStringLiteral("TOR_TL_PEAT_KOOD"))->AsString(), QStringLiteral("PPA"));
    data->SetTlPeatumTorKanneOk(true);
    EXPECT_TRUE(db::IsEditing(&s));
    // Until Post the database still holds NULL, which shows that the tick did not save the user's
    // unfinished edit behind their back.
    EXPECT_TRUE(value(
        QStringLiteral("select TL_P_TOR_KANNE_OK from TL_PEATUMISED where TL_PEATUMISE_ID = %1").arg(byHand))
                    .isNull());
    s.Post();
    EXPECT_EQ(value(QStringLiteral("select TL_P_TOR_KANNE_OK from TL_PEATUMISED where TL_PEATUMISE_ID = %1")
                        .arg(byHand))
                  .toInt(),
        1);
    s.Delete();
    EXPECT_EQ(value(QStringLiteral("select count(*) from TL_PEATUMISED")).toInt(), 2);
}

TEST_F(Absences, TheRegisterStateFollowsTheKindsCode)
{
    // The code decides first: without one the text is empty even when the flag is 1. With a code,
    // 0 and NULL read the same, as an entry still to be made.
    EXPECT_EQ(TdmPuhkused::TorKandeTekst(QString(), 1), QString());
    EXPECT_EQ(TdmPuhkused::TorKandeTekst(QStringLiteral("PPA"), 1), QStringLiteral("+"));
    EXPECT_EQ(TdmPuhkused::TorKandeTekst(QStringLiteral("PPA"), 0), QStringLiteral("TEGEMATA"));
    EXPECT_EQ(TdmPuhkused::TorKandeTekst(QStringLiteral("PPA"), QVariant()), QStringLiteral("TEGEMATA"));
}

// --- the days column ------------------------------------------------------------------------

TEST_F(Absences, VacationDaysCountInsideTheFilterPeriodLessHolidays)
{
    // 28.12.2031 - 05.01.2032 with New Year's Day a public holiday.
    const QDate start(2031, 12, 28), end(2032, 1, 5);
    // The vacation is cut to the filter period, counted with both ends, and holidays are taken
    // off. The whole span is 9 days less 1, so 8; January has 1 to 5, so 5 less 1 is 4; December
    // has 28 to 31, so 4. For February the cut span runs from 1 February back to 5 January, -27
    // plus 1, so -26: the result is not raised to zero when the two do not meet.
    const struct {
        QDate from, to;
        int days;
    } cases[] = {
        { QDate(2032, 1, 1), QDate(2032, 1, 31), 4 },
        { QDate(), QDate(), 8 },
        { QDate(2031, 12, 1), QDate(2031, 12, 31), 4 },
        { QDate(2032, 2, 1), QDate(2032, 2, 29), -26 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(data->PuhkusePaevi(start, end, c.from, c.to), c.days);
    }

    addVacation(Mari, QStringLiteral("POHI"), QStringLiteral("28.12.2031"), QStringLiteral("05.01.2032"));
    db::DataSet &v = data->quTegelikPuhkus;
    // The column stays NULL until a filter period has been set for it.
    EXPECT_TRUE(v.FieldByName(QStringLiteral("PUHKUSEPAEVI"))->IsNull());
    data->SetTegelikPuhkusPaevad(true, QDate(2032, 1, 1), QDate(2032, 1, 31));
    // The row was loaded before the period was set, so it is read again to get its days: 4, as in
    // the January case above.
    v.Refresh();
    EXPECT_TRUE(v.FieldByName(QStringLiteral("PUHKUSEPAEVI"))->Visible);
    EXPECT_EQ(v.FieldByName(QStringLiteral("PUHKUSEPAEVI"))->AsInteger(), 4);
}

// --- the confirmed pay period --------------------------------------------------------------

TEST_F(Absences, AVacationReachingIntoAConfirmedPeriodIsRefusedAndNothingIsWritten)
{
    // Typed, the date itself is refused.
    db::DataSet &v = data->quTegelikPuhkus;
    v.Open();
    v.Append();
    try {
        // The refusal comes from the assignment itself, before any other field is filled or a save
        // is tried. The row stays in its edit and is used again below.
        v.FieldByName(QStringLiteral("T_P_ALGUS"))->setText(QStringLiteral("30.03.2031"));
        ADD_FAILURE() << "date taken";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Sobimatu kuupäev '30.03.2031': palgaperiood on lukustatud!"));
    }
    // Set otherwise, the database refuses it and the user reads why.
    v.FieldByName(QStringLiteral("I_K_ID"))->setAsInteger(Mari);
    v.FieldByName(QStringLiteral("PUHKUSE_LIIK_KOOD"))->setAsString(QStringLiteral("POHI"));
    // These assignments skip the check of typed text, so the row gets as far as the database. Two
    // days in March, the 30th and 31st, are enough for a refusal although the vacation ends in an
    // open month.
    v.FieldByName(QStringLiteral("T_P_ALGUS"))->setAsDate(QDate(2031, 3, 30));
    v.FieldByName(QStringLiteral("T_P_LOPP"))->setAsDate(QDate(2031, 4, 3));
    // Abort means that the user has already been shown the reason, so the text is looked for among
    // the shown messages. Reading it with value gives an empty string for an empty list, a failed
    // check instead of a crash.
    EXPECT_THROW(v.Post(), db::Abort);
    EXPECT_EQ(script().texts().value(script().texts().size() - 1),
        QStringLiteral("Viga: seotud palgaperiood(id) on kinnitatud!"));
    EXPECT_TRUE(db::IsEditing(&v));
    v.Cancel();
    // Committing first would expose a vacation or suspension that had been written and left
    // pending.
    palk->trTooPalkFirma.Commit();
    EXPECT_EQ(value(QStringLiteral("select count(*) from TEGELIK_PUHKUS")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from TL_PEATUMISED")).toInt(), 0);
}

TEST_F(Absences, TheDatabaseKeepsTheDaysOfAConfirmedPeriodAsTheyWere)
{
    // Rows written before the period was confirmed.
    companySql(QStringLiteral("update PALGA_PERIOODID set P_PER_LOPETATUD = 0 where P_PER_ID = 9301"));
    companySql(
        QStringLiteral("insert into TEGELIK_PUHKUS (TEGELIK_PUHKUS_ID, I_K_ID, PUHKUSE_LIIK_KOOD, "
                       "T_P_ALGUS, T_P_LOPP) values (9301, 9301, 'POHI', '2031-03-25', '2031-03-31')"));
    companySql(QStringLiteral("insert into VTP_KORR (VTP_KORR_ID, VTP_KORR_KUUP, I_K_ID, VTP_KORR_PAEVI) "
                              "values (9301, '2031-03-15', 9301, 2.5)"));
    // This suspension has no end, so it covers all of March although it starts in February.
    // Closing it on 25 February would take those days away, which is why that update is among the
    // refused cases.
    suspension(Jaan, QStringLiteral("PUHKUS"), QStringLiteral("'2031-02-20'"), QStringLiteral("NULL"));
    companySql(QStringLiteral("update PALGA_PERIOODID set P_PER_LOPETATUD = 1 where P_PER_ID = 9301"));

    // The statements run in this order on the same rows, and the accepted ones stay: by the time
    // the start is moved, the vacation already ends on 4 April. The first two cases mark the
    // border, 31 March being refused and 1 April taken. A change of text alone passes, while a
    // change of person, days or start within March does not.
    const struct {
        const char *sql;
        bool refused;
    } cases[] = {
        { "insert into TEGELIK_PUHKUS (I_K_ID, PUHKUSE_LIIK_KOOD, T_P_ALGUS, T_P_LOPP) "
          "values (9302, 'POHI', '2031-03-31', '2031-04-02')",
            true },
        { "insert into TEGELIK_PUHKUS (I_K_ID, PUHKUSE_LIIK_KOOD, T_P_ALGUS, T_P_LOPP) "
          "values (9302, 'POHI', '2031-04-01', '2031-04-02')",
            false },
        { "update TEGELIK_PUHKUS set T_P_KOMMENT = 'märkus' where TEGELIK_PUHKUS_ID = 9301", false },
        // The end moves within open periods: March keeps its days.
        { "update TEGELIK_PUHKUS set T_P_LOPP = '2031-04-04' where TEGELIK_PUHKUS_ID = 9301", false },
        { "update TEGELIK_PUHKUS set T_P_ALGUS = '2031-03-26' where TEGELIK_PUHKUS_ID = 9301", true },
        { "update TEGELIK_PUHKUS set I_K_ID = 9302 where TEGELIK_PUHKUS_ID = 9301", true },
        { "delete from TEGELIK_PUHKUS where TEGELIK_PUHKUS_ID = 9301", true },
        { "update VTP_KORR set VTP_KORR_PAEVI = 3 where VTP_KORR_ID = 9301", true },
        { "update VTP_KORR set VTP_KORR_ALUS = 'avaldus' where VTP_KORR_ID = 9301", false },
        { "insert into VTP_KORR (VTP_KORR_KUUP, I_K_ID, VTP_KORR_PAEVI) values ('2031-03-01', 9302, 1)",
            true },
        // An open suspension reaches every later period.
        { "update TL_PEATUMISED set TL_P_LOPP = '2031-02-25' where I_K_ID = 9302", true },
        { "insert into TL_PEATUMISED (I_K_ID, TL_PEAT_LIIK_KOOD, TL_P_ALGUS) values (9301, 'PUHKUS', "
          "'2031-01-10')",
            true },
        { "insert into TL_PEATUMISED (I_K_ID, TL_PEAT_LIIK_KOOD, TL_P_ALGUS) values (9301, 'PUHKUS', "
          "'2031-04-10')",
            false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        bool refused = false;
        try {
            companySql(QString::fromUtf8(c.sql));
        } catch (const db::DbError &e) {
            refused = true;
            // The code in the message tells the period lock from any other database error. Without
            // this check a misspelt column would pass for a refusal.
            EXPECT_TRUE(e.message().contains(QLatin1String("E_PALGAPERIOOD_LUKUS")))
                << e.message().toStdString();
        }
        EXPECT_EQ(refused, c.refused);
    }
    // The vacation went nowhere and still owns its March days.
    EXPECT_EQ(
        value(QStringLiteral("select T_P_ALGUS from TEGELIK_PUHKUS where TEGELIK_PUHKUS_ID = 9301")).toDate(),
        QDate(2031, 3, 25));
}

// --- the send-on-vacation dialog -----------------------------------------------------------

TEST(VacationPayDay, TheSecondWorkingDayBeforeTheStartSkipsWeekendsAndHolidays)
{
    // The holiday is handed in as a function, so the rule is tried without a company database.
    const QDate holiday(2031, 6, 19);
    const auto isHoliday = [&holiday](const QDate &d) { return d == holiday; };
    // The start itself is not counted. From Monday 23 June 2031 the weekend is passed over, Friday
    // 20 is the first working day, Thursday 19 is the holiday, and Wednesday 18 is the second.
    const struct {
        QDate start, expected;
    } cases[] = {
        { QDate(2031, 6, 16), QDate(2031, 6, 12) }, // Monday: Friday and Thursday passed
        { QDate(2031, 6, 23), QDate(2031, 6, 18) }, // the Thursday before is a holiday
        { QDate(2031, 6, 17), QDate(2031, 6, 13) }, // Tuesday: Monday and Friday
        { QDate(2031, 6, 21), QDate(2031, 6, 18) }, // Saturday: Friday, then Wednesday past the holiday
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(TooPaevEnne(c.start, 2, isHoliday), c.expected);
    }
}

TEST_F(Absences, FromAPlanTheDialogShowsThePersonAndKindFixedAndProposesThePaymentDay)
{
    TIsikPuhkuseleParams params;
    // The dates lie in the past because a calculation day after today makes OK ask a question, and
    // this test has no answer queued. From Monday 23 June 2025, Friday 20 is the first working day
    // and Wednesday 18 the second.
    params.PerAlgus = QDate(2025, 6, 23);
    params.PerLopp = QDate(2025, 7, 6);
    params.IsikId = Mari;
    params.IsikNimi = QStringLiteral("Mari Maasikas");
    params.PuhkuseLiik = QStringLiteral("POHI");
    params.PuhkuseLiikNimi = QStringLiteral("Põhipuhkus");
    params.IsikMuudetav = params.PuhkuseLiikMuudetav = false;
    TdlgIsikPuhkusele dialog(nullptr, &params);
    EXPECT_FALSE(dialog.edIsik->isEnabled());
    EXPECT_FALSE(dialog.edPuhkuseLiik->isEnabled());
    EXPECT_EQ(dialog.edIsik->text(), QStringLiteral("Mari Maasikas"));
    EXPECT_EQ(dialog.edAlgus->text(), QStringLiteral("23.06.2025"));
    // The holiday on Thursday 19 June 2025 moves both to the Wednesday.
    EXPECT_EQ(dialog.edMakseKuup->text(), QStringLiteral("18.06.2025"));
    EXPECT_EQ(dialog.edArvutKuup->text(), QStringLiteral("18.06.2025"));
    // Both filled, another start changes neither.
    dialog.edAlgus->setText(QStringLiteral("16.06.2025"));
    // Setting the text from code does not emit editingFinished, so the signal is sent by hand to
    // play the user leaving the field. Blank fields would now get 12 June, the second working day
    // before the 16th.
    emit dialog.edAlgus->editingFinished();
    EXPECT_EQ(dialog.edMakseKuup->text(), QStringLiteral("18.06.2025"));

    dialog.edAlus->setText(QStringLiteral("Graafik"));
    dialog.btOKClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The parameters serve as input and output: OK writes the dialog's values back into the
    // caller's structure.
    EXPECT_EQ(params.PerAlgus, QDate(2025, 6, 16));
    EXPECT_EQ(params.PuhkTasuArvutKuup, QDate(2025, 6, 18));
    EXPECT_EQ(params.TasuMakseKuup, QDate(2025, 6, 18));
    EXPECT_EQ(params.PuhkuseLiik, QStringLiteral("POHI"));
    EXPECT_EQ(params.Alus, QStringLiteral("Graafik"));
}

TEST_F(Absences, TheDialogKeepsItsValuesUntilTheyHoldTogether)
{
    TIsikPuhkuseleParams params;
    params.IsikId = Mari;
    params.IsikNimi = QStringLiteral("Mari Maasikas");
    params.PuhkuseLiik = QStringLiteral("POHI");
    params.PerAlgus = QDate(2031, 6, 23);
    params.PerLopp = QDate(2031, 6, 20);
    TdlgIsikPuhkusele dialog(nullptr, &params);
    dialog.btOKClick();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(script().texts().value(0),
        QStringLiteral("Perioodi alguskuupäev ei saa olla lõpukuupäevast suurem!"));
    // The calculation day is still unset, so the refused OK wrote nothing back to the caller.
    EXPECT_FALSE(params.PuhkTasuArvutKuup.isValid());

    // A calculation day after today is asked about, Cancel first.
    dialog.edLopp->setText(QStringLiteral("06.07.2031"));
    dialog.edArvutKuup->setText(QDate::currentDate().addDays(1).toString(QStringLiteral("dd.MM.yyyy")));
    // The earlier error text is cleared so that the count below covers the question alone. The
    // answer has to be queued before the click, because the question is asked and answered inside
    // it.
    script().clearShown();
    script().answer(ui::mrCancel);
    dialog.btOKClick();
    ASSERT_EQ(script().messages().size(), 1U);
    EXPECT_EQ(script().messages()[0].title, QStringLiteral("Hoiatus"));
    EXPECT_EQ(
        script().messages()[0].text, QStringLiteral("Tänasest suurem arvutamise kuupäev! Kas olete kindel?"));
    EXPECT_EQ(script().messages()[0].defaultButton, ui::mbCancel);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The same dialog is used again after Cancel, and the question comes a second time: the first
    // answer is not remembered.
    script().answer(ui::mrOk);
    dialog.btOKClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(params.PuhkTasuArvutKuup, QDate::currentDate().addDays(1));
}

// --- the lists' filters ---------------------------------------------------------------------

TEST_F(Absences, TheSuspensionListFiltersByNameOrIdsAndKeepsOpenRowsInLaterPeriods)
{
    suspension(Jaan, QStringLiteral("PUHKUS"), QStringLiteral("'2031-06-20'"), QStringLiteral("NULL"));
    suspension(
        Jaan, QStringLiteral("PUHKUS"), QStringLiteral("'2031-06-01'"), QStringLiteral("'2031-06-05'"));
    suspension(
        Mari, QStringLiteral("PUHKUS"), QStringLiteral("'2031-07-01'"), QStringLiteral("'2031-07-03'"));
    // Each call opens a new window, which starts with the filter last left behind. All three
    // fields are therefore set every time, and an empty text is needed to clear what the previous
    // call used. The rows are read from the shared dataset that the window filters.
    const auto shown = [this](const QString &person, const QString &from, const QString &to) {
        auto window = std::make_unique<TfmTLPeatumised>(nullptr, 0);
        EXPECT_TRUE(window->cbIsikKlassTyypFilt->isHidden());
        window->edIsikKlassifFilt->setText(person);
        window->frKuup->edKuupA->setText(from);
        window->frKuup->edKuupL->setText(to);
        EXPECT_TRUE(window->ApplyFilter());
        QStringList rows;
        db::DataSet &s = data->quTLPeatumised;
        for (s.First(); !s.Eof(); s.Next())
            rows << s.FieldByName(QStringLiteral("ISIK_KOGUNIMI"))->AsString() + QLatin1Char(' ')
                    + s.FieldByName(QStringLiteral("TL_P_ALGUS"))->AsDate().toString(Qt::ISODate);
        return rows;
    };
    // A name with an apostrophe; the open row reaches July.
    EXPECT_EQ(shown(QStringLiteral("O'Neill"), QStringLiteral("01.07.2031"), QStringLiteral("31.07.2031")),
        QStringList { QStringLiteral("Jaan O'Neill 2031-06-20") });
    // The ids are separated by a semicolon. The extra parentheses keep the macro from splitting
    // its arguments at the comma inside the braces.
    EXPECT_EQ(shown(QStringLiteral("9301;9302"), QStringLiteral("01.07.2031"), QString()),
        (QStringList {
            QStringLiteral("Jaan O'Neill 2031-06-20"), QStringLiteral("Mari Maasikas 2031-07-01") }));
    // With just an end date, the suspension of 1 to 5 June remains; the other two start after 10
    // June.
    EXPECT_EQ(shown(QString(), QString(), QStringLiteral("10.06.2031")).size(), 1);

    // Opened again, the list shows the filter it was left with.
    auto again = std::make_unique<TfmTLPeatumised>(nullptr, 0);
    EXPECT_EQ(again->edIsikKlassifFilt->text(), QString());
    EXPECT_EQ(again->frKuup->edKuupL->text(), QStringLiteral("10.06.2031"));
}

TEST_F(Absences, APlanRowSendsItsPersonOnItsVacationWithThePersonAndKindFixed)
{
    companySql(QStringLiteral("insert into PUHKUSE_GRAAFIK (I_K_ID, PUHKUSE_LIIK_KOOD, P_G_ALGUS, P_G_LOPP) "
                              "values (9302, 'POHI', '2031-08-04', '2031-08-15')"));
    std::optional<TIsikPuhkuseleParams> sent;
    // The hook receives what the button would send on, so no dialog opens. It holds a reference to
    // the local variable and is therefore cleared after the window is gone.
    TfmPuhkuseGraafikud::SaadaPuhkusele = [&sent](TIsikPuhkuseleParams &params) { sent = params; };
    {
        TfmPuhkuseGraafikud window(nullptr, 0);
        ASSERT_TRUE(data->quPuhkuseGraafik.Locate(QStringLiteral("I_K_ID"), Jaan));
        EXPECT_TRUE(window.btIsikPuhkusele->isEnabled());
        // While the plan row is being edited the button is off, so unsaved dates cannot be sent
        // on. Cancel brings it back, otherwise the click below would do nothing.
        data->quPuhkuseGraafik.Edit();
        EXPECT_FALSE(window.btIsikPuhkusele->isEnabled());
        data->quPuhkuseGraafik.Cancel();
        window.btIsikPuhkusele->click();
    }
    TfmPuhkuseGraafikud::SaadaPuhkusele = nullptr;
    // A fatal check, because the lines below read the value and an empty optional must not be
    // dereferenced.
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->IsikId, Jaan);
    EXPECT_EQ(sent->IsikNimi, QStringLiteral("Jaan O'Neill"));
    EXPECT_EQ(sent->PuhkuseLiik, QStringLiteral("POHI"));
    EXPECT_EQ(sent->PuhkuseLiikNimi, QStringLiteral("Põhipuhkus"));
    EXPECT_EQ(sent->PerAlgus, QDate(2031, 8, 4));
    EXPECT_EQ(sent->PerLopp, QDate(2031, 8, 15));
    EXPECT_FALSE(sent->IsikMuudetav);
    EXPECT_FALSE(sent->PuhkuseLiikMuudetav);
    // The plan knows no payment day and leaves it unset.
    EXPECT_FALSE(sent->TasuMakseKuup.isValid());
    // The plan itself stays.
    EXPECT_EQ(value(QStringLiteral("select count(*) from PUHKUSE_GRAAFIK where I_K_ID = 9302")).toInt(), 1);
}

} // namespace
} // namespace absencestest
