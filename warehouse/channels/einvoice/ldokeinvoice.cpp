/*
 * Builds one e-invoice document from the sales documents of a data set and saves it to a file or
 * sends it to the e-invoice centre. WriteLDokEInvoices drives the run: it checks the settings,
 * draws a run number and adds the suitable rows through AddLDokToEInvoice, and FinishEInvoice then
 * writes the totals and delivers the whole. The chosen own account and the questions already
 * answered carry over from invoice to invoice, and the log rows are committed only after delivery.
 * An exception from one document ends the run before anything is delivered.
 */
#include "warehouse/channels/einvoice/ldokeinvoice.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/docdesc/screenform.h"
#include "common/einvoiceop/eakerp.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/terms.h"
#include "common/masterdata/vatrates.h"
#include "common/payments/ibanhelpers.h"
#include "common/printdata/ldokprinterdata.h"
#include "common/registers/selectionlists.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/uiservice.h"
#include "warehouse/channels/einvoice/eakerpsend.h"
#include "warehouse/documents/ldokbatchout.h"
#include "warehouse/documents/ldokwindow.h"
#include "warehouse/mainwin/docrouter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <cmath>
#include <optional>
#include <vector>

namespace warehouse
{
namespace
{

// Asked once a run, like the bank-account question, but kept where the
// direct-debit export (a run of its own) finds it as well.
bool eioAskedRegistryCode = false;

void eioEnsureOpen(db::DataSet &ds)
{
    // A set that is already open is left alone, so its cursor and fetched rows are not disturbed.
    if (!ds.Active()) ds.Open();
}

int eioParamInt(const char *name, int defaultValue)
{
    // Without the data module or its parameters the default comes back, so a caller cannot tell
    // that case from a parameter that was never set.
    int value = defaultValue;
    if (dmTolvarMainData && dmTolvarMainData->Params)
        dmTolvarMainData->Params->GetParamInt(QLatin1String(name), value, defaultValue);
    return value;
}

QString eioCompanyParam(const char *name)
{
    QString value;
    if (dmTolvarMainData && dmTolvarMainData->Params)
        dmTolvarMainData->Params->GetParamStr(QLatin1String(name), value, QString());
    return value.trimmed();
}

// The company's own value, else the one the common parameters keep for the
// company's chart of accounts.
QString eioCompanyOrCommonParam(const char *name, bool secret = false)
{
    QString value;
    // Secrets and plain parameters are read through separate calls. A plain value is trimmed here,
    // while a secret is passed on exactly as the parameters return it.
    if (secret) {
        if (dmTolvarMainData && dmTolvarMainData->Params)
            value = dmTolvarMainData->Params->GetServiceSecret(QLatin1String(name));
    } else {
        value = eioCompanyParam(name);
    }
    if (value.isEmpty() && dmTolvarMainData && dmTolvarMainData->Params)
        value = secret
            ? dmTolvarMainData->Params->GetYldServiceSecret(QLatin1String(name), dmTolvarMainData->ChartId)
            : dmTolvarMainData->Params->GetYldParam(QLatin1String(name), dmTolvarMainData->ChartId).trimmed();
    return value;
}

// --- addresses ---------------------------------------------------------------------------

struct TEioAddress {
    QString part1, part2, city, postalCode;
    // A first part and a city are the least an address needs. The second part and the postal code
    // may stay empty and are then left out of the document.
    bool writable() const { return !part1.isEmpty() && !city.isEmpty(); }
};

TEioAddress eioSplit(const QString &text)
{
    TEioAddress a;
    SplitEInvoiceAddress(text, a.part1, a.part2, a.city, a.postalCode);
    return a;
}

// The parsed columns of an address (prefix AADR, POSTAADR, ARVE_POSTAADR).
TEioAddress eioParsed(const db::DataSet &ds, const QString &prefix)
{
    auto part = [&](const char *suffix) { return db::col::trimmed(ds, prefix + QLatin1String(suffix)); };
    TEioAddress a;
    a.part1 = part("_1");
    QString part2 = part("_2");
    // An empty first part would make the address unwritable, so the second part moves up into its
    // place.
    if (a.part1.isEmpty()) {
        a.part1 = part2;
        part2.clear();
    }
    QString city = part("_CITY");
    const QString county = part("_COUNTY");
    // The county, when there is one, takes the place of the city, and the city moves to the second
    // part. First part "Tamme 1", city "Elva" and county "Tartumaa" give part1 "Tamme 1", part2
    // "Elva" and city "Tartumaa".
    if (!county.isEmpty()) {
        a.city = county;
    } else {
        a.city = city;
        city.clear();
    }
    QStringList second;
    for (const QString &s : { part2, city })
        if (!s.isEmpty()) second << s;
    a.part2 = second.join(QStringLiteral(", "));
    a.postalCode = part("_POSTALCODE");
    return a;
}

QString eioUnwritableText(const QString &address)
{
    return QStringLiteral("'") + address + _("' ei ole e-arve jaoks sobival kujul (aadressiosad ei eristu)");
}

// Writes the address under the contact's element only when it has a first
// part and a city; a non-empty text that does not split so is refused.
// True when written.
template <class Getter> bool eioWriteAddress(const TEioAddress &a, const QString &source, Getter element)
{
    // A blank source is just not written and gives false, so the caller can insist on at least one
    // address. A filled text without a first part or a city throws: "Tamme 1" alone splits into a
    // first part and no city. The element is asked for only after this check, so a skipped address
    // does not touch the contact.
    if (!a.writable()) {
        if (!source.trimmed().isEmpty()) throw EAppError(eioUnwritableText(source));
        return false;
    }
    IXMLAddressRecord record = element();
    record->Set_PostalAddress1(a.part1);
    if (!a.part2.isEmpty()) record->Set_PostalAddress2(a.part2);
    record->Set_City(a.city);
    if (!a.postalCode.isEmpty()) record->Set_PostalCode(a.postalCode);
    return true;
}

// The parse flags of the buyer's addresses, from the print data when it
// carries them, else from the register.
struct TEioParseFlags {
    int legal = 0, postal = 0, invoice = 0;
};

TEioParseFlags eioParseFlags(const db::DataSet &partner, int partnerId)
{
    TEioParseFlags flags;
    // Print data made before the register parsed addresses lacks the flags.
    if (db::col::optionalField(partner, "AADR_PARSED_OK")) {
        // Only the first flag column is probed; the other two are taken to come with it.
        flags.legal = db::col::integer(partner, "AADR_PARSED_OK");
        flags.postal = db::col::integer(partner, "POSTAADR_PARSED_OK");
        flags.invoice = db::col::integer(partner, "ARVE_POSTAADR_PARSED_OK");
        return flags;
    }
    // Flags left at 0 mean "not parsed", and the caller then splits the address text itself. The
    // same result comes back when the partner is not found in the register.
    if (!dmTolvarMainData || partnerId <= 0) return flags;
    db::Transaction t(&dmTolvarMainData->dbFirma);
    t.Params = db::ReadCommittedNoWait();
    t.StartTransaction();
    db::Query q(&dmTolvarMainData->dbFirma, &t);
    q.setSQL(QStringLiteral("SELECT AADR_PARSED_OK, POSTAADR_PARSED_OK, ARVE_POSTAADR_PARSED_OK FROM PARTNER "
                            "WHERE PART_ID = :PART_ID"));
    q.ParamByName(QStringLiteral("PART_ID")).setAsInteger(partnerId);
    q.Open();
    if (!q.IsEmpty()) {
        flags.legal = db::col::integer(q, "AADR_PARSED_OK");
        flags.postal = db::col::integer(q, "POSTAADR_PARSED_OK");
        flags.invoice = db::col::integer(q, "ARVE_POSTAADR_PARSED_OK");
    }
    q.Close();
    // Nothing was written, so the rollback merely ends this short reading transaction.
    t.Rollback();
    return flags;
}

// --- the own bank account ----------------------------------------------------------------

struct TEioAccount {
    int id = 0;
    QString number, iban, bic, bankName;
    bool main = false;
    // These tell a database null from a blank text, which the trimmed strings no longer show. The
    // seller's account list leaves a null value out but writes a blank one.
    bool ibanNull = true, bicNull = true;
};

// The document's own accounts name the number PKONTO_NR, the register's
// KONTO_NR.
QString eioAccountNumberColumn(const db::DataSet &accounts)
{
    return db::col::optionalField(accounts, "PKONTO_NR") ? QStringLiteral("PKONTO_NR")
                                                         : QStringLiteral("KONTO_NR");
}

std::vector<TEioAccount> eioOwnAccounts(db::DataSet &accounts)
{
    std::vector<TEioAccount> list;
    eioEnsureOpen(accounts);
    // The rows are copied into a list, so choosing an account and listing the seller's accounts
    // need no further cursor moves on this data set.
    accounts.FetchAll();
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        TEioAccount a;
        a.id = db::col::integer(accounts, "PKONTO_ID");
        a.number = db::col::trimmed(accounts, eioAccountNumberColumn(accounts));
        a.iban = db::col::trimmed(accounts, "IBAN");
        a.ibanNull = db::col::isNull(accounts, "IBAN");
        a.bic = db::col::trimmed(accounts, "BIC");
        a.bicNull = db::col::isNull(accounts, "BIC");
        a.bankName = db::col::trimmed(accounts, "PANGA_NIMI");
        a.main = db::col::integer(accounts, "POHIKONTO") > 0;
        list.push_back(a);
    }
    // The loop ran the cursor to the end. It goes back to the first row because the same data set
    // feeds the selection dialog in eioChooseAccount.
    if (!list.empty()) accounts.First();
    return list;
}

// Tries in turn: the sole account, the one used for the previous invoice, one at the channel's
// bank, the main account and at last the user's own choice. The returned reference points into the
// list, so the list must outlive it. ownAccountId carries the choice on to the next invoice of the
// run, which keeps the dialog from coming up again.
const TEioAccount &eioChooseAccount(
    db::DataSet &accounts, const std::vector<TEioAccount> &list, int &ownAccountId, const QString &channelBic)
{
    if (list.empty()) throw EAppError(_("Viga: oma pangakonto määramata!"));
    auto byId = [&](int id) -> const TEioAccount * {
        for (const TEioAccount &a : list)
            if (a.id == id) return &a;
        return nullptr;
    };
    const TEioAccount *chosen = nullptr;
    // A sole account is taken even when its bank is not the channel's.
    if (list.size() == 1) {
        chosen = &list.front();
    } else {
        // The earlier account is kept only when no bank channel is named or its BIC matches the
        // channel's. A run over buyers of several banks can therefore switch accounts between
        // invoices.
        if (const TEioAccount *earlier = ownAccountId > 0 ? byId(ownAccountId) : nullptr)
            if (channelBic.isEmpty() || earlier->bic.compare(channelBic, Qt::CaseInsensitive) == 0)
                chosen = earlier;
        if (!chosen && !channelBic.isEmpty()) {
            // The bank's main account, else its first one.
            for (const TEioAccount &a : list) {
                // With two accounts at the channel's bank, the first unmarked and the second a
                // main account, the first is picked and then replaced by the second. A further
                // main account replaces nothing, so the earliest one wins.
                if (a.bic.compare(channelBic, Qt::CaseInsensitive) != 0) continue;
                if (!chosen || (a.main && !chosen->main)) chosen = &a;
            }
        }
        // This is also reached with a bank channel when the company has no account at that bank;
        // the general main account then serves.
        if (!chosen)
            for (const TEioAccount &a : list)
                if (a.main) {
                    chosen = &a;
                    break;
                }
        if (!chosen) {
            TfmLihtValikuList chooser(nullptr, &accounts, _("E-arvele oma eelispangakonto (põhikonto) valik"),
                QStringLiteral("PKONTO_ID"), eioAccountNumberColumn(accounts), QString(), false, QString());
            // Cancelling the dialog leaves nothing chosen, and so does a result that matches no
            // account in the list. Both end in the error below.
            if (ui::execModal(&chooser) == ui::mrOk) chosen = byId(chooser.ResultCode.toInt());
            if (!chosen) throw EAppError(_("Viga: oma eelispangakonto (põhikonto) määramata!"));
        }
    }
    ownAccountId = chosen->id;
    return *chosen;
}

// --- the run's document log --------------------------------------------------------------

// The rows of one run, committed only once the file is saved or the centre
// took the invoices.
class TEioLog
{
public:
    TEioLog()
        : m_t(&dmTolvarMainData->dbFirma)
        , m_insert(&m_t)
    {
        m_insert.setSQL(QStringLiteral("INSERT INTO L_DOK_LOG (L_DOK_HEAD_ID, TOIMING, SELGITUS) VALUES "
                                       "(:DOK_ID, :TOIMING, :SELGITUS)"));
    }
    ~TEioLog()
    {
        // The transaction is still open here when the run ended before Commit, for instance by an
        // exception. An error from the rollback is swallowed because an exception leaving a
        // destructor would end the program.
        if (m_t.Active()) {
            try {
                m_t.Rollback();
            } catch (...) {
                // Nothing of the run stays either way.
            }
        }
    }
    void Add(int headId, int action, const QString &text)
    {
        // The transaction starts with the first row, so a run that adds no invoice never opens
        // one.
        if (!m_t.Active()) m_t.StartTransaction();
        m_insert.ParamByName(QStringLiteral("DOK_ID")).setAsInteger(headId);
        m_insert.ParamByName(QStringLiteral("TOIMING")).setAsInteger(action);
        // A text over 500 characters is cut, and an empty one is stored as null.
        m_insert.ParamByName(QStringLiteral("SELGITUS"))
            .setValue(text.isEmpty() ? QVariant() : QVariant(text.left(500)));
        m_insert.ExecQuery();
        m_insert.Close();
    }
    void Commit()
    {
        if (m_t.Active()) m_t.Commit();
    }

private:
    // The statement is built on this transaction, so m_t must stay declared first: members are
    // constructed in this order and destroyed in the reverse.
    db::Transaction m_t;
    db::SqlStatement m_insert;
};

QByteArray eioPdf(TLDokOutDoc &doc, const QString &number)
{
    // The folder and the PDF in it are removed when dir goes out of scope, so the bytes are read
    // into memory before the function returns.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("arve.pdf"));
    if (!dir.isValid() || !doc.ExportPdf(path, false))
        throw EAppError(_("Dokumendi nr %1 PDF-faili ei saanud koostada").arg(number));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EAppError(_("Dokumendi nr %1 PDF-faili ei saanud lugeda").arg(number));
    return file.readAll();
}

bool eioHasFolder(const QString &fileName)
{
    return fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\'));
}

} // namespace

// --- settings ------------------------------------------------------------------------------

QString GetEakErpAuth(bool &operatorFlag)
{
    operatorFlag = false;
    QString phrase;
    if (dmTolvarMainData && dmTolvarMainData->Params)
        phrase = dmTolvarMainData->Params->GetServiceSecret(QLatin1String(eakerp::kAuth));
    if (phrase.isEmpty()) {
        // The operator's phrase is tried only when the company has none of its own: first as a
        // company value, then as the common one. The flag is true only if such a phrase was found,
        // and it must travel with the phrase, because SendEInvoiceToCentre marks the request by
        // it.
        phrase = eioCompanyOrCommonParam(eakerp::kOperatorAuth, true);
        operatorFlag = !phrase.isEmpty();
    }
    return phrase;
}

QString GetEakErpUrl()
{
    return eioCompanyOrCommonParam(eakerp::kUrl);
}

int ComputeEInvoiceSendMode()
{
    bool operatorFlag = false;
    // Sending to the centre is offered only when both the phrase and the service address are
    // filled. WriteLDokEInvoices checks both again before it builds anything.
    return !GetEakErpAuth(operatorFlag).isEmpty() && !GetEakErpUrl().isEmpty() ? eisCentre : 0;
}

QString GetEInvoiceDir()
{
    if (!dmTolvarMainData) return QString();
    QString dir = dmTolvarMainData->GetCompanyDocSubDir(QStringLiteral("e-arved"), false, false, false);
    if (dir.isEmpty()) return dir;
    // Callers append a bare file name to the result, so it has to end in a slash. An empty result
    // is returned as it is and means that there is no folder.
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir;
}

// --- formats -------------------------------------------------------------------------------

QString EInvoiceNumber(double value)
{
    // Other code here compares this text with "0" to decide whether a rounding or a discount is
    // written at all. A value such as -0.001 must therefore come out as "0" and not as "-0".
    QString text = payments::FloatToXmlStr(value, 2, false);
    // A value that rounds to nothing carries no sign.
    if (text == QLatin1String("-0")) text = QStringLiteral("0");
    return text;
}

QString EInvoiceVatCode(int vatKind)
{
    switch (vatKind) {
    case 0:
        return QStringLiteral("TAX");
    case 1:
        return QStringLiteral("TAXEX");
    case 2:
        return QStringLiteral("NOTTAX");
    // An unknown kind gives an empty code instead of an error.
    default:
        return QString();
    }
}

// Splits at the commas and finds the parts by counting from the end; what is left at the front is
// joined into the first part. "Tamme 1, Kesklinn, Tallinn, 10114" has its code at index 3, so the
// city is item 2, the second part item 1 and the first part "Tamme 1". The outputs are cleared
// first, so a part that is not found comes back empty.
void SplitEInvoiceAddress(const QString &address, QString &postalAddress1, QString &postalAddress2,
    QString &city, QString &postalCode)
{
    postalAddress1.clear();
    postalAddress2.clear();
    city.clear();
    postalCode.clear();
    QStringList items = address.split(QLatin1Char(','));
    for (QString &item : items)
        item = item.trimmed();
    auto isCode = [](const QString &s) {
        if (s.size() != 5) return false;
        for (QChar c : s)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        return true;
    };
    int code = -1;
    // The search runs backwards, so of two items with five digits the later one is the code and
    // the earlier one stays address text.
    for (int i = int(items.size()) - 1; i >= 0 && code < 0; --i)
        if (isCode(items[i])) code = i;
    // An Estonian address writes the code and the town in one item
    // ("10114 Tallinn", also "Tallinn 10114"): the file keeps them apart,
    // as the town and the code after it.
    if (code < 0 && items.size() > 1) {
        static const QRegularExpression codeFirst(QStringLiteral("^(\\d{5})\\s+(\\S.*)$"));
        static const QRegularExpression codeLast(QStringLiteral("^(.*\\S)\\s+(\\d{5})$"));
        // The first item is never taken apart. "Tamme 1, 10114 Tallinn" becomes the three items
        // "Tamme 1", "Tallinn" and "10114", with code at 2, the same shape as an address written
        // with a comma before its code.
        for (int i = int(items.size()) - 1; i > 0 && code < 0; --i) {
            QRegularExpressionMatch m = codeFirst.match(items[i]);
            int town = 2, digits = 1;
            if (!m.hasMatch()) {
                m = codeLast.match(items[i]);
                town = 1;
                digits = 2;
            }
            if (!m.hasMatch()) continue;
            items[i] = m.captured(town).trimmed();
            items.insert(i + 1, m.captured(digits));
            code = i + 1;
        }
    }
    const int n = int(items.size());
    int cityAt = -1, secondAt = -1;
    // Two items of which one is the code leave no room for a city: "Tamme 1, 10114" gets a first
    // part and a code only, and eioWriteAddress refuses it later.
    if ((code < 0 && n > 1) || n > 2) {
        // The city stands just before a code that comes last, else it is the last item. In "Tamme
        // 1, 10114, Tallinn" the code is at 1 and the city at 2. The second part steps over the
        // code to index 0 and is then given up, because item 0 has to remain the first part.
        cityAt = code == n - 1 ? n - 2 : n - 1;
        secondAt = cityAt - 1;
        if (secondAt == code) --secondAt;
        if (secondAt <= 0) secondAt = -1;
    }
    // A single item without a code goes back whole, just as it was given, and the empty city marks
    // it as not split.
    if (code < 0 && cityAt < 0) {
        postalAddress1 = address;
        return;
    }
    QStringList first;
    for (int i = 0; i < n; ++i) {
        // Empty items are left out of the result but kept their index in the counting above, so
        // the positions of the code, the city and the second part still fit.
        if (items[i].isEmpty()) continue;
        if (i == code)
            postalCode = items[i];
        else if (i == cityAt)
            city = items[i];
        else if (i == secondAt)
            postalAddress2 = items[i];
        else
            first << items[i];
    }
    postalAddress1 = first.join(QStringLiteral(", "));
}

// --- the document --------------------------------------------------------------------------

IXMLE_Invoice NewEInvoiceDocument(const QString &fileId, const QDate &date, bool test)
{
    IXMLDocument document = TXMLDocument::Create();
    document->Options |= doNodeAutoIndent;
    IXMLE_Invoice root = GetE_Invoice(document);
    root->SetAttribute(
        QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    root->SetAttribute(QStringLiteral("xsi:noNamespaceSchemaLocation"), EInvoiceSchemaFile);
    IXMLHeader header = root->Get_Header();
    // The test mark is set for a test run only; otherwise the header goes without it.
    if (test) header->Set_Test(QStringLiteral("YES"));
    header->Set_Date(payments::DateToIsoStr(rtl::toDateTime(date)));
    header->Set_FileId(fileId);
    header->Set_Version(EInvoiceVersion);
    return root;
}

namespace
{

namespace col = db::col;

// A buyer the company does not send to without a bank account or a
// registry code is left out; the user is asked once a run whether to go on
// without such buyers.
bool eioBuyerAccepted(TfmLDokPrinterData &data, const TEInvoiceAddOptions &options, TEInvoiceRunState &state,
    const QString &buyerName)
{
    // Asks only the first time and returns false, which leaves the buyer out. OK sets the flag, so
    // later buyers with the same gap are skipped without a word. Cancel throws and ends the run
    // before any file is saved or request sent. Each of the two gaps has its own flag, so a run
    // can ask twice.
    auto skip = [&](bool &asked, const QString &what) {
        if (!asked) {
            const QString text
                = buyerName + what + QStringLiteral("\r\n\r\n") + _("Jätame sellised partnerid vahele?");
            if (ui::messageBox(ui::mtError, ui::titleError(), text, ui::mbOKCancel) != ui::mrOk)
                throw db::Abort();
            asked = true;
        }
        return false;
    };
    // The bank account is tested first, so a buyer who lacks both is dealt with for the missing
    // account alone.
    if (options.bankAccountRequired) {
        data.PARTN_PANGA_KONTOD.FetchAll();
        if (!data.PARTN_PANGA_KONTOD.Active() || data.PARTN_PANGA_KONTOD.IsEmpty())
            return skip(state.askedBankAccount, _(": partneri pangakonto määramata!"));
    }
    if (options.registryCodeRequired && col::trimmed(data.PARTNER, "REGNR").isEmpty())
        return skip(eioAskedRegistryCode, _(": partneri reg.nr määramata!"));
    return true;
}

// A row without a sum is a text of the print: an invoice of such rows alone
// has no item the schema takes, and goes to nobody. Refused before the user
// is asked anything for it.
void eioRequireItems(db::DataSet &rows, const QString &invoiceNumber)
{
    bool anyItem = false;
    // The scan stops once an item is found and leaves the cursor somewhere among the rows;
    // eioWriteItems starts again from the first.
    for (rows.First(); !rows.Eof() && !anyItem; rows.Next())
        anyItem = !col::isNull(rows, "KOKKU_SOOD_VAL");
    if (!anyItem)
        throw EAppError(_("Arvel nr %1 ei ole ühtegi rida, mis läheks e-arvele: e-arvet ei koostatud")
                            .arg(invoiceNumber));
}

void eioWriteIds(const IXMLInvoice &invoice, const db::DataSet &head, const db::DataSet &partner,
    const db::DataSet &company, const TEInvoiceAddOptions &options)
{
    invoice->Set_invoiceId(col::trimmed(head, "DOK_NR"));
    const QString reference = col::trimmed(head, "VIITENUMBER");
    // The reference number serves as the service id only when the invoice goes to a bank channel.
    if (!options.channelBic.isEmpty() && !reference.isEmpty()) invoice->Set_serviceId(reference);
    const QString buyerCode = col::trimmed(partner, "REGNR");
    invoice->Set_regNumber(buyerCode);
    invoice->Set_sellerRegnumber(col::trimmed(company, "REGNR"));
    if (!options.channelBic.isEmpty()) {
        invoice->Set_channelId(options.channelBic);
        // Without an address of its own the channel gets the buyer's registry code.
        invoice->Set_channelAddress(options.channelAddress.isEmpty() ? buyerCode : options.channelAddress);
    }
    if (col::integer(partner, "KASUTA_TEIST_KEELT") > 0) invoice->Set_languageId(QStringLiteral("en"));
}

// The document's author is named when the print data has one.
void eioWriteSeller(const IXMLBillPartyRecord &seller, const db::DataSet &company, const db::DataSet *author,
    const std::vector<TEioAccount> &accounts)
{
    seller->Set_Name(col::trimmed(company, "FIR_KOGUNIMI"));
    seller->Set_RegNumber(col::trimmed(company, "REGNR"));
    seller->Set_VATRegNumber(col::trimmed(company, "KMREGNR"));
    const QString contactName = author ? (col::optionalText(*author, "EESNIMI").trimmed() + QLatin1Char(' ')
                                    + col::optionalText(*author, "PERENIMI").trimmed())
                                             .trimmed()
                                       : QString();
    // The contact element is asked for only when there is a value to put into it, so blank fields
    // do not bring it up.
    auto contact = [&] { return seller->Get_ContactData(); };
    if (!contactName.isEmpty()) contact()->Set_ContactName(contactName);
    if (const QString phone = col::trimmed(company, "TELEFON"); !phone.isEmpty())
        contact()->Set_PhoneNumber(phone);
    if (const QString fax = col::trimmed(company, "FAX"); !fax.isEmpty()) contact()->Set_FaxNumber(fax);
    if (const QString mail = col::trimmed(company, "EPOST"); !mail.isEmpty())
        contact()->Set_E_mailAddress(mail);
    const QString legal = col::trimmed(company, "AADR"), postal = col::trimmed(company, "POSTAADR");
    bool written = eioWriteAddress(eioSplit(legal), legal, [&] { return contact()->Get_LegalAddress(); });
    // The call must stand to the left of the "or". With written first, a legal address already in
    // place would cut the expression short and the postal address would never be written.
    written
        = eioWriteAddress(eioSplit(postal), postal, [&] { return contact()->Get_MailAddress(); }) || written;
    if (!written) throw EAppError(_("Kohustuslik täita: oma firma aadress"));

    // Every own account is listed here, not just the one chosen for this invoice. The chosen one
    // is named in eioWritePayment.
    for (const TEioAccount &a : accounts) {
        IXMLAccountDataRecord info = seller->Get_AccountInfo()->Add();
        info->Set_AccountNumber(EInvoiceFieldText(a.number, EInvoiceCharacters::Account));
        if (!a.ibanNull) info->Set_IBAN(EInvoiceFieldText(a.iban, EInvoiceCharacters::Account));
        if (!a.bicNull) info->Set_BIC(a.bic);
        info->Set_BankName(a.bankName);
    }
}

// The buyer's addresses as parsed in the register where it parsed them,
// else as split from their text.
void eioWriteBuyer(const IXMLBillPartyRecord &buyer, const db::DataSet &head, const db::DataSet &partner,
    const QString &buyerName)
{
    const int partnerId = col::integer(head, "PART_ID");
    buyer->Set_UniqueCode(QString::number(partnerId));
    buyer->Set_Name(buyerName.trimmed());
    buyer->Set_RegNumber(col::trimmed(partner, "REGNR"));
    buyer->Set_VATRegNumber(col::trimmed(partner, "KMREGNR"));
    auto contact = [&] { return buyer->Get_ContactData(); };
    const QString contactName
        = (col::trimmed(partner, "JUHT_NIMI") + QLatin1Char(' ') + col::trimmed(partner, "JUHT_PERE"))
              .trimmed();
    if (!contactName.isEmpty()) contact()->Set_ContactName(contactName);
    const QString phone1 = col::trimmed(partner, "TEL");
    const QString phone = phone1.isEmpty() ? col::trimmed(partner, "TEL2") : phone1;
    if (!phone.isEmpty()) contact()->Set_PhoneNumber(phone);
    if (const QString fax = col::trimmed(partner, "FAX"); !fax.isEmpty()) contact()->Set_FaxNumber(fax);
    // The buyer's mail address for invoices goes before the general one, which serves only when
    // the first is blank.
    const QString invoiceMailAddress = col::trimmed(partner, "ARVE_EPOST");
    const QString mail = invoiceMailAddress.isEmpty() ? col::trimmed(partner, "E_POST") : invoiceMailAddress;
    if (!mail.isEmpty()) contact()->Set_E_mailAddress(mail);

    const TEioParseFlags flags = eioParseFlags(partner, partnerId);
    const QString legal = col::trimmed(partner, "AADR");
    bool written = false;
    // From a flag of 1 upwards the parsed columns are used, below that the text is split at its
    // commas. Because the text is filled here, parsed columns without both a city and a county
    // still lead to the refusal in eioWriteAddress.
    if (!legal.isEmpty())
        written
            = eioWriteAddress(flags.legal >= 1 ? eioParsed(partner, QStringLiteral("AADR")) : eioSplit(legal),
                legal, [&] { return contact()->Get_LegalAddress(); });
    const QString invoiceMail = col::trimmed(partner, "ARVE_POSTAADR");
    const QString mailText = invoiceMail.isEmpty() ? col::trimmed(partner, "POSTAADR") : invoiceMail;
    if (!mailText.isEmpty()) {
        TEioAddress parts;
        if (!invoiceMail.isEmpty() && flags.invoice > 0)
            parts = eioParsed(partner, QStringLiteral("ARVE_POSTAADR"));
        else if (flags.postal >= 1)
            parts = eioParsed(partner, QStringLiteral("POSTAADR"));
        else
            parts = eioSplit(mailText);
        written = eioWriteAddress(parts, mailText, [&] { return contact()->Get_MailAddress(); }) || written;
    }
    // One address is enough, legal or postal. This is reached only when both texts are blank,
    // since a filled one is either written or has already thrown.
    if (!written) throw EAppError(_("Kohustuslik täita: partneri aadress"));
}

QString eioDate(const db::DataSet &ds, const char *name)
{
    const QDate d = col::date(ds, name);
    // A missing date becomes an empty text and raises no error here.
    return d.isValid() ? payments::DateToIsoStr(rtl::toDateTime(d)) : QString();
}

// A credit invoice names the invoice it takes back when that one was a sale
// to the same buyer that expected a payment.
void eioWriteInformation(const IXMLInvoice &invoice, TfmLDokPrinterData &data,
    const TEInvoiceAddOptions &options, const QString &invoiceNumber)
{
    const db::DataSet &head = data.DOKUMENDI_PAIS;
    IXMLInvoiceInformation information = invoice->Get_InvoiceInformation();
    information->Get_Type()->Set_type(options.credit ? QStringLiteral("CRE") : QStringLiteral("DEB"));
    // The earlier invoice is named only if the base document is of class 2, expects a payment, has
    // a source warehouse and belongs to the same buyer. If one of these fails, the credit invoice
    // goes out without a source number and nobody is told.
    if (options.credit && col::integer(head, "ALUSDOK_ID") != 0 && col::integer(head, "ALUSDOK_KLASS") == 2) {
        db::DataSet &base = data.ALUSDOKUMENT_LADU;
        eioEnsureOpen(base);
        if (!base.IsEmpty() && col::integer(base, "TAHAB_LAEKUMIST") > 0
            && !col::trimmed(base, "LAHTE_LADU").isEmpty()
            && col::integer(base, "PART_ID") == col::integer(head, "PART_ID"))
            information->Get_Type()->Set_SourceInvoice(col::trimmed(base, "DOK_NR"));
    }
    if (col::integer(head, "LEPING_ID") != 0) {
        eioEnsureOpen(data.LEPING);
        if (!data.LEPING.IsEmpty()) information->Set_ContractNumber(col::trimmed(data.LEPING, "NIMI"));
    }
    const QString documentName = col::trimmed(head, "DOK_TEG_NIMI");
    // A document kind without a name of its own is shown by its type code.
    information->Set_DocumentName(
        documentName.isEmpty() ? col::trimmed(head, "DOK_TYYP_KOOD") : documentName);
    information->Set_InvoiceNumber(invoiceNumber);
    information->Set_InvoiceContentText(col::trimmed(head, "SELGITUS"));
    information->Set_PaymentReferenceNumber(col::trimmed(head, "VIITENUMBER"));
    information->Set_InvoiceDate(eioDate(head, "DOK_KUUP"));
    information->Set_DueDate(eioDate(head, "MAKSE_KUUP"));
    // The records below are meant for the centre, so an invoice written to a file gets none of
    // them.
    if (options.sendMode != eisCentre) return;
    auto extension = [&](const QString &id, const QString &content) {
        IXMLExtensionRecord record = information->Get_Extension()->Add();
        record->Set_extensionId(id);
        record->Set_InformationContent(content);
    };
    if (!options.channelBic.isEmpty()) {
        extension(QStringLiteral("eakChannel"), QStringLiteral("INTERNET_BANK"));
    } else {
        // One record is written for each filled entry: "A; B;" gives one for "A" and one for "B",
        // and the blank piece after the last semicolon is dropped.
        for (const QString &channel : options.allowedChannels.split(QLatin1Char(';')))
            if (!channel.trimmed().isEmpty()) extension(QStringLiteral("eakChannel"), channel.trimmed());
    }
    if (options.statusAfterImport) extension(QStringLiteral("eakStatusAfterImport"), QStringLiteral("SENT"));
    extension(QStringLiteral("SoftwareId"), QStringLiteral("TLV"));
}

QString eioNumText(const db::DataSet &ds, const char *name)
{
    return EInvoiceNumber(col::money(ds, name));
}

void eioWriteSums(
    const IXMLInvoice &invoice, TfmLDokPrinterData &data, const QString &amountText, const QString &currency)
{
    const db::DataSet &head = data.DOKUMENDI_PAIS;
    IXMLInvoiceSumGroup sums = invoice->Get_InvoiceSumGroup()->Add();
    sums->Set_InvoiceSum(eioNumText(head, "KOKKU_KM_TA_VAL"));
    // The rounding is tested in its written form, so a remainder too small to show in the document
    // adds no element.
    if (const QString rounding = eioNumText(head, "YMARDUS_VAL"); rounding != QLatin1String("0"))
        sums->Set_Rounding(rounding);
    db::DataSet &vatRows = data.KAIBEMAKSUD;
    eioEnsureOpen(vatRows);
    for (vatRows.First(); !vatRows.Eof(); vatRows.Next()) {
        IXMLVATRecord vat = sums->Get_VAT()->Add();
        // The kind kept in the VAT register goes before the one stored in the row, which is used
        // only when the register is not loaded.
        const int kind = dmLaduMainData && dmLaduMainData->Vat
            ? dmLaduMainData->Vat->GetVatRateKind(col::integer(vatRows, "KM_ID"))
            : col::integer(vatRows, "KM_LIIK");
        vat->Set_vatId(EInvoiceVatCode(kind));
        vat->Set_SumBeforeVAT(eioNumText(vatRows, "ALUNE_SUMMA"));
        vat->Set_VATRate(eioNumText(vatRows, "KM_MAAR"));
        vat->Set_VATSum(eioNumText(vatRows, "MAKSU_SUMMA"));
    }
    sums->Set_TotalVATSum(eioNumText(head, "KAIBEMAKS_VAL"));
    sums->Set_TotalSum(eioNumText(head, "KOIK_KOKKU_VAL"));
    // eioWritePayment gets this same text, so the sum to pay and the payment total cannot drift
    // apart by rounding.
    sums->Set_TotalToPay(amountText);
    sums->Set_Currency(currency);
}

// One group of the rows; a row without a sum is a text of the print and
// stays out.
void eioWriteItems(const IXMLInvoice &invoice, db::DataSet &rows)
{
    IXMLInvoiceItemGroup group = invoice->Get_InvoiceItem()->Get_InvoiceItemGroup()->Add();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        // This is the same test as in eioRequireItems, which has already made sure that at least
        // one row passes it, so the group does not stay empty.
        if (col::isNull(rows, "KOKKU_SOOD_VAL")) continue;
        IXMLItemEntry entry = group->Get_ItemEntry()->Add();
        if (const QString serial = col::trimmed(rows, "SN_NUM"); !serial.isEmpty())
            entry->Set_SerialNumber(serial);
        entry->Set_SellerProductId(col::trimmed(rows, "ART_ID"));
        entry->Set_Description(col::trimmed(rows, "LISASTR"));
        if (!col::isNull(rows, "JOON_KOOD")) entry->Set_EAN(col::trimmed(rows, "JOON_KOOD"));
        const int vatId = col::integer(rows, "KM_ID");
        IXMLExtensionRecord reserve = entry->Get_ItemReserve()->Add();
        reserve->Set_extensionId(QStringLiteral("eakVatCode"));
        reserve->Set_InformationContent(dmLaduMainData && dmLaduMainData->Vat
                ? dmLaduMainData->Vat->GetVatRateCode(vatId).trimmed()
                : QString());
        IXMLItemEntry_ItemDetailInfo detail = entry->Get_ItemDetailInfo()->Add();
        if (!col::isNull(rows, "YHIK")) detail->Set_ItemUnit(col::trimmed(rows, "YHIK"));
        detail->Set_ItemAmount(eioNumText(rows, "KOGUS"));
        detail->Set_ItemPrice(eioNumText(rows, "HIND_VAL"));
        const double sum = col::money(rows, "KOKKU_VAL"), discounted = col::money(rows, "KOKKU_SOOD_VAL");
        const double rate = col::number(rows, "KM_MAAR");
        const TEInvoiceItemSums figures
            = EInvoiceItemFigures(sum, discounted, rate, col::money(rows, "KM_MAKSUST_VAL"));
        // The item sum is the one before the discount, while the VAT base below is the one after
        // it. The addition record in between accounts for the difference.
        entry->Set_ItemSum(EInvoiceNumber(sum));
        if (figures.addition) {
            IXMLAdditionRecord addition = entry->Get_Addition()->Add();
            // The sum and the rate keep their signs beside the code: a row lowered from 100 to 90
            // goes out as DSC with a rate of -10 and a sum of -10.
            addition->Set_addCode(figures.surcharge ? QStringLiteral("CHR") : QStringLiteral("DSC"));
            addition->Set_AddContent(figures.surcharge ? _("Juurdehindlus") : _("Soodustus"));
            if (figures.additionRate) addition->Set_AddRate(EInvoiceNumber(*figures.additionRate));
            addition->Set_AddSum(EInvoiceNumber(figures.difference));
        }
        IXMLVATRecord vat = entry->Get_VAT();
        vat->Set_vatId(EInvoiceVatCode(col::integer(rows, "KM_LIIK")));
        vat->Set_SumBeforeVAT(EInvoiceNumber(discounted));
        vat->Set_VATRate(EInvoiceNumber(rate));
        vat->Set_VATSum(EInvoiceNumber(figures.vatSum));
        entry->Set_ItemTotal(EInvoiceNumber(figures.total));
    }
}

void eioWritePayment(const IXMLInvoice &invoice, const db::DataSet &head, const db::DataSet &company,
    const TEioAccount &own, const QString &invoiceNumber, const QString &buyerName, const QString &amountText,
    const QString &currency)
{
    IXMLPaymentInfo payment = invoice->Get_PaymentInfo();
    payment->Set_Currency(currency);
    payment->Set_PaymentRefId(col::trimmed(head, "VIITENUMBER"));
    payment->Set_PaymentDescription(
        EInvoiceFieldText(QStringLiteral("Arve ") + invoiceNumber, EInvoiceCharacters::PaymentText));
    payment->Set_Payable(QStringLiteral("YES"));
    payment->Set_PayDueDate(eioDate(head, "MAKSE_KUUP"));
    payment->Set_PaymentTotalSum(amountText);
    payment->Set_PayerName(buyerName.trimmed());
    payment->Set_PaymentId(invoiceNumber);
    // The IBAN is preferred; the plain account number serves an account that has none.
    const QString payToAccount = own.iban.isEmpty() ? own.number : own.iban;
    payment->Set_PayToAccount(EInvoiceFieldText(payToAccount, EInvoiceCharacters::Account));
    payment->Set_PayToName(col::trimmed(company, "FIR_KOGUNIMI"));
    if (!own.bic.isEmpty()) payment->Set_PayToBIC(own.bic);
}

} // namespace

// Works out the figures of one item row. A sum of 100, discounted to 90, with a rate of 22 and a
// taxable 90 gives a difference of -10, an addition rate of -10, a VAT sum of 19.8 and a total of
// 109.8. The VAT is taken from the taxable sum but added to the discounted one, so both have to be
// passed in.
TEInvoiceItemSums EInvoiceItemFigures(double sum, double discounted, double vatRate, double taxable)
{
    TEInvoiceItemSums f;
    f.difference = discounted - sum;
    // The test uses the written form, so a difference that would show as 0 makes no addition
    // record.
    f.addition = EInvoiceNumber(f.difference) != QLatin1String("0");
    // The sign is taken relative to the row's own sum, so credit rows come out right: from -100 to
    // -90 the difference is 10 but the rate is -10, which is a discount. A row sum of 0 allows no
    // division; the plain sign decides and additionRate stays unset.
    f.surcharge = sum == 0 ? f.difference > 0 : f.difference / sum * 100 > 0;
    if (sum != 0) f.additionRate = f.difference / sum * 100;
    f.vatSum = vatRate * taxable / 100;
    f.total = discounted + f.vatSum;
    return f;
}

double EInvoiceAmountToPay(const db::DataSet &head)
{
    // Only a null falls back to the document's total. A stored 0 stands, and the invoice then asks
    // for no payment.
    return col::isNull(head, "DOK_TASUMISELE_KUULUB_VAL") ? col::money(head, "KOIK_KOKKU_VAL")
                                                          : col::money(head, "DOK_TASUMISELE_KUULUB_VAL");
}

TEInvoiceAdded AddLDokToEInvoice(TfmLDokPrinterData &data, const IXMLE_Invoice &root,
    const TEInvoiceAddOptions &options, TEInvoiceRunState &state)
{
    db::DataSet &head = data.DOKUMENDI_PAIS;
    db::DataSet &partner = data.PARTNER;
    db::DataSet *company = data.FindDataSet(QStringLiteral("OMA_FIRMA"));
    db::DataSet *author = data.FindDataSet(QStringLiteral("DOKUMENDI_KOOSTAJA"));
    if (!company) throw EAppError(_("Oma firma andmed puuduvad"));
    eioEnsureOpen(*company);
    eioEnsureOpen(partner);
    eioEnsureOpen(data.PARTN_PANGA_KONTOD);
    const QString buyerName = col::text(partner, "FULL_NAME");
    // An empty result tells the caller that the buyer was left out. The caller then makes no PDF,
    // adds no log row and does not count the document.
    if (!eioBuyerAccepted(data, options, state, buyerName)) return {};

    const QString fullNumber = col::trimmed(head, "DOK_TEG_NR");
    const QString invoiceNumber = fullNumber.isEmpty() ? col::trimmed(head, "DOK_NR") : fullNumber;
    db::DataSet &rows = data.DOKUMENDI_READ;
    eioEnsureOpen(rows);
    eioRequireItems(rows, invoiceNumber);

    db::DataSet &accounts = data.PANGA_KONTOD_DOK_VAL;
    const std::vector<TEioAccount> accountList = eioOwnAccounts(accounts);
    // The account is settled before the invoice element exists, because this step can open a
    // dialog or throw. The choice is kept in state for the next invoice.
    const TEioAccount &own = eioChooseAccount(accounts, accountList, state.ownAccountId, options.channelBic);

    TEInvoiceAdded added { true, EInvoiceAmountToPay(head) };
    // The text is the rounded form for the document, while the caller adds up the unrounded amount
    // for the footer.
    const QString amountText = EInvoiceNumber(added.amountToPay);
    const QString currency = col::trimmed(head, "VAL_KOOD");
    // Up to here this call has not touched the document, so a skipped buyer or an early refusal
    // leaves no trace in it. An exception from here on leaves a half-filled invoice behind, and
    // the document must then not be delivered.
    IXMLInvoice invoice = root->Get_Invoice()->Add();
    eioWriteIds(invoice, head, partner, *company, options);
    eioWriteSeller(invoice->Get_InvoiceParties()->Get_SellerParty(), *company, author, accountList);
    eioWriteBuyer(invoice->Get_InvoiceParties()->Get_BuyerParty(), head, partner, buyerName);
    eioWriteInformation(invoice, data, options, invoiceNumber);
    eioWriteSums(invoice, data, amountText, currency);
    eioWriteItems(invoice, rows);
    eioWritePayment(invoice, head, *company, own, invoiceNumber, buyerName, amountText, currency);
    return added;
}

void FinishEInvoice(const IXMLE_Invoice &root, int count, double total, int sendMode, const QString &fileName,
    const QString &authPhrase, const QString &serviceUrl, bool operatorFlag)
{
    // The footer has to be filled before the document is saved or sent, as both take it in the
    // state it then has.
    IXMLFooter footer = root->Get_Footer();
    footer->Set_TotalNumberInvoices(quint32(qMax(count, 0)));
    footer->Set_TotalAmount(EInvoiceNumber(total));
    if (sendMode == eisFile) {
        // Without a file name nothing is saved, and the document is left with its footer filled.
        if (!fileName.isEmpty()) SaveE_Invoice(root, fileName);
    } else if (sendMode == eisCentre) {
        TdmEAK_ERP client(nullptr, authPhrase, serviceUrl, operatorFlag);
        SendEInvoiceToCentre(client, root);
    }
}

// --- the run -------------------------------------------------------------------------------

namespace
{

// The run's number in full: a generator far along must make a file id too
// long for the header, never a number cut to fit.
qint64 eioRunNumber()
{
    // The number is drawn in a transaction of its own, committed before the rest of the run
    // begins. A later failure rolls back the log rows but does not touch this commit.
    db::Transaction t(&dmTolvarMainData->dbFirma);
    t.StartTransaction();
    const qint64 generator = db::GenId(t, QStringLiteral("GEN_E_ARVE_XML_FILE_ID"));
    t.Commit();
    return generator;
}

QString eioFileId(const QString &companyCode, qint64 generator)
{
    // Company code "ABC" and number 17 give "ABC17". An id over the limit stops the run, since
    // cutting it could make two runs share one.
    const QString fileId = companyCode + QString::number(generator);
    if (fileId.size() > kEInvoiceFileIdLimit)
        throw EAppError(
            _("E-arvete faili tunnus '%1' on pikem kui %2 märki: firma kood '%3' on e-arve jaoks liiga "
              "pikk")
                .arg(fileId)
                .arg(kEInvoiceFileIdLimit)
                .arg(companyCode));
    return fileId;
}

// The file to write: the given name with a folder, a bare name in the
// company's e-invoice folder, or the run's default name there. Empty when
// the user would not have a missing folder made.
QString eioTargetFile(
    const QString &given, const QString &companyCode, const QDate &runDate, qint64 generator, bool test)
{
    QString name = given.trimmed();
    if (name.isEmpty() || !eioHasFolder(name)) {
        const QString dir = GetEInvoiceDir();
        if (dir.isEmpty()) throw EAppError(_("Firma dokumentide kataloog on määramata (Eelistused)"));
        if (name.isEmpty()) {
            // Company code "ABC" and number 17 give "ABC.INVOICES.", the date as yyyyMMdd and
            // ".17", with "_TEST" after it for a test run. The invoice range and the extension are
            // added only when the run is over and the range is known.
            name = dir + companyCode + QStringLiteral(".INVOICES.")
                + runDate.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('.') + QString::number(generator)
                + (test ? QStringLiteral("_TEST") : QString());
        } else {
            name = dir + name;
        }
    }
    // The folder is taken from the finished name, so a folder typed by the user is checked in the
    // same way as the company's own.
    const QString folder = QFileInfo(name).absolutePath();
    if (!QDir(folder).exists()) {
        QString question = _(QStringLiteral("Ei leia sihtkataloogi '%s'. Kas soovite selle luua?"));
        question.replace(QLatin1String("%s"), folder);
        if (ui::messageBox(ui::mtConfirmation, ui::titleConfirm(), question, ui::mbOKCancel) != ui::mrOk)
            return QString();
        if (!QDir().mkpath(folder)) throw EAppError(_("Kataloogi '%1' ei saa luua").arg(folder));
    }
    return name;
}

// A confirmed sales invoice to a partner, not paid at once.
bool eioConfirmedSaleOnCredit(const db::DataSet &documents)
{
    const int termId = db::col::integer(documents, "MAKSE_T_ID");
    // Without the register of payment terms the method is -1, which passes the test below, so the
    // document then counts as sold on credit.
    const int method = dmLaduMainData->Terms ? dmLaduMainData->Terms->GetPaymentTermMethod(termId) : -1;
    return db::col::integer(documents, "STATE") == 0 && db::col::integer(documents, "PART_ID") >= 1
        && db::col::trimmed(documents, "DOK_TYYP_KOOD") == QLatin1String("MYA") && method <= 0;
}

} // namespace

// Returns the number of invoices delivered, 0 also for a closed or empty set, and -1 when the user
// declines to have the folder made. fileName goes both ways: a blank or bare name comes back as
// the full name that was used. With allRows false only the row under the cursor is handled and the
// cursor stays there.
int WriteLDokEInvoices(
    db::DataSet &documents, int sendMode, QString &fileName, QProgressBar *bar, bool allRows)
{
    if (!documents.Active() || documents.IsEmpty()) return 0;
    if (sendMode != eisFile && sendMode != eisCentre)
        throw EAppError(_("Tundmatu e-arvete saatmise viis (%1)").arg(sendMode));
    if (!dmTolvarMainData || !dmLaduMainData || !dmLaduMainData->DocDescs)
        throw EAppError(_("Andmemoodul puudub"));

    const bool test = eioParamInt("E_ARVE_XML_ON_TEST", 0) != 0;
    const bool bankAccountRequired = eioParamInt("E_ARVE_XML_PART_PANGAKONTO_NOUTAV", 0) != 0;
    // The defaults differ: a registry code is demanded unless the parameter turns this off, a bank
    // account only when the parameter turns it on.
    const bool registryCodeRequired = eioParamInt("E_ARVE_XML_PART_REGNR_NOUTAV", 1) != 0;
    if (test) ui::ShowMessage(QStringLiteral("E_ARVE_XML_ON_TEST=1"));

    QString authPhrase, serviceUrl, allowedChannels;
    bool operatorFlag = false, statusAfterImport = false;
    if (sendMode == eisCentre) {
        authPhrase = GetEakErpAuth(operatorFlag);
        serviceUrl = GetEakErpUrl();
        // This comes before the run number is drawn, so missing settings do not use one up.
        if (authPhrase.isEmpty() || serviceUrl.isEmpty())
            throw EAppError(_("E-arvekeskuse ERP liides on seadistamata (EAK_ERP_AUTH, EAK_ERP_URL)"));
        // Under the operator's phrase the status is asked for in any case; otherwise the parameter
        // decides.
        statusAfterImport = operatorFlag || eioParamInt(eakerp::kStatusAfterImportSent, 0) != 0;
        allowedChannels = eioCompanyOrCommonParam(eakerp::kAllowedDeliveryChannels);
    }

    const QString companyCode = dmTolvarMainData->CompanyCode.trimmed();
    const qint64 generator = eioRunNumber();
    const QString fileId = eioFileId(companyCode, generator);
    const QDate runDate = QDate::currentDate();

    bool defaultName = false;
    QString logText;
    if (sendMode == eisFile) {
        // This must be noted before fileName is overwritten below. It decides at the end whether
        // the invoice range and the extension are added.
        defaultName = fileName.trimmed().isEmpty();
        const QString name = eioTargetFile(fileName, companyCode, runDate, generator, test);
        if (name.isEmpty()) return -1;
        fileName = name;
        logText = name;
    } else {
        // A user name or password inside the service address must not get into the document log.
        logText = QUrl(serviceUrl).toDisplayString(QUrl::RemoveUserInfo);
    }

    // This flag outlives the run, unlike the answers in state, so it is reset here to let each run
    // ask again.
    eioAskedRegistryCode = false;
    TEInvoiceRunState state;
    TEInvoiceAddOptions options;
    options.bankAccountRequired = bankAccountRequired;
    options.registryCodeRequired = registryCodeRequired;
    options.sendMode = sendMode;
    options.statusAfterImport = statusAfterImport;
    options.allowedChannels = allowedChannels;
    IXMLE_Invoice root = NewEInvoiceDocument(fileId, runDate, test);
    // PDFs queued by someone else before this run would otherwise go out with its request.
    if (sendMode == eisCentre) ClearEInvoicePdfAttachments();
    TEioLog log;

    // The destructor does its work on every way out, exceptions included: the progress bar is
    // hidden, and PDFs queued by a run that broke off do not wait for the next one.
    struct TEioEnd {
        QProgressBar *bar;
        bool clear;
        ~TEioEnd()
        {
            if (clear) ClearEInvoicePdfAttachments();
            if (bar) bar->hide();
        }
    } end { bar, sendMode == eisCentre };

    if (allRows) {
        // All rows are fetched first so that the record count behind the progress range covers the
        // whole set.
        documents.FetchAll();
        documents.First();
        if (bar) {
            bar->setRange(1, qMax(1, documents.RecordCount()));
            bar->setValue(1);
            bar->show();
        }
    }

    int count = 0;
    double total = 0;
    std::optional<int> lowest, highest;
    QString acceptedKind;
    bool credit = false;
    const int action = sendMode == eisFile ? 6 : 7;
    while (!documents.Eof()) {
        const int rowNo = documents.RecNo();
        const QString type = db::col::trimmed(documents, "DOK_TYYP_KOOD");
        const QString kind = db::col::trimmed(documents, "TEH_LIIK_KOOD");
        bool suitable = eioConfirmedSaleOnCredit(documents);
        // The description is looked up only when the kind differs from the last accepted one, so a
        // run of rows of one kind costs one lookup. A refused kind is not remembered and is looked
        // up again at its next row. The credit mark is worked out together with the kind and holds
        // for the rows that follow it.
        if (suitable && kind != acceptedKind) {
            // The same lookup as the print's, which tells of a kind it
            // cannot find.
            bool expectsReceipt = false;
            if (!FindLDokPrintDesc(documents, nullptr, &expectsReceipt) || !expectsReceipt) {
                suitable = false;
            } else {
                acceptedKind = kind;
                // Goods that come in without leaving a warehouse make a credit invoice: the source
                // is blank and the destination is filled.
                credit = db::col::trimmed(documents, "LAHTE_LADU").isEmpty()
                    && !db::col::trimmed(documents, "SIHT_LADU").isEmpty();
            }
        }
        if (suitable) {
            const QString number = db::col::trimmed(documents, "DOK_NR");
            const int headId = db::col::integer(documents, "L_DOK_HEAD_ID");
            TLDokOutDoc doc(headId, type, kind);
            std::unique_ptr<TfmLDokPrinterData> data = doc.Window().CreatePrintData();
            if (!data || !data->DOKUMENDI_PAIS.Active() || data->DOKUMENDI_PAIS.IsEmpty()) {
                // A document that cannot be opened is reported and passed over, and the run goes
                // on with the next row.
                ui::messageBox(ui::mtError, ui::titleError(),
                    _("Ei saanud dokumenti nr %1 avada").arg(number), ui::mbOK);
            } else {
                TPrintDataCloser closer { data.get() };
                // Only the direct-debit list names the buyer's bank channel.
                options.credit = credit;
                // The same options object serves all rows, so these fields are set anew for each
                // document. Otherwise the bank channel of one buyer would carry over to the next.
                options.channelBic = db::col::optionalText(documents, "OK_PANK_BIC").trimmed();
                options.channelAddress = db::col::optionalText(documents, "OK_PART_PKONTO_NR").trimmed();
                if (const TEInvoiceAdded added = AddLDokToEInvoice(*data, root, options, state);
                    added.added) {
                    if (sendMode == eisCentre) {
                        // The PDF is made only once the invoice is in the document. It is queued
                        // under DOK_NR, the value eioWriteIds sets as the invoice id, and this
                        // ties the two together in the request.
                        QByteArray pdf = eioPdf(doc, number);
                        QBuffer buffer(&pdf);
                        buffer.open(QIODevice::ReadOnly);
                        AddEInvoicePdfAttachment(buffer, number);
                    }
                    const int numeric = number.toInt();
                    // Numbers 15, 12 and 18 leave 12 and 18 here. The values are optional so that
                    // the first invoice sets both, whatever its number.
                    if (!lowest || numeric < *lowest) lowest = numeric;
                    if (!highest || numeric > *highest) highest = numeric;
                    total += added.amountToPay;
                    ++count;
                    log.Add(headId, action, logText);
                }
            }
        }
        if (!allRows) break;
        if (bar) {
            bar->setValue(qMin(bar->value() + 1, bar->maximum()));
            // Lets the progress bar repaint while mouse and keyboard input waits, so the user
            // cannot start another command in the middle of the run.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        // Next steps on from wherever the cursor stands. If printing or the events handled above
        // moved it, rows would be left out or sent twice, so it is put back on this row first.
        if (documents.RecNo() != rowNo) {
            documents.setRecNo(rowNo);
            ui::ShowMessage(_("Ootamatu reanumbri muutus"));
        }
        documents.Next();
    }

    // Without an invoice no file is saved, no request is sent and there are no log rows to commit.
    // A count above 0 also means that lowest and highest both hold a value.
    if (count > 0) {
        // With invoices 12 to 18 the default name gets ".12-18.xml" at its end. A name given by
        // the caller is left without such an ending.
        if (defaultName)
            fileName += QLatin1Char('.') + QString::number(*lowest) + QLatin1Char('-')
                + QString::number(*highest) + QStringLiteral(".xml");
        FinishEInvoice(root, count, total, sendMode, fileName, authPhrase, serviceUrl, operatorFlag);
        // The commit must follow the delivery. If saving or sending throws, this line is not
        // reached and the destructor of the log rolls the rows back, so no document is logged as
        // sent.
        log.Commit();
    }
    return count;
}

} // namespace warehouse
