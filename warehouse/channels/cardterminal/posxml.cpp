/*
 * Builds the XML requests sent to a card terminal and turns received bytes back into answer
 * objects; the socket work is left to whatever implements Send. Going out, a Send...Request method
 * collects name and value pairs in order, BuildMessage serialises them and SendDocument passes the
 * result on. Coming in, SplitPosXMLFrame cuts one message off the collected bytes, ProcessResponse
 * parses its body through posParse, and OnResponse receives the answer or null. Number, date and
 * address readers are free functions that keep no state. Bad numbers and dates raise
 * EConvertError, while XML that cannot be parsed is traced and becomes a null answer.
 */
#include "warehouse/channels/cardterminal/posxml.h"

#include "common/shell/conversions.h"
#include "platform/rtl/codepage.h"

#include <QRegularExpression>

#include <pugixml.hpp>

#include <functional>
#include <sstream>

namespace cardterminal
{

namespace
{

// The declared encoding of an 8-bit document; empty when none is declared
// (or the bytes start with a byte-order mark, which pugixml reads itself).
QByteArray posDeclaredEncoding(const QByteArray &bytes)
{
    // Only the first 256 bytes are searched, so a declaration whose closing mark comes later
    // counts as undeclared and the choice of encoding is left to pugixml.
    QByteArray head = bytes.left(256);
    if (head.startsWith("\xEF\xBB\xBF")) return QByteArray();
    if (!head.startsWith("<?xml")) return QByteArray();
    const qsizetype end = head.indexOf("?>");
    if (end < 0) return QByteArray();
    static const QRegularExpression encoding(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    // Latin-1 maps each byte to one character, so the pattern can run before the real encoding is
    // known.
    const QRegularExpressionMatch match = encoding.match(QString::fromLatin1(head.left(end)));
    return match.hasMatch() ? match.captured(1).trimmed().toLatin1() : QByteArray();
}

// The character-set name for rtl::decode, which reads "WIN..." as a
// Firebird name: "windows-1257" goes as its code page number.
QString posCharSetName(const QByteArray &declared)
{
    const QString name = QString::fromLatin1(declared);
    if (name.startsWith(QLatin1String("windows-"), Qt::CaseInsensitive)) return name.mid(8);
    return name;
}

bool posIsUtf8Name(const QByteArray &name)
{
    // Case is ignored, so "UTF-8" and "utf8" both skip the conversion; other names go through
    // rtl::decode.
    const QByteArray lower = name.toLower();
    return lower.isEmpty() || lower == "utf-8" || lower == "utf8";
}

QString posText(const pugi::xml_node &node)
{
    return QString::fromUtf8(node.text().get());
}

// Decimal digits with an optional sign, blanks around allowed.
bool posParseInt(const QString &text, qint64 *value)
{
    const QString s = text.trimmed();
    qsizetype i = 0;
    if (!s.isEmpty() && (s.at(0) == u'-' || s.at(0) == u'+')) ++i;
    // Rejects a lone sign or empty text, and more than 18 digits. Eighteen digits always fit in 64
    // bits, so toLongLong below cannot overflow. The value is written only on success, which lets
    // callers keep their own default.
    if (i >= s.size() || s.size() - i > 18) return false;
    for (qsizetype j = i; j < s.size(); ++j)
        if (!IsAsciiDigit(s.at(j))) return false;
    *value = s.toLongLong();
    return true;
}

void posRaiseNotInteger(const QString &text)
{
    throw EConvertError(QStringLiteral("Sobimatu väärtus täisarvule: ") + text);
}

using TPosChildren = QList<QPair<QString, QString>>;

void posAdd(TPosChildren &children, const char *name, const QString &value)
{
    children.append({ QString::fromLatin1(name), value });
}

void posAdd(TPosChildren &children, const char *name, qint64 value)
{
    posAdd(children, name, QString::number(value));
}

} // namespace

// --- TPosXMLResponse

TPosXMLResponse::TPosXMLResponse(std::shared_ptr<pugi::xml_document> document)
    : FDocument(std::move(document))
{
}

TPosXMLResponse::~TPosXMLResponse() = default;

namespace
{

pugi::xml_node posMessageElement(const pugi::xml_document *document)
{
    // Stepping over non-element nodes keeps a comment before the message from being taken for it.
    // With no document or no child element the result is a null node, which pugixml lets callers
    // query: its name and text are empty.
    if (!document) return pugi::xml_node();
    for (pugi::xml_node child : document->document_element().children())
        if (child.type() == pugi::node_element) return child;
    return pugi::xml_node();
}

} // namespace

QString TPosXMLResponse::Name() const
{
    return QString::fromUtf8(posMessageElement(FDocument.get()).name());
}

QString TPosXMLResponse::GetValue(const QString &name, const QString &subName) const
{
    // A missing child gives a null node, and looking for subName under that gives another, so no
    // check is needed between the two steps.
    pugi::xml_node node = posMessageElement(FDocument.get()).child(name.toUtf8().constData());
    if (!subName.isEmpty()) node = node.child(subName.toUtf8().constData());
    return posText(node);
}

int TPosXMLResponse::ReturnCode() const
{
    // An absent document, message or ReturnCode element all read as empty text here and so give
    // -1, while text that is present but not numeric raises from PosXMLNumber.
    const QString text = GetValue(QStringLiteral("ReturnCode"));
    if (text.isEmpty()) return -1;
    return int(PosXMLNumber(text));
}

QString TPosXMLResponse::Reason() const
{
    return GetValue(QStringLiteral("Reason"));
}

QString TPosXMLResponse::Xml() const
{
    if (!FDocument) return QString();
    std::ostringstream out;
    // Raw format adds no indentation or line breaks. The output is forced to UTF-8 because the
    // next line decodes it as such, and ResponseFromText can read the text back.
    FDocument->save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return QString::fromUtf8(out.str());
}

// --- value forms

qint64 PosXMLNumber(const QString &text)
{
    qint64 value = 0;
    if (!posParseInt(text, &value)) posRaiseNotInteger(text);
    return value;
}

int PosXMLInt(const QString &text, int defaultValue)
{
    qint64 value = 0;
    // A number outside the int range also gives the default instead of being cut down: 3000000000
    // returns defaultValue.
    if (!posParseInt(text, &value) || value < INT_MIN || value > INT_MAX) return defaultValue;
    return int(value);
}

QDateTime ReadPosXMLDateTime(const QString &text)
{
    // Positions count from 1, as in the written pattern. For "05.03.2024 14:07:09", part(7, 4) is
    // 2024, part(4, 2) is 3 and part(12, 2) is 14. Text that is too short yields fewer characters
    // than asked for and raises; anything after position 19 is ignored.
    const auto part = [&text](int from, int length) {
        const QString digits = text.mid(from - 1, length);
        bool ok = digits.size() == length;
        for (QChar c : digits)
            ok = ok && IsAsciiDigit(c);
        if (!ok) throw EConvertError(QStringLiteral("Sobimatu kuupäev ja kellaaeg: ") + text);
        return digits.toInt();
    };
    const QDate date(part(7, 4), part(4, 2), part(1, 2));
    const QTime time(part(12, 2), part(15, 2), part(18, 2));
    // Digits alone are not enough: 31.02.2024 passes each part but is no real day, so it is
    // rejected here.
    if (!date.isValid() || !time.isValid())
        throw EConvertError(QStringLiteral("Sobimatu kuupäev ja kellaaeg: ") + text);
    return QDateTime(date, time);
}

// --- addresses and framing

TPosXMLAddress ParsePosXMLUrl(const QString &url)
{
    QString rest = url.trimmed();
    const qsizetype scheme = rest.indexOf(QLatin1String("://"));
    if (scheme >= 0) rest = rest.mid(scheme + 3);
    TPosXMLAddress address;
    const qsizetype colon = rest.indexOf(u':');
    if (colon < 0) {
        address.host = rest;
        return address;
    }
    address.host = rest.left(colon);
    const QString portText = rest.mid(colon + 1);
    bool digits = !portText.isEmpty();
    for (QChar c : portText)
        digits = digits && IsAsciiDigit(c);
    // The five-digit limit keeps toInt in range, and the check below runs before the narrowing to
    // 16 bits. "pos1:5000" gives port 5000; "pos1:", "pos1:0", "pos1:65536" and "pos1:5000/" all
    // raise.
    const int port = digits && portText.size() <= 5 ? portText.toInt() : -1;
    if (port < 1 || port > 65535) posRaiseNotInteger(portText);
    address.port = quint16(port);
    return address;
}

QByteArray WrapHttpPost(const QByteArray &body)
{
    // The length is the byte count of the already encoded body, not its number of characters; a
    // letter such as "õ" takes two bytes in UTF-8.
    return "POST / HTTP/1.0\r\nContent-Type: text/xml\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\n\r\n" + body;
}

// Looks only at the front of the buffer, so bytes of a following message stay for the next call.
// For "Content-Length: 5", a blank line and "hello" followed by more data, the header block ends
// at 21, the body is 5 bytes and consumed is 26.
TPosXMLFrame SplitPosXMLFrame(const QByteArray &bytes)
{
    TPosXMLFrame frame;
    qsizetype headerEnd = bytes.indexOf("\r\n\r\n");
    if (headerEnd >= 0) {
        headerEnd += 4;
    } else {
        headerEnd = bytes.indexOf("\n\n");
        if (headerEnd >= 0) headerEnd += 2;
    }
    if (headerEnd < 0) {
        // A header block read only in part waits for the rest: dropping it
        // would lose an answer the terminal has already acted on.
        frame.kind
            = bytes.size() > PosXMLMaxMessageBytes ? TPosXMLFrame::Unexpected : TPosXMLFrame::Incomplete;
        return frame;
    }
    // Only this copy of the header is lowered for the search; the body is later cut from the
    // original bytes, so its case is kept.
    const QByteArray header = bytes.left(headerEnd).toLower();
    qint64 length = 0;
    const qsizetype at = header.indexOf("content-length: ");
    if (at >= 0) {
        // The 16 is the length of "content-length: " with its blank. Without that header the
        // length stays 0, and the header block alone makes a complete message with an empty body.
        for (qsizetype i = at + 16; i < header.size() && header.at(i) >= '0' && header.at(i) <= '9'; ++i) {
            length = length * 10 + (header.at(i) - '0');
            // Stopping as soon as the cap is passed keeps a long run of digits from overflowing
            // the sum.
            if (length > PosXMLMaxMessageBytes) break;
        }
    }
    if (length > PosXMLMaxMessageBytes) {
        frame.kind = TPosXMLFrame::Unexpected;
        return frame;
    }
    if (bytes.size() - headerEnd < length) {
        frame.kind = TPosXMLFrame::Incomplete;
        return frame;
    }
    frame.kind = TPosXMLFrame::Complete;
    frame.body = bytes.mid(headerEnd, length);
    // Counts the header as well as the body, so removing this many bytes leaves the buffer at the
    // start of the next message.
    frame.consumed = int(headerEnd + length);
    return frame;
}

// --- TPosXML

TPosXML::TPosXML(QObject *parent)
    : QObject(parent)
{
}

TPosXML::~TPosXML() = default;

// Children are written in list order, and pugixml escapes their text, so callers pass plain
// values. An empty value still produces its element, only without text; a caller that wants an
// element left out must not add it. Operation "ReadCard" becomes "ReadCardRequest", or
// "ReadCardResponse" when isAnswer is set.
QByteArray TPosXML::BuildMessage(
    const QString &operation, bool isAnswer, const QList<QPair<QString, QString>> &children)
{
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = document.append_child("PosXML");
    root.append_attribute("version") = "7.2.0";
    const QString name = operation + (isAnswer ? QLatin1String("Response") : QLatin1String("Request"));
    pugi::xml_node message = root.append_child(name.toUtf8().constData());
    for (const auto &[childName, value] : children) {
        pugi::xml_node child = message.append_child(childName.toUtf8().constData());
        if (!value.isEmpty()) child.text().set(value.toUtf8().constData());
    }
    std::ostringstream out;
    document.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return QByteArray::fromStdString(out.str());
}

// The amount is written even when it is 0, unlike in the read, reverse and refund requests, where
// 0 means that the element is left out.
void TPosXML::SendTransactionRequest(qint64 amount, const QString &currency, const QString &transactionId,
    int printReceipt, int returnReceipts, const QString &lastFourDigits)
{
    TPosChildren c;
    posAdd(c, "Amount", amount);
    posAdd(c, "CurrencyName", currency);
    if (!lastFourDigits.isEmpty()) posAdd(c, "LastFourDigits", lastFourDigits);
    posAdd(c, "PrintReceipt", printReceipt);
    posAdd(c, "ReturnReceipts", returnReceipts);
    posAdd(c, "TransactionID", transactionId);
    SendDocument(BuildMessage(QStringLiteral("Transaction"), false, c));
}

void TPosXML::SendReadCardRequest(qint64 amount, const QString &currency)
{
    TPosChildren c;
    if (amount != 0) posAdd(c, "Amount", amount);
    if (!currency.isEmpty()) posAdd(c, "CurrencyName", currency);
    SendDocument(BuildMessage(QStringLiteral("ReadCard"), false, c));
}

void TPosXML::SendReverseTransactionRequest(qint64 reverseAmount, const QString &currency,
    const QString &stan, int printReceipt, int returnReceipts, const QString &lastFourDigits,
    bool signatureReversal)
{
    TPosChildren c;
    if (reverseAmount != 0) posAdd(c, "ReverseAmount", reverseAmount);
    posAdd(c, "CurrencyName", currency);
    if (!lastFourDigits.isEmpty()) posAdd(c, "LastFourDigits", lastFourDigits);
    if (!stan.isEmpty()) posAdd(c, "TransactionSTAN", stan);
    // The element's presence is the whole signal: it is added with no text, and left out when
    // signatureReversal is false.
    if (signatureReversal) posAdd(c, "SignatureReversal", QString());
    posAdd(c, "PrintReceipt", printReceipt);
    posAdd(c, "ReturnReceipts", returnReceipts);
    SendDocument(BuildMessage(QStringLiteral("ReverseTransaction"), false, c));
}

void TPosXML::SendRefundTransactionRequest(qint64 refundAmount, const QString &currency, const QString &stan,
    qint64 origAmount, const QString &origCardAction, const QString &origDate, int printReceipt,
    int returnReceipts, const QString &lastFourDigits)
{
    TPosChildren c;
    if (refundAmount != 0) posAdd(c, "RefundAmount", refundAmount);
    posAdd(c, "CurrencyName", currency);
    if (!stan.isEmpty()) posAdd(c, "TransactionSTAN", stan);
    posAdd(c, "PrintReceipt", printReceipt);
    posAdd(c, "ReturnReceipts", returnReceipts);
    if (!lastFourDigits.isEmpty()) posAdd(c, "LastFourDigits", lastFourDigits);
    if (origAmount != 0) posAdd(c, "OrigAmount", origAmount);
    if (!origCardAction.isEmpty()) posAdd(c, "OrigCardAction", origCardAction);
    // The date goes out exactly as the caller wrote it; no form is checked or converted here.
    if (!origDate.isEmpty()) posAdd(c, "OrigDate", origDate);
    SendDocument(BuildMessage(QStringLiteral("RefundTransaction"), false, c));
}

void TPosXML::SendReadIDCardRequest()
{
    SendDocument(BuildMessage(QStringLiteral("ReadIDCard"), false, {}));
}

void TPosXML::SendGetTerminalStatusRequest()
{
    SendDocument(BuildMessage(QStringLiteral("GetTerminalStatus"), false, {}));
}

void TPosXML::SendCancelAllOperationsRequest()
{
    SendDocument(BuildMessage(QStringLiteral("CancelAllOperations"), false, {}));
}

void TPosXML::SendRequest(const QString &operation, const QList<QPair<QString, QString>> &values)
{
    SendDocument(BuildMessage(operation, false, values));
}

// Answers a request that came from the terminal, hence the true passed to BuildMessage, which ends
// the element name in "Response".
void TPosXML::SendVoiceTransactionResponse(int returnCode, const QString &authorizationNo)
{
    TPosChildren c;
    if (!authorizationNo.isEmpty()) posAdd(c, "AuthorizationNo", authorizationNo);
    posAdd(c, "ReturnCode", returnCode);
    SendDocument(BuildMessage(QStringLiteral("VoiceTransaction"), true, c));
}

void TPosXML::SendFallbackTransactionResponse(int returnCode, const QString &lastFourDigits)
{
    TPosChildren c;
    if (!lastFourDigits.isEmpty()) posAdd(c, "LastFourDigits", lastFourDigits);
    posAdd(c, "ReturnCode", returnCode);
    SendDocument(BuildMessage(QStringLiteral("FallbackTransaction"), true, c));
}

namespace
{

// Bytes from the terminal are read in the encoding they declare; a stored
// text is Unicode whatever its declaration says.
std::unique_ptr<TPosXMLResponse> posParse(
    const QByteArray &bytes, bool storedText, const std::function<void(const QString &)> &trace)
{
    // No bytes is not treated as a parse error: null comes back without a trace line.
    if (bytes.isEmpty()) return nullptr;
    auto document = std::make_shared<pugi::xml_document>();
    pugi::xml_parse_result result;
    try {
        // Stored text arrives here already turned into UTF-8 by ResponseFromText. Following an old
        // "windows-1257" declaration would decode it a second time and garble letters such as "õ".
        const QByteArray declared = storedText ? QByteArray("UTF-8") : posDeclaredEncoding(bytes);
        if (declared.isEmpty()) {
            // pugixml's default options drop the declaration node, so the loop at the end finds
            // nothing to change for these documents.
            result = document->load_buffer(bytes.constData(), size_t(bytes.size()));
        } else {
            // pugixml reads only the Unicode encodings and Latin-1; a terminal
            // set to a Windows code page is read through iconv.
            const QByteArray utf8
                = posIsUtf8Name(declared) ? bytes : rtl::decode(bytes, posCharSetName(declared)).toUtf8();
            // The encoding is stated because pugixml's own detection would follow a Latin-1
            // declaration and convert the converted bytes again. Keeping the declaration must be
            // asked for, since the default options leave it out and the loop below needs it.
            result = document->load_buffer(utf8.constData(), size_t(utf8.size()),
                pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
        }
    } catch (const std::exception &e) {
        // A failed conversion ends as a trace line and a null answer, the same outcome as
        // malformed XML, so the handler still hears that something came.
        trace(QString::fromUtf8(e.what()));
        return nullptr;
    }
    if (!result) {
        trace(QStringLiteral("Terminali vastus ei ole korrektne XML: %1 (bait %2)")
                  .arg(QString::fromUtf8(result.description()))
                  .arg(result.offset));
        return nullptr;
    }
    // The stored text is Unicode: its declaration must not send a later
    // reader back through the code page.
    for (pugi::xml_node node : document->children())
        if (node.type() == pugi::node_declaration && node.attribute("encoding"))
            node.attribute("encoding").set_value("UTF-8");
    return std::make_unique<TPosXMLResponse>(std::move(document));
}

} // namespace

std::unique_ptr<TPosXMLResponse> TPosXML::ParseResponse(const QByteArray &bytes)
{
    // The trace goes through the virtual TraceText, so a transport that overrides it decides how
    // the text is delivered.
    return posParse(bytes, false, [this](const QString &text) { TraceText(text); });
}

std::unique_ptr<TPosXMLResponse> TPosXML::ResponseFromText(const QString &text)
{
    return posParse(text.toUtf8(), true, [this](const QString &text) { TraceText(text); });
}

void TPosXML::ProcessResponse(const QByteArray *bytes)
{
    // A null pointer, an empty body and unreadable XML all reach the handler as a null answer.
    // Parsing comes first, so the parse error is handed to TraceText before OnResponse runs.
    std::unique_ptr<TPosXMLResponse> answer = bytes ? ParseResponse(*bytes) : nullptr;
    if (OnResponse) OnResponse(this, std::move(answer));
}

void TPosXML::TraceText(const QString &text)
{
    if (OnTrace) OnTrace(this, text);
}

} // namespace cardterminal
