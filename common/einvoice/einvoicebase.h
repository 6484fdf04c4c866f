#pragma once

// What every node and list type of the e-invoice binding shares: the unit
// constants, the error of a file that is no e-invoice we can read, and the
// accessor forms. A node type holds no values: each accessor goes to the
// document (platform/xml) on every call.

#include "common/shell/helperfun.h"
#include "platform/xml/xmldom.h"

#include <QString>

// The version of the e-invoice standard our writers state in the header.
extern const QString EInvoiceVersion;
// The schema file a written document names as its location.
extern const QString EInvoiceSchemaFile;
// The extension id of the balance extension ("SaldoInfo"): an extension
// record carrying it holds claim lines and their total.
extern const QString SaldoInfoExtensionId;

// A file that cannot be read as an e-invoice: not XML, another document,
// another version, too large.
class EEInvoiceError : public EAppError
{
public:
    using EAppError::EAppError;
};

// Accessors of one child, named as the schema spells it. Text elements and
// attributes read and write text unchanged; a complex child is its node
// type; a repeated child is the list object made at construction.
#define EINVOICE_TEXT(Name)                                                                                  \
    QString Get_##Name()                                                                                     \
    {                                                                                                        \
        return ChildText(QStringLiteral(#Name));                                                             \
    }                                                                                                        \
    void Set_##Name(const QString &value)                                                                    \
    {                                                                                                        \
        SetChildText(QStringLiteral(#Name), value);                                                          \
    }

// A text element whose name cannot be an identifier ("E-mailAddress").
#define EINVOICE_TEXT_NAMED(Ident, XmlName)                                                                  \
    QString Get_##Ident()                                                                                    \
    {                                                                                                        \
        return ChildText(QStringLiteral(XmlName));                                                           \
    }                                                                                                        \
    void Set_##Ident(const QString &value)                                                                   \
    {                                                                                                        \
        SetChildText(QStringLiteral(XmlName), value);                                                        \
    }

// An element holding an unsigned 32-bit number in decimal digits.
#define EINVOICE_UINT(Name)                                                                                  \
    quint32 Get_##Name()                                                                                     \
    {                                                                                                        \
        return ChildUInt(QStringLiteral(#Name));                                                             \
    }                                                                                                        \
    void Set_##Name(quint32 value)                                                                           \
    {                                                                                                        \
        SetChildUInt(QStringLiteral(#Name), value);                                                          \
    }

#define EINVOICE_ATTRIBUTE(Name)                                                                             \
    QString Get_##Name()                                                                                     \
    {                                                                                                        \
        return AttributeText(QStringLiteral(#Name));                                                         \
    }                                                                                                        \
    void Set_##Name(const QString &value)                                                                    \
    {                                                                                                        \
        SetAttributeText(QStringLiteral(#Name), value);                                                      \
    }

#define EINVOICE_NODE(Type, Name)                                                                            \
    XMLRef<Type> Get_##Name()                                                                                \
    {                                                                                                        \
        return ChildNodeAs<Type>(QStringLiteral(#Name));                                                     \
    }

#define EINVOICE_LIST(ListType, Name)                                                                        \
public:                                                                                                      \
    XMLRef<ListType> Get_##Name()                                                                            \
    {                                                                                                        \
        return Ref(m_##Name);                                                                                \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    ListType *m_##Name = nullptr;                                                                            \
                                                                                                             \
public:

// A list type of items of node type T: EINVOICE_LIST_TYPE(XMLFooList,
// TXMLFoo) makes TXMLFooList and its reference type IXMLFooList.
#define EINVOICE_LIST_TYPE(Name, ItemType)                                                                   \
    class T##Name : public TXMLTypedCollection<ItemType>                                                     \
    {                                                                                                        \
    };                                                                                                       \
    using I##Name = XMLRef<T##Name>;
