/*
 * Checks the translation of a typed filter text, such as 1000..1999;<>1500, into a SQL condition.
 * Tables first compare the exact condition or error, then put the same texts through the form with
 * bound parameters, which must accept and refuse alike. A company database then runs the
 * conditions to show which rows they select, and the in-memory matcher is held against those rows.
 * Helpers turn both outcomes of a translation into one string, so accepted and refused texts fit
 * in the same tables.
 */
#include "common/finders/filtertext.h"

#include "common/shell/conversions.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/formatsettings.h"
#include "tests/support/apperror.h"
#include "tests/support/installation/companysuite.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

namespace
{

class FilterText : public testing::Test
{
protected:
    void SetUp() override { rtl::formatSettings() = rtl::FormatSettings(); }

    // Members are built before SetUp runs, so the guard takes the earlier settings and puts them
    // back when the test object goes, also after a test that changes DecimalSeparator.
    rtl::FormatSettingsGuard m_restore;
};

// One table row. With quote the values are written as string literals, without it they must read
// as plain numbers. kind is the value type: 0 text, 1 whole number, 2 date, 3 time, 4 date with
// time, 5 real number. keepBlanks keeps blanks inside a text, so Suur Puit stays two words; blanks
// at the ends go either way, and a whole number loses its blanks even then.
struct FilterCase {
    const char *text, *field;
    bool quote;
    int kind;
    bool keepBlanks;
    const char *condition;
};

const QString kBroken = QStringLiteral("vigane avaldis");

// Brings both outcomes into one string. appErrorOf returns the message of the error its function
// throws, so a successful translation is thrown as well, with '=' in front; a refusal raised by
// FilterTextToSQL arrives without that mark.
QString translate(const FilterCase &c)
{
    return testsupport::appErrorOf(
        [&c] {
            throw EAppError(QStringLiteral("=")
                + FilterTextToSQL(
                    QString::fromUtf8(c.text), QLatin1String(c.field), c.quote, c.kind, c.keepBlanks));
        },
        QString());
}

// Adds the same '=' mark to expected conditions but leaves error texts as they are. An empty
// condition becomes '=', which keeps an accepted empty filter apart from a refusal.
QString expected(const char *condition)
{
    const QString text = QString::fromUtf8(condition);
    return text == kBroken || text.startsWith(QLatin1String("VIGA:")) ? text : QLatin1Char('=') + text;
}

rtl::TDateTime day(int y, int m, int d, double time = 0)
{
    return rtl::toDateTime(QDate(y, m, d)) + time;
}

} // namespace

TEST_F(FilterText, TypedFiltersBecomeConditions)
{
    // Values split by semicolons are joined with OR, several exclusions become one NOT IN, and a
    // mix gives (values) AND exclusions: 1000..1999;<>1500 is the range without 1500. Empty pieces
    // are skipped, so ;1000 equals 1000. The ^ sign means the same as two dots. A result with OR
    // has no brackets round it, so a caller who joins it to another condition with AND has to add
    // them.
    const FilterCase cases[] = {
        { "1000", "KONTO_NR", true, 0, false, "KONTO_NR = '1000'" },
        { "1000;2000", "KONTO_NR", true, 0, false, "KONTO_NR = '1000' OR KONTO_NR = '2000'" },
        { "1000..1999", "KONTO_NR", true, 0, false, "KONTO_NR BETWEEN '1000' AND '1999'" },
        { "1000..1999;3000", "KONTO_NR", true, 0, false,
            "KONTO_NR BETWEEN '1000' AND '1999' OR KONTO_NR = '3000'" },
        { ">=5000", "KONTO_NR", true, 0, false, "KONTO_NR >='5000'" },
        { ">1;<9", "KONTO_NR", true, 0, false, "KONTO_NR >'1' OR KONTO_NR <'9'" },
        { "<>1500", "KONTO_NR", true, 0, false, "KONTO_NR <> '1500'" },
        { "<>1500;<>1600", "KONTO_NR", true, 0, false, "KONTO_NR NOT IN ('1500', '1600')" },
        { "1000..1999;<>1500", "KONTO_NR", true, 0, false,
            "(KONTO_NR BETWEEN '1000' AND '1999') AND KONTO_NR <> '1500'" },
        { "10 00", "KONTO_NR", true, 0, false, "KONTO_NR = '1000'" },
        { ";1000", "KONTO_NR", true, 0, false, "KONTO_NR = '1000'" },
        { "1000;;2000;", "KONTO_NR", true, 0, false, "KONTO_NR = '1000' OR KONTO_NR = '2000'" },
        { "1000^1999", "KONTO_NR", true, 0, false, "KONTO_NR BETWEEN '1000' AND '1999'" },
        { "", "KONTO_NR", true, 0, false, "" },
        { " ;; ", "KONTO_NR", true, 0, false, "" },
        { "5..7;9", "ALLKONTO_NR", false, 0, false, "ALLKONTO_NR BETWEEN 5 AND 7 OR ALLKONTO_NR = 9" },
        { "-2.5;<>3", "X", false, 0, false, "(X = -2.5) AND X <> 3" },
        { "12,5;3", "SUMMA", true, 5, false, "SUMMA = '12.5' OR SUMMA = '3'" },
        { "-5;1,5", "SUMMA", false, 5, false, "SUMMA = -5 OR SUMMA = 1.5" },
        { "1.2.2020..31.12.2020", "KANDE_KUUP", true, 2, false,
            "KANDE_KUUP BETWEEN '01.02.2020' AND '31.12.2020'" },
        { "5.veebr.2021", "KANDE_KUUP", true, 2, false, "KANDE_KUUP = '05.02.2021'" },
        { "14;>=8.30", "KELL", true, 3, false, "KELL = '14:00' OR KELL >='8:30'" },
        { "1.2.2020", "MADE", true, 4, false, "MADE = '1.2.2020'" },
        { " Puit ; Kivi ", "NIMI", true, 0, false, "NIMI = 'Puit' OR NIMI = 'Kivi'" },
        { " Puit ; Kivi ", "NIMI", true, 0, true, "NIMI = 'Puit' OR NIMI = 'Kivi'" },
        { "Suur Puit", "NIMI", true, 0, true, "NIMI = 'Suur Puit'" },
        { "Suur Puit", "NIMI", true, 0, false, "NIMI = 'SuurPuit'" },
        { "1 000", "ID", false, 1, true, "ID = 1000" },
        { "1000..", "KONTO_NR", true, 0, false, "vigane avaldis" },
        { "<>", "KONTO_NR", true, 0, false, "vigane avaldis" },
        { "12a;x", "ID", false, 1, false,
            "VIGA: '12a' ei ole sobiv täisarvu formaat\r\nVIGA: 'x' ei ole sobiv täisarvu formaat" },
        { "-5;1,5;7", "ID", false, 1, false,
            "VIGA: '-5' ei ole sobiv täisarvu formaat\r\nVIGA: '1,5' ei ole sobiv täisarvu formaat" },
        { "1.2.2020;32.1.2020", "D", true, 2, false, "VIGA: '32.1.2020' ei ole sobiv kuupäeva formaat" },
        { "25", "T", true, 3, false, "VIGA: '25' ei ole sobiv kellaaja formaat" },
        { "kuu", "T", true, 4, false, "VIGA: 'kuu' ei ole sobiv kuupäeva/kellaaja formaat" },
        { "1a", "S", true, 5, false, "VIGA: '1a' ei ole sobiv reaalarvu formaat" },
        { "%s", "S", true, 5, false, "VIGA: '%s' ei ole sobiv reaalarvu formaat" },
    };
    // Two sorts of refusal are told apart. A badly built sequence gives one general error, while
    // values of the wrong type are each named on a line of their own: in -5;1,5;7 the first two
    // are named and 7 is not. The value %s must come out unchanged, so it may not be taken for a
    // format.
    for (const FilterCase &c : cases)
        EXPECT_EQ(translate(c), expected(c.condition)) << c.text << " kind " << c.kind;
}

// What a user types can never end the literal or the statement: values are
// quoted with their quotes doubled, or, unquoted, must be plain numbers; a
// sequence that would make a broken statement is refused before it is run.
TEST_F(FilterText, HostileTextStaysInsideLiteralsOrIsRefused)
{
    // The second text is cut at its = sign, which is an operator, into x' OR '1' and '1. With the
    // quotes doubled these become 'x'' OR ''1''' and '''1', two plain literals. A semicolon only
    // separates values, so DROP TABLE X-- is a name to look for. Unquoted values of kind 0 are
    // held to sign, digits and fraction; hex, an exponent and a trailing point are refused.
    const FilterCase cases[] = {
        { "AB'C", "NIMI", true, 0, false, "NIMI = 'AB''C'" },
        { "x' OR '1'='1", "NIMI", true, 0, true, "NIMI = 'x'' OR ''1''' OR NIMI ='''1'" },
        { "1;DROP TABLE X--", "NIMI", true, 0, true, "NIMI = '1' OR NIMI = 'DROP TABLE X--'" },
        { "/*;*/", "NIMI", true, 0, false, "NIMI = '/*' OR NIMI = '*/'" },
        { "'; delete from KONTOPLAAN; --", "NIMI", true, 0, true,
            "NIMI = '''' OR NIMI = 'delete from KONTOPLAAN' OR NIMI = '--'" },
        { "1 or 1", "ID", false, 0, true, "vigane avaldis" },
        { "1--", "ID", false, 0, false, "vigane avaldis" },
        { "1/*", "ID", false, 0, false, "vigane avaldis" },
        { "1);drop", "ID", false, 0, false, "vigane avaldis" },
        { "0x10", "ID", false, 0, false, "vigane avaldis" },
        { "1e5", "ID", false, 0, false, "vigane avaldis" },
        { "1.", "ID", false, 0, false, "vigane avaldis" },
        { "1'000", "ID", false, 1, false, "ID = 1000" }, // written without its separator
        { "١٢", "ID", false, 1, false, "VIGA: '١٢' ei ole sobiv täisarvu formaat" }, // other scripts' digits
        { "..5", "ID", false, 0, false, "vigane avaldis" },
        { ">=5..9", "ID", false, 0, false, "vigane avaldis" },
        { "1..2..3", "ID", false, 0, false, "vigane avaldis" },
        { "<;5", "ID", false, 0, false, "vigane avaldis" },
        { "5..;6", "ID", false, 0, false, "vigane avaldis" },
        { "=<5", "ID", false, 0, false, "vigane avaldis" },
        { "<<5", "ID", false, 0, false, "vigane avaldis" },
        { "^=5", "ID", false, 0, false, "vigane avaldis" },
        { "1'; drop", "ID", false, 1, false, "VIGA: 'drop' ei ole sobiv täisarvu formaat" },
    };
    for (const FilterCase &c : cases)
        EXPECT_EQ(translate(c), expected(c.condition)) << c.text;
    // The null character is joined in as a QChar because a char string would end at it. The text
    // behind it must not be cut off or let through, so the whole filter is refused.
    EXPECT_EQ(testsupport::appErrorOf([] {
        FilterTextToSQL(QStringLiteral("a") + QChar(0) + QStringLiteral("' OR 1=1"), QStringLiteral("NIMI"),
            true, fvkText, true);
    }),
        kBroken);
}

// The bound form reads every value as the literal form does: the two accept
// and refuse the same texts, with the same errors.
TEST_F(FilterText, BoundAndLiteralConditionsAcceptTheSameValues)
{
    struct Case {
        const char *text;
        bool quote;
        int kind;
        bool keepBlanks;
        const char *condition; // of the literal form, or the error of both
        const char *bound; // the bound values, joined by ","
    };
    // 9223372036854775808 is one more than a signed 64-bit number holds, and 1e400 is beyond a
    // double. A no-break space and a tab drop out of whole numbers like a blank. Bound values come
    // in the order in which the condition uses them, so 5..7;<>6 gives 5, 7, 6.
    const Case cases[] = {
        { "1'2", true, 1, false, "ID = '12'", "12" },
        { "1'2", false, 1, false, "ID = 12", "12" },
        { "1 2", false, 1, true, "ID = 12", "12" },
        { "1\u00a0000;2\t5", false, 1, true, "ID = 1000 OR ID = 25", "1000,25" },
        { "5..7;<>6", false, 1, false, "(ID BETWEEN 5 AND 7) AND ID <> 6", "5,7,6" },
        { "2147483647", false, 1, false, "ID = 2147483647", "2147483647" },
        { "9223372036854775808", true, 1, false, "VIGA: '9223372036854775808' ei ole sobiv täisarvu formaat",
            "" },
        { "12345678901234567890", true, 1, false,
            "VIGA: '12345678901234567890' ei ole sobiv täisarvu formaat", "" },
        { "٣", true, 1, false, "VIGA: '٣' ei ole sobiv täisarvu formaat", "" },
        { "1;٣", false, 1, false, "VIGA: '٣' ei ole sobiv täisarvu formaat", "" },
        { "'", true, 1, false, "VIGA: ''' ei ole sobiv täisarvu formaat", "" },
        { "12,5;<>3", true, 5, false, "(ID = '12.5') AND ID <> '3'", "12.5,3" },
        { "٣", true, 5, false, "VIGA: '٣' ei ole sobiv reaalarvu formaat", "" },
        { "1e400", false, 5, false, "VIGA: '1e400' ei ole sobiv reaalarvu formaat", "" },
        { "1.2.2020..31.12.2020", true, 2, false, "ID BETWEEN '01.02.2020' AND '31.12.2020'",
            "2020-02-01,2020-12-31" },
        { "1'2", false, 0, false, "vigane avaldis", "" },
        { "1..", false, 1, false, "vigane avaldis", "" },
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString literal = testsupport::appErrorOf(
            [&] {
                throw EAppError(QStringLiteral("=")
                    + FilterTextToSQL(text, QStringLiteral("ID"), c.quote, c.kind, c.keepBlanks));
            },
            QString());
        // The call below fills the list. For a refused text it must stay empty even when an
        // earlier value was good: a 1 followed by a refused digit expects no values, not 1.
        QList<TFilterParam> params;
        const QString bound = testsupport::appErrorOf(
            [&] {
                FilterTextToParamSQL(
                    text, QStringLiteral("ID"), c.quote, c.kind, c.keepBlanks, QStringLiteral("P"), params);
                throw EAppError(QStringLiteral("="));
            },
            QString());
        EXPECT_EQ(literal, expected(c.condition)) << c.text << " kind " << c.kind;
        // Only the '=' mark is compared here, because the bound condition names parameters where
        // the literal one has values. An error has no such difference, so it is compared in full.
        EXPECT_EQ(bound.startsWith(QLatin1Char('=')), literal.startsWith(QLatin1Char('=')))
            << c.text << " kind " << c.kind;
        if (!literal.startsWith(QLatin1Char('='))) {
            EXPECT_EQ(bound, literal) << c.text;
        }
        QStringList values;
        for (const TFilterParam &p : params)
            values << (p.value.typeId() == QMetaType::QDate ? p.value.toDate().toString(Qt::ISODate)
                                                            : p.value.toString());
        EXPECT_EQ(values.join(QLatin1Char(',')), QString::fromUtf8(c.bound)) << c.text << " kind " << c.kind;
    }
}

TEST_F(FilterText, DatesAndNumbersAreWrittenForStatements)
{
    // The time part is dropped: 0.75 of the day does not show. Zero stands for no date and gives
    // an empty text, unless the second argument asks for it as day zero, 30.12.1899.
    EXPECT_EQ(DateToDMYStr(day(2024, 3, 5, 0.75)), QStringLiteral("05.03.2024"));
    EXPECT_EQ(DateToDMYStr(0), QString());
    EXPECT_EQ(DateToDMYStr(0, true), QStringLiteral("30.12.1899"));
    EXPECT_EQ(DateToSQLStr(day(2024, 3, 5)), QStringLiteral("'05.03.2024'"));
    EXPECT_EQ(DateToSQLStr(0), QString());
    EXPECT_EQ(NormalizeDateText(QStringLiteral("  ")), QString());
    EXPECT_EQ(NormalizeDateText(QStringLiteral("1.2.2020")), QStringLiteral("01.02.2020"));
    EXPECT_THROW(NormalizeDateText(QStringLiteral("x")), EConvertError);

    // At most eight decimals are written and trailing zeros go, so 1/3 becomes 0.33333333. A value
    // that rounds to nothing, such as -0.000000001, is written 0 without a sign.
    const std::pair<double, const char *> numbers[] = { { 12.5, "12.5" }, { 3, "3" }, { -0.25, "-0.25" },
        { 1.0 / 3, "0.33333333" }, { 1234567.125, "1234567.125" }, { -0.000000001, "0" }, { 0, "0" } };
    for (const auto &[value, text] : numbers)
        EXPECT_EQ(FloatToSQLStr(value), QLatin1String(text)) << value;
    rtl::formatSettings().DecimalSeparator = QLatin1Char('.');
    EXPECT_EQ(FloatToSQLStr(12.5), QStringLiteral("12.5"));
}

TEST_F(FilterText, DateRangesAndPeriodOverlaps)
{
    const rtl::TDateTime s = day(2024, 1, 1), e = day(2024, 1, 31);
    // Bounds count as whole days: 0.25 and 0.75 of one day collapse into an equality, and a start
    // of 0.5 lies in day zero and counts as not given. A missing bound leaves its side open. With
    // both missing, the second argument decides between IS NOT NULL and no condition. Reversed
    // bounds are not swapped, so that BETWEEN selects nothing.
    EXPECT_EQ(DateRangeToSQL(QStringLiteral("D"), false, s, e),
        QStringLiteral("D BETWEEN '01.01.2024' AND '31.01.2024'"));
    EXPECT_EQ(
        DateRangeToSQL(QStringLiteral("D"), false, s + 0.25, s + 0.75), QStringLiteral("D='01.01.2024'"));
    EXPECT_EQ(DateRangeToSQL(QStringLiteral("D"), false, s, 0), QStringLiteral("D>='01.01.2024'"));
    EXPECT_EQ(DateRangeToSQL(QStringLiteral("D"), false, 0, e), QStringLiteral("D<='31.01.2024'"));
    EXPECT_EQ(DateRangeToSQL(QStringLiteral("D"), true, 0, 0), QStringLiteral("D IS NOT NULL"));
    EXPECT_EQ(DateRangeToSQL(QStringLiteral("D"), false, 0.5, 0), QString());
    EXPECT_EQ(DateRangeToSQL(QStringLiteral("D"), false, e, s),
        QStringLiteral("D BETWEEN '31.01.2024' AND '01.01.2024'"));

    struct Case {
        rtl::TDateTime start, end;
        bool fromSet, untilSet;
        const char *condition;
    };
    // Two periods overlap when each starts no later than the other ends, so the start is held
    // against U and the end against F. For January, a row from 20.01 to 10.02 passes: 10.02 is not
    // before 01.01, and 20.01 is not after 31.01. A NULL in F or U counts as an open side and gets
    // its own OR branch, which fromSet leaves out for F and untilSet for U. A zero start or end
    // drops its half.
    const Case cases[] = {
        { s, e, true, true, "U>='01.01.2024' AND F<='31.01.2024'" },
        { s, e, true, false, "F<='31.01.2024' AND (U IS NULL OR U>='01.01.2024')" },
        { s, e, false, true, "U>='01.01.2024' AND (F IS NULL OR F<='31.01.2024')" },
        { s, e, false, false, "((U IS NULL OR U>='01.01.2024') AND (F IS NULL OR F<='31.01.2024'))" },
        { s, 0, false, true, "U>='01.01.2024'" },
        { s, 0, true, false, "(U>='01.01.2024' OR U IS NULL)" },
        { 0, e, true, false, "F<='31.01.2024'" },
        { 0, e, false, true, "(F<='31.01.2024' OR F IS NULL)" },
        { 0, 0, false, false, "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(PeriodOverlapToSQL(
                      QStringLiteral("F"), QStringLiteral("U"), c.fromSet, c.start, c.end, c.untilSet),
            QLatin1String(c.condition))
            << c.condition;
}

// --- the conditions in statements of a company database ------------------------------------

namespace
{

class FilterConditions : public companytest::CompanySuite<FilterConditions>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("FLT"),
            .file = QStringLiteral("flt.fdb"),
            .seed = {
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('1000', 'Kassa')",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('1500', 'Pank')",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('1999', 'O''Brien')",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('3000', 'Suur Puit')",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('5000', '--'' /*')",
                "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, KANDE_KUUP) VALUES (1, 5, '2020-02-01')",
                "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, KANDE_KUUP) VALUES (2, 7, '2020-12-31')",
                "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, KANDE_KUUP) VALUES (3, 9, '2021-01-01')",
            } });
    }

protected:
    // The keys the condition selects, in key order.
    QStringList keys(const QString &select, const QString &condition, const QString &order)
    {
        // The condition stands alone after WHERE, so its missing outer brackets do no harm here.
        // It must not be empty, or ORDER BY would follow WHERE directly and the statement would
        // fail.
        QStringList found;
        for (const QVariantList &row : companytest::committedRows(
                 *dm, select + QStringLiteral(" WHERE ") + condition + QStringLiteral(" ORDER BY ") + order))
            found << row.value(0).toString().trimmed();
        return found;
    }
    QStringList accounts(const char *text, const char *field = "KONTO_NR", bool keepBlanks = false)
    {
        return keys(QStringLiteral("SELECT KONTO_NR FROM KONTOPLAAN"),
            FilterTextToSQL(QString::fromUtf8(text), QLatin1String(field), true, 0, keepBlanks),
            QStringLiteral("1"));
    }
};

} // namespace

TEST_F(FilterConditions, ConditionsSelectTheRowsTheyDescribe)
{
    // The filter >1000;<1500 joins its parts with OR, so it returns all five accounts: each is
    // above 1000 or below 1500. It takes two dots to ask for what lies between.
    const std::pair<const char *, QStringList> texts[] = {
        { "1000", { "1000" } },
        { "1000;3000", { "1000", "3000" } },
        { "1000..1999", { "1000", "1500", "1999" } },
        { "1000..1999;3000", { "1000", "1500", "1999", "3000" } },
        { ">=3000", { "3000", "5000" } },
        { ">1000;<1500", { "1000", "1500", "1999", "3000", "5000" } },
        { "<>1500", { "1000", "1999", "3000", "5000" } },
        { "<>1500;<>3000", { "1000", "1999", "5000" } },
        { "1000..1999;<>1500", { "1000", "1999" } },
        { "10 00", { "1000" } },
        { ";1999", { "1999" } },
    };
    for (const auto &[text, rows] : texts)
        EXPECT_EQ(accounts(text), rows) << text;

    EXPECT_EQ(keys(QStringLiteral("SELECT KANDE_NR FROM KANDE_HEAD"),
                  FilterTextToSQL(QStringLiteral("5..7;9"), QStringLiteral("KANDE_NR"), false, 1, false),
                  QStringLiteral("1")),
        QStringList({ "5", "7", "9" }));
    // Both ends of BETWEEN count, so the entry of 31.12.2020 is found and the one a day later is
    // not.
    EXPECT_EQ(keys(QStringLiteral("SELECT KANDE_NR FROM KANDE_HEAD"),
                  FilterTextToSQL(
                      QStringLiteral("1.2.2020..31.12.2020"), QStringLiteral("KANDE_KUUP"), true, 2, false),
                  QStringLiteral("1")),
        QStringList({ "5", "7" }));
    EXPECT_EQ(keys(QStringLiteral("SELECT KANDE_NR FROM KANDE_HEAD"),
                  DateRangeToSQL(QStringLiteral("KANDE_KUUP"), false, day(2020, 12, 31), day(2021, 1, 1)),
                  QStringLiteral("1")),
        QStringList({ "7", "9" }));
    // RDB$DATABASE has one row, so the three selects supply three numbers as a numeric column. The
    // server turns the quoted '12.5' into a number before comparing. Rows also sort by value, 3
    // before 12.5; as text 12.5 would come first.
    EXPECT_EQ(
        keys(QStringLiteral("SELECT S FROM (SELECT CAST(12.5 AS NUMERIC(18,4)) S FROM RDB$DATABASE UNION ALL "
                            "SELECT 3 FROM RDB$DATABASE UNION ALL SELECT 4 FROM RDB$DATABASE)"),
            FilterTextToSQL(QStringLiteral("12,5;3"), QStringLiteral("S"), true, 5, false),
            QStringLiteral("1")),
        QStringList({ "3", "12.5" }));
}

// A whole number that no INTEGER column holds is the filter's to refuse: in
// the statement it would fail as the server's overflow. Every form of the
// condition runs where the filter accepts, against an INTEGER column.
TEST_F(FilterConditions, AWholeNumberPastTheColumnIsRefusedBeforeTheStatement)
{
    // A whole number passes from 0 to 2147483647. A sign is refused even in -5, which the column
    // could hold. The error names the value without its blanks, and only the bad one of a list, so
    // <>2147483648;7 does not mention 7. For 2147483647 the empty row list is a result too: the
    // server took the number without an overflow.
    const struct {
        const char *text;
        bool keepBlanks;
        const char *refused; // the value the filter names, or none: accepted
        QStringList rows;
    } cases[] = {
        { "1234567890123456789", false, "1234567890123456789", {} }, // 19 digits
        { "12345678901234567890", false, "12345678901234567890", {} }, // 20 digits
        { "2147483647", false, nullptr, {} }, // the column's largest
        { "2147483648", false, "2147483648", {} },
        { "0", false, nullptr, {} },
        { "-2147483648", false, "-2147483648", {} }, // the column's smallest: no sign in a filter
        { "-5", false, "-5", {} },
        { "+5", false, "+5", {} },
        { "2 147 483 647", false, nullptr, {} },
        { "2 147 483 648", true, "2147483648", {} },
        { "5..1234567890123456789", false, "1234567890123456789", {} },
        { "<>2147483648;7", false, "2147483648", {} },
        { " 5 ; 00009 ", false, nullptr, { "5", "9" } },
    };
    const QString select = QStringLiteral("SELECT KANDE_NR FROM KANDE_HEAD");
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        for (const bool quote : { true, false }) {
            SCOPED_TRACE(std::string(c.text) + (quote ? " quoted" : " plain"));
            const auto literal = [&] {
                return FilterTextToSQL(text, QStringLiteral("KANDE_NR"), quote, fvkInteger, c.keepBlanks);
            };
            QList<TFilterParam> params;
            const auto bound = [&] {
                return FilterTextToParamSQL(text, QStringLiteral("KANDE_NR"), quote, fvkInteger, c.keepBlanks,
                    QStringLiteral("NR"), params);
            };
            // A refused text must fail in both forms with the same line, and no statement is run
            // for it.
            if (c.refused) {
                const QString line = QStringLiteral("VIGA: '%1' ei ole sobiv täisarvu formaat")
                                         .arg(QString::fromUtf8(c.refused));
                EXPECT_EQ(testsupport::appErrorOf([&] { literal(); }), line);
                EXPECT_EQ(testsupport::appErrorOf([&] { bound(); }), line);
                continue;
            }
            EXPECT_EQ(keys(select, literal(), QStringLiteral("1")), c.rows);
            // This call has to come before the parameters are read, since it produces the
            // condition and its values together. Each value is then set by name before the
            // statement runs.
            const QString condition = bound();
            db::Transaction t(&dm->dbFirma);
            db::TransactionScope scope(t);
            db::SqlStatement q(&t);
            q.setSQL(select + QStringLiteral(" WHERE ") + condition + QStringLiteral(" ORDER BY 1"));
            for (const TFilterParam &p : params)
                q.ParamByName(p.name).setValue(p.value);
            q.ExecQuery();
            QStringList found;
            for (; !q.Eof(); q.Next())
                found << q.Value(0).toString();
            q.Close();
            EXPECT_EQ(found, c.rows);
        }
    }
}

TEST_F(FilterConditions, HostileNamesAreLookedForAsTheyStand)
{
    // If the quotes in x' OR '1'='1 ended the literal, all five accounts would come back instead
    // of none. The count at the end shows that the typed delete was not run either: five accounts
    // were seeded and five are left.
    EXPECT_EQ(accounts("O'Brien", "KONTO_NIMI"), QStringList({ "1999" }));
    EXPECT_EQ(accounts("--' /*", "KONTO_NIMI", true), QStringList({ "5000" }));
    EXPECT_EQ(accounts("Suur Puit", "KONTO_NIMI", true), QStringList({ "3000" }));
    EXPECT_EQ(accounts("x' OR '1'='1", "KONTO_NIMI", true), QStringList());
    EXPECT_EQ(accounts("'; delete from KONTOPLAAN; --", "KONTO_NIMI", true), QStringList());
    EXPECT_EQ(companytest::firstValue(
                  companytest::committedRows(*dm, QStringLiteral("SELECT COUNT(*) FROM KONTOPLAAN")))
                  .toInt(),
        5);
}

// The matcher must answer for each value what the database answers for the
// translated condition, so that rows already read can be filtered by it.
TEST_F(FilterConditions, MatcherAgreesWithTheDatabase)
{
    struct Values {
        bool quote;
        int kind;
        const char *type;
        QStringList values; // "NULL" is the null value
    };
    // The values sit where comparing in memory and in SQL can differ. '1000 ' with its trailing
    // blank equals '1000' in SQL. As text, 999 is above 1500 and 2 above 1999. U+1D11E is stored
    // in a QString as D834 DD1E, so by 16-bit units it comes before U+E000, but by code point
    // after it.
    const Values texts { true, fvkText, "VARCHAR(10)",
        { "1000", "1000 ", "999", "1500", "1999", "1999x", "2", "10", "A", "a", "ä", "O'B", "", "\uE000",
            "\U0001D11E", "NULL" } };
    const Values numbers { false, fvkInteger, "INTEGER", { "5", "7", "9", "-1", "100", "0", "NULL" } };
    // Some filters can match nothing: 1999..1000 and 9..5 have reversed bounds, and 5;<>5 asks for
    // 5 and excludes it.
    const std::pair<const Values *, QStringList> cases[] = {
        { &texts,
            { "1000", "1000..1999", ">1500", "<1000", "<=999", ">=1999", "<>1500", "1000..1999;<>1500",
                "<>1500;<>2", "1999;2;A", "a..z", "A..a", "1999..1000", "O'B", "10 00", "=2", ">\uE000",
                "<\U0001D11E" } },
        { &numbers, { "5", "5..7;9", "<>7", ">=7;<0", "5;<>5", "9..5", "<100", "0..1'000" } },
    };
    for (const auto &[v, filters] : cases) {
        // Each value becomes a row with its index I. Results are compared by index and not by
        // value, so that '1000' and '1000 ' stay two different rows.
        QStringList rows;
        for (int i = 0; i < v->values.size(); ++i) {
            const QString &value = v->values[i];
            const QString literal = value == QLatin1String("NULL") ? value
                : v->quote                                         ? db::QuoteLiteral(value)
                                                                   : value;
            rows << QStringLiteral("SELECT %1 I, CAST(%2 AS %3) V FROM RDB$DATABASE")
                        .arg(i)
                        .arg(literal, QLatin1String(v->type));
        }
        const QString table
            = QStringLiteral("(") + rows.join(QStringLiteral(" UNION ALL ")) + QLatin1Char(')');
        for (const QString &filter : filters) {
            const TFilterMatcher matcher(filter, v->quote, v->kind);
            QStringList matched;
            for (int i = 0; i < v->values.size(); ++i) {
                const QString &value = v->values[i];
                const QVariant field = value == QLatin1String("NULL") ? QVariant()
                    : v->quote                                        ? QVariant(value)
                                                                      : QVariant(value.toInt());
                // A null meets no comparison, not even <>1500, since SQL leaves out a row whose
                // condition is unknown. The matcher has to answer false for it as well.
                if (matcher.Matches(field)) matched << QString::number(i);
            }
            EXPECT_EQ(matched,
                keys(QStringLiteral("SELECT I FROM ") + table,
                    FilterTextToSQL(filter, QStringLiteral("V"), v->quote, v->kind), QStringLiteral("1")))
                << filter.toStdString();
        }
    }

    // What the translator refuses, the matcher refuses with its words.
    for (const char *bad : { "12a", "1;x' OR 1=1 --", "5..", "<<5", "1.5" }) {
        const QString text = QString::fromUtf8(bad);
        const QString refusal = testsupport::appErrorOf(
            [&] { FilterTextToSQL(text, QStringLiteral("ISIK_ID"), false, fvkInteger); });
        // appErrorOf answers 'no error' when nothing is thrown. Without this check two calls that
        // both accept the text would compare equal and pass.
        EXPECT_NE(refusal, QStringLiteral("no error")) << bad;
        EXPECT_EQ(testsupport::appErrorOf([&] { TFilterMatcher(text, false, fvkInteger); }), refusal) << bad;
    }
    // A matcher without conditions lets everything through, null included, although a comparison
    // drops it. A text of blanks gives such an empty matcher.
    EXPECT_TRUE(TFilterMatcher().Matches(QVariant()));
    EXPECT_TRUE(TFilterMatcher(QStringLiteral("  "), true, fvkText).IsEmpty());
}

TEST(FilterTextChecks, DecideWhetherATypedTextIsAFilter)
{
    struct Case {
        const char *text;
        bool numeric, expression;
    };
    // The two answers are independent. Numeric allows digits, blanks and filter signs, so 1.5 with
    // its single point and 10-20 fail, while an empty text passes. An expression is a text with a
    // filter sign in it; it need not be complete, as x^ without an upper bound shows.
    const Case cases[] = {
        { "", true, false },
        { "10..20", true, true },
        { ">=5;7", true, true },
        { "1 2", true, false },
        { "10-20", false, false },
        { "A1", false, false },
        { "<>ABC", false, true },
        { "A..C", false, true },
        { "ABC", false, false },
        { "1.5", false, false },
        { "x^", false, true },
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(IsNumericFilterText(text), c.numeric) << c.text;
        EXPECT_EQ(IsFilterExpression(text), c.expression) << c.text;
    }
}
