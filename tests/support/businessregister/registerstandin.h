#pragma once

// A stand-in on 127.0.0.1 of the business register: its SOAP service (a
// POST to kSoapPath) and its name completion (a GET of kCompletionPath), the
// tests' web server, whose answers are XML unless they say otherwise.

#include "tests/support/web/httpstandin.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace registerstandin
{

inline constexpr char kSoapPath[] = "/cgi-bin/consumer_proxy";
inline constexpr char kCompletionPath[] = "/autocomplete.py";
inline constexpr char kProducerNamespace[] = "urn:tolvar-test:arireg";

using webstandin::Answer;
using webstandin::Json;
using webstandin::Request;

// An XML answer with the status.
Answer Soap(const QByteArray &envelope, int status = 200);

class RegisterStandIn : public webstandin::HttpStandIn
{
public:
    // url() is the base of both settings.
    RegisterStandIn();
};

// One company of a SOAP answer; a null text leaves its element out, and
// withAddress false the whole ettevotja_aadress.
struct Company {
    const char *name = nullptr;
    const char *code = nullptr;
    const char *vat = nullptr;
    const char *status = nullptr;
    const char *statusText = nullptr;
    bool withAddress = true;
    const char *street = nullptr;
    const char *place = nullptr;
    const char *postal = nullptr;
    const char *placeCode = nullptr;
    const char *adsId = nullptr;
    const char *fullAddress = nullptr;
};

// How the answer's envelope is written.
enum class Style {
    // keha with attributes and the register's type attributes, elements
    // unqualified: as the register answers.
    Plain,
    // Every element of the answer under a prefix of the producer's
    // namespace, keha and each item with attributes.
    Prefixed,
    // No attribute on any element, none prefixed.
    Bare,
};

// The envelope of an ettevotja_rekvisiidid answer: the request's echo, the
// companies and the count found (-1: as many as there are companies).
QByteArray SoapAnswer(const QList<Company> &companies, int found = -1, Style style = Style::Plain);
// A SOAP fault with the text.
QByteArray SoapFault(const QByteArray &faultString);

// Writes the three settings of the register into tolvarini.ini of the
// program folder: the SOAP address (base + kSoapPath), the producer
// namespace and the name completion's base. An empty base leaves the two
// addresses unset.
void WriteRegisterSettings(const QString &folder, const QString &base);

} // namespace registerstandin
