#pragma once

// The tables of the service's types, as the codec reads them. Each table
// is a text of lines:
//   enum Name Value1 Value2 ...
//   type Name op|ei          (the type's namespace: operator or e-invoice)
//   type Name : Base         (the base's members and namespace, then its own)
//     <form> <member> <value> <presence> [op|ei]
// form: a attribute, e element, r repeated element, t text content;
// value: s string, i integer, d decimal, date, dt date and time, b64 base64
// bytes, xml any XML, =Enum, or a type's name; presence: 1 required,
// ? optional, + one or more, * zero or more; a last op or ei gives the
// member a namespace of its own (an attribute is otherwise unqualified, an
// element in its type's namespace).

#include <pugixml.hpp>

#include <string>
#include <vector>

class TErpObject;

enum class TErpForm : unsigned char { Attribute, Element, Repeated, Text };
enum class TErpValue : unsigned char {
    String,
    Integer,
    Decimal,
    Date,
    DateTime,
    Base64,
    Enum,
    AnyXml,
    Object
};
enum class TErpNs : unsigned char { None, Operator, EInvoice };

struct TErpEnum {
    std::string name;
    std::vector<std::string> values;
};

struct TErpType;

struct TErpMember {
    std::string name;
    TErpForm form = TErpForm::Element;
    TErpValue value = TErpValue::String;
    bool required = false;
    // Where an element goes (its type's namespace unless given); an
    // attribute is qualified only when one was given.
    TErpNs ns = TErpNs::None;
    bool nsGiven = false;
    const TErpType *type = nullptr;
    const TErpEnum *enumeration = nullptr;
};

struct TErpType {
    std::string name;
    TErpNs ns = TErpNs::Operator;
    std::vector<TErpMember> members;
};

// The type of the name from the tables, or null.
const TErpType *FindErpType(const std::string &name);

// The two tables (erpmessages.cpp, erpeinvoice.cpp).
const char *ErpOperatorTypeTable();
const char *ErpEInvoiceTypeTable();

// How an object is written: the prefix of each namespace at the place
// (empty: the default namespace there); whether an xsi:nil was written.
struct TErpWriteContext {
    std::string operatorPrefix;
    std::string eInvoicePrefix;
    std::string xsiPrefix = "xsi";
    bool usedNil = false;
    const std::string &prefix(TErpNs ns) const
    {
        static const std::string none;
        return ns == TErpNs::EInvoice ? eInvoicePrefix : ns == TErpNs::Operator ? operatorPrefix : none;
    }
};

// The object's members into the element, by the encoding rules.
void ErpWriteObject(const TErpObject &object, pugi::xml_node element, TErpWriteContext &context);
// The element's attributes and children into the object, by local name.
void ErpReadObject(TErpObject &object, pugi::xml_node element);
std::string ErpLocalName(const char *qualifiedName);
