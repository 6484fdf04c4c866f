/*
 * Supplies tests with e-invoice data in two forms: a ready XML text, and a document built node by
 * node through the binding. newFile creates the document, fills its header, calls addInvoice once
 * for each invoice and then writes the footer. InvoiceTexts passes through both calls, so a test
 * can vary the texts and leave the rest fixed. useSourceTreeSchema stands apart: it tells the
 * binding which schema file to use.
 */
#pragma once

// A small e-invoice file the schema accepts, for the binding's tests: one
// invoice with its parties, information, a sum group with a balance block,
// an item, a balance extension and payment information.

#include "common/einvoice/einvoice.h"
#include "tests/support/testsupport.h"

#include <QByteArray>
#include <QString>

namespace einvoicesample
{

// The path goes to a free function and not to a document, so call this before the code under test
// looks for the schema.
inline void useSourceTreeSchema()
{
    SetEInvoiceSchemaPath(
        testsupport::sourceDir() + QStringLiteral("/common/einvoice/schema/e-invoice_ver1.2.xsd"));
}

// The amounts agree, so change them together: 2 pieces at 5.00 make 10.00, 22% VAT adds 2.20, and
// the resulting 12.20 stands in the item, the sum group, the payment and the footer. The balance
// adds up too: 10.00 + 2.50 - 1.25 = 11.25.
inline QByteArray invoiceXml()
{
    // The text starts right after the opening bracket because an XML declaration may have nothing
    // before it, not even a line break. The letters outside ASCII must stay UTF-8, as the
    // declaration says.
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<E_Invoice xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:noNamespaceSchemaLocation="e-invoice_ver1.11.xsd">
  <Header>
    <Date>2026-12-18</Date>
    <FileId>F-1</FileId>
    <Version>1.11</Version>
  </Header>
  <Invoice invoiceId="A-1" regNumber="10000018" sellerRegnumber="12345678">
    <InvoiceParties>
      <SellerParty>
        <Name>Õunapuu OÜ</Name>
        <RegNumber>12345678</RegNumber>
        <AccountInfo><AccountNumber>EE382200221020145685</AccountNumber></AccountInfo>
      </SellerParty>
      <BuyerParty>
        <Name>Šokolaadi &amp; Žele AS</Name>
        <ContactData>
          <ContactName>Mari Maasikas</ContactName>
          <ContactInformation><InformationContent>kontakt</InformationContent></ContactInformation>
        </ContactData>
      </BuyerParty>
    </InvoiceParties>
    <InvoiceInformation>
      <Type type="DEB"/>
      <DocumentName>Arve</DocumentName>
      <InvoiceNumber>A-1</InvoiceNumber>
      <InvoiceDate>2026-12-18</InvoiceDate>
      <Extension extensionId="note"><InformationContent>märkus</InformationContent></Extension>
    </InvoiceInformation>
    <InvoiceSumGroup>
      <Balance>
        <BalanceBegin>10.00</BalanceBegin>
        <Inbound>2.50</Inbound>
        <Outbound>1.25</Outbound>
        <BalanceEnd>11.25</BalanceEnd>
      </Balance>
      <VAT vatId="TAX"><VATRate>22.00</VATRate><VATSum>2.20</VATSum></VAT>
      <TotalSum>12.20</TotalSum>
      <TotalToPay>12.20</TotalToPay>
      <Currency>EUR</Currency>
    </InvoiceSumGroup>
    <InvoiceItem>
      <InvoiceItemGroup>
        <ItemEntry>
          <RowNo>1</RowNo>
          <Description>Õunamahl</Description>
          <ItemReserve extensionId="lot"><InformationContent>partii 7</InformationContent></ItemReserve>
          <ItemDetailInfo><ItemUnit>tk</ItemUnit><ItemAmount>2</ItemAmount><ItemPrice>5.00</ItemPrice></ItemDetailInfo>
          <ItemSum>10.00</ItemSum>
          <VAT><VATRate>22.00</VATRate><VATSum>2.20</VATSum></VAT>
          <ItemTotal>12.20</ItemTotal>
        </ItemEntry>
      </InvoiceItemGroup>
    </InvoiceItem>
    <AdditionalInformation extensionId="SaldoInfo">
      <InformationContent>Tasumata arved</InformationContent>
      <CustomContent>
        <ClientSaldo>
          <SaldoDetail><Description>Arve A-0</Description><Date>2026-11-18</Date><Sum>125.50</Sum></SaldoDetail>
          <SaldoTotal><Description>Kokku</Description><Sum>125.50</Sum></SaldoTotal>
        </ClientSaldo>
      </CustomContent>
    </AdditionalInformation>
    <PaymentInfo>
      <Currency>EUR</Currency>
      <PaymentRefId>1234561</PaymentRefId>
      <PaymentDescription>Arve A-1</PaymentDescription>
      <Payable>YES</Payable>
      <PaymentTotalSum>12.20</PaymentTotalSum>
      <PayerName>Šokolaadi &amp; Žele AS</PayerName>
      <PaymentId>A-1</PaymentId>
      <PayToAccount>EE382200221020145685</PayToAccount>
      <PayToName>Õunapuu OÜ</PayToName>
    </PaymentInfo>
  </Invoice>
  <Footer>
    <TotalNumberInvoices>1</TotalNumberInvoices>
    <TotalAmount>12.20</TotalAmount>
  </Footer>
</E_Invoice>
)");
}

// Fills a new document with the least the schema asks for, in the order
// the file is to have; the invoice's texts and the footer's count can be
// given.
struct InvoiceTexts {
    // Used three times: as the invoice's id attribute, its number and its payment id.
    QString invoiceId = QStringLiteral("B-1");
    // Also the name the payment goes to. Its letters outside ASCII make the default exercise the
    // encoding.
    QString sellerName = QStringLiteral("Õunapuu OÜ");
    // Also the payer's name in the payment information.
    QString buyerName = QStringLiteral("Ostja AS");
    QString itemDescription = QStringLiteral("Kaup");
    // Holds the default invoice id as plain text; a test that changes invoiceId sets this as well
    // if the two are to agree.
    QString paymentDescription = QStringLiteral("Arve B-1");
    QString extensionContent = QStringLiteral("Lisainfo");
};

// Appends to the invoices already in root and returns the new one, so that a test can go on
// changing it in place.
inline IXMLInvoice addInvoice(const IXMLE_Invoice &root, const InvoiceTexts &texts = {})
{
    IXMLInvoice invoice = root->Get_Invoice()->Add();
    invoice->Set_invoiceId(texts.invoiceId);
    invoice->Set_regNumber(QStringLiteral("10000018"));
    invoice->Set_sellerRegnumber(QStringLiteral("12345678"));
    // Seller and buyer are reached through separate Get_InvoiceParties calls, which must give the
    // same element for both to stand under one parent.
    IXMLBillPartyRecord seller = invoice->Get_InvoiceParties()->Get_SellerParty();
    seller->Set_Name(texts.sellerName);
    seller->Set_RegNumber(QStringLiteral("12345678"));
    invoice->Get_InvoiceParties()->Get_BuyerParty()->Set_Name(texts.buyerName);
    IXMLInvoiceInformation information = invoice->Get_InvoiceInformation();
    information->Get_Type()->Set_type(QStringLiteral("DEB"));
    information->Set_DocumentName(QStringLiteral("Arve"));
    information->Set_InvoiceNumber(texts.invoiceId);
    information->Set_InvoiceDate(QStringLiteral("2026-12-18"));
    // Sum groups, item groups, entries and additional information are lists, so each needs Add()
    // before it has an element to fill. The total matches PaymentTotalSum below.
    invoice->Get_InvoiceSumGroup()->Add()->Set_TotalSum(QStringLiteral("10.00"));
    IXMLItemEntry entry = invoice->Get_InvoiceItem()->Get_InvoiceItemGroup()->Add()->Get_ItemEntry()->Add();
    entry->Set_Description(texts.itemDescription);
    IXMLExtensionRecord extra = invoice->Get_AdditionalInformation()->Add();
    extra->Set_InformationContent(texts.extensionContent);
    IXMLPaymentInfo payment = invoice->Get_PaymentInfo();
    payment->Set_Currency(QStringLiteral("EUR"));
    payment->Set_PaymentDescription(texts.paymentDescription);
    payment->Set_Payable(QStringLiteral("YES"));
    payment->Set_PaymentTotalSum(QStringLiteral("10.00"));
    payment->Set_PayerName(texts.buyerName);
    payment->Set_PaymentId(texts.invoiceId);
    payment->Set_PayToAccount(QStringLiteral("EE382200221020145685"));
    payment->Set_PayToName(texts.sellerName);
    return invoice;
}

// Every invoice gets the same texts, the id included. For invoices with different ids, start with
// newFile(0) and call addInvoice for each; the footer's count then has to be set by the test.
inline IXMLE_Invoice newFile(int invoices = 1, const InvoiceTexts &texts = {})
{
    IXMLE_Invoice root = GetE_Invoice(TXMLDocument::Create());
    IXMLHeader header = root->Get_Header();
    header->Set_Date(QStringLiteral("2026-12-18"));
    header->Set_FileId(QStringLiteral("F-2"));
    // Taken from the binding's constant, so the header follows the version the binding declares.
    header->Set_Version(EInvoiceVersion);
    for (int i = 0; i < invoices; ++i)
        addInvoice(root, texts);
    root->Get_Footer()->Set_TotalNumberInvoices(quint32(invoices));
    root->Get_Footer()->Set_TotalAmount(QStringLiteral("10.00"));
    return root;
}

} // namespace einvoicesample
