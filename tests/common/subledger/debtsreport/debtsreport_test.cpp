#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/shell/conversions.h"
#include "common/shell/datekeywords.h"
#include "common/shell/inifiles.h"
#include "common/shell/owncontrols.h"
#include "common/subledger/debtsreport.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace
{

using subledger::TAgeingLayout;

// The titles of the shown ageing columns: the future one, the intervals,
// the older one.
QStringList shownLabels(const TAgeingLayout &layout)
{
    QStringList out;
    if (layout.future.visible) out << layout.future.label;
    for (const auto &c : layout.intervals)
        if (c.visible) out << c.label;
    if (layout.older.visible) out << layout.older.label;
    return out;
}

TEST(DebtsAgeing, BreakDaysGiveTheirColumns)
{
    const struct {
        const char *breakDays;
        QStringList labels;
    } cases[] = {
        { "7, 14, 30, 60, 90, 180",
            { "Võlg_tulevik", "Võlg_0_7", "Võlg_8_14", "Võlg_15_30", "Võlg_31_60", "Võlg_61_90",
                "Võlg_91_180", "Võlg_181_vanem" } },
        { "-3,0,7,21",
            { "Võlg_-4_tulevik", "Võlg_-3_-1", "Võlg_0_0", "Võlg_1_7", "Võlg_8_21", "Võlg_22_vanem" } },
        { "0;7,,21", { "Võlg_tulevik", "Võlg_0_0", "Võlg_1_7", "Võlg_8_21", "Võlg_22_vanem" } },
        { "7,7,14", { "Võlg_tulevik", "Võlg_0_7", "Võlg_8_14", "Võlg_15_vanem" } },
        // The values after the seventh interval are dropped.
        { "1,2,3,4,5,6,7,8,9",
            { "Võlg_tulevik", "Võlg_0_1", "Võlg_2_2", "Võlg_3_3", "Võlg_4_4", "Võlg_5_5", "Võlg_6_6",
                "Võlg_7_7", "Võlg_8_vanem" } },
        // All negative: the last interval ends at -1 and nothing is older.
        { "-10,-3", { "Võlg_-11_tulevik", "Võlg_-10_-4", "Võlg_-3_-1" } },
        { "-5", { "Võlg_-6_tulevik", "Võlg_-5_-1" } },
        { "", {} },
    };
    for (const auto &c : cases)
        EXPECT_EQ(shownLabels(subledger::BuildAgeingLayout(QString::fromUtf8(c.breakDays))), c.labels)
            << c.breakDays;
    EXPECT_THROW(subledger::BuildAgeingLayout(QStringLiteral("7,x")), EConvertError);
}

TEST(DebtsAgeing, ADebtLandsInTheIntervalOfItsDaysOverdue)
{
    const struct {
        const char *breakDays;
        int daysToDue;
        int slot; // -1 future, 0.. interval, 7 older, -2 none
    } cases[] = {
        { "-3,0,7,21", 2, 0 },
        { "-3,0,7,21", 3, 0 },
        { "-3,0,7,21", 4, -1 }, // due further ahead than the first interval
        { "-3,0,7,21", 0, 1 }, // due on the report date counts as overdue
        { "-3,0,7,21", -7, 2 },
        { "-3,0,7,21", -8, 3 },
        { "-3,0,7,21", -22, 7 },
        { "7,14", 1, -1 }, // not yet due with only non-negative breaks
        { "7,14", -14, 1 },
        { "-10,-3", -5, -2 }, // overdue, and no interval reaches past -1
        { "", -5, -2 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            subledger::AgeingSlot(subledger::BuildAgeingLayout(QString::fromUtf8(c.breakDays)), c.daysToDue),
            c.slot)
            << c.breakDays << " / " << c.daysToDue;
}

// Overdue is on or after the due date; a debt without a due date is due on
// its document date and late only from the next day.
TEST(DebtsAgeing, ADebtWithoutADueDateIsNotOverdueOnItsOwnDay)
{
    const QDate today(2026, 11, 20);
    const struct {
        QDate due, doc;
        bool overdue;
    } cases[] = {
        { QDate(), today, false }, // the invoice of today with no term
        { QDate(), today.addDays(-1), true },
        { QDate(), today.addDays(3), false },
        { today, today.addDays(-10), true }, // due on the report date
        { today.addDays(1), today.addDays(-10), false },
        { today.addDays(-1), today.addDays(-10), true },
    };
    for (const auto &c : cases) {
        int days = 0;
        const bool hasDays = subledger::DaysToDueDate(15, c.due, c.doc, today, days);
        EXPECT_TRUE(hasDays);
        EXPECT_EQ(subledger::CountsOverdue(hasDays, days, c.due.isValid()), c.overdue)
            << c.due.toString(Qt::ISODate).toStdString() << " / "
            << c.doc.toString(Qt::ISODate).toStdString();
    }
}

TEST(DebtsDrag, TheMimeDataCarriesRowsAndHeader)
{
    subledger::TDraggedDebts debts;
    subledger::TDraggedDebt d;
    d.PartNimi = QStringLiteral("Tarnija OÜ");
    d.DokVolg = 70.25;
    d.ViiteNumber = QStringLiteral("111");
    d.ResKuup = QDate(2024, 3, 21);
    d.KandeHeadId = 1;
    debts.Rows.push_back(d);
    debts.Rows.push_back(subledger::TDraggedDebt {});
    debts.Header = subledger::TDraggedDebtHeader { -20, QStringLiteral("Pank, EE 999") };
    const std::unique_ptr<QMimeData> mime = subledger::DraggedDebtsMimeData(debts);
    const auto back = subledger::DraggedDebtsFromMime(mime.get());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Rows.size(), 2u);
    EXPECT_EQ(back->Rows[0].PartNimi, d.PartNimi);
    EXPECT_DOUBLE_EQ(back->Rows[0].DokVolg, 70.25);
    EXPECT_EQ(back->Rows[0].ResKuup, d.ResKuup);
    EXPECT_EQ(back->Rows[0].ViiteNumber, QStringLiteral("111"));
    EXPECT_FALSE(back->Rows[1].ResKuup.isValid());
    ASSERT_TRUE(back->Header);
    EXPECT_EQ(back->Header->PartPangakonto, QStringLiteral("Pank, EE 999"));

    QMimeData text;
    text.setText(QStringLiteral("rows"));
    EXPECT_FALSE(subledger::DraggedDebtsFromMime(&text));
    EXPECT_FALSE(subledger::DecodeDraggedDebts("{\"rows\": 5}"));
}

// Company DV at 31.03.2024. Supplier sub-account 9 on payables account 2110:
// invoice A-1 (ref 201, 100.00 due 21.03, 30.00 paid: 70.00 open, ten days
// overdue), A-2 (ref 202, 50.00 due 05.04 under contract 7), a prepayment
// (ref 203, 20.00), invoice 204 paid in full, invoice 205 booked only in
// April, an invoice of 10.00 USD due on the report date and a corrected
// entry of 999.00. Supplier sub-account 11 holds only a prepayment of
// 15.00. Customer sub-account 7 on receivables account 1210 owes 200.00
// since 29.02; account 2200 (no partner group) holds 60.00 for sub-account 9.
// On the partner group's accounts, which serve both sides, sub-account 7
// owes 80.00 on the receivables 1220 and 500.00 on the loans 1400, which
// take no references.
class DebtsReport : public companytest::CompanySuite<DebtsReport>
{
public:
    static void makeCompanies()
    {
        QStringList seed {
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID, KT_KOOD, ARVE_K) "
            "VALUES ('1210', 'Ostjad', 2, 'AKT', 3)",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID, KT_KOOD, ARVE_K) "
            "VALUES ('1220', 'Partnerid', 1, 'AKT', 2)",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID, KT_KOOD) VALUES ('1400', 'Laenud', 1, "
            "'AKT')",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID, KT_KOOD, ARVE_K) "
            "VALUES ('2110', 'Hankijad', 3, 'PAS', 3)",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID, KT_KOOD) VALUES ('2200', 'Muud', 0, "
            "'PAS')",
            "INSERT INTO PARTNER (PART_ID, NIMI, OMVORM, OSTU_VIIDE) VALUES (50, 'Tarnija', 'OÜ', '900')",
            "INSERT INTO PARTNER (PART_ID, NIMI) VALUES (40, 'Klient')",
            "INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (50, 3, 9)",
            "INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (40, 2, 7)",
            "INSERT INTO PANGAD (PANK_ID, PANGA_NIMI, RIIGI_KOOD) VALUES (1, 'Pank', 'EE')",
            "INSERT INTO PANGAKONTO_LIIK (PK_LIIK_KOOD) VALUES ('EE')",
            "INSERT INTO PART_PANGAKONTOD (PKONTO_ID, PART_ID, PANK_ID, PKONTO_NR, PK_LIIK_KOOD, POHIKONTO) "
            "VALUES (1, 50, 1, '221', 'EE', 0)",
            "INSERT INTO PART_PANGAKONTOD (PKONTO_ID, PART_ID, PANK_ID, PKONTO_NR, PK_LIIK_KOOD, POHIKONTO) "
            "VALUES (2, 50, 1, '999', 'EE', 1)",
            "INSERT INTO LEPING (LEPING_ID, NIMI, OSTU_VIIDE) VALUES (7, 'Raamleping', '777')",
        };
        for (const char *ref :
            { "201, 'A-1', '111'", "202, 'A-2', NULL", "203, 'Ettemaks', NULL", "204, 'A-4', NULL",
                "205, 'A-5', NULL", "206, 'USD', NULL", "301, 'M-1', NULL", "207, 'Ettemaks 11', NULL" })
            seed << QStringLiteral("INSERT INTO ARVE (ARVE_ID, NIMI, OSTU_VIIDE) VALUES (%1)")
                        .arg(QString::fromUtf8(ref));
        const struct {
            int head;
            const char *account;
            int sub;
            const char *arve; // "NULL" for none
            const char *currency;
            double debit, credit;
            const char *booked, *due;
            int state;
            const char *contract;
        } rows[] = {
            { 1, "2110", 9, "201", "EUR", 0, 100, "2024-03-01", "2024-03-21", 0, "NULL" },
            { 2, "2110", 9, "201", "EUR", 30, 0, "2024-03-10", "2024-03-10", 0, "NULL" },
            { 3, "2110", 9, "202", "EUR", 0, 50, "2024-03-20", "2024-04-05", 0, "7" },
            { 4, "2110", 9, "203", "EUR", 20, 0, "2024-03-25", "2024-03-25", 0, "NULL" },
            { 5, "2110", 9, "204", "EUR", 0, 40, "2024-03-02", "2024-03-12", 0, "NULL" },
            { 6, "2110", 9, "204", "EUR", 40, 0, "2024-03-12", "2024-03-12", 0, "NULL" },
            { 7, "2110", 9, "205", "EUR", 0, 500, "2024-04-10", "2024-04-20", 0, "NULL" },
            { 8, "2110", 9, "206", "USD", 0, 10, "2024-03-05", "2024-03-31", 0, "NULL" },
            { 9, "2110", 9, "201", "EUR", 0, 999, "2024-03-01", "2024-03-21", 1, "NULL" },
            { 10, "1210", 7, "301", "EUR", 200, 0, "2024-02-01", "2024-02-29", 0, "NULL" },
            { 11, "2200", 9, "NULL", "EUR", 0, 60, "2024-03-05", "2024-03-15", 0, "NULL" },
            { 12, "2110", 11, "207", "EUR", 15, 0, "2024-03-06", "2024-03-06", 0, "NULL" },
            { 13, "1220", 7, "NULL", "EUR", 80, 0, "2024-03-15", "2024-03-25", 0, "NULL" },
            { 14, "1400", 7, "NULL", "EUR", 500, 0, "2024-03-01", "2024-03-01", 0, "NULL" },
        };
        for (const auto &r : rows) {
            seed << QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, STATE, KANDE_KUUP, DOK_KUUP, "
                                   "DOK_TEG_NR, KANDE_SELGITUS, DOK_TYYP) "
                                   "VALUES (%1, %1, %2, '%3', '%3', 'D-%1', 'Kanne %1', 'ARVE')")
                        .arg(r.head)
                        .arg(r.state)
                        .arg(QString::fromUtf8(r.booked));
            seed << QStringLiteral("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, ARVE_ID, "
                                   "VAL_KOOD, D_SUM_VAL, K_SUM_VAL, KANDE_KUUP, DOK_KUUP, RES_KUUP, STATE, "
                                   "LEPING_ID) "
                                   "VALUES (%1, %1, '%2', %3, %4, '%5', %6, %7, '%8', '%8', '%9', %10, %11)")
                        .arg(r.head)
                        .arg(QString::fromUtf8(r.account))
                        .arg(r.sub)
                        .arg(QString::fromUtf8(r.arve), QString::fromUtf8(r.currency))
                        .arg(r.debit)
                        .arg(r.credit)
                        .arg(QString::fromUtf8(r.booked), QString::fromUtf8(r.due))
                        .arg(r.state)
                        .arg(QString::fromUtf8(r.contract));
        }
        addCompany(
            { QStringLiteral("DV"), QStringLiteral("dv.fdb"), QStringLiteral("KPLAAN_ID = 'EE'"), {}, seed });
    }

protected:
    void SetUp() override
    {
        boxes = std::make_unique<ui::ScriptedScope>();
        (*boxes)->setFailureHandler([](const QString &what) { ADD_FAILURE() << what.toStdString(); });
        ASSERT_NO_FATAL_FAILURE(CompanySuite::SetUp());
    }
    void TearDown() override
    {
        CompanySuite::TearDown();
        boxes.reset();
    }
    void opened() override
    {
        dmTolvarMainData = dm.get();
        finder = std::make_unique<TdmOtsija>(*dm);
    }
    void closing() override
    {
        subledger::SetPaymentFileOpener({});
        finder.reset();
        if (dmTolvarMainData == dm.get()) dmTolvarMainData = nullptr;
    }

    struct Choice {
        int kind = 2;
        int grouping = 1;
        bool byReference = true;
        QString breakDays = QStringLiteral("-3,0,7,21");
        QDate date = QDate(2024, 3, 31);
    };
    std::unique_ptr<TfmDebKredVolgEtteAru> report(
        const Choice &c, const std::function<void(subledger::TDebKredVolgParams &)> &more = {})
    {
        auto w = std::make_unique<TfmDebKredVolgEtteAru>(nullptr, c.kind, QStringLiteral("Võlad"));
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->FGrupeeri = c.grouping;
        w->FSeoArveId = c.byReference;
        w->FLopuKuup = c.date;
        w->FMurdePaevad = c.breakDays;
        if (more) more(*w);
        w->BuildColumns(w->FMurdePaevad);
        w->RunReport();
        return w;
    }

    // Each visible row: the named fields as shown, joined with "|".
    static QStringList table(db::DataSet &ds, const QStringList &fields)
    {
        QStringList out;
        const int current = ds.RecNo();
        for (ds.First(); !ds.Eof(); ds.Next()) {
            QStringList line;
            for (const QString &name : fields)
                line << ds.FieldByName(name)->Text().trimmed();
            out << line.join(QLatin1Char('|'));
        }
        if (current >= 0) ds.setRecNo(current);
        return out;
    }
    static QString a(double v) { return FloatToText(v); }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmOtsija> finder;
};

const QStringList headerFields { "ALLKONTO_NR", "VAL_KOOD", "SALDO", "ETTEMAKS", "VOLG", "VOLG_YLE_AJA",
    "VOLG_TULEVIK", "VOLG_VANUS_1", "VOLG_VANUS_2", "VOLG_VANUS_4", "VOLG_VANUS_VANEM" };

} // namespace

// Per supplier and currency at the report date: valid rows up to it, settled
// references left out, prepayments apart, debts in their ageing interval.
TEST_F(DebtsReport, PayablesSummedPerSubAccountAndCurrency)
{
    auto w = report({});
    EXPECT_EQ(w->ReportDataSet(), w->tamAruPais.get());
    EXPECT_EQ(table(*w->tamAruPais, headerFields),
        QStringList({ "9|EUR|" + a(100) + "|" + a(-20) + "|" + a(120) + "|" + a(70) + "|" + a(50) + "|||"
                + a(70) + "|",
            "9|USD|" + a(10) + "||" + a(10) + "|" + a(10) + "|||" + a(10) + "||",
            "11|EUR|" + a(-15) + "|" + a(-15) + "|||||||" }));
    EXPECT_EQ(table(*w->tamKokku, headerFields.mid(1)),
        QStringList(
            { "EUR|" + a(85) + "|" + a(-35) + "|" + a(120) + "|" + a(70) + "|" + a(50) + "|||" + a(70) + "|",
                "USD|" + a(10) + "||" + a(10) + "|" + a(10) + "|||" + a(10) + "||" }));
    EXPECT_EQ(w->tamAruPais->FieldByName(QStringLiteral("VOLG_VANUS_4"))->DisplayLabel,
        QStringLiteral("Võlg_8_21"));
    EXPECT_EQ(
        w->tamAruPais->FieldByName(QStringLiteral("PART_NIMI"))->AsString(), QStringLiteral("Tarnija OÜ"));
    EXPECT_EQ(w->tamAruPais->FieldByName(QStringLiteral("PART_PANGAKONTO"))->AsString(),
        QStringLiteral("Pank, EE 999"));

    // The rows of the first header row, with days to their due dates and
    // their payment reference (the reference's, else the partner's).
    const QStringList rowFields { "ARVE_ID", "DOK_VOLG", "PAEVI", "VIITENUMBER", "DOK_TEG_NR", "PART_ID" };
    EXPECT_EQ(table(*w->tamAruRead, rowFields),
        QStringList({ "201|" + a(70) + "|-10|111|D-1|50", "203|" + a(-20) + "||900|D-4|50",
            "202|" + a(50) + "|5|900|D-3|50" }));
    // The next header row shows its own rows.
    w->tamAruPais->Next();
    EXPECT_EQ(table(*w->tamAruRead, rowFields), QStringList({ "206|" + a(10) + "|0|900|D-8|50" }));
    EXPECT_TRUE(
        w->lbAruParams->findItems(QStringLiteral("Kuupäev: 31.03.2024"), Qt::MatchExactly).size() == 1);
    EXPECT_TRUE(w->mnuLooMakseFail->isVisible());
}

// The balance filter hides header rows, never their share of the totals.
TEST_F(DebtsReport, BalanceFilterKeepsHiddenRowsInTheTotals)
{
    auto w = report({}, [](auto &p) { p.FNaitaSaldod = 3; });
    EXPECT_EQ(table(*w->tamAruPais, { "ALLKONTO_NR", "SALDO" }), QStringList({ "11|" + a(-15) }));
    EXPECT_EQ(table(*w->tamKokku, { "VAL_KOOD", "SALDO" }), QStringList({ "EUR|" + a(85), "USD|" + a(10) }));
    EXPECT_EQ(table(*w->tamAruRead, { "ARVE_ID" }), QStringList({ "207" }));
}

// Per sub-account and contract: the items without a contract stand under
// the header without one; the contract's reference number stands in for a
// reference without one.
TEST_F(DebtsReport, ContractsApart)
{
    Choice c;
    c.grouping = 2;
    auto w = report(c);
    EXPECT_TRUE(w->FSeoLepingId);
    EXPECT_EQ(table(*w->tamAruPais, { "ALLKONTO_NR", "VAL_KOOD", "P_LEPING_ID", "SALDO" }),
        QStringList({ "9|EUR||" + a(50), "9|EUR|7|" + a(50), "9|USD||" + a(10), "11|EUR||" + a(-15) }));
    EXPECT_EQ(table(*w->tamAruRead, { "ARVE_ID" }), QStringList({ "201", "203" }));
    w->tamAruPais->Next();
    EXPECT_EQ(table(*w->tamAruRead, { "ARVE_ID", "VIITENUMBER" }), QStringList({ "202|777" }));
}

// Every entry row of the open references apart, adding up to their balance.
TEST_F(DebtsReport, EntryRowsApart)
{
    Choice c;
    c.grouping = 0;
    auto w = report(c, [](auto &p) { p.FKandereadEraldi = true; });
    EXPECT_EQ(w->ReportDataSet(), w->tamAruRead.get());
    EXPECT_EQ(table(*w->tamAruRead, { "ALLKONTO_NR", "ARVE_ID", "DOK_VOLG", "KANDE_HEAD_ID" }),
        QStringList({ "9|201|" + a(-30) + "|2", "9|201|" + a(100) + "|1", "9|203|" + a(-20) + "|4",
            "9|202|" + a(50) + "|3", "9|206|" + a(10) + "|8", "11|207|" + a(-15) + "|12" }));
    EXPECT_EQ(table(*w->tamKokku, { "VAL_KOOD", "SALDO" }), QStringList({ "EUR|" + a(85), "USD|" + a(10) }));
}

// The typed accounts only, whatever their group; the list stays for a
// refresh and goes with the window.
TEST_F(DebtsReport, AccountFilterReadsTheListedAccounts)
{
    auto w = report({}, [](auto &p) { p.FKontod = QStringLiteral("2200"); });
    EXPECT_GT(w->FKontoListiNr, 0);
    EXPECT_EQ(table(*w->tamAruPais, { "ALLKONTO_NR", "SALDO" }), QStringList({ "9|" + a(60) }));
    w->Refresh();
    EXPECT_EQ(table(*w->tamAruRead, { "KONTO_NR", "DOK_VOLG", "PAEVI" }),
        QStringList({ "2200|" + a(60) + "|-16" }));
    w->FormClose();
    EXPECT_FALSE(w->trAruanne->Active());
}

// Receivables without a date: counted against today, the procedure at its
// own date (later bookings count), no drag and no payment file. The
// receivables of both the customers' and the partners' group are there,
// the loan is not; the payables' report (above) has no receivable.
TEST_F(DebtsReport, ReceivablesAtToday)
{
    TodayOverride today(QDate(2024, 3, 31));
    Choice c;
    c.kind = 1;
    c.grouping = 0;
    c.date = QDate();
    c.breakDays = QString();
    auto w = report(c);
    EXPECT_EQ(w->FAruKuup, QDate(2024, 3, 31));
    EXPECT_EQ(table(*w->tamAruRead, { "ALLKONTO_NR", "PART_NIMI", "DOK_VOLG", "PAEVI", "PART_PANGAKONTO" }),
        QStringList({ "7|Klient|" + a(200) + "|-31|", "7||" + a(80) + "|-6|" }));
    EXPECT_EQ(table(*w->tamKokku, { "VAL_KOOD", "SALDO", "VOLG", "VOLG_YLE_AJA" }),
        QStringList({ "EUR|" + a(280) + "|" + a(280) + "|" + a(280) }));
    EXPECT_FALSE(w->tamKokku->FieldByName(QStringLiteral("VOLG_TULEVIK"))->Visible);
    EXPECT_FALSE(w->mnuLooMakseFail->isVisible());
    EXPECT_TRUE(w->DragPayload(w->DBGrid1).Rows.empty());

    // Payables booked after the report date are there without a date.
    c.kind = 2;
    auto payables = report(c);
    EXPECT_TRUE(table(*payables->tamAruRead, { "ARVE_ID" }).contains(QStringLiteral("205")));
}

// A header row carries all its items and the partner's prepayment and bank
// account; a row of the rows grid only itself.
TEST_F(DebtsReport, DraggingSupplierDebts)
{
    auto w = report({});
    const subledger::TDraggedDebts header = w->DragPayload(w->DBGrid1);
    ASSERT_EQ(header.Rows.size(), 3u);
    EXPECT_EQ(header.Rows[0].ArveId, 201);
    EXPECT_EQ(header.Rows[0].ViiteNumber, QStringLiteral("111"));
    EXPECT_EQ(header.Rows[0].ResKuup, QDate(2024, 3, 21));
    EXPECT_EQ(header.Rows[0].KandeReaId, 1);
    EXPECT_EQ(header.Rows[0].KontoNr, QStringLiteral("2110"));
    // The document as the payment window's grid shows it.
    EXPECT_EQ(header.Rows[0].DokTyyp, QStringLiteral("ARVE"));
    EXPECT_EQ(header.Rows[0].DokKuup, QDate(2024, 3, 1));
    EXPECT_DOUBLE_EQ(header.Rows[0].DokSumma, 100);
    ASSERT_TRUE(header.Header);
    EXPECT_DOUBLE_EQ(header.Header->Ettemaks, -20);
    EXPECT_EQ(header.Header->PartPangakonto, QStringLiteral("Pank, EE 999"));

    w->tamAruRead->setRecNo(2);
    const subledger::TDraggedDebts row = w->DragPayload(w->dgrAruRead);
    ASSERT_EQ(row.Rows.size(), 1u);
    EXPECT_EQ(row.Rows[0].ArveId, 202);
    EXPECT_FALSE(row.Header);

    // The payment file opens through what the payment windows install.
    EXPECT_THROW(w->mnuLooMakseFailClick(), EAppError);
    bool apart = true;
    subledger::SetPaymentFileOpener([&](bool contracts) { apart = contracts; });
    w->mnuLooMakseFailClick();
    EXPECT_FALSE(apart);
}

// The dialog: its values, the grouping rule, a bad date keeping it open, and
// what it remembers under the report's key.
TEST_F(DebtsReport, TheDialogTakesAndRemembersItsValues)
{
    QFile::remove(GetIniFileName());
    const QString key = subledger::DebtsReportKey(2);
    EXPECT_EQ(key, QStringLiteral("KRE_VOLG_ETTE_ARU"));
    {
        TfmDebKredVolgAruPar d(nullptr, key, QStringLiteral("Hankijad"));
        d.LoadParams();
        // The defaults: grouped per sub-account, references apart.
        EXPECT_EQ(TfmDebKredVolgAruPar::GroupIndex(d.rgrGrupeeri), 1);
        EXPECT_TRUE(d.cbSEO_ARVE_ID->isChecked());
        EXPECT_FALSE(d.cbSEO_LEPING_ID->isEnabled());

        TfmDebKredVolgAruPar::SetGroupIndex(d.rgrGrupeeri, 2);
        EXPECT_TRUE(d.cbSEO_LEPING_ID->isChecked());
        TfmDebKredVolgAruPar::SetGroupIndex(d.rgrNaitaSaldod, 3);
        d.edALLKONTO_NR->setText(QStringLiteral(" 9 "));
        d.edKontod->setText(QStringLiteral(" 2110..2200 "));
        d.edMurdePaevad->setText(QStringLiteral("7,14 "));
        d.ed_P_KUUP_LOPP->setText(QStringLiteral("31.02.2024"));
        d.btOk->click();
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_TRUE((*boxes)->last().text.contains(QStringLiteral("ei ole sobiv kuupäev")));

        d.ed_P_KUUP_LOPP->setText(QStringLiteral("31.03.2024"));
        d.btOk->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.FAllkontoNr, 9);
        EXPECT_EQ(d.FGrupeeri, 2);
        EXPECT_TRUE(d.FSeoLepingId);
        EXPECT_EQ(d.FNaitaSaldod, 3);
        EXPECT_EQ(d.FKontod, QStringLiteral("2110..2200"));
        EXPECT_EQ(d.FLopuKuup, QDate(2024, 3, 31));
        EXPECT_EQ(d.FMurdePaevad, QStringLiteral("7,14"));
    }
    TfmDebKredVolgAruPar again(nullptr, key, QStringLiteral("Hankijad"));
    again.LoadParams();
    EXPECT_EQ(TfmDebKredVolgAruPar::GroupIndex(again.rgrGrupeeri), 2);
    EXPECT_EQ(again.edALLKONTO_NR->text().trimmed(), QStringLiteral("9"));
    EXPECT_EQ(again.ed_P_KUUP_LOPP->text(), QStringLiteral("31.03.2024"));

    // Without grouping no balance filter and contracts apart by choice; a
    // sub-account that is no number stops the dialog.
    TfmDebKredVolgAruPar::SetGroupIndex(again.rgrGrupeeri, 0);
    EXPECT_FALSE(again.rgrNaitaSaldod->isEnabled());
    EXPECT_TRUE(again.cbSEO_LEPING_ID->isEnabled());
    again.cbSEO_LEPING_ID->setChecked(false);
    again.edALLKONTO_NR->setText(QStringLiteral("Tarnija"));
    EXPECT_THROW(again.btOkClick(), EConvertError);
    again.edALLKONTO_NR->clear();
    again.btOkClick();
    EXPECT_EQ(again.FNaitaSaldod, 0);
    EXPECT_FALSE(again.FSeoLepingId);
    QFile::remove(GetIniFileName());
}
