/*
 * Checks the field handlers of the main data module by attaching them to fields of an in-memory
 * table and then typing text or reading it back. Most tests build a Row, hook one handler to
 * OnSetText or OnGetText, call setText() and compare the stored value with the text shown.
 * Handlers that depend on separators or date formats read the shared rtl::formatSettings(), so
 * those tests set it first, under a guard.
 */
#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/shell/conversions.h"
#include "platform/db/memtable.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"

#include <gtest/gtest.h>

namespace
{

// A one-row table with a field of each kind the handlers serve.
struct Row {
    // Append() leaves the one row open for input, so a test can set fields straight away.
    db::MemTable table;
    Row()
    {
        table.addField(QStringLiteral("FLAG"), db::FieldType::Integer);
        table.addField(QStringLiteral("DAY"), db::FieldType::Date);
        table.addField(QStringLiteral("AMOUNT"), db::FieldType::Float, 0, 2);
        table.addField(QStringLiteral("RATE"), db::FieldType::Float, 0, 6);
        table.addField(QStringLiteral("LEN"), db::FieldType::Integer);
        table.addField(QStringLiteral("CODE"), db::FieldType::String, 20);
        table.CreateDataSet();
        table.Append();
    }
    // The result of FieldByName is dereferenced unchecked, so the name must be one of the columns
    // added above.
    db::Field &operator[](const char *name) { return *table.FieldByName(QString::fromLatin1(name)); }
};

} // namespace

TEST(FieldHandlers, YesNoFieldsShowAndTakeJahEi)
{
    TdmTolvarMainData dm;
    Row row;
    db::Field &flag = row["FLAG"];
    TdmMainData::BindJahEiField(row.table, QStringLiteral("FLAG"), true);

    // Text that is not recognised as a yes, such as "x", stores 0, while empty or blank text
    // stores null and not 0.
    const struct {
        const char *typed;
        QVariant stored;
    } cases[] = {
        { "jah", 1 },
        { "Tõsi", 1 },
        { "yes", 1 },
        { "1", 1 },
        { "+", 1 },
        { "  J", 1 },
        { "ei", 0 },
        { "0", 0 },
        { "x", 0 },
        { "-", 0 },
        { "   ", QVariant() },
        { "", QVariant() },
    };
    for (const auto &c : cases) {
        // 7 is none of the expected results, so a handler that left the field untouched would fail
        // every case.
        flag.setAsInteger(7);
        flag.setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(flag.Value(), c.stored) << c.typed;
    }

    flag.setAsInteger(1);
    // Text(true) is the text shown and Text(false) the text offered for editing. Only the shown
    // text is translated, and -1 shows as Ei, so being other than zero is not enough for Jah.
    EXPECT_EQ(flag.Text(true), QStringLiteral("Jah"));
    EXPECT_EQ(flag.Text(false), QStringLiteral("1"));
    flag.setAsInteger(0);
    EXPECT_EQ(flag.Text(true), QStringLiteral("Ei"));
    flag.setAsInteger(-1);
    EXPECT_EQ(flag.Text(true), QStringLiteral("Ei"));
    flag.Clear();
    EXPECT_EQ(flag.Text(true), QString());
    EXPECT_EQ(flag.Text(false), QString());
}

TEST(FieldHandlers, DecimalTextFollowsTheUsersSeparators)
{
    rtl::FormatSettingsGuard guard;
    rtl::formatSettings().DecimalSeparator = QLatin1Char(',');
    rtl::formatSettings().ThousandSeparator = QChar(0x00A0);
    // A point and a comma both become the user's separator, a missing whole part becomes 0 (".5"
    // gives "0,5"), and blanks go, the no-break space included. A separator at the end stays
    // ("-3." gives "-3,"), and text that is no number passes through unchanged.
    const struct {
        const char *typed;
        const char *normal;
    } cases[] = {
        { ".5", "0,5" },
        { ",25", "0,25" },
        { "12.50", "12,50" },
        { "1 234,5", "1234,5" },
        { "1\xC2\xA0"
          "000",
            "1000" },
        { "-3.", "-3," },
        { "", "" },
        { "abc", "abc" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(TdmMainData::NormalizeDecimalText(QString::fromUtf8(c.typed)), QString::fromUtf8(c.normal))
            << c.typed;

    Row row;
    row["AMOUNT"].OnSetText = &TdmMainData::OnNumericFieldSetText;
    // The blanks are dropped and the point becomes a comma, so "1200,75" is what gets converted
    // under these settings.
    row["AMOUNT"].setText(QStringLiteral(" 1 200.75"));
    EXPECT_DOUBLE_EQ(row["AMOUNT"].AsFloat(), 1200.75);
}

TEST(FieldHandlers, DateFieldTakesTheExpandedText)
{
    rtl::FormatSettingsGuard guard;
    rtl::formatSettings().DateSeparator = QLatin1Char('.');
    rtl::formatSettings().ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    TdmTolvarMainData dm;
    // Whatever separator was typed turns into the configured one, and the stray x at the end is
    // dropped. Day and month are not padded with zeros.
    EXPECT_EQ(dm.ExpandDateText(QStringLiteral(" 5/3-2021 ")), QStringLiteral("5.3.2021"));
    EXPECT_EQ(dm.ExpandDateText(QStringLiteral("1,2:2020x")), QStringLiteral("1.2.2020"));

    Row row;
    // The handler is a member function, so the lambda holds dm by reference; dm is declared before
    // row and therefore outlives it.
    row["DAY"].OnSetText = [&dm](db::Field &f, const QString &t) { dm.OnDateFieldSetText(f, t); };
    row["DAY"].setText(QStringLiteral("24-12-2020"));
    EXPECT_EQ(row["DAY"].AsDate(), QDate(2020, 12, 24));
}

TEST(FieldHandlers, ReferenceNumberLengthFrom4To20)
{
    Row row;
    db::Field &len = row["LEN"];
    len.OnSetText = &TdmMainData::OnVIITE_NR_PIKKUSSetText;
    // 10 is a valid length to fall back on: 3 and 21 lie just outside the range, each raises its
    // own box, and the field must still hold 10 afterwards.
    len.setAsInteger(10);
    {
        ui::ScriptedScope boxes;
        len.setText(QStringLiteral("3"));
        len.setText(QStringLiteral("21"));
        EXPECT_EQ(boxes->texts(),
            (QStringList { QStringLiteral("Viitenumbri pikkus peab olema 4...20 !"),
                QStringLiteral("Viitenumbri pikkus peab olema 4...20 !") }));
    }
    EXPECT_EQ(len.AsInteger(), 10);
    len.setText(QStringLiteral("4"));
    EXPECT_EQ(len.AsInteger(), 4);
    len.setText(QStringLiteral("20"));
    EXPECT_EQ(len.AsInteger(), 20);
    len.setText(QString());
    EXPECT_TRUE(len.IsNull());
    // Text that is no number throws instead of showing the range message, and the field keeps its
    // earlier null.
    EXPECT_THROW(len.setText(QStringLiteral("kümme")), EConvertError);
    EXPECT_TRUE(len.IsNull());
}

TEST(FieldHandlers, StateAndAuthorityTexts)
{
    // The position in the array is the state number, so 0 is KEHTIV and 5 is UUS; the numbers on
    // either side give an empty text.
    const char *states[] = { "KEHTIV", "PARANDATUD", "KUSTUTATUD", "REDIGEERIMISEL", "PARANDAMISEL", "UUS" };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(GetDokStateText(i), QString::fromLatin1(states[i]));
    EXPECT_EQ(GetDokStateText(6), QString());
    EXPECT_EQ(GetDokStateText(-1), QString());

    Row row;
    // LEN merely serves as an integer field here. An unknown code such as 4 shows as empty but can
    // still be seen when the field is edited.
    db::Field &kind = row["LEN"];
    kind.OnGetText = &TdmMainData::quYldAmetiAsutusedAM_ASUT_LIIKGetText;
    const struct {
        QVariant value;
        const char *shown;
        const char *edited;
    } cases[] = {
        { 1, "Äriregister", "1" },
        { 2, "Maksuamet", "2" },
        { 3, "Haigekassa", "3" },
        { 4, "", "4" },
        { QVariant(), "", "" },
    };
    for (const auto &c : cases) {
        kind.setValue(c.value);
        EXPECT_EQ(kind.Text(true), QString::fromUtf8(c.shown));
        EXPECT_EQ(kind.Text(false), QString::fromUtf8(c.edited));
    }
}

TEST(FieldHandlers, MasterIsPostedBeforeItsDetailChanges)
{
    db::MemTable company;
    company.addField(QStringLiteral("FIR_KOOD"), db::FieldType::String, 5);
    company.CreateDataSet();
    db::MemTable contacts;
    contacts.addField(QStringLiteral("FIR_KOOD"), db::FieldType::String, 5);
    contacts.addField(QStringLiteral("NIMI"), db::FieldType::String, 40);
    contacts.CreateDataSet();
    contacts.setMaster(&company);
    contacts.BeforeInsert = &TdmMainData::PostMasterBeforeDetailChange;

    company.Append();
    company.FieldByName(QStringLiteral("FIR_KOOD"))->setAsString(QStringLiteral("ABC"));
    // The company row is still being inserted at this point. Starting a contact must post it
    // first, which the Browse state and the count of 1 show.
    contacts.Append();
    EXPECT_EQ(company.State(), db::DataSetState::Browse);
    EXPECT_EQ(company.RecordCount(), 1);
    contacts.Cancel();

    // A browsing master is left alone.
    EXPECT_NO_THROW(TdmMainData::PostMasterBeforeDetailChange(contacts));
    // The company has no master of its own, so the handler must also cope with a data set that
    // lacks one.
    EXPECT_NO_THROW(TdmMainData::PostMasterBeforeDetailChange(company));
}

TEST(FieldHandlers, DecimalZerosAreWrittenPlain)
{
    Row row;
    row["RATE"].setAsFloat(-0.0);
    row["AMOUNT"].setAsFloat(0.0);
    TdmMainData::FixFMTBCDBeforePost(row.table);
    // -0.0 compares equal to 0.0, so only the sign bit tells whether the value was rewritten.
    EXPECT_FALSE(std::signbit(row["RATE"].AsFloat()));
    EXPECT_EQ(row["RATE"].Value(), QVariant(0.0));
    EXPECT_EQ(row["AMOUNT"].Value(), QVariant(0.0));
    // A null must stay null and not be turned into a zero.
    row["RATE"].Clear();
    TdmMainData::FixFMTBCDBeforePost(row.table);
    EXPECT_TRUE(row["RATE"].IsNull());
}

TEST(FieldHandlers, CodedFieldStoresTheTypedTextAsItIs)
{
    TdmTolvarMainData dm;
    Row row;
    row["CODE"].OnSetText = [&dm](db::Field &f, const QString &t) { dm.OnSetInputTextCheck(f, t); };
    // The blanks on both sides are part of the expected value: this handler must not trim.
    row["CODE"].setText(QStringLiteral("  EE12 "));
    EXPECT_EQ(row["CODE"].AsString(), QStringLiteral("  EE12 "));
}
