/*
 * Pins down how bank operation masks are read: which lines a mask accepts, what counts as a plain
 * code, and which masks are catch-alls. The tests feed free functions with literal values and
 * compare the results, so they share no state and need no order.
 */
#include "common/registerrules/bankopmasks.h"

#include <gtest/gtest.h>

// A mask is cut at its slashes and the trimmed parts are compared with domain, family, subfamily
// and direction in turn. A part that is empty, "*" or left out accepts anything, and a fifth part
// is ignored: "PMNT//ESCT" takes PMNT/ICDT/ESCT/D but not PMNT/RCDT/SALA/C. A plain code as mask
// is compared with the line's own code instead, case included.
TEST(BankOperationMasks, MasksAgainstLines)
{
    struct Case {
        const char *mask, *code, *domain, *family, *subFamily, *direction;
        // The bang flag lets "!" parts match: "!/!/!/D" takes the D line only with the flag set,
        // and turns down a C line even then.
        bool bang, matches;
    };
    const Case cases[] = {
        { "PMNT/RCDT/*/C", "", "PMNT", "RCDT", "ESCT", "C", false, true },
        { "PMNT/RCDT/*/C", "", "PMNT", "RCDT", "XBCT", "C", false, true },
        { "PMNT/RCDT/*/C", "", "PMNT", "RCDT", "ESCT", "D", false, false },
        { "PMNT/RCDT/*/C", "", "PMNT", "ICDT", "ESCT", "C", false, false },
        { "PMNT//ESCT", "", "PMNT", "ICDT", "ESCT", "D", false, true },
        { "PMNT//ESCT", "", "PMNT", "RCDT", "ESCT", "C", false, true },
        { "PMNT//ESCT", "", "PMNT", "RCDT", "SALA", "C", false, false },
        { "PMNT//ESCT", "", "ACMT", "RCDT", "ESCT", "C", false, false },
        { " PMNT / RCDT / * / C ", "", "PMNT", "RCDT", "ESCT", "C", false, true },
        { " PMNT / RCDT / * / C ", "", "PMNT", "RCDT", "ESCT", "D", false, false },
        { "PMNT/RCDT/ESCT/C/whatever", "", "PMNT", "RCDT", "ESCT", "C", false, true },
        { "pmnt", "", "PMNT", "RCDT", "ESCT", "C", false, false }, // parts compare exactly
        { "", "", "", "", "", "", false, true },
        { "", "X_1", "PMNT", "RCDT", "ESCT", "D", false, true },
        { "A_1", "A_1", "PMNT", "RCDT", "ESCT", "C", false, true },
        { "A_1", "A_2", "PMNT", "RCDT", "ESCT", "C", false, false },
        { "A_1", "a_1", "", "", "", "", false, false },
        { "A_1", "", "A_1", "", "", "", false, false }, // a plain code is not a structured one
        { "!/!/!/D", "", "PMNT", "RCDT", "ESCT", "D", false, false },
        { "!/!/!/D", "", "PMNT", "RCDT", "ESCT", "D", true, true },
        { "!/!/!/D", "", "PMNT", "RCDT", "ESCT", "C", true, false },
        { "!", "", "", "", "", "", false, false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(OperationMaskMatches(QString::fromLatin1(c.mask), QString::fromLatin1(c.code),
                      QString::fromLatin1(c.domain), QString::fromLatin1(c.family),
                      QString::fromLatin1(c.subFamily), QString::fromLatin1(c.direction), c.bang),
            c.matches)
            << "'" << c.mask << "' code " << c.code << " " << c.domain << "/" << c.family << "/"
            << c.subFamily << "/" << c.direction << (c.bang ? " bang" : "");
}

// The position of the underscore matters: "AB_" counts with nothing after it, while "_A" does not.
TEST(BankOperationMasks, PlainCodes)
{
    EXPECT_TRUE(IsPlainOperationCode(QStringLiteral("A_1")));
    EXPECT_TRUE(IsPlainOperationCode(QStringLiteral("AB_")));
    EXPECT_FALSE(IsPlainOperationCode(QStringLiteral("_A")));
    EXPECT_FALSE(IsPlainOperationCode(QStringLiteral("PMNT/RCDT")));
    EXPECT_FALSE(IsPlainOperationCode(QString()));
}

TEST(BankOperationMasks, CatchAllMasks)
{
    EXPECT_EQ(DebitCatchAllMask(), QStringLiteral("!/!/!/D"));
    EXPECT_EQ(CreditCatchAllMask(), QStringLiteral("!/!/!/C"));

    struct Case {
        const char *mask;
        bool result, debit, credit;
    };
    // Parsing is exact, unlike matching, which trims: the trailing space in "!/!/!/D " still
    // leaves a catch-all mask, but one with no direction.
    const Case cases[] = {
        { "!/!/!/D", true, true, false },
        { "!/!/!/C", true, false, true },
        { "!/!/!", true, false, false },
        { "!/!/!/X", true, false, false },
        { "!/!/!/D ", true, false, false },
    };
    for (const Case &c : cases) {
        // Both outputs start as true, so a row that expects false proves that the parser cleared
        // them.
        bool debit = true, credit = true;
        EXPECT_EQ(ParseCatchAllMask(QString::fromLatin1(c.mask), debit, credit), c.result) << c.mask;
        EXPECT_EQ(debit, c.debit) << c.mask;
        EXPECT_EQ(credit, c.credit) << c.mask;
    }
    // Other masks leave the outputs alone.
    bool debit = true, credit = true;
    EXPECT_FALSE(ParseCatchAllMask(QStringLiteral("!/!/D"), debit, credit));
    EXPECT_FALSE(ParseCatchAllMask(QStringLiteral("PMNT/RCDT/*/D"), debit, credit));
    EXPECT_TRUE(debit);
    EXPECT_TRUE(credit);
}
