// Random texts through the declaration writers, into the fields each takes
// from the books: the income-tax return, the EU sales list and the
// supervisor's reports. Whatever the texts, a write either refuses with a
// message and leaves no file, or leaves a file that parses. The seeds are
// fixed, so a failure comes back on every run.

#include "common/dbcore/maindata.h"
#include "common/declarations/fireports.h"
#include "common/declarations/tsdaru.h"
#include "common/declarations/vdaru.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/xml/xmldom.h"
#include "tests/support/hostiletext.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace writersfuzztest
{
namespace
{

using testsupport::expectRefusedOrXml;
using testsupport::HostileTexts;

// Cuts the text to the size of the field before setting it, so the writers meet texts of a length
// the books can hold. A field of Size 2 given "ABCD" gets "AB"; a Size of 0 or less sets no limit.
// The cut counts UTF-16 units, so it can split a surrogate pair and leave half a character.
void setText(db::MemTable &table, const char *name, const QString &text)
{
    db::Field *field = table.FieldByName(QLatin1String(name));
    field->setValue(field->Size() > 0 ? text.left(field->Size()) : text);
}

// Both ways out are taken, or the property says little.
void expectBothOutcomes(int written, int refused)
{
    // The bound is strict: of 200 seeds, 180 written and 20 refused would fail.
    EXPECT_GT(written, 20);
    EXPECT_GT(refused, 20);
}

} // namespace

TEST(DeclarationWritersFuzz, TheIncomeTaxReturnIsRefusedOrAFileThatParses)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("tsd.xml"));
    int written = 0, refused = 0;
    // Each seed starts a generator of its own, so one seed can be run alone with the same texts.
    // Adding or moving a draw inside the loop changes the texts that follow it.
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        HostileTexts random(seed);
        TdmMainData dm;
        TdmTsdAru aru { dm };
        aru.Aasta = 2017;
        aru.Kuu = 3;
        // A usable number in part of the cases lets some returns through; random text everywhere
        // would leave too few files written.
        dm.Company.REGNR = random.chance(70) ? QStringLiteral("12345678") : random.text(12);
        aru.tamLisa1.CreateDataSet();
        for (int n = 1 + random.below(3); n > 0; --n) {
            aru.tamLisa1.Append();
            setText(aru.tamLisa1, "Kood", random.chance(50) ? QStringLiteral("48002020002") : random.text());
            setText(aru.tamLisa1, "Nimi", random.text(40));
            setText(aru.tamLisa1, "ValiKood", random.chance(50) ? QStringLiteral("10") : random.text(4));
            // Otherwise the field is left as Append made it, so rows without a country are tried
            // too.
            if (random.chance(50)) setText(aru.tamLisa1, "RiikKood", random.text(2));
            aru.tamLisa1.FieldByName(QStringLiteral("Summa"))->setValue(100.0 + random.below(1000));
            aru.tamLisa1.FieldByName(QStringLiteral("MvtSumma"))->setValue(5.0);
            setText(aru.tamLisa1, "TuliKood", random.text(4));
            aru.tamLisa1.Post();
        }
        aru.ChooseLisa1 = true;
        (expectRefusedOrXml([&] { aru.WriteXml(file); }, file) ? written : refused) += 1;
        // Stops at the first failing seed, which keeps the trace to one case.
        if (HasFailure()) break;
    }
    // After an early stop the tallies are incomplete, and checking them would only add a
    // misleading second failure.
    if (!HasFailure()) expectBothOutcomes(written, refused);
}

TEST(DeclarationWritersFuzz, TheEuSalesListIsRefusedOrAFileThatParses)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("vd.xml"));
    // One main data object serves all seeds here; REGNR is set anew in each pass, so no seed
    // inherits the number of the one before.
    TdmTolvarMainData dm;
    int written = 0, refused = 0;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        HostileTexts random(seed);
        TdmVDAru vd(dm);
        vd.Aasta = 2026;
        vd.Kuu = 3;
        dm.Company.REGNR = random.chance(70) ? QStringLiteral("12345678") : random.text(12);
        for (int n = 1 + random.below(3); n > 0; --n) {
            vd.tamAruanne.Append();
            // Country and number are drawn apart, so a good "FI" can stand beside a random number
            // and the other way round.
            setText(vd.tamAruanne, "RIIGI_KOOD", random.chance(50) ? QStringLiteral("FI") : random.text(3));
            setText(
                vd.tamAruanne, "KMREGNR", random.chance(50) ? QStringLiteral("FI12345678") : random.text());
            setText(vd.tamAruanne, "PART_NIMI", random.text(40));
            vd.tamAruanne.FieldByName(QStringLiteral("KAUP"))->setValue(100.0 + random.below(1000));
            vd.tamAruanne.FieldByName(QStringLiteral("VEAKOOD"))->setValue(0);
            vd.tamAruanne.Post();
        }
        (expectRefusedOrXml([&] { vd.WriteXml(file); }, file) ? written : refused) += 1;
        if (HasFailure()) break;
    }
    if (!HasFailure()) expectBothOutcomes(written, refused);
}

TEST(DeclarationWritersFuzz, TheSupervisorsReportsAreRefusedOrFilesThatParse)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("fi.xml"));
    // A fixed moment keeps the reports independent of the clock.
    const QDateTime now(QDate(2016, 1, 20), QTime(9, 5, 7));
    int written = 0, refused = 0;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        HostileTexts random(seed);
        // A braced list is evaluated from left to right, so the four draws come in the same order
        // with every compiler.
        const fireports::TFiSender sender { random.text(10), random.text(30), random.text(20),
            random.text(10) };
        // As the report window saves each of its documents.
        const auto write = [&] {
            // Building and saving both run inside the lambda, so a refusal from either step
            // reaches expectRefusedOrXml.
            IXMLDocument document;
            // Odd seeds write a statement and even ones a table, 100 of each; the tallies count
            // both kinds together.
            if (seed % 2) {
                std::vector<fireports::TFiStatementRow> rows;
                // n runs down, so three rows come as A3, A2, A1 with 30, 20 and 10.
                for (int n = 1 + random.below(3); n > 0; --n)
                    rows.push_back({ QStringLiteral("A%1").arg(n), random.text(30), QString(), 10.0 * n });
                document = fireports::FiStatementXml(
                    QStringLiteral("6101"), QDate(2015, 12, 31), sender, now, rows);
            } else {
                fireports::TFiTable table;
                // Columns, decimals and the cells of a row go together by position: the 2 belongs
                // to KAIVE, the second cell of each row.
                table.columns = { QStringLiteral("LEPINGU_TYYP"), QStringLiteral("KAIVE") };
                table.fixedDecimals = { 0, 2 };
                for (int n = 1 + random.below(3); n > 0; --n)
                    table.rows.push_back({ random.text(8), 12.5 * n });
                document
                    = fireports::FiTableXml(QStringLiteral("6103"), QDate(2015, 12, 31), sender, now, table);
            }
            document->SaveToFile(file);
        };
        (expectRefusedOrXml(write, file) ? written : refused) += 1;
        if (HasFailure()) break;
    }
    if (!HasFailure()) expectBothOutcomes(written, refused);
}

} // namespace writersfuzztest
