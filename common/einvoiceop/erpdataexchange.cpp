/*
 * Exchanges messages with a SOAP invoice service, shaping both requests and replies by text tables
 * of types instead of a class per message. The tables are parsed once, on first use, and a
 * TErpObject then holds one slot for each member of its table type, in the same order. Every
 * operation runs through ErpDataExchange::Call, which checks the address, builds the envelope with
 * TErpCodec::write, posts it with libcurl and hands the answer to readReply. That raises faults
 * and HTTP errors as EEakErpError, or reads the body's single element back with TErpCodec::read.
 * The default address and the two XML namespaces are process-wide settings, so they must be set
 * before the exchanges that rely on them.
 */
#include "common/einvoiceop/erpdataexchange.h"

#include "common/einvoiceop/erptypes.h"
#include "common/shell/language.h"

#include <QUrl>

#include <curl/curl.h>
#include <pugixml.hpp>

#include <cstring>
#include <map>
#include <sstream>

namespace
{

// --- the tables, read once ---------------------------------------------------

struct ErpTables {
    // Members point at entries of these maps. A std::map keeps its nodes in place while others are
    // added and when the whole map is moved; a container that relocates its elements would break
    // those pointers.
    std::map<std::string, TErpType> types;
    std::map<std::string, TErpEnum> enums;
};

// Being noreturn lets a function end in this call without a return value, as namespaceOf does. The
// exception is a std::logic_error, a different class from the EEakErpError raised for bad
// arguments and replies.
[[noreturn]] void tableFault(const std::string &line)
{
    // A fault of the program's own tables, never of input.
    throw std::logic_error("ErpDataExchange type table: " + line);
}

TErpNs namespaceOf(const std::string &word, const std::string &line)
{
    if (word == "op") return TErpNs::Operator;
    if (word == "ei") return TErpNs::EInvoice;
    tableFault(line);
}

// A member whose value names an enumeration or type that may stand further down, or in the other
// table. It is kept as owner and index, not as a pointer to the member, because the owner's vector
// still grows and may move its elements.
struct PendingMember {
    TErpType *owner;
    size_t index;
    std::string valueWord;
    std::string line;
};

// Reads one declaration a line and skips blank lines. A member line is form, name, value, presence
// and an optional namespace. For example, "r Tone =Color * ei" gives a repeated member Tone in the
// EInvoice namespace, with nsGiven set and the enumeration Color left in pending to be looked up
// later.
void readTable(ErpTables &tables, const char *text, std::vector<PendingMember> &pending)
{
    std::istringstream lines(text);
    std::string line;
    // The type that member lines are added to. It is null before the first type line and after an
    // enum line, so a member line in either place is a fault.
    TErpType *current = nullptr;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back(w);
        if (words.empty()) continue;
        if (words[0] == "enum") {
            // At least one value is demanded, because initialValue takes the first one as the
            // default. "enum Color red green" stores red and green, and an unset required Color is
            // written as red.
            if (words.size() < 3) tableFault(line);
            TErpEnum &e = tables.enums[words[1]];
            e.name = words[1];
            e.values.assign(words.begin() + 2, words.end());
            current = nullptr;
        } else if (words[0] == "type") {
            // Both tables fill the same map, so a type name has to be unique across the two of
            // them.
            if (words.size() < 3 || tables.types.count(words[1])) tableFault(line);
            TErpType &t = tables.types[words[1]];
            t.name = words[1];
            if (words[2] == ":") {
                // A derived type needs exactly four words. With any other count the empty name is
                // looked up, which no type can have, so the line faults. The base has to be
                // declared earlier, in this table or the one read before.
                auto base = tables.types.find(words.size() == 4 ? words[3] : std::string());
                if (base == tables.types.end()) tableFault(line);
                t.ns = base->second.ns;
                // The inherited members come first and keep the base's order, which is also the
                // order they are written in. Members declared under the derived type are appended
                // after them.
                t.members = base->second.members;
                // The base's members still wait for their types.
                for (size_t i = 0, n = pending.size(); i < n; ++i)
                    if (pending[i].owner == &base->second)
                        pending.push_back({ &t, pending[i].index, pending[i].valueWord, pending[i].line });
            } else {
                t.ns = namespaceOf(words[2], line);
            }
            current = &t;
        } else {
            if (!current || words.size() < 4 || words.size() > 5 || words[0].size() != 1) tableFault(line);
            TErpMember m;
            m.name = words[1];
            switch (words[0][0]) {
            case 'a':
                m.form = TErpForm::Attribute;
                break;
            case 'e':
                m.form = TErpForm::Element;
                break;
            case 'r':
                m.form = TErpForm::Repeated;
                break;
            case 't':
                m.form = TErpForm::Text;
                break;
            default:
                tableFault(line);
            }
            const std::string &presence = words[3];
            if (presence != "1" && presence != "?" && presence != "+" && presence != "*") tableFault(line);
            // Only the repeated form may have + or *, and it must have one of them: "r" with "?"
            // and "e" with "*" are both faults.
            if ((m.form == TErpForm::Repeated) != (presence == "+" || presence == "*")) tableFault(line);
            // A repeated member is never marked as required, so + and * act alike from here on,
            // and an empty list is written as no elements at all.
            m.required = presence == "1";
            // Without a fifth word the member takes the namespace of its type. nsGiven records
            // that the word was there, because an attribute is written with a prefix only in that
            // case.
            m.ns = current->ns;
            if (words.size() == 5) {
                m.ns = namespaceOf(words[4], line);
                m.nsGiven = true;
            }
            static const std::map<std::string, TErpValue> simple = { { "s", TErpValue::String },
                { "i", TErpValue::Integer }, { "d", TErpValue::Decimal }, { "date", TErpValue::Date },
                { "dt", TErpValue::DateTime }, { "b64", TErpValue::Base64 }, { "xml", TErpValue::AnyXml } };
            const std::string &value = words[2];
            if (auto s = simple.find(value); s != simple.end()) {
                m.value = s->second;
            } else {
                // An enumeration or a type, looked up once all are read.
                m.value = value[0] == '=' ? TErpValue::Enum : TErpValue::Object;
                // The size is read before the member is added below, so it is the index the member
                // is about to get.
                pending.push_back({ current, current->members.size(), value, line });
            }
            // An attribute or a text node holds one plain value, so a type with members of its own
            // cannot be put there.
            if ((m.form == TErpForm::Attribute || m.form == TErpForm::Text) && m.value == TErpValue::Object)
                tableFault(line);
            current->members.push_back(m);
        }
    }
}

// Parses both tables on the first call; the language runs the initialiser once even if threads
// arrive together. If a table fault is thrown, nothing is stored and the next call parses again.
const ErpTables &tables()
{
    static const ErpTables all = [] {
        ErpTables t;
        std::vector<PendingMember> pending;
        readTable(t, ErpOperatorTypeTable(), pending);
        readTable(t, ErpEInvoiceTypeTable(), pending);
        // Names are resolved only after both tables are read, so a type may refer to one declared
        // later or in the other table, and types may refer to each other in a circle.
        for (const PendingMember &p : pending) {
            TErpMember &m = p.owner->members[p.index];
            if (p.valueWord[0] == '=') {
                auto e = t.enums.find(p.valueWord.substr(1));
                if (e == t.enums.end()) tableFault(p.line);
                m.enumeration = &e->second;
            } else {
                auto type = t.types.find(p.valueWord);
                if (type == t.types.end()) tableFault(p.line);
                m.type = &type->second;
            }
        }
        // The pointers just set still hold after the return, since moving a map hands over its
        // nodes without copying them.
        return t;
    }();
    return all;
}

// The rows must stand in the order of TErpOperation, because ErpOperationInfo uses the enumerator
// as the index. Each row holds the name, the request element and type, then the response element
// and type. A null request element means an empty body is sent. The type names are matched as text
// when a call is made, so they must equal the names in the tables letter for letter.
const TErpOperationInfo kOperations[] = {
    { "BuyInvoiceExport", "BuyInvoiceExportRequest", "BuyInvoiceReqType", "BuyInvoiceExportResponse",
        "EInvoiceResponseType" },
    { "CostReportExport", "CostReportExportRequest", "CostReportExportRequestType",
        "CostReportExportResponse", "CostReportExportResponseType" },
    { "InvoiceAttachment", "InvoiceAttachmentRequest", "InvoiceAttachmentRequestType",
        "InvoiceAttachmentResponse", "InvoiceAttachmentResponseType" },
    { "HasBuyInvoice", "HasBuyInvoiceRequest", "BuyInvoiceReqType", nullptr, nullptr },
    { "CostReportAttachment", "CostReportAttachmentRequest", "CostReportAttachmentRequestType",
        "CostReportAttachmentResponse", "CostReportAttachmentResponseType" },
    { "AccountPlan", "AccountPlanRequest", "AccountPlanRequestType", "AccountPlanResponse",
        "SimpleResponseType" },
    { "BuyInvoices", nullptr, nullptr, "BuyInvoicesResponse", "EInvoiceRespoonseType" },
    { "EInvoice", "EInvoiceRequest", "EInvoiceRequest", "EInvoiceResponse", "SimpleResponseType" },
    { "BuyInvoicePdf", "BuyInvoicePdfRequest", "BuyInvoicePdfRequest", "BuyInvoicePdfResponse",
        "BuyInvoicePdfResponse" },
    { "DimensionRegistry", "DimensionRegistryRequest", "DimensionRegistryRequestType",
        "DimensionRegistryResponse", "DimensionRegistryResponse" },
    { "SaleInvoiceBuyStatus", "SaleInvoiceBuyStatusRequest", "SaleInvoiceBuyStatusRequestType",
        "SaleInvoiceBuyStatusResponse", "SaleInvoiceBuyStatusResponseType" },
    { "ClientRegistry", "ClientRegistryRequest", "ClientRegistryRequestType", "ClientRegistryResponse",
        "SimpleResponseType" },
    { "CompanyStatus", "CompanyStatusRequest", "CompanyStatusRequestType", "CompanyStatusResponse",
        "CompanyStatusResponseType" },
    { "RejectConfirmation", "RejectConfirmationRequest", "RejectConfirmationRequestType",
        "RejectConfirmationResponse", "SimpleResponseType" },
    { "BuyInvoiceRegistered", "BuyInvoiceRegisteredRequest", "BuyInvoiceRegisteredReqType",
        "BuyInvoiceRegisteredResponse", "SimpleResponseType" },
    { "SaleInvoiceExport", "SaleInvoiceExportRequest", "SaleInvoiceExportReqType",
        "SaleInvoiceExportResponse", "EInvoiceRespoonseType" },
    { "BuyInvoice", "BuyInvoiceRequest", "BuyInvoiceReqType", nullptr, nullptr },
};

} // namespace

// Gives null for an unknown name. The pointer stays good until the program ends, because the
// tables do not change once built; objects rely on this and keep it.
const TErpType *FindErpType(const std::string &name)
{
    const auto &types = tables().types;
    auto t = types.find(name);
    return t == types.end() ? nullptr : &t->second;
}

const TErpOperationInfo &ErpOperationInfo(TErpOperation operation)
{
    return kOperations[size_t(operation)];
}

// --- message objects ----------------------------------------------------------

struct TErpObject::Slot {
    // Only one of the holders below is used in a slot, chosen by kindOf from the member's form and
    // value. This flag goes with text alone; the others count as set when they are not empty.
    bool set = false;
    QString text;
    QStringList items;
    std::unique_ptr<TErpObject> object;
    std::vector<std::unique_ptr<TErpObject>> objects;
};

namespace
{

enum SlotKind { skValue, skItems, skObject, skObjects };

// Sorts a member by two questions, whether it repeats and whether it is an object, which decide
// the accessors that may touch its slot. A repeated string gives skItems, for instance, and a
// single object skObject.
SlotKind kindOf(const TErpMember &m)
{
    const bool object = m.value == TErpValue::Object;
    if (m.form == TErpForm::Repeated) return object ? skObjects : skItems;
    return object ? skObject : skValue;
}

// The throwing form of FindErpType, for names passed to the constructor. A null name is looked up
// as an empty one and so ends in the exception too.
const TErpType &typeNamed(const char *name)
{
    const TErpType *type = FindErpType(name ? name : "");
    if (!type) throw EEakErpError(_("E-arvekeskuse teenusel pole tüüpi %1").arg(QString::fromUtf8(name)));
    return *type;
}

// The value an unset member is read as, and written as when it is required: "0" for an integer,
// the first listed name for an enumeration, empty text for the rest.
QString initialValue(const TErpMember &m)
{
    if (m.value == TErpValue::Integer) return QStringLiteral("0");
    if (m.value == TErpValue::Enum) return QString::fromStdString(m.enumeration->values.front());
    return QString();
}

} // namespace

TErpObject::TErpObject(const char *typeName)
    : TErpObject(typeNamed(typeName))
{
}

// Slots are matched to members by index alone, so the vector gets its full size here and is not
// resized later. The type is kept by pointer and must outlive the object, as the table types do.
TErpObject::TErpObject(const TErpType &type)
    : m_type(&type)
    , m_slots(type.members.size())
{
}

TErpObject::~TErpObject() = default;

QString TErpObject::TypeName() const
{
    return QString::fromStdString(m_type->name);
}

// Searches the members in turn and throws on an unknown name, so a misspelt member shows up at the
// first use. The index, when asked for, also selects the slot.
const TErpMember &TErpObject::Find(const char *member, int *index) const
{
    const auto &members = m_type->members;
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i].name == member) {
            if (index) *index = int(i);
            return members[i];
        }
    throw EEakErpError(_("E-arvekeskuse tüübil %1 pole välja %2").arg(TypeName(), QString::fromUtf8(member)));
}

// The writable twin of SlotIf. The cast only takes off the const added for the shared lookup, as
// this method runs on an object that is not const.
TErpObject::Slot &TErpObject::SlotOf(const char *member, int kind)
{
    return const_cast<Slot &>(*const_cast<const TErpObject *>(this)->SlotIf(member, kind));
}

// Refuses an accessor that does not fit the member, such as Get on a repeated one. The returned
// pointer is never null, since both kinds of mismatch throw.
const TErpObject::Slot *TErpObject::SlotIf(const char *member, int kind) const
{
    int index = 0;
    const TErpMember &m = Find(member, &index);
    if (kindOf(m) != kind)
        throw EEakErpError(_("E-arvekeskuse tüübi %1 välja %2 ei saa nii kasutada")
                               .arg(TypeName(), QString::fromUtf8(member)));
    return &m_slots[size_t(index)];
}

// An unset value reads as its initial value, not as an error, so use IsSet to tell a missing
// integer from a stored 0.
QString TErpObject::Get(const char *member) const
{
    const Slot *slot = SlotIf(member, skValue);
    return slot->set ? slot->text : initialValue(Find(member));
}

// A member of an enumeration takes only the names of its values.
static void erpCheckEnumValue(const TErpMember &m, const char *member, const QString &value)
{
    if (m.value != TErpValue::Enum) return;
    const auto &values = m.enumeration->values;
    if (std::find(values.begin(), values.end(), value.toStdString()) == values.end())
        throw EEakErpError(
            _("E-arvekeskuse väljal %1 ei saa olla väärtust \"%2\"").arg(QString::fromUtf8(member), value));
}

void TErpObject::Set(const char *member, const QString &value)
{
    Slot &slot = SlotOf(member, skValue);
    // The check comes before the slot is touched, so a refused value leaves the earlier one in
    // place.
    erpCheckEnumValue(Find(member), member, value);
    slot.text = value;
    slot.set = true;
}

// Works for any kind of member, unlike the accessors. A value set to empty text counts as set,
// while an empty list does not.
bool TErpObject::IsSet(const char *member) const
{
    int index = 0;
    const TErpMember &m = Find(member, &index);
    const Slot &slot = m_slots[size_t(index)];
    switch (kindOf(m)) {
    case skValue:
        return slot.set;
    case skItems:
        return !slot.items.isEmpty();
    case skObject:
        return slot.object != nullptr;
    case skObjects:
        return !slot.objects.empty();
    }
    return false;
}

qint64 TErpObject::GetInt(const char *member) const
{
    // Text that is not a whole number gives 0. An integer read from a reply has already been
    // through checkValue, and an unset one gives "0".
    return Get(member).trimmed().toLongLong();
}

void TErpObject::SetInt(const char *member, qint64 value)
{
    Set(member, QString::number(value));
}

QByteArray TErpObject::GetBytes(const char *member) const
{
    return QByteArray::fromBase64(Get(member).toLatin1());
}

void TErpObject::SetBytes(const char *member, const QByteArray &bytes)
{
    Set(member, QString::fromLatin1(bytes.toBase64()));
}

QStringList TErpObject::Items(const char *member) const
{
    return SlotIf(member, skItems)->items;
}

void TErpObject::AddItem(const char *member, const QString &value)
{
    Slot &slot = SlotOf(member, skItems);
    erpCheckEnumValue(Find(member), member, value);
    slot.items.append(value);
}

// Null when the member was not set. The object stays owned by this one, so the caller must not
// delete it.
TErpObject *TErpObject::Object(const char *member) const
{
    return SlotIf(member, skObject)->object.get();
}

TErpObject &TErpObject::NewObject(const char *member)
{
    Slot &slot = SlotOf(member, skObject);
    // Calling this again replaces the earlier object, and references to that one are then invalid.
    // Find cannot return a member without a type here, because SlotOf has already made sure it
    // holds an object.
    slot.object = std::make_unique<TErpObject>(*Find(member).type);
    return *slot.object;
}

int TErpObject::Count(const char *member) const
{
    return int(SlotIf(member, skObjects)->objects.size());
}

// Hands out a changeable element even from a const object. The index runs from 0 to Count - 1;
// anything else throws.
TErpObject &TErpObject::At(const char *member, int index) const
{
    const auto &objects = SlotIf(member, skObjects)->objects;
    if (index < 0 || size_t(index) >= objects.size())
        throw EEakErpError(
            _("E-arvekeskuse välja %1 elementi %2 pole").arg(QString::fromUtf8(member)).arg(index));
    return *objects[size_t(index)];
}

TErpObject &TErpObject::AddObject(const char *member)
{
    Slot &slot = SlotOf(member, skObjects);
    // The elements are held by pointer, so a reference returned earlier stays good while more are
    // added and the vector grows.
    slot.objects.push_back(std::make_unique<TErpObject>(*Find(member).type));
    return *slot.objects.back();
}

// --- writing and reading by the tables -----------------------------------------

namespace
{

std::string prefixed(const std::string &prefix, const std::string &name)
{
    return prefix.empty() ? name : prefix + ':' + name;
}

std::string localName(const char *name)
{
    const char *colon = std::strchr(name, ':');
    return colon ? std::string(colon + 1) : std::string(name);
}

// The namespace a prefix stands for at an element, from the declarations
// of the element and its parents.
std::string namespaceOfPrefix(pugi::xml_node element, const std::string &prefix)
{
    const std::string declaration = prefix.empty() ? std::string("xmlns") : "xmlns:" + prefix;
    // The search goes from the element outwards, so the nearest declaration wins as XML requires.
    // It stops at the document node, which is not an element, and an undeclared prefix gives an
    // empty string.
    for (pugi::xml_node n = element; n && n.type() == pugi::node_element; n = n.parent())
        if (pugi::xml_attribute a = n.attribute(declaration.c_str())) return a.value();
    return std::string();
}

std::string prefixOf(const char *name)
{
    const char *colon = std::strchr(name, ':');
    return colon ? std::string(name, size_t(colon - name)) : std::string();
}

// An attribute without a prefix is in no namespace, whatever the default xmlns says, so it is
// never taken for an xsi one. The prefix itself may be any, since the declared address is
// compared.
bool isXsi(pugi::xml_node element, const char *name)
{
    const std::string prefix = prefixOf(name);
    return !prefix.empty() && namespaceOfPrefix(element, prefix) == erp::kXsiNamespace;
}

bool isNil(pugi::xml_node element)
{
    for (pugi::xml_attribute a : element.attributes())
        if (localName(a.name()) == "nil" && isXsi(element, a.name())) {
            const std::string v = a.value();
            return v == "true" || v == "1";
        }
    return false;
}

// Joins the text and CDATA pieces that are direct children, because a parser may split one value
// into several. Text inside nested elements is left out, and a null node gives an empty string.
QString textOf(pugi::xml_node element)
{
    std::string text;
    for (pugi::xml_node n : element.children())
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) text += n.value();
    return QString::fromStdString(text);
}

QString innerXml(pugi::xml_node element)
{
    std::ostringstream out;
    // Raw format adds no indentation or line breaks, so the fragment keeps the content as it was
    // parsed.
    for (pugi::xml_node n : element.children())
        n.print(out, "", pugi::format_raw, pugi::encoding_utf8);
    return QString::fromStdString(out.str());
}

} // namespace

struct TErpCodec {
    // Walks the members in table order, which fixes the order of the elements sent. Unset optional
    // members are left out, while unset required ones are written with their initial value, or as
    // nil when they are objects.
    static void write(const TErpObject &object, pugi::xml_node element, TErpWriteContext &context)
    {
        const auto &members = object.m_type->members;
        for (size_t i = 0; i < members.size(); ++i) {
            const TErpMember &m = members[i];
            const TErpObject::Slot &slot = object.m_slots[i];
            const std::string elementName = prefixed(context.prefix(m.ns), m.name);
            switch (m.form) {
            case TErpForm::Attribute:
                if (m.required || slot.set) {
                    // Elements get the prefix of their namespace in every case, but attributes
                    // only when the table line names one.
                    const std::string name = m.nsGiven ? prefixed(context.prefix(m.ns), m.name) : m.name;
                    element.append_attribute(name.c_str())
                        .set_value((slot.set ? slot.text : initialValue(m)).toStdString().c_str());
                }
                break;
            case TErpForm::Text:
                if (m.required || slot.set)
                    element.append_child(pugi::node_pcdata)
                        .set_value((slot.set ? slot.text : initialValue(m)).toStdString().c_str());
                break;
            case TErpForm::Element:
                if (m.value == TErpValue::Object) {
                    if (slot.object) {
                        write(*slot.object, element.append_child(elementName.c_str()), context);
                    } else if (m.required) {
                        pugi::xml_node nil = element.append_child(elementName.c_str());
                        nil.append_attribute(prefixed(context.xsiPrefix, "nil").c_str()).set_value("true");
                        // Tells the caller that the xsi prefix was used and so has to be declared.
                        // ErpRequestEnvelope declares it in every envelope.
                        context.usedNil = true;
                    }
                } else if (m.required || slot.set) {
                    writeValue(
                        element.append_child(elementName.c_str()), m, slot.set ? slot.text : initialValue(m));
                }
                break;
            case TErpForm::Repeated:
                if (m.value == TErpValue::Object) {
                    for (const auto &item : slot.objects)
                        write(*item, element.append_child(elementName.c_str()), context);
                } else {
                    for (const QString &item : slot.items)
                        writeValue(element.append_child(elementName.c_str()), m, item);
                }
                break;
            }
        }
    }

    static void writeValue(pugi::xml_node element, const TErpMember &m, const QString &value)
    {
        // The caller has already added the element, so an empty value still goes out, as an empty
        // element.
        if (value.isEmpty()) return;
        const std::string text = value.toStdString();
        if (m.value != TErpValue::AnyXml) {
            element.append_child(pugi::node_pcdata).set_value(text.c_str());
            return;
        }
        // The value is itself markup and is parsed into child nodes. Added as text, its angle
        // brackets would be escaped and the receiver would see a string.
        if (!element.append_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8))
            throw EEakErpError(
                _("E-arvekeskusele saadetav väli %1 ei ole XML").arg(QString::fromStdString(m.name)));
    }

    // Matches attributes and elements by local name, so the prefixes chosen by the service do not
    // matter. Names the type does not have are passed over, which lets a reply carry additions.
    static void read(TErpObject &object, pugi::xml_node element)
    {
        const auto &members = object.m_type->members;
        // An attribute and an element may share a name, so the search needs to know which is
        // meant. Text members are skipped, as their name never appears in the XML. The result is
        // -1 when nothing fits.
        auto member = [&](const std::string &name, bool attribute) -> int {
            for (size_t i = 0; i < members.size(); ++i)
                if (members[i].name == name && (members[i].form == TErpForm::Attribute) == attribute
                    && members[i].form != TErpForm::Text)
                    return int(i);
            return -1;
        };
        for (pugi::xml_attribute a : element.attributes()) {
            const std::string name = a.name();
            // Namespace declarations and xsi attributes such as type or nil belong to XML itself
            // and are not data of the message.
            if (name == "xmlns" || name.rfind("xmlns:", 0) == 0 || isXsi(element, a.name())) continue;
            const int i = member(localName(a.name()), true);
            if (i < 0) continue;
            readValue(object.m_slots[size_t(i)], members[size_t(i)], QString::fromUtf8(a.value()));
        }
        for (size_t i = 0; i < members.size(); ++i)
            if (members[i].form == TErpForm::Text) readValue(object.m_slots[i], members[i], textOf(element));
        for (pugi::xml_node child : element.children()) {
            if (child.type() != pugi::node_element) continue;
            const int i = member(localName(child.name()), false);
            // A nil element leaves its member unset, and in a repeated member adds no entry. It
            // also has to be skipped before the integer check, which would refuse its empty text.
            if (i < 0 || isNil(child)) continue;
            const TErpMember &m = members[size_t(i)];
            TErpObject::Slot &slot = object.m_slots[size_t(i)];
            if (m.value == TErpValue::Object) {
                auto item = std::make_unique<TErpObject>(*m.type);
                read(*item, child);
                if (m.form == TErpForm::Repeated)
                    slot.objects.push_back(std::move(item));
                else if (!slot.object)
                    slot.object = std::move(item);
            } else {
                const QString text = m.value == TErpValue::AnyXml ? innerXml(child) : textOf(child);
                if (m.form == TErpForm::Repeated) {
                    checkValue(m, text);
                    slot.items.append(text);
                } else if (!slot.set) {
                    readValue(slot, m, text);
                }
            }
        }
    }

    // Only integers are checked. Empty text, "12a" and numbers beyond 64 bits throw, while spaces
    // around a number are accepted. An enumeration name not in the tables is kept as it came,
    // unlike in Set, which refuses it.
    static void checkValue(const TErpMember &m, const QString &text)
    {
        if (m.value != TErpValue::Integer) return;
        bool ok = false;
        text.trimmed().toLongLong(&ok);
        if (!ok)
            throw EEakErpError(_("E-arvekeskuse vastuses on välja %1 väärtus \"%2\" vigane täisarv")
                                   .arg(QString::fromStdString(m.name), text));
    }

    static void readValue(TErpObject::Slot &slot, const TErpMember &m, const QString &text)
    {
        checkValue(m, text);
        // An integer is stored without surrounding spaces, so " 42 " is kept as "42". Other values
        // keep theirs.
        slot.text = m.value == TErpValue::Integer ? text.trimmed() : text;
        slot.set = true;
    }
};

void ErpWriteObject(const TErpObject &object, pugi::xml_node element, TErpWriteContext &context)
{
    TErpCodec::write(object, element, context);
}

// Adds to the object as it stands: lists grow, single elements already set are kept, attributes
// and text are overwritten. Pass a new object to get just what the element holds.
void ErpReadObject(TErpObject &object, pugi::xml_node element)
{
    TErpCodec::read(object, element);
}

std::string ErpLocalName(const char *qualifiedName)
{
    return localName(qualifiedName);
}

// --- the envelope --------------------------------------------------------------

namespace
{

std::string savedText(const pugi::xml_document &document)
{
    std::ostringstream out;
    // The document already has a declaration node, so pugixml writes that one and does not add its
    // own.
    document.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

// Gives the first match, or a null node when there is none. A null parent has no children and
// gives null as well, so calls can be chained without a test between them.
pugi::xml_node childNamed(pugi::xml_node parent, const char *local)
{
    for (pugi::xml_node child : parent.children())
        if (child.type() == pugi::node_element && localName(child.name()) == local) return child;
    return pugi::xml_node();
}

} // namespace

// Builds the whole request before anything is sent, so a wrong object is found without a
// connection. An operation with no request element, such as BuyInvoices, gets an empty body and
// its request argument is not looked at.
QByteArray ErpRequestEnvelope(TErpOperation operation, const TErpObject *request)
{
    const TErpOperationInfo &info = ErpOperationInfo(operation);
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-8");
    pugi::xml_node envelope = document.append_child("soapenv:Envelope");
    envelope.append_attribute("xmlns:soapenv").set_value(erp::kSoapNamespace);
    envelope.append_attribute("xmlns:xsi").set_value(erp::kXsiNamespace);
    // The namespace comes back as a temporary copy, which is enough because set_value copies the
    // text into the document.
    envelope.append_attribute("xmlns:erp").set_value(erp::OperatorNamespace().constData());
    envelope.append_attribute("xmlns:ei").set_value(erp::EInvoiceNamespace().constData());
    pugi::xml_node body = envelope.append_child("soapenv:Body");
    if (info.requestElement) {
        // The type name must be equal, so an object of a type derived from the expected one is
        // refused, as is a null request.
        if (!request || request->Type().name != info.requestType)
            throw EEakErpError(
                _("E-arvekeskuse päringu %1 sisu on vale tüüpi").arg(QString::fromUtf8(info.name)));
        TErpWriteContext context;
        // These prefixes must be the same as the ones declared on the envelope above, or the
        // elements written below would have undeclared names.
        context.operatorPrefix = "erp";
        context.eInvoicePrefix = "ei";
        context.xsiPrefix = "xsi";
        ErpWriteObject(*request, body.append_child(prefixed("erp", info.requestElement).c_str()), context);
    }
    return QByteArray::fromStdString(savedText(document));
}

// --- the link --------------------------------------------------------------------

QString HideSecret(QString text, const QString &secret)
{
    // A phrase of a few letters would hide ordinary words, and is no key.
    if (secret.trimmed().size() >= 4) text.replace(secret, QStringLiteral("***"));
    return text;
}

namespace
{

// A reply larger than this is no answer of the service.
constexpr qsizetype kReplyLimit = qsizetype(512) * 1024 * 1024;

struct Received {
    QByteArray body;
    bool tooLarge = false;
};

// Called by curl for each piece of the reply. Returning less than was offered makes curl stop with
// a write error, and tooLarge tells post the real cause. The limit is 536870912 bytes: with
// 536870900 held, a piece of 12 still fits and one of 13 does not.
size_t collectReply(char *data, size_t size, size_t count, void *target)
{
    auto *received = static_cast<Received *>(target);
    const size_t n = size * count;
    if (received->body.size() + qsizetype(n) > kReplyLimit) {
        received->tooLarge = true;
        return 0;
    }
    received->body.append(data, qsizetype(n));
    return n;
}

// The address to post to, or the reason it is refused: only https, and
// plain http to the loopback address of this machine.
QUrl checkedAddress(const QString &address)
{
    if (address.trimmed().isEmpty())
        throw EEakErpError(_("E-arvekeskuse aadress on seadistamata"), EEakErpError::Refused);
    // Strict mode makes a malformed address invalid instead of letting Qt repair it into something
    // the user did not type.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString shown = url.isValid() ? url.toDisplayString(QUrl::RemoveUserInfo) : address.trimmed();
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"https" && scheme != u"http"))
        throw EEakErpError(_("Vigane e-arvekeskuse aadress \"%1\": oodatakse https-aadressi").arg(shown),
            EEakErpError::Refused);
    if (scheme == u"http" && url.host() != u"127.0.0.1")
        throw EEakErpError(_("E-arvekeskuse aadress \"%1\" ei ole lubatud: ühendus peab olema krüpteeritud "
                             "(https), http on lubatud ainult aadressil 127.0.0.1")
                               .arg(shown),
            EEakErpError::Refused);
    return url;
}

// Frees the handle and the headers on every way out of post, including the exceptions. Curl does
// not copy the header list, so it has to live until the transfer is over.
struct CurlHandle {
    CURL *curl = curl_easy_init();
    curl_slist *headers = nullptr;
    ~CurlHandle()
    {
        curl_slist_free_all(headers);
        if (curl) curl_easy_cleanup(curl);
    }
};

QByteArray post(const QUrl &url, const QByteArray &envelope, int connectMs, int totalMs, long &status)
{
    // The global setup runs once, at the first post. Its result is remembered, so after a failure
    // every later call throws as well.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    const QString shown = url.toDisplayString(QUrl::RemoveUserInfo);
    CurlHandle h;
    if (!ready || !h.curl)
        throw EEakErpError(_("Internetiühenduse avamine ebaõnnestus"), EEakErpError::Transport);
    const QByteArray address = url.toEncoded();
    Received received;
    char detail[CURL_ERROR_SIZE] = {};
    h.headers = curl_slist_append(h.headers, "Content-Type: text/xml; charset=utf-8");
    h.headers = curl_slist_append(h.headers, "SOAPAction: \"\"");
    // No 100-continue round before the envelope.
    h.headers = curl_slist_append(h.headers, "Expect:");
    curl_easy_setopt(h.curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(h.curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed, so the request goes only to the address that checkedAddress
    // approved. The 3xx status comes back and readReply raises it as an HTTP error.
    curl_easy_setopt(h.curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h.curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h.curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps a configured proxy out of calls to the loopback address, where it would look for the
    // service on its own machine.
    curl_easy_setopt(h.curl, CURLOPT_NOPROXY, "127.0.0.1");
    // Stops curl from using signals for its timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(h.curl, CURLOPT_NOSIGNAL, 1L);
    // At least 1 ms is passed on, because curl takes 0 as its own default for connecting and as no
    // limit at all for the whole transfer.
    curl_easy_setopt(h.curl, CURLOPT_CONNECTTIMEOUT_MS, long(qMax(1, connectMs)));
    curl_easy_setopt(h.curl, CURLOPT_TIMEOUT_MS, long(qMax(1, totalMs)));
    curl_easy_setopt(h.curl, CURLOPT_POST, 1L);
    // Curl keeps this pointer and does not copy the data, so the envelope must stay unchanged
    // until curl_easy_perform returns. The size is given below, so curl need not look for a
    // terminating zero.
    curl_easy_setopt(h.curl, CURLOPT_POSTFIELDS, envelope.constData());
    curl_easy_setopt(h.curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(envelope.size()));
    curl_easy_setopt(h.curl, CURLOPT_HTTPHEADER, h.headers);
    curl_easy_setopt(h.curl, CURLOPT_WRITEFUNCTION, collectReply);
    curl_easy_setopt(h.curl, CURLOPT_WRITEDATA, &received);
    curl_easy_setopt(h.curl, CURLOPT_ERRORBUFFER, detail);
    const CURLcode code = curl_easy_perform(h.curl);
    status = 0;
    curl_easy_getinfo(h.curl, CURLINFO_RESPONSE_CODE, &status);
    // Tested before the curl code, since stopping in collectReply also makes that code an error
    // and the message would then speak of a failed connection.
    if (received.tooLarge)
        throw EEakErpError(
            _("E-arvekeskuse (%1) vastus on liiga suur").arg(shown), EEakErpError::BadReply, int(status));
    if (code != CURLE_OK) {
        const QString reason = QString::fromUtf8(*detail ? detail : curl_easy_strerror(code));
        if (code == CURLE_OPERATION_TIMEDOUT)
            throw EEakErpError(_("E-arvekeskus (%1) ei vastanud %2 sekundi jooksul: %3")
                                   .arg(shown)
                                   .arg(double(totalMs) / 1000.0, 0, 'g', 3)
                                   .arg(reason),
                EEakErpError::TimedOut);
        throw EEakErpError(
            _("Ühendus e-arvekeskusega (%1) ebaõnnestus (kood %2): %3").arg(shown).arg(int(code)).arg(reason),
            EEakErpError::Transport);
    }
    return received.body;
}

// The reply's body element read as the operation expects: a fault raised
// with its text, the single element as the response object.
std::unique_ptr<TErpObject> readReply(const QByteArray &reply, long status, const TErpOperationInfo &info,
    const QString &shown, const QString &secret, QString *text)
{
    // The order of the checks below matters: first a fault, then the HTTP status, then the shape
    // of the envelope. SOAP 1.1 sends faults with status 500, so testing the status first would
    // lose the service's own explanation. An error page that is not XML still ends in the HTTP
    // message.
    pugi::xml_document document;
    // The extra flag keeps text of spaces alone when it is the only content of an element; by
    // default pugixml drops it.
    const bool parsed = !reply.isEmpty()
        && document.load_buffer(reply.constData(), size_t(reply.size()),
            pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_auto);
    pugi::xml_node body;
    if (parsed && localName(document.document_element().name()) == "Envelope")
        body = childNamed(document.document_element(), "Body");
    if (pugi::xml_node fault = body ? childNamed(body, "Fault") : pugi::xml_node()) {
        QString faultText = textOf(childNamed(fault, "faultstring")).trimmed();
        if (faultText.isEmpty()) faultText = textOf(childNamed(fault, "faultcode")).trimmed();
        if (faultText.isEmpty()) faultText = _("E-arvekeskuse viga");
        // The service may quote the request in its fault, so the phrase is masked before the text
        // goes into an exception that can be shown or logged.
        throw EEakErpError(HideSecret(faultText, secret), EEakErpError::Fault, int(status));
    }
    if (status < 200 || status >= 300)
        throw EEakErpError(_("E-arvekeskus (%1) vastas veaga: HTTP %2").arg(shown).arg(status),
            EEakErpError::Http, int(status));
    // Of BuyInvoice's reply nothing is read.
    if (!info.responseElement && !text) return nullptr;
    if (!body) throw EEakErpError(_("E-arvekeskuse (%1) vastus ei ole SOAP-ümbrik").arg(shown));
    std::vector<pugi::xml_node> elements;
    for (pugi::xml_node child : body.children())
        if (child.type() == pugi::node_element) elements.push_back(child);
    if (elements.size() != 1)
        throw EEakErpError(
            _("E-arvekeskuse (%1) vastuses on %2 elementi, oodati üht vastust operatsioonile %3")
                .arg(shown)
                .arg(elements.size())
                .arg(QString::fromUtf8(info.name)));
    // An operation without a response type, such as HasBuyInvoice, gives its answer as plain text
    // through the pointer and returns null.
    if (!info.responseType) {
        if (text) *text = textOf(elements.front());
        return nullptr;
    }
    auto response = std::make_unique<TErpObject>(info.responseType);
    ErpReadObject(*response, elements.front());
    return response;
}

} // namespace

// A blank address is replaced by the default as it is now; changing the default later does not
// touch an exchange already made. If both are blank, the object can still be made and the first
// Call throws.
ErpDataExchange::ErpDataExchange(const QString &url, int connectTimeoutMs, int totalTimeoutMs)
    : m_url(url.trimmed().isEmpty() ? erp::DefaultServiceUrl() : url.trimmed())
    , m_connectMs(connectTimeoutMs)
    , m_totalMs(totalTimeoutMs)
{
}

// The address and the request are checked before the network is used. The result is null for
// operations without a response type; the other failures come as exceptions.
std::unique_ptr<TErpObject> ErpDataExchange::Call(
    TErpOperation operation, const TErpObject *request, QString *text)
{
    const TErpOperationInfo &info = ErpOperationInfo(operation);
    const QUrl url = checkedAddress(m_url);
    const QByteArray envelope = ErpRequestEnvelope(operation, request);
    QString secret;
    if (request)
        for (const TErpMember &m : request->Type().members)
            if (m.name == "authPhrase") secret = request->Get("authPhrase");
    long status = 0;
    const QByteArray reply = post(url, envelope, m_connectMs, m_totalMs, status);
    return readReply(reply, status, info, url.toDisplayString(QUrl::RemoveUserInfo), secret, text);
}

// Defines a method that sends its request through Call under the enumerator of the same name.
// HasBuyInvoice, BuyInvoices and BuyInvoice are written out below, as they differ in what they
// take or return.
#define ERP_OPERATION(Name)                                                                                  \
    std::unique_ptr<TErpObject> ErpDataExchange::Name(const TErpObject &request)                             \
    {                                                                                                        \
        return Call(TErpOperation::Name, &request);                                                          \
    }
ERP_OPERATION(BuyInvoiceExport)
ERP_OPERATION(CostReportExport)
ERP_OPERATION(InvoiceAttachment)
ERP_OPERATION(CostReportAttachment)
ERP_OPERATION(AccountPlan)
ERP_OPERATION(EInvoice)
ERP_OPERATION(BuyInvoicePdf)
ERP_OPERATION(DimensionRegistry)
ERP_OPERATION(SaleInvoiceBuyStatus)
ERP_OPERATION(ClientRegistry)
ERP_OPERATION(CompanyStatus)
ERP_OPERATION(RejectConfirmation)
ERP_OPERATION(BuyInvoiceRegistered)
ERP_OPERATION(SaleInvoiceExport)
#undef ERP_OPERATION

QString ErpDataExchange::HasBuyInvoice(const TErpObject &request)
{
    QString text;
    Call(TErpOperation::HasBuyInvoice, &request, &text);
    return text;
}

// Takes no request, so the envelope goes out with an empty body.
std::unique_ptr<TErpObject> ErpDataExchange::BuyInvoices()
{
    return Call(TErpOperation::BuyInvoices, nullptr);
}

void ErpDataExchange::BuyInvoice(const TErpObject &request)
{
    // The reply's content is not read, but a fault, a bad HTTP status or a failed connection still
    // throws.
    Call(TErpOperation::BuyInvoice, &request);
}

namespace erp
{

namespace
{

// Both start from the built-in constants, so envelopes can be made without any call to
// SetNamespaces.
struct TNamespaces {
    QByteArray op = kOperatorNamespace;
    QByteArray einvoice = kEInvoiceNamespace;
};

// Made on first use, so it is ready even for code that runs while other globals are being set up.
// Reads and writes take no lock, so set the values before threads start making calls.
TNamespaces &namespaces()
{
    static TNamespaces current;
    return current;
}

} // namespace

// Used when an envelope is written. Replies are matched by local name, so changing it does not
// alter how they are read.
QByteArray OperatorNamespace()
{
    return namespaces().op;
}

QByteArray EInvoiceNamespace()
{
    return namespaces().einvoice;
}

namespace
{
QString &defaultServiceUrl()
{
    static QString url;
    return url;
}
} // namespace

void SetDefaultServiceUrl(const QString &url)
{
    // Only exchanges made after this, with a blank address of their own, pick up the new value.
    defaultServiceUrl() = url.trimmed();
}

QString DefaultServiceUrl()
{
    return defaultServiceUrl();
}

// Sets both at once. A blank argument brings back the built-in namespace instead of keeping the
// current one, so to change just one, pass the other again.
void SetNamespaces(const QString &operatorNamespace, const QString &einvoiceNamespace)
{
    namespaces().op = operatorNamespace.trimmed().isEmpty() ? QByteArray(kOperatorNamespace)
                                                            : operatorNamespace.trimmed().toUtf8();
    namespaces().einvoice = einvoiceNamespace.trimmed().isEmpty() ? QByteArray(kEInvoiceNamespace)
                                                                  : einvoiceNamespace.trimmed().toUtf8();
}

} // namespace erp
