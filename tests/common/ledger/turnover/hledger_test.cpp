// The turnover sheet, its split by currency and the general ledger checked
// against hledger, a plain-text accounting program that knows nothing of
// our SQL: the same generated books are written into a company and as an
// hledger journal, and every account's figures of every period must agree
// to the cent.

#include "common/ledger/generalledgerdata.h"
#include "common/ledger/turnovercurrencydata.h"
#include "common/ledger/turnoverdata.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "tests/support/balancefixture.h"
#include "tests/support/dice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <ostream>

namespace outsidetruth
{

// One entry row: the debit or the credit in the books' currency (cents),
// and in the row's own currency.
struct Row {
    QString account;
    int subAccount; // 0: none
    QString currency;
    qint64 debit, credit, debitVal, creditVal;
};

struct Entry {
    int number;
    int state;
    QDate date;
    QList<Row> rows;
};

using testsupport::Dice;

const QStringList kAccounts = { "1000", "1200", "2000", "2100", "3000", "4000", "4100" };

// The accounts whose rows carry sub-accounts; 2000 and 2100 hold dollars
// beside euros.
bool keepsSubAccounts(const QString &account)
{
    return account == QLatin1String("1200") || account == QLatin1String("2100");
}
bool holdsDollars(const QString &account)
{
    return account == QLatin1String("2000") || account == QLatin1String("2100");
}

Row makeRow(Dice &dice, const QString &account, qint64 amount)
{
    Row row { account, 0, QStringLiteral("EUR"), 0, 0, 0, 0 };
    // Some rows of a sub-account account have none.
    if (keepsSubAccounts(account)) row.subAccount = dice.below(4);
    qint64 inCurrency = amount;
    if (holdsDollars(account) && dice.below(3) == 0) {
        row.currency = QStringLiteral("USD");
        inCurrency = amount * (105 + dice.below(10)) / 100;
    }
    (amount >= 0 ? row.debit : row.credit) = std::abs(amount);
    (amount >= 0 ? row.debitVal : row.creditVal) = std::abs(inCurrency);
    return row;
}

// About 130 valid entries from October 2024 to February 2025, each one or
// more rows on one side and one row balancing them on the other, and a few
// entries that are not valid (deleted, or a correction not yet posted).
QList<Entry> generateBooks()
{
    Dice dice(0x9E3779B97F4A7C15ull);
    QList<Entry> books;
    const QDate first(2024, 10, 1);
    const int days = int(first.daysTo(QDate(2025, 2, 28)));
    QList<QDate> dates;
    for (int i = 0; i < 130; ++i)
        dates << first.addDays(dice.below(days + 1));
    std::sort(dates.begin(), dates.end());
    for (int i = 0; i < dates.size(); ++i) {
        Entry entry { i + 1, 0, dates[i], {} };
        const int sign = dice.below(2) ? 1 : -1;
        qint64 total = 0;
        const int count = 1 + dice.below(4);
        for (int k = 0; k < count; ++k) {
            const qint64 amount = 1 + dice.below(500000);
            total += amount;
            entry.rows << makeRow(dice, kAccounts[dice.below(kAccounts.size())], sign * amount);
        }
        entry.rows << makeRow(dice, kAccounts[dice.below(kAccounts.size())], -sign * total);
        books << entry;
    }
    for (int i = 0; i < 6; ++i) {
        const Entry &valid = books[dice.below(books.size())];
        Entry invalid { i % 2 ? valid.number : 500 + i, i % 2 ? 3 : 2, valid.date, {} };
        invalid.rows << makeRow(dice, QStringLiteral("1000"), 99999)
                     << makeRow(dice, QStringLiteral("2100"), -99999);
        books << invalid;
    }
    return books;
}

// The dollar's value in euros from a day on, in the company's rate table
// and as hledger's price of a euro. Each rate turns cents into whole cents,
// so that rounding cannot part the two.
struct Rate {
    const char *from;
    double eurosPerDollar;
    int dollarsPerEuro;
};
const Rate kRates[] = { { "2024-01-01", 0.5, 2 }, { "2025-01-01", 0.25, 4 } };

QString amountText(qint64 cents)
{
    return QString::number(double(cents) / 100, 'f', 2);
}

QStringList seedBooks(const QList<Entry> &books)
{
    QStringList seed = {
        QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'Euro')"),
        QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('USD', 'Dollar')"),
        QStringLiteral("INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI) VALUES ('MEM', 'Memoriaal')"),
    };
    for (const Rate &rate : kRates)
        seed << QStringLiteral("INSERT INTO VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K, KURSS_J) VALUES ('USD', "
                               "'%1', %2, 1)")
                    .arg(QLatin1String(rate.from))
                    .arg(rate.eurosPerDollar);
    for (const QString &account : kAccounts)
        seed << QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('%1', 'Konto %1')")
                    .arg(account);
    int headId = 0;
    for (const Entry &entry : books) {
        QStringList rows;
        for (const Row &r : entry.rows)
            rows << QStringLiteral("'%1', %2, '%3', %4, %5, %6, %7, 'Rida'")
                        .arg(r.account, r.subAccount ? QString::number(r.subAccount) : QStringLiteral("NULL"),
                            r.currency, amountText(r.debit), amountText(r.credit), amountText(r.debitVal),
                            amountText(r.creditVal));
        seed << balancetest::entrySeed(++headId, entry.number, entry.state,
            entry.date.toString(Qt::ISODate).toLatin1().constData(), rows, true);
    }
    return testsupport::executeBlocks(seed);
}

// The valid entries in hledger's words: a sub-account is a child account,
// a dollar row carries its euro amount as its total cost.
QString hledgerJournal(const QList<Entry> &books)
{
    QString out;
    QTextStream s(&out);
    for (const Rate &rate : kRates)
        s << "P " << rate.from << " EUR " << rate.dollarsPerEuro << " USD\n";
    s << "\n";
    for (const Entry &entry : books) {
        if (entry.state != 0) continue;
        s << entry.date.toString(Qt::ISODate) << " (" << entry.number << ") Kanne " << entry.number << "\n";
        for (const Row &r : entry.rows) {
            const QString account
                = r.subAccount ? QStringLiteral("%1:%2").arg(r.account).arg(r.subAccount) : r.account;
            s << "    " << account << "    " << amountText(r.debitVal - r.creditVal) << " " << r.currency;
            if (r.currency != QLatin1String("EUR")) s << " @@ " << amountText(r.debit + r.credit) << " EUR";
            s << "\n";
        }
        s << "\n";
    }
    return out;
}

qint64 cents(double amount)
{
    return std::llround(amount * 100);
}

// An amount as hledger prints it: "-12.34 EUR", "12.34" or "0".
qint64 hledgerCents(const QString &text)
{
    bool ok = false;
    const double value = text.section(QLatin1Char(' '), 0, 0).toDouble(&ok);
    EXPECT_TRUE(ok) << text.toStdString();
    return cents(value);
}

QList<QStringList> parseCsv(const QString &text)
{
    QList<QStringList> out;
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QStringList fields;
        QString field;
        bool quoted = false;
        for (int i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (c == QLatin1Char('"')) {
                if (quoted && i + 1 < line.size() && line[i + 1] == QLatin1Char('"'))
                    field += line[++i];
                else
                    quoted = !quoted;
            } else if (c == QLatin1Char(',') && !quoted) {
                fields << field;
                field.clear();
            } else if (c != QLatin1Char('\r')) {
                field += c;
            }
        }
        fields << field;
        out << fields;
    }
    return out;
}

// Opening balance, debit and credit turnover, closing balance, in cents.
struct Figures {
    qint64 opening = 0, debit = 0, credit = 0, closing = 0;
    bool operator==(const Figures &o) const = default;
};

std::ostream &operator<<(std::ostream &os, const Figures &f)
{
    return os << f.opening << "/" << f.debit << "/" << f.credit << "/" << f.closing;
}

// A period of the comparison; the end is the last day in it. Without a
// start it takes every entry up to its end, with no opening balance.
struct Period {
    QDate from, to;

    // The period in hledger's words, whose end date is not in it.
    QStringList hledgerDates() const
    {
        QStringList out;
        if (from.isValid()) out << QStringLiteral("-b") << from.toString(Qt::ISODate);
        return out << QStringLiteral("-e") << to.addDays(1).toString(Qt::ISODate);
    }
};

// One way of filtering the books, in our parameters and in hledger's query.
// hledger joins two account terms with "or", so the account term is one
// pattern: an account (or any) followed by what the filter asks of its
// sub-account.
struct Filter {
    const char *name;
    QList<QPair<QString, QVariant>> params;
    QStringList query;
    QString subAccount = QStringLiteral("(:|$)");

    QStringList hledgerQuery(const QString &account = QStringLiteral("[0-9]+")) const
    {
        return QStringList { QStringLiteral("acct:^") + account + subAccount } + query;
    }
};

class Hledger
{
public:
    explicit Hledger(const QString &journal)
        : m_journal(journal)
    {
    }

    // The rows of hledger's CSV answer, its title line left out. The
    // reports of several tests ask the same, so each answer is kept.
    QList<QStringList> csv(QStringList args) const
    {
        const QString key = args.join(QLatin1Char('\n'));
        if (const auto known = m_answers.find(key); known != m_answers.end()) return known->second;
        QProcess process;
        args.prepend(m_journal);
        args.prepend(QStringLiteral("-f"));
        args << QStringLiteral("-O") << QStringLiteral("csv");
        process.start(QStringLiteral("hledger"), args);
        process.waitForFinished(60000);
        EXPECT_EQ(process.exitCode(), 0)
            << args.join(' ').toStdString() << ": " << process.readAllStandardError().toStdString();
        QList<QStringList> rows = parseCsv(QString::fromUtf8(process.readAllStandardOutput()));
        if (!rows.isEmpty()) rows.removeFirst();
        if (process.exitCode() == 0) m_answers[key] = rows;
        return rows;
    }

    // Per account (and commodity, unless at cost) the balance of the
    // postings the arguments choose; the total line is left out.
    std::map<QString, qint64> balances(const QStringList &args, bool atCost) const
    {
        QStringList all = { QStringLiteral("balance"), QStringLiteral("--depth"), QStringLiteral("1"),
            QStringLiteral("-E"), QStringLiteral("--layout"), QStringLiteral("bare") };
        if (atCost) all << QStringLiteral("-B");
        std::map<QString, qint64> out;
        for (const QStringList &row : csv(all + args)) {
            if (row.size() != 3 || row[0] == QLatin1String("total")) continue;
            const QString key = atCost ? row[0] : row[0] + QLatin1Char(' ') + row[1];
            out[key] += hledgerCents(row[2]);
        }
        return out;
    }

    // The four figures of every account in the period; at cost they are in
    // euros per account, otherwise per account and currency in that
    // currency, all-zero lines left out.
    std::map<QString, Figures> figures(const Period &p, const QStringList &query, bool atCost) const
    {
        const auto period
            = [&](const char *amounts) { return p.hledgerDates() << QString::fromLatin1(amounts) << query; };
        std::map<QString, Figures> out;
        const QString end = p.to.addDays(1).toString(Qt::ISODate);
        for (const auto &[key, value] : balances(QStringList { QStringLiteral("-e"), end } + query, atCost))
            out[key].closing = value;
        if (p.from.isValid())
            for (const auto &[key, value] :
                balances(QStringList { QStringLiteral("-e"), p.from.toString(Qt::ISODate) } + query, atCost))
                out[key].opening = value;
        for (const auto &[key, value] : balances(period("amt:>0"), atCost))
            out[key].debit = value;
        for (const auto &[key, value] : balances(period("amt:<0"), atCost))
            out[key].credit = -value;
        if (!atCost) std::erase_if(out, [](const auto &item) { return item.second == Figures {}; });
        return out;
    }

private:
    QString m_journal;
    mutable std::map<QString, QList<QStringList>> m_answers;
};

} // namespace outsidetruth

// Company HL holds the generated books; the journal beside it holds their
// valid entries.
class OutsideTruth : public companytest::CompanySuite<OutsideTruth>
{
public:
    using Figures = outsidetruth::Figures;
    using Filter = outsidetruth::Filter;
    using Hledger = outsidetruth::Hledger;
    using Period = outsidetruth::Period;

    // Without hledger there is nothing to compare with, and no company to
    // make.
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
        addCompany({ QStringLiteral("HL"), QStringLiteral("hl.fdb"), QStringLiteral("KPLAAN_ID = 'EE'"), {},
            outsidetruth::seedBooks(outsidetruth::generateBooks()) });
    }

protected:
    void SetUp() override
    {
        if (hledgerMissing())
            GTEST_SKIP() << "hledger is not installed: the ledger reports are not compared with it";
        CompanySuite::SetUp();
        // The journal, like the company, is written once for the suite.
        if (!s_hledger) {
            s_dir = std::make_unique<QTemporaryDir>();
            ASSERT_TRUE(s_dir->isValid());
            QFile file(s_dir->filePath(QStringLiteral("books.journal")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
            file.write(outsidetruth::hledgerJournal(outsidetruth::generateBooks()).toUtf8());
            file.close();
            s_hledger = std::make_unique<Hledger>(file.fileName());
        }
        m_hledger = s_hledger.get();
        // The journal must hold what the company does: hledger refuses an
        // unbalanced entry, and every account is there.
        ASSERT_EQ(m_hledger->balances({}, true).size(), size_t(outsidetruth::kAccounts.size()));
    }

    template <class Module> static void setParams(Module &m, const Period &p, const Filter &f)
    {
        m.SetParam(QStringLiteral("P_KUUP_ALG"), p.from.isValid() ? QVariant(p.from) : QVariant());
        m.SetParam(QStringLiteral("P_KUUP_LOPP"), p.to);
        m.SetParam(QStringLiteral("P_LEP_NULL"), 0);
        m.SetParam(QStringLiteral("P_PROJ_NULL"), 0);
        for (const auto &[name, value] : f.params)
            m.SetParam(name, value);
    }

    // The periods: a month on each side of the year end and one across it,
    // each with rows before and after it, and one with no start.
    const QList<Period> periods
        = { { QDate(2024, 12, 1), QDate(2024, 12, 31) }, { QDate(2025, 1, 1), QDate(2025, 1, 31) },
              { QDate(2024, 11, 15), QDate(2025, 1, 15) }, { QDate(), QDate(2025, 1, 15) } };

    const QList<Filter> filters = {
        { "all", {}, {} },
        { "dollars", { { QStringLiteral("P_VAL_KOOD"), QStringLiteral("USD") } },
            { QStringLiteral("cur:USD") } },
        { "sub-account 2", { { QStringLiteral("P_AK_ALG"), 2 }, { QStringLiteral("P_AK_LOPP"), 2 } }, {},
            QStringLiteral(":2$") },
        // The books' currency as the presentation currency converts nothing;
        // another converts every amount at the rate of its day.
        { "presented in euros", { { QStringLiteral("P_ESITUS_VAL"), QStringLiteral("EUR") } }, {} },
        { "presented in dollars", { { QStringLiteral("P_ESITUS_VAL"), QStringLiteral("USD") } },
            { QStringLiteral("--value=then,USD") } },
    };

    static qint64 cents(double amount) { return outsidetruth::cents(amount); }
    static qint64 hledgerCents(const QString &text) { return outsidetruth::hledgerCents(text); }

    static std::string trace(const Period &p, const Filter &f)
    {
        return QStringLiteral("%1..%2 %3")
            .arg(p.from.toString(Qt::ISODate), p.to.toString(Qt::ISODate), QLatin1String(f.name))
            .toStdString();
    }

    // The four figures of the current line, in the books' currency or (with
    // the suffix _VAL) in the line's own.
    static Figures lineFigures(db::DataSet &ds, const QString &suffix = QString())
    {
        const auto c = [&](const char *name) {
            return cents(ds.FieldByName(QLatin1String(name) + suffix)->AsFloat());
        };
        return { c("ALGSALDO"), c("D_SUM"), c("K_SUM"), c("LOPPSALDO") };
    }

    // The turnover sheet's accounts, each line checked to keep its period
    // balance the difference of its turnovers.
    std::map<QString, Figures> sheet(const Period &p, const Filter &f,
        const QList<QPair<QString, QVariant>> &more, std::map<QString, QStringList> *rows = nullptr)
    {
        TdmKaibmik module;
        setParams(module, p, f);
        module.SetParam(QStringLiteral("P_PEIDA_NULLID"), 0);
        for (const auto &[name, value] : more)
            module.SetParam(name, value);
        db::Query &q = *module.quKaibmikPais;
        q.Open();
        std::map<QString, Figures> out;
        for (q.First(); !q.Eof(); q.Next()) {
            const Figures fig = lineFigures(q);
            EXPECT_EQ(cents(q.FieldByName(QStringLiteral("PER_SALDO"))->AsFloat()), fig.debit - fig.credit);
            const QString account = q.FieldByName(QStringLiteral("KONTO_NR"))->AsString().trimmed();
            out[account] = fig;
            // The account's rows follow it as the cursor moves.
            if (rows)
                for (db::Query &r = *module.quKaibmikRead; r.Active() && !r.Eof(); r.Next())
                    (*rows)[account] << rowLine(r);
        }
        return out;
    }

    // An entry row with its running balance, as our rows and hledger's
    // register both give it.
    static QString rowLine(const QDate &date, qint64 amount, qint64 balance)
    {
        return QStringLiteral("%1 %2 %3").arg(date.toString(Qt::ISODate)).arg(amount).arg(balance);
    }
    static QString rowLine(db::DataSet &ds)
    {
        const auto c
            = [&](const char *name) { return cents(ds.FieldByName(QLatin1String(name))->AsFloat()); };
        return rowLine(
            ds.FieldByName(QStringLiteral("KANDE_KUUP"))->AsDate(), c("D_SUM") - c("K_SUM"), c("SALDO"));
    }

    // hledger's register of the account's postings in the period, the
    // running balance starting from the opening balance. One register of
    // every account per period and filter serves all its accounts (a run of
    // hledger costs more than the comparison): an account's running balance
    // is hledger's opening balance plus the amounts of its postings so far.
    QStringList registerLines(const Period &p, const Filter &f, const QString &account) const
    {
        const QString key = QString::fromStdString(trace(p, f));
        auto known = s_registers.find(key);
        if (known == s_registers.end()) {
            std::map<QString, QList<QPair<QDate, qint64>>> postings;
            for (const QStringList &row :
                m_hledger->csv(QStringList { QStringLiteral("register"), QStringLiteral("-B") }
                    + p.hledgerDates() + f.hledgerQuery()))
                postings[row[4].section(QLatin1Char(':'), 0, 0)]
                    << qMakePair(QDate::fromString(row[1], Qt::ISODate), hledgerCents(row[5]));
            known = s_registers.emplace(key, std::move(postings)).first;
        }
        QStringList out;
        const auto rows = known->second.find(account);
        if (rows == known->second.end()) return out;
        qint64 balance = 0;
        if (p.from.isValid()) {
            const std::map<QString, Figures> figures = m_hledger->figures(p, f.hledgerQuery(), true);
            if (const auto fig = figures.find(account); fig != figures.end()) balance = fig->second.opening;
        }
        for (const auto &[date, amount] : rows->second)
            out << rowLine(date, amount, balance += amount);
        return out;
    }

    // The lines of every account as one text, so that a failure shows where
    // they part.
    static std::string ledgerText(const std::map<QString, QStringList> &accounts)
    {
        QStringList out;
        for (const auto &[account, lines] : accounts)
            for (const QString &line : lines)
                out << account + QLatin1Char(' ') + line;
        return out.join(QLatin1Char('\n')).toStdString();
    }

    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline std::unique_ptr<Hledger> s_hledger;
    static inline std::map<QString, std::map<QString, QList<QPair<QDate, qint64>>>> s_registers;
    Hledger *m_hledger = nullptr;
};

TEST_F(OutsideTruth, TurnoverSheetAgreesPerAccountAndPeriod)
{
    for (const Period &p : periods)
        for (const Filter &f : filters) {
            SCOPED_TRACE(trace(p, f));
            const std::map<QString, Figures> theirs = m_hledger->figures(p, f.hledgerQuery(), true);
            EXPECT_FALSE(theirs.empty());
            std::map<QString, QStringList> rows, theirRows;
            EXPECT_EQ(sheet(p, f, {}, &rows), theirs);
            for (const auto &[account, fig] : theirs)
                theirRows[account] = registerLines(p, f, account);
            std::erase_if(theirRows, [](const auto &item) { return item.second.isEmpty(); });
            std::erase_if(rows, [](const auto &item) { return item.second.isEmpty(); });
            EXPECT_EQ(ledgerText(rows), ledgerText(theirRows));

            // An account range takes the indexed way through the rows; one
            // open at an end is closed at the chart's first or last account.
            const QList<QPair<QString, QString>> ranges
                = { { QStringLiteral("1200"), QStringLiteral("3000") }, { QStringLiteral("2000"), QString() },
                      { QString(), QStringLiteral("2000") } };
            for (const auto &[from, to] : ranges) {
                SCOPED_TRACE((from + QLatin1String("..") + to).toStdString());
                std::map<QString, Figures> inRange;
                for (const auto &[account, fig] : theirs)
                    if ((from.isEmpty() || account >= from) && (to.isEmpty() || account <= to))
                        inRange[account] = fig;
                EXPECT_EQ(
                    sheet(p, f,
                        { { QStringLiteral("P_KONTO_ALG"), from }, { QStringLiteral("P_KONTO_LOPP"), to } }),
                    inRange);
            }
        }
}

TEST_F(OutsideTruth, CurrencySheetAgreesPerAccountCurrencyAndPeriod)
{
    for (const Period &p : periods) {
        SCOPED_TRACE(p.from.toString(Qt::ISODate).toStdString());
        TdmKaibmikVal module;
        setParams(module, p, filters[0]);
        module.SetParam(QStringLiteral("P_PEIDA_NULLID"), 0);
        db::Query &accounts = *module.quKaibmikPais;
        db::Query &lines = *module.quKaibmikVal;
        accounts.Open();
        // Per account and currency: in the currency itself, and in euros.
        std::map<QString, Figures> own, euros;
        for (accounts.First(); !accounts.Eof(); accounts.Next()) {
            const QString account = accounts.FieldByName(QStringLiteral("KONTO_NR"))->AsString().trimmed();
            for (lines.First(); !lines.Eof(); lines.Next()) {
                const QString key = account + QLatin1Char(' ')
                    + lines.FieldByName(QStringLiteral("VAL_KOOD"))->AsString().trimmed();
                const Figures inCurrency = lineFigures(lines, QStringLiteral("_VAL"));
                if (inCurrency != Figures {}) own[key] = inCurrency;
                const Figures inEuros = lineFigures(lines);
                if (inEuros != Figures {}) euros[key] = inEuros;
            }
        }
        EXPECT_EQ(own, m_hledger->figures(p, {}, false));

        std::map<QString, Figures> theirEuros;
        for (const char *currency : { "EUR", "USD" })
            for (const auto &[account, fig] :
                m_hledger->figures(p, { QStringLiteral("cur:%1").arg(QLatin1String(currency)) }, true))
                if (fig != Figures {}) theirEuros[account + QLatin1Char(' ') + QLatin1String(currency)] = fig;
        EXPECT_EQ(euros, theirEuros);
    }
}

// Every row of the general ledger with its running balance is hledger's
// register of the account, between the opening line and the closing line
// that carry the sheet's figures.
TEST_F(OutsideTruth, GeneralLedgerAgreesRowByRow)
{
    for (const Period &p : periods)
        for (const Filter &f : filters) {
            SCOPED_TRACE(trace(p, f));
            TdmPearaamat module;
            setParams(module, p, f);
            db::Query &q = *module.quPearaamat;
            q.Open();
            // Per account: the opening, row and closing lines as text.
            std::map<QString, QStringList> ours;
            for (q.First(); !q.Eof(); q.Next()) {
                const auto c
                    = [&](const char *name) { return cents(q.FieldByName(QLatin1String(name))->AsFloat()); };
                const QString account = q.FieldByName(QStringLiteral("KONTO_NR"))->AsString().trimmed();
                switch (q.FieldByName(QStringLiteral("REA_TYYP"))->AsInteger()) {
                case 0:
                    ours[account] << QStringLiteral("algsaldo %1").arg(c("SALDO"));
                    break;
                case 1:
                    ours[account] << rowLine(q);
                    break;
                default:
                    ours[account]
                        << QStringLiteral("kokku %1 %2 %3").arg(c("D_SUM")).arg(c("K_SUM")).arg(c("SALDO"));
                }
            }

            std::map<QString, QStringList> theirs;
            for (const auto &[account, fig] : m_hledger->figures(p, f.hledgerQuery(), true)) {
                QStringList &lines = theirs[account];
                // The opening line stands only where the period has a start.
                if (p.from.isValid()) lines << QStringLiteral("algsaldo %1").arg(fig.opening);
                lines << registerLines(p, f, account);
                lines << QStringLiteral("kokku %1 %2 %3").arg(fig.debit).arg(fig.credit).arg(fig.closing);
            }
            EXPECT_EQ(ledgerText(ours), ledgerText(theirs));
        }
}
