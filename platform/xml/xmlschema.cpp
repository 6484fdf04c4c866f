/*
 * Checks XML with libxml2, either for well-formedness alone or against a schema file as well, and
 * returns an outcome with the reasons as text. Bytes are first parsed into a tree, which then goes
 * to the validator; a caller that already has a tree can enter at that second step. One error
 * callback serves schema parsing, document parsing and validation, appending to the reasons list
 * it gets as its context. Parsed schemas stay in a cache for the life of the process.
 */
#include "platform/xml/xmlschema.h"

#include <QFile>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>
#include <map>
#include <memory>

namespace
{

// libxml2 changed the error argument from xmlError * to const xmlError *;
// the template takes whichever the installed headers ask for.
template <typename Error> void collectError(void *context, Error error)
{
    if (!error) return;
    auto *lines = static_cast<QStringList *>(context);
    QString line = QString::fromUtf8(error->message ? error->message : "").trimmed();
    if (error->node) {
        // The elements' own names: the library writes a namespaced path as
        // "/*/*[2]", which tells a user nothing.
        QString path;
        // Climbs from the failing element to the root, prepending each name, and stops at the
        // document node, which is no element. An error at b inside a reads "/a/b: message".
        for (auto *n = static_cast<xmlNodePtr>(error->node); n && n->type == XML_ELEMENT_NODE; n = n->parent)
            path.prepend(QLatin1Char('/') + QString::fromUtf8(reinterpret_cast<const char *>(n->name)));
        // The path stays empty when the node is not an element, such as an attribute; the message
        // then stands alone.
        if (!path.isEmpty()) line = path + QStringLiteral(": ") + line;
    } else if (error->line > 0) {
        line = QStringLiteral("%1: %2").arg(error->line).arg(line);
    }
    lines->append(line);
}

// One deleter with an overload for each libxml2 type, so that every early return frees what was
// made.
struct Free {
    void operator()(xmlSchema *schema) const { xmlSchemaFree(schema); }
    void operator()(xmlSchemaParserCtxt *context) const { xmlSchemaFreeParserCtxt(context); }
    void operator()(xmlSchemaValidCtxt *context) const { xmlSchemaFreeValidCtxt(context); }
    void operator()(xmlDoc *document) const { xmlFreeDoc(document); }
};

// The map keeps ownership of the returned schema, so callers must not free it. Only a successful
// parse is stored: a failure is tried again at the next call, while a loaded schema is not read
// again if its file changes.
xmlSchema *loadedSchema(const QString &fileName, QStringList &reasons)
{
    static std::map<QString, std::unique_ptr<xmlSchema, Free>> schemas;
    const auto found = schemas.find(fileName);
    if (found != schemas.end()) return found->second.get();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    const QByteArray bytes = file.readAll();
    // The context reads from the buffer of bytes, which therefore has to outlive the parse.
    std::unique_ptr<xmlSchemaParserCtxt, Free> parser(
        xmlSchemaNewMemParserCtxt(bytes.constData(), int(bytes.size())));
    if (!parser) return nullptr;
    xmlSchemaSetParserStructuredErrors(parser.get(), &collectError, &reasons);
    std::unique_ptr<xmlSchema, Free> schema(xmlSchemaParse(parser.get()));
    if (!schema) return nullptr;
    return schemas.emplace(fileName, std::move(schema)).first->second.get();
}

} // namespace

TXmlSchemaCheck CheckXmlDocAgainstSchema(const QString &schemaFile, _xmlDoc *document)
{
    TXmlSchemaCheck check;
    xmlSchema *schema = loadedSchema(schemaFile, check.reasons);
    if (!schema) {
        check.outcome = TXmlSchemaCheck::SchemaUnreadable;
        return check;
    }
    std::unique_ptr<xmlSchemaValidCtxt, Free> context(xmlSchemaNewValidCtxt(schema));
    if (!context) {
        check.outcome = TXmlSchemaCheck::CannotStart;
        return check;
    }
    xmlSchemaSetValidStructuredErrors(context.get(), &collectError, &check.reasons);
    // Nonzero covers both a document that breaks the schema and an internal error of the
    // validator.
    if (xmlSchemaValidateDoc(context.get(), document) != 0) check.outcome = TXmlSchemaCheck::Invalid;
    return check;
}

namespace
{

// The text parsed with the library, or null with the reasons in the check.
std::unique_ptr<xmlDoc, Free> parsed(const QByteArray &xml, TXmlSchemaCheck &check)
{
    xmlParserCtxt *parser = xmlNewParserCtxt();
    if (!parser) {
        check.outcome = TXmlSchemaCheck::NotXml;
        return nullptr;
    }
    xmlSetStructuredErrorFunc(&check.reasons, &collectError);
    // No network and no entities from outside: the text is checked, not run.
    std::unique_ptr<xmlDoc, Free> document(xmlCtxtReadMemory(parser, xml.constData(), int(xml.size()),
        nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    // The handler is not tied to this parser, so it is reset before the caller's list can go away.
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    xmlFreeParserCtxt(parser);
    if (!document) check.outcome = TXmlSchemaCheck::NotXml;
    return document;
}

} // namespace

TXmlSchemaCheck CheckXmlWellFormed(const QByteArray &xml)
{
    TXmlSchemaCheck check;
    parsed(xml, check);
    return check;
}

TXmlSchemaCheck CheckXmlAgainstSchema(const QString &schemaFile, const QByteArray &xml)
{
    TXmlSchemaCheck check;
    const std::unique_ptr<xmlDoc, Free> document = parsed(xml, check);
    if (!document) return check;
    // Validation starts a check of its own, so reasons gathered by a successful parse are not
    // carried over.
    return CheckXmlDocAgainstSchema(schemaFile, document.get());
}
