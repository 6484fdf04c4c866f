// The annual-report notes of the reports menu: each item asks for the
// note's periods and opens the note's window with what the dialog held.

#include "common/declarations/noteparams.h"
#include "common/declarations/notesbase.h"
#include "common/declarations/notesbasewin.h"
#include "common/shell/owncontrols.h"
#include "tests/programs/rastel/menus/mainwindowsuite.h"

#include <QAction>
#include <QPushButton>

using companytest::Installation;

namespace notecommandstest
{
namespace
{

// All cases share one installation, built once because adding a company is the slow part, while
// each case gets a main window of its own from SetUp. The launchers are registered before that
// window opens, so the menu items can find the notes. A case that leaves windows or changed rows
// behind must clear them itself, since the company database outlives it.
class NoteCommands : public MainWindowSuite
{
protected:
    static void SetUpTestSuite()
    {
        inst = new Installation;
        inst->addCompany(
            QStringLiteral("NC"), QStringLiteral("nc.fdb"), {}, QStringLiteral("KPLAAN_ID = 'EE'"));
        // Every account filter the four notes require; the company has no
        // entries, so each note computes empty.
        const char *params[][2] = { { "XBRL_LISA_8_VP_LOPP", "1500" }, { "XBRL_LISA_8_OMANDAMINE", "1500" },
            { "XBRL_LISA_8_MYYK", "1500" }, { "XBRL_LISA_8_DIVIDENDID", "1500" },
            { "XBRL_LISA_8_KAKAKAOM", "1500" }, { "XBRL_LISA_8_MUUD", "1500" },
            { "XBRL_LISA_9_VP_LOPP", "1510" }, { "XBRL_LISA_9_OMANDAMINE", "1510" },
            { "XBRL_LISA_9_MYYK", "1510" }, { "XBRL_LISA_9_DIVIDENDID", "1510" },
            { "XBRL_LISA_9_KAKAKAOM", "1510" }, { "XBRL_LISA_9_MUUD", "1510" },
            { "XBRL_LISA_43_NOUDED_KOHUSTUSED", "1210;2110" }, { "XBRL_LISA_43_TULUD", "3000" },
            { "XBRL_LISA_43_KULUD", "4000" }, { "XBRL_LISA_43_MYYGID", "1210" },
            { "XBRL_LISA_43_OSTUD", "2110" }, { "XBRL_LISA_32_MYYK_EL_SISE", "3000" },
            { "XBRL_LISA_32_MYYK_EL_VALJA", "3100" }, { "XBRL_LISA_32_MYYK_TAKL", "3000..3100" } };
        // Each pair becomes one YLD_PARAMS row under chart 'EE', the same KPLAAN_ID the company
        // was created with above. The two-string form of arg fills %1 and %2 in a single pass, so
        // "1210;2110" lands in PARAM_STR_VALUE exactly as written.
        for (const auto &p : params)
            inst->commonSql(QStringLiteral("INSERT INTO YLD_PARAMS (PARAM_NAME, KPLAAN_ID, PARAM_STR_VALUE) "
                                           "VALUES ('%1', 'EE', '%2')")
                                .arg(QLatin1String(p[0]), QLatin1String(p[1])));
    }
    static void TearDownTestSuite()
    {
        delete inst;
        inst = nullptr;
    }
    void SetUp() override
    {
        // The program's start makes the notes known.
        TfmMain::RegisterReportLaunchers();
        openMainWindow(*inst, [](TfmEelistused &) {});
    }

    static Installation *inst;
};

Installation *NoteCommands::inst = nullptr;

TEST_F(NoteCommands, EachItemAsksForThePeriodsAndOpensTheNote)
{
    // The type is also the prefix of the parameter names seeded in SetUpTestSuite, so an item
    // added here needs its own XBRL_LISA rows there as well.
    const struct {
        const char *item, *type, *caption;
    } items[] = {
        { "Ttar1ttar2sidus1", "XBRL_LISA_8", "Tütarettevõtjate aktsiad ja osad" },
        { "Sidusettevtjateaktsiadjaosad1", "XBRL_LISA_9", "Sidusettevõtjate aktsiad ja osad" },
        { "Seotudosapooled1", "XBRL_LISA_43", "Seotud osapooled" },
        { "mnuMyygiTuluAru", "XBRL_LISA_32", "Müügitulu" },
    };
    for (const auto &c : items) {
        SCOPED_TRACE(c.item);
        // A new scope for each item keeps its queued answer and its recorded boxes apart from
        // those of the item before.
        ui::ScriptedScope boxes;
        QString dialogCaption;
        // The answer has to be queued before the trigger, because the modal dialog runs inside
        // that call and nothing after it executes until the dialog has closed.
        boxes->answerModal([&](QDialog &dialog) {
            // The cast to a reference throws std::bad_cast if the item opens some other dialog, so
            // a wrong form cannot be filled in unnoticed.
            auto &d = dynamic_cast<TfmTytarSidusAruParams &>(dialog);
            dialogCaption = d.windowTitle();
            d.edPerAlg->setText(QStringLiteral("01.01.2026"));
            d.edPerLopp->setText(QStringLiteral("31.12.2026"));
            d.edVPAlg->setText(QStringLiteral("01.01.2025"));
            d.edVPLopp->setText(QStringLiteral("31.12.2025"));
            // Clicking the button, instead of calling accept, sends the typed periods through the
            // dialog's own OK handling.
            d.btOk->click();
        });
        main->Item(QLatin1String(c.item))->trigger();
        EXPECT_EQ(dialogCaption, QString::fromUtf8(c.caption));

        const auto windows = main->MdiArea->subWindowList();
        // This stops the test before front() would be called on an empty list, and prints the
        // recorded box texts, which usually tell why no window came.
        ASSERT_EQ(windows.size(), 1) << boxes->texts().join('|').toStdString();
        QWidget *window = windows.front()->widget();
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.caption));
        // The related parties note keeps a window of its own.
        if (auto *note = qobject_cast<TfmXbrlLisaBaas *>(window)) {
            // The module is checked before it is used below. VPerLopp must then come out as 31
            // December 2025, the text typed into edVPLopp, which shows that the dialog's values
            // travelled on to the note.
            ASSERT_TRUE(note->Module());
            EXPECT_EQ(note->Module()->AruTyyp, QLatin1String(c.type));
            EXPECT_EQ(rtl::toQDate(note->Module()->VPerLopp), QDate(2025, 12, 31));
        }
        EXPECT_LE(window->sizeHint().width(), 1366);
        // The area must be empty again before the next item, or its check for exactly one window
        // would count this one too.
        main->MdiArea->closeAllSubWindows();
    }
}

} // namespace
} // namespace notecommandstest
