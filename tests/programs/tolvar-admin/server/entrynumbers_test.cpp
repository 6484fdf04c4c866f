// An entry takes its number in the posting transaction, on a real server and
// as the bookkeeper (ACCOUNTANT): a posting that does not end in a commit
// gives its number back, writers posting at once get every number once and
// none is lost, and numbers written by other means (or given before, below
// the floor) are not handed out again. No role writes the floor.

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "programs/tolvar-admin/admin.h"
#include "tests/support/installation/serversuite.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

namespace entrynumbers
{
namespace
{

using testsupport::selectColumn;
using testsupport::TestServer;

const QString TakenMeanwhile
    = QStringLiteral("Kande numbrit võttis samal ajal teine kasutaja, proovi uuesti");
const QString HeldByAnother = QStringLiteral("Kande numbrit hoiab kinni teine kasutaja, proovi uuesti");

// The options the entry module posts with.
QStringList PostingOptions()
{
    return { QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("wait"),
        QStringLiteral("lock_timeout=10") };
}

// A new entry of two balancing rows dated `date`, posted; its number.
QString PostSql(const QString &date = QStringLiteral("2026-03-02"))
{
    return QStringLiteral("EXECUTE BLOCK RETURNS (NR INTEGER) AS DECLARE H INTEGER; BEGIN\n"
                          "  SELECT HEAD_ID FROM UUS_KANNE(0) INTO :H;\n"
                          "  UPDATE KANDE_HEAD SET KANDE_KUUP = DATE '%1' WHERE HEAD_ID = :H;\n"
                          "  INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, D_SUM, K_SUM) "
                          "VALUES (NEXT VALUE FOR REA_ID_GEN, :H, '1000', 10, 0);\n"
                          "  INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, D_SUM, K_SUM) "
                          "VALUES (NEXT VALUE FOR REA_ID_GEN, :H, '3000', 0, 10);\n"
                          "  EXECUTE PROCEDURE POST_KANNE(:H);\n"
                          "  SELECT KANDE_NR FROM KANDE_HEAD WHERE HEAD_ID = :H INTO :NR;\n"
                          "  SUSPEND;\n"
                          "END")
        .arg(date);
}

// The statement's first value in the transaction, which is left running.
int IntIn(db::Transaction &t, const QString &sql)
{
    t.ensureStarted();
    db::SqlStatement s(&t);
    s.ParamCheck = false;
    s.setSQL(sql);
    s.ExecQuery();
    const int v = s.Eof() ? 0 : s.AsInteger(0);
    s.Close();
    return v;
}

// What the server says to a statement: empty when it went through,
// "no_priv" for a missing right, otherwise the text a user reads.
QString Refusal(db::Transaction &t, const QString &sql)
{
    try {
        IntIn(t, sql);
    } catch (const db::DbError &e) {
        return e.gdsCode() == db::gds::no_priv ? QStringLiteral("no_priv") : e.userText();
    }
    return QString();
}

class EntryNumbers : public serversuite::ServerSuite<EntryNumbers>
{
public:
    static void make() { makeCompany(); }

protected:
    static void TearDownTestSuite()
    {
        if (s_folder.dir.isEmpty()) return;
        serversuite::dropUsers(database(), { s_mari, s_liis });
        serversuite::dropDatabases({ database() });
        s_folder.remove();
    }

    static admin::Login sysdba() { return serversuite::sysdba(); }
    static QString database() { return s_folder.path(QStringLiteral("numbrid.fdb")); }
    static std::unique_ptr<db::Database> connect(const admin::Login &login)
    {
        return serversuite::connect(database(), login);
    }
    static std::unique_ptr<db::Database> mari()
    {
        return connect(admin::Login { s_mari, s_password, QStringLiteral("ACCOUNTANT") });
    }
    static int committed(const QString &sql)
    {
        auto d = connect(sysdba());
        return selectColumn(*d, sql).value(0).toInt();
    }
    static int lastNumber() { return committed(QStringLiteral("SELECT MAX(KANDE_NR) FROM KANDE_HEAD")); }
    static void asOwner(const QString &sql)
    {
        auto d = connect(sysdba());
        testsupport::executeSql(*d, sql);
    }

    // A posting of its own, committed; its number.
    static int posted(db::Database &d)
    {
        db::Transaction t(&d);
        t.Params = PostingOptions();
        const int nr = IntIn(t, PostSql());
        t.Commit();
        return nr;
    }

    static inline serversuite::ServerFolder s_folder;
    static inline QString s_mari, s_liis;
    static inline QString s_password = QStringLiteral("Numbrid1parool");

private:
    static void makeCompany()
    {
        s_folder = serversuite::ServerFolder::make(QStringLiteral("entrynr"));
        const QString &s_tag = s_folder.tag;
        s_mari = QStringLiteral("MARI_") + s_tag;
        s_liis = QStringLiteral("LIIS_") + s_tag;
        testsupport::createServerSchemaDatabase(admin::DatabaseKind::Company, database(), sysdba());
        // Not written through at each commit: the run below commits
        // hundreds of times, and what it tests is not the disk.
        db::Database d;
        admin::setupConnection(d, database(), sysdba());
        d.setParam(QStringLiteral("force_write"), QStringLiteral("0"));
        d.Connect();
        for (const auto &[user, role] : { std::pair { s_mari, QStringLiteral("ACCOUNTANT") },
                 std::pair { s_liis, QStringLiteral("READER") } }) {
            testsupport::executeSql(
                d, QStringLiteral("CREATE USER \"%1\" PASSWORD '%2'").arg(user, s_password));
            testsupport::executeSql(d, QStringLiteral("GRANT %1 TO USER \"%2\"").arg(role, user));
        }
        for (const char *sql : { "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('1000', 'Kassa')",
                 "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('3000', 'Müük')",
                 // January is closed: a posting into it is refused after
                 // it has claimed its number.
                 "INSERT INTO PERIOODI_LUKK (MOODULI_ID, LUKUS_KUNI) VALUES (0, '2026-01-31')" })
            testsupport::executeSql(d, QString::fromUtf8(sql));
        d.Disconnect();
    }
};

TEST_F(EntryNumbers, APostingThatIsNotCommittedGivesItsNumberBack)
{
    const struct {
        const char *what;
        // Posts in `t` of `d` and ends the posting without a commit.
        void (*fail)(db::Database &d, db::Transaction &t);
    } cases[] = {
        { "rolled back by its caller",
            [](db::Database &, db::Transaction &t) {
                IntIn(t, PostSql());
                t.Rollback();
            } },
        { "refused by the server after it took its number",
            [](db::Database &, db::Transaction &t) {
                EXPECT_EQ(Refusal(t, PostSql(QStringLiteral("2026-01-15"))),
                    QStringLiteral("Periood kuni 31.01.2026 on lukustatud!"));
                t.Commit();
            } },
        { "its connection gone before the commit",
            [](db::Database &d, db::Transaction &t) {
                IntIn(t, PostSql());
                d.Disconnect();
            } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto d = mari();
        const int before = posted(*d);
        {
            db::Transaction t(d.get());
            t.Params = PostingOptions();
            c.fail(*d, t);
        }
        if (!d->Connected()) d->Connect();
        EXPECT_EQ(posted(*d), before + 1);
        EXPECT_EQ(
            committed(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE KANDE_NR = %1").arg(before + 1)),
            1);
    }
}

// Eight bookkeepers posting a hundred entries each at once: every number
// from the first to the last once, none lost, and no posting refused for
// good (a posting told to try again is tried again, as the text says).
TEST_F(EntryNumbers, WritersPostingAtOnceGetEveryNumberOnce)
{
    const int writers = 8, each = 100;
    const int base = lastNumber();
    std::vector<std::vector<int>> numbers(writers);
    std::vector<QString> errors(writers);
    std::vector<int> retries(writers, 0);
    std::latch ready(writers);
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w)
        threads.emplace_back([&, w] {
            try {
                auto d = mari();
                ready.arrive_and_wait();
                while (int(numbers[w].size()) < each) {
                    db::Transaction t(d.get());
                    t.Params = PostingOptions();
                    try {
                        const int nr = IntIn(t, PostSql());
                        t.Commit();
                        numbers[w].push_back(nr);
                    } catch (const db::DbError &e) {
                        if (e.userText() != TakenMeanwhile || ++retries[w] > each) throw;
                        t.Rollback();
                    }
                }
            } catch (const std::exception &e) {
                errors[w] = QString::fromUtf8(e.what());
            }
        });
    for (auto &t : threads)
        t.join();
    std::vector<int> all;
    for (int w = 0; w < writers; ++w) {
        EXPECT_TRUE(errors[w].isEmpty()) << "writer " << w << ": " << errors[w].toStdString();
        all.insert(all.end(), numbers[w].begin(), numbers[w].end());
    }
    std::sort(all.begin(), all.end());
    std::vector<int> expected(writers * each);
    for (int i = 0; i < writers * each; ++i)
        expected[i] = base + 1 + i;
    EXPECT_EQ(all, expected);
}

// A number written into a head by other means (an import into the books, a
// number typed into a new entry), or given before the journal numbered its
// entries (the floor install sets), is not handed out again.
TEST_F(EntryNumbers, NumbersWrittenByOtherMeansAreSkipped)
{
    const struct {
        const char *what;
        const char *sql; // %1: the number written
        bool byOwner;
    } cases[] = {
        { "an imported entry in the books",
            "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP) "
            "VALUES (NEXT VALUE FOR KAN_HEAD_ID_GEN, %1, 1, 0, '2026-03-02')",
            false },
        { "a new entry given its number", "SELECT HEAD_ID FROM UUS_KANNE(%1)", false },
        { "numbers given before, whose entries are gone", "UPDATE KANDE_NUMERDAJA SET VIIMANE_NR = %1",
            true },
    };
    auto d = mari();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int written = posted(*d) + 5;
        const QString sql = QString::fromLatin1(c.sql).arg(written);
        if (c.byOwner) {
            asOwner(sql);
        } else {
            db::Transaction t(d.get());
            t.Params = PostingOptions();
            IntIn(t, sql);
            t.Commit();
        }
        EXPECT_EQ(posted(*d), written + 1);
    }
}

// A posting that cannot take its number is refused in words, and started
// again it posts: a snapshot transaction once another posting has committed
// since it began, and any posting that waited its lock timeout for one
// still running.
TEST_F(EntryNumbers, APostingThatCannotTakeItsNumberIsRefusedPlainly)
{
    auto firstDb = mari();
    auto otherDb = mari();
    const QStringList snapshot { QStringLiteral("concurrency"), QStringLiteral("wait"),
        QStringLiteral("lock_timeout=1") };
    const QStringList readCommitted { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
        QStringLiteral("wait"), QStringLiteral("lock_timeout=1") };
    {
        db::Transaction s(firstDb.get());
        s.Params = snapshot;
        s.StartTransaction();
        posted(*otherDb);
        EXPECT_EQ(Refusal(s, PostSql()), TakenMeanwhile);
    }
    db::Transaction other(otherDb.get());
    other.Params = PostingOptions();
    const int held = IntIn(other, PostSql());
    for (const QStringList &options : { snapshot, readCommitted }) {
        SCOPED_TRACE(options.first().toStdString());
        db::Transaction t(firstDb.get());
        t.Params = options;
        EXPECT_EQ(Refusal(t, PostSql()), options == snapshot ? TakenMeanwhile : HeldByAnother);
    }
    other.Rollback();
    db::Transaction again(firstDb.get());
    again.Params = snapshot;
    EXPECT_EQ(IntIn(again, PostSql()), held);
    again.Commit();
}

// No role writes the floor of the numbers; the bookkeeper reads it, the
// reader has no right on it at all.
TEST_F(EntryNumbers, NoRoleWritesTheFloorOfTheNumbers)
{
    auto liis = connect(admin::Login { s_liis, s_password, QStringLiteral("READER") });
    auto m = mari();
    const struct {
        db::Database *d;
        const char *sql;
        const char *expected;
    } cases[] = {
        { m.get(), "SELECT VIIMANE_NR FROM KANDE_NUMERDAJA", "" },
        { m.get(), "UPDATE KANDE_NUMERDAJA SET VIIMANE_NR = 1", "no_priv" },
        { m.get(), "DELETE FROM KANDE_NUMERDAJA", "no_priv" },
        { liis.get(), "SELECT VIIMANE_NR FROM KANDE_NUMERDAJA", "no_priv" },
        { liis.get(), "UPDATE KANDE_NUMERDAJA SET VIIMANE_NR = 1", "no_priv" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        db::Transaction t(c.d);
        EXPECT_EQ(Refusal(t, QString::fromLatin1(c.sql)), QLatin1String(c.expected));
        t.Rollback();
    }
}

} // namespace
} // namespace entrynumbers
