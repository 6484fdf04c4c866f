// Numbers given at once by several connections of the test server. The
// first number of a document type that has no numerator row yet, asked by
// four transactions at the same moment; a snapshot transaction that cannot
// see the row another one made; and a company whose journal and invoice
// series several processes post into at once: everything posted whole and
// numbered without gaps or doubles.

#include "common/desktop/kannedesktop.h"
#include "common/docdesc/builtinforms.h"
#include "common/docdesc/descbuilders.h"
#include "common/docdesc/screenform.h"
#include "common/finders/otsija.h"
#include "common/journal/kanneprogram.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "common/printdata/descprovider.h"
#include "common/shell/inifiles.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "programs/tolvar-admin/admin.h"
#include "tests/support/installation/serversuite.h"
#include "tests/support/testsupport.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/mainwin/docrouter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using testsupport::TestServer;

namespace numberingtest
{
namespace
{

// Set in a worker process: "<tag> <kind> <worker> <count>".
const char kWorkerEnv[] = "TOLVAR_NUMBERING_WORKER";

using serversuite::sysdba;

// A company on the test server with a user of its own under ADMINN. Every
// name follows from the tag, so a worker process finds the company by the
// tag alone.
struct ServerCompany {
    // Must hold no space: runWorkers joins it with three other fields by spaces, and the worker
    // expects exactly four parts when it splits them.
    QString tag;

    QString user() const { return QStringLiteral("NUMBRID_") + tag; }
    static QString password() { return QStringLiteral("Numbrid-7"); }
    static QString code() { return QStringLiteral("NUMB"); }
    QString commonName() const { return TestServer::databaseName(QStringLiteral("numbers-%1.fdb").arg(tag)); }
    // The bare file name is what registerCompany gets; companyName() passes the same name through
    // TestServer::databaseName to connect, so the two can't drift apart.
    QString companyFile() const { return QStringLiteral("numbers-%1-firma.fdb").arg(tag); }
    QString companyName() const { return TestServer::databaseName(companyFile()); }

    // The order matters: both databases exist before roles are granted in them, the login exists
    // before its roles and its user row, and the company is registered before its row is updated.
    // The seed comes last and runs in the order given, so a later statement may rely on rows of an
    // earlier one.
    void make(const QStringList &seed) const
    {
        testsupport::createServerSchemaDatabase(admin::DatabaseKind::Common, commonName(), sysdba());
        testsupport::createServerSchemaDatabase(admin::DatabaseKind::Company, companyName(), sysdba());
        admin::createUser(commonName(), sysdba(), user(), password());
        admin::grantRoles(commonName(), sysdba(), user(), { QStringLiteral("ADMINN") });
        admin::grantRoles(companyName(), sysdba(), user(), { QStringLiteral("ADMINN") });
        admin::User row;
        // NUMBRID_ takes eight characters, so ten leave room for the first two of the tag: a tag
        // of "ab12" gives NUMBRID_ab. open() cuts UserCode in the same way, and the two must stay
        // equal for the signed-in user to match this row.
        row.code = user().left(10);
        row.sysName = user();
        row.firstName = QStringLiteral("Eesnimi");
        row.lastName = QStringLiteral("Perenimi");
        row.isAdmin = true;
        admin::addUser(commonName(), sysdba(), row);
        db::Database common;
        admin::setupConnection(common, commonName(), sysdba());
        common.Connect();
        admin::registerCompany(common,
            { code(), QStringLiteral("Numbrite OÜ"), QStringLiteral("OÜ"), companyFile(), QString() }, user(),
            QStringLiteral("ADMINN"), false);
        // An UPDATE that finds no row is no error in SQL, so this has to come after
        // registerCompany has made the row with this code.
        testsupport::executeSql(common,
            QStringLiteral("UPDATE FIRMAD SET KASUTA_LADU = 1, RIIGI_KOOD = 'EE' WHERE FIR_KOOD = '%1'")
                .arg(code()));
        common.Disconnect();
        // Not written through at each commit: the runs below commit some
        // ten thousand times, and what they test is not the disk.
        db::Database company;
        admin::setupConnection(company, companyName(), sysdba());
        company.setParam(QStringLiteral("force_write"), QStringLiteral("0"));
        company.Connect();
        for (const QString &sql : seed)
            testsupport::executeSql(company, sql);
        company.Disconnect();
    }

    // Every connection to the two databases should be closed by now, as Firebird refuses to drop a
    // database that is still in use. The users go first, while the common database they are
    // dropped through still exists.
    void drop() const
    {
        serversuite::dropUsers(commonName(), { user() });
        serversuite::dropDatabases({ companyName(), commonName() });
    }

    // A connection to the company database as the user under ADMINN.
    std::unique_ptr<db::Database> connect() const
    {
        // Each call makes a connection of its own, owned by the caller. Transactions get only the
        // raw pointer, so declare them after the connection; they are then destroyed before it.
        auto d = std::make_unique<db::Database>();
        d->DatabaseName = companyName();
        // The role is named here because Firebird applies the rights of a granted role when the
        // connection asks for that role.
        d->Params
            = QStringList { QStringLiteral("user_name=") + user(), QStringLiteral("password=") + password(),
                  QStringLiteral("sql_role_name=ADMINN"), QStringLiteral("lc_ctype=UTF8") };
        d->Connect();
        return d;
    }

    // Signed in and the company opened, as the chooser leaves it.
    std::unique_ptr<TdmTolvarMainData> open(const QString &programDir) const
    {
        // The program directory is set for the whole process and comes first, since the ini file's
        // name is asked for right after it. The ini is written before the main data module is
        // made, so it is in place for whatever reads it from then on.
        SetExeDir(programDir);
        QFile ini(GetIniFileName());
        if (ini.open(QIODevice::WriteOnly)) ini.write("[Main]\nEncodedDbNames=0\n");
        ini.close();
        // The common database is connected and the user, server and data directory filled in
        // before OpenCompany, which is called on this same object. The caller owns the result and
        // checks CompanyOpen itself.
        auto dm = std::make_unique<TdmTolvarMainData>();
        dm->dbMainData.DatabaseName = commonName();
        dm->dbMainData.Params
            = QStringList { QStringLiteral("user_name=") + user(), QStringLiteral("password=") + password(),
                  QStringLiteral("sql_role_name=ADMINN"), QStringLiteral("lc_ctype=UTF8") };
        dm->dbMainData.Connect();
        dm->UserName = user();
        dm->UserCode = user().left(10);
        dm->MainCS = QStringLiteral("UTF8");
        dm->MainServer = TestServer::address();
        dm->DataDir = TestServer::dataDir();
        dm->OpenCompany(code(), user(), password(), QStringLiteral("ADMINN"), 0);
        return dm;
    }
};

// The one number MAKE_DOK_ID gives in a transaction of the given kind; the
// server's text of a refusal in error.
int drawNumber(db::Transaction &t, const QString &type, QString *error = nullptr)
{
    // Returns 0 both when the procedure gives no row and when the server refuses; only error tells
    // the two apart. The tests expect numbering to start at 1, so 0 can't be mistaken for a
    // number. Nothing is committed here: the number is drawn inside the caller's transaction and
    // stands or falls with it.
    try {
        db::SqlStatement s(&t);
        s.setSQL(QStringLiteral("SELECT NEW_ID FROM MAKE_DOK_ID(:T)"));
        s.ParamByName(QStringLiteral("T")).setAsString(type);
        s.ExecQuery();
        const int nr = s.Eof() ? 0 : s.AsInteger(0);
        s.Close();
        return nr;
    } catch (const std::exception &e) {
        if (error) *error = QString::fromUtf8(e.what());
        return 0;
    }
}

// The screen form stored as VORM_ID 700, which the sales operation MYYA refers to. It is built in
// code and serialized, so it follows the current stream format instead of relying on a saved
// sample.
QByteArray salesForm()
{
    LDokForm f;
    f.MuudabLadu = true;
    f.TahabLaekumist = true;
    f.DefineGrid(QStringLiteral("Read"), QStringLiteral("L_DOK_READ"));
    TGridDesc *km = f.DefineGrid(QStringLiteral("Käibemaksud"), QStringLiteral("L_DOK_KM"));
    km->GridIsVisible = true;
    // The built-in sales form is made only to borrow the query of its VAT grid; the test's form
    // then reads VAT rows the same way without repeating that SQL here.
    LDokForm builtIn;
    builtIn.MakeDefault(kWarehouseFormSales);
    km->SQL = builtIn.FindGrid(QStringLiteral("L_DOK_KM"))->SQL;
    f.DefineControl(QStringLiteral("L_DOK_HEAD_ID"), QStringLiteral("Id"), QStringLiteral("L_DOK_HEAD_ID"),
        false, false, false, QString(), false);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    f.SaveToStream(buffer);
    // data() gives the whole buffer wherever writing left the position, so no seek back to the
    // start is needed.
    return buffer.data();
}

// Receivable on 1200, revenue on 4000, VAT on 2410.
QByteArray salesPosting()
{
    // The debit formula is the sum of the two credit formulas, so the entry balances whatever the
    // amounts. With SUM_KM_MAKSUST 10 and SUM_KM 2.20, account 1200 is debited 12.20, while 4000
    // is credited 10 and 2410 is credited 2.20. The account numbers must exist in the seeded
    // KONTOPLAAN.
    ContDesc desc;
    desc.Name = QStringLiteral("Müük");
    desc.Header.KandeKuupVar = QStringLiteral("DOK_KUUP");
    desc.Header.DokKuupVar = QStringLiteral("DOK_KUUP");
    desc.Header.KandeSelgitus = QStringLiteral("Müük");
    ContVarGroup *head = AddGroup(desc, HeaderGroupName);
    // Declares the variable that KandeKuupVar and DokKuupVar name above; the three spellings have
    // to agree.
    AddVar(*head, QStringLiteral("DOK_KUUP"), vtDate);
    AddRow(*head, QStringLiteral("Nõue"), QStringLiteral("1200"))->Dsumma
        = QStringLiteral("SUM_KM_MAKSUST + SUM_KM");
    AddRow(*head, QStringLiteral("Tulu"), QStringLiteral("4000"))->Ksumma = QStringLiteral("SUM_KM_MAKSUST");
    AddRow(*head, QStringLiteral("Käibemaks"), QStringLiteral("2410"))->Ksumma = QStringLiteral("SUM_KM");
    return desc.SaveToBytes();
}

// The workers of the concurrent runs, each in a process of its own.
const int kEntryWorkers = 8, kEntriesEach = 500;
// 4 × 200 makes 800 invoices. The counts reach the workers through the environment, and the test
// multiplies the same constants for its expected totals.
const int kInvoiceWorkers = 4, kInvoicesEach = 200;
// Used both by the worker that writes the line and by the test that sums the stock: 800 invoices
// of 2 come to 1600.
const double kInvoiceQty = 2;

// One company serves all the tests here, made once because that is slow. The tests keep apart by
// document type: UUS, HILINE and KASSA for the single numbers, MEM for entries, MYA for invoices.
// A new test should take a type of its own, or the checks for numbers starting at 1 will depend on
// the order of running.
class Numbering : public ::testing::Test
{
public:
    // Without a server this returns early and s_company stays null; SetUp then fails each test
    // before its body can use the pointer.
    static void SetUpTestSuite()
    {
        if (!TestServer::available()) return;
        s_company = new ServerCompany { serversuite::newTag() };
        // The MYYA operation row ties the rest together: document type MYA, form 700 and posting
        // 800. Those two are inserted after make() returns, because their content is bytes and has
        // to be bound as a parameter, not written into SQL text.
        s_company->make({
            "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI) VALUES ('MEM', 'Memoriaalorder')",
            "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('MYA', 'Müügiarve', 2)",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('1000', 'Kassa')",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('3000', 'Müük')",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('1200', 'Ostjad')",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('4000', 'Müügitulu')",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('2410', 'Käibemaks')",
            "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD) VALUES (22, 22, 'Käibemaks 22%', '22')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ON_AKTIIVNE) "
            "VALUES ('LAUD', 'Voodrilaud', 'm', 1, 1)",
            "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP) VALUES (900, 'Puidukoda', 1, 0)",
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (1, 'Keskladu')",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
            "EKR_OMA, KONT_ID, KONT_OMA, KONTEERI_KOHE, RES_OPT) "
            "VALUES ('MYYA', 'Müügiarve', 'MYA', 1, 700, 2, 800, 2, 1, 0)",
        });
        auto d = s_company->connect();
        db::Transaction t(d.get());
        t.StartTransaction();
        // Both statements call their parameter SISU, so one loop can bind either content.
        for (const auto &[sql, content] :
            { std::pair { "INSERT INTO EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, "
                          "VORM_SISU) VALUES (700, 2, 'V', :SISU)",
                  salesForm() },
                std::pair {
                    "INSERT INTO KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU, LAST_MOD) VALUES (800, "
                    "'Müük', :SISU, CURRENT_TIMESTAMP)",
                    salesPosting() } }) {
            db::SqlStatement s(&t);
            s.setSQL(QString::fromUtf8(sql));
            s.ParamByName(QStringLiteral("SISU")).setAsBytes(content);
            s.ExecQuery();
        }
        // The workers read the form and the posting through connections of their own, so they see
        // them only once this is committed.
        t.Commit();
    }
    static void TearDownTestSuite()
    {
        // Reached with a null pointer when the server was not there, in which case there is
        // nothing to drop.
        if (!s_company) return;
        s_company->drop();
        delete s_company;
        s_company = nullptr;
    }

protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps googletest from running the test body, which uses
        // s_company without checking it.
        ASSERT_TRUE(TestServer::available()) << "the test Firebird server is not running";
        ASSERT_NE(s_company, nullptr);
    }

    // Opens a fresh connection for each query, so the result shows what others have committed by
    // then and not an older snapshot.
    static QList<QVariantList> rows(const QString &sql)
    {
        auto d = s_company->connect();
        return testsupport::selectRows(*d, sql);
    }
    static QVariant value(const QString &sql)
    {
        // An empty result gives an invalid QVariant, and its toInt() is 0, so a missing row and a
        // stored 0 read alike to the callers.
        const auto r = rows(sql);
        return r.isEmpty() || r[0].isEmpty() ? QVariant() : r[0][0];
    }

    // Starts the workers, lets them all begin at one moment once each has
    // opened the company, and waits for them; each one's output on failure.
    static void runWorkers(const char *kind, int workers, int each)
    {
        // A failed ASSERT leaves only this function, not the test that called it, so callers wrap
        // the call in ASSERT_NO_FATAL_FAILURE to stop as well.
        std::vector<std::unique_ptr<QProcess>> children;
        for (int w = 0; w < workers; ++w) {
            auto child = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // Worker 3 of the entries run gets "<tag> entries 3 500". The worker's SetUp splits
            // this by spaces and counts the parts, so the two have to change together.
            env.insert(QString::fromLatin1(kWorkerEnv),
                QStringLiteral("%1 %2 %3 %4").arg(s_company->tag, QLatin1String(kind)).arg(w).arg(each));
            child->setProcessEnvironment(env);
            child->setProcessChannelMode(QProcess::MergedChannels);
            // The same executable is run again with only the worker test chosen. Its DISABLED_
            // prefix keeps it out of an ordinary run, hence the flag that allows disabled tests.
            child->start(QCoreApplication::applicationFilePath(),
                { QStringLiteral("--gtest_also_run_disabled_tests"),
                    QStringLiteral("--gtest_filter=DISABLED_NumberingWorker.*") });
            ASSERT_TRUE(child->waitForStarted(30000));
            children.push_back(std::move(child));
        }
        std::vector<QByteArray> output(children.size());
        // Waiting for one worker after another is fine: those that are ready early stay blocked on
        // their standard input. The loop also ends when a process stops, so a worker that fails
        // while opening the company shows up with its output instead of being waited for without
        // end.
        for (size_t w = 0; w < children.size(); ++w) {
            while (!output[w].contains("READY\n") && children[w]->state() == QProcess::Running) {
                children[w]->waitForReadyRead(1000);
                output[w] += children[w]->readAll();
            }
            ASSERT_TRUE(output[w].contains("READY\n")) << output[w].toStdString();
        }
        // Sent only after all have reported READY, so the time each spent opening the company does
        // not spread the start and their postings overlap.
        for (auto &child : children)
            child->write("go\n");
        // Each worker gets up to five minutes (300000 ms) from the moment its turn comes. EXPECT
        // is used so that one failed worker does not hide the output of the rest; a failed
        // assertion in a worker comes back as a nonzero exit code.
        for (size_t w = 0; w < children.size(); ++w) {
            EXPECT_TRUE(children[w]->waitForFinished(300000)) << "worker " << w;
            output[w] += children[w]->readAll();
            EXPECT_EQ(children[w]->exitCode(), 0) << "worker " << w << ":\n" << output[w].toStdString();
        }
    }

    static inline ServerCompany *s_company = nullptr;
};

// --- the first number of a type

TEST_F(Numbering, FourTransactionsAskingTheFirstNumberOfAFreshTypeAtOnceAllGetOne)
{
    const int n = 4;
    // Each thread writes only its own element and the vectors are read after the joins, so no lock
    // is needed.
    std::vector<int> got(n);
    std::vector<QString> errors(n);
    std::latch ready(n);
    std::vector<std::thread> threads;
    for (int i = 0; i < n; ++i)
        threads.emplace_back([&, i] {
            try {
                auto d = s_company->connect();
                db::Transaction t(d.get());
                // Read committed lets a waiting transaction see the numerator row once its holder
                // commits. The timeout is in seconds and far above the need: the last of the four
                // waits for three holders of 300 ms each, about 0.9 s.
                t.Params = { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                    QStringLiteral("wait"), QStringLiteral("lock_timeout=20") };
                t.StartTransaction();
                // Placed after StartTransaction, so all four transactions are open before the
                // first number is asked for.
                ready.arrive_and_wait();
                got[i] = drawNumber(t, QStringLiteral("UUS"), &errors[i]);
                // The numerator row stays claimed a while, so the others
                // meet it uncommitted.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                t.Commit();
            } catch (const std::exception &e) {
                errors[i] = QString::fromUtf8(e.what());
            }
        });
    for (auto &t : threads)
        t.join();
    // Which thread gets which number is left to chance, so only the set is checked: 3, 1, 4, 2
    // sorts to 1, 2, 3, 4. A refused draw would leave a 0 in front, and a double would break the
    // run.
    std::vector<int> sorted = got;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(errors[i].isEmpty()) << errors[i].toStdString();
        EXPECT_EQ(sorted[i], i + 1);
    }
    EXPECT_EQ(
        value(QStringLiteral("SELECT VIIMANE_NR FROM DOK_NUMERDAJA WHERE DOK_TYYP = 'UUS'")).toInt(), n);
}

// A snapshot cannot claim a row committed after it began: it is refused in
// words and gives no number twice; started again it gets the next. A type
// made in the register has its row from the start, so a snapshot begun
// after that claims it like any other.
TEST_F(Numbering, ASnapshotThatCannotSeeTheNewNumeratorRowIsRefusedPlainly)
{
    auto snapshotDb = s_company->connect();
    auto otherDb = s_company->connect();
    const QStringList snapshot { QStringLiteral("concurrency"), QStringLiteral("wait"),
        QStringLiteral("lock_timeout=5") };
    // Started before the other transaction makes the HILINE row, which is what puts that row out
    // of this snapshot's sight. Moving this start below the other's commit would take away the
    // case being tested.
    db::Transaction s(snapshotDb.get());
    s.Params = snapshot;
    s.StartTransaction();
    db::Transaction other(otherDb.get());
    other.Params = db::ReadCommittedWait();
    other.StartTransaction();
    ASSERT_EQ(drawNumber(other, QStringLiteral("HILINE")), 1);
    other.Commit();

    QString error;
    EXPECT_EQ(drawNumber(s, QStringLiteral("HILINE"), &error), 0);
    EXPECT_TRUE(
        error.contains(QStringLiteral("Dokumendi tüübi HILINE numbrit võttis samal ajal teine kasutaja, "
                                      "proovi uuesti")))
        << error.toStdString();
    // Only a new transaction gets a new snapshot. This one sees the committed numerator at 1 and
    // draws 2, which also shows that the refused attempt used up no number.
    s.Rollback();
    s.StartTransaction();
    EXPECT_EQ(drawNumber(s, QStringLiteral("HILINE")), 2);
    s.Commit();

    other.StartTransaction();
    db::SqlStatement add(&other);
    add.setSQL(
        QStringLiteral("INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI) VALUES ('KASSA', 'Kassa')"));
    add.ExecQuery();
    other.Commit();
    EXPECT_EQ(
        value(QStringLiteral("SELECT VIIMANE_NR FROM DOK_NUMERDAJA WHERE DOK_TYYP = 'KASSA'")).toInt(), 0);
    // Begun after the commit of the new type, so its snapshot holds the numerator row and the
    // first draw succeeds without a restart.
    s.StartTransaction();
    EXPECT_EQ(drawNumber(s, QStringLiteral("KASSA")), 1);
    s.Commit();
}

// --- many posting at once

TEST_F(Numbering, EightWorkersPostingEntriesAtOnceKeepEveryEntryWholeAndNumbered)
{
    ASSERT_NO_FATAL_FAILURE(runWorkers("entries", kEntryWorkers, kEntriesEach));
    const int total = kEntryWorkers * kEntriesEach;
    // The four figures together prove an unbroken series: 4000 rows with 4000 distinct numbers,
    // the lowest 1 and the highest 4000, leave no room for a gap or a double.
    const auto numbers
        = rows(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT DOK_NR), MIN(DOK_NR), MAX(DOK_NR) "
                              "FROM KANDE_HEAD WHERE DOK_TYYP = 'MEM' AND STATE = 0"));
    ASSERT_EQ(numbers.size(), 1);
    EXPECT_EQ(numbers[0][0].toInt(), total);
    EXPECT_EQ(numbers[0][1].toInt(), total);
    EXPECT_EQ(numbers[0][2].toInt(), 1);
    EXPECT_EQ(numbers[0][3].toInt(), total);
    // The journal's own numbers of every valid entry, whoever posted it.
    const auto kandeNr = rows(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT KANDE_NR), MIN(KANDE_NR), "
                                             "MAX(KANDE_NR) FROM KANDE_HEAD WHERE STATE = 0"));
    // Compared with the count itself and not with total, because the invoice test posts entries
    // into the same journal: there are 4000 or 4800 here, depending on whether it ran before.
    EXPECT_EQ(kandeNr[0][0].toInt(), kandeNr[0][1].toInt());
    EXPECT_EQ(kandeNr[0][2].toInt(), 1);
    EXPECT_EQ(kandeNr[0][3].toInt(), kandeNr[0][0].toInt());
    // Whole and balanced: two rows each, debit equal to credit.
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD H WHERE H.DOK_TYYP = 'MEM' AND H.STATE = 0 "
                             "AND (SELECT COUNT(*) FROM KANDE_READ R WHERE R.HEAD_ID = H.HEAD_ID "
                             "AND R.STATE = 0) <> 2"))
            .toInt(),
        0);
    // Each row fills only the debit or the credit side. COALESCE turns the empty side into 0;
    // without it the difference would be NULL, and NULL <> 0 is not true, so an unbalanced entry
    // would pass unnoticed.
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD H WHERE H.DOK_TYYP = 'MEM' AND H.STATE = 0 "
                             "AND (SELECT SUM(COALESCE(R.D_SUM, 0) - COALESCE(R.K_SUM, 0)) FROM KANDE_READ "
                             "R WHERE R.HEAD_ID = H.HEAD_ID) <> 0"))
            .toInt(),
        0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE STATE <> 0")).toInt(), 0)
        << "no version left half made";
}

TEST_F(Numbering, FourWorkersConfirmingInvoicesOfOneArticleAtOnceNumberThemWithoutGaps)
{
    ASSERT_NO_FATAL_FAILURE(runWorkers("invoices", kInvoiceWorkers, kInvoicesEach));
    const int total = kInvoiceWorkers * kInvoicesEach;
    const auto docs = rows(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT DOK_NR), MIN(DOK_NR), MAX(DOK_NR) "
                                          "FROM L_DOK_HEAD WHERE DOK_TYYP_KOOD = 'MYA' AND STATE = 0"));
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(docs[0][0].toInt(), total);
    EXPECT_EQ(docs[0][1].toInt(), total);
    EXPECT_EQ(docs[0][2].toInt(), 1);
    EXPECT_EQ(docs[0][3].toInt(), total);
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM L_DOK_HEAD WHERE DOK_TYYP_KOOD = 'MYA' AND STATE <> 0"))
            .toInt(),
        0);
    // Each invoice takes 2 of the article from store 1, so 800 invoices must add up to 1600; a
    // lost or doubled line would change the sum.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SUM(KOGUS) FROM L_DOK_READ WHERE ART_ID = 'LAUD' AND "
                                          "LAHTE_LADU = 1 AND STATE = 0 AND MUUDAB_LADU = 1"))
                         .toDouble(),
        total * kInvoiceQty);
    // Every invoice has its valid entry, under the invoice's own number.
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM L_DOK_HEAD D JOIN KANDE_HEAD K ON K.HEAD_ID = "
                             "D.KANDE_HEAD_ID WHERE D.DOK_TYYP_KOOD = 'MYA' AND D.STATE = 0 AND K.STATE = 0 "
                             "AND K.DOK_TYYP = 'MYA' AND K.DOK_NR = D.DOK_NR"))
            .toInt(),
        total);
    // The numerator itself must stand at 800 too: a higher value would mean that a number was
    // drawn and then not used by any invoice.
    EXPECT_EQ(
        value(QStringLiteral("SELECT VIIMANE_NR FROM DOK_NUMERDAJA WHERE DOK_TYYP = 'MYA'")).toInt(), total);
}

// --- the workers

// One worker of a concurrent run: opens the company, says READY, waits for
// the word to go, then posts its share.
class DISABLED_NumberingWorker : public ::testing::Test
{
protected:
    // Started by hand without the variable, the split of an empty string gives one part, not four,
    // and the test stops here before touching a server.
    void SetUp() override
    {
        const QStringList given = qEnvironmentVariable(kWorkerEnv).split(QLatin1Char(' '));
        ASSERT_EQ(given.size(), 4) << "only as a worker of Numbering";
        company.tag = given[0];
        kind = given[1];
        worker = given[2].toInt();
        count = given[3].toInt();
        // The program directory is a temporary one belonging to this process, so workers running
        // side by side don't write each other's ini file.
        ASSERT_NO_THROW(dm = company.open(programDir.path()));
        ASSERT_TRUE(dm->CompanyOpen);
    }
    void TearDown() override
    {
        // The main data module goes first, while the program directory it was opened with is still
        // set.
        dm.reset();
        SetExeDir(QString());
    }
    static void waitForGo()
    {
        // std::endl flushes, which is needed here: output to a pipe is buffered, and the parent
        // would go on waiting for a READY still held in this process.
        std::cout << "READY" << std::endl;
        std::string line;
        // The text of the line doesn't matter; its arrival is the signal.
        std::getline(std::cin, line);
    }

    ServerCompany company;
    QString kind;
    int worker = 0, count = 0;
    testsupport::TempDir programDir;
    std::unique_ptr<TdmTolvarMainData> dm;
};

TEST_F(DISABLED_NumberingWorker, Posts)
{
    TdmOtsija finder(*dm);
    if (kind == QLatin1String("entries")) {
        // Made before waitForGo, so that building the desktop is not part of the concurrent
        // stretch.
        TdmKanneDesktop k(*dm);
        waitForGo();
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            ASSERT_GT(k.NewKanne(0), 0) << k.LastLoadError.toStdString();
            if (!k.quKandeHead.Editing()) k.quKandeHead.Edit();
            k.quKandeHead.FieldByName(QStringLiteral("KANDE_KUUP"))->setAsDate(QDate::currentDate());
            k.quKandeHead.FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(QStringLiteral("EUR"));
            // Worker 3 posts 3001 to 3500 and worker 0 posts 1 to 500. With 500 entries each the
            // ranges don't meet, so a sum tells which worker and turn an entry came from. More
            // than 1000 entries each would make them overlap.
            const double sum = worker * 1000 + i + 1;
            for (const char *konto : { "1000", "3000" }) {
                k.quKandeRead.Append();
                k.quKandeRead.FieldByName(QStringLiteral("KONTO_NR"))->setAsString(QLatin1String(konto));
                k.quKandeRead.FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(QStringLiteral("EUR"));
                // The first character of the account picks the side: 1000 is debited and 3000
                // credited with the same sum, which gives the two balanced rows the test counts
                // afterwards.
                k.quKandeRead.FieldByName(QLatin1String(*konto == '1' ? "D_SUM_VAL" : "K_SUM_VAL"))
                    ->setAsFloat(sum);
                k.quKandeRead.Post();
            }
            // The type last: it claims the type's numerator until the
            // entry is posted.
            if (!k.quKandeHead.Editing()) k.quKandeHead.Edit();
            k.quKandeHead.FieldByName(QStringLiteral("DOK_TYYP"))->setAsString(QStringLiteral("MEM"));
            ASSERT_EQ(k.PostKanne(true), 0);
        }
        EXPECT_EQ(k.CloseKanne(true), 0);
        return;
    }
    ASSERT_EQ(kind, QStringLiteral("invoices"));
    // A process-wide setting, made before the warehouse modules are built and put back to Finance
    // at the end of the test.
    kanne::SetProgramKind(kanne::TProgramKind::Warehouse);
    TdmLaduMainData md(*dm);
    warehouse::LoadDocDescSets(md, false, StoredDescProvider(*dm));
    TdmLDokDesktop m(*dm, md);
    waitForGo();
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        // MYYA is the operation code, not the document type: its row leads to type MYA, whose
        // numerator the test checks.
        ASSERT_GT(m.CreateLDok(QStringLiteral("MYYA")), 0);
        if (!m.quLDokHead.Editing()) m.quLDokHead.Edit();
        m.quLDokHead.FieldByName(QStringLiteral("PART_ID"))->setAsInteger(900);
        m.quLDokHead.FieldByName(QStringLiteral("LAHTE_LADU"))->setAsInteger(1);
        // The head is posted with its partner and store before a line is appended to it.
        m.quLDokHead.Post();
        m.quLDokRead.Append();
        m.quLDokRead.FieldByName(QStringLiteral("ART_ID"))->setAsString(QStringLiteral("LAUD"));
        m.quLDokRead.FieldByName(QStringLiteral("KOGUS"))->setAsFloat(kInvoiceQty);
        m.quLDokRead.FieldByName(QStringLiteral("KM_ID"))->setAsInteger(22);
        m.quLDokRead.FieldByName(QStringLiteral("KM_MAKSUST"))->setAsFloat(10);
        m.quLDokRead.FieldByName(QStringLiteral("KM_MAKSUST_VAL"))->setAsFloat(10);
        m.quLDokRead.Post();
        // The test afterwards looks for a journal entry linked to each invoice and bearing the
        // same number, so a turn counts as done only when this returns 0.
        ASSERT_EQ(m.PostLDok(), 0) << m.LastError.toStdString();
    }
    EXPECT_EQ(m.CloseLDok(), 0);
    kanne::SetProgramKind(kanne::TProgramKind::Finance);
}

} // namespace
} // namespace numberingtest
