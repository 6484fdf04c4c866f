// The income-tax return's XML file, written from computed tables and cells
// filled here as the calculation leaves them, compared whole with the files
// the tax board is to receive.
#include "common/declarations/tsdaru.h"

#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "platform/rtl/formatsettings.h"
#include "platform/xml/xmldom.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace tsdxmltest
{
namespace
{

using Values = std::initializer_list<std::pair<const char *, QVariant>>;

// Columns not named in values are never set, so a test can tell a missing amount from one given as
// 0.0. Names and values are paired here, so the order within a row carries no meaning.
void addRow(db::MemTable &table, Values values)
{
    table.Append();
    for (const auto &[name, value] : values)
        table.FieldByName(QLatin1String(name))->setValue(value);
    // Stores the appended record before the next addRow call begins another one.
    table.Post();
}

// Reads a fixture as UTF-8. A fixture that can't be opened yields a text with its path instead of
// an empty string, so the comparison fails and its output says which file was looked for.
QString expectedFile(const char *name)
{
    QFile file(testsupport::sourceDir() + QStringLiteral("/tests/common/declarations/fixtures/")
        + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("missing fixture ") + file.fileName();
    return QString::fromUtf8(file.readAll());
}

class TsdXml : public ::testing::Test
{
protected:
    // The period most tests run with is March 2017; a test for another month overwrites Aasta and
    // Kuu before it calls written(). The temporary directory is asserted first, since the paths of
    // the tests are built in it.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        dm.Company.REGNR = QStringLiteral("12345678");
        aru.Aasta = 2017;
        aru.Kuu = 3;
    }

    // The file as written, read back as text so that a difference shows
    // line by line.
    QString written()
    {
        // The first test puts an old file under this same name to see it replaced. Change the name
        // in both places, or that check passes without testing anything.
        const QString fileName = dir.filePath(QStringLiteral("TSD-ABC-2017-03.xml"));
        // EXPECT and not ASSERT: GoogleTest's ASSERT macros return without a value, which a
        // function returning QString doesn't allow.
        EXPECT_TRUE(aru.WriteXml(fileName));
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) return QString();
        return QString::fromUtf8(file.readAll());
    }

    QTemporaryDir dir;
    // Must stay declared before aru, which is constructed from it: members are built in order of
    // declaration and destroyed in reverse.
    TdmMainData dm;
    TdmTsdAru aru { dm };
};

// Persons and income kinds are appended out of order, and among them are rows whose amounts are
// zero, null or absent. The kept file shows which of them become elements and under which person.
TEST_F(TsdXml, AnnexOneGroupsIncomeKindsByPersonAndLeavesOutRowsWithoutAmounts)
{
    db::MemTable &t = aru.tamLisa1;
    t.CreateDataSet();
    addRow(t,
        { { "Kood", "48002020002" }, { "Nimi", "Mari Maasikas" }, { "ValiKood", "21" }, { "Summa", 12.5 },
            { "KuumVah", 7.2 }, { "KuumSuur", 3.0 }, { "Sm", 4.125 }, { "Tm", 2.5 } });
    // Only the rate and the certificate country, which are no amounts.
    addRow(t,
        { { "Kood", "48002020002" }, { "Nimi", "Mari Maasikas" }, { "ValiKood", "15" }, { "Summa", 0.0 },
            { "OtMaar", 1.0 }, { "RiikKood", "FI" } });
    // The complete row: it has nearly all amounts filled, with one explicit zero, TvpVah, among
    // them.
    addRow(t,
        { { "Kood", "48002020002" }, { "Nimi", "Mari Maasikas" }, { "ValiKood", "10" }, { "Summa", 1500.0 },
            { "OtMaar", 1.0 }, { "Smvm", 1500.0 }, { "TvpVah", 0.0 }, { "Sm", 495.0 }, { "Kp", 30.0 },
            { "Tkvm", 1500.0 }, { "Tk", 24.0 }, { "Ttk", 12.0 }, { "Tm", 190.4 } });
    // A person with zero and null amounts only.
    addRow(t,
        { { "Kood", "39912310009" }, { "Nimi", "Peeter Null" }, { "ValiKood", "10" }, { "Summa", 0.0 },
            { "Sm", 0.0 }, { "TuliKood", "610" }, { "MvtSumma", 0.0 }, { "Tm", 0.0 } });
    // The second kind of the same person has a rate but no amount at all, so neither of this
    // person's rows carries a nonzero amount.
    addRow(
        t, { { "Kood", "39912310009" }, { "Nimi", "Peeter Null" }, { "ValiKood", "21" }, { "OtMaar", 1.0 } });
    // Summa is left out while Tm is 100 and MvtSumma2 is negative, so a test for amounts that
    // looked at Summa alone, or only above zero, would lose data here.
    addRow(t,
        { { "Kood", "37001010001" }, { "Nimi", "Jaan Tamm" }, { "ValiKood", "10" }, { "OtMaar", 0.5 },
            { "RiikKood", "LV" }, { "TuliKood", "610" }, { "MvtSumma", 500.0 }, { "TuliKood2", "?" },
            { "MvtSumma2", -3.25 }, { "Tm", 100.0 } });
    // Brings one person's rows together: 37001010001, appended last, comes first, and the kinds
    // 21, 15, 10 of 48002020002 are read as 10, 15, 21.
    t.setSortFields(QStringLiteral("Kood;ValiKood"));
    aru.ChooseLisa1 = true;
    // An earlier, longer file of the same name is replaced, not overwritten
    // in place.
    {
        // The inner block closes this file before written() opens the same path. Without
        // truncation, whatever of the 8000 bytes reached past the new end would show up in the
        // comparison.
        QFile old(dir.filePath(QStringLiteral("TSD-ABC-2017-03.xml")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(8000, 'x'));
    }

    // The review grid's row stays where the user left it.
    t.setRecNo(2);

    EXPECT_EQ(written(), expectedFile("tsd-lisa1.xml"));
    // Writing has to visit every person's rows, so it must put the table back on the row it found.
    EXPECT_EQ(t.RecNo(), 2);
}

TEST_F(TsdXml, AnnexCellsTableTwoAndInf1WithPointAmountsUnderACommaLocale)
{
    const QLocale workstation;
    // Separators can come from Qt's default locale or from the rtl settings. Both are set to a
    // comma, so an amount formatted through either one would differ from the kept file.
    QLocale::setDefault(QLocale(QLocale::Estonian, QLocale::Estonia));
    rtl::FormatSettingsGuard settings;
    rtl::formatSettings().DecimalSeparator = QLatin1Char(',');
    rtl::formatSettings().ThousandSeparator = QLatin1Char(' ');

    // The first four cells are the forms an empty amount takes: 0.0, an invalid variant, an empty
    // string and an integer zero. Of the rest, 1234567.891 is long enough to show digit grouping,
    // -3.25 keeps its sign and 0.005 lies on a rounding edge.
    aru.CellValues = { { 4000, 0.0 }, { 4010, QVariant() }, { 4020, QString() }, { 4181, 0 },
        { 5000, 1234.5 }, { 5010, 1500.0 }, { 5050, 12.50 }, { 5110, -3.25 }, { 5160, 1234567.891 },
        { 5190, 0.005 }, { 6000, 100.0 }, { 7250, 800.0 }, { 7270, 200.0 } };
    aru.tamINF11.CreateDataSet();
    addRow(aru.tamINF11,
        { { "Regkood", "10000001" }, { "Nimi", "Tütar OÜ" }, { "RiikKood", "EE" }, { "TuliKood", "723" },
            { "Kpv", QDate(2017, 3, 5) }, { "OsalusDiv", 25 }, { "Summa", 800.0 },
            { "VrMaksustKasum", 200.0 } });
    // Lacks OsalusDiv, Summa and VrMaksustKasum, which the row before has, and has VrTasutudTm
    // instead; together they show how null columns are written.
    addRow(aru.tamINF11,
        { { "Regkood", "40003000001" }, { "Nimi", "Meitas SIA" }, { "RiikKood", "LV" }, { "TuliKood", "723" },
            { "Kpv", QDate(2017, 3, 20) }, { "VrTasutudTm", 50.75 } });
    aru.tamINF1.CreateDataSet();
    addRow(aru.tamINF1,
        { { "EstRegkood", "10000001" }, { "Nimi", "Tütar OÜ" }, { "RiikKood", "EE" }, { "ValisAadress", "" },
            { "VmValiKood", "DK" }, { "VmSumma", 1234.5 } });
    // The reverse of the row before: no Estonian code but a foreign address, whose letters lie
    // outside Latin-1 and so show whether the file is really UTF-8.
    addRow(aru.tamINF1,
        { { "EstRegkood", "" }, { "Nimi", "Meitas SIA" }, { "RiikKood", "LV" },
            { "ValisAadress", "Brīvības iela 1, Rīga" }, { "VmValiKood", "DK" },
            { "VmMaksustSumma", 10.0 } });
    aru.ChooseLisa4 = aru.ChooseLisa5 = aru.ChooseLisa7 = aru.ChooseInf1 = true;
    aru.HasLisa7Cells = aru.HasLisa7Tabel2 = true;

    const QString text = written();
    // Put back before the comparison, as the default locale belongs to the whole process and later
    // tests would inherit the comma.
    QLocale::setDefault(workstation);
    EXPECT_EQ(text, expectedFile("tsd-lisad.xml"));
}

TEST_F(TsdXml, ChosenAnnexesWithoutRowsKeepTheirListsAndAnnexSevenCellsStandAlone)
{
    aru.Aasta = 2016;
    aru.Kuu = 12;
    // Creating the data sets leaves them open with no rows, a different state from the closed INF1
    // table below.
    aru.tamLisa1.CreateDataSet();
    aru.tamINF11.CreateDataSet();
    // INF1 was never computed: its table is closed.
    aru.CellValues = { { 7010, 150.0 }, { 7020, 0.0 }, { 7250, 99.0 }, { 7330, 1.1 } };
    aru.ChooseLisa1 = aru.ChooseLisa7 = aru.ChooseInf1 = true;
    // HasLisa7Tabel2 is not set in this test, although CellValues holds an amount for 7250, a cell
    // the test before fills together with that flag.
    aru.HasLisa7Cells = true;

    EXPECT_EQ(written(), expectedFile("tsd-tyhjad.xml"));
}

TEST_F(TsdXml, AFileThatCannotBeWrittenIsAnEstonianError)
{
    // The directory puudub is never created, so opening the file must fail. Only the start of the
    // message is compared; what follows the quoted path is left open.
    const QString fileName = dir.filePath(QStringLiteral("puudub/TSD.xml"));
    const QString error = testsupport::ErrorText([&] { aru.WriteXml(fileName); });
    EXPECT_TRUE(error.startsWith(QStringLiteral("Faili '") + fileName + QStringLiteral("' ei saa kirjutada")))
        << error.toStdString();
    EXPECT_FALSE(QFile::exists(fileName));
}

TEST_F(TsdXml, OneCellIsWrittenByItsValueAndTheZeroChoice)
{
    struct Case {
        QVariant value; // invalid: the code is missing from the map
        bool missing;
        int decimals;
        bool writeZero;
        QString expected; // empty: no element
    };
    // A code missing from the map gives no element even with writeZero, while a null or empty
    // value then counts as zero. Zero is written as 0 and 7 as 7, without padding to two decimals.
    // -12.5 at no decimals becomes -13, so halves round away from zero; rounding to even would
    // give -12.
    const Case cases[] = {
        { QVariant(), true, 2, true, {} },
        { QVariant(), false, 2, false, {} },
        { QVariant(), false, 2, true, QStringLiteral("0") },
        { QString(), false, 2, true, QStringLiteral("0") },
        { 0.0, false, 2, false, {} },
        { 0.0, false, 2, true, QStringLiteral("0") },
        { 12.345, false, 2, false, QStringLiteral("12.35") },
        { -12.5, false, 0, false, QStringLiteral("-13") },
        { 7, false, 2, false, QStringLiteral("7") },
    };
    for (const Case &c : cases) {
        // A new document for each case, so the element count below holds only what this one call
        // added.
        const IXMLDocument document = TXMLDocument::Create();
        const IXMLNode parent = document->GetDocBinding(
            QStringLiteral("tsd_L5_0"), [] { return std::make_unique<TXMLNode>(); });
        // aru is shared by all cases: without the clearing, a missing code would still find the
        // value of the case before.
        aru.CellValues.clear();
        if (!c.missing) aru.CellValues[5110] = c.value;
        aru.AddXmlCell(5110, QStringLiteral("KyKuluAasta"), c.decimals, c.writeZero, *parent);
        const std::vector<IXMLNode> cells = parent->ChildElements();
        SCOPED_TRACE(c.value.toString().toStdString() + (c.writeZero ? " writeZero" : ""));
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(cells.empty());
            continue;
        }
        ASSERT_EQ(cells.size(), 1u);
        EXPECT_EQ(cells[0]->NodeName(), QStringLiteral("c5110_KyKuluAasta"));
        EXPECT_EQ(cells[0]->Text(), c.expected);
    }
}

} // namespace
} // namespace tsdxmltest
