// A designed statement checked against hledger, a plain-text accounting
// program that knows nothing of our SQL: the same generated books are
// written into a company and as an hledger journal, and every row of a
// small statement (assets, liabilities, revenue, expenses, profit) must
// give hledger's balances of the same account prefixes and dates, for the
// period and the comparison period.

#include "common/statements/calcaruanne.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/support/dice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>

namespace statementtruth
{

using testsupport::Dice;

// Assets, liabilities, revenue and expenses; 1200 and 2100 hold dollars
// beside euros.
const char *const kAccounts[] = { "1000", "1200", "2000", "2100", "3000", "3100", "4000", "4500" };

bool holdsDollars(const QString &account)
{
    return account == QLatin1String("1200") || account == QLatin1String("2100");
}

// One entry: a debit on one account and the credit on another, in cents; a
// dollar debit carries its euro value as the books' amount.
struct Entry {
    QDate date;
    int state;
    QString debitAccount, creditAccount;
    qint64 euros;
    qint64 dollars; // 0: a euro row
};

// About 160 entries (320 rows) from March 2024 to September 2025: before the
// comparison period, within it, within the period and after it; a few not
// valid (STATE 1).
QList<Entry> generateBooks()
{
    Dice dice(0x2545F4914F6CDD1Dull);
    QList<Entry> books;
    const QDate first(2024, 3, 1);
    for (int i = 0; i < 160; ++i) {
        Entry e;
        e.date = first.addDays(dice.below(570));
        e.state = dice.below(25) == 0 ? 1 : 0;
        e.debitAccount = QLatin1String(kAccounts[dice.below(8)]);
        do
            e.creditAccount = QLatin1String(kAccounts[dice.below(8)]);
        while (e.creditAccount == e.debitAccount);
        e.euros = 100 + dice.below(900000);
        e.dollars
            = holdsDollars(e.debitAccount) && dice.below(2) ? e.euros * (110 + dice.below(20)) / 100 : 0;
        books << e;
    }
    return books;
}

QString amountText(qint64 cents)
{
    return QString::number(double(cents) / 100, 'f', 2);
}

QStringList seedBooks(const QList<Entry> &books)
{
    QStringList seed = {
        QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'Euro')"),
        QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('USD', 'Dollar')"),
    };
    for (const char *account : kAccounts)
        seed << QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('%1', 'Konto %1')")
                    .arg(QLatin1String(account));
    int id = 0;
    for (const Entry &e : books) {
        const QString row = QStringLiteral("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, STATE, KANDE_KUUP, "
                                           "KONTO_NR, VAL_KOOD, PVAL_KOOD, D_SUM, K_SUM, "
                                           "D_SUM_VAL, K_SUM_VAL, REA_SELGITUS) VALUES (%1, %2, %3, '%4', "
                                           "'%5', '%6', 'EUR', %7, %8, %9, %10, 'Rida')");
        const QString date = e.date.toString(Qt::ISODate);
        ++id;
        seed << row.arg(2 * id - 1)
                    .arg(id)
                    .arg(e.state)
                    .arg(date, e.debitAccount, e.dollars ? QStringLiteral("USD") : QStringLiteral("EUR"),
                        amountText(e.euros), QStringLiteral("0"), amountText(e.dollars ? e.dollars : e.euros),
                        QStringLiteral("0"));
        seed << row.arg(2 * id).arg(id).arg(e.state).arg(date, e.creditAccount, QStringLiteral("EUR"),
            QStringLiteral("0"), amountText(e.euros), QStringLiteral("0"), amountText(e.euros));
    }
    return testsupport::executeBlocks(seed);
}

// The valid entries in hledger's words: a dollar debit carries its euro
// amount as its total cost.
QString hledgerJournal(const QList<Entry> &books)
{
    QString out;
    QTextStream s(&out);
    for (const Entry &e : books) {
        if (e.state != 0) continue;
        s << e.date.toString(Qt::ISODate) << " Kanne\n";
        if (e.dollars)
            s << "    " << e.debitAccount << "    " << amountText(e.dollars) << " USD @@ "
              << amountText(e.euros) << " EUR\n";
        else
            s << "    " << e.debitAccount << "    " << amountText(e.euros) << " EUR\n";
        s << "    " << e.creditAccount << "    " << amountText(-e.euros) << " EUR\n\n";
    }
    return out;
}

qint64 cents(double amount)
{
    return std::llround(amount * 100);
}

// hledger's total of the postings its arguments choose, in cents: at cost
// in euros, or in the one commodity the query leaves.
qint64 hledgerTotal(const QString &journal, const QStringList &query)
{
    QProcess process;
    process.start(QStringLiteral("hledger"),
        QStringList { QStringLiteral("-f"), journal, QStringLiteral("balance"), QStringLiteral("-O"),
            QStringLiteral("csv"), QStringLiteral("--layout"), QStringLiteral("bare") }
            + query);
    process.waitForFinished(60000);
    EXPECT_EQ(process.exitCode(), 0) << query.join(' ').toStdString() << ": "
                                     << process.readAllStandardError().toStdString();
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        QStringList fields = line.split(QLatin1Char(','));
        for (QString &f : fields)
            f.remove(QLatin1Char('"'));
        if (fields.size() == 3 && fields[0] == QLatin1String("total")) {
            bool ok = false;
            const double value = fields[2].section(QLatin1Char(' '), 0, 0).toDouble(&ok);
            EXPECT_TRUE(ok) << line.toStdString();
            return cents(value);
        }
    }
    ADD_FAILURE() << "no total: " << query.join(' ').toStdString();
    return 0;
}

} // namespace statementtruth

class StatementTruth : public companytest::CompanySuite<StatementTruth>
{
public:
    static bool hledgerMissing()
    {
        return QStandardPaths::findExecutable(QStringLiteral("hledger")).isEmpty();
    }
    static void SetUpTestSuite()
    {
        if (!hledgerMissing()) CompanySuite::SetUpTestSuite();
    }
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("SHL"),
            .file = QStringLiteral("shl.fdb"),
            .seed = statementtruth::seedBooks(statementtruth::generateBooks()) });
    }

protected:
    void SetUp() override
    {
        if (hledgerMissing())
            GTEST_SKIP() << "hledger is not installed: the statement is not compared with it";
        CompanySuite::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        m_journal = m_dir.filePath(QStringLiteral("books.journal"));
        QFile file(m_journal);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
        file.write(statementtruth::hledgerJournal(statementtruth::generateBooks()).toUtf8());
    }

    QTemporaryDir m_dir;
    QString m_journal;
};

TEST_F(StatementTruth, RowsGiveHledgersBalancesOfTheirAccounts)
{
    using statementtruth::cents;
    using statementtruth::hledgerTotal;
    struct Line {
        const char *text, *konto, *valuuta, *prefix;
        bool dollars;
    };
    const Line lines[] = {
        { "Varad", "1000..1999", "", "^1", false },
        { "Kohustused", "2000..2999", "", "^2", false },
        { "Tulud", "3000..3999", "", "^3", false },
        { "Kulud", "4000..4999", "", "^4", false },
        { "Kasum", "3000..4999", "", "^[34]", false },
        { "Dollarikohustused", "2000..2999", "USD", "^2", true },
        // The profit again, as the sum of the revenue and expense rows.
        { "Kasum ridadest", "", "", "^[34]", false },
    };
    // Sum n of a row reads value n of this list in the row's basis.
    const char *const names[] = { "Algsaldo", "Loppsaldo", "Muut", "DPer", "KPer", "VPAlgSaldo",
        "VPLoppSaldo", "VPMuut", "DVPer", "KVPer" };
    constexpr int kNames = int(std::size(names));
    TCalcAruanne aru;
    for (const Line &l : lines) {
        auto *row = static_cast<TCalcAruMasterRida *>(aru.CreateRow());
        row->ReaNr = aru.RowCount() + 1;
        row->ReaString = QString::fromUtf8(l.text);
        row->Konto = QLatin1String(l.konto);
        row->Valuuta = QLatin1String(l.valuuta);
        for (int n = 1; n <= kNames; ++n)
            row->Sum(n) = row->Konto.isEmpty()
                ? QStringLiteral("R3:Sum%1 + R4:Sum%1").arg(n)
                : QLatin1String(names[n - 1]) + (l.dollars ? QStringLiteral("Val") : QStringLiteral("BPK"));
        // In a euro presentation of euro books the entry-day rate is the
        // balance day's.
        row->Sum(kNames + 1) = row->Konto.isEmpty() ? QStringLiteral("R3:Sum11 + R4:Sum11")
            : l.dollars                             ? QString()
                                                    : QStringLiteral("LoppsaldoTPK");
        aru.InsertRow(row);
    }
    // The period is the first half of 2025, the comparison the half before.
    const QDate perAlgus(2025, 1, 1), perLopp(2025, 6, 30), vperAlgus(2024, 7, 1), vperLopp(2024, 12, 31);
    db::Transaction tr(&dm->dbFirma);
    db::SqlStatement q(&tr);
    TCalcRunArgs args;
    args.Query = &q;
    args.PerAlgus = rtl::toDateTime(perAlgus);
    args.PerLopp = rtl::toDateTime(perLopp);
    args.VPerAlgus = rtl::toDateTime(vperAlgus);
    args.VPerLopp = rtl::toDateTime(vperLopp);
    args.Vordlus = true;
    args.EsitusValuuta = QStringLiteral("EUR");
    ASSERT_TRUE(aru.Calculate(args));

    const auto day = [](const QDate &d) { return d.toString(Qt::ISODate); };
    for (int i = 0; i < aru.RowCount(); ++i) {
        const Line &l = lines[i];
        const TCalcMasterContainer &c = aru.CalcRow(i)->Container;
        const QString acct = QStringLiteral("acct:") + QLatin1String(l.prefix);
        // At cost in euros; the dollar row in dollars, of its dollar postings.
        const QStringList basis = l.dollars ? QStringList { acct, QStringLiteral("cur:USD") }
                                            : QStringList { acct, QStringLiteral("-B") };
        const auto until = [&](const QDate &end) {
            return hledgerTotal(m_journal, basis + QStringList { QStringLiteral("-e"), day(end.addDays(1)) });
        };
        const auto within = [&](const QDate &from, const QDate &to, const char *amounts = nullptr) {
            QStringList args = basis
                + QStringList { QStringLiteral("-b"), day(from), QStringLiteral("-e"), day(to.addDays(1)) };
            if (amounts) args << QLatin1String(amounts);
            return hledgerTotal(m_journal, args);
        };
        const qint64 expected[kNames]
            = { until(perAlgus.addDays(-1)), until(perLopp), within(perAlgus, perLopp),
                  within(perAlgus, perLopp, "amt:>0"), -within(perAlgus, perLopp, "amt:<0"),
                  until(vperAlgus.addDays(-1)), until(vperLopp), within(vperAlgus, vperLopp),
                  within(vperAlgus, vperLopp, "amt:>0"), -within(vperAlgus, vperLopp, "amt:<0") };
        for (int n = 1; n <= kNames; ++n)
            EXPECT_EQ(cents(c.GetValue(n)), expected[n - 1]) << l.text << " Sum" << n << " " << names[n - 1];
        if (!l.dollars) {
            EXPECT_EQ(cents(c.GetValue(kNames + 1)), expected[1]) << l.text << " LoppsaldoTPK";
        }
    }
    // The books are not trivial: the assets moved in the period, and the
    // dollar row holds dollars.
    EXPECT_NE(cents(aru.CalcRow(0)->Container.GetValue(3)), 0);
    EXPECT_NE(cents(aru.CalcRow(5)->Container.GetValue(2)), 0);
}
