/*
 * Gives the demo its purchase e-invoices from two sides: the posting description, document type,
 * setting and account rules stored in the database, and the sample XML files written to a folder.
 * The two sides meet in the element names, since the description reads by path the values that the
 * sample builder sets. Both take the same set of sellers, which joins the rules' partner ids to
 * the parties named in the files. The database side works in the caller's transaction and does not
 * commit it; the file side needs no database and keeps files that already exist.
 */
#include "programs/tolvar-admin/demoeinvoice.h"

#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/demorows.h"

#include "common/docdesc/descbuilders.h"
#include "common/docdesc/vardata.h"
#include "common/einvoice/einvoice.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cmath>

// Defined by the program that links this source. The definition needs external linkage too, as a
// const array at namespace scope is otherwise local to its own source file.
extern const char TolvarBuildProgramDir[];

namespace admin
{

namespace
{
// Apart from the names of the other demo sources, which share one unit.
namespace einvoicedemo
{

// One code joins three places: the description's own type, the TEH_LIIK row and the setting that
// names the type for imported invoices. Spell it through this constant so that they stay equal.
const char kKind[] = "E_ARVE";
const char kKindName[] = "Ostuarve e-arvest";
// The first mapping rule below spells the same account as its own literal, so changing this
// constant moves only the rows that no rule matches.
const char kFallbackAccount[] = "6000";
const char kPayables[] = "2010";
const char kInputVat[] = "1560";
// The path of the item rows, which the description's row group repeats
// over.
const char kItemRows[] = "InvoiceItem.InvoiceItemGroup.ItemEntry";
// The VAT of each rate in the invoice's sum group.
const char kVatRates[] = "InvoiceSumGroup.VAT";

// The payable to the seller's sub-account on its own reference (named by
// the sub-account and the seller's number, as the entry module names the
// references it adds), the input VAT of the invoice, and a cost row per
// item row on the account of the best mapping rule, else on the fallback.
QByteArray postingDesc()
{
    // Three groups make the entry: the header group once per invoice, the rates once per VAT
    // record and the items once per item row. The payable is the credit side, the VAT and cost
    // rows the debit side. For the office sample that is 91.14 against 17.64 of VAT and costs of
    // 49.00, 18.50 and 6.00.
    ContDesc desc;
    desc.Name = QString::fromLatin1(kKindName);
    desc.TehLiikKood = QString::fromLatin1(kKind);
    // The entry's date and the document's date both come from the invoice date, so the entry falls
    // on the invoice's day and not on the day of its import.
    desc.Header.KandeKuupVar = QStringLiteral("InvoiceInformation.InvoiceDate");
    desc.Header.DokKuupVar = QStringLiteral("InvoiceInformation.InvoiceDate");
    desc.Header.DokTegNrVar = QStringLiteral("InvoiceInformation.InvoiceNumber");
    desc.Header.PartNimiVar = QStringLiteral("InvoiceParties.SellerParty.Name");
    desc.Header.KandeSelgitus = QStringLiteral(
        "Ostuarve nr <#InvoiceInformation.InvoiceNumber#>: <#InvoiceParties.SellerParty.Name#>");
    desc.Header.DefVal = QStringLiteral("EUR");

    ContVarGroup *head = AddGroup(desc, HeaderGroupName);
    // Dotted names are paths in the invoice's XML. PART_ID and the E_ARVE_ names have no element
    // in the samples.
    AddVar(*head, QStringLiteral("PART_ID"), vtInt);
    AddVar(*head, QStringLiteral("InvoiceInformation.InvoiceNumber"), vtText);
    AddVar(*head, QStringLiteral("InvoiceInformation.InvoiceDate"), vtDate);
    AddVar(*head, QStringLiteral("InvoiceParties.SellerParty.Name"), vtText);
    TRowDesc *payable = AddRow(*head, QStringLiteral("Hankija"), QString::fromLatin1(kPayables));
    payable->Allkonto = QStringLiteral("<#PART_ID.PART_AK#>");
    payable->ViiteOtsing = 4;
    payable->Ksumma = QStringLiteral("InvoiceSumGroup.TotalSum");
    payable->ReaString = QStringLiteral("Võlg tarnijale");
    // The input VAT by the rates of the invoice's sum group, each with the
    // code of its rate (the register's codes are the rates), so that the
    // return reads it; an invoice that gives its rates on the item rows
    // only leaves its total for the bookkeeper to code.
    AddVar(*head, QStringLiteral("E_ARVE_KM_INFO_PAISES"), vtInt);
    AddVar(*head, QStringLiteral("InvoiceSumGroup.TotalVATSum"), vtFloat);
    TRowDesc *vatTotal = AddRow(*head, QStringLiteral("Sisendkäibemaks"), QString::fromLatin1(kInputVat));
    // With the flag set the condition is 0, which leaves the VAT to the rate rows and keeps it
    // from being posted twice. Otherwise the VAT total is itself the condition, so an invoice
    // without VAT gets no row here.
    vatTotal->UseCond = QStringLiteral("$IF(E_ARVE_KM_INFO_PAISES;0;InvoiceSumGroup.TotalVATSum)");
    vatTotal->Dsumma = QStringLiteral("InvoiceSumGroup.TotalVATSum");
    vatTotal->ReaString = QStringLiteral("Sisendkäibemaks");
    ContVarGroup *rates = AddGroup(desc, QString::fromLatin1(kVatRates));
    // Inside a repeated group the names are relative to the group's path: this one is
    // InvoiceSumGroup.VAT.VATRate.
    AddVar(*rates, QStringLiteral("VATRate"), vtInt);
    AddVar(*rates, QStringLiteral("VATSum"), vtFloat);
    TRowDesc *vat
        = AddRow(*rates, QStringLiteral("Sisendkäibemaks määra järgi"), QString::fromLatin1(kInputVat));
    // The sum serves as its own condition, so a rate with zero VAT adds no row.
    vat->UseCond = QStringLiteral("VATSum");
    vat->Dsumma = QStringLiteral("VATSum");
    vat->KMMaar = QStringLiteral("<#VATRate#>");
    vat->ReaString = QStringLiteral("Sisendkäibemaks");

    ContVarGroup *items = AddGroup(desc, QString::fromLatin1(kItemRows));
    AddVar(*items, QStringLiteral("Description"), vtText);
    AddVar(*items, QStringLiteral("E_ARVE_IMP_VASTE_KULUKONTO"), vtText);
    TRowDesc *cost = AddRow(*items, QStringLiteral("Kulu"), QString());
    // The inner quotes make the fallback a text in the expression, '6000', beside the unquoted
    // variable name. An empty mapped account has length 0 and so takes the fallback.
    cost->Konto = QStringLiteral("$IF($STRLEN(E_ARVE_IMP_VASTE_KULUKONTO);E_ARVE_IMP_VASTE_KULUKONTO;'%1')")
                      .arg(QLatin1String(kFallbackAccount));
    cost->Dsumma = QStringLiteral("ItemSum");
    cost->ReaString = QStringLiteral("<#Description#>");
    return desc.SaveToBytes();
}

// One item row of a sample invoice.
struct Item {
    // Description and unit are read as UTF-8 and may hold Estonian letters. The sample's file name
    // and number are read as Latin-1 and should stay ASCII.
    const char *description;
    const char *unit;
    double quantity;
    double price; // without VAT
};

// A sample invoice of one of the sellers, dated some days before the day
// the demo's books reach.
struct Sample {
    const char *file;
    // Names which seller to take without holding one, so the table can be static while the
    // sellers' data arrives with each call.
    const DemoEInvoiceParty DemoEInvoiceSellers::*seller;
    const char *number;
    // Counted back from the day given to the writer. The texts of the samples name their month
    // outright and do not move with that day.
    int daysBefore;
    // Counted from the invoice date: with daysBefore 3 and dueDays 14 the invoice falls due 11
    // days after the given day.
    int dueDays;
    const char *content;
    QList<Item> items;
};

const QList<Sample> &samples()
{
    static const QList<Sample> list = {
        { "kontoritarbed-KT-26-1214.xml", &DemoEInvoiceSellers::office, "KT-26-1214", 3, 14, "Kontoritarbed",
            { { "Koopiapaber A4, 80 g", "pk", 10, 4.90 }, { "Kaustad ja kirjaklambrid", "kmpl", 1, 18.50 },
                { "Kohaletoimetamine (transport)", "tk", 1, 6.00 } } },
        { "valgusti-VE-2612-0457.xml", &DemoEInvoiceSellers::energy, "VE-2612-0457", 2, 14,
            "Elekter, november 2026",
            { { "Elektrienergia, november 2026", "kWh", 1450, 0.128 },
                { "Võrgutasu, november 2026", "kWh", 1450, 0.052 } } },
        { "puhastus-PK-118.xml", &DemoEInvoiceSellers::newcomer, "PK-118", 1, 7, "Koristus",
            { { "Kontoriruumide koristus, november 2026", "kuu", 1, 240.00 },
                { "Aknapesu", "tk", 1, 45.00 } } },
    };
    return list;
}

constexpr int kVatPercent = 24;

// Rounds to the nearest cent instead of cutting off, because a product such as 1450 * 0.128 may
// come out a hair below 185.60 in binary and would otherwise lose a cent.
qint64 cents(double euros)
{
    return std::llround(euros * 100);
}

// Always a decimal point and no thousands separator, whatever the locale: 9114 gives 91.14.
QString money(qint64 cents)
{
    return QString::number(cents / 100.0, 'f', 2);
}

QString number(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// The record is a handle to a node of the document, so the setters change the invoice although the
// parameter is const.
void fillParty(const IXMLBillPartyRecord &record, const QString &name, const QString &registryCode,
    const QString &vatNumber)
{
    record->Set_Name(name);
    record->Set_RegNumber(registryCode);
    // A party without a VAT number gets no such element at all, rather than an empty one.
    if (!vatNumber.isEmpty()) record->Set_VATRegNumber(vatNumber);
}

// Works out all amounts in whole cents first, then fills the document from them, so that the rows,
// the sum group, the payment part and the footer cannot differ by a rounding.
IXMLE_Invoice sampleDocument(
    const Sample &s, const DemoEInvoiceBuyer &buyer, const DemoEInvoiceParty &seller, const QDate &day)
{
    // An invalid day stays invalid through addDays and gives empty date texts, so the caller must
    // pass a real one.
    const QDate date = day.addDays(-s.daysBefore);
    const QString dateText = date.toString(Qt::ISODate);
    struct Row {
        // Points into the sample's own list, which must outlive the rows; the static table does.
        const Item *item;
        qint64 sum;
        qint64 vat;
    };
    QList<Row> rows;
    qint64 net = 0, vat = 0;
    for (const Item &item : s.items) {
        const qint64 sum = cents(item.quantity * item.price);
        // Adding 50 before the division rounds to the nearest cent: 7540 cents give 180960, then
        // 181010, then 1810, where plain division would give 1809. This holds for sums not below
        // zero, as those of the samples are.
        const qint64 tax = (sum * kVatPercent + 50) / 100;
        rows.append({ &item, sum, tax });
        // The totals add up the rounded rows and are not computed anew from the net sum, so the
        // payable equals the cost rows plus the VAT to the cent.
        net += sum;
        vat += tax;
    }
    const QString total = money(net + vat);

    IXMLE_Invoice root = GetE_Invoice(TXMLDocument::Create());
    IXMLHeader header = root->Get_Header();
    header->Set_Date(dateText);
    header->Set_FileId(QString::fromLatin1(s.number));
    header->Set_Version(EInvoiceVersion);

    IXMLInvoice invoice = root->Get_Invoice()->Add();
    invoice->Set_invoiceId(QString::fromLatin1(s.number));
    invoice->Set_regNumber(buyer.registryCode);
    invoice->Set_sellerRegnumber(seller.registryCode);
    IXMLBillPartyRecord sellerParty = invoice->Get_InvoiceParties()->Get_SellerParty();
    fillParty(sellerParty, seller.name, seller.registryCode, seller.vatNumber);
    IXMLContactDataRecord contact = sellerParty->Get_ContactData();
    contact->Set_E_mailAddress(seller.email);
    auto address = contact->Get_LegalAddress();
    address->Set_PostalAddress1(seller.street);
    address->Set_City(seller.city);
    address->Set_PostalCode(seller.postalCode);
    address->Set_Country(QStringLiteral("Eesti"));
    IXMLAccountDataRecord account = sellerParty->Get_AccountInfo()->Add();
    account->Set_AccountNumber(seller.accountNumber);
    account->Set_IBAN(seller.iban);
    account->Set_BIC(seller.bic);
    account->Set_BankName(seller.bankName);
    fillParty(
        invoice->Get_InvoiceParties()->Get_BuyerParty(), buyer.name, buyer.registryCode, buyer.vatNumber);

    IXMLInvoiceInformation information = invoice->Get_InvoiceInformation();
    // DEB marks an ordinary invoice, as against a credit note.
    information->Get_Type()->Set_type(QStringLiteral("DEB"));
    information->Set_DocumentName(QStringLiteral("Arve"));
    information->Set_InvoiceNumber(QString::fromLatin1(s.number));
    information->Set_InvoiceContentText(QString::fromUtf8(s.content));
    information->Set_InvoiceDate(dateText);
    information->Set_DueDate(date.addDays(s.dueDays).toString(Qt::ISODate));

    IXMLInvoiceSumGroup sums = invoice->Get_InvoiceSumGroup()->Add();
    sums->Set_InvoiceSum(money(net));
    // One record is enough because every row bears the same rate. Samples with mixed rates would
    // need a record for each rate, with the net and VAT of its rows, since the rate rows of the
    // posting repeat over these records.
    IXMLVATRecord sumVat = sums->Get_VAT()->Add();
    sumVat->Set_vatId(QStringLiteral("TAX"));
    sumVat->Set_SumBeforeVAT(money(net));
    sumVat->Set_VATRate(number(kVatPercent, 2));
    sumVat->Set_VATSum(money(vat));
    sums->Set_TotalVATSum(money(vat));
    sums->Set_TotalSum(total);
    sums->Set_TotalToPay(total);
    sums->Set_Currency(QStringLiteral("EUR"));

    IXMLInvoiceItemGroup group = invoice->Get_InvoiceItem()->Get_InvoiceItemGroup()->Add();
    int rowNo = 0;
    for (const Row &row : rows) {
        IXMLItemEntry entry = group->Get_ItemEntry()->Add();
        entry->Set_RowNo(QString::number(++rowNo));
        entry->Set_Description(QString::fromUtf8(row.item->description));
        auto detail = entry->Get_ItemDetailInfo()->Add();
        detail->Set_ItemUnit(QString::fromUtf8(row.item->unit));
        detail->Set_ItemAmount(number(row.item->quantity, 2));
        // Unit prices need more than two decimals: 0.052 cut to 0.05 would make 1450 kWh come to
        // 72.50 beside a row sum of 75.40.
        detail->Set_ItemPrice(number(row.item->price, 4));
        entry->Set_ItemSum(money(row.sum));
        IXMLVATRecord itemVat = entry->Get_VAT();
        itemVat->Set_VATRate(number(kVatPercent, 2));
        itemVat->Set_VATSum(money(row.vat));
        entry->Set_ItemTotal(money(row.sum + row.vat));
    }

    IXMLPaymentInfo payment = invoice->Get_PaymentInfo();
    payment->Set_Currency(QStringLiteral("EUR"));
    payment->Set_PaymentDescription(QStringLiteral("Arve ") + QString::fromLatin1(s.number));
    payment->Set_Payable(QStringLiteral("YES"));
    payment->Set_PayDueDate(date.addDays(s.dueDays).toString(Qt::ISODate));
    payment->Set_PaymentTotalSum(total);
    payment->Set_PayerName(buyer.name);
    payment->Set_PaymentId(QString::fromLatin1(s.number));
    // The same IBAN as in the seller's account record above; keep the two equal.
    payment->Set_PayToAccount(seller.iban);
    payment->Set_PayToName(seller.name);

    root->Get_Footer()->Set_TotalNumberInvoices(1);
    root->Get_Footer()->Set_TotalAmount(total);
    return root;
}

// The schema beside the program, else the one of the build, for a test
// program that makes the demo from elsewhere.
class SchemaInReach
{
public:
    // Changes the global schema path only if no file exists at the current one. If the built
    // schema is missing too, it throws before changing anything, which matters because the
    // destructor does not run after a throwing constructor.
    SchemaInReach()
        : m_before(EInvoiceSchemaPath())
    {
        if (QFileInfo::exists(m_before)) return;
        const QString built
            = QString::fromUtf8(TolvarBuildProgramDir) + QStringLiteral("/schema/e-invoice_ver1.2.xsd");
        if (!QFileInfo::exists(built))
            throw AdminError(QStringLiteral("No e-invoice schema at %1 or %2").arg(m_before, built));
        SetEInvoiceSchemaPath(built);
        m_changed = true;
    }
    // Runs also when a write throws, so the build's path does not outlast the writing. A path that
    // was already usable is left alone.
    ~SchemaInReach()
    {
        if (m_changed) SetEInvoiceSchemaPath(QString());
    }
    // A copy would reset the global path at its own end while the first object still relies on it.
    SchemaInReach(const SchemaInReach &) = delete;
    SchemaInReach &operator=(const SchemaInReach &) = delete;

private:
    QString m_before;
    bool m_changed = false;
};

} // namespace einvoicedemo
} // namespace

QString demoEInvoiceKind()
{
    return QString::fromLatin1(einvoicedemo::kKind);
}

QString demoEInvoiceFallbackAccount()
{
    return QString::fromLatin1(einvoicedemo::kFallbackAccount);
}

// Meant for a database without these rows: the type's code and the rule ids are fixed, so a second
// run would insert them again. The partner ids of the office and energy sellers must be known by
// then.
void fillDemoEInvoicePosting(db::Transaction &t, const DemoEInvoiceSellers &sellers)
{
    using namespace einvoicedemo;
    // Drawn before the insert because the type's row below must carry the same id.
    const int id = int(db::GenId(t, QStringLiteral("KONT_ID_GEN")));
    db::SqlStatement s(&t);
    s.setSQL(QStringLiteral("INSERT INTO KONTEERINGUD (KONT_ID, KONT_SISU, KONTO_NIMI) VALUES (:KONT_ID, "
                            ":KONT_SISU, :KONTO_NIMI)"));
    s.ParamByName(QStringLiteral("KONT_ID")).setAsInteger(id);
    s.ParamByName(QStringLiteral("KONT_SISU")).setAsBytes(postingDesc());
    s.ParamByName(QStringLiteral("KONTO_NIMI")).setAsString(QString::fromLatin1(kKindName));
    s.ExecQuery();
    s.Close();
    insertDemoRows(t, QStringLiteral("TEH_LIIK"),
        { QStringLiteral("TEH_LIIK_KOOD"), QStringLiteral("TEH_LIIK_NIMI"), QStringLiteral("KONT_ID"),
            QStringLiteral("KONT_OMA") },
        { { QString::fromLatin1(kKind), QString::fromLatin1(kKindName), id, 2 } });
    // Points the import at the type by its code, so the value has to match the TEH_LIIK row just
    // inserted.
    insertDemoRows(t, QStringLiteral("SETUP_PARAMS"),
        { QStringLiteral("PARAM_NAME"), QStringLiteral("PARAM_STR_VALUE"), QStringLiteral("PARAM_COMMENT") },
        { { QStringLiteral("E_ARVE_XML_KONT_TEH_LIIK"), QString::fromLatin1(kKind),
            QStringLiteral("Imporditud e-arvete konteerimise tehinguliik") } });

    // What the bookkeeper taught the import: office supplies are office
    // costs but their delivery is transport, electricity is electricity.
    const QVariant none;
    // A rule with a null text stands for the seller as a whole, one with a text for the rows that
    // mention it. Of the office sample, the delivery row holds "transport" and belongs to 6300,
    // the other two to 6000. The third seller has no rule on purpose of the table's coverage: its
    // rows show the fallback.
    insertDemoRows(t, QStringLiteral("E_ARVE_IMP_VASTED"),
        { QStringLiteral("E_ARVE_IMP_VASTED_ID"), QStringLiteral("E_ARVE_IMP_VASTED_NIMI"),
            QStringLiteral("PART_ID"), QStringLiteral("REA_SELGITUS_STR"), QStringLiteral("REA_SELGITUS_OPT"),
            QStringLiteral("KULUKONTO") },
        { { 1, QStringLiteral("Kontoritarbed"), sellers.office.partnerId, none, 0, QStringLiteral("6000") },
            { 2, QStringLiteral("Kontoritarvete transport"), sellers.office.partnerId,
                QStringLiteral("transport"), 0, QStringLiteral("6300") },
            { 3, QStringLiteral("Elekter"), sellers.energy.partnerId, none, 0, QStringLiteral("6500") } });
    // The ids 1 to 3 were typed in by hand, so the generator is moved on by as many; from 0, the
    // next rule gets 4. Raise the step with each rule added. RDB$DATABASE has a single row, so the
    // step is taken once, and a rollback does not take it back.
    execDemo(t, QStringLiteral("SELECT GEN_ID(GEN_E_ARVE_IMP_VASTED_ID, 3) FROM RDB$DATABASE"));
}

QString demoEInvoiceFolder()
{
    return QStringLiteral("e-arved");
}

// The bare names of all samples in table order, whether or not they have been written; the writer
// below returns full paths of new files only.
QStringList demoEInvoiceFiles()
{
    QStringList files;
    for (const auto &s : einvoicedemo::samples())
        files << QString::fromLatin1(s.file);
    return files;
}

// Returns the paths written by this call, so an empty list means that all samples were there
// already.
QStringList writeDemoEInvoices(const QString &folder, const DemoEInvoiceBuyer &buyer,
    const DemoEInvoiceSellers &sellers, const QDate &day)
{
    using namespace einvoicedemo;
    QStringList written;
    if (!QDir().mkpath(folder)) throw AdminError(QStringLiteral("Cannot create folder %1").arg(folder));
    // Lives through the whole loop, so the path holds for each save. It is made even when no file
    // is left to write, so a missing schema stops the call in that case too.
    const SchemaInReach schema;
    for (const Sample &s : samples()) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(s.file));
        // An existing file stays as it is, even if the buyer, the sellers or the day have changed
        // since; delete it to have it made anew.
        if (QFileInfo::exists(path)) continue;
        try {
            // The member access binds tighter than the pointer to member, so this reads as
            // sellers.*(s.seller).
            SaveE_Invoice(sampleDocument(s, buyer, sellers.*s.seller, day), path);
        } catch (const std::exception &e) {
            // Adds the path to the error. Samples saved earlier in the loop stay on disk, and the
            // next call skips them.
            throw AdminError(
                QStringLiteral("Cannot write the e-invoice %1: %2").arg(path, QString::fromUtf8(e.what())));
        }
        written << path;
    }
    return written;
}

} // namespace admin
