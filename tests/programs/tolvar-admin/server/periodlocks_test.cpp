// Period locks that the databases keep themselves, on a real server: an
// installation made by `install` with an administrator (ANNE, ADMINN) and a
// bookkeeper (MARI, ACCOUNTANT) in one company whose finance and warehouse
// modules are locked to 31.12.2026. Whatever a client sends straight to the
// server, nothing the books count is put into the closed period or changed
// there, and only the administrator moves a lock.

#include "common/dbcore/inifiles.h"
#include "common/dbcore/maindata.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/scripteduiservice.h"
#include "programs/tolvar-admin/admin.h"
#include "tests/support/installation/serversuite.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace serverlocks
{
namespace
{

using testsupport::selectColumn;
using testsupport::TestServer;

// Compared whole with what the server answers, so the date in it has to agree with the
// '2026-12-31' that makeInstallation gives to FIR_LUKK_INS_UPD.
const QString Locked = QStringLiteral("Periood kuni 31.12.2026 on lukustatud!");
// The answer of the lock procedures to a user who may not move a lock. Writes straight to the lock
// tables fail earlier, on the server's own privileges, and are recognised by error code instead.
const QString NoRights = QStringLiteral("Kasutajaõigused puuduvad!");

using serversuite::sysdba;

// The state is static, so the tests work on one installation and see what earlier ones left
// behind. A test should therefore pick its own rows, or those of the shared documents it does not
// spoil for the others, and not count on empty tables.
class ServerPeriodLocks : public serversuite::ServerSuite<ServerPeriodLocks>
{
public:
    static void make() { makeInstallation(); }

protected:
    // Runs in the reverse order of need: the users are dropped through the common database, so
    // that has to happen while it still exists; then go the databases, and last the folder that
    // held them.
    static void TearDownTestSuite()
    {
        // s_home is set near the start of makeInstallation, before the first user or database is
        // made. Null means there is nothing on the server to drop; set means that even a
        // half-finished installation is cleared away.
        if (!s_home) return;
        serversuite::dropUsers(onServer(admin::commonFileName()), { s_anne, s_mari, s_updater });
        serversuite::dropDatabases({ onServer(admin::commonFileName()), onServer(admin::updatesFileName()),
            onServer(admin::baseFileName()), onServer(companyFile()) });
        s_folder.remove();
        delete s_home;
        // Makes a second call return at the check above instead of deleting twice.
        s_home = nullptr;
    }

    static QString onServer(const QString &file) { return s_folder.path(file); }
    static QString companyFile() { return QStringLiteral("lukk.fdb"); }
    // The company code differs with the folder's tag: a tag of ab12cd gives Lab12. Locks in the
    // common database are looked up by this code, so it must stay the same for the whole run.
    static QString company() { return QStringLiteral("L") + s_folder.tag.left(4); }

    // A connection as the user under the role: to the company database, or
    // to the common one.
    static std::unique_ptr<db::Database> as(const QString &user, const QString &role, bool common = false)
    {
        auto d = std::make_unique<db::Database>();
        admin::setupConnection(*d, onServer(common ? admin::commonFileName() : companyFile()),
            admin::Login { user, password(user), role });
        d->Connect();
        return d;
    }
    static std::unique_ptr<db::Database> mari(bool common = false)
    {
        return as(s_mari, QStringLiteral("ACCOUNTANT"), common);
    }
    // Used for writing the books before the lock exists; the tests themselves connect as the two
    // users, since it is their rights that matter.
    static std::unique_ptr<db::Database> owner()
    {
        return serversuite::connect(onServer(companyFile()), sysdba());
    }
    // Whoever is not s_anne gets Mari's password, so a third user needs a branch here.
    static QString password(const QString &user) { return user == s_anne ? s_annePassword : s_mariPassword; }

    // Gives an empty string when the query finds no row, so comparing with an expected value also
    // fails if the row has vanished.
    static QString one(db::Database &d, const QString &sql) { return selectColumn(d, sql).value(0); }
    static void run(db::Database &d, const QString &sql) { testsupport::executeSql(d, sql); }

    // What the server answers to the statement, as a user reads it; empty
    // when it goes through.
    static QString refusal(db::Database &d, const QString &sql)
    {
        try {
            selectColumn(d, sql);
        } catch (const db::DbError &e) {
            return e.userText();
        }
        return QString();
    }

    // A balanced draft of two rows dated `date` (the document date too,
    // when given); its head id.
    static QString draftEntry(db::Database &d, const QString &date, const QString &documentDate = QString())
    {
        const QString head = one(d, QStringLiteral("SELECT HEAD_ID FROM UUS_KANNE(0)"));
        // The entry date gets its quotes from the statement, but the document date brings its own,
        // because NULL must stand unquoted. With 2027-01-05 and 2026-12-20 the result is
        // KANDE_KUUP = '2027-01-05', DOK_KUUP = '2026-12-20'; without a second date it is DOK_KUUP
        // = NULL.
        run(d,
            QStringLiteral("UPDATE KANDE_HEAD SET KANDE_KUUP = '%1', DOK_KUUP = %2 WHERE HEAD_ID = %3")
                .arg(date,
                    documentDate.isEmpty() ? QStringLiteral("NULL")
                                           : QLatin1Char('\'') + documentDate + QLatin1Char('\''),
                    head));
        // Each text fills three columns at once: account, D_SUM and K_SUM. The sums are 10 on both
        // sides, and the check that locked entries are unchanged expects that 10. Both accounts
        // are put into KONTOPLAAN by makeInstallation.
        for (const char *row : { "'1000', 10, 0", "'3000', 0, 10" })
            run(d,
                QStringLiteral("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, D_SUM, K_SUM) "
                               "VALUES (NEXT VALUE FOR REA_ID_GEN, %1, %2)")
                    .arg(head, QLatin1String(row)));
        return head;
    }
    // A refused posting comes out as an exception, so a returned id belongs to an entry that
    // really was posted.
    static QString postedEntry(db::Database &d, const QString &date)
    {
        const QString head = draftEntry(d, date);
        run(d, QStringLiteral("EXECUTE PROCEDURE POST_KANNE(%1)").arg(head));
        return head;
    }
    // A new warehouse (L) or cash (R) document dated `date`; its head id.
    static QString draftDocument(db::Database &d, char kind, const QString &date)
    {
        const bool cash = kind == 'R';
        // The two procedures name their id column differently, as do the tables below, so the
        // names are chosen by kind throughout.
        const QString head = one(d,
            cash ? QStringLiteral("SELECT R_DOK_HEAD_ID FROM UUS_R_DOK(0, 'KSS', 0, 'KSS')")
                 : QStringLiteral("SELECT HEAD_ID FROM UUS_L_DOK(0, 'MYA', 0, 'MYA')"));
        run(d,
            QStringLiteral("UPDATE %1 SET DOK_KUUP = '%2' WHERE %3 = %4")
                .arg(cash ? QStringLiteral("R_DOK") : QStringLiteral("L_DOK_HEAD"), date,
                    cash ? QStringLiteral("R_DOK_HEAD_ID") : QStringLiteral("L_DOK_HEAD_ID"), head));
        // A warehouse document gets one row with quantity 2, the figure the locked document is
        // later checked against. The cash document is left with its head alone.
        if (!cash)
            run(d,
                QStringLiteral("INSERT INTO L_DOK_READ (L_DOK_HEAD_ID, ART_ID, KOGUS) VALUES (%1, 'A', 2)")
                    .arg(head));
        return head;
    }
    static QString confirmedDocument(db::Database &d, char kind, const QString &date)
    {
        const QString head = draftDocument(d, kind, date);
        // The letter completes the procedure name: 'L' calls POST_L_DOK and 'R' calls POST_R_DOK.
        run(d, QStringLiteral("EXECUTE PROCEDURE POST_%1_DOK(%2)").arg(QLatin1Char(kind)).arg(head));
        return head;
    }

    // The program opening the company as the user, as the chooser does.
    static std::unique_ptr<TdmTolvarMainData> openCompany(const QString &user, const QString &role)
    {
        // Points the program at the folder of the ini file that install was given. It has to come
        // before the main data object is made and signs in, and is set back to empty once the
        // company is open.
        SetExeDir(QFileInfo(s_ini).absolutePath());
        auto dm = std::make_unique<TdmTolvarMainData>();
        const int login = dm->DoLogin(user, password(user), QString());
        // Zero is success; any other number is put into the exception, so a failed sign-in is not
        // mistaken for a lock problem later.
        if (login != 0) throw std::runtime_error("sign-in failed: " + std::to_string(login));
        dm->OpenCompany(company(), user, password(user), role, 0);
        SetExeDir(QString());
        return dm;
    }

    static inline serversuite::ServerFolder s_folder;
    static inline QString s_ini, s_anne, s_mari, s_updater;
    static inline QString s_annePassword = QStringLiteral("Anne1parool");
    static inline QString s_mariPassword = QStringLiteral("Mari1parool");
    // A plain pointer, so that teardown decides when the folder goes and null can mean that no
    // installation was begun.
    static inline testsupport::TempDir *s_home = nullptr;
    // Made before the lock: a posted and a deleted entry, a confirmed
    // warehouse and cash document, all inside the period that closes.
    static inline QString s_lockedEntry, s_deletedEntry, s_lockedWarehouseDoc, s_lockedCashDoc;
    // And an entry put into its edit then, with its editing version.
    static inline QString s_editedEntry, s_editCopy;

private:
    // The order matters: installation, company database, users and their roles, then the books,
    // and the lock last. Once the period is closed, the server would refuse the very postings that
    // the tests need to find in it.
    static void makeInstallation()
    {
        s_folder = serversuite::ServerFolder::make(QStringLiteral("locks"));
        const QString &s_tag = s_folder.tag;
        s_home = new testsupport::TempDir;
        // Users belong to the server and outlive a dropped database. The tag in their names ties
        // them to this installation, and teardown drops them by these names.
        s_anne = QStringLiteral("ANNE_") + s_tag;
        s_mari = QStringLiteral("MARI_") + s_tag;
        s_updater = QStringLiteral("UPD_") + s_tag;
        s_ini = s_home->filePath(QStringLiteral("bin/tolvarini.ini"));
        // The bin folder has to exist before install is given a file path inside it.
        QDir().mkpath(QFileInfo(s_ini).absolutePath());

        admin::InstallOptions options;
        options.server = TestServer::address();
        options.dir = s_folder.dir;
        options.adminName = s_anne;
        options.adminPassword = s_annePassword;
        options.firstName = QStringLiteral("Anne");
        options.lastName = QStringLiteral("Juhataja");
        options.iniFile = s_ini;
        options.updateUser = s_updater;
        // The databases come as the tests' templates: making them is the
        // install suite's.
        s_folder.placeInstallationDatabases();
        admin::install(options, sysdba(), testsupport::schemaDir(), [](const QString &) {});

        const QString common = onServer(admin::commonFileName());
        const QString companyDb = onServer(companyFile());
        testsupport::createServerSchemaDatabase(admin::DatabaseKind::Company, companyDb, sysdba());
        admin::createUser(common, sysdba(), s_mari, s_mariPassword);
        // Roles are granted database by database. This one covers the common database; the company
        // database gets its own grants below, and as() needs the one for the database it connects
        // to.
        admin::grantRoles(common, sysdba(), s_mari, { QStringLiteral("ACCOUNTANT") });
        admin::User mari;
        mari.code = QStringLiteral("M") + s_tag;
        // Ties the program's user, known by code and name, to the server login created above.
        mari.sysName = s_mari;
        mari.firstName = QStringLiteral("Mari");
        mari.lastName = QStringLiteral("Maasikas");
        admin::addUser(common, sysdba(), mari);
        const admin::Company row { company(), QStringLiteral("Lukk"), QStringLiteral("OÜ"), companyFile(),
            QStringLiteral("EE") };
        admin::registerCompany(common, sysdba(), row, s_anne, QStringLiteral("ADMINN"), false);
        admin::registerCompany(common, sysdba(), row, s_mari, QStringLiteral("ACCOUNTANT"), false);
        admin::grantRoles(companyDb, sysdba(), s_anne, { QStringLiteral("ADMINN") });
        admin::grantRoles(companyDb, sysdba(), s_mari, { QStringLiteral("ACCOUNTANT") });

        // The books of the period before it closes.
        auto books = owner();
        // The accounts used by the two rows of draftEntry, so they must be there before the first
        // entry is made.
        run(*books, QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('1000', 'Kassa')"));
        run(*books, QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('3000', 'Müük')"));
        s_lockedEntry = postedEntry(*books, QStringLiteral("2026-11-15"));
        s_deletedEntry = postedEntry(*books, QStringLiteral("2026-10-01"));
        // Deleting keeps the entry in its table under STATE 2, which gives the tests something to
        // restore.
        run(*books, QStringLiteral("SELECT DELETE_RESULT FROM KUSTUTA_KANNE(%1)").arg(s_deletedEntry));
        s_editedEntry = postedEntry(*books, QStringLiteral("2026-11-20"));
        // EDIT_KANNE answers with the id of a new version, while the original keeps its own id.
        // Both are remembered: one test tries to post the version, then cancels it and expects the
        // original back.
        s_editCopy = one(*books, QStringLiteral("SELECT NEW_HEAD_ID FROM EDIT_KANNE(%1)").arg(s_editedEntry));
        s_lockedWarehouseDoc = confirmedDocument(*books, 'L', QStringLiteral("2026-12-10"));
        s_lockedCashDoc = confirmedDocument(*books, 'R', QStringLiteral("2026-12-10"));
        books->Disconnect();

        // The administrator closes the year as the tool or an older
        // program would, in the common database only; opening the company
        // brings its own copy up.
        auto anne = as(s_anne, QStringLiteral("ADMINN"), true);
        // The modules are locked one by one. Module 3 is left out, and the last test uses it to
        // show a lock being set anew.
        for (int module : { 0, 1 })
            run(*anne,
                QStringLiteral("EXECUTE PROCEDURE FIR_LUKK_INS_UPD('%1', %2, '2026-12-31', 'Aasta aruanne')")
                    .arg(company())
                    .arg(module));
        anne->Disconnect();
        // Has to be in place before the company is opened, to collect the texts of any message
        // boxes.
        ui::ScriptedScope boxes;
        auto dm = openCompany(s_anne, QStringLiteral("ADMINN"));
        // A message box counts as failure even if the company opened, because the tests below rely
        // on the locks having been copied without complaint.
        if (!dm->CompanyOpen || !boxes->texts().isEmpty())
            throw std::runtime_error("the company did not open: " + boxes->texts().join(u'|').toStdString());
    }
};

// Asks for modules 0 and 1 by number, so the result is the same whether or not the test that locks
// module 3 has already run.
TEST_F(ServerPeriodLocks, OpeningTheCompanyAsAdministratorBroughtItsCopyUp)
{
    auto d = mari();
    EXPECT_EQ(selectColumn(*d,
                  QStringLiteral("SELECT MOODULI_ID || ' ' || LUKUS_KUNI FROM PERIOODI_LUKK "
                                 "WHERE MOODULI_ID IN (0, 1) ORDER BY 1")),
        (QStringList { QStringLiteral("0 2026-12-31"), QStringLiteral("1 2026-12-31") }));
}

// Every way into the closed period, called straight as the bookkeeper: each
// is refused with the program's own text, and what the books count stays.
TEST_F(ServerPeriodLocks, DirectWritesIntoTheLockedPeriodAreRefusedWithTheLockText)
{
    auto d = mari();
    // The statements are functions so that drafts are made when their case comes up, on the same
    // connection that then sends the refused statement.
    const struct {
        const char *what;
        std::function<QString()> statement; // prepares what it needs, gives the refused statement
    } cases[] = {
        { "posting an entry dated in the lock",
            [&] {
                return QStringLiteral("EXECUTE PROCEDURE POST_KANNE(%1)")
                    .arg(draftEntry(*d, QStringLiteral("2026-12-31")));
            } },
        { "posting an open entry whose document date is locked",
            [&] {
                return QStringLiteral("EXECUTE PROCEDURE POST_KANNE(%1)")
                    .arg(draftEntry(*d, QStringLiteral("2027-01-05"), QStringLiteral("2026-12-20")));
            } },
        { "deleting a posted entry",
            [&] {
                return QStringLiteral("SELECT DELETE_RESULT FROM KUSTUTA_KANNE(%1)").arg(s_lockedEntry);
            } },
        { "restoring a deleted entry",
            [&] {
                return QStringLiteral("SELECT TAASTA_RESULT FROM TAASTA_KANNE(%1)").arg(s_deletedEntry);
            } },
        { "editing a posted entry",
            [&] { return QStringLiteral("SELECT NEW_HEAD_ID FROM EDIT_KANNE(%1)").arg(s_lockedEntry); } },
        { "changing a posted row's amount",
            [&] {
                return QStringLiteral("UPDATE KANDE_READ SET D_SUM = 99 WHERE HEAD_ID = %1")
                    .arg(s_lockedEntry);
            } },
        { "adding a row to a posted entry",
            [&] {
                return QStringLiteral("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, D_SUM, K_SUM) "
                                      "VALUES (NEXT VALUE FOR REA_ID_GEN, %1, '1000', 5, 0)")
                    .arg(s_lockedEntry);
            } },
        { "deleting a posted head",
            [&] { return QStringLiteral("DELETE FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(s_lockedEntry); } },
        { "moving a posted entry into the lock",
            [&] {
                return QStringLiteral("UPDATE KANDE_HEAD SET KANDE_KUUP = '2026-12-01' WHERE HEAD_ID = %1")
                    .arg(postedEntry(*d, QStringLiteral("2027-01-06")));
            } },
        { "confirming a warehouse document",
            [&] {
                return QStringLiteral("EXECUTE PROCEDURE POST_L_DOK(%1)")
                    .arg(draftDocument(*d, 'L', QStringLiteral("2026-12-20")));
            } },
        { "deleting a confirmed warehouse document",
            [&] {
                return QStringLiteral("SELECT DELETE_RESULT FROM KUSTUTA_L_DOK(%1)")
                    .arg(s_lockedWarehouseDoc);
            } },
        { "changing a confirmed warehouse document's quantity",
            [&] {
                return QStringLiteral("UPDATE L_DOK_READ SET KOGUS = 7 WHERE L_DOK_HEAD_ID = %1")
                    .arg(s_lockedWarehouseDoc);
            } },
        { "adding a row to a confirmed warehouse document",
            [&] {
                return QStringLiteral(
                    "INSERT INTO L_DOK_READ (L_DOK_HEAD_ID, ART_ID, KOGUS) VALUES (%1, 'A', 1)")
                    .arg(s_lockedWarehouseDoc);
            } },
        { "editing a confirmed warehouse document",
            [&] {
                return QStringLiteral("SELECT NEW_HEAD_ID FROM EDIT_L_DOK(%1)").arg(s_lockedWarehouseDoc);
            } },
        { "confirming a cash document",
            [&] {
                return QStringLiteral("EXECUTE PROCEDURE POST_R_DOK(%1)")
                    .arg(draftDocument(*d, 'R', QStringLiteral("2026-12-20")));
            } },
        { "deleting a confirmed cash document",
            [&] {
                return QStringLiteral("SELECT DELETE_RESULT FROM KUSTUTA_R_DOK(%1)").arg(s_lockedCashDoc);
            } },
        { "editing a confirmed cash document",
            [&] { return QStringLiteral("SELECT NEW_ID FROM EDIT_R_DOK(%1)").arg(s_lockedCashDoc); } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The statement is prepared before refusal starts catching errors. If making the draft
        // fails, the exception ends the test rather than passing for a refusal.
        EXPECT_EQ(refusal(*d, c.statement()), Locked);
    }
    // State and D_SUM total in one text: the posted entry is "0 10" and the deleted one "2 10", in
    // the order they were made. Had the change to 99 got through, both rows would have it and the
    // total would be 198; the added row of 5 would make it 15. Rows are summed only if their state
    // matches the head's.
    EXPECT_EQ(
        selectColumn(*d,
            QStringLiteral("SELECT STATE || ' ' || (SELECT CAST(SUM(D_SUM) AS INTEGER) FROM KANDE_READ R "
                           "WHERE R.HEAD_ID = "
                           "H.HEAD_ID AND R.STATE = H.STATE) FROM KANDE_HEAD H WHERE HEAD_ID IN (%1, %2) "
                           "ORDER BY HEAD_ID")
                .arg(s_lockedEntry, s_deletedEntry)),
        (QStringList { QStringLiteral("0 10"), QStringLiteral("2 10") }));
    EXPECT_EQ(one(*d,
                  QStringLiteral("SELECT STATE FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1")
                      .arg(s_lockedWarehouseDoc)),
        QStringLiteral("0"));
    // One row expected, in state 0 with quantity 2. A changed quantity would show as "0 7", and an
    // added row as a second element in the list.
    EXPECT_EQ(selectColumn(*d,
                  QStringLiteral("SELECT STATE || ' ' || CAST(KOGUS AS INTEGER) FROM L_DOK_READ "
                                 "WHERE L_DOK_HEAD_ID = %1")
                      .arg(s_lockedWarehouseDoc)),
        QStringList { QStringLiteral("0 2") });
    EXPECT_EQ(
        one(*d, QStringLiteral("SELECT STATE FROM R_DOK WHERE R_DOK_HEAD_ID = %1").arg(s_lockedCashDoc)),
        QStringLiteral("0"));
}

// After the lock date the books stay open, and drafts dated in the lock
// are typed, saved and dropped freely: the lock is met when they are posted.
TEST_F(ServerPeriodLocks, OpenDatesPostAndDraftsStayFree)
{
    auto d = mari();
    const QString entry = postedEntry(*d, QStringLiteral("2027-01-05"));
    EXPECT_EQ(one(*d, QStringLiteral("SELECT STATE FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(entry)),
        QStringLiteral("0"));
    for (char kind : { 'L', 'R' }) {
        SCOPED_TRACE(kind);
        // confirmedDocument throws when a step is refused, so the absence of an exception is the
        // whole check; the id is not needed.
        EXPECT_NO_THROW(confirmedDocument(*d, kind, QStringLiteral("2027-01-05")));
    }
    // Part of the test in itself: the helper writes a locked date on the head and adds rows under
    // it, and would throw if the lock were applied to drafts.
    const QString draft = draftEntry(*d, QStringLiteral("2026-06-30"));
    // Leaves the draft with 12 against 10. An unbalanced draft may be saved, as it is not being
    // posted.
    EXPECT_EQ(refusal(*d,
                  QStringLiteral("UPDATE KANDE_READ SET D_SUM = 12, K_SUM = 0 WHERE HEAD_ID = %1 "
                                 "AND KONTO_NR = '1000'")
                      .arg(draft)),
        QString());
    EXPECT_EQ(refusal(*d, QStringLiteral("SELECT PREV_HEAD_ID FROM CANCEL_KANNE(%1)").arg(draft)), QString());
}

// An edit begun before the period closed cannot be posted into it, but it
// can be given up: the entry is valid again as it was.
TEST_F(ServerPeriodLocks, AnEditBegunBeforeTheLockIsCancelledButNotPosted)
{
    auto d = mari();
    // Posting is tried first, because cancelling uses up the editing version. The refusal must
    // also leave that version intact, or the cancel below could not return the original's id.
    EXPECT_EQ(refusal(*d, QStringLiteral("EXECUTE PROCEDURE POST_KANNE(%1)").arg(s_editCopy)), Locked);
    EXPECT_EQ(
        one(*d, QStringLiteral("SELECT PREV_HEAD_ID FROM CANCEL_KANNE(%1)").arg(s_editCopy)), s_editedEntry);
    EXPECT_EQ(one(*d, QStringLiteral("SELECT STATE FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(s_editedEntry)),
        QStringLiteral("0"));
}

// Tries the two ways to a lock, through the procedure and straight into the table, in both the
// common and the company database, and then checks that the date has not moved.
TEST_F(ServerPeriodLocks, OnlyTheAdministratorMovesALock)
{
    auto common = mari(true);
    const QString code = company();
    EXPECT_EQ(refusal(*common,
                  QStringLiteral("EXECUTE PROCEDURE FIR_LUKK_INS_UPD('%1', 0, NULL, 'lahti')").arg(code)),
        NoRights);
    // The three kinds of write are tried apart, since the server grants DELETE, UPDATE and INSERT
    // separately. The error code is checked so that a failure for another reason, such as a bad
    // column, does not pass as a refusal.
    for (const QString &sql : { QStringLiteral("DELETE FROM FIR_LUKK WHERE FIR_KOOD = '%1'"),
             QStringLiteral("UPDATE FIR_LUKK SET LUKUS_KUNI = NULL WHERE FIR_KOOD = '%1'"),
             QStringLiteral(
                 "INSERT INTO FIR_LUKK (FIR_KOOD, MOODULI_ID, LUKUS_KUNI) VALUES ('%1', 2, NULL)") }) {
        SCOPED_TRACE(sql.toStdString());
        try {
            testsupport::executeSql(*common, sql.arg(code));
            ADD_FAILURE() << "the write went through";
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.gdsCode(), db::gds::no_priv) << e.message().toStdString();
        }
    }
    // The same attempts on the company's own copy. This connection stays open and at the end reads
    // the lock the administrator has set.
    auto books = mari();
    EXPECT_EQ(refusal(*books, QStringLiteral("EXECUTE PROCEDURE PERIOODI_LUKK_INS_UPD(0, NULL)")), NoRights);
    for (const char *sql : { "DELETE FROM PERIOODI_LUKK", "UPDATE PERIOODI_LUKK SET LUKUS_KUNI = NULL",
             "INSERT INTO PERIOODI_LUKK (MOODULI_ID, LUKUS_KUNI) VALUES (2, NULL)" }) {
        SCOPED_TRACE(sql);
        try {
            testsupport::executeSql(*books, QString::fromLatin1(sql));
            ADD_FAILURE() << "the write went through";
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.gdsCode(), db::gds::no_priv) << e.message().toStdString();
        }
    }
    // A bookkeeper opening the company leaves the copy as it is, quietly.
    {
        // The block ends this collector of boxes and Mari's open company before the
        // administrator's begin.
        ui::ScriptedScope boxes;
        auto dm = openCompany(s_mari, QStringLiteral("ACCOUNTANT"));
        EXPECT_TRUE(dm->CompanyOpen);
        // The dates are indexed by module number, so 0 is the module locked first in
        // makeInstallation.
        EXPECT_EQ(dm->ModuleLockDates[0], QDate(2026, 12, 31));
        EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(u'|').toStdString();
    }
    // Read after all of Mari's attempts and after she has opened the company, so it covers both:
    // neither the writes with NULL nor the opening changed the common lock.
    EXPECT_EQ(one(*common,
                  QStringLiteral("SELECT LUKUS_KUNI FROM FIR_LUKK WHERE FIR_KOOD = '%1' AND "
                                 "MOODULI_ID = 0")
                      .arg(code)),
        QStringLiteral("2026-12-31"));

    // The administrator moves one, and the company's copy follows when she
    // opens the company.
    auto anne = as(s_anne, QStringLiteral("ADMINN"), true);
    // Module 3 had no lock until now. An empty answer means the procedure accepted the
    // administrator where it refused the bookkeeper.
    EXPECT_EQ(
        refusal(*anne,
            QStringLiteral("EXECUTE PROCEDURE FIR_LUKK_INS_UPD('%1', 3, '2026-06-30', NULL)").arg(code)),
        QString());
    ui::ScriptedScope boxes;
    auto dm = openCompany(s_anne, QStringLiteral("ADMINN"));
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(u'|').toStdString();
    // The change was made in the common database alone, so finding the date here shows that
    // opening the company carried it over.
    EXPECT_EQ(one(*books, QStringLiteral("SELECT LUKUS_KUNI FROM PERIOODI_LUKK WHERE MOODULI_ID = 3")),
        QStringLiteral("2026-06-30"));
}

} // namespace
} // namespace serverlocks
