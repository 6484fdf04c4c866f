#pragma once

// Reading a written payment file back by XPath (prefix "p" for the ISO
// namespace), and the writer's surroundings: the schema from the source
// tree and a folder of the test's own.

#include "common/payments/sepaschema.h"
#include "tests/support/testsupport.h"

#include <QByteArray>
#include <QString>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

class PaymentXml
{
public:
    explicit PaymentXml(const QByteArray &bytes)
    {
        m_doc = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr, XML_PARSE_NONET);
        if (m_doc) {
            m_context = xmlXPathNewContext(m_doc);
            xmlXPathRegisterNs(m_context, reinterpret_cast<const xmlChar *>("p"),
                reinterpret_cast<const xmlChar *>("urn:iso:std:iso:20022:tech:xsd:pain.001.001.03"));
        }
    }
    ~PaymentXml()
    {
        if (m_context) xmlXPathFreeContext(m_context);
        if (m_doc) xmlFreeDoc(m_doc);
    }
    PaymentXml(const PaymentXml &) = delete;
    PaymentXml &operator=(const PaymentXml &) = delete;

    bool ok() const { return m_doc != nullptr; }
    // The text of the first node the path finds; "<none>" when it finds none.
    QString text(const QString &path) const
    {
        QString result = QStringLiteral("<none>");
        xmlXPathObjectPtr found = eval(path);
        if (found && found->nodesetval && found->nodesetval->nodeNr > 0) {
            xmlChar *content = xmlNodeGetContent(found->nodesetval->nodeTab[0]);
            result = QString::fromUtf8(reinterpret_cast<const char *>(content));
            xmlFree(content);
        }
        if (found) xmlXPathFreeObject(found);
        return result;
    }
    int count(const QString &path) const
    {
        xmlXPathObjectPtr found = eval(path);
        const int n = found && found->nodesetval ? found->nodesetval->nodeNr : 0;
        if (found) xmlXPathFreeObject(found);
        return n;
    }

private:
    xmlXPathObjectPtr eval(const QString &path) const
    {
        if (!m_context) return nullptr;
        return xmlXPathEvalExpression(
            reinterpret_cast<const xmlChar *>(path.toUtf8().constData()), m_context);
    }
    xmlDocPtr m_doc = nullptr;
    xmlXPathContextPtr m_context = nullptr;
};

// The schema the programs ship, read from the source tree for the tests.
inline void UseSourceTreeSepaSchema()
{
    payments::SetSepaSchemaFile(
        testsupport::sourceDir() + QStringLiteral("/common/payments/schema/pain.001.001.03.xsd"));
}
