/*
 * Checks the conversion between Estonian domestic account numbers and IBANs, and then the same
 * rules as the field handlers of TBanksModule apply them to typed text. The free functions are run
 * over a table of numbers first. The handlers are then called directly on in-memory rows, and the
 * result is read from the sibling columns they filled or left alone. The last test posts a bank
 * row, so that the default name and the refusal in its BeforePost handler take effect.
 */
#include "common/dbcore/banks.h"
#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "platform/db/memtable.h"

#include <gtest/gtest.h>

TEST(BankNumbers, DomesticNumberAndIban)
{
    // An Estonian IBAN is EE, two check digits, the bank's two digits and the number padded with
    // zeros to fourteen: 221020145685 gives 22 and 00221020145685 behind check digits 38. The
    // number's own last digit is a check weighted 7, 3, 1 from the right: 22102014568 sums to 145,
    // so 5 completes the ten and 4 does not.
    const struct {
        const char *number;
        const char *iban; // empty: no conversion
    } cases[] = {
        { "221020145685", "EE382200221020145685" },
        { "22 1020 145685", "EE382200221020145685" }, // blanks do not count
        { "10220034796011", "EE891010220034796011" }, { "221020145684", "" }, // wrong check digit
        { "44102014565", "" }, // right check digit, unknown bank
        { "22102014568x", "" }, { "123", "" }, // too short
        { "221020145685123", "" }, // too long
    };
    for (const auto &c : cases) {
        const QString number = QString::fromLatin1(c.number);
        SCOPED_TRACE(c.number);
        EXPECT_EQ(BbanToIban(number), QString::fromLatin1(c.iban));
        if (*c.iban) {
            EXPECT_TRUE(IsValidIban(QString::fromLatin1(c.iban)));
            // The padding zeros are dropped on the way back, and the blanks someone typed cannot
            // be restored, hence the comparison with RemoveSpaces().
            EXPECT_EQ(IbanToBban(QString::fromLatin1(c.iban)), RemoveSpaces(number));
        }
    }
    // With true the bank must be a known one as well. The digits 4410201456 sum to 105, so check
    // digit 5 fits and only the stricter call refuses the number.
    EXPECT_TRUE(IsValidBban(QStringLiteral("44102014565"), false));
    EXPECT_FALSE(IsValidBban(QStringLiteral("44102014565"), true));
}

TEST(BankNumbers, IbanCheck)
{
    EXPECT_TRUE(IsValidIban(QStringLiteral("GB82WEST12345698765432")));
    EXPECT_FALSE(IsValidIban(QStringLiteral("GB83WEST12345698765432"))); // check digits off
    EXPECT_FALSE(IsValidIban(QStringLiteral("EE38220022102014568"))); // an EE IBAN has 20 characters
    EXPECT_FALSE(IsValidIban(QStringLiteral("ee382200221020145685")));
    EXPECT_TRUE(IsValidIban(QStringLiteral("EE38 2200 2210 2014 5685"))); // as people write it
    // A valid British IBAN holds no Estonian number to take out; the result is empty text, not an
    // error.
    EXPECT_EQ(IbanToBban(QStringLiteral("GB82WEST12345698765432")), QString());
}

namespace
{

// A bank account row as every bank-account dataset has it.
struct AccountRow {
    db::MemTable table;
    TdmTolvarMainData dm;

    explicit AccountRow(const QString &country)
    {
        for (const char *name : { "RIIGI_KOOD", "PKONTO_NR", "IBAN", "PKONTO_NR_IMP" })
            table.addField(QLatin1String(name), db::FieldType::String, 34);
        table.CreateDataSet();
        // The row is appended but not posted, so the handlers find it open for editing and may
        // write its other columns.
        table.Append();
        table.FieldByName(QStringLiteral("RIIGI_KOOD"))->setAsString(country);
    }
    void typeNumber(const QString &text)
    {
        // The table is not one of dm's own datasets. The handler gets only the field, so it has to
        // find the sibling columns through the dataset that field belongs to.
        dm.Banks->quFirPangaKontodPKONTO_NRSetText(*table.FieldByName(QStringLiteral("PKONTO_NR")), text);
    }
    void typeIban(const QString &text)
    {
        dm.Banks->quFirPangaKontodIBANSetText(*table.FieldByName(QStringLiteral("IBAN")), text);
    }
    QString operator[](const char *name) const { return table.FieldByName(QLatin1String(name))->AsString(); }
};

} // namespace

TEST(BankAccountFields, DomesticNumberFillsIbanForHomeCountryBanks)
{
    AccountRow ee(QStringLiteral("EE"));
    ee.typeNumber(QStringLiteral("  22 1020 145685 "));
    EXPECT_EQ(ee["PKONTO_NR"], QStringLiteral("22 1020 145685"));
    EXPECT_EQ(ee["IBAN"], QStringLiteral("EE382200221020145685"));
    EXPECT_EQ(ee["PKONTO_NR_IMP"], QStringLiteral("221020145685"));

    AccountRow lv(QStringLiteral("LV"));
    lv.typeNumber(QStringLiteral("221020145685"));
    // A Latvian bank's number is no base for an Estonian IBAN, so the column stays null, while the
    // copy without blanks is still made.
    EXPECT_TRUE(lv.table.FieldByName(QStringLiteral("IBAN"))->IsNull());
    EXPECT_EQ(lv["PKONTO_NR_IMP"], QStringLiteral("221020145685"));

    // A wrong check digit is kept as typed; the IBAN stays as it was.
    AccountRow wrong(QStringLiteral("EE"));
    wrong.table.FieldByName(QStringLiteral("IBAN"))->setAsString(QStringLiteral("EE000"));
    wrong.typeNumber(QStringLiteral(" 2210 20145684"));
    EXPECT_EQ(wrong["PKONTO_NR"], QStringLiteral("2210 20145684"));
    EXPECT_EQ(wrong["IBAN"], QStringLiteral("EE000"));
    EXPECT_EQ(wrong["PKONTO_NR_IMP"], QStringLiteral("221020145684"));

    // Blank text is stored as null, not as an empty string.
    wrong.typeNumber(QStringLiteral("   "));
    EXPECT_TRUE(wrong.table.FieldByName(QStringLiteral("PKONTO_NR"))->IsNull());
}

TEST(BankAccountFields, IbanFillsDomesticNumber)
{
    AccountRow row(QStringLiteral("EE"));
    row.typeIban(QStringLiteral(" EE382200221020145685 "));
    EXPECT_EQ(row["IBAN"], QStringLiteral("EE382200221020145685"));
    EXPECT_EQ(row["PKONTO_NR"], QStringLiteral("221020145685"));
    EXPECT_EQ(row["PKONTO_NR_IMP"], QStringLiteral("221020145685"));

    // The same account with other spacing changes neither field.
    row.table.FieldByName(QStringLiteral("PKONTO_NR"))->setAsString(QStringLiteral("22 1020 145685"));
    // The number in the row is compared without its blanks, so the grouping someone typed survives
    // when the matching IBAN is entered again.
    row.typeIban(QStringLiteral("EE382200221020145685"));
    EXPECT_EQ(row["PKONTO_NR"], QStringLiteral("22 1020 145685"));
    row.typeNumber(QStringLiteral("221020 145685"));
    EXPECT_EQ(row["IBAN"], QStringLiteral("EE382200221020145685"));

    // Lower case and foreign IBANs touch only the IBAN.
    for (const QString &iban :
        { QStringLiteral("ee382200221020145685"), QStringLiteral("GB82WEST12345698765432") }) {
        // A new row for each IBAN: null columns then show that this text filled nothing.
        AccountRow other(QStringLiteral("EE"));
        other.typeIban(iban);
        EXPECT_EQ(other["IBAN"], iban);
        EXPECT_TRUE(other.table.FieldByName(QStringLiteral("PKONTO_NR"))->IsNull());
        EXPECT_TRUE(other.table.FieldByName(QStringLiteral("PKONTO_NR_IMP"))->IsNull());
    }
}

TEST(BankRegister, NameDefaultAndBic)
{
    TdmTolvarMainData dm;
    db::MemTable banks;
    for (const char *name : { "PANGA_NIMI", "PANGA_JUR_NIMI", "BIC" })
        banks.addField(QLatin1String(name), db::FieldType::String, 150);
    banks.CreateDataSet();
    // The lambda holds dm by reference; dm is declared before the table and so outlives it.
    banks.BeforePost = [&dm](db::DataSet &ds) { dm.Banks->quPangadBeforePost(ds); };
    banks.Append();
    banks.FieldByName(QStringLiteral("PANGA_JUR_NIMI"))->setAsString(QStringLiteral("AS Pank"));
    TBanksModule::OnSetTextEemaldaTyhikud(
        *banks.FieldByName(QStringLiteral("BIC")), QStringLiteral("HABA EE 2X"));
    EXPECT_EQ(banks.FieldByName(QStringLiteral("BIC"))->AsString(), QStringLiteral("HABAEE2X"));
    banks.Post();
    EXPECT_EQ(banks.FieldByName(QStringLiteral("PANGA_NIMI"))->AsString(), QStringLiteral("AS Pank"));

    banks.Edit();
    // The two escaped bytes are a no-break space in UTF-8. It is stripped like an ordinary blank,
    // which leaves nothing, and the field becomes null.
    TBanksModule::OnSetTextEemaldaTyhikud(
        *banks.FieldByName(QStringLiteral("BIC")), QString::fromUtf8(" \xc2\xa0 "));
    EXPECT_TRUE(banks.FieldByName(QStringLiteral("BIC"))->IsNull());
    try {
        banks.Post();
        ADD_FAILURE() << "saved without a BIC";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Panga SWIFT/BIC on kohustuslik"));
    }
    // The exception leaves BeforePost before the row is saved, so the edit stays open and the BIC
    // can still be entered.
    EXPECT_EQ(banks.State(), db::DataSetState::Edit);
}
