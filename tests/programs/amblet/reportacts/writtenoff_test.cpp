// An asset's life in Amblet as the bookkeeper keeps it: acquired in the
// middle of March, depreciated by the month's run, revalued in May from its
// card, written off on 15 July from its card with its depreciation brought up
// to that day. The asset list and the depreciation of a period show, at every
// day asked, what its acts hold, and nothing forecast.

#include "programs/amblet/mainwin/fmainpv.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDate>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <cmath>
#include <gtest/gtest.h>

namespace ambletroad
{

// Named, not anonymous: the roads are compiled together, and the helpers of
// another road's file would meet these.
namespace writtenoff
{

// The field a label names, typed into as the user does.
void fill(QWidget &window, const QString &label, const QString &text)
{
    road::clickInto(window, label);
    if (auto *edit = qobject_cast<QLineEdit *>(road::focused())) edit->selectAll();
    road::type(text);
    road::press(Qt::Key_Tab);
}

void typeInto(QWidget &window, const char *name, const QString &text)
{
    auto *edit = window.findChild<QLineEdit *>(QLatin1String(name));
    ASSERT_TRUE(edit) << name;
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    road::type(text);
}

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

// The new-act dialog of the card: the day typed and the depreciation up to
// it asked for.
void queueNewAct(road::Amblet &amblet, bool &asked, const QString &day)
{
    amblet.boxes().handle([&asked, day](QWidget &dialog) {
        asked = true;
        road::clickInto(dialog, QString::fromUtf8("Akti kuupäev"));
        road::type(day);
        auto *amort = dialog.findChild<QCheckBox *>(QStringLiteral("cbArvutaAmordid"));
        if (amort && !amort->isChecked()) amort->click();
        road::click(dialog, QStringLiteral("OK"));
    });
}

// What one component's acts say at a day: cost, the depreciation stored up
// to it and the residual as the acts leave it (a revaluation sets it, a
// write-off clears it, depreciation takes from it).
struct Standing {
    double cost = 0, depreciation = 0, residual = 0;
};

Standing standingAt(road::Amblet &amblet, int kompId, const QDate &day)
{
    Standing s;
    const auto rows = amblet.companyRows(QStringLiteral(
        "SELECT H.PV_AKTI_LIIK, R.SOETUSMAKSUMUS, R.AMORT, R.JAAKVAARTUS FROM PV_AKT_READ R JOIN "
        "PV_AKT_HEAD H ON H.PV_AKT_HEAD_ID = R.PV_AKT_HEAD_ID WHERE R.PV_KOMP_ID = %1 AND "
        "H.DELETED IS NULL AND R.DELETED IS NULL AND H.DOK_KUUP <= '%2' ORDER BY H.DOK_KUUP, "
        "H.PV_AKT_HEAD_ID")
                                             .arg(kompId)
                                             .arg(day.toString(Qt::ISODate)));
    for (const QVariantList &r : rows) {
        const int kind = r[0].toInt();
        if (kind == 1) {
            s.cost += r[1].toDouble();
            s.residual += r[3].isNull() ? r[1].toDouble() - r[2].toDouble() : r[3].toDouble();
        } else if (kind == 2 && !r[3].isNull()) {
            s.residual = r[3].toDouble();
        } else if (kind == 3) {
            s.residual = 0;
        } else if (kind == 4) {
            s.depreciation += r[2].toDouble();
            s.residual -= r[2].toDouble();
        }
    }
    return s;
}

// The report's rows by component id, the cells by column caption.
QHash<int, QHash<QString, QString>> shownRows(QWidget &report, const QStringList &columns)
{
    QHash<int, QHash<QString, QString>> shown;
    auto *grid = report.findChild<QAbstractItemView *>(QStringLiteral("DBGrid1"));
    EXPECT_TRUE(grid);
    if (!grid) return shown;
    const QStringList ids = road::column(*grid, QStringLiteral("PvKompId"));
    const QStringList captions = road::headers(*grid);
    for (const QString &c : columns) {
        const QStringList values = captions.contains(c) ? road::column(*grid, c) : QStringList();
        for (int i = 0; i < ids.size(); ++i)
            shown[ids[i].trimmed().toInt()][c] = values.value(i);
    }
    return shown;
}

// An act window closed when it is still open: a saved act may have closed
// itself.
void closeIfOpen(const QPointer<QWidget> &window)
{
    if (window) road::closeWindow(*window);
    road::settle(20);
}

double amount(const QString &text)
{
    return text.trimmed().isEmpty() ? 0.0 : road::shownAmount(text);
}

QString shortDay(const QDate &day)
{
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

TEST(AmbletRoad, TheReportsOfAnAssetWrittenOffMidMonthShowWhatItsActsHold)
{
    road::Amblet amblet;
    amblet.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    // The components have no sub-account of their own: left so when asked.
    amblet.boxes().whenever(QStringLiteral("Hoiatus"), QStringLiteral("Jah"));

    // Bought on the seller's purchase contract, as another user entered it.
    road::companySql(QStringLiteral(
        "INSERT INTO LEPING (LEPING_ID, NIMI, PART_ID, OSTU_VIIDE) SELECT NEXT VALUE FOR LEPING_ID_GEN, "
        "'Pakkeliini ost', PART_ID, 'PE-26-0317' FROM PARTNER WHERE NIMI = 'Kontoritarbed'"));
    const QString contract
        = amblet.companyRows(QStringLiteral("SELECT LEPING_ID FROM LEPING WHERE NIMI = 'Pakkeliini ost'"))
              .value(0)
              .value(0)
              .toString();
    ASSERT_FALSE(contract.isEmpty());

    // Acquired on 17 March: two components at 20 % a year, nothing expected
    // to be left.
    amblet.boxes().answer(QStringLiteral("OK"));
    amblet.menu({ QString::fromUtf8("Põhivarad"), QString::fromUtf8("Uue põhivara arvelevõtt") });
    QPointer<QWidget> act = amblet.activeWindow();
    ASSERT_TRUE(act) << amblet.boxes().seenTexts().join('\n').toStdString();
    fill(*act, QStringLiteral("Kuupäev"), QStringLiteral("17.03.2026"));
    fill(*act, QString::fromUtf8("Põhivara nimi"), QStringLiteral("Pakkeliin"));
    amblet.boxes().answer(QStringLiteral("OK"));
    fill(*act, QString::fromUtf8("Põhivara grupp"), QStringLiteral("SOIDUKID"));
    amblet.boxes().answer(QStringLiteral("OK"));
    fill(*act, QStringLiteral("Leping"), contract);
    const struct {
        const char *name;
        const char *cost;
    } parts[] = { { "Pakkeliin", "8000" }, { "Etiketeerija", "4000" } };
    for (const auto &p : parts) {
        road::click(*act, QStringLiteral("Lisa rida"));
        fill(*act, QString::fromUtf8("Põhivarakomponendi nimi"), QString::fromUtf8(p.name));
        fill(*act, QStringLiteral("Soetusmaksumus"), QLatin1String(p.cost));
        fill(*act, QStringLiteral("Amordimäär %"), QStringLiteral("20"));
        fill(*act, QString::fromUtf8("Eeldatav jääkväärtus"), QStringLiteral("0"));
    }
    road::click(*act, QStringLiteral("Salvesta"));
    road::settle(100);
    const auto components = amblet.companyRows(QStringLiteral(
        "SELECT K.PV_KOMP_ID, K.PVK_NIMI FROM POHIVARA_KOMPONENT K JOIN POHIVARA P ON P.PV_ID = K.PV_ID "
        "WHERE P.PV_NIMI = 'Pakkeliin' ORDER BY K.PV_KOMP_ID"));
    ASSERT_EQ(components.size(), 2) << amblet.boxes().seenTexts().join('\n').toStdString();
    const int line = components[0][0].toInt();
    const int labeller = components[1][0].toInt();
    ASSERT_EQ(standingAt(amblet, line, QDate(2026, 3, 17)).cost, 8000.0);
    closeIfOpen(act);

    // March and April by the run.
    runDepreciation(amblet, QStringLiteral("30.04.2026"));

    // Revalued on 20 May from the card, its depreciation first brought up to
    // the day before: the line's residual is set lower.
    amblet.boxes().whenever(QStringLiteral("Amortisatsiooni arvutus"), QStringLiteral("Jah"));
    amblet.boxes().whenever(QStringLiteral("Tehinguliigid"), QStringLiteral("OK"));
    QWidget *card = amblet.openAssetCard(QStringLiteral("Pakkeliin"), QStringLiteral("Pakkeliin"));
    ASSERT_TRUE(card) << amblet.boxes().seenTexts().join('\n').toStdString();
    bool asked = false;
    queueNewAct(amblet, asked, QStringLiteral("20.05.2026"));
    road::click(*card, QString::fromUtf8("Ümberhindlus"));
    road::settle(100);
    ASSERT_TRUE(asked);
    act = amblet.activeWindow();
    ASSERT_TRUE(act && act != card) << amblet.boxes().seenTexts().join('\n').toStdString();
    QAbstractItemView *rows = nullptr;
    for (QAbstractItemView *v : road::views(*act))
        if (v->objectName() == QLatin1String("dgPohiVaraKomp")) rows = v;
    ASSERT_TRUE(rows);
    ASSERT_TRUE(
        road::standOn(*rows, QString::fromUtf8("PõhivaraKomponendiNimi"), QStringLiteral("Pakkeliin")))
        << road::headers(*rows).join('|').toStdString();
    ASSERT_TRUE(road::showTab(*act, QStringLiteral("Komponendi andmed")));
    fill(*act, QString::fromUtf8("Jääkväärtus"), QStringLiteral("6000"));
    road::click(*act, QStringLiteral("Salvesta"));
    road::settle(100);
    const auto revalued = amblet.companyRows(QStringLiteral(
        "SELECT R.JAAKVAARTUS FROM PV_AKT_READ R JOIN PV_AKT_HEAD H ON H.PV_AKT_HEAD_ID = R.PV_AKT_HEAD_ID "
        "WHERE R.PV_KOMP_ID = %1 AND H.PV_AKTI_LIIK = 2 AND H.DELETED IS NULL AND H.DOK_KUUP = '2026-05-20'")
                                                 .arg(line));
    ASSERT_EQ(revalued, (QList<QVariantList> { { 6000.0 } }))
        << amblet.boxes().seenTexts().join('\n').toStdString();
    closeIfOpen(act);

    // May and June by the run.
    runDepreciation(amblet, QStringLiteral("30.06.2026"));

    // Written off on 15 July, its depreciation brought up to that day.
    card = amblet.openAssetCard(QStringLiteral("Pakkeliin"), QStringLiteral("Pakkeliin"));
    ASSERT_TRUE(card) << amblet.boxes().seenTexts().join('\n').toStdString();
    asked = false;
    queueNewAct(amblet, asked, QStringLiteral("15.07.2026"));
    amblet.boxes().answer(QStringLiteral("OK")); // the write-off's transaction kind
    road::click(*card, QStringLiteral("Arvelt maha"));
    road::settle(100);
    ASSERT_TRUE(asked);
    act = amblet.activeWindow();
    ASSERT_TRUE(act && act != card) << amblet.boxes().seenTexts().join('\n').toStdString();
    road::click(*act, QStringLiteral("Salvesta"));
    road::settle(100);
    ASSERT_EQ(
        amblet.companyRows(QStringLiteral(
            "SELECT COUNT(*) FROM PV_AKT_READ R JOIN PV_AKT_HEAD H ON H.PV_AKT_HEAD_ID = R.PV_AKT_HEAD_ID "
            "WHERE R.PV_KOMP_ID IN (%1, %2) AND H.PV_AKTI_LIIK = 3 AND H.DELETED IS NULL AND R.DELETED IS "
            "NULL AND H.DOK_KUUP = '2026-07-15'")
                               .arg(line)
                               .arg(labeller)),
        (QList<QVariantList> { { 2 } }))
        << amblet.boxes().seenTexts().join('\n').toStdString();

    // 1-15 July by the straight line: cost × 20 % × 15 / 365 days, each
    // component in one interval of its own.
    const QDate writeOff(2026, 7, 15);
    const QHash<int, double> july = { { line, std::round(8000 * 0.20 * 15 / 365 * 100) / 100 },
        { labeller, std::round(4000 * 0.20 * 15 / 365 * 100) / 100 } };
    for (int komp : { line, labeller }) {
        SCOPED_TRACE(komp);
        EXPECT_NEAR(standingAt(amblet, komp, writeOff).depreciation
                - standingAt(amblet, komp, writeOff.addDays(-1)).depreciation,
            july[komp], 0.005);
    }

    // The asset list at days before, on and after the revaluation and the
    // write-off.
    const QStringList listColumns = { QStringLiteral("SoetusMaksumus"), QStringLiteral("AmordiSumma"),
        QString::fromUtf8("JääkVäärtus"), QStringLiteral("ArvutuslikAmort") };
    for (const QDate &day : { QDate(2026, 4, 30), QDate(2026, 5, 20), QDate(2026, 6, 30), QDate(2026, 7, 14),
             writeOff, QDate(2026, 7, 16) }) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        amblet.boxes().answer(
            QStringLiteral("Ok"), [day](QWidget &d) { typeInto(d, "edP_KUUP_LOPP", shortDay(day)); });
        amblet.menu({ QStringLiteral("Aruanded"), QString::fromUtf8("Põhivarade nimekiri") });
        QWidget *list = amblet.activeWindow();
        ASSERT_TRUE(list);
        const auto shown = shownRows(*list, listColumns);
        for (int komp : { line, labeller }) {
            SCOPED_TRACE(komp);
            // Off the register the day after its write-off.
            if (day > writeOff) {
                EXPECT_FALSE(shown.contains(komp));
                continue;
            }
            ASSERT_TRUE(shown.contains(komp));
            const Standing acts = standingAt(amblet, komp, day);
            const auto &r = shown[komp];
            EXPECT_NEAR(amount(r[QStringLiteral("SoetusMaksumus")]), acts.cost, 0.005);
            EXPECT_NEAR(amount(r[QStringLiteral("AmordiSumma")]), acts.depreciation, 0.005);
            EXPECT_NEAR(amount(r[QString::fromUtf8("JääkVäärtus")]), acts.residual, 0.005);
            EXPECT_TRUE(r[QStringLiteral("ArvutuslikAmort")].trimmed().isEmpty())
                << r[QStringLiteral("ArvutuslikAmort")].toStdString();
        }
        road::closeWindow(*list);
        road::settle(20);
    }

    // The depreciation of periods: the acts before the period, those of it
    // and those up to its end.
    const QStringList periodColumns = { QStringLiteral("AmortAlguseks"), QStringLiteral("AmortPerioodil"),
        QString::fromUtf8("AmortLõpuks"), QStringLiteral("ArvutuslikAmort") };
    const struct {
        QDate from, to;
    } periods[] = {
        { { 2026, 1, 1 }, { 2026, 12, 31 } },
        { { 2026, 7, 1 }, { 2026, 7, 31 } },
        { { 2026, 5, 1 }, { 2026, 5, 31 } },
        { { 2026, 3, 1 }, { 2026, 7, 15 } },
    };
    for (const auto &p : periods) {
        SCOPED_TRACE((shortDay(p.from) + QLatin1Char('-') + shortDay(p.to)).toStdString());
        amblet.boxes().answer(QStringLiteral("Ok"), [p](QWidget &d) {
            typeInto(d, "edP_KUUP_ALG", shortDay(p.from));
            typeInto(d, "edP_KUUP_LOPP", shortDay(p.to));
        });
        amblet.menu({ QStringLiteral("Aruanded"), QString::fromUtf8("Põhivarade amortisatsioon perioodil") });
        QWidget *period = amblet.activeWindow();
        ASSERT_TRUE(period);
        const auto shown = shownRows(*period, periodColumns);
        for (int komp : { line, labeller }) {
            SCOPED_TRACE(komp);
            ASSERT_TRUE(shown.contains(komp));
            const double before = standingAt(amblet, komp, p.from.addDays(-1)).depreciation;
            const double end = standingAt(amblet, komp, p.to).depreciation;
            const auto &r = shown[komp];
            EXPECT_NEAR(amount(r[QStringLiteral("AmortAlguseks")]), before, 0.005);
            EXPECT_NEAR(amount(r[QStringLiteral("AmortPerioodil")]), end - before, 0.005);
            EXPECT_NEAR(amount(r[QString::fromUtf8("AmortLõpuks")]), end, 0.005);
            EXPECT_TRUE(r[QStringLiteral("ArvutuslikAmort")].trimmed().isEmpty())
                << r[QStringLiteral("ArvutuslikAmort")].toStdString();
            if (p.from.month() == 7) {
                EXPECT_NEAR(amount(r[QStringLiteral("AmortPerioodil")]), july[komp], 0.005);
            }
        }
        road::closeWindow(*period);
        road::settle(20);
    }
    EXPECT_EQ(amblet.boxes().pending(), 0) << amblet.boxes().seenTexts().join('\n').toStdString();
}

} // namespace writtenoff
} // namespace ambletroad
