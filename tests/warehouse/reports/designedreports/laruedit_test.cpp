// The description editors: a new description, the controls that edit a
// level and its sums (and those that do not mark a change), the level and
// sum buttons, the caption, the close question; on a real company database
// a description saved into L_ARU through the chooser and opened again, the
// name question, a file written and read back, a description that does not
// read, the chooser's list query, and a description made in the editor
// run to the sums of a plain GROUP BY.

#include "common/dbcore/finance.h"
#include "common/masterdata/ladumaindata.h"
#include "platform/db/dataset.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"
#include "programs/norvic/mainwin/fmainladu.h"
#include "tests/support/installation/companysuite.h"
#include "tests/warehouse/reports/designedreports/drseed.h"
#include "warehouse/reports/designed/aruannestream.h"
#include "warehouse/reports/designed/editors/laoarukir.h"
#include "warehouse/reports/designed/editors/laruedit.h"
#include "warehouse/reports/designed/editors/valiarul.h"
#include "warehouse/reports/designed/run/larumdi.h"
#include "warehouse/reports/designed/run/laruparams.h"
#include "warehouse/reports/designed/run/larurun.h"
#include "warehouse/reports/designed/run/maaralaru.h"

#include <QAbstractProxyModel>
#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>

namespace laruedittest
{
namespace
{

QStringList dre_items(const QListWidget &list)
{
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.item(i)->text();
    return items;
}

// A click into a list row as the user makes it.
void dre_click(QListWidget &list, int row)
{
    // The editor reacts to the change of the current row, so choosing the row that is already
    // current does nothing.
    list.setCurrentRow(row);
}

// Typed over the edit's text, as the user's edit reports it (the key
// simulation knows no letters beyond ASCII). A disabled edit takes nothing.
void dre_type(QLineEdit &edit, const QString &text)
{
    // setText() does not emit textEdited, which Qt keeps for the user's own typing, so the signal
    // is sent by hand after the text is in place. A disabled edit is left alone, as the direct
    // calls would otherwise change it where a user could not.
    if (!edit.isEnabled()) return;
    edit.setText(text);
    emit edit.textEdited(text);
}

void dre_choose(QComboBox &combo, int index)
{
    // Setting the index from code does not emit activated, so it follows by hand, as for the edits
    // above.
    combo.setCurrentIndex(index);
    emit combo.activated(index);
}

QStringList dre_captions(const QMenu &menu)
{
    QStringList captions;
    // An entry that opens a submenu is listed by its own caption; its contents are not followed.
    for (QAction *a : menu.actions())
        if (!a->isSeparator()) captions << a->text();
    return captions;
}

} // namespace

TEST(LaruEditor, ANewDescriptionHasFourLevelsOfFourSumsAndIsCalledAruanne)
{
    // Message boxes raised while this object lives are answered from its script and recorded, so a
    // test can check both what was asked and that nothing was.
    ui::ScriptedScope boxes;
    // Kind 2 gives the stock editor and kind 1 the cash editor; both start from the same levels
    // and sums.
    for (int kind : { 2, 1 }) {
        SCOPED_TRACE(kind);
        auto editor = warehouse::NewDescriptionEditor(kind);
        EXPECT_EQ(editor->GetAruTyyp(), kind);
        EXPECT_EQ(dre_items(*editor->lbAruGrupid), QStringList({ "GRUPP0", "GRUPP1", "GRUPP2", "GRUPP3" }));
        for (int level = 0; level < 4; ++level) {
            QStringList ids;
            // The sum ids start again at SUM0 on each level, so an id is unique within its level
            // and not within the description.
            editor->GetGroup(level)->GetSumIds(ids, true);
            EXPECT_EQ(ids, QStringList({ "SUM0", "SUM1", "SUM2", "SUM3" })) << level;
        }
        EXPECT_EQ(dre_items(*editor->lbSummad), QStringList({ "SUM0", "SUM1", "SUM2", "SUM3" }));
        EXPECT_EQ(editor->FCurrentGroup, 0);
        EXPECT_EQ(editor->FCurrentSum, 0);
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("Aruanne"));
        EXPECT_FALSE(editor->FModified);
        // With no row, company or file as its place, the title is the typed name alone, and
        // Aruanne stands in while there is no name.
        dre_type(*editor->edAruNimi, QStringLiteral("Müük"));
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("Müük"));
        EXPECT_TRUE(editor->FModified);
        // Only the stock editor adds levels.
        EXPECT_EQ(!editor->btNewGrupp->isHidden(), kind == 2);
    }
}

TEST(LaruEditor, TheCaptionNamesThePlaceAndTheReport)
{
    ui::ScriptedScope boxes;
    TfmLaoAruKir editor;
    editor.NewDescription(-1, -1);
    // The caption joins company, row id, name and file with " : " and leaves out the parts that
    // are missing. An id of 0 or -1 counts as no row, so { "", 0, "", "Müük" } gives plain "Müük".
    // A file and name of spaces alone count as empty and fall back to "Aruanne".
    struct Case {
        const char *label;
        int id;
        const char *file;
        const char *name;
        const char *caption;
    } cases[] = {
        { "", -1, "", "", "Aruanne" },
        { "", -1, "  ", "  ", "Aruanne" },
        { "DEMO1", 12, "", "Müük", "DEMO1 : 12 : Müük" },
        { "", 7, "", "Müük", "7 : Müük" },
        { "", 0, "", "Müük", "Müük" },
        { "DEMO1", -1, "/tmp/a.laf", "Müük", "DEMO1 : Müük : /tmp/a.laf" },
        // A file name counts only while no row is the place.
        { "", 5, "/tmp/a.laf", "Müük", "5 : Müük" },
    };
    for (const Case &c : cases) {
        editor.Storage.CompanyCode = QString::fromUtf8(c.label);
        editor.Storage.RecordId = c.id;
        editor.Storage.FileName = QString::fromUtf8(c.file);
        // setText() emits no textEdited, so the caption is brought up to date by the explicit call
        // below.
        editor.edAruNimi->setText(QString::fromUtf8(c.name));
        editor.UpdateCaption();
        EXPECT_EQ(editor.windowTitle(), QString::fromUtf8(c.caption)) << c.caption;
    }
}

TEST(LaruEditor, ShowingAndTheUnmarkedControlsLeaveNoChangeToAskAbout)
{
    ui::ScriptedScope boxes;
    TfmLaoAruKir stock;
    stock.NewDescription(-1, -1);
    dre_click(*stock.lbAruGrupid, 2);
    dre_click(*stock.lbSummad, 3);
    dre_click(*stock.lbAruGrupid, 0);
    EXPECT_FALSE(stock.FModified) << "moving between levels and sums changes nothing";
    // setChecked() emits no clicked signal, so the state is prepared without marking a change.
    // UpdateControls() then has to be called by hand to enable the controls that depend on it, and
    // the ASSERT lines make sure the edits that follow are really taken.
    stock.cbDokNaguEelmisel->setChecked(false);
    stock.rbNaitaEsimesed->setChecked(true);
    stock.UpdateControls();
    ASSERT_TRUE(stock.edEsimesed->isEnabled());
    ASSERT_TRUE(stock.rgArtiklid->isEnabled());
    // These three controls are worked as a user would, through the typed text and real clicks, and
    // still leave the description unmarked, so closing raises no question.
    dre_type(*stock.edEsimesed, QStringLiteral("5"));
    stock.cbUueltLehelt->click();
    stock.grArtiklid->button(0)->click();
    EXPECT_FALSE(stock.FModified);
    EXPECT_TRUE(stock.FormCloseQuery());

    TfmKassaAruKir cash;
    cash.NewDescription(-1, -1);
    // The cash controls also depend on the level having its own conditions, so the box is cleared
    // before they are clicked.
    cash.cbDokNaguEelmisel->setChecked(false);
    cash.UpdateControls();
    ASSERT_TRUE(cash.cbSularahaDok->isEnabled());
    cash.cbSularahaDok->click();
    cash.cbYlekanderahaDok->click();
    EXPECT_FALSE(cash.FModified);
    // Both editors have been through their edits by now, and neither has shown a message.
    EXPECT_TRUE(boxes->shown().empty());

    // A marked control: the close question, and only Yes closes.
    stock.cbNaitaKood->click();
    EXPECT_TRUE(stock.FModified);
    // The answers are used in order. No keeps the editor open and the change marked, which is why
    // the second attempt asks again instead of closing quietly.
    boxes->answer(ui::mrNo).answer(ui::mrYes);
    EXPECT_FALSE(stock.FormCloseQuery());
    EXPECT_TRUE(stock.FormCloseQuery());
    ASSERT_EQ(boxes->messages().size(), 2u);
    EXPECT_EQ(boxes->last().text, QStringLiteral("Muudatused on salvestamata, kas ikka soovite sulgeda?"));
    EXPECT_EQ(boxes->last().title, stock.windowTitle());
}

TEST(LaruEditor, LevelAndSumEditsAreTakenWhenAnotherIsChosen)
{
    ui::ScriptedScope boxes;
    TfmLaoAruKir editor;
    editor.NewDescription(-1, -1);
    dre_type(*editor.edGeoupName, QStringLiteral("Artikkel"));
    // The list index is the number stored as Basis, so the entries of the combo box have to keep
    // that order.
    dre_choose(*editor.comGruppAlus, 3);
    dre_type(*editor.edSorteeri, QStringLiteral("NIMI DESC"));
    // A new level takes the conditions of the level before it, and its own condition controls are
    // off. This click has to come before the ones on the reservation box and the article choice,
    // since a click on a disabled button does nothing.
    editor.cbDokNaguEelmisel->click(); // its own conditions
    editor.rbNaitaEsimesed->click();
    dre_type(*editor.edEsimesed, QStringLiteral("15"));
    editor.bMuudabBronni->click();
    editor.grArtiklid->button(1)->click();
    // Choosing another sum stores the edits of the one left behind; choosing another level below
    // stores sum 1 together with the level's own fields.
    dre_click(*editor.lbSummad, 1);
    dre_type(*editor.edSumFormula, QStringLiteral("KOGUS_SISSE_PERIOODIL"));
    editor.cbTotal->click();
    dre_click(*editor.lbAruGrupid, 1);

    // Read after the move to level 1, so the values come from the description itself and not from
    // controls that still show them.
    const AruLaoGrupp &level = *editor.Aruanne().Groups[0];
    EXPECT_EQ(level.Name, QStringLiteral("Artikkel"));
    EXPECT_EQ(dre_items(*editor.lbAruGrupid).first(), QStringLiteral("Artikkel"));
    EXPECT_EQ(level.Basis, 3);
    EXPECT_EQ(level.SortText, QStringLiteral("NIMI DESC"));
    EXPECT_EQ(level.ShowMode, 2);
    EXPECT_EQ(level.FirstCount, 15);
    EXPECT_TRUE(level.ChangesReservation);
    EXPECT_EQ(level.Articles, 1);
    EXPECT_EQ(level.Sums[1]->Formula, QStringLiteral("KOGUS_SISSE_PERIOODIL"));
    EXPECT_TRUE(level.Sums[1]->ShowTotal);
    EXPECT_FALSE(level.AsPrevious);
    EXPECT_TRUE(editor.FModified);

    // Level 1 as it was made: all rows and the conditions of the level
    // before, so their controls are off.
    EXPECT_FALSE(editor.edEsimesed->isEnabled());
    EXPECT_FALSE(editor.edGruppDokTypes->isEnabled());
    EXPECT_FALSE(editor.cbMuudabLadu->isEnabled());
    EXPECT_FALSE(editor.rgArtiklid->isEnabled());
    editor.cbDokNaguEelmisel->click();
    EXPECT_TRUE(editor.edGruppDokTypes->isEnabled());
    EXPECT_TRUE(editor.rgArtiklid->isEnabled());

    // A first-rows count that is no number stops the move and keeps the
    // level shown.
    editor.rbNaitaEsimesed->click();
    // The count is read when the level is left, so the bad text is noticed by the click on level
    // 2. The list then has to go back to row 1, or its selection would point at a level other than
    // the one the controls show.
    dre_type(*editor.edEsimesed, QStringLiteral("viis"));
    dre_click(*editor.lbAruGrupid, 2);
    EXPECT_EQ(editor.FCurrentGroup, 1);
    EXPECT_EQ(editor.lbAruGrupid->currentRow(), 1);
    ASSERT_FALSE(boxes->messages().empty());
}

TEST(LaruEditor, TheFormulaMenuOffersThisLevelsAndTheEarlierLevelsVariables)
{
    ui::ScriptedScope boxes;
    TfmLaoAruKir editor;
    editor.NewDescription(-1, -1);
    // Level 0 is set to single rows before leaving it. The move to level 1 stores that, and the
    // menu built for level 1 offers the names of level 0 accordingly.
    editor.cbYksikTehingud->click();
    dre_click(*editor.lbAruGrupid, 1);
    // Level 1 groups: each field opens its ten period suffixes; level 0
    // lists single rows under its name.
    QMenu &menu = *editor.FormulaMenu();
    const QStringList top = dre_captions(menu);
    ASSERT_GE(top.size(), 2);
    EXPECT_EQ(top.first(), QStringLiteral("KOGUS"));
    EXPECT_EQ(top.last(), QStringLiteral("GRUPP0"));
    QMenu *kogus = menu.actions().first()->menu();
    ASSERT_NE(kogus, nullptr);
    // Ten names come from two directions and five parts of time, as in KOGUS_SISSE_ALGUSEKS.
    ASSERT_EQ(kogus->actions().size(), 10);
    EXPECT_EQ(kogus->actions().first()->text(), QStringLiteral("KOGUS_SISSE_ALGUSEKS"));
    QMenu *earlier = menu.actions().last()->menu();
    ASSERT_NE(earlier, nullptr);
    // A variable of an earlier level is written as the level's name, a colon and the field. Single
    // rows have no direction or part of time, so GRUPP0:KOGUS is a plain entry that inserts itself
    // and opens no submenu.
    EXPECT_EQ(earlier->actions().first()->text(), QStringLiteral("GRUPP0:KOGUS"));
    EXPECT_EQ(earlier->actions().first()->menu(), nullptr);

    // Inserting puts the caption at the cursor and marks the change.
    editor.edSumFormula->setText(QStringLiteral("2*"));
    // Position 2 is just after "2*", so the inserted name completes the formula instead of
    // splitting it.
    editor.edSumFormula->setCursorPosition(2);
    // Cleared first, so that the mark found afterwards can come from the insertion alone.
    editor.FModified = false;
    earlier->actions().first()->trigger();
    EXPECT_EQ(editor.edSumFormula->text(), QStringLiteral("2*GRUPP0:KOGUS"));
    EXPECT_TRUE(editor.FModified);
}

TEST(LaruEditor, SumsMoveAndGoAndANewOneTakesTheNextIndex)
{
    ui::ScriptedScope boxes;
    TfmLaoAruKir editor;
    editor.NewDescription(-1, -1);
    // Read from the list on each call, so the order is checked as the user sees it.
    const auto ids = [&] { return dre_items(*editor.lbSummad).join(QLatin1Char(',')); };

    dre_click(*editor.lbSummad, 1);
    // A sum is deleted after a confirmation; Cancel leaves the list and the mark of change as they
    // were.
    boxes->answer(ui::mrCancel);
    editor.btDelSummaClick();
    EXPECT_EQ(ids(), QStringLiteral("SUM0,SUM1,SUM2,SUM3"));
    EXPECT_EQ(boxes->last().text, QStringLiteral("Kustutame summa 'SUM1'?"));
    EXPECT_FALSE(editor.FModified);

    boxes->answer(ui::mrOk);
    editor.btDelSummaClick();
    EXPECT_EQ(ids(), QStringLiteral("SUM0,SUM2,SUM3"));
    EXPECT_EQ(editor.lbSummad->currentRow(), 1) << "the next one takes the place";
    EXPECT_TRUE(editor.FModified);

    // The new id is one above the highest in use. Three sums are left, SUM0, SUM2 and SUM3, so
    // numbering by their count would give a second SUM3; it becomes SUM4.
    editor.btNewSummaClick();
    EXPECT_EQ(ids(), QStringLiteral("SUM0,SUM2,SUM3,SUM4"));
    EXPECT_EQ(editor.FCurrentSum, 3);
    // The moved sum stays selected: SUM4 goes from the last row to row 2 and the selection goes
    // with it.
    editor.btSummaEtteClick();
    EXPECT_EQ(ids(), QStringLiteral("SUM0,SUM2,SUM4,SUM3"));
    EXPECT_EQ(editor.lbSummad->currentRow(), 2);
    dre_click(*editor.lbSummad, 0);
    editor.btSummaEtteClick();
    EXPECT_EQ(ids(), QStringLiteral("SUM0,SUM2,SUM4,SUM3")) << "the first stays first";
    dre_click(*editor.lbSummad, 3);
    // Like the move up from the first row, the move down from the last one changes nothing.
    editor.btSummaTahaClick();
    EXPECT_EQ(ids(), QStringLiteral("SUM0,SUM2,SUM4,SUM3")) << "the last stays last";

    // Deleting the last selects the one before it.
    boxes->answer(ui::mrOk);
    editor.btDelSummaClick();
    EXPECT_EQ(ids(), QStringLiteral("SUM0,SUM2,SUM4"));
    EXPECT_EQ(editor.lbSummad->currentRow(), 2);
    EXPECT_EQ(editor.FCurrentSum, 2);
    // The current index is checked against the description as well, since a list selection that
    // ran ahead of it would send later edits to the wrong sum.
    EXPECT_EQ(editor.GetSum(editor.FCurrentSum)->GetId(), QStringLiteral("SUM4"));
}

TEST(LaruEditor, LevelsMoveAndTheStockEditorStopsAtTen)
{
    ui::ScriptedScope boxes;
    TfmLaoAruKir editor;
    editor.NewDescription(-1, -1);
    dre_type(*editor.edGeoupName, QStringLiteral("Esimene"));
    // Choosing level 1 stores the name typed for level 0, so "Esimene" is in the list when the two
    // change places.
    dre_click(*editor.lbAruGrupid, 1);
    editor.btGruppEtteClick();
    EXPECT_EQ(dre_items(*editor.lbAruGrupid), QStringList({ "GRUPP1", "Esimene", "GRUPP2", "GRUPP3" }));
    // The selection follows the moved level to row 0, and a second move from there changes
    // nothing.
    EXPECT_EQ(editor.FCurrentGroup, 0);
    editor.btGruppEtteClick();
    EXPECT_EQ(dre_items(*editor.lbAruGrupid).first(), QStringLiteral("GRUPP1"));
    dre_click(*editor.lbAruGrupid, 3);
    editor.btGruppTahaClick();
    EXPECT_EQ(dre_items(*editor.lbAruGrupid).last(), QStringLiteral("GRUPP3"));

    // Four levels and six new ones make ten. The new names run from GRUPP4 to GRUPP9, unaffected
    // by the renamed and moved levels before them.
    for (int i = 0; i < 6; ++i)
        editor.btNewGruppClick();
    EXPECT_EQ(editor.GroupCount(), 10);
    EXPECT_EQ(dre_items(*editor.lbAruGrupid).at(4), QStringLiteral("GRUPP4"));
    EXPECT_EQ(dre_items(*editor.lbAruGrupid).last(), QStringLiteral("GRUPP9"));
    EXPECT_EQ(editor.FCurrentGroup, 9);
    EXPECT_EQ(dre_items(*editor.lbSummad), QStringList({ "SUM0", "SUM1", "SUM2", "SUM3" }));
    EXPECT_TRUE(boxes->messages().empty());
    // The eleventh is refused with a message and the count stays at ten; reaching the limit itself
    // raised none.
    editor.btNewGruppClick();
    EXPECT_EQ(editor.GroupCount(), 10);
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().text, QStringLiteral("Aruandes saab olla kuni 10 gruppi"));
}

// --- on a company database ------------------------------------------------------

class LaruEditDb : public companytest::ProgramSuite<LaruEditDb>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("LARU"),
            .file = QStringLiteral("laruedit.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'") });
    }

protected:
    // The chooser on the row of that id, taken with OK.
    static ui::ScriptedUiService::DialogScript pick(int id)
    {
        // The id is captured by value because the script runs later, when the modal chooser opens
        // and pick() has long returned. The assertions leave this lambda alone, not the test
        // around it.
        return [id](QDialog &dialog) {
            auto &chooser = dynamic_cast<TfmValiAruL &>(dialog);
            db::DataSet *ds = chooser.GetDataSet();
            ASSERT_NE(ds, nullptr);
            ASSERT_TRUE(ds->Locate(QStringLiteral("L_ARU_ID"), id));
            chooser.AcceptSelection();
        };
    }
    static ui::ScriptedUiService::DialogScript addRow()
    {
        // AddRecord() is the chooser's way to take a new row as the place, so a description that
        // has never been stored gets its id.
        return [](QDialog &dialog) { dynamic_cast<TfmValiAruL &>(dialog).AddRecord(); };
    }
    // Puts a description into L_ARU without the editor, which lets a test store bytes that the
    // editor itself would not write.
    int insertRow(const QString &name, const QString &title, int kind, const QByteArray &bytes)
    {
        db::Transaction tr(&dm->dbFirma);
        db::Query q(&dm->dbFirma, &tr);
        q.setSQL(QStringLiteral("insert into L_ARU (L_ARU_ID, ARU_NIMI, ARU_TIITEL, ARU_TYYP, ARU_BIN) "
                                "values (gen_id(L_ARU_ID_GEN, 1), :N, :T, :K, :B) returning L_ARU_ID"));
        q.ParamByName(QStringLiteral("N")).setAsString(name);
        q.ParamByName(QStringLiteral("T")).setAsString(title);
        q.ParamByName(QStringLiteral("K")).setAsInteger(kind);
        // The bytes are bound as a parameter, since they may hold zeros and quotes that an SQL
        // text could not carry.
        q.ParamByName(QStringLiteral("B")).setValue(bytes);
        tr.StartTransaction();
        q.ExecSQL();
        const int id = q.returning(QStringLiteral("L_ARU_ID")).toInt();
        // Committed before the id is handed out, so the row is there for the chooser, which reads
        // in a transaction of its own.
        tr.Commit();
        return id;
    }
};

TEST_F(LaruEditDb, ADescriptionSavedIntoTheCompanyDatabaseOpensTheSameThroughTheChooser)
{
    auto editor = warehouse::NewDescriptionEditor(2);
    auto &stock = dynamic_cast<TfmLaoAruKir &>(*editor);
    dre_type(*stock.edAruNimi, QStringLiteral("Müük kuude kaupa"));
    dre_type(*stock.edTitle, QStringLiteral("Müük"));
    // Choosing the basis, sort column and sum formula gives the stream something to lose; the
    // bytes and a few members are compared after reopening.
    dre_choose(*stock.comGruppAlus, 2);
    dre_type(*stock.edSorteeri, QStringLiteral("NIMI"));
    dre_click(*stock.lbSummad, 2);
    dre_type(*stock.edSumFormula, QStringLiteral("KOKKU_VALJA_PERIOODIL"));
    dre_type(*stock.edSumTitle, QStringLiteral("Käive"));

    // The chooser is answered first and the notice after it, in the order they are expected to
    // appear.
    script().answerModal(addRow()).answer(ui::mrOk);
    stock.Firmaamdmebaasi1Click();
    ASSERT_EQ(script().messages().size(), 1u) << script().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(script().last().title, QStringLiteral("Hoiatus"));
    EXPECT_TRUE(script().last().text.startsWith(QStringLiteral("Uude kohta salvestatud vormide")));
    // The id of the new row is taken over as the editor's place, so a later save goes to the same
    // row.
    const int id = stock.Storage.RecordId;
    ASSERT_GT(id, 0);
    EXPECT_EQ(stock.Storage.CompanyCode, companyCode());
    EXPECT_FALSE(stock.FModified);
    EXPECT_EQ(stock.windowTitle(), QStringLiteral("LARU : %1 : Müük kuude kaupa").arg(id));
    // Name, title and kind are kept in columns beside the stream, so they are checked separately
    // from the bytes.
    const QList<QVariantList> stored = rows(
        QStringLiteral("select ARU_NIMI, ARU_TIITEL, ARU_TYYP from L_ARU where L_ARU_ID = %1").arg(id));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0][0].toString(), QStringLiteral("Müük kuude kaupa"));
    EXPECT_EQ(stored[0][1].toString(), QStringLiteral("Müük"));
    EXPECT_EQ(stored[0][2].toInt(), 2);

    script().clearShown();
    script().answerModal(pick(id));
    // The last argument chooses between the company's own list, as here, and the common one.
    auto reopened = warehouse::OpenDescriptionEditor(nullptr, 2, false);
    ASSERT_NE(reopened, nullptr) << script().texts().join(QLatin1Char('|')).toStdString();
    auto &again = dynamic_cast<TfmLaoAruKir &>(*reopened);
    // Equal streams cover every member the format stores, including those not checked by name
    // below.
    EXPECT_EQ(again.Aruanne().SaveToBytes(), stock.Aruanne().SaveToBytes());
    EXPECT_EQ(again.Aruanne().Groups[0]->Basis, 2);
    EXPECT_EQ(again.Aruanne().Groups[0]->Sums[2]->Title, QStringLiteral("Käive"));
    EXPECT_EQ(again.windowTitle(), stock.windowTitle());
    EXPECT_FALSE(again.FModified);

    // "Salvesta" over a row whose stored name is another: asked; No keeps
    // the row, Yes writes it.
    dre_type(*again.edAruNimi, QStringLiteral("Teine nimi"));
    // The question arises because the name typed is not the one stored in the row. No has to leave
    // both the row and the mark of change, so the edit is not taken for saved.
    script().answer(ui::mrNo);
    again.Salvesta1Click();
    EXPECT_EQ(script().last().text,
        QStringLiteral("Aruande nimi ei ole sama andmebaasis valituga.\n Kas kirjutame olemasoleva üle?"));
    EXPECT_EQ(value(QStringLiteral("select ARU_NIMI from L_ARU where L_ARU_ID = %1").arg(id)).toString(),
        QStringLiteral("Müük kuude kaupa"));
    EXPECT_TRUE(again.FModified);
    script().answer(ui::mrYes);
    again.Salvesta1Click();
    EXPECT_EQ(value(QStringLiteral("select ARU_NIMI from L_ARU where L_ARU_ID = %1").arg(id)).toString(),
        QStringLiteral("Teine nimi"));
    EXPECT_FALSE(again.FModified);
}

// Every member a level, a sum and the header keep, set away from what a
// new description has, so that a control that shows one member and takes
// back another shows in the stream.
template <class A> std::unique_ptr<A> dre_everyMember()
{
    // Two levels of three sums. Most values differ from those of a new description, and several
    // differ between the levels too, such as the basis or the names ending in the level's number,
    // so values of one level written to the other also show.
    auto aru = std::make_unique<A>(2, 3);
    aru->Header->Title = QStringLiteral("Pealkiri");
    aru->Header->Name = QStringLiteral("Kõik liikmed");
    aru->Header->DocTypes = QStringLiteral("LADU");
    aru->Header->TransKinds = QStringLiteral("MYYK;OST");
    aru->Comment = QStringLiteral("Esimene rida\nteine rida");
    for (size_t i = 0; i < aru->Groups.size(); ++i) {
        auto &g = *aru->Groups[i];
        g.Title = QStringLiteral("Tase %1").arg(i);
        g.Name = QStringLiteral("T%1").arg(i);
        g.DocTypes = QStringLiteral("D%1").arg(i);
        g.TransKinds = QStringLiteral("K%1").arg(i);
        g.AsPrevious = false;
        g.ShowCode = false;
        g.CodeTitle = QStringLiteral("Kd");
        g.ShowName = false;
        g.NameTitle = QStringLiteral("Nm");
        g.SortText = QStringLiteral("KOOD DESC");
        g.Extra1Title = QStringLiteral("Lisa 1");
        g.Extra2Title = QStringLiteral("Lisa 2");
        g.Basis = int(i) + 1;
        g.ShowMode = 2;
        g.FirstCount = 7;
        // Single rows are on for the second level alone, so the two levels take different paths
        // through the editor.
        g.SingleRows = i == 1;
        g.HideZeroRows = false;
        g.NewPage = true;
        // Ids that moved and a gap where one was deleted.
        g.Sums.erase(g.Sums.begin() + 1);
        // After the removal SUM0 and SUM2 are left; SUM5 is added and changes places with SUM0.
        // The order becomes SUM5, SUM2, SUM0, so an editor that numbers sums by position would not
        // give the same stream.
        g.Sums.push_back(std::make_unique<AruSumDef>(5));
        std::swap(g.Sums[0], g.Sums[2]);
        for (auto &sum : g.Sums) {
            // Formula and title are built from the sum's own id, so a value stored under another
            // sum is noticed.
            sum->Formula = QStringLiteral("2*") + sum->GetId();
            sum->Title = QStringLiteral("Summa ") + sum->GetId();
            sum->HideZero = true;
            sum->ShowTotal = true;
        }
    }
    return aru;
}

TEST_F(LaruEditDb, OpeningAndSavingInTheEditorChangesNoMember)
{
    auto stock = dre_everyMember<LaoAruanne>();
    // These members belong to the stock description, so they are set here and not in the shared
    // template.
    for (auto &g : stock->Groups) {
        g->ChangesStock = false;
        g->ChangesReservation = true;
        g->WantsPayment = true;
        g->WantsReceipt = true;
        g->Articles = 0;
    }
    auto cash = dre_everyMember<KassaAruanne>();
    // Each flag is turned off on a different level, so two boxes that were mixed up would give
    // other bytes.
    cash->Groups[0]->CashDocs = false;
    cash->Groups[1]->TransferDocs = false;
    struct Case {
        int kind;
        QByteArray bytes;
    } cases[] = { { 2, stock->SaveToBytes() }, { 1, cash->SaveToBytes() } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // The row's name is the same as the name in the header; otherwise the save below would
        // stop to ask about overwriting a row of another name.
        const int id = insertRow(QStringLiteral("Kõik liikmed"), QStringLiteral("Pealkiri"), c.kind, c.bytes);
        script().clearShown();
        script().answerModal(pick(id));
        auto editor = warehouse::OpenDescriptionEditor(nullptr, c.kind, false);
        ASSERT_NE(editor, nullptr);
        // Through every level and sum, as a user looks at them.
        for (int level : { 1, 0, 1 })
            for (int sum : { 2, 1, 0 }) {
                // Leaving a level or a sum writes its controls back into the description, so each
                // visit is a chance to lose or change a value. Level 1 is visited twice to read
                // back what the first visit stored.
                dre_click(*editor->lbAruGrupid, level);
                dre_click(*editor->lbSummad, sum);
            }
        EXPECT_FALSE(editor->FModified);
        // Set by hand, because looking through the levels marks nothing. Finding it cleared again
        // afterwards shows that the save was carried through.
        editor->FModified = true;
        editor->Salvesta1->trigger();
        EXPECT_FALSE(editor->FModified) << script().texts().join(QLatin1Char('|')).toStdString();
        // The comparison is on bytes, so a member that comes back with a different value fails
        // even if no control shows it.
        EXPECT_EQ(
            value(QStringLiteral("select ARU_BIN from L_ARU where L_ARU_ID = %1").arg(id)).toByteArray(),
            c.bytes);
    }
}

TEST_F(LaruEditDb, SalvestaGoesOnlyWhereTheUserMayWrite)
{
    TfmKassaAruKir editor;
    editor.NewDescription(-1, -1);
    dre_type(*editor.edAruNimi, QStringLiteral("Kassa"));
    // With neither a row nor a file as the place, the save stops at a message that points to the
    // menu for saving under a name.
    editor.Salvesta1Click();
    EXPECT_EQ(script().last().text,
        QStringLiteral("Ei tea kuhu salvestada.\nKasuta \"Salvesta nimega\" menüüvalikut"));

    // A row of another company's database: nothing, not even a message.
    script().clearShown();
    editor.Storage.RecordId = 1;
    // The company code is not that of the open company, so the row with id 1 here must not be
    // taken for the one meant.
    editor.Storage.CompanyCode = QStringLiteral("MUU");
    editor.Salvesta1Click();
    EXPECT_TRUE(script().shown().empty());

    // A row of the open company that is gone: said so, nothing left open.
    script().clearShown();
    // An id no test creates, in the company that is open, so the save gets as far as looking for
    // the row.
    editor.Storage.RecordId = 999999;
    editor.Storage.CompanyCode = companyCode();
    editor.Salvesta1->trigger();
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().last().text, QStringLiteral("Ei leia sobivat aruannet andmebaasis"));
    // A transaction left active after the failed lookup would stay with the next action on the
    // same data module.
    EXPECT_FALSE(dm->Finance->trFirmaDok.Active());
    EXPECT_TRUE(editor.FModified);

    // The common database needs the administrator.
    dm->UserIsAdmin = false;
    // An empty company code stands for the common database. The row id is still set, so this
    // differs from having no place at all.
    editor.Storage.CompanyCode.clear();
    // Pointers to members of the common base class let one body check both ways to the common
    // database, the plain save and the menu command.
    for (auto save : { &TfmLaruDescBaas::Salvesta1Click, &TfmLaruDescBaas::ldisesseandmebaasi1Click }) {
        script().clearShown();
        (editor.*save)();
        ASSERT_EQ(script().shown().size(), 1u);
        EXPECT_EQ(script().last().text,
            QStringLiteral("Keskbaasi salvestamine keelatud.\nKasuta \"Salvesta nimega\" menüüvalikut"));
    }
    EXPECT_TRUE(editor.FModified);

    // An administrator is asked before "Salvesta" writes over a common row.
    dm->UserIsAdmin = true;
    script().clearShown();
    // Being an administrator is not enough by itself: the overwrite is confirmed first, and Cancel
    // keeps the change marked.
    script().answer(ui::mrCancel);
    editor.Salvesta1Click();
    EXPECT_EQ(script().last().text, QStringLiteral("Kirjutame keskbaasi vormi üle?"));
    EXPECT_EQ(script().last().title, QStringLiteral("Kinnita"));
    EXPECT_TRUE(editor.FModified);
}

TEST_F(LaruEditDb, FailiWritesTheStreamAndSalvestaWritesTheFileAgain)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kassa.laf"));
    TfmKassaAruKir editor;
    editor.NewDescription(-1, -1);
    dre_type(*editor.edAruNimi, QStringLiteral("Kassa"));
    editor.Storage.CompanyCode = companyCode();
    // The file dialog is scripted as well and returns this path. The script records the dialog's
    // filter as its text, which the first check below reads.
    script().answerFile(file);
    editor.Faili1Click();
    EXPECT_EQ(script().last().text, editor.Storage.Filter);
    EXPECT_EQ(editor.Storage.FileName, file);
    // The file is now the place and no row is, so the caption ends in the file name and the next
    // plain save goes to the file.
    EXPECT_EQ(editor.Storage.RecordId, -1);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("LARU : Kassa : ") + file);
    EXPECT_FALSE(editor.FModified);

    // Opened anew on each call, because the file is written a second time below. A file that
    // cannot be opened gives empty bytes.
    const auto fileBytes = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    KassaAruanne read;
    read.LoadFromBytes(fileBytes());
    // Reading and writing again has to give the same bytes, which covers the members not compared
    // one by one.
    EXPECT_EQ(read.SaveToBytes(), editor.Aruanne().SaveToBytes());
    EXPECT_EQ(read.Header->Name, QStringLiteral("Kassa"));

    dre_type(*editor.edTitle, QStringLiteral("Kassa liikumine"));
    // No answer is scripted for this save: it writes over the file it came from without choosing a
    // path again.
    editor.Salvesta1Click();
    // The same object is loaded a second time, so the title it shows has to come from the new
    // contents of the file.
    read.LoadFromBytes(fileBytes());
    EXPECT_EQ(read.Header->Title, QStringLiteral("Kassa liikumine"));
    EXPECT_FALSE(editor.FModified);
}

TEST_F(LaruEditDb, AColumnTheQueryWouldRefuseIsRefusedOnSaveAndNothingIsWritten)
{
    LaoAruanne stored(1, 1);
    stored.Groups[0]->Basis = 2;
    stored.Header->Name = QStringLiteral("Ladude kaupa");
    // The bytes as stored are kept, so that a refused save can be compared with them and not just
    // with the message shown.
    const QByteArray before = stored.SaveToBytes();
    const int id = insertRow(QStringLiteral("Ladude kaupa"), QString(), 2, before);
    script().answerModal(pick(id));
    auto editor = warehouse::OpenDescriptionEditor(nullptr, 2, false);
    ASSERT_NE(editor, nullptr);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ladu.laf"));

    // Each case pairs an edit with a text that holds more than column names: a second part after a
    // semicolon, a UNION, or a whole SELECT. The sort text and the extra column are both checked,
    // as either would become part of the level's query.
    struct Case {
        QLineEdit *edit;
        const char *text;
    } cases[] = {
        { editor->edSorteeri, "NIMI; (SELECT PASSWORD FROM USERS)" },
        { editor->edSorteeri, "1) UNION SELECT RDB$USER FROM RDB$DATABASE --" },
        { editor->edLisaVeerg1, "(SELECT FIRST 1 SYSNIMI FROM KASUTAJAD)" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        dre_type(*c.edit, QString::fromUtf8(c.text));
        script().clearShown();
        editor->Salvesta1->trigger();
        // One message and the old bytes in the row: the description is checked before anything is
        // written, and the change stays marked so the text can be corrected.
        ASSERT_EQ(script().messages().size(), 1u);
        EXPECT_TRUE(script().last().text.startsWith(QStringLiteral("Aruande kirjelduses on tundmatu veerg")))
            << script().last().text.toStdString();
        EXPECT_EQ(
            value(QStringLiteral("select ARU_BIN from L_ARU where L_ARU_ID = %1").arg(id)).toByteArray(),
            before);
        EXPECT_TRUE(editor->FModified);

        script().clearShown();
        script().answerFile(file);
        // Saving to a file is held to the same check, and it is refused before the file is
        // created.
        editor->Faili1->trigger();
        ASSERT_EQ(script().messages().size(), 1u);
        EXPECT_FALSE(QFile::exists(file));
        // The editor's place is set back to the row, so the next case saves to the database again
        // whatever the attempt with the file left behind.
        editor->Storage.FileName.clear();
        editor->Storage.RecordId = id;
        editor->Storage.CompanyCode = companyCode();
        // Emptied before the next case, so that its refusal is due to its own text and not to the
        // one left here.
        dre_type(*c.edit, QString());
    }
    // The columns a level may name are taken.
    dre_type(*editor->edSorteeri, QStringLiteral("KOOD DESC, 2"));
    dre_type(*editor->edLisaVeerg1, QStringLiteral("NIMI"));
    // A column name with DESC and a column given by its number are both accepted in a sort text,
    // and a plain column name in the extra column.
    script().clearShown();
    editor->Salvesta1->trigger();
    EXPECT_TRUE(script().messages().empty()) << script().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(editor->FModified);
}

TEST_F(LaruEditDb, ADescriptionThatDoesNotReadOpensNoEditorAndSaysWhy)
{
    QByteArray newer;
    {
        QBuffer buffer(&newer);
        buffer.open(QIODevice::WriteOnly);
        AruStreamWriter w(buffer);
        w.writeText(kAruMarker);
        // One above the version this program writes, so the reader has to refuse it by the number.
        // The marker before it is the right one, or the stream would fail for another reason.
        w.writeInt(kAruVersion + 1);
        w.writeDate(0);
        w.writeDate(0);
        w.writeText(QString());
    }
    struct Case {
        QByteArray bytes;
        const char *message;
    } cases[] = {
        { newer, "Aruandekirjelduse formaat on uuem kui kasutatav programm" },
        // A marker whose length is negative, and two bytes after it.
        { QByteArray("\x05\x00\x00\xaa"
                     "ab",
              6),
            "Aruandekirjelduses on vigase pikkusega tekst" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // The row itself is an ordinary one of kind 2, so the chooser lists it and the failure
        // comes when its contents are read.
        const int id = insertRow(QStringLiteral("Vigane"), QString(), 2, c.bytes);
        script().clearShown();
        script().answerModal(pick(id));
        // A null result stands for both a cancelled chooser and a description that could not be
        // read; the message tells the second case apart.
        EXPECT_EQ(warehouse::OpenDescriptionEditor(nullptr, 2, false), nullptr);
        ASSERT_FALSE(script().messages().empty());
        EXPECT_TRUE(script().last().text.contains(QString::fromUtf8(c.message)))
            << script().last().text.toStdString();
        // The read happens in the transaction the chooser used, and it must be ended on the
        // failing path too.
        EXPECT_FALSE(dm->Finance->trFirmaDok.Active());
    }
}

TEST_F(LaruEditDb, TheCommonDatabasesListIsReadOnlyForAUserWhoIsNoAdministrator)
{
    for (bool admin : { false, true }) {
        SCOPED_TRACE(admin);
        dm->UserIsAdmin = admin;
        // Starts at -1, a value neither outcome gives, so a chooser that did not open cannot pass
        // for a writable one.
        int readOnly = -1;
        // The lambda may refer to the local variable because the dialog runs inside the call to
        // OpenDescriptionEditor below, within the same round of the loop.
        script().answerModal([&](QDialog &d) {
            auto &chooser = dynamic_cast<TfmValiAruL &>(d);
            readOnly = chooser.ReadOnlyMode;
            // The common list has its own query, separate from the company's quFirLAru.
            EXPECT_EQ(chooser.GetDataSet(), &dm->Finance->quYldLAru);
            EXPECT_TRUE(chooser.GetDataSet()->Active()) << "read before it is shown";
            chooser.reject();
        });
        EXPECT_EQ(warehouse::OpenDescriptionEditor(nullptr, 1, true), nullptr);
        EXPECT_EQ(readOnly, admin ? 0 : 1);
    }
}

TEST_F(LaruEditDb, TheChooserListsOneKindAndSearchesNameAndContentAsParameters)
{
    // The quoted word is in the title of the stock row alone. The name Laoseis has it without
    // quotes, so a search for 'seis' with its quotes finds the row through the title.
    const int stock = insertRow(QStringLiteral("Laoseis"), QStringLiteral("Lao 'seis'"), 2, "SISU-A");
    const int cash = insertRow(QStringLiteral("Kassaseis"), QStringLiteral("Kassa"), 1, "SISU-B");
    db::Query &query = dm->Finance->quFirLAru;
    TfmValiAruL chooser(nullptr, 2, false, &dm->Finance->trFirmaDok, &query, true);
    // Walks the query the chooser was given, so it shows what the last run of that query left
    // open.
    const auto listed = [&] {
        QList<int> ids;
        for (query.First(); !query.Eof(); query.Next())
            ids << query.FieldByName(QStringLiteral("L_ARU_ID"))->AsInteger();
        return ids;
    };
    EXPECT_TRUE(listed().contains(stock));
    EXPECT_FALSE(listed().contains(cash));

    chooser.edNimi->setText(QStringLiteral("'seis'"));
    QStringList lines;
    chooser.BuildQuery(lines);
    // Four lines: the select, the kind, the search and the order. Without a search text the third
    // would have no condition to hold.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1], QStringLiteral("WHERE ARU_TYYP = 2"));
    // The collation clause comes from a function that may not be set, in which case the condition
    // has nothing between the column and its comparison.
    const QString collate = TfmValiAru::CollateClause ? TfmValiAru::CollateClause() : QString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("AND (ARU_NIMI ") + collate)) << lines[2].toStdString();
    // The typed text may hold quotes, so it has to be missing from the statement and reach it as a
    // parameter.
    EXPECT_FALSE(lines.join(QLatin1Char(' ')).contains(QStringLiteral("'seis'"))) << "bound, not written in";
    EXPECT_EQ(lines[3], QStringLiteral("ORDER BY L_ARU_ID"));
    chooser.RunQuery(true);
    // The list is compared as a whole, so one further row of the same kind would fail it.
    EXPECT_EQ(listed(), QList<int>({ stock }));

    chooser.edNimi->clear();
    chooser.edSisu->setText(QStringLiteral("SISU-B"));
    // SISU-B is the content of the cash row, and the condition on the kind stays in force beside
    // the search, so nothing is listed.
    chooser.RunQuery(true);
    EXPECT_TRUE(listed().isEmpty()) << "the content of the other kind";
    // A text with percent signs is searched as a LIKE pattern. The statement is built and looked
    // at here, but not run.
    chooser.edSisu->setText(QStringLiteral("%SISU-A%"));
    chooser.BuildQuery(lines);
    EXPECT_TRUE(lines.join(QLatin1Char(' ')).contains(QStringLiteral("ARU_BIN LIKE")))
        << lines.join(' ').toStdString();

    // Kind 0 matches neither description, and building has to stop with an error instead of
    // listing rows of both kinds.
    TfmValiAruL unknown(nullptr, 0, false, &dm->Finance->trFirmaDok, &query, false);
    try {
        unknown.BuildQuery(lines);
        // Reached when nothing was thrown; without it the test would pass silently in that case.
        ADD_FAILURE() << "kind 0 built a query";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Aruande tüüp määramata"));
    }
}

} // namespace laruedittest

// --- a saved description runs -------------------------------------------------------

namespace laruedittest
{

// Needs more than the editor tests: stock movements to sum, the warehouse's data module and a main
// window in which the finished report opens.
class LaruEditRun : public companytest::ProgramSuite<LaruEditRun>
{
public:
    static void makeCompanies()
    {
        // The stores and articles come first and the movements are appended. 31 December and 1
        // February lie a day outside the period, while 31 January is its last day and has to
        // count.
        QStringList seed = DrStoresAndArticles();
        // In and out of both stores, one row before the period and one after.
        DrAddMoves(seed,
            {
                { "A", "NULL", "1", "10", "2026-01-05" },
                { "A", "1", "2", "4", "2026-01-10" },
                { "B", "2", "NULL", "1", "2026-01-20" },
                { "B", "NULL", "1", "7", "2025-12-31" },
                { "B", "1", "NULL", "2", "2026-01-31" },
                { "B", "NULL", "2", "5", "2026-02-01" },
            });
        addCompany({ .code = QStringLiteral("LARUR"),
            .file = QStringLiteral("laruedit_run.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = seed });
    }

protected:
    void SetUp() override
    {
        // The period is typed as 01.01.2026 into the conditions below, so the date format is fixed
        // before the suite starts and does not depend on the machine's settings.
        rtl::formatSettings().ShortDateFormat = QStringLiteral("dd.mm.yyyy");
        rtl::formatSettings().DateSeparator = QLatin1Char('.');
        // If the base set-up fails, the rest is not run; a plain call would carry on after its
        // assertion.
        ASSERT_NO_FATAL_FAILURE(ProgramSuite::SetUp());
    }
    void opened() override
    {
        ProgramSuite::opened();
        // The data module is made before the main window, and the report commands are installed
        // when both exist.
        md = std::make_unique<TdmLaduMainData>(*dm);
        main = std::make_unique<TfmMainLadu>();
        warehouse::InstallDesignedReportCommands();
    }
    void closing() override
    {
        // Taken down in the reverse order: the window goes while the data module is still there,
        // and both go before the base class closes the company.
        main.reset();
        md.reset();
        ProgramSuite::closing();
    }

    std::unique_ptr<TdmLaduMainData> md;
    std::unique_ptr<TfmMainLadu> main;
};

TEST_F(LaruEditRun, ADescriptionMadeInTheEditorRunsToTheSumsOfAPlainGroupBy)
{
    TfmLaoAruKir editor;
    editor.NewDescription(-1, -1);
    dre_type(*editor.edAruNimi, QStringLiteral("Ladude liikumine"));
    // The store's number is asked from the level itself and used as the list index, so the test
    // does not depend on a fixed number.
    dre_choose(*editor.comGruppAlus, editor.Aruanne().Groups[0]->GetStoreBasis());
    // The change over the period is incoming less outgoing, which the plain query below gets by
    // counting outgoing rows as negative.
    dre_type(*editor.edSumFormula, QStringLiteral("KOGUS_SISSE_PERIOODIL-KOGUS_VALJA_PERIOODIL"));
    dre_type(*editor.edSumTitle, QStringLiteral("Muutus"));
    // The description has to be stored before it can run, since the run's chooser offers rows of
    // L_ARU.
    script().answerModal([](QDialog &d) { dynamic_cast<TfmValiAruL &>(d).AddRecord(); }).answer(ui::mrOk);
    editor.Firmaamdmebaasi1->trigger();
    const int id = editor.Storage.RecordId;
    // The id doubles as the check that the save went through; the texts shown are printed to say
    // why if it did not.
    ASSERT_GT(id, 0) << script().texts().join(QLatin1Char('|')).toStdString();

    // The run's chooser and conditions, as a user answers them.
    script().answerModal([id](QDialog &d) {
        auto &chooser = dynamic_cast<TfmMaaraLAru &>(d);
        db::Query *list = &dmTolvarMainData->Finance->quFirLAru;
        // The company's reports are on the second page, and the list there is located by the new
        // id so that other rows cannot be taken by mistake.
        chooser.PageControl1->setCurrentIndex(1);
        ASSERT_TRUE(list->Locate(QStringLiteral("L_ARU_ID"), id));
        chooser.DBGridFirma->setCurrentIndex(chooser.DBGridFirma->model()->index(list->RecNo(), 0));
        chooser.accept();
    });
    script().answerModal([](QDialog &d) {
        // The fields are found by their object names, and the dates are in the format fixed in
        // SetUp.
        d.findChild<QLineEdit *>(QStringLiteral("edAlgusKuup"))->setText(QStringLiteral("01.01.2026"));
        d.findChild<QLineEdit *>(QStringLiteral("edLopuKuup"))->setText(QStringLiteral("31.01.2026"));
        dynamic_cast<TfmLAruParamsInput &>(d).BitBtn1->click();
    });
    warehouse::RunLaoAruanne(*main, nullptr);
    TfmLAruMDI *window = nullptr;
    // The report opens as a child window of the main form and is not returned, so it is looked up
    // among the subwindows by its type.
    for (QMdiSubWindow *sub : main->MdiArea->subWindowList())
        if (auto *w = qobject_cast<TfmLAruMDI *>(sub->widget())) window = w;
    ASSERT_NE(window, nullptr) << script().texts().join(QLatin1Char('|')).toStdString();
    // The description has four levels, but a basis was chosen for the first one alone, so the
    // window shows a single level.
    ASSERT_EQ(window->LevelCount(), 1);
    QAbstractItemModel *model = window->DBGrid1->model();
    // The grid may show its data through proxy models. They are followed down to the source,
    // because the rows are wanted as the report's dataset has them.
    while (auto *proxy = qobject_cast<QAbstractProxyModel *>(model))
        model = proxy->sourceModel();
    auto *shown = qobject_cast<db::DataSetModel *>(model);
    ASSERT_TRUE(shown && shown->dataSet());
    db::DataSet &level = *shown->dataSet();
    // Keyed by store number, so the comparison does not depend on the order in which either query
    // returns the stores.
    std::map<int, double> got;
    for (level.First(); !level.Eof(); level.Next())
        got[level.FieldByName(QStringLiteral("KOOD"))->AsInteger()]
            = level.FieldByName(QStringLiteral("SUM0"))->AsFloat();

    // A transfer has both stores set and is counted twice, added at its target and taken off at
    // its source. UNION ALL is needed for the sums, since a plain UNION would merge two movements
    // that happen to have the same store and quantity. BETWEEN includes both the first and the
    // last day.
    std::map<int, double> want;
    for (const QVariantList &r :
        rows(QStringLiteral(
            "SELECT LADU, SUM(K) FROM (SELECT SIHT_LADU LADU, KOGUS K FROM L_DOK_READ WHERE SIHT_LADU IS NOT "
            "NULL AND DOK_KUUP BETWEEN '2026-01-01' AND '2026-01-31' UNION ALL SELECT LAHTE_LADU, -KOGUS "
            "FROM "
            "L_DOK_READ WHERE LAHTE_LADU IS NOT NULL AND DOK_KUUP BETWEEN '2026-01-01' AND '2026-01-31') "
            "GROUP BY 1")))
        want[r[0].toInt()] = r[1].toDouble();
    // Both stores have to be present, so two empty results cannot pass as equal. The quantities
    // are whole numbers, which lets the sums be compared exactly as doubles.
    ASSERT_EQ(want.size(), 2u);
    EXPECT_EQ(got, want);
    // The report's frame is removed here, while the main window and the data module it was opened
    // with still exist.
    delete window->FrameWindow();
}

} // namespace laruedittest
