#include "common/dbcore/maindata.h"
#include "payroll/paydata/palkkonstandid.h"
#include "payroll/paydata/toopalkfirma.h"
#include "tests/support/installation/companysuite.h"

#include <memory>

namespace palkkonstandidtest
{
namespace
{

QDate d(int year, int month, int day)
{
    return QDate(year, month, day);
}

// Four persons: Mari, in the funded pension with an application for the
// tax-free income and a second card version that takes effect later; Peeter,
// a pensioner whose application asks for no tax-free income; Liisa, born on
// a leap day, with a work-capacity pension and no application; Toomas, whose
// raised pension rate has no value in the tables. The rates
// are the published ones of 2024 to 2026, the income tax of the older years
// kept in percent as the tax return's table has it.
class PalgaKonstandid : public companytest::ProgramSuite<PalgaKonstandid>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("PKON"),
            .file = QStringLiteral("pkon.fdb"),
            .row = QStringLiteral("KASUTA_PALK = 1"),
            .seed = {
                QStringLiteral("insert into ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, "
                               "TOOSUHE_ALATES, MUUDAT_JOUST_ALATES, KOG_PENS_ALATES, OSALISE_TOOAJA_MAAR, "
                               "JUHATUSE_LIIGE) values (1, 1, 1, 'Mari', 'Maasikas', '2019-01-01', "
                               "'2019-01-01', '2010-01-01', 0, 0)"),
                QStringLiteral("insert into ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, "
                               "TOOSUHE_ALATES, MUUDAT_JOUST_ALATES, KOG_PENS_ALATES, OSALISE_TOOAJA_MAAR, "
                               "JUHATUSE_LIIGE) values (1, 2, 0, 'Mari', 'Maasikas', '2019-01-01', "
                               "'2026-06-01', '2010-01-01', 0.5, 1)"),
                QStringLiteral("insert into ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, "
                               "TOOSUHE_ALATES, MUUDAT_JOUST_ALATES, PENSIONAR_ALATES) values (2, 1, 0, "
                               "'Peeter', 'Pensionär', '2019-01-01', '2019-01-01', '2019-01-01')"),
                QStringLiteral("insert into ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, "
                               "TOOSUHE_ALATES, TOOSUHTE_LOPP, MUUDAT_JOUST_ALATES, SYNNIAEG) values (3, 1, "
                               "0, 'Liisa', 'Liblikas', '2024-03-05', '2024-03-20', '2024-03-05', "
                               "'2000-02-29')"),
                QStringLiteral("insert into ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, "
                               "TOOSUHE_ALATES, MUUDAT_JOUST_ALATES, KOG_PENS_ALATES, KOG_PENS_ERI_2) values "
                               "(4, 1, 0, 'Toomas', 'Tamm', '2019-01-01', '2019-01-01', '2010-01-01', 1)"),
                QStringLiteral("insert into ISIKU_MV_TULU (I_K_ID, ALATES_KUUP) values (1, '2014-01-01')"),
                QStringLiteral("insert into ISIKU_MV_TULU (I_K_ID, ALATES_KUUP) values (4, '2014-01-01')"),
                QStringLiteral("insert into ISIKU_MV_TULU (I_K_ID, ALATES_KUUP, MAX_MV_TULU) values (2, "
                               "'2014-01-01', 0)"),
                QStringLiteral("insert into ISIK_TOOVOIMETUS_PENS (I_K_ID, ALATES_KUUP) values (3, "
                               "'2020-01-01')"),
                QStringLiteral("insert into PALGA_KONST (PALGA_KONST_ID, KONST_SYSNIMI, KEHTIV_ALATES, "
                               "VAARTUS, VAL_KOOD) values (1, 'KUUPALK', '2025-01-01', 1800, 'EUR')"),
                QStringLiteral("insert into PALGA_KONST (PALGA_KONST_ID, KONST_SYSNIMI, KEHTIV_ALATES, "
                               "VAARTUS, VAL_KOOD) values (2, 'KUUPALK', '2026-01-02', 1900, 'EUR')"),
            } });
        struct Constant {
            const char *code, *from, *value;
        };
        const Constant constants[] = {
            { "TULUMAKSU_MAAR", "2014-01-01", "20" },
            { "TULUMAKSU_MAAR", "2025-01-01", "0.22" },
            { "TOOTUS_K_M_ISIK", "2014-01-01", "0.016" },
            { "KOGUM_PENS_MAAR", "2014-01-01", "0.02" },
            { "AASTA_TMV_MIN", "2014-01-01", "1848" },
            { "AASTA_TMV_MIN", "2018-01-01", "6000" },
            { "AASTA_TMV_MIN", "2024-01-01", "7848" },
            { "AASTA_TMV_MIN", "2026-01-01", "8400" },
            { "AASTA_TMV_VAH", "2018-01-01", "14400" },
            { "AASTA_TMV_NULL", "2018-01-01", "25200" },
            // 2026: the full amount for every income.
            { "AASTA_TMV_VAH", "2026-01-01", "100000000" },
            { "AASTA_TMV_NULL", "2026-01-01", "200000000" },
            // Broken years: an empty lower bound, then a step without width.
            { "AASTA_TMV_VAH", "2030-01-01", "NULL" },
            { "AASTA_TMV_VAH", "2031-01-01", "25200" },
            { "AASTA_TMV_NULL", "2031-01-01", "25200" },
        };
        for (const Constant &c : constants)
            commonSql(
                QStringLiteral("insert into MAKSU_KONSTANDID (MAKSU_KONST_KOOD, KEHTIV_ALATES, VAARTUS) "
                               "values ('%1', '%2', %3)")
                    .arg(QLatin1String(c.code), QLatin1String(c.from), QLatin1String(c.value)));
        commonSql(QStringLiteral("insert into TOOTASU_LIIGID_TSD (TOOTASU_LIIGID_TSD_KOOD, "
                                 "TOOTASU_LIIGID_TSD_NIMI) values ('10', 'Töötasu')"));
        commonSql(QStringLiteral("insert into TOOTASU_LIIGID_TSD (TOOTASU_LIIGID_TSD_KOOD, "
                                 "TOOTASU_LIIGID_TSD_NIMI) values ('99', 'Maksuvaba')"));
        for (const char *tax : { "0001", "0003", "0004", "0005" })
            commonSql(
                QStringLiteral("insert into TTL_TSD_ML (TOOTASU_LIIGID_TSD_KOOD, ML_KOOD) values ('10', "
                               "'%1')")
                    .arg(QLatin1String(tax)));
        commonSql(QStringLiteral("insert into TTL_TSD_ML (TOOTASU_LIIGID_TSD_KOOD, ML_KOOD) values ('99', "
                                 "'0003')"));
        commonSql(QStringLiteral("insert into TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_KOOD, TOOTASU_LIIGID_NIMI, "
                                 "TOOTASU_LIIGID_TSD_KOOD) values ('KUUPALK', 'Kuupalk', '10')"));
        commonSql(QStringLiteral("insert into TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_KOOD, TOOTASU_LIIGID_NIMI, "
                                 "TOOTASU_LIIGID_TSD_KOOD) values ('HYVITIS', 'Hüvitis', '99')"));
    }

protected:
    void opened() override
    {
        companytest::ProgramSuite<PalgaKonstandid>::opened();
        palk = std::make_unique<TdmTooPalkFirma>(*dm);
        k = std::make_unique<TPalgaKonstandid>(*palk);
    }
    void closing() override
    {
        k.reset();
        palk.reset();
        companytest::ProgramSuite<PalgaKonstandid>::closing();
    }

    double gross(int person, const QDate &day, double net, double earlier = 0, double *taxFree = nullptr,
        const char *kind = "KUUPALK")
    {
        TBrutoNetostTulemus result;
        const double value = k->ArvutaBrutoNetost(person, day, earlier, result, QLatin1String(kind), net);
        if (taxFree) *taxFree = result.MaksuvabaTulu;
        return value;
    }
    QString failure(const std::function<void()> &run)
    {
        try {
            run();
        } catch (const EAppError &e) {
            return e.message();
        }
        return QStringLiteral("no error");
    }

    std::unique_ptr<TdmTooPalkFirma> palk;
    std::unique_ptr<TPalgaKonstandid> k;
};

// The Tax and Customs Board's figures: each month's net gives back its gross
// and the tax-free income that pay used, to the cent the pay order gives
// that gross. By hand, 2025 (Mari withholds 1.6 % and 2 %, each rounded on
// its own; 654 a month up to 1,200, falling to nothing at 2,100):
// - 1,850.00: 29.60 + 37.00 withheld, base 1,783.40; allowance
//   654 - 650 * 654 / 900 = 181.666... = 181.67; tax 22 % of 1,601.73 =
//   352.38; net 1,431.02. Solving the net back for the allowance gives
//   181.66503, which a rounding through four decimals made 181.66.
// - 1,200.90: 19.21 + 24.02, base 1,157.67; allowance 654 - 0.654 =
//   653.346 = 653.35; tax of 504.32 = 110.95; net 1,046.72.
// - 500.42: 8.01 + 10.01, base 482.40, the whole base tax free; net 482.40.
//   482.40 / 0.964 = 500.41 would withhold the same 18.02 and leave 482.39.
TEST_F(PalgaKonstandid, NetGivesBackThePublishedGross)
{
    struct Case {
        QDate day;
        double net, gross, taxFree;
    };
    const Case cases[] = {
        { d(2024, 1, 31), 763.18, 820.00, 654.00 },
        { d(2025, 1, 31), 1223.80, 1500.00, 436.00 },
        { d(2025, 1, 31), 1431.02, 1850.00, 181.67 },
        { d(2025, 1, 31), 1046.72, 1200.90, 653.35 },
        { d(2025, 1, 31), 482.40, 500.42, 482.40 },
        { d(2026, 1, 31), 2033.80, 2500.00, 700.00 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        double taxFree = -1;
        EXPECT_DOUBLE_EQ(gross(1, c.day, c.net, 0, &taxFree), c.gross);
        EXPECT_DOUBLE_EQ(taxFree, c.taxFree);
    }
}

TEST_F(PalgaKonstandid, NetToGrossFollowsThePersonAndTheYear)
{
    double taxFree = -1;
    // A pensioner pays no unemployment insurance, and an application with
    // a maximum of 0 leaves no tax-free income: 800 / 0.78.
    EXPECT_DOUBLE_EQ(gross(2, d(2025, 3, 31), 780, 0, &taxFree), 1000.00);
    EXPECT_DOUBLE_EQ(taxFree, 0);
    // Without an application no tax-free income either; a pay kind without
    // income tax only grosses up the insurance.
    EXPECT_DOUBLE_EQ(gross(3, d(2025, 3, 31), 984, 0, &taxFree, "HYVITIS"), 1000.00);
    EXPECT_DOUBLE_EQ(taxFree, 0);
    // Before 2018 the full tax-free income goes to the first payment, an
    // earlier one of the month leaves none: 154 is taken tax free, the rest
    // grossed up by the 20 % tax and the 3.6 % withheld before it.
    EXPECT_DOUBLE_EQ(gross(1, d(2017, 5, 31), 500, 0, &taxFree), 608.40);
    EXPECT_DOUBLE_EQ(taxFree, 154);
    EXPECT_DOUBLE_EQ(gross(1, d(2017, 5, 31), 500, 300, &taxFree), 648.34);
    EXPECT_DOUBLE_EQ(taxFree, 0);
    // From 2018 the second payment of the month gets what the first left:
    // the whole month's 1,223.80 allows 436, the first 200 took 200.
    EXPECT_DOUBLE_EQ(gross(1, d(2025, 1, 31), 1023.80, 200, &taxFree), 1292.53);
    EXPECT_DOUBLE_EQ(taxFree, 236);

    EXPECT_EQ(failure([&] { gross(1, d(2013, 12, 31), 500); }), QStringLiteral("Not supported"));
}

// A missing or unusable value stops the computation with the person, the
// constant and the day named, never a quiet 0 or a division by zero.
TEST_F(PalgaKonstandid, MissingOrBrokenValuesNameThePersonTheConstantAndTheDay)
{
    struct Case {
        const char *what;
        std::function<void()> run;
        QString message;
    };
    const Case cases[] = {
        { "no raised pension rate", [&] { gross(4, d(2025, 1, 31), 500); },
            QStringLiteral("Ei leia '31.01.2025' maksumäära 'KOGUM_P_M_ERI_2' (isik 4 Toomas Tamm)") },
        { "empty lower bound", [&] { gross(1, d(2030, 2, 1), 500); },
            QStringLiteral(
                "Maksumäär 'AASTA_TMV_VAH' on kuupäeval 01.02.2030 määramata (isik 1 Mari Maasikas)") },
        { "step without width", [&] { gross(1, d(2031, 2, 1), 500); },
            QStringLiteral("Maksuvaba tulu kahanemise ülempiir 'AASTA_TMV_NULL' võrdub alampiiriga "
                           "'AASTA_TMV_VAH' kuupäeval 01.02.2031 (isik 1 Mari Maasikas)") },
        { "no pay constant yet",
            [&] { k->GetPalgaKonst(QStringLiteral("KUUPALK"), nullptr, {}, d(2024, 12, 31), 2); },
            QStringLiteral("Ei leia '31.12.2024' palgamäära 'KUUPALK' (isik 2 Peeter Pensionär)") },
        { "no card valid yet",
            [&] {
                TIsikuKaardiData c;
                k->GetOnResident(3, c, d(2024, 3, 4));
            },
            QStringLiteral("Ei leia kehtivat isikukaarti: ID 3, kuupäev 04.03.2024") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(failure(c.run), c.message);
    }
    // Asked without a found flag a missing tax constant is 0 by design.
    EXPECT_EQ(k->GetMaksuMaar(QStringLiteral("KOGUM_P_M_ERI_2"), nullptr, {}, d(2025, 1, 31)), 0);
    bool found = true;
    EXPECT_THROW(
        k->GetMaksuMaar(QStringLiteral("KOGUM_P_M_ERI_2"), &found, {}, d(2025, 1, 31)), EPalgaKonstViga);
    EXPECT_FALSE(found);
}

// One person's broken month does not stop the others'.
TEST_F(PalgaKonstandid, ABatchKeepsEachPersonsErrorAndGoesOn)
{
    QList<TBrutoNetostSoov> wishes(3);
    wishes[0] = { 1, d(2030, 2, 1), QStringLiteral("KUUPALK"), 500 };
    wishes[1] = { 1, d(2026, 1, 31), QStringLiteral("KUUPALK"), 2033.80 };
    wishes[2] = { 4, d(2025, 1, 31), QStringLiteral("KUUPALK"), 500 };
    const QList<TIsikuViga> errors = ArvutaBrutoNetostKoigile(*k, wishes);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[0].IKId, 1);
    EXPECT_EQ(errors[0].Nimi, QStringLiteral("1 Mari Maasikas"));
    EXPECT_TRUE(errors[0].Tekst.contains(QLatin1String("AASTA_TMV_VAH")));
    EXPECT_EQ(errors[1].IKId, 4);
    EXPECT_TRUE(errors[1].Tekst.contains(QLatin1String("KOGUM_P_M_ERI_2"))) << errors[1].Tekst.toStdString();
    EXPECT_FALSE(wishes[0].Arvutatud);
    EXPECT_TRUE(wishes[1].Arvutatud);
    EXPECT_DOUBLE_EQ(wishes[1].Bruto, 2500.00);
    EXPECT_FALSE(wishes[2].Arvutatud);
}

TEST_F(PalgaKonstandid, PayConstantsAreTheNewestValidAtTheDay)
{
    EXPECT_EQ(k->GetPalgaKonst(QStringLiteral("KUUPALK"), nullptr, {}, d(2026, 1, 1)), 1800);
    EXPECT_EQ(k->GetPalgaKonst(QStringLiteral("KUUPALK"), nullptr, {}, d(2026, 1, 2)), 1900);
}

// A batch that asked many persons' cards at one day reads everyone's at
// once: each answer is still the version in force at that day, and a person
// without one then gets the error the statement of their own gives.
TEST_F(PalgaKonstandid, ABatchReadingEveryCardAtADayAnswersAsEachCardAlone)
{
    struct Case {
        int person;
        QDate day;
        double partTime;
        int board;
    };
    const Case cases[] = {
        { 1, d(2026, 5, 31), 1, 0 },
        { 1, d(2026, 6, 1), 0.5, 1 },
        { 2, d(2026, 6, 1), 1, 0 },
        { 4, d(2026, 6, 1), 1, 0 },
        { 1, d(2020, 1, 1), 1, 0 },
        { 2, d(2020, 1, 1), 1, 0 },
    };
    const QString alone = failure([&] {
        TIsikuKaardiData c;
        k->GetTooajaMaar(3, c, d(2020, 1, 1));
    });
    k->setPuhverdab(true);
    for (int round = 0; round < 12; ++round)
        for (const Case &t : cases) {
            SCOPED_TRACE(
                QStringLiteral("%1 %2 %3").arg(round).arg(t.person).arg(t.day.toString()).toStdString());
            TIsikuKaardiData c;
            EXPECT_EQ(k->GetTooajaMaar(t.person, c, t.day), t.partTime);
            TIsikuKaardiData other;
            EXPECT_EQ(k->GetJuhatuseLiige(t.person, other, t.day), t.board);
        }
    EXPECT_EQ(failure([&] {
        TIsikuKaardiData c;
        k->GetTooajaMaar(3, c, d(2020, 1, 1));
    }),
        alone);
    EXPECT_TRUE(alone.contains(QStringLiteral("Ei leia kehtivat isikukaarti"))) << alone.toStdString();
    k->setPuhverdab(false);
}

TEST_F(PalgaKonstandid, TheCardIsReadAsItStoodAtTheDay)
{
    TIsikuKaardiData c;
    c.Reset();
    // The second version takes effect only in June.
    EXPECT_EQ(k->GetTooajaMaar(1, c, d(2026, 5, 31)), 1); // 0 on the card reads as full time
    EXPECT_EQ(k->GetJuhatuseLiige(1, c, d(2026, 5, 31)), 0);
    EXPECT_EQ(k->GetTooajaMaar(1, c, d(2026, 6, 1)), 0.5);
    EXPECT_EQ(k->GetJuhatuseLiige(1, c, d(2026, 6, 1)), 1);
    EXPECT_EQ(k->GetKogumPension(1, c, d(2026, 6, 1)), 1);
    EXPECT_EQ(k->GetOnPensionar(2, c, d(2026, 6, 1)), 1);
    EXPECT_EQ(k->GetKogumPension(2, c, d(2026, 6, 1)), 0);
    // No person: zeroes, no error.
    EXPECT_EQ(k->GetOnResident(0, c, d(2026, 6, 1)), 0);

    // Born on 29 February 2000: 24 completed years count as 25 from the
    // 28th in a common year.
    EXPECT_EQ(k->GetIsikuVanus(3, c, d(2025, 2, 27)), 25);
    EXPECT_EQ(k->GetIsikuVanus(3, c, d(2025, 2, 28)), 26);
    EXPECT_EQ(k->GetIsikuVanus(3, c, d(2024, 2, 28)), 24);
    EXPECT_EQ(k->GetIsikuVanus(3, c, d(2024, 2, 29)), 25);

    // An open pension over the whole period, cut by the employment: 5 to
    // 20 March is 16 days of 31.
    EXPECT_DOUBLE_EQ(k->GetToovoimetPensOsa(3, c, d(2024, 3, 31), d(2024, 3, 1)), 16.0 / 31);
    EXPECT_DOUBLE_EQ(k->GetToovoimetPensOsa(3, c, d(2024, 2, 29), d(2024, 2, 1)), 0);
    // Income-tax steps are for companies regulated abroad only.
    bool found = false;
    EXPECT_EQ(k->GetIsikuTmMaar(1, c, &found, QStringLiteral("1"), d(2026, 6, 1)), 0);
    EXPECT_FALSE(found);
}

} // namespace
} // namespace palkkonstandidtest
