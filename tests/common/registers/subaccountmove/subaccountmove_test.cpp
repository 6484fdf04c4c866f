/*
 * Runs the renumbering of an account's sub-accounts when it joins or leaves a group, and the
 * dialog that collects a replacement and a contract before a deletion, against a Firebird company
 * database. The operation works in the caller's transaction: it picks the numbers, asks the user
 * where names are not clear, carries the dependent rows along and takes its own changes back on
 * failure; the caller then commits or rolls back. Most tests go through the fixture's `move`,
 * while those that look at the state before a rollback start the transaction themselves. Message
 * boxes and dialogs are scripted, and the choice list is replaced through a hook.
 */
#include "common/dbcore/accounts.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/periodlocks.h"
#include "common/registers/contracts.h"
#include "common/registers/registerlinks.h"
#include "common/registers/subaccountdelete.h"
#include "common/registers/subaccountmove.h"
#include "common/registers/subaccounts.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/helperfun.h"
#include "platform/db/dataset.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace
{

// Accounts 1500 and 1520 are in goods group 5; 1510 is the account that is
// put into the group (its new group already saved, as the account form and
// the chart copy do before the move); 4000 has no group. A journal row
// explained "KEELATUD" refuses to change its sub-account, so that a move can
// be made to fail half-way.
class SubAccountMove : public companytest::MasterDataSuite<SubAccountMove>
{
public:
    // Besides the chart, this company gets a trigger of its own. It raises the exception only if
    // the row is marked and its sub-account number really changes, so other updates of a marked
    // row still pass.
    static void makeCompanies()
    {
        QStringList chart;
        for (const char *row : { "'1500', 'Kaubad', 5", "'1520', 'Kaubad laos', 5",
                 "'1510', 'Kaubad teel', 0", "'4000', 'Kulud', 0" })
            chart << QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES (%1)")
                         .arg(QString::fromUtf8(row));
        // The order matters: the trigger names the exception and the grants name both, so each
        // statement needs the ones before it.
        const QStringList schema = {
            QStringLiteral("CREATE EXCEPTION E_REA_KEELATUD 'Rida ei tohi muutuda'"),
            QStringLiteral(
                "CREATE TRIGGER KANDE_READ_KEELATUD FOR KANDE_READ ACTIVE BEFORE UPDATE POSITION 10 AS\n"
                "BEGIN\n"
                "  IF (NEW.REA_SELGITUS = 'KEELATUD' AND NEW.ALLKONTO_NR <> OLD.ALLKONTO_NR) THEN\n"
                "    EXCEPTION E_REA_KEELATUD;\n"
                "END"),
            QStringLiteral("GRANT USAGE ON EXCEPTION E_REA_KEELATUD TO TRIGGER KANDE_READ_KEELATUD"),
            QStringLiteral("GRANT USAGE ON EXCEPTION E_REA_KEELATUD TO ROLE ADMINN, ROLE ACCOUNTANT"),
        };
        addCompany({ .code = QStringLiteral("AKM"),
            .file = QStringLiteral("akm.fdb"),
            .schema = schema,
            .seed = chart });
    }

protected:
    // Clears the number counters as well as the rows. A counter left at 9 by one test would
    // otherwise influence the numbers given out in the next. 1510 returns to group 0 because
    // `move` saves its new group for good.
    void SetUp() override
    {
        for (const char *sql : { "DELETE FROM KANDE_READ", "DELETE FROM KANDE_HEAD",
                 "DELETE FROM IMP_AK_VAST", "DELETE FROM ALLKONTOD", "DELETE FROM ALLKONTO_GR_NUMBRID",
                 "DELETE FROM ALLKONTO_NUMBRID", "UPDATE KONTOPLAAN SET AKG_ID = 0 WHERE KONTO_NR = '1510'" })
            companySql(QString::fromUtf8(sql));
        MasterDataSuite::SetUp();
        // In these tests each box has its answer queued, down to the OK of an error message, so an
        // unexpected question shows up as a failure.
        boxes->setStrict(true);
        boxes->setFailureHandler([](const QString &problem) { ADD_FAILURE() << problem.toStdString(); });
    }
    // The hooks may hold lambdas that capture the fixture, so they are emptied before it goes.
    // Taking out the mass operation lets the chart test find it not installed, whatever order the
    // tests run in.
    void TearDown() override
    {
        registers::Links().LihtValikuList = {};
        registers::Links().AllkontoKustutamine = {};
        SetSubAccountMassOperation(nullptr);
        // An answer left over means that a box the test counted on never appeared.
        EXPECT_EQ(boxes->pendingAnswers(), 0u);
        MasterDataSuite::TearDown();
    }

    // Adds a sub-account past the move's own rules. Names go into the SQL text unchanged, so they
    // must hold no apostrophe.
    static void sub(const char *account, int number, const char *name)
    {
        companySql(QStringLiteral(
            "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('%1', %2, '%3')")
                       .arg(QLatin1String(account))
                       .arg(number)
                       .arg(QString::fromUtf8(name)));
    }
    // A journal row on the sub-account in an entry version of the state,
    // with the entry's dates when given.
    static void entryRow(int state, const char *account, int number, const char *text,
        const char *entryDate = nullptr, const char *documentDate = nullptr)
    {
        // One counter for the whole run, raised before use, so the first id is 101. It serves as
        // key of the entry, as entry number and as key of the row, and no two calls get the same
        // one.
        static int next = 100;
        const int id = ++next;
        // Turns a date into a quoted literal and a null pointer into the SQL word NULL, so an
        // entry can be made with neither, one or both dates.
        const auto date = [](const char *d) {
            return d ? QStringLiteral("'%1'").arg(QLatin1String(d)) : QStringLiteral("NULL");
        };
        // The entry's head is written before the row that refers to it. `%1` occurs twice and both
        // places get the id, since arg() replaces all places of the same number.
        companySql(QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, STATE, KANDE_KUUP, DOK_KUUP) "
                                  "VALUES (%1, %1, %2, %3, %4)")
                       .arg(id)
                       .arg(state)
                       .arg(date(entryDate), date(documentDate)));
        companySql(
            QStringLiteral("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, REA_SELGITUS) "
                           "VALUES (%1, %1, '%2', %3, '%4')")
                .arg(id)
                .arg(QLatin1String(account))
                .arg(number)
                .arg(QLatin1String(text)));
    }
    // Makes rows comparable as short texts such as "7:Alfa", with cells trimmed and NULL shown as
    // empty.
    static QStringList texts(const QList<QVariantList> &rows)
    {
        QStringList out;
        for (const QVariantList &row : rows) {
            QStringList cells;
            for (const QVariant &cell : row)
                cells << cell.toString().trimmed();
            out << cells.join(QLatin1Char(':'));
        }
        return out;
    }
    // Shows what is committed. After a failed move this equals the old state through the rollback
    // alone, so it cannot tell whether the operation cleaned up by itself; pendingSubs can.
    QStringList subs(const char *account) const
    {
        return texts(
            rows(QStringLiteral("SELECT ALLKONTO_NR, ALLKONTO_NIMI FROM ALLKONTOD WHERE KONTO_NR = '%1' "
                                "ORDER BY ALLKONTO_NR")
                     .arg(QLatin1String(account))));
    }
    // Reads inside the transaction that is still running and therefore sees changes that are not
    // committed, or that they have been taken back.
    QStringList pendingSubs(const char *account) const
    {
        return texts(
            pendingRows(QStringLiteral("SELECT ALLKONTO_NR, ALLKONTO_NIMI FROM ALLKONTOD WHERE KONTO_NR = "
                                       "'%1' ORDER BY ALLKONTO_NR")
                            .arg(QLatin1String(account))));
    }
    // The journal rows of the account as "text:sub-account".
    QStringList entryRows(const char *account) const
    {
        // Sorted by the text and not by the number, so the order of the expected rows stays the
        // same when the numbers change.
        return texts(
            rows(QStringLiteral("SELECT REA_SELGITUS, ALLKONTO_NR FROM KANDE_READ WHERE KONTO_NR = '%1' "
                                "ORDER BY REA_SELGITUS")
                     .arg(QLatin1String(account))));
    }
    // Gives both kinds of counter in one list: "G5:9" is group 5 with 9 as its last number,
    // "K1510:9" is account 1510 counting for itself. The letter keeps a group and an account with
    // equal numbers apart.
    QStringList counters() const
    {
        return texts(
            rows(QStringLiteral("SELECT 'G' || AKG_ID, LAST_ID FROM ALLKONTO_GR_NUMBRID\n"
                                "UNION ALL SELECT 'K' || TRIM(KONTO_NUMBER), LAST_ID FROM ALLKONTO_NUMBRID\n"
                                "ORDER BY 1")));
    }
    // Puts 1510 into the group and moves it as the account form does: in
    // its transaction, committed on success and rolled back on failure.
    bool move(int oldGroup, int newGroup, QString *error = nullptr)
    {
        // The new group is saved before the transaction starts, which is why the old group has to
        // be passed along: the chart no longer holds it. A rollback below does not undo this
        // statement, so 1510 stays in the new group after a failed move.
        companySql(QStringLiteral("UPDATE KONTOPLAAN SET AKG_ID = %1 WHERE KONTO_NR = '1510'").arg(newGroup));
        db::Transaction &t = dm->trBaasAndmed;
        t.ensureStarted();
        const bool moved = registers::RunSubAccountMassOperation(
            QStringLiteral("1510"), oldGroup, newGroup, error, true, &t);
        // The operation leaves the transaction open in both cases; ending it is the caller's part.
        if (moved)
            t.Commit();
        else
            t.Rollback();
        return moved;
    }
    // The choice list: records its caption and rows, answers with the code
    // (empty: cancelled).
    void chooseWith(QStringList codes)
    {
        // Each call of the hook uses up one code, which is why the lambda is mutable and owns its
        // copy of the list. When the codes run out, further calls count as cancelled.
        registers::Links().LihtValikuList
            = [this, codes](const QString &caption, db::DataSet &list, const QString &key, const QString &,
                  const QString &, const QString &, db::DataSet *, const QString *, QString &code,
                  QString &name) mutable {
                  shownCaptions << caption;
                  QStringList shown;
                  list.FetchAll();
                  // Walks the offered rows into one text, for example "7:Alfa,8:Alfa", so a test
                  // can check both which matches were offered and in which order.
                  for (list.First(); !list.Eof(); list.Next())
                      shown << list.FieldByName(key)->AsString().trimmed() + QLatin1Char(':')
                              + list.FieldByName(QStringLiteral("ALLKONTO_NIMI"))->AsString().trimmed();
                  shownLists << shown.join(QLatin1Char(','));
                  const QString answer = codes.isEmpty() ? QString() : codes.takeFirst();
                  if (answer.isEmpty()) return false;
                  // Puts the cursor on the chosen row so that the name below is read from it. The
                  // code must therefore be a number that is in the list.
                  list.Locate(key, answer.toInt());
                  code = answer;
                  name = list.FieldByName(QStringLiteral("ALLKONTO_NIMI"))->AsString();
                  return true;
              };
    }

    ui::ScriptedScope boxes;
    // Collects captions over the whole test; chooseWith does not empty it. Counts in a later part
    // of a test include the earlier questions.
    QStringList shownCaptions;
    QStringList shownLists;
};

} // namespace

// Goes through the moves that need no comparison of names. In group 5 just 1510 has sub-accounts
// here, so they keep their numbers and only the counters change.
TEST_F(SubAccountMove, OnlyTheNumberingChangesWhenThereIsNothingToMatch)
{
    // No sub-accounts: nothing at all.
    EXPECT_TRUE(move(0, 5));
    EXPECT_TRUE(counters().isEmpty());

    // The group's other accounts have none: the group counts on from the
    // account's highest number.
    sub("1510", 3, "Kolm");
    // 9 is the highest number of the account, so the group's counter must become 9; otherwise its
    // next new sub-account could get a number that is in use.
    sub("1510", 9, "Üheksa");
    EXPECT_TRUE(move(0, 5));
    EXPECT_EQ(counters(), QStringList { QStringLiteral("G5:9") });
    EXPECT_EQ(subs("1510"), (QStringList { QStringLiteral("3:Kolm"), QStringLiteral("9:Üheksa") }));

    // Leaving the group: the account gets its own counter, made when
    // missing and then kept up to date.
    EXPECT_TRUE(move(5, 0));
    // The group's counter stays at 9 after the account has left, while the account starts one of
    // its own from its highest number.
    EXPECT_EQ(counters(), (QStringList { QStringLiteral("G5:9"), QStringLiteral("K1510:9") }));
    sub("1510", 12, "Kaksteist");
    // Run a second time, the move finds the counter already there and raises it from 9 to 12.
    EXPECT_TRUE(move(5, 0));
    EXPECT_EQ(counters(), (QStringList { QStringLiteral("G5:9"), QStringLiteral("K1510:12") }));
    // The same group is no move.
    EXPECT_TRUE(move(5, 5));
    // None of these moves had anything to ask.
    EXPECT_TRUE(boxes->shown().empty());
}

// Shows the possible ends of a match. 5 "ALFA OÜ" equals the group's 7 apart from letter case and
// takes its number and spelling; 8 is already right; 9 "beeta as" means the same partner as 8 and
// is merged into it; 10 "Gamma" is merely similar, so the user decides.
TEST_F(SubAccountMove, AMatchTakesTheGroupsNumberAndNameOrMergesIntoTheOneKept)
{
    sub("1500", 7, "Alfa OÜ");
    sub("1500", 8, "Beeta AS");
    sub("1510", 5, "ALFA OÜ");
    sub("1510", 8, "Beeta AS");
    sub("1510", 9, "beeta as");
    sub("1510", 10, "Gamma");
    sub("1500", 10, "Gamma AS");
    // Two import mappings, one for a number that changes and one for a number that stays, to show
    // that only the first is removed.
    companySql("INSERT INTO IMP_AK_VAST (KONTO_NR, ALLKONTO_NR, IMP_AK) VALUES ('1510', 5, 'A5')");
    companySql("INSERT INTO IMP_AK_VAST (KONTO_NR, ALLKONTO_NR, IMP_AK) VALUES ('1510', 8, 'B8')");
    // The two rows belong to entries of different states, and both must follow: one from 5 to 7 by
    // renumbering, the other from 9 to 8 by the merge.
    entryRow(5, "1510", 5, "alfa");
    entryRow(3, "1510", 9, "beeta");

    // "Gamma" and "Gamma AS" are only alike: the user takes the group's one.
    chooseWith({ QStringLiteral("10") });
    EXPECT_TRUE(move(0, 5));
    EXPECT_EQ(subs("1510"),
        (QStringList {
            QStringLiteral("7:Alfa OÜ"), QStringLiteral("8:Beeta AS"), QStringLiteral("10:Gamma AS") }));
    EXPECT_EQ(entryRows("1510"), (QStringList { QStringLiteral("alfa:7"), QStringLiteral("beeta:8") }));
    EXPECT_EQ(texts(rows(QStringLiteral("SELECT ALLKONTO_NR FROM IMP_AK_VAST WHERE KONTO_NR = '1510'"))),
        QStringList { QStringLiteral("8") })
        << "the import mapping of the old number goes";
    // A single question was asked, for "Gamma". Names that differ in letter case alone are matched
    // without the user.
    EXPECT_EQ(shownCaptions, QStringList { QStringLiteral("10: Gamma : valige allkonto vaste") });
    EXPECT_EQ(shownLists, QStringList { QStringLiteral("10:Gamma AS") });
}

// Neither name is known in the group. 20 is free there and stays, but 7 belongs to "Alfa", so
// "Omega" gets the next number after the highest in use, 20 + 1 = 21, and its journal row goes
// along.
TEST_F(SubAccountMove, WithoutAMatchANumberIsKeptWhenFreeAndRenewedWhenTaken)
{
    sub("1500", 7, "Alfa");
    sub("1510", 20, "Zeta");
    sub("1510", 7, "Omega");
    entryRow(5, "1510", 7, "omega");
    EXPECT_TRUE(move(0, 5));
    EXPECT_EQ(subs("1510"), (QStringList { QStringLiteral("20:Zeta"), QStringLiteral("21:Omega") }));
    EXPECT_EQ(entryRows("1510"), QStringList { QStringLiteral("omega:21") });
    EXPECT_EQ(subs("1500"), QStringList { QStringLiteral("7:Alfa") });
}

// Each sub-account needs the number the other one still holds, so neither can move first.
// Renumbering the rows one after the other without a detour would put both journal rows on one
// number, which the check for "alfa:7" and "beeta:5" would show.
TEST_F(SubAccountMove, SubAccountsThatExchangeNumbersKeepTheirRows)
{
    sub("1500", 5, "Beeta");
    sub("1500", 7, "Alfa");
    sub("1510", 5, "Alfa");
    sub("1510", 7, "Beeta");
    entryRow(5, "1510", 5, "alfa");
    entryRow(3, "1510", 7, "beeta");
    EXPECT_TRUE(move(0, 5));
    EXPECT_EQ(subs("1510"), (QStringList { QStringLiteral("5:Beeta"), QStringLiteral("7:Alfa") }));
    EXPECT_EQ(entryRows("1510"), (QStringList { QStringLiteral("alfa:7"), QStringLiteral("beeta:5") }));
    // The ring passed through a temporary number; none is left.
    EXPECT_TRUE(rows(QStringLiteral("SELECT 1 FROM ALLKONTOD WHERE ALLKONTO_NR > 500000")).isEmpty());
}

TEST_F(SubAccountMove, SeveralMatchesAreTheUsersChoiceOrTheEndOfTheMove)
{
    sub("1500", 7, "Alfa");
    sub("1520", 8, "Alfa");
    sub("1510", 5, "Alfa");

    // Kept apart, and the number 5 is free in the group.
    chooseWith({ QString() });
    // The order of the questions is: the list, cancelled here, and then whether to keep the
    // sub-account apart. Yes leaves it as 5, as neither 7 nor 8 was taken.
    boxes->answer(ui::mrYes);
    EXPECT_TRUE(move(0, 5));
    EXPECT_EQ(shownLists, QStringList { QStringLiteral("7:Alfa,8:Alfa") });
    EXPECT_EQ(boxes->last().text, QStringLiteral("5: Alfa\r\nSäilitame eraldi allkontona?"));
    EXPECT_EQ(subs("1510"), QStringList { QStringLiteral("5:Alfa") });

    // Given up: nothing changes, also before the caller rolls back.
    companySql("UPDATE KONTOPLAAN SET AKG_ID = 0 WHERE KONTO_NR = '1510'");
    boxes->clearShown();
    // Two empty codes cancel the list both times it appears.
    chooseWith({ QString(), QString() });
    // No: not kept apart; No: the list again; then No and Yes.
    boxes->answer(ui::mrNo).answer(ui::mrNo).answer(ui::mrNo).answer(ui::mrYes).answer(ui::mrOk);
    // Done by hand and not through `move`, which would roll back before the state left by the
    // operation could be seen.
    companySql("UPDATE KONTOPLAAN SET AKG_ID = 5 WHERE KONTO_NR = '1510'");
    db::Transaction &t = dm->trBaasAndmed;
    t.ensureStarted();
    QString error;
    EXPECT_FALSE(registers::RunSubAccountMassOperation(QStringLiteral("1510"), 0, 5, &error, true, &t));
    EXPECT_EQ(error, QStringLiteral("VIGA: Allkontode ümbertõstmine katkestati"));
    // The same text reaches the caller and the user; the last queued OK closes that message.
    EXPECT_EQ(boxes->last().text, error);
    // One caption comes from the first part of the test and two from this one, where the list was
    // shown twice.
    EXPECT_EQ(shownCaptions.size(), 3);
    // Read before the rollback, so it is the operation that left 5 "Alfa" unchanged.
    EXPECT_EQ(pendingSubs("1510"), QStringList { QStringLiteral("5:Alfa") });
    t.Rollback();

    // Chosen.
    chooseWith({ QStringLiteral("8") });
    EXPECT_TRUE(move(0, 5));
    EXPECT_EQ(subs("1510"), QStringList { QStringLiteral("8:Alfa") });
}

// The finance lock date is the end of March 2026 here.
TEST_F(SubAccountMove, RowsOfConfirmedEntriesMoveExceptInALockedPeriod)
{
    // The day itself still belongs to the locked period: a row of 31 March is refused, one of 1
    // April is free.
    dm->ModuleLockDates[LockModuleFinance] = QDate(2026, 3, 31);
    // Traced through: 5 "Alfa" matches 7; 30 is taken by "Beeta", so "Omega" becomes 41, one above
    // the highest number 40; 40 "Delta" is free in the group and stays.
    sub("1500", 7, "Alfa");
    sub("1500", 30, "Beeta");
    sub("1510", 5, "Alfa");
    sub("1510", 30, "Omega");
    sub("1510", 40, "Delta");
    // Confirmed, corrected and deleted versions alike; 40 keeps its number,
    // so its row of the locked period stays where it is.
    entryRow(0, "1510", 5, "alfa", "2026-04-10");
    entryRow(1, "1510", 30, "omega", "2026-05-01", "2026-04-20");
    entryRow(2, "1510", 30, "omega2", "2026-06-01");
    entryRow(0, "1510", 40, "delta", "2026-01-05");
    // A row outside the journal that names the sub-account as well. It has to move from 5 to 7
    // with it, or it would point to a number that 1510 no longer has.
    companySql("INSERT INTO VIIVIS_ARVUTATUD (KONTO_NR, ALLKONTO_NR, VIIVIS_ARVUTATUD_KUNI) "
               "VALUES ('1510', 5, '2026-04-30')");
    EXPECT_TRUE(move(0, 5));
    EXPECT_EQ(subs("1510"),
        (QStringList { QStringLiteral("7:Alfa"), QStringLiteral("40:Delta"), QStringLiteral("41:Omega") }));
    EXPECT_EQ(entryRows("1510"),
        (QStringList { QStringLiteral("alfa:7"), QStringLiteral("delta:40"), QStringLiteral("omega:41"),
            QStringLiteral("omega2:41") }));
    EXPECT_EQ(texts(rows(QStringLiteral("SELECT ALLKONTO_NR FROM VIIVIS_ARVUTATUD"))),
        QStringList { QStringLiteral("7") });

    // A row dated in the locked period, by its entry or by its document date,
    // or any row while the lock date is unknown, refuses the whole move.
    struct Case {
        const char *entryDate, *documentDate;
        bool lockUnknown;
        const char *lockText;
    };
    // The first case has its entry date on the last locked day. The second has an open entry date
    // and a locked document date, so either date is enough. In the third the dates are open, but
    // the unknown lock date counts as locked.
    const Case cases[] = {
        { "2026-03-31", nullptr, false, "Periood kuni 31.03.2026 on lukustatud!" },
        { "2026-04-01", "2026-03-15", false, "Periood kuni 31.03.2026 on lukustatud!" },
        { "2026-04-01", nullptr, true,
            "Perioodi lukustuskuupäeva ei õnnestunud lugeda, periood on lukustatud!" },
    };
    for (const Case &c : cases) {
        // The cases share one database, so each starts from cleared entries and sub-accounts and
        // with 1510 outside the group again.
        for (const char *sql : { "DELETE FROM KANDE_READ", "DELETE FROM KANDE_HEAD", "DELETE FROM ALLKONTOD",
                 "UPDATE KONTOPLAAN SET AKG_ID = 0 WHERE KONTO_NR = '1510'" })
            companySql(QString::fromUtf8(sql));
        sub("1500", 7, "Alfa");
        sub("1510", 5, "Alfa");
        sub("1510", 8, "Beeta");
        // A row in the open period on a sub-account that has no match. It must stay untouched when
        // the locked row of 5 stops the move.
        entryRow(0, "1510", 8, "beeta", "2026-04-02");
        entryRow(0, "1510", 5, "lukus", c.entryDate, c.documentDate);
        // The lock date set above remains, so the third case also shows that the flag has
        // precedence over a known date.
        dm->ModuleLockUnknown[LockModuleFinance] = c.lockUnknown;
        boxes->answer(ui::mrOk);
        QString error;
        EXPECT_FALSE(move(0, 5, &error));
        // The message is checked at both ends only, since the entry's number in the middle depends
        // on how many rows were made before.
        EXPECT_TRUE(
            error.startsWith(QStringLiteral("VIGA: Konto 1510 allkonto 5 numbrit ei saa muuta: kanne ")))
            << error.toStdString();
        EXPECT_TRUE(
            error.endsWith(QStringLiteral(" on lukustatud perioodis. ") + QString::fromUtf8(c.lockText)))
            << error.toStdString();
        EXPECT_EQ(subs("1510"), (QStringList { QStringLiteral("5:Alfa"), QStringLiteral("8:Beeta") }));
        EXPECT_EQ(entryRows("1510"), (QStringList { QStringLiteral("beeta:8"), QStringLiteral("lukus:5") }));
    }
}

TEST_F(SubAccountMove, AFailureHalfWayLeavesEverythingAsItWas)
{
    // 5 "Alfa" can go to 7 without trouble, while 30 "Omega" collides with the group's "Beeta" and
    // needs a new number. That second change is the one the trigger stops.
    sub("1500", 7, "Alfa");
    sub("1500", 30, "Beeta");
    sub("1510", 5, "Alfa");
    sub("1510", 30, "Omega");
    QString error;

    // A failure after 5 went to 7 takes that back, inside the caller's still
    // running transaction.
    entryRow(5, "1510", 5, "alfa");
    // The marked text makes the trigger refuse the update of this row, which fails the move after
    // part of the work is done.
    entryRow(5, "1510", 30, "KEELATUD");
    companySql("UPDATE KONTOPLAAN SET AKG_ID = 5 WHERE KONTO_NR = '1510'");
    // Not run through `move`, because its rollback would restore the rows in any case and prove
    // nothing about the operation.
    db::Transaction &t = dm->trBaasAndmed;
    t.ensureStarted();
    boxes->answer(ui::mrOk);
    EXPECT_FALSE(registers::RunSubAccountMassOperation(QStringLiteral("1510"), 0, 5, &error, true, &t));
    // The text of the database exception reaches the caller as part of the error.
    EXPECT_TRUE(error.contains(QStringLiteral("Rida ei tohi muutuda"))) << error.toStdString();
    EXPECT_EQ(pendingSubs("1510"), (QStringList { QStringLiteral("5:Alfa"), QStringLiteral("30:Omega") }));
    EXPECT_EQ(
        texts(pendingRows(QStringLiteral("SELECT REA_SELGITUS, ALLKONTO_NR FROM KANDE_READ ORDER BY 1"))),
        (QStringList { QStringLiteral("KEELATUD:30"), QStringLiteral("alfa:5") }));
    // The caller's transaction is still usable after the failure and can be committed, which would
    // keep anything the operation had not taken back.
    t.Commit();
}

// The chart calls a function in the global namespace that passes the work on to an installed
// operation. Until InstallSubAccountOperations has run, the call throws and does not silently skip
// the move.
TEST_F(SubAccountMove, TheChartReachesTheMoveOnceItIsInstalled)
{
    sub("1500", 7, "Alfa");
    sub("1510", 5, "Alfa");
    db::Transaction &t = dm->trBaasAndmed;
    t.ensureStarted();
    EXPECT_THROW(::RunSubAccountMassOperation(QStringLiteral("1510"), 0, 5, &t, 1, 0), EAppError);
    registers::InstallSubAccountOperations();
    companySql("UPDATE KONTOPLAAN SET AKG_ID = 5 WHERE KONTO_NR = '1510'");
    EXPECT_TRUE(::RunSubAccountMassOperation(QStringLiteral("1510"), 0, 5, &t, 1, 0));
    // As with the direct call, success leaves the transaction open and the caller commits it.
    t.Commit();
    EXPECT_EQ(subs("1510"), QStringList { QStringLiteral("7:Alfa") });
    EXPECT_EQ(dmAllkMassOper, nullptr) << "made for the run and freed";
}

// A contract can be chosen only together with a replacement, and the caller gets both through
// reference parameters. The dialog just collects the choices; the rows are not deleted here.
TEST_F(SubAccountMove, TheDeletionDialogCollectsAReplacementAndAContract)
{
    sub("1500", 7, "Alfa");
    sub("1500", 8, "Beeta");
    companySql("DELETE FROM LEPING");
    companySql("INSERT INTO LEPING (LEPING_ID, NIMI) VALUES (41, 'Rendileping')");
    // Puts the real dialog behind the hook that the sub-account list calls, so the test enters it
    // the same way the list does.
    registers::InstallSubAccountDeletion();
    dm->trBaasAndmed.ensureStarted();

    // Makes a script that picks the row with the given key in a list and closes it with OK. The
    // selection is marked as confirmed first, because a list may ask back when its first row is
    // accepted without that.
    const auto chooseIn = [](const char *field, int key) {
        return [field, key](QDialog &d) {
            auto &list = dynamic_cast<TfmListTransBaas &>(d);
            ASSERT_TRUE(list.GetDataSet()->Locate(QLatin1String(field), key));
            list.SetSelectionConfirmed(true);
            list.btOk->click();
        };
    };
    // The first script drives the dialog itself, and the five after it serve the lists that its
    // clicks open, in click order: replacement 8, contract 41, a cancelled replacement, then 8 and
    // 41 again. Adding a click means adding an answer at the same place.
    boxes
        ->answerModal([&](QDialog &d) {
            auto &dialog = dynamic_cast<TfmAllkontoKustutamine &>(d);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Allkonto kustutamine"));
            EXPECT_EQ(dialog.lbdbAllkontoNr->text(), QStringLiteral("7"));
            EXPECT_FALSE(dialog.btOtsiLeping->isEnabled());
            dialog.btOtsiAsendusAllkonto->click();
            EXPECT_EQ(dialog._lbAsendusKood->text(), QStringLiteral("8"));
            EXPECT_EQ(dialog.btAsenda->text(), QStringLiteral("Asenda"));
            dialog.btOtsiLeping->click();
            EXPECT_EQ(dialog._lblAsendavLepingNimi->text(), QStringLiteral("Rendileping"));
            // Cancelling the replacement list takes back both choices.
            dialog.btOtsiAsendusAllkonto->click();
            // -1 stands for no choice. The contract is dropped along with the replacement, the
            // button returns from "Asenda" to "Kustuta", and the contract search is disabled
            // again.
            EXPECT_EQ(dialog.ReplacementNr, -1);
            EXPECT_EQ(dialog.ContractId, -1);
            EXPECT_EQ(dialog._lblAsendusNimi->text(), QStringLiteral("Määramata"));
            EXPECT_EQ(dialog._lblAsendavLepingNimi->text(), QStringLiteral("Määramata"));
            EXPECT_EQ(dialog.btAsenda->text(), QStringLiteral("Kustuta"));
            EXPECT_FALSE(dialog.btOtsiLeping->isEnabled());
            // Chosen again, and kept.
            dialog.btOtsiAsendusAllkonto->click();
            dialog.btOtsiLeping->click();
            dialog.btAsenda->click();
        })
        .answerModal(chooseIn("ALLKONTO_NR", 8))
        .answerModal(chooseIn("LEPING_ID", 41))
        .answerModal(ui::mrCancel)
        .answerModal(chooseIn("ALLKONTO_NR", 8))
        .answerModal(chooseIn("LEPING_ID", 41));
    // Start at 0, which is neither a chosen key nor the -1 for no choice, so the values checked
    // below must have been written by the dialog.
    int replacement = 0, contract = 0;
    QString replacementName, contractName;
    EXPECT_TRUE(registers::Links().AllkontoKustutamine(nullptr, false, QStringLiteral("Kaubad"),
        QStringLiteral("1500"), 7, QStringLiteral("Alfa"), &dm->trBaasAndmed, replacement, replacementName,
        contract, contractName));
    EXPECT_EQ(replacement, 8);
    EXPECT_EQ(replacementName, QStringLiteral("Beeta"));
    EXPECT_EQ(contract, 41);
    EXPECT_EQ(contractName, QStringLiteral("Rendileping"));

    // "Loobu": nothing is taken.
    boxes->answerModal(ui::mrCancel);
    EXPECT_FALSE(registers::Links().AllkontoKustutamine(nullptr, false, QStringLiteral("Kaubad"),
        QStringLiteral("1500"), 7, QStringLiteral("Alfa"), &dm->trBaasAndmed, replacement, replacementName,
        contract, contractName));
    // Ends the transaction started for the lists; nothing was changed in it that should be kept.
    dm->trBaasAndmed.Rollback();
}
