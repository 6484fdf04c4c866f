// "Impordi read..." of the warehouse document window: the rows of a text
// file, mapped to the rows grid's columns in the set-up dialog, go into a
// new sale as if typed, so the module prices them; a line the document
// cannot take adds nothing of the file.

#include "tests/programs/norvic/roads/ldokroad.h"
#include "tests/support/road/road.h"
#include "warehouse/documents/applygriddesc.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/documents/ldokwindow.h"

#include "common/exchange/txtdataimpsetup.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"

#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace norvicimportroad
{
namespace
{

// Norvic on the demo with a new sale open.
struct NewSale {
    road::Norvic norvic;
    TfmLDokMDI *window = nullptr;
    QTemporaryDir dir;
    QString article, quantity;

    NewSale()
    {
        norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
        norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Laodokument"), QStringLiteral("Uus"),
            QString::fromUtf8("Müük"), QString::fromUtf8("Müük") });
        road::settle(50);
        window = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
        if (!window) return;
        road::clickInto(*window, QStringLiteral("Partner"));
        road::type(QStringLiteral("1001"));
        road::press(Qt::Key_Tab);
        road::settle(20);
        article = ldokroad::columnCaption(*window->grRead, "ART_ID");
        quantity = ldokroad::columnCaption(*window->grRead, "KOGUS");
    }

    QString file(const QByteArray &text)
    {
        const QString path = dir.filePath(QStringLiteral("read.csv"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
        return path;
    }

    // The user opens the document menu and takes "Impordi read...".
    void import()
    {
        window->Dokument1->popup(QPoint(0, 0));
        road::settle(20);
        window->Dokument1->hide();
        road::windowMenu(*window, { QStringLiteral("Dokument"), QStringLiteral("Impordi read...") });
        road::settle(50);
    }

    QStringList column(const QString &caption) { return road::column(*window->grRead, caption); }
};

// In the set-up dialog: the file named (an empty path keeps the source the
// dialog shows), then each file column (by its number in the list) mapped
// to the target of that caption.
road::Boxes::Fill mapping(const QString &path, const QList<QPair<int, QString>> &pairs)
{
    return [path, pairs](QWidget &w) {
        auto &dlg = dynamic_cast<TdlgTxtDataImpSetup &>(w);
        if (!path.isEmpty()) dlg.edSrcFileName->setText(path);
        road::click(dlg, QStringLiteral("Järgmine >>"));
        for (const auto &[source, target] : pairs) {
            dlg.lbSrcColumns->setCurrentRow(source);
            for (int row = 0; row < dlg.sgMapping->rowCount(); ++row)
                if (dlg.sgMapping->item(row, 1)->text() == target) dlg.sgMapping->setCurrentCell(row, 0);
            road::click(dlg, QStringLiteral("Seosta"));
        }
    };
}

} // namespace

TEST(NorvicRoad, ImportedRowsArePricedAsTypedRows)
{
    NewSale sale;
    ASSERT_TRUE(sale.window) << sale.norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    ASSERT_FALSE(sale.article.isEmpty());
    ASSERT_FALSE(sale.quantity.isEmpty());
    const QString price = ldokroad::columnCaption(*sale.window->grRead, "HIND_VAL");

    const QString path = sale.file("Kood;Kogus\r\nPRUSS50;10\r\nEM-010;2,5\r\n");
    sale.norvic.boxes().answer(
        QStringLiteral("Käivita"), mapping(path, { { 0, sale.article }, { 1, sale.quantity } }));
    sale.import();
    EXPECT_EQ(sale.norvic.boxes().pending(), 0);
    EXPECT_EQ(sale.column(sale.article), QStringList({ "PRUSS50", "EM-010" }));
    const QStringList prices = sale.column(price), sums = sale.column(QStringLiteral("Summa"));
    ASSERT_EQ(prices.size(), 2);
    EXPECT_GT(ldokroad::amount(prices[0]), 0);
    EXPECT_GT(ldokroad::amount(prices[1]), 0);
    EXPECT_NEAR(ldokroad::amount(sums[0]), 10 * ldokroad::amount(prices[0]), 0.005);
    EXPECT_NEAR(ldokroad::amount(sums[1]), 2.5 * ldokroad::amount(prices[1]), 0.005);
    EXPECT_TRUE(sale.norvic.boxes().seenTexts().filter(QStringLiteral("Viga")).isEmpty())
        << sale.norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();

    // A price equal to the one the article brought is left as it is: only
    // the other line's price goes through the price's typing rule.
    db::Field *priceField = sale.window->Desktop()->quLDokRead.FieldByName(QStringLiteral("HIND_VAL"));
    QStringList typed;
    const auto rule = priceField->OnSetText;
    ASSERT_TRUE(rule);
    priceField->OnSetText = [&](db::Field &field, const QString &text) {
        typed << text;
        rule(field, text);
    };
    const QByteArray listPrice = prices[0].toUtf8();
    sale.norvic.boxes().answer(QStringLiteral("Käivita"),
        mapping(sale.file("Kood;Kogus;Hind\r\nPRUSS50;1;" + listPrice + "\r\nPRUSS50;3;1,25\r\n"),
            { { 0, sale.article }, { 1, sale.quantity }, { 2, price } }));
    sale.import();
    priceField->OnSetText = rule;
    EXPECT_EQ(typed, QStringList({ "1,25" }));
    const QStringList after = sale.column(price);
    ASSERT_EQ(after.size(), 4);
    EXPECT_EQ(after[2], prices[0]);
}

// Without the article mapped the user is warned: "Try again" goes back to
// the dialog as it was, "Continue" imports what is mapped.
TEST(NorvicRoad, ImportWithoutTheArticleMappedWarnsFirst)
{
    NewSale sale;
    ASSERT_TRUE(sale.window) << sale.norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    const QString path = sale.file("Kood;Kogus\r\nPRUSS50;10\r\n");
    road::Boxes &boxes = sale.norvic.boxes();
    boxes.answer(QStringLiteral("Käivita"), mapping(path, { { 1, sale.quantity } }));
    boxes.answer(QStringLiteral("Proovi uuesti"));
    QString quantityCell;
    boxes.answer(QStringLiteral("Käivita"), [&](QWidget &w) {
        auto &dlg = dynamic_cast<TdlgTxtDataImpSetup &>(w);
        for (int row = 0; row < dlg.sgMapping->rowCount(); ++row)
            if (dlg.sgMapping->item(row, 1)->text() == sale.quantity)
                quantityCell = dlg.sgMapping->item(row, 0)->text();
    });
    boxes.answer(QStringLiteral("Ignoreeri"));
    sale.import();
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(quantityCell, QStringLiteral("2 - Kogus"));

    // The box shows its line break as the platform does.
    const QString warning = QStringLiteral("Ridade import: Hoiatus: Veerule '") + sale.article
        + QString::fromUtf8("' vastavus määramata !\nKas ikka soovite selliste andmetega jätkata?");
    QStringList warnings = boxes.seenTexts().filter(QStringLiteral("Hoiatus"));
    for (QString &w : warnings)
        w.remove(QLatin1Char('\r'));
    EXPECT_EQ(warnings, QStringList({ warning, warning }));
    EXPECT_EQ(sale.column(sale.article), QStringList({ QString() }));
    EXPECT_EQ(ldokroad::amount(sale.column(sale.quantity).value(0)), 10);
}

// A line the document cannot take is named by its line in the file, and
// the rows before it go again: the document keeps only what it had.
TEST(NorvicRoad, ARefusedLineAddsNothingOfTheFile)
{
    struct Case {
        const char *what;
        QByteArray line3;
        bool offersList; // the article's rule offers its list to choose from
        QString answer; // the box that names the line
        QString ends;
    };
    const QString stopped = QString::fromUtf8("Kas ikka soovite selliste andmetega jätkata?"),
                  refused = QString::fromUtf8("Ühtegi rida ei imporditud.");
    for (const Case &c : { Case { "an unknown article", "EIOLE-SELLIST;2", true, "OK", refused },
             Case { "a quantity that is no number", "EM-010;kaks", false, "OK", refused },
             Case { "no article, and the user stops", ";2", false, "Loobu", stopped } }) {
        SCOPED_TRACE(c.what);
        NewSale sale;
        ASSERT_TRUE(sale.window) << sale.norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
        QTableView &rows = *sale.window->grRead;
        rows.setFocus();
        road::press(Qt::Key_Insert);
        road::typeCell(rows, 0, sale.article, QStringLiteral("PRUSS50"), Qt::Key_Tab);
        road::typeCell(rows, 0, sale.quantity, QStringLiteral("7"), Qt::Key_Return);
        road::settle(20);
        ASSERT_EQ(sale.column(sale.article), QStringList({ "PRUSS50" }));

        road::Boxes &boxes = sale.norvic.boxes();
        boxes.clearSeen();
        boxes.answer(QStringLiteral("Käivita"),
            mapping(sale.file("Kood;Kogus\r\nEM-010;1\r\n" + c.line3 + "\r\nEM-020;4\r\n"),
                { { 0, sale.article }, { 1, sale.quantity } }));
        if (c.offersList)
            boxes.handle([](QWidget &w) {
                if (auto *d = qobject_cast<QDialog *>(&w)) d->reject();
            });
        boxes.answer(c.answer);
        sale.import();
        EXPECT_EQ(boxes.pending(), 0);
        const QStringList texts = boxes.seenTexts().filter(QStringLiteral("Rida 3:"));
        ASSERT_EQ(texts.size(), 1) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Ridade import: Rida 3:"))) << texts[0].toStdString();
        EXPECT_TRUE(texts[0].endsWith(c.ends)) << texts[0].toStdString();
        EXPECT_EQ(sale.column(sale.article), QStringList({ "PRUSS50" }));
        EXPECT_EQ(ldokroad::amount(sale.column(sale.quantity).value(0)), 7);
    }
}

// The user names the file by typing it and maps its columns by their names
// with "=="; the next import from the same window shows that file again,
// and the user takes the rows from the clipboard instead.
TEST(NorvicRoad, ASecondImportShowsTheLastFileAndReadsTheClipboard)
{
    NewSale sale;
    ASSERT_TRUE(sale.window) << sale.norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    road::Boxes &boxes = sale.norvic.boxes();
    // The file's column names are the grid's captions, in other letter case.
    const QString path = sale.file((sale.article.toUpper() + QLatin1Char(';') + sale.quantity.toLower()
        + QStringLiteral(";Muu\r\nPRUSS50;4;x\r\n"))
                                       .toUtf8());
    QStringList mapped;
    boxes.answer(QStringLiteral("Käivita"), [&](QWidget &w) {
        road::clickInto(w, QStringLiteral("Failinimi"));
        road::type(path);
        road::click(w, QStringLiteral("Järgmine >>"));
        road::click(w, QStringLiteral("=="));
        auto &dlg = dynamic_cast<TdlgTxtDataImpSetup &>(w);
        for (int row = 0; row < dlg.sgMapping->rowCount(); ++row)
            if (!dlg.sgMapping->item(row, 0)->text().isEmpty()) mapped << dlg.sgMapping->item(row, 0)->text();
    });
    sale.import();
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(mapped,
        QStringList({ QStringLiteral("1 - ") + sale.article.toUpper(),
            QStringLiteral("2 - ") + sale.quantity.toLower() }));
    EXPECT_EQ(sale.column(sale.article), QStringList({ "PRUSS50" }));

    QString shownFile, shownArticle;
    QGuiApplication::clipboard()->setText(QStringLiteral("Kood\tKogus\r\nEM-010\t3\r\n"));
    boxes.answer(QStringLiteral("Käivita"), [&](QWidget &w) {
        auto &dlg = dynamic_cast<TdlgTxtDataImpSetup &>(w);
        shownFile = dlg.edSrcFileName->text();
        shownArticle = dlg.sgPreview->item(0, 0) ? dlg.sgPreview->item(0, 0)->text() : QString();
        road::click(w, QString::fromUtf8("Loe andmed lõikelaualt"));
        mapping(QString(), { { 0, sale.article }, { 1, sale.quantity } })(w);
    });
    sale.import();
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(shownFile, path);
    EXPECT_EQ(shownArticle, QStringLiteral("PRUSS50"));
    EXPECT_EQ(sale.column(sale.article), QStringList({ "PRUSS50", "EM-010" }));
    EXPECT_EQ(ldokroad::amount(sale.column(sale.quantity).value(1)), 3);
}

} // namespace norvicimportroad
