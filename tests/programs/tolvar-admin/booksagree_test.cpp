// The books of the demo agree with themselves right after tolvar-admin made
// it: every identity between the journal and what the warehouse, the
// subledger, the VAT return, payroll, the asset register and the statements
// keep, over every month of the demo's books.

#include "platform/db/connection.h"
#include "programs/tolvar-admin/admin.h"
#include "tests/programs/tolvar-admin/demosuite.h"
#include "tests/support/books/booksagree.h"
#include "tests/support/testsupport.h"

#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

#include <iostream>

namespace
{

using demosuite::Demo;

std::unique_ptr<db::Database> booksConnect(const QString &path)
{
    auto d = std::make_unique<db::Database>();
    admin::setupConnection(
        *d, path, admin::Login { QStringLiteral("RAAMATUPIDAJA"), QString(), QStringLiteral("ACCOUNTANT") });
    d->Connect();
    return d;
}

// The identities the demo does not hold yet, each with what breaks it. They
// are still computed and printed; delete a row once its family holds, and
// the test then asserts it.
const struct {
    const char *family;
    const char *why;
} kExpectedOpen[] = {
    { "no amount is NULL (rows)",
        "the asset acquisitions (\"Põhivara soetus\") leave the other amount column of their rows NULL" },
    { "stock account = warehouse stock value",
        "the opening purchases have no entry, the opening entry and the quarters' purchase and cost entries "
        "post 1510 outside any document, and the November sales post no cost of goods" },
    { "receivable or payable account = open items",
        "the asset acquisitions credit 2010 with no partner's sub-account and no reference" },
    { "every VAT-account row has a VAT code",
        "the quarters' entries and most sales and purchase documents book VAT without a code" },
    { "every sales row has a VAT code", "the same documents, and the export sales without code 0" },
    { "VAT return line = VAT accounts", "the input VAT line reads the coded rows only" },
    { "INF part A lists every partner over the threshold (rows)", "the buyers of the uncoded sales" },
    { "INF part B lists every partner over the threshold (rows)", "the sellers of the uncoded purchases" },
    { "wage expense = confirmed pay cards' gross",
        "the pay months are plain entries; Sindor holds no pay card, and 11.2026 is posted twice" },
    { "TSD annex 1 wages = pay orders' gross", "the pay months have no pay orders" },
};

} // namespace

TEST_F(Demo, TheBooksAgree)
{
    auto company = booksConnect(file("DEMO1.fdb"));
    auto common = booksConnect(file("tolvar.fdb"));
    const auto span = testsupport::selectRows(
        *company, QStringLiteral("SELECT MIN(KANDE_KUUP), MAX(KANDE_KUUP) FROM KANDE_HEAD WHERE STATE = 0"));
    ASSERT_EQ(span.size(), 1);
    const QList<booksagree::Identity> identities = booksagree::BooksAgree(
        *company, *common, booksagree::MonthEnds(span[0][0].toDate(), span[0][1].toDate()));
    ASSERT_FALSE(identities.isEmpty());

    QSet<QString> open, families;
    for (const auto &o : kExpectedOpen)
        open << QString::fromUtf8(o.family);
    QStringList failing, stillOpen;
    QSet<QString> openFailing;
    for (const booksagree::Identity &i : identities) {
        families << i.family;
        if (i.holds()) continue;
        if (open.contains(i.family)) {
            stillOpen << i.text();
            openFailing << i.family;
        } else {
            failing << i.text();
        }
    }
    for (const QString &family : open)
        EXPECT_TRUE(families.contains(family)) << "no identity of the family " << family.toStdString();
    // What is still open, for whoever mends it; a family that holds now is
    // said too, so that its row comes out of the table.
    for (const QString &family : open)
        if (!openFailing.contains(family) && families.contains(family))
            std::cout << "[holds now, turn it on] " << family.toStdString() << '\n';
    QMap<QString, QPair<int, int>> tally; // family: identities, holding
    for (const booksagree::Identity &i : identities) {
        ++tally[i.family].first;
        tally[i.family].second += i.holds();
    }
    for (auto it = tally.cbegin(); it != tally.cend(); ++it)
        std::cout << "[family] " << it.key().toStdString() << ": " << it->second << " of " << it->first
                  << " hold\n";
    for (const QString &line : stillOpen)
        std::cout << "[open] " << line.toStdString() << '\n';
    EXPECT_TRUE(failing.isEmpty()) << failing.join(QLatin1Char('\n')).toStdString();
}
