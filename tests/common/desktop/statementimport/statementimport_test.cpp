/*
 * Runs whole imports of bank statements against a company database and compares the messages,
 * session rows, statement lines and entries that result. Before each test the built camt.053
 * library is stored in the common database, from where the import loads it; run() then gives a
 * fresh desktop a file and the number of an import definition. The definition decides whether
 * transactions land in the statement table or become entries directly. A second library, which
 * repeats whatever its text file says, supplies values that no real statement would carry. The
 * last test posts stored lines in bulk through a desktop that writes the entry number back to its
 * line.
 */
#include "common/dbcore/generalchart.h"
#include "common/dbcore/maindata.h"
#include "common/desktop/importlibrary.h"
#include "common/desktop/importsession.h"
#include "common/desktop/kannedesktop.h"
#include "common/docdesc/descbuilders.h"
#include "common/finders/otsija.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/tablesql.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTime>

namespace
{

// The bank posting: the bank account debited and sales credited with the
// line's amount, on the line's date, explained by the line's explanation.
QByteArray PankDesc()
{
    // Both rows take their amount from SUMMA, so the entry balances by itself: a line of 8.85
    // gives 8.85 in debit on 1000 and 8.85 in credit on 3000. The variables are named like the
    // columns of the statement table, which LinePoster uses to find their values.
    ContDesc desc;
    desc.Name = QStringLiteral("Pank");
    desc.Header.KandeKuupVar = QStringLiteral("TEHINGU_KUUP");
    desc.Header.KandeSelgitus = QStringLiteral("<#SELGITUS#>");
    desc.Header.DefVal = QStringLiteral("EUR");
    ContVarGroup *head = AddGroup(desc, HeaderGroupName);
    AddVar(*head, QStringLiteral("TEHINGU_KUUP"), vtDate);
    AddVar(*head, QStringLiteral("SUMMA"), vtFloat);
    AddVar(*head, QStringLiteral("SELGITUS"), vtText);
    AddRow(*head, QStringLiteral("Pank"), QStringLiteral("1000"))->Dsumma = QStringLiteral("SUMMA");
    AddRow(*head, QStringLiteral("Müük"), QStringLiteral("3000"))->Ksumma = QStringLiteral("SUMMA");
    return desc.SaveToBytes();
}

// Without the environment variable the path is just "/" and the name. No such file is expected
// there, so the tests that need samples are skipped and do not fail.
QString Sample(const char *name)
{
    return qEnvironmentVariable("TOLVAR_FORMATS_DIR") + QLatin1Char('/') + QLatin1String(name);
}

// A statement S1 of the company's own account with the given entries.
QByteArray Camt(const char *entries)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\">\n"
                      "<BkToCstmrStmt><GrpHdr><MsgId>M1</MsgId></GrpHdr>\n"
                      "<Stmt><Id>S1</Id><CreDtTm>2024-03-05T10:00:00</CreDtTm>\n"
                      "<Acct><Id><IBAN>NL26VAYB8060476890</IBAN></Id><Ccy>EUR</Ccy></Acct>\n")
        + entries + "</Stmt></BkToCstmrStmt></Document>\n";
}

// An entry of 30.00 paid in as two transactions of two payers.
const char *const BatchEntry
    = "<Ntry><Amt Ccy=\"EUR\">30.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts>BOOK</Sts>"
      "<BookgDt><Dt>2024-03-04</Dt></BookgDt><AcctSvcrRef>B77</AcctSvcrRef>"
      "<NtryDtls><Btch><NbOfTxs>2</NbOfTxs></Btch>"
      "<TxDtls><Refs><EndToEndId>E1</EndToEndId></Refs>"
      "<AmtDtls><TxAmt><Amt Ccy=\"EUR\">20.00</Amt></TxAmt></AmtDtls>"
      "<RltdPties><Dbtr><Nm>Mõisa Õun OÜ</Nm></Dbtr><DbtrAcct><Id><IBAN>EE382200221020145685</IBAN></Id>"
      "</DbtrAcct></RltdPties><RmtInf><Strd><CdtrRefInf><Ref>1234561</Ref></CdtrRefInf></Strd></RmtInf>"
      "</TxDtls>"
      "<TxDtls><Refs><EndToEndId>NOTPROVIDED</EndToEndId></Refs>"
      "<AmtDtls><TxAmt><Amt Ccy=\"EUR\">10.00</Amt></TxAmt></AmtDtls>"
      "<RltdPties><Dbtr><Nm>Žürii AS</Nm></Dbtr></RltdPties><RmtInf><Ustrd>arve 5</Ustrd>"
      "<Ustrd>ja 6</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>\n";

// A macro and not a function, because GTEST_SKIP returns from the function it stands in; inside a
// helper it would leave the test running.
#define REQUIRE_SAMPLE(name)                                                                                 \
    if (!QFile::exists(Sample(name))) GTEST_SKIP() << "no " << name << " in TOLVAR_FORMATS_DIR"

// Company STI: bank 1000, sales 3000, the own account of the samples, the
// bank kind PANK, and import definitions over the statement library:
//   1 statement table, type P_544 without a kind;
//   2 entries, type P_544 of kind PANK;
//   3 statement table, incoming lines by pattern, outgoing ones of a kind
//     without a description;
//   4 statement table, a default kind for outgoing lines only;
//   5 statement table over the tests' own library, every line.
class StatementImport : public companytest::CompanySuite<StatementImport>
{
public:
    // Kind PANK points to the posting description stored under number 1, while TYHI has 0 and so
    // cannot be posted. The pattern X/Y/Z of definition 4 fits no line of the samples, which makes
    // all their codes unknown to it. The definitions name their libraries by id only; the library
    // rows are written later, by SetUp or by the test.
    static void makeCompanies()
    {
        commonSql(QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'euro')"));
        addCompany({ .code = QStringLiteral("STI"),
            .file = QStringLiteral("sti.fdb"),
            .seed = {
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1000', 'Pank', 0)",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('3000', 'Müük', 0)",
                "INSERT INTO PANGAD (PANK_ID, PANGA_NIMI, RIIGI_KOOD) VALUES (1, 'Vayb', 'NL')",
                "INSERT INTO PANGAKONTO_LIIK (PK_LIIK_KOOD, PK_LIIK_NIMI) VALUES ('ARV', 'Arvelduskonto')",
                "INSERT INTO PANGAKONTOD (PKONTO_ID, IBAN, IBAN_IMP, PANK_ID, PK_LIIK_KOOD) VALUES (1, "
                "'NL26VAYB8060476890', 'NL26VAYB8060476890', 1, 'ARV')",
                "INSERT INTO KONTEERINGUD (KONT_ID, KONT_SISU, KONTO_NIMI) VALUES (1, "
                    + testsupport::hexLiteral(PankDesc()) + ", 'Pank')",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, KONT_ID, KONT_OMA, RES_OPT) VALUES ('PANK', 1, 2, 4)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, KONT_ID, KONT_OMA) VALUES ('TYHI', 0, 0)",
                "INSERT INTO IMP_DEFS (IMP_DEF_ID, IMP_DEF_NIMI, DLL_ID, PVV_VAHETABEL) VALUES (1, 'Camt "
                "vahetabel', 'CAMT', 1)",
                "INSERT INTO IMP_TEHINGUD (IMP_TEH_ID, IMP_DEF_ID, SYS_NIMI) VALUES (1, 1, 'P_544')",
                "INSERT INTO IMP_DEFS (IMP_DEF_ID, IMP_DEF_NIMI, DLL_ID, PVV_VAHETABEL) VALUES (2, 'Camt "
                "kanded', 'CAMT', 0)",
                "INSERT INTO IMP_TEHINGUD (IMP_TEH_ID, IMP_DEF_ID, SYS_NIMI, TEH_LIIK_KOOD) VALUES (2, 2, "
                "'P_544', 'PANK')",
                "INSERT INTO IMP_DEFS (IMP_DEF_ID, IMP_DEF_NIMI, DLL_ID, PVV_VAHETABEL) VALUES (3, 'Camt "
                "poolik', 'CAMT', 1)",
                "INSERT INTO IMP_TEHINGUD (IMP_TEH_ID, IMP_DEF_ID, SYS_NIMI) VALUES (3, 3, '*/*/*/C')",
                "INSERT INTO IMP_TEHINGUD (IMP_TEH_ID, IMP_DEF_ID, SYS_NIMI, TEH_LIIK_KOOD) VALUES (4, 3, "
                "'*/*/*/D', 'TYHI')",
                "INSERT INTO IMP_DEFS (IMP_DEF_ID, IMP_DEF_NIMI, DLL_ID, PVV_VAHETABEL) VALUES (4, 'Camt "
                "vaikimisi', 'CAMT', 1)",
                "INSERT INTO IMP_TEHINGUD (IMP_TEH_ID, IMP_DEF_ID, SYS_NIMI) VALUES (5, 4, 'X/Y/Z')",
                "INSERT INTO IMP_TEHINGUD (IMP_TEH_ID, IMP_DEF_ID, SYS_NIMI, TEH_LIIK_KOOD) VALUES (6, 4, "
                "'!/!/!/D', 'PANK')",
                "INSERT INTO IMP_DEFS (IMP_DEF_ID, IMP_DEF_NIMI, DLL_ID, PVV_VAHETABEL) VALUES (5, 'Read', "
                "'RIDA', 1)",
                "INSERT INTO IMP_TEHINGUD (IMP_TEH_ID, IMP_DEF_ID, SYS_NIMI) VALUES (7, 5, '*/*/*')",
            } });
    }

protected:
    void SetUp() override
    {
        boxes = std::make_unique<ui::ScriptedScope>();
        ASSERT_NO_FATAL_FAILURE(CompanySuite::SetUp());
        library = testsupport::readAll(testsupport::builtFile("TEST_CAMT_LIBRARY"));
        ASSERT_FALSE(library.isEmpty());
        // Stored anew for each test, since one of them damages the stored bytes.
        ASSERT_NO_FATAL_FAILURE(storeLibrary(library));
    }
    void TearDown() override
    {
        CompanySuite::TearDown();
        boxes.reset();
    }
    void opened() override { finder = std::make_unique<TdmOtsija>(*dm); }
    void closing() override
    {
        // A module frees itself by a deferred delete, which needs an event loop that does not run
        // here. The pending deletes are carried out by hand while the finder and the main data
        // still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        finder.reset();
    }

    // The library row written the way the definitions window writes it.
    void storeLibrary(const QByteArray &bin, const QString &id = QStringLiteral("CAMT"),
        const QString &name = QStringLiteral("camt053.so"))
    {
        // The row is replaced, not updated: the old one goes first so that the appended row does
        // not repeat its id.
        commonSql(QStringLiteral("DELETE FROM IMP_DLL WHERE DLL_ID = '%1'").arg(id));
        db::Query &q = dm->GeneralChart->quImpDll;
        if (!q.Active()) q.Open();
        q.Append();
        q.FieldByName(QStringLiteral("DLL_ID"))->setAsString(id);
        q.FieldByName(QStringLiteral("DLL_NAME"))->setAsString(name);
        q.FieldByName(QStringLiteral("DLL_VERSION"))->setAsInteger(1);
        q.FieldByName(QStringLiteral("DLL_BIN"))->setAsBytes(bin);
        q.Post();
        // The hash is not set here. It is read back after Post to learn what was filled in while
        // the row was being written.
        storedHash = q.FieldByName(QStringLiteral("DLL_SHA256"))->AsString();
        // Until the commit the row is visible only inside this transaction, and the import must be
        // able to read it.
        dm->GeneralChart->trImpordid.Commit();
    }

    // One import run of the definition on the file, the comment accepted;
    // true when the module freed itself.
    bool run(int impDefId, const QString &file)
    {
        // The pointer turns null by itself when the module is deleted, which is how run() can tell
        // whether the module freed itself.
        QPointer<TdmKanneDesktop> k = new TdmKanneDesktop(*dm);
        k->ImportFolder = file;
        k->RunImport(impDefId);
        // Carries out the module's pending delete, if there is one. A module still alive after
        // this has kept itself, as it does when an import breaks off with errors, and is then
        // deleted here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!k) return true;
        delete k.data();
        return false;
    }

    // The lines come in the order of their ids, so the indexes in the tests follow the order of
    // storing.
    QList<QVariantList> lines(const char *columns)
    {
        return rows(
            QStringLiteral("SELECT %1 FROM PVV_READ ORDER BY PVV_REA_ID").arg(QLatin1String(columns)));
    }

    // The newest session has the highest number. With no session at all the maximum is null and
    // the result 0.
    int lastSession() { return value(QStringLiteral("SELECT MAX(IMP_SESS_ID) FROM IMP_SESS")).toInt(); }

    void clearStatements()
    {
        // Deleting the heads takes the statement lines with them, so PVV_READ needs no statement
        // of its own.
        companySql(QStringLiteral("DELETE FROM PVV_PAIS"));
        companySql(QStringLiteral("DELETE FROM IMP_SESS"));
    }

    ui::ScriptedUiService &script() { return **boxes; }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmOtsija> finder;
    QByteArray library;
    QString storedHash;
};

// The library row keeps the hash of its bytes whenever it is written, and a
// row whose bytes no longer match is never loaded.
TEST_F(StatementImport, LibraryIsLoadedOnlyWithTheHashStoredBesideIt)
{
    // storeLibrary set no hash, so an equal value shows that it was computed from these very bytes
    // when the row was written.
    EXPECT_EQ(storedHash, ImportLibrarySha256(library));

    // Bytes changed behind the window's back keep the old hash.
    QByteArray tampered = library;
    // One flipped bit in the middle keeps the length, so nothing but the hash can reveal the
    // change.
    tampered[tampered.size() / 2] = char(tampered[tampered.size() / 2] ^ 0x01);
    {
        // The bytes are written by plain SQL in a transaction of its own, past the query that
        // fills in the hash, so the old hash stays beside the new bytes.
        db::Transaction tr(&dm->dbMainData);
        db::SqlStatement update(&tr);
        tr.StartTransaction();
        update.setSQL(QStringLiteral("UPDATE IMP_DLL SET DLL_BIN = :BIN WHERE DLL_ID = 'CAMT'"));
        update.ParamByName(QStringLiteral("BIN")).setAsBytes(tampered);
        update.ExecQuery();
        update.Close();
        tr.Commit();
    }
    // Other tests may have left sessions behind, so the count is compared with an earlier one and
    // not with 0.
    const int sessions = value(QStringLiteral("SELECT COUNT(*) FROM IMP_SESS")).toInt();
    EXPECT_TRUE(run(1, Sample("camt053-sample-1.xml")));
    EXPECT_EQ(script().texts(),
        QStringList { QStringLiteral("Imporditeegi 'camt053.so' kontrollsumma ei klapi andmebaasis hoitud "
                                     "kontrollsummaga, teeki ei avata!") });
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM IMP_SESS")).toInt(), sessions);

    script().clearShown();
    // There is no definition 99. The message names the missing definition although the library is
    // still damaged, so the definition is looked up first.
    EXPECT_TRUE(run(99, Sample("camt053-sample-1.xml")));
    EXPECT_EQ(script().texts(), QStringList { QStringLiteral("Ei leia impordikirjeldust !") });
}

// A file the library cannot take is refused before a session is opened,
// with the reason in the user's words.
TEST_F(StatementImport, RefusedFilesSayWhy)
{
    QTemporaryDir dir;
    // A correct entry apart from its side, which is filled in per case. Most files below differ
    // from it in one detail, so the message can be traced to that detail.
    const char *entry = "<Ntry><Amt Ccy=\"EUR\">5.00</Amt><CdtDbtInd>%SIDE%</CdtDbtInd>"
                        "<BookgDt><Dt>2024-03-04</Dt></BookgDt></Ntry>";
    const QByteArray credit = QByteArray(entry).replace("%SIDE%", "CRDT");
    // Several cases sit right at a limit. The batch says 31.00 while its transactions add up to
    // 20.00 + 10.00 = 30.00. 2023 has no 29 February, and 24:00:01 is one second past the last
    // time a day can have. The leading zeros of 00012345678901234.00 do not count, but the 14
    // digits left before the point are one too many. In "pool.xml" the first entry is right and
    // the second wrong, so the message must name entry 2.
    const struct {
        const char *name;
        QByteArray bytes;
        const char *message;
    } cases[] = {
        { "tekst.txt", "Kande nr\tRea nr\n1\t1\n",
            "Fail 'tekst.txt' ei ole XML-fail ega camt.053 pangaväljavõte." },
        { "katki.xml", Camt("<Ntry><Amt>5.00</Amt>\n</Stmt>"),
            "Fail 'katki.xml' ei ole korrektne XML: lõpusilt ei vasta algussildile (rida 7)." },
        { "teade.xml",
            "<?xml version=\"1.0\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.054.001.02\">"
            "<BkToCstmrDbtCdtNtfctn/></Document>",
            "Fail 'teade.xml' ei ole camt.053 pangaväljavõte (ISO 20022 BkToCstmrStmt); valige panga "
            "väljavõttefail camt.053 vormingus." },
        { "summata.xml", Camt("<Ntry><CdtDbtInd>CRDT</CdtDbtInd></Ntry>"),
            "Väljavõtte 1 (S1) kande 1 summa (Amt) puudub." },
        { "vigane.xml", Camt("<Ntry><Amt Ccy=\"EUR\">5,00</Amt><CdtDbtInd>CRDT</CdtDbtInd></Ntry>"),
            "Väljavõtte 1 (S1) kande 1 summa '5,00' ei ole arv." },
        { "pool.xml", Camt(QByteArray(credit + QByteArray(entry).replace("%SIDE%", "X")).constData()),
            "Väljavõtte 1 (S1) kande 2 deebeti või kreediti tunnus 'X' ei ole CRDT ega DBIT." },
        { "partii.xml", Camt(QByteArray(BatchEntry).replace("30.00", "31.00").constData()),
            "Väljavõtte 1 (S1) kande 1 tehingute summa ei võrdu kande summaga 31.00." },
        { "tyhi.xml", Camt(""), "Failis 'tyhi.xml' pole ühtegi kirjendatud kannet, midagi pole importida." },
        { "aasta.xml", Camt(QByteArray(credit).replace("2024-03-04", "9999999-03-04").constData()),
            "Väljavõtte 1 (S1) kande 1 kuupäev (BookgDt) '9999999-03-04' ei ole õige kuupäev." },
        { "liigpaev.xml", Camt(QByteArray(credit).replace("2024-03-04", "2023-02-29").constData()),
            "Väljavõtte 1 (S1) kande 1 kuupäev (BookgDt) '2023-02-29' ei ole õige kuupäev." },
        { "vaartus.xml",
            Camt(QByteArray(credit)
                     .replace("</BookgDt>", "</BookgDt><ValDt><DtTm>2024-13-01T00:00:00</DtTm></ValDt>")
                     .constData()),
            "Väljavõtte 1 (S1) kande 1 väärtuspäev (ValDt) '2024-13-01T00:00:00' ei ole õige kuupäev." },
        { "koostatud.xml", Camt(credit.constData()).replace("2024-03-05T10:00:00", "2024-03-05T24:00:01"),
            "Väljavõtte 1 (S1) koostamise aeg (CreDtTm) '2024-03-05T24:00:01' ei ole õige kuupäev." },
        { "suur.xml", Camt(QByteArray(credit).replace("5.00", "00012345678901234.00").constData()),
            "Väljavõtte 1 (S1) kande 1 summa '00012345678901234.00' on liiga suur." },
        { "osa.xml", Camt(QByteArray(BatchEntry).replace("20.00", "99999999999999999999.00").constData()),
            "Väljavõtte 1 (S1) kande 1 1. tehingu summa '99999999999999999999.00' on liiga suur." },
        { "algne.xml",
            Camt(
                QByteArray(credit)
                    .replace("</BookgDt>",
                        "</BookgDt><NtryDtls><TxDtls><AmtDtls><InstdAmt><Amt Ccy=\"USD\">1e5</Amt></InstdAmt>"
                        "<TxAmt><Amt "
                        "Ccy=\"EUR\">12345678901234.5</Amt></TxAmt></AmtDtls></TxDtls></NtryDtls>")
                    .constData()),
            "Väljavõtte 1 (S1) kande 1 summa (TxAmt) '12345678901234.5' on liiga suur." },
        // Nested far deeper than any stack could follow element by element.
        { "sygav.xml",
            "<?xml version=\"1.0\"?><n:Document xmlns:n=\"urn:iso:std:iso:20022:tech:xsd:camt.054.001.02\">"
                + QByteArray("<n:a>").repeated(100000) + QByteArray("</n:a>").repeated(100000)
                + "</n:Document>",
            "Fail 'sygav.xml' ei ole camt.053 pangaväljavõte (ISO 20022 BkToCstmrStmt); valige panga "
            "väljavõttefail camt.053 vormingus." },
    };
    const int sessions = value(QStringLiteral("SELECT COUNT(*) FROM IMP_SESS")).toInt();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(dir.filePath(QLatin1String(c.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        script().clearShown();
        EXPECT_TRUE(run(1, file.fileName()));
        // Exactly one message is allowed; the assertion also protects the access to element 0
        // below.
        ASSERT_EQ(script().messages().size(), 1u) << qPrintable(script().texts().join('\n'));
        EXPECT_EQ(script().messages()[0].title, QStringLiteral("Viga"));
        // The whole text is compared, since the place it names, the statement, entry or line of
        // the file, is part of what the user needs.
        EXPECT_EQ(script().messages()[0].text, QString::fromUtf8(c.message))
            << qPrintable(script().messages()[0].text);
    }
    // The sessions are counted once after all cases: a single refused file that had opened one
    // would show here.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM IMP_SESS")).toInt(), sessions);
}

// The largest amount a statement carries to the cent, and the first and
// last days of the calendar, are stored as they stand in the file.
TEST_F(StatementImport, EdgesOfTheCalendarAndOfAmountsAreStored)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("servad.xml"));
    // The first entry gives its dates as Dt and the second as DtTm, so both forms are read.
    // BookgDt ends up in TEHINGU_KUUP and ValDt in MAKSE_KUUP.
    testsupport::writeAll(path,
        Camt("<Ntry><Amt Ccy=\"EUR\">9999999999999.99</Amt><CdtDbtInd>CRDT</CdtDbtInd>"
             "<BookgDt><Dt>2024-02-29</Dt></BookgDt><ValDt><Dt>9999-12-31</Dt></ValDt></Ntry>"
             "<Ntry><Amt Ccy=\"EUR\">0.01</Amt><CdtDbtInd>CRDT</CdtDbtInd>"
             "<BookgDt><DtTm>0001-01-01T00:00:00</DtTm></BookgDt></Ntry>"));
    clearStatements();
    script().answerInput(QString());
    // Definition 3 maps incoming lines to a row without a kind. Both entries are CRDT, so its row
    // for outgoing lines, which cannot be posted, is not touched.
    ASSERT_TRUE(run(3, path));
    EXPECT_TRUE(script().messages().empty()) << qPrintable(script().texts().join('\n'));
    // The database turns the amount into text, so its digits are compared exactly and no rounding
    // of a double can hide a lost cent.
    const auto got = lines("CAST(SUMMA AS VARCHAR(30)), TEHINGU_KUUP, MAKSE_KUUP");
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0][0].toString(), QStringLiteral("9999999999999.99"));
    EXPECT_EQ(got[0][1].toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(got[0][2].toDate(), QDate(9999, 12, 31));
    EXPECT_EQ(got[1][0].toString(), QStringLiteral("0.01"));
    EXPECT_EQ(got[1][1].toDate(), QDate(1, 1, 1));
}

// Whatever library reads the statement, a date outside the calendar or an
// amount the table cannot hold refuses the file before a session opens,
// naming the line; the calendar's last day and amounts near the table's
// limit are taken.
TEST_F(StatementImport, LinesThatCannotBeStoredRefuseTheFile)
{
    // Definition 5 refers to the library id RIDA, which has no row until this call.
    ASSERT_NO_FATAL_FAILURE(storeLibrary(testsupport::readAll(testsupport::builtFile("TEST_LINES_LIBRARY")),
        QStringLiteral("RIDA"), QStringLiteral("read.so")));
    QTemporaryDir dir;
    // Every line needs the company's own account, or the import would be refused for that and not
    // for the value under test.
    const QByteArray own = "OMA_PANGAKONTO=NL26VAYB8060476890\n";
    const QByteArray good = own + "TEHINGU_KUUP=45355\nSUMMA=12.34\n\n";
    // Each case puts one bad value into a different variable, and the message must call that
    // variable by its own name. Where the line has a bank reference, it is added to the line
    // number, as in "rida 2 (viide R2)". Infinity and nan are reported as not being numbers, 1e16
    // of either sign as too large.
    const struct {
        const char *what;
        QByteArray file;
        const char *message;
    } cases[] = {
        { "year 9999999", own + "TEHINGU_KUUP=3651058500\nSUMMA=1\n",
            "Väljavõtte rida 1: tehingu kuupäev on väljaspool kalendrit." },
        { "second line, with its reference", good + own + "PANGA_VIIDE=R2\nMAKSE_KUUP=-1e9\n",
            "Väljavõtte rida 2 (viide R2): makse kuupäev on väljaspool kalendrit." },
        { "statement time", own + "PVV_KELL=1e300\n",
            "Väljavõtte rida 1: väljavõtte kellaaeg on väljaspool kalendrit." },
        { "not a number", own + "PVV_KUUP=nan\n",
            "Väljavõtte rida 1: väljavõtte kuupäev on väljaspool kalendrit." },
        { "amount too large", own + "SUMMA=1e16\n", "Väljavõtte rida 1: summa on liiga suur." },
        { "amount negative", own + "SUMMA=-1e16\n", "Väljavõtte rida 1: summa on liiga suur." },
        { "no amount at all", own + "INSTR_SUMMA=nan\n", "Väljavõtte rida 1: algne summa ei ole arv." },
        { "endless amount", own + "TT_SUMMA=inf\n", "Väljavõtte rida 1: tehingu summa ei ole arv." },
    };
    const int sessions = value(QStringLiteral("SELECT COUNT(*) FROM IMP_SESS")).toInt();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("read.txt"));
        testsupport::writeAll(path, c.file);
        script().clearShown();
        EXPECT_TRUE(run(5, path));
        ASSERT_EQ(script().messages().size(), 1u) << qPrintable(script().texts().join('\n'));
        EXPECT_EQ(script().messages()[0].title, QStringLiteral("Viga"));
        EXPECT_EQ(script().messages()[0].text, QString::fromUtf8(c.message));
    }
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM IMP_SESS")).toInt(), sessions);

    clearStatements();
    const QString path = dir.filePath(QStringLiteral("read.txt"));
    // Day 2958465 is 31 December 9999, and the fraction .99 is still within that day. The amount
    // of minus nine quadrillion is below the 1e16 refused above, and 0.5 is noon.
    testsupport::writeAll(
        path, good + own + "TEHINGU_KUUP=2958465.99\nSUMMA=-9000000000000000\nPVV_KELL=0.5\n");
    script().clearShown();
    script().answerInput(QString());
    // The same definition and library as in the refused cases, so these values pass because of
    // what they are and not by another route.
    ASSERT_TRUE(run(5, path));
    EXPECT_TRUE(script().messages().empty()) << qPrintable(script().texts().join('\n'));
    const auto got = lines("TEHINGU_KUUP, CAST(SUMMA AS VARCHAR(30))");
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0][0].toDate(), QDate(2024, 3, 4));
    EXPECT_EQ(got[1][0].toDate(), QDate(9999, 12, 31));
    EXPECT_EQ(got[1][1].toString(), QStringLiteral("-9000000000000000.00"));
}

// Given the import folder, the library has the user choose the file there;
// a batched entry becomes a line per transaction with its own amount,
// payer and reference, and the payers' letters arrive whole.
TEST_F(StatementImport, ChosenFileWithABatchedEntry)
{
    QTemporaryDir dir;
    // The letter ä is in the name on purpose: it has to come through the library, the proposed
    // comment and the session row unchanged.
    const QString path = dir.filePath(QStringLiteral("märts.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Camt(BatchEntry));
    file.close();
    clearStatements();

    // Cancelled: nothing happens and nothing is said.
    script().cancelFile();
    // The folder is passed in place of a file, which makes the library ask. Cancelling counts as a
    // normal end, so the module still frees itself.
    EXPECT_TRUE(run(3, dir.path()));
    // The file question is the one thing shown: no message follows it, and no session is opened.
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].call, ui::ScriptedUiService::Call::File);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM IMP_SESS")).toInt(), 0);

    script().clearShown();
    // The answers are used up in the order of the questions: first the file, then the comment for
    // the session.
    script().answerFile(path).answerInput(QString());
    ASSERT_TRUE(run(3, dir.path()));
    EXPECT_TRUE(script().messages().empty()) << qPrintable(script().texts().join('\n'));
    const auto &chooser = script().shown()[0];
    // The window bears the name of the import definition, here that of definition 3.
    EXPECT_EQ(chooser.title, QStringLiteral("Camt poolik"));
    EXPECT_EQ(chooser.text, QStringLiteral("camt.053 pangaväljavõte (*.xml)|*.xml|Kõik failid (*.*)|*.*"));
    EXPECT_EQ(script().shown()[1].value, QStringLiteral("camt.053 märts.xml")); // the proposed comment
    // The session keeps the path of the file that was chosen, not the folder it was started with.
    EXPECT_EQ(value(QStringLiteral("SELECT IMP_FILE_NAME FROM IMP_SESS")).toString(), path);

    const auto got = lines("SUMMA, DEB_KRE, TEHINGU_KUUP, PANGA_VIIDE, END_TO_END_ID, PARTNER, PARTNER_PANK, "
                           "KLIENDI_VIIDE, SELGITUS");
    ASSERT_EQ(got.size(), 2);
    // Null and blank count as the same here, and the padding of fixed-length columns is cut off.
    auto text = [](const QVariant &v) { return v.isNull() ? QString() : v.toString().trimmed(); };
    EXPECT_DOUBLE_EQ(got[0][0].toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(got[1][0].toDouble(), 10.0);
    // Side, date and bank reference belong to the entry, so its transactions share them. Both
    // lines are stored although both carry B77; a reference repeated within one file does not make
    // the second a duplicate.
    for (const auto &line : got) {
        EXPECT_EQ(text(line[1]), QStringLiteral("C"));
        EXPECT_EQ(line[2].toDate(), QDate(2024, 3, 4));
        EXPECT_EQ(text(line[3]), QStringLiteral("B77"));
    }
    EXPECT_EQ(text(got[0][4]), QStringLiteral("E1"));
    // NOTPROVIDED is the bank's way of saying that there is no reference, so it must not be stored
    // as one.
    EXPECT_EQ(text(got[1][4]), QString());
    EXPECT_EQ(text(got[0][5]), QStringLiteral("Mõisa Õun OÜ"));
    EXPECT_EQ(text(got[1][5]), QStringLiteral("Žürii AS"));
    EXPECT_EQ(text(got[0][6]), QStringLiteral("EE382200221020145685"));
    // The structured creditor reference goes to the customer reference column, while the two Ustrd
    // pieces of the other payment are joined with a blank into the explanation.
    EXPECT_EQ(text(got[0][7]), QStringLiteral("1234561"));
    EXPECT_EQ(text(got[1][8]), QStringLiteral("arve 5 ja 6"));
}

// Elements written with a namespace prefix are read by their plain names.
TEST_F(StatementImport, PrefixedElementsAreRead)
{
    QTemporaryDir dir;
    // The expression puts "c:" after "<" or "</" where a letter follows, so the XML declaration
    // with its "?" is left alone. The second replacement binds the namespace to the prefix instead
    // of making it the default.
    QByteArray bytes
        = QString::fromUtf8(Camt(BatchEntry))
              .replace(QRegularExpression(QStringLiteral("<(/?)([A-Za-z])")), QStringLiteral("<\\1c:\\2"))
              .replace(QStringLiteral("<c:Document xmlns="), QStringLiteral("<c:Document xmlns:c="))
              .toUtf8();
    const QString path = dir.filePath(QStringLiteral("ns.xml"));
    testsupport::writeAll(path, bytes);
    // Makes sure that the rewriting took place; otherwise the test would pass on the plain file
    // without proving anything.
    ASSERT_TRUE(bytes.contains("<c:Ntry>")) << bytes.constData();
    clearStatements();
    script().answerInput(QString());
    ASSERT_TRUE(run(3, path));
    EXPECT_TRUE(script().messages().empty()) << qPrintable(script().texts().join('\n'));
    EXPECT_EQ(lines("SUMMA").size(), 2);
}

// Every entry of the samples becomes a line with the sample's amount, side,
// dates, references and counterparty, under one head for the session.
TEST_F(StatementImport, StatementLinesAreTheSamplesEntries)
{
    REQUIRE_SAMPLE("camt053-sample-1.xml");
    REQUIRE_SAMPLE("camt053-sample-2.xml");
    clearStatements();
    // One answer for each of the two imports, since each asks for a comment.
    script().answerInput(QString()).answerInput(QString());
    ASSERT_TRUE(run(1, Sample("camt053-sample-1.xml")));
    // Read between the imports, because lastSession() knows only the newest.
    const int first = lastSession();
    ASSERT_TRUE(run(1, Sample("camt053-sample-2.xml")));
    const int second = lastSession();
    EXPECT_TRUE(script().messages().empty()) << qPrintable(script().texts().join('\n'));

    const auto heads = rows(QStringLiteral(
        "SELECT IMP_SESS_ID, PVV_KUUP, PVV_KELL, OMA_PANGA_KOOD FROM PVV_PAIS ORDER BY PVV_ID"));
    ASSERT_EQ(heads.size(), 2);
    EXPECT_EQ(heads[0][0].toInt(), first);
    EXPECT_EQ(heads[1][0].toInt(), second);
    EXPECT_EQ(heads[0][1].toDate(), QDate(2015, 3, 10));
    EXPECT_EQ(heads[0][2].toTime(), QTime(18, 43, 50));

    // The members stand in the order of the first twelve columns selected below, so the index of a
    // column is the position of its member. An empty text stands for null.
    struct Line {
        const char *summa, *deb_kre, *tehingu_kuup, *makse_kuup, *panga_viide, *end_to_end, *partner,
            *partner_pank, *aadr, *riik, *kliendi_viide, *selgitus;
    };
    // The first line comes from sample 1 and the other two from sample 2, in the order of the
    // imports.
    const Line expected[] = {
        { "8.85", "C", "2014-12-31", "2015-01-02", "100", "", "NAME NAME", "NL56AGDH9619008421",
            "ADDR ADDR 10, 2000 ANTWERPEN", "NL", "4654654654654654", "" },
        { "8.85", "C", "2014-12-31", "2015-01-02", "", "000000001", "Company Name 1", "NL56AGDH9619008421",
            "", "NL", "", "Transaction Description 1" },
        { "7.00", "D", "2014-12-31", "2015-01-02", "", "000000002", "Company Name 2", "NL56AGDH9619008421",
            "", "FR", "", "Transaction Description 2" },
    };
    const auto got
        = lines("SUMMA, DEB_KRE, TEHINGU_KUUP, MAKSE_KUUP, PANGA_VIIDE, END_TO_END_ID, PARTNER, "
                "PARTNER_PANK, PARTNER_AADR, PARTNER_RIIGI_KOOD, KLIENDI_VIIDE, SELGITUS, VALUUTA, "
                "OMA_PANGAKONTO, OPERATSIOON, TEH_LIIK_KOOD, RES_OPT, VAJA_KONTEERIDA");
    ASSERT_EQ(got.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Line &e = expected[i];
        const QVariantList &g = got[i];
        auto text = [&](int c) { return g[c].isNull() ? QString() : g[c].toString().trimmed(); };
        // The amount is written out with two decimals, so it can be compared with the text in the
        // table without a tolerance.
        EXPECT_EQ(QString::number(g[0].toDouble(), 'f', 2), QLatin1String(e.summa));
        EXPECT_EQ(text(1), QLatin1String(e.deb_kre));
        EXPECT_EQ(g[2].toDate(), QDate::fromString(QLatin1String(e.tehingu_kuup), Qt::ISODate));
        EXPECT_EQ(g[3].toDate(), QDate::fromString(QLatin1String(e.makse_kuup), Qt::ISODate));
        EXPECT_EQ(text(4), QLatin1String(e.panga_viide));
        EXPECT_EQ(text(5), QLatin1String(e.end_to_end));
        EXPECT_EQ(text(6), QLatin1String(e.partner));
        EXPECT_EQ(text(7), QLatin1String(e.partner_pank));
        EXPECT_EQ(text(8), QLatin1String(e.aadr));
        EXPECT_EQ(text(9), QLatin1String(e.riik));
        EXPECT_EQ(text(10), QLatin1String(e.kliendi_viide));
        EXPECT_EQ(text(11), QLatin1String(e.selgitus));
        EXPECT_EQ(text(12), QStringLiteral("EUR"));
        EXPECT_EQ(text(13), QStringLiteral("NL26VAYB8060476890"));
        // The code is stored without the prefix: the mapping row is called P_544 and the line
        // holds 544.
        EXPECT_EQ(text(14), QStringLiteral("544"));
        // A mapping row without a kind stores lines without one.
        EXPECT_TRUE(g[15].isNull());
        EXPECT_EQ(g[16].toInt(), 0);
        EXPECT_EQ(g[17].toInt(), 1);
    }
    // Every session that ran to its end has a finishing time; an interrupted one keeps null.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM IMP_SESS WHERE FINISHED IS NULL")).toInt(), 0);

    // Imported again: the line with a bank reference is the one stored
    // already; lines without one are always stored.
    script().answerInput(QString()).answerInput(QString());
    ASSERT_TRUE(run(1, Sample("camt053-sample-1.xml")));
    ASSERT_TRUE(run(1, Sample("camt053-sample-2.xml")));
    // There were 3 lines. The one in sample 1 has reference 100 and is recognised, and the two of
    // sample 2 have none and are stored again: 3 + 0 + 2 = 5.
    EXPECT_EQ(lines("PVV_REA_ID").size(), 5);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PVV_READ WHERE PANGA_VIIDE = '100'")).toInt(), 1);

    // A statement head goes with its lines.
    companySql(QStringLiteral("DELETE FROM PVV_PAIS WHERE IMP_SESS_ID = %1").arg(second));
    // The two lines of the second session go with its head. One line of the first import and the
    // two from the repeated one remain.
    EXPECT_EQ(lines("PVV_REA_ID").size(), 3);
    // Deleting a session removes its statement heads too, which is what clearStatements() could
    // otherwise not count on.
    companySql(QStringLiteral("DELETE FROM IMP_SESS WHERE IMP_SESS_ID = %1").arg(first));
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM PVV_PAIS WHERE IMP_SESS_ID = %1").arg(first)).toInt(), 0);
}

// A session that breaks off takes its statement lines back: the line of the
// first mapping row was written before the second row failed.
TEST_F(StatementImport, InterruptedSessionLeavesNoLines)
{
    REQUIRE_SAMPLE("camt053-sample-2.xml");
    clearStatements();
    script().answerInput(QString());
    // Sample 2 has an incoming and then an outgoing entry. The first is stored without a kind; the
    // second falls to TYHI, which has no posting description, and the error leaves the module
    // alive, so run() returns false.
    EXPECT_FALSE(run(3, Sample("camt053-sample-2.xml")));
    const int session = lastSession();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PVV_READ")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PVV_PAIS")).toInt(), 0);
    // The session row itself is kept, without a finishing time and with the error beside it, so
    // the failed attempt can still be looked up although its lines are gone.
    EXPECT_TRUE(
        value(QStringLiteral("SELECT FINISHED FROM IMP_SESS WHERE IMP_SESS_ID = %1").arg(session)).isNull());
    EXPECT_EQ(
        value(QStringLiteral("SELECT ERR_TEXT FROM IMP_SESS_ERRORS WHERE IMP_SESS_ID = %1").arg(session))
            .toString(),
        QStringLiteral("Konteering määramata"));
    // Checked before last() is called, which must not be used on an empty list.
    ASSERT_FALSE(script().texts().isEmpty());
    EXPECT_EQ(script().texts().last(),
        QStringLiteral("Camt poolik: impordil tekkisid vead:\r\n\r\n* Konteering määramata\r\n\r\n"
                       "Import katkestatud"));
}

// Lines whose code the mapping does not know: the outgoing one is set aside
// and stored at the end with the default kind of its side, the incoming one
// (no default) is not stored; the user is told both counts. An own account
// the company does not have stops the import before the session.
TEST_F(StatementImport, UnknownCodesAndOwnAccounts)
{
    REQUIRE_SAMPLE("camt053-sample-2.xml");
    clearStatements();
    // The question offers to break off, so No lets the import go on, and the comment is asked for
    // after that.
    script().answer(ui::mrNo).answerInput(QString());
    ASSERT_TRUE(run(4, Sample("camt053-sample-2.xml")));
    // The sample's entries have no operation code, so just the separators "//" are shown. Of its
    // two lines the outgoing one is counted as incomplete and the incoming one as left out.
    const QString warning = QStringLiteral(
        "Tundmatu pangaoperatsiooni tähis (tehinguliik):\r\n//\r\nOsade sellise tähisega ridade (1 tk) kohta "
        "tehakse mittetäielik kanne, ülejäänuid (1 tk) ei impordita ja need tuleb sisestada käsitsi!\r\n"
        "Probleemi lahendamiseks võtke ühendust Kelbrin OÜ kasutajatoega.");
    ASSERT_GE(script().messages().size(), 1u);
    EXPECT_EQ(script().messages()[0].title, QStringLiteral("Hoiatus"));
    EXPECT_EQ(script().messages()[0].text, warning + QStringLiteral("\r\n\r\nKatkestame impordi?"));
    const auto got = lines("DEB_KRE, TEH_LIIK_KOOD, RES_OPT, VAJA_RESKONTRASSE_KANDA");
    // One line of two is stored. Its kind and the option 4 come from the default row for outgoing
    // lines and from PANK.
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0][0].toString().trimmed(), QStringLiteral("D"));
    EXPECT_EQ(got[0][1].toString().trimmed(), QStringLiteral("PANK"));
    EXPECT_EQ(got[0][2].toInt(), 4);
    EXPECT_EQ(got[0][3].toInt(), 1);
    // The same warning, without the closing question, is kept with the session, so it can be read
    // after the box is closed.
    EXPECT_EQ(
        value(
            QStringLiteral("SELECT ERR_TEXT FROM IMP_SESS_ERRORS WHERE IMP_SESS_ID = %1").arg(lastSession()))
            .toString(),
        warning);

    // Yes stops before anything is written.
    clearStatements();
    script().clearShown();
    // The comment needs no answer here, as Yes ends the import before it is asked for.
    script().answer(ui::mrYes);
    EXPECT_TRUE(run(4, Sample("camt053-sample-2.xml")));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM IMP_SESS")).toInt(), 0);

    // An own account that is not the company's: no question, an error.
    companySql(QStringLiteral("UPDATE PANGAKONTOD SET IBAN_IMP = 'EE00' WHERE PKONTO_ID = 1"));
    script().clearShown();
    EXPECT_TRUE(run(1, Sample("camt053-sample-2.xml")));
    // Restored before the first assertion, because a failing ASSERT leaves the test and the
    // following tests share this company.
    companySql(QStringLiteral("UPDATE PANGAKONTOD SET IBAN_IMP = 'NL26VAYB8060476890' WHERE PKONTO_ID = 1"));
    ASSERT_EQ(script().messages().size(), 1u);
    EXPECT_EQ(script().messages()[0].title, QStringLiteral("Viga"));
    // The number shown is the one in the file, which is what the user has to look for.
    EXPECT_EQ(
        script().messages()[0].text, QStringLiteral("Tundmatu oma pangakonto number:\r\nNL26VAYB8060476890"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM IMP_SESS")).toInt(), 0);
}

// In entry mode each transaction becomes a posted entry of the session,
// remembered by its outside document id: a second run makes none again.
TEST_F(StatementImport, EntriesFromTransactionsAreMadeOnce)
{
    REQUIRE_SAMPLE("camt053-sample-2.xml");
    script().answerInput(QString()).answerInput(QString());
    ASSERT_TRUE(run(2, Sample("camt053-sample-2.xml")));
    const int session = lastSession();
    EXPECT_TRUE(script().messages().empty()) << qPrintable(script().texts().join('\n'));
    // The entries are found by their session, so those made by other tests do not matter. The
    // amount is the sum of the debit rows, which for this description equals the line's amount.
    const auto entries = rows(
        QStringLiteral("SELECT H.EXT_DOK_ID, H.PARITOLU, H.KANDE_KUUP, H.KANDE_SELGITUS, "
                       "(SELECT SUM(R.D_SUM) FROM KANDE_READ R WHERE R.HEAD_ID = H.HEAD_ID) "
                       "FROM KANDE_HEAD H WHERE H.IMP_SESS_ID = %1 AND H.STATE = 0 ORDER BY H.KANDE_NR")
            .arg(session));
    ASSERT_EQ(entries.size(), 2);
    // The outside id is the transaction's end-to-end reference, and by it a later import
    // recognises the entry.
    EXPECT_EQ(entries[0][0].toString().trimmed(), QStringLiteral("000000001"));
    EXPECT_EQ(entries[0][1].toInt(), 15);
    EXPECT_EQ(entries[0][2].toDate(), QDate(2014, 12, 31));
    EXPECT_EQ(entries[0][3].toString(), QStringLiteral("Transaction Description 1"));
    EXPECT_DOUBLE_EQ(entries[0][4].toDouble(), 8.85);
    EXPECT_EQ(entries[1][0].toString().trimmed(), QStringLiteral("000000002"));
    EXPECT_DOUBLE_EQ(entries[1][4].toDouble(), 7.0);

    // The second import runs to its end and gets a session of its own, but no entry belongs to it,
    // since both ids are known already.
    ASSERT_TRUE(run(2, Sample("camt053-sample-2.xml")));
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE IMP_SESS_ID = %1").arg(lastSession()))
            .toInt(),
        0);
}

// A desktop that gives each description variable the source row's column of
// the same name and writes the entry's number back onto the line.
class LinePoster : public TdmKanneDesktop
{
public:
    // The list is passed in by reference because the module frees itself after posting; results
    // kept inside it would be lost.
    LinePoster(TdmTolvarMainData &main, std::vector<std::pair<int, int>> &linked)
        : TdmKanneDesktop(main)
        , Linked(linked)
    {
        // Called for each variable the posting description asks for. If the source has no such
        // column, or it is null, the variable is left untouched.
        OnGetContVar = [this](TContInpVar *var) {
            if (const db::Field *f = SourceDataSet->FindField(var->GetName()))
                if (!f->IsNull()) var->SetText(f->AsString());
        };
    }
    void LinkEntry(int headId, int kandeNr) override
    {
        Linked.push_back({ headId, kandeNr });
        // The source still stands on the line just posted, so the number goes to the right one.
        // Writing it is also what marks the line as posted for the next run.
        SourceDataSet->Edit();
        SourceDataSet->FieldByName(QStringLiteral("KANDE_NR"))->setAsInteger(kandeNr);
        SourceDataSet->Post();
    }
    std::vector<std::pair<int, int>> &Linked;
};

// Mass posting makes an entry of each line and links it; lines that have
// an entry are passed over, and a line without a kind ends the run there.
TEST_F(StatementImport, MassPostingPostsAndLinksEachLine)
{
    REQUIRE_SAMPLE("camt053-sample-2.xml");
    clearStatements();
    script().answerInput(QString());
    ASSERT_TRUE(run(1, Sample("camt053-sample-2.xml")));
    // Definition 1 stores lines without a kind, and mass posting needs one to find the
    // description.
    companySql(QStringLiteral("UPDATE PVV_READ SET TEH_LIIK_KOOD = 'PANK'"));

    db::Transaction tr(&dm->dbFirma);
    tr.Params = db::ReadCommittedWait(); // rows changed by others are read again
    db::Query source(&dm->dbFirma, &tr);
    source.setSQL(QStringLiteral("SELECT PVV_REA_ID, TEH_LIIK_KOOD, KANDE_NR, SUMMA, TEHINGU_KUUP, SELGITUS "
                                 "FROM PVV_READ ORDER BY PVV_REA_ID"));
    // Only the entry number is ever written back, to the row with the same PVV_REA_ID; the other
    // columns of the query serve for reading.
    source.Update = db::TableUpdateSql(
        QStringLiteral("PVV_READ"), { QStringLiteral("KANDE_NR") }, { QStringLiteral("PVV_REA_ID") });
    source.Open();

    std::vector<std::pair<int, int>> linked;
    auto post = [&] {
        QPointer<LinePoster> k = new LinePoster(*dm, linked);
        // No window and no questions, so the whole run goes through without any scripted answer.
        k->ShowEntryWindow = false;
        k->InteractiveChecks = false;
        k->Paritolu = 21;
        k->PostDocuments(&source, true, false);
        // PostDocuments leaves the module to free itself, so the delete is carried out here and
        // the null pointer checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(k.isNull());
        // Commits the numbers written back, so that the queries below see them, while the source
        // query stays open for the second run.
        tr.CommitRetaining();
    };
    post();
    // Stops here if a line was missed, as the elements are accessed below; the shown messages are
    // printed as the likely reason.
    ASSERT_EQ(linked.size(), 2u) << qPrintable(script().texts().join(QLatin1Char('\n')));
    // The join runs over the number written back, so a row appears only if its number leads to an
    // existing entry. The origin 21 set on the module must be found there too.
    const auto got = rows(QStringLiteral(
        "SELECT R.KANDE_NR, H.PARITOLU, (SELECT SUM(K.K_SUM) FROM KANDE_READ K WHERE K.HEAD_ID = H.HEAD_ID) "
        "FROM PVV_READ R JOIN KANDE_HEAD H ON H.KANDE_NR = R.KANDE_NR AND H.STATE = 0 ORDER BY "
        "R.PVV_REA_ID"));
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0][0].toInt(), linked[0].second);
    EXPECT_EQ(got[0][1].toInt(), 21);
    EXPECT_DOUBLE_EQ(got[0][2].toDouble(), 8.85);
    EXPECT_DOUBLE_EQ(got[1][2].toDouble(), 7.0);

    // Posted lines are left alone; a line without a kind stops the run.
    companySql(
        QStringLiteral("UPDATE PVV_READ SET KANDE_NR = NULL WHERE PVV_REA_ID = (SELECT MAX(PVV_REA_ID) "
                       "FROM PVV_READ)"));
    // The first line now has its entry but no kind, the second a kind but no entry. The run stops
    // at the first, so the second stays unposted although it is ready, and the list of links stays
    // empty.
    companySql(QStringLiteral("UPDATE PVV_READ SET TEH_LIIK_KOOD = NULL WHERE PVV_REA_ID = (SELECT "
                              "MIN(PVV_REA_ID) FROM PVV_READ)"));
    script().clearShown();
    linked.clear();
    // The open source query is used again, so this run depends on its rows being read anew after
    // the changes above.
    post();
    EXPECT_TRUE(linked.empty());
    EXPECT_EQ(script().texts(), QStringList { QStringLiteral("Masskonteerimine: tehinguliik puudu !") });
}

} // namespace
