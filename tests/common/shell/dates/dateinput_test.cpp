/*
 * Checks what happens between an edit field and the code that uses its text: typed dates, values
 * inserted into filter edits, SQL conditions built from ranges, required fields and the period
 * text of a heading. Date tests run in a fixture with default format settings. Message boxes are
 * caught by a ScriptedScope, so a test can count them and read their text without a user. Filter
 * edit tests first place the caret or selection, because the result depends on it. Wrong input
 * ends in one of three ways: a box, a gathered message or an exception.
 */
#include "common/shell/dateinput.h"

#include "common/shell/helperfun.h"
#include "common/shell/kuupvahe.h"
#include "platform/db/memtable.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/apperror.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace
{

// Keeps the format settings of each test apart. The guard is built before SetUp and destroyed
// after the test, so the reset to defaults doesn't reach other tests.
class DateInput : public testing::Test
{
protected:
    void SetUp() override { rtl::formatSettings() = rtl::FormatSettings(); }

    rtl::FormatSettingsGuard m_restore;
};

// An edit with its caret or selection placed as a user left it.
void place(QLineEdit &edit, const QString &text, int start, int length)
{
    // Setting the text moves the caret to the end, so the caret or selection must be placed
    // afterwards. Without a length only the caret is set, and nothing is selected.
    edit.setText(text);
    if (length > 0)
        edit.setSelection(start, length);
    else
        edit.setCursorPosition(start);
}

} // namespace

TEST_F(DateInput, TypedDatesConvert)
{
    struct Case {
        const char *text, *delimiters, *date;
    };
    // Every character of the second text counts as a delimiter between day, month and year. A
    // blank works as one too, which is how 5 jaan 2018 splits into its parts.
    const Case cases[] = {
        { "1.2.2018", "", "2018-02-01" },
        { "1/2/2018", ".:/,-", "2018-02-01" },
        { "5 jaan 2018", " ", "2018-01-05" },
        { "28-02-2018", "-", "2018-02-28" },
    };
    for (const Case &c : cases) {
        rtl::TDateTime date = 0;
        EXPECT_TRUE(TextToDate(date, QString::fromUtf8(c.text), QString::fromLatin1(c.delimiters))) << c.text;
        EXPECT_EQ(rtl::toQDate(date).toString(Qt::ISODate), QString::fromLatin1(c.date)) << c.text;
    }
}

TEST_F(DateInput, WrongDateShowsTheTypedTextInAnErrorBox)
{
    ui::ScriptedScope boxes;
    // A recognisable earlier value: after each failure the caller's date must still be this one.
    const rtl::TDateTime before = rtl::toDateTime(QDate(2020, 1, 1));
    for (const char *typed : { "31.02.2018", "1.1.2018..5.1.2018", "", "abc" }) {
        rtl::TDateTime date = before;
        // Boxes from the row before are dropped, so the count of one below belongs to this text
        // alone.
        boxes->clearShown();
        EXPECT_FALSE(TextToDate(date, QString::fromLatin1(typed), QStringLiteral(".:/,-"))) << typed;
        EXPECT_EQ(date, before) << typed;
        // Stops the test here if nothing was shown, since last() needs at least one box.
        ASSERT_EQ(boxes->messages().size(), 1u) << typed;
        EXPECT_EQ(boxes->last().title, QStringLiteral("Viga"));
        EXPECT_EQ(boxes->last().kind, ui::mtError);
        EXPECT_EQ(boxes->last().buttons, ui::Buttons(ui::mbOK));
        // The box quotes the text exactly as typed, not the form it has after delimiters were
        // replaced or signs dropped.
        EXPECT_EQ(boxes->last().text, QString::fromLatin1(typed) + QStringLiteral(" ei ole sobiv kuupäev"));
    }
}

TEST_F(DateInput, EditToDateFocusesTheEditOnFailure)
{
    QWidget window;
    QLineEdit other(&window);
    QLineEdit edit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    // Another edit holds the focus first, so the test can tell a focus that was moved from one
    // that was there all along.
    other.setFocus();

    edit.setText(QStringLiteral("15.06.2021"));
    rtl::TDateTime date = 0;
    EXPECT_TRUE(EditToDate(date, &edit, QString()));
    EXPECT_EQ(rtl::toQDate(date), QDate(2021, 6, 15));
    // Success leaves the focus where the user had it.
    EXPECT_FALSE(edit.hasFocus());

    ui::ScriptedScope boxes;
    edit.setText(QStringLiteral("15.13.2021"));
    // There is no month 13. The failure shows one box, moves the focus to the faulty edit and
    // keeps the date that was read before.
    EXPECT_FALSE(EditToDate(date, &edit, QString()));
    EXPECT_EQ(boxes->messages().size(), 1u);
    EXPECT_TRUE(edit.hasFocus());
    EXPECT_EQ(rtl::toQDate(date), QDate(2021, 6, 15));
}

TEST_F(DateInput, DateChecksGatherMessagesWithoutShowingThem)
{
    struct Case {
        const char *text;
        bool required, ok;
        const char *message;
    };
    // Blank text is a failure only where a value is required, and it has a message of its own.
    // Text that is present must be a date in either case, so 31.02.2018 fails although the field
    // is optional.
    const Case cases[] = {
        { "1.2.2018", true, true, "" },
        { "1/2/2018", false, true, "" },
        { "   ", false, true, "" },
        { "", false, true, "" },
        { "   ", true, false, "Alguskuupäev väärtustamine on kohustuslik" },
        { "31.02.2018", false, false, "Alguskuupäev: 31.02.2018 ei ole sobiv kuupäev" },
        { "homme", true, false, "Alguskuupäev: homme ei ole sobiv kuupäev" },
    };
    QStringList gathered;
    QStringList expectedList;
    for (const Case &c : cases) {
        // The marker shows that the message is written on failure only.
        QString message = QStringLiteral("untouched");
        EXPECT_EQ(
            CheckDateText(QString::fromLatin1(c.text), QStringLiteral("Alguskuupäev"), message, c.required),
            c.ok)
            << c.text;
        EXPECT_EQ(message, c.ok ? QStringLiteral("untouched") : QString::fromUtf8(c.message)) << c.text;
        // The list version runs on the same rows and adds to one list, so the result also shows
        // that messages keep their order and that good rows add nothing.
        EXPECT_EQ(CheckDateTextToList(
                      QString::fromLatin1(c.text), QStringLiteral("Alguskuupäev"), gathered, c.required),
            c.ok);
        if (!c.ok) expectedList << QString::fromUtf8(c.message);
    }
    EXPECT_EQ(gathered, expectedList);

    QLineEdit edit;
    edit.setText(QStringLiteral("32.01.2018"));
    // Starts with an entry from an earlier check, which must stay in front of the new one.
    QStringList fromEdit = { QStringLiteral("earlier") };
    EXPECT_FALSE(CheckDateEditToList(&edit, QStringLiteral("Lõpp"), fromEdit, false));
    EXPECT_EQ(fromEdit,
        QStringList({ QStringLiteral("earlier"), QStringLiteral("Lõpp: 32.01.2018 ei ole sobiv kuupäev") }));
}

TEST(FilterEdit, InsertingAChosenValue)
{
    struct Case {
        const char *text;
        int start, length; // caret, or selection when length > 0
        bool separate;
        const char *result;
        int caret;
    };
    // With separate set, a semicolon goes between the new value and a neighbouring value, but not
    // next to an existing sign such as ;, >=, .. or ^. The caret ends behind the value and behind
    // a semicolon added after it: V;1002 gives 2, while V before an existing ; gives 1. A
    // selection is replaced, so 1002 in the middle of a list makes way for V. A value equal to the
    // neighbour isn't doubled. Without separate the text goes in as it is, even inside a number.
    const Case cases[] = {
        { "1001", 4, 0, true, "1001;V", 6 },
        { "1001;", 5, 0, true, "1001;V", 6 },
        { ">=", 2, 0, true, ">=V", 3 },
        { ">= ", 3, 0, true, ">= V", 4 },
        { "1001..", 6, 0, true, "1001..V", 7 },
        { "1001^", 5, 0, true, "1001^V", 6 },
        { ";1002", 0, 0, true, "V;1002", 1 },
        { "1002", 0, 0, true, "V;1002", 2 },
        { "..1002", 0, 0, true, "V..1002", 1 },
        { "", 0, 0, true, "V", 1 },
        { "V", 0, 0, true, "V", 1 },
        { "1001;1002;1003", 5, 4, true, "1001;V;1003", 6 },
        { "1001 1003", 4, 1, true, "1001;V;1003", 7 },
        { "1001", 2, 0, false, "10V01", 3 },
        { "1001;1002", 0, 9, false, "V", 1 },
    };
    QLineEdit edit;
    for (const Case &c : cases) {
        // Text, caret and selection are set anew for each row, so one edit can serve them all.
        place(edit, QString::fromLatin1(c.text), c.start, c.length);
        InsertValueIntoFilterEdit(&edit, QStringLiteral("V"), c.separate);
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.result)) << c.text;
        EXPECT_EQ(edit.cursorPosition(), c.caret) << c.text;
        EXPECT_FALSE(edit.hasSelectedText()) << c.text;
    }
    InsertValueIntoFilterEdit(nullptr, QStringLiteral("V"), true); // no edit: nothing happens
}

TEST(FilterEdit, DataAwareEditWritesThroughItsField)
{
    db::MemTable table;
    table.addField(QStringLiteral("KONTO"), db::FieldType::String, 40);
    table.CreateDataSet();
    table.Append();
    table.FieldByName(QStringLiteral("KONTO"))->setAsString(QStringLiteral("1001"));
    table.Post();
    // The table must start in browse state, or the change to edit state below would prove nothing.
    ASSERT_EQ(table.State(), db::DataSetState::Browse);

    QLineEdit bound;
    QLineEdit plain;
    db::Field *field = table.FieldByName(QStringLiteral("KONTO"));
    // The resolver tells which field, if any, stands behind an edit. It is shared by all callers,
    // and setting one returns the one before.
    const BoundFieldResolver previous
        = SetBoundFieldResolver([&](QLineEdit *e) -> db::Field * { return e == &bound ? field : nullptr; });

    // The edit gets the field's text by hand, since only the resolver links the two.
    place(bound, field->AsString(), 4, 0);
    InsertValueIntoFilterEdit(&bound, QStringLiteral("2002"), true);
    // The insert opened the record for editing and left it unposted, so saving or cancelling stays
    // with the user.
    EXPECT_EQ(table.State(), db::DataSetState::Edit);
    EXPECT_EQ(field->AsString(), QStringLiteral("1001;2002"));
    // Behind the last character: 1001;2002 is nine characters long.
    EXPECT_EQ(bound.cursorPosition(), 9);

    // For this edit the resolver returns null, so the value goes into the edit itself and the
    // field keeps its text.
    place(plain, QStringLiteral("1001"), 4, 0);
    InsertValueIntoFilterEdit(&plain, QStringLiteral("3003"), true);
    EXPECT_EQ(plain.text(), QStringLiteral("1001;3003"));
    EXPECT_EQ(field->AsString(), QStringLiteral("1001;2002"));
    // The resolver refers to locals of this test and must not outlive them.
    SetBoundFieldResolver(previous);
}

TEST(FilterEdit, TextToLookUp)
{
    QLineEdit edit;
    place(edit, QStringLiteral("1001;1002"), 2, 0);
    // With only a caret in a list it isn't clear which value is meant, so nothing is returned and
    // nothing gets selected.
    EXPECT_EQ(GetControlTextUnlessKeyword(&edit), QString());
    EXPECT_FALSE(edit.hasSelectedText());

    // Texts with a comparison or range sign are filter expressions and no value to look up.
    for (const char *text : { ">1000", "1..5", "1^5", "<>7" }) {
        place(edit, QString::fromLatin1(text), 0, 0);
        EXPECT_EQ(GetControlTextUnlessKeyword(&edit), QString()) << text;
    }

    place(edit, QStringLiteral("Puit"), 1, 0);
    EXPECT_EQ(GetControlTextUnlessKeyword(&edit), QStringLiteral("Puit"));
    EXPECT_EQ(edit.selectedText(), QStringLiteral("Puit")); // the chosen value will replace it

    // A selection settles which value is meant, so the list sign elsewhere in the text no longer
    // matters. The selection stays as it was.
    place(edit, QStringLiteral("1001;1002"), 5, 4);
    EXPECT_EQ(GetControlTextUnlessKeyword(&edit), QStringLiteral("1002"));
    EXPECT_EQ(edit.selectionStart(), 5);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("1002"));

    EXPECT_EQ(GetControlTextUnlessKeyword(nullptr), QString());
}

TEST(SqlConditions, RangeConditionsChainWithAnd)
{
    struct Case {
        const char *from, *to;
        bool quote, setAnd;
        const char *result, *connectorAfter;
    };
    // The connector opens the condition and is then updated for the next one: it becomes AND only
    // if a condition was made and the caller asked for it. Blank bounds give no text and leave it
    // alone. A lower bound alone means equality, not >=, while an upper bound alone means <=.
    // Unquoted numbers get a decimal point, so 1,5 becomes 1.5; in quoted values each inner quote
    // is doubled and the text stays one literal.
    const Case cases[] = {
        { "1", "5", false, true, "WHERE (D >= 1 AND D <= 5)", " AND " },
        { "1", "", false, true, "WHERE (D = 1)", " AND " },
        { "", "5", false, false, "WHERE (D <= 5)", "WHERE" },
        { "", "", false, true, "", "WHERE" },
        { "  ", "\t", true, true, "", "WHERE" },
        { " 1,5 ", "-2", false, true, "WHERE (D >= 1.5 AND D <= -2)", " AND " },
        { "A", "B", true, true, "WHERE (D >= 'A' AND D <= 'B')", " AND " },
        { "O'Brien", "", true, true, "WHERE (D = 'O''Brien')", " AND " },
        { "x' OR '1'='1", "", true, true, "WHERE (D = 'x'' OR ''1''=''1')", " AND " },
    };
    for (const Case &c : cases) {
        // Input and output at once, so every row starts with a fresh one.
        QString connector = QStringLiteral("WHERE");
        EXPECT_EQ(MakeRangeCondition(QStringLiteral("D"), QString::fromLatin1(c.from),
                      QString::fromLatin1(c.to), c.quote, connector, c.setAnd),
            QString::fromLatin1(c.result))
            << c.from << ".." << c.to;
        EXPECT_EQ(connector, QString::fromLatin1(c.connectorAfter)) << c.from << ".." << c.to;
    }

    // Two calls sharing one connector build a whole clause. The double blank after AND is
    // expected: one comes with the connector, the other is put before each bracket.
    QString connector = QStringLiteral("WHERE");
    QString sql = MakeRangeCondition(
        QStringLiteral("K.KONTO"), QStringLiteral("1000"), QString(), true, connector, true);
    sql += MakeRangeCondition(
        QStringLiteral("K.SUMMA"), QString(), QStringLiteral("99"), false, connector, true);
    EXPECT_EQ(sql, QStringLiteral("WHERE (K.KONTO = '1000') AND  (K.SUMMA <= 99)"));
}

TEST(SqlConditions, UnquotedValuesMustBeNumbers)
{
    // An unquoted value goes into the SQL as it stands, so anything but a plain decimal number
    // must raise, including 0x10 and a doubled minus. The lower bound is valid here, which shows
    // that the upper one is checked as well.
    for (const char *typed :
        { "1; DELETE FROM KANDE_HEAD", "1 OR 1=1", "5)", "abc", "1.2.3", "0x10", "--1" }) {
        QString connector = QStringLiteral("WHERE");
        EXPECT_EQ(testsupport::appErrorOf([&] {
            MakeRangeCondition(
                QStringLiteral("D"), QStringLiteral("1"), QString::fromLatin1(typed), false, connector, true);
        }),
            QString::fromLatin1(typed) + QStringLiteral(" ei ole sobiv arv"))
            << typed;
        // A refused value must not move the connector on, since no condition was made.
        EXPECT_EQ(connector, QStringLiteral("WHERE")) << typed;
    }
}

TEST(SqlConditions, QuotedOrNullForOptionalValues)
{
    QLineEdit edit;
    edit.setText(QStringLiteral("  O'Neill & Co  "));
    // Outer blanks are trimmed and inner quotes doubled. The result has a blank on each side, so
    // it can be joined into a statement directly.
    EXPECT_EQ(QuotedOrNull(&edit), QStringLiteral(" 'O''Neill & Co' "));
    edit.setText(QStringLiteral("'); DROP TABLE ARVE; --"));
    EXPECT_EQ(QuotedOrNull(&edit), QStringLiteral(" '''); DROP TABLE ARVE; --' "));
    edit.setText(QStringLiteral("   "));
    // NULL stands without quotes, otherwise it would be stored as a word. A missing edit gives the
    // same result.
    EXPECT_EQ(QuotedOrNull(&edit), QStringLiteral(" NULL "));
    EXPECT_EQ(QuotedOrNull(nullptr), QStringLiteral(" NULL "));
}

TEST(RequiredFields, MissingOrEmptyFieldsRaise)
{
    db::MemTable table;
    table.addField(QStringLiteral("KOOD"), db::FieldType::String, 20);
    table.addField(QStringLiteral("SUMMA"), db::FieldType::Float);
    table.CreateDataSet();
    // The record is appended but not posted, so the checks read values that are still being
    // entered.
    table.Append();

    EXPECT_EQ(testsupport::appErrorOf(
                  [&] { CheckRequiredFields(QStringLiteral("NIMI"), &table, QStringLiteral("Nimi")); }),
        QStringLiteral("Tundmatu väljanimi: >NIMI<"));
    // Without a dataset the field counts as unknown. The optional last argument is the label for
    // the message; when it is left out, the field name takes its place.
    EXPECT_EQ(testsupport::appErrorOf([&] { CheckRequiredFields(QStringLiteral("KOOD"), nullptr); }),
        QStringLiteral("Tundmatu väljanimi: >KOOD<"));
    EXPECT_EQ(testsupport::appErrorOf(
                  [&] { CheckRequiredFields(QStringLiteral("SUMMA"), &table, QStringLiteral("Summa")); }),
        QStringLiteral("Välja >Summa< väärtustamine on kohustuslik"));
    EXPECT_EQ(testsupport::appErrorOf([&] { CheckRequiredFields(QStringLiteral("KOOD"), &table); }),
        QStringLiteral("Välja >KOOD< väärtustamine on kohustuslik"));

    // An empty string is as good as no value for a required field.
    table.FieldByName(QStringLiteral("KOOD"))->setAsString(QString());
    EXPECT_EQ(testsupport::appErrorOf([&] { CheckRequiredFields(QStringLiteral("KOOD"), &table); }),
        QStringLiteral("Välja >KOOD< väärtustamine on kohustuslik"));

    table.FieldByName(QStringLiteral("KOOD"))->setAsString(QStringLiteral("A1"));
    // Zero is a value. Only a field that was never set counts as missing, so an amount of 0
    // passes.
    table.FieldByName(QStringLiteral("SUMMA"))->setAsFloat(0);
    // The helper returns this fixed text when nothing is raised, so one comparison covers both
    // checks.
    EXPECT_EQ(testsupport::appErrorOf([&] {
        CheckRequiredFields(QStringLiteral("KOOD"), &table);
        CheckRequiredFields(QStringLiteral("SUMMA"), &table, QStringLiteral("Summa"));
    }),
        QStringLiteral("no error"));
}

TEST_F(DateInput, DateTimeCheckNamesTheFieldTheTextAndTheKind)
{
    ui::ScriptedScope boxes;
    const QString label = QStringLiteral("Müügireskontra uus kuupäev");
    EXPECT_TRUE(CheckDateTextMsg(QStringLiteral("28.02.2018"), label));
    EXPECT_TRUE(CheckDateTimeTextMsg(QStringLiteral("12:30"), 1, label));
    // Valid texts show no box at all, for a date as well as for a time.
    EXPECT_TRUE(boxes->messages().empty());

    struct Case {
        const char *text;
        int kind;
        const char *message;
    };
    // The kind picks both the way of reading and the last word of the message. The %s row shows
    // that typed text is put in literally and isn't taken as a placeholder.
    const Case cases[] = {
        { "31.02.2018", 0, "Müügireskontra uus kuupäev: 31.02.2018 ei ole sobiv Kuupäev" },
        { "25:70", 1, "Müügireskontra uus kuupäev: 25:70 ei ole sobiv Kellaaeg" },
        { "%s", 2, "Müügireskontra uus kuupäev: %s ei ole sobiv Aeg" },
    };
    for (const Case &c : cases) {
        boxes->clearShown();
        EXPECT_FALSE(CheckDateTimeTextMsg(QString::fromUtf8(c.text), c.kind, label)) << c.text;
        ASSERT_EQ(boxes->messages().size(), 1u) << c.text;
        EXPECT_EQ(boxes->last().title, QStringLiteral("Viga"));
        EXPECT_EQ(boxes->last().buttons, ui::Buttons(ui::mbOK));
        EXPECT_EQ(boxes->last().text, QString::fromUtf8(c.message));
    }

    // The values just outside the range 0 to 2 raise an error and don't fall back to a default
    // name.
    for (int kind : { -1, 3 })
        EXPECT_EQ(testsupport::appErrorOf([kind] { DateTimeKindName(kind); }),
            QStringLiteral("Tundmatu TDateTime::Flag väärtus"));
}

TEST_F(DateInput, PeriodTextOfAHeading)
{
    const rtl::TDateTime start = rtl::toDateTime(QDate(2024, 1, 1));
    const rtl::TDateTime end = rtl::toDateTime(QDate(2024, 3, 31));
    const QString prefix = QStringLiteral("Artikli ajalugu");
    // A date of 0 means an open end. Two different dates give a range, equal ones a single date, a
    // start alone reads alates and an end alone kuni. With both open the whole text is empty,
    // prefix included.
    EXPECT_EQ(PeriodText(prefix, start, end), QStringLiteral("Artikli ajalugu 01.01.2024 kuni 31.03.2024"));
    EXPECT_EQ(PeriodText(prefix, start, start), QStringLiteral("Artikli ajalugu 01.01.2024"));
    EXPECT_EQ(PeriodText(prefix, start, 0), QStringLiteral("Artikli ajalugu alates 01.01.2024"));
    // The blank after the prefix stays even when the prefix itself is empty.
    EXPECT_EQ(PeriodText(QString(), 0, end), QStringLiteral(" kuni 31.03.2024"));
    EXPECT_EQ(PeriodText(prefix, 0, 0), QString());
    // Same day, other time: two dates.
    EXPECT_EQ(PeriodText(QString(), start, start + 0.5), QStringLiteral(" 01.01.2024 kuni 01.01.2024"));
}
