/*
 * Drives the pick lists, the quick search popup and the sub-account search windows against a small
 * chart of accounts in a test database. The fixture installs the lists and builds the chart query,
 * and its helpers read rows back as trimmed text. Modal windows block, so a test queues a script
 * or an answer on the shared scripted UI service first, and the call or click that opens the
 * window then runs it. Several tests walk a table of cases and trace the current one on failure.
 * The expected rows and orders rest on the accounts and sub-accounts inserted by the fixture, so a
 * new row there can upset many tests.
 */
#include "common/dbcore/finance.h"
#include "common/registers/registerlinks.h"
#include "common/registers/selectionlists.h"
#include "common/registers/subaccounts.h"
#include "common/registers/subaccountsearch.h"
#include "common/shell/inifiles.h"
#include "common/shell/quicksearch.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"

#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace sltest
{

// Accounts 1500 and 1510 share goods group 5, 2500 holds persons (group 7),
// 4000 has no group. Sub-account 1 "Laos" stands on both goods accounts.
class SelectionLists : public companytest::MasterDataSuite<SelectionLists>
{
public:
    // The rows are raw SQL value lists, so an apostrophe within a name is doubled: 'O''Brien' is
    // stored as O'Brien. Five sub-account rows make four distinct number and name pairs, because 1
    // "Laos" is entered for two accounts.
    static void makeCompanies()
    {
        QStringList rows;
        for (const char *row : { "'1500', 'Kaubad', 5", "'1510', 'Kaubad teel', 5", "'2500', 'Töötajad', 7",
                 "'4000', 'Kulud', 0" })
            rows << QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES (%1)")
                        .arg(QString::fromUtf8(row));
        for (const char *row : { "'1500', 1, 'Laos'", "'1510', 1, 'Laos'", "'1510', 2, 'O''Brien'",
                 "'4000', 3, 'Rent'", "'2500', 5, 'Mari Maasikas'" })
            rows << QStringLiteral("INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES (%1)")
                        .arg(QString::fromUtf8(row));
        addCompany({ QStringLiteral("SL"), QStringLiteral("sl.fdb"), QString(), {}, rows });
    }

protected:
    void SetUp() override
    {
        // The base set-up comes first because the next line borrows its data module. The global
        // keeps a plain pointer that owns nothing, which is why TearDown clears it.
        MasterDataSuite::SetUp();
        dmTolvarMainData = dm.get();
        SetExeDir(m_dir.path());
        registers::InstallSelectionLists();
        // ADD_FAILURE is non-fatal, so a problem reported by the scripted service fails the test
        // but lets its body run on.
        boxes->setFailureHandler([](const QString &problem) { ADD_FAILURE() << problem.toStdString(); });
    }
    void TearDown() override
    {
        registers::RemoveSelectionLists();
        SetExeDir(QString());
        // The query was built on the data module's database and transaction, so it is released
        // before the base class tears down. Left to the fixture's destructor, it would go after
        // that.
        chart.reset();
        dmTolvarMainData = nullptr;
        MasterDataSuite::TearDown();
    }

    // The chart as a pick list: a query of the caller's own.
    db::Query &chartQuery(const char *where = "")
    {
        // A new call replaces the previous query, so a reference from an earlier call dangles
        // afterwards. The query is returned unopened, and the where text goes into the statement
        // as it is, keyword included.
        chart = std::make_unique<db::Query>(&dm->dbFirma, &dm->trBaasAndmed);
        chart->Name = QStringLiteral("quSlChart");
        chart->setSQL(
            QStringLiteral("select KONTO_NR, KONTO_NIMI, AKG_ID from KONTOPLAAN %1 order by KONTO_NR")
                .arg(QLatin1String(where)));
        return *chart;
    }
    static QString current(db::DataSet &ds, const char *field)
    {
        return ds.FieldByName(QLatin1String(field))->AsString().trimmed();
    }
    static QStringList shown(db::DataSet &ds, const char *field)
    {
        QStringList out;
        // Fetching first makes RecordCount cover the whole result and not just the rows read so
        // far. The loop then addresses rows by number and needs no cursor steps.
        ds.FetchAll();
        const int index = ds.FieldByName(QLatin1String(field))->Index();
        for (int r = 0; r < ds.RecordCount(); ++r)
            out << ds.textAt(r, index).trimmed();
        return out;
    }
    // The simple list through the installed link, the script working it.
    bool choose(db::DataSet &list, const QString *search, const ui::ScriptedUiService::DialogScript &script,
        QString &code, QString &name, db::DataSet *detail = nullptr, const QString &detailCaption = QString(),
        const QString &section = QString())
    {
        // The script has to be queued before the call below, which returns once the script has
        // closed the list. Without it nobody would press a button.
        boxes->answerModal(script);
        return registers::Links().LihtValikuList(QStringLiteral("Kontod"), list, QStringLiteral("KONTO_NR"),
            QStringLiteral("KONTO_NIMI"), section, detailCaption, detail, search, code, name);
    }

    // GoogleTest builds a new fixture object for each test, so layout files written by one test
    // are not there for the next.
    QTemporaryDir m_dir;
    ui::ScriptedScope boxes;
    std::unique_ptr<db::Query> chart;
};

} // namespace sltest

using sltest::SelectionLists;

// --- the simple list ----------------------------------------------------------------------

TEST_F(SelectionLists, TheListOpensOnTheKeyAndGivesTheChosenRow)
{
    // The found flag is what LocateKey returns inside the open list, and standsOn is the key of
    // the row the list opens on. With "9999" the list stands on 1500, LocateKey gives false, and
    // Enter still returns 1500.
    struct Case {
        const char *search;
        bool found;
        const char *standsOn;
    };
    const Case cases[] = {
        { "1510", true, "1510" },
        { " 1500 ", true, "1500" }, // the current row's key, blanks around: no move
        { " 1510 ", false, "1500" }, // else the text is looked for as it stands
        { "9999", false, "1500" }, // no such key: the first row stays
        { "", true, "1500" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.search);
        db::Query &q = chartQuery();
        const QString search = QString::fromUtf8(c.search);
        QString code, name;
        bool located = false;
        // True is expected for keys that do not exist too: a failed search leaves a current row,
        // and Enter takes that one.
        EXPECT_TRUE(choose(
            q, &search,
            [&](QDialog &d) {
                auto &list = dynamic_cast<TfmLihtValikuList &>(d);
                EXPECT_EQ(list.windowTitle(), QStringLiteral("Kontod"));
                EXPECT_TRUE(list.Panel1->isHidden());
                EXPECT_TRUE(list.panDetailid->isHidden());
                EXPECT_EQ(current(q, "KONTO_NR"), QLatin1String(c.standsOn));
                // Asked again by hand to see its return value. It must not move the row, or the
                // code returned after Enter would differ from standsOn.
                located = list.LocateKey(search);
                QTest::keyClick(list.DBGrid1, Qt::Key_Return); // ready at once: Enter takes the row
            },
            code, name));
        EXPECT_EQ(located, c.found);
        EXPECT_EQ(code, QLatin1String(c.standsOn));
        EXPECT_FALSE(name.isEmpty());
        EXPECT_TRUE(q.Active()); // the caller's
    }
}

TEST_F(SelectionLists, AnEmptyListChoosesNothing)
{
    db::Query &q = chartQuery("where KONTO_NR = 'puudub'");
    // The code is filled beforehand so that the last check on it can tell an untouched output from
    // one that was cleared on cancel.
    QString code = QStringLiteral("enne"), name;
    bool stayed = false;
    EXPECT_FALSE(choose(
        q, nullptr,
        [&](QDialog &d) {
            auto &list = dynamic_cast<TfmLihtValikuList &>(d);
            list.btOk->click();
            // Visibility is noted between the two clicks, since after Cancel the list would be
            // closed in either case.
            stayed = list.isVisible();
            list.btCancel->click();
        },
        code, name));
    EXPECT_TRUE(stayed);
    // Two windows are recorded, the list and the message raised by its OK button. The list opened
    // first, so it has index 0. ASSERT stops the test here, before the indexing below could run
    // past the end.
    ASSERT_EQ(boxes->shown().size(), 2u);
    EXPECT_EQ(boxes->shown()[0].call, ui::ScriptedUiService::Call::Modal);
    EXPECT_EQ(boxes->shown()[0].result, ui::mrCancel);
    EXPECT_EQ(code, QStringLiteral("enne"));
    // OK said why it did not close the list.
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->messages()[0].text, QStringLiteral("Nimekiri on tühi, valida pole midagi."));
}

TEST_F(SelectionLists, TheDetailPanelShowsItsDataSetUnderItsCaption)
{
    db::Query &q = chartQuery();
    db::Query detail(&dm->dbFirma, &dm->trBaasAndmed);
    detail.setSQL(
        QStringLiteral("select ALLKONTO_NR, ALLKONTO_NIMI from ALLKONTOD where KONTO_NR = :KONTO_NR"));
    // The master's current row supplies :KONTO_NR. The chart opens on 1500, so the detail holds
    // the single row "Laos". The detail is a local and goes before the fixture releases its
    // master.
    detail.setMaster(&q);
    // An empty caption falls back to " Detailid:" with one leading blank. A given one is framed
    // with two blanks and a colon, so "Allkontod" becomes "  Allkontod:".
    for (const QString &caption : { QString(), QStringLiteral("Allkontod") }) {
        SCOPED_TRACE(caption.toStdString());
        QString code, name, shownCaption;
        bool visible = false;
        int detailRows = -1;
        choose(
            q, nullptr,
            [&](QDialog &d) {
                auto &list = dynamic_cast<TfmLihtValikuList &>(d);
                // The widgets are read while the list is open; once it has closed, isVisible would
                // be false whatever the panel's setting.
                visible = list.panDetailid->isVisible();
                shownCaption = list.panDetailCaption->text();
                detailRows = list.dsDetailid->rowCount();
                list.btCancel->click();
            },
            code, name, &detail, caption);
        EXPECT_TRUE(visible);
        EXPECT_EQ(
            shownCaption, caption.isEmpty() ? QStringLiteral(" Detailid:") : QStringLiteral("  Allkontod:"));
        EXPECT_EQ(detailRows, 1); // 1500 has one sub-account
        EXPECT_TRUE(detail.Active());
    }
}

TEST_F(SelectionLists, TitleClicksAndCtrlASortThroughTheSelect)
{
    db::Query &q = chartQuery();
    std::unique_ptr<TfmLihtValikuList> list(new TfmLihtValikuList(nullptr, &q, QStringLiteral("Kontod"),
        QStringLiteral("KONTO_NR"), QStringLiteral("KONTO_NIMI"), QString(), false, QString()));
    // The group key is a column where a window captions it.
    q.FieldByName(QStringLiteral("AKG_ID"))->DisplayLabel = QStringLiteral("Grupp");
    // The model has to take up its columns anew after the caption changes, because index 2 below
    // must stand for AKG_ID.
    list->DBGrid1Model->syncColumns();
    list->DBGrid1TitleClick(1);
    EXPECT_EQ(shown(q, "KONTO_NIMI"), QStringList({ "Kaubad", "Kaubad teel", "Kulud", "Töötajad" }));
    // A second click on the same column turns the order round, so the last name of the ascending
    // order comes first.
    list->DBGrid1TitleClick(1);
    EXPECT_EQ(shown(q, "KONTO_NIMI").first(), QStringLiteral("Töötajad"));
    list->DBGrid1TitleClick(2); // another column starts ascending
    EXPECT_EQ(shown(q, "AKG_ID"), QStringList({ "0", "5", "5", "7" }));
    // Ctrl+A sorts by the column of the current cell, here KONTO_NR. The sort before was on
    // another column, so the first press gives ascending order and the second descending.
    list->DBGrid1->setCurrentIndex(list->DBGrid1Model->index(0, 0));
    QTest::keyClick(list->DBGrid1, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(shown(q, "KONTO_NR"), QStringList({ "1500", "1510", "2500", "4000" }));
    QTest::keyClick(list->DBGrid1, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(shown(q, "KONTO_NR").first(), QStringLiteral("4000"));
}

TEST_F(SelectionLists, TheLayoutIsKeptUnderItsSection)
{
    db::Query &q = chartQuery();
    QString code, name;
    choose(
        q, nullptr,
        [](QDialog &d) {
            d.resize(640, 420);
            // Cancel is used on purpose in both runs: the size is stored however the list is left,
            // not just after a choice.
            dynamic_cast<TfmLihtValikuList &>(d).btCancel->click();
        },
        code, name, nullptr, QString(), QStringLiteral("SL_KONTOD"));
    int width = 0;
    choose(
        q, nullptr,
        [&](QDialog &d) {
            width = d.width();
            dynamic_cast<TfmLihtValikuList &>(d).btCancel->click();
        },
        code, name, nullptr, QString(), QStringLiteral("SL_KONTOD"));
    EXPECT_EQ(width, 640);
    // The file is opened after both lists have closed, so it is read with what they wrote. The key
    // sits in the section that was passed to the list.
    TUTF8IniFile ini(GetIniFileName());
    EXPECT_EQ(ini.ReadString(QStringLiteral("SL_KONTOD"), QStringLiteral("VALIKULISTWIDTH"), QString()),
        QStringLiteral("640"));
}

// --- the quick search ---------------------------------------------------------------------

TEST_F(SelectionLists, TypingOnTheGridFindsTheRowThatBeginsWithIt)
{
    db::Query &q = chartQuery();
    std::unique_ptr<TfmLihtValikuList> list(new TfmLihtValikuList(nullptr, &q, QStringLiteral("Kontod"),
        QStringLiteral("KONTO_NR"), QStringLiteral("KONTO_NIMI"), QString(), false, QString()));
    // The current column decides what is searched. Column 1 is the account name, which also gives
    // the popup its title.
    list->DBGrid1->setCurrentIndex(list->DBGrid1Model->index(0, 1));
    QString title, text;
    boxes->answerModal([&](QDialog &d) {
        auto &popup = dynamic_cast<TfQuickSearch &>(d);
        title = popup.windowTitle();
        // The key that opened the popup is already in the edit, so "ulu" makes "kulu". The match
        // ignores case: "k" alone would also fit "Kaubad", while "kulu" fits just "Kulud" on
        // account 4000.
        QTest::keyClicks(popup.Edit1, QStringLiteral("ulu"));
        text = popup.Edit1->text();
        QTest::keyClick(popup.Edit1, Qt::Key_Return);
    });
    QTest::keyClick(list->DBGrid1, Qt::Key_K);
    EXPECT_EQ(text, QStringLiteral("kulu"));
    EXPECT_EQ(title, QStringLiteral("Konto nimi"));
    EXPECT_EQ(current(q, "KONTO_NR"), QStringLiteral("4000")); // stays after the popup closed
    EXPECT_EQ(boxes->last().dialogClass, QStringLiteral("TfQuickSearch"));

    // A number column takes no letters: the key goes on to the grid.
    list->DBGrid1->setCurrentIndex(list->DBGrid1Model->index(0, 2));
    // The popup above is already on record, so the count is compared with its value before the key
    // press and not with zero.
    const size_t before = boxes->shown().size();
    QTest::keyClick(list->DBGrid1, Qt::Key_X);
    EXPECT_EQ(boxes->shown().size(), before);
}

TEST_F(SelectionLists, TheQuickSearchTypesSeparatorsOfDateAndNumberColumns)
{
    // The format settings are shared beyond this test, so the guard is set up before the
    // separators are changed.
    rtl::FormatSettingsGuard restore;
    rtl::formatSettings().DateSeparator = QLatin1Char('.');
    rtl::formatSettings().DecimalSeparator = QLatin1Char(',');
    db::MemTable table;
    table.FieldDefs = { { QStringLiteral("KUUPAEV"), db::FieldType::Date },
        { QStringLiteral("SUMMA"), db::FieldType::Float } };
    table.Open();
    for (int day : { 3, 5, 9 }) {
        table.Append();
        table.FieldByName(QStringLiteral("KUUPAEV"))->setAsDate(QDate(2026, 12, day));
        // The amounts come out as 4.5, 7.5 and 13.5, which with the comma set above are shown with
        // a decimal comma.
        table.FieldByName(QStringLiteral("SUMMA"))->setAsFloat(day * 1.5);
        table.Post();
    }
    QTableView grid;
    // The grid owns the model, and both are destroyed before the table they read, because the
    // table was declared earlier.
    auto *model = new db::DataSetModel(&table, &grid);
    grid.setModel(model);
    // The popup opens with the first text already in its edit, then receives the typed keys. The
    // last member is what the edit must hold afterwards.
    struct Case {
        int column;
        const char *first, *typed, *text;
    };
    const Case cases[] = {
        { 0, "5", "/12.2026", "5.12.2026" }, // a non-digit becomes the date separator
        { 0, "/", "", "/" }, // but not in an empty edit
        { 1, "7", ".", "7," },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        grid.setCurrentIndex(model->index(0, c.column));
        TfQuickSearch popup(nullptr, QString::fromUtf8(c.first), &grid);
        QTest::keyClicks(popup.Edit1, QString::fromUtf8(c.typed));
        EXPECT_EQ(popup.Edit1->text(), QString::fromUtf8(c.text));
    }
    // Row numbers count from zero, so 1 is the second row. The last case leads there too: "7,"
    // begins 7,5, the amount of the same row.
    EXPECT_EQ(table.RecNo(), 1); // 5.12.2026
}

// --- the one-or-all list and the multiple choice ---------------------------------------------

TEST_F(SelectionLists, TheOneOrAllListTellsWhichWasChosen)
{
    struct Case {
        const char *where;
        bool all;
        int result;
        const char *code;
    };
    // In the second case mrOk comes with an empty code, so a caller has to look at the code as
    // well as the result to know that a row was chosen.
    const Case cases[] = {
        { "", false, ui::mrOk, "1500" },
        { "where KONTO_NR = 'puudub'", false, ui::mrOk, "" }, // "Ühele" closes even so
        { "", true, ui::mrAll, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        db::Query &q = chartQuery(c.where);
        TfmValikuListYksKoik list(nullptr, &q, QStringLiteral("Kontod"), QStringLiteral("KONTO_NR"),
            QStringLiteral("KONTO_NIMI"), QString(), false, QString());
        EXPECT_EQ(list.btOk->text(), QStringLiteral("Ü&hele"));
        EXPECT_TRUE(list.btAll->isDefault());
        // The script clicks the button itself and does not rely on Enter, which would go to the
        // default button, the one for all.
        boxes->answerModal([&](QDialog &) { (c.all ? list.btAll : list.btOk)->click(); });
        EXPECT_EQ(ui::execModal(&list), c.result);
        EXPECT_EQ(list.ResultCode, QLatin1String(c.code));
    }
}

TEST_F(SelectionLists, SeveralEntriesAreTickedAndOkWantsOne)
{
    struct Case {
        bool allowNone, tick;
        int result;
    };
    // With nothing ticked and none not allowed, OK leaves the dialog open and the script's Cancel
    // supplies mrCancel. Either a tick or AllowNone lets OK close it.
    const Case cases[]
        = { { false, false, ui::mrCancel }, { true, false, ui::mrOk }, { false, true, ui::mrOk } };
    for (const Case &c : cases) {
        TdlgValiMitu dialog;
        dialog.AllowNone = c.allowNone;
        dialog.AddItem(QStringLiteral("Üks"));
        dialog.AddItem(QStringLiteral("Kaks"));
        boxes->answerModal([&](QDialog &) {
            dialog.SetChecked(1, c.tick);
            dialog.btOk->click();
            if (dialog.isVisible()) dialog.btCancel->click(); // OK was refused
        });
        EXPECT_EQ(ui::execModal(&dialog), c.result);
        EXPECT_EQ(dialog.Checked(1), c.tick);
    }
}

// --- the sub-account search lists -----------------------------------------------------------

TEST_F(SelectionLists, SubAccountsAreFoundOverAllAccounts)
{
    std::unique_ptr<TfmAKKontotaList> list(
        TfmListBaas::NewList<TfmAKKontotaList>(nullptr, &dm->trBaasAndmed, false, 1));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Otsi allkonto"));
    for (QPushButton *hidden : { list->btLias, list->btKustuta, list->btMuuda, list->btPuhasta })
        EXPECT_TRUE(hidden->isHidden());
    // This query belongs to the data module and not to the window, so it can be read directly here
    // and outlives the list.
    db::DataSet &ds = dm->Finance->quAllkontoKontota;
    struct Case {
        const char *number, *name;
        QStringList names;
    };
    // "Laos" has number 1 on both goods accounts and so shows once. For "%a_s", "Laos" fits
    // through "aos" and "Mari Maasikas" through "aas", with more text allowed after the match.
    const Case cases[] = {
        { "", "", { "Laos", "Mari Maasikas", "O'Brien", "Rent" } }, // each pair once, by name
        { "", "  o'b ", { "O'Brien" } },
        { "", "%a_s", { "Laos", "Mari Maasikas" } }, // the user's wildcards
        { "3", "", { "Rent" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        list->edNr->setText(QLatin1String(c.number));
        list->edNimi->setText(QString::fromUtf8(c.name));
        list->btOtsi->click();
        EXPECT_EQ(shown(ds, "ALLKONTO_NIMI"), c.names);
    }
    list->edNr->clear();
    // The text stands inside the name and not at its start, so this also shows that the search
    // looks for a part of the name.
    list->edNimi->setText(QStringLiteral("brien"));
    list->btOtsi->click();
    list->btOk->click();
    EXPECT_EQ(list->ResultCode, QStringLiteral("2"));
    EXPECT_EQ(list->ResultName, QStringLiteral("O'Brien"));

    // A number that is none is refused with the statement; the list goes on.
    boxes->answer(ui::mrOk);
    list->edNr->setText(QStringLiteral("x1"));
    list->btOtsi->click();
    EXPECT_EQ(boxes->messages().size(), 1u);
    // The list is destroyed before the check, which expects the shared query to have its plain
    // statement back, with no condition or order left over from the searches.
    list.reset();
    EXPECT_EQ(dm->Finance->quAllkontoKontota.sqlText(),
        QStringLiteral("SELECT DISTINCT ALLKONTO_NR, ALLKONTO_NIMI FROM ALLKONTOD"));
}

TEST_F(SelectionLists, TheExtendedSearchSortsAsTheUserOrdersTheColumns)
{
    std::unique_ptr<TfmAKKontotaListEx> list(
        TfmListBaas::NewList<TfmAKKontotaListEx>(nullptr, &dm->trBaasAndmed, false, 1));
    EXPECT_FALSE(list->btPuhasta->isHidden());
    EXPECT_EQ(
        list->SortEntries(), QStringList({ "Konto nr", "Allkonto nr", "Allkonto nimi", "Allkonto grupp" }));
    db::DataSet &ds = dm->Finance->quAllkontoKontota;
    // Here the account is part of the row, so "Laos" is listed for 1500 and again for 1510, which
    // gives five rows instead of four.
    list->btOtsi->click();
    EXPECT_EQ(shown(ds, "KONTO_NR"), QStringList({ "1500", "1510", "1510", "2500", "4000" }));

    // The group to the top: by its identifier (0, 5, 7), not by its name.
    list->lbSorteeri->setCurrentRow(3);
    // Three clicks carry the entry from row 3 to row 0, and the fourth finds it at the top and
    // changes nothing. The selection has to travel with the entry for this to work.
    for (int i = 0; i < 4; ++i)
        list->btSorteeriUp->click();
    EXPECT_EQ(list->SortEntries().first(), QStringLiteral("Allkonto grupp"));
    list->lbSorteeri->setCurrentRow(3);
    list->btSorteeriDown->click(); // the last one stays
    EXPECT_EQ(list->SortEntries().last(), QStringLiteral("Allkonto nimi"));
    // The new order takes effect with the next search. Group 0 puts 4000 first, the three rows of
    // group 5 follow by account, and 2500 with group 7 ends the list.
    list->btOtsi->click();
    EXPECT_EQ(shown(ds, "KONTO_NR"), QStringList({ "4000", "1500", "1510", "1510", "2500" }));

    list->edNimi->setText(QStringLiteral("o'brien"));
    list->btOtsi->click();
    EXPECT_EQ(shown(ds, "AKG_NIMI"), QStringList({ "Kaup" }));
    list->btPuhasta->click();
    EXPECT_TRUE(list->edNimi->text().isEmpty());
}

TEST_F(SelectionLists, TheChartShowsTheSubAccountsOfItsAccount)
{
    std::unique_ptr<TfmKontoplaanListAK> list(
        TfmListBaas::NewList<TfmKontoplaanListAK>(nullptr, 0, true, &dm->trBaasAndmed));
    EXPECT_EQ(list->BitBtn1->text(), QStringLiteral("&Allkontod"));
    list->RunQuery(false);
    // ASSERT is used because the rest of the test depends on standing on 1510, which has two
    // sub-accounts where the first account has one.
    ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("KONTO_NR"), QStringLiteral("1510")));
    QString account;
    QStringList names;
    // The script runs inside the button click further down, so the account and names are copied
    // out before it cancels the window.
    boxes->answerModal([&](QDialog &d) {
        auto &subAccounts = dynamic_cast<TfmAllkontoList &>(d);
        account = subAccounts.AccountNr;
        subAccounts.btOtsi->click();
        names = shown(*subAccounts.GetDataSet(), "ALLKONTO_NIMI");
        subAccounts.btCancel->click();
    });
    list->BitBtn1->click();
    EXPECT_EQ(account, QStringLiteral("1510"));
    EXPECT_EQ(names, QStringList({ "Laos", "O'Brien" }));

    // No account matches, so the chart is empty and the button has no row to work on. It then
    // shows an error message in place of the sub-account list.
    list->edID->setText(QStringLiteral("9999"));
    list->btOtsi->click();
    boxes->answer(ui::mrOk);
    list->BitBtn1->click();
    EXPECT_EQ(boxes->last().title, QStringLiteral("Viga"));
    EXPECT_EQ(boxes->last().text, QStringLiteral("Vali konto"));
}
