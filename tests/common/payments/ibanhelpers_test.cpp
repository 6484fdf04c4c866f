#include "common/payments/ibanhelpers.h"
#include "common/shell/conversions.h"
#include "platform/rtl/formatsettings.h"

#include <gtest/gtest.h>

using namespace payments;

namespace
{

struct BbanCase {
    const char *text;
    bool validWithCode;
    bool validWithoutCode;
    const char *iban;
};

TEST(IbanHelpers, DomesticNumbersAndTheirIbans)
{
    const BbanCase cases[] = {
        { "221234567897", true, true, "EE152200221234567897" },
        { "22 1234 5678 97", true, true, "EE152200221234567897" },
        // Bank codes that the IBAN writes differently.
        { "1112345678", true, true, "EE852200001112345678" },
        { "9312345674", true, true, "EE720000009312345674" },
        { "10123456789017", true, true, "EE171010123456789017" },
        // Right check digit, but bank 99 has no 10-digit numbers.
        { "9912345676", false, true, "" },
        // Right check digit, bank code not in the table.
        { "4412345672", false, false, "" }, { "221234567898", false, false, "" }, // wrong check digit
        { "22-1234567897", false, false, "" }, { "22123456789A", false, false, "" },
        { "123", false, false, "" }, { "221234567897\u00e4", false, false, "" },
        { "22 1 2 3 4 5 6 7 8 9 7                  ", false, false, "" }, // over 28 characters
    };
    for (const BbanCase &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsValidBban(text, true), c.validWithCode);
        EXPECT_EQ(BbanToIban(text), QString::fromLatin1(c.iban));
    }
    EXPECT_TRUE(IsValidBban(QStringLiteral("9912345676"), false));
}

TEST(IbanHelpers, IbanChecksAndBackToTheDomesticNumber)
{
    struct {
        const char *iban;
        bool valid;
        const char *bban;
    } cases[] = {
        { "EE152200221234567897", true, "221234567897" },
        { "EE15 2200 2212 3456 7897", true, "221234567897" },
        { "EE852200001112345678", true, "1112345678" },
        { "ee152200221234567897", false, "" },
        { "EE162200221234567897", false, "" }, // check digits wrong
        { "EE5722001234567897", false, "" }, // mod 97 right, 18 characters
        { "DE89370400440532013000", true, "" }, // another country's IBAN
        { "DE89 3704 0044 0532 0130 00", true, "" },
        { "EE15-2200-2212-3456-7897", false, "" },
        { "EE15", false, "" },
        { "", false, "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.iban);
        EXPECT_EQ(IsValidIban(QString::fromLatin1(c.iban)), c.valid);
        EXPECT_EQ(IbanToBban(QString::fromLatin1(c.iban)), QString::fromLatin1(c.bban));
    }
    EXPECT_FALSE(IsValidIban(QStringLiteral("DE89370400440532013000") + QString(40, QLatin1Char(' '))));
}

TEST(IbanHelpers, IsoDates)
{
    EXPECT_EQ(DateToIsoStr(0), QString());
    EXPECT_EQ(DateToIsoStr(0.75), QString());
    const rtl::TDateTime d = rtl::toDateTime(QDate(2024, 6, 5));
    EXPECT_EQ(DateToIsoStr(d + 0.5), QStringLiteral("2024-06-05"));
    EXPECT_EQ(DateTimeToIsoStr(d + 0.5), QStringLiteral("2024-06-05T12:00:00"));
    EXPECT_EQ(DateTimeToIsoStr(0), QString());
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
    EXPECT_EQ(OtseKorrPankName(0), QString());
    EXPECT_EQ(OtseKorrPankName(7), QString());
}

} // namespace
