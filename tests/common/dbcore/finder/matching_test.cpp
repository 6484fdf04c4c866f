/*
 * Runs the finder against stored rows: picking the right version of a journal entry, recognising
 * or making the sub-account of a partner, and reading partner, discount, bank and country data.
 * Test rows are committed through companySqlPublic, while the finder works in a transaction the
 * caller hands it. The difference between pendingValue and value therefore shows what is still
 * uncommitted. Committed rows outlive a test, so the partner tests use their own ids and numbers,
 * and uncommitted work is rolled back in TearDown.
 */
#include "tests/common/dbcore/finder/findersite.h"

#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "platform/db/transaction.h"

namespace
{

using finders::KandeDetail;
using finders::TKandeVersion;

// Entry 700: version 1 corrected, 2 valid, 3 being edited; entry 701 has
// only a deleted version. Entries 710/711 came from outside document D-1.
void addEntries()
{
    // SetUp runs before each test but the rows are committed, so a second insert would repeat the
    // same keys. The flag makes them once for the whole run.
    static bool added = false;
    if (added) return;
    added = true;
    // Ties import session 40 to definition 7. The imported entries below carry only the session,
    // so a search by definition has to go through this row.
    FinderSuite::companySqlPublic("INSERT INTO IMP_SESS (IMP_SESS_ID, IMP_DEF_ID) VALUES (40, 7)");
    // The values follow the column list of the insert below: head, entry number, version, state,
    // document type and number, the two dates, import session and outside document. 'BB  ' is
    // padded so that the trimming of the type can be checked.
    const char *rows[] = {
        "(7001, 700, 1, 1, 'AA', 5, '2025-01-02', '2025-01-01', NULL, NULL)",
        "(7002, 700, 2, 0, 'BB  ', 6, '2025-02-02', '2025-02-01', 40, NULL)",
        "(7003, 700, 3, 3, 'CC', 7, '2025-03-02', '2025-03-01', NULL, NULL)",
        "(7011, 701, 1, 2, 'AA', 1, '2025-01-02', NULL, NULL, NULL)",
        "(7101, 710, 1, 2, 'AA', 1, '2025-01-02', NULL, 40, 'D-1')",
        "(7111, 711, 1, 0, 'AA', 1, '2025-01-02', NULL, 40, 'D-1')",
    };
    for (const char *row : rows)
        FinderSuite::companySqlPublic(
            QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, "
                           "DOK_TYYP, DOK_NR, KANDE_KUUP, DOK_KUUP, IMP_SESS_ID, "
                           "EXT_DOK_ID) VALUES ")
            + QLatin1String(row));
}

class EntryVersions : public FinderSuite
{
protected:
    void SetUp() override
    {
        addEntries();
        FinderSuite::SetUp();
    }
};

TEST_F(EntryVersions, NewestVersionByNumberOrByAnyHead)
{
    // key is an entry number when byNumber is true and a head id otherwise. A head of 0 means that
    // nothing was found.
    struct Case {
        int key;
        bool byNumber, onlyValid;
        int head, version, state;
    };
    // Head 7001 is version 1 of entry 700, so asking with it for the newest valid version leads
    // through the entry to head 7002. Entry 701 has just its deleted version, so it gives 0 when
    // only valid ones count, while its head 7011 is found when they all do.
    const Case cases[] = {
        { 700, true, true, 7002, 2, 0 }, // the version being edited is not valid
        { 700, true, false, 7003, 3, 3 },
        { 7001, false, true, 7002, 2, 0 },
        { 7011, false, false, 7011, 1, 2 }, // a deleted version finds its own entry
        { 701, true, true, 0, -1, -1 },
        { 0, true, false, 0, -1, -1 },
        { 99999, false, false, 0, -1, -1 },
    };
    for (const Case &c : cases) {
        TKandeVersion out;
        // Marks both values as untouched. Where nothing is found the cases expect -1 again, so the
        // finder must leave these two alone and not zero them.
        out.version = out.state = -1;
        EXPECT_EQ(finder->FindKandeVersions(c.key, c.byNumber, c.onlyValid, &out), c.head) << c.key;
        EXPECT_EQ(out.version, c.version) << c.key;
        EXPECT_EQ(out.state, c.state) << c.key;
        EXPECT_TRUE(out.docType.isEmpty()) << c.key; // the short statement reads no more
    }
}

TEST_F(EntryVersions, FullVersionGivesTheHeadsValues)
{
    TKandeVersion out;
    // Starts from the version being edited and answers the valid one, so the values read are those
    // of head 7002 and not of the head that was passed in.
    EXPECT_EQ(finder->FindLastKandeVersionByHeadID(7003, true, &out, KandeDetail::FullVersion), 7002);
    EXPECT_EQ(out.entryNumber, 700);
    EXPECT_EQ(out.docType, "BB");
    EXPECT_EQ(out.docNumber, 6);
    EXPECT_EQ(out.entryDate, QDate(2025, 2, 2));
    EXPECT_EQ(out.docDate, QDate(2025, 2, 1));
    EXPECT_EQ(out.importSession, 40);

    TKandeVersion byNumber;
    // Without the valid-only limit the version being edited wins, and its own values are read.
    EXPECT_EQ(finder->FindLastKandeVersion(700, false, &byNumber, KandeDetail::FullVersion), 7003);
    EXPECT_EQ(byNumber.entryNumber, 700);
    EXPECT_EQ(byNumber.docType, "CC");
}

TEST_F(EntryVersions, ImportedDocumentCountsOnlyItsValidEntry)
{
    // Entries 710 and 711 both carry D-1 and session 40, but 7101 is deleted, which leaves 7111 as
    // the single answer.
    EXPECT_EQ(finder->FindExtDokKanne("D-1", 7), 7111);
    // The document exists, but its session belongs to definition 7, so the same number under
    // another definition is not a match.
    EXPECT_EQ(finder->FindExtDokKanne("D-1", 8), 0);
    EXPECT_EQ(finder->FindExtDokKanne("D-2", 7), 0);
    EXPECT_EQ(finder->FindExtDokKanne("", 7), 0);
}

// Partners 500.. of the matching tests; each test uses its own.
class PartnerMatching : public FinderSuite
{
protected:
    void SetUp() override
    {
        FinderSuite::SetUp();
        tr = &dm->trBaasAndmed;
    }
    void TearDown() override
    {
        // Sub-accounts and links made by the finder are still pending here. Rolling back before
        // the base class takes the suite down keeps them out of the next test.
        if (tr->InTransaction()) tr->Rollback();
        FinderSuite::TearDown();
    }
    // Name and form are placed between quotes as they are, so a test must not pass text with a
    // quote in it. An empty form is stored as NULL, which is a partner without a legal form.
    static void partner(int id, const QString &name, const QString &form, int type = 1)
    {
        companySqlPublic(
            QStringLiteral("INSERT INTO PARTNER (PART_ID, NIMI, OMVORM, TYYP_KOOD) VALUES (%1, '%2', %3, %4)")
                .arg(id)
                .arg(name, form.isEmpty() ? QStringLiteral("NULL") : "'" + form + "'")
                .arg(type));
    }
    static void subAccount(const char *account, int number, const QString &name)
    {
        companySqlPublic(QStringLiteral(
            "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('%1', %2, '%3')")
                             .arg(QLatin1String(account))
                             .arg(number)
                             .arg(name));
    }
    db::Transaction *tr = nullptr;
};

TEST_F(PartnerMatching, SubAccountIsRecognisedByTheNameAndLegalForm)
{
    partner(501, "Puit", "AS");
    // The form stands before the name here, unlike in the partner's own "Puit AS". The number is
    // the same on both accounts, so there is one answer, 51.
    subAccount("2110", 51, "AS Puit");
    subAccount("2120", 51, "AS Puit");
    EXPECT_EQ(finder->FindPartneriAllkonto(501, *tr, false), 51);
    // With true as the last argument a link in PART_AK_VAST is asked for and names are not
    // compared, so this unlinked partner gives -1.
    EXPECT_EQ(finder->FindPartneriAllkonto(501, *tr, true), -1);

    // The same words in other forms.
    struct Case {
        int id;
        const char *name, *form, *subName;
        int expected;
    };
    // Hyphen, comma, letter case and a missing space do not matter, so "LIIVAS" is still Liiv with
    // AS. An extra word does: "Vesi tehas AS" is another name.
    const Case cases[] = {
        { 502, "Kivi", "OÜ", "Kivi-OÜ", 52 },
        { 503, "Savi", "AS", "Savi, AS", 53 },
        { 504, "Liiv", "AS", "LIIVAS", 54 },
        { 505, "Tuul", "", "Tuul", 55 },
        { 506, "Vesi", "AS", "Vesi tehas AS", -1 },
    };
    for (const Case &c : cases) {
        partner(c.id, QString::fromUtf8(c.name), QString::fromUtf8(c.form));
        // The number follows from the id, for example 502 - 450 = 52, which keeps the numbers
        // distinct and equal to the expected column.
        subAccount("2110", c.id - 450, QString::fromUtf8(c.subName));
        EXPECT_EQ(finder->FindPartneriAllkonto(c.id, *tr, false), c.expected) << c.subName;
    }
}

TEST_F(PartnerMatching, LinkWinsAndUnclearNamesAreNotRecognised)
{
    partner(511, "Mets", "AS");
    subAccount("2110", 61, "Mets AS");
    subAccount("2120", 62, "Mets AS"); // two numbers for one name
    EXPECT_EQ(finder->FindPartneriAllkonto(511, *tr, false), -1);

    // Links the partner to 63, which is neither of the two numbers found by name, so the answer
    // can come only from the link.
    companySqlPublic("INSERT INTO PART_AK_VAST (AKG_ID, ALLKONTO_NR, PART_ID) VALUES (1, 63, 511)");
    EXPECT_EQ(finder->FindPartneriAllkonto(511, *tr, true), 63);
    EXPECT_EQ(finder->FindAllkontoPartner(63, *tr), 511);
    // No partner is answered as 0, whereas a missing sub-account is answered as -1.
    EXPECT_EQ(finder->FindAllkontoPartner(64, *tr), 0);

    // Linked in the suppliers' group 3 (the row stored first) and in the
    // partners' group 1: its own sub-account is the group-1 one, also for
    // the references that ask through the finder. A link in another group
    // alone is none.
    companySqlPublic("INSERT INTO PART_AK_VAST (AKG_ID, ALLKONTO_NR, PART_ID) VALUES (3, 703, 513)");
    companySqlPublic("INSERT INTO PART_AK_VAST (AKG_ID, ALLKONTO_NR, PART_ID) VALUES (1, 66, 513)");
    companySqlPublic("INSERT INTO PART_AK_VAST (AKG_ID, ALLKONTO_NR, PART_ID) VALUES (3, 704, 514)");
    EXPECT_EQ(finder->FindPartneriAllkonto(513, *tr, true), 66);
    EXPECT_EQ(dm->Finance->PartnerSubAccountLink(513, *tr), 66);
    EXPECT_EQ(finder->FindPartneriAllkonto(514, *tr, true), -1);

    partner(512, "Rand", "AS", 2); // not a partner of type 1
    subAccount("2110", 65, "Rand AS");
    EXPECT_EQ(finder->FindPartneriAllkonto(512, *tr, false), -1);
}

TEST_F(PartnerMatching, MissingSubAccountIsMadeAndLinkedInTheCallersTransaction)
{
    partner(521, "Kask", "OÜ");
    subAccount("2110", 71, "Kask OÜ");
    subAccount("2110", 72, "OÜ Kask"); // two names: not recognised
    // The names are ambiguous, so a new number is made. It must lie above 72, because 71 and 72
    // are already taken on the other account.
    const int made = finder->AddPartnerAllkonto(521, "2120", *tr);
    EXPECT_GT(made, 72);
    // Read with the pending work included: the new sub-account is named by the partner's name
    // followed by its form.
    EXPECT_EQ(pendingValue(QStringLiteral("select ALLKONTO_NIMI from ALLKONTOD where KONTO_NR = '2120' and "
                                          "ALLKONTO_NR = %1")
                               .arg(made))
                  .toString(),
        QString::fromUtf8("Kask OÜ"));
    EXPECT_EQ(pendingValue(
                  QStringLiteral("select ALLKONTO_NR from PART_AK_VAST where PART_ID = 521 and AKG_ID = 1"))
                  .toInt(),
        made);
    // The same link looked up among committed rows is not there, so committing or dropping the
    // whole step stays with the caller.
    EXPECT_FALSE(value("select count(*) from PART_AK_VAST where PART_ID = 521").toInt()); // nothing committed
    // Once linked, the link answers.
    EXPECT_EQ(finder->AddPartnerAllkonto(521, "", *tr), made);

    // An account the chart does not know is told to the user.
    partner(522, "Tamm", "OÜ");
    EXPECT_EQ(finder->AddPartnerAllkonto(522, "9999", *tr), -1);
    // Asserted, not just expected, so that the last box is not asked for when none was shown.
    ASSERT_FALSE((*boxes)->shown().empty());
    EXPECT_EQ((*boxes)->last().text, "Tundmatu konto");
}

// A linked partner posted to another partner account for the first time
// gets its number there, named after it, in the caller's transaction; once
// made it is only answered. An account outside the partners' group is
// given the number without a sub-account being made on it.
TEST_F(PartnerMatching, LinkedNumberIsMadeUnderAnotherPartnerAccount)
{
    partner(541, "Saar", "AS");
    subAccount("2110", 81, "Saar AS");
    companySqlPublic("INSERT INTO PART_AK_VAST (AKG_ID, ALLKONTO_NR, PART_ID) VALUES (1, 81, 541)");
    // Group 0 puts this account outside the partners' group 1.
    companySqlPublic("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('6010', 'Kulud', 0)");
    // Keeps %1 open for the account, so one query text serves both 2120 and 6010.
    const QString made
        = QStringLiteral("select ALLKONTO_NIMI from ALLKONTOD where KONTO_NR = '%1' and ALLKONTO_NR = 81");

    EXPECT_EQ(finder->AddPartnerAllkonto(541, "2120", *tr), 81);
    EXPECT_EQ(pendingValue(made.arg("2120")).toString(), QStringLiteral("Saar AS"));
    EXPECT_FALSE(value(made.arg("2120")).isValid()) << "nothing committed";
    EXPECT_EQ(finder->AddPartnerAllkonto(541, "2120", *tr), 81);
    EXPECT_EQ(finder->AddPartnerAllkonto(541, "6010", *tr), 81);
    EXPECT_FALSE(pendingValue(made.arg("6010")).isValid());
    // None of the calls above may have told the user anything. The streamed text is evaluated only
    // when the check fails, which is when a box exists.
    EXPECT_TRUE((*boxes)->shown().empty()) << (*boxes)->last().text.toStdString();
}

TEST_F(PartnerMatching, TypedSubAccountTextGoesToTheListOfTheDefaultAccount)
{
    QString name = "old";
    int number = 0;
    finders::NamedChoosers().ChoosePartnerAllkontole
        = [](const QString &text, const QString &account, db::Transaction *, int &n, QString &chosen) {
              EXPECT_EQ(text, "Puu");
              // The number depends on the account received, so the 81 checked below proves that
              // 2110 was filled in when the caller named no account.
              n = account == "2110" ? 81 : 0;
              chosen = "Puu AS";
              return true;
          };
    subAccount("2110", 80, "a");
    subAccount("2110", 79, "b"); // 2110 has the most sub-accounts of group 1
    finder->FindPartnerAllkonto("Puu", *tr, name, &number);
    EXPECT_EQ(name, "Puu AS");
    EXPECT_EQ(number, 81);
    // Here the chooser gets 2120 and answers number 0. It still returns true with a name, but a
    // choice without a number leaves the name empty.
    finder->FindPartnerAllkonto("Puu", *tr, name, &number, "2120");
    EXPECT_EQ(name, "");
}

TEST_F(PartnerMatching, ReadersGiveThePartnerAndItsDiscounts)
{
    companySqlPublic("INSERT INTO HK_PAIS (HK_ID, NIMI) VALUES (92, 'Uus')");
    // List 91 is replaced by 92 from 2024-05-01. A partner on list 92 is therefore expected to
    // report 91 as its previous list, together with that date.
    companySqlPublic(
        "INSERT INTO HK_PAIS (HK_ID, NIMI, ASENDUS_HK_ID, ASENDUS_HK_ALATES) VALUES (91, 'Vana', 92, "
        "'2024-05-01')");
    partner(531, "Lepp", "AS");
    companySqlPublic(
        "UPDATE PARTNER SET KOOD = ' L1 ', DEF_HK_ID = 92, KRED_LIM = 0, JAEKLIENT = 1 WHERE PART_ID = 531");
    TdmOtsija::TPartnerData data;
    ASSERT_TRUE(finder->GetPartnerData(531, *tr, data));
    EXPECT_EQ(data.fullName, "Lepp AS");
    EXPECT_EQ(data.code, "L1");
    EXPECT_EQ(data.priceList, 92);
    EXPECT_EQ(data.previousPriceList, 91);
    EXPECT_EQ(data.previousReplacedFrom, QDate(2024, 5, 1));
    // The stored limit is 0, and it still counts as a limit; hasCreditLimit does not ask whether
    // the amount is above zero.
    EXPECT_TRUE(data.hasCreditLimit);
    EXPECT_TRUE(data.retailCustomer);
    // An unknown partner also clears the record, so values of the partner read before cannot be
    // taken for its own.
    EXPECT_FALSE(finder->GetPartnerData(539, *tr, data));
    EXPECT_TRUE(data.fullName.isEmpty());
    EXPECT_FALSE(data.hasCreditLimit);

    companySqlPublic("INSERT INTO PART_LEP_SOODUST (PART_LEP_SOODUST_ID, PART_ID, SOODUSTUS, KEHTIV_ALATES) "
                     "VALUES (1, 531, 5, '2025-01-01')");
    companySqlPublic("INSERT INTO LEPING (LEPING_ID, NIMI, PART_ID) VALUES (931, 'L', 531)");
    companySqlPublic("INSERT INTO PART_LEP_SOODUST (PART_LEP_SOODUST_ID, PART_ID, LEPING_ID, SOODUSTUS) "
                     "VALUES (2, 531, 931, 8)");
    // The contract's own 8 is preferred to the partner's general 5. Without a contract the 5
    // applies, and on a date before its start in 2025 there is no discount.
    EXPECT_EQ(finder->GetPartnerSoodustus(531, QDate(2025, 6, 1), 931, *tr), 8.0);
    EXPECT_EQ(finder->GetPartnerSoodustus(531, QDate(2025, 6, 1), 0, *tr), 5.0);
    EXPECT_EQ(finder->GetPartnerSoodustus(531, QDate(2024, 6, 1), 0, *tr), 0.0);

    QString bank = "old";
    // Text that is not a number, or is blank, is refused, and the output keeps its old value.
    EXPECT_FALSE(finder->GetPankData("12a", *tr, &bank));
    EXPECT_FALSE(finder->GetPankData(" ", *tr, &bank));
    EXPECT_EQ(bank, "old");
    EXPECT_FALSE(finder->GetPartneriKohtData(5, *tr, nullptr)); // nothing asked

    QString country;
    bool eu = false;
    EXPECT_TRUE(finder->GetRiikData("EE", dm->trDefault, &country, nullptr, &eu));
    EXPECT_EQ(country, "Eesti");
    EXPECT_TRUE(eu);
    // A code with a quote in it is answered as not found and does not end in a database error.
    EXPECT_FALSE(finder->GetRiikData("'X", dm->trDefault, &country, nullptr, &eu));
}

} // namespace
