/*
 * Ties the child element names of the party nodes to the node types they are read as, and makes
 * the collections behind the elements that repeat. A repeating element takes a registration and a
 * CreateCollection call under the same name, while a single child takes the registration alone.
 * The names are plain literals that the compiler does not compare with the header, so a rename has
 * to be made in both places.
 */
#include "common/einvoice/einvoiceparties.h"

TXMLAddressRecord::TXMLAddressRecord()
{
    RegisterChildNode<TXMLExtensionRecord>(QStringLiteral("Extension"));
    m_Extension = CreateCollection<TXMLExtensionRecordList>(QStringLiteral("Extension"));
}

TXMLContactDataRecord::TXMLContactDataRecord()
{
    RegisterChildNode<TXMLAddressRecord>(QStringLiteral("LegalAddress"));
    RegisterChildNode<TXMLAddressRecord>(QStringLiteral("MailAddress"));
    // Contact information has no type of its own: its entries are extension records under another
    // element name.
    RegisterChildNode<TXMLExtensionRecord>(QStringLiteral("ContactInformation"));
    m_ContactInformation = CreateCollection<TXMLExtensionRecordList>(QStringLiteral("ContactInformation"));
}

TXMLBillPartyRecord::TXMLBillPartyRecord()
{
    RegisterChildNode<TXMLContactDataRecord>(QStringLiteral("ContactData"));
    RegisterChildNode<TXMLAccountDataRecord>(QStringLiteral("AccountInfo"));
    RegisterChildNode<TXMLExtensionRecord>(QStringLiteral("Extension"));
    m_AccountInfo = CreateCollection<TXMLAccountDataRecordList>(QStringLiteral("AccountInfo"));
    m_Extension = CreateCollection<TXMLExtensionRecordList>(QStringLiteral("Extension"));
}

TXMLInvoiceParties::TXMLInvoiceParties()
{
    // The five roles share one type and differ by element name alone. None of them repeats, so no
    // collection is made.
    RegisterChildNode<TXMLBillPartyRecord>(QStringLiteral("SellerParty"));
    RegisterChildNode<TXMLBillPartyRecord>(QStringLiteral("BuyerParty"));
    RegisterChildNode<TXMLBillPartyRecord>(QStringLiteral("RecipientParty"));
    RegisterChildNode<TXMLBillPartyRecord>(QStringLiteral("DeliveryParty"));
    RegisterChildNode<TXMLBillPartyRecord>(QStringLiteral("PayerParty"));
}
