// The bookkeeper's month end in Amblet: the meter reading of a usage-based
// machine entered in the readings window where it is missing, then the
// asset list at a day and the depreciation of the month, on screen and as
// PDF. The figures are checked against the acts the company holds and
// against the machine's depreciation worked out here from its readings.

#include "programs/amblet/mainwin/fmainpv.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cmath>
#include <gtest/gtest.h>

namespace ambletroad
{

namespace assetreports
{

void typeInto(QWidget &window, const char *name, const QString &text)
{
    auto *edit = window.findChild<QLineEdit *>(QLatin1String(name));
    ASSERT_TRUE(edit) << name;
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    road::type(text);
}

// One row of a report as the grid shows it, by the component's id.
struct ReportShown {
    QHash<int, QHash<QString, QString>> rows;
    QHash<QString, QString> totals;
};

ReportShown shownReport(QWidget &report, const QStringList &columns)
{
    ReportShown shown;
    auto *grid = report.findChild<QAbstractItemView *>(QStringLiteral("DBGrid1"));
    auto *totals = report.findChild<QAbstractItemView *>(QStringLiteral("dbgrKoikKokku"));
    EXPECT_TRUE(grid && totals);
    if (!grid || !totals) return shown;
    QAbstractItemView &rows = *grid;
    const QStringList ids = road::column(rows, QStringLiteral("PvKompId"));
    const QStringList shownColumns = road::headers(rows);
    for (const QString &c : columns) {
        // A column the report hides shows nothing.
        if (!shownColumns.contains(c)) continue;
        const QStringList values = road::column(rows, c);
        for (int i = 0; i < ids.size() && i < values.size(); ++i)
            shown.rows[ids[i].trimmed().toInt()][c] = values[i];
        if (!road::headers(*totals).contains(c)) continue;
        const QStringList total = road::column(*totals, c);
        if (!total.isEmpty()) shown.totals[c] = total.first();
    }
    return shown;
}

double amount(const QString &text)
{
    return text.trimmed().isEmpty() ? 0.0 : road::shownAmount(text);
}

// The company's acts up to a day, per component: acquisition cost and the
// stored depreciation.
// What a component's acts say up to a day: its cost, the depreciation its
// depreciation acts stored and what its acquisition took over from the
// register kept before the module.
struct ActSums {
    double cost = 0;
    double depreciation = 0;
    double takenOver = 0;
    bool operator==(const ActSums &) const = default;
};

QHash<int, ActSums> actsUpTo(road::Amblet &amblet, const QString &day)
{
    QHash<int, ActSums> sums;
    const auto rows = amblet.companyRows(QStringLiteral(
        "SELECT R.PV_KOMP_ID, SUM(CASE WHEN H.PV_AKTI_LIIK = 1 THEN R.SOETUSMAKSUMUS ELSE 0 END), "
        "SUM(CASE WHEN H.PV_AKTI_LIIK = 4 THEN COALESCE(R.AMORT, 0) ELSE 0 END), "
        "SUM(CASE WHEN H.PV_AKTI_LIIK = 1 THEN COALESCE(R.AMORT, 0) ELSE 0 END) "
        "FROM PV_AKT_READ R JOIN PV_AKT_HEAD H ON H.PV_AKT_HEAD_ID = R.PV_AKT_HEAD_ID "
        "WHERE H.DELETED IS NULL AND R.DELETED IS NULL AND H.DOK_KUUP <= '%1' GROUP BY R.PV_KOMP_ID")
                                             .arg(day));
    for (const QVariantList &r : rows)
        sums[r[0].toInt()] = { r[1].toDouble(), r[2].toDouble(), r[3].toDouble() };
    return sums;
}

// The usage-based machine's depreciation from its readings: cost above the
// expected residual (10 % for the group) times the hours used over the
// hours of its life.
double usageDepreciation(double cost, double hoursUsed, double lifeHours)
{
    return std::round((cost - cost * 0.10) * hoursUsed / lifeHours * 100.0) / 100.0;
}

// "Arvuta amortisatsioon" for every asset up to the day, and the run's
// final window closed.
void runDepreciation(road::Amblet &amblet, const QString &day)
{
    amblet.boxes().handle([day](QWidget &dialog) {
        road::clickInto(dialog, QStringLiteral("Arvuta kuni kuupäevani"));
        road::press(Qt::Key_A, Qt::ControlModifier);
        road::type(day);
        road::click(dialog, QStringLiteral("OK"));
    });
    amblet.boxes().handle([](QWidget &window) { road::click(window, QStringLiteral("Sulge")); });
    amblet.menu({ QString::fromUtf8("Põhivarad"), QStringLiteral("Arvuta amortisatsioon") });
}

} // namespace assetreports

using namespace assetreports;

TEST(AmbletRoad, AMissingMeterReadingEnteredDrivesTheAssetReportsWhoseFiguresAgree)
{
    road::Amblet amblet;
    amblet.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const auto cnc = amblet.companyRows(QStringLiteral(
        "SELECT K.PV_KOMP_ID, K.PVK_NIMI FROM POHIVARA_KOMPONENT K JOIN POHIVARA P ON P.PV_ID = K.PV_ID "
        "WHERE P.PV_NIMI = 'CNC-freespink' ORDER BY K.PV_KOMP_ID"));
    ASSERT_EQ(cnc.size(), 2);
    const int freespink = cnc[0][0].toInt();
    const int juhtpult = cnc[1][0].toInt();

    // The units of the meters, from the register.
    QStringList units;
    amblet.boxes().handle([&](QWidget &list) {
        if (QAbstractItemView *view = road::firstView(list))
            units = road::column(*view, QString::fromUtf8("RessursiÜhik"));
        list.close();
    });
    amblet.menu({ QStringLiteral("Baasandmed"), QString::fromUtf8("Põhivara ressursi ühikud") });
    EXPECT_TRUE(units.contains(QStringLiteral("MTH"))) << units.join(',').toStdString();

    // May's readings are missing for both machines; the milling machine's
    // is entered in its row, dated at the month's end.
    amblet.menu({ QString::fromUtf8("Põhivarad"), QString::fromUtf8("Põhivara ressursi kulu") });
    QWidget *usage = amblet.activeWindow();
    ASSERT_TRUE(usage);
    EXPECT_EQ(usage->windowTitle(), QString::fromUtf8("Põhivara ressursi kulu"));
    QAbstractItemView *readings = road::firstView(*usage);
    ASSERT_TRUE(readings);
    EXPECT_EQ(road::column(*readings, QString::fromUtf8("PõhivaraNimi")).size(), 9);
    road::clickInto(*usage, QStringLiteral("Periood"));
    road::type(QStringLiteral("01.05.2026"));
    road::clickInto(*usage, QStringLiteral("-"));
    road::type(QStringLiteral("31.05.2026"));
    auto *missingOnly = usage->findChild<QCheckBox *>(QStringLiteral("cbOtsiPerSisestamata"));
    ASSERT_TRUE(missingOnly);
    EXPECT_TRUE(missingOnly->isEnabled());
    missingOnly->click();
    road::click(*usage, QStringLiteral("Otsi"));
    const QStringList missing = road::column(*readings, QString::fromUtf8("PõhivaraNimi"));
    EXPECT_EQ(missing.size(), 2) << missing.join(',').toStdString();
    ASSERT_TRUE(road::standOn(*readings, QString::fromUtf8("PõhivaraNimi"), QStringLiteral("CNC-freespink")));
    const int row = int(missing.indexOf(QStringLiteral("CNC-freespink")));
    EXPECT_EQ(
        road::column(*readings, QStringLiteral("AlgseisEelm")).value(row).trimmed(), QStringLiteral("505"));
    road::typeCell(*readings, row, QString::fromUtf8("Lõppseis"), QStringLiteral("680"));
    EXPECT_EQ(amblet.companyRows(QStringLiteral(
                  "SELECT R.PV_RK_KUUP, R.PV_RK_LOPPSEIS FROM PV_RESURSI_KASUTUS R JOIN POHIVARA P ON "
                  "P.PV_ID = R.PV_ID WHERE P.PV_NIMI = 'CNC-freespink' AND R.PV_RK_KUUP = '31.05.2026'")),
        (QList<QVariantList> { { QDate(2026, 5, 31), 680.0 } }));
    usage->parentWidget()->close();
    road::settle(20);

    // The months up to April are stored; the list at the end of April is
    // the sums of the company's acts up to that day, for every asset.
    runDepreciation(amblet, QStringLiteral("30.04.2026"));
    const QStringList listColumns = { QStringLiteral("SoetusMaksumus"), QStringLiteral("AmordiSumma"),
        QString::fromUtf8("JääkVäärtus"), QStringLiteral("ArvutuslikAmort") };
    amblet.boxes().answer(
        QStringLiteral("Ok"), [](QWidget &d) { typeInto(d, "edP_KUUP_LOPP", "30.04.2026"); });
    amblet.menu({ QStringLiteral("Aruanded"), QString::fromUtf8("Põhivarade nimekiri") });
    QWidget *aprilList = amblet.activeWindow();
    ASSERT_TRUE(aprilList);
    EXPECT_EQ(aprilList->windowTitle(), QString::fromUtf8("Põhivarade nimekiri"));
    const ReportShown atApril = shownReport(*aprilList, listColumns);
    const auto aprilActs = actsUpTo(amblet, QStringLiteral("30.04.2026"));
    ASSERT_EQ(atApril.rows.size(), aprilActs.size());
    for (auto it = atApril.rows.cbegin(); it != atApril.rows.cend(); ++it) {
        SCOPED_TRACE(it.key());
        ASSERT_TRUE(aprilActs.contains(it.key()));
        const auto &r = it.value();
        const ActSums &a = aprilActs[it.key()];
        EXPECT_DOUBLE_EQ(amount(r[QStringLiteral("SoetusMaksumus")]), a.cost);
        EXPECT_NEAR(amount(r[QStringLiteral("AmordiSumma")]), a.depreciation, 0.005);
        EXPECT_NEAR(
            amount(r[QString::fromUtf8("JääkVäärtus")]), a.cost - a.takenOver - a.depreciation, 0.005);
        EXPECT_TRUE(r[QStringLiteral("ArvutuslikAmort")].trimmed().isEmpty());
    }
    EXPECT_GT(amount(atApril.totals[QStringLiteral("AmordiSumma")]), 0);

    // At the end of May the stored part and May forecast, not stored.
    amblet.boxes().answer(
        QStringLiteral("Ok"), [](QWidget &d) { typeInto(d, "edP_KUUP_LOPP", "31.05.2026"); });
    amblet.menu({ QStringLiteral("Aruanded"), QString::fromUtf8("Põhivarade nimekiri") });
    QWidget *list = amblet.activeWindow();
    ASSERT_TRUE(list);
    const ReportShown atMay = shownReport(*list, listColumns);
    const auto acts = actsUpTo(amblet, QStringLiteral("31.05.2026"));
    EXPECT_EQ(acts, aprilActs);
    ASSERT_EQ(atMay.rows.size(), acts.size());
    double cost = 0, depreciation = 0, residual = 0;
    for (auto it = atMay.rows.cbegin(); it != atMay.rows.cend(); ++it) {
        SCOPED_TRACE(it.key());
        const auto &r = it.value();
        ASSERT_TRUE(acts.contains(it.key()));
        const ActSums &a = acts[it.key()];
        EXPECT_DOUBLE_EQ(amount(r[QStringLiteral("SoetusMaksumus")]), a.cost);
        const double shownDepreciation = amount(r[QStringLiteral("AmordiSumma")]);
        EXPECT_GE(shownDepreciation, a.depreciation - 0.005);
        EXPECT_NEAR(
            amount(r[QString::fromUtf8("JääkVäärtus")]), a.cost - a.takenOver - shownDepreciation, 0.005);
        cost += amount(r[QStringLiteral("SoetusMaksumus")]);
        depreciation += shownDepreciation;
        residual += amount(r[QString::fromUtf8("JääkVäärtus")]);
    }
    // February to May: 160, 170, 175 and the 175 hours entered.
    EXPECT_DOUBLE_EQ(
        amount(atMay.rows[freespink][QStringLiteral("AmordiSumma")]), usageDepreciation(48000, 680, 30000));
    EXPECT_DOUBLE_EQ(
        amount(atMay.rows[juhtpult][QStringLiteral("AmordiSumma")]), usageDepreciation(6000, 680, 30000));
    EXPECT_EQ(atMay.rows[freespink][QStringLiteral("ArvutuslikAmort")].trimmed(),
        QStringLiteral("01.05.2026-31.05.2026"));
    EXPECT_NEAR(amount(atMay.totals[QStringLiteral("SoetusMaksumus")]), cost, 0.005);
    EXPECT_NEAR(amount(atMay.totals[QStringLiteral("AmordiSumma")]), depreciation, 0.005);
    EXPECT_NEAR(amount(atMay.totals[QString::fromUtf8("JääkVäärtus")]), residual, 0.005);

    // The same list kept as PDF shows the machine's figures.
    testsupport::TempDir folder;
    const QString pdf = folder.filePath(QStringLiteral("nimekiri.pdf"));
    amblet.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, pdf); });
    amblet.boxes().answer(QStringLiteral("OK"));
    road::windowMenu(
        *list, { QStringLiteral("Dokument"), QStringLiteral("PDF"), QStringLiteral("Salvesta PDF...") });
    ASSERT_TRUE(road::waitFor([&] { return QFile::exists(pdf); }, 10000))
        << amblet.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    const QString text = road::pdfText(pdf);
    EXPECT_TRUE(text.contains(QString::fromUtf8("Põhivarade nimekiri"))) << text.left(600).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("979,20"))) << text.left(2000).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("122,40"))) << text.left(2000).toStdString();

    // May's depreciation: where it starts is the list at the end of April,
    // where it ends the list at the end of May.
    const QStringList periodColumns = { QStringLiteral("AmortAlguseks"), QStringLiteral("AmortPerioodil"),
        QString::fromUtf8("AmortLõpuks") };
    amblet.boxes().answer(QStringLiteral("Ok"), [](QWidget &d) {
        typeInto(d, "edP_KUUP_ALG", "01.05.2026");
        typeInto(d, "edP_KUUP_LOPP", "31.05.2026");
    });
    amblet.menu({ QStringLiteral("Aruanded"), QString::fromUtf8("Põhivarade amortisatsioon perioodil") });
    QWidget *period = amblet.activeWindow();
    ASSERT_TRUE(period);
    EXPECT_EQ(period->windowTitle(), QString::fromUtf8("Põhivarade amortisatsioon perioodil"));
    const ReportShown may = shownReport(*period, periodColumns);
    EXPECT_EQ(may.rows.size(), atMay.rows.size());
    for (auto it = may.rows.cbegin(); it != may.rows.cend(); ++it) {
        SCOPED_TRACE(it.key());
        const double start = amount(it.value()[QStringLiteral("AmortAlguseks")]);
        const double during = amount(it.value()[QStringLiteral("AmortPerioodil")]);
        const double end = amount(it.value()[QString::fromUtf8("AmortLõpuks")]);
        EXPECT_NEAR(start + during, end, 0.005);
        EXPECT_NEAR(end, amount(atMay.rows[it.key()][QStringLiteral("AmordiSumma")]), 0.005);
        EXPECT_NEAR(start, amount(atApril.rows.value(it.key())[QStringLiteral("AmordiSumma")]), 0.005);
    }
    EXPECT_DOUBLE_EQ(
        amount(may.rows[freespink][QStringLiteral("AmortPerioodil")]), usageDepreciation(48000, 175, 30000));
    EXPECT_EQ(amblet.boxes().pending(), 0) << amblet.boxes().seenTexts().join('\n').toStdString();
}

} // namespace ambletroad
