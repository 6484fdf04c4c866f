#include "common/services/geocoder.h"
#include "common/shell/helperfun.h"
#include "tests/common/services/lookups/lookupsite.h"

namespace geocodertest
{
namespace
{

using lookupstandin::kGooglePath;
using lookupstandin::kNominatimPath;
using lookupstandin::Xml;

// The street stands in a pedestrian element and the country code in small letters; the parser
// still has to give a street and "FI". The second place is there to be ignored: its road "Muu" may
// not turn up in a result.
const QByteArray kNominatimHouse = R"(<?xml version="1.0" encoding="UTF-8"?>
<searchresults querystring="x"><place place_id="1" class="building">
<house_number>12</house_number><pedestrian>Mannerheimintie</pedestrian><city_district>Etu-Töölö</city_district>
<suburb>Eteläinen</suburb><city>Helsinki</city><county>Helsingin seutukunta</county><postcode>00100</postcode>
<country>Suomi</country><country_code>fi</country_code></place>
<place place_id="2"><road>Muu</road></place></searchresults>)";

// A place without a house number, the gap that makes the parser ask the second geocoder.
const QByteArray kNominatimStreet = R"(<searchresults><place><road>Pärnu maantee</road><city>Tallinn</city>
<country_code>ee</country_code></place></searchresults>)";

// Well-formed XML without a place counts as "not found" and leads on to the second geocoder,
// unlike an empty body, which is a failure.
const QByteArray kNominatimNothing = R"(<searchresults querystring="x"/>)";

// Long and short names differ on purpose: the street is expected as "Pärnu maantee", not "Pärnu
// mnt", while the country gives both "Eesti" and the code "EE". The 99 in the second result must
// never be used.
const QByteArray kGoogle = R"(<GeocodeResponse><status>OK</status><result><type>street_address</type>
<address_component><long_name>10</long_name><short_name>10</short_name><type>street_number</type></address_component>
<address_component><long_name>Pärnu maantee</long_name><short_name>Pärnu mnt</short_name><type>route</type></address_component>
<address_component><long_name>Kesklinn</long_name><short_name>Kesklinn</short_name><type>sublocality</type><type>political</type></address_component>
<address_component><long_name>Tallinn</long_name><short_name>Tallinn</short_name><type>locality</type></address_component>
<address_component><long_name>Harju maakond</long_name><short_name>Harju maakond</short_name><type>administrative_area_level_1</type></address_component>
<address_component><long_name>10148</long_name><short_name>10148</short_name><type>postal_code</type></address_component>
<address_component><long_name>Eesti</long_name><short_name>EE</short_name><type>country</type></address_component>
</result><result><address_component><short_name>99</short_name><type>street_number</type></address_component></result>
</GeocodeResponse>)";

// The tests fill this by position, so the order of the members is part of every expected value.
struct Parts {
    QString full, code, country, street, district, city, county, postal;
    bool operator==(const Parts &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Parts;
// a failed comparison then shows readable fields.
void PrintTo(const Parts &p, std::ostream *os)
{
    *os << QStringList({ p.full, p.code, p.country, p.street, p.district, p.city, p.county, p.postal })
               .join(QStringLiteral(" | "))
               .toStdString();
}

class Geocoder : public lookupsite::LookupSuite
{
protected:
    // Starts from empty fields on each call, and lets an exception of ParseAddress through, which
    // the failure test relies on.
    Parts parse(const QString &text)
    {
        Parts p;
        parser.ParseAddress(
            text, p.full, p.code, p.country, p.street, p.district, p.city, p.county, p.postal);
        return p;
    }
    // Kept for the whole test, so later calls also show that an earlier address leaves nothing
    // behind.
    TdmAddressParser parser;
};

} // namespace

TEST_F(Geocoder, AnAddressWithItsHouseNumberIsSplitByTheFirstGeocoderAlone)
{
    // The typed text has a doubled comma and a lone "#". Both are gone from the expected street
    // line, and "00100" and "Helsinki" are not repeated there because the geocoder gave them back.
    standIn.setAnswer(kNominatimPath, Xml(kNominatimHouse));
    // Words the geocoder did not give back end the street line.
    EXPECT_EQ(parse(QStringLiteral("Mannerheimintie 12 B,, 7 #, 00100 Helsinki")),
        (Parts {
            "Mannerheimintie 12 B, 7, Etu-Töölö, Eteläinen, Helsinki, Helsingin seutukunta, 00100, Suomi",
            "FI", "Suomi", "Mannerheimintie 12 B, 7", "Etu-Töölö, Eteläinen", "Helsinki",
            "Helsingin seutukunta", "00100" }));
    // Has to be an ASSERT, as the next line reads element 0.
    ASSERT_EQ(standIn.requests(kNominatimPath).size(), 1);
    const lookupstandin::Request sent = standIn.requests(kNominatimPath)[0];
    EXPECT_EQ(sent.names(), (QStringList { "format", "addressdetails", "q" }));
    EXPECT_EQ(sent.value("q"), QStringLiteral("Mannerheimintie 12 B,, 7 #, 00100 Helsinki"));
    // The first answer already had a house number, so there was nothing left to ask.
    EXPECT_TRUE(standIn.requests(kGooglePath).isEmpty());
}

TEST_F(Geocoder, TheSecondGeocoderAddsTheHouseNumberOrEverythingTheFirstMissed)
{
    standIn.setAnswer(kGooglePath, Xml(kGoogle));
    TdmAddressParser::TGeocoded list;

    // Only the house number is taken over a place the first one found.
    standIn.setAnswer(kNominatimPath, Xml(kNominatimStreet));
    // The "&" and "?" would cut the query short if they went into the URL unescaped; the request
    // is checked below for the whole text.
    EXPECT_TRUE(parser.Geocode(QStringLiteral("Pärnu mnt 10 & Co?"), list));
    EXPECT_EQ(list,
        (TdmAddressParser::TGeocoded { { "road", "Pärnu maantee" }, { "city", "Tallinn" },
            { "country_code", "EE" }, { "house_number", "10" } }));
    ASSERT_EQ(standIn.requests(kGooglePath).size(), 1);
    const lookupstandin::Request sent = standIn.requests(kGooglePath)[0];
    EXPECT_EQ(sent.names(), (QStringList { "sensor", "language", "address" }));
    EXPECT_EQ(sent.value("address"), QStringLiteral("Pärnu mnt 10 & Co?"));
    EXPECT_EQ(sent.value("language"), QStringLiteral("et"));

    standIn.setAnswer(kNominatimPath, Xml(kNominatimNothing));
    // The geocoder knows house number 10 but not flat 4, so "10-4" splits: "10" is matched and the
    // remaining "-4" ends the street line.
    EXPECT_EQ(parse(QStringLiteral("Pärnu mnt 10-4, Tallinn")),
        (Parts { "Pärnu mnt 10 -4, Kesklinn, Tallinn, Harju maakond, 10148, Eesti", "EE", "Eesti",
            "Pärnu mnt 10 -4", "Kesklinn", "Tallinn", "Harju maakond", "10148" }));

    // Neither found it: the typed words are the street line.
    standIn.setAnswer(kGooglePath, Xml("<GeocodeResponse><status>ZERO_RESULTS</status></GeocodeResponse>"));
    // The list still holds the pairs of the earlier successful call, so finding it empty shows
    // that a miss clears it.
    EXPECT_FALSE(parser.Geocode(QStringLiteral("Kuskil"), list));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(parse(QStringLiteral("Kuskil  kaugel,,  1")),
        (Parts { "Kuskil kaugel, 1", "", "", "Kuskil kaugel, 1", "", "", "", "" }));
}

TEST_F(Geocoder, AGeocoderThatFailsStopsTheAnalysis)
{
    // The body is a good answer; the status alone has to make it fail.
    lookupstandin::Answer failed = Xml(kNominatimHouse);
    failed.status = 503;
    // The last column separates the two kinds of failure: a broken first answer must not be
    // covered up by asking the second geocoder (0), while a street without a number does get that
    // far (1).
    const struct {
        const char *what;
        lookupstandin::Answer nominatim, google;
        int googleAsked;
    } cases[] = {
        { "first: HTTP error", failed, Xml(kGoogle), 0 },
        { "first: not XML", Xml("{\"place\": 1}"), Xml(kGoogle), 0 },
        { "first: empty", Xml(""), Xml(kGoogle), 0 },
        { "second: not XML", Xml(kNominatimStreet), Xml("Over quota"), 1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Keeps the count of each row independent of the rows before it.
        standIn.clearRequests();
        standIn.setAnswer(kNominatimPath, c.nominatim);
        standIn.setAnswer(kGooglePath, c.google);
        EXPECT_THROW(parse(QStringLiteral("Pärnu mnt 10")), EAppError);
        EXPECT_EQ(standIn.requests(kGooglePath).size(), c.googleAsked);
    }
}

} // namespace geocodertest
