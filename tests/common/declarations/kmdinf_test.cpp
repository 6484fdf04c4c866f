// The VAT return window on a company whose books hold a month of sales and
// purchases, and a designed statement that the main part's links read.
#include "tests/common/declarations/kmdfixture.h"

#include "common/dbcore/maindata.h"
#include "common/desktop/entrysearch.h"
#include "common/statements/arucache.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/support/computedstatement.h"
#include "tests/support/txtexportrecorder.h"

#include <QListWidget>
#include <QTableView>
#include <gtest/gtest.h>
#include <map>

namespace kmdinftest
{
namespace
{

using kmdtest::KmdSuite;

// The annex sums of one partner as the window should show them, summed from
// the fixture's journal rows by the rules of the annex, without the window's
// queries.
struct Expected {
    double sales20 = 0, sales9 = 0, credit20 = 0, purchaseVat20 = 0, purchaseCreditVat20 = 0;
};

std::map<QString, Expected> expectedSums(int month)
{
    std::map<QString, Expected> out;
    for (const kmdtest::JEntry &e : kmdtest::entries()) {
        if (e.state != 0 || QDate::fromString(QLatin1String(e.date), Qt::ISODate).month() != month) continue;
        const auto rows = kmdtest::rowsOf(e.nr);
        bool special = false, taxed = false, payable = false, creditNote = false;
        double payableTotal = 0;
        for (const kmdtest::JRow &r : rows) {
            const QString account = QLatin1String(r.konto);
            special = special || account.startsWith(QLatin1String("381"));
            taxed = taxed || QLatin1String(r.km) == QLatin1String("20-ee")
                || QLatin1String(r.km) == QLatin1String("9-ee");
            if (account == QLatin1String("2211")) {
                payable = true;
                payableTotal += r.k - r.d;
            }
        }
        creditNote = payableTotal < 0;
        if (!taxed) continue;
        Expected &x = out[QString::fromUtf8(e.partner)];
        double at20 = 0, at9 = 0, vat20 = 0;
        for (const kmdtest::JRow &r : rows) {
            const QString account = QLatin1String(r.konto);
            const QString km = QLatin1String(r.km);
            if (account.startsWith(QLatin1String("2116"))) {
                if (km == QLatin1String("20-ee")) vat20 += r.d - r.k;
                continue;
            }
            // An entry on the special sales accounts is taxed there alone.
            if (special || !account.startsWith(QLatin1String("31"))) continue;
            if (km == QLatin1String("20-ee")) at20 += r.k - r.d;
            if (km == QLatin1String("9-ee")) at9 += r.k - r.d;
        }
        if (payable) {
            (creditNote ? x.purchaseCreditVat20 : x.purchaseVat20) += vat20;
            continue;
        }
        (at20 < 0 ? x.credit20 : x.sales20) += at20;
        x.sales9 += at9;
    }
    return out;
}

QStringList partnerNames(TfmKMD_INF &w)
{
    QStringList names;
    db::DataSet &q = *w.tamAruanne;
    for (q.First(); !q.Eof(); q.Next())
        names << w.quAruannePART_NIMIGetText(*q.FieldByName(QStringLiteral("PART_NIMI")));
    names.sort();
    return names;
}

bool locatePartner(TfmKMD_INF &w, const QString &name)
{
    db::DataSet &q = *w.tamAruanne;
    for (q.First(); !q.Eof(); q.Next())
        if (w.quAruannePART_NIMIGetText(*q.FieldByName(QStringLiteral("PART_NIMI"))) == name) return true;
    return false;
}

QList<int> entryNumbers(db::DataSet &list)
{
    QList<int> numbers;
    for (list.First(); !list.Eof(); list.Next())
        numbers << list.FieldByName(QStringLiteral("KANDE_NR"))->AsInteger();
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

} // namespace

TEST(KmdInfThreshold, TheParameterTextGivesTheThresholdOrTheDefault)
{
    const struct {
        const char *text;
        double expected;
    } cases[] = { { "", 1000 }, { "   ", 1000 }, { "tuhat", 1000 }, { "12x", 1000 }, { "1500", 1500 },
        { " 750 ", 750 }, { "2500,5", 2500.5 }, { "0", 0 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(KmdInfPiirSummaOf(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST(KmdInfFileName, TheProposedNameCarriesTheMonthInTwoDigitsAndThePartsInOrder)
{
    EXPECT_EQ(KmdProposedFileName(QStringLiteral("FIRMA1"), 2018, 3, true, true, true),
        "KMD-FIRMA1-2018-03_D_A_B.xml");
    EXPECT_EQ(
        KmdProposedFileName(QStringLiteral("AB   "), 2018, 12, true, false, false), "KMD-AB-2018-12_D.xml");
    EXPECT_EQ(KmdProposedFileName(QStringLiteral("AB"), 2019, 1, false, false, true), "KMD-AB-2019-01_B.xml");
    EXPECT_EQ(
        KmdProposedFileName(QStringLiteral("AB"), 2019, 1, false, true, true), "KMD-AB-2019-01_A_B.xml");
}

// Which rules a form's rows give: a side keeps the fixed accounts while
// none of its lines reads the journal, or its row's filter is refused.
TEST(KmdInfRules, ASideReadsTheJournalOnlyByLinesThatFilterIt)
{
    const KmdAnnexRules fixed = KmdFixedAnnexRules();
    TAruanne aru;
    TCalcAruMasterRida *sales
        = statementtest::addCalcRow(aru, 10, QStringLiteral("Käive"), QStringLiteral("KPerBPK"));
    sales->Konto = QStringLiteral("4000..4499");
    sales->KMKoodFilt = QStringLiteral("24;22");
    TCalcAruMasterRida *constant
        = statementtest::addCalcRow(aru, 20, QStringLiteral("Arv"), QStringLiteral("1234.5"));
    TCalcAruMasterRida *refused
        = statementtest::addCalcRow(aru, 30, QStringLiteral("Vigane"), QStringLiteral("DPerBPK"));
    refused->Allkonto = QStringLiteral("kaks");

    const KmdAnnexRules none = KmdAnnexRulesOf(nullptr, constant, nullptr, refused);
    EXPECT_EQ(none.salesLine, fixed.salesLine);
    EXPECT_EQ(none.inputVat, fixed.inputVat);
    EXPECT_TRUE(none.params.isEmpty());

    const KmdAnnexRules salesOnly = KmdAnnexRulesOf(sales, constant, nullptr, refused);
    EXPECT_TRUE(salesOnly.salesLine.startsWith(QLatin1String("CASE WHEN")))
        << salesOnly.salesLine.toStdString();
    EXPECT_FALSE(salesOnly.salesLine.contains(QLatin1String("THEN 2")));
    EXPECT_EQ(salesOnly.specialSales, QStringLiteral("1 = 0"));
    EXPECT_EQ(salesOnly.inputVat, fixed.inputVat);
    EXPECT_EQ(salesOnly.payables, fixed.payables);
    QStringList values;
    for (const TFilterParam &p : salesOnly.params)
        values << p.value.toString();
    values.sort();
    EXPECT_EQ(values, QStringList({ "22", "24", "4000", "4499" }));
    // The typed values reach the statement only as parameters.
    for (const QString &value : values)
        EXPECT_FALSE(salesOnly.salesLine.contains(value)) << value.toStdString();
}

TEST_F(KmdSuite, TheThresholdListsPartnersByTheirMonthTotalsOnEachSide)
{
    const struct {
        int month;
        bool threshold;
        QStringList expected;
    } cases[] = {
        // Gamma sells 999.99 in March; Mari is a natural person and still listed.
        { 3, true, { "Alfa OÜ", "Beeta AS", "Delta OÜ", "Mari Maasikas" } },
        { 3, false, { "Alfa OÜ", "Beeta AS", "Delta OÜ", "Gamma OÜ", "Mari Maasikas" } },
        // April: Beeta at exactly 1000 and Gamma's credit of -1000 count,
        // Alfa's 999.99 does not; Kappa has a sub-account and no partner.
        { 4, true, { "Beeta AS", "Gamma OÜ", "Kappa klient" } },
        { 4, false, { "Alfa OÜ", "Beeta AS", "Gamma OÜ", "Kappa klient" } },
        { 6, true, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.month).arg(c.threshold).toStdString());
        auto w = openWindow(2018, c.month, c.threshold);
        EXPECT_EQ(partnerNames(*w), c.expected);
    }
}

TEST_F(KmdSuite, PartnerSumsAgreeWithTheJournalRowsSummedByRateAndKind)
{
    auto w = openWindow(2018, 3, false);
    const std::map<QString, Expected> expected = expectedSums(3);
    db::DataSet &q = *w->tamAruanne;
    int seen = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString name = w->quAruannePART_NIMIGetText(*q.FieldByName(QStringLiteral("PART_NIMI")));
        SCOPED_TRACE(name.toStdString());
        const auto found = expected.find(name);
        ASSERT_NE(found, expected.end());
        const Expected &x = found->second;
        const auto sum = [&](const char *field) { return q.FieldByName(QLatin1String(field))->AsFloat(); };
        EXPECT_NEAR(sum("MARVED_SUM_KM_MAKSUST_20"), x.sales20, 0.005);
        EXPECT_NEAR(sum("MARVED_SUM_KM_MAKSUST_9"), x.sales9, 0.005);
        EXPECT_NEAR(sum("MKREEDIT_SUM_MAKSUST_20"), x.credit20, 0.005);
        EXPECT_NEAR(sum("OARVED_KM_SUM_20"), x.purchaseVat20, 0.005);
        EXPECT_NEAR(sum("OKREEDIT_KM_SUM_20"), x.purchaseCreditVat20, 0.005);
        ++seen;
    }
    EXPECT_EQ(seen, 5);
}

TEST_F(KmdSuite, TheDetailListsFollowThePartnerAndKeepOnlyAnnexInvoices)
{
    auto w = openWindow(2018, 3, false);
    const struct {
        const char *partner;
        QList<int> sales, purchases;
    } cases[] = {
        // 5 counts with its special rows only.
        { "Alfa OÜ", { 1, 3, 5 }, {} },
        // 6 is taxed at 0 % only, 9 at a foreign rate, 10 is corrected away.
        { "Beeta AS", { 2, 7 }, {} },
        { "Delta OÜ", {}, { 11, 12, 13 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.partner);
        ASSERT_TRUE(locatePartner(*w, QString::fromUtf8(c.partner)));
        EXPECT_EQ(entryNumbers(*w->tamMyygid), c.sales);
        EXPECT_EQ(entryNumbers(*w->tamOstud), c.purchases);
    }

    // The special rows are counted by kind, not as taxable at the rate.
    ASSERT_TRUE(locatePartner(*w, QStringLiteral("Alfa OÜ")));
    ASSERT_TRUE(w->tamMyygid->Locate(QStringLiteral("KANDE_NR"), 5));
    EXPECT_EQ(w->tamMyygid->FieldByName(QStringLiteral("ARVED_SUM"))->AsFloat(), 300);
    EXPECT_EQ(w->tamMyygid->FieldByName(QStringLiteral("ARVED_SUM_KM_MAKSUST_20"))->AsFloat(), 0);
    EXPECT_EQ(w->tamMyygid->FieldByName(QStringLiteral("ERISUS_2_20"))->AsInteger(), 1);

    // A partner known only by its sub-account sees that sub-account's invoices.
    auto april = openWindow(2018, 4, false);
    ASSERT_TRUE(locatePartner(*april, QStringLiteral("Kappa klient")));
    EXPECT_EQ(entryNumbers(*april->tamMyygid), QList<int>({ 21 }));
    ASSERT_TRUE(locatePartner(*april, QStringLiteral("Beeta AS")));
    EXPECT_EQ(entryNumbers(*april->tamMyygid), QList<int>({ 22, 24 }));
}

// A form whose lines read the journal: the annex takes its invoices from
// the rows those lines sum, so that without the threshold the annex's sums
// are the lines' values, and each invoice carries the rate it was taxed at.
TEST_F(KmdSuite, TheAnnexOfAFormThatReadsTheJournalHoldsTheInvoicesBehindItsLines)
{
    auto w = openWindow(2018, 7, false, kmdtest::JournalType);
    // Beeta's sale on 4500 is on none of the form's lines.
    EXPECT_EQ(partnerNames(*w), QStringList({ "Alfa OÜ", "Beeta AS", "Delta OÜ", "Gamma OÜ" }));
    ASSERT_TRUE(locatePartner(*w, QStringLiteral("Beeta AS")));
    EXPECT_EQ(entryNumbers(*w->tamMyygid), QList<int>({ 42 }));

    double line1 = 0, line2 = 0, line5 = 0;
    std::map<int, QString> rates;
    db::DataSet &q = *w->tamAruanne;
    for (q.First(); !q.Eof(); q.Next()) {
        for (db::MemTable *list = w->tamMyygid.get(); !list->Eof(); list->Next()) {
            const auto value = [&](const char *name) {
                const db::Field *f = list->FieldByName(QLatin1String(name));
                return f->IsNull() ? 0.0 : f->AsFloat();
            };
            line1 += value("ARVED_SUM_KM_MAKSUST_20") + value("KREEDIT_SUM_MAKSUST_20");
            line2 += value("ARVED_SUM_KM_MAKSUST_9") + value("KREEDIT_SUM_MAKSUST_9");
            rates[list->FieldByName(QStringLiteral("KANDE_NR"))->AsInteger()]
                = list->FieldByName(QStringLiteral("KM_MAAR_20"))->Text() + QLatin1Char('/')
                + list->FieldByName(QStringLiteral("KM_MAAR_9"))->Text();
        }
        for (db::MemTable *list = w->tamOstud.get(); !list->Eof(); list->Next())
            for (const char *name :
                { "ARVED_KM_SUM_20", "ARVED_KM_SUM_9", "KREEDIT_KM_SUM_20", "KREEDIT_KM_SUM_9" })
                if (!list->FieldByName(QLatin1String(name))->IsNull())
                    line5 += list->FieldByName(QLatin1String(name))->AsFloat();
    }
    std::map<QString, double> form;
    db::MemTable &main = *w->tamPohiOsa;
    for (main.First(); !main.Eof(); main.Next())
        form[main.FieldByName(QStringLiteral("ROW_SYMBOL"))->AsString()]
            = main.FieldByName(QStringLiteral("SUMMA"))->AsFloat();
    EXPECT_NEAR(form["transactions20"], 3199.99, 0.005);
    EXPECT_NEAR(line1, form["transactions20"], 0.005);
    EXPECT_NEAR(line2, form["transactions9"], 0.005);
    EXPECT_NEAR(line5, form["inputVatTotal"], 0.005);
    const std::map<int, QString> expectedRates
        = { { 40, "24/" }, { 41, "24/" }, { 42, "24/" }, { 43, "24/9" }, { 44, "24/" }, { 47, "/13" } };
    EXPECT_EQ(rates, expectedRates);

    // From 1000 on: Alfa's two invoices of 1000 together and Delta's
    // purchase of 1000 without VAT count, Beeta's 999.99 does not, and
    // Gamma's credit note goes with its invoice.
    auto above = openWindow(2018, 7, true, kmdtest::JournalType);
    EXPECT_EQ(partnerNames(*above), QStringList({ "Alfa OÜ", "Delta OÜ", "Gamma OÜ" }));
    ASSERT_TRUE(locatePartner(*above, QStringLiteral("Alfa OÜ")));
    EXPECT_EQ(entryNumbers(*above->tamMyygid), QList<int>({ 40, 41 }));
    ASSERT_TRUE(locatePartner(*above, QStringLiteral("Gamma OÜ")));
    EXPECT_EQ(entryNumbers(*above->tamMyygid), QList<int>({ 43, 44 }));
    EXPECT_EQ(above->tamAruanne->FieldByName(QStringLiteral("MKREEDIT_SUM"))->AsFloat(), -300);
    ASSERT_TRUE(locatePartner(*above, QStringLiteral("Delta OÜ")));
    EXPECT_EQ(entryNumbers(*above->tamOstud), QList<int>({ 46 }));
}

// The window sums its partner list from the lists it read; the partner
// statement, which reads the lists again inside, gives the same rows in the
// same order, NULL where it has NULL, to the fourth decimal.
TEST_F(KmdSuite, ThePartnerListSummedFromTheListsIsThePartnerStatementsList)
{
    const struct {
        int month;
        bool threshold;
        int type;
    } cases[] = { { 3, false, kmdtest::MainType }, { 3, true, kmdtest::MainType },
        { 4, false, kmdtest::MainType }, { 4, true, kmdtest::MainType }, { 7, false, kmdtest::JournalType },
        { 7, true, kmdtest::JournalType } };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.month).arg(c.threshold).arg(c.type).toStdString());
        auto w = openWindow(2018, c.month, c.threshold, c.type);
        db::Transaction t(w->quMyygid->database());
        db::TransactionScope scope(t);
        db::SqlStatement s(&t);
        s.setSQL(KmdPartnerSql(w->quMyygid->sqlText(), w->quOstud->sqlText(), c.threshold));
        s.ParamByName(QStringLiteral("PER_ALGUS")).setAsDate(w->PerAlgus);
        s.ParamByName(QStringLiteral("PER_LOPP")).setAsDate(w->PerLopp);
        for (const TFilterParam &param : w->AnnexRules.params)
            if (s.SQL().contains(QLatin1Char(':') + param.name))
                s.ParamByName(param.name).setValue(param.value);
        if (c.threshold) s.ParamByName(QStringLiteral("PIIRSUMMA")).setAsFloat(w->Piirsumma);
        db::DataSet &listed = *w->tamAruanne;
        ASSERT_EQ(listed.FieldCount(), 18);
        int rows = 0;
        listed.First();
        for (s.ExecQuery(); !s.Eof(); s.Next(), listed.Next(), ++rows) {
            ASSERT_FALSE(listed.Eof()) << "row " << rows;
            for (int i = 0; i < s.FieldCount(); ++i) {
                SCOPED_TRACE(s.FieldName(i).toStdString() + " row " + std::to_string(rows));
                const db::Field *f = listed.FieldByName(s.FieldName(i));
                ASSERT_EQ(f->IsNull(), s.IsNull(i));
                if (s.IsNull(i)) continue;
                if (f->DataType() == db::FieldType::Float)
                    EXPECT_EQ(f->AsFloat(), s.AsFloat(i));
                else
                    EXPECT_EQ(f->AsString(), s.AsString(i));
            }
        }
        EXPECT_TRUE(listed.Eof());
        EXPECT_GT(rows, 0);
    }
}

// An entry that names its partner only by name ("BEETA AS" on entry 2)
// takes the ordinary partner of that name in capitals with the lowest id: not
// a sales agent of the name with a lower id, nor a later partner of it.
TEST_F(KmdSuite, AnInvoiceNamingItsPartnerByNameTakesTheFirstOrdinaryPartnerOfTheName)
{
    companySql(QStringLiteral("INSERT INTO PARTNER (PART_ID, NIMI, REGNR, ISIKU_TYYP, TYYP_KOOD) VALUES (-5, "
                              "'Beeta AS', '1', 0, 2)"));
    companySql(QStringLiteral("INSERT INTO PARTNER (PART_ID, NIMI, REGNR, ISIKU_TYYP, TYYP_KOOD) VALUES (50, "
                              "'beeta as', '2', 0, 1)"));
    auto w = openWindow(2018, 3, false);
    companySql(QStringLiteral("DELETE FROM PARTNER WHERE PART_ID IN (-5, 50)"));
    w->tamMyygid->setFiltered(false);
    ASSERT_TRUE(w->tamMyygid->Locate(QStringLiteral("KANDE_NR"), 2));
    EXPECT_EQ(
        w->tamMyygid->FieldByName(QStringLiteral("KANDE_PART_NIMI"))->AsString(), QStringLiteral("BEETA AS"));
    EXPECT_EQ(w->tamMyygid->FieldByName(QStringLiteral("PART_ID"))->AsInteger(), 2);
}

TEST_F(KmdSuite, TheWindowNamesThePeriodAndTheThresholdFromTheChartsParameter)
{
    auto w = openWindow(2018, 3, true);
    EXPECT_EQ(w->Caption(), "KMD 03/2018");
    ASSERT_EQ(w->lbAruParams->count(), 2);
    EXPECT_EQ(w->lbAruParams->item(0)->text(), "Periood: 01.03.2018 - 31.03.2018");
    EXPECT_EQ(w->lbAruParams->item(1)->text(), "INF: alates 1000 EUR");

    // A higher threshold of the chart drops Beeta's 1384.50 of March.
    setThresholdParam(QStringLiteral("1500"));
    auto higher = openWindow(2018, 3, true);
    EXPECT_EQ(higher->lbAruParams->item(1)->text(), "INF: alates 1500 EUR");
    EXPECT_EQ(partnerNames(*higher), QStringList({ "Alfa OÜ", "Delta OÜ", "Mari Maasikas" }));
    setThresholdParam(QStringLiteral("palju"));
    auto fallback = openWindow(2018, 3, true);
    EXPECT_EQ(fallback->lbAruParams->item(1)->text(), "INF: alates 1000 EUR");
    setThresholdParam(QString());
}

TEST_F(KmdSuite, TheMainPartHoldsEachLinesValueAndLeavesUnfoundOnesEmpty)
{
    auto w = openWindow(2018, 3, true, kmdtest::FaultyType);
    db::MemTable &main = *w->tamPohiOsa;
    QStringList shown;
    for (main.First(); !main.Eof(); main.Next())
        shown << main.FieldByName(QStringLiteral("ROW_SYMBOL"))->AsString() + QLatin1Char('=')
                + (main.FieldByName(QStringLiteral("SUMMA"))->IsNull()
                        ? QStringLiteral("-")
                        : QString::number(main.FieldByName(QStringLiteral("SUMMA"))->AsFloat()));
    EXPECT_EQ(shown, QStringList({ "transactions20=1234.5", "importVat=-", "exportZeroVat=-" }));
    // The grid names each line by its line on the form, not by the file's element.
    QStringList lines;
    for (main.First(); !main.Eof(); main.Next())
        lines << main.FieldByName(QStringLiteral("ROW_SYMBOL"))->Text();
    EXPECT_EQ(lines, QStringList({ "1", "5.1", "3.2" }));
    EXPECT_EQ(main.FieldByName(QStringLiteral("ROW_SYMBOL"))->DisplayLabel, QStringLiteral("Rida"));
    EXPECT_EQ(KmdPohiOsaLine(QStringLiteral("numberOfCarsPartial")), QStringLiteral("5.4 arv"));
    EXPECT_EQ(KmdPohiOsaLine(QStringLiteral("omaRida")), QStringLiteral("omaRida"));
    // The cache was the window's for the fill alone.
    EXPECT_EQ(KujuAruCache(), nullptr);

    // A statement that is not there: the window says which line failed and
    // still opens, the line without a value.
    script().clearShown();
    auto missing = openWindow(2018, 3, true, kmdtest::MissingStatementType);
    ASSERT_EQ(script().messages().size(), 1u);
    EXPECT_EQ(script().messages()[0].title, "Viga");
    EXPECT_TRUE(script().messages()[0].text.contains(QStringLiteral("5.1: ")))
        << script().messages()[0].text.toStdString();
    EXPECT_EQ(missing->MissingPohiOsaLines(), QStringList({ "5.1 - Impordi käibemaks" }));
    EXPECT_EQ(partnerNames(*missing).size(), 4);
    EXPECT_EQ(KujuAruCache(), nullptr);

    // A form the window cannot find leaves the main part empty; the annex stays.
    auto unknown = openWindow(2018, 3, true, 999);
    EXPECT_TRUE(unknown->tamPohiOsa->IsEmpty());
    EXPECT_EQ(partnerNames(*unknown).size(), 4);
}

TEST_F(KmdSuite, ThePartnerCheckStopsTheSaveAtTheFirstFailingAnnexPartner)
{
    const struct {
        int month;
        const char *message;
    } cases[] = {
        { 1, "Partneri isikutüüp määramata" },
        { 2, "Partneri reg.nr puudub" },
        { 5, "Partner puudub" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        auto w = openWindow(2018, c.month, false);
        script().clearShown();
        const QString file = tempDir.filePath(QStringLiteral("check.xml"));
        EXPECT_FALSE(w->SaveXml(file, true, true, true));
        EXPECT_EQ(script().texts(), QStringList({ QString::fromUtf8(c.message) }));
        EXPECT_FALSE(QFile::exists(file));
    }
    // March has a natural person without a registry code: no obstacle.
    auto march = openWindow(2018, 3, false);
    EXPECT_TRUE(march->CheckPartners());
}

TEST_F(KmdSuite, TheExportTakesTheOpenListAndADoubleClickOpensTheEntry)
{
    auto w = openWindow(2018, 3, false);
    const struct {
        QWidget *page;
        db::DataSet *detail;
    } pages[] = { { w->tabMyygid, w->tamMyygid.get() }, { w->tabOstud, w->tamOstud.get() } };
    for (const auto &p : pages) {
        w->pcDetailPages->setCurrentWidget(p.page);
        testsupport::TxtExportRecorder exporter;
        ASSERT_TRUE(w->PrepareExport(exporter));
        EXPECT_EQ(exporter.dataSets, QList<db::DataSet *>({ p.detail, w->tamAruanne.get() }));
        EXPECT_TRUE(exporter.ResetAfterExport);
    }

    QList<int> opened;
    desktop::SetEntryOpener([&opened](int headId) { opened << headId; });
    ASSERT_TRUE(locatePartner(*w, QStringLiteral("Delta OÜ")));
    w->tamOstud->setRecNo(1);
    w->DBGrid2DblClick(w->DBGrid3);
    desktop::SetEntryOpener(nullptr);
    EXPECT_EQ(opened, QList<int>({ 12 }));
}

} // namespace kmdinftest
