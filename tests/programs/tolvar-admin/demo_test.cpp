// The demo installation, the ini file it writes and the command line.

#include "common/dbcore/maindata.h"
#include "common/declarations/kmdinf.h"
#include "common/declarations/tsdaru.h"
#include "common/docdesc/postingdesc.h"
#include "common/docdesc/screenform.h"
#include "common/finders/filtertext.h"
#include "common/shell/evaluator.h"
#include "common/shell/inifiles.h"
#include "common/statements/aruanne.h"
#include "common/statements/arucache.h"
#include "common/statements/calcaruanne.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/demodeclarations.h"
#include "programs/tolvar-admin/demofi.h"
#include "programs/tolvar-admin/demopaycards.h"
#include "programs/tolvar-admin/demopayhistory.h"
#include "programs/tolvar-admin/demopaymonth.h"
#include "programs/tolvar-admin/importlibs.h"
#include "tests/programs/tolvar-admin/demosuite.h"
#include "tests/support/testsupport.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>

using testsupport::CliRun;
using testsupport::readAll;
using testsupport::runCli;
using testsupport::selectColumn;
using testsupport::selectRows;
using testsupport::writeAll;

namespace
{

std::unique_ptr<db::Database> connect(const QString &path, const QString &user, const QString &role)
{
    auto d = std::make_unique<db::Database>();
    admin::setupConnection(*d, path, admin::Login { user, QString(), role });
    d->Connect();
    return d;
}

// Keys of [Main] as the programs read them (names without case).
QMap<QString, QString> mainSection(const QString &ini)
{
    QMap<QString, QString> values;
    bool inMain = false;
    for (const QString &line : QString::fromUtf8(readAll(ini)).split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1Char('['))) {
            inMain = t.compare(QStringLiteral("[Main]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const int eq = t.indexOf(QLatin1Char('='));
        if (inMain && eq > 0) values.insert(t.left(eq).trimmed().toLower(), t.mid(eq + 1));
    }
    return values;
}

// The rows of one of the VAT return's INF annex queries over a month, by
// column name.
QList<QVariantMap> kmdInfRows(db::Database &company, const QString &sql, const QDate &month, double threshold)
{
    db::Transaction t(&company);
    db::TransactionScope scope(t);
    db::SqlStatement s(&t);
    s.setSQL(sql);
    s.ParamByName(QStringLiteral("PER_ALGUS")).setAsDate(month);
    s.ParamByName(QStringLiteral("PER_LOPP")).setAsDate(month.addMonths(1).addDays(-1));
    if (sql.contains(QLatin1String(":PIIRSUMMA")))
        s.ParamByName(QStringLiteral("PIIRSUMMA")).setAsFloat(threshold);
    s.ExecQuery();
    QList<QVariantMap> rows;
    for (; !s.Eof(); s.Next()) {
        QVariantMap row;
        for (int i = 0; i < s.FieldCount(); ++i)
            row.insert(s.FieldName(i), s.IsNull(i) ? QVariant() : s.Value(i));
        rows << row;
    }
    s.Close();
    scope.commit();
    return rows;
}

using demosuite::Demo;

TEST_F(Demo, MakesTheDatabasesAndTheIni)
{
    EXPECT_TRUE(first.changed);
    for (const char *f : { "tolvar.fdb", "DEMO1.fdb", "DEMO2.fdb", "FinUpdates.fdb" })
        EXPECT_TRUE(QFileInfo::exists(file(f))) << f;
    EXPECT_TRUE(QDir(dir()).entryList({ QStringLiteral("*.part") }).isEmpty());

    const auto main = mainSection(ini());
    EXPECT_EQ(main.value(QStringLiteral("mainserver"), QStringLiteral("?")), QString());
    EXPECT_EQ(main.value(QStringLiteral("maindatabase")), file("tolvar.fdb"));
    EXPECT_EQ(main.value(QStringLiteral("maincs")), QStringLiteral("UTF8"));
    EXPECT_EQ(main.value(QStringLiteral("datadir")), dir() + QLatin1Char('/'));
    EXPECT_EQ(main.value(QStringLiteral("encodeddbnames")), QStringLiteral("0"));
    EXPECT_EQ(main.value(QStringLiteral("checkupdates")), QStringLiteral("0"));
    // The update database lives beside the common database.
    EXPECT_EQ(QFileInfo(main.value(QStringLiteral("maindatabase"))).absolutePath(),
        QFileInfo(file("FinUpdates.fdb")).absolutePath());

    const QString said = first.lines.join(QLatin1Char('\n'));
    for (const char *user : { "ADMIN", "RAAMATUPIDAJA", "LUGEJA" })
        EXPECT_TRUE(said.contains(QString::fromLatin1(user))) << user;
    EXPECT_TRUE(said.contains(QStringLiteral("no password")));
}

// Each demo user signs in the way the programs do (ADMINN first, then
// ACCOUNTANT, then READER) and sees the companies the demo gave them.
TEST_F(Demo, UsersSignInAndSeeTheirCompanies)
{
    struct Case {
        const char *user;
        const char *role;
        QStringList companies;
        int readerFlag;
    };
    const Case cases[] = {
        { "ADMIN", "ADMINN", { QStringLiteral("DEMO1"), QStringLiteral("DEMO2") }, 0 },
        { "RAAMATUPIDAJA", "ACCOUNTANT", { QStringLiteral("DEMO1"), QStringLiteral("DEMO2") }, 0 },
        { "LUGEJA", "READER", { QStringLiteral("DEMO1") }, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.user);
        QString signedInRole;
        std::unique_ptr<db::Database> conn;
        for (const char *role : { "ADMINN", "ACCOUNTANT", "READER" }) {
            conn = connect(file("tolvar.fdb"), QString::fromLatin1(c.user), QString::fromLatin1(role));
            try {
                selectRows(*conn, QStringLiteral("SELECT * FROM KASUTAJA_LOGIN_VIEW"));
                signedInRole = QString::fromLatin1(role);
                break;
            } catch (const db::DbError &) {
            }
        }
        ASSERT_EQ(signedInRole, QString::fromLatin1(c.role));
        EXPECT_EQ(selectColumn(*conn, QStringLiteral("SELECT LUBATUD_FIRMASID FROM KASUTAJA_LOGIN_VIEW")),
            QStringList { QString::number(c.companies.size()) });
        EXPECT_EQ(selectColumn(*conn, QStringLiteral("SELECT FIR_KOOD FROM KASUTAJA_FIRMAD_VIEW ORDER BY 1")),
            c.companies);
        const auto rows = selectRows(*conn,
            QStringLiteral("SELECT ROLE_NAME, LUGEJA, FILE_NAME, FIR_KOGUNIMI FROM KASUTAJA_FIRMAD_VIEW "
                           "WHERE FIR_KOOD = 'DEMO1'"));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0][1].toInt(), c.readerFlag);
        EXPECT_EQ(rows[0][3].toString(), QStringLiteral("Demo Kaubandus OÜ"));

        // The company database opens as the user under the role the view names.
        const QString companyDb = mainSection(ini()).value(QStringLiteral("datadir")) + rows[0][2].toString();
        auto company = connect(companyDb, QString::fromLatin1(c.user), rows[0][0].toString());
        EXPECT_EQ(company->currentRole(), rows[0][0].toString());
        EXPECT_EQ(selectColumn(
                      *company, QStringLiteral("SELECT KONTO_NIMI FROM KONTOPLAAN WHERE KONTO_NR = '1200'")),
            QStringList { QStringLiteral("Nõuded ostjate vastu") });
    }
}

// The demo company opens with a month of posted books: every valid entry
// balances, the corrected one keeps its first version in the history, and
// only the valid versions count in the accounts.
TEST_F(Demo, CompanyHasPostedBalancedEntries)
{
    auto company = connect(file("DEMO1.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    const auto entries = selectRows(*company,
        QStringLiteral("SELECT H.KANDE_NR, SUM(R.D_SUM), SUM(R.K_SUM), SUM(R.D_SUM_VAL), SUM(R.K_SUM_VAL), "
                       "COUNT(R.REA_ID), MIN(R.STATE), MAX(R.STATE), MIN(R.KANDE_NR), MAX(R.KANDE_NR) "
                       "FROM KANDE_HEAD H LEFT JOIN KANDE_READ R ON R.HEAD_ID = H.HEAD_ID "
                       "WHERE H.STATE = 0 GROUP BY H.KANDE_NR ORDER BY H.KANDE_NR"));
    ASSERT_GE(entries.size(), 5);
    for (const auto &e : entries) {
        SCOPED_TRACE(e[0].toInt());
        EXPECT_GT(e[0].toInt(), 0);
        EXPECT_GE(e[5].toInt(), 2);
        EXPECT_GT(e[1].toDouble(), 0);
        EXPECT_DOUBLE_EQ(e[1].toDouble(), e[2].toDouble());
        EXPECT_DOUBLE_EQ(e[3].toDouble(), e[1].toDouble());
        EXPECT_DOUBLE_EQ(e[4].toDouble(), e[2].toDouble());
        // the rows carry their head's state and number
        EXPECT_EQ(e[6].toInt(), 0);
        EXPECT_EQ(e[7].toInt(), 0);
        EXPECT_EQ(e[8].toInt(), e[0].toInt());
        EXPECT_EQ(e[9].toInt(), e[0].toInt());
    }
    // Nothing is left half made: no editing versions or new entries.
    EXPECT_EQ(
        selectColumn(*company, QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE STATE NOT IN (0, 1)")),
        QStringList { QStringLiteral("0") });

    // Corrected once each: the expense entry and the entries of the two
    // gift receipts the supplier's invoices corrected after their sales.
    const auto corrected = selectRows(*company,
        QStringLiteral("SELECT H.KANDE_NR, H.VERSIOON, H.STATE FROM KANDE_HEAD H WHERE H.KANDE_NR IN "
                       "(SELECT KANDE_NR FROM KANDE_HEAD WHERE STATE = 1) ORDER BY H.KANDE_NR, H.VERSIOON"));
    ASSERT_EQ(corrected.size(), 6);
    for (int i = 0; i < corrected.size(); i += 2) {
        EXPECT_EQ(corrected[i][0], corrected[i + 1][0]);
        EXPECT_EQ(corrected[i][1].toInt(), 1);
        EXPECT_EQ(corrected[i][2].toInt(), 1);
        EXPECT_EQ(corrected[i + 1][1].toInt(), 2);
        EXPECT_EQ(corrected[i + 1][2].toInt(), 0);
    }
    EXPECT_EQ(selectColumn(*company,
                  QStringLiteral("SELECT COUNT(*) FROM L_DOK_HEAD WHERE STATE = 1 AND DOK_TEG_NR STARTING "
                                 "'KINK-S-'")),
        QStringList { QStringLiteral("2") });

    // The books hold in total, and the corrected expense counts with its
    // second amount only.
    const auto totals = selectRows(*company,
        QStringLiteral("SELECT SUM(D_SUM) - SUM(K_SUM), (SELECT SUM(D_SUM - K_SUM) FROM KANDE_READ WHERE "
                       "STATE = 0 AND REA_SELGITUS = 'Paber ja kaustad') FROM KANDE_READ WHERE STATE = 0"));
    EXPECT_DOUBLE_EQ(totals[0][0].toDouble(), 0);
    EXPECT_DOUBLE_EQ(totals[0][1].toDouble(), 85.5);
    // The entries fall in the years after the locked ones, from the opening
    // balances of 2025 to the middle of December 2026, or to the month
    // before the demo was made when that is later.
    const auto dates = selectRows(
        *company, QStringLiteral("SELECT MIN(KANDE_KUUP), MAX(KANDE_KUUP) FROM KANDE_HEAD WHERE STATE = 0"));
    EXPECT_EQ(dates[0][0].toDate(), QDate(2025, 1, 1));
    EXPECT_GE(dates[0][1].toDate(), QDate(2026, 12, 1));
    // The second company keeps the leasing company's books, each entry
    // posted once.
    auto other = connect(file("DEMO2.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    EXPECT_EQ(selectColumn(*other, QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE STATE = 0")),
        QStringList { QString::number(admin::demoFiEntries().size()) });
}

// The pay of the months the payroll program keeps is in the books once, and
// only from its documents: per pay period the wage expense on the pay
// kinds' expense accounts is what the confirmed cards accrued, each card
// with one valid entry; per person the pay owed is what the confirmed
// cards accrued less what the confirmed orders paid, and the tax
// liabilities hold what those orders charged; the income and social tax
// return's annex 1 reads each person's payments and taxes of the month as
// the orders paid them. No journal amount is NULL.
// The quarterly bonus comes with a quarter's last month: the demo's
// November, which ends none, pays the monthly paid their salary alone, and
// the pay carried in has it in June and September, the quarters' ends
// among May to October.
TEST_F(Demo, TheQuarterlyBonusIsPaidInAQuartersLastMonthOnly)
{
    auto company = connect(file("DEMO1.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    EXPECT_EQ(selectColumn(*company,
                  QStringLiteral("SELECT DISTINCT TRIM(T.TOOTASU_LIIGID_KOOD) FROM PALGA_AK_KOOND T JOIN "
                                 "PALGA_AK_HEAD C ON C.PALGA_AK_HEAD_ID = T.PALGA_AK_HEAD_ID JOIN "
                                 "PALGA_PERIOODID P ON P.P_PER_ID = C.P_PER_ID WHERE C.STATE = 0 AND "
                                 "P.P_PER_ALGUS = '2026-11-01' ORDER BY 1")),
        QStringList({ QStringLiteral("KUUPALK"), QStringLiteral("TUNNIPALK") }));
    // Mari Tamm, paid by the month, on no vacation in June, August,
    // September or October: 1 800,00 a month, 1 950,00 at a quarter's end.
    // Month 1 of the opening balance is October.
    EXPECT_EQ(selectRows(*company,
                  QStringLiteral("SELECT EELM_PER_TASUD_5, EELM_PER_TASUD_3, EELM_PER_TASUD_2, "
                                 "EELM_PER_TASUD_1 FROM ISIKU_ALGSALDOD WHERE I_K_ID = 1"))
                  .value(0),
        QVariantList({ 1950.0, 1800.0, 1950.0, 1800.0 }));
}

TEST_F(Demo, PayIsInTheBooksOnceFromThePayrollDocuments)
{
    auto common = connect(file("tolvar.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    auto company = connect(file("DEMO1.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    const auto value = [&](db::Database &d, const QString &sql) {
        return selectRows(d, sql).value(0).value(0).toDouble();
    };
    const auto iso = [](const QVariant &day) { return day.toDate().toString(Qt::ISODate); };
    EXPECT_EQ(value(*company,
                  QStringLiteral("SELECT COUNT(*) FROM KANDE_READ WHERE D_SUM IS NULL OR K_SUM IS NULL OR "
                                 "D_SUM_VAL IS NULL OR K_SUM_VAL IS NULL")),
        0);

    // A card or an order counts once it is confirmed and valid.
    const QString card = QStringLiteral("C.STATE = 0 AND C.KINNITATUD IS NOT NULL");
    const QString order = QStringLiteral("O.STATE = 0 AND O.KINNITATUD IS NOT NULL");
    const QString kept = admin::DemoPayHistoryFrom().toString(Qt::ISODate);
    // The demo's own month is computed, not left empty, and each card has
    // its one valid entry.
    EXPECT_EQ(
        value(*company,
            QStringLiteral("SELECT COUNT(*) FROM PALGA_AK_HEAD C JOIN PALGA_PERIOODID P ON P.P_PER_ID = "
                           "C.P_PER_ID WHERE %1 AND P.P_PER_ALGUS = '%2'")
                .arg(card, kept)),
        admin::demoPaidPersons().size());
    for (const auto &[origin, table, alias, condition] : { std::tuple { 51, "PALGA_AK_HEAD", "C", card },
             std::tuple { 52, "PALGAORDERI_HEAD", "O", order } }) {
        SCOPED_TRACE(origin);
        const double documents = value(*company,
            QStringLiteral("SELECT COUNT(*) FROM %1 %2 WHERE %3")
                .arg(QLatin1String(table), QLatin1String(alias), condition));
        EXPECT_GT(documents, 0);
        EXPECT_EQ(
            value(*company,
                QStringLiteral("SELECT COUNT(*) FROM %1 %2 JOIN KANDE_HEAD K ON K.HEAD_ID = %2.KANDE_HEAD_ID "
                               "WHERE %3 AND K.STATE = 0 AND K.PARITOLU = %4")
                    .arg(QLatin1String(table), QLatin1String(alias), condition)
                    .arg(origin)),
            documents);
        EXPECT_EQ(value(*company,
                      QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE STATE = 0 AND PARITOLU = %1")
                          .arg(origin)),
            documents);
    }

    const QStringList expense = selectColumn(
        *common, QStringLiteral("SELECT DISTINCT TRIM(TTLS_KULUKONTO) FROM TOOTASU_LIIGID_SISE"));
    ASSERT_FALSE(expense.isEmpty());
    for (const auto &p : selectRows(*company,
             QStringLiteral("SELECT P_PER_ID, P_PER_ALGUS, P_PER_LOPP FROM PALGA_PERIOODID WHERE P_PER_ALGUS "
                            ">= '%1' ORDER BY 2")
                 .arg(kept))) {
        SCOPED_TRACE(iso(p[1]).toStdString());
        const double booked = value(*company,
            QStringLiteral(
                "SELECT COALESCE(SUM(D_SUM - K_SUM), 0) FROM KANDE_READ WHERE STATE = 0 AND KONTO_NR "
                "IN ('%1') AND KANDE_KUUP BETWEEN '%2' AND '%3'")
                .arg(expense.join(QStringLiteral("', '")), iso(p[1]), iso(p[2])));
        const double accrued = value(*company,
            QStringLiteral(
                "SELECT COALESCE(SUM(T.ARVESTATUD_VAL), 0) FROM PALGA_AK_HEAD C JOIN PALGA_AK_KOOND T "
                "ON T.PALGA_AK_HEAD_ID = C.PALGA_AK_HEAD_ID WHERE %1 AND C.P_PER_ID = %2")
                .arg(card, p[0].toString()));
        EXPECT_NEAR(booked, accrued, 0.001);
    }

    // Per person: the pay owed, and the taxes the orders charged, on the
    // person's own sub-account of each liability.
    const QMap<QString, QString> liabilities { { QStringLiteral("0001"), QStringLiteral("2310") },
        { QStringLiteral("0004"), QStringLiteral("2320") },
        { QStringLiteral("0003"), QStringLiteral("2330") },
        { QStringLiteral("0009"), QStringLiteral("2335") },
        { QStringLiteral("0005"), QStringLiteral("2340") } };
    for (const auto &person : selectRows(
             *company, QStringLiteral("SELECT S.I_K_ID, S.ALLKONTO_NR FROM ISIKU_AK_SEOS S ORDER BY 1"))) {
        SCOPED_TRACE(person[0].toInt());
        const auto owed = [&](const QString &account, const QString &from) {
            return value(*company,
                QStringLiteral("SELECT COALESCE(SUM(K_SUM - D_SUM), 0) FROM KANDE_READ WHERE STATE = 0 AND "
                               "KONTO_NR = '%1' AND ALLKONTO_NR = %2 AND KANDE_KUUP >= '%3'")
                    .arg(account, person[1].toString(), from));
        };
        const double accrued = value(*company,
            QStringLiteral(
                "SELECT COALESCE(SUM(T.ARVESTATUD_VAL), 0) FROM PALGA_AK_HEAD C JOIN PALGA_AK_KOOND T "
                "ON T.PALGA_AK_HEAD_ID = C.PALGA_AK_HEAD_ID WHERE %1 AND C.I_K_ID = %2")
                .arg(card, person[0].toString()));
        const double paid = value(*company,
            QStringLiteral(
                "SELECT COALESCE(SUM(R.SUM_VAL), 0) FROM PALGAORDERI_HEAD O JOIN PALGAORDERI_READ R ON "
                "R.PALGAORDERI_HEAD_ID = O.PALGAORDERI_HEAD_ID WHERE %1 AND O.I_K_ID = %2")
                .arg(order, person[0].toString()));
        // The months before the program each cleared what they owed.
        EXPECT_NEAR(owed(QStringLiteral("2300"), QStringLiteral("2025-01-01")), accrued - paid, 0.001);
        for (auto it = liabilities.cbegin(); it != liabilities.cend(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            const double charged = value(*company,
                QStringLiteral(
                    "SELECT COALESCE(SUM(M.SUM_VAL), 0) FROM PALGAORDERI_HEAD O JOIN PALGAORDERI_MAKSUD "
                    "M ON M.PALGAORDERI_HEAD_ID = O.PALGAORDERI_HEAD_ID WHERE %1 AND O.I_K_ID = %2 AND "
                    "M.ML_KOOD = '%3'")
                    .arg(order, person[0].toString(), it.key()));
            EXPECT_NEAR(owed(it.value(), kept), charged, 0.001);
        }
    }

    // Annex 1 of the month the demo pays: per person the payments on the
    // accounts of the wage kind's row and each tax on its own, against the
    // orders paid in the month.
    const QDate month = admin::DemoPayMonth(), last = month.addMonths(1).addDays(-1);
    const auto annex = selectRows(*common,
        QStringLiteral(
            "SELECT K.FORMULA_STRING, K.SOTSMAKS_FORMULA, K.TULUMAKS_FORMULA, K.KOGUM_PENS_FORMULA, "
            "K.TOOTUS_K_ISIK_FORMULA, K.TOOTUS_K_FIR_FORMULA FROM TSD_L1_KOOD K JOIN TSD_ARU_TYYP T ON "
            "T.TSD_ARU_TYYP_ID = K.TSD_ARU_TYYP_ID WHERE T.KPLAAN_ID = 'EE' AND T.TSD_ARU_KLASS = 1 "
            "AND K.TULULIIK_KOOD = '10'"));
    ASSERT_EQ(annex.size(), 1);
    const char *taxKinds[] = { nullptr, "0005", "0001", "0004", "0003", "0009" };
    const QString inMonth = QStringLiteral("BETWEEN '%1' AND '%2'")
                                .arg(month.toString(Qt::ISODate), last.toString(Qt::ISODate));
    int declared = 0;
    for (const auto &person : selectRows(
             *company, QStringLiteral("SELECT S.I_K_ID, S.ALLKONTO_NR FROM ISIKU_AK_SEOS S ORDER BY 1"))) {
        SCOPED_TRACE(person[0].toInt());
        for (int column = 0; column < int(std::size(taxKinds)); ++column) {
            const QString filter
                = FilterTextToSQL(annex[0][column].toString(), QStringLiteral("KONTO_NR"), true, fvkText);
            const double read = value(*company,
                QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM KANDE_READ WHERE STATE = 0 AND (%2) AND "
                               "ALLKONTO_NR = %3 AND KANDE_KUUP %4")
                    .arg(column == 0 ? QStringLiteral("D_SUM") : QStringLiteral("K_SUM - D_SUM"), filter,
                        person[1].toString(), inMonth));
            const double ordered = column == 0
                ? value(*company,
                    QStringLiteral("SELECT COALESCE(SUM(R.SUM_VAL), 0) FROM PALGAORDERI_HEAD O JOIN "
                                   "PALGAORDERI_TASUD_TSD R ON R.PALGAORDERI_HEAD_ID = O.PALGAORDERI_HEAD_ID "
                                   "WHERE %1 AND O.I_K_ID = %2 AND O.MAKSE_KUUP %3")
                        .arg(order, person[0].toString(), inMonth))
                : value(*company,
                    QStringLiteral(
                        "SELECT COALESCE(SUM(M.SUM_VAL), 0) FROM PALGAORDERI_HEAD O JOIN "
                        "PALGAORDERI_MAKSUD_TSD M ON M.PALGAORDERI_HEAD_ID = O.PALGAORDERI_HEAD_ID "
                        "WHERE %1 AND O.I_K_ID = %2 AND O.MAKSE_KUUP %3 AND M.ML_KOOD = '%4'")
                        .arg(order, person[0].toString(), inMonth, QLatin1String(taxKinds[column])));
            EXPECT_NEAR(read, ordered, 0.001) << annex[0][column].toString().toStdString();
            if (column == 0 && ordered > 0) ++declared;
        }
    }
    EXPECT_EQ(declared, admin::demoPaidPersons().size());
}

// The income and social tax return's annex 1, as the return computes it,
// declares each person's wages of a declaration month once: a month the
// payroll program keeps as its orders paid them in the month, a month
// before it as the demo booked them.
TEST_F(Demo, TheTaxReturnsAnnexPaysEachPersonsWagesOnce)
{
    ui::ScopedService<ui::ScriptedUiService> boxes;
    SetExeDir(tmp->filePath(QStringLiteral("bin")));
    TdmTolvarMainData dm;
    dm.dbMainData.DatabaseName = file("tolvar.fdb");
    dm.dbMainData.Params = QStringList { QStringLiteral("user_name=RAAMATUPIDAJA"),
        QStringLiteral("sql_role_name=ACCOUNTANT"), QStringLiteral("lc_ctype=UTF8") };
    dm.dbMainData.Connect();
    dm.UserName = QStringLiteral("RAAMATUPIDAJA");
    dm.UserCode = dm.UserName.leftJustified(10, QLatin1Char(' '));
    dm.MainCS = QStringLiteral("UTF8");
    dm.DataDir = dir() + QLatin1Char('/');
    dm.OpenCompany(QStringLiteral("DEMO1"), dm.UserName, QString(), QStringLiteral("ACCOUNTANT"), 0);
    ASSERT_TRUE(dm.CompanyOpen);
    auto company = connect(file("DEMO1.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    auto common = connect(file("tolvar.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    const int type = selectRows(*common,
        QStringLiteral(
            "SELECT TSD_ARU_TYYP_ID FROM TSD_ARU_TYYP WHERE KPLAAN_ID = 'EE' AND TSD_ARU_KLASS = 1"))
                         .value(0)
                         .value(0)
                         .toInt();
    ASSERT_GT(type, 0);

    for (const QDate &month : admin::demoDeclarationMonths(admin::demoToday())) {
        SCOPED_TRACE(month.toString(Qt::ISODate).toStdString());
        const QDate last = month.addMonths(1).addDays(-1);
        // Sub-account -> the gross paid in the month.
        QMap<int, double> paid;
        if (month >= admin::DemoPayHistoryFrom()) {
            for (const auto &r : selectRows(*company,
                     QStringLiteral(
                         "SELECT S.ALLKONTO_NR, SUM(T.SUM_VAL) FROM PALGAORDERI_HEAD O JOIN "
                         "PALGAORDERI_TASUD_TSD T ON T.PALGAORDERI_HEAD_ID = O.PALGAORDERI_HEAD_ID "
                         "JOIN ISIKU_AK_SEOS S ON S.I_K_ID = O.I_K_ID WHERE O.STATE = 0 AND "
                         "O.KINNITATUD IS NOT NULL AND O.MAKSE_KUUP BETWEEN '%1' AND '%2' GROUP BY 1")
                         .arg(month.toString(Qt::ISODate), last.toString(Qt::ISODate))))
                paid[r[0].toInt()] = r[1].toDouble();
        } else {
            for (const admin::DemoPerson &p : admin::demoPersons())
                paid[p.subAccount()] = admin::demoPay(p, month).gross / 100.0;
        }
        ASSERT_FALSE(paid.isEmpty());

        TdmTsdAru tsd(dm);
        tsd.Kuu = month.month();
        tsd.Aasta = month.year();
        tsd.AruTyypId = type;
        tsd.EsitusValuuta = QStringLiteral("EUR");
        tsd.Title = QStringLiteral("TSD: %1").arg(month.toString(QStringLiteral("MM/yyyy")));
        tsd.CalcLisa1(month, last);
        EXPECT_TRUE(tsd.Errors.isEmpty()) << tsd.Errors.join('\n').toStdString();
        QMap<int, double> declared;
        for (tsd.tamLisa1.First(); !tsd.tamLisa1.Eof(); tsd.tamLisa1.Next())
            declared[tsd.tamLisa1.FieldByName(QStringLiteral("ALLKONTO_NR"))->AsInteger()]
                += tsd.tamLisa1.FieldByName(QStringLiteral("Summa"))->AsFloat();
        EXPECT_EQ(declared.keys(), paid.keys());
        for (auto it = paid.cbegin(); it != paid.cend(); ++it)
            EXPECT_NEAR(declared.value(it.key()), it.value(), 0.005) << it.key();
    }
    dm.CloseCompany();
    SetExeDir(QString());
}

// The bank-statement import is ready in every demo company: the shipped
// camt.053 library is stored with its hash, and each company has a
// statement definition over it. Registering again changes nothing; a
// library whose bytes changed replaces the stored one with the next version.
TEST_F(Demo, RegistersTheBankStatementImport)
{
    const QString shippedPath = admin::findImportLibraryFolder() + QStringLiteral("/camt053.so");
    const QByteArray shipped = readAll(shippedPath);
    ASSERT_FALSE(shipped.isEmpty()) << qPrintable(shippedPath);
    const auto stored = [&] {
        auto common = connect(file("tolvar.fdb"), QStringLiteral("ADMIN"), QStringLiteral("ADMINN"));
        return selectRows(*common,
            QStringLiteral(
                "SELECT DLL_NAME, DLL_VERSION, DLL_SHA256, DLL_BIN FROM IMP_DLL WHERE DLL_ID = 'CAMT053'"));
    };
    const auto sha = [](const QByteArray &bytes) {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    };
    auto dll = stored();
    ASSERT_EQ(dll.size(), 1);
    EXPECT_EQ(dll[0][0].toString(), QStringLiteral("camt053.so"));
    const int version = dll[0][1].toInt();
    EXPECT_EQ(dll[0][2].toString(), sha(shipped));
    EXPECT_EQ(dll[0][3].toByteArray(), shipped);

    const QStringList companies { file("DEMO1.fdb"), file("DEMO2.fdb") };
    const auto definitions = [&] {
        QList<QVariantList> all;
        for (const QString &company : companies) {
            auto d = connect(company, QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
            all << selectRows(*d,
                QStringLiteral(
                    "SELECT D.IMP_DEF_NIMI, D.DLL_ID, D.PVV_VAHETABEL, LIST(T.SYS_NIMI, ' ') FROM IMP_DEFS D "
                    "JOIN IMP_TEHINGUD T ON T.IMP_DEF_ID = D.IMP_DEF_ID "
                    "GROUP BY D.IMP_DEF_NIMI, D.DLL_ID, D.PVV_VAHETABEL"));
        }
        return all;
    };
    auto defs = definitions();
    ASSERT_EQ(defs.size(), 2);
    for (const QVariantList &d : defs) {
        EXPECT_EQ(d[0].toString(), admin::camtDefinitionName());
        EXPECT_EQ(d[1].toString().trimmed(), QStringLiteral("CAMT053"));
        EXPECT_EQ(d[2].toInt(), 1);
        EXPECT_EQ(d[3].toString(), QStringLiteral("*/*/*/C */*/*/D"));
    }

    EXPECT_EQ(admin::registerImportLibraries(file("tolvar.fdb"), companies, admin::Login()), QStringList());

    testsupport::TempDir newer;
    writeAll(newer.filePath(QStringLiteral("camt053.so")), shipped + QByteArray("\n"));
    const QStringList said
        = admin::registerImportLibraries(file("tolvar.fdb"), companies, admin::Login(), newer.path());
    EXPECT_EQ(said.size(), 1) << qPrintable(said.join(QLatin1Char('\n')));
    dll = stored();
    ASSERT_EQ(dll.size(), 1);
    EXPECT_EQ(dll[0][1].toInt(), version + 1);
    EXPECT_EQ(dll[0][2].toString(), sha(shipped + QByteArray("\n")));
    EXPECT_EQ(definitions(), defs);

    // A folder without the library is refused, not taken for an empty one.
    testsupport::TempDir empty;
    EXPECT_THROW(admin::registerImportLibraries(file("tolvar.fdb"), companies, admin::Login(), empty.path()),
        admin::AdminError);
    // The shipped library back, for the tests after this one.
    admin::registerImportLibraries(file("tolvar.fdb"), companies, admin::Login());
}

// The demo's reminder letter is of a day that has been: never after the
// day the demo was made, and of a debt due before it.
TEST_F(Demo, TheReminderLetterIsNotDatedAfterToday)
{
    auto company = connect(file("DEMO1.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    EXPECT_EQ(selectColumn(*company, QStringLiteral("SELECT COUNT(*) FROM RES_MK_HEAD")),
        QStringList { QStringLiteral("1") });
    EXPECT_EQ(selectColumn(*company,
                  QStringLiteral("SELECT COUNT(*) FROM RES_MK_HEAD WHERE KUUPAEV_SEISUGA > CURRENT_DATE")),
        QStringList { QStringLiteral("0") });
    EXPECT_EQ(
        selectColumn(*company,
            QStringLiteral("SELECT COUNT(*) FROM RES_MK_HEAD H WHERE NOT EXISTS (SELECT 1 FROM RES_VOLAD V "
                           "WHERE V.PART_ID = H.PART_ID AND V.RES_KUUP < H.KUUPAEV_SEISUGA)")),
        QStringList { QStringLiteral("0") });
}

// Each company has a documents folder from the start, in its own settings
// file beside the shared one; a folder the user chose since is kept, and
// the demo's own is made again when it is gone.
TEST_F(Demo, EachCompanyHasItsDocumentsFolder)
{
    const QString binDir = QFileInfo(ini()).absolutePath();
    const auto folderOf = [&](const char *code) {
        return admin::readIniValue(
            QDir(binDir).filePath(QString::fromLatin1(code) + QStringLiteral("ini.ini")),
            QStringLiteral("PREFERENCES"), QStringLiteral("Firmadok_kataloog"));
    };
    for (const char *code : { "DEMO1", "DEMO2" }) {
        const QString folder = folderOf(code);
        EXPECT_EQ(folder, dir() + QStringLiteral("/Dokumendid/") + QString::fromLatin1(code));
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    }
    const QString demo2 = QDir(binDir).filePath(QStringLiteral("DEMO2ini.ini"));
    const QByteArray before = readAll(demo2);
    admin::writeIniSection(demo2, QStringLiteral("PREFERENCES"),
        { { QStringLiteral("Firmadok_kataloog"), QStringLiteral("/minu/kaust") } });
    // The demo's own folder, gone, comes back with the next run.
    ASSERT_TRUE(QDir(folderOf("DEMO1")).removeRecursively());
    EXPECT_FALSE(admin::makeDemo(dir(), ini(), schema()).changed);
    EXPECT_EQ(folderOf("DEMO2"), QStringLiteral("/minu/kaust"));
    EXPECT_TRUE(QFileInfo(folderOf("DEMO1")).isDir());
    writeAll(demo2, before);
}

TEST_F(Demo, SecondRunChangesNothing)
{
    const QByteArray iniBefore = readAll(ini());
    const QDateTime commonTime = QFileInfo(file("tolvar.fdb")).lastModified();
    const admin::DemoResult again = admin::makeDemo(dir(), ini(), schema());
    EXPECT_FALSE(again.changed);
    EXPECT_TRUE(again.lines.join(QLatin1Char('\n')).contains(QStringLiteral("nothing was changed")));
    EXPECT_EQ(readAll(ini()), iniBefore);
    EXPECT_EQ(QFileInfo(file("tolvar.fdb")).lastModified(), commonTime);
}

TEST_F(Demo, MissingPiecesAreMadeAgainAlone)
{
    auto admin = connect(file("tolvar.fdb"), QStringLiteral("ADMIN"), QStringLiteral("ADMINN"));
    testsupport::executeSql(
        *admin, QStringLiteral("UPDATE KASUTAJAD SET TEL = '555' WHERE KAS_KOOD = 'ADMIN'"));
    admin->Disconnect();
    ASSERT_TRUE(QFile::remove(file("DEMO2.fdb")));
    ASSERT_TRUE(QFile::remove(file("pangavaljavote.xml")));
    const QString eInvoice = file("e-arved/puhastus-PK-118.xml");
    const QByteArray eInvoiceBefore = readAll(eInvoice);
    ASSERT_FALSE(eInvoiceBefore.isEmpty());
    ASSERT_TRUE(QFile::remove(eInvoice));
    // A piece left over by a broken run is not taken for a database.
    writeAll(file("DEMO2.fdb.part"), "broken");

    const admin::DemoResult r = admin::makeDemo(dir(), ini(), schema());
    EXPECT_TRUE(r.changed);
    EXPECT_TRUE(r.lines.join(QLatin1Char('\n')).contains(QStringLiteral("DEMO2")));
    EXPECT_FALSE(QFileInfo::exists(file("DEMO2.fdb.part")));
    EXPECT_TRUE(QFileInfo::exists(file("pangavaljavote.xml")));
    EXPECT_EQ(readAll(eInvoice), eInvoiceBefore);
    auto company = connect(file("DEMO2.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    // Its chart is the starting chart's first accounts and the leasing
    // accounts, made afresh: none twice.
    EXPECT_EQ(
        selectColumn(*company, QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT KONTO_NR) FROM KONTOPLAAN")),
        QStringList { QStringLiteral("0") });
    EXPECT_EQ(selectColumn(*company,
                  QStringLiteral("SELECT COUNT(*) FROM KONTOPLAAN WHERE KONTO_NR = '")
                      + admin::startingChart().at(7).first + QLatin1Char('\'')),
        QStringList { QStringLiteral("1") });
    // The common database was left as it was.
    admin = connect(file("tolvar.fdb"), QStringLiteral("ADMIN"), QStringLiteral("ADMINN"));
    EXPECT_EQ(selectColumn(*admin, QStringLiteral("SELECT TEL FROM KASUTAJA_LOGIN_VIEW")),
        QStringList { QStringLiteral("555") });
}

// Check digits as the banks and registers compute them, written here
// independently of the demo's own.
bool validIban(const QString &iban)
{
    if (iban.size() < 15 || !iban.at(0).isLetter() || !iban.at(1).isLetter()) return false;
    int rest = 0;
    for (const QChar c : iban.mid(4) + iban.left(4)) {
        if (c.isDigit())
            rest = (rest * 10 + c.digitValue()) % 97;
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            rest = (rest * 100 + c.unicode() - 'A' + 10) % 97;
        else
            return false;
    }
    return rest == 1;
}

bool valid731(const QString &number)
{
    const int weights[] = { 7, 3, 1 };
    int sum = 0;
    for (int i = 1; i < number.size(); ++i)
        sum += number.at(number.size() - 1 - i).digitValue() * weights[(i - 1) % 3];
    return number.size() >= 2 && number.back().digitValue() == (10 - sum % 10) % 10;
}

bool validRegistryCode(const QString &code)
{
    static const QRegularExpression eightDigits(QStringLiteral("^[1-9][0-9]{7}$"));
    if (!eightDigits.match(code).hasMatch()) return false;
    for (int first : { 1, 3 }) {
        int sum = 0;
        for (int i = 0; i < 7; ++i)
            sum += code.at(i).digitValue() * (first + i);
        if (sum % 11 != 10) return code.at(7).digitValue() == sum % 11;
    }
    return code.at(7) == QLatin1Char('0');
}

// Weights 1..9, 1 and, when that leaves 10, weights 3..9, 1, 2, 3.
bool validPersonalCode(const QString &code)
{
    static const QRegularExpression elevenDigits(QStringLiteral("^[1-6][0-9]{10}$"));
    if (!elevenDigits.match(code).hasMatch()) return false;
    for (int first : { 1, 3 }) {
        int sum = 0;
        for (int i = 0; i < 10; ++i)
            sum += code.at(i).digitValue() * ((first - 1 + i) % 9 + 1);
        if (sum % 11 != 10) return code.at(10).digitValue() == sum % 11;
    }
    return code.at(10) == QLatin1Char('0');
}

// The warehouse program reads a kind's screen form and posting description
// from the company's description tables at the kind's links. For the demo's sales
// invoice, purchase invoice, purchase return and goods issue both parse: the form has its
// rows with their formulas, a VAT grid, the warehouse the goods leave or
// enter and the kind's switches; the posting description's rows take the
// demo chart's accounts on the sides the document moves them.
TEST_F(Demo, WarehouseKindsHaveTheirFormsAndPostings)
{
    auto company = connect(file("DEMO1.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    const QStringList chart = selectColumn(*company, QStringLiteral("SELECT KONTO_NR FROM KONTOPLAAN"));
    const struct {
        const char *kind;
        const char *warehouse; // the head field of the warehouse the goods leave or enter
        bool receipt, payment;
        QStringList postings; // D or K with the account, sorted
    } cases[] = {
        { "MYYK", "LAHTE_LADU", true, false, { "D1200", "D5000", "K1510", "K2210", "K4000" } },
        { "OST", "SIHT_LADU", false, true, { "D1510", "D1560", "K2010" } },
        { "OSTTAG", "LAHTE_LADU", false, false, { "D2010", "D5000", "K1510", "K1560", "K5000" } },
        { "VALJ", "LAHTE_LADU", false, false, { "D5000", "K1510" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        // Both live in the company database (2) at the ids the kind names.
        const auto stored = selectRows(*company,
            QStringLiteral("SELECT T.EKR_OMA, T.KONT_OMA, F.VORM_SISU, P.KONT_SISU FROM TEH_LIIK T "
                           "JOIN DOK_TYYP D ON D.DOK_TYYP_KOOD = T.DOK_TYYP_KOOD "
                           "JOIN EKRAANIVORMID F ON F.VORM_ID = T.EKR_VORMI_ID AND F.DOK_KLASS = 2 "
                           "JOIN KONTEERINGUD P ON P.KONT_ID = T.KONT_ID "
                           "WHERE D.DOK_KLASS = 2 AND T.TEH_LIIK_KOOD = '%1'")
                .arg(QLatin1String(c.kind)));
        ASSERT_EQ(stored.size(), 1);
        EXPECT_EQ(stored[0][0].toInt(), 2);
        EXPECT_EQ(stored[0][1].toInt(), 2);

        LDokForm form;
        QBuffer stream;
        stream.setData(stored[0][2].toByteArray());
        stream.open(QIODevice::ReadOnly);
        form.LoadFromStream(stream);
        EXPECT_TRUE(form.MuudabLadu);
        EXPECT_FALSE(form.MuudabBronni);
        EXPECT_EQ(form.TahabLaekumist, c.receipt);
        EXPECT_EQ(form.TahabTasumist, c.payment);
        for (const char *side : { "LAHTE_LADU", "SIHT_LADU" }) {
            const TFormControlDesc *field = form.FindControl(QLatin1String(side));
            ASSERT_TRUE(field);
            EXPECT_EQ(field->Visible, QLatin1String(side) == QLatin1String(c.warehouse)) << side;
        }
        TGridDesc *rows = form.FindGrid(QStringLiteral("L_DOK_READ"));
        ASSERT_TRUE(rows);
        for (const char *name : { "ART_ID", "KOGUS", "HIND_VAL", "REA_SOODUSTUS", "KM_ID", "KOKKU_SOOD_VAL" })
            EXPECT_TRUE(rows->FindColumn(QLatin1String(name))) << name;
        for (const char *name : { "KOKKU_VAL", "KOKKU_SOOD_VAL", "KM_MAKSUST_VAL" }) {
            const TGridColDesc *sum = rows->FindColumn(QLatin1String(name));
            ASSERT_TRUE(sum) << name;
            EXPECT_FALSE(sum->CalcFormula.isEmpty()) << name;
        }
        EXPECT_TRUE(form.FindGrid(QStringLiteral("L_DOK_KM")));
        const TFormControlDesc *total = form.FindControl(QStringLiteral("KOIK_KOKKU_VAL"));
        ASSERT_TRUE(total);
        EXPECT_FALSE(total->CalcFormula.isEmpty());

        ContDesc posting;
        posting.LoadFromBytes(stored[0][3].toByteArray());
        EXPECT_EQ(posting.TehLiikKood, QLatin1String(c.kind));
        ASSERT_TRUE(FindContVarGroup(posting, HeaderGroupName));
        QStringList postings;
        for (const ContVarGroup *group : posting.Groups)
            for (const TRowDesc *row : group->Rows) {
                postings << (row->Dsumma.isEmpty() ? QStringLiteral("K") : QStringLiteral("D")) + row->Konto;
                EXPECT_TRUE(chart.contains(row->Konto)) << row->Konto.toStdString();
            }
        postings.sort();
        EXPECT_EQ(postings, c.postings);
    }
}

// The opening stock came in on two confirmed documents: what the confirmed
// rows leave of two articles in each warehouse, and what the stock-cost
// procedure makes of ten units there.
TEST_F(Demo, StockedArticlesHaveOpeningStockAtACost)
{
    auto company = connect(file("DEMO1.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    const QString stock = QStringLiteral(
        "SELECT COALESCE(SUM(IIF(SIHT_LADU = W.OMA_LADU_ID, KOGUS, 0)) - SUM(IIF(LAHTE_LADU = W.OMA_LADU_ID, "
        "KOGUS, 0)), 0) FROM OMA_LADU W LEFT JOIN L_DOK_READ R ON R.ART_ID = '%1' AND R.STATE = 0 AND "
        "R.MUUDAB_LADU = 1 WHERE W.NIMI = '%2' GROUP BY W.OMA_LADU_ID");
    const struct {
        const char *article;
        const char *warehouse;
        double quantity;
        double costOfTen; // -4: ten is more than the warehouse holds
    } cases[] = {
        // Less the ten beams the e-invoiced sales invoice took out, with the
        // beams the stock purchases of the autumn brought in.
        { "PRUSS50", "Põhiladu", 3193, 23.5 },
        { "PRUSS50", "Tartu ladu", 400, 23.5 },
        { "TRELL18", "Põhiladu", 14, 920 },
        { "TRELL18", "Tartu ladu", 5, -4 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.article) + " " + c.warehouse);
        const QString warehouse = QString::fromUtf8(c.warehouse);
        const auto held = selectRows(*company, stock.arg(QLatin1String(c.article), warehouse));
        ASSERT_EQ(held.size(), 1);
        EXPECT_DOUBLE_EQ(held[0][0].toDouble(), c.quantity);
        const auto cost = selectRows(*company,
            QStringLiteral("SELECT S.KOKKU_SUMMA FROM OMA_LADU W, ART_SOETUS_SUMMA_INT('%1', W.OMA_LADU_ID, "
                           "DATE '2026-01-31', 10, 0, 0, NULL, 'EUR') S WHERE W.NIMI = '%2'")
                .arg(QLatin1String(c.article), warehouse));
        ASSERT_EQ(cost.size(), 1);
        EXPECT_DOUBLE_EQ(cost[0][0].toDouble(), c.costOfTen);
    }
    EXPECT_EQ(
        selectColumn(*company,
            QStringLiteral("SELECT COUNT(*) FROM L_DOK_HEAD WHERE DOK_TEG_NIMI = 'Algjääk' AND STATE = 0")),
        QStringList { QStringLiteral("2") });
    // Whatever the year took out of the main warehouse, every stocked
    // article has some left there.
    EXPECT_EQ(
        selectColumn(*company,
            QStringLiteral("SELECT A.ART_ID FROM ARTIKKEL A WHERE A.LADUSTATUD = 1 AND (SELECT "
                           "COALESCE(SUM(IIF(R.SIHT_LADU = 1, R.KOGUS, 0)) - SUM(IIF(R.LAHTE_LADU = 1, "
                           "R.KOGUS, 0)), 0) FROM L_DOK_READ R WHERE R.ART_ID = A.ART_ID AND R.STATE = 0 "
                           "AND R.MUUDAB_LADU = 1) <= 0")),
        QStringList());
}

// The stock account is the warehouse's: at every month end from the
// warehouse's opening on, and on the last day of the books, its balance is
// the stock's value as the stock reports value it (receipts at their
// amount, issues at their cost). A document that moves stock without its
// cost, a cost posted without a movement, or a lump entry on the account
// shows here as a month that differs. Services and the service group hold
// no stock, and no stocked article with stock is without a group.
TEST_F(Demo, TheStockAccountIsTheWarehousesStockValueAtEveryMonthEnd)
{
    auto company = connect(file("DEMO1.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    QList<QDate> days;
    for (QDate end(2026, 1, 31); end < QDate(2026, 12, 1); end = end.addDays(1).addMonths(1).addDays(-1))
        days << end;
    days << QDate(2026, 12, 15);
    const QString stockValue = QStringLiteral(
        "SELECT COALESCE(SUM(IIF(M.SUUND = 1, COALESCE(R.KOKKU, 0), -COALESCE(R.SOETUS_VALJA, 0))), 0) "
        "FROM L_DOK_READ R JOIN ARTIKKEL A ON A.ART_ID = R.ART_ID JOIN (SELECT L_DOK_READ_ID, SIHT_LADU AS "
        "LADU, 1 AS SUUND FROM L_DOK_READ UNION ALL SELECT L_DOK_READ_ID, LAHTE_LADU, -1 FROM L_DOK_READ) M "
        "ON M.L_DOK_READ_ID = R.L_DOK_READ_ID AND M.LADU IS NOT NULL WHERE R.STATE IN (0, 4) AND "
        "R.MUUDAB_LADU = 1 AND A.LADUSTATUD = 1 AND R.DOK_KUUP <= '%1'");
    const QString account = QStringLiteral(
        "SELECT COALESCE(SUM(R.D_SUM - R.K_SUM), 0), COUNT(*), SUM(IIF(R.D_SUM IS NULL OR R.K_SUM IS NULL, "
        "1, "
        "0)) FROM KANDE_READ R JOIN KANDE_HEAD H ON H.HEAD_ID = R.HEAD_ID WHERE H.STATE = 0 AND "
        "R.KONTO_NR = '1510' AND H.KANDE_KUUP <= '%1'");
    for (const QDate &day : days) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        const QString d = day.toString(Qt::ISODate);
        const auto stock = selectRows(*company, stockValue.arg(d));
        const auto books = selectRows(*company, account.arg(d));
        ASSERT_EQ(stock.size(), 1);
        ASSERT_EQ(books.size(), 1);
        EXPECT_NEAR(books[0][0].toDouble(), stock[0][0].toDouble(), 0.005);
        EXPECT_EQ(books[0][2].toInt(), 0) << "rows on the stock account with an amount left empty";
    }
    // Nothing on the stock account comes from outside a warehouse document.
    EXPECT_EQ(selectColumn(*company,
                  QStringLiteral(
                      "SELECT DISTINCT H.KANDE_SELGITUS FROM KANDE_READ R JOIN KANDE_HEAD H ON H.HEAD_ID = "
                      "R.HEAD_ID WHERE H.STATE = 0 AND R.KONTO_NR = '1510' AND H.KANDE_KUUP >= '2026-01-01' "
                      "AND NOT EXISTS (SELECT 1 FROM L_DOK_HEAD L WHERE L.KANDE_HEAD_ID = H.HEAD_ID AND "
                      "L.STATE = 0)")),
        QStringList());

    EXPECT_EQ(selectColumn(*company,
                  QStringLiteral(
                      "SELECT DISTINCT R.ART_ID FROM L_DOK_READ R JOIN ARTIKKEL A ON A.ART_ID = R.ART_ID "
                      "LEFT JOIN ART_GRUPP G ON G.ART_G_ID = A.ART_G_ID WHERE R.STATE = 0 AND "
                      "R.MUUDAB_LADU = 1 AND (A.LADUSTATUD = 0 OR G.NIMI = 'Teenused') AND "
                      "(COALESCE(R.SOETUS_VALJA, 0) <> 0 OR COALESCE(R.SOETUS_SISSE, 0) <> 0)")),
        QStringList());
    EXPECT_EQ(selectColumn(*company,
                  QStringLiteral("SELECT A.ART_ID FROM ARTIKKEL A WHERE A.LADUSTATUD = 1 AND A.ART_G_ID IS "
                                 "NULL AND EXISTS (SELECT 1 FROM L_DOK_READ R WHERE R.ART_ID = A.ART_ID AND "
                                 "R.STATE = 0 AND R.MUUDAB_LADU = 1)")),
        QStringList());
}

// Tartu's open year-end count holds back the cost of the articles it counts,
// which may not leave at a cost until the count is done; what it does not
// count is costed as ever.
TEST_F(Demo, AnOpenCountHoldsBackOnlyTheArticlesItCounts)
{
    auto company = connect(file("DEMO1.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    const auto costs = selectRows(*company,
        QStringLiteral(
            "SELECT TRIM(A.ART_ID), S.KOKKU_SUMMA, (SELECT COUNT(*) FROM INV_READ R JOIN INV_PAIS I ON "
            "I.INV_PAIS_ID = R.INV_PAIS_ID WHERE R.ART_ID = A.ART_ID AND I.OMA_LADU_ID = 2 AND "
            "COALESCE(I.KINNITATUD, 0) = 0 AND R.DELETED IS NULL) FROM ARTIKKEL A, "
            "ART_SOETUS_SUMMA_INT(A.ART_ID, 2, DATE '2026-12-20', 1, 0, 0, NULL, 'EUR') S WHERE "
            "A.ART_ID IN ('PRUSS50', 'TRELL18') ORDER BY 1"));
    ASSERT_EQ(costs.size(), 2);
    EXPECT_EQ(costs[0][0].toString(), QStringLiteral("PRUSS50"));
    EXPECT_GT(costs[0][2].toInt(), 0);
    EXPECT_DOUBLE_EQ(costs[0][1].toDouble(), -5);
    EXPECT_EQ(costs[1][2].toInt(), 0);
    EXPECT_DOUBLE_EQ(costs[1][1].toDouble(), 92);
}

// Every valid sales and purchase document of the demo holds what the
// document window would have written: the head's totals are the sums of
// its rows and VAT rows, its rows carry the head's copies and costs, its
// entry is posted, balances and owes the partner the total, the cost of
// what it sold leaves the goods, and a kind that keeps a subledger has the
// document's debt. The opening stock was there before the year's books and
// posts nothing.
TEST_F(Demo, SalesAndPurchaseDocumentsHoldTheirTotalsStockEntriesAndDebts)
{
    auto company = connect(file("DEMO1.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    const auto heads = selectRows(*company,
        QStringLiteral(
            "SELECT H.L_DOK_HEAD_ID, TRIM(H.DOK_TYYP_KOOD) || '/' || TRIM(H.TEH_LIIK_KOOD) || ' ' || "
            "COALESCE(H.DOK_TEG_NR, H.DOK_NR), H.KAUBAD_KOKKU, H.KAUBAD_KOKKU_VAL, H.KOKKU_KM_TA, "
            "H.KOKKU_KM_TA_VAL, COALESCE(H.KAIBEMAKS, 0), COALESCE(H.KAIBEMAKS_VAL, 0), H.KOIK_KOKKU, "
            "H.KOIK_KOKKU_VAL, H.KAUBA_SOETUS, H.KANDE_HEAD_ID, COALESCE(T.RES_OPT, 0), H.RES_V_ID, "
            "H.PART_ID, "
            "COALESCE(H.DOK_TASUMISELE_KUULUB_VAL, H.KOIK_KOKKU_VAL), H.LAHTE_LADU, H.SIHT_LADU, "
            "H.MUUDAB_LADU, "
            "IIF(H.DOK_TEG_NIMI = 'Algjääk', 1, 0), H.DOK_KUUP "
            "FROM L_DOK_HEAD H JOIN TEH_LIIK T ON T.TEH_LIIK_KOOD = H.TEH_LIIK_KOOD "
            "WHERE H.STATE = 0 AND (H.DOK_TYYP_KOOD IN ('MYA', 'OAR') OR H.TEH_LIIK_KOOD IN ('MYYK', 'OST', "
            "'MYYKTARNE', 'OSTTARNE', 'ALGJAAK')) ORDER BY H.L_DOK_HEAD_ID"));
    // The deliveries of the orders post and owe like the kinds they copy;
    // the goods bought into stock and sold out of it at home are the
    // warehouse's purchase and sales invoices.
    EXPECT_EQ(heads.size(), 43);
    EXPECT_EQ(selectColumn(*company,
                  QStringLiteral(
                      "SELECT TRIM(D.TEH_LIIK_KOOD) FROM TEH_LIIK D JOIN TEH_LIIK M ON M.TEH_LIIK_KOOD "
                      "= IIF(D.TEH_LIIK_KOOD = 'MYYKTARNE', 'MYYK', 'OST') WHERE D.TEH_LIIK_KOOD IN "
                      "('MYYKTARNE', 'OSTTARNE') AND D.RES_OPT = M.RES_OPT AND M.RES_OPT > 0 ORDER BY 1")),
        (QStringList { QStringLiteral("MYYKTARNE"), QStringLiteral("OSTTARNE") }));
    const auto money = [](const QVariant &v) { return std::round(v.toDouble() * 100) / 100; };
    for (const auto &h : heads) {
        const int id = h[0].toInt();
        SCOPED_TRACE(h[1].toString().toStdString());
        const bool opening = h[19].toInt() == 1;
        const int from = h[16].toInt();

        // The rows: their sums, copies of the head and costs.
        const auto rows = selectRows(*company,
            QStringLiteral(
                "SELECT COALESCE(SUM(R.KOKKU_SOOD_VAL), 0), COALESCE(SUM(R.KM_MAKSUST_VAL), 0), "
                "COALESCE(SUM(R.SOETUS_VALJA), 0), COALESCE(SUM(R.SOETUS_SISSE * R.KOGUS), 0), "
                "COUNT(*), SUM(IIF(R.STATE = 0 AND R.MUUDAB_LADU = H.MUUDAB_LADU AND R.DOK_KUUP = "
                "H.DOK_KUUP AND R.LAHTE_LADU IS NOT DISTINCT FROM H.LAHTE_LADU AND R.SIHT_LADU IS NOT "
                "DISTINCT FROM H.SIHT_LADU AND R.PART_ID IS NOT DISTINCT FROM H.PART_ID, 1, 0)), "
                "SUM(IIF(ABS(R.KOKKU_VAL - ROUND(R.KOGUS * R.HIND_VAL, 2)) < 0.005, 1, 0)), "
                "SUM(IIF(H.MUUDAB_LADU = 1 AND H.LAHTE_LADU IS NOT NULL AND R.SOETUS_VALJA IS NULL "
                "OR H.MUUDAB_LADU = 1 AND H.SIHT_LADU IS NOT NULL AND R.SOETUS_SISSE IS NULL, 1, 0)) "
                "FROM L_DOK_READ R JOIN L_DOK_HEAD H ON H.L_DOK_HEAD_ID = R.L_DOK_HEAD_ID "
                "WHERE R.L_DOK_HEAD_ID = %1")
                .arg(id));
        const auto &r = rows[0];
        ASSERT_GT(r[4].toInt(), 0);
        EXPECT_EQ(r[5].toInt(), r[4].toInt()) << "rows that do not carry the head's copies";
        EXPECT_EQ(r[6].toInt(), r[4].toInt()) << "rows whose sum is not quantity times price";
        EXPECT_EQ(r[7].toInt(), 0) << "stock rows without their cost";
        EXPECT_NEAR(h[3].toDouble(), r[0].toDouble(), 0.005);
        EXPECT_NEAR(h[2].toDouble(), h[3].toDouble(), 0.005);
        EXPECT_NEAR(h[5].toDouble(), h[3].toDouble(), 0.005);
        EXPECT_NEAR(h[4].toDouble(), h[5].toDouble(), 0.005);
        EXPECT_NEAR(h[10].toDouble(), from > 0 ? r[2].toDouble() : r[3].toDouble(), 0.0005);

        // The VAT rows are the rows' taxable amounts by rate; the head's
        // tax is theirs in cents. A kind whose form computes its VAT rows
        // from the rows keeps none, and its rates' rows are those.
        auto vat = selectRows(*company,
            QStringLiteral("SELECT K.KM_ID, K.ALUNE_SUMMA, K.MAKSU_SUMMA, (SELECT SUM(R.KM_MAKSUST_VAL) FROM "
                           "L_DOK_READ R WHERE R.L_DOK_HEAD_ID = K.L_DOK_HEAD_ID AND R.KM_ID = K.KM_ID), "
                           "(SELECT SUM(R.KM_MAKSUST_VAL) * M.MAAR / 100 FROM L_DOK_READ R WHERE "
                           "R.L_DOK_HEAD_ID = K.L_DOK_HEAD_ID AND R.KM_ID = K.KM_ID) FROM L_DOK_KM K JOIN "
                           "KM_MAARAD M ON M.KM_ID = K.KM_ID WHERE K.L_DOK_HEAD_ID = %1")
                .arg(id));
        if (vat.isEmpty())
            vat = selectRows(*company,
                QStringLiteral(
                    "SELECT R.KM_ID, SUM(R.KM_MAKSUST_VAL), SUM(R.KM_MAKSUST_VAL * M.MAAR / 100), "
                    "SUM(R.KM_MAKSUST_VAL), SUM(R.KM_MAKSUST_VAL) * M.MAAR / 100 FROM L_DOK_READ R "
                    "JOIN KM_MAARAD M ON M.KM_ID = R.KM_ID WHERE R.L_DOK_HEAD_ID = %1 GROUP BY "
                    "R.KM_ID, M.MAAR")
                    .arg(id));
        double taxable = 0, tax = 0;
        for (const auto &v : vat) {
            EXPECT_NEAR(v[1].toDouble(), v[3].toDouble(), 0.00005) << "rate " << v[0].toInt();
            EXPECT_NEAR(v[2].toDouble(), v[4].toDouble(), 0.0005) << "rate " << v[0].toInt();
            taxable += v[1].toDouble();
            tax += v[2].toDouble();
        }
        EXPECT_NEAR(taxable, r[1].toDouble(), 0.00005);
        if (!opening) {
            EXPECT_FALSE(vat.isEmpty());
        }
        EXPECT_NEAR(h[7].toDouble(), std::round(tax * 100) / 100, 0.005);
        EXPECT_NEAR(h[6].toDouble(), h[7].toDouble(), 0.005);
        EXPECT_NEAR(h[9].toDouble(), h[5].toDouble() + h[7].toDouble(), 0.005);
        EXPECT_NEAR(h[8].toDouble(), h[4].toDouble() + h[6].toDouble(), 0.005);

        // The entry.
        ASSERT_FALSE(h[11].isNull()) << "no entry";
        // The opening stock brings the stock account's opening against the
        // earlier periods' result.
        if (opening) {
            const auto rows = selectRows(*company,
                QStringLiteral("SELECT KONTO_NR, D_SUM, K_SUM FROM KANDE_READ WHERE HEAD_ID = %1 ORDER BY "
                               "KONTO_NR")
                    .arg(h[11].toInt()));
            ASSERT_EQ(rows.size(), 2);
            EXPECT_EQ(rows[0][0].toString(), QStringLiteral("1510"));
            EXPECT_NEAR(rows[0][1].toDouble(), money(h[10]), 0.0001);
            EXPECT_EQ(rows[1][0].toString(), QStringLiteral("3300"));
            EXPECT_NEAR(rows[1][2].toDouble(), money(h[10]), 0.0001);
            continue;
        }
        const auto entry = selectRows(*company,
            QStringLiteral(
                "SELECT K.STATE, (SELECT SUM(D_SUM - K_SUM) FROM KANDE_READ WHERE HEAD_ID = "
                "K.HEAD_ID), (SELECT SUM(D_SUM - K_SUM) FROM KANDE_READ WHERE HEAD_ID = K.HEAD_ID AND "
                "KONTO_NR = IIF(%2 > 0, '1200', '2010')), (SELECT SUM(D_SUM - K_SUM) FROM KANDE_READ "
                "WHERE HEAD_ID = K.HEAD_ID AND KONTO_NR = '5000'), (SELECT COUNT(*) FROM KANDE_READ W "
                "WHERE W.HEAD_ID = K.HEAD_ID AND W.KONTO_NR IN ('1200', '2010') AND W.ALLKONTO_NR IS "
                "NOT DISTINCT FROM (SELECT FIRST 1 V.ALLKONTO_NR FROM PART_AK_VAST V JOIN KONTOPLAAN "
                "P ON P.AKG_ID = V.AKG_ID WHERE P.KONTO_NR = W.KONTO_NR AND V.PART_ID = %3)) FROM "
                "KANDE_HEAD K WHERE K.HEAD_ID = %1")
                .arg(h[11].toInt())
                .arg(from)
                .arg(h[14].isNull() ? QStringLiteral("NULL") : QString::number(h[14].toInt())));
        ASSERT_EQ(entry.size(), 1);
        EXPECT_EQ(entry[0][0].toInt(), 0);
        EXPECT_NEAR(entry[0][1].toDouble(), 0, 0.0001);
        EXPECT_NEAR(entry[0][2].toDouble(), from > 0 ? money(h[9]) : -money(h[9]), 0.0001);
        EXPECT_EQ(entry[0][4].toInt(), 1) << "the partner's row is not on its sub-account";
        // What a stocked sale took out is posted at its cost.
        if (from > 0 && h[10].toDouble() != 0) {
            EXPECT_NEAR(entry[0][3].toDouble(), money(h[10]), 0.0001);
        }

        // The debt.
        if (h[12].toInt() == 0) continue;
        const auto debt = selectRows(*company,
            QStringLiteral(
                "SELECT RES_V_ID, DOK_SUMMA, PART_ID, RES_OPT FROM RES_VOLAD WHERE ALUSDOK_LIIK = 2 "
                "AND ALUSDOK_ID = %1")
                .arg(id));
        ASSERT_EQ(debt.size(), 1) << "no debt";
        EXPECT_EQ(debt[0][0], h[13]);
        EXPECT_NEAR(debt[0][1].toDouble(), money(h[15]), 0.0001);
        EXPECT_EQ(debt[0][2], h[14]);
        EXPECT_EQ(debt[0][3].toInt(), h[12].toInt());
    }

    // The stock on hand of each article in each warehouse is what the
    // documents' heads say came in less what went out.
    const auto stock = selectRows(*company,
        QStringLiteral(
            "SELECT A.ART_ID, W.OMA_LADU_ID, (SELECT LAOJAAK FROM ART_LAO_JAAK(A.ART_ID, W.OMA_LADU_ID, DATE "
            "'2099-12-31')), (SELECT COALESCE(SUM(IIF(H.SIHT_LADU = W.OMA_LADU_ID, R.KOGUS, 0) - "
            "IIF(H.LAHTE_LADU = W.OMA_LADU_ID, R.KOGUS, 0)), 0) FROM L_DOK_HEAD H JOIN L_DOK_READ R ON "
            "R.L_DOK_HEAD_ID = H.L_DOK_HEAD_ID WHERE H.STATE = 0 AND H.MUUDAB_LADU = 1 AND R.ART_ID = "
            "A.ART_ID) FROM ARTIKKEL A CROSS JOIN OMA_LADU W WHERE A.LADUSTATUD = 1 ORDER BY 1, 2"));
    ASSERT_FALSE(stock.isEmpty());
    for (const auto &s : stock)
        EXPECT_NEAR(s[2].toDouble(), s[3].toDouble(), 0.00005)
            << s[0].toString().toStdString() << " in " << s[1].toInt();
}

// A row's further columns typed with its price (the order row it fulfils,
// its net weight and origin, its cost centre) leave the price as typed, and
// a sale of the opening stock's goods leaves at the stock's cost.
TEST_F(Demo, DocumentsKeepTheirTypedPricesBesideFurtherColumns)
{
    auto company = connect(file("DEMO1.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    const struct {
        const char *number;
        double net;
    } documents[] = {
        { "MTA-1", 223.80 }, // 2 x 69,90 + 20 x 4,20, fulfilling the order's rows
        { "IS-1002", 496.00 }, // 8 x 62,00 with the Intrastat columns
        { "1116", 680.74 }, // a row of the warehouse's own cost centre
    };
    for (const auto &d : documents) {
        SCOPED_TRACE(d.number);
        const auto rows = selectRows(*company,
            QStringLiteral("SELECT KAUBAD_KOKKU FROM L_DOK_HEAD WHERE STATE = 0 AND DOK_TEG_NR = '%1'")
                .arg(QLatin1String(d.number)));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_NEAR(rows[0][0].toDouble(), d.net, 0.005);
    }
    // The tools bought in at what the opening stock keeps them at go out at
    // that cost, 87,72 a drill.
    const auto tools = selectRows(*company,
        QStringLiteral("SELECT R.SOETUS_VALJA / R.KOGUS FROM L_DOK_READ R JOIN L_DOK_HEAD H ON "
                       "H.L_DOK_HEAD_ID = R.L_DOK_HEAD_ID WHERE H.STATE = 0 AND H.DOK_TEG_NR = '1116' AND "
                       "R.ART_ID = 'TR-100'"));
    ASSERT_EQ(tools.size(), 1);
    EXPECT_NEAR(tools[0][0].toDouble(), 87.72, 0.00005);
}

// Goods sold leave the stock in the document that sells them: from the
// month the invoices take over, every row on a goods sales account is on
// the entry of a confirmed document that moves stock, and each document
// that takes goods out to a buyer posts their cost, D 5000 / K 1510. The
// sales abroad keep their 0% code and the buyer's country, the shops their
// town's sales tax, and what is paid at once the receipt's cash flow.
TEST_F(Demo, GoodsSoldLeaveTheStockAtTheirCostInTheDocumentThatSellsThem)
{
    auto company = connect(file("DEMO1.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    EXPECT_EQ(selectColumn(*company,
                  QStringLiteral(
                      "SELECT DISTINCT TRIM(H.KANDE_SELGITUS) FROM KANDE_READ R JOIN KANDE_HEAD H ON "
                      "H.HEAD_ID = R.HEAD_ID WHERE R.STATE = 0 AND R.KONTO_NR IN ('4000', '4010', '4020') "
                      "AND R.KANDE_KUUP >= '2026-09-01' AND NOT EXISTS (SELECT 1 FROM L_DOK_HEAD L WHERE "
                      "L.KANDE_HEAD_ID = H.HEAD_ID AND L.STATE = 0 AND L.MUUDAB_LADU = 1)")),
        QStringList {});

    const auto sales = selectRows(*company,
        QStringLiteral(
            "SELECT TRIM(L.TEH_LIIK_KOOD) || ' ' || COALESCE(L.DOK_TEG_NR, L.DOK_NR), L.KAUBA_SOETUS, "
            "(SELECT COALESCE(SUM(D_SUM - K_SUM), 0) FROM KANDE_READ WHERE HEAD_ID = L.KANDE_HEAD_ID AND "
            "KONTO_NR = '5000'), (SELECT COALESCE(SUM(K_SUM - D_SUM), 0) FROM KANDE_READ WHERE HEAD_ID = "
            "L.KANDE_HEAD_ID AND KONTO_NR = '1510'), TRIM(L.TEH_LIIK_KOOD) FROM L_DOK_HEAD L WHERE "
            "L.STATE = 0 AND L.MUUDAB_LADU = 1 AND L.LAHTE_LADU IS NOT NULL AND L.SIHT_LADU IS NULL AND "
            "EXISTS (SELECT 1 FROM KANDE_READ R WHERE R.HEAD_ID = L.KANDE_HEAD_ID AND R.KONTO_NR IN "
            "('4000', '4010', '4020'))"));
    QSet<QString> kinds;
    for (const auto &d : sales) {
        SCOPED_TRACE(d[0].toString().toStdString());
        const double cost = std::round(d[1].toDouble() * 100) / 100;
        EXPECT_GT(cost, 0);
        EXPECT_NEAR(d[2].toDouble(), cost, 0.0001);
        EXPECT_NEAR(d[3].toDouble(), cost, 0.0001);
        kinds << d[4].toString();
    }

    const struct {
        const char *kind;
        const char *account;
        const char *vatCode;
        const char *salesTax; // none: no sales tax
        bool abroad; // the buyer's country, not the home one, on the revenue
        bool paidAtOnce; // the receipt's cash flow on the revenue
    } revenues[] = {
        { "MYYKEL", "4010", "0", nullptr, true, false },
        { "EKSPORT", "4020", "0", nullptr, true, true },
        { "JAEM_TLN", "4000", "24", "TLN", false, true },
        { "JAEM_TRT", "4000", "24", "TRT", false, true },
        { "KASSAMYYK", "4000", "24", nullptr, false, true },
    };
    for (const auto &r : revenues) {
        SCOPED_TRACE(r.kind);
        EXPECT_TRUE(kinds.contains(QLatin1String(r.kind)));
        const auto rows = selectRows(*company,
            QStringLiteral(
                "SELECT TRIM(R.KM_KOOD), TRIM(COALESCE(R.MM_KOOD, '')), TRIM(COALESCE(R.RIIGI_KOOD, "
                "'')), TRIM(COALESCE(R.RVK_ID, '')) FROM KANDE_READ R JOIN L_DOK_HEAD L ON "
                "L.KANDE_HEAD_ID = R.HEAD_ID WHERE "
                "L.TEH_LIIK_KOOD = '%1' AND R.KONTO_NR = '%2'")
                .arg(QLatin1String(r.kind), QLatin1String(r.account)));
        ASSERT_FALSE(rows.isEmpty());
        for (const auto &row : rows) {
            EXPECT_EQ(row[0].toString(), QLatin1String(r.vatCode));
            EXPECT_EQ(row[1].toString(), r.salesTax ? QLatin1String(r.salesTax) : QString());
            EXPECT_EQ(row[3].toString(), r.paidAtOnce ? QStringLiteral("RV_MYYK") : QString());
            if (r.abroad) {
                EXPECT_FALSE(row[2].toString().isEmpty());
                EXPECT_NE(row[2].toString(), QStringLiteral("EE"));
            } else {
                EXPECT_TRUE(row[2].toString().isEmpty());
            }
        }
    }
}

TEST(DemoCheckDigits, KnownNumbers)
{
    EXPECT_TRUE(validIban(QStringLiteral("EE382200221020145685")));
    EXPECT_FALSE(validIban(QStringLiteral("EE382200221020145686")));
    EXPECT_TRUE(valid731(QStringLiteral("1234561")));
    EXPECT_FALSE(valid731(QStringLiteral("1234562")));
    EXPECT_TRUE(validRegistryCode(QStringLiteral("10137025")));
    EXPECT_FALSE(validRegistryCode(QStringLiteral("10137026")));
    EXPECT_TRUE(validPersonalCode(QStringLiteral("37605030299")));
    EXPECT_FALSE(validPersonalCode(QStringLiteral("37605030290")));
}

// The tax-free income of 2025 falls by 654/900 of each euro of gross
// income between 1 200 and 2 100.
TEST(DemoPayroll, TaxFreeIncomeFallsWithTheGrossIncome)
{
    const QDate november(2025, 11, 1);
    const struct {
        qint64 gross, taxFree;
    } cases[] = { { 100000, 65400 }, { 120000, 65400 }, { 120100, 65327 }, { 185000, 18167 }, { 210000, 0 },
        { 240000, 0 } };
    for (const auto &c : cases)
        EXPECT_EQ(admin::demoTaxFreeCents(c.gross, november), c.taxFree) << c.gross;
    const admin::DemoPay mari = admin::demoPay(admin::demoPersons().at(0), november);
    EXPECT_EQ(mari.gross, 240000);
    EXPECT_EQ(mari.incomeTax, 50899); // 22 % of 2 400 - 48 - 38,40
    EXPECT_EQ(mari.net(), 180461);
}

TEST_F(Demo, CommonRegistersAreFilled)
{
    auto common = connect(file("tolvar.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    EXPECT_EQ(
        selectColumn(*common,
            QStringLiteral("SELECT COUNT(*), SUM(ON_EU) FROM RIIGID WHERE CHAR_LENGTH(RIIGI_KOOD) = 2 "
                           "AND CHAR_LENGTH(RIIGI_ISO_KOOD_3) = 3 AND CHAR_LENGTH(RIIGI_ISO_NUMBER_3) = 3")),
        QStringList { QStringLiteral("249") });
    struct Country {
        const char *code;
        const char *name;
        int eu;
        int sepa;
    };
    const Country countries[] = { { "EE", "Eesti", 1, 1 }, { "LV", "Läti", 1, 1 }, { "LT", "Leedu", 1, 1 },
        { "FI", "Soome", 1, 1 }, { "SE", "Rootsi", 1, 1 }, { "DE", "Saksamaa", 1, 1 },
        { "NO", "Norra", 0, 1 }, { "GB", "Ühendkuningriik", 0, 1 }, { "US", "Ameerika Ühendriigid", 0, 0 } };
    for (const Country &c : countries) {
        SCOPED_TRACE(c.code);
        const auto rows = selectRows(*common,
            QStringLiteral("SELECT RIIGI_NIMI, ON_EU, ON_SEPA FROM RIIGID WHERE RIIGI_KOOD = '%1'")
                .arg(QLatin1String(c.code)));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0][0].toString(), QString::fromUtf8(c.name));
        EXPECT_EQ(rows[0][1].toInt(), c.eu);
        EXPECT_EQ(rows[0][2].toInt(), c.sepa);
    }
    // New accounts come from the general chart with the company chart's
    // rules: the partner group on receivables and payables.
    EXPECT_EQ(selectColumn(*common,
                  QStringLiteral("SELECT KONTO_NR FROM KONTOPLAAN WHERE KPLAAN_ID = 'EE' AND AKG_ID = 1 AND "
                                 "ARVE_K = 3 ORDER BY 1")),
        (QStringList { QStringLiteral("1200"), QStringLiteral("1710"), QStringLiteral("2010"),
            QStringLiteral("2211") }));
    EXPECT_EQ(selectColumn(*common, QStringLiteral("SELECT COUNT(*) FROM RIIGID WHERE ON_EU = 1")),
        QStringList { QStringLiteral("27") });

    // Estonia's public holidays from 2024 to 2027, so that the last working
    // day of 2026 knows the New Year after it: twelve a year, the moving
    // feasts on the dates of the church calendar, and the working day
    // before New Year, Independence Day, Victory Day and Christmas Eve
    // three hours shorter.
    const struct {
        int year;
        QDate goodFriday, easter, pentecost;
    } years[] = {
        { 2024, QDate(2024, 3, 29), QDate(2024, 3, 31), QDate(2024, 5, 19) },
        { 2025, QDate(2025, 4, 18), QDate(2025, 4, 20), QDate(2025, 6, 8) },
        { 2026, QDate(2026, 4, 3), QDate(2026, 4, 5), QDate(2026, 5, 24) },
        { 2027, QDate(2027, 3, 26), QDate(2027, 3, 28), QDate(2027, 5, 16) },
    };
    for (const auto &y : years) {
        SCOPED_TRACE(y.year);
        const auto holidays = selectRows(*common,
            QStringLiteral(
                "SELECT KUUPAEV, COALESCE(EELN_TOOP_LYHEM_H, 0) FROM PYHAD WHERE RIIGI_KOOD = 'EE' "
                "AND EXTRACT(YEAR FROM KUUPAEV) = %1 ORDER BY KUUPAEV")
                .arg(y.year));
        QList<QPair<QDate, int>> got;
        for (const auto &h : holidays)
            got.append({ h[0].toDate(), h[1].toInt() });
        const QList<QPair<QDate, int>> expected { { QDate(y.year, 1, 1), 3 }, { QDate(y.year, 2, 24), 3 },
            { y.goodFriday, 0 }, { y.easter, 0 }, { QDate(y.year, 5, 1), 0 }, { y.pentecost, 0 },
            { QDate(y.year, 6, 23), 3 }, { QDate(y.year, 6, 24), 0 }, { QDate(y.year, 8, 20), 0 },
            { QDate(y.year, 12, 24), 3 }, { QDate(y.year, 12, 25), 0 }, { QDate(y.year, 12, 26), 0 } };
        QList<QPair<QDate, int>> sorted = expected;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(got, sorted);
    }

    // A rate for every working day of 2026 in both databases, none for the
    // euro, none on a weekend or a holiday of the payment system.
    auto company = connect(file("DEMO1.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    for (db::Database *d : { common.get(), company.get() }) {
        const auto rates = selectRows(*d,
            QStringLiteral(
                "SELECT VAL_KOOD, COUNT(*), MIN(KUUPAEV), MAX(KUUPAEV), MIN(KURSS_K), MAX(KURSS_K), "
                "SUM(IIF(EXTRACT(WEEKDAY FROM KUUPAEV) IN (0, 6), 1, 0)) FROM VAL_KURSS "
                "GROUP BY VAL_KOOD ORDER BY VAL_KOOD"));
        ASSERT_GE(rates.size(), 8);
        for (const auto &r : rates) {
            SCOPED_TRACE(r[0].toString().toStdString());
            EXPECT_NE(r[0].toString(), QStringLiteral("EUR"));
            EXPECT_EQ(r[1].toInt(), 256);
            EXPECT_EQ(r[2].toDate(), QDate(2026, 1, 2));
            EXPECT_EQ(r[3].toDate(), QDate(2026, 12, 31));
            EXPECT_GT(r[4].toDouble(), 0);
            // plausible: a rate drifts by some percent in a year, no more
            EXPECT_LT(r[5].toDouble() / r[4].toDouble(), 1.1);
            EXPECT_EQ(r[6].toInt(), 0);
        }
    }
    EXPECT_EQ(
        selectColumn(*company,
            QStringLiteral("SELECT COUNT(*) FROM VAL_KURSS WHERE KUUPAEV IN ('2026-04-03', '2026-12-25')")),
        QStringList { QStringLiteral("0") });
    const auto usd = selectRows(*company,
        QStringLiteral("SELECT VAL_YHIKU_VAARTUS('USD', DATE '2026-12-17'), "
                       "VAL_YHIKU_VAARTUS('EUR', DATE '2026-12-17') FROM RDB$DATABASE"));
    EXPECT_GT(usd[0][0].toDouble(), 0.75);
    EXPECT_LT(usd[0][0].toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(usd[0][1].toDouble(), 1);

    EXPECT_EQ(selectColumn(*company, QStringLiteral("SELECT KOOD FROM KM_MAARAD WHERE KASUTA_VAIKIMISI = 1")),
        QStringList { QStringLiteral("24") });
    EXPECT_EQ(
        selectColumn(*common, QStringLiteral("SELECT KOOD FROM KM_MAARAD ORDER BY KM_LIIK, MAAR DESC, KOOD")),
        (QStringList { QStringLiteral("20-ee"), QStringLiteral("24"), QStringLiteral("22"),
            QStringLiteral("20"), QStringLiteral("13"), QStringLiteral("9"), QStringLiteral("9-ee"),
            QStringLiteral("0"), QStringLiteral("MV"), QStringLiteral("EK") }));
    struct Bank {
        const char *code;
        const char *bic;
    };
    const Bank banks[]
        = { { "22", "HABAEE2X" }, { "10", "EEUHEE2X" }, { "77", "LHVBEE22" }, { "96", "RIKOEE22" },
              { "17", "RIKOEE22" }, { "42", "EKRDEE22" }, { "12", "PARXEE22" }, { "75", "BIGKEE2B" } };
    for (const Bank &b : banks) {
        SCOPED_TRACE(b.code);
        for (db::Database *d : { common.get(), company.get() })
            EXPECT_EQ(
                selectColumn(*d,
                    QStringLiteral("SELECT BIC FROM PANGAD WHERE RIIGI_KOOD = 'EE' AND PANGA_KOOD = '%1'")
                        .arg(QLatin1String(b.code))),
                QStringList { QString::fromLatin1(b.bic) });
    }
}

TEST_F(Demo, PartnersHaveValidNumbersAndSubAccounts)
{
    auto company = connect(file("DEMO1.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    const auto partners = selectRows(*company,
        QStringLiteral(
            "SELECT P.PART_ID, P.RIIGI_KOOD, P.REGNR, P.KMREGNR, P.VIITENUMBER, P.KLIENT, P.HANKIJA, "
            "B.IBAN, B.PANK_ID, V.ALLKONTO_NR, "
            "(SELECT COUNT(*) FROM ALLKONTOD A WHERE A.ALLKONTO_NR = V.ALLKONTO_NR AND "
            "A.KONTO_NR IN ('1200', '2010') AND A.ALLKONTO_NIMI = P.FULL_NAME) "
            "FROM PARTNER P JOIN PART_PANGAKONTOD B ON B.PART_ID = P.PART_ID "
            "LEFT JOIN PART_AK_VAST V ON V.PART_ID = P.PART_ID AND V.AKG_ID = 1 ORDER BY P.PART_ID"));
    ASSERT_GE(partners.size(), 18);
    QSet<QString> countries;
    int customers = 0, suppliers = 0;
    for (const auto &p : partners) {
        SCOPED_TRACE(p[0].toInt());
        const QString country = p[1].toString();
        const QString iban = p[7].toString();
        countries << country;
        customers += p[5].toInt();
        suppliers += p[6].toInt();
        EXPECT_TRUE(validIban(iban)) << iban.toStdString();
        EXPECT_TRUE(iban.startsWith(country));
        EXPECT_GT(p[8].toInt(), 0);
        EXPECT_EQ(p[10].toInt(), 2);
        if (country == QLatin1String("EE")) {
            EXPECT_TRUE(validRegistryCode(p[2].toString())) << p[2].toString().toStdString();
            EXPECT_TRUE(p[3].toString().startsWith(QStringLiteral("EE")));
            EXPECT_EQ(p[3].toString().size(), 11);
            EXPECT_EQ(iban.size(), 20);
            if (p[5].toInt()) {
                EXPECT_TRUE(valid731(p[4].toString())) << p[4].toString().toStdString();
            }
        }
    }
    EXPECT_TRUE(countries.contains(QStringLiteral("FI")));
    EXPECT_TRUE(countries.contains(QStringLiteral("LV")));
    EXPECT_GE(customers, 8);
    EXPECT_GE(suppliers, 5);
    // A customer's own reference number has its reference, as the partner
    // list's add makes it.
    EXPECT_EQ(
        selectColumn(*company,
            QStringLiteral("SELECT COUNT(*) FROM PARTNER P WHERE P.VIITENUMBER IS NOT NULL AND NOT EXISTS "
                           "(SELECT 1 FROM ARVE A WHERE A.KLIENDI_VIIDE = P.VIITENUMBER AND A.AKG_ID = 1 "
                           "AND A.PART_ID = P.PART_ID)")),
        QStringList { QStringLiteral("0") });
    EXPECT_EQ(selectColumn(*company,
                  QStringLiteral("SELECT KONTO_NR FROM KONTOPLAAN WHERE AKG_ID = 1 AND "
                                 "AK_K = 3 AND ARVE_K = 3 ORDER BY 1")),
        (QStringList { QStringLiteral("1200"), QStringLiteral("1710"), QStringLiteral("2010"),
            QStringLiteral("2211") }));
    EXPECT_EQ(selectColumn(*company,
                  QStringLiteral("SELECT KONTO_NR FROM KONTOPLAAN WHERE ON_RAHA_KONTO = 1 "
                                 "ORDER BY 1")),
        (QStringList { QStringLiteral("1000"), QStringLiteral("1020") }));
    // The company's own account is the one its bank account sits on.
    const auto own
        = selectRows(*company, QStringLiteral("SELECT IBAN, KONTO_NR FROM PANGAKONTOD WHERE POHIKONTO = 1"));
    ASSERT_EQ(own.size(), 1);
    EXPECT_TRUE(validIban(own[0][0].toString()));
    EXPECT_EQ(own[0][1].toString(), QStringLiteral("1020"));
}

// No valid entry row of either company names a sub-account that its
// account does not have, on any account: the subledgers and the balances
// by sub-account read the books through those rows.
TEST_F(Demo, EntryRowsNameOnlySubAccountsOfTheirAccounts)
{
    for (const char *name : { "DEMO1.fdb", "DEMO2.fdb" }) {
        SCOPED_TRACE(name);
        auto company = connect(file(name), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
        EXPECT_GT(selectColumn(*company,
                      QStringLiteral("SELECT COUNT(*) FROM KANDE_READ WHERE STATE = 0 AND ALLKONTO_NR IS NOT "
                                     "NULL"))
                      .value(0)
                      .toInt(),
            0);
        EXPECT_EQ(
            selectColumn(*company,
                QStringLiteral("SELECT DISTINCT TRIM(R.KONTO_NR) || '/' || R.ALLKONTO_NR FROM KANDE_READ R "
                               "WHERE R.STATE = 0 AND R.ALLKONTO_NR IS NOT NULL AND NOT EXISTS (SELECT 1 "
                               "FROM ALLKONTOD A WHERE A.KONTO_NR = R.KONTO_NR AND A.ALLKONTO_NR = "
                               "R.ALLKONTO_NR)")),
            QStringList());
    }
}

// The open sales and purchases of each partner, as the subledger's picker
// lists them.
QMap<QString, double> openItems(db::Database &company, const char *procedure, const char *account)
{
    QMap<QString, double> open;
    const QStringList subs = selectColumn(company,
        QStringLiteral("SELECT ALLKONTO_NR FROM ALLKONTOD WHERE KONTO_NR = '%1'")
            .arg(QLatin1String(account)));
    for (const QString &sub : subs) {
        for (const auto &r : selectRows(company,
                 QStringLiteral("SELECT A.KLIENDI_VIIDE, A.OSTU_VIIDE, O.DOK_VOLG FROM %1('%2', %3, 'EUR', "
                                "NULL, NULL, 0) O "
                                "JOIN ARVE A ON A.ARVE_ID = O.ARVE_ID")
                     .arg(QLatin1String(procedure), QLatin1String(account), sub)))
            open.insert(r[0].toString() + r[1].toString(), r[2].toDouble());
    }
    return open;
}

// Sales and purchases are left open with their reference numbers, and the
// bank statement in the demo folder pays some of them: it validates against
// the schema, and each line names an open item, its amount and its payer.
TEST_F(Demo, StatementPaysOpenItems)
{
    auto company = connect(file("DEMO1.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    const QMap<QString, double> receivable = openItems(*company, "K_VOLG_REF", "1200");
    const QMap<QString, double> payable = openItems(*company, "D_VOLG_REF", "2010");
    ASSERT_GE(receivable.size(), 3);
    ASSERT_GE(payable.size(), 1);
    const auto balances = selectRows(*company,
        QStringLiteral("SELECT KONTO_NR, SUM(D_SUM - K_SUM) FROM KANDE_READ WHERE STATE = 0 AND KONTO_NR IN "
                       "('1020', '1200', '2010') GROUP BY KONTO_NR ORDER BY KONTO_NR"));
    ASSERT_EQ(balances.size(), 3);
    double open = 0;
    for (double v : receivable)
        open += v;
    EXPECT_NEAR(balances[1][1].toDouble(), open, 0.001);
    open = 0;
    for (double v : payable)
        open += v;
    EXPECT_NEAR(-balances[2][1].toDouble(), open, 0.001);
    for (const QString &ref : receivable.keys())
        EXPECT_TRUE(valid731(ref)) << ref.toStdString();

    const QString statement = file("pangavaljavote.xml");
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    ASSERT_FALSE(xmllint.isEmpty()) << "xmllint (libxml2-utils) is needed to check the statement";
    // The public schema beside the project, as the other outside-truth tests
    // read it.
    const QString schema
        = testsupport::sourceDir() + QStringLiteral("/../shared/formats/camt.053.001.02.xsd");
    // A clone away from the project's folders has no samples: as the other
    // outside-truth tests, this part then says so and stops.
    if (!QFile::exists(schema)) GTEST_SKIP() << "no public schema at " << schema.toStdString();
    QProcess check;
    check.start(xmllint, { QStringLiteral("--noout"), QStringLiteral("--schema"), schema, statement });
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();

    // The statement's entries: direction, amount, reference and the other
    // party's name and IBAN; and its balances.
    struct Line {
        QString direction, reference, name, iban;
        double amount = 0;
    };
    QList<Line> lines;
    QMap<QString, double> bal;
    QXmlStreamReader x(readAll(statement));
    QStringList path;
    QString balanceCode, balanceSign;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            path << x.name().toString();
            if (path.endsWith(QStringLiteral("Ntry"))) lines.append(Line {});
            continue;
        }
        if (x.isEndElement()) {
            path.removeLast();
            continue;
        }
        if (!x.isCharacters() || x.isWhitespace()) continue;
        const QString v = x.text().toString();
        const QString tail = path.mid(path.size() - 2).join(QLatin1Char('/'));
        if (path.contains(QStringLiteral("Bal"))) {
            if (tail == QLatin1String("CdOrPrtry/Cd")) balanceCode = v;
            if (tail == QLatin1String("Bal/Amt")) bal[balanceCode] = v.toDouble();
            if (tail == QLatin1String("Bal/CdtDbtInd") && v == QLatin1String("DBIT")) bal[balanceCode] *= -1;
            continue;
        }
        if (lines.isEmpty()) continue;
        Line &l = lines.last();
        if (tail == QLatin1String("Ntry/Amt")) l.amount = v.toDouble();
        if (tail == QLatin1String("Ntry/CdtDbtInd")) l.direction = v;
        if (tail == QLatin1String("CdtrRefInf/Ref")) l.reference = v;
        const QString other
            = l.direction == QLatin1String("CRDT") ? QStringLiteral("Dbtr") : QStringLiteral("Cdtr");
        if (tail == other + QStringLiteral("/Nm")) l.name = v;
        if (path.contains(other + QStringLiteral("Acct")) && tail == QLatin1String("Id/IBAN")) l.iban = v;
    }
    ASSERT_FALSE(x.hasError()) << x.errorString().toStdString();
    int credits = 0, debits = 0;
    double moved = 0;
    for (const Line &l : lines) {
        SCOPED_TRACE(l.reference.toStdString());
        const bool credit = l.direction == QLatin1String("CRDT");
        (credit ? credits : debits) += 1;
        moved += credit ? l.amount : -l.amount;
        const QMap<QString, double> &items = credit ? receivable : payable;
        ASSERT_TRUE(items.contains(l.reference));
        EXPECT_NEAR(items.value(l.reference), l.amount, 0.001);
        const auto who = selectRows(*company,
            QStringLiteral("SELECT P.FULL_NAME, B.IBAN FROM ARVE A JOIN PARTNER P ON P.PART_ID = A.PART_ID "
                           "JOIN PART_PANGAKONTOD B ON B.PART_ID = P.PART_ID WHERE A.%1 = '%2'")
                .arg(credit ? QStringLiteral("KLIENDI_VIIDE") : QStringLiteral("OSTU_VIIDE"), l.reference));
        ASSERT_EQ(who.size(), 1);
        EXPECT_EQ(who[0][0].toString(), l.name);
        EXPECT_EQ(who[0][1].toString(), l.iban);
    }
    EXPECT_GE(credits, 2);
    EXPECT_EQ(debits, 1);
    EXPECT_NEAR(bal.value(QStringLiteral("OPBD")), balances[0][1].toDouble(), 0.001);
    EXPECT_NEAR(bal.value(QStringLiteral("CLBD")), balances[0][1].toDouble() + moved, 0.001);
}

// The report dialogs of the day book, the general ledger and the turnover
// sheet find saved parameter sets for the demo company.
TEST_F(Demo, ReportParameterSetsAreSaved)
{
    auto common = connect(file("tolvar.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    for (const char *report : { "PAEVARAAMAT", "PEARAAMAT", "KAIBEANDMIK" }) {
        SCOPED_TRACE(report);
        const auto sets = selectRows(*common,
            QStringLiteral(
                "SELECT ARU_MEM_NIMI, ARU_MEM_BIN FROM ARU_MEM WHERE ARU_TYYP = '%1' AND "
                "(FIR_KOOD = 'DEMO1' OR FIR_KOOD IS NULL) AND (KPLAAN_ID = 'EE' OR KPLAAN_ID IS NULL)")
                .arg(QLatin1String(report)));
        ASSERT_GE(sets.size(), 1);
        for (const auto &set : sets) {
            const QStringList lines = set[1].toString().split(QStringLiteral("\r\n"));
            EXPECT_TRUE(lines.contains(QStringLiteral("LOPUKUUPAEV=31.12.2026")))
                << set[1].toString().toStdString();
            for (const QString &line : lines)
                EXPECT_TRUE(line.contains(QLatin1Char('='))) << line.toStdString();
        }
    }
}

// A general statement of the demo, computed by hand over the journal of a
// demo company: the journal values of its rows are summed here and its
// formulas run through the evaluator, so that the description is checked
// whatever state the statement engine is in.
class HandComputed
{
public:
    HandComputed(const QByteArray &bytes, db::Database &company, const QDate &start, const QDate &end,
        const QDate &comparisonStart, const QDate &comparisonEnd)
    {
        aru.LoadFromBytes(bytes);
        for (int i = 0; i < aru.RowCount(); ++i) {
            const TAruMasterRida &row = *aru.MasterRow(i);
            if (row.Konto.isEmpty()) continue;
            const QString accounts = FilterTextToSQL(row.Konto, QStringLiteral("KONTO_NR"), true, fvkText);
            // An entry made from a posting description leaves the side a row
            // does not use empty, as the statements read it.
            const auto upTo = [](const char *op, const QDate &d) {
                return QStringLiteral("SUM(CASE WHEN KANDE_KUUP %1 DATE '%2' THEN COALESCE(D_SUM, 0) - "
                                      "COALESCE(K_SUM, 0) ELSE 0 END)")
                    .arg(QLatin1String(op), d.toString(Qt::ISODate));
            };
            const QVariantList v = selectRows(company,
                QStringLiteral("SELECT %1, %2, %3, %4 FROM KANDE_READ WHERE STATE = 0 AND (%5)")
                    .arg(upTo("<", start), upTo("<=", end), upTo("<", comparisonStart),
                        upTo("<=", comparisonEnd), accounts))
                                       .value(0);
            QMap<QString, double> &values = journal[&row];
            values[QStringLiteral("AlgsaldoBPK")] = v.value(0).toDouble();
            values[QStringLiteral("LoppsaldoBPK")] = v.value(1).toDouble();
            values[QStringLiteral("MuutBPK")] = v.value(1).toDouble() - v.value(0).toDouble();
            values[QStringLiteral("VPAlgSaldoBPK")] = v.value(2).toDouble();
            values[QStringLiteral("VPLoppSaldoBPK")] = v.value(3).toDouble();
            values[QStringLiteral("VPMuutBPK")] = v.value(3).toDouble() - v.value(2).toDouble();
        }
    }

    // Sum n of the row numbered nr; a formula that does not evaluate raises.
    double sum(qint32 nr, int n) { return sumOf(*rowNumbered(nr), n); }

    const TAruMasterRida *rowNumbered(qint32 nr) const
    {
        for (int i = 0; i < aru.RowCount(); ++i)
            if (aru.MasterRow(i)->ReaNr == nr) return aru.MasterRow(i);
        return nullptr;
    }

    TAruanne aru;

private:
    double sumOf(const TAruMasterRida &row, int n)
    {
        const auto key = qMakePair(&row, n);
        if (sums.contains(key)) return sums.value(key);
        const QString text = row.Sum(n).trimmed();
        double value = 0;
        if (!text.isEmpty() && !text.startsWith(QLatin1Char('\''))) {
            current.append(&row);
            value = EvalFormulaValue(text, 0, -1, variable, this, QLatin1Char(','), nullptr, nullptr,
                        QLatin1Char(';'), nullptr, nullptr, QLatin1Char('?'), QLatin1Char(':'), nullptr,
                        QChar())
                * row.Koef;
            current.removeLast();
            if (row.MuudaMark) value = -value;
        }
        sums.insert(key, value);
        return value;
    }

    // A value name of CalcValueNames() or a sum, of the row being computed
    // or, after R<n>:, of the row numbered n.
    static double variable(const QString &name, bool &found, void *context)
    {
        auto &self = *static_cast<HandComputed *>(context);
        const TAruMasterRida *row = self.current.last();
        QString value = name;
        const int colon = name.indexOf(QLatin1Char(':'));
        if (name.startsWith(QLatin1Char('R')) && colon > 1) {
            row = self.rowNumbered(name.mid(1, colon - 1).toInt());
            value = name.mid(colon + 1);
        }
        int index = 0;
        try {
            index = row ? TCalcContainer::ValueIndexOf(value) : 0;
        } catch (const std::exception &) {
        }
        found = index != 0;
        if (index > 0) return self.sumOf(*row, index);
        return found ? self.journal.value(row).value(value) : 0;
    }

    QMap<const TAruMasterRida *, QMap<QString, double>> journal;
    QMap<QPair<const TAruMasterRida *, int>, double> sums;
    QList<const TAruMasterRida *> current;
};

// Both general statements are meant for the demo's chart kind, head their
// two columns with the periods' dates and drill down by account. The
// balance sheet takes every account of the chart exactly once, the revenue
// and expense accounts as the profit of the year, and the income statement
// takes each of those exactly once.
TEST_F(Demo, GeneralStatementsFitTheDemoChart)
{
    auto common = connect(file("tolvar.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    const auto stored = selectRows(*common,
        QStringLiteral(
            "SELECT ARU_ID, ARU_NIMI, ARU_TIITEL, KPLAAN_ID, ARU_BIN FROM ARU_TIITEL WHERE ARU_ID IN (1, 2) "
            "ORDER BY ARU_ID"));
    ASSERT_EQ(stored.size(), 2);
    const QStringList chart
        = selectColumn(*common, QStringLiteral("SELECT KONTO_NR FROM KONTOPLAAN WHERE KPLAAN_ID = 'EE'"));
    ASSERT_FALSE(chart.isEmpty());
    const QStringList titles[] = { { "'<#PER_LOPP#>", "'<#V_PER_LOPP#>" },
        { "'<#PER_ALG#> - <#PER_LOPP#>", "'<#V_PER_ALG#> - <#V_PER_LOPP#>" } };
    QMap<QString, int> taken[2];
    QStringList profitAccounts;
    for (int s = 0; s < 2; ++s) {
        const QVariantList &record = stored[s];
        SCOPED_TRACE(record[1].toString().toStdString());
        EXPECT_EQ(record[0].toInt(), s + 1);
        EXPECT_EQ(record[1].toString(), s == 0 ? "Bilanss" : "Kasumiaruanne");
        EXPECT_EQ(record[2].toString(), record[1].toString());
        EXPECT_EQ(record[3].toString().trimmed(), "EE");
        TAruanne aru;
        aru.LoadFromBytes(record[4].toByteArray());
        EXPECT_EQ(aru.AruNimi, record[1].toString());
        ASSERT_GT(aru.RowCount(), 5);
        const TAruMasterRida &title = *aru.MasterRow(0);
        EXPECT_TRUE(title.OnVeerutiitel);
        EXPECT_EQ(QStringList({ title.Sum(1), title.Sum(2) }), titles[s]);
        int grouped = 0;
        for (int i = 0; i < aru.RowCount(); ++i) {
            const TAruMasterRida &row = *aru.MasterRow(i);
            grouped += row.GRAlus == 1;
            if (row.Konto.isEmpty()) continue;
            const QString accounts = FilterTextToSQL(row.Konto, QStringLiteral("KONTO_NR"), true, fvkText);
            const QStringList rowAccounts = selectColumn(*common,
                QStringLiteral("SELECT KONTO_NR FROM KONTOPLAAN WHERE KPLAAN_ID = 'EE' AND (%1)")
                    .arg(accounts));
            for (const QString &account : rowAccounts)
                ++taken[s][account];
            if (s == 0 && row.ReaString == QStringLiteral("Aruandeaasta kasum (kahjum)"))
                profitAccounts = rowAccounts;
        }
        EXPECT_GE(grouped, 3);
    }
    EXPECT_TRUE(profitAccounts.contains(QStringLiteral("4000")));
    EXPECT_TRUE(profitAccounts.contains(QStringLiteral("7000")));
    for (const QString &account : chart) {
        // The memo accounts of class 9 keep what moves no money (the
        // tax-free income the pay orders used): no statement shows them.
        if (account.startsWith(QLatin1Char('9'))) {
            EXPECT_EQ(taken[0].value(account) + taken[1].value(account), 0) << account.toStdString();
            continue;
        }
        EXPECT_EQ(taken[0].value(account), 1) << account.toStdString();
        EXPECT_EQ(taken[1].value(account), profitAccounts.contains(account) ? 1 : 0) << account.toStdString();
    }
}

// Over the demo's two years of books the balance sheet balances in both
// columns, shows liabilities and equity as positive amounts, and its profit
// of the year is the income statement's, where revenue is positive and
// costs negative.
TEST_F(Demo, GeneralStatementsComputeOnTheDemoBooks)
{
    auto common = connect(file("tolvar.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    auto company = connect(file("DEMO1.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    const auto bytes = [&](int id) {
        return selectRows(*common, QStringLiteral("SELECT ARU_BIN FROM ARU_TIITEL WHERE ARU_ID = %1").arg(id))
            .value(0)
            .value(0)
            .toByteArray();
    };
    const QDate start(2026, 1, 1), end(2026, 12, 31), comparisonStart(2025, 1, 1),
        comparisonEnd(2025, 12, 31);
    HandComputed balance(bytes(1), *company, start, end, comparisonStart, comparisonEnd);
    HandComputed income(bytes(2), *company, start, end, comparisonStart, comparisonEnd);
    for (HandComputed *statement : { &balance, &income }) {
        for (int i = 0; i < statement->aru.RowCount(); ++i) {
            const TAruMasterRida &row = *statement->aru.MasterRow(i);
            for (int n = 1; n <= TAruMasterRida::SumCount; ++n) {
                try {
                    statement->sum(row.ReaNr, n);
                } catch (const TEvalExpError &e) {
                    ADD_FAILURE() << "R" << row.ReaNr << ":Sum" << n << " " << e.message().toStdString();
                }
            }
        }
    }
    for (int n : { 1, 2 }) {
        SCOPED_TRACE(n);
        const double assets = balance.sum(100, n);
        EXPECT_GT(assets, 10000);
        EXPECT_NEAR(assets, balance.sum(220, n), 0.005);
        EXPECT_GT(balance.sum(130, n), 0);
        EXPECT_NEAR(balance.sum(170, n), 2500, 0.005);
        EXPECT_GT(balance.sum(190, n), 0);
        EXPECT_NEAR(balance.sum(200, n), income.sum(120, n), 0.005);
        EXPECT_GT(income.sum(10, n), 0);
        EXPECT_LT(income.sum(30, n), 0);
        EXPECT_LT(income.sum(50, n), 0);
        EXPECT_NE(income.sum(120, n), 0);
    }
}

// The statement engine computes both statements of the demo for 2026 with
// 2025 to compare as they are computed by hand, so the balance sheet
// balances in both columns; the columns are headed with the two year ends,
// and the money row holds one detail row per money account of the books,
// to drill down into.
TEST_F(Demo, TheEngineComputesTheStatementsOverTwoYears)
{
    ui::ScopedService<ui::ScriptedUiService> boxes;
    auto common = connect(file("tolvar.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    auto company = connect(file("DEMO1.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    const QDate start(2026, 1, 1), end(2026, 12, 31), comparisonStart(2025, 1, 1),
        comparisonEnd(2025, 12, 31);
    db::Transaction t(company.get());
    db::TransactionScope scope(t);
    db::SqlStatement query(&t);
    TCalcRunArgs run;
    run.Query = &query;
    run.PerAlgus = rtl::toDateTime(start);
    run.PerLopp = rtl::toDateTime(end);
    run.VPerAlgus = rtl::toDateTime(comparisonStart);
    run.VPerLopp = rtl::toDateTime(comparisonEnd);
    run.Vordlus = true;
    run.EsitusValuuta = QStringLiteral("EUR");
    TCalcAruanne computed[2];
    for (int id : { 1, 2 }) {
        SCOPED_TRACE(id);
        const QByteArray bytes
            = selectRows(*common, QStringLiteral("SELECT ARU_BIN FROM ARU_TIITEL WHERE ARU_ID = %1").arg(id))
                  .value(0)
                  .value(0)
                  .toByteArray();
        TCalcAruanne &aru = computed[id - 1];
        aru.LoadFromBytes(bytes);
        ASSERT_TRUE(aru.Calculate(run)) << boxes->texts().join('|').toStdString();
        HandComputed hand(bytes, *company, start, end, comparisonStart, comparisonEnd);
        for (int i = 0; i < aru.RowCount(); ++i) {
            const TCalcAruMasterRida &row = *aru.CalcRow(i);
            for (int n : { 1, 2 })
                EXPECT_NEAR(row.Container.Sums[n - 1], hand.sum(row.ReaNr, n), 0.005)
                    << "R" << row.ReaNr << ":Sum" << n;
        }
    }
    TCalcAruanne &balance = computed[0];
    const auto row = [&balance](qint32 nr) -> TCalcAruMasterRida & {
        for (int i = 0; i < balance.RowCount(); ++i)
            if (balance.CalcRow(i)->ReaNr == nr) return *balance.CalcRow(i);
        throw std::runtime_error("no row");
    };
    for (int n : { 0, 1 }) {
        EXPECT_GT(row(100).Container.Sums[n], 10000);
        EXPECT_NEAR(row(100).Container.Sums[n], row(220).Container.Sums[n], 0.005);
    }
    EXPECT_EQ(row(1).GetColumnText(2), "'31.12.2026");
    EXPECT_EQ(row(1).GetColumnText(3), "'31.12.2025");
    QStringList accounts;
    double money = 0;
    for (int i = 0; i < row(30).RowCount(); ++i) {
        accounts << row(30).DetailRow(i)->Container.GroupCode.trimmed();
        money += row(30).DetailRow(i)->Container.GetValue(QStringLiteral("LoppsaldoBPK"));
    }
    accounts.sort();
    EXPECT_EQ(accounts, (QStringList { "1000", "1020" }));
    EXPECT_NEAR(money, row(30).Container.Sums[0], 0.005);
}

// The VAT return, the EU sales list and the income and social tax return
// find their forms and a month of books in the demo: November 2025 always,
// and the month before the demo was made as well. The amounts are checked
// against the journal and against the tax rules, computed here.
TEST_F(Demo, DeclarationsHaveTheirFormsAndAMonthOfBooks)
{
    ui::ScopedService<ui::ScriptedUiService> boxes;
    auto common = connect(file("tolvar.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    auto company = connect(file("DEMO1.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    const QDate start(2025, 11, 1), end(2025, 11, 30);
    const QString month = QStringLiteral("KANDE_KUUP BETWEEN '%1' AND '%2'")
                              .arg(start.toString(Qt::ISODate), end.toString(Qt::ISODate));

    // The VAT return: its lines are elements of the return's main part and
    // read rows of a general statement of the chart, which the engine
    // computes to the journal's turnover by VAT code.
    const auto kmd = selectRows(*common,
        QStringLiteral(
            "SELECT M.ROW_SYMBOL, M.FORMULA_STRING FROM KMD_ARU_TYYP T JOIN KMD_MAIN M ON "
            "M.KMD_ARU_TYYP_ID = T.KMD_ARU_TYYP_ID WHERE T.KPLAAN_ID = 'EE' AND "
            "T.KASUTUSEL_ALATES <= '%1' AND (T.KASUTUSEL_KUNI IS NULL OR T.KASUTUSEL_KUNI >= '%1')")
            .arg(end.toString(Qt::ISODate)));
    ASSERT_GE(kmd.size(), 5);
    struct Line {
        const char *symbol;
        const char *accounts; // a condition on KONTO_NR
        const char *codes;
        bool debit;
    };
    const Line lines[] = {
        { "transactions20", "LIKE '4%'", "'24', '22', '20', '20-ee'", false },
        { "transactions9", "LIKE '4%'", "'9', '9-ee'", false },
        { "transactionsZeroVat", "LIKE '4%'", "'0'", false },
        { "euSupplyInclGoodsAndServicesZeroVat", "IN ('4010', '4110')", "'0'", false },
        { "euSupplyGoodsZeroVat", "= '4010'", "'0'", false },
        { "inputVatTotal", "IN ('1560', '21161')", "'24', '22', '20', '13', '9', '20-ee', '9-ee'", true },
    };
    QByteArray statementBytes;
    int statementId = 0;
    QMap<QString, QString> links;
    for (const auto &r : kmd) {
        QString kind, reference;
        qint32 id = 0, flag = -1;
        ASSERT_TRUE(ParseKujuAruLink(r[1].toString(), kind, id, flag, reference))
            << r[1].toString().toStdString();
        EXPECT_EQ(flag, 0);
        statementId = id;
        links.insert(r[0].toString(), reference);
    }
    for (const Line &l : lines)
        EXPECT_TRUE(links.contains(QLatin1String(l.symbol))) << l.symbol;
    const auto statement = selectRows(*common,
        QStringLiteral("SELECT ARU_BIN, KPLAAN_ID FROM ARU_TIITEL WHERE ARU_ID = %1").arg(statementId));
    ASSERT_EQ(statement.size(), 1);
    EXPECT_EQ(statement[0][1].toString().trimmed(), QStringLiteral("EE"));
    db::Transaction t(company.get());
    db::TransactionScope scope(t);
    db::SqlStatement query(&t);
    TCalcRunArgs run;
    run.Query = &query;
    run.PerAlgus = rtl::toDateTime(start);
    run.PerLopp = rtl::toDateTime(end);
    run.VPerAlgus = rtl::toDateTime(start);
    run.VPerLopp = rtl::toDateTime(end);
    run.EsitusValuuta = QStringLiteral("EUR");
    TCalcAruanne computed;
    computed.LoadFromBytes(statement[0][0].toByteArray());
    ASSERT_TRUE(computed.Calculate(run)) << boxes->texts().join('|').toStdString();
    QMap<QString, double> value;
    for (const Line &l : lines) {
        SCOPED_TRACE(l.symbol);
        const QString reference = links.value(QLatin1String(l.symbol));
        const int nr = reference.mid(1, reference.indexOf(QLatin1Char(':')) - 1).toInt();
        ASSERT_EQ(reference, QStringLiteral("R%1:Sum1").arg(nr));
        const TCalcAruMasterRida *row = nullptr;
        for (int i = 0; i < computed.RowCount(); ++i)
            if (computed.CalcRow(i)->ReaNr == nr) row = computed.CalcRow(i);
        ASSERT_NE(row, nullptr);
        const double journal = selectRows(*company,
            QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM KANDE_READ WHERE STATE = 0 AND %2 AND "
                           "KONTO_NR %3 AND KM_KOOD IN (%4)")
                .arg(l.debit ? "D_SUM - K_SUM" : "K_SUM - D_SUM", month, QLatin1String(l.accounts),
                    QLatin1String(l.codes)))
                                   .value(0)
                                   .value(0)
                                   .toDouble();
        value[QLatin1String(l.symbol)] = row->Container.Sums[0];
        EXPECT_GT(journal, 0);
        EXPECT_NEAR(row->Container.Sums[0], journal, 0.005);
    }
    EXPECT_GT(value["euSupplyInclGoodsAndServicesZeroVat"], value["euSupplyGoodsZeroVat"]);
    EXPECT_GE(value["transactionsZeroVat"], value["euSupplyInclGoodsAndServicesZeroVat"] - 0.005);
    // The VAT booked is the rate of each sale, the annex's codes included.
    const auto vat = selectRows(*company,
        QStringLiteral("SELECT IIF(KM_KOOD IN ('9', '9-ee'), 9, 24), SUM(K_SUM - D_SUM) FROM KANDE_READ "
                       "WHERE STATE = 0 AND %1 AND KONTO_NR = '2210' AND KM_KOOD IS NOT NULL GROUP BY 1 "
                       "ORDER BY 1")
            .arg(month));
    ASSERT_EQ(vat.size(), 2);
    EXPECT_NEAR(vat[0][1].toDouble(), value["transactions9"] * 0.09, 0.011);
    EXPECT_NEAR(vat[1][1].toDouble(), value["transactions20"] * 0.24, 0.011);

    // The EU sales list: the buyers on its accounts are in other member
    // states, one of them by a German VAT number; the INF annex has a home
    // buyer above its threshold.
    QStringList vdAccounts;
    for (const QString &filter : selectColumn(*common,
             QStringLiteral("SELECT PARAM_STR_VALUE FROM YLD_PARAMS WHERE KPLAAN_ID = 'EE' AND PARAM_NAME "
                            "STARTING WITH 'VD_ARU_'")))
        vdAccounts << selectColumn(*common,
            QStringLiteral("SELECT KONTO_NR FROM KONTOPLAAN WHERE KPLAAN_ID = 'EE' AND (%1)")
                .arg(FilterTextToSQL(filter, QStringLiteral("KONTO_NR"), true, fvkText)));
    ASSERT_EQ(vdAccounts.size(), 2);
    const auto buyer = [&](const QString &condition) {
        return selectColumn(*company,
            QStringLiteral("SELECT DISTINCT P.KMREGNR FROM KANDE_READ R JOIN KANDE_HEAD H ON H.HEAD_ID = "
                           "R.HEAD_ID JOIN PARTNER P ON P.FULL_NAME = H.PART_NIMI WHERE R.STATE = 0 AND R.%1 "
                           "AND %2 ORDER BY 1")
                .arg(month, condition));
    };
    EXPECT_EQ(buyer(QStringLiteral("R.KONTO_NR IN ('%1')").arg(vdAccounts.join(QStringLiteral("', '")))),
        (QStringList { QStringLiteral("DE123456789"), QStringLiteral("FI23456713") }));
    EXPECT_EQ(selectColumn(*common,
                  QStringLiteral("SELECT PARAM_STR_VALUE FROM YLD_PARAMS WHERE KPLAAN_ID = 'EE' AND "
                                 "PARAM_NAME = 'KMD_INF_PIIRSUMMA'")),
        QStringList { QStringLiteral("1000") });
    const QStringList aboveThreshold
        = buyer(QStringLiteral("R.KM_KOOD = '24' AND R.KONTO_NR LIKE '4%' GROUP BY P.KMREGNR HAVING "
                               "SUM(R.K_SUM - R.D_SUM) >= 1000"));
    ASSERT_FALSE(aboveThreshold.isEmpty());
    EXPECT_TRUE(aboveThreshold[0].startsWith(QStringLiteral("EE")));

    // The VAT return's INF annex, read by its own queries with the
    // threshold on, in November 2025 and in the month before the demo was
    // made: a home buyer and a home supplier, each with a registry code,
    // with the sums of their invoices summed here from the journal: the
    // receivable or payable less or with the VAT of the annex's codes.
    const QDate lastMonth = QDate(admin::demoToday().year(), admin::demoToday().month(), 1).addMonths(-1);
    for (const QDate &first : { start, lastMonth }) {
        SCOPED_TRACE(first.toString(Qt::ISODate).toStdString());
        const QString period
            = QStringLiteral("R.KANDE_KUUP BETWEEN '%1' AND '%2'")
                  .arg(first.toString(Qt::ISODate), first.addMonths(1).addDays(-1).toString(Qt::ISODate));
        const auto journal = [&](const QString &name, const char *amount, const char *account,
                                 const char *code) {
            return selectRows(*company,
                QStringLiteral("SELECT COALESCE(SUM(R.%1), 0) FROM KANDE_READ R JOIN KANDE_HEAD H ON "
                               "H.HEAD_ID = R.HEAD_ID WHERE R.STATE = 0 AND %2 AND H.PART_NIMI = '%3' AND "
                               "R.KONTO_NR = '%4' AND COALESCE(R.KM_KOOD, '') = '%5'")
                    .arg(QLatin1String(amount), period, name, QLatin1String(account), QLatin1String(code)))
                .value(0)
                .value(0)
                .toDouble();
        };
        const QStringList annexPartners = selectColumn(*company,
            QStringLiteral("SELECT DISTINCT H.PART_NIMI FROM KANDE_READ R JOIN KANDE_HEAD H ON H.HEAD_ID = "
                           "R.HEAD_ID WHERE R.STATE = 0 AND %1 AND R.KM_KOOD IN ('20-ee', '9-ee') ORDER BY 1")
                .arg(period));
        ASSERT_EQ(annexPartners.size(), 2);
        const auto partners
            = kmdInfRows(*company, KmdPartnerSql(KmdMyygidSql(), KmdOstudSql(), true), first, 1000);
        QStringList listed;
        for (const QVariantMap &p : partners)
            listed << p.value(QStringLiteral("PART_NIMI")).toString();
        listed.sort();
        EXPECT_EQ(listed, annexPartners);
        int buyers = 0, suppliers = 0;
        for (const QVariantMap &p : partners) {
            const QString name = p.value(QStringLiteral("PART_NIMI")).toString();
            SCOPED_TRACE(name.toStdString());
            EXPECT_TRUE(validRegistryCode(p.value(QStringLiteral("REGNR")).toString()));
            EXPECT_EQ(p.value(QStringLiteral("ISIKU_TYYP")).toInt(), 0);
            const auto sum = [&](const char *column) { return p.value(QLatin1String(column)).toDouble(); };
            const double outputVat = journal(name, "K_SUM", "2210", "20-ee");
            const double net = journal(name, "D_SUM", "1710", "") - outputVat;
            const double inputVat = journal(name, "D_SUM", "21161", "20-ee");
            const double gross = journal(name, "K_SUM", "2211", "");
            buyers += net > 0;
            suppliers += gross > 0;
            EXPECT_NEAR(outputVat, net * 0.24, 0.006);
            EXPECT_NEAR(sum("MARVED_SUM"), net, 0.005);
            EXPECT_NEAR(sum("MARVED_SUM_KM_MAKSUST_20"), net, 0.005);
            EXPECT_NEAR(inputVat, (gross - inputVat) * 0.24, 0.006);
            EXPECT_NEAR(sum("OARVED_KOKKU_KMGA"), gross, 0.005);
            EXPECT_NEAR(sum("OARVED_KM_SUM_20"), inputVat, 0.005);
            EXPECT_GE(std::max(net, gross - inputVat), 1000);
            for (const char *none :
                { "MKREEDIT_SUM", "MARVED_SUM_KM_MAKSUST_9", "OKREEDIT_KOKKU_KMGA", "OARVED_KM_SUM_9" })
                EXPECT_EQ(sum(none), 0) << none;
        }
        EXPECT_EQ(buyers, 1);
        EXPECT_EQ(suppliers, 1);
    }

    // The income and social tax return: the form of 2015 on, a fringe
    // benefit in its annex, and the wages of each person on the person's
    // sub-account with the taxes of the year's rules.
    const auto tsd = selectRows(*common,
        QStringLiteral("SELECT TSD_ARU_TYYP_ID, TSD_ARU_KLASS FROM TSD_ARU_TYYP WHERE KPLAAN_ID = 'EE' AND "
                       "KASUTUSEL_ALATES = '2015-01-01'"));
    ASSERT_EQ(tsd.size(), 1);
    EXPECT_EQ(tsd[0][1].toInt(), 1);
    const QString type = tsd[0][0].toString();
    const auto sumOf = [&](const QString &filter, const QString &amount, const QString &more) {
        return selectRows(*company,
            QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM KANDE_READ WHERE STATE = 0 AND %2 AND (%3)%4")
                .arg(amount, month, FilterTextToSQL(filter, QStringLiteral("KONTO_NR"), true, fvkText), more))
            .value(0)
            .value(0)
            .toDouble();
    };
    QMap<int, double> cells;
    for (const auto &cell : selectRows(*common,
             QStringLiteral("SELECT ROW_SYMBOL, FORMULA_STRING FROM TSD_MAIN WHERE TSD_ARU_TYYP_ID = %1")
                 .arg(type))) {
        const int code = cell[0].toString().mid(1).toInt();
        EXPECT_TRUE(code >= 4000 && code <= 7330) << cell[0].toString().toStdString();
        cells[code] = sumOf(cell[1].toString(), QStringLiteral("D_SUM - K_SUM"), QString());
    }
    QSet<int> annexes;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        if (it.value() > 0) annexes << it.key() / 1000;
    EXPECT_EQ(annexes, (QSet<int> { 4, 5 }));
    // A fringe benefit's income tax is 22/78 of it, its social tax 33% of
    // both.
    EXPECT_NEAR(cells.value(4150), cells.value(4130) * 22 / 78, 0.006);
    EXPECT_NEAR(cells.value(4160), (cells.value(4130) + cells.value(4150)) * 0.33, 0.006);
    const auto wages = selectRows(*common,
        QStringLiteral("SELECT FORMULA_STRING, SOTSMAKS_FORMULA, TULUMAKS_FORMULA, KOGUM_PENS_FORMULA, "
                       "TOOTUS_K_ISIK_FORMULA, TOOTUS_K_FIR_FORMULA FROM TSD_L1_KOOD WHERE TSD_ARU_TYYP_ID = "
                       "%1 AND TULULIIK_KOOD = '10'")
            .arg(type));
    ASSERT_EQ(wages.size(), 1);
    for (const QVariant &filter : wages[0])
        ASSERT_FALSE(filter.toString().trimmed().isEmpty());
    const auto persons = selectRows(*company,
        QStringLiteral(
            "SELECT R.ALLKONTO_NR, K.ISIKUKOOD, SUM(R.D_SUM) FROM KANDE_READ R JOIN ISIKU_AK_SEOS S "
            "ON S.ALLKONTO_NR = R.ALLKONTO_NR JOIN ISIKU_KAARDID K ON K.I_K_ID = S.I_K_ID AND "
            "K.STATE = 0 AND K.MUUDAT_JOUST_ALATES <= '%1' WHERE R.STATE = 0 AND R.%2 AND (%3) "
            "GROUP BY 1, 2 ORDER BY 1")
            .arg(end.toString(Qt::ISODate), month,
                FilterTextToSQL(wages[0][0].toString(), QStringLiteral("R.KONTO_NR"), true, fvkText)));
    ASSERT_EQ(persons.size(), 2);
    const auto rate = [&](const char *code) {
        return selectRows(*common,
            QStringLiteral("SELECT FIRST 1 VAARTUS FROM MAKSU_KONSTANDID WHERE MAKSU_KONST_KOOD = '%1' AND "
                           "KEHTIV_ALATES <= '%2' ORDER BY KEHTIV_ALATES DESC")
                .arg(QLatin1String(code), end.toString(Qt::ISODate)))
            .value(0)
            .value(0)
            .toDouble();
    };
    // Fractions, as the payroll formulas and the return's gross-up read them.
    EXPECT_DOUBLE_EQ(rate("TULUMAKSU_MAAR"), 0.22);
    EXPECT_DOUBLE_EQ(rate("SOTSMAKSU_MAAR"), 0.33);
    for (const auto &p : persons) {
        SCOPED_TRACE(p[1].toString().toStdString());
        EXPECT_TRUE(validPersonalCode(p[1].toString()));
        const double gross = p[2].toDouble();
        EXPECT_GT(gross, 1000);
        const QString own = QStringLiteral(" AND ALLKONTO_NR = %1").arg(p[0].toInt());
        const auto tax = [&](int column) { return sumOf(wages[0][column].toString(), "K_SUM - D_SUM", own); };
        const double pension = tax(3), unemployment = tax(4);
        EXPECT_NEAR(tax(1), gross * 0.33, 0.006);
        EXPECT_NEAR(pension, gross * 0.02, 0.006);
        EXPECT_NEAR(unemployment, gross * 0.016, 0.006);
        EXPECT_NEAR(tax(5), gross * 0.008, 0.006);
        // The general tax-free income of 2025 is 654 euros a month up to a
        // gross income of 1 200 and none from 2 100 on: Mari's 2 400 takes
        // none, Jaan's 1 850 takes 181,67.
        const QMap<double, double> taxFree { { 2400, 0 }, { 1850, 181.67 } };
        ASSERT_TRUE(taxFree.contains(gross)) << gross;
        EXPECT_NEAR(tax(2), (gross - pension - unemployment - taxFree.value(gross)) * 0.22, 0.006);
    }

    // The month before the demo was made has taxed sales and wages too.
    const QDate previous = QDate(admin::demoToday().year(), admin::demoToday().month(), 1).addMonths(-1);
    const QString previousMonth
        = QStringLiteral("KANDE_KUUP BETWEEN '%1' AND '%2'")
              .arg(previous.toString(Qt::ISODate), previous.addMonths(1).addDays(-1).toString(Qt::ISODate));
    const auto previousRows = selectRows(*company,
        QStringLiteral("SELECT COUNT(DISTINCT KM_KOOD), COUNT(DISTINCT ALLKONTO_NR) FROM KANDE_READ WHERE "
                       "STATE = 0 AND %1 AND (KM_KOOD IS NOT NULL OR KONTO_NR = '%2')")
            .arg(previousMonth, wages[0][0].toString().trimmed()));
    // The standard rate, 9%, 0% and the annex's standard rate; the two
    // employees of the summary months, or the whole staff in the month the
    // payroll program computed.
    ASSERT_EQ(previousRows.size(), 1);
    EXPECT_EQ(previousRows[0][0].toInt(), 4);
    EXPECT_EQ(previousRows[0][1].toInt(),
        previous == admin::DemoPayMonth() ? admin::demoPaidPersons().size() : admin::demoPersons().size());
}

TEST(Ini, SetsKeysAndKeepsTheRest)
{
    testsupport::TempDir dir;
    const QString ini = dir.filePath(QStringLiteral("t.ini"));
    writeAll(ini,
        "; "
        "kommentaar\r\n[PREFERENCES]\r\nFirmadok_juurkataloog=/kaustad/"
        "äri\r\n\r\n[main]\r\nMainServer=vana\r\nmaincs=ISO8859_1\r\nOther=1\r\nMAINCS=x\r\n\r\n[MainWindow_"
        "rastel]\r\nLeft=5\r\n");
    EXPECT_TRUE(admin::writeIniSection(ini, QStringLiteral("Main"),
        { { QStringLiteral("MainServer"), QString() }, { QStringLiteral("MainCS"), QStringLiteral("UTF8") },
            { QStringLiteral("DataDir"), QStringLiteral("/andmed/õun/") } }));
    EXPECT_EQ(readAll(ini),
        QByteArray("; "
                   "kommentaar\r\n[PREFERENCES]\r\nFirmadok_juurkataloog=/kaustad/"
                   "äri\r\n\r\n[main]\r\nMainServer=\r\nMainCS=UTF8\r\nOther=1\r\nDataDir=/andmed/õun/"
                   "\r\n\r\n[MainWindow_rastel]\r\nLeft=5\r\n"));
    EXPECT_FALSE(admin::writeIniSection(
        ini, QStringLiteral("MAIN"), { { QStringLiteral("maincs"), QStringLiteral("UTF8") } }));
}

TEST(Ini, MakesAMissingFileAndSection)
{
    testsupport::TempDir dir;
    const QString ini = dir.filePath(QStringLiteral("uus.ini"));
    EXPECT_TRUE(admin::writeIniSection(ini, QStringLiteral("Main"),
        { { QStringLiteral("MainDatabase"), QStringLiteral("/ä/tolvar.fdb") } }));
    EXPECT_EQ(readAll(ini), QByteArray("[Main]\nMainDatabase=/ä/tolvar.fdb\n"));
    writeAll(ini, "[Other]\nA=1");
    EXPECT_TRUE(admin::writeIniSection(
        ini, QStringLiteral("Main"), { { QStringLiteral("MainCS"), QStringLiteral("UTF8") } }));
    EXPECT_EQ(readAll(ini), QByteArray("[Other]\nA=1\n\n[Main]\nMainCS=UTF8\n"));
}

TEST(Cli, RefusesPasswordsOnTheCommandLine)
{
    for (const QStringList &args :
        { QStringList { QStringLiteral("create-user"), QStringLiteral("h:/x.fdb"), QStringLiteral("U"),
              QStringLiteral("--password"), QStringLiteral("salajane") },
            QStringList { QStringLiteral("create"), QStringLiteral("common"), QStringLiteral("h:/x.fdb"),
                QStringLiteral("--sysdba-password=salajane") } }) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.contains(QStringLiteral("TOLVAR_ADMIN_PASSWORD"))) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("salajane")));
    }
}

TEST(Cli, CreatesGrantsAndRegisters)
{
    testsupport::TempDir dir;
    const QString common = dir.filePath(QStringLiteral("c.fdb"));
    const QString company = dir.filePath(QStringLiteral("f.fdb"));
    const QString schema = QStringLiteral("--schema=") + testsupport::schemaDir();
    CliRun r = runCli({ QStringLiteral("create"), QStringLiteral("common"), common, schema });
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = runCli({ QStringLiteral("create"), QStringLiteral("company"), company, schema });
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = runCli({ QStringLiteral("add-user"), common, QStringLiteral("tiit"), QStringLiteral("--code"),
        QStringLiteral("T1"), QStringLiteral("--first-name"), QStringLiteral("Tiit") });
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = runCli({ QStringLiteral("grant"), common, QStringLiteral("tiit"), QStringLiteral("ACCOUNTANT") });
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = runCli({ QStringLiteral("register-company"), common, QStringLiteral("UUS"), QStringLiteral("tiit"),
        QStringLiteral("--name"), QStringLiteral("Uus Firma"), QStringLiteral("--file"),
        QStringLiteral("f.fdb"), QStringLiteral("--reader"), QStringLiteral("--company-database"), company });
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // A reader of every company of hers writes nothing in the common
    // database either.
    EXPECT_TRUE(
        r.out.contains(QStringLiteral("TIIT signs in to %1 under READER instead of ACCOUNTANT").arg(common)))
        << r.out.toStdString();

    auto tiit = connect(common, QStringLiteral("TIIT"), QStringLiteral("READER"));
    ASSERT_EQ(tiit->currentRole(), QStringLiteral("READER"));
    auto rows
        = selectRows(*tiit, QStringLiteral("SELECT FIR_KOOD, ROLE_NAME, LUGEJA FROM KASUTAJA_FIRMAD_VIEW"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString().trimmed(), QStringLiteral("UUS"));
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("READER"));
    EXPECT_EQ(rows[0][2].toInt(), 1);
    // The reader was granted the reader's role there, not the accountant's.
    auto inCompany = connect(company, QStringLiteral("TIIT"), QStringLiteral("READER"));
    EXPECT_EQ(inCompany->currentRole(), QStringLiteral("READER"));
    auto asAccountant = connect(company, QStringLiteral("TIIT"), QStringLiteral("ACCOUNTANT"));
    EXPECT_EQ(asAccountant->currentRole(), QStringLiteral("NONE"));

    // A company to write in takes him back to ACCOUNTANT; a second reader's
    // registration leaves him there.
    const QStringList second { QStringLiteral("register-company"), common, QStringLiteral("TEINE"),
        QStringLiteral("tiit"), QStringLiteral("--name"), QStringLiteral("Teine") };
    r = runCli(second);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(
        r.out.contains(QStringLiteral("TIIT signs in to %1 under ACCOUNTANT instead of READER").arg(common)))
        << r.out.toStdString();
    r = runCli({ QStringLiteral("register-company"), common, QStringLiteral("KOLM"), QStringLiteral("tiit"),
        QStringLiteral("--name"), QStringLiteral("Kolm"), QStringLiteral("--reader") });
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("signs in"))) << r.out.toStdString();
    EXPECT_EQ(connect(common, QStringLiteral("TIIT"), QStringLiteral("ACCOUNTANT"))->currentRole(),
        QStringLiteral("ACCOUNTANT"));
    EXPECT_EQ(connect(common, QStringLiteral("TIIT"), QStringLiteral("READER"))->currentRole(),
        QStringLiteral("NONE"));
    // Taking his one writer's right away (registered again as a reader)
    // moves him once more.
    r = runCli(second + QStringList { QStringLiteral("--reader") });
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("under READER instead of ACCOUNTANT"))) << r.out.toStdString();

    // Making it again is refused and leaves the database alone.
    r = runCli({ QStringLiteral("create"), QStringLiteral("common"), common, schema });
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("already exists")));
}

TEST(Cli, ReportsBadUse)
{
    struct Case {
        QStringList args;
        int code;
        const char *says;
    };
    const Case cases[] = {
        { {}, 2, "Usage" },
        { { QStringLiteral("frobnicate") }, 2, "Unknown command" },
        { { QStringLiteral("create"), QStringLiteral("payroll"), QStringLiteral("/tmp/x.fdb") }, 2,
            "Unknown kind" },
        { { QStringLiteral("create"), QStringLiteral("common") }, 2, "KIND DATABASE" },
        { { QStringLiteral("demo"), QStringLiteral("--dir"), QStringLiteral("/tmp/x") }, 2, "--ini" },
        { { QStringLiteral("grant"), QStringLiteral("/tmp/x.fdb"), QStringLiteral("bad name"),
              QStringLiteral("ADMINN") },
            1, "not a plain SQL name" },
        { { QStringLiteral("create-user"), QStringLiteral("dbhost:/tmp/x.fdb"), QStringLiteral("U"),
              QStringLiteral("--roles"), QStringLiteral("ACCOUNTANT"), QStringLiteral("--password-file"),
              QStringLiteral("/nonexistent/pw") },
            1, "Cannot read the password" },
        // A user without a role could never sign in.
        { { QStringLiteral("create-user"), QStringLiteral("dbhost:/tmp/x.fdb"), QStringLiteral("U") }, 2,
            "create-user needs --roles" },
        { { QStringLiteral("install"), QStringLiteral("--server"), QStringLiteral("h"),
              QStringLiteral("--dir"), QStringLiteral("/srv/t") },
            2, "--admin NAME" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.says))) << r.err.toStdString();
    }
}

TEST(Cli, UserCreationNeedsAServerAndAPassword)
{
    testsupport::TempDir dir;
    const QString pw = dir.filePath(QStringLiteral("pw"));
    writeAll(pw, "salajane\n");
    qunsetenv("TOLVAR_ADMIN_PASSWORD");
    CliRun r = runCli({ QStringLiteral("create-user"), QStringLiteral("localhost:/tmp/x.fdb"),
        QStringLiteral("U"), QStringLiteral("--roles"), QStringLiteral("ADMINN") });
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("No password"))) << r.err.toStdString();
    r = runCli({ QStringLiteral("create-user"), dir.filePath(QStringLiteral("x.fdb")), QStringLiteral("U"),
        QStringLiteral("--roles"), QStringLiteral("ADMINN"), QStringLiteral("--password-file"), pw });
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("server"))) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("salajane")));
}

// Without a SYSDBA password the tool says so itself, before the server is
// asked (the server would only answer that the name and password are not
// defined).
TEST(Cli, MissingSysdbaPasswordIsOurOwnError)
{
    qunsetenv("TOLVAR_SYSDBA_PASSWORD");
    for (const QStringList &args : { QStringList { QStringLiteral("create"), QStringLiteral("common"),
                                         QStringLiteral("127.0.0.1/1:/srv/x.fdb") },
             QStringList { QStringLiteral("install"), QStringLiteral("--server"),
                 QStringLiteral("127.0.0.1/1"), QStringLiteral("--dir"), QStringLiteral("/srv/t"),
                 QStringLiteral("--admin"), QStringLiteral("JUHT") } }) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const CliRun r = runCli(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("No password for SYSDBA"))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("/etc/firebird/3.0/SYSDBA.password")))
            << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("not defined"))) << r.err.toStdString();
    }
}

// Password files: a bare password on the first line, or Debian's
// SYSDBA.password with comments, ISC_USER and a quoted ISC_PASSWORD.
TEST(Secret, BareAndDebianForms)
{
    struct Case {
        QByteArray text;
        const char *user;
        const char *password;
    };
    const Case cases[] = {
        { "salajane\n", "", "salajane" },
        { "salajane", "", "salajane" },
        { "sala jane=1#\r\nsecond line\n", "", "sala jane=1#" },
        { "#algab trellidega\n", "", "#algab trellidega" },
        { "# Password for firebird SYSDBA user\n#\n# dpkg-reconfigure "
          "firebird3.0\n\nISC_USER=sysdba\nISC_PASSWORD=\"e023c8c7\"\n",
            "sysdba", "e023c8c7" },
        { "ISC_PASSWORD='ab\"c d'\n", "", "ab\"c d" },
        { "ISC_PASSWORD=plain\n", "", "plain" },
        { "# c\nISC_PASSWORD=\"a\\\"b\\\\c\"\n", "", "a\"b\\c" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const admin::Secret s = admin::parseSecret(c.text, QStringLiteral("f"));
        EXPECT_EQ(s.user, QString::fromLatin1(c.user));
        EXPECT_EQ(s.password, QString::fromLatin1(c.password));
    }
    struct Bad {
        QByteArray text;
        const char *says;
    };
    const Bad bad[] = {
        { "", "is empty" },
        { "\nsalajane\n", "is empty" },
        { "# only comments\n# here\n", "has no line ISC_PASSWORD" },
        { "ISC_USER=sysdba\n", "has no line ISC_PASSWORD" },
        { "# c\nISC_PASSWORD=\n", "is empty" },
    };
    for (const Bad &b : bad) {
        SCOPED_TRACE(b.text.toStdString());
        try {
            admin::parseSecret(b.text, QStringLiteral("/etc/pw"));
            ADD_FAILURE() << "accepted";
        } catch (const admin::AdminError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(b.says))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("/etc/pw"))) << e.message().toStdString();
        }
    }
}

// An ini file that holds a password is its owner's alone, from the first
// byte on; the values are read back as written.
TEST(Ini, PrivateFileIsForItsOwnerOnly)
{
    testsupport::TempDir dir;
    const QString ini = dir.filePath(QStringLiteral("tolvarini.ini"));
    EXPECT_TRUE(admin::writeIniSection(ini, QStringLiteral("Main"),
        { { QStringLiteral("UpdatePassword"), QStringLiteral("x=1 ; y") } }, true));
    EXPECT_EQ(QFileInfo(ini).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(admin::readIniValue(ini, QStringLiteral("main"), QStringLiteral("updatepassword")),
        QStringLiteral("x=1 ; y"));
    EXPECT_EQ(admin::readIniValue(ini, QStringLiteral("Main"), QStringLiteral("Other")), QString());
    // An existing file that others could read is closed to them, also when
    // its values are right already.
    ASSERT_TRUE(QFile::setPermissions(
        ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    EXPECT_TRUE(admin::writeIniSection(ini, QStringLiteral("Main"),
        { { QStringLiteral("UpdatePassword"), QStringLiteral("x=1 ; y") } }, true));
    EXPECT_FALSE(QFileInfo(ini).permissions() & QFileDevice::ReadOther);
    EXPECT_FALSE(admin::writeIniSection(ini, QStringLiteral("Main"),
        { { QStringLiteral("UpdatePassword"), QStringLiteral("x=1 ; y") } }, true));
}

} // namespace

// A demo made from older schema scripts lacks what the programs now read: it
// is made again, once. It changes the suite's demo, so it comes last.
TEST_F(Demo, ChangedScriptsMakeTheDemoAgain)
{
    writeAll(schema() + QStringLiteral("/common/900_later.sql"),
        "CREATE TABLE LATER_TABLE (X INTEGER);\nGRANT SELECT ON LATER_TABLE TO ROLE ACCOUNTANT;\n");
    const admin::DemoResult r = admin::makeDemo(dir(), ini(), schema());
    EXPECT_TRUE(r.changed);
    EXPECT_TRUE(r.lines.join(QLatin1Char('\n')).contains(QStringLiteral("making them again")));
    auto user = connect(file("tolvar.fdb"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT"));
    EXPECT_EQ(selectColumn(*user, QStringLiteral("SELECT COUNT(*) FROM LATER_TABLE")),
        QStringList { QStringLiteral("0") });
    user->Disconnect();
    EXPECT_FALSE(admin::makeDemo(dir(), ini(), schema()).changed);
}
