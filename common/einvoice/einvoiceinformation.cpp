/*
 * Binds the children of the invoice information and keeps PaymentRefId ahead of
 * PaymentDescription, whichever is touched first.
 */
#include "common/einvoice/einvoiceinformation.h"

TXMLInvoiceInformation::TXMLInvoiceInformation()
{
    RegisterChildNode<TXMLInvoiceInformation_Type>(QStringLiteral("Type"));
    RegisterChildNode<TXMLInvoiceInformation_Period>(QStringLiteral("Period"));
    RegisterChildNode<TXMLContactDataRecord>(QStringLiteral("InvoiceDeliverer"));
    RegisterChildNode<TXMLExtensionRecord>(QStringLiteral("Extension"));
    m_Extension = CreateCollection<TXMLExtensionRecordList>(QStringLiteral("Extension"));
}

namespace
{
const QString paymentRefId = QStringLiteral("PaymentRefId");
const QString paymentDescription = QStringLiteral("PaymentDescription");
} // namespace

QString TXMLPaymentInfo::Get_PaymentRefId()
{
    // Reading can itself insert the element, at the description's index: Currency,
    // PaymentDescription becomes Currency, PaymentRefId, PaymentDescription. A document with
    // doKeepAsRead set, or a node without an element, is left alone.
    if (Exists() && !(OwnerDocument().Options & doKeepAsRead) && !HasChildNode(paymentRefId)
        && HasChildNode(paymentDescription))
        AddChild(paymentRefId, IndexOfChildNode(paymentDescription));
    return ChildText(paymentRefId);
}

void TXMLPaymentInfo::Set_PaymentRefId(const QString &value)
{
    // The node needs its own element before a child can be placed in it.
    Materialize();
    if (!HasChildNode(paymentRefId) && HasChildNode(paymentDescription))
        AddChild(paymentRefId, IndexOfChildNode(paymentDescription));
    SetChildText(paymentRefId, value);
}
