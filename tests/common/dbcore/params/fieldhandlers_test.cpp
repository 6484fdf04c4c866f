/*
 * Checks the field handlers first on small memory tables and then where the main data module has
 * bound them. In the first half a handler is put on a field, text goes in through setText, and the
 * stored value or the shown text is compared. The second half is driven by two tables: one names
 * fields with the behaviour expected of them, the other names detail datasets that must post their
 * master before an insert. Number and date separators are global settings, so the tests that
 * change them hold a guard.
 */
#include "common/dbcore/companies.h"
#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/generalchart.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/dbcore/taxregisters.h"
#include "common/shell/conversions.h"
#include "platform/db/memtable.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/common/dbcore/params/paramsfixture.h"

#include <gtest/gtest.h>

namespace
{

// A one-row table with a field of each kind the handlers serve.
struct Row {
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
        // The row stays in insert and is never posted here, so a test can set its fields at once.
        table.Append();
    }
    // The result of the lookup is dereferenced without a check, so the name must be one of the
    // fields added above.
    db::Field &operator[](const char *name) { return *table.FieldByName(QString::fromLatin1(name)); }
};

} // namespace

TEST(FieldHandlers, YesNoFieldsShowAndTakeJahEi)
{
    TdmTolvarMainData dm;
    Row row;
    db::Field &flag = row["FLAG"];
    TFieldHandlers::BindJahEiField(row.table, QStringLiteral("FLAG"), true);

    // There are three outcomes, not two: a known word or sign for yes stores 1, other text such as
    // x stores 0, and blank text stores NULL. Case and leading blanks do not matter.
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
        // 7 is none of the expected results, so a handler that stored nothing would be noticed.
        flag.setAsInteger(7);
        flag.setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(flag.Value(), c.stored) << c.typed;
    }

    flag.setAsInteger(1);
    EXPECT_EQ(flag.Text(true), QStringLiteral("Jah"));
    // Text(true) is what is displayed and Text(false) what is edited, so the word appears in the
    // first and the bare number in the second.
    EXPECT_EQ(flag.Text(false), QStringLiteral("1"));
    flag.setAsInteger(0);
    EXPECT_EQ(flag.Text(true), QStringLiteral("Ei"));
    // Being other than zero is not enough for Jah: -1 shows Ei.
    flag.setAsInteger(-1);
    EXPECT_EQ(flag.Text(true), QStringLiteral("Ei"));
    flag.Clear();
    EXPECT_EQ(flag.Text(true), QString());
    EXPECT_EQ(flag.Text(false), QString());
}

TEST(FieldHandlers, DecimalTextFollowsTheUsersSeparators)
{
    rtl::FormatSettingsGuard guard;
    // Typed text may use either a point or a comma as the decimal mark; these settings decide
    // which of them comes out.
    rtl::formatSettings().DecimalSeparator = QLatin1Char(',');
    rtl::formatSettings().ThousandSeparator = QChar(0x00A0);
    // Blanks and no-break spaces go, the decimal mark becomes the user's, and a leading mark gets
    // a zero: .5 becomes 0,5. A mark at the end stays, and text that is no number comes back
    // unchanged. The literal with the no-break space is split in two because a hex escape takes in
    // every hex digit after it, so the zeros would become part of the escape.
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
        EXPECT_EQ(
            TFieldHandlers::NormalizeDecimalText(QString::fromUtf8(c.typed)), QString::fromUtf8(c.normal))
            << c.typed;

    Row row;
    // The handler is static and needs no module. The blanks go and the point becomes a comma, so
    // the text is read as 1200.75.
    row["AMOUNT"].OnSetText = &TFieldHandlers::OnNumericFieldSetText;
    row["AMOUNT"].setText(QStringLiteral(" 1 200.75"));
    EXPECT_DOUBLE_EQ(row["AMOUNT"].AsFloat(), 1200.75);
}

TEST(FieldHandlers, DateFieldTakesTheExpandedText)
{
    rtl::FormatSettingsGuard guard;
    rtl::formatSettings().DateSeparator = QLatin1Char('.');
    rtl::formatSettings().ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    TdmTolvarMainData dm;
    // Only separators and stray characters change; the parts are not padded with zeros, so
    // 5/3-2021 becomes 5.3.2021 and not 05.03.2021.
    EXPECT_EQ(dm.ExpandDateText(QStringLiteral(" 5/3-2021 ")), QStringLiteral("5.3.2021"));
    EXPECT_EQ(dm.ExpandDateText(QStringLiteral("1,2:2020x")), QStringLiteral("1.2.2020"));

    Row row;
    // This handler belongs to an object, so a lambda carries the module to it by reference. That
    // holds because dm is declared before row and so outlives it.
    row["DAY"].OnSetText
        = [&dm](db::Field &f, const QString &t) { dm.FieldHandlers->OnDateFieldSetText(f, t); };
    row["DAY"].setText(QStringLiteral("24-12-2020"));
    EXPECT_EQ(row["DAY"].AsDate(), QDate(2020, 12, 24));
}

TEST(FieldHandlers, ReferenceNumberLengthFrom4To20)
{
    Row row;
    db::Field &len = row["LEN"];
    len.OnSetText = &TFieldHandlers::OnVIITE_NR_PIKKUSSetText;
    // A valid length goes in first, so that a refused text can be seen to leave the old value
    // alone.
    len.setAsInteger(10);
    {
        ui::ScriptedScope boxes;
        len.setText(QStringLiteral("3"));
        // 3 and 21 lie just outside the range, while 4 and 20 below are its ends and must be
        // taken. Each refusal shows the message once and throws nothing.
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
    // Empty text is not out of range: it clears the field. Text that is no number throws instead
    // of showing the range message, and the field keeps the NULL it had.
    len.setText(QString());
    EXPECT_TRUE(len.IsNull());
    EXPECT_THROW(len.setText(QStringLiteral("kümme")), EConvertError);
    EXPECT_TRUE(len.IsNull());
}

TEST(FieldHandlers, StateAndAuthorityTexts)
{
    const char *states[] = { "KEHTIV", "PARANDATUD", "KUSTUTATUD", "REDIGEERIMISEL", "PARANDAMISEL", "UUS" };
    // The state number is the place in this array, counted from 0. Numbers just outside it, 6 and
    // -1, give an empty text and no error.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(GetDokStateText(i), QString::fromLatin1(states[i]));
    EXPECT_EQ(GetDokStateText(6), QString());
    EXPECT_EQ(GetDokStateText(-1), QString());

    Row row;
    db::Field &kind = row["LEN"];
    // The handler goes by the value of the field it is given, so the LEN field can stand for the
    // authority kind.
    kind.OnGetText = &TFieldHandlers::quYldAmetiAsutusedAM_ASUT_LIIKGetText;
    // Code 4 has no name and is shown as nothing, but its edit text is still 4, so an unknown code
    // stays visible to someone editing it.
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
    // The handler is given only the detail and finds the company through this link.
    contacts.setMaster(&company);
    contacts.BeforeInsert = &TFieldHandlers::PostMasterBeforeDetailChange;

    company.Append();
    company.FieldByName(QStringLiteral("FIR_KOOD"))->setAsString(QStringLiteral("ABC"));
    // BeforeInsert runs here while the company is still being inserted. The handler posts it,
    // which leaves the company browsing with one record before the contact's own row begins.
    contacts.Append();
    EXPECT_EQ(company.State(), db::DataSetState::Browse);
    EXPECT_EQ(company.RecordCount(), 1);
    contacts.Cancel();

    // A browsing master is left alone.
    EXPECT_NO_THROW(TFieldHandlers::PostMasterBeforeDetailChange(contacts));
    // The company has no master of its own, and the handler must put up with that as well.
    EXPECT_NO_THROW(TFieldHandlers::PostMasterBeforeDetailChange(company));
}

TEST(FieldHandlers, DecimalZerosAreWrittenPlain)
{
    Row row;
    // Minus zero equals zero in a comparison, so the value check alone would pass with the sign
    // still there. That is why signbit is asked too.
    row["RATE"].setAsFloat(-0.0);
    row["AMOUNT"].setAsFloat(0.0);
    TFieldHandlers::FixFMTBCDBeforePost(row.table);
    EXPECT_FALSE(std::signbit(row["RATE"].AsFloat()));
    EXPECT_EQ(row["RATE"].Value(), QVariant(0.0));
    EXPECT_EQ(row["AMOUNT"].Value(), QVariant(0.0));
    // A field without a value must stay NULL and not be turned into a zero.
    row["RATE"].Clear();
    TFieldHandlers::FixFMTBCDBeforePost(row.table);
    EXPECT_TRUE(row["RATE"].IsNull());
}

TEST(FieldHandlers, CodedFieldStoresTheTypedTextAsItIs)
{
    TdmTolvarMainData dm;
    Row row;
    row["CODE"].OnSetText
        = [&dm](db::Field &f, const QString &t) { dm.FieldHandlers->OnSetInputTextCheck(f, t); };
    // Yes/no, date and number texts lose their outer blanks in the handlers above; here two blanks
    // in front and one behind must survive.
    row["CODE"].setText(QStringLiteral("  EE12 "));
    EXPECT_EQ(row["CODE"].AsString(), QStringLiteral("  EE12 "));
}

// --- the handlers bound on the module's own datasets -------------------------------

namespace
{

using DataSetOf = db::DataSet &(*)(TdmTolvarMainData &);
// Gives the first two members of an entry from one spelling: the text used in failure messages and
// the way to reach the dataset. The lambda captures nothing, so it converts to the plain function
// pointer DataSetOf. A function is needed because the tables are built before any module exists to
// take a reference from.
#define DATASET(n) #n, [](TdmTolvarMainData & dm) -> db::DataSet & { return dm.n; }

// Each value chooses the checks a field goes through in EveryFieldOfThePartHasItsHandler, so a new
// value needs a case in the switch there.
enum class Handler {
    JahEiShown, // OnBoolJahEiGetText only: 1 shows "Jah", 0 "Ei"; typed text is not taken as yes/no
    JahEiTyped, // OnBoolJahEiGetText and MyBoolFieldSetText
    DateText, // OnDateFieldSetText: "24. 12. 2020" is the 24th of December 2020
    NumberText, // OnNumericFieldSetText: "1 200,75" is 1200.75, "," being the thousands separator
    ReferenceLength, // OnVIITE_NR_PIKKUSSetText: 4 to 20, else its message
};

// Each entry is tried on a new row of its own, so the order of the entries does not matter to the
// checks. A dataset or field that cannot be found ends the test with its name.
const struct FieldBinding {
    const char *dataset;
    DataSetOf get;
    const char *field;
    Handler handler;
} FieldBindings[] = {
    { DATASET(Companies->quFirmad), "STAATUS", Handler::JahEiShown },
    { DATASET(Companies->quFirmad), "ON_TEST_DEMO_MUU", Handler::JahEiShown },
    { DATASET(Companies->quFirmad), "FIR_LISATUD", Handler::DateText },
    { DATASET(Companies->quFirmad), "KONTOKL_KOHUST_RANGE_ALATES", Handler::DateText },
    { DATASET(Companies->quFirmad), "KMREG_KUUP", Handler::DateText },
    { DATASET(Companies->quFirmad), "KMREG_KUSTUT_KUUP", Handler::DateText },
    // HALDAB_ALATES, ASENDAB_ALATES and ASENDAB_KUNI as the schema names them.
    { DATASET(Companies->quFirmad), "HALDUR_ALATES", Handler::DateText },
    { DATASET(Companies->quFirmad), "ASENDUSHALDUR_ALATES", Handler::DateText },
    { DATASET(Companies->quFirmad), "ASENDUSHALDUR_KUNI", Handler::DateText },
    { DATASET(Companies->quFirmad), "AKTSIAD_VAARTUS", Handler::NumberText },
    { DATASET(Companies->quFirmad), "AKTSIAD_VAARTUS_REGTA", Handler::NumberText },
    { DATASET(Companies->quFirmad), "VIITE_NR_PIKKUS", Handler::ReferenceLength },
    { DATASET(Companies->quAktiivneFirma), "STAATUS", Handler::JahEiShown },
    { DATASET(Companies->quAktiivneFirma), "VIITE_NR_PIKKUS", Handler::ReferenceLength },
    { DATASET(TaxRegisters->quMaksuLiigid), "ON_PALGAORDERI_MAKS", Handler::JahEiShown },
    { DATASET(TaxRegisters->quMaksuLiigid), "PEETAKSE_KINNI", Handler::JahEiShown },
    { DATASET(TaxRegisters->quMaksuLiigid), "ENNE_MAKSUVABA_TULU", Handler::JahEiShown },
    { DATASET(TaxRegisters->quTsdAruTyyp), "TSD_ARU_KLASS", Handler::JahEiShown },
    { DATASET(Companies->quFirKontIsik), "ON_ESINDUSOIGUS", Handler::JahEiTyped },
    { DATASET(Companies->quFirKontIsik), "SAAB_MASSPOSTITUSI", Handler::JahEiTyped },
    // MA_ALGUS and MA_LOPP as the schema names them.
    { DATASET(Companies->quFirMajAastad), "ALGUS", Handler::DateText },
    { DATASET(Companies->quFirMajAastad), "LOPP", Handler::DateText },
    { DATASET(Companies->quFirPvArveleAlamp), "KEHTIV_ALATES", Handler::DateText },
    { DATASET(Companies->quFirPvArveleAlamp), "SUMMA", Handler::NumberText },
    { DATASET(TaxRegisters->quPohivaraGrYld), "YLDINE_KASULIK_ELUIGA", Handler::NumberText },
    { DATASET(TaxRegisters->quPohivaraGrYld), "EELD_JAAK_VAART_PROTS", Handler::NumberText },
    { DATASET(TaxRegisters->quPohivaraGr), "YLDINE_KASULIK_ELUIGA", Handler::NumberText },
    { DATASET(TaxRegisters->quPohivaraGr), "EELD_JAAK_VAART_PROTS", Handler::NumberText },
};

// The datasets whose inserts post their master first (PostMasterBeforeDetailChange).
const struct DetailBinding {
    const char *dataset;
    DataSetOf get;
} PostMasterBindings[] = {
    { DATASET(Companies->quFirHaldurAjal) },
    { DATASET(Companies->quFirKontrollijaAjal) },
    { DATASET(Companies->quFirVolikirjad) },
    { DATASET(Companies->quFirKontIsik) },
    { DATASET(Companies->quFirMajAastad) },
    { DATASET(TaxRegisters->quFirMaksuLiigid) },
    { DATASET(TaxRegisters->quMaksuLiigiArvut) },
    { DATASET(TaxRegisters->quTsdMain) },
    { DATASET(TaxRegisters->quTsdMainDet) },
    { DATASET(TaxRegisters->quTsdLisa1) },
    { DATASET(GeneralChart->quLubatRvkDeb) },
    { DATASET(GeneralChart->quLubatRvkKre) },
};

#undef DATASET

class FieldHandlerBindings : public ParamsDatabase
{
protected:
    // Opens the dataset the way the program does: the company card's lists
    // with the company list, the others by themselves.
    void open(const char *name, db::DataSet &dataSet)
    {
        if (dataSet.Active()) return;
        const QString n = QString::fromLatin1(name);
        if (n == QStringLiteral("quAktiivneFirma"))
            dm->Companies->quAktiivneFirma.ParamByName(QStringLiteral("FIR_KOOD"))
                .setAsString(QStringLiteral("ABC"));
        if (n.startsWith(QStringLiteral("quFir"))) dm->OpenCompanyList();
        if (!dataSet.Active()) dataSet.Open();
    }
};

} // namespace

TEST_F(FieldHandlerBindings, EveryFieldOfThePartHasItsHandler)
{
    rtl::FormatSettingsGuard guard;
    rtl::formatSettings().DateSeparator = QLatin1Char('.');
    rtl::formatSettings().ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    // Inputs that the fields' own conversion reads otherwise: it takes
    // "24. 12. 2020" for no date and "1 200,75" for 120075.
    rtl::formatSettings().DecimalSeparator = QLatin1Char('.');
    rtl::formatSettings().ThousandSeparator = QLatin1Char(',');

    for (const FieldBinding &b : FieldBindings) {
        // Dozens of fields pass through the same few checks, so each message has to say which of
        // them failed.
        const std::string where = std::string(b.dataset) + "." + b.field;
        db::DataSet &ds = b.get(*dm);
        open(b.dataset, ds);
        ASSERT_TRUE(ds.Active()) << where;
        db::Field *f = ds.FindField(QString::fromLatin1(b.field));
        ASSERT_NE(f, nullptr) << where;
        ds.Append();
        // An exception is reported for its own field and the loop goes on, with Cancel still
        // reached below. The checks inside are EXPECT for the same reason: an ASSERT would leave
        // the test with the row still in insert.
        try {
            switch (b.handler) {
            // Display and edit text are both checked, since the word must not get into the editor
            // of a field that has no handler to turn it back into a number.
            case Handler::JahEiShown:
                f->setAsInteger(1);
                EXPECT_EQ(f->Text(true), QStringLiteral("Jah")) << where;
                EXPECT_EQ(f->Text(false), QStringLiteral("1")) << where;
                f->setAsInteger(0);
                EXPECT_EQ(f->Text(true), QStringLiteral("Ei")) << where;
                EXPECT_FALSE(f->OnSetText) << where << ": shown as Jah/Ei, not typed";
                break;
            case Handler::JahEiTyped:
                f->setText(QStringLiteral("jah"));
                EXPECT_EQ(f->AsInteger(), 1) << where;
                EXPECT_EQ(f->Text(true), QStringLiteral("Jah")) << where;
                f->setText(QStringLiteral("Ei"));
                EXPECT_EQ(f->AsInteger(), 0) << where;
                EXPECT_EQ(f->Text(true), QStringLiteral("Ei")) << where;
                // A blank has to clear the field, where other text that is not a yes would store
                // 0.
                f->setText(QStringLiteral(" "));
                EXPECT_TRUE(f->IsNull()) << where;
                break;
            case Handler::DateText:
                // Blanks inside the date go as well as those around it. In the second text the day
                // comes first, so 1/2-2021 is the 1st of February.
                f->setText(QStringLiteral(" 24. 12. 2020 "));
                EXPECT_EQ(f->AsDate(), QDate(2020, 12, 24)) << where;
                f->setText(QStringLiteral("1/2-2021"));
                EXPECT_EQ(f->AsDate(), QDate(2021, 2, 1)) << where;
                break;
            case Handler::NumberText:
                // The handler takes the comma as the decimal mark although it is the thousands
                // separator here, which gives 1200.75. The second text has no whole part and still
                // reads as 0.5.
                f->setText(QStringLiteral("1 200,75"));
                EXPECT_DOUBLE_EQ(f->AsFloat(), 1200.75) << where;
                f->setText(QStringLiteral(",5"));
                EXPECT_DOUBLE_EQ(f->AsFloat(), 0.5) << where;
                break;
            case Handler::ReferenceLength: {
                f->setAsInteger(10);
                {
                    // The scope has a block of its own, so it holds just the messages of the two
                    // refused lengths and is gone before the valid ones are typed.
                    ui::ScriptedScope boxes;
                    f->setText(QStringLiteral("3"));
                    f->setText(QStringLiteral("25"));
                    EXPECT_EQ(boxes->texts(),
                        (QStringList { QStringLiteral("Viitenumbri pikkus peab olema 4...20 !"),
                            QStringLiteral("Viitenumbri pikkus peab olema 4...20 !") }))
                        << where;
                }
                EXPECT_EQ(f->AsInteger(), 10) << where;
                f->setText(QStringLiteral("20"));
                EXPECT_EQ(f->AsInteger(), 20) << where;
                f->setText(QString());
                EXPECT_TRUE(f->IsNull()) << where;
                break;
            }
            }
        } catch (const std::exception &e) {
            ADD_FAILURE() << where << ": " << e.what();
        }
        // Drops the tried row, so that none is posted and the next entry can append to the same
        // dataset again.
        ds.Cancel();
    }
    // Nothing the loop did is meant to stay, so the company edit is rolled back once all entries
    // are through.
    dm->Companies->RollbackCompanyEdit(false);
}

TEST_F(FieldHandlerBindings, EveryDetailOfThePartPostsItsMasterBeforeAnInsert)
{
    for (const DetailBinding &b : PostMasterBindings) {
        db::DataSet &detail = b.get(*dm);
        // The event is called directly further down, so a dataset without one has to stop the test
        // here, with its name.
        ASSERT_TRUE(detail.BeforeInsert) << b.dataset;
        // A stand-in master being edited: the detail's own event posts it.
        db::MemTable master;
        master.addField(QStringLiteral("X"), db::FieldType::Integer);
        master.CreateDataSet();
        master.Append();
        master.FieldByName(QStringLiteral("X"))->setAsInteger(1);
        db::DataSet *ownMaster = detail.master();
        // The dataset stays closed throughout: its master is exchanged and its event called by
        // hand, so no detail row is read or inserted.
        ASSERT_FALSE(detail.Active()) << b.dataset;
        detail.setMaster(&master);
        detail.BeforeInsert(detail);
        // Browse alone would also follow a cancelled insert; the record count of 1 shows that the
        // row was posted.
        EXPECT_EQ(master.State(), db::DataSetState::Browse) << b.dataset;
        EXPECT_EQ(master.RecordCount(), 1) << b.dataset;
        detail.setMaster(ownMaster);
    }
}

TEST_F(FieldHandlerBindings, AContactOfACompanyBeingEditedPostsTheCompanyFirst)
{
    dm->OpenCompanyList(); // on the open company's row
    // The edit below changes the current row, so the list must already stand on ABC.
    ASSERT_EQ(dm->Companies->quFirmad.FieldByName(QStringLiteral("FIR_KOOD"))->AsString().trimmed(),
        QStringLiteral("ABC"));
    dm->Companies->quFirmad.Edit();
    dm->Companies->quFirmad.FieldByName(QStringLiteral("MARGE"))->setAsString(QStringLiteral("muudetud"));
    dm->Companies->quFirKontIsik.Append();
    EXPECT_EQ(dm->Companies->quFirmad.State(), db::DataSetState::Browse);
    // The new text is still there after the edit has ended, so the change was posted and not
    // cancelled.
    EXPECT_EQ(
        dm->Companies->quFirmad.FieldByName(QStringLiteral("MARGE"))->AsString(), QStringLiteral("muudetud"));
    dm->Companies->quFirKontIsik.Cancel();
    // The company row has been posted with the changed MARGE by now, so cancelling the contact is
    // not enough; the rollback takes that change back.
    dm->Companies->RollbackCompanyEdit(false);
}
