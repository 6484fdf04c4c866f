/*
 * Checks how transaction kinds linked to an account or a print form are found, listed to the user
 * and repointed to another one. SetUp seeds four kinds and one list row; the module calls then
 * work in the transaction the test hands over, and links() reads the result back through that same
 * transaction as one string. The last test needs no database and runs the data set handlers on a
 * table in memory.
 */
#include "tests/common/dbcore/finance/financesite.h"

#include "common/dbcore/translinks.h"
#include "platform/db/memtable.h"
#include "platform/ui/scripteduiservice.h"

namespace
{

// Transaction kinds of FIN and their print forms: form 40 (general) is the
// second print form of A1, in the print-form list of B1 and the first print
// form of C1; D1 points at 40 but owns its copy already.
class TransactionKindLinks : public FinanceSuite
{
protected:
    void SetUp() override
    {
        FinanceSuite::SetUp();
        companySql(QStringLiteral("DELETE FROM TEH_LIIK_TRYKIVORMID"));
        companySql(QStringLiteral("DELETE FROM TEH_LIIK"));
        // The values follow the column list below: code, name, document type, account with its
        // owner mark, then two print forms, each with its owner mark. The marks matter for
        // matching: B1 has account 7 with mark 2, so a search for account 7 finds only A1 and C1.
        const char *kinds[] = { "'A1', 'Arve', 'ARVE', 7, 1, NULL, NULL, 40, 1",
            "'B1', 'Ost', 'OST', 7, 2, NULL, NULL, NULL, NULL",
            "'C1', 'Kassa', 'KASSA', 7, 1, 40, 1, NULL, NULL",
            "'D1', 'Muu', 'MUU', 8, 1, 40, 2, NULL, NULL" };
        for (const char *k : kinds)
            companySql(QStringLiteral(
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, KONT_ID, "
                "KONT_OMA, TRYKIVORM_ID, TRYKIVORM_OMA, TRYKIVORM_ID_2, TRYKIVORM_OMA_2) VALUES (%1)")
                           .arg(QLatin1String(k)));
        companySql(
            QStringLiteral("INSERT INTO TEH_LIIK_TRYKIVORMID (TEH_LIIK_KOOD, TRYKIVORM_ID, TRYKIVORM_OMA) "
                           "VALUES ('B1', 40, 1)"));
        dm = openCompany();
    }
    void TearDown() override { dm.reset(); }

    // Gives one entry per kind, then one per list row, ordered by code so that whole strings can
    // be compared. It reads in trBaasAndmed and therefore sees changes that are not committed yet.
    QString links()
    {
        db::Transaction &t = dm->trBaasAndmed;
        t.ensureStarted();
        QStringList all;
        db::SqlStatement s(&t);
        s.setSQL(QStringLiteral(
            "SELECT TEH_LIIK_KOOD, KONT_ID, KONT_OMA, TRYKIVORM_ID, TRYKIVORM_OMA, TRYKIVORM_ID_2, "
            "TRYKIVORM_OMA_2 FROM TEH_LIIK ORDER BY 1"));
        for (s.ExecQuery(); !s.Eof(); s.Next()) {
            QStringList values;
            // A null column becomes "-", so an emptied link cannot be mistaken for a shifted
            // column.
            for (int i = 0; i < 7; ++i)
                values << (s.IsNull(i) ? QStringLiteral("-") : s.AsString(i).trimmed());
            all << values.join(QLatin1Char(' '));
        }
        // The statement is closed before it takes its second query.
        s.Close();
        s.setSQL(QStringLiteral(
            "SELECT TEH_LIIK_KOOD, TRYKIVORM_ID, TRYKIVORM_OMA FROM TEH_LIIK_TRYKIVORMID ORDER BY 1"));
        for (s.ExecQuery(); !s.Eof(); s.Next())
            all << QStringLiteral("list %1 %2 %3").arg(s.AsString(0), s.AsString(1), s.AsString(2));
        s.Close();
        return all.join(QStringLiteral("; "));
    }

    std::unique_ptr<TdmTolvarMainData> dm;
};

} // namespace

TEST_F(TransactionKindLinks, PrintFormInEveryPlaceIsListedAndRepointed)
{
    db::Transaction &t = dm->trBaasAndmed;
    ui::ScriptedScope boxes;
    // The answer is scripted first, because the question comes up inside the call.
    boxes->answer(ui::mrYes);
    EXPECT_TRUE(dm->TransLinks->PropagateDescriptionLinks(3, 40, QStringLiteral("Arve vorm"), 41, t));
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Kinnita"));
    EXPECT_EQ(boxes->last().text,
        QStringLiteral("Trükivorm 'Arve vorm'\n\nSeotud tehinguliigid:\n* A1 (ARVE): Arve\n* B1 (OST): Ost\n"
                       "* C1 (KASSA): Kassa\n\nMuudame seosed ka nendel tehinguliikidel?"));
    // Only the place that held form 40 with mark 1 changes, to 41 with mark 2: the second form of
    // A1, the first of C1 and the list row of B1. D1 had mark 2 already and keeps 40.
    EXPECT_EQ(links(),
        QStringLiteral("A1 7 1 - - 41 2; B1 7 2 - - - -; C1 7 1 41 2 - -; D1 8 1 40 2 - -; list B1 41 2"));
    EXPECT_TRUE(t.InTransaction()); // nothing committed here
}

TEST_F(TransactionKindLinks, DecliningChangesNothing)
{
    const QString before = links();
    ui::ScriptedScope boxes;
    boxes->answer(ui::mrNo);
    // Account 7 is linked to A1 and C1, so there is something to ask about; the answer No gives
    // false and leaves both as they were.
    EXPECT_FALSE(
        dm->TransLinks->PropagateDescriptionLinks(1, 7, QStringLiteral("Müük"), 9, dm->trBaasAndmed));
    EXPECT_EQ(links(), before);
}

TEST_F(TransactionKindLinks, CountsListsAndLeavesOneOut)
{
    db::Transaction &t = dm->trBaasAndmed;
    ui::ScriptedScope boxes;
    // The first argument picks the sort of link: 1 is the account, 3 the print form.
    EXPECT_EQ(dm->TransLinks->FindLinkedTransactionKinds(1, 7, 1, t, QString(), QString(), QString()), 2);
    EXPECT_EQ(dm->TransLinks->FindLinkedTransactionKinds(1, 99, 1, t, QString(), QString(), QString()), 0);
    // An unknown sort gives -1, which keeps it apart from 0, nothing found.
    EXPECT_EQ(dm->TransLinks->FindLinkedTransactionKinds(4, 7, 1, t, QString(), QString(), QString()), -1);
    // With empty texts the search only counts and shows no box, whatever the result.
    EXPECT_TRUE(boxes->shown().empty());

    // The code left out is bound, so a quote in it is only a character.
    EXPECT_EQ(
        dm->TransLinks->FindLinkedTransactionKinds(3, 40, 1, t, QString(), QString(), QStringLiteral(" B1 ")),
        2);
    // Leaving out B1 above took one of three hits, spaces around the code notwithstanding; this
    // text equals no code, so all three stay.
    EXPECT_EQ(dm->TransLinks->FindLinkedTransactionKinds(
                  3, 40, 1, t, QString(), QString(), QStringLiteral("x' OR '1'='1")),
        3);

    // Once a name is given the search reports to the user, even when it finds nothing.
    EXPECT_EQ(
        dm->TransLinks->FindLinkedTransactionKinds(2, 5, 1, t, QStringLiteral("Vorm"), QString(), QString()),
        0);
    EXPECT_EQ(boxes->texts(), QStringList { QStringLiteral("Ei leidnud midagi") });
    boxes->clearShown();
    EXPECT_EQ(dm->TransLinks->FindLinkedTransactionKinds(
                  1, 8, 1, t, QStringLiteral("Muu kont"), QString(), QString()),
        1);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Teade"));

    // The kind left out keeps its link: the list row of B1 stays at 40 1 while A1 and C1 move to
    // 41 2.
    EXPECT_TRUE(dm->TransLinks->UpdateLinkedTransactionKinds(3, 40, 41, t, QStringLiteral("B1")));
    EXPECT_EQ(links(),
        QStringLiteral("A1 7 1 - - 41 2; B1 7 2 - - - -; C1 7 1 41 2 - -; D1 8 1 40 2 - -; list B1 40 1"));
    EXPECT_FALSE(dm->TransLinks->UpdateLinkedTransactionKinds(0, 40, 41, t, QString()));
}

TEST(TransactionKindDefaults, NewRowAndUnpaddedCode)
{
    db::MemTable kinds;
    kinds.addField(QStringLiteral("DEFAULT_IN"), db::FieldType::Integer);
    kinds.addField(QStringLiteral("TELL_OPT"), db::FieldType::Integer);
    kinds.addField(QStringLiteral("ISTAT_TEH_LIIK_KOOD"), db::FieldType::String, 10);
    // Both handlers are set before the table is created, so that the one for opening is in place
    // when it opens.
    kinds.OnNewRecord = &TTransLinksModule::quTehLiikNewRecord;
    kinds.AfterOpen = &TTransLinksModule::quTehLiikAfterOpen;
    kinds.CreateDataSet();
    kinds.Append();
    EXPECT_EQ(kinds.FieldByName(QStringLiteral("DEFAULT_IN"))->AsInteger(), 1);
    EXPECT_EQ(kinds.FieldByName(QStringLiteral("TELL_OPT"))->AsInteger(), 0);
    // Trailing spaces do not survive in the field: "11  " is read back as "11".
    kinds.FieldByName(QStringLiteral("ISTAT_TEH_LIIK_KOOD"))->setText(QStringLiteral("11  "));
    EXPECT_EQ(
        kinds.FieldByName(QStringLiteral("ISTAT_TEH_LIIK_KOOD"))->Value().toString(), QStringLiteral("11"));
}
