// The tags of an e-mail template as a mail fills them: the document's
// fields with their fallbacks, the alternative form, the company and user
// values, the attachment's name, and the language of the texts.

#include "common/masterdata/emailtags.h"

#include <gtest/gtest.h>

namespace
{

using emailtags::TTagValues;

const TTagValues invoice = {
    { QStringLiteral("DOK_TYYP_KOOD"), QStringLiteral("ARVE ") },
    { QStringLiteral("DOK_NR"), QStringLiteral(" 1042") },
    { QStringLiteral("DOK_KUUP"), QStringLiteral("15.12.2026") },
    { QStringLiteral("DOK_TEG_NIMI"), QString() },
    { QStringLiteral("DOK_TEG_NR"), QStringLiteral("  ") },
    { QStringLiteral("PART_KOOD"), QStringLiteral("KOHV") },
    { QStringLiteral("PART_NIMI"), QStringLiteral("Kohvitarne OÜ  ") },
    { QStringLiteral("SELGITUS"), QStringLiteral("Detsembri tarne") },
};
const TTagValues general = {
    { QStringLiteral("FIR_KOGUNIMI"), QStringLiteral(" Demo AS ") },
    { QStringLiteral("FIR_AADR"), QStringLiteral("Pärnu mnt 1, Tallinn") },
    { QStringLiteral("FIR_TEL"), QStringLiteral("600 0000") },
    { QStringLiteral("KAS_NIMI"), QStringLiteral("Mari") },
    { QStringLiteral("KAS_EPOST"), QStringLiteral("mari@demo.ee") },
};

struct TagCase {
    const char *text;
    const char *alternativeForm;
    const char *expected;
};

TEST(EmailTags, EveryKindOfTagIsFilledAndUnknownTagsStay)
{
    const TagCase cases[] = {
        { "<#DOK_TYYP_KOOD#> <#DOK_NR#> <#DOK_KUUP#>", "", "ARVE 1042 15.12.2026" },
        // Empty own number and name fall back to the number and the type.
        { "<#DOK_TEG_NR#>/<#DOK_TEG_NIMI#>", "", "1042/Arve" },
        { "<#DOK_ALT_NIMI#>|<#ALT_VORM_NIMI#>", "", "Arve|" },
        { "<#DOK_ALT_NIMI#>|<#ALT_VORM_NIMI#>", " Saateleht ", "Saateleht|Saateleht" },
        { "<#PART_KOOD#>: <#PART_NIMI#>. <#SELGITUS#>", "", "KOHV: Kohvitarne OÜ. Detsembri tarne" },
        { "<#FIR_KOGUNIMI#>, <#FIR_AADR#>, <#FIR_TEL#>", "", "Demo AS, Pärnu mnt 1, Tallinn, 600 0000" },
        { "<#KAS_NIMI#> <#KAS_EPOST#>", "", "Mari mari@demo.ee" },
        { "Lisas <#DOK_FAILI_NIMI#>", "", "Lisas arve_1042.pdf" },
        // Twice is twice; another letter case or an unknown name is left.
        { "<#DOK_NR#>-<#DOK_NR#>", "", "1042-1042" },
        { "<#dok_nr#> <#POLE_OLEMAS#> <#DOK_NR", "", "<#dok_nr#> <#POLE_OLEMAS#> <#DOK_NR" },
        { "ilma siltideta", "", "ilma siltideta" },
    };
    for (const TagCase &c : cases)
        EXPECT_EQ(emailtags::FillTemplateTags(QString::fromUtf8(c.text), invoice,
                      QString::fromUtf8(c.alternativeForm), general, QStringLiteral("arve_1042.pdf")),
            QString::fromUtf8(c.expected))
            << c.text;
}

TEST(EmailTags, OwnNumberAndNameWinOverTheirFallbacks)
{
    TTagValues own = invoice;
    own[3].second = QStringLiteral("Kreeditarve");
    own[4].second = QStringLiteral("K-7");
    EXPECT_EQ(emailtags::FillDocumentTags(
                  QStringLiteral("<#DOK_TEG_NIMI#> <#DOK_TEG_NR#> <#DOK_ALT_NIMI#>"), own, QString()),
        QStringLiteral("Kreeditarve K-7 Kreeditarve"));
}

TEST(EmailTags, AValueThatSpellsATagIsNotFilledAgain)
{
    // Values are put in as they are: a typed value that spells a tag is
    // never filled in its turn.
    const TTagValues tricky = { { QStringLiteral("FIR_KOGUNIMI"), QStringLiteral("<#KAS_NIMI#>") },
        { QStringLiteral("KAS_NIMI"), QStringLiteral("<#FIR_KOGUNIMI#>") } };
    EXPECT_EQ(emailtags::FillGeneralTags(QStringLiteral("<#KAS_NIMI#>"), tricky, QString()),
        QStringLiteral("<#FIR_KOGUNIMI#>"));
}

TEST(EmailTags, TextsFallBackToTheNearestLanguageThatHasOne)
{
    const struct {
        int language;
        const char *main, *second, *third, *expected;
    } cases[] = {
        { 0, "Tere", "Hello", "Privet", "Tere" },
        { 1, "Tere", "Hello", "Privet", "Hello" },
        { 2, "Tere", "Hello", "Privet", "Privet" },
        { 2, "Tere", "Hello", "  ", "Hello" },
        { 2, "Tere", "", "", "Tere" },
        { 1, "Tere", "", "Privet", "Tere" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(emailtags::LanguageText(c.language, QString::fromUtf8(c.main), QString::fromUtf8(c.second),
                      QString::fromUtf8(c.third)),
            QString::fromUtf8(c.expected))
            << c.language << " " << c.third;
}

} // namespace
