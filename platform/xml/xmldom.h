#pragma once

// A small XML document runtime over pugixml for typed bindings: a document
// owns its tree and every node object made for it; callers hold references
// (XMLRef) that keep the document alive. Node types derive from TXMLNode and
// register the node types of their complex children; list types derive
// from TXMLNodeCollection, a view of the parent's children of one name.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace pugi
{
struct xml_node_struct;
}

class TXMLDocument;
class TXMLNode;

// Errors of the runtime: a broken rule of the document model, or a source
// that could not be read.
class EXMLError : public std::runtime_error
{
public:
    explicit EXMLError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The first character of a text that XML 1.0 allows in no document, however
// it is written: the C0 controls but tab, line feed and carriage return,
// U+FFFE, U+FFFF, and half of a surrogate pair. -1 when every character is
// allowed.
qint32 XmlForbiddenCharacter(const QString &text);
// "U+0001": a character as the messages name it.
QString XmlCodePointText(qint32 code);

// A reference to a node object (or list object) of a document; it keeps the
// document, and with it every node object, alive. A null reference raises
// EXMLError when used rather than crash.
template <class T> class XMLRef
{
public:
    XMLRef() = default;
    XMLRef(std::nullptr_t) { }
    XMLRef(std::shared_ptr<TXMLDocument> document, T *node)
        : m_document(node ? std::move(document) : nullptr)
        , m_node(node)
    {
    }
    template <class U>
    requires std::is_convertible_v<U *, T *> XMLRef(const XMLRef<U> &other)
        : m_document(other.document())
        , m_node(other.get())
    {
    }

    T *get() const { return m_node; }
    T *operator->() const
    {
        if (!m_node) throw EXMLError(QStringLiteral("Access to a missing XML node"));
        return m_node;
    }
    T &operator*() const { return *operator->(); }
    explicit operator bool() const { return m_node != nullptr; }
    const std::shared_ptr<TXMLDocument> &document() const { return m_document; }
    template <class U> bool operator==(const XMLRef<U> &other) const { return m_node == other.get(); }

private:
    std::shared_ptr<TXMLDocument> m_document;
    T *m_node = nullptr;
};

using IXMLNode = XMLRef<TXMLNode>;
using IXMLDocument = std::shared_ptr<TXMLDocument>;

// The typed reference to a node object when it is of node type T (the
// query for an interface); null otherwise.
template <class T, class U> XMLRef<T> XMLQuery(const XMLRef<U> &ref)
{
    return XMLRef<T>(ref.document(), dynamic_cast<T *>(ref.get()));
}

enum TXMLDocOption : unsigned {
    // Lookups by name create a missing child (an empty element or attribute).
    doNodeAutoCreate = 0x01,
    // New child elements stand on lines of their own (CR LF and two spaces
    // a level) when the document is written.
    doNodeAutoIndent = 0x02,
    // Reading never changes the document: a missing child reads as empty (a
    // complex one as a stand-in that takes its place at the first write) and
    // an empty element gets no text node. Set on documents read from a file
    // or a text, so that what came in is what is kept.
    doKeepAsRead = 0x04,
};

// Makes the node object for an element of a registered name.
using TXMLNodeFactory = std::function<std::unique_ptr<TXMLNode>()>;

class TXMLNode
{
public:
    TXMLNode();
    virtual ~TXMLNode();
    TXMLNode(const TXMLNode &) = delete;
    TXMLNode &operator=(const TXMLNode &) = delete;

    // --- the node ------------------------------------------------------
    TXMLDocument &OwnerDocument() const { return *m_document; }
    QString NodeName() const; // qualified name
    QString LocalName() const;
    QString Prefix() const;
    QString NamespaceURI() const;
    // False for a stand-in of a missing child that nothing was written to.
    bool Exists() const;
    IXMLNode ParentNode() const;

    // The element's text: its only child node, text or CDATA; raises when
    // it holds anything else. A text (or an attribute's value) with a
    // character XML forbids is refused with the element or attribute
    // named, and nothing is added to the document.
    QString Text();
    void SetText(const QString &text);
    // True when the element holds no child element (text or nothing).
    bool IsTextElement() const;

    // --- attributes ------------------------------------------------------
    bool HasAttribute(const QString &name) const;
    // The value, or empty when there is none; creates nothing.
    QString AttributeValue(const QString &name) const;
    void SetAttribute(const QString &name, const QString &value);
    QStringList AttributeNames() const;
    // The attribute as a node of its own, for readers that walk paths of
    // elements and attributes alike: its name is the attribute's, its text
    // the attribute's value (SetText writes the value), its parent this
    // element, and it holds no children. Null when the element has no such
    // attribute.
    IXMLNode AttributeNode(const QString &name);
    bool IsAttribute() const { return !m_attributeName.isEmpty(); }

    // --- children ------------------------------------------------------
    // Child nodes of every kind (elements, text, CDATA, comments ...).
    int ChildNodeCount() const;
    // Element children in document order.
    std::vector<IXMLNode> ChildElements();
    // The first child element of the name, or null; creates nothing.
    IXMLNode FindNode(const QString &name);
    // The next element after this one among its parent's children that has
    // this one's qualified name, or null.
    IXMLNode NextSameNamed() const;
    bool HasChildNode(const QString &name) const;
    // The position of the first child element of the name among all child
    // nodes, or -1.
    int IndexOfChildNode(const QString &name) const;
    // A new child element at the end, or before the child node at the index.
    IXMLNode AddChild(const QString &name, int index = -1);
    // The element and everything in it as XML text (UTF-8).
    QByteArray XML() const;

    // --- for node types --------------------------------------------------
    // Binds children of the name to node type T (a later registration of
    // the same name replaces it, and the children are bound again).
    template <class T> void RegisterChildNode(const QString &name)
    {
        RegisterChildNode(name, [] { return std::unique_ptr<TXMLNode>(new T); });
    }
    void RegisterChildNode(const QString &name, TXMLNodeFactory factory);

protected:
    // The child element of the name as node type T, looked up as the
    // document's options say (created, refused or stood in for when
    // missing); null when the child is of another node type.
    template <class T> XMLRef<T> ChildNodeAs(const QString &name) { return XMLQuery<T>(LookupChild(name)); }
    IXMLNode LookupChild(const QString &name);

    // Leaf children by name.
    QString ChildText(const QString &name);
    void SetChildText(const QString &name, const QString &text);
    quint32 ChildUInt(const QString &name);
    void SetChildUInt(const QString &name, quint32 value);
    QString AttributeText(const QString &name);
    void SetAttributeText(const QString &name, const QString &text);

    // A list of this node's children of the item tag, typed as L.
    template <class L> L *CreateCollection(const QString &itemTag)
    {
        auto list = std::make_unique<L>();
        L *raw = list.get();
        AttachCollection(std::move(list), itemTag);
        return raw;
    }
    template <class L> XMLRef<L> Ref(L *list) const { return XMLRef<L>(DocumentRef(), list); }

    std::shared_ptr<TXMLDocument> DocumentRef() const;
    // The last step of construction, once the node object stands for its
    // element (or its stand-in place) in the document.
    virtual void AfterConstruction() { }
    // Makes a stand-in real: its element (and those of stand-in parents)
    // is added to the document now.
    void Materialize();

private:
    friend class TXMLDocument;
    friend class TXMLNodeCollection;

    void AttachCollection(std::unique_ptr<class TXMLNodeCollection> list, const QString &itemTag);
    // The node object of a child element, bound by the registration table.
    TXMLNode *Bind(pugi::xml_node_struct *child);
    // The element this node stands for (the owner's for a list).
    pugi::xml_node_struct *Element() const;
    virtual TXMLNode *BindingOwner() { return this; }
    // The first text node for the single-text rule, made when the element
    // has none and the document may be changed; null when it may not.
    pugi::xml_node_struct *TextNode(bool forWriting);

    TXMLDocument *m_document = nullptr;
    pugi::xml_node_struct *m_element = nullptr;
    // A stand-in remembers where its element is to go.
    TXMLNode *m_standInParent = nullptr;
    QString m_standInName;
    // An attribute node: the attribute's name; m_element is its element.
    QString m_attributeName;

    struct Registration {
        QString name;
        TXMLNodeFactory factory;
    };
    std::vector<Registration> m_registrations;
    std::vector<std::unique_ptr<TXMLNodeCollection>> m_collections;
    std::unordered_map<QString, TXMLNode *> m_standIns;
};

// The children of one parent element whose local name is the item tag and
// whose node object is of the item's node type, in document order. It
// shares the parent's element: the node operations are the parent's.
class TXMLNodeCollection : public TXMLNode
{
public:
    int Count();
    IXMLNode Nodes(int index);
    void Clear();
    void Delete(int index);
    // The index the node had among the items (-1 when it was none); the
    // node leaves the parent either way.
    int Remove(const IXMLNode &node);
    const QString &ItemTag() const { return m_itemTag; }

protected:
    // Is this node object one of the items? (Of the item's node type.)
    virtual bool IsItem(TXMLNode *node) const = 0;
    IXMLNode AddItem(int position);
    IXMLNode Item(int index);

private:
    friend class TXMLNode;
    const std::vector<TXMLNode *> &Items();
    TXMLNode *BindingOwner() override { return m_owner; }

    TXMLNode *m_owner = nullptr;
    QString m_itemTag;
    std::vector<TXMLNode *> m_cache;
    quint64 m_cachedAt = ~quint64(0);
};

// A list whose items are node objects of type T.
template <class T> class TXMLTypedCollection : public TXMLNodeCollection
{
public:
    XMLRef<T> Add() { return XMLQuery<T>(AddItem(-1)); }
    XMLRef<T> Insert(int position) { return XMLQuery<T>(AddItem(position)); }
    XMLRef<T> Get_Item(int index) { return XMLQuery<T>(Item(index)); }

protected:
    bool IsItem(TXMLNode *node) const override { return dynamic_cast<T *>(node) != nullptr; }
};

class TXMLDocument : public std::enable_shared_from_this<TXMLDocument>
{
public:
    struct Private;

    // An empty document, without a root element.
    static IXMLDocument Create();
    // A document read from a file or a text: no schema validation, no
    // external references, whitespace-only text dropped. An unreadable
    // source raises EXMLError with the parser's reason, "Line: " and the
    // line, and the start of the source text there. Options: doKeepAsRead.
    static IXMLDocument LoadFromFile(const QString &fileName);
    static IXMLDocument LoadFromXML(const QByteArray &xml);

    ~TXMLDocument();
    TXMLDocument(const TXMLDocument &) = delete;
    TXMLDocument &operator=(const TXMLDocument &) = delete;

    unsigned Options = doNodeAutoCreate;
    // The bytes the document was read from, unchanged; empty for a
    // document made here.
    const QByteArray &OriginalBytes() const { return m_original; }

    // The root element, or null.
    IXMLNode DocumentElement();
    // Registers the node type of the root element, makes the root when the
    // document has none, and gives the root's node object (all views of the
    // document are built again under the registration).
    IXMLNode GetDocBinding(const QString &rootName, TXMLNodeFactory factory);

    // The document as XML text in UTF-8 with its declaration.
    QByteArray SaveToXML() const;
    // The text of a file to be written: the document's bytes parsed back
    // with libxml2, and checked against the schema when one is given, or
    // EXMLError with the reasons.
    QByteArray CheckedXML(const QString &schemaFile = QString()) const;
    // Writes the checked text whole or not at all: a refused document, or a
    // write that fails, leaves no file and keeps an earlier one.
    void SaveToFile(const QString &fileName, const QString &schemaFile = QString()) const;

private:
    friend class TXMLNode;
    friend class TXMLNodeCollection;
    TXMLDocument();

    TXMLNode *Adopt(std::unique_ptr<TXMLNode> node, pugi::xml_node_struct *element);
    TXMLNode *Bound(pugi::xml_node_struct *element) const;
    // Forgets the node objects of an element's subtree that is about to go;
    // callers' references to them stay valid but reach nothing.
    void Release(pugi::xml_node_struct *element);
    // Drops the views of the children of an element, so that they are
    // bound again.
    void Unbind(pugi::xml_node_struct *element);
    void Indent(pugi::xml_node_struct *added);

    std::unique_ptr<Private> d;
    QByteArray m_original;
    // The node object each element is bound to now.
    std::unordered_map<pugi::xml_node_struct *, TXMLNode *> m_bound;
    // Every node object that stands for an element, also views from before
    // a registration or a binding of the root, which callers may still hold:
    // when the element goes, all of them must let go of it.
    std::unordered_multimap<pugi::xml_node_struct *, TXMLNode *> m_views;
    std::vector<std::unique_ptr<TXMLNode>> m_nodes;
    // Counts changes of the tree and of its bindings, for the lists' caches.
    quint64 m_changes = 0;
    TXMLNodeFactory m_rootFactory;
    QString m_rootName;
};
