// Every sales kind of "Dokumendid → Laodokument → Uus → Müük" on the demo
// company, as a salesperson makes it: the customer and two stocked articles
// typed in, the totals, the VAT rows and the amount to pay on screen, then
// confirmed. What the books then hold follows the kind: the stock the goods
// leave or come back to, the customer's debt or credit in the subledger,
// the entry on the receivables, the revenue and the VAT owed, the PDF with
// its sums; the e-invoiced sales invoice's e-invoice carries the same sums.
// A change of a confirmed sale keeps its VAT rows, and a price typed in the
// base currency reprices the row, its VAT and the new version's entry.

#include "common/dbcore/inifiles.h"
#include "common/dbcore/maindata.h"
#include "common/einvoice/einvoice.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/dblookupcombo.h"
#include "common/shell/inifiles.h"
#include "platform/rtl/scopeguard.h"
#include "tests/programs/norvic/roads/ldokroad.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"
#include "warehouse/documents/ldokwindow.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTableView>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace saleskindsroad
{
namespace
{

// The demo chart's accounts a sale posts to.
const QString kReceivables = QStringLiteral("1200"), kSales = QStringLiteral("4000"),
              kOutputVat = QStringLiteral("2210");

QString seen(road::Norvic &norvic)
{
    return norvic.boxes().seenTexts().join(QLatin1Char('\n'));
}

// A total of the panel as shown, by its field in the base currency; empty
// when the window does not show it.
QString shownTotal(TfmLDokMDI &window, const char *name)
{
    for (const TfmLDokMDI::TTotalRow &row : window.TotalRows())
        if (row.BaseName == QLatin1String(name) && row.Shown && row.Base) return row.Base->text();
    return QString();
}

double stock(road::Norvic &norvic, const char *article, int warehouse)
{
    return norvic
        .companyRows(QStringLiteral("SELECT COALESCE(SUM(IIF(SIHT_LADU = %2, KOGUS, 0)) - SUM(IIF(LAHTE_LADU "
                                    "= %2, KOGUS, 0)), 0) FROM L_DOK_READ WHERE ART_ID = '%1' AND STATE = 0 "
                                    "AND MUUDAB_LADU = 1")
                         .arg(QLatin1String(article))
                         .arg(warehouse))
        .value(0)
        .value(0)
        .toDouble();
}

// The committed entry of the document on the accounts a sale posts to,
// debit less credit; the cost of the goods is left out.
std::map<QString, double> entry(road::Norvic &norvic, int headId)
{
    std::map<QString, double> sums;
    for (const auto &r : norvic.companyRows(
             QStringLiteral("SELECT TRIM(R.KONTO_NR), COALESCE(R.D_SUM, 0) - COALESCE(R.K_SUM, 0) FROM "
                            "L_DOK_HEAD L JOIN KANDE_HEAD K ON K.HEAD_ID = L.KANDE_HEAD_ID JOIN KANDE_READ R "
                            "ON R.HEAD_ID = K.HEAD_ID WHERE L.L_DOK_HEAD_ID = %1 AND K.STATE = 0 AND "
                            "TRIM(R.KONTO_NR) IN ('1200', '4000', '2210')")
                 .arg(headId)))
        sums[r[0].toString()] += r[1].toDouble();
    return sums;
}

// What the document's committed entry posts on the cost of goods and the
// stock account, per account: debit less credit.
std::map<QString, double> costPosted(road::Norvic &norvic, int headId)
{
    std::map<QString, double> sums;
    for (const auto &r : norvic.companyRows(
             QStringLiteral("SELECT TRIM(R.KONTO_NR), COALESCE(R.D_SUM, 0) - COALESCE(R.K_SUM, 0) FROM "
                            "L_DOK_HEAD L JOIN KANDE_HEAD K ON K.HEAD_ID = L.KANDE_HEAD_ID JOIN KANDE_READ R "
                            "ON R.HEAD_ID = K.HEAD_ID WHERE L.L_DOK_HEAD_ID = %1 AND K.STATE = 0 AND "
                            "TRIM(R.KONTO_NR) IN ('5000', '1510')")
                 .arg(headId)))
        sums[r[0].toString()] += r[1].toDouble();
    return sums;
}

// The document's row in the subledger table (RES_VOLAD debts, RES_LAEK
// receipts and credits): its amount and option, none when it has no row.
QList<QVariantList> subledgerRows(road::Norvic &norvic, const char *table, int headId)
{
    return norvic.companyRows(QStringLiteral(
        "SELECT DOK_SUMMA, RES_OPT, PART_ID FROM %1 WHERE ALUSDOK_LIIK = 2 AND ALUSDOK_ID = %2")
                                  .arg(QLatin1String(table))
                                  .arg(headId));
}

QString pdfOf(road::Norvic &norvic, TfmLDokMDI &window, const QString &path)
{
    norvic.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, path); });
    road::windowMenu(
        window, { QStringLiteral("Dokument"), QStringLiteral("PDF"), QStringLiteral("Salvesta PDF...") });
    if (!road::waitFor([&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) && f.read(4) == "%PDF";
        }))
        return QString();
    return road::pdfText(path);
}

// The value of an element of the e-invoice, whatever its prefix.
QString xmlValue(const QString &xml, const char *element)
{
    const QRegularExpression re(QStringLiteral("<(?:\\w+:)?%1>([^<]*)</").arg(QLatin1String(element)));
    return re.match(xml).captured(1).trimmed();
}

void typeRow(QTableView &rows, int row, const char *article, const char *quantity, const char *price)
{
    road::typeCell(rows, row, ldokroad::columnCaption(rows, "ART_ID"), QLatin1String(article), Qt::Key_Tab);
    road::typeCell(rows, row, ldokroad::columnCaption(rows, "KOGUS"), QLatin1String(quantity), Qt::Key_Tab);
    road::typeCell(
        rows, row, ldokroad::columnCaption(rows, "HIND_VAL"), QLatin1String(price), Qt::Key_Return);
}

// A head field's combo set to the item that begins with the text, with the
// keys.
void chooseInCombo(
    TfmLDokMDI &window, TDBFieldLookupComboBox &combo, const QString &label, const QString &item)
{
    road::clickInto(window, label);
    road::press(Qt::Key_Escape);
    combo.showPopup();
    combo.hidePopup();
    const int at = combo.findText(item, Qt::MatchStartsWith);
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    ASSERT_GE(at, 0) << item.toStdString() << ": " << items.join('|').toStdString();
    while (combo.currentIndex() < at)
        road::press(Qt::Key_Down);
    while (combo.currentIndex() > at)
        road::press(Qt::Key_Up);
}

void close(TfmLDokMDI *window)
{
    QPointer<QWidget> frame = window->FrameWindow();
    if (frame) frame->close();
    road::settle(50);
}

enum class Stock { Out, In, None };
enum class Ledger { Debt, Credit, None };

} // namespace

TEST(NorvicRoad, EverySalesKindOfTheNewMenuTotalsMovesStockOwesAndPostsAsItShould)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    testsupport::TempDir folder;
    SetEInvoiceSchemaPath(
        testsupport::sourceDir() + QStringLiteral("/common/einvoice/schema/e-invoice_ver1.2.xsd"));
    TUTF8IniFile(dmTolvarMainData->GetCompanyIniFileName())
        .WriteString(IniSectionPreferences, IniKeyFirmadokKataloog, folder.path());
    const auto forget = rtl::onScopeExit([] {
        SetEInvoiceSchemaPath(QString());
        if (dmTolvarMainData)
            TUTF8IniFile(dmTolvarMainData->GetCompanyIniFileName())
                .WriteString(IniSectionPreferences, IniKeyFirmadokKataloog, QString());
    });
    const auto customer
        = norvic.companyRows(QStringLiteral("SELECT PART_ID, TRIM(NIMI) FROM PARTNER WHERE KOOD = '1002'"));
    ASSERT_EQ(customer.size(), 1);
    const int partId = customer[0][0].toInt();

    // PRUSS50 3 x 15,00 and NAEL70 4 x 12,00: 93,00 of goods, 22,32 of VAT
    // at 24 %, 115,32 in all.
    const double net = 93, tax = 22.32, gross = 115.32;
    const struct {
        const char *kind;
        const char *code;
        Stock stock;
        Ledger ledger;
        bool posts, pays; // an entry; an amount to pay on screen
    } kinds[] = {
        { "Müük", "MYYK", Stock::Out, Ledger::Debt, true, true },
        { "Müügiarve", "ARVE", Stock::Out, Ledger::Debt, true, true },
        { "Müügi tagastus", "MYYKTAG", Stock::In, Ledger::Credit, true, true },
        { "Saateleht", "SAATL", Stock::Out, Ledger::None, false, false },
        // Typed in by hand, the consolidated invoice bills what notes
        // delivered: no stock of its own.
        { "Koondarve", "KOONDARVE", Stock::None, Ledger::Debt, true, true },
        // A customer's order moves, owes and posts nothing; its delivery,
        // here typed without one, bills as a sale does.
        { "Müügitellimus", "MYYKTELL", Stock::None, Ledger::None, false, false },
        { "Müügitarne", "MYYKTARNE", Stock::Out, Ledger::Debt, true, true },
    };
    int invoiceId = 0;
    QString invoiceNumber;
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.kind);
        const QString kind = QString::fromUtf8(k.kind);
        TfmLDokMDI *window = ldokroad::newDocument(norvic, QString::fromUtf8("Müük"), kind);
        ASSERT_TRUE(window) << seen(norvic).toStdString();
        EXPECT_EQ(window->GetTehLiik(), QLatin1String(k.code));
        road::clickInto(*window, QStringLiteral("Partner"));
        road::type(QStringLiteral("1002"));
        road::press(Qt::Key_Tab);
        road::settle(20);
        // The goods leave the main warehouse, or come back to it.
        if (k.stock == Stock::In)
            chooseInCombo(
                *window, *window->dbluSihtLadu, QStringLiteral("Sihtladu"), QStringLiteral("Põhiladu"));
        else if (k.stock == Stock::Out)
            chooseInCombo(
                *window, *window->dbluLahteLadu, QStringLiteral("Lähteladu"), QStringLiteral("Põhiladu"));
        QTableView &rows = *window->grRead;
        road::windowMenu(*window, { QStringLiteral("Dokument"), QStringLiteral("Lisa rida") });
        typeRow(rows, 0, "PRUSS50", "3", "15");
        road::windowMenu(*window, { QStringLiteral("Dokument"), QStringLiteral("Lisa rida") });
        typeRow(rows, 1, "NAEL70", "4", "12");
        road::settle(20);

        EXPECT_EQ(shownTotal(*window, "KAUBAD_KOKKU"), QStringLiteral("93,00"));
        EXPECT_EQ(shownTotal(*window, "KAIBEMAKS"), QStringLiteral("22,32"));
        EXPECT_EQ(shownTotal(*window, "KOIK_KOKKU"), QStringLiteral("115,32"));
        if (k.pays) {
            EXPECT_EQ(shownTotal(*window, "DOK_TASUMISELE_KUULUB"), QStringLiteral("115,32"));
        }
        QTableView &vat = *window->grKaibemaksud;
        EXPECT_EQ(road::column(vat, QStringLiteral("Maksustatav")), QStringList { QStringLiteral("93,00") });
        EXPECT_EQ(road::column(vat, QStringLiteral("Maksusumma")), QStringList { QStringLiteral("22,32") });

        const int warehouse = k.stock == Stock::None
            ? 1
            : ldokroad::headInt(*window, k.stock == Stock::In ? "SIHT_LADU" : "LAHTE_LADU");
        if (k.stock != Stock::None) {
            EXPECT_EQ(warehouse, 1);
        }
        const double timber = stock(norvic, "PRUSS50", warehouse), nails = stock(norvic, "NAEL70", warehouse);
        norvic.boxes().clearSeen();
        road::click(*window, QStringLiteral("Sobib"));
        road::settle(20);
        ASSERT_EQ(window->DocState(), 0) << seen(norvic).toStdString();
        EXPECT_TRUE(norvic.boxes().seen().isEmpty()) << seen(norvic).toStdString();
        const int headId = window->HeadId();

        const double moved = k.stock == Stock::Out ? -1 : k.stock == Stock::In ? 1 : 0;
        EXPECT_DOUBLE_EQ(stock(norvic, "PRUSS50", warehouse), timber + moved * 3);
        EXPECT_DOUBLE_EQ(stock(norvic, "NAEL70", warehouse), nails + moved * 4);

        const auto debts = subledgerRows(norvic, "RES_VOLAD", headId);
        const auto credits = subledgerRows(norvic, "RES_LAEK", headId);
        const auto &owed = k.ledger == Ledger::Debt ? debts : credits;
        if (k.ledger == Ledger::None) {
            EXPECT_TRUE(debts.isEmpty() && credits.isEmpty());
        } else {
            EXPECT_TRUE((k.ledger == Ledger::Debt ? credits : debts).isEmpty());
            ASSERT_EQ(owed.size(), 1);
            EXPECT_NEAR(owed[0][0].toDouble(), gross, 0.005);
            EXPECT_EQ(owed[0][1].toInt(), k.ledger == Ledger::Debt ? 2 : 4);
            EXPECT_EQ(owed[0][2].toInt(), partId);
        }

        const auto posted = entry(norvic, headId);
        if (k.posts) {
            // A return takes the sale back: every row on the other side.
            const double side = k.ledger == Ledger::Credit ? -1 : 1;
            EXPECT_EQ(posted.size(), 3u);
            EXPECT_NEAR(posted.count(kReceivables) ? posted.at(kReceivables) : 0, side * gross, 0.005);
            EXPECT_NEAR(posted.count(kSales) ? posted.at(kSales) : 0, -side * net, 0.005);
            EXPECT_NEAR(posted.count(kOutputVat) ? posted.at(kOutputVat) : 0, -side * tax, 0.005);
        } else {
            EXPECT_TRUE(posted.empty());
            if (k.stock != Stock::Out) {
                EXPECT_EQ(ldokroad::headInt(*window, "KANDE_HEAD_ID"), 0);
            }
        }
        // The kind that takes the goods out of stock posts their cost, once:
        // a delivery note as a sale does, and an invoice that moves no
        // stock posts none.
        const auto costs = costPosted(norvic, headId);
        if (k.stock == Stock::Out) {
            const double goods
                = std::round(norvic
                                 .companyRows(QStringLiteral("SELECT KAUBA_SOETUS FROM L_DOK_HEAD "
                                                             "WHERE L_DOK_HEAD_ID = %1")
                                                  .arg(headId))[0][0]
                                 .toDouble()
                      * 100)
                / 100;
            EXPECT_GT(goods, 0);
            EXPECT_NEAR(costs.count("5000") ? costs.at("5000") : 0, goods, 0.005);
            EXPECT_NEAR(costs.count("1510") ? costs.at("1510") : 0, -goods, 0.005);
        } else if (k.stock == Stock::None) {
            EXPECT_TRUE(costs.empty());
        }

        const QString text = pdfOf(norvic, *window, folder.filePath(QLatin1String(k.code) + ".pdf"));
        EXPECT_TRUE(text.contains(QStringLiteral("PRUSS50"))) << text.toStdString();
        for (const char *sum : { "93,00", "22,32", "115,32" })
            EXPECT_TRUE(text.contains(QLatin1String(sum))) << sum << "\n" << text.toStdString();

        if (QLatin1String(k.code) == QLatin1String("ARVE")) {
            invoiceId = headId;
            invoiceNumber = ldokroad::headText(*window, "DOK_NR");
            norvic.boxes().clearSeen();
            norvic.boxes().answer(QStringLiteral("OK"));
            norvic.boxes().answer(QStringLiteral("OK"));
            road::windowMenu(*window,
                { QStringLiteral("Dokument"), QStringLiteral("E-arve"), QStringLiteral("Salvesta faili") });
            road::settle(50);
            const QRegularExpressionMatch saved
                = QRegularExpression(QStringLiteral("E-arve salvestatud faili '(.+)'")).match(seen(norvic));
            ASSERT_TRUE(saved.hasMatch()) << seen(norvic).toStdString();
            QFile file(saved.captured(1));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QString xml = QString::fromUtf8(file.readAll());
            EXPECT_NEAR(xmlValue(xml, "InvoiceSum").toDouble(), 93.00, 0.005) << xml.toStdString();
            EXPECT_NEAR(xmlValue(xml, "TotalVATSum").toDouble(), 22.32, 0.005);
            EXPECT_NEAR(xmlValue(xml, "TotalSum").toDouble(), 115.32, 0.005);
            EXPECT_NEAR(xmlValue(xml, "TotalToPay").toDouble(), 115.32, 0.005);
        }
        close(window);
    }

    // The customer's debts in the sales subledger and among the unpaid
    // invoices, the e-invoiced one with them.
    ASSERT_GT(invoiceId, 0);
    norvic.boxes().answer(QStringLiteral("OK"));
    norvic.menu({ QStringLiteral("Aruanded"), QStringLiteral("Reskontra aruanded"),
        QStringLiteral("Kõik klientidelt laekumata arved") });
    road::settle(50);
    QWidget *report = norvic.activeWindow();
    ASSERT_NE(report, nullptr) << seen(norvic).toStdString();
    auto *partners = report->findChild<QTableView *>(QStringLiteral("PartnerDBGrid"));
    auto *unpaid = report->findChild<QTableView *>(QStringLiteral("DBGrid1"));
    ASSERT_TRUE(partners && unpaid);
    // The report names the customer with its legal form.
    const QStringList names = road::column(*partners, QStringLiteral("PartneriNimi"));
    const auto shown = std::find_if(names.cbegin(), names.cend(),
        [&](const QString &n) { return n.startsWith(customer[0][1].toString()); });
    ASSERT_NE(shown, names.cend()) << names.join('|').toStdString();
    ASSERT_TRUE(road::standOn(*partners, QStringLiteral("PartneriNimi"), *shown));
    road::settle(30);
    const int at = road::column(*unpaid, QStringLiteral("DokNr")).indexOf(invoiceNumber);
    ASSERT_GE(at, 0) << road::column(*unpaid, QStringLiteral("DokNr")).join('|').toStdString();
    EXPECT_EQ(road::column(*unpaid, QStringLiteral("Võlg")).value(at), QStringLiteral("115,32"));
    if (report->parentWidget()) report->parentWidget()->close();
    road::settle(30);
    EXPECT_EQ(norvic.boxes().pending(), 0);
}

// The demo's kinds for goods sold abroad and at a shop, made in the window
// as a salesperson makes them: a supply to another member state goes at
// 0% to its own revenue account with the buyer's country on it and is
// owed; a shop's takings leave the shop's own warehouse into its till under
// the town's sales tax. Each posts the goods' cost.
TEST(NorvicRoad, TheKindsOfSalesAbroadAndAtTheShopsPostTheirRevenueWithItsCodes)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    // 3 x 15,00 and 4 x 12,00: 93,00 of goods.
    const double net = 93;
    const struct {
        const char *kind;
        const char *code;
        const char *partner; // its code
        int warehouse; // the one the form gives
        const char *first, *second; // articles in stock there, none in an open count
        const char *money; // where the total goes
        double tax;
        const char *revenue, *vatCode, *country, *salesTax; // the revenue row
    } kinds[] = {
        { "Müük EL-i", "MYYKEL", "1021", 1, "PRUSS50", "NAEL70", "1200", 0, "4010", "0", "DE", "" },
        { "Jaemüük, Tartu kauplus", "JAEM_TRT", "1002", 2, "EM-010", "EM-020", "1000", 22.32, "4000", "24",
            "", "TRT" },
    };
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.kind);
        TfmLDokMDI *window
            = ldokroad::newDocument(norvic, QString::fromUtf8("Müük"), QString::fromUtf8(k.kind));
        ASSERT_TRUE(window) << seen(norvic).toStdString();
        EXPECT_EQ(window->GetTehLiik(), QLatin1String(k.code));
        road::clickInto(*window, QStringLiteral("Partner"));
        road::type(QLatin1String(k.partner));
        road::press(Qt::Key_Tab);
        road::settle(20);
        EXPECT_EQ(ldokroad::headInt(*window, "LAHTE_LADU"), k.warehouse);
        QTableView &rows = *window->grRead;
        road::windowMenu(*window, { QStringLiteral("Dokument"), QStringLiteral("Lisa rida") });
        typeRow(rows, 0, k.first, "3", "15");
        road::windowMenu(*window, { QStringLiteral("Dokument"), QStringLiteral("Lisa rida") });
        typeRow(rows, 1, k.second, "4", "12");
        road::settle(20);
        EXPECT_NEAR(ldokroad::amount(shownTotal(*window, "KAIBEMAKS")), k.tax, 0.005);

        norvic.boxes().clearSeen();
        road::click(*window, QStringLiteral("Sobib"));
        road::settle(20);
        ASSERT_EQ(window->DocState(), 0) << seen(norvic).toStdString();
        const int headId = window->HeadId();

        const auto posted = norvic.companyRows(
            QStringLiteral("SELECT TRIM(R.KONTO_NR), COALESCE(R.D_SUM, 0) - COALESCE(R.K_SUM, 0), "
                           "COALESCE(TRIM(R.KM_KOOD), ''), COALESCE(TRIM(R.RIIGI_KOOD), ''), "
                           "COALESCE(TRIM(R.MM_KOOD), '') FROM L_DOK_HEAD L JOIN KANDE_READ R ON R.HEAD_ID = "
                           "L.KANDE_HEAD_ID WHERE L.L_DOK_HEAD_ID = %1 AND R.STATE = 0")
                .arg(headId));
        std::map<QString, double> sums;
        for (const auto &r : posted) {
            sums[r[0].toString()] += r[1].toDouble();
            if (r[0].toString() != QLatin1String(k.revenue)) continue;
            EXPECT_EQ(r[2].toString(), QLatin1String(k.vatCode));
            EXPECT_EQ(r[3].toString(), QLatin1String(k.country));
            EXPECT_EQ(r[4].toString(), QLatin1String(k.salesTax));
        }
        EXPECT_NEAR(sums[QLatin1String(k.money)], net + k.tax, 0.005);
        EXPECT_NEAR(sums[QLatin1String(k.revenue)], -net, 0.005);
        EXPECT_NEAR(sums[kOutputVat], -k.tax, 0.005);
        const double goods = std::round(norvic
                                            .companyRows(QStringLiteral("SELECT KAUBA_SOETUS FROM L_DOK_HEAD "
                                                                        "WHERE L_DOK_HEAD_ID = %1")
                                                             .arg(headId))[0][0]
                                            .toDouble()
                                 * 100)
            / 100;
        EXPECT_GT(goods, 0);
        EXPECT_NEAR(sums[QStringLiteral("5000")], goods, 0.005);
        EXPECT_NEAR(sums[QStringLiteral("1510")], -goods, 0.005);
    }
}

TEST(NorvicRoad, AChangedSaleKeepsItsVatAndATypedBasePriceRepricesItsRowAndEntry)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TfmLDokMDI *window = ldokroad::newSale(norvic);
    ASSERT_TRUE(window) << seen(norvic).toStdString();
    road::clickInto(*window, QStringLiteral("Partner"));
    road::type(QStringLiteral("1002"));
    road::press(Qt::Key_Tab);
    road::settle(20);
    QTableView &rows = *window->grRead;
    road::windowMenu(*window, { QStringLiteral("Dokument"), QStringLiteral("Lisa rida") });
    typeRow(rows, 0, "PRUSS50", "3", "15");
    road::windowMenu(*window, { QStringLiteral("Dokument"), QStringLiteral("Lisa rida") });
    typeRow(rows, 1, "NAEL70", "4", "12");
    road::settle(20);
    road::click(*window, QStringLiteral("Sobib"));
    road::settle(20);
    ASSERT_EQ(window->DocState(), 0) << seen(norvic).toStdString();

    // The new version shows the VAT of the rows it took over.
    road::click(*window, QStringLiteral("Muuda"));
    road::settle(20);
    ASSERT_EQ(window->DocState(), 3) << seen(norvic).toStdString();
    QTableView &vat = *window->grKaibemaksud;
    EXPECT_EQ(road::column(vat, QStringLiteral("Maksustatav")), QStringList { QStringLiteral("93,00") });
    EXPECT_EQ(road::column(vat, QStringLiteral("Maksusumma")), QStringList { QStringLiteral("22,32") });

    // A price typed in euros is the euro price of the row: 3 x 12,00 and
    // 4 x 12,00 make 84,00 and 20,16 of VAT.
    road::typeCell(rows, 0, ldokroad::columnCaption(rows, "HIND"), QStringLiteral("12"), Qt::Key_Return);
    road::settle(20);
    EXPECT_EQ(
        road::column(rows, ldokroad::columnCaption(rows, "HIND_VAL")).value(0), QStringLiteral("12,00"));
    EXPECT_EQ(shownTotal(*window, "KAUBAD_KOKKU"), QStringLiteral("84,00"));
    EXPECT_EQ(road::column(vat, QStringLiteral("Maksusumma")), QStringList { QStringLiteral("20,16") });
    EXPECT_EQ(shownTotal(*window, "KOIK_KOKKU"), QStringLiteral("104,16"));

    // A customer with balance definitions behind it is asked whether its
    // balances are worked out again for the new version.
    norvic.boxes().whenever(QStringLiteral("Müügiarve"), QStringLiteral("Jah"));
    road::click(*window, QStringLiteral("Sobib"));
    road::settle(20);
    ASSERT_EQ(window->DocState(), 0) << seen(norvic).toStdString();
    EXPECT_EQ(ldokroad::headInt(*window, "VERSIOON"), 2);
    EXPECT_EQ(road::column(vat, QStringLiteral("Maksusumma")), QStringList { QStringLiteral("20,16") });
    const auto posted = entry(norvic, window->HeadId());
    EXPECT_NEAR(posted.count(kReceivables) ? posted.at(kReceivables) : 0, 104.16, 0.005);
    EXPECT_NEAR(posted.count(kSales) ? posted.at(kSales) : 0, -84, 0.005);
    EXPECT_NEAR(posted.count(kOutputVat) ? posted.at(kOutputVat) : 0, -20.16, 0.005);
    close(window);
    EXPECT_EQ(norvic.boxes().pending(), 0);
}

} // namespace saleskindsroad
