// The supervisor's reports of a leasing institution: which mapping rows and
// types they take, what refuses a file, and the files compared whole with
// the expected ones.
#include "common/declarations/fireports.h"
#include "common/declarations/fireportswin.h"

#include "common/shell/helperfun.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/testsupport.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace fireportstest
{
namespace
{

using namespace fireports;

// A missing fixture gives a text naming its path instead of failing here, so the comparison in the
// calling test fails and shows which file was sought.
QString expectedFile(const char *name)
{
    QFile file(testsupport::sourceDir() + QStringLiteral("/tests/common/declarations/fixtures/")
        + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("missing fixture ") + file.fileName();
    return QString::fromUtf8(file.readAll());
}

// Every account parameter filled, so that a test can blank one and know that it alone causes the
// refusal.
TFiParams allParams()
{
    TFiParams p;
    p.lepingujaagid = QStringLiteral("1100");
    p.laenuAndmineRvkl = QStringLiteral("L1");
    p.pohiosaYleAja = QStringLiteral("1110");
    p.intressidYleAja = QStringLiteral("1120");
    p.sissenoudmisKontod = QStringLiteral("1130");
    p.mahakandmineKontod = QStringLiteral("1140");
    return p;
}

TFiSender sender()
{
    return { QStringLiteral("12345678"), QStringLiteral("Mari Maasikas"), QStringLiteral("mari@liising.ee"),
        QStringLiteral("5550101") };
}

// A fixed moment passed in instead of the clock, so that files compared whole come out the same on
// each run.
const QDateTime kNow(QDate(2016, 1, 20), QTime(9, 5, 7));

} // namespace

TEST(FiReportQueries, AnEmptyAccountParameterIsRefusedByName)
{
    // Without an account condition every journal row of the contract would
    // count as a balance, a debt or a write-off.
    const struct {
        // A pointer to member lets the loop blank one field of a fresh, full set each time, paired
        // with the name the user must see in the message.
        QString TFiParams::*member;
        const char *name;
    } cases[]
        = { { &TFiParams::lepingujaagid, "LEPINGUJAAGID" }, { &TFiParams::pohiosaYleAja, "POHIOSA_YLE_AJA" },
              { &TFiParams::intressidYleAja, "INTRESSID_YLE_AJA" },
              { &TFiParams::sissenoudmisKontod, "FI_SISSENOUDMISKULUD_KONTOD" },
              { &TFiParams::mahakandmineKontod, "LAENU_MAHAKANDMINE_KONTOD" } };
    for (const auto &c : cases) {
        TFiParams p = allParams();
        // Blanks alone count as empty.
        p.*c.member = QStringLiteral("  ");
        try {
            BuildFiQueries(p, QStringLiteral("EUR"));
            // Reached when nothing was thrown; without it an accepted empty parameter would pass
            // unnoticed.
            ADD_FAILURE() << c.name << " empty was accepted";
        } catch (const EAppError &e) {
            EXPECT_EQ(e.message(),
                QStringLiteral("VIGA: Parameeter '%1' väärtustamata").arg(QLatin1String(c.name)));
        }
    }
    // The cash-flow filter only narrows the turnover; it may be empty.
    TFiParams p = allParams();
    p.laenuAndmineRvkl.clear();
    EXPECT_NO_THROW(BuildFiQueries(p, QStringLiteral("EUR")));
}

TEST(FiReportQueries, DirectionsOutsideTheFourFallBack)
{
    // The first argument is the setting and the second the fallback. Case does not matter, so
    // "d-k" is taken as D-K, while an unknown or empty setting gives the fallback.
    EXPECT_EQ(FiDirection(QStringLiteral("d-k"), QStringLiteral("K")), QStringLiteral("D-K"));
    EXPECT_EQ(FiDirection(QStringLiteral("X"), QStringLiteral("K")), QStringLiteral("K"));
    EXPECT_EQ(FiDirection(QString(), QStringLiteral("K-D")), QStringLiteral("K-D"));
}

TEST(FiReportQueries, OverdueRowsAreThoseDueBeforeTheLimitDay)
{
    TFiJournalSum s;
    s.direction = QStringLiteral("D");
    s.overdueDays = 90;
    s.accountFilter = QStringLiteral("1110");
    const QString sql = FiJournalSumSql(s, QStringLiteral("EUR"));
    // The comparison is strict. For a period ending 31.03.2026 the limit day is 31.12.2025: a row
    // due that day is left out and one due on 30.12.2025 counts.
    EXPECT_TRUE(sql.contains(QStringLiteral("KR.RES_KUUP < CAST(:PER_LOPP AS DATE) - 90")))
        << sql.toStdString();
    // Zero days means no condition on the due date at all, not "due before the period end".
    s.overdueDays = 0;
    EXPECT_FALSE(FiJournalSumSql(s, QStringLiteral("EUR")).contains(QStringLiteral("RES_KUUP")));
}

TEST(FiStatementRows, TheTypeInUseOnThePeriodEndIsTaken)
{
    const QDate end(2015, 12, 31);
    // Id, code, first day and last day, where an empty date leaves that side open. FindFiType
    // returns a position in this list, not the id, so the expected 2 is the row with id 3.
    const std::vector<TFiTypeSource> types = {
        { 1, QStringLiteral("6102"), {}, {} },
        { 2, QStringLiteral("6101"), {}, QDate(2015, 12, 30) }, // ended the day before
        { 3, QStringLiteral("6101"), end, {} }, // starts on the period end
        { 4, QStringLiteral("6101"), {}, {} },
    };
    // Both end days are inclusive. The open row at position 3 also fits on either date, yet the
    // earlier fitting row is returned; -1 means that no row of the code fits.
    EXPECT_EQ(FindFiType(types, QStringLiteral("6101"), end), 2);
    EXPECT_EQ(FindFiType(types, QStringLiteral("6101"), QDate(2015, 12, 30)), 1);
    EXPECT_EQ(FindFiType(types, QStringLiteral("6103"), end), -1);
}

TEST(FiStatementRows, CompanyFormulaWinsUnlessBlankAndAMissingValueStaysEmpty)
{
    // Code, name, general formula and the company's own formula. A1 has both, A2 a blank company
    // formula, A3 a formula that finds nothing and A4 none.
    const std::vector<TFiRowSource> rows = {
        { QStringLiteral("A1"), QStringLiteral("Raha"), QStringLiteral("Yld1:R1:Sum1"),
            QStringLiteral("Oma7:R2:Sum1") },
        { QStringLiteral("A2"), QStringLiteral("Nõuded"), QStringLiteral("Yld1:R3:Sum1"),
            QStringLiteral("   ") },
        { QStringLiteral("A3"), QStringLiteral("Muu"), QStringLiteral("Yld1:R9:Sum1"), QString() },
        { QStringLiteral("A4"), QStringLiteral("Tühi"), QString(), QString() },
    };
    QStringList asked;
    // Returns 100 for the first formula asked, 200 for the second and so on, so the sums show
    // which call filled which row. For A3 it returns 300 with found set to false, and that 300
    // must not reach the row.
    const auto rowsOut = FillFiStatement(rows, [&](const QString &formula, bool &found) {
        asked << formula;
        found = formula != QLatin1String("Yld1:R9:Sum1");
        return 100.0 * asked.size();
    });
    // A4 is missing here: a row without a formula is never looked up.
    EXPECT_EQ(asked,
        QStringList({ QStringLiteral("Oma7:R2:Sum1"), QStringLiteral("Yld1:R3:Sum1"),
            QStringLiteral("Yld1:R9:Sum1") }));
    ASSERT_EQ(rowsOut.size(), 4u);
    EXPECT_EQ(rowsOut[0].summa, 100.0);
    EXPECT_EQ(rowsOut[1].summa, 200.0);
    EXPECT_FALSE(rowsOut[2].summa.has_value());
    EXPECT_FALSE(rowsOut[3].summa.has_value());

    // The window shows the rows; the file is refused with each of them named.
    try {
        FiStatementXml(QStringLiteral("6101"), QDate(2015, 12, 31), sender(), kNow, rowsOut);
        ADD_FAILURE() << "a file with unresolved rows was written";
    } catch (const EAppError &e) {
        // Each unresolved row is named by its code with the formula in brackets, which stay empty
        // for A4. A1 has a value and must not be mentioned.
        EXPECT_TRUE(e.message().contains(QStringLiteral("A3 (Yld1:R9:Sum1)"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("A4 ()"))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("A1"))) << e.message().toStdString();
    }
}

TEST(FiReportFiles, NamesCarryThePeriodStartForTurnoverReports)
{
    const QDate start(2015, 1, 1), end(2015, 12, 31);
    const struct {
        const char *code;
        const char *name;
    } cases[]
        = { { "6101", "ABC-2015-12-31-FI-6101.xml" }, { "6102", "ABC-2015-01-01-2015-12-31-FI-6102.xml" },
              { "6103", "ABC-2015-01-01-2015-12-31-FI-6103.xml" }, { "6104", "ABC-2015-12-31-FI-6104.xml" },
              { "6105", "ABC-2015-12-31-FI-6105.xml" }, { "6106", "ABC-2015-01-01-2015-12-31-FI-6106.xml" } };
    // The blanks after the company code must not get into the file name.
    for (const auto &c : cases)
        EXPECT_EQ(FiReportFileName(QStringLiteral("ABC  "), QLatin1String(c.code), start, end),
            QLatin1String(c.name));
}

TEST(FiReportFiles, TheBalanceSheetIsTheExpectedFile)
{
    // The rows carry the awkward cases: a code with a trailing blank, a negative sum and one of
    // half a cent. FiReportSave uses the same rows against the same fixture file, so a change here
    // has to be made there as well.
    std::vector<TFiStatementRow> rows(3);
    rows[0] = { QStringLiteral("A.1 "), QStringLiteral("Raha"), QStringLiteral("Yld1:R1:Sum1"), 1234.5 };
    rows[1] = { QStringLiteral("A.2"), QStringLiteral("Nõuded"), QStringLiteral("Yld1:R2:Sum1"), -3.0 };
    rows[2] = { QStringLiteral("A.3"), QStringLiteral("Muu"), QStringLiteral("Yld1:R3:Sum1"), 0.005 };
    const IXMLDocument doc
        = FiStatementXml(QStringLiteral("6101"), QDate(2015, 12, 31), sender(), kNow, rows);
    EXPECT_EQ(QString::fromUtf8(doc->SaveToXML()), expectedFile("fi-6101.xml"));
}

TEST(FiReportFiles, TheTurnoverReportIsTheExpectedFile)
{
    // Rates are fixed-point columns written with all their decimals; an empty
    // ratio (a schedule with a single date) is written as 0.
    TFiTable table;
    table.columns
        = { QStringLiteral("LEPINGU_TYYP"), QStringLiteral("KATTESAAMISE_VIIS"), QStringLiteral("TAHTAEG"),
              QStringLiteral("INTRESSIMAAR"), QStringLiteral("KULUKUSE_MAAR"), QStringLiteral("KAIVE"),
              QStringLiteral("ARV"), QStringLiteral("TAGATISVARA_SUHE"), QStringLiteral("SISSETULEKU_SUHE") };
    // One entry per column, matched by position, as are the values of each row: 4 for rates and
    // the income ratio, 2 for the turnover and 0 for codes and counts.
    table.fixedDecimals = { 0, 0, 0, 4, 4, 2, 0, 0, 4 };
    // The QVariant() closing the first row is the empty ratio.
    table.rows
        = { { 1, 2, 1, 0.125, 0.1834, 1200.0, 3, 2, QVariant() }, { 2, 0, 2, 0.0, 0.2, 50.5, 1, 0, 0.35 } };
    const IXMLDocument doc = FiTableXml(QStringLiteral("6103"), QDate(2015, 12, 31), sender(), kNow, table);
    EXPECT_EQ(QString::fromUtf8(doc->SaveToXML()), expectedFile("fi-6103.xml"));
}

// The dialog shown unseen with a valid period; only the comparison dates vary.
struct FiDialogCase {
    const char *name;
    // Set by position in the cases: balance sheet, income statement, other reports, comparison
    // period.
    bool bilanss, kasum, muud, vordlus;
    const char *vpAlgus;
    bool accepted;
    // The exact texts of the message boxes expected; an empty list means that none may appear.
    QStringList boxes;
};

TEST(FiReportDialog, ChecksOnlyWhatTheChosenReportsUse)
{
    const FiDialogCase cases[] = {
        { "nothing chosen", false, false, false, true, "01.01.2014", false, { "Valige mida arvutada" } },
        { "other reports ignore a bad comparison", false, false, true, true, "32.01.2014", true, {} },
        { "unchecked comparison is not read", true, false, false, false, "32.01.2014", true, {} },
        { "statements read the comparison", false, true, false, true, "32.01.2014", false,
            { "32.01.2014 ei ole sobiv kuupäev" } },
    };
    for (const FiDialogCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so that the boxes of one are not counted in the next.
        ui::ScriptedScope boxes;
        TfmFI_Aru_Par d(nullptr);
        d.edPerAlg->setText(QStringLiteral("01.01.2015"));
        d.edPerLopp->setText(QStringLiteral("31.12.2015"));
        d.edVPAlg->setText(QLatin1String(c.vpAlgus));
        d.edVPLopp->setText(QStringLiteral("31.12.2014"));
        d.cbArvutaBilanss->setChecked(c.bilanss);
        d.cbArvutaKasumiaruanne->setChecked(c.kasum);
        d.cbArvutaMuud->setChecked(c.muud);
        d.cbVordlusPeriood->setChecked(c.vordlus);
        // setChecked() does not emit clicked(), so the handler is called by hand once all the
        // boxes are set.
        d.cbArvutaStatementClick();
        EXPECT_EQ(d.AcceptUnseen(), c.accepted);
        EXPECT_EQ(boxes->texts(), c.boxes);
    }
}

TEST(FiReportDialog, TheChoicesAreKeptAndRestoredToChecked)
{
    TfmFI_Aru_Par d(nullptr);
    d.cbArvutaMuud->setChecked(false);
    d.cbVordlusPeriood->setChecked(false);
    QStringList list;
    d.SaveParams(&list);
    // A second dialog does the loading, so the unchecked boxes can only have come from the list.
    // The balance sheet box, never touched, has to come back checked.
    TfmFI_Aru_Par again(nullptr);
    again.SaveCompList->LoadFromStrings(list);
    EXPECT_FALSE(again.cbArvutaMuud->isChecked());
    EXPECT_FALSE(again.cbVordlusPeriood->isChecked());
    EXPECT_TRUE(again.cbArvutaBilanss->isChecked());
    // Clearing puts the choices back to checked; it does not empty them.
    again.btPuhastaClick();
    EXPECT_TRUE(again.cbArvutaMuud->isChecked());
    EXPECT_TRUE(again.cbVordlusPeriood->isChecked());
}

class FiReportSave : public ::testing::Test
{
protected:
    // A full year with the other reports switched off, so the data needed is just what a test
    // hands over through SetStatements.
    FiReportSave()
    {
        window.Period.perAlgus = QDate(2015, 1, 1);
        window.Period.perLopp = QDate(2015, 12, 31);
        window.ArvutaMuud = false;
    }
    // Sorted by name, so that comparisons do not depend on the order the file system gives.
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }

    // Each test gets a new folder, which is deleted with its contents afterwards.
    QTemporaryDir folder;
    TfmFI_Aru_Liis window;
};

TEST_F(FiReportSave, OnlyTheChosenStatementIsWrittenAsShown)
{
    // With this off, the empty second list given to SetStatements is not written as a file of its
    // own.
    window.ArvutaKasumiaruanne = false;
    std::vector<TFiStatementRow> rows(3);
    rows[0] = { QStringLiteral("A.1 "), QStringLiteral("Raha"), QStringLiteral("Yld1:R1:Sum1"), 1234.5 };
    rows[1] = { QStringLiteral("A.2"), QStringLiteral("Nõuded"), QStringLiteral("Yld1:R2:Sum1"), -3.0 };
    rows[2] = { QStringLiteral("A.3"), QStringLiteral("Muu"), QStringLiteral("Yld1:R3:Sum1"), 0.005 };
    window.SetStatements(rows, {});
    // The names come back without the folder, which is why the path is put together again below.
    EXPECT_EQ(window.WriteXmlFiles(folder.path(), QStringLiteral("ABC"), sender(), kNow),
        QStringList { "ABC-2015-12-31-FI-6101.xml" });
    ASSERT_EQ(files(), QStringList { "ABC-2015-12-31-FI-6101.xml" });
    QFile written(QDir(folder.path()).filePath(files().first()));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), expectedFile("fi-6101.xml"));
}

TEST_F(FiReportSave, ARefusedStatementLeavesNoFileOfTheSet)
{
    // The balance sheet is valid and the income statement has a row without a value. One bad
    // report must stop the whole set, so the good balance sheet may not be left in the folder
    // either.
    std::vector<TFiStatementRow> bilanss(1), kasum(1);
    bilanss[0] = { QStringLiteral("A.1"), QStringLiteral("Raha"), QStringLiteral("Yld1:R1:Sum1"), 10.0 };
    kasum[0]
        = { QStringLiteral("K.1"), QStringLiteral("Tulu"), QStringLiteral("Yld1:R9:Sum1"), std::nullopt };
    window.SetStatements(bilanss, kasum);
    EXPECT_ANY_THROW(window.WriteXmlFiles(folder.path(), QStringLiteral("ABC"), sender(), kNow));
    EXPECT_TRUE(files().isEmpty());
}

} // namespace fireportstest
