// The road of a bookkeeper who takes the bank's statement into the demo
// company: imported through the statement table, posted with "Tee kanded",
// and the invoices it pays no longer open.

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace
{

// A click that comes once the answer to the window is over, so that the
// windows it opens are answered in their turn.
void clickLater(QWidget &window, const QString &caption)
{
    QTimer::singleShot(0, &window, [&window, caption] { road::click(window, caption); });
}

// The open balance of each invoice that a statement line names by its
// reference, on the receivables or payables, from the valid versions of
// the entries.
QMap<QString, double> openBalances(road::Rastel &rastel)
{
    QMap<QString, double> open;
    const auto rows = rastel.companyRows(QStringLiteral(
        "SELECT R.PARTNER, (SELECT COALESCE(SUM(COALESCE(K.D_SUM, 0) - COALESCE(K.K_SUM, 0)), 0) FROM "
        "KANDE_READ K "
        "JOIN KANDE_HEAD H ON H.HEAD_ID = K.HEAD_ID AND H.STATE = 0 "
        "WHERE K.KONTO_NR IN ('1200', '2010') AND K.ARVE_ID = (SELECT FIRST 1 A.ARVE_ID FROM ARVE A "
        "WHERE A.KLIENDI_VIIDE = R.KLIENDI_VIIDE OR A.OSTU_VIIDE = R.KLIENDI_VIIDE ORDER BY A.ARVE_ID)) "
        "FROM PVV_READ R"));
    for (const auto &r : rows)
        open[r[0].toString()] = r[1].toDouble();
    return open;
}

// A statement of an own account at a Dutch bank that the demo company does
// not have yet: one payment in.
const char ForeignStatement[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Document xmlns="urn:iso:std:iso:20022:tech:xsd:camt.053.001.02">
<BkToCstmrStmt><GrpHdr><MsgId>NL-1</MsgId><CreDtTm>2026-12-17T18:00:00+01:00</CreDtTm></GrpHdr>
<Stmt><Id>NL-1-1</Id><CreDtTm>2026-12-17T18:00:00+01:00</CreDtTm>
<FrToDt><FrDtTm>2026-12-16T00:00:00+01:00</FrDtTm><ToDtTm>2026-12-17T23:59:59+01:00</ToDtTm></FrToDt>
<Acct><Id><IBAN>NL26VAYB8060476890</IBAN></Id><Ccy>EUR</Ccy>
<Svcr><FinInstnId><BIC>VAYBNL2A</BIC></FinInstnId></Svcr></Acct>
<Ntry><Amt Ccy="EUR">250.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts>BOOK</Sts>
<BookgDt><Dt>2026-12-16</Dt></BookgDt><ValDt><Dt>2026-12-16</Dt></ValDt><AcctSvcrRef>NL-REF-1</AcctSvcrRef>
<BkTxCd><Domn><Cd>PMNT</Cd><Fmly><Cd>RCDT</Cd><SubFmlyCd>ESCT</SubFmlyCd></Fmly></Domn></BkTxCd>
<NtryDtls><TxDtls><Refs><AcctSvcrRef>NL-REF-1</AcctSvcrRef><EndToEndId>NOTPROVIDED</EndToEndId></Refs>
<AmtDtls><TxAmt><Amt Ccy="EUR">250.00</Amt></TxAmt></AmtDtls>
<RltdPties><Dbtr><Nm>Amsterdam Handel BV</Nm></Dbtr><DbtrAcct><Id><IBAN>NL91ABNA0417164300</IBAN></Id></DbtrAcct></RltdPties>
<RmtInf><Ustrd>Invoice 77</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>
</Stmt></BkToCstmrStmt></Document>
)";

// The statement table opened from the menu, the file imported into it and
// the table closed; then queues the answers to what the import shows after
// the file is chosen.
void importStatement(road::Rastel &rastel, const QString &file, const std::function<void()> &then,
    QStringList *partners = nullptr)
{
    road::Boxes &boxes = rastel.boxes();
    boxes.handle([&](QWidget &table) {
        QTimer::singleShot(0, &table, [&] {
            boxes.handle([](QWidget &list) { clickLater(list, QStringLiteral("OK")); });
            boxes.handle([&](QWidget &chooser) {
                QTimer::singleShot(0, &chooser, [&chooser, file] { road::chooseFile(chooser, file); });
            });
            then();
            road::click(table, QStringLiteral("Impordi"));
            road::settle(100);
            if (partners) {
                // Whatever the table was left showing, the new line among all.
                for (QRadioButton *b : table.findChildren<QRadioButton *>())
                    if (b->text() == QStringLiteral("Kõik")) b->click();
                road::click(table, QStringLiteral("Otsi"));
                road::settle(50);
                if (QAbstractItemView *grid = road::firstView(table))
                    *partners = road::column(*grid, QStringLiteral("Partner"));
            }
            table.close();
        });
    });
    rastel.menu({ QStringLiteral("Kanded"), QStringLiteral("Impordid"),
        QStringLiteral("Pangaväljavõtete import vahetabeli kaudu") });
    road::settle(100);
}

TEST(RastelRoad, TheBankStatementIsImportedAndPostedOntoTheInvoicesItPays)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const QString statement = road::Demo::get().dir() + QStringLiteral("/pangavaljavote.xml");
    road::Boxes &boxes = rastel.boxes();
    QStringList partners, kinds;
    QMap<QString, double> before;
    boxes.handle([&](QWidget &table) {
        EXPECT_LE(table.width(), 1366);
        EXPECT_LE(table.height(), 768);
        QTimer::singleShot(0, &table, [&] {
            // The statement's definition, its file, and the import's note.
            boxes.handle([](QWidget &list) {
                EXPECT_EQ(list.windowTitle(), QStringLiteral("Pangaväljavõtte impordi valik"));
                clickLater(list, QStringLiteral("OK"));
            });
            boxes.handle([&](QWidget &chooser) {
                QTimer::singleShot(
                    0, &chooser, [&chooser, statement] { road::chooseFile(chooser, statement); });
            });
            boxes.handle([](QWidget &note) {
                road::type(QStringLiteral("Detsember"));
                clickLater(note, QStringLiteral("OK"));
            });
            road::click(table, QStringLiteral("Impordi"));
            road::settle(100);
            const auto grids = road::views(table);
            ASSERT_FALSE(grids.isEmpty());
            partners = road::column(*grids.first(), QStringLiteral("Partner"));
            for (const QString &kind : road::column(*grids.first(), QStringLiteral("Tehinguliik")))
                kinds << kind.trimmed();
            before = openBalances(rastel);

            // Posted without showing each entry. The payments in go by their
            // customers' reference numbers and the one out by the supplier's
            // reference, so nothing is asked; the run says what it made.
            boxes.clearSeen();
            boxes.answer(QStringLiteral("Ei"));
            boxes.answer(QStringLiteral("Ei"));
            boxes.answer(QStringLiteral("OK"));
            road::click(table, QStringLiteral("Tee kanded"));
        });
    });
    rastel.menu({ QStringLiteral("Kanded"), QStringLiteral("Impordid"),
        QStringLiteral("Pangaväljavõtete import vahetabeli kaudu") });
    road::settle(200);
    EXPECT_EQ(boxes.pending(), 0) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();

    // Three payments of customers and one to a supplier, each of its kind.
    EXPECT_EQ(partners.size(), 4);
    EXPECT_EQ(kinds,
        (QStringList { QStringLiteral("PANK_LAEK"), QStringLiteral("PANK_LAEK"), QStringLiteral("PANK_LAEK"),
            QStringLiteral("PANK_MAKSE") }));
    ASSERT_EQ(before.size(), 4);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_NE(it.value(), 0.0) << it.key().toStdString() << " was open before";

    // Every line has its entry and is marked posted, and every invoice it
    // named is paid.
    const auto lines = rastel.companyRows(
        QStringLiteral("SELECT PARTNER, KANDE_NR, KONTEERITUD FROM PVV_READ ORDER BY PVV_REA_ID"));
    QStringList numbers;
    for (const auto &line : lines) {
        EXPECT_GT(line[1].toInt(), 0) << line[0].toString().toStdString();
        EXPECT_EQ(line[2].toInt(), 1) << line[0].toString().toStdString();
        numbers << line[1].toString();
    }
    const QMap<QString, double> after = openBalances(rastel);
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        EXPECT_NEAR(it.value(), 0.0, 0.005) << it.key().toStdString();
    EXPECT_EQ(after.keys(), before.keys());
    EXPECT_EQ(boxes.seenTexts(),
        (QStringList { QStringLiteral("Pvv konteerimine: Näitame kandeid ?"),
            QStringLiteral("Pvv konteerimine: Konteerime juba konteeritud liikumised uuesti ?"),
            QStringLiteral("Pvv konteerimine: Konteeritud 4 rida, kanded nr %1.")
                .arg(numbers.join(QStringLiteral(", "))) }));

    // The payment to Hulgiladu: the bank account credited, the supplier's
    // payable debited on its sub-account with the invoice HU-3025, which
    // is then settled.
    const auto rows = rastel.companyRows(
        QStringLiteral("SELECT K.KONTO_NR, K.D_SUM, K.K_SUM, K.ALLKONTO_NR, A.NIMI FROM PVV_READ R "
                       "JOIN KANDE_HEAD H ON H.KANDE_NR = R.KANDE_NR AND H.STATE = 0 "
                       "JOIN KANDE_READ K ON K.HEAD_ID = H.HEAD_ID LEFT JOIN ARVE A ON A.ARVE_ID = K.ARVE_ID "
                       "WHERE R.PARTNER STARTING WITH 'Hulgiladu' ORDER BY K.KONTO_NR"));
    ASSERT_EQ(rows.size(), 2);
    const double paid = rows[0][2].toDouble();
    EXPECT_GT(paid, 0.0);
    EXPECT_EQ(rows[0][0].toString().trimmed(), QStringLiteral("1020"));
    EXPECT_EQ(rows[1][0].toString().trimmed(), QStringLiteral("2010"));
    EXPECT_DOUBLE_EQ(rows[1][1].toDouble(), paid);
    EXPECT_EQ(rows[1][3].toInt(), 13);
    EXPECT_EQ(rows[1][4].toString().trimmed(), QStringLiteral("13-HU-3025"));
    const auto debt = rastel.companyRows(QStringLiteral(
        "SELECT SUM(COALESCE(K.K_SUM, 0) - COALESCE(K.D_SUM, 0)) FROM KANDE_READ K "
        "JOIN KANDE_HEAD H ON H.HEAD_ID = K.HEAD_ID AND H.STATE = 0 "
        "JOIN ARVE A ON A.ARVE_ID = K.ARVE_ID WHERE K.KONTO_NR = '2010' AND A.NIMI = '13-HU-3025'"));
    ASSERT_EQ(debt.size(), 1);
    EXPECT_NEAR(debt[0][0].toDouble(), 0.0, 0.005);

    // Opened again, the table shows the posted lines as posted.
    QStringList posted, entries;
    boxes.handle([&](QWidget &table) {
        QTimer::singleShot(0, &table, [&] {
            for (QRadioButton *b : table.findChildren<QRadioButton *>())
                if (b->text() == QStringLiteral("Ainult konteeritud")) b->click();
            road::click(table, QStringLiteral("Otsi"));
            road::settle(100);
            QAbstractItemView *grid = road::firstView(table);
            if (grid) {
                posted = road::column(*grid, QStringLiteral("Konteeritud"));
                entries = road::column(*grid, QStringLiteral("Kande nr"));
            }
            table.close();
        });
    });
    rastel.menu({ QStringLiteral("Kanded"), QStringLiteral("Impordid"),
        QStringLiteral("Pangaväljavõtete import vahetabeli kaudu") });
    road::settle(100);
    EXPECT_EQ(posted, QStringList(4, QStringLiteral("1")));
    EXPECT_EQ(entries, numbers);
}

// The company's administrator adds the Dutch account that the statement is
// refused for: the bank, which the register lacks, is added through the
// account's bank choice, and the statement then imports.
TEST(RastelRoad, AForeignStatementImportsOnceItsOwnAccountIsAdded)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    road::Boxes &boxes = rastel.boxes();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("foreign.xml"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(ForeignStatement);
    }

    importStatement(rastel, file, [&] { boxes.answer(QStringLiteral("OK")); });
    EXPECT_EQ(boxes.seenTexts().last(),
        QStringLiteral("Viga: Tundmatu oma pangakonto number:\nNL26VAYB8060476890"));
    EXPECT_TRUE(rastel
                    .companyRows(QStringLiteral("SELECT 1 FROM PVV_READ WHERE OMA_PANGAKONTO = "
                                                "'NL26VAYB8060476890'"))
                    .isEmpty());

    bool addShown = false;
    boxes.clearSeen();
    boxes.handle([&](QWidget &list) {
        QTimer::singleShot(0, &list, [&] {
            addShown = road::button(list, QStringLiteral("Muuda")) != nullptr;
            boxes.handle([&](QWidget &form) {
                QTimer::singleShot(0, &form, [&] {
                    road::clickInto(form, QStringLiteral("IBAN"));
                    road::type(QStringLiteral("NL26VAYB8060476890"));
                    road::clickInto(form, QStringLiteral("Kontovaluuta"));
                    road::type(QStringLiteral("EUR"));
                    road::clickInto(form, QStringLiteral("Pangakonto liik"));
                    road::type(QStringLiteral("ARV"));
                    road::clickInto(form, QStringLiteral("Rmtp konto nr"));
                    road::type(QStringLiteral("1020"));
                    // No bank of the register has the IBAN's bank code.
                    boxes.answer(QStringLiteral("OK"));
                    road::click(form, QStringLiteral("OK"));
                    road::settle(50);
                    boxes.handle([&](QWidget &banks) {
                        QTimer::singleShot(0, &banks, [&] {
                            boxes.handle([](QWidget &bank) {
                                road::clickInto(bank, QStringLiteral("Panga nimi"));
                                road::type(QStringLiteral("Vayb Bank"));
                                road::clickInto(bank, QStringLiteral("SWIFT/BIC"));
                                road::type(QStringLiteral("VAYBNL2A"));
                                road::clickInto(bank, QStringLiteral("Riik"));
                                road::type(QStringLiteral("NL"));
                                road::click(bank, QStringLiteral("OK"));
                            });
                            road::click(banks, QStringLiteral("Lisa"));
                            road::settle(50);
                            road::click(banks, QStringLiteral("OK"));
                        });
                    });
                    road::clickInto(form, QStringLiteral("Panga nimi"));
                    road::press(Qt::Key_Down, Qt::AltModifier);
                    road::settle(50);
                    road::click(form, QStringLiteral("OK"));
                });
            });
            road::click(list, QStringLiteral("Lisa"));
            road::settle(100);
            list.close();
        });
    });
    rastel.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Oma pangakontod") });
    road::settle(100);
    EXPECT_TRUE(addShown);
    EXPECT_EQ(boxes.pending(), 0) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(boxes.seenTexts().contains(
        QStringLiteral("Viga: Pank on valimata: vali pank välja \"Panga nimi\" nupust.")))
        << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rastel.companyRows(QStringLiteral(
                  "SELECT A.IBAN_IMP, A.VAL_KOOD, A.PK_LIIK_KOOD, A.KONTO_NR, P.BIC FROM PANGAKONTOD A "
                  "JOIN PANGAD P ON P.PANK_ID = A.PANK_ID WHERE A.IBAN = 'NL26VAYB8060476890'")),
        (QList<QVariantList> { { QStringLiteral("NL26VAYB8060476890"), QStringLiteral("EUR"),
            QStringLiteral("ARV"), QStringLiteral("1020"), QStringLiteral("VAYBNL2A") } }));

    // Now the statement comes in, with the note the import asks for.
    QStringList partners;
    boxes.clearSeen();
    importStatement(
        rastel, file,
        [&] {
            boxes.handle([](QWidget &note) {
                road::type(QStringLiteral("Hollandi konto"));
                clickLater(note, QStringLiteral("OK"));
            });
        },
        &partners);
    EXPECT_EQ(boxes.pending(), 0) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(partners.contains(QStringLiteral("Amsterdam Handel BV")))
        << partners.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(rastel.companyRows(QStringLiteral(
                  "SELECT R.PARTNER, R.SUMMA, TRIM(R.TEH_LIIK_KOOD) FROM PVV_READ R WHERE R.OMA_PANGAKONTO = "
                  "'NL26VAYB8060476890'")),
        (QList<QVariantList> {
            { QStringLiteral("Amsterdam Handel BV"), 250.0, QStringLiteral("PANK_LAEK") } }));

    // The demo as it was, for the roads after this one.
    road::companySql(QStringLiteral("DELETE FROM PVV_PAIS WHERE OMA_PANGAKONTO = 'NL26VAYB8060476890'"));
    road::companySql(QStringLiteral("DELETE FROM PANGAKONTOD WHERE IBAN = 'NL26VAYB8060476890'"));
    road::companySql(QStringLiteral("DELETE FROM PANGAD WHERE BIC = 'VAYBNL2A'"));
}

// A bookkeeper without the company's administration rights sees the own
// accounts but cannot add or change them.
TEST(RastelRoad, TheOwnAccountsAreReadOnlyWithoutTheRights)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    QStringList buttons;
    QStringList accounts;
    rastel.boxes().handle([&](QWidget &list) {
        road::settle(50);
        for (const char *caption : { "Lisa", "Muuda", "Kustuta" })
            if (road::button(list, QLatin1String(caption))) buttons << QLatin1String(caption);
        if (QAbstractItemView *grid = road::firstView(list))
            accounts = road::column(*grid, QStringLiteral("IBAN"));
        list.close();
    });
    rastel.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Oma pangakontod") });
    EXPECT_TRUE(buttons.isEmpty()) << buttons.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(accounts.size(), 1);
}

} // namespace
