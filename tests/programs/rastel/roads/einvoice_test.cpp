// Roads of a bookkeeper who takes the suppliers' e-invoices into the demo
// company: a new seller's invoice posted on its own with its entry shown;
// the demo's files imported, posted into entries with the company's
// e-invoice kind and its mapping rules, a rule added; then the operator
// link set up in the company's settings, an invoice fetched from the
// operator's stand-in and our entry number sent back to it.
//
// The roads share one demo: the first makes the cleaning firm a partner,
// which the second finds; the second finds the operator link unset, the
// third sets it.

#include "common/einvoiceop/erpdataexchange.h"
#include "tests/support/operator/operatorstandin.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace einvoiceroadtest
{
namespace
{

const QString kListTitle = QStringLiteral("Imporditud E-arved");

QString demoInvoiceFolder()
{
    return road::Demo::get().dir() + QStringLiteral("/e-arved");
}

// A command of a window's menu bar by its captions, whatever its state.
QAction *windowAction(QWidget &window, const QStringList &path)
{
    QList<QAction *> level;
    for (QMenuBar *bar : window.findChildren<QMenuBar *>())
        level << bar->actions();
    QAction *found = nullptr;
    for (const QString &caption : path) {
        found = nullptr;
        for (QAction *a : level)
            if (!a->isSeparator() && QString(a->text()).remove(QLatin1Char('&')) == caption) found = a;
        if (!found) return nullptr;
        if (found->menu()) {
            emit found->menu()->aboutToShow();
            level = found->menu()->actions();
        }
    }
    return found;
}

// A click on a row of a view, as the user picks a row of a list.
void clickRow(QAbstractItemView &view, int row)
{
    const QModelIndex cell = view.model()->index(row, 0);
    ASSERT_TRUE(cell.isValid()) << "no row " << row;
    view.scrollTo(cell);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.visualRect(cell).center());
    road::settle(20);
}

// The text a modal text viewer shows.
QString viewerText(QWidget &viewer)
{
    for (QPlainTextEdit *edit : viewer.findChildren<QPlainTextEdit *>())
        if (!edit->toPlainText().isEmpty()) return edit->toPlainText();
    for (QTextEdit *edit : viewer.findChildren<QTextEdit *>())
        if (!edit->toPlainText().isEmpty()) return edit->toPlainText();
    return QString();
}

QAbstractItemView &listGrid(QWidget &list)
{
    return *road::views(list).first();
}

// The rows of the entries made of the imported invoices, by invoice number:
// account, debit and credit of the valid version, the sub-account (0 for
// none, -1 for one its account does not have) and the VAT code.
QMap<QString, QList<QVariantList>> entryRows(road::Rastel &rastel, const QStringList &numbers)
{
    QMap<QString, QList<QVariantList>> rows;
    for (const QString &number : numbers)
        rows[number] = rastel.companyRows(
            QStringLiteral("SELECT R.KONTO_NR, R.D_SUM, R.K_SUM, CASE WHEN R.ALLKONTO_NR IS NULL THEN 0 "
                           "WHEN EXISTS (SELECT 1 FROM ALLKONTOD A WHERE A.KONTO_NR = R.KONTO_NR AND "
                           "A.ALLKONTO_NR = R.ALLKONTO_NR) THEN R.ALLKONTO_NR ELSE -1 END, "
                           "COALESCE(R.KM_KOOD, '') FROM E_ARVE_IMP I "
                           "JOIN KANDE_HEAD H ON H.HEAD_ID = I.KANDE_HEAD_ID AND H.STATE = 0 "
                           "JOIN KANDE_READ R ON R.HEAD_ID = H.HEAD_ID "
                           "WHERE I.INVOICE_NUMBER = '%1' ORDER BY R.KONTO_NR, R.D_SUM, R.K_SUM")
                .arg(number));
    return rows;
}

int rowOf(QAbstractItemView &grid, const QString &number);

// The cleaning firm's invoice on its own, each entry shown: the firm is no
// partner yet, so the bookkeeper adds it in the partner choice (its card
// comes filled from the invoice), sees the entry and accepts it.
TEST(RastelRoad, ANewSellersInvoiceIsPostedWithItsEntryShownAndTheSellerBecomesAPartner)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    road::Boxes &boxes = rastel.boxes();
    rastel.menu({ QStringLiteral("Kanded"), QStringLiteral("Impordid"), QStringLiteral("E-arvete import") });
    QWidget *list = rastel.activeWindow();
    ASSERT_TRUE(list);
    const QString folder = demoInvoiceFolder();
    boxes.handle([&](QWidget &chooser) {
        QTimer::singleShot(0, &chooser, [&chooser, folder] {
            road::chooseFile(chooser, folder);
            road::chooseFile(chooser, QStringLiteral("puhastus-PK-118.xml"));
        });
    });
    boxes.answer(QStringLiteral("OK"));
    road::windowMenu(*list,
        { QStringLiteral("Dokument"), QStringLiteral("E-arvete import"), QStringLiteral("Import failist") });
    road::settle(100);
    QAbstractItemView &grid = listGrid(*list);
    const int row = rowOf(grid, QStringLiteral("PK-118"));
    ASSERT_GE(row, 0) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(road::column(grid, QStringLiteral("ArveSumma")).value(row), QStringLiteral("353,40"));
    clickRow(grid, row);
    boxes.clearSeen();

    QString partnerTitle;
    QString partnerName;
    boxes.answer(QStringLiteral("Jah"));
    boxes.handle([&](QWidget &partners) {
        partnerTitle = partners.windowTitle();
        if (auto *name = qobject_cast<QLineEdit *>(road::field(partners, QStringLiteral("Nimi"))))
            partnerName = name->text();
        QTimer::singleShot(0, &partners, [&partners] {
            road::click(partners, QStringLiteral("Lisa"));
            road::settle(50);
            road::click(partners, QStringLiteral("OK"));
        });
    });
    boxes.answer(QStringLiteral("Salvesta"));
    road::click(*list, QStringLiteral("Tee"));
    ASSERT_TRUE(road::waitFor([&] { return boxes.pending() == 0 && rastel.activeWindow() != list; }, 20000))
        << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(partnerTitle, QStringLiteral("Partnerid"));
    // The choice looks for the seller by the invoice's own name.
    EXPECT_EQ(partnerName, QStringLiteral("Puhastus Kiir OÜ"));
    for (const QString &text : boxes.seenTexts())
        EXPECT_FALSE(text.startsWith(QStringLiteral("Viga"))) << text.toStdString();

    // The entry stands in its window; the bookkeeper accepts it and closes
    // the window.
    QWidget *entry = rastel.activeWindow();
    ASSERT_TRUE(entry);
    road::click(*entry, QStringLiteral("Sobib"));
    road::settle(100);
    rastel.closeWindow(*entry);
    ASSERT_TRUE(road::waitFor([&] { return list->isEnabled(); }, 5000));
    EXPECT_EQ(boxes.pending(), 0) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();

    // The firm is a partner with the invoice's registry code and bank
    // account, on a sub-account of its own.
    const auto partner = rastel.companyRows(
        QStringLiteral("SELECT P.PART_ID, P.REGNR, B.IBAN, V.ALLKONTO_NR FROM PARTNER P "
                       "LEFT JOIN PART_PANGAKONTOD B ON B.PART_ID = P.PART_ID "
                       "LEFT JOIN PART_AK_VAST V ON V.PART_ID = P.PART_ID AND V.AKG_ID = 1 "
                       "WHERE P.FULL_NAME = 'Puhastus Kiir OÜ'"));
    ASSERT_EQ(partner.size(), 1) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(partner[0][1].toString().trimmed(), QStringLiteral("13124577"));
    EXPECT_EQ(partner[0][2].toString().trimmed(), QStringLiteral("EE947700077004561280"));
    const int subAccount = partner[0][3].toInt();
    EXPECT_GT(subAccount, 0);

    // The entry of the invoice's date, a purchase invoice: the payable on
    // the firm's sub-account, which the payables now have too (the partner
    // list made it on the receivables), the input VAT with the code of its
    // rate and the two services' cost.
    const auto head = rastel.companyRows(
        QStringLiteral("SELECT H.KANDE_KUUP, H.DOK_TYYP FROM E_ARVE_IMP I JOIN KANDE_HEAD H ON H.HEAD_ID = "
                       "I.KANDE_HEAD_ID AND H.STATE = 0 WHERE I.INVOICE_NUMBER = 'PK-118'"));
    ASSERT_EQ(head.size(), 1);
    EXPECT_EQ(head[0][0].toDate(), QDate(2026, 12, 14));
    EXPECT_EQ(head[0][1].toString().trimmed(), QStringLiteral("OAR"));
    QStringList rows;
    for (const QVariantList &r :
        entryRows(rastel, { QStringLiteral("PK-118") }).value(QStringLiteral("PK-118")))
        rows << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(r[0].toString().trimmed())
                    .arg(r[1].toDouble(), 0, 'f', 2)
                    .arg(r[2].toDouble(), 0, 'f', 2)
                    .arg(r[3].toInt())
                    .arg(r[4].toString().trimmed())
                    .trimmed();
    EXPECT_EQ(rows,
        (QStringList { QStringLiteral("1560 68.40 0.00 0 24"),
            QStringLiteral("2010 0.00 353.40 %1").arg(subAccount), QStringLiteral("6000 45.00 0.00 0"),
            QStringLiteral("6000 240.00 0.00 0") }));
    // The input VAT carries the code of the invoice's rate, which the VAT
    // return reads it by.
    QStringList codes;
    for (const QVariantList &r : rastel.companyRows(QStringLiteral(
             "SELECT TRIM(R.KM_KOOD) FROM E_ARVE_IMP I JOIN KANDE_HEAD H ON H.HEAD_ID = I.KANDE_HEAD_ID "
             "AND H.STATE = 0 JOIN KANDE_READ R ON R.HEAD_ID = H.HEAD_ID WHERE I.INVOICE_NUMBER = 'PK-118' "
             "AND R.KONTO_NR = '1560'")))
        codes << r.value(0).toString();
    EXPECT_EQ(codes, QStringList { QStringLiteral("24") });
}

TEST(RastelRoad, TheDemosEInvoiceFilesAreImportedPostedByTheRulesAndARuleIsAdded)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    road::Boxes &boxes = rastel.boxes();
    // The wholesaler's invoices in the demo wait to become warehouse
    // documents in Norvic: the bookkeeper sets them aside.
    road::companySql(
        QStringLiteral("UPDATE E_ARVE_IMP SET TEE_DOK_KANNE = 0 WHERE INVOICE_NUMBER STARTING WITH 'HL-'"));
    rastel.menu({ QStringLiteral("Kanded"), QStringLiteral("Impordid"), QStringLiteral("E-arvete import") });
    QWidget *list = rastel.activeWindow();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), kListTitle);
    EXPECT_LE(list->width(), 1366);
    EXPECT_LE(list->height(), 768);

    // No operator is set up for the demo: its import stands there, greyed.
    QAction *operatorImport = windowAction(*list,
        { QStringLiteral("Dokument"), QStringLiteral("E-arvete import"),
            QStringLiteral("Impordi e-Arvekeskus ERP kaudu") });
    ASSERT_TRUE(operatorImport);
    EXPECT_TRUE(operatorImport->isVisible());
    EXPECT_FALSE(operatorImport->isEnabled());
    QAction *registerNumber = windowAction(
        *list, { QStringLiteral("Dokument"), QStringLiteral("Registreeri ERP dokumendinumber") });
    ASSERT_TRUE(registerNumber);
    EXPECT_FALSE(registerNumber->isVisible());

    // The three files of the demo's folder, chosen together.
    const QString folder = demoInvoiceFolder();
    const QStringList files = QDir(folder).entryList({ QStringLiteral("*.xml") }, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 3) << folder.toStdString();
    boxes.handle([&](QWidget &chooser) {
        QTimer::singleShot(0, &chooser, [&chooser, folder, files] {
            road::chooseFile(chooser, folder);
            road::chooseFile(
                chooser, QLatin1Char('"') + files.join(QStringLiteral("\" \"")) + QLatin1Char('"'));
        });
    });
    // The cleaning firm's invoice, made already, is not written over.
    boxes.answer(QStringLiteral("Ei"));
    boxes.answer(QStringLiteral("OK"));
    road::windowMenu(*list,
        { QStringLiteral("Dokument"), QStringLiteral("E-arvete import"), QStringLiteral("Import failist") });
    road::settle(100);
    EXPECT_EQ(boxes.pending(), 0) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    const QString seen = boxes.seenTexts().join(QLatin1Char('\n'));
    for (const QString &f : files)
        EXPECT_TRUE(seen.contains(f)) << seen.toStdString();
    const QStringList numbers
        = { QStringLiteral("KT-26-1214"), QStringLiteral("VE-2612-0457"), QStringLiteral("PK-118") };
    const auto stored = rastel.companyRows(QStringLiteral(
        "SELECT INVOICE_NUMBER, TOTAL_SUM FROM E_ARVE_IMP WHERE SRC_TYPE_ID = 1 AND TEE_DOK_KANNE > 0 "
        "ORDER BY INVOICE_DATE"));
    ASSERT_EQ(stored.size(), 3) << seen.toStdString();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(stored[i][0].toString().trimmed(), numbers[i]);
    QStringList shown;
    for (const QString &n : road::column(listGrid(*list), QStringLiteral("ArveNr")))
        shown << n.trimmed();
    for (const QString &n : numbers)
        EXPECT_TRUE(shown.contains(n)) << shown.join(QLatin1Char(' ')).toStdString();

    // The current row's invoice as it came.
    QString xml;
    boxes.handle([&](QWidget &viewer) {
        xml = viewerText(viewer);
        viewer.close();
    });
    road::windowMenu(*list, { QStringLiteral("Dokument"), QStringLiteral("Näita e-arve xml sisu") });
    EXPECT_TRUE(xml.contains(QStringLiteral("<InvoiceNumber>"))) << xml.left(400).toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("regNumber=\"10000001\""))) << xml.left(400).toStdString();
    boxes.clearSeen();

    // All made at once, without showing each entry; the cleaning firm's
    // invoice, made on its own before, is passed over.
    boxes.answer(QStringLiteral("Ei"));
    road::click(*list, QStringLiteral("Tee kõik"));
    ASSERT_TRUE(road::waitFor([&] { return list->isEnabled() && boxes.pending() == 0; }, 20000))
        << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    road::settle(100);

    const auto made = rastel.companyRows(QStringLiteral("SELECT I.INVOICE_NUMBER, H.KANDE_NR FROM E_ARVE_IMP "
                                                        "I JOIN KANDE_HEAD H ON H.HEAD_ID = I.KANDE_HEAD_ID "
                                                        "WHERE I.SRC_TYPE_ID = 1 AND I.TEE_DOK_KANNE > 0 "
                                                        "ORDER BY I.INVOICE_DATE"));
    ASSERT_EQ(made.size(), 3) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    const QStringList shownNumbers = road::column(listGrid(*list), QStringLiteral("KandeNr"));
    for (const auto &row : made)
        EXPECT_TRUE(shownNumbers.contains(row[1].toString()))
            << shownNumbers.join(QLatin1Char(' ')).toStdString();

    // A second run passes over what is made: the books are not doubled.
    const QString headsSql
        = QStringLiteral("SELECT I.INVOICE_NUMBER, I.KANDE_HEAD_ID FROM E_ARVE_IMP I WHERE I.SRC_TYPE_ID = 1 "
                         "AND I.TEE_DOK_KANNE > 0 ORDER BY 1");
    const auto headsNow = [&] {
        QStringList heads;
        for (const QVariantList &r : rastel.companyRows(headsSql))
            heads << r[0].toString().trimmed() + QLatin1Char(':') + r[1].toString();
        return heads;
    };
    const QStringList heads = headsNow();
    const auto entryCount = [&] {
        return rastel.companyRows(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD"))
            .value(0)
            .value(0)
            .toInt();
    };
    const int entriesBefore = entryCount();
    boxes.clearSeen();
    boxes.answer(QStringLiteral("Ei"));
    road::click(*list, QStringLiteral("Tee kõik"));
    ASSERT_TRUE(road::waitFor([&] { return list->isEnabled() && boxes.pending() == 0; }, 20000))
        << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    road::settle(100);
    EXPECT_EQ(headsNow(), heads);
    EXPECT_EQ(entryCount(), entriesBefore) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();

    // Balanced entries: the payable on the seller's sub-account, the input
    // VAT, and each item row's cost where its rule says, else the fallback.
    const auto rows = entryRows(rastel, numbers);
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        double debit = 0, credit = 0;
        for (const QVariantList &r : it.value()) {
            debit += r[1].toDouble();
            credit += r[2].toDouble();
        }
        EXPECT_GT(debit, 0);
        EXPECT_NEAR(debit, credit, 0.001);
    }
    const auto costs = [&](const QString &number) {
        QStringList accounts;
        for (const QVariantList &r : rows.value(number))
            if (r[0].toString().startsWith(QLatin1Char('6'))) accounts << r[0].toString().trimmed();
        return accounts;
    };
    EXPECT_EQ(costs(numbers[0]), (QStringList { "6000", "6000", "6300" }));
    EXPECT_EQ(costs(numbers[1]), (QStringList { "6500", "6500" }));
    EXPECT_EQ(costs(numbers[2]), (QStringList { "6000", "6000" }));

    // The cleaning firm is a partner now, with its bank account.
    const auto partner
        = rastel.companyRows(QStringLiteral("SELECT P.PART_ID, B.IBAN FROM PARTNER P LEFT JOIN "
                                            "PART_PANGAKONTOD B ON B.PART_ID = P.PART_ID "
                                            "WHERE P.FULL_NAME = 'Puhastus Kiir OÜ'"));
    ASSERT_EQ(partner.size(), 1);
    EXPECT_TRUE(partner[0][1].toString().startsWith(QStringLiteral("EE")))
        << partner[0][1].toString().toStdString();

    // A rule for the cleaning firm in the rules window's grid.
    road::windowMenu(
        *list, { QStringLiteral("Dokument"), QStringLiteral("E-arvete konteerimise  kulukontode vasted") });
    QWidget *rules = rastel.activeWindow();
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->windowTitle(), QStringLiteral("E-arvete konteerimise  kulukontode vasted"));
    QAbstractItemView &grid = *road::views(*rules).first();
    const int before = grid.model()->rowCount();
    road::click(*rules, QStringLiteral("Lisa"));
    ASSERT_TRUE(road::waitFor([&] { return grid.model()->rowCount() == before + 1; }, 2000));
    // The grid's cursor stands on the new, empty row.
    const int row = grid.currentIndex().row();
    ASSERT_GE(row, 0);
    EXPECT_TRUE(road::column(grid, QStringLiteral("Kirjeldus")).value(row).trimmed().isEmpty());
    road::typeCell(grid, row, QStringLiteral("Kirjeldus"), QStringLiteral("Koristus"));
    // The firm came without a code of its own: it is found by its name.
    boxes.whenever(QStringLiteral("Partnerid"), QStringLiteral("OK"));
    road::typeCell(grid, row, QStringLiteral("PartneriNimi"), QStringLiteral("Puhastus Kiir"));
    // The account typed is taken in the chart's list, which opens on it.
    boxes.answer(QStringLiteral("OK"));
    road::typeCell(grid, row, QStringLiteral("KuluKontoNr"), QStringLiteral("6100"));
    road::click(*rules, QStringLiteral("Salvesta"));
    road::settle(50);
    const auto rule = rastel.companyRows(QStringLiteral(
        "SELECT PART_ID, KULUKONTO FROM E_ARVE_IMP_VASTED WHERE E_ARVE_IMP_VASTED_NIMI = 'Koristus'"));
    ASSERT_EQ(rule.size(), 1) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rule[0][0].toInt(), partner[0][0].toInt());
    EXPECT_EQ(rule[0][1].toString().trimmed(), QStringLiteral("6100"));
    EXPECT_EQ(boxes.pending(), 0);
}

// The demo's electricity invoice under another number, in the e-invoice
// namespace, as the operator's export carries it.
QByteArray operatorInvoice(const QByteArray &number)
{
    QFile file(demoInvoiceFolder() + QStringLiteral("/valgusti-VE-2612-0457.xml"));
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    QByteArray xml = file.readAll();
    xml.remove(0, xml.indexOf("<E_Invoice"));
    xml.replace("VE-2612-0457", number);
    xml.replace("<E_Invoice", QByteArray("<E_Invoice xmlns=\"") + erp::kEInvoiceNamespace + "\"");
    return xml;
}

int rowOf(QAbstractItemView &grid, const QString &number)
{
    const QStringList numbers = road::column(grid, QStringLiteral("ArveNr"));
    for (int i = 0; i < numbers.size(); ++i)
        if (numbers[i].trimmed() == number) return i;
    return -1;
}

TEST(RastelRoad, AnInvoiceFromTheOperatorIsPostedAndOurNumberGoesBack)
{
    const QString phrase = QStringLiteral("demo-fraas-42");
    const QByteArray number = "VE-2612-0501";
    operatorstandin::OperatorStandIn server;
    server.setAnswer(QStringLiteral("BuyInvoiceExport"),
        operatorstandin::Reply("<erp:BuyInvoiceExportResponse ei:includesLatest=\"YES\" "
                               "latestChange=\"2026-12-15T10:00:00.000+02:00\">"
            + operatorInvoice(number) + "</erp:BuyInvoiceExportResponse>"));
    server.setAnswer(QStringLiteral("BuyInvoiceRegistered"),
        operatorstandin::Reply("<erp:BuyInvoiceRegisteredResponse><erp:ErrorCode>0</erp:ErrorCode>"
                               "<erp:Message/></erp:BuyInvoiceRegisteredResponse>"));

    road::Rastel rastel;
    rastel.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    road::Boxes &boxes = rastel.boxes();
    // The administrator gives the company its access phrase and the
    // operator's address in the company's settings.
    boxes.handle([&](QWidget &settings) {
        QTimer::singleShot(0, &settings, [&] {
            road::typeSetting(settings, QStringLiteral("EAK_ERP_AUTH"), phrase);
            road::typeSetting(settings, QStringLiteral("EAK_ERP_URL"), server.url());
            road::click(settings, QStringLiteral("OK"));
        });
    });
    rastel.menu({ QStringLiteral("Süsteem"), QStringLiteral("Seaded") });
    ASSERT_EQ(boxes.pending(), 0);
    ASSERT_EQ(rastel
                  .companyRows(QStringLiteral(
                      "SELECT PARAM_STR_VALUE FROM SETUP_PARAMS WHERE PARAM_NAME = 'EAK_ERP_URL'"))
                  .value(0)
                  .value(0)
                  .toString(),
        server.url());

    rastel.menu({ QStringLiteral("Kanded"), QStringLiteral("Impordid"), QStringLiteral("E-arvete import") });
    QWidget *list = rastel.activeWindow();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), kListTitle);
    boxes.answer(QStringLiteral("OK"));
    road::windowMenu(*list,
        { QStringLiteral("Dokument"), QStringLiteral("E-arvete import"),
            QStringLiteral("Impordi e-Arvekeskus ERP kaudu") });
    road::settle(100);
    EXPECT_EQ(boxes.pending(), 0) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(server.last(QStringLiteral("BuyInvoiceExport")).body.contains(phrase.toUtf8()));
    const auto stored
        = rastel.companyRows(QStringLiteral("SELECT SRC_TYPE_ID FROM E_ARVE_IMP WHERE INVOICE_NUMBER = '%1'")
                                 .arg(QLatin1String(number)));
    ASSERT_EQ(stored.size(), 1) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(stored[0][0].toInt(), 3);

    // Made into an entry on its own: the operator learns its number at once.
    QAbstractItemView &grid = listGrid(*list);
    const int row = rowOf(grid, QLatin1String(number));
    ASSERT_GE(row, 0);
    clickRow(grid, row);
    boxes.answer(QStringLiteral("Ei"));
    road::click(*list, QStringLiteral("Tee"));
    ASSERT_TRUE(road::waitFor([&] { return list->isEnabled() && boxes.pending() == 0; }, 20000))
        << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    const auto entry = rastel.companyRows(
        QStringLiteral("SELECT H.KANDE_NR FROM E_ARVE_IMP I JOIN KANDE_HEAD H ON H.HEAD_ID = I.KANDE_HEAD_ID "
                       "WHERE I.INVOICE_NUMBER = '%1'")
            .arg(QLatin1String(number)));
    ASSERT_EQ(entry.size(), 1) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    const QString kandeNr = entry[0][0].toString();
    const QString registered = QStringLiteral(
        R"(op:BuyInvoiceRegisteredRequest[authPhrase="%1"]{op:RegisteredInvoice[invoiceId="%2"]{op:ErpDocumentNumber"%3"}})")
                                   .arg(phrase, QLatin1String(number), kandeNr);
    const auto registrations = [&] {
        QStringList bodies;
        for (const operatorstandin::Request &r : server.requests())
            if (r.operation == QLatin1String("BuyInvoiceRegistered"))
                bodies << operatorstandin::BodyShape(r.body);
        return bodies;
    };
    EXPECT_EQ(registrations(), QStringList { registered });

    // And once more by the list's command.
    clickRow(grid, rowOf(grid, QLatin1String(number)));
    road::windowMenu(*list,
        { QStringLiteral("Dokument"), QStringLiteral("Registreeri meie dokumendinumber e-Arvekeskuses") });
    road::settle(50);
    EXPECT_EQ(registrations(), (QStringList { registered, registered }));
    EXPECT_EQ(boxes.pending(), 0);
}

} // namespace
} // namespace einvoiceroadtest
