/*
 * Checks the text side of the database layer, with no connection: finding named parameters in SQL,
 * quoting literals, holding and converting parameter values, and splitting a script into
 * statements. The scanner and the splitter share one concern, that signs inside quotes and
 * comments are plain text. The quoting is also run through the scanner, since its result has to
 * read there as a single literal.
 */
#include "platform/db/params.h"
#include "platform/db/script.h"

#include <gtest/gtest.h>

using namespace db;

// The positions hold one name for each question mark, in order and spelled as at that place, so a
// repeated name is listed again.
struct ParseCase {
    const char *sql;
    const char *expected;
    QStringList positions;
};

TEST(ParseParams, MarkersOutsideQuotesAndComments)
{
    // Text that is no parameter must come out unchanged. In q'{:NOT '}' the quote after the space
    // does not end the literal, only }' does, so :NOT stays text while :C after it is found. The
    // double colon of a cast and the colon of an array slice start no name.
    const ParseCase cases[] = {
        { "select * from T where A = :A and B = :b", "select * from T where A = ? and B = ?", { "A", "b" } },
        { "where A = :X or B = :X", "where A = ? or B = ?", { "X", "X" } },
        { "select ':NOT' from T where A=:A", "select ':NOT' from T where A=?", { "A" } },
        { "select 'it''s :NOT' from T", "select 'it''s :NOT' from T", {} },
        { "select \"COL:NOT\" from T", "select \"COL:NOT\" from T", {} },
        { "select 1 -- :NOT a param\nfrom T where A = :A", "select 1 -- :NOT a param\nfrom T where A = ?",
            { "A" } },
        { "select /* :NOT\n:NOT2 */ 1 from T where B=:B_2", "select /* :NOT\n:NOT2 */ 1 from T where B=?",
            { "B_2" } },
        { "select q'{:NOT '}' from T where C = :C", "select q'{:NOT '}' from T where C = ?", { "C" } },
        { "select A::integer", "select A::integer", {} },
        { "where A = :\"Mixed Name\"", "where A = ?", { "Mixed Name" } },
        { "select a[1:2] from T", "select a[1:2] from T", {} },
        { "where A = :OLD_ID and B = :ID", "where A = ? and B = ?", { "OLD_ID", "ID" } },
        // Signs that may open a comment, and a Q that is no literal, are text.
        { "select A-B, C/D, SEQ from Q where E = -:E/2", "select A-B, C/D, SEQ from Q where E = -?/2",
            { "E" } },
    };
    for (const ParseCase &c : cases) {
        const ParsedSql p = parseParams(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.sql, QString::fromUtf8(c.expected)) << c.sql;
        EXPECT_EQ(p.positions, c.positions) << c.sql;
    }
}

TEST(QuoteLiteral, QuotesAroundAndEveryQuoteInsideDoubled)
{
    // A lone quote gives four: the outer pair and the inner one doubled. Double quotes and colons
    // pass as they are.
    const std::pair<const char *, const char *> cases[] = {
        { "", "''" },
        { "abc", "'abc'" },
        { "it's", "'it''s'" },
        { "'", "''''" },
        { "''", "''''''" },
        { "'; drop table T; --", "'''; drop table T; --'" },
        { "a\"b", "'a\"b'" },
        { ":NOT a param", "':NOT a param'" },
        { "õäöü €", "'õäöü €'" },
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(QuoteLiteral(QString::fromUtf8(text)), QString::fromUtf8(expected)) << text;
    // The parameter scanner sees one literal and no parameter in it.
    const ParsedSql p = parseParams(
        QStringLiteral("select ") + QuoteLiteral(QStringLiteral("x' :Y '")) + QStringLiteral(" from T"));
    // The literal is 'x'' :Y '''. Were the inner quote not doubled, it would end after x and :Y
    // would count as a parameter.
    EXPECT_TRUE(p.names.isEmpty());
}

TEST(ParseParams, RepeatedNameIsOneParameter)
{
    const ParsedSql p = parseParams(QStringLiteral("where A = :x or B = :X or C = :y"));
    // Names are matched without regard to case and the first spelling is kept, so x and X are one
    // parameter with two positions.
    EXPECT_EQ(p.names, (QStringList { QStringLiteral("x"), QStringLiteral("y") }));
    EXPECT_EQ(p.positions.size(), 3);
}

TEST(Params, ResetKeepsValuesAndUnknownNameRaises)
{
    Params ps;
    ps.reset({ QStringLiteral("A"), QStringLiteral("B") });
    ps.ParamByName(QStringLiteral("a")).setAsInteger(5);
    ps.reset({ QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C") });
    EXPECT_EQ(ps.Count(), 3);
    // Values are carried over by name and not by place: A moves from index 0 to 1 and keeps its 5,
    // while the new C starts as null.
    EXPECT_EQ(ps[1].AsInteger(), 5);
    EXPECT_TRUE(ps.ParamByName(QStringLiteral("C")).IsNull());
    try {
        ps.ParamByName(QStringLiteral("NOPE"));
        // FAIL leaves the test at once, so only the DbError caught below lets it pass.
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Parameter NOPE not found"));
    }
}

TEST(Params, ConversionsNameTheParameter)
{
    Param p(QStringLiteral("SUMMA"));
    // Text is converted when it is read, with a decimal comma and day.month.year accepted.
    p.setAsString(QStringLiteral("12,5"));
    EXPECT_DOUBLE_EQ(p.AsFloat(), 12.5);
    p.setAsString(QStringLiteral("31.12.2023"));
    EXPECT_EQ(p.AsDate(), QDate(2023, 12, 31));
    p.setAsString(QStringLiteral("abc"));
    try {
        p.AsInteger();
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("SUMMA"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("abc")));
    }
    EXPECT_THROW(p.AsDate(), DbError);
    p.Clear();
    // A null parameter reads as 0 and raises nothing, unlike text that is no number.
    EXPECT_EQ(p.AsInteger(), 0);
}

TEST(SplitScript, TerminatorsQuotesAndComments)
{
    // Each SET TERM is ended by the terminator still in force, changes it for what follows and is
    // not returned itself. While ^ is in force, the semicolon inside the procedure is text. The
    // empty statements of ;; are dropped, and the last select counts although nothing ends it.
    const QString script = QStringLiteral("/* header; with a semicolon */\n"
                                          "create table A (X varchar(5) default ';');\n"
                                          "-- a comment; more\n"
                                          "insert into A values ('a;b');\n"
                                          "SET TERM ^ ;\n"
                                          "create procedure P as begin insert into A values ('x'); end^\n"
                                          "set term ; ^\n"
                                          "commit work;\n"
                                          ";;\n"
                                          "select 1 from rdb$database");
    const QStringList s = splitScript(script);
    // An ASSERT, because the lines below index up to s[4] and must not run on a shorter list.
    ASSERT_EQ(s.size(), 5) << s.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(s[0], QStringLiteral("create table A (X varchar(5) default ';')"));
    EXPECT_EQ(s[1], QStringLiteral("insert into A values ('a;b')"));
    EXPECT_EQ(s[2], QStringLiteral("create procedure P as begin insert into A values ('x'); end"));
    EXPECT_EQ(s[3], QStringLiteral("commit work"));
    EXPECT_EQ(s[4], QStringLiteral("select 1 from rdb$database"));
}

TEST(SplitScript, MultiCharacterTerminator)
{
    // With !! in force, "A; B" is one statement; once the semicolon is back, it ends D.
    const QStringList s = splitScript(QStringLiteral("set term !! ;\nA; B!!\nC!!\nset term ; !!\nD;"));
    EXPECT_EQ(s, (QStringList { QStringLiteral("A; B"), QStringLiteral("C"), QStringLiteral("D") }));
}
