/*
 * Builds a payment file in memory, either as an ISO 20022 XML tree or as 8-bit text records, and
 * writes it to disk when saved. The static functions tell which formats a bank takes and what each
 * one demands of the accounts. The constructor checks the company's data, picks a free file name
 * and starts the document; AddPayment then appends payments and keeps the count and sum, and Save
 * fills the header totals, validates XML against the schema and writes the file. Either Document
 * or Stream is set while the writer is in use, and both are empty after Clear, which turns adding
 * and saving into no-ops. All payments have to be added before the first save.
 */
#include "common/payments/paymentorderfile.h"
#include "platform/rtl/fileerrors.h"

#include "common/dbcore/maindata.h"
#include "common/payments/ibanhelpers.h"
#include "common/payments/sepaschema.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/rtl/codepage.h"
#include "platform/xml/xmldom.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>
#include <libxml/tree.h>

const QString MakseKorrDokNrGenerator = QStringLiteral("MK_EXP_VM_DOK_NR_GEN");

namespace
{

using namespace payments;

// Set as the default namespace of the root element; the other elements take it from their parent
// in paymentAddElement.
constexpr const char *PainNamespace = "urn:iso:std:iso:20022:tech:xsd:pain.001.001.03";

// The banks by position: code, the word in file names, and whether the
// bank takes the fixed-width and the tagged text formats.
struct TPaymentBank {
    int code;
    const char *word;
};
// Positions matter: entry 0 stands for an unknown bank and has an empty word, and GetBankFormats
// tests for position 2, the bank with code 401. New banks belong at the end.
constexpr TPaymentBank PaymentBanks[] = { { 0, "" }, { 767, "swed" }, { 401, "seb" }, { 720, "sampo" },
    { 801, "nordea" }, { 742, "krediidipank" }, { 689, "lhv" }, { 699, "uc" }, { 690, "pohjola" } };

// The search starts at 1, so code 0 and an unknown code both give 0. The result is therefore a
// valid index into PaymentBanks for any input.
int paymentBankPosition(int code)
{
    for (int i = 1; i < int(std::size(PaymentBanks)); ++i)
        if (PaymentBanks[i].code == code) return i;
    return 0;
}

// What the schema allows where our data may be longer: a text is cut so the
// bank does not refuse the whole file for one long name.
constexpr int MaxMsgId = 35;
constexpr int MaxName = 140;
constexpr int MaxAdrLine = 70;
constexpr int MaxId35 = 35;
constexpr int MaxRegulatoryCd = 10;
// Where a party has no value the standard asks for "NOTPROVIDED" rather
// than a missing or empty element.
const char *const NotProvided = "NOTPROVIDED";

// The returned pointer looks into keep, so the caller's buffer must live as long as the pointer is
// used.
xmlChar *paymentXmlText(const QString &text, QByteArray &keep)
{
    keep = text.toUtf8();
    return reinterpret_cast<xmlChar *>(keep.data());
}

// Appends a child in the parent's namespace. xmlNewTextChild escapes characters such as & and
// copies the text, so the local buffer may go when the call returns. Children are added in call
// order, and the schema prescribes that order, so calls to this function cannot be rearranged
// freely.
xmlNodePtr paymentAddElement(xmlNodePtr parent, const char *name, const QString *text = nullptr)
{
    QByteArray keep;
    return xmlNewTextChild(parent, parent->ns, reinterpret_cast<const xmlChar *>(name),
        text ? paymentXmlText(*text, keep) : nullptr);
}

xmlNodePtr paymentAddText(xmlNodePtr parent, const char *name, const QString &text)
{
    return paymentAddElement(parent, name, &text);
}

// Looks at direct children alone and returns the first match. A null parent gives null, so lookups
// can be chained.
xmlNodePtr paymentChild(xmlNodePtr parent, const char *name)
{
    for (xmlNodePtr n = parent ? parent->children : nullptr; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, reinterpret_cast<const xmlChar *>(name)))
            return n;
    return nullptr;
}

// xmlNodeGetContent returns a copy that the caller must free; the text is taken into a QString
// before that.
QString paymentNodeText(xmlNodePtr node)
{
    if (!node) return QString();
    xmlChar *content = xmlNodeGetContent(node);
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(content));
    xmlFree(content);
    return text;
}

// Unlike xmlNewTextChild, xmlNodeSetContent expects text that is already escaped and would read a
// bare & as the start of an entity, so "A & B" goes in as "A &amp; B".
void paymentSetNodeText(xmlNodePtr node, const QString &text)
{
    xmlChar *escaped
        = xmlEncodeSpecialChars(node->doc, reinterpret_cast<const xmlChar *>(text.toUtf8().constData()));
    xmlNodeSetContent(node, escaped);
    xmlFree(escaped);
}

// The code of the first character the file cannot carry, or -1. In XML that
// is what XML 1.0 allows in no document, however escaped (the rule of every
// XML file the programs write); in the bank text formats every control
// character too, as a line break there would end the record in the middle,
// and half a surrogate pair and U+FFFE/U+FFFF, which would arrive as some
// other character.
qint32 paymentBadChar(const QString &text, bool xml)
{
    if (xml) return XmlForbiddenCharacter(text);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // A complete surrogate pair is one valid character, so both halves are skipped together. A
        // half without its partner falls through to the test below.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size()
            && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            ++i;
            continue;
        }
        // A tab (0x09) is refused here, although XML 1.0 allows it.
        if (QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF || c < 0x20 || c == 0x7F) return c;
    }
    return -1;
}

// At most the first length characters, never half a surrogate pair.
QString paymentCut(const QString &text, int length)
{
    if (text.size() <= length) return text;
    // If a cut at 140 would leave the first half of a pair as the last unit, 139 units are kept
    // instead.
    if (length > 0 && text.at(length - 1).isHighSurrogate()) --length;
    return text.left(length);
}

QString paymentNamed(int documentNumber)
{
    return _(QStringLiteral("Makse nr %1")).arg(documentNumber);
}

// The amount in cents as the text formats write it. An amount whose cents
// do not fit the field is refused: cut, it would be another amount.
QString paymentCents(const TMakseKorrMakse &p, int width, const QString &formatName)
{
    // Multiplying a binary fraction can fall just short of the cent: 1.15 * 100 gives
    // 114.99999999999999, which has to be rounded to 115, not cut to 114.
    const double cents = RoundHalfAway(p.Amount * 100);
    // Checked before the conversion to an integer, which is undefined past
    // its range; no field is near that wide.
    QString text;
    // An infinite, undefined or huge amount leaves the text empty and is refused below together
    // with the ones that are too wide. With width 12 the largest amount that fits is
    // 9999999999.99.
    if (std::isfinite(cents) && std::fabs(cents) < 1e15) text = QString::number(qint64(cents));
    if (text.isEmpty() || text.size() > width)
        throw EAppError(
            _(QStringLiteral("VIGA: %1: summa %2 ei mahu %3 faili summavälja (kuni %4 märki sentides)"))
                .arg(paymentNamed(p.DocumentNumber), QString::number(p.Amount, 'g', 15), formatName)
                .arg(width));
    return text;
}

// A text as the 8-bit file will hold it, a character the code page lacks
// being one mark: the widths of the records count what is written, and a
// letter beyond the BMP is two units here but one mark there.
QString paymentAnsiText(const QString &text)
{
    // Plain ASCII is returned unchanged; the first character beyond it sends the whole text
    // through the code page and back.
    for (QChar c : text)
        if (c.unicode() >= 0x80) return rtl::ansiDecode(rtl::ansiEncode(text));
    return text;
}

// Two-digit year first: 5 March 2024 becomes 240305.
QString paymentYyMmDd(rtl::TDateTime date)
{
    return rtl::toQDate(date).toString(QStringLiteral("yyMMdd"));
}

QString paymentAccountTooLong()
{
    return _(QStringLiteral("VIGA: Saaja pangakonto numbri pikkus ületab lubatut"));
}

} // namespace

// --- the base ----------------------------------------------------------------------

TMakseKorrExpBase::~TMakseKorrExpBase()
{
    // Named with its class because the derived part no longer exists when this runs. It also frees
    // the document when the constructor of TMakseKorrExp throws midway.
    TMakseKorrExpBase::Clear();
}

// xmlFreeDoc frees the whole tree, so the pointers into it must be reset along with it. It may be
// called repeatedly. Afterwards AddPayment and SaveToFile return without doing anything.
void TMakseKorrExpBase::Clear()
{
    if (Document) xmlFreeDoc(Document);
    Document = nullptr;
    Root = HeaderCount = HeaderSum = CurrentGroup = nullptr;
    Stream.reset();
}

// --- what a bank takes ---------------------------------------------------------------

QString TMakseKorrExp::FormatName(int format)
{
    switch (format) {
    case FormatTH5:
        return QStringLiteral("TH5");
    case FormatTH6Iban:
        return QStringLiteral("TH6_IBAN");
    case FormatSeb:
        return QStringLiteral("SEB");
    case FormatIsoXml:
        return QStringLiteral("ISO_XML");
    default:
        return QString();
    }
}

// Returns how many formats the bank takes; mask holds them as bits. ISO_XML is in the mask for any
// code and is the default. Code 401 adds SEB and gives 2, the other listed banks add TH5 and
// TH6_IBAN and give 3, and an unknown code gives 1.
int TMakseKorrExp::GetBankFormats(int ownBankCode, int &mask, int &defaultFormat)
{
    const int position = paymentBankPosition(ownBankCode);
    defaultFormat = FormatIsoXml;
    mask = FormatIsoXml;
    if (position == 2)
        mask |= FormatSeb;
    else if (position >= 1)
        mask |= FormatTH5 | FormatTH6Iban;
    int count = 0;
    for (int flag : { FormatTH5, FormatTH6Iban, FormatSeb, FormatIsoXml })
        if (mask & flag) ++count;
    return count;
}

// Puts the default first and the rest in a fixed order. With a null list it just answers whether
// the bank has a format, which the save uses as a check.
bool TMakseKorrExp::FillFormatList(QStringList *list, int ownBankCode)
{
    if (list) list->clear();
    int mask = 0;
    int defaultFormat = 0;
    if (GetBankFormats(ownBankCode, mask, defaultFormat) < 1) return false;
    if (list) {
        list->append(FormatName(defaultFormat));
        for (int flag : { FormatTH5, FormatTH6Iban, FormatSeb, FormatIsoXml })
            if ((mask & flag) && flag != defaultFormat) list->append(FormatName(flag));
    }
    return true;
}

// The reverse of FillFormatList: it walks the same flags in the same order, so the two must be
// changed together. For bank 767, index 0 is ISO_XML, 1 is TH5, 2 is TH6_IBAN, and 3 gives 0, as
// does a negative index.
int TMakseKorrExp::FormatOfChoice(int index, int ownBankCode)
{
    int mask = 0;
    int defaultFormat = 0;
    GetBankFormats(ownBankCode, mask, defaultFormat);
    if (index < 0) return 0;
    if (index == 0) return defaultFormat;
    int n = 0;
    for (int flag : { FormatTH5, FormatTH6Iban, FormatSeb, FormatIsoXml }) {
        if (!(mask & flag) || flag == defaultFormat) continue;
        if (++n == index) return flag;
    }
    return 0;
}

// How the format treats our own IBAN: 0 means the plain account number is used, 1 that the IBAN is
// used when there is one, 2 that the file cannot be made without it.
int TMakseKorrExp::IbanRequirement(int format)
{
    switch (format) {
    case FormatTH6Iban:
    case FormatSeb:
        return 1;
    case FormatIsoXml:
        return 2;
    default:
        return 0;
    }
}

// Both of these formats go through addTextRecord, which has three-character columns for bank
// codes.
bool TMakseKorrExp::NeedsBankCodes(int format)
{
    return format == FormatTH5 || format == FormatTH6Iban;
}

// In the text formats the Foreign flag of the writer decides the record layout, so domestic and
// foreign payments cannot share a file. The XML layout does not depend on it.
bool TMakseKorrExp::SeparateForeignFile(int format)
{
    return format != FormatIsoXml;
}

// --- the writer ------------------------------------------------------------------------

TMakseKorrExp::TMakseKorrExp(int format, int ownBankCode, bool foreign, const QString &ownBankCountry,
    const QString &companyName, const QString &companyRegNr, const QString &ownBic, const QString &ownAccount,
    const TMakseKorrPlace *place)
{
    // The members are filled first because begin() at the end reads them for the file name and the
    // XML header.
    Format = format;
    OwnBankCode = ownBankCode;
    Foreign = foreign;
    OwnBankCountry = ownBankCountry;
    CompanyName = companyName;
    CompanyRegNr = companyRegNr;
    OwnBic = ownBic;
    // The account goes into the file name, the IBAN element and fixed-width columns, where spaces
    // would take up room or break the value.
    OwnAccount = RemoveSpaces(ownAccount);
    if (place) m_place = *place;
    const bool xml = format == FormatIsoXml;
    // The company's own values are checked once here; those of each payment are checked in
    // checkCharacters. Which characters are allowed depends on the format, hence the xml flag.
    const std::pair<const char *, const QString *> fields[] = { { "Firma nimi", &CompanyName },
        { "Firma registrikood", &CompanyRegNr }, { "Meie panga BIC", &OwnBic },
        { "Meie pangakonto", &OwnAccount }, { "Meie panga riik", &OwnBankCountry } };
    for (const auto &[caption, text] : fields)
        if (const qint32 bad = paymentBadChar(*text, xml); bad >= 0)
            throw EAppError(_(QStringLiteral("VIGA: Väljal \"%1\" on märk, mida maksefail ei luba (%2)"))
                                .arg(_(QString::fromUtf8(caption)), XmlCodePointText(bad)));
    // Comes last, so a refused field throws before a name is picked or a document created.
    begin();
}

TMakseKorrExp::~TMakseKorrExp() = default;

QString TMakseKorrExp::GetFileFolder()
{
    if (m_place) return m_place->Folder;
    return dmMainData->GetCompanyDocSubDir(QStringLiteral("Maksekorr"), true, true, true);
}

QString TMakseKorrExp::GetFilePrefix()
{
    if (m_place) return m_place->Prefix.trimmed();
    return dmMainData->CompanyCode.trimmed();
}

void TMakseKorrExp::BuildFileName()
{
    MakeFileName(Format, OwnBankCode, Foreign, FileDate, OwnAccount, FileName, MessageId);
}

// Builds a name of prefix, bank word, account, date and counter, for example
// "ABC-swed-EE12-20240305-001.xml" for prefix ABC, bank 767 and account EE12; a foreign file gets
// "-v" before the counter. Empty parts are left out together with their dash. The message id is
// the account, date and counter without leading zeros: "EE12-20240305-1".
void TMakseKorrExp::MakeFileName(int format, int bankCode, bool foreign, rtl::TDateTime date,
    const QString &account, QString &fileName, QString &messageId)
{
    const QString folder = GetFileFolder();
    const QString word = QString::fromLatin1(PaymentBanks[paymentBankPosition(bankCode)].word);
    const QString prefix = JoinNonEmpty(GetFilePrefix(), word, QStringLiteral("-"));
    const QString suffix = foreign ? QStringLiteral("-v") : QString();
    const QString extension = format == FormatIsoXml ? QStringLiteral(".xml") : QStringLiteral(".txt");
    const QString dateText = QLatin1Char('-') + rtl::toQDate(date).toString(QStringLiteral("yyyyMMdd"));
    QString accountText = account;
    if (word == QLatin1String("nordea")) {
        // That bank takes names of at most 40 characters: the account gives
        // way from its left, where its digits say the least.
        const int room = 40 - (prefix.size() + dateText.size() + suffix.size() + extension.size() + 5);
        // The 5 in the sum above covers the dash before the account, the dash before the counter
        // and its three digits. With prefix "ABC-nordea" (10), the date (9) and ".txt" (4), 12
        // characters are left, so a 20-character account keeps its last 12. Without room the
        // account disappears altogether.
        if (accountText.size() > room) accountText = room > 0 ? accountText.right(room) : QString();
    }
    messageId = accountText + dateText;
    const QString base = JoinNonEmpty(prefix, accountText + dateText, QStringLiteral("-")) + suffix;
    // Takes the first number whose file does not exist yet. Three digits are the minimum width, so
    // 1000 follows 999. No file is created here; that happens on saving.
    for (int n = 1;; ++n) {
        const QString candidate = BuildFilePath(folder,
            base + QLatin1Char('-') + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')) + extension);
        if (!QFileInfo::exists(candidate)) {
            fileName = candidate;
            messageId += QLatin1Char('-') + QString::number(n);
            return;
        }
    }
}

// Order matters: the date is needed for the file name, and BuildFileName also sets MessageId,
// without which the XML header is refused. Begun keeps a second call from replacing a started
// document.
void TMakseKorrExp::begin()
{
    if (Begun) return;
    Begun = true;
    GroupCount = 0;
    PaymentCount = 0;
    ControlSum = 0;
    FileDate = rtl::toDateTime(QDate::currentDate());
    Finished = false;
    BuildFileName();
    if (Format == FormatIsoXml) {
        Document = xmlNewDoc(reinterpret_cast<const xmlChar *>("1.0"));
        writeXmlHeader();
    } else {
        Stream = std::make_unique<QByteArray>();
    }
}

void TMakseKorrExp::writeXmlHeader()
{
    if (MessageId.isEmpty()) throw EAppError(_(QStringLiteral("VIGA: Maksefaili ID puudub")));
    xmlNodePtr document = xmlNewNode(nullptr, reinterpret_cast<const xmlChar *>("Document"));
    // A null prefix makes this the default namespace. It can be created only once the node exists,
    // so the node is made without one and given it afterwards.
    xmlNsPtr ns = xmlNewNs(document, reinterpret_cast<const xmlChar *>(PainNamespace), nullptr);
    xmlSetNs(document, ns);
    xmlDocSetRootElement(Document, document);
    Root = paymentAddElement(document, "CstmrCdtTrfInitn");
    xmlNodePtr header = paymentAddElement(Root, "GrpHdr");
    // The counter and date that tell one file from another are at the end.
    QString messageId = MessageId.right(MaxMsgId);
    // Keeping the last 35 units can start the id in the middle of a surrogate pair, and the
    // orphaned half is dropped. An account of 20 characters gives 31 with date and counter and is
    // not cut at all.
    if (!messageId.isEmpty() && messageId.front().isLowSurrogate()) messageId.remove(0, 1);
    paymentAddText(header, "MsgId", messageId);
    paymentAddText(header, "CreDtTm", DateTimeToIsoStr(rtl::toDateTime(QDateTime::currentDateTime())));
    // Both totals are known only when the last payment is in. The elements are placed empty here
    // because the schema wants them before InitgPty, and finish() fills them.
    HeaderCount = paymentAddText(header, "NbOfTxs", QString());
    HeaderSum = paymentAddText(header, "CtrlSum", QString());
    xmlNodePtr party = paymentAddElement(header, "InitgPty");
    if (!CompanyName.isEmpty()) paymentAddText(party, "Nm", paymentCut(CompanyName, MaxName));
}

// Names the document number, the field and the character in the message, so the user can find the
// payment to correct. The first bad field in the list is the one reported.
void TMakseKorrExp::checkCharacters(const TMakseKorrMakse &p) const
{
    const std::pair<const char *, const QString *> fields[] = { { "Saaja panga kood", &p.RecipientBankCode },
        { "Saaja pangakonto", &p.RecipientAccount }, { "Katte valuuta", &p.CoverCurrency },
        { "Maksebilansi kood", &p.RegulatoryCode }, { "Saaja riik", &p.CreditorCountry },
        { "Saaja aadress", &p.CreditorAddress }, { "Saaja panga riik", &p.CreditorBankCountry },
        { "Saaja panga aadress", &p.CreditorBankAddress }, { "Saaja pank", &p.CreditorBankName },
        { "Saaja panga BIC", &p.CreditorBic }, { "Saaja registrikood/isikukood", &p.CreditorId },
        { "Viitenumber", &p.Reference }, { "Selgitus", &p.Explanation }, { "Valuuta", &p.Currency },
        { "Kontoomanik", &p.AccountHolderName }, { "Saaja", &p.CreditorName } };
    const bool xml = Format == FormatIsoXml;
    for (const auto &[caption, text] : fields)
        if (const qint32 bad = paymentBadChar(*text, xml); bad >= 0)
            throw EAppError(_(QStringLiteral("VIGA: %1: väljal \"%2\" on märk, mida maksefail ei luba (%3)"))
                                .arg(paymentNamed(p.DocumentNumber), _(QString::fromUtf8(caption)),
                                    XmlCodePointText(bad)));
}

// The character check comes before the count and sum are raised, so a payment refused by it leaves
// the totals untouched. After Clear the call does nothing.
void TMakseKorrExp::AddPayment(const TMakseKorrMakse &p)
{
    if (!Document && !Stream) return;
    checkCharacters(p);
    ++PaymentCount;
    ControlSum += p.Amount;
    QString payeeName = p.CreditorName;
    QString details = p.Explanation;
    // When the account belongs to someone else, the holder becomes the payee and the creditor's
    // name moves to the explanation. Creditor "Alfa", holder "Beeta" and explanation "Arve 12"
    // give payee "Beeta" and details "Alfa. Arve 12".
    if (!p.AccountHolderName.isEmpty()) {
        payeeName = p.AccountHolderName;
        if (p.AccountHolderName != p.CreditorName)
            details = p.Explanation.isEmpty() ? p.CreditorName
                                              : p.CreditorName + QStringLiteral(". ") + p.Explanation;
    }
    switch (Format) {
    case FormatIsoXml:
        addIsoPayment(p, payeeName, details);
        break;
    case FormatTH5:
    case FormatTH6Iban:
        addTextRecord(p, payeeName, details);
        break;
    case FormatSeb:
        addSebRecord(p, payeeName, details);
        break;
    default:
        break;
    }
}

// Payments with the same execution date share one PmtInf group with its own count and sum. The
// matching group is looked up first; if there is none, a new one is opened with the debtor's data,
// and the payment is then appended to it.
void TMakseKorrExp::addIsoPayment(const TMakseKorrMakse &p, const QString &payeeName, const QString &details)
{
    const QString date = DateToIsoStr(p.ExecutionDate);
    xmlNodePtr group = nullptr;
    // With a single group CurrentGroup is that group, so no search is needed. With more, the
    // children of Root are walked, passing over GrpHdr, and the date is compared as the ISO text
    // that was written.
    if (GroupCount == 1) {
        if (CurrentGroup && paymentNodeText(paymentChild(CurrentGroup, "ReqdExctnDt")) == date)
            group = CurrentGroup;
    } else if (GroupCount > 1) {
        for (xmlNodePtr n = Root->children; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE
                || !xmlStrEqual(n->name, reinterpret_cast<const xmlChar *>("PmtInf")))
                continue;
            if (paymentNodeText(paymentChild(n, "ReqdExctnDt")) == date) {
                group = n;
                break;
            }
        }
    }
    CurrentGroup = group;
    if (group) {
        // The group's totals are kept in the tree itself: read back, raised and written again. A
        // group with 2 payments and 100.00 that gets another 50.50 then holds 3 and 150.50.
        xmlNodePtr count = paymentChild(group, "NbOfTxs");
        paymentSetNodeText(count, QString::number(paymentNodeText(count).toInt() + 1));
        xmlNodePtr sum = paymentChild(group, "CtrlSum");
        paymentSetNodeText(sum, FloatToXmlStr(XmlStrToFloat(paymentNodeText(sum)) + p.Amount, 2, false));
    } else {
        // The new group's number serves as its id within the file. Its count starts at 1 and its
        // sum at this payment's amount, as the payment added below is already included.
        ++GroupCount;
        group = paymentAddElement(Root, "PmtInf");
        CurrentGroup = group;
        paymentAddText(group, "PmtInfId", QString::number(GroupCount));
        paymentAddText(group, "PmtMtd", QStringLiteral("TRF"));
        paymentAddText(group, "NbOfTxs", QStringLiteral("1"));
        paymentAddText(group, "CtrlSum", FloatToXmlStr(p.Amount, 2, false));
        paymentAddText(group, "ReqdExctnDt", date);
        // The schema requires the debtor and its agent in every group.
        xmlNodePtr debtor = paymentAddElement(group, "Dbtr");
        paymentAddText(debtor, "Nm",
            CompanyName.isEmpty() ? QString::fromLatin1(NotProvided) : paymentCut(CompanyName, MaxName));
        if (!CompanyRegNr.isEmpty()) {
            xmlNodePtr other
                = paymentAddElement(paymentAddElement(paymentAddElement(debtor, "Id"), "OrgId"), "Othr");
            paymentAddText(other, "Id", paymentCut(CompanyRegNr, MaxId35));
        }
        // Written as an IBAN without a check here; callers are expected to honour IbanRequirement,
        // which is 2 for this format.
        paymentAddText(paymentAddElement(paymentAddElement(group, "DbtrAcct"), "Id"), "IBAN", OwnAccount);
        xmlNodePtr agent = paymentAddElement(paymentAddElement(group, "DbtrAgt"), "FinInstnId");
        if (!OwnBic.isEmpty())
            paymentAddText(agent, "BIC", OwnBic);
        else
            paymentAddText(paymentAddElement(agent, "Othr"), "Id", QString::fromLatin1(NotProvided));
    }

    xmlNodePtr tx = paymentAddElement(group, "CdtTrfTxInf");
    xmlNodePtr pmtId = paymentAddElement(tx, "PmtId");
    // The document number serves as both ids, so the payment can be recognised by it at either
    // end.
    paymentAddText(pmtId, "InstrId", QString::number(p.DocumentNumber));
    paymentAddText(pmtId, "EndToEndId", QString::number(p.DocumentNumber));
    // Any other priority is the ordinary one and is left out of the file.
    if (p.Priority == 2 || p.Priority == 3) {
        // The banks' own codes, not those of the external code list.
        xmlNodePtr instrument = paymentAddElement(paymentAddElement(tx, "PmtTpInf"), "LclInstrm");
        paymentAddText(
            instrument, "Prtry", p.Priority == 3 ? QStringLiteral("EXPR") : QStringLiteral("HIGH"));
    }
    xmlNodePtr amount
        = paymentAddText(paymentAddElement(tx, "Amt"), "InstdAmt", FloatToXmlStr(p.Amount, 2, false));
    // The currency is an attribute of the amount. The temporary UTF-8 buffer lives until the end
    // of this statement, and libxml2 copies the value.
    xmlNewProp(amount, reinterpret_cast<const xmlChar *>("Ccy"),
        reinterpret_cast<const xmlChar *>(p.Currency.toUtf8().constData()));
    // 2 means the payer bears the charges and 3 the payee. For other values the element is left
    // out and the bank's usual rule applies.
    if (p.Charges == 2)
        paymentAddText(tx, "ChrgBr", QStringLiteral("DEBT"));
    else if (p.Charges == 3)
        paymentAddText(tx, "ChrgBr", QStringLiteral("CRED"));

    // The bank block is opened only if something will go into it; the creditor block below follows
    // the same rule.
    if (!p.CreditorBankName.isEmpty() || !p.CreditorBic.isEmpty() || !p.CreditorBankAddress.isEmpty()
        || !p.CreditorBankCountry.isEmpty()) {
        xmlNodePtr bank = paymentAddElement(paymentAddElement(tx, "CdtrAgt"), "FinInstnId");
        if (!p.CreditorBic.isEmpty()) paymentAddText(bank, "BIC", p.CreditorBic);
        if (!p.CreditorBankName.isEmpty())
            paymentAddText(bank, "Nm", paymentCut(p.CreditorBankName, MaxName));
        if (!p.CreditorBankAddress.isEmpty() || !p.CreditorBankCountry.isEmpty()) {
            xmlNodePtr address = paymentAddElement(bank, "PstlAdr");
            // The country goes before the address line because the schema fixes that order.
            if (!p.CreditorBankCountry.isEmpty()) paymentAddText(address, "Ctry", p.CreditorBankCountry);
            if (!p.CreditorBankAddress.isEmpty())
                paymentAddText(address, "AdrLine", paymentCut(p.CreditorBankAddress, MaxAdrLine));
        }
    }
    if (!payeeName.isEmpty() || !p.CreditorAddress.isEmpty() || !p.CreditorCountry.isEmpty()
        || !p.CreditorId.isEmpty()) {
        xmlNodePtr creditor = paymentAddElement(tx, "Cdtr");
        if (!payeeName.isEmpty()) paymentAddText(creditor, "Nm", paymentCut(payeeName, MaxName));
        if (!p.CreditorAddress.isEmpty() || !p.CreditorCountry.isEmpty()) {
            xmlNodePtr address = paymentAddElement(creditor, "PstlAdr");
            if (!p.CreditorCountry.isEmpty()) paymentAddText(address, "Ctry", p.CreditorCountry);
            if (!p.CreditorAddress.isEmpty())
                paymentAddText(address, "AdrLine", paymentCut(p.CreditorAddress, MaxAdrLine));
        }
        if (!p.CreditorId.isEmpty()) {
            // The same registration or personal code goes under a different element for a person
            // than for an organisation.
            xmlNodePtr id = paymentAddElement(
                paymentAddElement(creditor, "Id"), p.CreditorIsPerson ? "PrvtId" : "OrgId");
            paymentAddText(paymentAddElement(id, "Othr"), "Id", paymentCut(p.CreditorId, MaxId35));
        }
    }
    xmlNodePtr accountId = paymentAddElement(paymentAddElement(tx, "CdtrAcct"), "Id");
    // Account registers keep IBANs as people write them, in groups of four.
    if (p.AccountIsIban)
        paymentAddText(accountId, "IBAN", RemoveSpaces(p.RecipientAccount));
    else
        paymentAddText(paymentAddElement(accountId, "Othr"), "Id", p.RecipientAccount);

    if (!p.RegulatoryCode.isEmpty()) {
        // A country element must hold a country: one that is not known is
        // left out rather than written empty.
        xmlNodePtr reporting = paymentAddElement(tx, "RgltryRptg");
        if (!OwnBankCountry.isEmpty())
            paymentAddText(paymentAddElement(reporting, "Authrty"), "Ctry", OwnBankCountry);
        xmlNodePtr detail = paymentAddElement(reporting, "Dtls");
        if (!p.CreditorBankCountry.isEmpty()) paymentAddText(detail, "Ctry", p.CreditorBankCountry);
        paymentAddText(detail, "Cd", paymentCut(p.RegulatoryCode, MaxRegulatoryCd));
    }
    // Added even when there is neither explanation nor reference, as the schema lets it be empty.
    // The free text has to stand before the structured reference.
    xmlNodePtr remittance = paymentAddElement(tx, "RmtInf");
    if (!details.isEmpty()) paymentAddText(remittance, "Ustrd", paymentCut(details, 140));
    if (!p.Reference.isEmpty()) {
        xmlNodePtr reference = paymentAddElement(paymentAddElement(remittance, "Strd"), "CdtrRefInf");
        paymentAddText(
            paymentAddElement(paymentAddElement(reference, "Tp"), "CdOrPrtry"), "Cd", QStringLiteral("SCOR"));
        paymentAddText(reference, "Ref", paymentCut(p.Reference, MaxId35));
    }
}

// Writes one fixed-width line. The columns have no separators, so changing one width shifts
// everything after it. TH6_IBAN widens the accounts to 20, and in domestic records also the
// details to 140 and the reference to 35. A domestic line adds up to 208 characters in TH5 and 301
// in TH6_IBAN.
void TMakseKorrExp::addTextRecord(const TMakseKorrMakse &p, const QString &payeeName, const QString &details)
{
    const bool th6 = Format == FormatTH6Iban;
    // Priorities 2 and 3 are written as they are, anything else as 1.
    const QString priority = QString::number(p.Priority == 2 || p.Priority == 3 ? p.Priority : 1);
    // The text is converted to the code page first, so that the width counts the characters that
    // end up in the file.
    auto pad = [](const QString &text, int width) {
        return PadText(paymentAnsiText(text), width, false, QString());
    };
    QString line = pad(QStringLiteral("MKU"), 4) + pad(priority, 3) + pad(QString::number(OwnBankCode), 3)
        + pad(OwnAccount, th6 ? 20 : 16);
    if (!Foreign) {
        line += pad(p.RecipientBankCode, 3);
        // The account carries an error message where the other columns pass an empty one: a
        // shortened account number would point to a different account.
        line += PadText(
            paymentAnsiText(RemoveSpaces(p.RecipientAccount)), th6 ? 20 : 16, false, paymentAccountTooLong());
        line += pad(QString(), 11) + pad(payeeName, 30)
            + PadText(paymentCents(p, 12, FormatName(Format)), 12, true, QString())
            + pad(paymentYyMmDd(p.ExecutionDate), 6) + pad(QString::number(p.DocumentNumber), 5)
            + pad(paymentYyMmDd(FileDate), 6) + pad(details, th6 ? 140 : 70) + pad(p.Currency, 3)
            + pad(p.Reference, th6 ? 35 : 20);
    } else {
        // The same codes as in the XML format: 2 the payer, 3 the payee, and otherwise shared.
        const QString charges = p.Charges == 2 ? QStringLiteral("OUR")
            : p.Charges == 3                   ? QStringLiteral("BEN")
                                               : QStringLiteral("SHR");
        line += pad(JoinNonEmpty(p.CreditorBankName, p.CreditorBankAddress, QStringLiteral(", ")), 140);
        line += PadText(paymentAnsiText(p.RecipientAccount), 35, false, paymentAccountTooLong());
        // Without a cover currency the payment's own currency fills that column, so it is blank
        // only if both are.
        line += pad(p.CreditorAddress, 105) + pad(payeeName, 35) + pad(p.CreditorBic, 11)
            + PadText(paymentCents(p, 12, FormatName(Format)), 12, true, QString()) + pad(p.Currency, 3)
            + pad(p.CoverCurrency.isEmpty() ? p.Currency : p.CoverCurrency, 3)
            + pad(paymentYyMmDd(p.ExecutionDate), 6) + pad(QString::number(p.DocumentNumber), 8)
            + pad(paymentYyMmDd(FileDate), 6) + pad(details, 140) + pad(charges, 3) + pad(p.RegulatoryCode, 6)
            + pad(QString(), 140) + pad(QString(), 11) + pad(QString(), 35) + pad(QString(), 140)
            + pad(QString(), 11) + pad(QString(), 35) + pad(p.CreditorCountry, 2);
    }
    // The line is appended when it is complete, so an amount or account refused above leaves no
    // partial record in Stream.
    Stream->append(rtl::ansiEncode(line + QStringLiteral("\r\n")));
}

// Writes one payment as tagged lines of the form ":1::42", each ending in CR LF. They are
// collected in a local string first, so an exception from a tag leaves Stream as it was.
void TMakseKorrExp::addSebRecord(const TMakseKorrMakse &p, const QString &payeeName, const QString &details)
{
    QString lines;
    auto tag = [&lines](int number, const QString &value, int limit, const QString &overflow = QString()) {
        QString text = paymentAnsiText(value);
        // A colon marks the tags, so one inside a value is turned into a space.
        text.replace(QLatin1Char(':'), QLatin1Char(' '));
        // A limit of 0 means no limit. A value that is too long is cut unless the caller gave an
        // overflow message, as the recipient's account does; then the payment is refused.
        if (limit > 0 && text.size() > limit) {
            if (!overflow.isEmpty()) throw EAppError(overflow);
            text = text.left(limit);
        }
        lines += QLatin1Char(':') + QString::number(number) + QStringLiteral("::") + text
            + QStringLiteral("\r\n");
    };
    // The opening line tells the bank which kind of record follows: M4 foreign, M3 domestic.
    tag(0, Foreign ? QStringLiteral("**M4") : QStringLiteral("**M3"), 0);
    tag(1, QString::number(p.DocumentNumber), 8);
    tag(2, paymentCents(p, 12, FormatName(Format)), 12);
    tag(3, p.Currency, 3);
    tag(4, details, Foreign ? 140 : 210);
    // The reference line is left out when there is none. The other tags depend only on whether the
    // file is foreign and are written even with an empty value.
    if (!p.Reference.isEmpty()) tag(5, p.Reference, 20);
    tag(6, OwnAccount, 20);
    if (Foreign)
        tag(7, p.RecipientAccount, 34, paymentAccountTooLong());
    else
        tag(7, RemoveSpaces(p.RecipientAccount), 20, paymentAccountTooLong());
    tag(8, payeeName, Foreign ? 35 : 70);
    if (Foreign) {
        tag(9, p.CreditorAddress, 105);
        tag(10, p.CreditorBic, 12);
        tag(11, JoinNonEmpty(p.CreditorBankName, p.CreditorBankAddress, QStringLiteral(", ")), 140);
    }
    tag(12, rtl::toQDate(p.ExecutionDate).toString(QStringLiteral("yyyyMMdd")), 0);
    if (Foreign) {
        // One letter for the priority: X for 3, K for 2 and T for anything else.
        tag(17,
            p.Priority == 3       ? QStringLiteral("X")
                : p.Priority == 2 ? QStringLiteral("K")
                                  : QStringLiteral("T"),
            0);
        // One letter for the charges: M when the payer bears them, S for the payee and K for the
        // rest.
        tag(18,
            p.Charges == 2       ? QStringLiteral("M")
                : p.Charges == 3 ? QStringLiteral("S")
                                 : QStringLiteral("K"),
            0);
        tag(20, p.CreditorCountry, 0);
        tag(21, p.RegulatoryCode, 4);
    }
    Stream->append(rtl::ansiEncode(lines));
}

// Fills in the header totals that writeXmlHeader left empty; the text formats have none. It works
// once, so a payment added after the first save would not be counted in the header.
void TMakseKorrExp::finish()
{
    if (Finished) return;
    if (Document) {
        paymentSetNodeText(HeaderCount, QString::number(PaymentCount));
        paymentSetNodeText(HeaderSum, FloatToXmlStr(ControlSum, 2, false));
    }
    Finished = true;
}

void TMakseKorrExp::Save()
{
    SaveToFile(FileName);
}

// Finishes the document, checks it and writes it out. When the schema check fails, the exception
// comes before the file is opened, so the folder is left untouched.
void TMakseKorrExp::SaveToFile(const QString &fileName)
{
    if (!Document && !Stream) return;
    finish();
    QByteArray bytes;
    if (Document) {
        xmlChar *text = nullptr;
        int size = 0;
        // libxml2 allocates the buffer, which is copied into bytes and then released with xmlFree.
        xmlDocDumpFormatMemoryEnc(Document, &text, &size, "UTF-8", 1);
        bytes = QByteArray(reinterpret_cast<const char *>(text), size);
        xmlFree(text);
        // The bytes are checked, not the tree they came from: a tree may
        // hold what no file can say, and the bank reads the file.
        const QString reasons = ValidateSepaXml(bytes);
        if (!reasons.isEmpty())
            throw EAppError(
                _(QStringLiteral(
                    "Maksefail ei vasta ISO 20022 pain.001.001.03 skeemile, faili ei salvestatud:"))
                + QLatin1Char('\n') + reasons);
    } else {
        bytes = *Stream;
    }
    // Written whole or not at all: a bank must never get half a file.
    QSaveFile file(fileName);
    // The three steps run in order and stop at the first failure. QSaveFile writes to a temporary
    // file and puts it in place of the target only in commit(), so without that an existing file
    // keeps its contents.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EAppError(_(QStringLiteral("Faili '%1' ei saa kirjutada: %2"))
                            .arg(QDir::toNativeSeparators(fileName), rtl::FileErrorText(file)));
}
