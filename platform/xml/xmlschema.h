#pragma once

// Checking XML text against an XML schema (XSD) with libxml2. The parsed
// schemas are kept for the program's life: files are checked one after
// another against the same few schemas.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct _xmlDoc;

struct TXmlSchemaCheck {
    enum Outcome {
        Valid,
        SchemaUnreadable, // the schema file is missing or no schema
        CannotStart, // the library could not set up the check
        NotXml, // the text is no well-formed XML
        Invalid,
    };
    Outcome outcome = Valid;
    // The library's reasons, one a line, led by the path of the element
    // ("/E_Invoice/Header/Date: ...") or the line number.
    QStringList reasons;
    bool valid() const { return outcome == Valid; }
};

// Only whether the text is well-formed XML (NotXml with the parser's
// reasons when not): the check of every file written where no schema is
// held.
TXmlSchemaCheck CheckXmlWellFormed(const QByteArray &xml);
TXmlSchemaCheck CheckXmlAgainstSchema(const QString &schemaFile, const QByteArray &xml);
TXmlSchemaCheck CheckXmlDocAgainstSchema(const QString &schemaFile, _xmlDoc *document);
