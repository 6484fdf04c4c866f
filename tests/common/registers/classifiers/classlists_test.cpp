/*
 * Drives the company and general class lists for cash flow, fixed assets and equity through their
 * own widgets: a test fills the search edits, clicks a button, and compares the rows shown, the
 * dialog texts and the stored table contents. The windows and message boxes are modal, so their
 * handlers and answers are queued before the click that opens them. Company lists run in
 * dm->trBaasAndmed and the general lists opened here in dm->Accounts->trValiKonto; adding a class
 * reads from the second and writes through the first. Tests that change class rows call reopen
 * with a name of their own before they make a list.
 */
#include "common/dbcore/accounts.h"
#include "common/dbcore/eelistused.h"
#include "common/dbcore/finance.h"
#include "common/registers/classifiers.h"
#include "common/registers/registerlinks.h"
#include "common/shell/baaskoodnimi.h"
#include "common/shell/inifiles.h"
#include "common/shell/owncontrols.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "tests/common/registers/classifiers/classifiersuite.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace
{

class ClassLists : public ClassifierSuite
{
};

// The general list that the company list's "&Lisa" opens: it comes with the
// company list's search texts and no rows; the script searches it for the
// code and takes the row.
template <class General> void pickGeneral(General &general, const QString &code, QStringList *seen)
{
    // The texts are read before they are overwritten below, since they show what the company list
    // handed over. Active() goes in as "0" or "1" so that one list comparison covers both. Callers
    // that don't check this pass null.
    if (seen)
        *seen << general.edID->text() << general.edNimi->text()
              << QString::number(general.GetDataSet()->Active());
    // The name that came from the company list is cleared, so the code alone decides which row is
    // found.
    general.edID->setText(code);
    general.edNimi->clear();
    // The order matters: the list arrives without rows, so OK has a row to take only after the
    // search has run.
    general.btOtsi->click();
    general.btOk->click();
}

} // namespace

// --- the company role rule -----------------------------------------------------------------------

TEST_F(ClassLists, OnlyTheCompanyAdministratorExportsChangesAndDeletesClasses)
{
    using Make = std::function<TfmKlassifListBaas *(bool registerMode, int readOnly)>;
    // The three lists are different types, so each caption is paired with a factory that returns
    // the common base. The loops below can then put them through the same checks: 3 lists, 3
    // roles, 2 modes and 2 read-only levels make 36 combinations.
    const struct {
        const char *caption;
        Make make;
    } lists[] = {
        { "Rahavoo klassifikaatorid",
            [this](bool r, int ro) {
                return TfmListBaas::NewList<TfmRVKlassListFirma>(nullptr, &dm->trBaasAndmed, r, ro);
            } },
        { "Põhivara klassifikaatorid",
            [this](bool r, int ro) {
                return TfmListBaas::NewList<TfmPVKlassListFirma>(nullptr, &dm->trBaasAndmed, r, ro);
            } },
        { "Omakapitali klassifikaatorid",
            [this](bool r, int ro) {
                return TfmListBaas::NewList<TfmOmaKapitKlassListFirma>(nullptr, &dm->trBaasAndmed, r, ro);
            } },
    };
    for (const auto &l : lists) {
        // The trailing blanks are part of the test: "ADMINN " must count as the administrator just
        // as "ADMINN" does, because the role is compared after trimming.
        for (const char *role : { "ADMINN", "ACCOUNTANT ", "ADMINN " }) {
            // The role is set before the list is made, because the buttons are checked straight
            // after construction.
            dm->CompanyRole = QString::fromLatin1(role);
            const bool admin = dm->CompanyRole.trimmed() == QLatin1String("ADMINN");
            for (bool registerMode : { true, false }) {
                for (int readOnly : { 0, 1 }) {
                    // The factory hands over a bare pointer; the unique_ptr owns it and destroys
                    // the list before the next combination starts.
                    std::unique_ptr<TfmKlassifListBaas> list(l.make(registerMode, readOnly));
                    const std::string where = std::string(l.caption) + " " + role + " register "
                        + std::to_string(registerMode) + " read-only " + std::to_string(readOnly);
                    EXPECT_EQ(list->windowTitle(), QString::fromUtf8(l.caption)) << where;
                    EXPECT_TRUE(list->IsFirmaList) << where;
                    // isHidden is asked and not isVisible: a child of a window that is not on
                    // screen is never visible, whatever the role rule decided.
                    EXPECT_EQ(!list->btEkspordi->isHidden(), admin) << where;
                    EXPECT_EQ(list->btEkspordi->isEnabled(), admin) << where;
                    for (QPushButton *b : { list->btMuuda, list->btKustuta }) {
                        // Changing and deleting need both conditions. An administrator at
                        // read-only 1 loses the buttons, and so does an accountant at read-only 0.
                        EXPECT_EQ(!b->isHidden(), admin && readOnly == 0)
                            << where << b->objectName().toStdString();
                        EXPECT_EQ(b->isEnabled(), admin && readOnly == 0)
                            << where << b->objectName().toStdString();
                    }
                    // Adding depends on the read-only level alone, so an accountant at level 0
                    // keeps this button while change and delete are gone.
                    EXPECT_EQ(!list->btLias->isHidden(), readOnly == 0) << where;
                    EXPECT_FALSE(list->btPrint->isHidden()) << where;
                    // A later change of the read-only level keeps the rule.
                    list->SetReadOnly(1 - readOnly);
                    // The level is now the opposite of readOnly. A list made with 1 has just
                    // become writable, so an administrator must get the change button back, and
                    // one made with 0 must lose it.
                    EXPECT_EQ(!list->btMuuda->isHidden(), admin && readOnly == 1) << where;
                }
            }
        }
    }
}

// --- searching ------------------------------------------------------------------------------------

TEST_F(ClassLists, CodesAreSearchedExactlyOrByACaseBlindPrefixAsEachListSays)
{
    auto cashFlow = make<TfmRVKlassListFirma>(nullptr, &dm->trBaasAndmed, false, 0);
    auto assets = make<TfmPVKlassListFirma>(nullptr, &dm->trBaasAndmed, false, 0);
    auto equity = make<TfmOmaKapitKlassListFirma>(nullptr, &dm->trBaasAndmed, false, 0);
    // The lists differ in how they match a code. Cash flow "1" does not find 10, and fixed asset
    // "h1" does not find H1, but equity "ab" finds AB, AB1 and ab2. Equity codes are also trimmed
    // first, so " Ab2 " finds ab2. The name made of quotes must find nothing, which shows that it
    // is matched as plain text.
    const struct {
        TfmKlassifListBaas *list;
        const char *code, *name;
        // Rows are expected in an order where capitals come before small letters: AB, AB1, ab2,
        // and X10 before x1.
        QStringList expected;
        // The code of the current row after the search, empty when nothing was found. An exact
        // match wins over the first row: "x1 " finds X10 and x1 and stands on x1. Without one, as
        // for "a", it is the first row, AB.
        const char *standsOn;
    } cases[] = {
        { cashFlow.get(), "10", "", { QStringLiteral("10") }, "10" },
        { cashFlow.get(), "1", "", {}, "" },
        { assets.get(), "h1", "", {}, "" },
        { assets.get(), "H1", "", { QStringLiteral("H1") }, "H1" },
        { assets.get(), "", "VANA", { QStringLiteral("H1") }, "H1" },
        { equity.get(), "ab", "", { QStringLiteral("AB"), QStringLiteral("AB1"), QStringLiteral("ab2") },
            "AB" },
        { equity.get(), " Ab2 ", "", { QStringLiteral("ab2") }, "ab2" },
        { equity.get(), "ab1", "", { QStringLiteral("AB1") }, "AB1" },
        { equity.get(), "x1 ", "", { QStringLiteral("X10"), QStringLiteral("x1") }, "x1" },
        { equity.get(), "a", "", { QStringLiteral("AB"), QStringLiteral("AB1"), QStringLiteral("ab2") },
            "AB" },
        // A name of blanks searches for the blanks themselves.
        { equity.get(), "", "  ", { QStringLiteral("X") }, "X" },
        { equity.get(), "", "' or ''='", {}, "" },
    };
    for (const auto &c : cases) {
        // Both edits are written for each case, because the cases share their lists and would
        // otherwise inherit the previous text.
        c.list->edID->setText(QString::fromUtf8(c.code));
        c.list->edNimi->setText(QString::fromUtf8(c.name));
        c.list->btOtsi->click();
        // Column 0 alone gives the bare codes; without a column list, shown joins code and name,
        // as in "H1:Hooned".
        EXPECT_EQ(shown(*c.list, { 0 }), c.expected) << c.list->windowTitle().toStdString() << " " << c.code;
        EXPECT_EQ(current(*c.list), QString::fromUtf8(c.standsOn)) << c.code;
    }
    EXPECT_EQ(equity->DBGrid1->model()->columnCount(), 2);

    // The chosen code and name are trimmed; a name edit of blanks is searched as typed.
    equity->edID->setText(QStringLiteral("ab"));
    // The last case above left its quoted text in the name edit, and with it the search for "ab"
    // would find nothing.
    equity->edNimi->clear();
    equity->btOtsi->click();
    equity->SetSelectionConfirmed(true);
    equity->btOk->click();
    // The result comes from the stored row and not from the edit: "ab" was typed, "AB" is
    // returned.
    EXPECT_EQ(equity->ResultCode, QStringLiteral("AB"));
    EXPECT_EQ(equity->ResultName, QStringLiteral("Vana kapital"));
}

TEST_F(ClassLists, TheGeneralListsShowTheClassesOfTheirChartKind)
{
    // These lists run in the general transaction and get read-only level 1, unlike the company
    // lists above.
    auto assets = make<TfmPVKlassListYld>(nullptr, &dm->Accounts->trValiKonto, false, 1);
    auto equity = make<TfmOmaKapitKlassListYld>(nullptr, &dm->Accounts->trValiKonto, false, 1);
    EXPECT_EQ(assets->windowTitle(), QStringLiteral("Vali lisamiseks põhivara klassifikaator"));
    EXPECT_EQ(equity->windowTitle(), QStringLiteral("Vali lisamiseks omakapitali klassifikaator"));
    // The casts give both pointers one type, which a braced list in a range loop needs.
    for (TfmKlassifListBaas *list : { static_cast<TfmKlassifListBaas *>(assets.get()),
             static_cast<TfmKlassifListBaas *>(equity.get()) }) {
        EXPECT_FALSE(list->IsFirmaList);
        EXPECT_TRUE(list->btPrint->isHidden());
        EXPECT_TRUE(list->btEkspordi->isHidden());
        list->btOtsi->click();
    }
    EXPECT_EQ(shown(*assets), (QStringList { QStringLiteral("H1:Hooned"), QStringLiteral("M1:Maa") }));
    EXPECT_EQ(shown(*equity),
        (QStringList { QStringLiteral("AB:Aktsiakapital"), QStringLiteral("RE:Reservkapital") }));
    // Nobody set the chart kind on this list, so EE is what a search uses by default, and the rows
    // above belong to it.
    EXPECT_EQ(assets->KPlaanId, QStringLiteral("EE"));

    // The statement designer names the chart kind before the first search.
    auto state = make<TfmOmaKapitKlassListYld>(nullptr, &dm->Accounts->trValiKonto, false, 1);
    // The kind has to be set before btOtsi is clicked, because the search picks its rows by it:
    // under RIIK the equity list shows RK and neither AB nor RE.
    state->KPlaanId = QStringLiteral("RIIK");
    state->btOtsi->click();
    EXPECT_EQ(shown(*state), QStringList { QStringLiteral("RK:Riigi kapital") });
    auto stateAssets = make<TfmPVKlassListYld>(nullptr, &dm->Accounts->trValiKonto, false, 1);
    stateAssets->KPlaanId = QStringLiteral("RIIK");
    stateAssets->btOtsi->click();
    EXPECT_EQ(shown(*stateAssets), QStringList { QStringLiteral("R1:Riigi vara") });
}

// --- pick-to-add --------------------------------------------------------------------------------

TEST_F(ClassLists, ACashFlowClassIsAddedByCopyingAGeneralOneAndADuplicateIsRefused)
{
    reopen(QStringLiteral("RVA"));
    auto list = make<TfmRVKlassListFirma>(nullptr, &dm->trBaasAndmed, true, 0);
    ASSERT_TRUE(list->GetDataSet()->Active()); // the register searched at once
    db::Transaction &general = dm->Accounts->trValiKonto;
    // The add command must end a general transaction only if it began it, so the test has to start
    // with none running.
    ASSERT_FALSE(general.Active());

    // Cancelling the general list adds nothing; it came with the search texts and no rows.
    list->edNimi->setText(QStringLiteral("Invest"));
    QStringList seen;
    // The handler runs inside the click on btLias, while seen is still in scope, so capturing it
    // by reference is fine.
    expectModal<TfmRVKlassListYld>([&seen](TfmRVKlassListYld &g) {
        seen << g.edID->text() << g.edNimi->text() << QString::number(g.GetDataSet()->Active());
        EXPECT_TRUE(g.btLias->isHidden());
        g.btCancel->click();
    });
    list->btLias->click();
    EXPECT_EQ(seen, (QStringList { QString(), QStringLiteral("Invest"), QStringLiteral("0") }));
    // Class 10 is the company's only class before anything is added, and it must still be the only
    // one after the cancel.
    EXPECT_EQ(committed(QStringLiteral("select RVK_ID from RV_KLASS order by RVK_ID")),
        QStringList { QStringLiteral("10") });
    EXPECT_FALSE(general.Active());

    expectModal<TfmRVKlassListYld>(
        [](TfmRVKlassListYld &g) { pickGeneral(g, QStringLiteral("20"), nullptr); });
    list->btLias->click();
    EXPECT_EQ(committed(QStringLiteral("select RVK_ID, NIMI from RV_KLASS order by RVK_ID")),
        (QStringList { QStringLiteral("10:Äritegevus"), QStringLiteral("20:Investeerimine") }));
    // After the add, the list searches for the new code. "Invest" is dropped from the name edit,
    // and the one row shown is class 20.
    EXPECT_EQ(list->edID->text(), QStringLiteral("20"));
    EXPECT_TRUE(list->edNimi->text().isEmpty());
    EXPECT_EQ(shown(*list), QStringList { QStringLiteral("20:Investeerimine") });
    EXPECT_FALSE(general.Active()); // what the command started it ended

    // The company has class 10 already: the database refuses it, and what the
    // command opened is closed all the same.
    expectModal<TfmRVKlassListYld>(
        [](TfmRVKlassListYld &g) { pickGeneral(g, QStringLiteral("10"), nullptr); });
    // The answer is queued before the click because the error box opens while the add command is
    // still running.
    boxes->answer(ui::mrOk);
    list->btLias->click();
    // The count is exactly one because neither the cancelled add nor the successful one showed a
    // box.
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->messages().back().kind, ui::mtError);
    EXPECT_EQ(
        committed(QStringLiteral("select count(*) from RV_KLASS")), QStringList { QStringLiteral("2") });
    // A refused insert must not leave the dataset in insert state, or the half-made row would
    // still be pending at the next command.
    EXPECT_FALSE(db::IsEditing(list->GetDataSet()));
    EXPECT_FALSE(general.Active());

    // A general transaction that was running before is left running.
    general.StartTransaction();
    expectModal<TfmRVKlassListYld>([](TfmRVKlassListYld &g) { g.btCancel->click(); });
    list->btLias->click();
    // This is the counterpart of the checks above: here the test began the transaction, so the
    // command must leave it alone and the test ends it itself.
    EXPECT_TRUE(general.Active());
    general.Rollback();
}

TEST_F(ClassLists, AnEquityClassThatExistsIsOverwrittenOnlyWhenTheUserAgrees)
{
    reopen(QStringLiteral("OKA"));
    auto list = make<TfmOmaKapitKlassListFirma>(nullptr, &dm->trBaasAndmed, true, 0);
    // Searching for X first leaves AB out of the rows, so the test covers the path where the
    // existing class must be looked up and is not already loaded.
    list->edID->setText(QStringLiteral("X"));
    list->btOtsi->click();

    // AB is not among the rows shown: the list finds it by searching again.
    QStringList seen;
    expectModal<TfmOmaKapitKlassListYld>([&seen](TfmOmaKapitKlassListYld &g) {
        EXPECT_TRUE(g.ReadOnlyMode != 0);
        pickGeneral(g, QStringLiteral("AB"), &seen);
    });
    boxes->answer(ui::mrNo);
    list->btLias->click();
    // This time the code edit held the text, so X comes over and the name is empty; the cash flow
    // test checks the opposite case.
    EXPECT_EQ(seen, (QStringList { QStringLiteral("X"), QString(), QStringLiteral("0") }));
    // The question names the class as the company has it, 'Vana kapital', and not by the general
    // name 'Aktsiakapital' that would replace it.
    EXPECT_EQ(boxes->last().text,
        QStringLiteral("Omakapitali klassifikaator 'Vana kapital' on juba olemas.\nKas kirjutame üle?"));
    EXPECT_EQ(boxes->last().title, QStringLiteral("Omakapitali klassifikaatorid"));
    EXPECT_EQ(
        committed(QStringLiteral("select OMAKAPIT_NIMI from OMAKAPIT_KLASS where OMAKAPIT_KOOD = 'AB'")),
        QStringList { QStringLiteral("Vana kapital") });

    expectModal<TfmOmaKapitKlassListYld>(
        [](TfmOmaKapitKlassListYld &g) { pickGeneral(g, QStringLiteral("AB"), nullptr); });
    boxes->answer(ui::mrYes);
    list->btLias->click();
    // AB has taken the general name while its neighbour AB1 is untouched, so the overwrite went to
    // the exact code and not to the prefix. "starting with" respects case, so a code such as ab2
    // is not matched here.
    EXPECT_EQ(committed(QStringLiteral("select OMAKAPIT_KOOD, OMAKAPIT_NIMI from OMAKAPIT_KLASS "
                                       "where OMAKAPIT_KOOD starting with 'A' order by 1")),
        (QStringList { QStringLiteral("AB:Aktsiakapital"), QStringLiteral("AB1:Esimene") }));
    EXPECT_EQ(list->edID->text(), QStringLiteral("AB"));
    EXPECT_EQ(current(*list), QStringLiteral("AB"));

    // A class the company does not have is made.
    expectModal<TfmOmaKapitKlassListYld>(
        [](TfmOmaKapitKlassListYld &g) { pickGeneral(g, QStringLiteral("RE"), nullptr); });
    // No answer is queued, because a code the company lacks must be added without a question.
    list->btLias->click();
    EXPECT_EQ(
        committed(QStringLiteral("select OMAKAPIT_NIMI from OMAKAPIT_KLASS where OMAKAPIT_KOOD = 'RE'")),
        QStringList { QStringLiteral("Reservkapital") });
    EXPECT_EQ(shown(*list), QStringList { QStringLiteral("RE:Reservkapital") });
    // Saving must not leave the list without a transaction; the company one has to be running
    // after the adds.
    EXPECT_TRUE(dm->trBaasAndmed.Active());
}

TEST_F(ClassLists, AFixedAssetClassIsCopiedAndItsCodeStaysWhenItsNameIsEdited)
{
    reopen(QStringLiteral("PVA"));
    auto list = make<TfmPVKlassListFirma>(nullptr, &dm->trBaasAndmed, true, 0);
    expectModal<TfmPVKlassListYld>(
        [](TfmPVKlassListYld &g) { pickGeneral(g, QStringLiteral("H1"), nullptr); });
    // H1 is already there as 'Hooned vana', so the overwrite question comes and is answered yes.
    // M1 below is new and needs no answer.
    boxes->answer(ui::mrYes);
    list->btLias->click();
    EXPECT_EQ(boxes->last().text,
        QStringLiteral("Põhivara klassifikaator 'Hooned vana' on juba olemas.\nKas kirjutame üle?"));
    expectModal<TfmPVKlassListYld>(
        [](TfmPVKlassListYld &g) { pickGeneral(g, QStringLiteral("M1"), nullptr); });
    list->btLias->click();
    EXPECT_EQ(committed(QStringLiteral("select PVK_KOOD, PVK_NIMI from PV_KLASS order by 1")),
        (QStringList { QStringLiteral("H1:Hooned"), QStringLiteral("M1:Maa") }));

    // The edit form: the code shows and cannot be changed; OK saves the name.
    expectModal<TfmPVKlass>([](TfmPVKlass &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Põhivara klassifikaator"));
        EXPECT_EQ(f.edKood->text(), QStringLiteral("M1"));
        EXPECT_FALSE(f.edKood->isEnabled());
        f.edNimi->setText(QStringLiteral("Maa ja krundid"));
        f.btOk->click();
    });
    // No search is needed before this click: the add left the list standing on M1, which is the
    // row the form must open.
    list->btMuuda->click();
    EXPECT_EQ(committed(QStringLiteral("select PVK_NIMI from PV_KLASS where PVK_KOOD = 'M1'")),
        QStringList { QStringLiteral("Maa ja krundid") });

    // Cancel keeps the name; delete asks first.
    expectModal<TfmPVKlass>([](TfmPVKlass &f) {
        f.edNimi->setText(QStringLiteral("Ei jää"));
        f.btCancel->click();
    });
    list->btMuuda->click();
    boxes->answer(ui::mrYes);
    list->btKustuta->click();
    EXPECT_EQ(boxes->last().title, QStringLiteral("Kinnita"));
    // Delete acts on the current row, still M1, so H1 remains alone, with the name it got from the
    // overwrite.
    EXPECT_EQ(committed(QStringLiteral("select PVK_KOOD, PVK_NIMI from PV_KLASS order by 1")),
        QStringList { QStringLiteral("H1:Hooned") });
}

TEST_F(ClassLists, TheEditFormsOfCashFlowAndEquityClassesChangeOnlyTheName)
{
    reopen(QStringLiteral("EDT"));
    // A register list searches when it is made, and the company has the single class 10, so that
    // row is already current when btMuuda is clicked.
    auto cashFlow = make<TfmRVKlassListFirma>(nullptr, &dm->trBaasAndmed, true, 0);
    expectModal<TfmRVKlass>([](TfmRVKlass &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Rahavoo klassifikaator"));
        EXPECT_EQ(f.edID->text(), QStringLiteral("10"));
        EXPECT_FALSE(f.edID->isEnabled());
        f.edNimi->setText(QStringLiteral("Põhitegevus"));
        f.btOk->click();
    });
    cashFlow->btMuuda->click();
    EXPECT_EQ(committed(QStringLiteral("select RVK_ID, NIMI from RV_KLASS")),
        QStringList { QStringLiteral("10:Põhitegevus") });

    auto equity = make<TfmOmaKapitKlassListFirma>(nullptr, &dm->trBaasAndmed, true, 0);
    equity->edID->setText(QStringLiteral("ab1"));
    equity->btOtsi->click();
    // Equity classes are edited in a shared code-and-name form, where DBEdit2 holds the code,
    // DBEdit1 the name, and BitBtn1 saves.
    expectModal<TfmBaasKoodNimi>([](TfmBaasKoodNimi &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Omakapitali klassifikaatorid"));
        EXPECT_EQ(f.DBEdit2->text(), QStringLiteral("AB1"));
        // The code is blocked in three ways: the edit is disabled, read-only and cannot take the
        // focus.
        EXPECT_FALSE(f.DBEdit2->isEnabled());
        EXPECT_TRUE(f.DBEdit2->isReadOnly());
        EXPECT_EQ(f.DBEdit2->focusPolicy(), Qt::NoFocus);
        f.DBEdit1->setText(QStringLiteral("Esimene uus"));
        f.BitBtn1->click();
    });
    equity->btMuuda->click();
    EXPECT_EQ(committed(QStringLiteral("select OMAKAPIT_KOOD, OMAKAPIT_NIMI from OMAKAPIT_KLASS "
                                       "where OMAKAPIT_KOOD = 'AB1'")),
        QStringList { QStringLiteral("AB1:Esimene uus") });
}

// --- the chooser and the kept search --------------------------------------------------------------

TEST_F(ClassLists, TheCashFlowChooserSearchesDigitsAsTheNumberAndOtherTextAsTheName)
{
    // The hook must be empty at first, so that the check after InstallClassifierWindows proves
    // that the call filled it.
    ASSERT_FALSE(registers::Links().ChooseRVKlass);
    registers::InstallClassifierWindows();
    const auto &choose = registers::Links().ChooseRVKlass;
    ASSERT_TRUE(choose);

    QStringList seen;
    // Records the window as "code/name/rows". The reference cast throws if another kind of dialog
    // was opened. It has to run before the dialog is closed, while the search texts are still
    // there to read.
    const auto look = [&seen](QDialog &d) {
        auto &list = dynamic_cast<TfmRVKlassListFirma &>(d);
        seen << list.edID->text() + QLatin1Char('/') + list.edNimi->text() + QLatin1Char('/')
                + shown(list).join(QLatin1Char(','));
    };
    boxes->answerModal([&](QDialog &d) {
        look(d);
        dynamic_cast<TfmRVKlassListFirma &>(d).btOk->click();
    });
    // " 10 " is trimmed and, being digits, goes to the code edit, which gives "10//10:Äritegevus".
    // OK then returns the code of the row.
    EXPECT_EQ(choose(QStringLiteral(" 10 "), &dm->trBaasAndmed), QStringLiteral("10"));
    boxes->answerModal([&](QDialog &d) {
        look(d);
        d.reject();
    });
    // Text that is not a number goes to the name edit. It finds class 10 too, but a rejected
    // dialog returns an empty string whatever row was current.
    EXPECT_EQ(choose(QStringLiteral("tegevus"), &dm->trBaasAndmed), QString());
    boxes->answerModal([&](QDialog &d) {
        look(d);
        d.reject();
    });
    // With no text, both edits stay empty and no search runs, so the record is "//", without rows.
    choose(QString(), &dm->trBaasAndmed);
    EXPECT_EQ(seen,
        (QStringList { QStringLiteral("10//10:Äritegevus"), QStringLiteral("/tegevus/10:Äritegevus"),
            QStringLiteral("//") }));
    // The chooser leaves the shared dataset closed.
    EXPECT_FALSE(dm->Finance->quFRVKlass.Active());
    // The hook outlives the test, so it is emptied again; otherwise the first assertion would fail
    // on a repeated run.
    registers::Links().ChooseRVKlass = nullptr;
}

TEST_F(ClassLists, TheCompanyCashFlowSearchIsKeptOnlyWhileItsPreferenceIsTicked)
{
    TfmEelistused preferences;
    const QString file = GetIniFileName();
    for (bool keep : { false, true }) {
        // Ticking the box is enough: the form is never confirmed, yet the lists made below follow
        // the new setting.
        preferences.cbFirmaRahaVoog->setChecked(keep);
        {
            // The block destroys the first list before the next is made, so its code can only come
            // back from the kept search. Unticked, 99 must be lost; ticked, 10 must return.
            auto list = make<TfmRVKlassListFirma>(nullptr, &dm->trBaasAndmed, false, 0);
            list->edID->setText(keep ? QStringLiteral("10") : QStringLiteral("99"));
            list->btOtsi->click();
        }
        auto next = make<TfmRVKlassListFirma>(nullptr, &dm->trBaasAndmed, false, 0);
        EXPECT_EQ(next->edID->text(), keep ? QStringLiteral("10") : QString()) << keep;
        next->btPuhasta->click();
        EXPECT_TRUE(next->edID->text().isEmpty());
    }
    // btPuhasta emptied the edit in the last round but not the file: the kept code is still 10.
    EXPECT_EQ(
        TUTF8IniFile(file).ReadString(QStringLiteral("FIRMA_RV_OTSING"), QStringLiteral("NUMBER"), QString()),
        QStringLiteral("10"));
    // Removes the kept search so that later lists don't open with code 10 filled in.
    TUTF8IniFile(file).EraseSection(QStringLiteral("FIRMA_RV_OTSING"));
}
