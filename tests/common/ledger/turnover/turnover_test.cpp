/*
 * Checks the turnover sheet, its split by currency, the general ledger and their printed reports
 * against one seeded company whose sums are small enough to work out by hand. Some tests fill a
 * data module's parameters and read its queries directly; others open a window through openSheet,
 * which sets the parameters, hands the module over and refreshes. Dialogs and messages are
 * answered by a script that must be queued before the call that raises them. Moving the cursor of
 * the accounts query decides which detail rows are read, so tests place it before looking at rows
 * or printing the selected account. The expected numbers all come from the seed, so a change to
 * one entry moves the sums in several tests.
 */
#include "common/desktop/entrysearch.h"
#include "common/ledger/generalledger.h"
#include "common/ledger/generalledgerdata.h"
#include "common/ledger/turnover.h"
#include "common/ledger/turnovercurrency.h"
#include "common/ledger/turnovercurrencydata.h"
#include "common/ledger/turnoverdata.h"
#include "common/ledger/turnoverprint.h"
#include "common/reportfilters/printsetups.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/balancefixture.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/printlayout.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <gtest/gtest.h>
#include <map>

namespace
{

using namespace balancetest;

// The accounts are fixed-width texts.
bool locateAccount(db::DataSet &accounts, const char *account)
{
    // Walks the rows and compares trimmed texts, since the padded account number would not equal a
    // plain "2000". On success the cursor stays on the account found, which is what makes the
    // detail queries follow it.
    for (accounts.First(); !accounts.Eof(); accounts.Next())
        if (accounts.FieldByName(QStringLiteral("KONTO_NR"))->AsString().trimmed() == QLatin1String(account))
            return true;
    // The cursor is now past the last row, so a caller that goes on to read details should assert
    // on the result first.
    return false;
}

// 2024 is a leap year, so February ends on the 29th. The opening balance of a period gathers what
// was booked before its first day: for feb1 that is the January entries and the one of December
// 2023.
const QDate feb1(2024, 2, 1), feb29(2024, 2, 29), mar1(2024, 3, 1), mar31(2024, 3, 31);
const QDate jan1st2025(2025, 1, 1), jan31st2025(2025, 1, 31);

} // namespace

// Company KB: entries over January (the opening balances of February),
// February and March. Account 2000 holds dollars beside euros, account 5000
// nets to zero before February, entry 5 is deleted, entry 6 is being
// edited, and March has a one-sided entry that leaves the books unbalanced.
// January 2025 has one entry in the millions.
class Turnover : public companytest::CompanySuite<Turnover>
{
public:
    // The amounts in a row are debit and credit in the books' euros, then debit and credit in the
    // row's own currency. The first argument of entrySeed is the head id, which the entry opener
    // later reports (30 for entry 3); the third is the state, and only rows of state 0 are
    // expected in the sums.
    static void makeCompanies()
    {
        // The dollar rate of 0.5 euros has to agree with the dollar rows below, where 100 dollars
        // are booked as 50 euros.
        QStringList seed = {
            QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('1000', 'Kassa')"),
            QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('2000', 'Pank')"),
            QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('3000', 'Müük')"),
            QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('4000', 'Kulud')"),
            QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('5000', 'Vahekonto')"),
            QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'Euro')"),
            QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('USD', 'Dollar')"),
            QStringLiteral("INSERT INTO VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K, KURSS_J) VALUES ('USD', "
                           "'2023-01-01', 0.5, 1)"),
            QStringLiteral("INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI) VALUES ('MEM', 'Memoriaal')"),
        };
        // 20 in and 20 out before February leave account 5000 with rows but five zero amounts.
        // That is the account which the zero-row filter and the summary print must be able to
        // drop.
        seed << entrySeed(5, 9, 0, "2023-12-01",
            { "'5000', 'EUR', 20, 0, 20, 0, 'Sisse'", "'5000', 'EUR', 0, 20, 0, 20, 'Välja'" });
        seed << entrySeed(10, 1, 0, "2024-01-10",
            { "'1000', 'EUR', 100, 0, 100, 0, 'Sularaha'", "'3000', 'EUR', 0, 100, 0, 100, 'Müük'" });
        // Puts 100 dollars, worth 50 euros, into the opening balance of account 2000, against a
        // sale booked in euros.
        seed << entrySeed(20, 2, 0, "2024-01-20",
            { "'2000', 'USD', 50, 0, 100, 0, 'Dollarid'", "'3000', 'EUR', 0, 50, 0, 50, 'Müük'" });
        seed << entrySeed(30, 3, 0, "2024-02-05",
            { "'4000', 'EUR', 30, 0, 30, 0, 'Kulu'", "'1000', 'EUR', 0, 30, 0, 30, 'Makse'" });
        // Two currencies on one account in one entry: 25 euros' worth of dollars and 10 plain
        // euros make the February debit of 35 on account 2000, and the currency sheet has to
        // separate them again.
        seed << entrySeed(40, 4, 0, "2024-02-15",
            { "'2000', 'USD', 25, 0, 50, 0, 'Laekumine'", "'2000', 'EUR', 10, 0, 10, 0, 'Eurod'",
                "'3000', 'EUR', 0, 35, 0, 35, 'Müük'" });
        // State 2. Were it counted, 999 would land on both the debit of 1000 and the credit of
        // 3000, so the ledger would still balance; only the amounts of the single accounts give it
        // away.
        seed << entrySeed(50, 5, 2, "2024-02-10",
            { "'1000', 'EUR', 999, 0, 999, 0, 'Kustutatud'", "'3000', 'EUR', 0, 999, 0, 999, NULL" });
        // State 3, with the number and date of the valid entry of head 40. It has a debit row
        // only, so counting it would add 500 to account 1000 and also upset the February balance
        // check.
        seed << entrySeed(61, 4, 3, "2024-02-15", { "'1000', 'EUR', 500, 0, 500, 0, 'Pooleli'" });
        // A debit of 7 without a credit. It is dated in March so that February stays balanced and
        // the same company serves both outcomes of the balance check.
        seed << entrySeed(70, 7, 0, "2024-03-03", { "'1000', 'EUR', 7, 0, 7, 0, 'Üksik'" });
        // Kept in a year of its own so that the millions do not reach the 2024 periods; the print
        // test needs amounts with two thousands separators.
        seed << entrySeed(80, 8, 0, "2025-01-06",
            { "'1000', 'EUR', 1234567.89, 0, 1234567.89, 0, 'Suur'",
                "'3000', 'EUR', 0, 1234567.89, 0, 1234567.89, 'Suur müük'" });
        addCompany(
            { QStringLiteral("KB"), QStringLiteral("kb.fdb"), QStringLiteral("KPLAAN_ID = 'EE'"), {}, seed });
    }

protected:
    // A problem reported by the dialog script becomes a failure of the running test instead of
    // passing unnoticed.
    void SetUp() override
    {
        CompanySuite::SetUp();
        boxes->setFailureHandler([](const QString &problem) { ADD_FAILURE() << problem.toStdString(); });
    }
    // The opener set by a test refers to a local list that is gone once the test body ends, so it
    // is cleared before the windows are destroyed. The suite's own teardown comes last, the
    // reverse of SetUp.
    void TearDown() override
    {
        desktop::SetEntryOpener({});
        // A window that was already destroyed during the test has left a null pointer here, and
        // deleting null does nothing.
        for (QPointer<QWidget> &w : m_windows)
            delete w.data();
        CompanySuite::TearDown();
    }

    // Switches the "only without contract", "only without project" and "hide zero rows" flags off
    // explicitly, so a test that wants one sets it after this call. The general ledger tests do
    // not use the last flag and fill their parameters themselves.
    template <class Module> static void setPeriod(Module &m, const QDate &from, const QDate &to)
    {
        m.SetParam(QStringLiteral("P_KUUP_ALG"), from);
        m.SetParam(QStringLiteral("P_KUUP_LOPP"), to);
        m.SetParam(QStringLiteral("P_LEP_NULL"), 0);
        m.SetParam(QStringLiteral("P_PROJ_NULL"), 0);
        m.SetParam(QStringLiteral("P_PEIDA_NULLID"), 0);
    }

    // Reads an open query into a map from trimmed account number to opening, debit, credit, period
    // balance and closing, in that order. It leaves the cursor at the end, and a second row for
    // the same account would overwrite the first rather than show up as a duplicate.
    static std::map<QString, Amounts> accounts(db::Query &q)
    {
        std::map<QString, Amounts> out;
        for (q.First(); !q.Eof(); q.Next()) {
            const auto f
                = [&](const char *name) { return q.FieldByName(QString::fromLatin1(name))->AsFloat(); };
            out[q.FieldByName(QStringLiteral("KONTO_NR"))->AsString().trimmed()]
                = { f("ALGSALDO"), f("D_SUM"), f("K_SUM"), f("PER_SALDO"), f("LOPPSALDO") };
        }
        return out;
    }

    // A turnover window over a new module, refreshed as the command does.
    template <class Window, class Module> Window *openSheet(const std::function<void(Module &)> &params)
    {
        // The parameters must be in place before Refresh, which opens the queries with them. The
        // window is noted in m_windows before that call, so teardown covers it even if the refresh
        // goes wrong.
        auto *module = new Module;
        params(*module);
        auto *window = new Window(nullptr);
        m_windows << window;
        window->SetData(module);
        window->Refresh();
        return window;
    }
    TfmKaibmik *openFebruary()
    {
        return openSheet<TfmKaibmik, TdmKaibmik>([](TdmKaibmik &m) { setPeriod(m, feb1, feb29); });
    }

    // The window's print with the setup answered by the script.
    std::unique_ptr<TfmBaasQReport> print(
        TfmKaibmik &window, const std::function<void(TfmDetPrint &)> &choose)
    {
        // The setup dialog is modal and runs inside CreateReport, so its answer is queued first.
        // The cast to a reference throws if some other dialog appears, and choose changes the
        // options before the dialog is accepted.
        boxes->answerModal([choose](QDialog &dialog) {
            auto &setup = dynamic_cast<TfmDetPrint &>(dialog);
            choose(setup);
            dialog.accept();
        });
        return window.CreateReport();
    }

    ui::ScriptedScope boxes;
    // Guarded pointers, because a window may be destroyed before teardown, as the empty sheet is;
    // a plain pointer would then be deleted twice.
    QList<QPointer<QWidget>> m_windows;
};

// Account 2000 shows the arithmetic: 50 of opening, 25 + 10 = 35 of debit, no credit, so the
// period is 35 and the closing 85. Account 3000 opens at -100 - 50 = -150 and its credit of 35
// takes it to -185.
TEST_F(Turnover, AccountsCarryOpeningTurnoverAndClosingOfValidRowsOnly)
{
    TdmKaibmik module;
    setPeriod(module, feb1, feb29);
    module.quKaibmikPais->Open();
    const std::map<QString, Amounts> expected = {
        { QStringLiteral("1000"), { 100, 0, 30, -30, 70 } },
        { QStringLiteral("2000"), { 50, 35, 0, 35, 85 } },
        { QStringLiteral("3000"), { -150, 0, 35, -35, -185 } },
        { QStringLiteral("4000"), { 0, 30, 0, 30, 30 } },
        { QStringLiteral("5000"), { 0, 0, 0, 0, 0 } },
    };
    EXPECT_EQ(accounts(*module.quKaibmikPais), expected);
    // Reading the accounts ran the cursor to the end, so it has to go back before a field of the
    // first account is read.
    module.quKaibmikPais->First();
    EXPECT_EQ(module.quKaibmikPais->FieldByName(QStringLiteral("KONTO_NIMI"))->AsString(), "Kassa");

    // "Peida nullread" leaves out the account whose amounts are all zero.
    module.quKaibmikPais->Close();
    // The query is closed before the parameter changes and opened after, so that the rows are read
    // anew with the flag.
    module.SetParam(QStringLiteral("P_PEIDA_NULLID"), 1);
    module.quKaibmikPais->Open();
    EXPECT_EQ(accounts(*module.quKaibmikPais).count(QStringLiteral("5000")), 0u);
}

// Every case gets a new module, so no filter carries over to the next. Only the named parameter
// differs from the plain February sheet, which makes the expected maps comparable with the test
// above.
TEST_F(Turnover, FiltersAndPresentationCurrencyReachTheSums)
{
    struct Case {
        const char *name;
        QVariant value;
        std::map<QString, Amounts> expected;
    };
    // A range with one end set is open at the other: from 2000 leaves out just account 1000, up to
    // 1000 leaves it alone. The dollar filter drops the 10 euros of account 2000, so 50 + 25 = 75,
    // and accounts without dollar rows are absent rather than zero.
    const QList<Case> cases = {
        { "P_KONTO_ALG", QStringLiteral("2000"),
            { { QStringLiteral("2000"), { 50, 35, 0, 35, 85 } },
                { QStringLiteral("3000"), { -150, 0, 35, -35, -185 } },
                { QStringLiteral("4000"), { 0, 30, 0, 30, 30 } },
                { QStringLiteral("5000"), { 0, 0, 0, 0, 0 } } } },
        { "P_KONTO_LOPP", QStringLiteral("1000"), { { QStringLiteral("1000"), { 100, 0, 30, -30, 70 } } } },
        { "P_VAL_KOOD", QStringLiteral("USD"), { { QStringLiteral("2000"), { 50, 25, 0, 25, 75 } } } },
        // A dollar is half a euro: every amount doubles.
        { "P_ESITUS_VAL", QStringLiteral("USD"),
            { { QStringLiteral("1000"), { 200, 0, 60, -60, 140 } },
                { QStringLiteral("2000"), { 100, 70, 0, 70, 170 } },
                { QStringLiteral("3000"), { -300, 0, 70, -70, -370 } },
                { QStringLiteral("4000"), { 0, 60, 0, 60, 60 } },
                { QStringLiteral("5000"), { 0, 0, 0, 0, 0 } } } },
    };
    for (const Case &c : cases) {
        TdmKaibmik module;
        setPeriod(module, feb1, feb29);
        module.SetParam(QString::fromLatin1(c.name), c.value);
        module.quKaibmikPais->Open();
        EXPECT_EQ(accounts(*module.quKaibmikPais), c.expected) << c.name;
    }
}

// The running balance starts from the account's opening of 50, not from zero: 50 + 25 = 75, then
// 75 + 10 = 85, which is also the closing balance of the sheet.
TEST_F(Turnover, RowsFollowTheCurrentAccountWithARunningBalance)
{
    TfmKaibmik *window = openFebruary();
    TdmKaibmik &m = *window->DataModule();
    ASSERT_TRUE(m.quKaibmikRead->Active());
    // Moving the accounts cursor is enough; the rows query is not reopened by the test and must
    // follow by itself.
    ASSERT_TRUE(locateAccount(*m.quKaibmikPais, "2000"));
    QStringList rows;
    for (m.quKaibmikRead->First(); !m.quKaibmikRead->Eof(); m.quKaibmikRead->Next())
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(m.quKaibmikRead->FieldByName(QStringLiteral("REA_SELGITUS"))->AsString())
                    .arg(m.quKaibmikRead->FieldByName(QStringLiteral("D_SUM"))->AsFloat())
                    .arg(m.quKaibmikRead->FieldByName(QStringLiteral("SALDO"))->AsFloat())
                    .arg(m.quKaibmikRead->FieldByName(QStringLiteral("DOK_TYYP_NIMI"))->AsString());
    EXPECT_EQ(rows, QStringList({ "Laekumine 25 75 Memoriaal", "Eurod 10 85 Memoriaal" }));
    // The grid shows the currency amounts but not their running balance.
    EXPECT_FALSE(window->dsKaibmikRead->FieldShown(QStringLiteral("SALDO_VAL")));
    EXPECT_TRUE(window->dsKaibmikRead->FieldShown(QStringLiteral("D_SUM_VAL")));

    // An account with an opening balance and no rows in the period.
    window->close();
    // Account 3000 stands at -185 before March and has no March entry. Its rows query must be open
    // and empty, not closed.
    auto *march = openSheet<TfmKaibmik, TdmKaibmik>([](TdmKaibmik &mod) { setPeriod(mod, mar1, mar31); });
    ASSERT_TRUE(locateAccount(*march->DataModule()->quKaibmikPais, "3000"));
    EXPECT_TRUE(march->DataModule()->quKaibmikRead->Active());
    EXPECT_TRUE(march->DataModule()->quKaibmikRead->IsEmpty());
}

// The plus and minus sides are summed apart and both kept positive. Opening: 100 + 50 against 150;
// period: 35 + 30 against 30 + 35; closing: 70 + 85 + 30 against 185. The labels without a sign
// show the difference, here 150 - 150 = 0.
TEST_F(Turnover, TotalsSplitPositiveAndNegativeBalances)
{
    TfmKaibmik *window = openFebruary();
    EXPECT_DOUBLE_EQ(window->ASPluss, 150);
    EXPECT_DOUBLE_EQ(window->ASMiinus, 150);
    EXPECT_DOUBLE_EQ(window->PSPluss, 65);
    EXPECT_DOUBLE_EQ(window->PSMiinus, 65);
    EXPECT_DOUBLE_EQ(window->LSPluss, 185);
    EXPECT_DOUBLE_EQ(window->LSMiinus, 185);
    EXPECT_DOUBLE_EQ(window->DSum, 65);
    EXPECT_DOUBLE_EQ(window->KSum, 65);
    EXPECT_EQ(window->lbLSMiinus->text(), money(185));
    EXPECT_EQ(window->lbASKokku->text(), money(0));
    EXPECT_EQ(window->lbDSum->text(), money(65));
}

// The period total turns bold red when the whole ledger does not balance;
// any filter but the period turns the check off. A presentation currency
// that is the books' own is no filter: the filter proposes it by default.
TEST_F(Turnover, BalanceCheckOnlyForTheWholeLedger)
{
    // A null param means that the period is the only condition. check is whether the window tests
    // the balance at all, red whether the total is marked; the last three cases still hold the
    // stray 7 of March, yet must not be marked because the check is off.
    struct Case {
        const char *what;
        QDate from, to;
        const char *param;
        QVariant value;
        bool check, red;
    };
    const QList<Case> cases = {
        { "balanced February", feb1, feb29, nullptr, {}, true, false },
        { "March alone", mar1, mar31, nullptr, {}, true, true },
        { "March in the books' currency", mar1, mar31, "P_ESITUS_VAL", QStringLiteral("EUR"), true, true },
        { "March in dollars", mar1, mar31, "P_ESITUS_VAL", QStringLiteral("USD"), false, false },
        { "an account range", mar1, mar31, "P_KONTO_ALG", QStringLiteral("1000"), false, false },
        { "zero rows hidden", mar1, mar31, "P_PEIDA_NULLID", 1, false, false },
    };
    // The window is refreshed once per case, with the parameter already set, since the check is
    // decided from the parameters the sheet was opened with.
    for (const Case &c : cases) {
        TfmKaibmik *window = openSheet<TfmKaibmik, TdmKaibmik>([&](TdmKaibmik &m) {
            setPeriod(m, c.from, c.to);
            if (c.param) m.SetParam(QString::fromLatin1(c.param), c.value);
        });
        EXPECT_EQ(window->CheckBalance, c.check) << c.what;
        EXPECT_EQ(window->lbPSKokku->font().bold(), c.red) << c.what;
        EXPECT_EQ(window->lbPSKokku->palette().color(QPalette::WindowText) == QColor(Qt::red), c.red)
            << c.what;
        window->close();
    }
}

TEST_F(Turnover, EmptySheetSaysSoAndCloses)
{
    // The message appears during Refresh inside openSheet, so the answer is queued beforehand.
    // Account 9000 lies above every account in the seed, which makes the range empty.
    boxes->answer(ui::mrOk);
    QPointer<TfmKaibmik> window = openSheet<TfmKaibmik, TdmKaibmik>([](TdmKaibmik &m) {
        setPeriod(m, feb1, feb29);
        m.SetParam(QStringLiteral("P_KONTO_ALG"), QStringLiteral("9000"));
    });
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->messages()[0].text, "Antud tingimustele vastab tühi aruanne");
    EXPECT_EQ(boxes->messages()[0].title, "");
    // The closed window is destroyed by a deferred delete, which waits for an event loop that the
    // test does not run. Sending those events by hand carries it out; until then the pointer
    // returned by openSheet is still valid.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// The texts come from the query's parameters alone; the query is never opened. The word NULL as a
// value asks for rows where the code is not set, and is worded so instead of being printed as a
// code.
TEST_F(Turnover, HeaderRestatesTheFilter)
{
    TdmKaibmik module;
    setPeriod(module, feb1, QDate());
    module.SetParam(QStringLiteral("P_PROJ_NULL"), 1);
    module.SetParam(QStringLiteral("P_KM_KOOD"), QStringLiteral("NULL"));
    module.SetParam(QStringLiteral("P_EMTAK_ALG"), QStringLiteral("01"));
    module.SetParam(QStringLiteral("P_EMTAK_LOPP"), QStringLiteral("09"));
    module.SetParam(QStringLiteral("P_OBJKL_ALG"), QStringLiteral("NULL"));
    module.SetParam(QStringLiteral("P_KONTO_LOPP"), QStringLiteral("3000"));
    const ledger::TFilterTexts t = ledger::FilterTexts(module.quKaibmikPais.get(), false);
    EXPECT_EQ(t.Kuupaev, "Kuupäev: 01.02.2024");
    // With no lower end the space before it remains, hence the two spaces. The date above has no
    // upper end and gets no "kuni" at all.
    EXPECT_EQ(t.Konto, "Konto:  kuni 3000");
    EXPECT_EQ(t.Projekt, "Ainult määramata projektiga");
    EXPECT_EQ(t.Leping, "Leping: kõik");
    EXPECT_EQ(t.KMKood, "KM kood määramata");
    EXPECT_EQ(t.Riik, "");
    EXPECT_EQ(t.EMTAK, "EMTAK kl: 01 kuni 09");
    EXPECT_EQ(t.OBJKL, "Obkl määramata");
    EXPECT_EQ(t.OMAKAPIT, "");
    EXPECT_EQ(t.RRmtpFilt, "");

    // The general ledger has no classifier ranges: their lines stay empty.
    TdmPearaamat ledgerModule;
    // No parameter has been set on this module, so the period reads as unlimited.
    const ledger::TFilterTexts g = ledger::FilterTexts(ledgerModule.quPearaamat.get(), false);
    EXPECT_EQ(g.Kuupaev, "Kuupäev: kõik");
    EXPECT_EQ(g.EMTAK, "");
}

TEST_F(Turnover, GeneralLedgerRowsAndEntryOpening)
{
    TdmPearaamat *module = new TdmPearaamat;
    module->SetParam(QStringLiteral("P_KUUP_ALG"), feb1);
    module->SetParam(QStringLiteral("P_KUUP_LOPP"), feb29);
    module->SetParam(QStringLiteral("P_KONTO_ALG"), QStringLiteral("1000"));
    module->SetParam(QStringLiteral("P_KONTO_LOPP"), QStringLiteral("1000"));
    module->SetParam(QStringLiteral("P_LEP_NULL"), 0);
    module->SetParam(QStringLiteral("P_PROJ_NULL"), 0);
    auto *window = new TfmPearaamat(nullptr, module);
    m_windows << window;
    window->Refresh();
    db::Query &q = *module->quPearaamat;
    QStringList rows;
    for (q.First(); !q.Eof(); q.Next())
        rows << QStringLiteral("%1 %2 %3")
                    .arg(q.FieldByName(QStringLiteral("REA_TYYP"))->AsInteger())
                    .arg(q.FieldByName(QStringLiteral("K_SUM"))->AsFloat())
                    .arg(q.FieldByName(QStringLiteral("SALDO"))->AsFloat());
    // Line type 0 is the opening balance, 1 an entry row and 2 the closing line, which repeats the
    // turnover: 100 - 30 = 70. The deleted 999 and the unfinished 500 are on this account too and
    // must not appear.
    EXPECT_EQ(rows, QStringList({ "0 0 100", "1 30 70", "2 30 70" }));
    EXPECT_FALSE(window->dsPearaamat->FieldShown(QStringLiteral("SALDO_VAL")));

    QList<int> opened;
    // All three lines are tried, by method and by menu action, but only the middle one belongs to
    // an entry. The list must therefore hold head id 30 once and nothing for the opening and
    // closing lines.
    desktop::SetEntryOpener([&](int headId) { opened << headId; });
    q.First();
    window->OpenCurrentEntry();
    q.Next();
    window->mnuAvaAlusDok->trigger();
    q.Next();
    window->OpenCurrentEntry();
    EXPECT_EQ(opened, QList<int>({ 30 }));

    // The printed ledger draws a line above the closing line only.
    boxes->answerModal(ui::mrOk);
    std::unique_ptr<TfmBaasQReport> report = window->CreateReport();
    ASSERT_TRUE(report);
    const QStringList texts = reportTexts(*report->QuickRep1);
    EXPECT_TRUE(texts.contains("Pearaamat"));
    EXPECT_TRUE(texts.contains("Konto: 1000 kuni 1000"));
    EXPECT_TRUE(texts.contains("Kanne 3 / Makse") || texts.contains("Makse / Kanne 3"));
    EXPECT_EQ(printlayout::faults(*report->QuickRep1).join(QLatin1Char('\n')).toStdString(), "");

    // A cancelled setup yields no report, so callers have to expect a null pointer from
    // CreateReport.
    boxes->answerModal(ui::mrCancel);
    EXPECT_FALSE(window->CreateReport());
}

TEST_F(Turnover, SummaryPrintLeavesZeroAccountsOutButKeepsTheTotals)
{
    TfmKaibmik *window = openFebruary();
    for (bool showZero : { false, true }) {
        // While the report exists it keeps the accounts query detached from the grid. It therefore
        // has to be destroyed before the controls are expected to work again, and before the
        // second round prints from the same window.
        std::unique_ptr<TfmBaasQReport> report
            = print(*window, [&](TfmDetPrint &setup) { setup.cbNaitaNullised->setChecked(showZero); });
        ASSERT_TRUE(dynamic_cast<TfmKaibmikKoond *>(report.get()));
        EXPECT_TRUE(window->DataModule()->quKaibmikPais->ControlsDisabled());
        const QStringList texts = reportTexts(*report->QuickRep1);
        EXPECT_TRUE(texts.contains("Käibmik"));
        EXPECT_TRUE(texts.contains("Kassa"));
        EXPECT_EQ(texts.contains("Vahekonto"), showZero);
        EXPECT_TRUE(texts.contains("Miinus saldod:"));
        // The minus totals are magnitudes.
        EXPECT_EQ(texts.count(money(185)), 2) << texts.join('|').toStdString();
        report.reset();
        EXPECT_FALSE(window->DataModule()->quKaibmikPais->ControlsDisabled());
    }
}

// The summary's totals are grouped by thousands as its rows are, and no
// text of it is cut or runs into another.
TEST_F(Turnover, SummaryPrintGroupsItsTotalsAsItsRows)
{
    // The guard puts the global separators back at the end of the test; they are set before the
    // window and the report format anything.
    rtl::FormatSettingsGuard settings;
    rtl::formatSettings().ThousandSeparator = QLatin1Char(' ');
    rtl::formatSettings().DecimalSeparator = QLatin1Char(',');
    TfmKaibmik *window
        = openSheet<TfmKaibmik, TdmKaibmik>([](TdmKaibmik &m) { setPeriod(m, jan1st2025, jan31st2025); });
    std::unique_ptr<TfmBaasQReport> report = print(*window, [](TfmDetPrint &) {});
    const QStringList texts = reportTexts(*report->QuickRep1);
    // The rows' debit and period balance of 1000 and credit of 3000; the
    // debit and credit totals and the period's plus and minus balances.
    EXPECT_EQ(texts.count("1 234 567,89"), 3 + 4) << texts.join('|').toStdString();
    // Four digits right before the comma mean a missing separator: 4567,89 would match, while 4
    // 567,89 has only three digits there.
    EXPECT_TRUE(texts.filter(QRegularExpression(QStringLiteral("\\d{4},\\d\\d$"))).isEmpty())
        << texts.join('|').toStdString();
    const QStringList faults = printlayout::faults(*report->QuickRep1);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// Four account blocks: 1000, 2000, 3000 and 4000. Account 5000 is left out for its zeros, although
// the sheet itself was opened with zero rows shown.
TEST_F(Turnover, DetailsPrintEachNonZeroAccountWithItsRows)
{
    TfmKaibmik *window = openFebruary();
    std::unique_ptr<TfmBaasQReport> report
        = print(*window, [](TfmDetPrint &setup) { setup.cbDetailid->setChecked(true); });
    ASSERT_TRUE(dynamic_cast<TfmKaibmikDetRep *>(report.get()));
    const QStringList texts = reportTexts(*report->QuickRep1);
    EXPECT_EQ(texts.count("Konto:"), 4);
    EXPECT_FALSE(texts.contains("Vahekonto"));
    EXPECT_TRUE(texts.contains("Kulu"));
    EXPECT_TRUE(texts.contains("Laekumine"));
    EXPECT_FALSE(texts.contains("Kustutatud"));
    EXPECT_FALSE(texts.contains("Pooleli"));
    EXPECT_EQ(printlayout::faults(*report->QuickRep1).join(QLatin1Char('\n')).toStdString(), "");

    // "Valitud": the account under the cursor alone.
    locateAccount(*window->DataModule()->quKaibmikPais, "4000");
    // The new report is built before the assignment destroys the old one, so both exist for a
    // moment on the same data. The cursor must already be on 4000, as this choice prints whatever
    // account is current.
    report = print(*window, [](TfmDetPrint &setup) {
        setup.cbDetailid->setChecked(true);
        setup.SetTrykiIndex(1);
    });
    const QStringList selected = reportTexts(*report->QuickRep1);
    EXPECT_EQ(selected.count("Konto:"), 1);
    EXPECT_TRUE(selected.contains("Kulu"));
    EXPECT_FALSE(selected.contains("Laekumine"));
}

// The two lines of account 2000 add up to its line on the plain sheet: opening 0 + 50 = 50,
// closing 10 + 75 = 85. In dollars the second runs from 100 to 150, the euro values being half of
// that.
TEST_F(Turnover, CurrencySheetSplitsAnAccountByCurrency)
{
    auto *window
        = openSheet<TfmKaibmikVal, TdmKaibmikVal>([](TdmKaibmikVal &m) { setPeriod(m, feb1, feb29); });
    auto &m = dynamic_cast<TdmKaibmikVal &>(*window->DataModule());
    ASSERT_TRUE(locateAccount(*m.quKaibmikPais, "2000"));
    QStringList lines;
    for (m.quKaibmikVal->First(); !m.quKaibmikVal->Eof(); m.quKaibmikVal->Next())
        lines << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(m.quKaibmikVal->FieldByName(QStringLiteral("VAL_KOOD"))->AsString())
                     .arg(m.quKaibmikVal->FieldByName(QStringLiteral("ALGSALDO"))->AsFloat())
                     .arg(m.quKaibmikVal->FieldByName(QStringLiteral("LOPPSALDO"))->AsFloat())
                     .arg(m.quKaibmikVal->FieldByName(QStringLiteral("ALGSALDO_VAL"))->AsFloat())
                     .arg(m.quKaibmikVal->FieldByName(QStringLiteral("LOPPSALDO_VAL"))->AsFloat());
    EXPECT_EQ(lines, QStringList({ "EUR 0 10 0 10", "USD 50 75 100 150" }));

    // Each currency line reads its own rows.
    ASSERT_TRUE(m.quKaibmikVal->Locate(QStringLiteral("VAL_KOOD"), QStringLiteral("USD")));
    // One row, because the 10 euros booked in the same entry belong to the other currency line.
    // Its running balance in currency is 100 + 50 = 150.
    ASSERT_EQ(m.quKaibmikRead->RecordCount(), 1);
    EXPECT_EQ(m.quKaibmikRead->FieldByName(QStringLiteral("REA_SELGITUS"))->AsString(), "Laekumine");
    EXPECT_DOUBLE_EQ(m.quKaibmikRead->FieldByName(QStringLiteral("SALDO_VAL"))->AsFloat(), 150);
    // The reverse of the plain sheet: under a single currency line a running balance in that
    // currency makes sense, while a currency column would repeat one code.
    EXPECT_TRUE(window->dsKaibmikRead->FieldShown(QStringLiteral("SALDO_VAL")));
    EXPECT_FALSE(window->dsKaibmikRead->FieldShown(QStringLiteral("VAL_KOOD")));

    // Details in currency: the rows' own amounts under the currency titles.
    std::unique_ptr<TfmBaasQReport> details = print(*window, [](TfmDetPrint &setup) {
        setup.cbDetailid->setChecked(true);
        setup.SetSummadeValikIndex(1);
    });
    ASSERT_TRUE(dynamic_cast<TfmKaibmikDetRepVal *>(details.get()));
    QStringList texts = reportTexts(*details->QuickRep1);
    EXPECT_TRUE(texts.contains("Deebet val."));
    EXPECT_TRUE(texts.contains("USD"));
    EXPECT_TRUE(texts.contains(money(50)));
    details.reset();

    // The summary lists the currency lines under their accounts.
    std::unique_ptr<TfmBaasQReport> summary = print(*window, [](TfmDetPrint &) {});
    ASSERT_TRUE(dynamic_cast<TfmKaibmikKoondVal *>(summary.get()));
    texts = reportTexts(*summary->QuickRep1);
    // Only account 2000 has dollars, so the code is printed once. The closing title is found four
    // times, as many as there are accounts with non-zero amounts, though 2000 has two currency
    // lines.
    EXPECT_EQ(texts.count("USD"), 1);
    EXPECT_EQ(texts.count("Lõppsaldo val."), 4);
    summary.reset();
    EXPECT_FALSE(m.quKaibmikVal->ControlsDisabled());
}

// The sheet opens showing its columns, within a 1366x768 screen's work
// area, and each total stays under its column as a column is widened and
// the accounts scroll sideways.
TEST_F(Turnover, WindowShowsItsColumnsWithTheTotalsUnderThem)
{
    QMdiArea area;
    area.resize(1366, 640);
    area.show();
    TfmKaibmik *window = openFebruary();
    QMdiSubWindow *frame = window->ShowInMdiArea(&area);
    ASSERT_TRUE(frame);
    // Sizes and positions are final only after the pending layout and show events have run.
    QApplication::processEvents();
    EXPECT_LE(frame->width(), area.width());
    EXPECT_LE(frame->height(), area.height());
    for (QTableView *grid : { window->grHead, window->grRead })
        EXPECT_LE(grid->horizontalHeader()->length(), grid->viewport()->width())
            << grid->objectName().toStdString();

    const std::pair<QLabel *, const char *> totals[]
        = { { window->lbASKokku, "ALGSALDO" }, { window->lbDSum, "D_SUM" }, { window->lbKSum, "K_SUM" },
              { window->lbPSKokku, "PER_SALDO" }, { window->lbLSKokku, "LOPPSALDO" },
              { window->lbASMiinus, "ALGSALDO" }, { window->lbLSPluss, "LOPPSALDO" } };
    QHeaderView *header = window->grHead->horizontalHeader();
    // Compares left edges in global coordinates, because label and column belong to different
    // widgets. The section's viewport position already includes the sideways scroll and may be
    // negative. A failed ASSERT in here leaves only this lambda, not the test.
    const auto expectUnderColumns = [&](const char *when) {
        QApplication::processEvents();
        for (const auto &[label, field] : totals) {
            const int column = window->dsKaibmikPais->ColumnOf(QLatin1String(field));
            ASSERT_GE(column, 0) << field;
            const int columnLeft = window->grHead->viewport()
                                       ->mapToGlobal(QPoint(header->sectionViewportPosition(column), 0))
                                       .x();
            EXPECT_EQ(label->mapToGlobal(QPoint(0, 0)).x(), columnLeft) << when << " " << field;
            EXPECT_EQ(label->width(), header->sectionSize(column)) << when << " " << field;
        }
    };
    expectUnderColumns("opened");
    // 900 pixels for the name push the columns beyond the viewport, which also gives the scroll
    // bar the range that the last step depends on.
    header->resizeSection(window->dsKaibmikPais->ColumnOf(QStringLiteral("KONTO_NIMI")), 900);
    expectUnderColumns("name widened");
    QScrollBar *bar = window->grHead->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    expectUnderColumns("scrolled");
}
