// The report's preview window: what it shows for a report, the text files
// it saves and loads, where its print button sends the lines, and its
// texts from the translation file.

#include "platform/rtl/codepage.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/warehouse/channels/textreport/txrsupport.h"
#include "warehouse/channels/textreport/txbands.h"
#include "warehouse/channels/textreport/txpreview.h"
#include "warehouse/channels/textreport/txprinter.h"
#include "warehouse/channels/textreport/txprnstup.h"
#include "warehouse/channels/textreport/txreport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace txpreviewtest
{
namespace
{

// A file that cannot be opened gives the text "(missing)" instead of no bytes, so a comparison
// tells a file that was not written from one that is empty.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// ASSERT_TRUE returns from the function it stands in, so this helper returns void, and a failure
// here leaves the helper but not the test that called it. The QFile closes when it goes out of
// scope, so the bytes are in the file before the code under test opens it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A report of two text lines and a page footer, counting its runs.
class TxPreview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        report = new TTXReport(&form);
        report->setObjectName(QStringLiteral("rep"));
        auto *detail = new TTXRBand(&form);
        // Two rows, counted from 0: "Õunad" stays in row 0 and "12,50" goes to row 1. Its start
        // column 3 puts three blanks before it, which gives the "   12,50" of reportLines.
        detail->SetRowCount(2);
        auto *first = new TTXLabel(detail, QStringLiteral("Õunad"));
        first->SetColCount(5);
        auto *second = new TTXLabel(detail, QStringLiteral("12,50"));
        second->SetRow(1);
        second->SetColStart(3);
        second->SetColCount(5);
        report->SetReportHeader(detail);
        // Each run of the report raises runs by one, so a test can tell lines that were prepared
        // afresh from lines that were used again.
        report->BeforePrint = [this](QObject *, bool &) { ++runs; };
    }

    // Shows the preview; the script sees the form while it is open and
    // closes it.
    void preview(std::function<void(TTXTPrevForm &)> script)
    {
        // The answer has to be queued before Preview() is called, because the dialog opens and
        // closes inside that call. When preview() returns the script has run, and the locals it
        // filled can be checked.
        boxes->answerModal([script](QDialog &dialog) {
            auto *form = qobject_cast<TTXTPrevForm *>(&dialog);
            ASSERT_NE(form, nullptr);
            script(*form);
            dialog.reject();
        });
        report->Preview();
    }
    // This makes up a name inside the temporary directory and creates nothing, so it serves for
    // missing files too.
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Members are destroyed in reverse order: form goes first, then the scripted boxes, and the
    // directory with its files last.
    QTemporaryDir dir;
    ui::ScriptedScope boxes;
    QObject form;
    TTXReport *report = nullptr;
    int runs = 0;
    const QStringList reportLines { QStringLiteral("Õunad"), QStringLiteral("   12,50") };
};

TEST_F(TxPreview, ShowsTheReportsLinesUnderItsTitle)
{
    QString caption;
    QStringList shown;
    // The caption and the lines are copied out, since they are compared after the form has been
    // closed.
    preview([&](TTXTPrevForm &f) {
        caption = f.windowTitle();
        shown = f.Lines();
        EXPECT_EQ(f.Report(), report);
        EXPECT_TRUE(f.ReportStrings());
        EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);
        EXPECT_GT(f.HorizontalExtent(), 0);
    });
    EXPECT_EQ(caption, QStringLiteral("Teksti eelvaade"));
    EXPECT_EQ(shown, reportLines);
    EXPECT_TRUE(report->Prepared()) << "prepared by the preview, it stays prepared";

    // With a title the caption becomes "Teksti eelvaade : Müük"; without one, as in the first
    // preview, there is no " : " at the end.
    report->SetReportTitle(QStringLiteral("Müük"));
    preview([&](TTXTPrevForm &f) { caption = f.windowTitle(); });
    EXPECT_EQ(caption, QStringLiteral("Teksti eelvaade : Müük"));
    EXPECT_FALSE(report->Prepared()) << "prepared on entry: the preview used those lines and unprepared";
    // Two previews, one run: the first prepared the report and the second took the lines that were
    // ready.
    EXPECT_EQ(runs, 1);
}

TEST_F(TxPreview, SavesTheLinesInTheAnsiCodePage)
{
    TTXTPrevForm f;
    // An empty line and a line with blanks at both ends show that saving neither drops nor trims
    // anything.
    f.SetLines({ QStringLiteral("Õunad"), QString(), QStringLiteral("  ä ") });
    // The chosen name has no extension, yet the text is looked for in "out.txt": ".txt" is added
    // on the way.
    boxes->answerFile(path("out"));
    f.SaveButton->click();
    const auto &chooser = boxes->last();
    EXPECT_TRUE(chooser.save);
    EXPECT_EQ(chooser.title, QStringLiteral("Salvesta tekstifail"));
    EXPECT_EQ(chooser.text, QStringLiteral("Tekstifailid (*.txt)|*.txt|Kõik failid (*.*)|*.*"));
    // Every line gets "\r\n", the last one too, and the empty line is a bare "\r\n".
    EXPECT_EQ(fileBytes(path("out.txt")), rtl::ansiEncode(QStringLiteral("Õunad\r\n\r\n  ä \r\n")));
    // The check above encodes its expected text with ansiEncode as well, so it would hold in
    // another code page too; this one pins the page by a byte.
    EXPECT_EQ(rtl::ansiEncode(QStringLiteral("Õ")), QByteArray("\xD5")) << "Windows-1257";

    // A file that cannot be written: the error, and the lines stay.
    boxes->answerFile(path("no/such/folder/x.txt"));
    f.SaveButton->click();
    ASSERT_FALSE(boxes->messages().empty());
    EXPECT_EQ(boxes->messages().back().title, QStringLiteral("Viga"));
    EXPECT_TRUE(boxes->messages().back().text.startsWith(QStringLiteral("Faili \"")))
        << boxes->messages().back().text.toStdString();
    EXPECT_EQ(f.Lines().size(), 3);
}

TEST_F(TxPreview, OpenedLinesArePrintedThroughTheReportsPrinter)
{
    // The spooler is not handed to the printer: it takes the jobs by being alive, so it is made
    // before anything prints.
    txrtest::RecordingSpooler spooler;
    TTXPrinter printer;
    printer.SetPrinterName(QStringLiteral("txr-test"));
    printer.SetColsPerPage(80);
    report->SetPrinter(&printer);
    // The mark EF BB BF has the file read as UTF-8, and the mark is not part of the first line.
    // Both "\r\n" and a bare "\n" end a line, and the last line needs no end.
    writeFile(path("bom.txt"), QByteArray("\xEF\xBB\xBF") + QStringLiteral("Äri\r\nõhtu\nlõpp").toUtf8());
    // Without the mark the bytes are read in the ANSI page. The final "\r\n" closes "žürii" and
    // does not add a fourth, empty line.
    writeFile(path("ansi.txt"), rtl::ansiEncode(QStringLiteral("Šokk\r\n\r\nžürii\r\n")));
    QStringList opened, openedAnsi;
    preview([&](TTXTPrevForm &f) {
        // Printed before any file is opened, so job 0 holds the report's lines; the click after
        // the last opening makes job 1 from the lines of "bom.txt".
        f.PrintButton->click();
        boxes->answerFile(path("ansi.txt"));
        f.OpenButton->click();
        openedAnsi = f.Lines();
        boxes->answerFile(path("bom.txt"));
        f.OpenButton->click();
        opened = f.Lines();
        EXPECT_FALSE(f.ReportStrings());
        f.PrintButton->click();
    });
    EXPECT_EQ(openedAnsi, (QStringList { "Šokk", "", "žürii" }));
    EXPECT_EQ(opened, (QStringList { "Äri", "õhtu", "lõpp" }));
    ASSERT_EQ(spooler.jobs.size(), 2);
    EXPECT_EQ(spooler.lines(0), reportLines) << "the lines the preview showed";
    EXPECT_EQ(spooler.lines(1), opened);
    EXPECT_EQ(runs, 1) << "printing never ran the report again";

    // A file that cannot be read: the error, and the lines stay.
    TTXTPrevForm f;
    f.SetLines({ QStringLiteral("jääb") });
    boxes->answerFile(path("missing.txt"));
    f.OpenButton->click();
    EXPECT_EQ(boxes->messages().back().title, QStringLiteral("Viga"));
    EXPECT_EQ(f.Lines(), QStringList { "jääb" });
}

TEST_F(TxPreview, WithoutAReportAPrinterOfTheMomentIsSetUp)
{
    txrtest::RecordingSpooler spooler;
    TTXTPrevForm f;
    f.SetLines({ QStringLiteral("rida") });
    // The printer lives for this expression only; it is asked where such a printer keeps its
    // settings.
    const QString ini = TTXPrinter(&f).GetIniFileName();
    EXPECT_EQ(TTXPrinter(&f).GetIniEntryName(), QStringLiteral("TXTPrevForm"))
        << "a printer of the moment's section";
    // Settings left from an earlier run are removed, so a file found after the cancelled setup
    // could only come from this test.
    QFile::remove(ini);
    boxes->answerModal(ui::mrCancel);
    f.PrintButton->click();
    ASSERT_FALSE(boxes->shown().empty());
    EXPECT_EQ(boxes->shown().back().call, ui::ScriptedUiService::Call::Modal);
    EXPECT_TRUE(spooler.jobs.isEmpty());
    EXPECT_FALSE(QFile::exists(ini));

    // Confirmed, the setup goes under the form's name and the lines print.
    boxes->answerModal([](QDialog &dialog) {
        auto *setup = dynamic_cast<TTXTPrnStup *>(&dialog);
        ASSERT_NE(setup, nullptr);
        setup->PrinterBox->setEditText(QStringLiteral("txr-test"));
        setup->ColsEdit->setText(QStringLiteral("80"));
        // This button accepts the setup: the job that follows goes to the spooler and the section
        // is in the file.
        setup->BitBtn3->click();
    });
    f.PrintButton->click();
    ASSERT_EQ(spooler.jobs.size(), 1);
    EXPECT_EQ(spooler.lines(0), QStringList { "rida" });
    EXPECT_TRUE(QString::fromLatin1(fileBytes(ini)).contains(QStringLiteral("[TXTPrevForm]")));

    // Setup needs a report with a printer; without one nothing opens.
    const size_t before = boxes->shown().size();
    f.SetupButton->click();
    EXPECT_EQ(boxes->shown().size(), before);
}

TEST_F(TxPreview, TextsComeFromTheTranslationFile)
{
    const QString saved = QDir::currentPath();
    // The form looks for the translation file in the current directory. The directory is changed
    // only while the form is constructed and is put back at once, so later tests do not run in a
    // directory that gets removed.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    writeFile(path("TXRepTrans.ini"),
        "[Preview]\r\nPreviewTitle=Eelvaade\r\nPrint=Prindi\r\nClose=Kinni\r\nSaveDialogTitle=Salvesta\r\n"
        "[Other]\r\nSave=ignored\r\n");
    TTXTPrevForm f;
    QDir::setCurrent(saved);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Eelvaade"));
    EXPECT_EQ(f.PrintButton->text(), QStringLiteral("Prindi"));
    EXPECT_EQ(f.CloseButton->text(), QStringLiteral("Kinni"));
    // [Preview] has no Save key and the one under [Other] does not count, so the button shows its
    // own "Salvesta".
    EXPECT_EQ(f.SaveButton->text(), QStringLiteral("Salvesta"));
    EXPECT_EQ(f.SaveDialogTitle(), QStringLiteral("Salvesta"));
    // A key missing from the file leaves the built-in text.
    EXPECT_EQ(f.OpenDialogTitle(), QStringLiteral("Ava tekstifail"));
}

} // namespace
} // namespace txpreviewtest
