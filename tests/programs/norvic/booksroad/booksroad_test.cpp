// Two months of a trading company booked through the programs as a user
// books them, on the demo's company: warehouse documents in Norvic's
// windows, pay months in Sindor, assets in Amblet, imports in Rastel. The
// books' identities are taken before and after; the road must move both
// sides of every identity by the same amount, so that whatever the demo
// carried in, nothing the programs posted leaves the books disagreeing.

#include "payroll/maksmine/tuletamaksmised.h"
#include "platform/db/connection.h"
#include "programs/amblet/mainwin/fmainpv.h"
#include "programs/tolvar-admin/admin.h"
#include "tests/programs/norvic/roads/costroad.h"
#include "tests/programs/norvic/roads/ldokroad.h"
#include "tests/programs/norvic/roads/rdokroad.h"
#include "tests/programs/sindor/roads/sindorroads.h"
#include "tests/support/books/booksagree.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"
#include "warehouse/documents/koondarve.h"
#include "warehouse/documents/ldokwindow.h"
#include "warehouse/stockcount/invaktwindow.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <iterator>

namespace booksroad
{
namespace
{

// The road's two months: December, whose books the demo leaves in
// mid-month, and January. The demo's open year-end count, which the road
// confirms, is of the end of 2027.
const QList<QDate> kMonthEnds { QDate(2026, 12, 31), QDate(2027, 1, 31), QDate(2027, 12, 31) };

std::unique_ptr<db::Database> booksConnect(const QString &file)
{
    auto d = std::make_unique<db::Database>();
    admin::setupConnection(*d, road::Demo::get().dir() + QLatin1Char('/') + file,
        admin::Login { QStringLiteral("RAAMATUPIDAJA"), QString(), QStringLiteral("ACCOUNTANT") });
    d->Connect();
    return d;
}

QList<booksagree::Identity> identitiesNow()
{
    auto company = booksConnect(QStringLiteral("DEMO1.fdb"));
    auto common = booksConnect(QStringLiteral("tolvar.fdb"));
    return booksagree::BooksAgree(*company, *common, kMonthEnds);
}

QString keyOf(const booksagree::Identity &i)
{
    return i.family + QLatin1Char('\n') + i.subject;
}

// What the road moved an identity by on each side, against the same identity
// before it (an identity the road brought stood at nothing).
booksagree::Identity movedBy(
    const booksagree::Identity &after, const QMap<QString, booksagree::Identity> &before)
{
    booksagree::Identity moved = after;
    const auto was = before.constFind(keyOf(after));
    if (was != before.cend()) {
        moved.left -= was->left;
        moved.right -= was->right;
    }
    return moved;
}

// --- Norvic ---------------------------------------------------------------

// The stocked articles of the road, as another user entered them.
const QString kGoods = QStringLiteral("RAAMAT-1");
const QString kOther = QStringLiteral("RAAMAT-2");
const QString kSupplier = QStringLiteral("1013");
const QString kCustomer = QStringLiteral("1002");
const char kCountName[] = "Põhilao aastalõpu inventuur";
const QString kNoteCustomer = QStringLiteral("1004");
const QString kNoteCustomerName = QString::fromUtf8("Vooremaa Mööbel OÜ");

// The document confirmed with "Sobib" and left; its head id, 0 when it did
// not become valid.
int confirm(TfmLDokMDI &window)
{
    road::click(window, QStringLiteral("Sobib"));
    road::settle(20);
    const int id = window.DocState() == 0 ? window.HeadId() : 0;
    if (window.FrameWindow()) window.FrameWindow()->close();
    road::settle(20);
    return id;
}

qint64 cents(double euros)
{
    return qRound64(euros * 100);
}

// What a return derived from a sale must give back, against what it gave:
// the billed price after the discount and the cost the goods left at, for
// the quantity returned.
void returnIdentities(road::Norvic &norvic, int sale, int back, QList<booksagree::Identity> &own)
{
    const auto sold = norvic.companyRows(QStringLiteral(
        "SELECT H.KOIK_KOKKU / R.KOGUS, R.SOETUS_VALJA / R.KOGUS FROM L_DOK_HEAD H JOIN L_DOK_READ R ON "
        "R.L_DOK_HEAD_ID = H.L_DOK_HEAD_ID WHERE H.L_DOK_HEAD_ID = %1")
                                             .arg(sale));
    const auto returned = norvic.companyRows(QStringLiteral(
        "SELECT H.KOIK_KOKKU, SUM(R.KOGUS), SUM(COALESCE(R.SOETUS_SISSE, 0) * R.KOGUS) FROM L_DOK_HEAD H "
        "JOIN L_DOK_READ R ON R.L_DOK_HEAD_ID = H.L_DOK_HEAD_ID WHERE H.L_DOK_HEAD_ID = %1 GROUP BY 1")
                                                 .arg(back));
    ASSERT_EQ(sold.size(), 1);
    ASSERT_EQ(returned.size(), 1);
    const double quantity = returned[0][1].toDouble();
    const QString subject = QStringLiteral("document %1 of %2").arg(back).arg(sale);
    own.append({ QStringLiteral("a derived return credits what the sale billed"), subject,
        cents(returned[0][0].toDouble()), cents(sold[0][0].toDouble() * quantity), QString() });
    own.append({ QStringLiteral("returned goods come back at the cost they left at"), subject,
        cents(returned[0][2].toDouble()), cents(sold[0][1].toDouble() * quantity), QString() });
}

void bookWarehouse(QList<booksagree::Identity> &own)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    costroad::newArticle(kGoods);
    costroad::newArticle(kOther);

    // Bought from the supplier at two prices.
    TfmLDokMDI *buy
        = costroad::typeDocument(norvic, QStringLiteral("Ost"), QStringLiteral("Ost"), { kSupplier, {} },
            { { kGoods, QStringLiteral("20"), QStringLiteral("10") },
                { kOther, QStringLiteral("10"), QStringLiteral("5") } });
    ASSERT_TRUE(buy) << costroad::seen(norvic).toStdString();
    ASSERT_GT(confirm(*buy), 0) << costroad::seen(norvic).toStdString();

    // Sold with a tenth off the row.
    TfmLDokMDI *sale = costroad::typeDocument(norvic, QString::fromUtf8("Müük"), QString::fromUtf8("Müük"),
        { kCustomer, {} }, { { kGoods, QStringLiteral("5"), QStringLiteral("20") } });
    ASSERT_TRUE(sale) << costroad::seen(norvic).toStdString();
    road::typeCell(*sale->grRead, 0, ldokroad::columnCaption(*sale->grRead, "SOODUSTUS"),
        QStringLiteral("10"), Qt::Key_Return);
    road::settle(20);
    road::click(*sale, QStringLiteral("Sobib"));
    road::settle(20);
    ASSERT_EQ(sale->DocState(), 0) << costroad::seen(norvic).toStdString();

    // Two of them come back, on a return derived from the sale.
    road::windowMenu(*sale,
        { QStringLiteral("Dokument"), QStringLiteral("Tuleta"), QStringLiteral("Laodokument"),
            QString::fromUtf8("Müük"), QString::fromUtf8("Müügi tagastus") });
    road::settle(50);
    auto *back = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
    ASSERT_TRUE(back && back != sale) << costroad::seen(norvic).toStdString();
    road::typeCell(*back->grRead, 0, ldokroad::columnCaption(*back->grRead, "KOGUS"), QStringLiteral("2"),
        Qt::Key_Return);
    road::settle(20);
    const int backId = confirm(*back);
    ASSERT_GT(backId, 0) << costroad::seen(norvic).toStdString();
    returnIdentities(norvic, sale->HeadId(), backId, own);
    if (sale->FrameWindow()) sale->FrameWindow()->close();
    road::settle(20);

    // Two of the other goods go back to the supplier.
    TfmLDokMDI *ret = costroad::typeDocument(norvic, QStringLiteral("Ost"), QStringLiteral("Ostu tagastus"),
        { kSupplier, {} }, { { kOther, QStringLiteral("2"), QStringLiteral("5") } });
    ASSERT_TRUE(ret) << costroad::seen(norvic).toStdString();
    ASSERT_GT(confirm(*ret), 0) << costroad::seen(norvic).toStdString();

    // Goods delivered on a note, billed by the consolidated invoice that
    // gathers the customer's notes.
    TfmLDokMDI *note = costroad::typeDocument(norvic, QString::fromUtf8("Müük"), QStringLiteral("Saateleht"),
        { kNoteCustomer, {} }, { { kGoods, QStringLiteral("3"), QStringLiteral("20") } });
    ASSERT_TRUE(note) << costroad::seen(norvic).toStdString();
    ASSERT_GT(confirm(*note), 0) << costroad::seen(norvic).toStdString();
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Koondarvete koostamine") });
    road::settle(50);
    auto *gather = qobject_cast<TfmKoondArveteKoostamine *>(norvic.activeWindow());
    ASSERT_NE(gather, nullptr);
    road::click(*gather, QStringLiteral("Otsi"));
    road::settle(50);
    ASSERT_TRUE(road::standOnText(*gather->DBGrid1, kNoteCustomerName));
    norvic.boxes().answer(QStringLiteral("OK"), [](QWidget &dialog) {
        road::clickInto(dialog, QStringLiteral("Arve kuupäev"));
        road::type(QStringLiteral("31.12.2026"));
        for (QCheckBox *box : dialog.findChildren<QCheckBox *>())
            if (box->text().startsWith(QStringLiteral("Kinnita")) && !box->isChecked()) box->click();
    });
    norvic.boxes().answer(QStringLiteral("OK"));
    road::click(*gather, QString::fromUtf8("Arve ühele"));
    road::settle(100);
    road::waitFor([&] { return gather->isEnabled(); });
    gather->FrameWindow()->close();
    road::settle(20);

    // The year-end count of the main warehouse: every row counted as the
    // books have it but the last, of which one more is found.
    norvic.boxes().answer(QStringLiteral("Ava"), [](QWidget &finder) {
        QAbstractItemView *grid = road::firstView(finder);
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(road::standOn(*grid, QStringLiteral("Inv.nimi"), QString::fromUtf8(kCountName)));
    });
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Inventuurid"), QStringLiteral("Ava") });
    road::settle(100);
    auto *count = qobject_cast<TfmInvAktMDIEsimene *>(norvic.activeWindow());
    ASSERT_NE(count, nullptr) << costroad::seen(norvic).toStdString();
    QAbstractItemView &counted = *count->ReadDBGrid;
    const QStringList book = road::column(counted, QStringLiteral("Arvut.kogus"));
    ASSERT_FALSE(book.isEmpty());
    for (int r = 0; r < book.size(); ++r) {
        const double found = road::shownAmount(book[r]) + (r == book.size() - 1 ? 1 : 0);
        road::typeCell(counted, r, QStringLiteral("Loet.kogus"), QString::number(found, 'f', 0));
        road::settle(20);
    }
    norvic.boxes().answer(QStringLiteral("OK"));
    road::click(*count, count->btKinnitaTeeLaoDok->text().remove(QLatin1Char('&')));
    road::settle(100);
    ASSERT_EQ(count->InvAktData->quInvPais.FieldByName(QStringLiteral("KINNITATUD"))->AsInteger(), 1)
        << costroad::seen(norvic).toStdString();
    if (count->FrameWindow()) count->FrameWindow()->close();
    road::settle(20);

    // A customer pays cash at the shop's desk.
    TfmRDokMDI *cash = rdokroad::newReceipt(norvic);
    ASSERT_TRUE(cash) << costroad::seen(norvic).toStdString();
    rdokroad::typeInto(*cash, QStringLiteral("Partner"), kCustomer);
    norvic.boxes().answer(QStringLiteral("OK"));
    road::clickInto(*cash, QStringLiteral("Sihtkassa"));
    road::press(Qt::Key_O, Qt::AltModifier);
    road::settle(20);
    rdokroad::typeInto(*cash, QStringLiteral("Summa"), QStringLiteral("62,00"));
    road::click(*cash, QStringLiteral("Sobib"));
    road::settle(20);
    ASSERT_EQ(cash->DocState(), 0) << costroad::seen(norvic).toStdString();
}

// --- Sindor ---------------------------------------------------------------

int sindorNumber(road::Sindor &sindor, const QString &sql)
{
    return sindor.companyRows(sql).value(0).value(0).toInt();
}

// A pay month as the bookkeeper runs it: the cards computed and all of them
// confirmed, every unpaid sum made into the persons' orders, the orders
// marked paid from the demo's own account and confirmed.
void payMonth(road::Sindor &sindor, const QDate &first, const QDate &payDay)
{
    const QDate last = first.addMonths(1).addDays(-1);
    const auto text = [](const QDate &d) { return d.toString(QStringLiteral("dd.MM.yyyy")); };
    const int period = sindorNumber(sindor,
        QStringLiteral("SELECT P_PER_ID FROM PALGA_PERIOODID WHERE P_PER_ALGUS = '%1'")
            .arg(first.toString(Qt::ISODate)));
    ASSERT_GT(period, 0) << text(first).toStdString();
    const QString cards
        = QStringLiteral("FROM PALGA_AK_HEAD H WHERE H.P_PER_ID = %1 AND H.STATE = 0").arg(period);

    sindor.boxes().answer(QStringLiteral("OK"),
        sindorroad::thenRunsSummary(
            sindor, sindorroad::choosePeriod(sindor, text(first) + QLatin1Char('-') + text(last))));
    sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Palgaperioodid"),
        QStringLiteral("Arvuta perioodi arvestuskaardid") });
    ASSERT_EQ(sindor.boxes().pending(), 0) << sindorroad::seen(sindor).toStdString();
    ASSERT_GT(sindorNumber(sindor, QStringLiteral("SELECT COUNT(*) ") + cards), 0)
        << sindorroad::seen(sindor).toStdString();
    sindor.boxes().answer(QStringLiteral("OK")); // choose the cards by the filter
    sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Palgaperioodid"),
        QStringLiteral("Kinnita palga arvestuskaardid") });
    QWidget *cardList = sindor.activeWindow();
    ASSERT_TRUE(cardList);
    road::clickInto(*cardList, QStringLiteral("Periood"));
    road::type(QString::number(period));
    road::click(*cardList, QStringLiteral("Otsi"));
    road::click(*cardList, QStringLiteral("Kinnita kõik"));
    ASSERT_EQ(sindorNumber(sindor,
                  QStringLiteral("SELECT COUNT(*) ") + cards + QStringLiteral(" AND H.KINNITATUD IS NULL")),
        0)
        << sindorroad::seen(sindor).toStdString();
    road::closeWindow(*cardList);

    sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Tasude väljamaksmine"),
        QStringLiteral("Koosta palgaorderid") });
    QWidget *making = sindor.activeWindow();
    ASSERT_TRUE(making);
    QAbstractItemView *lines = road::firstView(*making);
    ASSERT_TRUE(lines);
    const int total = int(road::column(*lines, QStringLiteral("Isik")).indexOf(QStringLiteral("KOKKU:")));
    ASSERT_GE(total, 0) << road::column(*lines, QStringLiteral("Isik")).join('|').toStdString();
    road::typeCell(*lines, total, QStringLiteral("Maksame"), QStringLiteral("kõik"));
    sindor.boxes().answer(QStringLiteral("OK"), [&](QWidget &dialog) {
        auto *pay = dialog.findChild<QLineEdit *>(QStringLiteral("edMAKSE_KUUP"));
        auto *doc = dialog.findChild<QLineEdit *>(QStringLiteral("edDOK_KUUP"));
        ASSERT_TRUE(pay && doc);
        doc->setText(text(last));
        pay->setText(text(payDay));
    });
    sindor.boxes().answer(QStringLiteral("OK"));
    road::click(*making, QStringLiteral("Koosta"));
    ASSERT_EQ(sindor.boxes().pending(), 0) << sindorroad::seen(sindor).toStdString();
    road::closeWindow(*making);

    sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Tasude väljamaksmine"),
        QStringLiteral("Palgaorderite väljamaksmine") });
    auto *window = qobject_cast<TfmTuletaMaksmised *>(sindor.activeWindow());
    ASSERT_TRUE(window);
    road::click(*window, QStringLiteral("Näita valitud panga/kassa kaupa"));
    road::click(*window, QStringLiteral("Määra"));
    QWidget *sums = window->findChild<QWidget *>(QStringLiteral("panKokkuNupud"));
    ASSERT_TRUE(sums);
    sindor.boxes().answer(QStringLiteral("OK"));
    road::click(*sums, QStringLiteral("Makstud"));
    ASSERT_TRUE(window->btKinnita->isEnabled()) << sindorroad::seen(sindor).toStdString();
    road::click(*window, QStringLiteral("Kinnita"));
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindorroad::seen(sindor).toStdString();
    road::closeWindow(*window);
    EXPECT_EQ(
        sindorNumber(sindor,
            QStringLiteral("SELECT COUNT(*) FROM PALGAORDERI_HEAD O WHERE O.P_PER_ID = %1 AND O.STATE = 0 "
                           "AND O.KINNITATUD IS NULL")
                .arg(period)),
        0)
        << sindorroad::seen(sindor).toStdString();
}

void bookPay()
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    // The hourly workers have no hours entered for the road's months: the
    // program asks whether to stop computing (no), and the card list tells
    // what it confirmed, their empty cards without an entry.
    sindor.boxes().whenever(QStringLiteral("Kinnita"), QStringLiteral("Ei"));
    sindor.boxes().whenever(QStringLiteral("Palga arvestuskaardid"), QStringLiteral("OK"));
    ASSERT_NO_FATAL_FAILURE(payMonth(sindor, QDate(2026, 12, 1), QDate(2027, 1, 7)));
    // January's period, as the program proposes it after December's.
    sindor.boxes().answer(QStringLiteral("OK"));
    sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Palgaperioodid"),
        QStringLiteral("Uus palgaperiood") });
    ASSERT_EQ(sindor.boxes().pending(), 0) << sindorroad::seen(sindor).toStdString();
    // January ends no quarter and pays no bonus: the monthly paid earn their
    // salary by the working time entered for them, the month's norm of 20
    // working days (New Year's Day a holiday).
    road::companySql(QStringLiteral(
        "INSERT INTO TOOAEG_KOKKU (I_K_ID, P_PER_ID, TA_KOKKU_TUNDE, TG_NORM_TUNDE, TA_KASITSI_OK) "
        "SELECT DISTINCT I.I_K_ID, P.P_PER_ID, 160, 160, 1 FROM ISIKU_PALGAPAKETT I, PALGA_PERIOODID P "
        "WHERE I.PALGA_PAKETID_ID = 1 AND P.P_PER_ALGUS = '2027-01-01'"));
    ASSERT_NO_FATAL_FAILURE(payMonth(sindor, QDate(2027, 1, 1), QDate(2027, 1, 31)));
}

// --- Amblet ---------------------------------------------------------------

QWidget *frontOf(road::Amblet &amblet)
{
    QMdiSubWindow *sub = amblet.main().MdiArea->activeSubWindow();
    return sub ? sub->widget() : nullptr;
}

// The field a label names, its old text selected away, typed and left.
void fill(QWidget &window, const QString &label, const QString &text)
{
    road::clickInto(window, label);
    if (auto *edit = qobject_cast<QLineEdit *>(road::focused())) edit->selectAll();
    road::type(text);
    road::press(Qt::Key_Tab);
}

int ambletNumber(road::Amblet &amblet, const QString &sql)
{
    return amblet.companyRows(sql).value(0).value(0).toInt();
}

void bookAssets()
{
    road::Amblet amblet;
    amblet.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    // The new asset's component has no sub-account of its own: the
    // bookkeeper leaves it so when asked.
    amblet.boxes().whenever(QStringLiteral("Hoiatus"), QStringLiteral("Jah"));
    amblet.boxes().whenever(QStringLiteral("Amortisatsiooni arvutus"), QStringLiteral("Jah"));

    // A machine bought from its seller on the purchase contract that names
    // the seller's invoice, as another user entered it; the acquisition is
    // posted as it is saved, owing the seller on that invoice.
    road::companySql(QString::fromUtf8(
        "INSERT INTO LEPING (LEPING_ID, NIMI, PART_ID, OSTU_VIIDE, SOLMITUD) SELECT NEXT VALUE FOR "
        "LEPING_ID_GEN, 'Pakkimisliini ost', PART_ID, 'NM-2612-07', '2026-12-10' FROM PARTNER WHERE NIMI = "
        "'Narva Metallitööd'"));
    const int contract = ambletNumber(
        amblet, QStringLiteral("SELECT LEPING_ID FROM LEPING WHERE NIMI = 'Pakkimisliini ost'"));
    ASSERT_GT(contract, 0);
    amblet.boxes().answer(QStringLiteral("OK")); // the acquisition's transaction kind
    amblet.menu({ QString::fromUtf8("Põhivarad"), QString::fromUtf8("Uue põhivara arvelevõtt") });
    QWidget *act = frontOf(amblet);
    ASSERT_TRUE(act) << amblet.boxes().seenTexts().join('\n').toStdString();
    fill(*act, QString::fromUtf8("Põhivara nimi"), QStringLiteral("Pakkimisliin"));
    amblet.boxes().answer(QStringLiteral("OK"));
    fill(*act, QString::fromUtf8("Põhivara grupp"), QStringLiteral("MASINAD"));
    amblet.boxes().answer(QStringLiteral("OK"));
    fill(*act, QStringLiteral("Leping"), QString::number(contract));
    fill(*act, QStringLiteral("Akti selgitus"), QStringLiteral("Pakkimisliini soetus"));
    road::click(*act, QStringLiteral("Lisa rida"));
    fill(*act, QStringLiteral("Soetusmaksumus"), QStringLiteral("2400"));
    road::click(*act, QStringLiteral("Salvesta"));
    road::settle(100);
    ASSERT_GT(
        ambletNumber(amblet,
            QStringLiteral("SELECT MAX(H.KANDE_HEAD_ID) FROM PV_AKT_HEAD H JOIN POHIVARA P ON P.PV_ID = "
                           "H.PV_ID WHERE P.PV_NIMI = 'Pakkimisliin'")),
        0)
        << amblet.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(
        ambletNumber(amblet, QStringLiteral("SELECT LEPING_ID FROM POHIVARA WHERE PV_NIMI = 'Pakkimisliin'")),
        contract);

    // The laptops written off in mid-January, their depreciation first
    // brought up to that day.
    QWidget *card = amblet.openAssetCard(QString::fromUtf8("sülearv"), QString::fromUtf8("Sülearvutid"));
    ASSERT_TRUE(card) << amblet.boxes().seenTexts().join('\n').toStdString();
    amblet.boxes().handle([](QWidget &dialog) {
        road::clickInto(dialog, QString::fromUtf8("Akti kuupäev"));
        road::type(QStringLiteral("15.01.2027"));
        auto *amort = dialog.findChild<QCheckBox *>(QStringLiteral("cbArvutaAmordid"));
        if (amort && !amort->isChecked()) amort->click();
        road::click(dialog, QStringLiteral("OK"));
    });
    amblet.boxes().answer(QStringLiteral("OK")); // the write-off's transaction kind
    road::click(*card, QStringLiteral("Arvelt maha"));
    road::settle(100);
    QWidget *writeOff = amblet.activeWindow();
    ASSERT_TRUE(writeOff && writeOff != card) << amblet.boxes().seenTexts().join('\n').toStdString();
    road::click(*writeOff, QStringLiteral("Salvesta"));
    road::settle(100);
    ASSERT_GT(
        ambletNumber(amblet,
            QStringLiteral("SELECT MAX(H.KANDE_HEAD_ID) FROM PV_AKT_HEAD H JOIN POHIVARA P ON P.PV_ID = "
                           "H.PV_ID WHERE P.PV_NIMI = 'Sülearvutid' AND H.PV_AKTI_LIIK = 3 AND H.DELETED "
                           "IS NULL")),
        0)
        << amblet.boxes().seenTexts().join('\n').toStdString();

    // A compressor the company had before, imported from the register's
    // file with what it had depreciated by the end of November.
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString register_ = files.filePath(QStringLiteral("register.csv"));
    {
        QFile out(register_);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(
            QString::fromUtf8("Põhivara grupp;Põhivara nimi;Soetusmaksumus;Amordimäär;Esmane arvelevõtt;"
                              "jääkväärtus;Müügiaeg;Allkonto nr\n"
                              "MASINAD;Kompressor;5000,00;20;01.12.2024;3000,00;;\n")
                .toUtf8());
    }
    amblet.boxes().handle([&](QWidget &dialog) {
        dialog.findChild<QLineEdit *>(QStringLiteral("edFail"))->setText(register_);
        // An asset the company held before comes over with its
        // depreciation, by the transition kind.
        auto *kind = dialog.findChild<QComboBox *>(QStringLiteral("cbTehLiik"));
        ASSERT_GE(kind->findData(QStringLiteral("PVULEK")), 0);
        kind->setCurrentIndex(kind->findData(QStringLiteral("PVULEK")));
        dialog.findChild<QLineEdit *>(QStringLiteral("edKuupaev"))->setText(QStringLiteral("30.11.2026"));
        QTimer::singleShot(0, &dialog, [&dialog] {
            road::click(dialog, QStringLiteral("Impordi"));
            road::settle(100);
            QTimer::singleShot(0, &dialog, [&dialog] { road::click(dialog, QStringLiteral("Sulge")); });
        });
    });
    amblet.boxes().answer(QStringLiteral("OK")); // how many were imported
    amblet.menu({ QString::fromUtf8("Süsteem"), QString::fromUtf8("Põhivarade import TXT-failist") });
    road::settle(200);
    ASSERT_GT(
        ambletNumber(amblet,
            QStringLiteral("SELECT MAX(H.KANDE_HEAD_ID) FROM PV_AKT_HEAD H JOIN POHIVARA P ON P.PV_ID = "
                           "H.PV_ID WHERE P.PV_NIMI = 'Kompressor'")),
        0)
        << amblet.boxes().seenTexts().join('\n').toStdString();

    // The month's depreciation of every asset up to the end of January.
    amblet.boxes().handle([](QWidget &dialog) {
        road::clickInto(dialog, QStringLiteral("Arvuta kuni kuupäevani"));
        road::press(Qt::Key_A, Qt::ControlModifier);
        road::type(QStringLiteral("31.01.2027"));
        road::click(dialog, QStringLiteral("OK"));
    });
    amblet.boxes().handle([](QWidget &window) { road::click(window, QStringLiteral("Sulge")); });
    amblet.menu({ QString::fromUtf8("Põhivarad"), QStringLiteral("Arvuta amortisatsioon") });
    road::settle(100);
    EXPECT_EQ(amblet.boxes().pending(), 0) << amblet.boxes().seenTexts().join('\n').toStdString();
}

// --- Rastel ---------------------------------------------------------------

// A click once the answer to the window is over, so that the windows it
// opens are answered in their turn.
void clickLater(QWidget &window, const QString &caption)
{
    QTimer::singleShot(0, &window, [&window, caption] { road::click(window, caption); });
}

// The bank's statement beside the demo imported through the statement table
// and posted with "Tee kanded", no entry shown.
void bookStatement()
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const QString statement = road::Demo::get().dir() + QStringLiteral("/pangavaljavote.xml");
    road::Boxes &boxes = rastel.boxes();
    boxes.handle([&](QWidget &table) {
        QTimer::singleShot(0, &table, [&] {
            boxes.handle([](QWidget &list) { clickLater(list, QStringLiteral("OK")); });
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
    EXPECT_EQ(rastel
                  .companyRows(QStringLiteral("SELECT COUNT(*) FROM PVV_READ WHERE KANDE_NR IS NULL OR "
                                              "KANDE_NR = 0"))
                  .value(0)
                  .value(0)
                  .toInt(),
        0)
        << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
}

// A new seller's e-invoice from the demo's folder, posted on its own: the
// seller added as a partner in the partner choice, the entry seen and
// accepted.
void bookEInvoice()
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    road::Boxes &boxes = rastel.boxes();
    rastel.menu({ QStringLiteral("Kanded"), QStringLiteral("Impordid"), QStringLiteral("E-arvete import") });
    QWidget *list = rastel.activeWindow();
    ASSERT_TRUE(list);
    const QString folder = road::Demo::get().dir() + QStringLiteral("/e-arved");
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
    QAbstractItemView &grid = *road::views(*list).first();
    const int row = int(road::column(grid, QStringLiteral("ArveNr")).indexOf(QStringLiteral("PK-118")));
    ASSERT_GE(row, 0) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    const QModelIndex cell = grid.model()->index(row, 0);
    grid.scrollTo(cell);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.visualRect(cell).center());
    road::settle(20);
    boxes.answer(QStringLiteral("Jah"));
    boxes.handle([&](QWidget &partners) {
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
    QWidget *entry = rastel.activeWindow();
    ASSERT_TRUE(entry);
    road::click(*entry, QStringLiteral("Sobib"));
    road::settle(100);
    rastel.closeWindow(*entry);
    ASSERT_TRUE(road::waitFor([&] { return list->isEnabled(); }, 5000));
    EXPECT_EQ(boxes.pending(), 0) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
}

} // namespace

TEST(BooksRoad, TwoMonthsBookedThroughTheProgramsKeepTheBooksAgreeing)
{
    QMap<QString, booksagree::Identity> before;
    for (const booksagree::Identity &i : identitiesNow())
        before.insert(keyOf(i), i);
    ASSERT_FALSE(before.isEmpty());

    // Rastel's imports first: the warehouse program, once started in the
    // process, takes the e-invoices that make warehouse documents.
    bookStatement();
    if (HasFatalFailure()) return;
    bookEInvoice();
    if (HasFatalFailure()) return;
    QList<booksagree::Identity> own;
    bookWarehouse(own);
    if (HasFatalFailure()) return;
    bookPay();
    if (HasFatalFailure()) return;
    bookAssets();
    if (HasFatalFailure()) return;

    const QList<booksagree::Identity> after = identitiesNow() + own;
    QStringList failing;
    for (const booksagree::Identity &a : after) {
        const booksagree::Identity moved = movedBy(a, before);
        if (moved.holds()) continue;
        failing << moved.text() + QStringLiteral(" (now ") + QString::number(a.left) + QStringLiteral(" / ")
                + QString::number(a.right) + QLatin1Char(')');
    }
    EXPECT_TRUE(failing.isEmpty()) << failing.join(QLatin1Char('\n')).toStdString();
}

} // namespace booksroad
