// What the text export writes, the text importer reads back as the same
// typed values: names with Estonian letters, separators, quotes and line
// breaks inside, empty values, amounts and dates, in the encodings and with
// the separators a user may choose.

#include "common/exchange/textexport.h"
#include "common/exchange/textimport.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/rtl/formatsettings.h"
#include "tests/support/testsupport.h"

#include <QDate>
#include <gtest/gtest.h>
#include <optional>

namespace roundtriptest
{
namespace
{

using db::FieldType;

struct Row {
    QString name;
    std::optional<double> amount; // empty: NULL
    QDate date; // null: NULL
};

// The texts hold the tab, the semicolon and the comma used as separators below, so quoting is
// needed in every dialect. A real 0.0 stands beside a NULL amount to keep the two apart, and 1e9 +
// 0.01 is lost if digits are cut off.
const Row rows[] = {
    { QStringLiteral("Õunapuu OÜ"), 1234.5, QDate(2024, 12, 31) },
    { QStringLiteral("Šokolaad; žele ja äädikas"), -0.25, QDate(1999, 1, 1) },
    { QStringLiteral("Ütles \"tere\" ja läks"), 0.0, QDate() },
    { QString(), std::nullopt, QDate(2026, 2, 28) },
    { QStringLiteral("Tab\tsees, koma ka"), 1e9 + 0.01, QDate(2000, 2, 29) },
    { QStringLiteral("Kaks\r\nrida"), 7.0, QDate(2024, 6, 1) },
};

struct Dialect {
    const char *name;
    THDataTxtExportEncoding encoding;
    QChar separator;
};

// In the comma dialect the field separator is also the decimal separator, so 1234,5 reads back as
// one value only because it is quoted.
const Dialect dialects[] = {
    { "UTF-8, TAB", hteeUTF8, QLatin1Char('\t') },
    { "UTF-8, semicolon", hteeUTF8, QLatin1Char(';') },
    { "ANSI 1257, semicolon", hteeANSI, QLatin1Char(';') },
    { "ANSI 1257, comma", hteeANSI, QLatin1Char(',') },
};

TEST(ExportImportRoundTrip, EveryValueReadsBackAsItWasWritten)
{
    // Comes before the assignment, which overwrites settings shared by the whole program.
    rtl::FormatSettingsGuard guard;
    rtl::formatSettings() = rtl::FormatSettings();
    db::MemTable table;
    table.Name = QStringLiteral("qPartnerid");
    table.addField(QStringLiteral("NIMI"), FieldType::String, 60);
    table.addField(QStringLiteral("SUMMA"), FieldType::Float);
    table.addField(QStringLiteral("KUUP"), FieldType::Date);
    table.CreateDataSet();
    for (const Row &r : rows) {
        table.Append();
        table.Fields(0)->setAsString(r.name);
        // A field that is not set after Append() stays NULL.
        if (r.amount) table.Fields(1)->setValue(*r.amount);
        if (r.date.isValid()) table.Fields(2)->setValue(r.date);
        table.Post();
    }

    testsupport::TempDir dir;
    for (const Dialect &d : dialects) {
        SCOPED_TRACE(d.name);
        const QString file = dir.filePath(QString::fromLatin1(d.name) + QStringLiteral(".csv"));
        THDataTxtExport out;
        out.SetDataSet(&table);
        out.DestFileName = file;
        out.TxtEncoding = d.encoding;
        out.AnsiCodePage = 1257;
        out.FieldSepar = d.separator;
        out.StringSepar = QLatin1Char('"');
        out.DecimalSepar = QLatin1Char(',');
        out.DateSepar = QLatin1Char('.');
        // Values are then written with the separators set here, not as the fields' display texts.
        out.UseAllDisplayText = false;
        out.MemosToOneLineText = false;
        // The table stands after its last record once a dialect is done, so the first argument,
        // all records, also has to take it back to the start.
        out.Execute(true, false);

        TEHTextFileImp in;
        in.SetFileName(file);
        // Set for the UTF-8 files too, so their letters come back right only if the importer
        // recognises UTF-8 by itself.
        in.CodePage = QStringLiteral("1257");
        in.SetFieldSeparator(d.separator);
        in.StringSeparator = QLatin1Char('"');
        in.DecSep = QLatin1Char(',');
        in.DateSep = QLatin1Char('.');
        in.SetIsActive(true);
        ASSERT_EQ(in.HeaderNames,
            (QStringList { QStringLiteral("NIMI"), QStringLiteral("SUMMA"), QStringLiteral("KUUP") }));
        int i = 0;
        for (bool more = in.FirstRow(); more; more = in.NextRow(), ++i) {
            // Stops before rows[i] could run past the end. Too few rows are caught by the count
            // after the loop.
            ASSERT_LT(i, int(std::size(rows)));
            const Row &r = rows[i];
            EXPECT_EQ(in.GetColTextByName(QStringLiteral("NIMI")), r.name) << i;
            if (r.amount)
                EXPECT_DOUBLE_EQ(in.GetColFloatByName(QStringLiteral("SUMMA")), *r.amount) << i;
            else
                EXPECT_EQ(in.GetColTextByName(QStringLiteral("SUMMA")), QString()) << i;
            // A NULL date must come back as a null QDate, which equals the one in the row.
            EXPECT_EQ(in.GetColDateByName(QStringLiteral("KUUP")), r.date) << i;
        }
        EXPECT_EQ(i, int(std::size(rows)));
    }
}

} // namespace
} // namespace roundtriptest
