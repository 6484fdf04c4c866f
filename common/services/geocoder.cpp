/*
 * Splits a typed address into its parts with the help of two geocoding services. Geocode asks
 * Nominatim first and Google only when the first answer lacks a house number, and gathers both
 * answers as name and value pairs under Nominatim's names. ParseAddress then removes the words the
 * services recognised from the typed text and puts the remaining ones, such as an apartment
 * number, at the end of the street line. Either request can throw, and nothing here catches it.
 */
#include "common/services/geocoder.h"

#include "common/services/lookupservices.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/urlreader.h"

#include <QSet>

#include <pugixml.hpp>

TdmAddressParser *dmAddressParser = nullptr;

namespace
{

// The word separators of a typed address.
bool isDelimiter(QChar c)
{
    // A dot or a slash is not among them, so "12/3" stays one word.
    static const QString delimiters = QStringLiteral(",:; -_#");
    return delimiters.contains(c);
}

struct TPiece {
    QString text;
    bool word = false;
};

// Nothing is lost: the pieces joined again give the text. "Pikk 5-12" becomes "Pikk", " ", "5",
// "-", "12", with each separator a piece of its own.
QList<TPiece> piecesOf(const QString &text)
{
    QList<TPiece> pieces;
    QString word;
    for (const QChar c : text) {
        if (!isDelimiter(c)) {
            word += c;
            continue;
        }
        if (!word.isEmpty()) pieces.append({ word, true });
        word.clear();
        pieces.append({ QString(c), false });
    }
    if (!word.isEmpty()) pieces.append({ word, true });
    return pieces;
}

// One run of separators: the first blank, and each other separator unless
// it repeats the last one kept.
QString compactRun(const QString &run)
{
    QString out;
    bool blank = false;
    QChar last;
    for (const QChar c : run) {
        if (c == QLatin1Char(' ')) {
            if (!blank) out += c;
            blank = true;
        } else if (c != last) {
            out += c;
            last = c;
        }
    }
    return out;
}

void loadXml(pugi::xml_document &document, const QString &address)
{
    QByteArray reply;
    WinInetHelper_GetURLData(address, reply);
    // load_buffer copies the bytes, so the document stays valid after reply is gone.
    const pugi::xml_parse_result parsed = document.load_buffer(reply.constData(), size_t(reply.size()));
    if (!parsed || !document.document_element())
        throw EAppError(
            _("Aadressi %1 vastus ei ole XML: %2")
                .arg(address, QString::fromUtf8(reply.isEmpty() ? "tühi vastus" : parsed.description())));
}

QString textOf(pugi::xml_node node)
{
    return QString::fromUtf8(node.child_value());
}

bool hasChildElement(pugi::xml_node node)
{
    // Text and blanks between the tags do not count, so an answer with an empty root element means
    // nothing was found.
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element) return true;
    return false;
}

} // namespace

QString GeocodedValue(const TdmAddressParser::TGeocoded &list, const QString &name)
{
    // The first entry of a name wins when the list holds several; a missing name gives an empty
    // string.
    for (const auto &entry : list)
        if (entry.first == name) return entry.second;
    return QString();
}

QString JoinAddressParts(const QStringList &parts)
{
    QStringList kept;
    for (const QString &part : parts)
        if (!part.isEmpty()) kept << part;
    return kept.join(QStringLiteral(", "));
}

TdmAddressParser::TdmAddressParser(QObject *owner)
    : QObject(owner)
{
    setObjectName(QStringLiteral("dmAddressParser"));
    // The first instance becomes the global one; a later one does not replace it, and the
    // destructor clears the pointer only for the instance it points to.
    if (!dmAddressParser) dmAddressParser = this;
}

TdmAddressParser::~TdmAddressParser()
{
    if (dmAddressParser == this) dmAddressParser = nullptr;
}

// True when either service found something. If Google's status is not OK, the entries from
// Nominatim stay in the list and decide the result. An exception from the first request also means
// that the second is not made.
bool TdmAddressParser::Geocode(const QString &text, TGeocoded &list)
{
    list.clear();
    bool found = false;
    bool houseNumber = false;
    {
        pugi::xml_document document;
        loadXml(document,
            services::LookupServiceUrl(services::kNominatimUrlKey, "Aadressi geokodeerija (Nominatim)")
                + QStringLiteral("/search?format=xml&addressdetails=1&q=") + services::QueryComponent(text));
        const pugi::xml_node root = document.document_element();
        if (hasChildElement(root)) {
            found = true;
            // Only the first place of the answer is read.
            for (pugi::xml_node part : root.child("place").children()) {
                if (part.type() != pugi::node_element) continue;
                QString name = QString::fromUtf8(part.name());
                QString value = textOf(part);
                if (name == QLatin1String("country_code")) value = value.toUpper();
                // ParseAddress looks up the street as "road" only, so a pedestrian street is
                // stored under that name.
                if (name == QLatin1String("pedestrian")) name = QStringLiteral("road");
                if (name == QLatin1String("house_number")) houseNumber = true;
                list.append({ name, value });
            }
        }
    }
    if (found && houseNumber) return true;

    pugi::xml_document document;
    loadXml(document,
        services::LookupServiceUrl(services::kGoogleGeocodeUrlKey, "Aadressi geokodeerija (Google)")
            + QStringLiteral("/maps/api/geocode/xml?sensor=false&language=et&address=")
            + services::QueryComponent(text));
    const pugi::xml_node root = document.document_element();
    if (textOf(root.child("status")) != QLatin1String("OK")) return found;
    const bool firstFound = found;
    for (pugi::xml_node component : root.child("result").children("address_component")) {
        const QString type = textOf(component.child("type"));
        const QString shortName = textOf(component.child("short_name"));
        if (type == QLatin1String("street_number")) {
            list.append({ QStringLiteral("house_number"), shortName });
            continue;
        }
        // When Nominatim already found the place, Google adds just the house number; its other
        // parts would duplicate entries in the list.
        if (firstFound) continue;
        static const std::pair<const char *, const char *> names[]
            = { { "route", "road" }, { "sublocality", "suburb" }, { "locality", "city" },
                  { "administrative_area_level_1", "county" }, { "postal_code", "postcode" } };
        for (const auto &[google, ours] : names)
            if (type == QLatin1String(google)) list.append({ QString::fromLatin1(ours), shortName });
        if (type == QLatin1String("country")) {
            list.append({ QStringLiteral("country_code"), shortName });
            if (pugi::xml_node longName = component.child("long_name"))
                list.append({ QStringLiteral("country"), textOf(longName) });
        }
    }
    return true;
}

void TdmAddressParser::ParseAddress(const QString &text, QString &fullAddress, QString &countryCode,
    QString &country, QString &street, QString &district, QString &city, QString &county, QString &postalCode)
{
    TGeocoded list;
    Geocode(text, list);

    // The words of all values count, in upper case and in any order, including those of entries
    // that ParseAddress does not return.
    QSet<QString> known;
    for (const auto &entry : list)
        for (const TPiece &piece : piecesOf(entry.second))
            if (piece.word) known.insert(piece.text.toUpper());

    // What is left of the typed text: its other words with the separators
    // between them.
    QList<TPiece> rest;
    // Separators are all kept, even around dropped words, so two remaining words cannot run
    // together.
    for (const TPiece &piece : piecesOf(text))
        if (!piece.word || !known.contains(piece.text.toUpper())) rest.append(piece);
    QString left;
    QString run;
    for (const TPiece &piece : rest) {
        if (!piece.word) {
            run += piece.text;
            continue;
        }
        // A run is written only when a word follows, which drops trailing separators. With "Pikk",
        // "5" and "Tallinn" known, "Pikk 5-12, Tallinn" leaves " -12", the blank goes below, and
        // the street becomes "Pikk 5 -12".
        left += compactRun(run) + piece.text;
        run.clear();
    }
    // A separator left before the first word is kept but not its blank: the
    // street line puts one of its own in front.
    while (left.startsWith(QLatin1Char(' ')))
        left.remove(0, 1);

    const auto value = [&list](const char *name) { return GeocodedValue(list, QLatin1String(name)); };
    QStringList streetLine;
    // When the services found nothing, the whole typed text is left over and ends up in the
    // street, so the input is not lost.
    for (const QString &part : { value("road"), value("house_number"), left })
        if (!part.isEmpty()) streetLine << part;
    street = streetLine.join(QLatin1Char(' '));
    district = JoinAddressParts({ value("city_district"), value("suburb") });
    city = value("city");
    county = value("county");
    postalCode = value("postcode");
    countryCode = value("country_code");
    country = value("country");
    // The street already contains the leftover words, so they reach the full address too; the
    // country code is left out.
    fullAddress = JoinAddressParts({ street, district, city, county, postalCode, country });
}
