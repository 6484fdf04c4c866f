// The accrued pay of the open month from Sindor's menu: the month's cards
// computed, then "Arvestatud tasude koond" for December 2026 over every
// card with the pay kinds by name as columns: the period line, the month's
// total, each person's sum as the cards hold it and the pay kinds of the
// person the user stands on; with only confirmed cards the month is not
// there; each card on a line of its own, opened by a double click.

#include "common/shell/owncontrols.h"
#include "programs/sindor/mainwin/fmainpalk.h"

#include "tests/programs/sindor/roads/sindorroads.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sindorroad::accruedpayroad
{
namespace
{

const QStringList kReport = { QStringLiteral("Aruanded"), QStringLiteral("Arvestatud tasude koond") };

// The report's three grids: the periods, the persons, the pay kinds.
QAbstractItemView *grid(QWidget &report, const char *name)
{
    auto *view = report.findChild<QAbstractItemView *>(QLatin1String(name));
    EXPECT_TRUE(view) << name;
    return view;
}

// The user's click on a row of the grid.
void clickRow(QAbstractItemView &grid, int row)
{
    QRect cell;
    for (int column = 0; cell.isEmpty() && column < grid.model()->columnCount(); ++column)
        cell = grid.visualRect(grid.model()->index(row, column));
    const QPoint at = cell.center();
    for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        QMouseEvent event(type, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &event);
    }
    // The click's focus, which an offscreen program without an active
    // window does not pass on.
    grid.setFocus(Qt::MouseFocusReason);
    road::settle(50);
}

// The user's double click on a cell of the row.
void doubleClick(QTableView &grid, int row, int column)
{
    const QPoint at = grid.visualRect(grid.model()->index(row, qMax(0, column))).center();
    for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
             QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease }) {
        QMouseEvent event(type, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &event);
    }
    road::settle(100);
}

void setChecked(QWidget &dialog, const char *name, bool on)
{
    auto *box = dialog.findChild<QCheckBox *>(QLatin1String(name));
    ASSERT_TRUE(box) << name;
    if (box->isChecked() != on) box->click();
}

// The month's cards the road computed, taken away again when the demo had
// none of them before it, so that the roads after it meet the month as it
// was.
struct ComputedCards {
    bool hadCards = false;
    const QString month = QStringLiteral(
        "(SELECT H.PALGA_AK_HEAD_ID FROM PALGA_AK_HEAD H JOIN PALGA_PERIOODID P ON P.P_PER_ID = H.P_PER_ID "
        "WHERE P.P_PER_ALGUS = '%1')")
                              .arg(kOpenMonthStart);
    explicit ComputedCards(road::Sindor &sindor)
    {
        hadCards = sindor
                       .companyRows(QStringLiteral("SELECT COUNT(*) FROM PALGA_AK_HEAD WHERE "
                                                   "PALGA_AK_HEAD_ID IN ")
                           + month)
                       .value(0)
                       .value(0)
                       .toInt()
            > 0;
    }
    ~ComputedCards()
    {
        if (hadCards) return;
        for (const char *table : { "PALGA_AK_READ", "PALGA_AK_KOOND", "PALGA_AK_HEAD" })
            road::companySql(
                QStringLiteral("DELETE FROM %1 WHERE PALGA_AK_HEAD_ID IN ").arg(QLatin1String(table))
                + month);
    }
};

} // namespace

TEST(SindorRoad, TheAccruedPayReportShowsTheMonthsCardsPerPersonAndPayKind)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const ComputedCards computed(sindor);

    // The month's cards, computed as the pay run computes them.
    sindor.boxes().answer(QStringLiteral("OK"), thenRunsSummary(sindor, [&](QWidget &dialog) {
        auto *edit = dialog.findChild<TEditBtn *>(QStringLiteral("edPalgaPerFilt"));
        ASSERT_TRUE(edit);
        if (edit->text() != kOpenMonth) chooseListedPeriod(sindor, dialog, kOpenMonth);
    }));
    sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Palgaperioodid"),
        QStringLiteral("Arvuta perioodi arvestuskaardid") });
    ASSERT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    const QString cards
        = QStringLiteral("FROM PALGA_AK_KOOND K JOIN PALGA_AK_HEAD H ON H.PALGA_AK_HEAD_ID = "
                         "K.PALGA_AK_HEAD_ID JOIN PALGA_PERIOODID P ON P.P_PER_ID = H.P_PER_ID "
                         "JOIN ISIKUTE_POHI I ON I.I_K_ID = H.I_K_ID "
                         "WHERE P.P_PER_ALGUS = '2026-12-01' AND H.STATE IN (0, 4)");
    const double total = sindor.companyRows(QStringLiteral("SELECT SUM(K.ARVESTATUD_VAL) ") + cards)
                             .value(0)
                             .value(0)
                             .toDouble();
    ASSERT_GT(total, 0);
    QMap<QString, double> byPerson;
    for (const QVariantList &r :
        sindor.companyRows(QStringLiteral("SELECT I.ISIK_KOGUNIMI, SUM(K.ARVESTATUD_VAL) ") + cards
            + QStringLiteral(" GROUP BY I.ISIK_KOGUNIMI")))
        byPerson[r[0].toString().trimmed()] = r[1].toDouble();
    ASSERT_GT(byPerson.size(), 1);

    // Every card of the month, the pay kinds by name.
    sindor.boxes().clearSeen();
    sindor.boxes().answer(QStringLiteral("OK"), [&](QWidget &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Arvestatud tasude koond"));
        chooseListedPeriod(sindor, dialog, kOpenMonth);
        setChecked(dialog, "cbAruPalgaDokAinultKinnitatud", false);
        setChecked(dialog, "cbAruPalgaDokEraldi", false);
        for (QRadioButton *item : dialog.findChildren<QRadioButton *>())
            if (item->text() == QStringLiteral("Tasuliigi nimi")) item->click();
    });
    sindor.menu(kReport);
    ASSERT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    QWidget *report = sindor.activeWindow();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->windowTitle(), QStringLiteral("Arvestatud tasude koond"));
    auto *lines = report->findChild<QListWidget *>(QStringLiteral("lbAruParams"));
    ASSERT_TRUE(lines && lines->count() > 0);
    EXPECT_EQ(lines->item(0)->text(), QStringLiteral("Periood: ") + kOpenMonth);

    // The month on top with its total.
    QAbstractItemView &periods = *grid(*report, "DBGrid1");
    EXPECT_EQ(road::column(periods, QStringLiteral("Perioodi algus")), QStringList({ "01.12.2026" }));
    EXPECT_NEAR(
        road::shownAmount(road::column(periods, QStringLiteral("Arvestatud summa")).value(0)), total, 0.005);

    // Each person with the sum of the cards, and the hours and the pay
    // kinds beside.
    QAbstractItemView &persons = *grid(*report, "DBGrid2");
    const QStringList names = road::column(persons, QStringLiteral("Isiku nimi"));
    const QStringList sums = road::column(persons, QStringLiteral("Arvestatud summa"));
    ASSERT_EQ(names.size(), byPerson.size()) << names.join('|').toStdString();
    for (int i = 0; i < names.size(); ++i)
        EXPECT_NEAR(road::shownAmount(sums.value(i)), byPerson.value(names[i].trimmed()), 0.005)
            << names[i].toStdString();
    const QStringList titles = road::headers(persons);
    for (const char *title : { "Normtunnid", "Tegelikud tunnid", "Kuupalk" })
        EXPECT_TRUE(titles.contains(QLatin1String(title))) << titles.join('|').toStdString();

    // The pay kinds of a person, by code and name, adding up to the sum.
    const QString person = names.value(0).trimmed();
    ASSERT_TRUE(road::standOn(persons, QStringLiteral("Isiku nimi"), person));
    QAbstractItemView &kinds = *grid(*report, "DBGrid3");
    const QStringList kindNames = road::column(kinds, QStringLiteral("Tasuliigi nimetus"));
    ASSERT_FALSE(kindNames.isEmpty());
    EXPECT_FALSE(kindNames.value(0).trimmed().isEmpty());
    double kindsTotal = 0;
    for (const QString &sum : road::column(kinds, QStringLiteral("Arvestatud summa")))
        kindsTotal += road::shownAmount(sum);
    EXPECT_NEAR(kindsTotal, byPerson.value(person), 0.005);

    // Printed to a PDF file from the persons' grid: the persons stand under
    // their period.
    clickRow(persons, 0);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = QDir(folder.path()).filePath(QStringLiteral("arvestatud.pdf"));
    sindor.boxes().clearSeen();
    sindor.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, pdf); });
    sindor.boxes().answer(QStringLiteral("OK"));
    road::windowMenu(
        *report, { QStringLiteral("Dokument"), QStringLiteral("PDF"), QStringLiteral("Salvesta PDF...") });
    ASSERT_TRUE(road::waitFor([&] {
        QFile f(pdf);
        return f.open(QIODevice::ReadOnly) && f.read(4) == "%PDF";
    })) << seen(sindor).toStdString();
    const QString printed = road::pdfText(pdf).simplified();
    for (const QString &expected :
        { QStringLiteral("Arvestatud tasude koond"), kOpenMonth, person, names.last().trimmed() })
        EXPECT_TRUE(printed.contains(expected)) << expected.toStdString() << " in " << printed.toStdString();
    road::closeWindow(*report);

    // Each card a line of its own, with the orders that paid it; a double
    // click opens the card.
    sindor.boxes().clearSeen();
    sindor.boxes().answer(
        QStringLiteral("OK"), [&](QWidget &dialog) { setChecked(dialog, "cbAruPalgaDokEraldi", true); });
    sindor.menu(kReport);
    ASSERT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    report = sindor.activeWindow();
    ASSERT_TRUE(report);
    auto *cardLines = qobject_cast<QTableView *>(grid(*report, "DBGrid2"));
    ASSERT_TRUE(cardLines);
    const QStringList numbers = road::column(*cardLines, QStringLiteral("Kaardi nr"));
    ASSERT_GE(numbers.size(), names.size()) << road::headers(*cardLines).join('|').toStdString();
    EXPECT_TRUE(road::headers(*cardLines).contains(QStringLiteral("Palgaorderid")));
    const int head = sindor
                         .companyRows(QStringLiteral("SELECT PALGA_AK_HEAD_ID FROM PALGA_AK_HEAD WHERE "
                                                     "PALGA_AK_NR = %1 AND STATE = 0")
                                          .arg(numbers.value(0).trimmed()))
                         .value(0)
                         .value(0)
                         .toInt();
    ASSERT_GT(head, 0);
    doubleClick(*cardLines, 0, road::headers(*cardLines).indexOf(QStringLiteral("Isiku nimi")));
    EXPECT_TRUE(
        road::waitFor([&] { return sindor.main().FindPalgaArvestKaartWindow(head) != nullptr; }, 3000))
        << seen(sindor).toStdString();
    if (QWidget *card = sindor.main().FindPalgaArvestKaartWindow(head)) road::closeWindow(*card);
    road::closeWindow(*report);

    // Only confirmed cards: the month has none yet, so it is not there.
    sindor.boxes().clearSeen();
    sindor.boxes().answer(QStringLiteral("OK"), [&](QWidget &dialog) {
        setChecked(dialog, "cbAruPalgaDokAinultKinnitatud", true);
        setChecked(dialog, "cbAruPalgaDokEraldi", false);
    });
    sindor.menu(kReport);
    ASSERT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    report = sindor.activeWindow();
    ASSERT_TRUE(report);
    EXPECT_FALSE(road::column(*grid(*report, "DBGrid1"), QStringLiteral("Perioodi algus"))
                     .contains(QStringLiteral("01.12.2026")));
    road::closeWindow(*report);
}

} // namespace sindorroad::accruedpayroad
