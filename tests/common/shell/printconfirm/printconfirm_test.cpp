/*
 * Drives the print dialogs through their own widgets and checks what they leave behind: the count
 * kept in an ini file, the printer settings put into a report, and the copies that reach the print
 * sink. The fixture replaces the global print confirm environment with callbacks that read its
 * flags and name two files in a temporary folder, so a test switches a preference by setting a
 * flag before it makes a dialog. Dialogs opened by the code under test are answered by handlers
 * queued beforehand, in the order in which the dialogs will appear.
 */
#include "common/shell/inifiles.h"
#include "common/shell/mdibaas.h"
#include "common/shell/printconfirm.h"
#include "common/shell/reportbase.h"
#include "platform/report/report.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <functional>
#include <gtest/gtest.h>

namespace printconfirmtest
{

// The common and the company settings files in a folder of the test, and
// the two preferences as the test sets them.
class PrintConfirmTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TPrintConfirmEnvironment &env = PrintConfirmEnvironment();
        // Starting from a fresh environment drops callbacks set earlier. The lambdas below capture
        // the fixture and read its members at each call, so a flag changed in the middle of a test
        // counts from the next lookup.
        env = TPrintConfirmEnvironment();
        env.CopiesPerTransKind = [this] { return perKind; };
        env.CopiesPerCompany = [this] { return perCompany; };
        // An empty path tells the dialog that no company is open. The count then goes to the
        // common file even with perCompany set, as the last row of the case table expects.
        env.CompanySettingsFile = [this] { return companyOpen ? companyFile() : QString(); };
        env.UserSettingsFile = [this] { return commonFile(); };
    }
    // The callbacks hold this fixture's address, so they have to leave the global environment
    // before the fixture is destroyed.
    void TearDown() override { PrintConfirmEnvironment() = TPrintConfirmEnvironment(); }

    QString commonFile() const { return tmp.filePath(QStringLiteral("tolvarini.ini")); }
    QString companyFile() const { return tmp.filePath(QStringLiteral("PCF  ini.ini")); }
    // Reads through a new TIniFile and gives an empty string when the file, section or key is
    // missing, so a comparison with "" checks that no count was written there.
    static QString stored(const QString &file, const QString &section)
    {
        return TIniFile(file).ReadString(section, QStringLiteral("COPY_COUNT"), QString());
    }
    // Needed between the cases of one test: the folder lives as long as the fixture, and a count
    // left by the case before would be proposed instead of 1.
    void forget()
    {
        QFile::remove(commonFile());
        QFile::remove(companyFile());
    }

    // Types the count and presses OK; true when the dialog closed with OK.
    static bool typeAndConfirm(TfmPrintConfirm &dialog, const QString &count)
    {
        dialog.Edit1->setText(count);
        // click() runs the OK handler before it returns and the dialog needs no exec(). When the
        // count is refused the dialog stays open, and result() is still its initial 0, which is
        // not Accepted.
        dialog.BitBtn1->click();
        return dialog.result() == QDialog::Accepted;
    }

    testsupport::TempDir tmp;
    // With these defaults a test that sets nothing finds the count of its document type in
    // commonFile().
    bool perKind = false;
    bool perCompany = false;
    bool companyOpen = true;
};

TEST_F(PrintConfirmTest, CountIsRememberedWhereThePreferencesSay)
{
    // The two preferences work independently: perKind adds the transaction kind to the section
    // name, perCompany picks the file. For type ARVE and kind M the section is PRINT_ARVE or
    // PRINT_ARVEM.
    const struct {
        const char *what;
        bool perKind, perCompany, companyOpen;
        bool inCompanyFile;
        const char *section;
    } cases[] = {
        { "per document type", false, false, true, false, "PRINT_ARVE" },
        { "per transaction kind", true, false, true, false, "PRINT_ARVEM" },
        { "per company", false, true, true, true, "PRINT_ARVE" },
        { "per company and kind", true, true, true, true, "PRINT_ARVEM" },
        { "per company, none open", false, true, false, false, "PRINT_ARVE" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        forget();
        perKind = c.perKind;
        perCompany = c.perCompany;
        companyOpen = c.companyOpen;
        const QString section = QLatin1String(c.section);
        {
            // The first dialog is destroyed at the end of this block, so the 3 that the later
            // dialogs propose comes from the settings file and not from a live widget.
            TfmPrintConfirm first(
                nullptr, QStringLiteral("ARVE"), QStringLiteral("M"), QStringLiteral("Arve 7"), QString());
            EXPECT_EQ(first.windowTitle(), "Arve 7");
            EXPECT_EQ(first.Edit1->text(), "1");
            ASSERT_TRUE(typeAndConfirm(first, QStringLiteral("3")));
        }
        EXPECT_EQ(stored(c.inCompanyFile ? companyFile() : commonFile(), section), "3");
        // The other file is read as well, so a count written to both places fails the case.
        EXPECT_EQ(stored(c.inCompanyFile ? commonFile() : companyFile(), section), "");

        // The next print of the kind proposes it; another document type, or
        // another transaction kind when they are kept apart, starts from 1.
        TfmPrintConfirm again(nullptr, QStringLiteral("ARVE"), QStringLiteral("M"), QString(), QString());
        EXPECT_EQ(again.Edit1->text(), "3");
        // The proposed count is already in force before OK is pressed.
        EXPECT_EQ(again.GetCopies(), 3);
        TfmPrintConfirm otherType(
            nullptr, QStringLiteral("SAATELEHT"), QStringLiteral("M"), QString(), QString());
        EXPECT_EQ(otherType.Edit1->text(), "1");
        TfmPrintConfirm otherKind(nullptr, QStringLiteral("ARVE"), QStringLiteral("K"), QString(), QString());
        // With perKind off, K and M share PRINT_ARVE, so K finds the 3. With it on, K has a
        // section of its own that nothing has written to.
        EXPECT_EQ(otherKind.Edit1->text(), c.perKind ? "1" : "3");
    }
}

TEST_F(PrintConfirmTest, TypedCounts)
{
    // Taken from the running format settings, so the grouped count of 1000 is typed with the
    // separator in force and not with a fixed character.
    const QChar group = rtl::formatSettings().ThousandSeparator;
    const struct {
        QString typed;
        bool accepted;
        int copies;
    } cases[] = {
        { QStringLiteral("2"), true, 2 },
        { QStringLiteral(" 1 2 "), true, 12 },
        { QStringLiteral("1") + group + QStringLiteral("000"), true, 1000 },
        // Nothing is printed for an empty count.
        { QString(), true, 0 },
        { QStringLiteral("  "), true, 0 },
        { QStringLiteral("2a"), false, 0 },
        { QStringLiteral("-1"), false, 0 },
        { QStringLiteral("1,5"), false, 0 },
        // Digits only, but beyond any integer: the print could not use it.
        { QStringLiteral("99999999999"), false, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        forget();
        ui::ScriptedScope boxes;
        // An answer is queued only where a message box is due. The accepted cases check instead
        // that no box appeared.
        if (!c.accepted) boxes->answer(ui::mrOk);
        TfmPrintConfirm dialog(nullptr, QStringLiteral("ARVE"), QString(), QString(), QString());
        EXPECT_EQ(typeAndConfirm(dialog, c.typed), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(dialog.GetCopies(), c.copies);
            EXPECT_TRUE(boxes->shown().empty());
        } else {
            // A refused count shows exactly one box and leaves nothing in the file, so the next
            // print is not offered a number that could not be used.
            ASSERT_EQ(boxes->shown().size(), 1u);
            EXPECT_EQ(boxes->shown()[0].title, "Viga");
            EXPECT_EQ(
                boxes->shown()[0].text, QStringLiteral("'%1' ei ole sobiv täisarv").arg(c.typed.trimmed()));
            EXPECT_EQ(stored(commonFile(), QStringLiteral("PRINT_ARVE")), "");
        }
    }
}

TEST_F(PrintConfirmTest, SpinButtonStaysWithinOneToFive)
{
    TfmPrintConfirm dialog(nullptr, QStringLiteral("ARVE"), QString(), QString(), QString());
    // The dialog opens at 1, the low end of the button, so a step down has to leave the text
    // alone.
    dialog.UpDown1->stepBy(-1);
    EXPECT_EQ(dialog.Edit1->text(), "1");
    // Stepping starts from the typed number.
    dialog.Edit1->setText(QStringLiteral("4"));
    // From a typed 4 the first step gives 5 and the second leaves it at 5: the button stops at its
    // upper end and does not wrap round to 1.
    dialog.UpDown1->stepBy(1);
    EXPECT_EQ(dialog.Edit1->text(), "5");
    dialog.UpDown1->stepBy(1);
    EXPECT_EQ(dialog.Edit1->text(), "5");

    // A larger number can be typed and is printed; the button keeps 5.
    ASSERT_TRUE(typeAndConfirm(dialog, QStringLiteral("9")));
    EXPECT_EQ(dialog.GetCopies(), 9);
    // What is remembered is the button's value and not the typed text, so GetCopies() gives 9 for
    // this print while the file gets 5.
    EXPECT_EQ(stored(commonFile(), QStringLiteral("PRINT_ARVE")), "5");
}

TEST_F(PrintConfirmTest, CancelRemembersNothing)
{
    TfmPrintConfirm dialog(nullptr, QStringLiteral("ARVE"), QString(), QString(), QString());
    dialog.Edit1->setText(QStringLiteral("4"));
    dialog.BitBtn2->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The folder starts without this file, so its absence shows that neither opening the dialog
    // nor cancelling it wrote anything.
    EXPECT_FALSE(QFile::exists(commonFile()));
}

// A designed print form's printer dialog as the print-form modules give it.
class CountingPrinterDialog : public IReportPrinterSetup
{
public:
    int setups = 0;
    // Reports success without opening a dialog, so the test can count the calls without queueing
    // an answer.
    bool PrinterSetup(QWidget *) override
    {
        ++setups;
        return true;
    }
};

TEST_F(PrintConfirmTest, PrinterButtonSetsUpTheReportOrTheDesignedForm)
{
    // The plain dialog keeps its counts as a document "DOK" of kind "T_LIIK".
    perKind = true;
    {
        TfmPrintConfirmQR plain(nullptr);
        // The section joins type and kind with nothing between them: PRINT_, DOK and T_LIIK.
        EXPECT_EQ(plain.GetParamsEntry(), "PRINT_DOKT_LIIK");
        EXPECT_TRUE(plain.windowTitle().isEmpty());
    }

    report::Report report;
    report.PrinterSettings.PrinterName = QStringLiteral("Kontor");
    TfmPrintConfirmQR forReport(nullptr, QStringLiteral("ARVE"), QStringLiteral("M"), &report,
        QStringLiteral("Arve 7"), QStringLiteral("Trükime 2 dokumenti"));
    EXPECT_EQ(forReport._lblMessage->text(), "Trükime 2 dokumenti");
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    boxes->answerModal([](QDialog &d) {
        // The cast is not checked at run time, so the queued handlers have to stand in the order
        // in which the dialogs open.
        auto &setup = static_cast<TfmReportPrinterSetup &>(d);
        // The printer chosen before is offered even when it is not attached.
        EXPECT_EQ(setup.cbPrinter->currentText(), "Kontor");
        setup.edCopies->setValue(2);
        setup.cbDuplex->setChecked(true);
        setup.edFirstPage->setValue(2);
        setup.edLastPage->setValue(3);
        setup.btOK->click();
    });
    // Meant for the second click on the printer button; the first click uses up the handler above.
    boxes->answerModal(ui::mrCancel);
    // The dialog works on the caller's report through the pointer it was given, so the new
    // settings can be read from the local report as soon as click() returns.
    forReport.btPrinter->click();
    EXPECT_EQ(report.PrinterSettings.PrinterName, "Kontor");
    EXPECT_EQ(report.PrinterSettings.Copies, 2);
    EXPECT_TRUE(report.PrinterSettings.Duplex);
    EXPECT_EQ(report.PrinterSettings.FirstPage, 2);
    EXPECT_EQ(report.PrinterSettings.LastPage, 3);
    // Cancel keeps what was set.
    forReport.btPrinter->click();
    EXPECT_EQ(report.PrinterSettings.Copies, 2);
    EXPECT_EQ(boxes->shown().size(), 2u);

    CountingPrinterDialog printerDialog;
    TfmPrintConfirmQR forForm(
        nullptr, QStringLiteral("ARVE"), QStringLiteral("M"), &printerDialog, QString(), QString());
    // Here the button calls the form's own PrinterSetup() and opens no report printer dialog,
    // which is why no further answer is queued.
    forForm.btPrinter->click();
    EXPECT_EQ(printerDialog.setups, 1);
}

TEST_F(PrintConfirmTest, PrintSetupOptionsAndPrinterCarriedOver)
{
    TfmBaasPrintSetup setup;
    EXPECT_EQ(setup.windowTitle(), "Printimise seaded");
    // isVisible() is true only while the window itself is shown, so the dialog must be shown
    // before its button is checked.
    setup.show();
    // Without a caller's report it offers the printer of a report of its own.
    EXPECT_TRUE(setup.btPrinter->isVisible());
    ASSERT_TRUE(setup.DefaultReport);
    EXPECT_TRUE(setup.cbSelgitusMitmelReal->isEnabled());
    // The two boxes are linked: ticking cbArhiiviRtykk disables cbSelgitusMitmelReal, and clearing
    // it enables the other again.
    setup.cbArhiiviRtykk->click();
    EXPECT_FALSE(setup.cbSelgitusMitmelReal->isEnabled());
    setup.cbArhiiviRtykk->click();
    EXPECT_TRUE(setup.cbSelgitusMitmelReal->isEnabled());

    // A printer is named first so that choosing the default one has something to clear.
    setup.GetReport()->PrinterSettings.PrinterName = QStringLiteral("Kontor");
    {
        ui::ScriptedScope boxes;
        boxes->setStrict(true);
        boxes->answerModal([](QDialog &d) {
            auto &printer = static_cast<TfmReportPrinterSetup &>(d);
            printer.cbPrinter->setCurrentIndex(0); // the default printer
            printer.edCopies->setValue(3);
            printer.btOK->click();
        });
        setup.btPrinter->click();
    }

    // The report made after the dialog takes the printer, not the layout.
    TfmBaasQReport later;
    later.QuickRep1->Orientation = QPageLayout::Landscape;
    later.QuickRep1->PrinterSettings.PrinterName = QStringLiteral("Vana");
    setup.CopyPrinterSettings(later.QuickRep1);
    // The default printer is kept as an empty name. It is copied like a real one and replaces
    // "Vana"; it is not skipped as if nothing had been chosen.
    EXPECT_EQ(later.QuickRep1->PrinterSettings.PrinterName, "");
    EXPECT_EQ(later.QuickRep1->PrinterSettings.Copies, 3);
    EXPECT_EQ(later.QuickRep1->Orientation, QPageLayout::Landscape);
    setup.hide();

    // A caller's report is set up itself; no report of the dialog's own is made.
    TfmBaasQReport callers;
    TfmBaasPrintSetup withReport;
    // The dialog keeps only the address, so the caller's report is declared before it and
    // destroyed after it.
    withReport.Report = &callers;
    withReport.show();
    EXPECT_EQ(withReport.GetReport(), callers.QuickRep1);
    EXPECT_FALSE(withReport.DefaultReport);
    callers.QuickRep1->PrinterSettings.Copies = 4;
    // Copying the settings of a report onto itself has to leave the 4 copies as they are, and a
    // null target is accepted and does nothing.
    withReport.CopyPrinterSettings(callers.QuickRep1);
    withReport.CopyPrinterSettings(nullptr);
    EXPECT_EQ(callers.QuickRep1->PrinterSettings.Copies, 4);
}

// --- the copies question of the window base -----------------------------------------

struct PrintedCopies {
    // Installs a sink that logs the copy count of each printed report and keeps the sink it
    // replaces. The lambda refers to the log, so the vector has to be declared before this object.
    explicit PrintedCopies(std::vector<int> &log)
    {
        previous
            = report::setPrintSink([&log](report::Report &r) { log.push_back(r.PrinterSettings.Copies); });
    }
    // Puts the former sink back even when an ASSERT leaves the test early, so a later print does
    // not write to a vector that is gone.
    ~PrintedCopies() { report::setPrintSink(previous); }
    report::PrintSink previous;
};

class TfmArveAken : public TfmMDIBaas
{
    Q_OBJECT
public:
    TfmArveAken() { setWindowTitle(QStringLiteral("Arve 12")); }
    QString GetDokTyyp() override { return QStringLiteral("ARVE"); }
    QString GetTehLiik() override { return QStringLiteral("M"); }
};

TEST_F(PrintConfirmTest, WindowAsksTheCopiesOfItsDocumentKind)
{
    std::vector<int> printed;
    PrintedCopies capture(printed);
    TfmArveAken window;
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    boxes->answerModal([](QDialog &d) {
        auto &confirm = static_cast<TfmPrintConfirmQR &>(d);
        EXPECT_EQ(confirm.Edit1->text(), "1");
        confirm.Edit1->setText(QStringLiteral("2"));
        confirm.BitBtn1->click();
    });
    // The next print proposes the count of the last one.
    boxes->answerModal([](QDialog &d) {
        auto &confirm = static_cast<TfmPrintConfirmQR &>(d);
        EXPECT_EQ(confirm.Edit1->text(), "2");
        confirm.BitBtn1->click();
    });
    boxes->answerModal([](QDialog &d) { static_cast<TfmPrintConfirmQR &>(d).BitBtn2->click(); });
    // A count of 0 makes the window ask. The three calls use up the three handlers in turn: 2
    // typed, 2 accepted as proposed, cancelled.
    window.Print(0);
    window.Print(0);
    window.Print(0);
    // The cancelled third print adds no entry. Each confirmed print reaches the sink once, as one
    // report that carries the count 2, and not as two reports.
    EXPECT_EQ(printed, (std::vector<int> { 2, 2 }));
    EXPECT_EQ(boxes->shown().at(0).title, "Arve 12");
    EXPECT_EQ(boxes->shown().at(0).dialogClass, "TfmPrintConfirmQR");
    EXPECT_EQ(stored(commonFile(), QStringLiteral("PRINT_ARVE")), "2");

    // A designed print form asks the same way; a given count asks nothing.
    CountingPrinterDialog printerDialog;
    boxes->answerModal([](QDialog &d) {
        auto &confirm = static_cast<TfmPrintConfirmQR &>(d);
        confirm.Edit1->setText(QStringLiteral("4"));
        confirm.BitBtn1->click();
    });
    boxes->answerModal(ui::mrCancel);
    // The typed 4 is returned, Cancel gives 0, which a caller can take as nothing to print, and a
    // given 3 comes back unchanged.
    EXPECT_EQ(window.ConfirmDesignedPrint(0, &printerDialog), 4);
    EXPECT_EQ(window.ConfirmDesignedPrint(0, &printerDialog), 0);
    EXPECT_EQ(window.ConfirmDesignedPrint(3, &printerDialog), 3);
    // Three dialogs from Print() and two from the first two designed prints make 5; the call with
    // a given count opened none.
    EXPECT_EQ(boxes->shown().size(), 5u);
}

} // namespace printconfirmtest

#include "printconfirm_test.moc"
