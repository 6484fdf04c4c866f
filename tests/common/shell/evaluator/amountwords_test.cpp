/*
 * Checks amounts written out in words, in Estonian and in English, against full expected strings.
 * The amount is rounded to cents before it is split; the whole part goes into words and the cents
 * stay digits. The currency code decides the wording of both parts. Amounts too large for the
 * words, and infinite or undefined ones, must still give a text.
 */
#include "common/shell/amountwords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

struct Case {
    double amount;
    // EUR and EEK are spelled out, with a word for the cents. Another code, "eur" in small letters
    // included, is printed as given and followed by the bare cents.
    const char *currency;
    const char *words;
};

} // namespace

TEST(AmountInWords, Estonian)
{
    // For 121.05 USD the text is 121 in words, then the code, then 05 with its leading zero. 1e15
    // + 1 is still exact in a double, so the last unit must show up in the words.
    const Case cases[] = {
        { 0, "EUR", "null eurot ja 0 senti" },
        { 1.00, "EUR", "üks euro ja 0 senti" },
        // the cents round up into the whole part, the currency word follows the amount as given
        { 0.999, "EUR", "üks eurot ja 0 senti" },
        { 2000000, "EEK", "kaks miljonit krooni ja 0 senti" },
        { 1, "EEK", "üks kroon ja 0 senti" },
        { 1000, "EUR", "üks tuhat eurot ja 0 senti" },
        { 0.01, "EUR", "null eurot ja 1 sent" },
        { 1.01, "EUR", "üks euro ja 1 sent" },
        { 10, "EUR", "kümme eurot ja 0 senti" },
        { 11, "EUR", "üksteist eurot ja 0 senti" },
        { 17.4, "EUR", "seitseteist eurot ja 40 senti" },
        { 20, "EUR", "kakskümmend eurot ja 0 senti" },
        { 121.05, "USD", "ükssada kakskümmend üks USD ja 05" },
        { 999, "EUR", "üheksasada üheksakümmend üheksa eurot ja 0 senti" },
        { 1001000, "EUR", "üks miljon üks tuhat eurot ja 0 senti" },
        { 2000000000, "EUR", "kaks miljardit eurot ja 0 senti" },
        { 3e12, "EUR", "kolm triljonit eurot ja 0 senti" },
        { 1e15 + 1, "EUR", "üks triljard üks eurot ja 0 senti" },
        { 999e15, "EUR", "üheksasada üheksakümmend üheksa triljardit eurot ja 0 senti" },
        { -12.5, "EUR", "miinus kaksteist eurot ja 50 senti" },
        { 0.5, "", "null  ja 50" },
        { 4.07, "eur", "neli eur ja 07" },
        // beyond the word tables the whole part is written in digits
        { 1e18, "EUR", "1000000000000000000 eurot ja 0 senti" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(AmountInWords(c.amount, QString::fromUtf8(c.currency)), QString::fromUtf8(c.words))
            << c.amount << " " << c.currency;
}

TEST(AmountInWords, English)
{
    // English puts "and" after the hundreds of a three-digit group when something follows them:
    // 200 has none, while 1234567 has two. For a code without its own wording the cents carry a
    // point, as in .05.
    const Case cases[] = {
        { 0, "EUR", "null euros and 0 cents" },
        { 121.05, "USD", "one hundred and twenty- one USD and .05" },
        { 1, "EUR", "one euro and 0 cents" },
        { 1.01, "EUR", "one euro and 1 cent" },
        { 1, "EEK", "one kroons and 0 cents" },
        { 30, "EEK", "thirty kroons and 0 cents" },
        { 2000000, "EEK", "two million kroons and 0 cents" },
        { 1000, "EUR", "one thousand euros and 0 cents" },
        { 200, "EUR", "two hundred euros and 0 cents" },
        { 115, "EUR", "one hundred and fifteen euros and 0 cents" },
        { 1234567.89, "EUR",
            "one million two hundred and thirty- four thousand five hundred and sixty- seven euros and 89 "
            "cents" },
        { 999e15, "EUR", "nine hundred and ninety- nine quadrillion euros and 0 cents" },
        { -5.25, "EUR", "minus five euros and 25 cents" },
        { 0.999, "", "one  and .00" },
        { 1e18, "EUR", "1000000000000000000 euros and 0 cents" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(AmountInWordsEn(c.amount, QString::fromUtf8(c.currency)), QString::fromUtf8(c.words))
            << c.amount << " " << c.currency;
}

TEST(AmountInWords, NonFiniteAmountsDoNotBreak)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The checks look at just the ending or the start, which leaves open what stands for the whole
    // part of such a value.
    EXPECT_TRUE(AmountInWords(inf, QStringLiteral("EUR")).endsWith(QStringLiteral("eurot ja 0 senti")));
    EXPECT_TRUE(AmountInWords(-inf, QStringLiteral("EUR")).startsWith(QStringLiteral("miinus ")));
    EXPECT_TRUE(AmountInWordsEn(nan, QStringLiteral("EUR")).endsWith(QStringLiteral("euros and 0 cents")));
}
