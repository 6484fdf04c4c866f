// Roads of a bookkeeper who follows the demo company's receivables and
// payables.

#include "common/subledger/debtsreport.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <gtest/gtest.h>

namespace
{

// The receivables report kept as PDF twice: its balances, then with the
// rows of every sub-account ("Trüki detailid" in the print settings, which
// come after the file is chosen).
void keepAsPdf(road::Rastel &rastel, QWidget &window)
{
    testsupport::TempDir folder;
    for (const bool details : { false, true }) {
        SCOPED_TRACE(details ? "details" : "balances");
        const QString pdf
            = folder.filePath(details ? QStringLiteral("detailid.pdf") : QStringLiteral("saldod.pdf"));
        rastel.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, pdf); });
        rastel.boxes().answer(QStringLiteral("OK"), [details](QWidget &settings) {
            auto *box = settings.findChild<QCheckBox *>(QStringLiteral("cbDetailid"));
            ASSERT_TRUE(box);
            if (box->isChecked() != details) road::click(settings, QStringLiteral("Trüki detailid"));
        });
        road::windowMenu(
            window, { QStringLiteral("Dokument"), QStringLiteral("PDF"), QStringLiteral("Salvesta PDF...") });
        ASSERT_TRUE(road::waitFor([&] { return QFile::exists(pdf); }, 10000))
            << rastel.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
        const QString text = road::pdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("Demo Kaubandus"))) << text.left(400).toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("1200"))) << text.left(800).toStdString();
    }
}

// The debts report of one side as it opens from the menu: today's open
// items of all the side's accounts, of one partner when a sub-account is
// given, per sub-account or one row per item.
TfmDebKredVolgEtteAru *openDebts(road::Rastel &rastel, const QString &menu, const QString &subAccount)
{
    rastel.boxes().answer(QStringLiteral("Ok"), [&](QWidget &box) {
        auto &d = dynamic_cast<TfmDebKredVolgAruPar &>(box);
        d.ed_P_KUUP_LOPP->clear();
        d.edKontod->clear();
        d.edLEPING_ID->clear();
        d.edALLKONTO_NR->clear();
        TfmDebKredVolgAruPar::SetGroupIndex(d.rgrGrupeeri, subAccount.isEmpty() ? 0 : 1);
        if (!subAccount.isEmpty()) {
            road::clickInto(box, QStringLiteral("Allkonto"));
            road::type(subAccount);
        }
    });
    rastel.menu({ QStringLiteral("Aruanded"), menu });
    return rastel.active<TfmDebKredVolgEtteAru>();
}

QSet<QString> trimmed(const QStringList &texts)
{
    QSet<QString> out;
    for (const QString &t : texts)
        out.insert(t.trimmed());
    return out;
}

TEST(RastelRoad, TheSubledgerAndTheDebtReportsOpenWithTheOpenInvoices)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const QStringList reports[] = {
        { QStringLiteral("Aruanded"), QStringLiteral("Reskontro") },
        { QStringLiteral("Aruanded"), QStringLiteral("Klientide võlad ja ettemaksud") },
        { QStringLiteral("Aruanded"), QStringLiteral("Hankijatele võlad ja ettemaksud") },
    };
    for (const QStringList &menu : reports) {
        SCOPED_TRACE(menu.last().toStdString());
        // The conditions from the start of the year; the debt reports' own
        // conditions as they come.
        rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &conditions) {
            if (road::field(conditions, QStringLiteral("Kuupäev"))) {
                road::clickInto(conditions, QStringLiteral("Kuupäev"));
                road::type(QStringLiteral("01.01.2026"));
            }
            if (road::field(conditions, QStringLiteral("Konto"))) {
                road::clickInto(conditions, QStringLiteral("Konto"));
                road::type(QStringLiteral("1200"));
            }
        });
        rastel.menu(menu);
        QWidget *window = rastel.activeWindow();
        ASSERT_TRUE(window) << rastel.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
        EXPECT_LE(window->width(), 1366);
        EXPECT_LE(window->height(), 768);
        int rows = 0;
        for (QAbstractItemView *grid : road::views(*window))
            if (grid->model()) rows += grid->model()->rowCount();
        EXPECT_GT(rows, 0) << "the open invoices of the demo";
        if (menu.last() == QStringLiteral("Reskontro")) keepAsPdf(rastel, *window);
        rastel.closeWindow(*window);
    }
}

// "Konto" 1200 with an empty "kuni" is the one account, as the header says:
// on screen and on paper only its heads and rows, no other account's.
TEST(RastelRoad, TheSubledgerOfOneAccountShowsThatAccountAlone)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    rastel.boxes().answer(QStringLiteral("OK"), [](QWidget &conditions) {
        road::clickInto(conditions, QStringLiteral("Kuupäev"));
        road::type(QStringLiteral("01.01.2025"));
        road::clickInto(conditions, QStringLiteral("Konto"));
        road::type(QStringLiteral("1200"));
        auto *until = conditions.findChild<QLineEdit *>(QStringLiteral("edP_KONTO_LOPP"));
        ASSERT_TRUE(until);
        EXPECT_TRUE(until->text().isEmpty()) << until->text().toStdString();
    });
    rastel.menu({ QStringLiteral("Aruanded"), QStringLiteral("Reskontro") });
    QWidget *window = rastel.activeWindow();
    ASSERT_TRUE(window) << rastel.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    auto *header = window->findChild<QLabel *>(QStringLiteral("lbKonto"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->text(), QStringLiteral("Konto: 1200"));

    // One head per sub-account that the account's valid rows carry.
    const QList<QVariantList> expected
        = rastel.companyRows(QStringLiteral("SELECT COUNT(DISTINCT COALESCE(ALLKONTO_NR, -1)) FROM "
                                            "KANDE_READ WHERE KONTO_NR = '1200' AND STATE = 0"));
    ASSERT_EQ(expected.size(), 1);
    QAbstractItemView *heads = nullptr;
    QAbstractItemView *rows = nullptr;
    for (QAbstractItemView *grid : road::views(*window))
        (road::headers(*grid).contains(QStringLiteral("Konto nr.")) ? heads : rows) = grid;
    ASSERT_TRUE(heads);
    ASSERT_TRUE(rows);
    QStringList accounts = road::column(*heads, QStringLiteral("Konto nr."));
    for (QString &account : accounts)
        account = account.trimmed();
    EXPECT_EQ(accounts.size(), expected[0][0].toInt());
    EXPECT_EQ(accounts.count(QStringLiteral("1200")), accounts.size()) << accounts.join(' ').toStdString();
    for (const QString &name : road::column(*heads, QStringLiteral("Konto nimi")))
        EXPECT_EQ(name, QStringLiteral("Nõuded ostjate vastu"));

    // Under the first head its rows.
    EXPECT_GT(rows->model()->rowCount(), 0);

    // The other accounts with rows in the books: none of them on paper.
    const QList<QVariantList> others = rastel.companyRows(QStringLiteral(
        "SELECT DISTINCT P.KONTO_NIMI FROM KONTOPLAAN P JOIN KANDE_READ R ON R.KONTO_NR = P.KONTO_NR "
        "WHERE P.KONTO_NR <> '1200' AND R.STATE = 0"));
    ASSERT_GT(others.size(), 3);
    testsupport::TempDir folder;
    for (const bool details : { false, true }) {
        SCOPED_TRACE(details ? "details" : "balances");
        const QString pdf
            = folder.filePath(details ? QStringLiteral("detailid.pdf") : QStringLiteral("saldod.pdf"));
        rastel.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, pdf); });
        rastel.boxes().answer(QStringLiteral("OK"), [details](QWidget &settings) {
            auto *box = settings.findChild<QCheckBox *>(QStringLiteral("cbDetailid"));
            ASSERT_TRUE(box);
            if (box->isChecked() != details) road::click(settings, QStringLiteral("Trüki detailid"));
        });
        road::windowMenu(*window,
            { QStringLiteral("Dokument"), QStringLiteral("PDF"), QStringLiteral("Salvesta PDF...") });
        ASSERT_TRUE(road::waitFor([&] { return QFile::exists(pdf); }, 10000))
            << rastel.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
        const QString text = road::pdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("Konto: 1200"))) << text.left(800).toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("kuni"))) << text.left(800).toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Nõuded ostjate vastu"))) << text.left(800).toStdString();
        for (const QVariantList &other : others)
            EXPECT_FALSE(text.contains(other[0].toString().trimmed())) << other[0].toString().toStdString();
    }
    rastel.closeWindow(*window);
}

// The customers' debts are what the customers owe on the trade receivables:
// Baltic Pakend OÜ's loan and the shares held in it are none of them. The
// suppliers' debts show no customer as a prepayment.
TEST(RastelRoad, TheCustomersDebtsAreTheTradeReceivablesAndTheSuppliersDebtsHaveNoCustomer)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const QList<QVariantList> partner = rastel.companyRows(
        QStringLiteral("SELECT V.ALLKONTO_NR FROM PART_AK_VAST V JOIN PARTNER P ON P.PART_ID = V.PART_ID "
                       "WHERE V.AKG_ID = 1 AND P.FULL_NAME = 'Baltic Pakend OÜ'"));
    ASSERT_EQ(partner.size(), 1);
    const QString sub = partner[0][0].toString();
    // What the books hold for it today: trade receivables, the loan given
    // and the shares beside them.
    const auto balance = [&](const QString &accounts) {
        const QList<QVariantList> sum = rastel.companyRows(
            QStringLiteral("SELECT COALESCE(SUM(D_SUM_VAL - K_SUM_VAL), 0) FROM KANDE_READ WHERE STATE = 0 "
                           "AND ALLKONTO_NR = %1 AND KONTO_NR IN (%2) AND KANDE_KUUP <= CURRENT_DATE")
                .arg(sub, accounts));
        return sum.value(0).value(0).toDouble();
    };
    const double trade = balance(QStringLiteral("'1200', '1710'"));
    ASSERT_GT(balance(QStringLiteral("'1400'")), 0);
    ASSERT_GT(balance(QStringLiteral("'1810'")), 0);

    TfmDebKredVolgEtteAru *customers
        = openDebts(rastel, QStringLiteral("Klientide võlad ja ettemaksud"), sub);
    ASSERT_TRUE(customers) << rastel.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(road::column(*customers->DBGrid1, QStringLiteral("PartneriNimi")),
        QStringList { QStringLiteral("Baltic Pakend OÜ") });
    const QStringList saldo = road::column(*customers->DBGrid1, QStringLiteral("Saldo"));
    ASSERT_EQ(saldo.size(), 1);
    EXPECT_NEAR(road::shownAmount(saldo[0]), trade, 0.005) << saldo[0].toStdString();
    const QSet<QString> customerAccounts
        = trimmed(road::column(*customers->dgrAruRead, QStringLiteral("KontoNr")));
    EXPECT_FALSE(customerAccounts.isEmpty());
    for (const QString &account : customerAccounts)
        EXPECT_TRUE(account == QStringLiteral("1200") || account == QStringLiteral("1710"))
            << account.toStdString();
    rastel.closeWindow(*customers);

    // Every item of the suppliers' report is on a payables account.
    TfmDebKredVolgEtteAru *suppliers
        = openDebts(rastel, QStringLiteral("Hankijatele võlad ja ettemaksud"), QString());
    ASSERT_TRUE(suppliers) << rastel.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    const QSet<QString> supplierAccounts
        = trimmed(road::column(*suppliers->DBGrid1, QStringLiteral("KontoNr")));
    EXPECT_TRUE(supplierAccounts.contains(QStringLiteral("2010")));
    for (const QString &account : supplierAccounts)
        EXPECT_TRUE(account == QStringLiteral("2010") || account == QStringLiteral("2211"))
            << account.toStdString();
    rastel.closeWindow(*suppliers);
}

} // namespace
