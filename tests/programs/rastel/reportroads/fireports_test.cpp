// Roads of the leasing company's accountant who computes the financial
// supervisor's reports of the year and saves their files into the
// company's documents folder.

#include "common/dbcore/maindata.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace fireportsroadtest
{
namespace
{

const QStringList kCommand { QStringLiteral("Aruanded"), QStringLiteral("FI aruanded") };

// A date edit of the dialog by its name, emptied and typed into.
void typeDate(QWidget &dialog, const char *name, const QString &date)
{
    auto *edit = dialog.findChild<QWidget *>(QLatin1String(name));
    ASSERT_TRUE(edit) << name;
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->setFocus(Qt::MouseFocusReason);
    road::press(Qt::Key_A, Qt::ControlModifier);
    road::type(date);
}

void clickBox(QWidget &dialog, const char *name, bool checked)
{
    auto *box = dialog.findChild<QCheckBox *>(QLatin1String(name));
    ASSERT_TRUE(box) << name;
    // Ticked with the space bar: the box spans the dialog, its text not.
    if (box->isChecked() == checked) return;
    box->setFocus(Qt::TabFocusReason);
    road::press(Qt::Key_Space);
}

// The company's own documents folder, typed into the preferences.
void setDocumentsFolder(road::Rastel &rastel, const QString &folder)
{
    rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &dialog) {
        if (auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("PageControl1")))
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i) == QStringLiteral("Üldist"))
                    QTest::mouseClick(
                        tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
        road::clickInto(dialog, QStringLiteral("Aktiivse firma dokumentide kataloog (kui erineb üldisest)"));
        road::press(Qt::Key_A, Qt::ControlModifier);
        if (folder.isEmpty())
            road::press(Qt::Key_Delete);
        else
            road::type(folder);
    });
    rastel.menu({ QStringLiteral("Süsteem"), QStringLiteral("Eelistused") });
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
}

QString fileText(const QString &path)
{
    return QString::fromUtf8(testsupport::readAll(path)).remove(QRegularExpression(QStringLiteral("\\s+")));
}

TEST(RastelRoad, TheSupervisorsReportsOfTheYearAreComputedAndSavedIntoTheDocumentsFolder)
{
    testsupport::TempDir documents;
    road::Rastel rastel;
    rastel.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO2"));

    // Nothing chosen: the dialog says so and stays open.
    rastel.boxes().handle([&](QWidget &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "FI aruanded");
        EXPECT_LE(dialog.width(), 1366);
        EXPECT_LE(dialog.height(), 768);
        typeDate(dialog, "edPerAlg", QStringLiteral("01.01.2026"));
        typeDate(dialog, "edPerLopp", QStringLiteral("31.12.2026"));
        for (const char *name : { "cbArvutaBilanss", "cbArvutaKasumiaruanne", "cbArvutaMuud" })
            clickBox(dialog, name, false);
        road::click(dialog, QStringLiteral("OK"));
        EXPECT_TRUE(dialog.isVisible());
        road::click(dialog, QStringLiteral("Loobu"));
    });
    rastel.boxes().answer(QStringLiteral("OK"));
    rastel.menu(kCommand);
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
    EXPECT_TRUE(rastel.boxes().seenTexts().join('\n').contains(QStringLiteral("Valige mida arvutada")))
        << rastel.boxes().seenTexts().join('\n').toStdString();
    EXPECT_TRUE(rastel.windows().isEmpty());

    // The year with its comparison year, every report.
    rastel.boxes().clearSeen();
    rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &dialog) {
        typeDate(dialog, "edPerAlg", QStringLiteral("01.01.2026"));
        typeDate(dialog, "edPerLopp", QStringLiteral("31.12.2026"));
        for (const char *name :
            { "cbArvutaBilanss", "cbArvutaKasumiaruanne", "cbArvutaMuud", "cbVordlusPeriood" })
            clickBox(dialog, name, true);
        typeDate(dialog, "edVPAlg", QStringLiteral("01.01.2025"));
        typeDate(dialog, "edVPLopp", QStringLiteral("31.12.2025"));
    });
    rastel.menu(kCommand);
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
    QWidget *window = rastel.activeWindow();
    ASSERT_TRUE(window) << rastel.boxes().seenTexts().join('\n').toStdString();
    EXPECT_FALSE(rastel.boxes().seenTexts().join('\n').contains(QStringLiteral("Viga")))
        << rastel.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(window->windowTitle(), "FI aruanded 01.01.2026 - 31.12.2026");

    // Each tab as the user opens it: the statements with a sum on every row,
    // the consumer-credit reports with the demo's contracts.
    auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("pcDetailPages"));
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->count(), 6);
    const int rowsOf[] = { 5, 3, 2, 3, 2, 1 };
    for (int i = 0; i < tabs->count(); ++i) {
        SCOPED_TRACE(tabs->tabText(i).toStdString());
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
        ASSERT_EQ(tabs->currentIndex(), i);
        auto *grid = qobject_cast<QAbstractItemView *>(tabs->currentWidget());
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->model()->rowCount(), rowsOf[i]);
        if (i < 2) {
            for (const QString &sum : road::column(*grid, QStringLiteral("Summa")))
                EXPECT_FALSE(sum.isEmpty());
        }
    }
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(4).center());
    // One consumer with two contracts of the secured type.
    EXPECT_EQ(road::column(*qobject_cast<QAbstractItemView *>(tabs->currentWidget()), QStringLiteral("Arv")),
        QStringList({ "1", "1" }));

    // Saved into the documents folder of the company, which the user names
    // in the preferences; the reports' own folder is made on the way.
    const QString demoDocuments = dmMainData->GetCompanyDocDir(false);
    setDocumentsFolder(rastel, documents.path());
    const QString folder = QDir(documents.path()).filePath(QStringLiteral("FI-aruanded"));
    rastel.boxes().answer(QStringLiteral("Jah"));
    rastel.boxes().answer(QStringLiteral("OK"));
    road::windowMenu(*window, { QStringLiteral("Dokument"), QStringLiteral("Salvesta XML") });
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
    const QString seen = rastel.boxes().seenTexts().join('\n');
    EXPECT_TRUE(seen.contains(QStringLiteral("Aruanded salvestatud kausta '") + folder))
        << seen.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
        QStringList({ "DEMO2-2026-01-01-2026-12-31-FI-6102.xml", "DEMO2-2026-01-01-2026-12-31-FI-6103.xml",
            "DEMO2-2026-01-01-2026-12-31-FI-6106.xml", "DEMO2-2026-12-31-FI-6101.xml",
            "DEMO2-2026-12-31-FI-6104.xml", "DEMO2-2026-12-31-FI-6105.xml" }));
    const auto file = [&](const char *name) { return fileText(QDir(folder).filePath(QLatin1String(name))); };
    EXPECT_TRUE(file("DEMO2-2026-12-31-FI-6101.xml").contains(QStringLiteral("<from>10000002</from>")));
    EXPECT_EQ(file("DEMO2-2026-12-31-FI-6101.xml").count(QStringLiteral("<kirjekood>")), 5);
    // The bank after the year's credits, repayments and costs, and the bank
    // loan, both from the designed statements on the company's books.
    for (const char *row : { "<kirjekood>A010</kirjekood><vaartus>21286</vaartus>",
             "<kirjekood>P010</kirjekood><vaartus>25000</vaartus>" })
        EXPECT_TRUE(file("DEMO2-2026-12-31-FI-6101.xml").contains(QLatin1String(row)))
            << row << "\n"
            << file("DEMO2-2026-12-31-FI-6101.xml").toStdString();
    EXPECT_EQ(file("DEMO2-2026-01-01-2026-12-31-FI-6102.xml").count(QStringLiteral("<kirjekood>")), 3);
    // The secured credit paid out in the year, at the earliest rate of its
    // history, 540 a month against an income of 1800.
    EXPECT_TRUE(
        file("DEMO2-2026-01-01-2026-12-31-FI-6103.xml")
            .contains(QStringLiteral("<lepingu_tyyp>1</lepingu_tyyp><kattesaamise_viis>2</kattesaamise_viis>"
                                     "<tahtaeg>1</tahtaeg><intressimaar>0.0950</intressimaar>"
                                     "<kulukuse_maar>0.1120</kulukuse_maar><kaive>6000.00</kaive><arv>1</arv>"
                                     "<tagatisvara_suhe>2</tagatisvara_suhe>"
                                     "<sissetuleku_suhe>0.3000</sissetuleku_suhe>")))
        << file("DEMO2-2026-01-01-2026-12-31-FI-6103.xml").toStdString();
    // The credit in arrears: 500 overdue, 300 of it more than 90 days.
    EXPECT_TRUE(
        file("DEMO2-2026-12-31-FI-6104.xml")
            .contains(QStringLiteral("<jaak>1000.00</jaak><arv>1</arv><viivises_jaak>200.00</viivises_jaak>"
                                     "<viivises_arv>1</viivises_arv>"
                                     "<viivises_intressi_jaak>28.00</viivises_intressi_jaak>"
                                     "<sissenoudmiskulud>25.00</sissenoudmiskulud>")))
        << file("DEMO2-2026-12-31-FI-6104.xml").toStdString();
    EXPECT_TRUE(
        file("DEMO2-2026-12-31-FI-6105.xml")
            .contains(QStringLiteral("<lepingu_tyyp>1</lepingu_tyyp><jaak>2000.00</jaak><arv>1</arv>")))
        << file("DEMO2-2026-12-31-FI-6105.xml").toStdString();
    EXPECT_TRUE(
        file("DEMO2-2026-01-01-2026-12-31-FI-6106.xml")
            .contains(QStringLiteral("<lepingu_tyyp>2</lepingu_tyyp><summa>800.00</summa><arv>1</arv>")))
        << file("DEMO2-2026-01-01-2026-12-31-FI-6106.xml").toStdString();

    // The folder goes with the test; the preferences get the demo's back.
    setDocumentsFolder(rastel, demoDocuments);
}

} // namespace
} // namespace fireportsroadtest
