/*
 * Checks how a sub-account is answered with its partner's data and how a partner's link is moved,
 * along with the subledger check dates and the clearing of the record. find() hands the fixture's
 * buffer to FindPartnerDataForSubAccount(), which writes fixed-length fields into it, and field()
 * reads them back. In interactive mode a sub-account without a partner leads to ChoosePartnerHook
 * and, if the chosen partner is linked elsewhere, to a confirmation box. The tests share one
 * company database, so a committed change has to be put back.
 */
#include "common/dbcore/companylink.h"
#include "common/dbcore/firlink.h"
#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"

#include "common/dbcore/financecompanies.h"
#include "tests/support/installation/installation.h"

#include <gtest/gtest.h>

using companytest::Installation;

namespace
{

// The partners with their contact persons, as the master data keeps them.
const QStringList PartnerSchema = {
    // A code longer than the link's field, to show that it is cut.
    QStringLiteral("ALTER TABLE PARTNER ALTER KOOD TYPE VARCHAR(60)"),
    QStringLiteral(
        "UPDATE OR INSERT INTO AKGRUPP (AKG_ID, AKG_NIMI) VALUES (1, 'Partnerid') MATCHING (AKG_ID)"),
    QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2110', 'Hankijad', 1)"),
    QStringLiteral(
        "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2110', 5, 'Mets OÜ')"),
    QStringLiteral(
        "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2110', 7, 'Puu AS')"),
    QStringLiteral(
        "INSERT INTO PARTNER (PART_ID, KOOD, NIMI, OMVORM, AADR, POSTAADR, JUHT_NIMI, JUHT_PERE, TEL, "
        "FAX, E_POST, RAAMV_NIMI, RAAMV_PERE) VALUES (1, 'K0123456789012345678901234567890123456789"
        "0123456789', 'Mets', 'OÜ', 'Pikk 1', '  ', 'Juhan', 'Juurikas', '555', '556', "
        "'mets@example.ee', 'Raama', 'Tupid')"),
    QStringLiteral("INSERT INTO PARTNER (PART_ID, KOOD, NIMI, OMVORM, POSTAADR) "
                   "VALUES (2, 'P2', 'Puu', 'AS', 'Postkast 7')"),
    QStringLiteral("INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (1, 1, 5)"),
    QStringLiteral("INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (2, 1, 7)"),
    // Contact persons are partners of their own.
    QStringLiteral("INSERT INTO PARTNER (PART_ID, NIMI, ISIKU_TYYP) VALUES (11, 'Mari Maasikas', 1)"),
    QStringLiteral("INSERT INTO PARTNER (PART_ID, NIMI, ISIKU_TYYP) VALUES (12, 'Jaan Tamm', 1)"),
    QStringLiteral("INSERT INTO PARTNER (PART_ID, NIMI, ISIKU_TYYP) VALUES (13, 'Vaikiv Vello', 1)"),
    QStringLiteral(
        "INSERT INTO PART_KONT (PK_ID, PART_ID, ISIK_ID, TEL, TEL2) VALUES (1, 1, 11, '111', '112')"),
    QStringLiteral(
        "INSERT INTO PART_KONT (PK_ID, PART_ID, ISIK_ID, TEL, TEL2) VALUES (2, 1, 12, NULL, '222')"),
    QStringLiteral("INSERT INTO PART_KONT (PK_ID, PART_ID, ISIK_ID) VALUES (3, 1, 13)"),
    QStringLiteral(
        "INSERT INTO RES_KORRAS_KUNI (RES_KORRAS_KUNI_ID, KORRAS_KUNI, RES_OPT) VALUES (1, '2024-06-30', 2)"),
    QStringLiteral(
        "INSERT INTO RES_KORRAS_KUNI (RES_KORRAS_KUNI_ID, KORRAS_KUNI, RES_OPT) VALUES (2, '2024-03-31', 2)"),
    QStringLiteral(
        "INSERT INTO RES_KORRAS_KUNI (RES_KORRAS_KUNI_ID, KORRAS_KUNI, RES_OPT) VALUES (3, '2024-12-31', 1)"),
};

class CompanyContext : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        site = new Installation;
        // The statements depend on their order: KOOD is widened before the 51-character code goes
        // in, and the sub-accounts and partners come before the rows of PART_AK_VAST and PART_KONT
        // that refer to them.
        site->addCompany(QStringLiteral("LINK"), QStringLiteral("link.fdb"), PartnerSchema);
    }
    static void TearDownTestSuite()
    {
        delete site;
        site = nullptr;
    }

protected:
    void SetUp() override
    {
        dm = site->openCompany(QStringLiteral("LINK"));
        // Filled with x so that a field which the answer fails to write shows up as rubbish and
        // not as an empty string that would pass.
        record.fill(u'x');
    }

    bool find(int subAccount, bool interactive = false)
    {
        return dm->FinanceCompanies->FindPartnerDataForSubAccount(QString(), subAccount,
            QStringLiteral("Otsitav"), record.data(), TFirLink::FieldLength, interactive, 0);
    }
    QString field(int number) const
    {
        // Fields are numbered from 1 and stand end to end, so field 3 starts at 2 * FieldLength.
        // The scan also stops at FieldLength, so a field without a terminating zero is not read on
        // into the next one.
        const char16_t *start = record.data() + (number - 1) * TFirLink::FieldLength;
        int length = 0;
        while (length < TFirLink::FieldLength && start[length])
            ++length;
        return QString::fromUtf16(start, length);
    }
    int linkedPartner(int subAccount)
    {
        // A transaction of its own sees committed links only, so the result shows what the module
        // has stored for good and not work still open in trNameLookup.
        db::Transaction t(&dm->dbFirma);
        db::SqlStatement s(&t);
        t.StartTransaction();
        s.setSQL(QStringLiteral("select PART_ID from PART_AK_VAST where AKG_ID = 1 and ALLKONTO_NR = %1")
                     .arg(subAccount));
        s.ExecQuery();
        const int id = s.Eof() ? 0 : s.AsInteger(0);
        s.Close();
        t.Rollback();
        return id;
    }

    static Installation *site;
    std::unique_ptr<TdmTolvarMainData> dm;
    TFirLink::DataRecord record {};
};

Installation *CompanyContext::site = nullptr;

TEST_F(CompanyContext, TheBuiltInAnswerFillsThePartnerRecord)
{
    ASSERT_TRUE(find(5));
    EXPECT_EQ(field(1).size(), TFirLink::FieldLength - 1); // a 51-character code, cut
    EXPECT_TRUE(field(1).startsWith(QStringLiteral("K0123")));
    EXPECT_EQ(field(2), QStringLiteral("Mets OÜ"));
    // POSTAADR of partner 1 is two blanks, which count as empty, so AADR takes its place. Partner
    // 2 has POSTAADR filled, and that is what its record gets.
    EXPECT_EQ(field(3), QStringLiteral("Pikk 1")); // blank postal address
    EXPECT_EQ(field(4), QString());
    EXPECT_EQ(field(6), QStringLiteral("Juhan Juurikas"));
    EXPECT_EQ(field(7), QStringLiteral("555"));
    EXPECT_EQ(field(8), QStringLiteral("556"));
    EXPECT_EQ(field(9), QStringLiteral("mets@example.ee"));
    EXPECT_EQ(field(10), QStringLiteral("Raama Tupid"));
    EXPECT_EQ(field(11), QString()); // neither warehouse nor contracts
    EXPECT_FALSE(dm->FinanceCompanies->trNameLookup.InTransaction());

    dm->UsesWarehouse = true;
    ASSERT_TRUE(find(5));
    // TEL is taken first and TEL2 steps in when it is null: the first person has 111 and 112 and
    // shows 111, the second has just 222, and the third has neither and appears by name alone.
    EXPECT_EQ(field(11), QStringLiteral("Mari Maasikas 111, Jaan Tamm 222, Vaikiv Vello"));

    ASSERT_TRUE(find(7));
    EXPECT_EQ(field(3), QStringLiteral("Postkast 7"));
    EXPECT_FALSE(find(0));
    EXPECT_FALSE(find(99));
}

TEST_F(CompanyContext, LinkingAPartnerAsksBeforeMovingItsLink)
{
    int chosen = 0;
    // The hook answers in place of the user. It holds chosen by reference, so the later assignment
    // changes its reply without a new hook, and a reply of 0 counts as a cancelled choice.
    dm->FinanceCompanies->ChoosePartnerHook
        = [&chosen](const QString &text, db::Transaction *, int &id, QString &name) {
              EXPECT_EQ(text, QStringLiteral("Otsitav"));
              id = chosen;
              name = QStringLiteral("Puu AS");
              return chosen > 0;
          };
    EXPECT_FALSE(find(9, true)); // nothing chosen

    chosen = 2; // linked to 7 already
    {
        ui::ScriptedScope boxes;
        boxes->answer(ui::mrNo);
        EXPECT_FALSE(find(9, true));
        ASSERT_EQ(boxes->messages().size(), 1u);
        EXPECT_EQ(boxes->last().title, QStringLiteral("Kinnita"));
        EXPECT_EQ(boxes->last().text,
            QStringLiteral("HOIATUS: Kui Sa ei ole endas päris kindel, siis ära edasi tee!\r\n\r\n"
                           "Valitud partner 'Puu AS' on seotud allkontoga 7 : Puu AS\r\n\r\n"
                           "Kas seostame hoopis allkontoga 9 : Otsitav ?"));
        EXPECT_EQ(linkedPartner(7), 2);
    }
    {
        ui::ScriptedScope boxes;
        boxes->answer(ui::mrYes);
        // Yes moves the link and does not add a second one: partner 2 leaves 7 for 9, so 7 ends
        // with no partner. The same call then fills the record for the newly linked partner.
        EXPECT_TRUE(find(9, true));
        EXPECT_EQ(field(2), QStringLiteral("Puu AS"));
        EXPECT_EQ(linkedPartner(9), 2);
        EXPECT_EQ(linkedPartner(7), 0);
    }
    // Back as it was for the other tests.
    dm->FinanceCompanies->trNameLookup.StartTransaction();
    db::SqlStatement s(&dm->FinanceCompanies->trNameLookup);
    s.setSQL(QStringLiteral("execute procedure LISA_PARANDA_PART_AK_SEOS(2, 1, 7)"));
    s.ExecQuery();
    // Committed, because the other tests open the company anew and would not see an uncommitted
    // row.
    dm->FinanceCompanies->trNameLookup.Commit();
}

TEST_F(CompanyContext, WithoutALibraryTheModuleAnswersAndRecordsNoCode)
{
    ASSERT_TRUE(dm->FirLink); // the opening made one for the company's missing library
    // FirLink exists as an object although no library is loaded, so whether there is a library has
    // to be asked with IsLoaded() and not by testing the pointer.
    EXPECT_FALSE(dm->FirLink->IsLoaded());
    EXPECT_TRUE(dm->FinanceCompanies->SaveImportSubAccountMap(5, false, 0, QStringLiteral("Mets")));
    // FirLink counts its fields from 0, unlike field() of the fixture, which counts from 1: the
    // partner's name is field 1 here and field 2 there.
    EXPECT_EQ(dm->FirLink->field(1), QStringLiteral("Mets OÜ"));
    EXPECT_EQ(dm->FirLink->CurrentReportKind, 1);
    db::SqlStatement s(&dm->FinanceCompanies->trNameLookup);
    dm->FinanceCompanies->trNameLookup.StartTransaction();
    s.setSQL(QStringLiteral("select count(*) from IMP_AK_VAST"));
    s.ExecQuery();
    EXPECT_EQ(s.AsInteger(0), 0);
    s.Close();
    dm->FinanceCompanies->trNameLookup.Rollback();
}

TEST_F(CompanyContext, SubledgerCheckDatesAreTheLatestChecksOfEachKind)
{
    dm->UsesSubledger = false;
    // Without the subledger the date is null, and even an explicit open starts no transaction, so
    // callers need not test the flag first.
    EXPECT_TRUE(dm->FinanceCompanies->GetReceivablesCheckDate().isNull());
    dm->FinanceCompanies->OpenSubledgerCheckDates();
    EXPECT_FALSE(dm->FinanceCompanies->trReskKorras.InTransaction());

    dm->UsesSubledger = true;
    // The newest receivables check counts, though an older one reached further.
    EXPECT_EQ(dm->FinanceCompanies->GetReceivablesCheckDate(), QDate(2024, 3, 31));
    // Receivables are kind 2 in RES_OPT, where the later row 2 with 31 March counts over row 1
    // with 30 June. Payables are kind 1, which has the single row of 31 December.
    EXPECT_EQ(dm->FinanceCompanies->GetPayablesCheckDate(), QDate(2024, 12, 31));
    EXPECT_FALSE(dm->FinanceCompanies->trReskKorras.InTransaction()); // opened and closed for the one read

    // Opened beforehand, the query serves several reads in one transaction, and the caller must
    // then end it with CloseSubledgerCheckDates().
    dm->FinanceCompanies->OpenSubledgerCheckDates();
    EXPECT_EQ(dm->FinanceCompanies->GetSubledgerCheckDate(2), QDate(2024, 3, 31));
    EXPECT_TRUE(dm->FinanceCompanies->quMRKorras.Active()); // a caller's open stays open
    try {
        dm->FinanceCompanies->GetSubledgerCheckDate(3);
        ADD_FAILURE() << "kind 3 was accepted";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Tundmatu  iRES_OPT"));
    }
    dm->FinanceCompanies->CloseSubledgerCheckDates();
    EXPECT_FALSE(dm->FinanceCompanies->trReskKorras.InTransaction());
}

TEST(FirDataRecord, ClearingEmptiesAllTwelveFields)
{
    // The buffer is filled and then compared character by character, because a zero at the start
    // of each field would already look empty to a reader while old text stayed behind it.
    TFirLink::DataRecord record;
    record.fill(u'x');
    ClearFirDataRecord(record.data(), TFirLink::FieldLength);
    EXPECT_TRUE(std::all_of(record.begin(), record.end(), [](char16_t c) { return c == u'\0'; }));
}

} // namespace
