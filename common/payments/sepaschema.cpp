/*
 * Checks payment XML against one schema file and turns the outcome into a text for the user. Both
 * checks take the file name from SepaSchemaFile and pass the result through failureText, where an
 * empty text stands for a valid document.
 */
#include "common/payments/sepaschema.h"

#include "common/shell/language.h"
#include "platform/xml/xmlschema.h"

#include <QCoreApplication>
#include <QDir>

namespace payments
{

namespace
{

QString &sepaSchemaOverride()
{
    // Shared by the whole process, so a file set here applies to all later checks.
    static QString fileName;
    return fileName;
}

// The reasons of a check that did not pass, in the payment windows' words.
QString failureText(const TXmlSchemaCheck &check, const QString &fileName)
{
    QString text;
    // Since empty means valid, a failure that comes without reasons gets a general sentence;
    // joining an empty list would make it look like a pass.
    switch (check.outcome) {
    case TXmlSchemaCheck::Valid:
        return QString();
    case TXmlSchemaCheck::SchemaUnreadable:
        text = _(QStringLiteral("ISO 20022 skeemi faili '%1' ei saa lugeda"))
                   .arg(QDir::toNativeSeparators(fileName));
        if (!check.reasons.isEmpty()) text += QStringLiteral(": ") + check.reasons.join(QStringLiteral("; "));
        return text;
    case TXmlSchemaCheck::CannotStart:
        return _(QStringLiteral("ISO 20022 skeemi kontrolli ei saa alustada"));
    case TXmlSchemaCheck::NotXml:
        return check.reasons.isEmpty() ? _(QStringLiteral("XML faili ei saa lugeda"))
                                       : check.reasons.join(QLatin1Char('\n'));
    case TXmlSchemaCheck::Invalid:
        return check.reasons.isEmpty() ? _(QStringLiteral("ISO 20022 skeemi kontroll ebaõnnestus"))
                                       : check.reasons.join(QLatin1Char('\n'));
    }
    return QString();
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
    // The name is taken once, so the message names the same file that was checked.
    const QString schema = SepaSchemaFile();
    return failureText(CheckXmlDocAgainstSchema(schema, document), schema);
}

QString ValidateSepaXml(const QByteArray &xml)
{
    const QString schema = SepaSchemaFile();
    return failureText(CheckXmlAgainstSchema(schema, xml), schema);
}

} // namespace payments
