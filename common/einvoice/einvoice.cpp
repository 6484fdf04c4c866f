/*
 * Turns an e-invoice file into a tree of typed nodes, and such a tree back into bytes checked
 * against the schema. Loading runs from LoadE_Invoice to GetE_Invoice, which binds the root
 * element to TXMLE_Invoice; the constructors decide the class of each child element. Writing runs
 * from SaveE_Invoice through E_InvoiceXML to ValidateE_InvoiceXml, so a file is opened only after
 * the check has passed. The schema path is one setting for the whole process. EInvoiceFieldText
 * stands apart: the accessors don't apply it, so a writer calls it on a text before setting it.
 */
#include "common/einvoice/einvoice.h"
#include "platform/rtl/fileerrors.h"

#include "platform/xml/xmlschema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

// Each registration ties an element name to the class made for it, which has to fit the type the
// accessor of that name asks for. The two names that repeat also get a list, created once their
// item class is registered.
TXMLInvoice::TXMLInvoice()
{
    RegisterChildNode<TXMLInvoiceParties>(QStringLiteral("InvoiceParties"));
    RegisterChildNode<TXMLInvoiceInformation>(QStringLiteral("InvoiceInformation"));
    RegisterChildNode<TXMLInvoiceSumGroup>(QStringLiteral("InvoiceSumGroup"));
    RegisterChildNode<TXMLInvoiceItem>(QStringLiteral("InvoiceItem"));
    RegisterChildNode<TXMLExtensionRecord>(QStringLiteral("AdditionalInformation"));
    RegisterChildNode<TXMLPaymentInfo>(QStringLiteral("PaymentInfo"));
    m_InvoiceSumGroup = CreateCollection<TXMLInvoiceSumGroupList>(QStringLiteral("InvoiceSumGroup"));
    m_AdditionalInformation
        = CreateCollection<TXMLExtensionRecordList>(QStringLiteral("AdditionalInformation"));
}

TXMLE_Invoice::TXMLE_Invoice()
{
    RegisterChildNode<TXMLHeader>(QStringLiteral("Header"));
    RegisterChildNode<TXMLInvoice>(QStringLiteral("Invoice"));
    RegisterChildNode<TXMLFooter>(QStringLiteral("Footer"));
    m_Invoice = CreateCollection<TXMLInvoiceList>(QStringLiteral("Invoice"));
}
namespace
{

// Every call of the factory makes a new root node and passes its ownership to the caller.
TXMLNodeFactory rootType()
{
    return [] { return std::unique_ptr<TXMLNode>(new TXMLE_Invoice); };
}

// A static inside the function is built on first use, so the path can be set or read whatever the
// start-up order. The reference lets SetEInvoiceSchemaPath write the same string
// EInvoiceSchemaPath reads.
QString &schemaOverride()
{
    static QString fileName;
    return fileName;
}

// Versions 1.0 to 1.2 share the element tree we bind.
bool supportedVersion(const QString &version)
{
    // The dot matters: "1.11" and " 1.2" pass, while "10.0" and a bare "1" do not. A header that
    // states no version is accepted.
    return version.isEmpty() || version.trimmed().startsWith(QLatin1String("1."));
}

} // namespace

IXMLE_Invoice GetE_Invoice(const IXMLDocument &document)
{
    if (!document) throw EEInvoiceError(QStringLiteral("E-arve dokument puudub."));
    return XMLQuery<TXMLE_Invoice>(document->GetDocBinding(QStringLiteral("E_Invoice"), rootType()));
}

IXMLE_Invoice LoadE_Invoice(const QString &fileName)
{
    if (fileName.isEmpty()) return GetE_Invoice(TXMLDocument::Create());
    const QFileInfo info(fileName);
    // The size is tested before parsing, so an oversized file is never loaded into memory. A
    // missing file skips this test and is left to LoadFromFile.
    if (info.exists() && info.size() > EInvoiceFileSizeLimit)
        throw EEInvoiceError(
            QStringLiteral("E-arve fail '%1' on liiga suur (%2 MB); suurim lubatud on %3 MB.")
                .arg(fileName)
                .arg(double(info.size()) / (1024 * 1024), 0, 'f', 1)
                .arg(EInvoiceFileSizeLimit / (1024 * 1024)));
    try {
        const IXMLDocument document = TXMLDocument::LoadFromFile(fileName);
        IXMLE_Invoice root = GetE_Invoice(document);
        // The document parsed but its root has another name, so the message can quote that name
        // from the document itself.
        if (!root)
            throw EEInvoiceError(
                QStringLiteral("Fail '%1' ei ole e-arve: juurelement on \"%2\", mitte \"E_Invoice\".")
                    .arg(fileName, document->DocumentElement()->NodeName()));
        const QString version = root->Get_Header()->Get_Version();
        if (!supportedVersion(version))
            throw EEInvoiceError(
                QStringLiteral("E-arve faili '%1' versioon \"%2\" ei ole toetatud.").arg(fileName, version));
        return root;
    } catch (const EXMLError &e) {
        // Broken XML, or a version that is no single text: no e-invoice we read.
        throw EEInvoiceError(
            QStringLiteral("E-arve faili '%1' ei saa lugeda:\r\n%2").arg(fileName, e.message()));
    }
}

QByteArray E_InvoiceXML(const IXMLE_Invoice &root)
{
    if (!root) throw EEInvoiceError(QStringLiteral("E-arve dokument puudub."));
    const int count = root->Get_Invoice()->Count();
    bool footerCountsNone = false;
    try {
        // The two HasChildNode tests keep an absent footer or count from being taken for a zero. A
        // footer that says 0 is refused even when the document holds invoices.
        footerCountsNone = root->HasChildNode(QStringLiteral("Footer"))
            && root->Get_Footer()->HasChildNode(QStringLiteral("TotalNumberInvoices"))
            && root->Get_Footer()->Get_TotalNumberInvoices() == 0;
    } catch (const EXMLError &) {
        // No number at all: the schema check below names it.
    }
    if (count == 0 || footerCountsNone)
        throw EEInvoiceError(QStringLiteral("E-arvete failis peab olema vähemalt üks arve."));
    // The bytes checked are the very bytes returned; saving a second time after the check would
    // lose that guarantee.
    QByteArray xml = root.document()->SaveToXML();
    const QString reasons = ValidateE_InvoiceXml(xml);
    if (!reasons.isEmpty()) throw EEInvoiceError(QStringLiteral("E-arve ei vasta skeemile:\n") + reasons);
    return xml;
}

void SaveE_Invoice(const IXMLE_Invoice &root, const QString &fileName)
{
    const QByteArray bytes = E_InvoiceXML(root);
    QSaveFile file(fileName);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // or short write leaves an earlier file as it was. The order of the three tests matters, as
    // each needs the one before it.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EEInvoiceError(
            QStringLiteral("E-arve faili '%1' ei saa kirjutada: %2").arg(fileName, rtl::FileErrorText(file)));
}

QString EInvoiceSchemaPath()
{
    if (!schemaOverride().isEmpty()) return schemaOverride();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/schema/e-invoice_ver1.2.xsd");
}

void SetEInvoiceSchemaPath(const QString &fileName)
{
    schemaOverride() = fileName;
}

QString ValidateE_InvoiceXml(const QByteArray &xml)
{
    const QString schema = EInvoiceSchemaPath();
    const TXmlSchemaCheck check = CheckXmlAgainstSchema(schema, xml);
    switch (check.outcome) {
    case TXmlSchemaCheck::Valid:
        return QString();
    case TXmlSchemaCheck::SchemaUnreadable:
        return QStringLiteral("E-arve skeemi faili '%1' ei saa lugeda").arg(QDir::toNativeSeparators(schema));
    case TXmlSchemaCheck::CannotStart:
        return QStringLiteral("E-arve skeemi kontrolli ei saa alustada");
    case TXmlSchemaCheck::NotXml:
    case TXmlSchemaCheck::Invalid:
        break;
    }
    // Callers take an empty result as acceptance, so a failure that brings no reasons still needs
    // a text of its own.
    return check.reasons.isEmpty() ? QStringLiteral("E-arve ei vasta skeemile")
                                   : check.reasons.join(QLatin1Char('\n'));
}

namespace
{

bool paymentTextAllows(char32_t c)
{
    // The pattern takes U+0080 to U+009F too; control characters in a
    // payment's text would only trouble the bank.
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF) || c == 0x160 || c == 0x161 || c == 0x17D
        || c == 0x17E;
}

bool accountAllows(char32_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

// The nearest text of a character the field does not take, or empty.
QString nearestAllowed(char32_t c, EInvoiceCharacters field)
{
    const auto allows = [field](char32_t ch) {
        return field == EInvoiceCharacters::Account ? accountAllows(ch) : paymentTextAllows(ch);
    };
    if (field == EInvoiceCharacters::PaymentText) {
        // These are mapped by hand because decomposition would not give an allowed text: the euro
        // sign has none, and U+2033 splits into two U+2032, which the field does not take either.
        switch (c) {
        case 0x20AC:
            return QStringLiteral("EUR");
        case 0x2018:
        case 0x2019:
        case 0x201A:
        case 0x2032:
            return QStringLiteral("'");
        case 0x201C:
        case 0x201D:
        case 0x201E:
        case 0x2033:
            return QStringLiteral("\"");
        case 0x2010:
        case 0x2011:
        case 0x2012:
        case 0x2013:
        case 0x2014:
        case 0x2212:
            return QStringLiteral("-");
        default:
            break;
        }
    }
    // The compatibility decomposition without its marks: "é" is "e", "ﬁ"
    // is "fi", a full-width digit a digit.
    QString base;
    for (const char32_t d : QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD).toUcs4()) {
        const QChar::Category category = QChar::category(d);
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing)
            continue;
        base += QString::fromUcs4(&d, 1);
    }
    // Capitals come after the marks are gone, so "õ" becomes "o" and then "O". One letter may grow
    // to two: "ß" gives "SS".
    if (field == EInvoiceCharacters::Account) base = base.toUpper();
    if (base.isEmpty()) return QString();
    // One character that is not allowed discards the whole replacement. In an account "½"
    // decomposes to "1", U+2044 and "2", so it yields nothing rather than a misleading "12".
    for (const char32_t d : base.toUcs4())
        if (!allows(d)) return QString();
    return base;
}

} // namespace

QString EInvoiceFieldText(const QString &text, EInvoiceCharacters field)
{
    const bool account = field == EInvoiceCharacters::Account;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        // The pair is read before the index moves past its second half.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (account ? accountAllows(c) : paymentTextAllows(c)) {
            out += QString::fromUcs4(&c, 1);
            continue;
        }
        // In an account "ee12 34" becomes "EE1234": the letters are raised and the blank is
        // dropped. Half of a surrogate pair on its own has no near text, so a payment text gets a
        // blank for it.
        const QString nearest = nearestAllowed(c, field);
        if (!nearest.isEmpty())
            out += nearest;
        else if (!account)
            out += QLatin1Char(' ');
    }
    // The cut comes last because replacements can lengthen the text: 209 letters and a euro sign
    // make 212 characters, of which 210 stay. Every character kept is a single UTF-16 unit, so no
    // pair is split.
    if (!account) out.truncate(210);
    return out;
}
