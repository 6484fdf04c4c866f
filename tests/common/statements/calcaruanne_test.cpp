/*
 * Tests the calculated statement from its value containers up to a whole run. The first tests
 * address values by name and index, round them and format them; the next ones set the run
 * parameters by hand and read column and header texts. ScriptedAruanne then replaces the journal
 * pass and the sum computation, so that Calculate can be driven into chosen errors without a
 * database. The last suite uses a company database to look up the names of single contracts,
 * projects and objects, and checks who ends the transaction.
 */
#include "common/dbcore/maindata.h"
#include "common/shell/evaluator.h"
#include "common/shell/vektor.h"
#include "common/statements/calcaruanne.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <gtest/gtest.h>

namespace calcaruanne_test
{

// The thousands separator in the expected texts is a no-break space, which an ordinary blank would
// not match.
const QString Nbsp = QString(QChar(0x00A0));

// The texts fill the sums from Sum(1) upwards, and an empty entry leaves its sum blank: a list
// with texts in places 1 and 7 sets Sum1 and Sum7. The returned row is the one inserted, so tests
// go on changing it inside the statement.
TCalcAruMasterRida *AddRow(
    TCalcAruanne &aru, qint32 nr, const QString &text, std::initializer_list<QString> sums = {})
{
    auto *row = static_cast<TCalcAruMasterRida *>(aru.CreateRow());
    row->ReaNr = nr;
    row->ReaString = text;
    int i = 1;
    for (const QString &s : sums)
        row->Sum(i++) = s;
    aru.InsertRow(row);
    return row;
}

// Turns an expected EAppError into a text that can be compared. Other exceptions pass through and
// fail the test, and a call that raises nothing gives a text that matches no expected message.
QString ErrorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const EAppError &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

TEST(CalcContainer, NamesAndIndexesOfValues)
{
    // Entry 0 is an empty placeholder, so that the names count from 1.
    ASSERT_EQ(CalcValueNames().size(), CalcValueCount + 1);
    EXPECT_TRUE(CalcValueNames()[0].isEmpty());
    ASSERT_EQ(CalcValueCaptions().size(), 18);
    struct Case {
        const char *name;
        int index;
    };
    // The sign tells the two kinds of value apart: journal values have negative indexes and sums
    // positive ones. LoppsaldoBPK, the third name, is -3, while Sum15 is 15.
    for (const Case &c :
        { Case { "AlgsaldoBPK", -1 }, Case { "LoppsaldoBPK", -3 }, Case { "VPLoppSaldoVal", -18 },
            Case { "DEnneBPK", -19 }, Case { "KVPerVal", -42 }, Case { "Sum1", 1 }, Case { "Sum15", 15 } })
        EXPECT_EQ(TCalcContainer::ValueIndexOf(QString::fromUtf8(c.name)), c.index) << c.name;
    // Captions count from 0, unlike names: caption 2 belongs to index -3. They carry the Estonian
    // letters and are not accepted as names, as the bad names below show.
    EXPECT_EQ(CalcValueCaptions()[2], QStringLiteral("LõppsaldoBPK"));

    // Names must match exactly, including case, and sums run from Sum1 to Sum15 without a leading
    // zero.
    for (const char *bad : { "algsaldoBPK", "LõppsaldoBPK", "Sum0", "Sum16", "Sum03", "Sum", "" })
        EXPECT_EQ(ErrorOf([&] { TCalcContainer::ValueIndexOf(QString::fromUtf8(bad)); }),
            QStringLiteral("Tundmatu summa: ") + QString::fromUtf8(bad))
            << bad;
}

TEST(CalcContainer, ValuesByNameAndIndex)
{
    TCalcMasterContainer master;
    master.SetRoundingMode(CalcRoundNone);
    // Sums counts from 0 and Journal from 1. Sums[2] is therefore read with index 3, and
    // Journal(3) with index -3.
    master.Sums[2] = 123.456;
    master.Journal(3) = 7.5;
    master.Journal(42) = -1;
    // A sum name gives the number of the sum, which indexes the sum itself.
    EXPECT_EQ(master.GetValue(QStringLiteral("Sum3")), 3);
    EXPECT_EQ(master.GetValue(3), 123.456);
    EXPECT_EQ(master.GetValue(QStringLiteral("LoppsaldoBPK")), 7.5);
    EXPECT_EQ(master.GetValue(-42), -1);

    // The base container has journal values but no sums, so a sum name or a positive index is an
    // error here although the master container accepts it.
    TCalcContainer plain;
    plain.Journal(1) = 2;
    EXPECT_EQ(plain.GetValue(QStringLiteral("AlgsaldoBPK")), 2);
    EXPECT_EQ(
        ErrorOf([&] { plain.GetValue(QStringLiteral("Sum1")); }), QStringLiteral("Tundmatu summa: Sum1"));
    EXPECT_EQ(
        ErrorOf([&] { plain.GetValue(QStringLiteral("Summa")); }), QStringLiteral("Tundmatu summa: Summa"));
    for (int index : { 0, -43, 1 })
        EXPECT_EQ(ErrorOf([&] { plain.GetValue(index); }),
            QStringLiteral("Tundmatu summa indeks: ") + QString::number(index));
    // Both ends of the range are tried: the master container takes -42 to -1 and 1 to 15, and 0
    // belongs to neither kind.
    for (int index : { 0, -43, 16 })
        EXPECT_EQ(ErrorOf([&] { master.GetValue(index); }),
            QStringLiteral("Tundmatu summa indeks: ") + QString::number(index));
}

TEST(CalcContainer, RoundingModesGoHalfAwayFromZero)
{
    struct Case {
        int mode;
        double value;
        double expected;
    };
    // Each half is tried with both signs, because plain rounding upwards would turn -2.5 into -2
    // instead of -3. The halves are exact in binary, so no representation error decides the
    // result. An unknown mode such as 7 leaves the value unrounded.
    for (const Case &c : { Case { CalcRoundCents, 0.125, 0.13 }, Case { CalcRoundCents, -0.125, -0.13 },
             Case { CalcRoundUnits, 2.5, 3 }, Case { CalcRoundUnits, -2.5, -3 },
             Case { CalcRoundThousands, 1500, 2000 }, Case { CalcRoundThousands, -1500, -2000 },
             Case { CalcRoundNone, 0.125, 0.125 }, Case { 7, -2.5, -2.5 } }) {
        TCalcMasterContainer c1;
        c1.SetRoundingMode(c.mode);
        c1.Journal(5) = c.value;
        c1.Sums[0] = c.value;
        // Journal(5) and Sums[0] hold the same number, so the two reads prove that journal values
        // and sums share one rounding.
        EXPECT_EQ(c1.GetValue(-5), c.expected) << c.mode << " " << c.value;
        EXPECT_EQ(c1.GetValue(1), c.expected) << c.mode << " " << c.value;
    }
}

TEST(CalcContainer, FormattedValuesFollowTheFormatIndex)
{
    rtl::FormatSettingsGuard guard;
    TCalcContainer c;
    c.SetRoundingMode(CalcRoundNone);
    c.Journal(1) = 1234567.891;
    // Format 0 shows two decimals, so 1234567.891 ends in 567,89; formats 1 and 2 drop the
    // decimals and round it to 568.
    c.FormatIndex = 0;
    EXPECT_EQ(c.GetFormattedValue(-1), QStringLiteral("1") + Nbsp + "234" + Nbsp + "567,89");
    // Precision "1 000" shows units without decimals: values are not scaled.
    for (int format : { 1, 2 }) {
        c.FormatIndex = format;
        EXPECT_EQ(c.GetFormattedValue(QStringLiteral("AlgsaldoBPK")),
            QStringLiteral("1") + Nbsp + "234" + Nbsp + "568");
    }
}

// A statement whose rows with ReaNr above 100 are hidden.
class HidingAruanne : public TCalcAruanne
{
public:
    // Replaces the usual visibility rule, so the column count can be tested without sums or
    // hide-if expressions.
    bool IsRowIncluded(int index) const override { return CalcRow(index)->ReaNr <= 100; }
};

TEST(CalcAruanne, ColumnCountCountsVisibleSumTexts)
{
    HidingAruanne aru;
    AddRow(aru, 10, QStringLiteral("Raha"));
    // With no sum text the number and text columns remain.
    EXPECT_EQ(aru.GetColumnCount(), 2);
    AddRow(aru, 20, QStringLiteral("Pank"),
        { QStringLiteral("LoppsaldoBPK"), {}, {}, {}, {}, {}, QStringLiteral("Sum1") });
    auto *blank = AddRow(aru, 30, QStringLiteral("Tühi"));
    blank->Sum(12) = QStringLiteral("   ");
    auto *hidden = AddRow(aru, 200, QStringLiteral("Peidus"));
    hidden->Sum(14) = QStringLiteral("Sum1");
    // The rightmost visible text is Sum7, which gives 2 + 7 = 9. The blank text in Sum12 would
    // have made it 14, and the hidden row's Sum14 would have made it 16.
    EXPECT_EQ(aru.GetColumnCount(), 9);
    EXPECT_TRUE(aru.GetColumnTitle(3, true).isEmpty());
}

// Fills the run parameters directly, so texts that depend on the period can be read without
// calling Calculate.
class RunAruanne : public ::testing::Test
{
protected:
    void SetUp() override
    {
        aru.AruNimi = QStringLiteral("Bilanss");
        aru.Run.PerAlgus = rtl::toDateTime(QDate(2025, 1, 1));
        aru.Run.PerLopp = rtl::toDateTime(QDate(2025, 12, 31));
        aru.Run.VPerAlgus = rtl::toDateTime(QDate(2024, 1, 1));
        aru.Run.VPerLopp = rtl::toDateTime(QDate(2024, 12, 31));
    }
    rtl::FormatSettingsGuard guard;
    TCalcAruanne aru;
};

TEST_F(RunAruanne, MasterRowColumnsAndLabelMacros)
{
    // Column 0 is the row number and column 1 its text, so Sum n stands in column n + 1. A sum
    // text whose first character after blanks is an apostrophe is a label: the blanks go, the
    // apostrophe stays, and each occurrence of a date macro is replaced.
    auto *row = AddRow(aru, 40, QStringLiteral("Kassa"),
        { QStringLiteral("LoppsaldoBPK"), QString(), QStringLiteral("  "),
            QStringLiteral("  'Seis <#PER_LOPP#> / <#PER_LOPP#>"),
            QStringLiteral("'<#PER_ALG#>-<#V_PER_ALG#>-<#V_PER_LOPP#>") });
    row->Container.SetRoundingMode(CalcRoundNone);
    row->Container.Sums[0] = 1500.5;
    EXPECT_EQ(row->GetColumnText(0), QStringLiteral("40"));
    EXPECT_EQ(row->GetColumnText(1), QStringLiteral("Kassa"));
    EXPECT_EQ(row->GetColumnText(2), QStringLiteral("1") + Nbsp + "500,50");
    // A sum without a formula shows nothing rather than a zero amount.
    EXPECT_EQ(row->GetColumnText(3), QString());
    EXPECT_EQ(row->GetColumnText(4), QString());
    EXPECT_EQ(row->GetColumnText(5), QStringLiteral("'Seis 31.12.2025 / 31.12.2025"));
    EXPECT_EQ(row->GetColumnText(6), QStringLiteral("'01.01.2025-01.01.2024-31.12.2024"));
    row->Container.FormatIndex = 2;
    EXPECT_EQ(row->GetColumnText(2), QStringLiteral("1") + Nbsp + "501");
    // Without a comparison period its dates are empty, not the zero date.
    aru.Run.VPerAlgus = 0;
    aru.Run.VPerLopp = 0;
    EXPECT_EQ(row->GetColumnText(6), QStringLiteral("'01.01.2025--"));
}

TEST_F(RunAruanne, DetailColumnSets)
{
    auto *row = AddRow(aru, 10, QStringLiteral("Ostjad"));
    // The row's grouping is handed on to its detail rows, where it is read back below as
    // GroupKind.
    row->GRAlus = 3;
    struct Case {
        bool valuuta, vp;
        int count;
        int column; // a column to check, with its caption and name
        const char *caption;
        const char *name;
    };
    // The basic set has 8 columns. Currency adds 3 and comparison 6, while both together give 20
    // rather than 17, because the comparison then gets its own 3 currency columns.
    for (const Case &c : { Case { false, false, 8, 7, "LõppsaldoTPK", "LoppsaldoTPK" },
             Case { true, false, 11, 10, "LõppsaldoVal", "LoppsaldoVal" },
             Case { false, true, 14, 13, "VPLõppSaldoTPK", "VPLoppSaldoTPK" },
             Case { true, true, 20, 11, "VPAlgSaldoBPK", "VPAlgSaldoBPK" },
             Case { true, true, 20, 19, "VPLõppSaldoVal", "VPLoppSaldoVal" } }) {
        aru.Run.ValuutaDet = c.valuuta;
        aru.Run.VPDet = c.vp;
        EXPECT_EQ(row->GetColumnCount(), c.count);
        EXPECT_EQ(row->GetColumnTitle(c.column, true), QString::fromUtf8(c.caption));
        EXPECT_EQ(row->GetColumnTitle(c.column, false), QString::fromUtf8(c.name));
        // Titles end at the column before the count, and column 0 has none.
        EXPECT_TRUE(row->GetColumnTitle(c.count, true).isEmpty());
        EXPECT_TRUE(row->GetColumnTitle(0, true).isEmpty());
        EXPECT_EQ(row->GetColumnTitle(1, false), QStringLiteral("Ostjad"));
    }

    // The loop has left both flags on, which the check of column 17 below depends on.
    auto *first = static_cast<TCalcAruRida *>(row->CreateDetailRow());
    auto *second = static_cast<TCalcAruRida *>(row->CreateDetailRow());
    row->InsertRow(first);
    row->InsertRow(second);
    EXPECT_EQ(second->Container.GroupKind, 3);
    EXPECT_EQ(second->Container.GetRoundingMode(), CalcRoundCents);
    EXPECT_EQ(second->Aruanne(), &aru);
    second->Container.GroupName = QStringLiteral("Mets OÜ");
    // Detail rows round to cents with halves away from zero, so 10.125 is shown as 10,13.
    second->Container.Journal(1) = 10.125;
    second->Container.Journal(16) = 2;
    EXPECT_EQ(second->GetColumnText(0), QStringLiteral("1"));
    EXPECT_EQ(second->GetColumnText(1), QStringLiteral("Mets OÜ"));
    EXPECT_EQ(second->GetColumnText(2), QStringLiteral("10,13"));
    // With both flags the comparison currency values come last.
    EXPECT_EQ(second->GetColumnText(17), QStringLiteral("2,00"));
    EXPECT_EQ(second->GetColumnText(20), QString());
}

TEST_F(RunAruanne, HeaderTexts)
{
    auto *row = AddRow(aru, 10, QStringLiteral("Raha"));
    aru.Run.EsitusValuuta = QStringLiteral("EUR");
    EXPECT_EQ(row->GetPeriood(), QStringLiteral("Periood: 01.01.2025 kuni 31.12.2025"));
    // The comparison dates are already set, but the text stays empty until the comparison itself
    // is switched on.
    EXPECT_EQ(aru.GetVPeriood(), QString());
    aru.Run.Vordlus = true;
    EXPECT_EQ(row->GetVPeriood(), QStringLiteral("Võrdlusperiood: 01.01.2024 kuni 31.12.2024"));
    // While the title is empty, the name of the statement stands in for it.
    EXPECT_EQ(row->GetAruTitle(), QStringLiteral("Bilanss"));
    aru.AruTiitel = QStringLiteral("Bilanss 2025");
    EXPECT_EQ(row->GetAruTitle(), QStringLiteral("Bilanss 2025"));
    EXPECT_EQ(row->GetEsitusValuutaText(), QStringLiteral("Esitusvaluuta: EUR"));
    aru.DetRidadeExpSummad = QStringLiteral("1;3");
    EXPECT_EQ(row->GetDetRidadeExpSummad(), QStringLiteral("1;3"));

    struct Case {
        const char *from, *until;
        bool onlyWithout;
        const char *name;
        const char *leping, *projekt, *objekt;
    };
    // The flag for rows without a value wins over bounds and name alike. Otherwise a known name
    // turns the lower bound into a single choice, such as "Leping: 5 : Rent", and without a name
    // the bounds given decide between from, until and both.
    for (const Case &c : {
             Case { "", "", false, "", "", "", "" },
             Case { "5", "", false, "", "Lepingud alates: 5", "Projektid alates: 5", "Objektid alates: 5" },
             Case { "5", "9", false, "", "Lepingud: 5 kuni 9", "Projektid: 5 kuni 9", "Objektid: 5 kuni 9" },
             Case { "", "9", false, "", "Lepingud kuni: 9", "Projektid kuni: 9", "Objektid kuni: 9" },
             Case { "5", "", false, "Rent", "Leping: 5 : Rent", "Projekt: 5 : Rent", "Objekt: 5 : Rent" },
             Case { "5", "9", true, "Rent", "Ainult määramata lepinguga", "Ainult määramata projektiga",
                 "Ainult määramata objektiga" },
         }) {
        const TCalcRange r { QString::fromUtf8(c.from), QString::fromUtf8(c.until), c.onlyWithout,
            QString::fromUtf8(c.name) };
        aru.Run.Leping = aru.Run.Projekt = aru.Run.Objekt = r;
        EXPECT_EQ(row->GetLeping(), QString::fromUtf8(c.leping));
        EXPECT_EQ(row->GetProjekt(), QString::fromUtf8(c.projekt));
        EXPECT_EQ(row->GetObjekt(), QString::fromUtf8(c.objekt));
    }
}

// Sums computed by a script of the test: sum n of row r is r's number times
// n, and one sum raises the error the test chose.
class ScriptedAruanne : public TCalcAruanne
{
public:
    std::function<void()> fail;
    int failRow = 0, failSum = 0;
    std::vector<TCalcAruMasterRida *> queried;
    // Two numbers for each row, format index and then rounding mode, as they stood when the
    // journal pass was called.
    QList<int> formats;

protected:
    void RunJournalPass(const QList<TCalcAruMasterRida *> &rows) override
    {
        for (TCalcAruMasterRida *row : rows) {
            queried.push_back(row);
            formats << row->Container.FormatIndex << row->Container.GetRoundingMode();
        }
    }
    double ComputeSum(TCalcAruMasterRida &row, int n) override
    {
        if (row.ReaNr == failRow && n == failSum) {
            // Sum 5 of the first row waits for this one.
            RecStack->Push(new TCalcSumRef { CalcRow(0), 5 });
            // The function throws in every case of the test, so the reference just pushed stays on
            // the stack and appears in the error report.
            fail();
        }
        return row.ReaNr * n;
    }
};

TEST(CalcAruanneRun, FormulaPassAndItsErrorReport)
{
    struct Case {
        std::function<void()> fail;
        QString detail; // the last line of the message
    };
    const TEvalExpError evalError(eeSyntaxError, 4, QStringLiteral("+)"));
    // The last line of the report depends on what was thrown: an evaluator error gives its text
    // and the faulty piece, an EAppError its own message, and an unknown exception adds no line.
    for (const Case &c : {
             Case { [&] { throw evalError; }, FormulaErrorText(evalError) + QStringLiteral(" : +)") },
             Case { [] { throw EAppError(QStringLiteral("Tundmatu summa: Summ")); },
                 QStringLiteral("Tundmatu summa: Summ") },
             Case { [] { throw 1; }, QString() },
         }) {
        ui::ScopedService<ui::ScriptedUiService> boxes;
        ScriptedAruanne aru;
        // The run's value 4 must replace this one. Row 10 has no setting of its own and takes the
        // 4, while row 20 keeps its 2.
        aru.AruKursiPaev = 3;
        AddRow(aru, 10, QStringLiteral("Raha"));
        auto *failing = AddRow(aru, 20, QStringLiteral("Pank"));
        auto *later = AddRow(aru, 30, QStringLiteral("Kassa"));
        failing->ReaKursiPaev = 2;
        // Computed earlier on demand: kept, not computed again.
        later->Container.Sums[0] = 99;
        later->Container.Computed[0] = true;
        aru.failRow = 20;
        aru.failSum = 2;
        aru.fail = c.fail;
        TCalcRunArgs args;
        args.Tapsus = 1;
        args.KursiPaev = 4;

        EXPECT_FALSE(aru.Calculate(args));

        ASSERT_EQ(aru.queried.size(), 3u);
        // The journal pass sees format 1, taken from Tapsus, and no rounding, so that sums are
        // built from exact amounts.
        EXPECT_EQ(aru.formats, (QList<int> { 1, CalcRoundNone, 1, CalcRoundNone, 1, CalcRoundNone }));
        EXPECT_EQ(aru.AruKursiPaev, 4);
        EXPECT_EQ(aru.CalcRow(0)->ReaKursiPaev, 4);
        EXPECT_EQ(failing->ReaKursiPaev, 2);
        ASSERT_EQ(boxes->messages().size(), 1u);
        EXPECT_EQ(boxes->last().title, QStringLiteral("Viga"));
        EXPECT_EQ(boxes->last().kind, ui::mtError);
        // The first line names the sum that failed, and the next one the reference left on the
        // stack.
        QString expected
            = QStringLiteral("Rea: 20\tPank summa: Sum2 arvutamisel tekkis viga:\n10\tRaha summa: Sum5");
        if (!c.detail.isEmpty()) expected += QLatin1Char('\n') + c.detail;
        EXPECT_EQ(boxes->last().text, expected);
        // Row 10 was finished before the error, and its Sum15 is 10 * 15 = 150.
        EXPECT_EQ(aru.CalcRow(0)->Container.Sums[14], 150);
        // Row 20 got its Sum1, 20 * 1, and failed at Sum2. That sum stays 0 and not computed, and
        // the pass ends there, so neither Sum3 nor the open sums of row 30 are filled.
        EXPECT_EQ(failing->Container.Sums[0], 20);
        EXPECT_EQ(failing->Container.Sums[1], 0);
        EXPECT_FALSE(failing->Container.Computed[1]);
        EXPECT_EQ(failing->Container.Sums[2], 0);
        EXPECT_EQ(later->Container.Sums[0], 99);
        EXPECT_EQ(later->Container.Sums[1], 0);
    }

    ui::ScopedService<ui::ScriptedUiService> boxes;
    ScriptedAruanne aru;
    AddRow(aru, 10, QStringLiteral("Raha"));
    auto *last = AddRow(aru, 20, QStringLiteral("Pank"));
    EXPECT_TRUE(aru.Calculate(TCalcRunArgs {}));
    EXPECT_TRUE(boxes->messages().empty());
    EXPECT_EQ(last->Container.Sums[14], 300);
    EXPECT_TRUE(last->Container.Computed[14]);
}

class CalcAruanneNames : public companytest::CompanySuite<CalcAruanneNames>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("CALC"), .file = QStringLiteral("calc.fdb") });
    }
};

TEST_F(CalcAruanneNames, SingleValueNamesAreLookedUpWithBoundKeys)
{
    companySql(QStringLiteral("insert into LEPING (LEPING_ID, NIMI) values (5, '  Rendileping ')"));
    companySql(QStringLiteral("insert into PROJEKT (PROJEKT_ID, NIMI) values (8, 'Ladu')"));
    // The key contains an apostrophe, doubled here for the SQL literal: the stored code is O'1.
    companySql(QStringLiteral("insert into OBJ_KLASS (OBJKL_KOOD, OBJKL_NIMI) values ('O''1', 'Kontor')"));
    rtl::FormatSettingsGuard guard;
    ui::ScopedService<ui::ScriptedUiService> boxes;
    db::Transaction tr(&dm->dbFirma);
    tr.Params = db::ReadCommittedWait();
    db::SqlStatement q(&tr);

    struct Case {
        TCalcRange leping, projekt, objekt;
        const char *lepingText, *projektText, *objektText;
    };
    const auto range = [](const char *from, const char *until, bool onlyWithout = false) {
        return TCalcRange { QString::fromUtf8(from), QString::fromUtf8(until), onlyWithout, QString() };
    };
    // A name is looked up only for a lower bound alone, with blanks around the key ignored. Key 7
    // has no row, 8x is no number and the last object key holds quotes, so these keep the plain
    // range text and raise no error.
    for (const Case &c : {
             Case { range(" 5 ", ""), range("7", ""), range("O'1 ", ""), "Leping: 5 : Rendileping",
                 "Projektid alates: 7", "Objekt: O'1 : Kontor" },
             // A range, a key that is no number, and one without any row.
             Case { range("5", " 6"), range("8x", ""), range("X' or ''=' -- longer than any code", ""),
                 "Lepingud: 5 kuni 6", "Projektid alates: 8x",
                 "Objektid alates: X' or ''=' -- longer than any code" },
             Case { range("5", "", true), range("8", ""), range("", "O'1", true),
                 "Ainult määramata lepinguga", "Projekt: 8 : Ladu", "Ainult määramata objektiga" },
         }) {
        TCalcAruanne aru;
        TCalcRunArgs args;
        args.Query = &q;
        args.Leping = c.leping;
        args.Projekt = c.projekt;
        args.Objekt = c.objekt;
        // A name left over in the arguments must not reach the texts, since the run looks names up
        // afresh.
        args.Leping.Nimi = QStringLiteral("vana");
        ASSERT_TRUE(aru.Calculate(args));
        EXPECT_FALSE(tr.InTransaction());
        EXPECT_EQ(aru.GetLeping(), QString::fromUtf8(c.lepingText));
        EXPECT_EQ(aru.GetProjekt(), QString::fromUtf8(c.projektText));
        EXPECT_EQ(aru.GetObjekt(), QString::fromUtf8(c.objektText));
        // Asking only for rows without a value empties the bounds that came with it: here O'1 for
        // the object and 5 for the contract. In the case list a flagged object comes with a
        // flagged contract, so both can be checked.
        if (c.objekt.AinultMaaramata) {
            EXPECT_TRUE(aru.Run.Objekt.Kuni.isEmpty());
            EXPECT_TRUE(aru.Run.Leping.Alates.isEmpty());
        }
    }

    // A transaction the caller started stays his.
    tr.StartTransaction();
    TCalcAruanne aru;
    TCalcRunArgs args;
    args.Query = &q;
    args.Leping.Alates = QStringLiteral("5");
    ASSERT_TRUE(aru.Calculate(args));
    EXPECT_TRUE(tr.InTransaction());
    // The query must be closed even though the caller's transaction stays open.
    EXPECT_FALSE(q.Open());
    EXPECT_EQ(aru.Run.Leping.Nimi, QStringLiteral("Rendileping"));
    tr.Commit();
}

} // namespace calcaruanne_test
