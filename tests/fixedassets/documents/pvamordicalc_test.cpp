#include "fixedassets/documents/pvamordicalc.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/pvsuite.h"

#include <cmath>
#include <map>

namespace pvamordicalctest
{
namespace
{

// Assets acquired on 17.03.2026 for 12,000.00 at 20 % a year, each by the
// principle its acquisition names: the yearly one counts days of the year,
// the monthly one days of the month; RESIDUAL keeps 2,000.00; the last two
// principles cannot be computed.
QStringList seed()
{
    QStringList sql = {
        "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, TEH_LIIK_KASUTUS) VALUES ('PVSOET', 'Soetus', "
        "1)",
        "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, TEH_LIIK_KASUTUS) VALUES ('PVAM', 'Amort', 4)",
        "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, TEH_LIIK_KASUTUS) VALUES ('PVYH', "
        "'Ümberhindlus', 2)",
        "INSERT INTO AMORDI_POHIMOTE (AP_KOOD, AP_NIMI, AP_VALEM, RES_KULU_SISEST) VALUES ('KASUTUS', "
        "'Kasutus', '(SOETUSMAKSUMUS-EELDATAV_JAAK_VAARTUS)*RESURSI_KOGUS_PER/KOGURESURSS', 1)",
        "INSERT INTO AMORDI_POHIMOTE (AP_KOOD, AP_NIMI, AP_VALEM) VALUES ('AASTA', 'Aasta päevad', "
        "'SOETUSMAKSUMUS*AMORDI_MAAR/100*PAEVI_ARVUTUSES/PAEVI_AASTAS')",
        "INSERT INTO AMORDI_POHIMOTE (AP_KOOD, AP_NIMI, AP_VALEM) VALUES ('KUU', 'Kuu päevad', "
        "'SOETUSMAKSUMUS*AMORDI_MAAR/100/12*PAEVI_ARVUTUSES/PAEVI_AMORDI_PER')",
        "INSERT INTO AMORDI_POHIMOTE (AP_KOOD, AP_NIMI, AP_VALEM) VALUES ('NULL', 'Nulliga', "
        "'SOETUSMAKSUMUS/(PAEVI_AASTAS-365)')",
        "INSERT INTO AMORDI_POHIMOTE (AP_KOOD, AP_NIMI, AP_VALEM) VALUES ('TUNDMATU', 'Tundmatu', "
        "'SOETUSMAKSUMUS*KAHJU')",
        "INSERT INTO POHIVARA_GRUPP (PV_GRUPP_KOOD, PV_GRUPP_NIMI, AP_KOOD) VALUES ('MASIN', 'Masinad', "
        "'KUU')",
    };
    const struct {
        int id;
        const char *ap;
        int residual;
    } assets[] = { { 1, "AASTA", 0 }, { 2, "KUU", 0 }, { 3, "KUU", 2000 }, { 4, "NULL", 0 },
        { 5, "TUNDMATU", 0 }, { 6, "KUU", 0 }, { 7, "KASUTUS", 0 } };
    for (const auto &a : assets)
        sql << pvtest::acquiredAsset(a.id, QStringLiteral("MASIN"), QLatin1String(a.ap), a.residual);
    // Asset 6 is revalued to a residual of 6,000.00 on 1.07.2026; asset 7
    // has 1,000 units to use.
    sql << "INSERT INTO PV_AKT_HEAD (PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, PV_ID, TEH_LIIK_KOOD) "
           "VALUES (16, '2026-07-01', 2, 6, 'PVYH')"
        << "INSERT INTO PV_AKT_READ (PV_AKT_READ_ID, PV_AKT_HEAD_ID, PV_KOMP_ID, JAAKVAARTUS) VALUES (16, "
           "16, 6, 6000)"
        << "UPDATE PV_AKT_READ SET KOGURESURSS = 1000 WHERE PV_AKT_READ_ID = 7";
    return sql;
}

class PvAmordiCalc : public pvtest::PvSuite<PvAmordiCalc>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("PVA"), .file = QStringLiteral("pva.fdb"), .seed = seed() });
    }

protected:
    // A forecast of one asset month by month from its acquisition, as the
    // reports make it, until an interval fails or nothing is left: the
    // cents of each month, by its last day.
    std::map<QDate, double> forecast(int pvId, QString *error = nullptr)
    {
        const QDate start(2026, 3, 17);
        TdmPvAmordiCalc calc(*pv, start.addDays(-1), QString(), false, pvId, pvId);
        std::map<QDate, double> months;
        for (QDate ps(2026, 3, 1); ps.year() < 2040; ps = ps.addMonths(1)) {
            const QDate pe = ps.addDays(ps.daysInMonth() - 1);
            const QDate s = qMax(ps, start);
            EXPECT_TRUE(calc.AlustaPerioodi(pe, s));
            double teg = 0, kogus = 0;
            const std::optional<double> amount = calc.ArvutaAmort(
                pvId, calc.GetAmordiValemJaResurss() != 0, 0, QDate(), start, pe, ps, pe, s, teg, kogus);
            if (!amount) {
                if (error) *error = calc.Viga();
                break;
            }
            if (*amount == 0) break;
            // Every amount is whole cents.
            EXPECT_EQ(std::round(*amount * 100), *amount * 100) << pe.toString(Qt::ISODate).toStdString();
            calc.LisaAmort(pvId, 0, 0, teg, kogus, *amount);
            calc.LopetaPerioodi();
            months[pe] = *amount;
        }
        return months;
    }
    static double cents(double x) { return std::round(x * 100) / 100; }
    // A year of 12,000.00 at 20 % by the days of the year: each month's
    // amount rounded on its own.
    static double paevadeAasta(int year)
    {
        double sum = 0;
        for (int m = 1; m <= 12; ++m)
            sum += cents(12000 * 0.20 * QDate(year, m, 1).daysInMonth() / QDate(year, 1, 1).daysInYear());
        return cents(sum);
    }
};

// Straight-line depreciation computed here apart from the principle: the
// first month by its days, every month rounded on its own (a full year of
// the day formula is its twelve months' cents, 2,400.03 in a year of 365
// days, of the month formula 2,400.00), and 12,000.00 to the cent over the
// asset's life, whether the formula counts days of the year or of the
// month; an expected residual is where the depreciation stops.
TEST_F(PvAmordiCalc, StraightLineAddsUpToTheCostToTheCentOverTheLife)
{
    const struct {
        int pvId;
        double first; // 17. to 31.03.2026
        double total;
        QDate last;
    } cases[] = {
        { 1, cents(12000 * 0.20 * 15 / 365), 12000, QDate(2031, 3, 31) },
        { 2, cents(12000 * 0.20 / 12 * 15 / 31), 12000, QDate(2031, 3, 31) },
        { 3, cents(12000 * 0.20 / 12 * 15 / 31), 10000, QDate(2030, 5, 31) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pvId);
        const std::map<QDate, double> months = forecast(c.pvId);
        ASSERT_FALSE(months.empty());
        EXPECT_EQ(months.begin()->first, QDate(2026, 3, 31));
        EXPECT_DOUBLE_EQ(months.begin()->second, c.first);
        std::map<int, double> years;
        double total = 0;
        for (const auto &[day, amount] : months) {
            years[day.year()] += amount;
            total += amount;
        }
        EXPECT_EQ(cents(total), c.total);
        EXPECT_EQ(months.rbegin()->first, c.last);
        for (int year = 2027; year < c.last.year(); ++year)
            EXPECT_EQ(cents(years[year]), c.pvId == 1 ? paevadeAasta(year) : 2400.00) << year;
    }
    EXPECT_EQ(paevadeAasta(2027), 2400.03);
    EXPECT_EQ(paevadeAasta(2028), 2400.00);
    // The month formula takes whole months of 200.00; the last one what is left.
    const std::map<QDate, double> kuu = forecast(2);
    EXPECT_EQ(kuu.at(QDate(2027, 2, 28)), 200.00);
    EXPECT_EQ(cents(kuu.at(QDate(2031, 3, 31))), cents(12000 - cents(200.0 * 15 / 31) - 59 * 200));
    // Residual 2,000.00: 10,000.00 = 96.77 + 49 * 200 + 103.23, the last month takes the rest.
    EXPECT_EQ(cents(forecast(3).at(QDate(2030, 5, 31))), cents(10000 - cents(200.0 * 15 / 31) - 49 * 200));
}

// A revaluation inside the forecast replaces the residual from its day: what
// was taken off before it no longer counts, and the asset stops when the
// new residual is used up.
TEST_F(PvAmordiCalc, ARevaluationChangesTheBaseFromItsDay)
{
    const std::map<QDate, double> months = forecast(6);
    double before = 0, after = 0;
    for (const auto &[day, amount] : months)
        (day < QDate(2026, 7, 1) ? before : after) += amount;
    EXPECT_EQ(cents(before), cents(200.0 * 15 / 31) + 3 * 200);
    EXPECT_EQ(cents(after), 6000.00);
    EXPECT_EQ(months.rbegin()->first, QDate(2028, 12, 31));
}

// By usage: the month's usage counts against the units left, and what it
// is over them is used but not depreciated.
TEST_F(PvAmordiCalc, UsageIsCappedByTheUnitsLeft)
{
    TdmPvAmordiCalc calc(*pv, QDate(2026, 3, 31), QString(), false, 7, 7);
    const struct {
        int month;
        double usage, amount, counted;
    } cases[] = { { 4, 300, 3600, 300 }, { 5, 900, 8400, 700 }, { 6, 100, 0, 0 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.month);
        const QDate ps(2026, c.month, 1), pe = ps.addDays(ps.daysInMonth() - 1);
        ASSERT_TRUE(calc.AlustaPerioodi(pe, ps));
        EXPECT_EQ(calc.GetAmordiValemJaResurss(), 1);
        double teg = 0, kogus = 0;
        const std::optional<double> amount
            = calc.ArvutaAmort(7, true, c.usage, QDate(), QDate(2026, 3, 17), pe, ps, pe, ps, teg, kogus);
        ASSERT_TRUE(amount) << calc.Viga().toStdString();
        EXPECT_EQ(*amount, c.amount);
        EXPECT_EQ(teg, c.usage);
        EXPECT_EQ(kogus, c.counted);
        calc.LisaAmort(7, 0, 0, teg, kogus, *amount);
        calc.LopetaPerioodi();
    }
    EXPECT_EQ(calc.ArvutatudRaha(), 12000.00);
    EXPECT_EQ(calc.JaakPeale(), 0.0);
    EXPECT_EQ(calc.ViimaneAmortKuup(), QDate(2026, 5, 31));
}

// A formula that cannot be computed gives no amount and a reason for the
// caller's list - a division by zero as much as an unknown name - and never
// a box of its own.
TEST_F(PvAmordiCalc, AFormulaErrorIsReturnedNeverCountedAsZero)
{
    const struct {
        int pvId;
        const char *reason;
        const char *formula;
    } cases[] = {
        { 4, "Divide by zero", "SOETUSMAKSUMUS/(PAEVI_AASTAS-365)" },
        { 5, "KAHJU", "SOETUSMAKSUMUS*KAHJU" },
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_TRUE(forecast(c.pvId, &error).empty());
        EXPECT_TRUE(error.startsWith(QStringLiteral("Viga valemi arvutamisel:\n"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        EXPECT_TRUE(error.endsWith(QStringLiteral("\n\nValem:\n") + QLatin1String(c.formula)))
            << error.toStdString();
    }
    EXPECT_TRUE((*boxes)->texts().isEmpty());
}

// Meter readings as the usage window stores them: a reading without a start
// reading of its own goes on from the asset's previous end reading - the
// latest day, then the smaller id on the same day - and a deleted reading
// stays in the table but is nobody's previous reading any more.
TEST_F(PvAmordiCalc, AReadingGoesOnFromThePreviousOneThatIsNotDeleted)
{
    db::Query &rk = pv->quPvResursiKasutus;
    rk.Open();
    const struct {
        QDate day;
        double end;
    } readings[] = { { { 2026, 1, 31 }, 1000 }, { { 2026, 2, 28 }, 1350 }, { { 2026, 2, 28 }, 1400 },
        { { 2026, 3, 31 }, 1500 } };
    QList<int> ids;
    for (const auto &r : readings) {
        rk.Append();
        rk.FieldByName(QStringLiteral("PV_ID"))->setAsInteger(2);
        rk.FieldByName(QStringLiteral("PV_RK_KUUP"))->setAsDate(r.day);
        rk.FieldByName(QStringLiteral("PV_RK_LOPPSEIS"))->setAsFloat(r.end);
        rk.Post();
        ids << rk.FieldByName(QStringLiteral("PV_RK_ID"))->AsInteger();
        ASSERT_GT(ids.last(), 0);
    }
    // The list's previous readings, by the readings' order.
    auto previous = [&] {
        QStringList out;
        rk.Close();
        rk.Open();
        for (rk.First(); !rk.Eof(); rk.Next())
            out << rk.FieldByName(QStringLiteral("PV_RK_ALGSEIS_EEL"))->AsString();
        return out.join(QLatin1Char(' '));
    };
    EXPECT_EQ(previous(), QStringLiteral(" 1000 1350 1400"));

    ASSERT_TRUE(rk.Locate(QStringLiteral("PV_RK_ID"), ids[2]));
    rk.Delete();
    EXPECT_EQ(previous(), QStringLiteral(" 1000 1350"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PV_RESURSI_KASUTUS WHERE DELETED IS NOT NULL AND "
                                   "DELETED_BY IS NOT NULL AND PV_RK_ID = %1")
                        .arg(ids[2]))
                  .toInt(),
        1);

    // A changed reading keeps its id.
    ASSERT_TRUE(rk.Locate(QStringLiteral("PV_RK_ID"), ids[1]));
    rk.Edit();
    rk.FieldByName(QStringLiteral("PV_RK_LOPPSEIS"))->setAsFloat(1300);
    rk.Post();
    EXPECT_EQ(previous(), QStringLiteral(" 1000 1300"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PV_RESURSI_KASUTUS")).toInt(), 4);
}

// The fixed-asset lock closes the readings on or before its day whoever
// writes, a deletion included.
TEST_F(PvAmordiCalc, TheLockClosesTheReadingsOfItsPeriod)
{
    pendingSql(QStringLiteral("INSERT INTO PV_RESURSI_KASUTUS (PV_RK_ID, PV_ID, PV_RK_KUUP, PV_RK_LOPPSEIS) "
                              "VALUES (-1, 2, '2026-01-31', 10)"));
    pendingSql(QStringLiteral("EXECUTE PROCEDURE PERIOODI_LUKK_INS_UPD 3, '2026-01-31'"));
    for (const QString &sql :
        { QStringLiteral("EXECUTE PROCEDURE PV_RESURSI_KASUTUS_INS_UPD(NULL, 2, '2026-01-15', NULL, 5, NULL, "
                         "NULL, NULL)"),
            QStringLiteral(
                "UPDATE PV_RESURSI_KASUTUS SET DELETED = CURRENT_TIMESTAMP WHERE PV_RK_ID = -1") }) {
        try {
            pendingSql(sql);
            ADD_FAILURE() << "written into a locked period: " << sql.toStdString();
        } catch (const std::exception &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(
                QStringLiteral("Periood kuni 31.01.2026 on lukustatud!")))
                << e.what();
        }
    }
    pendingSql(QStringLiteral(
        "EXECUTE PROCEDURE PV_RESURSI_KASUTUS_INS_UPD(NULL, 2, '2026-02-01', NULL, 5, NULL, NULL, NULL)"));
}

// Day counts of an interval and the usage that falls on it.
TEST(PvAmordiPaevad, CountsTheIntervalThePeriodAndTheYear)
{
    const struct {
        QDate s, t, ps, pe, algus, kuni;
        int arvutuses, amordiPer, aastas;
        double perioodiKogus, kogus;
    } cases[] = {
        // A whole January; a leap year's interval.
        { { 2026, 1, 1 }, { 2026, 1, 31 }, { 2026, 1, 1 }, { 2026, 1, 31 }, {}, {}, 31, 31, 365, 0, 0 },
        { { 2028, 2, 1 }, { 2028, 2, 29 }, { 2028, 2, 1 }, { 2028, 2, 29 }, {}, {}, 29, 29, 366, 0, 0 },
        // Starting on the 11th of a 30-day month: the month's 300 units fall on its 20 days.
        { { 2026, 4, 11 }, { 2026, 4, 30 }, { 2026, 4, 1 }, { 2026, 4, 30 }, { 2026, 4, 11 }, {}, 20, 30, 365,
            300, 300 },
        // Leaving the register on the 10th: the usage falls on the first ten days.
        { { 2026, 4, 1 }, { 2026, 4, 5 }, { 2026, 4, 1 }, { 2026, 4, 30 }, {}, { 2026, 4, 10 }, 5, 30, 365,
            100, 50 },
        // No day of the period depreciates: nothing to spread.
        { { 2026, 4, 1 }, { 2026, 4, 30 }, { 2026, 4, 1 }, { 2026, 4, 30 }, { 2026, 5, 1 }, {}, 30, 30, 365,
            90, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.s.toString(Qt::ISODate).toStdString());
        const TPvAmordiPaevad p = TPvAmordiPaevad::Arvuta(c.s, c.t, c.ps, c.pe, c.algus, c.kuni);
        EXPECT_EQ(p.arvutuses, c.arvutuses);
        EXPECT_EQ(p.amordiPer, c.amordiPer);
        EXPECT_EQ(p.aastas, c.aastas);
        EXPECT_DOUBLE_EQ(p.ResursiKogus(c.perioodiKogus), c.kogus);
    }
}

} // namespace
} // namespace pvamordicalctest
