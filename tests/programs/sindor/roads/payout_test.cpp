// The month's pay from confirmed cards to the books, all from Sindor's
// menus on the demo: the open month's cards computed and confirmed, their unpaid
// sums made into one order per person, the orders paid by bank transfer
// from the demo's own account through a payment file that the ISO schema
// takes with the orders' count and sum, then marked paid with their payout
// documents and confirmed, which posts each order to the journal: the
// entries are in the finance program's day book.

#include "common/payments/sepaschema.h"
#include "common/shell/owncontrols.h"
#include "payroll/maksmine/tuletamaksmised.h"
#include "programs/sindor/mainwin/fmainpalk.h"

#include "tests/programs/sindor/roads/sindorroads.h"
#include "tests/support/paymentxml.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace sindorroad::payoutroad
{
namespace
{

// One test follows the month's pay through two programs. In the payroll program the cards become
// orders, the orders a payment file, and the paid orders journal entries, with the database, the
// grids and the file checked along the way. The entries' numbers and dates, the period's id and
// the schema's path are kept in variables outside that program's block, because the finance
// program and the clean-up need them after it has closed. The documents folder and the payment
// schema are settings changed on the way and set again before the block ends. The demo's rows are
// put back last, by SQL.
const QString kCards
    = QStringLiteral("FROM PALGA_AK_HEAD H JOIN PALGA_PERIOODID P ON P.P_PER_ID = H.P_PER_ID "
                     "WHERE P.P_PER_ALGUS = '2026-12-01' AND H.STATE = 0");

// A missing row reads as 0, so an id must be checked to be above 0 before it goes into other
// queries.
int number(road::Sindor &sindor, const QString &sql)
{
    return sindor.companyRows(sql).value(0).value(0).toInt();
}

// The same for sums of money: a SUM over no rows gives 0.
double amount(road::Sindor &sindor, const QString &sql)
{
    return sindor.companyRows(sql).value(0).value(0).toDouble();
}

// The company documents folder as the user sets it: "Süsteem" →
// "Eelistused", page "Üldist".
void setDocumentsFolder(road::Sindor &sindor, const QString &folder)
{
    sindor.boxes().handle([folder](QWidget &preferences) {
        // The work is put off until the handler has returned and the dialog's own event loop runs.
        // The dialog is the timer's context object, so nothing runs on it once it is gone; the
        // folder is copied into the lambda because the call comes later.
        QTimer::singleShot(0, &preferences, [&preferences, folder] {
            road::showTab(preferences, QStringLiteral("Üldist"));
            road::clickInto(
                preferences, QStringLiteral("Aktiivse firma dokumentide kataloog (kui erineb üldisest)"));
            // The old path is cleared first, or the new one would be typed into it. With an empty
            // folder nothing is typed after that, which is how the test takes its setting away at
            // the end.
            if (auto *edit = qobject_cast<QLineEdit *>(road::focused())) edit->clear();
            road::type(folder);
            road::click(preferences, QStringLiteral("OK"));
        });
    });
    // The handler above has to be in place before the menu opens the dialog.
    sindor.menu({ QStringLiteral("Süsteem"), QStringLiteral("Eelistused") });
    road::settle(50);
}

// Finds the first row whose trimmed cell equals the text, or gives -1.
int rowOf(QAbstractItemView &grid, const QString &caption, const QString &text)
{
    const QStringList shown = road::column(grid, caption);
    for (int i = 0; i < shown.size(); ++i)
        if (shown[i].trimmed() == text) return i;
    return -1;
}

} // namespace

TEST(SindorRoad, TheMonthsConfirmedCardsArePaidByBankTransferAndPosted)
{
    // The orders' entries, by number, for the finance program's day book.
    QStringList entries;
    // Both dates start out invalid, which the loop over the entries takes as no day seen yet.
    QDate firstDay, lastDay;
    int period = 0;
    // Turns true once the file has been held against the outside schema; otherwise the test ends
    // as skipped, after its clean-up.
    bool checked = false;
    QString outside;
    {
        // The block ends the payroll program before the finance program is started on the same
        // company.
        road::Sindor sindor;
        sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
        period = number(
            sindor, QStringLiteral("SELECT P_PER_ID FROM PALGA_PERIOODID WHERE P_PER_ALGUS = '2026-12-01'"));
        ASSERT_GT(period, 0);
        // The orders the road makes.
        const QString orders
            = QStringLiteral("FROM PALGAORDERI_HEAD O WHERE O.P_PER_ID = %1 AND O.STATE = 0").arg(period);
        // Every count below is compared with the number of persons, so orders already standing in
        // the period would spoil them all; the test stops here and says why.
        ASSERT_EQ(number(sindor, QStringLiteral("SELECT COUNT(*) ") + orders), 0)
            << "orders left by another road";

        // The month's cards computed and all of them confirmed.
        sindor.boxes().answer(
            QStringLiteral("OK"), thenRunsSummary(sindor, choosePeriod(sindor, kOpenMonth)));
        sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Palgaperioodid"),
            QStringLiteral("Arvuta perioodi arvestuskaardid") });
        ASSERT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
        // Persons and not cards are counted. This number is expected again for the orders, the
        // payments, the file's transactions and the journal entries.
        const int persons = number(sindor, QStringLiteral("SELECT COUNT(DISTINCT H.I_K_ID) ") + kCards);
        ASSERT_EQ(persons, 12);
        sindor.boxes().answer(QStringLiteral("OK"));
        sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Palgaperioodid"),
            QStringLiteral("Kinnita palga arvestuskaardid") });
        QWidget *cardList = sindor.activeWindow();
        ASSERT_TRUE(cardList);
        road::clickInto(*cardList, QStringLiteral("Periood"));
        road::type(QString::number(period));
        road::click(*cardList, QStringLiteral("Otsi"));
        sindor.boxes().answer(QStringLiteral("OK"));
        road::click(*cardList, QStringLiteral("Kinnita kõik"));
        // A card left unconfirmed would keep its person out of the orders, so the test does not go
        // on with one.
        ASSERT_EQ(
            number(sindor,
                QStringLiteral("SELECT COUNT(*) ") + kCards + QStringLiteral(" AND H.KINNITATUD IS NULL")),
            0)
            << seen(sindor).toStdString();
        road::closeWindow(*cardList);

        // Every unpaid sum of the month into orders, paid on its last day.
        sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Tasude väljamaksmine"),
            QStringLiteral("Koosta palgaorderid") });
        QWidget *making = sindor.activeWindow();
        ASSERT_TRUE(making);
        QAbstractItemView *lines = road::firstView(*making);
        ASSERT_TRUE(lines);
        const int total = rowOf(*lines, QStringLiteral("Isik"), QStringLiteral("KOKKU:"));
        ASSERT_GE(total, 0) << road::column(*lines, QStringLiteral("Isik")).join('|').toStdString();
        // Typed on the total line, the word takes in every unpaid sum at once.
        road::typeCell(*lines, total, QStringLiteral("Maksame"), QStringLiteral("kõik"));
        sindor.boxes().clearSeen();
        sindor.boxes().answer(QStringLiteral("OK"), [](QWidget &dialog) {
            auto *payDay = dialog.findChild<QLineEdit *>(QStringLiteral("edMAKSE_KUUP"));
            auto *docDay = dialog.findChild<QLineEdit *>(QStringLiteral("edDOK_KUUP"));
            ASSERT_TRUE(payDay && docDay);
            docDay->setText(QStringLiteral("31.12.2026"));
            payDay->setText(QStringLiteral("31.12.2026"));
        });
        // The first answer closes the dialog with the dates, this one the message that follows the
        // making.
        sindor.boxes().answer(QStringLiteral("OK"));
        road::click(*making, QStringLiteral("Koosta"));
        ASSERT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
        ASSERT_EQ(number(sindor, QStringLiteral("SELECT COUNT(*) ") + orders), persons)
            << seen(sindor).toStdString();
        road::closeWindow(*making);
        // The sum the orders pay out, after taxes, and so not the cards' unpaid sum. The payment
        // file's control sum is held against it.
        const double toPay = amount(sindor, QStringLiteral("SELECT SUM(O.VALJA_MAKSTA) ") + orders);
        ASSERT_GT(toPay, 0);

        // The payment files go to the company's documents folder.
        QTemporaryDir documents;
        ASSERT_TRUE(documents.isValid());
        // The folder must be set before the file is exported, so that the file lands in a
        // temporary directory where it can be counted.
        setDocumentsFolder(sindor, documents.path());
        UseSourceTreeSepaSchema();

        sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Tasude väljamaksmine"),
            QStringLiteral("Palgaorderite väljamaksmine") });
        // The cast gives null when the active window is of another class, so the check below also
        // proves that the right window opened.
        auto *window = qobject_cast<TfmTuletaMaksmised *>(sindor.activeWindow());
        ASSERT_TRUE(window);
        // Seven banks of the persons; all the payments shown together.
        EXPECT_EQ(window->grPangad->rowCount(), 7);
        road::click(*window, QStringLiteral("Näita valitud panga/kassa kaupa"));
        ASSERT_EQ(window->grMaksed->rowCount(), persons);
        // The expected list repeats one text for each person, so the comparison checks the number
        // of rows and the state in every one of them.
        EXPECT_EQ(road::column(*window->grMaksed, QStringLiteral("Makse seisund")),
            QStringList(persons, QStringLiteral("Pole makstud")));
        EXPECT_EQ(road::column(*window->grSummad, QStringLiteral("Meie pangakonto / kassa")),
            QStringList { QStringLiteral("(meie pangakonto määramata)") });

        // The demo's own account for the transfers, then the payment file.
        road::click(*window, QStringLiteral("Määra"));
        // The cell is compared by its beginning only, as more text may follow the account number.
        // The file takes its debtor account from here.
        ASSERT_TRUE(road::column(*window->grSummad, QStringLiteral("Meie pangakonto / kassa"))
                        .value(0)
                        .startsWith(QStringLiteral("2210234567893")))
            << road::column(*window->grSummad, QStringLiteral("Meie pangakonto / kassa"))
                   .join('|')
                   .toStdString();
        sindor.boxes().clearSeen();
        sindor.boxes().answer(QStringLiteral("OK")); // the file's format
        sindor.boxes().answer(QStringLiteral("OK")); // the payments' folder is made
        sindor.boxes().answer(QStringLiteral("OK")); // where the file went
        road::click(*window, QStringLiteral("Maksekorr."));
        EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
        // The message must name all the persons' payments; a payment left out of the file would
        // lower the number.
        EXPECT_TRUE(
            seen(sindor).contains(QStringLiteral("Maksekorraldused (%1 tk) eksporditud faili:").arg(persons)))
            << seen(sindor).toStdString();
        // The program makes this subfolder itself, after the second of the three answers. The
        // directory above it is new, so one file in it means one export.
        const QDir folder(QDir(documents.path()).filePath(QStringLiteral("Maksekorr")));
        const QStringList files = folder.entryList(QDir::Files);
        ASSERT_EQ(files.size(), 1) << seen(sindor).toStdString();
        QFile in(folder.filePath(files.first()));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        // The bytes are kept because they are validated once more near the end of the block, after
        // the orders have been confirmed.
        const QByteArray xml = in.readAll();
        PaymentXml doc(xml);
        ASSERT_TRUE(doc.ok());
        EXPECT_EQ(doc.text(QStringLiteral("//p:GrpHdr/p:NbOfTxs")), QString::number(persons));
        // Texts are compared, so the sum is written with two decimals and a point: 9870.5 becomes
        // 9870.50.
        EXPECT_EQ(doc.text(QStringLiteral("//p:GrpHdr/p:CtrlSum")), QString::number(toPay, 'f', 2));
        // The account appears as an IBAN here; its last thirteen digits are the account number the
        // grid showed.
        EXPECT_EQ(
            doc.text(QStringLiteral("//p:DbtrAcct/p:Id/p:IBAN")), QStringLiteral("EE522202210234567893"));
        // The export alone moves the payments from unpaid to under way. Marking them paid is a
        // separate step below.
        EXPECT_EQ(road::column(*window->grMaksed, QStringLiteral("Makse seisund")),
            QStringList(persons, QStringLiteral("Makse töös")));

        // Paid with the payout documents the file gave them, and confirmed.
        QWidget *sums = window->findChild<QWidget *>(QStringLiteral("panKokkuNupud"));
        ASSERT_TRUE(sums);
        sindor.boxes().clearSeen();
        sindor.boxes().answer(QStringLiteral("OK"));
        road::click(*sums, QStringLiteral("Makstud"));
        EXPECT_EQ(road::column(*window->grMaksed, QStringLiteral("Makse seisund")),
            QStringList(persons, QStringLiteral("Makse teostatud")));
        ASSERT_TRUE(window->btKinnita->isEnabled());
        road::click(*window, QStringLiteral("Kinnita"));
        EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
        // Confirmed payments leave the grid, so an empty grid means that none was refused.
        EXPECT_EQ(window->grMaksed->rowCount(), 0) << seen(sindor).toStdString();
        road::closeWindow(*window);

        // Each order paid, confirmed and in the journal as a pay order's entry
        // of its own amounts, debit equal to credit.
        const auto books = sindor.companyRows(
            QStringLiteral("SELECT O.MAKSE_SEISUND, O.VM_DOK_NIMI, O.VM_DOK_NR, O.KINNITATUD IS NOT NULL, "
                           "K.PARITOLU, K.STATE, (SELECT SUM(R.D_SUM) FROM KANDE_READ R WHERE R.HEAD_ID = "
                           "K.HEAD_ID), (SELECT SUM(R.K_SUM) FROM KANDE_READ R WHERE R.HEAD_ID = K.HEAD_ID) ")
            + orders.section(QStringLiteral(" WHERE "), 0, 0)
            + QStringLiteral(" LEFT JOIN KANDE_HEAD K ON K.HEAD_ID = O.KANDE_HEAD_ID WHERE ")
            + orders.section(QStringLiteral(" WHERE "), 1));
        // The text of orders is cut at its WHERE so that a join fits in between. The LEFT JOIN
        // keeps an order that has no entry, so it would show up as a failing row in the loop and
        // not merely be absent.
        ASSERT_EQ(books.size(), persons);
        for (const QVariantList &b : books) {
            EXPECT_EQ(b[0].toInt(), 2);
            EXPECT_EQ(b[1].toString().trimmed(), QStringLiteral("Mk"));
            EXPECT_FALSE(b[2].toString().trimmed().isEmpty());
            EXPECT_TRUE(b[3].toBool());
            // An order without a journal entry has null here, which reads as 0 and fails.
            EXPECT_EQ(b[4].toInt(), 52);
            EXPECT_EQ(b[5].toInt(), 0);
            EXPECT_GT(b[6].toDouble(), 0);
            // Debit and credit are added up separately over the entry's lines and must agree to
            // less than a cent.
            EXPECT_NEAR(b[6].toDouble(), b[7].toDouble(), 0.001);
        }
        for (const QVariantList &e : sindor.companyRows(QStringLiteral("SELECT K.KANDE_NR, K.KANDE_KUUP ")
                 + orders.section(QStringLiteral(" WHERE "), 0, 0)
                 + QStringLiteral(" JOIN KANDE_HEAD K ON K.HEAD_ID = O.KANDE_HEAD_ID WHERE ")
                 + orders.section(QStringLiteral(" WHERE "), 1))) {
            entries << e[0].toString();
            const QDate day = e[1].toDate();
            // The range grows to hold every entry: days 31, 30 and 31 December would give 30 to 31
            // December. The day book is later asked for just this range.
            if (!firstDay.isValid() || day < firstDay) firstDay = day;
            if (!lastDay.isValid() || day > lastDay) lastDay = day;
        }
        // The inner join drops orders without an entry, so a full count shows that each order has
        // one.
        ASSERT_EQ(entries.size(), persons);

        // The file against the schema of the outside world, where it is kept.
        outside = testsupport::sourceDir() + QStringLiteral("/../shared/formats/pain.001.001.03.xsd");
        // The schema is looked for beside the source directory's parent first, then one level
        // higher.
        if (!QFile::exists(outside))
            outside = testsupport::sourceDir() + QStringLiteral("/../../shared/formats/pain.001.001.03.xsd");
        if (QFile::exists(outside)) {
            payments::SetSepaSchemaFile(outside);
            EXPECT_EQ(payments::ValidateSepaXml(xml), QString());
            checked = true;
        }
        // The outside schema may have been set just above, so the source tree's own is put back in
        // its place.
        UseSourceTreeSepaSchema();
        // The temporary directory goes away with this block, so the setting must not go on
        // pointing to it.
        setDocumentsFolder(sindor, QString());
    }

    // The bookkeeper finds the month's pay orders in the finance program's
    // day book, each entry by its number and the person it pays.
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    // The dates are written in the day.month.year form of the dialog's fields, from the range
    // gathered in the first program.
    rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &conditions) {
        auto *from = conditions.findChild<QLineEdit *>(QStringLiteral("edP_KUUP_ALG"));
        auto *until = conditions.findChild<QLineEdit *>(QStringLiteral("ed_P_KUUP_LOPP"));
        ASSERT_TRUE(from && until);
        from->setText(firstDay.toString(QStringLiteral("dd.MM.yyyy")));
        until->setText(lastDay.toString(QStringLiteral("dd.MM.yyyy")));
    });
    rastel.menu(
        { QStringLiteral("Aruanded"), QStringLiteral("Muud aruanded"), QStringLiteral("Päevaraamat") });
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
    // From here on a failure is recorded without leaving the test, so that the clean-up below
    // still runs.
    if (QWidget *dayBook = rastel.activeWindow()) {
        QAbstractItemView *grid = road::firstView(*dayBook);
        EXPECT_TRUE(grid);
        if (grid) {
            // The day book may hold other entries of the same days, so each number is looked for
            // and the row count is left alone.
            const QStringList numbers = road::column(*grid, QStringLiteral("Kande nr."));
            for (const QString &nr : entries)
                EXPECT_TRUE(numbers.contains(nr))
                    << nr.toStdString() << " not in " << numbers.join('|').toStdString();
            EXPECT_TRUE(road::showsText(*grid, QStringLiteral("Palgaorder: Kadri Kuusk")))
                << road::column(*grid, QStringLiteral("Kande sisu / selgitus")).join('|').toStdString();
        }
        rastel.closeWindow(*dayBook);
    } else {
        ADD_FAILURE() << "no day book";
    }

    // The demo as the other roads expect it: no orders, their entries and
    // the cards' gone, the cards open and unpaid.
    const QString posted = QStringLiteral(
        "SELECT KANDE_HEAD_ID FROM PALGAORDERI_HEAD WHERE P_PER_ID = %1 AND KANDE_HEAD_ID IS NOT NULL "
        "UNION SELECT KANDE_HEAD_ID FROM PALGA_AK_HEAD WHERE P_PER_ID = %1 AND KANDE_HEAD_ID IS NOT NULL")
                               .arg(period);
    // The list of entries is a subquery over the orders and cards, run anew each time, so the
    // entries must go before the orders are deleted and the cards' KANDE_HEAD_ID is emptied. Both
    // %1 in it are filled by the single arg call.
    road::companySql(QStringLiteral("DELETE FROM KANDE_READ WHERE HEAD_ID IN (%1)").arg(posted));
    // The lines went first, as they refer to the heads by HEAD_ID.
    road::companySql(QStringLiteral("DELETE FROM KANDE_HEAD WHERE HEAD_ID IN (%1)").arg(posted));
    road::companySql(QStringLiteral("DELETE FROM PALGAORDERI_HEAD WHERE P_PER_ID = %1").arg(period));
    // Paid sums of 0 make the cards' full amounts payable again.
    road::companySql(
        QStringLiteral("UPDATE PALGA_AK_KOOND SET MAKSTUD_VAL = 0 WHERE PALGA_AK_HEAD_ID IN (SELECT "
                       "PALGA_AK_HEAD_ID FROM PALGA_AK_HEAD WHERE P_PER_ID = %1)")
            .arg(period));
    // The cards' entries are deleted by now, so their links are emptied along with the
    // confirmation.
    road::companySql(
        QStringLiteral("UPDATE PALGA_AK_HEAD SET KINNITATUD = NULL, KANDE_HEAD_ID = NULL WHERE P_PER_ID = %1")
            .arg(period));
    // The skip leaves the test at once, so it stands after the last clean-up statement; the path
    // shown is the second of the two places tried.
    if (!checked) GTEST_SKIP() << "outside schema not found: " << outside.toStdString();
}

} // namespace sindorroad::payoutroad
