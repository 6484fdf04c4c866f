// The operator's own message types and enumerations, as the service's
// messages declare them (the form of the table: erptypes.h).

#include "common/einvoiceop/erptypes.h"

namespace
{

// One line a type or a member, as the type reader takes them.
const char *const OperatorTypes = R"(
enum InvoiceFormatType AXAPTA E_INV_1_1 E_INV_1_11
enum RegistryFormatType AXAPTA
enum YesNoType YES NO
enum BuyInvoiceStateType RECEIVED BEING_VERIFIED VERIFIED FORPAY DECLINED RETURNED_TO_SENDER PAID
enum SaleInvoiceStateType CREATED IMPORTED SENT
enum CostReportStateType COST_REPORT_STATE_CREATED COST_REPORT_STATE_BEING_VERIFIED COST_REPORT_STATE_VERIFIED COST_REPORT_STATE_DECLINED
enum BuyInvoiceEventCodeType RECEIVED BEING_VERIFIED VERIFIED RETURNED_TO_SENDER PAYMENT_RECEIVED PAID
enum RejectTypeType REJECT REJECT_AND_RESEND REJECT_AND_RESEND_TO_LAST

type BuyInvoiceReqType op
  a since dt 1
  a authPhrase s 1
  a format =InvoiceFormatType ?
  a operator s ?
  r state =BuyInvoiceStateType +
type InvoiceAttachmentRequestType op
  a authPhrase s 1
  a startIndex i 1
  a onlyInvoice s ? ei
  a operator s ? ei
  r invoiceId s +
type BuyInvoiceRegisteredReqType op
  a authPhrase s 1
  r RegisteredInvoice RegisteredInvoiceType +
type RegisteredInvoiceType op
  a invoiceId s 1
  e ErpDocumentNumber s 1
type RejectConfirmationRequestType op
  a name s 1
  a regNumber s 1
  a countryCode s ?
  a authPhrase s 1
  r RejectContent RejectContentType +
type RejectContentType op
  t Text s 1
  a rejectType =RejectTypeType 1
  a invoiceId s 1
type EInvoiceRequest op
  a authPhrase s 1
  a operator s ? ei
  e E_Invoice E_Invoice 1 ei
  r PdfAttachment PdfAttachment * op
type Base64FileType op
  t Text b64 1
  a invoiceId s 1 ei
type PdfAttachment : Base64FileType
type BuyInvoicePdfRequest op
  a authPhrase s 1
  a invoiceId s 1 ei
type SaleInvoiceExportReqType op
  a since dt 1
  a authPhrase s 1
  a format =InvoiceFormatType ?
  r state =SaleInvoiceStateType +
type SaleInvoiceBuyStatusRequestType op
  a latestChangeId i 1
  a authPhrase s 1
  r buyEvent =BuyInvoiceEventCodeType +
type CompanyStatusRequestType op
  a authPhrase s 1
  a subset s ?
  r RegNumber RegNumber +
type RegNumber op
  t Text s 1
  a countryCode s ?
type CostReportExportRequestType op
  a since dt 1
  a authPhrase s 1
  r state =CostReportStateType +
type CostReportAttachmentRequestType op
  a authPhrase s 1
  r Attachment CostReportAttachmentType +
type CostReportAttachmentType op
  t Text b64 1
  a costReportId i 1
  a attachmentId i 1
  a fileName s ?
type AccountPlanRequestType op
  a format =RegistryFormatType 1
  a replace s ?
  a parse s ?
  a authPhrase s 1
  e content xml 1
type ClientRegistryRequestType op
  a format =RegistryFormatType 1
  a replace s ? ei
  a authPhrase s 1
  e content xml 1
type DimensionRegistryRequestType op
  a format =RegistryFormatType 1
  a replace s ? ei
  a parse s ? ei
  a parseConnections s ? ei
  a authPhrase s 1
  e content xml 1
type EInvoiceResponseType op
  a includesLatest s 1 ei
  a latestChange dt 1
  e E_Invoice E_Invoice 1 ei
type EInvoiceRespoonseType : EInvoiceResponseType
type InvoiceAttachmentResponseType op
  a nextAttachmentIndex i 1
  r InvoiceAttachment InvoiceAttachmentType +
type InvoiceAttachmentType op
  a invoiceId s ? ei
  a fileType s ?
  a fileName s ?
  a length i ?
  e AttachmentContent b64 1
type SimpleResponseType op
  e ErrorCode i 1
  e Message s 1
type DimensionRegistryResponse : SimpleResponseType
  e ConnectionErrors DimensionRegistryConnectionErrorsType ?
type DimensionRegistryConnectionErrorsType op
  r ImportError ImportError +
type ImportError op
  e Code s 1
  e Message s 1
  e ConnectionDimFrom DimensionRegistryConnectionPartType 1
  e ConnectionDimTo DimensionRegistryConnectionPartType 1
type DimensionRegistryConnectionPartType op
  e Dimension s 1
  e DimensionNum s 1
type BuyInvoicePdfResponse op
  e PdfAttachment PdfAttachment 1 op
type SaleInvoiceBuyStatusResponseType op
  a latestChangeId i 1
  a includesLatest =YesNoType 1
  r response SaleInvoiceBuyStatusType *
type SaleInvoiceBuyStatusType op
  a changeId i 1
  a changeDateTime dt 1
  a invoiceNr s 1
  a invoiceDate date 1
  a event =BuyInvoiceEventCodeType 1
  e infoCode s ?
  e infoText s ?
type CompanyStatusResponseType op
  r CompanyActive CompanyActiveType +
type CompanyActiveType op
  t Text s 1
  a regNumber s 1 ei
  a country s ?
type CostReportExportResponseType op
  a includesLatest =YesNoType 1
  a latestChange dt 1
type CostReportAttachmentResponseType op
  r Attachment CostReportAttachmentType +
)";

} // namespace

const char *ErpOperatorTypeTable()
{
    return OperatorTypes;
}
