#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

// Splits an address of any country into its parts with the help of two
// public geocoders: OpenStreetMap's Nominatim first, Google's geocoding
// service when Nominatim found nothing or no house number. Their
// addresses are the installation's settings NominatimURL and
// GoogleGeocodeURL (lookupservices.h).
class TdmAddressParser : public QObject
{
    Q_OBJECT
public:
    // The components a geocoder named, in its order: house_number, road,
    // city_district, suburb, city, county, postcode, country_code,
    // country and what else Nominatim names.
    using TGeocoded = QList<QPair<QString, QString>>;

    explicit TdmAddressParser(QObject *owner = nullptr);
    ~TdmAddressParser() override;

    // The parts of the typed address. Words the geocoders did not give back
    // (an apartment, a building's letter) stay at the end of the street line.
    void ParseAddress(const QString &text, QString &fullAddress, QString &countryCode, QString &country,
        QString &street, QString &district, QString &city, QString &county, QString &postalCode);
    // Fills the list: true when a geocoder found the address. A geocoder
    // that cannot be reached, or answers with what is not XML, raises; the
    // second is then not asked.
    bool Geocode(const QString &text, TGeocoded &list);
};

// The program's module, made on first use; null before and after.
extern TdmAddressParser *dmAddressParser;

// The first value of the name in the list, empty when it has none.
QString GeocodedValue(const TdmAddressParser::TGeocoded &list, const QString &name);
// The non-empty parts joined with ", ".
QString JoinAddressParts(const QStringList &parts);
