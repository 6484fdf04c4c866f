/*
 * Holds the small records that rows, groups and sum groups share, so that a sum is described the
 * same way at each level. Rates and sums are texts here, with no check of their form.
 */
#pragma once

// Addition, VAT and accounting records: the amounts added to a sum, the VAT
// of a sum or a row, and the booking of an invoice or a row.

#include "common/einvoice/einvoiceextension.h"

class TXMLAdditionRecord : public TXMLNode
{
public:
    EINVOICE_ATTRIBUTE(addCode)
    EINVOICE_TEXT(AddContent)
    EINVOICE_TEXT(AddRate)
    EINVOICE_TEXT(AddSum)
};
using IXMLAdditionRecord = XMLRef<TXMLAdditionRecord>;
EINVOICE_LIST_TYPE(XMLAdditionRecordList, TXMLAdditionRecord)

class TXMLVATRecord : public TXMLNode
{
public:
    TXMLVATRecord();

    // The reference is an extension record under another element name.
    EINVOICE_ATTRIBUTE(vatId)
    EINVOICE_TEXT(SumBeforeVAT)
    EINVOICE_TEXT(VATRate)
    EINVOICE_TEXT(VATSum)
    EINVOICE_TEXT(Currency)
    EINVOICE_TEXT(SumAfterVAT)
    EINVOICE_NODE(TXMLExtensionRecord, Reference)
};
using IXMLVATRecord = XMLRef<TXMLVATRecord>;
// The list serves the sum groups, which can have several VAT lines; a row or a group entry holds a
// single VAT record.
EINVOICE_LIST_TYPE(XMLVATRecordList, TXMLVATRecord)

class TXMLAccountingRecord_JournalEntry : public TXMLNode
{
public:
    EINVOICE_TEXT(GeneralLedger)
    EINVOICE_TEXT(GeneralLedgerDetail)
    EINVOICE_TEXT(CostObjective)
    EINVOICE_TEXT(Sum)
    EINVOICE_TEXT(VatSum)
    EINVOICE_TEXT(VatRate)
};
using IXMLAccountingRecord_JournalEntry = XMLRef<TXMLAccountingRecord_JournalEntry>;
EINVOICE_LIST_TYPE(XMLAccountingRecord_JournalEntryList, TXMLAccountingRecord_JournalEntry)

class TXMLAccountingRecord : public TXMLNode
{
public:
    TXMLAccountingRecord();

    // A booking can be split: its journal entries form a list, each with its own ledger, sum and
    // VAT.
    EINVOICE_TEXT(Description)
    EINVOICE_LIST(TXMLAccountingRecord_JournalEntryList, JournalEntry)
    EINVOICE_TEXT(PartnerCode)
    EINVOICE_TEXT(BusinessCode)
    EINVOICE_TEXT(SourceCode)
    EINVOICE_TEXT(CashFlowCode)
    EINVOICE_TEXT(ClassificatorCode)
};
using IXMLAccountingRecord = XMLRef<TXMLAccountingRecord>;
