/*
 * Drives the register windows, choosers and dialogs of the payroll as a user would: typing into
 * search edits, clicking buttons and accepting or rejecting modal windows. The fixture binds the
 * registers to one company transaction and installs the payroll choosers; lists made with NewList
 * run on that transaction. Modal windows are answered by functions queued with answerModal before
 * the call that opens them, since that call returns only once the window has closed. Results are
 * checked in the list's rows, in the edited fields and, after a commit, in the database. The last
 * tests use the company module, which brings a rule set of its own.
 */
#include "common/dbcore/maindata.h"
#include "common/shell/owncontrols.h"
#include "payroll/finder/otsijapalk.h"
#include "payroll/paydata/payregisters.h"
#include "payroll/paydata/payregistersfirma.h"
#include "payroll/paydata/toopalk.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/registers/palkregistrid.h"
#include "payroll/registers/palkvalijad.h"
#include "payroll/registers/paysettingsdlg.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace
{

class PayWindows : public companytest::CompanySuite<PayWindows>
{
public:
    static void makeCompanies()
    {
        // AB, ABC and ABCD begin alike so that a search by code has to tell an exact match from a
        // longer one. AB is inactive, which decides whether the filtered list can show it.
        addCompany({ .code = QStringLiteral("PWIN"),
            .file = QStringLiteral("pwin.fdb"),
            .seed = {
                QStringLiteral("INSERT INTO TOO_YHIKUD (TOO_YHIK_KOOD, TOO_YHIK_NIMI, TOO_YHIK_LYHEND, "
                               "TOO_YHIK_AKTIIVNE) "
                               "VALUES ('AB', 'Vana ühik', 'h', 0)"),
                QStringLiteral("INSERT INTO TOO_YHIKUD (TOO_YHIK_KOOD, TOO_YHIK_NIMI, TOO_YHIK_LYHEND) "
                               "VALUES ('ABC', 'Ühik', 'h')"),
                QStringLiteral("INSERT INTO TOO_YHIKUD (TOO_YHIK_KOOD, TOO_YHIK_NIMI, TOO_YHIK_LYHEND) "
                               "VALUES ('ABCD', 'Komplekt', 'kompl')"),
            } });
        // The codes mix upper and lower case, and one code and one name contain an apostrophe. The
        // doubled apostrophes are SQL for a single one, so the stored code is O'B. The kind ab2
        // pays its vacation as O'B, which the restricted search looks for.
        for (const char *sql : {
                 "INSERT INTO TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_KOOD, TOOTASU_LIIGID_NIMI) "
                 "VALUES ('AB1', 'Esimene tasu')",
                 "INSERT INTO TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_KOOD, TOOTASU_LIIGID_NIMI, "
                 "PUHKUSE_TASULIIK) "
                 "VALUES ('ab2', 'Teine tasu', 'O''B')",
                 "INSERT INTO TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_KOOD, TOOTASU_LIIGID_NIMI) "
                 "VALUES ('AB', 'Kolmas')",
                 "INSERT INTO TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_KOOD, TOOTASU_LIIGID_NIMI) "
                 "VALUES ('O''B', 'Jaan''s tasu')",
             })
            commonSql(QString::fromUtf8(sql));
    }

protected:
    // The registers are bound but not opened here. The choosers are installed last, when the base,
    // the rule set and the finder they may be called with all stand.
    void opened() override
    {
        boxes = std::make_unique<ui::ScriptedScope>();
        base = std::make_unique<TdmTooPalk>();
        tr = std::make_unique<db::Transaction>(&dm->dbFirma);
        base->BindRegisters(dm->dbMainData, dm->dbFirma, *tr);
        rules = std::make_unique<TPalgaRegistrid>(*dm, *base, *tr);
        finder = std::make_unique<TdmOtsijaPalk>(*dm);
        InstallPalgaValijad();
    }
    // The choosers are registered outside the fixture and would outlast it, so they are cleared
    // before the objects go. The rest is released in the reverse order of opened().
    void closing() override
    {
        finders::ClearChoosers();
        finder.reset();
        rules.reset();
        base.reset();
        tr.reset();
        boxes.reset();
    }
    ui::ScriptedUiService &script() { return **boxes; }

    // The codes of the list's rows and the current one.
    static std::pair<QStringList, QString> codes(TfmListBaas &list, const char *field)
    {
        // The row number and the code are taken before the walk, because walking the rows moves
        // the cursor of the list itself. The position is put back afterwards, so a test can call
        // this between two steps without disturbing the second. An empty list gives an empty code,
        // as there is no row to read.
        db::DataSet &ds = *list.GetDataSet();
        const int current = ds.RecNo();
        const QString here = ds.IsEmpty() ? QString() : ds.FieldByName(QLatin1String(field))->AsString();
        QStringList all;
        for (ds.First(); !ds.Eof(); ds.Next())
            all << ds.FieldByName(QLatin1String(field))->AsString();
        ds.setRecNo(current);
        return { all, here };
    }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmTooPalk> base;
    std::unique_ptr<db::Transaction> tr;
    std::unique_ptr<TPalgaRegistrid> rules;
    std::unique_ptr<TdmOtsijaPalk> finder;
};

TEST_F(PayWindows, PayKindSearchIsBoundAndStandsOnTheTypedCode)
{
    std::unique_ptr<TfmTooTasuLiigid> list(TfmListBaas::NewList<TfmTooTasuLiigid>(nullptr, tr.get(), 0));
    // A code is matched from its start without regard to case: "ab" finds AB, AB1 and ab2 and
    // stands on AB, the exact match. A name is matched anywhere in the text, so "tasu" finds three
    // kinds. Their order is by code with lower case last, which puts ab2 after O'B. The last case
    // is plain text to the search and finds nothing.
    const struct {
        const char *code, *name;
        QStringList rows;
        const char *current;
    } cases[] = {
        { "ab", "", { "AB", "AB1", "ab2" }, "AB" },
        { "ab1", "", { "AB1" }, "AB1" },
        { "a", "", { "AB", "AB1", "ab2" }, "AB" },
        { "", "tasu", { "AB1", "O'B", "ab2" }, "AB1" },
        { "O'B", "", { "O'B" }, "O'B" },
        { "", "Jaan's", { "O'B" }, "O'B" },
        { "x' OR 'a'='a", "", {}, "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.name);
        list->edKood->setText(QString::fromUtf8(c.code));
        list->edNimi->setText(QString::fromUtf8(c.name));
        list->RunQuery(true);
        const auto [rows, current] = codes(*list, "TOOTASU_LIIGID_KOOD");
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(current, QString::fromUtf8(c.current));
    }
    // Only the kinds whose vacation is paid as the kind are left.
    list->edKood->clear();
    // Both edits are emptied first, so that the restriction alone decides which rows are left.
    list->edNimi->clear();
    list->Restriction = QStringLiteral("O'B");
    list->RunQuery(true);
    EXPECT_EQ(codes(*list, "TOOTASU_LIIGID_KOOD").first, QStringList { QStringLiteral("ab2") });
}

TEST_F(PayWindows, TypedTextsOpenTheListAsTheyShould)
{
    int intKey = 0;
    QString name, extra1, extra2, extra3;
    // No pay kind has the code 12: the list searches it as a name.
    script().answerModal([](QDialog &dialog) {
        // The cast to a reference throws if another kind of window is opened, so it also checks
        // that the right list came up.
        auto &list = dynamic_cast<TfmTooTasuLiigid &>(dialog);
        EXPECT_EQ(list.edKood->text(), QString());
        EXPECT_EQ(list.edNimi->text(), QStringLiteral("12"));
        dialog.reject();
    });
    // The window was rejected, so the finder has to return an empty text and not the row the list
    // happened to stand on.
    EXPECT_EQ(finder->FindByKind(TdmOtsijaPalk::TooTasuLiik, QStringLiteral("12"), tr.get(), intKey, name,
                  true, false, extra1, extra2, extra3, nullptr, QString()),
        QString());

    // A work unit typed by its code is found among the inactive ones too.
    script().answerModal([](QDialog &dialog) {
        // The typed "ab" is exactly the code AB, but that unit is inactive. The list therefore has
        // to open without its filter, or the unit could not be shown.
        auto &list = dynamic_cast<TfmTooYhikud &>(dialog);
        EXPECT_FALSE(list.IsFiltered());
        EXPECT_EQ(list.GetTooYhikKood(), QStringLiteral("AB"));
        dialog.accept();
    });
    EXPECT_EQ(finder->SelectTooYhik(QStringLiteral("ab"), tr.get(), false, &name), QStringLiteral("AB"));
    EXPECT_EQ(name, QStringLiteral("Vana ühik"));
    // One that is active keeps the filter.
    script().answerModal([](QDialog &dialog) {
        EXPECT_TRUE(dynamic_cast<TfmTooYhikud &>(dialog).IsFiltered());
        dialog.accept();
    });
    EXPECT_EQ(finder->SelectTooYhik(QStringLiteral("abc"), tr.get(), false), QStringLiteral("ABC"));
    // An answer still waiting would mean that an expected window never opened and that the checks
    // inside its function never ran.
    EXPECT_EQ(script().pendingAnswers(), 0u);
}

TEST_F(PayWindows, WorkUnitsShowTheRetiredOnesAtOnceOnTheTypedCode)
{
    std::unique_ptr<TfmTooYhikud> list(TfmListBaas::NewList<TfmTooYhikud>(nullptr, tr.get(), 0));
    // The list starts with active units only; the searches below depend on it.
    ASSERT_TRUE(list->cbAinultAktiivsed->isChecked());
    list->edKood->setText(QStringLiteral("ab"));
    // The filter hides AB, so there is no exact match and the list stands on the first row that
    // begins with the typed text, ABC.
    list->RunQuery(true);
    EXPECT_EQ(codes(*list, "TOO_YHIK_KOOD"),
        std::pair(QStringList { QStringLiteral("ABC"), QStringLiteral("ABCD") }, QStringLiteral("ABC")));
    // Standing elsewhere, the switch still brings the list to the typed code.
    list->GetDataSet()->Last();
    // The click alone fetches the rows again; no RunQuery is called in between. The cursor was on
    // ABCD, yet it must end on AB, because the typed "ab" is now matched exactly.
    list->cbAinultAktiivsed->click();
    EXPECT_FALSE(list->IsFiltered());
    EXPECT_EQ(codes(*list, "TOO_YHIK_KOOD"),
        std::pair(QStringList { QStringLiteral("AB"), QStringLiteral("ABC"), QStringLiteral("ABCD") },
            QStringLiteral("AB")));
    // A new search keeps what the box shows.
    list->RunQuery(true);
    EXPECT_EQ(codes(*list, "TOO_YHIK_KOOD").first.size(), 3);
    list->cbAinultAktiivsed->click();
    EXPECT_TRUE(list->IsFiltered());
    EXPECT_EQ(codes(*list, "TOO_YHIK_KOOD"),
        std::pair(QStringList { QStringLiteral("ABC"), QStringLiteral("ABCD") }, QStringLiteral("ABC")));

    db::DataSet &units = *list->GetDataSet();
    // A new unit starts as active, otherwise the default filter would hide it as soon as it was
    // stored.
    units.Append();
    EXPECT_EQ(units.FieldByName(QStringLiteral("TOO_YHIK_AKTIIVNE"))->AsInteger(), 1);
    EXPECT_EQ(units.FieldByName(QStringLiteral("TOO_YHIK_LYHEND"))->DisplayLabel, QStringLiteral("Lühend"));
    units.Cancel();
}

// A product unit stands for a quantity of a work unit, chosen with the
// edit's button from the whole register, and cannot be kept without one.
TEST_F(PayWindows, ProductUnitTakesItsWorkUnitFromTheFinder)
{
    std::unique_ptr<TfmTooteYhikud> list(TfmListBaas::NewList<TfmTooteYhikud>(nullptr, tr.get(), 0));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Tooteühikud"));
    list->RunQuery(true);
    db::DataSet &products = *list->GetDataSet();
    products.Append();
    products.FieldByName(QStringLiteral("TOOTE_YHIK_KOOD"))->setAsString(QStringLiteral("KAST"));
    products.FieldByName(QStringLiteral("TOOTE_YHIK_NIMI"))->setAsString(QStringLiteral("Kast"));
    products.FieldByName(QStringLiteral("TOOTE_YHIK_LYHEND"))->setAsString(QStringLiteral("kst"));
    // The quantity is set as text with a decimal point. The column keeps four decimals, so 2.5
    // reads back as 2.5000 at the end.
    products.FieldByName(QStringLiteral("TOO_YHIKU_KOGUS"))->setAsString(QStringLiteral("2.5"));
    // Refused twice for different reasons: first the work unit is missing, then POLE is no known
    // unit. Both times the row must stay in the insert state, because the form below goes on with
    // the same unsaved row.
    EXPECT_ANY_THROW(products.Post());
    products.FieldByName(QStringLiteral("TOO_YHIK_KOOD"))->setAsString(QStringLiteral("POLE"));
    EXPECT_ANY_THROW(products.Post());
    ASSERT_EQ(products.State(), db::DataSetState::Insert);

    // GetEditFormClass gives a function that makes the form; the pointer takes ownership of the
    // result. The form is never shown, and its edit is found by object name, so renaming the
    // control breaks this lookup.
    std::unique_ptr<QDialog> form(list->GetEditFormClass()());
    auto *unit = form->findChild<TDBEditBtn *>(QStringLiteral("edTOO_YHIK_KOOD"));
    ASSERT_NE(unit, nullptr);
    script().answerModal([](QDialog &dialog) {
        auto &units = dynamic_cast<TfmTooYhikud &>(dialog);
        // The unknown code is searched as a name; the user clears it.
        EXPECT_EQ(units.edKood->text(), QString());
        EXPECT_EQ(units.edNimi->text(), QStringLiteral("POLE"));
        units.edNimi->clear();
        units.RunQuery(true);
        // The search without any text lists the units again, and the row that is current when the
        // window is accepted is the one handed back.
        ASSERT_TRUE(units.GetDataSet()->Locate(QStringLiteral("TOO_YHIK_KOOD"), QStringLiteral("ABC")));
        dialog.accept();
    });
    // Opens the unit list and returns after the function above has accepted it. The chosen code
    // must then stand in the product row's field, where it replaces POLE.
    unit->ClickButton();
    EXPECT_EQ(script().pendingAnswers(), 0u);
    EXPECT_EQ(products.FieldByName(QStringLiteral("TOO_YHIK_KOOD"))->AsString(), QStringLiteral("ABC"));
    // The third attempt on the same row succeeds now that the unit exists; the earlier refusals
    // must not have lost the other values.
    products.Post();
    form.reset();
    tr->CommitRetaining();
    EXPECT_EQ(value(QStringLiteral("SELECT TOO_YHIK_KOOD || ' ' || CAST(TOO_YHIKU_KOGUS AS VARCHAR(20)) "
                                   "FROM TOOTE_YHIKUD WHERE TOOTE_YHIK_KOOD = 'KAST'"))
                  .toString(),
        QStringLiteral("ABC 2.5000"));
}

TEST_F(PayWindows, NewValidityOfAConstantKeepsItsCode)
{
    std::unique_ptr<TfmPalgaKonstandid> list(TfmListBaas::NewList<TfmPalgaKonstandid>(nullptr, tr.get(), 0));
    list->RunQuery(true);
    ASSERT_TRUE(list->GetDataSet()->IsEmpty());
    // Nothing to take the code from: nothing happens.
    list->btKehtestaUusClick();
    EXPECT_TRUE(script().shown().empty());

    // The row below is written straight to the rule set's dataset and not through a window, so the
    // test makes sure that the transaction is running first.
    tr->ensureStarted();
    db::Query &constants = rules->quPalgaKonst;
    constants.Append();
    constants.FieldByName(QStringLiteral("KONST_SYSNIMI"))->setAsString(QStringLiteral("KUUPALK"));
    constants.FieldByName(QStringLiteral("KEHTIV_ALATES"))->setAsDate(QDate(2025, 1, 1));
    constants.FieldByName(QStringLiteral("VAARTUS"))->setAsFloat(1500);
    constants.FieldByName(QStringLiteral("KIRJELDUS"))->setAsString(QStringLiteral("Kuupalk"));
    constants.Post();
    // The list is not searched again after this. The button takes the code from the row just
    // posted.
    tr->CommitRetaining();

    script().answerModal([](QDialog &dialog) {
        auto &form = dynamic_cast<TfmPalgaKonstant &>(dialog);
        // The code is locked and the value is carried over, but the start date is empty and has to
        // be given. This keeps the new row under the same constant without repeating the date of
        // the old one.
        EXPECT_TRUE(form.edKood->isReadOnly());
        EXPECT_EQ(form.edKood->text(), QStringLiteral("KUUPALK"));
        EXPECT_EQ(form.edVaartus->Field()->AsFloat(), 1500);
        EXPECT_TRUE(form.edKehtivAlates->Field()->IsNull());
        form.edKehtivAlates->Field()->setAsDate(QDate(2026, 1, 1));
        form.edVaartus->Field()->setAsFloat(1600);
        dialog.accept();
    });
    list->btKehtestaUusClick();
    // Two rows show that the earlier validity stays and the new one is added beside it: 1500 from
    // 2025 and 1600 from 2026.
    EXPECT_EQ(rows(QStringLiteral("SELECT KEHTIV_ALATES, VAARTUS, KIRJELDUS FROM PALGA_KONST "
                                  "WHERE KONST_SYSNIMI = 'KUUPALK' ORDER BY KEHTIV_ALATES"))
                  .size(),
        2);
    // An ordinary edit leaves the code to change.
    script().answerModal([](QDialog &dialog) {
        // Guards against the lock staying on from the previous use of the form.
        EXPECT_FALSE(dynamic_cast<TfmPalgaKonstant &>(dialog).edKood->isReadOnly());
        dialog.reject();
    });
    // Opens the form for the list's current row; rejecting it leaves the row as it was.
    list->EditRecord();
    EXPECT_EQ(script().pendingAnswers(), 0u);
}

TEST_F(PayWindows, SettingsAskBeforeSavingEmptyValuesAndNeedAPayDay)
{
    // The second argument opens the dialog for editing when false and for reading only when true,
    // as further down.
    auto dialog = std::make_unique<TdlgPalkSetupParams>(nullptr, false);
    EXPECT_TRUE(dialog->_edPALGA_MAKSEAEG_PAEV->text().isEmpty());
    EXPECT_FALSE(dialog->cbKASUTA_MAKSEKORR_YLD_SELGITUS->isChecked());
    // The first click asks about the empty values and stops at Cancel. The second asks again, goes
    // on with Ok and then fails on the missing pay day. That makes three texts: the question twice
    // and the error once.
    script().answer(ui::mrCancel);
    dialog->btOkClick();
    script().answer(ui::mrOk);
    dialog->btOkClick();
    EXPECT_EQ(script().texts(),
        (QStringList { QStringLiteral("Osad parameetrid on väärtustamata, kas ikka soovite jätkata?"),
            QStringLiteral("Osad parameetrid on väärtustamata, kas ikka soovite jätkata?"),
            QStringLiteral("Palga makseaeg (päeva number) peab olema määratud ja suurem nullist") }));
    EXPECT_EQ(script().titles().last(), QStringLiteral("Viga"));
    // Even after the user agreed to go on, the missing pay day must keep the setting from being
    // stored.
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM SETUP_PARAMS WHERE PARAM_NAME = 'PALGA_MAKSEAEG_PAEVI'"))
            .toInt(),
        0);

    dialog->_edPALGA_MAKSEAEG_PAEV->setText(QStringLiteral("40"));
    // The other values are still empty, so the question comes up once more and needs its answer.
    // The day 40 is then accepted, as only numbers above zero are asked for.
    script().answer(ui::mrOk);
    dialog->btOkClick();
    EXPECT_EQ(value(QStringLiteral("SELECT PARAM_INT_VALUE FROM SETUP_PARAMS WHERE PARAM_NAME = "
                                   "'PALGA_MAKSEAEG_PAEVI'"))
                  .toInt(),
        40);
    dialog.reset();

    // A reader sees the values and saves nothing.
    std::unique_ptr<TdlgPalkSetupParams> reading(new TdlgPalkSetupParams(nullptr, true));
    // The stored day is shown although nothing can be changed, so the values are loaded in reading
    // mode too.
    EXPECT_EQ(reading->_edPALGA_MAKSEAEG_PAEV->text(), QStringLiteral("40"));
    EXPECT_FALSE(reading->btOk->isEnabled());
    EXPECT_TRUE(reading->_edPALGA_AK_TEH_LIIK->isReadOnly());
    EXPECT_FALSE(reading->cbKASUTA_MAKSEKORR_YLD_SELGITUS->isEnabled());
}

// The formula's menu puts a chosen constant in place of the selected one,
// and a chosen work unit after the ones listed.
TEST_F(PayWindows, FormulaFieldsTakeWhatIsChosen)
{
    // Two constants are needed, one that the formula already uses and one to replace it with.
    for (const char *code : { "A", "B" })
        companySql(
            QStringLiteral("INSERT INTO PALGA_KONST (PALGA_KONST_ID, KONST_SYSNIMI, KEHTIV_ALATES, VAARTUS, "
                           "VAL_KOOD) VALUES (GEN_ID(PALGA_KONST_ID_GEN, 1), '%1', '2026-01-01', 1, 'EUR')")
                .arg(QLatin1String(code)));
    // The formulas open with the package list and belong to a package, so a package has to be
    // posted before a formula can be added.
    rules->quPalgaPaketid.Open();
    rules->quPalgaPaketid.Append();
    rules->quPalgaPaketid.FieldByName(QStringLiteral("PALGA_PAKETID_NIMI"))
        ->setAsString(QStringLiteral("Valemid"));
    rules->quPalgaPaketid.Post();
    db::Query &formulas = rules->quPalgaValemid;
    formulas.Append();
    formulas.FieldByName(QStringLiteral("VALEM"))->setAsString(QStringLiteral("2*PALGA_MAAR_A"));
    formulas.FieldByName(QStringLiteral("SOBIVAD_TOOYHIKUD"))->setAsString(QStringLiteral("AB;X"));
    TfmPalgaPValem form(nullptr, &formulas);

    // Selects 12 characters from position 2, which is exactly PALGA_MAAR_A and leaves "2*"
    // outside. A wrong length would leave part of the old name in the formula.
    form.edValem->setSelection(2, 12);
    form.ShowMenuFor(form.edValem);
    script().answerModal([](QDialog &dialog) {
        auto &list = dynamic_cast<TfmPalgaKonstandid &>(dialog);
        // The list is searched by A, so the PALGA_MAAR_ in front has been taken off the selected
        // text. It is put back before the chosen code, which gives PALGA_MAAR_B.
        EXPECT_EQ(list.edKood->text(), QStringLiteral("A"));
        list.edKood->setText(QStringLiteral("B"));
        list.RunQuery(true);
        dialog.accept();
    });
    form.InsertPalgaMaar();
    EXPECT_EQ(formulas.FieldByName(QStringLiteral("VALEM"))->AsString(), QStringLiteral("2*PALGA_MAAR_B"));

    // The cursor goes to the end of "AB;X", and the chosen unit is added after it with a
    // semicolon. Accepting the window untouched takes the row it stands on, the active unit ABC.
    form.edSobivadTooyhikud->setCursorPosition(form.edSobivadTooyhikud->text().size());
    script().answerModal([](QDialog &dialog) { dialog.accept(); });
    form.ChooseTooYhik();
    EXPECT_EQ(
        formulas.FieldByName(QStringLiteral("SOBIVAD_TOOYHIKUD"))->AsString(), QStringLiteral("AB;X;ABC"));
    EXPECT_EQ(script().pendingAnswers(), 0u);
    // The formula was only needed as something to edit and lacks other values, so it is discarded
    // and not posted.
    formulas.Cancel();
    rules->quPalgaPaketid.Close();
}

// The company module carries the registers: its lists read the rule set
// and the company's own registers over the open company's connections.
TEST_F(PayWindows, CompanyModuleOpensTheRegisters)
{
    // The fixture's rule set goes first, because OpenPalgaRegistrid makes one for the company
    // module and dmPalgaRegistrid has to point to that one.
    rules.reset();
    TdmTooPalkFirma firma(*dm);
    TPalgaRegistrid &registers = OpenPalgaRegistrid(firma);
    EXPECT_EQ(dmPalgaRegistrid, &registers);
    // The rule set must share the module's own transaction, so that what the registers write and
    // what the module writes are committed together.
    EXPECT_EQ(&registers.GetTransaction(), &firma.trTooPalkFirma);
    EXPECT_TRUE(firma.quTooYhikud.Active());
    std::unique_ptr<TfmTooTasuLiigid> kinds(
        TfmListBaas::NewList<TfmTooTasuLiigid>(nullptr, &firma.GetTransaction(), 0));
    kinds->edKood->setText(QStringLiteral("ab1"));
    kinds->RunQuery(true);
    EXPECT_EQ(codes(*kinds, "TOOTASU_LIIGID_KOOD").first, QStringList { QStringLiteral("AB1") });
    // The list reads the registers' datasets, so it is closed before the next call replaces them.
    kinds.reset();
    // Opening again replaces them.
    EXPECT_EQ(&OpenPalgaRegistrid(firma), dmPalgaRegistrid);
    // Closing has to shut the company's registers and also end the transaction on the rule set,
    // which would otherwise stay open with the module.
    ClosePalgaRegistrid(firma);
    EXPECT_FALSE(firma.quTooYhikud.Active());
    EXPECT_FALSE(firma.trTooPalkYld.InTransaction());
}

TEST_F(PayWindows, APeriodChosenByTheFinderGivesItsDates)
{
    rules.reset();
    TdmTooPalkFirma firma(*dm);
    // Two periods are made so that the finder has something to choose between; only the later
    // one's number is kept, for the comparison below.
    ASSERT_GT(firma.UusPalgaPeriood(0, QDate(2026, 3, 1), QDate(2026, 3, 31)), 0);
    const int april = firma.UusPalgaPeriood(0, QDate(2026, 4, 1), QDate(2026, 4, 30));
    ASSERT_GT(april, 0);
    QString caption;
    // Captures by reference to bring the window's title out. The variable has to live until
    // SelectPalgaPeriood returns, since the function runs inside that call.
    script().answerModal([&](QDialog &dialog) {
        caption = dialog.windowTitle();
        dialog.accept();
    });
    QString name;
    QDate start, end;
    // The list stands on the newest period first.
    const QString chosen
        = finder->SelectPalgaPeriood(QString(), &firma.GetTransaction(), &name, &start, &end);
    EXPECT_EQ(caption, QStringLiteral("Palgaperioodid"));
    // The finder returns the period's number as text, while the name and both dates come back
    // through the pointers. The name is made of the two dates, day first, joined by a hyphen.
    EXPECT_EQ(chosen, QString::number(april));
    EXPECT_EQ(name, QStringLiteral("01.04.2026-30.04.2026"));
    EXPECT_EQ(start, QDate(2026, 4, 1));
    EXPECT_EQ(end, QDate(2026, 4, 30));
}

} // namespace
