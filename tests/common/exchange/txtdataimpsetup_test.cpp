#include "common/exchange/textimport.h"
#include "common/exchange/txtdataimpsetup.h"
#include "platform/ui/scripteduiservice.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace txtdataimpsetuptest
{
namespace
{

struct Files {
    QTemporaryDir dir;
    QString write(const char *name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(QLatin1String(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
};

QStringList sourceCells(const TdlgTxtDataImpSetup &dlg)
{
    QStringList cells;
    for (int row = 0; row < dlg.sgMapping->rowCount(); ++row)
        cells << (dlg.sgMapping->item(row, 0) ? dlg.sgMapping->item(row, 0)->text() : QString());
    return cells;
}

} // namespace

// Go needs an open source and one mapping at least; each refusal shows the
// page where the user mends it and leaves the dialog open.
TEST(TxtDataImpSetup, GoNeedsASourceAndAMapping)
{
    ui::ScriptedScope boxes;
    Files files;
    TEHTextFileImp imp;
    imp.SetAutoAnalyse(true);
    QStringList targets { QStringLiteral("Kood"), QStringLiteral("Kogus") };
    TdlgTxtDataImpSetup dlg(nullptr, targets, imp, QStringLiteral("Ridade import"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Ridade import"));
    EXPECT_FALSE(dlg.bFinish->isEnabled());
    dlg.GoToPage(1);
    dlg.bFinishClick();
    EXPECT_EQ(boxes->texts(), QStringList({ QString::fromUtf8("Lähtefail määramata") }));
    EXPECT_EQ(dlg.APageControl1->currentIndex(), 0);
    EXPECT_FALSE(dlg.btPrevious->isEnabled());
    EXPECT_TRUE(dlg.btNext->isEnabled());

    // A name that is no file yet leaves the preview empty and asks nothing.
    dlg.edSrcFileName->setText(files.dir.filePath(QStringLiteral("puudub.csv")));
    EXPECT_FALSE(dlg.bFinish->isEnabled());
    EXPECT_EQ(boxes->texts().size(), 1);

    dlg.edSrcFileName->setText(files.write("a.csv", "Kood;Kogus\r\nA1;1\r\nB2;2\r\n"));
    ASSERT_TRUE(dlg.bFinish->isEnabled());
    EXPECT_EQ(dlg.sgPreview->rowCount(), TdlgTxtDataImpSetup::PreviewRows);
    EXPECT_EQ(dlg.sgPreview->item(1, 0)->text(), QStringLiteral("B2"));
    EXPECT_EQ(dlg.sgPreview->item(2, 0), nullptr);
    dlg.bFinish->click();
    EXPECT_EQ(boxes->texts().last(), QStringLiteral("Veergude vastavused määramata"));
    EXPECT_EQ(dlg.APageControl1->currentIndex(), 1);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);

    dlg.lbSrcColumns->setCurrentRow(1);
    dlg.sgMapping->setCurrentCell(1, 0);
    dlg.bibMap->click();
    dlg.bFinish->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(targets, QStringList({ "Kood=", "Kogus=Kogus" }));
    EXPECT_TRUE(imp.GetIsActive());
}

// "==" maps each file column to the first target of its name, in any case;
// a new file keeps the mapped cells, and a cell naming a column the new file
// lacks maps to nothing: with nothing else mapped, Go refuses.
TEST(TxtDataImpSetup, EqualNamesMapOnceAndCellsOutliveTheFile)
{
    ui::ScriptedScope boxes;
    Files files;
    TEHTextFileImp imp;
    imp.SetAutoAnalyse(true);
    QStringList targets { QStringLiteral("Kood"), QStringLiteral("Kogus"), QStringLiteral("KOOD") };
    TdlgTxtDataImpSetup dlg(nullptr, targets, imp, QStringLiteral("Ridade import"));
    dlg.edSrcFileName->setText(files.write("a.csv", "kood;Muu;KOGUS\r\nA1;x;1\r\n"));
    EXPECT_EQ(dlg.lbSrcColumns->count(), 3);
    dlg.sgMapping->setCurrentCell(2, 0);
    dlg.lbSrcColumns->setCurrentRow(1);
    dlg.bibMap->click();
    EXPECT_EQ(sourceCells(dlg), QStringList({ "", "", "2 - Muu" }));
    dlg.btSeostaKoik->click();
    EXPECT_EQ(sourceCells(dlg), QStringList({ "1 - kood", "3 - KOGUS", "" }));
    dlg.sgMapping->setCurrentCell(0, 0);
    dlg.bibUnMap->click();
    dlg.sgMapping->setCurrentCell(2, 0);
    dlg.lbSrcColumns->setCurrentRow(0);
    dlg.bibMap->click();

    // A file whose columns are all gone from the cells maps nothing.
    dlg.edSrcFileName->setText(files.write("c.csv", "Hind;Muu\r\n2,50;x\r\n"));
    dlg.bFinish->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(boxes->texts(), QStringList({ "Veergude vastavused määramata" }));
    EXPECT_EQ(dlg.APageControl1->currentIndex(), 1);

    dlg.edSrcFileName->setText(files.write("b.csv", "kood;Hind\r\nA1;2,50\r\n"));
    EXPECT_EQ(sourceCells(dlg), QStringList({ "", "3 - KOGUS", "1 - kood" }));
    dlg.bFinish->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(targets, QStringList({ "Kood=", "Kogus=", "KOOD=kood" }));
    EXPECT_EQ(boxes->shown().size(), 1u);
}

// The format button without a file asks for the file first, then runs the
// importer's own format dialog on it, untitled.
TEST(TxtDataImpSetup, TheFormatButtonNeedsAFileFirst)
{
    ui::ScriptedScope boxes;
    Files files;
    TEHTextFileImp imp;
    imp.SetAutoAnalyse(true);
    QStringList targets { QStringLiteral("Kood") };
    TdlgTxtDataImpSetup dlg(nullptr, targets, imp, QStringLiteral("Ridade import"));
    boxes->cancelFile();
    dlg.bibSrcFileSetup->click();
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].call, ui::ScriptedUiService::Call::File);

    const QString path = files.write("a.csv", "Kood;Kogus\r\nA1;1\r\n");
    boxes->answerFile(path).answerModal(ui::mrOk);
    dlg.bibSrcFileSetup->click();
    ASSERT_EQ(boxes->shown().size(), 3u);
    EXPECT_EQ(boxes->shown()[2].call, ui::ScriptedUiService::Call::Modal);
    EXPECT_EQ(dlg.edSrcFileName->text(), path);
    EXPECT_TRUE(imp.GetIsActive());
    EXPECT_EQ(dlg.lbSrcColumns->count(), 2);
    EXPECT_EQ(dlg.sgPreview->item(0, 0)->text(), QStringLiteral("A1"));
}

// The clipboard stands in for the file while the box is ticked: the file
// name cannot be typed meanwhile, an empty clipboard is no source and asks
// nothing, and unticking goes back to the file the edit names.
TEST(TxtDataImpSetup, TheClipboardStandsInForTheFile)
{
    ui::ScriptedScope boxes;
    Files files;
    TEHTextFileImp imp;
    imp.SetAutoAnalyse(true);
    QStringList targets { QStringLiteral("Kood") };
    TdlgTxtDataImpSetup dlg(nullptr, targets, imp, QStringLiteral("Ridade import"));
    dlg.edSrcFileName->setText(files.write("a.csv", "Kood;Kogus\r\nA1;1\r\n"));
    ASSERT_TRUE(dlg.bFinish->isEnabled());

    QGuiApplication::clipboard()->clear();
    dlg.cbFromClipboard->click();
    EXPECT_FALSE(dlg.edSrcFileName->isEnabled());
    EXPECT_FALSE(dlg.edSrcFileNameBtn->isEnabled());
    EXPECT_FALSE(dlg.bFinish->isEnabled());
    EXPECT_EQ(dlg.lbSrcColumns->count(), 0);
    EXPECT_TRUE(boxes->shown().empty());

    QGuiApplication::clipboard()->setText(QStringLiteral("Hind\tKood\tKogus\r\nX\tC3\t3\r\n"));
    dlg.cbFromClipboard->click();
    dlg.cbFromClipboard->click();
    ASSERT_TRUE(dlg.bFinish->isEnabled());
    EXPECT_TRUE(imp.FromClipboard());
    EXPECT_EQ(dlg.lbSrcColumns->count(), 3);
    EXPECT_EQ(dlg.sgPreview->item(0, 1)->text(), QStringLiteral("C3"));
    dlg.btSeostaKoik->click();
    dlg.bFinish->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(targets, QStringList({ "Kood=Kood" }));

    dlg.cbFromClipboard->click();
    EXPECT_TRUE(dlg.edSrcFileName->isEnabled());
    EXPECT_FALSE(imp.FromClipboard());
    EXPECT_EQ(dlg.lbSrcColumns->count(), 2);
    QGuiApplication::clipboard()->clear();
}

// The preview: one column per file column, as wide as its name or its
// widest value in "M"s, the list naming each column by its number, the
// file's rows from the first data row and empty rows below them.
TEST(TxtDataImpSetup, ThePreviewShowsTheFirstRowsUnderTheirNames)
{
    ui::ScriptedScope boxes;
    Files files;
    TEHTextFileImp imp;
    imp.SetAutoAnalyse(true);
    QStringList targets { QStringLiteral("Kood") };
    TdlgTxtDataImpSetup dlg(nullptr, targets, imp, QStringLiteral("Ridade import"));
    QByteArray text = "Nr;Nimetus pikk\r\n";
    for (int i = 1; i <= 60; ++i)
        text += QByteArray::number(i) + ";x\r\n";
    text += "1234567;y\r\n";
    dlg.edSrcFileName->setText(files.write("a.csv", text));
    ASSERT_EQ(dlg.sgPreview->columnCount(), 2);
    EXPECT_EQ(dlg.sgPreview->rowCount(), TdlgTxtDataImpSetup::PreviewRows);
    EXPECT_EQ(dlg.sgPreview->horizontalHeaderItem(1)->text(), QStringLiteral("Nimetus pikk"));
    EXPECT_EQ(dlg.sgPreview->item(0, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(dlg.sgPreview->item(49, 0)->text(), QStringLiteral("50"));
    const int m = QFontMetrics(dlg.sgPreview->font()).horizontalAdvance(QLatin1Char('M'));
    EXPECT_EQ(dlg.sgPreview->columnWidth(0), 7 * m);
    EXPECT_EQ(dlg.sgPreview->columnWidth(1), 12 * m);
    EXPECT_EQ(dlg.lbSrcColumns->item(1)->text(), QStringLiteral("2 - Nimetus pikk"));

    // A double click on a file column maps it as the button does.
    dlg.sgMapping->setCurrentCell(0, 0);
    dlg.lbSrcColumns->setCurrentRow(1);
    emit dlg.lbSrcColumns->itemDoubleClicked(dlg.lbSrcColumns->item(1));
    EXPECT_EQ(sourceCells(dlg), QStringList({ "2 - Nimetus pikk" }));
}

// Opened again on the window's importer, the dialog shows the source of the
// last import read afresh, with the format the user set for it; a list the
// last Go filled with pairs gives back its targets.
TEST(TxtDataImpSetup, TheLastSourceComesBack)
{
    ui::ScriptedScope boxes;
    Files files;
    TEHTextFileImp imp;
    imp.SetAutoAnalyse(true);
    const QString path = files.write("a.csv", "Kood;Kogus\r\nA1;1\r\nB2;2\r\n");
    QStringList targets { QStringLiteral("Kood"), QStringLiteral("Kogus") };
    {
        TdlgTxtDataImpSetup dlg(nullptr, targets, imp, QStringLiteral("Ridade import"));
        dlg.edSrcFileName->setText(path);
        // The file has no header row, the user says in the format dialog.
        boxes->answerModal([](QDialog &format) {
            format.findChild<QCheckBox *>(QStringLiteral("HeaderBox"))->setChecked(false);
            format.findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
        });
        dlg.bibSrcFileSetup->click();
        EXPECT_EQ(dlg.sgPreview->item(0, 0)->text(), QStringLiteral("Kood"));
        dlg.btSeostaKoik->click();
        dlg.sgMapping->setCurrentCell(0, 0);
        dlg.lbSrcColumns->setCurrentRow(0);
        dlg.bibMap->click();
        dlg.bFinish->click();
        ASSERT_EQ(dlg.result(), QDialog::Accepted);
    }
    EXPECT_EQ(targets, QStringList({ "Kood=Column0", "Kogus=" }));
    imp.SetIsActive(false);

    TdlgTxtDataImpSetup again(nullptr, targets, imp, QStringLiteral("Ridade import"));
    EXPECT_EQ(again.edSrcFileName->text(), path);
    EXPECT_TRUE(again.bFinish->isEnabled());
    EXPECT_EQ(again.sgPreview->item(2, 1)->text(), QStringLiteral("2"));
    ASSERT_EQ(again.sgMapping->rowCount(), 2);
    EXPECT_EQ(again.sgMapping->item(1, 1)->text(), QStringLiteral("Kogus"));
    EXPECT_EQ(sourceCells(again), QStringList({ "", "" }));
    again.sgMapping->setCurrentCell(1, 0);
    again.lbSrcColumns->setCurrentRow(1);
    again.bibMap->click();
    again.bFinish->click();
    EXPECT_EQ(targets, QStringList({ "Kood=", "Kogus=Column1" }));
}

// Without targets the mapping is one empty cell that no button fills, and
// Go refuses it as no mapping.
TEST(TxtDataImpSetup, NoTargetsMapNothing)
{
    ui::ScriptedScope boxes;
    Files files;
    TEHTextFileImp imp;
    imp.SetAutoAnalyse(true);
    QStringList targets;
    TdlgTxtDataImpSetup dlg(nullptr, targets, imp, QStringLiteral("Ridade import"));
    EXPECT_EQ(dlg.sgMapping->rowCount(), 1);
    EXPECT_EQ(dlg.sgMapping->columnCount(), 1);
    dlg.edSrcFileName->setText(files.write("a.csv", "Kood;Kogus\r\nA1;1\r\n"));
    dlg.sgMapping->setCurrentCell(0, 0);
    dlg.lbSrcColumns->setCurrentRow(0);
    dlg.bibMap->click();
    dlg.btSeostaKoik->click();
    EXPECT_EQ(sourceCells(dlg), QStringList({ "" }));
    dlg.bFinish->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(boxes->texts(), QStringList({ "Veergude vastavused määramata" }));
    EXPECT_TRUE(targets.isEmpty());
}

} // namespace txtdataimpsetuptest
