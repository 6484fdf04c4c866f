/*
 * Runs the changeover of a ledger from kroons to euros at 15.6466 kroons to the euro and reads the
 * resulting entries back from the company database. SetUp() writes the same small ledger before
 * each test, and the tests then call the finance module's steps: correction entries for the
 * balances before the day, conversion of the entries after it, and the mark on the company. The
 * expected sums follow from the fixed rate and rounding to whole cents. The other tests cover
 * narrowing by a filter, typed filter values and requests that must be refused without changing
 * the ledger.
 */
#include "tests/common/dbcore/finance/financesite.h"

#include "common/dbcore/finance.h"
#include "common/shell/helperfun.h"
#include "platform/db/dberror.h"

#include <cmath>

namespace
{

const QDate ChangeoverDay(2011, 1, 1);
using ChangeoverFilter = TFinanceModule::TChangeoverFilter;

// A small kroon ledger: sales on three customers' sub-accounts and a cash
// sale before the changeover, a corrected version that no longer counts, a
// kroon entry dated after the changeover and one already kept in euros.
class Changeover : public FinanceSuite
{
protected:
    // Ledger and parameters are written anew each time, because the tests change both;
    // RefusedRequests even deletes parameters from the common database.
    void SetUp() override
    {
        FinanceSuite::SetUp();
        // Lines go before the heads they point to by HEAD_ID.
        for (const char *table : { "KANDE_READ", "KANDE_HEAD" })
            companySql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // The ledger's own heads are numbered by hand below the generator's.
        companySql(QStringLiteral("ALTER SEQUENCE KAN_HEAD_ID_GEN RESTART WITH 100"));
        commonSql(QStringLiteral("DELETE FROM YLD_PARAMS WHERE KPLAAN_ID = 'FIN'"));
        // The gain and loss accounts take what rounding leaves over, and the cash account is the
        // one whose kroons are exchanged into euros. In this ledger the leftover is a loss each
        // time, so 8600 gets rows and 8500 none.
        setChartParam("KORR_YMARD_TULUKONTO", "8500");
        setChartParam("KORR_YMARD_KULUKONTO", "8600");
        setChartParam("SULARAHA_KONTO", "1000");

        for (const char *konto : { "1000", "1200", "3000", "8600" })
            companySql(QStringLiteral("UPDATE OR INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('%1', "
                                      "'Konto %1') MATCHING (KONTO_NR)")
                           .arg(QLatin1String(konto)));
        // One kroon is 0.0639 euros, so each of the three sub-accounts is 0.0039 above a whole
        // cent. Had they been summed as one account, 3 kroons would give 0.1917 and a different
        // correction; three equal balances show that each sub-account is rounded by itself.
        entry(1, "2010-02-01", "EEK", 0,
            { { "1200", 5, 1, 0 }, { "1200", 7, 1, 0 }, { "1200", 9, 1, 0 }, { "3000", 0, 0, 3 } });
        entry(2, "2010-03-01", "EEK", 0, { { "1000", 0, 250, 0 }, { "3000", 0, 0, 250 } });
        // State 1 keeps this version out of the balances. Its 999 kroons would be plain to see in
        // 1200/5 if it were counted.
        entry(3, "2010-03-05", "EEK", 1, { { "1200", 5, 999, 0 }, { "3000", 0, 0, 999 } });
        // 100 kroons are 6.39 euros, but each half of 50 is 3.1956 and rounds up to 3.20. The
        // credits come to 6.40, so the converted entry is a cent short on the debit side.
        entry(
            4, "2011-01-15", "EEK", 0, { { "1200", 5, 100, 0 }, { "3000", 0, 0, 50 }, { "3000", 0, 0, 50 } });
        entry(5, "2011-02-01", "EUR", 0, { { "1000", 0, 10, 0 }, { "3000", 0, 0, 10 } });
    }

    struct Line {
        const char *account;
        int subAccount; // 0: none
        double debit, credit;
    };

    // Writes one entry with its lines, past the module's own posting code. The head number serves
    // as entry number too, and both currency columns get the same code, so the amounts and
    // currency amounts are equal. PARITOLU is 1 here, which keeps these entries apart from the
    // corrections, which are selected by 6.
    void entry(int head, const char *date, const char *currency, int state, const std::vector<Line> &lines)
    {
        companySql(QStringLiteral(
            "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP, VAL_KOOD, "
            "PVAL_KOOD, PARITOLU) VALUES (%1, %1, 1, %2, '%3', '%4', '%4', 1)")
                       .arg(head)
                       .arg(state)
                       .arg(QLatin1String(date), QLatin1String(currency)));
        // State, date and number are repeated on each line, as the queries on KANDE_READ read them
        // there without joining the head. Each arg() fills the lowest marker still left, in every
        // place it occurs, so the calls must keep the order of the numbers.
        for (const Line &l : lines)
            companySql(QStringLiteral(
                "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, VAL_KOOD, "
                "PVAL_KOOD, D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL, STATE, KANDE_KUUP, KANDE_NR, "
                "VERSIOON) VALUES (GEN_ID(REA_ID_GEN, 1), %1, '%2', %3, '%4', '%4', %5, %6, %5, "
                "%6, %7, '%8', %1, 1)")
                           .arg(head)
                           .arg(QLatin1String(l.account))
                           .arg(l.subAccount ? QString::number(l.subAccount) : QStringLiteral("NULL"))
                           .arg(QLatin1String(currency))
                           .arg(l.debit)
                           .arg(l.credit)
                           .arg(state)
                           .arg(QLatin1String(date)));
    }

    // A null value only deletes the parameter, which is how a test makes it missing. Deleting
    // first also means that a second call replaces the value and adds no second row.
    static void setChartParam(const char *name, const char *value)
    {
        commonSql(QStringLiteral("DELETE FROM YLD_PARAMS WHERE PARAM_NAME = '%1' AND KPLAAN_ID = 'FIN'")
                      .arg(QLatin1String(name)));
        if (value)
            commonSql(QStringLiteral("INSERT INTO YLD_PARAMS (PARAM_NAME, KPLAAN_ID, PARAM_STR_VALUE) "
                                     "VALUES ('%1', 'FIN', '%2')")
                          .arg(QLatin1String(name), QLatin1String(value)));
    }

    // The rows of the balance correction entries: account, sub-account (0
    // for none), row currency, debit, credit and their currency amounts.
    QStringList correctionRows(TdmTolvarMainData &dm)
    {
        // Four decimals are shown because the corrections are fractions of a cent: with two,
        // 0.0039 would read as 0.00. The order is fixed by account, sub-account and currency, so
        // the list can be compared as a whole.
        QStringList lines;
        for (const QVariantList &r :
            rows(dm,
                QStringLiteral("SELECT R.KONTO_NR, COALESCE(R.ALLKONTO_NR, 0), R.VAL_KOOD, R.D_SUM, R.K_SUM, "
                               "R.D_SUM_VAL, R.K_SUM_VAL "
                               "FROM KANDE_READ R JOIN KANDE_HEAD H ON H.HEAD_ID = R.HEAD_ID "
                               "WHERE H.PARITOLU = 6 AND H.KANDE_KUUP = '2011-01-01' AND H.PVAL_KOOD = 'EUR' "
                               "ORDER BY R.KONTO_NR, 2, R.VAL_KOOD")))
            lines << QStringLiteral("%1/%2 %3 %4 %5 %6 %7")
                         .arg(r[0].toString().trimmed(), r[1].toString(), r[2].toString().trimmed())
                         .arg(r[3].toDouble(), 0, 'f', 4)
                         .arg(r[4].toDouble(), 0, 'f', 4)
                         .arg(r[5].toDouble(), 0, 'f', 4)
                         .arg(r[6].toDouble(), 0, 'f', 4);
        return lines;
    }

    // The euro balance of an account (and sub-account) after the
    // changeover, as a report in euros sums it: kroon rows at the fixed
    // rate, euro rows as they are.
    double euroBalance(TdmTolvarMainData &dm, const QString &account, int subAccount = -1)
    {
        QString sql
            = QStringLiteral("SELECT SUM(IIF(PVAL_KOOD = 'EEK', (D_SUM - K_SUM) / 15.6466, D_SUM - K_SUM)) "
                             "FROM KANDE_READ WHERE STATE = 0 AND KONTO_NR = '%1'")
                  .arg(account);
        // The default of -1 sums the whole account. Passing 0 would not find the lines without a
        // sub-account, since they hold NULL and a comparison with = does not match it.
        if (subAccount >= 0) sql += QStringLiteral(" AND ALLKONTO_NR = %1").arg(subAccount);
        return value(dm, sql).toDouble();
    }

    // The three steps in the order the tests rely on. An exception in either of the first two
    // leaves this method before the company is marked as done.
    void fullChangeover(TdmTolvarMainData &dm)
    {
        dm.Finance->MakeCurrencyChangeoverEntries(
            QStringLiteral("EEK"), QStringLiteral("EUR"), ChangeoverDay, {}, false, true);
        dm.Finance->ConvertFutureEntries(QStringLiteral("EEK"), QStringLiteral("EUR"), ChangeoverDay, {});
        dm.Finance->MarkChangeoverDone(QStringLiteral("EEK"), QStringLiteral("EUR"), ChangeoverDay);
    }
};

} // namespace

TEST_F(Changeover, TurnsAKroonLedgerIntoEurosWithRoundingEntries)
{
    auto dm = openCompany();
    // The till's 250 kroons are 15.9779 euros, taken out in kroons and put back as 15.98 in euros.
    // Account 3000 holds 253 kroons or 16.1696 euros, 0.0004 short of 16.17. Credits of 15.9779,
    // three times 0.0039 and 0.0004 make 15.99 against a debit of 15.98, which leaves 0.01 for the
    // loss account.
    fullChangeover(*dm);

    // One correction per balance with fractions of a cent, the till's
    // kroons exchanged into euros, the net on the rounding-loss account.
    EXPECT_EQ(correctionRows(*dm),
        QStringList({ QStringLiteral("1000/0 EEK 0.0000 15.9779 0.0000 250.0000"),
            QStringLiteral("1000/0 EUR 15.9800 0.0000 15.9800 0.0000"),
            QStringLiteral("1200/5 EUR 0.0000 0.0039 0.0000 0.0039"),
            QStringLiteral("1200/7 EUR 0.0000 0.0039 0.0000 0.0039"),
            QStringLiteral("1200/9 EUR 0.0000 0.0039 0.0000 0.0039"),
            QStringLiteral("3000/0 EUR 0.0000 0.0004 0.0000 0.0004"),
            QStringLiteral("8600/0 EUR 0.0100 0.0000 0.0100 0.0000") }));

    // Every balance is whole cents now, and the books still balance.
    const struct {
        const char *account;
        int subAccount;
        double euros;
    } balances[] = { { "1200", 7, 0.06 }, { "1200", 9, 0.06 }, { "1000", -1, 25.98 }, { "8600", -1, 0.02 } };
    // The till's 25.98 is the exchanged 15.98 and the 10 euros of February; the 0.02 on 8600 is a
    // cent from the corrections and a cent from the January entry. Corrections are kept to four
    // decimals, so a balance can miss the whole cent by a little: 1200/7 comes to 0.0600116, well
    // inside the tolerance.
    for (const auto &b : balances)
        EXPECT_NEAR(euroBalance(*dm, QLatin1String(b.account), b.subAccount), b.euros, 0.00005) << b.account;
    // 1200/5: 0.06 before, 6.39 from the converted January entry.
    EXPECT_NEAR(euroBalance(*dm, QStringLiteral("1200"), 5), 6.45, 0.00005);
    EXPECT_NEAR(
        value(*dm,
            QStringLiteral("SELECT SUM(IIF(PVAL_KOOD = 'EEK', (D_SUM - K_SUM) / 15.6466, D_SUM - K_SUM)) "
                           "FROM KANDE_READ WHERE STATE = 0"))
            .toDouble(),
        0.0, 0.00005);

    // The January kroon entry is in euros, a cent of rounding on the loss
    // account keeps it balanced; the February euro entry is untouched.
    EXPECT_EQ(rows(*dm,
                  QStringLiteral("SELECT KONTO_NR, D_SUM, K_SUM, VAL_KOOD, PVAL_KOOD FROM KANDE_READ "
                                 "WHERE HEAD_ID = 4 ORDER BY KONTO_NR, D_SUM")),
        (QList<QVariantList> {
            { QStringLiteral("1200"), 6.39, 0.0, QStringLiteral("EUR"), QStringLiteral("EUR") },
            { QStringLiteral("3000"), 0.0, 3.2, QStringLiteral("EUR"), QStringLiteral("EUR") },
            { QStringLiteral("3000"), 0.0, 3.2, QStringLiteral("EUR"), QStringLiteral("EUR") },
            { QStringLiteral("8600"), 0.01, 0.0, QStringLiteral("EUR"), QStringLiteral("EUR") } }));
    // The head must change with its lines; a euro entry under a kroon head would be divided by the
    // rate a second time in a report that goes by the head.
    EXPECT_EQ(value(*dm, QStringLiteral("SELECT PVAL_KOOD FROM KANDE_HEAD WHERE HEAD_ID = 4")).toString(),
        QStringLiteral("EUR"));
    EXPECT_EQ(
        value(*dm, QStringLiteral("SELECT SUM(D_SUM) FROM KANDE_READ WHERE HEAD_ID = 5")).toDouble(), 10.0);

    // The mark is kept in the common database, on the company's row in FIRMAD, so it is read
    // through dbMainData and not through the company connection.
    EXPECT_FALSE(testsupport::selectRows(dm->dbMainData,
        QStringLiteral(
            "SELECT EUR_KONV_TEHTUD FROM FIRMAD WHERE FIR_KOOD = 'FIN' AND EUR_KONV_TEHTUD IS NOT NULL"))
                     .isEmpty());

    // Running it again finds nothing left to do.
    const QStringList once = correctionRows(*dm);
    // The earlier corrections are not deleted first, so a second set would show up as extra rows.
    // Four lines on head 4 are its original three and the one rounding line.
    fullChangeover(*dm);
    EXPECT_EQ(correctionRows(*dm), once);
    EXPECT_EQ(value(*dm, QStringLiteral("SELECT COUNT(*) FROM KANDE_READ WHERE HEAD_ID = 4")).toInt(), 4);
}

TEST_F(Changeover, FilterAndDeletingEarlierCorrections)
{
    auto dm = openCompany();
    // Makes the full set of corrections, so that the filtered calls below have earlier ones to
    // delete.
    dm->Finance->MakeCurrencyChangeoverEntries(
        QStringLiteral("EEK"), QStringLiteral("EUR"), ChangeoverDay, {}, false, true);

    ChangeoverFilter one;
    // Filter values are text as typed into a window; the blanks around the account number must not
    // keep it from matching.
    one.Account = QStringLiteral(" 1200 ");
    one.SubAccount = QStringLiteral("7");
    dm->Finance->MakeCurrencyChangeoverEntries(
        QStringLiteral("EEK"), QStringLiteral("EUR"), ChangeoverDay, one, true, true);
    // The rows that the first run made for the other balances are gone too, since the deletion
    // takes more than the filtered balance. The loss account now carries 0.0039, the counterpart
    // of this single correction, and is not itself rounded to a cent.
    EXPECT_EQ(correctionRows(*dm),
        QStringList({ QStringLiteral("1200/7 EUR 0.0000 0.0039 0.0000 0.0039"),
            QStringLiteral("8600/0 EUR 0.0039 0.0000 0.0039 0.0000") }));

    // Delete only: nothing of that balance is left.
    dm->Finance->MakeCurrencyChangeoverEntries(
        QStringLiteral("EEK"), QStringLiteral("EUR"), ChangeoverDay, one, true, false);
    EXPECT_TRUE(correctionRows(*dm).isEmpty());
}

TEST_F(Changeover, TypedFilterValuesNeverBecomeStatementText)
{
    auto dm = openCompany();
    ChangeoverFilter quoted;
    // The whole text is looked up as an account number, and no account has that name, so no
    // correction is made. Read as part of the statement, the OR would have matched every line.
    quoted.Account = QStringLiteral("1200' OR '1'='1");
    dm->Finance->MakeCurrencyChangeoverEntries(
        QStringLiteral("EEK"), QStringLiteral("EUR"), ChangeoverDay, quoted, false, true);
    EXPECT_TRUE(correctionRows(*dm).isEmpty());

    // A number field with anything but a whole number stops before the
    // database is asked anything.
    for (const QString &typed :
        { QStringLiteral("7; DELETE FROM KANDE_READ"), QStringLiteral("1.5"), QStringLiteral("x") }) {
        ChangeoverFilter f;
        f.SubAccount = typed;
        // Earlier corrections are to be deleted in this call, so the refusal has to come before
        // the deletion as well as before the new entries.
        EXPECT_THROW(dm->Finance->MakeCurrencyChangeoverEntries(
                         QStringLiteral("EEK"), QStringLiteral("EUR"), ChangeoverDay, f, true, true),
            EAppError);
        // The contract is tried on the other operation, so both filter fields and both methods are
        // covered.
        ChangeoverFilter g;
        g.ContractId = typed;
        EXPECT_THROW(
            dm->Finance->ConvertFutureEntries(QStringLiteral("EEK"), QStringLiteral("EUR"), ChangeoverDay, g),
            EAppError);
    }
    // 13 is the number of lines SetUp() writes, 4 + 2 + 2 + 3 + 2: nothing was deleted and no
    // rounding line was added.
    EXPECT_EQ(value(*dm, QStringLiteral("SELECT COUNT(*) FROM KANDE_READ")).toInt(), 13);
    EXPECT_EQ(value(*dm, QStringLiteral("SELECT PVAL_KOOD FROM KANDE_HEAD WHERE HEAD_ID = 4")).toString(),
        QStringLiteral("EEK"));
}

TEST_F(Changeover, RefusedRequests)
{
    auto dm = openCompany();
    // Returns the text of the refusal, or empty text if the request went through, which then fails
    // the comparison. Only EAppError is caught; a database error would end the test as an
    // unexpected exception.
    const auto message = [&](const std::function<void()> &run) {
        try {
            run();
        } catch (const EAppError &e) {
            return e.message();
        }
        return QString();
    };
    const QString onlyEekEur = QStringLiteral("Ainult EEK->EUR on toetatud");
    EXPECT_EQ(message([&] {
        dm->Finance->CheckChangeoverArgs(QStringLiteral("EEK"), QStringLiteral("USD"), ChangeoverDay);
    }),
        onlyEekEur);
    EXPECT_EQ(message([&] {
        dm->Finance->MarkChangeoverDone(QStringLiteral("USD"), QStringLiteral("EUR"), ChangeoverDay);
    }),
        onlyEekEur);
    EXPECT_EQ(message([&] {
        // Even one day off is refused: the day is tied to the currency pair and is not the
        // caller's choice.
        dm->Finance->ConvertFutureEntries(
            QStringLiteral("EEK"), QStringLiteral("EUR"), QDate(2011, 1, 2), {});
    }),
        QStringLiteral("EEK->EUR ülemineku kuupäev on 1.1.2011"));

    // Deleted after the company was opened, so the operations cannot rely on values read at
    // opening. Both need the loss account, as either may have a remainder to book.
    setChartParam("KORR_YMARD_KULUKONTO", nullptr);
    const QString noLossAccount = QStringLiteral("Parameeter KORR_YMARD_KULUKONTO väärtustamata");
    EXPECT_EQ(message([&] {
        dm->Finance->MakeCurrencyChangeoverEntries(
            QStringLiteral("EEK"), QStringLiteral("EUR"), ChangeoverDay, {}, false, true);
    }),
        noLossAccount);
    EXPECT_EQ(message([&] {
        dm->Finance->ConvertFutureEntries(QStringLiteral("EEK"), QStringLiteral("EUR"), ChangeoverDay, {});
    }),
        noLossAccount);
    setChartParam("KORR_YMARD_TULUKONTO", nullptr);
    // With both parameters missing the gain account is the one named, so it is checked before the
    // loss account.
    EXPECT_EQ(message([&] {
        dm->Finance->ConvertFutureEntries(QStringLiteral("EEK"), QStringLiteral("EUR"), ChangeoverDay, {});
    }),
        QStringLiteral("Parameeter KORR_YMARD_TULUKONTO väärtustamata"));
    // The one euro head is the February entry from SetUp(): the refused calls left neither a
    // correction entry nor a converted January entry behind.
    EXPECT_EQ(
        value(*dm, QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE PVAL_KOOD = 'EUR'")).toInt(), 1);
}
