// The till in Norvic on the demo company: the card terminal and the receipt
// printer set up in the preferences, a sales invoice on the card term paid
// at the terminal when it is confirmed, a refused card that stops the
// confirmation, the payment reversed before the invoice is changed, and an
// ID card read into the partner list. The terminal is the stand-in on
// 127.0.0.1; the receipt printer's port is a plain file.

#include "tests/programs/norvic/roads/ldokroad.h"
#include "tests/programs/norvic/roads/preferencesroad.h"
#include "tests/support/posxml/posxmlstandin.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"
#include "warehouse/channels/cardterminal/kaardimakse.h"
#include "warehouse/channels/textreport/txprnstup.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/documents/ldokwindow.h"

#include "common/shell/dblookupcombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMutex>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <atomic>

namespace norvicroad::cardroad
{
namespace
{

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

QString seen(road::Norvic &norvic)
{
    return norvic.boxes().seenTexts().join(QLatin1Char('\n'));
}

// The receipts as the terminal writes them, with letters the till's code
// page (Windows-1257) has its own bytes for.
const char kCustomerReceipt[] = "KLIENDI TŠEKK\r\nAitäh!";
const char kMerchantReceipt[] = "KAUPMEHE TŠEKK";

// What the stand-in answers: a card read, then the payment of the amount
// asked for (or its refusal), the reversal of a payment, the status, an ID
// card. It runs in the stand-in's thread.
class TTill
{
public:
    TTill()
    {
        terminal.fallback
            = [this](const QString &operation, const QByteArray &body) { return answer(operation, body); };
    }

    posxmlstandin::TPosXMLStandIn terminal;
    std::atomic<int> refuseWith { 0 }; // the next payment's ReturnCode; 0 approves
    std::atomic<int> nextStan { 4711 };

private:
    static posxmlstandin::TReply message(const QString &name, const QString &children)
    {
        return { { posxmlstandin::HttpMessage(posxmlstandin::PosXMLMessage(name, children)) } };
    }
    static qint64 valueOf(const QByteArray &body, const char *element)
    {
        const QRegularExpression re(QStringLiteral("<%1>(\\d+)</%1>").arg(QLatin1String(element)));
        return re.match(QString::fromUtf8(body)).captured(1).toLongLong();
    }

    // The terminal takes its time, as a card reader does: each showing of
    // the card dialog is there for the user to see.
    posxmlstandin::TReply answer(const QString &operation, const QByteArray &body)
    {
        posxmlstandin::TReply reply = immediate(operation, body);
        if (!reply.silent) {
            reply.pieces.prepend(QByteArray());
            reply.pauseMs = 300;
        }
        return reply;
    }

    posxmlstandin::TReply immediate(const QString &operation, const QByteArray &body)
    {
        posxmlstandin::TTransactionAnswer a;
        a.custReceipt = utf8(kCustomerReceipt);
        a.merchReceipt = utf8(kMerchantReceipt);
        if (operation == QLatin1String("GetTerminalStatusRequest"))
            return message(QStringLiteral("GetTerminalStatusResponse"),
                QStringLiteral("<ReturnCode>0</ReturnCode><TerminalStatus>Ready</TerminalStatus>"));
        if (operation == QLatin1String("ReadCardRequest"))
            return message(QStringLiteral("ReadCardResponse"),
                QStringLiteral("<ReturnCode>0</ReturnCode><Card><CardSource>1</CardSource>"
                               "<ServiceCode>201</ServiceCode></Card>"));
        if (operation == QLatin1String("TransactionRequest")) {
            a.amount = valueOf(body, "Amount");
            a.returnCode = refuseWith.exchange(0);
            if (a.returnCode != 0) {
                a.reason = QStringLiteral("Kaart on suletud");
                a.custReceipt = QStringLiteral("TEHING KATKES");
            } else {
                a.stan = nextStan++;
            }
            return { { posxmlstandin::TransactionAnswer(a) } };
        }
        if (operation == QLatin1String("ReverseTransactionRequest")) {
            a.name = QStringLiteral("ReverseTransactionResponse");
            a.amount = valueOf(body, "ReverseAmount");
            a.stan = int(valueOf(body, "TransactionSTAN"));
            a.dateTimeRev = QStringLiteral("05.03.2018 14:09:00");
            a.custReceipt = QStringLiteral("TAGASTUS");
            return { { posxmlstandin::TransactionAnswer(a) } };
        }
        if (operation == QLatin1String("ReadIDCardRequest"))
            return message(QStringLiteral("IDCardResponse"),
                QStringLiteral("<ReturnCode>0</ReturnCode><IDCard><IDCode>38001085718</IDCode>"
                               "<FirstName>JAAN</FirstName><Surname>TAMM</Surname></IDCard>"));
        posxmlstandin::TReply none;
        none.silent = true;
        return none;
    }
};

void setChecked(QWidget &window, const char *name, bool checked)
{
    auto *box = window.findChild<QCheckBox *>(QLatin1String(name));
    ASSERT_TRUE(box && box->isVisible()) << name;
    if (box->isChecked() != checked) road::click(window, box->text());
    EXPECT_EQ(box->isChecked(), checked) << name;
}

// The workstation's till as the installer sets it up: the terminal at the
// stand-in's address, its receipts on the receipt printer, whose setup
// dialog writes straight to the port file. Test shows the terminal's
// status. The settings outlive the road, so the guard takes the terminal
// away again.
struct TTillSetup {
    QString statusBox;
    QString setupTitle;
};

TTillSetup setUpTill(road::Norvic &norvic, TTill &till, const QString &port)
{
    TTillSetup setup;
    preferencesroad::inTerminalPreferences(norvic, [&](QWidget &preferences) {
        setChecked(preferences, "cbKaardiTerminalOlemas", true);
        auto *address = preferences.findChild<QLineEdit *>(QStringLiteral("edPosXMLURL"));
        ASSERT_TRUE(address);
        address->setText(till.terminal.address());
        // The till sells from the main warehouse.
        auto *warehouse = preferences.findChild<QLineEdit *>(QStringLiteral("edLadu"));
        ASSERT_TRUE(warehouse);
        warehouse->setText(QStringLiteral("1"));
        setChecked(preferences, "cbKaardiKviitungRullPrinteriga", true);

        norvic.boxes().handle([&](QWidget &dialog) {
            auto *printer = qobject_cast<TTXTPrnStup *>(&dialog);
            ASSERT_TRUE(printer);
            setup.setupTitle = dialog.windowTitle();
            printer->RadioGroup1Item1->click();
            printer->PortBox->setCurrentText(port);
            // A receipt roll of 42 characters.
            printer->ColsEdit->setText(QStringLiteral("42"));
            QTest::mouseClick(printer->BitBtn3, Qt::LeftButton);
        });
        road::click(preferences, utf8("Tšekiprinteri seaded..."));
        road::settle(20);

        norvic.boxes().answer(
            QStringLiteral("OK"), [&](QWidget &) { setup.statusBox = norvic.boxes().seen().last().text; });
        road::click(preferences, QStringLiteral("Test"));
        road::waitFor([&] { return norvic.boxes().pending() == 0; });
    });
    return setup;
}

void takeTillAway(road::Norvic &norvic)
{
    preferencesroad::inTerminalPreferences(norvic, [&](QWidget &preferences) {
        setChecked(preferences, "cbKaardiTerminalOlemas", false);
        setChecked(preferences, "cbKaardiKviitungRullPrinteriga", false);
        if (auto *warehouse = preferences.findChild<QLineEdit *>(QStringLiteral("edLadu")))
            warehouse->clear();
    });
}

// A head field's combo set to the item of the text, with the keys.
void chooseInCombo(
    TfmLDokMDI &window, TDBFieldLookupComboBox &combo, const QString &label, const QString &item)
{
    road::clickInto(window, label);
    road::press(Qt::Key_Escape);
    combo.showPopup();
    combo.hidePopup();
    const int at = combo.findText(item);
    ASSERT_GE(at, 0) << item.toStdString();
    while (combo.currentIndex() < at)
        road::press(Qt::Key_Down);
    while (combo.currentIndex() > at)
        road::press(Qt::Key_Up);
}

// A sales invoice to partner 1001 from the main warehouse on the card term,
// two beams; its total.
double writeCardSale(road::Norvic &norvic, TfmLDokMDI &window)
{
    road::clickInto(window, QStringLiteral("Partner"));
    road::type(QStringLiteral("1001"));
    road::press(Qt::Key_Tab);
    road::settle(20);
    EXPECT_EQ(ldokroad::headInt(window, "LAHTE_LADU"), 1) << seen(norvic).toStdString();
    chooseInCombo(
        window, *window.dbluMakseTingimus, QStringLiteral("Maksetingimus"), QStringLiteral("Kaardimakse"));
    QTableView &rows = *window.grRead;
    road::windowMenu(window, { QStringLiteral("Dokument"), QStringLiteral("Lisa rida") });
    road::typeCell(rows, 0, ldokroad::columnCaption(rows, "ART_ID"), QStringLiteral("PRUSS50"), Qt::Key_Tab);
    road::typeCell(rows, 0, ldokroad::columnCaption(rows, "KOGUS"), QStringLiteral("2"), Qt::Key_Return);
    road::settle(20);
    const auto *total = window.Desktop()->quLDokHead.FindField(QStringLiteral("KOIK_KOKKU_VAL"));
    return total ? total->AsFloat() : 0;
}

// One showing of the card dialog as the user sees it: its caption and its
// memo (as it was when the showing ended). With cancel the user presses
// "Katkesta [Esc]" once the terminal's error shows. The dialog's loop must
// go on, so nothing here waits.
struct TCardDialogSeen {
    QString caption;
    QString memo;
};

void watchCardDialog(road::Norvic &norvic, TCardDialogSeen &seenDialog, bool cancel = false)
{
    norvic.boxes().handle([&seenDialog, cancel](QWidget &box) {
        auto *dialog = qobject_cast<cardterminal::TfdlgKaardiMakse *>(&box);
        ASSERT_TRUE(dialog) << box.metaObject()->className();
        seenDialog.caption = dialog->windowTitle();
        seenDialog.memo = dialog->memInfo->toPlainText();
        auto *watch = new QObject(dialog);
        QObject::connect(dialog, &QDialog::finished, watch, [watch] { watch->deleteLater(); });
        QObject::connect(dialog->memInfo, &QPlainTextEdit::textChanged, watch, [&seenDialog, dialog, cancel] {
            seenDialog.memo = dialog->memInfo->toPlainText();
            if (cancel && seenDialog.memo.contains(QStringLiteral("Viga ")))
                QTimer::singleShot(0, dialog, [dialog] {
                    if (dialog->btCancelClose->isEnabled())
                        QTest::mouseClick(dialog->btCancelClose, Qt::LeftButton);
                });
        });
    });
}

QByteArray portBytes(const QString &port)
{
    QFile f(port);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

} // namespace

TEST(NorvicRoadCard, ASaleOnTheCardTermIsPaidAtTheTillRefusedCardsStopItAndAChangeReversesThePayment)
{
    testsupport::TempDir folder;
    const QString port = folder.filePath(QStringLiteral("kassaprinter"));
    {
        QFile f(port);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TTill till;
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const TTillSetup setup = setUpTill(norvic, till, port);
    struct TGuard {
        road::Norvic &norvic;
        ~TGuard() { takeTillAway(norvic); }
    } guard { norvic };
    EXPECT_TRUE(till.terminal.operations().contains(QStringLiteral("GetTerminalStatusRequest")))
        << till.terminal.operations().join(',').toStdString();
    EXPECT_TRUE(setup.statusBox.contains(QStringLiteral("GetTerminalStatusResponse")))
        << seen(norvic).toStdString();
    // The new address is the till's: the terminal is told its name.
    EXPECT_TRUE(till.terminal.waitForRequests(2));
    EXPECT_TRUE(till.terminal.operations().contains(QStringLiteral("SetParametersRequest")));

    // --- paid
    TfmLDokMDI *window = ldokroad::newSale(norvic);
    ASSERT_TRUE(window) << seen(norvic).toStdString();
    const double total = writeCardSale(norvic, *window);
    ASSERT_GT(total, 0);
    QToolButton &card = *window->btKaardiMakseInfo;
    EXPECT_FALSE(card.isVisibleTo(window));
    TCardDialogSeen reading, paying;
    watchCardDialog(norvic, reading);
    watchCardDialog(norvic, paying);
    road::click(*window, QStringLiteral("Sobib"));
    road::settle(20);
    ASSERT_EQ(window->DocState(), 0) << seen(norvic).toStdString();
    EXPECT_EQ(reading.caption, QStringLiteral("Kaardimakse: ootan kaarti"));
    EXPECT_EQ(paying.caption, QStringLiteral("Kaardimakse"));
    EXPECT_TRUE(paying.memo.contains(QStringLiteral("Kiipkaart"))) << paying.memo.toStdString();
    const int dokNr = ldokroad::headInt(*window, "DOK_NR");
    const QString paymentsSql
        = QStringLiteral("SELECT SUMMA, TRANSACTION_STAN, COALESCE(TYHIST_SUMMA, 0) FROM "
                         "L_MYYK_KAART WHERE DOK_NR = %1 AND DOK_TYYP_KOOD = '%2' ORDER BY "
                         "L_MYYK_KAART_ID")
              .arg(dokNr)
              .arg(ldokroad::headText(*window, "DOK_TYYP_KOOD"));
    auto payments = norvic.companyRows(paymentsSql);
    ASSERT_EQ(payments.size(), 1);
    EXPECT_NEAR(payments[0][0].toDouble(), total, 0.005);
    EXPECT_EQ(payments[0][1].toInt(), 4711);
    // The merchant's copy went first; the port holds the customer's, in the
    // till's code page (its line break as the answer's XML has it), the
    // printer's closing zero after it.
    EXPECT_EQ(portBytes(port), QByteArray("KLIENDI T\xD0\x45KK\nAit\xE4h!", 20) + QByteArray(1, '\0'));
    // The card button tells the paid sum in bold; its click offers the
    // list of the payments.
    EXPECT_TRUE(card.isVisibleTo(window));
    EXPECT_TRUE(card.font().bold());
    const QString paidText = card.toolTip();
    ASSERT_TRUE(paidText.startsWith(QStringLiteral("Kaardimakse summa "))) << paidText.toStdString();
    EXPECT_NEAR(ldokroad::amount(paidText.mid(18)), total, 0.005);
    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("OK"));
    QString listTitle;
    norvic.boxes().answer(QStringLiteral("Loobu"), [&](QWidget &list) { listTitle = list.windowTitle(); });
    card.click();
    road::settle(20);
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen(norvic).toStdString();
    ASSERT_FALSE(norvic.boxes().seen().isEmpty());
    QString question = norvic.boxes().seen()[0].text;
    question.remove(QLatin1Char('\r'));
    EXPECT_EQ(question, paidText + QStringLiteral("\n\nKas soovite vaatada detailset infot?"));
    EXPECT_EQ(listTitle, QStringLiteral("Kaardimakse info: ") + window->windowTitle());

    // --- refused: the confirmation stops with the terminal's words
    TfmLDokMDI *refused = ldokroad::newSale(norvic);
    ASSERT_TRUE(refused);
    ASSERT_GT(writeCardSale(norvic, *refused), 0);
    till.refuseWith = 1005;
    TCardDialogSeen refusedReading, refusedPaying;
    watchCardDialog(norvic, refusedReading);
    watchCardDialog(norvic, refusedPaying, true);
    QString stopped;
    norvic.boxes().answer(
        QStringLiteral("OK"), [&](QWidget &) { stopped = norvic.boxes().seen().last().text; });
    road::click(*refused, QStringLiteral("Sobib"));
    road::settle(20);
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen(norvic).toStdString();
    EXPECT_TRUE(refusedPaying.memo.contains(QStringLiteral("Viga 1005: Kaart on suletud")))
        << refusedPaying.memo.toStdString();
    EXPECT_EQ(stopped, QStringLiteral("Viga 1005: Kaart on suletud")) << seen(norvic).toStdString();
    EXPECT_EQ(refused->DocState(), 5);
    const int refusedId = refused->HeadId();
    EXPECT_EQ(norvic.companyRows(
                  QStringLiteral("SELECT STATE FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1").arg(refusedId)),
        (QList<QVariantList> { { 5 } }));
    EXPECT_EQ(norvic.companyRows(QStringLiteral("SELECT COUNT(*) FROM L_MYYK_KAART WHERE DOK_NR = %1 AND "
                                                "DOK_TYYP_KOOD = '%2'")
                                     .arg(ldokroad::headInt(*refused, "DOK_NR"))
                                     .arg(ldokroad::headText(*refused, "DOK_TYYP_KOOD"))),
        (QList<QVariantList> { { 0 } }));
    road::click(*refused, utf8("Tühista"));
    road::settle(50);

    // --- a change of the paid invoice offers to reverse the payment first
    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("Jah"));
    TCardDialogSeen reversing;
    watchCardDialog(norvic, reversing);
    road::click(*window, QStringLiteral("Muuda"));
    road::settle(20);
    ASSERT_FALSE(norvic.boxes().seen().isEmpty());
    EXPECT_EQ(norvic.boxes().seen()[0].text,
        utf8("Tehing on juba kaardiga tasutud. Kas soovite tasumise tühistada?"));
    EXPECT_EQ(reversing.caption, utf8("Kaardimakse tühistamine"));
    EXPECT_EQ(window->DocState(), 3) << seen(norvic).toStdString();
    payments = norvic.companyRows(paymentsSql);
    ASSERT_EQ(payments.size(), 1);
    EXPECT_NEAR(payments[0][2].toDouble(), total, 0.005);
    EXPECT_EQ(portBytes(port), QByteArray("TAGASTUS") + QByteArray(1, '\0'));
    EXPECT_FALSE(card.font().bold());
    EXPECT_EQ(card.toolTip(), utf8("Kaardimakse on tühistatud"));
    road::click(*window, utf8("Tühista"));
    road::settle(20);
    EXPECT_EQ(window->DocState(), 0) << seen(norvic).toStdString();

    EXPECT_EQ(norvic.boxes().pending(), 0) << seen(norvic).toStdString();
    EXPECT_EQ(setup.setupTitle, utf8("Tšekiprinteri seaded"));
}

// The partner list's "iD" reads an ID card at the terminal into the
// registry-code search.
TEST(NorvicRoadCard, ThePartnerListReadsAnIdCardAtTheTerminal)
{
    testsupport::TempDir folder;
    TTill till;
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    setUpTill(norvic, till, folder.filePath(QStringLiteral("kassaprinter")));
    struct TGuard {
        road::Norvic &norvic;
        ~TGuard() { takeTillAway(norvic); }
    } guard { norvic };

    QString code, caption;
    norvic.boxes().handle([&](QWidget &list) {
        road::settle(20);
        TCardDialogSeen reading;
        watchCardDialog(norvic, reading);
        road::click(list, QStringLiteral("iD"));
        road::settle(20);
        caption = reading.caption;
        if (auto *field = list.findChild<QLineEdit *>(QStringLiteral("edRegKmRegNr"))) code = field->text();
        list.close();
    });
    norvic.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Partnerid") });
    EXPECT_EQ(caption, QStringLiteral("ID-kaardi lugemine"));
    EXPECT_EQ(code, QStringLiteral("38001085718"));
    EXPECT_TRUE(till.terminal.operations().contains(QStringLiteral("ReadIDCardRequest")));
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen(norvic).toStdString();
}

} // namespace norvicroad::cardroad
