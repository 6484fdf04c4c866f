// The e-invoice document as the operator's messages carry it: the types of
// the e-invoice namespace, and the turning of such a document into an XML
// document of the e-invoice model and back.

#include "common/einvoiceop/erpdataexchange.h"
#include "common/einvoiceop/erptypes.h"
#include "common/shell/language.h"

#include <sstream>

namespace
{

// One line a type or a member, as the type reader takes them.
const char *const EInvoiceTypes = R"(
type E_Invoice ei
  e Header Header 1
  r Invoice Invoice +
  e Footer Footer 1
type Header ei
  e Test s ?
  e Date date 1
  e FileId s 1
  e AppId s ?
  e Version s 1
  e SenderId s ?
  e ReceiverId s ?
  e ContractId s ?
  e PayeeAccountNumber s ?
type Footer ei
  e TotalNumberInvoices d 1
  e TotalAmount d 1
type Invoice ei
  a invoiceId s 1
  a serviceId s ?
  a regNumber s 1
  a channelId s ?
  a channelAddress s ?
  a factoring s ?
  a templateId s ?
  a languageId s ?
  a presentment s ?
  a invoiceGlobUniqId s ?
  a sellerContractId s ?
  a sellerRegnumber s ?
  e InvoiceParties InvoiceParties 1
  e InvoiceInformation InvoiceInformation 1
  r InvoiceSumGroup InvoiceSumGroup +
  e InvoiceItem InvoiceItem 1
  r AdditionalInformation AdditionalInformation *
  e PaymentInfo PaymentInfo 1
type InvoiceParties ei
  e SellerParty BillPartyRecord 1
  e BuyerParty BillPartyRecord 1
  e RecipientParty BillPartyRecord ?
  e DeliveryParty BillPartyRecord ?
  e PayerParty BillPartyRecord ?
type BillPartyRecord ei
  e UniqueCode s ?
  e Name s 1
  e DepId s ?
  e RegNumber s ?
  e VATRegNumber s ?
  e ContactData ContactDataRecord ?
  r AccountInfo AccountDataRecord *
  r Extension ExtensionRecord *
type ContactDataRecord ei
  e ContactName s ?
  e ContactPersonCode s ?
  e PhoneNumber s ?
  e FaxNumber s ?
  e URL s ?
  e E-mailAddress s ?
  e LegalAddress AddressRecord ?
  e MailAddress AddressRecord ?
  r ContactInformation ExtensionRecord *
type AddressRecord ei
  e PostalAddress1 s 1
  e PostalAddress2 s ?
  e City s 1
  e PostalCode s ?
  e Country s ?
  r Extension ExtensionRecord *
type AccountDataRecord ei
  e AccountNumber s 1
  e IBAN s ?
  e BIC s ?
  e BankName s ?
type InvoiceInformation ei
  e Type Type 1
  e FactorContractNumber s ?
  e ContractNumber s ?
  e DocumentName s 1
  e InvoiceNumber s 1
  e InvoiceContentCode s ?
  e InvoiceContentText s ?
  e PaymentReferenceNumber s ?
  e PaymentMethod s ?
  e InvoiceDate date 1
  e DueDate date ?
  e PaymentTerm s ?
  e FineRatePerDay d ?
  e Period Period ?
  e InvoiceDeliverer ContactDataRecord ?
  r Extension ExtensionRecord *
type Type ei
  a type s 1
  e SourceInvoice s ?
type Period ei
  e PeriodName s ?
  e StartDate date ?
  e EndDate date ?
type InvoiceSumGroup ei
  e Balance Balance ?
  e InvoiceSum d ?
  e PenaltySum d ?
  r Addition AdditionRecord *
  e Rounding d ?
  r VAT VATRecord *
  e TotalVATSum d ?
  e TotalSum d 1
  e TotalToPay d ?
  e Currency s ?
  e Accounting AccountingRecord ?
  r Extension ExtensionRecord *
type Balance ei
  e BalanceDate date ?
  e BalanceBegin d ?
  r Inbound d *
  r Outbound d *
  e BalanceEnd d ?
type AdditionRecord ei
  a addCode s 1
  e AddContent s 1
  e AddRate d ?
  e AddSum d ?
type VATRecord ei
  a vatId s ?
  e SumBeforeVAT d ?
  e VATRate d ?
  e VATSum d ?
  e Currency s ?
  e SumAfterVAT d ?
  e Reference ExtensionRecord ?
type AccountingRecord ei
  e Description s ?
  r JournalEntry JournalEntry +
  e PartnerCode s ?
  e BusinessCode s ?
  e SourceCode s ?
  e CashFlowCode s ?
  e ClassificatorCode s ?
type JournalEntry ei
  e GeneralLedger s ?
  e GeneralLedgerDetail s ?
  e CostObjective s ?
  e Sum d ?
  e VatSum d ?
  e VatRate d ?
type InvoiceItem ei
  e InvoiceTotalGroup InvoiceTotalGroup ?
  r InvoiceItemGroup InvoiceItemGroup +
  e InvoiceItemTotalGroup InvoiceItemTotalGroup ?
type InvoiceTotalGroup ei
  a groupId s ?
  r ItemEntry ItemEntry *
  e GroupEntry GroupEntry ?
type InvoiceItemGroup ei
  a groupId s ?
  r ItemEntry ItemEntry +
  e GroupEntry GroupEntry ?
type ItemEntry ei
  e RowNo s ?
  e SerialNumber s ?
  e SellerProductId s ?
  e BuyerProductId s ?
  e TaricCode s ?
  e Accounting AccountingRecord ?
  e CustomerRef s ?
  e Description s 1
  e EAN s ?
  e InitialReading s ?
  e FinalReading s ?
  r ItemReserve ExtensionRecord *
  r ItemDetailInfo ItemDetailInfo *
  e ItemSum d ?
  r Addition AdditionRecord *
  e VAT VATRecord ?
  e ItemTotal d ?
type ItemDetailInfo ei
  e ItemUnit s ?
  e ItemAmount d ?
  e ItemPrice d ?
type GroupEntry ei
  e GroupDescription s ?
  r Extension ExtensionRecord *
  e Accounting AccountingRecord ?
  e GroupAmount d ?
  e GroupSum d ?
  r Addition AdditionRecord *
  e VAT VATRecord ?
  e GroupTotal d ?
type InvoiceItemTotalGroup ei
  e InvoiceItemTotalDescription s ?
  r Extension ExtensionRecord *
  e Accounting AccountingRecord ?
  e InvoiceItemTotalAmount d ?
  e InvoiceItemTotalSum d ?
  r Addition AdditionRecord *
  e VAT VATRecord ?
  e InvoiceItemTotal d ?
type PaymentInfo ei
  e Currency s 1
  e PaymentRefId s ?
  e PaymentDescription s ?
  e Payable s 1
  e PayDueDate date ?
  e PaymentTotalSum d 1
  e PayerName s 1
  e PaymentId s 1
  e PayToAccount s 1
  e PayToName s 1
  e PayToBIC s ?
  e DirectDebitPayeeContractNumber s ?
  e DirectDebitPayerNumber s ?
type CustomContent ei
type ExtensionRecord ei
  a extensionId s ?
  e InformationName s ?
  e InformationContent s 1
  e CustomContent CustomContent ?
type AdditionalInformation : ExtensionRecord
)";

} // namespace

const char *ErpEInvoiceTypeTable()
{
    return EInvoiceTypes;
}

IXMLDocument EInvoiceToXMLDocument(const TErpObject &eInvoice)
{
    if (eInvoice.Type().name != "E_Invoice")
        throw EEakErpError(_("E-arvekeskuse vastuse %1 ei ole e-arve").arg(eInvoice.TypeName()));
    // The root in the e-invoice namespace, as its default: the elements
    // beneath carry no prefix, and the model finds them by name.
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-8");
    pugi::xml_node root = document.append_child("E_Invoice");
    root.append_attribute("xmlns").set_value(erp::EInvoiceNamespace().constData());
    TErpWriteContext context;
    context.operatorPrefix = "erp";
    ErpWriteObject(eInvoice, root, context);
    if (context.usedNil) root.append_attribute("xmlns:xsi").set_value(erp::kXsiNamespace);
    std::ostringstream out;
    document.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return TXMLDocument::LoadFromXML(QByteArray::fromStdString(out.str()));
}

std::unique_ptr<TErpObject> EInvoiceFromXML(const QByteArray &xml)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.constData(), size_t(xml.size()),
        pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_auto);
    if (!parsed)
        throw EEakErpError(_("E-arve ei ole loetav XML: %1").arg(QString::fromUtf8(parsed.description())));
    if (ErpLocalName(document.document_element().name()) != "E_Invoice")
        throw EEakErpError(_("Dokumendi juurelement on \"%1\", mitte \"E_Invoice\"")
                               .arg(QString::fromUtf8(document.document_element().name())));
    auto eInvoice = std::make_unique<TErpObject>("E_Invoice");
    ErpReadObject(*eInvoice, document.document_element());
    return eInvoice;
}
