#pragma once

#include <QString>

class TdmIsikuKaardid;

// The outside services that fill addresses and pension data: where they
// answer, and the wiring that hands them to the register windows.
//
// Their addresses are settings of the installation, in section "Main" of
// tolvarini.ini, never constants of the program: the land board's address
// gazetteer and its postal-code service, the two public geocoders and the
// pension registry. Each is the scheme, host and port (and a folder, when
// the service sits below one); the request adds its own path.
namespace services
{

inline constexpr char kGazetteerUrlKey[] = "MaaAmetAadressOtsingURL";
inline constexpr char kPostalCodeUrlKey[] = "MaaAmetPostiIndeksURL";
inline constexpr char kNominatimUrlKey[] = "NominatimURL";
inline constexpr char kGoogleGeocodeUrlKey[] = "GoogleGeocodeURL";
inline constexpr char kPensionRegistryUrlKey[] = "KogumisPensionURL";

// The address under the key without a trailing "/"; EAppError naming the
// service (what) and the key when none is set.
QString LookupServiceUrl(const char *key, const char *what);

// The text as one query component: UTF-8, every byte outside the
// unreserved characters percent-encoded, so "&", "#", "?", "=" and "+" in
// a typed text stay part of the value.
QString QueryComponent(const QString &text);

// Puts the address parser behind the partner and place cards' address
// buttons, and the pension registry behind the employee cards' pension
// check (into the employee card module when one exists, and into every one
// made later through MakePensionAware).
void InstallLookupServices();
// Gives the employee card module the registry's question and its
// description for the user.
void MakePensionAware(TdmIsikuKaardid &cards);
} // namespace services
