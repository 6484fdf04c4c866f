/*
 * Tests the subledger report on accounts receivable and payable against a small company database
 * with known bookings. A data module holds the heads query, one line per account and sub-account,
 * and a rows query that follows the head the cursor stands on; the currency variant puts a query
 * of currencies between them. The fixture sets the conditions on the module, hands it to a window
 * and refreshes the window, so cursor moves made on the module are what the window and its reports
 * see. Modal dialogs and message boxes are answered by a script, and an answer has to be queued
 * before the call that shows the dialog. Reports are checked through the texts they would print.
 */
#include "common/desktop/entrysearch.h"
#include "common/reportfilters/printsetups.h"
#include "common/subledger/recpay.h"
#include "common/subledger/recpaydata.h"
#include "common/subledger/recpayprint.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/balancefixture.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/txtexportrecorder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <gtest/gtest.h>
#include <map>

namespace recpaytest
{

namespace
{

using namespace balancetest;

// "account/sub-account", the sub-account empty for a head without one.
QString headKey(db::DataSet &heads)
{
    // The account is trimmed so that padding in the column can't get into the key; the sub-account
    // of customer 1 gives "1210/1", a NULL one gives "1210/".
    return heads.FieldByName(QStringLiteral("P_KONTO"))->AsString().trimmed() + QLatin1Char('/')
        + heads.FieldByName(QStringLiteral("P_AK"))->AsString();
}

// On success the cursor stays on the head that was found, and callers depend on it: the rows query
// then shows that head's rows. On a miss the heads are left at their end.
bool locateHead(db::DataSet &heads, const QString &key)
{
    for (heads.First(); !heads.Eof(); heads.Next())
        if (headKey(heads) == key) return true;
    return false;
}

// Gives one text per row: description, debit minus credit, then the running balance. The payment
// of 40 against an opening 100 becomes "Laekumine A -40 60". The cursor ends after the last row,
// so a test that needs a certain row must set it again.
QStringList rowTexts(db::DataSet &rows)
{
    QStringList out;
    for (rows.First(); !rows.Eof(); rows.Next())
        out << QStringLiteral("%1 %2 %3")
                   .arg(rows.FieldByName(QStringLiteral("REA_SELGITUS"))->AsString())
                   .arg(rows.FieldByName(QStringLiteral("D_SUM"))->AsFloat()
                       - rows.FieldByName(QStringLiteral("K_SUM"))->AsFloat())
                   .arg(rows.FieldByName(QStringLiteral("SALDO"))->AsFloat());
    return out;
}

const QDate feb1(2024, 2, 1), feb29(2024, 2, 29);

} // namespace

// Company RP: customers on 1210 (sub-accounts 1 to 3 and rows without one)
// and a supplier on 2110. Before February customer 1 owes 100, customer 3
// is settled and the supplier is owed 50; February brings a payment of
// customer 1, a dollar and a euro sale to customer 2 and a sale without a
// sub-account. Entry 9 is deleted.
class RecPay : public companytest::CompanySuite<RecPay>
{
public:
    static void makeCompanies()
    {
        QStringList seed = {
            QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('1000', 'Pank')"),
            QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('1210', 'Ostjad')"),
            QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('2110', 'Hankijad')"),
            QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('3000', 'Müük')"),
            QStringLiteral(
                "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('1210', 1, 'Ostja A')"),
            QStringLiteral(
                "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('1210', 2, 'Ostja B')"),
            QStringLiteral(
                "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('1210', 3, 'Ostja C')"),
            QStringLiteral("INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2110', 1, "
                           "'Hankija A')"),
            QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'Euro')"),
            QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('USD', 'Dollar')"),
            QStringLiteral("INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI) VALUES ('MEM', 'Memoriaal')"),
        };
        // The values of a row are account, sub-account, currency, debit and credit in the base
        // currency, debit and credit in the row's own currency, and the description. The first
        // argument is the head id, by which a row's entry is opened later; the second is the entry
        // number.
        seed << entrySeed(10, 1, 0, "2024-01-10",
            { "'1210', 1, 'EUR', 100, 0, 100, 0, 'Arve A'", "'3000', NULL, 'EUR', 0, 100, 0, 100, 'Müük'" },
            true);
        // Customer 3 has bookings but a balance of 0 and nothing in February, which makes it the
        // one head that the zero-hiding choices can drop.
        seed << entrySeed(11, 2, 0, "2024-01-11",
            { "'1210', 3, 'EUR', 20, 0, 20, 0, 'Arve C'", "'1210', 3, 'EUR', 0, 20, 0, 20, 'Tasutud C'" },
            true);
        seed << entrySeed(12, 3, 0, "2024-01-20",
            { "'2110', 1, 'EUR', 0, 50, 0, 50, 'Ost'", "'3000', NULL, 'EUR', 50, 0, 50, 0, 'Kulu'" }, true);
        seed << entrySeed(20, 4, 0, "2024-02-05",
            { "'1210', 1, 'EUR', 0, 40, 0, 40, 'Laekumine A'", "'1000', NULL, 'EUR', 40, 0, 40, 0, 'Pank'" },
            true);
        // The two currencies differ here: 50 dollars are booked as 25 in the base currency, so a
        // test can tell which of the two amounts was read.
        seed << entrySeed(30, 5, 0, "2024-02-10",
            { "'1210', 2, 'USD', 25, 0, 50, 0, 'Arve B1'", "'3000', NULL, 'EUR', 0, 25, 0, 25, 'Müük'" },
            true);
        // With entry 30 this gives customer 2 three dollar rows, 25 + 5 + 5 = 35 base or 70
        // dollars, and one euro row of 10, so its head totals 45 over two currencies.
        seed << entrySeed(31, 6, 0, "2024-02-12",
            { "'1210', 2, 'USD', 5, 0, 10, 0, 'Arve B2'", "'1210', 2, 'USD', 5, 0, 10, 0, 'Arve B3'",
                "'1210', 2, 'EUR', 10, 0, 10, 0, 'Arve B4'", "'3000', NULL, 'EUR', 0, 20, 0, 20, 'Müük'" },
            true);
        seed << entrySeed(40, 7, 0, "2024-02-20",
            { "'1210', NULL, 'EUR', 5, 0, 5, 0, 'Ilma allkontota'",
                "'3000', NULL, 'EUR', 0, 5, 0, 5, 'Müük'" },
            true);
        // The amount is large and falls inside the period on customer 1, so counting the deleted
        // entry would change that head's debit from 0 to 999.
        seed << entrySeed(90, 9, 2, "2024-02-15", { "'1210', 1, 'EUR', 999, 0, 999, 0, 'Kustutatud'" }, true);
        addCompany(
            { QStringLiteral("RP"), QStringLiteral("rp.fdb"), QStringLiteral("KPLAAN_ID = 'EE'"), {}, seed });
    }

protected:
    void SetUp() override
    {
        CompanySuite::SetUp();
        // A problem reported by the scripted dialogs becomes a failure of the running test.
        boxes->setFailureHandler([](const QString &problem) { ADD_FAILURE() << problem.toStdString(); });
    }
    void TearDown() override
    {
        // The opener set by a test captures that test's local list by reference, so it must be
        // removed once the test body has ended.
        desktop::SetEntryOpener({});
        // A window may already have deleted itself, as the one with the empty report does. Its
        // QPointer is then null, and deleting null does nothing.
        for (QPointer<QWidget> &w : m_windows)
            delete w.data();
        CompanySuite::TearDown();
    }

    // The subledger accounts of February, as the opening command sets them.
    static void february(TdmReskontra &m)
    {
        m.SetParam(QStringLiteral("P_KUUP_ALG"), feb1);
        m.SetParam(QStringLiteral("P_KUUP_LOPP"), feb29);
        // The range from 1210 to 2110 takes in the customers and the supplier and leaves out the
        // bank 1000 and the sales 3000, which carry the other side of the entries.
        m.SetParam(QStringLiteral("P_KONTO_ALG"), QStringLiteral("1210"));
        m.SetParam(QStringLiteral("P_KONTO_LOPP"), QStringLiteral("2110"));
        m.SetParam(QStringLiteral("P_LEP_NULL"), 0);
        m.SetParam(QStringLiteral("P_PROJ_NULL"), 0);
        // With 0, heads without any amounts stay in the result, so customer 3 is listed unless a
        // test changes this.
        m.SetParam(QStringLiteral("P_PEIDA_NULLID"), 0);
    }

    // Reads the heads into a map of opening balance, debit, credit, period change and closing
    // balance. The map sorts by key, so the order of the query is not tested through it, and
    // "1210/" comes before "1210/1". The query is left at its end.
    static std::map<QString, Amounts> heads(db::Query &q)
    {
        std::map<QString, Amounts> out;
        for (q.First(); !q.Eof(); q.Next()) {
            const auto f
                = [&](const char *name) { return q.FieldByName(QString::fromLatin1(name))->AsFloat(); };
            out[headKey(q)] = { f("ALGSALDO"), f("D_SUM"), f("K_SUM"), f("PER_SALDO"), f("LOPPSALDO") };
        }
        return out;
    }

    // Builds module and window in the order the program needs: conditions first, then the window
    // over the module, then Refresh, which reads the data. The extra function runs after the
    // February defaults and so can override them. The window is noted before Refresh, so it is
    // cleaned up even if Refresh fails.
    template <class Window, class Module> Window *open(const std::function<void(TdmReskontra &)> &extra = {})
    {
        auto *module = new Module;
        february(*module);
        if (extra) extra(*module);
        auto *window = new Window(nullptr, module);
        m_windows << window;
        window->Refresh();
        return window;
    }

    std::unique_ptr<TfmBaasQReport> print(
        TfmReskontra &window, const std::function<void(TfmDetPrint &)> &choose)
    {
        // The answer is queued before CreateReport, which shows the print setup dialog and waits
        // for it. The cast to a reference throws if some other dialog comes up. The function is
        // captured by value, so the queued answer doesn't depend on the parameter's lifetime.
        boxes->answerModal([choose](QDialog &dialog) {
            choose(dynamic_cast<TfmDetPrint &>(dialog));
            dialog.accept();
        });
        return window.CreateReport();
    }

    ui::ScriptedScope boxes;
    QList<QPointer<QWidget>> m_windows;
};

TEST_F(RecPay, HeadsPerAccountAndSubAccountOfValidRowsOnly)
{
    TdmReskontra module;
    february(module);
    module.quResPais->Open();
    // For customer 1 the opening 100 comes from January, the payment of 40 is credit, the change
    // is 0 - 40 = -40 and the closing balance 60. The supplier's debt is negative, as debit minus
    // credit.
    const std::map<QString, Amounts> expected = {
        { QStringLiteral("1210/"), { 0, 5, 0, 5, 5 } },
        { QStringLiteral("1210/1"), { 100, 0, 40, -40, 60 } },
        { QStringLiteral("1210/2"), { 0, 45, 0, 45, 45 } },
        { QStringLiteral("1210/3"), { 0, 0, 0, 0, 0 } },
        { QStringLiteral("2110/1"), { -50, 0, 0, 0, -50 } },
    };
    EXPECT_EQ(heads(*module.quResPais), expected);
    ASSERT_TRUE(locateHead(*module.quResPais, QStringLiteral("1210/2")));
    EXPECT_EQ(module.quResPais->FieldByName(QStringLiteral("ALLKONTO_NIMI"))->AsString(), "Ostja B");
    EXPECT_EQ(module.quResPais->FieldByName(QStringLiteral("KONTO_NIMI"))->AsString(), "Ostjad");

    // The heads' own conditions reach the heads alone: the rows of a head
    // are chosen by the head.
    struct Case {
        const char *param;
        QVariant value;
        QStringList keys;
    };
    // Each case changes one condition of the February set. A sub-account start of 2 without an end
    // means sub-account 2 alone, so customer 3 is missing; an end of 2 without a start drops
    // customer 3 and also the head that has no sub-account.
    const QList<Case> cases = {
        { "P_PEIDA_NULLID", 1, { "1210/", "1210/1", "1210/2", "2110/1" } },
        { "P_AK_ALG", 2, { "1210/2" } },
        { "P_AK_LOPP", 2, { "1210/1", "1210/2", "2110/1" } },
        { "P_KONTO_ALG", QStringLiteral("2000"), { "2110/1" } },
        // A start without an end is that one account, not the rest of the
        // chart.
        { "P_KONTO_LOPP", QVariant(), { "1210/", "1210/1", "1210/2", "1210/3" } },
        { "P_VAL_KOOD", QStringLiteral("USD"), { "1210/2" } },
    };
    for (const Case &c : cases) {
        TdmReskontra m;
        february(m);
        m.SetParam(QString::fromLatin1(c.param), c.value);
        // Looks at the rows query before the heads are opened, so a value found there could only
        // have come from SetParam. FindParam comes first because the rows query need not have the
        // parameter at all. The currency code is exempt: it may reach the rows too.
        EXPECT_FALSE(m.quResRead->params().FindParam(QString::fromLatin1(c.param))
            && QString::fromLatin1(c.param) != "P_VAL_KOOD"
            && !m.quResRead->ParamByName(QString::fromLatin1(c.param)).IsNull())
            << c.param;
        m.quResPais->Open();
        QStringList keys;
        for (const auto &[key, amounts] : heads(*m.quResPais))
            keys << key;
        EXPECT_EQ(keys, c.keys) << c.param;
    }
}

TEST_F(RecPay, RowsFollowTheCurrentHeadAndItsSubAccount)
{
    auto *window = open<TfmReskontra, TdmReskontra>();
    TdmReskontra &m = *window->DataModule();
    ASSERT_TRUE(locateHead(*m.quResPais, QStringLiteral("1210/1")));
    EXPECT_EQ(rowTexts(*m.quResRead), QStringList({ "Laekumine A -40 60" }));
    // A head without a sub-account reads only the rows without one.
    ASSERT_TRUE(locateHead(*m.quResPais, QStringLiteral("1210/")));
    EXPECT_TRUE(m.quResRead->ParamByName(QStringLiteral("P_AK")).IsNull());
    EXPECT_EQ(rowTexts(*m.quResRead), QStringList({ "Ilma allkontota 5 5" }));
    // The rows stand at their end after rowTexts, and fields are still read from the last row,
    // here the only one.
    EXPECT_EQ(m.quResRead->FieldByName(QStringLiteral("DOK_TYYP_NIMI"))->AsString(), "Memoriaal");
    // The plain window shows the currency code as a column and hides the balance in currency; the
    // currency window does the reverse, since its rows belong to a single currency.
    EXPECT_FALSE(window->dsResRead->FieldShown(QStringLiteral("SALDO_VAL")));
    EXPECT_TRUE(window->dsResRead->FieldShown(QStringLiteral("VAL_KOOD")));

    // The entry of a row opens by its head.
    QList<int> opened;
    desktop::SetEntryOpener([&](int headId) { opened << headId; });
    window->mnuAvaKanne->trigger();
    // What arrives is the head id 40, not the entry number 7.
    EXPECT_EQ(opened, QList<int>({ 40 }));
}

TEST_F(RecPay, TotalsSplitPositiveAndNegativeBalances)
{
    auto *window = open<TfmReskontra, TdmReskontra>();
    // Balances are summed by sign, and the minus sums are kept as magnitudes. At closing, 5 + 60 +
    // 45 = 110 is positive and the supplier's 50 negative, which leaves 60 in total; at opening,
    // 100 and 50 leave 50.
    EXPECT_DOUBLE_EQ(window->ASPluss, 100);
    EXPECT_DOUBLE_EQ(window->ASMiinus, 50);
    EXPECT_DOUBLE_EQ(window->PSPluss, 50);
    EXPECT_DOUBLE_EQ(window->PSMiinus, 40);
    EXPECT_DOUBLE_EQ(window->LSPluss, 110);
    EXPECT_DOUBLE_EQ(window->LSMiinus, 50);
    EXPECT_DOUBLE_EQ(window->DSum, 50);
    EXPECT_DOUBLE_EQ(window->KSum, 40);
    EXPECT_EQ(window->lbLSKokku->text(), money(60));
    EXPECT_EQ(window->lbLSMiinus->text(), money(50));
    EXPECT_EQ(window->lbASKokku->text(), money(50));
    EXPECT_EQ(window->lbKonto->text(), "Konto: 1210 kuni 2110");
}

TEST_F(RecPay, RefreshKeepsHeadCurrencyAndRow)
{
    auto *window = open<TfmReskontraVal, TdmReskontraVal>();
    auto &m = dynamic_cast<TdmReskontraVal &>(*window->DataModule());
    ASSERT_TRUE(locateHead(*m.quResPais, QStringLiteral("1210/2")));
    ASSERT_TRUE(m.quResVal->Locate(QStringLiteral("VAL_KOOD"), QStringLiteral("USD")));
    ASSERT_EQ(rowTexts(*m.quResRead), QStringList({ "Arve B1 25 25", "Arve B2 5 30", "Arve B3 5 35" }));
    // Record numbers start at 0, so this is the second row, "Arve B2". A position other than the
    // first shows that Refresh restores the row rather than just reopening the query.
    m.quResRead->setRecNo(1);

    window->Refresh();
    EXPECT_EQ(headKey(*m.quResPais), "1210/2");
    EXPECT_EQ(m.quResVal->FieldByName(QStringLiteral("VAL_KOOD"))->AsString().trimmed(), "USD");
    EXPECT_EQ(m.quResRead->RecNo(), 1);
    EXPECT_EQ(m.quResRead->FieldByName(QStringLiteral("REA_SELGITUS"))->AsString(), "Arve B2");
    EXPECT_TRUE(window->dsResRead->FieldShown(QStringLiteral("SALDO_VAL")));
    EXPECT_FALSE(window->dsResRead->FieldShown(QStringLiteral("VAL_KOOD")));

    // The currency split in both currencies.
    QStringList lines;
    for (m.quResVal->First(); !m.quResVal->Eof(); m.quResVal->Next())
        lines << QStringLiteral("%1 %2 %3")
                     .arg(m.quResVal->FieldByName(QStringLiteral("VAL_KOOD"))->AsString())
                     .arg(m.quResVal->FieldByName(QStringLiteral("LOPPSALDO"))->AsFloat())
                     .arg(m.quResVal->FieldByName(QStringLiteral("LOPPSALDO_VAL"))->AsFloat());
    EXPECT_EQ(lines, QStringList({ "EUR 10 10", "USD 35 70" }));

    // The export: rows, currencies, heads.
    testsupport::TxtExportRecorder exporter;
    ASSERT_TRUE(window->PrepareExport(exporter));
    ASSERT_EQ(exporter.DataSetCount(), 3);
    EXPECT_EQ(exporter.DataSetAt(0), m.quResRead.get());
    EXPECT_EQ(exporter.DataSetAt(1), m.quResVal.get());
    EXPECT_EQ(exporter.DataSetAt(2), m.quResPais.get());
}

TEST_F(RecPay, EmptyReportSaysSoAndCloses)
{
    // The answer has to be queued first, since the message appears during the Refresh inside open.
    // A start of 9000 lies beyond the end of 2110, so no account fits.
    boxes->answer(ui::mrOk);
    QPointer<TfmReskontra> window = open<TfmReskontra, TdmReskontra>(
        [](TdmReskontra &m) { m.SetParam(QStringLiteral("P_KONTO_ALG"), QStringLiteral("9000")); });
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->messages()[0].text, "Antud tingimustele vastab tühi aruanne");
    EXPECT_EQ(boxes->messages()[0].title, "");
    // No event loop runs in the test, so the window's deferred deletion happens only when these
    // events are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(RecPay, HeadsListLeavesZeroHeadsOutAndGoesBackToTheFirstHead)
{
    auto *window = open<TfmReskontra, TdmReskontra>();
    TdmReskontra &m = *window->DataModule();
    for (bool showZero : { false, true }) {
        // Starting from a head in the middle makes the later check for record 0 meaningful: the
        // cursor really has moved back.
        ASSERT_TRUE(locateHead(*m.quResPais, QStringLiteral("1210/2")));
        std::unique_ptr<TfmBaasQReport> report
            = print(*window, [&](TfmDetPrint &setup) { setup.cbNaitaNullised->setChecked(showZero); });
        ASSERT_TRUE(dynamic_cast<TfmReskRep *>(report.get()));
        EXPECT_TRUE(m.Printing);
        const QStringList texts = reportTexts(*report->QuickRep1);
        EXPECT_TRUE(texts.contains("Reskontra"));
        // The account name is printed once for its group of heads, not with every customer. Both
        // contains and count compare whole texts, so "Ostja B" can't match here.
        EXPECT_EQ(texts.count("Ostjad"), 1) << texts.join('|').toStdString();
        EXPECT_EQ(texts.contains("Ostja C"), showZero);
        EXPECT_TRUE(texts.contains("Ostja B"));
        // The totals: the minus line holds magnitudes, so -50 is only the
        // supplier's own line.
        EXPECT_EQ(texts.count(money(50)), 5) << texts.join('|').toStdString();
        // The supplier's opening and closing balance are the two texts of -50. Of the totals, five
        // come to plain 50: debit, opening minus, opening net, period plus and closing minus.
        EXPECT_EQ(texts.count(money(-50)), 2);
        // The module counts as printing for as long as the report lives; destroying the report
        // clears the flag and sends the heads back to the first one.
        report.reset();
        EXPECT_FALSE(m.Printing);
        EXPECT_EQ(m.quResPais->RecNo(), 0);
        EXPECT_EQ(rowTexts(*m.quResRead), QStringList({ "Ilma allkontota 5 5" }));
    }

    // "Valitud": the current head alone, and the cursor stays on it.
    ASSERT_TRUE(locateHead(*m.quResPais, QStringLiteral("1210/2")));
    std::unique_ptr<TfmBaasQReport> report
        = print(*window, [](TfmDetPrint &setup) { setup.SetTrykiIndex(1); });
    const QStringList texts = reportTexts(*report->QuickRep1);
    EXPECT_TRUE(texts.contains("Ostja B"));
    EXPECT_FALSE(texts.contains("Ostja A"));
    report.reset();
    EXPECT_EQ(headKey(*m.quResPais), "1210/2");
}

TEST_F(RecPay, HeadsWithRowsLeaveAllZeroHeadsOut)
{
    auto *window = open<TfmReskontra, TdmReskontra>();
    std::unique_ptr<TfmBaasQReport> report = print(*window, [](TfmDetPrint &setup) {
        setup.cbDetailid->setChecked(true);
        setup.cbNaitaNullised->setChecked(true);
    });
    ASSERT_TRUE(dynamic_cast<TfmResDetRep *>(report.get()));
    const QStringList texts = reportTexts(*report->QuickRep1);
    EXPECT_TRUE(texts.contains("Reskontro"));
    // Five heads less customer 3, who is left out here although zero heads were asked for.
    EXPECT_EQ(texts.count("Konto:"), 4);
    EXPECT_FALSE(texts.contains("Ostja C"));
    EXPECT_FALSE(texts.contains("Tasutud C"));
    // A head without rows in the period still prints its block.
    EXPECT_TRUE(texts.contains("Hankija A"));
    EXPECT_TRUE(texts.contains("Laekumine A"));
    EXPECT_TRUE(texts.contains("Arve B4"));
    EXPECT_FALSE(texts.contains("Kustutatud"));
}

TEST_F(RecPay, CurrencyDetailsMarkTheFirstRowOfEachCurrency)
{
    auto *window = open<TfmReskontraVal, TdmReskontraVal>(
        [](TdmReskontra &m) { m.SetParam(QStringLiteral("P_ESITUS_VAL"), QStringLiteral("EUR")); });
    // Index 0 prints the amounts in the base currency and index 1 in the currency of the booking;
    // captions and marks change with it.
    for (int amounts : { 0, 1 }) {
        std::unique_ptr<TfmBaasQReport> report = print(*window, [&](TfmDetPrint &setup) {
            setup.cbDetailid->setChecked(true);
            setup.SetSummadeValikIndex(amounts);
        });
        ASSERT_TRUE(dynamic_cast<TfmResDetRepVal *>(report.get()));
        const QStringList texts = reportTexts(*report->QuickRep1);
        if (amounts == 0) {
            // Four heads with amounts, one currency each but the dollar head.
            EXPECT_EQ(texts.count("EUR põhivaluutas"), 5) << texts.join('|').toStdString();
            EXPECT_TRUE(texts.contains("Deebet"));
        } else {
            // The dollar rows of customer 2 number three, yet the mark appears once, on the first
            // of them.
            EXPECT_EQ(texts.count("USD tehinguvaluutas"), 1) << texts.join('|').toStdString();
            EXPECT_TRUE(texts.contains("Deebet val."));
            EXPECT_TRUE(texts.contains(money(50)));
        }
        EXPECT_TRUE(texts.contains("Arve B3"));
    }

    // The heads list shows each head's currencies under it.
    std::unique_ptr<TfmBaasQReport> summary = print(*window, [](TfmDetPrint &) {});
    ASSERT_TRUE(dynamic_cast<TfmReskRepVal *>(summary.get()));
    const QStringList texts = reportTexts(*summary->QuickRep1);
    EXPECT_EQ(texts.count("USD"), 1);
    // The caption comes once per head, not once per currency: four heads with amounts, although
    // customer 2 has two currencies.
    EXPECT_EQ(texts.count("Lõppsaldo val."), 4);
}

} // namespace recpaytest
