#pragma once

// Stand-ins, for test programs only, of the parts of the e-invoice import
// that are written apart from the import engine: the operator client, the
// partner matching and the posting. Each is compiled only while its source
// file is missing from the tree, and is weak, so that the real one wins as
// soon as it is there. Include this header from one test file per test
// program that links the e-invoice import.

#include "common/einvoiceimport/earveimp.h"
#include "common/einvoiceop/eakerp.h"

#if !__has_include("common/einvoiceop/eakerp.cpp")
__attribute__((weak)) TdmEAK_ERP *dmEAK_ERP = nullptr;

__attribute__((weak))
TdmEAK_ERP::TdmEAK_ERP(QObject *owner, const QString &authPhrase, const QString &url, bool operatorFlag)
    : m_owner(owner)
    , m_authPhrase(authPhrase)
    , m_url(url)
    , m_operator(operatorFlag)
{
}

__attribute__((weak)) TdmEAK_ERP::~TdmEAK_ERP()
{
    if (dmEAK_ERP == this) dmEAK_ERP = nullptr;
}

__attribute__((weak)) QString TdmEAK_ERP::ServiceUrl() const
{
    return m_url;
}

__attribute__((weak)) void TdmEAK_ERP::BuyInvoiceExport(QString &, IXMLDocument &)
{
    throw EEakErpError(QStringLiteral("e-arvete operaator ei ole selles testis saadaval"));
}

__attribute__((weak)) void TdmEAK_ERP::BuyInvoiceRegistered(const QString &, const QString &)
{
    throw EEakErpError(QStringLiteral("e-arvete operaator ei ole selles testis saadaval"));
}

__attribute__((weak)) void TdmEAK_ERP::InvoiceAttachment(const QString &, QIODevice &, QString *)
{
    throw EEakErpError(QStringLiteral("e-arvete operaator ei ole selles testis saadaval"));
}

__attribute__((weak)) void TdmEAK_ERP::RejectConfirmation(
    const QString &, const QString &, const QString &, const QString &)
{
    throw EEakErpError(QStringLiteral("e-arvete operaator ei ole selles testis saadaval"));
}

__attribute__((weak)) void TdmEAK_ERP::SetTimeouts(int, int)
{
}
#endif

#if !__has_include("common/einvoiceimport/earvematch.cpp")
__attribute__((weak)) void TdmEArveImp::BuildMatching()
{
}
#endif

#if !__has_include("common/einvoiceimport/earvepost.cpp")
__attribute__((weak)) bool TdmEArveImp::MakeDocumentOrEntry(db::DataSet &, bool, QWidget *)
{
    return false;
}
#endif
