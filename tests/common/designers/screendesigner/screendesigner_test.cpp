// The designer windows driven as a user drives them, without a database:
// the edit cycles of fields, variables, grids and columns, the close
// question, the scroll partner and files.

#include "common/designers/docformdesigners.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/testsupport.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace screendesignertest
{

// Drives the cash and warehouse designers with no stored row behind them. Typed text first sits in
// an edit frame, the frame's OK button moves it into the form or grid description, and the tests
// compare that description with the lists and flags the window shows; listLines turns such a list
// into strings so it can be compared whole. Questions are answered from the fixture's queue, which
// must be filled before the action that asks. Since Modified and the separate edited flags decide
// which questions come up, the order of clicks within a test matters.
QStringList listLines(const QListWidget *list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// Holds just the scripted boxes; every test makes its own windows, so no edits pass from one to
// another. As a fixture member, boxes outlives the windows that a test keeps as locals.
class Designer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        boxes->setStrict(true);
        boxes->setFailureHandler([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
    }
    // A leftover answer means that an expected question did not come up, which the test body might
    // not notice.
    void TearDown() override { EXPECT_EQ(boxes->pendingAnswers(), 0u) << "answers left unused"; }

    // A warehouse designer on the built-in sales form, as a load leaves it.
    static std::unique_ptr<TfmLDokFormDesc> warehouseDesigner()
    {
        auto w = std::make_unique<TfmLDokFormDesc>();
        w->MakeDefaultForKind(1);
        // Cleared by hand so that the close question and the Modified checks react to the test's
        // own edits alone.
        w->Modified = false;
        return w;
    }

    ui::ScriptedScope boxes;
};

} // namespace screendesignertest

using screendesignertest::Designer;
using screendesignertest::listLines;

TEST_F(Designer, FieldsAreAddedConfirmedDroppedAndDeletedThroughTheFrame)
{
    TfmRDokFormDesc w;
    ASSERT_EQ(w.lbFieldNames->count(), 0);
    // -1 stands for no field chosen, the state of an empty list.
    EXPECT_EQ(w.CurrentField, -1);
    EXPECT_FALSE(w.Modified);

    w.btLisaVali->click();
    w.btLisaVali->click();
    // A line is field name, label and system name parted by tabs; a new field has just the last,
    // so its line begins with two tabs.
    EXPECT_EQ(listLines(w.lbFieldNames), (QStringList { "\t\tUUS_VALI1", "\t\tUUS_VALI2" }));
    // Adding a field also selects it, so the typing below goes into the second one.
    EXPECT_EQ(w.CurrentField, 1);
    EXPECT_TRUE(w.Modified);

    // Typing enables OK and Loobu; OK stores the frame into the field.
    w.frVormiVali1->edFieldName->setText(QStringLiteral("KOGUS"));
    w.frVormiVali1->edLabel->setText(QStringLiteral(" Kogus "));
    w.frVormiVali1->cbRequired->click();
    EXPECT_TRUE(w.btValiOK->isEnabled());
    w.btValiOK->click();
    EXPECT_FALSE(w.FieldEdited);
    EXPECT_FALSE(w.btValiOK->isEnabled());
    // The pointer stays on the same object through the refused and dropped edits below, which
    // shows that neither reached the description.
    const TFormControlDesc *stored = w.FormDesc->Controls[1];
    EXPECT_EQ(stored->Label, QStringLiteral(" Kogus ")) << "texts are taken as typed";
    EXPECT_TRUE(stored->Required);
    EXPECT_EQ(w.lbFieldNames->item(1)->text(), QStringLiteral("KOGUS\t Kogus \tUUS_VALI2"));

    // A blank field name is refused and the frame stays edited.
    w.frVormiVali1->edFieldName->setText(QStringLiteral("  "));
    boxes->answer(ui::mrOk);
    // The field question does not come up here: OK is the confirmation itself and stops at the
    // blank name.
    w.btValiOK->click();
    EXPECT_EQ(boxes->last().text, QStringLiteral("Välja nimi peab olema määratud"));
    EXPECT_TRUE(w.FieldEdited);
    EXPECT_EQ(stored->FieldName, QStringLiteral("KOGUS"));

    // Choosing another line asks; No drops the change.
    boxes->answer(ui::mrNo);
    // The change of row goes through after a No, and the frame is refilled from the field chosen.
    w.lbFieldNames->setCurrentRow(0);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Hoiatus"));
    EXPECT_EQ(
        boxes->last().text, QStringLiteral("Hetkel nähtava välja andmeid on muudetud.\n Kas salvestame?"));
    EXPECT_EQ(w.CurrentField, 0);
    EXPECT_EQ(w.frVormiVali1->edSysName->text(), QStringLiteral("UUS_VALI1"));
    EXPECT_EQ(stored->FieldName, QStringLiteral("KOGUS"));

    // Deleting the first shows the next; the freed name is given again.
    boxes->answer(ui::mrYes);
    // Field 0 is the current one, so KOGUS moves up from index 1 to 0 and is shown in its place.
    w.btKustutaVali->click();
    EXPECT_EQ(boxes->last().text, QStringLiteral("Kustutame välja kirjelduse?"));
    EXPECT_EQ(listLines(w.lbFieldNames), (QStringList { "KOGUS\t Kogus \tUUS_VALI2" }));
    EXPECT_EQ(w.frVormiVali1->edFieldName->text(), QStringLiteral("KOGUS"));
    w.btLisaVali->click();
    // The number is the first one free, not the count plus one: with UUS_VALI2 the sole field
    // left, counting would give UUS_VALI2 a second time.
    EXPECT_EQ(w.FormDesc->Controls[1]->SysName, QStringLiteral("UUS_VALI1"));
}

TEST_F(Designer, TypingIntoAFieldAndThenDeletingItNeverStoresTheTextIntoTheNextField)
{
    TfmRDokFormDesc w;
    w.btLisaVali->click();
    w.btLisaVali->click();
    w.lbFieldNames->setCurrentRow(0);
    // Left unconfirmed on purpose. If the delete did not drop the edit, the frame's text could be
    // stored into the field that moves up to index 0.
    w.frVormiVali1->edFieldName->setText(QStringLiteral("KUSTUTATAV"));

    // A single answer is queued, for the delete question; a further question about saving the
    // typed text would fail the test.
    boxes->answer(ui::mrYes);
    w.btKustutaVali->click();
    ASSERT_EQ(w.FormDesc->Controls.Count(), 1);
    EXPECT_EQ(w.FormDesc->Controls[0]->SysName, QStringLiteral("UUS_VALI2"));
    // Still empty, so the text typed for the deleted field did not reach its neighbour.
    EXPECT_EQ(w.FormDesc->Controls[0]->FieldName, QString());
    EXPECT_FALSE(w.FieldEdited);
    EXPECT_EQ(w.frVormiVali1->edSysName->text(), QStringLiteral("UUS_VALI2"));
}

TEST_F(Designer, VariablesKeepAnEmptyNameAndTheChosenTypeAndTheFormulaEditorFillsTheirFormula)
{
    TfmRDokFormDesc w;
    w.btAddLVar->click();
    w.btAddLVar->click();
    EXPECT_EQ(listLines(w.lbLisaMuutujad), (QStringList { "UUS_MUUTUJA1", "UUS_MUUTUJA2" }));

    auto *frame = w.frLisaMuutujaKirjeldus1;
    // The variable added last is the current one. Unlike a field name, its system name may be
    // empty.
    frame->edSysName->setText(QString());
    frame->rgDataType->Item(2)->click();
    // The handler has to be queued first because lbValemClick does not return until the formula
    // dialog is closed.
    boxes->answerModal([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Arvutusvalem:"));
        d.findChild<QPlainTextEdit *>()->setPlainText(QStringLiteral("SUMMA*2"));
        d.accept();
    });
    frame->lbValemClick();
    EXPECT_EQ(frame->edCalcFormula->text(), QStringLiteral("SUMMA*2"));
    // The dialog fills just the frame's edit; this click is what stores name, type and formula
    // into the variable.
    w.btVarOK->click();

    const TVariableDesc *variable = w.FormDesc->Variables[1];
    EXPECT_EQ(variable->SysName, QString());
    EXPECT_EQ(variable->DataType, 2);
    EXPECT_EQ(variable->CalcFormula, QStringLiteral("SUMMA*2"));
    EXPECT_EQ(listLines(w.lbLisaMuutujad), (QStringList { "UUS_MUUTUJA1", "" }));
}

// No drops the edit and lets the window close, Cancel keeps it open, and Yes closes it only if the
// save succeeds.
TEST_F(Designer, ClosingAsksAboutEveryUnconfirmedEditAndEveryChangeOfTheDescription)
{
    struct Case {
        const char *what;
        std::function<void(TfmLDokFormDesc &)> edit;
        std::vector<int> answers;
        // Compared as a whole list, so a question too many, one missing or a wrong order all fail.
        QStringList questions;
        bool closes;
    };
    const QString fieldQ = QStringLiteral("Hetkel nähtava välja andmeid on muudetud.\n Kas salvestame?");
    const QString variableQ = QStringLiteral("Hetkel nähtava muutuja andmeid on muudetud.\n Kas salvestame?");
    const QString columnQ = QStringLiteral("Hetkel nähtava veeru andmeid on muudetud.\n Kas salvestame?");
    const QString descQ = QStringLiteral("Hetkel nähtavat kirjeldust on muudetud.\n Kas salvestame?");
    const QString noPlace
        = QStringLiteral("Ei tea kuhu salvestada,\n kasuta \"Salvesta nimega\" menüüvalikut?");
    const std::vector<Case> cases {
        { "nothing changed", [](TfmLDokFormDesc &) {}, {}, {}, true },
        { "a field typed, dropped", [](TfmLDokFormDesc &w) { w.frVormiVali1->edLabel->setText("X"); },
            { ui::mrNo }, { fieldQ }, true },
        { "a variable typed", [](TfmLDokFormDesc &w) { w.frLisaMuutujaKirjeldus1->edSysName->setText("X"); },
            { ui::mrCancel }, { variableQ }, false },
        { "a column typed", [](TfmLDokFormDesc &w) { w.frGridiColumn1->edWidth->setText("99"); },
            { ui::mrCancel }, { columnQ }, false },
        { "the note", [](TfmLDokFormDesc &w) { w.mDescription->setPlainText("miks"); }, { ui::mrNo },
            { descQ }, true },
        { "stock switch", [](TfmLDokFormDesc &w) { w.cbMuudabLadu->click(); }, { ui::mrCancel }, { descQ },
            false },
        { "reservation switch", [](TfmLDokFormDesc &w) { w.cbMuudabBronni->click(); }, { ui::mrNo },
            { descQ }, true },
        { "a field stored, yes without a place",
            [](TfmLDokFormDesc &w) {
                w.frVormiVali1->edLabel->setText("X");
                // Once the field is confirmed its own question is gone and the description's takes
                // over. Yes then finds no place to save to, so a second box follows and the window
                // stays open.
                w.btValiOK->click();
            },
            { ui::mrYes, ui::mrOk }, { descQ, noPlace }, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new window, because a dropped or cancelled edit could otherwise raise
        // questions in the next one.
        auto w = warehouseDesigner();
        c.edit(*w);
        boxes->clearShown();
        for (int a : c.answers)
            boxes->answer(a);
        EXPECT_EQ(w->FormCloseQuery(), c.closes);
        EXPECT_EQ(boxes->texts(), c.questions);
    }
}

TEST_F(Designer, GridColumnsAreAddedMovedResizedAndDeleted)
{
    auto w = warehouseDesigner();
    ASSERT_GT(w->lbGrids->count(), 1);
    // The extra-cost grid: the last one.
    w->lbGrids->setCurrentRow(w->lbGrids->count() - 1);
    // Refers to the description itself, so the checks below see what each button did to the stored
    // grid.
    TGridDesc &grid = *w->Grids().Grids[w->CurrentGrid];
    // New columns go to the end: with 5 columns before, the two added stand at indexes 5 and 6.
    const int before = grid.Columns.Count();

    w->btNewVar->click();
    w->btNewVar->click();
    ASSERT_EQ(grid.Columns.Count(), before + 2);
    EXPECT_EQ(grid.Columns[before]->SysName, QStringLiteral("UUS_COL1"));
    // A new column gets its generated name as both system and field name, and as its label too,
    // which the check after the refused width relies on.
    EXPECT_EQ(grid.Columns[before + 1]->FieldName, QStringLiteral("UUS_COL2"));
    EXPECT_EQ(w->CurrentColumn, before + 1);

    // The last column does not go further down; up it changes places.
    w->Modified = false;
    // A move that cannot happen must not mark the form as changed, or closing would ask about
    // nothing.
    w->btVarDown->click();
    EXPECT_FALSE(w->Modified);
    w->btVarUp->click();
    EXPECT_TRUE(w->Modified);
    EXPECT_EQ(grid.Columns[before]->SysName, QStringLiteral("UUS_COL2"));
    // The selection follows the moved column, so another click would move the same one again.
    EXPECT_EQ(w->CurrentColumn, before);
    EXPECT_EQ(w->lbGridCols->currentRow(), before);

    // A width with blanks is a number; one with a letter changes nothing.
    TGridColDesc *column = grid.Columns[before];
    w->frGridiColumn1->edWidth->setText(QStringLiteral(" 80 "));
    w->frGridiColumn1->rgAlign->Item(2)->click();
    w->btVeergOK->click();
    EXPECT_EQ(column->Width, 80);
    EXPECT_EQ(column->Align, 2);
    // A valid label is typed along with the bad width to show that OK stores all of the frame or
    // none of it.
    w->frGridiColumn1->edLabel->setText(QStringLiteral("Uus pealkiri"));
    w->frGridiColumn1->edWidth->setText(QStringLiteral("8x"));
    boxes->answer(ui::mrOk);
    w->btVeergOK->click();
    EXPECT_EQ(boxes->last().title, QStringLiteral("Viga"));
    EXPECT_TRUE(w->ColumnEdited);
    EXPECT_EQ(column->Width, 80);
    EXPECT_EQ(column->Label, QStringLiteral("UUS_COL2"));

    // Deleting drops the pending change with the column.
    boxes->answer(ui::mrYes);
    // One answer covers this: the refused edit is still pending, but deleting asks only about the
    // delete.
    w->btDelVar->click();
    EXPECT_EQ(boxes->last().text, QStringLiteral("Kustutame veeru kirjelduse?"));
    EXPECT_EQ(grid.Columns.Count(), before + 1);
    EXPECT_EQ(grid.Columns[before]->SysName, QStringLiteral("UUS_COL1"));
    EXPECT_FALSE(w->ColumnEdited);
}

TEST_F(Designer, AGridKeepsItsSqlWhileFilledByHandAndNeedsAName)
{
    auto w = warehouseDesigner();
    w->lbGrids->setCurrentRow(1);
    TGridDesc &grid = *w->Grids().Grids[1];
    w->memSQL->setPlainText(QStringLiteral("SELECT *\nFROM L_DOK_KM\n"));
    // setChecked first gives a known state; the click then switches it on the way a user would,
    // whatever the built-in grid had.
    w->cbGridEnabled->setChecked(false);
    w->cbGridEnabled->click();
    // The query cannot be edited while rows are filled by hand, yet OK must keep its text and not
    // empty it.
    EXPECT_FALSE(w->memSQL->isEnabled());
    w->edTableCaption->setText(QStringLiteral("  Maksud  "));
    w->btGridOK->click();
    // The line break at the end of the text does not become an empty third line.
    EXPECT_EQ(grid.SQL, (QStringList { "SELECT *", "FROM L_DOK_KM" }));
    EXPECT_TRUE(grid.GridEnabled);
    // Blanks around a table caption are cut off, while a field's label is kept as typed.
    EXPECT_EQ(grid.TableCaption, QStringLiteral("Maksud"));

    // A copy, so the name can be compared after the refused OK.
    const QString name = grid.GridName;
    w->edGridName->setText(QStringLiteral(" "));
    boxes->answer(ui::mrOk);
    w->btGridOK->click();
    EXPECT_EQ(boxes->last().text, QStringLiteral("Tabeli nimi peab olema määratud"));
    EXPECT_EQ(grid.GridName, name);
    EXPECT_TRUE(w->GridEdited);
}

TEST_F(Designer, TheScrollPartnerFollowsTheChosenFieldInTheOtherWindowOfTheSameClass)
{
    QMdiArea area; // owns the windows
    // release() hands the window over to the area, which deletes it with its subwindow; keeping
    // the unique_ptr would delete it twice.
    TfmLDokFormDesc *a = warehouseDesigner().release();
    area.addSubWindow(a);
    area.addSubWindow(new TfmRDokFormDesc);

    a->cbScrollSlave->click();
    // The cash designer is open by now but does not count as a partner, so the box unticks itself.
    EXPECT_FALSE(a->cbScrollSlave->isChecked()) << "no other warehouse designer";

    TfmLDokFormDesc *b = warehouseDesigner().release();
    // The frame is kept because deleting it later takes the window inside along, as closing it
    // would.
    QMdiSubWindow *frameB = area.addSubWindow(b);
    a->cbScrollSlave->click();
    EXPECT_TRUE(a->cbScrollSlave->isChecked());
    EXPECT_EQ(a->ScrollPartner.data(), b);

    // The partner is moved to the same index, whatever field stands there; both windows hold the
    // same built-in form here, so the rows match.
    a->lbFieldNames->setCurrentRow(3);
    EXPECT_EQ(b->CurrentField, 3);
    a->lbGrids->setCurrentRow(2);
    EXPECT_EQ(b->CurrentGrid, 2);
    a->lbGridCols->setCurrentRow(1);
    EXPECT_EQ(b->CurrentColumn, 1);

    // A partner that went away unticks the box at the next choice.
    delete frameB;
    // The loss is noticed when the next choice tries to pass the row on, not at the moment the
    // partner is deleted.
    a->lbFieldNames->setCurrentRow(1);
    EXPECT_FALSE(a->cbScrollSlave->isChecked());
    EXPECT_EQ(a->ScrollPartner.data(), nullptr);
}

TEST_F(Designer, AFileSavedAsIsWrittenAgainBySaveAndReadsBackAsItWasWritten)
{
    testsupport::TempDir dir;
    const QString file = dir.filePath(QStringLiteral("arve.eff"));
    auto w = warehouseDesigner();
    w->edName->setText(QStringLiteral("Arve"));
    w->cbTahabTasumist->click();
    EXPECT_FALSE(w->cbTahabLaekumist->isChecked());

    // Answers the file dialog with a path; the dialog's filter is then what boxes keeps as the
    // last text.
    boxes->answerFile(file);
    ASSERT_TRUE(w->SaveAs());
    EXPECT_EQ(boxes->last().text, QStringLiteral("Ekraanivormi failid (*.eff)|*.eff|Kõik failid (*.*)|*.*"));
    EXPECT_FALSE(w->Modified);
    EXPECT_EQ(
        w->windowTitle(), QStringLiteral("Arve : ") + file + QStringLiteral(" - Dokumendi ekraanivorm"));

    w->edCaption->setText(QStringLiteral("Teine"));
    // No file answer is queued, so this passes only if Save reuses the path from SaveAs without
    // asking.
    ASSERT_TRUE(w->Save());

    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // A separate, empty designer reads the file, so what it shows can have come from nowhere else.
    TfmLDokFormDesc reader;
    reader.ReadFromStream(stored);
    EXPECT_EQ(reader.edCaption->text(), QStringLiteral("Teine"));
    EXPECT_EQ(reader.edName->text(), QStringLiteral("Arve"));
    EXPECT_TRUE(reader.cbTahabTasumist->isChecked());
    EXPECT_FALSE(reader.cbTahabLaekumist->isChecked());
    EXPECT_EQ(listLines(reader.lbFieldNames), listLines(w->lbFieldNames));
    // Reading sets every widget and still must leave the form unmodified.
    EXPECT_FALSE(reader.Modified);
}
