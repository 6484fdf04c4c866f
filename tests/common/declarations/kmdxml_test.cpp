// The declaration file of the VAT return, compared whole with the expected
// files, and the faults that must stop it.
#include "tests/common/declarations/kmdfixture.h"

#include "common/registers/selectionlists.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/hostiletext.h"
#include "tests/support/testsupport.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QScopeGuard>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace kmdxmltest
{
namespace
{

using kmdtest::KmdSuite;

QByteArray expectedFile(const char *name)
{
    return testsupport::readAll(testsupport::sourceDir()
        + QStringLiteral("/tests/common/declarations/fixtures/") + QLatin1String(name));
}

// Ticks the parts as given and confirms the choice.
ui::ScriptedUiService::DialogScript choose(bool pohiOsa, bool infA, bool infB)
{
    return [=](QDialog &dialog) {
        auto &choice = dynamic_cast<TdlgValiMitu &>(dialog);
        choice.SetChecked(0, pohiOsa);
        choice.SetChecked(1, infA);
        choice.SetChecked(2, infB);
        choice.accept();
    };
}

// The lines of the file's annexes, one text a line: the partner, the
// invoice's number and date, its sum, the rate and the sum at the rate (or
// the VAT), and the comment.
QStringList annexLines(const QByteArray &xml)
{
    QStringList lines, line;
    bool inLine = false;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        const bool annexLine
            = reader.name() == QLatin1String("saleLine") || reader.name() == QLatin1String("purchaseLine");
        if (reader.isStartElement() && annexLine) {
            line.clear();
            inLine = true;
        } else if (reader.isEndElement() && annexLine) {
            lines << line.join(QLatin1Char('|'));
            inLine = false;
        } else if (reader.isStartElement() && inLine) {
            line << reader.readElementText();
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return lines;
}

} // namespace

TEST(KmdXmlAmounts, AmountsHaveAPointAndAtMostTwoDecimals)
{
    const struct {
        double value;
        const char *text;
    } cases[] = { { 1234.5, "1234.5" }, { -25, "-25" }, { 1234567.891, "1234567.89" }, { 1000, "1000" },
        { 0.1, "0.1" }, { -0.005, "-0.01" } };
    for (const auto &c : cases)
        EXPECT_EQ(KmdAmountText(c.value), QLatin1String(c.text)) << c.value;
}

TEST_F(KmdSuite, TheFileOfAMonthIsTheExpectedFile)
{
    const struct {
        int month;
        const char *fixture;
    } cases[] = {
        { 3, "kmd-2018-03.xml" },
        // Nothing sold or bought: the flags say so and no annex is written.
        { 6, "kmd-2018-06.xml" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fixture);
        auto w = openWindow(2018, c.month, true);
        const QString file = tempDir.filePath(QLatin1String(c.fixture));
        script().answerModal(ui::mrOk);
        ASSERT_TRUE(w->SaveXml(file, true, true, true));
        EXPECT_EQ(testsupport::readAll(file), expectedFile(c.fixture));
    }
}

// The annex of a form whose lines read the journal: each invoice by its
// number with the rate the register gives its VAT code, 24 for a sale at
// 24 % and 13 for one at 13 %, and the credit note with negative sums.
TEST_F(KmdSuite, TheAnnexLinesCarryTheNumberAndTheRateTheInvoiceWasTaxedAt)
{
    auto w = openWindow(2018, 7, true, kmdtest::JournalType);
    const QString file = tempDir.filePath(QStringLiteral("juuli.xml"));
    script().answerModal(choose(false, true, true));
    ASSERT_TRUE(w->SaveXml(file, true, true, true));
    const QByteArray xml = testsupport::readAll(file);
    EXPECT_EQ(annexLines(xml),
        QStringList({ "10000001|A-40|2018-07-02|600|24|600", "10000001|A-41|2018-07-03|400|24|400",
            "Gamma OÜ|A-43|2018-07-05|1600|24|1500", "Gamma OÜ|A-43|2018-07-05|1600|9|100",
            "Gamma OÜ|A-44|2018-07-06|-300|24|-300", "10000005|A-47|2018-07-11|1000|13|1000",
            "10000005|A-46|2018-07-10|1240|240" }))
        << xml.constData();
}

// An invoice at 9 % and 13 %, both on line 2, is filed once at each rate
// with its own taxable sum; a purchase paid from the till at once is in
// part B with its total and VAT like one on credit, while the summary of a
// period's purchases, which names no seller, is no invoice of the annex.
TEST_F(KmdSuite, EachRateOfALineAndAPurchasePaidAtOnceHaveTheirOwnAnnexLines)
{
    auto w = openWindow(2018, 8, false, kmdtest::JournalType);
    // The window shows the invoice at both of its rates, as the file files it.
    ASSERT_TRUE(w->tamMyygid->Locate(QStringLiteral("DOK_TEG_NR"), QStringLiteral("A-50")));
    EXPECT_EQ(w->tamMyygid->FieldByName(QStringLiteral("KM_MAAR_9"))->Text(), QStringLiteral("9; 13"));
    const QString file = tempDir.filePath(QStringLiteral("august.xml"));
    script().answerModal(choose(false, true, true));
    ASSERT_TRUE(w->SaveXml(file, false, true, true)) << script().texts().join('|').toStdString();
    const QByteArray xml = testsupport::readAll(file);
    EXPECT_EQ(annexLines(xml),
        QStringList({ "Gamma OÜ|A-50|2018-08-02|1200|13|200", "Gamma OÜ|A-50|2018-08-02|1200|9|1000",
            "10000005|A-51|2018-08-03|620|120" }))
        << xml.constData();
}

TEST(KmdInfRates, TheRatesOfALineReadHighestFirstAndSkipWhatIsNoSum)
{
    const QList<KmdRateSum> sums = KmdRateSumsOf(QStringLiteral("9.0000=1000.0000;13.0000=200.5000;x=1;5=0"));
    ASSERT_EQ(sums.size(), 2);
    EXPECT_EQ(sums[0].rate, 13);
    EXPECT_EQ(sums[0].sum, 200.5);
    EXPECT_EQ(sums[1].rate, 9);
    EXPECT_TRUE(KmdRateSumsOf(QString()).isEmpty());
}

TEST_F(KmdSuite, AnAnnexInvoiceWithoutItsNumberStopsTheFileAndIsNamed)
{
    companySql(QStringLiteral("UPDATE KANDE_HEAD SET DOK_TEG_NR = ' ' WHERE KANDE_NR IN (41, 46)"));
    auto w = openWindow(2018, 7, true, kmdtest::JournalType);
    const QString file = tempDir.filePath(QStringLiteral("numbrita.xml"));
    script().clearShown();
    script().answerModal(choose(false, true, true));
    EXPECT_FALSE(w->SaveXml(file, true, true, true));
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_EQ(script().messages().size(), 1u);
    EXPECT_TRUE(script().messages()[0].text.contains(QStringLiteral("kanded: 41, 46")))
        << script().messages()[0].text.toStdString();
    // Part A alone has only the sale without its number; the main part none.
    EXPECT_EQ(w->UnnumberedInvoices(true, false), QList<int>({ 41 }));
    script().answerModal(choose(true, false, false));
    EXPECT_TRUE(w->SaveXml(file, true, true, true));
    companySql(
        QStringLiteral("UPDATE KANDE_HEAD SET DOK_TEG_NR = 'A-' || KANDE_NR WHERE KANDE_NR IN (41, 46)"));
}

TEST_F(KmdSuite, AMainPartLineWithoutAValueStopsTheFileAndIsNamed)
{
    auto w = openWindow(2018, 3, true, kmdtest::FaultyType);
    const QString file = tempDir.filePath(QStringLiteral("vigane.xml"));
    script().clearShown();
    script().answerModal(ui::mrOk);
    EXPECT_FALSE(w->SaveXml(file, true, true, true));
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_EQ(script().messages().size(), 1u);
    EXPECT_EQ(script().messages()[0].title, "Viga");
    const QString text = script().messages()[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("5.1 - Impordi käibemaks"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("3.2 - Eksport"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("\n1 - "))) << text.toStdString();

    // The annexes alone do not carry the main part and may be saved.
    script().answerModal(choose(false, true, true));
    ASSERT_TRUE(w->SaveXml(file, true, true, true));
    const QByteArray saved = testsupport::readAll(file);
    EXPECT_FALSE(saved.contains("declarationBody"));
    EXPECT_TRUE(saved.contains("<salesAnnex>"));
    EXPECT_TRUE(saved.contains("<purchasesAnnex>"));
}

TEST_F(KmdSuite, ThePartsChosenDecideTheFileAndItsProposedName)
{
    auto w = openWindow(2018, 3, false);
    const QString file = tempDir.filePath(QStringLiteral("valitud.xml"));
    script().clearShown();

    // Through the menu: the folder dialog proposes the name of the parts.
    script().answerModal(choose(false, false, true)).answerFile(file);
    w->SalvestaXML1->trigger();
    ASSERT_EQ(script().shown().size(), 2u);
    EXPECT_EQ(script().shown()[0].title, "KMD 03/2018: salvesta faili");
    EXPECT_EQ(script().shown()[1].title, "Aruande salvestamine");
    EXPECT_EQ(script().shown()[1].value, "KMD-KMD1-2018-03_B.xml");
    QByteArray saved = testsupport::readAll(file);
    EXPECT_FALSE(saved.contains("declarationBody"));
    EXPECT_FALSE(saved.contains("salesAnnex"));
    EXPECT_TRUE(saved.contains("<purchasesAnnex>"));

    // Without the threshold Gamma is in part A, by name: its code is blank.
    script().answerModal(choose(false, true, false));
    ASSERT_TRUE(w->SaveXml(file, true, true, true));
    saved = testsupport::readAll(file);
    EXPECT_TRUE(saved.contains("<buyerName>Gamma OÜ</buyerName>")) << saved.toStdString();
    EXPECT_FALSE(saved.contains("purchasesAnnex"));
    // A natural person is never in the annex.
    EXPECT_FALSE(saved.contains("A-8<")) << saved.toStdString();

    // Nothing ticked, or the choice cancelled: no file, the former one stays.
    QFile::remove(file);
    script().clearShown();
    script().answerModal(choose(false, false, false)).answer(ui::mrOk).answerModal(ui::mrCancel);
    EXPECT_FALSE(w->SaveXml(file, true, true, true));
    EXPECT_FALSE(w->SaveXml(file, true, true, true));
    EXPECT_EQ(script().texts(), QStringList({ "Tühja aruannet ei saa salvestada" }));
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(KmdSuite, AnyTextOfTheCompanysCodeIsRefusedOrAFileThatParses)
{
    // The code goes into the file as it is kept: random texts there show
    // the writer's whole way, from setting a text to saving the file.
    auto w = openWindow(2018, 3, true);
    const QString file = tempDir.filePath(QStringLiteral("fuzz.xml"));
    const QString kept = dmMainData->Company.REGNR;
    const auto restore = qScopeGuard([&] { dmMainData->Company.REGNR = kept; });
    int written = 0, refused = 0;
    for (unsigned seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE(seed);
        testsupport::HostileTexts random(seed);
        dmMainData->Company.REGNR = random.text(12);
        const bool wrote
            = testsupport::expectRefusedOrXml([&] { w->WriteXml(file, true, true, true, true, true); }, file);
        (wrote ? written : refused) += 1;
        if (HasFailure()) break;
    }
    if (!HasFailure()) {
        EXPECT_GT(written, 20);
        EXPECT_GT(refused, 20);
    }
}

} // namespace kmdxmltest
