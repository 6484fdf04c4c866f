// Roads of a bookkeeper whose company reports its months to its corporate
// group: the settings and the group's codes of the chart in the setup
// window, and a month's files sent to the group's FTP server, whole or not
// at all.

#include "tests/support/ftpserver.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace groupreportingroadtest
{
namespace
{

using testsupport::FtpServer;

const QStringList kSetup { QStringLiteral("Lisad"), QStringLiteral("Aruandlus Saksa"),
    QStringLiteral("Seadista") };
const QStringList kRun { QStringLiteral("Lisad"), QStringLiteral("Aruandlus Saksa"),
    QStringLiteral("Genereeri väljundfailid") };

// The month whose goods invoices the demo keeps as warehouse documents.
constexpr int kYear = 2026;
constexpr int kMonth = 11;
const QString kMiddle = QStringLiteral("_2026_11_DEMO1_");

// The tab of the setup window by its caption, clicked.
void openTab(QWidget &dialog, const QString &caption)
{
    auto *tabs = dialog.findChild<QTabWidget *>();
    ASSERT_TRUE(tabs);
    QTabBar *bar = tabs->tabBar();
    int index = -1;
    for (int i = 0; i < bar->count(); ++i)
        if (bar->tabText(i) == caption) index = i;
    ASSERT_GE(index, 0) << "no tab " << caption.toStdString();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    road::settle(0);
    EXPECT_EQ(tabs->currentIndex(), index);
}

QString text(QWidget &dialog, const QString &label)
{
    auto *edit = qobject_cast<QLineEdit *>(road::field(dialog, label));
    return edit ? edit->text() : QStringLiteral("<no field %1>").arg(label);
}

void retype(QWidget &dialog, const QString &label, const QString &value)
{
    road::clickInto(dialog, label);
    road::type(value);
}

QString checkedTarget(QWidget &dialog)
{
    for (QRadioButton *radio : dialog.findChildren<QRadioButton *>())
        if (radio->isChecked()) return radio->text();
    return QString();
}

// The one grid the user sees on the map's tab (its headers are views too).
QAbstractItemView *mapGrid(QWidget &dialog)
{
    QList<QAbstractItemView *> grids = road::views(dialog);
    grids.removeIf([](QAbstractItemView *v) { return qobject_cast<QHeaderView *>(v) != nullptr; });
    EXPECT_EQ(grids.size(), 1);
    return grids.value(0);
}

// The row of an account in the map grid.
int accountRow(QAbstractItemView &grid, const QString &account)
{
    return int(road::column(grid, QStringLiteral("Konto nr")).indexOf(account));
}

// The server's address, its user and the FTP target, as the user types
// them into the setup window.
void pointAt(road::Rastel &rastel, const FtpServer &server)
{
    rastel.boxes().answer(QStringLiteral("Ok"), [&](QWidget &dialog) {
        openTab(dialog, QStringLiteral("Üldparameetrid"));
        retype(dialog, QStringLiteral("Aadress"), server.host());
        retype(dialog, QStringLiteral("Kasutajatunnus"), FtpServer::user());
        road::click(dialog, QStringLiteral("FTP"));
    });
    rastel.menu(kSetup);
    ASSERT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
}

// The month of the demo's warehouse sales in the period dialog, the run
// confirmed and the password typed where it is asked.
void answerRun(road::Boxes &boxes)
{
    boxes.answer(QStringLiteral("Ok"), [](QWidget &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Ekspordi parameetrid");
        QWidget *month = road::field(dialog, QStringLiteral("Kuu"));
        ASSERT_TRUE(month);
        month->setFocus(Qt::TabFocusReason);
        road::press(Qt::Key_Home);
        for (int i = 0; i < kMonth; ++i)
            road::press(Qt::Key_Down);
        road::clickInto(dialog, QStringLiteral("Aasta"));
        road::press(Qt::Key_A, Qt::ControlModifier);
        road::type(QString::number(kYear));
    });
    boxes.answer(QStringLiteral("OK"));
    boxes.answer(QStringLiteral("OK"), [](QWidget &) { road::type(FtpServer::password()); });
}

QStringList lines(const QByteArray &data)
{
    QStringList out = QString::fromUtf8(data.startsWith("\xEF\xBB\xBF") ? data.mid(3) : data)
                          .split(QStringLiteral("\r\n"));
    if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
    return out;
}

// One column of a data file, by its title.
QStringList fileColumn(const QStringList &fileLines, const QString &title)
{
    QStringList out;
    if (fileLines.isEmpty()) return out;
    const int at = int(fileLines[0].split(QLatin1Char(';')).indexOf(title));
    for (qsizetype i = 1; i < fileLines.size() && at >= 0; ++i)
        out << fileLines[i].split(QLatin1Char(';')).value(at);
    return out;
}

int count(road::Rastel &rastel, const QString &sql)
{
    const QList<QVariantList> rows = rastel.companyRows(sql);
    return rows.isEmpty() ? -1 : rows[0].value(0).toInt();
}

} // namespace

TEST(RastelRoad, TheGroupReportingSetupShowsTheChartsCodesAndKeepsWhatWasChanged)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    rastel.boxes().clearSeen();
    const int accounts = count(rastel, QStringLiteral("select count(*) from KONTOPLAAN"));

    QString title, current, receivables, ownGroups, client, address, note, target;
    QStringList shownAccounts, codes;
    rastel.boxes().answer(QStringLiteral("Ok"), [&](QWidget &dialog) {
        title = dialog.windowTitle();
        EXPECT_LE(dialog.width(), 1366);
        EXPECT_LE(dialog.height(), 768);
        // It opens on the calculation's settings.
        if (auto *tabs = dialog.findChild<QTabWidget *>()) current = tabs->tabText(tabs->currentIndex());
        receivables = text(dialog, QStringLiteral("ReceivablesFacts kontod"));
        ownGroups = text(dialog, QStringLiteral("RMS omatoodangu artikligrupid"));

        openTab(dialog, QStringLiteral("Kontoplaani mapping"));
        QAbstractItemView *shown = mapGrid(dialog);
        ASSERT_TRUE(shown);
        QAbstractItemView &grid = *shown;
        shownAccounts = road::column(grid, QStringLiteral("Konto nr"));
        codes = road::column(grid, QStringLiteral("Analüüsikood CA"));
        // An account outside the group's chart gets its code, a mapped one
        // becomes a switchover account.
        road::typeCell(grid, accountRow(grid, QStringLiteral("1710")), QStringLiteral("Analüüsikood CA"),
            QStringLiteral("A1710"));
        road::typeCell(grid, accountRow(grid, QStringLiteral("1200")), QStringLiteral("Ümberlülituskonto"),
            QStringLiteral("1"));

        openTab(dialog, QStringLiteral("Üldparameetrid"));
        client = text(dialog, QStringLiteral("Kliendi ID"));
        address = text(dialog, QStringLiteral("Aadress"));
        target = checkedTarget(dialog);
        if (auto *label = dialog.findChild<QWidget *>(QStringLiteral("lblKrypteering")))
            note = label->property("text").toString();
        retype(dialog, QStringLiteral("Aadress"), QStringLiteral("ftp.kontsern.example:2121"));
        road::click(dialog, QStringLiteral("FTP + Lokaalkataloog"));
    });
    rastel.menu(kSetup);
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(rastel.boxes().seen().size(), 1) << rastel.boxes().seenTexts().join('\n').toStdString();

    EXPECT_EQ(title, "Ekspordi seadistused");
    EXPECT_EQ(current, "Arvutusparameetrid");
    EXPECT_EQ(receivables, "1200;1710");
    EXPECT_EQ(ownGroups, "5");
    // Every account of the chart, mapped or not.
    EXPECT_EQ(shownAccounts.size(), accounts);
    EXPECT_TRUE(std::is_sorted(shownAccounts.begin(), shownAccounts.end()));
    EXPECT_EQ(codes.value(int(shownAccounts.indexOf(QStringLiteral("1200")))), "A1200");
    EXPECT_EQ(codes.value(int(shownAccounts.indexOf(QStringLiteral("1710")))), "");
    EXPECT_EQ(client, "DEMO1");
    EXPECT_EQ(address, "ftp://127.0.0.1:2121/");
    EXPECT_EQ(target, "FTP");
    // The password is never kept; the user is told that without the
    // server's encryption it travels in the clear.
    EXPECT_TRUE(note.contains(QStringLiteral("krüpteerimata"))) << note.toStdString();

    EXPECT_EQ(rastel.companyRows(QStringLiteral("select FTP_HOST, TARGET_TYPE from RMS_SA_PARAMS")),
        (QList<QVariantList> { { QStringLiteral("ftp.kontsern.example:2121"), 2 } }));
    EXPECT_EQ(
        rastel.companyRows(QStringLiteral("select KONTO_NR, ANALYSIS_CODE_CA, SWITCHOVER from "
                                          "RMS_SA_KONTO_MAP where KONTO_NR in ('1200', '1710') order by 1")),
        (QList<QVariantList> { { QStringLiteral("1200"), QStringLiteral("A1200"), 1 },
            { QStringLiteral("1710"), QStringLiteral("A1710"), 0 } }));

    // Opened again, it shows what was saved.
    QString addressAgain, targetAgain, codeAgain;
    rastel.boxes().answer(QStringLiteral("Loobu"), [&](QWidget &dialog) {
        openTab(dialog, QStringLiteral("Kontoplaani mapping"));
        if (QAbstractItemView *grid = mapGrid(dialog))
            codeAgain = road::column(*grid, QStringLiteral("Analüüsikood CA"))
                            .value(accountRow(*grid, QStringLiteral("1710")));
        openTab(dialog, QStringLiteral("Üldparameetrid"));
        addressAgain = text(dialog, QStringLiteral("Aadress"));
        targetAgain = checkedTarget(dialog);
    });
    rastel.menu(kSetup);
    EXPECT_EQ(rastel.boxes().pending(), 0);
    EXPECT_EQ(addressAgain, "ftp.kontsern.example:2121");
    EXPECT_EQ(targetAgain, "FTP + Lokaalkataloog");
    EXPECT_EQ(codeAgain, "A1710");
}

// The month goes to a real server: every file of it arrives under its own
// name with a summary line that counts its rows, and the files hold the
// demo's books of the month.
TEST(RastelRoad, TheGroupsMonthArrivesOnItsFtpServerWithTheSummaryLines)
{
    if (!FtpServer::available()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
    FtpServer server;
    ASSERT_GT(server.port(), 0);
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    pointAt(rastel, server);
    rastel.boxes().clearSeen();

    answerRun(rastel.boxes());
    rastel.menu(kRun);
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
    const QStringList seen = rastel.boxes().seenTexts();
    ASSERT_EQ(seen.size(), 3) << seen.join('\n').toStdString();
    EXPECT_TRUE(seen[1].startsWith(QStringLiteral("Kinnita: Aruandefailid salvestada:")));
    EXPECT_TRUE(seen[1].contains(QStringLiteral("* FTP aadress '") + server.host() + QLatin1Char('\'')))
        << seen[1].toStdString();
    EXPECT_FALSE(seen[1].contains(QStringLiteral("Lokaalkataloog"))) << seen[1].toStdString();
    EXPECT_EQ(seen[2], QStringLiteral("FTP Login: rms@") + server.host());

    const QStringList names
        = { "KON" + kMiddle + "KontenrahmenAttribute.txt", "KON" + kMiddle + "KontenrahmenHierarchie.txt",
              "PRO" + kMiddle + "ProdukteAttribute.txt", "PRO" + kMiddle + "ProdukteHierarchie.txt",
              "KUN" + kMiddle + "KundenAttribute.txt", "EMP" + kMiddle + "EmployeeAttribute.txt",
              "MAP" + kMiddle + "MappingIC.txt", "MAP" + kMiddle + "MappingSC.txt",
              "SA" + kMiddle + "SalesFacts.txt", "BA" + kMiddle + "AccountingFacts.txt",
              "RE" + kMiddle + "ReceivablesFacts.txt", "PA" + kMiddle + "PayablesFacts.txt",
              "HR" + kMiddle + "Human_ResoucesFacts.txt", "PR" + kMiddle + "ProvisionsFacts.txt" };
    QStringList expected = names;
    for (const QString &name : names)
        expected << QStringLiteral("SUM_") + name;
    expected.sort();
    ASSERT_EQ(server.files(), expected);

    const QRegularExpression summary(QStringLiteral(
        "^SUM_(.+);\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d;\\d\\d\\.\\d\\d\\.\\d{4};(\\d+)$"));
    QMap<QString, QStringList> files;
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        files[name] = lines(server.file(name));
        ASSERT_FALSE(files[name].isEmpty());
        for (const QString &line : files[name])
            EXPECT_EQ(line.count(QLatin1Char(';')), files[name][0].count(QLatin1Char(';')))
                << line.toStdString();
        const QStringList sums = lines(server.file(QStringLiteral("SUM_") + name));
        ASSERT_EQ(sums.size(), 1);
        const auto match = summary.match(sums[0]);
        ASSERT_TRUE(match.hasMatch()) << sums[0].toStdString();
        EXPECT_EQ(match.captured(1), name);
        EXPECT_EQ(match.captured(2).toInt(), files[name].size() - 1);
    }

    // The group's codes of the chart, and every article sold in the month
    // except the own production in the hierarchy.
    EXPECT_EQ(
        files[names[0]].size() - 1, count(rastel, QStringLiteral("select count(*) from RMS_SA_KONTO_MAP")));
    const QStringList sold = [&] {
        QStringList out;
        for (const QVariantList &row : rastel.companyRows(
                 QStringLiteral("select distinct R.ART_ID from L_DOK_READ R join L_DOK_HEAD H on "
                                "H.L_DOK_HEAD_ID = R.L_DOK_HEAD_ID "
                                "where H.STATE = 0 and H.MUUDAB_LADU = 1 and H.TAHAB_LAEKUMIST = 1 and "
                                "H.DOK_KUUP between '2026-11-01' and '2026-11-30' order by 1")))
            out << row.value(0).toString().trimmed();
        return out;
    }();
    ASSERT_FALSE(sold.isEmpty());
    EXPECT_EQ(fileColumn(files[names[2]], QStringLiteral("Product")), sold);
    EXPECT_TRUE(fileColumn(files[names[2]], QStringLiteral("Name"))
                    .contains(QStringLiteral("Riiulisüsteem  5 riiulit")));
    QStringList bought = sold;
    bought.removeIf([](const QString &id) { return id.startsWith(QLatin1String("OT-")); });
    QStringList children = fileColumn(files[names[3]], QStringLiteral("Child"));
    children.sort();
    EXPECT_EQ(children, bought);

    // The sales of the month in euros, as the warehouse documents hold them.
    const QList<QVariantList> sales = rastel.companyRows(
        QStringLiteral("select sum(R.KOKKU_SOOD), count(distinct R.ART_ID || '/' || H.PART_ID || '/' || "
                       "coalesce(R.OBJKL_KOOD, H.OBJKL_KOOD, '')) from L_DOK_READ R "
                       "join L_DOK_HEAD H on H.L_DOK_HEAD_ID = R.L_DOK_HEAD_ID where H.STATE = 0 and "
                       "H.MUUDAB_LADU = 1 and H.TAHAB_LAEKUMIST = 1 and H.DOK_KUUP between "
                       "'2026-11-01' and '2026-11-30'"));
    ASSERT_EQ(sales.size(), 1);
    const QStringList prices = fileColumn(files[names[8]], QStringLiteral("LIST_PRICE"));
    EXPECT_EQ(prices.size(), sales[0].value(1).toInt());
    double total = 0;
    for (const QString &price : prices)
        total += QString(price).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    EXPECT_NEAR(total, sales[0].value(0).toDouble(), 0.005);
    EXPECT_EQ(fileColumn(files[names[8]], QStringLiteral("TIME")).value(0), "11_2026");

    // The employees with their cost centres, the month's labour costs by
    // cost centre, and open items of both sides.
    const QStringList centres = fileColumn(files[names[5]], QStringLiteral("CostCenter"));
    EXPECT_EQ(centres.mid(0, 2), (QStringList { "KONTOR", "LADU" }));
    // The other employees have no centre of their own: the general one.
    EXPECT_EQ(centres.mid(2), QStringList(centres.size() - 2, QStringLiteral("YLD")));
    EXPECT_EQ(centres.size(),
        rastel.companyRows(QStringLiteral("select count(*) from ISIKU_KAARDID where STATE in (0, 4)"))
            .value(0)
            .value(0)
            .toInt());
    EXPECT_TRUE(fileColumn(files[names[12]], QStringLiteral("COSTCENTER")).contains(QStringLiteral("LADU")));
    EXPECT_GT(files[names[10]].size(), 1);
    EXPECT_GT(files[names[11]].size(), 1);
    EXPECT_GT(files[names[9]].size(), 1);
}

// The server refuses one file half way through the month: the user is told
// which, and the server keeps nothing of the month, not even the files
// that went up before.
TEST(RastelRoad, AFileTheGroupsServerRefusesLeavesNoHalfMonthThere)
{
    if (!FtpServer::available()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
    FtpServer server(QStringLiteral("SalesFacts"));
    ASSERT_GT(server.port(), 0);
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    pointAt(rastel, server);
    rastel.boxes().clearSeen();

    answerRun(rastel.boxes());
    rastel.boxes().answer(QStringLiteral("OK"));
    rastel.menu(kRun);
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
    const QList<road::SeenBox> &seen = rastel.boxes().seen();
    ASSERT_EQ(seen.size(), 4) << rastel.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(seen[3].title, "Viga");
    EXPECT_TRUE(seen[3].text.contains(QStringLiteral("SA") + kMiddle + QStringLiteral("SalesFacts.txt")))
        << seen[3].text.toStdString();
    EXPECT_EQ(server.files(), QStringList());
    EXPECT_TRUE(rastel.windows().isEmpty());
}

} // namespace groupreportingroadtest
