/*
 * Checks the conversions between program values and the text used in payment files, together with
 * the lookup of direct debit bank names. Each test calls free functions and compares results; only
 * the number test changes shared state, the decimal separator, and it does so under a guard.
 */
#include "common/payments/ibanhelpers.h"
#include "common/shell/conversions.h"
#include "platform/rtl/formatsettings.h"

#include <gtest/gtest.h>

using namespace payments;

namespace
{

TEST(IbanHelpers, IsoDates)
{
    EXPECT_EQ(DateToIsoStr(0), QString());
    // The whole part of the value is the date, so 0.75 is a time without a date and gives an empty
    // text as 0 does.
    EXPECT_EQ(DateToIsoStr(0.75), QString());
    const rtl::TDateTime d = rtl::toDateTime(QDate(2024, 6, 5));
    EXPECT_EQ(DateToIsoStr(d + 0.5), QStringLiteral("2024-06-05"));
    EXPECT_EQ(DateTimeToIsoStr(d + 0.5), QStringLiteral("2024-06-05T12:00:00"));
    EXPECT_EQ(DateTimeToIsoStr(0), QString());
    // The time and the zone offset are cut off, not converted: the result is the date as written.
    EXPECT_EQ(IsoDateToDate(QStringLiteral(" 2024-06-05T13:45:00+03:00 ")), d);
    EXPECT_EQ(IsoDateToDate(QStringLiteral("   ")), 0);
    EXPECT_THROW(IsoDateToDate(QStringLiteral("2024-02-30")), EConvertError);
    EXPECT_THROW(IsoDateToDate(QStringLiteral("2024-0x-05")), EConvertError);
    EXPECT_THROW(IsoDateToDate(QStringLiteral("2024-06")), EConvertError);
}

TEST(IbanHelpers, DecimalNumbersCarryAPointWhateverTheLocale)
{
    rtl::FormatSettingsGuard guard;
    rtl::formatSettings().DecimalSeparator = QLatin1Char(',');
    // With fixed false, zeros at the end are dropped (1234.5), otherwise they fill up the decimals
    // (1234.50). Halves round away from zero, so -12.5 gives -13.
    struct {
        double value;
        int decimals;
        bool fixed;
        const char *text;
    } cases[] = {
        { 1234.5, 2, false, "1234.5" },
        { 1234.5, 2, true, "1234.50" },
        { 100, 2, false, "100" },
        { 100.5, 2, false, "100.5" },
        { 12.5, 0, false, "13" },
        { -12.5, 0, false, "-13" },
        { 1.005, 2, false, "1.01" },
        { 0.994, 2, true, "0.99" },
        { 999.995, 2, false, "1000" },
        { 0.001, 2, true, "0.00" },
        { 1234567.891, 2, true, "1234567.89" },
        { -0.5, 2, false, "-0.5" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatToXmlStr(c.value, c.decimals, c.fixed), QString::fromLatin1(c.text));
    }
    // When reading, a comma groups thousands even though it is the user's decimal separator here,
    // and blank text counts as 0.
    EXPECT_DOUBLE_EQ(XmlStrToFloat(QStringLiteral("1,234.50")), 1234.5);
    EXPECT_DOUBLE_EQ(XmlStrToFloat(QStringLiteral(" 12.25 ")), 12.25);
    EXPECT_EQ(XmlStrToFloat(QString()), 0);
    EXPECT_EQ(XmlStrToFloat(QStringLiteral("  ")), 0);
    EXPECT_THROW(XmlStrToFloat(QStringLiteral("12a")), EConvertError);
}

TEST(IbanHelpers, DirectDebitBankNames)
{
    EXPECT_EQ(OtseKorrPankName(1), QStringLiteral("Swedbank"));
    EXPECT_EQ(OtseKorrPankName(6), QStringLiteral("LHV pank"));
    // Numbers on either side of 1 to 6 give an empty name.
    EXPECT_EQ(OtseKorrPankName(0), QString());
    EXPECT_EQ(OtseKorrPankName(7), QString());
}

} // namespace
