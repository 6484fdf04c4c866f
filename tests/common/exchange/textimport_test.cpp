/*
 * Exercises TEHTextFileImp, which turns a text file or the clipboard's text into rows and typed
 * column values. Most tests write bytes into a temporary directory, open the importer on them,
 * walk the rows with FirstRow and NextRow, and read the current row through the GetCol methods.
 * Opening already reads the header and can examine early rows, so separator, header flag and file
 * name are set before SetIsActive. Later changes, such as date format or line end, take effect on
 * the rows read afterwards. Failures arrive as EAppError, and their full texts, several in
 * Estonian, are part of what is checked.
 */
#include "common/exchange/textimport.h"
#include "common/shell/helperfun.h"
#include "platform/rtl/codepage.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace textimporttest
{

// The QFile closes when it goes out of scope, so the bytes are on disk before a caller opens the
// path. The file lives no longer than dir, which the caller must keep while the importer may still
// read it.
QString writeFile(
    const QTemporaryDir &dir, const QByteArray &bytes, const QString &name = QStringLiteral("t.txt"))
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// An importer open on the text, for the given separator.
struct Opened {
    // Declared before the importer on purpose: members are destroyed in reverse order, so imp goes
    // first and the directory with its file is removed after it.
    QTemporaryDir dir;
    TEHTextFileImp imp;
    Opened(const QByteArray &bytes, QChar separator, bool header = true)
    {
        imp.Name = QStringLiteral("imp");
        imp.SetFieldSeparator(separator);
        imp.SetHasHeaderRow(header);
        imp.SetFileName(writeFile(dir, bytes));
        // Opening comes last, since the file name can't be changed on an open importer. An opening
        // that fails throws out of this constructor, so tests of failed openings build the
        // importer by hand.
        imp.SetIsActive(true);
    }
};

// Runs the step and gives back the message it threw. A step that doesn't throw yields a marker
// text, so a comparison with an expected message fails instead of passing silently. Exceptions
// other than EAppError pass through and fail the test.
QString errorOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const EAppError &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

TEST(TextFileImporter, CutsSeparatedRowsUnderTheHeader)
{
    // The first data row ends in a separator, which still makes a third, empty column; the second
    // has its empty value in the middle.
    Opened o("Kood;Nimi;Summa\r\n1;2;\r\n1;;2\r\n", QLatin1Char(';'));
    TEHTextFileImp &imp = o.imp;
    EXPECT_EQ(imp.HeaderNames, QStringList({ "Kood", "Nimi", "Summa" }));
    // Names are matched without regard to case, and column indexes count from 0.
    EXPECT_EQ(imp.GetColIndex(QStringLiteral("nImI")), 1);
    EXPECT_EQ(errorOf([&] { imp.GetColIndex(QStringLiteral("Puudub")); }),
        QStringLiteral("Field 'Puudub' not found"));
    EXPECT_EQ(imp.ColCount(), 3);

    ASSERT_TRUE(imp.FirstRow());
    EXPECT_EQ(imp.GetRowText(), QStringLiteral("1;2;"));
    EXPECT_EQ(imp.LineNumber(), 2);
    EXPECT_EQ(imp.GetColText(1), QStringLiteral("2"));
    EXPECT_EQ(imp.GetColText(2), QString());
    ASSERT_TRUE(imp.NextRow());
    EXPECT_EQ(imp.GetColText(1), QString());
    EXPECT_EQ(imp.GetColTextByName(QStringLiteral("summa")), QStringLiteral("2"));
    // An index past the row or below 0 gives an empty text and no error, unlike an unknown column
    // name.
    EXPECT_EQ(imp.GetColText(3), QString());
    EXPECT_EQ(imp.GetColText(-1), QString());
    EXPECT_FALSE(imp.NextRow());

    // Without skipping, the header row is a row like any other.
    ASSERT_TRUE(imp.FirstRow(false));
    EXPECT_EQ(imp.GetColText(0), QStringLiteral("Kood"));

    // StartFromRow passes over a title above the header.
    Opened titled("Aruanne\r\nA;B\r\nx;y\r\n", QLatin1Char(';'));
    titled.imp.SetStartFromRow(2);
    // The opening took its header from row 1, so the header has to be read again once the start
    // row has moved.
    titled.imp.ReadHeader();
    EXPECT_EQ(titled.imp.HeaderNames, QStringList({ "A", "B" }));
    ASSERT_TRUE(titled.imp.FirstRow());
    EXPECT_EQ(titled.imp.GetColText(1), QStringLiteral("y"));
    EXPECT_EQ(titled.imp.LineNumber(), 3);

    // Without a header the names are made up from the column index, one for each of the two
    // columns in the row.
    Opened bare("a\tb\r\n", QLatin1Char('\t'), false);
    EXPECT_EQ(bare.imp.HeaderNames, QStringList({ "Column0", "Column1" }));
}

// Values as the export writes them: quoted when they hold the separator, a
// quote or a line break, the quote doubled inside.
TEST(TextFileImporter, ReadsQuotedValuesBackWhole)
{
    // The second data row has a line break inside its first value and an empty quoted value after
    // it; the plain row that follows shows whether reading picks up at the right place.
    Opened o("Nimi;Märkus;Arv\r\n"
             "\"a;b\";\"ta ütles \"\"tere\"\"\";1\r\n"
             "\"kaks\r\nrida\";\"\";2\r\n"
             "x;y;3\r\n",
        QLatin1Char(';'));
    TEHTextFileImp &imp = o.imp;
    ASSERT_EQ(imp.ColCount(), 3);
    ASSERT_TRUE(imp.FirstRow());
    EXPECT_EQ(imp.GetColText(0), QStringLiteral("a;b"));
    EXPECT_EQ(imp.GetColText(1), QStringLiteral("ta ütles \"tere\""));
    EXPECT_EQ(imp.GetColInt(2), 1);
    ASSERT_TRUE(imp.NextRow());
    EXPECT_EQ(imp.GetColText(0), QStringLiteral("kaks\r\nrida"));
    // A pair of quotes with nothing between them is an empty value, not a doubled quote.
    EXPECT_EQ(imp.GetColText(1), QString());
    EXPECT_EQ(imp.LineNumber(), 3);
    ASSERT_TRUE(imp.NextRow());
    EXPECT_EQ(imp.GetColText(0), QStringLiteral("x"));
    EXPECT_EQ(imp.LineNumber(), 5); // the broken value took two lines
    EXPECT_FALSE(imp.NextRow());

    // A quote left open would swallow the rest of the file: refused, with
    // the line it opens on and its column, not read to the end as one value.
    QByteArray longer = "A;B\r\n";
    for (int i = 0; i < 120; ++i)
        longer += "1;2\r\n";
    Opened open(longer + "3;\"kinni\r\njääb\r\n", QLatin1Char(';'));
    int rows = 0;
    QString error = errorOf([&] {
        for (bool more = open.imp.FirstRow(); more; more = open.imp.NextRow())
            ++rows;
    });
    EXPECT_EQ(rows, 120);
    EXPECT_EQ(error, QStringLiteral("Rida 122, veerg 'B': jutumärgiga algav väärtus jääb lõpetamata"));
    // Among the rows the opening looks at, it keeps the file closed.
    QTemporaryDir dir;
    TEHTextFileImp early;
    early.SetFieldSeparator(QLatin1Char(';'));
    early.SetFileName(writeFile(dir, "A;B\r\n1;\"2\r\n"));
    // Here the column is given by its number, counted from 1; during normal reading the message
    // carries the header name instead.
    EXPECT_EQ(errorOf([&] { early.SetIsActive(true); }),
        QStringLiteral("Rida 2, veerg 2: jutumärgiga algav väärtus jääb lõpetamata"));
    EXPECT_FALSE(early.GetIsActive());
}

TEST(TextFileImporter, ReadsTypedValues)
{
    const int year = QDate::currentDate().year();
    // Integer division rounds down to the century, so 2024 gives 2000. With the default century
    // separator of 33, the year 17 falls in this century and 45 in the one before, which is what
    // the table expects.
    const int century = year / 100 * 100;
    enum Kind { Int, Float, Date };
    // Each text is read as its kind: number counts for Int and Float, date for Date. Spaces inside
    // a number are dropped, comma and point both work as the decimal mark, and a trailing minus
    // negates. An Int loses its fraction, so "1 234,56" gives 1234. An empty text gives 0 or a
    // null date, and missing date parts come from today.
    const struct {
        const char *text;
        Kind kind;
        double number;
        QDate date;
    } cases[] = {
        { "1 234,56", Int, 1234, {} },
        { "1 234,56", Float, 1234.56, {} },
        { "-12", Int, -12, {} },
        { "12-", Int, -12, {} },
        { "-12.5", Float, -12.5, {} },
        { "", Int, 0, {} },
        { "", Float, 0, {} },
        { "", Date, 0, {} },
        { "5.3.17", Date, 0, QDate(century + 17, 3, 5) },
        { "5.3.45", Date, 0, QDate(century - 100 + 45, 3, 5) },
        { "5.3", Date, 0, QDate(year, 3, 5) },
        { "5.3.", Date, 0, QDate(year, 3, 5) },
        { "31.12.2024", Date, 0, QDate(2024, 12, 31) },
        { " 7 ", Date, 0, QDate(year, QDate::currentDate().month(), 7) },
    };
    QByteArray text = "V\r\n";
    for (const auto &c : cases)
        text += QByteArray(c.text) + "\r\n";
    // The tab occurs in none of the texts, so commas, points and spaces stay inside the single
    // column.
    Opened o(text, QLatin1Char('\t'));
    TEHTextFileImp &imp = o.imp;
    bool more = imp.FirstRow();
    // Rows and cases advance together, one row for each case. This relies on the empty texts being
    // rows too; if they were skipped, the later cases would be compared with the wrong rows.
    for (const auto &c : cases) {
        ASSERT_TRUE(more) << c.text;
        if (c.kind == Int) {
            EXPECT_EQ(imp.GetColInt(0), int(c.number)) << c.text;
        } else if (c.kind == Float) {
            EXPECT_DOUBLE_EQ(imp.GetColFloat(0), c.number) << c.text;
        } else if (c.kind == Date) {
            EXPECT_EQ(imp.GetColDate(0), c.date) << c.text;
        }
        more = imp.NextRow();
    }

    // Other orders and separators of dates, times, booleans.
    Opened t("D\tT\tB\r\n2024-12-31\t25:30\tJAH\r\n12/31/24\t8:05:09\tEI\r\n\t\tkala\r\n", QLatin1Char('\t'));
    TEHTextFileImp &i = t.imp;
    // Format and separator are applied when a value is read, so they can be set on an open
    // importer and changed again between rows below.
    i.SetDateFormat(DateFormatYMD);
    i.DateSep = QLatin1Char('-');
    i.LTrue = QStringLiteral("JAH");
    i.LFalse = QStringLiteral("EI");
    ASSERT_TRUE(i.FirstRow());
    EXPECT_EQ(i.GetColDate(0), QDate(2024, 12, 31));
    // A time is a fraction of a day, and hours may pass 24: 25:30 is one day and 1.5 hours, that
    // is 1.0625.
    EXPECT_NEAR(i.GetColTime(1), 1 + 1.5 / 24, 1e-9);
    EXPECT_TRUE(i.GetColBool(2));
    ASSERT_TRUE(i.NextRow());
    i.SetDateFormat(DateFormatMDY);
    i.DateSep = QLatin1Char('/');
    EXPECT_EQ(i.GetColDate(0), QDate(2024, 12, 31));
    EXPECT_NEAR(i.GetColTime(1), (8 * 3600 + 5 * 60 + 9) / 86400.0, 1e-9);
    EXPECT_FALSE(i.GetColBool(2));
    ASSERT_TRUE(i.NextRow());
    EXPECT_EQ(i.GetColTime(1), 0);
    EXPECT_FALSE(i.GetColBool(2));
    // Until now a text that is neither LTrue nor LFalse read as false. With this flag set, it is
    // refused.
    i.CheckForLFalse = true;
    EXPECT_EQ(
        errorOf([&] { i.GetColBool(2); }), QStringLiteral("TEHTextFileImp imp Unrecognized boolean symbol!"));
}

// A value that is not of its kind stops the reading with the file's line
// and the column's name, whatever the length of the value.
TEST(TextFileImporter, NamesTheLineAndColumnOfABadValue)
{
    // Three hundred digits overflow an int but still fit a double, so the same value fails as one
    // type and reads as the other.
    const QByteArray longNumber(300, '7');
    // The bad values differ in kind: a day the month doesn't have, letters after a number, 75
    // minutes, and in the last row a missing month, two decimal marks and a missing hour.
    Opened o("Kp\tSumma\tAeg\r\n\r\n31.02.2024\t12x\t10:75\r\n1.1.24x\t" + longNumber + "\t\r\n"
            + QByteArray("5..2024\t1,2,3\t:5\r\n"),
        QLatin1Char('\t'));
    TEHTextFileImp &imp = o.imp;
    ASSERT_TRUE(imp.FirstRow());
    ASSERT_TRUE(imp.NextRow()); // the empty line is a row of its own here
    EXPECT_EQ(errorOf([&] { imp.GetColDate(0); }),
        QStringLiteral("Rida 3, veerg 'Kp': '31.02.2024' ei ole kuupäev"));
    EXPECT_EQ(
        errorOf([&] { imp.GetColInt(1); }), QStringLiteral("Rida 3, veerg 'Summa': '12x' ei ole täisarv"));
    EXPECT_EQ(
        errorOf([&] { imp.GetColFloat(1); }), QStringLiteral("Rida 3, veerg 'Summa': '12x' ei ole arv"));
    EXPECT_EQ(
        errorOf([&] { imp.GetColTime(2); }), QStringLiteral("Rida 3, veerg 'Aeg': '10:75' ei ole kellaaeg"));
    ASSERT_TRUE(imp.NextRow());
    EXPECT_EQ(
        errorOf([&] { imp.GetColDate(0); }), QStringLiteral("Rida 4, veerg 'Kp': '1.1.24x' ei ole kuupäev"));
    // Just the start is compared, which leaves open how much of the long value the message shows.
    EXPECT_TRUE(errorOf([&] { imp.GetColInt(1); }).startsWith(QStringLiteral("Rida 4, veerg 'Summa': '777")));
    // Three hundred sevens are about 7.78e299, below the largest double of about 1.8e308.
    EXPECT_GT(imp.GetColFloat(1), 7.7e299);
    ASSERT_TRUE(imp.NextRow());
    EXPECT_EQ(
        errorOf([&] { imp.GetColDate(0); }), QStringLiteral("Rida 5, veerg 'Kp': '5..2024' ei ole kuupäev"));
    EXPECT_EQ(
        errorOf([&] { imp.GetColFloat(1); }), QStringLiteral("Rida 5, veerg 'Summa': '1,2,3' ei ole arv"));
    EXPECT_EQ(
        errorOf([&] { imp.GetColTime(2); }), QStringLiteral("Rida 5, veerg 'Aeg': ':5' ei ole kellaaeg"));
}

TEST(TextFileImporter, DecodesTheSameLettersFromEveryEncoding)
{
    const QString letters = QStringLiteral("õäöüšžÕÄÖÜŠŽ");
    const QString text = QStringLiteral("Nimi\r\n") + letters + QStringLiteral("\r\n");
    // FF FE marks little-endian UTF-16, so the loop writes the low byte of each unit before the
    // high one.
    QByteArray utf16 = "\xFF\xFE";
    for (QChar c : text)
        utf16 += char(c.unicode() & 0xFF), utf16 += char(c.unicode() >> 8);
    // Two of the cases carry no mark, so the importer has to tell UTF-8 from the 8-bit code page
    // by the bytes themselves.
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        { "UTF-8 with its mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8() },
        { "UTF-8", text.toUtf8() },
        { "the 8-bit code page", rtl::encode(text, QStringLiteral("1257")) },
        { "UTF-16 with its mark", utf16 },
    };
    const int kept = rtl::ansiCodePage();
    // Must be the page the 8-bit case was encoded with, or its letters would decode to others. The
    // setting lies outside the importer, so the former value is put back at the end.
    rtl::setAnsiCodePage(1257);
    for (const auto &c : cases) {
        Opened o(c.bytes, QLatin1Char('\t'));
        ASSERT_TRUE(o.imp.FirstRow()) << c.what;
        EXPECT_EQ(o.imp.GetColTextByName(QStringLiteral("Nimi")), letters) << c.what;
        // Also shows that the encoding mark is not left stuck to the first header name.
        EXPECT_EQ(o.imp.HeaderNames, QStringList({ "Nimi" })) << c.what;
    }
    rtl::setAnsiCodePage(kept);
}

TEST(TextFileImporter, CutsFixedWidthColumns)
{
    // Line ends, the columns at the positions given, the last to the row end.
    Opened o("AAABBBBCC\r\n111222233x\r\n12\r\n", QChar(), false);
    TEHTextFileImp &imp = o.imp;
    EXPECT_EQ(imp.ColCount(), 1);
    // The length of the longest row: the three have 9, 10 and 2 characters.
    EXPECT_EQ(imp.GetLineLen(), 10);
    // Added out of order, with a repeat and a 0. The list comes out sorted and without duplicates,
    // and 0 is dropped, as a cut there would make an empty first column.
    imp.AddCustomColSeparPos(7);
    imp.AddCustomColSeparPos(3);
    imp.AddCustomColSeparPos(3);
    imp.AddCustomColSeparPos(0);
    EXPECT_EQ(imp.CustomColSepars(), std::vector<int>({ 3, 7 }));
    // Works out the widths from the positions: 0 to 3 is 3, 3 to 7 is 4, and the last runs from 7
    // to the longest row's end at 10, again 3.
    imp.AnalyseColumns();
    EXPECT_EQ(imp.ColumnWidths(), std::vector<int>({ 3, 4, 3 }));
    ASSERT_TRUE(imp.FirstRow());
    ASSERT_TRUE(imp.NextRow());
    EXPECT_EQ(imp.GetColText(1), QStringLiteral("2222"));
    EXPECT_EQ(imp.GetColText(2), QStringLiteral("33x"));
    ASSERT_TRUE(imp.NextRow());
    // A row shorter than the columns gives what it has: "12" fills part of the first column and
    // the later ones are empty.
    EXPECT_EQ(imp.GetColText(0), QStringLiteral("12"));
    EXPECT_EQ(imp.GetColText(1), QString());

    // The positions travel as a count and the positions, 32 bits each.
    QByteArray stored;
    {
        QDataStream out(&stored, QIODevice::WriteOnly);
        imp.WriteCustomColSepars(out);
    }
    // Low byte first, although a QDataStream defaults to big-endian; count 2, then 3 and 7. The
    // length of 12 is passed because the literal holds zero bytes, at which it would otherwise be
    // cut off.
    EXPECT_EQ(stored, QByteArray("\x02\0\0\0\x03\0\0\0\x07\0\0\0", 12));
    TEHTextFileImp copy;
    // Reading must replace this position, not merge with it: a 5 left in the list would show
    // below.
    copy.AddCustomColSeparPos(5);
    QDataStream in(stored);
    copy.ReadCustomColSepars(in);
    EXPECT_EQ(copy.CustomColSepars(), std::vector<int>({ 3, 7 }));

    // A separator drops the positions.
    imp.SetFieldSeparator(QLatin1Char(';'));
    EXPECT_TRUE(imp.CustomColSepars().empty());

    // Without line ends, rows of a fixed length; the last one shorter.
    Opened rows("abcdefgh", QChar(), false);
    rows.imp.SetLFO(LineEndNone);
    // Eight characters in rows of 3 give "abc", "def" and the remainder "gh".
    rows.imp.SetCustomLineLength(3);
    rows.imp.AnalyseColumns();
    QStringList cut;
    for (bool more = rows.imp.FirstRow(); more; more = rows.imp.NextRow())
        cut << rows.imp.GetRowText();
    EXPECT_EQ(cut, QStringList({ "abc", "def", "gh" }));
    // Rows of length 0 could never move through the text, so there is no first row at all.
    rows.imp.SetCustomLineLength(0);
    EXPECT_FALSE(rows.imp.FirstRow());
}

TEST(TextFileImporter, LineEndsOfEveryKind)
{
    // A line end at the very end of the text starts no further row, while two in a row enclose an
    // empty one: "a\rb\r\r" gives "a", "b" and "". Under LineEndRN a lone LF stays inside the row;
    // under LineEndN a CR before the LF is dropped from it.
    const struct {
        TLineEndTypes option;
        const char *custom;
        QByteArray text;
        QStringList rows;
    } cases[] = {
        { LineEndRN, "", "a\r\nb\nc\r\n", { "a", "b\nc" } },
        { LineEndN, "", "a\r\nb\nc", { "a", "b", "c" } },
        { LineEndR, "", "a\rb\r\r", { "a", "b", "" } },
        { LineEndNR, "", "a\n\rb", { "a", "b" } },
        { LineEndCustom, "|", "a|b||c", { "a", "b", "", "c" } },
        // A broken match is not tried again as the start of the line end.
        { LineEndCustom, "ab", "xaab", { "xaab" } },
    };
    for (const auto &c : cases) {
        Opened o(c.text, QLatin1Char('\t'), false);
        o.imp.SetCustomLineEnd(QLatin1String(c.custom));
        // The file is already open, so the new line end takes effect with the FirstRow that
        // follows.
        o.imp.SetLFO(c.option);
        QStringList rows;
        for (bool more = o.imp.FirstRow(); more; more = o.imp.NextRow())
            rows << o.imp.GetRowText();
        EXPECT_EQ(rows, c.rows) << c.text.toStdString();
    }
}

TEST(TextFileImporter, GuessesTheSeparator)
{
    // In the tab case both tab and comma occur once in each row, and the tab wins. In the third
    // case the semicolon occurs once per row but the comma 0, 1 and 2 times. A null separator is
    // the result when no candidate is found.
    const struct {
        QByteArray text;
        QChar separator;
    } cases[] = {
        { "a;b;c\r\n1;2;3\r\n4;5;6\r\n", QLatin1Char(';') },
        { "a\tb,c\r\n1\t2,5\r\n", QLatin1Char('\t') },
        // Commas in varying numbers are decimal commas, not separators.
        { "a;b\r\n1,5;2\r\n1;2,25,1\r\n", QLatin1Char(';') },
        { "a,b\r\n1,2\r\n", QLatin1Char(',') },
        { "abc\r\ndef\r\n", QChar() },
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        TEHTextFileImp imp;
        imp.SetAutoAnalyse(true);
        // Deliberately not what the files use: the analysis has to replace it with LineEndRN, as
        // checked below.
        imp.SetLFO(LineEndN);
        imp.SetFileName(writeFile(dir, c.text));
        imp.SetIsActive(true);
        EXPECT_EQ(imp.FieldSeparator(), c.separator) << c.text.toStdString();
        EXPECT_EQ(imp.LinefeedOption(), LineEndRN);
    }
}

// The analysis takes the line end the rows really end at: files from other
// systems end their lines in LF or CR alone.
TEST(TextFileImporter, GuessesTheLineEnd)
{
    // A last row without a line end still counts, so the LF case has 3 rows. LF CR is recognised
    // as a pair, not as LF with a stray CR, and a text without any line end gets LineEndRN.
    const struct {
        QByteArray text;
        TLineEndTypes option;
        int rows;
    } cases[] = {
        { "a;b\r\n1;2\r\n", LineEndRN, 2 },
        { "a;b\n1;2\n3;4", LineEndN, 3 },
        { "a;b\r1;2\r", LineEndR, 2 },
        { "a;b\n\r1;2\n\r", LineEndNR, 2 },
        { "a;b", LineEndRN, 1 },
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        TEHTextFileImp imp;
        imp.SetAutoAnalyse(true);
        // With the header off, the first line is counted among the rows as well.
        imp.SetHasHeaderRow(false);
        imp.SetFileName(writeFile(dir, c.text));
        imp.SetIsActive(true);
        EXPECT_EQ(imp.LinefeedOption(), c.option) << c.text.toStdString();
        int rows = 0;
        for (bool more = imp.FirstRow(); more; more = imp.NextRow())
            ++rows;
        EXPECT_EQ(rows, c.rows) << c.text.toStdString();
        EXPECT_EQ(imp.FieldSeparator(), QLatin1Char(';')) << c.text.toStdString();
    }
}

TEST(TextFileImporter, CallsItsEventsForEachRow)
{
    Opened o("N\r\n1\r\n2\r\n3\r\n", QLatin1Char('\t'));
    TEHTextFileImp &imp = o.imp;
    QStringList calls;
    std::vector<double> progress;
    // Turning down the row with 2 suppresses OnNext and OnCalcFields for it, but the walk still
    // stops there, so callers that count rows see it.
    imp.OnFilterRecord = [&](TEHTextFileImp *s, bool &accept) { accept = s->GetColInt(0) != 2; };
    imp.OnNext = [&](TEHTextFileImp *s) { calls << QStringLiteral("next ") + s->GetColText(0); };
    imp.OnCalcFields = [&](TEHTextFileImp *s) { calls << QStringLiteral("calc ") + s->GetColText(0); };
    imp.OnProgress = [&](TEHTextFileImp *, double p, bool &) { progress.push_back(p); };
    int rows = 0;
    for (bool more = imp.FirstRow(); more; more = imp.NextRow())
        ++rows;
    EXPECT_EQ(rows, 3); // the rejected row is still a row
    EXPECT_EQ(calls, QStringList({ "next 1", "calc 1", "next 3", "calc 3" }));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // No two neighbours are equal, so together with the sorting the progress rises strictly from 0
    // to 100, without repeated reports.
    EXPECT_EQ(std::adjacent_find(progress.begin(), progress.end()), progress.end());

    // In the setup dialog's hands the rows come without events.
    calls.clear();
    progress.clear();
    imp.SetInDialog(true);
    EXPECT_TRUE(imp.FirstRow());
    imp.SetInDialog(false);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(progress.empty());
}

TEST(TextFileImporter, RefusesWhatItCannotDo)
{
    QTemporaryDir dir;
    TEHTextFileImp imp;
    imp.Name = QStringLiteral("imp");
    const QString prefix = QStringLiteral("TEHTextFileImp imp ");
    // The steps run in the loop below, all on the same importer, which stays closed and without a
    // file name; the first four messages depend on that.
    const struct {
        const char *message;
        std::function<void()> step;
    } cases[] = {
        { "Can't perform this action on closed file!", [&] { imp.FirstRow(); } },
        { "Can't perform this action on closed file!", [&] { imp.GetColText(0); } },
        { "Can't perform this action on closed file!", [&] { imp.Analyse(); } },
        { "Missing file name property!", [&] { imp.SetIsActive(true); } },
        { "Line length cannot be less than 0!", [&] { imp.SetCustomLineLength(-1); } },
        { "'StartFromRow' cannot be less than 1!", [&] { imp.SetStartFromRow(0); } },
        { "Property 'DateFormat' out of allowed range!", [&] { imp.SetDateFormat(4); } },
        { "Century separator out of allowed range!", [&] { imp.SetCenturySep(100); } },
        { "Unknown LinefeedOption property!", [&] { imp.SetLFO(6); } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(errorOf(c.step), prefix + QLatin1String(c.message)) << c.message;
    // None of the refused values has been kept: not 6 here, nor 0 and 100 below.
    EXPECT_EQ(imp.LinefeedOption(), LineEndNone);
    EXPECT_EQ(imp.StartFromRow(), 1);
    EXPECT_EQ(imp.CenturySep(), 33);

    // LineEndNone would cut rows by length, so the option is set to a real line end before a file
    // made of lines is opened.
    imp.SetLFO(LineEndRN);
    imp.SetFileName(writeFile(dir, "A\r\n"));
    // The file has a single line, so starting from row 3 runs past its end. The failed opening
    // leaves the importer closed, and the same object opens once the start row is valid.
    imp.SetStartFromRow(3);
    EXPECT_EQ(errorOf([&] { imp.SetIsActive(true); }), prefix + QStringLiteral("At the end of file!"));
    EXPECT_FALSE(imp.GetIsActive());
    imp.SetStartFromRow(1);
    imp.SetIsActive(true);
    EXPECT_EQ(errorOf([&] { imp.SetFileName(QStringLiteral("x")); }),
        prefix + QStringLiteral("Can't perform this operation on open file!"));
    EXPECT_EQ(errorOf([&] { imp.SetFromClipboard(true); }),
        prefix + QStringLiteral("Can't perform this operation on open file!"));

    TEHTextFileImp missing;
    missing.SetFileName(dir.filePath(QStringLiteral("puudub.txt")));
    // The message goes on after this, so just its start is compared.
    EXPECT_TRUE(errorOf([&] { missing.SetIsActive(true); }).startsWith(QStringLiteral("Ei saa faili")));
}

TEST(TextFileImporter, ReadsTheClipboard)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The clipboard is shared by the whole desktop, so it is emptied first to be sure that it
    // holds no text.
    clipboard->clear();
    TEHTextFileImp imp;
    imp.Name = QStringLiteral("c");
    imp.SetFromClipboard(true);
    EXPECT_EQ(
        errorOf([&] { imp.SetIsActive(true); }), QStringLiteral("TEHTextFileImp c No Text in Clipboard!"));
    clipboard->setText(QStringLiteral("A\tB\r\nõ\tž\r\n"));
    // The same importer opens after its failed attempt. No file name is needed, and the text is
    // cut at tabs without a separator being set.
    imp.SetIsActive(true);
    ASSERT_TRUE(imp.FirstRow());
    EXPECT_EQ(imp.GetColTextByName(QStringLiteral("b")), QStringLiteral("ž"));
    clipboard->clear();
}

TEST(TextFileImporter, ResetsAndCopiesSettings)
{
    Opened o("A;B\r\n1;2\r\n", QLatin1Char(';'));
    TEHTextFileImp &imp = o.imp;
    imp.SetCenturySep(50);
    imp.SetDateFormat(DateFormatYDM);
    imp.LTrue = QStringLiteral("JAH");
    imp.DecSep = QLatin1Char('.');
    imp.SetAutoAnalyse(false);
    // Set so that the check below can show that Assign leaves event handlers behind.
    imp.OnNext = [](TEHTextFileImp *) {};

    TEHTextFileImp closed;
    // Copies settings and the file name but not the open state: the source is open, the target
    // stays closed.
    closed.Assign(imp);
    EXPECT_FALSE(closed.GetIsActive());
    EXPECT_EQ(closed.FileName(), imp.FileName());
    EXPECT_EQ(closed.FieldSeparator(), QLatin1Char(';'));
    EXPECT_EQ(closed.CenturySep(), 50);
    EXPECT_EQ(closed.DateFormat(), DateFormatYDM);
    EXPECT_EQ(closed.LTrue, QStringLiteral("JAH"));
    EXPECT_EQ(closed.DecSep, QLatin1Char('.'));
    EXPECT_FALSE(closed.OnNext);

    // Both open: the text is taken over, not read again.
    TEHTextFileImp open;
    // Opened on different text first, because the contents are taken over when both importers are
    // open.
    open.SetFromClipboard(true);
    QGuiApplication::clipboard()->setText(QStringLiteral("x\r\n"));
    open.SetIsActive(true);
    // With the file gone, Assign can succeed only by copying the text already held in memory.
    QFile::remove(imp.FileName());
    open.Assign(imp);
    ASSERT_TRUE(open.GetIsActive());
    EXPECT_EQ(open.HeaderNames, QStringList({ "A", "B" }));
    ASSERT_TRUE(open.FirstRow());
    EXPECT_EQ(open.GetColText(1), QStringLiteral("2"));
    QGuiApplication::clipboard()->clear();

    // Closes the importer and brings back the defaults, including a tab separator, and clears file
    // name, header names and columns.
    imp.Reset();
    EXPECT_FALSE(imp.GetIsActive());
    EXPECT_EQ(imp.FieldSeparator(), QLatin1Char('\t'));
    EXPECT_EQ(imp.StringSeparator, QLatin1Char('"'));
    EXPECT_EQ(imp.CenturySep(), 33);
    EXPECT_EQ(imp.LinefeedOption(), LineEndRN);
    EXPECT_TRUE(imp.FileName().isEmpty());
    EXPECT_TRUE(imp.HeaderNames.isEmpty());
    EXPECT_EQ(imp.ColCount(), 0);
}

} // namespace textimporttest
