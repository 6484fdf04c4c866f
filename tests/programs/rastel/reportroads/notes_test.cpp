// Roads of a bookkeeper who makes the demo company's annual report notes
// for 2026 with 2025 to compare, its towns' sales-tax declaration and the
// countries report of its partners. The figures a window shows are checked
// against sums of the journal made here.

#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"

#include <QAbstractItemView>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace notesroadtest
{
namespace
{

// The single quotes belong to the values, because these strings are spliced into SQL as whole date
// literals. A template that takes one therefore writes a bare %2, while a code or a name gets its
// quotes in the template, as in '%1'.
const QString kYearStart = QStringLiteral("'2026-01-01'");
const QString kYearEnd = QStringLiteral("'2026-12-31'");
const QString kLastYearEnd = QStringLiteral("'2025-12-31'");

// An amount as a grid or a label shows it, whatever the separators.
double amountOf(QString text)
{
    // Drops words, spaces, colons and percent signs, so a label such as "kokku AP: 1 234,50" comes
    // down to "1234,50".
    text.remove(QRegularExpression(QStringLiteral("[^0-9,.\\-]")));
    // Whichever separator stands last is the candidate for the decimal mark. A missing one gives
    // -1 and loses to the other, and with neither in the text the result stays -1.
    const int decimal = std::max(text.lastIndexOf(QLatin1Char(',')), text.lastIndexOf(QLatin1Char('.')));
    // The mark counts as decimal only with exactly two digits behind it. "1.234,50" has its comma
    // at 5 of 8 characters, so 8 - 5 - 1 = 2 and the value is 1234.50; "1.234" leaves three digits
    // and falls through as 1234.
    if (decimal >= 0 && text.size() - decimal - 1 == 2) {
        QString whole = text.left(decimal);
        whole.remove(QLatin1Char(',')).remove(QLatin1Char('.'));
        return (whole + QLatin1Char('.') + text.mid(decimal + 1)).toDouble();
    }
    // Every separator left is taken as grouping, so a figure must be shown with no decimals or
    // with two: "12.5" would read as 125. An empty text gives 0, so a blank cell equals a sum of
    // nothing.
    return text.remove(QLatin1Char(',')).remove(QLatin1Char('.')).toDouble();
}

// One number of a select over the demo company.
double sumOf(road::Rastel &rastel, const QString &sql)
{
    const QList<QVariantList> rows = rastel.companyRows(sql);
    return rows.isEmpty() || rows[0].isEmpty() ? 0 : rows[0][0].toDouble();
}

// The partner's sub-account, by its name in the register.
int subAccountOf(road::Rastel &rastel, const QString &name)
{
    // An unknown name gives 0 through sumOf. With several matches the first row returned counts.
    return int(sumOf(rastel,
        QStringLiteral("SELECT V.ALLKONTO_NR FROM PART_AK_VAST V JOIN PARTNER P ON P.PART_ID = V.PART_ID "
                       "WHERE V.AKG_ID = 1 AND P.NIMI = '%1'")
            .arg(name)));
}

// The row of a view whose column holds the text, as a map of caption to text.
QMap<QString, QString> rowWhere(QAbstractItemView &view, const QString &column, const QString &text)
{
    QMap<QString, QString> row;
    QStringList keys = road::column(view, column);
    // Keys are trimmed so that padding in a cell does not hide a match. The values put into the
    // map below keep their text as shown.
    for (QString &key : keys)
        key = key.trimmed();
    // The match is on the whole cell, case included, and the first of several equal rows wins.
    const int at = keys.indexOf(text);
    if (at < 0) {
        // This failure does not stop the test: the caller goes on with an empty map, whose missing
        // captions read as empty text and so as 0. The keys that were found are listed to show
        // what the column held instead.
        ADD_FAILURE() << "no row \"" << text.toStdString() << "\" in " << column.toStdString() << ": "
                      << keys.join(QStringLiteral(", ")).toStdString();
        return row;
    }
    // Each column is read anew and the cell at the found row is taken, which relies on all columns
    // listing the rows in the same order. Should two columns share a caption, the later one stays
    // in the map.
    for (const QString &caption : road::headers(view))
        row.insert(caption, road::column(view, caption).value(at));
    return row;
}

QAbstractItemView *grid(QWidget &window, const char *name)
{
    // The search goes through all descendants and gives null when no item view bears the name, so
    // callers assert the result before they use it.
    return window.findChild<QAbstractItemView *>(QLatin1String(name));
}

// Into a date edit found by its name, as the user types into it.
void typeInto(QWidget &dialog, const char *name, const QString &text)
{
    auto *edit = dialog.findChild<QLineEdit *>(QLatin1String(name));
    // A fatal assertion in a helper leaves only the helper; the calling test or dialog handler
    // carries on with its next line.
    ASSERT_TRUE(edit) << name;
    // The typing helpers take no widget, so the field must hold the focus before the keys are
    // sent. Selecting all makes the new text replace the old one, and the Tab at the end moves the
    // focus out, so that the edit is finished before the next step.
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    road::type(text);
    road::press(Qt::Key_Tab);
}

// The note's parameters: the year 2026 with 2025 to compare, in cents.
void fillNoteYears(QWidget &dialog)
{
    // The first pair of fields is the reported year and the second pair, with VP in the name, is
    // the year to compare. The grids use the same marks: AP columns are checked against 2026, VP
    // columns against 2025.
    typeInto(dialog, "edPerAlg", QStringLiteral("01.01.2026"));
    typeInto(dialog, "edPerLopp", QStringLiteral("31.12.2026"));
    typeInto(dialog, "edVPAlg", QStringLiteral("01.01.2025"));
    typeInto(dialog, "edVPLopp", QStringLiteral("31.12.2025"));
    // The dialog has to fit a screen of 1366 by 768. The same limit is checked for the note's
    // window in openNote.
    EXPECT_LE(dialog.width(), 1366);
    EXPECT_LE(dialog.height(), 768);
}

QWidget *openNote(road::Rastel &rastel, const QString &command)
{
    // The answer is queued before the menu is chosen, because the parameter dialog comes up while
    // the menu command is still running.
    rastel.boxes().answer(QStringLiteral("OK"), [](QWidget &dialog) { fillNoteYears(dialog); });
    rastel.menu({ QStringLiteral("Aruanded"), QStringLiteral("XBRL lisad"), command });
    // Nothing pending means that the dialog did come up and took its answer. On failure the texts
    // of the boxes seen tell what appeared instead.
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
    // This can be null when no window opened, so each caller asserts it. The size checks above the
    // return are skipped in that case.
    QWidget *window = rastel.activeWindow();
    if (window) {
        EXPECT_LE(window->width(), 1366);
        EXPECT_LE(window->height(), 768);
    }
    return window;
}

} // namespace

// Notes 8 and 9: the holding's carrying amount at the end of 2025, its
// movements of 2026 by their class, and the share held at each year end.
TEST(RastelRoad, TheHoldingsNotesShowTheSharesAndTheirMovements)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    // The partner is the name in the register, used for the SQL lookups, while fullName is the
    // text in the grid with the legal form before or after it. The two are not interchangeable.
    const struct {
        const char *command;
        const char *caption;
        const char *partner;
        const char *fullName;
        const char *account;
    } notes[] = {
        { "Tütarettevõtjate aktsiad ja osad (lisa 8)", "Tütarettevõtjate aktsiad ja osad", "Baltic Pakend",
            "Baltic Pakend OÜ", "1810" },
        { "Sidusettevõtjate aktsiad ja osad (lisa 9)", "Sidusettevõtjate aktsiad ja osad",
            "Rīgas Būvmateriāli", "SIA Rīgas Būvmateriāli", "1820" },
    };
    // The movement columns and the classes of the rows they take.
    const std::pair<const char *, const char *> movements[] = { { "Omandamine", "SOET" }, { "Müük", "MYYK" },
        { "Dividendid", "DIV" }, { "Kasum/kahjum kapitaliosaluse meetodil", "KAPOS" }, { "Muud", "MUU" } };
    for (const auto &note : notes) {
        SCOPED_TRACE(note.command);
        QWidget *window = openNote(rastel, QString::fromUtf8(note.command));
        ASSERT_TRUE(window);
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(note.caption));
        QAbstractItemView *rows = grid(*window, "DBGrid1");
        ASSERT_TRUE(rows);
        // The demo data is expected to have one holding of each kind, so the row found by name
        // below is also the only one.
        ASSERT_EQ(rows->model()->rowCount(), 1);
        const QMap<QString, QString> row
            = rowWhere(*rows, QStringLiteral("Partneri nimi"), QString::fromUtf8(note.fullName));

        const int sub = subAccountOf(rastel, QString::fromUtf8(note.partner));
        ASSERT_GT(sub, 0);
        // The condition is left open at its end, so that each sum below can append its own dates
        // or class with AND. The account fills %1 and the sub-account %2.
        const QString onHolding = QStringLiteral("FROM KANDE_READ WHERE STATE = 0 AND KONTO_NR = '%1' AND "
                                                 "ALLKONTO_NR = %2")
                                      .arg(QLatin1String(note.account))
                                      .arg(sub);
        // Debit less credit, as suits an asset account. There is no lower date, so the sum takes
        // in all entries up to the end of 2025.
        const double opening = sumOf(rastel,
            QStringLiteral("SELECT SUM(COALESCE(D_SUM, 0) - COALESCE(K_SUM, 0)) ") + onHolding
                + " AND KANDE_KUUP <= " + kLastYearEnd);
        EXPECT_GT(opening, 0);
        // The tolerance of 0.005 is half a cent: the shown figure has to agree to the cent, while
        // noise from adding doubles is let through.
        EXPECT_NEAR(amountOf(row.value(QString::fromUtf8("Saldo VP lõpus"))), opening, 0.005);
        double closing = opening;
        for (const auto &[column, assetClass] : movements) {
            // The sign follows the booking, so an entry that credits the holding makes its column
            // negative. A class with no entries in 2026 gives 0, and its column must then read as
            // 0.
            const double moved = sumOf(rastel,
                QStringLiteral("SELECT SUM(COALESCE(D_SUM, 0) - COALESCE(K_SUM, 0)) ") + onHolding
                    + QStringLiteral(" AND PVK_KOOD = '%1' AND KANDE_KUUP BETWEEN %2 AND %3")
                          .arg(QLatin1String(assetClass), kYearStart, kYearEnd));
            EXPECT_NEAR(amountOf(row.value(QString::fromUtf8(column))), moved, 0.005) << column;
            closing += moved;
        }
        // Closing is built here from the opening balance and the five columns, so this ties the
        // shown figures to each other. The next check compares the same total with the journal
        // directly.
        EXPECT_NEAR(amountOf(row.value(QString::fromUtf8("Saldo AP lõpus"))), closing, 0.005);
        // Every movement of the year is of one of the columns' classes.
        EXPECT_NEAR(closing,
            sumOf(rastel,
                QStringLiteral("SELECT SUM(COALESCE(D_SUM, 0) - COALESCE(K_SUM, 0)) ") + onHolding
                    + " AND KANDE_KUUP <= " + kYearEnd),
            0.005);

        // The share whose period covers the day, both ends included; a null end means that it
        // still runs. The one day argument fills both places of %2.
        const auto shareOn = [&](const QString &day) {
            return sumOf(rastel,
                QStringLiteral(
                    "SELECT S.OSALUSE_MAAR FROM PART_SEOTUS S JOIN PARTNER P ON P.PART_ID = S.PART_ID "
                    "WHERE P.NIMI = '%1' AND S.SEOTUD_ALATES <= %2 AND (S.SEOTUD_KUNI IS NULL OR "
                    "S.SEOTUD_KUNI >= %2)")
                    .arg(QString::fromUtf8(note.partner), day));
        };
        EXPECT_DOUBLE_EQ(amountOf(row.value(QString::fromUtf8("Osalus % VP lõpus"))), shareOn(kLastYearEnd));
        EXPECT_DOUBLE_EQ(amountOf(row.value(QString::fromUtf8("Osalus % AP lõpus"))), shareOn(kYearEnd));
        // This guards the data: if the share were the same at both year ends, a note that showed
        // one date's share in both columns would pass the two checks above.
        EXPECT_NE(shareOn(kLastYearEnd), shareOn(kYearEnd));
        // The window is closed so that the next round's active window can only be the note opened
        // then.
        rastel.closeWindow(*window);
    }
}

// Note 43, asked first with a year that ends before it starts: the dialog
// says so and keeps what was typed; then the relations' balances, loans and
// income of 2026 by kind, and the parent company above them.
TEST(RastelRoad, TheRelatedPartiesNoteRefusesAReversedYearThenTotalsTheRelationsByKind)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    QString focusedAfterRefusal, keptStart;
    // Unlike an answer with a button, this handler presses OK itself, because it needs two
    // attempts within one showing of the dialog. The end goes from 31.12.2026 to 31.12.2025, which
    // lies before the start of 01.01.2026.
    rastel.boxes().handle([&](QWidget &dialog) {
        fillNoteYears(dialog);
        typeInto(dialog, "edPerLopp", QStringLiteral("31.12.2025"));
        road::click(dialog, QStringLiteral("OK"));
        // Focus and start date are read between the two attempts; the typing that follows would
        // move the focus and hide where the refusal had put it.
        if (QWidget *focus = road::focused()) focusedAfterRefusal = focus->objectName();
        if (auto *start = dialog.findChild<QLineEdit *>(QStringLiteral("edPerAlg")))
            keptStart = start->text();
        // Only the end is typed again, so the second OK succeeds just because the dialog kept the
        // other three dates.
        typeInto(dialog, "edPerLopp", QStringLiteral("31.12.2026"));
        road::click(dialog, QStringLiteral("OK"));
    });
    // This second answer is for the error message that the first OK brings up. It must be queued
    // before the menu call, since the message appears while the handler above is still at work.
    rastel.boxes().answer(QStringLiteral("OK"));
    rastel.menu({ QStringLiteral("Aruanded"), QStringLiteral("XBRL lisad"),
        QStringLiteral("Seotud osapooled (lisa 43)") });
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
    const QStringList seen = rastel.boxes().seenTexts();
    // The filter keeps the texts that contain the prefix, so equality with a list of one proves
    // that the error came once and that no other error was shown.
    EXPECT_EQ(seen.filter(QStringLiteral("Viga: ")),
        QStringList { QStringLiteral("Viga: Aruande perioodi lõpp on varasem kui selle algus") })
        << seen.join('\n').toStdString();
    EXPECT_EQ(focusedAfterRefusal, QStringLiteral("edPerLopp"));
    EXPECT_EQ(keptStart, QStringLiteral("01.01.2026"));

    QWidget *window = rastel.activeWindow();
    ASSERT_TRUE(window) << seen.join('\n').toStdString();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Seotud osapooled"));
    QAbstractItemView *parents = grid(*window, "DBGrid1");
    QAbstractItemView *kinds = grid(*window, "DBGrid2");
    ASSERT_TRUE(parents && kinds);
    EXPECT_EQ(road::column(*parents, QStringLiteral("Partneri nimi")),
        QStringList { QStringLiteral("Tornimäe Kinnisvarahaldus OÜ") });
    // The kinds come as the partners' rows do, each once.
    QStringList kindNames = road::column(*kinds, QStringLiteral("Seose liik"));
    // Sorting takes the grid's order out of the comparison, while a kind listed twice would still
    // make the lists differ.
    kindNames.sort();
    EXPECT_EQ(kindNames,
        (QStringList { QStringLiteral("Emaettevõtja"), QStringLiteral("Sidusettevõtjad"),
            QStringLiteral("Tütarettevõtjad") }));

    const QString balances = QStringLiteral("'1200', '1400', '1710', '2010', '2211'");
    // Each account is judged by its own balance, without netting across accounts. With 500 in
    // debit on 1200 and 300 in credit on 2010, the receivables are 500 and the liabilities 300,
    // not a single 200. Liabilities are returned as a positive number.
    const auto balanceSplit = [&](int sub, const QString &day, bool receivables) {
        double sum = 0;
        for (const QVariantList &r :
            rastel.companyRows(QStringLiteral("SELECT SUM(COALESCE(D_SUM, 0) - COALESCE(K_SUM, 0)) FROM "
                                              "KANDE_READ WHERE STATE = 0 AND ALLKONTO_NR = %1 AND "
                                              "KONTO_NR IN (%2) AND KANDE_KUUP <= %3 GROUP BY KONTO_NR")
                                   .arg(sub)
                                   .arg(balances, day))) {
            const double v = r[0].toDouble();
            if (receivables && v > 0) sum += v;
            if (!receivables && v < 0) sum -= v;
        }
        return sum;
    };
    // Income and expenses of the entries booked on the partner's
    // sub-account, credit less debit and debit less credit.
    const auto entriesOf = [&](int sub, const QString &accounts, const char *amount) {
        return sumOf(rastel,
            QStringLiteral(
                "SELECT SUM(%1) FROM KANDE_READ R WHERE R.STATE = 0 AND R.KANDE_KUUP BETWEEN %2 AND %3 "
                "AND (%4) AND EXISTS (SELECT 1 FROM KANDE_READ R2 JOIN KONTOPLAAN K ON K.KONTO_NR = "
                "R2.KONTO_NR AND K.AKG_ID = 1 WHERE R2.HEAD_ID = R.HEAD_ID AND R2.ALLKONTO_NR = %5)")
                .arg(QLatin1String(amount), kYearStart, kYearEnd, accounts)
                .arg(sub));
    };
    // The account numbers are compared as text. The OR is safe to pass along only because the
    // template wraps the condition in brackets; without them it would escape the state and date
    // limits.
    const QString income
        = QStringLiteral("R.KONTO_NR BETWEEN '4000' AND '4999' OR R.KONTO_NR BETWEEN '8000' AND '8499'");
    const QString expenses = QStringLiteral("R.KONTO_NR BETWEEN '5000' AND '7999'");

    const int subsidiary = subAccountOf(rastel, QStringLiteral("Baltic Pakend"));
    const int parent = subAccountOf(rastel, QStringLiteral("Tornimäe Kinnisvarahaldus"));
    // The row of a whole kind is compared with the sums of one partner, which holds as long as
    // that partner is the only one of its kind with such entries.
    const QMap<QString, QString> ofSubsidiaries
        = rowWhere(*kinds, QStringLiteral("Seose liik"), QStringLiteral("Tütarettevõtjad"));
    EXPECT_NEAR(amountOf(ofSubsidiaries.value(QString::fromUtf8("Nõuded AP lõpus"))),
        balanceSplit(subsidiary, kYearEnd, true), 0.005);
    EXPECT_NEAR(amountOf(ofSubsidiaries.value(QString::fromUtf8("Kohustused AP lõpus"))),
        balanceSplit(subsidiary, kYearEnd, false), 0.005);
    EXPECT_NEAR(amountOf(ofSubsidiaries.value(QString::fromUtf8("Nõuded VP lõpus"))),
        balanceSplit(subsidiary, kLastYearEnd, true), 0.005);
    // Loans given are the year's debits on 1400 alone. Credits on the account are not deducted, so
    // this differs from the change in its balance.
    EXPECT_NEAR(amountOf(ofSubsidiaries.value(QStringLiteral("AP antud laenud"))),
        sumOf(rastel,
            QStringLiteral("SELECT SUM(COALESCE(D_SUM, 0)) FROM KANDE_READ WHERE STATE = 0 AND KONTO_NR = "
                           "'1400' AND ALLKONTO_NR = "
                           "%1 AND KANDE_KUUP BETWEEN %2 AND %3")
                .arg(subsidiary)
                .arg(kYearStart, kYearEnd)),
        0.005);
    const double subsidiaryIncome
        = entriesOf(subsidiary, income, "COALESCE(R.K_SUM, 0) - COALESCE(R.D_SUM, 0)");
    // Without this, a note showing 0 would agree with a query that found nothing.
    EXPECT_GT(subsidiaryIncome, 0);
    EXPECT_NEAR(amountOf(ofSubsidiaries.value(QStringLiteral("AP tulud"))), subsidiaryIncome, 0.005);

    const QMap<QString, QString> ofParent
        = rowWhere(*kinds, QStringLiteral("Seose liik"), QStringLiteral("Emaettevõtja"));
    // Expenses are summed as debit less credit, the reverse of the income above, so that a normal
    // cost comes out positive.
    const double rent = entriesOf(parent, expenses, "COALESCE(R.D_SUM, 0) - COALESCE(R.K_SUM, 0)");
    EXPECT_GT(rent, 0);
    EXPECT_NEAR(amountOf(ofParent.value(QStringLiteral("AP kulud"))), rent, 0.005);
    EXPECT_NEAR(amountOf(ofParent.value(QString::fromUtf8("Kohustused AP lõpus"))),
        balanceSplit(parent, kYearEnd, false), 0.005);
}

// Note 32: the sales of 2026 by market. The other members of the Union sell
// less than a tenth of the home market and fold into one row; outside the
// Union the company sold to Norway and Switzerland.
TEST(RastelRoad, TheSalesRevenueNoteSplitsTheYearsSalesByMarketAndActivity)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    QWidget *window = openNote(rastel, QStringLiteral("Müügitulu (lisa 32)"));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Müügitulu"));

    QStringList eu;
    // The country register is read from the common data, not from the company's. Codes are trimmed
    // here and in the sales below, since the two are matched as text.
    for (const QVariantList &r :
        road::Rastel::commonRows(QStringLiteral("SELECT RIIGI_KOOD FROM RIIGID WHERE ON_EU = 1")))
        eu << r[0].toString().trimmed();
    ASSERT_TRUE(eu.contains(QStringLiteral("EE")));
    // A sale without a country is one at home.
    QMap<QString, double> byCountry;
    // GROUP BY 1 groups by the replaced code, so sales without a country join those marked EE.
    // Credit less debit makes sales positive and lets a debit on the same accounts reduce them.
    for (const QVariantList &r : rastel.companyRows(
             QStringLiteral("SELECT COALESCE(RIIGI_KOOD, 'EE'), SUM(COALESCE(K_SUM, 0) - COALESCE(D_SUM, 0)) "
                            "FROM KANDE_READ WHERE STATE = 0 AND "
                            "KONTO_NR BETWEEN '4000' AND '4499' AND KANDE_KUUP BETWEEN %1 AND %2 GROUP BY 1")
                 .arg(kYearStart, kYearEnd)))
        byCountry[r[0].toString().trimmed()] += r[1].toDouble();
    double otherMembers = 0, euTotal = 0, largestOther = 0;
    for (auto it = byCountry.cbegin(); it != byCountry.cend(); ++it) {
        // Countries outside the Union are left out of these totals but stay in byCountry, where
        // the checks of the second grid read them.
        if (!eu.contains(it.key())) continue;
        euTotal += it.value();
        // The home market counts in the Union's total but not among the other members. With 1000
        // at home and 50 in another member state, euTotal is 1050 and otherMembers 50.
        if (it.key() == QLatin1String("EE")) continue;
        otherMembers += it.value();
        largestOther = std::max(largestOther, it.value());
    }
    ASSERT_GT(otherMembers, 0);
    // Checking the largest is enough to show that every other member is below a tenth. If the demo
    // data broke this, the single folded row expected below would no longer be the right
    // expectation.
    ASSERT_LT(largestOther, 0.1 * byCountry.value(QStringLiteral("EE")));

    QAbstractItemView *members = grid(*window, "DBGrid1");
    QAbstractItemView *outside = grid(*window, "DBGrid2");
    QAbstractItemView *activities = grid(*window, "DBGrid3");
    ASSERT_TRUE(members && outside && activities);
    // The order is checked as well, because the amounts below are taken by position: home first,
    // then the folded row.
    EXPECT_EQ(road::column(*members, QStringLiteral("Riigi nimi")),
        (QStringList { QStringLiteral("Eesti"), QStringLiteral("Muud Euroopa Liidu riigid") }));
    const QStringList memberSales = road::column(*members, QStringLiteral("AP tulud"));
    ASSERT_EQ(memberSales.size(), 2);
    EXPECT_NEAR(amountOf(memberSales[0]), byCountry.value(QStringLiteral("EE")), 0.005);
    EXPECT_NEAR(amountOf(memberSales[1]), otherMembers, 0.005);
    auto *euLabel = window->findChild<QLabel *>(QStringLiteral("lbElSiseKokkuAP"));
    ASSERT_TRUE(euLabel);
    EXPECT_TRUE(euLabel->text().startsWith(QStringLiteral("kokku AP: "))) << euLabel->text().toStdString();
    // The whole label can go through amountOf, as its words hold no digit, comma, dot or hyphen.
    EXPECT_NEAR(amountOf(euLabel->text()), euTotal, 0.005);

    EXPECT_EQ(road::column(*outside, QStringLiteral("Riigi nimi")),
        (QStringList { QStringLiteral("Norra"), QStringLiteral("Šveits") }));
    const QStringList outsideSales = road::column(*outside, QStringLiteral("AP tulud"));
    ASSERT_EQ(outsideSales.size(), 2);
    EXPECT_NEAR(amountOf(outsideSales[0]), byCountry.value(QStringLiteral("NO")), 0.005);
    EXPECT_NEAR(amountOf(outsideSales[1]), byCountry.value(QStringLiteral("CH")), 0.005);
    // Norway bought in 2025 as well.
    EXPECT_NEAR(amountOf(road::column(*outside, QStringLiteral("VP tulud")).value(0)),
        sumOf(rastel,
            QStringLiteral("SELECT SUM(COALESCE(K_SUM, 0) - COALESCE(D_SUM, 0)) FROM KANDE_READ WHERE STATE "
                           "= 0 AND RIIGI_KOOD = 'NO' AND "
                           "KONTO_NR BETWEEN '4000' AND '4499' AND KANDE_KUUP BETWEEN '2025-01-01' AND %1")
                .arg(kLastYearEnd)),
        0.005);

    // The services rows carry their activity; everything else counts for
    // the default one.
    const QMap<QString, QString> services
        = rowWhere(*activities, QStringLiteral("Tegevusala nimi"), QStringLiteral("Teenuste osutamine"));
    EXPECT_NEAR(amountOf(services.value(QStringLiteral("AP tulud"))),
        sumOf(rastel,
            QStringLiteral(
                "SELECT SUM(COALESCE(K_SUM, 0) - COALESCE(D_SUM, 0)) FROM KANDE_READ WHERE STATE = 0 AND "
                "TEGEVUSALA_KOOD = "
                "'TEENUSED' AND KONTO_NR BETWEEN '4000' AND '4499' AND KANDE_KUUP BETWEEN %1 AND %2")
                .arg(kYearStart, kYearEnd)),
        0.005);
}

// The sales tax of October 2026: each town's line has the month's whole
// turnover, its shop's takings as taxable and one percent of them as the
// tax; the declaration is previewed after its print setup.
TEST(RastelRoad, TheSalesTaxReportGivesEachTownItsTaxAndPreviewsTheDeclaration)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    // The button is captioned "Ok" here, not "OK" as in the notes' dialog. The start date is typed
    // without a Tab; the field is left when typeInto takes the focus to the end date.
    rastel.boxes().answer(QStringLiteral("Ok"), [](QWidget &dialog) {
        road::clickInto(dialog, QStringLiteral("Periood"));
        road::type(QStringLiteral("01.10.2026"));
        typeInto(dialog, "edP_KUUP_LOPP", QStringLiteral("31.10.2026"));
    });
    rastel.menu({ QStringLiteral("Aruanded"), QStringLiteral("Müügimaksud") });
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
    QWidget *window = rastel.activeWindow();
    ASSERT_TRUE(window) << rastel.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Müügimaksud 01.10.2026 - 31.10.2026"));
    QAbstractItemView *lines = grid(*window, "DBGrid1");
    ASSERT_TRUE(lines);

    const QString month = QStringLiteral(" AND KANDE_KUUP BETWEEN '2026-10-01' AND '2026-10-31'");
    // The text ends inside the WHERE clause, so that the same sum can be narrowed to one town by
    // appending its code.
    const QString turnover = QStringLiteral("SELECT SUM(COALESCE(K_SUM, 0) - COALESCE(D_SUM, 0)) FROM "
                                            "KANDE_READ WHERE STATE = 0 AND KONTO_NR IN ('4000', '4100')")
        + month;
    const double total = sumOf(rastel, turnover);
    const struct {
        const char *admin;
        const char *code;
    } towns[] = { { "Tallinna Linnavalitsus", "TLN" }, { "Tartu Linnavalitsus", "TRT" } };
    // The grid's columns are addressed by position, in the order town, turnover, untaxed part,
    // taxable part and tax. The count is asserted before any of them is indexed.
    const QStringList captions = road::headers(*lines);
    QStringList taxes; // as the grid shows them
    ASSERT_EQ(captions.size(), 5) << captions.join(',').toStdString();
    for (const auto &town : towns) {
        SCOPED_TRACE(town.admin);
        const QMap<QString, QString> line = rowWhere(*lines, captions[0], QString::fromUtf8(town.admin));
        const double taxable
            = sumOf(rastel, turnover + QStringLiteral(" AND MM_KOOD = '%1'").arg(QLatin1String(town.code)));
        const double rate = sumOf(rastel,
            QStringLiteral("SELECT MM_MAAR FROM MYYGIMAKSUD WHERE MM_KOOD = '%1'")
                .arg(QLatin1String(town.code)));
        ASSERT_GT(taxable, 0);
        EXPECT_NEAR(amountOf(line.value(captions[1])), total, 0.005);
        EXPECT_NEAR(amountOf(line.value(captions[2])), total - taxable, 0.005);
        EXPECT_NEAR(amountOf(line.value(captions[3])), taxable, 0.005);
        // The rate is a percentage, so taxable times rate is the tax in cents, and the fraction of
        // a cent is cut, not rounded. At a rate of 1, takings of 1234.56 give 1234.56 cents, cut
        // to 1234, which is 12.34 where rounding would give 12.35.
        EXPECT_NEAR(amountOf(line.value(captions[4])), std::trunc(taxable * rate) / 100, 0.005);
        taxes << line.value(captions[4]);
    }

    QString previewClass, previewTitle;
    // The queue follows the order in which the windows come: first the print setup, which takes
    // OK, then the preview, which the handler closes.
    rastel.boxes().answer(QStringLiteral("OK"));
    rastel.boxes().handle([&](QWidget &preview) {
        // Class and title are copied inside the handler, because the preview is closed before the
        // menu call returns.
        previewClass = QString::fromLatin1(preview.metaObject()->className());
        previewTitle = preview.windowTitle();
        road::click(preview, QStringLiteral("Sulge"));
    });
    road::windowMenu(*window, { QStringLiteral("Dokument"), QStringLiteral("Eelvaade") });
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(previewClass, QStringLiteral("report::PreviewWindow"))
        << rastel.boxes().seenTexts().join('\n').toStdString();

    // The same declaration as a PDF file: a line per town with its tax.
    testsupport::TempDir folder;
    const QString pdf = folder.filePath(QStringLiteral("myygimaks.pdf"));
    // Here the file chooser comes first and the box that takes OK after it, the reverse of the
    // preview above.
    rastel.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, pdf); });
    rastel.boxes().answer(QStringLiteral("OK"));
    road::windowMenu(
        *window, { QStringLiteral("Dokument"), QStringLiteral("PDF"), QStringLiteral("Salvesta PDF...") });
    // The file is waited for, not expected at once when the menu call returns. The assertion is
    // fatal, as there would be no text to read without it.
    ASSERT_TRUE(road::waitFor([&] { return QFile::exists(pdf); }, 10000))
        << rastel.boxes().seenTexts().join('\n').toStdString();
    const QString text = road::pdfText(pdf);
    // The taxes are searched for exactly as the grid showed them, so the PDF must use the same
    // separators and decimals.
    const QStringList wanted = QStringList { QStringLiteral("MÜÜGIMAKSU DEKLARATSIOON"),
        QStringLiteral("Demo Kaubandus"), QStringLiteral("01.10.2026"),
        QStringLiteral("Tallinna Linnavalitsus"), QStringLiteral("Tartu Linnavalitsus") }
        + taxes;
    for (const QString &expected : wanted)
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

// The countries report of the receivables and payables for 2026: a line per
// country of the partners, each sub-account's closing balance booked as an
// asset or, when it is a credit, as a liability.
TEST(RastelRoad, TheCountriesReportBySubAccountGivesEachCountryItsBalances)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    rastel.boxes().answer(QStringLiteral("OK"), [](QWidget &dialog) {
        typeInto(dialog, "edPerAlg", QStringLiteral("01.01.2026"));
        typeInto(dialog, "edPerLopp", QStringLiteral("31.12.2026"));
        road::clickInto(dialog, QStringLiteral("Konto(d)"));
        // Two accounts are given in one field with a semicolon between them; the query below takes
        // the same two.
        road::type(QStringLiteral("1200;2010"));
    });
    rastel.menu({ QStringLiteral("Aruanded"), QStringLiteral("Muud aruanded"),
        QStringLiteral("Riikide aruanded"), QStringLiteral("Riikide aruanne allkontoti") });
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
    QWidget *window = rastel.activeWindow();
    ASSERT_TRUE(window) << rastel.boxes().seenTexts().join('\n').toStdString();

    QMap<QString, std::pair<double, double>> expected; // country: assets, liabilities
    // Grouping by country and sub-account, but not by account, nets a partner's 1200 against its
    // 2010 before the sign is judged. Partners of one country are not netted: 300 in debit and 100
    // in credit give assets of 300 and liabilities of 100.
    for (const QVariantList &r : rastel.companyRows(QStringLiteral(
             "SELECT P.RIIGI_KOOD, SUM(COALESCE(R.D_SUM, 0) - COALESCE(R.K_SUM, 0)) FROM KANDE_READ R JOIN "
             "PART_AK_VAST V ON "
             "V.ALLKONTO_NR = "
             "R.ALLKONTO_NR JOIN PARTNER P ON P.PART_ID = V.PART_ID WHERE R.STATE = 0 AND R.KONTO_NR IN "
             "('1200', "
             "'2010') AND R.KANDE_KUUP <= '2026-12-31' GROUP BY P.RIIGI_KOOD, R.ALLKONTO_NR"))) {
        // The first use of a country creates its pair with both sums at 0. A balance of zero adds
        // nothing but still leaves the country in the map, so a line is expected for it.
        auto &[assets, liabilities] = expected[r[0].toString().trimmed()];
        const double balance = r[1].toDouble();
        (balance >= 0 ? assets : liabilities) += std::abs(balance);
    }
    ASSERT_GE(expected.size(), 3);
    QAbstractItemView *countries = grid(*window, "DBGrid1");
    ASSERT_TRUE(countries);
    QStringList codes = road::column(*countries, QStringLiteral("RIIK"));
    for (QString &code : codes)
        code = code.trimmed();
    codes.sort();
    // The map's keys come in ascending order, which is why the codes were sorted. Equal lists also
    // mean that no country is missing, extra or repeated.
    EXPECT_EQ(codes, expected.keys());
    for (const QString &code : expected.keys()) {
        SCOPED_TRACE(code.toStdString());
        const QMap<QString, QString> line = rowWhere(*countries, QStringLiteral("RIIK"), code);
        EXPECT_NEAR(amountOf(line.value(QStringLiteral("Varad lõpp"))), expected[code].first, 0.005);
        // Liabilities are expected as positive amounts, since the credit balances were added by
        // their absolute value.
        EXPECT_NEAR(amountOf(line.value(QStringLiteral("Kohustused lõpp"))), expected[code].second, 0.005);
    }
    // The sums above go by code alone, so the country's name is checked once, on Finland. The demo
    // data must therefore keep a Finnish partner with entries on these accounts.
    EXPECT_EQ(
        rowWhere(*countries, QStringLiteral("RIIK"), QStringLiteral("FI")).value(QStringLiteral("Nimi")),
        QStringLiteral("Soome"));
}

} // namespace notesroadtest
