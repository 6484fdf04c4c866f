#include "common/businessregister/ariregapi.h"

#include "common/dbcore/servicesettings.h"
#include "common/shell/conversions.h"
#include "common/shell/language.h"
#include "common/shell/urlreader.h"
#include "platform/db/field.h"

#include <QCoreApplication>

#include <pugixml.hpp>

#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

TdmAriregAPI *dmAriregAPI = nullptr;

namespace
{

TAriregAccountSource &accountSource()
{
    static TAriregAccountSource source;
    return source;
}

constexpr char kOperation[] = "ettevotja_rekvisiidid";

struct TFieldShape {
    const char *name;
    int size;
    bool visible;
    const char *label; // null: the field's name
    int width; // 0: from the size
};

const TFieldShape kFields[] = {
    { "nimi", 100, true, nullptr, 30 },
    { "ariregistri_kood", 11, true, nullptr, 9 },
    { "kmkr_nr", 12, true, nullptr, 12 },
    { "ettevotja_staatus", 1, false, nullptr, 0 },
    { "ettevotja_staatus_tekstina", 30, true, "ettevotja_staatus", 16 },
    { "asukoht_ettevotja_aadressis", 50, true, nullptr, 24 },
    { "asukoha_ehak_tekstina", 80, true, nullptr, 34 },
    { "indeks_ettevotja_aadressis", 10, true, "postiindeks", 0 },
    { "asukoha_ehak_kood", 10, false, nullptr, 0 },
    { "teabesysteemi_link", 100, false, nullptr, 0 },
    { "ads_adr_id", 10, false, nullptr, 0 },
    { "ads_normaliseeritud_taisaadress", 150, true, nullptr, 50 },
};

// The company's own values, then those of its address.
const char *const kCompanyValues[]
    = { "nimi", "ariregistri_kood", "kmkr_nr", "ettevotja_staatus", "ettevotja_staatus_tekstina" };
const char *const kAddressValues[] = { "asukoht_ettevotja_aadressis", "asukoha_ehak_tekstina",
    "indeks_ettevotja_aadressis", "asukoha_ehak_kood", "ads_adr_id", "ads_normaliseeritud_taisaadress" };

// --- the request ---------------------------------------------------------------

QByteArray escaped(const QString &text, bool attribute = false)
{
    QByteArray out;
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += attribute ? "&quot;" : "\"";
            break;
        case '\r':
            out += "&#13;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

qint64 registryCode(const QString &text)
{
    // As typed: blanks around it are no part of a number.
    const QString trimmed = text.trimmed();
    bool ok = !trimmed.isEmpty();
    for (qsizetype i = 0; ok && i < trimmed.size(); ++i)
        ok = IsAsciiDigit(trimmed[i])
            || (i == 0 && trimmed.size() > 1 && (trimmed[i] == u'-' || trimmed[i] == u'+'));
    const qint64 value = ok ? trimmed.toLongLong(&ok, 10) : 0;
    if (!ok) throw EConvertError(_(QStringLiteral("Sobimatu väärtus täisarvule:")) + QLatin1Char(' ') + text);
    return value;
}

// RPC/encoded: the operation in the producer's namespace, its part keha and
// the request's elements unqualified and untyped, only those set, in the
// order of the request type.
QByteArray requestEnvelope(const QString &producerNamespace, const TAriregAccount &account,
    const QString &text, std::optional<qint64> code, int limit, bool formerNames)
{
    QByteArray keha;
    const auto element = [&keha](const char *name, const QByteArray &value) {
        keha += QByteArray("<") + name + ">" + value + "</" + name + ">";
    };
    if (!account.user.isEmpty()) element("ariregister_kasutajanimi", escaped(account.user));
    if (!account.password.isEmpty()) element("ariregister_parool", escaped(account.password));
    if (code)
        element("ariregistri_kood", QByteArray::number(*code));
    else
        element("nimi", escaped(text));
    element("ettevotjate_arv_valjundis", QByteArray::number(limit));
    element("otsida_kehtetud_nimed", formerNames ? "true" : "false");
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">"
           "<SOAP-ENV:Body SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
           "<NS1:ettevotja_rekvisiidid xmlns:NS1=\""
        + escaped(producerNamespace, true) + "\"><keha>" + keha
        + "</keha></NS1:ettevotja_rekvisiidid></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// --- the answer ----------------------------------------------------------------

const char *localName(const char *name)
{
    const char *colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

bool named(pugi::xml_node node, const char *name)
{
    return node.type() == pugi::node_element && std::strcmp(localName(node.name()), name) == 0;
}

pugi::xml_attribute attributeNamed(pugi::xml_node node, const char *name)
{
    for (pugi::xml_attribute a : node.attributes())
        if (std::strcmp(localName(a.name()), name) == 0) return a;
    return pugi::xml_attribute();
}

// SOAP encoding may give a value as a reference (href="#id") to an element
// elsewhere in the body. A reply being read has its elements' ids indexed
// once, so that a reply of many references is not searched whole for each.
struct BodyIds {
    pugi::xml_node_struct *body = nullptr;
    std::unordered_map<std::string_view, pugi::xml_node> ids;
};
thread_local BodyIds *readingIds = nullptr;

class IndexedReply
{
public:
    IndexedReply() { readingIds = &m_ids; }
    ~IndexedReply() { readingIds = nullptr; }
    IndexedReply(const IndexedReply &) = delete;
    IndexedReply &operator=(const IndexedReply &) = delete;

private:
    BodyIds m_ids;
};

// The first element in document order under the body with the id, as a
// search of the body would find it.
pugi::xml_node elementWithId(pugi::xml_node body, const char *id)
{
    if (!readingIds) {
        return body.find_node([id](pugi::xml_node candidate) {
            return candidate.type() == pugi::node_element
                && std::strcmp(candidate.attribute("id").value(), id) == 0;
        });
    }
    BodyIds &index = *readingIds;
    if (index.body != body.internal_object()) {
        index.ids.clear();
        index.body = body.internal_object();
        pugi::xml_node n = body.first_child();
        while (n) {
            if (n.type() == pugi::node_element) {
                const pugi::xml_attribute a = n.attribute("id");
                if (a) index.ids.emplace(std::string_view(a.value()), n);
                if (n.first_child()) {
                    n = n.first_child();
                    continue;
                }
            }
            while (n && !n.next_sibling() && n != body)
                n = n.parent();
            if (!n || n == body) break;
            n = n.next_sibling();
        }
    }
    const auto found = index.ids.find(std::string_view(id));
    return found == index.ids.end() ? pugi::xml_node() : found->second;
}

pugi::xml_node resolved(pugi::xml_node node)
{
    const pugi::xml_attribute href = node.attribute("href");
    if (!href || href.value()[0] != '#') return node;
    const char *id = href.value() + 1;
    for (pugi::xml_node n = node; n; n = n.parent())
        if (named(n, "Body")) {
            const pugi::xml_node target = elementWithId(n, id);
            return target ? target : node;
        }
    return node;
}

pugi::xml_node child(pugi::xml_node parent, const char *name)
{
    for (pugi::xml_node n : parent.children())
        if (named(n, name)) return resolved(n);
    return pugi::xml_node();
}

QString textOf(pugi::xml_node element)
{
    if (!element) return QString();
    const pugi::xml_attribute nil = attributeNamed(element, "nil");
    if (nil && (std::strcmp(nil.value(), "true") == 0 || std::strcmp(nil.value(), "1") == 0))
        return QString();
    std::string text;
    for (pugi::xml_node n : element.children())
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) text += n.value();
    return QString::fromStdString(text);
}

struct TCompanyRow {
    std::vector<std::pair<const char *, QString>> values;
};

[[noreturn]] void badReply(const QString &why)
{
    throw EAriregError(EAriregError::BadReply, _("Äriregistri vastust ei saa lugeda: %1").arg(why));
}

QString hidden(QString text, const QString &secret)
{
    if (!secret.isEmpty()) text.replace(secret, QStringLiteral("***"));
    return text;
}

// A fault in the envelope raises with its text; true when the text is an
// envelope at all.
bool raiseFault(const pugi::xml_document &document, const QString &password)
{
    const pugi::xml_node envelope = document.document_element();
    if (!named(envelope, "Envelope")) return false;
    const pugi::xml_node fault = child(child(envelope, "Body"), "Fault");
    if (!fault) return true;
    QString text = textOf(child(fault, "faultstring")).trimmed();
    if (text.isEmpty()) text = textOf(child(fault, "faultcode")).trimmed();
    text = hidden(text, password);
    throw EAriregError(EAriregError::Fault, _("Äriregister vastas veaga: %1").arg(text), text);
}

bool parse(pugi::xml_document &document, const QByteArray &reply)
{
    return !reply.isEmpty()
        && document.load_buffer(
            reply.constData(), size_t(reply.size()), pugi::parse_default, pugi::encoding_utf8);
}

std::vector<TCompanyRow> readAnswer(QByteArray reply, const QString &password)
{
    AriregAfterExecute(QString::fromLatin1(kOperation), reply);
    pugi::xml_document document;
    if (!parse(document, reply)) badReply(_("vastus ei ole XML"));
    const IndexedReply indexed;
    if (!raiseFault(document, password)) badReply(_("vastus ei ole SOAP-ümbrik"));
    const pugi::xml_node body = child(document.document_element(), "Body");
    pugi::xml_node response;
    for (pugi::xml_node n : body.children())
        if (n.type() == pugi::node_element) {
            response = n;
            break;
        }
    if (!response) badReply(_("vastuses puudub operatsiooni %1 vastus").arg(QString::fromLatin1(kOperation)));
    pugi::xml_node keha = child(response, "keha1");
    if (!keha) keha = child(response, "keha");
    if (!keha) badReply(_("vastuses puudub osa keha"));

    std::vector<TCompanyRow> rows;
    const QString countText = textOf(child(keha, "leitud_ettevotjate_arv")).trimmed();
    bool ok = true;
    const qint64 count = countText.isEmpty() ? 0 : countText.toLongLong(&ok);
    if (!ok) badReply(_("leitud ettevõtjate arv \"%1\" ei ole arv").arg(hidden(countText, password)));
    if (count <= 0) return rows;
    for (pugi::xml_node item : child(keha, "ettevotjad").children()) {
        if (!named(item, "item")) continue;
        item = resolved(item);
        TCompanyRow row;
        for (const char *name : kCompanyValues)
            row.values.emplace_back(name, textOf(child(item, name)));
        const pugi::xml_node address = child(item, "ettevotja_aadress");
        for (const char *name : kAddressValues)
            row.values.emplace_back(name, textOf(child(address, name)));
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

void SetAriregAccountSource(TAriregAccountSource source)
{
    accountSource() = std::move(source);
}

void AriregAfterExecute(const QString &method, QByteArray &response)
{
    if (method != u"ettevotja_rekvisiidid" && method != u"ettevotja_rekvisiidid_fail") return;
    // "<keha>" too: renaming only its end would leave an answer whose keha
    // has no attributes no longer well-formed.
    QString text = QString::fromUtf8(response);
    text.replace(QStringLiteral("<keha "), QStringLiteral("<keha1 "));
    text.replace(QStringLiteral("<keha>"), QStringLiteral("<keha1>"));
    text.replace(QStringLiteral("</keha>"), QStringLiteral("</keha1>"));
    response = text.toUtf8();
}

TdmAriregAPI::TdmAriregAPI(QObject *owner)
    : QObject(owner)
{
    setObjectName(QStringLiteral("dmAriregAPI"));
    cdsEttevotjaRekvisiidid.Name = QStringLiteral("cdsEttevotjaRekvisiidid");
    for (const TFieldShape &shape : kFields)
        cdsEttevotjaRekvisiidid.addField(QLatin1String(shape.name), db::FieldType::String, shape.size);
    cdsEttevotjaRekvisiidid.AfterOpen = [](db::DataSet &set) {
        for (const TFieldShape &shape : kFields) {
            db::Field *field = set.FieldByName(QLatin1String(shape.name));
            field->Visible = shape.visible;
            if (shape.label) field->DisplayLabel = QLatin1String(shape.label);
            if (shape.width) field->DisplayWidth = shape.width;
        }
    };
    m_koodFieldName = QStringLiteral("ariregistri_kood");
    m_nimiFieldName = QStringLiteral("nimi");
}

TdmAriregAPI::~TdmAriregAPI()
{
    if (dmAriregAPI == this) dmAriregAPI = nullptr;
}

db::MemTable *TdmAriregAPI::Query(const QString &text, bool byCode, int limit, bool formerNames)
{
    if (limit == 0) limit = m_defaultLimit;
    const TQueryKey key { text, byCode, limit, formerNames };
    db::MemTable &set = cdsEttevotjaRekvisiidid;
    if (set.Active() && m_answered && key == m_last) return &set;
    if (set.Active())
        set.EmptyTable();
    else
        set.CreateDataSet();
    m_answered = false;
    m_last = TQueryKey();

    std::optional<qint64> code;
    if (byCode) code = registryCode(text);
    const QString url = ServiceUrlSetting(IniKeyAriregisterURL, QStringLiteral("Äriregistri päring"));
    const QString producer = RequiredServiceSetting(
        IniKeyAriregisterNimeruum, QStringLiteral("Äriregistri päring"), QStringLiteral("nimeruum"));
    const TAriregAccount account = accountSource() ? accountSource()() : TAriregAccount();
    const QByteArray envelope = requestEnvelope(producer, account, text, code, limit, formerNames);

    QByteArray reply;
    try {
        reply = WinInetHelper_PostData(url, envelope, "text/xml; charset=utf-8", { "SOAPAction: \"\"" });
    } catch (const EUrlReadError &e) {
        // A SOAP service answers a fault with an error status.
        pugi::xml_document document;
        if (parse(document, e.body())) raiseFault(document, account.password);
        throw;
    }
    const std::vector<TCompanyRow> rows = readAnswer(reply, account.password);
    m_last = key;
    m_answered = true;
    for (const TCompanyRow &row : rows) {
        set.Append();
        for (const auto &[name, value] : row.values)
            if (!value.isEmpty()) set.FieldByName(QLatin1String(name))->setAsString(value);
        set.Post();
    }
    set.First();
    return &set;
}

TdmAriregAPI &AriregAPI()
{
    if (!dmAriregAPI) dmAriregAPI = new TdmAriregAPI(QCoreApplication::instance());
    return *dmAriregAPI;
}
