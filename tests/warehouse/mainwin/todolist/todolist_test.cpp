/*
 * Exercises the task list of the warehouse window in two layers: the select built from a filter is
 * checked as plain text, and the list window, its data module and its edit form are driven against
 * a seeded company. The fixture links the global data modules to that company, keeps window
 * settings in a temporary directory and answers message boxes from a script. Tests normally open
 * the list, change the filter boxes or the current row, and compare the task numbers the query
 * then delivers. An answer must be queued before the click that shows the box. Closing goes from
 * the window to the module to the global pointers.
 */
#include "common/dbcore/financecompanies.h"
#include "common/dbcore/maindata.h"
#include "common/masterdata/partners.h"
#include "common/registers/registerlinks.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/helperfun.h"
#include "common/shell/mdibaasenv.h"
#include "common/shell/owncontrols.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "warehouse/mainwin/todolistdata.h"
#include "warehouse/mainwin/todolistwin.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

namespace
{

// The select of the list, without a database: which conditions a filter
// makes, that typed values never reach the text, and which orders pass.
TEST(TodoListSelect, ConditionsOrderAndParameters)
{
    // The column names an order may use. The match ignores case and gives the name as written
    // here, so "teema" becomes TEEMA, while text that is no column name falls back to KUUPAEV.
    const QStringList columns
        = { QStringLiteral("TODO_ID"), QStringLiteral("KUUPAEV"), QStringLiteral("TEEMA") };
    struct Case {
        const char *what;
        TTodoFilter filter;
        QString where; // expected between "PART_TODO" and " ORDER BY"
        QString order;
        int params;
    };
    // Fields a case leaves out keep their defaults. Asking for done and undone together means the
    // same as asking for neither, so both give no condition, and boxes holding just spaces count
    // as empty.
    const Case cases[] = {
        { "nothing", {}, QString(), QStringLiteral("KUUPAEV"), 0 },
        { "both states", { .Undone = true, .Done = true }, QString(), QStringLiteral("KUUPAEV"), 0 },
        { "done only", { .Done = true }, QStringLiteral(" WHERE TEHTUD=1"), QStringLiteral("KUUPAEV"), 0 },
        { "undone only", { .Undone = true }, QStringLiteral(" WHERE TEHTUD=0"), QStringLiteral("KUUPAEV"),
            0 },
        { "order by a column", { .OrderBy = QStringLiteral("teema") }, QString(), QStringLiteral("TEEMA"),
            0 },
        { "order by no column", { .OrderBy = QStringLiteral("KUUPAEV; delete from PART_TODO") }, QString(),
            QStringLiteral("KUUPAEV"), 0 },
        { "blank boxes", { .Partner = QStringLiteral("  "), .Agent = QStringLiteral(" ") }, QString(),
            QStringLiteral("KUUPAEV"), 0 },
    };
    // The parameter list is made anew for each case, so its size counts that case's values alone.
    // The whole statement is compared: "done only" must give "select * from PART_TODO WHERE
    // TEHTUD=1 ORDER BY PART_TODO.KUUPAEV".
    for (const Case &c : cases) {
        QList<TFilterParam> params;
        EXPECT_EQ(TodoListSelect(c.filter, columns, params),
            QStringLiteral("select * from PART_TODO") + c.where + QStringLiteral(" ORDER BY PART_TODO.")
                + c.order)
            << c.what;
        EXPECT_EQ(params.size(), c.params) << c.what;
    }

    // Several conditions at once. Their exact wording is left open here; what counts is that each
    // column is named, the state is joined with AND, and the typed values travel as parameters.
    QList<TFilterParam> params;
    const QString sql = TodoListSelect({ .Partner = QStringLiteral(" 17 "),
                                           .Agent = QStringLiteral("23"),
                                           .Date = QStringLiteral("01.01.2025..31.01.2025"),
                                           .Done = true },
        columns, params);
    EXPECT_TRUE(sql.contains(QStringLiteral("PART_ID"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("(AGENT_ID"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("(KUUPAEV"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral(" AND TEHTUD=1"))) << sql.toStdString();
    for (const char *typed : { "17", "23", "2025" })
        EXPECT_FALSE(sql.contains(QLatin1String(typed))) << typed;
    // Values are compared as text, whatever type and position the parameters have. The partner was
    // typed as " 17 " and must arrive as "17", without its spaces.
    QStringList values;
    for (const TFilterParam &p : params)
        values << p.value.toString();
    EXPECT_TRUE(values.contains(QStringLiteral("17"))) << values.join(',').toStdString();
    EXPECT_TRUE(values.contains(QStringLiteral("23"))) << values.join(',').toStdString();

    // A partner that is no number and a date that cannot be read both raise an error instead of
    // being left out, which would silently show too many tasks.
    for (const TTodoFilter &bad : { TTodoFilter { .Partner = QStringLiteral("Kask' or 1=1") },
             TTodoFilter { .Date = QStringLiteral("eile ja täna") } })
        EXPECT_THROW(TodoListSelect(bad, columns, params), EAppError);
}

// Company TODO: the client Kask (1) with the contact person Mari Maasikas
// (2), the agent Ants (3) of the signed-in user ADMIN, the client Tamm (4);
// tasks 1 (Kask, Ants, open), 2 (Tamm, Ants, done, no maker) and 3 (Tamm,
// no agent, open). Tests that add tasks use partner 5 (Lepp).
class TodoList : public companytest::MasterDataSuite<TodoList>
{
public:
    static void makeCompanies()
    {
        QStringList seed;
        // Partners and the project come before the tasks that refer to their numbers. The sequence
        // restarts at 100, so a task numbered by it cannot collide with the fixed numbers 1 to 3
        // here or with 50 in the delete test.
        for (const char *sql : {
                 "INSERT INTO PARTNER (PART_ID, NIMI) VALUES (1, 'Kask OÜ')",
                 "INSERT INTO PARTNER (PART_ID, NIMI, EESNIMI, PERENIMI, ISIKU_TYYP) VALUES (2, 'Maasikas', "
                 "'Mari', 'Maasikas', 1)",
                 "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, SYSNIMI) VALUES (3, 'Ants Agent', 2, "
                 "'ADMIN')",
                 "INSERT INTO PARTNER (PART_ID, NIMI) VALUES (4, 'Tamm AS')",
                 "INSERT INTO PARTNER (PART_ID, NIMI) VALUES (5, 'Lepp MTÜ')",
                 "INSERT INTO PROJEKT (PROJEKT_ID, NIMI) VALUES (1, 'Laienemine')",
                 "INSERT INTO PART_TODO (TODO_ID, KUUPAEV, TEEMA, TEHTUD, PART_ID, ISIK_ID, AGENT_ID, "
                 "KOOSTAJA_AGENT_ID, PROJEKT_ID, KOMMENT) VALUES (1, '2025-01-10', 'Helista', 0, 1, 2, 3, 3, "
                 "1, "
                 "'Küsi hinda')",
                 "INSERT INTO PART_TODO (TODO_ID, KUUPAEV, TEEMA, TEHTUD, PART_ID, AGENT_ID) VALUES (2, "
                 "'2025-02-10', 'Saada pakkumine', 1, 4, 3)",
                 "INSERT INTO PART_TODO (TODO_ID, KUUPAEV, TEEMA, TEHTUD, PART_ID) VALUES (3, '2025-03-10', "
                 "'Kohtumine', 0, 4)",
                 "ALTER SEQUENCE GEN_PART_TODO_ID RESTART WITH 100",
             })
            seed << QString::fromUtf8(sql);
        addCompany({ .code = QStringLiteral("TODO"),
            .file = QStringLiteral("todo.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .seed = seed });
    }

protected:
    // The scripted boxes are in place before the base sets up, so a box shown during that step is
    // already caught, and what the script reports as wrong becomes a test failure.
    void SetUp() override
    {
        ASSERT_TRUE(settings.isValid());
        // The register links are shared by the whole process and a test may replace one of them,
        // so a copy is kept here and put back in TearDown.
        m_links = registers::Links();
        boxes = std::make_unique<ui::ScriptedScope>();
        (*boxes)->setStrict(true);
        (*boxes)->setFailureHandler([](const QString &what) { ADD_FAILURE() << what.toStdString(); });
        ASSERT_NO_FATAL_FAILURE(MasterDataSuite::SetUp());
    }
    // The window closes while the scripted boxes still exist. Leftover answers must be counted
    // before the boxes are released; one left over means that a box the test expected never came
    // up.
    void TearDown() override
    {
        closeList();
        MasterDataSuite::TearDown();
        EXPECT_EQ((*boxes)->pendingAnswers(), 0U) << "answers left unused";
        boxes.reset();
        registers::Links() = m_links;
    }
    // The base runs first, because its dm and md are used right after it and the settings file set
    // here has to replace the one it chose.
    void opened() override
    {
        MasterDataSuite::opened();
        dmTolvarMainData = dm.get();
        dmLaduMainData = md.get();
        // Each test's windows remember their filters apart (the company's
        // opening points the windows at the installation's file).
        MDIBaasEnvironment().SettingsFile = [this] { return settings.filePath(QStringLiteral("todo.ini")); };
        // The agent is cleared after the refresh, so that whatever current agent the refresh found
        // is overwritten. With number 0 and no name the list behaves as for a user who is no
        // agent.
        md->Partners->RefreshAgents(true);
        if (!withAgent) {
            md->Partners->CurrentAgentId = 0;
            md->Partners->CurrentAgentName.clear();
        }
    }
    // Takes things down from the user inwards: the window that shows the query, the module that
    // owns it, then the global pointers, and last the base with the data modules they pointed to.
    void closing() override
    {
        closeList();
        warehouse::FreeTodoListModule();
        dmLaduMainData = nullptr;
        dmTolvarMainData = nullptr;
        MasterDataSuite::closing();
    }

    // Gives the open window, or makes one if there is none. The check holds callers to the single
    // instance, so a repeated call returns the same pointer.
    TfmTodoListLadu *openList()
    {
        TfmTodoListLadu *list = warehouse::ShowTodoList(&area);
        EXPECT_EQ(list, TfmTodoListLadu::Instance);
        return list;
    }
    // Can be called with no window open, which happens when closing() and TearDown both come here.
    // A closed window is deleted later by an event, and no event loop runs in a test, so the
    // deferred deletions are delivered by hand; without that Instance would still be set.
    void closeList()
    {
        if (TfmTodoListLadu::Instance) TfmTodoListLadu::Instance->FrameWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    db::Query &tasks() { return warehouse::TodoListModule()->quTodo; }
    // Gives the numbers in the order of the rows, so comparing the result checks the sorting as
    // well. The walk leaves the query at its end; a test that needs a certain current row must
    // locate it afterwards. A closed query gives an empty list.
    QList<int> shownIds()
    {
        QList<int> ids;
        db::Query &q = tasks();
        if (!q.Active()) return ids;
        q.First();
        while (!q.Eof()) {
            ids << q.FieldByName(QStringLiteral("TODO_ID"))->AsInteger();
            q.Next();
        }
        return ids;
    }
    // Counts the openings of the tasks from now on in opens.
    void countOpens()
    {
        // The handler already on the query is kept and run first, so the window goes on working as
        // usual. It is called without a check and so must be set, which is why the tests open the
        // list before counting.
        db::Query &q = tasks();
        auto before = q.AfterOpen;
        q.AfterOpen = [this, before](db::DataSet &ds) {
            before(ds);
            ++opens;
        };
    }

    // Lives as long as one test's fixture object, so a filter survives closing and reopening the
    // list within a test but does not reach the next one.
    QTemporaryDir settings;
    QMdiArea area;
    std::unique_ptr<ui::ScriptedScope> boxes;
    // Read in opened(), so a derived fixture has to change it before the base's SetUp runs.
    bool withAgent = true;
    int opens = 0;

private:
    registers::TRegisterLinks m_links;
};

class TodoListWithoutAgent : public TodoList
{
protected:
    void SetUp() override
    {
        withAgent = false;
        TodoList::SetUp();
    }
};

TEST_F(TodoList, OpensOnTheOwnAgentsTasksAndFiltersByState)
{
    TfmTodoListLadu *list = openList();
    // The box starts with the number of the signed-in user's agent, and the name is in its tool
    // tip. Task 3 has no agent and is therefore missing from the rows.
    EXPECT_EQ(list->edAgent->text(), QStringLiteral("3"));
    EXPECT_EQ(list->edAgent->toolTip(), QStringLiteral("Ants Agent"));
    EXPECT_EQ(shownIds(), (QList<int> { 1, 2 }));

    struct Case {
        bool undone, done;
        QList<int> ids;
    };
    // Of the agent's two tasks, 1 is open and 2 is done. Ticking one box picks one of them;
    // ticking both or neither shows 1 and 2.
    for (const Case &c : { Case { true, false, { 1 } }, Case { false, true, { 2 } },
             Case { true, true, { 1, 2 } }, Case { false, false, { 1, 2 } } }) {
        list->cbTegemata->setChecked(c.undone);
        list->cbTehtud->setChecked(c.done);
        list->btOtsi->click();
        EXPECT_EQ(shownIds(), c.ids) << c.undone << c.done;
    }

    // Without the agent, partner 4 has tasks 2 and 3. Task 2 is dated 10 February, so the March
    // range leaves just 3.
    list->edAgent->clear();
    list->edPartner->setText(QStringLiteral("4"));
    list->edKuupaev->setText(QStringLiteral("01.03.2025..31.03.2025"));
    list->btOtsi->click();
    EXPECT_EQ(shownIds(), (QList<int> { 3 }));

    // A box the user edits loses the name of what was chosen.
    list->edPartner->setToolTip(QStringLiteral("Tamm AS"));
    // The signal is sent by hand because setText does not emit textEdited; Qt keeps that signal
    // for changes made by the user.
    list->edPartner->textEdited(QStringLiteral("41"));
    EXPECT_TRUE(list->edPartner->toolTip().isEmpty());
}

TEST_F(TodoList, UnchangedFilterKeepsTheRowsAndABadOneSaysWhy)
{
    TfmTodoListLadu *list = openList();
    countOpens();
    // The result tells whether the tasks were read again. Opening the list has already applied
    // this filter, so nothing is read and the counter stays 0.
    EXPECT_FALSE(list->ApplyFilter());
    EXPECT_EQ(opens, 0);
    list->edKuupaev->setText(QStringLiteral("10.01.2025"));
    EXPECT_TRUE(list->ApplyFilter());
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(shownIds(), (QList<int> { 1 }));

    // This text is no date. The answer is queued before the click, because the message is shown
    // and answered while the click is still being handled.
    list->edKuupaev->setText(QStringLiteral("kolmapäev"));
    (*boxes)->answer(ui::mrOk);
    list->btOtsi->click();
    EXPECT_EQ((*boxes)->last().call, ui::ScriptedUiService::Call::Message);
    EXPECT_TRUE((*boxes)->last().text.contains(QStringLiteral("kolmapäev")))
        << (*boxes)->last().text.toStdString();
    // The rows of the last good filter stay.
    EXPECT_EQ(shownIds(), (QList<int> { 1 }));
}

TEST_F(TodoListWithoutAgent, ShowsEveryTaskAndNewTasksHaveNoAgent)
{
    TfmTodoListLadu *list = openList();
    EXPECT_TRUE(list->edAgent->text().isEmpty());
    // Tasks that other tests commit may be there too.
    const QList<int> ids = shownIds();
    for (int id : { 1, 2, 3 })
        EXPECT_TRUE(ids.contains(id)) << id;
    // A new row takes its defaults from the current agent. With no agent both agent fields must be
    // null, not 0, while the state still starts as not done. The row is cancelled, so nothing
    // reaches the table.
    tasks().Append();
    EXPECT_TRUE(tasks().FieldByName(QStringLiteral("AGENT_ID"))->IsNull());
    EXPECT_TRUE(tasks().FieldByName(QStringLiteral("KOOSTAJA_AGENT_ID"))->IsNull());
    EXPECT_EQ(tasks().FieldByName(QStringLiteral("TEHTUD"))->AsInteger(), 0);
    tasks().Cancel();
}

TEST_F(TodoList, TitleOfADataColumnSortsOnTheServerOthersDoNothing)
{
    TdmLaduMainData &masterData = *md;
    // The module is made before the window so that the lookup field is on the query when the list
    // first opens it. AGENT_LU takes its text from the agents' query and is no column of
    // PART_TODO, so the server cannot sort by it.
    TfdmTodoListLadu &module = warehouse::CreateTodoListModule(masterData);
    module.quTodo.AddLookupField(QStringLiteral("AGENT_LU"), QStringLiteral("AGENT_ID"),
        masterData.Partners->quAgentLU2, QStringLiteral("PART_ID"), QStringLiteral("NIMI"));
    TfmTodoListLadu *list = openList();
    // Emptying the agent box brings in task 3, which has no agent; with the own agent's two tasks
    // alone the new order would show less.
    list->edAgent->clear();
    list->btOtsi->click();
    // Finds a grid column by field name, since the title click takes a position. Columns without a
    // field are skipped, and a missing name fails the test and gives -1.
    const auto column = [list](const QString &name) {
        db::DataSetModel *model = list->MasterModel();
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->fieldOfColumn(c) && model->fieldOfColumn(c)->FieldName() == name) return c;
        ADD_FAILURE() << name.toStdString();
        return -1;
    };
    list->DBGrid1TitleClick(column(QStringLiteral("TEEMA")));
    EXPECT_EQ(list->edOrderBy->text(), QStringLiteral("TEEMA"));
    EXPECT_TRUE(module.quTodo.sqlText().endsWith(QStringLiteral("ORDER BY PART_TODO.TEEMA")));
    EXPECT_EQ(shownIds(), (QList<int> { 1, 3, 2 })); // Helista, Kohtumine, Saada pakkumine

    const QString before = module.quTodo.sqlText();
    // Counting starts after the first sort, so the 0 below speaks for the click on the lookup
    // column alone.
    countOpens();
    list->DBGrid1TitleClick(column(QStringLiteral("AGENT_LU")));
    EXPECT_EQ(list->edOrderBy->text(), QStringLiteral("TEEMA"));
    EXPECT_EQ(module.quTodo.sqlText(), before);
    EXPECT_EQ(opens, 0);
}

TEST_F(TodoList, FilterIsKeptForTheNextOpeningAndPuhastaRestoresDefaults)
{
    TfmTodoListLadu *list = openList();
    list->edPartner->setText(QStringLiteral("4"));
    list->edKuupaev->setText(QStringLiteral(">01.01.2025"));
    list->cbTehtud->setChecked(true);
    list->cbNaitaKomment->setChecked(true);
    list->edOrderBy->setText(QStringLiteral("TEEMA"));
    closeList();
    // The old window must really be gone; otherwise the values checked next could come from its
    // boxes and not from the saved settings.
    ASSERT_EQ(TfmTodoListLadu::Instance, nullptr);

    list = openList();
    EXPECT_EQ(list->edPartner->text(), QStringLiteral("4"));
    EXPECT_EQ(list->edKuupaev->text(), QStringLiteral(">01.01.2025"));
    EXPECT_TRUE(list->cbTehtud->isChecked());
    EXPECT_TRUE(list->cbNaitaKomment->isChecked());
    EXPECT_FALSE(list->panKomment->isHidden());
    EXPECT_EQ(list->edOrderBy->text(), QStringLiteral("TEEMA"));
    // The restored filter is also applied on opening: of partner 4's tasks, 3 is later than 1
    // January too but still open, so the done box leaves 2.
    EXPECT_EQ(shownIds(), (QList<int> { 2 }));
    // A second command brings the same window forward.
    EXPECT_EQ(openList(), list);

    // Resetting also empties the agent box, so it does not go back to the own agent the list first
    // opened with. The order returns to KUUPAEV.
    list->btPuhasta->click();
    EXPECT_TRUE(list->edPartner->text().isEmpty());
    EXPECT_TRUE(list->edAgent->text().isEmpty());
    EXPECT_TRUE(list->edKuupaev->text().isEmpty());
    EXPECT_FALSE(list->cbTehtud->isChecked());
    EXPECT_FALSE(list->cbNaitaKomment->isChecked());
    EXPECT_EQ(list->edOrderBy->text(), QStringLiteral("KUUPAEV"));
}

TEST_F(TodoList, CommentPanelFollowsItsBoxAndTheCurrentTask)
{
    TfmTodoListLadu *list = openList();
    EXPECT_TRUE(list->panKomment->isHidden());
    // While the panel is hidden the comment box is cut off from the data; ticking the box connects
    // it again, and from then on it follows the current row.
    EXPECT_EQ(list->dbmKomment->DataSource(), nullptr);
    list->cbNaitaKomment->setChecked(true);
    EXPECT_FALSE(list->panKomment->isHidden());
    ASSERT_TRUE(tasks().Locate(QStringLiteral("TODO_ID"), 1));
    EXPECT_EQ(list->dbmKomment->toPlainText(), QStringLiteral("Küsi hinda"));
    EXPECT_TRUE(list->dbmKomment->isReadOnly());
    list->cbNaitaKomment->setChecked(false);
    EXPECT_TRUE(list->panKomment->isHidden());
    EXPECT_EQ(list->dbmKomment->DataSource(), nullptr);
}

TEST_F(TodoList, RowShowsNamesStateAndTheMakerOrTheSavingUser)
{
    openList();
    db::Query &q = tasks();
    ASSERT_TRUE(q.Locate(QStringLiteral("TODO_ID"), 1));
    EXPECT_EQ(q.FieldByName(QStringLiteral("PART_NIMI"))->AsString(), QStringLiteral("Kask OÜ"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("ISIK_NIMI"))->AsString(), QStringLiteral("Mari Maasikas"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("PROJEKT_NIMI"))->AsString(), QStringLiteral("Laienemine"));
    // Text is what the user sees, which may differ from the stored value: the state 0 or 1 reads
    // "Ei" or "Jah", and the maker's name can be replaced by another.
    EXPECT_EQ(q.FieldByName(QStringLiteral("KOOSTAJA_AGENT_NIMI"))->Text(), QStringLiteral("Ants Agent"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("TEHTUD"))->Text(), QStringLiteral("Ei"));
    ASSERT_TRUE(q.Locate(QStringLiteral("TODO_ID"), 2));
    EXPECT_EQ(q.FieldByName(QStringLiteral("TEHTUD"))->Text(), QStringLiteral("Jah"));
    // Task 2 has no maker, so the name of the user who saved the row stands in. It must not be
    // empty, or the comparison below would also pass with two empty texts.
    const QString savedBy = q.FieldByName(QStringLiteral("MADE_BY"))->AsString();
    EXPECT_FALSE(savedBy.isEmpty());
    EXPECT_EQ(q.FieldByName(QStringLiteral("KOOSTAJA_AGENT_NIMI"))->Text(), savedBy);
}

TEST_F(TodoList, EditsGoThroughTheInputCheckAndAnotherPartnerDropsTheContact)
{
    QStringList typed;
    // Stands in for the finance companies' input check. It notes what was typed, and for the
    // partner's name it sets PART_ID to 4 as a successful search would; that change of number is
    // what must drop the contact person.
    dm->FinanceCompanies->FinderSetInputText = [&typed](db::Field &field, const QString &text) {
        typed << field.FieldName() + QLatin1Char('=') + text;
        if (field.FieldName() == QLatin1String("PART_NIMI")) {
            field.dataSet()->FieldByName(QStringLiteral("PART_ID"))->setAsInteger(4);
            field.setAsString(QStringLiteral("Tamm AS"));
        }
    };
    openList();
    db::Query &q = tasks();
    ASSERT_TRUE(q.Locate(QStringLiteral("TODO_ID"), 1));
    q.Edit();
    q.FieldByName(QStringLiteral("AGENT_NIMI"))->setText(QStringLiteral("Ants"));
    // Writing 1 over 1 is no change of partner, so contact 2 stays. Typing "Tamm" below turns 1
    // into 4 and clears both the contact's number and name.
    q.FieldByName(QStringLiteral("PART_ID"))->setAsInteger(1); // the same partner keeps the person
    EXPECT_EQ(q.FieldByName(QStringLiteral("ISIK_ID"))->AsInteger(), 2);
    q.FieldByName(QStringLiteral("PART_NIMI"))->setText(QStringLiteral("Tamm"));
    EXPECT_EQ(typed, (QStringList { QStringLiteral("AGENT_NIMI=Ants"), QStringLiteral("PART_NIMI=Tamm") }));
    EXPECT_TRUE(q.FieldByName(QStringLiteral("ISIK_ID"))->IsNull());
    EXPECT_TRUE(q.FieldByName(QStringLiteral("ISIK_NIMI"))->IsNull());
    q.Cancel();
    // The handler holds a reference to the local list typed, so it must be removed before this
    // function returns.
    dm->FinanceCompanies->FinderSetInputText = nullptr;
}

TEST_F(TodoList, NewTaskFromTheFormIsSavedWithTheOwnAgentAndCommitted)
{
    // Replaces the partner search behind the form's button. The button must ask for a choice, and
    // the answer is always partner 5, which no seeded task uses.
    registers::Links().LookupField = [](db::Field &field, const QString &, db::Transaction *, bool choose) {
        EXPECT_TRUE(choose);
        ASSERT_EQ(field.FieldName(), QStringLiteral("PART_NIMI"));
        field.dataSet()->FieldByName(QStringLiteral("PART_ID"))->setAsInteger(5);
        field.setAsString(QStringLiteral("Lepp MTÜ"));
    };
    // The function queued next runs inside the click on btLisa, while the form is open. It fills
    // the form, and its OK click ends the dialog, so the saved row can be read as soon as that
    // click returns.
    TfmTodoListLadu *list = openList();
    (*boxes)->answerModal([](QDialog &dialog) {
        auto *form = dynamic_cast<TfmTodoEditLadu *>(&dialog);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Ülesanne"));
        EXPECT_EQ(form->focusWidget(), form->edTeema);
        EXPECT_EQ(form->txKoostaja->text(), QStringLiteral("Ants Agent"));
        form->edTeema->setText(QStringLiteral("Uus tellimus"));
        // Setting the text by code only changes the box; UpdateRecord carries it into the field,
        // as leaving the box would for a user.
        form->edTeema->UpdateRecord();
        form->edKuupaev->setText(QStringLiteral("05.01.2025"));
        form->edKuupaev->UpdateRecord();
        form->edPartner->ClickButton();
        form->btOk->click();
    });
    list->btLisa->click();
    // Read from the table, not from the list's query, so the row must really have been saved.
    // Agent and maker were never typed: both come from the own agent, 3.
    const QList<QVariantList> saved
        = rows(QStringLiteral("select TEEMA, KUUPAEV, PART_ID, AGENT_ID, KOOSTAJA_AGENT_ID, TEHTUD from "
                              "PART_TODO where TEEMA = 'Uus tellimus'"));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0][0].toString(), QStringLiteral("Uus tellimus"));
    EXPECT_EQ(saved[0][1].toDate(), QDate(2025, 1, 5));
    EXPECT_EQ(saved[0][2].toInt(), 5);
    EXPECT_EQ(saved[0][3].toInt(), 3);
    EXPECT_EQ(saved[0][4].toInt(), 3);
    EXPECT_EQ(saved[0][5].toInt(), 0);
    // The new task is still the current row, and its number comes from the sequence restarted at
    // 100.
    EXPECT_GE(tasks().FieldByName(QStringLiteral("TODO_ID"))->AsInteger(), 100);
}

TEST_F(TodoList, DeleteAsksAndOnlyYesDeletes)
{
    // Added before the list opens so that the first read includes it, and given agent 3 so that
    // the default filter shows it.
    companySql(QStringLiteral("INSERT INTO PART_TODO (TODO_ID, KUUPAEV, TEEMA, PART_ID, AGENT_ID) VALUES "
                              "(50, '2025-06-01', 'Kustuta', 5, 3)"));
    TfmTodoListLadu *list = openList();
    ASSERT_TRUE(tasks().Locate(QStringLiteral("TODO_ID"), 50));
    (*boxes)->answer(ui::mrNo);
    list->btKustuta->click();
    EXPECT_EQ((*boxes)->last().text, QStringLiteral("Kustutame ülesande ?"));
    EXPECT_EQ((*boxes)->last().title, QStringLiteral("Ülesanded"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from PART_TODO where TODO_ID = 50")).toInt(), 1);
    (*boxes)->answer(ui::mrYes);
    // After the "no" the row is still there and still current, so the second click asks about the
    // same task 50.
    list->btKustuta->click();
    EXPECT_EQ(value(QStringLiteral("select count(*) from PART_TODO where TODO_ID = 50")).toInt(), 0);
}

TEST_F(TodoList, EditingAnEmptyListOpensNoForm)
{
    TfmTodoListLadu *list = openList();
    // No partner has this number, so the query is open but without rows.
    list->edPartner->setText(QStringLiteral("999"));
    list->btOtsi->click();
    ASSERT_TRUE(tasks().IsEmpty());
    // With no row to edit the call still returns true, and the empty record of boxes proves that
    // neither a form nor a message came up.
    EXPECT_TRUE(list->OpenDocument(false));
    EXPECT_TRUE((*boxes)->shown().empty());
}

} // namespace
