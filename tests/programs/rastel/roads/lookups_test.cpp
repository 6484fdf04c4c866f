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

namespace lookupsroadtest
{
namespace
{

// The demo's employee Mari Tamm, whose card tells nothing of her funded
// pension yet.
QString marisCode(road::Rastel &rastel)
{
    return rastel
        .companyRows(
            QStringLiteral("SELECT ISIKUKOOD FROM ISIKU_KAARDID WHERE PERENIMI = 'Tamm' AND STATE = 0"))
        .value(0)
        .value(0)
        .toString()
        .trimmed();
}

// A box's text line by line, whichever line ends it shows.
QString lines(QString text)
{
    return text.remove(QLatin1Char('\r'));
}

// Her card, opened from the list of the person cards.
QWidget *openMarisCard(road::Rastel &rastel)
{
    rastel.boxes().handle([](QWidget &list) {
        QAbstractItemView &rows = *road::views(list).first();
        ASSERT_TRUE(road::waitFor([&] { return rows.model()->rowCount() > 0; }, 5000));
        const int at = road::column(rows, QStringLiteral("Perenimi")).indexOf(QStringLiteral("Tamm"));
        ASSERT_GE(at, 0);
        const QModelIndex cell = rows.model()->index(at, 0);
        QTest::mouseClick(rows.viewport(), Qt::LeftButton, Qt::NoModifier, rows.visualRect(cell).center());
        road::click(list, QStringLiteral("Ava"));
    });
    rastel.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Töötajate isikukaardid"),
        QStringLiteral("Ava (otsi)") });
    return rastel.activeWindow();
}

} // namespace

TEST(RastelRoad, TheEmployeeCardsPensionCheckShowsTheRegistrysAnswerAndCorrectsTheCard)
{
    Services services;
    lookupstandin::LookupStandIn &standIn = services.standIn;
    standIn.setAnswer(lookupstandin::kPensionPath,
        Xml(R"(<?xml version="1.0"?><RESPONSE><PERSON CONTRIBUTION_BEGIN_DATE="20210301" Y_2010="N"
            Y_2014_2017="Y"/></RESPONSE>)"));
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    road::Boxes &boxes = rastel.boxes();
    const QString code = marisCode(rastel);
    ASSERT_EQ(code.size(), 11);
    QWidget *card = openMarisCard(rastel);
    ASSERT_TRUE(card) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(boxes.pending(), 0) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    boxes.clearSeen();

    const QString answer = QStringLiteral(
        "Isikukood '%1'\r\n\r\n"
        "Isik on kogumispensioniga liitunud.\r\n"
        "* maksete kinnipidamise algus: 01.03.2021\r\n\r\n"
        "Isik ei ole esitanud avaldust kogumispensioni maksete jätkamiseks 2010 aastal.\r\n\r\n"
        "Isik on esitanud avalduse kogumispensioni makse määra ajutiseks tõstmiseks aastatel "
        "2014-2017\r\n\r\n"
        "Isikukaardil andmed erinevad")
                               .arg(code);
    // Looked at only, the card is told to differ.
    boxes.answer(QStringLiteral("OK"));
    road::click(*card, QStringLiteral("?"));
    ASSERT_EQ(boxes.seen().size(), 1);
    EXPECT_EQ(lines(boxes.seen()[0].text), lines(answer + QLatin1Char('!')));
    ASSERT_EQ(standIn.requests(lookupstandin::kPensionPath).size(), 1);
    EXPECT_EQ(standIn.requests(lookupstandin::kPensionPath)[0].value(QStringLiteral("PERSON_CODE")), code);

    // Being changed, it takes the registry's answer, and keeps it saved.
    boxes.answer(QStringLiteral("Ok"),
        [](QWidget &reason) { road::click(reason, QStringLiteral("Andmete muutumine / täiendamine")); });
    road::click(*card, QStringLiteral("Muuda"));
    boxes.clearSeen();
    boxes.answer(QStringLiteral("OK"));
    road::click(*card, QStringLiteral("?"));
    ASSERT_EQ(boxes.seen().size(), 1);
    EXPECT_EQ(lines(boxes.seen()[0].text), lines(answer + QStringLiteral(", korrigeerime?")));
    // A change of the card says from when and on what grounds.
    road::clickInto(*card, QStringLiteral("Muudatused jõustuvad alates"));
    road::type(QStringLiteral("01.03.2021"));
    road::clickInto(*card, QStringLiteral("Muudatuste alusdokumendid"));
    road::type(QStringLiteral("Pensioniregistri vastus"));
    road::click(*card, QStringLiteral("Salvesta"));
    EXPECT_EQ(boxes.pending(), 0) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    const auto saved = rastel.companyRows(QStringLiteral(
        "SELECT KOG_PENS_ALATES, KOG_PENS_KUNI, KOG_PENS_ERI_1, KOG_PENS_ERI_2 FROM ISIKU_KAARDID "
        "WHERE ISIKUKOOD = '%1' AND STATE = 0")
                                              .arg(code));
    ASSERT_EQ(saved.size(), 1) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(saved[0][0].toDate(), QDate(2021, 3, 1));
    EXPECT_TRUE(saved[0][1].isNull());
    EXPECT_EQ(saved[0][2].toInt(), 0);
    EXPECT_EQ(saved[0][3].toInt(), 1);
}

} // namespace lookupsroadtest
