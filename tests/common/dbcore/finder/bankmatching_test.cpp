/*
 * Tests how the finder matches bank statement data to the company's records: own accounts by
 * number or IBAN, sub-accounts by remembered links, and partners by name, code or outside id.
 * Where the finder has to ask, a scripted chooser answers and records the call, so the tests can
 * count how often the user would be bothered. The finder works in the transaction tr and leaves it
 * open, while seed rows are written outside it. Company name comparison is done by a database
 * function, which is also checked against the program's own table of legal forms.
 */
#include "common/dbcore/maindata.h"
#include "common/registerrules/companyname.h"
#include "platform/db/transaction.h"
#include "tests/common/dbcore/finder/findersite.h"

namespace
{

// Own accounts 801 (number and IBAN imported) and 802 (number only) of bank
// 80; sub-accounts 81 to 83 under the supplier account 2310, of a group of
// its own so that the partner accounts' tests do not see them.
void addOwnAccounts()
{
    // The flag lasts for the whole process, so the accounts are inserted once and shared by the
    // tests. A test that changes one of them has to put it back.
    static bool added = false;
    if (added) return;
    added = true;
    const char *rows[] = {
        "INSERT INTO PANGAD (PANK_ID, PANGA_NIMI, RIIGI_KOOD) VALUES (80, 'Meie Pank', 'EE')",
        "INSERT INTO PANGAKONTO_LIIK (PK_LIIK_KOOD) VALUES ('ARV')",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2310', 'Hankijad', 3)",
        "INSERT INTO PANGAKONTOD (PKONTO_ID, PKONTO_NR, IBAN, PKONTO_NR_IMP, IBAN_IMP, PANK_ID, "
        "PK_LIIK_KOOD) "
        "VALUES (801, '10 22 33', 'EE38 2200 2210 2014 5685', '102233', 'EE382200221020145685', 80, 'ARV')",
        ("INSERT INTO PANGAKONTOD (PKONTO_ID, PKONTO_NR, PKONTO_NR_IMP, PANK_ID, PK_LIIK_KOOD) "
         "VALUES (802, '55 66', '5566', 80, 'ARV')"),
        "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2310', 81, 'Pank üks')",
        "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2310', 82, 'Pank kaks')",
        "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2310', 83, 'Puit AS')",
    };
    for (const char *row : rows)
        FinderSuite::companySqlPublic(QString::fromUtf8(row));
}

class BankMatching : public FinderSuite
{
protected:
    void SetUp() override
    {
        // The accounts are written before the base class opens the company, so they are there from
        // the first query on.
        addOwnAccounts();
        FinderSuite::SetUp();
        // Borrowed from dm, which exists only after the base SetUp; the pointer must not be used
        // once the company is closed.
        tr = &dm->trBaasAndmed;
    }
    void TearDown() override
    {
        // Drops what the finder wrote for a caller to commit, such as new sub-account links, while
        // dm still exists. Without it such rows could hold up a later test.
        if (tr->InTransaction()) tr->Rollback();
        FinderSuite::TearDown();
    }
    int compare(const QString &first, const QString &second, int mode)
    {
        return value(QStringLiteral("select FIRNIMICOMPARE_OMV(%1, %2, %3) from RDB$DATABASE")
                         .arg(db::QuoteLiteral(first), db::QuoteLiteral(second))
                         .arg(mode))
            .toInt();
    }
    db::Transaction *tr = nullptr;
};

TEST_F(BankMatching, OwnAccountIsFoundByTheImportedNumberOrIban)
{
    struct Case {
        const char *typed;
        int expected;
    };
    // Spaces are ignored in the typed text, the no-break space of the second case included. Its
    // literal is split because a hex escape takes in every hex digit after it and would swallow
    // the 2210.
    const Case cases[] = {
        { "10 22 33", 801 },
        { "EE38 2200\xc2\xa0"
          "2210 2014 5685",
            801 },
        { "5566", 802 }, { "10 22 34", 0 }, { "", 0 },
        { "55 66' or ''='", 0 }, // a quote stays part of the number
    };
    for (const Case &c : cases) {
        // The marker text shows that the bank name is written only when an account is found.
        QString bank = QStringLiteral("unchanged");
        EXPECT_EQ(finder->FindOmaPangaKontoImp(QString::fromUtf8(c.typed), *tr, &bank), c.expected)
            << c.typed;
        EXPECT_EQ(bank, c.expected ? QStringLiteral("Meie Pank") : QStringLiteral("unchanged")) << c.typed;
    }
    EXPECT_TRUE(tr->InTransaction()); // started and left to the caller
}

TEST_F(BankMatching, OwnAccountsListOpensUntilTheChosenAccountCarriesTheNumber)
{
    // The list answers 802 (which lacks the number), then cancels.
    std::vector<QString> answers = { QStringLiteral("802"), QString() };
    // This call supplies the shared record; the chooser it installs for kind 55 is replaced at
    // once by the one below, which fills the same record.
    auto list = recordChooser(55, QString(), nullptr);
    finders::InstallChooser(55, [&, list](finders::TChooserCall &call) {
        list->calls.push_back(call);
        const QString answer = answers.front();
        // The last answer is never removed, so front() stays valid however often the list opens.
        if (answers.size() > 1) answers.erase(answers.begin());
        return answer;
    });
    // The last argument lets the finder open the list when nothing matches. Account 802 does not
    // carry 7788, so the choice is not accepted and the list opens again; the empty answer then
    // ends the loop with 0.
    EXPECT_EQ(finder->FindOmaPangaKontoImp("77 88", *tr, nullptr, true), 0);
    ASSERT_EQ(list->calls.size(), 2u);
    EXPECT_EQ(list->calls[0].text, "77 88"); // the search shows the text as typed

    // The user enters the number on account 802 in the list and chooses it.
    list->calls.clear();
    finders::InstallChooser(55, [&, list](finders::TChooserCall &call) {
        list->calls.push_back(call);
        // The number is stored without spaces, the form in which the typed "77 88" is compared.
        // The choice of 802 is now accepted the first time.
        FinderSuite::companySqlPublic("UPDATE PANGAKONTOD SET IBAN_IMP = '7788' WHERE PKONTO_ID = 802");
        return QStringLiteral("802");
    });
    QString bank;
    EXPECT_EQ(finder->FindOmaPangaKontoImp("77 88", *tr, &bank, true), 802);
    EXPECT_EQ(list->calls.size(), 1u);
    EXPECT_EQ(bank, "Meie Pank");
    // Found without a window from now on.
    EXPECT_EQ(finder->FindOmaPangaKontoImp("7788", *tr, nullptr, true), 802);
    EXPECT_EQ(list->calls.size(), 1u);
    // Account 802 outlives this test, so the number has to go again.
    FinderSuite::companySqlPublic("UPDATE PANGAKONTOD SET IBAN_IMP = NULL WHERE PKONTO_ID = 802");
}

TEST_F(BankMatching, BankSubAccountIsAskedOnceAndThenRemembered)
{
    auto chooser = recordChooser(2, QStringLiteral("82"));
    // No own account for the number: nothing asked.
    EXPECT_EQ(finder->FindPankAllkonto("99 99", *tr, "2310"), "");
    EXPECT_TRUE(chooser->calls.empty());

    // The account is known as 801 but has no link under 2310, so the user is asked once and the
    // answer is stored as a link.
    EXPECT_EQ(finder->FindPankAllkonto("10 22 33", *tr, "2310"), "82");
    ASSERT_EQ(chooser->calls.size(), 1u);
    EXPECT_EQ(chooser->calls[0].text, "10 22 33");
    EXPECT_EQ(chooser->calls[0].contextKey, "2310");
    // This count sees the uncommitted link, the plain one below does not: 1 against 0.
    EXPECT_EQ(pendingValue("select count(*) from PANK_AK_VAST where KONTO_NR = '2310' and ALLKONTO_NR = 82 "
                           "and PKONTO_ID = 801")
                  .toInt(),
        1);
    EXPECT_EQ(value("select count(*) from PANK_AK_VAST").toInt(), 0); // the caller commits

    // The link answers now; under another account the user is asked again.
    EXPECT_EQ(finder->FindPankAllkonto("EE382200221020145685", *tr, "2310"), "82");
    EXPECT_EQ(chooser->calls.size(), 1u);
    EXPECT_EQ(finder->FindPankAllkonto("102233", *tr, "2120"), "82");
    EXPECT_EQ(chooser->calls.size(), 2u);
}

TEST_F(BankMatching, SeveralLinksAskAgainAndCancelGivesNothing)
{
    companySqlPublic("INSERT INTO PANK_AK_VAST (KONTO_NR, ALLKONTO_NR, PKONTO_ID) VALUES ('2310', 81, 802)");
    companySqlPublic("INSERT INTO PANK_AK_VAST (KONTO_NR, ALLKONTO_NR, PKONTO_ID) VALUES ('2310', 82, 802)");
    auto chooser = recordChooser(2, QStringLiteral("81"));
    // Two links for one account decide nothing, so the chooser opens although both are remembered.
    EXPECT_EQ(finder->FindPankAllkonto("5566", *tr, "2310"), "81"); // picks one of the linked two
    EXPECT_EQ(chooser->calls.size(), 1u);

    // Takes the place of the chooser for kind 2 installed above; an empty key stands for a
    // cancelled window.
    auto cancelled = recordChooser(2, QString());
    EXPECT_EQ(finder->FindPankAllkonto("5566", *tr, "2310"), "");
    // Neither the choice of 81 nor the cancelled window added or removed a link.
    EXPECT_EQ(pendingValue("select count(*) from PANK_AK_VAST where PKONTO_ID = 802").toInt(), 2);
    // Ends the finder's transaction first, so that nothing it holds is in the way of the delete
    // made outside it.
    tr->Rollback();
    companySqlPublic("DELETE FROM PANK_AK_VAST");
}

TEST_F(BankMatching, LinksGoWithTheirOwnAccount)
{
    // An account of this test's own, so that deleting it leaves 801 and 802 to the others.
    companySqlPublic(
        "INSERT INTO PANGAKONTOD (PKONTO_ID, PKONTO_NR, PANK_ID, PK_LIIK_KOOD) VALUES (809, '1', 80, "
        "'ARV')");
    companySqlPublic("INSERT INTO PANK_AK_VAST (KONTO_NR, ALLKONTO_NR, PKONTO_ID) VALUES ('2310', 81, 809)");
    companySqlPublic("DELETE FROM PANGAKONTOD WHERE PKONTO_ID = 809");
    // Only plain SQL ran here, so it is the database itself that removes the links along with the
    // account.
    EXPECT_EQ(value("select count(*) from PANK_AK_VAST where PKONTO_ID = 809").toInt(), 0);
}

TEST_F(BankMatching, CompanyNamesCompareByBareNameAndLegalForm)
{
    struct Case {
        const char *first, *second;
        int mode0, mode1, mode2;
    };
    // Mode 0 wants the same words in the same order, ignoring case, quotation marks and extra
    // spaces. Mode 1 also takes the legal form at either end, short or written out: "Puit AS"
    // equals "Aktsiaselts Puit". Mode 2 further accepts a name without a form, so "Puit AS" equals
    // "Puit", but two different forms never match. A form with no name beside it matches nothing.
    const Case cases[] = {
        { "Puit AS", "puit  as", 1, 1, 1 },
        { "Puit AS", "\"Puit\" AS", 1, 1, 1 },
        { "Puit AS", "AS Puit", 0, 1, 1 },
        { "Puit AS", "Aktsiaselts Puit", 0, 1, 1 },
        { "Kask OÜ", "KASK OSAÜHING", 0, 1, 1 },
        { "Jaan Tamm FIE", "Jaan Tamm Füüsilisest Isikust Ettevõtja", 0, 1, 1 },
        { "Riiklik Aktsiaselts Metsad", "Metsad RAS", 0, 1, 1 },
        { "Puit AS", "Puit", 0, 0, 1 },
        { "Puit AS", "Puit OÜ", 0, 0, 0 },
        { "Puit AS", "Puidu AS", 0, 0, 0 },
        { "AS", "OÜ", 0, 0, 0 },
        { "AS", "", 0, 0, 0 },
        { "Puit Mets", "Mets Puit", 0, 0, 0 },
    };
    for (const Case &c : cases) {
        const QString first = QString::fromUtf8(c.first), second = QString::fromUtf8(c.second);
        EXPECT_EQ(compare(first, second, 0), c.mode0) << c.first << " / " << c.second;
        EXPECT_EQ(compare(first, second, 1), c.mode1) << c.first << " / " << c.second;
        EXPECT_EQ(compare(first, second, 2), c.mode2) << c.first << " / " << c.second;
        // Swapping the names must not change the answer.
        EXPECT_EQ(compare(second, first, 2), c.mode2) << c.second << " / " << c.first;
    }
    // A null name gives 0, not null; the -1 would give a null away.
    EXPECT_EQ(value("select coalesce(FIRNIMICOMPARE_OMV(NULL, 'A', 2), -1) from RDB$DATABASE").toInt(), 0);
}

TEST_F(BankMatching, DatabaseKnowsTheProgramsLegalForms)
{
    // Every legal form of the programs' table, abbreviated or written out,
    // before or after the name, is the same form to the database.
    for (const LegalForm &form : LegalForms()) {
        const QString after = QStringLiteral("Kuusk ") + form.abbreviation;
        const QString before = form.abbreviation + QStringLiteral(" Kuusk");
        EXPECT_EQ(compare(after, before, 1), 1) << form.abbreviation.toStdString();
        // In mode 1 a form on one side only is a difference.
        EXPECT_EQ(compare(after, QStringLiteral("Kuusk"), 1), 0) << form.abbreviation.toStdString();
        if (form.longForm.isEmpty()) continue;
        const QString written = form.longForm.join(QLatin1Char(' ')).toLower() + QStringLiteral(" Kuusk");
        QString bare, prefix, legal;
        int personType = 0;
        // The program has to split the written-out form off as well, leaving "Kuusk"; otherwise
        // the comparison below would not be about the same form.
        ASSERT_TRUE(SplitCompanyName(written, true, false, bare, prefix, legal, personType));
        ASSERT_EQ(bare, "Kuusk");
        EXPECT_EQ(compare(written, after, 1), 1) << written.toStdString();
    }
}

TEST_F(BankMatching, BankPartnerNamesFindTheirRememberedSubAccount)
{
    // Each row holds id, partner name, sub-account, group and usage count.
    const char *rows[] = {
        "(861, 'PUIT AS', 83, 3, 4)", // the sub-account's own name
        "(862, 'Puit', 81, 3, 2)",
        "(863, 'Puit', 999, 3, 7)", // its sub-account is gone
        "(864, 'Puit AS', 82, 4, 9)", // another group
        "(865, 'Kivi AS', 82, 3, 1)",
    };
    for (const char *row : rows)
        companySqlPublic(QStringLiteral("INSERT INTO PVV_PART_VAST (PVV_PART_V_ID, PVV_PARTNER, ALLKONTO_NR, "
                                        "AKG_ID, KASUTATUD) VALUES ")
            + QLatin1String(row));

    int usage = -1, subAccount = -1;
    QString name;
    // The row whose name is the statement's name stops the walk.
    EXPECT_EQ(finder->FindPvvPartnerAllkonto(" Puit AS ", *tr, 3, &usage, &name, &subAccount), 861);
    // Rows 861 to 863 of group 3 all fit the name. Row 863 has the highest usage, 7, yet 861 wins
    // because its name equals the searched one apart from case and outer spaces.
    EXPECT_EQ(subAccount, 83);
    // The name handed back is not the spelling of the row, which is 'PUIT AS'.
    EXPECT_EQ(name, "Puit AS");
    EXPECT_EQ(usage, 4);

    EXPECT_EQ(finder->FindPvvPartnerAllkonto("O'Brien AS", *tr, 3, &usage, &name, &subAccount), 0);
    // The only row for Kivi is in group 3, so group 4 finds nothing. The three outputs may be left
    // out.
    EXPECT_EQ(finder->FindPvvPartnerAllkonto("Kivi", *tr, 4), 0);

    companySqlPublic("DELETE FROM PVV_PART_VAST WHERE PVV_PART_V_ID IN (861, 862)");
    subAccount = -1;
    // Of group 3 only 863 still fits. It is returned although sub-account 999 does not exist, and
    // the sub-account comes back as 0 instead of 999.
    EXPECT_EQ(finder->FindPvvPartnerAllkonto("puit", *tr, 3, &usage, &name, &subAccount), 863);
    EXPECT_EQ(subAccount, 0); // the caller drops such a pairing
    companySqlPublic("DELETE FROM PVV_PART_VAST");
}

} // namespace

TEST_F(BankMatching, PartnerByOutsideIdOrCode)
{
    // The partners stay in the database, so they too are inserted only once per process.
    static bool added = false;
    if (!added) {
        added = true;
        for (const char *row : {
                 "INSERT INTO PARTNER (PART_ID, NIMI, KOOD, EXT_PART_ID) VALUES (91, 'Välis OÜ', 'V1', "
                 "'E-91')",
                 "INSERT INTO PARTNER (PART_ID, NIMI, KOOD, EXT_PART_ID) VALUES (92, 'Tsitaat AS', 'O''K', "
                 "'E''92')",
             })
            FinderSuite::companySqlPublic(QString::fromUtf8(row));
    }
    struct Case {
        const char *text;
        bool byExtId;
        int expected;
    };
    // The flag chooses the one column that is searched: "E-91" finds partner 91 as an outside id
    // but nothing as a code. Empty text finds nobody.
    const Case cases[] = {
        { "E-91", true, 91 },
        { "V1", false, 91 },
        { "E-91", false, 0 },
        { "V1", true, 0 },
        { "O'K", false, 92 },
        { "E'92", true, 92 }, // a quote is part of the text
        { "x' OR '1'='1", false, 0 },
        { "", true, 0 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(finder->FindPartnerByExtID(QString::fromUtf8(c.text), *tr, c.byExtId), c.expected)
            << c.text;
    EXPECT_TRUE(tr->InTransaction());
}
