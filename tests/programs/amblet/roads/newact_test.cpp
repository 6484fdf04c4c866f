// A new act from the asset card: the bookkeeper names its day and the
// components, and a write-off or revaluation may first have their
// depreciation brought up to that day. A component not on the register that
// day is refused in the dialog; a run whose warnings the bookkeeper does not
// accept leaves neither the act nor any of its depreciation.

#include "programs/amblet/mainwin/fmainpv.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace ambletroad
{

namespace
{

struct DialogLook {
    bool asked = false;
    QString title;
    QStringList lines;
    bool amortVisible = false;
};

// The new-act dialog as the user fills it: the day typed, the depreciation
// ticked when asked, then OK.
void queueDialog(road::Amblet &amblet, DialogLook &seen, const QString &day, bool arvuta)
{
    amblet.boxes().handle([&seen, day, arvuta](QWidget &dialog) {
        seen.asked = true;
        seen.title = dialog.windowTitle();
        if (auto *list = dialog.findChild<QListWidget *>(QStringLiteral("lbKomponendid")))
            for (int i = 0; i < list->count(); ++i)
                seen.lines << list->item(i)->text();
        auto *amort = dialog.findChild<QCheckBox *>(QStringLiteral("cbArvutaAmordid"));
        seen.amortVisible = amort && amort->isVisible();
        road::clickInto(dialog, QString::fromUtf8("Akti kuupäev"));
        road::type(day);
        if (amort && arvuta && !amort->isChecked()) amort->click();
        road::click(dialog, QStringLiteral("OK"));
    });
}

// "act-day amount" of the asset's valid depreciation rows, and each
// component's computed-up-to day.
QStringList depreciation(road::Amblet &amblet, int pvId)
{
    QStringList out;
    for (const QVariantList &r : amblet.companyRows(QStringLiteral(
             "SELECT H.DOK_KUUP, R.PV_KOMP_ID, R.AMORT FROM PV_AKT_READ R JOIN PV_AKT_HEAD H ON "
             "H.PV_AKT_HEAD_ID = R.PV_AKT_HEAD_ID WHERE H.PV_ID = %1 AND H.PV_AKTI_LIIK = 4 AND "
             "H.DELETED IS NULL AND R.DELETED IS NULL ORDER BY H.DOK_KUUP, R.PV_KOMP_ID")
                                                        .arg(pvId)))
        out << QStringLiteral("%1 %2 %3")
                   .arg(r[0].toDate().toString(Qt::ISODate))
                   .arg(r[1].toInt())
                   .arg(r[2].toDouble(), 0, 'f', 2);
    for (const QVariantList &r : amblet.companyRows(QStringLiteral(
             "SELECT PV_KOMP_ID, ARVUTATUD_KUNI FROM POHIVARA_KOMPONENT WHERE PV_ID = %1 ORDER BY "
             "PV_KOMP_ID")
                                                        .arg(pvId)))
        out << QStringLiteral("%1 kuni %2").arg(r[0].toInt()).arg(r[1].toDate().toString(Qt::ISODate));
    return out;
}

int assetId(road::Amblet &amblet, const QString &name)
{
    return amblet.companyRows(QStringLiteral("SELECT PV_ID FROM POHIVARA WHERE PV_NIMI = '%1'").arg(name))
        .value(0)
        .value(0)
        .toInt();
}

} // namespace

TEST(AmbletRoad, AWriteOffFromTheCardBringsTheDepreciationUpToItsDayOrLeavesNothing)
{
    road::Amblet amblet;
    amblet.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const int laptops = assetId(amblet, QString::fromUtf8("Sülearvutid"));
    const int forklift = assetId(amblet, QString::fromUtf8("Kahveltõstuk"));
    ASSERT_GT(laptops, 0);
    ASSERT_GT(forklift, 0);

    // The forklift depreciates by its readings, and months without one are
    // warned of: the bookkeeper does not go on, and the run is taken back.
    QWidget *card = amblet.openAssetCard(QStringLiteral("kahvel"), QString::fromUtf8("Kahveltõstuk"));
    ASSERT_TRUE(card) << amblet.boxes().seenTexts().join('\n').toStdString();
    const QStringList forkliftBefore = depreciation(amblet, forklift);
    DialogLook refused;
    queueDialog(amblet, refused, QStringLiteral("15.05.2026"), true);
    amblet.boxes().answer(QStringLiteral("OK")); // the write-off's transaction kind
    amblet.boxes().answer(QStringLiteral("Ei"));
    amblet.boxes().clearSeen();
    road::click(*card, QStringLiteral("Arvelt maha"));
    road::settle(100);
    const QString warning
        = amblet.boxes().seenTexts().filter(QStringLiteral("Amortisatsiooni arvutus: ")).value(0);
    ASSERT_TRUE(refused.asked);
    EXPECT_EQ(refused.title, QStringLiteral("Uus akt: Arvelt maha"));
    EXPECT_TRUE(refused.amortVisible);
    EXPECT_TRUE(warning.startsWith(QString::fromUtf8("Amortisatsiooni arvutus: Hoiatused ja vead:")))
        << amblet.boxes().seenTexts().join('\n').toStdString();
    EXPECT_TRUE(warning.contains(QString::fromUtf8("Kas ikka soovite jätkata?"))) << warning.toStdString();
    EXPECT_EQ(depreciation(amblet, forklift), forkliftBefore);
    EXPECT_EQ(amblet.activeWindow(), card);

    // A day before the laptops came: both are named, and the dialog stays
    // until it is left.
    card = amblet.openAssetCard(QString::fromUtf8("sülearv"), QString::fromUtf8("Sülearvutid"));
    ASSERT_TRUE(card);
    const QStringList laptopsBefore = depreciation(amblet, laptops);
    DialogLook early;
    queueDialog(amblet, early, QStringLiteral("01.02.2025"), true);
    amblet.boxes().answer(QStringLiteral("OK"));
    bool again = false;
    amblet.boxes().handle([&again](QWidget &dialog) {
        again = true;
        road::click(dialog, QStringLiteral("Loobu"));
    });
    amblet.boxes().clearSeen();
    road::click(*card, QStringLiteral("Arvelt maha"));
    road::settle(50);
    ASSERT_TRUE(early.asked);
    EXPECT_TRUE(again);
    EXPECT_EQ(early.lines,
        (QStringList { QString::fromUtf8("Sülearvuti 1 (03.03.2025...)"),
            QString::fromUtf8("Sülearvuti 2 (03.03.2025...)") }));
    EXPECT_TRUE(amblet.boxes().seenTexts().join('\n').contains(
        QString::fromUtf8("VIGA: Osad valitud komponendid ei ole sellel kuupäeval arvel:\n* Sülearvuti 1\n* "
                          "Sülearvuti 2")))
        << amblet.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(depreciation(amblet, laptops), laptopsBefore);
    EXPECT_EQ(amblet.activeWindow(), card);

    // The write-off of 15 May: the laptops' depreciation is first brought up
    // to that day, then the act shows both components.
    DialogLook writeOff;
    queueDialog(amblet, writeOff, QStringLiteral("15.05.2026"), true);
    amblet.boxes().answer(QStringLiteral("OK"));
    amblet.boxes().whenever(QStringLiteral("Amortisatsiooni arvutus"), QStringLiteral("Jah"));
    road::click(*card, QStringLiteral("Arvelt maha"));
    road::settle(100);
    ASSERT_TRUE(writeOff.asked);
    QWidget *act = amblet.activeWindow();
    ASSERT_TRUE(act && act != card) << amblet.boxes().seenTexts().join('\n').toStdString();
    EXPECT_TRUE(act->windowTitle().startsWith(QString::fromUtf8("Põhivara arvelt mahavõtmise akt")))
        << act->windowTitle().toStdString();
    QAbstractItemView *rows = nullptr;
    for (QAbstractItemView *v : road::views(*act))
        if (v->objectName() == QLatin1String("dgPohiVaraKomp")) rows = v;
    ASSERT_TRUE(rows);
    EXPECT_EQ(road::column(*rows, QString::fromUtf8("PõhivaraKomponendiNimi")),
        (QStringList { QString::fromUtf8("Sülearvuti 1"), QString::fromUtf8("Sülearvuti 2") }))
        << road::headers(*rows).join('|').toStdString();
    const QStringList after = depreciation(amblet, laptops);
    EXPECT_TRUE(after.contains(QStringLiteral("%1 kuni 2026-05-15").arg(after.last().section(' ', 0, 0))))
        << after.join('\n').toStdString();
    // The last depreciation rows end on the act's day, one per component,
    // each with an amount.
    const QStringList lastDay = after.filter(QStringLiteral("2026-05-15 "));
    ASSERT_EQ(lastDay.size(), 2) << after.join('\n').toStdString();
    for (const QString &line : lastDay)
        EXPECT_NE(line.section(' ', 2), QStringLiteral("0.00")) << line.toStdString();
    for (const QString &line : after.filter(QStringLiteral(" kuni ")))
        EXPECT_TRUE(line.endsWith(QStringLiteral("2026-05-15"))) << line.toStdString();

    // A revaluation of 10 June is computed up to the day before it.
    amblet.main().MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(card->parentWidget()));
    DialogLook revaluation;
    queueDialog(amblet, revaluation, QStringLiteral("10.06.2026"), true);
    // The revaluation's transaction kind may be a company setting by now;
    // when it is not, the first one is chosen.
    amblet.boxes().whenever(QStringLiteral("Tehinguliigid"), QStringLiteral("OK"));
    road::click(*card, QString::fromUtf8("Ümberhindlus"));
    road::settle(100);
    ASSERT_TRUE(revaluation.asked);
    EXPECT_EQ(revaluation.title, QString::fromUtf8("Uus akt: Ümberhindlus"));
    act = amblet.activeWindow();
    ASSERT_TRUE(act && act != card) << amblet.boxes().seenTexts().join('\n').toStdString();
    EXPECT_TRUE(act->windowTitle().startsWith(QString::fromUtf8("Põhivara ümberhindamise akt")))
        << act->windowTitle().toStdString();
    const QStringList revalued = depreciation(amblet, laptops);
    for (const QString &line : revalued.filter(QStringLiteral(" kuni ")))
        EXPECT_TRUE(line.endsWith(QStringLiteral("2026-06-09"))) << line.toStdString();
    EXPECT_EQ(revalued.filter(QStringLiteral("2026-06-09 ")).size(), 2) << revalued.join('\n').toStdString();

    // A depreciation act from the card asks for no depreciation run.
    amblet.main().MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(card->parentWidget()));
    DialogLook manual;
    amblet.boxes().handle([&manual](QWidget &dialog) {
        manual.asked = true;
        manual.title = dialog.windowTitle();
        auto *amort = dialog.findChild<QCheckBox *>(QStringLiteral("cbArvutaAmordid"));
        manual.amortVisible = amort && amort->isVisible();
        road::click(dialog, QStringLiteral("Loobu"));
    });
    road::click(*card, QStringLiteral("Koosta amordiakt"));
    road::settle(50);
    ASSERT_TRUE(manual.asked);
    EXPECT_EQ(manual.title, QStringLiteral("Uus akt: Amort"));
    EXPECT_FALSE(manual.amortVisible);
    EXPECT_EQ(depreciation(amblet, laptops), revalued);
}

// The servers written off from their card at the end of August, their
// depreciation brought up to that day first: saved, the act clears each
// component's cost from its sub-account and its depreciation from the
// accumulated depreciation, and what was left of it is the loss.
TEST(AmbletRoad, AWriteOffSavedFromTheCardClearsCostAndDepreciationWithTheResidualToTheLoss)
{
    road::Amblet amblet;
    amblet.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const int servers = assetId(amblet, QStringLiteral("Serverid"));
    ASSERT_GT(servers, 0);
    QWidget *card = amblet.openAssetCard(QStringLiteral("server"), QStringLiteral("Serverid"));
    ASSERT_TRUE(card) << amblet.boxes().seenTexts().join('\n').toStdString();
    DialogLook writeOff;
    queueDialog(amblet, writeOff, QStringLiteral("31.08.2026"), true);
    amblet.boxes().answer(QStringLiteral("OK"));
    amblet.boxes().whenever(QStringLiteral("Amortisatsiooni arvutus"), QStringLiteral("Jah"));
    road::click(*card, QStringLiteral("Arvelt maha"));
    road::settle(100);
    ASSERT_TRUE(writeOff.asked);
    QWidget *act = amblet.activeWindow();
    ASSERT_TRUE(act && act != card) << amblet.boxes().seenTexts().join('\n').toStdString();
    road::click(*act, QStringLiteral("Salvesta"));
    road::settle(100);

    // Per component: cost, sub-account and the depreciation stored up to the
    // act's day.
    const QList<QVariantList> components = amblet.companyRows(QStringLiteral(
        "SELECT K.PV_KOMP_ID, K.ALLKONTO_NUMBER, (SELECT SUM(R.SOETUSMAKSUMUS) FROM PV_AKT_READ R JOIN "
        "PV_AKT_HEAD H "
        "ON H.PV_AKT_HEAD_ID = R.PV_AKT_HEAD_ID WHERE R.PV_KOMP_ID = K.PV_KOMP_ID AND H.PV_AKTI_LIIK = 1), "
        "(SELECT "
        "SUM(R.AMORT) FROM PV_AKT_READ R JOIN PV_AKT_HEAD H ON H.PV_AKT_HEAD_ID = R.PV_AKT_HEAD_ID WHERE "
        "R.PV_KOMP_ID = K.PV_KOMP_ID AND H.PV_AKTI_LIIK = 4 AND H.DELETED IS NULL AND R.DELETED IS NULL) "
        "FROM "
        "POHIVARA_KOMPONENT K WHERE K.PV_ID = %1 ORDER BY K.PV_KOMP_ID")
                                                                  .arg(servers));
    ASSERT_EQ(components.size(), 2);
    QStringList expected;
    for (const QVariantList &c : components) {
        const double cost = c[2].toDouble();
        const double depreciated = c[3].toDouble();
        EXPECT_GT(depreciated, 0);
        expected << QStringLiteral("1931 %1 0.00").arg(depreciated, 0, 'f', 2)
                 << QStringLiteral("6860 %1 0.00").arg(cost - depreciated, 0, 'f', 2)
                 << QStringLiteral("1930/%1 0.00 %2").arg(c[1].toString()).arg(cost, 0, 'f', 2);
    }
    QStringList entry;
    for (const QVariantList &r :
        amblet.companyRows(QStringLiteral("SELECT TRIM(R.KONTO_NR), R.ALLKONTO_NR, R.D_SUM, R.K_SUM FROM "
                                          "KANDE_READ R JOIN PV_AKT_HEAD A ON "
                                          "A.KANDE_HEAD_ID = R.HEAD_ID WHERE A.PV_ID = %1 AND A.PV_AKTI_LIIK "
                                          "= 3 AND A.DELETED IS NULL ORDER BY "
                                          "R.REA_ID")
                               .arg(servers)))
        entry << (r[1].isNull() ? r[0].toString() : r[0].toString() + QLatin1Char('/') + r[1].toString())
                + QStringLiteral(" %1 %2").arg(r[2].toDouble(), 0, 'f', 2).arg(r[3].toDouble(), 0, 'f', 2);
    EXPECT_EQ(entry, expected) << amblet.boxes().seenTexts().join('\n').toStdString();
    // Nothing of the servers stays on their sub-account.
    EXPECT_EQ(amblet.companyRows(
                  QStringLiteral("SELECT SUM(R.D_SUM - R.K_SUM) FROM KANDE_READ R JOIN KANDE_HEAD H ON "
                                 "H.HEAD_ID = R.HEAD_ID WHERE H.STATE = 0 AND R.KONTO_NR = '1930' AND "
                                 "R.ALLKONTO_NR = %1")
                      .arg(components[0][1].toInt())),
        (QList<QVariantList> { { 0.0 } }));
}

} // namespace ambletroad
