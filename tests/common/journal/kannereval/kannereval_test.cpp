/*
 * Runs ValKorrKanded, which revalues foreign currency balances, on three small companies and
 * checks its outcome, the entry it makes and its log row. RevalCommon holds the rates and the gain
 * and loss accounts, RevalSeed the booked balances, and the expected amounts follow from the two
 * together. A successful run leaves its entry open in the module, so the test reads it through k
 * and then drops it with CancelKanne. When a run makes no entry or stops early, the tests look at
 * the committed log and at the number of entries instead.
 */
#include "common/journal/kanne.h"
#include "common/shell/conversions.h"
#include "tests/support/installation/companysuite.h"

#include <QStringList>

namespace
{

// Rates of the common database: one dollar is 0.95 euro at the end of 2024
// and 0.85 a month later; the pound has none.
QStringList RevalCommon()
{
    // KONTO_KORR names for each chart and account where a loss (VAL_KULU) and a gain (VAL_TULU)
    // go, in chart EE 8600 and 8500. Chart RV3 has no such rows at all, and chart EE has none for
    // account 1999; the test of missing accounts depends on both gaps.
    return {
        "INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'euro')",
        "INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('USD', 'dollar')",
        "INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('GBP', 'nael')",
        "INSERT INTO VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K, KURSS_J) VALUES ('USD', '2024-12-31', 0.95, 1)",
        "INSERT INTO VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K, KURSS_J) VALUES ('USD', '2025-01-31', 0.85, 1)",
        "INSERT INTO KPLAAN_TYYP (KPLAAN_ID, KPLAAN_NIMI, KPLAAN_LIIK_R) VALUES ('RV2', 'Teine', 0)",
        "INSERT INTO KPLAAN_TYYP (KPLAAN_ID, KPLAAN_NIMI, KPLAAN_LIIK_R) VALUES ('RV3', 'Kolmas', 0)",
        "INSERT INTO KONTO_KORR (KPLAAN_ID, KONTO_NR, VAL_KULU, VAL_TULU) VALUES ('EE', '1510', '8600', "
        "'8500')",
        "INSERT INTO KONTO_KORR (KPLAAN_ID, KONTO_NR, VAL_KULU, VAL_TULU) VALUES ('EE', '1520', '8600', "
        "'8500')",
        "INSERT INTO KONTO_KORR (KPLAAN_ID, KONTO_NR, VAL_KULU, VAL_TULU) VALUES ('EE', '1530', '8600', "
        "'8500')",
        "INSERT INTO KONTO_KORR (KPLAAN_ID, KONTO_NR, VAL_KULU, VAL_TULU) VALUES ('EE', '1540', '8600', "
        "'8500')",
        // Two accounts of the second chart share a gain account that the
        // company's chart does not have.
        "INSERT INTO KONTO_KORR (KPLAAN_ID, KONTO_NR, VAL_KULU, VAL_TULU) VALUES ('RV2', '1510', '8600', "
        "'8599')",
        "INSERT INTO KONTO_KORR (KPLAAN_ID, KONTO_NR, VAL_KULU, VAL_TULU) VALUES ('RV2', '1520', '8600', "
        "'8599')",
    };
}

// Builds the insert of one entry row under head 1001. Only the debit columns are filled, so a
// credit balance is written as a negative debit, like the -100 on 1520. State 0 is a valid row.
QString ReadRow(int id, const char *konto, const char *ak, const char *val, const char *dVal, const char *d,
    const char *kuup = "2024-12-01", int state = 0)
{
    // The sub-account, currency and amounts go in as bare SQL, so a caller can pass NULL, and a
    // currency has to bring its own quotes. Account and date are quoted here. All values go to one
    // arg() call, which fills the places in a single pass.
    return QStringLiteral(
        "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, VAL_KOOD, PVAL_KOOD, "
        "D_SUM_VAL, D_SUM, K_SUM_VAL, K_SUM, STATE, KANDE_KUUP) VALUES (%1, 1001, '%2', %3, %4, "
        "'EUR', %5, %6, 0, 0, %7, '%8')")
        .arg(QString::number(1000 + id), QLatin1String(konto), QLatin1String(ak), QLatin1String(val),
            QLatin1String(dVal), QLatin1String(d), QString::number(state), QLatin1String(kuup));
}

// The balances: 1510/1 is 1000 dollars booked at 900 euros beside rows that
// must not count (euros, no currency, after the end date, not valid);
// 1510/2 is 200 dollars at 200; 1520 and 1530 are already right (1530 off by
// less than a cent); 1540 is in pounds.
QStringList RevalSeed()
{
    // Of the five rows on 1510/1 just the first may count: 1000 dollars at 0.95 are 950 euros
    // against 900 booked, a gain of 50. Each other row would shift that figure if it slipped in;
    // the 300 without currency, for one, would turn the gain into a loss of 250.
    return {
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1510', 'Arveldusarve USD', 0)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1520', 'Võlad USD', 0)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1530', 'Deposiit USD', 0)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1540', 'Arveldusarve GBP', 0)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('8500', 'Kursikasum', 0)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('8600', 'Kursikahjum', 0)",
        "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP) VALUES (1001, 1, 1, 0, "
        "'2024-12-01')",
        ReadRow(1, "1510", "1", "'USD'", "1000", "900"),
        ReadRow(2, "1510", "1", "'EUR'", "500", "500"),
        ReadRow(3, "1510", "1", "NULL", "0", "300"),
        ReadRow(4, "1510", "1", "'USD'", "100", "80", "2025-01-15"),
        ReadRow(5, "1510", "1", "'USD'", "100", "80", "2024-12-01", 1),
        ReadRow(6, "1510", "2", "'USD'", "200", "200"),
        ReadRow(7, "1520", "NULL", "'USD'", "-100", "-95"),
        ReadRow(8, "1530", "NULL", "'USD'", "10.001", "9.50"),
        ReadRow(9, "1540", "NULL", "'GBP'", "100", "110"),
    };
}

// Fixture with the three companies, a fresh module for the open one, and readers that turn the
// entry and the log into values that are easy to compare.
class KanneReval : public companytest::CompanySuite<KanneReval>
{
public:
    static void makeCompanies()
    {
        // Rates and charts belong to the common database that the companies share, so they are
        // added once and not in a company's seed.
        for (const QString &sql : RevalCommon())
            commonSql(sql);
        addCompany({ .code = QStringLiteral("KRV"),
            .file = QStringLiteral("krv.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .seed = RevalSeed() });
        // Has account 8600 but not 8599, the gain account that chart RV2 names for both 1510 and
        // 1520.
        addCompany({ .code = QStringLiteral("KRV2"),
            .file = QStringLiteral("krv2.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'RV2'"),
            .seed = { "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1510', 'USD', 0)",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1520', 'USD', 0)",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('8600', 'Kahjum', 0)" } });
        // Needs no seed: its chart has no revaluation accounts, so the run ends before any balance
        // matters.
        addCompany({ .code = QStringLiteral("KRV3"),
            .file = QStringLiteral("krv3.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'RV3'") });
    }

protected:
    void opened() override { k = std::make_unique<TdmKanne>(*dm); }
    void closing() override { k.reset(); }

    // One row of the entry in comparable form: account, currency, sub-account, then debit and
    // credit in euros and in the row's currency.
    struct Rida {
        QString konto;
        QString val;
        QVariant ak;
        double d, k, dVal, kVal;
        // Amounts are compared exactly, with no tolerance, so a result that was not rounded to the
        // cent would fail.
        bool operator==(const Rida &) const = default;
    };
    // Lets the test framework print the rows in words when a comparison fails.
    friend std::ostream &operator<<(std::ostream &os, const Rida &r)
    {
        return os << r.konto.toStdString() << '/' << r.ak.toString().toStdString() << ' '
                  << r.val.toStdString() << " D " << r.d << " K " << r.k << " DV " << r.dVal << " KV "
                  << r.kVal;
    }
    // Reads the module's open entry rows in their order, with NULL amounts as 0 but a NULL
    // sub-account kept as an empty QVariant. It moves the cursor of quKandeRead to the end. The
    // name hides the base class's rows(sql), which lastLog() needs; the using-declaration further
    // down brings that one back.
    std::vector<Rida> rows() const
    {
        std::vector<Rida> out;
        auto num = [this](const char *f) {
            const db::Field *x = k->quKandeRead.FieldByName(QLatin1String(f));
            return x->IsNull() ? 0.0 : x->AsFloat();
        };
        for (k->quKandeRead.First(); !k->quKandeRead.Eof(); k->quKandeRead.Next()) {
            const db::Field *ak = k->quKandeRead.FieldByName(QStringLiteral("ALLKONTO_NR"));
            out.push_back({ k->quKandeRead.FieldByName(QStringLiteral("KONTO_NR"))->AsString().trimmed(),
                k->quKandeRead.FieldByName(QStringLiteral("VAL_KOOD"))->AsString().trimmed(),
                ak->IsNull() ? QVariant() : QVariant(ak->AsInteger()), num("D_SUM"), num("K_SUM"),
                num("D_SUM_VAL"), num("K_SUM_VAL") });
        }
        return out;
    }
    QString head(const char *field) const
    {
        return k->quKandeHead.FieldByName(QLatin1String(field))->AsString().trimmed();
    }
    // The newest log row as committed: KIRJELDUS, KONTO_NR, TEHTUD_KANNE.
    QVariantList lastLog() const
    {
        const auto r = rows(QStringLiteral(
            "SELECT FIRST 1 KIRJELDUS, KONTO_NR, TEHTUD_KANNE FROM KORR_LOG ORDER BY KORR_LOG_ID DESC"));
        return r.isEmpty() ? QVariantList() : r.first();
    }
    // Counts the heads whose PARITOLU is 2, the value a revaluation entry carries. Tests compare
    // the count before and after, so entries already in the database do no harm.
    int revalEntries() const
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE PARITOLU = 2")).toInt();
    }
    using CompanySuite::rows;

    std::unique_ptr<TdmKanne> k;
    // Starts with a leftover text on purpose: a run must empty the list itself, or the checks for
    // an empty or exact list fail.
    QStringList problems { QStringLiteral("from an earlier run") };
};

TEST_F(KanneReval, ForeignBalanceIsRevaluedAgainstGainOrLoss)
{
    struct Case {
        const char *rateDate;
        QDate date;
        std::vector<Rida> expected;
    };
    // The account row carries only euros, since the 1000 dollars stay the same and just their
    // value changes. At 0.95 they are worth 950, 50 above the booked 900: debit 1510, credit gain
    // 8500. At 0.85 they are worth 850, 50 below: credit 1510, debit loss 8600.
    const Case cases[] = {
        { "31.12.2024", QDate(2024, 12, 31),
            { { "1510", "USD", 1, 50, 0, 0, 0 }, { "8500", "EUR", QVariant(), 0, 50, 0, 50 } } },
        { "31.01.2025", QDate(2025, 1, 31),
            { { "1510", "USD", 1, 0, 50, 0, 0 }, { "8600", "EUR", QVariant(), 50, 0, 50, 0 } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rateDate);
        const int before = revalEntries();
        // The second date limits the rows and stays at the end of 2024 in both cases. In the
        // January case the row of 15 January would otherwise count: 1100 dollars at 0.85 are 935
        // against 980, a loss of 45 and not 50.
        ASSERT_EQ(k->ValKorrKanded(QLatin1String(c.rateDate), QStringLiteral("31.12.2024"), problems,
                      QString(), QStringLiteral(" 1 "), QStringLiteral("1510 ")),
            TdmKanne::vkKorras);
        EXPECT_TRUE(problems.isEmpty());
        EXPECT_EQ(rows(), c.expected);
        EXPECT_EQ(head("KANDE_KUUP"), head("DOK_KUUP"));
        EXPECT_EQ(k->quKandeHead.FieldByName(QStringLiteral("KANDE_KUUP"))->AsDate(), c.date);
        EXPECT_EQ(head("DOK_TYYP"), QStringLiteral("MEM"));
        EXPECT_EQ(head("DOK_TEG_NIMI"), QStringLiteral("Raamatupidamisõiend"));
        EXPECT_EQ(head("PARITOLU"), QStringLiteral("2"));
        EXPECT_EQ(
            head("KANDE_SELGITUS"), QStringLiteral("Valuuta korrektsioonkanne  Konto: 1510  Allkonto: 1"));
        // The log row waits, posted, for the user's decision on the entry.
        ASSERT_TRUE(k->quKorrLog.Active());
        EXPECT_EQ(
            k->quKorrLog.FieldByName(QStringLiteral("KIRJELDUS"))->AsString(), QStringLiteral("Korras"));
        EXPECT_EQ(k->quKorrLog.FieldByName(QStringLiteral("TEHTUD_KANNE"))->AsInteger(),
            k->quKandeHead.FieldByName(QStringLiteral("KANDE_NR"))->AsInteger());
        // The log keeps the account and sub-account as they were typed, blanks included, while the
        // entry's description above has them trimmed.
        EXPECT_EQ(k->quKorrLog.FieldByName(QStringLiteral("KONTO_NR"))->AsString(), QStringLiteral("1510 "));
        EXPECT_EQ(k->quKorrLog.FieldByName(QStringLiteral("ALLKONTO_NR"))->AsString(), QStringLiteral(" 1 "));
        // Drops the entry that is still open, so the next case starts without one and the count of
        // entries stays as it was.
        k->CancelKanne(true);
        EXPECT_EQ(revalEntries(), before);
    }
}

TEST_F(KanneReval, SubAccountAloneFiltersButIsNotNamed)
{
    ASSERT_EQ(k->ValKorrKanded(QStringLiteral("31.12.2024"), QStringLiteral("31.12.2024"), problems,
                  QStringLiteral("USD"), QStringLiteral("2"), QString()),
        TdmKanne::vkKorras);
    // Sub-account 2 holds 200 dollars booked at 200 euros. At 0.95 they are worth 190, so 10 goes
    // to the loss account.
    const std::vector<Rida> expected
        = { { "1510", "USD", 2, 0, 10, 0, 0 }, { "8600", "EUR", QVariant(), 10, 0, 10, 0 } };
    EXPECT_EQ(rows(), expected);
    // The currency is named but the sub-account is not, since a sub-account number says little
    // without its account.
    EXPECT_EQ(head("KANDE_SELGITUS"), QStringLiteral("Valuuta korrektsioonkanne  Valuuta: USD"));
    k->CancelKanne(true);
}

TEST_F(KanneReval, MissingRateStopsTheRunAndDropsTheBegunEntry)
{
    const int before = revalEntries();
    // 1510 is corrected before 1540 finds no rate for its pounds.
    EXPECT_EQ(k->ValKorrKanded(QStringLiteral("31.12.2024"), QStringLiteral("31.12.2024"), problems,
                  QString(), QString(), QString()),
        TdmKanne::vkPuudubKurss);
    EXPECT_EQ(problems, QStringList { QStringLiteral("Puudub valuutakurss: GBP    Kuupäev: 31.12.2024") });
    EXPECT_EQ(revalEntries(), before);
    // Both transactions must be closed after a stopped run. One left active would keep the
    // half-made entry alive in the module.
    EXPECT_FALSE(k->trKanne.Active());
    EXPECT_FALSE(k->trValKorr.Active());
    const QVariantList log = lastLog();
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[0].toString(), QStringLiteral("Puudub valuutakurss"));
    // The log row still holds the entry number given before the run stopped, although the entry
    // itself is gone.
    EXPECT_FALSE(log[2].isNull()) << "the entry was begun";
}

TEST_F(KanneReval, NothingToCorrectKeepsItsLogRowAfterTheModuleGoes)
{
    // A credit balance already right, and one off by less than a cent.
    for (const char *konto : { "1520", "1530" }) {
        SCOPED_TRACE(konto);
        const int before = revalEntries();
        EXPECT_EQ(k->ValKorrKanded(QStringLiteral("31.12.2024"), QString(), problems, QString(), QString(),
                      QLatin1String(konto)),
            TdmKanne::vkPoleVajalik);
        EXPECT_TRUE(problems.isEmpty());
        EXPECT_EQ(k->CurrentHeadId(), 0);
        // The module is destroyed before the log is read, so a row that was only waiting in one of
        // its transactions would not be found. The loop makes a new module at its end for the next
        // account.
        k.reset();
        const QVariantList log = lastLog();
        ASSERT_EQ(log.size(), 3);
        EXPECT_EQ(log[0].toString(), QStringLiteral("Korrektsioonkanne pole vajalik"));
        EXPECT_EQ(log[1].toString(), QLatin1String(konto));
        EXPECT_TRUE(log[2].isNull());
        EXPECT_EQ(revalEntries(), before);
        k = std::make_unique<TdmKanne>(*dm);
    }
}

TEST_F(KanneReval, MissingRevaluationAccountsEndTheRunLogged)
{
    struct Case {
        const char *company;
        const char *konto;
        int outcome;
        QStringList problems;
    };
    // Three ways to have no usable accounts: the chosen account has no KONTO_KORR row, the chart
    // has none at all, or the named account is missing from the company's own accounts. Only the
    // last one lists a problem.
    const Case cases[] = {
        { "KRV", "1999", TdmKanne::vkKontolPoleKorrKontosid, {} },
        { "KRV3", "", TdmKanne::vkKorrKontodMaaramata, {} },
        // Both accounts name the missing gain account: it is listed once.
        { "KRV2", "", TdmKanne::vkKorrKontodPuuduvad, { QStringLiteral("Puudub konto: 8599") } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.company);
        // The company's KPLAAN_ID decides which chart applies, so each case opens the company that
        // has the gap it needs.
        open(QLatin1String(c.company));
        EXPECT_EQ(k->ValKorrKanded(QStringLiteral("31.12.2024"), QString(), problems, QString(), QString(),
                      QLatin1String(c.konto)),
            c.outcome);
        EXPECT_EQ(problems, c.problems);
        EXPECT_FALSE(k->trKanne.Active());
        const QVariantList log = lastLog();
        ASSERT_EQ(log.size(), 3);
        // The log text is compared with ValKorrTekst for the same outcome, so the two cannot drift
        // apart unnoticed.
        EXPECT_EQ(log[0].toString(), TdmKanne::ValKorrTekst(c.outcome));
        EXPECT_TRUE(log[2].isNull());
    }
}

TEST_F(KanneReval, UnreadableRateDateWritesNothing)
{
    // The count is compared because other runs may have left log rows; the newest row alone would
    // not show that nothing was added.
    const int logs = value(QStringLiteral("SELECT COUNT(*) FROM KORR_LOG")).toInt();
    // There is no month 13, so reading the date throws. That has to happen before the run starts
    // its transaction or writes to the log.
    EXPECT_THROW(
        k->ValKorrKanded(QStringLiteral("31.13.2024"), QString(), problems, QString(), QString(), QString()),
        EConvertError);
    EXPECT_FALSE(k->trKanne.Active());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM KORR_LOG")).toInt(), logs);
}

} // namespace
