// The assets from Amblet's menus: the asset list finds an asset by a part
// of its name, its card shows the components, their totals and the act
// history, and a register of twenty assets imported from a spreadsheet's
// file lands in the list worth what the file says.

#include "programs/amblet/mainwin/fmainpv.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ambletroad
{

namespace
{

QString shownText(QWidget &window, const char *name)
{
    auto *edit = window.findChild<QLineEdit *>(QLatin1String(name));
    return edit ? edit->text() : QString();
}

} // namespace

TEST(AmbletRoad, AnAssetIsFoundOpenedOnItsComponentsAndARegisterOfTwentyIsImported)
{
    road::Amblet amblet;
    amblet.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));

    amblet.menu({ QStringLiteral("Põhivarad"), QStringLiteral("Otsi / ava põhivara kaart") });
    QWidget *list = nullptr;
    ASSERT_TRUE(road::waitFor([&] { return (list = amblet.activeWindow()) != nullptr; }));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Põhivara kaardid"));
    QAbstractItemView *rows = road::firstView(*list);
    ASSERT_TRUE(rows);
    EXPECT_TRUE(
        road::column(*rows, QStringLiteral("Põhivara nimi")).contains(QStringLiteral("Laohoone Tartus")));

    road::clickInto(*list, QStringLiteral("Nimi"));
    road::type(QStringLiteral("sülearv"));
    road::press(Qt::Key_Return);
    road::settle();
    EXPECT_EQ(
        road::column(*rows, QStringLiteral("Põhivara nimi")), QStringList { QStringLiteral("Sülearvutid") });
    EXPECT_EQ(road::shownAmount(road::column(*rows, QStringLiteral("Soetusmaksumus")).value(0)), 2900.0);

    ASSERT_TRUE(road::standOn(*rows, QStringLiteral("Põhivara nimi"), QStringLiteral("Sülearvutid")));
    road::click(*list, QStringLiteral("Ava"));
    QWidget *card = nullptr;
    ASSERT_TRUE(road::waitFor([&] {
        card = amblet.activeWindow();
        return card && card != list;
    }));
    EXPECT_EQ(card->windowTitle(), QStringLiteral("Põhivara kaart - Sülearvutid"));
    // Two components: their list and the totals, the sum of both.
    auto *lower = card->findChild<QTabWidget *>(QStringLiteral("pgPohiVaraKomp"));
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->tabText(lower->currentIndex()), QStringLiteral("Komponendid"));
    QAbstractItemView *components = nullptr;
    for (QAbstractItemView *v : road::views(*card))
        if (v->objectName() == QLatin1String("dgPohiVaraKomp")) components = v;
    ASSERT_TRUE(components);
    EXPECT_EQ(road::column(*components, QStringLiteral("Komponendi nimi")),
        (QStringList { QStringLiteral("Sülearvuti 1"), QStringLiteral("Sülearvuti 2") }));
    EXPECT_EQ(road::shownAmount(shownText(*card, "edSOETUSMAKSUMUS_K")), 2900.0);
    EXPECT_EQ(shownText(*card, "edPV_GR_KOOD"), QStringLiteral("ARVUTID"));
    ASSERT_TRUE(road::showTab(*card, QStringLiteral("Ajalugu")));
    road::settle();
    QAbstractItemView *history = nullptr;
    for (QAbstractItemView *v : road::views(*card))
        if (v->objectName() == QLatin1String("DBGrid1")) history = v;
    ASSERT_TRUE(history);
    EXPECT_EQ(road::column(*history, QStringLiteral("Akti liik")), QStringList { QStringLiteral("Arvele") });

    // The register as a spreadsheet saves it: ";", decimal commas, a rate
    // in percent and the residual at the end of 2024.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("register.csv"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QStringList lines { QStringLiteral(
            "Põhivara grupp;Põhivara nimi;Soetusmaksumus;Amordimäär;Esmane arvelevõtt;jääkväärtus") };
        for (int i = 1; i <= 20; ++i)
            lines << QStringLiteral("MASINAD;Üleviidud seade %1;%2,50;20%;01.0%3.2022;%4,25")
                         .arg(i)
                         .arg(1000 * i)
                         .arg(1 + i % 9)
                         .arg(400 * i);
        file.write(lines.join(QStringLiteral("\r\n")).toUtf8());
    }
    // A file with faults: every one of them told by line and column, and
    // nothing made of the good rows either.
    const QString faulty = folder.filePath(QStringLiteral("vigane.csv"));
    {
        QFile file(faulty);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("Põhivara grupp;Põhivara nimi;Soetusmaksumus;Amordimäär;Esmane arvelevõtt;"
                                  "jääkväärtus\r\nMASINAD;Hea seade;100;20%;01.02.2023;50\r\n"
                                  "MASINAD;Nullmääraga seade;100;0%;01.02.2023;50\r\n"
                                  "MASINAD;Vigane seade;sada;20%;01.02.2023;50\r\n")
                       .toUtf8());
    }
    QString faults;
    amblet.boxes().handle([&](QWidget &dialog) {
        road::clickInto(dialog, QStringLiteral("Fail"));
        road::type(faulty);
        amblet.boxes().handle([&](QWidget &viewer) {
            if (auto *memo = viewer.findChild<QPlainTextEdit *>()) faults = memo->toPlainText();
            viewer.close();
        });
        road::click(dialog, QStringLiteral("Impordi"));
        road::click(dialog, QStringLiteral("Sulge"));
    });
    amblet.menu({ QStringLiteral("Süsteem"), QStringLiteral("Põhivarade import TXT-failist") });
    EXPECT_EQ(faults,
        QStringLiteral(
            "Tekkisid vead:\n"
            "Rida 3, veerg 'Amordimäär': määr peab olema suurem kui 0, muidu ei saa kasulikku eluiga "
            "arvutada\n"
            "Rida 4, veerg 'Soetusmaksumus': 'sada' ei ole arv"));
    EXPECT_TRUE(amblet.companyRows(QStringLiteral("SELECT PV_ID FROM POHIVARA WHERE PV_NIMI = 'Hea seade'"))
                    .isEmpty());

    QString title;
    amblet.boxes().handle([&](QWidget &dialog) {
        title = dialog.windowTitle();
        road::clickInto(dialog, QStringLiteral("Fail"));
        road::type(path);
        // The register comes over as the books held it: the transition's
        // kind, not a purchase.
        if (auto *kind = dialog.findChild<QComboBox *>(QStringLiteral("cbTehLiik")))
            kind->setCurrentIndex(kind->findData(QStringLiteral("PVULEK")));
        amblet.boxes().answer(QStringLiteral("OK"));
        road::click(dialog, QStringLiteral("Impordi"));
    });
    amblet.menu({ QStringLiteral("Süsteem"), QStringLiteral("Põhivarade import TXT-failist") });
    EXPECT_EQ(title, QStringLiteral("Põhivara import"));
    EXPECT_EQ(amblet.boxes().pending(), 0) << amblet.boxes().seenTexts().join('\n').toStdString();

    const QList<QVariantList> imported = amblet.companyRows(QStringLiteral(
        "SELECT COUNT(*), SUM(S.SOETUSMAKSUMUS_K), SUM(S.JAAKVAARTUS_K), MIN(S.ARVEL_ALATES) FROM POHIVARA P "
        "LEFT JOIN PV_SUMMAD(P.PV_ID, NULL, NULL, 1, 'EUR') S ON 1=1 WHERE P.PV_NIMI STARTING WITH "
        "'Üleviidud'"));
    ASSERT_EQ(imported.size(), 1);
    EXPECT_EQ(imported[0][0].toInt(), 20);
    EXPECT_DOUBLE_EQ(imported[0][1].toDouble(), 210010.0);
    EXPECT_DOUBLE_EQ(imported[0][2].toDouble(), 84005.0);
    EXPECT_EQ(imported[0][3].toDate(), QDate(2025, 1, 1));
    // Their entries open the machines' accounts at cost and depreciation so
    // far, each on the asset's own sub-account, and owe no one.
    EXPECT_EQ(
        amblet.companyRows(QStringLiteral(
            "SELECT TRIM(R.KONTO_NR), COUNT(DISTINCT R.ALLKONTO_NR), SUM(R.D_SUM - R.K_SUM) FROM KANDE_READ "
            "R "
            "JOIN PV_AKT_HEAD A ON A.KANDE_HEAD_ID = R.HEAD_ID JOIN POHIVARA P ON P.PV_ID = A.PV_ID WHERE "
            "P.PV_NIMI STARTING WITH 'Üleviidud' GROUP BY 1 ORDER BY 1")),
        (QList<QVariantList> { { QStringLiteral("1920"), 20, 210010.0 },
            { QStringLiteral("1921"), 0, -126005.0 }, { QStringLiteral("3300"), 0, -84005.0 } }));

    // The list, run again after the import, shows them once its name filter
    // asks for them.
    amblet.main().MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(list->parentWidget()));
    road::clickInto(*list, QStringLiteral("Nimi"));
    road::type(QStringLiteral("Üleviidud"));
    road::press(Qt::Key_Return);
    road::settle();
    EXPECT_EQ(road::column(*rows, QStringLiteral("Põhivara nimi")).size(), 20);
    EXPECT_TRUE(
        road::column(*rows, QStringLiteral("Põhivara nimi")).contains(QStringLiteral("Üleviidud seade 7")));
}

} // namespace ambletroad
