/*
 * Registers the child types of VAT and accounting records; of these the journal entries alone
 * repeat and get a collection.
 */
#include "common/einvoice/einvoicerecords.h"

TXMLVATRecord::TXMLVATRecord()
{
    RegisterChildNode<TXMLExtensionRecord>(QStringLiteral("Reference"));
}

TXMLAccountingRecord::TXMLAccountingRecord()
{
    RegisterChildNode<TXMLAccountingRecord_JournalEntry>(QStringLiteral("JournalEntry"));
    m_JournalEntry = CreateCollection<TXMLAccountingRecord_JournalEntryList>(QStringLiteral("JournalEntry"));
}
