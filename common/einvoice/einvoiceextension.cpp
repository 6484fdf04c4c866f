/*
 * Chooses the class of an extension record's custom content from the record's extensionId, and
 * finds the balance lines inside that content. The choice is made at construction, again once a
 * record read from a file has its element, and again in Get_CustomContent while there is no
 * content. A writer therefore sets the id before it first asks for the content.
 */
#include "common/einvoice/einvoiceextension.h"

const QString EInvoiceVersion = QStringLiteral("1.11");
const QString EInvoiceSchemaFile = QStringLiteral("e-invoice_ver1.11.xsd");
const QString SaldoInfoExtensionId = QStringLiteral("SaldoInfo");

namespace
{
const QString customContent = QStringLiteral("CustomContent");
} // namespace

TXMLExtensionRecord::TXMLExtensionRecord()
{
    // The node has no element yet, so the id reads as empty and this registers the generic content
    // class.
    RegisterChildNode(customContent, GetCustomContentClass());
}

void TXMLExtensionRecord::AfterConstruction()
{
    if (Get_extensionId() == SaldoInfoExtensionId) RegisterChildNode(customContent, GetCustomContentClass());
}

QString TXMLExtensionRecord::Get_extensionId()
{
    // Construction asks before the node has its element.
    return Exists() ? AttributeValue(QStringLiteral("extensionId")) : QString();
}

TXMLNodeFactory TXMLExtensionRecord::GetCustomContentClass()
{
    if (Get_extensionId() == SaldoInfoExtensionId)
        return [] { return std::unique_ptr<TXMLNode>(new TXMLClientSaldo); };
    return [] { return std::unique_ptr<TXMLNode>(new TXMLExtensionRecord_CustomContent); };
}

IXMLExtensionRecord_CustomContent TXMLExtensionRecord::Get_CustomContent()
{
    // The id may have been set since construction: while there is no
    // content yet, it takes the type the id gives now.
    if (!HasChildNode(customContent)) RegisterChildNode(customContent, GetCustomContentClass());
    // The cast holds for both classes the factory can make, as TXMLClientSaldo derives from the
    // generic content.
    return ChildNodeAs<TXMLExtensionRecord_CustomContent>(customContent);
}

TXMLClientSaldoLines::TXMLClientSaldoLines()
{
    RegisterChildNode<TXMLSaldoDetail>(QStringLiteral("SaldoDetail"));
    m_SaldoDetail = CreateCollection<TXMLSaldoDetailList>(QStringLiteral("SaldoDetail"));
    RegisterChildNode<TXMLSaldo>(QStringLiteral("SaldoTotal"));
}

// Both layouts are registered: lines directly in the content, and lines inside "ClientSaldo". The
// list made here covers only the direct ones; TXMLClientSaldoLines has its own.
TXMLClientSaldo::TXMLClientSaldo()
{
    RegisterChildNode<TXMLSaldoDetail>(QStringLiteral("SaldoDetail"));
    m_SaldoDetail = CreateCollection<TXMLSaldoDetailList>(QStringLiteral("SaldoDetail"));
    RegisterChildNode<TXMLSaldo>(QStringLiteral("SaldoTotal"));
    RegisterChildNode<TXMLClientSaldoLines>(QStringLiteral("ClientSaldo"));
}

bool TXMLClientSaldo::HoldsLines() const
{
    return HasChildNode(QStringLiteral("SaldoDetail")) || HasChildNode(QStringLiteral("SaldoTotal"));
}

XMLRef<TXMLClientSaldoLines> TXMLClientSaldo::Lines()
{
    return ChildNodeAs<TXMLClientSaldoLines>(QStringLiteral("ClientSaldo"));
}

XMLRef<TXMLSaldoDetailList> TXMLClientSaldo::Get_SaldoDetail()
{
    // Get_SaldoTotal makes the same test, so claims and total come from the same place. New, empty
    // content fails it and is thus written through "ClientSaldo".
    if (HoldsLines()) return Ref(m_SaldoDetail);
    return Lines()->Get_SaldoDetail();
}

IXMLSaldo TXMLClientSaldo::Get_SaldoTotal()
{
    if (HoldsLines()) return ChildNodeAs<TXMLSaldo>(QStringLiteral("SaldoTotal"));
    return Lines()->Get_SaldoTotal();
}
