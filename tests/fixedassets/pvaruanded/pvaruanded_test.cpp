/*
 * Runs the asset reports, their parameter dialogs and the window of meter readings against a
 * company database seeded with eight assets, and compares the rows with amounts worked out by
 * hand. The seed puts the components in differing states of stored depreciation, so that one run
 * of a report covers several cases. The tests share its ids, days and amounts, and a changed seed
 * line can change what several of them expect. The fixture opens two data modules, and rows()
 * turns a finished report into a map by component. The last test needs no database, as it only
 * reads generated SQL.
 */
#include "common/masterdata/ladumaindata.h"
#include "common/shell/owncontrols.h"
#include "fixedassets/pvaruanded/pvamortper.h"
#include "fixedassets/pvaruanded/pvkomplist.h"
#include "fixedassets/pvaruanded/pvresursid.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "platform/db/field.h"
#include "tests/support/installation/companysuite.h"

#include <QCheckBox>
#include <QMap>
#include <cmath>

namespace pvaruandedtest
{
namespace
{

// Six assets of 12,000.00 at 20 % a year by the days of the year, acquired
// on 1.03.2026 (the last on 16.04.2026). 1 has its depreciation stored up
// to 30.04, 2 and 3 up to 31.03, but 3 has acts changed since; 4 is written
// off on 15.04, 5 on 14.04.
QStringList seed()
{
    // The codes come first, as the assets below refer to them. Group MASIN brings the method
    // AASTA, whose formula gives 12,000 * 20 / 100 * 31 / 365 = 203.84 for March; asset 7 names
    // another method on its acquisition act.
    QStringList sql = {
        "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, TEH_LIIK_KASUTUS) VALUES ('PVSOET', 'Soetus', "
        "1)",
        "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, TEH_LIIK_KASUTUS) VALUES ('PVAM', 'Amort', 4)",
        "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, TEH_LIIK_KASUTUS) VALUES ('PVMAHA', 'Maha', 3)",
        "INSERT INTO AMORDI_POHIMOTE (AP_KOOD, AP_NIMI, AP_VALEM, AMORT_TEH_LIIK) VALUES ('AASTA', 'Aasta "
        "päevad', 'SOETUSMAKSUMUS*AMORDI_MAAR/100*PAEVI_ARVUTUSES/PAEVI_AASTAS', 'PVAM')",
        "INSERT INTO POHIVARA_GRUPP (PV_GRUPP_KOOD, PV_GRUPP_NIMI, AP_KOOD) VALUES ('MASIN', 'Masinad', "
        "'AASTA')",
    };
    // One id serves as asset, component, act and act line, so a PV_KOMP_ID in the tests is the
    // asset's number as well.
    for (int id = 1; id <= 6; ++id)
        sql << QStringLiteral(
            "INSERT INTO POHIVARA (PV_ID, PV_NIMI, PV_GR_KOOD) VALUES (%1, 'Vara %1', 'MASIN')")
                   .arg(id)
            << QStringLiteral(
                   "INSERT INTO POHIVARA_KOMPONENT (PV_KOMP_ID, PV_ID, PVK_NIMI) VALUES (%1, %1, 'Komp %1')")
                   .arg(id)
            << QStringLiteral("INSERT INTO PV_AKT_HEAD (PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, PV_ID, "
                              "TEH_LIIK_KOOD) VALUES (%1, '%2', 1, %1, 'PVSOET')")
                   .arg(id)
                   .arg(id == 6 ? QStringLiteral("2026-04-16") : QStringLiteral("2026-03-01"))
            << QStringLiteral("INSERT INTO PV_AKT_READ (PV_AKT_READ_ID, PV_AKT_HEAD_ID, PV_KOMP_ID, "
                              "SOETUSMAKSUMUS, AMORDI_MAAR) VALUES (%1, %1, %1, 12000, 20)")
                   .arg(id);
    // Kind 4 is stored depreciation, kind 3 a write-off. The 100 of assets 2 and 3 differs from
    // the computed 203.84, so a result tells whether the stored amount was kept or computed again.
    const struct {
        int head, asset;
        const char *day;
        int kind;
        double amount;
    } acts[] = {
        { 11, 1, "2026-03-31", 4, 203.84 },
        { 12, 1, "2026-04-30", 4, 197.26 },
        { 13, 2, "2026-03-31", 4, 100 },
        { 14, 3, "2026-03-31", 4, 100 },
        { 15, 4, "2026-04-15", 3, 0 },
        { 16, 5, "2026-04-14", 3, 0 },
    };
    for (const auto &a : acts)
        sql << QStringLiteral("INSERT INTO PV_AKT_HEAD (PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, PV_ID, "
                              "TEH_LIIK_KOOD) VALUES (%1, '%2', %3, %4, '%5')")
                   .arg(a.head)
                   .arg(QLatin1String(a.day))
                   .arg(a.kind)
                   .arg(a.asset)
                   .arg(a.kind == 4 ? QStringLiteral("PVAM") : QStringLiteral("PVMAHA"))
            << QStringLiteral("INSERT INTO PV_AKT_READ (PV_AKT_READ_ID, PV_AKT_HEAD_ID, PV_KOMP_ID, AMORT) "
                              "VALUES (%1, %1, %2, %3)")
                   .arg(a.head)
                   .arg(a.asset)
                   .arg(a.amount);
    // 7 depreciates by its meter, from June: read on 30.06 and 31.07.
    sql << "INSERT INTO AMORDI_POHIMOTE (AP_KOOD, AP_NIMI, AP_VALEM, RES_KULU_SISEST) VALUES ('KASUTUS', "
           "'Kasutus', '(SOETUSMAKSUMUS-EELDATAV_JAAK_VAARTUS)*RESURSI_KOGUS_PER/KOGURESURSS', 1)"
        << "INSERT INTO POHIVARA (PV_ID, PV_NIMI, PV_GR_KOOD) VALUES (7, 'Masin 7', 'MASIN')"
        << "INSERT INTO POHIVARA_KOMPONENT (PV_KOMP_ID, PV_ID, PVK_NIMI) VALUES (7, 7, 'Komp 7')"
        << "INSERT INTO PV_AKT_HEAD (PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, PV_ID, TEH_LIIK_KOOD, AP_KOOD) "
           "VALUES (7, '2026-06-01', 1, 7, 'PVSOET', 'KASUTUS')"
        << "INSERT INTO PV_AKT_READ (PV_AKT_READ_ID, PV_AKT_HEAD_ID, PV_KOMP_ID, SOETUSMAKSUMUS, "
           "KOGURESURSS) "
           "VALUES (7, 7, 7, 10000, 1000)"
        << "INSERT INTO PV_RESURSI_KASUTUS (PV_RK_ID, PV_ID, PV_RK_KUUP, PV_RK_ALGSEIS, PV_RK_LOPPSEIS) "
           "VALUES "
           "(1, 7, '2026-06-30', 0, 100)"
        << "INSERT INTO PV_RESURSI_KASUTUS (PV_RK_ID, PV_ID, PV_RK_KUUP, PV_RK_LOPPSEIS) VALUES (2, 7, "
           "'2026-07-31', 250)"
        << "SET GENERATOR GEN_PV_RESURSI_KASUTUS_ID TO 10";
    // 8 is acquired mid-March, revalued on 10.05 and written off on 15.07,
    // its depreciation stored up to the write-off; the write-off came after
    // that computation, so its month stands marked changed.
    sql << "INSERT INTO POHIVARA (PV_ID, PV_NIMI, PV_GR_KOOD) VALUES (8, 'Vara 8', 'MASIN')"
        << "INSERT INTO POHIVARA_KOMPONENT (PV_KOMP_ID, PV_ID, PVK_NIMI) VALUES (8, 8, 'Komp 8')"
        << "INSERT INTO PV_AKT_HEAD (PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, PV_ID, TEH_LIIK_KOOD) VALUES "
           "(8, '2026-03-17', 1, 8, 'PVSOET')"
        << "INSERT INTO PV_AKT_READ (PV_AKT_READ_ID, PV_AKT_HEAD_ID, PV_KOMP_ID, SOETUSMAKSUMUS, "
           "AMORDI_MAAR) "
           "VALUES (8, 8, 8, 12000, 20)";
    // Each values text names the last column, closes the column list and opens VALUES; the insert
    // below adds the final bracket. The column varies: AMORT for depreciation and the write-off,
    // JAAKVAARTUS for the revaluation, kind 2. May is split at the revaluation: its first nine
    // days give 12,000 * 20 / 100 * 9 / 365 = 59.18.
    const struct {
        int head;
        const char *day;
        int kind;
        const char *values;
    } writtenOff[] = {
        { 21, "2026-03-31", 4, "AMORT) VALUES (21, 21, 8, 98.63" },
        { 22, "2026-04-30", 4, "AMORT) VALUES (22, 22, 8, 197.26" },
        { 23, "2026-05-09", 4, "AMORT) VALUES (23, 23, 8, 59.18" },
        { 24, "2026-05-10", 2, "JAAKVAARTUS) VALUES (24, 24, 8, 4000" },
        { 25, "2026-05-31", 4, "AMORT) VALUES (25, 25, 8, 45.48" },
        { 26, "2026-06-30", 4, "AMORT) VALUES (26, 26, 8, 39.45" },
        { 27, "2026-07-15", 4, "AMORT) VALUES (27, 27, 8, 19.34" },
        { 28, "2026-07-15", 3, "AMORT) VALUES (28, 28, 8, 0" },
    };
    for (const auto &a : writtenOff)
        sql << QStringLiteral("INSERT INTO PV_AKT_HEAD (PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, PV_ID, "
                              "TEH_LIIK_KOOD) VALUES (%1, '%2', %3, 8, '%4')")
                   .arg(a.head)
                   .arg(QLatin1String(a.day))
                   .arg(a.kind)
                   .arg(a.kind == 4      ? "PVAM"
                           : a.kind == 3 ? "PVMAHA"
                                         : "PVSOET")
            << QStringLiteral("INSERT INTO PV_AKT_READ (PV_AKT_READ_ID, PV_AKT_HEAD_ID, PV_KOMP_ID, %1)")
                   .arg(QLatin1String(a.values));
    // The year 2100 puts the computation later than the moment the acts are inserted. The changed
    // day lies in a month already computed, yet the tests expect no interval to compute for this
    // component.
    sql << "UPDATE POHIVARA_KOMPONENT SET ARVUTATUD_KUNI = '2026-07-15', ARVUTAM_AEG = '2100-01-01', "
           "VIIMATI_MUUDETUD_TEMP = '2026-07-15' WHERE PV_KOMP_ID = 8";
    // Computed after every act was made, except 3, whose computation is
    // older than its acquisition.
    sql << "UPDATE POHIVARA_KOMPONENT SET ARVUTATUD_KUNI = '2026-04-30', ARVUTAM_AEG = '2100-01-01' WHERE "
           "PV_KOMP_ID = 1"
        << "UPDATE POHIVARA_KOMPONENT SET ARVUTATUD_KUNI = '2026-03-31', ARVUTAM_AEG = '2100-01-01' WHERE "
           "PV_KOMP_ID = 2"
        << "UPDATE POHIVARA_KOMPONENT SET ARVUTATUD_KUNI = '2026-03-31', ARVUTAM_AEG = '2000-01-01' WHERE "
           "PV_KOMP_ID = 3";
    return sql;
}

// Straight line by the days of the year, to the cent.
double days(int n)
{
    // Rounded once for the whole span: 15 days give 98.63, 30 give 197.26 and 46 give 302.47. The
    // divisor 365 fits 2026 but no leap year.
    return std::round(12000 * 0.20 * n / 365 * 100) / 100;
}

class PvAruanded : public companytest::ProgramSuite<PvAruanded>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("PVR"), .file = QStringLiteral("pvr.fdb"), .seed = seed() });
    }

protected:
    void opened() override
    {
        // The base opens first, as both modules are built on dm.
        ProgramSuite::opened();
        md = std::make_unique<TdmLaduMainData>(*dm);
        pv = std::make_unique<TdmPohiVarad>(*dm);
    }
    void closing() override
    {
        // Released in the reverse order of opening, and before the base closes what they were
        // built on.
        pv.reset();
        md.reset();
        ProgramSuite::closing();
    }

    // One row of either report. The list fills cost to residualDay, the period report start,
    // period and end; the half not filled keeps its defaults and says nothing about the report.
    // The interval and stale are read for both.
    struct Row {
        double cost = 0, depreciation = 0, residual = 0;
        QDate residualDay;
        QString interval;
        bool stale = false;
        double start = 0, period = 0, end = 0;
    };
    // Reads a finished report from the first row and leaves its cursor at the end. The period flag
    // must match the kind of report, as it picks the columns read. The map sorts by component, so
    // keys() can be compared with an ordered list whatever the order of the report's rows.
    static QMap<int, Row> rows(TfmPvAruBaas &report, bool period)
    {
        QMap<int, Row> out;
        db::MemTable &t = report.tamAruanne;
        int i = 0;
        // The index counts from zero in step with the cursor, since PvAruVananenud is given both
        // the table and a row number.
        for (t.First(); !t.Eof(); t.Next(), ++i) {
            Row r;
            const auto num = [&t](const char *name) { return t.FieldByName(QLatin1String(name))->AsFloat(); };
            if (period) {
                r.start = num("ARV_AMORT_RAHA_AC");
                r.period = num("ARV_AMORT_RAHA_P");
                r.end = num("ARV_AMORT_RAHA_LC");
            } else {
                r.cost = num("SOETUSMAKSUMUS");
                r.depreciation = num("ARV_AMORT_RAHA_C");
                r.residual = num("JAAKVAARTUS_C");
                const db::Field *day = t.FieldByName(QStringLiteral("JAAKVAARTUS_KUUP_C"));
                r.residualDay = day->IsNull() ? QDate() : day->AsDate();
            }
            r.interval = t.FieldByName(QStringLiteral("VAJA_ARVUTADA"))->AsString();
            r.stale = PvAruVananenud(t, i);
            out[t.FieldByName(QStringLiteral("PV_KOMP_ID"))->AsInteger()] = r;
        }
        return out;
    }

    std::unique_ptr<TdmLaduMainData> md;
    std::unique_ptr<TdmPohiVarad> pv;
};

TEST_F(PvAruanded, TheListAtADayShowsStoredDepreciationAndForecastsWhatIsNotStored)
{
    TfmPvKompListAru report;
    report.KuniKuup = QDate(2026, 4, 15);
    report.RunReport();
    // Component 7 is missing from the result too, being acquired only in June.
    const QMap<int, Row> r = rows(report, false);
    // Written off on the day: listed; the day before, or acquired after: not.
    EXPECT_EQ(r.keys(), (QList<int> { 1, 2, 3, 4, 8 }));

    // Stored beyond the day: the acts up to the day, nothing computed.
    EXPECT_NEAR(r[1].depreciation, 203.84, 1e-9);
    EXPECT_NEAR(r[1].residual, 12000 - 203.84, 1e-9);
    // The residual stands as the last counted act left it, so its day is 31.03 and not the day
    // asked for.
    EXPECT_EQ(r[1].residualDay, QDate(2026, 3, 31));
    EXPECT_TRUE(r[1].interval.isEmpty());

    // Stored to the end of March: the stored part and 15 days of April.
    EXPECT_NEAR(r[2].depreciation, 100 + days(15), 1e-9);
    // 12,000 less the stored 100.00 and the 98.63 of 1-15 April leaves 11,801.37. As the
    // computation runs up to the day asked for, the residual carries that day.
    EXPECT_NEAR(r[2].residual, 12000 - 100 - days(15), 1e-9);
    EXPECT_EQ(r[2].residualDay, QDate(2026, 4, 15));
    EXPECT_EQ(r[2].interval, QStringLiteral("01.04.2026-15.04.2026"));
    // An interval alone does not make a row stale: here days are merely not computed yet.
    EXPECT_FALSE(r[2].stale);

    // An act changed since the computation: computed again from its month,
    // the stored 100.00 replaced, and the interval marked out of date.
    EXPECT_NEAR(r[3].depreciation, days(31 + 15), 1e-9);
    // The interval opens in March, where component 2 begins only in April. Its 46 days give
    // 302.47; keeping the stored 100.00 would give 198.63.
    EXPECT_EQ(r[3].interval, QStringLiteral("01.03.2026-15.04.2026"));
    EXPECT_TRUE(r[3].stale);
    EXPECT_TRUE(report.tamAruanne.FieldByName(QStringLiteral("VAJA_ARVUTADA"))->Visible);

    double cost = 0, depreciation = 0, residual = 0;
    // Every listed row is added, 4 and 8 included, so the totals also cover rows whose own amounts
    // are not compared here.
    for (const Row &row : r) {
        cost += row.cost;
        depreciation += row.depreciation;
        residual += row.residual;
    }
    db::MemTable &totals = report.tamKoikKokku;
    ASSERT_EQ(totals.RecordCount(), 1);
    EXPECT_EQ(totals.FieldByName(QStringLiteral("GRUPP"))->AsString(), QStringLiteral("Kõik kokku:"));
    EXPECT_NEAR(totals.FieldByName(QStringLiteral("SOETUSMAKSUMUS"))->AsFloat(), cost, 1e-6);
    EXPECT_NEAR(totals.FieldByName(QStringLiteral("ARV_AMORT_RAHA_C"))->AsFloat(), depreciation, 1e-6);
    EXPECT_NEAR(totals.FieldByName(QStringLiteral("JAAKVAARTUS_C"))->AsFloat(), residual, 1e-6);
}

TEST_F(PvAruanded, ThePeriodStartsWhereTheStoredDepreciationStandsAndEndsWithWhatIsForecast)
{
    TfmPvAmortPerAru report;
    report.AlatesKuup = QDate(2026, 4, 1);
    report.KuniKuup = QDate(2026, 4, 30);
    report.RunReport();
    const QMap<int, Row> r = rows(report, true);
    // Written off inside the period: still listed for its days on the register.
    EXPECT_EQ(r.keys(), (QList<int> { 1, 2, 3, 4, 5, 6, 8 }));
    for (auto it = r.cbegin(); it != r.cend(); ++it) {
        SCOPED_TRACE(it.key());
        // The three amounts are read from separate columns, so this checks that they agree for
        // each component, also for those not looked at further down.
        EXPECT_DOUBLE_EQ(it->start + it->period, it->end);
    }
    // Stored through the period: the acts and nothing computed.
    EXPECT_NEAR(r[1].start, 203.84, 1e-9);
    // The act of 30.04 falls on the last day of the period and counts: 203.84 + 197.26 = 401.10.
    EXPECT_NEAR(r[1].end, 203.84 + 197.26, 1e-9);
    EXPECT_TRUE(r[1].interval.isEmpty());
    // Stored to the day before the period: only the end is computed.
    EXPECT_NEAR(r[2].start, 100, 1e-9);
    EXPECT_NEAR(r[2].period, days(30), 1e-9);
    EXPECT_EQ(r[2].interval, QStringLiteral("01.04.2026-30.04.2026"));
    // Computed again from March: the start is computed too.
    EXPECT_NEAR(r[3].start, days(31), 1e-9);
    // The 61 days from 1 March make 401.10, of which 203.84 belong to the start and 197.26 to
    // April. The stored 100.00 is in neither.
    EXPECT_NEAR(r[3].end, days(61), 1e-9);
    // Acquired inside the period: from its day.
    EXPECT_NEAR(r[6].start, 0, 1e-9);
    // 16 to 30 April are 15 days, the day of acquisition counted: 98.63.
    EXPECT_NEAR(r[6].end, days(15), 1e-9);
    db::MemTable &totals = report.tamKoikKokku;
    double sum = 0;
    for (const Row &row : r)
        sum += row.period;
    EXPECT_NEAR(totals.FieldByName(QStringLiteral("ARV_AMORT_RAHA_P"))->AsFloat(), sum, 1e-6);
}

TEST_F(PvAruanded, AComponentWrittenOffShowsWhatItsActsHoldUpToTheWriteOff)
{
    // Its depreciation acts, 19.34 of them for 1-15 July.
    const double toJune = 98.63 + 197.26 + 59.18 + 45.48 + 39.45;
    // 440.00 up to the end of June, 459.34 in all.
    const double toWriteOff = toJune + 19.34;
    // An act counts whole on its own day and is not spread over the days it covers: for 14-15 July
    // the start is 440.00 and the two days take the full 19.34. A start on 1 May holds March and
    // April, 295.89.
    const struct {
        QDate from, to;
        double start, end;
    } periods[] = {
        { { 2026, 7, 1 }, { 2026, 7, 31 }, toJune, toWriteOff },
        { { 2026, 1, 1 }, { 2026, 12, 31 }, 0, toWriteOff },
        { { 2026, 5, 1 }, { 2026, 7, 15 }, 98.63 + 197.26, toWriteOff },
        { { 2026, 7, 14 }, { 2026, 7, 15 }, toJune, toWriteOff },
    };
    for (const auto &p : periods) {
        SCOPED_TRACE(
            p.from.toString(Qt::ISODate).toStdString() + " " + p.to.toString(Qt::ISODate).toStdString());
        TfmPvAmortPerAru report;
        report.AlatesKuup = p.from;
        report.KuniKuup = p.to;
        report.RunReport();
        const Row r = rows(report, true).value(8);
        EXPECT_NEAR(r.start, p.start, 1e-9);
        EXPECT_NEAR(r.end, p.end, 1e-9);
        EXPECT_NEAR(r.period, p.end - p.start, 1e-9);
        // Nothing is forecast after the write-off, even where the period runs on to 31 July or 31
        // December.
        EXPECT_TRUE(r.interval.isEmpty()) << r.interval.toStdString();
    }

    // On the day of the write-off the list shows it with nothing left.
    TfmPvKompListAru list;
    list.KuniKuup = QDate(2026, 7, 15);
    list.RunReport();
    const QMap<int, Row> listed = rows(list, false);
    ASSERT_TRUE(listed.contains(8));
    EXPECT_NEAR(listed[8].depreciation, toWriteOff, 1e-9);
    // The write-off itself clears the residual; cost less depreciation would still leave
    // 11,540.66.
    EXPECT_NEAR(listed[8].residual, 0, 1e-9);
    EXPECT_EQ(listed[8].residualDay, QDate(2026, 7, 15));
    EXPECT_TRUE(listed[8].interval.isEmpty()) << listed[8].interval.toStdString();
    // The day before it the revalued residual less what followed.
    list.KuniKuup = QDate(2026, 7, 14);
    // The same report object runs again, so a run has to replace the rows of the one before.
    list.RunReport();
    // This comes to 3,915.07. The revaluation sets a new base, so depreciation before 10.05 no
    // longer lowers it, and the July act, dated the 15th, does not count yet.
    EXPECT_NEAR(rows(list, false).value(8).residual, 4000 - 45.48 - 39.45, 1e-9);
}

TEST_F(PvAruanded, TheDialogsProposeLastMonthAndThenRememberWhatWasAccepted)
{
    const QDate today = QDate::currentDate();
    // Stepping back from the first of the month also works in January: any day of January 2027
    // gives 31.12.2026.
    const QDate lastMonthEnd = QDate(today.year(), today.month(), 1).addDays(-1);
    // The remembered day belongs to the class and outlives each dialog, so it is cleared through
    // the returned reference before the proposal is checked.
    TfmPvKompListParams::MeelesPeetud() = QDate();
    {
        // The block ends this dialog before the next one opens, which can then know 15.04.2026
        // only from what was remembered.
        TfmPvKompListParams dialog(nullptr, {});
        EXPECT_EQ(dialog.edP_KUUP_LOPP->text(), PvLyhikeKuup(lastMonthEnd));
        // A text that is no date stops OK and is not remembered.
        dialog.edP_KUUP_LOPP->setText(QStringLiteral("32.13.2026"));
        // OK reports the bad date by throwing, so the checks that follow see the state it left
        // behind.
        EXPECT_ANY_THROW(dialog.btOkClick());
        EXPECT_FALSE(TfmPvKompListParams::MeelesPeetud().isValid());
        EXPECT_EQ(dialog.edP_KUUP_LOPP->text(), QStringLiteral("32.13.2026"));
        dialog.edP_KUUP_LOPP->setText(QStringLiteral("15.04.2026"));
        dialog.btOkClick();
        EXPECT_EQ(dialog.P_KUUP_LOPP, QDate(2026, 4, 15));
    }
    TfmPvKompListParams again(nullptr, {});
    EXPECT_EQ(again.edP_KUUP_LOPP->text(), QStringLiteral("15.04.2026"));

    // The period dialog remembers two days of its own; the day accepted in the list's dialog must
    // not turn up here.
    TfmPvAmortPerParams::MeelesAlgus() = QDate();
    TfmPvAmortPerParams::MeelesLopp() = QDate();
    TfmPvAmortPerParams period(nullptr, {});
    EXPECT_EQ(period.edP_KUUP_ALG->text(), PvLyhikeKuup(QDate(lastMonthEnd.year(), lastMonthEnd.month(), 1)));
    EXPECT_EQ(period.edP_KUUP_LOPP->text(), PvLyhikeKuup(lastMonthEnd));
}

TEST_F(PvAruanded, TheReadingsWindowListsReadingsAndTheMonthsWhoseReadingIsMissing)
{
    TfmPvResursiKasutused window(nullptr, {});
    // The window's rows are those of the data module's query, so the test reads and edits them
    // there after each filter.
    db::Query &usage = pv->quPvResursiKasutus;
    // Writes each row as id, day, previous reading and quantity; a null id, shown as a dash, is a
    // month without a reading. The walk leaves the cursor at the end, so an edit afterwards has to
    // place it first.
    const auto shown = [&usage] {
        QStringList out;
        for (usage.First(); !usage.Eof(); usage.Next()) {
            const db::Field *id = usage.FieldByName(QStringLiteral("PV_RK_ID"));
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(id->IsNull() ? QStringLiteral("-") : id->AsString())
                       .arg(usage.FieldByName(QStringLiteral("PV_RK_KUUP"))->AsDate().toString(Qt::ISODate))
                       .arg(usage.FieldByName(QStringLiteral("PV_RK_ALGSEIS_EEL"))->AsFloat())
                       .arg(usage.FieldByName(QStringLiteral("PV_RK_KOGUS"))->AsFloat());
        }
        return out;
    };
    // A reading without its own start counts from the previous one.
    window.edPV_ID->setText(QStringLiteral("7"));
    window.ApplyFilter();
    // Reading 2 takes its start of 100 from reading 1, which makes its quantity 250 - 100 = 150.
    EXPECT_EQ(shown(), (QStringList { "1 2026-06-30 0 100", "2 2026-07-31 100 150" }));
    // A name with an apostrophe is searched as it is typed.
    window.edPV_ID->setText(QStringLiteral("Masin 7'"));
    window.ApplyFilter();
    // The apostrophe is part of the name sought, so no asset matches, and it must not break the
    // query either.
    EXPECT_TRUE(shown().isEmpty());

    // June and July are read; August is missing, its previous reading July's.
    window.edPV_ID->setText(QStringLiteral("Masin"));
    window.edALATES_KUUP->setText(QStringLiteral("01.06.2026"));
    window.edKUNI_KUUP->setText(QStringLiteral("31.08.2026"));
    window.cbOtsiPerSisestamata->setChecked(true);
    window.ApplyFilter();
    EXPECT_EQ(shown(), (QStringList { "- 2026-08-31 250 0" }));
    // Its end reading stores a new reading on the month's last day.
    usage.First();
    usage.Edit();
    // The typed comma is the decimal sign: 400,5 is stored as 400.5.
    usage.FieldByName(QStringLiteral("PV_RK_LOPPSEIS"))->setText(QStringLiteral("400,5"));
    usage.Post();
    // The seeded readings are 1 and 2 and the generator stands at 10, so ids above 10 are new. The
    // start stays null: the 250 shown comes from July's reading and is not written.
    EXPECT_EQ(
        companytest::committedRows(*dm,
            "SELECT PV_RK_KUUP, PV_RK_LOPPSEIS, PV_RK_ALGSEIS FROM PV_RESURSI_KASUTUS WHERE PV_RK_ID > 10"),
        (QList<QVariantList> { { QDate(2026, 8, 31), 400.5, QVariant() } }));

    // A deleted reading stays marked and no longer shows, nor counts as the
    // next one's previous.
    window.cbOtsiPerSisestamata->setChecked(false);
    window.edALATES_KUUP->clear();
    window.edKUNI_KUUP->clear();
    window.ApplyFilter();
    // The filters were cleared to bring reading 1 back into the list; the ASSERT keeps Delete off
    // any other row if it is not found.
    ASSERT_TRUE(usage.Locate(QStringLiteral("PV_RK_ID"), 1));
    usage.Delete();
    window.Refresh();
    // Without reading 1 the next one starts from 0, and its quantity grows from 150 to 250. Only
    // the first row is compared, as an August reading was added above.
    EXPECT_EQ(shown().value(0), QStringLiteral("2 2026-07-31 0 250"));
    EXPECT_EQ(companytest::committedRows(*dm,
                  "SELECT COUNT(*) FROM PV_RESURSI_KASUTUS WHERE PV_RK_ID = 1 AND "
                  "DELETED IS NOT NULL"),
        (QList<QVariantList> { { 1 } }));
}

TEST(PvResursiPuuduvad, MonthlyPeriodsRunToTheMonthEndAndTheLastStopsAtTheEndDay)
{
    // The ends are the days expected in the SQL. 15 March to 31 May gives three month ends, 1
    // March to 10 May closes with the 10th, and 5 to 10 March, inside one month, gives 31.03. With
    // daily set, 30 March to 1 April gives each of its three days.
    struct Case {
        QDate from, to;
        bool daily;
        QStringList ends;
    } cases[] = {
        { { 2026, 3, 15 }, { 2026, 5, 31 }, false, { "31.05.2026", "30.04.2026", "31.03.2026" } },
        { { 2026, 3, 1 }, { 2026, 5, 10 }, false, { "10.05.2026", "30.04.2026", "31.03.2026" } },
        { { 2026, 3, 5 }, { 2026, 3, 10 }, false, { "31.03.2026" } },
        { { 2026, 3, 30 }, { 2026, 4, 1 }, true, { "30.03.2026", "31.03.2026", "01.04.2026" } },
    };
    for (const Case &c : cases) {
        const QString sql = TfmPvResursiKasutused::PuuduvadSql(c.from, c.to, c.daily, QString());
        SCOPED_TRACE(sql.toStdString());
        // Each period is one part of the union: three need two joins, one needs none. With the
        // search for every day below, this leaves no room for extra periods; their order is not
        // checked.
        EXPECT_EQ(sql.count(QStringLiteral("UNION ALL")), c.ends.size() - 1);
        for (const QString &end : c.ends)
            EXPECT_TRUE(sql.contains(QStringLiteral("CAST('%1' AS DATE) AS PV_RK_KUUP").arg(end)))
                << end.toStdString();
    }
}

} // namespace
} // namespace pvaruandedtest
