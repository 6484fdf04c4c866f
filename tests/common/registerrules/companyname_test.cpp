/*
 * Pins down how a company name is separated into bare name, prefix and legal form, and how the
 * word-level lookups behind such a split report what they found. The functions under test return
 * their results through reference arguments, so the tests load those with marker values first and
 * can tell a written output from one left alone. The expected person type is 2 for the FIE forms,
 * 0 for the other forms and -1 when no form is found.
 */
#include "common/registerrules/companyname.h"

#include <gtest/gtest.h>

namespace
{

struct Split {
    bool found = false;
    QString bare, prefix, form;
    // 99 is a marker that no case expects, so an unwritten person type shows up as a failure.
    int personType = 99;
};

// Turns the output arguments into one value. The texts start as "untouched", which means that even
// a name without a legal form must have its outputs written: the bare name cleaned up, prefix and
// form emptied.
Split split(const QString &name, bool abbreviate, bool prefixPlacement)
{
    Split s;
    s.bare = QStringLiteral("untouched");
    s.prefix = QStringLiteral("untouched");
    s.form = QStringLiteral("untouched");
    s.found = SplitCompanyName(name, abbreviate, prefixPlacement, s.bare, s.prefix, s.form, s.personType);
    return s;
}

} // namespace

TEST(CompanyName, SplitsNamesIntoBareNamePrefixAndLegalForm)
{
    struct Case {
        const char *name;
        bool abbreviate, prefixPlacement;
        bool found;
        const char *bare, *prefix, *form;
        int personType;
    };
    // With prefixPlacement a leading AS or OÜ is the legal form, while a leading KÜ or GmbH stays
    // a prefix; at the end of the name KÜ and gmbh are the form. With abbreviate a long form
    // becomes its short one, but a short form keeps its typed case, as "fie" does. Runs of spaces
    // and no-break spaces shrink to one even when nothing is found: "Mets  ja   Puit" gives "Mets
    // ja Puit".
    const Case cases[] = {
        { "Puit OÜ", true, true, true, "Puit", "", "OÜ", 0 },
        { "AS Puit", true, true, true, "Puit", "", "AS", 0 },
        { "AS Puit", true, false, true, "Puit", "AS", "",
            0 }, // without prefix placement a leading form is a prefix
        { "Osaühing Puit", true, true, true, "Puit", "", "OÜ", 0 },
        { "Osaühing Puit", false, true, true, "Puit", "", "Osaühing", 0 },
        { "OSAÜHING Puit", true, true, true, "Puit", "", "OÜ", 0 },
        { "Puit osaühing", true, true, true, "Puit", "", "OÜ", 0 },
        { "Jaan Tamm Füüsilisest Isikust Ettevõtja", true, true, true, "Jaan Tamm", "", "FIE", 2 },
        { "Jaan Tamm Füüsilisest Isikust Ettevõtja", false, true, true, "Jaan Tamm", "",
            "Füüsilisest Isikust Ettevõtja", 2 },
        { "fie Jaan Tamm", true, true, true, "Jaan Tamm", "", "fie", 2 },
        { "KÜ Kase 5", true, true, true, "Kase 5", "KÜ", "", 0 },
        { "Kase 5 KÜ", true, true, true, "Kase 5", "", "KÜ", 0 },
        { "Korteriühistu Kase 5", true, true, true, "Kase 5", "KÜ", "", 0 },
        { "GmbH Muster", true, true, true, "Muster", "GmbH", "", 0 },
        { "Muster gmbh", true, true, true, "Muster", "", "gmbh", 0 },
        { "Riiklik Aktsiaselts Metsad", true, true, true, "Metsad", "", "RAS", 0 },
        { "Riiklik Aktsiaselts Metsad", false, true, true, "Metsad", "", "Riiklik Aktsiaselts", 0 },
        { "AS", true, true, true, "", "", "AS", 0 },
        { "Tulundusühistu Vili", true, true, true, "Vili", "", "TulÜ", 0 },
        { "Mets  ja   Puit", true, true, false, "Mets ja Puit", "", "", -1 },
        { " Mets\u00A0Puit ", true, true, false, "Mets Puit", "", "", -1 },
        { "Puit  OÜ", true, true, true, "Puit", "", "OÜ", 0 },
        { "ASPuit", true, true, false, "ASPuit", "", "", -1 }, // whole words only
        { "", true, true, false, "", "", "", -1 },
        { "   ", true, true, false, "", "", "", -1 },
    };
    for (const Case &c : cases) {
        // The names hold letters outside Latin-1's plain ASCII part and are stored as UTF-8, so
        // fromLatin1 would garble them here.
        const Split s = split(QString::fromUtf8(c.name), c.abbreviate, c.prefixPlacement);
        const std::string what
            = std::string(c.name) + (c.abbreviate ? " abbr" : "") + (c.prefixPlacement ? " pref" : "");
        EXPECT_EQ(s.found, c.found) << what;
        EXPECT_EQ(s.bare, QString::fromUtf8(c.bare)) << what;
        EXPECT_EQ(s.prefix, QString::fromUtf8(c.prefix)) << what;
        EXPECT_EQ(s.form, QString::fromUtf8(c.form)) << what;
        EXPECT_EQ(s.personType, c.personType) << what;
    }
}

// Eleven words stand before the form, so a limit on the number of words handled would drop some of
// them from the bare name.
TEST(CompanyName, LongNamesKeepEveryWord)
{
    const Split s = split(
        QStringLiteral("Üks Kaks Kolm Neli Viis Kuus Seitse Kaheksa Üheksa Kümme Üksteist OÜ"), true, true);
    EXPECT_TRUE(s.found);
    EXPECT_EQ(s.bare, QStringLiteral("Üks Kaks Kolm Neli Viis Kuus Seitse Kaheksa Üheksa Kümme Üksteist"));
    EXPECT_EQ(s.form, QStringLiteral("OÜ"));
}

// The abbreviation lookup ignores case, also for letters such as Ü, and knows only short forms:
// the long "Osaühing" is not found.
TEST(CompanyName, AbbreviationsAndPersonTypes)
{
    int personType = 99;
    int placement = 99;
    for (const char *word : { "gmbh", "GmbH", "GMBH" }) {
        EXPECT_TRUE(FindLegalFormAbbreviation(QString::fromLatin1(word), personType, placement)) << word;
        EXPECT_EQ(personType, 0);
        EXPECT_EQ(placement, 0);
    }
    EXPECT_TRUE(FindLegalFormAbbreviation(QStringLiteral("mtü"), personType, placement));
    EXPECT_EQ(placement, 1);
    EXPECT_TRUE(FindLegalFormAbbreviation(QStringLiteral("TULÜ"), personType, placement));
    EXPECT_TRUE(FindLegalFormAbbreviation(QStringLiteral("Fie"), personType, placement));
    EXPECT_EQ(personType, 2);

    // A failed lookup sets the person type to -1 but must not write the placement, so 42 has to
    // survive both failures below.
    placement = 42;
    EXPECT_FALSE(FindLegalFormAbbreviation(QString(), personType, placement));
    EXPECT_EQ(personType, -1);
    EXPECT_FALSE(FindLegalFormAbbreviation(QStringLiteral("Osaühing"), personType, placement));
    EXPECT_EQ(personType, -1);
    EXPECT_EQ(placement, 42);

    EXPECT_EQ(FindLegalForm(QStringLiteral("Jaan Tamm FIE")), 2);
    EXPECT_EQ(FindLegalForm(QStringLiteral("Puit OÜ")), 0);
    EXPECT_EQ(FindLegalForm(QStringLiteral("Jaan Tamm")), -1);
    EXPECT_EQ(FindLegalForm(QString()), -1);
}

// The result is a signed word count: -3 means that the last three words are the form, and 0 means
// that there is none.
TEST(CompanyName, MatchLegalFormCountsWordsFromEitherEnd)
{
    int placement = 99;
    int personType = 99;
    QStringList words = { QStringLiteral("Mari"), QStringLiteral("Mets"), QStringLiteral("füüsilisest"),
        QStringLiteral("isikust"), QStringLiteral("ettevõtja") };
    EXPECT_EQ(MatchLegalForm(words, int(words.size()), false, placement, personType), -3);
    EXPECT_EQ(words.at(2), QStringLiteral("füüsilisest"));
    EXPECT_EQ(personType, 2);
    // The previous call passed false and left the list alone, so the same words match again. With
    // true the short form is written over the first matched word, here index 2.
    EXPECT_EQ(MatchLegalForm(words, int(words.size()), true, placement, personType), -3);
    EXPECT_EQ(words.at(2), QStringLiteral("FIE"));

    // Only the first count words take part.
    QStringList partial = { QStringLiteral("Puit"), QStringLiteral("Mets"), QStringLiteral("OÜ") };
    // With a count of 2 only "Puit" and "Mets" are looked at, so the "OÜ" behind them is not
    // found. A count of 50 is cut to the three words present and finds it as the last one, giving
    // -1.
    EXPECT_EQ(MatchLegalForm(partial, 2, true, placement, personType), 0);
    EXPECT_EQ(personType, -1);
    EXPECT_EQ(MatchLegalForm(partial, 0, true, placement, personType), 0);
    EXPECT_EQ(MatchLegalForm(partial, 50, true, placement, personType), -1);
}
