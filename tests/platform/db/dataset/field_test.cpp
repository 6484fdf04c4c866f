/*
 * Checks what a db::Field does with a value on its way in and out: converting text and numbers to
 * its type, refusing what does not fit, reading it back as other types and showing it as text. The
 * fixture holds a db::MemTable with one appended, unposted row, which the tests write through f().
 * Conversion and display use separators from the shared format settings, so tests that rely on
 * them start with a guard. The formatFloat test needs no table, and the last one follows blob
 * streams from writing to storing, also after their table is gone.
 */
#include "platform/db/memtable.h"
#include "platform/rtl/formatsettings.h"
#include "vectorset.h"

#include <QIODevice>
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>

using db::FieldType;

namespace
{

// One row of every type, in insert state, ready to be written.
struct AllTypes : ::testing::Test {
    db::MemTable t;
    // The fields have to be added before CreateDataSet, and Append then puts the table into insert
    // state, without which the fields could not be written.
    void SetUp() override
    {
        // The name opens the error texts expected below, as in "mtAll: Field 'I'".
        t.Name = QStringLiteral("mtAll");
        t.addField(QStringLiteral("SI"), FieldType::SmallInt);
        t.addField(QStringLiteral("I"), FieldType::Integer);
        t.addField(QStringLiteral("BI"), FieldType::BigInt);
        // Size 0 and two decimals: this scale is what rounds the values written to F.
        t.addField(QStringLiteral("F"), FieldType::Float, 0, 2);
        t.addField(QStringLiteral("S"), FieldType::String, 20);
        t.addField(QStringLiteral("D"), FieldType::Date);
        t.addField(QStringLiteral("T"), FieldType::Time);
        t.addField(QStringLiteral("DT"), FieldType::DateTime);
        t.addField(QStringLiteral("B"), FieldType::Boolean);
        t.addField(QStringLiteral("M"), FieldType::Memo);
        t.addField(QStringLiteral("BL"), FieldType::Blob);
        t.CreateDataSet();
        t.Append();
    }
    db::Field *f(const char *name) { return t.FieldByName(QString::fromLatin1(name)); }
};

} // namespace

TEST_F(AllTypes, TextIsConvertedToEachType)
{
    rtl::FormatSettingsGuard guard;
    struct Case {
        const char *field;
        QString text;
        QVariant stored;
    };
    // Spaces around and inside a number are dropped, so "-1 234" is -1234, and both comma and
    // point serve as decimal sign. Dates are read in the dotted and in the ISO form. A null
    // QString becomes an empty string in S but NULL in the other types tried.
    const Case cases[] = {
        { "SI", QStringLiteral(" 12 "), 12 },
        { "I", QStringLiteral("-1 234"), -1234 },
        { "BI", QStringLiteral("9000000000"), qlonglong(9000000000LL) },
        { "F", QStringLiteral("1 234,5"), 1234.5 },
        { "F", QStringLiteral("2.675"), 2.68 }, // numeric(.,2) keeps two decimals, half up
        { "S", QStringLiteral("tekst"), QStringLiteral("tekst") },
        { "S", QString(), QStringLiteral("") },
        { "D", QStringLiteral("31.12.2024"), QDate(2024, 12, 31) },
        { "D", QStringLiteral("2024-02-29"), QDate(2024, 2, 29) },
        { "T", QStringLiteral("10:30"), QTime(10, 30) },
        { "DT", QStringLiteral("01.02.2024 08:15:30"), QDateTime(QDate(2024, 2, 1), QTime(8, 15, 30)) },
        { "B", QStringLiteral("jah"), true },
        { "B", QStringLiteral("False"), false },
        { "M", QStringLiteral("õun"), QStringLiteral("õun") },
        { "BL", QStringLiteral("õun"), QStringLiteral("õun").toUtf8() },
        // empty text into anything but a string is NULL
        { "I", QString(), QVariant() },
        { "D", QString(), QVariant() },
        { "B", QString(), QVariant() },
    };
    // The cases write to the same row one after another. I, D and B hold values by the time their
    // empty texts come, so NULL there means that the old value was really cleared.
    for (const auto &c : cases) {
        f(c.field)->setAsString(c.text);
        EXPECT_EQ(f(c.field)->Value(), c.stored) << c.field << " <- " << c.text.toStdString();
    }
}

// A number of two decimals keeps the decimal value of its first fifteen
// digits rounded half up, whether it came rounded already or not.
TEST_F(AllTypes, NumbersKeepTheirScaleRoundedHalfUp)
{
    // Half up goes away from zero on both sides: 0.125 is exact in binary, a true tie, and gives
    // 0.13, while -0.125 gives -0.13. With fifteen digits 9999999999999.99 still fits, but
    // 99999999999999.99 has sixteen and becomes 1e14.
    const struct {
        double set, stored;
    } cases[] = {
        { 14.0, 14.0 },
        { 4.32, 4.32 },
        { -17.28, -17.28 },
        { 0.1 + 0.2, 0.3 }, // 0.30000000000000004
        { 2.675, 2.68 }, // below 2.675 in binary, 2.675 in fifteen digits
        { -2.675, -2.68 },
        { 1.005, 1.01 },
        { 0.125, 0.13 },
        { -0.125, -0.13 },
        { 1.0 / 3.0, 0.33 },
        { 9999999999999.99, 9999999999999.99 },
        { 99999999999999.99, 1e14 }, // sixteen digits: the fifteenth rounds
        { 1e-20, 0.0 },
        { -0.0, 0.0 },
    };
    for (const auto &c : cases) {
        f("F")->setAsFloat(c.set);
        const double stored = f("F")->AsFloat();
        // Compared exactly and not within a tolerance: the result has to be the very double that
        // the decimal literal gives.
        EXPECT_EQ(stored, c.stored) << std::setprecision(17) << c.set;
        // -0.0 equals 0.0 in the comparison above, so the sign of a zero is tested by itself.
        // Negative results such as -17.28 pass because their expected value is not 0.
        EXPECT_FALSE(std::signbit(stored) && c.stored == 0) << c.set;
    }
}

TEST_F(AllTypes, ImpossibleConversionsNameTheFieldAndTheValue)
{
    // The user reads a field by its caption where it has one.
    f("D")->DisplayLabel = QStringLiteral("Kuupäev");
    // Only D and SI get captions. The program's text keeps naming the field, 'SI', while the
    // user's text says "Kogus"; the others show their names in both.
    f("SI")->DisplayLabel = QStringLiteral("Kogus");
    struct Case {
        const char *field;
        QVariant value;
        const char *expected;
        const char *estonian;
    };
    // Three ways to fail: a text that cannot be read, a number outside the type's range (40000 is
    // above 32767) and a value of a type with no conversion, a QDate into an integer.
    const Case cases[] = {
        { "I", QStringLiteral("abc"), "mtAll: Field 'I': 'abc' is not a valid integer",
            "Väli \"I\": \"abc\" ei ole sobiv täisarv" },
        { "F", QStringLiteral("1,2,3"), "mtAll: Field 'F': '1,2,3' is not a valid floating point value",
            "Väli \"F\": \"1,2,3\" ei ole sobiv arv" },
        { "D", QStringLiteral("32.13.2024"), "mtAll: Field 'D': '32.13.2024' is not a valid date",
            "Väli \"Kuupäev\": \"32.13.2024\" ei ole sobiv kuupäev" },
        { "B", QStringLiteral("võib-olla"), "mtAll: Field 'B': 'võib-olla' is not a valid boolean value",
            "Väli \"B\": \"võib-olla\" ei ole sobiv jah/ei väärtus" },
        { "SI", 40000,
            "mtAll: 40000 is not a valid value for field 'SI'. The allowed range is -32768 to 32767",
            "40000 ei sobi välja \"Kogus\" väärtuseks. Lubatud on -32768 kuni 32767" },
        { "I", QDate(2024, 1, 1), "mtAll: Field 'I': cannot convert a value of type QDate",
            "Väli \"I\": tüübi QDate väärtust ei saa teisendada" },
    };
    for (const auto &c : cases) {
        const QVariant before = f(c.field)->Value();
        // The value is set twice, as each helper returns one of the error's two texts. The refusal
        // has to be the same both times.
        EXPECT_EQ(dbErrorOf([&] { f(c.field)->setValue(c.value); }), QString::fromUtf8(c.expected))
            << c.field;
        EXPECT_EQ(userErrorOf([&] { f(c.field)->setValue(c.value); }), QString::fromUtf8(c.estonian))
            << c.field;
        EXPECT_EQ(f(c.field)->Value(), before) << "nothing stored on a refused value";
    }
}

TEST_F(AllTypes, TypedReadsConvertAndRefuseWithNames)
{
    f("S")->setAsString(QStringLiteral("42"));
    EXPECT_EQ(f("S")->AsInteger(), 42);
    EXPECT_DOUBLE_EQ(f("S")->AsFloat(), 42.0);
    f("S")->setAsString(QStringLiteral("abc"));
    EXPECT_EQ(dbErrorOf([&] { f("S")->AsInteger(); }),
        QStringLiteral("mtAll: Field 'S': 'abc' is not a valid integer"));
    f("F")->setAsFloat(2.5);
    // Rounded and not cut off: 2.5 reads as 3.
    EXPECT_EQ(f("F")->AsInteger(), 3);
    f("D")->setAsDate(QDate(2024, 3, 5));
    EXPECT_EQ(f("D")->AsDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    // A date has no meaning as a boolean, so the read is refused and not answered with false.
    EXPECT_NE(dbErrorOf([&] { f("D")->AsBoolean(); }).indexOf(QStringLiteral("Cannot access field 'D'")), -1);
    // NULL reads as the type's empty value
    EXPECT_EQ(f("I")->AsInteger(), 0);
    EXPECT_EQ(f("S")->IsNull(), false);
    EXPECT_TRUE(f("BI")->IsNull());
    EXPECT_EQ(f("BI")->AsString(), QString());
    EXPECT_FALSE(f("T")->AsTime().isValid());
}

TEST_F(AllTypes, DisplayTextFollowsFormatsAndSettings)
{
    rtl::FormatSettingsGuard guard;
    f("F")->setAsFloat(1234567.891);
    f("F")->DisplayFormat = QStringLiteral("#,##0.00");
    EXPECT_EQ(f("F")->Text(), QStringLiteral("1\u00A0234\u00A0567,89"));
    // The edit text leaves out the grouping and the DisplayFormat but keeps the decimal comma of
    // the settings.
    EXPECT_EQ(f("F")->Text(false), QStringLiteral("1234567,89")) << "edit text is plain";
    // Changes the settings and not the field: the same stored value reads with a point and commas
    // at the next call, without being set again.
    rtl::formatSettings().DecimalSeparator = QLatin1Char('.');
    rtl::formatSettings().ThousandSeparator = QLatin1Char(',');
    EXPECT_EQ(f("F")->Text(), QStringLiteral("1,234,567.89"));

    f("D")->setAsDate(QDate(2024, 3, 5));
    EXPECT_EQ(f("D")->Text(), QStringLiteral("05.03.2024"));
    f("D")->DisplayFormat = QStringLiteral("d. mmmm yyyy");
    EXPECT_EQ(f("D")->Text(), QStringLiteral("5. märts 2024"));
    f("DT")->setAsDateTime(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 0)));
    // DT has no DisplayFormat, so the default form is used, which shows the seconds even when they
    // are 0.
    EXPECT_EQ(f("DT")->Text(), QStringLiteral("05.03.2024 09:07:00"));
    f("B")->setAsBoolean(true);
    EXPECT_EQ(f("B")->Text(), QStringLiteral("True"));

    f("I")->setAsInteger(7);
    // The flag tells display text from edit text. The handler reads through AsInteger and
    // AsString; calling Text in it would lead back into the handler.
    f("I")->OnGetText = [](const db::Field &fld, bool display) {
        return display ? QStringLiteral("#%1").arg(fld.AsInteger()) : fld.AsString();
    };
    EXPECT_EQ(f("I")->Text(), QStringLiteral("#7"));
    // The counterpart for input: mid(1) drops the sign in front, so "#9" stores 9. It writes with
    // setAsInteger, since setText would call the handler again.
    f("I")->OnSetText = [](db::Field &fld, const QString &text) { fld.setAsInteger(text.mid(1).toInt()); };
    f("I")->setText(QStringLiteral("#9"));
    EXPECT_EQ(f("I")->AsInteger(), 9);
}

TEST(FormatFloat, SectionsRoundingAndLiterals)
{
    rtl::FormatSettingsGuard guard;
    // A plain space, so that the expected texts below can be written without the non-breaking one.
    rtl::formatSettings().ThousandSeparator = QLatin1Char(' ');
    struct Case {
        const char *format;
        double value;
        const char *expected;
    };
    // Sections parted by semicolons serve positive, negative and zero values. With three of them
    // -12 gives (12,00), the brackets standing for the minus, and 0.001 rounds to zero first and
    // so takes the third, "-". A value that rounds to zero loses its minus: -0.001 gives 0,00. A #
    // leaves out a digit that is not needed, so "#.##" shows 0.5 as ,5.
    const Case cases[] = {
        { "#,##0.00", 0, "0,00" },
        { "#,##0.00", -1234.5, "-1 234,50" },
        { "#,##0.00", 1.005, "1,01" },
        { "#,##0.00", -0.001, "0,00" },
        { "0.##", 2.5, "2,5" },
        { "#.##", 0.5, ",5" },
        { "000", 7, "007" },
        { "#,##0.00;(#,##0.00);-", -12, "(12,00)" },
        { "#,##0.00;(#,##0.00);-", 0.001, "-" },
        { "#,##0.00\" EUR\"", 3, "3,00 EUR" },
        { "", 0.1 + 0.2, "0,3" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(db::formatFloat(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.expected))
            << c.format;
}

TEST_F(AllTypes, BlobStreamsReadACopyAndWriteOnClose)
{
    f("M")->setAsString(QStringLiteral("Tõlvar"));
    {
        auto in = f("M")->CreateBlobStream(false);
        EXPECT_EQ(in->readAll(), QStringLiteral("Tõlvar").toUtf8());
    }
    {
        auto out = f("BL")->CreateBlobStream(true);
        // The length is given because the first byte is 0, which would end a C string at once. The
        // next write has no such byte and is measured by its end: two and three bytes make the
        // five expected below.
        out->write("\x00\x01", 2);
        out->write("xyz");
        EXPECT_TRUE(f("BL")->IsNull()) << "the value arrives when the stream is done";
    }
    EXPECT_EQ(f("BL")->AsBytes(), QByteArray("\x00\x01xyz", 5));
    {
        auto out = f("M")->CreateBlobStream(true);
        out->write(QStringLiteral("äöü").toUtf8());
        // close stores the value at once, so it can be read while the stream object still exists.
        // In the block above it was the stream's destruction that stored it.
        out->close();
        EXPECT_EQ(f("M")->AsString(), QStringLiteral("äöü"));
    }
    t.Post();
    EXPECT_EQ(f("BL")->AsBytes().size(), 5);
    // Post has ended the insert state. The value can still be read, but a stream for writing is
    // refused when it is asked for, not when it is closed.
    EXPECT_NE(dbErrorOf([&] { f("BL")->CreateBlobStream(true); }).indexOf(QStringLiteral("not in edit")), -1);

    // A stream that outlives its table neither crashes nor pretends to store.
    std::unique_ptr<QIODevice> orphan;
    {
        db::MemTable m;
        m.addField(QStringLiteral("X"), FieldType::Blob);
        m.CreateDataSet();
        m.Append();
        orphan = m.FieldByName(QStringLiteral("X"))->CreateBlobStream(true);
    }
    // Goes only into the stream's own buffer, so it works without the table. The loss is reported
    // by close, which looks for the field and throws. The stream is destroyed after that as well,
    // and an exception leaving its destructor would end the program.
    orphan->write("lost");
    EXPECT_THROW(orphan->close(), db::DbError);
}
