#include "common/payments/sepaschema.h"

#include "common/shell/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>
#include <memory>

namespace payments
{

namespace
{

QString &sepaSchemaOverride()
{
    static QString fileName;
    return fileName;
}

// libxml2 changed the error argument from xmlError * to const xmlError *;
// the template takes whichever the installed headers ask for.
template <typename Error> void sepaCollectError(void *context, Error error)
{
    if (!error) return;
    auto *lines = static_cast<QStringList *>(context);
    QString line = QString::fromUtf8(error->message ? error->message : "").trimmed();
    if (error->node) {
        // The elements' own names: the library writes a namespaced path as
        // "/*/*[2]", which tells a user nothing.
        QString path;
        for (auto *n = static_cast<xmlNodePtr>(error->node); n && n->type == XML_ELEMENT_NODE; n = n->parent)
            path.prepend(QLatin1Char('/') + QString::fromUtf8(reinterpret_cast<const char *>(n->name)));
        if (!path.isEmpty()) line = path + QStringLiteral(": ") + line;
    } else if (error->line > 0) {
        line = QStringLiteral("%1: %2").arg(error->line).arg(line);
    }
    lines->append(line);
}

struct TSepaSchemaFree {
    void operator()(xmlSchema *schema) const { xmlSchemaFree(schema); }
    void operator()(xmlSchemaParserCtxt *context) const { xmlSchemaFreeParserCtxt(context); }
    void operator()(xmlSchemaValidCtxt *context) const { xmlSchemaFreeValidCtxt(context); }
    void operator()(xmlDoc *document) const { xmlFreeDoc(document); }
};

// The parsed schema of the file last asked for, kept for the program's life:
// the payment windows check one file after another.
xmlSchema *sepaLoadedSchema(const QString &fileName, QString &failure)
{
    static std::unique_ptr<xmlSchema, TSepaSchemaFree> schema;
    static QString loadedFrom;
    if (schema && loadedFrom == fileName) return schema.get();
    schema.reset();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        failure = _(QStringLiteral("ISO 20022 skeemi faili '%1' ei saa lugeda"))
                      .arg(QDir::toNativeSeparators(fileName));
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    std::unique_ptr<xmlSchemaParserCtxt, TSepaSchemaFree> parser(
        xmlSchemaNewMemParserCtxt(bytes.constData(), int(bytes.size())));
    QStringList lines;
    if (parser) {
        xmlSchemaSetParserStructuredErrors(parser.get(), &sepaCollectError, &lines);
        schema.reset(xmlSchemaParse(parser.get()));
    }
    if (!schema) {
        failure = _(QStringLiteral("ISO 20022 skeemi faili '%1' ei saa lugeda"))
                      .arg(QDir::toNativeSeparators(fileName));
        if (!lines.isEmpty()) failure += QStringLiteral(": ") + lines.join(QStringLiteral("; "));
        return nullptr;
    }
    loadedFrom = fileName;
    return schema.get();
}

} // namespace

QString SepaSchemaFile()
{
    if (!sepaSchemaOverride().isEmpty()) return sepaSchemaOverride();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/schema/pain.001.001.03.xsd");
}

void SetSepaSchemaFile(const QString &fileName)
{
    sepaSchemaOverride() = fileName;
}

QString ValidateSepaDocument(_xmlDoc *document)
{
    QString failure;
    xmlSchema *schema = sepaLoadedSchema(SepaSchemaFile(), failure);
    if (!schema) return failure;
    std::unique_ptr<xmlSchemaValidCtxt, TSepaSchemaFree> context(xmlSchemaNewValidCtxt(schema));
    if (!context) return _(QStringLiteral("ISO 20022 skeemi kontrolli ei saa alustada"));
    QStringList lines;
    xmlSchemaSetValidStructuredErrors(context.get(), &sepaCollectError, &lines);
    const int result = xmlSchemaValidateDoc(context.get(), document);
    if (result == 0) return QString();
    if (lines.isEmpty()) lines.append(_(QStringLiteral("ISO 20022 skeemi kontroll ebaõnnestus")));
    return lines.join(QLatin1Char('\n'));
}

QString ValidateSepaXml(const QByteArray &xml)
{
    QStringList lines;
    xmlParserCtxt *parser = xmlNewParserCtxt();
    if (!parser) return _(QStringLiteral("XML faili ei saa lugeda"));
    xmlSetStructuredErrorFunc(&lines, &sepaCollectError);
    std::unique_ptr<xmlDoc, TSepaSchemaFree> document(xmlCtxtReadMemory(parser, xml.constData(),
        int(xml.size()), nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    xmlFreeParserCtxt(parser);
    if (!document) {
        if (lines.isEmpty()) lines.append(_(QStringLiteral("XML faili ei saa lugeda")));
        return lines.join(QLatin1Char('\n'));
    }
    return ValidateSepaDocument(document.get());
}

} // namespace payments
