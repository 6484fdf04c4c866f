/*
 * Checks PostKanne, which turns a stored entry into a posted version and returns 0, or a negative
 * code when a check or the user stops it. Entries loaded here read STATE 5 until they are posted
 * and 0 afterwards; a refused one stays at 5. The table-driven tests close rows and head before
 * loading the next case. Questions about the partner and input VAT need a visible owner and take
 * their answers from a ScriptedScope, queued before the call, while the balance and cash-flow
 * questions are counted and answered through members of k.
 */
#include "platform/ui/scripteduiservice.h"
#include "tests/common/journal/kannepost/kannepostsuite.h"

#include <QWidget>

namespace
{

class KannePost : public KannePostSuite
{
protected:
    // Reads through kanneValue, which sees k's uncommitted work, so the state can be checked after
    // PostKanne(false). With value in its place an uncommitted entry would not be found.
    int state(int headId) const
    {
        return kanneValue(QStringLiteral("SELECT STATE FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(headId))
            .toInt();
    }
    // The entry as a window shows it: the owner visible, so the checks that
    // need a user run.
    void showOwner()
    {
        owner.show();
        k->SetOwner(&owner);
    }
    QWidget owner;
};

// %1 takes the warning of the case. The input-VAT question has its own text and does not use this
// frame.
const QString kQuestion = QStringLiteral("Hoiatus:\r\n%1\r\nJätkame siiski?");

TEST_F(KannePost, PostsTheVersionAndTellsTheCaller)
{
    makeEntry(1, QDate(2024, 3, 1),
        { { QStringLiteral("4000"), 10.0, QVariant() }, { QStringLiteral("1000"), QVariant(), 10.0 } });
    openEntry(1);
    k->UusKanne = true;
    // The flag true commits, which is why value, limited to committed data, finds STATE 0 and the
    // number right after the call.
    EXPECT_EQ(k->PostKanne(true), 0);
    EXPECT_FALSE(k->UusKanne);
    EXPECT_EQ(value(QStringLiteral("SELECT STATE FROM KANDE_HEAD WHERE HEAD_ID = 1")).toInt(), 0);
    const int kandeNr = value(QStringLiteral("SELECT KANDE_NR FROM KANDE_HEAD WHERE HEAD_ID = 1")).toInt();
    EXPECT_GT(kandeNr, 0);
    // Ends the test if nothing was reported, since posted[0] is read next.
    ASSERT_EQ(k->posted.size(), 1u);
    EXPECT_EQ(k->posted[0].first, 1);
    // Also without an owner the caller learns the number the entry got.
    EXPECT_EQ(k->posted[0].second, kandeNr);
    EXPECT_EQ(head("STATE")->AsInteger(), 0);
    // Posting with no user present leaves PARITOLU null and UpdateObjectsBound true. Posting by
    // hand after a confirmed question gives 1 and false, as the partner test shows.
    EXPECT_TRUE(k->UpdateObjectsBound());
    EXPECT_TRUE(head("PARITOLU")->IsNull());
    EXPECT_EQ(k->unbalancedAsked, 0);
}

TEST_F(KannePost, PendingEditsAreSavedFirst)
{
    makeEntry(1, QDate(2024, 3, 1), { { QStringLiteral("4000"), 10.0, QVariant() } });
    openEntry(1);
    k->quKandeHead.Edit();
    head("KANDE_SELGITUS")->setAsString(QStringLiteral("Kulu"));
    // The test posts neither the head edit nor this new row. PostKanne has to write both, and the
    // count of 2 shows that the pending row was stored and got STATE 0 like the other.
    k->quKandeRead.Append();
    row("REA_ID")->setAsInteger(150);
    row("HEAD_ID")->setAsInteger(1);
    row("KONTO_NR")->setAsString(QStringLiteral("1000"));
    row("VAL_KOOD")->setAsString(QStringLiteral("EUR"));
    row("PVAL_KOOD")->setAsString(QStringLiteral("EUR"));
    row("K_SUM_VAL")->setAsFloat(10);
    k->CalcKandeSummad();
    EXPECT_EQ(k->PostKanne(false), 0);
    EXPECT_EQ(
        kanneValue(QStringLiteral("SELECT COUNT(*) FROM KANDE_READ WHERE HEAD_ID = 1 AND STATE = 0")).toInt(),
        2);
    EXPECT_EQ(kanneValue(QStringLiteral("SELECT KANDE_SELGITUS FROM KANDE_HEAD WHERE HEAD_ID = 1")),
        QStringLiteral("Kulu"));
    // Nothing committed without the flag.
    EXPECT_TRUE(value(QStringLiteral("SELECT STATE FROM KANDE_HEAD WHERE HEAD_ID = 1")).isNull());
}

// A row is stored with its head's date as it is added, and posting gives
// every row the date the head has then, also one changed after the rows.
TEST_F(KannePost, RowsCarryTheHeadsDateFromTheirInsertToThePosting)
{
    makeEntry(1, QDate(2024, 3, 1), { { QStringLiteral("4000"), 10.0, QVariant() } });
    openEntry(1);
    // HEAD_ID is not filled in here, unlike in the previous test, yet the last query finds the row
    // under HEAD_ID 1: it comes from the head, as the date does.
    k->quKandeRead.Append();
    row("REA_ID")->setAsInteger(150);
    row("KONTO_NR")->setAsString(QStringLiteral("1000"));
    row("VAL_KOOD")->setAsString(QStringLiteral("EUR"));
    row("K_SUM_VAL")->setAsFloat(10);
    k->quKandeRead.Post();
    EXPECT_EQ(kanneValue(QStringLiteral("SELECT KANDE_KUUP FROM KANDE_READ WHERE REA_ID = 150")).toDate(),
        QDate(2024, 3, 1));

    // The new date is still in a pending edit when PostKanne starts. Both rows must end up with 5
    // March, including the one just stored with 1 March.
    k->quKandeHead.Edit();
    head("KANDE_KUUP")->setAsDate(QDate(2024, 3, 5));
    k->CalcKandeSummad();
    ASSERT_EQ(k->PostKanne(false), 0);
    EXPECT_EQ(kanneValue(QStringLiteral("SELECT COUNT(*) FROM KANDE_READ WHERE HEAD_ID = 1 AND STATE = 0 "
                                        "AND KANDE_KUUP = '2024-03-05'"))
                  .toInt(),
        2);
}

// A row with a base amount but no amount in its own currency ends with -12, a blank account with
// -13 and an entry without rows with -14. A debit of 0 counts as an amount, since null and not
// zero means missing, so that entry is posted.
TEST_F(KannePost, RowChecksEndPostingWithTheirCode)
{
    struct Case {
        const char *what;
        std::vector<TestRow> rows;
        int code;
        int badRow; // the row left current, -1: not checked
    };
    const QString kulu = QStringLiteral("4000"), kassa = QStringLiteral("1000");
    const Case cases[] = {
        { "base amount only",
            { { kulu, 5.0, QVariant() }, { kassa, QVariant(), QVariant(), {}, {}, {}, {}, 5.0 } }, -12, 1 },
        { "no account", { { kulu, 5.0, QVariant() }, { QStringLiteral(" "), QVariant(), 5.0 } }, -13, 1 },
        { "no rows", {}, -14, -1 },
        { "zero amount", { { kulu, 0.0, QVariant() } }, 0, -1 },
    };
    // A blank account reaches the rows only from data kept before accounts
    // were keyed; the chart holds one so that such a row can be made.
    k->trKanne.ensureStarted();
    db::SqlStatement blank(&k->trKanne);
    blank.setSQL(
        QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('', 'Tühi', 0)"));
    blank.ExecQuery();
    int headId = 0;
    for (const Case &c : cases) {
        ++headId;
        makeEntry(headId, QDate(2024, 3, 1), c.rows);
        k->quKandeRead.Close();
        k->quKandeHead.Close();
        openEntry(headId);
        EXPECT_EQ(k->PostKanne(false), c.code) << c.what;
        // The cursor is left on the offending row so that a window can show it. It is counted from
        // 0, so 1 is the second row.
        if (c.badRow >= 0) {
            EXPECT_EQ(k->quKandeRead.RecNo(), c.badRow) << c.what;
        }
        EXPECT_EQ(state(headId), c.code == 0 ? 0 : 5) << c.what;
    }
    // A row being inserted without an account is dropped.
    makeEntry(10, QDate(2024, 3, 1), {});
    k->quKandeRead.Close();
    k->quKandeHead.Close();
    openEntry(10);
    // This row is still being inserted when PostKanne runs. Dropping it leaves the entry empty,
    // which gives -14 for no rows and not -13 for a blank account.
    k->quKandeRead.Append();
    row("REA_ID")->setAsInteger(1001);
    row("HEAD_ID")->setAsInteger(10);
    row("REA_SELGITUS")->setAsString(QStringLiteral("Pooleli"));
    EXPECT_EQ(k->PostKanne(false), -14);
    EXPECT_EQ(k->quKandeRead.State(), db::DataSetState::Browse);
}

// A difference has to reach 0.01 to matter: 10.0099 against 10 passes, 10.01 asks. Cash flow is
// checked for the entry of 1 January 2005 but not for the one a day earlier. There 10 on the cash
// account has no classified row against it; with R1 on the credit row the two cancel out.
TEST_F(KannePost, BalanceAndCashFlowChecks)
{
    struct Case {
        const char *what;
        QDate kuup;
        std::vector<TestRow> rows;
        bool check;
        int code;
        int unbalancedAsked;
        int rahavoodAsked;
    };
    const QString kulu = QStringLiteral("4000"), kassa = QStringLiteral("1000"),
                  tulu = QStringLiteral("3000");
    const QDate d2024(2024, 3, 1);
    const Case cases[] = {
        { "0.0099 passes", d2024, { { kulu, 10.0099, QVariant() }, { tulu, QVariant(), 10.0 } }, true, 0, 0,
            0 },
        { "0.01 asks", d2024, { { kulu, 10.01, QVariant() }, { tulu, QVariant(), 10.0 } }, true, -15, 1, 0 },
        { "cash flow 2004", QDate(2004, 12, 31), { { kassa, 10.0, QVariant() }, { tulu, QVariant(), 10.0 } },
            true, 0, 0, 0 },
        { "cash flow 2005", QDate(2005, 1, 1), { { kassa, 10.0, QVariant() }, { tulu, QVariant(), 10.0 } },
            true, -17, 0, 1 },
        { "classified cash flow balances", d2024,
            { { kassa, 10.0, QVariant() }, { tulu, QVariant(), 10.0, QStringLiteral("R1") } }, true, 0, 0,
            0 },
        { "switch off", d2024, { { kassa, 10.0, QVariant() }, { tulu, QVariant(), 9.0 } }, false, 0, 0, 0 },
    };
    // PostKanne hands the answer to either question back as its own result, so two different codes
    // show which one stopped the posting.
    k->unbalancedAnswer = -15;
    k->rahavoodAnswer = -17;
    int headId = 0;
    for (const Case &c : cases) {
        ++headId;
        makeEntry(headId, c.kuup, c.rows);
        k->quKandeRead.Close();
        k->quKandeHead.Close();
        openEntry(headId);
        // With the switch off neither question is asked: a debit of 10 against a credit of 9 is
        // posted as it stands.
        k->KontrolliBalanssi = c.check;
        k->unbalancedAsked = k->rahavoodAsked = 0;
        EXPECT_EQ(k->PostKanne(false), c.code) << c.what;
        EXPECT_EQ(k->unbalancedAsked, c.unbalancedAsked) << c.what;
        EXPECT_EQ(k->rahavoodAsked, c.rahavoodAsked) << c.what;
        EXPECT_EQ(state(headId), c.code == 0 ? 0 : 5) << c.what;
    }
    // A confirmation that lets the entry through posts it.
    k->unbalancedAnswer = 0;
    k->KontrolliBalanssi = true;
    makeEntry(20, d2024, { { kulu, 10.01, QVariant() }, { tulu, QVariant(), 10.0 } });
    k->quKandeRead.Close();
    k->quKandeHead.Close();
    openEntry(20);
    EXPECT_EQ(k->PostKanne(false), 0);
}

// VAT rows on an input-VAT account with the home country's rate: the
// partner of the entry is looked for.
std::vector<TestRow> VatEntry(
    double kulu, double km, const QString &partnerKonto = QStringLiteral("4000"), QVariant ak = {})
{
    // The partner row credits the sum of both debits, 100 + 20 = 120 for instance, so the entry
    // balances and the balance question stays out of these tests.
    TestRow kuluRida { QStringLiteral("4000"), kulu, QVariant() };
    TestRow kmRida { QStringLiteral("21162"), km, QVariant(), {}, QStringLiteral("20"),
        QStringLiteral("EE") };
    TestRow partner { partnerKonto, QVariant(), kulu + km };
    partner.ak = ak;
    return { kuluRida, kmRida, partner };
}

// The partner is found through a row's sub-account or by the name in the entry, compared without
// regard to case. No name, a name without a match and a partner lacking its country or type each
// lead to a question with its own warning.
TEST_F(KannePost, PartnerOfVatRowsIsAskedAbout)
{
    struct Case {
        const char *what;
        QString partNimi;
        std::vector<TestRow> rows;
        QString warning; // empty: no question
    };
    const QString kassa = QStringLiteral("1000"), ostjad = QStringLiteral("2110");
    const Case cases[] = {
        { "name matches nobody", QStringLiteral("Tundmatu AS"), VatEntry(100, 20),
            QStringLiteral("Ei leia kande partneri vastet 'Tundmatu AS'!") },
        { "no name", QString(), VatEntry(100, 20), QStringLiteral("Kande partner määramata!") },
        { "one sub-account without partner", QString(), VatEntry(100, 20, ostjad, 25),
            QStringLiteral("Kande partneri asukohariik määramata!") },
        { "partner without type", QStringLiteral("tüübita oü"), VatEntry(100, 20),
            QStringLiteral("Kande partneri tüüp määramata!") },
        { "partner by name, in any case", QStringLiteral("TARNIJA AS"), VatEntry(100, 20), QString() },
        { "partner by sub-account", QString(), VatEntry(100, 20, ostjad, 5), QString() },
        { "a foreign VAT code is no VAT row", QString(),
            { { QStringLiteral("21162"), 20.0, QVariant(), {}, QStringLiteral("LV21"), QStringLiteral("EE") },
                { kassa, QVariant(), 20.0, QStringLiteral("R1") } },
            QString() },
    };
    showOwner();
    int headId = 0;
    for (const Case &c : cases) {
        ++headId;
        makeEntry(headId, QDate::currentDate(), c.rows, c.partNimi);
        k->quKandeRead.Close();
        k->quKandeHead.Close();
        openEntry(headId);
        ui::ScriptedScope boxes;
        // No is queued even for the cases that should ask nothing. There it must still be pending
        // afterwards, which proves that no question used it up.
        boxes->answer(ui::mrNo);
        const int code = k->PostKanne(false);
        if (c.warning.isEmpty()) {
            EXPECT_EQ(code, 0) << c.what;
            EXPECT_EQ(boxes->pendingAnswers(), 1u) << c.what;
            continue;
        }
        // -2 is the result of answering No, and the entry stays unposted.
        EXPECT_EQ(code, -2) << c.what;
        ASSERT_FALSE(boxes->messages().empty()) << c.what;
        const ui::ScriptedUiService::Shown asked = boxes->messages().back();
        EXPECT_EQ(asked.text, kQuestion.arg(c.warning)) << c.what;
        EXPECT_EQ(asked.title, QStringLiteral("Kinnita")) << c.what;
        EXPECT_EQ(asked.defaultButton, ui::mbNo) << c.what;
        EXPECT_EQ(state(headId), 5) << c.what;
        // Yes goes on, and the entry posted by hand is marked so.
        boxes->answer(ui::mrYes);
        // Posting is tried again on the same open entry, without reloading it, so a declined
        // question must leave k ready for another attempt.
        EXPECT_EQ(k->PostKanne(false), 0) << c.what;
        EXPECT_EQ(head("PARITOLU")->AsInteger(), 1) << c.what;
        EXPECT_FALSE(k->UpdateObjectsBound()) << c.what;
        EXPECT_EQ(head("STATE")->AsInteger(), 0) << c.what;
    }
}

// The question comes as soon as the VAT reaches the purchase: 20 on 20 and 20 on 19.99 ask, 20 on
// 100 does not.
TEST_F(KannePost, InputVatLargerThanThePurchaseIsQuestioned)
{
    showOwner();
    struct Case {
        double kulu, km;
        bool asks;
    };
    const Case cases[] = { { 20, 20, true }, { 100, 20, false }, { 19.99, 20, true } };
    int headId = 0;
    for (const Case &c : cases) {
        ++headId;
        // The partner lookup accepts this name, so the partner question does not get in the way of
        // the VAT question.
        makeEntry(headId, QDate::currentDate(), VatEntry(c.kulu, c.km), QStringLiteral("Tarnija AS"));
        k->quKandeRead.Close();
        k->quKandeHead.Close();
        openEntry(headId);
        ui::ScriptedScope boxes;
        boxes->answer(ui::mrNo);
        EXPECT_EQ(k->PostKanne(false), c.asks ? -2 : 0) << c.kulu;
        if (c.asks) {
            EXPECT_EQ(boxes->last().text,
                QStringLiteral("Sisendkäibemaksu summa on suurem ostusummast. Võimalik "
                               "sisestusviga.\r\nJätkame siiski?"))
                << c.kulu;
        }
    }
}

TEST_F(KannePost, BatchPostingAsksNothing)
{
    // In a visible window this entry would give reason for both questions: its name matches
    // nobody, and the VAT equals the purchase of 20.
    makeEntry(1, QDate::currentDate(), VatEntry(20, 20), QStringLiteral("Tundmatu AS"));
    openEntry(1);
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    // A window that is not shown makes no user either.
    QWidget hidden;
    // An owner that exists but is hidden counts as no user for these checks, so no box appears and
    // PARITOLU stays null. Amount expressions differ in this: they need just an owner.
    k->SetOwner(&hidden);
    EXPECT_EQ(k->PostKanne(true), 0);
    EXPECT_TRUE(boxes->shown().empty());
    EXPECT_TRUE(head("PARITOLU")->IsNull());
    EXPECT_EQ(value(QStringLiteral("SELECT STATE FROM KANDE_HEAD WHERE HEAD_ID = 1")).toInt(), 0);
}

// Entry 1 leads to its partner through the single sub-account 5. Entry 2 uses the sub-accounts 5
// and 25, which settle nothing, so its name decides. The first column is 7 for entry 1 and 8 for
// entry 2.
TEST_F(KannePost, ThePartnerStatementReadsOneEntry)
{
    makeEntry(1, QDate(2024, 3, 1), VatEntry(100, 20, QStringLiteral("2110"), 5));
    makeEntry(2, QDate(2024, 3, 1),
        { { QStringLiteral("2110"), 1.0, QVariant(), {}, {}, {}, 5 },
            { QStringLiteral("2110"), QVariant(), 1.0, {}, {}, {}, 25 } },
        QStringLiteral("Tarnija AS"));
    openEntry(1);
    k->SetOwner(&owner);
    owner.show();
    ui::ScriptedScope boxes;
    boxes->setStrict(true);
    // Entry 2 is stored as well at this point, and its rows must not disturb the lookup for entry
    // 1, which finds its partner without a question.
    EXPECT_EQ(k->PostKanne(false), 0);
    // Two sub-accounts: the partner comes from the name.
    k->quKandeRead.Close();
    k->quKandeHead.Close();
    db::SqlStatement &s = k->sqlKontrolliKandePartner;
    s.ParamByName(QStringLiteral("HEAD_ID")).setValue(2);
    s.ExecQuery();
    EXPECT_EQ(s.AsInteger(0), 8);
    EXPECT_EQ(s.AsString(QStringLiteral("PART_NIMI")), QStringLiteral("Tarnija AS"));
    // The result is closed before HEAD_ID gets its next value, so the second run reads the other
    // entry from the start.
    s.Close();
    s.ParamByName(QStringLiteral("HEAD_ID")).setValue(1);
    s.ExecQuery();
    EXPECT_EQ(s.AsInteger(0), 7);
    EXPECT_EQ(s.AsString(2), QStringLiteral("LV"));
    s.Close();
}

} // namespace
