#include "common/dbcore/maindata.h"
#include "payroll/paydata/kinnipidamised.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/payorders/palgaorder.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/transaction.h"
#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/demodeclarations.h"
#include "programs/tolvar-admin/demoemployees.h"
#include "programs/tolvar-admin/demopayregisters.h"
#include "programs/tolvar-admin/demopaytaxes.h"
#include "tests/support/installation/companysuite.h"

#include <functional>
#include <memory>

namespace palgaordertest
{
namespace
{

QDate d(int year, int month, int day)
{
    return QDate(year, month, day);
}

QString sqlDate(const QDate &date)
{
    return date.toString(QStringLiteral("''yyyy-MM-dd''"));
}

// The pay periods the orders are paid in, by id.
struct Period {
    int id;
    QDate start;
};
const Period kPeriods[] = {
    { 1, d(2016, 5, 1) },
    { 2, d(2017, 12, 1) },
    { 3, d(2018, 1, 1) },
    { 4, d(2019, 3, 1) },
    { 5, d(2024, 3, 1) },
    { 6, d(2025, 3, 1) },
    { 7, d(2025, 4, 1) },
    { 8, d(2025, 5, 1) },
    { 9, d(2025, 6, 1) },
    { 10, d(2025, 7, 1) },
    { 11, d(2026, 3, 1) },
    { 12, d(2025, 8, 1) },
    { 13, d(2025, 9, 1) },
};

// A company with the demo's payroll rule set: its tax kinds and formulas,
// its dated pay constants of 2024 to 2026 and the yearly tax-free-income
// constants, plus the older years the worked examples of the rules are
// told in (a tax-free income of 6,000 a year falling from 14,400 to 25,200
// from 2018, 2,136 a year before, and nothing at all in 2016). Persons 1 to
// 4 and 8 to 10 are in the funded pension; 5 to 7 are pensioners outside
// it, so that their month's gross is also their tax-free-minimum base.
// Every person has applied for the tax-free income.
class PalgaOrder : public companytest::ProgramSuite<PalgaOrder>
{
public:
    static void makeCompanies()
    {
        QStringList seed;
        for (int person = 1; person <= 10; ++person) {
            const bool pensioner = person >= 5 && person <= 7;
            seed << QStringLiteral("insert into ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, "
                                   "TOOSUHE_ALATES, MUUDAT_JOUST_ALATES, KOG_PENS_ALATES, PENSIONAR_ALATES) "
                                   "values (%1, 1, 0, 'Isik', 'Nr%1', '2010-01-01', '2010-01-01', %2, %3)")
                        .arg(person)
                        .arg(pensioner ? QStringLiteral("null") : QStringLiteral("'2010-01-01'"))
                        .arg(pensioner ? QStringLiteral("'2010-01-01'") : QStringLiteral("null"));
            seed << QStringLiteral(
                "insert into ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) values (%1, 1, "
                "'Isik Nr%1')")
                        .arg(person);
            seed << QStringLiteral(
                "insert into ISIKU_MV_TULU (I_K_ID, ALATES_KUUP) values (%1, '2010-01-01')")
                        .arg(person);
        }
        for (const Period &p : kPeriods)
            seed << QStringLiteral(
                "insert into PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP) values (%1, %2, %3)")
                        .arg(p.id)
                        .arg(sqlDate(p.start), sqlDate(p.start.addMonths(1).addDays(-1)));
        for (const char *account : { "1020", "2300", "2310" })
            seed << QStringLiteral(
                "insert into KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) values ('%1', 'Konto "
                "%1', 0)")
                        .arg(QLatin1String(account));
        // Person 10's deductions in August 2025: two before the income tax,
        // the second on what the first left; one after it that counts what
        // earlier orders of the month withheld; and in September one in
        // another currency.
        const char *const deductions[][5] = {
            { "1", "Ametiühing", "50", "1", "EUR" },
            { "2", "Kohtutäitur", "BAAS_SUMMA_JAAK*0,1", "1", "" },
            { "3", "Laen", "KINNIP_SAMAS_KUUS+10", "0", "EUR" },
            { "4", "Välislaen", "20", "0", "USD" },
        };
        for (const auto &k : deductions)
            seed << QStringLiteral(
                "insert into KINNIPIDAMISED (KINNIPIDAMISED_ID, I_K_ID, KP_KIRJELDUS, KP_ALATES, "
                "KP_KUNI, KP_VALEM, KP_ENNE_TULUMAKSU, VAL_KOOD) values (%1, 10, '%2', %3, %4, "
                "'%5', %6, %7)")
                        .arg(QLatin1String(k[0]), QString::fromUtf8(k[1]),
                            k[4] == QLatin1String("USD") ? QStringLiteral("'2025-09-01'")
                                                         : QStringLiteral("'2025-08-01'"),
                            k[4] == QLatin1String("USD") ? QStringLiteral("null")
                                                         : QStringLiteral("'2025-08-31'"),
                            QLatin1String(k[2]), QLatin1String(k[3]),
                            *k[4] ? QStringLiteral("'%1'").arg(QLatin1String(k[4])) : QStringLiteral("null"));
        addCompany({ .code = QStringLiteral("PORD"),
            .file = QStringLiteral("pord.fdb"),
            .row = QStringLiteral("KASUTA_PALK = 1"),
            .seed = seed });

        site->closeAttachments();
        fill(site->commonPath(), [](db::Transaction &t) {
            admin::fillDemoPayRegistersCommon(t);
            admin::fillDemoEmployeeRates(t);
            admin::fillDemoPayTaxes(t);
        });
        fill(site->companyPath(companyFile()), [](db::Transaction &t) {
            admin::fillDemoPayRegisters(t);
            admin::fillDemoPayOrderPosting(t);
        });
        struct Constant {
            const char *code, *from, *value;
        };
        const Constant older[] = {
            { "AASTA_TMV_MIN", "2017-01-01", "2136" },
            { "AASTA_TMV_MIN", "2018-01-01", "6000" },
            { "AASTA_TMV_VAH", "2018-01-01", "14400" },
            { "AASTA_TMV_NULL", "2018-01-01", "25200" },
        };
        for (const Constant &c : older)
            commonSql(
                QStringLiteral("insert into MAKSU_KONSTANDID (MAKSU_KONST_KOOD, KEHTIV_ALATES, VAARTUS) "
                               "values ('%1', '%2', %3)")
                    .arg(QLatin1String(c.code), QLatin1String(c.from), QLatin1String(c.value)));
        // A vacation pay that only one pay kind is paid as.
        commonSql(QStringLiteral("insert into TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_KOOD, TOOTASU_LIIGID_NIMI, "
                                 "TOOTASU_LIIGID_TSD_KOOD, "
                                 "PUHKUSE_TASULIIK) values ('ERITASU', 'Eritasu', '10', 'ERIPUHK')"));
        commonSql(QStringLiteral("insert into TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_KOOD, TOOTASU_LIIGID_NIMI, "
                                 "TOOTASU_LIIGID_TSD_KOOD) "
                                 "values ('ERIPUHK', 'Eritasu puhkusetasu', '10')"));
        const Constant pay[] = {
            { "TULUMAKS", "2016-01-01", "0.20" },
            { "KOGUMISPENSION", "2016-01-01", "0.02" },
            { "TOOTUSKINDL_TOOTAJA", "2016-01-01", "0.016" },
            { "TOOTUSKINDL_TOOANDJA", "2016-01-01", "0.008" },
            { "SOTSMAKS", "2016-01-01", "0.33" },
            { "SOTSM_KUUMAAR", "2016-01-01", "430" },
        };
        int id = 900;
        for (const Constant &c : pay)
            companySql(
                QStringLiteral("insert into PALGA_KONST (PALGA_KONST_ID, KONST_SYSNIMI, KEHTIV_ALATES, "
                               "VAARTUS, VAL_KOOD) values (%1, '%2', '%3', %4, 'EUR')")
                    .arg(++id)
                    .arg(QLatin1String(c.code), QLatin1String(c.from), QLatin1String(c.value)));
    }

    // A statement batch on a database as the tool runs it, in one
    // transaction.
    static void fill(const QString &path, const std::function<void(db::Transaction &)> &work)
    {
        db::Database database;
        admin::setupConnection(database, path, admin::Login());
        database.Connect();
        {
            db::Transaction t(&database);
            db::TransactionScope scope(t);
            work(t);
            scope.commit();
        }
        database.Disconnect();
    }

protected:
    void opened() override
    {
        companytest::ProgramSuite<PalgaOrder>::opened();
        palk = std::make_unique<TdmTooPalkFirma>(*dm);
    }
    void closing() override
    {
        palk.reset();
        companytest::ProgramSuite<PalgaOrder>::closing();
    }

    struct CardRow {
        const char *kind;
        double sum;
        const char *currency = "EUR";
    };
    // A confirmed pay card of the person and period with the totals given;
    // its number.
    int card(int person, int period, const QList<CardRow> &rows)
    {
        const int nr = ++s_card;
        companySql(QStringLiteral(
            "insert into PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, STATE, P_PER_ID, I_K_ID, "
            "KINNITATUD) values (%1, %1, 0, %2, %3, current_timestamp)")
                       .arg(nr)
                       .arg(period)
                       .arg(person));
        for (const CardRow &r : rows)
            companySql(QStringLiteral(
                "insert into PALGA_AK_KOOND (PALGA_AK_KOOND_ID, PALGA_AK_HEAD_ID, "
                "TOOTASU_LIIGID_KOOD, VAL_KOOD, ARVESTATUD_VAL) values (%1, %2, '%3', '%4', %5)")
                           .arg(++s_koond)
                           .arg(nr)
                           .arg(QLatin1String(r.kind), QLatin1String(r.currency))
                           .arg(r.sum, 0, 'f', 4));
        return nr;
    }

    // A new order of the person paid on the day, as the window makes it.
    std::unique_ptr<TdmPalgaOrder> newOrder(TdmTooPalkFirma &p, int person, int period, const QDate &pay)
    {
        auto order = std::make_unique<TdmPalgaOrder>(p);
        order->KogubVead = true;
        order->Open(true);
        order->New();
        db::DataSet &h = order->quPalgaOrdHead;
        h.FieldByName(QStringLiteral("I_K_ID"))->setAsInteger(person);
        h.FieldByName(QStringLiteral("P_PER_ID"))->setAsInteger(period);
        h.FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(QStringLiteral("EUR"));
        for (const char *f : { "DOK_KUUP", "MAKSTA_KUUP", "MAKSE_KUUP" })
            h.FieldByName(QLatin1String(f))->setAsDate(pay);
        h.Post();
        return order;
    }

    // The card's totals as rows of the order.
    void fromCard(TdmPalgaOrder &order, int cardNr)
    {
        const auto totals
            = rows(QStringLiteral("select TOOTASU_LIIGID_KOOD, VAL_KOOD, ARVESTATUD_VAL from "
                                  "PALGA_AK_KOOND where PALGA_AK_HEAD_ID = %1 order by PALGA_AK_KOOND_ID")
                       .arg(cardNr));
        db::DataSet &r = order.quPalgaOrdRead;
        for (const QVariantList &t : totals) {
            r.Append();
            r.FieldByName(QStringLiteral("TOOTASU_LIIGID_KOOD"))->setValue(t[0]);
            r.FieldByName(QStringLiteral("PALGA_AK_NR"))->setAsInteger(cardNr);
            r.FieldByName(QStringLiteral("PALGA_AK_VAL_KOOD"))->setValue(t[1]);
            r.FieldByName(QStringLiteral("SUM_PALGA_AK_VAL"))->setValue(t[2]);
            r.Post();
        }
    }

    void addRow(TdmPalgaOrder &order, const char *kind, double sum)
    {
        db::DataSet &r = order.quPalgaOrdRead;
        r.Append();
        r.FieldByName(QStringLiteral("TOOTASU_LIIGID_KOOD"))->setAsString(QLatin1String(kind));
        r.FieldByName(QStringLiteral("SUM_VAL"))->setAsFloat(sum);
        r.Post();
    }

    // An order of the person's confirmed card, computed and saved.
    std::unique_ptr<TdmPalgaOrder> computed(int person, int period, const QDate &pay, double gross)
    {
        auto order = newOrder(*palk, person, period, pay);
        fromCard(*order, card(person, period, { { "KUUPALK", gross } }));
        order->ArvutaMaksud();
        EXPECT_TRUE(order->Save());
        return order;
    }

    double head(TdmPalgaOrder &order, const char *field)
    {
        return order.quPalgaOrdHead.FieldByName(QLatin1String(field))->AsFloat();
    }

    // The taxes of the order by tax kind, as saved.
    std::map<QString, double> taxes(TdmPalgaOrder &order)
    {
        std::map<QString, double> byKind;
        for (const QVariantList &r :
            rows(QStringLiteral("select ML_KOOD, SUM_VAL from PALGAORDERI_MAKSUD where "
                                "PALGAORDERI_HEAD_ID = %1")
                     .arg(order.PalgaOrderiHeadId)))
            byKind[r[0].toString().trimmed()] = r[1].toDouble();
        return byKind;
    }

    std::unique_ptr<TdmTooPalkFirma> palk;
    static inline int s_card = 0, s_koond = 0;
};

// The published rules of 2024 to 2026 through the demo's formulas: income
// tax over the decreasing or flat tax-free income, the funded pension and
// both unemployment insurances, and the social tax at least on the monthly
// minimum base.
TEST_F(PalgaOrder, TheDemosFormulasReachThePublishedFigures)
{
    struct Case {
        int person, period;
        QDate pay;
        double gross, pension, unemployment, taxFree, incomeTax, net, social, employerUnemployment;
    };
    const Case cases[] = {
        { 1, 5, d(2024, 3, 28), 820.00, 16.40, 13.12, 654.00, 27.30, 763.18, 270.60, 6.56 },
        { 2, 6, d(2025, 3, 28), 1500.00, 30.00, 24.00, 436.00, 222.20, 1223.80, 495.00, 12.00 },
        { 3, 11, d(2026, 3, 27), 2500.00, 50.00, 40.00, 700.00, 376.20, 2033.80, 825.00, 20.00 },
        // Paid less than the minimum base: the social tax on 886.
        { 4, 11, d(2026, 3, 27), 500.00, 10.00, 8.00, 482.00, 0.00, 482.00, 292.38, 4.00 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pay.year());
        auto order = computed(c.person, c.period, c.pay, c.gross);
        EXPECT_TRUE(order->Vead.isEmpty()) << order->Vead.join(QLatin1Char('\n')).toStdString();
        auto t = taxes(*order);
        EXPECT_DOUBLE_EQ(head(*order, "TASUD_KOKKU"), c.gross);
        EXPECT_DOUBLE_EQ(t[QStringLiteral("0004")], c.pension);
        EXPECT_DOUBLE_EQ(t[QStringLiteral("0003")], c.unemployment);
        EXPECT_DOUBLE_EQ(head(*order, "MAKSUVABA_TULU"), c.taxFree);
        EXPECT_DOUBLE_EQ(t[QStringLiteral("0001")], c.incomeTax);
        EXPECT_DOUBLE_EQ(head(*order, "VALJA_MAKSTA"), c.net);
        EXPECT_DOUBLE_EQ(t[QStringLiteral("0005")], c.social);
        EXPECT_DOUBLE_EQ(t[QStringLiteral("0009")], c.employerUnemployment);
        EXPECT_DOUBLE_EQ(head(*order, "KINNIPEETUD_MAKSUD"), c.pension + c.unemployment + c.incomeTax);
        // The return's rows: the gross and tax-free income of the TSD kind.
        const auto tsd = rows(QStringLiteral("select TOOTASU_LIIGID_TSD_KOOD, SUM_VAL, MAKSUVABA_TULU from "
                                             "PALGAORDERI_TASUD_TSD where PALGAORDERI_HEAD_ID = %1")
                                  .arg(order->PalgaOrderiHeadId));
        ASSERT_EQ(tsd.size(), 1);
        EXPECT_EQ(tsd[0][0].toString().trimmed(), QStringLiteral("10"));
        EXPECT_DOUBLE_EQ(tsd[0][1].toDouble(), c.gross);
        EXPECT_DOUBLE_EQ(tsd[0][2].toDouble(), c.taxFree);
        EXPECT_DOUBLE_EQ(value(QStringLiteral("select sum(SUM_VAL) from PALGAORDERI_MAKSUD_TSD where "
                                              "PALGAORDERI_HEAD_ID = %1")
                                   .arg(order->PalgaOrderiHeadId))
                             .toDouble(),
            c.pension + c.unemployment + c.incomeTax + c.social + c.employerUnemployment);
    }
}

// The pay kinds, tax kinds and TSD codes are the installation's: a row
// shows its kind's name, TSD code and accounts, a tax row its kind's name
// and the TSD code's account, as posting descriptions and print forms read
// them; a column the installation leaves empty stays empty.
TEST_F(PalgaOrder, RowsAndTaxesShowWhatTheInstallationSaysOfTheirKinds)
{
    auto order = computed(1, 13, d(2025, 9, 26), 1500);
    const struct {
        db::DataSet *rows;
        const char *keyField, *key, *field;
        QVariant expected;
    } cases[] = {
        { &order->quPalgaOrdRead, "TOOTASU_LIIGID_KOOD", "KUUPALK", "TOOTASU_LIIGID_NIMI",
            QStringLiteral("Kuupalk") },
        { &order->quPalgaOrdRead, "TOOTASU_LIIGID_KOOD", "KUUPALK", "TOOTASU_LIIGID_TSD_KOOD",
            QStringLiteral("10") },
        { &order->quPalgaOrdRead, "TOOTASU_LIIGID_KOOD", "KUUPALK", "TTLS_KULUKONTO",
            QLatin1String(admin::declarationaccounts::Wages) },
        { &order->quPalgaOrdRead, "TOOTASU_LIIGID_KOOD", "KUUPALK", "TTLS_VOLAKONTO_TM_V", QVariant() },
        { &order->quPalgaOrdRead, "TOOTASU_LIIGID_KOOD", "KUUPALK", "SISALDUB_PUHKUSES", 1 },
        { &order->quPalgaOrdMaksud, "ML_KOOD", "0001", "ML_NIMI", QStringLiteral("Tulumaks") },
        { &order->quPalgaOrdMaksudTsd, "ML_KOOD", "0005", "ML_NIMI", QStringLiteral("Sotsiaalmaks") },
        { &order->quPalgaOrdMaksudTsd, "ML_KOOD", "0001", "TTL_TSD_ML_KONTO",
            QLatin1String(admin::declarationaccounts::IncomeTaxDue) },
        { &order->quPalgaOrdMaksudTsd, "ML_KOOD", "0001", "TTL_TSD_ML_SOODUST_KONTO", QVariant() },
        { &order->quPalgaOrdTasudTsd, "TOOTASU_LIIGID_TSD_KOOD", "10", "TMV_MIN_KONTO",
            QLatin1String(admin::declarationaccounts::TaxFreeIncomeUsed) },
        { &order->quPalgaOrdTasudTsd, "TOOTASU_LIIGID_TSD_KOOD", "10", "TMV_MIN_KONTO_TM_V", QVariant() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        ASSERT_TRUE(c.rows->Locate(QLatin1String(c.keyField), QString::fromLatin1(c.key)));
        const db::Field *f = c.rows->FieldByName(QLatin1String(c.field));
        if (c.expected.isNull())
            EXPECT_TRUE(f->IsNull()) << f->AsString().toStdString();
        else
            EXPECT_EQ(f->AsString().trimmed(), c.expected.toString());
    }
}

// M 500, L 1,200, U 2,100 a month: the month's first order of 1,000 takes
// the whole 500; a second order of 1,000 raises the month to 2,000, where
// 55.56 is left, and gives back the difference.
TEST_F(PalgaOrder, ASecondOrderOfTheMonthGivesBackWhatTheMonthNoLongerAllows)
{
    auto first = computed(5, 4, d(2019, 3, 10), 1000);
    EXPECT_DOUBLE_EQ(head(*first, "MAKSUVABA_TULU"), 500);
    EXPECT_DOUBLE_EQ(taxes(*first)[QStringLiteral("0001")], 100);

    auto second = computed(5, 4, d(2019, 3, 25), 1000);
    EXPECT_DOUBLE_EQ(head(*second, "MAKSUVABA_TULU"), -444.44);
    const auto income
        = rows(QStringLiteral("select ALUS_SUM_VAL, SOODUST_SUM_VAL, SUM_VAL from PALGAORDERI_MAKSUD "
                              "where PALGAORDERI_HEAD_ID = %1 and ML_KOOD = '0001'")
                   .arg(second->PalgaOrderiHeadId));
    ASSERT_EQ(income.size(), 1);
    // Taxed on its own gross plus what it gave back.
    EXPECT_DOUBLE_EQ(income[0][0].toDouble() - income[0][1].toDouble(), 1444.44);
    EXPECT_DOUBLE_EQ(income[0][2].toDouble(), 288.89);
    // The month's orders together hold the month's tax-free income.
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("select sum(MAKSUVABA_TULU) from PALGAORDERI_HEAD where I_K_ID = 5 and "
                             "STATE = 0"))
            .toDouble(),
        55.56);
}

// To 31.12.2017 the year's tax-free income is counted month by month; from
// 01.01.2018 the month has its own.
TEST_F(PalgaOrder, TheAnnualModeEndsWith2017)
{
    auto december = computed(6, 2, d(2017, 12, 31), 3000);
    EXPECT_FALSE(december->KuuMvtRezhiim());
    EXPECT_DOUBLE_EQ(head(*december, "MAKSUVABA_TULU"), 2136); // twelve months of 178
    EXPECT_DOUBLE_EQ(taxes(*december)[QStringLiteral("0001")], 172.80);

    auto january = computed(6, 3, d(2018, 1, 1), 1000);
    EXPECT_TRUE(january->KuuMvtRezhiim());
    EXPECT_DOUBLE_EQ(head(*january, "MAKSUVABA_TULU"), 500);
}

TEST_F(PalgaOrder, AMissingConstantStopsTheOrderNamingPersonConstantAndDay)
{
    auto order = newOrder(*palk, 7, 1, d(2016, 5, 15));
    fromCard(*order, card(7, 1, { { "KUUPALK", 1000 } }));
    try {
        order->ArvutaMaksud();
        FAIL() << "computed without the yearly tax-free income";
    } catch (const EPalgaKonstViga &e) {
        EXPECT_EQ(e.PersonId, 7);
        EXPECT_EQ(e.Constant, QStringLiteral("AASTA_TMV_MIN"));
        EXPECT_EQ(e.Date, d(2016, 5, 15));
    }
    EXPECT_TRUE(order->quPalgaOrdHead.FieldByName(QStringLiteral("TASUD_KOKKU"))->IsNull());
    EXPECT_EQ(
        pendingValue(QStringLiteral("select count(*) from PALGAORDERI_MAKSUD where PALGAORDERI_HEAD_ID = %1")
                         .arg(order->PalgaOrderiHeadId))
            .toInt(),
        0);
    order->Cancel();
}

// Card rows in another currency come over at the ratio of the two rates on
// the payment day; the kroon at its fixed 15.6466. Without a rate the row
// is refused rather than converted into nothing.
TEST_F(PalgaOrder, CardRowsInAnotherCurrency)
{
    auto order = newOrder(*palk, 10, 6, d(2025, 3, 20));
    fromCard(*order, card(10, 6, { { "KUUPALK", 15646.60, "EEK" } }));
    EXPECT_NEAR(order->quPalgaOrdRead.FieldByName(QStringLiteral("SUM_VAL"))->AsFloat(), 1000.00, 0.00005);

    const int usd = card(10, 6, { { "PREEMIA", 100, "USD" } });
    try {
        fromCard(*order, usd);
        FAIL() << "a row without a rate was taken";
    } catch (const EAppError &e) {
        const QString text = e.message();
        EXPECT_TRUE(text.contains(QStringLiteral("USD")) && text.contains(QStringLiteral("EUR"))
            && text.contains(QStringLiteral("20.03.2025")))
            << text.toStdString();
    }
    order->Cancel();
}

// The gross is rounded once, to the even cent at a half cent.
// A typed base pay kind needs the row's pay kind first; the row keeps its
// empty base meanwhile.
TEST_F(PalgaOrder, ABasePayKindIsTypedOnlyAfterThePayKind)
{
    auto order = newOrder(*palk, 3, 12, d(2025, 8, 15));
    db::DataSet &r = order->quPalgaOrdRead;
    r.Append();
    try {
        r.FieldByName(QStringLiteral("TOOTASU_LIIK_ALUS"))->setText(QStringLiteral("KUUPALK"));
        FAIL() << "a base pay kind was taken without a pay kind";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Tasuliik määramata!"));
    }
    EXPECT_TRUE(r.FieldByName(QStringLiteral("TOOTASU_LIIK_ALUS"))->IsNull());
    r.Cancel();
    order->Cancel();
}

// A row of a kind that pay is derived as takes the one kind it is derived
// from; of a kind several are derived as it needs the base named; a kind
// nothing is derived as keeps no base.
TEST_F(PalgaOrder, ARowTakesTheOnePayKindItsKindIsDerivedFrom)
{
    auto order = newOrder(*palk, 3, 12, d(2025, 8, 15));
    db::DataSet &r = order->quPalgaOrdRead;
    const auto base
        = [&r] { return r.FieldByName(QStringLiteral("TOOTASU_LIIK_ALUS"))->AsString().trimmed(); };
    addRow(*order, "ERIPUHK", 50);
    EXPECT_EQ(base(), QStringLiteral("ERITASU"));
    addRow(*order, "KUUPALK", 1000);
    EXPECT_EQ(base(), QString());
    try {
        addRow(*order, "PUHKUS", 40);
        FAIL() << "a vacation pay of three pay kinds took a base";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Vajalik määrata alustasuliik!"));
    }
    r.FieldByName(QStringLiteral("TOOTASU_LIIK_ALUS"))->setText(QStringLiteral("PREEMIA"));
    r.Post();
    EXPECT_EQ(base(), QStringLiteral("PREEMIA"));
    order->Cancel();
}

TEST_F(PalgaOrder, TheGrossIsRoundedToCents)
{
    for (const auto &[rows, gross] : { std::pair { std::pair { 600.01, 400.005 }, 1000.02 },
             std::pair { std::pair { 600.00, 400.005 }, 1000.00 } }) {
        auto order = newOrder(*palk, 9, 10, d(2025, 7, 20));
        addRow(*order, "KUUPALK", rows.first);
        addRow(*order, "PREEMIA", rows.second);
        order->ArvutaMaksud();
        EXPECT_DOUBLE_EQ(head(*order, "TASUD_KOKKU"), gross);
        order->Cancel();
    }
}

TEST_F(PalgaOrder, DeductionsBeforeAndAfterTheIncomeTax)
{
    auto order = computed(10, 12, d(2025, 8, 20), 1000);
    const auto withheld
        = rows(QStringLiteral("select KINNIPIDAMISED_ID, SELGITUS, SUM_VAL from "
                              "PALGAORDERI_KINNIPIDAMISED where PALGAORDERI_HEAD_ID = %1 order by 1")
                   .arg(order->PalgaOrderiHeadId));
    ASSERT_EQ(withheld.size(), 3);
    EXPECT_DOUBLE_EQ(withheld[0][2].toDouble(), 50);
    EXPECT_DOUBLE_EQ(withheld[1][2].toDouble(), 95); // a tenth of the 950 left
    EXPECT_EQ(withheld[1][1].toString(), QStringLiteral("Kohtutäitur"));
    EXPECT_DOUBLE_EQ(withheld[2][2].toDouble(), 10);
    EXPECT_DOUBLE_EQ(head(*order, "KINNIPIDAMISED_KOKKU"), 155);
    // The return's gross is what is left after the deductions before tax.
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("select SUM_VAL from PALGAORDERI_TASUD_TSD where PALGAORDERI_HEAD_ID = %1")
                  .arg(order->PalgaOrderiHeadId))
            .toDouble(),
        855);
    EXPECT_NEAR(head(*order, "VALJA_MAKSTA"),
        head(*order, "TASUD_KOKKU") - head(*order, "KINNIPIDAMISED_KOKKU")
            - head(*order, "KINNIPEETUD_MAKSUD"),
        0.005);

    // The month's second order sees what the first withheld of the loan.
    auto second = computed(10, 12, d(2025, 8, 28), 100);
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("select SUM_VAL from PALGAORDERI_KINNIPIDAMISED where PALGAORDERI_HEAD_ID "
                             "= %1 and KINNIPIDAMISED_ID = 3")
                  .arg(second->PalgaOrderiHeadId))
            .toDouble(),
        20);

    // Formulas and posting descriptions read a row group's fields by the
    // table's name, the longer name first.
    QString rest;
    EXPECT_EQ(order->GetVarDataSet(QStringLiteral("PALGAORDERI_MAKSUD_TSD_ML_KOOD"), &rest),
        &order->quPalgaOrdMaksudTsd);
    EXPECT_EQ(rest, QStringLiteral("ML_KOOD"));
    EXPECT_EQ(
        order->GetVarDataSet(QStringLiteral("PALGAORDERI_MAKSUD_ML_KOOD"), &rest), &order->quPalgaOrdMaksud);
    EXPECT_EQ(rest, QStringLiteral("ML_KOOD"));

    auto foreign = newOrder(*palk, 10, 13, d(2025, 9, 20));
    fromCard(*foreign, card(10, 13, { { "KUUPALK", 1000 } }));
    try {
        foreign->ArvutaMaksud();
        FAIL() << "a deduction in dollars was withheld from euros";
    } catch (const EAppError &e) {
        EXPECT_EQ(
            e.message(), QStringLiteral("Kinnipidamise valuuta ei saa olla erinev palgaorderi valuutast"));
    }
    foreign->Cancel();
}

// Two users compute orders of the same person and month at once: the
// second is refused while the first holds the month, and once the first
// is saved the second shares the month with it.
TEST_F(PalgaOrder, TheMonthIsHeldWhileAnOrderSharesIt)
{
    auto first = newOrder(*palk, 8, 7, d(2025, 4, 10));
    fromCard(*first, card(8, 7, { { "KUUPALK", 1500 } }));
    first->ArvutaMaksud();

    std::unique_ptr<TdmTolvarMainData> other = site->openCompany(companyCode());
    ASSERT_TRUE(other->CompanyOpen);
    auto otherPalk = std::make_unique<TdmTooPalkFirma>(*other);
    auto second = newOrder(*otherPalk, 8, 7, d(2025, 4, 25));
    fromCard(*second, card(8, 7, { { "KUUPALK", 1500 } }));
    try {
        second->ArvutaMaksud();
        FAIL() << "both orders took the month";
    } catch (const EAppError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("teine palgaorder"))) << e.message().toStdString();
    }

    ASSERT_TRUE(first->Save());
    EXPECT_DOUBLE_EQ(head(*first, "MAKSUVABA_TULU"), 436);
    second->ArvutaMaksud();
    // 3,000 in the month is above the upper bound: nothing is left.
    EXPECT_DOUBLE_EQ(second->quPalgaOrdHead.FieldByName(QStringLiteral("MAKSUVABA_TULU"))->AsFloat(), -436);
    ASSERT_TRUE(second->Save());
    second.reset();
    otherPalk.reset();
    other.reset();
}

TEST_F(PalgaOrder, AChangeIsANewVersionAndTheOrderIsDeletedAndRestored)
{
    auto order = computed(9, 8, d(2025, 5, 20), 1500);
    const int first = order->PalgaOrderiHeadId;
    EXPECT_EQ(order->GetState(), 0);

    ASSERT_TRUE(order->BeginChange());
    const int second = order->PalgaOrderiHeadId;
    EXPECT_NE(second, first);
    EXPECT_EQ(order->GetState(), 3);
    EXPECT_EQ(
        value(QStringLiteral("select STATE from PALGAORDERI_HEAD where PALGAORDERI_HEAD_ID = %1").arg(first))
            .toInt(),
        4);
    // The card's row stays; a row typed on the order can be added.
    order->quPalgaOrdRead.First();
    EXPECT_THROW(order->quPalgaOrdRead.Delete(), EAppError);
    addRow(*order, "PREEMIA", 100);
    order->ArvutaMaksud();
    ASSERT_TRUE(order->Save());
    EXPECT_EQ(order->GetState(), 0);
    EXPECT_DOUBLE_EQ(head(*order, "TASUD_KOKKU"), 1600);
    EXPECT_EQ(
        value(QStringLiteral("select STATE from PALGAORDERI_HEAD where PALGAORDERI_HEAD_ID = %1").arg(first))
            .toInt(),
        1);

    // A change given up goes back to the valid version.
    ASSERT_TRUE(order->BeginChange());
    ASSERT_TRUE(order->Cancel());
    EXPECT_EQ(order->PalgaOrderiHeadId, second);
    EXPECT_EQ(value(QStringLiteral("select count(*) from PALGAORDERI_HEAD where PALGAORDERI_NR = %1")
                        .arg(int(head(*order, "PALGAORDERI_NR"))))
                  .toInt(),
        2);

    ASSERT_TRUE(order->Delete(false));
    EXPECT_EQ(order->GetState(), 2);
    ASSERT_TRUE(order->Delete(true));
    EXPECT_EQ(order->GetState(), 0);
}

// Confirming wants the payment done with its payout document and posts the
// order in the same step; an entry that cannot be made leaves the order
// unconfirmed and says why.
TEST_F(PalgaOrder, ConfirmingPostsTheOrderOrNothing)
{
    auto order = computed(9, 9, d(2025, 6, 20), 1500);
    EXPECT_FALSE(order->SetKinnitatud(true));
    EXPECT_EQ(order->ViimaneViga, QStringLiteral("Kinnitada saab vaid siis, kui makse on teostatud!"));

    // A transfer is paid from one of the company's own accounts.
    EXPECT_FALSE(
        order->SetMakseSeisund(1, false, false, d(2025, 6, 20), QStringLiteral("Pank"), QString(), 0));
    EXPECT_EQ(
        script().texts().last(), QStringLiteral("Ülekandega maksmisel vajalik määrata oma pangakonto!"));
    EXPECT_EQ(
        value(QStringLiteral("select MAKSE_SEISUND from PALGAORDERI_HEAD where PALGAORDERI_HEAD_ID = %1")
                  .arg(order->PalgaOrderiHeadId))
            .toInt(),
        0);

    // A payment in progress locks the rows, also of a new version.
    ASSERT_TRUE(
        order->SetMakseSeisund(1, true, false, d(2025, 6, 20), QStringLiteral("Kassa"), QString(), 0));
    ASSERT_TRUE(order->BeginChange());
    try {
        order->ArvutaMaksud();
        FAIL() << "recomputed while being paid";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Makse seisund 'Makse töös' ei luba ridu muuta!"));
    }
    ASSERT_TRUE(order->Cancel());

    ASSERT_TRUE(order->SetMakseSeisund(
        2, true, false, d(2025, 6, 20), QStringLiteral("Kassa"), QStringLiteral("   "), 0));
    EXPECT_FALSE(order->SetKinnitatud(true));
    EXPECT_TRUE(
        order->ViimaneViga.startsWith(QStringLiteral("Vajalik on sisestada väljamaksedokumendi andmed")));
    EXPECT_FALSE(order->SetMakseSeisund(
        2, true, false, d(2025, 6, 20), QStringLiteral("Kassa"), QStringLiteral("   "), 0));

    companySql(QStringLiteral(
        "update SETUP_PARAMS set PARAM_STR_VALUE = 'PUUDUB' where PARAM_NAME = 'PALGAORD_TEH_LIIK'"));
    ASSERT_TRUE(order->SetMakseSeisund(
        2, true, false, d(2025, 6, 20), QStringLiteral("Kassa"), QStringLiteral("KV-7"), 0));
    EXPECT_FALSE(order->SetKinnitatud(true));
    EXPECT_FALSE(order->ViimaneViga.isEmpty());
    EXPECT_NE(order->GetState(), 15);
    EXPECT_TRUE(value(QStringLiteral("select KINNITATUD from PALGAORDERI_HEAD where PALGAORDERI_HEAD_ID = %1")
                          .arg(order->PalgaOrderiHeadId))
                    .isNull());
    companySql(QStringLiteral(
        "update SETUP_PARAMS set PARAM_STR_VALUE = 'PALGAORD' where PARAM_NAME = 'PALGAORD_TEH_LIIK'"));

    ASSERT_TRUE(order->SetKinnitatud(true)) << order->ViimaneViga.toStdString();
    EXPECT_EQ(order->GetState(), 15);
    const auto entry
        = rows(QStringLiteral("select K.PARITOLU, sum(R.D_SUM), sum(R.K_SUM) from PALGAORDERI_HEAD H "
                              "join KANDE_HEAD K on K.HEAD_ID = H.KANDE_HEAD_ID join KANDE_READ R on "
                              "R.HEAD_ID = K.HEAD_ID where H.PALGAORDERI_HEAD_ID = %1 and H.KINNITATUD "
                              "is not null group by 1")
                   .arg(order->PalgaOrderiHeadId));
    ASSERT_EQ(entry.size(), 1);
    EXPECT_EQ(entry[0][0].toInt(), 52);
    // The net paid and the withheld taxes out of the wages due.
    EXPECT_DOUBLE_EQ(entry[0][1].toDouble(), 1500 - 30 - 24 - 222.20 + 30 + 24 + 222.20);
    EXPECT_DOUBLE_EQ(entry[0][2].toDouble(), entry[0][1].toDouble());
    // A confirmed order is not changed.
    EXPECT_FALSE(order->SetMakseSeisund(0, true, false, QDate(), QString(), QString(), 0));
}

// Paid and confirmed in one step, the order is written once and shows what
// the server keeps of it: its number, person and period from its insert,
// the confirmer from its update. A refused payment writes nothing; a refused
// confirmation still leaves the payment committed, unconfirmed.
TEST_F(PalgaOrder, PayingAndConfirmingAtOnceKeepsThePaymentOfARefusedConfirmation)
{
    const QDate pay = d(2025, 9, 25);
    const QString byId = QStringLiteral(" from PALGAORDERI_HEAD where PALGAORDERI_HEAD_ID = %1");
    auto order = computed(8, 13, pay, 1200);
    const QString self = byId.arg(order->PalgaOrderiHeadId);
    const auto text = [&](const char *field) {
        return order->quPalgaOrdHead.FieldByName(QLatin1String(field))->AsString().trimmed();
    };
    EXPECT_EQ(text("PALGAORDERI_NR"), value(QStringLiteral("select PALGAORDERI_NR") + self).toString());
    EXPECT_EQ(text("ISIK_KOGUNIMI"), QStringLiteral("Isik Nr8"));
    EXPECT_EQ(order->quPalgaOrdHead.FieldByName(QStringLiteral("P_PER_ALGUS"))->AsDate(), d(2025, 9, 1));
    EXPECT_FALSE(text("MADE_BY").isEmpty());
    // A typed row shows its key and its amount as stored, to four decimals.
    auto typed = newOrder(*palk, 10, 13, pay);
    addRow(*typed, "PREEMIA", 100.123456);
    ASSERT_TRUE(typed->Save());
    const auto typedRow
        = rows(QStringLiteral("select PALGAORDERI_READ_ID, SUM_VAL from PALGAORDERI_READ where "
                              "PALGAORDERI_HEAD_ID = %1")
                   .arg(typed->PalgaOrderiHeadId));
    ASSERT_EQ(typedRow.size(), 1);
    const db::DataSet &r = typed->quPalgaOrdRead;
    EXPECT_EQ(r.FieldByName(QStringLiteral("PALGAORDERI_READ_ID"))->AsInteger(), typedRow[0][0].toInt());
    EXPECT_DOUBLE_EQ(r.FieldByName(QStringLiteral("SUM_VAL"))->AsFloat(), 100.1235);
    EXPECT_DOUBLE_EQ(typedRow[0][1].toDouble(), 100.1235);
    EXPECT_EQ(typed->GetState(), 0);

    EXPECT_FALSE(
        order->SetMakseSeisund(2, false, true, pay, QStringLiteral("Pank"), QStringLiteral("P-1"), 0));
    EXPECT_EQ(
        script().texts().last(), QStringLiteral("Ülekandega maksmisel vajalik määrata oma pangakonto!"));
    EXPECT_EQ(value(QStringLiteral("select MAKSE_SEISUND") + self).toInt(), 0);
    EXPECT_FALSE(order->quPalgaOrdHead.Editing());

    companySql(QStringLiteral(
        "update SETUP_PARAMS set PARAM_STR_VALUE = 'PUUDUB' where PARAM_NAME = 'PALGAORD_TEH_LIIK'"));
    EXPECT_TRUE(
        order->SetMakseSeisund(2, true, true, pay, QStringLiteral("Kassa"), QStringLiteral("KV-9"), 0));
    companySql(QStringLiteral(
        "update SETUP_PARAMS set PARAM_STR_VALUE = 'PALGAORD' where PARAM_NAME = 'PALGAORD_TEH_LIIK'"));
    EXPECT_NE(order->GetState(), 15);
    EXPECT_FALSE(order->ViimaneViga.isEmpty());
    EXPECT_FALSE(order->quPalgaOrdHead.Editing());
    auto stored = rows(QStringLiteral("select MAKSE_SEISUND, VM_DOK_NR, KINNITATUD, KANDE_HEAD_ID") + self);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0][0].toInt(), 2);
    EXPECT_EQ(stored[0][1].toString(), QStringLiteral("KV-9"));
    EXPECT_TRUE(stored[0][2].isNull());
    EXPECT_TRUE(stored[0][3].isNull());
    EXPECT_EQ(text("VM_DOK_NR"), QStringLiteral("KV-9"));

    ASSERT_TRUE(order->SetKinnitatud(true)) << order->ViimaneViga.toStdString();
    auto other = computed(9, 13, pay, 1300);
    ASSERT_TRUE(
        other->SetMakseSeisund(2, true, true, pay, QStringLiteral("Kassa"), QStringLiteral("KV-10"), 0));
    ASSERT_EQ(other->GetState(), 15) << other->ViimaneViga.toStdString();
    stored = rows(QStringLiteral("select MAKSE_SEISUND, KINNITAJA, KANDE_HEAD_ID")
        + byId.arg(other->PalgaOrderiHeadId));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0][0].toInt(), 2);
    EXPECT_FALSE(stored[0][1].toString().trimmed().isEmpty());
    EXPECT_GT(stored[0][2].toInt(), 0);
    const db::DataSet &h = other->quPalgaOrdHead;
    EXPECT_EQ(
        h.FieldByName(QStringLiteral("KINNITAJA"))->AsString().trimmed(), stored[0][1].toString().trimmed());
    EXPECT_EQ(h.FieldByName(QStringLiteral("KANDE_HEAD_ID"))->AsInteger(), stored[0][2].toInt());
}

// A month's orders through one batch module: each shows only its own rows
// and is confirmed with an entry of its own. Outside a batch a module reads
// the pay constants anew for each order, so that a rate changed between two
// orders counts for the second.
TEST_F(PalgaOrder, ABatchPostsEachOrderOnItsOwnAndOutsideOneARateChangeCounts)
{
    const QDate pay = d(2025, 7, 25);
    const auto make = [&](TdmPalgaOrder &order, int person, double gross) {
        order.Open(true);
        order.New();
        db::DataSet &h = order.quPalgaOrdHead;
        h.FieldByName(QStringLiteral("I_K_ID"))->setAsInteger(person);
        h.FieldByName(QStringLiteral("P_PER_ID"))->setAsInteger(10);
        h.FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(QStringLiteral("EUR"));
        for (const char *f : { "DOK_KUUP", "MAKSTA_KUUP", "MAKSE_KUUP" })
            h.FieldByName(QLatin1String(f))->setAsDate(pay);
        h.Post();
        fromCard(order, card(person, 10, { { "KUUPALK", gross } }));
        EXPECT_EQ(order.quPalgaOrdRead.RecordCount(), 1);
        order.ArvutaMaksud();
        EXPECT_TRUE(order.Save());
    };

    TdmPalgaOrder batch(*palk);
    batch.KogubVead = true;
    batch.Partii = true;
    QList<int> entries;
    for (const auto &[person, gross] : { std::pair { 1, 1000.0 }, std::pair { 2, 2000.0 } }) {
        SCOPED_TRACE(person);
        make(batch, person, gross);
        EXPECT_DOUBLE_EQ(head(batch, "TASUD_KOKKU"), gross);
        ASSERT_TRUE(batch.SetMakseSeisund(
            2, true, true, pay, QStringLiteral("Kassa"), QStringLiteral("KV-B%1").arg(person), 0));
        ASSERT_EQ(batch.GetState(), 15) << batch.ViimaneViga.toStdString();
        const auto entry = rows(QStringLiteral("select H.KANDE_HEAD_ID, sum(R.D_SUM), sum(R.K_SUM) from "
                                               "PALGAORDERI_HEAD H join KANDE_READ R on R.HEAD_ID = "
                                               "H.KANDE_HEAD_ID where H.PALGAORDERI_HEAD_ID = %1 group by 1")
                                    .arg(batch.PalgaOrderiHeadId));
        ASSERT_EQ(entry.size(), 1);
        EXPECT_FALSE(entries.contains(entry[0][0].toInt()));
        entries << entry[0][0].toInt();
        EXPECT_DOUBLE_EQ(entry[0][1].toDouble(), gross);
        EXPECT_DOUBLE_EQ(entry[0][2].toDouble(), gross);
    }
    EXPECT_TRUE(batch.Vead.isEmpty()) << batch.Vead.join(QLatin1Char('\n')).toStdString();

    TdmPalgaOrder alone(*palk);
    alone.KogubVead = true;
    make(alone, 3, 1000);
    const double before = taxes(alone)[QStringLiteral("0001")];
    companySql(
        QStringLiteral("update PALGA_KONST set VAARTUS = VAARTUS + 0.01 where KONST_SYSNIMI = 'TULUMAKS'"));
    make(alone, 4, 1000);
    const double after = taxes(alone)[QStringLiteral("0001")];
    companySql(
        QStringLiteral("update PALGA_KONST set VAARTUS = VAARTUS - 0.01 where KONST_SYSNIMI = 'TULUMAKS'"));
    EXPECT_GT(before, 0);
    EXPECT_GT(after, before);
}

// A deduction entered in its register: a new one is in the base currency
// and withheld after the tax, one recipient replaces the other, a missing
// formula is refused in words with the row kept, and the next order of the
// person takes the saved deduction off the net (2,500 less 466.20 of tax
// and 2 % of the gross).
TEST_F(PalgaOrder, ADeductionEnteredInItsRegisterIsTakenOffTheNextOrder)
{
    companySql(QStringLiteral(
        "insert into PARTNER (PART_ID, NIMI, FULL_NAME) values (501, 'Ametiliit', 'Ametiliit')"));
    // The suite's own deductions were written with their keys.
    companySql(QStringLiteral("alter sequence KINNIPIDAMISED_ID_GEN restart with 100"));
    db::DataSet &kp = KinniPidamisteAndmed(*palk).quKinniPidamised;
    kp.Open();
    kp.Append();
    EXPECT_EQ(kp.FieldByName(QStringLiteral("VAL_KOOD"))->AsString().trimmed(), QStringLiteral("EUR"));
    EXPECT_EQ(kp.FieldByName(QStringLiteral("KP_ENNE_TULUMAKSU"))->AsInteger(), 0);
    kp.FieldByName(QStringLiteral("I_K_ID"))->setAsInteger(8);
    kp.FieldByName(QStringLiteral("KP_KIRJELDUS"))->setAsString(QStringLiteral("Liikmemaks"));
    kp.FieldByName(QStringLiteral("KP_ALATES"))->setAsDate(d(2026, 3, 1));

    kp.FieldByName(QStringLiteral("KP_SAAJA_I_K_ID"))->setAsInteger(9);
    kp.FieldByName(QStringLiteral("KP_SAAJA_KOGUNIMI"))->setAsString(QStringLiteral("Isik Nr9"));
    kp.FieldByName(QStringLiteral("KP_SAAJA_PART_ID"))->setAsInteger(501);
    EXPECT_TRUE(kp.FieldByName(QStringLiteral("KP_SAAJA_I_K_ID"))->IsNull());
    EXPECT_TRUE(kp.FieldByName(QStringLiteral("KP_SAAJA_KOGUNIMI"))->IsNull());
    kp.FieldByName(QStringLiteral("KP_SAAJA_I_K_ID"))->setAsInteger(9);
    EXPECT_TRUE(kp.FieldByName(QStringLiteral("KP_SAAJA_PART_ID"))->IsNull());
    kp.FieldByName(QStringLiteral("KP_SAAJA_PART_ID"))->setAsInteger(501);

    try {
        kp.Post();
        FAIL() << "a deduction without a formula was saved";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Valem on kohustuslik!"));
    }
    ASSERT_EQ(kp.State(), db::DataSetState::Insert);
    EXPECT_EQ(kp.FieldByName(QStringLiteral("KP_KIRJELDUS"))->AsString(), QStringLiteral("Liikmemaks"));
    kp.FieldByName(QStringLiteral("KP_VALEM"))->setAsString(QStringLiteral("BRUTO_SUMMA*0,02"));
    kp.Post();
    EXPECT_EQ(kp.FieldByName(QStringLiteral("KP_SAAJA_PART_NIMI"))->AsString(), QStringLiteral("Ametiliit"));
    const int id = kp.FieldByName(QStringLiteral("KINNIPIDAMISED_ID"))->AsInteger();
    // Saved at once, with the partner alone as its recipient.
    const auto stored = rows(QStringLiteral("select I_K_ID, KP_SAAJA_I_K_ID, KP_SAAJA_PART_ID from "
                                            "KINNIPIDAMISED where KINNIPIDAMISED_ID = %1")
                                 .arg(id));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0][0].toInt(), 8);
    EXPECT_TRUE(stored[0][1].isNull());
    EXPECT_EQ(stored[0][2].toInt(), 501);
    kp.Close();

    auto order = computed(8, 11, d(2026, 3, 27), 2500);
    EXPECT_TRUE(order->Vead.isEmpty()) << order->Vead.join(QLatin1Char('\n')).toStdString();
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("select SUM_VAL from PALGAORDERI_KINNIPIDAMISED where PALGAORDERI_HEAD_ID = %1 "
                             "and KINNIPIDAMISED_ID = %2")
                  .arg(order->PalgaOrderiHeadId)
                  .arg(id))
            .toDouble(),
        50);
    EXPECT_DOUBLE_EQ(head(*order, "VALJA_MAKSTA"), 1983.80);

    // The order's row names the deduction and whom it is withheld for.
    db::DataSet &withheld = order->quPalgaOrdKinnip;
    ASSERT_TRUE(withheld.Locate(QStringLiteral("KINNIPIDAMISED_ID"), id));
    EXPECT_EQ(withheld.FieldByName(QStringLiteral("KP_KIRJELDUS"))->AsString(), QStringLiteral("Liikmemaks"));
    EXPECT_EQ(
        withheld.FieldByName(QStringLiteral("KP_SAAJA_PART_NIMI"))->AsString(), QStringLiteral("Ametiliit"));
    EXPECT_TRUE(withheld.FieldByName(QStringLiteral("KP_SAAJA_KOGUNIMI"))->IsNull());

    // The choice offers the person's deductions of the payment day with
    // their receivers, the kind in words.
    for (const char *values :
        { "90, 8, 'Elatis', '2026-01-01', '2026-02-28'", "91, 8, 'Kohtutäitur', '2026-03-01', null" })
        companySql(QStringLiteral("insert into KINNIPIDAMISED (KINNIPIDAMISED_ID, I_K_ID, KP_KIRJELDUS, "
                                  "KP_ALATES, KP_KUNI, KP_VALEM, KP_ENNE_TULUMAKSU, KP_SAAJA_I_K_ID) values "
                                  "(%1, '10', 1, 9)")
                       .arg(QString::fromUtf8(values)));
    order->OpenValiKinniPidam();
    db::Query &choice = order->quValiKinniPidam;
    QStringList offered;
    for (choice.First(); !choice.Eof(); choice.Next())
        offered << QStringLiteral("%1|%2|%3|%4")
                       .arg(choice.FieldByName(QStringLiteral("KP_KIRJELDUS"))->AsString(),
                           choice.FieldByName(QStringLiteral("KP_ENNE_TULUMAKSU"))->Text(true),
                           choice.FieldByName(QStringLiteral("KP_SAAJA_KOGUNIMI"))->AsString(),
                           choice.FieldByName(QStringLiteral("KP_SAAJA_PART_NIMI"))->AsString());
    EXPECT_EQ(offered,
        QStringList(
            { QStringLiteral("Kohtutäitur|Jah|Isik Nr9|"), QStringLiteral("Liikmemaks|Ei||Ametiliit") }));
    EXPECT_FALSE(choice.FieldByName(QStringLiteral("I_K_ID"))->Visible);
    choice.Close();
    companySql(QStringLiteral("delete from KINNIPIDAMISED where KINNIPIDAMISED_ID in (90, 91)"));
}

} // namespace
} // namespace palgaordertest
