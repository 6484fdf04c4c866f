// The unpaid invoices report on a company database: what is left of each
// debt at the report date (allocations made later do not count), the due
// dates chosen by the four kinds of report, both sides of the subledger,
// the partner and agent totals with the overdue sums and free prepayments,
// the partner conditions and the dialogs' refusals.

#include "common/shell/helperfun.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"
#include "warehouse/reports/unpaidinvoices.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

#include <map>

namespace unpaidinvoicestest
{
namespace
{

// Returns the date with its SQL quotes included, so the placeholders that take it stand bare;
// quoting them as well would break the statement.
QString fre_date(const QDate &date)
{
    return QLatin1Char('\'') + date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}

// The due date is what the tests choose, and the document is dated ten days earlier. The id also
// goes into ALUSDOK_ID. resOpt 2 makes a customer's debt, 1 one owed to a supplier.
QString fre_debt(int id, int resOpt, int partId, const QDate &due, double amount, const char *nr,
    const char *currency = "EUR")
{
    // The numbers follow the order of the arg() calls, not their place in the text: the currency
    // is filled last and so is %8, though it stands before %5. The amount is written with four
    // decimals, so 156.466 arrives as 156.4660.
    return QStringLiteral(
        "INSERT INTO RES_VOLAD (RES_V_ID, DOK_KUUP, RES_KUUP, DOK_SUMMA, VAL_KOOD, RES_OPT, "
        "DOK_TEG_NR, PART_ID, ALUSDOK_LIIK, ALUSDOK_ID) VALUES (%1, %2, %3, %4, '%8', %5, "
        "'%6', %7, 2, %1)")
        .arg(id)
        .arg(fre_date(due.addDays(-10)), fre_date(due))
        .arg(amount, 0, 'f', 4)
        .arg(resOpt)
        .arg(QLatin1String(nr))
        .arg(partId)
        .arg(QLatin1String(currency));
}

// The receipt has one date for both columns. resOpt is 4 for money from a customer and 3 for money
// paid to a supplier, matching the debts' 2 and 1.
QString fre_receipt(int id, int resOpt, int partId, const QDate &date, double amount)
{
    return QStringLiteral(
        "INSERT INTO RES_LAEK (RES_LAEK_ID, DOK_KUUP, RES_KUUP, DOK_SUMMA, VAL_KOOD, RES_OPT, "
        "PART_ID) VALUES (%1, %2, %2, %3, 'EUR', %4, %5)")
        .arg(id)
        .arg(fre_date(date))
        .arg(amount)
        .arg(resOpt)
        .arg(partId);
}

// Ties a receipt to a debt with the same sum in both columns. No date is written here, so in these
// data the day a debt shrinks is the receipt's: V1 goes from 100 to 50 on 1 February.
QString fre_allocation(int debt, int receipt, double amount)
{
    return QStringLiteral(
        "INSERT INTO RES_JAGUNEMINE (RES_V_ID, RES_LAEK_ID, KATTEKS_SUMMA, KASUTATUD_SUMMA) "
        "VALUES (%1, %2, %3, %3)")
        .arg(debt)
        .arg(receipt)
        .arg(amount);
}

// Read once at start, so the seeded due dates of V7 and V8 and the days the tests expect count
// from the same day. The expected order V2, V8, V7 needs a current day more than ten days after 31
// March 2026.
const QDate fre_today = QDate::currentDate();

// Klient A (agent Mari) owes V1 100 (half received on 1 February), V2 40,
// V7 15 due in ten days and V8 5 due ten days ago; Klient B owes V6 25, paid
// V3 in full on 10 March and has 30 of prepayment free; V4 is for nothing.
// The supplier Hankija C is owed V5 200, of which 80 paid on 25 January;
// Hankija D V9 in kroons from before the euro, 10 euros' worth.
class UnpaidInvoices : public companytest::ProgramSuite<UnpaidInvoices>
{
public:
    static void makeCompanies()
    {
        // Agent 10 comes before Klient A, whose AGENT_ID names it, and the allocations come after
        // the debts and receipts they join. The doubled quote in O''KB is SQL's way to store O'KB,
        // the code the partner conditions look for. V9 is 156.466 kroons, which at the fixed rate
        // of 15.6466 to the euro is 10.
        const QStringList seed {
            "INSERT INTO PARTNER (PART_ID, TYYP_KOOD, KOOD, NIMI) VALUES (10, 2, 'MARI', 'Mari Agent')",
            "INSERT INTO PARTNER (PART_ID, TYYP_KOOD, KOOD, NIMI, AGENT_ID) VALUES (1, 1, 'KA', 'Klient A', "
            "10)",
            "INSERT INTO PARTNER (PART_ID, TYYP_KOOD, KOOD, NIMI) VALUES (2, 1, 'O''KB', 'Klient B')",
            "INSERT INTO PARTNER (PART_ID, TYYP_KOOD, KOOD, NIMI) VALUES (3, 1, 'HC', 'Hankija C')",
            "INSERT INTO PARTNER (PART_ID, TYYP_KOOD, KOOD, NIMI) VALUES (4, 1, 'HD', 'Hankija D')",
            fre_debt(1, 2, 1, QDate(2026, 1, 15), 100, "V1"),
            fre_debt(2, 2, 1, QDate(2026, 3, 31), 40, "V2"),
            fre_debt(3, 2, 2, QDate(2026, 2, 28), 70, "V3"),
            fre_debt(4, 2, 2, QDate(2026, 2, 28), 0, "V4"),
            fre_debt(5, 1, 3, QDate(2026, 1, 20), 200, "V5"),
            fre_debt(6, 2, 2, QDate(2026, 4, 30), 25, "V6"),
            fre_debt(7, 2, 1, fre_today.addDays(10), 15, "V7"),
            fre_debt(8, 2, 1, fre_today.addDays(-10), 5, "V8"),
            fre_debt(9, 1, 4, QDate(2010, 12, 20), 156.466, "V9", "EEK"),
            fre_receipt(1, 4, 1, QDate(2026, 2, 1), 50),
            fre_receipt(2, 4, 2, QDate(2026, 3, 10), 70),
            fre_receipt(3, 3, 3, QDate(2026, 1, 25), 80),
            fre_receipt(4, 4, 2, QDate(2026, 3, 20), 30),
            fre_allocation(1, 1, 50),
            fre_allocation(3, 2, 70),
            fre_allocation(5, 3, 80),
        };
        addCompany({ .code = QStringLiteral("MAKSM"),
            .file = QStringLiteral("unpaidinvoices.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = seed });
    }

protected:
    static rtl::TDateTime day(int y, int m, int d) { return rtl::toDateTime(QDate(y, m, d)); }

    // Partner name -> "nr=remaining" of its debts, walking the partner grid
    // as the user would.
    static std::map<QString, QStringList> shown(TfmResMaksmataArvedAru &window)
    {
        std::map<QString, QStringList> result;
        db::MemTable &partners = *window.tamAruPaisPartner;
        db::MemTable &debts = *window.tamAruRead;
        for (partners.First(); !partners.Eof(); partners.Next()) {
            QStringList &rows = result[partners.FieldByName(QStringLiteral("PART_NIMI"))->AsString()];
            // The debt table holds the rows of the partner the outer loop stands on, so it is
            // walked anew for each partner. The text has up to six significant digits, enough for
            // 156.466.
            for (debts.First(); !debts.Eof(); debts.Next())
                rows << debts.FieldByName(QStringLiteral("DOK_TEG_NR"))->AsString() + QLatin1Char('=')
                        + QString::number(debts.FieldByName(QStringLiteral("VOLA_SUMMA"))->AsFloat());
        }
        return result;
    }

    // Finding a row also makes it the current one: on the agent table the partner table follows,
    // and the debt table follows that, so the reads after a successful call see just that agent's
    // rows.
    static bool locate(db::DataSet &table, const char *field, const QString &value)
    {
        return table.Locate(QLatin1String(field), value);
    }
};

TEST_F(UnpaidInvoices, EachKindShowsWhatIsLeftAtItsDate)
{
    using P = warehouse::TMaksmataArvedParams;
    struct Case {
        const char *name;
        P params;
        const char *caption;
        std::map<QString, QStringList> expected;
    };
    const QString a = QStringLiteral("Klient A"), b = QStringLiteral("Klient B"),
                  c = QStringLiteral("Hankija C"), d = QStringLiteral("Hankija D");
    // A side, then an optional start and end, where 0 leaves the start open. V1 is 100 - 50 = 50
    // once the receipt of 1 February counts, V5 is 200 - 80 = 120 after 25 January, and V3
    // disappears when its 70 are paid. Both ends of a period belong to it: V2 is due on its single
    // day, V6 on the last day of April. V4, a debt of 0, is in no list, while V7 is listed without
    // dates although it isn't due yet.
    const Case cases[] = {
        { "all of the customers", P { 2 }, "Kõik klientidelt laekumata arved",
            { { a, { "V1=50", "V2=40", "V8=5", "V7=15" } }, { b, { "V6=25" } } } },
        { "due by January: the receipt of February is not yet in", P { 2, 0, day(2026, 1, 31) },
            "Klientidelt laekumata arved tähtajaga", { { a, { "V1=100" } } } },
        { "due by mid-February: half of V1 received", P { 2, 0, day(2026, 2, 15) },
            "Klientidelt laekumata arved tähtajaga", { { a, { "V1=50" } } } },
        { "before V3's payment", P { 2, 0, day(2026, 3, 5) }, "Klientidelt laekumata arved tähtajaga",
            { { a, { "V1=50" } }, { b, { "V3=70" } } } },
        { "after V3's payment", P { 2, 0, day(2026, 3, 15) }, "Klientidelt laekumata arved tähtajaga",
            { { a, { "V1=50" } } } },
        { "due within a period", P { 2, day(2026, 3, 1), day(2026, 4, 30) },
            "Klientidelt laekumata arved tähtajaga", { { a, { "V2=40" } }, { b, { "V6=25" } } } },
        { "due on one day", P { 2, day(2026, 3, 31), day(2026, 3, 31) },
            "Klientidelt laekumata arved tähtajaga", { { a, { "V2=40" } } } },
        { "all of the suppliers, the kroons in euros", P { 1 }, "Kõik hankijatele tasumata arved",
            { { c, { "V5=120" } }, { d, { "V9=10" } } } },
        { "suppliers before the payment", P { 1, 0, day(2026, 1, 22) },
            "Hankijatele tasumata arved tähtajaga", { { c, { "V5=200" } }, { d, { "V9=10" } } } },
        { "suppliers before the euro", P { 1, 0, day(2010, 12, 31) }, "Hankijatele tasumata arved tähtajaga",
            { { d, { "V9=156.466" } } } },
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TfmResMaksmataArvedAru window(nullptr);
        window.SetSettings(k.params);
        window.RunReport();
        // The debts come by due date within their partner.
        EXPECT_EQ(shown(window), k.expected);
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(k.caption));
        // isHidden() tells whether the grid itself was hidden. isVisible() would be no use, being
        // false for a child of any window that is not on screen.
        EXPECT_TRUE(window.AgentDBGrid->isHidden());
    }
}

TEST_F(UnpaidInvoices, AgentsAndPartnersCarryTheTotalsOverdueAndPrepayments)
{
    TfmResMaksmataArvedAru window(nullptr);
    window.SetSettings({ .ResOpt = 2, .HalduriteKaupa = true });
    window.RunReport();
    EXPECT_FALSE(window.AgentDBGrid->isHidden());
    // These references are read again after the second run further down, so they rely on the
    // window refilling the same table objects.
    db::MemTable &agents = *window.tamAruPaisAgent;
    db::MemTable &partners = *window.tamAruPaisPartner;
    const auto amount
        = [](db::DataSet &t, const char *f) { return t.FieldByName(QLatin1String(f))->AsFloat(); };

    // Klient A: V1 and V2 long overdue, V8 ten days, V7 not yet due.
    ASSERT_TRUE(locate(agents, "AGENT_NIMI", QStringLiteral("Mari Agent")));
    EXPECT_EQ(agents.FieldByName(QStringLiteral("AGENT_ID"))->AsString(), QStringLiteral("10"));
    // V1 50, V2 40, V7 15 and V8 5 make 110 in 4 invoices; without V7, not yet due, 95 in 3 are
    // overdue.
    EXPECT_DOUBLE_EQ(amount(agents, "VOLA_SUMMA"), 110);
    EXPECT_EQ(agents.FieldByName(QStringLiteral("VOLGU_ARVEID"))->AsInteger(), 4);
    EXPECT_DOUBLE_EQ(amount(agents, "VOLG_YLE_AJA"), 95);
    EXPECT_DOUBLE_EQ(amount(agents, "VOLGU_ARVEID_YLE_AJA"), 3);
    // V1 and V2 fall under this column, 50 + 40 = 90; V8 with its ten days does not.
    EXPECT_DOUBLE_EQ(amount(agents, "VOLG_46"), 90);
    EXPECT_EQ(agents.FieldByName(QStringLiteral("VOLGU_ARVEID_46"))->AsInteger(), 2);
    ASSERT_EQ(partners.RecordCount(), 1);
    EXPECT_EQ(partners.FieldByName(QStringLiteral("PART_NIMI"))->AsString(), QStringLiteral("Klient A"));
    EXPECT_DOUBLE_EQ(amount(partners, "VOLG_YLE_AJA"), 95);
    // Klient A's only receipt is used up by V1. Nothing free shows as NULL, not as 0.
    EXPECT_TRUE(partners.FieldByName(QStringLiteral("ETTEMAKS"))->IsNull());
    db::MemTable &debts = *window.tamAruRead;
    ASSERT_TRUE(locate(debts, "DOK_TEG_NR", QStringLiteral("V8")));
    EXPECT_EQ(debts.FieldByName(QStringLiteral("PAEVI_YLE"))->AsInteger(), 10);
    ASSERT_TRUE(locate(debts, "DOK_TEG_NR", QStringLiteral("V7")));
    // A debt not yet due has no day count; it is NULL and not -10.
    EXPECT_TRUE(debts.FieldByName(QStringLiteral("PAEVI_YLE"))->IsNull());

    // Klient B has no agent; its free prepayment reaches the agent's row.
    ASSERT_TRUE(locate(agents, "AGENT_NIMI", QStringLiteral("(määramata)")));
    EXPECT_EQ(agents.FieldByName(QStringLiteral("AGENT_ID"))->AsString(), QStringLiteral("0"));
    // Receipt 4 has no allocation, so its whole 30 is free; the 70 of receipt 2 went to V3.
    EXPECT_DOUBLE_EQ(amount(agents, "ETTEMAKS"), 30);
    ASSERT_EQ(partners.RecordCount(), 1);
    EXPECT_EQ(partners.FieldByName(QStringLiteral("PART_NIMI"))->AsString(), QStringLiteral("Klient B"));
    EXPECT_DOUBLE_EQ(amount(partners, "ETTEMAKS"), 30);
    // The prepayment stands beside the debt and isn't deducted from it: 25, not -5.
    EXPECT_DOUBLE_EQ(amount(partners, "VOLA_SUMMA"), 25);
    ASSERT_EQ(debts.RecordCount(), 1);
    EXPECT_EQ(debts.FieldByName(QStringLiteral("DOK_TEG_NR"))->AsString(), QStringLiteral("V6"));

    // With a date the overdue columns mean nothing and are not shown.
    window.SetSettings({ .ResOpt = 2, .PerLopp = day(2026, 3, 5), .HalduriteKaupa = true });
    window.RunReport();
    EXPECT_FALSE(agents.FieldByName(QStringLiteral("VOLG_46"))->Visible);
    EXPECT_FALSE(partners.FieldByName(QStringLiteral("VOLG_YLE_AJA"))->Visible);
    EXPECT_FALSE(debts.FieldByName(QStringLiteral("PAEVI_YLE"))->Visible);
}

TEST_F(UnpaidInvoices, PartnerConditionsChooseThePartnersAndHeadTheReport)
{
    struct Case {
        const char *id, *kood;
        QStringList partners;
    };
    // The code is matched without regard to case, a quote in it stays text.
    const Case cases[] = {
        { "2", "", { "Klient B" } },
        { "", "ka", { "Klient A" } },
        { "", "o'kb", { "Klient B" } },
        { "1;2", "KA", { "Klient A" } },
    };
    // In the last case the id list allows both partners and the code only Klient A, so one partner
    // left shows that the conditions apply together. The names come from a map and are therefore
    // sorted.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.id) + "/" + c.kood);
        TfmResMaksmataArvedAru window(nullptr);
        window.SetSettings({ .ResOpt = 2,
            .PartIdFilt = QString::fromUtf8(c.id),
            .PartKoodFilt = QString::fromUtf8(c.kood) });
        window.RunReport();
        QStringList got;
        for (const auto &[name, rows] : shown(window))
            got << name;
        EXPECT_EQ(got, c.partners);
        QStringList lines;
        for (int i = 0; i < window.lbAruParams->count(); ++i)
            lines << window.lbAruParams->item(i)->text();
        EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Arvutatud: ")));
        // The comparison with 0 is true for a text that isn't empty, so the check works both ways:
        // a given condition has its line and a blank one adds none.
        EXPECT_EQ(lines.contains(QStringLiteral("Partn.ID: ") + QString::fromUtf8(c.id)), *c.id != 0);
        EXPECT_EQ(lines.contains(QStringLiteral("Partn.kood: ") + QString::fromUtf8(c.kood)), *c.kood != 0);
        EXPECT_TRUE(lines.contains(QStringLiteral("EEK->EUR")));
    }
    // An id that is no number never reaches the statement.
    EXPECT_THROW(
        warehouse::MaksmataArvedSql({ .ResOpt = 2, .PartIdFilt = QStringLiteral("1 OR 1=1") }, true, {}),
        EAppError);
}

TEST_F(UnpaidInvoices, KroonsBecomeEurosFromTheChangeover)
{
    using P = warehouse::TMaksmataArvedParams;
    const rtl::TDateTime today = day(2026, 6, 1);
    EXPECT_TRUE(warehouse::MaksmataArvedEekEur(P {}, today));
    EXPECT_FALSE(warehouse::MaksmataArvedEekEur(P {}, day(2010, 6, 1)));
    // A date in the parameters outweighs today: 31 December 2010 stays in kroons, 1 January 2011
    // is the first day in euros. A start date alone decides in the same way.
    EXPECT_FALSE(warehouse::MaksmataArvedEekEur(P { 2, 0, day(2010, 12, 31) }, today));
    EXPECT_TRUE(warehouse::MaksmataArvedEekEur(P { 2, 0, day(2011, 1, 1) }, today));
    EXPECT_FALSE(warehouse::MaksmataArvedEekEur(P { 2, day(2010, 12, 1), 0 }, today));

    // The kroon debt is under a euro partner row today, under a kroon one at
    // a date before the changeover.
    struct Case {
        rtl::TDateTime end;
        const char *currency;
        bool line;
    };
    // Partner 4 has V9 as its only debt, so there is one partner row and one debt row either way.
    // Only the currency and the header line differ.
    for (const Case &c : { Case { 0, "EUR", true }, Case { day(2010, 12, 31), "EEK", false } }) {
        TfmResMaksmataArvedAru window(nullptr);
        window.SetSettings({ .ResOpt = 1, .PerLopp = c.end, .PartIdFilt = QStringLiteral("4") });
        window.RunReport();
        ASSERT_EQ(window.tamAruPaisPartner->RecordCount(), 1);
        EXPECT_EQ(window.tamAruPaisPartner->FieldByName(QStringLiteral("VAL_KOOD"))->AsString(),
            QLatin1String(c.currency));
        EXPECT_EQ(window.tamAruRead->RecordCount(), 1);
        // The conversion note is the last line of the header. Comparing the result with c.line
        // also covers its absence there.
        EXPECT_EQ(
            window.lbAruParams->item(window.lbAruParams->count() - 1)->text() == QStringLiteral("EEK->EUR"),
            c.line);
    }
}

TEST_F(UnpaidInvoices, TheDialogsRefuseWhatCannotRunAndRememberWhatRan)
{
    {
        // accept() is called on a dialog that is not shown, and result() keeps its initial value
        // while the input is refused. One dialog serves all three attempts: no start, a start of 1
        // April against an end of 31 March, then 1 March, which goes through.
        TfmResPerAruParams dialog(nullptr, QStringLiteral("RES_KLI_VOLAD_PER"));
        dialog.edResKuupA->clear();
        dialog.edResKuupL->setText(QStringLiteral("31.03.2026"));
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(script().texts().contains(QStringLiteral("Perioodi alguskuupäev väärtustamata !")));
        // An end before the start is refused too.
        dialog.edResKuupA->setText(QStringLiteral("01.04.2026"));
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        dialog.edResKuupA->setText(QStringLiteral("01.03.2026"));
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.FResKuupA, day(2026, 3, 1));
        EXPECT_EQ(dialog.FResKuupL, day(2026, 3, 31));
    }
    {
        TfmResAruParams dialog(nullptr, true, QStringLiteral("RES_KLI_VOLAD"));
        dialog.edResKuupL->clear();
        dialog.edPART_ID->setText(QStringLiteral("abc"));
        // Clears what earlier refusals showed, so the count of 1 below means this refusal alone,
        // with one message for it.
        script().clearShown();
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(script().messages().size(), 1u);
        // A blank date is today's.
        dialog.edPART_ID->setText(QStringLiteral("1..5"));
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.FResKuupL, rtl::toDateTime(fre_today));
        EXPECT_FALSE(dialog.edResKuupL->text().isEmpty());
        // The box is ticked after the first successful accept, so it takes a second one to store
        // it.
        dialog.cbHalduriteKaupa->setChecked(true);
        dialog.accept();
    }
    // Each command's section keeps its own last choices.
    TfmResAruParams again(nullptr, true, QStringLiteral("RES_KLI_VOLAD"));
    EXPECT_EQ(again.edPART_ID->text(), QStringLiteral("1..5"));
    EXPECT_TRUE(again.cbHalduriteKaupa->isChecked());
    // A section that nothing was accepted under starts blank, which shows that the choices of
    // RES_KLI_VOLAD don't reach it.
    TfmResAruParams other(nullptr, true, QStringLiteral("RES_VOLAD_HANK"));
    EXPECT_TRUE(other.edPART_ID->text().isEmpty());
    EXPECT_FALSE(other.cbHalduriteKaupa->isChecked());
}

} // namespace
} // namespace unpaidinvoicestest
