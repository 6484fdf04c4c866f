// The unpaid-invoice reports from Norvic's "Aruanded" > "Reskontra
// aruanded" menu on the demo company: every one of the eight commands opens
// its report through its dialog; the customers' report shows the demo's
// sales invoices by buyer, the gift-box invoice with half of it still owed
// (a double click opens it) and the gift bag's in full, the partner chosen
// in the partners' grid decides the debts below it, the export writes all
// of them, and the suppliers' invoice of February shows what is left after
// its payment. The agents' grid comes when the dialog asks for it.

#include "common/shell/owncontrols.h"
#include "programs/norvic/mainwin/fmainladu.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"
#include "warehouse/mainwin/docrouter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTableView>

#include <gtest/gtest.h>

namespace norvicroads::unpaidinvoicesroad
{
namespace
{

const QString kReports = QStringLiteral("Aruanded");
const QString kSubledger = QStringLiteral("Reskontra aruanded");

struct Fill {
    QString start, end; // the dialog's dates; empty leaves them
    bool byAgent = false;
};

void fillDialog(QWidget &dialog, const Fill &fill)
{
    if (!fill.start.isEmpty())
        if (auto *start = dialog.findChild<TEditBtn *>(QStringLiteral("edResKuupA")))
            start->setText(fill.start);
    if (!fill.end.isEmpty())
        if (auto *end = dialog.findChild<TEditBtn *>(QStringLiteral("edResKuupL"))) end->setText(fill.end);
    auto *agents = dialog.findChild<QCheckBox *>(QStringLiteral("cbHalduriteKaupa"));
    ASSERT_TRUE(agents);
    agents->setChecked(fill.byAgent);
    auto *id = dialog.findChild<QLineEdit *>(QStringLiteral("edPART_ID"));
    auto *kood = dialog.findChild<QLineEdit *>(QStringLiteral("edPART_KOOD"));
    ASSERT_TRUE(id && kood);
    id->clear();
    kood->clear();
}

QWidget *openReport(road::Norvic &norvic, const QString &item, const QString &dialogTitle, const Fill &fill)
{
    QString title;
    norvic.boxes().answer(QStringLiteral("OK"), [&](QWidget &dialog) {
        title = dialog.windowTitle();
        fillDialog(dialog, fill);
    });
    norvic.menu({ kReports, kSubledger, item });
    road::settle(50);
    EXPECT_EQ(title, dialogTitle) << item.toStdString();
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    QWidget *window = norvic.activeWindow();
    EXPECT_NE(window, nullptr) << item.toStdString();
    if (window) {
        EXPECT_LE(window->width(), 1366);
        EXPECT_LE(window->height(), 768);
    }
    return window;
}

QTableView *grid(QWidget &window, const char *name)
{
    return window.findChild<QTableView *>(QLatin1String(name));
}

void doubleClick(QTableView &grid, int row)
{
    const QPoint at = grid.visualRect(grid.model()->index(row, 0)).center();
    for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
             QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease }) {
        QMouseEvent event(type, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &event);
    }
    road::settle(100);
}

void closeReport(QWidget *window)
{
    if (window && window->parentWidget()) window->parentWidget()->close();
    road::settle(30);
}

} // namespace

TEST(NorvicRoad, UnpaidInvoicesShowWhatTheDemoPartnersStillOwe)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const QString plain = QStringLiteral("Maksmata arvete aruande parameetrid");
    const QString period = QStringLiteral("Aruande parameetrid");

    // Everything the customers owe today: half of the box invoice, the bag's
    // in full, each under its buyer.
    QWidget *all = openReport(norvic, QStringLiteral("Kõik klientidelt laekumata arved"), plain, {});
    ASSERT_TRUE(all);
    EXPECT_EQ(all->windowTitle(), QStringLiteral("Kõik klientidelt laekumata arved"));
    QTableView *partners = grid(*all, "PartnerDBGrid");
    QTableView *debts = grid(*all, "DBGrid1");
    ASSERT_TRUE(partners && debts);
    EXPECT_TRUE(grid(*all, "AgentDBGrid")->isHidden());
    // The sales that earlier roads confirmed owe too; the demo's own
    // debtors are among them.
    const QStringList owing = road::column(*partners, QStringLiteral("PartneriNimi"));
    for (const char *debtor : { "Baltic Pakend OÜ", "Liisa Rebane", "Peeter Lepik" })
        EXPECT_TRUE(owing.contains(QString::fromUtf8(debtor))) << debtor << "\n"
                                                               << owing.join('|').toStdString();
    ASSERT_TRUE(road::standOn(*partners, QStringLiteral("VõlgKokku"), QStringLiteral("59,52")));
    road::settle(30);
    EXPECT_EQ(road::column(*debts, QStringLiteral("DokNr")), QStringList { QStringLiteral("KINK-M-KARP") });
    EXPECT_EQ(road::column(*debts, QStringLiteral("Tasutud")), QStringList { QStringLiteral("59,52") });
    // A double click opens the invoice behind the debt.
    const QList<QVariantList> heads = norvic.companyRows(
        QStringLiteral("SELECT ALUSDOK_ID FROM RES_VOLAD WHERE DOK_TEG_NR = 'KINK-M-KARP'"));
    ASSERT_EQ(heads.size(), 1);
    const int head = heads.first().first().toInt();
    doubleClick(*debts, 0);
    warehouse::TLaduDocWindow *invoice = norvic.main().DocRouter().FindDocWindow(2, head, false);
    EXPECT_NE(invoice, nullptr) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    if (invoice) closeReport(invoice->Widget());
    ASSERT_TRUE(road::standOn(*partners, QStringLiteral("VõlgKokku"), QStringLiteral("49,60")));
    road::settle(30);
    EXPECT_EQ(road::column(*debts, QStringLiteral("DokNr")), QStringList { QStringLiteral("KINK-M-KOTT") });
    EXPECT_EQ(road::column(*debts, QStringLiteral("Võlg")), QStringList { QStringLiteral("49,60") });

    // The text export writes every partner's debts, not only the current
    // partner's.
    testsupport::TempDir folder;
    const QString file = folder.filePath(QStringLiteral("laekumata.txt"));
    norvic.boxes().answer(QStringLiteral("OK"), [&](QWidget &setup) {
        auto *name = setup.findChild<QLineEdit *>(QStringLiteral("edDestFileName"));
        ASSERT_TRUE(name);
        name->setText(file);
    });
    road::windowMenu(*all, { QStringLiteral("Dokument"), QStringLiteral("Ekspordi") });
    road::settle(50);
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly))
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    const QString written = QString::fromUtf8(text.readAll());
    for (const char *expected : { "KINK-M-KARP", "KINK-M-KOTT", "Saematerjal ehitusele" })
        EXPECT_TRUE(written.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                   << written.toStdString();
    closeReport(all);

    // The supplier's February invoice, 100.00 of 250.00 paid, and the gift
    // boxes and bags bought on credit that month.
    QWidget *suppliers = openReport(norvic, QStringLiteral("Tasumata arved perioodil"), period,
        { QStringLiteral("01.02.2026"), QStringLiteral("28.02.2026") });
    ASSERT_TRUE(suppliers);
    EXPECT_EQ(suppliers->windowTitle(), QStringLiteral("Hankijatele tasumata arved tähtajaga"));
    auto *lines = suppliers->findChild<QListWidget *>();
    ASSERT_TRUE(lines && lines->count() > 0);
    EXPECT_EQ(lines->item(0)->text(), QStringLiteral("Maksetähtaeg: 01.02.2026 - 28.02.2026"));
    EXPECT_EQ(road::column(*grid(*suppliers, "DBGrid1"), QStringLiteral("Võlg")),
        (QStringList { QStringLiteral("150,00"), QStringLiteral("18,60"), QStringLiteral("24,80") }));
    closeReport(suppliers);

    // By agent: the agents' grid heads the report.
    QWidget *byAgent = openReport(norvic, QStringLiteral("Laekumata arved tähtajaga"), plain,
        { {}, QStringLiteral("26.02.2026"), true });
    ASSERT_TRUE(byAgent);
    QTableView *agents = grid(*byAgent, "AgentDBGrid");
    ASSERT_TRUE(agents);
    EXPECT_FALSE(agents->isHidden());
    EXPECT_EQ(road::column(*agents, QStringLiteral("HalduriNimi")).size(), 2);
    closeReport(byAgent);

    // The other five open their reports too.
    const struct {
        const char *item;
        bool periodDialog;
        const char *caption;
    } others[] = {
        { "Kõik hankijatele tasumata arved", false, "Kõik hankijatele tasumata arved" },
        { "Tasumata arved tähtajaga", false, "Hankijatele tasumata arved tähtajaga" },
        { "Laekumata arved perioodil", true, "Klientidelt laekumata arved tähtajaga" },
        { "Laekumata arved kuupäeval", false, "Klientidelt laekumata arved tähtajaga" },
        { "Tasumata arved kuupäeval", false, "Hankijatele tasumata arved tähtajaga" },
    };
    for (const auto &o : others) {
        SCOPED_TRACE(o.item);
        QWidget *window = openReport(norvic, QString::fromUtf8(o.item), o.periodDialog ? period : plain,
            { QStringLiteral("01.02.2026"), QStringLiteral("28.02.2026") });
        ASSERT_TRUE(window);
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(o.caption));
        closeReport(window);
    }
}

} // namespace norvicroads::unpaidinvoicesroad
