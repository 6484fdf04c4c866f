/*
 * Checks how the companies module fills a company row from the business register, builds credit
 * info addresses and shows contact phones, all on in-memory tables. The register is a callback:
 * the fixture's version notes the code it was asked for and hands back `answer`, so a test sets
 * `answer` before it types a code. Typing goes through the REGNR text handler, which looks the
 * code up and writes the other columns itself. Message boxes are scripted, and a reply has to be
 * queued before the call that opens the box.
 */
#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/inifiles.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/ui/scripteduiservice.h"

#include "common/dbcore/companies.h"
#include "tests/support/testsupport.h"

#include "tests/support/installation/businessregister.h"

#include <QFile>
#include <gtest/gtest.h>

namespace
{

// The columns of a company row that the registry code touches.
std::unique_ptr<db::MemTable> CompanyRow()
{
    auto row = std::make_unique<db::MemTable>();
    row->addField(QStringLiteral("REGNR"), db::FieldType::String, 20);
    row->addField(QStringLiteral("RIIGI_KOOD"), db::FieldType::String, 10);
    row->addField(QStringLiteral("KMREGNR"), db::FieldType::String, 20);
    row->addField(QStringLiteral("KMREG_KUUP"), db::FieldType::Date);
    row->addField(QStringLiteral("KMREG_KUSTUT_KUUP"), db::FieldType::Date);
    row->addField(QStringLiteral("AADR"), db::FieldType::String, 150);
    row->addField(QStringLiteral("MARGE"), db::FieldType::String, 250);
    row->addField(QStringLiteral("FIR_KOGUNIMI"), db::FieldType::String, 163);
    row->addField(QStringLiteral("NIMI"), db::FieldType::String, 100);
    row->CreateDataSet();
    // The row is handed over while still being appended, so tests can assign fields at once. A
    // test that needs a stored row has to call Post itself.
    row->Append();
    return row;
}

// Gives each test its own module, an empty log of lookups and a register that knows no company
// until `answer` is replaced.
class RegistryCode : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lambda reads `answer` when it is called, not when it is installed, so a test may
        // swap the answer between lookups.
        dm.Companies->BusinessRegisterQuery = [this](const QString &code) {
            asked << code;
            return answer;
        };
    }

    // Enters a code as an edit control would. The handler gets just the REGNR field and the text,
    // and reaches the rest of the row through that field.
    void type(db::DataSet &row, const QString &code)
    {
        dm.Companies->quFirmadREGNRSetText(*row.FieldByName(QStringLiteral("REGNR")), code);
    }
    // Reads a column as text. Tests that must tell null from empty text ask IsNull on the field
    // instead.
    static QString value(db::DataSet &row, const char *field)
    {
        return row.FieldByName(QLatin1String(field))->AsString();
    }

    TdmTolvarMainData dm;
    std::shared_ptr<db::MemTable> answer = companytest::RegisterAnswer({});
    QStringList asked;
};

// The status text of this active company is not expected to reach the row: MARGE ends up empty
// after it is found.
const companytest::RegisterCompany ActiveVatPayer = { "Vaher OÜ", "10000001", "EE100000001", "R",
    "Registrisse kantud", "Pikk 1", "Harju maakond, Tallinn, Kesklinna linnaosa", "10133" };
// A deleted company, by contrast, passes its status text "Kustutatud" on to MARGE, and it has no
// VAT number to offer.
const companytest::RegisterCompany DeletedNoVat
    = { "Vana AS", "10000002", "", "K", "Kustutatud", "", "", "" };

TEST_F(RegistryCode, AForeignCompanyIsNotLookedUp)
{
    // The country must be in the row before the code is typed, because it decides whether the
    // register is asked at all. The code is still trimmed and stored.
    auto row = CompanyRow();
    row->FieldByName(QStringLiteral("RIIGI_KOOD"))->setAsString(QStringLiteral("LV"));
    type(*row, QStringLiteral(" 40003000001 "));
    EXPECT_EQ(value(*row, "REGNR"), QStringLiteral("40003000001"));
    EXPECT_TRUE(asked.isEmpty());
    // Emptying the code clears it.
    type(*row, QStringLiteral("   "));
    // Three blanks trim to nothing, and that is stored as null, not as an empty string.
    EXPECT_TRUE(row->FieldByName(QStringLiteral("REGNR"))->IsNull());
}

TEST_F(RegistryCode, AFoundCompanyFillsTheRowUnlessItsVatStandingDisagrees)
{
    // One stored row and one register answer per case. A null storedVat leaves KMREGNR null, and
    // the two flags decide which VAT dates are set.
    struct Case {
        const char *what;
        companytest::RegisterCompany found;
        const char *storedVat;
        bool deregistered;
        bool registeredOn;
        const char *warning; // null: none
        const char *vatAfter;
        const char *remarkAfter;
    };
    // The row's own VAT standing depends on the dates as well as the number. In the second case
    // both sides hold EE100000001, but the deletion date of 2020-01-01 makes the row deregistered,
    // so it warns. In the third the row is registered and the register has no number: it warns and
    // keeps EE100000002. Without a stored number the register's value is taken silently.
    const Case cases[] = {
        { "new VAT payer", ActiveVatPayer, nullptr, false, false, nullptr, "EE100000001", "" },
        { "deregistered here, VAT payer there", ActiveVatPayer, "EE100000001", true, true,
            "Äriregistri andmetel on hetkel tegu käibemaksukohustuslasega", "EE100000001", "" },
        { "registered here, none there", DeletedNoVat, "EE100000002", false, true,
            "Äriregistri andmetel ei ole hetkel tegu käibemaksukohustuslasega", "EE100000002", "Kustutatud" },
        { "deleted company", DeletedNoVat, nullptr, false, false, nullptr, "", "Kustutatud" },
    };
    for (const Case &c : cases) {
        // A new scope per case starts the message list empty, so the count of one below belongs to
        // this case alone.
        ui::ScriptedScope boxes;
        answer = companytest::RegisterAnswer({ c.found });
        auto row = CompanyRow();
        // An old remark shows that MARGE is overwritten even when the new text is empty, as for
        // the active company.
        row->FieldByName(QStringLiteral("MARGE"))->setAsString(QStringLiteral("vana märkus"));
        if (c.storedVat)
            row->FieldByName(QStringLiteral("KMREGNR"))->setAsString(QString::fromLatin1(c.storedVat));
        if (c.deregistered)
            row->FieldByName(QStringLiteral("KMREG_KUSTUT_KUUP"))->setAsDate(QDate(2020, 1, 1));
        if (c.registeredOn) row->FieldByName(QStringLiteral("KMREG_KUUP"))->setAsDate(QDate(2015, 1, 1));
        if (c.warning) boxes->answer(ui::mrOk);

        type(*row, QString::fromLatin1(c.found.code));

        if (c.warning) {
            // An assertion, not an expectation, because last() needs a message to look at.
            ASSERT_EQ(boxes->messages().size(), 1u) << c.what;
            EXPECT_EQ(boxes->last().title, QStringLiteral("Hoiatus"));
            // The text contains "ä", which takes two bytes in UTF-8; fromLatin1 would turn it into
            // two wrong characters.
            EXPECT_EQ(boxes->last().text, QString::fromUtf8(c.warning));
        } else {
            EXPECT_TRUE(boxes->messages().empty()) << c.what;
        }
        EXPECT_EQ(value(*row, "KMREGNR"), QString::fromLatin1(c.vatAfter)) << c.what;
        EXPECT_EQ(value(*row, "MARGE"), QString::fromUtf8(c.remarkAfter)) << c.what;
        // The country was null before typing, so "EE" comes from the successful lookup, also in
        // the cases that warn.
        EXPECT_EQ(value(*row, "RIIGI_KOOD"), QStringLiteral("EE")) << c.what;
    }
    EXPECT_EQ(asked.first(), QStringLiteral("10000001"));
}

TEST_F(RegistryCode, TheFullAddressJoinsStreetPlaceAndPostalCode)
{
    answer = companytest::RegisterAnswer({ ActiveVatPayer });
    auto row = CompanyRow();
    type(*row, QStringLiteral("10000001"));
    // Street "Pikk 1", the place as one text and postal code "10133" are joined with a comma and a
    // blank.
    EXPECT_EQ(
        value(*row, "AADR"), QStringLiteral("Pikk 1, Harju maakond, Tallinn, Kesklinna linnaosa, 10133"));
}

// The same unknown code is typed twice: with country EE it warns, with no country it stays silent.
TEST_F(RegistryCode, ACodeTheRegisterDoesNotKnowWarnsOnlyForAnEstonianCompany)
{
    {
        ui::ScriptedScope boxes;
        boxes->answer(ui::mrOk);
        auto row = CompanyRow();
        row->FieldByName(QStringLiteral("RIIGI_KOOD"))->setAsString(QStringLiteral("EE"));
        type(*row, QStringLiteral("12345678"));
        ASSERT_EQ(boxes->messages().size(), 1u);
        EXPECT_EQ(
            boxes->last().text, QStringLiteral("Äriregistri otsing: '12345678': ei leidnud reg.nr vastet"));
    }
    {
        ui::ScriptedScope boxes;
        auto row = CompanyRow();
        type(*row, QStringLiteral("12345678"));
        EXPECT_TRUE(boxes->messages().empty());
        // A failed lookup must not mark the company as Estonian; only a found one sets the
        // country.
        EXPECT_TRUE(row->FieldByName(QStringLiteral("RIIGI_KOOD"))->IsNull());
    }
}

TEST_F(RegistryCode, SearchSplitsThePlaceNameAndFailsQuietly)
{
    // The number of comma-separated parts decides where they go: three fill parts 1, 2 and 3, two
    // fill 2 and 3, and a single one goes to part 2. "eel" marks a part the search left alone.
    const struct {
        const char *place;
        const char *part1, *part2, *part3;
    } cases[] = {
        { "Harju maakond, Tallinn, Kesklinna linnaosa", "Harju maakond", "Tallinn", "Kesklinna linnaosa" },
        { "Tartu maakond, Tartu linn", "eel", "Tartu maakond", "Tartu linn" },
        { "Saare maakond", "eel", "Saare maakond", "eel" },
    };
    for (const auto &c : cases) {
        companytest::RegisterCompany r = ActiveVatPayer;
        r.place = c.place;
        answer = companytest::RegisterAnswer({ r });
        QString p1 = QStringLiteral("eel"), p2 = p1, p3 = p1, status = QStringLiteral("eel"), street;
        // Returns 1 for a hit. Outputs that are not wanted may be null, and the place parts are
        // passed last to first: p3, p2, p1.
        EXPECT_EQ(dm.Companies->SearchBusinessRegister(QStringLiteral("10000001"), nullptr, nullptr, nullptr,
                      &status, false, nullptr, &p3, &p2, &p1, &street),
            1);
        EXPECT_EQ(p1, QString::fromUtf8(c.part1)) << c.place;
        EXPECT_EQ(p2, QString::fromUtf8(c.part2)) << c.place;
        EXPECT_EQ(p3, QString::fromUtf8(c.part3)) << c.place;
        EXPECT_EQ(status, QStringLiteral("eel")); // active: left as it was
        EXPECT_EQ(street, QStringLiteral("Pikk 1"));
    }

    // A text that is no registry code, a failing register, a cancelled choice.
    EXPECT_EQ(dm.Companies->SearchBusinessRegister(
                  QStringLiteral("Vaher"), nullptr, nullptr, nullptr, nullptr, false),
        -1);
    // The exception must end inside the search and come out as -1, like a text that is no code.
    dm.Companies->BusinessRegisterQuery
        = [](const QString &) -> std::shared_ptr<db::DataSet> { throw std::runtime_error("no connection"); };
    EXPECT_EQ(dm.Companies->SearchBusinessRegister(
                  QStringLiteral("10000001"), nullptr, nullptr, nullptr, nullptr, false),
        -1);
    // Brings the register back; `answer` still holds the company of the last case, so there is
    // something to choose from.
    dm.Companies->BusinessRegisterQuery = [this](const QString &) { return answer; };
    QString caption;
    dm.Companies->BusinessRegisterChoice = [&caption](db::DataSet &, const QString &title, const QString &) {
        caption = title;
        return false;
    };
    // With true as the sixth argument the choice callback is reached; its false means cancelled
    // and gives -1 even though a company was found.
    EXPECT_EQ(dm.Companies->SearchBusinessRegister(
                  QStringLiteral("10000001"), nullptr, nullptr, nullptr, nullptr, true),
        -1);
    EXPECT_EQ(caption, QStringLiteral("Äriregistri otsing: '10000001'"));
}

TEST(CreditInfoPage, SearchTextComesFromTheRowAndTravelsEncoded)
{
    testsupport::TempDir dir;
    // The program folder is redirected first, so that the ini file name asked for next lies in the
    // temporary folder.
    SetExeDir(dir.path());
    QFile ini(GetIniFileName());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Main]\nCreditInfoUrl=https://krediit.test/\n");
    // Closing flushes the buffered text to disk before the module needs the address.
    ini.close();

    TdmTolvarMainData dm;
    QStringList opened;
    dm.Companies->WebPageOpener = [&opened](const QString &url) { opened << url; };

    auto row = CompanyRow();
    row->FieldByName(QStringLiteral("REGNR"))->setAsString(QStringLiteral("10000001"));
    row->FieldByName(QStringLiteral("FIR_KOGUNIMI"))->setAsString(QStringLiteral("Mets & Puu OÜ"));
    row->Post();

    // The last argument picks the search text: true takes the registry code, false the full name.
    dm.Companies->OpenCreditInfoPage(row.get(), QStringLiteral("varu"), true);
    dm.Companies->OpenCreditInfoPage(row.get(), QStringLiteral("varu"), false);
    row->Edit(); // no full name: NIMI
    row->FieldByName(QStringLiteral("FIR_KOGUNIMI"))->Clear();
    row->FieldByName(QStringLiteral("NIMI"))->setAsString(QStringLiteral("Ämblik&amp;Co"));
    dm.Companies->OpenCreditInfoPage(row.get(), QStringLiteral("Muu nimi"), false); // editing: the fallback
    row->Post();
    // Once posted, the row counts again and the empty fallback is not used. The stored "&amp;"
    // becomes a plain "&" before encoding, hence %26 and not %26amp%3B.
    dm.Companies->OpenCreditInfoPage(row.get(), QString(), false);

    EXPECT_EQ(opened,
        (QStringList { QStringLiteral("https://krediit.test/otsing?q=10000001"),
            QStringLiteral("https://krediit.test/otsing?q=Mets%20%26%20Puu%20O%C3%9C"),
            QStringLiteral("https://krediit.test/otsing?q=Muu%20nimi"),
            QStringLiteral("https://krediit.test/otsing?q=%C3%84mblik%26Co") }));
    // The folder setting outlives this test's objects, so it is reset for the tests that follow.
    SetExeDir(QString());
}

TEST(CompanyContacts, ALinkWithoutItsOwnPhoneShowsThePersons)
{
    db::MemTable contacts;
    for (const char *name : { "TEL", "TEL2", "E_POST", "TEL_ISIK", "TEL2_ISIK", "E_POST_ISIK" })
        contacts.addField(QLatin1String(name), db::FieldType::String, 40);
    contacts.CreateDataSet();
    contacts.Append();
    contacts.FieldByName(QStringLiteral("TEL"))->setAsString(QStringLiteral("111"));
    // Both TEL columns are filled to show that the link's own 111 wins over the person's 999; TEL2
    // has just the person's 222.
    contacts.FieldByName(QStringLiteral("TEL_ISIK"))->setAsString(QStringLiteral("999"));
    contacts.FieldByName(QStringLiteral("TEL2_ISIK"))->setAsString(QStringLiteral("222"));
    contacts.Post();
    auto shown = [&contacts](const char *name, bool display) {
        return TCompaniesModule::quFirKontIsikTELGetText(*contacts.FieldByName(QLatin1String(name)), display);
    };
    EXPECT_EQ(shown("TEL", true), QStringLiteral("111"));
    EXPECT_EQ(shown("TEL2", true), QStringLiteral("222"));
    EXPECT_EQ(shown("TEL2", false), QString()); // the editor shows the link's own
    // With neither value present the result is empty text.
    EXPECT_EQ(shown("E_POST", true), QString());
}

} // namespace
