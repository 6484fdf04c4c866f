/*
 * Drives the posting description editor through its own widgets, with key presses and clicks, and
 * checks the lists, the shown indexes, the Modified flag and the description behind them. What is
 * typed stays in the panel until it is taken over, which happens when another element is shown,
 * when something is moved or added, or through CommitAll. Tests that read form->Desc therefore do
 * one of these first. Message boxes are answered from a script, and an answer has to be queued
 * before the action that opens the box. Tests that run a table of cases load the sample again for
 * each, so that no case sees the edits of another.
 */
#include "common/designers/postingwindows.h"
#include "common/docdesc/postingdesc.h"
#include "common/shell/owncontrols.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/common/designers/postingeditor/postingsample.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace postingeditor_test
{

// Holds one shown editor loaded with the three-group sample. The scripted boxes are declared
// before the form and so outlive it, even when a test ends early.
class PostingEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        boxes->setStrict(true);
        // Turns whatever the scripted service reports into a failure of the running test.
        boxes->setFailureHandler([](const QString &what) { ADD_FAILURE() << what.toStdString(); });
        form = std::make_unique<TfmContDesc>();
        form->resize(1100, 800);
        // ClickLine aims at the rectangle an item has on screen, so the form needs its size and
        // layout before any click.
        form->show();
        LoadInto(*form, SampleBytes());
        // The tests read Modified as the effect of their own edits, so loading must leave it
        // false. A fatal failure here keeps the test body from running.
        ASSERT_FALSE(form->Modified);
    }
    void TearDown() override
    {
        // The form goes first, so that a box opened while it is destroyed has used its answer
        // before the leftovers are counted.
        form.reset();
        EXPECT_EQ(boxes->pendingAnswers(), 0U) << "answers left unused";
    }

    ui::ScriptedScope boxes;
    std::unique_ptr<TfmContDesc> form;
};

// Every edit of the description counts as a change, so that closing asks
// before it is lost; showing another group, variable or row does not.
TEST_F(PostingEditor, EveryEditMarksTheDescriptionModified)
{
    struct Case {
        const char *what;
        std::function<void(TfmContDesc &)> edit;
    };
    const Case cases[] = {
        { "name", [](TfmContDesc &f) { QTest::keyClicks(f.edContName, "x"); } },
        { "comment", [](TfmContDesc &f) { QTest::keyClicks(f.mDescription, "x"); } },
        { "chart kind", [](TfmContDesc &f) { QTest::keyClicks(f.edKPLAAN_ID, "EE"); } },
        { "group name", [](TfmContDesc &f) { QTest::keyClicks(f.edGrupiNimi, "x"); } },
        { "visible name", [](TfmContDesc &f) { QTest::keyClicks(f.edVarLabel, "x"); } },
        { "sub-account key", [](TfmContDesc &f) { QTest::keyClicks(f.edAkOtsinguKonto, "5"); } },
        { "default value", [](TfmContDesc &f) { QTest::keyClicks(f.edDefaultValue, "1"); } },
        { "warning", [](TfmContDesc &f) { QTest::keyClicks(f.edWarnMess, "x"); } },
        { "data type", [](TfmContDesc &f) { f.rgDataType->Button(4)->click(); } },
        { "hidden", [](TfmContDesc &f) { f.cbHidden->click(); } },
        { "base date", [](TfmContDesc &f) { QTest::keyClicks(f.lbBaseDate->lineEdit(), "K"); } },
        { "head date", [](TfmContDesc &f) { QTest::keyClicks(f.lbDokKuupVar->lineEdit(), "K"); } },
        { "default currency", [](TfmContDesc &f) { QTest::keyClicks(f.edDefVal, "EUR"); } },
        { "project usage", [](TfmContDesc &f) { f.rgProjektiKasutus->Button(2)->click(); } },
        { "row account", [](TfmContDesc &f) { QTest::keyClicks(f.edKonto, "1"); } },
        { "row sales tax", [](TfmContDesc &f) { QTest::keyClicks(f.edMyygiMaksuLiik, "M"); } },
        { "reference search", [](TfmContDesc &f) { f.rgViiteOtsing->Button(2)->click(); } },
    };
    for (const Case &c : cases) {
        LoadInto(*form, SampleBytes());
        // Goes to the second group and back, then to the second variable and row, so the panels
        // are filled and taken over several times. The edit then falls on the variable SUMMA and
        // the row KREEDIT.
        ClickLine(form->lbGrupidVar, 1);
        ClickLine(form->lbGrupidVar, 0);
        ClickLine(form->lbVarNames, 1);
        ClickLine(form->lbRowNames, 1);
        EXPECT_FALSE(form->Modified) << c.what << ": showing changed nothing";
        c.edit(*form);
        // Checked straight after the input with no commit between, so the edit itself has to set
        // the flag.
        EXPECT_TRUE(form->Modified) << c.what;
    }
}

// The groups' up command moves any group but the first one place up; the
// first stays and nothing counts as changed.
TEST_F(PostingEditor, GroupUpMovesEveryGroupButTheFirst)
{
    struct Case {
        int selected;
        QStringList order;
        int shownAfter;
        bool modified;
    };
    const QStringList start { "HEADER_GROUP", "READ", "SUMMARY_GROUP", "LISA" };
    // The shown index goes with the moved group. With 2 selected, SUMMARY_GROUP changes places
    // with READ and is then shown at index 1.
    const Case cases[] = {
        { 0, start, 0, false },
        { 1, { "READ", "HEADER_GROUP", "SUMMARY_GROUP", "LISA" }, 0, true },
        { 2, { "HEADER_GROUP", "SUMMARY_GROUP", "READ", "LISA" }, 1, true },
        { 3, { "HEADER_GROUP", "READ", "LISA", "SUMMARY_GROUP" }, 2, true },
    };
    for (const Case &c : cases) {
        LoadInto(*form, SampleBytes(true));
        ASSERT_EQ(Lines(form->lbGrupidVar), start);
        ClickLine(form->lbGrupidVar, c.selected);
        form->btGroupUp->click();
        EXPECT_EQ(Lines(form->lbGrupidVar), c.order) << c.selected;
        // The groups are listed in a second list as well, and both must keep the same order.
        EXPECT_EQ(Lines(form->lbGupidRead), c.order) << c.selected;
        EXPECT_EQ(form->GroupIndex, c.shownAfter) << c.selected;
        // The name box still shows the group that was moved, not the one now at its old place: for
        // 3 that is LISA.
        EXPECT_EQ(form->edGrupiNimi->text(), start[c.selected]);
        EXPECT_EQ(form->Modified, c.modified) << c.selected;
        // The lists alone could be right while the description keeps the old order, so the names
        // are read back from the description too.
        form->CommitAll();
        QStringList names;
        form->Desc->FillGroupNames(names);
        EXPECT_EQ(names, c.order) << c.selected;
    }
    // The last group does not go down either.
    LoadInto(*form, SampleBytes(true));
    // The last case left Modified true; the load just before this has cleared it, so the check
    // below tells something about the down command.
    ClickLine(form->lbGrupidVar, 3);
    form->btGroupDown->click();
    EXPECT_EQ(Lines(form->lbGrupidVar), start);
    EXPECT_FALSE(form->Modified);
}

// Moving keeps what was typed into the shown element; at the ends of a list
// nothing moves and nothing counts as changed.
TEST_F(PostingEditor, MovingVariablesAndRowsKeepsTheirEdits)
{
    // The first variable is shown after loading, so up has nowhere to go; row 1 is likewise the
    // last of two.
    form->btVarUp->click();
    ClickLine(form->lbRowNames, 1);
    form->btRowDown->click();
    EXPECT_FALSE(form->Modified);
    EXPECT_EQ(Lines(form->lbRowNames), (QStringList { "DEEBET", "KREEDIT" }));

    // The key lands after the "3000" of KREEDIT, giving "30009". The move must take this over
    // before it shows the row again at index 0.
    QTest::keyClicks(form->edKonto, "9");
    form->btRowUp->click();
    EXPECT_EQ(Lines(form->lbRowNames), (QStringList { "KREEDIT", "DEEBET" }));
    EXPECT_EQ(form->RowIndex, 0);
    EXPECT_EQ(form->edKonto->text(), QStringLiteral("30009"));

    ClickLine(form->lbVarNames, 0);
    form->edVarLabel->setText(QStringLiteral("Kande kuupäev"));
    form->btVarDown->click();
    // A line is the system name, a tab and the visible name. The new label in the moved line shows
    // that the edit was taken over along with the move.
    EXPECT_EQ(Lines(form->lbVarNames), (QStringList { "SUMMA\tSumma", "KUUP\tKande kuupäev" }));
    EXPECT_EQ(form->VarIndex, 1);
    EXPECT_TRUE(form->Modified);
}

// A new variable takes the model's defaults; its visible name follows the
// system name until the user makes it different.
TEST_F(PostingEditor, NewVariableAndTheFollowingVisibleName)
{
    ClickLine(form->lbGrupidVar, 2); // SUMMARY_GROUP has no variables
    // An index of -1 means that no variable is shown; the panel then has both boxes checked and no
    // data type chosen.
    EXPECT_EQ(form->VarIndex, -1);
    EXPECT_TRUE(form->cbRequired->isChecked());
    EXPECT_TRUE(form->cbLookupForced->isChecked());
    EXPECT_EQ(form->rgDataType->ItemIndex(), -1);

    form->btNewVar->click();
    EXPECT_EQ(Lines(form->lbVarNames), QStringList { "UUS_MUUTUJA1\tUUS_MUUTUJA1" });
    // The cleared panel had both boxes checked, so finding them unchecked shows that the values
    // now come from the new variable.
    EXPECT_FALSE(form->cbRequired->isChecked());
    EXPECT_FALSE(form->cbLookupForced->isChecked());
    EXPECT_EQ(form->edAkOtsinguKonto->text(), QString());

    // With the whole name selected, the first key replaces it. The label equals the name before
    // each key and so follows letter by letter to "KLIENT".
    form->edVarName->selectAll();
    QTest::keyClicks(form->edVarName, "KLIENT");
    EXPECT_EQ(form->edVarLabel->text(), QStringLiteral("KLIENT"));
    form->edVarLabel->setText(QStringLiteral("Klient"));
    // "Klient" differs from "KLIENT" in case alone, and that is enough to stop the label from
    // following.
    QTest::keyClicks(form->edVarName, "2");
    EXPECT_EQ(form->edVarLabel->text(), QStringLiteral("Klient"));
    form->rgLookupSource->Button(3)->click(); // "Isik"
    QTest::keyClicks(form->edAkOtsinguKonto, "2110");

    // Adding a variable takes over the shown one first, so the description can be read below
    // without CommitAll. The number 1 is used again because the first variable is now called
    // KLIENT2.
    form->btNewVar->click();
    EXPECT_EQ(Lines(form->lbVarNames), (QStringList { "KLIENT2\tKlient", "UUS_MUUTUJA1\tUUS_MUUTUJA1" }));
    const ContVariableDesc *v = form->Desc->Groups[2]->Variables[0];
    EXPECT_EQ(v->LookupSource, 3);
    EXPECT_EQ(v->AkOtsinguKonto, 2110);
}

// A variable or row that cannot be taken over stays shown, with the reason.
TEST_F(PostingEditor, ACommitThatFailsKeepsTheShownElement)
{
    struct Case {
        const char *what;
        std::function<void(TfmContDesc &)> edit;
        // The list whose second line is clicked to force the take-over: variables or rows,
        // depending on what the edit spoilt.
        QListWidget *TfmContDesc::*list;
        const char *message;
    };
    const Case cases[] = {
        { "no name", [](TfmContDesc &f) { f.edVarName->clear(); }, &TfmContDesc::lbVarNames,
            "Muutuja süsteemne nimi peab olema määratud" },
        { "hidden without default",
            [](TfmContDesc &f) {
                // Two spaces count as no default value, just as a single space counts as no name
                // in the row case below.
                f.cbHidden->setChecked(true);
                f.edDefaultValue->setText(QStringLiteral("  "));
            },
            &TfmContDesc::lbVarNames, "Varjatud muutuja vaikeväärtus peab olema määratud" },
        { "no whole number", [](TfmContDesc &f) { f.edAkOtsinguKonto->setText(QStringLiteral("12x")); },
            &TfmContDesc::lbVarNames, "Sobimatu väärtus täisarvule: 12x" },
        { "row without name", [](TfmContDesc &f) { f.edReaNimi->setText(QStringLiteral(" ")); },
            &TfmContDesc::lbRowNames, "Rea süsteemne nimi peab olema määratud" },
    };
    for (const Case &c : cases) {
        LoadInto(*form, SampleBytes());
        c.edit(*form);
        // The box opens inside the click, so its answer must be waiting by then. Clearing the
        // earlier messages makes the count below cover this click alone.
        boxes->clearShown();
        boxes->answer(ui::mrOk);
        ClickLine(form.get()->*c.list, 1);
        // Fatal, because the lines after it read the last message.
        ASSERT_EQ(boxes->messages().size(), 1U) << c.what;
        EXPECT_EQ(boxes->last().title, QStringLiteral("Viga"));
        EXPECT_EQ(boxes->last().text, QString::fromUtf8(c.message));
        EXPECT_EQ((form.get()->*c.list)->currentRow(), 0) << c.what;
        EXPECT_EQ(form->VarIndex, 0);
        EXPECT_EQ(form->RowIndex, 0);
        // Switching groups takes the shown elements in first: refused too.
        boxes->clearShown();
        // The bad edit is still in the panel, so the second attempt is refused anew and needs an
        // answer of its own.
        boxes->answer(ui::mrOk);
        ClickLine(form->lbGrupidVar, 1);
        EXPECT_EQ(boxes->messages().size(), 1U) << c.what;
        EXPECT_EQ(form->GroupIndex, 0) << c.what;
        EXPECT_EQ(form->lbGrupidVar->currentRow(), 0) << c.what;
    }
}

TEST_F(PostingEditor, DeletingAsksAndShowsTheNeighbour)
{
    // The answers are used in order: the first row deletion is declined, then two rows and one
    // variable are deleted. None is left for TearDown to complain about.
    boxes->answer(ui::mrNo).answer(ui::mrYes).answer(ui::mrYes).answer(ui::mrYes);
    form->btDelRow->click();
    EXPECT_EQ(Lines(form->lbRowNames), (QStringList { "DEEBET", "KREEDIT" }));
    EXPECT_EQ(boxes->last().text, QStringLiteral("Kustutame rea kirjelduse?"));
    EXPECT_FALSE(form->Modified);

    form->btDelRow->click();
    // KREEDIT moves up into index 0 and is shown there; after the next deletion no row is left and
    // the index becomes -1.
    EXPECT_EQ(Lines(form->lbRowNames), QStringList { "KREEDIT" });
    EXPECT_EQ(form->edReaNimi->text(), QStringLiteral("KREEDIT"));
    EXPECT_EQ(form->RowIndex, 0);
    form->btDelRow->click();
    EXPECT_EQ(form->RowIndex, -1);
    EXPECT_EQ(form->edKonto->text(), QString());

    // The only variable of a group leaves the panel cleared.
    ClickLine(form->lbGrupidVar, 1);
    ASSERT_EQ(Lines(form->lbVarNames), QStringList { "VALUUTA\tValuuta" });
    form->btDelVar->click();
    EXPECT_EQ(boxes->last().text, QStringLiteral("Kustutame muutuja kirjelduse?"));
    EXPECT_EQ(form->VarIndex, -1);
    EXPECT_EQ(form->edVarName->text(), QString());
    EXPECT_TRUE(form->Modified);
    // The deletion reaches the description at once, without CommitAll.
    EXPECT_EQ(form->Desc->Groups[1]->Variables.Count(), 0);
}

// "Kopeeri" copies the row as last taken over; pasting makes the name unique.
TEST_F(PostingEditor, CopiedRowsGetUniqueNames)
{
    // The panel now shows "10009" while the description still has "1000", and it is "1000" that
    // the pasted row must carry.
    QTest::keyClicks(form->edKonto, "9"); // not taken over yet
    form->btKopeeri->click();
    EXPECT_TRUE(form->btAseta->isEnabled());
    form->btAseta->click();
    // Pasting replaces the shown row. DEEBET was still in the list when the name was chosen, so
    // the copy became DEEBET2.
    EXPECT_EQ(Lines(form->lbRowNames), (QStringList { "DEEBET2", "KREEDIT" }));
    EXPECT_EQ(form->edKonto->text(), QStringLiteral("1000"));

    form->btKoopiaLoppu->click();
    // The paste has replaced DEEBET, so that name is free again and the copy added at the end
    // keeps it.
    EXPECT_EQ(Lines(form->lbRowNames), (QStringList { "DEEBET2", "KREEDIT", "DEEBET" }));
    ClickLine(form->lbRowNames, 1);
    form->btLisaKoopia->click();
    // The copy goes in before the selected KREEDIT and is then shown at index 1. DEEBET and
    // DEEBET2 are both taken, which makes it DEEBET3.
    EXPECT_EQ(Lines(form->lbRowNames), (QStringList { "DEEBET2", "DEEBET3", "KREEDIT", "DEEBET" }));
    EXPECT_EQ(form->RowIndex, 1);
    EXPECT_EQ(form->Desc->Groups[0]->Rows[1]->Dsumma, QStringLiteral("SUMMA"));
    EXPECT_TRUE(form->Modified);
}

// The head page offers the variables of the group chosen on the first page;
// a name that is none of them stays as typed.
TEST_F(PostingEditor, HeadCombosKeepTheirTextAcrossGroups)
{
    EXPECT_EQ(form->lbKandeKuupVar->currentIndex(), 0);
    // Of the two variables in the head group, KUUP has the date type 3 and SUMMA the type 2, so
    // KUUP stands alone here.
    EXPECT_EQ(form->lbKandeKuupVar->count(), 1); // the date variables only
    // VALUUTA belongs to the group READ. While the head group is shown it is plain text with index
    // -1; once READ is chosen, the same text matches an offered entry.
    QTest::keyClicks(form->lbValVar->lineEdit(), "VALUUTA");
    EXPECT_EQ(form->lbValVar->currentIndex(), -1);
    ClickLine(form->lbGrupidVar, 1);
    EXPECT_EQ(form->lbValVar->currentText(), QStringLiteral("VALUUTA"));
    EXPECT_GE(form->lbValVar->currentIndex(), 0);
    form->CommitAll();
    EXPECT_EQ(form->Desc->Header.ValVar, QStringLiteral("VALUUTA"));
    // READ has no date variable to offer, yet the name from the head group is kept.
    EXPECT_EQ(form->Desc->Header.KandeKuupVar, QStringLiteral("KUUP"));

    // A group name cleared and taken with Enter stays empty.
    form->edGrupiNimi->clear();
    QTest::keyClick(form->edGrupiNimi, Qt::Key_Return);
    EXPECT_EQ(Lines(form->lbGrupidVar), (QStringList { "HEADER_GROUP", "", "SUMMARY_GROUP" }));
}

// Two linked windows move through their descriptions together.
TEST_F(PostingEditor, LinkedWindowsFollowEachOther)
{
    QMdiArea area;
    area.resize(1600, 1000);
    area.show();
    auto *first = new TfmContDescMDI;
    auto *second = new TfmContDescMDI;
    first->ShowInMdiArea(&area);
    second->ShowInMdiArea(&area);
    LoadInto(*first, SampleBytes());
    LoadInto(*second, SampleBytes(true));
    EXPECT_EQ(second->rgViiteOtsing->Count(), 5);

    second->cbScrollSlave->click();
    EXPECT_TRUE(second->cbScrollSlave->isChecked());
    EXPECT_EQ(second->GetLinkedEditor(), first);
    // One without a window to link to stays unlinked.
    auto *third = new TfmContDesc;
    // This window is never put into the area: its box springs back, and the test has to delete it
    // itself.
    third->cbScrollSlave->click();
    EXPECT_FALSE(third->cbScrollSlave->isChecked());
    delete third;

    ClickLine(second->lbGrupidVar, 2);
    EXPECT_EQ(first->GroupIndex, 2);
    // Back to the head group, because the summary group has neither rows nor variables to move
    // through.
    ClickLine(second->lbGrupidVar, 0);
    ClickLine(second->lbRowNames, 1);
    EXPECT_EQ(first->RowIndex, 1);
    ClickLine(second->lbVarNames, 1);
    EXPECT_EQ(first->VarIndex, 1);
    // A group only the second has moves nothing in the first.
    ClickLine(second->lbGrupidVar, 3);
    // The first window stays in the group it last followed to.
    EXPECT_EQ(first->GroupIndex, 0);
    second->PageControl1->setCurrentIndex(2);
    EXPECT_EQ(first->PageControl1->currentIndex(), 2);

    // The link goes with the window.
    first->parentWidget()->close();
    // The closed window is deleted by a deferred event, and no event loop runs here to deliver it.
    // Without this call the link would be checked while the window still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(second->GetLinkedEditor(), nullptr);
    EXPECT_FALSE(second->cbScrollSlave->isChecked());
}

} // namespace postingeditor_test
