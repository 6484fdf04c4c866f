// What every note shares: rounding by the chosen precision, the account
// filters read from the chart's general parameters, the note's place in an
// open statement cache when it succeeds or fails, and the parameter lines of
// its window.

#include "common/declarations/notesbase.h"
#include "common/declarations/notesbasewin.h"
#include "common/shell/helperfun.h"
#include "tests/support/installation/companysuite.h"

#include <QListWidget>
#include <QScopeGuard>
#include <functional>
#include <gtest/gtest.h>

namespace notesbase_test
{
namespace
{

// A note whose calculation is the function given to it, so a test can let it succeed or throw. The
// flag behind gone is set on destruction and shows who freed the note; it must outlive the note.
class TestNote : public TdmXbrlLisaBaas
{
public:
    TestNote(TdmTolvarMainData &mainData, std::function<void()> work = {}, bool *gone = nullptr)
        : TdmXbrlLisaBaas(mainData, QStringLiteral("XBRL_LISA_43"))
        , m_work(std::move(work))
        , m_gone(gone)
    {
    }
    ~TestNote() override
    {
        if (m_gone) *m_gone = true;
    }

protected:
    void CalculateNote() override
    {
        if (m_work) m_work();
    }

private:
    std::function<void()> m_work;
    bool *m_gone;
};

// Binds no data, so a test sees just what the base window does with the note.
class TestNoteWindow : public TfmXbrlLisaBaas
{
public:
    using TfmXbrlLisaBaas::TfmXbrlLisaBaas;
    int Binds = 0;

protected:
    void BindData(TdmXbrlLisaBaas *) override { ++Binds; }
};

class NotesBase : public companytest::ProgramSuite<NotesBase>
{
public:
    static void makeCompanies()
    {
        // The filter belongs to the chart EE and the company's row names the same chart; with
        // different values the note would not find it. TULUD is given a value and KULUD is not,
        // for the test of a missing filter.
        commonSql(QStringLiteral("INSERT INTO YLD_PARAMS (PARAM_NAME, KPLAAN_ID, PARAM_STR_VALUE) "
                                 "VALUES ('XBRL_LISA_43_TULUD', 'EE', '3000..3999')"));
        addCompany({ .code = QStringLiteral("NOTEB"),
            .file = QStringLiteral("noteb.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'") });
    }
};

TEST_F(NotesBase, RoundingFollowsTheChosenPrecision)
{
    struct Case {
        int index;
        double amount, rounded;
        const char *text, *format;
    };
    // Halves go away from zero: -2.5 gives -3 and -500 gives -1000 at thousands, while 12499.99
    // stays below the half and gives 12000. Index 3 leaves the amount as it is and has no rounding
    // text.
    const Case cases[] = {
        { 0, 12.345, 12.35, "0.01", "#,##0.00" },
        { 0, -0.005, -0.01, "0.01", "#,##0.00" },
        { 1, -2.5, -3, "1.0", "#,##0" },
        { 2, 12499.99, 12000, "1000", "#,##0" },
        { 2, 12500.01, 13000, "1000", "#,##0" },
        { 2, -500, -1000, "1000", "#,##0" },
        { 3, 12.345, 12.345, "", "#,##0.00" },
    };
    TestNote note(*dm);
    for (const Case &c : cases) {
        note.YmardTapsus = c.index;
        EXPECT_DOUBLE_EQ(note.RoundAmount(c.amount), c.rounded) << c.index << " " << c.amount;
        EXPECT_EQ(note.GetRoundingText(), QLatin1String(c.text)) << c.index;
        EXPECT_EQ(note.GetMoneyFormat(), QLatin1String(c.format)) << c.index;
    }
}

TEST_F(NotesBase, AccountFilterIsReadFromTheChartAndAMissingRequiredOneStops)
{
    TestNote note(*dm);
    // GetNoteParam puts the note's type before the short name, while GetParamValue below takes the
    // full name.
    EXPECT_EQ(note.GetNoteParam(QStringLiteral("TULUD"), true), QStringLiteral("3000..3999"));
    EXPECT_TRUE(note.GetParamValue(QStringLiteral("XBRL_LISA_43_KULUD"), false).isEmpty());
    try {
        note.GetNoteParam(QStringLiteral("KULUD"), true);
        // Reached only if nothing was thrown.
        FAIL() << "a missing required filter was taken as empty";
    } catch (const EAppError &e) {
        // The message must carry the full name, as that is the one to look up among the chart's
        // parameters.
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Parameeter XBRL_LISA_43_KULUD väärtustamata"));
    }
}

TEST_F(NotesBase, NoteStaysInTheOpenCacheOnlyWhenItSucceeds)
{
    // Both notes below must fall under this one key, or the second would not replace the first.
    const QString key = TExtKujuAruCache::MakeKey(QStringLiteral("XBRL_LISA_43"), 0, 0);
    CreateKujuAruCache({});
    // The cache is global, so it is emptied however the test ends, or the next test would find it
    // open.
    auto clear = qScopeGuard([] { ClearKujuAruCache(); });

    bool gone = false;
    auto good = std::make_unique<TestNote>(*dm, std::function<void()> {}, &gone);
    // Starts as the opposite of the expected answer, so a Calculate that never sets it is noticed.
    bool freed = true;
    good->Calculate(&freed);
    EXPECT_FALSE(freed);
    EXPECT_EQ(KujuAruCache()->Find(key), good.get());
    (void)good.release(); // the cache owns it now

    // A failing run replaces the listed note; the cache frees both, and the
    // key stays without a module so that links answer nothing.
    bool failedGone = false;
    auto bad = std::make_unique<TestNote>(
        *dm, [] { throw EAppError(QStringLiteral("päring ebaõnnestus")); }, &failedGone);
    freed = false;
    EXPECT_THROW(bad->Calculate(&freed), EAppError);
    EXPECT_TRUE(freed);
    // A note already freed must not be deleted again by its pointer; if it was not freed, the
    // pointer still has to do it.
    if (freed) (void)bad.release();
    EXPECT_TRUE(gone);
    EXPECT_TRUE(failedGone);
    // HasKey and Find differ here: the key is known, but there is no note behind it.
    EXPECT_TRUE(KujuAruCache()->HasKey(key));
    EXPECT_EQ(KujuAruCache()->Find(key), nullptr);
}

TEST_F(NotesBase, WithoutACacheAFailedNoteStaysWithItsCreator)
{
    bool gone = false;
    // The note lives on the stack, so Calculate must not delete it when it throws; freed has to
    // come back false.
    TestNote note(
        *dm, [] { throw EAppError(QStringLiteral("päring ebaõnnestus")); }, &gone);
    bool freed = true;
    EXPECT_THROW(note.Calculate(&freed), EAppError);
    EXPECT_FALSE(freed);
    EXPECT_FALSE(gone);
}

TEST_F(NotesBase, WindowListsTheParametersAndFreesTheNoteWhenClosed)
{
    bool gone = false;
    // Made with new because the window takes the note over in SetData and deletes it on closing.
    auto *note = new TestNote(*dm, {}, &gone);
    note->EsitusValuuta = QStringLiteral("EUR");
    note->YmardTapsus = 2;
    note->PerAlgus = rtl::toDateTime(QDate(2025, 1, 1));
    note->PerLopp = rtl::toDateTime(QDate(2025, 12, 31));

    TestNoteWindow w(nullptr, QStringLiteral("XBRL_LISA_43"), QStringLiteral("Seotud osapooled"));
    EXPECT_EQ(w.LinkCommand, QStringLiteral("XBRL_LISA_43"));
    w.SetData(note);
    // Reads the list anew at each call, so the same helper serves before and after Refresh.
    const auto lines = [&w] {
        QStringList out;
        for (int i = 0; i < w.lbAruParams->count(); ++i)
            out << w.lbAruParams->item(i)->text();
        return out;
    };
    // Without a comparison period there are no dates to list.
    EXPECT_EQ(lines(),
        QStringList({ QStringLiteral("Esitusvaluuta: EUR"), QStringLiteral("Ümardustäpsus: 1000"),
            QStringLiteral("Aruandeperiood: 01.01.2025 ... 31.12.2025") }));

    // Index 5 has no rounding text, so the rounding line is left out, whereas index 2 gave 1000
    // above. The window works on this same note, and Refresh is enough to show the change.
    note->YmardTapsus = 5;
    note->VPerAlgus = rtl::toDateTime(QDate(2024, 1, 1));
    note->VPerLopp = rtl::toDateTime(QDate(2024, 12, 31));
    w.Refresh();
    EXPECT_EQ(lines(),
        QStringList({ QStringLiteral("Esitusvaluuta: EUR"),
            QStringLiteral("Aruandeperiood: 01.01.2025 ... 31.12.2025"),
            QStringLiteral("Võrdlusperiood: 01.01.2024 ... 31.12.2024") }));

    // The flag proves that the note was destroyed, and the null Module() that the window keeps no
    // pointer to it.
    w.FormClose();
    EXPECT_TRUE(gone);
    EXPECT_EQ(w.Module(), nullptr);
}

} // namespace
} // namespace notesbase_test
