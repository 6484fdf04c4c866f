/*
 * Gives typed access to XML elements through accessors that the macros generate. Nested elements
 * come back as node references and the repeated Extension as a list, while dates, sums and numbers
 * stay plain text that the caller must format and parse.
 */
#pragma once

// An invoice's information (kind, numbers, dates, period, deliverer) and
// its payment information.

#include "common/einvoice/einvoiceparties.h"

class TXMLInvoiceInformation_Period : public TXMLNode
{
public:
    EINVOICE_TEXT(PeriodName)
    EINVOICE_TEXT(StartDate)
    EINVOICE_TEXT(EndDate)
};
using IXMLInvoiceInformation_Period = XMLRef<TXMLInvoiceInformation_Period>;

// The kind is held in an attribute, so Get_type() here reads a text, whereas Get_Type() of
// TXMLInvoiceInformation returns this node; the names differ only in case.
class TXMLInvoiceInformation_Type : public TXMLNode
{
public:
    EINVOICE_ATTRIBUTE(type)
    EINVOICE_TEXT(SourceInvoice)
};
using IXMLInvoiceInformation_Type = XMLRef<TXMLInvoiceInformation_Type>;

class TXMLInvoiceInformation : public TXMLNode
{
public:
    // Registers the classes of the nested elements and sets the list pointer that Get_Extension()
    // hands out.
    TXMLInvoiceInformation();

    EINVOICE_NODE(TXMLInvoiceInformation_Type, Type)
    EINVOICE_TEXT(FactorContractNumber)
    EINVOICE_TEXT(ContractNumber)
    EINVOICE_TEXT(DocumentName)
    EINVOICE_TEXT(InvoiceNumber)
    EINVOICE_TEXT(InvoiceContentCode)
    EINVOICE_TEXT(InvoiceContentText)
    EINVOICE_TEXT(PaymentReferenceNumber)
    EINVOICE_TEXT(PaymentMethod)
    EINVOICE_TEXT(InvoiceDate)
    EINVOICE_TEXT(DueDate)
    EINVOICE_TEXT(PaymentTerm)
    EINVOICE_TEXT(FineRatePerDay)
    EINVOICE_NODE(TXMLInvoiceInformation_Period, Period)
    EINVOICE_NODE(TXMLContactDataRecord, InvoiceDeliverer)
    EINVOICE_LIST(TXMLExtensionRecordList, Extension)
};
using IXMLInvoiceInformation = XMLRef<TXMLInvoiceInformation>;

// PaymentRefId alone has handwritten accessors, because its place among the children has to be
// secured before its text is set.
class TXMLPaymentInfo : public TXMLNode
{
public:
    EINVOICE_TEXT(Currency)
    EINVOICE_TEXT(PaymentDescription)
    // The schema puts the reference before the description, whichever a
    // writer sets first.
    QString Get_PaymentRefId();
    void Set_PaymentRefId(const QString &value);
    EINVOICE_TEXT(Payable)
    EINVOICE_TEXT(PayDueDate)
    EINVOICE_TEXT(PaymentTotalSum)
    EINVOICE_TEXT(PayerName)
    EINVOICE_TEXT(PaymentId)
    EINVOICE_TEXT(PayToAccount)
    EINVOICE_TEXT(PayToName)
    EINVOICE_TEXT(PayToBIC)
    EINVOICE_TEXT(DirectDebitPayeeContractNumber)
    EINVOICE_TEXT(DirectDebitPayerNumber)
};
using IXMLPaymentInfo = XMLRef<TXMLPaymentInfo>;
