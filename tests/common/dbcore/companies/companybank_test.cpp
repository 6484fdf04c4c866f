/*
 * Checks account numbers as plain strings, then the rules that apply when a company's account row
 * is posted. The fixture builds one installation with one company for the whole suite and opens a
 * fresh data module for each test. A row goes in through newAccount(), is changed where the case
 * needs it, and Post() then strips the numbers, fills in the IBAN or the bank, or refuses the row
 * with a message. TearDown() rolls trBuild back, so the accounts of one test do not reach the
 * next.
 */
#include "common/dbcore/companybank.h"
#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include "common/dbcore/companies.h"
#include "tests/support/installation/installation.h"

#include <gtest/gtest.h>

using companytest::Installation;

TEST(BankAccountNumbers, IbanBbanAndTheirConversion)
{
    // Spaces between groups are accepted, while hyphens, lower-case letters and an empty string
    // are refused. EE39 differs from the valid number in its check digits alone, and
    // EE3822002210201456 is two characters short of the twenty of an Estonian IBAN.
    const struct {
        const char *iban;
        bool valid;
    } ibans[] = { { "EE382200221020145685", true }, { "EE38 2200 2210 2014 5685", true },
        { "ee382200221020145685", false }, { "EE392200221020145685", false }, { "EE3822002210201456", false },
        { "FI2112345600000785", true }, { "GB82WEST12345698765432", true },
        { "EE38-2200221020145685", false }, { "", false } };
    for (const auto &c : ibans)
        EXPECT_EQ(companybank::IsValidIban(QString::fromLatin1(c.iban)), c.valid) << c.iban;

    const QString ee = QStringLiteral("EE");
    EXPECT_TRUE(companybank::IsValidBban(QStringLiteral("221020145685"), ee, true));
    EXPECT_TRUE(companybank::IsValidBban(QStringLiteral("2210 2014 5685"), ee, true));
    // With the weights 7, 3, 1 repeated from the right, 22102014568 sums to 145, and 5 brings that
    // to the next ten. The last digit must therefore be 5. The bank check is off here, so the
    // check digit decides.
    EXPECT_FALSE(companybank::IsValidBban(QStringLiteral("221020145686"), ee, false)); // check digit
    EXPECT_FALSE(companybank::IsValidBban(QStringLiteral("22102O145685"), ee, false));
    // A valid check digit but no bank of that code.
    const QString noBank = ReferenceCheckDigit(QStringLiteral("9912345"), false);
    EXPECT_TRUE(companybank::IsValidBban(noBank, ee, false));
    // The third argument asks for a known bank as well: the same number passes without it and
    // fails once the code 99 is looked up.
    EXPECT_FALSE(companybank::IsValidBban(noBank, ee, true));
    EXPECT_TRUE(companybank::IsValidBban(QStringLiteral("anything"), QStringLiteral("LV"), true));

    // The account is padded with zeros to fourteen digits and set behind its own first two digits,
    // the bank code: 221020145685 becomes 22 and 00221020145685, and EE with the check digits 38
    // goes in front.
    EXPECT_EQ(
        companybank::BbanToIban(QStringLiteral("221020145685"), ee), QStringLiteral("EE382200221020145685"));
    EXPECT_EQ(companybank::BbanToIban(noBank, ee), QString());
    // Every converted number passes the IBAN check.
    const QString seb = ReferenceCheckDigit(QStringLiteral("1010220034567"), false);
    EXPECT_TRUE(companybank::IsValidIban(companybank::BbanToIban(seb, ee)));
}

namespace
{

class CompanyBankAccounts : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        site = new Installation;
        // Three banks for three cases: 1 is a home bank known by its code 22, 2 is foreign with no
        // BIC to match an IBAN against, and 3 is foreign with a BIC. HOI is a kind with
        // LUBATUD_ARVEL 0. ARV is not inserted here, so a test can see it arrive from the common
        // database.
        site->addCompany(QStringLiteral("PANK"), QStringLiteral("pank.fdb"),
            { QStringLiteral("INSERT INTO PANGAD (PANK_ID, PANGA_NIMI, RIIGI_KOOD, PANGA_KOOD) "
                             "VALUES (1, 'Kodupank', 'EE', '22')"),
                QStringLiteral(
                    "INSERT INTO PANGAD (PANK_ID, PANGA_NIMI, RIIGI_KOOD) VALUES (2, 'Soome pank', 'FI')"),
                QStringLiteral("INSERT INTO PANGAD (PANK_ID, PANGA_NIMI, RIIGI_KOOD, BIC) "
                               "VALUES (3, 'Vayb', 'NL', 'VAYBNL2A')"),
                QStringLiteral("INSERT INTO PANGAKONTO_LIIK (PK_LIIK_KOOD, PK_LIIK_NIMI, LUBATUD_ARVEL) "
                               "VALUES ('HOI', 'Hoius', 0)") });
    }
    static void TearDownTestSuite()
    {
        delete site;
        site = nullptr;
    }

protected:
    void SetUp() override
    {
        dm = site->openCompany(QStringLiteral("PANK"));
        // Set before Open(), because opening already calls the listener and the first test counts
        // that call.
        dm->Companies->FirPangaKontoChangeEvent = [this](db::DataSet &) { ++changes; };
        dm->Companies->quFirPangaKontod.Open();
    }
    void TearDown() override
    {
        if (dm->Companies->quFirPangaKontod.State() != db::DataSetState::Browse)
            dm->Companies->quFirPangaKontod.Cancel();
        if (dm->trBuild.InTransaction()) dm->trBuild.Rollback();
    }

    // A new account row of the bank (0: none chosen) with the numbers, kind
    // ARV, in EUR.
    void newAccount(int bank, const QString &bban, const QString &iban)
    {
        db::Query &q = dm->Companies->quFirPangaKontod;
        q.Append();
        if (bank > 0) q.FieldByName(QStringLiteral("PANK_ID"))->setAsInteger(bank);
        q.FieldByName(QStringLiteral("PK_LIIK_KOOD"))->setAsString(QStringLiteral("ARV"));
        q.FieldByName(QStringLiteral("TRYKI_ARVEL"))->setAsInteger(1);
        q.FieldByName(QStringLiteral("VAL_KOOD"))->setText(QStringLiteral("EUR"));
        // A null string leaves the field unset, while an empty or blank one is written, so a test
        // can tell a number not given from blanks typed in.
        if (!bban.isNull()) q.FieldByName(QStringLiteral("PKONTO_NR"))->setAsString(bban);
        if (!iban.isNull()) q.FieldByName(QStringLiteral("IBAN"))->setAsString(iban);
    }

    QString text(const char *field) const
    {
        return dm->Companies->quFirPangaKontod.FieldByName(QLatin1String(field))->AsString();
    }

    static Installation *site;
    std::unique_ptr<TdmTolvarMainData> dm;
    int changes = 0;
};

Installation *CompanyBankAccounts::site = nullptr;

TEST_F(CompanyBankAccounts, ADomesticNumberGetsItsIbanAndTheKindComesToTheCompany)
{
    EXPECT_EQ(changes, 1); // opening tells the listener
    newAccount(1, QStringLiteral("2210 2014 5685"), QString());
    dm->Companies->quFirPangaKontod.Post();

    EXPECT_EQ(text("PKONTO_NR"), QStringLiteral("2210 2014 5685")); // as typed
    EXPECT_EQ(text("PKONTO_NR_IMP"), QStringLiteral("221020145685"));
    EXPECT_EQ(text("IBAN"), QStringLiteral("EE382200221020145685"));
    EXPECT_EQ(text("IBAN_IMP"), QStringLiteral("EE382200221020145685"));
    EXPECT_EQ(dm->Companies->quFirPangaKontod.FieldByName(QStringLiteral("TRYKI_ARVEL"))->AsInteger(), 1);
    EXPECT_EQ(changes, 2);

    // The kind existed only in the common database; now the company has it.
    db::SqlStatement kind(&dm->trBuild);
    kind.setSQL(
        QStringLiteral("select PK_LIIK_NIMI, LUBATUD_ARVEL from PANGAKONTO_LIIK where PK_LIIK_KOOD = 'ARV'"));
    kind.ExecQuery();
    ASSERT_FALSE(kind.Eof());
    EXPECT_EQ(kind.AsString(0), QStringLiteral("Arvelduskonto"));
    kind.Close();
}

TEST_F(CompanyBankAccounts, AForeignAccountWithOnlyAnIbanAndAKindNotOnInvoices)
{
    newAccount(2, QString(), QStringLiteral("FI21 1234 5600 0007 85"));
    // newAccount() chose ARV, so the kind is replaced before the post. HOI has LUBATUD_ARVEL 0,
    // and because of that the post turns TRYKI_ARVEL from 1 into 0.
    dm->Companies->quFirPangaKontod.FieldByName(QStringLiteral("PK_LIIK_KOOD"))
        ->setAsString(QStringLiteral("HOI"));
    // Blank text becomes null at once, before the post. The null currency is accepted because
    // KOIK_VALUUTAD is 1; without that setting the post is refused, as the next test shows.
    dm->Companies->quFirPangaKontod.FieldByName(QStringLiteral("VAL_KOOD"))->setText(QStringLiteral("  "));
    dm->Companies->quFirPangaKontod.FieldByName(QStringLiteral("KOIK_VALUUTAD"))->setAsInteger(1);
    EXPECT_TRUE(dm->Companies->quFirPangaKontod.FieldByName(QStringLiteral("VAL_KOOD"))->IsNull());
    dm->Companies->quFirPangaKontod.Post();
    EXPECT_EQ(text("IBAN_IMP"), QStringLiteral("FI2112345600000785"));
    EXPECT_TRUE(dm->Companies->quFirPangaKontod.FieldByName(QStringLiteral("PKONTO_NR_IMP"))->IsNull());
    EXPECT_EQ(dm->Companies->quFirPangaKontod.FieldByName(QStringLiteral("TRYKI_ARVEL"))->AsInteger(), 0);
}

TEST_F(CompanyBankAccounts, RowsThatBreakTheRulesAreNotPosted)
{
    // Each case breaks one rule, so the message proves which check spoke: blanks count as no
    // number, a currency is required unless all currencies are allowed, FI2112345600000786 ends in
    // 6 where 5 is valid, and 221020145686 has a wrong check digit.
    const struct {
        int bank;
        const char *bban;
        const char *iban;
        bool noCurrency;
        const char *message;
    } cases[] = {
        { 1, "  ", nullptr, false, "Pangakonto number BBAN ja/või IBAN on kohustuslik täita" },
        { 1, "221020145685", nullptr, true,
            "VIGA: Kui kõik valuutad pole lubatud, siis tuleb määrata kontovaluuta" },
        { 2, nullptr, "FI2112345600000786", false, "'FI2112345600000786' ei ole sobiv IBAN" },
        { 1, "221020145686", nullptr, false, "'221020145686' ei ole sobiv EE pangakonto number (BBAN)" },
    };
    for (const auto &c : cases) {
        newAccount(c.bank, c.bban ? QString::fromUtf8(c.bban) : QString(),
            c.iban ? QString::fromLatin1(c.iban) : QString());
        if (c.noCurrency) dm->Companies->quFirPangaKontod.FieldByName(QStringLiteral("VAL_KOOD"))->Clear();
        try {
            dm->Companies->quFirPangaKontod.Post();
            ADD_FAILURE() << "posted: " << c.message;
        } catch (const std::exception &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.message));
        }
        // A refused post leaves the dataset in insert state, so the row has to be cancelled before
        // the next case appends its own.
        EXPECT_EQ(dm->Companies->quFirPangaKontod.State(), db::DataSetState::Insert) << c.message;
        dm->Companies->quFirPangaKontod.Cancel();
    }
    // Without a bank that the IBAN names, or without a kind, the row is
    // refused in the form's words.
    newAccount(0, QString(), QStringLiteral("FI2112345600000785"));
    // The inner handler compares the text and throws on, and the outer macro fails when nothing is
    // thrown, so both a silent post and a wrong message are caught. No bank is found because bank
    // 2, the Finnish one, has no BIC.
    EXPECT_THROW(
        {
            try {
                dm->Companies->quFirPangaKontod.Post();
            } catch (const std::exception &e) {
                EXPECT_EQ(QString::fromUtf8(e.what()),
                    QStringLiteral("Pank on valimata: vali pank välja \"Panga nimi\" nupust."));
                throw;
            }
        },
        std::exception);
    dm->Companies->quFirPangaKontod.Cancel();
    newAccount(1, QStringLiteral("221020145685"), QString());
    dm->Companies->quFirPangaKontod.FieldByName(QStringLiteral("PK_LIIK_KOOD"))->Clear();
    try {
        dm->Companies->quFirPangaKontod.Post();
        ADD_FAILURE() << "posted without a kind";
    } catch (const std::exception &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
            QStringLiteral("Pangakonto liik on valimata: vali liik välja \"Pangakonto liik\" nupust."));
    }
    dm->Companies->quFirPangaKontod.Cancel();

    // A foreign bank's national number is not checked.
    newAccount(2, QStringLiteral("123"), QString());
    dm->Companies->quFirPangaKontod.Post();
    EXPECT_TRUE(dm->Companies->quFirPangaKontod.FieldByName(QStringLiteral("IBAN"))->IsNull());
}

// An account saved without its bank takes the bank that its IBAN names: a
// home bank by its bank code, a foreign one by the BIC that the IBAN's bank
// identifier starts.
TEST_F(CompanyBankAccounts, TheIbanNamesTheBank)
{
    // Characters five and six of the Estonian IBAN are 22, the PANGA_KOOD of bank 1. The Dutch one
    // carries VAYB, with which the BIC VAYBNL2A of bank 3 starts.
    const struct {
        const char *iban;
        int bank;
    } cases[] = { { "EE38 2200 2210 2014 5685", 1 }, { "NL26VAYB8060476890", 3 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.iban);
        newAccount(0, QString(), QString::fromLatin1(c.iban));
        dm->Companies->quFirPangaKontod.Post();
        EXPECT_EQ(
            dm->Companies->quFirPangaKontod.FieldByName(QStringLiteral("PANK_ID"))->AsInteger(), c.bank);
    }
    // Zero means that no bank was found. The Finnish number is valid but has no BIC to match. The
    // Dutch one carries the VAYB of bank 3, yet its wrong last digit gives 0 all the same.
    EXPECT_EQ(companybank::BankOfIban(QStringLiteral("FI2112345600000785"), *dm), 0);
    EXPECT_EQ(companybank::BankOfIban(QStringLiteral("NL26VAYB8060476891"), *dm), 0); // not valid
}

} // namespace
