/*
 * Describes who takes part in an invoice as nested nodes: the parties node holds one record for
 * each role, a record holds contact data and a list of accounts, and contact data holds two
 * addresses. The same record type serves all five roles, so a change to it reaches each of them.
 */
#pragma once

// The parties of an invoice: seller, buyer, recipient, delivery and payer,
// with their contact data, addresses and bank accounts.

#include "common/einvoice/einvoiceextension.h"

class TXMLAccountDataRecord : public TXMLNode
{
public:
    EINVOICE_TEXT(AccountNumber)
    EINVOICE_TEXT(IBAN)
    EINVOICE_TEXT(BIC)
    EINVOICE_TEXT(BankName)
};
using IXMLAccountDataRecord = XMLRef<TXMLAccountDataRecord>;
EINVOICE_LIST_TYPE(XMLAccountDataRecordList, TXMLAccountDataRecord)

class TXMLAddressRecord : public TXMLNode
{
public:
    TXMLAddressRecord();

    EINVOICE_TEXT(PostalAddress1)
    EINVOICE_TEXT(PostalAddress2)
    EINVOICE_TEXT(City)
    EINVOICE_TEXT(PostalCode)
    EINVOICE_TEXT(Country)
    EINVOICE_LIST(TXMLExtensionRecordList, Extension)
};
using IXMLAddressRecord = XMLRef<TXMLAddressRecord>;

class TXMLContactDataRecord : public TXMLNode
{
public:
    TXMLContactDataRecord();

    // An e-mail element's name has a hyphen, which a C++ identifier cannot hold, so that text is
    // declared with an accessor name and its XML name apart.
    EINVOICE_TEXT(ContactName)
    EINVOICE_TEXT(ContactPersonCode)
    EINVOICE_TEXT(PhoneNumber)
    EINVOICE_TEXT(FaxNumber)
    EINVOICE_TEXT(URL)
    EINVOICE_TEXT_NAMED(E_mailAddress, "E-mailAddress")
    EINVOICE_NODE(TXMLAddressRecord, LegalAddress)
    EINVOICE_NODE(TXMLAddressRecord, MailAddress)
    EINVOICE_LIST(TXMLExtensionRecordList, ContactInformation)
};
using IXMLContactDataRecord = XMLRef<TXMLContactDataRecord>;

class TXMLBillPartyRecord : public TXMLNode
{
public:
    TXMLBillPartyRecord();

    // The import reads RegNumber of the seller as half of the key under which an invoice is
    // stored, so it matters more there than the name does.
    EINVOICE_TEXT(UniqueCode)
    EINVOICE_TEXT(Name)
    EINVOICE_TEXT(DepId)
    EINVOICE_TEXT(RegNumber)
    EINVOICE_TEXT(VATRegNumber)
    EINVOICE_NODE(TXMLContactDataRecord, ContactData)
    EINVOICE_LIST(TXMLAccountDataRecordList, AccountInfo)
    EINVOICE_LIST(TXMLExtensionRecordList, Extension)
};
using IXMLBillPartyRecord = XMLRef<TXMLBillPartyRecord>;

class TXMLInvoiceParties : public TXMLNode
{
public:
    TXMLInvoiceParties();

    EINVOICE_NODE(TXMLBillPartyRecord, SellerParty)
    EINVOICE_NODE(TXMLBillPartyRecord, BuyerParty)
    EINVOICE_NODE(TXMLBillPartyRecord, RecipientParty)
    EINVOICE_NODE(TXMLBillPartyRecord, DeliveryParty)
    EINVOICE_NODE(TXMLBillPartyRecord, PayerParty)
};
using IXMLInvoiceParties = XMLRef<TXMLInvoiceParties>;
