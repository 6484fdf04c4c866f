// What the working-time windows decide without a database: the day lists a
// schedule description may hold, the filter conditions of the lists, and the
// pay-period parameter dialog over its record.

#include "common/shell/owncontrols.h"
#include "payroll/tooaeg/pperparamsdlg.h"
#include "payroll/tooaeg/tehtudandmed.h"
#include "payroll/tooaeg/tgkirjeldused.h"
#include "payroll/tooaeg/tooaegfilter.h"
#include "platform/ui/scripteduiservice.h"

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace
{

// One list of row texts and the zero-based indices of the rows expected to fail.
struct DayCase {
    const char *what;
    QStringList rows;
    // Kept in ascending order, because the lists are compared element by element: { 1, 2 } would
    // not equal { 2, 1 }.
    QList<int> failing;
};

TEST(TooGraafikuKirjeldus, RepeatedDayNumbersAndSurplusDelimitersFailTheirRow)
{
    // The row that first names a day passes and the later one fails: with "1;2" then "2", index 1
    // is reported and index 0 is not. A failing row still counts for those after it. In the last
    // case "1;3" fails for its 1, yet its 3 makes the following "3" fail as well. A range is
    // compared as plain text, so "2..7" clashes with another "2..7" but not with "3".
    const DayCase cases[] = {
        { "a working week and its weekend", { "1;2;3;4;5", "6;7" }, {} },
        { "a day twice, named by the second row", { "1;2", "2" }, { 1 } },
        { "two delimiters in a row", { "1;;2" }, { 0 } },
        { "a leading delimiter beside an earlier row", { "1", ";2" }, { 1 } },
        { "a closing delimiter is no surplus", { "1;2;", "3" }, {} },
        { "the same range text twice", { "2..7", "2..7" }, { 1 } },
        { "a day inside another row's range is not compared", { "2..7", "3" }, {} },
        { "blanks separate days too", { "1 2", "2" }, { 1 } },
        { "each failing row fails alone", { "1", "1", "1;3", "3" }, { 1, 2, 3 } },
    };
    for (const DayCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TgKorduvadPaevad(c.rows), c.failing);
    }
}

TEST(TooAegFilter, PersonsAreIdsOrAPartOfTheNameAndTypedQuotesStayText)
{
    // A plain number becomes an equality on the id column, qualified by the alias passed first.
    EXPECT_EQ(IsikFilterSql(QStringLiteral("TOOAEG"), QStringLiteral("5"), false, QString(), QString()),
        QStringLiteral("(TOOAEG.I_K_ID = 5)"));
    // The wording of a range condition is left open here; the checks want the qualified column and
    // the upper bound in it.
    const QString range
        = IsikFilterSql(QStringLiteral("T"), QStringLiteral("1..3"), false, QString(), QString());
    EXPECT_TRUE(range.contains(QStringLiteral("T.I_K_ID")) && range.contains(QLatin1Char('3')))
        << range.toStdString();
    // Text that is no number is trimmed and searched for within the name. The fourth argument
    // lands between the column and CONTAINING, and the quote in O'Neil is doubled so that the SQL
    // literal does not end early.
    EXPECT_EQ(IsikFilterSql(QStringLiteral("T"), QStringLiteral(" O'Neil "), false,
                  QStringLiteral("COLLATE X"), QString()),
        QStringLiteral("ISIKUTE_POHI.ISIK_KOGUNIMI COLLATE X CONTAINING 'O''Neil'"));
    // A class by its id and by a part of its name.
    EXPECT_EQ(IsikFilterSql(QStringLiteral("K"), QStringLiteral("7"), true, QString(), QString()),
        QStringLiteral(
            "EXISTS (SELECT I_K_KLASS_ID FROM ISIKU_K_KLASS WHERE ISIKU_K_KLASS.I_K_ID = K.I_K_ID AND "
            "(ISIKU_K_KLASS.I_K_KLASS_ID = 7))"));
    // The typed quote comes out doubled, so the bracket and the OR after it remain part of the
    // searched text. Comparing just the end leaves the subquery before it free to change.
    const QString byName
        = IsikFilterSql(QStringLiteral("K"), QStringLiteral("x') OR (1=1"), true, QString(), QString());
    EXPECT_TRUE(byName.endsWith(QStringLiteral("I_K_KLASSID.I_K_KLASS_NIMI CONTAINING 'x'') OR (1=1')")))
        << byName.toStdString();
    // Blank input yields no condition at all, not one that matches an empty name.
    EXPECT_TRUE(
        IsikFilterSql(QStringLiteral("K"), QStringLiteral("  "), false, QString(), QString()).isEmpty());
}

TEST(TooAegFilter, ARangeTestsOnlyTheBoundsGivenAndAnOpenValidityRunsOn)
{
    const QDate from(2026, 3, 1), to(2026, 3, 31);
    const QString s = QStringLiteral("G.TG_ALGUS"), e = QStringLiteral("G.TG_LOPP");
    // Two ranges overlap when each begins before the other ends, so the row's end is tested
    // against the first date and its start against the last. A row from 20.02 to 05.03 therefore
    // belongs to March. Both bounds are inclusive.
    EXPECT_EQ(TooAegVahemikSql(TTooAegVahemik::Closed, s, e, from, to),
        QStringLiteral(
            "(CAST(G.TG_LOPP AS DATE) >= '01.03.2026' AND CAST(G.TG_ALGUS AS DATE) <= '31.03.2026')"));
    EXPECT_EQ(TooAegVahemikSql(TTooAegVahemik::Closed, s, e, from, QDate()),
        QStringLiteral("(CAST(G.TG_LOPP AS DATE) >= '01.03.2026')"));
    EXPECT_EQ(TooAegVahemikSql(TTooAegVahemik::Closed, s, e, QDate(), to),
        QStringLiteral("(CAST(G.TG_ALGUS AS DATE) <= '31.03.2026')"));
    // A NULL end would make the comparison unknown and drop the row, hence the IS NULL branch. The
    // inner brackets keep the OR together if another condition is joined with AND.
    EXPECT_EQ(TooAegVahemikSql(TTooAegVahemik::OpenEnd, s, e, from, QDate()),
        QStringLiteral("((G.TG_LOPP IS NULL OR CAST(G.TG_LOPP AS DATE) >= '01.03.2026'))"));
    EXPECT_TRUE(TooAegVahemikSql(TTooAegVahemik::Closed, s, e, QDate(), QDate()).isEmpty());
    // This kind ignores the dates even when both are given.
    EXPECT_TRUE(TooAegVahemikSql(TTooAegVahemik::None, s, e, from, to).isEmpty());
}

TEST(TehtudTooYhikud, ASubPeriodStaysInsideItsPayPeriodAndNeverRepeats)
{
    // A default-constructed QDate is null and stands for a bound that was not entered.
    const QDate start(2026, 3, 1), end(2026, 3, 31), none;
    struct Case {
        QDate from, to;
        bool repeats, imported;
        const char *refusal; // empty: stored
    };
    // The period's own first and last days are allowed, while one day outside, 28 February or 1
    // April, is refused. A single bound is enough to make a sub-period, so 10 March alone already
    // rules out repeating, and so does the imported flag without dates.
    const Case cases[] = {
        { none, none, true, false, "" },
        { QDate(2026, 3, 1), QDate(2026, 3, 31), false, true, "" },
        { QDate(2026, 2, 28), none, false, false, "Eriperioodi alguskuupäev peab jääma palgaperioodi sisse" },
        { none, QDate(2026, 4, 1), false, false, "Eriperioodi lõpukuupäev peab jääma palgaperioodi sisse" },
        { QDate(2026, 3, 10), QDate(2026, 3, 9), false, false,
            "Eriperioodi alguskuupäev ei saa olla suurem eriperioodi lõpukuupäevast" },
        { QDate(2026, 3, 10), none, true, false,
            "Eriperioodiga ja/või imporditud read ei saa olla 'kordub perioodides'" },
        { none, none, true, true, "Eriperioodiga ja/või imporditud read ei saa olla 'kordub perioodides'" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.refusal);
        EXPECT_EQ(TTehtudTood::EriperioodiViga(start, end, c.from, c.to, c.repeats, c.imported),
            QString::fromUtf8(c.refusal));
    }
}

// The period list as the main window gives it: one period, or a cancel.
TPerioodiValija Chooser(const QString &id, int *calls = nullptr)
{
    // The id is captured by value because the lambda outlives this call; the counter is captured
    // as a pointer and must live as long as the lambda.
    return [id, calls](const QString &, bool, bool, TValitudPeriood &chosen) {
        if (calls) ++*calls;
        // An empty id plays the cancel, and the caller's period is then left untouched.
        if (!id.isEmpty())
            chosen
                = { QStringLiteral("01.03.2026-31.03.2026"), QDate(2026, 3, 1), QDate(2026, 3, 31), false };
        return id;
    };
}

TPalgaPerArvutParams Computation()
{
    TPalgaPerArvutParams params;
    params.unconfirmedAllowed = true;
    return params;
}

TEST(PPerArvutParams, AStoredConfirmedPeriodIsDroppedAndOkWantsAPeriod)
{
    // Declared ahead of the dialog so that its message boxes are recorded here and not shown.
    ui::ScopedService<ui::ScriptedUiService> boxes;
    TPalgaPerArvutParams params = Computation();
    params.periodId = 4;
    params.periodName = QStringLiteral("01.02.2026-28.02.2026");
    params.periodConfirmed = true;
    TdlgPPerArvutParams dialog(nullptr, params, Chooser(QString()));
    // The constructor has already cleared the record, before any check runs.
    EXPECT_EQ(params.periodId, 0);
    EXPECT_TRUE(dialog.edPalgaPerFilt->text().isEmpty());
    EXPECT_TRUE(dialog.edPalgaPerFilt->isReadOnly());
    // The dialog is not shown, so isVisible() would be false for every child; isHidden() tells
    // whether this button was hidden explicitly.
    EXPECT_TRUE(dialog.btKoikPerioodid->isHidden());
    EXPECT_FALSE(dialog.CheckParams());
    // ASSERT ends the test here if no box was recorded, which protects the indexing below.
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].text, QStringLiteral("Valige palgaperiood!"));
    // Cancelling the list changes nothing.
    dialog.edPalgaPerFiltBtnClick();
    EXPECT_TRUE(dialog.edPalgaPerFilt->text().isEmpty());
}

TEST(PPerArvutParams, AChosenPeriodAndThePersonsGoIntoTheRecord)
{
    ui::ScopedService<ui::ScriptedUiService> boxes;
    TPalgaPerArvutParams params = Computation();
    TdlgPPerArvutParams dialog(nullptr, params, Chooser(QStringLiteral("3")));
    dialog.edPalgaPerFiltBtnClick();
    dialog.cbIsikuTyyp->setCurrentIndex(1);
    dialog.cbJuhatus->setCurrentIndex(4);
    ASSERT_TRUE(dialog.CheckParams());
    EXPECT_EQ(dialog.edPalgaPerFilt->text(), QStringLiteral("01.03.2026-31.03.2026"));
    // The list returns its id as text, "3", and the record holds it as a number.
    EXPECT_EQ(params.periodId, 3);
    EXPECT_EQ(params.periodStart, QDate(2026, 3, 1));
    EXPECT_EQ(params.periodEnd, QDate(2026, 3, 31));
    EXPECT_EQ(params.selectionKind, 0);
    EXPECT_EQ(params.personType, 1);
    EXPECT_EQ(params.boardMembership, 4);
    EXPECT_TRUE(boxes->shown().empty());
}

TEST(PPerArvutParams, AFixedPersonNeedsAPersonAndLeavesTheCardChoicesAlone)
{
    ui::ScopedService<ui::ScriptedUiService> boxes;
    TPalgaPerArvutParams params = Computation();
    // A period is filled in so that the check gets as far as the missing person.
    params.periodId = 3;
    params.periodName = QStringLiteral("01.03.2026-31.03.2026");
    params.fixedSelectionKind = 1;
    params.personType = 2;
    TdlgPPerArvutParams dialog(nullptr, params, Chooser(QString()));
    EXPECT_FALSE(dialog.cbValik->isEnabled());
    EXPECT_EQ(dialog.cbValik->currentIndex(), 1);
    EXPECT_FALSE(dialog.cbIsikuTyyp->isEnabled());
    EXPECT_FALSE(dialog.CheckParams());
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].text, QStringLiteral("Valige isik!"));
    // The locked box must not overwrite the value that came with the record.
    EXPECT_EQ(params.personType, 2);
}

TEST(PPerArvutParams, AReportTakesARangeOfPeriodNumbersOrAllPeriods)
{
    ui::ScopedService<ui::ScriptedUiService> boxes;
    TPalgaPerArvutParams params;
    params.periodRequired = false;
    params.freeTextMode = true;
    params.unconfirmedAllowed = params.confirmedAllowed = true;
    TdlgPPerArvutParams dialog(nullptr, params, Chooser(QStringLiteral("3")));
    EXPECT_FALSE(dialog.btKoikPerioodid->isHidden());
    EXPECT_FALSE(dialog.edPalgaPerFilt->isReadOnly());
    dialog.edPalgaPerFiltBtnClick();
    // With free text on, the field receives the period's id, where the other mode shows its name.
    EXPECT_EQ(dialog.edPalgaPerFilt->text(), QStringLiteral("3"));
    ASSERT_TRUE(dialog.CheckParams());
    EXPECT_EQ(params.periodId, 3);
    dialog.edPalgaPerFilt->setText(QStringLiteral("3..5"));
    ASSERT_TRUE(dialog.CheckParams());
    EXPECT_EQ(params.periodFilterText, QStringLiteral("3..5"));
    // The previous check stored 3; a range has to clear that id and the name, or the record would
    // describe two different selections.
    EXPECT_EQ(params.periodId, 0);
    EXPECT_TRUE(params.periodName.isEmpty());
    // Choosing all periods leaves text, filter and id empty, which passes because periodRequired
    // is false.
    dialog.btKoikPerioodidClick();
    ASSERT_TRUE(dialog.CheckParams());
    EXPECT_TRUE(params.periodFilterText.isEmpty());
    EXPECT_EQ(params.periodId, 0);
}

} // namespace
