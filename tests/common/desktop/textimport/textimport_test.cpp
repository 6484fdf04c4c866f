/*
 * Tests the reading of delimited text, the import of entries built on it, and the exchange of
 * partners and balances through an external library. The component tests write bytes to a
 * temporary folder and read values back. The entry tests build a tab-separated file, run it
 * through the desktop module and read the session, its entries and its errors from the database;
 * they depend on the ANSI code page set when the company is opened. The exchange tests replace
 * library functions with fakes that share one state object, reached through a global pointer that
 * is valid while the company is open.
 */
#include "common/desktop/importlibrary.h"
#include "common/desktop/kannedesktop.h"
#include "common/desktop/partnerimport.h"
#include "common/desktop/textimport.h"
#include "common/masterdata/partners.h"
#include "common/shell/helperfun.h"
#include "platform/rtl/codepage.h"
#include "tests/common/desktop/textimport/importsuite.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{

// --- the component --------------------------------------------------------------------------------

QString writeBytes(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

TEST(TextFileComponent, ReadsLettersInTheCodePageItIsSetTo)
{
    QTemporaryDir dir;
    const QString letters = QStringLiteral("õäöüšžÕÄÖÜŠŽ");
    const QString text = QStringLiteral("Nimi\tSumma\n") + letters + QStringLiteral("\t1\n");
    const QByteArray cp1257 = rtl::encode(text, QStringLiteral("1257"));
    // If these bytes happened to be valid UTF-8, they would be read as such whatever the setting,
    // and the cases below would say nothing about 1257.
    ASSERT_FALSE(rtl::isWellFormedUtf8(cp1257));
    // The cases share one text of twelve letters. Valid UTF-8 wins over the setting, as the third
    // case reads right under 1252. In the last case the same bytes decode to other characters, but
    // twelve bytes still give twelve characters.
    const struct {
        const char *what;
        QByteArray bytes;
        const char *codePage;
        bool sameLetters;
    } cases[] = {
        { "written in 1257, read in 1257", cp1257, "1257", true },
        { "the character-set name", cp1257, "WIN1257", true },
        { "UTF-8 whatever the setting", text.toUtf8(), "1252", true },
        { "UTF-8 with its mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8(), "1257", true },
        // A wrong setting reads other letters, one for each byte: no crash.
        { "written in 1257, read in 1252", cp1257, "1252", false },
    };
    for (const auto &c : cases) {
        TEHTextFileImp ti;
        ti.SetFileName(writeBytes(dir, QStringLiteral("f.txt"), c.bytes));
        ti.SetLFO(LineEndN);
        ti.CodePage = QLatin1String(c.codePage);
        ti.SetIsActive(true);
        ASSERT_TRUE(ti.FirstRow()) << c.what;
        // The headings are plain ASCII, so the columns are found even under the wrong code page.
        // With a UTF-8 mark left on the first heading, Nimi would not be found.
        const QString read = ti.GetColText(ti.GetColIndex(QStringLiteral("Nimi")));
        EXPECT_EQ(read == letters, c.sameLetters) << c.what << ": " << read.toStdString();
        EXPECT_EQ(read.size(), letters.size()) << c.what;
        EXPECT_EQ(ti.GetColInt(ti.GetColIndex(QStringLiteral("Summa"))), 1) << c.what;
    }

    // An unknown code page is refused in words when the file is opened.
    TEHTextFileImp ti;
    ti.SetFileName(writeBytes(dir, QStringLiteral("f.txt"), cp1257));
    ti.SetLFO(LineEndN);
    ti.CodePage = QStringLiteral("EI-OLE-SELLIST");
    try {
        // The name is checked at opening and not when CodePage is assigned, so the error is
        // expected from this call. Opening fails before the component becomes active.
        ti.SetIsActive(true);
        ADD_FAILURE() << "no error";
    } catch (const EAppError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Tundmatu koodileht 'EI-OLE-SELLIST'")))
            << e.message().toStdString();
    }
    EXPECT_FALSE(ti.GetIsActive());
    // The program's code page is the default.
    EXPECT_EQ(TEHTextFileImp().CodePage, QString::number(rtl::ansiCodePage()));
}

TEST(TextFileComponent, ReadsValuesAndNamesTheLineOfABadOne)
{
    QTemporaryDir dir;
    TEHTextFileImp ti;
    ti.SetLFO(LineEndN);
    ti.SkipEmptyRows = true;
    ti.SetFileName(writeBytes(dir, QStringLiteral("v.txt"),
        QByteArray("Tekst\tSumma\tKp\tLipp\r\n"
                   "\"a\tb \"\"c\"\"\"\t1 234,50\t31.12.2024\t+\r\n"
                   "\r\n"
                   "  lihtne \t-12.5\t\t-\r\n"
                   "x\t12x\t1.1.2024\n"
                   "lühike\n")));
    ti.SetIsActive(true);
    const int tekst = ti.GetColIndex(QStringLiteral("Tekst")),
              summa = ti.GetColIndex(QStringLiteral("Summa")), kp = ti.GetColIndex(QStringLiteral("Kp")),
              lipp = ti.GetColIndex(QStringLiteral("Lipp"));
    EXPECT_EQ(ti.FindColIndex(QStringLiteral("Puudub")), -1);
    try {
        ti.GetColIndex(QStringLiteral("Puudub"));
        ADD_FAILURE();
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Field 'Puudub' not found"));
    }

    ASSERT_TRUE(ti.FirstRow());
    EXPECT_EQ(ti.LineNumber(), 2);
    // The tab inside the quotes is kept as text and does not end the value, and each doubled quote
    // becomes one. In the sum, the blank between thousands is passed over and the comma is the
    // decimal sign, giving 1234.5.
    EXPECT_EQ(ti.GetColText(tekst), QStringLiteral("a\tb \"c\""));
    EXPECT_DOUBLE_EQ(ti.GetColFloat(summa), 1234.5);
    EXPECT_EQ(ti.GetColDate(kp), QDate(2024, 12, 31));
    EXPECT_TRUE(ti.GetColBool(lipp));

    ASSERT_TRUE(ti.NextRow()); // the empty line is passed over, not counted away
    EXPECT_EQ(ti.LineNumber(), 4);
    EXPECT_EQ(ti.GetColText(tekst), QStringLiteral("  lihtne "));
    EXPECT_DOUBLE_EQ(ti.GetColFloat(summa), -12.5);
    EXPECT_FALSE(ti.GetColDate(kp).isValid());
    EXPECT_FALSE(ti.GetColBool(lipp));

    ASSERT_TRUE(ti.NextRow());
    try {
        // NextRow() accepts the row as it is; the value is converted when it is asked for. That is
        // why the error can name both the line and the column.
        ti.GetColFloat(summa);
        ADD_FAILURE();
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Rida 5, veerg 'Summa': '12x' ei ole arv"));
    }
    // The last row holds one value of four. Columns past its end read as empty, and the row is not
    // refused.
    ASSERT_TRUE(ti.NextRow());
    EXPECT_TRUE(ti.GetColText(summa).isEmpty()); // a row that ends early
    EXPECT_FALSE(ti.NextRow());
}

// A quote opens a value only where nothing but blanks stand before it in
// the value, quoted blanks included; anywhere else it is a letter.
TEST(TextFileComponent, SplitsLinesAtSeparatorsOutsideQuotes)
{
    // A line of more than 200000 characters. The leading x makes each later quote an ordinary
    // letter, so the value comes back unchanged; a splitter that looked back over the value at
    // each quote would slow down with the square of the length.
    const QString manyQuotes = QStringLiteral("x") + QStringLiteral("\" ").repeated(100000);
    // Blanks before an opening quote are dropped, while a blank after the closing one is kept, so
    // the seventh case gives x with a trailing blank. In "a" "b" the value already holds a letter
    // when the third quote comes, so that quote is text. An unclosed quote takes the rest of the
    // line, separators included. An empty line is one empty value, and two separators make three.
    const struct {
        QString line;
        QStringList values;
    } cases[] = {
        { QStringLiteral("a,b"), { QStringLiteral("a"), QStringLiteral("b") } },
        { QStringLiteral(",,"), { QString(), QString(), QString() } },
        { QString(), { QString() } },
        { QStringLiteral("\"a,b\",c"), { QStringLiteral("a,b"), QStringLiteral("c") } },
        { QStringLiteral("\"a\"\"b\""), { QStringLiteral("a\"b") } },
        { QStringLiteral("\"\",x"), { QString(), QStringLiteral("x") } },
        { QStringLiteral("  \"x\" ,y"), { QStringLiteral("x "), QStringLiteral("y") } },
        { QStringLiteral("\u00A0\t\"q\""), { QStringLiteral("q") } },
        { QStringLiteral("a\"b\""), { QStringLiteral("a\"b\"") } },
        { QStringLiteral("\"a\" \"b\""), { QStringLiteral("a \"b\"") } },
        // Quoted blanks leave the value blank, so the next quote opens it again.
        { QStringLiteral("\" \" \"y\""), { QStringLiteral("y") } },
        { QStringLiteral("\" \"\" \""), { QStringLiteral(" \" ") } },
        { QStringLiteral("\"a,b"), { QStringLiteral("a,b") } },
        { manyQuotes + QLatin1Char(','), { manyQuotes, QString() } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitDelimitedLine(c.line, QLatin1Char(','), QLatin1Char('"')), c.values)
            << c.line.left(40).toStdString();
}

// --- the import of entries ------------------------------------------------------------------------

const QStringList EntryColumns = { QStringLiteral("Kande nr"), QStringLiteral("Rea nr"),
    QStringLiteral("Kande kp"), QStringLiteral("Konto nr"), QStringLiteral("Allkonto nr"),
    QStringLiteral("Kontosumma"), QStringLiteral("DebKre"), QStringLiteral("Selgitus"),
    QStringLiteral("Doktuup"), QStringLiteral("Doknr"), QStringLiteral("Dokkp"), QStringLiteral("Reasisu"),
    QStringLiteral("Viide") };

// Runs entry imports against company TI. Rows written by earlier tests remain, so results are
// looked up by session or compared with counts taken before.
class TextImport : public importtest::ImportSuite<TextImport>
{
public:
    static void makeCompanies()
    {
        QStringList seed = baseSeed();
        // The name joins p, sub-account 101 and reference 55, so a row on 101 with reference 55
        // can find this invoice.
        seed << QStringLiteral("INSERT INTO ARVE (ARVE_ID, NIMI) VALUES (500, 'p10155')");
        addCompany(
            { QStringLiteral("TI"), QStringLiteral("ti.fdb"), QStringLiteral("KPLAAN_ID = 'EE'"), {}, seed });
    }

protected:
    void opened() override
    {
        // The base class comes first because the module is built on *dm. The code page is set here
        // since the text component takes the program's one as its default, and entryFile() writes
        // in 1257.
        ImportSuite::opened();
        k = std::make_unique<TdmKanneDesktop>(*dm);
        rtl::setAnsiCodePage(1257);
    }
    void closing() override
    {
        k.reset();
        ImportSuite::closing();
    }

    // A file of the given rows (tab-separated values in the columns above),
    // written in the 8-bit code page.
    QString entryFile(const QStringList &rows)
    {
        QString text = EntryColumns.join(QLatin1Char('\t')) + QLatin1Char('\n');
        for (const QString &row : rows)
            text += row + QLatin1Char('\n');
        return writeBytes(dir, QStringLiteral("kanded.txt"), rtl::encode(text, QStringLiteral("1257")));
    }
    static QString row(const char *nr, const char *date, const char *account, const char *sub,
        const char *sum, const char *side, const char *text, const char *type, const char *docNr,
        const char *viide = "")
    {
        // The values stand in the order of EntryColumns. The row number is the same on all rows,
        // and the one date serves as both entry date and document date. Only text is decoded from
        // UTF-8, so Estonian letters belong there and not in the other arguments.
        return QStringList { QLatin1String(nr), QStringLiteral("1"), QLatin1String(date),
            QLatin1String(account), QLatin1String(sub), QLatin1String(sum), QLatin1String(side),
            QString::fromUtf8(text), QLatin1String(type), QLatin1String(docNr), QLatin1String(date),
            QStringLiteral("rida"), QLatin1String(viide) }
            .join(QLatin1Char('\t'));
    }
    // Relies on a new session getting a higher id than those before. It also works after an import
    // that broke off midway, as the session row stays.
    int lastSession() const { return value(QStringLiteral("select max(IMP_SESS_ID) from IMP_SESS")).toInt(); }
    // "account:sub:D:K:reference" of the session's valid entries' rows, by
    // entry number and row.
    QStringList sessionRows(int session) const
    {
        // State 0 leaves out half-finished entries. The invoice is joined from the left, so a row
        // without one is still listed and ends in a colon: account 1000 with debit 100 and no
        // sub-account or invoice reads 1000::100:0:.
        QStringList out;
        for (const QVariantList &r : rows(QStringLiteral(
                 "select R.KONTO_NR, R.ALLKONTO_NR, R.D_SUM_VAL, R.K_SUM_VAL, A.NIMI from KANDE_READ R "
                 "join KANDE_HEAD H on H.HEAD_ID = R.HEAD_ID left join ARVE A on A.ARVE_ID = R.ARVE_ID "
                 "where H.IMP_SESS_ID = %1 and H.STATE = 0 order by H.KANDE_NR, R.REA_ID")
                                              .arg(session)))
            out << QStringList { r[0].toString().trimmed(), r[1].toString(), QString::number(r[2].toDouble()),
                QString::number(r[3].toDouble()), r[4].toString() }
                       .join(QLatin1Char(':'));
        return out;
    }

    QTemporaryDir dir;
    std::unique_ptr<TdmKanneDesktop> k;
};

TEST_F(TextImport, EachRunOfAnEntryNumberBecomesAnEntryOfTheSession)
{
    QStringList asked;
    // Records what it was asked and under which account, then answers 101, so the test can count
    // how often the user would be asked.
    finders::InstallChooser(2, [&asked](finders::TChooserCall &call) {
        asked << call.text + QLatin1Char('@') + call.contextKey;
        return QStringLiteral("101");
    });
    // The entry number changes from 1 to 2 and back to 1, which makes three entries. The side is
    // read in several spellings: d, K with a blank before it, D between blanks, and kred. Of seven
    // rows six are booked, as the one with sum 0 is left out.
    const QString file = entryFile({
        row("1", "02.05.2024", "1000", "", "100,00", "d", "Müük õäöüšž", "MYA", "17"),
        row("1", "02.05.2024", "2110", "X77", "100", " K", "", "MYA", "17", "55"),
        row("1", "02.05.2024", "3000", "", "0", "D", "", "MYA", "17"), // nothing to book
        row("2", "03.05.2024", "1000", "", "50", "D", "Teine", "MEM", "5"),
        row("2", "03.05.2024", "2110", "X77", "50", "kred", "", "MEM", "5"),
        // The number again, after another: an entry of its own.
        row("1", "04.05.2024", "1000", "", "-10", " D ", "Kolmas", "MYA", "18"),
        row("1", "04.05.2024", "2110", "X77", "-10", "K", "", "MYA", "18"),
    });
    k->ImportTextEntries(file, true);

    // The outside code was asked once, under its account, and remembered.
    EXPECT_EQ(asked, QStringList { QStringLiteral("X77@2110") });
    EXPECT_EQ(
        count(QStringLiteral("select count(*) from IMP_AK_VAST where KONTO_NR = '2110' and IMP_AK = 'X77' "
                             "and ALLKONTO_NR = 101")),
        1);

    const int session = lastSession();
    const QVariantList s
        = rows(QStringLiteral(
                   "select COMMENTS, FINISHED, IMP_FILE_NAME, MADE_BY from IMP_SESS where IMP_SESS_ID = %1")
                   .arg(session))
              .value(0);
    EXPECT_EQ(s.value(0).toString(), QStringLiteral("Tolvar1"));
    // FINISHED is filled when the import reaches its end; a session broken off midway keeps it
    // empty.
    EXPECT_FALSE(s.value(1).isNull());
    EXPECT_EQ(s.value(2).toString(), file);
    EXPECT_EQ(s.value(3).toString().trimmed(), dm->UserName.trimmed());

    const QList<QVariantList> heads = rows(QStringLiteral(
        "select KANDE_SELGITUS, DOK_TYYP, DOK_TEG_NR, PARITOLU, KANDE_KUUP from KANDE_HEAD where "
        "IMP_SESS_ID = %1 and STATE = 0 order by KANDE_NR")
                                               .arg(session));
    ASSERT_EQ(heads.size(), 3);
    // The file's letters and its explanation as it stands.
    EXPECT_EQ(heads[0][0].toString(), QStringLiteral("Müük õäöüšž"));
    EXPECT_EQ(heads[0][1].toString().trimmed(), QStringLiteral("MYA"));
    EXPECT_EQ(heads[0][2].toString(), QStringLiteral("17"));
    EXPECT_EQ(heads[0][3].toInt(), 11);
    EXPECT_EQ(heads[2][0].toString(), QStringLiteral("Kolmas"));
    EXPECT_EQ(heads[2][4].toDate(), QDate(2024, 5, 4));

    // p10155 matches the key 101 + 55; without a reference an invoice of a
    // group-1 account takes sub-account - document number, made new.
    EXPECT_EQ(sessionRows(session),
        (QStringList { QStringLiteral("1000::100:0:"), QStringLiteral("2110:101:0:100:p10155"),
            QStringLiteral("1000::50:0:"), QStringLiteral("2110:101:0:50:"), QStringLiteral("1000::-10:0:"),
            QStringLiteral("2110:101:0:-10:101-18") }));
    // Document type matters here: the MEM entry on the same sub-account has document number 5 but
    // gets no invoice 101-5.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ARVE where NIMI = '101-18'")), 1);

    // A second import of the same code takes the mapping without asking.
    k->ImportTextEntries(entryFile({ row("1", "05.05.2024", "1000", "", "1", "D", "Neli", "MEM", "1"),
                             row("1", "05.05.2024", "2110", "X77", "1", "K", "", "MEM", "1") }),
        false);
    // The chooser is still installed and would have added a second item, so a size of 1 shows that
    // the stored mapping was used.
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(sessionRows(lastSession()),
        (QStringList { QStringLiteral("1000::1:0:"), QStringLiteral("2110:101:0:1:") }));
}

TEST_F(TextImport, AMappingToAGoneSubAccountIsAskedAgainAndOverwritten)
{
    // Sub-account 999 is not among those seeded for 2110, which are 101 and 102, so the stored
    // mapping leads nowhere.
    companySql(QStringLiteral(
        "INSERT INTO IMP_AK_VAST (KONTO_NR, IMP_AK, ALLKONTO_NR) VALUES ('2110', 'VANA', 999)"));
    finders::InstallChooser(2, [](finders::TChooserCall &) { return QStringLiteral("102"); });
    k->ImportTextEntries(entryFile({ row("1", "06.05.2024", "1000", "", "3", "D", "Vana", "MEM", "1"),
                             row("1", "06.05.2024", "2110", "VANA", "3", "K", "", "MEM", "1") }),
        false);
    EXPECT_EQ(sessionRows(lastSession()),
        (QStringList { QStringLiteral("1000::3:0:"), QStringLiteral("2110:102:0:3:") }));
    // LIST would give both numbers if a second mapping had been added beside the old one; 102
    // alone shows the row was replaced.
    EXPECT_EQ(
        value(QStringLiteral("select list(ALLKONTO_NR) from IMP_AK_VAST where IMP_AK = 'VANA'")).toString(),
        QStringLiteral("102"));
}

TEST_F(TextImport, ABadValueAnywhereInTheFileWritesNothing)
{
    const int sessions = count(QStringLiteral("select count(*) from IMP_SESS"));
    const int entries = count(QStringLiteral("select count(*) from KANDE_HEAD"));
    const struct {
        QStringList rows;
        const char *message;
    } cases[] = {
        { { row("1", "07.05.2024", "1000", "", "5", "D", "Hea", "MEM", "1"),
              row("1", "07.05.2024", "3000", "", "5,x", "K", "", "MEM", "1") },
            "Rida 3, veerg 'Kontosumma': '5,x' ei ole arv" },
        { { row("1", "07.05.2024", "1000", "", "5", "D", "Hea", "MEM", "1"),
              row("2", "31.02.2024", "3000", "", "5", "K", "", "MEM", "1") },
            "Rida 3, veerg 'Kande kp': '31.02.2024' ei ole kuupäev" },
        { { row("x", "07.05.2024", "1000", "", "5", "D", "Hea", "MEM", "1") },
            "Rida 2, veerg 'Kande nr': 'x' ei ole täisarv" },
        { { row("", "07.05.2024", "1000", "", "5", "D", "Hea", "MEM", "1") }, "Rida 2: kande number puudub" },
    };
    for (const auto &c : cases) {
        try {
            k->ImportTextEntries(entryFile(c.rows), false);
            ADD_FAILURE() << c.message;
        } catch (const EAppError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
    // A file of another layout is told apart from a bad value: the message
    // names the layout the text import reads, and what the file lacks.
    const QString layout = QStringLiteral(
        ".\r\nTekstiimpordi fail on tabeldusmärkidega eraldatud tekstifail, mille esimesel real on veergude "
        "nimed (Kande nr, Rea nr, Kande kp, Konto nr, Allkonto nr, Kontosumma, DebKre, Selgitus, Doktuup, "
        "Doknr, Dokkp). Pangaväljavõtte (camt.053) import käib pangaväljavõtete impordi kaudu.");
    // The XML file has none of the required columns, so all eleven are named. The second file
    // lacks DebKre, Reasisu and Viide, but the message names DebKre alone: the other two are
    // optional.
    const struct {
        const char *name;
        QByteArray bytes;
        QString missing;
    } layouts[] = {
        { "camt.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document "
            "xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\">\n<BkToCstmrStmt/>\n</Document>\n",
            QStringLiteral("'Kande nr', 'Rea nr', 'Kande kp', 'Konto nr', 'Allkonto nr', 'Kontosumma', "
                           "'DebKre', 'Selgitus', 'Doktuup', 'Doknr', 'Dokkp'") },
        { "k.txt",
            "Kande nr\tRea nr\tKande kp\tKonto nr\tAllkonto nr\tKontosumma\tSelgitus\tDoktuup\tDoknr\t"
            "Dokkp\n1\t1\n",
            QStringLiteral("'DebKre'") },
    };
    for (const auto &l : layouts) {
        try {
            k->ImportTextEntries(writeBytes(dir, QLatin1String(l.name), l.bytes), false);
            ADD_FAILURE() << l.name;
        } catch (const EAppError &e) {
            EXPECT_EQ(e.message(),
                QStringLiteral("Fail '%1' ei sobi tekstiimpordi vorminguga: puuduvad veerud %2")
                        .arg(QLatin1String(l.name), l.missing)
                    + layout);
        }
    }

    EXPECT_EQ(count(QStringLiteral("select count(*) from IMP_SESS")), sessions);
    EXPECT_EQ(count(QStringLiteral("select count(*) from KANDE_HEAD")), entries);
}

TEST_F(TextImport, AnErrorInTheMiddleKeepsTheFinishedEntriesAndTellsTheSessionWhy)
{
    finders::InstallChooser(1, [](finders::TChooserCall &) { return QString(); });
    try {
        k->ImportTextEntries(entryFile({ row("1", "08.05.2024", "1000", "", "7", "D", "Esimene", "MEM", "1"),
                                 row("1", "08.05.2024", "3000", "", "7", "K", "", "MEM", "1"),
                                 row("2", "08.05.2024", "1000", "", "8", "D", "Teine", "MEM", "2"),
                                 row("2", "08.05.2024", "9999", "", "8", "K", "", "MEM", "2") }),
            false);
        ADD_FAILURE();
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Rida 5: Konto number on kohustuslik!"));
    }
    const int session = lastSession();
    EXPECT_EQ(
        sessionRows(session), (QStringList { QStringLiteral("1000::7:0:"), QStringLiteral("3000::0:7:") }));
    // The broken-off entry is gone whole, not left half.
    EXPECT_EQ(
        count(QStringLiteral("select count(*) from KANDE_HEAD where IMP_SESS_ID = %1").arg(session)), 1);
    EXPECT_TRUE(
        value(QStringLiteral("select FINISHED from IMP_SESS where IMP_SESS_ID = %1").arg(session)).isNull());
    EXPECT_EQ(
        value(
            QStringLiteral("select list(ERR_TEXT) from IMP_SESS_ERRORS where IMP_SESS_ID = %1").arg(session))
            .toString(),
        QStringLiteral("Rida 5: Konto number on kohustuslik!"));
}

TEST_F(TextImport, AnEntryTheEngineRefusesIsDroppedOrKeptAsTheUserSays)
{
    // Entry 1 has a debit of 4 and no credit, so it cannot be saved as valid. Entry 2 balances at
    // 6, which shows whether the import went on.
    const QStringList file = { row("1", "09.05.2024", "1000", "", "4", "D", "Poolik", "MEM", "1"),
        row("2", "09.05.2024", "1000", "", "6", "D", "Terve", "MEM", "2"),
        row("2", "09.05.2024", "3000", "", "6", "K", "", "MEM", "2") };

    // Refused as unbalanced, dropped, and the import goes on.
    (*boxes)->answer(ui::mrYes).answer(ui::mrYes).answer(ui::mrYes);
    k->ImportTextEntries(entryFile(file), false);
    EXPECT_EQ(sessionRows(lastSession()),
        (QStringList { QStringLiteral("1000::6:0:"), QStringLiteral("3000::0:6:") }));
    // No state is asked for, so this also shows that the dropped entry left no head behind.
    EXPECT_EQ(
        count(QStringLiteral("select count(*) from KANDE_HEAD where IMP_SESS_ID = %1").arg(lastSession())),
        1);
    const QStringList texts = (*boxes)->texts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("Ei saa kannet salvestada: "))) << texts[1].toStdString();
    EXPECT_TRUE(texts[1].endsWith(QStringLiteral(" !\r\n\r\nKas tühistame kande ?")));
    EXPECT_EQ(texts[2], QStringLiteral("Kanne tühistati.\r\n\r\nKas jätkame importi ?"));

    // Kept half, and the user stops: the half entry stays, nothing follows.
    (*boxes)->clearShown();
    (*boxes)->answer(ui::mrYes).answer(ui::mrNo).answer(ui::mrNo);
    EXPECT_THROW(
        try { k->ImportTextEntries(entryFile(file), false); } catch (const EAppError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Rida 3: Import katkestatud"));
            throw;
        },
        EAppError);
    EXPECT_EQ((*boxes)->texts().value(2),
        QStringLiteral("Kanne jäetud poolikusse seisu.\r\n\r\nKas jätkame importi ?"));
    // State 5 marks the half entry that was kept. sessionRows() takes state 0 alone, which is why
    // it returns nothing below.
    EXPECT_EQ(count(QStringLiteral("select count(*) from KANDE_HEAD where IMP_SESS_ID = %1 and STATE = 5")
                        .arg(lastSession())),
        1);
    EXPECT_EQ(sessionRows(lastSession()), QStringList());
}

// --- partners in and balances out -----------------------------------------------------------------

// A library of the test's own, answering through the list of the program.
struct FakeLibrary {
    std::map<QString, int> support; // type -> bits
    std::vector<std::map<QString, QString>> partners;
    // Index of the partner that fakeFind() reached last; -1 until the first search.
    int at = -1;
    std::vector<std::map<QString, QString>> stored;
    int confirmed = 0;
};
// The fakes are free functions with no test object among their arguments, so they reach their
// state through this pointer. It is set when the company opens and cleared on closing; a call
// outside that time would dereference null.
FakeLibrary *fake = nullptr;

QString text16(const char16_t *t)
{
    return QString::fromUtf16(t);
}

int32_t fakeSupport(TolvarImportSession, const char16_t *type)
{
    const auto it = fake->support.find(text16(type));
    return it == fake->support.end() ? 0 : it->second;
}
int32_t fakeFind(TolvarImportSession, const char16_t *, const char16_t *, int32_t number)
{
    // Number 1 starts from the first partner and any other number moves one on, whatever its
    // value. With two partners, calls 1, 2 and 3 leave the index on 0, 1 and 2 and return 1, 1 and
    // 0.
    fake->at = number == 1 ? 0 : fake->at + 1;
    return fake->at < int(fake->partners.size()) ? 1 : 0;
}
int32_t fakeGive(TolvarImportSession, const char16_t *, const char16_t *, TolvarImportVarList *list)
{
    // Needs a successful fakeFind() first, as the index is used without a check. Variables are
    // looked up by name, and those the list does not have are skipped. The text pointers belong to
    // the strings in partners, which outlast the call.
    for (const auto &[name, value] : fake->partners[size_t(fake->at)]) {
        const int index = list->find(list->owner, reinterpret_cast<const char16_t *>(name.utf16()));
        if (index >= 0) list->setText(list->owner, index, reinterpret_cast<const char16_t *>(value.utf16()));
    }
    return 1;
}
void fakeClear(TolvarImportVarList *list)
{
    for (int i = 0; i < list->count(list->owner); ++i)
        list->clear(list->owner, i);
}
int32_t fakeConfirm(TolvarImportSession, const char16_t *, int32_t)
{
    ++fake->confirmed;
    return 1;
}
int32_t fakeStore(
    TolvarImportSession, const char16_t *type, const char16_t *, TolvarImportVarList *list, int32_t)
{
    // Flattens one exported row into text so a test can compare it whole. The type goes in under
    // #type, beside the variables' own names.
    std::map<QString, QString> row { { QStringLiteral("#type"), text16(type) } };
    for (int i = 0; i < list->count(list->owner); ++i) {
        char16_t name[64], value[256];
        list->name(list->owner, i, name, 64);
        // A float or date whose getter returns 0 falls through to the text branch, so an unset
        // number still leaves a key. Dates become ISO text such as 2024-02-10.
        double number = 0;
        if (list->type(list->owner, i) == TOLVAR_IMPORT_VT_FLOAT && list->getFloat(list->owner, i, &number))
            row[text16(name)] = QString::number(number);
        else if (list->type(list->owner, i) == TOLVAR_IMPORT_VT_DATE
            && list->getDate(list->owner, i, &number))
            row[text16(name)] = rtl::toQDate(number).toString(Qt::ISODate);
        else {
            list->getText(list->owner, i, value, 256);
            row[text16(name)] = text16(value);
        }
    }
    fake->stored.push_back(row);
    return 1;
}

// Tries the library exchange with company PX. The fixture owns both the fake's state and the
// function table, so a test sets support and partners in state and reads from it what was stored.
class PartnerExchange : public importtest::ImportSuite<PartnerExchange>
{
public:
    static void makeCompanies()
    {
        // Invoice 700 belongs to partner 9002 and has the outside id INV-1, while 701 has none and
        // so stays out of the export. Partner 9001 is there to be updated by its outside id EXT-1.
        QStringList seed = baseSeed();
        seed << QStringLiteral("INSERT INTO PARTNER (PART_ID, KOOD, NIMI, EXT_PART_ID, TYYP_KOOD, AADR) "
                               "VALUES (9001, 'OLEMAS', 'Olemas OÜ', 'EXT-1', 5, 'Vana 1')")
             << QStringLiteral("INSERT INTO PARTNER (PART_ID, KOOD, NIMI, EXT_PART_ID) VALUES (9002, 'K2', "
                               "'Klient', 'C2')")
             << QStringLiteral(
                    "INSERT INTO ARVE (ARVE_ID, NIMI, EXT_ARVE_ID, PART_ID) VALUES (700, 'a', 'INV-1', 9002)")
             << QStringLiteral("INSERT INTO ARVE (ARVE_ID, NIMI) VALUES (701, 'oma')");
        // Valid rows on 171 with and without an outside invoice, a row on
        // another account and a corrected version: only the first count.
        const auto entry = [&seed](int head, int state, const char *account, int arve, const char *d,
                               const char *k, const char *date) {
            seed << QStringLiteral(
                "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP, DOK_TEG_NR) "
                "VALUES (%1, %1, 1, %2, '%3', 'D%1')")
                        .arg(head)
                        .arg(state)
                        .arg(QLatin1String(date));
            seed << QStringLiteral(
                "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, STATE, KANDE_NR, VERSIOON, KANDE_KUUP, "
                "RES_KUUP, KONTO_NR, ARVE_ID, VAL_KOOD, D_SUM_VAL, K_SUM_VAL, D_SUM, K_SUM) VALUES "
                "(%1, %1, %2, %1, 1, '%3', '%3', '%4', %5, 'EUR', %6, %7, %6, %7)")
                        .arg(head)
                        .arg(state)
                        .arg(QLatin1String(date), QLatin1String(account))
                        .arg(arve)
                        .arg(QLatin1String(d), QLatin1String(k));
        };
        // Invoice 700 comes to 100 - 30 = 70. The corrected row 9103 would bring it down to 20,
        // and 9104 on account 3000 to 65, so either one counted by mistake shows in the balance.
        entry(9101, 0, "171", 700, "100", "0", "2024-01-10");
        entry(9102, 0, "171", 700, "0", "30", "2024-02-10");
        entry(9103, 1, "171", 700, "0", "50", "2024-02-11");
        entry(9104, 0, "3000", 700, "0", "5", "2024-02-12");
        entry(9105, 0, "171", 701, "0", "9", "2024-02-13");
        addCompany(
            { QStringLiteral("PX"), QStringLiteral("px.fdb"), QStringLiteral("KPLAAN_ID = 'EE'"), {}, seed });
    }

protected:
    void opened() override
    {
        ImportSuite::opened();
        k = std::make_unique<TdmKanneDesktop>(*dm);
        fake = &state;
        lib.TehinguTyypToetatud = fakeSupport;
        lib.LeiaTehing = fakeFind;
        lib.AnnaMuutujad = fakeGive;
        lib.PuhastaMuutujateList = fakeClear;
        lib.KinnitaViimaneTehing = fakeConfirm;
        lib.SalvestaTehinguRida = fakeStore;
    }
    void closing() override
    {
        fake = nullptr;
        k.reset();
        ImportSuite::closing();
    }

    FakeLibrary state;
    TImportLibrary lib;
    std::unique_ptr<TdmKanneDesktop> k;
};

TEST_F(PartnerExchange, PartnersComeInByTheirOutsideId)
{
    const desktop::TPartnerColumns columns = desktop::PartnerColumns(md->Partners->quPartner);
    ASSERT_TRUE(columns.names.contains(QStringLiteral("KOOD")));
    ASSERT_TRUE(columns.names.contains(QStringLiteral("AADR")));
    EXPECT_FALSE(md->Partners->quPartner.Active());

    // Nothing offered: nothing to do. No session: false.
    EXPECT_TRUE(desktop::ImportExtPartners(*k, lib, 1, columns));
    EXPECT_FALSE(desktop::ImportExtPartners(*k, lib, 0, columns));

    state.support[QStringLiteral("IDTT_EXT_PARTNER")] = TOLVAR_IMPORT_CAN_READ;
    const QString longId = QStringLiteral("UUS-%1").arg(QString(21, QLatin1Char('9')));
    // The first partner offers kind 1 although 9001 has kind 5, to see that it is not overwritten.
    // The second gives no kind, and its name has an apostrophe that would break SQL put together
    // as text.
    state.partners = {
        { { QStringLiteral("EXT_PART_ID"), QStringLiteral("EXT-1") },
            { QStringLiteral("NIMI"), QStringLiteral("Uus nimi") },
            { QStringLiteral("TYYP_KOOD"), QStringLiteral("1") } },
        { { QStringLiteral("EXT_PART_ID"), longId },
            { QStringLiteral("NIMI"), QStringLiteral("O'Brien & Co") } },
    };
    EXPECT_TRUE(desktop::ImportExtPartners(*k, lib, 1, columns));
    EXPECT_EQ(state.confirmed, 2);

    // The known partner: only what the library gave, its kind and code kept.
    EXPECT_EQ(
        rows(QStringLiteral("select NIMI, KOOD, TYYP_KOOD, AADR from PARTNER where PART_ID = 9001")).value(0),
        (QVariantList { QStringLiteral("Uus nimi"), QStringLiteral("OLEMAS"), 5, QStringLiteral("Vana 1") }));
    // The new one: an imported partner coded by its outside id, cut to the code's length.
    const QVariantList added = rows(
        QStringLiteral("select NIMI, KOOD, TYYP_KOOD from PARTNER where EXT_PART_ID = '%1'").arg(longId))
                                   .value(0);
    EXPECT_EQ(added.value(0).toString(), QStringLiteral("O'Brien & Co"));
    EXPECT_EQ(added.value(1).toString(), longId.left(columns.codeLength));
    EXPECT_EQ(added.value(2).toInt(), 1);

    // A value the column cannot take ends the import; nothing of it is stored.
    state.partners = { { { QStringLiteral("EXT_PART_ID"), QStringLiteral("EXT-9") },
        { QStringLiteral("NIMI"), QString(300, QLatin1Char('x')) } } };
    EXPECT_ANY_THROW(desktop::ImportExtPartners(*k, lib, 1, columns));
    // On an error the transaction is left to the caller, so the test rolls it back before it
    // counts.
    k->trKanne.Rollback();
    EXPECT_EQ(count(QStringLiteral("select count(*) from PARTNER where EXT_PART_ID = 'EXT-9'")), 0);
}

TEST_F(PartnerExchange, BalancesGoBackInTheFirstKindTheLibraryTakes)
{
    EXPECT_TRUE(desktop::ExportBalances(*k, lib, 1));
    EXPECT_TRUE(state.stored.empty());

    // Sets the support, empties what earlier runs stored and returns a copy, so each result holds
    // the rows of one run.
    const auto run = [this](std::map<QString, int> support) {
        state.support = std::move(support);
        state.stored.clear();
        EXPECT_TRUE(desktop::ExportBalances(*k, lib, 1));
        return state.stored;
    };
    // Balances win over receipts; only valid rows of 171 with an outside invoice.
    auto stored = run({ { QStringLiteral("IDTT_SALDOINFO_EXT_ARVE_ID"), TOLVAR_IMPORT_CAN_WRITE },
        { QStringLiteral("IDTT_LAEKINFO_EXT_ARVE_ID"), TOLVAR_IMPORT_CAN_WRITE } });
    ASSERT_EQ(stored.size(), 1u);
    // The whole map is compared, so a variable too many fails as well as a wrong one. The balance
    // is 100 - 30 from entries 9101 and 9102.
    EXPECT_EQ(stored[0],
        (std::map<QString, QString> {
            { QStringLiteral("#type"), QStringLiteral("IDTT_SALDOINFO_EXT_ARVE_ID") },
            { QStringLiteral("ArveIdent"), QStringLiteral("INV-1") },
            { QStringLiteral("Saldo"), QStringLiteral("70") },
            { QStringLiteral("Valuuta"), QStringLiteral("EUR") } }));

    stored = run({ { QStringLiteral("IDTT_SALDOINFO_EXT_PARTNER"),
        TOLVAR_IMPORT_CAN_WRITE | TOLVAR_IMPORT_CAN_READ } });
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0][QStringLiteral("KliendiKood")], QStringLiteral("C2"));
    EXPECT_EQ(stored[0][QStringLiteral("Saldo")], QStringLiteral("70"));

    // As receipts the credit row 9102 goes out alone; the debit row 9101 is no payment. The row
    // carries its own date, document and sum of 30, and no balance.
    stored = run({ { QStringLiteral("IDTT_LAEKINFO_EXT_ARVE_ID"), TOLVAR_IMPORT_CAN_WRITE } });
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0][QStringLiteral("Kuupaev")], QStringLiteral("2024-02-10"));
    EXPECT_EQ(stored[0][QStringLiteral("DokNr")], QStringLiteral("D9102"));
    EXPECT_EQ(stored[0][QStringLiteral("SummaVal")], QStringLiteral("30"));
    EXPECT_EQ(stored[0][QStringLiteral("SummaPVal")], QStringLiteral("30"));
    EXPECT_EQ(stored[0].count(QStringLiteral("Saldo")), 0u);

    // Read-only support is no export.
    EXPECT_TRUE(run({ { QStringLiteral("IDTT_SALDOINFO_EXT_ARVE_ID"), TOLVAR_IMPORT_CAN_READ } }).empty());
}

} // namespace
