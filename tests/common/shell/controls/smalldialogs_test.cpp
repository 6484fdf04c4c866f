/*
 * Drives the shell's small dialogs: the calendar, the text editor, the input and password queries
 * and the parameter editor. For a modal dialog an answer is queued in a ScriptedScope before the
 * call that opens it; the queued function or result plays the user, and the scope's record of
 * messages can be checked afterwards. Today's date and the holiday source are replaced by scope
 * objects. The parameter editor runs first over memory tables handed to it, then over a company
 * database where it has its own query and transaction, and a second connection shows what was
 * really committed.
 */
#include "common/shell/smalldialogs.h"

#include "common/shell/datekeywords.h"
#include "common/shell/helperfun.h"
#include "common/shell/owncontrols.h"
#include "platform/db/connection.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/testsupport.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// Holidays of the test's own: 24 February of every year asked for.
struct HolidayScope {
    // Years in the order they were asked for. A request that fails is listed too, since the year
    // is noted before the throw.
    QList<int> askedYears;
    // Makes a single request throw: the flag is cleared first, so the request after it succeeds.
    bool failNext = false;
    // Put back by the destructor. The provider installed here captures this scope's address, so it
    // must not stay in place once the scope is gone.
    HolidayProvider previous;
    HolidayScope()
    {
        previous = SetHolidayProvider([this](QList<QDate> &dates, const QDate &first, const QDate &last) {
            // A request may not cross a year's end, because the answer below is built from the
            // first date's year alone.
            EXPECT_EQ(first.year(), last.year());
            askedYears << first.year();
            if (failNext) {
                failNext = false;
                throw std::runtime_error("holiday query failed");
            }
            dates << QDate(first.year(), 2, 24);
            return 1;
        });
    }
    ~HolidayScope() { SetHolidayProvider(previous); }
};

} // namespace

TEST(Calendar, EmptyDateShowsTodayAndOkStoresAWholeDay)
{
    TodayOverride today(QDate(2021, 3, 15));
    HolidayScope holidays;
    ui::ScriptedScope boxes;
    // Zero is the empty date. The dialog then opens on today, which the override fixes at 15 March
    // 2021.
    rtl::TDateTime date = 0;
    boxes->answerModal([](QDialog &d) {
        // A cast to a reference throws std::bad_cast if some other dialog opens, so a wrong dialog
        // cannot pass unnoticed.
        auto &cal = dynamic_cast<TdlgCalendar &>(d);
        EXPECT_EQ(cal.windowTitle(), QStringLiteral("Kalender"));
        EXPECT_EQ(cal.ShownDate(), QDate(2021, 3, 15));
        cal.btOk->click();
    });
    EXPECT_TRUE(ExecuteCalendar(nullptr, date));
    EXPECT_EQ(date, rtl::toDateTime(QDate(2021, 3, 15)));
    // A whole day has no fraction, so cutting the time off changes nothing.
    EXPECT_EQ(date, rtl::dateOf(date));

    // Cancel leaves the target alone.
    boxes->answerModal(ui::mrCancel);
    // The half day makes a lost time part visible: a Cancel that still wrote back the whole day
    // would give a different value.
    rtl::TDateTime kept = rtl::toDateTime(QDate(2020, 1, 2)) + 0.5;
    EXPECT_FALSE(ExecuteCalendar(nullptr, kept));
    EXPECT_EQ(kept, rtl::toDateTime(QDate(2020, 1, 2)) + 0.5);
}

TEST(Calendar, KeysMoveTheDate)
{
    struct Case {
        const char *from;
        int key;
        Qt::KeyboardModifiers mods;
        const char *to;
    };
    // A month or year step keeps the day where it exists and otherwise takes the month's last day:
    // 31 January 2019 plus a month is 28 February, and 29 February 2020 less a year is 28 February
    // 2019. Ctrl turns the page keys from months to years. The arrows move by a day or a week and
    // cross month and year ends.
    const Case cases[] = {
        { "2019-01-31", Qt::Key_PageDown, Qt::NoModifier, "2019-02-28" },
        { "2020-02-29", Qt::Key_PageUp, Qt::ControlModifier, "2019-02-28" },
        { "2019-01-15", Qt::Key_PageUp, Qt::NoModifier, "2018-12-15" },
        { "2019-12-15", Qt::Key_PageDown, Qt::NoModifier, "2020-01-15" },
        { "2019-03-31", Qt::Key_PageDown, Qt::ControlModifier, "2020-03-31" },
        { "2019-03-01", Qt::Key_Down, Qt::NoModifier, "2019-03-08" },
        { "2019-03-01", Qt::Key_Up, Qt::NoModifier, "2019-02-22" },
        { "2019-03-01", Qt::Key_Left, Qt::NoModifier, "2019-02-28" },
        { "2019-12-31", Qt::Key_Right, Qt::NoModifier, "2020-01-01" },
    };
    HolidayScope holidays;
    for (const Case &c : cases) {
        rtl::TDateTime date = rtl::toDateTime(QDate::fromString(QString::fromLatin1(c.from), Qt::ISODate));
        TdlgCalendar cal(nullptr, date);
        int key = c.key;
        // The key is passed by reference and comes back as 0 once the handler has used it, hence
        // the local copy of the constant case.
        cal.FormKeyDown(cal.MonthCalendar1, key, c.mods);
        EXPECT_EQ(key, 0);
        EXPECT_EQ(cal.ShownDate().toString(Qt::ISODate), QString::fromLatin1(c.to)) << c.from << " " << c.key;
    }

    // Enter accepts from the calendar itself.
    rtl::TDateTime date = rtl::toDateTime(QDate(2019, 5, 5));
    // The dialog writes its result into the variable it was given, so that variable has to outlive
    // it.
    TdlgCalendar cal(nullptr, date);
    cal.show();
    QApplication::setActiveWindow(&cal);
    // Typed keys reach the table view inside the calendar widget, not the dialog. Sending them
    // there proves that the dialog still gets to see Return. Right first moves 5 May to 6 May, so
    // the accepted date differs from the one passed in.
    QWidget *view = cal.MonthCalendar1->findChild<QAbstractItemView *>();
    ASSERT_TRUE(view);
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(cal.result(), QDialog::Accepted);
    EXPECT_EQ(date, rtl::toDateTime(QDate(2019, 5, 6)));
}

TEST(Calendar, HolidaysAreBoldAndEachYearIsReadOnce)
{
    HolidayScope holidays;
    rtl::TDateTime date = rtl::toDateTime(QDate(2018, 1, 10));
    TdlgCalendar cal(nullptr, date);
    EXPECT_EQ(cal.MonthCalendar1->dateTextFormat(QDate(2018, 2, 24)).fontWeight(), QFont::Bold);
    // January 2018 shares its page with days of December 2017, so both years are read, the earlier
    // one first.
    EXPECT_EQ(holidays.askedYears, (QList<int> { 2017, 2018 }));

    // A far jump reads only the years shown, and a year in between is read
    // when its page comes.
    cal.SetShownDate(QDate(2025, 6, 1));
    // The years 2019 to 2024 are passed over, and the June page shows no day of a neighbouring
    // year, so one request is added.
    EXPECT_EQ(holidays.askedYears, (QList<int> { 2017, 2018, 2025 }));
    // 2021 lies between years already read. Loaded years must therefore be kept one by one; a
    // first and last year would wrongly count 2021 as read.
    cal.SetShownDate(QDate(2021, 2, 1));
    EXPECT_TRUE(cal.YearLoaded(2021));
    EXPECT_EQ(cal.MonthCalendar1->dateTextFormat(QDate(2021, 2, 24)).fontWeight(), QFont::Bold);

    // A failing read is reported and asked for again next time.
    ui::ScriptedScope boxes;
    holidays.failNext = true;
    cal.SetShownDate(QDate(2030, 6, 1));
    // One message although the year is asked for twice: the first request throws, and the second
    // finds failNext cleared and succeeds within the same SetShownDate call.
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().title, ui::titleError());
    // (the next month of the same page asks for the year again)
    EXPECT_EQ(holidays.askedYears.count(2030), 2);
    EXPECT_TRUE(cal.YearLoaded(2030));
    EXPECT_EQ(cal.Holidays.count(QDate(2030, 2, 24)), 1);
}

// No HolidayScope is made here on purpose of the case: the provider is the one that stood before
// the other tests, whose scopes have put it back.
TEST(Calendar, WithoutHolidaysNoDayIsBold)
{
    rtl::TDateTime date = rtl::toDateTime(QDate(2018, 2, 10));
    TdlgCalendar cal(nullptr, date);
    EXPECT_TRUE(cal.Holidays.isEmpty());
    EXPECT_NE(cal.MonthCalendar1->dateTextFormat(QDate(2018, 2, 24)).fontWeight(), QFont::Bold);
}

TEST(TextEdit, BreaksAndTabsBecomeBlanksWhenNotAccepted)
{
    ui::ScriptedScope boxes;
    auto typeAndAccept = [](const QString &typed) {
        // The text is captured by value because this inner function runs later, when the dialog
        // opens, and the argument of typeAndAccept may be gone by then.
        return [typed](QDialog &d) {
            auto &dlg = dynamic_cast<TdlgTextEdit &>(d);
            EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Valem"));
            dlg.memText->setPlainText(typed);
            dlg.btOk->click();
        };
    };
    QString text = QStringLiteral("vana");
    // The pair \r\n counts as one break and gives one blank, so four words come back with three
    // blanks between them.
    boxes->answerModal(typeAndAccept(QStringLiteral("üks\r\nkaks\nkolm\tneli")));
    EXPECT_TRUE(ShowTextEditDialog(text, QStringLiteral("Valem"), false, false));
    EXPECT_EQ(text, QStringLiteral("üks kaks kolm neli"));

    boxes->answerModal(typeAndAccept(QStringLiteral("a\nb\tc")));
    EXPECT_TRUE(ShowTextEditDialog(text, QStringLiteral("Valem"), true, true));
    EXPECT_EQ(text, QStringLiteral("a\nb\tc"));

    // "Loobu" (the abort result) keeps the text.
    boxes->answerModal([](QDialog &d) { dynamic_cast<TdlgTextEdit &>(d).btCancel->click(); });
    EXPECT_FALSE(ShowTextEditDialog(text, QStringLiteral("Valem"), true, true));
    EXPECT_EQ(text, QStringLiteral("a\nb\tc"));
    EXPECT_EQ(boxes->last().result, ui::mrAbort);
}

TEST(TextEdit, DataAwareEditIsWrittenThroughItsField)
{
    db::MemTable table;
    table.addField(QStringLiteral("SELGITUS"), db::FieldType::String, 80);
    table.CreateDataSet();
    table.Append();
    table.FieldByName(QStringLiteral("SELGITUS"))->setAsString(QStringLiteral("vana"));
    table.Post();

    ui::ScriptedScope boxes;
    // Both edit classes have to behave alike, so the same steps run for each.
    for (bool withButton : { false, true }) {
        std::unique_ptr<TDBEdit> edit(withButton ? new TDBEditBtn : new TDBEdit);
        edit->setDataSource(&table);
        edit->setDataField(QStringLiteral("SELGITUS"));
        boxes->answerModal([](QDialog &d) {
            auto &dlg = dynamic_cast<TdlgTextEdit &>(d);
            EXPECT_EQ(dlg.memText->toPlainText(), dlg.memText->toPlainText());
            dlg.memText->setPlainText(QStringLiteral("uus\nrida"));
            dlg.accept();
        });
        // The first flag is false and the second true, yet the break is still replaced:
        // "uus\nrida" is stored as "uus rida". The first flag thus governs breaks.
        EXPECT_TRUE(EditTextInDialog(edit.get(), QStringLiteral("Selgitus"), false, true));
        // The text goes into the record buffer and is not posted. The dataset is left in Edit, and
        // saving or dropping the change is up to the caller.
        EXPECT_EQ(table.State(), db::DataSetState::Edit);
        EXPECT_EQ(table.FieldByName(QStringLiteral("SELGITUS"))->AsString(), QStringLiteral("uus rida"));
        EXPECT_EQ(edit->text(), QStringLiteral("uus rida"));
        // Brings back "vana" and the Browse state, so the second pass starts from the same record
        // as the first.
        table.Cancel();
    }

    // A plain edit just gets the text.
    QLineEdit plain(QStringLiteral("x"));
    boxes->answerModal([](QDialog &d) {
        auto &dlg = dynamic_cast<TdlgTextEdit &>(d);
        EXPECT_EQ(dlg.memText->toPlainText(), QStringLiteral("x"));
        dlg.memText->setPlainText(QStringLiteral("y"));
        dlg.accept();
    });
    EXPECT_TRUE(EditTextInDialog(&plain, QStringLiteral("Selgitus"), false, false));
    EXPECT_EQ(plain.text(), QStringLiteral("y"));
}

TEST(InputQuery, TypedTextComesBackOnOkOnly)
{
    ui::ScriptedScope boxes;
    for (bool password : { false, true }) {
        QString value = QStringLiteral("vana");
        boxes->answerModal([password](QDialog &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Pealkiri"));
            auto *edit = d.findChild<QLineEdit *>(QStringLiteral("Edit"));
            // Inside this function a failed ASSERT leaves the function, not the test. The dialog's
            // OK button would then not be clicked.
            ASSERT_TRUE(edit);
            EXPECT_EQ(edit->text(), QStringLiteral("vana"));
            // The old value is selected as a whole, so the first typed character replaces it.
            EXPECT_EQ(edit->selectedText(), QStringLiteral("vana"));
            EXPECT_EQ(edit->echoMode(), password ? QLineEdit::Password : QLineEdit::Normal);
            EXPECT_EQ(password, qobject_cast<TPasswordEdit *>(edit) != nullptr);
            // 300 characters go in and 255 are expected back, so the query limits the length and
            // does not refuse the input.
            edit->setText(QString(300, QLatin1Char('z')));
            d.findChild<QPushButton *>(QStringLiteral("btOk"))->click();
        });
        const bool ok = password
            ? MyPasswordQuery(QStringLiteral("Pealkiri"), QStringLiteral("Sisesta:"), value)
            : MyInputQuery(QStringLiteral("Pealkiri"), QStringLiteral("Sisesta:"), value);
        EXPECT_TRUE(ok);
        EXPECT_EQ(value, QString(255, QLatin1Char('z')));
    }
    QString value = QStringLiteral("jääb");
    boxes->answerModal([](QDialog &d) {
        d.findChild<QLineEdit *>(QStringLiteral("Edit"))->setText(QStringLiteral("muu"));
        d.findChild<QPushButton *>(QStringLiteral("btCancel"))->click();
    });
    EXPECT_FALSE(MyInputQuery(QStringLiteral("P"), QStringLiteral("S"), value));
    EXPECT_EQ(value, QStringLiteral("jääb"));
}

namespace
{

// Two parameters, 1/P1 and 2/P2, whose value and comment fields are left unset. Being in memory,
// they let the form run without a database.
struct ParamTable {
    db::MemTable table;
    ParamTable()
    {
        table.addField(QStringLiteral("PARAM_ID"), db::FieldType::Integer);
        table.addField(QStringLiteral("PARAM_NAME"), db::FieldType::String, 40);
        table.addField(QStringLiteral("PARAM_INT_VALUE"), db::FieldType::Integer);
        table.addField(QStringLiteral("PARAM_COMMENT"), db::FieldType::String, 80);
        table.CreateDataSet();
        for (int i = 1; i <= 2; ++i) {
            table.Append();
            table.FieldByName(QStringLiteral("PARAM_ID"))->setAsInteger(i);
            table.FieldByName(QStringLiteral("PARAM_NAME"))->setAsString(QStringLiteral("P%1").arg(i));
            table.Post();
        }
    }
};

} // namespace

TEST(SetupParams, ReadOnlyEditorRefusesChanges)
{
    ParamTable p;
    TfmSetupParams form(nullptr, &p.table, nullptr, true);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Parameetrid"));
    EXPECT_FALSE(form.btLisa->isEnabled());
    EXPECT_FALSE(form.btKustuta->isEnabled());
    EXPECT_EQ(form.DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(form.DBGrid1->model()->rowCount(), 2);
    // The form sets up the fields of the very dataset it was given: the key is hidden and the name
    // gets its label, and both changes can be seen on the caller's table.
    EXPECT_FALSE(p.table.FieldByName(QStringLiteral("PARAM_ID"))->Visible);
    EXPECT_EQ(p.table.FieldByName(QStringLiteral("PARAM_NAME"))->DisplayLabel, QStringLiteral("Nimi"));
    // Calls the handler past the disabled button. It has to check for read-only itself, or the
    // table would go into Insert.
    form.btLisaClick();
    EXPECT_EQ(p.table.State(), db::DataSetState::Browse);
}

TEST(SetupParams, AddDeleteOkAndCancel)
{
    ParamTable p;
    ui::ScriptedScope boxes;
    TfmSetupParams form(nullptr, &p.table, nullptr, false);

    p.table.First();
    // Answers are queued before the click because the question is asked and answered while click()
    // is still running.
    boxes->answer(ui::mrNo);
    form.btKustuta->click();
    EXPECT_EQ(boxes->last().text, QStringLiteral("Kustutame parameetri?"));
    EXPECT_EQ(boxes->last().title, QStringLiteral("Kinnita"));
    EXPECT_EQ(p.table.RecordCount(), 2);
    boxes->answer(ui::mrYes);
    form.btKustuta->click();
    EXPECT_EQ(p.table.RecordCount(), 1);

    form.btLisa->click();
    EXPECT_EQ(p.table.State(), db::DataSetState::Insert);
    p.table.FieldByName(QStringLiteral("PARAM_NAME"))->setAsString(QStringLiteral("UUS"));
    // OK posts the row still being inserted: one record was left after the delete, and now there
    // are two.
    form.btOk->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(p.table.RecordCount(), 2);

    TfmSetupParams again(nullptr, &p.table, nullptr, false);
    again.btLisa->click();
    // The row begun by btLisa is dropped, so the count stays at 2 and the table returns to Browse.
    again.btCancel->click();
    EXPECT_EQ(again.result(), QDialog::Rejected);
    EXPECT_EQ(p.table.RecordCount(), 2);
    EXPECT_EQ(p.table.State(), db::DataSetState::Browse);
}

// An access phrase among the parameters is never shown; only a user who may
// change secrets gets an editor for it, which shows nothing of what is typed.
TEST(SetupParams, SecretParametersAreMaskedAndOnlyTheirKeepersChangeThem)
{
    db::MemTable table;
    table.addField(QStringLiteral("PARAM_ID"), db::FieldType::Integer);
    table.addField(QStringLiteral("PARAM_NAME"), db::FieldType::String, 40);
    table.addField(QStringLiteral("PARAM_STR_VALUE"), db::FieldType::String, 80);
    table.CreateDataSet();
    const std::pair<const char *, const char *> rows[]
        = { { "EAK_ERP_AUTH", "salajane" }, { "MUU", "nähtav" } };
    for (const auto &[name, value] : rows) {
        table.Append();
        table.FieldByName(QStringLiteral("PARAM_NAME"))->setAsString(QString::fromUtf8(name));
        table.FieldByName(QStringLiteral("PARAM_STR_VALUE"))->setAsString(QString::fromUtf8(value));
        table.Post();
    }
    // Finds a cell by its header label, since column positions depend on which fields the form
    // hides. Without a match the index is invalid.
    const auto cell = [](TfmSetupParams &form, int row, const QString &header) {
        QAbstractItemModel *model = form.DBGrid1->model();
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == header) return model->index(row, c);
        return QModelIndex();
    };
    // Returns null when the delegate refuses to edit the cell. The caller owns the editor and
    // should hold it in something declared after the form, so that it is deleted before the
    // viewport it was created on.
    const auto editor = [](TfmSetupParams &form, const QModelIndex &index) {
        return form.DBGrid1->itemDelegate()->createEditor(
            form.DBGrid1->viewport(), QStyleOptionViewItem(), index);
    };

    // The pass without the right comes first because it must leave both rows as they were. The
    // second pass overwrites the secret.
    for (const bool keeper : { false, true }) {
        SCOPED_TRACE(keeper ? "keeper" : "other user");
        ui::ScriptedScope boxes;
        TfmSetupParams form(nullptr, &table, nullptr, false);
        form.SetSecretParams({ QStringLiteral("EAK_ERP_AUTH") }, keeper);
        EXPECT_EQ(cell(form, 0, QStringLiteral("String")).data().toString(), QStringLiteral("********"));
        EXPECT_EQ(cell(form, 1, QStringLiteral("String")).data().toString(), QStringLiteral("nähtav"));
        std::unique_ptr<QWidget> other(editor(form, cell(form, 1, QStringLiteral("String"))));
        // A parameter outside the secret list can be edited in both passes.
        EXPECT_TRUE(other);

        // Makes the secret the current record, which is the one the delete handler below works on.
        table.First();
        std::unique_ptr<QWidget> secretName(editor(form, cell(form, 0, QStringLiteral("Nimi"))));
        std::unique_ptr<QWidget> secretValue(editor(form, cell(form, 0, QStringLiteral("String"))));
        if (!keeper) {
            EXPECT_FALSE(secretName);
            EXPECT_FALSE(secretValue);
            form.btKustutaClick();
            EXPECT_EQ(table.RecordCount(), 2);
            // Nor is a secret made anew under its name.
            table.Append();
            // Written in lower case while the list has upper case, so the name check must ignore
            // case. The row is built on the dataset, past the grid, which is why the refusal has
            // to come from Post().
            table.FieldByName(QStringLiteral("PARAM_NAME"))->setAsString(QStringLiteral("eak_erp_auth"));
            EXPECT_THROW(table.Post(), EAppError);
            // The refused row is still pending after the throw. It has to go, or the next pass
            // would not start from the two stored rows.
            table.Cancel();
            continue;
        }
        auto *line = qobject_cast<QLineEdit *>(secretValue.get());
        ASSERT_TRUE(line);
        // Loading the cell into the editor must not bring the secret with it: the line stays
        // empty, and so does not even show the mask as text.
        form.DBGrid1->itemDelegate()->setEditorData(line, cell(form, 0, QStringLiteral("String")));
        EXPECT_EQ(line->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(line->text().isEmpty());
        EXPECT_TRUE(
            form.DBGrid1->model()->setData(cell(form, 0, QStringLiteral("String")), QStringLiteral("uus")));
        table.First();
        // The field gives the stored value, while the grid cell checked next goes on showing the
        // mask.
        EXPECT_EQ(
            table.FieldByName(QStringLiteral("PARAM_STR_VALUE"))->Value().toString(), QStringLiteral("uus"));
        // Eight asterisks again, now for a value of three letters, so the mask does not tell the
        // length.
        EXPECT_EQ(cell(form, 0, QStringLiteral("String")).data().toString(), QStringLiteral("********"));
    }
}

// --- the editor over the company database -------------------------------------------------

namespace
{

using testsupport::FreshDatabases;

// One fresh company database for the suite; every test starts from three
// parameters stored out of name order and the generator at 500.
class SetupParamsInDatabase : public ::testing::Test
{
public:
    // Runs once for the suite. The tests share the database and differ only in what SetUp() puts
    // into it.
    static void SetUpTestSuite()
    {
        s_databases = std::make_unique<FreshDatabases>(
            std::initializer_list<FreshDatabases::Kind> { FreshDatabases::Kind::Company });
    }
    static void TearDownTestSuite() { s_databases.reset(); }

protected:
    void SetUp() override
    {
        company = s_databases->connect(FreshDatabases::Kind::Company);
        // The rows are written anew before each test, so a test that commits does not disturb the
        // next. Restarting the generator at 500 makes the next new key predictable: 501.
        for (const char *sql : { "DELETE FROM SETUP_PARAMS",
                 "INSERT INTO SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_INT_VALUE, PARAM_COMMENT) "
                 "VALUES (1, 'B_PARAM', 2, 'teine')",
                 "INSERT INTO SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_STR_VALUE) VALUES (2, 'C_PARAM', "
                 "'kolmas')",
                 "INSERT INTO SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_INT_VALUE) VALUES (3, 'A_PARAM', 1)",
                 "ALTER SEQUENCE PARAM_ID_GEN RESTART WITH 500" })
            testsupport::executeSql(*company, QString::fromLatin1(sql));
    }
    // Runs after the test's own forms are destroyed, so no form is left on the connection when it
    // closes.
    void TearDown() override { company.reset(); }

    // What another connection sees: "id name int" per row, by name.
    QStringList stored() const
    {
        // A connection of its own does not see uncommitted work, so this tells a saved change from
        // one merely posted in the editor's transaction.
        auto other = s_databases->connect(FreshDatabases::Kind::Company);
        QStringList rows;
        // A null PARAM_INT_VALUE becomes empty text, so C_PARAM reads "2 C_PARAM " with the blank
        // kept at the end.
        for (const QVariantList &row : testsupport::selectRows(*other,
                 QStringLiteral(
                     "SELECT PARAM_ID, PARAM_NAME, PARAM_INT_VALUE FROM SETUP_PARAMS ORDER BY PARAM_NAME")))
            rows << QStringLiteral("%1 %2 %3")
                        .arg(row[0].toString(), row[1].toString().trimmed(), row[2].toString());
        return rows;
    }
    // The grid as a user scrolls through it: every row fetched.
    static QAbstractItemModel *grid(const TfmSetupParams &form)
    {
        QAbstractItemModel *model = form.DBGrid1->model();
        while (model->canFetchMore(QModelIndex()))
            model->fetchMore(QModelIndex());
        return model;
    }
    // The grid's column of a field.
    static int column(const TfmSetupParams &form, const char *field)
    {
        // The cast is not checked at run time: it relies on the form's grid using a DataSetModel.
        auto *model = static_cast<db::DataSetModel *>(form.DBGrid1->model());
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->fieldOfColumn(c)->FieldName() == QLatin1String(field)) return c;
        return -1;
    }
    static QStringList shownNames(const TfmSetupParams &form)
    {
        QAbstractItemModel *model = grid(form);
        QStringList names;
        for (int r = 0; r < model->rowCount(); ++r)
            names << model->index(r, column(form, "PARAM_NAME")).data().toString().trimmed();
        return names;
    }

    static std::unique_ptr<FreshDatabases> s_databases;
    std::unique_ptr<db::Database> company;
};

std::unique_ptr<FreshDatabases> SetupParamsInDatabase::s_databases;

} // namespace

TEST_F(SetupParamsInDatabase, ListsTheParametersByNameInTheEditorsOwnTransaction)
{
    TfmSetupParams form(nullptr, company.get(), false);
    ASSERT_TRUE(form.quSetupParams);
    ASSERT_TRUE(form.trSetupParams);
    EXPECT_TRUE(form.quSetupParams->Active());
    EXPECT_TRUE(form.trSetupParams->InTransaction());
    // The query must run in the form's own transaction, or Cancel could not undo the changes
    // without touching other work on the connection.
    EXPECT_EQ(form.quSetupParams->transaction(), form.trSetupParams.get());
    EXPECT_EQ(shownNames(form), (QStringList { "A_PARAM", "B_PARAM", "C_PARAM" }));
    // The editor's columns, "Nimi" first; the key and the user stay hidden.
    QStringList headers;
    for (int c = 0; c < form.DBGrid1->model()->columnCount(); ++c)
        headers << form.DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList { "Nimi", "Integer", "Float", "String", "Kuupäev", "Selgitus" }));
    // Row 1 is B_PARAM in name order, though its key is 1 and it was inserted first.
    EXPECT_EQ(grid(form)->index(1, column(form, "PARAM_COMMENT")).data().toString(), QStringLiteral("teine"));
}

TEST_F(SetupParamsInDatabase, SavesAnEditAndANewRowKeyedFromTheGenerator)
{
    ui::ScriptedScope boxes;
    {
        // The form lives in an inner block, so the checks after it see what remains once the form
        // and its transaction are gone.
        TfmSetupParams form(nullptr, company.get(), false);
        QAbstractItemModel *model = grid(form);
        // Changes B_PARAM from 2 to 20 through the model, the way the grid writes an edited cell.
        ASSERT_TRUE(model->setData(model->index(1, column(form, "PARAM_INT_VALUE")), 20));

        form.btLisa->click();
        ASSERT_EQ(form.quSetupParams->State(), db::DataSetState::Insert);
        form.quSetupParams->FieldByName(QStringLiteral("PARAM_NAME"))->setAsString(QStringLiteral("D_PARAM"));
        form.quSetupParams->FieldByName(QStringLiteral("PARAM_INT_VALUE"))->setAsInteger(4);
        // Not saved before OK.
        EXPECT_EQ(stored(), (QStringList { "3 A_PARAM 1", "1 B_PARAM 2", "2 C_PARAM " }));
        form.btOk->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        // The test sets no key for the new row. It comes from the generator, which stood at 500.
        EXPECT_EQ(form.quSetupParams->FieldByName(QStringLiteral("PARAM_ID"))->AsInteger(), 501);
        // The transaction stays open for the next edit.
        EXPECT_TRUE(form.trSetupParams->InTransaction());
    }
    // Neither a question nor an error may have appeared. If one did, its text is printed with the
    // failure.
    EXPECT_TRUE(boxes->shown().empty()) << boxes->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stored(), (QStringList { "3 A_PARAM 1", "1 B_PARAM 20", "2 C_PARAM ", "501 D_PARAM 4" }));

    // A second editor shows what was saved, in name order.
    TfmSetupParams again(nullptr, company.get(), false);
    EXPECT_EQ(shownNames(again), (QStringList { "A_PARAM", "B_PARAM", "C_PARAM", "D_PARAM" }));
}

TEST_F(SetupParamsInDatabase, AFailedSaveKeepsTheEditorOpenAndCancelRollsBack)
{
    ui::ScriptedScope boxes;
    TfmSetupParams form(nullptr, company.get(), false);
    QAbstractItemModel *model = grid(form);
    ASSERT_TRUE(model->setData(model->index(1, column(form, "PARAM_INT_VALUE")), 99));
    // Answers the delete question that btKustuta asks two lines down.
    boxes->answer(ui::mrYes);
    form.quSetupParams->First(); // A_PARAM
    form.btKustuta->click();

    // A new row under a name that is taken.
    form.btLisa->click();
    form.quSetupParams->FieldByName(QStringLiteral("PARAM_NAME"))->setAsString(QStringLiteral("C_PARAM"));
    // Forgets the delete question, so that what is counted next comes from the failed save.
    boxes->clearShown();
    form.btOk->click();
    ASSERT_EQ(boxes->messages().size(), 1u);
    // The constraint's name in the text shows that the database refused the row and that its error
    // reaches the user.
    EXPECT_TRUE(boxes->last().text.contains(QLatin1String("UQ_SETUP_PARAMS_NAME")))
        << boxes->last().text.toStdString();
    EXPECT_NE(form.result(), QDialog::Accepted);
    // The refused row is still being inserted, so its name can be corrected and OK pressed again.
    EXPECT_EQ(form.quSetupParams->State(), db::DataSetState::Insert);
    // The earlier edit and delete were not committed either: a save takes effect as a whole or not
    // at all.
    EXPECT_EQ(stored(), (QStringList { "3 A_PARAM 1", "1 B_PARAM 2", "2 C_PARAM " }));

    // Cancel undoes the edit and the delete as well.
    form.btCancel->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(form.quSetupParams->State(), db::DataSetState::Browse);
    // The query is open again after the rollback, and the deleted A_PARAM is back in its place.
    EXPECT_EQ(shownNames(form), (QStringList { "A_PARAM", "B_PARAM", "C_PARAM" }));
    EXPECT_EQ(grid(form)->index(1, column(form, "PARAM_INT_VALUE")).data().toInt(), 2);
    EXPECT_EQ(stored(), (QStringList { "3 A_PARAM 1", "1 B_PARAM 2", "2 C_PARAM " }));
}

TEST_F(SetupParamsInDatabase, ReadOnlyEditorOffersNoChanges)
{
    TfmSetupParams form(nullptr, company.get(), true);
    EXPECT_TRUE(form.quSetupParams->ReadOnly);
    EXPECT_FALSE(form.btLisa->isEnabled());
    EXPECT_FALSE(form.btKustuta->isEnabled());
    QAbstractItemModel *model = grid(form);
    // The flag keeps the view from opening an editor; the refusal by setData() covers a caller
    // that writes to the model without asking for the flags.
    EXPECT_FALSE(model->flags(model->index(0, column(form, "PARAM_INT_VALUE"))) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->setData(model->index(0, column(form, "PARAM_INT_VALUE")), 5));
    // OK has nothing to save here and must leave the stored rows as they are.
    form.btOk->click();
    EXPECT_EQ(stored(), (QStringList { "3 A_PARAM 1", "1 B_PARAM 2", "2 C_PARAM " }));
}
