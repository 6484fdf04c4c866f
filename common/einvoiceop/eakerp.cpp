#include "common/einvoiceop/eakerp.h"

#include "common/shell/language.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileDevice>
#include <QIODevice>
#include <QRegularExpression>
#include <QTimeZone>

TdmEAK_ERP *dmEAK_ERP = nullptr;

namespace
{

struct Timeouts {
    int connectMs = 15000;
    // Long enough for a large attachment over a slow line.
    int totalMs = 180000;
};

Timeouts &timeouts()
{
    static Timeouts t;
    return t;
}

// The five states asked for when the list names none, and the only names
// a list may keep.
const QStringList &defaultStates()
{
    static const QStringList states = { QStringLiteral("RECEIVED"), QStringLiteral("BEING_VERIFIED"),
        QStringLiteral("VERIFIED"), QStringLiteral("FORPAY"), QStringLiteral("DECLINED") };
    return states;
}

QStringList statesOf(const QString &list)
{
    if (list.isEmpty()) return defaultStates();
    QString lines = list;
    lines.replace(QLatin1Char(';'), QLatin1Char('\n'));
    QStringList kept;
    for (QString line : lines.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        // Spaces and control characters go from both ends.
        qsizetype from = 0, to = line.size();
        while (from < to && line[from].unicode() <= ' ')
            ++from;
        while (to > from && line[to - 1].unicode() <= ' ')
            --to;
        line = line.mid(from, to - from);
        if (defaultStates().contains(line)) kept.append(line);
    }
    return kept;
}

// An XML Schema date and time: date, "T", time with optional fractions,
// optional zone, and a real day and time of day.
bool isXsdDateTime(const QString &text)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(\.\d+)?(Z|[+-](\d{2}):(\d{2}))?$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return false;
    auto number = [&](int i) { return m.captured(i).toInt(); };
    if (!m.captured(9).isEmpty() && (number(9) > 14 || number(10) > 59)) return false;
    return QDate(number(1), number(2), number(3)).isValid()
        && QTime(number(4), number(5), number(6)).isValid();
}

// The start of 2012 in this machine's local time, with its offset.
QString defaultSince()
{
    const QDateTime start(QDate(2012, 1, 1), QTime(0, 0), QTimeZone::systemTimeZone());
    const int offset = start.offsetFromUtc();
    const int minutes = qAbs(offset) / 60;
    return start.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
        + QStringLiteral("%1%2:%3")
              .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
              .arg(minutes / 60, 2, 10, QLatin1Char('0'))
              .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

void emptyStream(QIODevice &target)
{
    if (auto *buffer = qobject_cast<QBuffer *>(&target)) {
        buffer->buffer().clear();
        buffer->seek(0);
    } else if (auto *file = qobject_cast<QFileDevice *>(&target)) {
        file->resize(0);
        file->seek(0);
    } else if (!target.isSequential()) {
        target.seek(0);
    }
}

} // namespace

TdmEAK_ERP::TdmEAK_ERP(QObject *owner, const QString &authPhrase, const QString &url, bool operatorFlag)
    : m_owner(owner)
    , m_authPhrase(authPhrase)
    , m_url(url)
    , m_operator(operatorFlag)
{
}

TdmEAK_ERP::~TdmEAK_ERP()
{
    if (dmEAK_ERP == this) dmEAK_ERP = nullptr;
}

QString TdmEAK_ERP::ServiceUrl() const
{
    return m_url.trimmed().isEmpty() ? erp::DefaultServiceUrl() : m_url.trimmed();
}

std::unique_ptr<ErpDataExchange> TdmEAK_ERP::GetService() const
{
    return std::make_unique<ErpDataExchange>(ServiceUrl(), timeouts().connectMs, timeouts().totalMs);
}

void TdmEAK_ERP::SetTimeouts(int connectMs, int totalMs)
{
    timeouts().connectMs = qMax(1, connectMs);
    timeouts().totalMs = qMax(1, totalMs);
}

int TdmEAK_ERP::ConnectTimeout()
{
    return timeouts().connectMs;
}

int TdmEAK_ERP::TotalTimeout()
{
    return timeouts().totalMs;
}

void TdmEAK_ERP::BuyInvoiceExport(QString &since, IXMLDocument &document)
{
    const QString from = since.trimmed();
    if (!from.isEmpty() && !isXsdDateTime(from))
        throw EEakErpError(_("Vigane e-arvete laadimise algusaeg \"%1\": oodatakse kuupäeva ja kellaaega "
                             "kujul 2012-01-01T00:00:00")
                               .arg(since),
            EEakErpError::Refused);
    TErpObject request("BuyInvoiceReqType");
    request.Set("authPhrase", m_authPhrase);
    request.Set("format", QStringLiteral("E_INV_1_11"));
    request.Set("since", from.isEmpty() ? defaultSince() : from);
    if (m_operator) request.Set("operator", QStringLiteral("YES"));
    for (const QString &state : statesOf(StateList))
        request.AddItem("state", state);

    const std::unique_ptr<TErpObject> reply = GetService()->BuyInvoiceExport(request);
    const QString latest = reply->Get("latestChange").trimmed();
    if (!reply->IsSet("latestChange") || latest.isEmpty())
        throw EEakErpError(_("E-arvekeskuse vastuses puudub viimase muudatuse aeg (latestChange)"));
    if (!isXsdDateTime(latest))
        throw EEakErpError(_("E-arvekeskuse vastuses on vigane viimase muudatuse aeg \"%1\"").arg(latest));
    const TErpObject *eInvoice = reply->Object("E_Invoice");
    if (!eInvoice) throw EEakErpError(_("E-arvekeskuse vastuses puudub e-arvete dokument (E_Invoice)"));
    IXMLDocument result = EInvoiceToXMLDocument(*eInvoice);
    // Only a whole answer changes what the caller holds.
    document = std::move(result);
    since = latest;
}

void TdmEAK_ERP::BuyInvoiceRegistered(const QString &invoiceId, const QString &documentNumber)
{
    TErpObject request("BuyInvoiceRegisteredReqType");
    request.Set("authPhrase", m_authPhrase);
    TErpObject &registered = request.AddObject("RegisteredInvoice");
    registered.Set("invoiceId", invoiceId);
    registered.Set("ErpDocumentNumber", documentNumber);
    const std::unique_ptr<TErpObject> reply = GetService()->BuyInvoiceRegistered(request);
    if (const qint64 code = reply->GetInt("ErrorCode"); code != 0)
        throw EEakErpError(HideSecret(reply->Get("Message"), m_authPhrase)
                + QStringLiteral(" (BuyInvoiceRegisteredResponse ErrorCode=") + QString::number(code)
                + QLatin1Char(')'),
            EEakErpError::Operator);
}

void TdmEAK_ERP::InvoiceAttachment(const QString &invoiceId, QIODevice &target, QString *fileName)
{
    TErpObject request("InvoiceAttachmentRequestType");
    request.Set("authPhrase", m_authPhrase);
    if (m_operator) request.Set("operator", QStringLiteral("YES"));
    request.Set("onlyInvoice", QStringLiteral("YES"));
    request.SetInt("startIndex", 1);
    request.AddItem("invoiceId", invoiceId);
    const std::unique_ptr<TErpObject> reply = GetService()->InvoiceAttachment(request);

    // The stream is emptied only once the answer is in, so that a failed
    // call leaves it as it was.
    emptyStream(target);
    if (reply->Count("InvoiceAttachment") == 0) return;
    const TErpObject &attachment = reply->At("InvoiceAttachment", 0);
    QByteArray content = attachment.GetBytes("AttachmentContent");
    // The length says how much of the content is the file; an attachment
    // without one is its whole content.
    if (attachment.IsSet("length"))
        content.truncate(qBound<qint64>(0, attachment.GetInt("length"), content.size()));
    if (!content.isEmpty() && target.write(content) != content.size())
        throw EEakErpError(_("E-arve manuse kirjutamine ebaõnnestus: %1").arg(target.errorString()));
    if (fileName) *fileName = attachment.Get("fileName");
}

void TdmEAK_ERP::RejectConfirmation(
    const QString &invoiceId, const QString &reason, const QString &name, const QString &registryCode)
{
    TErpObject request("RejectConfirmationRequestType");
    request.Set("authPhrase", m_authPhrase);
    request.Set("name", name);
    if (!registryCode.isEmpty()) request.Set("regNumber", registryCode);
    TErpObject &content = request.AddObject("RejectContent");
    content.Set("invoiceId", invoiceId);
    content.Set("rejectType", QStringLiteral("REJECT_AND_RESEND_TO_LAST"));
    content.Set("Text", reason.isEmpty() ? QString() : reason);
    const std::unique_ptr<TErpObject> reply = GetService()->RejectConfirmation(request);
    if (const qint64 code = reply->GetInt("ErrorCode"); code != 0)
        throw EEakErpError(HideSecret(reply->Get("Message"), m_authPhrase)
                + QStringLiteral(" (RejectConfirmationResponse ErrorCode=") + QString::number(code)
                + QLatin1Char(')'),
            EEakErpError::Operator);
}

std::vector<std::unique_ptr<TErpObject>> &EakErpPdfAttachments()
{
    static std::vector<std::unique_ptr<TErpObject>> pending;
    return pending;
}
