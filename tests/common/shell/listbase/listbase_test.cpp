/*
 * Exercises the list base classes through a small concrete list over real database tables, driven
 * by clicks, key presses and scripted dialog answers. The fixture tests start from the same ten
 * rows and build a list on the connection m_conn and the transaction m_t. They check the outcome
 * on the list itself and, where commits matter, through the second connection m_check. Modal
 * dialogs and questions take their answers from m_boxes, so an answer must be queued before the
 * action that raises the dialog. Two tests without the fixture check only the SQL text built for
 * search conditions.
 */
#include "common/shell/baaskoodnimi.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/inifiles.h"
#include "common/shell/listtransbaas.h"
#include "common/shell/savecomplist.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/testsupport.h"

#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using testsupport::FreshDatabases;

namespace
{

// A register of the test's own: code and name, searched by a part of the
// name and by an exact code typed as a number.
class ProjList : public TfmListTransBaas
{
public:
    ProjList(db::Database *database, db::Transaction *t, bool registerMode, int readOnly,
        QString section = QString())
        : TfmListTransBaas(nullptr, t, registerMode, readOnly)
        , m_section(std::move(section))
    {
        setWindowTitle(QStringLiteral("Projektid"));
        // The search area becomes the Qt parent of both edits and deletes them, so the list keeps
        // plain pointers.
        edNimi = new QLineEdit(SearchArea());
        // The object name is also the key of the saved value: the company file test reads the text
        // back under "edNimi".
        edNimi->setObjectName(QStringLiteral("edNimi"));
        edKood = new QLineEdit(SearchArea());
        edKood->setObjectName(QStringLiteral("edKood"));
        SearchArea()->layout()->addWidget(edNimi);
        SearchArea()->layout()->addWidget(edKood);
        // Only edNimi reports its changes, and that makes Enter search again. edKood is not
        // connected, so the tests that fill it press btOtsi.
        connect(edNimi, &QLineEdit::textChanged, this, [this] { SearchChanged(edNimi); });
        qu = std::make_unique<db::Query>(database);
        // This text is what DesignSQL must still hold after a search has replaced the query's SQL
        // with the lines from BuildQuery.
        qu->setSQL(QStringLiteral("select KOOD, NIMI from LB_PROJ"));
        qu->Update.InsertSQL = QStringLiteral("insert into LB_PROJ (KOOD, NIMI) values (:KOOD, :NIMI)");
        // The row is looked up by OLD_KOOD, apart from the KOOD being written, so an edit that
        // changes the code still finds the row under its former one.
        qu->Update.ModifySQL
            = QStringLiteral("update LB_PROJ set KOOD = :KOOD, NIMI = :NIMI where KOOD = :OLD_KOOD");
        qu->Update.DeleteSQL = QStringLiteral("delete from LB_PROJ where KOOD = :OLD_KOOD");
        SetDataSet(qu.get());
    }

    // Copies from the row the query stands on, so the result depends on the cursor at the moment
    // of acceptance.
    void StoreSelection() override
    {
        ResultCode = qu->FieldByName(QStringLiteral("KOOD"))->AsString();
        ResultName = qu->FieldByName(QStringLiteral("NIMI"))->AsString();
    }
    void RegisterSortSettings() override
    {
        TfmListTransBaas::RegisterSortSettings();
        // Only edNimi joins the saved search settings; a code typed into edKood is not kept for
        // the next list.
        AddSaveControl(edNimi, QString(), QString());
    }
    // An empty section, the constructor's default, means that the list neither loads nor saves its
    // search settings.
    QString GetSettingsSection() override { return m_section; }
    // With true, a title click runs the search again, which is why the sort tests can read codes()
    // straight after the click.
    bool ResearchOnSort() override { return true; }
    void BuildQuery(QStringList &sql) override
    {
        // The condition that is true for any row lets each later line start with "and", whichever
        // of the filters are filled in.
        sql << QStringLiteral("select KOOD, NIMI from LB_PROJ where 1 = 1");
        // An empty search text gives an empty condition and adds no line. The text "eta" adds "and
        // NIMI CONTAINING('eta')", which finds Beeta, Eeta and Teeta.
        if (const QString c = MakeTextCondition(QStringLiteral("NIMI"), edNimi->text()); !c.isEmpty())
            sql << QStringLiteral("and ") + c;
        // SetQueryParams repeats this very test. The two must stay alike, or a value would be set
        // for a parameter that the SQL lacks, or a parameter would be left without a value.
        if (!edKood->text().trimmed().isEmpty()) sql << QStringLiteral("and KOOD = :KOOD");
        // The order by code applies only while no sort field is set. If a field is set but
        // GetOrderBy rejects it, an empty line is added and the select has no order at all.
        sql << (SortedField().trimmed().isEmpty() ? QStringLiteral("order by KOOD") : GetOrderBy(QString()));
    }
    void SetQueryParams(db::Query &q) override
    {
        // The conversion accepts only a number: "7" is bound as the integer 7, while "1 or 1=1"
        // fails here and the query is not opened.
        if (!edKood->text().trimmed().isEmpty())
            q.ParamByName(QStringLiteral("KOOD")).setAsInteger(StrToIntChecked(edKood->text().trimmed()));
    }
    EditFormClass GetEditFormClass() override
    {
        // PrepareEditForm casts the dialog to this class without a check, so the two methods have
        // to be changed together.
        return [] { return new TfmBaasKoodNimi; };
    }
    void PrepareEditForm(QDialog *form) override
    {
        static_cast<TfmBaasKoodNimi *>(form)->SetDataSource(
            qu.get(), QStringLiteral("KOOD"), QStringLiteral("NIMI"));
    }

    // Gives the codes in the order of the result. A closed query also yields an empty list, so a
    // test that must tell "not searched" from "nothing found" has to look at Active() as well.
    QStringList codes() const
    {
        QStringList out;
        if (!qu->Active()) return out;
        // All rows are fetched first, so that the loop's bound covers the whole result and not
        // just the rows read so far.
        qu->FetchAll();
        for (int r = 0; r < qu->RecordCount(); ++r)
            out << qu->textAt(r, 0);
        return out;
    }

    // Owns the query; the base class is handed only the raw pointer through SetDataSet.
    std::unique_ptr<db::Query> qu;
    QLineEdit *edNimi = nullptr;
    QLineEdit *edKood = nullptr;

private:
    QString m_section;
};

// Fills the edit dialog as a user would and presses OK.
ui::ScriptedUiService::DialogScript fill(const QString &code, const QString &name)
{
    // The texts are captured by value because the script runs later, when the dialog opens, and
    // the caller's strings are gone by then.
    return [code, name](QDialog &d) {
        // The cast to a reference throws if some other dialog comes up, so a wrong form cannot
        // pass for the edit dialog.
        auto &f = dynamic_cast<TfmBaasKoodNimi &>(d);
        // A null code, as opposed to an empty one, leaves the code field as it is; the edit of row
        // 3 uses this to change the name alone.
        if (!code.isNull()) f.DBEdit2->setText(code);
        f.DBEdit1->setText(name);
        f.BitBtn1->click();
    };
}

class ListBaseTest : public ::testing::Test
{
protected:
    // The databases and both tables are made once for the whole suite. Only the rows are renewed
    // for each test, in SetUp.
    static void SetUpTestSuite()
    {
        s_dbs = new FreshDatabases({ FreshDatabases::Kind::Common });
        auto conn = s_dbs->connect(FreshDatabases::Kind::Common);
        testsupport::executeSql(*conn,
            QStringLiteral(
                "create table LB_PROJ (KOOD integer not null primary key, NIMI varchar(40) not null)"));
        // The foreign key is what makes the database refuse to delete a project that a row here
        // refers to.
        testsupport::executeSql(*conn,
            QStringLiteral("create table LB_SEOS (ID integer not null primary key, "
                           "KOOD integer not null references LB_PROJ (KOOD))"));
    }
    static void TearDownTestSuite()
    {
        delete s_dbs;
        s_dbs = nullptr;
    }

    void SetUp() override
    {
        m_conn = s_dbs->connect(FreshDatabases::Kind::Common);
        m_check = s_dbs->connect(FreshDatabases::Kind::Common);
        // The referring table is emptied first; in the other order the foreign key would stop the
        // delete from LB_PROJ if a row still pointed there.
        testsupport::executeSql(*m_conn, QStringLiteral("delete from LB_SEOS"));
        testsupport::executeSql(*m_conn, QStringLiteral("delete from LB_PROJ"));
        // Three names contain "eta", and the order by name differs from the order by code: Alfa
        // (1) comes first and Teeta (6) last. The search and sort tests count on both.
        for (const char *row : { "1, 'Alfa'", "2, 'Beeta'", "3, 'Gamma'", "4, 'Delta'", "5, 'Eeta'",
                 "6, 'Teeta'", "7, 'Iota'", "8, 'Kapa'", "9, 'Lambda'", "10, 'Mii'" })
            testsupport::executeSql(*m_conn,
                QStringLiteral("insert into LB_PROJ (KOOD, NIMI) values (%1)").arg(QLatin1String(row)));
        // The transaction is created but not started. A list made now takes it as its own, while a
        // test that starts it first gets a list that shares it.
        m_t = std::make_unique<db::Transaction>(m_conn.get());
        // The program directory and the two settings sources outlive a single test, so they are
        // set anew here. The settings file then lies in this test's own directory, and nothing set
        // by an earlier test carries over.
        SetExeDir(m_dir.path());
        SetSearchSettingsPerCompanySource({});
        SetCompanySettingsFileSource({});
    }
    void TearDown() override { SetExeDir(QString()); }

    // What another attachment sees: only committed rows.
    QStringList committed(const QString &where = QStringLiteral("1 = 1"))
    {
        // Each row comes back as one string such as "11:Uus". The condition is put into the SQL as
        // it stands, so it must be valid SQL.
        return testsupport::selectColumn(*m_check,
            QStringLiteral("select KOOD || ':' || NIMI from LB_PROJ where %1 order by KOOD").arg(where));
    }

    ProjList *makeList(bool registerMode, int readOnly, const QString &section = QString())
    {
        // The caller owns the returned list; the tests put it into a unique_ptr at once.
        return TfmListBaas::NewList<ProjList>(m_conn.get(), m_t.get(), registerMode, readOnly, section);
    }

    static FreshDatabases *s_dbs;
    testsupport::TempDir m_dir;
    std::unique_ptr<db::Database> m_conn, m_check;
    // Declared after the connections and so destroyed before them, since it works on m_conn.
    std::unique_ptr<db::Transaction> m_t;
    ui::ScriptedScope m_boxes;
};

FreshDatabases *ListBaseTest::s_dbs = nullptr;

// LIKE is chosen only when the text both starts and ends with a percent sign and has something
// between them. "%a", "a%" and the bare "%%" go to CONTAINING with their signs kept. Quotes are
// doubled in both forms, so the text stays inside its literal.
TEST(MakeTextCondition, LikeContainingAndQuoting)
{
    struct Case {
        const char *text;
        const char *expected;
    } cases[] = {
        { "", "" },
        { "%a%", "N LIKE '%a%'" },
        { "%a", "N CONTAINING('%a')" },
        { "a%", "N CONTAINING('a%')" },
        { "%%", "N CONTAINING('%%')" },
        { "O'Brien", "N CONTAINING('O''Brien')" },
        { "%x' or 1=1 --%", "N LIKE '%x'' or 1=1 --%'" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            MakeTextCondition(QStringLiteral("N"), QString::fromUtf8(c.text)), QString::fromUtf8(c.expected))
            << c.text;
}

// The declared length is the number of characters in the text: 3 for "%a%" and 14 for the long
// one. O'Brien counts 7, since a parameter's quote is not doubled.
TEST(MakeTextParamCondition, TheSameFormsWithTheTextAsAParameter)
{
    const std::pair<const char *, const char *> cases[] = {
        { "", "" },
        { "%a%", "N LIKE CAST(:P AS VARCHAR(3) CHARACTER SET UTF8)" },
        { "%a", "N CONTAINING(CAST(:P AS VARCHAR(2) CHARACTER SET UTF8))" },
        { "%%", "N CONTAINING(CAST(:P AS VARCHAR(2) CHARACTER SET UTF8))" },
        { "%x' or 1=1 --%", "N LIKE CAST(:P AS VARCHAR(14) CHARACTER SET UTF8)" },
        { "O'Brien", "N CONTAINING(CAST(:P AS VARCHAR(7) CHARACTER SET UTF8))" },
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(MakeTextParamCondition(QStringLiteral("N"), QString::fromUtf8(text), QStringLiteral("P")),
            QString::fromUtf8(expected))
            << text;
    // The length is held between 1 and 8191: an empty text still gets VARCHAR(1), and 9000
    // characters are declared as 8191.
    EXPECT_EQ(SqlTextParam(QStringLiteral("P"), QString()), "CAST(:P AS VARCHAR(1) CHARACTER SET UTF8)");
    EXPECT_EQ(SqlTextParam(QStringLiteral("P"), QString(9000, 'x')),
        "CAST(:P AS VARCHAR(8191) CHARACTER SET UTF8)");
}

TEST_F(ListBaseTest, RegisterAddsEditsAndDeletesRowsCommittingEachAtOnce)
{
    std::unique_ptr<ProjList> list(makeList(true, 0));
    // m_t was not active when the list was made, so the list started it and is the one to end it.
    EXPECT_TRUE(list->OwnTransaction);
    ASSERT_TRUE(list->qu->Active()); // the register ran its query when it was made
    EXPECT_EQ(list->codes().size(), 10);

    // The script has to be queued before the click, because the click does not return until the
    // modal dialog has closed.
    m_boxes->answerModal(fill(QStringLiteral("11"), QStringLiteral("Uus")));
    list->btLias->click();
    EXPECT_EQ(committed(QStringLiteral("KOOD = 11")), QStringList { QStringLiteral("11:Uus") });

    // Edit and delete act on the current row, so the cursor is first moved to the code 3; the
    // deletes further down rely on it still being there.
    ASSERT_TRUE(list->qu->Locate(QStringLiteral("KOOD"), 3));
    m_boxes->answerModal(fill(QString(), QStringLiteral("Gamma 2")));
    list->btMuuda->click();
    EXPECT_EQ(committed(QStringLiteral("KOOD = 3")), QStringList { QStringLiteral("3:Gamma 2") });

    // Cancel in the edit dialog changes nothing.
    m_boxes->answerModal([](QDialog &d) {
        dynamic_cast<TfmBaasKoodNimi &>(d).DBEdit1->setText(QStringLiteral("Ei"));
        d.reject();
    });
    list->btMuuda->click();
    EXPECT_EQ(committed(QStringLiteral("KOOD = 3")), QStringList { QStringLiteral("3:Gamma 2") });
    EXPECT_EQ(list->qu->FieldByName(QStringLiteral("NIMI"))->AsString(), QStringLiteral("Gamma 2"));

    m_boxes->answer(ui::mrNo);
    list->btKustuta->click();
    EXPECT_EQ(committed(QStringLiteral("KOOD = 3")).size(), 1);
    m_boxes->answer(ui::mrYes);
    list->btKustuta->click();
    EXPECT_TRUE(committed(QStringLiteral("KOOD = 3")).isEmpty());
    EXPECT_EQ(m_boxes->last().title, QStringLiteral("Kinnita"));
    EXPECT_EQ(m_boxes->last().text, QStringLiteral("Kas soovid kirjet kustutada?"));
    EXPECT_EQ(m_boxes->last().buttons, ui::mbYesNo);

    // Delete while a row is being edited cancels the edit and deletes nothing.
    list->qu->Edit();
    list->qu->FieldByName(QStringLiteral("NIMI"))->setAsString(QStringLiteral("pooleli"));
    // The count of boxes is taken beforehand to show that this delete asks no question at all.
    const int shown = int(m_boxes->shown().size());
    list->DeleteRecord();
    EXPECT_EQ(int(m_boxes->shown().size()), shown);
    EXPECT_EQ(list->qu->State(), db::DataSetState::Browse);
    // Ten rows at the start, one added and one deleted make ten again.
    EXPECT_EQ(committed().size(), 10);

    // Cancel rolls back the list's own transaction and closes the register.
    list->btCancel->click();
    EXPECT_FALSE(m_t->Active());
    EXPECT_FALSE(list->qu->Active());
    EXPECT_EQ(list->result(), ui::mrCancel);
}

TEST_F(ListBaseTest, ReadOnlyRegisterHidesEditingAndIgnoresItsKeys)
{
    std::unique_ptr<ProjList> list(makeList(true, 2));
    for (QPushButton *b : { list->btLias, list->btKustuta, list->btMuuda }) {
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
        EXPECT_FALSE(b->isEnabled());
    }
    EXPECT_EQ(list->DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The strict service fails on any box or dialog: neither may come.
    QTest::keyClick(list->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
    // The signal is emitted directly, so the handler is reached without depending on the grid's
    // layout or mouse position.
    emit list->DBGrid1->doubleClicked(list->DBGrid1->model()->index(0, 0));
    EXPECT_TRUE(m_boxes->shown().empty());
    EXPECT_EQ(committed().size(), 10);

    // The same key now deletes a row, which shows that it did reach the list before and was
    // ignored because of the read-only mode.
    list->SetReadOnly(0);
    EXPECT_FALSE(list->btKustuta->isHidden());
    m_boxes->answer(ui::mrYes);
    QTest::keyClick(list->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(committed().size(), 9);
}

TEST_F(ListBaseTest, FailedPostOrDeleteCommitsNothingAndShowsTheError)
{
    // The caller's transaction already holds work of its own, not yet committed.
    m_t->StartTransaction();
    {
        // Row 50 is the probe: if a failed post or delete committed anything, m_check would see
        // it. The row in LB_SEOS points at code 2, so that the later delete is refused inside this
        // same transaction.
        db::SqlStatement s(m_t.get());
        s.setSQL(QStringLiteral("insert into LB_PROJ (KOOD, NIMI) values (50, 'Pooleli')"));
        s.ExecQuery();
        db::SqlStatement s2(m_t.get());
        s2.setSQL(QStringLiteral("insert into LB_SEOS (ID, KOOD) values (1, 2)"));
        s2.ExecQuery();
    }
    std::unique_ptr<ProjList> list(makeList(true, 0));
    // The transaction was already active when the list was made, so the list only shares it.
    EXPECT_FALSE(list->OwnTransaction);

    // A code that is taken already: the insert is refused.
    m_boxes->answerModal(fill(QStringLiteral("1"), QStringLiteral("Topelt")));
    list->btLias->click();
    ASSERT_FALSE(m_boxes->messages().empty());
    EXPECT_EQ(m_boxes->messages().back().title, QStringLiteral("Viga"));
    // After the refused insert the query must be back in browse state, with no half-made row left
    // over.
    EXPECT_EQ(list->qu->State(), db::DataSetState::Browse);
    EXPECT_TRUE(committed(QStringLiteral("KOOD = 50")).isEmpty());

    // A row that another row refers to: the delete is refused.
    ASSERT_TRUE(list->qu->Locate(QStringLiteral("KOOD"), 2));
    m_boxes->answer(ui::mrYes);
    list->btKustuta->click();
    EXPECT_EQ(m_boxes->messages().back().title, QStringLiteral("Viga"));
    EXPECT_TRUE(committed(QStringLiteral("KOOD = 50")).isEmpty());
    EXPECT_EQ(committed(QStringLiteral("KOOD = 2")).size(), 1);

    // Cancel leaves the caller's transaction alone.
    list->btCancel->click();
    EXPECT_TRUE(m_t->Active());
    m_t->Rollback();
}

TEST_F(ListBaseTest, SharedActiveTransactionIsOnlyCommittedRetainingOnOk)
{
    m_t->StartTransaction();
    std::unique_ptr<ProjList> list(makeList(true, 0));
    EXPECT_FALSE(list->OwnTransaction);
    // OK commits but keeps the shared transaction active, so the caller can go on working in it
    // and ends it itself.
    list->btOk->click();
    EXPECT_EQ(list->result(), ui::mrOk);
    EXPECT_TRUE(m_t->Active());
    // Nobody moved the cursor, so the result is the first row of the query that the register
    // opened when it was made.
    EXPECT_EQ(list->ResultCode, QStringLiteral("1"));
    m_t->Rollback();
}

TEST_F(ListBaseTest, ChooserAsksBeforeTakingTheFirstOfSeveralRowsRightAfterASearch)
{
    std::unique_ptr<ProjList> list(makeList(false, 0));
    EXPECT_FALSE(list->qu->Active()); // a chooser does not search by itself
    list->edNimi->setText(QStringLiteral("eta"));
    // Enter has two meanings: without a ready result it searches, with one it accepts the current
    // row. ResultReady() tells which comes next.
    QTest::keyClick(list->edNimi, Qt::Key_Return); // searches
    EXPECT_TRUE(list->ResultReady());
    EXPECT_EQ(list->codes(), (QStringList { QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("6") }));

    m_boxes->answer(ui::mrCancel);
    QTest::keyClick(list->edNimi, Qt::Key_Return); // accepts, asks, stays
    EXPECT_EQ(m_boxes->last().text, QStringLiteral("Valime esimese vaste ?"));
    EXPECT_EQ(m_boxes->last().title, QStringLiteral("Projektid"));
    EXPECT_TRUE(list->ResultCode.isEmpty());

    // Moving the grid from the search edit confirms: no question.
    QTest::keyClick(list->edNimi, Qt::Key_Down);
    // RecNo counts from 0, so 1 is the second row.
    EXPECT_EQ(list->qu->RecNo(), 1);
    QTest::keyClick(list->edNimi, Qt::Key_Up);
    EXPECT_EQ(list->qu->RecNo(), 0);
    const size_t before = m_boxes->shown().size();
    // The cursor is back on the first row, yet no question comes: having moved counts as the
    // confirmation, not standing on another row.
    QTest::keyClick(list->edNimi, Qt::Key_Return);
    EXPECT_EQ(m_boxes->shown().size(), before);
    EXPECT_EQ(list->result(), ui::mrOk);
    EXPECT_EQ(list->ResultCode, QStringLiteral("2"));
    EXPECT_EQ(list->ResultName, QStringLiteral("Beeta"));

    // Three seconds after a search the first row is taken without asking.
    list->edNimi->setText(QStringLiteral("eta"));
    list->btOtsi->click();
    EXPECT_TRUE(list->Timer1->isActive());
    EXPECT_FALSE(list->SelectionConfirmed());
    // The timer's handler is called directly instead of waiting the three seconds.
    list->Timer1Timer();
    const size_t shown = m_boxes->shown().size();
    list->AcceptSelection();
    EXPECT_EQ(m_boxes->shown().size(), shown);
}

TEST_F(ListBaseTest, EnterOnAnEmptyResultNeitherClosesNorChooses)
{
    std::unique_ptr<ProjList> list(makeList(false, 0));
    list->edNimi->setText(QStringLiteral("puudub"));
    QTest::keyClick(list->edNimi, Qt::Key_Return);
    QTest::keyClick(list->edNimi, Qt::Key_Return);
    EXPECT_TRUE(list->ResultCode.isEmpty());
    // A result of 0 is neither OK nor Cancel: the second Enter did not close the list.
    EXPECT_EQ(list->result(), 0);
    // Editing the search text makes Enter search again.
    list->edNimi->setText(QStringLiteral("Alfa"));
    EXPECT_FALSE(list->ResultReady());
    QTest::keyClick(list->edNimi, Qt::Key_Return);
    EXPECT_EQ(list->codes(), QStringList { QStringLiteral("1") });
}

TEST_F(ListBaseTest, TypedCodeIsBoundAsANumberNeverWrittenIntoTheText)
{
    std::unique_ptr<ProjList> list(makeList(false, 0));
    list->edKood->setText(QStringLiteral("7"));
    list->btOtsi->click();
    EXPECT_EQ(list->codes(), QStringList { QStringLiteral("7") });
    // The digit would show up here if the value were written into the SQL; the text holds only the
    // parameter :KOOD.
    EXPECT_FALSE(list->qu->sqlText().contains(QLatin1Char('7')));

    list->edKood->setText(QStringLiteral("1 or 1=1"));
    m_boxes->answer(ui::mrOk);
    list->btOtsi->click();
    EXPECT_EQ(m_boxes->last().title, QStringLiteral("Projektid"));
    // The search for 7 had left the query open, so this also shows that a refused code does not
    // leave the former rows on display.
    EXPECT_FALSE(list->qu->Active());
}

TEST_F(ListBaseTest, QueryThatCannotOpenShowsTheErrorAndTheQuery)
{
    // Differs from ProjList only in its select, which names a table that does not exist. The
    // inherited constructors let NewList create it with the same arguments.
    struct BadList : ProjList {
        using ProjList::ProjList;
        void BuildQuery(QStringList &sql) override { sql << QStringLiteral("select X from LB_PUUDUB"); }
    };
    std::unique_ptr<BadList> list(
        TfmListBaas::NewList<BadList>(m_conn.get(), m_t.get(), false, 0, QString()));
    m_boxes->answer(ui::mrOk);
    // With false the error ends in a message box; with true, as further down, it is thrown to the
    // caller.
    list->RunQuery(false);
    EXPECT_TRUE(m_boxes->last().title.startsWith(QStringLiteral("Exception: ")));
    EXPECT_TRUE(m_boxes->last().text.startsWith(QStringLiteral("Viga:\n")));
    EXPECT_TRUE(m_boxes->last().text.endsWith(QStringLiteral("\nQuery:\nselect X from LB_PUUDUB")));
    EXPECT_THROW(list->RunQuery(true), std::exception);
    // The design text was captured once, from the dataset as designed.
    EXPECT_EQ(list->DesignSQL, QStringLiteral("select KOOD, NIMI from LB_PROJ"));
}

TEST_F(ListBaseTest, TitleClicksSortAndSearchAgain)
{
    std::unique_ptr<ProjList> list(makeList(false, 0));
    list->btOtsi->click();
    list->DBGrid1TitleClick(1);
    EXPECT_EQ(list->SortedField(), QStringLiteral("NIMI"));
    EXPECT_EQ(list->SortOrder(), QStringLiteral("ASC"));
    EXPECT_EQ(list->codes().first(), QStringLiteral("1")); // Alfa
    // A second click on the same column turns the order round, while a click on another column
    // starts again from ascending.
    list->DBGrid1TitleClick(1);
    EXPECT_EQ(list->SortOrder(), QStringLiteral("DESC"));
    EXPECT_EQ(list->codes().first(), QStringLiteral("6")); // Teeta
    list->DBGrid1TitleClick(0);
    EXPECT_EQ(list->SortedField(), QStringLiteral("KOOD"));
    EXPECT_EQ(list->SortOrder(), QStringLiteral("ASC"));
    // A click that ends a column drag does not sort.
    list->DBGrid1ColumnMoved();
    // The move reported just before uses up this click, so the sort stays on KOOD.
    list->DBGrid1TitleClick(1);
    EXPECT_EQ(list->SortedField(), QStringLiteral("KOOD"));
    // The table alias is trimmed and joined to the field with a dot: " p " gives "p.KOOD".
    EXPECT_EQ(list->GetOrderBy(QStringLiteral(" p ")), QStringLiteral("ORDER BY p.KOOD ASC"));
}

TEST_F(ListBaseTest, SearchSettingsAreSavedBySearchesThatFindRowsAndLoadedByTheNextList)
{
    const QString section = QStringLiteral("LB_OTSING");
    {
        std::unique_ptr<ProjList> list(makeList(false, 0, section));
        list->edNimi->setText(QStringLiteral("puudub"));
        list->btOtsi->click(); // nothing found: nothing saved
        EXPECT_FALSE(QFile::exists(GetIniFileName()));
        list->edNimi->setText(QStringLiteral("eta"));
        list->btOtsi->click();
        // The click searches again, and since that search finds rows, the sort field is saved
        // together with the text.
        list->DBGrid1TitleClick(1);
    }
    {
        std::unique_ptr<ProjList> list(makeList(false, 0, section));
        EXPECT_EQ(list->edNimi->text(), QStringLiteral("eta"));
        EXPECT_EQ(list->SortedField(), QStringLiteral("NIMI"));
        list->btPuhasta->click();
        EXPECT_TRUE(list->edNimi->text().isEmpty());
    }
    // A list without a section neither reads nor writes.
    {
        std::unique_ptr<ProjList> list(makeList(false, 0));
        EXPECT_TRUE(list->edNimi->text().isEmpty());
    }
    // A sort field edited by hand into the file never reaches the SQL text.
    {
        // The inner block ends the life of the ini object before the next list reads the file.
        TUTF8IniFile ini(GetIniFileName());
        ini.WriteString(section, QStringLiteral("SortedField"), QStringLiteral("KOOD; drop table LB_PROJ"));
    }
    {
        std::unique_ptr<ProjList> list(makeList(false, 0, section));
        EXPECT_TRUE(list->SortedField().isEmpty());
        list->btOtsi->click();
        // Three rows mean that "eta" was loaded again: clearing the edit in the earlier list did
        // not change the saved text.
        EXPECT_EQ(list->codes().size(), 3);
    }
}

TEST_F(ListBaseTest, ASavedSortReachesTheSelectOnlyAsAFieldOfTheGridAscendingOrDescending)
{
    const QString section = QStringLiteral("LB_JARJESTUS");
    std::unique_ptr<ProjList> list(makeList(false, 0, section));
    // A sort field is checked against the fields of the grid, so the grid must have had a result
    // before the cases run.
    list->btOtsi->click(); // the grid has shown its fields: KOOD and NIMI
    struct Case {
        const char *field, *order, *orderBy, *first;
    };
    // Field names match regardless of case and are written as given. The order is trimmed and must
    // be exactly "desc" in any case to give DESC; whatever else it holds gives ASC. So "DESC,
    // (select 1 ..." sorts ascending, and an unknown field gives no clause.
    const Case cases[] = {
        { "NIMI", "DESC", "ORDER BY NIMI DESC", "6" },
        { "nimi", " desc", "ORDER BY nimi DESC", "6" },
        { "NIMI", "ASC", "ORDER BY NIMI ASC", "1" },
        { "NIMI", "ASC; drop table LB_SEOS", "ORDER BY NIMI ASC", "1" },
        { "KOOD", "DESC, (select 1 from rdb$database)", "ORDER BY KOOD ASC", "1" },
        { "KOOD", "", "ORDER BY KOOD ASC", "1" },
        { "NIMETUS", "ASC", "", nullptr }, // a name, but no field of this grid
        { "KOOD; drop table LB_SEOS", "ASC", "", nullptr },
    };
    for (const Case &c : cases) {
        {
            TUTF8IniFile ini(GetIniFileName());
            ini.WriteString(section, QStringLiteral("SortedField"), QString::fromUtf8(c.field));
            ini.WriteString(section, QStringLiteral("SortOrder"), QString::fromUtf8(c.order));
        }
        // Read as a derived list may read it, without the cleaning of the
        // list's own loading: the clause is checked where it is built.
        list->SaveList().LoadFromIni(section, GetIniFileName());
        // The raw order is still in the list at this point, which proves that GetOrderBy does the
        // checking and not the loading.
        EXPECT_EQ(list->SortOrder(), QString::fromUtf8(c.order));
        EXPECT_EQ(list->GetOrderBy(QString()), QString::fromUtf8(c.orderBy)) << c.field << " " << c.order;
        list->btOtsi->click();
        EXPECT_TRUE(m_boxes->messages().empty()) << qPrintable(m_boxes->texts().join('\n'));
        const QStringList codes = list->codes();
        EXPECT_EQ(codes.size(), 10) << c.field << " " << c.order;
        // Without an order clause the database may return the rows in any order, so only their
        // number is checked for such cases.
        if (c.first) {
            EXPECT_EQ(codes.value(0), QString::fromUtf8(c.first)) << c.field << " " << c.order;
        }
    }
    // The query works only if the table is still there, so it also shows that no "drop table" text
    // was run.
    EXPECT_EQ(testsupport::selectColumn(*m_check, QStringLiteral("select count(*) from LB_SEOS")),
        QStringList { QStringLiteral("0") });
}

TEST_F(ListBaseTest, SearchSettingsGoToTheCompanyFileWhenThePreferenceSaysSo)
{
    const QString companyFile = m_dir.filePath(QStringLiteral("FIRMAini.ini"));
    // Both sources are set before the list is made, because the list loads its saved settings from
    // the file they lead to.
    SetCompanySettingsFileSource([companyFile] { return companyFile; });
    SetSearchSettingsPerCompanySource([] { return true; });
    std::unique_ptr<ProjList> list(makeList(false, 0, QStringLiteral("LB_OTSING")));
    EXPECT_EQ(list->GetSettingsFile(), companyFile);
    list->edNimi->setText(QStringLiteral("Alfa"));
    list->btOtsi->click();
    EXPECT_EQ(TUTF8IniFile(companyFile)
                  .ReadString(QStringLiteral("LB_OTSING"), QStringLiteral("edNimi"), QString()),
        QStringLiteral("Alfa"));
    EXPECT_FALSE(QFile::exists(GetIniFileName()));

    // The preference is asked for again on each call: the same list switches back to the ordinary
    // file at once.
    SetSearchSettingsPerCompanySource([] { return false; });
    EXPECT_EQ(list->GetSettingsFile(), GetIniFileName());
}

TEST_F(ListBaseTest, ShowListFormReturnsTheChosenCodeAndName)
{
    m_boxes->answerModal(ui::mrOk);
    // The factory passes no transaction and register mode false; the values given to ShowListForm
    // take their place, as RegisterMode shows below.
    std::unique_ptr<TfmListTransBaas> list(ShowListForm(
        [this] { return new ProjList(m_conn.get(), nullptr, false, 0); }, m_t.get(), true, 0, true, false));
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->RegisterMode);
    EXPECT_EQ(list->result(), ui::mrOk);
    EXPECT_EQ(list->ResultCode, QStringLiteral("1"));
    EXPECT_EQ(list->ResultName, QStringLiteral("Alfa"));
    EXPECT_FALSE(m_t->Active()); // its own transaction, committed on OK

    m_boxes->answerModal(ui::mrCancel);
    // After Cancel the caller gets a null pointer, so there is no list to read a result from or to
    // delete.
    EXPECT_EQ(ShowListForm([this] { return new ProjList(m_conn.get(), nullptr, false, 0); }, m_t.get(), true,
                  0, true, true),
        nullptr);
}

TEST_F(ListBaseTest, ShowListFormShowsAnErrorInsteadOfSwallowingIt)
{
    // The return type is spelled out because the body only throws and the compiler would otherwise
    // deduce void.
    auto *list
        = ShowListForm([]() -> TfmListTransBaas * { throw EAppError(QStringLiteral("Loend ei avane")); },
            m_t.get(), true, 0, true, true);
    EXPECT_EQ(list, nullptr);
    ASSERT_EQ(m_boxes->messages().size(), 1u);
    EXPECT_EQ(m_boxes->last().title, QStringLiteral("Viga"));
    EXPECT_EQ(m_boxes->last().text, QStringLiteral("Loend ei avane"));
}

} // namespace
