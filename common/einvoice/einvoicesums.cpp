/*
 * Adds and reads the plain amounts of a balance and sets up the children of the sum group nodes.
 * Adding goes through Insert, so both ways share its clean-up when a text is refused.
 */
#include "common/einvoice/einvoicesums.h"

IXMLNode TXMLDecimal2FractionDigitsTypeList::Add(const QString &value)
{
    // The index -1 asks for a place at the end.
    return Insert(-1, value);
}

IXMLNode TXMLDecimal2FractionDigitsTypeList::Insert(int index, const QString &value)
{
    IXMLNode item = AddItem(index);
    try {
        item->SetText(value);
    } catch (...) {
        // A refused text leaves no empty amount behind.
        Remove(item);
        // The caller still gets the original error after the item is gone.
        throw;
    }
    return item;
}

QString TXMLDecimal2FractionDigitsTypeList::Get_Item(int index)
{
    const QString text = Item(index)->Text();
    if (text.isEmpty())
        throw EXMLError(QStringLiteral("Could not convert variant of type (Null) into type (String)"));
    return text;
}

TXMLInvoiceSumGroup_Balance::TXMLInvoiceSumGroup_Balance()
{
    // No child type is registered for these two names: their items are plain elements, and the
    // list's IsItem accepts any node.
    m_Inbound = CreateCollection<TXMLDecimal2FractionDigitsTypeList>(QStringLiteral("Inbound"));
    m_Outbound = CreateCollection<TXMLDecimal2FractionDigitsTypeList>(QStringLiteral("Outbound"));
}

TXMLInvoiceSumGroup::TXMLInvoiceSumGroup()
{
    // Balance and Accounting occur once and need no collection, unlike the three names below.
    RegisterChildNode<TXMLInvoiceSumGroup_Balance>(QStringLiteral("Balance"));
    RegisterChildNode<TXMLAdditionRecord>(QStringLiteral("Addition"));
    RegisterChildNode<TXMLVATRecord>(QStringLiteral("VAT"));
    RegisterChildNode<TXMLAccountingRecord>(QStringLiteral("Accounting"));
    RegisterChildNode<TXMLExtensionRecord>(QStringLiteral("Extension"));
    m_Addition = CreateCollection<TXMLAdditionRecordList>(QStringLiteral("Addition"));
    m_VAT = CreateCollection<TXMLVATRecordList>(QStringLiteral("VAT"));
    m_Extension = CreateCollection<TXMLExtensionRecordList>(QStringLiteral("Extension"));
}
