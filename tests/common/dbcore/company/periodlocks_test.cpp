/*
 * Checks how TdmTolvarMainData decides whether a date falls in a locked period and who may move a
 * lock. The first tests put lock dates straight into ModuleLockDates and need no database; the
 * LockDates tests load them from FIR_LUKK through the procedure FIR_MOODUL_LUKUS_KUNI. The
 * LockDates tests share one Installation, so rows that one of them inserts are still there for the
 * next, and a changed procedure has to be put back. Message boxes are caught by a
 * ui::ScriptedScope, which lets a test compare both the answer and what the user was told.
 */
#include "common/dbcore/maindata.h"
#include "common/dbcore/periodlocks.h"
#include "common/shell/helperfun.h"
#include "platform/db/dberror.h"
#include "platform/ui/scripteduiservice.h"

#include "tests/support/installation/installation.h"

#include <gtest/gtest.h>

using companytest::Installation;

namespace
{

// The same day is written as text in the expected messages ("31.12.2020") and in the SQL of the
// database tests ('2020-12-31'), so these have to change together.
const QDate FinanceLock(2020, 12, 31);

// A module with lock dates of its own and no database: finance to
// 31.12.2020, payroll to 31.03.2021, the others open.
std::unique_ptr<TdmTolvarMainData> lockedModule()
{
    auto dm = std::make_unique<TdmTolvarMainData>();
    // The position in the list is the module number that the checks take: 0 is finance and 2 is
    // payroll. A null date at a position means that the module has no lock.
    dm->ModuleLockDates = { FinanceLock, QDate(), QDate(2021, 3, 31), QDate() };
    return dm;
}

} // namespace

// The lock day itself belongs to the locked period: with payroll locked to 31.03.2021, that day is
// refused and 01.04.2021 is open. Module numbers outside the list, such as 7 and -1, must answer
// "open" and not index into ModuleLockDates.
TEST(PeriodLock, OnOrBeforeTheLockDateIsLocked)
{
    auto dm = lockedModule();
    const struct {
        int module;
        QDate date;
        bool open;
    } cases[] = {
        { 0, FinanceLock, false },
        { 0, QDate(2021, 1, 1), true },
        { 0, QDate(2019, 5, 5), false },
        { 0, QDate(), false }, // day 0 is before any lock day
        { 1, QDate(1990, 1, 1), true }, // no lock date: nothing locked
        { 2, QDate(2021, 3, 31), false },
        { 2, QDate(2021, 4, 1), true },
        { 3, QDate(2000, 1, 1), true },
        { 7, QDate(2000, 1, 1), true }, // not a module with a lock
        { -1, QDate(2000, 1, 1), true },
    };
    // The second argument asks for a message box. It is false here because no ScriptedScope is
    // there to catch one.
    for (const auto &c : cases)
        EXPECT_EQ(dm->CheckPeriodLock(c.module, false, c.date), c.open)
            << c.module << " " << c.date.toString(Qt::ISODate).toStdString();
}

// The same lock is reported in two ways: CheckPeriodLock returns false and shows a box, while
// AssertPeriodOpen throws EAppError. Both must carry the same text.
TEST(PeriodLock, MessagesAndErrors)
{
    auto dm = lockedModule();
    const QString message = QStringLiteral("Periood kuni 31.12.2020 on lukustatud!");
    {
        ui::ScriptedScope boxes;
        EXPECT_FALSE(dm->CheckPeriodLock(0, true, FinanceLock));
        EXPECT_TRUE(dm->CheckPeriodLock(0, true, FinanceLock.addDays(1)));
        // Two checks were made but one text is expected, so the open day must not have shown
        // anything.
        EXPECT_EQ(boxes->texts(), QStringList { message });
    }
    try {
        dm->AssertPeriodOpen(0, FinanceLock);
        // Reached only when nothing was thrown. The test catches by hand, not with EXPECT_THROW,
        // because it also compares the error's text.
        ADD_FAILURE() << "no error";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), message);
    }
    EXPECT_NO_THROW(dm->AssertPeriodOpen(0, FinanceLock.addDays(1)));

    // The entry date always, the document date when there is one.
    EXPECT_NO_THROW(dm->AssertPeriodsOpen(QDate(), QDate(2021, 1, 1)));
    // The first argument is the document date and may be null; the second is the entry date. One
    // locked date of the two is enough to throw. A null entry date counts as a day before the
    // lock, so the call with two null dates throws as well.
    EXPECT_THROW(dm->AssertPeriodsOpen(FinanceLock, QDate(2021, 1, 1)), EAppError);
    EXPECT_THROW(dm->AssertPeriodsOpen(QDate(2021, 1, 1), FinanceLock), EAppError);
    EXPECT_THROW(dm->AssertPeriodsOpen(QDate(), QDate()), EAppError);
}

// The right hangs on CompanyRole being exactly "ADMINN"; "adminn" in small letters is refused. The
// second row has a user who is the company's manager, with the code padded by spaces, and the
// third sets UserIsAdmin: neither makes up for the wrong role.
TEST(PeriodLock, WhoMaySetALockDate)
{
    const struct {
        const char *role;
        const char *user;
        const char *manager;
        bool admin;
        bool rights;
    } cases[] = {
        { "ADMINN", "RAAMAT    ", "ADMIN", false, true },
        // The databases let only ADMINN move a lock: neither the company's
        // manager nor an administrator user under another role is offered it.
        { "ACCOUNTANT", "ADMIN     ", "ADMIN", false, false },
        { "ACCOUNTANT", "RAAMAT    ", "ADMIN", true, false },
        { "ACCOUNTANT", "RAAMAT    ", "ADMIN", false, false },
        { "ACCOUNTANT", "", "", false, false },
        { "adminn", "RAAMAT    ", "ADMIN", false, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        auto dm = lockedModule();
        dm->CompanyRole = QString::fromLatin1(c.role);
        dm->UserCode = QString::fromLatin1(c.user);
        dm->CompanyManager = QString::fromLatin1(c.manager);
        dm->UserIsAdmin = c.admin;
        ui::ScriptedScope boxes;
        // Also for no date at all.
        EXPECT_EQ(dm->CheckLockRights(0, true, QDate()), c.rights);
        // The date lies after the finance lock of 31.12.2020, so the rule about add-on modules
        // cannot refuse it and the answer depends on the role alone.
        EXPECT_EQ(dm->CheckLockRights(1, false, QDate(2021, 6, 30)), c.rights);
        // Both calls are refused without the right, but only the first asked for a message, hence
        // one text and not two.
        EXPECT_EQ(boxes->texts(),
            c.rights ? QStringList() : QStringList { QStringLiteral("Kasutajaõigused puuduvad!") });
    }
}

// An add-on module may be locked to the finance lock date or later, not earlier. With finance at
// 31.12.2020, module 1 is refused 30.11.2020 even under ADMINN.
TEST(PeriodLock, NoAddOnModuleBeforeTheFinanceLock)
{
    auto dm = lockedModule();
    dm->CompanyRole = QStringLiteral("ADMINN");
    ui::ScriptedScope boxes;
    EXPECT_FALSE(dm->CheckLockRights(1, false, QDate(2020, 11, 30)));
    // That message comes even when none was asked for.
    EXPECT_EQ(boxes->texts(), QStringList { QStringLiteral("Periood kuni 31.12.2020 on lukustatud!") });
    // Forgets the message above, so that the last check covers just the three accepted calls.
    boxes->clearShown();
    // The finance lock date itself is enough; the add-on module need not go past it.
    EXPECT_TRUE(dm->CheckLockRights(1, true, FinanceLock));
    EXPECT_TRUE(dm->CheckLockRights(3, true, QDate(2021, 2, 1)));
    // Finance is not measured against its own lock: its date may be moved back, here from
    // 31.12.2020 to 01.01.2019.
    EXPECT_TRUE(dm->CheckLockRights(0, true, QDate(2019, 1, 1)));
    EXPECT_TRUE(boxes->texts().isEmpty());
}

namespace
{

// The lock tests on databases share one installation: company ABC with a
// finance lock on 31.12.2020 and an empty warehouse lock row.
class LockDates : public ::testing::Test
{
public:
    // Runs once before the first LockDates test, so the databases are not built anew for each one.
    // What a test changes in them stays until TearDownTestSuite.
    static void SetUpTestSuite()
    {
        site = new Installation;
        site->addCompany(
            QStringLiteral("ABC"), QStringLiteral("abc.fdb"), {}, QStringLiteral("HALDUR = 'ADMIN'"));
        // A company without payroll, and one whose pay periods the
        // accountants may not read.
        site->addCompany(QStringLiteral("NOP"), QStringLiteral("nop.fdb"),
            { // The locks of the pay input go first: they call the pay period checks.
                QStringLiteral("DROP TRIGGER TOOAEG_KOKKU_LUKK"),
                QStringLiteral("DROP TRIGGER TEHTUD_TOOTEID_LUKK"),
                QStringLiteral("DROP TRIGGER TEHTUD_TOOYHIKUID_LUKK"),
                QStringLiteral("DROP TRIGGER HAIGUSLEHED_LUKK"),
                QStringLiteral("DROP TRIGGER HAIGUSLEHE_READ_LUKK"),
                QStringLiteral("DROP TRIGGER TOOAEG_LUKK"), QStringLiteral("DROP TRIGGER TOOGRAAFIK_LUKK"),
                QStringLiteral("DROP TRIGGER TOOGRAAFIKU_PAUSID_LUKK"),
                QStringLiteral("DROP PROCEDURE PUHK_TASU_ERALD_INS_UPD"),
                QStringLiteral("DROP TABLE PUHK_TASU_ERALD_R"), QStringLiteral("DROP TABLE PUHK_TASU_ERALD"),
                QStringLiteral("DROP PROCEDURE ARVUTA_P_PER_TOO_YHIKUD"),
                QStringLiteral("DROP PROCEDURE KUSTUTA_PALGAORDER"),
                QStringLiteral("DROP PROCEDURE CANCEL_PALGAORDER"),
                QStringLiteral("DROP PROCEDURE POST_PALGAORDER"),
                QStringLiteral("DROP PROCEDURE EDIT_PALGAORDER"),
                QStringLiteral("DROP TRIGGER PALGAORDERI_HEAD_LUKK"),
                QStringLiteral("DROP TABLE PALGAORDERI_READ"),
                QStringLiteral("DROP TABLE PALGAORDERI_KINNIPIDAMISED"),
                QStringLiteral("DROP TABLE PALGAORDERI_MAKSUD"),
                QStringLiteral("DROP TABLE PALGAORDERI_MAKSUD_TSD"),
                QStringLiteral("DROP TABLE PALGAORDERI_TASUD_TSD"),
                QStringLiteral("DROP PROCEDURE PALGAORDER_LAHTI"),
                QStringLiteral("DROP PROCEDURE KUSTUTA_PALGA_AK"),
                QStringLiteral("DROP PROCEDURE CANCEL_PALGA_AK"),
                QStringLiteral("DROP PROCEDURE POST_PALGA_AK"),
                QStringLiteral("DROP PROCEDURE EDIT_PALGA_AK"),
                QStringLiteral("DROP PROCEDURE ARVUTA_PALGA_AK_KOKKU"),
                QStringLiteral("DROP TABLE PALGA_AK_READ"),
                QStringLiteral("DROP TRIGGER PALGA_AK_HEAD_KINNITUS"),
                QStringLiteral("DROP TRIGGER PALGA_PERIOODID_REEGLID"),
                QStringLiteral("DROP TRIGGER PALGA_AK_HEAD_LUKK"),
                QStringLiteral("DROP TRIGGER PALGA_AK_KOOND_LUKK"),
                QStringLiteral("DROP PROCEDURE PALGAPERIOOD_LAHTI"),
                QStringLiteral("DROP PROCEDURE UUS_PALGA_PER"),
                QStringLiteral("DROP TRIGGER HAIGUSLEHE_READ_AIUD"),
                QStringLiteral("DROP PROCEDURE HAIGUSLEHT_KOKKU"),
                QStringLiteral("DROP TABLE HAIGUSLEHE_READ"), QStringLiteral("DROP TABLE HAIGUSLEHED"),
                QStringLiteral("DROP TRIGGER TL_PEATUMISED_LUKK"),
                QStringLiteral("DROP TRIGGER TEGELIK_PUHKUS_LUKK"),
                QStringLiteral("DROP TRIGGER VTP_KORR_LUKK"),
                QStringLiteral("DROP PROCEDURE PUUDUMINE_LAHTI"),
                QStringLiteral("DROP PROCEDURE KONTROLLI_P_PER_LUKUS"),
                QStringLiteral("DROP TABLE PALGA_AK_KOOND"), QStringLiteral("DROP TABLE PALGA_AK_HEAD"),
                QStringLiteral("DROP TABLE PALGAORDERI_HEAD"),
                QStringLiteral("DROP PROCEDURE TOOAEG_KOKKU_INS_UPD"),
                QStringLiteral("DROP TABLE TOOAEG_KOKKU"), QStringLiteral("DROP TABLE TEHTUD_TOOYHIKUID"),
                QStringLiteral("DROP TABLE TEHTUD_TOOTEID"), QStringLiteral("DROP TABLE PALGA_PERIOODID") });
        // Here the pay period table exists but ACCOUNTANT may not read it, while in NOP the table
        // is gone. The two must be told apart: a missing table means there is nothing to confirm,
        // a refused read is an error that blocks the payroll lock.
        site->addCompany(QStringLiteral("REV"), QStringLiteral("rev.fdb"),
            { QStringLiteral("REVOKE ALL ON PALGA_PERIOODID FROM ROLE ACCOUNTANT") });
        // The rows give ABC each case a load can meet: modules 0 and 3 have different dates, so
        // that a mix-up would show, module 1 has a row with NULL, and module 2 has no row at all.
        site->commonSql(QStringLiteral("INSERT INTO FIR_LUKK (FIR_KOOD, MOODULI_ID, LUKUS_KUNI) "
                                       "VALUES ('ABC', 0, '2020-12-31')"));
        site->commonSql(QStringLiteral("INSERT INTO FIR_LUKK (FIR_KOOD, MOODULI_ID, LUKUS_KUNI) "
                                       "VALUES ('ABC', 1, NULL)"));
        site->commonSql(QStringLiteral("INSERT INTO FIR_LUKK (FIR_KOOD, MOODULI_ID, LUKUS_KUNI) "
                                       "VALUES ('ABC', 3, '2019-06-30')"));
    }
    static void TearDownTestSuite()
    {
        delete site;
        site = nullptr;
    }

protected:
    void SetUp() override { SetExeDir(site->dir()); }

    // Signed in, the module knows the company without opening it.
    std::unique_ptr<TdmTolvarMainData> moduleOfABC(
        const QString &user = QStringLiteral("ADMIN"), const QString &role = QStringLiteral("ADMINN"))
    {
        auto dm = site->signIn(user, role);
        // The code is padded to five characters, the width of the lock procedure's FIR_KOOD
        // parameter, and must still find the rows stored under 'ABC'.
        dm->CompanyCode = QStringLiteral("ABC  ");
        return dm;
    }

    static Installation *site;
};

Installation *LockDates::site = nullptr;

// The lock procedure fails for one module while the object lives.
class FailingLockProcedure
{
public:
    // The failing module's branch casts a text that is no date, which raises an error when the
    // procedure runs. Every other module gets 31.12.2020 whatever FIR_LUKK holds, so module 1 has
    // a lock date here although its row says NULL.
    explicit FailingLockProcedure(Installation &site, int failingModule)
        : m_site(site)
    {
        // CREATE OR ALTER keeps the grants on the procedure, which dropping it and creating it
        // again would lose.
        m_site.commonSql(
            QStringLiteral("CREATE OR ALTER PROCEDURE FIR_MOODUL_LUKUS_KUNI (FIR_KOOD VARCHAR(5), "
                           "MOODULI_ID INTEGER) RETURNS (LUKUS_KUNI DATE) AS\n"
                           "BEGIN\n"
                           "  IF (MOODULI_ID = %1) THEN LUKUS_KUNI = CAST('no date' AS DATE);\n"
                           "  ELSE LUKUS_KUNI = DATE '2020-12-31';\n"
                           "  SUSPEND;\n"
                           "END")
                .arg(failingModule));
    }
    ~FailingLockProcedure()
    {
        // Puts back the lookup in FIR_LUKK for the tests that follow, also when an ASSERT leaves
        // the test early. LUKUS_KUNI is set to NULL first because a SELECT INTO that finds no row
        // leaves the variable as it was; a module without a row thus still returns one row, with
        // no date.
        m_site.commonSql(
            QStringLiteral("CREATE OR ALTER PROCEDURE FIR_MOODUL_LUKUS_KUNI (FIR_KOOD VARCHAR(5), "
                           "MOODULI_ID INTEGER) RETURNS (LUKUS_KUNI DATE) AS\n"
                           "BEGIN\n"
                           "  LUKUS_KUNI = NULL;\n"
                           "  SELECT L.LUKUS_KUNI FROM FIR_LUKK L\n"
                           "  WHERE L.FIR_KOOD = TRIM(:FIR_KOOD) AND L.MOODULI_ID = :MOODULI_ID\n"
                           "  INTO :LUKUS_KUNI;\n"
                           "  SUSPEND;\n"
                           "END"));
    }

private:
    Installation &m_site;
};

} // namespace

TEST_F(LockDates, LoadedPerModuleFromTheCommonDatabase)
{
    // An accountant must be able to load the lock dates just as an administrator does, since the
    // locks bind both.
    for (const auto &[user, role] :
        { std::pair { "ADMIN", "ADMINN" }, std::pair { "RAAMAT", "ACCOUNTANT" } }) {
        SCOPED_TRACE(role);
        auto dm = moduleOfABC(QString::fromLatin1(user), QString::fromLatin1(role));
        dm->ModuleLockDates[2] = QDate(2030, 1, 1); // forgotten at the load
        dm->LoadModuleLockDates();
        EXPECT_EQ(dm->ModuleLockDates[0], FinanceLock);
        // A row with NULL (module 1) and no row (module 2) come out alike: a null date, which
        // locks nothing.
        EXPECT_TRUE(dm->ModuleLockDates[1].isNull());
        EXPECT_TRUE(dm->ModuleLockDates[2].isNull());
        EXPECT_EQ(dm->ModuleLockDates[3], QDate(2019, 6, 30));
        EXPECT_FALSE(dm->trDefault.InTransaction());
        EXPECT_FALSE(dm->CheckPeriodLock(0, false, FinanceLock));
        EXPECT_TRUE(dm->CheckPeriodLock(1, false, QDate(2000, 1, 1)));
        EXPECT_TRUE(dm->CheckPeriodLock(2, false, QDate(2000, 1, 1)));

        // GetCompanyLockDate asks the database itself and does not answer from ModuleLockDates;
        // without a connection it throws, as NoConnectionLocksEveryModule checks.
        EXPECT_EQ(dm->GetCompanyLockDate(0), FinanceLock);
        EXPECT_TRUE(dm->GetCompanyLockDate(1).isNull());
        EXPECT_TRUE(dm->GetCompanyLockDate(2).isNull());
    }
}

TEST_F(LockDates, ReadErrorIsReportedAndTheModuleCountsAsLocked)
{
    // Declared before the module, so it is destroyed after it: the module is gone by the time the
    // procedure is put back.
    FailingLockProcedure failing(*site, 2);
    auto dm = moduleOfABC();
    {
        ui::ScriptedScope boxes;
        dm->LoadModuleLockDates();
        // Modules 2 and 3 both stay unread, yet the user sees one box for the whole load.
        ASSERT_EQ(boxes->messages().size(), 1u);
        EXPECT_EQ(boxes->last().title, QStringLiteral("Viga"));
        EXPECT_TRUE(boxes->last().text.startsWith(
            QStringLiteral("Perioodide lukustuskuupäevi ei õnnestunud lugeda:")));
    }
    EXPECT_FALSE(dm->trDefault.InTransaction());
    // Modules read before the error keep their dates; the rest are locked on
    // every day.
    EXPECT_TRUE(dm->CheckPeriodLock(0, false, QDate(2021, 1, 1)));
    // Passes because the replaced procedure gave module 1 the date 31.12.2020 before module 2
    // failed, and 01.01.2021 is the first open day after it.
    EXPECT_TRUE(dm->CheckPeriodLock(1, false, QDate(2021, 1, 1)));
    // The year 2100 is later than any lock date used here, so a refusal can come only from the
    // date being unknown. Module 3 would have read well but comes after the failing one.
    for (int module : { 2, 3 }) {
        EXPECT_FALSE(dm->CheckPeriodLock(module, false, QDate(2100, 1, 1))) << module;
        EXPECT_THROW(dm->AssertPeriodOpen(module, QDate(2100, 1, 1)), EAppError) << module;
    }
    // A number that is no lockable module stays open even after a failed load.
    EXPECT_TRUE(dm->CheckPeriodLock(7, false, QDate(2100, 1, 1)));
    {
        ui::ScriptedScope boxes;
        EXPECT_FALSE(dm->CheckPeriodLock(3, true, QDate(2100, 1, 1)));
        EXPECT_EQ(boxes->texts(), QStringList { LockDateUnknownText() });
    }
}

TEST_F(LockDates, NoConnectionLocksEveryModule)
{
    auto dm = moduleOfABC();
    dm->dbMainData.Disconnect();
    {
        ui::ScriptedScope boxes;
        dm->LoadModuleLockDates();
        EXPECT_EQ(boxes->titles(), QStringList { QStringLiteral("Viga") });
    }
    // Nothing could be read, so unlike after the error at module 2 there is no module left with a
    // usable date.
    for (int module = 0; module < LockModuleCount; ++module)
        EXPECT_FALSE(dm->CheckPeriodLock(module, false, QDate(2100, 1, 1))) << module;
    try {
        dm->AssertPeriodsOpen(QDate(), QDate(2100, 1, 1));
        ADD_FAILURE() << "no error";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), LockDateUnknownText());
    }
    // An unreadable lock date is no open period either.
    EXPECT_THROW(dm->GetCompanyLockDate(0), db::DbError);

    // A later load that succeeds opens them again.
    dm->dbMainData.Connect();
    dm->LoadModuleLockDates();
    // Module 2 has no row in FIR_LUKK, so once the load succeeds it goes from locked on every day
    // to open on every day.
    EXPECT_TRUE(dm->CheckPeriodLock(2, false, QDate(2100, 1, 1)));
}

TEST_F(LockDates, PayrollLockWaitsForConfirmedPayPeriods)
{
    auto dm = site->signIn(QStringLiteral("RAAMAT"), QStringLiteral("ACCOUNTANT"));
    dm->OpenCompany(QStringLiteral("ABC"), dm->UserName, QString(), QStringLiteral("ACCOUNTANT"), 0);
    ASSERT_TRUE(dm->CompanyOpen);
    // P_PER_LOPETATUD is 1 for the confirmed January period and 0 for the unconfirmed February
    // one.
    site->companySql(QStringLiteral("abc.fdb"),
        QStringLiteral("INSERT INTO PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP, P_PER_LOPETATUD) "
                       "VALUES (1, '2021-01-01', '2021-01-31', 1)"));
    site->companySql(QStringLiteral("abc.fdb"),
        QStringLiteral("INSERT INTO PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP, P_PER_LOPETATUD) "
                       "VALUES (2, '2021-02-01', '2021-02-28', 0)"));

    // The pay periods are read over a bookkeeper's connection; the lock
    // window's rights are an administrator's.
    dm->CompanyRole = QStringLiteral("ADMINN");
    // For 31.01.2021 only the January period matters, and it is confirmed. On 01.02.2021 the
    // February period has begun, so it already counts although it ends on the 28th, and the answer
    // turns to false.
    EXPECT_TRUE(dm->ArePayPeriodsConfirmed(QDate(2021, 1, 31)));
    EXPECT_FALSE(dm->ArePayPeriodsConfirmed(QDate(2021, 2, 1)));
    EXPECT_FALSE(dm->trBuild.InTransaction());

    ui::ScriptedScope boxes;
    EXPECT_TRUE(dm->CheckLockRights(2, true, QDate(2021, 1, 31)));
    EXPECT_FALSE(dm->CheckLockRights(2, true, QDate(2021, 2, 28)));
    // The January date passes without a word; the one text comes from the refused February date.
    EXPECT_EQ(boxes->texts(), QStringList { QStringLiteral("Palgaperioodid on kinnitamata!") });
    // Other add-on modules do not ask about pay periods.
    EXPECT_TRUE(dm->CheckLockRights(1, true, QDate(2021, 2, 28)));
}

namespace
{

// RAAMAT in the company under ACCOUNTANT, the lock window's rights given
// as an administrator's: the pay periods are read with a bookkeeper's rights.
std::unique_ptr<TdmTolvarMainData> accountantIn(Installation &site, const QString &company)
{
    auto dm = site.signIn(QStringLiteral("RAAMAT"), QStringLiteral("ACCOUNTANT"));
    dm->OpenCompany(company, dm->UserName, QString(), QStringLiteral("ACCOUNTANT"), 0);
    // Set once the company is open: the connection keeps the rights of ACCOUNTANT, while
    // CheckLockRights goes by CompanyRole. The caller has to check CompanyOpen itself.
    dm->CompanyRole = QStringLiteral("ADMINN");
    return dm;
}

} // namespace

TEST_F(LockDates, ACompanyWithoutPayrollHasNoPayPeriodsToConfirm)
{
    auto dm = accountantIn(*site, QStringLiteral("NOP"));
    ASSERT_TRUE(dm->CompanyOpen);
    ui::ScriptedScope boxes;
    // With PALGA_PERIOODID dropped from NOP, the failed lookup must count as "confirmed" and show
    // nothing; otherwise such a company could never set this lock.
    EXPECT_TRUE(dm->ArePayPeriodsConfirmed(QDate(2021, 2, 1)));
    EXPECT_TRUE(dm->CheckLockRights(LockModulePayroll, true, QDate(2021, 2, 28)));
    EXPECT_TRUE(boxes->shown().empty()) << boxes->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(dm->trBuild.InTransaction());
}

TEST_F(LockDates, PayPeriodsThatCannotBeReadAreShownAndRefuseThePayrollLock)
{
    const QString shown = QStringLiteral("Palgaperioodide kinnitust ei õnnestunud kontrollida:\n");
    const struct {
        const char *name;
        const char *company;
        bool disconnect;
    } cases[] = {
        { "no right to read the pay periods", "REV", false },
        { "no company connection", "ABC", true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto dm = accountantIn(*site, QLatin1String(c.company));
        ASSERT_TRUE(dm->CompanyOpen);
        // The connection is cut after the company was opened, so the read fails on a module that
        // still has a company open.
        if (c.disconnect) dm->dbFirma.Disconnect();
        {
            ui::ScriptedScope boxes;
            EXPECT_FALSE(dm->ArePayPeriodsConfirmed(QDate(2021, 2, 1)));
            ASSERT_EQ(boxes->messages().size(), 1u);
            EXPECT_EQ(boxes->last().title, QStringLiteral("Viga"));
            EXPECT_TRUE(boxes->last().text.startsWith(shown)) << boxes->last().text.toStdString();
            // The text must be longer than its fixed opening, so the reason for the failure
            // follows it.
            EXPECT_GT(boxes->last().text.size(), shown.size());
        }
        {
            // Only the error is said: whether the periods are confirmed is not known.
            ui::ScriptedScope boxes;
            // ArePayPeriodsConfirmed returns false both for unconfirmed periods and for a failed
            // read. The lock is refused either way, but after a failed read the message about
            // unconfirmed periods must not follow the error.
            EXPECT_FALSE(dm->CheckLockRights(LockModulePayroll, true, QDate(2021, 2, 28)));
            EXPECT_EQ(boxes->titles(), QStringList { QStringLiteral("Viga") });
            EXPECT_FALSE(boxes->texts().contains(QStringLiteral("Palgaperioodid on kinnitamata!")));
        }
        EXPECT_FALSE(dm->trBuild.InTransaction());
        // Other modules and clearing the lock do not read the pay periods.
        ui::ScriptedScope boxes;
        EXPECT_TRUE(dm->CheckLockRights(LockModuleWarehouse, true, QDate(2021, 2, 28)));
        // A null date clears the lock, so payroll can still be unlocked while its pay periods
        // cannot be read.
        EXPECT_TRUE(dm->CheckLockRights(LockModulePayroll, true, QDate()));
        EXPECT_TRUE(boxes->shown().empty());
    }
}
