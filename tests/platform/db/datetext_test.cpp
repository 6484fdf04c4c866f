/*
 * Pushes one table of date texts through the text parser and through five routes of the database
 * layer, and expects each to give the same value or to refuse the text. The fixture holds one
 * connection, one transaction and a one-row memory table, and the route templates take QDate or
 * QDateTime to pick the column and the reader. SetUp starts the transaction and appends the row
 * before a route can run; TearDown rolls the inserts back. Two further tests cover date literals
 * as the server reads them and the effect of the short date format.
 */
#include "dbfixture.h"

#include "platform/db/memtable.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/formatsettings.h"

#include <gtest/gtest.h>
#include <optional>

using namespace db;

namespace
{

struct DateTextCase {
    const char *text;
    QDateTime expected; // invalid: every route refuses the text
};

// Day 1 and month 2 differ and both are below 13, so a swapped reading gives 2 January, a valid
// but different day that the comparison catches.
const QDate kFeb1(2024, 2, 1);

// The same texts must mean the same day whichever way they enter the layer.
const DateTextCase kDateTexts[] = {
    { "2024-02-01", QDateTime(kFeb1, QTime(0, 0)) },
    { "2024-2-1", QDateTime(kFeb1, QTime(0, 0)) },
    { "01.02.2024", QDateTime(kFeb1, QTime(0, 0)) },
    { "1.2.2024", QDateTime(kFeb1, QTime(0, 0)) },
    { " 1.02.2024 ", QDateTime(kFeb1, QTime(0, 0)) },
    { "29.02.2024", QDateTime(QDate(2024, 2, 29), QTime(0, 0)) },
    { "31.12.9999", QDateTime(QDate(9999, 12, 31), QTime(0, 0)) },
    { "01.02.2024 08:15", QDateTime(kFeb1, QTime(8, 15)) },
    { "1.2.2024 8:15:30", QDateTime(kFeb1, QTime(8, 15, 30)) },
    { "2024-02-01 23:59:59", QDateTime(kFeb1, QTime(23, 59, 59)) },
    { "2024-02-01T08:15:30.250", QDateTime(kFeb1, QTime(8, 15, 30, 250)) },
    // days the calendar does not have
    { "31.02.2024", QDateTime() },
    { "29.02.2023", QDateTime() },
    { "32.13.2024", QDateTime() },
    { "0.1.2024", QDateTime() },
    { "2024-02-30", QDateTime() },
    // times the clock does not have
    { "01.02.2024 24:00", QDateTime() },
    { "01.02.2024 8:60", QDateTime() },
    // short forms, as a user types them into a date field
    { "1.2.24", QDateTime(kFeb1, QTime(0, 0)) },
    { "1.2", QDateTime(QDate(QDate::currentDate().year(), 2, 1), QTime(0, 0)) },
    { "1/2/2024", QDateTime(kFeb1, QTime(0, 0)) },
    { "01-02-2024", QDateTime(kFeb1, QTime(0, 0)) },
    // other shapes
    { "1x2x2024", QDateTime() },
    { "20240201", QDateTime() },
    { "01.02.2024x", QDateTime() },
    { "01.02.2024 8", QDateTime() },
    { "homme", QDateTime() },
};

// What one route made of a text; nullopt when it refused it with a DbError.
template <class T, class Read> std::optional<T> readOrRefuse(Read read)
{
    try {
        return read();
    } catch (const DbError &) {
        // Only DbError counts as a refusal; an exception of another type passes through and fails
        // the test instead of looking like nullopt.
        return std::nullopt;
    }
}

template <class T> std::optional<T> expectedOf(const QDateTime &expected)
{
    // An invalid expectation becomes nullopt and so equals a refusal. A route that returned an
    // empty date without throwing would hold a value, differ from nullopt and fail.
    if (!expected.isValid()) return std::nullopt;
    // For QDate the time is dropped: "01.02.2024 08:15" must be read as 1 February 2024 by the
    // date routes, not refused.
    if constexpr (std::is_same_v<T, QDate>)
        return expected.date();
    else
        return expected;
}

// Overloaded on the type inside the optional, so the route loop prints either kind with one call.
// Milliseconds are kept, or 08:15:30.250 and 08:15:30 would look alike in a failure message.
std::string shown(const std::optional<QDateTime> &v)
{
    return v ? v->toString(Qt::ISODateWithMs).toStdString() : std::string("refused");
}

std::string shown(const std::optional<QDate> &v)
{
    return v ? v->toString(Qt::ISODate).toStdString() : std::string("refused");
}

} // namespace

TEST(DateText, OneReadingOfDatesAndDateTimes)
{
    for (const DateTextCase &c : kDateTexts) {
        const QString text = QString::fromUtf8(c.text);
        // The parser answers a bad text with an invalid value and does not throw, so the empty
        // QDateTime of the table is compared as it stands. Its date() is an invalid QDate, which
        // is what dateFromText must give for the same text.
        EXPECT_EQ(rtl::dateTimeFromText(text), c.expected) << c.text;
        EXPECT_EQ(rtl::dateFromText(text), c.expected.date()) << c.text;
    }
}

class DateTextRoutes : public dbtest::SuiteDatabaseTest
{
protected:
    void SetUp() override
    {
        m_conn = s_db->connect();
        m_t = std::make_unique<Transaction>(m_conn.get());
        m_t->StartTransaction();
        m_mem.addField(QStringLiteral("D"), FieldType::Date);
        m_mem.addField(QStringLiteral("DT"), FieldType::DateTime);
        m_mem.addField(QStringLiteral("S"), FieldType::String, 40);
        m_mem.CreateDataSet();
        // This single row serves both memory-table routes, which overwrite its fields text after
        // text.
        m_mem.Append();
    }
    void TearDown() override
    {
        // The rollback removes the T_TYPES rows that viaParameter inserted. The suite shares one
        // database and each test counts its IDs from 1001 again, so rows left behind would collide
        // on the primary key.
        if (m_t->InTransaction()) m_t->Rollback();
    }

    // The text as a parameter of a DATE or TIMESTAMP column, read back.
    template <class T> std::optional<T> viaParameter(const QString &text)
    {
        return readOrRefuse<T>([&] {
            const bool date = std::is_same_v<T, QDate>;
            SqlStatement s(m_t.get());
            // The one arg() call fills both places of %1, so the column written is also the column
            // returned, and the value is read back without a second select.
            s.setSQL(QStringLiteral("insert into T_TYPES (ID, %1) values (:ID, :V) returning %1")
                         .arg(date ? QStringLiteral("D_DATE") : QStringLiteral("D_TS")));
            // Raised before the text is set, so a refused text uses up its number and the next
            // insert still has a fresh key.
            s.ParamByName(QStringLiteral("ID")).setAsInteger(++m_id);
            s.ParamByName(QStringLiteral("V")).setAsString(text);
            s.ExecQuery();
            if constexpr (std::is_same_v<T, QDate>)
                return s.AsDate(0);
            else
                return s.AsDateTime(0);
        });
    }

    QString textColumnSql(const QString &text) const
    {
        // The cast makes the column a varchar, so the server hands back text and turning it into a
        // date is left to the layer. rdb$database holds one row, which makes this a one-row
        // select.
        return QStringLiteral("select cast(") + QuoteLiteral(text)
            + QStringLiteral(" as varchar(40)) from rdb$database");
    }

    // The text in a text column, read as a date by the statement.
    template <class T> std::optional<T> viaStatement(const QString &text)
    {
        return readOrRefuse<T>([&] {
            SqlStatement s(m_t.get());
            // The statement binds nothing: a colon in it, as in "01.02.2024 08:15", belongs to the
            // quoted text.
            s.ParamCheck = false;
            s.setSQL(textColumnSql(text));
            s.ExecQuery();
            if constexpr (std::is_same_v<T, QDate>)
                return s.AsDate(0);
            else
                return s.AsDateTime(0);
        });
    }

    // The text in a text column, read as a date through the query's field.
    template <class T> std::optional<T> viaQueryField(const QString &text)
    {
        return readOrRefuse<T>([&] {
            // Runs the same SQL as viaStatement, but reads through a field of an opened dataset
            // and not from the statement's own column.
            Query q(m_conn.get(), m_t.get());
            q.setSQL(textColumnSql(text));
            q.Open();
            if constexpr (std::is_same_v<T, QDate>)
                return q.Fields(0)->AsDate();
            else
                return q.Fields(0)->AsDateTime();
        });
    }

    // The text stored in a date field of a memory table.
    template <class T> std::optional<T> viaDateField(const QString &text)
    {
        return readOrRefuse<T>([&] {
            Field *f
                = m_mem.FieldByName(std::is_same_v<T, QDate> ? QStringLiteral("D") : QStringLiteral("DT"));
            // The field itself is a date, so a bad text can be refused already here. The exception
            // then leaves the lambda before the read below, and a value left from the previous
            // text is never taken for this one's.
            f->setAsString(text);
            if constexpr (std::is_same_v<T, QDate>)
                return f->AsDate();
            else
                return f->AsDateTime();
        });
    }

    // The text in a text field of a memory table, read as a date.
    template <class T> std::optional<T> viaTextField(const QString &text)
    {
        return readOrRefuse<T>([&] {
            Field *f = m_mem.FieldByName(QStringLiteral("S"));
            // The longest text in the table has 23 characters and fits the field's 40, so the
            // width plays no part; the field holds text, and a date is asked for only by the read
            // below.
            f->setAsString(text);
            if constexpr (std::is_same_v<T, QDate>)
                return f->AsDate();
            else
                return f->AsDateTime();
        });
    }

    template <class T> void expectEveryRouteAgrees()
    {
        for (const DateTextCase &c : kDateTexts) {
            const QString text = QString::fromUtf8(c.text);
            const std::optional<T> expected = expectedOf<T>(c.expected);
            // All five routes have run before the first comparison, and EXPECT_EQ goes on after a
            // failure, so one run shows every route that disagrees on a text.
            const std::pair<const char *, std::optional<T>> routes[] = {
                { "parameter", viaParameter<T>(text) },
                { "statement", viaStatement<T>(text) },
                { "query field", viaQueryField<T>(text) },
                { "date field", viaDateField<T>(text) },
                { "text field", viaTextField<T>(text) },
            };
            for (const auto &[route, got] : routes)
                EXPECT_EQ(got, expected) << c.text << " through the " << route << ": " << shown(got);
        }
    }

    // Declared before m_t, which is built on its raw pointer: members are destroyed in reverse
    // order, so the transaction goes before its connection.
    std::unique_ptr<Database> m_conn;
    std::unique_ptr<Transaction> m_t;
    MemTable m_mem;
    int m_id = 1000;
};

TEST_F(DateTextRoutes, DatesAreReadAlikeAndRefusedAlike)
{
    expectEveryRouteAgrees<QDate>();
}

TEST_F(DateTextRoutes, DateTimesAreReadAlikeAndRefusedAlike)
{
    expectEveryRouteAgrees<QDateTime>();
}

TEST_F(DateTextRoutes, DateLiteralIsReadByTheServerAndTheLayerAsTheSameDay)
{
    // Days up to 12 would swap with the month under a month-first reading.
    const QDate days[] = { QDate(2024, 2, 1), QDate(2024, 12, 3), QDate(2024, 2, 29), QDate(1899, 12, 30),
        QDate(1, 1, 1), QDate(9999, 12, 31) };
    for (const QDate &day : days) {
        const QString literal = DateLiteral(day);
        SqlStatement s(m_t.get());
        s.ParamCheck = false;
        // The literal brings its own quotes, so it is put in bare. Column 0 has the server turn it
        // into a date, while column 1 returns it as text for the layer to read.
        s.setSQL(QStringLiteral("select cast(%1 as date), cast(%1 as varchar(20)) from rdb$database")
                     .arg(literal));
        s.ExecQuery();
        EXPECT_EQ(s.AsDate(0), day) << qPrintable(literal);
        EXPECT_EQ(s.AsDate(1), day) << qPrintable(literal);
    }
    EXPECT_EQ(DateLiteral(QDate(2024, 2, 1)), QStringLiteral("'01.02.2024'"));

    // An empty date is SQL's NULL, never a quoted empty text the server refuses.
    SqlStatement s(m_t.get());
    s.ParamCheck = false;
    s.setSQL(QStringLiteral("select cast(%1 as date) from rdb$database").arg(DateLiteral(QDate())));
    s.ExecQuery();
    EXPECT_TRUE(s.IsNull(0));
}

TEST(DateText, ShortFormsFollowTheOrderOfTheShortDateFormat)
{
    // The format settings outlive this test; the guard puts them back when it goes out of scope,
    // also after a failed check, so later tests keep the day-first order.
    rtl::FormatSettingsGuard restore;
    rtl::formatSettings().ShortDateFormat = QStringLiteral("mm/dd/yyyy");
    // Month first, "2/1/2024" is 1 February; under the day-first order the same text would be 2
    // January.
    EXPECT_EQ(rtl::dateFromText(QStringLiteral("2/1/2024")), QDate(2024, 2, 1));
    // There is no month 13, and the reader must not fall back to the other order and answer 13
    // January.
    EXPECT_EQ(rtl::dateFromText(QStringLiteral("13/1/2024")), QDate());
    // The ISO form does not depend on it.
    EXPECT_EQ(rtl::dateFromText(QStringLiteral("2024-02-01")), QDate(2024, 2, 1));
}
