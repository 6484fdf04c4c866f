/*
 * Plays a user at the export dialogs by ticking boxes, pressing buttons and dragging columns, and
 * checks what the dialogs then hold. fillTables gives a dialog a known set of tables and columns,
 * and the small readers turn its column list into one comma-separated text in list order, so an
 * expectation is a single string. Message boxes, file choosers and modal dialogs are answered
 * through the fixture's scripted service, and an answer has to be queued before the click that
 * asks for it. The later tests cover the separators dialog in both directions: from the settings
 * record to six combo texts, and from typed or chosen texts back to the record.
 */
#include "common/exchange/exportsetup.h"
#include "platform/ui/scripteduiservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace exportsetuptest
{
namespace
{

// Columns() follows the rows of the list, so a dragged column shows up as a changed order. The
// table headers are not part of it.
QStringList captionsOf(const TfmBaasTxtExportSetup &dialog)
{
    QStringList captions;
    for (const auto &c : dialog.Columns())
        captions << c.Info->Caption;
    return captions;
}

// Three tables as a window registers them: the rows (group 0) under their
// invoice head (1) under the company (2), filled from the top table down, as
// the export module fills the lists.
void fillTables(TfmBaasTxtExportSetup &dialog, bool withEmptyLastTable = false)
{
    // The last argument says whether the user may tick the table: with false its item comes
    // without Qt::ItemIsEnabled.
    dialog.AddGroup(QStringLiteral("Firma"), 2, true, true);
    // The number ties the column to the table with that index, and the last argument is its first
    // tick. A fresh dialog therefore has just ARTIKKEL and SUMMA ticked, which the popup and OK
    // tests count on.
    dialog.AddColumn(
        QStringLiteral("Firma nimi"), QStringLiteral("NIMI"), QStringLiteral("Firma nimi"), 2, false);
    dialog.AddGroup(QStringLiteral("Päis"), 1, true, true);
    dialog.AddColumn(
        QStringLiteral("Arve nr"), QStringLiteral("ARVE_NR"), QStringLiteral("Arve nr"), 1, false);
    dialog.AddColumn(
        QStringLiteral("Kuupäev"), QStringLiteral("KUUPAEV"), QStringLiteral("Kuupäev"), 1, false);
    dialog.AddGroup(QStringLiteral("Read"), 0, true, true);
    dialog.AddColumn(
        QStringLiteral("Artikkel"), QStringLiteral("ARTIKKEL"), QStringLiteral("Artikkel"), 0, true);
    dialog.AddColumn(QStringLiteral("Summa"), QStringLiteral("SUMMA"), QStringLiteral("Summa"), 0, true);
    // This adds a header at row 8 with no columns under it, so a command aimed there has nothing
    // to work on.
    if (withEmptyLastTable) dialog.AddGroup(QStringLiteral("Tühi"), 3, false, true);
    // Comes last so that it sees the complete lists. The tests then start from enabled columns
    // that match the ticked tables.
    dialog.lbGroupsClickCheck();
}

// Ticks or unticks a table as a click on its box does.
void tickTable(TfmBaasTxtExportSetup &dialog, int groupIndex, bool ticked)
{
    // The row has to be searched for, because rows count from the top while the indexes fall:
    // Firma is row 0 with index 2, Read is row 2 with index 0. An index that no row carries
    // changes nothing.
    for (int r = 0; r < dialog.lbGroups->count(); ++r)
        if (dialog.GroupIndexAt(r) == groupIndex)
            dialog.lbGroups->item(r)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// Gives an empty text when no column can be chosen.
QString enabledColumns(const TfmBaasTxtExportSetup &dialog)
{
    QStringList names;
    for (const auto &c : dialog.Columns())
        if (c.Enabled) names << c.Info->FieldName;
    return names.join(u',');
}

// Reads the tick without regard to Enabled, so a ticked column is listed even when its table is
// not chosen.
QString tickedColumns(const TfmBaasTxtExportSetup &dialog)
{
    QStringList names;
    for (const auto &c : dialog.Columns())
        if (c.Ticked) names << c.Info->FieldName;
    return names.join(u',');
}

// gtest builds a new fixture object for each test, so m_boxes is created and destroyed around
// every one of them.
class ExportSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // What the scripted service reports as a failure marks the test as failed, but ADD_FAILURE
        // lets it run on to the end.
        m_boxes->setFailureHandler([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
    }

    // Presses OK as the user does; true when the dialog closed with OK.
    static bool pressOk(QDialog &dialog)
    {
        // Clears the result first, as an Accepted left by an earlier press would otherwise look
        // like a new one. click() runs the handler before it returns, so the result can be read at
        // once. The dialog must have a button with the object name btOk.
        dialog.setResult(0);
        dialog.findChild<QPushButton *>(QStringLiteral("btOk"))->click();
        return dialog.result() == QDialog::Accepted;
    }

    // Holds the queued answers and the record of what was shown. The record grows over a whole
    // test, so a test with several cases clears it before each.
    ui::ScriptedScope m_boxes;
};

// The lowest ticked table decides: columns of tables below it are disabled, while those above stay
// choosable even when their own table is unticked. Unticking 1 alone therefore changes nothing,
// because the rows (0) are still ticked, while unticking 0 makes the invoice head the lowest and
// takes ARTIKKEL and SUMMA away.
TEST_F(ExportSetupTest, TickingTablesLeavesOnlyTheLowestTickedTableAndThoseAboveItChoosable)
{
    struct Case {
        // Indexes of the tables to untick, in the order of the clicks.
        std::vector<int> unticked;
        const char *enabled;
    };
    // The company (top table) keeps its columns whatever is ticked below.
    const Case cases[] = {
        { {}, "NIMI,ARVE_NR,KUUPAEV,ARTIKKEL,SUMMA" },
        { { 0 }, "NIMI,ARVE_NR,KUUPAEV" },
        { { 0, 1 }, "NIMI" },
        { { 1 }, "NIMI,ARVE_NR,KUUPAEV,ARTIKKEL,SUMMA" },
        { { 0, 1, 2 }, "NIMI" },
    };
    for (const Case &c : cases) {
        TfmBaasTxtExportSetup dialog;
        fillTables(dialog);
        for (int group : c.unticked)
            tickTable(dialog, group, false);
        EXPECT_EQ(enabledColumns(dialog), QString::fromUtf8(c.enabled)) << c.unticked.size();
    }

    // Unticking the rows and ticking them again must bring their columns back, so the disabling is
    // not a one-way step.
    TfmBaasTxtExportSetup dialog;
    fillTables(dialog);
    tickTable(dialog, 0, false);
    tickTable(dialog, 0, true);
    EXPECT_EQ(enabledColumns(dialog), QStringLiteral("NIMI,ARVE_NR,KUUPAEV,ARTIKKEL,SUMMA"));
    // A table the module offers but does not let choose stays as it came.
    dialog.AddGroup(QStringLiteral("Alamnimekiri"), 3, false, false);
    // AddGroup appends, so the new table is the last row of the list.
    EXPECT_FALSE(dialog.lbGroups->item(dialog.lbGroups->count() - 1)->flags() & Qt::ItemIsEnabled);
}

// OK first wants a ticked column in a chosen table, and then a file name unless the clipboard is
// the target. A refusal shows one message and leaves the name field as typed, while acceptance
// writes back the trimmed name, with .csv added when it has no extension.
TEST_F(ExportSetupTest, OkChecksColumnsAndFileName)
{
    struct Case {
        const char *name;
        bool untickAllColumns;
        bool untickRowsTable; // the ticked row columns become unchoosable
        bool clipboard;
        const char *fileName;
        bool accepted;
        // An empty text means that no box may appear.
        const char *message;
        const char *fileNameAfter;
    };
    // The first case has the clipboard on, which shows that the column check holds there too. In "
    // /tmp/v.d/aruanne  " the dot belongs to the folder and does not count as an extension, so the
    // result is "/tmp/v.d/aruanne.csv". Three blanks count as no name, yet they stay in the field.
    const Case cases[] = {
        { "all columns unticked", true, false, true, "a.csv", false, "Ühtegi veergu pole valitud", "a.csv" },
        { "ticked columns only in an unchosen table", false, true, false, "a.csv", false,
            "Ühtegi veergu pole valitud", "a.csv" },
        { "no extension gets csv", false, false, false, "  /tmp/v.d/aruanne  ", true, "",
            "/tmp/v.d/aruanne.csv" },
        { "an extension stays", false, false, false, "aruanne.txt", true, "", "aruanne.txt" },
        { "a trailing dot is an extension", false, false, false, "aruanne.", true, "", "aruanne." },
        { "no file name", false, false, false, "   ", false, "Failinimi määramata", "   " },
        { "clipboard needs no file name", false, false, true, "", true, "", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share m_boxes, so without this texts() would still hold the messages of the
        // earlier cases.
        m_boxes->clearShown();
        TfmTxtExportSetup dialog(nullptr, nullptr);
        fillTables(dialog);
        // Header rows stand between the columns, and ColumnAt() gives null for them, so they are
        // passed over.
        if (c.untickAllColumns)
            for (int r = 0; r < dialog.lbColumns->count(); ++r)
                if (dialog.lbColumns->ColumnAt(r)) dialog.lbColumns->item(r)->setCheckState(Qt::Unchecked);
        // The ticked columns all belong to table 0, so after this the ticks that are left do not
        // count.
        if (c.untickRowsTable) tickTable(dialog, 0, false);
        dialog.cbCopyToClipBoard->setChecked(c.clipboard);
        dialog.edDestFileName->setText(QString::fromUtf8(c.fileName));

        EXPECT_EQ(pressOk(dialog), c.accepted);
        const QString message = QString::fromUtf8(c.message);
        // Compares the whole list, so a second box would fail the case as well.
        EXPECT_EQ(m_boxes->texts(), message.isEmpty() ? QStringList() : QStringList { message });
        EXPECT_EQ(dialog.edDestFileName->text(), QString::fromUtf8(c.fileNameAfter));
    }
}

// Ticking the clipboard and unticking it are both checked, since the controls must also come back.
// isEnabled() does not depend on visibility, so the dialog need not be shown.
TEST_F(ExportSetupTest, ClipboardDisablesTheFileChoices)
{
    TfmTxtExportSetup dialog(nullptr, nullptr);
    dialog.cbCopyToClipBoard->setChecked(true);
    for (QWidget *w : std::initializer_list<QWidget *> {
             dialog.edDestFileName, dialog.btnSelectFileName, dialog.cbAddToFileEnd, dialog.lblDestFileName })
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    dialog.cbCopyToClipBoard->setChecked(false);
    for (QWidget *w : std::initializer_list<QWidget *> {
             dialog.edDestFileName, dialog.btnSelectFileName, dialog.cbAddToFileEnd, dialog.lblDestFileName })
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

// The chooser opens with the trimmed name from the field, or with InitialDir when the field is
// empty.
TEST_F(ExportSetupTest, FileButtonStartsInTheInitialFolderOnlyWithoutAName)
{
    TfmTxtExportSetup dialog(nullptr, nullptr);
    dialog.InitialDir = QStringLiteral("/home/kasutaja/Dokumendid");
    // Queued before the click, because the click asks for the file name before it returns.
    m_boxes->answerFile(QStringLiteral("/tmp/valjund"));
    dialog.btnSelectFileName->click();
    const auto &asked = m_boxes->last();
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.value, dialog.InitialDir);
    // The chooser's default extension is added to a chosen name without one.
    EXPECT_EQ(dialog.edDestFileName->text(), QStringLiteral("/tmp/valjund.csv"));

    dialog.edDestFileName->setText(QStringLiteral("  /tmp/vana.txt "));
    m_boxes->cancelFile();
    dialog.btnSelectFileName->click();
    EXPECT_EQ(m_boxes->last().value, QStringLiteral("/tmp/vana.txt"));
    // After a cancel the field keeps even its outer blanks: the trimming applies to the value
    // handed to the chooser, not to the field.
    EXPECT_EQ(dialog.edDestFileName->text(), QStringLiteral("  /tmp/vana.txt "));
}

// The button is enabled only when the dialog was given a module, so a click has an object to call.
TEST_F(ExportSetupTest, SeparatorsButtonReachesTheModule)
{
    struct Module : TTxtExportSetupModule {
        int calls = 0;
        void EditSeparators() override { ++calls; }
    } module;
    TfmTxtExportSetup without(nullptr, nullptr);
    EXPECT_FALSE(without.btFormatSettings->isEnabled());
    // Declared after module and therefore destroyed before it, so the pointer given here stays
    // valid for the dialog's whole life.
    TfmTxtExportSetup with(nullptr, &module);
    // Stops here if the button is disabled, since click() on a disabled button does nothing and
    // the count below would say little.
    ASSERT_TRUE(with.btFormatSettings->isEnabled());
    with.btFormatSettings->click();
    EXPECT_EQ(module.calls, 1);
}

// The callback ReportPrinterSetup stands for the attached report. isVisible() is false for any
// child of a hidden dialog, so the checks mean something only after show().
TEST_F(ExportSetupTest, PrinterButtonShowsOnlyWithAnAttachedReport)
{
    TfmTxtPrintExportSetup dialog;
    fillTables(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Väljatrüki seadistused"));
    dialog.show();
    EXPECT_FALSE(dialog.btPrinter->isVisible());
    EXPECT_FALSE(dialog.panTop->isVisible());
    dialog.hide();

    int setups = 0;
    // Set while the dialog is hidden, so the next show() has to notice it and bring up the button.
    dialog.ReportPrinterSetup = [&setups] { ++setups; };
    dialog.show();
    ASSERT_TRUE(dialog.btPrinter->isVisible());
    dialog.btPrinter->click();
    EXPECT_EQ(setups, 1);
    // Every dialog of the setup fits the smallest screen the users have.
    EXPECT_LE(dialog.frameGeometry().width(), 1366);
    EXPECT_LE(dialog.frameGeometry().height(), 768);
    dialog.hide();
}

// Positions are rows of the mixed list, headers included. A drop is allowed between two different
// columns of one table and refused in the other cases below.
TEST_F(ExportSetupTest, ColumnsAreDraggedWithinTheirTableOnly)
{
    TfmBaasTxtExportSetup dialog;
    fillTables(dialog);
    // Rows: 0 Firma, 1 Firma nimi, 2 Päis, 3 Arve nr, 4 Kuupäev, 5 Read,
    // 6 Artikkel, 7 Summa.
    TExpColumnList *list = dialog.lbColumns;
    struct Case {
        int from, to;
        bool allowed;
    };
    const Case cases[] = {
        { 7, 6, true }, // within the rows
        { 3, 4, true }, { 6, 6, false }, // onto itself
        { 6, 4, false }, // into another table
        { 6, 5, false }, // onto a header
        { 5, 6, false }, // a header is not dragged
        { 6, -1, false }, // below the last item
    };
    for (const Case &c : cases)
        EXPECT_EQ(list->CanDropOn(c.from, c.to), c.allowed) << c.from << "->" << c.to;
    // The flag keeps a header from being picked up at all, besides the check made at the drop.
    EXPECT_FALSE(list->item(5)->flags() & Qt::ItemIsDragEnabled);
    EXPECT_TRUE(list->item(6)->flags() & Qt::ItemIsDragEnabled);

    // Ticked before the moves, so that there is one ticked and one unticked column in the invoice
    // table and a tick left behind would be noticed.
    list->item(3)->setCheckState(Qt::Checked);
    // Summa moves from row 7 to row 6 and pushes Artikkel down to 7. The next drop does the same
    // with Kuupäev and Arve nr, and the refused one leaves the order alone.
    EXPECT_TRUE(list->DropColumn(7, 6));
    EXPECT_TRUE(list->DropColumn(4, 3));
    EXPECT_FALSE(list->DropColumn(3, 7));
    EXPECT_EQ(captionsOf(dialog).join(u','), QStringLiteral("Firma nimi,Kuupäev,Arve nr,Summa,Artikkel"));
    // The moved items keep their ticks and their columns.
    EXPECT_EQ(tickedColumns(dialog), QStringLiteral("ARVE_NR,SUMMA,ARTIKKEL"));
    // Arve nr now stands at row 4, so ColumnAt() must follow the moved item and not the order of
    // filling.
    EXPECT_EQ(list->ColumnAt(4)->FieldName, QStringLiteral("ARVE_NR"));

    // The order stays while the dialog is shown again, and goes with a refill.
    dialog.show();
    dialog.hide();
    EXPECT_EQ(captionsOf(dialog).join(u','), QStringLiteral("Firma nimi,Kuupäev,Arve nr,Summa,Artikkel"));
    dialog.ClearLists();
    EXPECT_EQ(dialog.lbColumns->count(), 0);
    EXPECT_EQ(dialog.GroupCount(), 0);
}

// A command changes the columns of one table, found from the row under the pointer, and leaves the
// other tables alone. Inverting at row 1 ticks NIMI, for example, while ARTIKKEL and SUMMA keep
// their ticks.
TEST_F(ExportSetupTest, PopupCommandsWorkOnTheTableUnderThePointer)
{
    struct Case {
        const char *name;
        int row; // -1: empty space below the items
        int tag;
        const char *ticked;
    };
    // Initially the row columns (rows 6, 7) are ticked; row 8 is the header
    // of a table without columns, the last item.
    const Case cases[] = {
        { "tick all on a column", 3, TfmBaasTxtExportSetup::ptTickAll, "ARVE_NR,KUUPAEV,ARTIKKEL,SUMMA" },
        { "untick all on a column", 7, TfmBaasTxtExportSetup::ptUntickAll, "" },
        { "a header stands for its table", 5, TfmBaasTxtExportSetup::ptUntickAll, "" },
        { "invert", 1, TfmBaasTxtExportSetup::ptInvert, "NIMI,ARTIKKEL,SUMMA" },
        { "a header at the end does nothing", 8, TfmBaasTxtExportSetup::ptTickAll, "ARTIKKEL,SUMMA" },
        { "empty space does nothing", -1, TfmBaasTxtExportSetup::ptTickAll, "ARTIKKEL,SUMMA" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TfmBaasTxtExportSetup dialog;
        fillTables(dialog, true);
        // The list must be laid out before the item rectangles and the viewport height can be
        // used.
        dialog.show();
        TExpColumnList *list = dialog.lbColumns;
        // The point is in viewport coordinates, as itemAt() expects. For empty space it lies 3
        // pixels above the lower edge.
        const QPoint at = c.row >= 0 ? list->visualItemRect(list->item(c.row)).center()
                                     : QPoint(5, list->viewport()->height() - 3);
        // Makes sure the point hits what the case names, for instance that no item reaches down
        // into the space meant to be empty.
        ASSERT_EQ(list->itemAt(at), c.row >= 0 ? list->item(c.row) : nullptr);
        dialog.OpenColumnsPopup(at);
        // The tags start at 1 and follow the order of the menu, so the action for a tag is at tag
        // - 1. Its data confirms the match.
        QAction *command = dialog.popColumns->actions().at(c.tag - 1);
        EXPECT_EQ(command->data().toInt(), c.tag);
        command->trigger();
        dialog.popColumns->hide();
        EXPECT_EQ(tickedColumns(dialog), QString::fromUtf8(c.ticked));
        dialog.hide();
    }
    TfmBaasTxtExportSetup dialog;
    QStringList texts;
    for (const QAction *a : dialog.popColumns->actions())
        texts << a->text();
    EXPECT_EQ(texts,
        (QStringList { QStringLiteral("Grupp: vali kõik"), QStringLiteral("Grupp: eemalda kõik"),
            QStringLiteral("Grupp: valik vastupidiseks") }));
}

// --- the separators ---------------------------------------------------------------

struct SepTexts {
    // Six texts in the order the dialog's combos are read. The pointers own nothing: they point to
    // literals or into the caller's byte arrays.
    const char *thousand, *decimal, *date, *time, *field, *string;
};

// The pointers are taken once keep is filled, and they are valid as long as the caller keeps that
// vector unchanged. Reading currentText() also catches a character that is not among a combo's
// items.
SepTexts shownTexts(const TdlgTxtExpSeparators &d, std::vector<QByteArray> &keep)
{
    keep.clear();
    for (QComboBox *c :
        { d.cbThousandSep, d.cbDecimalSep, d.cbDateSep, d.cbTimeSep, d.cbFieldSep, d.cbStringSep })
        keep.push_back(c->currentText().toUtf8());
    return { keep[0].constData(), keep[1].constData(), keep[2].constData(), keep[3].constData(),
        keep[4].constData(), keep[5].constData() };
}

// QChar(0) stands for no character. For the thousand separator the flag then tells two meanings
// apart: with true the dialog shows "(vaikimisi)", with false "(ei kasuta)".
TTxtExpSepSettings record(
    QChar thousand, bool useThousand, QChar decimal, QChar date, QChar time, QChar field, QChar string)
{
    TTxtExpSepSettings s;
    s.ThousandSep = thousand;
    s.UseThousandSep = useThousand;
    s.DecimalSep = decimal;
    s.DateSep = date;
    s.TimeSep = time;
    s.FieldSep = field;
    s.StringSep = string;
    return s;
}

TEST_F(ExportSetupTest, SeparatorsDialogShowsTheRecord)
{
    struct Case {
        TTxtExpSepSettings settings;
        SepTexts shown;
    };
    const QChar none(0);
    // A null field separator is shown as TAB. In the last case the x is not shown, because the
    // flag beside it is false.
    const Case cases[] = {
        { TTxtExpSepSettings {},
            { "(ei kasuta)", "(vaikimisi)", "(vaikimisi)", "(vaikimisi)", "TAB", "(ei kasuta)" } },
        { record(u' ', true, u',', u'/', u':', u';', u'"'), { " ", ",", "/", ":", ";", "\"" } },
        { record(none, true, none, none, none, none, none),
            { "(vaikimisi)", "(vaikimisi)", "(vaikimisi)", "(vaikimisi)", "TAB", "(ei kasuta)" } },
        { record(u'x', false, u'#', u'-', u'.', u'|', u'\''), { "(ei kasuta)", "#", "-", ".", "|", "'" } },
    };
    for (const Case &c : cases) {
        // The dialog takes a record it can change, so it gets a copy of the constant case.
        TTxtExpSepSettings settings = c.settings;
        TdlgTxtExpSeparators dialog(nullptr, settings);
        std::vector<QByteArray> keep;
        const SepTexts shown = shownTexts(dialog, keep);
        EXPECT_STREQ(shown.thousand, c.shown.thousand);
        EXPECT_STREQ(shown.decimal, c.shown.decimal);
        EXPECT_STREQ(shown.date, c.shown.date);
        EXPECT_STREQ(shown.time, c.shown.time);
        EXPECT_STREQ(shown.field, c.shown.field);
        EXPECT_STREQ(shown.string, c.shown.string);
    }
}

// Each combo gives at most one character. From " .y" the blank is skipped and the point is taken,
// "hh" gives h, and an empty field separator becomes the tab character and not none.
TEST_F(ExportSetupTest, SeparatorsDialogWritesWhatWasTypedOrChosen)
{
    struct Case {
        const char *name;
        SepTexts typed; // nullptr: choose item 0, "#1": choose item 1, else type the text
        TTxtExpSepSettings expected;
    };
    const QChar none(0);
    const QChar tab(u'\t');
    const Case cases[] = {
        { "defaults chosen", { nullptr, nullptr, nullptr, nullptr, nullptr, nullptr },
            record(none, true, none, none, none, tab, none) },
        { "items chosen", { "#1", "#1", "#1", "#1", "#1", "#1" },
            record(none, false, u',', u'.', u':', u';', u'"') },
        // A blank is a thousand separator, but no text separator and no
        // decimal separator; date and time take it as typed.
        { "blanks typed", { " ", " ", " ", " ", " ", " " },
            record(u' ', true, none, u' ', u' ', u' ', none) },
        { "empty texts", { "", "", "", "", "", "" }, record(none, true, none, none, none, tab, none) },
        { "first character of what was typed", { "'x", " .y", "-z", "hh", "|a", " 'b " },
            record(u'\'', true, u'.', u'-', u'h', u'|', u'\'') },
        { "the first items typed",
            { "(vaikimisi)", "(vaikimisi)", "(vaikimisi)", "(vaikimisi)", "TAB", "(ei kasuta)" },
            record(none, true, none, none, none, tab, none) },
        { "not used typed", { "(ei kasuta)", "1", "2", "3", "4", "\"" },
            record(none, false, u'1', u'2', u'3', u'4', u'"') },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from question marks, which no case expects, so a separator the dialog failed to
        // write would stand out.
        TTxtExpSepSettings settings = record(u'?', true, u'?', u'?', u'?', u'?', u'?');
        TdlgTxtExpSeparators dialog(nullptr, settings);
        const char *typed[] = { c.typed.thousand, c.typed.decimal, c.typed.date, c.typed.time, c.typed.field,
            c.typed.string };
        QComboBox *combos[] = { dialog.cbThousandSep, dialog.cbDecimalSep, dialog.cbDateSep, dialog.cbTimeSep,
            dialog.cbFieldSep, dialog.cbStringSep };
        for (int i = 0; i < 6; ++i) {
            if (!typed[i])
                combos[i]->setCurrentIndex(0);
            else if (qstrcmp(typed[i], "#1") == 0)
                combos[i]->setCurrentIndex(1);
            else
                combos[i]->setEditText(QString::fromUtf8(typed[i]));
        }
        dialog.btOk->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(settings.ThousandSep, c.expected.ThousandSep);
        EXPECT_EQ(settings.UseThousandSep, c.expected.UseThousandSep);
        EXPECT_EQ(settings.DecimalSep, c.expected.DecimalSep);
        EXPECT_EQ(settings.DateSep, c.expected.DateSep);
        EXPECT_EQ(settings.TimeSep, c.expected.TimeSep);
        EXPECT_EQ(settings.FieldSep, c.expected.FieldSep);
        EXPECT_EQ(settings.StringSep, c.expected.StringSep);
    }
}

// Confirming the dialog untouched must not alter the record, even where it shows a word such as
// "(vaikimisi)" instead of a character. The records built here have a real field separator, since
// a null one is shown as TAB and would come back as a tab character.
TEST_F(ExportSetupTest, SeparatorsConfirmedUnchangedKeepTheRecordAndCancelKeepsIt)
{
    const TTxtExpSepSettings records[] = {
        TTxtExpSepSettings {},
        record(u' ', true, u',', u'/', u':', u';', u'"'),
        record(QChar(0), true, u'.', QChar(0), u'.', u',', u'\''),
    };
    for (const TTxtExpSepSettings &original : records) {
        TTxtExpSepSettings settings = original;
        // Queued first, because the call below runs the dialog and returns after it has closed.
        m_boxes->answerModal(ui::mrOk);
        EXPECT_TRUE(EditTxtExpSeparators(nullptr, settings));
        EXPECT_TRUE(settings == original);
    }

    TTxtExpSepSettings settings;
    // The cast relies on EditTxtExpSeparators opening exactly this dialog class. The typed
    // semicolon gives the cancel something to drop.
    m_boxes->answerModal([](QDialog &d) {
        auto &dialog = static_cast<TdlgTxtExpSeparators &>(d);
        dialog.cbFieldSep->setEditText(QStringLiteral(";"));
        dialog.btCancel->click();
    });
    EXPECT_FALSE(EditTxtExpSeparators(nullptr, settings));
    EXPECT_TRUE(settings == TTxtExpSepSettings {});
    EXPECT_EQ(m_boxes->last().title, QStringLiteral("TXT-eksport: eraldajad"));
}

} // namespace
} // namespace exportsetuptest
