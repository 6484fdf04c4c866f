#include "tests/common/masterdata/partners/partnerssite.h"

#include "platform/db/field.h"
#include "platform/db/transaction.h"

namespace
{

// Under the partners' account: Kask OÜ (501) and Kuusk (502) without a
// partner, and Tamm AS (503) of the partner 3001.
class FinancePartners : public PartnersSuite
{
protected:
    void SetUp() override
    {
        PartnersSuite::SetUp();
        if (HasFatalFailure()) return;
        for (const char *row : { "501, 'Kask OÜ'", "502, 'Kuusk'", "503, 'Tamm AS'" })
            companySql(QStringLiteral(
                "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2110', %1)")
                           .arg(QString::fromUtf8(row)));
        addPartner(
            QStringLiteral("PART_ID, NIMI, OMVORM, ISIKU_TYYP"), QStringLiteral("3001, 'Tamm', 'AS', 0"));
        companySql(
            QStringLiteral("INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (3001, 1, 503)"));
        set().Open();
        updateSql = set().Update.ModifySQL;
    }

    db::Query &set() const { return partners->quPartnFin; }

    int pendingCount(const QString &where) const
    {
        return pendingValue(QStringLiteral("select count(*) from ") + where).toInt();
    }

    QString updateSql;
};

} // namespace

TEST_F(FinancePartners, PartnersAndSubAccountsWithoutAPartnerAreListedByName)
{
    QStringList rows;
    for (set().First(); !set().Eof(); set().Next())
        rows << QStringLiteral("%1 %2 %3")
                    .arg(text(set(), "NIMI"), text(set(), "ALLKONTO_NR"), text(set(), "PART_ID"));
    EXPECT_EQ(rows,
        (QStringList {
            QStringLiteral("Kask OÜ 501 "), QStringLiteral("Kuusk 502 "), QStringLiteral("Tamm 503 3001") }));
    ASSERT_TRUE(set().Locate(QStringLiteral("ALLKONTO_NR"), 501));
    EXPECT_EQ(text(set(), "FULL_NAME"), QStringLiteral("Kask OÜ"));
    EXPECT_EQ(field(set(), "TYYP_KOOD").AsInteger(), 1);
    EXPECT_TRUE(partners->quAgentLU.Active());
    set().Close();
    EXPECT_FALSE(partners->quAgentLU.Active());
}

// A chooser of the finance partners reads the set on its caller's
// transaction (an entry's, say) and puts the set back when it goes; the
// agent lookup follows the set there and must come back to the lookups'
// own, for the caller's transaction goes with the caller and the partner
// list opens the agents before anything else.
TEST_F(FinancePartners, TheAgentLookupComesBackFromATransactionTheSetWasLent)
{
    db::Transaction *home = set().transaction();
    {
        db::Transaction lent(home->DefaultDatabase());
        set().Close();
        set().setTransaction(&lent);
        set().Open();
        EXPECT_EQ(partners->quAgentLU.transaction(), &lent);
        set().Close();
        set().setTransaction(home);
    }
    EXPECT_EQ(partners->quAgentLU.transaction(), &md->Main->trLookups);
    EXPECT_NO_THROW(partners->OpenAgentLookup());
    EXPECT_TRUE(partners->quAgentLU.Active());
}

TEST_F(FinancePartners, SavingASubAccountWithoutAPartnerMakesTheLinkedPartner)
{
    ASSERT_TRUE(set().Locate(QStringLiteral("ALLKONTO_NR"), 501));
    set().Edit();
    field(set(), "RIIGI_KOOD").setAsString(QStringLiteral("EE"));
    field(set(), "MAKSEBILANSI_KOOD").setAsString(QStringLiteral("X1"));
    set().Post();

    const int id = field(set(), "PART_ID").AsInteger();
    EXPECT_GT(id, 0);
    EXPECT_EQ(field(set(), "ALLKONTO_NR").AsInteger(), 501);
    set().FetchAll();
    EXPECT_EQ(set().RecordCount(), 3);
    EXPECT_EQ(set().Update.ModifySQL, updateSql);
    EXPECT_EQ(partners->PendingSubAccount, 0);
    EXPECT_EQ(
        pendingCount(
            QStringLiteral("PART_AK_VAST where AKG_ID = 1 and ALLKONTO_NR = 501 and PART_ID = %1").arg(id)),
        1);
    EXPECT_EQ(pendingValue(QStringLiteral("select MAKSEBILANSI_KOOD from PARTNER where PART_ID = %1").arg(id))
                  .toString(),
        QStringLiteral("X1"));
    // The legal form of the sub-account's name made it a legal person.
    EXPECT_EQ(
        pendingValue(QStringLiteral("select ISIKU_TYYP from PARTNER where PART_ID = %1").arg(id)).toInt(), 0);

    // Saving it again, like any partner's row, updates it.
    set().Edit();
    field(set(), "TEL").setAsString(QStringLiteral("555"));
    set().Post();
    EXPECT_EQ(field(set(), "PART_ID").AsInteger(), id);
    EXPECT_EQ(pendingCount(QStringLiteral("PARTNER")), 2);
    EXPECT_EQ(pendingCount(QStringLiteral("PART_AK_VAST")), 2);
    EXPECT_EQ(pendingValue(QStringLiteral("select TEL from PARTNER where PART_ID = %1").arg(id)).toString(),
        QStringLiteral("555"));
}

TEST_F(FinancePartners, ARefusedSaveCancelledLeavesNoPendingLink)
{
    ASSERT_TRUE(set().Locate(QStringLiteral("ALLKONTO_NR"), 502));
    set().Edit();
    field(set(), "RIIGI_KOOD").setAsString(QStringLiteral("EE"));
    EXPECT_EQ(postError(set()), QStringLiteral("Partneri tüüp määramata"));
    // Until the save or cancel the row stands to be inserted.
    EXPECT_EQ(partners->PendingSubAccount, 502);
    EXPECT_NE(set().Update.ModifySQL, updateSql);
    set().Cancel();
    EXPECT_EQ(partners->PendingSubAccount, 0);
    EXPECT_EQ(set().Update.ModifySQL, updateSql);
    EXPECT_EQ(pendingCount(QStringLiteral("PARTNER where NIMI = 'Kuusk'")), 0);
    EXPECT_EQ(pendingCount(QStringLiteral("PART_AK_VAST")), 1);
}

TEST_F(FinancePartners, ANewRowHasThePartnersDefaultsAndARetailClientIsAClient)
{
    set().Append();
    EXPECT_EQ(field(set(), "TYYP_KOOD").AsInteger(), 1);
    EXPECT_EQ(field(set(), "KM_VABASTUS_TOEND").AsInteger(), 0);
    field(set(), "KLIENT").setAsInteger(0);
    field(set(), "JAEKLIENT").setAsInteger(1);
    EXPECT_EQ(field(set(), "KLIENT").AsInteger(), 1);
    // This set lets a retail client stop being a client.
    field(set(), "KLIENT").setAsInteger(0);
    EXPECT_EQ(field(set(), "JAEKLIENT").AsInteger(), 1);

    field(set(), "NIMI").setAsString(QStringLiteral("Uus"));
    field(set(), "ISIKU_TYYP").setAsInteger(0);
    field(set(), "RIIGI_KOOD").setAsString(QStringLiteral("EE"));
    set().Post();
    EXPECT_GT(field(set(), "PART_ID").AsInteger(), 0);
    EXPECT_TRUE(field(set(), "ALLKONTO_NR").IsNull());
    EXPECT_EQ(pendingCount(QStringLiteral("PART_AK_VAST")), 1);
}
