/*
 * Evaluates the expressions of posting templates: functions called with a dollar sign, variables
 * and tags inside text, on their own and within formulas. The fixture builds a head group and
 * answers its variables from a map; fill() switches on the template mode and loads them, after
 * which the tests call EvalExpression, EvalFunction, GetVarValue or GetSystemVar. The mode decides
 * which names are known, so several tests switch it off and on again. Functions that a test adds
 * go into a table that outlives the module, and a scope guard removes them.
 */
#include "common/docdesc/descbuilders.h"
#include "common/docdesc/postingdesc.h"
#include "common/docdesc/screenform.h"
#include "common/finders/otsija.h"
#include "common/journal/kanne.h"
#include "common/journal/kannefunc.h"
#include "common/shell/conversions.h"
#include "common/shell/evaluator.h"
#include "common/shell/helperfun.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/scopeguard.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/raisedby.h"

#include <QDate>

#include <cmath>

namespace
{

// Row 61 has an apostrophe in its name, doubled here for SQL, so that the query test can show that
// a bound argument needs no quoting.
QStringList KanneTemplSeed()
{
    return {
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID, ON_RAHA_KONTO) VALUES ('1000', 'Kassa', 0, 1)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('4000', 'Müük', 0)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('4100', 'Teenused', 0)",
        "INSERT INTO ARVE (ARVE_ID, NIMI) VALUES (61, 'O''Brien arve')",
    };
}

class KanneTemplate : public companytest::CompanySuite<KanneTemplate>
{
public:
    static void makeCompanies()
    {
        addCompany(
            { .code = QStringLiteral("KTM"), .file = QStringLiteral("ktm.fdb"), .seed = KanneTemplSeed() });
    }

protected:
    // The handler looks the answers up at the moment of the call, so a test can change the map and
    // call fill() again. A variable without an answer is left as it is.
    void opened() override
    {
        k = std::make_unique<TdmKanne>(*dm);
        head = std::make_unique<ContVarGroup>(HeaderGroupName);
        AddVar(*head, QStringLiteral("SUMMA"), vtFloat);
        AddVar(*head, QStringLiteral("NIMI"), vtText);
        AddVar(*head, QStringLiteral("DOK_KUUP"), vtDate);
        AddVar(*head, QStringLiteral("KOGUS"), vtInt);
        k->OnGetContVar = [this](ContInpVar *v) {
            if (const auto it = answers.find(v->GetName()); it != answers.end()) v->SetText(it->second);
        };
    }
    // The module goes while the head group still exists, because its variable lists are made from
    // that group. Left to the members' own order, the group would be destroyed first.
    void closing() override { k.reset(); }

    // Template mode with the head group's variables filled from answers.
    void fill()
    {
        k->BatchMode = true;
        // The list has to exist before it is initialised: the first call makes the variables from
        // the group, the second asks the handler for their values.
        k->NewContInputList(head.get(), k->HeadInpVars);
        k->InitContInpVars(k->HeadInpVars.get());
    }

    // The two helpers differ in the type asked for: the same expression can come back as formatted
    // text or as a number with its full precision.
    QString text(const QString &expression) { return k->EvalExpression(expression, vtText).AsText(); }
    double number(const QString &expression) { return k->EvalExpression(expression, vtFloat).AsDouble(); }

    std::unique_ptr<TdmKanne> k;
    std::unique_ptr<ContVarGroup> head;
    // NIMI keeps its outer spaces to show where a function trims and where it does not: its length
    // is 6 with them and 4 without. KOGUS is 3 so that KOGUS-3 gives a false condition.
    std::map<QString, QString> answers { { "SUMMA", "1234,5" }, { "NIMI", " Kask " },
        { "DOK_KUUP", "05.03.2024" }, { "KOGUS", "3" } };
};

TEST_F(KanneTemplate, TextFunctionsAndArgumentQuoting)
{
    fill();
    // Arguments are separated by semicolons, and quotes protect semicolons, parentheses and spaces
    // within them. Positions count from 1. The last argument of $SUBSTRING is a length and that of
    // $SUBSTRINGP an end position, so 2 and 3 in the one and 2 and 4 in the other both give "bcd".
    // $STRPOS adds its third argument to a hit, 3 + 10 = 13, but a miss stays 0.
    const struct {
        const char *expression;
        const char *expected;
    } cases[] = {
        { "$CONCATENATE('A';;'B')", "AB" },
        { "$CONCATENATE()", "" },
        { "$CONCATENATE('it''s';' x ')", "it's x " },
        { "$CONCATENATE('a;b';'(c)';' )')", "a;b(c) )" },
        { "$CONCATENATE(NIMI;'-';<#NIMI#>)", " Kask - Kask " },
        { "$CONCATENATE($UPPERCASE('äb');$LOWERCASE('ÕC'))", "ÄBõc" },
        { "$SUBSTR_SEPAR('a[bc]d';'[';']')", "bc]" },
        { "$SUBSTR_SEPAR('a|b|c';'|';'|')", "" },
        { "$SUBSTR_SEPAR('abc';'x')", "" },
        { "$SUBSTR_SEPAR('a=b';'=')", "b" },
        { "$SUBSTRING('abcdef';'2';'3')", "bcd" },
        { "$SUBSTRING('abc';'2';'10')", "bc" },
        { "$SUBSTRINGP('abcdef';'2';'4')", "bcd" },
        { "$REMOVE_SYMBOLS('a-b c';'- ')", "abc" },
        { "$REPLACE_SYMBOLS('a-b';'-';'+-')", "a+-b" },
        { "$IF(SUMMA>0;'D';'K')", "D" },
        { "$IF(<#SUMMA#>;'D';'K')", "D" },
        { "$IF('0';'D';'K')", "K" },
        { "$IF('1')", "" },
        { "$IF()", "" },
        { "$IF(KOGUS-3;'D';'K')", "K" },
        { "$IF('1';$CONCATENATE('x';'y');'z')", "xy" },
        { "$STRLEN(' ab ')", "4" },
        { "$STRLEN(' ab ';'3')", "2" },
        { "$STRLEN(' ab ';3)", "2" },
        { "$SUBSTRING('abcdef';2;3.0)", "bcd" },
        { "$STRLEN(' ab ';'1')", "3" },
        { "$STRPOS('abc';'c';'10')", "13" },
        { "  $STRPOS('abc';'x';'10')", "0" },
        { "$ENCODEDATE('2018')", "01.01.2018" },
        { "$ENCODEDATE('0';'5';'5')", "" },
        { "Summa <#SUMMA#> nimi<#NIMI#>.", "Summa 1 234,50 nimi Kask ." },
    };
    // The tag that shows SUMMA as "1 234,50" depends on the user's separators, so they are fixed
    // here and restored by the guard at the end of the test.
    rtl::FormatSettingsGuard guard;
    rtl::formatSettings().DecimalSeparator = QLatin1Char(',');
    rtl::formatSettings().ThousandSeparator = QLatin1Char(' ');
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(text(QString::fromUtf8(c.expression)), QString::fromUtf8(c.expected));
    }
    // No parentheses is a call without arguments.
    EXPECT_EQ(k->EvalExpression(QStringLiteral("$NOW_DATE"), vtDate).AsDateTime(),
        k->EvalExpression(QStringLiteral("$NOW_DATE()"), vtDate).AsDateTime());
    EXPECT_EQ(rtl::toQDate(k->EvalExpression(QStringLiteral("$NOW_DATE"), vtDate).AsDateTime()),
        QDate::currentDate());
    // A zero year gives no date at all, which reads as null here and as an empty text in the table
    // above.
    EXPECT_TRUE(k->EvalExpression(QStringLiteral("$ENCODEDATE('0')"), vtDate).IsNull());
    EXPECT_EQ(
        rtl::toQDate(k->EvalExpression(QStringLiteral("$ENCODEDATE('2024';'2';'29')"), vtDate).AsDateTime()),
        QDate(2024, 2, 29));
    // Outer spaces are ignored. A text that is no date gives 0 and does not raise.
    EXPECT_EQ(
        rtl::toQDate(k->EvalExpression(QStringLiteral("$STRTODATE(' 05.03.2024 ')"), vtDate).AsDateTime()),
        QDate(2024, 3, 5));
    EXPECT_EQ(k->EvalExpression(QStringLiteral("$STRTODATE('pole')"), vtDate).AsDateTime(), 0);
    // 29 February is accepted for 2024 and raises for 2023: a day that does not exist is an error,
    // unlike the zero year above.
    EXPECT_NE(RaisedBy([&] { text(QStringLiteral("$ENCODEDATE('2023';'2';'29')")); }).text, QString());
}

TEST_F(KanneTemplate, ComparisonAndLogicFunctionsInFormulas)
{
    fill();
    // The functions return their result as a number, 1 or 0 for a condition, so that a formula can
    // go on with it. $IF(SUMMA>0;'7';'8') + 1 is 7 + 1 = 8, and the last case is (2 + 3) / 5 = 1.
    // Comparisons ignore outer spaces. $AND and $OR without arguments are both 0, and '0,0' counts
    // as zero.
    const struct {
        const char *expression;
        double expected;
    } cases[] = {
        { "$STRCMP('a';'b')", -1 },
        { "$STRCMP(' b ';'b')", 0 },
        { "$STRCMP('b';'B')", 1 },
        { "$STRICMP('a';'A')", 0 },
        { "$STR_BETWEEN('b';'a';'c')", 1 },
        { "$STR_BETWEEN('d';'a';'c')", 0 },
        { "$TEXT_BETWEEN('B';'a';'c')", 1 },
        { "$SAMESTR(' a ';'a')", 1 },
        { "$SAMESTR('a';'A')", 0 },
        { "$SAMETEXT('ä';'Ä')", 1 },
        { "$STRSTR('abc';' bc')", 1 },
        { "$STRSTR('abc';'BC')", 0 },
        { "$STRISTR('abc';'BC')", 1 },
        { "$STRPOS('abcabc';'c')", 3 },
        { "$STRIPOS('abc';'C')", 3 },
        { "$AND()", 0 },
        { "$AND('1';'2')", 1 },
        { "$AND('1';'0';'x')", 0 },
        { "$OR()", 0 },
        { "$OR('0';'2')", 1 },
        { "$OR('0';'0,0')", 0 },
        { "$IF(SUMMA>0;'7';'8') + 1", 8 },
        { "$STRLEN($CONCATENATE('ab';'cd')) * 2", 8 },
        { "$STRLEN(NIMI)", 6 },
        { "($STRPOS('abc';'b') + $STRPOS('abc';'c')) / 5", 1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_DOUBLE_EQ(number(QString::fromUtf8(c.expression)), c.expected);
    }
}

// A wrong number of arguments gives the evaluator's own code, while a call that cannot be read or
// an unknown name gives just a message. The error must be the same when the call stands alone,
// inside another call or within a formula.
TEST_F(KanneTemplate, MalformedCallsAreEvaluatorErrors)
{
    fill();
    // Where the text is null the message is not compared and the code alone decides. The call of
    // $CONCATENATE has eleven arguments, one more than it takes.
    const struct {
        const char *expression;
        int type;
        int code; // -1: not the evaluator's own error
        const char *text;
    } cases[] = {
        { "$STRCMP('a')", vtText, eeMissingParameter, nullptr },
        { "$SUBSTRING('abc';'1')", vtText, eeMissingParameter, nullptr },
        { "$STRCMP('a';'b';'c')", vtText, eeExtraParameter, nullptr },
        { "$NOW('x')", vtDate, eeExtraParameter, nullptr },
        { "$CONCATENATE('1';'2';'3';'4';'5';'6';'7';'8';'9';'10';'11')", vtText, eeExtraParameter, nullptr },
        { "$STRCMP('a') + 1", vtFloat, eeMissingParameter, nullptr },
        { "$STRLEN('a'", vtText, -1, "Cannot calculate function '$STRLEN('a''" },
        { "$STRLEN('a)", vtText, -1, "Cannot calculate function '$STRLEN('a)'" },
        { "$STRLEN(POLE)", vtText, -1, "Tundmatu muutuja: POLE" },
        { "$STRLEN(5x)", vtText, -1, "Tundmatu muutuja: 5x" },
        { "$STRLEN(' ab ';3.x)", vtText, -1, "Tundmatu muutuja: 3.x" },
        { "$STRLEN($STRCMP('a'))", vtText, eeMissingParameter, nullptr },
        { "$STRLEN(POLE) + 1", vtFloat, -1, "Tundmatu muutuja: POLE" },
    };
    // A call read before raises as it did the first time.
    for (const int round : { 1, 2 })
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << c.expression << " round " << round);
            const Raised r = RaisedBy([&] { k->EvalExpression(QString::fromUtf8(c.expression), c.type); });
            EXPECT_EQ(r.code, c.code) << r.text.toStdString();
            if (c.text) {
                EXPECT_EQ(r.text, QString::fromUtf8(c.text));
            }
        }
}

// Reading a call may be remembered, its outcome may not: values, the mode and the function table
// can all change between two evaluations of the same text.
TEST_F(KanneTemplate, ACallReadBeforeAsksItsArgumentsAndTheTableAgain)
{
    fill();
    // The same texts again: what their arguments name is asked each time.
    const QString call = QStringLiteral("$STRLEN(NIMI)");
    EXPECT_EQ(text(call), QStringLiteral("6"));
    // The formula is asked next to the bare call, since both ways must see the new value: 6 + 1 =
    // 7 before the change and 4 + 1 = 5 after it.
    EXPECT_EQ(number(call + QStringLiteral(" + 1")), 7);
    k->FindContInpVar(QStringLiteral("NIMI"))->SetText(QStringLiteral("Tamm"));
    EXPECT_EQ(text(call), QStringLiteral("4"));
    EXPECT_EQ(number(call + QStringLiteral(" + 1")), 5);
    // Leaving the template mode hides NIMI even from a call that has already succeeded, and coming
    // back makes it work again with no new filling.
    k->BatchMode = false;
    EXPECT_EQ(RaisedBy([&] { text(call); }).text, QStringLiteral("Tundmatu muutuja: NIMI"));
    k->BatchMode = true;
    EXPECT_EQ(text(call), QStringLiteral("4"));

    // A function added, changed or removed after its call was read.
    const QString later = QStringLiteral("$TEST_HILJEM('a')");
    // The table is shared beyond this module, so the name must go even if the test ends early. At
    // the normal end it is removed a second time, which does no harm.
    auto drop = rtl::onScopeExit([] { kanne::TemplateFunctions().Remove(QStringLiteral("$TEST_HILJEM")); });
    // An unknown function gives no value instead of an error, and this answer must not stick once
    // the function is added.
    EXPECT_FALSE(k->EvalFunction(later, vtText).HasValue());
    kanne::TemplateFunctions().Add(QStringLiteral("$TEST_HILJEM"), 1, 1,
        [](kanne::TFuncCall &c) { c.Result.SetText(c.Text(1) + QLatin1Char('!')); });
    EXPECT_EQ(k->EvalFunction(later, vtText).AsText(), QStringLiteral("a!"));
    // Adding under an existing name replaces the function together with its limits. It now takes
    // no arguments, so the 'a' that was fine before is one too many.
    kanne::TemplateFunctions().Add(QStringLiteral("$TEST_HILJEM"), 0, 0, [](kanne::TFuncCall &) {});
    EXPECT_EQ(RaisedBy([&] { k->EvalFunction(later, vtText); }).code, eeExtraParameter);
    kanne::TemplateFunctions().Remove(QStringLiteral("$TEST_HILJEM"));
    EXPECT_FALSE(k->EvalFunction(later, vtText).HasValue());
}

TEST_F(KanneTemplate, FunctionsNotInTheTable)
{
    fill();
    // A dollar sign that does not open the expression makes no call, and the text comes back
    // unchanged.
    EXPECT_EQ(text(QStringLiteral("x$POLE")), QStringLiteral("x$POLE"));
    EXPECT_FALSE(k->EvalFunction(QStringLiteral("$POLE_SELLIST('a')"), vtText).HasValue());
    // Asked for directly, an unknown function is just without a value. Inside a formula nothing
    // could take its place, so there it has to be an error.
    EXPECT_EQ(RaisedBy([&] { number(QStringLiteral("$POLE_SELLIST('a') + 1")); }).code, eeUnknownFunction);
    // Names compare exactly.
    EXPECT_FALSE(k->EvalFunction(QStringLiteral("$concatenate('a')"), vtText).HasValue());
}

TEST_F(KanneTemplate, VariablesOutsideTheTemplateMode)
{
    // The variables are filled first and the mode is switched off afterwards, so the names below
    // are refused because of the mode and not for lack of a value.
    fill();
    k->RefLookupKontoNr = QStringLiteral("2110");
    k->BatchMode = false;
    for (const char *name : { "SUMMA", "PART_ID.PART_NIMI", "$Y$_LEP_VAL", "$Y$_REF_LOOKUP_KONTO_NR",
             "$Y$_TOTAL_D", "DOK_KUUP.yyyy", "$POHI_VAL_KANDE_KUUP" }) {
        SCOPED_TRACE(name);
        // Starts as true, so the test fails if the call returns the empty text without setting the
        // flag.
        bool found = true;
        EXPECT_EQ(k->GetVarValue(QString::fromUtf8(name), found), QString());
        EXPECT_FALSE(found);
        found = true;
        k->GetSystemVar(QString::fromUtf8(name), found);
        EXPECT_FALSE(found);
    }
    // The base document is asked in both modes; none here gives an empty text.
    bool found = false;
    EXPECT_EQ(k->GetVarValue(QStringLiteral("ALUSDOKUMENT.DOK_NR"), found), QString());
    EXPECT_TRUE(found);
    // Outside the template mode an argument is no input variable.
    EXPECT_EQ(RaisedBy([&] { text(QStringLiteral("$STRLEN(NIMI)")); }).text,
        QStringLiteral("Tundmatu muutuja: NIMI"));
    // Functions themselves work in both modes; a literal argument needs no variable and so gives
    // its result here too.
    EXPECT_EQ(text(QStringLiteral("$STRLEN('abc')")), QStringLiteral("3"));
}

TEST_F(KanneTemplate, VariablesInTheTemplateMode)
{
    AddVar(*head, QStringLiteral("PART_ID"), vtInt);
    AddVar(*head, QStringLiteral("KOOD"), vtText)->LookupSource = 0;
    // No partner is seeded under this id, so its lookups give an empty text while still counting
    // as found.
    answers["PART_ID"] = "987654";
    answers["KOOD"] = "K1";
    fill();
    // The name is put in by hand, so KOOD.NIMI can be answered without a finder.
    k->FindContInpVar(QStringLiteral("KOOD"))->LookupText->SetText(QStringLiteral("Koodi nimi"));
    k->RefLookupKontoNr = QStringLiteral("2110");
    k->RefLookupArveId = QStringLiteral("61");

    // The flag separates a name that is known but empty from one that is not known, and both
    // return an empty text. A date part needs a date variable: DOK_KUUP.yyyy gives 2024, while
    // SUMMA.yyyy is not found. Numbers come back formatted, even a quoted one: '1 234,5' becomes
    // "1 234,50".
    const struct {
        const char *name;
        bool found;
        const char *value;
    } cases[] = {
        { "NIMI", true, " Kask " },
        { "DOK_KUUP.yyyy", true, "2024" },
        { "DOK_KUUP.YY", true, "24" },
        { "DOK_KUUP.mm", true, "03" },
        { "DOK_KUUP.m", true, "3" },
        { "DOK_KUUP.dd", true, "05" },
        { "DOK_KUUP.KOOD", true, "05.03.2024" },
        { "SUMMA.yyyy", false, "" },
        { "SUMMA.POLE", false, "" },
        { "KOOD.KOOD", true, "K1" },
        { "KOOD.NIMI", true, "Koodi nimi" },
        { "POLE.KOOD", false, "" },
        { ".KOOD", false, "" },
        { "$Y$_REF_LOOKUP_KONTO_NR", true, "2110" },
        { "$Y$_REF_LOOKUP_ARVE_ID", true, "61" },
        { "$Y$_REF_LOOKUP_NAME", true, "" },
        // The partner is not known: empty but found; without the variable, not found.
        { "PART_ID.PART_NIMI", true, "" },
        { "PART_KOHT_ID.NIMI", false, "" },
        { "ART_ID.NIMI", false, "" },
        { "PART_ID.KM_VABASTUS_TOEND", true, "0" },
        { "$Y$_TOTAL_D", true, "0,00" },
        { "'1 234,5'", true, "1 234,50" },
        { "POLE", false, "" },
    };
    rtl::FormatSettingsGuard guard;
    rtl::formatSettings().DecimalSeparator = QLatin1Char(',');
    rtl::formatSettings().ThousandSeparator = QLatin1Char(' ');
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as the opposite of what is expected, so a call that leaves the flag alone cannot
        // pass.
        bool found = !c.found;
        EXPECT_EQ(k->GetVarValue(QString::fromUtf8(c.name), found), QString::fromUtf8(c.value));
        EXPECT_EQ(found, c.found);
    }

    // An input variable of a fixed name's whole name takes its place.
    AddVar(*head, QStringLiteral("$Y$_REF_LOOKUP_KONTO_NR"), vtText);
    answers["$Y$_REF_LOOKUP_KONTO_NR"] = "oma";
    // The variables are made from the group when the list is built, so the one just added appears
    // only after filling again.
    fill();
    bool found = false;
    EXPECT_EQ(k->GetVarValue(QStringLiteral("$Y$_REF_LOOKUP_KONTO_NR"), found), QStringLiteral("oma"));

    // A group variable hides the head's of the same name.
    ContVarGroup group(QStringLiteral("READ"));
    AddVar(group, QStringLiteral("NIMI"), vtText);
    answers["NIMI"] = "Rida";
    // The group's variables go into a list of their own and the head's stay where they are. NIMI
    // is therefore found in the group, while SUMMA, which the group lacks, still comes from the
    // head.
    k->NewContInputList(&group, k->CurInpVars);
    k->InitContInpVars(k->CurInpVars.get());
    EXPECT_EQ(k->GetVarValue(QStringLiteral("NIMI"), found), QStringLiteral("Rida"));
    EXPECT_EQ(text(QStringLiteral("$CONCATENATE(NIMI;SUMMA)")), QStringLiteral("Rida1 234,50"));
}

TEST_F(KanneTemplate, LeasingCurrencyNeedsTheModuleAndAContract)
{
    fill();
    // The module is tested before the contract: while it is off the message speaks of the module,
    // and only once it is on does the missing contract matter.
    dm->UsesLeasing = false;
    bool found = false;
    EXPECT_EQ(RaisedBy([&] { k->GetVarValue(QStringLiteral("$Y$_LEP_VAL"), found); }).text,
        QStringLiteral("Muutujat $LEP_VAL tohib kasutada ainult liisingumooduli konteeringutes"));
    EXPECT_EQ(RaisedBy([&] { k->GetVarValue(QStringLiteral("$Y$_LEP_ARVE_VAL"), found); }).text,
        QStringLiteral("Muutujat $LEP_ARVE_VAL tohib kasutada ainult liisingumooduli konteeringutes"));
    dm->UsesLeasing = true;
    // Puts the flag back at the end of the test, so that the setting does not stay on in the data
    // module.
    auto restore = rtl::onScopeExit([this] { dm->UsesLeasing = false; });
    EXPECT_EQ(RaisedBy([&] { k->GetVarValue(QStringLiteral("$Y$_LEP_VAL"), found); }).text,
        QStringLiteral("Muutuja $LEP_VAL kasutamine määramata lepinguga"));
    // One buffer holds both currencies, and the two variables each read a different field of it.
    // The values differ, so a mix-up would show.
    auto buf = std::make_shared<kanne::LepValBuf>();
    buf->GraafVal = QStringLiteral("USD");
    buf->ArvVal = QStringLiteral("EUR");
    k->LepValList.push_back(buf);
    EXPECT_EQ(k->GetVarValue(QStringLiteral("$Y$_LEP_VAL"), found), QStringLiteral("USD"));
    EXPECT_TRUE(found);
    EXPECT_EQ(k->GetVarValue(QStringLiteral("$Y$_LEP_ARVE_VAL"), found), QStringLiteral("EUR"));
}

// Numbers reach another variable, a function or a formula with every digit,
// whichever separators the user's settings have.
TEST_F(KanneTemplate, NumbersKeepTheirPrecisionUnderBothSeparators)
{
    // Has more digits than the two decimals of a formatted sum. A value that passed through text
    // on its way would arrive as 1234.57 and fail the exact comparisons below.
    const double summa = 1234.56789;
    // The three variables take the sum by different ways: as the result of a function, as a
    // calculation inside an argument, and through a call nested in another call within a formula.
    AddVar(*head, QStringLiteral("KOPIA"), vtFloat, true, QStringLiteral("$IF(SUMMA>0;SUMMA;'0')"));
    AddVar(*head, QStringLiteral("KOLMANDIK"), vtFloat, true, QStringLiteral("$IF('1';SUMMA/3;'0')"));
    AddVar(*head, QStringLiteral("SISEMINE"), vtFloat, true,
        QStringLiteral("$IF('1';$IF(SUMMA;SUMMA;'0');'0') * 1"));
    for (const QChar decimal : { QLatin1Char(','), QLatin1Char('.') }) {
        SCOPED_TRACE(QString(decimal).toStdString());
        rtl::FormatSettingsGuard guard;
        rtl::formatSettings().DecimalSeparator = decimal;
        // The thousand separator is changed along with the decimal one, so that the two never
        // coincide.
        rtl::formatSettings().ThousandSeparator
            = decimal == QLatin1Char(',') ? QLatin1Char(' ') : QLatin1Char(',');
        // The sum is given with the separator of this round, as a user with these settings would
        // type it.
        answers["SUMMA"] = QString::number(summa, 'f', 5).replace(QLatin1Char('.'), decimal);
        fill();
        // Stops here if the typed text itself was not read exactly, since the comparisons after it
        // would then say nothing about the expressions. They compare for equality on purpose, with
        // no tolerance.
        ASSERT_EQ(k->FindContInpVar(QStringLiteral("SUMMA"))->AsFloat(), summa);
        EXPECT_EQ(k->FindContInpVar(QStringLiteral("KOPIA"))->AsFloat(), summa);
        EXPECT_EQ(k->FindContInpVar(QStringLiteral("KOLMANDIK"))->AsFloat(), summa / 3);
        EXPECT_EQ(k->FindContInpVar(QStringLiteral("SISEMINE"))->AsFloat(), summa);
        EXPECT_EQ(number(QStringLiteral("$IF('1';SUMMA;'0') * 2")), summa * 2);
        // Numbers written in a formula use a point whichever separator the user has, and so do the
        // quoted ones in the next line.
        EXPECT_EQ(number(QStringLiteral("SUMMA * 1.5")), summa * 1.5);
        EXPECT_EQ(number(QStringLiteral("'1234.75' + '0.25'")), 1235);
        EXPECT_EQ(number(QStringLiteral("$STRLEN('12') + 0.5")), 2.5);
    }
}

// Follows the totals while the rows of an entry are built. An amount counts from the row after its
// own: a row's text and sums are worked out with the totals as they stood before it.
TEST_F(KanneTemplate, RunningTotalsDuringAnExpansion)
{
    ContDesc desc;
    desc.Name = QStringLiteral("Summad");
    desc.Header.DefVal = QStringLiteral("EUR");
    auto *h = new ContVarGroup(HeaderGroupName);
    desc.Groups.Insert(h, -1);
    AddVar(*h, QStringLiteral("SUMMA"), vtFloat);
    // Adds one row at the end of the group. An empty debit or credit expression leaves that side
    // of the row without a sum.
    auto row = [](ContVarGroup &g, const char *konto, const char *d, const char *kr, const char *selgitus) {
        auto *r = new TRowDesc;
        r->ReaNimi = QString::fromUtf8(konto);
        r->Konto = QString::fromUtf8(konto);
        r->Dsumma = QString::fromUtf8(d);
        r->Ksumma = QString::fromUtf8(kr);
        r->ReaString = QString::fromUtf8(selgitus);
        g.Rows.Insert(r, -1);
    };
    row(*h, "4000", "", "SUMMA", "");
    // The text of this row shows the credit of the first row only, 10,50. Its own 5,25 is added
    // afterwards and brings the total to 15,75.
    row(*h, "4100", "", "'5,25'", "<#$Y$_TOTAL_K#>");
    // A new group starts its own total at zero while the total of the entry goes on, which is why
    // the first row below reads "0,00/15,75".
    auto *s = new ContVarGroup(SummaryGroupName);
    desc.Groups.Insert(s, -1);
    // The totals reach a function as its argument and a text by its tag.
    row(*s, "1000", "$IF($Y$_TOTAL_K;$Y$_TOTAL_K;'0')", "", "<#$Y$_GROUP_D#>/<#$Y$_TOTAL_K#>");
    // The group debit is 15.75 by now, from the row before. Divided by 100 it is 0.1575, and the
    // row keeps 0.16; its text still shows 15,75 because its own amount is not counted yet.
    row(*s, "1000", "$Y$_GROUP_D / 100", "", "<#$Y$_GROUP_D#>");

    answers = { { "SUMMA", "10,5" } };
    k->SetKonteering(&desc, false);
    // The rows need an open entry to go into. A number that is not positive means that none was
    // made, and the reason is then in LastLoadError.
    ASSERT_GT(k->NewKanne(0), 0) << k->LastLoadError.toStdString();
    // The id is remembered now, so that the rows can be read back after the entry is posted and
    // committed.
    const int headId = k->CurrentHeadId();
    rtl::FormatSettingsGuard guard;
    rtl::formatSettings().DecimalSeparator = QLatin1Char(',');
    rtl::formatSettings().ThousandSeparator = QLatin1Char(' ');
    k->MakeKanneFromDesc(true);
    EXPECT_EQ(k->GetKandeState(), ksKehtiv);
    k->trKanne.Commit();
    const QList<QVariantList> got
        = rows(QStringLiteral("SELECT KONTO_NR, COALESCE(D_SUM, 0), COALESCE(K_SUM, 0), "
                              "COALESCE(REA_SELGITUS, '') FROM KANDE_READ "
                              "WHERE HEAD_ID = %1 ORDER BY REA_ID")
                   .arg(headId));
    ASSERT_EQ(got.size(), 4);
    EXPECT_DOUBLE_EQ(got[1][2].toDouble(), 5.25);
    EXPECT_EQ(got[1][3].toString(), QStringLiteral("10,50"));
    EXPECT_DOUBLE_EQ(got[2][1].toDouble(), 15.75);
    EXPECT_EQ(got[2][3].toString(), QStringLiteral("0,00/15,75"));
    EXPECT_DOUBLE_EQ(got[3][1].toDouble(), 0.16);
    EXPECT_EQ(got[3][3].toString(), QStringLiteral("15,75"));
    // The expansion switches the template mode on for itself and must put it back. With the mode
    // off the running totals are unknown again, as the next check shows.
    EXPECT_FALSE(k->BatchMode);
    bool found = true;
    k->GetSystemVar(QStringLiteral("$Y$_TOTAL_D"), found);
    EXPECT_FALSE(found);
}

TEST_F(KanneTemplate, AddedFunctionsReadTheirArgumentsByPosition)
{
    fill();
    QStringList seen;
    // Declared after the list, so it runs first and removes the function while the list it writes
    // to still exists.
    auto drop = rtl::onScopeExit([] { kanne::TemplateFunctions().Remove(QStringLiteral("$TEST_ARGS")); });
    // Between none and four arguments are allowed, so the same function serves for the full call
    // and for the empty one.
    kanne::TemplateFunctions().Add(QStringLiteral("$TEST_ARGS"), 0, 4, [&seen](kanne::TFuncCall &c) {
        // Positions count from 1. Text() trims the argument and RawText() leaves its spaces; 17
        // significant digits show a double without loss.
        seen = { c.Text(1), c.RawText(1), QString::number(c.Int(2)), QString::number(c.Float(3), 'g', 17),
            rtl::toQDate(c.Date(4)).toString(Qt::ISODate), c.Has(4) ? "4" : "-" };
        c.Result.SetInt(c.Count());
    });
    // The third argument is a calculation, 1234.5 / 3, and must arrive unrounded. The result is
    // the number of arguments, 4, which is not the same as the highest position read.
    EXPECT_EQ(number(QStringLiteral("$TEST_ARGS(' a ';KOGUS;SUMMA/3;DOK_KUUP)")), 4);
    EXPECT_EQ(
        seen, QStringList({ "a", " a ", "3", QString::number(1234.5 / 3, 'g', 17), "2024-03-05", "4" }));
    // Absent arguments read as empty, 0 and the entry's date (today while
    // no entry is open).
    EXPECT_EQ(number(QStringLiteral("$TEST_ARGS()")), 0);
    EXPECT_EQ(seen, QStringList({ "", "", "0", "0", QDate::currentDate().toString(Qt::ISODate), "-" }));
}

TEST_F(KanneTemplate, FunctionQueriesAreSingleBoundSelects)
{
    // The check looks at the text alone. A semicolon may end the statement or stand within quotes,
    // but nothing may follow it. The first word must be exactly SELECT, in either case of letters,
    // so a WITH query is refused although it reads only.
    const struct {
        const char *sql;
        bool accepted;
    } cases[] = {
        { "SELECT NIMI FROM ARVE WHERE ARVE_ID = :ID", true },
        { "  select 1 from RDB$DATABASE;", true },
        { "SELECT ';' FROM RDB$DATABASE", true },
        { "SELECTX FROM T", false },
        { "UPDATE ARVE SET NIMI = 'x'", false },
        { "SELECT 1 FROM RDB$DATABASE; DELETE FROM ARVE", false },
        { "EXECUTE BLOCK AS BEGIN END", false },
        { "WITH X AS (SELECT 1 A FROM RDB$DATABASE) SELECT A FROM X", false },
        { "", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(kanne::IsSingleSelect(QString::fromUtf8(c.sql)), c.accepted) << c.sql;

    // A function of a later family reads through the call's query with its
    // argument bound, so an apostrophe in it is only data.
    auto drop = rtl::onScopeExit([] {
        kanne::TemplateFunctions().Remove(QStringLiteral("$TEST_ARVE_NIMI"));
        kanne::TemplateFunctions().Remove(QStringLiteral("$TEST_KUSTUTA"));
    });
    kanne::TemplateFunctions().Add(QStringLiteral("$TEST_ARVE_NIMI"), 1, 1, [](kanne::TFuncCall &c) {
        db::Query &q = c.Select(QStringLiteral("SELECT NIMI FROM ARVE WHERE NIMI = :NIMI"));
        // The name is bound after Select() has accepted the statement and before the query is
        // opened, so the argument never becomes part of the SQL text.
        q.ParamByName(QStringLiteral("NIMI")).setValue(c.Text(1));
        q.Open();
        c.Result.SetText(
            q.IsEmpty() ? QStringLiteral("-") : q.FieldByName(QStringLiteral("NIMI"))->AsString());
    });
    // Asks for a statement that is no select; the refusal comes from Select() itself, so the
    // function needs no check of its own.
    kanne::TemplateFunctions().Add(QStringLiteral("$TEST_KUSTUTA"), 0, 0,
        [](kanne::TFuncCall &c) { c.Select(QStringLiteral("DELETE FROM ARVE")); });
    EXPECT_EQ(text(QStringLiteral("$TEST_ARVE_NIMI('O''Brien arve')")), QStringLiteral("O'Brien arve"));
    // With its quotes read, the argument is ' OR '1'='1. Pasted into the statement it would match
    // all rows; as a bound value it is a name that no row has.
    EXPECT_EQ(text(QStringLiteral("$TEST_ARVE_NIMI(''' OR ''1''=''1')")), QStringLiteral("-"));
    EXPECT_NE(RaisedBy([&] { text(QStringLiteral("$TEST_KUSTUTA")); }).text, QString());
    // Ends the module's transaction before the row is counted, so that the count is taken from
    // what the database really holds.
    k->trKanne.Rollback();
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM ARVE WHERE ARVE_ID = 61"))[0][0].toInt(), 1);
}

// A finder that finds every typed text except "pole" as key 42.
class CountingFinder : public TdmOtsija
{
public:
    using TdmOtsija::TdmOtsija;
    // An empty result means that nothing was found. The key is returned with spaces around it, so
    // the test also shows that the module trims it before use.
    QString FindByKind(int kind, const QString &text, db::Transaction *, int &, QString &name, bool, bool,
        QString &, QString &, QString &, QString *, const QString &) override
    {
        ++calls;
        lastKind = kind;
        if (text == QLatin1String("pole")) return QString();
        name = QStringLiteral("Leitud ") + text;
        return QStringLiteral(" 42 ");
    }
    // Counts the failed searches as well, which is how the test sees whether a lookup is repeated.
    int calls = 0;
    int lastKind = 0;
};

TEST_F(KanneTemplate, LookupVariablesResolveOnceThroughTheFinder)
{
    // The finder is given the data module and is not passed to the journal module, which reaches
    // it all the same; the count of calls below confirms it.
    CountingFinder finder(*dm);
    AddVar(*head, QStringLiteral("KLIENT"), vtText)->LookupSource = 7;
    AddVar(*head, QStringLiteral("VALE"), vtText)->LookupSource = 7;
    answers["KLIENT"] = "ab";
    answers["VALE"] = "pole";
    fill();
    bool found = false;
    // The first read resolves the typed text: "ab" is replaced by the key 42 and the found name is
    // kept beside it. The variable alone and its .KOOD then both give 42.
    EXPECT_EQ(k->GetVarValue(QStringLiteral("KLIENT.NIMI"), found), QStringLiteral("Leitud ab"));
    EXPECT_EQ(finder.lastKind, 7);
    EXPECT_EQ(k->GetVarValue(QStringLiteral("KLIENT.KOOD"), found), QStringLiteral("42"));
    EXPECT_EQ(k->GetVarValue(QStringLiteral("KLIENT"), found), QStringLiteral("42"));
    // Three reads have cost one search. The second search would look for "42" instead of "ab" and
    // could give another name.
    EXPECT_EQ(finder.calls, 1);
    // A lookup that found nothing changes nothing and is tried again.
    EXPECT_EQ(k->GetVarValue(QStringLiteral("VALE"), found), QStringLiteral("pole"));
    EXPECT_EQ(k->GetVarValue(QStringLiteral("VALE.NIMI"), found), QString());
    EXPECT_TRUE(found);
    // Both reads of the failed lookup searched again, 1 + 2 = 3, because there was no result to
    // keep.
    EXPECT_EQ(finder.calls, 3);
}

// A document module whose head is a table of its own.
class TemplDocModule : public TdmKanne
{
public:
    using TdmKanne::TdmKanne;
    db::MemTable head;
    // The empty name stands for the document's head; other names have no table here.
    db::DataSet *GetDataSetByName(const QString &name) override { return name.isEmpty() ? &head : nullptr; }
};

TEST_F(KanneTemplate, DocumentVariablesInBothModes)
{
    // A module of its own takes the place of k, since the document variables need a head table
    // that k does not have.
    TemplDocModule doc(*dm);
    doc.head.Name = QStringLiteral("head");
    doc.head.addField(QStringLiteral("A"), db::FieldType::Float);
    doc.head.CreateDataSet();
    // The table needs a current record before the variables can be calculated, though V itself
    // uses no field of it.
    doc.head.Append();
    doc.head.FieldByName(QStringLiteral("A"))->setAsFloat(1);
    doc.head.Post();
    TDocFormDesc desc;
    // A third has no exact decimal form, so a value that went through text anywhere would differ
    // from 1.0 / 3.
    desc.Variables.Add(
        std::make_unique<TVariableDesc>(QStringLiteral("V"), QStringLiteral("1 / 3"), vtFloat, true));
    doc.SetDocDep(&desc);
    // The module points to the description, which is destroyed before it. The guard stands after
    // both, so it detaches the description while it still exists.
    auto detach = rtl::onScopeExit([&doc] { doc.SetDocDep(nullptr); });
    // Document variables get their values here; without the calculation the reads below would have
    // nothing to return.
    doc.RecalcDocDep();

    for (const bool templateMode : { false, true }) {
        SCOPED_TRACE(templateMode);
        doc.BatchMode = templateMode;
        bool found = false;
        double value = doc.GetSystemVar(QStringLiteral("V"), found);
        EXPECT_TRUE(found);
        EXPECT_EQ(value, 1.0 / 3);
        // The text form is checked only for not being empty, because it is rounded for display;
        // the exact value is compared through the number.
        EXPECT_FALSE(doc.GetVarValue(QStringLiteral("V"), found).isEmpty());
        EXPECT_TRUE(found);
        // As an argument the variable itself goes over, every digit kept.
        EXPECT_EQ(doc.EvalExpression(QStringLiteral("$IF(V;V;'0') * 3"), vtFloat).AsDouble(), 1.0 / 3 * 3);
        // A tag works as a condition too: its text only has to be different from zero, while the
        // value returned comes from V itself and stays exact.
        EXPECT_EQ(doc.EvalExpression(QStringLiteral("$IF(<#V#>;V;'0')"), vtFloat).AsDouble(), 1.0 / 3);
    }
    // The running totals go before a document variable of the same name only
    // while an entry is built.
    desc.Variables.Add(
        std::make_unique<TVariableDesc>(QStringLiteral("$Y$_TOTAL_D"), QStringLiteral("5"), vtFloat, true));
    // The description has gained a variable, so it is set and calculated again before the new name
    // is read.
    doc.SetDocDep(&desc);
    doc.RecalcDocDep();
    bool found = false;
    doc.BatchMode = false;
    // Outside the template mode the document variable gives its 5. With the mode on the same name
    // means the running debit total, which is 0 as no row has been made, and it still counts as
    // found.
    EXPECT_EQ(doc.GetSystemVar(QStringLiteral("$Y$_TOTAL_D"), found), 5);
    doc.BatchMode = true;
    EXPECT_EQ(doc.GetSystemVar(QStringLiteral("$Y$_TOTAL_D"), found), 0);
    EXPECT_TRUE(found);
}

} // namespace
