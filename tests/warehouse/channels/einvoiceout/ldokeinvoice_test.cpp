// Sales invoices of the demo company written as one e-invoice file, as
// Norvic, started as its main starts it, writes them: the file's name, its
// check against the schema by xmllint, the amounts, discounts and addresses
// it carries, the buyers it leaves out, and the document log; and the same
// invoices sent with their PDFs to the e-invoice centre's stand-in, which
// refuses, fails or takes them.

#include "common/dbcore/inifiles.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/einvoice/einvoice.h"
#include "common/einvoiceop/eakerp.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/inifiles.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/scopeguard.h"
#include "tests/support/hostiletext.h"
#include "tests/support/operator/operatorstandin.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"
#include "warehouse/channels/einvoice/eakerpsend.h"
#include "warehouse/channels/einvoice/ldokeinvoice.h"
#include "warehouse/documents/ldokbatchout.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <memory>

namespace ldokeinvoicetest
{
namespace
{

using operatorstandin::OperatorStandIn;

// The same schema file serves both sides of a test: SetUp gives its path to the program, and
// xmllintReasons checks the finished file against it from outside.
QString schemaFile()
{
    return testsupport::sourceDir() + QStringLiteral("/common/einvoice/schema/e-invoice_ver1.2.xsd");
}

// What xmllint says of the file against the shipped schema: empty when it
// is valid; a null text when there is no xmllint.
QString xmllintReasons(const QString &file)
{
    // A missing tool gives a null text and a valid file an empty one that is not null. Callers
    // must therefore ask isNull() to learn whether a check took place, since isEmpty() is true for
    // both.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (program.isEmpty()) return QString();
    QProcess p;
    p.start(program, { QStringLiteral("--noout"), QStringLiteral("--schema"), schemaFile(), file });
    if (!p.waitForFinished(60000)) return QStringLiteral("xmllint did not finish");
    // QStringLiteral("") is empty but not null, which is what tells "valid" from "no xmllint"
    // here. A crash of the tool does not count as valid either, because the exit status is asked
    // together with the code.
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return QStringLiteral("");
    return QString::fromUtf8(p.readAllStandardError());
}

// The texts of the nodes an XPath finds, in document order.
QStringList texts(const pugi::xml_node &root, const char *path)
{
    QStringList found;
    // An XPath may end in an attribute or in an element. For an attribute match n.node() is null,
    // so the attribute is tried first. An element without text still adds an empty string, so the
    // size of the list equals the number of nodes found.
    for (const pugi::xpath_node &n : root.select_nodes(path))
        found << QString::fromUtf8(n.attribute() ? n.attribute().value() : n.node().text().get());
    return found;
}

QString text(const pugi::xml_node &root, const char *path)
{
    const QStringList all = texts(root, path);
    // The marker keeps a node that is not there apart from one that is there but empty. A
    // comparison with an empty text therefore fails when the node itself is missing.
    return all.isEmpty() ? QStringLiteral("<none>") : all.front();
}

// One row as make() stores it. The sum is the row's value before its discount and discounted the
// value after it, so 8 pieces at 12.5 with sum 100 and discounted 90 are a row with 10 % off.
// Nothing here checks that quantity times price gives the sum; a test may break that on purpose.
struct Row {
    const char *article;
    double quantity, price, sum, discounted;
};

// What make() needs to build an invoice. The defaults describe a confirmed sale with no rounding
// and no payment term, so a test names only the fields it is about.
struct Doc {
    // With 0 make() takes the first of the customers that SetUp found.
    int partner = 0;
    QList<Row> rows;
    // Added to the invoice's total after the tax; it changes neither the net sum nor the tax.
    double rounding = 0;
    bool credit = false; // goods come back into the warehouse
    int term = 0; // MAKSE_T_ID, 0 none
    bool confirm = true;
};

// Starts the program on the demo company for each test, makes invoices straight in its tables and
// runs the e-invoice writer over them. The settings, the document folder and the schema path
// outlive a single test, so SetUp puts them in a known state and TearDown takes them back.
class LDokEInvoice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetEInvoiceSchemaPath(schemaFile());
        norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
        // Only customers that the writer has no reason to leave out are taken: Estonian, with a
        // registry code and an address already parsed into its parts. Two are needed because some
        // tests write invoices to two different buyers.
        for (const auto &r : norvic.companyRows(QStringLiteral(
                 "SELECT PART_ID FROM PARTNER WHERE KLIENT = 1 AND RIIGI_KOOD = 'EE' AND REGNR IS NOT NULL "
                 "AND AADR_PARSED_OK = 1 ORDER BY PART_ID")))
            customers << r[0].toInt();
        ASSERT_GE(customers.size(), 2);
        // The id of the 24 % rate differs from the rate itself, so it is looked up once here and
        // make() uses it in the rows and in the tax table.
        vat24 = value(QStringLiteral("SELECT FIRST 1 KM_ID FROM KM_MAARAD WHERE KOOD = '24'"));
        // The document folder points into the test's own temporary directory. The files go to its
        // subfolder e-arved, which does not exist yet, so the first file written in a test brings
        // up the question about making it.
        TUTF8IniFile(dmTolvarMainData->GetCompanyIniFileName())
            .WriteString(IniSectionPreferences, IniKeyFirmadokKataloog, docs.path());
        clearSettings();
        // Boxes shown while the program started are forgotten, so that seen() holds only what the
        // test itself caused.
        norvic.boxes().clearSeen();
    }
    void clearSettings()
    {
        for (const char *name : { eakerp::kAuth, eakerp::kOperatorAuth, eakerp::kUrl,
                 "E_ARVE_XML_PART_PANGAKONTO_NOUTAV", "E_ARVE_XML_ON_TEST" })
            road::ownerCompanySql(
                QStringLiteral("DELETE FROM SETUP_PARAMS WHERE PARAM_NAME = '%1'").arg(QLatin1String(name)));
        // Settings read once per company are kept by the program. Lowering the flag makes it read
        // them anew; without this a run could still work with the values of the test before.
        dmTolvarMainData->CompanyOnceFlag = false;
    }
    void TearDown() override
    {
        // The query goes before the transaction it runs in, and both go while the database
        // connection is still there.
        found.reset();
        findTr.reset();
        // TearDown also runs when SetUp stopped early, and the main data module may then be
        // missing, hence the test of the pointer.
        if (dmTolvarMainData) clearSettings();
        if (dmTolvarMainData)
            TUTF8IniFile(dmTolvarMainData->GetCompanyIniFileName())
                .WriteString(IniSectionPreferences, IniKeyFirmadokKataloog, QString());
        // The PDFs waiting to be sent are held outside the fixture, so leftovers of a failed test
        // would otherwise reach the next one.
        warehouse::ClearEInvoicePdfAttachments();
        SetEInvoiceSchemaPath(QString());
    }

    void sql(const QString &statement)
    {
        // Each statement has a transaction of its own and is committed at once, so that the
        // program, which reads in other transactions, sees the change.
        db::Transaction t(&dmTolvarMainData->dbFirma);
        t.StartTransaction();
        db::SqlStatement s(&t);
        s.setSQL(statement);
        s.ExecQuery();
        t.Commit();
    }
    int value(const QString &statement)
    {
        db::Transaction t(&dmTolvarMainData->dbFirma);
        t.StartTransaction();
        db::SqlStatement s(&t);
        s.setSQL(statement);
        s.ExecQuery();
        // No row and a NULL both come back as -1. Callers looking for an id therefore test for
        // more than 0, and those running a procedure compare with its result 0.
        const int v = s.Eof() || s.IsNull(0) ? -1 : s.AsInteger(0);
        s.Close();
        // The commit matters although this looks like a read: make() calls procedures through it
        // that create and post documents, and their changes must stay.
        t.Commit();
        return v;
    }
    void param(const char *name, const QString &text, int number = 0)
    {
        // Updates the parameter of that name or inserts it when there is none, so a test may set
        // the same one twice. The text goes between quotes as it is and must hold no apostrophe.
        road::ownerCompanySql(
            QStringLiteral("UPDATE OR INSERT INTO SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_STR_VALUE, "
                           "PARAM_INT_VALUE) VALUES (NEXT VALUE FOR PARAM_ID_GEN, '%1', '%2', %3) "
                           "MATCHING (PARAM_NAME)")
                .arg(QLatin1String(name), text)
                .arg(number));
        // Lets the next run see the new value.
        // TheSendModeIsKnownOncePerCompanyUntilTheSettingsChange writes its settings without this
        // step, to show that the old answer stays.
        dmTolvarMainData->CompanyOnceFlag = false;
    }

    // A sales invoice of the demo's invoice kind, its rows at 24 %, confirmed
    // unless asked otherwise; its head id.
    int make(const Doc &d)
    {
        // The procedure creates the empty head and returns its id. Rows, tax and totals are then
        // written straight into the tables, so the figures are exactly those the test gave and not
        // ones the program worked out.
        const int head = value(QStringLiteral("SELECT HEAD_ID FROM UUS_L_DOK(0, 'MYA', 0, 'ARVE')"));
        double net = 0;
        int rowNo = 0;
        for (const Row &r : d.rows) {
            // The row is selected from the article, so an article id that does not exist inserts
            // nothing and gives no error. Each arg() fills the lowest number left, so the calls
            // must follow the numbers; a number used twice, such as %5, fills both the plain and
            // the currency column.
            sql(QStringLiteral(
                "INSERT INTO L_DOK_READ (L_DOK_HEAD_ID, REA_NR, ART_ID, LISASTR, KM_ID, KOGUS, "
                "HIND, HIND_VAL, KOKKU, KOKKU_VAL, KOKKU_SOOD, KOKKU_SOOD_VAL, KM_MAKSUST, "
                "KM_MAKSUST_VAL) SELECT %1, %2, A.ART_ID, A.NIMI, %3, %4, %5, %5, %6, %6, "
                "%7, %7, %7, %7 FROM ARTIKKEL A WHERE A.ART_ID = '%8'")
                    .arg(head)
                    .arg(++rowNo)
                    .arg(vat24)
                    .arg(r.quantity, 0, 'f', 4)
                    .arg(r.price, 0, 'f', 5)
                    .arg(r.sum, 0, 'f', 2)
                    .arg(r.discounted, 0, 'f', 2)
                    .arg(QLatin1String(r.article)));
            net += r.discounted;
        }
        // The tax is taken from the whole net sum and rounded to cents once, not row by row. For a
        // net of 7 it is round(168) / 100 = 1.68, and the total is 8.68; a net of -7 gives -1.68
        // and -8.68.
        const double tax = std::round(net * 24) / 100, total = net + tax + d.rounding;
        sql(QStringLiteral(
            "INSERT INTO L_DOK_KM (L_DOK_HEAD_ID, KM_ID, ALUNE_SUMMA, MAKSU_SUMMA) VALUES (%1, %2, "
            "%3, %4)")
                .arg(head)
                .arg(vat24)
                .arg(net, 0, 'f', 2)
                .arg(tax, 0, 'f', 2));
        // A sale has a source warehouse and no target, a return has a target and no source. That,
        // and not the sign of the sums, is how the credit flag reaches the document. NULL is
        // passed without quotes, which is why these two and the payment term are given as texts.
        sql(QStringLiteral(
            "UPDATE L_DOK_HEAD SET DOK_KUUP = '2026-12-01', MAKSETAHTAEG = '2026-12-15', PART_ID = "
            "%2, LAHTE_LADU = %3, SIHT_LADU = %4, MAKSE_T_ID = %5, DOK_TEG_NIMI = 'Arve', "
            "SELGITUS = 'Kaup', VAL_KOOD = 'EUR', PVAL_KOOD = 'EUR', MUUDAB_LADU = 0, "
            "TAHAB_LAEKUMIST = 1, KOKKU_KM_TA = %6, KOKKU_KM_TA_VAL = %6, KAIBEMAKS = %7, "
            "KAIBEMAKS_VAL = %7, YMARDUS = %8, YMARDUS_VAL = %8, KOIK_KOKKU = %9, "
            "KOIK_KOKKU_VAL = %9 WHERE L_DOK_HEAD_ID = %1")
                .arg(head)
                .arg(d.partner ? d.partner : customers[0])
                .arg(d.credit ? QStringLiteral("NULL") : QStringLiteral("1"))
                .arg(d.credit ? QStringLiteral("1") : QStringLiteral("NULL"))
                .arg(d.term > 0 ? QString::number(d.term) : QStringLiteral("NULL"))
                .arg(net, 0, 'f', 2)
                .arg(tax, 0, 'f', 2)
                .arg(d.rounding, 0, 'f', 2)
                .arg(total, 0, 'f', 2));
        if (d.confirm) {
            // Posting confirms the document and gives 0 when it succeeds. EXPECT is used because
            // the ASSERT macros need a function that returns nothing.
            EXPECT_EQ(value(QStringLiteral("EXECUTE PROCEDURE POST_L_DOK(%1)").arg(head)), 0);
        }
        return head;
    }
    // A customer of the register without bank accounts, made once per run
    // of the tests (the demo lives as long as the program).
    int partner(const char *code, const char *name, const char *registryCode)
    {
        const QString find
            = QStringLiteral("SELECT PART_ID FROM PARTNER WHERE KOOD = '%1'").arg(QLatin1String(code));
        // The test for the code lets several tests share one customer. The registry code is put in
        // without quotes, so the caller passes either a quoted literal or the word NULL.
        if (value(find) <= 0)
            sql(QStringLiteral(
                "INSERT INTO PARTNER (PART_ID, KOOD, NIMI, KLIENT, RIIGI_KOOD, REGNR, AADR) VALUES "
                "(NEXT VALUE FOR PART_ID_GEN, '%1', '%2', 1, 'EE', %3, 'Pikk 1, Narva, 20308')")
                    .arg(QLatin1String(code), QString::fromUtf8(name), QLatin1String(registryCode)));
        return value(find);
    }
    int plain(int partner = 0)
    {
        // The simplest invoice a file can hold: two pieces at 3.5, no discount, net 7 and total
        // 8.68.
        return make({ .partner = partner, .rows = { { "PRUSS50", 2, 3.5, 7, 7 } } });
    }
    int number(int head)
    {
        return value(QStringLiteral("SELECT DOK_NR FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1").arg(head));
    }

    // The documents as the finder lists them.
    db::DataSet &list(const QList<int> &ids)
    {
        // At least one id is needed, as an empty list would give IN () and no valid statement. A
        // test that wants an empty result passes an id no document has, such as -1.
        QStringList keys;
        for (int id : ids)
            keys << QString::number(id);
        // The earlier query must be gone before its transaction is replaced in the next line.
        found.reset();
        findTr = std::make_unique<db::Transaction>(&dmTolvarMainData->dbFirma);
        findTr->StartTransaction();
        found = std::make_unique<db::Query>(&dmTolvarMainData->dbFirma, findTr.get());
        // The order is that of the head ids, whatever the order of the list passed in, and an id
        // given twice is listed once. Tests that compare invoice order rely on documents made
        // earlier having lower ids.
        found->SQL
            = { QStringLiteral("SELECT L_DOK_HEAD_ID, STATE, DOK_NR, DOK_TEG_NR, DOK_TYYP_KOOD, "
                               "TEH_LIIK_KOOD, PART_ID, MAKSE_T_ID, LAHTE_LADU, SIHT_LADU FROM L_DOK_HEAD "
                               "WHERE L_DOK_HEAD_ID IN (%1) ORDER BY L_DOK_HEAD_ID")
                      .arg(keys.join(QLatin1Char(','))) };
        found->Open();
        found->FetchAll();
        return *found;
    }
    int run(int mode, const QList<int> &ids, QString &fileName)
    {
        // Mode 1 writes the file and mode 3 sends to the centre. The file name goes both ways: an
        // empty one makes the writer choose its default, and the name used comes back in it.
        return warehouse::WriteLDokEInvoices(list(ids), mode, fileName, nullptr, true);
    }
    // Writes the file and reads it back; fails the test when nothing came.
    pugi::xml_node written(const QList<int> &ids, int expected)
    {
        // The member keeps the name of the run before, so it is emptied to get the default name
        // again.
        fileName.clear();
        norvic.boxes().whenever(QStringLiteral("Kinnita"), QStringLiteral("OK"));
        EXPECT_EQ(run(1, ids, fileName), expected);
        // The returned node belongs to the member document. Loading the next file empties that
        // document, so nodes from an earlier call must not be used after a second one.
        EXPECT_TRUE(file.load_file(fileName.toUtf8().constData())) << fileName.toStdString();
        return file.document_element();
    }
    QList<QVariantList> log(int head)
    {
        // Oldest entry first, so back() is the entry of the latest run. Column 0 is the action's
        // code and column 1 its explanation.
        return norvic.companyRows(QStringLiteral(
            "SELECT TOIMING, SELGITUS FROM L_DOK_LOG WHERE L_DOK_HEAD_ID = %1 ORDER BY L_DOK_LOG_ID")
                                      .arg(head));
    }
    QString seen() { return norvic.boxes().seenTexts().join(QLatin1Char('\n')); }
    void centre(const OperatorStandIn &server, const QString &phrase = QStringLiteral("salajane-fraas-7"))
    {
        // The two settings that together switch on sending. Both go through param(), so they hold
        // from the next run on.
        param(eakerp::kAuth, phrase);
        param(eakerp::kUrl, server.url());
    }
    static operatorstandin::Answer accepted()
    {
        // Error code 0 is the answer the sender takes as accepted; the refusal test answers with
        // 12 and expects an error.
        return operatorstandin::Reply("<erp:EInvoiceResponse><erp:ErrorCode>0</erp:ErrorCode>"
                                      "<erp:Message>OK</erp:Message></erp:EInvoiceResponse>");
    }

    // Declared first and so destroyed last: the folder, the query and its transaction below go
    // while the started program still exists.
    road::Norvic norvic;
    testsupport::TempDir docs;
    QList<int> customers;
    int vat24 = 0;
    std::unique_ptr<db::Transaction> findTr;
    std::unique_ptr<db::Query> found;
    QString fileName;
    pugi::xml_document file;
};

TEST_F(LDokEInvoice, TheDemoInvoiceBecomesAFileTheSchemaAcceptsUnderItsDefaultName)
{
    const int demo
        = value(QStringLiteral("SELECT FIRST 1 L_DOK_HEAD_ID FROM L_DOK_HEAD WHERE DOK_TYYP_KOOD = 'MYA' "
                               "AND STATE = 0 ORDER BY L_DOK_HEAD_ID"));
    ASSERT_GT(demo, 0) << "the demo has no confirmed sales invoice of type MYA";
    // A step of 0 reads the generator without moving it. The run takes the next number, so both
    // the file name and the file id are expected with this value plus one.
    const int generatorBefore
        = value(QStringLiteral("SELECT GEN_ID(GEN_E_ARVE_XML_FILE_ID, 0) FROM RDB$DATABASE"));
    const pugi::xml_node root = written({ demo }, 1);
    const QString nr = QString::number(number(demo));

    // The folder did not exist: the user was asked and it was made.
    EXPECT_TRUE(seen().contains(
        QStringLiteral("Ei leia sihtkataloogi '") + docs.path() + QStringLiteral("/e-arved'")))
        << seen().toStdString();
    const QString base = QStringLiteral("DEMO1.INVOICES.%1.%2")
                             .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")))
                             .arg(generatorBefore + 1);
    // The name ends with the first and last invoice number in the file; with one invoice both are
    // the same, as in "57-57".
    EXPECT_EQ(fileName,
        docs.path() + QStringLiteral("/e-arved/") + base + QLatin1Char('.') + nr + QLatin1Char('-') + nr
            + QStringLiteral(".xml"));
    const QString reasons = xmllintReasons(fileName);
    // GTEST_SKIP leaves the test at this point, so the checks of the content and the log below run
    // only where xmllint is installed.
    if (reasons.isNull()) GTEST_SKIP() << "xmllint (libxml2-utils, installed by make test) is missing";
    // Qt holds a null and an empty QString to be equal, so the empty text of a valid file passes
    // here; on failure xmllint's own words are shown.
    EXPECT_EQ(reasons, QString()) << reasons.toStdString();

    EXPECT_EQ(text(root, "/E_Invoice/Header/FileId"), QStringLiteral("DEMO1%1").arg(generatorBefore + 1));
    EXPECT_EQ(text(root, "/E_Invoice/Header/Version"), QStringLiteral("1.11"));
    EXPECT_EQ(texts(root, "/E_Invoice/Header/Test"), QStringList());
    EXPECT_EQ(text(root, "//Invoice/@invoiceId"), nr);
    // The seller's one-line address splits at its comma and its code from
    // its town; the buyer's comes from its parsed parts. Neither party's
    // town carries its code.
    EXPECT_EQ(
        text(root, "//SellerParty/ContactData/LegalAddress/PostalAddress1"), QStringLiteral("Kaupmehe 1"));
    EXPECT_EQ(text(root, "//SellerParty/ContactData/LegalAddress/City"), QStringLiteral("Tallinn"));
    EXPECT_EQ(text(root, "//SellerParty/ContactData/LegalAddress/PostalCode"), QStringLiteral("10114"));
    const QString buyerCode = text(root, "//BuyerParty/ContactData/LegalAddress/PostalCode");
    EXPECT_EQ(buyerCode.size(), 5) << buyerCode.toStdString();
    const QString buyerTown = text(root, "//BuyerParty/ContactData/LegalAddress/City");
    EXPECT_FALSE(buyerTown.isEmpty());
    EXPECT_FALSE(buyerTown.contains(buyerCode)) << buyerTown.toStdString();
    EXPECT_EQ(text(root, "//PaymentInfo/PayToAccount").left(2), QStringLiteral("EE"));
    // 10 x 3.50 and 4 x 12.50 less 10 %, VAT 24 %.
    EXPECT_EQ(texts(root, "//ItemEntry/ItemDetailInfo/ItemPrice"), (QStringList { "3.5", "12.5" }));
    EXPECT_EQ(texts(root, "//ItemEntry/Addition/@addCode"), QStringList { "DSC" });
    EXPECT_EQ(text(root, "//ItemEntry/Addition/AddRate"), QStringLiteral("-10"));
    // The rows come to 35 and 50 - 5 = 45, together 80. The VAT is 19.2 and the total 99.2,
    // written without a closing zero.
    EXPECT_EQ(text(root, "//InvoiceSumGroup/TotalToPay"), QStringLiteral("99.2"));
    EXPECT_EQ(text(root, "/E_Invoice/Footer/TotalNumberInvoices"), QStringLiteral("1"));

    // Logged with the name the run had before the number range.
    const auto rows = log(demo);
    ASSERT_FALSE(rows.isEmpty());
    // Code 6 marks an invoice written to a file; sending to the centre is logged with 7 and the
    // centre's address instead of a name.
    EXPECT_EQ(rows.back()[0].toInt(), 6);
    EXPECT_EQ(rows.back()[1].toString(), docs.path() + QStringLiteral("/e-arved/") + base);
}

TEST_F(LDokEInvoice, TestFilesSayWhatTheyAreInTheMessageTheHeaderAndTheName)
{
    param("E_ARVE_XML_ON_TEST", QString(), 1);
    const int head = plain();
    // The test setting brings up a message of its own besides the question about the folder, which
    // written() answers itself.
    norvic.boxes().answer(QStringLiteral("OK"));
    const pugi::xml_node root = written({ head }, 1);
    EXPECT_TRUE(seen().contains(QStringLiteral("E_ARVE_XML_ON_TEST=1"))) << seen().toStdString();
    EXPECT_EQ(text(root, "/E_Invoice/Header/Test"), QStringLiteral("YES"));
    EXPECT_TRUE(fileName.endsWith(QStringLiteral("_TEST.%1-%1.xml").arg(number(head))))
        << fileName.toStdString();
}

TEST_F(LDokEInvoice, AmountsAreRoundedToTwoDecimalsAndRowsCarryTheirDiscountOrSurcharge)
{
    // One row per rule of the row's addition, with a quantity and a price of
    // more decimals than the file takes.
    const int head = make({ .rows = { { "PRUSS50", 1.2345, 3.14159, 3.88, 3.88 }, { "PRUSS50", 1, 0, 0, -5 },
                                { "LAUD22", 8, 12.5, 100, 90 }, { "LAUD22", 1, 100, 100, 110 } },
        .rounding = 0.02 });
    const pugi::xml_node root = written({ head }, 1);
    EXPECT_EQ(texts(root, "//ItemEntry/ItemDetailInfo/ItemAmount"), (QStringList { "1.23", "1", "8", "1" }));
    EXPECT_EQ(
        texts(root, "//ItemEntry/ItemDetailInfo/ItemPrice"), (QStringList { "3.14", "0", "12.5", "100" }));
    EXPECT_EQ(texts(root, "//ItemEntry/ItemSum"), (QStringList { "3.88", "0", "100", "100" }));

    struct Expected {
        int entry;
        const char *code, *content, *rate, *sum;
    };
    // Row 2 has no rate, since a percentage of a sum of 0 does not exist; a null rate here means
    // that the element itself must be missing. The code and the text follow the side: DSC for a
    // discount, CHR for a surcharge.
    const Expected additions[] = {
        { 2, "DSC", "Soodustus", nullptr, "-5" },
        { 3, "DSC", "Soodustus", "-10", "-10" },
        { 4, "CHR", "Juurdehindlus", "10", "10" },
    };
    EXPECT_EQ(texts(root, "//ItemEntry[1]/Addition"), QStringList()) << "no difference, no addition";
    for (const Expected &e : additions) {
        const std::string at = "//ItemEntry[" + std::to_string(e.entry) + "]/Addition";
        SCOPED_TRACE(at);
        EXPECT_EQ(text(root, (at + "/@addCode").c_str()), QLatin1String(e.code));
        EXPECT_EQ(text(root, (at + "/AddContent").c_str()), QString::fromUtf8(e.content));
        EXPECT_EQ(texts(root, (at + "/AddRate").c_str()), e.rate ? QStringList { e.rate } : QStringList());
        EXPECT_EQ(text(root, (at + "/AddSum").c_str()), QLatin1String(e.sum));
    }
    // 24 % of 90: the row's VAT and total are worked out from its taxable sum.
    EXPECT_EQ(text(root, "//ItemEntry[3]/VAT/VATSum"), QStringLiteral("21.6"));
    EXPECT_EQ(text(root, "//ItemEntry[3]/ItemTotal"), QStringLiteral("111.6"));
    EXPECT_EQ(text(root, "//InvoiceSumGroup/InvoiceSum"), QStringLiteral("198.88"));
    EXPECT_EQ(text(root, "//InvoiceSumGroup/Rounding"), QStringLiteral("0.02"));
    EXPECT_EQ(text(root, "//InvoiceSumGroup/VAT/@vatId"), QStringLiteral("TAX"));
    EXPECT_EQ(text(root, "//Type/@type"), QStringLiteral("DEB"));
    const QString reasons = xmllintReasons(fileName);
    // Where xmllint is missing only the schema check falls away; the checks above have already
    // been made.
    if (!reasons.isNull()) {
        EXPECT_EQ(reasons, QString()) << reasons.toStdString();
    }
}

TEST_F(LDokEInvoice, GoodsComingBackMakeACreditInvoice)
{
    // Two pieces come back at 3.5: net -7, tax -1.68, total -8.68. The type CRE and the minus
    // signs stand side by side in the file.
    const int head = make({ .rows = { { "PRUSS50", -2, 3.5, -7, -7 } }, .credit = true });
    const pugi::xml_node root = written({ head }, 1);
    EXPECT_EQ(text(root, "//Type/@type"), QStringLiteral("CRE"));
    // Amounts keep the document's own sign.
    EXPECT_EQ(text(root, "//InvoiceSumGroup/TotalToPay"), QStringLiteral("-8.68"));
    const QString reasons = xmllintReasons(fileName);
    if (!reasons.isNull()) {
        EXPECT_EQ(reasons, QString()) << reasons.toStdString();
    }
}

TEST_F(LDokEInvoice, OnlyConfirmedInvoicesNotPaidAtOnceAreWrittenAndNothingElseIsLeftBehind)
{
    // A payment term with MAKSE_VIIS above 0 counts as paid at once, and an invoice with it gets
    // no e-invoice.
    const int card = value(QStringLiteral("SELECT FIRST 1 MAKSE_T_ID FROM MAKSE_T WHERE MAKSE_VIIS > 0"));
    ASSERT_GT(card, 0);
    const int first = plain(), second = plain(customers[1]);
    const int unconfirmed = make({ .rows = { { "PRUSS50", 1, 3.5, 3.5, 3.5 } }, .confirm = false });
    const int byCard = make({ .rows = { { "PRUSS50", 1, 3.5, 3.5, 3.5 } }, .term = card });
    // The two unsuitable invoices stand between the good ones in the list, which shows that the
    // run passes over them and goes on. The return value counts only those written.
    const pugi::xml_node root = written({ first, unconfirmed, byCard, second }, 2);
    EXPECT_EQ(texts(root, "//Invoice/@invoiceId"),
        (QStringList { QString::number(number(first)), QString::number(number(second)) }));
    EXPECT_TRUE(fileName.endsWith(QStringLiteral(".%1-%2.xml").arg(number(first)).arg(number(second))));
    for (int left : { unconfirmed, byCard })
        EXPECT_TRUE(log(left).isEmpty());

    // A list with nothing suitable writes nothing, logs nothing and names no
    // file.
    QString none;
    EXPECT_EQ(run(1, { unconfirmed, byCard }, none), 0);
    // The writer may leave a name in the variable even when it wrote nothing, so a filled name is
    // accepted as long as no such file exists.
    EXPECT_TRUE(none.isEmpty() || !QFileInfo::exists(none)) << none.toStdString();
    QString empty;
    EXPECT_EQ(warehouse::WriteLDokEInvoices(list({ -1 }), 1, empty, nullptr, true), 0);
}

TEST_F(LDokEInvoice, TheSellersAddressesAreWrittenAsTheCompanyHasThemAndNoneStopsTheRun)
{
    // The company's row lies in the common database, where the signed-in
    // accountant changes it as the company card does; it gets its address
    // back whatever happens.
    const auto own = [&](const QString &set) {
        // The helper sql() works in the company's database, so the common one needs a transaction
        // of its own here.
        db::Transaction t(&dmTolvarMainData->dbMainData);
        t.StartTransaction();
        db::SqlStatement s(&t);
        s.setSQL(QStringLiteral("UPDATE FIRMAD_VIEW SET %1 WHERE FIR_KOOD = 'DEMO1'").arg(set));
        s.ExecQuery();
        t.Commit();
    };
    // The row is shared by the tests of the run, so the address must come back also when a check
    // fails or an exception leaves the test.
    const auto back = rtl::onScopeExit(
        [&] { own(QStringLiteral("AADR = 'Kaupmehe 1, 10114 Tallinn', POSTAADR = NULL")); });
    own(QStringLiteral("AADR = NULL, POSTAADR = 'Posti 5, Tartu, 50001'"));
    const int head = plain();
    const pugi::xml_node root = written({ head }, 1);
    EXPECT_EQ(texts(root, "//SellerParty/ContactData/LegalAddress"), QStringList());
    EXPECT_EQ(text(root, "//SellerParty/ContactData/MailAddress/City"), QStringLiteral("Tartu"));
    EXPECT_EQ(text(root, "//SellerParty/ContactData/MailAddress/PostalCode"), QStringLiteral("50001"));

    // The first pair has neither address. The second has no comma, so the splitter finds no city
    // in it, and the writer refuses it instead of writing an address without a town.
    const std::pair<const char *, const char *> refused[] = {
        { "AADR = NULL, POSTAADR = NULL", "Kohustuslik täita: oma firma aadress" },
        { "AADR = 'Kaupmehe 1 Tallinn', POSTAADR = NULL",
            "'Kaupmehe 1 Tallinn' ei ole e-arve jaoks sobival kujul (aadressiosad ei eristu)" },
    };
    for (const auto &[set, message] : refused) {
        SCOPED_TRACE(set);
        own(QLatin1String(set));
        QString name;
        try {
            run(1, { head }, name);
            ADD_FAILURE() << "no error";
        } catch (const EAppError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(message));
        }
        // The single entry comes from the successful run above; a refused run adds none.
        EXPECT_EQ(log(head).size(), 1) << "only the first run's row";
    }
}

TEST_F(LDokEInvoice, AnInvoiceNumberOfAnyLettersStillGivesAFileTheSchemaTakes)
{
    // A euro sign, a tab and a Cyrillic letter: the payment text of the
    // schema takes none of them, the invoice number all.
    const int head = plain();
    sql(QStringLiteral("UPDATE L_DOK_HEAD SET DOK_TEG_NR = 'A\u20AC1' || ASCII_CHAR(9) || '\u04162' "
                       "WHERE L_DOK_HEAD_ID = %1")
            .arg(head));
    const pugi::xml_node root = written({ head }, 1);
    // The euro sign becomes EUR, and the tab and the Cyrillic letter each become a space. That is
    // why two spaces stand between 1 and 2.
    EXPECT_EQ(text(root, "//PaymentInfo/PaymentDescription"), QStringLiteral("Arve AEUR1  2"));
    EXPECT_EQ(text(root, "//InvoiceInformation/InvoiceNumber"), QStringLiteral("A\u20AC1\t\u04162"));
    EXPECT_EQ(text(root, "//PaymentInfo/PaymentId"), QStringLiteral("A\u20AC1\t\u04162"));
    EXPECT_EQ(log(head).size(), 1);
    const QString reasons = xmllintReasons(fileName);
    if (!reasons.isNull()) {
        EXPECT_EQ(reasons, QString()) << reasons.toStdString();
    }
}

TEST_F(LDokEInvoice, AnInvoiceWithNoRowForTheFileIsRefusedAndNothingIsWritten)
{
    // A row without a sum is a text line of the print, not an item.
    const int head = make({ .rows = {}, .confirm = false });
    sql(QStringLiteral("INSERT INTO L_DOK_READ (L_DOK_HEAD_ID, REA_NR, LISASTR) VALUES (%1, 1, 'Tekst')")
            .arg(head));
    ASSERT_EQ(value(QStringLiteral("EXECUTE PROCEDURE POST_L_DOK(%1)").arg(head)), 0);
    const int good = plain();
    norvic.boxes().whenever(QStringLiteral("Kinnita"), QStringLiteral("OK"));
    QString name;
    try {
        // The good invoice comes first in the list and is still not written: one invoice without
        // items stops the whole run, with no file and no log entry for either.
        run(1, { good, head }, name);
        ADD_FAILURE() << "no error";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("Arvel nr %1 ei ole ühtegi rida, mis läheks e-arvele: e-arvet ei koostatud")
                .arg(number(head)));
    }
    for (int left : { good, head })
        EXPECT_TRUE(log(left).isEmpty());
    EXPECT_TRUE(QDir(docs.path() + QStringLiteral("/e-arved")).entryList(QDir::Files).isEmpty());
}

TEST_F(LDokEInvoice, RandomTextsOfAnInvoiceAreRefusedOrGiveAFileTheSchemaTakes)
{
    // The invoice's number, explanation and row text, as a user may type or
    // an import may bring them.
    const int head = plain();
    // This name and the counter named written below hide the fixture's members of the same names.
    // The test needs neither: it calls run() itself and leaves the reading of the file to the
    // helper.
    const QString file = docs.path() + QStringLiteral("/juhuslik.xml");
    norvic.boxes().whenever(QStringLiteral("Kinnita"), QStringLiteral("OK"));
    int written = 0, refused = 0;
    // The seeds are fixed, so every run of the test uses the same texts, and the trace names the
    // seed that failed.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        testsupport::HostileTexts random(seed);
        {
            db::Transaction t(&dmTolvarMainData->dbFirma);
            t.StartTransaction();
            db::SqlStatement s(&t);
            // The texts are bound as parameters, since random ones may hold quotes or percent
            // signs that would break a statement put together with arg(). The block ends before
            // the run, with the change committed.
            s.setSQL(QStringLiteral(
                "UPDATE L_DOK_HEAD SET DOK_TEG_NR = :N, SELGITUS = :S WHERE L_DOK_HEAD_ID = :H"));
            s.ParamByName(QStringLiteral("N")).setValue(random.text().left(25));
            s.ParamByName(QStringLiteral("S")).setValue(random.text(60).left(100));
            s.ParamByName(QStringLiteral("H")).setValue(head);
            s.ExecQuery();
            s.setSQL(QStringLiteral("UPDATE L_DOK_READ SET LISASTR = :L WHERE L_DOK_HEAD_ID = :H"));
            s.ParamByName(QStringLiteral("L")).setValue(random.text(40).left(100));
            s.ParamByName(QStringLiteral("H")).setValue(head);
            s.ExecQuery();
            t.Commit();
        }
        const bool wrote = testsupport::expectRefusedOrXml(
            [&] {
                // A fresh copy for each seed, because run() may change the name it is given. Being
                // filled in, it sends the output to the one path the helper looks at.
                QString name = file;
                run(1, { head }, name);
            },
            file, schemaFile());
        (wrote ? written : refused) += 1;
        if (HasFailure()) break;
    }
    if (!HasFailure()) {
        // Both outcomes must come up more than five times in the 40 seeds. Otherwise a writer that
        // refused everything, or texts that were too tame, would pass unnoticed.
        EXPECT_GT(written, 5);
        EXPECT_GT(refused, 5);
    }
}

TEST_F(LDokEInvoice, BuyersWithoutABankAccountAreAskedAboutOnceAndCancelStopsTheRun)
{
    param("E_ARVE_XML_PART_PANGAKONTO_NOUTAV", QString(), 1);
    const int noAccount = partner("KONTOTA", "Kontota Klient", "'12345678'");
    // Two invoices of the same buyer show whether the question comes once per buyer or once per
    // invoice; the third belongs to a customer who stays in the file.
    const int a = plain(noAccount), b = plain(noAccount), good = plain();

    norvic.boxes().whenever(QStringLiteral("Kinnita"), QStringLiteral("OK"));
    norvic.boxes().answer(QStringLiteral("Loobu"));
    QString name;
    // Cancel ends the run with db::Abort rather than a message, and takes the good invoice with
    // it.
    EXPECT_THROW(run(1, { a, b, good }, name), db::Abort);
    EXPECT_TRUE(log(good).isEmpty());
    // A folder that was never made also gives an empty list, so this holds whether or not the run
    // came as far as making it.
    EXPECT_TRUE(QDir(docs.path() + QStringLiteral("/e-arved")).entryList(QDir::Files).isEmpty());

    // The question of the cancelled run is forgotten, so that the count below covers only the
    // second run.
    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("OK"));
    const pugi::xml_node root = written({ a, b, good }, 1);
    EXPECT_EQ(texts(root, "//Invoice/@invoiceId"), QStringList { QString::number(number(good)) });
    QStringList asked;
    for (const road::SeenBox &box : norvic.boxes().seen())
        if (box.text.contains(QStringLiteral("partneri pangakonto määramata")))
            asked << QString(box.text).remove(QLatin1Char('\r'));
    // One question for two invoices. Carriage returns were taken out first, so the text compares
    // with plain line ends.
    EXPECT_EQ(asked,
        QStringList { QStringLiteral(
            "Kontota Klient: partneri pangakonto määramata!\n\nJätame sellised partnerid vahele?") });
}

TEST_F(LDokEInvoice, ABuyerWithoutARegistryCodeIsLeftOutAfterTheQuestion)
{
    // The setting about bank accounts is off here, so the question that comes is about the
    // registry code alone.
    const int noCode = plain(partner("KOODITA", "Kooditu Klient", "NULL"));
    norvic.boxes().whenever(QStringLiteral("Kinnita"), QStringLiteral("OK"));
    norvic.boxes().answer(QStringLiteral("OK"));
    QString name;
    // The buyer was the only one, so after OK there is nothing left to write and the count is 0.
    EXPECT_EQ(run(1, { noCode }, name), 0);
    EXPECT_TRUE(seen().contains(QStringLiteral("Kooditu Klient: partneri reg.nr määramata!")))
        << seen().toStdString();
}

TEST_F(LDokEInvoice, AFileIdLongerThanTheHeaderTakesIsRefusedBeforeAnythingIsWrittenOrSent)
{
    OperatorStandIn server;
    server.setAnswer(QStringLiteral("EInvoice"), accepted());
    centre(server);
    const int head = plain();
    // DEMO1 and sixteen digits; the generator goes back afterwards, for the
    // other tests of the run.
    const QString far = QStringLiteral("1000000000000000");
    // A generator does not go back with a transaction, so the way back is a second step of the
    // same size downwards. That keeps the numbers taken meanwhile. The id becomes 5 + 16 = 21
    // characters, one over the limit of 20.
    sql(QStringLiteral("SELECT GEN_ID(GEN_E_ARVE_XML_FILE_ID, %1) FROM RDB$DATABASE").arg(far));
    const auto back = rtl::onScopeExit([&] {
        sql(QStringLiteral("SELECT GEN_ID(GEN_E_ARVE_XML_FILE_ID, -%1) FROM RDB$DATABASE").arg(far));
    });
    // Writing and sending share the header, so both modes must refuse. No answer to the folder
    // question is prepared: the refusal comes before it, and the folder is still missing at the
    // end.
    for (int mode : { 1, 3 }) {
        SCOPED_TRACE(mode);
        QString name;
        try {
            run(mode, { head }, name);
            ADD_FAILURE() << "no error";
        } catch (const EAppError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("on pikem kui 20 märki")))
                << e.message().toStdString();
        }
    }
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(log(head).isEmpty());
    EXPECT_FALSE(QDir(docs.path() + QStringLiteral("/e-arved")).exists());
}

TEST_F(LDokEInvoice, TwoInvoicesGoToTheCentreInOneRequestWithTheirPdfs)
{
    OperatorStandIn server;
    server.setAnswer(QStringLiteral("EInvoice"), accepted());
    centre(server);
    // With a phrase and an address set the mode is 3, the same number that is then passed to
    // run().
    EXPECT_EQ(warehouse::ComputeEInvoiceSendMode(), 3);
    const int first = plain(), second = plain(customers[1]);
    QString name;
    EXPECT_EQ(run(3, { first, second }, name), 2);
    ASSERT_EQ(server.requests().size(), 1);
    const QByteArray body = server.last(QStringLiteral("EInvoice")).body;
    pugi::xml_document sent;
    ASSERT_TRUE(sent.load_buffer(body.constData(), size_t(body.size())));
    const pugi::xml_node request = sent.document_element();
    // pugixml treats a prefix as part of the name, so local-name() is used to find the elements
    // whatever prefix they are written with.
    EXPECT_EQ(
        text(request, "//*[local-name()='EInvoiceRequest']/@authPhrase"), QStringLiteral("salajane-fraas-7"));
    // The company's own phrase: no operator mark.
    EXPECT_EQ(
        texts(request, "//*[local-name()='EInvoiceRequest']/@*[local-name()='operator']"), QStringList());
    EXPECT_EQ(texts(request, "//*[local-name()='E_Invoice']/*[local-name()='Invoice']").size(), 2);
    const QStringList ids = { QString::number(number(first)), QString::number(number(second)) };
    EXPECT_EQ(texts(request, "//*[local-name()='PdfAttachment']/@*[local-name()='invoiceId']"), ids);
    // The attachment is base64 text; once decoded it must begin with the mark of a PDF file.
    for (const QString &pdf : texts(request, "//*[local-name()='PdfAttachment']"))
        EXPECT_TRUE(QByteArray::fromBase64(pdf.toLatin1()).startsWith("%PDF"));
    EXPECT_EQ(
        texts(request,
            "//*[local-name()='Extension'][@extensionId='SoftwareId']/*[local-name()='InformationContent']"),
        (QStringList { "TLV", "TLV" }));
    for (int head : { first, second }) {
        const auto rows = log(head);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0][0].toInt(), 7);
        EXPECT_EQ(rows[0][1].toString(), server.url());
    }
    // The PDFs gathered for the request are let go after a successful sending and cannot slip into
    // the next one.
    EXPECT_EQ(warehouse::PendingEInvoicePdfAttachments(), 0);

    // An operator's phrase marks the request and asks the centre to take
    // the invoices as sent.
    road::ownerCompanySql(QStringLiteral("DELETE FROM SETUP_PARAMS WHERE PARAM_NAME = 'EAK_ERP_AUTH'"));
    param(eakerp::kOperatorAuth, QStringLiteral("raamatupidaja-fraas"));
    EXPECT_EQ(run(3, { first }, name), 1);
    const QByteArray again = server.last(QStringLiteral("EInvoice")).body;
    ASSERT_TRUE(sent.load_buffer(again.constData(), size_t(again.size())));
    EXPECT_EQ(
        text(sent.document_element(), "//*[local-name()='EInvoiceRequest']/@*[local-name()='operator']"),
        QStringLiteral("YES"));
    EXPECT_EQ(text(sent.document_element(),
                  "//*[local-name()='Extension'][@extensionId='eakStatusAfterImport']/"
                  "*[local-name()='InformationContent']"),
        QStringLiteral("SENT"));

    // Without one of its own the company takes the operator's phrase its
    // chart keeps in the common database, which a list of the chart's
    // parameters shows only as a mark.
    road::ownerCompanySql(
        QStringLiteral("DELETE FROM SETUP_PARAMS WHERE PARAM_NAME = 'EAK_ERP_OPERATOR_AUTH'"));
    const QString chart = dmTolvarMainData->ChartId.trimmed();
    const auto chartPhrase = [&](const QString &sql) { road::ownerCommonSql(sql.arg(chart)); };
    chartPhrase(QStringLiteral("UPDATE OR INSERT INTO YLD_PARAMS (PARAM_NAME, KPLAAN_ID, PARAM_STR_VALUE) "
                               "VALUES ('EAK_ERP_OPERATOR_AUTH', '%1', 'kaardi-fraas') "
                               "MATCHING (PARAM_NAME, KPLAAN_ID)"));
    // TearDown clears only the company's settings. This row lies in the common database and would
    // otherwise give later tests a phrase they did not set.
    const auto cleanup = rtl::onScopeExit([&] {
        chartPhrase(QStringLiteral(
            "DELETE FROM YLD_PARAMS WHERE PARAM_NAME = 'EAK_ERP_OPERATOR_AUTH' AND KPLAAN_ID = '%1'"));
    });
    // The last deletion and the chart's phrase both went past param(), so the flag is lowered by
    // hand.
    dmTolvarMainData->CompanyOnceFlag = false;
    // The list shows the mark, while the request below carries the real phrase: the sender reads
    // it by another way than this one.
    EXPECT_EQ(dmTolvarMainData->Params->GetYldParam(QLatin1String(eakerp::kOperatorAuth), chart),
        QStringLiteral("********"));
    EXPECT_EQ(run(3, { first }, name), 1);
    const QByteArray fromChart = server.last(QStringLiteral("EInvoice")).body;
    ASSERT_TRUE(sent.load_buffer(fromChart.constData(), size_t(fromChart.size())));
    EXPECT_EQ(text(sent.document_element(), "//*[local-name()='EInvoiceRequest']/@authPhrase"),
        QStringLiteral("kaardi-fraas"));
}

TEST_F(LDokEInvoice, ARefusalOrAFaultOfTheCentreLogsNothingAndHidesThePhrase)
{
    const QString phrase = QStringLiteral("salajane-fraas-7");
    // Both answers repeat the phrase in their text, as a centre might. The expected messages have
    // *** in its place, with the rest of the answer kept.
    const struct {
        const char *name;
        operatorstandin::Answer answer;
        const char *shown;
    } cases[] = {
        { "refused",
            operatorstandin::Reply("<erp:EInvoiceResponse><erp:ErrorCode>12</erp:ErrorCode><erp:Message>Vale "
                                   "fraas salajane-fraas-7</erp:Message></erp:EInvoiceResponse>"),
            "E-arvekeskus lükkas e-arved tagasi: Vale fraas *** (veakood 12)" },
        { "fault", operatorstandin::Fault(QStringLiteral("Sisemine viga, fraas salajane-fraas-7")),
            "Sisemine viga, fraas ***" },
    };
    // One invoice serves all the cases, since a failed sending leaves nothing in its log.
    const int head = plain();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OperatorStandIn server;
        server.setAnswer(QStringLiteral("EInvoice"), c.answer);
        centre(server, phrase);
        QString name;
        try {
            run(3, { head }, name);
            ADD_FAILURE() << "no error";
        } catch (const EAppError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.shown));
            EXPECT_FALSE(e.message().contains(phrase));
        }
        EXPECT_EQ(server.requests().size(), 1);
        EXPECT_TRUE(log(head).isEmpty());
        // The attachments are let go on the failing path too, where run() leaves by an exception.
        EXPECT_EQ(warehouse::PendingEInvoicePdfAttachments(), 0);
    }

    // The phrase never goes over plain http to another machine: the address
    // is refused before anything is sent.
    param(eakerp::kUrl, QStringLiteral("http://e-arvekeskus.example/erp"));
    QString name;
    try {
        run(3, { head }, name);
        ADD_FAILURE() << "no error";
    } catch (const EAppError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("127.0.0.1"))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(phrase));
    }
    EXPECT_TRUE(log(head).isEmpty());
}

TEST_F(LDokEInvoice, TheSendModeIsKnownOncePerCompanyUntilTheSettingsChange)
{
    QString caption;
    // Whatever mode was found while the program started is dropped, so the first question is
    // answered from the settings as SetUp left them: none, and so 0. The caption is filled in even
    // then.
    dmTolvarMainData->CompanyOnceFlag = false;
    EXPECT_EQ(warehouse::GetEInvoiceSendMode(caption), 0);
    EXPECT_EQ(caption, QStringLiteral("Saada e-Arvekeskus ERP kaudu"));
    // Written without param(), which would lower the flag and hide the very thing tested: the
    // answer kept from the first call.
    road::ownerCompanySql(QStringLiteral(
        "UPDATE OR INSERT INTO SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_STR_VALUE) VALUES (NEXT "
        "VALUE FOR PARAM_ID_GEN, 'EAK_ERP_AUTH', 'fraas-1234') MATCHING (PARAM_NAME)"));
    road::ownerCompanySql(QStringLiteral(
        "UPDATE OR INSERT INTO SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_STR_VALUE) VALUES (NEXT "
        "VALUE FOR PARAM_ID_GEN, 'EAK_ERP_URL', 'https://127.0.0.1:1/erp') MATCHING (PARAM_NAME)"));
    EXPECT_EQ(warehouse::GetEInvoiceSendMode(caption), 0) << "kept until the settings are checked";
    // This is the step that notices the changed settings; only after it does the mode go from 0 to
    // 3.
    dmLaduMainData->CheckLookupVersions(false);
    EXPECT_EQ(warehouse::GetEInvoiceSendMode(caption), 3);
}

TEST(EInvoiceAddress, AOneLineAddressSplitsIntoTheFilesParts)
{
    // An item of exactly five digits is the code and wins over one written with the town, which
    // then stays as it is. Of the other items the last is the city and the one before it the
    // second part; anything earlier stays together in the first. So "Talu, Küla, Vald, 123456"
    // gives "Talu, Küla", "Vald" and the city "123456". Empty items are dropped.
    const struct {
        const char *address, *part1, *part2, *city, *code;
    } cases[] = {
        { "Pikk 1, Kesklinn, Harjumaa, 10123", "Pikk 1", "Kesklinn", "Harjumaa", "10123" },
        { "Pikk 1, Tallinn, 10123", "Pikk 1", "", "Tallinn", "10123" },
        { "Pikk 1, 10123", "Pikk 1", "", "", "10123" },
        // The code written with the town, before or after it.
        { "Kaupmehe 1, 10114 Tallinn", "Kaupmehe 1", "", "Tallinn", "10114" },
        { "Pikk 1, Kesklinn, Tartu 50001", "Pikk 1", "Kesklinn", "Tartu", "50001" },
        { "Pikk 1, Kesklinn, 10123, 10114 Tallinn", "Pikk 1", "Kesklinn", "10114 Tallinn", "10123" },
        { "10114 Tallinn", "10114 Tallinn", "", "", "" },
        { "Pikk 1,  Tartu ", "Pikk 1", "", "Tartu", "" },
        // Only commas split; no city without one.
        { " Pikk 1 Tallinn ", " Pikk 1 Tallinn ", "", "", "" },
        // A code that stands before the city is still the code, and the
        // item before it is the second part.
        { "Pikk 1, Kesklinn, 10123, Tallinn", "Pikk 1", "Kesklinn", "Tallinn", "10123" },
        // Six digits are no postal code; the first item is never the second
        // part.
        { "Talu, Küla, Vald, 123456", "Talu, Küla", "Vald", "123456", "" },
        { "A, , B, C", "A", "B", "C", "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        QString p1, p2, city, code;
        warehouse::SplitEInvoiceAddress(QString::fromUtf8(c.address), p1, p2, city, code);
        EXPECT_EQ(p1, QString::fromUtf8(c.part1));
        EXPECT_EQ(p2, QString::fromUtf8(c.part2));
        EXPECT_EQ(city, QString::fromUtf8(c.city));
        EXPECT_EQ(code, QString::fromUtf8(c.code));
    }
}

TEST(EInvoiceNumber, AmountsHaveAtMostTwoDecimalsAndAPoint)
{
    // A half is rounded away from zero: 0.125, which a double holds exactly, gives 0.13. A value
    // that rounds to nothing loses its minus sign, and large numbers get neither separators nor an
    // exponent.
    const std::pair<double, const char *> cases[] = { { 12.5, "12.5" }, { 100.0, "100" }, { 0.125, "0.13" },
        { -5, "-5" }, { -0.001, "0" }, { 1234567.891, "1234567.89" } };
    for (const auto &[value, shown] : cases)
        EXPECT_EQ(warehouse::EInvoiceNumber(value), QLatin1String(shown)) << value;
}

// A row's addition against its sum: a difference the file would show as 0
// is none, and a row of no sum has a side but no rate.
TEST(EInvoiceItemFigures, TheAdditionItsSideAndRateAndTheRowsVat)
{
    // What is expected of one row. The flag surcharge tells the side, true for a surcharge and
    // false for a discount; the rate is empty when there is no sum to take a percentage of.
    struct Case {
        double sum, discounted;
        bool addition, surcharge;
        std::optional<double> rate;
    };
    // 100.004 differs by 0.004, which two decimals show as 0, so there is no addition, yet side
    // and rate are still given. For -50 and -40 the difference is +10 but the rate 10 / -50 = -20
    // %, and the side follows the rate. With a sum of 0 it follows the difference.
    const Case cases[] = {
        { 100, 90, true, false, -10 }, { 100, 110, true, true, 10 }, { 100, 100.004, false, true, 0.004 },
        { 0, -5, true, false, std::nullopt }, { 0, 5, true, true, std::nullopt },
        { -50, -40, true, false, -20 }, // less taken back is a discount of the return
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sum << " -> " << c.discounted);
        // The arguments are the sum, the discounted sum, the VAT percentage and the taxable sum.
        // The last is given as the discounted sum here, which is why the total can be checked as
        // 1.22 times that.
        const warehouse::TEInvoiceItemSums f
            = warehouse::EInvoiceItemFigures(c.sum, c.discounted, 22, c.discounted);
        EXPECT_EQ(f.addition, c.addition);
        EXPECT_EQ(f.surcharge, c.surcharge);
        // ASSERT, because the lines below read the value, which is allowed only when there is one.
        ASSERT_EQ(f.additionRate.has_value(), c.rate.has_value());
        if (c.rate) {
            // A tolerance is needed since 100.004 - 100 is not exactly 0.004 in binary.
            EXPECT_NEAR(*f.additionRate, *c.rate, 1e-9);
        }
        EXPECT_DOUBLE_EQ(f.difference, c.discounted - c.sum);
        EXPECT_DOUBLE_EQ(f.total, c.discounted * 1.22);
    }
    // The VAT is of the taxable sum, which a row may hold below its sum.
    const warehouse::TEInvoiceItemSums partly = warehouse::EInvoiceItemFigures(100, 100, 24, 50);
    // 24 % of the taxable 50 is 12, and it is added to the full discounted sum: 100 + 12 = 112,
    // not 50 + 12.
    EXPECT_DOUBLE_EQ(partly.vatSum, 12);
    EXPECT_DOUBLE_EQ(partly.total, 112);
}

} // namespace
} // namespace ldokeinvoicetest
