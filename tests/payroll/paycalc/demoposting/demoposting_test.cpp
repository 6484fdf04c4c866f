#include "common/dbcore/maindata.h"
#include "common/ledger/daybookdata.h"
#include "common/shell/inifiles.h"
#include "payroll/finder/otsijapalk.h"
#include "payroll/paycalc/palgaarvestkaart.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/payorders/palgaorder.h"
#include "platform/db/connection.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "programs/tolvar-admin/admin.h"
#include "tests/support/testsupport.h"

#include <QMap>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace demopostingtest
{
namespace
{

// The demo installation as `tolvar-admin demo` makes it, once for the
// suite, with the programs' folder (and its tolvarini.ini) beside it.
struct DemoSite {
    testsupport::TempDir root;
    QString dir() const { return root.filePath(QStringLiteral("demo")); }
    QString bin() const { return root.filePath(QStringLiteral("bin")); }
};

DemoSite *site = nullptr;

// A statement on the demo company as its owner, committed.
void sql(const QString &statement)
{
    db::Database company;
    admin::setupConnection(company, site->dir() + QStringLiteral("/DEMO1.fdb"),
        admin::Login { QStringLiteral("SYSDBA"), QString(), QString() });
    company.Connect();
    testsupport::executeSql(company, statement);
    company.Disconnect();
}

// The demo company's March 2026, a quarter's last month, as the
// working-time totals leave it for a person: the hours worked against the
// month's norm of 176 (22 working days).
void hours(int person, double worked)
{
    sql(QStringLiteral(
        "INSERT INTO TOOAEG_KOKKU (I_K_ID, P_PER_ID, TA_KOKKU_TUNDE, TG_NORM_TUNDE) VALUES (%1, "
        "(SELECT P_PER_ID FROM PALGA_PERIOODID WHERE P_PER_ALGUS = '2026-03-01'), %2, 176)")
            .arg(person)
            .arg(worked));
}

// A bookkeeper of the demo (RAAMATUPIDAJA, role ACCOUNTANT) in the demo
// company, with the payroll program's modules over it.
class DemoPosting : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        if (site) return;
        site = new DemoSite;
        const testsupport::CliRun run
            = testsupport::makeDemo(site->dir(), site->bin() + QStringLiteral("/tolvarini.ini"));
        ASSERT_EQ(run.code, 0) << run.err.toStdString() << run.out.toStdString();
        hours(1, 176);
        hours(5, 152);
        hours(2, 176);
        hours(3, 176);
        hours(4, 176);
        // Kadri works in the warehouse.
        sql(QStringLiteral("UPDATE ISIKU_KAARDID SET OBJKL_KOOD = 'LADU' WHERE I_K_ID = 3"));
    }
    static void TearDownTestSuite()
    {
        delete site;
        site = nullptr;
    }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(site);
        SetExeDir(site->bin());
        dm = std::make_unique<TdmTolvarMainData>();
        dm->dbMainData.DatabaseName = site->dir() + QStringLiteral("/tolvar.fdb");
        dm->dbMainData.Params = QStringList { QStringLiteral("user_name=RAAMATUPIDAJA"),
            QStringLiteral("sql_role_name=ACCOUNTANT"), QStringLiteral("lc_ctype=UTF8") };
        dm->dbMainData.Connect();
        dm->UserName = QStringLiteral("RAAMATUPIDAJA");
        dm->UserCode = dm->UserName.leftJustified(10, QLatin1Char(' '));
        dm->MainCS = QStringLiteral("UTF8");
        dm->DataDir = site->dir();
        dm->OpenCompany(QStringLiteral("DEMO1"), dm->UserName, QString(), QStringLiteral("ACCOUNTANT"), 0);
        ASSERT_TRUE(dm->CompanyOpen);
        dmTolvarMainData = dm.get();
        palk = std::make_unique<TdmTooPalkFirma>(*dm);
        dmTooPalkFirma = palk.get();
        otsija = std::make_unique<TdmOtsijaPalk>(*dm);
    }
    void TearDown() override
    {
        otsija.reset();
        dmTooPalkFirma = nullptr;
        palk.reset();
        dmTolvarMainData = nullptr;
        dm.reset();
        SetExeDir(QString());
    }

    // The person's March card, computed and saved as the period
    // computation leaves it.
    std::unique_ptr<TdmPalgaArvestKaart> computedCard(int person)
    {
        auto k = std::make_unique<TdmPalgaArvestKaart>(*palk);
        k->otsija = otsija.get();
        k->Open(true);
        k->New();
        db::DataSet &h = k->quPalgaAkHead;
        h.FieldByName(QStringLiteral("I_K_ID"))->setAsInteger(person);
        h.FieldByName(QStringLiteral("P_PER_ID"))
            ->setAsInteger(firstValue(
                QStringLiteral("SELECT P_PER_ID FROM PALGA_PERIOODID WHERE P_PER_ALGUS = '2026-03-01'"))
                               .toInt());
        h.FieldByName(QStringLiteral("MAKSTA_KUUP"))->setAsDate(QDate(2026, 4, 10));
        h.Post();
        EXPECT_TRUE(k->Arvuta());
        EXPECT_TRUE(k->Save());
        return k;
    }

    // A statement on the common database (the pay kinds), committed.
    void execCommon(const QString &statement)
    {
        db::Database common;
        admin::setupConnection(common, site->dir() + QStringLiteral("/tolvar.fdb"),
            admin::Login { QStringLiteral("SYSDBA"), QString(), QString() });
        common.Connect();
        testsupport::executeSql(common, statement);
        common.Disconnect();
    }

    QVariant firstValue(const QString &sql)
    {
        db::Transaction t(&dm->dbFirma);
        t.ensureStarted();
        db::SqlStatement s(&t);
        s.setSQL(sql);
        s.ExecQuery();
        const QVariant v = s.Eof() ? QVariant() : s.Value(0);
        s.Close();
        t.Commit();
        return v;
    }

    // The entry's rows that leave an amount empty: each row uses one side
    // and holds 0 on the other, in both currencies, as every entry does.
    int emptyAmounts(int headId)
    {
        return firstValue(
            QStringLiteral("SELECT COUNT(*) FROM KANDE_READ WHERE HEAD_ID = %1 AND (D_SUM IS NULL "
                           "OR K_SUM IS NULL OR D_SUM_VAL IS NULL OR K_SUM_VAL IS NULL)")
                .arg(headId))
            .toInt();
    }

    // The entry's rows as the day book shows them for the card's month and
    // document type: "account sub-account debit credit", in row order.
    QStringList dayBookRows(
        int headId, QString *explanation, const QString &day = QStringLiteral("31.03.2026"))
    {
        TdmPaevaraamat book(*dm);
        book.SetEsitusValuuta(QStringLiteral("EUR"));
        book.SetParam(QStringLiteral("P_KUUP_ALG"), day);
        book.SetParam(QStringLiteral("P_KUUP_LOPP"), day);
        book.SetParam(QStringLiteral("P_DOK_TYYP"), QStringLiteral("PALK"));
        book.quPaevaraamat.Open();
        if (!book.quPaevaraamat.Locate(QStringLiteral("HEAD_ID"), headId)) return {};
        *explanation = book.quPaevaraamat.FieldByName(QStringLiteral("KANDE_SELGITUS"))->AsString().trimmed();
        book.quPaevaRead.Open();
        QStringList out;
        for (book.quPaevaRead.First(); !book.quPaevaRead.Eof(); book.quPaevaRead.Next()) {
            const auto field
                = [&book](const char *name) { return book.quPaevaRead.FieldByName(QLatin1String(name)); };
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(field("KONTO_NR")->AsString().trimmed())
                       .arg(field("ALLKONTO_NR")->AsInteger())
                       .arg(field("D_SUM")->AsFloat(), 0, 'f', 2)
                       .arg(field("K_SUM")->AsFloat(), 0, 'f', 2);
        }
        return out;
    }

    ui::ScriptedScope boxes;
    std::unique_ptr<TdmTolvarMainData> dm;
    std::unique_ptr<TdmTooPalkFirma> palk;
    std::unique_ptr<TdmOtsijaPalk> otsija;
};

} // namespace

// A demo employee's card, computed from the demo's packages and confirmed
// by the bookkeeper, is in the day book on the last day of its month: per
// pay kind its expense and the pay owed, both on the person's own
// sub-account and in the person's object class, adding up to what the card
// accrued. Mari, of the office, is paid by the month with the quarter's
// bonus; Liis, of no object class, by the hour.
TEST_F(DemoPosting, AConfirmedCardIsInTheDayBookPerPayKindOnThePersonsSubAccount)
{
    const struct {
        int person;
        const char *name;
        QStringList rows;
        double accrued;
        const char *objectClass;
    } cases[] = {
        { 1, "Mari Tamm",
            { "7010 501 1800.00 0.00", "2300 501 0.00 1800.00", "7010 501 150.00 0.00",
                "2300 501 0.00 150.00" },
            1950, "KONTOR" },
        { 5, "Liis Mets", { "7010 505 1444.00 0.00", "2300 505 0.00 1444.00" }, 1444, "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto k = computedCard(c.person);
        ASSERT_TRUE(k->SetKinnitatud(true)) << k->ViimaneViga.toStdString();
        EXPECT_EQ(k->GetState(), 15);
        const int head = k->quPalgaAkHead.FieldByName(QStringLiteral("KANDE_HEAD_ID"))->AsInteger();
        ASSERT_GT(head, 0);
        EXPECT_EQ(firstValue(QStringLiteral("SELECT PARITOLU FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(head))
                      .toInt(),
            51);
        QString explanation;
        EXPECT_EQ(dayBookRows(head, &explanation), c.rows);
        EXPECT_EQ(emptyAmounts(head), 0);
        EXPECT_EQ(explanation, QStringLiteral("Palgaarvestus: ") + QString::fromUtf8(c.name));
        EXPECT_DOUBLE_EQ(
            firstValue(
                QStringLiteral("SELECT SUM(D_SUM) - SUM(K_SUM) FROM KANDE_READ WHERE HEAD_ID = %1").arg(head))
                .toDouble(),
            0);
        EXPECT_EQ(
            firstValue(QStringLiteral("SELECT LIST(DISTINCT COALESCE(OBJKL_KOOD, '')) FROM KANDE_READ WHERE "
                                      "HEAD_ID = %1")
                           .arg(head))
                .toString()
                .trimmed(),
            QLatin1String(c.objectClass));
        EXPECT_DOUBLE_EQ(
            firstValue(QStringLiteral("SELECT ARVESTATUD_VAL FROM PALGA_AK_HEAD WHERE PALGA_AK_HEAD_ID = %1")
                           .arg(k->PalgaAkHeadId))
                .toDouble(),
            c.accrued);
    }
    EXPECT_TRUE(boxes->shown().empty());
}

// Un-confirmed, the card is valid again and its entry leaves the day book;
// confirmed again, one valid entry is back with the same rows.
TEST_F(DemoPosting, AnUnconfirmedCardLeavesTheDayBookAndComesBackConfirmedAgain)
{
    auto k = computedCard(2);
    ASSERT_TRUE(k->SetKinnitatud(true)) << k->ViimaneViga.toStdString();
    const int first = k->quPalgaAkHead.FieldByName(QStringLiteral("KANDE_HEAD_ID"))->AsInteger();
    QString explanation;
    const QStringList rows = dayBookRows(first, &explanation);
    ASSERT_EQ(rows.size(), 4);

    ASSERT_TRUE(k->SetKinnitatud(false)) << k->ViimaneViga.toStdString();
    EXPECT_EQ(k->GetState(), 0);
    EXPECT_EQ(dayBookRows(first, &explanation), QStringList());

    ASSERT_TRUE(k->SetKinnitatud(true)) << k->ViimaneViga.toStdString();
    const int again = k->quPalgaAkHead.FieldByName(QStringLiteral("KANDE_HEAD_ID"))->AsInteger();
    EXPECT_EQ(dayBookRows(again, &explanation), rows);
    EXPECT_EQ(firstValue(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD H WHERE H.STATE IN (0, 4) AND "
                                        "H.PARITOLU = 51 AND H.HEAD_ID IN (%1, %2)")
                             .arg(first)
                             .arg(again))
                  .toInt(),
        1);
    EXPECT_TRUE(boxes->shown().empty());
}

// A pay kind whose expense account nobody entered: the card is not
// confirmed, the reason names the card and the row of the description, and
// no entry is left in the books.
TEST_F(DemoPosting, APayKindWithoutAnAccountLeavesTheCardUnconfirmedAndNamesWhy)
{
    execCommon(QStringLiteral(
        "UPDATE TOOTASU_LIIGID_SISE SET TTLS_KULUKONTO = NULL WHERE TOOTASU_LIIGID_KOOD = 'PREEMIA'"));
    auto k = computedCard(4);
    k->KogubVead = true;
    const bool confirmed = k->SetKinnitatud(true);
    execCommon(QStringLiteral(
        "UPDATE TOOTASU_LIIGID_SISE SET TTLS_KULUKONTO = '7010' WHERE TOOTASU_LIIGID_KOOD = 'PREEMIA'"));
    EXPECT_FALSE(confirmed);
    EXPECT_NE(k->GetState(), 15);
    ASSERT_EQ(k->Vead.size(), 1);
    EXPECT_TRUE(k->Vead[0].contains(QStringLiteral("Toomas Saar"))) << k->Vead[0].toStdString();
    EXPECT_TRUE(k->Vead[0].contains(QStringLiteral("Rida: Kulu"))) << k->Vead[0].toStdString();
    EXPECT_EQ(firstValue(QStringLiteral(
                             "SELECT COUNT(*) FROM KANDE_HEAD WHERE PARITOLU = 51 AND STATE IN (0, 4) AND "
                             "DOK_TEG_NR = '%1'")
                             .arg(k->quPalgaAkHead.FieldByName(QStringLiteral("PALGA_AK_NR"))->AsInteger()))
                  .toInt(),
        0);
    EXPECT_TRUE(boxes->shown().empty());
}

// Kadri's pay of March, paid by bank transfer on the 10th of April
// and confirmed: the sum paid out leaves the bank against her pay owed,
// each withheld tax moves from her pay owed to its own liability and the
// employer's two are expenses against theirs, every liability on her own
// sub-account (the tax return reads them per person), so that what her card
// put on her sub-account of the pay owed is cleared to the cent.
TEST_F(DemoPosting, APaidOrderClearsThePayOwedAndBooksEachTaxToItsLiability)
{
    auto card = computedCard(3);
    ASSERT_TRUE(card->SetKinnitatud(true)) << card->ViimaneViga.toStdString();
    const int cardEntry = card->quPalgaAkHead.FieldByName(QStringLiteral("KANDE_HEAD_ID"))->AsInteger();
    const int cardNr = card->quPalgaAkHead.FieldByName(QStringLiteral("PALGA_AK_NR"))->AsInteger();

    TdmPalgaOrder order(*palk);
    order.otsija = otsija.get();
    order.Open(true);
    order.New();
    db::DataSet &h = order.quPalgaOrdHead;
    h.FieldByName(QStringLiteral("I_K_ID"))->setAsInteger(3);
    h.FieldByName(QStringLiteral("P_PER_ID"))
        ->setValue(card->quPalgaAkHead.FieldByName(QStringLiteral("P_PER_ID"))->Value());
    h.FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(QStringLiteral("EUR"));
    for (const char *f : { "DOK_KUUP", "MAKSTA_KUUP", "MAKSE_KUUP" })
        h.FieldByName(QLatin1String(f))->setAsDate(QDate(2026, 4, 10));
    h.Post();
    db::DataSet &r = order.quPalgaOrdRead;
    for (card->quPalgaAkKoond.First(); !card->quPalgaAkKoond.Eof(); card->quPalgaAkKoond.Next()) {
        r.Append();
        r.FieldByName(QStringLiteral("TOOTASU_LIIGID_KOOD"))
            ->setValue(card->quPalgaAkKoond.FieldByName(QStringLiteral("TOOTASU_LIIGID_KOOD"))->Value());
        r.FieldByName(QStringLiteral("PALGA_AK_NR"))->setAsInteger(cardNr);
        r.FieldByName(QStringLiteral("PALGA_AK_VAL_KOOD"))->setAsString(QStringLiteral("EUR"));
        r.FieldByName(QStringLiteral("SUM_PALGA_AK_VAL"))
            ->setValue(card->quPalgaAkKoond.FieldByName(QStringLiteral("ARVESTATUD_VAL"))->Value());
        r.Post();
    }
    order.ArvutaMaksud();
    ASSERT_TRUE(order.Save());
    ASSERT_TRUE(order.SetMakseSeisund(2, false, true, QDate(2026, 4, 10), QStringLiteral("Pangaülekanne"),
        QStringLiteral("PM-1"),
        firstValue(QStringLiteral("SELECT FIRST 1 PKONTO_ID FROM PANGAKONTOD")).toInt()));
    ASSERT_EQ(order.GetState(), 15) << order.ViimaneViga.toStdString();
    const int entry = order.quPalgaOrdHead.FieldByName(QStringLiteral("KANDE_HEAD_ID"))->AsInteger();
    ASSERT_GT(entry, 0);
    EXPECT_EQ(
        firstValue(QStringLiteral("SELECT PARITOLU FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(entry)).toInt(),
        52);

    // 1,950.00 in 2026, the taxes in the order they are counted: the funded
    // pension 2 %, the employee's insurance 1.6 %, the income tax of 22 %
    // over the tax-free 700, the social tax 33 % and the employer's
    // insurance 0.8 %; the tax-free income it used on her memo sub-account.
    QString explanation;
    EXPECT_EQ(dayBookRows(entry, &explanation, QStringLiteral("10.04.2026")),
        (QStringList { "2300 503 1620.24 0.00", "1020 0 0.00 1620.24", "2300 503 39.00 0.00",
            "2320 503 0.00 39.00", "2300 503 31.20 0.00", "2330 503 0.00 31.20", "2300 503 259.56 0.00",
            "2310 503 0.00 259.56", "7100 0 643.50 0.00", "2340 503 0.00 643.50", "7110 0 15.60 0.00",
            "2335 503 0.00 15.60", "9100 503 700.00 0.00", "9190 0 0.00 700.00" }));
    EXPECT_EQ(explanation, QStringLiteral("Palgaorder: Kadri Kuusk"));
    EXPECT_EQ(emptyAmounts(entry), 0);
    // Her employer's taxes are costs of the warehouse, where she works.
    EXPECT_EQ(
        firstValue(
            QStringLiteral("SELECT LIST(T, ', ') FROM (SELECT KONTO_NR || ' ' || COALESCE(OBJKL_KOOD, '-') "
                           "AS T FROM KANDE_READ WHERE HEAD_ID = %1 AND D_SUM > 0 AND KONTO_NR <> '2300' AND "
                           "KONTO_NR NOT STARTING WITH '9' "
                           "ORDER BY REA_ID)")
                .arg(entry))
            .toString(),
        QStringLiteral("7100 LADU, 7110 LADU"));
    EXPECT_DOUBLE_EQ(
        firstValue(QStringLiteral("SELECT SUM(K_SUM) - SUM(D_SUM) FROM KANDE_READ WHERE HEAD_ID IN "
                                  "(%1, %2) AND KONTO_NR = '2300' AND ALLKONTO_NR = 503")
                       .arg(cardEntry)
                       .arg(entry))
            .toDouble(),
        0);
    EXPECT_TRUE(boxes->shown().empty());
}

// The pay the demo carried in when it began with the program stands for
// the months before November: on a November day every employee, paid by the
// month or by the hour, has a vacation day pay near a thirtieth of the
// month's gross that the package gives (November's, as the period
// computation makes it, with no quarterly bonus), in the package's pay kind
// with its vacation-pay kind, and vacation days to take.
TEST_F(DemoPosting, EveryEmployeeHasAnAveragePayCarriedInForNovember)
{
    const QMap<int, std::pair<double, QString>> packages { { 1, { 1800, "KUUPALK" } },
        { 2, { 1800, "KUUPALK" } }, { 3, { 1800, "KUUPALK" } }, { 4, { 1800, "KUUPALK" } },
        { 5, { 1468, "TUNNIPALK" } }, { 6, { 1553, "TUNNIPALK" } }, { 7, { 1674.8, "TUNNIPALK" } },
        { 8, { 1800, "KUUPALK" } }, { 9, { 1800, "KUUPALK" } }, { 10, { 1152.6, "TUNNIPALK" } },
        { 11, { 1800, "KUUPALK" } }, { 12, { 1586.2, "TUNNIPALK" } } };
    db::Transaction t(&dm->dbFirma);
    for (auto it = packages.cbegin(); it != packages.cend(); ++it) {
        SCOPED_TRACE(it.key());
        TPuhkuseKeskmiseValik valik;
        valik.laeTasuliigid = true;
        valik.kompPaevad = true;
        const TPuhkuseKeskmine keskmine
            = palk->ArvutaPuhkuseKeskmine(it.key(), t, QDate(2026, 11, 20), valik);
        ASSERT_TRUE(keskmine.ok) << keskmine.vead.toStdString();
        const double pt = keskmine.puhkusePaevatasu, kpp = keskmine.kalendriPaevatasu;
        const int vmk = keskmine.kompPaevi, days = keskmine.puhkAlusPaevi;
        EXPECT_NEAR(pt * 30, it->first, 0.15 * it->first);
        // The calendar-day pay counts the public holidays in: a little less.
        EXPECT_LT(kpp, pt);
        EXPECT_GT(kpp, 0.9 * pt);
        EXPECT_GT(days, 150);
        EXPECT_GE(vmk, 2);
        ASSERT_EQ(palk->tamPTAlusTasud.read.size(), 1);
        EXPECT_EQ(palk->tamPTAlusTasud.read[0].kood, it->second);
        EXPECT_EQ(palk->tamPTAlusTasud.read[0].puhkuseTasuliik, QStringLiteral("PUHKUS"));
        EXPECT_NEAR(palk->tamPTAlusTasud.read[0].pSumma, pt * days, days * 0.005);
    }
    t.Rollback();
    EXPECT_TRUE(boxes->shown().empty());
}

} // namespace demopostingtest
