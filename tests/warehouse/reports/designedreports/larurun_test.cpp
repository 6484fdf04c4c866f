// Running a designed report on a real company database, offscreen: the
// chooser and the conditions answered as a user answers them, the result
// window with its caption, parameter lines and one grid per level, the text
// export, the link lines that run the report again, closing, and the runs
// that fail or are cancelled and leave nothing behind.

#include "common/dbcore/finance.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/savecomplist.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/rtl/formatsettings.h"
#include "programs/norvic/mainwin/fmainladu.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/txtexportrecorder.h"
#include "warehouse/reports/designed/aruanne.h"
#include "warehouse/reports/designed/aruannestream.h"
#include "warehouse/reports/designed/laduprintbase.h"
#include "warehouse/reports/designed/larudata.h"
#include "warehouse/reports/designed/run/larumdi.h"
#include "warehouse/reports/designed/run/laruparams.h"
#include "warehouse/reports/designed/run/larurun.h"
#include "warehouse/reports/designed/run/maaralaru.h"

#include <QApplication>
#include <QBuffer>
#include <QDate>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSplitterHandle>
#include <QTableView>
#include <gtest/gtest.h>

namespace larunrun
{
namespace
{

// A stock description whose levels group by the bases given, in order.
QString drrHex(const QList<int> &bases, const QString &title)
{
    // The group count comes from bases itself, so every index the loop writes has a Groups entry.
    // For { 6, 2, 1 } the record is built with three groups and Groups[2] gets basis 1.
    LaoAruanne record(int(bases.size()), 1);
    record.Header->Title = title;
    for (int i = 0; i < bases.size(); ++i)
        record.Groups[size_t(i)]->Basis = bases[i];
    return QString::fromLatin1(record.SaveToBytes().toHex());
}

// A description written by a program newer than this one.
QString drrNewerHex()
{
    // Nothing follows the marker and the version, so a reader has to refuse at the version: there
    // is no body to read. Counting up from kAruVersion keeps this description one step too new
    // whenever the format version is raised.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    AruStreamWriter s(buffer);
    s.writeText(kAruMarker);
    s.writeInt(kAruVersion + 1);
    return QString::fromLatin1(bytes.toHex());
}

// The name fills both ARU_NIMI and ARU_TIITEL, while the title inside hex is set separately by
// drrHex. The row "Üks tase" therefore carries the title "Laod", and the caption tests can tell
// which of the two a window shows. The texts are pasted into the SQL as they are, so a name must
// hold no apostrophe and no %n marker.
QString drrInsert(int id, const QString &name, const QString &hex, int kind = 2)
{
    return QStringLiteral("INSERT INTO L_ARU (L_ARU_ID, ARU_NIMI, ARU_TIITEL, ARU_TYYP, ARU_BIN) VALUES "
                          "(%1, '%2', '%2', %3, x'%4')")
        .arg(id)
        .arg(name)
        .arg(kind)
        .arg(hex);
}

// These are L_ARU_ID values, not level counts: kThreeLevels is 2 because it is the second row. The
// same number is what choose() locates and what comes back in the ARU_ID link line.
constexpr int kOneLevel = 1;
constexpr int kThreeLevels = 2;
constexpr int kNoGroup = 3;
constexpr int kNewer = 4;

// Each test drives a real run: answers for the modal dialogs are queued first, then the report
// command is called and takes them in order while it runs. What is left is read from the main
// window's MDI area and from the application's widgets. A test that opens a window here also
// deletes its frame, because run() expects to find exactly one.
class LaruRun : public companytest::ProgramSuite<LaruRun>
{
public:
    static void makeCompanies()
    {
        // The four rows cover the outcomes the tests need: two that run, with one and three
        // levels, and two that fail. In "Grupita" the first basis is 0 and the second 6; the run
        // is expected to report no group at all, so a later basis does not make up for an empty
        // first one.
        addCompany({ .code = QStringLiteral("LARU"),
            .file = QStringLiteral("larurun.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = {
                drrInsert(kOneLevel, QStringLiteral("Üks tase"), drrHex({ 6 }, QStringLiteral("Laod"))),
                drrInsert(kThreeLevels, QStringLiteral("Kolm taset"),
                    drrHex({ 6, 2, 1 }, QStringLiteral("Laod ja artiklid"))),
                drrInsert(kNoGroup, QStringLiteral("Grupita"), drrHex({ 0, 6 }, QStringLiteral("Tühi"))),
                drrInsert(kNewer, QStringLiteral("Uuem"), drrNewerHex()),
            } });
    }

protected:
    void SetUp() override
    {
        // The dates typed and the captions expected below are written as dd.mm.yyyy, so the
        // program-wide format is fixed before the company opens and does not depend on the
        // machine's locale.
        rtl::formatSettings().ShortDateFormat = QStringLiteral("dd.mm.yyyy");
        rtl::formatSettings().DateSeparator = QLatin1Char('.');
        ASSERT_NO_FATAL_FAILURE(ProgramSuite::SetUp());
        // Failures met by the scripted dialogs become test failures of the running test.
        script().setFailureHandler([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
    }
    void opened() override
    {
        // The base class goes first because dm is used right after it. The data module is built
        // before the main window, and closing() takes them down the other way round.
        ProgramSuite::opened();
        md = std::make_unique<TdmLaduMainData>(*dm);
        main = std::make_unique<TfmMainLadu>();
        warehouse::InstallDesignedReportCommands();
    }
    void closing() override
    {
        // The commands live as long as the program; other suites of this one
        // meet a main window without them.
        for (const char *command : { "Laoaruanded1Click", "Kassaaruanded1Click" })
            TLaduFrame::InstallCommand(QLatin1String(command), {});
        for (const char *link : { "LAOARUANNE", "KASSAARUANNE" })
            TLaduFrame::InstallLinkHandler(QLatin1String(link), {});
        // Reverse of opened(): the window goes before the data module, and both before the base
        // class closes the company.
        main.reset();
        md.reset();
        ProgramSuite::closing();
    }

    // The chooser's OK on the company's description of the id.
    static ui::ScriptedUiService::DialogScript choose(int id)
    {
        // The script runs later, when the dialog opens, so id is captured by value. If another
        // dialog comes up in the chooser's place, the reference cast throws instead of answering
        // the wrong one.
        return [id](QDialog &d) {
            auto &chooser = dynamic_cast<TfmMaaraLAru &>(d);
            db::Query *list = &dmTolvarMainData->Finance->quFirLAru;
            chooser.PageControl1->setCurrentIndex(1);
            ASSERT_TRUE(list->Locate(QStringLiteral("L_ARU_ID"), id));
            // Locate moves the dataset; the grid's current row is then set from RecNo so that both
            // stand on the same description when OK is taken.
            chooser.DBGridFirma->setCurrentIndex(chooser.DBGridFirma->model()->index(list->RecNo(), 0));
            chooser.accept();
        };
    }
    // The conditions typed and taken with OK; params: name=value.
    static ui::ScriptedUiService::DialogScript conditions(
        const QString &start, const QString &end, const QStringList &params = {})
    {
        // Everything is captured by copy, since the arguments are gone by the time the dialog
        // appears.
        return [=](QDialog &d) {
            auto &dialog = dynamic_cast<TfmLAruParamsInput &>(d);
            dialog.findChild<QLineEdit *>(QStringLiteral("edAlgusKuup"))->setText(start);
            dialog.findChild<QLineEdit *>(QStringLiteral("edLopuKuup"))->setText(end);
            for (const QString &line : params) {
                // The line is split at its first '=' and the value keeps its spaces: "LADU=  1;2 "
                // gives the name LADU and the text "  1;2 ", so trimming is left to the program.
                // The inner loop ends at the first index without an edit; a name that matches no
                // key is passed over silently.
                const QString name = line.section(QLatin1Char('='), 0, 0);
                for (int i = 0; QLineEdit *edit = dialog.EditOf(i); ++i)
                    if (dialog.SaveCompList->FindControl(edit)->Key == name)
                        edit->setText(line.section(QLatin1Char('='), 1));
            }
            // Clicking the button goes through the dialog's own handling of OK, which calling
            // accept() directly could bypass.
            dialog.BitBtn1->click();
        };
    }

    QList<TfmLAruMDI *> windows() const
    {
        QList<TfmLAruMDI *> found;
        for (QMdiSubWindow *sub : main->MdiArea->subWindowList())
            if (auto *w = qobject_cast<TfmLAruMDI *>(sub->widget())) found << w;
        return found;
    }
    // Runs the stock report of the id; the one result window, or null.
    TfmLAruMDI *run(int id, const QString &start, const QString &end, const QStringList &params = {})
    {
        // Both answers must be queued before the run, as the command shows its dialogs before it
        // returns. The chooser's answer comes first, in the order the dialogs appear.
        script().answerModal(choose(id)).answerModal(conditions(start, end, params));
        warehouse::RunLaoAruanne(*main, nullptr);
        const QList<TfmLAruMDI *> shown = windows();
        return shown.size() == 1 ? shown.first() : nullptr;
    }
    // Counts result windows wherever they are, including any that was created but never placed in
    // the MDI area and so is missing from windows().
    static int liveWindows()
    {
        int n = 0;
        for (QWidget *w : QApplication::allWidgets())
            n += qobject_cast<TfmLAruMDI *>(w) ? 1 : 0;
        return n;
    }
    static QString today() { return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")); }

    // Declared in this order so that main is destroyed before md even when closing() has not reset
    // them.
    std::unique_ptr<TdmLaduMainData> md;
    std::unique_ptr<TfmMainLadu> main;
};

TEST_F(LaruRun, CancelInTheChooserOrTheConditionsLeavesNothing)
{
    for (const bool inChooser : { true, false }) {
        SCOPED_TRACE(inChooser ? "chooser" : "conditions");
        if (inChooser)
            script().answerModal(ui::mrCancel);
        else
            script().answerModal(choose(kOneLevel)).answerModal(ui::mrCancel);
        warehouse::RunLaoAruanne(*main, nullptr);
        // In the second round this proves that the conditions dialog was really reached: had the
        // run stopped after the chooser, its answer would still be waiting.
        EXPECT_EQ(script().pendingAnswers(), 0U);
        EXPECT_TRUE(windows().isEmpty());
        EXPECT_EQ(liveWindows(), 0);
        EXPECT_EQ(script().cursorDepth(), 0);
    }
}

TEST_F(LaruRun, CaptionAndParameterLinesFollowTheConditions)
{
    // The cases are both dates, no start and no end. A start date is set off by two spaces, a
    // missing one leaves a single space before "kuni", and a missing end shows today's date. The
    // short "1.2.26" comes out as 01.02.2026.
    const struct {
        QString start, end;
        QString caption;
    } cases[] = {
        { QStringLiteral("01.01.2026"), QStringLiteral("31.01.2026"),
            QStringLiteral("Laod  01.01.2026 kuni 31.01.2026") },
        { QString(), QStringLiteral("31.01.2026"), QStringLiteral("Laod kuni 31.01.2026") },
        { QStringLiteral("1.2.26"), QString(), QStringLiteral("Laod  01.02.2026 kuni ") + today() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        // Padded and blank values on purpose: "  1;2 " must show trimmed as "Ladu : 1;2", and a
        // PARTNER of spaces must give no line. The currency line is expected although nobody typed
        // it.
        TfmLAruMDI *window = run(
            kOneLevel, c.start, c.end, { QStringLiteral("LADU=  1;2 "), QStringLiteral("PARTNER=   ") });
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), c.caption);
        QStringList lines;
        for (int i = 0; i < window->lbAruParams->count(); ++i)
            lines << window->lbAruParams->item(i)->text();
        EXPECT_EQ(
            lines, (QStringList { QStringLiteral("Ladu : 1;2"), QStringLiteral("Esitusvaluuta : EUR") }));
        // Without this the next case would find two windows and run() would return null.
        delete window->FrameWindow();
    }
}

TEST_F(LaruRun, EachUsedLevelGetsAGridAndTheExportTakesThemInnermostFirst)
{
    TfmLAruMDI *one = run(kOneLevel, QString(), QString());
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->LevelCount(), 1);
    EXPECT_EQ(one->findChild<QTableView *>(QStringLiteral("DBGrid2")), nullptr);
    EXPECT_EQ(one->findChild<QSplitterHandle *>(QStringLiteral("Split2")), nullptr);
    delete one->FrameWindow();

    TfmLAruMDI *three = run(kThreeLevels, QString(), QString());
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->LevelCount(), 3);
    // Splitter names start at 2, so three levels have Split2 and Split3 and no Split4.
    for (const char *name : { "Split2", "Split3" })
        EXPECT_NE(three->findChild<QSplitterHandle *>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(three->findChild<QSplitterHandle *>(QStringLiteral("Split4")), nullptr);
    // The bases 6, 2, 1 become the titles "Ladu", "Artikkel" and "Tehingud eraldi", outermost
    // level first.
    EXPECT_EQ(three->LevelTitles[0], QStringLiteral("Ladu"));
    EXPECT_EQ(three->LevelTitles[2], QStringLiteral("Tehingud eraldi"));
    EXPECT_EQ(three->DBGrid1->toolTip(), QStringLiteral("Grupp: Ladu"));

    // Refreshing ends the run's transaction and opens every level again.
    three->Refresh();
    for (int level : { 0, 1, 2 })
        EXPECT_TRUE(DataSetOfGrid(three->LevelGrid(level))->Active()) << level;
    EXPECT_EQ(script().cursorDepth(), 0);

    testsupport::TxtExportRecorder exporter;
    EXPECT_TRUE(three->PrepareExport(exporter));
    // Datasets are compared by address, so the export must hand over the very ones the grids show,
    // not copies.
    QList<db::DataSet *> expected;
    for (int level : { 2, 1, 0 })
        expected << DataSetOfGrid(three->LevelGrid(level));
    EXPECT_EQ(exporter.dataSets, expected);
    EXPECT_EQ(exporter.titles,
        (QStringList {
            QStringLiteral("Tehingud eraldi"), QStringLiteral("Artikkel"), QStringLiteral("Ladu") }));
    delete three->FrameWindow();
}

TEST_F(LaruRun, TheLinkLinesRunTheSameReportAgainAndClosingFreesTheRun)
{
    TfmLAruMDI *window = run(kThreeLevels, QStringLiteral("01.01.2026"), QStringLiteral("31.01.2026"),
        { QStringLiteral("LADU=1") });
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->LinkCommand, QStringLiteral("LAOARUANNE"));
    // Taken as a separate list because the window is deleted before the link is run with these
    // lines.
    const QStringList keys = window->GetTsKeys();
    for (const QString &line :
        { QStringLiteral("ALGUSKUUPAEV=01.01.2026"), QStringLiteral("LOPUKUUPAEV=31.01.2026"),
            QStringLiteral("LADU=1"), QStringLiteral("ARU_ID=%1").arg(kThreeLevels) })
        EXPECT_TRUE(keys.contains(line)) << line.toStdString() << " in " << keys.join('|').toStdString();
    // The dialog's lines come before the chooser's.
    EXPECT_LT(
        keys.indexOf(QStringLiteral("LADU=1")), keys.indexOf(QStringLiteral("ARU_ID=%1").arg(kThreeLevels)));

    // A weak pointer does not keep the record alive, so its expiry shows that nothing else still
    // owns the run once the window is gone.
    const std::weak_ptr<void> record = window->RunRecord;
    window->FrameWindow()->close();
    delete window->FrameWindow();
    EXPECT_TRUE(record.expired());

    // The link: both dialogs preselected, the user confirms them.
    script().answerModal(ui::mrOk).answerModal(ui::mrOk);
    // Nothing is typed this time; the dates, the store and the description in the new window can
    // come only from the key lines. The call reaches the report through the link handler installed
    // in opened().
    main->ExecuteLink(QStringLiteral("LAOARUANNE"), keys);
    const QList<TfmLAruMDI *> again = windows();
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again.first()->windowTitle(), QStringLiteral("Laod ja artiklid  01.01.2026 kuni 31.01.2026"));
    EXPECT_EQ(again.first()->LevelCount(), 3);
    EXPECT_EQ(again.first()->lbAruParams->item(0)->text(), QStringLiteral("Ladu : 1"));
    delete again.first()->FrameWindow();
}

TEST_F(LaruRun, ADescriptionThatCannotRunLeavesNothingOpen)
{
    const struct {
        int id;
        const char *message;
    } cases[] = {
        { kNoGroup, "Aruande kirjeldus ei määra ühtegi gruppi" },
        { kNewer, "Aruandekirjelduse formaat on uuem kui kasutatav programm" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        script().answerModal(choose(c.id)).answerModal(conditions(QString(), QString()));
        try {
            warehouse::RunLaoAruanne(*main, nullptr);
            ADD_FAILURE() << "the run went through";
        } catch (const std::exception &e) {
            // An EAppError carries its text in message(); for any other exception what() is
            // compared, so an unexpected one shows its own text in the failure.
            const auto *app = dynamic_cast<const EAppError *>(&e);
            EXPECT_EQ(app ? app->message() : QString::fromUtf8(e.what()), QString::fromUtf8(c.message));
        }
        EXPECT_TRUE(windows().isEmpty());
        EXPECT_EQ(liveWindows(), 0);
        EXPECT_EQ(script().cursorDepth(), 0);
    }
}

TEST_F(LaruRun, LookupKeysFollowTheReportKindAndThePartnerTyped)
{
    // The dialog receives a bare pointer to the list, so the list is declared first and outlives
    // it.
    std::unique_ptr<AruParamList> stock = MakeAruParamList(LaoAruParamDefs());
    TfmLAruParamsInput dialog(nullptr, QString(), QString(), stock.get());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Aruande tingimused"));
    // The position in the list is also the index EditOf() takes.
    int partner = -1;
    for (int i = 0; i < stock->Count(); ++i)
        if ((*stock)[i]->GetName() == QLatin1String("PARTNER")) partner = i;
    ASSERT_GE(partner, 0);
    // For lookup 56 the key is the negated report kind: 2 gives -2 and 1 gives -1. Lookup 18 reads
    // the partner edit: " 17 " gives 17, text that is no number gives 0, and blanks are an error.
    // Lookup 14 gives 0 even with the partner empty.
    const struct {
        int reportKind;
        int lookupKind;
        QString partnerText;
        int key; // with message: the choice fails
        const char *message;
    } cases[] = {
        { 2, 56, QString(), -2, nullptr },
        { 1, 56, QString(), -1, nullptr },
        { 2, 18, QStringLiteral(" 17 "), 17, nullptr },
        { 2, 18, QStringLiteral("kaks"), 0, nullptr },
        { 2, 18, QStringLiteral("   "), 0, "Parameeter 'Partner' väärtustamata" },
        { 2, 14, QString(), 0, nullptr },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lookupKind);
        dialog.ReportKind = c.reportKind;
        dialog.EditOf(partner)->setText(c.partnerText);
        if (c.message) {
            try {
                dialog.GetLookupKey(c.lookupKind);
                ADD_FAILURE() << "no error";
            } catch (const EAppError &e) {
                EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
            }
        } else {
            EXPECT_EQ(dialog.GetLookupKey(c.lookupKind), c.key);
        }
    }

    // A list without a partner names none.
    std::unique_ptr<AruParamList> storeOnly = MakeAruParamList({ LaoAruParamDefs().front() });
    TfmLAruParamsInput bare(nullptr, QStringLiteral("Laod"), QStringLiteral("Laod"), storeOnly.get());
    EXPECT_EQ(bare.windowTitle(), QStringLiteral("Aruande tingimused: Laod"));
    try {
        bare.GetLookupKey(18);
        ADD_FAILURE() << "no error";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Parameeter '' väärtustamata"));
    }
}

TEST_F(LaruRun, PrintLayoutComesOnlyAfterOkAndADoubleClickOpensTheRowsDocument)
{
    QList<int> opened;
    // Built directly, without a run, so the print hook and the document opener can be replaced by
    // recorders.
    TfmLAruMDI window(nullptr, [&](int headId) { opened << headId; });
    int filled = 0;
    window.FillPrint = [&](TfmLBaasQReport &) { ++filled; };
    script().answerModal(ui::mrCancel);
    EXPECT_EQ(window.CreateReport(), nullptr);
    script().answerModal(ui::mrOk);
    EXPECT_NE(window.CreateReport(), nullptr);
    // One call after a cancel and an OK: the cancelled dialog never reached the filling.
    EXPECT_EQ(filled, 1);
    window.FillPrint = [](TfmLBaasQReport &) { throw EAppError(QStringLiteral("katki")); };
    script().answerModal(ui::mrOk);
    EXPECT_EQ(window.CreateReport(), nullptr);
    EXPECT_TRUE(script().messages().empty()) << "a layout that fails is no report, without a word";

    db::MemTable rows;
    rows.FieldDefs = { { QStringLiteral("KOOD"), db::FieldType::Integer } };
    rows.CreateDataSet();
    // The first row has a null KOOD and must open nothing; the second must open 501. The dataset's
    // current row decides, which is why First() and Next() are called before the double clicks.
    for (const QVariant &kood : { QVariant(), QVariant(501) }) {
        rows.Append();
        rows.FieldByName(QStringLiteral("KOOD"))->setValue(kood);
        rows.Post();
    }
    qobject_cast<db::DataSetModel *>(window.DBGrid1->model())->setDataSet(&rows);
    rows.First();
    window.GridDblClick(window.DBGrid1);
    rows.Next();
    window.GridDblClick(window.DBGrid1);
    EXPECT_EQ(opened, QList<int> { 501 });
    // rows is declared after window and so destroyed before it; the model has to let go of it
    // first.
    qobject_cast<db::DataSetModel *>(window.DBGrid1->model())->setDataSet(nullptr);
}

} // namespace
} // namespace larunrun
