/*
 * Runs the interim calculation of leasing contracts against real company databases and reads back
 * what it left in INTR_VP_KANDED and INTR_VP_SESS. Each test first defines account lists as
 * parameters, of the company or of its chart, then opens a module and calls Finance with a
 * contract number, where 0 stands for all valid contracts. The rows written are compared as short
 * texts, and refusals by the message of the EAppError. The installation is shared between tests,
 * so SetUp clears the tables and parameters the runs depend on.
 */
#include "tests/common/dbcore/finance/financesite.h"

#include "common/dbcore/finance.h"
#include "common/shell/helperfun.h"

namespace
{

// Leasing contracts of FIN valid on 31.3.2021: 1 (class 1), 2 (class 2),
// 3 (class 1, cancelled on that day); 4 was cancelled the day before, 5 is
// not valid (state 1).
class Interim : public FinanceSuite
{
protected:
    void SetUp() override
    {
        FinanceSuite::SetUp();
        // Parameters go as well as rows: a list left by an earlier test would make a run succeed
        // where the test expects none to be defined.
        for (const char *table : { "INTR_VP_KANDED", "INTR_VP_SESS", "LEPING_ISE", "SETUP_PARAMS" })
            companySql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        commonSql(QStringLiteral("DELETE FROM YLD_PARAMS WHERE PARAM_NAME LIKE 'VAHEPUNKTI%'"));
        // Each text is pasted whole into VALUES: contract, class, state, start and end. The ends
        // of 3 and 4 lie on either side of the limit: the run's day itself still counts, the day
        // before does not.
        const char *contracts[] = { "1, 1, 0, '2020-01-01', NULL", "2, 2, 0, '2020-01-01', NULL",
            "3, 1, 0, '2020-01-01', '2021-03-31'", "4, 1, 0, '2020-01-01', '2021-03-30'",
            "5, 2, 1, '2020-01-01', NULL" };
        for (const char *c : contracts)
            companySql(QStringLiteral(
                "INSERT INTO LEPING_ISE (LEPING_ID, LEPINGU_KLASS, STATE, JOUST_KUUP, TYHIST_KUUP) "
                "VALUES (%1)")
                           .arg(QLatin1String(c)));
    }

    static void companyParam(const char *name, const char *value)
    {
        // The value is pasted between quotes, so it must not contain an apostrophe.
        companySql(
            QStringLiteral("INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_STR_VALUE) VALUES ('%1', '%2')")
                .arg(QLatin1String(name), QLatin1String(value)));
    }
    static void chartParam(const char *name, const char *value)
    {
        // The row belongs to chart FIN, not to a company; it takes effect where the company has no
        // parameter of the same name.
        commonSql(QStringLiteral(
            "INSERT INTO YLD_PARAMS (PARAM_NAME, KPLAAN_ID, PARAM_STR_VALUE) VALUES ('%1', 'FIN', '%2')")
                      .arg(QLatin1String(name), QLatin1String(value)));
    }
    // What the procedure was asked: contract, kind, name, value, extra.
    QStringList calls(TdmTolvarMainData &dm)
    {
        // Ordering by the entry's id gives the order in which the run made its calls. For example
        // "1/1 2010=8010 X 10" is contract 1, kind 1, account 2010 with value 8010, extra X,
        // TEE_KANNE 1 and AINULT_ARVUTA 0; a missing extra shows as "-".
        QStringList found;
        for (const QVariantList &r : rows(dm,
                 QStringLiteral("SELECT LEPING_ID, LIIK, ARV_NIMI, ARV_VAARTUS, LISATEKST, "
                                "TEE_KANNE, AINULT_ARVUTA FROM INTR_VP_KANDED "
                                "ORDER BY INTR_VP_KANDED_ID")))
            found << QStringLiteral("%1/%2 %3=%4 %5 %6%7")
                         .arg(r[0].toInt())
                         .arg(r[1].toInt())
                         .arg(r[2].toString(), r[3].toString(),
                             r[4].isValid() ? r[4].toString() : QStringLiteral("-"))
                         .arg(r[5].toInt())
                         .arg(r[6].toInt());
        return found;
    }
    QString message(const std::function<void()> &run)
    {
        // A run that raises nothing gives an empty text, so comparing with an expected message
        // fails then. Exceptions of other types pass through and fail the test by themselves.
        try {
            run();
        } catch (const EAppError &e) {
            return e.message();
        }
        return QString();
    }
};

const QDate Day(2021, 3, 31);

} // namespace

TEST_F(Interim, CalculationAccountLists)
{
    auto dm = openCompany();
    // Entries end with ";" and their parts are separated by ":", which the list turns into "=".
    // Blank text means no list, while a lone ";" is an entry without accounts and thus an error.
    // One bad entry spoils the whole list, as in "2010:8010;:8011".
    const struct {
        const char *value;
        QStringList entries; // empty and not error: no list
        bool error;
    } cases[] = {
        { "2010:8010;2011:8011;", { QStringLiteral("2010=8010"), QStringLiteral("2011=8011") }, false },
        { "2010:8010:X", { QStringLiteral("2010=8010=X") }, false },
        { "  ", {}, false },
        { ";", {}, true },
        { "2010", {}, true },
        { "2010:", {}, true },
        { "2010:8010;:8011", {}, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        // The module stays open over the cases, so the parameter must be read anew at each call;
        // the old row goes first to leave just one value.
        companySql(QStringLiteral("DELETE FROM SETUP_PARAMS"));
        companyParam("VAHEPUNKTI_KONTOD_D", c.value);
        if (c.error) {
            EXPECT_EQ(
                message([&] { dm->Finance->GetCalcAccountList(QStringLiteral("VAHEPUNKTI_KONTOD_D")); }),
                QStringLiteral("Viga arvutuskontode kirjelduses 'VAHEPUNKTI_KONTOD_D'"));
            continue;
        }
        const auto list = dm->Finance->GetCalcAccountList(QStringLiteral("VAHEPUNKTI_KONTOD_D"));
        // No list is a null pointer, not an empty list. The other branch turns an unexpected null
        // into an empty list, so the comparison fails instead of crashing.
        if (c.entries.isEmpty())
            EXPECT_EQ(list, nullptr);
        else
            EXPECT_EQ(list ? *list : QStringList(), c.entries);
    }
}

TEST_F(Interim, RunForAllValidContractsAndTheirClasses)
{
    // The D list serves contracts of class 1 and the K list those of class 2. The extra X is given
    // only in the D list.
    chartParam("VAHEPUNKTI_KONTOD_D", "2010:8010:X");
    chartParam("VAHEPUNKTI_KONTOD_K", "2020:8020;2021:8021");
    auto dm = openCompany();
    ASSERT_TRUE(dm->HasContracts);
    dm->Finance->MakeLeasingInterimSessions(0, true, Day, false);
    // Contract 2 has two entries because the K list has two pairs. Contracts 4 and 5 are missing,
    // as they are not valid on the day.
    EXPECT_EQ(calls(*dm),
        QStringList({ QStringLiteral("1/1 2010=8010 X 10"), QStringLiteral("2/2 2020=8020 - 10"),
            QStringLiteral("2/2 2021=8021 - 10"), QStringLiteral("3/1 2010=8010 X 10") }));

    // The date's session is stored once and joined by the next run.
    EXPECT_EQ(value(*dm, QStringLiteral("SELECT COUNT(*) FROM INTR_VP_SESS")).toInt(), 1);
    // This run is for contract 2 alone, yet it takes the session already stored for the date:
    // there is still one session row, and the old and new entries carry the same id.
    dm->Finance->MakeLeasingInterimSessions(2, true, Day, false);
    EXPECT_EQ(value(*dm, QStringLiteral("SELECT COUNT(*) FROM INTR_VP_SESS")).toInt(), 1);
    EXPECT_EQ(
        value(*dm, QStringLiteral("SELECT COUNT(DISTINCT INTR_VP_SESS_ID) FROM INTR_VP_KANDED")).toInt(), 1);
}

TEST_F(Interim, OneContractAndTheListsThatExist)
{
    // A blank company parameter hides the chart's list.
    chartParam("VAHEPUNKTI_KONTOD_D", "2010:8010");
    companyParam("VAHEPUNKTI_KONTOD_D", " ");
    // Unlike the D list, this one is set for the company itself and is not blank, so it is used.
    companyParam("VAHEPUNKTI_KONTOD_K", "2020:8020");
    auto dm = openCompany();
    dm->Finance->MakeLeasingInterimSessions(1, true, Day, false);
    EXPECT_TRUE(calls(*dm).isEmpty()); // contract 1 is of class 1: only the K list is defined
    // A single contract's run stores no session row, but numbers its entries.
    dm->Finance->MakeLeasingInterimSessions(2, true, Day, false);
    EXPECT_EQ(calls(*dm), QStringList { QStringLiteral("2/2 2020=8020 - 10") });
    EXPECT_EQ(value(*dm, QStringLiteral("SELECT COUNT(*) FROM INTR_VP_SESS")).toInt(), 0);
    EXPECT_GT(value(*dm, QStringLiteral("SELECT INTR_VP_SESS_ID FROM INTR_VP_KANDED")).toInt(), 0);

    // Contract 4 ended on 30.3.2021, one day too early, so naming it directly does not get round
    // the date check.
    EXPECT_EQ(message([&] { dm->Finance->MakeLeasingInterimSessions(4, true, Day, false); }),
        QStringLiteral("Ei leidnud ühtegi kehtivat lepingut"));
}

TEST_F(Interim, NothingDefinedLockedPeriodsAndFailures)
{
    auto dm = openCompany();
    // The second argument decides what missing lists mean: with true the run is refused with a
    // message, with false it ends quietly.
    EXPECT_EQ(message([&] { dm->Finance->MakeLeasingInterimSessions(0, true, Day, false); }),
        QStringLiteral("Arvutuskontod kirjeldamata"));
    EXPECT_NO_THROW(dm->Finance->MakeLeasingInterimSessions(0, false, Day, false));

    // The lock date equals the run's day, which shows that the locked period includes its last
    // day.
    dm->ModuleLockDates[0] = Day;
    EXPECT_EQ(message([&] { dm->Finance->MakeLeasingInterimSessions(0, true, Day, false); }),
        QStringLiteral("Periood kuni 31.03.2021 on lukustatud!"));
    // A null date lifts the lock; otherwise the runs below would be refused for it.
    dm->ModuleLockDates[0] = QDate();

    // A failing call stops the run: nothing of it stays, not even the session.
    chartParam("VAHEPUNKTI_KONTOD_D", "2010:8010");
    chartParam("VAHEPUNKTI_KONTOD_K", "2020:8020");
    // Contract 3 moves to class 2, so both lists are used: one entry for contract 1 and one each
    // for 2 and 3, which makes the 3 counted below.
    companySql(QStringLiteral("UPDATE LEPING_ISE SET LEPINGU_KLASS = 2 WHERE LEPING_ID = 3"));
    dm->Finance->MakeLeasingInterimSessions(0, true, Day, true); // mode true: no session
    EXPECT_EQ(value(*dm, QStringLiteral("SELECT COUNT(*) FROM INTR_VP_KANDED WHERE INTR_VP_SESS_ID IS NULL"))
                  .toInt(),
        3);
    // The module is closed around each ALTER TABLE, so that its connection does not hold the table
    // while it is changed.
    dm.reset();
    // The entries of the run above must go, or the final count of 0 would say nothing about the
    // failing run.
    companySql(QStringLiteral("DELETE FROM INTR_VP_KANDED"));
    // Contract 3 comes last in the run, so the entries of 1 and 2 are already written when the
    // constraint rejects it; they have to be rolled back too.
    companySql(QStringLiteral("ALTER TABLE INTR_VP_KANDED ADD CONSTRAINT CHK_TEST CHECK (LEPING_ID <> 3)"));
    dm = openCompany();
    EXPECT_ANY_THROW(dm->Finance->MakeLeasingInterimSessions(0, true, Day, false));
    dm.reset();
    // The database is shared, so the constraint would break later tests that make entries for
    // contract 3.
    companySql(QStringLiteral("ALTER TABLE INTR_VP_KANDED DROP CONSTRAINT CHK_TEST"));
    dm = openCompany();
    EXPECT_EQ(value(*dm, QStringLiteral("SELECT COUNT(*) FROM INTR_VP_KANDED")).toInt(), 0);
    EXPECT_EQ(value(*dm, QStringLiteral("SELECT COUNT(*) FROM INTR_VP_SESS")).toInt(), 0);
}

TEST_F(Interim, WithoutContractTableTheGivenContractIsTheOnlyOne)
{
    // The second argument sends the statement to PLAIN's database; companyParam has no such
    // choice.
    companySql(QStringLiteral(
                   "INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_STR_VALUE) VALUES ('VAHEPUNKTI_KONTOD_D', "
                   "'2010:8010')"),
        QStringLiteral("plain.fdb"));
    auto dm = openCompany(QStringLiteral("PLAIN"));
    ASSERT_FALSE(dm->HasContracts);
    // Without a table there is nothing to list, so 0 cannot stand for all contracts and a number
    // is required.
    EXPECT_EQ(message([&] { dm->Finance->MakeLeasingInterimSessions(0, true, Day, false); }),
        QStringLiteral("Leping määramata"));
    // Contract 7 is stored nowhere: the number is taken as given, and the entry gets kind 1 from
    // the D list.
    dm->Finance->MakeLeasingInterimSessions(7, true, Day, false);
    EXPECT_EQ(value(*dm, QStringLiteral("SELECT LEPING_ID || '/' || LIIK FROM INTR_VP_KANDED")).toString(),
        QStringLiteral("7/1"));
}
