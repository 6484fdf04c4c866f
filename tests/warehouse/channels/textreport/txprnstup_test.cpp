// The text printer's setup dialog: what it shows of the printer, what OK
// takes over (and writes), its checks, its enabling and its translation.

#include "tests/warehouse/channels/textreport/recordingspooler.h"
#include "tests/warehouse/channels/textreport/txptestkit.h"
#include "warehouse/channels/textreport/txprinter.h"
#include "warehouse/channels/textreport/txprnstup.h"

#include "common/shell/inifiles.h"
#include "platform/ui/scripteduiservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// Runs the setup dialog both ways it can be reached: through a printer's Setup, with a scripted
// answer working the widgets while the dialog is modal, and built directly, with fields set and
// accept() called by hand. The first way shows which values travel from printer to dialog, back
// again and into the settings file. The second shows the checks, the enabling and the translated
// texts. The fixture fixes the printer names the spooler offers and removes the settings file
// before and after each test, so a file found during a test was written by that test.
class TxpSetup : public ::testing::Test
{
protected:
    textreporttest::RecordingSpooler spooler;
    QString iniFile = GetUserConfigDir() + QStringLiteral("txtprn.ini");
    void SetUp() override
    {
        // Removed here as well as in TearDown, since a run that broke off may have left the file
        // behind, and the cancel test takes its absence as proof that nothing was written.
        QFile::remove(iniFile);
        // Neither sorted nor in one case on purpose: the dialog must list Kassa, kassa 2, Kontor.
        // A case-sensitive sort would put kassa 2 last.
        spooler.names = { QStringLiteral("Kontor"), QStringLiteral("kassa 2"), QStringLiteral("Kassa") };
    }
    void TearDown() override { QFile::remove(iniFile); }
};

// Keeps the combo's own order, so a comparison with the result checks the sorting as well as the
// names.
QStringList txpItems(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

TEST_F(TxpSetup, OkTakesTheDialogsValuesOverAndWritesThem)
{
    QTemporaryDir dir;
    const QString port = dir.filePath(QStringLiteral("lp0"));
    // An empty ordinary file plays the port. The temporary QFile closes it at the end of the
    // statement, before the printer opens it by name.
    QFile(port).open(QIODevice::WriteOnly);
    QObject form;
    form.setObjectName(QStringLiteral("fmKassa"));
    TTXPrinter printer(&form);
    printer.setObjectName(QStringLiteral("TXPrinter1"));
    printer.SetPrinterName(QStringLiteral("Kassa"));
    printer.SetColsPerPage(40);
    printer.SetLinesAfter(2);
    printer.SetTransLiterate(true);
    printer.SetEscCmdInit("#27#64");
    // This job runs before the dialog, while the spooler is still chosen. It makes the init
    // sequence found in the port file at the end a renewed one, not merely that of a first print.
    printer.Print(QByteArray("a"));

    ui::ScriptedScope boxes;
    // Only registered here; the body runs inside Setup further down, when the dialog opens. The
    // cast in it holds as long as Setup opens a TTXTPrnStup.
    boxes->answerModal([&](QDialog &d) {
        auto &dialog = static_cast<TTXTPrnStup &>(d);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Kassa printer"));
        EXPECT_LE(dialog.sizeHint().width(), 1366);
        EXPECT_LE(dialog.sizeHint().height(), 700);
        // Index 0 is the spooler and 1 the port: clicking RadioGroup1Item1 below makes DirToPort
        // true.
        EXPECT_EQ(dialog.ItemIndex(), 0);
        EXPECT_EQ(txpItems(dialog.PrinterBox),
            (QStringList { QStringLiteral("Kassa"), QStringLiteral("kassa 2"), QStringLiteral("Kontor") }));
        EXPECT_EQ(dialog.PrinterBox->currentText(), QStringLiteral("Kassa"));
        EXPECT_EQ(dialog.PrinterDataType->currentText(), QStringLiteral("TEXT"));
        EXPECT_TRUE(dialog.PrinterBox->isEnabled());
        EXPECT_FALSE(dialog.PortBox->isEnabled());
        EXPECT_FALSE(dialog.PortMode->isEnabled());
        // The lines per page were never set, so 0 is shown. That is also why the lines after a
        // report can be edited and the empty page box cannot.
        EXPECT_EQ(dialog.LinesEdit->text(), QStringLiteral("0"));
        EXPECT_EQ(dialog.ColsEdit->text(), QStringLiteral("40"));
        EXPECT_EQ(dialog.LinesAfterEdit->text(), QStringLiteral("2"));
        EXPECT_TRUE(dialog.LinesAfterEdit->isEnabled());
        EXPECT_FALSE(dialog.EmptyPageBox->isEnabled());
        EXPECT_TRUE(dialog.TransBox->isChecked());

        dialog.RadioGroup1Item1->click();
        EXPECT_TRUE(dialog.PortBox->isEnabled());
        EXPECT_TRUE(dialog.lblPortMode->isEnabled());
        EXPECT_FALSE(dialog.PrinterBox->isEnabled());
        EXPECT_FALSE(dialog.lblPrinterDataType->isEnabled());
        dialog.PortBox->setCurrentText(port);
        dialog.PortMode->setText(QStringLiteral("9600,n,8,1"));
        dialog.TransBox->setChecked(false);
        // An emptied field is not an error: OK takes it over as 0, in place of the 2 set above.
        dialog.LinesAfterEdit->clear();
        dialog.BitBtn3->click();
    });
    EXPECT_TRUE(printer.Setup(QStringLiteral("Kassa printer")));
    EXPECT_TRUE(boxes->messages().empty());
    EXPECT_TRUE(printer.DirToPort());
    EXPECT_EQ(printer.PortName(), port);
    // The dialog's printer box still held Kassa when OK was clicked; choosing the port is what
    // empties the name.
    EXPECT_EQ(printer.PrinterName(), QString());
    EXPECT_EQ(printer.PortMode(), QStringLiteral("9600,n,8,1"));
    EXPECT_EQ(printer.LinesAfter(), 0);
    EXPECT_FALSE(printer.TransLiterate());

    // A fresh printer with the same form and object name as the first. It was given no port or
    // columns, so what it reports after ReadSettings comes from the file.
    TTXPrinter reader(&form);
    reader.setObjectName(QStringLiteral("TXPrinter1"));
    reader.ReadSettings();
    EXPECT_TRUE(reader.DirToPort());
    EXPECT_EQ(reader.PortName(), port);
    EXPECT_EQ(reader.ColsPerPage(), 40);

    // Taken over, the device gets its init sequence again.
    printer.Print(QByteArray("b"));
    QFile file(port);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // 27 and 64 come from "#27#64", then follow a zero, the b and another zero. The a of the first
    // job is missing because it went to the spooler.
    EXPECT_EQ(file.readAll(), textreporttest::txpBytes({ 27, 64, 0, 'b', 0 }));
}

TEST_F(TxpSetup, CancelChangesNothing)
{
    TTXPrinter printer;
    printer.SetPrinterName(QStringLiteral("Kassa"));
    ui::ScriptedScope boxes;
    boxes->answerModal([](QDialog &d) {
        auto &dialog = static_cast<TTXTPrnStup &>(d);
        // Both edits differ from the printer's values, so finding Kassa and 0 columns afterwards
        // proves that they were dropped.
        dialog.PrinterBox->setCurrentText(QStringLiteral("Kontor"));
        dialog.ColsEdit->setText(QStringLiteral("80"));
        dialog.BitBtn4->click();
    });
    EXPECT_FALSE(printer.Setup());
    EXPECT_EQ(printer.PrinterName(), QStringLiteral("Kassa"));
    EXPECT_EQ(printer.ColsPerPage(), 0);
    EXPECT_FALSE(QFile::exists(iniFile));
}

TEST_F(TxpSetup, OkChecksTheFieldsInTheirOrder)
{
    struct Case {
        // 0 for the spooler, 1 for the port; it decides whether the printer name or the port is
        // required.
        int item;
        const char *printer, *port, *lines, *cols, *linesAfter;
        const char *message; // null: accepted
    };
    // Rows with two bad fields settle the order: -1 lines with 0 columns reports the lines, and 0
    // columns with no printer name reports the columns. The rows on a missing port or name fill in
    // the other one, which must not count. "4O" ends in the letter O, not a zero.
    const Case cases[] = {
        { 0, "Kassa", "", "-1", "0", "", "Ridade arv lehel ei saa olla negatiivne" },
        { 0, "", "", "5", "0", "", "Märkide arv real peab olema positiivne" },
        { 0, "", "", "", "-3", "", "Märkide arv real peab olema positiivne" },
        { 1, "Kassa", "", "", "40", "", "Printeri port puudub" },
        { 0, "", "/dev/ttyS0", "", "40", "", "Printeri nimi puudub" },
        { 0, "Kassa", "", "", "4O", "", "'4O' ei ole sobiv täisarv" },
        { 0, "Kassa", "", "", "40", "kaks", "'kaks' ei ole sobiv täisarv" },
        { 0, "Kassa", "", "", "40", "", nullptr },
        { 1, "", "/dev/ttyS0", "60", "40", "", nullptr },
    };
    for (const Case &c : cases) {
        // A new scope and a new dialog for each case, so no message or field text carries over to
        // the next.
        ui::ScriptedScope boxes;
        TTXTPrnStup dialog;
        dialog.SetItemIndex(c.item);
        dialog.PrinterBox->setCurrentText(QString::fromUtf8(c.printer));
        dialog.PortBox->setCurrentText(QString::fromUtf8(c.port));
        dialog.LinesEdit->setText(QString::fromUtf8(c.lines));
        dialog.ColsEdit->setText(QString::fromUtf8(c.cols));
        dialog.LinesAfterEdit->setText(QString::fromUtf8(c.linesAfter));
        // Counted after the fields are filled, because setting LinesEdit to "-1" already brings up
        // a message of its own. Only what accept() adds may count.
        const size_t before = boxes->messages().size();
        dialog.accept();
        if (!c.message) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.cols;
            EXPECT_EQ(boxes->messages().size(), before) << c.cols;
            continue;
        }
        EXPECT_NE(dialog.result(), QDialog::Accepted) << c.message;
        // An assertion that ends the test, since the next line takes the last text and needs one
        // to be there.
        ASSERT_EQ(boxes->messages().size(), before + 1) << c.message;
        EXPECT_EQ(boxes->texts().last(), QString::fromUtf8(c.message));
    }
}

TEST_F(TxpSetup, LinesPerPageDecideWhatFollowsAReport)
{
    ui::ScriptedScope boxes;
    TTXTPrnStup dialog;
    dialog.LinesEdit->setText(QStringLiteral("66"));
    EXPECT_TRUE(dialog.EmptyPageBox->isEnabled());
    EXPECT_FALSE(dialog.LinesAfterEdit->isEnabled());
    EXPECT_FALSE(dialog.Label5->isEnabled());
    // Empty counts as 0 lines and brings no message, unlike the texts further down.
    dialog.LinesEdit->setText(QString());
    EXPECT_FALSE(dialog.EmptyPageBox->isEnabled());
    EXPECT_TRUE(dialog.LinesAfterEdit->isEnabled());
    EXPECT_TRUE(boxes->messages().empty());

    // A bad text says so and changes nothing.
    dialog.LinesEdit->setText(QStringLiteral("6x"));
    dialog.LinesEdit->setText(QStringLiteral("-6"));
    // One message for each change, in the order typed; the list was still empty just before.
    EXPECT_EQ(boxes->texts(),
        (QStringList { QStringLiteral("'6x' ei ole sobiv täisarv"),
            QStringLiteral("Ridade arv lehel ei saa olla negatiivne") }));
    // The state of the last good text, the empty one, still holds. Had "6x" been read as 6, the
    // empty page box would now be enabled.
    EXPECT_FALSE(dialog.EmptyPageBox->isEnabled());
    EXPECT_TRUE(dialog.LinesAfterEdit->isEnabled());
}

TEST_F(TxpSetup, TheWorkingFoldersTranslationReplacesTheTexts)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("TXRepTrans.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Keys are matched as spelled, WriteDrectlyToPort included; another spelling here would leave
    // that radio button with its own text. PortMode, transliteration and data type keys are left
    // out for the checks on kept texts.
    file.write("[PrinterSetup]\nDialogTitle=Printeri seadistus\nPrintMethod=Printimine\n"
               "WriteDrectlyToPort=Otse porti\nWriteToPrintSpooler=Prindijärjekorda\nPort=Port:\n"
               "Printer=Printer:\nLinesPerPage=Ridu lehel:\nOK=Sobib\nCancel=Loobu\n");
    // Closing flushes the text to disk, so the dialog built below finds the complete file.
    file.close();
    const QString previous = QDir::currentPath();
    // The folder matters only while the dialog is constructed. It is put back at once, before the
    // temporary folder goes and before the second dialog, which must not find the file.
    QDir::setCurrent(dir.path());
    TTXTPrnStup dialog;
    QDir::setCurrent(previous);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Printeri seadistus"));
    EXPECT_EQ(dialog.RadioGroup1->title(), QStringLiteral("Printimine"));
    EXPECT_EQ(dialog.RadioGroup1Item1->text(), QStringLiteral("Otse porti"));
    EXPECT_EQ(dialog.RadioGroup1Item0->text(), QStringLiteral("Prindijärjekorda"));
    EXPECT_EQ(dialog.Label3->text(), QStringLiteral("Ridu lehel:"));
    EXPECT_EQ(dialog.BitBtn3->text(), QStringLiteral("Sobib"));
    EXPECT_EQ(dialog.BitBtn4->text(), QStringLiteral("Loobu"));
    // What the file leaves out keeps the dialog's own text.
    EXPECT_EQ(dialog.lblPortMode->text(), QStringLiteral("Režiim:"));
    EXPECT_EQ(dialog.TransBox->text(), QStringLiteral("Translitereeri"));
    EXPECT_EQ(dialog.lblPrinterDataType->text(), QStringLiteral("Andmetüüp:"));

    // Without the file, the dialog's own texts.
    TTXTPrnStup plain;
    EXPECT_EQ(plain.windowTitle(), QStringLiteral("Tekstiprinteri seaded"));
    EXPECT_EQ(plain.RadioGroup1->title(), QStringLiteral(" Trükkimise viis "));
    EXPECT_EQ(plain.RadioGroup1Item1->text(), QStringLiteral("Kirjuta otse porti"));
    // A dialog that no printer has filled starts on the port, which is why the case table sets the
    // index itself for every row.
    EXPECT_EQ(plain.ItemIndex(), 1);
}
