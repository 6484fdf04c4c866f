// The paid pay summary on the demo company: the demo's month computed,
// confirmed, made into orders, paid and confirmed through the payroll
// modules, whose taxes the report sums as the orders and the income and
// social tax return hold them; and a small set of orders of a later month
// for the cross-tab columns, the groupings and the details.

#include "common/dbcore/maindata.h"
#include "common/declarations/tsdaru.h"
#include "common/shell/helperfun.h"
#include "common/shell/inifiles.h"
#include "common/shell/owncontrols.h"
#include "common/shell/txtexport.h"
#include "payroll/finder/otsijapalk.h"
#include "payroll/orderwin/orderkoostus.h"
#include "payroll/palkbase/kuupalglopp.h"
#include "payroll/paycalc/perioodiarvutus.h"
#include "payroll/paydata/payregistersfirma.h"
#include "payroll/paydata/toograafikud.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/payorders/palgamaksmine.h"
#include "payroll/tasudearuanded/makstudtasud.h"
#include "platform/db/connection.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/demopaycards.h"
#include "tests/support/testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QListWidget>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>

namespace makstudtasudtest
{
namespace
{

struct DemoSite {
    testsupport::TempDir root;
    QString dir() const { return root.filePath(QStringLiteral("demo")); }
    QString bin() const { return root.filePath(QStringLiteral("bin")); }
};

DemoSite *site = nullptr;
bool monthPaid = false;

void sql(const QString &statement)
{
    db::Database company;
    admin::setupConnection(company, site->dir() + QStringLiteral("/DEMO1.fdb"),
        admin::Login { QStringLiteral("SYSDBA"), QString(), QString() });
    company.Connect();
    testsupport::executeSql(company, statement);
    company.Disconnect();
}

// The orders of a later month for the columns: Mari (1) has two orders paid
// on one day, each with income tax and a deduction of the same kind written
// in another case, one with a tax of a code holding an apostrophe and a
// loan paid to Jaan (2); Jaan one order paid two days later and one at the
// end of the month; a cancelled order of Jaan's counts nowhere.
const int kFixturePeriod = 9701;
const char *const kFixture[] = {
    "INSERT INTO PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP) VALUES (9701, '2027-02-01', "
    "'2027-02-28')",
    "INSERT INTO KINNIPIDAMISED (KINNIPIDAMISED_ID, I_K_ID, KP_KIRJELDUS, KP_ALATES, KP_VALEM) VALUES "
    "(9701, 1, 'Ametiühingu liikmemaks', '2027-01-01', '10')",
    "INSERT INTO KINNIPIDAMISED (KINNIPIDAMISED_ID, I_K_ID, KP_KIRJELDUS, KP_ALATES, KP_VALEM, "
    "KP_SAAJA_I_K_ID) "
    "VALUES (9702, 1, 'Laen', '2027-01-01', '20', 2)",
    "INSERT INTO PALGAORDERI_HEAD (PALGAORDERI_HEAD_ID, PALGAORDERI_NR, STATE, I_K_ID, P_PER_ID, VAL_KOOD, "
    "DOK_KUUP, MAKSE_KUUP, TASUD_KOKKU, KINNIPEETUD_MAKSUD, KINNIPIDAMISED_KOKKU, VALJA_MAKSTA, "
    "MAKSUVABA_TULU, "
    "MAKSE_SEISUND) VALUES (9701, 9701, 0, 1, 9701, 'EUR', '2027-02-28', '2027-03-10', 1000, 105, 30, 865, "
    "0, 2)",
    "INSERT INTO PALGAORDERI_HEAD (PALGAORDERI_HEAD_ID, PALGAORDERI_NR, STATE, I_K_ID, P_PER_ID, VAL_KOOD, "
    "DOK_KUUP, MAKSE_KUUP, TASUD_KOKKU, KINNIPEETUD_MAKSUD, KINNIPIDAMISED_KOKKU, VALJA_MAKSTA, "
    "MAKSUVABA_TULU, "
    "MAKSE_SEISUND) VALUES (9702, 9702, 4, 1, 9701, 'EUR', '2027-02-28', '2027-03-10', 500, 50, 7, 443, 0, "
    "2)",
    "INSERT INTO PALGAORDERI_HEAD (PALGAORDERI_HEAD_ID, PALGAORDERI_NR, STATE, I_K_ID, P_PER_ID, VAL_KOOD, "
    "DOK_KUUP, MAKSE_KUUP, TASUD_KOKKU, KINNIPEETUD_MAKSUD, KINNIPIDAMISED_KOKKU, VALJA_MAKSTA, "
    "MAKSUVABA_TULU, "
    "MAKSE_SEISUND) VALUES (9703, 9703, 0, 2, 9701, 'EUR', '2027-02-28', '2027-03-12', 300, 0, 0, 300, 0, 0)",
    "INSERT INTO PALGAORDERI_HEAD (PALGAORDERI_HEAD_ID, PALGAORDERI_NR, STATE, I_K_ID, P_PER_ID, VAL_KOOD, "
    "DOK_KUUP, MAKSE_KUUP, TASUD_KOKKU, KINNIPEETUD_MAKSUD, KINNIPIDAMISED_KOKKU, VALJA_MAKSTA, "
    "MAKSUVABA_TULU, "
    "MAKSE_SEISUND) VALUES (9704, 9704, 1, 2, 9701, 'EUR', '2027-02-28', '2027-03-10', 999, 0, 0, 999, 0, 0)",
    "INSERT INTO PALGAORDERI_HEAD (PALGAORDERI_HEAD_ID, PALGAORDERI_NR, STATE, I_K_ID, P_PER_ID, VAL_KOOD, "
    "DOK_KUUP, MAKSE_KUUP, TASUD_KOKKU, KINNIPEETUD_MAKSUD, KINNIPIDAMISED_KOKKU, VALJA_MAKSTA, "
    "MAKSUVABA_TULU, "
    "MAKSE_SEISUND) VALUES (9705, 9705, 0, 2, 9701, 'EUR', '2027-02-28', '2027-03-25', 40, 0, 0, 40, 0, 0)",
    "INSERT INTO PALGAORDERI_MAKSUD (PALGAORDERI_MAKSUD_ID, PALGAORDERI_HEAD_ID, ML_KOOD, SUM_VAL, "
    "ALUS_SUM_VAL, "
    "SOODUST_SUM_VAL) VALUES (9706, 9705, '0005', 11, 40, 0)",
    "INSERT INTO PALGAORDERI_MAKSUD (PALGAORDERI_MAKSUD_ID, PALGAORDERI_HEAD_ID, ML_KOOD, SUM_VAL, "
    "ALUS_SUM_VAL, "
    "SOODUST_SUM_VAL) VALUES (9701, 9701, '0001', 100, 1000, 500)",
    "INSERT INTO PALGAORDERI_MAKSUD (PALGAORDERI_MAKSUD_ID, PALGAORDERI_HEAD_ID, ML_KOOD, SUM_VAL, "
    "ALUS_SUM_VAL, "
    "SOODUST_SUM_VAL) VALUES (9702, 9701, 'O''K', 5, 1000, 0)",
    "INSERT INTO PALGAORDERI_MAKSUD (PALGAORDERI_MAKSUD_ID, PALGAORDERI_HEAD_ID, ML_KOOD, SUM_VAL, "
    "ALUS_SUM_VAL, "
    "SOODUST_SUM_VAL) VALUES (9703, 9702, '0001', 50, 500, 250)",
    "INSERT INTO PALGAORDERI_MAKSUD (PALGAORDERI_MAKSUD_ID, PALGAORDERI_HEAD_ID, ML_KOOD, SUM_VAL, "
    "ALUS_SUM_VAL, "
    "SOODUST_SUM_VAL) VALUES (9704, 9703, '0005', 99, 300, 0)",
    "INSERT INTO PALGAORDERI_MAKSUD (PALGAORDERI_MAKSUD_ID, PALGAORDERI_HEAD_ID, ML_KOOD, SUM_VAL, "
    "ALUS_SUM_VAL, "
    "SOODUST_SUM_VAL) VALUES (9705, 9704, '0009', 7, 999, 0)",
    "INSERT INTO PALGAORDERI_KINNIPIDAMISED (PO_KINNIPIDAMISE_ID, PALGAORDERI_HEAD_ID, KINNIPIDAMISED_ID, "
    "SELGITUS, SUM_VAL) VALUES (9701, 9701, 9701, 'Liikmemaks', 10)",
    "INSERT INTO PALGAORDERI_KINNIPIDAMISED (PO_KINNIPIDAMISE_ID, PALGAORDERI_HEAD_ID, KINNIPIDAMISED_ID, "
    "SELGITUS, SUM_VAL) VALUES (9702, 9701, 9702, 'Laen O''Brienile', 20)",
    "INSERT INTO PALGAORDERI_KINNIPIDAMISED (PO_KINNIPIDAMISE_ID, PALGAORDERI_HEAD_ID, KINNIPIDAMISED_ID, "
    "SELGITUS, SUM_VAL) VALUES (9703, 9702, 9701, 'LIIKMEMAKS', 7)",
    "INSERT INTO PALGAORDERI_KINNIPIDAMISED (PO_KINNIPIDAMISE_ID, PALGAORDERI_HEAD_ID, KINNIPIDAMISED_ID, "
    "SELGITUS, SUM_VAL) VALUES (9704, 9702, 9702, 'Tühi', 0)",
};

class MakstudTasud : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        if (site) return;
        site = new DemoSite;
        const testsupport::CliRun run
            = testsupport::makeDemo(site->dir(), site->bin() + QStringLiteral("/tolvarini.ini"));
        ASSERT_EQ(run.code, 0) << run.err.toStdString() << run.out.toStdString();
        for (const char *statement : kFixture)
            sql(QString::fromUtf8(statement));
    }
    static void TearDownTestSuite()
    {
        delete site;
        site = nullptr;
        monthPaid = false;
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
        OpenPalgaRegistrid(*palk);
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

    QList<QVariantList> rows(const QString &statement)
    {
        db::Transaction t(&dm->dbFirma);
        t.ensureStarted();
        db::SqlStatement s(&t);
        s.setSQL(statement);
        QList<QVariantList> out;
        for (s.ExecQuery(); !s.Eof(); s.Next()) {
            QVariantList row;
            for (int i = 0; i < s.FieldCount(); ++i)
                row << s.Value(i);
            out << row;
        }
        s.Close();
        t.Commit();
        return out;
    }
    int novemberId()
    {
        return rows(QStringLiteral("SELECT P_PER_ID FROM PALGA_PERIOODID WHERE P_PER_ALGUS = '2026-11-01'"))
            .value(0)
            .value(0)
            .toInt();
    }

    // The demo's November as a bookkeeper finds it: the demo computed,
    // confirmed and paid every card itself, on 30 November, so that a run
    // of the month leaves every card as it is and the order maker has
    // nothing unpaid to offer.
    void payTheMonth()
    {
        if (monthPaid) return;
        TPalgaPerArvutParams p;
        p.periodId = novemberId();
        p.periodStart = QDate(2026, 11, 1);
        p.periodEnd = QDate(2026, 11, 30);
        {
            TdmTooGraafikud tooajad(*palk);
            TPerioodiArvutus arvutus(*palk, tooajad);
            ASSERT_TRUE(arvutus.ArvutaPerioodiKaardid(p)) << boxes->texts().join('\n').toStdString();
            EXPECT_TRUE(arvutus.Tulemus().Kaardid.isEmpty())
                << arvutus.Tulemus().Vead.join('\n').toStdString();
            ASSERT_EQ(arvutus.Tulemus().Kinnitatud.size(), admin::demoPaidPersons().size());
        }
        orderwin::TPalgaOrderideKoostaja koostaja(*palk);
        koostaja.Taida();
        for (const auto &row : koostaja.Read)
            EXPECT_NE(row.tyyp, orderwin::Summa) << "an unpaid sum of card " << row.akHeadId;
        monthPaid = true;
    }

    std::unique_ptr<TfmMakstudTasudAru> report(TPalgaPerArvutParams &p)
    {
        auto window = std::make_unique<TfmMakstudTasudAru>(nullptr, p);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->RunReport();
        return window;
    }
    // The report's fixture month, by the period chosen in the dialog.
    TPalgaPerArvutParams fixtureParams(int grouping, int crossTab)
    {
        TPalgaPerArvutParams p;
        p.periodRequired = false;
        p.periodId = kFixturePeriod;
        p.periodName = QStringLiteral("Veebruar 2027");
        p.grouping = grouping;
        p.taxKindCrossTab = crossTab;
        return p;
    }

    // Field name -> title of the columns the cross-tab made, in their
    // order, and the values of the lines: "person|key" -> field -> value.
    static QStringList titles(TfmMakstudTasudAru &w, const QString &prefix)
    {
        QStringList out;
        for (int i = 0;; ++i) {
            const QString name = prefix + QString::number(i);
            if (!w.CrossTabTitles.contains(name)) return out;
            out << w.CrossTabTitles.value(name);
        }
    }
    static double cell(db::DataSet &ds, const QString &field)
    {
        const db::Field *f = ds.FindField(field);
        return f && !f->IsNull() ? f->AsFloat() : 0;
    }

    ui::ScriptedScope boxes;
    std::unique_ptr<TdmTolvarMainData> dm;
    std::unique_ptr<TdmTooPalkFirma> palk;
    std::unique_ptr<TdmOtsijaPalk> otsija;
};

} // namespace

// The month paid through the modules: per tax kind, the report's column
// over all its lines is what the orders' tax rows hold, and what the income
// and social tax return of the payment month finds on the tax accounts of
// the persons; the lines' totals add up to the orders'.
TEST_F(MakstudTasud, TheMonthsTaxesPerKindAreTheOrdersTaxRowsAndTheTaxReturns)
{
    ASSERT_NO_FATAL_FAILURE(payTheMonth());
    TPalgaPerArvutParams p;
    p.periodRequired = false;
    p.periodId = novemberId();
    p.grouping = mgAruandePeriood;
    p.taxKindCrossTab = 1;
    auto w = report(p);
    db::DataSet &lines = *w->quAruanne;
    std::map<QString, double> reported;
    double paid = 0, taxes = 0;
    int count = 0;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        ++count;
        paid += cell(lines, QStringLiteral("VALJA_MAKSTA"));
        taxes += cell(lines, QStringLiteral("MAKSUD_KOKKU"));
        EXPECT_EQ(lines.FieldByName(QStringLiteral("MAKSE_SEISUND"))->Text(true),
            QStringLiteral("Makse teostatud"));
        for (auto it = w->CrossTabTitles.cbegin(); it != w->CrossTabTitles.cend(); ++it)
            reported[it.value()] += cell(lines, it.key());
    }
    EXPECT_EQ(count, 12) << "one line a person";

    std::map<QString, double> orders;
    double ordersTaxes = 0;
    for (const QVariantList &r : rows(QStringLiteral(
             "SELECT TRIM(M.ML_KOOD), SUM(M.SUM_VAL) FROM PALGAORDERI_MAKSUD M JOIN PALGAORDERI_HEAD H ON "
             "H.PALGAORDERI_HEAD_ID = M.PALGAORDERI_HEAD_ID WHERE H.STATE IN (0, 4) AND H.P_PER_ID = %1 "
             "GROUP BY 1")
                                          .arg(p.periodId))) {
        orders[r[0].toString()] = r[1].toDouble();
        ordersTaxes += r[1].toDouble();
    }
    ASSERT_EQ(orders.size(), 5u);
    ASSERT_EQ(reported.size(), orders.size());
    for (const auto &[code, sum] : orders)
        EXPECT_NEAR(reported[code], sum, 0.005) << code.toStdString();
    EXPECT_NEAR(taxes, ordersTaxes, 0.005);
    EXPECT_NEAR(paid,
        rows(QStringLiteral(
                 "SELECT SUM(VALJA_MAKSTA) FROM PALGAORDERI_HEAD WHERE STATE IN (0, 4) AND P_PER_ID = %1")
                 .arg(p.periodId))
            .value(0)
            .value(0)
            .toDouble(),
        0.005);

    // The returns of November and December, when the pay was paid and
    // posted: their annex 1 per tax, all persons together.
    const struct {
        const char *field, *code;
    } annex[] = { { "Tm", "0001" }, { "Tk", "0003" }, { "Kp", "0004" }, { "Sm", "0005" }, { "Ttk", "0009" } };
    std::map<QString, double> returned;
    for (const int month : { 11, 12 }) {
        TdmTsdAru tsd(*dm);
        tsd.Kuu = month;
        tsd.Aasta = 2026;
        tsd.AruTyypId = 1;
        tsd.EsitusValuuta = QStringLiteral("EUR");
        tsd.Title = QStringLiteral("TSD: %1/2026").arg(month);
        const QDate first(2026, month, 1);
        tsd.CalcLisa1(first, first.addMonths(1).addDays(-1));
        EXPECT_TRUE(tsd.Errors.isEmpty()) << tsd.Errors.join('\n').toStdString();
        for (tsd.tamLisa1.First(); !tsd.tamLisa1.Eof(); tsd.tamLisa1.Next())
            for (const auto &a : annex)
                returned[QLatin1String(a.code)] += cell(tsd.tamLisa1, QLatin1String(a.field));
    }
    for (const auto &a : annex)
        EXPECT_NEAR(reported[QLatin1String(a.code)], returned[QLatin1String(a.code)], 0.005) << a.field;
}

// Each grouping sums the same orders; grouping 3 has a line per order with
// the card it paid, and the details of a line are that line's taxes.
TEST_F(MakstudTasud, EveryGroupingSumsTheSameOrdersAndTheDetailsFollowTheLine)
{
    ASSERT_NO_FATAL_FAILURE(payTheMonth());
    const int period = novemberId();
    const struct {
        int grouping;
        int lines;
        const char *shown;
    } cases[] = {
        { mgAruandePeriood, 12, "" },
        { mgMakseKuu, 12, "AASTA" },
        { mgMakseKuupaev, 12, "MAKSE_KUUP" },
        { mgOrderid, 12, "PALGAORDERI_NR" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.grouping);
        TPalgaPerArvutParams p;
        p.periodRequired = false;
        p.periodId = period;
        p.grouping = c.grouping;
        auto w = report(p);
        db::DataSet &lines = *w->quAruanne;
        int count = 0;
        for (lines.First(); !lines.Eof(); lines.Next()) {
            ++count;
            // The details sum what the line sums.
            double detail = 0;
            for (w->quMaksud.First(); !w->quMaksud.Eof(); w->quMaksud.Next())
                detail += cell(w->quMaksud, QStringLiteral("SUM_VAL"));
            EXPECT_NEAR(detail, cell(lines, QStringLiteral("MAKSUD_KOKKU")), 0.005);
            EXPECT_FALSE(w->quMaksud.FieldByName(QStringLiteral("ML_NIMI"))->AsString().isEmpty());
        }
        EXPECT_EQ(count, c.lines);
        if (*c.shown) {
            EXPECT_TRUE(lines.FindField(QLatin1String(c.shown))) << c.shown;
        }
        if (c.grouping == mgMakseKuu) {
            // The demo paid the whole month in November.
            std::set<int> months;
            for (lines.First(); !lines.Eof(); lines.Next()) {
                EXPECT_EQ(lines.FieldByName(QStringLiteral("AASTA"))->AsInteger(), 2026);
                months.insert(lines.FieldByName(QStringLiteral("KUU"))->AsInteger());
            }
            EXPECT_EQ(months, (std::set<int> { 11 }));
        }
        if (c.grouping == mgOrderid) {
            // The line names the card the order paid, and a double click
            // opens that order.
            lines.First();
            const int head = lines.FieldByName(QStringLiteral("PALGAORDERI_HEAD_ID"))->AsInteger();
            const QString card = rows(QStringLiteral("SELECT MAX(PALGA_AK_NR) FROM PALGAORDERI_READ WHERE "
                                                     "PALGAORDERI_HEAD_ID = %1")
                                          .arg(head))
                                     .value(0)
                                     .value(0)
                                     .toString();
            EXPECT_EQ(lines.FieldByName(QStringLiteral("SEOTUD_PALGA_AK_NR"))->AsString(), card);
            int opened = 0;
            w->AvaOrder = [&opened](int id) { opened = id; };
            w->DBGrid1DblClick();
            EXPECT_EQ(opened, head);
        } else {
            int opened = 0;
            w->AvaOrder = [&opened](int id) { opened = id; };
            w->DBGrid1DblClick();
            EXPECT_EQ(opened, 0) << "no order to a summed line";
        }
    }
}

// The cross-tab of the later month: a column per tax kind of the valid
// orders (a cancelled order's kind has none), one per deduction text
// whatever its case, a code and a text holding an apostrophe as any other;
// by name, the columns are titled with the names and keyed by the codes.
TEST_F(MakstudTasud, CrossTabColumnsPerTaxKindAndDeductionText)
{
    for (const int mode : { 1, 2 }) {
        SCOPED_TRACE(mode);
        TPalgaPerArvutParams p = fixtureParams(mgMakseKuupaev, mode);
        auto w = report(p);
        const QString incomeTax = w->CrossTabTitles.value(QStringLiteral("CSUM0"));
        if (mode == 1) {
            EXPECT_EQ(incomeTax, QStringLiteral("0001"));
        }
        if (mode == 2) {
            EXPECT_TRUE(incomeTax != QStringLiteral("0001") && !incomeTax.isEmpty()) << "titled by the name";
        }
        EXPECT_EQ(titles(*w, QStringLiteral("CSUM")).value(2), QStringLiteral("O'K")) << "no name: the code";
        EXPECT_EQ(titles(*w, QStringLiteral("CSUM")).size(), 3);
        EXPECT_EQ(titles(*w, QStringLiteral("CSUM_KP")).join(QLatin1Char('|')).toLower(),
            QStringLiteral("laen o'brienile|liikmemaks"));

        db::DataSet &lines = *w->quAruanne;
        ASSERT_TRUE(lines.Locate(QStringLiteral("I_K_ID"), 1));
        EXPECT_EQ(lines.FieldByName(QStringLiteral("MAKSE_KUUP"))->AsDate(), QDate(2027, 3, 10));
        EXPECT_DOUBLE_EQ(cell(lines, QStringLiteral("CSUM0")), 150);
        EXPECT_DOUBLE_EQ(cell(lines, QStringLiteral("CSUM1")), 0);
        EXPECT_DOUBLE_EQ(cell(lines, QStringLiteral("CSUM2")), 5);
        EXPECT_DOUBLE_EQ(cell(lines, QStringLiteral("CSUM_KP0")), 20);
        EXPECT_DOUBLE_EQ(cell(lines, QStringLiteral("CSUM_KP1")), 17);
        EXPECT_DOUBLE_EQ(cell(lines, QStringLiteral("VALJA_MAKSTA")), 1308);
        ASSERT_TRUE(lines.Locate(QStringLiteral("I_K_ID"), 2));
        EXPECT_DOUBLE_EQ(cell(lines, QStringLiteral("CSUM1")), 99);
        EXPECT_DOUBLE_EQ(cell(lines, QStringLiteral("VALJA_MAKSTA")), 300) << "the cancelled order left out";
    }
    // Nothing in the period: no columns at all.
    TPalgaPerArvutParams p = fixtureParams(mgMakseKuupaev, 1);
    p.periodId = 0;
    p.paymentFrom = p.paymentTo = QDate(2031, 1, 1);
    auto w = report(p);
    EXPECT_TRUE(w->CrossTabTitles.isEmpty());
    EXPECT_TRUE(w->quAruanne->IsEmpty());
}

// The details of Mari's day: the taxes per kind of both orders, and the
// deductions per kind with the receiver; the payment range narrows the
// lines and the parameter lines say what was asked.
TEST_F(MakstudTasud, TheDetailsAndTheParameterLinesOfADay)
{
    TPalgaPerArvutParams p = fixtureParams(mgAruandePeriood, 0);
    p.paymentFrom = QDate(2027, 3, 1);
    p.paymentTo = QDate(2027, 3, 11);
    auto w = report(p);
    db::DataSet &lines = *w->quAruanne;
    ASSERT_EQ(lines.RecordCount(), 1) << "Jaan is paid after the range";
    EXPECT_EQ(lines.FieldByName(QStringLiteral("I_K_ID"))->AsInteger(), 1);
    std::map<QString, QString> taxes;
    for (w->quMaksud.First(); !w->quMaksud.Eof(); w->quMaksud.Next())
        taxes[w->quMaksud.FieldByName(QStringLiteral("ML_KOOD"))->AsString()]
            = QStringLiteral("%1/%2/%3")
                  .arg(cell(w->quMaksud, QStringLiteral("ALUS_SUM_VAL")))
                  .arg(cell(w->quMaksud, QStringLiteral("SOODUST_SUM_VAL")))
                  .arg(cell(w->quMaksud, QStringLiteral("SUM_VAL")));
    EXPECT_EQ(taxes,
        (std::map<QString, QString> { { QStringLiteral("0001"), QStringLiteral("1500/750/150") },
            { QStringLiteral("O'K"), QStringLiteral("1000/0/5") } }));
    std::map<QString, QString> deductions;
    for (w->quKinnipidam.First(); !w->quKinnipidam.Eof(); w->quKinnipidam.Next())
        deductions[w->quKinnipidam.FieldByName(QStringLiteral("KP_KIRJELDUS"))->AsString()]
            = w->quKinnipidam.FieldByName(QStringLiteral("KP_SAAJA_KOGUNIMI"))->AsString().trimmed()
            + QLatin1Char('/') + QString::number(cell(w->quKinnipidam, QStringLiteral("SUM_VAL")));
    const QString jaan = rows(QStringLiteral("SELECT ISIK_KOGUNIMI FROM ISIKUTE_POHI WHERE I_K_ID = 2"))
                             .value(0)
                             .value(0)
                             .toString()
                             .trimmed();
    EXPECT_EQ(deductions,
        (std::map<QString, QString> { { QStringLiteral("Ametiühingu liikmemaks"), QStringLiteral("/17") },
            { QStringLiteral("Laen"), jaan + QStringLiteral("/20") } }));

    QStringList params;
    for (int i = 0; i < w->lbAruParams->count(); ++i)
        params << w->lbAruParams->item(i)->text();
    EXPECT_EQ(params,
        (QStringList { QStringLiteral("Palgaperiood: Veebruar 2027"),
            QStringLiteral("Maksekuup alates: 01.03.2027"), QStringLiteral("Maksekuup kuni: 11.03.2027") }));

    // A range of period numbers typed in the dialog, no payment dates.
    TPalgaPerArvutParams free = fixtureParams(mgAruandePeriood, 0);
    free.freeTextMode = true;
    free.periodFilterText = QStringLiteral(" %1..%2 ").arg(kFixturePeriod).arg(kFixturePeriod + 5);
    auto all = report(free);
    EXPECT_EQ(all->quAruanne->RecordCount(), 2);
    EXPECT_EQ(all->lbAruParams->item(0)->text(),
        QStringLiteral("Palgaperiood: %1..%2").arg(kFixturePeriod).arg(kFixturePeriod + 5));
    EXPECT_EQ(all->lbAruParams->item(1)->text(), QStringLiteral("Makseperiood: kogu"));

    // A month's line within a payment range: its taxes are those of the
    // days in the range, on the line and in its details alike.
    TPalgaPerArvutParams month = fixtureParams(mgMakseKuu, 0);
    month.paymentFrom = QDate(2027, 3, 1);
    month.paymentTo = QDate(2027, 3, 20);
    auto march = report(month);
    ASSERT_TRUE(march->quAruanne->Locate(QStringLiteral("I_K_ID"), 2));
    EXPECT_DOUBLE_EQ(cell(*march->quAruanne, QStringLiteral("MAKSUD_KOKKU")), 99);
    double marchTaxes = 0;
    for (march->quMaksud.First(); !march->quMaksud.Eof(); march->quMaksud.Next())
        marchTaxes += cell(march->quMaksud, QStringLiteral("SUM_VAL"));
    EXPECT_DOUBLE_EQ(marchTaxes, 99);

    // What is no list of period numbers stops the report with the filter's
    // own words.
    TPalgaPerArvutParams bad = fixtureParams(mgAruandePeriood, 0);
    bad.freeTextMode = true;
    bad.periodFilterText = QStringLiteral("9701; üks");
    EXPECT_THROW(report(bad), EAppError);
}

namespace
{

// The datasets a window hands the shared exporter, in order.
class ExportSpy : public TBaasTxtExport
{
public:
    void AddDataSet(db::DataSet *dataSet, const QString &, bool, bool, bool) override { sets << dataSet; }
    void AddGrid(QTableView *, const QString &, bool, bool, bool, bool) override { }
    void SetColumnTitles(db::DataSet *, const QString &, const QString &) override { }
    bool SetForm(QWidget *) override { return true; }
    void ForgetForm(QWidget *) override { }
    void Execute() override { }
    QList<db::DataSet *> sets;
};

} // namespace

// "Värskenda" reads the lines again with the columns as they were built;
// the export takes the grid the user stands in, a detail with its lines.
TEST_F(MakstudTasud, RefreshKeepsTheColumnsAndTheExportTakesTheFocusedGrid)
{
    TPalgaPerArvutParams p = fixtureParams(mgMakseKuupaev, 1);
    auto w = report(p);
    w->show();
    const QString first = w->quAruanne->FindField(QStringLiteral("CSUM2"))->DisplayLabel;
    EXPECT_EQ(first, QStringLiteral("O'K"));
    w->Refresh();
    ASSERT_TRUE(w->quAruanne->Active());
    EXPECT_EQ(w->quAruanne->FindField(QStringLiteral("CSUM2"))->DisplayLabel, first);
    EXPECT_EQ(w->quAruanne->FindField(QStringLiteral("VALJA_MAKSTA"))->DisplayLabel,
        QStringLiteral("Väljamakstud"));
    EXPECT_TRUE(w->quMaksud.Active());

    const struct {
        QTableView *grid;
        QList<db::DataSet *> sets;
    } cases[] = {
        { w->DBGrid1, { w->quAruanne.get() } },
        { w->DBGrid2, { &w->quMaksud, w->quAruanne.get() } },
        { w->DBGrid3, { &w->quKinnipidam, w->quAruanne.get() } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.grid->objectName().toStdString());
        w->PageControl1->setCurrentWidget(c.grid == w->DBGrid3 ? w->DBGrid3 : w->DBGrid2);
        c.grid->setFocus();
        QApplication::processEvents();
        ExportSpy spy;
        ASSERT_TRUE(w->PrepareExport(spy));
        EXPECT_EQ(spy.sets, c.sets);
    }
}

// The dialog stores its dates, grouping and columns on OK; a text that is
// no date is refused and the record keeps what it had.
TEST_F(MakstudTasud, TheDialogStoresItsChoicesAndRefusesABadDate)
{
    TPalgaPerArvutParams p;
    p.periodRequired = false;
    p.freeTextMode = true;
    p.paymentFrom = QDate(2026, 1, 5);
    TdlgMakstudTasudAruParams dialog(nullptr, p, {});
    EXPECT_EQ(dialog.frmKuupAlgLopp1->edKuupA->text(), QStringLiteral("05.01.2026"));
    EXPECT_TRUE(dialog.frmKuupAlgLopp1->edKuupL->text().isEmpty());
    EXPECT_EQ(dialog.Grupeeri->checkedId(), mgMakseKuupaev) << "the record's first grouping";
    dialog.frmKuupAlgLopp1->edKuupA->setText(QStringLiteral("01.12.2026"));
    dialog.frmKuupAlgLopp1->edKuupL->setText(QStringLiteral("31.12.2026"));
    dialog.Grupeeri->button(mgOrderid)->setChecked(true);
    dialog.RistTabel->button(2)->setChecked(true);
    ASSERT_TRUE(dialog.CheckParams());
    EXPECT_EQ(p.paymentFrom, QDate(2026, 12, 1));
    EXPECT_EQ(p.paymentTo, QDate(2026, 12, 31));
    EXPECT_EQ(p.grouping, mgOrderid);
    EXPECT_EQ(p.taxKindCrossTab, 2);

    dialog.frmKuupAlgLopp1->edKuupL->setText(QStringLiteral("kolmapäev"));
    EXPECT_ANY_THROW(dialog.CheckParams());
    EXPECT_EQ(p.paymentTo, QDate(2026, 12, 31));
    dialog.frmKuupAlgLopp1->edKuupA->clear();
    dialog.frmKuupAlgLopp1->edKuupL->clear();
    ASSERT_TRUE(dialog.CheckParams());
    EXPECT_FALSE(p.paymentFrom.isValid());
    EXPECT_FALSE(p.paymentTo.isValid());
}

} // namespace makstudtasudtest
