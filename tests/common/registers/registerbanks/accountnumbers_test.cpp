#include "common/dbcore/accountnumbers.h"
#include "common/dbcore/companybank.h"

#include <gtest/gtest.h>

namespace
{

// Domestic numbers against the bank-code table: with and without the bank
// check, and the IBAN each converts to (none when it is not a number of a
// known bank of that length).
TEST(AccountNumbers, DomesticNumbersAndTheirIbans)
{
    const struct {
        const char *text;
        bool validWithCode;
        bool validWithoutCode;
        const char *iban;
    } cases[] = {
        { "221234567897", true, true, "EE152200221234567897" },
        { "22 1234 5678 97", true, true, "EE152200221234567897" },
        // Bank codes that the IBAN writes differently.
        { "1112345678", true, true, "EE852200001112345678" },
        { "9312345674", true, true, "EE720000009312345674" },
        { "10123456789017", true, true, "EE171010123456789017" },
        // Every row of the table counts, with each of its lengths.
        { "991020145685", true, true, "EE229900991020145685" },
        { "161234566", true, true, "EE661600000161234566" },
        { "17123459", true, true, "EE821700000017123459" },
        // A right check digit, but no number of that bank has that length,
        // or no bank has that code.
        { "9912345676", false, true, "" },
        { "16123456787", false, true, "" },
        { "2215", false, true, "" },
        { "44102014565", false, true, "" },
        // A wrong check digit.
        { "221234567898", false, false, "" },
        // Characters of no account number: a no-break space is no blank,
        // and digits of another script are no digits.
        { "22-1234567897", false, false, "" },
        { "22123456789A", false, false, "" },
        { "22\u00a01234567897", false, false, "" },
        { "\u0662\u0662\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669\u0667", false, false, "" },
        { "221234567897\u00e4", false, false, "" },
        // Too few digits, too many, nothing, and over 28 characters.
        { "123", false, false, "" },
        { "2212345678901231", false, false, "" },
        { "", false, false, "" },
        { "22 1 2 3 4 5 6 7 8 9 7                  ", false, false, "" },
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsValidBban(text, true), c.validWithCode);
        EXPECT_EQ(IsValidBban(text, false), c.validWithoutCode);
        EXPECT_EQ(BbanToIban(text), QString::fromLatin1(c.iban));
        // Every IBAN made is valid and gives the number back.
        if (*c.iban) {
            EXPECT_TRUE(IsValidIban(QString::fromLatin1(c.iban)));
            EXPECT_EQ(IbanToBban(QString::fromLatin1(c.iban)), text.simplified().remove(QLatin1Char(' ')));
        }
    }
}

TEST(AccountNumbers, IbanChecksAndBackToTheDomesticNumber)
{
    const struct {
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
        { "GB82WEST12345698765432", true, "" },
        { "EE15-2200-2212-3456-7897", false, "" },
        { "EE15", false, "" },
        { "1115", false, "" },
        { "", false, "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.iban);
        EXPECT_EQ(IsValidIban(QString::fromLatin1(c.iban)), c.valid);
        EXPECT_EQ(IbanToBban(QString::fromLatin1(c.iban)), QString::fromLatin1(c.bban));
    }
    // The 60-character limit counts the blanks.
    EXPECT_FALSE(IsValidIban(QStringLiteral("DE89370400440532013000") + QString(40, QLatin1Char(' '))));
}

// The company's and partners' accounts see the same rules through the
// bank's country: a number of a bank abroad is no domestic number.
TEST(AccountNumbers, TheAccountRowsFollowTheSameRules)
{
    const QString ee = QStringLiteral("EE");
    EXPECT_EQ(
        companybank::BbanToIban(QStringLiteral("1112345678"), ee), QStringLiteral("EE852200001112345678"));
    EXPECT_EQ(companybank::BbanToIban(QStringLiteral("1112345678"), QStringLiteral("LV")), QString());
    EXPECT_TRUE(companybank::IsValidBban(QStringLiteral("anything"), QStringLiteral("LV"), true));
    EXPECT_FALSE(companybank::IsValidBban(QStringLiteral("44102014565"), ee, true));
    EXPECT_FALSE(companybank::IsValidIban(QStringLiteral("ee152200221234567897")));
}

} // namespace
