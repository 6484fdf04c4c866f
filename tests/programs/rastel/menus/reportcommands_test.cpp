// The ledger report launchers: the filter, its conditions into the report's
// parameters (a refused one brings the filter back), the report window with
// the report key and the conditions as its link keys.

#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/ledger/daybook.h"
#include "common/ledger/daybookdata.h"
#include "common/ledger/dimreportwindow.h"
#include "common/ledger/turnover.h"
#include "common/ledger/turnovercurrency.h"
#include "common/masterdata/ladumaindata.h"
#include "common/reportfilters/filters.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "programs/rastel/mainwin/fmain.h"

#include "tests/programs/rastel/menus/mainwindowsuite.h"
#include "tests/support/installation/installation.h"
#include "tests/support/installation/ledgerfixture.h"

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

using companytest::Installation;

namespace
{

// The company is seeded once for the suite and the cases only read from it, so they can run in any
// order. Each case queues the answers to the filter first, starts the report, and then looks at
// the window or at the recorded boxes.
class ReportCommands : public MainWindowSuite
{
protected:
    static void SetUpTestSuite()
    {
        inst = new Installation;
        inst->addCompany(QStringLiteral("LB"), QStringLiteral("lb.fdb"));
        // The statements run one at a time in the order the fixture gives them, so a row may rely
        // on those inserted before it.
        for (const QString &sql : ledgertest::ledgerSeed())
            inst->companySql(QStringLiteral("lb.fdb"), sql);
        inst->companySql(QStringLiteral("lb.fdb"),
            QStringLiteral("INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD) "
                           "VALUES (1, 20, 'Käibemaks 20%', '20', 'EE')"));
    }
    static void TearDownTestSuite()
    {
        delete inst;
        inst = nullptr;
    }
    void SetUp() override
    {
        openMainWindow(*inst, [](TfmEelistused &p) {
            // Nothing remembered between the cases.
            p.cbPaevaraamat->setChecked(false);
            p.cbKaibeandmik->setChecked(false);
            p.cbSalvestaKMAruParam->setChecked(false);
        });
    }

    static Installation *inst;
};

Installation *ReportCommands::inst = nullptr;

} // namespace

// Three answers are queued in the order the program will ask: the filter with a bad entry number,
// the message that refuses it, and the filter once more. The trigger runs through them all before
// it returns.
TEST_F(ReportCommands, DayBookRefusedValueBringsTheFilterBackAndTheWindowKeepsTheConditions)
{
    ui::ScriptedScope boxes;
    int shown = 0;
    boxes->answerModal([&](QDialog &dialog) {
        ++shown;
        auto &filter = dynamic_cast<TfmPaeFil &>(dialog);
        filter.edP_KUUP_ALG->setText(QStringLiteral("01.03.2024"));
        filter.ed_P_KUUP_LOPP->setText(QStringLiteral("31.03.2024"));
        // An entry number has to be numeric, so "x1" passes the dialog itself and is refused only
        // when the conditions are turned into the report's parameters.
        filter.edP_KANDE_NR_ALG->setText(QStringLiteral("x1"));
        dialog.accept();
    });
    boxes->answer(ui::mrOk);
    boxes->answerModal([&](QDialog &dialog) {
        ++shown;
        auto &filter = dynamic_cast<TfmPaeFil &>(dialog);
        // The filter comes back as the user left it.
        EXPECT_EQ(filter.edP_KANDE_NR_ALG->text(), QStringLiteral("x1"));
        // Emptying the field removes the lower limit on the entry number, so the dates alone
        // decide which entries are listed.
        filter.edP_KANDE_NR_ALG->clear();
        dialog.accept();
    });
    main->Item(QStringLiteral("Pevaraamat1"))->trigger();
    EXPECT_EQ(shown, 2);
    const auto messages = boxes->messages();
    // The filter was shown twice, yet one message is expected: messages() holds the boxes and not
    // the modal dialogs.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front().text, QStringLiteral("'x1' ei ole sobiv kandenumber"));

    auto *window = onlyWindow<TfmPaevaraamat>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->LinkCommand, QStringLiteral("PAEVARAAMAT"));
    // The link keys carry the condition in the same KEY=value form that ExecuteLink accepts, so
    // the window's report can be asked for again with them.
    EXPECT_TRUE(window->GetTsKeys().contains(QStringLiteral("ALGUSKUUPAEV=01.03.2024")))
        << qPrintable(window->GetTsKeys().join(QLatin1Char('|')));
    // From 1 March: entries 1, 4 (valid while edited) and 5 (its valid version).
    db::Query &entries = window->DataModule()->quPaevaraamat;
    ASSERT_TRUE(entries.Active());
    QList<int> numbers;
    for (entries.First(); !entries.Eof(); entries.Next())
        numbers << entries.FieldByName(QStringLiteral("KANDE_NR"))->AsInteger();
    // The lists are compared in order, so the sorting of the day book is checked together with its
    // selection.
    EXPECT_EQ(numbers, (QList<int> { 1, 4, 5 }));
}

// Two conditions that pull against each other are set at once, the currency USD and the split by
// currency. The split wins: the currency parameter stays null, so the other currencies are not
// filtered away.
TEST_F(ReportCommands, TurnoverSplitByCurrencyLeavesTheCurrencyConditionOut)
{
    ui::ScriptedScope boxes;
    boxes->answerModal([&](QDialog &dialog) {
        auto &filter = dynamic_cast<TfmPeaFilVal &>(dialog);
        filter.edP_KUUP_ALG->setText(QStringLiteral("01.03.2024"));
        filter.ed_P_KUUP_LOPP->setText(QStringLiteral("31.03.2024"));
        filter.ed_P_VAL_KOOD->setText(QStringLiteral("USD"));
        filter.cbValEraldi->setChecked(true);
        filter.edP_KONTO_ALG->setText(QStringLiteral("1000"));
        dialog.accept();
    });
    main->Item(QStringLiteral("Kibeandmik1"))->trigger();
    auto *window = onlyWindow<TfmKaibmikVal>();
    ASSERT_NE(window, nullptr) << qPrintable(boxes->texts().join('\n'));
    EXPECT_EQ(window->LinkCommand, QStringLiteral("KAIBEANDMIK"));
    const QList<db::Query *> queries = window->DataModule()->Queries();
    // The first query reads the accounts and the rest are checked in the loop below. With fewer
    // than two queries that loop would run zero times and prove nothing.
    ASSERT_GE(queries.size(), 2);
    EXPECT_TRUE(queries.front()->ParamByName(QStringLiteral("P_VAL_KOOD")).IsNull());
    // The account range reaches the accounts only.
    EXPECT_EQ(queries.front()->ParamByName(QStringLiteral("P_KONTO_ALG")).AsString(), QStringLiteral("1000"));
    for (db::Query *query : queries.mid(1)) {
        // FindParam gives null for a query without this parameter, and such a query is passed
        // over. Where the parameter exists it has to be null, because the 1000 is meant for the
        // accounts query alone.
        if (db::Param *p = query->params().FindParam(QStringLiteral("P_KONTO_ALG"))) {
            EXPECT_TRUE(p->IsNull());
        }
    }
}

TEST_F(ReportCommands, DimensionReportWithNothingToShowSaysSoAndOpensNothing)
{
    ui::ScriptedScope boxes;
    boxes->answerModal([&](QDialog &dialog) {
        auto &filter = dynamic_cast<TfmKMAruFil &>(dialog);
        // January 2020 lies before the seeded entries, so the report comes out empty. March 2024,
        // used in the second half, has entries to show.
        filter.edP_KUUP_ALG->setText(QStringLiteral("01.01.2020"));
        filter.ed_P_KUUP_LOPP->setText(QStringLiteral("31.01.2020"));
        dialog.accept();
    });
    // This answers the "Tühi aruanne" box that appears in place of a window.
    boxes->answer(ui::mrOk);
    main->Item(QStringLiteral("KMaruanne1"))->trigger();
    EXPECT_TRUE(main->MdiArea->subWindowList().isEmpty());
    EXPECT_EQ(boxes->texts(), QStringList { QStringLiteral("Tühi aruanne") });

    boxes->answerModal([&](QDialog &dialog) {
        auto &filter = dynamic_cast<TfmKMAruFil &>(dialog);
        filter.edP_KUUP_ALG->setText(QStringLiteral("01.03.2024"));
        filter.ed_P_KUUP_LOPP->setText(QStringLiteral("31.03.2024"));
        dialog.accept();
    });
    // The report is started by its key this time, with no link keys. The same filter dialog has to
    // come up, since the queued script casts to it.
    main->RunDimensionReport(QStringLiteral("KM_ARUANNE"), nullptr);
    auto *window = onlyWindow<TfmKMAruanne>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->LinkCommand, QStringLiteral("KM_ARUANNE"));

    // An unknown key must throw; a quiet return would look the same as a cancelled filter.
    EXPECT_THROW(main->RunDimensionReport(QStringLiteral("TUNDMATU"), nullptr), std::exception);
}

TEST_F(ReportCommands, LinkPresetsTheFilter)
{
    // ExecuteLink finds the report through the registered launchers. The registry is static and
    // outlives the window, so the case clears it again at its end.
    TfmMain::RegisterReportLaunchers();
    ui::ScriptedScope boxes;
    QString shownStart;
    // The start date is read before anything is typed, so it can only come from the link.
    // Rejecting then shows that a link opens no report until its filter is accepted.
    boxes->answerModal([&](QDialog &dialog) {
        shownStart = dynamic_cast<TfmPeaFil &>(dialog).edP_KUUP_ALG->text();
        dialog.reject();
    });
    main->ExecuteLink(QStringLiteral("PEARAAMAT"), { QStringLiteral("ALGUSKUUPAEV=15.02.2024") });
    EXPECT_EQ(shownStart, QStringLiteral("15.02.2024"));
    EXPECT_TRUE(main->MdiArea->subWindowList().isEmpty());
    TfmMain::ClearLinkLaunchers();
}

TEST_F(ReportCommands, ProblemDebtTransferRefusesAFutureDateAndAsksAgain)
{
    ui::ScriptedScope boxes;
    // Cancelling the first question has to end the command. The exact comparison below would show
    // any further box as an extra text.
    boxes->answer(ui::mrCancel);
    main->mnuVolgadeProbleemseksKandmineClick();
    EXPECT_EQ(boxes->texts(), QStringList { QStringLiteral("Kanname võlad probleemseteks?") });

    // The texts of the cancelled run are dropped, so the check further down sees those of the
    // second run alone.
    boxes->clearShown();
    // The date is worked out from today, so it lies in the future whenever the test is run.
    const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("dd.MM.yyyy"));
    // The chain follows the dialogue step by step: confirm the transfer, enter tomorrow's date,
    // acknowledge the refusal, then cancel when the date is asked for again. Cancelling the last
    // input is what ends the loop.
    boxes->answer(ui::mrOk).answerInput(tomorrow).answer(ui::mrOk).cancelInput();
    main->mnuVolgadeProbleemseksKandmineClick();
    const QStringList texts = boxes->texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Ei saa tulevikku arvutada!"))) << qPrintable(texts.join('\n'));
    // With no answers left, the date must have been asked for a second time, since the cancelled
    // input was the last in the queue.
    EXPECT_EQ(boxes->pendingAnswers(), 0u);
}
