/*
 * Runs the text and print export modules from registration to result over two small in-memory
 * tables, an invoice master and its detail rows. Modal dialogs are answered by scripts, which have
 * to be queued before the run because the dialog opens inside it. A test usually binds a window
 * with SetForm, registers grids or datasets or leaves the choice to the module, queues its answers
 * and then calls Execute or MakeReport. Results are read from the clipboard, a file, the writer's
 * settings or the finished report. The separators are one record shared by the modules, so the
 * fixture saves and restores them around each test.
 */
#include "common/exchange/exportmodules.h"
#include "common/exchange/exportsetup.h"

#include "common/shell/helperfun.h"
#include "common/shell/simpledynreport.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/report/report.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace exportmodulestest
{
namespace
{

using db::FieldType;

// Invoice rows that follow their invoice as a detail query would: moving
// the master shows only the current invoice's rows.
class InvoiceRows : public db::MemTable
{
public:
    void follow()
    {
        // Without an open master that has a record the key stays a null string, which matches none
        // of the rows, so the detail looks empty instead of showing every invoice's rows.
        db::DataSet *m = master();
        const QString key = m && m->Active() && !m->IsEmpty()
            ? m->FieldByName(QStringLiteral("ARVE_NR"))->AsString()
            : QString();
        // The key is captured by value because the filter is kept and runs long after this call.
        // Each move of the master therefore needs a new filter holding the new key.
        setFilter(
            [key](db::DataSet &d) { return d.FieldByName(QStringLiteral("ARVE_NR"))->AsString() == key; });
        setFiltered(true);
        if (Active()) First();
    }

protected:
    void masterChanged() override { follow(); }
};

struct Data {
    // Declared before the rows that use it as their master, so the rows are destroyed first.
    db::MemTable invoices;
    InvoiceRows rows;

    Data()
    {
        invoices.Name = QStringLiteral("qArved");
        invoices.addField(QStringLiteral("ARVE_NR"), FieldType::String, 10);
        invoices.addField(QStringLiteral("KLIENT"), FieldType::String, 40);
        invoices.CreateDataSet();
        invoices.FieldByName(QStringLiteral("ARVE_NR"))->DisplayLabel = QStringLiteral("Arve");
        invoices.FieldByName(QStringLiteral("KLIENT"))->DisplayLabel = QStringLiteral("Klient");
        for (const auto &[nr, client] : { std::pair { "A1", "Mari Õun" }, std::pair { "A2", "Jüri" } }) {
            invoices.Append();
            invoices.Fields(0)->setAsString(QString::fromLatin1(nr));
            invoices.Fields(1)->setAsString(QString::fromUtf8(client));
            invoices.Post();
        }

        rows.Name = QStringLiteral("qRead");
        rows.addField(QStringLiteral("ARVE_NR"), FieldType::String, 10);
        rows.addField(QStringLiteral("RIDA_NR"), FieldType::Integer);
        rows.addField(QStringLiteral("NIMI"), FieldType::String, 40);
        rows.CreateDataSet();
        // The hidden key column is not offered for export: the tests expect just Rida and Nimi for
        // this table.
        rows.FieldByName(QStringLiteral("ARVE_NR"))->Visible = false;
        rows.FieldByName(QStringLiteral("RIDA_NR"))->DisplayLabel = QStringLiteral("Rida");
        rows.FieldByName(QStringLiteral("NIMI"))->DisplayLabel = QStringLiteral("Nimi");
        // A1 has two rows and A2 one, so the tests can tell "rows of the current invoice" (two)
        // from "rows of all invoices" (three). The tab inside the last name equals the default
        // field separator, so only the quotes around the value keep it in one column.
        for (const auto &[nr, line, name] : { std::tuple { "A1", 1, "Leib" }, std::tuple { "A1", 2, "Või" },
                 std::tuple { "A2", 1, "Šokolaad\tkarp" } }) {
            rows.Append();
            rows.Fields(0)->setAsString(QString::fromLatin1(nr));
            rows.Fields(1)->setAsInteger(line);
            rows.Fields(2)->setAsString(QString::fromUtf8(name));
            rows.Post();
        }
        rows.setMaster(&invoices);
        invoices.First();
        // Filling the table left the invoices on A2 and First went back to A1. The direct call
        // sets the filter for A1 whether or not that move was announced to the rows.
        rows.follow();
    }
};

// A window with a grid over the rows, focused as the user left it.
struct Window {
    QWidget widget;
    QTableView *grid = nullptr;
    db::DataSetModel model;

    Window(db::DataSet &dataSet, const QString &caption)
        : model(&dataSet)
    {
        widget.setWindowTitle(caption);
        auto *layout = new QVBoxLayout(&widget);
        grid = new QTableView(&widget);
        grid->setModel(&model);
        layout->addWidget(grid);
        widget.show();
        // The automatic choice looks for the focused grid first, so this focus decides what a run
        // without registrations offers.
        grid->setFocus();
    }
};

// Gives one string per column as group, caption and a plus when ticked, for example "0:Rida+". The
// last two values go into a single arg call, so a percent sign in a caption is not taken for a
// place marker.
QStringList captionsOf(const TfmBaasTxtExportSetup &d)
{
    QStringList captions;
    for (const auto &c : d.Columns())
        captions
            << QStringLiteral("%1:%2%3").arg(c.Info->GroupIndex).arg(c.Info->Caption, c.Ticked ? "+" : "");
    return captions;
}

void tickTable(TfmBaasTxtExportSetup &d, int groupIndex, bool ticked)
{
    // Searched by group index because the position in the list is something else: with a master
    // present, table 1 stands above table 0.
    for (int r = 0; r < d.lbGroups->count(); ++r)
        if (d.GroupIndexAt(r) == groupIndex)
            d.lbGroups->item(r)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// Ticks every column of a table, as its popup command does.
void tickColumns(TfmBaasTxtExportSetup &d, int groupIndex)
{
    // ColumnAt may give null for a row of the list, so the pointer is tested before its group is
    // read.
    for (int r = 0; r < d.lbColumns->count(); ++r)
        if (const TExpColumnInfo *c = d.lbColumns->ColumnAt(r); c && c->GroupIndex == groupIndex)
            d.lbColumns->item(r)->setCheckState(Qt::Checked);
}

TfmTxtExportSetup &textDialog(QDialog &d)
{
    auto *setup = qobject_cast<TfmTxtExportSetup *>(&d);
    // The result is a reference and cannot be null, so a dialog of another class has to leave by
    // an exception.
    if (!setup) throw std::runtime_error("not the text setup dialog");
    return *setup;
}

class ExportModules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_boxes->setFailureHandler([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
        InstallTxtExportModules();
        m_savedSeparators = TdmTxtExport::SepSettings();
        // Emptied so that a run which writes nothing cannot pass on text left by an earlier test.
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        // An answer still queued means that a dialog the test counted on did not open.
        EXPECT_EQ(m_boxes->pendingAnswers(), 0u);
        EXPECT_EQ(m_boxes->cursorDepth(), 0) << "the cursor is restored on every way out";
        TdmTxtExport::SepSettings() = m_savedSeparators;
        SetTxtExportFactories({}, {});
    }

    // A cast to a reference throws std::bad_cast when the installed module is of another class,
    // where a pointer cast would give null.
    TdmTxtExport &text() { return dynamic_cast<TdmTxtExport &>(*TxtExportModule()); }
    TdmTxtPrintExport &print() { return dynamic_cast<TdmTxtPrintExport &>(*TxtPrintExportModule()); }

    // Runs the text export of the window, the user driving the dialog with
    // the script and sending the result to the clipboard.
    QString exportToClipboard(QWidget &window, const std::function<void(TfmTxtExportSetup &)> &script,
        const std::function<void(TBaasTxtExport &)> &registration = {})
    {
        TBaasTxtExport &m = text();
        // SetForm returns true when the window is new to the module or its caption has changed.
        // For a repeated run of the same window it returns false and the registration is skipped,
        // which lets the earlier column order and ticks live on.
        if (m.SetForm(&window) && registration) registration(m);
        m_boxes->answerModal([&](QDialog &d) {
            TfmTxtExportSetup &setup = textDialog(d);
            script(setup);
            // Set after the script, so the result goes to the clipboard whatever the script did to
            // this box.
            setup.cbCopyToClipBoard->setChecked(true);
            d.accept();
        });
        m.Execute();
        return QGuiApplication::clipboard()->text();
    }

    ui::ScriptedScope m_boxes;
    TTxtExpSeparators m_savedSeparators;
    Data m_data;
};

TEST_F(ExportModules, AutomaticChoiceOffersDetailAndMasterAndWritesWhatIsTicked)
{
    Window w(m_data.rows, QStringLiteral("Arve read"));
    QStringList offered;
    const QString detailOnly = exportToClipboard(w.widget, [&](TfmTxtExportSetup &d) {
        for (int r = 0; r < d.GroupCount(); ++r)
            offered << QStringLiteral("%1%2").arg(d.GroupIndexAt(r)).arg(d.GroupTicked(r) ? "+" : "");
        offered << captionsOf(d);
        tickTable(d, 1, false);
    });
    // Both tables start ticked, but of the columns only those of the detail do. The master's
    // columns are offered and have to be asked for.
    EXPECT_EQ(offered.join(u' '), QStringLiteral("1+ 0+ 1:Arve 1:Klient 0:Rida+ 0:Nimi+"));
    EXPECT_EQ(detailOnly, QStringLiteral("\"Rida\"\t\"Nimi\"\r\n\"1\"\t\"Leib\"\r\n\"2\"\t\"Või\"\r\n"))
        << "the master stays on its record, its rows alone are written";
    EXPECT_EQ(text().Count(), 0) << "an automatic choice holds for one run";
    EXPECT_EQ(m_boxes->cursorHistory(), std::vector<Qt::CursorShape> { Qt::WaitCursor });
}

TEST_F(ExportModules, WithoutAFocusedGridTheTopmostShownGridIsChosen)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Kaks tabelit"));
    auto *layout = new QVBoxLayout(&window);
    // The hidden and the lower grid show the detail rows and the one between them the invoices.
    // Choosing either wrong grid would therefore offer Rida and Nimi instead of Arve and Klient.
    db::DataSetModel hiddenModel(&m_data.rows), topModel(&m_data.invoices), lowerModel(&m_data.rows);
    QTableView *views[3];
    for (auto [i, model] :
        { std::pair { 0, &hiddenModel }, std::pair { 1, &topModel }, std::pair { 2, &lowerModel } }) {
        views[i] = new QTableView(&window);
        views[i]->setModel(model);
        layout->addWidget(views[i]);
    }
    auto *edit = new QLineEdit(&window);
    layout->addWidget(edit);
    window.show();
    views[0]->hide();
    edit->setFocus();

    QStringList offered;
    exportToClipboard(window, [&](TfmTxtExportSetup &d) { offered = captionsOf(d); });
    EXPECT_EQ(offered, (QStringList { QStringLiteral("0:Arve+"), QStringLiteral("0:Klient+") }));
}

TEST_F(ExportModules, HierarchicalLinesWriteEachMasterOnceBeforeItsRows)
{
    Window w(m_data.rows, QStringLiteral("Arve read"));
    // The outer call fixes the flag and returns the script; the flag is copied into it because the
    // parameter is gone when the dialog runs.
    const auto script = [](bool lineBreaks) {
        return [lineBreaks](TfmTxtExportSetup &d) {
            tickColumns(d, 1);
            d.cbGroupLineBreaks->setChecked(lineBreaks);
        };
    };
    // Ticking the master's columns makes the run walk the invoices, so the row of A2 is written
    // too, unlike in the run with the detail alone. With line breaks each invoice has its own line
    // above its rows; without them its values are repeated on each row, giving three lines below
    // one title.
    EXPECT_EQ(exportToClipboard(w.widget, script(true)),
        QStringLiteral("\"Arve\"\t\"Klient\"\r\n\"Rida\"\t\"Nimi\"\r\n"
                       "\"A1\"\t\"Mari Õun\"\r\n\"1\"\t\"Leib\"\r\n\"2\"\t\"Või\"\r\n"
                       "\"A2\"\t\"Jüri\"\r\n\"1\"\t\"Šokolaad\tkarp\"\r\n"));
    EXPECT_EQ(exportToClipboard(w.widget, script(false)),
        QStringLiteral("\"Arve\"\t\"Klient\"\t\"Rida\"\t\"Nimi\"\r\n"
                       "\"A1\"\t\"Mari Õun\"\t\"1\"\t\"Leib\"\r\n\"A1\"\t\"Mari Õun\"\t\"2\"\t\"Või\"\r\n"
                       "\"A2\"\t\"Jüri\"\t\"1\"\t\"Šokolaad\tkarp\"\r\n"));
}

TEST_F(ExportModules, RunsOfOneWindowKeepTheColumnOrderAndAnotherWindowRebuilds)
{
    Window w(m_data.rows, QStringLiteral("Arve read"));
    const auto registration = [&](TBaasTxtExport &m) { m.AddGrid(w.grid, QStringLiteral("Read")); };
    QStringList first, second;
    exportToClipboard(
        w.widget,
        [&](TfmTxtExportSetup &d) {
            // The drop puts Nimi ahead of Rida. A failing ASSERT_TRUE leaves just this lambda, so
            // the run still goes on and the empty list fails the comparison after it.
            ASSERT_TRUE(d.lbColumns->DropColumn(2, 1)) << captionsOf(d).join(u' ').toStdString();
            first = captionsOf(d);
        },
        registration);
    EXPECT_EQ(first, (QStringList { QStringLiteral("0:Nimi+"), QStringLiteral("0:Rida+") }));
    const QString written = exportToClipboard(
        w.widget, [&](TfmTxtExportSetup &d) { second = captionsOf(d); }, registration);
    EXPECT_EQ(second, first);
    EXPECT_TRUE(written.startsWith(QStringLiteral("\"Nimi\"\t\"Rida\"\r\n\"Leib\"\t\"1\"\r\n")))
        << written.toStdString();

    Window other(m_data.rows, QStringLiteral("Teine aken"));
    QStringList rebuilt;
    exportToClipboard(
        other.widget, [&](TfmTxtExportSetup &d) { rebuilt = captionsOf(d); },
        [&](TBaasTxtExport &m) { m.AddGrid(other.grid, QStringLiteral("Read")); });
    EXPECT_EQ(rebuilt, (QStringList { QStringLiteral("0:Rida+"), QStringLiteral("0:Nimi+") }));
}

TEST_F(ExportModules, SetFormKeepsOnlyTheSameWindowWithTheSameCaption)
{
    Window w(m_data.rows, QStringLiteral("Arved"));
    Window other(m_data.invoices, QStringLiteral("Muu"));
    TdmTxtExport &m = text();
    ASSERT_TRUE(m.SetForm(&w.widget));
    m.AddGrid(w.grid, QStringLiteral("Read"));
    m.SetColumnTitles(&m_data.invoices, QStringLiteral("KLIENT"), QStringLiteral("ei loe"));
    m.SetColumnTitles(&m_data.invoices, QStringLiteral("PUUDUB"), QString());
    m.AddDataSet(nullptr, QStringLiteral("tühi"));
    m.ReportTitle = QStringLiteral("pealkiri");
    // The grid's dataset is one registration. The two calls of SetColumnTitles share a second one,
    // made for the invoices although nobody had added them, and the null dataset is ignored.
    ASSERT_EQ(m.Count(), 2);
    // PUUDUB is no field of the invoices and came with an empty title, so its own name serves as
    // the title.
    EXPECT_EQ(m.Registrations()[1].Columns,
        (QStringList { QStringLiteral("KLIENT=Klient"), QStringLiteral("PUUDUB=PUUDUB") }))
        << "a field's own display name wins over the title given";

    EXPECT_FALSE(m.SetForm(&w.widget));
    EXPECT_EQ(m.Count(), 2);
    m.ForgetForm(&other.widget);
    EXPECT_EQ(m.Count(), 2) << "another window going away changes nothing";

    // The caption alone makes it another form, although the widget is the same: SetForm returns
    // true again and drops the registrations and the report title.
    w.widget.setWindowTitle(QStringLiteral("Arved 2027"));
    EXPECT_TRUE(m.SetForm(&w.widget));
    EXPECT_EQ(m.Count(), 0);
    EXPECT_TRUE(m.ReportTitle.isEmpty());
    EXPECT_EQ(m.FormCaption(), QStringLiteral("Arved 2027"));

    m.AddGrid(w.grid, QString());
    m.ForgetForm(&w.widget);
    EXPECT_EQ(m.Count(), 0);
    EXPECT_EQ(m.Form(), nullptr);

    auto unbound = std::make_unique<QTableView>();
    m.AddGrid(unbound.get(), QStringLiteral("ilma andmeteta"));
    EXPECT_EQ(m.Count(), 0) << "a grid without a dataset is passed by";
}

TEST_F(ExportModules, MessagesWhenThereIsNothingToExport)
{
    QWidget empty;
    empty.setWindowTitle(QStringLiteral("Tühi"));
    TdmTxtExport &m = text();
    // A window without grids leaves the automatic choice nothing to find, which gives the first
    // message. The dataset registered below is never opened and gives the second.
    m.SetForm(&empty);
    m.Execute();

    db::MemTable closed;
    closed.Name = QStringLiteral("qSuletud");
    closed.addField(QStringLiteral("X"), FieldType::String, 1);
    m.SetForm(nullptr);
    m.AddDataSet(&closed, QStringLiteral("Suletud"));
    m.Execute();
    EXPECT_EQ(m_boxes->texts(),
        (QStringList {
            QStringLiteral("Andmekogum valimata"), QStringLiteral("Andmekogum valimata või tühi") }));
    EXPECT_EQ(m.Count(), 1) << "a refused run keeps what the window registered";

    // The first is closed but its master is open: the run goes on and forgets
    // the registrations afterwards.
    m.AddDataSet(&m_data.invoices, QStringLiteral("Arved"));
    // Even a cancelled dialog counts as a run here: with no window bound the registrations are
    // gone afterwards, while the refusals above, which came before any dialog, kept them.
    m_boxes->answerModal(ui::mrCancel);
    m.Execute();
    EXPECT_EQ(m.Count(), 0);

    TdmTxtExport noDialog;
    noDialog.AddDataSet(&m_data.invoices, QStringLiteral("Arved"));
    try {
        noDialog.Execute();
        // Reached only if Execute returns normally. The catch is written out because the message
        // is compared as well as the type.
        ADD_FAILURE() << "no dialog, no run";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Seadistuste dialoog määramata"));
    }
}

TEST_F(ExportModules, FileDestinationOverwritesOrAppends)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("arved.csv"));
    TdmTxtExport &m = text();
    m.DefaultDir = dir.path();
    for (bool append : { false, true }) {
        // Both calls are repeated in each pass, since a run without a window forgets its
        // registrations.
        m.SetForm(nullptr);
        m.AddDataSet(&m_data.invoices, QStringLiteral("Arved"));
        m_boxes->answerModal([&](QDialog &d) {
            TfmTxtExportSetup &setup = textDialog(d);
            EXPECT_EQ(setup.InitialDir, dir.path());
            setup.edDestFileName->setText(file);
            setup.cbAddToFileEnd->setChecked(append);
            d.accept();
        });
        m.Execute();
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString title = QStringLiteral("\"Arve\"\t\"Klient\"\r\n");
    const QString rows = QStringLiteral("\"A1\"\t\"Mari Õun\"\r\n\"A2\"\t\"Jüri\"\r\n");
    QByteArray bytes = f.readAll();
    // A byte order mark is accepted at the start of the file and nowhere else: a second one
    // written while appending would stay in the text and fail the comparison.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    EXPECT_EQ(QString::fromUtf8(bytes), title + rows + rows) << "appended rows need no second title";
}

TEST_F(ExportModules, SeparatorsChosenByTheUserReachTheWriter)
{
    TTxtExpSeparators chosen;
    chosen.FieldSep = QLatin1Char(';');
    chosen.StringSep = QChar(0);
    bool answer = false;
    // This module has no setup dialog, only a function that edits the separators and returns
    // whether to keep them. It reads answer by reference, so the same function first cancels and
    // later confirms.
    TdmTxtExport m({}, [&](TTxtExpSeparators &s) {
        if (answer) s = chosen;
        return answer;
    });
    EXPECT_EQ(m.HDataTxtExport1.StringSepar, QLatin1Char('"'));
    EXPECT_FALSE(m.HDataTxtExport1.MemosToOneLineText);
    m.EditSeparators();
    EXPECT_EQ(m.HDataTxtExport1.FieldSepar, QLatin1Char('\t')) << "a cancelled dialog changes nothing";
    answer = true;
    m.EditSeparators();
    EXPECT_EQ(m.HDataTxtExport1.FieldSepar, QLatin1Char(';'));
    EXPECT_TRUE(m.HDataTxtExport1.StringSepar.isNull());
    // This setting switches together with the quotes: in an unquoted value a line break would
    // start a new row, so memo texts have to become one line.
    EXPECT_TRUE(m.HDataTxtExport1.MemosToOneLineText);
    TdmTxtExport later;
    EXPECT_EQ(later.HDataTxtExport1.FieldSepar, QLatin1Char(';')) << "one record for the program run";
}

TEST_F(ExportModules, SeparatorsButtonOfTheSetupChangesTheModulesWriter)
{
    TdmTxtExport &m = text();
    m.AddDataSet(&m_data.invoices, QStringLiteral("Arved"));
    // The answers are used in the order the dialogs open. Clicking the button opens the separators
    // dialog while this script is still running, and the second script answers it. The reject that
    // follows cancels the export but not the separators already chosen.
    m_boxes->answerModal([](QDialog &d) {
        textDialog(d).btFormatSettings->click();
        d.reject();
    });
    m_boxes->answerModal([](QDialog &d) {
        auto &separators = dynamic_cast<TdlgTxtExpSeparators &>(d);
        separators.cbFieldSep->setCurrentIndex(1);
        separators.cbStringSep->setCurrentIndex(0);
        separators.cbDecimalSep->setCurrentIndex(2);
        d.accept();
    });
    m.Execute();
    EXPECT_EQ(m.HDataTxtExport1.FieldSepar, QLatin1Char(';'));
    EXPECT_TRUE(m.HDataTxtExport1.StringSepar.isNull());
    EXPECT_TRUE(m.HDataTxtExport1.MemosToOneLineText);
    EXPECT_EQ(TdmTxtExport::SepSettings().DecimalSep, QLatin1Char('.'));

    // Unquoted, a value holding the field separator would break its row: the
    // run fails whole and the clipboard keeps what it had.
    db::MemTable notes;
    notes.Name = QStringLiteral("qMarkused");
    notes.addField(QStringLiteral("MARKUS"), FieldType::String, 20);
    notes.CreateDataSet();
    notes.Append();
    notes.Fields(0)->setAsString(QStringLiteral("a;b"));
    notes.Post();
    m.SetForm(nullptr);
    m.AddDataSet(&notes, QStringLiteral("Märkused"));
    // A known text in the clipboard makes it visible whether the failing run touched it.
    QGuiApplication::clipboard()->setText(QStringLiteral("enne"));
    m_boxes->answerModal([](QDialog &d) {
        textDialog(d).cbCopyToClipBoard->setChecked(true);
        d.accept();
    });
    EXPECT_THROW(m.Execute(), EAppError);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("enne"));
}

TEST_F(ExportModules, WrittenNumbersAndDatesTakeTheChosenSeparators)
{
    // Taken before the changes below, because the format settings are global to the program.
    rtl::FormatSettingsGuard format;
    rtl::formatSettings().ThousandSeparator = QChar(0x00A0);
    rtl::formatSettings().DecimalSeparator = QLatin1Char(',');
    rtl::formatSettings().DateSeparator = QLatin1Char('.');
    rtl::formatSettings().TimeSeparator = QLatin1Char(':');
    const QString nbsp(QChar(0x00A0));

    db::MemTable t;
    t.addField(QStringLiteral("F"), FieldType::Float);
    t.addField(QStringLiteral("I"), FieldType::Integer);
    t.addField(QStringLiteral("D"), FieldType::Date);
    t.addField(QStringLiteral("DT"), FieldType::DateTime);
    t.CreateDataSet();

    struct Case {
        const char *name;
        TTxtExpSeparators settings;
        const char *field;
        QString in;
        QString out;
    };
    const auto sep = [](auto change) {
        // Starts from the default settings and changes only what the case is about.
        TTxtExpSeparators s;
        change(s);
        return s;
    };
    const TTxtExpSeparators keep;
    // With the defaults a thousand separator is removed, be it the locale's no-break space or a
    // plain blank, but "1 2" stays because it is no grouped number. Asking for thousands without
    // naming a character keeps the locale's own. Integer fields are left alone, even where the
    // text has a blank in it.
    const Case cases[] = {
        { "thousands dropped", keep, "F", QStringLiteral("1") + nbsp + QStringLiteral("234,50"),
            QStringLiteral("1234,50") },
        { "blank dropped", keep, "F", QStringLiteral("-12 345"), QStringLiteral("-12345") },
        { "short text kept", keep, "F", QStringLiteral("1 2"), QStringLiteral("1 2") },
        { "decimal point", sep([](auto &s) { s.DecimalSep = QLatin1Char('.'); }), "F",
            QStringLiteral("1") + nbsp + QStringLiteral("234,5"), QStringLiteral("1234.5") },
        { "own thousand separator", sep([](auto &s) {
             s.UseThousandSep = true;
             s.ThousandSep = QLatin1Char('\'');
             s.DecimalSep = QLatin1Char('.');
         }),
            "F", QStringLiteral("1") + nbsp + QStringLiteral("234,5"), QStringLiteral("1'234.5") },
        { "locale thousands kept", sep([](auto &s) { s.UseThousandSep = true; }), "F",
            QStringLiteral("1") + nbsp + QStringLiteral("234,5"),
            QStringLiteral("1") + nbsp + QStringLiteral("234,5") },
        { "integers untouched", sep([](auto &s) { s.DecimalSep = QLatin1Char('.'); }), "I",
            QStringLiteral("1 234"), QStringLiteral("1 234") },
        { "date separator", sep([](auto &s) { s.DateSep = QLatin1Char('/'); }), "D",
            QStringLiteral("31.12.2017"), QStringLiteral("31/12/2017") },
        { "date and time", sep([](auto &s) {
             // The new time separator equals the old date separator, so the two changes must not
             // feed each other. Turning colons into dots first and then dots into dashes would
             // give 09-05-07 instead of 09.05.07.
             s.DateSep = QLatin1Char('-');
             s.TimeSep = QLatin1Char('.');
         }),
            "DT", QStringLiteral("31.12.2017 09:05:07"), QStringLiteral("31-12-2017 09.05.07") },
        { "time only", sep([](auto &s) { s.TimeSep = QLatin1Char('-'); }), "DT",
            QStringLiteral("31.12.2017 09:05"), QStringLiteral("31.12.2017 09-05") },
    };
    TdmTxtExport m;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The module was created before the loop, so the handler has to read the shared record at
        // each call and not a copy taken at construction.
        TdmTxtExport::SepSettings() = c.settings;
        QString text = c.in;
        m.HDataTxtExport1WriteColText(t.FieldByName(QString::fromLatin1(c.field)), text);
        EXPECT_EQ(text, c.out);
    }
    QString constant = QStringLiteral("1 234,5");
    // The text looks like a grouped number and would become "1234,5" in a Float field. Without a
    // field it has to pass through unchanged.
    m.HDataTxtExport1WriteColText(nullptr, constant);
    EXPECT_EQ(constant, QStringLiteral("1 234,5")) << "only values of fields";
}

TEST_F(ExportModules, PrintModuleBuildsTheChosenBandsOrNothingWhenCancelled)
{
    Window w(m_data.rows, QStringLiteral("Arve read"));
    TdmTxtPrintExport &m = print();
    ASSERT_TRUE(m.SetForm(&w.widget));
    // Registered first, so the rows are table 0 and the invoices table 1, the numbers used when
    // ticking below.
    m.AddGrid(w.grid, QStringLiteral("Read"));
    m.AddDataSet(&m_data.invoices, QStringLiteral("Päis"));

    bool printerShown = false;
    m_boxes->answerModal([&](QDialog &d) {
        auto &setup = dynamic_cast<TfmTxtPrintExportSetup &>(d);
        printerShown = bool(setup.ReportPrinterSetup);
        d.reject();
    });
    EXPECT_EQ(m.MakeReport(), nullptr);
    EXPECT_TRUE(printerShown) << "the printer setup of the report being made";

    m.ReportParams = QStringLiteral("Periood: 2017");
    m_boxes->answerModal([&](QDialog &d) {
        auto &setup = dynamic_cast<TfmTxtPrintExportSetup &>(d);
        tickColumns(setup, 1);
        d.accept();
    });
    std::unique_ptr<TfmSimpleDynQReport> report = m.MakeReport();
    ASSERT_NE(report, nullptr);
    // No report title was set, so the window's caption is used.
    EXPECT_EQ(report->QuickRep1->ReportTitle, QStringLiteral("Arve read"));
    EXPECT_EQ(report->qrlAruParams->Caption, QStringLiteral("Periood: 2017"));
    // The master drives the report itself and the rows hang below it as a sub-detail band, which
    // makes two levels.
    EXPECT_EQ(report->QuickRep1->DataSet, &m_data.invoices);
    EXPECT_EQ(report->QRSubDetail1->DataSet, &m_data.rows);
    EXPECT_EQ(report->LevelCount, 2);

    // Only the rows chosen: the head above them, whose columns the user
    // ticked in the run before, prints once, unbound.
    int printed = 0;
    // The sink receives the report in place of a printer. It refers to the local counter, so the
    // previous one must be put back before the test ends.
    const report::PrintSink previous = report::setPrintSink([&](report::Report &r) {
        ++printed;
        EXPECT_EQ(r.DataSet, nullptr);
    });
    m_boxes->answerModal([&](QDialog &d) {
        tickTable(dynamic_cast<TfmTxtPrintExportSetup &>(d), 1, false);
        d.accept();
    });
    m.Print();
    report::setPrintSink(previous);
    EXPECT_EQ(printed, 1);
}

} // namespace
} // namespace exportmodulestest
