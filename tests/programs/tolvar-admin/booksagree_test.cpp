// The books of the demo agree with themselves right after tolvar-admin made
// it: every identity between the journal and what the warehouse, the
// subledger, the VAT return, payroll, the asset register and the statements
// keep, over every month of the demo's books.

#include "platform/db/connection.h"
#include "programs/tolvar-admin/admin.h"
#include "tests/programs/tolvar-admin/demosuite.h"
#include "tests/support/books/booksagree.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

#include <iostream>
#include <iterator>

namespace
{

using demosuite::Demo;

// Checks the demo's books with the identities from booksagree::BooksAgree, first as they stand,
// then with faults put in on purpose. In the first test each identity must hold. In the second,
// each case copies a pristine file, breaks one thing in the copy and compares the identity's two
// sides with those computed beforehand. Connections come from booksConnect, which signs in with
// the ACCOUNTANT role unless the user is SYSDBA, who gets no role. The month ends that the
// identities cover come from the dates of the entries in state 0.
std::unique_ptr<db::Database> booksConnect(
    const QString &path, const QString &user = QStringLiteral("RAAMATUPIDAJA"))
{
    auto d = std::make_unique<db::Database>();
    admin::setupConnection(*d, path,
        admin::Login {
            user, QString(), user == QLatin1String("SYSDBA") ? QString() : QStringLiteral("ACCOUNTANT") });
    d->Connect();
    return d;
}

QList<QDate> demoMonthEnds(db::Database &company)
{
    // An aggregate without GROUP BY gives one row even when no entry matches. Its NULLs then reach
    // MonthEnds as invalid dates, so the size check does not stand for "there are entries".
    const auto span = testsupport::selectRows(
        company, QStringLiteral("SELECT MIN(KANDE_KUUP), MAX(KANDE_KUUP) FROM KANDE_HEAD WHERE STATE = 0"));
    return span.size() == 1 ? booksagree::MonthEnds(span[0][0].toDate(), span[0][1].toDate())
                            : QList<QDate>();
}

// The identity of a family whose subject starts so.
const booksagree::Identity *identityOf(
    const QList<booksagree::Identity> &identities, const QString &family, const QString &subject)
{
    // The first match wins, so a subject must be long enough to tell its neighbours apart: "1200/1
    // " with its closing space does not match a subject that begins "1200/10". The pointer leads
    // into the caller's list and is good only while that list lives unchanged.
    for (const booksagree::Identity &i : identities)
        if (i.family == family && (subject.isEmpty() || i.subject.startsWith(subject))) return &i;
    return nullptr;
}

} // namespace

TEST_F(Demo, TheBooksAgree)
{
    auto company = booksConnect(file("DEMO1.fdb"));
    auto common = booksConnect(file("tolvar.fdb"));
    const QList<booksagree::Identity> identities
        = booksagree::BooksAgree(*company, *common, demoMonthEnds(*company));
    // With no identities the loops below would find nothing failing and the test would pass
    // without having checked anything.
    ASSERT_FALSE(identities.isEmpty());

    // The failures are gathered first, so that one run shows every identity that does not hold,
    // not just the first.
    QStringList failing;
    for (const booksagree::Identity &i : identities)
        if (!i.holds()) failing << i.text();
    QMap<QString, QPair<int, int>> tally; // family: identities, holding
    for (const booksagree::Identity &i : identities) {
        // The first look-up of a family creates the pair 0, 0. A holding identity then adds 1 to
        // both numbers and a failing one adds 1 to the first, so 12 identities with one failing
        // print as "11 of 12 hold".
        ++tally[i.family].first;
        tally[i.family].second += i.holds();
    }
    for (auto it = tally.cbegin(); it != tally.cend(); ++it)
        std::cout << "[family] " << it.key().toStdString() << ": " << it->second << " of " << it->first
                  << " hold\n";
    EXPECT_TRUE(failing.isEmpty()) << failing.join(QLatin1Char('\n')).toStdString();
}

// Each fault made in a copy of the demo moves the identity that should see
// it by exactly the fault's amount, whether the identity held before or
// not. A case picks a row (its id and the amount the fault is about) and
// breaks it.
TEST_F(Demo, EachFaultMovesTheIdentityThatSeesIt)
{
    // The cases start from this copy, and the faults go into further copies of it, so the demo's
    // own file stays as the other tests expect it.
    const QString pristine = tmp->filePath(QStringLiteral("booksagree-pristine.fdb"));
    ASSERT_TRUE(QFile::copy(file("DEMO1.fdb"), pristine));
    auto common = booksConnect(file("tolvar.fdb"));
    QList<QDate> ends;
    // Kept outside the block below, because each case points into this list after the connection
    // that filled it has closed.
    QList<booksagree::Identity> before;
    {
        // The month ends the cases look at: November 2026 and the last.
        auto company = booksConnect(pristine);
        const QList<QDate> all = demoMonthEnds(*company);
        ASSERT_FALSE(all.isEmpty());
        // Cases whose subject starts with "11.2026" need November among the month ends, and those
        // that end in the last date need the last one. The same list serves before and after a
        // fault, so the two results cover the same dates.
        ends = booksagree::MonthEnds(QDate(2026, 11, 1), all.last());
        before = booksagree::BooksAgree(*company, *common, ends);
    }
    // Subjects carry the date in ISO form. If the last month end were 2026-12-31, the stock case
    // would look for "1510 at 2026-12-31".
    const QString last = ends.value(ends.size() - 1).toString(Qt::ISODate);
    // The text ends in AND, so each use must add a condition after it, and a select list before
    // it.
    const QString rowOf = QStringLiteral("FROM KANDE_READ R JOIN KANDE_HEAD H ON H.HEAD_ID = R.HEAD_ID WHERE "
                                         "H.STATE = 0 AND ");
    // The amount is in the unit of the family. A change of 5 in D_SUM is 500 cents, while the
    // families marked "(rows)" count rows and move by 1. Where a sum is doubled, the picked amount
    // is the sum itself, because doubling adds it once more. The stock case has 0 and -1: a cost
    // higher by 10 leaves the left side alone and lowers the right by 1000.
    const struct {
        const char *fault;
        QString pick; // the row and the amount in cents
        const char *change; // %1 the row
        const char *family;
        // The beginning of the subject; empty takes the first identity of the family.
        QString subject;
        int leftMoves, rightMoves; // by the amount
        booksagree::Parts part; // of the family: the others are not computed
    } cases[] = {
        { "a debit grows by a euro", QStringLiteral("SELECT MIN(R.REA_ID), 100 ") + rowOf + "R.D_SUM > 0",
            "UPDATE KANDE_READ SET D_SUM = D_SUM + 1, D_SUM_VAL = D_SUM_VAL + 1 WHERE REA_ID = %1",
            "every valid entry balances", QString(), 1, 0, booksagree::Entries },
        // The database keeps 0 on a row's unused side; what it cannot fill
        // is a row that has lost the amounts of a currency on both sides.
        { "an amount is lost", QStringLiteral("SELECT MIN(R.REA_ID), 1 ") + rowOf + "R.K_SUM > 0",
            "UPDATE KANDE_READ SET D_SUM_VAL = NULL, K_SUM_VAL = NULL WHERE REA_ID = %1",
            "no amount is NULL (rows)", QString(), 1, 0, booksagree::Entries },
        { "a document keeps an unrounded total",
            QStringLiteral("SELECT MIN(L_DOK_HEAD_ID), 1 FROM L_DOK_HEAD WHERE STATE = 0 AND KOIK_KOKKU > 0"),
            "UPDATE L_DOK_HEAD SET KOIK_KOKKU = KOIK_KOKKU + 0.004 WHERE L_DOK_HEAD_ID = %1",
            "every warehouse document's totals are whole cents (rows)", QString(), 1, 0,
            booksagree::Entries },
        { "a receivable row's base amount strays from its reference",
            QStringLiteral("SELECT MIN(R.REA_ID), 500 ") + rowOf
                + "R.KONTO_NR = '1200' AND R.ALLKONTO_NR = 1 AND R.ARVE_ID IS NOT NULL AND R.D_SUM > 0",
            "UPDATE KANDE_READ SET D_SUM = D_SUM + 5 WHERE REA_ID = %1",
            "receivable or payable account = open items", QStringLiteral("1200/1 "), 1, 0,
            booksagree::Subledger },
        { "goods leave at a higher cost than the entry posts",
            QStringLiteral(
                "SELECT MIN(L_DOK_READ_ID), 1000 FROM L_DOK_READ WHERE STATE = 0 AND MUUDAB_LADU = 1 AND "
                "LAHTE_LADU IS NOT NULL AND SIHT_LADU IS NULL AND SOETUS_VALJA > 0"),
            "UPDATE L_DOK_READ SET SOETUS_VALJA = SOETUS_VALJA + 10 WHERE L_DOK_READ_ID = %1",
            "stock account = warehouse stock value", QStringLiteral("1510 at ") + last, 0, -1,
            booksagree::Stock },
        { "an output VAT row loses its code",
            QStringLiteral("SELECT MIN(R.REA_ID), MIN(ROUND(R.K_SUM * 100)) ") + rowOf
                + "R.KONTO_NR = '2210' AND R.KM_KOOD = '24' AND R.K_SUM > 0 AND H.KANDE_KUUP BETWEEN "
                  "'2026-11-01' AND "
                  "'2026-11-30' AND R.REA_ID = (SELECT MIN(X.REA_ID) FROM KANDE_READ X JOIN KANDE_HEAD Y ON "
                  "Y.HEAD_ID "
                  "= X.HEAD_ID WHERE Y.STATE = 0 AND X.KONTO_NR = '2210' AND X.KM_KOOD = '24' AND X.K_SUM > "
                  "0 AND "
                  "Y.KANDE_KUUP BETWEEN '2026-11-01' AND '2026-11-30')",
            "UPDATE KANDE_READ SET KM_KOOD = NULL WHERE REA_ID = %1", "every VAT-account row has a VAT code",
            QStringLiteral("11.2026"), 1, 0, booksagree::Vat },
        { "an asset is written off and its cost stays on the books",
            QStringLiteral(
                "SELECT MIN(PV_ID), 2850000 FROM POHIVARA WHERE PV_NIMI = 'Sõiduauto Škoda Octavia'"),
            "INSERT INTO PV_AKT_HEAD (PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, PV_ID, SELGITUS, "
            "TEH_LIIK_KOOD) VALUES "
            "(GEN_ID(GEN_PV_AKT_HEAD_ID, 1), DATE '2026-06-30', 3, %1, 'Mahakandmine', 'PVMAHA')",
            "a written-off asset leaves nothing on its accounts",
            QStringLiteral("Sõiduauto Škoda Octavia at ") + last, 1, 0, booksagree::Assets },
        { "a pay card's wage is posted twice",
            QStringLiteral("SELECT MIN(R.REA_ID), MIN(ROUND(R.D_SUM * 100)) ") + rowOf
                + "R.KONTO_NR = '7010' AND R.D_SUM > 0 AND H.PARITOLU = 51 AND R.REA_ID = (SELECT "
                  "MIN(X.REA_ID) "
                  "FROM KANDE_READ X JOIN KANDE_HEAD Y ON Y.HEAD_ID = X.HEAD_ID WHERE Y.STATE = 0 AND "
                  "Y.PARITOLU = 51 AND X.KONTO_NR = '7010' AND X.D_SUM > 0 AND Y.KANDE_KUUP BETWEEN "
                  "'2026-11-01' AND '2026-11-30')",
            "UPDATE KANDE_READ SET D_SUM = 2 * D_SUM WHERE REA_ID = %1",
            "wage expense = confirmed pay cards' gross", QStringLiteral("11.2026"), 1, 0,
            booksagree::Payroll },
        { "an asset's cost is posted twice",
            QStringLiteral("SELECT MIN(R.REA_ID), MIN(ROUND(R.D_SUM * 100)) ") + rowOf
                + "R.KONTO_NR = '1920' AND R.D_SUM > 0 AND R.REA_ID = (SELECT MIN(X.REA_ID) FROM KANDE_READ "
                  "X WHERE "
                  "X.STATE = 0 AND X.KONTO_NR = '1920' AND X.D_SUM > 0)",
            "UPDATE KANDE_READ SET D_SUM = 2 * D_SUM WHERE REA_ID = %1", "asset account = register's cost",
            QStringLiteral("1920 at ") + last, 1, 0, booksagree::Assets },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fault);
        const QString copy = tmp->filePath(QStringLiteral("booksagree-fault.fdb"));
        // QFile::copy does not overwrite, so a file left under this name would make the copy fail.
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(pristine, copy));
        QList<booksagree::Identity> after;
        {
            // The inner block closes this connection before the file is removed.
            auto owner = booksConnect(copy, QStringLiteral("SYSDBA"));
            const auto picked = testsupport::selectRows(*owner, c.pick);
            ASSERT_EQ(picked.size(), 1);
            // The picks use MIN, so a missing row still comes back as one row, with NULL in it.
            // The size alone would not show that the demo has nothing to break.
            ASSERT_TRUE(picked[0][0].isValid()) << "the demo has no row for the case";
            const qint64 amount = picked[0][1].toLongLong();
            // The row id takes the place of %1, so a change must hold that marker and no other.
            testsupport::executeSql(*owner, QString::fromLatin1(c.change).arg(picked[0][0].toInt()));
            // The part must be the one that computes the case's family, or the look-up in the new
            // list finds nothing and the case stops.
            after = booksagree::BooksAgree(*owner, *common, ends, {}, c.part);
            const QString family = QString::fromUtf8(c.family);
            const booksagree::Identity *was = identityOf(before, family, c.subject);
            const booksagree::Identity *is = identityOf(after, family, c.subject);
            // An identity may come with the fault: it stood at nothing before.
            ASSERT_TRUE(is) << c.family;
            // Differences are compared, not the sides themselves, so an identity that was already
            // off still has to move by the exact amount. The side with factor 0 must not move at
            // all.
            EXPECT_EQ(is->left - (was ? was->left : 0), c.leftMoves * amount) << is->text().toStdString();
            EXPECT_EQ(is->right - (was ? was->right : 0), c.rightMoves * amount) << is->text().toStdString();
            // The moved identity must also report that it fails. Without this, a fault that
            // happened to cancel an earlier difference would go unnoticed.
            EXPECT_FALSE(is->holds()) << is->text().toStdString();
        }
        QFile::remove(copy);
    }
    QFile::remove(pristine);
}
