// The warehouse and cash form windows on a real company: opened from a row
// of either database, edited, saved through their menu and opened again;
// refusals, failed saves, two windows on one row and the links of the
// company's transaction kinds after a save as the company's own.

#include "common/designers/descchoosers.h"
#include "common/designers/docformdesigners.h"
#include "common/docdesc/builtinforms.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace docformdesignerstest
{

// Runs the designer windows against a company database and judges them by three things: the stored
// row, the window's own state and the message boxes shown. A test usually stores a built-in form
// with insertForm, opens it, edits it through its widgets, triggers a save action and reads the
// row back with storedForm, so the result does not rest on what the window reports. Answers are
// queued in boxes before the action that raises the question, in the order of asking. SetUp
// installs shared links that write into this fixture, and TearDown clears them again.
class ScreenForms : public companytest::CompanySuite<ScreenForms>
{
public:
    static void makeCompanies() { addCompany({ QStringLiteral("SFRM"), QStringLiteral("sfrm.fdb") }); }

protected:
    void SetUp() override
    {
        CompanySuite::SetUp();
        boxes->setStrict(true);
        // ADD_FAILURE records the problem without leaving the test, so the code that raised the
        // box runs on and TearDown still follows.
        boxes->setFailureHandler([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
        // Saving into the common database is refused to ordinary users, so the tests start as
        // administrator; the test of refused commands switches this off itself.
        dm->UserIsAdmin = true;
        // Replaces the chooser dialog: it notes class and place, such as "2/2" for a warehouse
        // form in the company database, and returns chosen. A test sets chosen before it triggers
        // a save under another row.
        ScreenFormDesignerLinks().ChooseRow = [this](QWidget *, int klass, TDescPlace place) {
            chooserCalls << QStringLiteral("%1/%2").arg(klass).arg(int(place));
            return chosen;
        };
        // Counting the notices lets a test tell a completed save (one more) from a refused or
        // failed one (no change).
        ScreenFormDesignerLinks().DescriptionsChanged = [this](QWidget *) { ++changedNotices; };
    }
    void TearDown() override
    {
        // The links outlive the fixture while their lambdas capture this, so they must be emptied
        // before the fixture is destroyed.
        ScreenFormDesignerLinks() = {};
        // An answer still queued here means that a question the test expected was not asked.
        EXPECT_EQ(boxes->pendingAnswers(), 0u) << "answers left unused";
        CompanySuite::TearDown();
    }

    static std::unique_ptr<TDocFormDesc> emptyForm(int klass)
    {
        // Class 1 is the cash form and any other number gives the warehouse form. The unchecked
        // casts in the helpers and tests rely on this same mapping.
        if (klass == 1) return std::make_unique<RDokForm>();
        return std::make_unique<LDokForm>();
    }

    // A stored built-in form of the class under the name; its id.
    static qint32 insertForm(TDescPlace place, int klass, const QString &name, int version = kFormDescVersion)
    {
        auto form = emptyForm(klass);
        if (klass == 1)
            static_cast<RDokForm &>(*form).MakeDefault();
        else
            static_cast<LDokForm &>(*form).MakeDefault(kWarehouseFormSales);
        // Name and version are set after the defaults, so nothing MakeDefault fills in can replace
        // them. Raising the version is how a test gets a form that is too new to open.
        form->Name = name;
        form->Version = version;
        TDescValues values;
        // The name is kept twice, in the row's own column and inside the streamed form, and both
        // get the same value here.
        values.Name = name;
        values.DokKlass = klass;
        // The buffer writes straight into values.Content, so the form must be streamed before the
        // row is inserted.
        QBuffer buffer(&values.Content);
        buffer.open(QIODevice::WriteOnly);
        form->SaveToStream(buffer);
        return TDescStorage().InsertRow(TDescKind::ScreenForm, place, values);
    }

    // The row as stored now, read into a description of its class.
    static std::unique_ptr<TDocFormDesc> storedForm(TDescPlace place, qint32 id, int klass)
    {
        const std::optional<TDescRow> row = TDescStorage().ReadRow(TDescKind::ScreenForm, place, id);
        // A missing row, or one of another kind or place, gives null; a test that goes on to use
        // the form can assert on it first.
        if (!row) return nullptr;
        auto form = emptyForm(klass);
        // QBuffer needs a modifiable QByteArray and the row is const, hence the copy, which has to
        // live as long as the buffer reads from it.
        QByteArray content = row->Content;
        QBuffer buffer(&content);
        buffer.open(QIODevice::ReadOnly);
        form->LoadFromStream(buffer);
        return form;
    }

    static TScreenFormSaveMenu &menu(TfmDokFormDesc &window)
    {
        // A cast to a reference throws std::bad_cast where a pointer cast would give null, so a
        // window without the save menu fails right here.
        return dynamic_cast<TScreenFormSaveMenu &>(window);
    }

    // The first field's label typed and confirmed.
    static void relabelFirstField(TfmDokFormDesc &w, const QString &label)
    {
        // The row is chosen before typing so that the frame shows field 0, the one the tests later
        // read as Controls[0].
        w.lbFieldNames->setCurrentRow(0);
        w.frVormiVali1->edLabel->setText(label);
        // The click moves the text from the frame into the description. Without it the label would
        // remain a pending edit and raise the field question on a change of row.
        w.btValiOK->click();
    }

    ui::ScriptedScope boxes;
    std::optional<qint32> chosen;
    QStringList chooserCalls;
    int changedNotices = 0;
};

} // namespace docformdesignerstest

using docformdesignerstest::ScreenForms;

// Goes through both classes in both databases. The second window opened on the same row shows that
// the edits came back from storage and were not just left in the first window.
TEST_F(ScreenForms, EachDesignerOpensEditsSavesAndReloadsAFormOfEitherDatabase)
{
    struct Case {
        int klass;
        TDescPlace place;
    };
    for (const Case c : { Case { 1, TDescPlace::Company }, Case { 2, TDescPlace::Company },
             Case { 1, TDescPlace::Common }, Case { 2, TDescPlace::Common } }) {
        SCOPED_TRACE(QStringLiteral("class %1 place %2").arg(c.klass).arg(int(c.place)).toStdString());
        const qint32 id = insertForm(c.place, c.klass, QStringLiteral("Arve"));
        // The designer is told the database by number: 1 for the common one, 2 for the company's
        // own.
        const int own = c.place == TDescPlace::Common ? 1 : 2;
        // The counter belongs to the fixture and would otherwise add up over the four cases.
        changedNotices = 0;

        auto w = OpenScreenFormDesigner(own, id, c.klass);
        ASSERT_TRUE(w);
        // With id 17 the title reads "SFRM : 17 : Arve - Dokumendi ekraanivorm" for the company
        // and "17 : Arve - Dokumendi ekraanivorm" for the common database.
        const QString prefix = c.place == TDescPlace::Common ? QString() : QStringLiteral("SFRM : ");
        EXPECT_EQ(w->windowTitle(),
            prefix + QString::number(id) + QStringLiteral(" : Arve - Dokumendi ekraanivorm"));
        // Loading fills the same widgets a user edits, and that must not count as a change.
        EXPECT_FALSE(w->Modified);

        w->edCaption->setText(QStringLiteral("Uus tiitel"));
        relabelFirstField(*w, QStringLiteral("Muudetud"));
        w->btAddLVar->click();
        w->frLisaMuutujaKirjeldus1->edCalcFormula->setText(QStringLiteral("1+1"));
        // Left unconfirmed: every save stores the pending edits too.
        if (auto *l = dynamic_cast<TfmLDokFormDesc *>(w.get())) {
            // click() toggles, so the values expected below, reservation on and cash off, hold
            // because the built-in forms start with the opposite ones.
            l->cbMuudabBronni->click();
            l->frGridiColumn1->edWidth->setText(QStringLiteral("123"));
        } else {
            static_cast<TfmRDokFormDesc &>(*w).cbSularaha->click();
        }

        // Overwriting a common form is confirmed even for an administrator. In the company cases
        // nothing is asked, and an answer queued there would be left over and fail TearDown.
        if (c.place == TDescPlace::Common) boxes->answer(ui::mrOk);
        menu(*w).Salvesta1->trigger();
        if (c.place == TDescPlace::Common) {
            EXPECT_EQ(boxes->last().text, QStringLiteral("Kirjutame keskbaasi vormi üle?"));
        }
        EXPECT_FALSE(w->Modified);
        EXPECT_EQ(changedNotices, 1);

        auto stored = storedForm(c.place, id, c.klass);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->Caption, QStringLiteral("Uus tiitel"));
        EXPECT_EQ(stored->Controls[0]->Label, QStringLiteral("Muudetud"));
        EXPECT_EQ(stored->FindVariable(QStringLiteral("UUS_MUUTUJA1"))->CalcFormula, QStringLiteral("1+1"));
        if (c.klass == 2) {
            const auto &l = static_cast<LDokForm &>(*stored);
            EXPECT_TRUE(l.MuudabBronni);
            EXPECT_EQ(l.Grids[0]->Columns[0]->Width, 123);
        } else {
            EXPECT_FALSE(static_cast<RDokForm &>(*stored).Sularaha);
        }

        auto again = OpenScreenFormDesigner(own, id, c.klass);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->edCaption->text(), QStringLiteral("Uus tiitel"));
        // A list line is field name, label and system name parted by tabs, so the label stands
        // between two of them.
        EXPECT_TRUE(again->lbFieldNames->item(0)->text().contains(QStringLiteral("\tMuudetud\t")));
        EXPECT_TRUE(again->FormCloseQuery()) << "a form just read closes without a question";
    }
    // Salvesta writes back to the row the form was opened from, so the chooser has no part in it.
    EXPECT_TRUE(chooserCalls.isEmpty());
}

TEST_F(ScreenForms, YesToTheCloseQuestionSavesAFormOfTheCompanyIntoItsRow)
{
    const qint32 id = insertForm(TDescPlace::Company, 1, QStringLiteral("Kassa"));
    auto w = OpenScreenFormDesigner(2, id, 1);
    ASSERT_TRUE(w);
    relabelFirstField(*w, QStringLiteral("Suletud"));

    // One answer is enough: the window knows its row, so Yes saves there without asking for a
    // place.
    boxes->answer(ui::mrYes);
    EXPECT_TRUE(w->FormCloseQuery());
    EXPECT_EQ(
        boxes->last().text, QStringLiteral("Hetkel nähtavat kirjeldust on muudetud.\n Kas salvestame?"));
    EXPECT_EQ(storedForm(TDescPlace::Company, id, 1)->Controls[0]->Label, QStringLiteral("Suletud"));
}

// Each case breaks the save at a different point. The window must keep its old row, company and
// Modified flag, so the user can try again without losing the edits.
TEST_F(ScreenForms, AFailedSaveIsShownAndLeavesTheWindowWhereItWas)
{
    struct Case {
        const char *what;
        std::function<void(TfmDokFormDesc &)> save;
        QString shown;
    };
    const std::vector<Case> cases {
        { "chosen row gone",
            [this](TfmDokFormDesc &w) {
                // No row has this id, so the save gets a target from the chooser and then fails to
                // find it.
                chosen = 999999;
                boxes->answer(ui::mrOk);
                menu(w).Firmaamdmebaasi1->trigger();
            },
            QStringLiteral("Viga: Ei leia sobivat kirjeldust andmebaasis") },
        { "name too long for the column",
            [this](TfmDokFormDesc &w) {
                // 150 characters do not fit the name column, so here the error comes from the
                // database write itself.
                w.edName->setText(QString(150, QLatin1Char('N')));
                boxes->answer(ui::mrYes).answer(ui::mrOk); // the name differs from the stored one: overwrite
                menu(w).Salvesta1->trigger();
            },
            QStringLiteral("Kirjelduse salvestamine andmebaasi") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new row for each case keeps one case from leaning on what another did.
        const qint32 id = insertForm(TDescPlace::Company, 2, QStringLiteral("Ost"));
        auto w = OpenScreenFormDesigner(2, id, 2);
        ASSERT_TRUE(w);
        relabelFirstField(*w, QStringLiteral("Kaotamata"));
        // Cleared after the preparation, so the messages checked below come from the save alone.
        boxes->clearShown();
        changedNotices = 0;

        c.save(*w);
        ASSERT_FALSE(boxes->messages().empty());
        // The last message is checked, not the first, because the long name raises a question
        // before its error.
        EXPECT_EQ(boxes->messages().back().kind, ui::mtError);
        EXPECT_TRUE(boxes->messages().back().text.contains(c.shown))
            << boxes->messages().back().text.toStdString();
        // If the keeper had already moved to the new target, the next plain Salvesta would go to
        // the wrong row.
        EXPECT_EQ(w->Keeper->RecordId, id);
        EXPECT_EQ(w->Keeper->CompanyCode, QStringLiteral("SFRM"));
        EXPECT_TRUE(w->Modified);
        EXPECT_EQ(changedNotices, 0);
        EXPECT_NE(storedForm(TDescPlace::Company, id, 2)->Controls[0]->Label, QStringLiteral("Kaotamata"));
    }
}

TEST_F(ScreenForms, ASecondWindowOnTheSameRowAsksBeforeOverwritingWhatTheFirstSaved)
{
    const qint32 id = insertForm(TDescPlace::Company, 2, QStringLiteral("Jagatud"));
    auto first = OpenScreenFormDesigner(2, id, 2);
    // Both windows load the row before either saves, so the second one holds a state that the
    // first save makes outdated.
    auto second = OpenScreenFormDesigner(2, id, 2);
    ASSERT_TRUE(first && second);

    first->edCaption->setText(QStringLiteral("Esimene"));
    menu(*first).Salvesta1->trigger();
    EXPECT_FALSE(first->Modified);

    second->edCaption->setText(QStringLiteral("Teine"));
    // No leaves the stored row alone and keeps the second window modified, which lets the same
    // edit be saved again below.
    boxes->answer(ui::mrNo);
    menu(*second).Salvesta1->trigger();
    EXPECT_TRUE(boxes->last().text.contains(QStringLiteral("Kirjeldust on pärast avamist mujal muudetud")));
    EXPECT_EQ(storedForm(TDescPlace::Company, id, 2)->Caption, QStringLiteral("Esimene"));
    EXPECT_TRUE(second->Modified);

    // The conflict was not settled by the No, so the second try asks once more, and Yes
    // overwrites.
    boxes->answer(ui::mrYes);
    menu(*second).Salvesta1->trigger();
    EXPECT_EQ(storedForm(TDescPlace::Company, id, 2)->Caption, QStringLiteral("Teine"));
    EXPECT_FALSE(second->Modified);

    // The first window's own save is now the stale one.
    first->edCaption->setText(QStringLiteral("Kolmas"));
    boxes->answer(ui::mrNo);
    menu(*first).Salvesta1->trigger();
    EXPECT_EQ(storedForm(TDescPlace::Company, id, 2)->Caption, QStringLiteral("Teine"));
}

// The transaction kind starts out linked to the common form. Yes moves the link to the new company
// row; No keeps it and brings up a notice that the new form has to be chosen by hand.
TEST_F(ScreenForms, SavingACommonFormAsTheCompanysOwnOffersToMoveTheTransactionKindsToIt)
{
    for (const bool move : { true, false }) {
        SCOPED_TRACE(move ? "moved" : "kept");
        const qint32 commonId = insertForm(TDescPlace::Common, 2, QStringLiteral("Üldine"));
        // Both passes write into the same company database, so each needs its own kind code.
        const QString kind = move ? QStringLiteral("SFM1") : QStringLiteral("SFM2");
        // EKR_VORMI_ID holds the form's id and EKR_OMA tells which database the id belongs to: 1
        // common, 2 the company.
        companySql(
            QStringLiteral("INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, EKR_VORMI_ID, "
                           "EKR_OMA) VALUES ('%1', 'Müük', 'ARVE', %2, 1)")
                .arg(kind)
                .arg(commonId));
        // The target row has a class but no name or content, like a place just made for the form
        // to be saved into.
        TDescValues empty;
        empty.DokKlass = 2;
        chosen = TDescStorage().InsertRow(TDescKind::ScreenForm, TDescPlace::Company, empty);
        chooserCalls.clear();

        auto w = OpenScreenFormDesigner(1, commonId, 2);
        ASSERT_TRUE(w);
        relabelFirstField(*w, QStringLiteral("Oma"));
        boxes->clearShown();
        boxes->answer(move ? ui::mrYes : ui::mrNo);
        // The notice appears only after a No, so its OK is queued only for that pass.
        if (!move) boxes->answer(ui::mrOk);
        menu(*w).Firmaamdmebaasi1->trigger();

        EXPECT_EQ(chooserCalls, QStringList { "2/2" });
        EXPECT_TRUE(boxes->messages().front().text.contains(QStringLiteral("Seotud tehinguliigid:")));
        EXPECT_EQ(boxes->messages().size(), move ? 1u : 2u);
        if (!move) {
            EXPECT_EQ(boxes->last().text,
                QStringLiteral("Uude kohta salvestatud vormide kasutuselevõtt ei toimu "
                               "automaatselt. \nVali vajalike tehinguliikide juures uus "
                               "vorm käsitsi!"));
        }
        // After a successful save under another row the window belongs to that row, and a later
        // Salvesta would write there.
        EXPECT_EQ(w->Keeper->RecordId, *chosen);
        EXPECT_EQ(w->Keeper->CompanyCode, QStringLiteral("SFRM"));
        EXPECT_EQ(storedForm(TDescPlace::Company, *chosen, 2)->Controls[0]->Label, QStringLiteral("Oma"));
        // The common form was just the source, so its label must be unchanged.
        EXPECT_NE(storedForm(TDescPlace::Common, commonId, 2)->Controls[0]->Label, QStringLiteral("Oma"));
        const QVariantList link = rows(
            QStringLiteral("SELECT EKR_VORMI_ID, EKR_OMA FROM TEH_LIIK WHERE TEH_LIIK_KOOD = '%1'").arg(kind))
                                      .value(0);
        // The outer parentheses are needed: the preprocessor would otherwise split the macro's
        // arguments at the commas inside the braces. Moved gives the chosen id with 2, kept the
        // common id with 1.
        EXPECT_EQ(link, (move ? QVariantList { *chosen, 2 } : QVariantList { commonId, 1 }));
    }
}

TEST_F(ScreenForms, SaveAsWritesTheRowTheUserPicksInTheScreenFormChooser)
{
    // With the link emptied the save falls back to the real chooser dialog, which the other tests
    // bypass.
    ScreenFormDesignerLinks().ChooseRow = nullptr;
    const qint32 source = insertForm(TDescPlace::Company, 1, QStringLiteral("Allikas"));
    const qint32 target = insertForm(TDescPlace::Company, 1, QStringLiteral("Sihtkoht"));
    insertForm(TDescPlace::Company, 2, QStringLiteral("Sihtkoht")); // another class: not listed
    auto w = OpenScreenFormDesigner(2, source, 1);
    ASSERT_TRUE(w);
    // The form takes the target's name before saving, so the name typed, the name searched for and
    // the row written all agree.
    w->edName->setText(QStringLiteral("Sihtkoht"));
    relabelFirstField(*w, QStringLiteral("Valitud"));

    // Queued before the trigger because the dialog blocks until it is closed; the handler runs
    // while it is open and plays the user.
    boxes->answerModal([](QDialog &d) {
        auto &chooser = dynamic_cast<TfmValiEkrVorm &>(d);
        EXPECT_EQ(chooser.DokKlass, 1);
        chooser.edNimi->setText(QStringLiteral("Sihtkoht"));
        // The search must leave just the cash form. Were the warehouse row of the same name listed
        // too, OK could pick the wrong one.
        chooser.btOtsiClick();
        chooser.btOkClick();
    });
    boxes->answer(ui::mrOk); // the forms of the company's kinds do not follow
    menu(*w).Firmaamdmebaasi1->trigger();

    EXPECT_EQ(w->Keeper->RecordId, target);
    EXPECT_EQ(storedForm(TDescPlace::Company, target, 1)->Controls[0]->Label, QStringLiteral("Valitud"));
    EXPECT_NE(storedForm(TDescPlace::Company, source, 1)->Controls[0]->Label, QStringLiteral("Valitud"));
}

// Every command here ends in a box, and afterwards the window must still be modified and the
// common row unchanged.
TEST_F(ScreenForms, CommandsThatCannotSaveSayWhyAndSaveNothing)
{
    const qint32 commonId = insertForm(TDescPlace::Common, 1, QStringLiteral("Kesk"));
    const QString refused
        = QStringLiteral("Keskbaasi salvestamine keelatud.\nKasuta \"Salvesta nimega\" menüüvalikut");
    struct Case {
        const char *what;
        std::function<void(TfmDokFormDesc &)> command;
        QString shown;
    };
    const std::vector<Case> cases {
        { "Salvesta of a common form by a user",
            [this](TfmDokFormDesc &w) {
                // The right is taken away after the window has opened, so what is tested is the
                // check made by the command.
                dm->UserIsAdmin = false;
                menu(w).Salvesta1->trigger();
            },
            refused },
        { "into the common database by a user",
            [this](TfmDokFormDesc &w) {
                dm->UserIsAdmin = false;
                menu(w).ldisesseandmebaasi1->trigger();
            },
            refused },
        { "Salvesta without a place",
            [](TfmDokFormDesc &w) {
                // An emptied keeper has neither row nor file, so Salvesta has nowhere to write.
                w.Keeper->Clear();
                menu(w).Salvesta1->trigger();
            },
            QStringLiteral("Ei tea kuhu salvestada.\nKasuta \"Salvesta nimega\" menüüvalikut") },
        { "an unknown target", [](TfmDokFormDesc &w) { static_cast<TfmRDokFormDescTP &>(w).SaveAs(true, 4); },
            QStringLiteral("Ootamatu iKuhu väärtus") },
        { "the administrator cancels",
            [this](TfmDokFormDesc &w) {
                boxes->answer(ui::mrCancel);
                menu(w).Salvesta1->trigger();
            },
            QStringLiteral("Kirjutame keskbaasi vormi üle?") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases switch the right off, so it is restored before each window opens.
        dm->UserIsAdmin = true;
        auto w = OpenScreenFormDesigner(1, commonId, 1);
        ASSERT_TRUE(w);
        w->edCaption->setText(QStringLiteral("Ei tohi"));
        boxes->clearShown();
        // The refusals need an OK to close their box. The cancel case queues its own answer, and
        // an extra OK would remain unused.
        if (c.shown != QStringLiteral("Kirjutame keskbaasi vormi üle?")) boxes->answer(ui::mrOk);
        try {
            c.command(*w);
        } catch (const std::exception &e) {
            // SaveAs is called directly in one case, not through a menu action, so its exception
            // arrives here and is turned into a box like the others.
            ui::showException(e);
        }
        EXPECT_EQ(boxes->last().text, c.shown);
        EXPECT_TRUE(w->Modified);
        EXPECT_NE(storedForm(TDescPlace::Common, commonId, 1)->Caption, QStringLiteral("Ei tohi"));
    }
    // Checked after the loop, since one notice from any of the cases would be an error.
    EXPECT_EQ(changedNotices, 0);
}

TEST_F(ScreenForms, OnlyAReadableFormOfACashOrWarehouseClassOpensAWindow)
{
    // One version above what the program writes is enough to be refused.
    const qint32 newer = insertForm(TDescPlace::Company, 1, QStringLiteral("Uuem"), kFormDescVersion + 1);
    const qint32 warehouse = insertForm(TDescPlace::Company, 2, QStringLiteral("Ladu"));
    struct Case {
        const char *what;
        int own, id, klass;
        QString shown; // empty: no box
    };
    const std::vector<Case> cases {
        { "missing row", 2, 999999, 1, QStringLiteral("Ei leia sobivat kirjeldust andmebaasis") },
        { "a warehouse row asked as cash", 2, warehouse, 1,
            QStringLiteral("Ei leia sobivat kirjeldust andmebaasis") },
        { "newer format", 2, newer, 1,
            QStringLiteral("Vormikirjelduse formaat on uuem kui kasutatav programm") },
        { "a class without screen forms", 2, warehouse, 3, QString() },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        boxes->clearShown();
        // A class without screen forms is turned down silently, so no answer may be queued for it.
        if (!c.shown.isEmpty()) boxes->answer(ui::mrOk);
        // A refusal shows as an empty window pointer; callers have to test it before use.
        EXPECT_FALSE(OpenScreenFormDesigner(c.own, c.id, c.klass));
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(boxes->shown().empty());
        } else {
            EXPECT_EQ(boxes->last().text, c.shown);
        }
    }
}
