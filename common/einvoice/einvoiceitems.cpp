/*
 * Sets up the tree of invoice rows: an invoice item holds groups, and a group holds item entries
 * and a group entry, each level registering the classes of the level below. Only names that also
 * get a collection are reached as lists.
 */
#include "common/einvoice/einvoiceitems.h"

// Extension and Addition may repeat and get lists, while Accounting and VAT are registered as
// single nodes. Derived classes inherit all four.
TXMLGroupSumsBase::TXMLGroupSumsBase()
{
    RegisterChildNode<TXMLExtensionRecord>(QStringLiteral("Extension"));
    RegisterChildNode<TXMLAccountingRecord>(QStringLiteral("Accounting"));
    RegisterChildNode<TXMLAdditionRecord>(QStringLiteral("Addition"));
    RegisterChildNode<TXMLVATRecord>(QStringLiteral("VAT"));
    m_Extension = CreateCollection<TXMLExtensionRecordList>(QStringLiteral("Extension"));
    m_Addition = CreateCollection<TXMLAdditionRecordList>(QStringLiteral("Addition"));
}

TXMLItemEntry::TXMLItemEntry()
{
    RegisterChildNode<TXMLAccountingRecord>(QStringLiteral("Accounting"));
    // ItemReserve elements are ordinary extension records under another name, so the extensionId
    // rule for custom content holds for them too.
    RegisterChildNode<TXMLExtensionRecord>(QStringLiteral("ItemReserve"));
    RegisterChildNode<TXMLItemEntry_ItemDetailInfo>(QStringLiteral("ItemDetailInfo"));
    RegisterChildNode<TXMLAdditionRecord>(QStringLiteral("Addition"));
    RegisterChildNode<TXMLVATRecord>(QStringLiteral("VAT"));
    m_ItemReserve = CreateCollection<TXMLExtensionRecordList>(QStringLiteral("ItemReserve"));
    m_ItemDetailInfo = CreateCollection<TXMLItemEntry_ItemDetailInfoList>(QStringLiteral("ItemDetailInfo"));
    m_Addition = CreateCollection<TXMLAdditionRecordList>(QStringLiteral("Addition"));
}

TXMLItemGroupBase::TXMLItemGroupBase()
{
    RegisterChildNode<TXMLItemEntry>(QStringLiteral("ItemEntry"));
    // There is no list for GroupEntry, unlike ItemEntry: a group has many entries but one group
    // entry node.
    RegisterChildNode<TXMLGroupEntry>(QStringLiteral("GroupEntry"));
    m_ItemEntry = CreateCollection<TXMLItemEntryList>(QStringLiteral("ItemEntry"));
}

TXMLInvoiceItem::TXMLInvoiceItem()
{
    RegisterChildNode<TXMLInvoiceTotalGroup>(QStringLiteral("InvoiceTotalGroup"));
    RegisterChildNode<TXMLInvoiceItemGroup>(QStringLiteral("InvoiceItemGroup"));
    RegisterChildNode<TXMLInvoiceItemTotalGroup>(QStringLiteral("InvoiceItemTotalGroup"));
    // Only the item groups form a list; both total groups are single nodes.
    m_InvoiceItemGroup = CreateCollection<TXMLInvoiceItemGroupList>(QStringLiteral("InvoiceItemGroup"));
}
