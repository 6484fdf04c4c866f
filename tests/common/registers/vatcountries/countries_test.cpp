/*
 * Drives the country list, the country chooser and the car list with its edit form through their
 * real widgets, then checks what they show, return and store. Dialogs here are modal and block
 * their caller, so a test first queues a callback with boxes->answerModal and then makes the click
 * or call that opens the window; the callback plays the user. Results are read back with SQL or
 * from the caches after the windows have closed. The car tests also rely on process-wide link
 * hooks, which the fixture clears between tests.
 */
#include "common/dbcore/finance.h"
#include "common/dbcore/referencecaches.h"
#include "common/dbcore/tradelookups.h"
#include "common/finders/otsija.h"
#include "common/registers/countries.h"
#include "common/registers/programmodules.h"
#include "common/registers/registerlinks.h"
#include "common/registers/simplelists.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/owncontrols.h"
#include "common/shell/smalldialogs.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/scopeguard.h"
#include "tests/common/registers/vatcountries/vatcountriessuite.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace vatcountriestest
{
namespace
{

// Shared by both groups of tests: the lists are built here, while the hooks and car rows a test
// leaves behind are removed in TearDown.
class CountryAndCarWindows : public VatCountries
{
protected:
    void TearDown() override
    {
        // The hooks outlive a test. LookupField, for one, may hold a lambda that refers to a local
        // string list of the test body, so a call after that test would reach a dead object.
        registers::Links().SoiduAutodEdit = {};
        registers::Links().LookupField = {};
        registers::Links().FindPartnerAllkonto = {};
        registers::Links().GetPartnerName = {};
        // The car tests compare the whole table and one inserts a fixed id, 201, so a leftover row
        // would break the next run.
        companySql(QStringLiteral("DELETE FROM SOIDUAUTOD"));
        VatCountries::TearDown();
    }
    // The list has no parent widget, so the returned pointer is its owner. It reads through the
    // shared trMaksustamine transaction, the one the chooser test later expects to be inactive.
    std::unique_ptr<TfmRiigid> countryList()
    {
        return std::unique_ptr<TfmRiigid>(
            TfmListBaas::NewList<TfmRiigid>(nullptr, &dm->TradeLookups->trMaksustamine, 1));
    }
    std::unique_ptr<TfmSoiduAutodList> carList()
    {
        // TearDown empties the links, so the windows are installed again with every list rather
        // than once for the suite.
        registers::InstallCountryWindows();
        return std::unique_ptr<TfmSoiduAutodList>(
            TfmListBaas::NewList<TfmSoiduAutodList>(nullptr, 0, true, &dm->trBaasAndmed));
    }
    // Gives one colon-joined string per car, sorted by registration mark. A column without a value
    // leaves an empty part, as in "AB123:2:Škoda Octavia::7", where no ALLKONTO_NR was set.
    QStringList cars() const
    {
        return committed(
            QStringLiteral("select REGISTRIMARK, KASUTUSOTSTARVE, MARK_MUDEL, ALLKONTO_NR, AKG_ID "
                           "from SOIDUAUTOD order by REGISTRIMARK"));
    }
};

// --- countries ----------------------------------------------------------------------------------

TEST_F(CountryAndCarWindows, CountriesAreFoundByTheExactCodeOrEitherName)
{
    auto list = countryList();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Riigid"));
    // Under the fixture's default role rows may be added, printed and exported from here, but the
    // change and delete buttons stay hidden.
    EXPECT_FALSE(list->btLias->isHidden());
    EXPECT_TRUE(list->btMuuda->isHidden());
    EXPECT_TRUE(list->btKustuta->isHidden());
    EXPECT_FALSE(list->btPrint->isHidden());
    EXPECT_FALSE(list->btEkspordi->isHidden());

    // The code is trimmed, compared without regard to case and must match whole; a name matches on
    // any part of either name. Thus "an" finds DE through Germany and FI through Finland. Both
    // filters must hold together, so "fi" with "norra" finds nothing. A quote in the text is
    // searched for literally, and a code of 16 letters just gives an empty result.
    const struct {
        const char *code, *name;
        QStringList expected;
    } cases[] = {
        { "", "", { "DE", "EE", "FI", "LV", "NO" } },
        { " lv ", "", { "LV" } },
        { "l", "", {} }, // the whole code only
        { "", "land", { "FI" } }, // the English name
        { "", "SOOME", { "FI" } },
        { "", "an", { "DE", "FI" } },
        { "", "saksa", { "DE" } },
        { "fi", "norra", {} },
        { "", "x' or '1'='1", {} },
        { "ABCDEFGHIJKLMNOP", "", {} },
    };
    for (const auto &c : cases) {
        list->edKood->setText(QString::fromUtf8(c.code));
        list->edNimi->setText(QString::fromUtf8(c.name));
        list->btOtsi->click();
        EXPECT_EQ(shown(list->GetDataSet(), { "RIIGI_KOOD" }), c.expected) << c.code << "/" << c.name;
    }
    // Even the overlong code and the quoted text must pass without a message box.
    EXPECT_TRUE(boxes->shown().empty());

    // The grid in the register's order, the flags as words.
    list->edKood->setText(QStringLiteral("no"));
    list->edNimi->clear();
    list->btOtsi->click();
    // Without a row number gridColumns gives the headings; mid(3) skips the code and the two
    // names.
    EXPECT_EQ(gridColumns(*list->DBGrid1).mid(3),
        (QStringList { QStringLiteral("On EU"), QStringLiteral("On SEPA"), QStringLiteral("On IBAN"),
            QStringLiteral("ISO_KOOD_3"), QStringLiteral("ISO_NUMBER_3") }));
    EXPECT_EQ(gridColumns(*list->DBGrid1, 0),
        (QStringList { QStringLiteral("NO"), QStringLiteral("Norra"), QStringLiteral("Norway"),
            QStringLiteral("Ei"), QStringLiteral("Jah"), QStringLiteral("Ei"), QStringLiteral("NOR"),
            QStringLiteral("578") }));

    // OK hands over the current row, here the only one left by the "no" filter: its code and its
    // Estonian name.
    list->btOk->click();
    EXPECT_EQ(list->ResultCode, QStringLiteral("NO"));
    EXPECT_EQ(list->ResultName, QStringLiteral("Norra"));

    // "&Puhasta" empties both edits; nothing is kept for the next list.
    list->edNimi->setText(QStringLiteral("x"));
    list->btPuhasta->click();
    EXPECT_TRUE(list->edKood->text().isEmpty());
    EXPECT_TRUE(list->edNimi->text().isEmpty());

    // The register is shared: only the administrator role may add to it.
    dm->dbMainData.setParam(QStringLiteral("sql_role_name"), QStringLiteral("ACCOUNTANT"));
    // A new list is built after the role has changed, because the button is checked on a window
    // opened under that role.
    EXPECT_TRUE(countryList()->btLias->isHidden());
}

TEST_F(CountryAndCarWindows, TheCountryChooserSearchesTheCodeFirstThenTheName)
{
    // Each row gives the typed text and the byCode flag, then the contents expected in the two
    // search edits once the chooser has opened, and the countries offered.
    const struct {
        const char *text;
        bool byCode;
        const char *code, *name;
        QStringList offered;
    } cases[] = {
        { "fi", true, "fi", "", { "FI" } },
        { "finland", true, "", "finland", { "FI" } }, // no such code: by name
        { "Läti", false, "", "Läti", { "LV" } }, // not digits: by name at once
        { "", false, "", "", { "DE", "EE", "FI", "LV", "NO" } },
    };
    for (const auto &c : cases) {
        QString code, name;
        QStringList offered;
        // Runs while the chooser is open. The edits and rows are copied out here because the
        // dialog is out of reach once ChooseRiik has returned.
        boxes->answerModal([&](QDialog &d) {
            auto &list = dynamic_cast<TfmRiigid &>(d);
            code = list.edKood->text();
            name = list.edNimi->text();
            offered = shown(list.GetDataSet(), { "RIIGI_KOOD" });
            // Moving to the last row shows that the choice follows the cursor: with empty text
            // five countries are offered and NO must come back, not the first row, DE.
            ASSERT_TRUE(list.GetDataSet()->Locate(QStringLiteral("RIIGI_KOOD"), offered.last()));
            list.btOk->click();
        });
        QString chosenName;
        const QString chosen = registers::ChooseRiik(QString::fromUtf8(c.text), c.byCode, &chosenName);
        EXPECT_EQ(code, QString::fromUtf8(c.code)) << c.text;
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.text;
        EXPECT_EQ(offered, c.offered) << c.text;
        EXPECT_EQ(chosen, c.offered.last()) << c.text;
        EXPECT_FALSE(chosenName.isEmpty());
    }
    // Read-only, on the main data module's tax transaction, ended after OK.
    EXPECT_FALSE(dm->TradeLookups->trMaksustamine.Active());

    boxes->answerModal([](QDialog &d) { dynamic_cast<TfmRiigid &>(d).reject(); });
    // The question mark tells a name left alone from one that was cleared: a cancelled chooser
    // returns an empty code and must not write to the name.
    QString untouched = QStringLiteral("?");
    EXPECT_TRUE(registers::ChooseRiik(QStringLiteral("ee"), true, &untouched).isEmpty());
    EXPECT_EQ(untouched, QStringLiteral("?"));
}

TEST_F(CountryAndCarWindows, AMissingCountryIsAddedInTheChooserAndChosen)
{
    // The new country is committed to the common database, which the fixture's own TearDown does
    // not clean, so the guard removes it however the test ends.
    const auto forget
        = rtl::onScopeExit([] { commonSql(QStringLiteral("DELETE FROM RIIGID WHERE RIIGI_KOOD = 'XK'")); });
    // Two dialogs are nested here. The edit form opens from inside the chooser, so its answer is
    // queued within the chooser's callback, just before btLias is clicked.
    boxes->answerModal([this](QDialog &d) {
        auto &list = dynamic_cast<TfmRiigid &>(d);
        EXPECT_FALSE(list.HasRecords());
        boxes->answerModal([this](QDialog &e) {
            auto &form = dynamic_cast<TfmRiikEdit &>(e);
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Riik"));
            form.dbedRIIGI_KOOD->setText(QStringLiteral(" xk "));
            // The answer to the message box must be waiting before the click that raises it. A
            // missing name refuses the OK and result() stays 0, so the same form can be completed
            // and confirmed afterwards.
            boxes->answer(ui::mrOk);
            form.btOk->click();
            EXPECT_EQ(boxes->texts().last(), QStringLiteral("Välja >Nimi< väärtustamine on kohustuslik"));
            EXPECT_EQ(form.result(), 0);
            form.dbedRIIGI_NIMI->setText(QStringLiteral("Kosovo"));
            form.dbcbON_SEPA->click();
            form.btOk->click();
        });
        list.btLias->click();
        // Typed as " xk ", the code is stored trimmed and in capitals, and the chooser shows the
        // new row without a new search.
        EXPECT_EQ(shown(list.GetDataSet(), { "RIIGI_KOOD", "RIIGI_NIMI" }),
            QStringList { QStringLiteral("XK:Kosovo") });
        list.btOk->click();
    });
    QString name;
    EXPECT_EQ(registers::ChooseRiik(QStringLiteral("xk"), true, &name), QStringLiteral("XK"));
    EXPECT_EQ(name, QStringLiteral("Kosovo"));
    // Committed: the partner card names the country and knows its flags.
    EXPECT_EQ(dm->Caches->GetCountryName(QStringLiteral("XK"), 0), QStringLiteral("Kosovo"));
    EXPECT_TRUE(dm->Caches->IsSepaCountry(QStringLiteral("XK")));
    EXPECT_FALSE(dm->Caches->IsEuCountry(QStringLiteral("XK")));
}

// --- cars ---------------------------------------------------------------------------------------

TEST_F(CountryAndCarWindows, ANewCarIsSavedWithItsMarkCleanedAndInGroupSeven)
{
    auto list = carList();
    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmSoiduAutodEdit &>(d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Sõiduauto"));
        // The group is already set when the form opens, before anything is typed.
        EXPECT_EQ(form.MainDataSource->FieldByName(QStringLiteral("AKG_ID"))->AsInteger(), 7);
        form.dbedREGISTRIMARK->setText(QStringLiteral(" ab 12\u00a03 "));
        form.dbedMARK_MUDEL->setText(QStringLiteral("Škoda Octavia"));
        form.dbcbKASUTUSOTSTARVE->setCurrentIndex(1);
        // Qt emits activated only when a user picks an item, not on setCurrentIndex, so the signal
        // is sent by hand. Index 1 is stored as 2.
        emit form.dbcbKASUTUSOTSTARVE->activated(1);
        form.btOk->click();
    });
    list->btLias->click();
    EXPECT_EQ(cars(), QStringList { QStringLiteral("AB123:2:Škoda Octavia::7") });
    EXPECT_TRUE(boxes->messages().empty()) << boxes->texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(CountryAndCarWindows, ACarWithoutMarkOrUseIsRefusedAndNothingIsSaved)
{
    auto list = carList();
    QStringList refused;
    // A refused OK leaves the form open, which lets one callback try twice and then cancel. The
    // two refusals account for the two "Viga" boxes expected below.
    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmSoiduAutodEdit &>(d);
        form.dbedMARK_MUDEL->setText(QStringLiteral("Volvo"));
        form.btOk->click(); // no mark, no use
        form.dbedREGISTRIMARK->setText(QStringLiteral("777XYZ"));
        form.btOk->click(); // still no use
        form.btCancel->click();
    });
    list->btLias->click();
    for (const auto &box : boxes->messages())
        refused << box.title;
    EXPECT_EQ(refused, (QStringList { QStringLiteral("Viga"), QStringLiteral("Viga") }));
    EXPECT_TRUE(cars().isEmpty());
    // Cancelling must also drop the row begun by btLias, leaving the list out of insert mode.
    EXPECT_EQ(list->GetDataSet()->State(), db::DataSetState::Browse);
}

TEST_F(CountryAndCarWindows, TheCarFormsButtonsOpenTheCalendarAndTheFindersChoice)
{
    // Mark and use are filled in so that the form's required-field checks let the final OK
    // through.
    companySql(QStringLiteral("INSERT INTO SOIDUAUTOD (SOIDUAUTOD_ID, REGISTRIMARK, KASUTUSOTSTARVE, AKG_ID) "
                              "VALUES (201, '100AAA', 1, 7)"));
    auto list = carList();
    QStringList asked;
    // Stands in for the real lookup and notes each request as field/text/choose. Only OBJKL_KOOD
    // gets a value; the request for ALLKONTO_NR is recorded and left unanswered, as if nothing had
    // been chosen.
    registers::Links().LookupField
        = [this, &asked](db::Field &field, const QString &text, db::Transaction *transaction, bool choose) {
              asked << field.FieldName() + QLatin1Char('/') + text + QLatin1Char('/') + (choose ? "1" : "0");
              EXPECT_EQ(transaction, &dm->trBaasAndmed);
              if (field.FieldName() != QLatin1String("OBJKL_KOOD")) return;
              // A field can be written only while its data set is being edited, so editing is
              // started unless it is already under way.
              if (field.dataSet()->State() == db::DataSetState::Browse) field.dataSet()->Edit();
              field.setAsString(QStringLiteral("OBJ1"));
          };
    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmSoiduAutodEdit &>(d);
        form.dbedALLKONTO_NR->ClickButton();
        form.dbedOBJKL_KOOD->ClickButton();
        form.dbedALATES_KUUP->ClickButton(); // the calendar, answered below
        form.btOk->click();
    });
    // Queued second because the calendar opens second, from within the car form's callback.
    boxes->answerModal([](QDialog &d) {
        auto &calendar = dynamic_cast<TdlgCalendar &>(d);
        calendar.SetShownDate(QDate(2024, 3, 1));
        calendar.btOk->click();
    });
    list->btMuuda->click();
    // The text part is empty as nothing was typed, and the 1 shows that a button asks for a
    // choice.
    EXPECT_EQ(asked, (QStringList { QStringLiteral("ALLKONTO_NR//1"), QStringLiteral("OBJKL_KOOD//1") }));
    EXPECT_EQ(
        committed(QStringLiteral("select OBJKL_KOOD, ALATES_KUUP from SOIDUAUTOD where SOIDUAUTOD_ID = 201")),
        QStringList { QStringLiteral("OBJ1:2024-03-01") });
}

TEST_F(CountryAndCarWindows, TheTypedUserOfACarIsLookedUpInGroupSeven)
{
    TdmOtsija finder(*dm);
    registers::InstallFinderLinks();
    // The sub-account list answers for the account the finder names.
    QStringList accounts;
    // Records the context key and the typed text, then answers with a number and, through
    // call.name, the name to show.
    finders::InstallChooser(2, [&accounts](finders::TChooserCall &call) {
        accounts << call.contextKey + QLatin1Char('/') + call.text;
        call.name = QStringLiteral("Mari Maasikas");
        return QStringLiteral("5");
    });
    // The chooser refers to the local accounts list and is not among the hooks TearDown clears.
    // Declared after that list, the guard runs before the list is destroyed.
    const auto noChooser = rtl::onScopeExit([] { finders::InstallChooser(2, {}); });
    auto list = carList();
    QString shownName;
    boxes->answerModal([&shownName](QDialog &d) {
        auto &form = dynamic_cast<TfmSoiduAutodEdit &>(d);
        form.dbedREGISTRIMARK->setText(QStringLiteral("555EEE"));
        form.dbcbKASUTUSOTSTARVE->setCurrentIndex(0);
        emit form.dbcbKASUTUSOTSTARVE->activated(0);
        form.dbedALLKONTO_NR->setText(QStringLiteral("5"));
        // UpdateRecord passes the typed number on to the record, and the name is read straight
        // afterwards, while the form still exists.
        form.dbedALLKONTO_NR->UpdateRecord();
        shownName = form.dbedALLKONTO_NIMI->text();
        form.btOk->click();
    });
    list->btLias->click();
    // A single entry means that saving with OK did not ask the chooser again.
    EXPECT_EQ(accounts, QStringList { QStringLiteral("2560/5") });
    EXPECT_EQ(shownName, QStringLiteral("Mari Maasikas"));
    EXPECT_TRUE(boxes->messages().empty()) << boxes->texts().join(QLatin1Char('|')).toStdString();
    // Index 0 of the use box is stored as 1, the model is empty, 5 is the looked-up number and 7
    // the preset group.
    EXPECT_EQ(cars(), QStringList { QStringLiteral("555EEE:1::5:7") });
    // Never typed into the list's grid.
    EXPECT_TRUE(list->GetDataSet()->FieldByName(QStringLiteral("ALLKONTO_NIMI"))->ReadOnly);
}

} // namespace
} // namespace vatcountriestest
