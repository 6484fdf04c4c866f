#pragma once

// The ISO 20022 customer credit-transfer schema (pain.001.001.03) that the
// programs ship in the folder "schema" beside themselves, and the check of
// a payment file against it with libxml2's schema validator.

#include <QByteArray>
#include <QString>

struct _xmlDoc;

namespace payments
{

// The schema file: the one set with SetSepaSchemaFile, else
// schema/pain.001.001.03.xsd beside the running program.
QString SepaSchemaFile();
// Another schema file (a test's copy of the source tree's); empty goes back
// to the one beside the program.
void SetSepaSchemaFile(const QString &fileName);

// Empty when the document is valid, else the reasons, one line each, with
// the path of the element that broke the rule. A schema that cannot be read
// is a reason too: a file that could not be checked is not passed.
QString ValidateSepaDocument(_xmlDoc *document);
// The same for a file's bytes (a text that is no XML gives its parse error).
QString ValidateSepaXml(const QByteArray &xml);

} // namespace payments
