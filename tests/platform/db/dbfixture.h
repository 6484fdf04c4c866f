/*
 * Gives the database tests a throwaway embedded Firebird database with a fixed schema. The schema
 * is run once, when the file is created, and tests then open connections of their own to that
 * file. Suites derived from the fixture reach the database through a static pointer, set before
 * the first test and deleted after the last, so what one test commits is there for the next.
 */
#pragma once

#include "platform/db/connection.h"
#include "platform/db/script.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace dbtest
{

// The tables and procedures the database tests work on.
inline const char *kSchema = R"SQL(
create table T_TYPES (
  ID integer not null primary key,
  I_SMALL smallint, I_INT integer, I_BIG bigint,
  N_NUM numeric(15,2), N_DEC decimal(18,4), F_DBL double precision,
  S_VC varchar(30), S_CH char(5),
  D_DATE date, D_TIME time, D_TS timestamp,
  B_BOOL boolean,
  M_MEMO blob sub_type text, B_BIN blob sub_type binary
);
create table MASTER (ID integer not null primary key, NAME varchar(40) not null unique);
create table DETAIL (
  ID integer not null primary key,
  MASTER_ID integer not null references MASTER(ID),
  AMOUNT numeric(15,2),
  NOTE varchar(20)
);
-- A row whose trigger counts its updates and keeps the last values of A
-- and B it saw, for the statements that write some columns.
create table T_SHAPE (
  ID integer not null primary key,
  A varchar(20), B integer, C numeric(15,2), D date,
  UPDATES integer default 0, SEEN varchar(60)
);
create view V_SHAPE as select ID, A from T_SHAPE;
create generator GEN_TEST;
create exception E_TEST 'test';
set term ^ ;
-- an input comment; with a ; inside
create procedure ADD_ONE(A integer, B varchar(10))
returns (R integer, S varchar(20))
as
begin
  R = :A + 1;
  S = :B || '!;';
end^
create procedure SERIES(N integer) returns (I integer, SQ integer)
as
begin
  I = 1;
  while (I <= N) do
  begin
    SQ = I * I;
    suspend;
    I = I + 1;
  end
end^
create procedure REFUSE(T varchar(100))
as
begin
  exception E_TEST :T;
end^
create trigger T_SHAPE_BIU for T_SHAPE before insert or update as
begin
  if (updating) then NEW.UPDATES = OLD.UPDATES + 1;
  NEW.SEEN = coalesce(NEW.A, '-') || '/' || coalesce(NEW.B, '-');
end^
set term ; ^
commit;
)SQL";

// One embedded database for a test suite, made in a folder of its own and
// removed with it.
class TempDatabase
{
public:
    explicit TempDatabase(const QString &schema = QString::fromUtf8(kSchema))
    {
        m_path = m_dir.filePath(QStringLiteral("test.fdb"));
        db::Database d;
        d.DatabaseName = m_path;
        // No password is given: the embedded engine opens the file without checking one.
        d.Params = QStringList { QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=UTF8") };
        d.CreateDatabase();
        // Run on the connection that created the file. The script switches its terminator to ^
        // around the procedures and the trigger, so the semicolons in their bodies do not end a
        // statement.
        db::executeScript(d, schema, QStringLiteral("schema"));
        d.Disconnect();
    }

    const QString &path() const { return m_path; }

    // Each call makes a separate attachment that the caller owns. It has to be closed before the
    // TempDatabase goes, because the file is removed together with its folder.
    std::unique_ptr<db::Database> connect(const QString &charSet = QStringLiteral("UTF8")) const
    {
        auto d = std::make_unique<db::Database>();
        d->DatabaseName = m_path;
        d->Params = QStringList { QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=") + charSet };
        d->Connect();
        return d;
    }

private:
    testsupport::TempDir m_dir;
    QString m_path;
};

// The tests of a suite share one database, made before the first of them and
// removed after the last.
class SuiteDatabaseTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_db = new TempDatabase; }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    // One pointer for all derived suites, which works because GoogleTest runs suites one after
    // another: each deletes its database and resets the pointer before the next makes its own.
    static inline TempDatabase *s_db = nullptr;
};

} // namespace dbtest
