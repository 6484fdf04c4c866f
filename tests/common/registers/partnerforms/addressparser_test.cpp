/*
 * Checks how a one-line address is cut into parts and joined again, first by the plain functions
 * and then through the address dialog working on a partner's row. The fixture stores a partner
 * whose parts are already split and makes it the current row of the shared partner query. Each
 * dialog test queues a script and then starts the parse, which opens the dialog; the script acts
 * as the user and closes it. What the dialog wrote is read from the fields of the same query.
 */
#include "common/dbcore/preferences.h"
#include "common/masterdata/partners.h"
#include "common/registers/addressparser.h"
#include "common/registers/partneredit.h"
#include "common/registers/registerlinks.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "tests/common/registers/partnerforms/formsite.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using registers::TAddressParts;

namespace addressparsertest
{

// An empty joined differs from nullptr: it expects an empty line, as for the text made of commas
// alone.
struct SplitCase {
    const char *text;
    TAddressParts parts;
    const char *joined; // nullptr: the text itself
};

} // namespace addressparsertest

TEST(AddressSplitting, SplitsEstonianStyleAddressesIntoTheirParts)
{
    using addressparsertest::SplitCase;
    // The parts stand as two lines, city, county, postal code, country code and country name;
    // those left out are empty. A county is enough to give EE, as with Harju maakond. Joining
    // drops Eesti but keeps a foreign country by its Estonian name, so Finland comes back as
    // Soome, or by its code when it has no name, as with US.
    const SplitCase cases[] = {
        { "Pärnu mnt 10, Tallinn, Harju maakond, 10148",
            { QStringLiteral("Pärnu mnt 10"), {}, QStringLiteral("Tallinn"), QStringLiteral("Harju maakond"),
                QStringLiteral("10148"), QStringLiteral("EE"), QStringLiteral("Eesti") },
            nullptr },
        // Between the street and the city, the rest; the country last.
        { "Mäe 5, Kuusalu küla, Kuusalu vald, Harjumaa, 74601, Eesti",
            { QStringLiteral("Mäe 5"), QStringLiteral("Kuusalu küla"), QStringLiteral("Kuusalu vald"),
                QStringLiteral("Harjumaa"), QStringLiteral("74601"), QStringLiteral("EE"),
                QStringLiteral("Eesti") },
            "Mäe 5, Kuusalu küla, Kuusalu vald, Harjumaa, 74601" },
        // A postal code before the city.
        { "Mannerheimintie 1,  00100 Helsinki , Finland",
            { QStringLiteral("Mannerheimintie 1"), {}, QStringLiteral("Helsinki"), {},
                QStringLiteral("00100"), QStringLiteral("FI"), QStringLiteral("Soome") },
            "Mannerheimintie 1, Helsinki, 00100, Soome" },
        { "Main St 3, Springfield, US",
            { QStringLiteral("Main St 3"), {}, QStringLiteral("Springfield"), {}, {}, QStringLiteral("US"),
                {} },
            nullptr },
        // No county and no country: not taken for Estonian.
        { "Riia 2, Tartu", { QStringLiteral("Riia 2"), {}, QStringLiteral("Tartu") }, nullptr },
        { "Narva mnt 5", { QStringLiteral("Narva mnt 5") }, nullptr },
        { " ,  , ", {}, "" },
    };
    for (const SplitCase &c : cases) {
        SCOPED_TRACE(c.text);
        const TAddressParts parts = registers::SplitAddress(QString::fromUtf8(c.text));
        EXPECT_EQ(parts.Line1, c.parts.Line1);
        EXPECT_EQ(parts.Line2, c.parts.Line2);
        EXPECT_EQ(parts.City, c.parts.City);
        EXPECT_EQ(parts.County, c.parts.County);
        EXPECT_EQ(parts.PostalCode, c.parts.PostalCode);
        EXPECT_EQ(parts.CountryCode, c.parts.CountryCode);
        EXPECT_EQ(parts.Country, c.parts.Country);
        // Joins the parts just found, so a case without its own joined text must come back
        // unchanged from the split.
        EXPECT_EQ(registers::JoinAddress(parts), QString::fromUtf8(c.joined ? c.joined : c.text));
    }
}

namespace addressparsertest
{

class AddressParser : public PartnerFormsSuite
{
protected:
    void SetUp() override
    {
        PartnerFormsSuite::SetUp();
        // A fatal failure in the base SetUp returns only from that call, so it has to be looked
        // for here before the database is used.
        if (HasFatalFailure()) return;
        partnerId = addPartner(QStringLiteral("Aadressiga"), 0,
            QStringLiteral("AADR, AADR_1, AADR_CITY, AADR_COUNTRY_CODE, AADR_PARSED_OK"),
            QStringLiteral("'Vana 1, Tartu', 'Vana 1', 'Tartu', 'EE', 1"));
        showPartner(partnerId);
    }
    // The dialog is bound to a field of this same query, so its changes can be read here as soon
    // as Parse returns.
    db::Query &partner() const { return md->Partners->quPartner; }
    QString text(const char *field) const { return partner().FieldByName(QLatin1String(field))->AsString(); }
    // Parses the row's AADR as the partner card would, the dialog driven by
    // the script: true on OK.
    bool parse(
        const QString &typed, bool splitEE, bool split, const ui::ScriptedUiService::DialogScript &script)
    {
        // The script must be queued first, because Parse does not return until the dialog is
        // closed.
        boxes->answerModal(script);
        TdlgAddressSplit parser;
        parser.BindFields(*partner().FieldByName(QStringLiteral("AADR")));
        return parser.Parse(typed, splitEE, 0, split);
    }

    int partnerId = 0;
};

} // namespace addressparsertest

using addressparsertest::AddressParser;

TEST_F(AddressParser, AnAddressSplitAtOnceIsWrittenWithItsParts)
{
    EXPECT_TRUE(
        parse(QStringLiteral("Pärnu mnt 10, Tallinn, Harju maakond, 10148"), true, false, [](QDialog &d) {
            auto &form = dynamic_cast<TdlgAddressSplit &>(d);
            EXPECT_TRUE(form.Split());
            EXPECT_EQ(form.edLinn->text(), QStringLiteral("Tallinn"));
            form.btOk->click();
        }));
    EXPECT_EQ(text("AADR"), QStringLiteral("Pärnu mnt 10, Tallinn, Harju maakond, 10148"));
    EXPECT_EQ(text("AADR_1"), QStringLiteral("Pärnu mnt 10"));
    EXPECT_EQ(text("AADR_CITY"), QStringLiteral("Tallinn"));
    EXPECT_EQ(text("AADR_COUNTY"), QStringLiteral("Harju maakond"));
    EXPECT_EQ(text("AADR_POSTALCODE"), QStringLiteral("10148"));
    EXPECT_EQ(text("AADR_COUNTRY_CODE"), QStringLiteral("EE"));
    EXPECT_EQ(text("AADR_PARSED_OK"), QStringLiteral("1"));
}

TEST_F(AddressParser, EachKindOfAddressIsSplitAtOnceOnlyByItsOwnPreference)
{
    // Tartumaa marks the first address as Estonian, so splitEE decides for it; the Finnish one
    // follows split. Each address is tried with the other preference alone as well, which must not
    // split it.
    const struct {
        const char *text;
        bool splitEE, split, expected;
    } cases[] = {
        { "Riia 2, Tartu, Tartumaa", true, false, true },
        { "Riia 2, Tartu, Tartumaa", false, true, false },
        { "Mannerheimintie 1, 00100 Helsinki, Finland", true, false, false },
        { "Mannerheimintie 1, 00100 Helsinki, Finland", false, true, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Starts as the opposite of what is expected, so a case whose script never ran would fail.
        bool split = !c.expected;
        parse(QString::fromUtf8(c.text), c.splitEE, c.split, [&split](QDialog &d) {
            split = dynamic_cast<TdlgAddressSplit &>(d).Split();
            // Rejecting leaves the row as it was, so each case starts from the same stored
            // address.
            d.reject();
        });
        EXPECT_EQ(split, c.expected);
    }
    EXPECT_EQ(text("AADR"), QStringLiteral("Vana 1, Tartu")) << "cancelled: nothing written";
}

TEST_F(AddressParser, TheStoredPartsShowForTheStoredTextAndAChangedPartRewritesTheLine)
{
    // Both preferences are off, yet the dialog opens split: the text equals the stored AADR, whose
    // parts are marked as parsed.
    parse(QStringLiteral("Vana 1, Tartu"), false, false, [](QDialog &d) {
        auto &form = dynamic_cast<TdlgAddressSplit &>(d);
        EXPECT_TRUE(form.Split());
        EXPECT_EQ(form.edAadr1->text(), QStringLiteral("Vana 1"));
        EXPECT_EQ(form.edLinn->text(), QStringLiteral("Tartu"));
        // With all the text selected, the typed keys replace Tartu. Key events count as the user's
        // editing, whereas setText would not emit textEdited.
        form.edLinn->selectAll();
        QTest::keyClicks(form.edLinn, QStringLiteral("Elva"));
        EXPECT_EQ(form.edAadress->text(), QStringLiteral("Vana 1, Elva"));
        d.accept();
    });
    EXPECT_EQ(text("AADR"), QStringLiteral("Vana 1, Elva"));
    EXPECT_EQ(text("AADR_CITY"), QStringLiteral("Elva"));
    EXPECT_EQ(text("AADR_PARSED_OK"), QStringLiteral("1"));
}

TEST_F(AddressParser, ALineTypedAnewAndNotSplitLeavesNoStaleParts)
{
    // This text is not the stored one, so the old parts Vana 1 and Tartu do not belong to it and
    // must be emptied on accepting.
    parse(QStringLiteral("Uus 2, Pärnu"), false, false, [](QDialog &d) {
        auto &form = dynamic_cast<TdlgAddressSplit &>(d);
        EXPECT_FALSE(form.Split());
        EXPECT_TRUE(form.edLinn->text().isEmpty());
        d.accept();
    });
    EXPECT_EQ(text("AADR"), QStringLiteral("Uus 2, Pärnu"));
    EXPECT_TRUE(text("AADR_1").isEmpty());
    EXPECT_TRUE(text("AADR_CITY").isEmpty());
    EXPECT_EQ(text("AADR_PARSED_OK"), QStringLiteral("0"));

    // Stored parts, then a line typed over them in the dialog.
    parse(QStringLiteral("Uus 2, Pärnu"), false, false, [](QDialog &d) {
        auto &form = dynamic_cast<TdlgAddressSplit &>(d);
        // The row now holds this very text but is marked as not parsed, so the dialog opens
        // unsplit and the button has to split it.
        form.btTykelda->click();
        EXPECT_TRUE(form.Split());
        // The keys land at the end of the line. From the first change the parts no longer match
        // the text, so the split is given up at once.
        QTest::keyClicks(form.edAadress, QStringLiteral(" 3"));
        EXPECT_FALSE(form.Split());
        d.accept();
    });
    EXPECT_EQ(text("AADR"), QStringLiteral("Uus 2, Pärnu 3"));
    EXPECT_TRUE(text("AADR_CITY").isEmpty());
}

TEST_F(AddressParser, APartTooLongOrAnUnknownCountryKeepsTheDialogOpenAndTheRowAsItWas)
{
    // One character over the limit of 30 that the message names.
    const QString longCity(31, QLatin1Char('x'));
    const struct {
        QString city, code, error;
    } cases[] = {
        { longCity, QStringLiteral("EE"),
            QStringLiteral("Liiga pikk väärtus '%1': lubatud on kuni 30 märki").arg(longCity) },
        { QStringLiteral("Tartu"), QStringLiteral("XX"), QStringLiteral("Tundmatu riigi kood 'XX'") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        // Forgets the boxes of the previous case, so the count of one below is for this case
        // alone.
        boxes->clearShown();
        parse(QStringLiteral("Vana 1, Tartu"), false, false, [this, &c](QDialog &d) {
            auto &form = dynamic_cast<TdlgAddressSplit &>(d);
            // Queued inside the script, as the error box opens on the OK click while the address
            // dialog is still up.
            boxes->answer(ui::mrOk);
            form.edLinn->clear();
            QTest::keyClicks(form.edLinn, c.city);
            form.edRiigiKood->clear();
            QTest::keyClicks(form.edRiigiKood, c.code);
            form.btOk->click();
            // Accepting would have set the result to 1. The script then rejects the dialog itself,
            // or Parse would not return.
            EXPECT_EQ(d.result(), 0) << "still open";
            d.reject();
        });
        ASSERT_EQ(shownBoxes().size(), 1);
        EXPECT_TRUE(shownBoxes().first().contains(c.error)) << shownBoxes().first().toStdString();
        EXPECT_EQ(text("AADR"), QStringLiteral("Vana 1, Tartu"));
        EXPECT_EQ(text("AADR_CITY"), QStringLiteral("Tartu"));
        EXPECT_EQ(text("AADR_COUNTRY_CODE"), QStringLiteral("EE"));
    }
    // Drops any edit still open on the row, so none is carried into the fixture's teardown.
    partner().Cancel();
}

TEST_F(AddressParser, TheInstalledLinkParsesTheTextItIsGiven)
{
    registers::InstallPartnerWindows();
    // Queued directly, since this test goes through the installed link and not through the
    // fixture's parse.
    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TdlgAddressSplit &>(d);
        EXPECT_EQ(form.edAadress->text(), QStringLiteral("Vana 1, Tartu"));
        EXPECT_TRUE(form.Split());
        d.accept();
    });
    registers::Links().ParseAddressField(
        *partner().FieldByName(QStringLiteral("AADR")), QStringLiteral("Vana 1, Tartu"), false, false);
    EXPECT_EQ(text("AADR_CITY"), QStringLiteral("Tartu"));
}
