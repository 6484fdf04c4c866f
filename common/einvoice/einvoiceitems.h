/*
 * Models the item part as a tree of typed nodes: an invoice item holds groups, a group holds rows
 * and one group entry, and a row holds its own details, additions, VAT and booking. Two bases
 * carry what several nodes have in common, one for the sums and one for the groups. Sums and
 * amounts are declared as texts like any other element, so code that calculates with them has to
 * convert and check them first. A list type has to be declared ahead of the class that uses it.
 */
#pragma once

// The item part of an invoice: its groups of rows, the rows with their
// details, and the group and item totals.

#include "common/einvoice/einvoicerecords.h"

// What a group entry and the item total group share: extension records, an
// accounting record, additions and a VAT record.
class TXMLGroupSumsBase : public TXMLNode
{
public:
    TXMLGroupSumsBase();

    EINVOICE_LIST(TXMLExtensionRecordList, Extension)
    EINVOICE_NODE(TXMLAccountingRecord, Accounting)
    EINVOICE_LIST(TXMLAdditionRecordList, Addition)
    EINVOICE_NODE(TXMLVATRecord, VAT)
};

class TXMLGroupEntry : public TXMLGroupSumsBase
{
public:
    EINVOICE_TEXT(GroupDescription)
    EINVOICE_TEXT(GroupAmount)
    EINVOICE_TEXT(GroupSum)
    EINVOICE_TEXT(GroupTotal)
};
using IXMLGroupEntry = XMLRef<TXMLGroupEntry>;

class TXMLItemEntry_ItemDetailInfo : public TXMLNode
{
public:
    // These belong to one detail line of a row; the row holds a list of them, so one row can carry
    // several units and prices.
    EINVOICE_TEXT(ItemUnit)
    EINVOICE_TEXT(ItemAmount)
    EINVOICE_TEXT(ItemPrice)
};
using IXMLItemEntry_ItemDetailInfo = XMLRef<TXMLItemEntry_ItemDetailInfo>;
// The macro takes the name without its leading T; the row below uses the list as
// TXMLItemEntry_ItemDetailInfoList.
EINVOICE_LIST_TYPE(XMLItemEntry_ItemDetailInfoList, TXMLItemEntry_ItemDetailInfo)

class TXMLItemEntry : public TXMLNode
{
public:
    TXMLItemEntry();

    EINVOICE_TEXT(RowNo)
    EINVOICE_TEXT(SerialNumber)
    EINVOICE_TEXT(SellerProductId)
    EINVOICE_TEXT(BuyerProductId)
    EINVOICE_TEXT(TaricCode)
    EINVOICE_NODE(TXMLAccountingRecord, Accounting)
    EINVOICE_TEXT(CustomerRef)
    EINVOICE_TEXT(Description)
    EINVOICE_TEXT(EAN)
    EINVOICE_TEXT(InitialReading)
    EINVOICE_TEXT(FinalReading)
    EINVOICE_LIST(TXMLExtensionRecordList, ItemReserve)
    EINVOICE_LIST(TXMLItemEntry_ItemDetailInfoList, ItemDetailInfo)
    EINVOICE_TEXT(ItemSum)
    EINVOICE_LIST(TXMLAdditionRecordList, Addition)
    EINVOICE_NODE(TXMLVATRecord, VAT)
    EINVOICE_TEXT(ItemTotal)
};
using IXMLItemEntry = XMLRef<TXMLItemEntry>;
EINVOICE_LIST_TYPE(XMLItemEntryList, TXMLItemEntry)

// The content both group kinds share; the kinds stay distinct types.
class TXMLItemGroupBase : public TXMLNode
{
public:
    TXMLItemGroupBase();

    // Rows repeat and so form a list, while the group entry that sums them up is a single node.
    EINVOICE_ATTRIBUTE(groupId)
    EINVOICE_LIST(TXMLItemEntryList, ItemEntry)
    EINVOICE_NODE(TXMLGroupEntry, GroupEntry)
};

class TXMLInvoiceItemGroup : public TXMLItemGroupBase
{
};
using IXMLInvoiceItemGroup = XMLRef<TXMLInvoiceItemGroup>;
EINVOICE_LIST_TYPE(XMLInvoiceItemGroupList, TXMLInvoiceItemGroup)

class TXMLInvoiceItemTotalGroup : public TXMLGroupSumsBase
{
public:
    // These four texts are this group's own; extensions, booking, additions and VAT come from the
    // sums base, as in a group entry.
    EINVOICE_TEXT(InvoiceItemTotalDescription)
    EINVOICE_TEXT(InvoiceItemTotalAmount)
    EINVOICE_TEXT(InvoiceItemTotalSum)
    EINVOICE_TEXT(InvoiceItemTotal)
};
using IXMLInvoiceItemTotalGroup = XMLRef<TXMLInvoiceItemTotalGroup>;

class TXMLInvoiceTotalGroup : public TXMLItemGroupBase
{
};
using IXMLInvoiceTotalGroup = XMLRef<TXMLInvoiceTotalGroup>;

class TXMLInvoiceItem : public TXMLNode
{
public:
    TXMLInvoiceItem();

    // An invoice can have many item groups but has one node for each of the two totals.
    EINVOICE_NODE(TXMLInvoiceTotalGroup, InvoiceTotalGroup)
    EINVOICE_LIST(TXMLInvoiceItemGroupList, InvoiceItemGroup)
    EINVOICE_NODE(TXMLInvoiceItemTotalGroup, InvoiceItemTotalGroup)
};
using IXMLInvoiceItem = XMLRef<TXMLInvoiceItem>;
