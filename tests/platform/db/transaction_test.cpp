/*
 * Runs transactions, scopes, savepoints and shared transactions against a live database and
 * checks, after each step, which rows other transactions can see. The tests work on one table,
 * MASTER, and each uses IDs no other test here uses, so a row that one test commits does not
 * disturb another's counts. Changes go through exec and checks through count, and both start the
 * transaction when it is not running yet. Where a test needs an outside view, it reads through a
 * second transaction, often on a second connection. A transaction that a check has started must
 * itself be ended, hence the closing commits.
 */
#include "dbfixture.h"

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <gtest/gtest.h>

using namespace db;

class TransactionTest : public dbtest::SuiteDatabaseTest
{
protected:
    // Returns how many rows of MASTER match the condition, as t sees them. An aggregate without
    // grouping gives exactly one row, so column 0 can be read straight after ExecQuery, and no
    // match reads as 0. The call starts t if it is idle and leaves it running, so what t sees may
    // be fixed from here on.
    static int count(Transaction &t, const QString &where)
    {
        SqlStatement s(&t);
        s.setSQL(QStringLiteral("select count(*) from MASTER where ") + where);
        s.ExecQuery();
        return s.AsInteger(0);
    }
    // Runs one statement in t, starting t first if it is idle. A server error leaves here as
    // DbError, which the conflict and read-only tests wait for. Nothing is committed.
    static void exec(Transaction &t, const QString &sql)
    {
        SqlStatement s(&t);
        s.setSQL(sql);
        s.ExecQuery();
    }
};

TEST_F(TransactionTest, RetainingFormsKeepTheTransactionAndItsCursors)
{
    auto a = s_db->connect();
    auto b = s_db->connect();
    Transaction t(a.get());
    Transaction reader(b.get());
    // With read_committed the reader sees each commit as it happens, so one reader can follow t
    // through the whole test without being restarted.
    reader.Params = QStringList { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
        QStringLiteral("read") };

    exec(t, QStringLiteral("insert into MASTER (ID, NAME) values (1, 'one')"));
    Query q(a.get(), &t);
    q.setSQL(QStringLiteral("select * from MASTER where ID < 10"));
    q.Open();
    // The row is committed while q is open on the same transaction. The checks below need all
    // three results: t still runs, q is still open, and the other connection sees row 1.
    t.CommitRetaining();
    EXPECT_TRUE(t.InTransaction());
    EXPECT_TRUE(q.Active());
    EXPECT_EQ(count(reader, QStringLiteral("ID = 1")), 1);

    exec(t, QStringLiteral("insert into MASTER (ID, NAME) values (2, 'two')"));
    // Takes back the work done since the last retaining commit, which is row 2. Row 1 was
    // committed before that and is out of its reach.
    t.RollbackRetaining();
    EXPECT_TRUE(t.InTransaction());
    EXPECT_EQ(count(t, QStringLiteral("ID = 2")), 0);

    // A full commit ends the transaction and closes the datasets on it.
    t.Commit();
    EXPECT_FALSE(t.InTransaction());
    EXPECT_FALSE(q.Active());
    // With no transaction running, each way of ending one is an error and not a silent no-op. The
    // mirror case follows: starting one that already runs throws too.
    EXPECT_THROW(t.Commit(), DbError);
    EXPECT_THROW(t.Rollback(), DbError);
    EXPECT_THROW(t.CommitRetaining(), DbError);
    t.StartTransaction();
    EXPECT_THROW(t.StartTransaction(), DbError);
    t.Rollback();
    // The count on reader started this transaction, so it is open and can be committed.
    reader.Commit();
}

TEST_F(TransactionTest, SeveralTransactionsOnOneConnectionAreIsolated)
{
    auto a = s_db->connect();
    Transaction writer(a.get());
    Transaction snapshot(a.get()); // concurrency by default
    Transaction committed(a.get());
    committed.Params = QStringList { QStringLiteral("read_committed"), QStringLiteral("rec_version") };
    // These two counts are needed for more than their result of 0: they start both transactions
    // before row 3 exists. If snapshot were first used after the writer's commit, its view would
    // begin there and the later check for 0 would fail.
    EXPECT_EQ(count(snapshot, QStringLiteral("ID = 3")), 0);
    EXPECT_EQ(count(committed, QStringLiteral("ID = 3")), 0);
    exec(writer, QStringLiteral("insert into MASTER (ID, NAME) values (3, 'three')"));
    writer.Commit();
    // The same question now has two answers. The snapshot keeps the view from its start and finds
    // 0 rows, while the read-committed transaction finds the row just committed.
    EXPECT_EQ(count(snapshot, QStringLiteral("ID = 3")), 0);
    EXPECT_EQ(count(committed, QStringLiteral("ID = 3")), 1);
    snapshot.Commit();
    committed.Commit();
}

TEST_F(TransactionTest, LockConflictOnABusyRow)
{
    {
        // Row 4 is committed in a block of its own, so that both later connections find it and can
        // compete for it.
        auto a = s_db->connect();
        Transaction t(a.get());
        exec(t, QStringLiteral("insert into MASTER (ID, NAME) values (4, 'four')"));
        t.Commit();
    }
    auto a = s_db->connect();
    auto b = s_db->connect();
    Transaction holder(a.get());
    // This update stays uncommitted through the whole loop, which keeps the row busy for every
    // variant.
    exec(holder, QStringLiteral("update MASTER set NAME = 'held' where ID = 4"));

    // Each variant must give up by itself: nowait at once, wait after its lock_timeout. A plain
    // wait would hang the test, because the holder is released by this same thread after the loop.
    const QStringList variants[] = {
        { QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait") },
        { QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("wait"),
            QStringLiteral("lock_timeout=1") },
        { QStringLiteral("concurrency"), QStringLiteral("nowait") },
    };
    for (const QStringList &params : variants) {
        // A new transaction for each variant, with its options set before the update starts it.
        Transaction other(b.get());
        other.Params = params;
        try {
            exec(other, QStringLiteral("update MASTER set NAME = 'other' where ID = 4"));
            ADD_FAILURE() << "no conflict with " << params.join(QLatin1Char(' ')).toStdString();
        } catch (const DbError &e) {
            // A row held by another transaction: the server answers with the
            // deadlock code and "update conflicts with concurrent update".
            EXPECT_EQ(e.gdsCode(), gds::deadlock)
                << params.join(QLatin1Char(' ')).toStdString() << ": " << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("update conflicts")))
                << e.message().toStdString();
            EXPECT_TRUE(other.InTransaction()); // the transaction itself goes on
        }
        // The failed update did not end the transaction, so it has to be rolled back here before
        // the next variant uses the connection.
        other.Rollback();
    }
    // Frees the row. The nowait update that follows proves it: were the row still held, the update
    // would fail at once and the test with it.
    holder.Rollback();
    Transaction after(b.get());
    after.Params = QStringList { QStringLiteral("nowait") };
    exec(after, QStringLiteral("update MASTER set NAME = 'free' where ID = 4"));
    after.Commit();
}

TEST_F(TransactionTest, UnknownOptionsAreRefused)
{
    auto a = s_db->connect();
    // Three kinds of mistake: a misspelled word, a value that is not a number, and a value on an
    // option that takes none. The error must quote the option as it was written.
    for (const char *bad : { "read_comitted", "lock_timeout=x", "wait=1" }) {
        Transaction t(a.get());
        // The assignment stands outside the try, so bad options have to be accepted here and
        // refused by StartTransaction, which then leaves the transaction inactive.
        t.Params = QStringList { QString::fromUtf8(bad) };
        try {
            t.StartTransaction();
            ADD_FAILURE() << "accepted " << bad;
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(bad))) << e.message().toStdString();
        }
        EXPECT_FALSE(t.InTransaction());
    }
    Transaction t(a.get());
    // An option may also carry its isc_tpb_ prefix, mixed here with short names. The read option
    // makes the transaction read-only, so the insert below must throw.
    t.Params = QStringList { QStringLiteral("isc_tpb_read"), QStringLiteral("read_committed"),
        QStringLiteral("rec_version") };
    t.StartTransaction();
    EXPECT_THROW(exec(t, QStringLiteral("insert into MASTER (ID, NAME) values (5, 'ro')")), DbError);
    t.Rollback();
}

TEST_F(TransactionTest, ScopeRollsBackUnlessCommittedAndDestructorRollsBack)
{
    auto a = s_db->connect();
    Transaction t(a.get());
    try {
        TransactionScope scope(t);
        exec(t, QStringLiteral("insert into MASTER (ID, NAME) values (6, 'six')"));
        // Leaving the block by exception destroys the scope before the handler runs, and its
        // destructor rolls row 6 back. By the check after the handler, t is already idle.
        throw DbError(QStringLiteral("stop"));
    } catch (const DbError &) {
    }
    EXPECT_FALSE(t.InTransaction());
    {
        TransactionScope scope(t);
        exec(t, QStringLiteral("insert into MASTER (ID, NAME) values (7, 'seven')"));
        scope.commit();
    }
    {
        // Held by pointer so that the transaction ends at the closing brace while a and its other
        // transactions live on.
        auto tmp = std::make_unique<Transaction>(a.get());
        exec(*tmp, QStringLiteral("insert into MASTER (ID, NAME) values (8, 'eight')"));
    } // destroyed while active: rolled back
    Transaction check(a.get());
    // The two counts work together: one row out of 6, 7 and 8 is left, and it is 7. So 6 went with
    // the exception and 8 with the destroyed transaction.
    EXPECT_EQ(count(check, QStringLiteral("ID in (6, 7, 8)")), 1);
    EXPECT_EQ(count(check, QStringLiteral("ID = 7")), 1);
    check.Commit();
}

// The join mode: a transaction found running belongs to its owner whatever
// the scope's work does; one the scope started is the scope's to finish.
TEST_F(TransactionTest, JoinScopeLeavesARunningTransactionToItsOwner)
{
    auto a = s_db->connect();
    auto b = s_db->connect();
    Transaction owner(a.get());
    Transaction reader(b.get());
    // The reader is asked both before and after the owner's commit within one transaction, so it
    // needs options that let it see later commits.
    reader.Params = ReadCommittedWait();
    owner.StartTransaction();
    {
        TransactionScope scope(owner, TransactionScope::Join);
        EXPECT_FALSE(scope.ownsTransaction());
        exec(owner, QStringLiteral("insert into MASTER (ID, NAME) values (20, 'joined')"));
        // On a joined scope both commit calls do nothing and do not throw. The owner still runs
        // afterwards, and the reader still finds no row 20.
        scope.commit();
        scope.commitRetaining();
    }
    EXPECT_TRUE(owner.InTransaction());
    EXPECT_EQ(count(reader, QStringLiteral("ID = 20")), 0); // not committed by the scope
    try {
        // A joined scope left by exception takes nothing back, not even its own part: row 21 stays
        // in the owner's transaction and is counted below. Code that joins and wants its failed
        // work undone needs a savepoint or an owner that rolls back.
        TransactionScope scope(owner, TransactionScope::Join);
        exec(owner, QStringLiteral("insert into MASTER (ID, NAME) values (21, 'failed')"));
        throw DbError(QStringLiteral("stop"));
    } catch (const DbError &) {
    }
    EXPECT_TRUE(owner.InTransaction());
    {
        TransactionScope scope(owner, TransactionScope::Join);
        scope.rollback(); // not the scope's to roll back either
    }
    EXPECT_TRUE(owner.InTransaction());
    EXPECT_EQ(count(owner, QStringLiteral("ID in (20, 21)")), 2); // the owner decides
    owner.Commit();
    EXPECT_EQ(count(reader, QStringLiteral("ID in (20, 21)")), 2);
    reader.Commit();
}

TEST_F(TransactionTest, JoinScopeStartsAndFinishesAnInactiveTransaction)
{
    auto a = s_db->connect();
    Transaction t(a.get());
    // Shares the connection with t but is first used at the end, after all the scopes are done.
    Transaction check(a.get());
    check.Params = ReadCommittedWait();
    {
        // Here t is idle, so the same Join mode starts it and becomes its owner. From then on
        // commit, rollback and the destructor act on it for real.
        TransactionScope scope(t, TransactionScope::Join);
        EXPECT_TRUE(scope.ownsTransaction());
        EXPECT_TRUE(t.InTransaction());
        exec(t, QStringLiteral("insert into MASTER (ID, NAME) values (22, 'committed')"));
        scope.commit();
        EXPECT_FALSE(t.InTransaction());
    }
    {
        // Left without commit: the scope started the transaction, so its destructor rolls row 23
        // back.
        TransactionScope scope(t, TransactionScope::Join);
        exec(t, QStringLiteral("insert into MASTER (ID, NAME) values (23, 'left')"));
    }
    EXPECT_FALSE(t.InTransaction());
    try {
        TransactionScope scope(t, TransactionScope::Join);
        exec(t, QStringLiteral("insert into MASTER (ID, NAME) values (24, 'thrown')"));
        throw DbError(QStringLiteral("stop"));
    } catch (const DbError &) {
    }
    EXPECT_FALSE(t.InTransaction());
    {
        TransactionScope scope(t, TransactionScope::Join);
        exec(t, QStringLiteral("insert into MASTER (ID, NAME) values (25, 'rolled back')"));
        scope.rollback();
        EXPECT_FALSE(t.InTransaction());
    }
    {
        // Work that ended the transaction itself: the scope does not end it
        // again, and a later transaction is not the scope's.
        TransactionScope scope(t, TransactionScope::Join);
        exec(t, QStringLiteral("insert into MASTER (ID, NAME) values (26, 'by the work')"));
        // After this t is idle, and a direct second t.Commit() would throw. The scope's commit
        // notices that its transaction is gone and does nothing.
        t.Commit();
        scope.commit();
    }
    // Of rows 22 to 26 two are left, and the second count says they are 22 and 26: the one the
    // scope committed and the one the work committed itself.
    EXPECT_EQ(count(check, QStringLiteral("ID between 22 and 26")), 2);
    EXPECT_EQ(count(check, QStringLiteral("ID in (22, 26)")), 2);
    check.Commit();
}

TEST_F(TransactionTest, NestedJoinScopesCommitOnceAtTheOutermost)
{
    auto a = s_db->connect();
    auto b = s_db->connect();
    Transaction t(a.get());
    Transaction reader(b.get());
    reader.Params = ReadCommittedWait();
    {
        TransactionScope outer(t, TransactionScope::Join);
        {
            // The outer scope has started t, so this one finds it running and does not own it. Its
            // commit leaves row 30 invisible to the reader.
            TransactionScope inner(t, TransactionScope::Join);
            EXPECT_FALSE(inner.ownsTransaction());
            exec(t, QStringLiteral("insert into MASTER (ID, NAME) values (30, 'inner')"));
            inner.commit();
        }
        EXPECT_EQ(count(reader, QStringLiteral("ID = 30")), 0);
        try {
            // The exception is caught inside the outer scope, so the outer one never learns of it.
            // Its commit then also keeps row 31, which the failed inner scope wrote.
            TransactionScope inner(t, TransactionScope::Join);
            exec(t, QStringLiteral("insert into MASTER (ID, NAME) values (31, 'inner failed')"));
            throw DbError(QStringLiteral("stop"));
        } catch (const DbError &) {
        }
        EXPECT_TRUE(t.InTransaction());
        outer.commit();
    }
    EXPECT_FALSE(t.InTransaction());
    EXPECT_EQ(count(reader, QStringLiteral("ID in (30, 31)")), 2);
    {
        // An outer scope left without commit takes the inner work with it.
        TransactionScope outer(t, TransactionScope::Join);
        // Both scopes end at the same brace, the inner one first. Its commit had no effect, so the
        // outer destructor rolls row 32 back.
        TransactionScope inner(t, TransactionScope::Join);
        exec(t, QStringLiteral("insert into MASTER (ID, NAME) values (32, 'dropped')"));
        inner.commit();
    }
    EXPECT_FALSE(t.InTransaction());
    EXPECT_EQ(count(reader, QStringLiteral("ID = 32")), 0);
    reader.Commit();
}

// The own mode keeps its rule: it finishes a transaction even when it was
// running before the scope.
TEST_F(TransactionTest, OwnScopeFinishesARunningTransaction)
{
    auto a = s_db->connect();
    Transaction t(a.get());
    t.StartTransaction();
    exec(t, QStringLiteral("insert into MASTER (ID, NAME) values (40, 'before')"));
    {
        // Without Join the scope takes over the running transaction. It is left without commit, so
        // it rolls back row 40 too, which was inserted before the scope existed.
        TransactionScope scope(t);
        EXPECT_TRUE(scope.ownsTransaction());
    }
    EXPECT_FALSE(t.InTransaction());
    // The count starts t again, so the commit on the next line has a transaction to end and leaves
    // t idle for the last case.
    EXPECT_EQ(count(t, QStringLiteral("ID = 40")), 0);
    t.Commit();
    // With false the scope does not start the transaction, so there is nothing to commit and
    // commit throws.
    TransactionScope idle(t, false);
    EXPECT_FALSE(t.InTransaction());
    EXPECT_THROW(idle.commit(), DbError);
}

TEST_F(TransactionTest, ObjectsOutliveEachOtherSafely)
{
    auto a = s_db->connect();
    // The transaction and the query are held by pointer, like the connection, so the test can
    // destroy them in any order. The statement s stays on the stack and outlives both t and a.
    auto t = std::make_unique<Transaction>(a.get());
    auto q = std::make_unique<Query>(a.get(), t.get());
    SqlStatement s(t.get());
    s.setSQL(QStringLiteral("select * from MASTER"));
    s.ExecQuery();
    q->setSQL(QStringLiteral("select * from MASTER"));
    q->Open();
    t.reset(); // the transaction goes first
    EXPECT_FALSE(q->Active());
    // The query's pointer to its transaction is cleared, not left dangling, so using the query or
    // the statement afterwards gives a DbError.
    EXPECT_EQ(q->transaction(), nullptr);
    EXPECT_THROW(q->Open(), DbError);
    EXPECT_THROW(s.ExecQuery(), DbError);

    Transaction t2(a.get());
    // The statement keeps its SQL text: given another transaction, it runs again without setSQL.
    s.setTransaction(&t2);
    s.ExecQuery();
    // The connection goes while t2 is active. That ends t2 and clears its database pointer, so
    // t2's own destructor later runs with no database behind it.
    a.reset(); // the database goes before its transaction
    EXPECT_FALSE(t2.InTransaction());
    EXPECT_EQ(t2.DefaultDatabase(), nullptr);
    EXPECT_THROW(s.ExecQuery(), DbError);
}

// The savepoint statements stay prepared from one savepoint to the next, in
// one transaction and in the next: each still takes back only its own work,
// and a nested one only its part.
TEST_F(TransactionTest, SavepointsTakeBackTheirOwnWorkEachTime)
{
    auto a = s_db->connect();
    Transaction t(a.get());
    for (int round = 0; round < 2; ++round) {
        // The rounds use rows from 500 and from 510. The second round runs in a new transaction,
        // because the first ends with a commit.
        const int id = 500 + 10 * round;
        // Written outside every savepoint, so it survives all the rollbacks below. QString::arg
        // replaces both %1 marks with the same number.
        exec(t, QStringLiteral("insert into MASTER (ID, NAME) values (%1, 'kept %1')").arg(id));
        {
            Savepoint outer(t, QStringLiteral("SP_TEST"));
            exec(t, QStringLiteral("insert into MASTER (ID, NAME) values (%1, 'kept %1')").arg(id + 1));
            {
                Savepoint inner(t, QStringLiteral("SP_INNER"));
                exec(t, QStringLiteral("insert into MASTER (ID, NAME) values (%1, 'kept %1')").arg(id + 2));
                // Takes back row 502 alone in the first round. Rows 500 and 501 remain, hence the
                // count of 2.
                EXPECT_TRUE(inner.rollback());
            }
            EXPECT_EQ(count(t, QStringLiteral("ID between %1 and %2").arg(id).arg(id + 2)), 2);
        }
        // The outer savepoint was neither released nor rolled back by hand, so leaving its block
        // took back 501. One row, 500, is left.
        EXPECT_EQ(count(t, QStringLiteral("ID between %1 and %2").arg(id).arg(id + 2)), 1);
        {
            // The name SP_TEST is used a second time in the same transaction. Released this time,
            // it keeps its work, so 500 and 503 give the count of 2.
            Savepoint kept(t, QStringLiteral("SP_TEST"));
            exec(t, QStringLiteral("insert into MASTER (ID, NAME) values (%1, 'kept %1')").arg(id + 3));
            kept.release();
        }
        EXPECT_EQ(count(t, QStringLiteral("ID between %1 and %2").arg(id).arg(id + 3)), 2);
        t.Commit();
    }
    // Covers both rounds, 500 to 503 and 510 to 513, and leaves the table without this test's
    // rows.
    exec(t, QStringLiteral("delete from MASTER where ID between 500 and 519"));
    t.Commit();
}

// A transaction that shares another's is that one under its own name: the
// work of both is one unit, committed or taken back by either, and the
// datasets on the sharing one hear when it ends. Ending the sharing, or the
// sharing object's end, leaves the owner's work as it was.
TEST_F(TransactionTest, ASharedTransactionIsItsOwnersUnitOfWork)
{
    auto a = s_db->connect();
    auto b = s_db->connect();
    Transaction owner(a.get());
    Transaction reader(b.get());
    reader.Params = ReadCommittedReadOnly();
    // Held by pointer because it is destroyed in the middle of the test, before the owner.
    auto alias = std::make_unique<Transaction>(a.get());
    alias->shareWith(&owner);
    EXPECT_EQ(alias->sharedWith(), &owner);
    EXPECT_FALSE(alias->InTransaction());
    // Work on the idle alias starts the owner's transaction, since the alias has none of its own.
    exec(*alias, QStringLiteral("insert into MASTER (ID, NAME) values (901, 'alias')"));
    EXPECT_TRUE(owner.InTransaction());
    exec(owner, QStringLiteral("insert into MASTER (ID, NAME) values (902, 'owner')"));
    EXPECT_EQ(count(*alias, QStringLiteral("ID in (901, 902)")), 2);
    EXPECT_EQ(count(reader, QStringLiteral("ID in (901, 902)")), 0);
    // Called on the alias, but it commits the owner's row 902 along with 901.
    alias->CommitRetaining();
    EXPECT_EQ(count(reader, QStringLiteral("ID in (901, 902)")), 2);

    exec(owner, QStringLiteral("insert into MASTER (ID, NAME) values (903, 'gone')"));
    alias->RollbackRetaining();
    EXPECT_EQ(count(owner, QStringLiteral("ID = 903")), 0);

    Query q(a.get(), alias.get());
    q.setSQL(QStringLiteral("select * from MASTER where ID > 900"));
    q.Open();
    // Ending the owner must also reach q, which knows only the alias, and close it.
    owner.Commit();
    EXPECT_FALSE(alias->InTransaction());
    EXPECT_FALSE(q.Active());

    // The sharing object goes while the owner's work is open: nothing of
    // it is taken back.
    exec(*alias, QStringLiteral("insert into MASTER (ID, NAME) values (904, 'kept')"));
    alias.reset();
    EXPECT_TRUE(owner.InTransaction());
    owner.CommitRetaining();
    reader.CommitRetaining();
    EXPECT_EQ(count(reader, QStringLiteral("ID = 904")), 1);

    // Its own open transaction, or another database's, is not shared.
    Transaction own(a.get()), other(b.get());
    own.StartTransaction();
    // Each refusal has one cause. Here own has a transaction running; after its rollback the next
    // call fails because other belongs to another connection, and the last because a transaction
    // cannot share itself.
    EXPECT_THROW(own.shareWith(&owner), DbError);
    own.Rollback();
    EXPECT_THROW(own.shareWith(&other), DbError);
    EXPECT_THROW(own.shareWith(&own), DbError);
    // Removes rows 901, 902 and 904, which were committed along the way.
    exec(owner, QStringLiteral("delete from MASTER where ID > 900"));
    owner.Commit();
    reader.Commit();
}
