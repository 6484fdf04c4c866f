// The group-reporting export run against a real FTP server on 127.0.0.1: the
// files that arrive, their names and their summary lines, the local folders,
// a run that the server stops half way, and the settings that stop a run
// before anything is written.

#include "common/declarations/groupexport.h"
#include "common/shell/helperfun.h"
#include "tests/support/ftpserver.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace groupexport_test
{
namespace
{

const QStringList kDataFiles = {
    "KON_2026_03_C1_KontenrahmenAttribute.txt",
    "KON_2026_03_C1_KontenrahmenHierarchie.txt",
    "PRO_2026_03_C1_ProdukteAttribute.txt",
    "PRO_2026_03_C1_ProdukteHierarchie.txt",
    "KUN_2026_03_C1_KundenAttribute.txt",
    "EMP_2026_03_C1_EmployeeAttribute.txt",
    "MAP_2026_03_C1_MappingIC.txt",
    "MAP_2026_03_C1_MappingSC.txt",
    "SA_2026_03_C1_SalesFacts.txt",
};

// The ledger files follow; the middle three only when their accounts are set.
const QStringList kLedgerFiles = {
    "BA_2026_03_C1_AccountingFacts.txt",
    "RE_2026_03_C1_ReceivablesFacts.txt",
    "PA_2026_03_C1_PayablesFacts.txt",
    "HR_2026_03_C1_Human_ResoucesFacts.txt",
    "PR_2026_03_C1_ProvisionsFacts.txt",
};

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

using testsupport::FtpServer;
using testsupport::readAll;

class GroupExport : public companytest::ProgramSuite<GroupExport>
{
public:
    static void makeCompanies()
    {
        for (const char *code : { "EE", "DE" })
            commonSql(
                QStringLiteral("INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, ON_EU) VALUES ('%1', '%1', 1)")
                    .arg(QLatin1String(code)));
        addCompany({ .code = QStringLiteral("RMS"),
            .file = QStringLiteral("rms.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .schema = testsupport::optionalCompanyScript(QStringLiteral("groupreporting")),
            .seed = {
                QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, KONTO_NIMI2, KT_KOOD, KL_KOOD) "
                               "VALUES ('1000', 'Kassa', 'Cash', 'AKT', '1')"),
                // Closed before March: no longer valid in the month.
                QStringLiteral(
                    "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, KT_KOOD, KL_KOOD, KASUTUSEL_KUNI) "
                    "VALUES ('2000', 'Võlad; vanad', 'PAS', '2', '2026-02-28')"),
                // Closed on the first day: still valid.
                QStringLiteral(
                    "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, KT_KOOD, KL_KOOD, KASUTUSEL_KUNI) "
                    "VALUES ('3000', 'Müük', 'MUTUL', '3', '2026-03-01')"),
                QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, KT_KOOD, KL_KOOD) "
                               "VALUES ('4000', 'Kaardistamata', 'XX', '4')"),
                QStringLiteral("INSERT INTO RMS_SA_KONTO_MAP (KONTO_NR, ANALYSIS_CODE_CA, ANALYSIS_CODE_CT, "
                               "SWITCHOVER) VALUES ('1000', 'CA1', 'CT1', 1)"),
                QStringLiteral(
                    "INSERT INTO RMS_SA_KONTO_MAP (KONTO_NR, ANALYSIS_CODE_CA) VALUES ('2000', 'CA2')"),
                QStringLiteral("INSERT INTO RMS_SA_KONTO_MAP (KONTO_NR, SWITCHOVER) VALUES ('3000', 0)"),
                QStringLiteral("INSERT INTO RMS_SA_PARAMS (CLIENT_ID, PRO_OMA_ART_GRUPID, TARGET_TYPE) "
                               "VALUES ('C1', '1;2', 0)"),
            } });
    }

protected:
    void SetUp() override
    {
        ProgramSuite::SetUp();
        ASSERT_TRUE(base.isValid());
    }

    // The settings row, with the other columns as the seed has them.
    static void setParams(const QString &assignments)
    {
        companySql(QStringLiteral("UPDATE RMS_SA_PARAMS SET CLIENT_ID = 'C1', PRO_OMA_ART_GRUPID = '1;2', "
                                  "TARGET_TYPE = 0, FTP_HOST = NULL, FTP_USERNAME = NULL, RE_KONTOD = NULL, "
                                  "PA_KONTOD = NULL, HR_KONTOD = NULL"));
        companySql(QStringLiteral("UPDATE RMS_SA_PARAMS SET ") + assignments);
    }

    // A run of March 2026, confirmed; the folder answered where one is asked.
    void run(TdmRMSAruSaksa &module, bool folder, const QString &password = QString())
    {
        module.Year = 2026;
        module.Month = 3;
        if (folder) script().answerFolder(base.path());
        script().answer(ui::mrOk);
        if (!password.isEmpty()) script().answerInput(password);
        module.GenerateFiles();
    }

    static QStringList lines(const QByteArray &data)
    {
        QStringList out = QString::fromUtf8(data).split(QStringLiteral("\r\n"));
        if (out.last().isEmpty()) out.removeLast();
        return out;
    }

    QTemporaryDir base;
};

const QRegularExpression kSummary(QStringLiteral(
    "^SUM_(.+);(\\d\\d\\.\\d\\d\\.\\d{4}) \\d\\d:\\d\\d:\\d\\d;(\\d\\d\\.\\d\\d\\.\\d{4});(\\d+)$"));

TEST_F(GroupExport, FtpMonthArrivesWithItsSummaryLines)
{
    if (!FtpServer::available()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
    FtpServer server;
    ASSERT_GT(server.port(), 0);
    setParams(QStringLiteral("TARGET_TYPE = 1, FTP_HOST = '%1', FTP_USERNAME = 'rms', RE_KONTOD = '1000', "
                             "PA_KONTOD = '2000', HR_KONTOD = '4000'")
                  .arg(server.host()));

    TdmRMSAruSaksa module(*dm);
    run(module, false, QStringLiteral("salasona"));

    const QStringList all = kDataFiles + kLedgerFiles;
    QStringList expected = all;
    for (const QString &name : all)
        expected << QStringLiteral("SUM_") + name;
    EXPECT_EQ(server.files(), sorted(expected));
    // The password is asked once a run, naming the account; no folder is.
    int passwords = 0;
    for (const auto &shown : script().shown()) {
        EXPECT_NE(shown.call, ui::ScriptedUiService::Call::Folder);
        if (shown.password) {
            ++passwords;
            EXPECT_EQ(shown.text, QStringLiteral("rms@") + server.host());
        }
    }
    EXPECT_EQ(passwords, 1);

    const QByteArray accounts = server.file(kDataFiles[0]);
    ASSERT_TRUE(accounts.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(lines(accounts.mid(3)),
        (QStringList {
            "Account;Name;Translation;AccountTyp;Switchover;AnalysisCodeCA;AnalysisCodeCT;Validity;Date;",
            "1000;Kassa;Cash;0;T;CA1;CT1;y;;",
            "2000;Võlad  vanad;;1;F;CA2;;n;022026;",
            "3000;Müük;;2;F;;;y;032026;",
        }));
    // The hierarchy lists the unmapped account too.
    EXPECT_EQ(lines(server.file(kDataFiles[1]).mid(3)).size(), 1 + 4);
    EXPECT_EQ(lines(server.file(kDataFiles[7]).mid(3)),
        (QStringList { "StateCode;StateCodeLocal;", "DE;DE;", "EE;EE;" }));
    // A month without sales: the title line alone.
    EXPECT_EQ(lines(server.file(kDataFiles[8]).mid(3)),
        (QStringList { "TIME;PRODUCT;CUSTOMER;CURRENCY;COSTCENTER;LIST_PRICE;DISCOUNT;CASH_DISCOUNT;"
                       "MATERIAL_EXPENSES;PRODUCTION_EXPENSES;COMMISSION;WAREHOUSING;FREIGHT;QUANTITY;" }));

    // The month has no journal rows: the provisions still give their line.
    EXPECT_EQ(lines(server.file(kLedgerFiles[4]).mid(3)).size(), 1 + 1);

    const int rowCounts[] = { 3, 4, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 1 };
    for (int i = 0; i < all.size(); ++i) {
        const QStringList summary = lines(server.file(QStringLiteral("SUM_") + all[i]));
        ASSERT_EQ(summary.size(), 1) << all[i].toStdString();
        const auto match = kSummary.match(summary[0]);
        ASSERT_TRUE(match.hasMatch()) << summary[0].toStdString();
        EXPECT_EQ(match.captured(1), all[i]);
        EXPECT_TRUE(match.captured(2) == match.captured(3));
        EXPECT_EQ(match.captured(4).toInt(), rowCounts[i]) << all[i].toStdString();
    }
}

// The server refuses one file: the ones before it must not stay behind
// under their names or their temporary ones, no summary line may tell of
// them, and the local copy of the month goes too. The ledger files, which
// pass through files of their own, are held to the same.
TEST_F(GroupExport, InterruptedUploadLeavesNoHalfMonth)
{
    if (!FtpServer::available()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
    const struct {
        const char *refused;
        size_t written; // up to and with the refused one
    } cases[] = {
        { "MappingSC", 8 },
        // The three files without their accounts are skipped on the way.
        { "ProvisionsFacts", 11 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refused);
        FtpServer server(QLatin1String(c.refused));
        ASSERT_GT(server.port(), 0);
        setParams(
            QStringLiteral("TARGET_TYPE = 2, FTP_HOST = '%1', FTP_USERNAME = 'rms'").arg(server.host()));

        TdmRMSAruSaksa module(*dm);
        try {
            run(module, true, QStringLiteral("salasona"));
            ADD_FAILURE() << "the refused upload did not stop the run";
        } catch (const EAppError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.refused))) << e.what();
        }
        EXPECT_EQ(module.WrittenFiles().size(), c.written);
        EXPECT_EQ(server.files(), QStringList());
        EXPECT_FALSE(QFileInfo::exists(base.filePath(QStringLiteral("2026_03_1"))));
        EXPECT_EQ(QDir(base.filePath(QStringLiteral("EXPORT_LOG"))).entryList(QDir::Files), QStringList());
    }
}

// A local month: a second run takes the next run folder, and every summary
// file gets its second line. Without their accounts the receivables,
// payables and costs files are left out, each with its message, and get no
// summary file.
TEST_F(GroupExport, LocalRunsOfOneMonthKeepTheirOwnFolders)
{
    setParams(QStringLiteral("TARGET_TYPE = 0"));
    const QStringList written = kDataFiles + QStringList { kLedgerFiles[0], kLedgerFiles[4] };
    for (int n = 1; n <= 2; ++n) {
        TdmRMSAruSaksa module(*dm);
        run(module, true);
        EXPECT_EQ(module.RunDir, base.filePath(QStringLiteral("2026_03_%1").arg(n)));
        EXPECT_EQ(sorted(QDir(module.RunDir).entryList(QDir::Files)), sorted(written));
    }
    QStringList messages;
    for (const auto &shown : script().shown())
        if (shown.text.endsWith(QStringLiteral("arvutuskontod määramata"))) messages << shown.text;
    const QStringList skipped = { "ReceivablesFacts arvutuskontod määramata",
        "PayablesFacts arvutuskontod määramata", "Human_ResoucesFacts arvutuskontod määramata" };
    EXPECT_EQ(messages, skipped + skipped);
    const QString log = base.filePath(QStringLiteral("EXPORT_LOG"));
    EXPECT_EQ(sorted(QDir(log).entryList(QDir::Files)), sorted([&] {
        QStringList out;
        for (const QString &name : written)
            out << QStringLiteral("SUM_") + name;
        return out;
    }()));
    const QStringList summary = lines(readAll(log + QStringLiteral("/SUM_") + kDataFiles[0]));
    ASSERT_EQ(summary.size(), 2);
    for (const QString &line : summary)
        EXPECT_TRUE(line.startsWith(QStringLiteral("SUM_") + kDataFiles[0] + QLatin1Char(';')))
            << line.toStdString();
}

// Settings that stop the run before a question is asked or a file written.
TEST_F(GroupExport, BadSettingsStopTheRunBeforeAnyFile)
{
    const struct {
        const char *assignments;
        const char *message;
    } cases[] = {
        { "CLIENT_ID = ' '", "Parameeter 'Kliendi ID' määramata" },
        { "TARGET_TYPE = 1, FTP_USERNAME = 'rms'", "FTP parameetrid määramata" },
        { "TARGET_TYPE = 2, FTP_HOST = 'ftp.example.ee'", "FTP parameetrid määramata" },
        // Without own-production groups the product hierarchy's condition
        // would be empty: a clear message, not the database's syntax error.
        { "PRO_OMA_ART_GRUPID = ''", "Parameeter 'RMS omatoodangu artikligrupid' määramata" },
        { "PRO_OMA_ART_GRUPID = NULL", "Parameeter 'RMS omatoodangu artikligrupid' määramata" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.assignments);
        setParams(QString::fromUtf8(c.assignments));
        TdmRMSAruSaksa module(*dm);
        module.Year = 2026;
        module.Month = 3;
        try {
            module.GenerateFiles();
            ADD_FAILURE() << "the run went on";
        } catch (const EAppError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        EXPECT_TRUE(script().shown().empty());
        EXPECT_TRUE(module.WrittenFiles().empty());
    }
    // A group filter the translator cannot read is refused as early.
    setParams(QStringLiteral("PRO_OMA_ART_GRUPID = 'abc'"));
    TdmRMSAruSaksa module(*dm);
    EXPECT_THROW(module.LoadParams(), EAppError);
    EXPECT_TRUE(script().shown().empty());
    EXPECT_EQ(QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

} // namespace
} // namespace groupexport_test
