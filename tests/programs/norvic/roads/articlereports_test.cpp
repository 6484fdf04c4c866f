// The article reports from Norvic's "Aruanded" on the demo company, each
// through its parameter dialog: the coffee's history with its running
// balances (and as PDF), the price deviations of the coffee and the tea
// bought at two costs, with the history opened from a row, the articles at
// or below their minimum in a warehouse, and the packaging materials of the
// purchases. Then a code added to "KN koodid (CN8)" through its edit form,
// and removed again so that the demo is left as it was.

#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "programs/norvic/mainwin/fmainladu.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"
#include "warehouse/reports/arthistory.h"
#include "warehouse/reports/artminkogus.h"
#include "warehouse/reports/pakkogus.h"
#include "warehouse/reports/pricedeviations.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QTableView>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace norvicroads::articlereportsroad
{
namespace
{

// The values of a column by the rows' article, as the dataset holds them.
std::map<QString, double> byArticle(db::DataSet &ds, const char *key, const char *value)
{
    // The walk moves the dataset's own cursor and leaves it at the end, so a caller that needs a
    // current row afterwards has to position it again. Rows with the same key overwrite one
    // another and the last one wins, so the map is only faithful where the key occurs once per row
    // set. Keys are trimmed so that a lookup by the bare code also finds padded values.
    std::map<QString, double> values;
    for (ds.First(); !ds.Eof(); ds.Next())
        values[ds.FieldByName(QLatin1String(key))->AsString().trimmed()]
            = ds.FieldByName(QLatin1String(value))->AsFloat();
    return values;
}

// Replaces the text of the field found by its label. The key presses name no widget, so the click
// has to come first to put the focus in the right field; selecting all and deleting then removes
// whatever the dialog had filled in.
void typeInto(QWidget &dialog, const QString &label, const QString &text)
{
    road::clickInto(dialog, label);
    road::press(Qt::Key_A, Qt::ControlModifier);
    road::press(Qt::Key_Delete);
    // An empty text stops here with the field cleared, which is how the tests drop a date or a
    // warehouse from the parameters.
    if (!text.isEmpty()) road::type(text);
}

// Brings a check box to the wanted state by a real click, which emits clicked as a user's would,
// while setChecked would not. A box already in that state is left alone, because a click would
// turn it the other way.
void tick(QWidget &dialog, const QString &caption, bool on)
{
    for (QCheckBox *box : dialog.findChildren<QCheckBox *>())
        if (box->text() == caption && box->isChecked() != on) box->click();
}

// The window's rows through "Dokument" → "Ekspordi", into the file the
// export's set-up is given; the text written.
QString exported(road::Norvic &norvic, QWidget &window, const QString &file)
{
    // The answer is queued before the menu is chosen, because the set-up dialog comes up while the
    // export is running. The handler holds the file name by reference and so has to run before
    // this function returns.
    norvic.boxes().answer(QStringLiteral("OK"), [&](QWidget &setup) {
        auto *name = setup.findChild<QLineEdit *>(QStringLiteral("edDestFileName"));
        if (name) name->setText(file);
    });
    road::windowMenu(window, { QStringLiteral("Dokument"), QStringLiteral("Ekspordi") });
    road::settle(50);
    // A file that cannot be opened gives an empty string, so the caller's check on the contents
    // fails and no separate error path is needed.
    QFile text(file);
    return text.open(QIODevice::ReadOnly) ? QString::fromUtf8(text.readAll()) : QString();
}

// The window's generated printout through "Dokument" → "PDF" → "Salvesta
// PDF..."; the PDF's text, empty when none was written.
QString savedPdf(road::Norvic &norvic, QWidget &window, const QString &pdf)
{
    // One menu choice brings up two boxes, the file chooser and the printout's set-up, so both are
    // provided for before the menu is touched.
    norvic.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, pdf); });
    norvic.boxes().answer(QStringLiteral("OK")); // the printout's tables and columns
    road::windowMenu(
        window, { QStringLiteral("Dokument"), QStringLiteral("PDF"), QStringLiteral("Salvesta PDF...") });
    // The file is reopened on each try until it begins with the PDF signature, so a file that is
    // missing or still empty counts as not yet written.
    const bool written = road::waitFor([&] {
        QFile f(pdf);
        return f.open(QIODevice::ReadOnly) && f.read(4) == "%PDF";
    });
    return written ? road::pdfText(pdf) : QString();
}

} // namespace

// Both reports run in one session, and each report window is taken from activeWindow right after
// its menu choice. The windows are therefore closed before the next report is opened.
TEST(NorvicRoad, ArticleHistoryAndPriceDeviationsOfTheCoffeeCorner)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));

    QString title;
    // The title is copied while the dialog is open and compared only after the menu call, when the
    // dialog has been answered.
    norvic.boxes().answer(QStringLiteral("OK"), [&](QWidget &dialog) {
        title = dialog.windowTitle();
        typeInto(dialog, QStringLiteral("Artikkel"), QStringLiteral("KOHV1KG"));
        tick(dialog, QStringLiteral("Kõik laod"), true);
    });
    norvic.menu({ QStringLiteral("Aruanded"), QStringLiteral("Artikli ajalugu") });
    road::settle(50);
    EXPECT_EQ(title, QStringLiteral("Artikli ajaloo aruande parameetrid"));
    // The cast gives null when some other window is active, for instance when the report did not
    // open. The assertion then ends the test before the pointer is used and prints the texts of
    // the boxes seen, which may tell why.
    auto *history = qobject_cast<TfmArtikliAjaluguAru *>(norvic.activeWindow());
    ASSERT_NE(history, nullptr) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(history->windowTitle(), QStringLiteral("Artikli ajalugu: artikkel 'KOHV1KG'"));
    // Two purchases, 10 at 8.00 and 10 at 9.50: the balances after each.
    QList<std::pair<double, double>> balances;
    // The rows are read in the dataset's own order, which matters because each balance builds on
    // the row before: 10 x 8.00 gives 80, and adding 10 x 9.50 gives 20 pieces and 175.
    db::MemTable &rows = history->tamAruanne;
    for (rows.First(); !rows.Eof(); rows.Next())
        balances.append({ rows.FieldByName(QStringLiteral("KOGUS_SALDO"))->AsFloat(),
            rows.FieldByName(QStringLiteral("SUMMA_SALDO"))->AsFloat() });
    // The count is asserted first because the lines below index both entries.
    ASSERT_EQ(balances.size(), 2);
    EXPECT_DOUBLE_EQ(balances[0].first, 10);
    EXPECT_DOUBLE_EQ(balances[0].second, 80);
    EXPECT_DOUBLE_EQ(balances[1].first, 20);
    EXPECT_DOUBLE_EQ(balances[1].second, 175);
    // value(0) yields an empty string if the column has no rows, so the comparison fails cleanly
    // where indexing would not.
    EXPECT_EQ(
        road::column(*history->DBGrid1, QStringLiteral("Partner")).value(0), QStringLiteral("Kohvitarne OÜ"));

    // As PDF: the caption and the parameter lines head the grid's rows.
    testsupport::TempDir folder;
    const QString printed = savedPdf(norvic, *history, folder.filePath(QStringLiteral("ajalugu.pdf")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Artikkel: 'KOHV1KG'")))
        << printed.toStdString() << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Kohvitarne"))) << printed.toStdString();
    const QString historyText = exported(norvic, *history, folder.filePath(QStringLiteral("ajalugu.txt")));
    EXPECT_TRUE(historyText.contains(QStringLiteral("Kohvitarne"))) << historyText.toStdString();
    // Closed here so that the tea's history, a window of the same class opened later, cannot be
    // mistaken for this one.
    history->FrameWindow()->close();
    road::settle(50);

    // The price deviations of all warehouses, every stocked article.
    norvic.boxes().answer(QStringLiteral("OK"), [&](QWidget &dialog) {
        title = dialog.windowTitle();
        typeInto(dialog, QStringLiteral("Kuupäev"), QString());
        tick(dialog, QStringLiteral("Kõik laod"), true);
        // With batches not shown separately an article is expected on a single row, which the maps
        // by article below rely on.
        tick(dialog, QStringLiteral("Partiid eraldi"), false);
    });
    norvic.menu({ QStringLiteral("Aruanded"), QStringLiteral("Hinnahälbed") });
    road::settle(50);
    EXPECT_EQ(title, QStringLiteral("Hinnahälvete aruande parameetrid"));
    auto *deviations = qobject_cast<TfmHinnaHalbedAru *>(norvic.activeWindow());
    ASSERT_NE(deviations, nullptr) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    db::DataSet &shown = *deviations->ReportDataSet();
    // Four passes over the same rows, one for each column, all keyed by article so that the
    // figures of one article can be compared.
    const auto stock = byArticle(shown, "ART_ID", "LAOJAAK");
    const auto unit = byArticle(shown, "ART_ID", "LAOJAAK_YHIKU_SOETUS");
    const auto last = byArticle(shown, "ART_ID", "VIIMANE_OSTU_SOETUS");
    const auto deviation = byArticle(shown, "ART_ID", "HINNAHALVE");
    // Both articles are checked for first, since at() throws on a missing key.
    ASSERT_EQ(stock.count(QStringLiteral("KOHV1KG")), 1U);
    ASSERT_EQ(stock.count(QStringLiteral("TEE100G")), 1U);
    EXPECT_DOUBLE_EQ(stock.at(QStringLiteral("KOHV1KG")), 20);
    // The unit cost is the average over the stock, 175 / 20 = 8.75. The deviation is the last
    // purchase cost less that average: 9.50 - 8.75 = 0.75.
    EXPECT_NEAR(unit.at(QStringLiteral("KOHV1KG")), 8.75, 1e-4);
    EXPECT_NEAR(last.at(QStringLiteral("KOHV1KG")), 9.5, 1e-4);
    EXPECT_NEAR(deviation.at(QStringLiteral("KOHV1KG")), 0.75, 1e-4);
    EXPECT_DOUBLE_EQ(stock.at(QStringLiteral("TEE100G")), 30);
    // The average is a repeating decimal, 58 / 30 = 1.93333, hence the tolerance of 1e-4. The
    // deviation is negative because the last purchase, at 1.80, cost less than the average.
    EXPECT_NEAR(unit.at(QStringLiteral("TEE100G")), 1.9333, 1e-4);
    EXPECT_NEAR(deviation.at(QStringLiteral("TEE100G")), -0.1333, 1e-4);
    EXPECT_TRUE(
        deviations->lbAruParams->findItems(QStringLiteral("Kõik laod"), Qt::MatchExactly).size() == 1);

    const QString deviationsPdf
        = savedPdf(norvic, *deviations, folder.filePath(QStringLiteral("halbed.pdf")));
    EXPECT_TRUE(deviationsPdf.contains(QStringLiteral("TEE100G"))) << deviationsPdf.toStdString();
    const QString deviationsText
        = exported(norvic, *deviations, folder.filePath(QStringLiteral("halbed.txt")));
    EXPECT_TRUE(deviationsText.contains(QStringLiteral("KOHV1KG"))) << deviationsText.toStdString();

    // From the tea's row, its history in a window of its own.
    shown.First();
    road::settle(20);
    // The menu item below works from the current row, so the test stops if the tea's row cannot be
    // reached. The passes of byArticle had left the cursor at the end, which is why the dataset
    // was first moved back to its start.
    ASSERT_TRUE(road::standOn(*deviations->DBGrid1, QStringLiteral("ArtID"), QStringLiteral("TEE100G")));
    // No dialog answer is queued here: the article comes from the row and not from a parameter
    // dialog.
    road::windowMenu(
        *deviations, { QStringLiteral("Dokument"), QStringLiteral("Artikli liikumiste ajalugu") });
    road::settle(50);
    auto *teaHistory = qobject_cast<TfmArtikliAjaluguAru *>(norvic.activeWindow());
    ASSERT_NE(teaHistory, nullptr);
    EXPECT_EQ(teaHistory->Params.ArtId, QStringLiteral("TEE100G"));
    EXPECT_EQ(teaHistory->tamAruanne.RecordCount(), 2);
    teaHistory->FrameWindow()->close();
    deviations->FrameWindow()->close();
    road::settle(50);
    // No queued answer may be left over, as that would mean an expected dialog never came up.
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
}

TEST(NorvicRoad, StockBelowMinimumAndPackagingOfTheCoffeeCorner)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));

    QString title;
    norvic.boxes().answer(QStringLiteral("OK"), [&](QWidget &dialog) {
        title = dialog.windowTitle();
        // Several codes go into the one field, separated by a semicolon, which keeps the report to
        // these two articles.
        typeInto(dialog, QStringLiteral("Art.kood"), QStringLiteral("KOHV1KG;TEE100G"));
        tick(dialog, QStringLiteral("Näita laod eraldi"), true);
        tick(dialog, QStringLiteral("Näita artikli kõik laod"), true);
    });
    norvic.menu({ QStringLiteral("Aruanded"), QStringLiteral("Artiklite laojääk alla min.koguse") });
    road::settle(50);
    EXPECT_EQ(title, QStringLiteral("Artiklite min.koguste aruande parameetrid"));
    auto *minimum = qobject_cast<TfmArtMinKogusAru *>(norvic.activeWindow());
    ASSERT_NE(minimum, nullptr) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(minimum->windowTitle(), QStringLiteral("Artiklite laojäägid alla min.koguse - kõik laod"));
    // The coffee short in Tartu, which has none; the tea at its minimum.
    EXPECT_EQ(road::column(*minimum->DBGrid1, QStringLiteral("ArtKood")),
        (QStringList { QStringLiteral("KOHV1KG"), QStringLiteral("TEE100G") }));
    // Read together with the article column, row by row: the coffee stands with Tartu and the tea
    // with the main warehouse. The lists are compared in order, so a change in the report's
    // sorting also fails here.
    EXPECT_EQ(road::column(*minimum->DBGrid1, QStringLiteral("Ladu")),
        (QStringList { QStringLiteral("Tartu ladu"), QStringLiteral("Põhiladu") }));
    // Each article has one row here, so nothing is overwritten in the map. The coffee shows 0 and
    // not the 20 of the whole company because its row is for Tartu alone.
    const auto onHand = byArticle(minimum->quAruanne, "ART_ID", "LAOJAAK");
    EXPECT_DOUBLE_EQ(onHand.at(QStringLiteral("KOHV1KG")), 0);
    EXPECT_DOUBLE_EQ(onHand.at(QStringLiteral("TEE100G")), 30);
    minimum->FrameWindow()->close();
    road::settle(50);

    // The packaging of the purchases, summed per material.
    norvic.boxes().answer(QStringLiteral("OK"), [&](QWidget &dialog) {
        title = dialog.windowTitle();
        typeInto(dialog, QStringLiteral("Kuupäev"), QStringLiteral("01.02.2026"));
        typeInto(dialog, QStringLiteral("kuni"), QStringLiteral("31.03.2026"));
        // The warehouse is emptied so that the purchases are not narrowed to one.
        typeInto(dialog, QStringLiteral("Ladu"), QString());
    });
    norvic.menu({ QStringLiteral("Aruanded"), QStringLiteral("Pakendiliikide kogused perioodil") });
    road::settle(50);
    EXPECT_EQ(title, QStringLiteral("Pakendiliikide koguste aruanne"));
    auto *packaging = qobject_cast<TfmPakKogusAru *>(norvic.activeWindow());
    ASSERT_NE(packaging, nullptr) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    // The key is the material's name this time; byArticle takes any column whose values tell the
    // rows apart.
    const auto in = byArticle(*packaging->quAruanne, "PAK_MAT_NIMI", "PAK_KOGUS_SISSE");
    // Paper: 20 coffee at 0.040 and 30 tea at 0.015; plastic: 20 at 0.012.
    ASSERT_EQ(in.count(QStringLiteral("Kohvi- ja teepakend: paber")), 1U);
    // Paper sums over both articles, 20 x 0.040 + 30 x 0.015 = 0.80 + 0.45 = 1.25, while plastic
    // comes from the 20 alone, 20 x 0.012 = 0.24.
    EXPECT_NEAR(in.at(QStringLiteral("Kohvi- ja teepakend: paber")), 1.25, 1e-6);
    EXPECT_NEAR(in.at(QStringLiteral("Kohvi- ja teepakend: plast")), 0.24, 1e-6);
    // The first parameter line shows the start date as it was typed into the dialog.
    EXPECT_EQ(packaging->lbAruParams->item(0)->text(), QStringLiteral("Alates: 01.02.2026"));
    testsupport::TempDir folder;
    const QString packagingPdf = savedPdf(norvic, *packaging, folder.filePath(QStringLiteral("pakend.pdf")));
    EXPECT_TRUE(packagingPdf.contains(QStringLiteral("Kohvi- ja teepakend: paber")))
        << packagingPdf.toStdString();
    const QString packagingText = exported(norvic, *packaging, folder.filePath(QStringLiteral("pakend.txt")));
    EXPECT_TRUE(packagingText.contains(QStringLiteral("Kohvi- ja teepakend: plast")))
        << packagingText.toStdString();
    packaging->FrameWindow()->close();
    road::settle(50);
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
}

TEST(NorvicRoad, ACn8CodeIsAddedThroughTheList)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const QString code = QStringLiteral("09011100");
    QString listTitle, formTitle;
    // The list is worked by the handler itself, which presses its buttons, because a second dialog
    // has to be opened and answered while the list is still up.
    norvic.boxes().handle([&](QWidget &list) {
        listTitle = list.windowTitle();
        // Queued before "Lisa" is clicked, since that click brings up the form. The names captured
        // by reference belong to the test and outlive both dialogs.
        norvic.boxes().answer(QStringLiteral("Salvesta"), [&](QWidget &form) {
            formTitle = form.windowTitle();
            typeInto(form, QStringLiteral("Kood"), code);
            typeInto(form, QStringLiteral("Nimi"), QStringLiteral("Röstimata kohv"));
            typeInto(form, QStringLiteral("Kehtiv alates aastast"), QStringLiteral("2026"));
        });
        road::click(list, QStringLiteral("Lisa"));
        road::settle(50);
        // The list is closed only after the form has been saved, which lets the menu call below
        // return.
        road::click(list, QStringLiteral("OK"));
    });
    norvic.menu({ QStringLiteral("Süsteem"), QStringLiteral("KN koodid (CN8)") });
    road::settle(50);
    EXPECT_EQ(listTitle, QStringLiteral("KN koodid (CN 8)"));
    EXPECT_EQ(formTitle, QStringLiteral("KN kood (CN8)"));
    // Read back from the company's table and not from the list, so the check covers what was
    // stored and not just what was shown.
    const QList<QVariantList> stored = norvic.companyRows(
        QStringLiteral("SELECT NIMI, ALATES_AASTA FROM CN8_KOOD WHERE CN8 = '%1'").arg(code));
    // Exactly one row is required before it is indexed, which catches both a code that was not
    // saved and one stored twice.
    ASSERT_EQ(stored.size(), 1) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(stored[0][0].toString(), QStringLiteral("Röstimata kohv"));
    EXPECT_EQ(stored[0][1].toInt(), 2026);
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    // Deletes by the code alone; the count above has shown that this is a single row.
    road::companySql(QStringLiteral("DELETE FROM CN8_KOOD WHERE CN8 = '%1'").arg(code));
}

} // namespace norvicroads::articlereportsroad
