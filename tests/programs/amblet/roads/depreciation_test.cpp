// The month's depreciation as the bookkeeper runs it from "Põhivarad" →
// "Arvuta amortisatsioon": every demo asset gets its depreciation acts up to
// the month's end, each posted to the journal; what the run had to say comes
// in one window, asset by asset; a run of everything again replaces the
// acts' amounts and entries instead of adding to them.

#include "tests/support/road/road.h"

#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace ambletroad
{

namespace
{

struct RunLook {
    bool asked = false;
    QString title, day, choice;
    bool told = false;
    QString text;
};

// The dialog filled as the user fills it, and the run's final window read
// and closed.
void queueRun(road::Amblet &amblet, RunLook &seen, const QString &day, bool again)
{
    amblet.boxes().handle([&seen, day, again](QWidget &dialog) {
        seen.asked = true;
        seen.title = dialog.windowTitle();
        if (auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("edKUNI_KUUP")))
            seen.day = edit->text();
        if (auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("cbPvFiltTyyp")))
            seen.choice = combo->currentText();
        road::clickInto(dialog, QStringLiteral("Arvuta kuni kuupäevani"));
        road::press(Qt::Key_A, Qt::ControlModifier);
        road::type(day);
        if (auto *all = dialog.findChild<QCheckBox *>(QStringLiteral("cbArvutaKoikYle")))
            if (all->isChecked() != again) all->click();
        road::click(dialog, QStringLiteral("OK"));
    });
    amblet.boxes().handle([&seen](QWidget &window) {
        seen.told = true;
        if (auto *text = window.findChild<QPlainTextEdit *>()) seen.text = text->toPlainText();
        road::click(window, QStringLiteral("Sulge"));
    });
}

// The valid depreciation acts with the amount of their rows and of the
// valid version of their journal entry: "asset day act entry-debit
// entry-credit".
QStringList acts(road::Amblet &amblet)
{
    QStringList out;
    for (const QVariantList &r : amblet.companyRows(QStringLiteral(
             "SELECT H.PV_ID, H.DOK_KUUP, (SELECT SUM(R.AMORT) FROM PV_AKT_READ R WHERE R.PV_AKT_HEAD_ID = "
             "H.PV_AKT_HEAD_ID AND R.DELETED IS NULL), (SELECT SUM(K.D_SUM) FROM KANDE_READ K JOIN "
             "KANDE_HEAD KH "
             "ON KH.HEAD_ID = K.HEAD_ID WHERE KH.HEAD_ID = H.KANDE_HEAD_ID AND KH.STATE = 0 AND KH.PARITOLU "
             "= 71), "
             "(SELECT SUM(K.K_SUM) FROM KANDE_READ K WHERE K.HEAD_ID = H.KANDE_HEAD_ID) FROM PV_AKT_HEAD H "
             "WHERE "
             "H.PV_AKTI_LIIK = 4 AND H.DELETED IS NULL ORDER BY H.PV_ID, H.DOK_KUUP")))
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(r[0].toInt())
                   .arg(r[1].toDate().toString(Qt::ISODate))
                   .arg(r[2].toDouble(), 0, 'f', 2)
                   .arg(r[3].toDouble(), 0, 'f', 2)
                   .arg(r[4].toDouble(), 0, 'f', 2);
    return out;
}

} // namespace

TEST(AmbletRoad, TheMonthsDepreciationMakesPostedActsAndARerunReplacesThem)
{
    road::Amblet amblet;
    amblet.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));

    // No day, no run: the dialog says so and stays until it is left.
    amblet.boxes().handle([](QWidget &dialog) {
        road::click(dialog, QStringLiteral("OK"));
        road::click(dialog, QString::fromUtf8("Jäta"));
    });
    amblet.boxes().answer(QStringLiteral("OK"));
    amblet.menu({ QString::fromUtf8("Põhivarad"), QStringLiteral("Arvuta amortisatsioon") });
    EXPECT_TRUE(amblet.boxes().seenTexts().join('\n').contains(QString::fromUtf8("Kuupäev on kohustuslik!")))
        << amblet.boxes().seenTexts().join('\n').toStdString();
    // The demo's only depreciation is that of the terminals it wrote off,
    // brought up to their write-off first; no run touches it again.
    const int writtenOff
        = amblet
              .companyRows(QString::fromUtf8("SELECT PV_ID FROM POHIVARA WHERE PV_NIMI = 'Kassaterminalid'"))
              .value(0)
              .value(0)
              .toInt();
    ASSERT_GT(writtenOff, 0);
    const QStringList demoActs = acts(amblet);
    ASSERT_FALSE(demoActs.isEmpty());
    for (const QString &act : demoActs)
        EXPECT_TRUE(act.startsWith(QString::number(writtenOff) + QLatin1Char(' '))) << act.toStdString();

    // Any day of March means the whole of it.
    RunLook first;
    queueRun(amblet, first, QStringLiteral("10.03.2026"), false);
    amblet.menu({ QString::fromUtf8("Põhivarad"), QStringLiteral("Arvuta amortisatsioon") });
    ASSERT_TRUE(first.asked);
    EXPECT_EQ(first.title, QStringLiteral("Arvuta amortisatsioon"));
    EXPECT_EQ(first.choice, QString::fromUtf8("(kõik)"));
    const QStringList made = acts(amblet);
    ASSERT_FALSE(made.isEmpty());
    // Every act is posted with its own amount, up to the end of March.
    QSet<int> assets;
    for (const QString &act : made) {
        const QStringList f = act.split(QLatin1Char(' '));
        EXPECT_NE(f[2], QStringLiteral("0.00")) << act.toStdString();
        EXPECT_EQ(f[2], f[3]) << act.toStdString();
        EXPECT_EQ(f[2], f[4]) << act.toStdString();
        EXPECT_LE(f[1], QStringLiteral("2026-03-31")) << act.toStdString();
        assets.insert(f[0].toInt());
    }
    // Each demo asset that depreciates by time, and the forklift by its
    // readings, got acts; the March act of the car is its month.
    for (int pvId : { 1, 2, 3, 4, 5 })
        EXPECT_TRUE(assets.contains(pvId)) << pvId;
    const QString march = QString::number(std::round(28500 * 0.20 * 31 / 365 * 100) / 100, 'f', 2);
    EXPECT_TRUE(made.contains(QStringLiteral("1 2026-03-31 %1 %1 %1").arg(march)))
        << made.join('\n').toStdString();
    // Every component on the register by then: one acquired later (an
    // earlier road's) waits for its own month; the written-off terminals
    // stay computed up to their write-off.
    EXPECT_EQ(
        amblet.companyRows(QStringLiteral(
            "SELECT DISTINCT K.ARVUTATUD_KUNI FROM POHIVARA_KOMPONENT K WHERE EXISTS (SELECT 1 FROM "
            "PV_AKT_READ R JOIN PV_AKT_HEAD H ON H.PV_AKT_HEAD_ID = R.PV_AKT_HEAD_ID WHERE R.PV_KOMP_ID = "
            "K.PV_KOMP_ID AND H.PV_AKTI_LIIK = 1 AND H.DELETED IS NULL AND H.DOK_KUUP <= '2026-03-31') AND "
            "K.PV_ID <> %1")
                               .arg(writtenOff)),
        (QList<QVariantList> { { QDate(2026, 3, 31) } }));
    // The usage-based assets have months without readings: said once per
    // month under each asset, in one window at the end.
    ASSERT_TRUE(first.told);
    EXPECT_TRUE(first.text.startsWith(QString::fromUtf8("4: Kahveltõstuk:\n * Ressursiühikud sisestamata ")))
        << first.text.toStdString();
    EXPECT_TRUE(
        first.text.contains(QString::fromUtf8("\n * Ressursiühikud sisestamata 01.01.2026-31.01.2026")))
        << first.text.toStdString();
    // The milling machine has a reading for each of its months.
    EXPECT_FALSE(first.text.contains(QStringLiteral("CNC"))) << first.text.toStdString();
    // The forklift's readings drive its amounts: 120 hours of 20,000 in
    // June, of 32,000.00 less its 3,200.00 residual.
    EXPECT_TRUE(made.contains(QStringLiteral("4 2025-06-30 172.80 172.80 172.80")))
        << made.join('\n').toStdString();

    const QString entries = QStringLiteral("SELECT PV_AKT_HEAD_ID, KANDE_HEAD_ID FROM PV_AKT_HEAD WHERE "
                                           "PV_AKTI_LIIK = 4 AND DELETED IS NULL AND PV_ID <> %1 ORDER BY "
                                           "PV_AKT_HEAD_ID")
                                .arg(writtenOff);
    const QList<QVariantList> entriesBefore = amblet.companyRows(entries);

    // Everything again: the same acts with the same amounts, each posted
    // anew, nothing added.
    RunLook again;
    queueRun(amblet, again, QStringLiteral("31.03.2026"), true);
    amblet.menu({ QString::fromUtf8("Põhivarad"), QStringLiteral("Arvuta amortisatsioon") });
    ASSERT_TRUE(again.asked);
    EXPECT_EQ(again.day, QStringLiteral("10.03.2026"));
    EXPECT_EQ(acts(amblet), made);
    const QList<QVariantList> entriesAfter = amblet.companyRows(entries);
    ASSERT_EQ(entriesAfter.size(), entriesBefore.size());
    for (int i = 0; i < entriesAfter.size(); ++i) {
        EXPECT_EQ(entriesAfter[i][0], entriesBefore[i][0]);
        EXPECT_NE(entriesAfter[i][1], entriesBefore[i][1]);
    }
    // The journal holds one valid entry per act, the earlier versions
    // replaced.
    EXPECT_EQ(
        amblet
            .companyRows(QStringLiteral(
                "SELECT COUNT(*) FROM KANDE_HEAD WHERE STATE = 0 AND PARITOLU = 71 AND TEH_LIIK = 'PVAMORT'"))
            .value(0)
            .value(0)
            .toInt(),
        entriesAfter.size() + demoActs.size());
    EXPECT_EQ(again.text, first.text);
    EXPECT_EQ(amblet.boxes().pending(), 0) << amblet.boxes().seenTexts().join('\n').toStdString();
}

} // namespace ambletroad
