/*
 * Checks how a where condition and a sort are written into the select of a data set, and how the
 * shell's grids reach that code. Tests take a query from the fixture, open it when the server's
 * answer matters, change it through the filter functions, then compare the rewritten statement and
 * the rows read back. Message boxes are answered by a script, so a test queues its answer before
 * the call that shows the box.
 */
#include "common/finders/datasetfilter.h"

#include "common/shell/mdibaas.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

namespace dsftest
{

// Rows of a table of the suite's own and a second table to join and unite
// with.
class DataSetFilterSuite : public companytest::CompanySuite<DataSetFilterSuite>
{
public:
    // The rows make orders and groups tell apart: by ID the names run Kask, Tamm, Saar, Vaher, by
    // name Kask, Saar, Tamm, Vaher. GRUPP > 0 leaves out row 4 alone.
    static void makeCompanies()
    {
        addCompany({ QStringLiteral("DSF"), QStringLiteral("dsf.fdb"), QString(),
            { QStringLiteral("CREATE TABLE DSF_ROWS (ID INTEGER NOT NULL PRIMARY KEY, NIMI VARCHAR(20), "
                             "GRUPP INTEGER)"),
                QStringLiteral("CREATE TABLE DSF_MORE (ID INTEGER NOT NULL PRIMARY KEY, NIMI VARCHAR(20))") },
            { QStringLiteral("GRANT ALL ON DSF_ROWS TO ROLE ADMINN"),
                QStringLiteral("GRANT ALL ON DSF_MORE TO ROLE ADMINN"),
                QStringLiteral("INSERT INTO DSF_ROWS VALUES (1, 'Kask', 2)"),
                QStringLiteral("INSERT INTO DSF_ROWS VALUES (2, 'Tamm', 1)"),
                QStringLiteral("INSERT INTO DSF_ROWS VALUES (3, 'Saar', 2)"),
                QStringLiteral("INSERT INTO DSF_ROWS VALUES (4, 'Vaher', 0)"),
                QStringLiteral("INSERT INTO DSF_MORE VALUES (7, 'Mänd')") } });
    }

protected:
    void SetUp() override
    {
        CompanySuite::SetUp();
        boxes->setFailureHandler([](const QString &problem) { ADD_FAILURE() << problem.toStdString(); });
    }
    void TearDown() override
    {
        // The grid goes first because its model points at a query, and the queries go before the
        // base class's tear-down because they point at the database and transaction of dm.
        grid.reset();
        queries.clear();
        // Filters outlive their data sets and are picked up again by name. Many queries here are
        // called quDsf, so a filter left over could hand its conditions to the next test.
        FreeDataSetFilters();
        CompanySuite::TearDown();
    }

    // Makes a closed query that stays alive until TearDown. The vector holds pointers, so
    // references handed out earlier stay valid when it grows.
    db::Query &query(const QString &sql, const QString &name = QStringLiteral("quDsf"))
    {
        queries.push_back(std::make_unique<db::Query>(&dm->dbFirma, &dm->trBaasAndmed));
        db::Query &q = *queries.back();
        q.Name = name;
        q.setSQL(sql);
        return q;
    }
    // The grid over the query, on its first column.
    QTableView &gridOver(db::DataSet &dataSet)
    {
        grid = std::make_unique<QTableView>();
        // The grid shows the key, as a window does that gives it a caption.
        if (db::Field *id = dataSet.FindField(QStringLiteral("ID"))) id->DisplayLabel = QStringLiteral("Nr");
        auto *model = new db::DataSetModel(&dataSet, grid.get());
        grid->setModel(model);
        return *grid;
    }
    static QStringList column(db::DataSet &ds, const char *field)
    {
        QStringList out;
        ds.FetchAll();
        const int index = ds.FieldByName(QLatin1String(field))->Index();
        for (int r = 0; r < ds.RecordCount(); ++r)
            out << ds.textAt(r, index).trimmed();
        return out;
    }

    ui::ScriptedScope boxes;
    std::vector<std::unique_ptr<db::Query>> queries;
    std::unique_ptr<QTableView> grid;
};

QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *n : list)
        out << QString::fromUtf8(n);
    return out;
}

} // namespace dsftest

using dsftest::DataSetFilterSuite;
using dsftest::names;

TEST_F(DataSetFilterSuite, ConditionGoesFirstAndTheSortKeepsIt)
{
    db::Query &q = query(QStringLiteral("select ID, NIMI from DSF_ROWS\nwhere GRUPP > 0\norder by NIMI"));
    q.Open();
    EXPECT_EQ(column(q, "NIMI"), names({ "Kask", "Saar", "Tamm" }));

    // The condition goes straight after the where keyword and is tied to the designed one with
    // AND, so Tamm, in group 1, now falls out.
    ASSERT_TRUE(SetDataSetWhere(&q, QStringLiteral("(DSF_ROWS.GRUPP = 2)")));
    EXPECT_EQ(q.sqlText(),
        QStringLiteral(
            "select ID, NIMI from DSF_ROWS\nwhere (DSF_ROWS.GRUPP = 2) AND GRUPP > 0\norder by NIMI"));
    EXPECT_TRUE(q.Active());
    EXPECT_EQ(column(q, "NIMI"), names({ "Kask", "Saar" }));

    QTableView &view = gridOver(q);
    // The third argument asks for descending order, the fourth says that the select is a union.
    // Without a union the column is named: grid column 0 becomes ORDER BY ID, in place of the
    // designed order.
    ASSERT_TRUE(SortGridByColumn(&view, 0, false, false, true));
    EXPECT_EQ(q.sqlText(),
        QStringLiteral(
            "select ID, NIMI from DSF_ROWS\nwhere (DSF_ROWS.GRUPP = 2) AND GRUPP > 0\nORDER BY ID\n"));
    EXPECT_EQ(column(q, "ID"), names({ "1", "3" }));
    // The same title again turns the direction; another one starts ascending.
    ASSERT_TRUE(SortGridByColumn(&view, 0, false, false, true));
    EXPECT_EQ(column(q, "ID"), names({ "3", "1" }));
    EXPECT_TRUE(q.sqlText().endsWith(QLatin1String("ORDER BY ID DESC\n")));

    // No condition: the designed select with the sort in force.
    ASSERT_TRUE(SetDataSetWhere(&q, QString()));
    EXPECT_EQ(
        q.sqlText(), QStringLiteral("select ID, NIMI from DSF_ROWS\nwhere GRUPP > 0\nORDER BY ID DESC\n"));
    EXPECT_EQ(column(q, "ID"), names({ "3", "2", "1" }));

    ASSERT_TRUE(SortGridByColumn(&view, 1, false, false, true));
    EXPECT_EQ(column(q, "NIMI"), names({ "Kask", "Saar", "Tamm" }));
}

TEST_F(DataSetFilterSuite, TheWhereOfTheSelectIsFoundWhereverItStands)
{
    struct Case {
        const char *name, *base, *result;
    };
    // Where the select has a where, its keyword and the white space behind it stay as typed.
    // Otherwise a new clause goes in front of group by or order by, or at the end on a line of its
    // own. In the last case AND binds tighter than OR, so without the brackets every row with
    // GRUPP = 2 would pass whatever C says.
    const Case cases[] = {
        { "line break after the keyword", "select ID from DSF_ROWS where\nGRUPP > 0",
            "select ID from DSF_ROWS where\nC AND GRUPP > 0" },
        { "tab after the keyword", "select ID from DSF_ROWS WHERE\tGRUPP > 0",
            "select ID from DSF_ROWS WHERE\tC AND GRUPP > 0" },
        { "a quoted where is text", "select 'x where y' from DSF_ROWS order by 1",
            "select 'x where y' from DSF_ROWS WHERE C\norder by 1" },
        { "a commented where is no clause", "select ID from DSF_ROWS -- where\norder by 1",
            "select ID from DSF_ROWS -- where\nWHERE C\norder by 1" },
        { "the only where in a sub-select",
            "select ID, (select max(ID) from DSF_MORE where ID > 0) from DSF_ROWS",
            "select ID, (select max(ID) from DSF_MORE where ID > 0) from DSF_ROWS\nWHERE C\n" },
        { "before group by", "select GRUPP, count(*) from DSF_ROWS group\n by GRUPP",
            "select GRUPP, count(*) from DSF_ROWS WHERE C\ngroup\n by GRUPP" },
        { "a name that holds the keyword", "select ID from DSF_ROWS order by NOWHERE_ID",
            "select ID from DSF_ROWS WHERE C\norder by NOWHERE_ID" },
        // An OR of the select's own conditions would let rows past the new one.
        { "existing alternatives are kept together",
            "select ID from DSF_ROWS where GRUPP = 1 or GRUPP = 2\norder by ID",
            "select ID from DSF_ROWS where C AND (GRUPP = 1 or GRUPP = 2)\norder by ID" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db::Query &q = query(QString::fromUtf8(c.base), QString());
        // C is no column of DSF_ROWS. The call still succeeds because the query was never opened,
        // so its text is rewritten without being run.
        ASSERT_TRUE(SetDataSetWhere(&q, QStringLiteral("C")));
        EXPECT_EQ(q.sqlText(), QString::fromUtf8(c.result));
    }
}

TEST_F(DataSetFilterSuite, AnOrderByIsReplacedAndWhatFollowsItStays)
{
    // By name, the first two rows have IDs 1 and 3. The new order goes to the server, which sorts
    // all four rows before rows 2 cuts them, so the result is 4 and 3 and not those two turned
    // round.
    db::Query &q = query(QStringLiteral("select ID, NIMI from DSF_ROWS order by NIMI rows 2"));
    q.Open();
    QTableView &view = gridOver(q);
    ASSERT_TRUE(SortGridByColumn(&view, 0, true, false, false));
    EXPECT_EQ(q.sqlText(), QStringLiteral("select ID, NIMI from DSF_ROWS ORDER BY ID DESC\nrows 2"));
    EXPECT_EQ(column(q, "ID"), names({ "4", "3" }));
}

TEST_F(DataSetFilterSuite, AUnionIsSortedByColumnNumber)
{
    db::Query &q = query(QStringLiteral("select ID, NIMI, 'R' as ALLIKAS from DSF_ROWS\nunion all\n"
                                        "select ID, NIMI, 'M' from DSF_MORE"));
    q.Open();
    ASSERT_TRUE(DataSetHasUnion(&q));
    QTableView &view = gridOver(q);
    // Column index 2 becomes ORDER BY 3, since SQL counts result columns from one. M sorts before
    // R, so the one row of DSF_MORE comes first.
    ASSERT_TRUE(SortGridByColumn(&view, 2, false, DataSetHasUnion(&q), true));
    EXPECT_TRUE(q.sqlText().endsWith(QLatin1String("ORDER BY 3\n")));
    EXPECT_EQ(column(q, "ALLIKAS").first(), QStringLiteral("M"));

    EXPECT_FALSE(DataSetHasUnion(&query(QStringLiteral("select 'a union b' from DSF_ROWS"), QString())));
}

TEST_F(DataSetFilterSuite, ARefusedSelectLeavesTheDataSetAsItWas)
{
    db::Query &q = query(QStringLiteral("select ID, NIMI from DSF_ROWS order by ID"));
    q.Open();
    ASSERT_TRUE(SetDataSetWhere(&q, QStringLiteral("(GRUPP = 2)")));
    const QString before = q.sqlText();
    // The box is shown inside the next call, so its answer has to be waiting.
    boxes->answer(ui::mrOk);
    EXPECT_FALSE(SetDataSetWhere(&q, QStringLiteral("(NO_SUCH_COLUMN = 1)")));
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().title, QStringLiteral("SQL Error"));
    EXPECT_TRUE(boxes->last().text.contains(QLatin1String("NO_SUCH_COLUMN")));
    EXPECT_EQ(q.sqlText(), before);
    EXPECT_TRUE(q.Active());
    EXPECT_EQ(column(q, "ID"), names({ "1", "3" }));
    EXPECT_EQ(GetDataSetFilter(&q)->Condition, QStringLiteral("(GRUPP = 2)"));
}

TEST_F(DataSetFilterSuite, NamedConditionsAreAppliedTogetherAndReadBack)
{
    db::Query &q = query(QStringLiteral("select ID, NIMI from DSF_ROWS"));
    q.Open();
    TMySQLDataSetFilter *filter = GetDataSetFilter(&q);
    ASSERT_EQ(filter, GetDataSetFilter(&q));

    // Conditions are collected in a pending list until Apply. GRUPP is set twice: the second value
    // replaces the first and keeps its place at the front, so two entries remain. NIMI has a text
    // and a description but no SQL, so it adds nothing to the joined condition.
    filter->ResetConditions();
    filter->SetCondition(
        QStringLiteral("GRUPP"), QStringLiteral("1"), QString(), QStringLiteral("(GRUPP = 1)"));
    filter->SetCondition(QStringLiteral("NIMI"), QStringLiteral("x"), QStringLiteral("kirjeldus"), QString());
    filter->SetCondition(
        QStringLiteral("GRUPP"), QStringLiteral("2"), QString(), QStringLiteral("(GRUPP = 2)"));
    QString text, description;
    EXPECT_FALSE(filter->GetCondition(QStringLiteral("GRUPP"), text, description)); // pending only
    ASSERT_EQ(filter->PendingConditions->size(), 2u);
    EXPECT_EQ(filter->PendingConditions->front()->Key, QStringLiteral("GRUPP"));
    EXPECT_EQ(JoinAtomConditions(filter->PendingConditions.get()), QStringLiteral("(GRUPP = 2)"));

    ASSERT_TRUE(filter->Apply());
    EXPECT_EQ(column(q, "NIMI"), names({ "Kask", "Saar" }));
    ASSERT_TRUE(filter->GetCondition(QStringLiteral("NIMI"), text, description));
    EXPECT_EQ(text, QStringLiteral("x"));
    EXPECT_EQ(description, QStringLiteral("kirjeldus"));

    // The same conditions again: the query is not opened anew.
    int opened = 0;
    // NIMI is not set this time, but it had no SQL, so the joined condition is still (GRUPP = 2)
    // and Apply has no reason to run the query.
    const int observer = q.addObserver([&](db::DataEvent e, int) { opened += e == db::DataEvent::Opened; });
    filter->ResetConditions();
    filter->SetCondition(
        QStringLiteral("GRUPP"), QStringLiteral("2"), QString(), QStringLiteral("(GRUPP = 2)"));
    ASSERT_TRUE(filter->Apply());
    EXPECT_EQ(opened, 0);
    // The lambda refers to a local of this test while the query lives on until TearDown, so it
    // must be taken off here.
    q.removeObserver(observer);

    // Reset and apply with nothing set: every condition goes, the sort stays.
    ASSERT_TRUE(SortDataSetByField(&q, QStringLiteral("NIMI"), true, false, false));
    filter->ResetConditions();
    ASSERT_TRUE(filter->Apply());
    EXPECT_EQ(column(q, "NIMI"), names({ "Vaher", "Tamm", "Saar", "Kask" }));
    EXPECT_FALSE(filter->GetCondition(QStringLiteral("GRUPP"), text, description));
}

TEST_F(DataSetFilterSuite, EachDataSetRewritesItsOwnSelect)
{
    // A filter is found by the data set's name, but handed on only when its former data set is
    // gone. Three queries share the name quSama: the first two are alive together and get separate
    // filters, the third follows the destroyed first and inherits its filter.
    db::Query &first = query(QStringLiteral("select ID, NIMI from DSF_ROWS"), QStringLiteral("quSama"));
    TMySQLDataSetFilter *filter = GetDataSetFilter(&first);
    filter->SetCondition(QStringLiteral("ID"), QStringLiteral("1"), QString(), QStringLiteral("(ID = 1)"));
    ASSERT_TRUE(filter->Apply());

    // A second live set of the same name keeps its own select.
    db::Query &second = query(QStringLiteral("select ID, NIMI from DSF_MORE"), QStringLiteral("quSama"));
    ASSERT_TRUE(SetDataSetWhere(&second, QStringLiteral("(ID = 7)")));
    EXPECT_EQ(second.sqlText(), QStringLiteral("select ID, NIMI from DSF_MORE\nWHERE (ID = 7)\n"));
    EXPECT_NE(GetDataSetFilter(&second), filter);

    // A set that takes a gone one's place reads its conditions back but
    // starts from its own select.
    queries.front().reset();
    db::Query &third
        = query(QStringLiteral("select ID from DSF_ROWS where GRUPP = 0"), QStringLiteral("quSama"));
    TMySQLDataSetFilter *again = GetDataSetFilter(&third);
    EXPECT_EQ(again, filter);
    QString text, description;
    EXPECT_TRUE(again->GetCondition(QStringLiteral("ID"), text, description));
    EXPECT_EQ(text, QStringLiteral("1"));
    ASSERT_TRUE(SetDataSetWhere(&third, QStringLiteral("(ID > 0)")));
    // The inherited (ID = 1) is not in the text: SetDataSetWhere starts from the third query's own
    // statement and puts in just the condition it was given.
    EXPECT_EQ(third.sqlText(), QStringLiteral("select ID from DSF_ROWS where (ID > 0) AND GRUPP = 0"));
}

TEST_F(DataSetFilterSuite, WhatCannotBeSortedIsRefused)
{
    db::Query &q = query(QStringLiteral("select ID, GRUPP from DSF_ROWS"));
    db::Query &groups = query(QStringLiteral("select ID, NIMI from DSF_ROWS"), QStringLiteral("quGroups"));
    // The lookup field is added before the query opens and becomes column 2 of the grid. The
    // select has no such column to order by.
    q.AddLookupField(QStringLiteral("GRUPI_NIMI"), QStringLiteral("GRUPP"), groups, QStringLiteral("ID"),
        QStringLiteral("NIMI"));
    q.Open();
    const QString designed = q.sqlText();
    QTableView &view = gridOver(q);
    EXPECT_FALSE(SortGridByColumn(&view, 2, false, false, true)); // the looked-up name
    // A sort text naming no field goes in only as plain names and numbers.
    EXPECT_FALSE(SortDataSetByField(&q, QStringLiteral("ID; delete from DSF_ROWS"), false, false, false));
    EXPECT_EQ(q.sqlText(), designed);
    EXPECT_TRUE(boxes->messages().empty());

    // No column given and none selected.
    view.setCurrentIndex(QModelIndex());
    boxes->answer(ui::mrOk);
    // Column -1 stands for the grid's current column. With the current index cleared there is
    // none, and unlike the refusals above this one tells the user.
    EXPECT_FALSE(SortGridByColumn(&view, -1, false, false, true));
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Sorteerimine"));
    EXPECT_EQ(boxes->last().text, QStringLiteral("Ühtegi välja pole valitud !"));

    // A memory table is no database set.
    db::MemTable memory;
    EXPECT_FALSE(SetDataSetWhere(&memory, QStringLiteral("(ID = 1)")));
}

TEST_F(DataSetFilterSuite, TheShellsListsSortThroughTheInstalledSorter)
{
    db::Query &q = query(QStringLiteral("select ID, NIMI from DSF_ROWS"));
    q.Open();
    QTableView &view = gridOver(q);
    // The sorter is a global hook of the shell, set by the install call and cleared by the remove
    // call, so that later tests do not find it set.
    InstallDataSetGridSorting();
    ASSERT_TRUE(MDIBaasEnvironment().SortGridByColumn);
    MDIBaasEnvironment().SortGridByColumn(&view, &q, 1, true);
    RemoveDataSetGridSorting();
    EXPECT_TRUE(q.sqlText().endsWith(QLatin1String("ORDER BY 2\n")));
    EXPECT_EQ(column(q, "NIMI").first(), QStringLiteral("Kask"));
    EXPECT_FALSE(MDIBaasEnvironment().SortGridByColumn);
}

TEST(FindTopLevelKeyword, PassesOverParenthesesQuotesAndComments)
{
    struct Case {
        const char *statement, *keyword;
        int position;
    };
    // Positions count from one and 0 means not found. In the first case the text before where
    // takes 16 characters, so the answer is 17. Case does not matter, and a line break with a tab
    // may part the two words of ORDER BY. A closing bracket without an opening one does not hide
    // what follows it.
    const Case cases[] = {
        { "select A from T where B = 1", "WHERE ", 17 },
        { "select (select 1 from U where X) from T where B", "WHERE", 41 },
        { "select (select 1 from U where X) from T", "where", 0 }, { "select ')where(' from T", "WHERE", 0 },
        { "select A from T /* order by A */ order\n\tby B", "ORDER BY", 34 },
        { "select A from T) where B", "WHERE", 18 }, // unbalanced: counts as the top
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(
            FindTopLevelKeyword(QString::fromUtf8(c.statement), QString::fromUtf8(c.keyword)), c.position);
    }
}
