#include "tests/support/businessregister/registerstandin.h"

#include "common/businessregister/ariregapi.h"
#include "common/businessregister/ariregcompleter.h"
#include "common/dbcore/inifiles.h"

namespace registerstandin
{

Answer Soap(const QByteArray &envelope, int status)
{
    Answer answer = webstandin::Xml(envelope);
    answer.status = status;
    return answer;
}

RegisterStandIn::RegisterStandIn()
    : HttpStandIn("text/xml; charset=utf-8")
{
}

namespace
{

// Null gives no element at all, while "" gives an empty one. The ampersand is escaped first: in
// the other order the one in "&lt;" would be escaped again, to "&amp;lt;".
QByteArray element(const QByteArray &prefix, const char *name, const char *value)
{
    if (!value) return QByteArray();
    QByteArray text = QByteArray(value).replace('&', "&amp;").replace('<', "&lt;");
    return "<" + prefix + name + ">" + text + "</" + prefix + name + ">";
}

} // namespace

QByteArray SoapAnswer(const QList<Company> &companies, int found, Style style)
{
    const bool prefixed = style == Style::Prefixed;
    // Goes before the names in the answer's content. The response wrapper is written with ns: in
    // every style, so xmlns:ns is declared in every style too.
    const QByteArray p = prefixed ? "ns:" : "";
    QByteArray items;
    for (const Company &c : companies) {
        QByteArray item = element(p, "nimi", c.name) + element(p, "ariregistri_kood", c.code)
            + element(p, "kmkr_nr", c.vat) + element(p, "ettevotja_staatus", c.status)
            + element(p, "ettevotja_staatus_tekstina", c.statusText);
        // With withAddress true and every address text null, the address element is still there,
        // but empty.
        if (c.withAddress)
            item += "<" + p + "ettevotja_aadress>" + element(p, "asukoht_ettevotja_aadressis", c.street)
                + element(p, "asukoha_ehak_kood", c.placeCode) + element(p, "asukoha_ehak_tekstina", c.place)
                + element(p, "indeks_ettevotja_aadressis", c.postal) + element(p, "ads_adr_id", c.adsId)
                + element(p, "ads_normaliseeritud_taisaadress", c.fullAddress) + "</" + p
                + "ettevotja_aadress>";
        item += element(p, "info_kohustuse_taitmise_kohta", "true") + element(p, "maksuvola_info", "false");
        items += "<" + p + (prefixed ? "item xsi:type=\"ns:rekvisiidid_ettevote\">" : "item>") + item + "</"
            + p + "item>";
    }
    // The count can differ from the list: two companies with found 50 report 50, and found 0
    // reports 0; only a negative value falls back to the list's size.
    const QByteArray count = QByteArray::number(found < 0 ? companies.size() : found);
    const QByteArray kehaOpen = style == Style::Bare
        ? QByteArray("<keha>")
        : "<" + p + "keha xsi:type=\"ns:ettevotja_rekvisiidid_vastus\">";
    const QByteArray kehaClose = "</" + p + "keha>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:ns=\""
        + QByteArray(kProducerNamespace)
        + "\">\n <SOAP-ENV:Body>\n  <ns:ettevotja_rekvisiidid_response>\n   <" + p + "paring><" + p
        + "ariregistri_kood>1</" + p + "ariregistri_kood></" + p + "paring>\n   " + kehaOpen + "<" + p
        + "ettevotjad>" + items + "</" + p + "ettevotjad><" + p + "leitud_ettevotjate_arv>" + count + "</" + p
        + "leitud_ettevotjate_arv>" + kehaClose
        + "\n  </ns:ettevotja_rekvisiidid_response>\n </SOAP-ENV:Body>\n</SOAP-ENV:Envelope>\n";
}

QByteArray SoapFault(const QByteArray &faultString)
{
    // The text goes in unescaped, so markup characters in it must arrive already escaped.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
           "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>"
        + faultString + "</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

void WriteRegisterSettings(const QString &folder, const QString &base)
{
    TIniFile ini(folder + QStringLiteral("/") + IniFileName);
    // An empty base is tested for because appending kSoapPath to it would leave a path without a
    // host, not an unset address.
    ini.WriteString(
        IniSectionMain, IniKeyAriregisterURL, base.isEmpty() ? QString() : base + QLatin1String(kSoapPath));
    ini.WriteString(IniSectionMain, IniKeyAriregisterNimeruum, QLatin1String(kProducerNamespace));
    ini.WriteString(IniSectionMain, IniKeyAriregisterNimeotsinguURL, base);
}

} // namespace registerstandin
