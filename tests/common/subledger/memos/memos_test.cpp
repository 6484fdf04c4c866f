#include "common/subledger/memodata.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QDate>

namespace memostest
{

namespace
{

// Company MEM, customers' side. Overdue accounts 1210 and 1215, invoiced
// 1210, loan balances 1250. Sub-account 61 owes on 1210 outside contracts:
// entry 901 dated 01.02.2024 debits 100 due 01.03.2024, entry 902 dated
// 01.03.2024 debits 100 due 01.04.2024; entry 903 pays 20 on 05.04.2024
// (cash-flow class set) against entry 902's debit on another row.
// Sub-account 62 has a row on the non-numeric account 12A0, which a cast of
// the account to a number would stumble on.
class Memos : public companytest::ProgramSuite<Memos>
{
public:
    static void makeCompanies()
    {
        commonSql(QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'euro')"));
        QStringList seed;
        for (const char *konto : { "1210", "1215", "1250", "12A0" })
            seed << QStringLiteral(
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('%1', 'K', 0)")
                        .arg(QLatin1String(konto));
        seed << QStringLiteral("INSERT INTO RV_KLASS (RVK_ID, NIMI) VALUES ('R1', 'Laekumised')");
        seed << QStringLiteral("INSERT INTO PARTNER (PART_ID, NIMI, FULL_NAME, REGNR) VALUES (61, 'Võlgnik', "
                               "'Võlgnik OÜ', '123')");
        const char *params[][2] = { { "VOLAKONTOD_YLE_AJA", "1210;1215" },
            { "VOLAKONTOD_ARVE_ESITATUD", "1210" }, { "LEPINGUJAAGID", "1250" },
            { "KONTOD_VAHEMIK", "1210..1215" }, { "KONTOD_VIGANE", "1210;12); DELETE FROM KANDE_READ" },
            { "KONTOD_TYHI", "  " }, { "KONTOD_NULLIGA", "01210;001215" } };
        int paramId = 900;
        for (const auto &p : params)
            seed << QStringLiteral("INSERT INTO SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_STR_VALUE) VALUES "
                                   "(%1, '%2', '%3')")
                        .arg(++paramId)
                        .arg(QLatin1String(p[0]))
                        .arg(QString::fromLatin1(p[1]).replace(QLatin1Char('\''), QStringLiteral("''")));
        struct Row {
            int head;
            const char *entryDate, *selgitus, *konto;
            int ak;
            double d, k;
            const char *due, *rvk;
        };
        const Row rows[] = {
            { 901, "2024-02-01", "Arve 1", "1210", 61, 100, 0, "2024-03-01", nullptr },
            { 902, "2024-03-01", "Arve 2", "1210", 61, 100, 0, "2024-04-01", nullptr },
            { 903, "2024-04-05", "Laekumine", "1215", 61, 0, 20, "2024-04-05", "R1" },
            { 904, "2024-01-05", "Muu", "12A0", 62, 10, 0, "2024-01-05", nullptr },
        };
        int rowId = 9000;
        for (const Row &r : rows) {
            seed << QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, STATE, KANDE_KUUP, VAL_KOOD, "
                                   "KANDE_SELGITUS) VALUES (%1, %1, 0, '%2', 'EUR', '%3')")
                        .arg(r.head)
                        .arg(QLatin1String(r.entryDate), QLatin1String(r.selgitus));
            seed << QStringLiteral(
                "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, VAL_KOOD, PVAL_KOOD, D_SUM, "
                "K_SUM, D_SUM_VAL, K_SUM_VAL, STATE, KANDE_KUUP, KANDE_NR, RES_KUUP, RVK_ID) VALUES (%1, %2, "
                "'%3', %4, 'EUR', 'EUR', %5, %6, %5, %6, 0, '%7', %2, '%8', %9)")
                        .arg(++rowId)
                        .arg(r.head)
                        .arg(QLatin1String(r.konto))
                        .arg(r.ak)
                        .arg(r.d)
                        .arg(r.k)
                        .arg(QLatin1String(r.entryDate), QLatin1String(r.due),
                            r.rvk ? QStringLiteral("'%1'").arg(QLatin1String(r.rvk))
                                  : QStringLiteral("NULL"));
        }
        addCompany({ .code = QStringLiteral("MEM"),
            .file = QStringLiteral("mem.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .seed = seed });
    }

protected:
};

QString errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

const QString sub61 = QStringLiteral("KANDE_READ.ALLKONTO_NR = 61");

struct Invoice {
    double amount, received;
    QString name;
    bool operator==(const Invoice &) const = default;
};

QList<Invoice> invoices(TdmProblMemoL &m)
{
    QList<Invoice> out;
    db::DataSet &a = m.quProblMemoArved;
    for (a.First(); !a.Eof(); a.Next())
        out << Invoice { a.FieldByName(QStringLiteral("ARVE_SUMMA"))->AsFloat(),
            a.FieldByName(QStringLiteral("LAEKUNUD_SUMMA"))->AsFloat(),
            a.FieldByName(QStringLiteral("ARVE_NIMI"))->AsString() };
    return out;
}

TProblMemoGenData genData()
{
    TProblMemoGenData d;
    d.ProblemId = 0;
    d.PartnerId = 61;
    d.SubAccount = 61;
    d.PartnerName = QStringLiteral("Võlgnik OÜ");
    d.AccountNr = QStringLiteral("1210");
    d.MemoDate = QDateTime(QDate(2024, 6, 1), QTime(0, 0));
    d.Comments = QStringLiteral("Kommentaar\r\n");
    return d;
}

} // namespace

// A plain list is checked and rewritten by the program; the conditions must
// select the right rows of a real table, including next to an account that
// is not a number.
TEST_F(Memos, AccountParameterConditions)
{
    QString condition;
    ASSERT_TRUE(GetAccountParamCondition(QStringLiteral("VOLAKONTOD_YLE_AJA"), condition, sub61, true));
    EXPECT_FALSE(condition.contains(QStringLiteral("CAST"))) << condition.toStdString();
    const auto count = [&](const QString &c) {
        return value(QStringLiteral("SELECT COUNT(*) FROM KANDE_READ WHERE ") + c).toInt();
    };
    EXPECT_EQ(count(condition), 3);
    // Without a prefix, or with a range, the filter translation answers.
    ASSERT_TRUE(GetAccountParamCondition(QStringLiteral("VOLAKONTOD_YLE_AJA"), condition, QString(), true));
    EXPECT_EQ(count(condition), 3);
    ASSERT_TRUE(GetAccountParamCondition(QStringLiteral("KONTOD_VAHEMIK"), condition, sub61, true));
    EXPECT_EQ(count(condition), 3);
    // Accounts compare as numbers: leading zeros count on neither side.
    ASSERT_TRUE(GetAccountParamCondition(QStringLiteral("KONTOD_NULLIGA"), condition, sub61, true));
    EXPECT_EQ(count(condition), 3);
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM (SELECT CAST('0001215' AS CHAR(10)) AS KONTO_NR, 61 AS "
                             "ALLKONTO_NR FROM RDB$DATABASE) KANDE_READ WHERE ")
            + condition)
            .toInt(),
        1);
    // An empty value leaves no condition.
    condition = QStringLiteral("x");
    EXPECT_TRUE(GetAccountParamCondition(QStringLiteral("KONTOD_TYHI"), condition, sub61, true));
    EXPECT_TRUE(condition.isEmpty());

    // A list with anything but account numbers is refused, never run.
    const QString bad
        = errorOf([&] { GetAccountParamCondition(QStringLiteral("KONTOD_VIGANE"), condition, sub61, true); });
    EXPECT_TRUE(bad.contains(QStringLiteral("KONTOD_VIGANE"))) << bad.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM KANDE_READ")).toInt(), 4);

    // A missing parameter: raised, or shown in a box and false.
    EXPECT_EQ(errorOf([&] { GetAccountParamCondition(QStringLiteral("POLE"), condition, sub61, true); }),
        QStringLiteral("Parameeter 'POLE' määramata"));
    EXPECT_FALSE(GetAccountParamCondition(QStringLiteral("POLE"), condition, sub61, false));
    ASSERT_FALSE((*boxes)->shown().empty());
    EXPECT_EQ((*boxes)->last().title, QStringLiteral("Viga"));
    EXPECT_EQ((*boxes)->last().text, QStringLiteral("Parameeter 'POLE' määramata"));
}

// The debt is laid on the newest debits first: only the oldest one reached
// shows a part received; what no debit covers becomes one more row.
TEST_F(Memos, UnpaidInvoicesAndDaysOverdue)
{
    const QString invoiced = sub61 + QStringLiteral(" AND KANDE_READ.KONTO_NR IN ('1210')");
    const QString older = QStringLiteral("Varasemad võlad (ilma arveta graafikupunktid jms)");
    struct Case {
        double debt;
        QList<Invoice> expected;
        double remainder;
        QDate daysFrom; // null: no days overdue
    } cases[] = {
        { 150, { { 100, 0, QStringLiteral("Arve 2") }, { 100, 50, QStringLiteral("Arve 1") } }, 0,
            QDate(2024, 3, 1) },
        { 250,
            { { 100, 0, QStringLiteral("Arve 2") }, { 100, 0, QStringLiteral("Arve 1") }, { 50, 0, older } },
            50, QDate() },
        { 0, {}, 0, QDate() },
    };
    for (const Case &c : cases) {
        TdmProblMemoL m(nullptr, true, -1);
        m.quProblMemoHead.FieldByName(QStringLiteral("KUUPAEV"))->setAsDate(QDate(2024, 6, 1));
        m.DebitSumSql = QStringLiteral("SUM(KANDE_READ.D_SUM)");
        m.CreditSumSql = QStringLiteral("SUM(KANDE_READ.K_SUM)");
        m.BalanceSql = QStringLiteral("SUM(KANDE_READ.D_SUM) - SUM(KANDE_READ.K_SUM)");
        EXPECT_DOUBLE_EQ(m.AddUnpaidInvoices(0, QString(), invoiced, c.debt, QDate(2024, 6, 1)), c.remainder)
            << c.debt;
        EXPECT_EQ(invoices(m), c.expected) << c.debt;
        const int days = m.CalcDebtDays(0, invoiced, c.debt, QDate(2024, 6, 1));
        EXPECT_EQ(days, c.daysFrom.isNull() ? 0 : int(c.daysFrom.daysTo(QDate::currentDate()))) << c.debt;
        m.CancelMemo();
    }
}

// A generated memo stays in the module's transaction until saved: discarding
// leaves nothing, saving keeps it, deleting marks it and keeps the rows.
TEST_F(Memos, GenerateSaveDiscardDelete)
{
    const auto heads
        = [&] { return value(QStringLiteral("SELECT COUNT(*) FROM LAEK_PROB_MEMO_HEAD")).toInt(); };
    const int before = heads();
    const TProblMemoGenData data = genData();
    {
        TdmProblMemoL m;
        m.NewMemo(&data, false);
        EXPECT_TRUE(m.IsNewMemo);
        EXPECT_GT(m.GetMemoId(), 0);
        EXPECT_EQ(heads(), before);
        m.CancelMemo();
        EXPECT_FALSE(m.IsNewMemo);
    }
    EXPECT_EQ(heads(), before);

    int id = 0;
    {
        TdmProblMemoL m;
        m.NewMemo(&data, true);
        id = m.GetMemoId();
        // Without the leasing tables the memo has no obligations; the latest
        // receipts come from the overdue accounts.
        EXPECT_TRUE(m.quProblMemoKohust.IsEmpty());
        ASSERT_FALSE(m.quProblMemoLaekum.IsEmpty());
        EXPECT_DOUBLE_EQ(m.quProblMemoLaekum.FieldByName(QStringLiteral("LAEK_SUMMA"))->AsFloat(), 20);
        EXPECT_EQ(m.quProblMemoLaekum.FieldByName(QStringLiteral("LAEK_KUUP"))->AsDate(), QDate(2024, 4, 5));
    }
    EXPECT_EQ(heads(), before + 1);

    TdmProblMemoL m(nullptr, false, id);
    EXPECT_EQ(m.quProblMemoHead.FieldByName(QStringLiteral("PART_NIMI"))->AsString(),
        value(QStringLiteral("SELECT FULL_NAME FROM PARTNER WHERE PART_ID = 61")).toString());
    EXPECT_EQ(m.quProblMemoHead.FieldByName(QStringLiteral("PART_REGNR"))->AsString(), QStringLiteral("123"));
    EXPECT_EQ(m.quProblMemoHead.FieldByName(QStringLiteral("VAL_KOOD"))->AsString().trimmed(),
        QStringLiteral("EUR"));
    EXPECT_EQ(m.quProblMemoHead.FieldByName(QStringLiteral("KOMMENTAARID"))->AsString(), data.Comments);
    // A changed saved memo goes back to what was saved.
    m.quProblMemoHead.Edit();
    m.quProblMemoHead.FieldByName(QStringLiteral("TEGEVUSKAVA"))->setAsString(QStringLiteral("helistada"));
    m.quProblMemoHead.Post();
    EXPECT_TRUE(m.HasPostedChanges);
    m.CancelMemo();
    EXPECT_TRUE(m.quProblMemoHead.FieldByName(QStringLiteral("TEGEVUSKAVA"))->IsNull());

    m.DeleteMemo();
    EXPECT_EQ(heads(), before + 1);
    EXPECT_FALSE(value(
        QStringLiteral("SELECT DELETED FROM LAEK_PROB_MEMO_HEAD WHERE LAEK_PROB_MEM_HEAD_ID = %1").arg(id))
                     .isNull());
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM VIIMASED_LAEKUMISED WHERE LAEK_PROB_MEM_HEAD_ID = %1")
                  .arg(id))
            .toInt(),
        1);
    EXPECT_FALSE(m.OpenMemo(-5));
}

// A missing account parameter stops the generation and nothing is kept.
TEST_F(Memos, MissingParameterStopsGeneration)
{
    companySql(QStringLiteral("UPDATE SETUP_PARAMS SET PARAM_NAME = 'X_LEPINGUJAAGID' WHERE PARAM_NAME = "
                              "'LEPINGUJAAGID'"));
    const int before = value(QStringLiteral("SELECT COUNT(*) FROM LAEK_PROB_MEMO_HEAD")).toInt();
    const TProblMemoGenData data = genData();
    TdmProblMemoL m;
    EXPECT_EQ(
        errorOf([&] { m.NewMemo(&data, false); }), QStringLiteral("Parameeter 'LEPINGUJAAGID' määramata"));
    m.CancelMemo();
    companySql(QStringLiteral("UPDATE SETUP_PARAMS SET PARAM_NAME = 'LEPINGUJAAGID' WHERE PARAM_NAME = "
                              "'X_LEPINGUJAAGID'"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LAEK_PROB_MEMO_HEAD")).toInt(), before);
}

} // namespace memostest
