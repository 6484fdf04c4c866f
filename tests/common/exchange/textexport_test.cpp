/*
 * Exports small in-memory tables as text and compares the exact result in a file, the memory
 * buffer or the clipboard. invoiceRows and row build the data, and runToMemory wraps an export in
 * a session and copies the buffer before the session ends. utf8Text and exportAll then turn those
 * bytes into text without the byte-order mark. Dates and amounts depend on global format settings,
 * which the fixture resets before each test. The last two tests have Python's csv module read the
 * written files as an outside check of the quoting.
 */
#include "common/exchange/textexport.h"

#include "common/shell/helperfun.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/rtl/formatsettings.h"
#include "tests/support/testsupport.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace textexporttest
{
namespace
{

using db::FieldType;

// Invoice rows: the number of the invoice, its row number, a name, an
// amount, a date, a time, a note and a column the lists keep hidden.
std::unique_ptr<db::MemTable> invoiceRows(const QList<QVariantList> &rows)
{
    // The caller owns the table and must keep it as long as an exporter is to read it.
    auto t = std::make_unique<db::MemTable>();
    t->Name = QStringLiteral("qArved");
    t->addField(QStringLiteral("ARVE_NR"), FieldType::String, 10);
    t->addField(QStringLiteral("RIDA_NR"), FieldType::Integer);
    t->addField(QStringLiteral("NIMI"), FieldType::String, 60);
    t->addField(QStringLiteral("SUMMA"), FieldType::Float);
    t->addField(QStringLiteral("KUUP"), FieldType::Date);
    t->addField(QStringLiteral("AEG"), FieldType::Time);
    t->addField(QStringLiteral("MARKUS"), FieldType::Memo);
    t->addField(QStringLiteral("PEIDUS"), FieldType::String, 10);
    t->CreateDataSet();
    // A hidden field is left out of an export without mappings, but a mapping line can still name
    // it.
    t->FieldByName(QStringLiteral("PEIDUS"))->Visible = false;
    for (const QVariantList &row : rows) {
        t->Append();
        // Values go in by field position, so their order must be that of the addField() calls
        // above. A shorter row leaves its last fields unset.
        for (int i = 0; i < row.size(); ++i)
            t->Fields(i)->setValue(row[i]);
        t->Post();
    }
    // Filling leaves the table at its end, and an export of the current record alone needs it to
    // stand on one.
    t->First();
    return t;
}

// A null note is passed as an empty QVariant, so the memo has no value at all. The last value is
// the fixed "x" of PEIDUS, and the default time 09:05:07 shows whether leading zeros are written.
QVariantList row(const char *invoice, int line, const QString &name, double sum,
    QDate date = QDate(2017, 12, 31), QTime time = QTime(9, 5, 7), const QString &note = QString())
{
    return { QString::fromLatin1(invoice), line, name, sum, date, time,
        note.isNull() ? QVariant() : QVariant(note), QStringLiteral("x") };
}

// The bytes of one session into the memory buffer, as the callers that
// upload it read them: before the session ends.
QByteArray runToMemory(THDataTxtExport &e, const std::function<void()> &body)
{
    // The switch stays on after the return, so a caller that next wants a file has to turn it off.
    e.SetToMemoryStream(true);
    EXPECT_TRUE(e.StartSession());
    // An Execute() in the body writes into the session opened here and does not end it, which lets
    // one body run several exports.
    body();
    const QByteArray *buffer = e.GetMemoryStream();
    EXPECT_NE(buffer, nullptr);
    // Copied now, because GetMemoryStream() gives null once the session has ended. Without a
    // buffer the result is empty, and the check above has already failed.
    const QByteArray bytes = buffer ? *buffer : QByteArray();
    EXPECT_TRUE(e.EndSession(true));
    EXPECT_EQ(e.GetMemoryStream(), nullptr);
    return bytes;
}

// Takes the bytes by value, since the mark is cut off in place. Bytes that do not begin with the
// mark are decoded as they are.
QString utf8Text(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

// The first argument asks for all records, wherever the table stands. The second, false here,
// means that an empty table gives no row of empty values.
QString exportAll(THDataTxtExport &e)
{
    return utf8Text(runToMemory(e, [&] { e.Execute(true, false); }));
}

class TextExport : public ::testing::Test
{
protected:
    // Estonian conventions whatever an earlier test left.
    rtl::FormatSettingsGuard m_guard;
    // gtest builds the fixture before it calls SetUp(), so m_guard already exists when the global
    // settings are overwritten.
    void SetUp() override { rtl::formatSettings() = rtl::FormatSettings(); }
};

TEST_F(TextExport, WithoutMappingsWritesVisibleFieldsUnderTheirDisplayNames)
{
    // The note holds a line break and a tab. In the one-line form \r\n becomes a single blank and
    // so does the tab, which gives "esimene teine kolmas".
    auto t = invoiceRows({ row("A1", 1, QStringLiteral("Õun"), 12.5, QDate(2017, 12, 31), QTime(9, 5, 7),
                               QStringLiteral("esimene\r\nteine\tkolmas")),
        row("A2", 2, QStringLiteral("Pirn"), -3, QDate(), QTime()) });
    // A field without a display label goes under its field name, as the other titles below show.
    t->FieldByName(QStringLiteral("NIMI"))->DisplayLabel = QStringLiteral("Nimetus");
    THDataTxtExport e;
    e.SetDataSet(t.get());

    EXPECT_EQ(exportAll(e),
        QStringLiteral("ARVE_NR\tRIDA_NR\tNimetus\tSUMMA\tKUUP\tAEG\tMARKUS\r\n"
                       "A1\t1\tÕun\t12,5\t31.12.2017\t09:05:07\tesimene teine kolmas\r\n"
                       "A2\t2\tPirn\t-3\t\t\t\r\n"));
    EXPECT_TRUE(t->Eof()) << "the dataset is left after its last record";

    e.FieldSepar = QLatin1Char(';');
    e.ColNames = false;
    // The export above left the table after its last record, so it is moved by hand to the second
    // one.
    t->First();
    t->Next();
    EXPECT_EQ(
        utf8Text(runToMemory(e, [&] { e.Execute(false, false); })), QStringLiteral("A2;2;Pirn;-3;;;;\r\n"))
        << "without all records only the current one, and ';' ends every row";
}

// One case is a set of mapping lines, a function that adjusts the exporter after they are set, and
// the full text expected.
struct MappingCase {
    const char *name;
    QStringList mappings;
    std::function<void(THDataTxtExport &)> settings;
    QString expected;
};

// A mapping line is a field name, or a title and a field name joined by an equals sign. The source
// may also be a quoted constant, a field of a named dataset written with @, or a field with a
// minus before it that turns the sign of a float.
TEST_F(TextExport, MappingLinesAndValueTexts)
{
    // Switches off display texts and the title row, so that the expected text is just the row of
    // values. Cases that need more call it first and then set their own options.
    const auto plain = [](THDataTxtExport &e) {
        e.UseAllDisplayText = false;
        e.ColNames = false;
    };
    // With -SUMMA the value 1234.5 gives -1234.5, but with display texts on the field's own text
    // 1234,5 is written and the minus has no effect. A name before @ must match a dataset:
    // qMuu@NIMI gives "(field not found)" although the exported table has a NIMI.
    const MappingCase cases[] = {
        { "negated amount with the export's decimal separator", { QStringLiteral("Summa=-SUMMA") },
            [&](THDataTxtExport &e) {
                plain(e);
                e.DecimalSepar = QLatin1Char('.');
            },
            QStringLiteral("-1234.5\r\n") },
        { "the sign leaves integers alone", { QStringLiteral("-RIDA_NR") }, plain, QStringLiteral("7\r\n") },
        { "a float pattern", { QStringLiteral("SUMMA") },
            [&](THDataTxtExport &e) {
                plain(e);
                // The comma in the pattern stands for the thousand separator of the format
                // settings, which comes out as a no-break space: 1234.5 gives 1, the space, then
                // 234.50.
                e.FloatFormatStr = QStringLiteral("#,##0.00");
                e.DecimalSepar = QLatin1Char('.');
            },
            QStringLiteral("1\u00A0234.50\r\n") },
        { "display text wins with all display texts", { QStringLiteral("S=-SUMMA") },
            [](THDataTxtExport &e) { e.ColNames = false; }, QStringLiteral("1234,5\r\n") },
        { "constant, missing field and a hidden field by name",
            { QStringLiteral("Riik=\"EE\""), QStringLiteral("X=PUUDUB"), QStringLiteral("PEIDUS") },
            [](THDataTxtExport &e) { e.FieldSepar = QLatin1Char(';'); },
            QStringLiteral("Riik;X;PEIDUS;\r\nEE;(field not found);x;\r\n") },
        { "empty and dash-only lines are skipped",
            { QString(), QStringLiteral("  "), QStringLiteral("-"), QStringLiteral(" NIMI ") }, plain,
            QStringLiteral("Šokolaad\r\n") },
        { "date without separators", { QStringLiteral("KUUP") },
            [&](THDataTxtExport &e) {
                plain(e);
                // A null separator drops the points, so 31.12.2017 becomes 31122017.
                e.DateSepar = QChar();
            },
            QStringLiteral("31122017\r\n") },
        { "date pattern, date and time separators", { QStringLiteral("KUUP"), QStringLiteral("AEG") },
            [&](THDataTxtExport &e) {
                plain(e);
                e.DateFormatStr = QStringLiteral("yyyy/mm/dd");
                // Takes the place of the slashes in the pattern, so yyyy/mm/dd gives 2017-12-31.
                // The time is written here without its seconds, 09.05.
                e.DateSepar = QLatin1Char('-');
                e.TimeSepar = QLatin1Char('.');
            },
            QStringLiteral("2017-12-31\t09.05\r\n") },
        { "memo kept on its lines when asked", { QStringLiteral("MARKUS") },
            [&](THDataTxtExport &e) {
                plain(e);
                e.MemosToOneLineText = false;
                // Needed once the memo keeps its line break and tab, since the tab is also the
                // field separator here and an unquoted value would be refused.
                e.StringSepar = QLatin1Char('"');
            },
            QStringLiteral("\"a\r\nb\tc\"\r\n") },
        { "a field of the master", { QStringLiteral("Klient=qKliendid@NIMI"), QStringLiteral("ARVE_NR") },
            plain, QStringLiteral("Kask OÜ\tA1\r\n") },
        { "a linked dataset's field, and a dataset name that is none of them",
            { QStringLiteral("qLaod@LADU"), QStringLiteral("qMuu@NIMI") }, plain,
            QStringLiteral("Keskladu\t(field not found)\r\n") },
    };

    // The master and the linked dataset are declared before the loop, so they outlive the table
    // and exporter that each case creates.
    db::MemTable customers;
    customers.Name = QStringLiteral("qKliendid");
    customers.addField(QStringLiteral("NIMI"), FieldType::String, 40);
    customers.CreateDataSet();
    customers.Append();
    customers.Fields(0)->setValue(QStringLiteral("Kask OÜ"));
    customers.Post();
    db::MemTable stores;
    stores.Name = QStringLiteral("qLaod");
    stores.addField(QStringLiteral("LADU"), FieldType::String, 40);
    stores.CreateDataSet();
    stores.Append();
    stores.Fields(0)->setValue(QStringLiteral("Keskladu"));
    stores.Post();

    for (const MappingCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto t = invoiceRows({ row("A1", 7, QStringLiteral("Šokolaad"), 1234.5, QDate(2017, 12, 31),
            QTime(9, 5, 7), QStringLiteral("a\r\nb\tc")) });
        // Gives the amount a display text that differs from its plain value, so a case shows which
        // of the two was written.
        t->FieldByName(QStringLiteral("SUMMA"))->DisplayFormat = QStringLiteral("0.0");
        t->setMaster(&customers);
        THDataTxtExport e;
        e.SetDataSet(t.get());
        e.AddLinkedDataSet(&stores);
        EXPECT_TRUE(e.AddLinkedDataSet(&stores)) << "a second add is no duplicate";
        e.SetMappings(c.mappings);
        // Called after SetMappings(), so the case has the last word on the settings.
        c.settings(e);
        EXPECT_EQ(exportAll(e), c.expected);
    }
}

// The line @@ ends one output line of a record and starts the next, in the title rows as well. An
// output line made of the head is skipped when it equals the one of the record before: the three
// A1 rows share one head, and A2 writes its own.
TEST_F(TextExport, RecordOfSeveralLinesRepeatsItsHeadOnlyWhenItChanges)
{
    auto t = invoiceRows({ row("A1", 1, QStringLiteral("a"), 1), row("A1", 2, QStringLiteral("b"), 2),
        row("A1", 3, QStringLiteral("c"), 3), row("A2", 1, QStringLiteral("d"), 4) });
    THDataTxtExport e;
    e.SetDataSet(t.get());
    e.SetMappings({ QStringLiteral("Arve=ARVE_NR"), QStringLiteral("@@"), QStringLiteral("Rida=RIDA_NR"),
        QStringLiteral("Nimi=NIMI") });
    EXPECT_EQ(exportAll(e),
        QStringLiteral("Arve\r\nRida\tNimi\r\n"
                       "A1\r\n1\ta\r\n2\tb\r\n3\tc\r\n"
                       "A2\r\n1\td\r\n"));

    // Twelve lines a record, each long: neither the lines nor the row length
    // has a ceiling.
    const QString longName(40000, QLatin1Char('n'));
    auto wide = invoiceRows({ row("B1", 1, longName, 1) });
    // The twelve equal lines inside the one record must all be written, because a line is compared
    // with the previous record and not with its neighbours.
    QStringList lines;
    for (int i = 0; i < 12; ++i)
        lines << QStringLiteral("NIMI") << QStringLiteral("@@");
    lines << QStringLiteral("RIDA_NR");
    e.SetDataSet(wide.get());
    e.SetMappings(lines);
    e.ColNames = false;
    QString expected;
    for (int i = 0; i < 12; ++i)
        expected += longName + QStringLiteral("\r\n");
    EXPECT_EQ(exportAll(e), expected + QStringLiteral("1\r\n"));
}

// With a text separator set, each value and title is quoted, numbers included, and a quote inside
// is doubled. Without one, a value holding the field separator, \r or \n would break the row, so
// the export stops with an error that names the place.
TEST_F(TextExport, QuotesAreDoubledAndUnquotedBreakingValuesAreRefused)
{
    auto t = invoiceRows({ row("A1", 1, QStringLiteral("Kask \"Mets\" OÜ"), 1) });
    THDataTxtExport e;
    e.SetDataSet(t.get());
    e.SetMappings({ QStringLiteral("Nimi \"lühike\"=NIMI"), QStringLiteral("Nr=RIDA_NR") });
    e.StringSepar = QLatin1Char('"');
    e.FieldSepar = QLatin1Char(';');
    EXPECT_EQ(exportAll(e),
        QStringLiteral("\"Nimi \"\"lühike\"\"\";\"Nr\";\r\n\"Kask \"\"Mets\"\" OÜ\";\"1\";\r\n"));

    struct Case {
        QChar separator;
        QString name;
        QString message;
    };
    // The row number counts records and not lines of the file: the title row is left out, so the
    // bad value in the second record is reported as row 2.
    const Case cases[] = {
        { QLatin1Char('\t'), QStringLiteral("a\tb"), QStringLiteral("Rida 2, veerg \"Nimi\"") },
        { QLatin1Char(';'), QStringLiteral("a;b"), QStringLiteral("Rida 2, veerg \"Nimi\"") },
        { QLatin1Char(';'), QStringLiteral("a\rb"), QStringLiteral("Rida 2, veerg \"Nimi\"") },
        { QLatin1Char(';'), QStringLiteral("a\nb"), QStringLiteral("Rida 2, veerg \"Nimi\"") },
    };
    testsupport::TempDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        auto rows = invoiceRows({ row("A1", 1, QStringLiteral("hea"), 1), row("A1", 2, c.name, 2),
            row("A1", 3, QStringLiteral("ka hea"), 3) });
        THDataTxtExport f;
        f.SetDataSet(rows.get());
        f.SetMappings({ QStringLiteral("Nr=RIDA_NR"), QStringLiteral("Nimi=NIMI") });
        f.FieldSepar = c.separator;
        f.DestFileName = dir.filePath(QStringLiteral("v.txt"));
        const QString error = testsupport::ErrorText([&] { f.Execute(true, false); });
        EXPECT_TRUE(error.startsWith(c.message)) << error.toStdString();
        // Execute() opened the session itself, so it also has to close it when it fails.
        EXPECT_FALSE(f.SessionOpen());
        // A separator other than TAB also follows the last value of a row, so the line end differs
        // between the cases.
        const QString end
            = c.separator == QLatin1Char(';') ? QStringLiteral(";\r\n") : QStringLiteral("\r\n");
        EXPECT_EQ(utf8Text(testsupport::readAll(f.DestFileName)),
            QStringLiteral("Nr") + c.separator + QStringLiteral("Nimi") + end + QStringLiteral("1")
                + c.separator + QStringLiteral("hea") + end)
            << "the rows before it stay, nothing of the refused row is written";
    }

    // Titles go through the same check as values, but the message names the title row instead of a
    // record number. The clipboard is the target here, so no file name is needed.
    THDataTxtExport g;
    g.SetDataSet(t.get());
    g.SetMappings({ QStringLiteral("Nimi;pikk=NIMI") });
    g.FieldSepar = QLatin1Char(';');
    g.SetToClipBoard(true);
    EXPECT_TRUE(testsupport::ErrorText([&] {
        g.Execute();
    }).startsWith(QStringLiteral("Pealkirjarida, veerg \"Nimi;pikk\"")));
}

// The title row is written when the target holds no data yet. The byte-order mark goes in when the
// file is created or overwritten, so an empty file that already exists gets the titles but no
// mark.
TEST_F(TextExport, TitleRowAndByteOrderMarkWhenAppending)
{
    struct Case {
        const char *name;
        // No value means that the file does not exist, while an empty array means that it exists
        // with no bytes in it.
        std::optional<QByteArray> existing;
        THDataTxtExportMethod method;
        QByteArray expected;
    };
    const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray rows = QByteArrayLiteral("NIMI\r\nõun\r\n");
    const Case cases[] = {
        { "appending to a file with data", QByteArray("vana\r\n"), hteAppend,
            QByteArrayLiteral("vana\r\n") + QString::fromUtf8("õun\r\n").toUtf8() },
        { "appending to an empty file", QByteArray(), hteAppend, rows },
        { "appending to no file", std::nullopt, hteAppend, bom + rows },
        { "overwriting a file with data", QByteArray("vana\r\n"), hteOverWrite, bom + rows },
    };
    testsupport::TempDir dir;
    auto t = invoiceRows({ row("A1", 1, QStringLiteral("õun"), 1) });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The path comes from the case name, so a file left by one case is not found by the next.
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".txt"));
        if (c.existing) testsupport::writeAll(path, *c.existing);
        THDataTxtExport e;
        e.SetDataSet(t.get());
        e.SetMappings({ QStringLiteral("NIMI") });
        e.DestFileName = path;
        e.ExportMethod = c.method;
        e.Execute();
        EXPECT_EQ(testsupport::readAll(path), c.expected);
    }
}

// Files and the memory buffer must receive the same bytes in each encoding. UTF-8 starts with the
// byte-order mark, while the ANSI and UTF-16 results have none.
TEST_F(TextExport, EncodingsOfFilesAndOfTheMemoryBuffer)
{
    const QString name = QStringLiteral("õäöüšž ÕÄÖÜŠŽ");
    auto t = invoiceRows({ row("A1", 1, name, 1) });
    struct Case {
        THDataTxtExportEncoding encoding;
        QByteArray expected;
    };
    // Built by hand with the low byte first, so the expectation does not depend on a converter or
    // on the machine's byte order.
    QByteArray utf16;
    for (QChar c : name + QStringLiteral("\r\n"))
        utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    const Case cases[] = {
        { hteeANSI, QByteArray("\xF5\xE4\xF6\xFC\xF0\xFE \xD5\xC4\xD6\xDC\xD0\xDE\r\n") },
        { hteeUTF8, QByteArray("\xEF\xBB\xBF") + (name + QStringLiteral("\r\n")).toUtf8() },
        { hteeUTF16, utf16 },
    };
    testsupport::TempDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.encoding));
        THDataTxtExport e;
        e.SetDataSet(t.get());
        e.SetMappings({ QStringLiteral("NIMI") });
        e.ColNames = false;
        e.TxtEncoding = c.encoding;
        EXPECT_EQ(runToMemory(e, [&] { e.Execute(); }), c.expected);
        // runToMemory left the memory buffer switched on, and the export has to go to the file
        // now.
        e.SetToMemoryStream(false);
        e.DestFileName = dir.filePath(QStringLiteral("k.txt"));
        // No session is open at this point, so Execute() starts and ends its own.
        e.Execute();
        EXPECT_EQ(testsupport::readAll(e.DestFileName), c.expected);
    }
}

// A letter that the code page does not have stops the export instead of being replaced. The rows
// before it stay in the file, with \xD5 as the Õ of code page 1257.
TEST_F(TextExport, AnsiRefusesLettersItWouldLose)
{
    auto t = invoiceRows({ row("A1", 1, QStringLiteral("Õun"), 1), row("A1", 2, QStringLiteral("Жук"), 2) });
    testsupport::TempDir dir;
    THDataTxtExport e;
    e.SetDataSet(t.get());
    e.SetMappings({ QStringLiteral("Nimi=NIMI") });
    e.TxtEncoding = hteeANSI;
    e.DestFileName = dir.filePath(QStringLiteral("a.txt"));
    EXPECT_EQ(testsupport::ErrorText([&] { e.Execute(); }),
        QStringLiteral(
            "Rida 2, veerg \"Nimi\": märki \"Ж\" ei saa kirjutada koodilehel 1257. Vali kodeeringuks "
            "UTF-8 või muuda väärtust."));
    EXPECT_EQ(testsupport::readAll(e.DestFileName), QByteArray("Nimi\r\n\xD5un\r\n"));

    // Text handed over directly passes the same check, but its message speaks of the line being
    // written, as there is no record or column to name.
    e.SetToMemoryStream(true);
    ASSERT_TRUE(e.StartSession());
    EXPECT_TRUE(testsupport::ErrorText([&] {
        e.WriteRowBufToDest(QStringLiteral("Жук\r\n"));
    }).startsWith(QStringLiteral("Kirjutatav rida: märki \"Ж\"")));
    // The caller opened this session, so the caller also ends it, here as unsuccessful.
    e.EndSession(false);
    e.SetToMemoryStream(false);

    // The code page is checked before the file is opened for writing, so the bytes of the earlier
    // export are still there afterwards.
    e.AnsiCodePage = 99999;
    EXPECT_EQ(testsupport::ErrorText([&] { e.Execute(); }),
        QStringLiteral("Koodilehte 99999 ei tunta: selles kodeeringus ei saa kirjutada."));
    EXPECT_EQ(testsupport::readAll(e.DestFileName), QByteArray("Nimi\r\n\xD5un\r\n"))
        << "the file is not emptied for a code page that cannot be written";

    e.TxtEncoding = hteeUTF8;
    e.Execute();
    EXPECT_EQ(utf8Text(testsupport::readAll(e.DestFileName)), QStringLiteral("Nimi\r\nÕun\r\nЖук\r\n"));
}

// One session can take several exports and loose lines in between, and the titles appear once at
// its top. The table may be changed inside the session while the mappings stay.
TEST_F(TextExport, SessionsWriteOneTitleRowAtTheTop)
{
    auto a = invoiceRows({ row("A1", 1, QStringLiteral("a"), 1), row("A1", 2, QStringLiteral("b"), 2) });
    auto b = invoiceRows({ row("B1", 1, QStringLiteral("c"), 3) });
    THDataTxtExport e;
    e.SetMappings({ QStringLiteral("Arve=ARVE_NR"), QStringLiteral("Nimi=NIMI") });
    e.FieldSepar = QLatin1Char(';');
    const QByteArray bytes = runToMemory(e, [&] {
        EXPECT_FALSE(e.StartSession()) << "a session is already open";
        e.SetDataSet(a.get());
        e.Execute();
        // The line is written as given, so the caller adds its own separator and line end. An
        // empty text is not written and gives false.
        EXPECT_TRUE(e.WriteRowBufToDest(QStringLiteral("vahe;\r\n")));
        EXPECT_FALSE(e.WriteRowBufToDest(QString()));
        e.SetDataSet(b.get());
        e.Execute();
        EXPECT_TRUE(e.SessionOpen()) << "the caller's session stays open";
    });
    EXPECT_EQ(utf8Text(bytes), QStringLiteral("Arve;Nimi;\r\nA1;a;\r\nA1;b;\r\nvahe;\r\nB1;c;\r\n"));
    // Outside a session both ending and writing give false and do not throw.
    EXPECT_FALSE(e.EndSession(true));
    EXPECT_FALSE(e.WriteRowBufToDest(QStringLiteral("x\r\n")));
    EXPECT_EQ(utf8Text(runToMemory(e, [&] { e.Execute(); })), QStringLiteral("Arve;Nimi;\r\nB1;c;\r\n"))
        << "the next session writes its own title row";

    // An empty table still gives the title row. With the second argument true a row of empty
    // values follows, which for two columns and the semicolon is ";;".
    auto empty = invoiceRows({});
    e.SetDataSet(empty.get());
    EXPECT_EQ(utf8Text(runToMemory(e, [&] { e.Execute(true, false); })), QStringLiteral("Arve;Nimi;\r\n"));
    EXPECT_EQ(
        utf8Text(runToMemory(e, [&] { e.Execute(true, true); })), QStringLiteral("Arve;Nimi;\r\n;;\r\n"));
}

// The text is collected during the session and reaches the clipboard when EndSession(true) is
// called. A failed or dropped session must leave what the user had there.
TEST_F(TextExport, ClipboardIsFilledOnlyBySuccess)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("enne"));
    auto t = invoiceRows({ row("A1", 1, QStringLiteral("Õun"), 1), row("A1", 2, QStringLiteral("Pirn"), 2) });
    THDataTxtExport e;
    e.SetDataSet(t.get());
    e.SetMappings({ QStringLiteral("NIMI") });
    e.SetToMemoryStream(true);
    // Choosing the clipboard turns off the memory buffer that was chosen just before.
    e.SetToClipBoard(true);
    EXPECT_FALSE(e.ToMemoryStream()) << "one destination at a time";
    e.TxtEncoding = hteeANSI; // the clipboard takes text whatever the encoding

    // Throws at the second record, when the titles and the first row have already been collected,
    // so a clipboard filled row by row would show.
    e.OnWriteColText = [](THDataTxtExport &, const QString &, db::Field *, const QString &, QString &text) {
        if (text == QStringLiteral("Pirn")) throw EAppError(QStringLiteral("katki"));
    };
    EXPECT_EQ(testsupport::ErrorText([&] { e.Execute(); }), QStringLiteral("katki"));
    EXPECT_FALSE(e.SessionOpen());
    EXPECT_EQ(clipboard->text(), QStringLiteral("enne"));

    ASSERT_TRUE(e.StartSession());
    // The handler has to go before the next run, or it would throw again at the same record.
    e.OnWriteColText = nullptr;
    e.Execute();
    EXPECT_EQ(e.GetMemoryStream(), nullptr);
    EXPECT_EQ(clipboard->text(), QStringLiteral("enne")) << "not before the session ends";
    e.EndSession(true);
    EXPECT_EQ(clipboard->text(), QStringLiteral("NIMI\r\nÕun\r\nPirn\r\n"));

    {
        // This exporter has no mappings, so its text would hold all visible columns. If its
        // destructor filled the clipboard, the comparison after the block would notice.
        THDataTxtExport dropped;
        dropped.SetDataSet(t.get());
        dropped.SetToClipBoard(true);
        dropped.StartSession();
        dropped.Execute();
    }
    EXPECT_EQ(clipboard->text(), QStringLiteral("NIMI\r\nÕun\r\nPirn\r\n"))
        << "a destroyed session fills nothing";
}

// The title handler runs for each column first and the value handler follows for the record, and
// both may change the text that is written.
TEST_F(TextExport, EventsSeeTheDataSetFieldAndTitle)
{
    db::MemTable stores;
    stores.Name = QStringLiteral("qLaod");
    stores.addField(QStringLiteral("LADU"), FieldType::String, 40);
    stores.CreateDataSet();
    stores.Append();
    stores.Fields(0)->setValue(QStringLiteral("Keskladu"));
    stores.Post();
    auto t = invoiceRows({ row("A1", 1, QStringLiteral("Õun"), 1) });
    THDataTxtExport e;
    e.SetDataSet(t.get());
    e.AddLinkedDataSet(&stores);
    // The three lines give the handlers a field found in a linked dataset, a constant without a
    // field, and an unknown field of an unknown dataset.
    e.SetMappings({ QStringLiteral("Ladu=LADU"), QStringLiteral("K=\"c\""), QStringLiteral("P=x@PUUDUB") });
    e.StringSepar = QLatin1Char('\'');
    QStringList seen;
    // The field is null for a constant and for a field that is not found, so a handler has to test
    // it. The dataset name is the one from the mapping line, hence empty for LADU.
    e.OnWriteColTitle = [&](THDataTxtExport &, const QString &ds, db::Field *f, QString &title) {
        seen << QStringLiteral("T %1 %2 %3").arg(ds, f ? f->FieldName() : QStringLiteral("-"), title);
        title = title.toUpper();
    };
    // Here LADU comes with qLaod, the dataset in which it was found. The title is the one from the
    // mapping, without the upper case that the title handler gave the output.
    e.OnWriteColText
        = [&](THDataTxtExport &, const QString &ds, db::Field *f, const QString &title, QString &text) {
              seen << QStringLiteral("V %1 %2 %3").arg(ds, f ? f->FieldName() : QStringLiteral("-"), title);
              // The added quote is doubled afterwards, as quoting comes after the handler:
              // Keskladu' is written as 'Keskladu'''.
              text += QLatin1Char('\'');
          };
    EXPECT_EQ(
        exportAll(e), QStringLiteral("'LADU'\t'K'\t'P'\r\n'Keskladu'''\t'c'''\t'(field not found)'''\r\n"));
    EXPECT_EQ(seen,
        QStringList({ QStringLiteral("T  LADU Ladu"), QStringLiteral("T  - K"), QStringLiteral("T x - P"),
            QStringLiteral("V qLaod LADU Ladu"), QStringLiteral("V  - K"), QStringLiteral("V x - P") }));
}

// A run that cannot start must leave no file and no open session. The source is checked before the
// file is touched, so the first error creates nothing.
TEST_F(TextExport, ErrorsLeaveNothingBehind)
{
    testsupport::TempDir dir;
    THDataTxtExport e;
    e.DestFileName = dir.filePath(QStringLiteral("a.txt"));
    EXPECT_EQ(
        testsupport::ErrorText([&] { e.Execute(); }), QStringLiteral("Parameter 'Source' must have value !"));
    EXPECT_FALSE(QFile::exists(e.DestFileName));

    {
        // The table dies at the end of this block while the exporter still refers to it, and
        // Source() must then give null and not the old address.
        auto t = invoiceRows({});
        e.SetDataSet(t.get());
        EXPECT_EQ(e.Source(), t.get());
    }
    EXPECT_EQ(e.Source(), nullptr) << "a destroyed dataset is forgotten";

    auto t = invoiceRows({ row("A1", 1, QStringLiteral("a"), 1) });
    e.SetDataSet(t.get());
    e.DestFileName.clear();
    EXPECT_EQ(testsupport::ErrorText([&] { e.Execute(); }),
        QStringLiteral("Parameter 'DestFileName' must have value !"));
    EXPECT_FALSE(e.SessionOpen());

    // The folder puudub does not exist, so opening the file fails after the parameter checks have
    // passed.
    e.DestFileName = dir.filePath(QStringLiteral("puudub/a.txt"));
    const QString error = testsupport::ErrorText([&] { e.Execute(); });
    EXPECT_TRUE(
        error.startsWith(QStringLiteral("Faili \"%1\" ei saa kirjutamiseks avada").arg(e.DestFileName)))
        << error.toStdString();
    EXPECT_FALSE(e.SessionOpen());
}

// LoeParameetrid takes the settings from a record and KirjutaParameetrid writes them to one, so a
// trip through the exporter must bring back the same values. Both give false for a null pointer.
TEST_F(TextExport, SettingsRecordRoundTripsAndRefusesLongPatterns)
{
    THDATATXTEXPORTPARAM p;
    p.ColNames = false;
    p.ANSIToOEM = true;
    p.FieldSepar = QLatin1Char(';');
    p.StringSepar = QLatin1Char('"');
    p.FloatFormatStr = QStringLiteral("0.00");
    p.DecimalSepar = QLatin1Char('.');
    p.DateFormatStr = QStringLiteral("yyyymmdd");
    // A null separator is a setting of its own, meaning none, and must not come back as a default
    // character.
    p.DateSepar = QChar();
    p.TimeSepar = QLatin1Char('-');
    THDataTxtExport e;
    EXPECT_FALSE(e.LoeParameetrid(nullptr));
    EXPECT_FALSE(e.KirjutaParameetrid(nullptr));
    ASSERT_TRUE(e.LoeParameetrid(&p));
    THDATATXTEXPORTPARAM back;
    ASSERT_TRUE(e.KirjutaParameetrid(&back));
    EXPECT_EQ(back.ColNames, false);
    EXPECT_EQ(back.ANSIToOEM, true);
    EXPECT_EQ(back.FieldSepar, QLatin1Char(';'));
    EXPECT_EQ(back.StringSepar, QLatin1Char('"'));
    EXPECT_EQ(back.FloatFormatStr, p.FloatFormatStr);
    EXPECT_EQ(back.DecimalSepar, QLatin1Char('.'));
    EXPECT_EQ(back.DateFormatStr, p.DateFormatStr);
    EXPECT_TRUE(back.DateSepar.isNull());
    EXPECT_EQ(back.TimeSepar, QLatin1Char('-'));

    // 254 characters are the longest pattern that fits. The next one is refused with an error and
    // is not cut short.
    e.DateFormatStr = QString(254, QLatin1Char('d'));
    EXPECT_TRUE(e.KirjutaParameetrid(&back));
    e.DateFormatStr = QString(255, QLatin1Char('d'));
    // Copied before the refused call, to show that the length is checked before any of the record
    // is changed.
    THDATATXTEXPORTPARAM kept = back;
    EXPECT_EQ(testsupport::ErrorText([&] { e.KirjutaParameetrid(&back); }),
        QStringLiteral("Kuupäeva vorming on liiga pikk: 255 märki, lubatud on kuni 254."));
    EXPECT_EQ(back.DateFormatStr, kept.DateFormatStr) << "the record is left as it was";
    EXPECT_EQ(back.FieldSepar, kept.FieldSepar);
}

// The rows Python's csv module reads from a file we wrote, without the one
// empty value that the separator ending every row of a non-TAB file gives.
QList<QStringList> pythonCsvRows(
    const QString &python, const QString &path, QChar separator, const char *encoding)
{
    // Opening with newline='' leaves the line breaks inside quoted values as they are. json.dumps
    // writes other letters as ASCII escapes, so the output does not depend on the console's
    // encoding.
    const QString script
        = QStringLiteral("import csv, json, sys\n"
                         "with open(sys.argv[1], newline='', encoding=sys.argv[3]) as f:\n"
                         "    rows = list(csv.reader(f, delimiter=sys.argv[2], quotechar='\"'))\n"
                         "print(json.dumps(rows))\n");
    QProcess process;
    // The arguments go over as a list and not through a shell, so a semicolon or tab needs no
    // quoting. They become sys.argv[1] to [3]: path, separator, encoding.
    process.start(
        python, { QStringLiteral("-c"), script, path, QString(separator), QString::fromLatin1(encoding) });
    const bool finished = process.waitForFinished(30000);
    // Does not stop the test, so a failed run goes on with the output it has and shows the
    // script's error text.
    EXPECT_TRUE(finished && process.exitCode() == 0) << process.readAllStandardError().toStdString();
    QList<QStringList> read;
    for (const QJsonValue &r : QJsonDocument::fromJson(process.readAllStandardOutput()).array()) {
        QStringList values = r.toVariant().toStringList();
        if (separator != QLatin1Char('\t')) {
            // Checks that the extra value is really empty before it is dropped. The "?" makes a
            // row without values fail here and not pass as empty.
            EXPECT_EQ(values.value(values.size() - 1, QStringLiteral("?")), QString());
            values.removeLast();
        }
        read << values;
    }
    return read;
}

// Python's csv module reads our files as the same rows: the outside check
// of the quoting and the byte-order mark.
TEST_F(TextExport, PythonCsvReadsTheRowsWeWrote)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed: the files are not read by its csv module";

    // The first name holds a quote, the semicolon, a tab and a line break at once, so it needs
    // quoting with either separator used below.
    auto t = invoiceRows({ row("A1", 1, QStringLiteral("Kask \"Mets\" OÜ; tab\there\nuus rida"), 12.5),
        row("A2", 2, QStringLiteral("õäöüšž ÕÄÖÜŠŽ"), -0.25, QDate(2024, 2, 29), QTime(23, 59),
            QStringLiteral("rida\r\nteine")),
        row("A3", 3, QString(), 0, QDate(), QTime()) });
    // The titles come first, as the reader treats them like any other row. The name keeps its line
    // break, but the note is a memo and is put on one line: "rida teine". Values that are not set
    // read as empty texts.
    const QList<QStringList> expected = {
        { QStringLiteral("ARVE_NR"), QStringLiteral("RIDA_NR"), QStringLiteral("NIMI"),
            QStringLiteral("SUMMA"), QStringLiteral("KUUP"), QStringLiteral("AEG"),
            QStringLiteral("MARKUS") },
        { QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("Kask \"Mets\" OÜ; tab\there\nuus rida"),
            QStringLiteral("12,5"), QStringLiteral("31.12.2017"), QStringLiteral("09:05:07"), QString() },
        { QStringLiteral("A2"), QStringLiteral("2"), QStringLiteral("õäöüšž ÕÄÖÜŠŽ"), QStringLiteral("-0,25"),
            QStringLiteral("29.02.2024"), QStringLiteral("23:59:00"), QStringLiteral("rida teine") },
        { QStringLiteral("A3"), QStringLiteral("3"), QString(), QStringLiteral("0"), QString(), QString(),
            QString() },
    };

    struct Case {
        QChar separator;
        THDataTxtExportEncoding encoding;
        const char *pythonEncoding;
    };
    // The utf-8-sig codec removes the byte-order mark, which would otherwise stick to the first
    // title. The ANSI file has none and is read as code page 1257.
    const Case cases[] = {
        { QLatin1Char('\t'), hteeUTF8, "utf-8-sig" },
        { QLatin1Char(';'), hteeUTF8, "utf-8-sig" },
        { QLatin1Char(';'), hteeANSI, "cp1257" },
    };
    testsupport::TempDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.pythonEncoding) + " " + QString(c.separator).toStdString());
        THDataTxtExport e;
        e.SetDataSet(t.get());
        e.FieldSepar = c.separator;
        e.StringSepar = QLatin1Char('"');
        e.TxtEncoding = c.encoding;
        e.DestFileName = dir.filePath(QStringLiteral("py.txt"));
        e.Execute();

        EXPECT_EQ(pythonCsvRows(python, e.DestFileName, c.separator, c.pythonEncoding), expected);
    }
}

// Generated values of quotes, separators, line breaks and Estonian letters
// (fixed seeds) read back unchanged.
TEST_F(TextExport, GeneratedValuesReadBackThroughPythonCsv)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed: the files are not read by its csv module";

    // Made mostly of characters that need care in a csv file, so that short values already mix
    // them. The last three letters are outside ASCII.
    const QString alphabet = QStringLiteral("ab \";\t\r\n,'õŽ€");
    testsupport::TempDir dir;
    for (const quint32 seed : { 7u, 11u }) {
        SCOPED_TRACE(seed);
        // A fixed seed gives the same values on each run, so a failure can be repeated.
        QRandomGenerator random(seed);
        db::MemTable t;
        t.addField(QStringLiteral("A"), FieldType::String, 40);
        t.addField(QStringLiteral("B"), FieldType::Memo);
        t.CreateDataSet();
        QList<QStringList> expected { { QStringLiteral("A"), QStringLiteral("B") } };
        for (int r = 0; r < 200; ++r) {
            QStringList values;
            t.Append();
            for (int f = 0; f < 2; ++f) {
                QString v;
                // Gives 0 to 7 characters, well within the 40 of field A. Length 0 covers the
                // empty value, which must read back as empty.
                const int length = random.bounded(8);
                for (int k = 0; k < length; ++k)
                    v += alphabet[random.bounded(int(alphabet.size()))];
                t.Fields(f)->setValue(v);
                values << v;
            }
            t.Post();
            expected << values;
        }
        THDataTxtExport e;
        e.SetDataSet(&t);
        // Otherwise the line breaks and tabs in B would turn into blanks and the values could not
        // come back unchanged.
        e.MemosToOneLineText = false;
        // Seed 7 runs with the semicolon and seed 11 with the tab, so both ways of ending a row
        // are covered.
        e.FieldSepar = seed == 7 ? QLatin1Char(';') : QLatin1Char('\t');
        e.StringSepar = QLatin1Char('"');
        e.DestFileName = dir.filePath(QStringLiteral("g.txt"));
        e.Execute();
        EXPECT_EQ(pythonCsvRows(python, e.DestFileName, e.FieldSepar, "utf-8-sig"), expected);
    }
}

} // namespace
} // namespace textexporttest
