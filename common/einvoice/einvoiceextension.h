#pragma once

// Extension records, the e-invoice's generic extension point, and the
// balance extension they may carry: claim lines and their total, in the
// custom content of a record whose extensionId is SaldoInfoExtensionId.

#include "common/einvoice/einvoicebase.h"

// A "CustomContent" element whose content is free; reached through the
// generic node operations.
class TXMLExtensionRecord_CustomContent : public TXMLNode
{
};
using IXMLExtensionRecord_CustomContent = XMLRef<TXMLExtensionRecord_CustomContent>;

// An extension record under any of its element names ("Extension",
// "AdditionalInformation", "ContactInformation", "ItemReserve",
// "Reference"). Its custom content is a TXMLClientSaldo when the record's
// extensionId is the balance extension's when the content is first made.
class TXMLExtensionRecord : public TXMLNode
{
public:
    TXMLExtensionRecord();

    // Never adds the attribute: a record being built gets no id of its own
    // accord.
    QString Get_extensionId();
    void Set_extensionId(const QString &value) { SetAttributeText(QStringLiteral("extensionId"), value); }
    EINVOICE_TEXT(InformationName)
    EINVOICE_TEXT(InformationContent)
    IXMLExtensionRecord_CustomContent Get_CustomContent();

    // The node type the custom content takes for the record's id now.
    TXMLNodeFactory GetCustomContentClass();

protected:
    // A record read from a file has its id when its node is made.
    void AfterConstruction() override;
};
using IXMLExtensionRecord = XMLRef<TXMLExtensionRecord>;
EINVOICE_LIST_TYPE(XMLExtensionRecordList, TXMLExtensionRecord)

// A balance line: the total ("SaldoTotal"), and the base of a claim.
class TXMLSaldo : public TXMLNode
{
public:
    EINVOICE_TEXT(Description)
    EINVOICE_TEXT(Sum)
};
using IXMLSaldo = XMLRef<TXMLSaldo>;

// One claim ("SaldoDetail").
class TXMLSaldoDetail : public TXMLSaldo
{
public:
    EINVOICE_TEXT(Date)
};
using IXMLSaldoDetail = XMLRef<TXMLSaldoDetail>;
EINVOICE_LIST_TYPE(XMLSaldoDetailList, TXMLSaldoDetail)

// The claims and the total of a balance extension.
//
// The schema allows the custom content exactly one child element, so the
// lines are written inside one "ClientSaldo" element. Files that put them
// straight into the custom content are read as they stand.
class TXMLClientSaldoLines : public TXMLNode
{
public:
    TXMLClientSaldoLines();

    EINVOICE_LIST(TXMLSaldoDetailList, SaldoDetail)
    EINVOICE_NODE(TXMLSaldo, SaldoTotal)
};

// The custom content of a balance extension record.
class TXMLClientSaldo : public TXMLExtensionRecord_CustomContent
{
public:
    TXMLClientSaldo();

    XMLRef<TXMLSaldoDetailList> Get_SaldoDetail();
    IXMLSaldo Get_SaldoTotal();

private:
    // True for content that holds the lines itself, without "ClientSaldo".
    bool HoldsLines() const;
    XMLRef<TXMLClientSaldoLines> Lines();

    TXMLSaldoDetailList *m_SaldoDetail = nullptr;
};
using IXMLClientSaldo = XMLRef<TXMLClientSaldo>;
