/*
 * Checks the text form of links, scheme:PROGRAM/COMPANY/COMMAND?PARAMS, and the parameter list
 * inside it. Tables of cases run the functions that build, split and check a link, and a parameter
 * list is also written out and read back. The last test goes through a messenger object, whose
 * link folder is a program-wide setting: the test points it at a temporary folder first and puts
 * it back at the end.
 */
#include "common/shell/linkmessenger.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

struct MakeCase {
    QString program, company, command, params;
    bool scheme;
    QString link;
};

TEST(LinkText, MakeLinkTextWritesTheWireFormat)
{
    // Empty parts at the end vanish together with their slash, so a lone program gives PROG, while
    // an empty company before a command keeps its place as "//". Program, company and command are
    // upper-cased; the parameters pass unchanged, as Nimi=väike shows.
    const MakeCase cases[] = {
        { "Rastel", "Firma", "", "", true, "kelbrin:RASTEL/FIRMA" },
        { "Rastel", "", "kanne", "", true, "kelbrin:RASTEL//KANNE" },
        { "Rastel", "firma", "kanne", "KANDE_NR=12", true, "kelbrin:RASTEL/FIRMA/KANNE?KANDE_NR=12" },
        { "tolvarinfo", "ava", "infokild", "INFO_ID=5", false, "TOLVARINFO/AVA/INFOKILD?INFO_ID=5" },
        { "prog", "", "", "Nimi=väike", false, "PROG?Nimi=väike" },
        { "prog", "", "", "", false, "PROG" },
    };
    for (const MakeCase &c : cases)
        EXPECT_EQ(MakeLinkText(c.program, c.company, c.command, c.params, c.scheme), c.link)
            << qPrintable(c.link);
}

struct ParseCase {
    QString link;
    QString program, company, command, params;
    bool scheme;
};

TEST(LinkText, ParseLinkTextSplitsAndUpperCases)
{
    // Without a "?" the parser leaves params as the caller passed it. This marker makes that
    // visible: rastel/firma must bring it back unchanged.
    const QString untouched = QStringLiteral("<untouched>");
    // The scheme counts only as a whole word before the colon: Kelbrin: is cut off, while
    // kelbrinx:p stays one program name, KELBRINX:P.
    const ParseCase cases[] = {
        { "Kelbrin:rastel/firma/kanne?KANDE_NR=12", "RASTEL", "FIRMA", "KANNE", "KANDE_NR=12", true },
        { "PROG//CMD", "PROG", "", "CMD", untouched, false },
        { "rastel/firma", "RASTEL", "FIRMA", "", untouched, false },
        { "tolvarinfo", "TOLVARINFO", "", "", untouched, false },
        // "/" after the "?" belongs to the parameters; case of parameters kept.
        { "kelbrin:rastel?Tee=a/b", "RASTEL", "", "", "Tee=a/b", true },
        // A command may itself hold "/".
        { "p/c/cmd/more", "P", "C", "CMD/MORE", untouched, false },
        { "kelbrinx:p", "KELBRINX:P", "", "", untouched, false },
    };
    for (const ParseCase &c : cases) {
        QString program = "x", company = "x", command = "x", params = untouched;
        // Starts as the opposite of the expected value, so a parser that did not write the flag
        // would fail the case.
        bool scheme = !c.scheme;
        EXPECT_TRUE(ParseLinkText(c.link, program, company, command, params, scheme));
        EXPECT_EQ(program, c.program) << qPrintable(c.link);
        EXPECT_EQ(company, c.company) << qPrintable(c.link);
        EXPECT_EQ(command, c.command) << qPrintable(c.link);
        EXPECT_EQ(params, c.params) << qPrintable(c.link);
        EXPECT_EQ(scheme, c.scheme) << qPrintable(c.link);
    }
}

TEST(LinkText, ParametersTravelAsAmpersandLines)
{
    const QStringList list { "A=1", "B=kaks" };
    // The last entry is followed by "&" too.
    EXPECT_EQ(ParamsToLinkText(&list), "A=1&B=kaks&");
    EXPECT_EQ(ParamsToLinkText(nullptr), "");

    QStringList back { "old" };
    // The closing "&" must not come back as an extra empty entry, and the old contents of the
    // target list are dropped.
    LinkTextToParams(ParamsToLinkText(&list), back);
    EXPECT_EQ(back, list);
    // An empty entry between two "&" is kept here, whereas ParseLinkParams drops it.
    LinkTextToParams("A=1&&B=2", back);
    EXPECT_EQ(back, (QStringList { "A=1", "", "B=2" }));
    LinkTextToParams("", back);
    EXPECT_TRUE(back.isEmpty());
}

TEST(LinkText, ParseLinkParamsSeparatesKeysTitleAndControls)
{
    QStringList keys { "old" }, controls { "old" };
    QString title = "old";
    // Parts that begin with "!" go to the controls, the rest to the keys. The title is read out of
    // its part, and that part stays among the controls as well.
    ParseLinkParams("KANDE_NR=12&&!LINK_TIITEL=Kanne 12&!ON_PRIMAARNE", keys, title, &controls);
    EXPECT_EQ(keys, QStringList { "KANDE_NR=12" });
    EXPECT_EQ(title, "Kanne 12");
    EXPECT_EQ(controls, (QStringList { "!LINK_TIITEL=Kanne 12", "!ON_PRIMAARNE" }));

    // The controls list is optional. Keys and title are replaced on each call: with no title part,
    // "Kanne 12" from the call before must not remain.
    ParseLinkParams("ARVE_ID=5&!VASTAJA_ID=7&", keys, title, nullptr);
    EXPECT_EQ(keys, QStringList { "ARVE_ID=5" });
    EXPECT_EQ(title, "");
}

struct CheckCase {
    QString text;
    QString fault; // a word of the reason; empty: well-formed
};

TEST(LinkText, CheckLinkTextNamesWhatIsWrong)
{
    // Positions count from 1. The text up to KANDE_NR=12 has 30 characters, so the carriage return
    // behind it stands at 31; the lone surrogate follows the nine characters of RASTEL?T= and
    // stands at 10.
    const CheckCase cases[] = {
        { "", "" },
        { "kelbrin:RASTEL/FIRMA/KANNE?KANDE_NR=12&!LINK_TIITEL=Kanne 12", "" },
        { "PROG//CMD", "" },
        { "Õunaaed/FIRMA", "" },
        { "RASTEL/FIRMA/KANNE?KANDE_NR=12\r\nX=1", "juhtmärk (kood 13) kohal 31" },
        { QStringLiteral("RASTEL?A=") + QChar(0) + "B", "juhtmärk (kood 0)" },
        { "?KANDE_NR=12", "puudub programmi nimi" },
        { "kelbrin:", "puudub programmi nimi" },
        { "RAS TEL/FIRMA", "'RAS TEL' ei sobi" },
        { "../rastel", "'..' ei sobi" },
        { QStringLiteral("RASTEL?T=") + QChar(0xD800), "vigane märk kohal 10" },
        { QString(kMaxLinkTextLength + 1, QLatin1Char('A')), "liiga pikk" },
    };
    for (const CheckCase &c : cases) {
        const QString fault = CheckLinkText(c.text);
        if (c.fault.isEmpty())
            EXPECT_TRUE(fault.isEmpty()) << qPrintable(c.text.left(40)) << ": " << qPrintable(fault);
        else
            EXPECT_TRUE(fault.contains(c.fault)) << qPrintable(c.text.left(40)) << ": " << qPrintable(fault);
    }
    // A pair of surrogates is one character, not a fault.
    EXPECT_TRUE(CheckLinkText(QStringLiteral("RASTEL?T=") + QString::fromUcs4(U"\U0001F600")).isEmpty());
}

TEST(LinkText, MakeTitledLinkUsesOwnProgramAndCompanyAndKeepsTheLinkWhole)
{
    QTemporaryDir folder;
    // Comes before the messenger is constructed, because a messenger announces itself in the
    // folder that is set at that moment.
    TMessageSenderKelTs::SetLinkFolder(folder.path());
    {
        TMessageSenderKelTs messenger;
        messenger.SetCompany("firma");
        QString link;
        messenger.MakeTitledLink("kanne", "KANDE_NR=12", link, "Kanne 12");
        EXPECT_EQ(link, "kelbrin:TEST_COMMON/FIRMA/KANNE?KANDE_NR=12&!LINK_TIITEL=Kanne 12");
        messenger.MakeTitledLink("kanne", "KANDE_NR=12", link, "");
        EXPECT_EQ(link, "kelbrin:TEST_COMMON/FIRMA/KANNE?KANDE_NR=12");

        // A title with "&" or a line break would cut the parameters.
        messenger.MakeTitledLink("kanne", "KANDE_NR=12", link, "Tamm & Poeg\nOÜ");
        QStringList keys, controls;
        QString program, company, command, params, title;
        bool scheme = false;
        ParseLinkText(link, program, company, command, params, scheme);
        ParseLinkParams(params, keys, title, &controls);
        EXPECT_EQ(keys, QStringList { "KANDE_NR=12" });
        // "&" has become "+" and the line break a space, so the title stays one part and the link
        // passes the check.
        EXPECT_EQ(title, "Tamm + Poeg OÜ");
        EXPECT_TRUE(CheckLinkText(link).isEmpty());
    }
    // The folder is a static setting and would outlive the test. The messenger that used it is
    // already gone with the inner block.
    TMessageSenderKelTs::SetLinkFolder(QString());
}

} // namespace
