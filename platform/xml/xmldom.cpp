#include "platform/xml/xmldom.h"
#include "platform/rtl/fileerrors.h"
#include "platform/xml/xmlschema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <cstring>
#include <pugixml.hpp>
#include <sstream>

// The element pointers in the nodes point into this tree, so they are good for no longer than the
// document lives.
struct TXMLDocument::Private {
    pugi::xml_document doc;
};

namespace
{

// A null pointer gives an empty handle, on which pugixml's reads and walks return empty results.
// Callers lean on this: a loop over the children of a missing element simply runs zero times.
pugi::xml_node nodeOf(pugi::xml_node_struct *p)
{
    return pugi::xml_node(p);
}

QString qs(const pugi::char_t *text)
{
    return QString::fromUtf8(text);
}

std::string utf8(const QString &text)
{
    return text.toUtf8().toStdString();
}

// A value to store. A character XML forbids would be written as a
// reference no reader takes (or, a NUL, cut the text short in the tree, or,
// half a surrogate pair, turn into another character): the value is refused
// with its element or attribute named, before anything is added.
std::string storedValue(const QString &text, const QString &owner)
{
    // The check returns the character's code, not its position, and is compared with >= 0 because
    // NUL, code 0, is itself a forbidden character.
    if (const qint32 bad = XmlForbiddenCharacter(text); bad >= 0)
        throw EXMLError(QStringLiteral("Välja \"%1\" tekstis on märk, mida XML ei luba (%2).")
                            .arg(owner, XmlCodePointText(bad)));
    return utf8(text);
}

// "a:Item" gives "Item"; a name without a colon comes back whole.
QString localNameOf(const QString &qualified)
{
    const qsizetype colon = qualified.indexOf(QLatin1Char(':'));
    return colon < 0 ? qualified : qualified.mid(colon + 1);
}

QString prefixOf(const QString &qualified)
{
    const qsizetype colon = qualified.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : qualified.left(colon);
}

// The namespace a prefix stands for at an element: the nearest xmlns
// declaration up the tree.
QString namespaceAt(pugi::xml_node element, const QString &prefix)
{
    // Prefix "a" looks for the attribute "xmlns:a", an empty prefix for plain "xmlns". The nearest
    // declaration wins even when its value is empty, and the walk stops at the document node,
    // which is no element. An undeclared prefix gives an empty string.
    const std::string attribute = prefix.isEmpty() ? std::string("xmlns") : "xmlns:" + utf8(prefix);
    for (pugi::xml_node n = element; n && n.type() == pugi::node_element; n = n.parent())
        if (const pugi::xml_attribute a = n.attribute(attribute.c_str())) return qs(a.value());
    return QString();
}

QString namespaceOf(pugi::xml_node element)
{
    return namespaceAt(element, prefixOf(qs(element.name())));
}

// The child name a lookup takes: the qualified or the local name, exactly.
bool nameMatches(pugi::xml_node child, const QString &name)
{
    // An element "a:Item" is found as "a:Item" or "Item", but not as "b:Item", even if both
    // prefixes stand for the same namespace. Case counts here, unlike in the namespace comparison.
    const QString qualified = qs(child.name());
    return qualified == name || localNameOf(qualified) == name;
}

// A child of a parent in a namespace counts only in that namespace.
bool inParentNamespace(pugi::xml_node child, const QString &parentNamespace)
{
    // The namespace is resolved at the child, so a declaration on the child itself counts. A
    // parent without a namespace takes children of whatever namespace.
    return parentNamespace.isEmpty() || namespaceOf(child).compare(parentNamespace, Qt::CaseInsensitive) == 0;
}

// Looks at direct children in document order and returns the first match, or an empty handle. An
// empty parent is allowed and finds nothing.
pugi::xml_node findChild(pugi::xml_node parent, const QString &name)
{
    const QString parentNamespace = namespaceOf(parent);
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && nameMatches(c, name) && inParentNamespace(c, parentNamespace))
            return c;
    return pugi::xml_node();
}

// A new child element named with the parent's prefix.
QString childNameFor(pugi::xml_node parent, const QString &name)
{
    // Under "a:List" the name "Item" becomes "a:Item", so that findChild, which wants the parent's
    // namespace, finds the new element again. A name that brings its own prefix stays as it is.
    const QString prefix = prefixOf(qs(parent.name()));
    return prefix.isEmpty() || name.contains(QLatin1Char(':')) ? name : prefix + QLatin1Char(':') + name;
}

EXMLError listIndexError(int index)
{
    return EXMLError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

EXMLError notFound(const QString &name)
{
    return EXMLError(QStringLiteral("Node \"%1\" not found").arg(name));
}

// Collects the output that pugixml hands over in pieces; the pieces must be appended in the order
// they come.
struct ByteWriter : pugi::xml_writer {
    QByteArray bytes;
    void write(const void *data, size_t size) override
    {
        bytes.append(static_cast<const char *>(data), qsizetype(size));
    }
    // The parser writes a carriage return in a text as it is, and every
    // reader turns it into a line feed. Attributes come escaped, and what
    // was read has none left (line ends are made line feeds on reading);
    // so a carriage return here is one of a text set since.
    QByteArray escaped() const
    {
        // Works on a copy, so bytes stays as written. The text "x", carriage return, "y" comes out
        // as "x&#13;y", which a reader turns back into the same three characters.
        QByteArray out = bytes;
        return out.replace("\r", "&#13;");
    }
};

// The offset of the first byte that is not part of a well-formed UTF-8
// sequence (overlong forms, surrogates and values past U+10FFFF included),
// or -1.
qsizetype firstBrokenUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const uchar c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        // These bounds hold for the second byte alone; later bytes may be anything from 0x80 to
        // 0xBF. The lead bytes narrow them: after 0xE0 a second byte below 0xA0 would be an
        // overlong form, after 0xED one above 0x9F a surrogate, after 0xF4 one above 0x8F a value
        // past U+10FFFF.
        uchar low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            // Reached by a continuation byte without a lead, by 0xC0 and 0xC1, which could start
            // overlong forms only, and by 0xF5 and up.
            return i;
        }
        // Must come before the loop below, which reads up to p[i + more]. With the two bytes E2 82
        // left at i = 0, more is 2 and n is 2, so the sequence is reported at 0.
        if (i + more >= n) return i; // cut off at the end
        for (int k = 1; k <= more; ++k) {
            const uchar b = p[i + k];
            if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return i;
        }
        i += more + 1;
    }
    return -1;
}

// The encoding a source declares in its first bytes, lower case; empty when
// it declares none.
QByteArray declaredEncoding(const QByteArray &xml)
{
    if (!xml.startsWith("<?xml")) return QByteArray();
    const qsizetype end = xml.indexOf("?>");
    // Without a closing mark the search is held to the first 200 bytes, so that the word
    // "encoding" somewhere in the contents is less likely to be taken for the declaration's.
    const QByteArray declaration = xml.left(end < 0 ? 200 : end);
    const qsizetype at = declaration.indexOf("encoding");
    if (at < 0) return QByteArray();
    // Steps over the eight letters of "encoding", then over blanks and the equals sign to the
    // quote. Whichever quote opens the value must close it: encoding="ISO-8859-1" gives
    // "iso-8859-1".
    qsizetype q = at + 8;
    while (q < declaration.size() && (declaration[q] == ' ' || declaration[q] == '='))
        ++q;
    if (q >= declaration.size()) return QByteArray();
    const char quote = declaration[q];
    const qsizetype close = declaration.indexOf(quote, q + 1);
    if (close < 0) return QByteArray();
    return declaration.mid(q + 1, close - q - 1).trimmed().toLower();
}

// pugixml takes the UTF encodings and Latin-1; UTF-8 it does not check, so
// a broken byte sequence would pass into every text read from the file.
void checkEncoding(const QByteArray &xml)
{
    // Bytes past the end read as 0, so short input needs no length checks. Empty input therefore
    // counts as wide below and is left to the parser to judge.
    const auto u = [&](int i) { return i < xml.size() ? uchar(xml[i]) : 0; };
    const bool utf8Mark = u(0) == 0xEF && u(1) == 0xBB && u(2) == 0xBF;
    // UTF-16 and UTF-32 show in the first two bytes, by their byte order mark or by a zero byte
    // beside the "<". The UTF-8 rules do not fit them, so they go to the parser without the checks
    // that follow.
    const bool wide = (u(0) == 0xFF && u(1) == 0xFE) || (u(0) == 0xFE && u(1) == 0xFF)
        || (u(0) == 0 && u(1) == 0) || (u(0) == '<' && u(1) == 0) || (u(0) == 0 && u(1) == '<');
    if (wide) return;
    // The mark is cut off so that the declaration is found at the very start. With a mark present
    // the declared name is not looked at: the bytes are checked as UTF-8 whatever it says.
    const QByteArray body = utf8Mark ? xml.mid(3) : xml;
    const QByteArray declared = declaredEncoding(body);
    if (!utf8Mark && !declared.isEmpty() && declared != "utf-8" && declared != "utf8") {
        // The two names the parser reads as Latin-1; any other spelling it
        // would take for UTF-8, unchecked.
        if (declared == "iso-8859-1" || declared == "latin1") return;
        throw EXMLError(
            QStringLiteral("The XML encoding \"%1\" is not supported").arg(QString::fromLatin1(declared)));
    }
    const qsizetype bad = firstBrokenUtf8(body);
    if (bad >= 0) {
        const qsizetype line = body.left(bad).count('\n') + 1;
        throw EXMLError(QStringLiteral("Invalid UTF-8 text in line %1").arg(line));
    }
}

// The elements of a document, counted without recursion.
size_t elementCount(const pugi::xml_document &doc)
{
    size_t count = 0;
    pugi::xml_node n = doc.first_child();
    while (n) {
        if (n.type() == pugi::node_element) {
            ++count;
            if (n.first_child()) {
                n = n.first_child();
                continue;
            }
        }
        // Climbs until a node has a next sibling. At the document node there is neither sibling
        // nor parent, so n becomes empty and the outer loop ends.
        while (n && !n.next_sibling())
            n = n.parent();
        if (n) n = n.next_sibling();
    }
    return count;
}

} // namespace

qint32 XmlForbiddenCharacter(const QString &text)
{
    // Returns the code of the first forbidden character, or -1 when there is none; 0 is a real
    // finding. A valid surrogate pair is stepped over as one character, while half a pair is
    // returned as it stands.
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= 0x20 && c < 0xD800) continue;
        if (c == 0x09 || c == 0x0A || c == 0x0D) continue;
        if (c < 0x20 || c == 0xFFFE || c == 0xFFFF) return c;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            ++i;
            continue;
        }
        if (QChar::isSurrogate(c)) return c;
    }
    return -1;
}

QString XmlCodePointText(qint32 code)
{
    // At least four hexadecimal digits, padded with zeros: 1 becomes "U+0001", 0xFFFE becomes
    // "U+FFFE".
    return QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
}

// --- TXMLNode -------------------------------------------------------------

TXMLNode::TXMLNode() = default;
TXMLNode::~TXMLNode() = default;

pugi::xml_node_struct *TXMLNode::Element() const
{
    return const_cast<TXMLNode *>(this)->BindingOwner()->m_element;
}

std::shared_ptr<TXMLDocument> TXMLNode::DocumentRef() const
{
    // Each reference handed out takes the document along, so a caller may keep a node after
    // letting go of the document. This works only for a document held by a shared pointer, as
    // Create makes it.
    return m_document->shared_from_this();
}

QString TXMLNode::NodeName() const
{
    // An attribute node has its own name, a node in the tree takes the element's, and one without
    // an element falls back on the name kept from the lookup or from Release.
    if (IsAttribute()) return m_attributeName;
    if (const pugi::xml_node e = nodeOf(Element())) return qs(e.name());
    return const_cast<TXMLNode *>(this)->BindingOwner()->m_standInName;
}

QString TXMLNode::LocalName() const
{
    return localNameOf(NodeName());
}

QString TXMLNode::Prefix() const
{
    return prefixOf(NodeName());
}

QString TXMLNode::NamespaceURI() const
{
    const pugi::xml_node e = nodeOf(Element());
    return e ? namespaceOf(e) : QString();
}

bool TXMLNode::Exists() const
{
    return Element() != nullptr;
}

IXMLNode TXMLNode::ParentNode() const
{
    if (IsAttribute()) return m_element ? IXMLNode(DocumentRef(), m_document->Bound(m_element)) : IXMLNode();
    TXMLNode *self = const_cast<TXMLNode *>(this)->BindingOwner();
    if (self->m_standInParent) return IXMLNode(DocumentRef(), self->m_standInParent);
    const pugi::xml_node e = nodeOf(self->m_element);
    // The root's parent is the document node, which is no element, so the root has no parent here.
    if (!e || e.parent().type() != pugi::node_element) return nullptr;
    TXMLNode *bound = m_document->Bound(e.parent().internal_object());
    return IXMLNode(DocumentRef(), bound);
}

pugi::xml_node_struct *TXMLNode::TextNode(bool forWriting)
{
    // Finds the single text or CDATA child that holds an element's text. An element with no
    // children gets an empty text node, except when it is only read under doKeepAsRead: then the
    // result is null and the tree stays as it was. Several children, or one of another type such
    // as a comment, raise an error.
    pugi::xml_node e = nodeOf(Element());
    pugi::xml_node first = e.first_child();
    if (!first) {
        if (!forWriting && (m_document->Options & doKeepAsRead)) return nullptr;
        return e.append_child(pugi::node_pcdata).internal_object();
    }
    if (first.next_sibling() || (first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata))
        throw EXMLError(
            QStringLiteral("Element \"%1\" does not contain a single text node").arg(qs(e.name())));
    return first.internal_object();
}

QString TXMLNode::Text()
{
    if (!Element()) return QString();
    if (IsAttribute()) return AttributeValue(m_attributeName);
    const pugi::xml_node text = nodeOf(TextNode(false));
    return text ? qs(text.value()) : QString();
}

void TXMLNode::SetText(const QString &text)
{
    if (IsAttribute()) {
        SetAttribute(m_attributeName, text);
        return;
    }
    // Checked before Materialize, so a refused text does not leave a new empty element behind.
    const std::string value = storedValue(text, NodeName());
    Materialize();
    pugi::xml_node node = nodeOf(TextNode(true));
    // A CDATA section cannot hold its own end mark (written, it splits into
    // two sections, which read as no single text), nor a carriage return,
    // which every reader turns into a line feed: such a text is plain text.
    if (node.type() == pugi::node_cdata
        && (value.find("]]>") != std::string::npos || value.find('\r') != std::string::npos)) {
        // The plain node goes in before the CDATA node is removed, because that node marks the
        // place.
        pugi::xml_node parent = node.parent();
        const pugi::xml_node plain = parent.insert_child_before(pugi::node_pcdata, node);
        parent.remove_child(node);
        node = plain;
    }
    node.set_value(value.c_str());
}

bool TXMLNode::IsTextElement() const
{
    if (IsAttribute()) return true;
    for (pugi::xml_node c = nodeOf(Element()).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) return false;
    return true;
}

bool TXMLNode::HasAttribute(const QString &name) const
{
    return bool(nodeOf(Element()).attribute(utf8(name).c_str()));
}

QString TXMLNode::AttributeValue(const QString &name) const
{
    // A missing attribute and an empty one both read as empty; HasAttribute tells them apart.
    return qs(nodeOf(Element()).attribute(utf8(name).c_str()).value());
}

void TXMLNode::SetAttribute(const QString &name, const QString &value)
{
    // As in SetText, the value is checked before the element is put in the tree. An attribute
    // already there is overwritten, a new one is added last.
    const std::string stored = storedValue(value, name);
    Materialize();
    pugi::xml_node e = nodeOf(Element());
    const std::string n = utf8(name);
    pugi::xml_attribute a = e.attribute(n.c_str());
    if (!a) a = e.append_attribute(n.c_str());
    a.set_value(stored.c_str());
}

QStringList TXMLNode::AttributeNames() const
{
    QStringList names;
    for (const pugi::xml_attribute &a : nodeOf(Element()).attributes())
        names << qs(a.name());
    return names;
}

int TXMLNode::ChildNodeCount() const
{
    // Counts all kinds of nodes, not elements alone: for <a>x<b/></a> the result is 2. AddChild
    // and IndexOfChildNode count positions in the same way.
    int n = 0;
    if (IsAttribute()) return n;
    for (pugi::xml_node c = nodeOf(Element()).first_child(); c; c = c.next_sibling())
        ++n;
    return n;
}

std::vector<IXMLNode> TXMLNode::ChildElements()
{
    std::vector<IXMLNode> out;
    if (IsAttribute()) return out;
    TXMLNode *owner = BindingOwner();
    for (pugi::xml_node c = nodeOf(Element()).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) out.emplace_back(DocumentRef(), owner->Bind(c.internal_object()));
    return out;
}

IXMLNode TXMLNode::FindNode(const QString &name)
{
    if (IsAttribute()) return IXMLNode();
    const pugi::xml_node e = nodeOf(Element());
    const pugi::xml_node c = e ? findChild(e, name) : pugi::xml_node();
    return c ? IXMLNode(DocumentRef(), BindingOwner()->Bind(c.internal_object())) : IXMLNode();
}

IXMLNode TXMLNode::NextSameNamed() const
{
    if (IsAttribute()) return IXMLNode();
    const pugi::xml_node e = nodeOf(Element());
    if (!e || e.parent().type() != pugi::node_element) return IXMLNode();
    // Compares the whole name, prefix included, so "a:Row" does not lead on to "b:Row". The
    // sibling is bound through the parent's node, since the parent holds the registrations that
    // decide its type.
    pugi::xml_node c = e.next_sibling();
    while (c && (c.type() != pugi::node_element || std::strcmp(c.name(), e.name()) != 0))
        c = c.next_sibling();
    if (!c) return IXMLNode();
    TXMLNode *parent = m_document->Bound(e.parent().internal_object());
    if (!parent) return IXMLNode();
    return IXMLNode(DocumentRef(), parent->BindingOwner()->Bind(c.internal_object()));
}

bool TXMLNode::HasChildNode(const QString &name) const
{
    const pugi::xml_node e = nodeOf(Element());
    return !IsAttribute() && e && findChild(e, name);
}

int TXMLNode::IndexOfChildNode(const QString &name) const
{
    const pugi::xml_node e = nodeOf(Element());
    const pugi::xml_node found = e ? findChild(e, name) : pugi::xml_node();
    int i = 0;
    for (pugi::xml_node c = e.first_child(); found && c; c = c.next_sibling(), ++i)
        if (c == found) return i;
    return -1;
}

IXMLNode TXMLNode::AddChild(const QString &name, int index)
{
    TXMLNode *owner = BindingOwner();
    owner->Materialize();
    pugi::xml_node e = nodeOf(owner->m_element);
    // Counting walks every child: a list built by appending would take the
    // square of its length.
    const int count = index == -1 ? -1 : ChildNodeCount();
    // For an append both index and count are -1, which passes. With three children, 0 to 2 insert
    // in front of that child, 3 appends, and 4 is refused.
    if (index < -1 || index > count) throw listIndexError(index);
    const std::string n = utf8(childNameFor(e, name));
    pugi::xml_node added;
    if (index == -1 || index == count) {
        added = e.append_child(n.c_str());
    } else {
        pugi::xml_node before = e.first_child();
        for (int i = 0; i < index; ++i)
            before = before.next_sibling();
        added = e.insert_child_before(n.c_str(), before);
    }
    // Makes the collections read their items again; without it they would go on giving out the
    // list from before the new child.
    ++m_document->m_changes;
    return IXMLNode(DocumentRef(), owner->Bind(added.internal_object()));
}

IXMLNode TXMLNode::AttributeNode(const QString &name)
{
    if (IsAttribute() || name.isEmpty() || !HasAttribute(name)) return IXMLNode();
    pugi::xml_node_struct *element = Element();
    // Each call makes a new node owned by the document, so two calls for one attribute give two
    // objects that read and write the same value.
    auto node = std::make_unique<TXMLNode>();
    TXMLNode *raw = node.get();
    raw->m_document = m_document;
    raw->m_element = element;
    raw->m_attributeName = name;
    m_document->m_nodes.push_back(std::move(node));
    // Not the element's binding, only one of its views: when the element
    // goes, the attribute node lets go of it too.
    m_document->m_views.emplace(element, raw);
    return IXMLNode(DocumentRef(), raw);
}

QByteArray TXMLNode::XML() const
{
    ByteWriter writer;
    if (IsAttribute()) return QByteArray();
    if (const pugi::xml_node e = nodeOf(Element()))
        e.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.escaped();
}

void TXMLNode::RegisterChildNode(const QString &name, TXMLNodeFactory factory)
{
    TXMLNode *owner = BindingOwner();
    bool replaced = false;
    // A name keeps its place in the list when its factory is replaced. Bind takes the first
    // registration that matches, so the order of registration counts.
    for (Registration &r : owner->m_registrations)
        if (r.name == name) {
            r.factory = std::move(factory);
            replaced = true;
            break;
        }
    if (!replaced) owner->m_registrations.push_back({ name, std::move(factory) });
    // Children already bound keep their old view; new views follow the new
    // registration.
    if (owner->m_document && owner->m_element) owner->m_document->Unbind(owner->m_element);
    for (auto it = owner->m_standIns.begin(); it != owner->m_standIns.end();)
        it = it->first == name ? owner->m_standIns.erase(it) : std::next(it);
}

TXMLNode *TXMLNode::Bind(pugi::xml_node_struct *child)
{
    // An element that already has a node keeps it, so repeated lookups give the same object and
    // what it holds. Otherwise the first registration matching the local or qualified name makes
    // the node, and without one it is a plain TXMLNode.
    if (TXMLNode *bound = m_document->Bound(child)) return bound;
    const pugi::xml_node c = nodeOf(child);
    for (const Registration &r : m_registrations)
        if (nameMatches(c, r.name)) return m_document->Adopt(r.factory(), child);
    return m_document->Adopt(std::make_unique<TXMLNode>(), child);
}

IXMLNode TXMLNode::LookupChild(const QString &name)
{
    TXMLNode *owner = BindingOwner();
    pugi::xml_node e = nodeOf(owner->m_element);
    if (e) {
        if (const pugi::xml_node c = findChild(e, name))
            return IXMLNode(DocumentRef(), owner->Bind(c.internal_object()));
    }
    const unsigned options = m_document->Options;
    if (!e || (options & doKeepAsRead)) {
        // A stand-in: reads give nothing, the first write puts it in place.
        auto found = owner->m_standIns.find(name);
        if (found != owner->m_standIns.end()) return IXMLNode(DocumentRef(), found->second);
        std::unique_ptr<TXMLNode> node;
        for (const Registration &r : owner->m_registrations)
            if (r.name == name) node = r.factory();
        if (!node) node = std::make_unique<TXMLNode>();
        TXMLNode *standIn = m_document->Adopt(std::move(node), nullptr);
        standIn->m_standInParent = owner;
        standIn->m_standInName = name;
        owner->m_standIns.emplace(name, standIn);
        return IXMLNode(DocumentRef(), standIn);
    }
    if (!(options & doNodeAutoCreate)) throw notFound(name);
    const pugi::xml_node added = e.append_child(utf8(childNameFor(e, name)).c_str());
    ++m_document->m_changes;
    return IXMLNode(DocumentRef(), owner->Bind(added.internal_object()));
}

void TXMLNode::Materialize()
{
    TXMLNode *self = BindingOwner();
    // Nodes with an element, attribute nodes among them, have nothing to do. One with neither
    // element nor parent was cut loose by Release, and writing to it is an error.
    if (self->m_element) return;
    TXMLNode *parent = self->m_standInParent;
    if (!parent)
        throw EXMLError(
            QStringLiteral("The XML node \"%1\" was removed from its document").arg(self->m_standInName));
    // Goes up first, so a whole chain of missing elements is made from the top. If A is missing
    // under the root and B under A, setting B's text adds A, then B inside it, then the text.
    parent->Materialize();
    pugi::xml_node p = nodeOf(parent->m_element);
    // The element may have been added by other means since the lookup; it is then taken over
    // rather than added twice.
    pugi::xml_node e = findChild(p, self->m_standInName);
    if (!e) e = p.append_child(utf8(childNameFor(p, self->m_standInName)).c_str());
    ++m_document->m_changes;
    parent->m_standIns.erase(self->m_standInName);
    self->m_standInParent = nullptr;
    self->m_element = e.internal_object();
    m_document->m_views.emplace(self->m_element, self);
    // A node already bound to the element keeps that role; this one is then just a further view,
    // which Release still finds through m_views.
    if (!m_document->Bound(self->m_element)) m_document->m_bound[self->m_element] = self;
}

QString TXMLNode::ChildText(const QString &name)
{
    const pugi::xml_node e = nodeOf(Element());
    if (!e) return QString();
    if (!findChild(e, name) && (m_document->Options & doKeepAsRead)) return QString();
    return LookupChild(name)->Text();
}

void TXMLNode::SetChildText(const QString &name, const QString &text)
{
    // A value refused adds no element either.
    (void)storedValue(text, name);
    Materialize();
    IXMLNode child = LookupChild(name);
    child->SetText(text);
}

quint32 TXMLNode::ChildUInt(const QString &name)
{
    const QString text = ChildText(name);
    // A missing child and an empty one give the same error; text made of blanks alone passes here
    // and fails at the conversion below.
    if (text.isEmpty())
        throw EXMLError(QStringLiteral("Could not convert variant of type (Null) into type (LongWord)"));
    bool ok = false;
    // Read as 64 bits so that the range can be tested: 4294967295 passes, 4294967296 is refused.
    // Blanks around the number are dropped, and a minus sign makes the conversion fail.
    const qulonglong value = text.trimmed().toULongLong(&ok);
    if (!ok || value > 0xFFFFFFFFull)
        throw EXMLError(QStringLiteral("Could not convert variant of type (String) into type (LongWord)"));
    return quint32(value);
}

void TXMLNode::SetChildUInt(const QString &name, quint32 value)
{
    SetChildText(name, QString::number(value));
}

QString TXMLNode::AttributeText(const QString &name)
{
    pugi::xml_node e = nodeOf(Element());
    if (!e) return QString();
    const std::string n = utf8(name);
    if (const pugi::xml_attribute a = e.attribute(n.c_str())) return qs(a.value());
    // The options are asked in the same order as in LookupChild: under doKeepAsRead a missing
    // attribute reads as empty and is not added. With doNodeAutoCreate alone, reading adds it with
    // an empty value.
    const unsigned options = m_document->Options;
    if (options & doKeepAsRead) return QString();
    if (!(options & doNodeAutoCreate)) throw notFound(name);
    e.append_attribute(n.c_str());
    return QString();
}

void TXMLNode::SetAttributeText(const QString &name, const QString &text)
{
    SetAttribute(name, text);
}

void TXMLNode::AttachCollection(std::unique_ptr<TXMLNodeCollection> list, const QString &itemTag)
{
    // The node takes ownership of the list. A list attached before the node belongs to a document
    // gets its document later, in Adopt.
    list->m_owner = this;
    list->m_itemTag = itemTag;
    list->m_document = m_document;
    m_collections.push_back(std::move(list));
}

// --- TXMLNodeCollection -----------------------------------------------------

const std::vector<TXMLNode *> &TXMLNodeCollection::Items()
{
    // Reading a list item by item asks for the items each time; between
    // changes of the document they stay the same.
    if (m_cachedAt == m_document->m_changes) return m_cache;
    std::vector<TXMLNode *> items;

    // An owner without an element gives an empty list. That may be cached as well, since
    // Materialize raises m_changes when the element appears.
    const pugi::xml_node e = nodeOf(m_owner->m_element);
    const QString parentNamespace = e ? namespaceOf(e) : QString();
    for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element || localNameOf(qs(c.name())) != m_itemTag
            || !inParentNamespace(c, parentNamespace))
            continue;
        // Bound through the owner so that its registrations give the items their type; IsItem then
        // has the last word on which nodes belong to the list.
        TXMLNode *node = m_owner->Bind(c.internal_object());
        if (IsItem(node)) items.push_back(node);
    }
    // Callers get a reference to this cache, which holds its contents until the items are read
    // again after a change.
    m_cache = std::move(items);
    m_cachedAt = m_document->m_changes;
    return m_cache;
}

int TXMLNodeCollection::Count()
{
    return int(Items().size());
}

IXMLNode TXMLNodeCollection::Item(int index)
{
    // By reference: copying the list for each item made a walk over it quadratic.
    const std::vector<TXMLNode *> &items = Items();
    if (index < 0 || index >= int(items.size())) throw listIndexError(index);
    return IXMLNode(DocumentRef(), items[size_t(index)]);
}

IXMLNode TXMLNodeCollection::Nodes(int index)
{
    return Item(index);
}

IXMLNode TXMLNodeCollection::AddItem(int position)
{
    // The position counts among all the owner's child nodes, as in AddChild, and -1 appends.
    return m_owner->AddChild(m_itemTag, position);
}

void TXMLNodeCollection::Clear()
{
    for (TXMLNode *item : Items()) {
        // The handle is taken first, because Release clears the item's m_element. Release must in
        // turn come before remove_child, since it walks the subtree that remove_child frees. It
        // raises m_changes but leaves the cached vector alone, so the loop may go on over it.
        pugi::xml_node e = nodeOf(item->m_element);
        m_document->Release(item->m_element);
        e.parent().remove_child(e);
    }
}

void TXMLNodeCollection::Delete(int index)
{
    // By reference: copying the list for each item made a walk over it quadratic.
    const std::vector<TXMLNode *> &items = Items();
    if (index < 0 || index >= int(items.size())) throw listIndexError(index);
    pugi::xml_node e = nodeOf(items[size_t(index)]->m_element);
    // References to the deleted item stay usable: they read as empty and refuse writes. The items
    // after it move down by one at the next read.
    m_document->Release(e.internal_object());
    e.parent().remove_child(e);
}

int TXMLNodeCollection::Remove(const IXMLNode &node)
{
    if (!node || !node->m_element) return -1;
    const std::vector<TXMLNode *> items = Items();
    const auto at = std::find(items.begin(), items.end(), node.get());
    // The index is the place the item had before removal, found by comparing node objects. A child
    // of the owner that is not in the list is still removed, with -1 as the result; an element
    // under another parent is left alone.
    const int index = at == items.end() ? -1 : int(at - items.begin());
    pugi::xml_node e = nodeOf(node->m_element);
    if (e.parent().internal_object() == m_owner->m_element) {
        m_document->Release(e.internal_object());
        e.parent().remove_child(e);
    }
    return index;
}

// --- TXMLDocument -----------------------------------------------------------

TXMLDocument::TXMLDocument()
    : d(std::make_unique<Private>())
{
}

// Defined here because the destructor needs the complete Private type.
TXMLDocument::~TXMLDocument() = default;

IXMLDocument TXMLDocument::Create()
{
    return IXMLDocument(new TXMLDocument);
}

IXMLDocument TXMLDocument::LoadFromXML(const QByteArray &xml)
{
    // Must come before parsing, as the parser lets broken UTF-8 through.
    checkEncoding(xml);
    IXMLDocument document = Create();
    // Comments, processing instructions and the document type are kept, so saving writes them
    // again. Text of blanks alone is dropped: indentation does not count as child nodes, and <a>
    // </a> reads as empty.
    const pugi::xml_parse_result result = document->d->doc.load_buffer(
        xml.constData(), size_t(xml.size()), pugi::parse_full & ~pugi::parse_ws_pcdata, pugi::encoding_auto);
    if (!result) {
        const qsizetype offset = qBound<qsizetype>(0, qsizetype(result.offset), xml.size());
        const qsizetype line = xml.left(offset).count('\n') + 1;
        // In UTF-8, 160 bytes always give more than 40 QString units, so a character cut at the
        // last byte is dropped again by left(40).
        const QString near = QString::fromUtf8(xml.mid(offset, 160)).left(40);
        throw EXMLError(QString::fromLatin1(result.description()) + QStringLiteral("\r\nLine: ")
            + QString::number(line) + QStringLiteral("\r\n") + near);
    }
    document->m_original = xml;
    // Room for a node object of every element: grown as a long list is read,
    // the tables were rehashed again and again over nodes spread through
    // memory, and a walk of 16,000 rows took a third longer for each row
    // than one of 1,000.
    const size_t elements = elementCount(document->d->doc);
    document->m_bound.reserve(elements);
    document->m_views.reserve(elements);
    // With both set, reading a loaded document does not add elements to it, while a write to a
    // missing child does.
    document->Options = doNodeAutoCreate | doKeepAsRead;
    return document;
}

IXMLDocument TXMLDocument::LoadFromFile(const QString &fileName)
{
    // A device or a pipe would be read without end, or wait for a writer.
    const QFileInfo info(fileName);
    // A missing file passes this test on purpose of the order: open then fails and gives its own
    // reason.
    if (info.exists() && !info.isFile())
        throw EXMLError(QStringLiteral("Cannot open the file \"%1\": it is no regular file").arg(fileName));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EXMLError(QStringLiteral("Cannot open the file \"%1\": %2").arg(fileName, file.errorString()));
    return LoadFromXML(file.readAll());
}

TXMLNode *TXMLDocument::Adopt(std::unique_ptr<TXMLNode> node, pugi::xml_node_struct *element)
{
    TXMLNode *raw = node.get();
    raw->m_document = this;
    raw->m_element = element;
    for (auto &list : raw->m_collections)
        list->m_document = this;
    m_nodes.push_back(std::move(node));
    if (element) {
        // The newest node becomes the current one for its element, while m_views keeps the earlier
        // ones too, so that Release can reach them all.
        m_bound[element] = raw;
        m_views.emplace(element, raw);
    }
    // Comes last, so the node already has its document, element and binding when AfterConstruction
    // runs, and may look up children.
    raw->AfterConstruction();
    return raw;
}

TXMLNode *TXMLDocument::Bound(pugi::xml_node_struct *element) const
{
    const auto it = m_bound.find(element);
    return it == m_bound.end() ? nullptr : it->second;
}

void TXMLDocument::Release(pugi::xml_node_struct *element)
{
    ++m_changes;
    // Walks the whole subtree with a stack of its own, so deep nesting does not use up the call
    // stack. Each view of each element loses its pointer here, before the caller frees the
    // elements.
    std::vector<pugi::xml_node> stack { nodeOf(element) };
    while (!stack.empty()) {
        const pugi::xml_node n = stack.back();
        stack.pop_back();
        m_bound.erase(n.internal_object());
        const auto views = m_views.equal_range(n.internal_object());
        // The name stays, for the node's name and the error of a write.
        for (auto it = views.first; it != views.second; ++it) {
            it->second->m_element = nullptr;
            it->second->m_standInName = qs(n.name());
        }
        m_views.erase(views.first, views.second);
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
            stack.push_back(c);
    }
}

void TXMLDocument::Unbind(pugi::xml_node_struct *element)
{
    ++m_changes;
    std::vector<pugi::xml_node> stack;
    // Starts at the children, so the element keeps its own binding. The views stay in m_views with
    // their pointers, as the elements live on and a later Release must still find them.
    for (pugi::xml_node c = nodeOf(element).first_child(); c; c = c.next_sibling())
        stack.push_back(c);
    while (!stack.empty()) {
        const pugi::xml_node n = stack.back();
        stack.pop_back();
        m_bound.erase(n.internal_object());
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
            stack.push_back(c);
    }
}

IXMLNode TXMLDocument::DocumentElement()
{
    const pugi::xml_node root = d->doc.document_element();
    if (!root) return nullptr;
    if (TXMLNode *bound = Bound(root.internal_object())) return IXMLNode(shared_from_this(), bound);
    // A root of another name is still returned, but as a plain TXMLNode.
    const bool registered = m_rootFactory && nameMatches(root, m_rootName);
    return IXMLNode(shared_from_this(),
        Adopt(registered ? m_rootFactory() : std::make_unique<TXMLNode>(), root.internal_object()));
}

IXMLNode TXMLDocument::GetDocBinding(const QString &rootName, TXMLNodeFactory factory)
{
    m_rootName = rootName;
    m_rootFactory = std::move(factory);
    // Every view is built again under the new registration; references
    // callers hold stay valid and see the same elements.
    m_bound.clear();
    // Makes the collections bind their items again; cached lists would still hold nodes of the old
    // registration.
    ++m_changes;
    for (auto &node : m_nodes)
        node->m_standIns.clear();
    // Only a document without a root gets one here; a root that is present stays, whatever its
    // name.
    if (!d->doc.document_element()) d->doc.append_child(utf8(rootName).c_str());
    return DocumentElement();
}

QByteArray TXMLDocument::SaveToXML() const
{
    ByteWriter writer;
    const bool indent = Options & doNodeAutoIndent;
    pugi::xml_node declaration = d->doc.first_child();
    QByteArray out;
    if (declaration.type() == pugi::node_declaration) {
        // The output is UTF-8 whatever the source was, so a declaration read as ISO-8859-1 must be
        // changed or readers would decode the bytes wrongly.
        if (declaration.attribute("encoding")) declaration.attribute("encoding").set_value("UTF-8");
    } else {
        out = indent ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    }
    // The flag keeps pugixml from adding a declaration of its own, as one was put in out above if
    // the tree had none. A declaration in the tree is still written.
    d->doc.save(writer, "  ", (indent ? pugi::format_indent : pugi::format_raw) | pugi::format_no_declaration,
        pugi::encoding_utf8);
    out += writer.escaped();
    // Must follow escaped(), which would otherwise turn the carriage returns of these line ends
    // into references. Line feeds inside texts change too, and readers turn them back.
    if (indent) out.replace("\n", "\r\n");
    return out;
}

QByteArray TXMLDocument::CheckedXML(const QString &schemaFile) const
{
    const QByteArray bytes = SaveToXML();
    // The bytes are checked, not the tree they came from: whoever gets the
    // file reads the bytes.
    const TXmlSchemaCheck check
        = schemaFile.isEmpty() ? CheckXmlWellFormed(bytes) : CheckXmlAgainstSchema(schemaFile, bytes);
    // Without a schema file this means well-formed; with one it means valid against that schema.
    // In all other cases the function throws, so returned bytes have passed the check.
    if (check.valid()) return bytes;
    const QString schema = QDir::toNativeSeparators(schemaFile);
    QString text;
    switch (check.outcome) {
    case TXmlSchemaCheck::Valid:
        return bytes;
    case TXmlSchemaCheck::SchemaUnreadable:
        text = QStringLiteral("Skeemi faili '%1' ei saa lugeda").arg(schema);
        break;
    case TXmlSchemaCheck::CannotStart:
        text = QStringLiteral("Skeemi kontrolli ei saa alustada");
        break;
    case TXmlSchemaCheck::NotXml:
        text = QStringLiteral("Koostatud fail ei ole korrektne XML");
        break;
    case TXmlSchemaCheck::Invalid:
        text = QStringLiteral("Koostatud fail ei vasta skeemile '%1'").arg(schema);
        break;
    }
    // Added to whichever message was chosen above; the checker's reasons follow, one to a line.
    text += QStringLiteral(", faili ei salvestatud");
    if (!check.reasons.isEmpty()) text += QStringLiteral(":\n") + check.reasons.join(QLatin1Char('\n'));
    throw EXMLError(text);
}

void TXMLDocument::SaveToFile(const QString &fileName, const QString &schemaFile) const
{
    // Checked before the file is opened, so a document that fails does not touch the disk.
    const QByteArray bytes = CheckedXML(schemaFile);
    // Written whole or not at all: a refused or failed write keeps the
    // earlier file rather than leave half a document.
    QSaveFile file(fileName);
    // The order matters: commit, which replaces the earlier file, is reached only if the open
    // succeeded and every byte was taken.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EXMLError(QStringLiteral("Faili '%1' ei saa kirjutada: %2")
                            .arg(QDir::toNativeSeparators(fileName), rtl::FileErrorText(file)));
}
