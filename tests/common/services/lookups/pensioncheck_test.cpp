#include "common/dbcore/inifiles.h"
#include "common/registers/personcards.h"
#include "common/services/lookupservices.h"
#include "common/services/pensioncheck.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "tests/common/services/lookups/lookupsite.h"
#include "tests/support/installation/companysuite.h"

#include <QFileInfo>

namespace pensionchecktest
{
namespace
{

using lookupstandin::kPensionPath;
using lookupstandin::Xml;

// The expected texts below repeat this code literally, so the two have to change together.
const QString kCode = QStringLiteral("38001085718");

class PensionCheck : public lookupsite::LookupSuite
{
protected:
    // Sets the answer before asking, and replaces the one from an earlier call, so a test can go
    // through several replies in turn.
    PensionAccessionInfo ask(const QByteArray &reply, const QString &code = kCode)
    {
        standIn.setAnswer(kPensionPath, Xml(reply));
        return ReadPensionCheckReply(code);
    }
};

} // namespace

TEST_F(PensionCheck, TheRegistrysAnswerFillsTheRecord)
{
    // The person code holds "&", "?" and "#", which would break the URL if sent unescaped; the
    // request and the text must both show it unchanged.
    PensionAccessionInfo info
        = ask(R"(<?xml version="1.0"?><RESPONSE><PERSON CONTRIBUTION_BEGIN_DATE="20100301"
        CONTRIBUTION_END_DATE="20241231" Y_2010="Y" Y_2014_2017="N"/></RESPONSE>)",
            QStringLiteral("3800&1?#"));
    EXPECT_TRUE(info.Valid);
    EXPECT_EQ(info.Message, QString());
    EXPECT_TRUE(info.Joined);
    // The registry writes dates as yyyymmdd: "20100301" becomes 1 March 2010 here and "01.03.2010"
    // in the text.
    EXPECT_EQ(info.Start, QDate(2010, 3, 1));
    EXPECT_TRUE(info.HasEnd);
    EXPECT_EQ(info.End, QDate(2024, 12, 31));
    EXPECT_TRUE(info.Application2010);
    EXPECT_FALSE(info.Application2014);
    ASSERT_EQ(standIn.requests(kPensionPath).size(), 1);
    EXPECT_EQ(standIn.requests(kPensionPath)[0].names(), QStringList { "PERSON_CODE" });
    EXPECT_EQ(standIn.requests(kPensionPath)[0].value("PERSON_CODE"), QStringLiteral("3800&1?#"));
    EXPECT_EQ(CheckPensionAccession(info),
        QStringLiteral(
            "Isikukood '3800&1?#'\r\n\r\n"
            "Isik on kogumispensioniga liitunud.\r\n"
            "* maksete kinnipidamise algus: 01.03.2010\r\n"
            "* maksete kinnipidamise lõpp: 31.12.2024\r\n\r\n"
            "Isik on esitanud avalduse kogumispensioni maksete jätkamiseks 2010 aastal.\r\n\r\n"
            "Isik ei ole esitanud avaldust kogumispensioni makse määra ajutiseks tõstmiseks aastatel "
            "2014-2017"));

    // Without an end: the start line alone, then the applications.
    info = ask(R"(<R><P CONTRIBUTION_BEGIN_DATE="20020701" Y_2014_2017="Y"/></R>)");
    // Y_2010 is missing from this reply and reads the same as "N". The elements are called R and P
    // this time, so the result can't depend on their names.
    EXPECT_EQ(CheckPensionAccession(info),
        QStringLiteral(
            "Isikukood '38001085718'\r\n\r\n"
            "Isik on kogumispensioniga liitunud.\r\n"
            "* maksete kinnipidamise algus: 01.07.2002\r\n\r\n"
            "Isik ei ole esitanud avaldust kogumispensioni maksete jätkamiseks 2010 aastal.\r\n\r\n"
            "Isik on esitanud avalduse kogumispensioni makse määra ajutiseks tõstmiseks aastatel "
            "2014-2017"));
}

TEST_F(PensionCheck, EveryOtherAnswerEndsAsTheRecordsError)
{
    // Expected to end as a read failure like the bad status; the time limits set in SetUp keep the
    // wait short.
    lookupstandin::Answer stalled;
    stalled.stall = true;
    lookupstandin::Answer failed = Xml("<R/>");
    failed.status = 502;
    // Valid and Joined are separate facts. Code 20130 is a proper answer, so the record is valid
    // with Joined false, while the other codes make it an error. The bad date gives the opposite
    // mix, Joined true in an invalid record, and there the text shows the error and leaves out the
    // start date.
    const struct {
        const char *what;
        lookupstandin::Answer answer;
        bool valid, joined;
        const char *text; // what the user reads after the person code
    } cases[] = {
        { "not joined", Xml(R"(<R><P ERROR_CODE="20130"/></R>)"), true, false,
            "Isik ei ole kogumispensioniga liitunud." },
        { "bad code", Xml(R"(<R><P ERROR_CODE="20251"/></R>)"), false, false, "VIGA: Vigane isikukood" },
        { "other error", Xml(R"(<R><P ERROR_CODE="99"/></R>)"), false, false,
            "VIGA: Tekkis viga: veakood 99" },
        { "two children", Xml("<R><P/><P/></R>"), false, false, "VIGA: Ootamatu päringuvastus" },
        { "no child", Xml("<R>tekst</R>"), false, false, "VIGA: Ootamatu päringuvastus" },
        // The start was read before the end failed: it stays.
        { "bad date",
            Xml(R"(<R><P CONTRIBUTION_BEGIN_DATE="20100301" CONTRIBUTION_END_DATE="2024-12"/></R>)"), false,
            true, "VIGA: '2024-12' is not a valid date" },
        { "not XML", Xml("Hooldus"), false, false, "VIGA: No document element found" },
        { "empty", Xml(""), false, false, "VIGA: Empty answer" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        standIn.setAnswer(kPensionPath, c.answer);
        const PensionAccessionInfo info = ReadPensionCheckReply(kCode);
        EXPECT_EQ(info.Valid, c.valid);
        EXPECT_EQ(info.Joined, c.joined);
        EXPECT_EQ(CheckPensionAccession(info),
            QStringLiteral("Isikukood '38001085718'\r\n\r\n") + QString::fromUtf8(c.text));
    }
    // A connection that fails: the reader's message.
    for (const lookupstandin::Answer &answer : { failed, stalled }) {
        // Both kinds of failure have to share this part of the message; the rest of the wording is
        // left open.
        standIn.setAnswer(kPensionPath, answer);
        const PensionAccessionInfo info = ReadPensionCheckReply(kCode);
        EXPECT_FALSE(info.Valid);
        EXPECT_TRUE(info.Message.contains(QStringLiteral("lugemine ebaõnnestus")))
            << info.Message.toStdString();
    }
}

TEST_F(PensionCheck, ABlankCodeAsksNothing)
{
    // Blanks count as no code at all, yet the record keeps them as typed, and the text shows them
    // between the quotes.
    const PensionAccessionInfo info = ReadPensionCheckReply(QStringLiteral("  "));
    EXPECT_FALSE(info.Valid);
    EXPECT_EQ(
        CheckPensionAccession(info), QStringLiteral("Isikukood '  '\r\n\r\nVIGA: Isikukood väärtustamata"));
    // The refusal has to come before any connection is made.
    EXPECT_TRUE(standIn.requests().isEmpty());
    // A record that was never filled gives no text, not even the line with the person code.
    EXPECT_EQ(CheckPensionAccession(PensionAccessionInfo()), QString());
}

TEST(PensionRecords, DatesAndApplicationsCountOnlyForOneWhoHasJoined)
{
    // The base record that each row copies and changes in one point.
    PensionAccessionInfo joined;
    joined.PersonCode = kCode;
    joined.Valid = true;
    joined.Joined = true;
    joined.Start = QDate(2010, 3, 1);
    // The two flags are the expected result when both records have joined and when neither has. An
    // end date counts only together with HasEnd, so changing End alone leaves the records equal; a
    // message or another person code makes them differ either way.
    const struct {
        const char *what;
        std::function<void(PensionAccessionInfo &)> change;
        bool sameJoined, sameNotJoined;
    } cases[] = {
        { "nothing", [](PensionAccessionInfo &) {}, true, true },
        { "start", [](PensionAccessionInfo &i) { i.Start = i.Start.addDays(1); }, false, true },
        { "end given", [](PensionAccessionInfo &i) { i.HasEnd = true; }, false, true },
        { "end date without an end", [](PensionAccessionInfo &i) { i.End = QDate(2030, 1, 1); }, true, true },
        { "application", [](PensionAccessionInfo &i) { i.Application2014 = true; }, false, true },
        { "error", [](PensionAccessionInfo &i) { i.Message = QStringLiteral("x"); }, false, false },
        { "code", [](PensionAccessionInfo &i) { i.PersonCode.chop(1); }, false, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PensionAccessionInfo other = joined;
        c.change(other);
        EXPECT_EQ(SameContributionPeriod(joined, other), c.sameJoined);
        // Joined is cleared on copies, because the next row needs the base record as it was.
        PensionAccessionInfo notJoined = joined, otherNotJoined = other;
        notJoined.Joined = otherNotJoined.Joined = false;
        EXPECT_EQ(SameContributionPeriod(notJoined, otherNotJoined), c.sameNotJoined);
    }
}

// --- the employee card's check --------------------------------------------------------------

class PensionCard : public companytest::CompanySuite<PensionCard>
{
public:
    // The seeded card names no pension column, so the values read at the end of the test must come
    // from the check.
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("PEN"),
            .file = QStringLiteral("pen.fdb"),
            .seed = { "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, ISIKUKOOD) "
                      "VALUES (1, 1, 0, 'Mari', 'Mets', '49002020000')" } });
    }

protected:
    void opened() override
    {
        cards = std::make_unique<TdmIsikuKaardid>(*dm);
        services::MakePensionAware(*cards);
        lookupstandin::WriteServiceSettings(QFileInfo(dm->GetIniFileName()).path(), standIn.url());
    }
    // The module was built on *dm, so it is dropped here, while the company is being closed, and
    // not left to the fixture's destructor.
    void closing() override { cards.reset(); }

    lookupstandin::LookupStandIn standIn;
    std::unique_ptr<TdmIsikuKaardid> cards;
};

TEST_F(PensionCard, TheCardIsCheckedAgainstTheRegistryAndCorrected)
{
    standIn.setAnswer(
        kPensionPath, Xml(R"(<R><P CONTRIBUTION_BEGIN_DATE="20150601" Y_2010="N" Y_2014_2017="Y"/></R>)"));
    db::Query card(&dm->dbFirma, &cards->trIsikuKaardid);
    card.setSQL(QStringLiteral("select * from ISIKU_KAARDID where I_K_ID = 1"));
    card.Open();
    ui::ScriptedScope boxes;
    // Must be scripted before the call, which puts the question and acts on the reply within
    // itself.
    boxes->answer(ui::mrOk);
    EXPECT_TRUE(cards->CheckCardAgainstRegister(card, true, QStringLiteral("Isikukaart")));
    ASSERT_EQ(standIn.requests(kPensionPath).size(), 1);
    EXPECT_EQ(standIn.requests(kPensionPath)[0].value("PERSON_CODE"), QStringLiteral("49002020000"));
    // The box starts with the registry's text for the person and ends with the question; what
    // stands between is not compared.
    EXPECT_TRUE(boxes->last().text.startsWith(
        QStringLiteral("Isikukood '49002020000'\r\n\r\nIsik on kogumispensioniga liitunud.")));
    EXPECT_TRUE(boxes->last().text.endsWith(QStringLiteral("Isikukaardil andmed erinevad, korrigeerime?")));
    // The reply's "20150601" arrives as a date, and the "Y" of Y_2014_2017 as 1.
    EXPECT_EQ(card.FieldByName(QStringLiteral("KOG_PENS_ALATES"))->AsDate(), QDate(2015, 6, 1));
    EXPECT_EQ(card.FieldByName(QStringLiteral("KOG_PENS_ERI_2"))->AsInteger(), 1);
    // Gives up the edit of the row, so the test itself posts nothing.
    card.Cancel();
}

} // namespace pensionchecktest
