/*
 * Builds e-invoice documents from short test descriptions and runs them through a real import and
 * posting against a seeded company database. A test fills Bill values, store() turns them into XML
 * through BillDocument and AddBill and imports them, listAt() puts the import list on one invoice,
 * and make() posts it. headOf() and entryRows() then read the result back with SQL. The suite ties
 * these steps to global state (the schema path, the program directory and the main data module
 * pointer), which it sets before a test and mostly clears again after it.
 */
#pragma once

// The company of the posting's tests: registry code 10000018; cost accounts
// 4000 "Kütus", 4010 "Teenused" and 4090 "Muud kulud", input VAT 1510,
// payables 2010 and receivables 1200 with a sub-account per partner; the
// partner 601 "Kütusemüük" (registry code 12345678); the bank Swedbank; the
// rules "kütus" → 4000, "teenus" → 4010 and a rule for everything → 4090;
// and the transaction kind EARVE of purchase invoices (OAR) whose
// description makes the purchase entry of an e-invoice. Each test gets the program's main data module, a
// master data module, the finder and the import module, and boxes answered from a script.

#include "common/docdesc/descbuilders.h"
#include "common/einvoice/einvoice.h"
#include "common/einvoiceimport/earveimp.h"
#include "common/finders/otsija.h"
#include "common/masterdata/partners.h"
#include "common/shell/inifiles.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "tests/support/testsupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace earvepostsite
{

// Used both for the seeded company's REGNR and for the regNumber of the invoices, so the two
// agree. Changing one use without the other would make the invoices name another company.
inline const QString kOurRegNr = QStringLiteral("10000018");
// The path of the repeating element behind the cost rows. Variables of this group are named
// relative to one ItemEntry ("ItemSum"), while those of the head group carry their path
// ("InvoiceSumGroup.TotalSum").
inline const QString kItemRows = QStringLiteral("InvoiceItem.InvoiceItemGroup.ItemEntry");

// The purchase entry of an e-invoice: dated by the invoice, the input VAT
// and the payable to the seller's partner in the head, and a cost row for
// each item row on the account the mapping rules give.
inline QByteArray PurchaseDesc()
{
    // With the defaults of Bill the three rows balance: debit 2.00 on 1510 and 10.00 on the cost
    // account, credit 12.00 on 2010. A test that changes one of the sums has to keep the others in
    // step to get a balanced entry.
    ContDesc desc;
    desc.Name = QStringLiteral("E-arve");
    desc.Header.KandeKuupVar = QStringLiteral("InvoiceInformation.InvoiceDate");
    desc.Header.DokKuupVar = QStringLiteral("InvoiceInformation.InvoiceDate");
    desc.Header.KandeSelgitus = QStringLiteral(
        "<#InvoiceInformation.InvoiceNumber#> <#InvoiceSumGroup.TotalSum#>: <#E_ARVE_RIDADE_SELGITUSED#>");
    desc.Header.DefVal = QStringLiteral("EUR");
    ContVarGroup *head = AddGroup(desc, HeaderGroupName);
    AddVar(*head, QStringLiteral("PART_ID"), vtInt);
    AddVar(*head, QStringLiteral("InvoiceInformation.InvoiceDate"), vtDate);
    AddVar(*head, QStringLiteral("InvoiceInformation.InvoiceNumber"), vtText);
    AddVar(*head, QStringLiteral("InvoiceSumGroup.TotalSum"), vtFloat);
    AddVar(*head, QStringLiteral("InvoiceSumGroup.TotalVATSum"), vtFloat);
    AddVar(*head, QStringLiteral("E_ARVE_RIDADE_SELGITUSED"), vtText);
    TRowDesc *vat = AddRow(*head, QStringLiteral("Sisendkäibemaks"), QStringLiteral("1510"));
    vat->Dsumma = QStringLiteral("InvoiceSumGroup.TotalVATSum");
    // Gives the row a VAT rate of 20 when the invoice's rate is 20 and an empty one for another
    // rate, so a test with a different SumVat rate should expect no rate here.
    vat->KMMaar = QStringLiteral("$IF(InvoiceSumGroup.VAT.VATRate=20;'20';'')");
    TRowDesc *payable = AddRow(*head, QStringLiteral("Hankija"), QStringLiteral("2010"));
    payable->Ksumma = QStringLiteral("InvoiceSumGroup.TotalSum");
    // The sub-account is taken through the partner rather than written as a number, so the posted
    // value can be compared with what payableSubAccount() reads for the same partner.
    payable->Allkonto = QStringLiteral("<#PART_ID.PART_AK#>");
    ContVarGroup *items = AddGroup(desc, kItemRows);
    AddVar(*items, QStringLiteral("Description"), vtText);
    AddVar(*items, QStringLiteral("ItemSum"), vtFloat);
    AddVar(*items, QStringLiteral("E_ARVE_IMP_VASTE_KULUKONTO"), vtText);
    // The account is itself a variable, so it can differ from row to row: under the seeded rules a
    // row "Kütus" goes to 4000 and a row that meets neither text rule goes to 4090.
    TRowDesc *cost = AddRow(*items, QStringLiteral("Kulu"), QStringLiteral("<#E_ARVE_IMP_VASTE_KULUKONTO#>"));
    cost->Dsumma = QStringLiteral("ItemSum");
    cost->ReaString = QStringLiteral("<#Description#>");
    // The saved bytes are what makeCompanies() stores as the content of container 1.
    return desc.SaveToBytes();
}

// An item row: its text, sum and VAT (rate and code; no rate, no VAT).
struct Item {
    // Most rows name their description and sum only.
    Item(QString description, QString sum, QString vatRate = QStringLiteral("20"), QString vatId = QString())
        : description(std::move(description))
        , sum(std::move(sum))
        , vatRate(std::move(vatRate))
        , vatId(std::move(vatId))
    {
    }
    QString description;
    // Sums are texts and go into the XML exactly as typed, so a test can choose their format as
    // well as their value.
    QString sum;
    // When this is empty, AddBill leaves out the row's VAT altogether, and vatId is then ignored
    // too.
    QString vatRate;
    QString vatId;
};

// A VAT record of a sum group.
struct SumVat {
    // The rate is written even when it is empty, whereas an empty vatId is left out of the record.
    SumVat(QString rate, QString vatId = QString())
        : rate(std::move(rate))
        , vatId(std::move(vatId))
    {
    }
    QString rate;
    QString vatId;
};

// One invoice to us; the defaults make a valid purchase invoice of the
// partner 601 with one item row of fuel.
struct Bill {
    // Becomes the invoiceId by which listAt() and headOf() find the invoice. It has no default,
    // and bills used in one test need different ids for those lookups to be unambiguous.
    QString id;
    QString number;
    // Equals the REGNR seeded for partner 601. Another value gives an invoice from a seller whose
    // code is not among the seeded partners.
    QString sellerRegNr = QStringLiteral("12345678");
    QString sellerName = QStringLiteral("Kütusemüük AS");
    QString type = QStringLiteral("DEB");
    QString documentName = QStringLiteral("Arve");
    QString date = QStringLiteral("2024-03-05");
    // Empty means the element is not written at all, which differs from an element with empty
    // text. The same holds for toPay, penalty and balanceEnd.
    QString dueDate;
    // Repeated unchanged in every VAT record and as the VAT total of every sum group, not divided
    // among them: two records under the default both say 2.00.
    QString vatSum = QStringLiteral("2.00");
    // Not computed from the rows. The default is the single row's 10.00 plus the 2.00 of VAT, so a
    // test with other rows sets its own total.
    QString total = QStringLiteral("12.00");
    QString toPay;
    QString penalty;
    QString balanceEnd;
    // The outer list holds the item groups, the inner ones their rows: two lists of one row make
    // two InvoiceItemGroup elements, one list of two rows makes a single group.
    std::vector<std::vector<Item>> groups = { { Item { QStringLiteral("Kütus"), QStringLiteral("10.00") } } };
    // Each inner list is a sum group's VAT records; none: one sum group
    // without them.
    std::vector<std::vector<SumVat>> sumVat = { { SumVat { QStringLiteral("20") } } };
    // Seller's accounts: IBAN, BIC.
    std::vector<std::pair<QString, QString>> accounts;
};

inline void AddBill(const IXMLE_Invoice &root, const Bill &bill)
{
    IXMLInvoice invoice = root->Get_Invoice()->Add();
    invoice->Set_invoiceId(bill.id);
    // This is the recipient's code, ours; the seller's goes into the next attribute and again into
    // the seller's party record.
    invoice->Set_regNumber(kOurRegNr);
    invoice->Set_sellerRegnumber(bill.sellerRegNr);
    IXMLBillPartyRecord seller = invoice->Get_InvoiceParties()->Get_SellerParty();
    seller->Set_Name(bill.sellerName);
    seller->Set_RegNumber(bill.sellerRegNr);
    for (const auto &[iban, bic] : bill.accounts) {
        auto account = seller->Get_AccountInfo()->Add();
        account->Set_AccountNumber(iban);
        account->Set_IBAN(iban);
        account->Set_BIC(bic);
    }
    invoice->Get_InvoiceParties()->Get_BuyerParty()->Set_Name(QStringLiteral("Ostja AS"));
    IXMLInvoiceInformation information = invoice->Get_InvoiceInformation();
    information->Get_Type()->Set_type(bill.type);
    information->Set_DocumentName(bill.documentName);
    information->Set_InvoiceNumber(bill.number);
    information->Set_InvoiceContentText(QStringLiteral("Ost"));
    information->Set_InvoiceDate(bill.date);
    if (!bill.dueDate.isEmpty()) information->Set_DueDate(bill.dueDate);
    // An empty list is replaced by a list holding one empty list, so the loop below still runs
    // once. Without this the invoice would have no sum group, and so no TotalSum for the payable
    // row to post.
    const std::vector<std::vector<SumVat>> sumGroups
        = bill.sumVat.empty() ? std::vector<std::vector<SumVat>> { {} } : bill.sumVat;
    for (const std::vector<SumVat> &records : sumGroups) {
        IXMLInvoiceSumGroup sums = invoice->Get_InvoiceSumGroup()->Add();
        if (!bill.balanceEnd.isEmpty()) {
            sums->Get_Balance()->Set_BalanceBegin(QStringLiteral("0.00"));
            sums->Get_Balance()->Set_BalanceEnd(bill.balanceEnd);
        }
        sums->Set_InvoiceSum(bill.total);
        if (!bill.penalty.isEmpty()) sums->Set_PenaltySum(bill.penalty);
        for (const SumVat &record : records) {
            IXMLVATRecord vat = sums->Get_VAT()->Add();
            if (!record.vatId.isEmpty()) vat->Set_vatId(record.vatId);
            vat->Set_VATRate(record.rate);
            vat->Set_VATSum(bill.vatSum);
        }
        sums->Set_TotalVATSum(bill.vatSum);
        sums->Set_TotalSum(bill.total);
        if (!bill.toPay.isEmpty()) sums->Set_TotalToPay(bill.toPay);
        sums->Set_Currency(QStringLiteral("EUR"));
    }
    for (const std::vector<Item> &rows : bill.groups) {
        IXMLInvoiceItemGroup group = invoice->Get_InvoiceItem()->Get_InvoiceItemGroup()->Add();
        for (const Item &row : rows) {
            IXMLItemEntry entry = group->Get_ItemEntry()->Add();
            entry->Set_Description(row.description);
            entry->Set_ItemSum(row.sum);
            // The VAT element is reached only inside this test, so a row without a rate sets
            // nothing of it.
            if (!row.vatRate.isEmpty()) {
                if (!row.vatId.isEmpty()) entry->Get_VAT()->Set_vatId(row.vatId);
                entry->Get_VAT()->Set_VATRate(row.vatRate);
                // The row's own VAT sum is zero whatever its rate; Bill::vatSum goes into the sum
                // groups, which is where the purchase entry takes its VAT from.
                entry->Get_VAT()->Set_VATSum(QStringLiteral("0.00"));
            }
        }
    }
    IXMLPaymentInfo payment = invoice->Get_PaymentInfo();
    payment->Set_Currency(QStringLiteral("EUR"));
    payment->Set_PaymentDescription(QStringLiteral("Arve ") + bill.number);
    payment->Set_Payable(QStringLiteral("YES"));
    payment->Set_PaymentTotalSum(bill.total);
    payment->Set_PayerName(QStringLiteral("Ostja AS"));
    payment->Set_PaymentId(bill.number);
    // A fixed account, independent of Bill::accounts, which fills only the seller's party record.
    payment->Set_PayToAccount(QStringLiteral("EE382200221020145685"));
    payment->Set_PayToName(bill.sellerName);
}

inline IXMLE_Invoice BillDocument(const std::vector<Bill> &bills)
{
    IXMLE_Invoice root = GetE_Invoice(TXMLDocument::Create());
    IXMLHeader header = root->Get_Header();
    header->Set_Date(QStringLiteral("2024-03-05"));
    header->Set_FileId(QStringLiteral("F-1"));
    header->Set_Version(EInvoiceVersion);
    for (const Bill &bill : bills)
        AddBill(root, bill);
    // The count follows the bills, while the amount on the next line is constant and matches one
    // default bill.
    root->Get_Footer()->Set_TotalNumberInvoices(quint32(bills.size()));
    root->Get_Footer()->Set_TotalAmount(QStringLiteral("12.00"));
    return root;
}

// The fixture's objects live in nested order: the scripted boxes surround the base suite's set-up
// and tear-down, and the finder and import module exist between opened() and closing(), while the
// data modules they refer to are alive.
class EArvePostSuite : public companytest::MasterDataSuite<EArvePostSuite>
{
public:
    static void makeCompanies()
    {
        commonSql(QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'euro')"));
        commonSql(
            QStringLiteral("INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, ON_EU, ON_SEPA, ON_IBAN) VALUES "
                           "('EE', 'Eesti', 1, 1, 1)"));
        // Collected as statements for the company's own database, whereas the currency and country
        // above go into the common one. Accounts 2010 and 1200 carry AKG_ID 1, the group
        // payableSubAccount() asks for; the others carry 0.
        QStringList seed;
        for (const char *sql :
            {
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('4000', 'Kütus', 0)",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('4010', 'Teenused', 0)",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('4090', 'Muud kulud', 0)",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1510', 'Sisendkäibemaks', 0)",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2010', 'Võlad tarnijatele', "
                "1)",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1200', 'Nõuded ostjatele', "
                "1)",
                "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('OAR', 'Ostuarve', "
                "2)",
                "INSERT INTO PANGAD (PANK_ID, PANGA_KOOD, PANGA_NIMI, RIIGI_KOOD, BIC) VALUES (1, '22', "
                "'Swedbank', 'EE', 'HABAEE2XXXX')",
                "INSERT INTO PANGAKONTO_LIIK (PK_LIIK_KOOD, PK_LIIK_NIMI, LUBATUD_ARVEL) VALUES ('ARV', "
                "'Arvelduskonto', 1)",
                "INSERT INTO PARTNER (PART_ID, KOOD, NIMI, REGNR, ISIKU_TYYP) VALUES (601, 'KM', "
                "'Kütusemüük', '12345678', 0)",
                "INSERT INTO E_ARVE_IMP_VASTED (E_ARVE_IMP_VASTED_ID, E_ARVE_IMP_VASTED_NIMI, "
                "REA_SELGITUS_STR, KULUKONTO) VALUES (1, 'Kütus', 'kütus', '4000')",
                "INSERT INTO E_ARVE_IMP_VASTED (E_ARVE_IMP_VASTED_ID, E_ARVE_IMP_VASTED_NIMI, "
                "REA_SELGITUS_STR, KULUKONTO) VALUES (2, 'Teenused', 'teenus', '4010')",
                "INSERT INTO E_ARVE_IMP_VASTED (E_ARVE_IMP_VASTED_ID, E_ARVE_IMP_VASTED_NIMI, KULUKONTO) "
                "VALUES (3, 'Muu', '4090')",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, KONT_ID, KONT_OMA, DOK_TYYP_KOOD) "
                "VALUES "
                "('EARVE', 'E-arve', 1, 2, 'OAR')",
            })
            seed << QString::fromUtf8(sql);
        // The description is binary, so it goes in as a hex literal. KONT_ID 1 is the container
        // that the kind EARVE names in the seed above.
        seed << QStringLiteral("INSERT INTO KONTEERINGUD (KONT_ID, KONT_SISU, KONTO_NIMI) VALUES (1, %1, "
                               "'E-arve')")
                    .arg(testsupport::hexLiteral(PurchaseDesc()));
        addCompany({ .code = QStringLiteral("EAP"),
            .file = QStringLiteral("eap.fdb"),
            .row = QStringLiteral("REGNR = '%1', KPLAAN_ID = 'EE'").arg(kOurRegNr),
            .seed = seed });
    }

protected:
    using Base = companytest::MasterDataSuite<EArvePostSuite>;

    void SetUp() override
    {
        SetEInvoiceSchemaPath(
            testsupport::sourceDir() + QStringLiteral("/common/einvoice/schema/e-invoice_ver1.2.xsd"));
        // Created before the base set-up so that a box raised while the company opens already
        // meets the script.
        boxes = std::make_unique<ui::ScriptedScope>();
        // A fatal failure in the base ends SetUp here, before the lines below use the site and the
        // company database.
        ASSERT_NO_FATAL_FAILURE(Base::SetUp());
        SetExeDir(site->dir());
        setKinds(QStringLiteral("EARVE"), QString());
    }
    void TearDown() override
    {
        // The base goes first, so the script is still in place while the company closes. The
        // schema path is global to the process and is emptied last, so that it does not carry over
        // to later tests.
        Base::TearDown();
        boxes.reset();
        SetEInvoiceSchemaPath(QString());
    }
    void opened() override
    {
        Base::opened();
        // A borrowed pointer: dm keeps ownership. It is set before the finder and the import
        // module are built and reset in closing() before the base lets go of the data module.
        dmTolvarMainData = dm.get();
        finder = std::make_unique<TdmOtsija>(*dm);
        module = std::make_unique<TdmEArveImp>(*dm, *md);
    }
    void closing() override
    {
        // Objects released with deleteLater() wait for an event loop, which a test does not run.
        // Sending the deferred deletes here destroys them while the module, finder and data
        // modules still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Reverse of the order in opened(). The module holds on to dm and md, so it has to be gone
        // before Base::closing().
        module.reset();
        finder.reset();
        finders::ClearChoosers();
        dmTolvarMainData = nullptr;
        Base::closing();
    }

    // The first star gives the scope and the second its service, so this is valid only between
    // SetUp() and TearDown().
    ui::ScriptedUiService &script() const { return **boxes; }

    // The company's two transaction kinds of e-invoices; empty: not set.
    static void setKinds(const QString &entryKind, const QString &documentKind)
    {
        // Both parameters are removed first, so a second call within a test replaces the earlier
        // kinds, and an empty argument leaves its kind unset.
        companySql(QStringLiteral("DELETE FROM SETUP_PARAMS WHERE PARAM_NAME IN ('E_ARVE_XML_KONT_TEH_LIIK', "
                                  "'E_ARVE_XML_LAODOK_TEH_LIIK')"));
        // The id advances only for a kind that is written: both kinds get 9701 and 9702, a single
        // one gets 9701 whichever it is.
        int id = 9701;
        for (const auto &[name, value] : { std::pair { "E_ARVE_XML_KONT_TEH_LIIK", entryKind },
                 std::pair { "E_ARVE_XML_LAODOK_TEH_LIIK", documentKind } })
            if (!value.isEmpty())
                companySql(QStringLiteral("INSERT INTO SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_STR_VALUE) "
                                          "VALUES (%1, '%2', '%3')")
                               .arg(id++)
                               .arg(QLatin1String(name), value));
    }

    // Stores the invoices as a file import does; false on a refusal.
    bool store(const std::vector<Bill> &bills)
    {
        QString summary;
        const bool ok = module->ImportEInvoice(
            BillDocument(bills), esFile, &summary, QString(), QStringLiteral("t.xml"));
        // A refusal also marks the test as failed, with the import's summary as the message; the
        // test itself goes on unless the caller checks the result.
        EXPECT_TRUE(ok) << summary.toStdString();
        return ok;
    }

    // The list of imported invoices, all rows read, on the invoice.
    db::Query &listAt(const QString &invoiceId)
    {
        db::Query &list = module->quEArveImpList;
        // Reopened so that the list shows what was stored or posted since the last call. The query
        // belongs to the module, so a later call moves the cursor under a reference returned
        // earlier.
        if (list.Active()) list.Close();
        list.Open();
        list.FetchAll();
        // If the invoice is not found the test is marked failed but the list is still returned,
        // not standing on the wanted row.
        EXPECT_TRUE(list.Locate(QStringLiteral("INVOICE_ID"), invoiceId)) << invoiceId.toStdString();
        return list;
    }

    // Runs "Tee" or "Tee kõik" on the list as it stands, entries posted
    // without the entry window, until the run's desktop is gone.
    void make(db::Query &list, bool all)
    {
        // The answer has to be queued before the call, because the box is raised and answered
        // inside it.
        script().answer(ui::mrNo);
        module->MakeDocumentOrEntry(list, all, nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    int headOf(const QString &invoiceId) const
    {
        // An invoice that is stored but not yet posted has a null head and gives 0, so a test can
        // compare with 0 to see that no entry was made.
        return value(
            QStringLiteral("SELECT coalesce(KANDE_HEAD_ID, 0) FROM E_ARVE_IMP WHERE INVOICE_ID = '%1'")
                .arg(invoiceId))
            .toInt();
    }

    // The rows of an entry head: account, sub-account, debit, credit, text.
    QList<QVariantList> entryRows(int headId) const
    {
        // Null sub-accounts read as 0 and null texts as empty, but the sums are passed on as
        // stored, so a null debit or credit stays null. The order by REA_ID lets a test address
        // the rows by position.
        return rows(QStringLiteral("SELECT KONTO_NR, coalesce(ALLKONTO_NR, 0), D_SUM, K_SUM, "
                                   "coalesce(REA_SELGITUS, '') FROM KANDE_READ WHERE HEAD_ID = %1 "
                                   "ORDER BY REA_ID")
                        .arg(headId));
    }

    // The partner's sub-account on the payables.
    int payableSubAccount(int partnerId) const
    {
        return value(QStringLiteral("SELECT ALLKONTO_NR FROM PART_AK_VAST WHERE PART_ID = %1 AND AKG_ID = 1")
                         .arg(partnerId))
            .toInt();
    }

    // Members are destroyed in reverse order, so the module and the finder would still go before
    // the boxes if the suite ended without its usual closing.
    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmOtsija> finder;
    std::unique_ptr<TdmEArveImp> module;
};

} // namespace earvepostsite
