/*
 * Tests a partner's bank accounts and direct-debit agreements against a test database. The account
 * tests add a partner, open its accounts and write fields either as plain values or as typed text,
 * because some completions are expected on typing and others on Post. Results are read back from
 * the current row and with SQL from the tables. The direct-debit tests insert partners, contracts
 * and agreements by SQL and expect the partner set to open the matching agreements by itself.
 * Questions to the user are answered by a script, and an answer has to be queued before the step
 * that asks.
 */
#include "common/masterdata/partnerbanking.h"
#include "common/masterdata/partners.h"
#include "common/shell/helperfun.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/common/masterdata/partnercontacts/partnersite.h"

namespace
{

// Bank 1 is an Estonian bank, bank 2 a Finnish one.
constexpr int HomeBank = 1;
constexpr int ForeignBank = 2;

class PartnerBanking : public PartnerDetailsSuite
{
protected:
    TPartnerBankingModule &area() { return *md->PartnerBanking; }
    // The lookup runs on every call, so a read or write goes to whichever account row is current
    // at that moment.
    db::Field &field(const char *name) { return *area().quPartnPangaKontod.FieldByName(QLatin1String(name)); }

    // The accounts of a new partner, opened.
    db::Query &accountsOfNewPartner(const QString &name)
    {
        // The partner has to be current before the accounts open, because a new account row is
        // expected to take its PART_ID from it.
        showPartner(addPartner(name));
        db::Query &accounts = area().quPartnPangaKontod;
        accounts.Open();
        return accounts;
    }
    // A new account row of the bank, its bank's country joined as the
    // finder's bank choice leaves it.
    void appendAccount(int bank)
    {
        area().quPartnPangaKontod.Append();
        field("PANK_ID").setAsInteger(bank);
        field("RIIGI_KOOD").setAsString(bank == HomeBank ? QStringLiteral("EE") : QStringLiteral("FI"));
    }
};

} // namespace

// --- bank accounts --------------------------------------------------------------------------

TEST_F(PartnerBanking, ANewAccountTakesTheInvoiceKindAndOnlyTheFirstIsTheMainAccount)
{
    open();
    db::Query &accounts = accountsOfNewPartner(QStringLiteral("Kask"));
    const int partner = md->Partners->quPartner.FieldByName(QStringLiteral("PART_ID"))->AsInteger();

    appendAccount(HomeBank);
    EXPECT_EQ(field("PART_ID").AsInteger(), partner);
    EXPECT_EQ(field("PK_LIIK_KOOD").AsString(), QStringLiteral("ARV")); // the common list's kind on invoices
    EXPECT_EQ(field("PK_LIIK_NIMI").AsString(), QStringLiteral("Arvelduskonto"));
    // The first account of a partner becomes the main one by itself. The second account further
    // down gets 0, so the partner keeps exactly one row with POHIKONTO = 1.
    EXPECT_EQ(field("POHIKONTO").AsInteger(), 1);
    EXPECT_EQ(field("PKONTO_AKTIIVNE").AsInteger(), 1);
    EXPECT_EQ(field("PKONTO_AKTIIVNE").Text(), QStringLiteral("Jah"));
    field("PKONTO_NR").setText(QStringLiteral("221020145685"));
    accounts.Post();
    EXPECT_GT(field("PKONTO_ID").AsInteger(), 0);
    EXPECT_EQ(field("PANGA_NIMI").AsString(), QStringLiteral("Swedbank"));
    // The kind was copied into the company's list on the way.
    EXPECT_EQ(
        value(QStringLiteral("select count(*) from PANGAKONTO_LIIK where PK_LIIK_KOOD = 'ARV'")).toInt(), 1);

    appendAccount(ForeignBank);
    EXPECT_EQ(field("POHIKONTO").AsInteger(), 0);
    field("IBAN").setText(QStringLiteral("FI2112345600000785"));
    accounts.Post();
    EXPECT_EQ(
        value(QStringLiteral("select count(*) from PART_PANGAKONTOD where PART_ID = %1 and POHIKONTO = 1")
                  .arg(partner))
            .toInt(),
        1);
}

// The checks and completions of a save, one account each: the numbers as
// typed, and what the save makes of them or the error that refuses it.
TEST_F(PartnerBanking, AccountNumbersAreCheckedAndCompletedOnSave)
{
    open();
    // Expected values follow from the numbers. EE382200221020145685 is EE, the check digits 38,
    // the bank digits 22 and the domestic number 221020145685 padded with zeros to 14 digits. The
    // domestic number ends in its own check digit: weights 7, 3, 1 from the right over 22102014568
    // sum to 145, which gives 5, so the same number ending in 6 is refused.
    const struct {
        int bank;
        const char *bban;
        const char *iban;
        const char *error; // empty: saved
        // The IBAN is stored as it was entered, spaces included, or as derived from a domestic
        // number. It stays empty for a foreign bank when only a domestic number is given.
        const char *savedIban;
        // The import forms are the same numbers without spaces. Other characters stay, so "12345-6
        // X" becomes "12345-6X".
        const char *bbanImport;
        const char *ibanImport;
    } cases[] = {
        // A domestic number gives the IBAN and both import forms.
        { HomeBank, "221020145685", "", "", "EE382200221020145685", "221020145685", "EE382200221020145685" },
        { HomeBank, "2210 2014 5685", "", "", "EE382200221020145685", "221020145685",
            "EE382200221020145685" },
        // An IBAN alone stays as typed and gives no domestic number here.
        { HomeBank, "", "EE38 2200 2210 2014 5685", "", "EE38 2200 2210 2014 5685", "",
            "EE382200221020145685" },
        // A foreign bank's number is not checked.
        { ForeignBank, "12345-6 X", "", "", "", "12345-6X", "" },
        { ForeignBank, "12345", "FI2112345600000785", "", "FI2112345600000785", "12345",
            "FI2112345600000785" },
        { HomeBank, "", "", "Pangakonto number BBAN ja/või IBAN on kohustuslik täita", "", "", "" },
        { HomeBank, "221020145686", "", "'221020145686' ei ole sobiv Eesti pangakonto number (BBAN)", "", "",
            "" },
        { ForeignBank, "", "FI2112345600000786", "'FI2112345600000786' ei ole sobiv IBAN", "", "", "" },
        { HomeBank, "221020145685", "EE382200221020145686", "'EE382200221020145686' ei ole sobiv IBAN", "",
            "", "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.bban) + " / " + c.iban);
        // Each case gets a partner of its own, so an account saved by an earlier case cannot
        // influence the next one. The partner names may repeat, since three cases have an empty
        // bban.
        db::Query &accounts = accountsOfNewPartner(QStringLiteral("Konto %1").arg(QLatin1String(c.bban)));
        accounts.Append();
        field("PANK_ID").setAsInteger(c.bank); // the bank's country is read on saving
        // An empty table entry leaves the field untouched instead of writing an empty text into
        // it. Plain values are set here, so the checks and completions are exercised through Post;
        // the next test covers typing with setText.
        if (*c.bban) field("PKONTO_NR").setAsString(QString::fromUtf8(c.bban));
        if (*c.iban) field("IBAN").setAsString(QString::fromUtf8(c.iban));
        if (*c.error) {
            try {
                accounts.Post();
                // ADD_FAILURE records the failure without leaving the test, so the cleanup below
                // still runs and the remaining cases are tried. FAIL would return at once.
                ADD_FAILURE() << "saved";
            } catch (const EAppError &e) {
                EXPECT_EQ(e.message(), QString::fromUtf8(c.error));
            }
            // A refused save must leave the new row open with its input, so that the user can
            // correct it. Cancel then drops the row before the set is closed.
            EXPECT_EQ(accounts.State(), db::DataSetState::Insert);
            accounts.Cancel();
        } else {
            accounts.Post();
            // After Post the row stays current and carries its generated key, which is used to
            // read back exactly this account.
            const int id = field("PKONTO_ID").AsInteger();
            const auto stored = rows(QStringLiteral(
                "select IBAN, PKONTO_NR_IMP, IBAN_IMP from PART_PANGAKONTOD where PKONTO_ID = %1")
                                         .arg(id));
            // Stops the test before the indexing below would reach into an empty result.
            ASSERT_EQ(stored.size(), 1);
            EXPECT_EQ(stored[0][0].toString(), QString::fromUtf8(c.savedIban));
            EXPECT_EQ(stored[0][1].toString(), QString::fromUtf8(c.bbanImport));
            EXPECT_EQ(stored[0][2].toString(), QString::fromUtf8(c.ibanImport));
        }
        // The accounts close before the partner set they depend on. The next case shows its own
        // partner and opens them again.
        accounts.Close();
        md->Partners->quPartner.Close();
    }
}

TEST_F(PartnerBanking, TypedNumbersCompleteEachOtherAndASavedNumberChangesOnlyWhenConfirmed)
{
    open();
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    db::Query &accounts = accountsOfNewPartner(QStringLiteral("Mänd"));

    // Typed into a new row: no question; the domestic number gives the IBAN.
    appendAccount(HomeBank);
    // Typing strips the surrounding spaces and fills in the IBAN at once, before any Post.
    field("PKONTO_NR").setText(QStringLiteral(" 221020145685 "));
    EXPECT_EQ(field("PKONTO_NR").AsString(), QStringLiteral("221020145685"));
    EXPECT_EQ(field("IBAN").AsString(), QStringLiteral("EE382200221020145685"));
    // Both numbers are cleared so that the opposite direction starts from nothing. With the
    // domestic number still in place, the checks below would pass even if the IBAN completed
    // nothing.
    field("IBAN").Clear();
    field("PKONTO_NR").Clear();
    // ... and the IBAN of the home country the domestic number.
    field("IBAN").setText(QStringLiteral("EE382200221020145685"));
    EXPECT_EQ(field("PKONTO_NR").AsString(), QStringLiteral("221020145685"));
    EXPECT_EQ(field("PKONTO_NR_IMP").AsString(), QStringLiteral("221020145685"));
    accounts.Post();
    // Typing, clearing and completing in an unsaved row must not have brought up a single box. The
    // question belongs to numbers that are already saved.
    EXPECT_TRUE(boxes->shown().empty());

    accounts.Edit();
    // The question appears inside setText, so its answer has to be waiting beforehand.
    boxes->answer(ui::mrNo);
    field("PKONTO_NR").setText(QStringLiteral("10220034796011"));
    // After No the field holds the old number again, although the new one was typed.
    EXPECT_EQ(field("PKONTO_NR").AsString(), QStringLiteral("221020145685"));
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Kinnita"));
    EXPECT_EQ(boxes->last().buttons, ui::mbYesNo);
    EXPECT_EQ(boxes->last().text,
        QStringLiteral(
            "Kas soovid muuta pangakonto numbrit?\n"
            "NB! Uue pangakonto kasutuselevõtt ei ole pangakonto numbri muutmine, vaid uue pangakonto "
            "loomine!\n"
            "Vana number: 221020145685\n"
            "Uus number: 10220034796011"));

    // The same number is typed once more. It still counts as a change because No kept the old one,
    // so the question comes up a second time and now gets Yes.
    boxes->answer(ui::mrYes);
    field("PKONTO_NR").setText(QStringLiteral("10220034796011"));
    EXPECT_EQ(field("PKONTO_NR").AsString(), QStringLiteral("10220034796011"));
    EXPECT_EQ(field("PKONTO_NR_IMP").AsString(), QStringLiteral("10220034796011"));
    // No answer left over means the second question was really asked; a silent change would have
    // left the Yes in the queue.
    EXPECT_EQ(boxes->pendingAnswers(), 0u);
    // The confirmed change is dropped here, since only the behaviour while editing is tested.
    accounts.Cancel();
}

// The bank of a home-country IBAN is the one its code names: a new row
// needs no bank chosen by hand, and a bank chosen first stays.
TEST_F(PartnerBanking, AHomeIbanNamesItsBankInARowWithoutOne)
{
    open();
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    db::Query &accounts = accountsOfNewPartner(QStringLiteral("Kask"));
    const struct {
        const char *name;
        // 0 means that no bank is chosen before the IBAN is typed.
        int chosenBank;
        const char *iban;
        // The bank expected after typing, where 0 is what AsInteger gives for a row still without
        // a bank.
        int bank;
    } cases[] = {
        { "home IBAN, no bank", 0, "EE38 2200 2210 2014 5685", HomeBank },
        { "bank chosen first", ForeignBank, "EE382200221020145685", ForeignBank },
        { "foreign IBAN", 0, "FI2112345600000785", 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        accounts.Append();
        if (c.chosenBank) field("PANK_ID").setAsInteger(c.chosenBank);
        // The bank is expected right after typing, not only on Post. The digits 22 after the check
        // digits of EE38 2200 ... lead to bank 1; a bank 2 chosen beforehand is kept even though
        // the IBAN is Estonian, and the Finnish IBAN leaves the bank at 0.
        field("IBAN").setText(QString::fromUtf8(c.iban));
        EXPECT_EQ(field("PANK_ID").AsInteger(), c.bank);
        // Only the completed row is saved, to show that the bank found reaches the table too. The
        // other two are cancelled, which leaves the set ready for the next Append.
        if (c.bank == HomeBank) {
            EXPECT_EQ(field("PANGA_NIMI").AsString(), QStringLiteral("Swedbank"));
            accounts.Post();
            EXPECT_EQ(value(QStringLiteral("select PANK_ID from PART_PANGAKONTOD where PKONTO_ID = %1")
                                .arg(field("PKONTO_ID").AsInteger()))
                          .toInt(),
                HomeBank);
        } else {
            accounts.Cancel();
        }
    }
    EXPECT_TRUE(boxes->shown().empty());
}

// --- direct-debit agreements ----------------------------------------------------------------

TEST_F(PartnerBanking, DirectDebitsOfThePartnersReferenceNumberAndOfItsContracts)
{
    open();
    // The third argument is the partner's own reference number. Agreements are found through this
    // number or through the number of one of the partner's contracts.
    const int partner = addPartner(QStringLiteral("Otse"), 0, QStringLiteral("1234561"));
    const int other = addPartner(QStringLiteral("Teine"), 0, QStringLiteral("555"));
    exec(QStringLiteral(
        "insert into LEPING (LEPING_ID, NIMI, PART_ID, VIITE_NR) values (71, 'Rent', %1, '777')")
             .arg(partner));
    exec(QStringLiteral(
        "insert into LEPING (LEPING_ID, NIMI, PART_ID, VIITE_NR) values (72, 'Muu', %1, '999')")
             .arg(other));
    // Two agreements belong to each partner, one by its own number and one by its contract's, so a
    // wrong match would show up as an extra or a missing row.
    for (const char *agreement : { "(1, '1234561')", "(2, '777')", "(6, '999')", "(3, '555')" })
        exec(QStringLiteral("insert into OK_LEPINGUD (OK_PANK_ID, VIITENUMBER) values %1")
                 .arg(QLatin1String(agreement)));

    // The partner set opens them where direct debits are allowed.
    ASSERT_TRUE(dm->DirectDebitAllowed);
    showPartner(partner);
    db::Query &debits = area().quPartOtseKorr;
    // The test never opens this set itself. Showing the partner has to do it.
    ASSERT_TRUE(debits.Active());
    QStringList shown;
    // The rows are joined into texts in reading order, so the comparison below checks the order as
    // well as the content.
    for (debits.First(); !debits.Eof(); debits.Next())
        shown << QStringList { debits.FieldByName(QStringLiteral("OK_PANK_ID"))->Text(),
            debits.FieldByName(QStringLiteral("VIITENUMBER"))->AsString(),
            debits.FieldByName(QStringLiteral("LEPING_ID"))->AsString(),
            debits.FieldByName(QStringLiteral("LEPING_NIMI"))->AsString() }
                     .join(QLatin1Char('/'));
    // Bank codes 1 and 2 appear as names through Text(). The first row matched the partner's own
    // number 1234561 and so has no contract, while 777 brings contract 71 with it. The other
    // partner's 999 and 555 must be absent.
    EXPECT_EQ(shown,
        (QStringList { QStringLiteral("Swedbank/1234561//"), QStringLiteral("SEB pank/777/71/Rent") }));
    EXPECT_TRUE(debits.FieldByName(QStringLiteral("LEPING_ID"))->Visible);
    EXPECT_EQ(debits.FieldByName(QStringLiteral("OK_PANK_ID"))->DisplayName(), QStringLiteral("PANK"));

    // They follow the partner.
    ASSERT_TRUE(md->Partners->quPartner.Locate(QStringLiteral("PART_ID"), other));
    // All rows are read before counting, so the count does not depend on how far the set has been
    // fetched. The two expected are 555, the partner's own number, and 999 from contract 72.
    debits.FetchAll();
    EXPECT_EQ(debits.RecordCount(), 2);
    // Of these two the agreement with bank code 3 comes before the one with code 6, although it
    // was inserted later.
    debits.First();
    EXPECT_EQ(
        debits.FieldByName(QStringLiteral("OK_PANK_ID"))->Text(), QStringLiteral("Danske (Sampo) pank"));
}

TEST_F(PartnerBanking, WithLeasingTheAgreementsFollowTheLeasingContracts)
{
    // This argument selects the leasing setup, in which the agreements are matched through
    // LEPING_ISE instead of LEPING alone.
    open(QStringLiteral("LIIS"));
    ASSERT_TRUE(dm->HasContracts);
    const int partner = addPartner(QStringLiteral("Liisija"), 0, QStringLiteral("1"));
    const int other = addPartner(QStringLiteral("Teine liisija"));
    exec(QStringLiteral(
        "insert into LEPING (LEPING_ID, NIMI, PART_ID, VIITE_NR) values (5, 'L-2024-5', %1, '888')")
             .arg(partner));
    // The leasing contract's number counts, not the general contract's.
    exec(QStringLiteral(
        "insert into LEPING (LEPING_ID, NIMI, PART_ID, VIITE_NR) values (6, 'Üldine', %1, '444')")
             .arg(partner));
    exec(QStringLiteral("insert into LEPING_ISE (LEPING_ID, PART_ID, VIITE_NR) values (5, %1, '888')")
             .arg(partner));
    // A leasing contract of the other partner. Its agreement with number 333 must not appear for
    // the first one.
    exec(QStringLiteral("insert into LEPING_ISE (LEPING_ID, PART_ID, VIITE_NR) values (7, %1, '333')")
             .arg(other));
    for (const char *agreement : { "(1, '1')", "(4, '888')", "(2, '444')", "(5, '333')" })
        exec(QStringLiteral("insert into OK_LEPINGUD (OK_PANK_ID, VIITENUMBER) values %1")
                 .arg(QLatin1String(agreement)));

    showPartner(partner);
    db::Query &debits = area().quPartOtseKorr;
    ASSERT_TRUE(debits.Active());
    QStringList shown;
    for (debits.First(); !debits.Eof(); debits.Next())
        shown << debits.FieldByName(QStringLiteral("OK_PANK_ID"))->Text() + QLatin1Char('/')
                + debits.FieldByName(QStringLiteral("VIITENUMBER"))->AsString() + QLatin1Char('/')
                + debits.FieldByName(QStringLiteral("LEPING_NIMI"))->AsString();
    // Number 1 is the partner's own and 888 is that of leasing contract 5, whose name comes from
    // LEPING. Number 444 stands only in LEPING, with no row in LEPING_ISE, and 333 belongs to the
    // other partner, so both stay out.
    EXPECT_EQ(
        shown, (QStringList { QStringLiteral("Swedbank/1/"), QStringLiteral("Nordea pank/888/L-2024-5") }));
    // In this setup the contract is recognised by its name column, which is headed as a contract
    // number, and the key column is hidden.
    EXPECT_FALSE(debits.FieldByName(QStringLiteral("LEPING_ID"))->Visible);
    EXPECT_EQ(debits.FieldByName(QStringLiteral("LEPING_NIMI"))->DisplayName(), QStringLiteral("LEPINGU_NR"));
}

TEST(PartnerBankingNames, DirectDebitBanksByCode)
{
    // Indexed by bank code, so the positions matter. Codes 0 and 7 lie just outside the named
    // range 1 to 6 and must give an empty name; the loop bound has to follow the length of this
    // array.
    const char *const names[] = { "", "Swedbank", "SEB pank", "Danske (Sampo) pank", "Nordea pank",
        "Krediidipank", "LHV pank", "" };
    for (int code = 0; code <= 7; ++code)
        EXPECT_EQ(TPartnerBankingModule::OtseKorrPankName(code), QLatin1String(names[code])) << code;
}
