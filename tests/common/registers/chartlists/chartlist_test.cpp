/*
 * Drives the chart of accounts list and the chooser that copies accounts from the general chart.
 * Searches run through the list's fields and are checked by the account numbers in the grid;
 * changes, deletions and copies start from its buttons and are checked in the company database.
 * Both windows work on queries and transactions of the shared data module, so several tests also
 * check that a connection, transaction or query is left as it was found. Expected dialogs and
 * answers are queued before the click that opens them.
 */
#include "common/dbcore/accounts.h"
#include "common/dbcore/eelistused.h"
#include "common/registers/accountform.h"
#include "common/registers/chartlist.h"
#include "platform/db/connection.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/common/registers/chartlists/chartsuite.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace
{

// Adds nothing to the suite; it only gives these tests their own group name.
class ChartList : public ChartSuite
{
};

// Accounts of the search cases, apart from every other test's.
const char *const SearchAccounts[] = {
    "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, KT_KOOD, AKG_ID) VALUES ('7100', 'Zeta pank', 'Z', 0)",
    "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, KT_KOOD, AKG_ID) VALUES ('7110', 'Zeta O''Brien', 'Z', 0)",
    "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, KT_KOOD, AKG_ID) VALUES ('7120', 'Zulu', 'ZZ', 0)",
};

} // namespace

TEST_F(ChartList, SearchComparesTheNumberExactlyTheNameAnywhereAndTheTypeWhole)
{
    // These accounts are added by this test itself, and the expected numbers below rely on no
    // other account matching the same searches.
    for (const char *sql : SearchAccounts)
        companySql(QString::fromUtf8(sql));
    auto list = registerList();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Kontoplaan"));

    // The number must be equal as typed, without trimming, so "712" and " 7120" find nothing. The
    // name may match anywhere and in either case: "eta p" finds "Zeta pank". The type ignores case
    // but must match whole, so "z" finds 7100 and 7110 and leaves out 7120 with its ZZ. Filled
    // fields narrow the result together.
    struct Case {
        const char *number, *name, *type;
        QStringList expected;
    } cases[] = {
        { "7120", "", "", { "7120" } },
        { "712", "", "", {} },
        { " 7120", "", "", {} },
        { "71' or '1'='1", "", "", {} },
        { "7100", "zeta", "z", { "7100" } },
        { "", "ZETA", "", { "7100", "7110" } },
        { "", "eta p", "", { "7100" } },
        { "", "o'b", "", { "7110" } },
        { "", "x' or '1'='1", "", {} },
        { "", "", "z", { "7100", "7110" } },
        { "", "", "Z'", {} },
        { "", "zulu", "zz", { "7120" } },
    };
    for (const Case &c : cases) {
        search(*list, QString::fromUtf8(c.number), QString::fromUtf8(c.name), QString::fromUtf8(c.type));
        // Quotes in a search are plain characters: "o'b" finds O'Brien, and "x' or '1'='1" finds
        // nothing.
        EXPECT_EQ(shownNumbers(*list), c.expected) << c.number << " / " << c.name << " / " << c.type;
        // Typed texts reach the server only as parameters.
        const QString sql = dm->Accounts->quFKontoplaan.sqlText();
        for (const char *typed : { c.number, c.name, c.type }) {
            // Empty fields are skipped because every text contains the empty one. A new case needs
            // typed text that does not occur in the select's own words, since a lone common letter
            // could be found there and fail the check.
            if (*typed) {
                EXPECT_FALSE(sql.contains(QString::fromUtf8(typed), Qt::CaseInsensitive)) << typed;
            }
        }
    }
    EXPECT_TRUE(boxes->shown().empty());

    // The five columns, whatever else the select brings.
    EXPECT_EQ(shownTitles(*list),
        (QStringList { "KontoNr", "Tüüp", "KontoNimi", "KasutuselAlates", "KasutuselKuni" }));
    EXPECT_TRUE(list->btPrint->isHidden());
    EXPECT_TRUE(list->btEkspordi->isHidden());

    // Typing marks the result out of date: Enter searches rather than accepts.
    EXPECT_TRUE(list->ResultReady());
    list->edNimi->setText(QStringLiteral("zul"));
    EXPECT_FALSE(list->ResultReady());
}

// Guards against a grid that holds only the first rows of a result, for which the window has to be
// really laid out.
TEST_F(ChartList, TheShownGridHoldsEveryAccountTheSearchFound)
{
    auto list = registerList();
    list->resize(900, 600);
    list->show();
    search(*list, QString());
    // Lets the event loop run briefly, so that showing and painting the grid take effect before
    // the rows are counted.
    QTest::qWait(20);
    // What the grid holds, before anything reads the rest of the result.
    const int rows = list->DBGrid1Model->rowCount();
    const QStringList all = shownNumbers(*list);
    // With few or no accounts the comparison of counts would prove nothing, so at least three are
    // required.
    EXPECT_GE(all.size(), 3);
    EXPECT_EQ(rows, all.size());
}

// Three visits to the form follow one another on account 1010: saved, cancelled and refused. The
// later ones rely on the values that the first one saved.
TEST_F(ChartList, ChangesGoThroughTheAccountFormAndAreCommittedOnOk)
{
    auto list = registerList();
    search(*list, QStringLiteral("1010"));
    ASSERT_EQ(shownNumbers(*list), QStringList { "1010" });

    expectModal<TfmFirmaKontoMuut>([](TfmFirmaKontoMuut &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Firma konto"));
        EXPECT_EQ(f.dbedKONTO_NIMI->text(), QStringLiteral("Pank"));
        f.dbedKONTO_NIMI->setText(QStringLiteral("Pank LHV"));
        // The date is typed as day.month.year and read back from the database as 2030-12-31.
        f.dbedKASUTUSEL_KUNI->setText(QStringLiteral("31.12.2030"));
        f.rgrPROJEKT_K->ChooseValue(3);
        // A click toggles the box, so the 1 expected below also depends on the account starting
        // out unticked.
        f.dbcbON_RAHA_KONTO->click();
        f.btOk->click();
    });
    list->btMuuda->click();
    EXPECT_EQ(account("1010", "KONTO_NIMI"), QStringLiteral("Pank LHV"));
    EXPECT_EQ(account("1010", "KASUTUSEL_KUNI"), QStringLiteral("2030-12-31"));
    EXPECT_EQ(account("1010", "PROJEKT_K"), QStringLiteral("3"));
    EXPECT_EQ(account("1010", "ON_RAHA_KONTO"), QStringLiteral("1"));

    // Cancel leaves the account as it was, in the database and in the list.
    expectModal<TfmFirmaKontoMuut>([](TfmFirmaKontoMuut &f) {
        f.dbedKONTO_NIMI->setText(QStringLiteral("Ei salvestata"));
        f.rgrPROJEKT_K->ChooseValue(1);
        f.btCancel->click();
    });
    list->btMuuda->click();
    EXPECT_EQ(account("1010", "KONTO_NIMI"), QStringLiteral("Pank LHV"));
    EXPECT_EQ(account("1010", "PROJEKT_K"), QStringLiteral("3"));
    // The query must have left edit state as well; otherwise the cancelled name would linger in
    // the list and could be posted later.
    EXPECT_EQ(dm->Accounts->quFKontoplaan.State(), db::DataSetState::Browse);
    EXPECT_EQ(dm->Accounts->quFKontoplaan.FieldByName(QStringLiteral("KONTO_NIMI"))->AsString(),
        QStringLiteral("Pank LHV"));

    // A date the field cannot take keeps the form open and saves nothing.
    expectModal<TfmFirmaKontoMuut>([this](TfmFirmaKontoMuut &f) {
        // The text is no date, so OK brings up an error box whose answer has to be ready. The form
        // is then still waiting and has to be closed with Cancel.
        boxes->answer(ui::mrOk);
        f.dbedKASUTUSEL_ALATES->setText(QStringLiteral("kolmapäev"));
        f.btOk->click();
        EXPECT_EQ(boxes->last().title, QStringLiteral("Viga"));
        EXPECT_TRUE(f.isVisible() || f.result() == 0);
        f.btCancel->click();
    });
    list->btMuuda->click();
    EXPECT_EQ(account("1010", "KASUTUSEL_ALATES"), QStringLiteral("NULL"));
}

// The same button opens a different form class depending on the sign-in flag, which is set before
// the list is created.
TEST_F(ChartList, UsersSignedInAsAccountantsChangeAccountsInThePlainForm)
{
    dm->SignedInAsAccountant = true;
    auto list = registerList();
    search(*list, QStringLiteral("1000"));
    boxes->answerModal([](QDialog &d) {
        // Compares the run-time class name, which tells the plain form from TfmFirmaKontoMuut even
        // if one were derived from the other.
        EXPECT_EQ(d.metaObject()->className(), QByteArray("TfmFirmaKonto"));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Konto"));
        d.reject();
    });
    list->btMuuda->click();
}

// The same account is deleted twice, first answered with No and then with Yes, so the second round
// also shows that No left the list usable.
TEST_F(ChartList, DeleteAsksFirstAndRemovesTheAccount)
{
    companySql(QStringLiteral(
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('7200', 'Ajutine', 0)"));
    auto list = registerList();
    search(*list, QStringLiteral("7200"));
    boxes->answer(ui::mrNo);
    list->btKustuta->click();
    EXPECT_EQ(boxes->last().text, QStringLiteral("Kas soovid kirjet kustutada?"));
    EXPECT_EQ(account("7200", "KONTO_NIMI"), QStringLiteral("Ajutine"));
    boxes->answer(ui::mrYes);
    list->btKustuta->click();
    // For an account that does not exist the helper returns an empty text, whereas a null column
    // of an existing account reads "NULL".
    EXPECT_EQ(account("7200", "KONTO_NIMI"), QString());
    EXPECT_TRUE(shownNumbers(*list).isEmpty());
}

TEST_F(ChartList, ReadOnlyListOffersNoChanges)
{
    // The argument 1 opens the list read-only; the other tests use the default, which allows
    // changes.
    auto list = registerList(1);
    for (QPushButton *b : { list->btLias, list->btKustuta, list->btMuuda })
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    search(*list, QStringLiteral("1000"));
    // A double-click in a read-only register opens nothing (the strict UI
    // would fail on a form).
    emit list->DBGrid1->doubleClicked(list->DBGrid1Model->index(0, 0));
    EXPECT_TRUE(boxes->shown().empty());
}

// A chooser opened with a transaction of the caller moves the shared chart query onto it, and has
// to put the query back and close it when it is destroyed.
TEST_F(ChartList, AsAChooserItReturnsTheAccountAndGivesTheChartBackItsTransaction)
{
    // Declared outside the block, so the transaction outlives the list and the query that use it.
    db::Transaction caller(&dm->dbFirma);
    caller.StartTransaction();
    {
        std::unique_ptr<TfmKontoplaanList> list(
            TfmListBaas::NewList<TfmKontoplaanList>(nullptr, 0, false, &caller));
        EXPECT_EQ(dm->Accounts->quFKontoplaan.transaction(), &caller);
        list->edID->setText(QStringLiteral("1000"));
        list->RunQuery(false);
        // Emitting the signal stands in for a real double-click, which in a chooser accepts the
        // row and fills the result code and name.
        emit list->DBGrid1->doubleClicked(list->DBGrid1Model->index(0, 0));
        EXPECT_EQ(list->result(), ui::mrOk);
        EXPECT_EQ(list->ResultCode, QStringLiteral("1000"));
        EXPECT_EQ(list->ResultName, QStringLiteral("Kassa"));
    }
    // Checked only after the block, because the query is handed back when the list is destroyed.
    EXPECT_EQ(dm->Accounts->quFKontoplaan.transaction(), &dm->trBaasAndmed);
    EXPECT_FALSE(dm->Accounts->quFKontoplaan.Active());
}

// An empty section name means that the search is not kept. The preference is read on each call, so
// the answer changes for a list that is already open, and without a preferences form it is empty.
TEST_F(ChartList, SearchIsKeptOnlyWhenThePreferenceSaysSo)
{
    auto list = registerList();
    EXPECT_EQ(list->GetSettingsSection(), QString());
    TfmEelistused preferences;
    preferences.cbSalvestaKonto->setChecked(false);
    EXPECT_EQ(list->GetSettingsSection(), QString());
    preferences.cbSalvestaKonto->setChecked(true);
    EXPECT_EQ(list->GetSettingsSection(), QStringLiteral("KONTO_OTSING"));
}

// --- adding by copying from the general chart ---------------------------------------------

TEST_F(ChartList, AddingCopiesTheChosenAccountWithItsDependentsAndShowsIt)
{
    // One chosen account brings others with it: only 3000 is picked, yet 3010 must be in the
    // company's chart afterwards. The search starts without a match, so what the list shows at the
    // end comes from the copy.
    auto list = registerList();
    search(*list, QString(), QStringLiteral("tulu"));
    ASSERT_TRUE(shownNumbers(*list).isEmpty());

    expectModal<TfmValiKonto>([](TfmValiKonto &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Vali lisamiseks konto põhiandmebaasist"));
        EXPECT_EQ(d.ChartId, QStringLiteral("EE"));
        // Opened with the list's search.
        EXPECT_EQ(d.edNimi->text(), QStringLiteral("tulu"));
        EXPECT_EQ(shownNumbers(d), (QStringList { "3000", "3010" }));
        EXPECT_EQ(shownTitles(d),
            (QStringList { "KontoNr", "Tüüp", "KontoNimi", "KasutuselAlates", "KasutuselKuni" }));
        // OK takes the query's current row, so the account is located first. A failing ASSERT
        // leaves only this lambda, not the whole test.
        ASSERT_TRUE(d.quValiKonto.Locate(QStringLiteral("KONTO_NR"), QStringLiteral("3000")));
        d.btOk->click();
    });
    list->btLias->click();

    EXPECT_EQ(account("3000", "KONTO_NIMI"), QStringLiteral("Müügitulu"));
    EXPECT_EQ(account("3000", "DEF_RVK_ID_K"), QStringLiteral("R3"));
    EXPECT_EQ(account("3010", "KONTO_NIMI"), QStringLiteral("Muud tulud"));
    // The old search for "tulu" gives way to the new number, because the copied account might not
    // match what was typed before.
    EXPECT_EQ(list->edID->text(), QStringLiteral("3000"));
    EXPECT_TRUE(list->edNimi->text().isEmpty());
    EXPECT_TRUE(list->edTyyp->text().isEmpty());
    EXPECT_EQ(shownNumbers(*list), QStringList { "3000" });
    // The copy ends its transaction and closes its query, but keeps the connection that was open
    // beforehand.
    EXPECT_FALSE(dm->Accounts->trValiKonto.InTransaction());
    EXPECT_FALSE(dm->Accounts->quValiKonto.Active());
    EXPECT_TRUE(dm->dbMainData.Connected());
}

// The add button may have to connect and start a transaction itself, and on Cancel it must undo
// just what it began. If the transaction was already running, it must still be running afterwards.
TEST_F(ChartList, ACancelledCopyLeavesTheCommonConnectionAndItsTransactionAsTheyWere)
{
    // Three combinations are enough, since a transaction cannot be running on a closed connection.
    struct Case {
        bool connected, started;
    } cases[] = { { true, false }, { true, true }, { false, false } };
    for (const Case &c : cases) {
        auto list = registerList();
        search(*list, QStringLiteral("4000"));
        if (!c.connected) dm->dbMainData.Disconnect();
        if (c.started) dm->Accounts->trValiKonto.StartTransaction();
        expectModal<TfmValiKonto>([this](TfmValiKonto &d) {
            // Whatever the starting state, the chooser needs an open connection and a running
            // transaction by the time it is shown.
            EXPECT_TRUE(dm->dbMainData.Connected());
            EXPECT_TRUE(dm->Accounts->trValiKonto.InTransaction());
            EXPECT_EQ(d.edNr->text(), QStringLiteral("4000"));
            EXPECT_EQ(shownNumbers(d), QStringList { "4000" });
            d.btCancel->click();
        });
        list->btLias->click();
        EXPECT_EQ(dm->dbMainData.Connected(), c.connected) << c.connected << c.started;
        EXPECT_EQ(dm->Accounts->trValiKonto.InTransaction(), c.started) << c.connected << c.started;
        EXPECT_FALSE(dm->Accounts->quValiKonto.Active());
        EXPECT_EQ(account("4000", "KONTO_NIMI"), QString());
        // Puts the shared connection back for the next case, which otherwise would start from this
        // one's leftovers.
        if (c.started) dm->Accounts->trValiKonto.Rollback();
        if (!dm->dbMainData.Connected()) dm->dbMainData.Connect();
    }
}

// The copy breaks off after OK was clicked, so unlike a plain Cancel it has already begun its
// work. Search fields, shown rows and the account's group must all stay the same.
TEST_F(ChartList, AFailedCopyLeavesTheListAndItsSearchAsTheyWere)
{
    auto list = registerList();
    search(*list, QStringLiteral("1200"), QString(), QStringLiteral("a"));
    ASSERT_EQ(shownNumbers(*list), QStringList { "1200" });
    // Starting disconnected makes the test cover the failure path's clean-up too: the connection
    // opened for the copy must be closed again.
    dm->dbMainData.Disconnect();

    // The general chart has 1200 in another sub-account group: the copy
    // asks, and No abandons it.
    expectModal<TfmValiKonto>([this](TfmValiKonto &d) {
        EXPECT_EQ(shownNumbers(d), QStringList { "1200" });
        // Two boxes appear in this order: No to overwriting the account, then OK to the error
        // reporting that the copy was given up.
        boxes->answer(ui::mrNo).answer(ui::mrOk);
        d.btOk->click();
    });
    list->btLias->click();
    EXPECT_EQ(boxes->messages().at(0).title, QStringLiteral("Konto ülekirjutamine"));
    EXPECT_EQ(boxes->messages().at(1).title, QStringLiteral("Viga"));

    EXPECT_EQ(list->edID->text(), QStringLiteral("1200"));
    EXPECT_EQ(list->edTyyp->text(), QStringLiteral("a"));
    EXPECT_EQ(shownNumbers(*list), QStringList { "1200" });
    EXPECT_EQ(account("1200", "AKG_ID"), QStringLiteral("3"));
    EXPECT_FALSE(dm->dbMainData.Connected());
    EXPECT_FALSE(dm->Accounts->trValiKonto.InTransaction());
}

// --- the general chart's choice ------------------------------------------------------------

TEST_F(ChartList, TheGeneralChartChoiceSearchesItsChartAndClosesOnADoubleClick)
{
    // The chooser is used on its own here, without the list that normally opens it, so the test
    // sets ChartId itself.
    std::unique_ptr<TfmValiKonto> choice(TfmListBaas::NewList<TfmValiKonto>(nullptr));
    EXPECT_EQ(choice->GetSettingsSection(), QString());

    struct Case {
        const char *chart, *number, *type, *name;
        QStringList expected;
    } cases[] = {
        { "EE", "", "", "", { "1200", "3000", "3010", "4000" } },
        { "EE", " 3000 ", "", "", { "3000" } },
        { "EE", "", " p ", "", { "3000", "3010" } },
        { "EE", "", "", "MUUD", { "3010" } },
        { "EE", "", "a", "d", { "1200", "4000" } },
        { "EE", "", "", "x' or '1'='1", {} },
        { "RIIK", "", "", "", { "5000" } },
    };
    for (const Case &c : cases) {
        choice->ChartId = QString::fromUtf8(c.chart);
        choice->edNr->setText(QString::fromUtf8(c.number));
        choice->edTyyp->setText(QString::fromUtf8(c.type));
        choice->edNimi->setText(QString::fromUtf8(c.name));
        choice->btOtsi->click();
        EXPECT_EQ(shownNumbers(*choice), c.expected) << c.chart << c.number << c.type << c.name;
    }

    // The chart keeps its number order.
    choice->DBGrid1TitleClick(2);
    EXPECT_TRUE(choice->SortedField().isEmpty());

    // Clearing empties the search fields but not ChartId, which is still RIIK from the last case,
    // so the next search finds 5000.
    choice->btPuhasta->click();
    EXPECT_TRUE(choice->edNr->text().isEmpty());
    choice->btOtsi->click();
    ASSERT_TRUE(choice->quValiKonto.Locate(QStringLiteral("KONTO_NR"), QStringLiteral("5000")));
    // The result comes from the row the query stands on; 5000 is the only account of this chart,
    // so it is also the grid's first row.
    emit choice->DBGrid1->doubleClicked(choice->DBGrid1Model->index(0, 0));
    EXPECT_EQ(choice->result(), ui::mrOk);
    EXPECT_EQ(choice->ResultCode, QStringLiteral("5000"));
    EXPECT_EQ(choice->ResultName, QStringLiteral("Riigikonto"));
    // The window goes first, because its grid shows the query that is closed next. The transaction
    // is rolled back last, and only if it is still running, so the next test finds neither in use.
    choice.reset();
    dm->Accounts->quValiKonto.Close();
    if (dm->Accounts->trValiKonto.InTransaction()) dm->Accounts->trValiKonto.Rollback();
}
