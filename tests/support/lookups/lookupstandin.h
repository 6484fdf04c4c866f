#pragma once

// A stand-in on 127.0.0.1 of the outside services that fill addresses and
// pension data (the land board's gazetteer and postal-code service, the two
// geocoders, the pension registry): the tests' web server, whose answers are
// JSON unless they say otherwise.

#include "tests/support/web/httpstandin.h"

#include <QString>

namespace lookupstandin
{

using webstandin::Answer;
using webstandin::Json;
using webstandin::Request;
using webstandin::Xml;

class LookupStandIn : public webstandin::HttpStandIn
{
public:
    // url() is the base every service's setting holds.
    LookupStandIn();
};

// The stand-in's paths of the services.
inline constexpr char kGazetteerPath[] = "/inaadress/gazetteer";
inline constexpr char kPostalCodePath[] = "/url/pi.php";
inline constexpr char kNominatimPath[] = "/search";
inline constexpr char kGooglePath[] = "/maps/api/geocode/xml";
inline constexpr char kPensionPath[] = "/ws/liitumiskontroll";

// Points every service of tolvarini.ini in the given program folder at the
// stand-in (an empty base leaves them unset).
void WriteServiceSettings(const QString &folder, const QString &base);

} // namespace lookupstandin
