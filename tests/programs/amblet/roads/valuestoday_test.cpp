// The asset list as the bookkeeper reads it on a day: a new press line of
// two components acquired in May, each asked about by its own name when it
// has no sub-account, shown in the list that was open while it was saved;
// its depreciation run ahead to 2031, and the list, opened again, counting
// only the acts up to today; a name another user changed shown when the
// list is asked for again. It runs ahead of the calendar, so it comes after
// the roads that read the demo's depreciation as it was.

#include "common/shell/owncontrols.h"
#include "programs/amblet/mainwin/fmainpv.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace ambletroad
{

namespace
{

QWidget *frontWindow(road::Amblet &amblet)
{
    QMdiSubWindow *sub = amblet.main().MdiArea->activeSubWindow();
    return sub ? sub->widget() : nullptr;
}

void typeInto(QWidget &window, const QString &label, const QString &text)
{
    road::clickInto(window, label);
    if (auto *edit = qobject_cast<QLineEdit *>(road::focused())) edit->selectAll();
    road::type(text);
    road::press(Qt::Key_Tab);
}

QWidget *openList(road::Amblet &amblet)
{
    amblet.menu({ QString::fromUtf8("Põhivarad"), QStringLiteral("Otsi / ava põhivara kaart") });
    QWidget *list = nullptr;
    road::waitFor([&] {
        list = frontWindow(amblet);
        return list && list->windowTitle() == QString::fromUtf8("Põhivara kaardid");
    });
    return list;
}

// The list's figure in a column for the row of the asset.
QString shown(QWidget &list, const QString &asset, const QString &caption)
{
    QAbstractItemView *rows = road::firstView(list);
    if (!rows) return QString();
    const int at = road::column(*rows, QString::fromUtf8("Põhivara nimi")).indexOf(asset);
    return at < 0 ? QString() : road::column(*rows, caption).value(at);
}

} // namespace

TEST(AmbletRoad, TheAssetListShowsTheValuesOfTodayAndReadsTheAssetsAnewWhenOpenedAgain)
{
    road::Amblet amblet;
    amblet.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    const QString line = QStringLiteral("Pressliin H3");

    // Bought on the seller's contract, which the acquisition's entry owes.
    road::companySql(QStringLiteral(
        "INSERT INTO LEPING (LEPING_ID, NIMI, PART_ID, OSTU_VIIDE) SELECT NEXT VALUE FOR LEPING_ID_GEN, "
        "'Pressliini ost', PART_ID, 'KT-26-0931' FROM PARTNER WHERE NIMI = 'Kontoritarbed'"));
    const QString contract
        = amblet.companyRows(QStringLiteral("SELECT LEPING_ID FROM LEPING WHERE NIMI = 'Pressliini ost'"))
              .value(0)
              .value(0)
              .toString();
    ASSERT_FALSE(contract.isEmpty());

    // The list keeps the filter an earlier user left: the bookkeeper asks
    // for the press lines alone.
    QWidget *list = openList(amblet);
    ASSERT_TRUE(list);
    for (const char *edit : { "edID", "edPV_GR_KOOD", "edJAAKVAARTUS_K" })
        list->findChild<QLineEdit *>(QLatin1String(edit))->clear();
    road::clickInto(*list, QStringLiteral("Nimi"));
    road::press(Qt::Key_A, Qt::ControlModifier);
    road::type(QStringLiteral("Pressliin"));
    road::press(Qt::Key_Return);
    road::settle();
    EXPECT_TRUE(shown(*list, line, QString::fromUtf8("Põhivara nimi")).isEmpty());

    // The bookkeeper leaves both components without a sub-account when
    // asked, each by its name.
    amblet.boxes().whenever(QStringLiteral("Hoiatus"), QStringLiteral("Jah"));
    amblet.boxes().clearSeen();
    amblet.boxes().answer(QStringLiteral("OK"));
    amblet.menu({ QString::fromUtf8("Põhivarad"), QString::fromUtf8("Uue põhivara arvelevõtt") });
    QWidget *act = frontWindow(amblet);
    ASSERT_TRUE(act && act != list) << amblet.boxes().seenTexts().join('\n').toStdString();
    typeInto(*act, QString::fromUtf8("Kuupäev"), QStringLiteral("04.05.2026"));
    typeInto(*act, QString::fromUtf8("Põhivara nimi"), line);
    amblet.boxes().answer(QStringLiteral("OK"));
    typeInto(*act, QString::fromUtf8("Põhivara grupp"), QStringLiteral("MASINAD"));
    // A press line wears by the year, not by its hours.
    amblet.boxes().answer(QStringLiteral("OK"));
    typeInto(*act, QString::fromUtf8("Amordipõhimõte"), QStringLiteral("LINEAARNE"));
    amblet.boxes().answer(QStringLiteral("OK"));
    typeInto(*act, QStringLiteral("Leping"), contract);
    for (const auto &[name, cost] : { std::pair { "Press", "8000" }, std::pair { "Juhtseade", "4000" } }) {
        road::click(*act, QStringLiteral("Lisa rida"));
        typeInto(*act, QString::fromUtf8("Põhivarakomponendi nimi"), QString::fromUtf8(name));
        typeInto(*act, QStringLiteral("Soetusmaksumus"), QString::fromUtf8(cost));
        typeInto(*act, QString::fromUtf8("Amordimäär %"), QStringLiteral("20"));
    }
    road::click(*act, QStringLiteral("Salvesta"));
    road::settle(100);
    const QList<QVariantList> made = amblet.companyRows(QStringLiteral(
        "SELECT PV_ID, (SELECT COUNT(*) FROM POHIVARA_KOMPONENT K WHERE K.PV_ID = P.PV_ID) FROM "
        "POHIVARA P WHERE PV_NIMI = '%1'")
                                                            .arg(line));
    ASSERT_EQ(made.size(), 1) << amblet.boxes().seenTexts().join('\n').toStdString();
    ASSERT_EQ(made[0][1].toInt(), 2);
    const int pvId = made[0][0].toInt();
    QStringList questions;
    for (const QString &text : amblet.boxes().seenTexts())
        if (text.contains(QStringLiteral("on allkontoga sidumata"))) questions << text;
    ASSERT_EQ(questions.size(), 2) << amblet.boxes().seenTexts().join('\n').toStdString();
    EXPECT_TRUE(questions[0].contains(QString::fromUtf8("Põhivarakomponent 'Press' on")))
        << questions[0].toStdString();
    EXPECT_TRUE(questions[1].contains(QString::fromUtf8("Põhivarakomponent 'Juhtseade' on")))
        << questions[1].toStdString();

    // The list that stood open while the act was saved shows the new asset.
    EXPECT_EQ(road::shownAmount(shown(*list, line, QStringLiteral("Soetusmaksumus"))), 12000.0);

    // The depreciation run ahead to the end of 2031 for this asset alone.
    amblet.boxes().handle([&](QWidget &dialog) {
        road::clickInto(dialog, QStringLiteral("Arvuta kuni kuupäevani"));
        road::press(Qt::Key_A, Qt::ControlModifier);
        road::type(QStringLiteral("31.12.2031"));
        auto *choice = dialog.findChild<QComboBox *>(QStringLiteral("cbPvFiltTyyp"));
        ASSERT_TRUE(choice);
        choice->setCurrentIndex(choice->findText(QString::fromUtf8("Põhivara:")));
        amblet.boxes().handle([&](QWidget &search) {
            EXPECT_EQ(search.windowTitle(), QString::fromUtf8("Põhivara otsing"));
            typeInto(search, QStringLiteral("Kood"), QString::number(pvId));
            road::click(search, QStringLiteral("Otsi"));
            road::click(search, QStringLiteral("OK"));
        });
        dialog.findChild<TEditBtn *>(QStringLiteral("edPvFilt"))->ClickButton();
        road::click(dialog, QStringLiteral("OK"));
    });
    amblet.menu({ QString::fromUtf8("Põhivarad"), QStringLiteral("Arvuta amortisatsioon") });
    EXPECT_EQ(amblet.boxes().pending(), 0) << amblet.boxes().seenTexts().join('\n').toStdString();
    const auto depreciation = [&](const QString &upTo) {
        return amblet
            .companyRows(
                QStringLiteral("SELECT COALESCE(SUM(R.AMORT), 0) FROM PV_AKT_READ R JOIN PV_AKT_HEAD H ON "
                               "H.PV_AKT_HEAD_ID = R.PV_AKT_HEAD_ID WHERE H.PV_ID = %1 AND "
                               "H.PV_AKTI_LIIK = 4 AND H.DELETED IS NULL AND R.DELETED IS NULL AND "
                               "H.DOK_KUUP <= %2")
                    .arg(pvId)
                    .arg(upTo))
            .value(0)
            .value(0)
            .toDouble();
    };
    const double toToday = depreciation(QStringLiteral("CURRENT_DATE"));
    const double ahead = depreciation(QStringLiteral("'2031-12-31'"));
    ASSERT_GT(toToday, 0.0);
    ASSERT_GT(ahead, toToday);

    // The run closed the list; opened again with the filter it was left
    // with, it reads the assets anew: the depreciation and residual of today.
    list = openList(amblet);
    ASSERT_TRUE(list);
    EXPECT_NEAR(road::shownAmount(shown(*list, line, QStringLiteral("Arvut. amort rahas"))), toToday, 0.005);
    EXPECT_NEAR(
        road::shownAmount(shown(*list, line, QString::fromUtf8("Jääkväärtus"))), 12000.0 - toToday, 0.005);

    // Another user renames the line: the list asked for again shows it.
    road::companySql(
        QStringLiteral("UPDATE POHIVARA SET PV_NIMI = 'Pressliin H3 (Tartu)' WHERE PV_ID = %1").arg(pvId));
    QWidget *again = openList(amblet);
    EXPECT_EQ(again, list);
    EXPECT_EQ(road::shownAmount(
                  shown(*list, QStringLiteral("Pressliin H3 (Tartu)"), QStringLiteral("Soetusmaksumus"))),
        12000.0);
    EXPECT_EQ(amblet.boxes().pending(), 0) << amblet.boxes().seenTexts().join('\n').toStdString();
}

} // namespace ambletroad
