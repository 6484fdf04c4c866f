#pragma once

// The sum groups of an invoice: its totals, balance block, additions, VAT
// lines, accounting and extension records.

#include "common/einvoice/einvoicerecords.h"

// The "Inbound" or "Outbound" amounts of a balance: plain elements of one
// text each, added and read as texts.
class TXMLDecimal2FractionDigitsTypeList : public TXMLNodeCollection
{
public:
    IXMLNode Add(const QString &value);
    IXMLNode Insert(int index, const QString &value);
    // The item's text; an item without text is no amount and raises.
    QString Get_Item(int index);

protected:
    bool IsItem(TXMLNode *) const override { return true; }
};
using IXMLDecimal2FractionDigitsTypeList = XMLRef<TXMLDecimal2FractionDigitsTypeList>;

class TXMLInvoiceSumGroup_Balance : public TXMLNode
{
public:
    TXMLInvoiceSumGroup_Balance();

    EINVOICE_TEXT(BalanceDate)
    EINVOICE_TEXT(BalanceBegin)
    EINVOICE_LIST(TXMLDecimal2FractionDigitsTypeList, Inbound)
    EINVOICE_LIST(TXMLDecimal2FractionDigitsTypeList, Outbound)
    EINVOICE_TEXT(BalanceEnd)
};
using IXMLInvoiceSumGroup_Balance = XMLRef<TXMLInvoiceSumGroup_Balance>;

class TXMLInvoiceSumGroup : public TXMLNode
{
public:
    TXMLInvoiceSumGroup();

    EINVOICE_NODE(TXMLInvoiceSumGroup_Balance, Balance)
    EINVOICE_TEXT(InvoiceSum)
    EINVOICE_TEXT(PenaltySum)
    EINVOICE_LIST(TXMLAdditionRecordList, Addition)
    EINVOICE_TEXT(Rounding)
    EINVOICE_LIST(TXMLVATRecordList, VAT)
    EINVOICE_TEXT(TotalVATSum)
    EINVOICE_TEXT(TotalSum)
    EINVOICE_TEXT(TotalToPay)
    EINVOICE_TEXT(Currency)
    EINVOICE_NODE(TXMLAccountingRecord, Accounting)
    EINVOICE_LIST(TXMLExtensionRecordList, Extension)
};
using IXMLInvoiceSumGroup = XMLRef<TXMLInvoiceSumGroup>;
EINVOICE_LIST_TYPE(XMLInvoiceSumGroupList, TXMLInvoiceSumGroup)
