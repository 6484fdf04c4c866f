// Roads of a bookkeeper whose cards ask the outside registers: a partner's
// address split into its parts by the land board's gazetteer or, abroad, by
// a geocoder, and an employee's funded pension checked in the pension
// registry. The registers are the stand-in on 127.0.0.1, where the demo's
// tolvarini.ini points them.

#include "common/shell/owncontrols.h"
#include "tests/support/lookups/lookupstandin.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace lookupsroadtest
{
namespace
{

using lookupstandin::Json;
using lookupstandin::Xml;

// The services of the demo's installation at the stand-in while a road
// runs, and unset again after it.
class Services
{
public:
    Services() { lookupstandin::WriteServiceSettings(road::Demo::get().binDir(), standIn.url()); }
    ~Services() { lookupstandin::WriteServiceSettings(road::Demo::get().binDir(), QString()); }
    lookupstandin::LookupStandIn standIn;
};

// Two buildings of one street number: the user picks the second.
const QByteArray kGazetteer = R"({"addresses": [
 {"pikkaadress": "Harju maakond, Tallinn, Kesklinna linnaosa, Narva mnt 7", "maakond": "Harju maakond",
  "omavalitsus": "Tallinn", "asustusyksus": "Kesklinna linnaosa", "liikluspind": "Narva mnt",
  "aadress_nr": "7", "liikVal": "EHITISHOONE", "adr_id": "3301001"},
 {"pikkaadress": "Harju maakond, Tallinn, Kesklinna linnaosa, Narva mnt 7a", "maakond": "Harju maakond",
  "omavalitsus": "Tallinn", "asustusyksus": "Kesklinna linnaosa", "liikluspind": "Narva mnt",
  "aadress_nr": "7a", "liikVal": "EHITISHOONE", "adr_id": "3301002"}]})";

const QByteArray kNominatim = R"(<?xml version="1.0" encoding="UTF-8"?>
<searchresults><place place_id="1" class="building"><house_number>12</house_number>
<road>Mannerheimintie</road><city>Helsinki</city><postcode>00100</postcode><country>Suomi</country>
<country_code>fi</country_code></place></searchresults>)";

const QString kPartnerAddressSql = QStringLiteral(
    "SELECT AADR, AADR_1, AADR_2, AADR_CITY, AADR_COUNTY, AADR_POSTALCODE, AADR_COUNTRY_CODE, "
    "AADR_COUNTRY, AADR_PARSED_OK FROM PARTNER WHERE NIMI = '%1'");

QStringList texts(const QVariantList &row)
{
    QStringList list;
    for (const QVariant &v : row)
        list << v.toString().trimmed();
    return list;
}

// The address typed into the card and its button pressed, from the
// keyboard as the edit offers it.
void splitAddress(QWidget &card, const QString &address)
{
    road::clickInto(card, QStringLiteral("Aadress"));
    auto *edit = qobject_cast<TDBEditBtn *>(road::focused());
    ASSERT_TRUE(edit) << "the address is no edit with a button";
    road::type(address);
    road::press(Qt::Key_Return, Qt::ControlModifier);
}

// A new partner of the register: its name, what fill does on the card,
// and the card saved. The windows the card opens are answered after these.
void answerNewPartner(road::Boxes &boxes, const QString &name, const road::Boxes::Fill &fill)
{
    boxes.handle([](QWidget &list) {
        road::click(list, QStringLiteral("Lisa"));
        list.close();
    });
    boxes.handle([name, fill](QWidget &card) {
        road::clickInto(card, QStringLiteral("Nimi"));
        road::type(name);
        fill(card);
        road::click(card, QStringLiteral("Salvesta"));
    });
}

const QStringList kPartners = { QStringLiteral("Baasandmed"), QStringLiteral("Partnerid") };

} // namespace

TEST(RastelRoad, AnEstonianAddressIsSplitByTheGazetteerAndSavedWithThePartner)
{
    Services services;
    lookupstandin::LookupStandIn &standIn = services.standIn;
    standIn.setAnswer(lookupstandin::kGazetteerPath, Json(kGazetteer));
    standIn.setAnswer(lookupstandin::kPostalCodePath, Json("\"10117\""));
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    road::Boxes &boxes = rastel.boxes();

    QString parserTitle, gazetteerTitle, finalAddress, cardAddress;
    bool gazetteerChecked = false;
    QStringList shownRows, parts;
    const QString typed = QStringLiteral("Narva mnt 7a, Tallinn 10117");
    answerNewPartner(boxes, QStringLiteral("Narva Maantee Kohvik OÜ"), [&](QWidget &card) {
        splitAddress(card, typed);
        if (QWidget *edit = road::field(card, QStringLiteral("Aadress")))
            cardAddress = edit->property("text").toString();
    });
    // The parser: the land board's search, since the partner is Estonian.
    boxes.handle([&](QWidget &parser) {
        parserTitle = parser.windowTitle();
        if (auto *board = parser.findChild<QCheckBox *>(QStringLiteral("cbMaaAmetiOtsing")))
            gazetteerChecked = board->isChecked();
        road::click(parser, QStringLiteral("Otsi"));
        for (const char *name :
            { "edAddress_1", "edAddress_2", "edCity", "edCounty", "edPostalCode", "edCountryCode" })
            if (auto *edit = parser.findChild<QLineEdit *>(QLatin1String(name))) parts << edit->text();
        if (QWidget * final = parser.findChild<QWidget *>(QStringLiteral("lbFullAddressFinal")))
            finalAddress = final->property("text").toString();
        road::click(parser, QStringLiteral("Salvesta"));
    });
    // The gazetteer searches as it opens; the user picks the second building.
    boxes.handle([&](QWidget &gazetteer) {
        gazetteerTitle = gazetteer.windowTitle();
        QAbstractItemView &rows = *road::views(gazetteer).first();
        ASSERT_TRUE(road::waitFor([&] { return rows.model()->rowCount() == 2; }, 5000));
        shownRows = road::column(rows, QStringLiteral("Aadress"));
        const QModelIndex second = rows.model()->index(1, 0);
        QTest::mouseClick(rows.viewport(), Qt::LeftButton, Qt::NoModifier, rows.visualRect(second).center());
        road::click(gazetteer, QStringLiteral("OK"));
    });
    rastel.menu(kPartners);
    EXPECT_EQ(boxes.pending(), 0) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(parserTitle, QStringLiteral("Aadressi otsing / sisestamine"));
    EXPECT_TRUE(gazetteerChecked);
    EXPECT_EQ(gazetteerTitle, QStringLiteral("Maa-ameti aadressiotsing"));
    EXPECT_EQ(shownRows,
        (QStringList { QStringLiteral("Narva mnt 7, Kesklinna linnaosa, Tallinn, Harju maakond"),
            QStringLiteral("Narva mnt 7a, Kesklinna linnaosa, Tallinn, Harju maakond") }));
    // The postal code typed is cut out of what is sent (the blank before it
    // stays); the one of the picked building is asked by its identifier.
    ASSERT_EQ(standIn.requests(lookupstandin::kGazetteerPath).size(), 1);
    EXPECT_EQ(standIn.requests(lookupstandin::kGazetteerPath)[0].value(QStringLiteral("address")),
        QStringLiteral("Narva mnt 7a, Tallinn "));
    ASSERT_EQ(standIn.requests(lookupstandin::kPostalCodePath).size(), 1);
    EXPECT_EQ(standIn.requests(lookupstandin::kPostalCodePath)[0].value(QStringLiteral("adr_id")),
        QStringLiteral("3301002"));
    EXPECT_EQ(parts,
        (QStringList { "Narva mnt 7a", "Kesklinna linnaosa", "Tallinn", "Harju maakond", "10117", "EE" }));
    const QString joined = QStringLiteral("Narva mnt 7a, Kesklinna linnaosa, Tallinn, Harju maakond, 10117");
    EXPECT_EQ(finalAddress, joined);
    EXPECT_EQ(cardAddress, joined);

    const auto rows = rastel.companyRows(kPartnerAddressSql.arg(QStringLiteral("Narva Maantee Kohvik")));
    ASSERT_EQ(rows.size(), 1) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(texts(rows[0]),
        (QStringList { joined, "Narva mnt 7a", "Kesklinna linnaosa", "Tallinn", "Harju maakond", "10117",
            "EE", "", "1" }));
}

TEST(RastelRoad, AFinnishPartnersAddressIsSplitByTheGeocoder)
{
    Services services;
    lookupstandin::LookupStandIn &standIn = services.standIn;
    standIn.setAnswer(lookupstandin::kNominatimPath, Xml(kNominatim));
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    road::Boxes &boxes = rastel.boxes();

    bool gazetteerChecked = true;
    QString street;
    answerNewPartner(boxes, QStringLiteral("Helsingin Kahvila Oy"), [&](QWidget &card) {
        road::clickInto(card, QStringLiteral("Riik"));
        road::type(QStringLiteral("FI"));
        road::press(Qt::Key_Tab);
        splitAddress(card, QStringLiteral("Mannerheimintie 12 B 5, Helsinki"));
    });
    boxes.handle([&](QWidget &parser) {
        if (auto *board = parser.findChild<QCheckBox *>(QStringLiteral("cbMaaAmetiOtsing")))
            gazetteerChecked = board->isChecked();
        road::click(parser, QStringLiteral("Otsi"));
        if (auto *edit = parser.findChild<QLineEdit *>(QStringLiteral("edAddress_1"))) street = edit->text();
        road::click(parser, QStringLiteral("Salvesta"));
    });
    rastel.menu(kPartners);
    EXPECT_EQ(boxes.pending(), 0) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(gazetteerChecked);
    // What the geocoder did not name stays at the end of the street line.
    EXPECT_EQ(street, QStringLiteral("Mannerheimintie 12 B 5"));
    ASSERT_EQ(standIn.requests(lookupstandin::kNominatimPath).size(), 1);
    EXPECT_EQ(standIn.requests(lookupstandin::kNominatimPath)[0].value(QStringLiteral("q")),
        QStringLiteral("Mannerheimintie 12 B 5, Helsinki"));
    // It named the house: the second geocoder is not asked.
    EXPECT_TRUE(standIn.requests(lookupstandin::kGooglePath).isEmpty());
    EXPECT_TRUE(standIn.requests(lookupstandin::kGazetteerPath).isEmpty());

    const auto rows = rastel.companyRows(kPartnerAddressSql.arg(QStringLiteral("Helsingin Kahvila")));
    ASSERT_EQ(rows.size(), 1) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(texts(rows[0]),
        (QStringList { "Mannerheimintie 12 B 5, Helsinki, 00100, Suomi", "Mannerheimintie 12 B 5", "",
            "Helsinki", "", "00100", "FI", "Suomi", "1" }));
}

} // namespace lookupsroadtest
