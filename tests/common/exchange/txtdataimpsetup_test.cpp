#include "common/exchange/textimport.h"
#include "common/exchange/txtdataimpsetup.h"
#include "platform/ui/scripteduiservice.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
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
// lacks maps to nothing.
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

    dlg.edSrcFileName->setText(files.write("b.csv", "kood;Hind\r\nA1;2,50\r\n"));
    EXPECT_EQ(sourceCells(dlg), QStringList({ "", "3 - KOGUS", "1 - kood" }));
    dlg.bFinish->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(targets, QStringList({ "Kood=", "Kogus=", "KOOD=kood" }));
    EXPECT_TRUE(boxes->shown().empty());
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

} // namespace txtdataimpsetuptest
