#include "common/einvoiceimport/earveimp.h"

// Paths into a stored invoice: the posting descriptions name the values they
// read and the groups they repeat by such paths, so the rules here decide
// what a description written by a user finds.

namespace
{

// The position of the first "." outside a filter's brackets, so that a
// filter value may hold a dot; -1 when there is none.
qsizetype xmlPathStepEnd(const QString &path, qsizetype from = 0)
{
    int depth = 0;
    for (qsizetype i = from; i < path.size(); ++i) {
        const QChar c = path.at(i);
        if (c == QLatin1Char('['))
            ++depth;
        else if (c == QLatin1Char(']') && depth > 0)
            --depth;
        else if (c == QLatin1Char('.') && depth == 0)
            return i;
    }
    return -1;
}

// The same from the end: where the last step starts, after its ".".
qsizetype xmlPathLastStepDot(const QString &path)
{
    qsizetype last = -1;
    for (qsizetype at = xmlPathStepEnd(path); at >= 0; at = xmlPathStepEnd(path, at + 1))
        last = at;
    return last;
}

QString xmlUnquoted(QString value)
{
    auto quote = [](QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); };
    if (!value.isEmpty() && quote(value.front())) value.remove(0, 1);
    if (!value.isEmpty() && quote(value.back())) value.chop(1);
    return value;
}

// The text a filter compares: an element holding more than text has none.
QString xmlPathText(const IXMLNode &node)
{
    if (!node) return QString();
    try {
        return node->Text();
    } catch (const EXMLError &) {
        return QString();
    }
}

struct XmlPathStep {
    QString name;
    QString filterPath;
    QString filterValue;
    bool filtered = false;
};

XmlPathStep xmlParseStep(const QString &step)
{
    XmlPathStep parsed;
    parsed.name = step;
    const qsizetype open = step.indexOf(QLatin1Char('['));
    if (open <= 0) return parsed;
    const qsizetype close = step.indexOf(QLatin1Char(']'), open + 1);
    if (close < 0) return parsed;
    const QString inner = step.mid(open + 1, close - open - 1);
    const qsizetype eq = inner.indexOf(QLatin1Char('='));
    if (eq < 0) return parsed;
    const QString name = inner.left(eq).trimmed();
    const QString value = xmlUnquoted(inner.mid(eq + 1).trimmed());
    if (name.isEmpty() || value.isEmpty()) return parsed;
    parsed.name = step.left(open);
    parsed.filterPath = name;
    parsed.filterValue = value;
    parsed.filtered = true;
    return parsed;
}

} // namespace

IXMLNode FindXmlNode(const IXMLNode &node, const QString &path)
{
    if (!node || path.isEmpty()) return IXMLNode();
    const qsizetype dot = xmlPathStepEnd(path);
    const bool oneStep = dot <= 0;
    const QString step = oneStep ? path : path.left(dot);
    const QString rest = oneStep ? QString() : path.mid(dot + 1);
    const XmlPathStep parsed = xmlParseStep(step);

    IXMLNode found = node->FindNode(parsed.name);
    if (parsed.filtered) {
        while (found && xmlPathText(FindXmlNode(found, parsed.filterPath)) != parsed.filterValue)
            found = NextXmlNode(found, QString());
    } else if (!found) {
        found = node->AttributeNode(parsed.name);
    }
    if (!found || rest.isEmpty()) return found;
    return FindXmlNode(found, rest);
}

IXMLNode NextXmlNode(const IXMLNode &node, const QString &path)
{
    if (!node || node->IsAttribute()) return IXMLNode();
    if (IXMLNode sibling = node->NextSameNamed()) return sibling;
    const qsizetype dot = xmlPathLastStepDot(path);
    if (dot <= 0) return IXMLNode();
    const QString parentPath = path.left(dot);
    const QString name = node->NodeName();
    // A parent without the element (an item group with no rows) is passed
    // over on the way to the next one that has it.
    for (IXMLNode parent = NextXmlNode(node->ParentNode(), parentPath); parent;
         parent = NextXmlNode(parent, parentPath))
        if (IXMLNode first = parent->FindNode(name)) return first;
    return IXMLNode();
}
