// Roads through the bookkeeping windows that users look into most and the
// other roads pass by: a partner's bank accounts, the income statement with
// its chooser's pages, and every page of the VAT return. Each is opened from
// the menus, looked at as the user sees it and closed again, leaving the
// demo as it was.

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QDate>
#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace rastelroad::windowsroad
{
namespace
{

QString seen(road::Rastel &rastel)
{
    return rastel.boxes().seenTexts().join(QLatin1Char('\n'));
}

// The bank accounts of the partner, as the window opened by "Pangakontod"
// shows them: its title and whether the demo's account is among them.
struct AccountsLook {
    QString title;
    bool demoAccount = false;
};

void answerAccounts(road::Rastel &rastel, AccountsLook &look)
{
    rastel.boxes().handle([&](QWidget &accounts) {
        look.title = accounts.windowTitle();
        if (QAbstractItemView *grid = road::firstView(accounts))
            look.demoAccount = road::showsText(*grid, QStringLiteral("EE112200020103456120"));
        accounts.close();
    });
}

} // namespace

// A partner's bank accounts open from the partner list and from the
// partner's card.
TEST(RastelRoad, APartnersBankAccountsOpenFromTheListAndFromTheCard)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    AccountsLook fromList, fromCard;
    QString cardTitle;
    rastel.boxes().handle([&](QWidget &list) {
        QAbstractItemView *grid = road::firstView(list);
        ASSERT_TRUE(grid);
        ASSERT_TRUE(road::standOnText(*grid, QString::fromUtf8("Mets ja Põld OÜ")));
        answerAccounts(rastel, fromList);
        road::click(list, QStringLiteral("Pangakontod"));
        road::settle(50);

        rastel.boxes().handle([&](QWidget &card) {
            cardTitle = card.windowTitle();
            answerAccounts(rastel, fromCard);
            road::click(card, QStringLiteral("Pangakontod"));
            road::settle(50);
            road::click(card, QString::fromUtf8("Jäta"));
        });
        road::click(list, QStringLiteral("Muuda"));
        road::settle(50);
        list.close();
    });
    rastel.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Partnerid") });
    EXPECT_EQ(rastel.boxes().pending(), 0) << seen(rastel).toStdString();
    EXPECT_EQ(fromList.title, QStringLiteral("Partneri pangakontod"));
    EXPECT_TRUE(fromList.demoAccount);
    EXPECT_EQ(cardTitle, QStringLiteral("Partner"));
    EXPECT_EQ(fromCard.title, QStringLiteral("Partneri pangakontod"));
    EXPECT_TRUE(fromCard.demoAccount);
}

// The income statement of 2026 from the statement chooser, whose pages are
// both looked through first.
TEST(RastelRoad, TheIncomeStatementOfTheYearIsChosenAmongTheStatementsAndComputed)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    QStringList pages;
    rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &chooser) {
        pages = road::showEachTab(chooser);
        ASSERT_TRUE(road::showTab(chooser, QStringLiteral("Üldised aruanded")));
        QAbstractItemView *grid = road::firstView(chooser);
        ASSERT_TRUE(grid);
        EXPECT_TRUE(road::standOnText(*grid, QStringLiteral("Kasumiaruanne")));
    });
    QString parametersTitle;
    rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &dialog) {
        parametersTitle = dialog.windowTitle();
        for (const auto &[edit, date] :
            { std::pair { "edPerAlg", "01.01.2026" }, { "edPerLopp", "31.12.2026" } }) {
            auto *line = dialog.findChild<QLineEdit *>(QLatin1String(edit));
            ASSERT_TRUE(line) << edit;
            line->setFocus(Qt::MouseFocusReason);
            line->selectAll();
            road::type(QLatin1String(date));
        }
    });
    rastel.menu({ QStringLiteral("Aruanded"), QStringLiteral("Bilansid, kasumiaruanded, XBRL") });
    EXPECT_EQ(rastel.boxes().pending(), 0) << seen(rastel).toStdString();
    EXPECT_EQ(pages, QStringList({ QStringLiteral("Üldised aruanded"), QStringLiteral("Firma aruanded") }));
    EXPECT_EQ(parametersTitle, QStringLiteral("Kasumiaruanne"));

    QWidget *window = rastel.activeWindow();
    ASSERT_TRUE(window) << seen(rastel).toStdString();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kasumiaruanne"));
    // The demo's year has sales and a result.
    QStringList rows;
    if (auto *grid = window->findChild<QTableWidget *>())
        for (int r = 0; r < grid->rowCount(); ++r)
            if (QTableWidgetItem *item = grid->item(r, 1)) rows << item->text();
    EXPECT_TRUE(rows.contains(QString::fromUtf8("Müügitulu"))) << rows.join('|').toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("Aruandeaasta kasum (kahjum)"))) << rows.join('|').toStdString();
    rastel.closeWindow(*window);
    EXPECT_TRUE(rastel.windows().isEmpty());
}

// The VAT return of last month with each of its annex pages: the invoices
// of the partner in front, sold and bought.
TEST(RastelRoad, TheVatReturnShowsItsSalesAndPurchasesPages)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    rastel.boxes().answer(QStringLiteral("Ok"));
    rastel.menu({ QStringLiteral("Aruanded"), QStringLiteral("KMD") });
    EXPECT_EQ(rastel.boxes().pending(), 0) << seen(rastel).toStdString();
    QWidget *window = rastel.activeWindow();
    ASSERT_TRUE(window) << seen(rastel).toStdString();
    const QDate today = QDate::currentDate();
    const QDate last = QDate(today.year(), today.month(), 1).addDays(-1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("KMD ") + last.toString(QStringLiteral("MM/yyyy")));

    EXPECT_EQ(road::showEachTab(*window), QStringList({ QStringLiteral("Müügid"), QStringLiteral("Ostud") }));
    // The partner in front is the month's buyer: its sales are listed.
    auto *sales = window->findChild<QAbstractItemView *>(QStringLiteral("DBGrid2"));
    ASSERT_TRUE(sales);
    EXPECT_GT(sales->model()->rowCount(), 0);
    rastel.closeWindow(*window);
    EXPECT_TRUE(rastel.windows().isEmpty());
}

} // namespace rastelroad::windowsroad
